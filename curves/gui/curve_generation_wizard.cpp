/*
 * Runs the modal dialog in which a user defines or redefines one curve of a chart, from a data
 * container of the current or another project. Entry functions at the end load the container and
 * pass a curve number counted from 1. The dialog builds tab pages that suit the chart's type and
 * refills a page when it is shown. A page takes its start values from an existing curve, then
 * lists points, builds a quantity tree for the chosen point and reports through OnChange whether
 * OK may be enabled. The chart is written through SaveChanges when OK is clicked. FBuilding mutes
 * widget signals while lists and trees are refilled.
 */
#include "curves/gui/curve_generation_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "curves/charts/curves_manager.h"
#include "curves/curves_errors.h"
#include "curves/data/curve_data_container.h"
#include "curves/data/curve_points.h"
#include "curves/gui/phase_dialogs.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

namespace {

QString WizardText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Tree items carry a list of three integers under this role: contour type, project data type and
// state parameter, in that order. AddQuantityItems writes it, and FindQuantityItem, QuantityOfItem
// and ReadTree read it by position, so a change of the order must be made in all four.
constexpr int kQuantityRole = Qt::UserRole;

// Adds the nodes depth first. A null parent makes top-level items of the tree; the recursive calls
// pass the new item, so children land below it. The item constructors attach themselves to the
// parent or tree, which then owns and deletes them.
void AddQuantityItems(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TQuantityNode>& nodes) {
  for (const TQuantityNode& node : nodes) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, QString::fromStdString(reports::ReplaceSymbolMarkup(node.Caption)));
    // Headings get the three values as well as leaves, so the presence of the values does not tell
    // a quantity from a heading; the readers that care also look at the child count.
    item->setData(
        0, kQuantityRole,
        QVariantList{static_cast<int>(node.ContourType), static_cast<int>(node.ProjectDataType), node.StateParam});
    AddQuantityItems(item, tree, node.Children);
  }
}

// Finds the tree item of a node returned by FindQuantity. Items hold no pointer to their node, so
// the match is made on the three stored values. Gives null for a null node or when no item
// matches, which callers answer by selecting the first top-level item.
QTreeWidgetItem* FindQuantityItem(QTreeWidget* tree, const TQuantityNode* node) {
  if (node == nullptr) return nullptr;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    const QVariantList values = (*it)->data(0, kQuantityRole).toList();
    // The childless test skips a heading that happens to carry the same three values as the wanted
    // leaf.
    if (values.size() == 3 && values[0].toInt() == static_cast<int>(node->ContourType) &&
        values[1].toInt() == static_cast<int>(node->ProjectDataType) && values[2].toInt() == node->StateParam &&
        (*it)->childCount() == 0)
      return *it;
  }
  return nullptr;
}

// The quantity of a chosen leaf of a quantity tree; none for a heading or
// no item.
model::TContourType QuantityOfItem(const QTreeWidgetItem* item) {
  // An item without stored data gives an empty list, so the size test covers it together with the
  // null item.
  const QVariantList values = item != nullptr ? item->data(0, kQuantityRole).toList() : QVariantList();
  return values.size() == 3 && item->childCount() == 0 ? static_cast<model::TContourType>(values[0].toInt())
                                                       : model::ctNone;
}

// The curve redefined ("curveNo" from 1), or else the chart's last curve.
const TCurve* RedefinedOrLastCurve(const TGraph& graph, int curveNo) {
  // Callers adding a curve pass NrCurves() + 1, which fails this range test: with 2 curves and
  // curveNo 3 the template is Curve(1), the last one. With curveNo 1 it is Curve(0). An empty
  // chart gives null, and the page falls back to its defaults.
  if (curveNo >= 1 && curveNo <= graph.NrCurves()) return &graph.Curve(curveNo - 1);
  if (graph.NrCurves() > 0) return &graph.Curve(graph.NrCurves() - 1);
  return nullptr;
}

// Tells the quantity trees whether the model is axisymmetric or 3D. A 3D chart answers without a
// data model; a 2D chart whose project or data model is absent counts as not axisymmetric.
bool AxisymmetricOr3D(const TGraph& graph) {
  if (graph.Is3D()) return true;
  IGraphProject* project = graph.Project();
  results::TDataModel* model = project != nullptr ? project->DataModel() : nullptr;
  return model != nullptr && model->GenInfo().Axisymmetric();
}

}  // namespace

// ---- TCurveGenFrameNormal ----

TCurveGenFrameNormal::TCurveGenFrameNormal(QWidget* owner, const TCurveDataContainer& container, TGraph& graph,
                                           int curveNo, const TCurvePoints* curvePoints)
    : QWidget(owner), FContainer(container), FGraph(graph), FCurveNo(curveNo), FCurvePoints(curvePoints) {
  // The page for ordinary curves, with a point list, a quantity tree and an invert box for each
  // axis. The constructor only creates the widgets; lists and trees stay empty until FillFrame
  // runs. The references to container and graph are kept, so both must outlive the page.
  setObjectName("CurveGenFrameNormal");
  auto* page = new QVBoxLayout(this);
  auto* layout = new QHBoxLayout;
  page->addLayout(layout, 1);
  lbHint = new QLabel(this);
  lbHint->setObjectName("lbHint");
  lbHint->setWordWrap(true);
  lbHint->setVisible(false);
  page->addWidget(lbHint);
  // Builds one axis group. The widget pointers are passed by reference so that the same code sets
  // the members of the X and then the Y axis; they must be set before the connections below are
  // made.
  const auto axis = [this, layout](const char* name, const char* caption, QComboBox*& list, QTreeWidget*& tree,
                                   QCheckBox*& invert, const char* listName, const char* treeName,
                                   const char* invertName) {
    auto* group = new QGroupBox(WizardText(caption), this);
    group->setObjectName(name);
    auto* column = new QVBoxLayout(group);
    list = new QComboBox(group);
    list->setObjectName(listName);
    column->addWidget(list);
    tree = new QTreeWidget(group);
    tree->setObjectName(treeName);
    tree->setHeaderHidden(true);
    tree->setMinimumSize(260, 280);
    column->addWidget(tree, 1);
    invert = new QCheckBox(WizardText("Invert sign"), group);
    invert->setObjectName(invertName);
    column->addWidget(invert);
    layout->addWidget(group);
  };
  axis("gbX", "X-Axis", cbXData, VDContourTreeX, ckXInvert, "cbXData", "VDContourTreeX", "ckXInvert");
  axis("gbY", "Y-Axis", cbYData, VDContourTreeY, ckYInvert, "cbYData", "VDContourTreeY", "ckYInvert");
  // Clearing and refilling a combo box changes its current index too, so the handler reacts only
  // outside a rebuild. Without the test a refill would start another refill from half-built
  // entries.
  connect(cbXData, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBuilding) XListChanged();
  });
  connect(cbYData, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBuilding) YListChanged();
  });
  for (QTreeWidget* tree : {VDContourTreeX, VDContourTreeY})
    connect(tree, &QTreeWidget::currentItemChanged, this, [this, tree] {
      // Clearing a tree or setting its current item in BuildTree also sends this signal; BuildTree
      // reads the final choice itself once the tree is complete.
      if (FBuilding) return;
      ReadTree(tree, tree == VDContourTreeX ? FX : FY);
      UpdateHint();
      if (OnChange) OnChange(CanSave());
    });
}

// Fills a point list and its parallel entries: row i of the combo box is entries[i], and row 0 is
// "Project" with a null point. It selects the row equal to the axis's point but leaves the axis
// itself unchanged, so callers follow it with TakePoint to bring the two into line.
void TCurveGenFrameNormal::FillPointList(QComboBox* list, std::vector<TListEntry>& entries, TOffer offer,
                                         const TNormalAxisChoice& axis) {
  // The flag is saved and restored rather than cleared, because FillFrame calls this with it
  // already set. Clearing it here would let the following steps of FillFrame fire the change
  // handlers.
  const bool building = FBuilding;
  FBuilding = true;
  list->clear();
  entries.clear();
  list->addItem(WizardText("Project"));
  entries.push_back({nullptr, model::cpcoPostCalc});
  const auto add = [&](model::TNodeStressPointList* points, model::TCurvePointCalcOrigin origin) {
    if (points == nullptr) return;
    for (int i = 0; i < points->Count(); ++i) {
      const model::TNodeStressPoint& point = points->GetNodeStresspoint(i);
      const TCurvePoint* named = FCurvePoints != nullptr ? FCurvePoints->GetPoint(point, origin) : nullptr;
      // With a set of named points, a container point that is not in the set is left out. Without
      // one, the points are shown by their position in their own list: 2 pre-calculation and 3
      // post-calculation points give the rows Project, 1, 2, 1, 2, 3, told apart by the origin
      // kept in the entries.
      if (FCurvePoints != nullptr && named == nullptr) continue;
      list->addItem(named != nullptr ? QString::fromStdString(CurvePointDisplayText(*named)) : QString::number(i + 1));
      // The entry keeps the address of the container's point, not a copy, so the container's point
      // lists must stay in place as long as the page uses its entries.
      entries.push_back({&point, origin});
    }
  };
  // TOffer::All passes both tests, so pre-calculation points come first and post-calculation
  // points after them; the other two values each switch off one list.
  if (offer != TOffer::PostCalc) add(FContainer.CurvePointsPreCalc(), model::cpcoPreCalc);
  if (offer != TOffer::PreCalc) add(FContainer.CurvePointsPostCalc(), model::cpcoPostCalc);
  // Row 0 is the fallback when the axis has no point or its point is no longer offered. The search
  // starts at 1 because entry 0 has no point to compare. Points are compared by IsEqual and by
  // origin, since the axis may hold a copy at another address.
  int selected = 0;
  for (std::size_t i = 1; i < entries.size() && axis.Point != nullptr; ++i)
    if (entries[i].Origin == axis.Origin && entries[i].Point->IsEqual(*axis.Point)) {
      selected = static_cast<int>(i);
      break;
    }
  list->setCurrentIndex(selected);
  FBuilding = building;
}

// Copies the selected row into the axis. Row 0, or no selection (-1), means the project and leaves
// the point null; the origin then keeps its former value, which BuildTree still hands to
// ProjectQuantityTree.
void TCurveGenFrameNormal::TakePoint(QComboBox* list, const std::vector<TListEntry>& entries, TNormalAxisChoice& axis) {
  const int index = list->currentIndex();
  if (index <= 0 || index >= static_cast<int>(entries.size())) {
    axis.Point = nullptr;
    return;
  }
  axis.Point = entries[static_cast<std::size_t>(index)].Point;
  axis.Origin = entries[static_cast<std::size_t>(index)].Origin;
}

// Rebuilds the quantity tree of one axis from its current point, so TakePoint must have run
// before. A null point gives the project's quantities, any other point the quantities at that
// point. The earlier quantity is selected again if the new tree still has it, else the first
// top-level item; the axis is then updated from that selection.
void TCurveGenFrameNormal::BuildTree(QTreeWidget* tree, TAxes axisSide) {
  TNormalAxisChoice& axis = axisSide == XAxis ? FX : FY;
  const TQuantityFilter filter = NormalCurveFilter(FGraph, FCurveNo, axisSide);
  const std::vector<TQuantityNode> nodes =
      axis.Point != nullptr
          ? PointQuantityTree(FContainer, FGraph, *axis.Point, axis.Origin, filter, AxisymmetricOr3D(FGraph))
          : ProjectQuantityTree(FContainer, axis.Origin, filter);
  const bool building = FBuilding;
  FBuilding = true;
  tree->clear();
  AddQuantityItems(nullptr, tree, nodes);
  tree->collapseAll();
  // A point's quantity is looked up by contour type and a project quantity by project data type,
  // with the other key set to none. A key left over from the previous kind of source thus cannot
  // take part in the match.
  QTreeWidgetItem* item =
      FindQuantityItem(tree, FindQuantity(nodes, axis.Point != nullptr ? axis.ContourType : model::ctNone,
                                          axis.Point != nullptr ? pdtNone : axis.ProjectDataType, axis.StateParam));
  if (item != nullptr) {
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
  } else if (tree->topLevelItemCount() > 0) {
    tree->setCurrentItem(tree->topLevelItem(0));
  }
  // The signal was muted while the item was selected, so the axis is read here explicitly.
  // Skipping this would leave the axis with a quantity that the new tree may not contain.
  FBuilding = building;
  ReadTree(tree, axis);
}

// Takes the current item's three values into the axis, or resets them when nothing is selected, as
// in an empty tree. Headings are read like leaves, so the axis then holds whatever values the
// heading's node carries.
void TCurveGenFrameNormal::ReadTree(QTreeWidget* tree, TNormalAxisChoice& axis) {
  QTreeWidgetItem* item = tree->currentItem();
  const QVariantList values = item != nullptr ? item->data(0, kQuantityRole).toList() : QVariantList();
  if (values.size() != 3) {
    axis.ContourType = model::ctNone;
    axis.ProjectDataType = 0;
    axis.StateParam = 0;
    return;
  }
  axis.ContourType = static_cast<model::TContourType>(values[0].toInt());
  axis.ProjectDataType = static_cast<TProjectDataType>(values[1].toInt());
  axis.StateParam = values[2].toInt();
}

// A curve has one data origin for both axes. Once X uses a point, Y therefore offers points of the
// same origin only; with a project quantity on X, Y may take points of either origin. The Y list
// keeps its "Project" row in each case.
TCurveGenFrameNormal::TOffer TCurveGenFrameNormal::YOffer() const {
  if (FX.Point == nullptr) return TOffer::All;
  return FX.Origin == model::cpcoPreCalc ? TOffer::PreCalc : TOffer::PostCalc;
}

// Loads the page from the graph. It runs each time the tab is shown, so point and quantity choices
// start again from the template curve rather than from what was picked before the tab was left.
void TCurveGenFrameNormal::FillFrame() {
  // The curve redefined, or the chart's last curve of this project.
  const TCurve* model = nullptr;
  if (FCurveNo >= 1 && FCurveNo <= FGraph.NrCurves()) {
    model = &FGraph.Curve(FCurveNo - 1);
  } else if (FGraph.NrCurves() > 0 && !FContainer.External) {
    // The last curve serves as template only if it comes from the current project and so does the
    // container. A curve of another project refers to points that this container's lists do not
    // hold. A curve being redefined, handled above, is taken whatever its origin.
    const TCurve& last = FGraph.Curve(FGraph.NrCurves() - 1);
    if (last.DataOrigin == cdoCXX || last.DataOrigin == cdoOutput) model = &last;
  }
  FX = TNormalAxisChoice();
  FY = TNormalAxisChoice();
  if (model != nullptr) {
    // Both axes get the same origin, converted from the curve's single DataOrigin. A null NSP()
    // later makes BuildTree treat the axis as a project quantity.
    const auto copy = [model](const TPointOrigin& origin, TNormalAxisChoice& axis) {
      axis.Point = origin.NSP();
      axis.Origin = CurveDataOriginToCalcOrigin(model->DataOrigin);
      axis.ContourType = origin.FContourType;
      axis.ProjectDataType = origin.FProjectDataType;
      axis.StateParam = origin.FStateParam;
    };
    copy(model->PointX(), FX);
    copy(model->PointY(), FY);
    // The invert boxes have no change handler; their state is read when the curve is saved.
    ckXInvert->setChecked(model->InvX);
    ckYInvert->setChecked(model->InvY);
  }
  FBuilding = true;
  // The template's points are the curve's copies: the lists hold the
  // container's own points.
  FillPointList(cbXData, FXEntries, TOffer::All, FX);
  // X must be settled before the Y list is filled, because YOffer looks at the point and origin of
  // FX. Within an axis the order is list, point, tree, each step using the result of the one
  // before.
  TakePoint(cbXData, FXEntries, FX);
  BuildTree(VDContourTreeX, XAxis);
  FillPointList(cbYData, FYEntries, YOffer(), FY);
  TakePoint(cbYData, FYEntries, FY);
  BuildTree(VDContourTreeY, YAxis);
  FBuilding = false;
  UpdateHint();
  if (OnChange) OnChange(CanSave());
}

void TCurveGenFrameNormal::UpdateHint() {
  // Says why OK stays disabled while an axis offers no quantity.
  const auto hasLeaf = [](QTreeWidget* tree) {
    // An item without children counts as a quantity on offer; an empty tree gives false.
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
      if ((*it)->childCount() == 0) return true;
    return false;
  };
  QString hint;
  if (!hasLeaf(VDContourTreeY) || !hasLeaf(VDContourTreeX)) {
    // A count of 1 means that the Y list holds just its "Project" row, so there is no point to
    // pick and the user is sent to the point selection. With more rows the advice is to choose one
    // of them.
    hint = cbYData->count() <= 1
               ? WizardText(
                     "No curve points are chosen: choose them with Tools > \"Select points for curves\" "
                     "(or in the curves manager's \"Select points\"); their quantities are then offered here.")
               : WizardText("Choose a curve point on the Y axis: its quantities are then offered.");
  } else if (!CanSave()) {
    hint = WizardText("Choose a quantity on both axes.");
  }
  lbHint->setText(hint);
  lbHint->setVisible(!hint.isEmpty());
}

// A new X point can change which origins Y may use, so the Y list is refilled and its tree rebuilt
// as well. The Y point stays selected if it is still offered, else Y falls back to "Project".
void TCurveGenFrameNormal::XListChanged() {
  TakePoint(cbXData, FXEntries, FX);
  FillPointList(cbYData, FYEntries, YOffer(), FY);
  // Called directly because FillPointList mutes the list's signal; without it FY could keep a
  // point that is no longer in the list.
  YListChanged();
  BuildTree(VDContourTreeX, XAxis);
  UpdateHint();
  if (OnChange) OnChange(CanSave());
}

void TCurveGenFrameNormal::YListChanged() {
  TakePoint(cbYData, FYEntries, FY);
  BuildTree(VDContourTreeY, YAxis);
  UpdateHint();
  if (OnChange) OnChange(CanSave());
}

// Works on copies of the axes, adding the invert flags that FX and FY do not track while the page
// is edited. Returns the curve that SaveNormalCurve gives back.
TCurve& TCurveGenFrameNormal::SaveChanges() {
  TNormalAxisChoice x = FX, y = FY;
  x.Invert = ckXInvert->isChecked();
  y.Invert = ckYInvert->isChecked();
  return SaveNormalCurve(FGraph, FContainer, FCurveNo, x, y, FCurvePoints);
}

// ---- TCurveGenFrameDynamic ----

namespace {

// The phase of the project's data model, or -1 when there is no project or no data model.
std::int32_t CurrentPhaseOf(const TGraph& graph) {
  IGraphProject* project = graph.Project();
  results::TDataModel* model = project != nullptr ? project->DataModel() : nullptr;
  return model != nullptr ? model->Phase() : -1;
}

}  // namespace

TCurveGenFrameDynamic::TCurveGenFrameDynamic(QWidget* owner, const TCurveDataContainer& container, TGraph& graph,
                                             int curveNo, const TCurvePoints* curvePoints, TDynamicCurveKind kind)
    : QWidget(owner),
      FContainer(container),
      FGraph(graph),
      FCurveNo(curveNo),
      FCurvePoints(curvePoints),
      FFourier(kind == dkFourierAmplitude || kind == dkFourierPower),
      FKind(kind) {
  // One class serves the Fourier, response spectrum and Arias pages. The damping, period and
  // invert widgets are created for the response spectrum alone, and the two radio buttons for the
  // Fourier page alone, so the other methods must test the kind before they touch them.
  const bool fourier = FFourier;
  setObjectName(fourier ? "CurveGenFrameFourier" : kind == dkArias ? "CurveGenFrameArias" : "CurveGenFramePSA");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(WizardText("Y-Axis"), this);
  group->setObjectName("gbY");
  auto* column = new QVBoxLayout(group);
  cbYData = new QComboBox(group);
  cbYData->setObjectName("cbYData");
  column->addWidget(cbYData);
  column->addWidget(new QLabel(WizardText("Value"), group));
  VDContourTree = new QTreeWidget(group);
  VDContourTree->setObjectName("VDContourTree");
  VDContourTree->setHeaderHidden(true);
  VDContourTree->setMinimumSize(260, 260);
  column->addWidget(VDContourTree, 1);
  if (kind == dkResponseSpectrum) {
    auto* settings = new QFormLayout;
    edtZeta = new QDoubleSpinBox(group);
    edtZeta->setObjectName("edtZeta");
    // The spin boxes hold percent and seconds, show two decimals by Qt's default and clamp to
    // their range. A stored Zeta of 0.05123 is shown as 5.12 and saved again as 0.0512; an end
    // time of 0.05 becomes 0.1.
    edtZeta->setRange(0, 100);
    edtZeta->setSingleStep(0.1);
    edtZeta->setSuffix(" %");
    edtEndTime = new QDoubleSpinBox(group);
    edtEndTime->setObjectName("edtEndTime");
    edtEndTime->setRange(0.1, 1000);
    edtEndTime->setSingleStep(1);
    edtEndTime->setSuffix(" s");
    settings->addRow(WizardText("Damping ratio"), edtZeta);
    settings->addRow(WizardText("Max. period"), edtEndTime);
    column->addLayout(settings);
    ckYInvert = new QCheckBox(WizardText("Invert sign"), group);
    ckYInvert->setObjectName("ckYInvert");
    column->addWidget(ckYInvert);
  }
  layout->addWidget(group, 1);
  if (fourier) {
    auto* spectrum = new QGroupBox(WizardText("Spectrum"), this);
    spectrum->setObjectName("pSpectrum");
    auto* kinds = new QVBoxLayout(spectrum);
    rbFourierAmplitudeSpectrum = new QRadioButton(WizardText("Fourier Amplitude spectrum"), spectrum);
    rbFourierAmplitudeSpectrum->setObjectName("rbFourierAmplitudeSpectrum");
    rbPowerSpectrum = new QRadioButton(WizardText("Power spectrum"), spectrum);
    rbPowerSpectrum->setObjectName("rbPowerSpectrum");
    kinds->addWidget(rbFourierAmplitudeSpectrum);
    kinds->addWidget(rbPowerSpectrum);
    layout->addWidget(spectrum);
  }
  connect(cbYData, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBuilding) PointChanged();
  });
  connect(VDContourTree, &QTreeWidget::currentItemChanged, this, [this] {
    if (FBuilding) return;
    FContourType = QuantityOfItem(VDContourTree->currentItem());
    if (OnChange) OnChange(CanSave());
  });
}

// Loads the page from the template curve, or from defaults in an empty chart, then lists the
// points and lets PointChanged build the tree. It raises ECurvesError when the template belongs to
// a chart that is not of a Fourier type but the page is the Fourier one; TFrmCurveGen::PageChanged
// reports it.
void TCurveGenFrameDynamic::FillFrame() {
  // The curve redefined, or the chart's last curve.
  const TCurve* model = RedefinedOrLastCurve(FGraph, FCurveNo);
  FPoint = TDynamicPoint();
  // The start quantity per kind. Fourier stays at none even with a template, so the user has to
  // pick a quantity; the other kinds take over the template's.
  FContourType = FFourier ? model::ctNone : FKind == dkArias ? model::ctAx : model::ctAgx;
  if (model != nullptr) {
    FPoint.Point = model->PointY().NSP();
    FPoint.Origin = CurveDataOriginToCalcOrigin(model->DataOrigin);
    if (!FFourier) FContourType = model->PointY().FContourType;
  }
  if (FKind == dkResponseSpectrum) {
    ckYInvert->setChecked(model != nullptr && model->InvY);
    // Zeta is stored as a fraction and edited in percent: 0.05 shows as 5, and SaveChanges divides
    // by 100 again. The maximum period belongs to the chart, not to the curve, hence it is read
    // from the graph.
    edtZeta->setValue(model != nullptr ? model->Zeta * 100 : 5.0);
    edtEndTime->setValue(model != nullptr ? FGraph.PSAEndTime : 10.0);
  }
  if (FFourier) {
    const TGraphType type = FGraph.GraphType();
    if (model != nullptr && type != gtFourierPower && type != gtFourierAmplitude)
      throw ECurvesError(runtime::FormatDot("Graph type %d is not a Fourier spectrum type", {static_cast<int>(type)}));
    (model != nullptr && type == gtFourierPower ? rbPowerSpectrum : rbFourierAmplitudeSpectrum)->setChecked(true);
  }
  // FPoints runs parallel to the combo box rows, and PointChanged uses the row as an index into
  // it. Both must be refilled together.
  FPoints = DynamicPoints(FContainer, FCurvePoints);
  FBuilding = true;
  cbYData->clear();
  int selected = 0;
  for (std::size_t i = 0; i < FPoints.size(); ++i) {
    // A point without a name is shown by its ID.
    const TCurvePoint* named =
        FCurvePoints != nullptr ? FCurvePoints->GetPoint(*FPoints[i].Point, FPoints[i].Origin) : nullptr;
    cbYData->addItem(named != nullptr ? QString::fromStdString(CurvePointDisplayText(*named))
                                      : QString::number(FPoints[i].Point->ID()));
    if (FPoint.Point != nullptr && FPoints[i].Origin == FPoint.Origin && FPoints[i].Point->IsEqual(*FPoint.Point))
      selected = static_cast<int>(i);
  }
  cbYData->setCurrentIndex(selected);
  FBuilding = false;
  // The index change was muted during the fill, so the selected row is applied here. This also
  // replaces the template's point in FPoint by the one from FPoints.
  PointChanged();
}

void TCurveGenFrameDynamic::PointChanged() {
  const int index = cbYData->currentIndex();
  // With no points the combo box index is -1; the tree is then not rebuilt and OnChange is not
  // called, so the OK button stays disabled as PageChanged left it.
  if (index < 0 || index >= static_cast<int>(FPoints.size())) return;
  FPoint = FPoints[static_cast<std::size_t>(index)];
  BuildTree();
}

// Needs a point in FPoint, which PointChanged guarantees. The quantity chosen before is looked up
// again, so on the response spectrum and Arias pages it survives a change of point when the new
// tree offers it.
void TCurveGenFrameDynamic::BuildTree() {
  // These names go to CategoryQuantityTree untranslated, as keys for the categories wanted; only
  // the Fourier page offers more than one.
  const std::vector<std::string> categories =
      FFourier                      ? std::vector<std::string>{"Accelerations", "Velocities", "Total displacements"}
      : FKind == dkResponseSpectrum ? std::vector<std::string>{"Accelerations (in 'g')"}
                                    : std::vector<std::string>{"Accelerations"};
  const std::vector<TQuantityNode> nodes =
      CategoryQuantityTree(FContainer, FGraph, *FPoint.Point, FPoint.Origin, categories, AxisymmetricOr3D(FGraph));
  FBuilding = true;
  VDContourTree->clear();
  AddQuantityItems(nullptr, VDContourTree, nodes);
  VDContourTree->expandAll();
  QTreeWidgetItem* item = FindQuantityItem(VDContourTree, FindQuantity(nodes, FContourType, pdtNone, 0));
  // The Fourier page preselects nothing: the first node (a heading).
  if (FFourier || item == nullptr) item = VDContourTree->topLevelItem(0);
  if (item != nullptr) VDContourTree->setCurrentItem(item);
  FBuilding = false;
  // Taken from the item directly because the selection signal was muted. A heading or an empty
  // tree gives ctNone.
  FContourType = QuantityOfItem(item);
  if (OnChange) OnChange(CanSave());
}

// Collects the settings of the page's kind and stores the curve. The response settings keep their
// defaults for the other kinds.
TCurve& TCurveGenFrameDynamic::SaveChanges() {
  TDynamicCurveKind kind = FKind;
  TResponseSpectrumChartSettings response;
  if (FKind == dkResponseSpectrum) {
    response.Zeta = edtZeta->value() / 100;
    response.EndTime = edtEndTime->value();
    response.InvertY = ckYInvert->isChecked();
  }
  // The page is built with one Fourier kind for both spectra; which of them is saved is decided
  // here by the radio buttons.
  if (FFourier) {
    if (rbPowerSpectrum->isChecked())
      kind = dkFourierPower;
    else if (rbFourierAmplitudeSpectrum->isChecked())
      kind = dkFourierAmplitude;
    else
      throw ECurvesError("Fatal error: unknown Fourior spectrum type is selected");
  }
  return SaveDynamicCurve(
      FGraph, FContainer, FCurveNo, FPoint, FContourType, kind, FCurvePoints, CurrentPhaseOf(FGraph),
      [this](TGraph& graph, TCurve& curve) {
        TfrmShowPhases dialog(this, graph, curve);
        dialog.exec();
      },
      response);
}

// ---- TCurveGenFrameAmplification ----

namespace {

// Fills a combo box with one row per point, in the order of "points", so a row can be used as an
// index into that vector. The wanted point is matched by value and origin; without a match the
// first row is selected. The caller must set FBuilding around the call, as the fill changes the
// current index.
void FillDynamicList(QComboBox& list, const std::vector<TDynamicPoint>& points, const TCurvePoints* curvePoints,
                     const TDynamicPoint& wanted) {
  list.clear();
  int selected = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TCurvePoint* named =
        curvePoints != nullptr ? curvePoints->GetPoint(*points[i].Point, points[i].Origin) : nullptr;
    list.addItem(named != nullptr ? QString::fromStdString(CurvePointDisplayText(*named))
                                  : QString::number(points[i].Point->ID()));
    if (wanted.Point != nullptr && points[i].Origin == wanted.Origin && points[i].Point->IsEqual(*wanted.Point))
      selected = static_cast<int>(i);
  }
  list.setCurrentIndex(selected);
}

}  // namespace

TCurveGenFrameAmplification::TCurveGenFrameAmplification(QWidget* owner, const TCurveDataContainer& container,
                                                         TGraph& graph, int curveNo, const TCurvePoints* curvePoints)
    : QWidget(owner), FContainer(container), FGraph(graph), FCurveNo(curveNo), FCurvePoints(curvePoints) {
  // The page for amplification curves, which compare a top and a bottom point. The choices form a
  // chain: the top point determines the bottom list, and the bottom point determines the quantity
  // tree.
  setObjectName("CurveGenFrameAmplification");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(WizardText("Y-Axis"), this);
  group->setObjectName("gbY");
  auto* column = new QFormLayout(group);
  cbTopData = new QComboBox(group);
  cbTopData->setObjectName("cbTopData");
  cbBottomData = new QComboBox(group);
  cbBottomData->setObjectName("cbBottomData");
  column->addRow(WizardText("Top"), cbTopData);
  column->addRow(WizardText("Bottom"), cbBottomData);
  column->addRow(new QLabel(WizardText("Value"), group));
  VDContourTree = new QTreeWidget(group);
  VDContourTree->setObjectName("VDContourTree");
  VDContourTree->setHeaderHidden(true);
  VDContourTree->setMinimumSize(260, 240);
  column->addRow(VDContourTree);
  layout->addWidget(group, 1);
  connect(cbTopData, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBuilding) TopChanged();
  });
  connect(cbBottomData, &QComboBox::currentIndexChanged, this, [this] {
    if (!FBuilding) BottomChanged();
  });
  connect(VDContourTree, &QTreeWidget::currentItemChanged, this, [this] {
    if (FBuilding) return;
    FContourType = QuantityOfItem(VDContourTree->currentItem());
    if (OnChange) OnChange(CanSave());
  });
}

// An amplification curve keeps its top point in PointY and its bottom point in PointZ, with one
// data origin for both. The quantity is taken from PointZ because the tree is built for the bottom
// point.
void TCurveGenFrameAmplification::FillFrame() {
  const TCurve* model = RedefinedOrLastCurve(FGraph, FCurveNo);
  FTop = FBottom = TDynamicPoint();
  FContourType = model::ctAx;
  if (model != nullptr) {
    FTop.Point = model->PointY().NSP();
    FBottom.Point = model->PointZ().NSP();
    FTop.Origin = FBottom.Origin = CurveDataOriginToCalcOrigin(model->DataOrigin);
    FContourType = model->PointZ().FContourType;
  }
  FTopPoints = DynamicPoints(FContainer, FCurvePoints);
  FBuilding = true;
  FillDynamicList(*cbTopData, FTopPoints, FCurvePoints, FTop);
  FBuilding = false;
  // Starts the chain by hand, since the signal was muted: TopChanged fills the bottom list and
  // calls BottomChanged, which builds the tree and reports through OnChange.
  TopChanged();
}

// Applies the top row and rebuilds the bottom list. With no points the index is -1 and the chain
// stops before OnChange, leaving OK disabled.
void TCurveGenFrameAmplification::TopChanged() {
  const int index = cbTopData->currentIndex();
  if (index < 0 || index >= static_cast<int>(FTopPoints.size())) return;
  FTop = FTopPoints[static_cast<std::size_t>(index)];
  // The bottom point comes from the top point's origin.
  FBottomPoints.clear();
  // With two pre-calculation points and one post-calculation point, choosing the latter as top
  // leaves a bottom list of one row, the same point. The top point itself is thus offered as
  // bottom too.
  for (const TDynamicPoint& point : FTopPoints)
    if (point.Origin == FTop.Origin) FBottomPoints.push_back(point);
  FBuilding = true;
  // FBottom still holds the earlier choice here, so it stays selected when the new list contains
  // an equal point.
  FillDynamicList(*cbBottomData, FBottomPoints, FCurvePoints, FBottom);
  FBuilding = false;
  BottomChanged();
}

// Takes the bottom row and builds the acceleration tree for that point. The earlier quantity is
// kept when it is found, else the first top-level item is selected.
void TCurveGenFrameAmplification::BottomChanged() {
  const int index = cbBottomData->currentIndex();
  if (index < 0 || index >= static_cast<int>(FBottomPoints.size())) return;
  FBottom = FBottomPoints[static_cast<std::size_t>(index)];
  const std::vector<TQuantityNode> nodes = CategoryQuantityTree(FContainer, FGraph, *FBottom.Point, FBottom.Origin,
                                                                {"Accelerations"}, AxisymmetricOr3D(FGraph));
  FBuilding = true;
  VDContourTree->clear();
  AddQuantityItems(nullptr, VDContourTree, nodes);
  VDContourTree->expandAll();
  QTreeWidgetItem* item = FindQuantityItem(VDContourTree, FindQuantity(nodes, FContourType, pdtNone, 0));
  if (item == nullptr) item = VDContourTree->topLevelItem(0);
  if (item != nullptr) VDContourTree->setCurrentItem(item);
  FBuilding = false;
  // The muted signal did not update the quantity, so it is read here; a heading yields ctNone.
  FContourType = QuantityOfItem(item);
  if (OnChange) OnChange(CanSave());
}

TCurve& TCurveGenFrameAmplification::SaveChanges() {
  return SaveAmplificationCurve(FGraph, FContainer, FCurveNo, FTop, FBottom, FContourType, FCurvePoints,
                                CurrentPhaseOf(FGraph), [this](TGraph& graph, TCurve& curve) {
                                  TfrmShowPhases dialog(this, graph, curve);
                                  dialog.exec();
                                });
}

// ---- TFrmCurveGen ----

TFrmCurveGen::TFrmCurveGen(QWidget* parent, const TCurveDataContainer& container, TGraph& graph, int curveNo,
                           const TCurvePoints* curvePoints)
    : QDialog(parent) {
  // Decides the pages once, from the chart's type, project type and curve count. Pages that do not
  // apply are not created, so code that uses a page pointer tests it or compares it with the
  // current tab first.
  setObjectName("FrmCurveGen");
  setWindowTitle(WizardText("Curve generation"));
  auto* layout = new QVBoxLayout(this);
  pgMain = new QTabWidget(this);
  pgMain->setObjectName("pgMain");
  // The pages: with dynamic data a new chart of the dynamic kinds offers
  // every page built, another chart the page of its type.
  const bool all = DynamicDataAvailable(container) && graph.NrCurves() == 0;
  // Without one of these two project types the four dynamic pages are ruled out, whatever the
  // chart's type.
  const bool dynamicKind = graph.ProjectType() == model::pt2DKindB || graph.ProjectType() == model::pt3DKindD;
  const TGraphType type = graph.GraphType();
  const bool fourier = dynamicKind && (all || type == gtFourierPower || type == gtFourierAmplitude);
  const bool arias = dynamicKind && (all || type == gtArias);
  const bool psa = dynamicKind && (all || type == gtPSA || type == gtDRF);
  const bool amplification = dynamicKind && (all || type == gtAmplification);
  // The normal page is the fallback, so the dialog has at least one tab. A PSA chart of a dynamic
  // project type that already has a curve gets the PSA page alone; an empty chart with dynamic
  // data gets the normal page and, if the project type allows, the four others.
  if (all || (!fourier && !arias && !psa && !amplification)) {
    FCurveGenFrameNormal = new TCurveGenFrameNormal(pgMain, container, graph, curveNo, curvePoints);
    pgMain->addTab(FCurveGenFrameNormal, WizardText("Normal"));
  }
  if (psa) {
    FCurveGenFramePSA = new TCurveGenFrameDynamic(pgMain, container, graph, curveNo, curvePoints, dkResponseSpectrum);
    pgMain->addTab(FCurveGenFramePSA, WizardText("PSA"));
  }
  if (amplification) {
    FCurveGenFrameAmplification = new TCurveGenFrameAmplification(pgMain, container, graph, curveNo, curvePoints);
    pgMain->addTab(FCurveGenFrameAmplification, WizardText("Amplification"));
  }
  if (fourier) {
    FCurveGenFrameFourier =
        new TCurveGenFrameDynamic(pgMain, container, graph, curveNo, curvePoints, dkFourierAmplitude);
    pgMain->addTab(FCurveGenFrameFourier, WizardText("Fourier"));
  }
  if (arias) {
    FCurveGenFrameArias = new TCurveGenFrameDynamic(pgMain, container, graph, curveNo, curvePoints, dkArias);
    pgMain->addTab(FCurveGenFrameArias, WizardText("Arias intensity"));
  }
  layout->addWidget(pgMain, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(WizardText("&OK"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setEnabled(false);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(WizardText("Cancel"), this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // The page is saved before the dialog is accepted, so a caller that sees Accepted finds the
  // curve in the chart.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    QWidget* page = pgMain->currentWidget();
    if (page == FCurveGenFrameNormal)
      FCurveGenFrameNormal->SaveChanges();
    else if (auto* dynamic = qobject_cast<TCurveGenFrameDynamic*>(page))
      dynamic->SaveChanges();
    else if (page == FCurveGenFrameAmplification)
      FCurveGenFrameAmplification->SaveChanges();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected after the tabs are added, because adding the first tab already changes the current
  // one. The first page is therefore filled by the explicit call that follows, when the buttons
  // exist.
  connect(pgMain, &QTabWidget::currentChanged, this, &TFrmCurveGen::PageChanged);
  PageChanged();
}

// Makes the current page the one that controls OK and fills it. OK is disabled first, so a page
// that reports nothing leaves it disabled.
void TFrmCurveGen::PageChanged() {
  btnOK->setEnabled(false);
  // Pages that are not shown are disconnected, so that a hidden page cannot change the button for
  // the visible one.
  for (TCurveGenFrameDynamic* frame : {FCurveGenFramePSA, FCurveGenFrameFourier, FCurveGenFrameArias})
    if (frame != nullptr) frame->OnChange = nullptr;
  if (FCurveGenFrameNormal != nullptr) FCurveGenFrameNormal->OnChange = nullptr;
  if (FCurveGenFrameAmplification != nullptr) FCurveGenFrameAmplification->OnChange = nullptr;
  QWidget* page = pgMain->currentWidget();
  const auto enable = [this](bool canSave) { btnOK->setEnabled(canSave); };
  if (page == FCurveGenFrameNormal) {
    // The callback is set before FillFrame, which reports the first state through it; in the other
    // order OK would stay disabled until the user changed something.
    FCurveGenFrameNormal->OnChange = enable;
    FCurveGenFrameNormal->FillFrame();
    return;
  }
  auto* dynamic = qobject_cast<TCurveGenFrameDynamic*>(page);
  if (dynamic == nullptr && page != FCurveGenFrameAmplification) return;
  try {
    if (dynamic != nullptr) {
      dynamic->OnChange = enable;
      dynamic->FillFrame();
    } else {
      FCurveGenFrameAmplification->OnChange = enable;
      FCurveGenFrameAmplification->FillFrame();
    }
  } catch (const ECurvesError& error) {
    // The rejection is queued because this method also runs in the constructor, before exec() has
    // started its event loop. A direct reject() at that time would not keep exec() from opening
    // the dialog. With several tabs the dialog stays open for the others.
    runtime::ShowErrorMessage(error.what(), runtime::TranslateUiText("Generating curves"));
    // A wizard of this page alone has nothing to offer.
    if (pgMain->count() == 1) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  }
}

// Shows the wizard modally and returns true when a curve was saved. The curve number counts from
// 1; NrCurves() + 1 asks for a new curve.
bool ShowCurveGeneration(QWidget* parent, const TCurveDataContainer& container, TGraph& graph, int curveNo,
                         const TCurvePoints* curvePoints) {
  TFrmCurveGen wizard(parent, container, graph, curveNo, curvePoints);
  return wizard.exec() == QDialog::Accepted;
}

// Adds a curve from the current project. Returns false without opening the wizard if there is no
// curves manager or container, if the container is empty (the user is told), or if the chart takes
// no further curve.
bool AddCurveFromCurrentProject(QWidget* parent, ICurvesProject& project, TGraph& graph) {
  TCurvesManager* manager = project.CurvesManager();
  TCurveDataContainer* container = manager != nullptr ? manager->CurveDataContainerLoader(cdlmCurrent, "") : nullptr;
  if (container == nullptr) return false;
  if (container->IsEmpty()) {
    runtime::ShowWarningMessage(runtime::TranslateUiText("The selected project has no data for curves."),
                                runtime::TranslateUiText("Warning"));
    return false;
  }
  if (!graph.OkToAddCurve()) return false;
  return ShowCurveGeneration(parent, *container, graph, graph.NrCurves() + 1, project.CurvePointObjects());
}

// Adds a curve from a project file the user picks; "all" selects which external loading mode is
// used. The chart is asked whether it takes another curve before the file dialog opens, so the
// user does not choose a file in vain. An empty file name means cancelled.
bool AddCurveFromAnotherProject(QWidget* parent, ICurvesProject& project, TGraph& graph, bool all) {
  TCurvesManager* manager = project.CurvesManager();
  if (manager == nullptr || !project.CanChooseOtherProject() || !graph.OkToAddCurve()) return false;
  const std::string file = project.ChooseOtherProjectFile();
  if (file.empty()) return false;
  TCurveDataContainer* container =
      manager->CurveDataContainerLoader(all ? cdlmNewExternalAll : cdlmNewExternalCXX, file);
  if (container == nullptr) return false;
  // Called ahead of the test below, which reads the chart's GroupX and GroupY.
  graph.GetGroups();
  // Relies on the order of the enumeration: the groups from cdgStep to cdgEnergy are the project
  // groups. When both axes belong to them, an empty container is accepted, since project
  // quantities need no curve points.
  const auto projectGroup = [](TCurveDataGroup group) { return group >= cdgStep && group <= cdgEnergy; };
  if (!(projectGroup(graph.GroupX) && projectGroup(graph.GroupY)) && container->IsEmpty()) {
    runtime::ShowWarningMessage(runtime::TranslateUiText("The selected project has no data for curves."),
                                runtime::TranslateUiText("Warning"));
    return false;
  }
  return ShowCurveGeneration(parent, *container, graph, graph.NrCurves() + 1,
                             manager->ExternalCurvePointsFor(*container));
}

// Opens the wizard for an existing curve, counted from 1 while Graph::Curve counts from 0. A
// number outside 1 to NrCurves() returns false.
bool RegenerateCurve(QWidget* parent, ICurvesProject& project, TGraph& graph, int curveNo) {
  TCurvesManager* manager = project.CurvesManager();
  if (manager == nullptr || curveNo < 1 || curveNo > graph.NrCurves()) return false;
  const TCurve& curve = graph.Curve(curveNo - 1);
  if (curve.DataOrigin == cdoOtherCXX || curve.DataOrigin == cdoOtherOutput) {
    // A curve of another project is regenerated from that project: its container is requested by
    // the path stored in the curve, in the mode that matches its data origin, and the point names
    // come from the manager instead of the current project.
    TCurveDataContainer* container = manager->CurveDataContainerLoader(
        curve.DataOrigin == cdoOtherOutput ? cdlmExistingExternalAll : cdlmExistingExternalCXX, curve.ProjectPath);
    if (container == nullptr) return false;
    return ShowCurveGeneration(parent, *container, graph, curveNo, manager->ExternalCurvePointsFor(*container));
  }
  TCurveDataContainer* container = manager->CurveDataContainerLoader(cdlmCurrent, "");
  if (container == nullptr) return false;
  return ShowCurveGeneration(parent, *container, graph, curveNo, project.CurvePointObjects());
}

}  // namespace vrk::curves::gui
