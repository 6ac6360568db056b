#include "views/gui/frm_visualization_structures.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "plot/plot_rec_symbols.h"
#include "plot/renderer.h"
#include "reports/report_information.h"
#include "runtime/translation.h"
#include "views/mousemodes/scanline_modes.h"
#include "views/view_factory.h"
#include "visualization/display_manager_structures.h"
#include "visualization/selection_manager.h"

namespace vrk::views::gui {

namespace {

QString TrStructureMenu(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

bool IsResultsStructureCall(model::TCallType call) {
  return call == model::TCallType::CalculationResults || call == model::TCallType::PreviewIntermediateResults;
}

}  // namespace

TFrmVisualizationStructures::TFrmVisualizationStructures(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                         visualization::IVisualizationProject* project,
                                                         const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualization(std::move(data), project, modes, parent) {
  setObjectName("FrmVisualizationStructures");
  visualization::TVisualizationDataStructures& view = StructureData();
  visualization::TDisplayManager& display = view.DisplayManager();
  CallType = static_cast<model::TCallType>(modes.CallType);
  // The connectivity plot shows nothing of structures after a calculation.
  if (const reports::TReportInformation* report = display.DisplayType();
      report != nullptr && report->ID() == visualization::kReportConnectivityPlotID &&
      IsResultsStructureCall(CallType)) {
    const reports::TReportInformationList& catalogue = view.Project().ReportCatalogue();
    const int index = catalogue.IndexOfID(visualization::kReportTotalDisplacementsID);
    if (index >= 0) {
      display.SetDisplayType(catalogue.Items(index));
      display.SetPlotTypes();
    }
  }
  FStructureTypes = view.StructureTypes();
  // The view shows no stress points of its own.
  view.VisibilityManager().States().SetVisibilityOf(plot::TGlobalEntityKind::gekStressPointGroups, false);
  CreateStructureMenus();
  view.Initialize();
  // The selection made the view: it starts anew.
  if (project != nullptr)
    if (visualization::TSelectionManager* selection = project->SelectionManager()) selection->RemoveAllElements();
  AdjustStructureView();
}

TFrmVisualizationStructures::~TFrmVisualizationStructures() = default;

std::string TFrmVisualizationStructures::GetDescription() const { return "Structures"; }

visualization::TDisplayManager* TFrmVisualizationStructures::DisplayManager() const {
  return &StructureData().DisplayManager();
}

visualization::TVisualizationDataStructures& TFrmVisualizationStructures::StructureData() const {
  return dynamic_cast<visualization::TVisualizationDataStructures&>(*VisualizationData());
}

void TFrmVisualizationStructures::CreateStructureMenus() {
  FProjectMenu = new QMenu(TrStructureMenu("&Project"), this);
  FProjectMenu->setObjectName("mnuMainModel");
  FProjectMenu->menuAction()->setObjectName("mnuMainModel");
  FProjectMenu->menuAction()->setVisible(false);
  FViewMenu = new QMenu(TrStructureMenu("&View"), this);
  FViewMenu->setObjectName("mnuViewMain");
  QAction* start = FViewMenu->addSeparator();
  start->setObjectName("mnuSmoothingSeparatorStart");
  mnuIgnoreDiscontinuities = FViewMenu->addAction(TrStructureMenu("Ignore discontinuities"));
  mnuIgnoreDiscontinuities->setObjectName("mnuIgnoreDiscontinuities");
  mnuIgnoreDiscontinuities->setCheckable(true);
  QAction* end = FViewMenu->addSeparator();
  end->setObjectName("mnuSmoothingSeparatorEnd");
  connect(mnuIgnoreDiscontinuities, &QAction::triggered, this,
          [this](bool checked) { IgnoreDiscontinuitiesClick(checked); });

  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName("StructuresPopupMenu");
  mnuUseinCurves = FPopupMenu->addAction(TrStructureMenu("Select for curves"));
  mnuUseinCurves->setObjectName("mnuUseinCurves");
  mnuCreateChart = FPopupMenu->addAction(TrStructureMenu("Create chart"));
  mnuCreateChart->setObjectName("mnuCreateChart");
  mnuUseinCurves->setVisible(false);
  mnuCreateChart->setVisible(false);
  CreateDevelopMenu();
}

QAction* TFrmVisualizationStructures::StructureMenuItem(const QString& name) const {
  for (QMenu* menu : {FProjectMenu, FViewMenu, FPopupMenu}) {
    if (menu == nullptr) continue;
    if (menu->objectName() == name) return menu->menuAction();
    for (QAction* action : menu->actions())
      if (action->objectName() == name) return action;
  }
  return nullptr;
}

TMenuState TFrmVisualizationStructures::AdjustStructureView() {
  visualization::TVisualizationDataStructures& view = StructureData();
  TStructureMenuContext context;
  context.CallType = CallType;
  context.Is3D = FIs3D;
  context.StructureTypes = FStructureTypes;
  context.CanDisplayScanline = view.CanDisplayScanline();
  context.IgnoreDiscontinuities = view.DisplayManager().IgnoreDiscontinuities();
  TMenuState state;
  for (const char* name : kStructureMenuItems) state[name];
  const bool scanline = AdjustStructureMenus(state, context);
  mnuIgnoreDiscontinuities->setChecked(context.IgnoreDiscontinuities);
  FManipulatorList.EnableManipulatorbyType<TManipulatorScanline>(scanline);
  CheckActiveManipulator();
  return state;
}

void TFrmVisualizationStructures::IgnoreDiscontinuitiesClick(bool checked) {
  visualization::TVisualizationDataStructures& view = StructureData();
  view.DisplayManager().SetIgnoreDiscontinuities(checked);
  view.ReInitialize();
  Invalidate(true);
}

void TFrmVisualizationStructures::FillCurveItem(QAction* item, const TCurvePopup& popup, bool chart) {
  // Every pick makes its items anew: none of an earlier pick stays.
  if (QMenu* old = item->menu()) {
    item->setMenu(nullptr);
    old->deleteLater();
  }
  if (popup.SubItems.empty()) return;
  auto* sub = new QMenu(this);
  for (const TCurveMenuItem& entry : popup.SubItems) {
    QAction* action = sub->addAction(QString::fromStdString(entry.Caption));
    action->setData(entry.Tag);
    action->setProperty("helpContext", entry.HelpContext);
    connect(action, &QAction::triggered, this, [this, chart, tag = entry.Tag, type = entry.HelpContext] {
      if (chart)
        CreateChartClick(tag, type);
      else
        UseInCurvesClick(tag, type);
    });
  }
  item->setMenu(sub);
}

void TFrmVisualizationStructures::OnPopupMenuPopup(const QPoint& clientPoint) {
  FCurvesPlotRec = nullptr;
  TCurvePopup popup;
  if (IsResultsStructureCall(CallType)) {
    const plot::TPlotRec* rec = nullptr;
    if (plot::TRenderer* renderer = FPlot->Renderer()) {
      std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(clientPoint.x(), clientPoint.y(), 1);
      rec = plot::FindDescribedPlotRec(&picked);
    }
    const auto* nodeSymbol = dynamic_cast<const plot::TPlotRecSymbolNode*>(rec);
    const auto* pointSymbol = dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(rec);
    if (nodeSymbol != nullptr || pointSymbol != nullptr) {
      FCurvesPlotRec = rec;
      const bool canChart = CurveHooks.CanCreateChart && CurveHooks.CanCreateChart(nodeSymbol != nullptr);
      if (nodeSymbol != nullptr) {
        const model::TNode* node = nodeSymbol->Node();
        const int number = node ? node->ID() : nodeSymbol->GetID();
        std::vector<const model::TStructure*> users;
        if (CurveHooks.StructuresUsingNode) users = CurveHooks.StructuresUsingNode(number);
        popup = StructureCurvePopupForNode(number, users, FStructureTypes, canChart);
      } else {
        const model::TStressPoint* point = pointSymbol->StressPoint();
        const model::TStructure* structure =
            point != nullptr && StructureUsingStressPoint ? StructureUsingStressPoint(*point) : nullptr;
        popup = StructureCurvePopupForStressPoint(pointSymbol->GetID(), structure, canChart);
      }
    }
  }
  mnuUseinCurves->setVisible(popup.UseInCurvesVisible);
  mnuCreateChart->setVisible(popup.CreateChartVisible);
  FillCurveItem(mnuUseinCurves, popup, false);
  FillCurveItem(mnuCreateChart, popup, true);
}

void TFrmVisualizationStructures::UseInCurvesClick(int structureId, int structureType) {
  if (FCurvesPlotRec == nullptr) return;
  const auto type = static_cast<model::TStructureType>(structureType);
  if (const auto* node = dynamic_cast<const plot::TPlotRecSymbolNode*>(FCurvesPlotRec)) {
    if (node->Node() && CurveHooks.UseNodeInCurves) CurveHooks.UseNodeInCurves(*node->Node(), structureId, type);
  } else if (const auto* point = dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(FCurvesPlotRec)) {
    if (point->StressPoint() && UseStressPointInCurves)
      UseStressPointInCurves(*point->StressPoint(), structureId, type);
  }
}

void TFrmVisualizationStructures::CreateChartClick(int structureId, int structureType) {
  const auto* node = dynamic_cast<const plot::TPlotRecSymbolNode*>(FCurvesPlotRec);
  if (node == nullptr || node->Node() == nullptr) return;
  if (CurveHooks.UseNodeInCurves)
    CurveHooks.UseNodeInCurves(*node->Node(), structureId, static_cast<model::TStructureType>(structureType));
  if (CurveHooks.CreateChart) CurveHooks.CreateChart(node->Node(), nullptr);
}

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
        modes.CallType = static_cast<int>(view.Project().DisplayProjectData().CallType);
        modes.ShowsPlanarStructures = visualization::HasSurfaceComponent(view.StructureTypes());
        plot::TPlotData& plotData = view.PlotData();
        plot::TPlotWorld& camera = view.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationStructures>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
}

}  // namespace vrk::views::gui
