/*
 * Shows the curve points of a project in one table and lets the user find further points in a
 * second one, where ticking a row adds the point to the project's selection manager and unticking
 * removes it. A form stacks the two frames and listens to the selection manager: a change there
 * rebuilds the upper table and refreshes the ticks of the lower one. Rows carry no data of their
 * own; both frames go from row number to point through a parallel list, so rows and list must be
 * filled together. The current project decides the columns, the list of points used and which
 * points may be edited.
 */
#include "curves/gui/curve_points_frame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <algorithm>

#include "curves/charts/curves_manager.h"
#include "curves/data/curve_data_container.h"
#include "curves/data/curve_point_picking.h"
#include "curves/data/curve_points.h"
#include "model/definitions/curve_point_types.h"
#include "runtime/format.h"
#include "runtime/multicast_event.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"
#include "tables/table_project.h"
#include "visualization/point_search.h"
#include "visualization/selection_manager.h"

namespace vrk::curves::gui {

namespace {

QString PointsFrameText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Rounds for display: 3.14159 shows as 3.14. Searching and comparing use the points themselves,
// not these texts.
QString PointCoordinate(double value) { return QString::fromStdString(runtime::Format("%.2f", {value})); }

// Any mode other than nsmPreCalc counts as post-calculation.
model::TCurvePointCalcOrigin OriginOfMode(TNodeSelectionMode mode) {
  return mode == nsmPreCalc ? model::cpcoPreCalc : model::cpcoPostCalc;
}

}  // namespace

// The tree and both buttons must exist before the last line, as UpdateProject fills the tree and
// switches the buttons.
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
  // The lambda drops the item and column that the signal carries, which RenameSelectedPoint has no
  // parameters for.
  connect(elvPoints, &QTreeWidget::itemDoubleClicked, this, [this] { RenameSelectedPoint(); });
  connect(btnDeleteDataPoint, &QPushButton::clicked, this, &TFrameCurvePoints::DeleteSelectedPoint);
  connect(btnRename, &QPushButton::clicked, this, [this] { RenameSelectedPoint(); });
  UpdateProject(project);
}

// Fill blocks the tree's signals and an empty list gets no current item, so ItemChanged is called
// outright. Without that call the buttons could keep the state they had for the previous project.
void TFrameCurvePoints::UpdateProject(ICurvesProject* project) {
  FProject = project;
  Fill();
  if (elvPoints->topLevelItemCount() > 0) elvPoints->setCurrentItem(elvPoints->topLevelItem(0));
  ItemChanged();
}

// Refills the table and returns to the same row. The row number is remembered because Fill
// destroys the items; with no current item it is -1 and nothing is chosen afterwards.
void TFrameCurvePoints::SelectionChanged() {
  const int index = elvPoints->indexOfTopLevelItem(elvPoints->currentItem());
  Fill();
  if (index >= 0 && index < elvPoints->topLevelItemCount()) elvPoints->setCurrentItem(elvPoints->topLevelItem(index));
  ItemChanged();
}

// Rebuilds headers, rows and FEntries from the project. The entries hold pointers to points in the
// selection manager's lists, so the table has to be filled again after those lists change.
void TFrameCurvePoints::Fill() {
  // Clearing the tree would otherwise report a selection change and run ItemChanged while FEntries
  // no longer matches the rows.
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
  // The width adds up every column but the last, then one per column plus 19. In 2D that is 100 +
  // 50 + 50 + 60 = 260, plus 5 + 1 + 18, giving 284; in 3D it is 310 + 25 = 335.
  FTotalColumnWidth = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    elvPoints->header()->resizeSection(static_cast<int>(i), widths[i]);
    if (i + 1 < widths.size()) FTotalColumnWidth += widths[i];
  }
  FTotalColumnWidth += static_cast<int>(widths.size()) + 1 + 18;
  visualization::TSelectionManager* selection = FProject != nullptr ? FProject->SelectionManager() : nullptr;
  TCurvePoints* named = FProject != nullptr ? FProject->CurvePointObjects() : nullptr;
  // The headers and the total width are already set here, so a frame without a project still shows
  // an empty table with its columns.
  if (selection == nullptr || named == nullptr) return;
  // Appends one row and one entry for each point that has a curve point object. Row i must stay
  // FEntries[i], which Selected relies on; sorting the tree would break that.
  const auto add = [&](const model::TNodeStressPointList& list, model::TCurvePointCalcOrigin origin) {
    for (int i = 0; i < list.Count(); ++i) {
      const model::TNodeStressPoint& point = list.GetNodeStresspoint(i);
      const TCurvePoint* curvePoint = named->GetPoint(point, origin);
      // Skips the row and the entry alike, so a point without a curve point object leaves no gap
      // between the two.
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
  // Pre-calculation points come first. Those of the post-calculation follow only while the project
  // is in that state.
  add(selection->CurvePointsPreCalc(), model::cpcoPreCalc);
  if (FProject->IsPostCalc()) add(selection->CurvePointsPostCalc(), model::cpcoPostCalc);
}

// Returns the entry of the chosen row, or null. The pointer leads into FEntries and is good until
// the next Fill, which empties that vector.
const TFrameCurvePoints::TEntry* TFrameCurvePoints::Selected() const {
  const int index = elvPoints->indexOfTopLevelItem(elvPoints->currentItem());
  // An item can be current without being selected, for instance after it was deselected with Ctrl
  // and a click; that counts as no choice.
  if (elvPoints->currentItem() == nullptr || !elvPoints->currentItem()->isSelected()) return nullptr;
  return index >= 0 && index < static_cast<int>(FEntries.size()) ? &FEntries[static_cast<std::size_t>(index)] : nullptr;
}

// Expects an entry from Selected. Entries exist only when Fill found a project, which is why the
// last line can read FProject directly.
bool TFrameCurvePoints::Editable(const TEntry& entry) const {
  // A point of the project's selection mode: in post-calculation mode the
  // points of the post-calculation data, otherwise the others.
  TCurvesManager* manager = FProject != nullptr ? FProject->CurvesManager() : nullptr;
  // Without a manager or a post-calculation list no point counts as being in it, so entries are
  // then editable only outside post-calculation mode.
  model::TNodeStressPointList* post =
      manager != nullptr ? manager->CurveDataContainer().CurvePointsPostCalc() : nullptr;
  bool inPost = false;
  for (int i = 0; post != nullptr && i < post->Count() && !inPost; ++i)
    inPost = post->GetNodeStresspoint(i).IsEqual(*entry.Point);
  // Both sides must agree: a point found in the post-calculation data is editable in
  // post-calculation mode and locked otherwise, while a point not found there is locked in
  // post-calculation mode.
  return inPost == FProject->IsPostCalc();
}

void TFrameCurvePoints::ItemChanged() {
  const TEntry* entry = Selected();
  const bool editable = entry != nullptr && Editable(*entry);
  btnDeleteDataPoint->setEnabled(editable);
  btnRename->setEnabled(editable);
}

// Removes the chosen point from the selection and chooses the row that takes its place.
void TFrameCurvePoints::DeleteSelectedPoint() {
  const TEntry* entry = Selected();
  visualization::TSelectionManager* selection = FProject != nullptr ? FProject->SelectionManager() : nullptr;
  if (entry == nullptr || selection == nullptr || !Editable(*entry)) return;
  // Read before the removal, since a handler of the selection's change event may rebuild the table
  // in the meantime.
  const int index = elvPoints->indexOfTopLevelItem(elvPoints->currentItem());
  // The project and the selection manager each have their own TNodeSelectionMode. The cast carries
  // over the bare number, so the enumerators of both must keep equal values.
  selection->SetNodeSelectionMode(
      static_cast<visualization::TNodeSelectionMode>(static_cast<int>(FProject->NodeSelectionMode())));
  // A copy, because the entry points into the list that Remove changes, and a refill would discard
  // the entry itself.
  const model::TNodeStressPoint point = *entry->Point;
  selection->Remove(point);
  Fill();
  // With five rows, deleting row 2 chooses the former row 3, now at index 2. Deleting the last
  // one, index 4, leaves four rows, so nothing is chosen and ItemChanged disables the buttons.
  if (index >= 0 && index < elvPoints->topLevelItemCount()) elvPoints->setCurrentItem(elvPoints->topLevelItem(index));
  ItemChanged();
}

// An empty argument asks the user for the name; any other text is taken over without a box.
void TFrameCurvePoints::RenameSelectedPoint(const std::string& newIdentification) {
  const TEntry* entry = Selected();
  TCurvePoints* named = FProject != nullptr ? FProject->CurvePointObjects() : nullptr;
  if (entry == nullptr || named == nullptr || !Editable(*entry)) return;
  // The origin follows the project's mode, the same state Editable has just checked the entry
  // against. A point with no curve point object for that origin is left alone.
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
  // Refills the table so that the new name shows, and keeps the row chosen.
  SelectionChanged();
}

// The Delete key obeys the button's enabled state, so ItemChanged decides for both. Other keys go
// to the base class, which lets them travel on to the parent.
void TFrameCurvePoints::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && btnDeleteDataPoint->isEnabled()) {
    DeleteSelectedPoint();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- TFrameCurveSelectPoints ----

namespace {

// Null when the project, its table project or the data model is missing; both searches treat that
// as nothing found.
results::TDataModel* ProjectDataModel(ICurvesProject* project) {
  tables::ITableProject* tables = project != nullptr ? project->TableProject() : nullptr;
  return tables != nullptr ? tables->DataModel() : nullptr;
}

// Limits the rows of a search by coordinates; the search by id does not apply it.
constexpr int kMaxFoundPoints = 50;

}  // namespace

// The returned function keeps a pointer to the project, which must therefore outlive it. The data
// model is looked up at each call, so a model that appears or is replaced later is used without
// setting the function again.
TCurvePointSearchFunc ModelCurvePointSearch(ICurvesProject& project) {
  ICurvesProject* owner = &project;
  return [owner](const geometry::TVrkPointRec& point) -> std::unique_ptr<model::TNodeStressPointList> {
    results::TDataModel* model = ProjectDataModel(owner);
    if (model == nullptr) return nullptr;
    TDataModelPointSearch search(*model);
    visualization::TClosestPointSearchCriteria criteria(point);
    return visualization::FindNodesAndStressPoints(search, criteria, 0);
  };
}

TFrameCurveSelectPoints::TFrameCurveSelectPoints(QWidget* owner, ICurvesProject* project)
    : QWidget(owner), FProject(project) {
  setObjectName("FrameCurveSelectPoints");
  auto* layout = new QVBoxLayout(this);
  auto* options = new QWidget(this);
  options->setObjectName("pnlSelectionOptions");
  auto* optionsLayout = new QHBoxLayout(options);
  auto* coordinates = new QGroupBox(PointsFrameText("Point-of-interest coordinates "), options);
  auto* grid = new QGridLayout(coordinates);
  // Builds one row of caption, edit and unit and stores the widgets in the members passed by
  // reference. Only Z hands out its caption as well, because BuildColumns has to hide the whole
  // row in 2D.
  const auto coordinate = [&](int row, const char* caption, QLineEdit*& edit, const char* name, QLabel*& unit,
                              QLabel** label) {
    auto* text = new QLabel(caption, coordinates);
    if (label != nullptr) *label = text;
    grid->addWidget(text, row, 0);
    edit = new QLineEdit("0", coordinates);
    edit->setObjectName(name);
    edit->setValidator(new QDoubleValidator(-1e12, 1e12, 6, edit));
    grid->addWidget(edit, row, 1);
    unit = new QLabel(coordinates);
    grid->addWidget(unit, row, 2);
  };
  coordinate(0, "X", speCoordinateX, "speCoordinateX", lblUnitX, nullptr);
  coordinate(1, "Y", speCoordinateY, "speCoordinateY", lblUnitY, nullptr);
  coordinate(2, "Z", speCoordinateZ, "speCoordinateZ", lblUnitZ, &lblZ);
  btnSearchPoints = new QPushButton(PointsFrameText("Search closest"), coordinates);
  btnSearchPoints->setObjectName("btnSearchPoints");
  // Offered once a view gives its search.
  btnSearchPoints->setEnabled(false);
  grid->addWidget(btnSearchPoints, 3, 0, 1, 3);
  auto* byId = new QGroupBox(PointsFrameText("Select by id"), options);
  auto* idLayout = new QVBoxLayout(byId);
  edtSearchId = new QLineEdit(byId);
  edtSearchId->setObjectName("edtSearchId");
  edtSearchId->setValidator(new QIntValidator(0, 99999999, edtSearchId));
  // Even nine digits, at most 999999999, fit the 32-bit integer that SearchId converts the text
  // to.
  edtSearchId->setMaxLength(9);
  btnSearchID = new QPushButton(PointsFrameText("Search"), byId);
  btnSearchID->setObjectName("btnSearchID");
  idLayout->addWidget(edtSearchId);
  idLayout->addWidget(btnSearchID);
  idLayout->addStretch(1);
  optionsLayout->addWidget(coordinates);
  optionsLayout->addWidget(byId);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(options);
  elvClosest = new QTreeWidget(splitter);
  elvClosest->setObjectName("elvClosest");
  elvClosest->setRootIsDecorated(false);
  splitter->addWidget(elvClosest);
  layout->addWidget(splitter, 1);
  connect(btnSearchPoints, &QPushButton::clicked, this, &TFrameCurveSelectPoints::SearchClosest);
  connect(btnSearchID, &QPushButton::clicked, this, &TFrameCurveSelectPoints::SearchId);
  // Setting ticks from code raises this signal too. FFilling keeps those changes from being
  // written back to the selection as if the user had ticked the rows.
  connect(elvClosest, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (!FFilling) ItemChanged(elvClosest->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
  });
  UpdateProject(project);
}

// Points found in the previous project are dropped before BuildColumns, which ends by listing
// whatever is held. The search function set earlier stays in place.
void TFrameCurveSelectPoints::UpdateProject(ICurvesProject* project) {
  FProject = project;
  FClosestNodesAndStressPoints.reset();
  BuildColumns();
}

// An empty function is allowed and disables the button again.
void TFrameCurveSelectPoints::SetCurvePointSearchFunc(TCurvePointSearchFunc search) {
  FCurvePointSearchFunc = std::move(search);
  btnSearchPoints->setEnabled(static_cast<bool>(FCurvePointSearchFunc));
  if (FCurvePointSearchFunc) BuildColumns();
}

// Only fills in the fields; the search waits for the button. The texts are written with a decimal
// point, the form SearchClosest reads back.
void TFrameCurveSelectPoints::SetSelectedPoint(const geometry::TVrkPointRec& point) {
  speCoordinateX->setText(QString::fromStdString(runtime::FloatToStrDot(point.X)));
  speCoordinateY->setText(QString::fromStdString(runtime::FloatToStrDot(point.Y)));
  speCoordinateZ->setText(QString::fromStdString(runtime::FloatToStrDot(point.Z)));
}

void TFrameCurveSelectPoints::BuildColumns() {
  const bool is3D = FProject != nullptr && FProject->Is3D();
  const QString unit = FProject != nullptr ? QString::fromStdString(FProject->LengthUnit()) : QString();
  for (QLabel* label : {lblUnitX, lblUnitY, lblUnitZ}) label->setText(unit);
  // A hidden Z field is still read by SearchClosest. In 2D it supplies its initial 0 unless
  // SetSelectedPoint has written another value.
  for (QWidget* z : std::initializer_list<QWidget*>{speCoordinateZ, lblZ, lblUnitZ}) z->setVisible(is3D);
  elvClosest->clear();
  QStringList headers{PointsFrameText("Name"), "X", "Y"};
  std::vector<int> widths{120, 50, 50};
  if (is3D) {
    headers << "Z";
    widths.push_back(50);
  }
  headers << PointsFrameText("Data from");
  widths.push_back(260);
  elvClosest->setHeaderLabels(headers);
  for (std::size_t i = 0; i < widths.size(); ++i) elvClosest->header()->resizeSection(static_cast<int>(i), widths[i]);
  FillList();
}

// Text that cannot be read as a number counts as 0. The result replaces the previous one even when
// the search returns null, which empties the list.
void TFrameCurveSelectPoints::SearchClosest() {
  if (!FCurvePointSearchFunc) return;
  const geometry::TVrkPointRec point{runtime::StrToFloatDefDot(speCoordinateX->text().toStdString(), 0),
                                     runtime::StrToFloatDefDot(speCoordinateY->text().toStdString(), 0),
                                     runtime::StrToFloatDefDot(speCoordinateZ->text().toStdString(), 0)};
  FClosestNodesAndStressPoints = FCurvePointSearchFunc(point);
  // A result of 180 points is cut to 50; one of 30 stays whole.
  if (FClosestNodesAndStressPoints && FClosestNodesAndStressPoints->Count() > kMaxFoundPoints)
    FClosestNodesAndStressPoints->SetCount(kMaxFoundPoints);
  FillList();
}

void TFrameCurveSelectPoints::SearchId() {
  // Dropped first, so that without a data model the list becomes empty rather than keeping an
  // older result.
  FClosestNodesAndStressPoints.reset();
  results::TDataModel* model = ProjectDataModel(FProject);
  if (model != nullptr) {
    // "12" gives 12, while an empty field gives 0 and so searches for id 0.
    const auto id =
        static_cast<std::int32_t>(std::lround(runtime::StrToFloatDefDot(edtSearchId->text().toStdString(), 0)));
    TDataModelPointSearch search(*model);
    visualization::TEqualIdSearchCriteria criteria(id);
    FClosestNodesAndStressPoints = visualization::FindNodesAndStressPoints(search, criteria, 0);
  }
  FillList();
}

// Lists the found points and ticks those already in the selection. No point is skipped, so row i
// is point i of the result, which ItemChanged and RefreshTicks build on.
void TFrameCurveSelectPoints::FillList() {
  FFilling = true;
  elvClosest->clear();
  visualization::TSelectionManager* selection = FProject != nullptr ? FProject->SelectionManager() : nullptr;
  if (FClosestNodesAndStressPoints && selection != nullptr) {
    // Must come before GetActiveCurvePoints, so that the ticks are compared with the list for the
    // project's current mode.
    selection->SetNodeSelectionMode(
        static_cast<visualization::TNodeSelectionMode>(static_cast<int>(FProject->NodeSelectionMode())));
    const bool is3D = FProject->Is3D();
    model::TNodeStressPointList& active = selection->GetActiveCurvePoints();
    for (int i = 0; i < FClosestNodesAndStressPoints->Count(); ++i) {
      const model::TNodeStressPoint& point = FClosestNodesAndStressPoints->GetNodeStresspoint(i);
      const objectmodel::TVrkObject* from = FProject->CurvePointDataFrom(point);
      const std::string dataFrom = from != nullptr ? from->GetName() : std::string();
      // A rigid body's point is called after its body.
      const std::string name = point.StructureType() == model::fsRigidBody && !dataFrom.empty()
                                   ? dataFrom
                                   : CurvePointTypeCaption(model::NSPMPTypeToCurvePointType(point.NSPMPType())) + " " +
                                         std::to_string(point.ID());
      QStringList texts{QString::fromStdString(name), PointCoordinate(point.Coord().X),
                        PointCoordinate(point.Coord().Y)};
      if (is3D) texts << PointCoordinate(point.Coord().Z);
      texts << QString::fromStdString(dataFrom);
      auto* item = new QTreeWidgetItem(elvClosest, texts);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      bool held = false;
      // Points are matched by IsEqual, as the result and the selection are separate lists. The
      // scan stops at the first match.
      for (int k = 0; k < active.Count() && !held; ++k) held = active.GetNodeStresspoint(k).IsEqual(point);
      item->setCheckState(0, held ? Qt::Checked : Qt::Unchecked);
    }
  }
  FFilling = false;
}

// Brings the ticks in line with the selection without rebuilding the rows. Calling FillList here
// would delete the item whose change signal may still be running.
void TFrameCurveSelectPoints::RefreshTicks() {
  visualization::TSelectionManager* selection = FProject != nullptr ? FProject->SelectionManager() : nullptr;
  if (!FClosestNodesAndStressPoints || selection == nullptr) return;
  // In place: the change may come from ticking one of these items.
  const bool filling = FFilling;
  // The earlier value is put back at the end rather than false, so a call made while FillList is
  // running does not lift its guard.
  FFilling = true;
  model::TNodeStressPointList& active = selection->GetActiveCurvePoints();
  // The tree can hold fewer rows than the result, as FillList lists nothing without a selection
  // manager.
  const int rows = std::min(elvClosest->topLevelItemCount(), FClosestNodesAndStressPoints->Count());
  for (int i = 0; i < rows; ++i) {
    const model::TNodeStressPoint& point = FClosestNodesAndStressPoints->GetNodeStresspoint(i);
    bool held = false;
    for (int k = 0; k < active.Count() && !held; ++k) held = active.GetNodeStresspoint(k).IsEqual(point);
    elvClosest->topLevelItem(i)->setCheckState(0, held ? Qt::Checked : Qt::Unchecked);
  }
  FFilling = filling;
}

// Passes a user's tick on to the selection. The change event may lead back to RefreshTicks, where
// FFilling stops the loop.
void TFrameCurveSelectPoints::ItemChanged(int row, bool checked) {
  visualization::TSelectionManager* selection = FProject != nullptr ? FProject->SelectionManager() : nullptr;
  if (selection == nullptr || !FClosestNodesAndStressPoints || row < 0 || row >= FClosestNodesAndStressPoints->Count())
    return;
  // A reference is enough here, unlike in DeleteSelectedPoint: the point lies in this frame's own
  // result, not in the list that Add and Remove change.
  const model::TNodeStressPoint& point = FClosestNodesAndStressPoints->GetNodeStresspoint(row);
  if (checked)
    selection->Add(point);
  else
    selection->Remove(point);
}

// ---- TFormSelectPoints ----

TFormSelectPoints::TFormSelectPoints(QWidget* owner, ICurvesProject* project) : QWidget(owner), FProject(project) {
  setObjectName("FormSelectPoints");
  setWindowTitle(PointsFrameText("Select points"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Docked beside a view the form has no title bar: its caption heads it.
  FCaption = new QLabel(PointsFrameText("Select points for curves"), this);
  FCaption->setObjectName("lblCaption");
  QFont bold = FCaption->font();
  bold.setBold(true);
  FCaption->setFont(bold);
  FCaption->setContentsMargins(4, 4, 4, 2);
  layout->addWidget(FCaption);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName("SelectPointsSplitter");
  FFrameCurvePoints = new TFrameCurvePoints(splitter, project);
  FrameCurveSelectPoints = new TFrameCurveSelectPoints(splitter, project);
  splitter->addWidget(FFrameCurvePoints);
  splitter->addWidget(FrameCurveSelectPoints);
  // The lower frame, index 1, takes the extra height when the form grows.
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  // Paired with Unregister in the destructor, which also detaches the selection handler bound to
  // this form below.
  runtime::TMulticastEventManager::Register(this);
  if (visualization::TSelectionManager* selection = project != nullptr ? project->SelectionManager() : nullptr)
    selection->OnSelectionChanged().AddHandler(
        visualization::TSelectionChangedEvent::Bind<&TFormSelectPoints::SelectionChanged>(this));
  // A point renamed elsewhere (the curves manager window, a script) is
  // shown with its new name; the handler outlives the form harmlessly.
  if (TCurvePoints* named = project != nullptr ? project->CurvePointObjects() : nullptr)
    named->OnCurvePointsChanged.push_back([form = QPointer<TFormSelectPoints>(this)] {
      if (form) form->FFrameCurvePoints->SelectionChanged();
    });
}

// Detaches the form from every event it listens to.
TFormSelectPoints::~TFormSelectPoints() { runtime::TMulticastEventManager::Unregister(this); }

// The upper table can be rebuilt, but the lower one is refreshed in place, since a tick there may
// have caused the event.
void TFormSelectPoints::SelectionChanged() {
  FFrameCurvePoints->SelectionChanged();
  FrameCurveSelectPoints->RefreshTicks();
}

void TFormSelectPoints::SetCurvePointSearchFunc(TCurvePointSearchFunc search) {
  FrameCurveSelectPoints->SetCurvePointSearchFunc(std::move(search));
}

void TFormSelectPoints::SetSelectedPoint(const geometry::TVrkPointRec& point) {
  FrameCurveSelectPoints->SetSelectedPoint(point);
}

// The wider need wins: with 284 for the columns in 2D and a hint of 320 for the search frame, the
// result is 320.
int TFormSelectPoints::DesiredParentWidth() const {
  // The point list's columns, and room for the search's group boxes with
  // their whole titles ("Point-of-interest coordinates").
  return std::max(FFrameCurvePoints->TotalColumnWith(), FrameCurveSelectPoints->minimumSizeHint().width());
}

}  // namespace vrk::curves::gui
