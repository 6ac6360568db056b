/*
 * Drives the plot window for structures: it adds "Ignore discontinuities" and a status bar to the
 * model view form, and turns whatever plot record lies under the mouse into status text or curve
 * menu entries. Opening the pop-up menu stores the picked node or stress point in FCurvesNode or
 * FCurvesStressPoint, and the later curve clicks act on those two fields. The curve work itself
 * goes out through callbacks, and nothing happens where one is unset. RegisterStructuresViewForm
 * ties the window to its data type, and must have run before the view factory can make one.
 */
#include "views/gui/frm_visualization_structures.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>

#include <exception>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "plot/plot_rec_symbols.h"
#include "plot/renderer.h"
#include "reports/report_information.h"
#include "runtime/translation.h"
#include "views/view_factory.h"
#include "visualization/display_manager_structures.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_structures_2d.h"

namespace vrk::views::gui {

namespace {

// Both call types count as showing results. The constructor uses this to replace the connectivity
// plot, the pop-up menu to decide whether curve entries can appear.
bool IsResultsStructureCall(model::TCallType call) {
  return call == model::TCallType::CalculationResults || call == model::TCallType::PreviewIntermediateResults;
}

}  // namespace

// The data is moved into the base class, so the body reaches it through StructureData() and not
// through the parameter, which is empty by then.
TFrmVisualizationStructures::TFrmVisualizationStructures(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                         visualization::IVisualizationProject* project,
                                                         const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationModel(std::move(data), project, modes, parent, true) {
  setObjectName("FrmVisualizationStructures");
  visualization::TVisualizationDataStructures& view = StructureData();
  visualization::TDisplayManager& display = view.DisplayManager();
  // Has to be set before the test below, which reads it; AdjustOwnMenus and the pop-up menu use it
  // later.
  CallType = static_cast<model::TCallType>(modes.CallType);
  // The connectivity plot shows nothing of structures after a calculation.
  if (const reports::TReportInformation* report = display.DisplayType();
      report != nullptr && report->ID() == visualization::kReportConnectivityPlotID &&
      IsResultsStructureCall(CallType)) {
    // A negative index means the catalogue has no total displacements report; the view then stays
    // with the connectivity plot.
    const reports::TReportInformationList& catalogue = view.Project().ReportCatalogue();
    const int index = catalogue.IndexOfID(visualization::kReportTotalDisplacementsID);
    if (index >= 0) {
      display.SetDisplayType(catalogue.Items(index));
      display.SetPlotTypes();
    }
  }
  // Kept for the menu context in AdjustOwnMenus and for the node entries of the curve pop-up.
  FStructureTypes = view.StructureTypes();
  // The view shows no stress points of its own.
  view.VisibilityManager().States().SetVisibilityOf(plot::TGlobalEntityKind::gekStressPointGroups, false);
  // Must come before AdjustMenuToCurrentView at the end, because AdjustOwnMenus uses
  // mnuIgnoreDiscontinuities without a null check.
  CreateStructureMenus();
  CreateStatusBar();
  view.Initialize();
  // The selection made the view: it starts anew.
  if (project != nullptr)
    if (visualization::TSelectionManager* selection = project->SelectionManager()) selection->RemoveAllElements();
  AdjustMenuToCurrentView();
}

// FStatusBar tells whether CreateStatusBar got as far as installing the event filter, so the
// filter is removed only where it was added.
TFrmVisualizationStructures::~TFrmVisualizationStructures() {
  // The plot outlives this part of the form.
  if (FStatusBar != nullptr) FPlot->removeEventFilter(this);
}

// With kinds "Plates" the result is "Structures: Plates"; with no kinds it is just "Structures",
// without the colon.
std::string TFrmVisualizationStructures::GetDescription() const {
  // The kinds shown tell two structures views of a project apart in their
  // captions and the Window menu.
  const std::string kinds = StructureData().GetStructureNames();
  return kinds.empty() ? "Structures" : "Structures: " + kinds;
}

// The base class activates first, so the mode tested here is the one it leaves behind. Only
// nsmPostCalc is swapped for its structures variant; another mode stays as it is, and a missing
// project or selection manager is skipped.
void TFrmVisualizationStructures::FormActivate() {
  TFrmVisualizationModel::FormActivate();
  visualization::IVisualizationProject* project = ProjectManager();
  visualization::TSelectionManager* selection = project != nullptr ? project->SelectionManager() : nullptr;
  if (selection != nullptr && selection->NodeSelectionMode() == visualization::TNodeSelectionMode::nsmPostCalc)
    selection->SetNodeSelectionMode(visualization::TNodeSelectionMode::nsmPostCalcStructures);
}

visualization::TDisplayManager* TFrmVisualizationStructures::DisplayManager() const {
  return &StructureData().DisplayManager();
}

// The reference cast throws std::bad_cast if the form holds another kind of data, so callers need
// no null check.
visualization::TVisualizationDataStructures& TFrmVisualizationStructures::StructureData() const {
  return dynamic_cast<visualization::TVisualizationDataStructures&>(*VisualizationData());
}

void TFrmVisualizationStructures::CreateStructureMenus() {
  // "Ignore discontinuities" ends the View menu.
  reports::TVrkMenuItem* viewMenu = nullptr;
  // The loop condition ends the search at the first match. If no menu has that name, one is
  // created below, so viewMenu is set before items are added to it.
  for (int i = 0; i < MainMenu().Count() && viewMenu == nullptr; ++i)
    if (MainMenu().Items(i)->Name() == "mnuMainView") viewMenu = MainMenu().Items(i);
  if (viewMenu == nullptr) viewMenu = &CreateViewMenu();
  AddFormItem(*viewMenu, "mnuSmoothingSeparatorStart", nullptr);
  mnuIgnoreDiscontinuities = AddFormItem(*viewMenu, "mnuIgnoreDiscontinuities", "Ignore discontinuities");
  mnuIgnoreDiscontinuities->setCheckable(true);
  AddFormItem(*viewMenu, "mnuSmoothingSeparatorEnd", nullptr);
  // Connected to triggered, which Qt does not emit for setChecked. AdjustOwnMenus can therefore
  // set the tick without starting another re-initialisation of the view.
  connect(mnuIgnoreDiscontinuities, &QAction::triggered, this,
          [this](bool checked) { IgnoreDiscontinuitiesClick(checked); });
  if (QAction* curves = MenuItem("mnuCSCurve"))
    connect(curves, &QAction::triggered, this, [this] {
      // The callback is looked up at the click, not when connecting, so it may be assigned after
      // the form is built.
      if (OnCrossSectionCurves) OnCrossSectionCurves();
    });
}

void TFrmVisualizationStructures::CreateStatusBar() {
  // Below the plot, its legend and its title.
  auto* layout = qobject_cast<QGridLayout*>(widget() != nullptr ? widget()->layout() : nullptr);
  // Without a grid layout the form goes without a status bar and event filter; the methods that
  // use the bar or its panels test for null.
  if (layout == nullptr) return;
  FStatusBar = new QStatusBar(widget());
  FStatusBar->setObjectName("StructuresStatusBar");
  FStatusBar->setSizeGripEnabled(false);
  FCoordinatesPanel = new QLabel(FStatusBar);
  FCoordinatesPanel->setObjectName("StatusCoordinates");
  FCoordinatesPanel->setMinimumWidth(220);
  FDescriptionPanel = new QLabel(FStatusBar);
  FDescriptionPanel->setObjectName("StatusDescription");
  FStatusBar->addWidget(FCoordinatesPanel);
  // Stretch 1 gives the description the width left over by the coordinates.
  FStatusBar->addWidget(FDescriptionPanel, 1);
  // Row 2, column 0, spanning one row and two columns.
  layout->addWidget(FStatusBar, 2, 0, 1, 2);
  FPlot->installEventFilter(this);
}

// Mouse moves are only observed: the event still goes to the base class, whose answer decides
// whether the plot receives it.
bool TFrmVisualizationStructures::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPlot && event->type() == QEvent::MouseMove)
    UpdateStatusBarAtPoint(static_cast<QMouseEvent*>(event)->position().toPoint());
  return TFrmVisualizationModel::eventFilter(watched, event);
}

// Runs on each mouse move over the plot. With nothing describable under the cursor the description
// is set to empty, which clears the text of the previous position.
void TFrmVisualizationStructures::UpdateStatusBarAtPoint(const QPoint& clientPoint) {
  if (FStatusBar == nullptr) return;
  std::string description;
  if (plot::TRenderer* renderer = FPlot->Renderer()) {
    std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(clientPoint.x(), clientPoint.y(), 1);
    if (const plot::TPlotRec* rec = plot::FindDescribedPlotRec(&picked)) {
      try {
        // For example "Plate 3 []" has 10 characters and is cut to 7, giving "Plate 3". The
        // ends_with test guarantees at least three characters, so the subtraction cannot wrap
        // around.
        description = rec->GetShortDescription(nullptr);
        // Without the entity model's parents the brackets stay empty: they
        // go.
        if (description.ends_with(" []")) description.resize(description.size() - 3);
      } catch (const std::exception&) {
        // An entity that cannot be described leaves the panel empty.
        description.clear();
      }
    }
  }
  FCoordinatesPanel->setText(QString::fromStdString(StatusBarCoordinatesAt(clientPoint)));
  FDescriptionPanel->setText(QString::fromStdString(description));
  // Draws the bar at once instead of waiting for a queued update.
  FStatusBar->repaint();
}

// Gives an empty text when the form has no status bar, as does StatusDescription.
QString TFrmVisualizationStructures::StatusCoordinates() const {
  return FCoordinatesPanel != nullptr ? FCoordinatesPanel->text() : QString();
}

QString TFrmVisualizationStructures::StatusDescription() const {
  return FDescriptionPanel != nullptr ? FDescriptionPanel->text() : QString();
}

// Null when the item is missing or carries no submenu, so callers have to check.
QMenu* TFrmVisualizationStructures::ProjectMenu() const {
  QAction* project = MenuItem("mnuMainModel");
  return project != nullptr ? project->menu() : nullptr;
}

void TFrmVisualizationStructures::AdjustOwnMenus(TMenuState& state) {
  visualization::TVisualizationDataStructures& view = StructureData();
  TStructureMenuContext context;
  context.CallType = CallType;
  context.Is3D = FIs3D;
  context.StructureTypes = FStructureTypes;
  context.CanDisplayScanline = view.CanDisplayScanline();
  context.IgnoreDiscontinuities = view.DisplayManager().IgnoreDiscontinuities();
  // A 2D plot draws the axes with some quantities only; a 3D one always.
  context.LocalAxesDrawn =
      FIs3D || visualization::TVisualizationStructures2D::DrawsLocalAxesWith(view.DisplayManager().MainContourType());
  // The shared rules fill the state first; the lines after it adjust their outcome for this
  // window, so they have to stay behind this call.
  AdjustStructureMenus(state, context);
  // The tick of "Ignore discontinuities" comes back as its caption.
  state["mnuIgnoreDiscontinuities"].Caption.clear();
  mnuIgnoreDiscontinuities->setChecked(context.IgnoreDiscontinuities);
  for (const char* name : {"mnuSmoothingSeparatorStart", "mnuSmoothingSeparatorEnd"}) (void)state[name];
  // The curves along the structures need their view.
  if (!OnCrossSectionCurves) state.Hide("mnuCSCurve");
}

// The qualified call goes straight to TFrmVisualization, past the direct base
// TFrmVisualizationModel.
void TFrmVisualizationStructures::ShowReport(const reports::TReportInformation& report, int stateParameterIndex) {
  // The structure display manager's own plot types for the report.
  TFrmVisualization::ShowReport(report, stateParameterIndex);
}

// The flag is set first so that the re-initialisation and the redraw both work with the new
// setting.
void TFrmVisualizationStructures::IgnoreDiscontinuitiesClick(bool checked) {
  visualization::TVisualizationDataStructures& view = StructureData();
  view.DisplayManager().SetIgnoreDiscontinuities(checked);
  view.ReInitialize();
  Invalidate(true);
}

void TFrmVisualizationStructures::OnPopupMenuPopup(const QPoint& clientPoint) {
  // The plot view's items; the curve items are the structure view's.
  TFrmVisualization::OnPopupMenuPopup(clientPoint);
  // Cleared at each opening, so that a click cannot act on a point picked for an earlier pop-up.
  FCurvesNode = nullptr;
  FCurvesStressPoint = nullptr;
  TCurvePopup popup;
  if (IsResultsStructureCall(CallType)) {
    const plot::TPlotRec* rec = nullptr;
    if (plot::TRenderer* renderer = FPlot->Renderer()) {
      std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(clientPoint.x(), clientPoint.y(), 1);
      rec = plot::FindDescribedPlotRec(&picked);
    }
    // Casting a null record gives null, so an empty spot ends up with neither symbol and the
    // default popup.
    const auto* nodeSymbol = dynamic_cast<const plot::TPlotRecSymbolNode*>(rec);
    const auto* pointSymbol = dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(rec);
    if (nodeSymbol != nullptr || pointSymbol != nullptr) {
      FCurvesNode = nodeSymbol != nullptr ? nodeSymbol->Node() : nullptr;
      FCurvesStressPoint = pointSymbol != nullptr ? pointSymbol->StressPoint() : nullptr;
      // Charts are made of nodes only.
      const bool canChart = nodeSymbol != nullptr && CreateChartOfStructureNode && CurveHooks.CanCreateChart &&
                            CurveHooks.CanCreateChart(true);
      if (nodeSymbol != nullptr) {
        const model::TNode* node = nodeSymbol->Node();
        // The node's own number is preferred; the symbol's ID stands in when it has no node
        // attached.
        const int number = node ? node->ID() : nodeSymbol->GetID();
        std::vector<const model::TStructure*> users;
        if (CurveHooks.StructuresUsingNode) users = CurveHooks.StructuresUsingNode(number);
        popup = StructureCurvePopupForNode(number, users, FStructureTypes, canChart);
      } else {
        const model::TStressPoint* point = pointSymbol->StressPoint();
        // The structure stays null when the symbol has no stress point or the lookup callback is
        // unset.
        const model::TStructure* structure =
            point != nullptr && StructureUsingStressPoint ? StructureUsingStressPoint(*point) : nullptr;
        popup = StructureCurvePopupForStressPoint(pointSymbol->GetID(), structure, false);
      }
    }
  }
  mnuUseinCurves->setVisible(popup.UseInCurvesVisible);
  mnuCreateChart->setVisible(popup.CreateChartVisible);
  FillCurveItem(mnuUseinCurves, popup, false);
  FillCurveItem(mnuCreateChart, popup, true);
}

// A stored node takes precedence; the stress point is considered only when there is none. The
// structure type arrives as an int and is cast back to its enum.
void TFrmVisualizationStructures::UseInCurvesClick(int structureId, int structureType) {
  const auto type = static_cast<model::TStructureType>(structureType);
  if (FCurvesNode != nullptr) {
    if (CurveHooks.UseNodeInCurves) CurveHooks.UseNodeInCurves(*FCurvesNode, structureId, type);
  } else if (FCurvesStressPoint != nullptr && UseStructureStressPointInCurves) {
    UseStructureStressPointInCurves(*FCurvesStressPoint, structureId, type);
  }
}

// Works for nodes only. The node is handed to the curves before the chart is requested, and each
// callback is optional on its own.
void TFrmVisualizationStructures::CreateChartClick(int structureId, int structureType) {
  if (FCurvesNode == nullptr) return;
  const auto type = static_cast<model::TStructureType>(structureType);
  if (CurveHooks.UseNodeInCurves) CurveHooks.UseNodeInCurves(*FCurvesNode, structureId, type);
  if (CreateChartOfStructureNode) CreateChartOfStructureNode(*FCurvesNode, structureId, type);
}

// The decimal sign follows the default locale, for example a comma for German, with a point if the
// locale gives none. Without a renderer the default-constructed point is formatted.
std::string TFrmVisualizationStructures::StatusBarCoordinatesAt(const QPoint& clientPoint) const {
  geometry::TVrkPointRec world;
  if (plot::TRenderer* renderer = FPlot->Renderer()) world = renderer->ClientToWorld(clientPoint.x(), clientPoint.y());
  const QString separator = QLocale().decimalPoint();
  return StatusBarCoordinates(world, separator.isEmpty() ? '.' : separator.at(0).toLatin1());
}

void RegisterStructuresViewForm() {
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataStructures>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<TMDIViewBase> {
        auto& view = dynamic_cast<visualization::TVisualizationDataStructures&>(*data);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsStructures;
        modes.Is3D = view.Is3D();
        // Travels as an int in the context; the form's constructor casts it back to TCallType.
        modes.CallType = static_cast<int>(view.Project().DisplayProjectData().CallType);
        modes.ShowsPlanarStructures = visualization::HasSurfaceComponent(view.StructureTypes());
        // These references are taken before data is moved into the form, since data is null
        // afterwards. They remain usable because the move hands over the pointer and leaves the
        // object where it is.
        plot::TPlotData& plotData = view.PlotData();
        plot::TPlotWorld& camera = view.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationStructures>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
}

}  // namespace vrk::views::gui
