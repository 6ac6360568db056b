#include "curves/gui/curve_points_frame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "curves/charts/curves_manager.h"
#include "curves/data/curve_data_container.h"
#include "curves/data/curve_points.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "visualization/selection_manager.h"

namespace vrk::curves::gui {

namespace {

QString PointsFrameText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

QString PointCoordinate(double value) { return QString::fromStdString(runtime::Format("%.2f", {value})); }

model::TCurvePointCalcOrigin OriginOfMode(TNodeSelectionMode mode) {
  return mode == nsmPreCalc ? model::cpcoPreCalc : model::cpcoPostCalc;
}

}  // namespace

TFrameCurvePoints::TFrameCurvePoints(QWidget* owner, ICurvesProject* project) : QWidget(owner), FProject(project) {
  setObjectName("FrameCurvePoints");
  auto* layout = new QVBoxLayout(this);
  elvPoints = new QTreeWidget(this);
  elvPoints->setObjectName("elvPoints");
  elvPoints->setRootIsDecorated(false);
  elvPoints->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(elvPoints, 1);
  auto* buttons = new QHBoxLayout;
  btnDeleteDataPoint = new QPushButton(PointsFrameText("Delete"), this);
  btnDeleteDataPoint->setObjectName("btnDeleteDataPoint");
  btnRename = new QPushButton(PointsFrameText("Rename"), this);
  btnRename->setObjectName("btnRename");
  buttons->addWidget(btnDeleteDataPoint);
  buttons->addWidget(btnRename);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(elvPoints, &QTreeWidget::itemSelectionChanged, this, &TFrameCurvePoints::ItemChanged);
  connect(elvPoints, &QTreeWidget::itemDoubleClicked, this, [this] { RenameSelectedPoint(); });
  connect(btnDeleteDataPoint, &QPushButton::clicked, this, &TFrameCurvePoints::DeleteSelectedPoint);
  connect(btnRename, &QPushButton::clicked, this, [this] { RenameSelectedPoint(); });
  UpdateProject(project);
}

void TFrameCurvePoints::UpdateProject(ICurvesProject* project) {
  FProject = project;
  Fill();
  if (elvPoints->topLevelItemCount() > 0) elvPoints->setCurrentItem(elvPoints->topLevelItem(0));
  ItemChanged();
}

void TFrameCurvePoints::SelectionChanged() {
  const int index = elvPoints->indexOfTopLevelItem(elvPoints->currentItem());
  Fill();
  if (index >= 0 && index < elvPoints->topLevelItemCount()) elvPoints->setCurrentItem(elvPoints->topLevelItem(index));
  ItemChanged();
}

void TFrameCurvePoints::Fill() {
  const QSignalBlocker quiet(elvPoints);
  elvPoints->clear();
  FEntries.clear();
  const bool is3D = FProject != nullptr && FProject->Is3D();
  QStringList headers{PointsFrameText("Name"), "X", "Y"};
  std::vector<int> widths{100, 50, 50};
  if (is3D) {
    headers << "Z";
    widths.push_back(50);
  }
  headers << PointsFrameText("Selected") << PointsFrameText("Data from");
  widths.push_back(60);
  widths.push_back(156);
  elvPoints->setHeaderLabels(headers);
  FTotalColumnWidth = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    elvPoints->header()->resizeSection(static_cast<int>(i), widths[i]);
    if (i + 1 < widths.size()) FTotalColumnWidth += widths[i];
  }
  FTotalColumnWidth += static_cast<int>(widths.size()) + 1 + 18;
  visualization::TSelectionManager* selection = FProject != nullptr ? FProject->SelectionManager() : nullptr;
  TCurvePoints* named = FProject != nullptr ? FProject->CurvePointObjects() : nullptr;
  if (selection == nullptr || named == nullptr) return;
  const auto add = [&](const model::TNodeStressPointList& list, model::TCurvePointCalcOrigin origin) {
    for (int i = 0; i < list.Count(); ++i) {
      const model::TNodeStressPoint& point = list.GetNodeStresspoint(i);
      const TCurvePoint* curvePoint = named->GetPoint(point, origin);
      if (curvePoint == nullptr) continue;
      QStringList texts{QString::fromStdString(curvePoint->GetIdentification()), PointCoordinate(curvePoint->X()),
                        PointCoordinate(curvePoint->Y())};
      if (is3D) texts << PointCoordinate(curvePoint->Z());
      texts << PointsFrameText(origin == model::cpcoPostCalc ? "Post-calc" : "Pre-calc")
            << (curvePoint->DataFrom() != nullptr ? QString::fromStdString(curvePoint->DataFrom()->GetName())
                                                  : QString());
      new QTreeWidgetItem(elvPoints, texts);
      FEntries.push_back({&point, origin});
    }
  };
  add(selection->CurvePointsPreCalc(), model::cpcoPreCalc);
  if (FProject->IsPostCalc()) add(selection->CurvePointsPostCalc(), model::cpcoPostCalc);
}

const TFrameCurvePoints::TEntry* TFrameCurvePoints::Selected() const {
  const int index = elvPoints->indexOfTopLevelItem(elvPoints->currentItem());
  if (elvPoints->currentItem() == nullptr || !elvPoints->currentItem()->isSelected()) return nullptr;
  return index >= 0 && index < static_cast<int>(FEntries.size()) ? &FEntries[static_cast<std::size_t>(index)] : nullptr;
}

bool TFrameCurvePoints::Editable(const TEntry& entry) const {
  // A point of the project's selection mode: in post-calculation mode the
  // points of the post-calculation data, otherwise the others.
  TCurvesManager* manager = FProject != nullptr ? FProject->CurvesManager() : nullptr;
  model::TNodeStressPointList* post =
      manager != nullptr ? manager->CurveDataContainer().CurvePointsPostCalc() : nullptr;
  bool inPost = false;
  for (int i = 0; post != nullptr && i < post->Count() && !inPost; ++i)
    inPost = post->GetNodeStresspoint(i).IsEqual(*entry.Point);
  return inPost == FProject->IsPostCalc();
}

void TFrameCurvePoints::ItemChanged() {
  const TEntry* entry = Selected();
  const bool editable = entry != nullptr && Editable(*entry);
  btnDeleteDataPoint->setEnabled(editable);
  btnRename->setEnabled(editable);
}

void TFrameCurvePoints::DeleteSelectedPoint() {
  const TEntry* entry = Selected();
  visualization::TSelectionManager* selection = FProject != nullptr ? FProject->SelectionManager() : nullptr;
  if (entry == nullptr || selection == nullptr || !Editable(*entry)) return;
  const int index = elvPoints->indexOfTopLevelItem(elvPoints->currentItem());
  selection->SetNodeSelectionMode(
      static_cast<visualization::TNodeSelectionMode>(static_cast<int>(FProject->NodeSelectionMode())));
  const model::TNodeStressPoint point = *entry->Point;
  selection->Remove(point);
  Fill();
  if (index >= 0 && index < elvPoints->topLevelItemCount()) elvPoints->setCurrentItem(elvPoints->topLevelItem(index));
  ItemChanged();
}

void TFrameCurvePoints::RenameSelectedPoint(const std::string& newIdentification) {
  const TEntry* entry = Selected();
  TCurvePoints* named = FProject != nullptr ? FProject->CurvePointObjects() : nullptr;
  if (entry == nullptr || named == nullptr || !Editable(*entry)) return;
  TCurvePoint* curvePoint = named->GetPoint(*entry->Point, OriginOfMode(FProject->NodeSelectionMode()));
  if (curvePoint == nullptr) return;
  std::string identification = newIdentification;
  if (identification.empty()) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(this, PointsFrameText("Curve point identification"),
                              PointsFrameText("Change the identification of the curve point"), QLineEdit::Normal,
                              QString::fromStdString(curvePoint->GetIdentification()), &accepted);
    // A cancelled box keeps the identification.
    identification = accepted ? text.toStdString() : curvePoint->GetIdentification();
  }
  curvePoint->SetIdentification(identification);
  SelectionChanged();
}

void TFrameCurvePoints::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && btnDeleteDataPoint->isEnabled()) {
    DeleteSelectedPoint();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vrk::curves::gui
