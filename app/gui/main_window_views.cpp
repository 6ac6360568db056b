// The main window's side of the active result view: the active project,
// the plot-type buttons, the mouse-mode panel and the merged menus follow
// it; the project manager window and the plot factory find, show, add and
// close views through these operations.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/steps_tool_bar.h"
#include "app/project_views.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/curves_manager_window.h"
#include "curves/gui/form_cs_curves.h"
#include "plot/manipulator_base.h"
#include "runtime/gui/units_selector.h"
#include "tables/gui/project_tables.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/gui/materials/material_sets_forms.h"
#include "views/model_view_menus.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data.h"

namespace vrk::app {

namespace {

// The view of a project's list that "identity" names; null when none.
views::TMDIViewBase* ListedView(views::TOutputViewList& list, const void* identity) {
  // The identity is compared as an address and never dereferenced, so a pointer that belongs to no
  // view of this list simply finds nothing.
  for (int i = 0; i < list.Count(); ++i)
    if (static_cast<const void*>(list.Views(i)) == identity) return list.Views(i);
  return nullptr;
}

}  // namespace

views::gui::TFrmVisualization* TQovOutMainForm::ActivePlotForm() const {
  auto* form = qobject_cast<views::gui::TFrmVisualization*>(FMdiArea->currentSubWindow());
  // Only a view of an opened project counts (not one being closed).
  return form != nullptr && form->ViewList() != nullptr ? form : nullptr;
}

// One adapter object serves all calls: each call points it at the form active now, and a result
// kept from earlier follows along. SetForm also runs with null, so the adapter does not hold on to
// the previous form when no plot is active.
IActivePlotView* TQovOutMainForm::ActivePlotView() {
  views::gui::TFrmVisualization* form = ActivePlotForm();
  FActivePlotView.SetForm(form);
  return form != nullptr ? &FActivePlotView : nullptr;
}

// A snapshot for the button updates. The fields about the view keep their defaults when the
// current window is none of the result views, while the project fields are filled from the active
// project on their own.
gui::TActiveChildInfo TQovOutMainForm::ActiveChildInfo() const {
  gui::TActiveChildInfo child;
  auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow());
  child.Exists = FMdiArea->currentSubWindow() != nullptr;
  if (view != nullptr) {
    child.IsModelView = view->IsModelView();
    // Cross-section numbers start at 0; a negative number means the view shows no cross section.
    child.IsCrossSectionView = view->CrossSectionNumber() >= 0;
    child.OffersSoilStructureForces =
        view->MainViewButtonState(views::gui::TFrmMDIViewBase::TMainViewButton::mvbSoilStructureForces).Enabled;
    child.IsCrossSectionCurvesView = dynamic_cast<curves::gui::TFormCSCurves*>(view) != nullptr;
    // A cross-section curves view counts as a chart as well, so both flags are set for it.
    child.IsChartView = dynamic_cast<curves::gui::TFrmChart*>(view) != nullptr || child.IsCrossSectionCurvesView;
  }
  if (TOutputProjectManager* project = GetActiveProject()) {
    child.HasProject = true;
    child.Project3D = project->GetIs3D();
    child.ProjectType = project->ProjectType();
  }
  return child;
}

// Everything that depends on the current window is brought up to date from here, also when no
// window is left. Each step reads the current window or project itself, except for the menus,
// which get the view found here.
void TQovOutMainForm::OnActiveFormChanged() {
  auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow());
  TOutputProjectManager* project = GetActiveProject();
  // Going from one view to another of the same project skips this block. When the last project
  // goes, the controls are told null, while the curves window is not given a new project.
  if (project != FActiveProject) {
    FActiveProject = project;
    FMenus->UpdateActiveProjectControls(project);
    if (FCurvesManagerWindow != nullptr && project != nullptr)
      if (TProjectViews* views = ProjectViewsOf(*project)) FCurvesManagerWindow->UpdateProject(&views->CurvesProject());
  }
  UpdateCurvePointSearch();
  FMenus->UpdateActiveChildButtons(ActiveChildInfo());
  for (TOutputProjectManager* opened : Projects()) {
    if (TProjectViews* projectViews = ProjectViewsOf(*opened)) {
      views::TOutputViewList& list = projectViews->Views();
      // The list that holds the view is told of it and the others get null, so a view of one
      // project does not stay active in its list after a view of another project takes over.
      list.ActiveFormChanged(list.IndexOfView(view) >= 0 ? view : nullptr);
    }
  }
  UpdateManipulatorButtons();
  UpdateCaption();
  MergeChildMenus(view);
  UpdateViewButtons();
  OnUpdatePlotTypeComboBox();
  FStepsToolBar->Box().Refill();
  // Called last, so that the listener finds the buttons, menus and tool bars already following the
  // new view.
  if (OnActiveProjectChanged) OnActiveProjectChanged(FActiveProject);
}

void TQovOutMainForm::UpdateCurvePointSearch() {
  // The model views of results search their project's model for points.
  if (FCurvesManagerWindow == nullptr) return;
  auto* view = dynamic_cast<views::gui::TFrmVisualizationModel*>(FMdiArea->currentSubWindow());
  TOutputProjectManager* project = GetActiveProject();
  TProjectViews* views = project != nullptr ? ProjectViewsOf(*project) : nullptr;
  // Four conditions must hold: a model view, a project with views, a call type for results, and no
  // structure forces view.
  const bool searches = view != nullptr && views != nullptr && views::IsResultsCallType(project->GetCallType()) &&
                        dynamic_cast<views::gui::TFrmVisualizationForces*>(view) == nullptr;
  // An empty function is set when the search does not apply; otherwise the one set for an earlier
  // view would stay in place with that view's curves project.
  FCurvesManagerWindow->SetCurvePointSearchFunc(searches ? curves::gui::ModelCurvePointSearch(views->CurvesProject())
                                                         : curves::gui::TCurvePointSearchFunc());
}

void TQovOutMainForm::OnUpdatePlotTypeComboBox() {
  // A view that switched its result shows another quantity and offers other
  // plot types: its scripting plot follows.
  if (views::gui::TFrmVisualization* form = ActivePlotForm())
    for (TOutputProjectManager* project : Projects()) project->PlotFollowsView(form->VisualizationData());
  // Refilled without an active plot as well, so the box does not keep the plot types of the view
  // that was left.
  FPlotTypeToolBar->Refill();
}

// The scripting plot that belongs to the view is looked up in all projects, and one without such a
// plot is skipped. The type is set silently, and the refresh at the end then updates the plots and
// the tool bar explicitly.
void TQovOutMainForm::PlotTypeChosen(views::gui::TFrmVisualization& form, plot::TPlotType plotType) {
  for (TOutputProjectManager* project : Projects())
    if (views::TObservablePlot* plot = project->GetPlotFromVisualizationData(form.VisualizationData()))
      plot->SetPlotTypeSilently(plotType);
  OnUpdatePlotTypeComboBox();
}

void TQovOutMainForm::MergeChildMenus(views::gui::TFrmMDIViewBase* view) {
  // The view's menus merged already, in their order before "&View": the
  // menu bar stays as it is (it lays itself out anew at every menu taken
  // out or put in).
  if (view != nullptr && view->ViewList() != nullptr) {
    const QList<QMenu*> menus = view->ChildMenus();
    const QList<QAction*> bar = menuBar()->actions();
    const qsizetype before = bar.indexOf(FMenus->ViewMenu->menuAction());
    const auto count = static_cast<qsizetype>(FMergedMenus.size());
    // The merged menus must fill the places right before "&View". With two of them and "&View" at
    // index 3, indices 1 and 2 are compared. Requiring before >= count keeps the index from going
    // negative, also when "&View" is not found and before is -1.
    bool merged = count == menus.size() && before >= count;
    for (qsizetype i = 0; merged && i < count; ++i) {
      QAction* action = menus[i]->menuAction();
      // The pointer of a destroyed action reads as null and equals no living action, so a stale
      // entry leads to a new merge.
      merged = FMergedMenus[static_cast<std::size_t>(i)].data() == action && bar[before - count + i] == action;
    }
    if (merged) return;
  }
  // A closed view has taken its menus with it already.
  for (const QPointer<QAction>& merged : FMergedMenus)
    if (merged) menuBar()->removeAction(merged.data());
  FMergedMenus.clear();
  // With no view, or one no longer in a project's list, the old menus are taken out and nothing is
  // put in.
  if (view == nullptr || view->ViewList() == nullptr) return;
  // The view's menus go between the File menu and the group of "&View".
  QAction* before = FMenus->ViewMenu->menuAction();
  for (QMenu* menu : view->ChildMenus()) {
    // Every menu is inserted before the same action, so each lands behind the one inserted before
    // it and the view's order is kept.
    menuBar()->insertAction(before, menu->menuAction());
    FMergedMenus.push_back(menu->menuAction());
  }
}

void TQovOutMainForm::ExportViewMenu(const views::gui::TFrmMDIViewBase& view) {
  // The active view's menus are merged into the menu bar: they are listed
  // once, as the view's.
  const QList<QMenu*> viewMenus = view.ChildMenus();
  // Temporary bars that just gather the actions for the export. Adding an action does not transfer
  // its ownership, so the real menus outlive both bars.
  QMenuBar mainMenu;
  QMenuBar viewMenu;
  for (QAction* action : menuBar()->actions())
    if (std::none_of(viewMenus.begin(), viewMenus.end(),
                     [action](QMenu* menu) { return menu->menuAction() == action; }))
      mainMenu.addAction(action);
  for (QMenu* menu : viewMenus) viewMenu.addAction(menu->menuAction());
  // The title comes back as a copy, so taking out the mnemonic mark leaves the menu itself
  // unchanged.
  views::gui::TFrmMDIViewBase::ExportMenu(mainMenu, viewMenu, FMenus->WindowMenu->title().remove(QLatin1Char('&')));
}

void TQovOutMainForm::UpdateViewButtons() {
  using TButton = views::gui::TFrmMDIViewBase::TMainViewButton;
  auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow());
  // A view without a list is being closed and is treated like no view, so its buttons are not
  // offered any more.
  if (view != nullptr && view->ViewList() == nullptr) view = nullptr;
  const std::pair<QAction*, TButton> buttons[] = {{FMenus->btnZoomReset, TButton::mvbResetView},
                                                  {FMenus->btnScale, TButton::mvbScale},
                                                  {FMenus->btnTable, TButton::mvbTable},
                                                  {FMenus->btnSoilStructureForces, TButton::mvbSoilStructureForces},
                                                  {FMenus->btnCSCurves, TButton::mvbCrossSectionCurves},
                                                  {FMenus->btnSaveChart, TButton::mvbSaveChart},
                                                  {FMenus->btnChartSettings, TButton::mvbChartSettings},
                                                  {FMenus->tbExtremeValuesTable, TButton::mvbExtremeValues},
                                                  {FMenus->tbAriasDuration, TButton::mvbAriasDuration}};
  for (const auto& [action, button] : buttons) {
    // The view decides for each button. Without a view a default-made state applies, so no button
    // keeps the state of the view before.
    const views::gui::TFrmMDIViewBase::TMainViewButtonState state =
        view != nullptr ? view->MainViewButtonState(button) : views::gui::TFrmMDIViewBase::TMainViewButtonState{};
    action->setVisible(state.Visible);
    action->setEnabled(state.Enabled);
  }
  UpdatePrintControls();
}

// Horizontal stacks the windows as rows over the full width; the other orientation sets them side
// by side as columns. Hidden and minimized windows keep their place and take no share of the area.
void TQovOutMainForm::TileSubWindows(Qt::Orientation orientation) {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : FMdiArea->subWindowList())
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  // Also keeps the divisions by count below from dividing by zero.
  if (windows.empty()) return;
  const QRect area = FMdiArea->viewport()->rect();
  const int count = static_cast<int>(windows.size());
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[static_cast<std::size_t>(i)];
    // A maximized window must return to its normal state first, or the geometry set next would not
    // show as a tile.
    if (window->isMaximized()) window->showNormal();
    if (orientation == Qt::Horizontal) {
      // Each edge is computed from the whole height, so the rounding does not add up and neighbors
      // share an edge. A height of 100 for three windows gives edges 0, 33, 66 and 100, so the
      // tiles are 33, 33 and 34 high.
      const int top = area.top() + area.height() * i / count, bottom = area.top() + area.height() * (i + 1) / count;
      window->setGeometry(area.left(), top, area.width(), bottom - top);
    } else {
      const int left = area.left() + area.width() * i / count, right = area.left() + area.width() * (i + 1) / count;
      window->setGeometry(left, area.top(), right - left, area.height());
    }
  }
  UpdateCaption();
}

void TQovOutMainForm::CascadeSubWindows() {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : FMdiArea->subWindowList())
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  if (windows.empty()) return;
  QMdiSubWindow* active = FMdiArea->currentSubWindow();
  // The active view last, so that it lies in front.
  if (const auto found = std::find(windows.begin(), windows.end(), active); found != windows.end()) {
    windows.erase(found);
    windows.push_back(active);
  }
  const QRect area = FMdiArea->viewport()->rect();
  // Each view a title bar below and beside the one before it, so that
  // every title shows; a view keeps at least two thirds of the area in
  // each direction, so with many views the steps begin again at the top.
  QStyleOptionTitleBar option;
  option.initFrom(windows.front());
  // The lower bound of 8 keeps the steps visible if a style reports tiny metrics, and keeps the
  // division by step below from dividing by zero.
  const int step =
      std::max(8, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, windows.front()) +
                      windows.front()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
  const int count = static_cast<int>(windows.size());
  const int room = std::min(area.width(), area.height()) / 3;
  // In an area of 900 by 600 the room is 200; with a step of 30 that allows 6 steps. Ten windows
  // use all 6 and are 720 by 420 each, while three windows need just 2 steps and are 840 by 540. A
  // single window has 0 steps and fills the area.
  const int steps = std::clamp(room / step, 0, count - 1);
  const QSize size(area.width() - steps * step, area.height() - steps * step);
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[static_cast<std::size_t>(i)];
    if (window->isMaximized()) window->showNormal();
    // The offset starts again after steps + 1 windows: with 6 steps, windows 0 to 6 are moved by 0
    // to 180 and window 7 is back at 0.
    const int offset = (steps == 0 ? 0 : i % (steps + 1)) * step;
    window->setGeometry(QRect(area.topLeft() + QPoint(offset, offset), size));
    // Raised in list order, so each window lies above the one before it and the last one ends up
    // on top.
    window->raise();
  }
  // The window that was current becomes active again after all the moves, even if it was minimized
  // and therefore not placed.
  if (active != nullptr) FMdiArea->setActiveSubWindow(active);
  UpdateCaption();
}

void TQovOutMainForm::UpdateWindowList() {
  QMenu* menu = FMenus->WindowMenu;
  // The entries of the last update are removed and deleted before the list is built anew.
  // FWindowListActions holds just the actions added here, so the fixed entries of the menu stay.
  for (QAction* listed : FWindowListActions) {
    menu->removeAction(listed);
    delete listed;
  }
  FWindowListActions.clear();
  const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
  // Returns before the separator is added, so an empty list leaves no loose line at the end of the
  // menu.
  if (windows.isEmpty()) return;
  FWindowListActions.push_back(menu->addSeparator());
  int number = 1;
  for (QMdiSubWindow* window : windows) {
    // The first window reads "&1" and its title, which makes the digit the mnemonic. The title is
    // filled in last, so a "%1" within it stays plain text.
    QAction* entry = menu->addAction(QString("&%1 %2").arg(number++).arg(window->windowTitle()));
    entry->setCheckable(true);
    entry->setChecked(window == FMdiArea->currentSubWindow());
    // The window may be closed while its entry is still in the menu; the guarded pointer is then
    // null and choosing the entry does nothing.
    const QPointer<QMdiSubWindow> guarded(window);
    connect(entry, &QAction::triggered, this, [this, guarded] {
      if (guarded) FMdiArea->setActiveSubWindow(guarded.data());
    });
    FWindowListActions.push_back(entry);
  }
}

// ---- mouse-mode buttons ----

views::gui::TFrmVisualization* TQovOutMainForm::ManipulatorView() const {
  // The stored window is a guarded pointer, so after the window is destroyed this gives null and
  // the callers skip their work.
  return dynamic_cast<views::gui::TFrmVisualization*>(FManipulatorWindow.data());
}

void TQovOutMainForm::UpdateManipulatorButtons() {
  views::gui::TFrmVisualization* form = ActivePlotForm();
  views::gui::TFrmVisualization* previous = ManipulatorView();
  // The view left behind must stop reporting, or changes of its mouse modes would still reach the
  // panel of the new view.
  if (previous != nullptr && previous != form) previous->ManipulatorList().RemoveNotifyChangeHandler(this);
  // Cleared before the early return, so that UpdateManipulatorButtonStates does nothing while the
  // panel is empty.
  FManipulatorWindow = nullptr;
  if (form == nullptr || form->ManipulatorList().Count() == 0) {
    FManipulatorPanel->SetManipulators({});
    return;
  }
  views::TManipulatorList& list = form->ManipulatorList();
  // The same view can come through here again; taking the handler off first keeps it from being
  // registered twice.
  list.RemoveNotifyChangeHandler(this);
  list.AddNotifyChangeHandler(this, [this](plot::TManipulatorBase*) { UpdateManipulatorButtonStates(); });
  FManipulatorWindow = form;
  std::vector<gui::TManipulatorButtonSource> sources;
  for (int i = 0; i < list.Count(); ++i) {
    const plot::TManipulatorBase& manipulator = list.GetManipulator(i);
    sources.push_back({manipulator.ImageIndex(), manipulator.HintDescription(), manipulator.Enabled()});
  }
  // The buttons are made in the order of the list. UpdateStates passes its values by that same
  // index, so the buttons have to be set before their states.
  FManipulatorPanel->SetManipulators(sources);
  UpdateManipulatorButtonStates();
}

// Runs on each change the manipulator list reports, and changes states without making the buttons
// anew. The flags and reasons are gathered in step, one of each per manipulator, and the active
// one is passed as its index in the list.
void TQovOutMainForm::UpdateManipulatorButtonStates() {
  views::gui::TFrmVisualization* form = ManipulatorView();
  if (form == nullptr) return;
  const views::TManipulatorList& list = form->ManipulatorList();
  std::vector<bool> enabled;
  std::vector<std::string> reasons;
  for (int i = 0; i < list.Count(); ++i) {
    enabled.push_back(list.GetManipulator(i).Enabled());
    reasons.push_back(form->ManipulatorDisabledReason(list.GetManipulator(i)));
  }
  FManipulatorPanel->UpdateStates(enabled, list.IndexOf(&list.ActiveManipulator()), reasons);
}

// Qt sends a show event each time the window is shown, so CreateViewButtons has to bear being
// called again. It comes before the base class so that the buttons exist when the event is
// handled.
void TQovOutMainForm::showEvent(QShowEvent* event) {
  CreateViewButtons();
  QMainWindow::showEvent(event);
}

// ---- the project manager window ----

std::vector<TProjectViewEntry> TQovOutMainForm::ProjectViews(TOutputProjectManager& project) {
  std::vector<TProjectViewEntry> entries;
  TProjectViews* projectViews = ProjectViewsOf(project);
  if (projectViews == nullptr) return entries;
  views::TOutputViewList& list = projectViews->Views();
  for (int i = 0; i < list.Count(); ++i) {
    views::TMDIViewBase* view = list.Views(i);
    auto* form = dynamic_cast<views::gui::TFrmMDIViewBase*>(view);
    // A view without a window is listed by its description. The second value is the address of the
    // view base, the identity by which ShowView and CloseView find the view again.
    entries.push_back({form != nullptr ? form->windowTitle().toStdString() : view->GetDescription(), view});
  }
  return entries;
}

void TQovOutMainForm::ShowView(const void* view) {
  for (QMdiSubWindow* window : FMdiArea->subWindowList()) {
    auto* form = dynamic_cast<views::gui::TFrmMDIViewBase*>(window);
    // The form is cast to its view base before the address is compared, because that base can lie
    // at another address than the window object. A comparison with the address of the form itself
    // could fail for the right view.
    if (form != nullptr && static_cast<const void*>(static_cast<views::TMDIViewBase*>(form)) == view) {
      form->show();
      FMdiArea->setActiveSubWindow(form);
      return;
    }
  }
}

void TQovOutMainForm::AddModelView(TOutputProjectManager& project) {
  if (TProjectViews* projectViews = ProjectViewsOf(project)) projectViews->AddModelView(this);
}

// The pointer is looked up in this project's list first, so an identity the list does not hold
// closes nothing.
void TQovOutMainForm::CloseView(TOutputProjectManager& project, const void* view) {
  if (TProjectViews* projectViews = ProjectViewsOf(project))
    if (views::TMDIViewBase* listed = ListedView(projectViews->Views(), view)) projectViews->Views().Close(listed);
}

// All or nothing: the question is asked before the first view closes, and a refusal leaves them
// all open.
void TQovOutMainForm::CloseAllViews(TOutputProjectManager& project) {
  if (TProjectViews* projectViews = ProjectViewsOf(project))
    if (projectViews->Views().MayCloseAllViews()) projectViews->Views().CloseAllViews();
}

// Closes nothing itself. A project without views has nothing to object and may close.
bool TQovOutMainForm::MayCloseProject(TOutputProjectManager& project) {
  TProjectViews* projectViews = ProjectViewsOf(project);
  return projectViews == nullptr || projectViews->Views().MayCloseAllViews();
}

void TQovOutMainForm::OfferToSaveProject(TOutputProjectManager& project) {
  if (TProjectViews* projectViews = ProjectViewsOf(project)) projectViews->Views().OfferToSaveAllViews();
}

// The information windows of the project's tables and its material sets.
void TQovOutMainForm::ShowGeneralInformation(TOutputProjectManager& project, QWidget* owner) {
  if (TProjectViews* projectViews = ProjectViewsOf(project))
    tables::gui::ShowGeneralInformation(owner, projectViews->TableProject());
}
bool TQovOutMainForm::ShowLoadInformation(TOutputProjectManager& project, QWidget* owner) {
  TProjectViews* projectViews = ProjectViewsOf(project);
  // False also stands for a project without views, in which case no window is opened.
  return projectViews != nullptr && tables::gui::ShowLoadInformation(owner, projectViews->TableProject());
}
void TQovOutMainForm::ShowMaterialInformation(TOutputProjectManager& project, QWidget* owner) {
  TProjectViews* projectViews = ProjectViewsOf(project);
  if (projectViews == nullptr) return;
  // Guarded, because the user may close the window long before the project closes; deleting it
  // again is then skipped.
  QPointer<QWidget> form = views::gui::materials::ShowMultiMaterialsForm(owner, project.Data().MaterialList());
  // The window reads the project's sets: it closes with the project.
  std::function<void()> previous = projectViews->OnCloseDataWindows;
  // The handler is chained, not replaced. After two calls, closing the data windows first runs the
  // handler of the first window and then deletes the second, so each window opened here is
  // covered.
  projectViews->OnCloseDataWindows = [previous, form] {
    if (previous) previous();
    if (form) delete form.data();
  };
}
void TQovOutMainForm::ShowCalculationInformation(TOutputProjectManager& project, QWidget* owner) {
  if (TProjectViews* projectViews = ProjectViewsOf(project))
    tables::gui::ShowCalculationInformation(owner, projectViews->TableProject());
}

// ---- views of scripted plots ----

void TQovOutMainForm::SelectOnly(std::span<model::TStructure* const>) {
  // The opened projects keep no structure selection yet.
}

int TQovOutMainForm::AddCrossSectionView(visualization::TVisualizationData& parent,
                                         const views::TPlotCrossSectionPoints& points, std::string& reason) {
  results::TCrossSectionPoints definition;
  // A point that was not given becomes a default-made point instead of a read past the end of the
  // list.
  const auto point = [&points](std::size_t i) {
    return i < points.Points.size() ? points.Points[i] : geometry::TVrkPointRec{};
  };
  // A plane is defined by three points and takes no notice of Infinite; both kinds of line use two
  // points and pass the flag on.
  switch (points.Kind) {
    case views::TPlotCrossSectionKind::cskPlane3D:
      definition = results::TCrossSectionPoints::CreateFreeCSPoints(point(0), point(1), point(2));
      break;
    case views::TPlotCrossSectionKind::cskLine3D:
      definition = results::TCrossSectionPoints::Create3DLineCSPoints(point(0), point(1), points.Infinite);
      break;
    case views::TPlotCrossSectionKind::cskLine2D:
      definition = results::TCrossSectionPoints::Create2DCSPoints(point(0), point(1), points.Infinite);
      break;
  }
  // The project is found through its views: it is the one whose list holds a view with exactly
  // this data object, compared by address. The first match decides the result.
  for (TOutputProjectManager* project : Projects()) {
    TProjectViews* projectViews = ProjectViewsOf(*project);
    if (projectViews == nullptr) continue;
    views::TOutputViewList& list = projectViews->Views();
    for (int i = 0; i < list.Count(); ++i)
      if (list.Views(i)->VisualizationData() == &parent)
        return projectViews->AddCrossSectionView(definition, &parent.DisplayManager(), this, reason, &parent);
  }
  // The parent is shown in no opened project. No view was added, and the reason is left as the
  // caller passed it.
  return -1;
}

// Finds the owning project by the same address search as for cross sections. False means either
// that no view shows the parent or that the project did not add the view.
bool TQovOutMainForm::AddSoilStructureForcesView(visualization::TVisualizationData& parent) {
  for (TOutputProjectManager* project : Projects()) {
    TProjectViews* projectViews = ProjectViewsOf(*project);
    if (projectViews == nullptr) continue;
    views::TOutputViewList& list = projectViews->Views();
    for (int i = 0; i < list.Count(); ++i)
      if (list.Views(i)->VisualizationData() == &parent) return projectViews->AddSoilStructureForcesView(parent, this);
  }
  return false;
}

views::TMDIViewBase* TQovOutMainForm::FindOpenView(const visualization::TVisualizationDataBase* data) const {
  // Without this test a null argument would match the first view that has no visualization data.
  if (data == nullptr) return nullptr;
  for (TOutputProjectManager* project : const_cast<TQovOutMainForm*>(this)->Projects()) {
    TProjectViews* projectViews = ProjectViewsOf(*project);
    if (projectViews == nullptr) continue;
    views::TOutputViewList& list = projectViews->Views();
    for (int i = 0; i < list.Count(); ++i)
      if (list.Views(i)->VisualizationData() == data) return list.Views(i);
  }
  return nullptr;
}

// A view with a window is passed to the overload for forms; the rest handles views without one.
void TQovOutMainForm::DelayedCloseView(views::TMDIViewBase& view) {
  if (auto* form = dynamic_cast<views::gui::TFrmMDIViewBase*>(&view)) {
    DelayedCloseView(form);
    return;
  }
  // A view without window: closed later if it is still open then.
  const visualization::TVisualizationDataBase* data = view.VisualizationData();
  // A timer of zero runs once control is back in the event loop, so the caller can finish using
  // the view. The data address is kept instead of the view and is merely compared, so a view
  // closed in the meantime is not touched. With this window as context, the call is dropped if the
  // window is destroyed first.
  QTimer::singleShot(0, this, [this, data] {
    if (views::TMDIViewBase* open = FindOpenView(data)) open->ViewList()->Close(open);
  });
}

}  // namespace vrk::app
