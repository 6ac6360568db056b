/*
 * Opens, tracks and closes the views of one project. The Add methods go through the view factory,
 * and a handler shared by all projects gets to see a new view. The view list reports back: added
 * data gives the project a plot, an added plot view is linked to that plot, and removed data
 * undoes both. Curves and selection managers are hooked up late, once the project has what they
 * need. The parts hold raw pointers to each other, so the order of destruction matters.
 */
#include "app/project_views.h"

#include "app/output_project_manager.h"
#include "model/phases/calculation_settings.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/multicast_event.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {

namespace {

// A function-local static: one handler serves every project, made on first use and empty until
// set, so callers test it before the call.
std::function<void(views::TMDIViewBase&, TProjectViews&)>& ViewCreatedHandler() {
  static std::function<void(views::TMDIViewBase&, TProjectViews&)> handler;
  return handler;
}

TProjectViews::TChartViews& ChartViewsSupport() {
  static TProjectViews::TChartViews support;
  return support;
}

std::function<void(views::TMDIViewBase&)>& ViewClosingHandler() {
  static std::function<void(views::TMDIViewBase&)> handler;
  return handler;
}

}  // namespace

// Carries a plot type a script gave a view's plot over to the view: its
// display manager takes it, the view is rebuilt and tells the main window's
// plot-type buttons. A scale factor or legend setting a script gave the
// plot rebuilds the view as the same setting made in its window does.
class TProjectViews::TPlotViewLink {
 public:
  TPlotViewLink(views::TMDIViewBase& view, views::TObservablePlot& plot) : FView(view), FPlot(plot) {
    runtime::TMulticastEventManager::Register(this);
    FPlot.OnPlotTypeChanged().AddHandler(
        views::TObservablePlot::TPlotTypeChanged::Bind<&TPlotViewLink::PlotTypeChanged>(this));
    // It captures the link itself, so the destructor has to clear it; a plot that outlived the
    // link would otherwise call into a destroyed object.
    FPlot.OnViewSettingsChanged = [this] { FView.ReInitializeDisplay(); };
  }
  ~TPlotViewLink() {
    FPlot.OnViewSettingsChanged = nullptr;
    FPlot.OnPlotTypeChanged().RemoveHandler(
        views::TObservablePlot::TPlotTypeChanged::Bind<&TPlotViewLink::PlotTypeChanged>(this));
    runtime::TMulticastEventManager::Unregister(this);
  }
  TPlotViewLink(const TPlotViewLink&) = delete;
  TPlotViewLink& operator=(const TPlotViewLink&) = delete;

  const visualization::TVisualizationDataBase* Data() const { return FPlot.ViewData(); }

  void PlotTypeChanged(plot::TPlotType plotType) {
    visualization::TDisplayManager* display = FView.DisplayManager();
    if (display == nullptr && FPlot.ViewData() != nullptr) display = &FPlot.ViewData()->DisplayManager();
    // A plot type outside the display's set is dropped silently: the view keeps its old type and
    // is not rebuilt.
    if (display == nullptr || !display->PlotTypeSet().contains(plotType)) return;
    display->SetPlotType(plotType);
    FView.ReInitializeDisplay();
    if (FView.OnUpdatePlotTypeComboBox) FView.OnUpdatePlotTypeComboBox(&FView);
  }

 private:
  views::TMDIViewBase& FView;
  views::TObservablePlot& FPlot;
};

// Members are initialised in their declared order, so FVisualizationProject must be declared
// before FTableProject and FViews, which take it here.
TProjectViews::TProjectViews(TOutputProjectManager& project)
    : FProject(project),
      FVisualizationProject(std::make_unique<TOutputVisualizationProject>(project)),
      FTableProject(std::make_unique<TOutputTableProject>(project, *FVisualizationProject)),
      FCurvesProject(std::make_unique<TOutputCurvesProject>(project, *this)),
      FStructureElements(project),
      FViews(std::make_unique<views::TOutputViewList>(FVisualizationProject.get())) {
  // Model views draw the cut lines of the cross sections open beside them.
  FVisualizationProject->SetViewList(FViews.get());
  runtime::TMulticastEventManager::Register(this);
  FViews->OnRemovedVisualizationData().AddHandler(
      views::TOutputViewList::TVisualizationDataCallback::Bind<&TProjectViews::ViewDataRemoved>(this));
  FViews->OnAddedVisualizationData().AddHandler(
      views::TOutputViewList::TVisualizationDataCallback::Bind<&TProjectViews::ViewDataAdded>(this));
  FViews->OnPlotViewAdded = [this](views::TMDIViewBase& view) { LinkPlotView(view); };
}

TProjectViews::~TProjectViews() {
  // Both callbacks run first, while the views, the curves project and the selection manager still
  // exist.
  if (OnClosing) OnClosing();
  if (OnCloseDataWindows) OnCloseDataWindows();
  // The remembered manager is touched only if the project still has it; one that was replaced may
  // be gone already, so its address is merely compared.
  if (FConnectedCurvesManager != nullptr && FConnectedCurvesManager == FProject.CurvesManager()) {
    FConnectedCurvesManager->OnShowChart = nullptr;
    FConnectedCurvesManager->OnCloseChartViews = nullptr;
  }
  // The views read the visualization project: they go first.
  FVisualizationProject->SetViewList(nullptr);
  // reset() nulls FViews before it deletes the list, so a removal reported during that deletion
  // finds FViews null in ViewDataRemoved and skips the closing handler.
  FViews.reset();
  // The visualization project was given a raw pointer to the selection manager, so it is cleared
  // before the members are destroyed.
  FVisualizationProject->SetSelectionManager(nullptr);
  runtime::TMulticastEventManager::Unregister(this);
}

void TProjectViews::SetChartViews(TChartViews chartViews) { ChartViewsSupport() = std::move(chartViews); }

TOutputCurvesProject& TProjectViews::CurvesProject() {
  ConnectCurvesManager();
  return *FCurvesProject;
}

// Called at the start of several methods, because the project may have had no curves manager
// before or may have a different one by now. A repeat call with the same manager returns at once,
// so the closures are set once per change of manager.
void TProjectViews::ConnectCurvesManager() {
  curves::TCurvesManager* manager = FProject.CurvesManager();
  if (manager == nullptr || manager == FConnectedCurvesManager) return;
  FConnectedCurvesManager = manager;
  manager->OnShowChart = [this](curves::TGraph& graph) {
    const TChartViews& support = ChartViewsSupport();
    if (support.MakeData) AddView(support.MakeData(*FCurvesProject, graph));
  };
  manager->OnCloseChartViews = [this](curves::TGraph& graph) {
    const TChartViews& support = ChartViewsSupport();
    if (!support.GraphOf) return;
    // Counts down, since closing a view can take it out of the list: if view 2 of 0 to 3 goes,
    // view 3 moves to place 2, which has been passed, and 1 and 0 stay put.
    for (int i = FViews->Count() - 1; i >= 0; --i) {
      views::TMDIViewBase* view = FViews->Views(i);
      if (view->VisualizationData() != nullptr && support.GraphOf(*view->VisualizationData()) == &graph)
        FViews->Close(view);
    }
  };
}

void TProjectViews::SetOnViewClosing(std::function<void(views::TMDIViewBase&)> handler) {
  ViewClosingHandler() = std::move(handler);
}

void TProjectViews::ViewDataAdded(visualization::TVisualizationDataBase* data) {
  // Has to happen before LinkPlotView runs for the same data, because that looks the plot up in
  // the project and makes no link without one.
  FProject.AddPlotFromVisualizationData(data);
}

void TProjectViews::ViewDataRemoved(visualization::TVisualizationDataBase* data) {
  // The list tells of the views it still holds as it is freed (views a
  // closing could not close, memory short): their windows are going, no
  // other view is left to ask.
  if (FViews != nullptr && ViewClosingHandler()) {
    for (int i = 0; i < FViews->Count(); ++i)
      if (FViews->Views(i)->VisualizationData() == data) ViewClosingHandler()(*FViews->Views(i));
  }
  // The link's destructor still uses its plot, so the links go before the project is told to drop
  // the plot.
  std::erase_if(FPlotViewLinks, [data](const auto& link) { return link->Data() == data; });
  FProject.RemovePlotFromVisualizationData(data);
}

void TProjectViews::LinkPlotView(views::TMDIViewBase& view) {
  if (views::TObservablePlot* plot = FProject.GetPlotFromVisualizationData(view.VisualizationData()))
    FPlotViewLinks.push_back(std::make_unique<TPlotViewLink>(view, *plot));
}

void TProjectViews::SetOnViewCreated(std::function<void(views::TMDIViewBase&, TProjectViews&)> handler) {
  ViewCreatedHandler() = std::move(handler);
}

// Stays null until the project has curve points, then is made once and kept; callers must handle
// null and may ask again later.
visualization::TSelectionManager* TProjectViews::SelectionManager() {
  if (FSelectionManager == nullptr && FProject.CurvePoints() != nullptr) {
    curves::TCurvesManager& points = *FProject.CurvePoints();
    FSelectionManager = std::make_unique<visualization::TSelectionManager>(
        &FStructureElements, points.PreCalc(), points.PostCalc(), &FProject.Data().StructureList());
    // The mode is carried over by its number, so both enumerations must give the same value to the
    // same mode.
    FSelectionManager->SetNodeSelectionMode(
        static_cast<visualization::TNodeSelectionMode>(static_cast<int>(FProject.NodeSelectionMode())));
    FVisualizationProject->SetSelectionManager(FSelectionManager.get());
  }
  return FSelectionManager.get();
}

// Takes over the data. False comes either from the factory making no view or from the list's own
// answer; the created handler runs in between, so it sees the view before the list does.
bool TProjectViews::AddView(std::unique_ptr<visualization::TVisualizationDataBase> data) {
  std::unique_ptr<views::TMDIViewBase> view =
      views::TViewFactory::CreateView(std::move(data), FVisualizationProject.get(), -1);
  if (view == nullptr) return false;
  if (ViewCreatedHandler()) ViewCreatedHandler()(*view, *this);
  return FViews->AddView(std::move(view));
}

bool TProjectViews::AddFromStoredView(const views::TStoredView& storedView, views::IMainWindowRedraw* redraw) {
  ConnectCurvesManager();
  // The view is made inside the factory, so the created handler goes along as a callback, which
  // looks the handler up only when called.
  return views::TViewFactory::AddFromStoredView(*FViews, storedView, redraw, [this](views::TMDIViewBase& view) {
    if (ViewCreatedHandler()) ViewCreatedHandler()(view, *this);
  });
}

bool TProjectViews::AddModelView(views::IMainWindowRedraw* redraw) {
  ConnectCurvesManager();
  const bool is3D = FProject.GetIs3D();
  // A 2D step calculated in flow mode (groundwater flow only) has no
  // deformations to show: its views start with the groundwater head.
  const bool flowCalculation = !is3D && FProject.Data().CalcInfo().CalcMode2D() == model::cmFlow;
  // No start for this kind of call means no view: the method leaves before the redraw lock is
  // taken.
  const std::optional<views::TModelViewStart> start =
      views::ModelViewStartFor(FProject.GetCallType(), is3D, flowCalculation);
  if (!start) return false;
  // A scoped object: it stays in force through each return below, including the adding of the
  // view.
  views::TMainWindowRedrawLock lock(redraw);
  const reports::TReportInformationList& catalogue = FVisualizationProject->ReportCatalogue();
  const int index = catalogue.IndexOfID(start->ReportID);
  // A report ID missing from the catalogue does not stop the view; its data is then made with a
  // null report.
  const reports::TReportInformation* report = index >= 0 ? catalogue.Items(index) : nullptr;
  const visualization::TDisplayManager* displayManager =
      start->TakeActiveDisplayManager ? FViews->GetActiveDisplayManager() : nullptr;
  auto data = std::make_unique<visualization::TVisualizationDataModel>(*FVisualizationProject, displayManager, report);
  std::unique_ptr<views::TMDIViewBase> view =
      views::TViewFactory::CreateView(std::move(data), FVisualizationProject.get(), -1);
  if (view == nullptr) return false;
  if (ViewCreatedHandler()) ViewCreatedHandler()(*view, *this);
  return FViews->AddView(std::move(view));
}

bool TProjectViews::AddStructuresView(views::IMainWindowRedraw* redraw) {
  return views::TViewFactory::AddStructuresView(*FViews, FVisualizationProject.get(), FViews->GetActiveDisplayManager(),
                                                redraw, [this](views::TMDIViewBase& view) {
                                                  if (ViewCreatedHandler()) ViewCreatedHandler()(view, *this);
                                                });
}

// An empty span just clears the selection. Null pointers and structures missing from the project's
// list are skipped silently, so fewer elements than asked for may end up selected.
void TProjectViews::SelectOnly(std::span<model::TStructure* const> structures) {
  visualization::TSelectionManager* selection = SelectionManager();
  if (selection == nullptr) return;
  selection->RemoveAllElements();
  const model::TStructureList& list = FProject.Data().StructureList();
  for (model::TStructure* structure : structures) {
    if (structure == nullptr) continue;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i) == structure) {
        // The side needs the structure's list index too, hence the search: the structure at place
        // 4 is added with index 4, the same pair TProjectStructureElements builds its sides from.
        selection->AddElement(*model::T3DElemSide::CreateDummyStructuralElementSide(*structure, i));
        break;
      }
  }
}

int TProjectViews::AddCrossSectionView(const results::TCrossSectionPoints& points,
                                       const visualization::TDisplayManager* display, views::IMainWindowRedraw* redraw,
                                       std::string& error, const visualization::TVisualizationData* parent,
                                       bool showErrorMessage) {
  ConnectCurvesManager();
  // The answer is the factory's number; TProjectViewFactory takes one below zero as failure and
  // looks for the reason in "error".
  return views::TViewFactory::AddCrossSectionView(
      *FViews, FVisualizationProject.get(), display, points, showErrorMessage, redraw,
      [this](views::TMDIViewBase& view) {
        if (ViewCreatedHandler()) ViewCreatedHandler()(view, *this);
      },
      &error, parent);
}

int TProjectViews::AddCSStructureView(const results::TCrossSectionPoints& points,
                                      const visualization::TDisplayManager* display,
                                      const visualization::TVisualizationData* parent, model::TModelComponentSet types,
                                      const std::vector<std::int32_t>* indices, bool showErrorMessage,
                                      views::IMainWindowRedraw* redraw, std::string& error) {
  ConnectCurvesManager();
  return views::TViewFactory::AddCSStructureView(
      *FViews, FVisualizationProject.get(), display, parent, types, indices, points, showErrorMessage, redraw,
      [this](views::TMDIViewBase& view) {
        if (ViewCreatedHandler()) ViewCreatedHandler()(view, *this);
      },
      &error);
}

bool TProjectViews::AddForcesView(views::IMainWindowRedraw* redraw) {
  // List, redraw target and created callback all go to the factory, whose answer is passed on
  // unchanged.
  return views::TViewFactory::AddForcesView(*FViews, FVisualizationProject.get(), redraw,
                                            [this](views::TMDIViewBase& view) {
                                              if (ViewCreatedHandler()) ViewCreatedHandler()(view, *this);
                                            });
}

bool TProjectViews::AddSoilStructureForcesView(const visualization::TVisualizationData& parent,
                                               views::IMainWindowRedraw* redraw) {
  return views::TViewFactory::AddSoilStructureForcesView(*FViews, FVisualizationProject.get(), parent, redraw,
                                                         [this](views::TMDIViewBase& view) {
                                                           if (ViewCreatedHandler()) ViewCreatedHandler()(view, *this);
                                                         });
}

TProjectViews& AttachProjectViews(TOutputProjectManager& project) {
  auto views = std::make_unique<TProjectViews>(project);
  // Taken before the move: only ownership changes hands, so the reference remains good as long as
  // the project keeps the views.
  TProjectViews& result = *views;
  project.AttachViewList(std::move(views));
  return result;
}

TProjectViews* ProjectViewsOf(TOutputProjectManager& project) {
  // Null when the project's view list is of another class; the factory methods below then return
  // without adding a view.
  return dynamic_cast<TProjectViews*>(&project.ViewList());
}

void TProjectViewFactory::AddModelView(TOutputProjectManager& project) {
  if (TProjectViews* views = ProjectViewsOf(project)) views->AddModelView(nullptr);
}

void TProjectViewFactory::AddStructuresView(TOutputProjectManager& project) {
  if (TProjectViews* views = ProjectViewsOf(project)) views->AddStructuresView(nullptr);
}

void TProjectViewFactory::AddForcesView(TOutputProjectManager& project) {
  if (TProjectViews* views = ProjectViewsOf(project)) views->AddForcesView(nullptr);
}

std::string TProjectViewFactory::AddCrossSectionView(TOutputProjectManager& project, const std::string& points) {
  const results::TCrossSectionPoints definition = results::TCrossSectionPoints::FromString(points);
  // Checked before the views are looked up, so unreadable points are reported whatever view list
  // the project has.
  if (definition.CSType == model::cstNone) return "Unknown cross-section points: " + points;
  TProjectViews* views = ProjectViewsOf(project);
  if (views == nullptr) return {};
  // Filled by the call below: an answer of -1 with no reason gives the general sentence, while 0
  // or more gives an empty string.
  std::string error;
  // A new display state of its own; a script gets the reason as its
  // answer rather than a message box.
  if (views->AddCrossSectionView(definition, nullptr, nullptr, error) < 0)
    return error.empty() ? std::string("No cross-section view was added.") : error;
  return {};
}

}  // namespace vrk::app
