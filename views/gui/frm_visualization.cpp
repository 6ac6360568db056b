/*
 * Puts a result view's plot into a child window and joins it to its legend, title, mouse modes,
 * menus and pop-up menu. Mouse modes work on the plot and report back through handlers, which
 * redraw it or update the commands. The menus are kept as a tree (FMainMenu), which a mirror turns
 * into Qt menus; the form's own entries are found by name. A form therefore creates its menus
 * first, then builds the report entries, and AdjustMenuToCurrentView sets what is offered after
 * each change. The model view adds curve picking, exploding and cross sections, and a factory
 * entry creates its window.
 */
#include "views/gui/frm_visualization.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "plot/plot_rec_symbols.h"
#include "plot/plot_world.h"
#include "reports/flag_manager.h"
#include "reports/flag_types.h"
#include "reports/gui/menu_adapter.h"
#include "reports/report_registration.h"
#include "runtime/translation.h"
#include "views/gui/hint_box_target.h"
#include "views/gui/output_image_resources.h"
#include "views/gui/plot_view_panels.h"
#include "views/gui/scale_factor_dialog.h"
#include "views/mousemodes/distance_mode.h"
#include "views/mousemodes/node_selector_mode.h"
#include "views/mousemodes/ruler_mode.h"
#include "views/mousemodes/scanline_modes.h"
#include "views/mousemodes/zoom_modes.h"
#include "views/output_view_list.h"
#include "views/plot_result_type.h"
#include "views/view_factory.h"
#include "visualization/gui/view_output.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_data_model.h"

namespace vrk::views::gui {

TFrmVisualization::TFrmVisualization(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                     visualization::IVisualizationProject* project, const TViewModeContext& modes,
                                     QWidget* parent)
    : TFrmMDIViewBase(std::move(data), project, parent), FIs3D(modes.Is3D) {
  setObjectName("FrmVisualization");
  // The plot with the legend to its right and the title below it.
  auto* area = new QWidget(this);
  auto* layout = new QGridLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPlot = new TPlot(area, nullptr);
  layout->addWidget(FPlot, 0, 0);
  // View data of another kind gets neither legend nor title; RefreshPanels checks for the missing
  // panels.
  if (auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData())) {
    FLegendPanel = new TLegendPanel(area, *view, *FPlot);
    FTitlePanel = new TTitlePanel(area, *view);
    layout->addWidget(FLegendPanel, 0, 1);
    layout->addWidget(FTitlePanel, 1, 0);
    // A shown or hidden panel lays the view out anew and redraws it all;
    // the ticks of the flag entries follow.
    if (reports::TFlagManager* flags = view->DisplayManager().FlagManager())
      flags->OnChange = [this](reports::TFlagManager&) {
        // Captures this window, so the destructor has to take the handler off the flag manager
        // again.
        UpdateFlagMenuItems();
        Invalidate(true);
      };
  }
  // The choice of curve points, beside the plot, its legend and title.
  FPointPanel = new QWidget(area);
  FPointPanel->setObjectName("PointPanel");
  auto* pointLayout = new QVBoxLayout(FPointPanel);
  pointLayout->setContentsMargins(0, 0, 0, 0);
  // Starts in the third column and spans both rows, so it runs down beside the title as well.
  layout->addWidget(FPointPanel, 0, 2, 2, 1);
  FPointPanel->hide();
  // Row 0 and column 0 alone stretch: extra space goes to the plot, while the legend, title and
  // point panel keep their own sizes.
  layout->setRowStretch(0, 1);
  layout->setColumnStretch(0, 1);
  // Focus given to the surrounding area passes on to the plot. keyPressEvent hands key presses to
  // the active mode only while the plot has the focus.
  area->setFocusProxy(FPlot);
  setWidget(area);
  RefreshPanels();
  // The way back from the modes to this window. All handlers have to be filled in before
  // BuildManipulatorList gets them.
  TViewModeHandlers handlers;
  handlers.CameraChange = [this] { HandlePlotPanelCameraChange(); };
  handlers.Redraw = [this] { HandleManipulatorRedraw(); };
  handlers.Close = [this] { SetDefaultManipulator(); };
  handlers.Reset = [this] { ResetManipulator(); };
  handlers.PartialGeometryChanged = [] {};
  handlers.Selection = [this] {
    if (OnSelection) OnSelection();
  };
  handlers.SoilChange = [this] {
    Invalidate(true);
    SetDefaultManipulator();
  };
  if (modes.StructuralForces3D)
    handlers.ImportCenterLines = [this] {
      // A button, not a mode: the default mode comes back once it is done,
      // so that the next click imports again.
      QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after the click on the button has been dealt with. The window
        // is the timer's context, so nothing runs if it is destroyed in between.
        if (OnImportCenterLines) OnImportCenterLines();
        SetDefaultManipulator();
      });
    };
  BuildManipulatorList(FManipulatorList, FPlot, modes, handlers);
  // "this" is the key under which the destructor removes the handler again.
  FManipulatorList.AddNotifyChangeHandler(this,
                                          [this](plot::TManipulatorBase* sender) { CheckActiveManipulator(sender); });
  FPlot->SetManipulatorList(&FManipulatorList);
  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName("PopupMenu");
  CreatePopupMenu();
  // A right click in the plot opens the pop-up menu there.
  FPlot->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FPlot, &QWidget::customContextMenuRequested, this, &TFrmVisualization::ShowPopupMenu);
  // The tree is still empty here; the derived forms fill it in their constructors. For an entry
  // made by AddFormItem or AddDevelopItem the lookup gives the form's own action, so connections
  // made to that action work in the mirrored menu; for other items it gives null.
  FMirror = std::make_unique<reports::gui::TMenuMirror>(FMainMenu, this, [this](const reports::TVrkMenuItem& item) {
    const auto it = FActionsOfItems.find(&item);
    return it == FActionsOfItems.end() ? nullptr : it->second;
  });
}

// Takes the connections apart while both ends still exist. The mode list is a member and is
// destroyed before the base class deletes the child widgets, so the plot has to let go of the list
// here, or it would hold a pointer to a list that is gone.
TFrmVisualization::~TFrmVisualization() {
  // The menus refer to the tree's items: they go first.
  FMirror.reset();
  // The view data may be gone already; the cast then gives null and there is no handler to remove.
  if (auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData()))
    if (reports::TFlagManager* flags = view->DisplayManager().FlagManager()) flags->OnChange = nullptr;
  FManipulatorList.RemoveNotifyChangeHandler(this);
  // The panel's change handler goes with the panel; the modes before it.
  FPlot->SetManipulatorList(nullptr);
}

// Replaces the content of the point panel. The old content is deleted and the new one becomes a
// child of the panel, which then owns it, so "content" must not be the widget that is docked
// already. Any content still waiting to be made is dropped: the last call counts. Null empties and
// hides the panel; otherwise making it visible is left to ShowPointPanel.
void TFrmVisualization::DockInPointPanel(QWidget* content, int width) {
  FMakePointPanelContent = nullptr;
  delete FPointPanelContent;
  FPointPanelContent = content;
  if (content == nullptr) {
    FPointPanel->hide();
    return;
  }
  content->setParent(FPointPanel);
  FPointPanel->layout()->addWidget(content);
  FPointPanel->setFixedWidth(width);
}

void TFrmVisualization::DockInPointPanelWhenShown(std::function<QWidget*(int& width)> make) {
  // Has to come before the assignment, because docking clears FMakePointPanelContent.
  DockInPointPanel(nullptr, 0);
  FMakePointPanelContent = std::move(make);
}

void TFrmVisualization::MakePointPanelContent() {
  if (!FMakePointPanelContent) return;
  // Taken out of the member before the call, so the content is made once even if making it leads
  // back to ShowPointPanel. "make" returns the widget and writes its width to the reference; a
  // null widget leaves the panel empty and hidden.
  const std::function<QWidget*(int&)> make = std::exchange(FMakePointPanelContent, nullptr);
  int width = 0;
  QWidget* content = make(width);
  DockInPointPanel(content, width);
}

// Makes postponed content on the first showing. Without content the panel stays hidden even when
// "show" is true.
void TFrmVisualization::ShowPointPanel(bool show) {
  if (show) MakePointPanelContent();
  const bool shown = show && FPointPanelContent != nullptr;
  // isVisibleTo tells whether the panel would show if this window did, so the comparison also
  // holds while the window itself is hidden. An unchanged state returns here, which matters as the
  // model view calls this at every mode change.
  if (shown == FPointPanel->isVisibleTo(this)) return;
  FPointPanel->setVisible(shown);
}

// Gives the plot what it draws with and from; the new camera counts as a camera change, so
// zoom-out and the view commands are brought in line with it at once.
void TFrmVisualization::SetRenderData(plot::TRenderer* renderer, plot::TPlotData* plotData,
                                      plot::TPlotWorld* plotWorld) {
  FPlot->SetRenderData(renderer, plotData, plotWorld);
  HandlePlotPanelCameraChange();
}

void TFrmVisualization::PrintDisplay(visualization::TCopyDestination destination,
                                     const visualization::TPrintRecord& record) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr) return;
  // Copying to another destination does not count as printing. The flag is cleared on both ways
  // out, since an exception that left it set would make the view look as if it were printing for
  // good.
  FPrinting = destination == visualization::TCopyDestination::cdPrinter;
  try {
    visualization::gui::PrintDisplay(*view, destination, record, Printer ? Printer() : nullptr,
                                     visualization::gui::ExportFileDialog(this), view->GetDescription());
  } catch (...) {
    FPrinting = false;
    throw;
  }
  FPrinting = false;
}

bool TFrmVisualization::CanPrintDisplay() const {
  return dynamic_cast<const visualization::TVisualizationData*>(VisualizationData()) != nullptr;
}

// Draws at the fixed size kViewImageWidth by kViewImageHeight, so the picture does not depend on
// the size of the window. No value is returned for view data that cannot be drawn.
std::optional<std::string> TFrmVisualization::PlotToGraphic(const visualization::TPrintRecord& record) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr) return std::nullopt;
  return visualization::gui::PlotToPng(*view, record, visualization::kViewImageWidth, visualization::kViewImageHeight);
}

void TFrmVisualization::UpdateContourType(const plot::TPlotContourChangeInfo& info) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr) return;
  ShowPlotContourType(*view, info);
  Invalidate(true);
}

void TFrmVisualization::ReInitializeDisplay() {
  Invalidate(true);
  // Until the report entries are built there is no need to adjust the menus: BuildReportEntries
  // does so as its last step.
  if (FReportEntriesBuilt) AdjustMenuToCurrentView();
}

void TFrmVisualization::SetDefaultManipulator() { FManipulatorList.ActivateDefault(); }

// "everything" goes to OnInvalidate only; the plot and its panels are repainted for both values. A
// camera change passes false, because the view's content stays as it was.
void TFrmVisualization::Invalidate(bool everything) {
  if (OnInvalidate) OnInvalidate(everything);
  FPlot->update();
  RefreshPanels();
}

void TFrmVisualization::RefreshPanels() {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr || FLegendPanel == nullptr || FTitlePanel == nullptr) return;
  FLegendPanel->setVisible(ViewShowsLegendPanel(*view));
  const bool title = ViewShowsTitlePanel(*view);
  // The height is set before the panel is shown, so that it does not appear with an old height
  // first.
  if (title) FTitlePanel->setFixedHeight(ScreenTitleHeight(view->TitleDrawer()));
  FTitlePanel->setVisible(title);
  FLegendPanel->update();
  FTitlePanel->update();
}

// Called after every zoom command and for a new camera. Without a camera, zooming out is disabled
// both as a mode and as a command.
void TFrmVisualization::HandlePlotPanelCameraChange() {
  const plot::TPlotWorld* camera = FPlot->Camera();
  FManipulatorList.EnableManipulatorbyType<TManipulatorZoomOut>(camera && camera->IsZoomOutAvailable());
  UpdateViewCommands();
  Invalidate(false);
}

// ---- menus ----

reports::TVrkMenuItem& TFrmVisualization::AddFormMenu(const char* name, const char* caption) {
  // The caption is translated but the name is not, as MenuItem finds the menu by its name. The
  // tree takes over the item and hands back a reference for adding entries.
  auto item = std::make_unique<reports::TVrkMenuItem>(runtime::TranslateUiText(caption));
  item->SetName(name);
  return *FMainMenu.Add(std::move(item));
}

// Makes both halves of an entry: the item in the menu tree and the action that Qt shows. A null
// caption makes a separator. The action is registered under its name, so names must be unique in a
// form: a second entry of the same name would replace the first in the lookup.
QAction* TFrmVisualization::AddFormItem(reports::TVrkMenuItem& menu, const char* name, const char* caption,
                                        int helpContext) {
  auto item = std::make_unique<reports::TVrkMenuItem>(caption ? runtime::TranslateUiText(caption) : "-");
  item->SetName(name);
  item->SetHelpContext(helpContext);
  // A separator keeps the tree's "-" to itself: a style would write it
  // beside the line.
  auto* action = new QAction(caption != nullptr ? QString::fromStdString(item->Caption()) : QString(), this);
  action->setObjectName(name);
  action->setSeparator(caption == nullptr);
  action->setProperty("helpContext", helpContext);
  // Keyed by the item's address in the tree, which is what the mirror's lookup in the constructor
  // is asked with.
  FActionsOfItems[menu.Add(std::move(item))] = action;
  FFormActions[QString(name)] = action;
  return action;
}

// Adds straight to a Qt menu without an item in the tree, so the mirror knows nothing of this
// entry. MenuItem still finds it by name.
QAction* TFrmVisualization::AddFormSubItem(QMenu& submenu, const char* name, const char* caption) {
  auto* action =
      new QAction(caption != nullptr ? QString::fromStdString(runtime::TranslateUiText(caption)) : QString(), this);
  action->setObjectName(name);
  action->setSeparator(caption == nullptr);
  submenu.addAction(action);
  FFormActions[QString(name)] = action;
  return action;
}

// A second call keeps the existing menu.
void TFrmVisualization::CreateDevelopMenu() {
  if (FDevelopMenu == nullptr) FDevelopMenu = &AddFormMenu("mnuTest", "&Develop");
}

// Gives null when the form has no Develop menu, so callers must check before connecting. Captions
// here are shown as written, without translation.
QAction* TFrmVisualization::AddDevelopItem(const char* name, const char* caption) {
  if (FDevelopMenu == nullptr) return nullptr;
  auto item = std::make_unique<reports::TVrkMenuItem>(caption ? caption : "-");
  item->SetName(name);
  auto* action = new QAction(QString::fromUtf8(caption ? caption : ""), this);
  action->setObjectName(name);
  action->setSeparator(caption == nullptr);
  FActionsOfItems[FDevelopMenu->Add(std::move(item))] = action;
  FFormActions[QString(name)] = action;
  return action;
}

// Brings newly added Develop entries into the Qt menus of a form that has not built its report
// entries. Once those are built it does nothing, as AdjustMenuToCurrentView updates the mirror
// from then on.
void TFrmVisualization::DevelopMenuFilled() {
  if (FReportEntriesBuilt || !FMirror) return;
  FMirror->Refresh();
  ResetFormMenus();
}

QMenu* TFrmVisualization::DevelopMenu() const {
  return FDevelopMenu != nullptr && FMirror ? FMirror->MenuOf(*FDevelopMenu) : nullptr;
}

// The active mode is put to rest but stays the active one, so RestoreFloatingDialogs can wake the
// same mode again.
void TFrmVisualization::HideFloatingDialogs() {
  HideOwnFloatingDialogs();
  FManipulatorList.ActiveManipulator().DeActivate();
}

void TFrmVisualization::RestoreFloatingDialogs() {
  RestoreOwnFloatingDialogs();
  FManipulatorList.ActiveManipulator().Activate();
}

// Works once; later calls return at the first line. Without the catalogue the form keeps its fixed
// entries, and the menus are still adjusted.
void TFrmVisualization::BuildReportEntries(bool fromCatalogue) {
  if (FReportEntriesBuilt) return;
  FReportEntriesBuilt = true;
  if (reports::TOutputReportInfoManager* manager = fromCatalogue ? reports::OutputReportInfoManager() : nullptr) {
    // The menu entries keep this callback, so it holds a guarded pointer: a click that arrives
    // after the window is gone does nothing.
    QPointer<TFrmVisualization> self(this);
    manager->UpdateMainMenu(FMainMenu, [self](reports::TReportInformation* report, int index) {
      if (self) self->ReportMenuClick(report, index);
    });
  }
  AdjustMenuToCurrentView();
}

QList<QMenu*> TFrmVisualization::Menus() const { return FMirror ? FMirror->Menus() : QList<QMenu*>(); }

// Looks up an entry by its untranslated name: first the form's own entries (sub-menu and Develop
// entries included), then the top-level menus, then the pop-up menu. Pop-up entries therefore need
// names of their own, such as "mnuPopupTable" beside "mnuTable". Unknown names give null.
QAction* TFrmVisualization::MenuItem(const QString& name) const {
  const auto it = FFormActions.find(name);
  if (it != FFormActions.end()) return it->second;
  for (QMenu* menu : Menus())
    if (menu->objectName() == name) return menu->menuAction();
  if (FPopupMenu)
    for (QAction* action : FPopupMenu->actions())
      if (action->objectName() == name) return action;
  return nullptr;
}

namespace {

// Looks at the menu's direct entries only. Two separators and a hidden entry, for example, count
// as nothing to show.
bool HoldsVisibleEntries(const QMenu& menu) {
  for (const QAction* action : menu.actions())
    if (action->isVisible() && !action->isSeparator()) return true;
  return false;
}

// Hides a menu that holds nothing visible but separators.
void HideEmptyMenu(QMenu& menu) {
  if (!HoldsVisibleEntries(menu)) menu.menuAction()->setVisible(false);
}

}  // namespace

// Runs "wiring" and adjusts the menus at most once for all the requests made meanwhile. The holds
// are counted, so calls may be nested: with two levels the count goes 0, 1, 2, the inner release
// brings it to 1 and does nothing, and the outer one brings it to 0 and makes the one adjustment
// that is due. An exception releases the hold too and is passed on.
void TFrmVisualization::AdjustMenuOnceAfter(const std::function<void()>& wiring) {
  ++FMenuAdjustmentsHeld;
  const auto release = [this] {
    --FMenuAdjustmentsHeld;
    if (FMenuAdjustmentsHeld == 0 && std::exchange(FMenuAdjustmentDue, false)) AdjustMenuToCurrentView();
  };
  try {
    wiring();
  } catch (...) {
    release();
    throw;
  }
  release();
}

// Decides anew which entries are offered. While AdjustMenuOnceAfter holds the menus, the request
// is only noted.
void TFrmVisualization::AdjustMenuToCurrentView() {
  if (FMenuAdjustmentsHeld > 0) {
    FMenuAdjustmentDue = true;
    return;
  }
  std::optional<reports::TMenuVisibiltyData> situation;
  // Stays empty when no handler is set or when the handler has no situation to report; both lead
  // to the branch that hides the report entries.
  if (MenuVisibilityData) situation = MenuVisibilityData();
  if (situation) {
    // Table entries only where a table view can be opened.
    if (!ShowsTableReports()) situation->OutputTypes.Exclude(reports::otTable);
    reports::TOutputReportInfoManager::SetMainMenuVisibilities(FMainMenu, *situation);
  } else {
    // Without a project nothing is offered.
    std::function<void(reports::TVrkMenuItem&)> hide = [&hide](reports::TVrkMenuItem& item) {
      // Goes through all levels of the tree but hides report entries only; the form's own entries
      // are handled by AdjustFormMenus further on.
      for (int i = 0; i < item.Count(); ++i) {
        reports::TVrkMenuItem& child = *item.Items(i);
        if (dynamic_cast<reports::TReportMenuItem*>(&child) != nullptr) {
          child.SetVisible(false);
          child.SetShortcut(0);
        }
        hide(child);
      }
    };
    hide(FMainMenu);
  }
  if (!FMirror) return;
  // The entries' actions stay while the entries do: a step change or
  // another report only shows and hides some of them.
  FMirror->Update();
  // The order matters. AdjustFormMenus may show and enable entries, UpdateFlagMenuItems then takes
  // away those the report or project rules out, and only after that can it be seen which menus
  // have nothing left to show.
  AdjustFormMenus();
  UpdateFlagMenuItems();
  for (QMenu* menu : Menus()) HideEmptyMenu(*menu);
  UpdateViewCommands();
}

// Turns the entry into a switch for one geometry flag of the view. A name the form does not have
// is ignored.
void TFrmVisualization::BindGeometryFlag(const char* itemName, int flag) {
  QAction* action = MenuItem(itemName);
  if (action == nullptr) return;
  action->setCheckable(true);
  action->setProperty("geometryFlag", flag);
  FFlagItems[action] = flag;
  connect(action, &QAction::triggered, this, [this, flag] {
    auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
    if (view == nullptr) return;
    // The flag manager's change event draws the view anew.
    if (reports::TFlagManager* flags = view->DisplayManager().FlagManager()) flags->SwitchGeometryFlag(flag);
    // Needed even if no flag changed: Qt has already toggled the check mark when "triggered"
    // arrives, so the mark is set back to what the flag manager says.
    UpdateFlagMenuItems();
  });
}

// Gives 0 for an action that is bound to no flag. The cast is there because the map's keys are
// non-const pointers; the action is not changed.
int TFrmVisualization::GeometryFlagOf(const QAction* action) const {
  const auto it = FFlagItems.find(const_cast<QAction*>(action));
  return it == FFlagItems.end() ? 0 : it->second;
}

// Sets the check marks from the flags and takes away what cannot be switched. It does not enable
// or show an entry again: that is left to AdjustFormMenus, which has to run first when the report
// changes.
void TFrmVisualization::UpdateFlagMenuItems() {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  const reports::TFlagManager* flags = view != nullptr ? view->DisplayManager().FlagManager() : nullptr;
  const reports::TReportInformation* report = view != nullptr ? view->DisplayManager().DisplayType() : nullptr;
  const bool mpm = ProjectManager() != nullptr && ProjectManager()->IsMaterialPointProject();
  for (const auto& [action, flag] : FFlagItems) {
    // setChecked does not raise "triggered", so updating the marks does not switch the flags
    // again.
    action->setChecked(flags != nullptr && flags->IsGeometryFlagSet(flag));
    if (report != nullptr && report->ReadOnlyGeometryFlags().Contains(flag)) action->setEnabled(false);
    // In a material point project, flags the table marks as not available there disappear from the
    // menu altogether, while a read-only flag keeps its entry, greyed, with its mark.
    if (mpm && !reports::GeometryFlagTable(flag).IsAvailableForMPM) {
      action->setVisible(false);
      action->setEnabled(false);
    }
  }
}

// ---- pop-up menu ----

void TFrmVisualization::CreatePopupMenu() {
  const auto add = [this](const char* name, const char* caption) {
    QAction* action = FPopupMenu->addAction(QString::fromStdString(runtime::TranslateUiText(caption)));
    action->setObjectName(name);
    return action;
  };
  // Copying and printing are the main window's; a cross section opens from
  // the view's tools.
  for (QAction* hidden :
       {add("mnuPopupCopy", "Copy"), add("mnuPopupPrint", "Print..."), add("mnuPopupCrossSection", "Cross section")})
    hidden->setVisible(false);
  QAction* scale = add("mnuPopupScale", "Scale factor...");
  QAction* legend = add("mnuPopupLegend", "Legend");
  legend->setCheckable(true);
  QAction* scanLine = add("mnuPopupScanLine", "Scan line");
  QAction* table = add("mnuPopupTable", "Table");
  QAction* structures = add("mnuPopupStructures", "Structures");
  // The last thing the base form puts in; entries that a derived form appends, such as the model
  // view's curve entries, stand below this line.
  FPopupMenu->addSeparator()->setObjectName("sepPopupCurves");
  connect(scale, &QAction::triggered, this, &TFrmVisualization::OnScaleClick);
  connect(legend, &QAction::triggered, this, [this] {
    auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
    if (reports::TFlagManager* flags = view != nullptr ? view->DisplayManager().FlagManager() : nullptr)
      flags->SwitchViewFlag(reports::vfLegend);
  });
  connect(scanLine, &QAction::triggered, this,
          [this] { FManipulatorList.ActivateManipulatorType<TManipulatorScanline>(); });
  // Takes the same way as the main window's button, so a form that overrides MainViewButtonClicked
  // changes both at once.
  connect(table, &QAction::triggered, this, [this] { MainViewButtonClicked(TMainViewButton::mvbTable); });
  connect(structures, &QAction::triggered, this, [this] {
    if (OnStructures) OnStructures();
  });
}

// Brings the entries up to date just before the menu opens, as the selection or report may have
// changed since. The names used here must match those in CreatePopupMenu, because the found
// actions are used directly.
void TFrmVisualization::OnPopupMenuPopup(const QPoint&) {
  const auto item = [this](const char* name) { return MenuItem(name); };
  for (const char* hidden : {"mnuPopupCopy", "mnuPopupPrint", "mnuPopupCrossSection"}) {
    item(hidden)->setVisible(false);
    item(hidden)->setEnabled(false);
  }
  // Scale, scan line and table as the view offers them elsewhere.
  item("mnuPopupScale")->setEnabled(CanScale());
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  const reports::TFlagManager* flags = view != nullptr ? view->DisplayManager().FlagManager() : nullptr;
  QAction* legend = item("mnuPopupLegend");
  legend->setVisible(flags != nullptr);
  legend->setEnabled(view != nullptr && view->DisplayManager().CanDisplayLegend());
  legend->setChecked(flags != nullptr && flags->IsViewFlagSet(reports::vfLegend));
  QAction* scanLine = item("mnuPopupScanLine");
  // Copies the state of the main menu's entry instead of working it out again; a form without that
  // entry offers no scan line here.
  const QAction* scanLineEntry = MenuItem("mnuScanLine");
  scanLine->setVisible(scanLineEntry != nullptr && scanLineEntry->isVisible());
  scanLine->setEnabled(scanLineEntry != nullptr && scanLineEntry->isEnabled());
  const TMainViewButtonState table = MainViewButtonState(TMainViewButton::mvbTable);
  item("mnuPopupTable")->setVisible(table.Visible);
  item("mnuPopupTable")->setEnabled(table.Enabled);
  QAction* structures = item("mnuPopupStructures");
  structures->setVisible(static_cast<bool>(OnStructures));
  // Shown whenever the program handles it, but enabled only while something is selected.
  structures->setEnabled(OnStructures && HasSelection && HasSelection());
}

// The point is relative to the plot, which sent the request, so it is the plot that maps it to the
// screen. popup() returns at once; the chosen entry's action fires later.
void TFrmVisualization::ShowPopupMenu(const QPoint& clientPoint) {
  OnPopupMenuPopup(clientPoint);
  ShownPopupMenu()->popup(FPlot->mapToGlobal(clientPoint));
}

// Starts every form menu from shown and enabled, leaving the report menus alone. With "into" the
// states are written there for the caller to apply together with its own changes; without it, and
// for a menu without a name, they are set on the menus directly.
void TFrmVisualization::ResetFormMenus(TMenuState* into) {
  for (int i = 0; i < FMainMenu.Count(); ++i) {
    const reports::TVrkMenuItem& top = *FMainMenu.Items(i);
    if (dynamic_cast<const reports::TReportMenuItem*>(&top) != nullptr) continue;
    QMenu* menu = FMirror ? FMirror->MenuOf(top) : nullptr;
    if (menu == nullptr) continue;
    // The Develop menu is the exception: it shows only while FDevelopMenuShown is set.
    const bool visible = &top != FDevelopMenu || FDevelopMenuShown;
    if (into != nullptr && !menu->objectName().isEmpty()) {
      TMenuItemState& item = (*into)[menu->objectName().toStdString()];
      item.Visible = visible;
      item.Enabled = true;
      continue;
    }
    menu->menuAction()->setVisible(visible);
    menu->menuAction()->setEnabled(true);
  }
}

void TFrmVisualization::ReportMenuClick(const reports::TReportInformation* report, int stateParameterIndex) {
  if (report == nullptr) return;
  // A table report goes to its own handler and leaves the shown report, and with it the menus, as
  // they are.
  if (report->OutputType() == reports::otTable) {
    HandleTableReportInformationClicked(*report);
    return;
  }
  ShowReport(*report, stateParameterIndex);
  AdjustMenuToCurrentView();
  if (OnDisplayTypeChanged) OnDisplayTypeChanged();
}

void TFrmVisualization::ShowReport(const reports::TReportInformation& report, int stateParameterIndex) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr) return;
  // The qualification is needed: inside the class the plain name means the member function, not
  // the free function.
  views::ShowReport(*view, report, stateParameterIndex, false);
  FPlot->update();
  RefreshPanels();
}

// ---- view commands ----

bool TFrmVisualization::IsInitialZoom() const {
  // Without a camera there is nothing to reset, which counts as the initial zoom and keeps "Reset
  // view" disabled.
  const plot::TPlotWorld* camera = FPlot->Camera();
  if (camera == nullptr) return true;
  // The initial zoom is what "Reset view" makes of this camera: a 2D camera
  // centres on the model's box, a 3D one also turns back to its first
  // viewpoint.
  std::unique_ptr<plot::TPlotWorld> reset = camera->Clone();
  // The reset is done on a copy, so asking the question does not move the user's camera.
  reset->ResetZoom();
  // Equal up to a relative difference of 1e-9, but not below an absolute 1e-9: against 200 a
  // difference of 2e-7 still passes, against 0.001 one of 1e-9. Plain equality would fail on
  // rounding.
  const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
  const auto samePoint = [&same](const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b) {
    return same(a.X, b.X) && same(a.Y, b.Y) && same(a.Z, b.Z);
  };
  // An entry in the zoom history means the view has been zoomed, even if its factor happens to be
  // the initial one.
  if (camera->ZoomInfoList().Count() != 0 || !same(camera->ZoomInfo().Factor(), reset->ZoomInfo().Factor()))
    return false;
  // Compared by what the camera shows: a 2D camera its centre, a 3D one
  // the point it looks at from its viewpoint. The zoom offsets only record
  // these for the zoom history and hold nothing of them before a zoom.
  if (const auto* flat = dynamic_cast<const plot::TPlotWorld2D*>(camera))
    return samePoint(flat->CenterView(), static_cast<const plot::TPlotWorld2D&>(*reset).CenterView());
  return samePoint(camera->LookAtPoint(1), reset->LookAtPoint(1)) &&
         samePoint(camera->CamPosition(), reset->CamPosition()) && same(camera->ZAngle(), reset->ZAngle()) &&
         same(camera->XAngle(), reset->XAngle());
}

void TFrmVisualization::ShowDisabledReason(QAction& action, const std::string& reason) {
  // The reason is the entry's tool-tip (and status tip) while it holds; its
  // menus show their entries' tool-tips.
  const QString text = QString::fromStdString(reason);
  // The property remembers the last reason, so an unchanged one causes no update of the action. An
  // action that never had a reason reads as empty here, which equals "no reason".
  if (action.property("disabledReason").toString() == text) return;
  action.setProperty("disabledReason", text);
  action.setToolTip(text);
  action.setStatusTip(text);
  if (!text.isEmpty())
    for (QObject* widget : action.associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(widget)) menu->setToolTipsVisible(true);
}

// Gives a reason for a disabled scan-line mode only; any other mode, or an enabled one, gets an
// empty text. The words are those ShowDisabledReason left on the menu entry, so the tool button
// and the menu say the same.
std::string TFrmVisualization::ManipulatorDisabledReason(const plot::TManipulatorBase& manipulator) const {
  if (manipulator.Enabled() || dynamic_cast<const TManipulatorScanline*>(&manipulator) == nullptr) return {};
  const QAction* entry = MenuItem("mnuScanLine");
  return entry != nullptr ? entry->property("disabledReason").toString().toStdString() : std::string();
}

// A camera moved from here does not report its change by itself, so the handler is called
// explicitly to update the commands and redraw; OnZoomOutClick does the same.
void TFrmVisualization::OnResetViewClick() {
  if (plot::TPlotWorld* camera = FPlot->Camera()) {
    camera->ResetZoom();
    HandlePlotPanelCameraChange();
  }
}

void TFrmVisualization::OnZoomOutClick() {
  if (plot::TPlotWorld* camera = FPlot->Camera()) {
    camera->ZoomPrevious();
    HandlePlotPanelCameraChange();
  }
}

// The one condition behind the menu entry, the pop-up entry and the main window's button.
// OnScaleClick checks it again, since it can be called by other ways than an enabled entry.
bool TFrmVisualization::CanScale() const {
  const auto* view =
      dynamic_cast<const visualization::TVisualizationData*>(const_cast<TFrmVisualization*>(this)->VisualizationData());
  return view != nullptr && view->DisplayManager().GetScaleGroup() != model::sgUndefined;
}

void TFrmVisualization::OnScaleClick() {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr || !CanScale()) return;
  visualization::TDisplayManager& display = view->DisplayManager();
  // True scaling depends on the shown report, so without one it is not offered.
  const bool trueScale =
      display.DisplayType() != nullptr && plot::TScaleFactorManager::IsTrueScalingPossible(*display.DisplayType());
  TScaleFactorDialog dialog(this, display.ScaleFactors(), display.GetScaleGroup(), trueScale);
  if (dialog.exec() == QDialog::Accepted) Invalidate(true);
}

// The entries are looked up each time because not every form creates them. The main window is told
// last, so that it reads states which are up to date.
void TFrmVisualization::UpdateViewCommands() {
  const plot::TPlotWorld* camera = FPlot->Camera();
  if (QAction* zoomOut = MenuItem("mnuZoomOut")) zoomOut->setEnabled(camera && camera->IsZoomOutAvailable());
  if (QAction* reset = MenuItem("mnuResetView")) reset->setEnabled(!IsInitialZoom());
  if (QAction* scale = MenuItem("mnuScaleFactor")) scale->setEnabled(CanScale());
  if (OnMainViewButtonsChanged) OnMainViewButtonsChanged();
}

// Both view buttons are always shown and follow the same conditions as their menu entries. Other
// buttons are left to the base class, which offers those whose handler is set.
TFrmMDIViewBase::TMainViewButtonState TFrmVisualization::MainViewButtonState(TMainViewButton button) const {
  switch (button) {
    case TMainViewButton::mvbResetView: return {true, !IsInitialZoom()};
    case TMainViewButton::mvbScale: return {true, CanScale()};
    default: return TFrmMDIViewBase::MainViewButtonState(button);
  }
}

void TFrmVisualization::MainViewButtonClicked(TMainViewButton button) {
  switch (button) {
    case TMainViewButton::mvbResetView: OnResetViewClick(); break;
    case TMainViewButton::mvbScale: OnScaleClick(); break;
    default: TFrmMDIViewBase::MainViewButtonClicked(button); break;
  }
}

// Returns the menu so that a derived form can append entries of its own, as the model view does.
reports::TVrkMenuItem& TFrmVisualization::CreateViewMenu() {
  reports::TVrkMenuItem& view = AddFormMenu("mnuMainView", "&View");
  QAction* zoomOut = AddFormItem(view, "mnuZoomOut", "Zoom &out");
  QAction* reset = AddFormItem(view, "mnuResetView", "&Reset view");
  reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  AddFormItem(view, "sepView", nullptr);
  QAction* scale = AddFormItem(view, "mnuScaleFactor", "Scale &factor...");
  const std::vector<QPixmap>& pictures = TOutputImageResources::Instance().MainMenuImages();
  zoomOut->setIcon(TOutputImageResources::Icon(pictures, 51));
  reset->setIcon(TOutputImageResources::Icon(pictures, 12));
  scale->setIcon(TOutputImageResources::Icon(pictures, 13));
  connect(zoomOut, &QAction::triggered, this, &TFrmVisualization::OnZoomOutClick);
  connect(reset, &QAction::triggered, this, &TFrmVisualization::OnResetViewClick);
  connect(scale, &QAction::triggered, this, &TFrmVisualization::OnScaleClick);
  return view;
}

void TFrmVisualization::PaintInteraction() { FManipulatorList.ActiveManipulator().Paint(); }

// Gives each mode in the list the target it works on, told apart by type. It sees only the modes
// present now, so it has to run after the list is built, and again if such a mode is added later.
// The targets are borrowed.
void TFrmVisualization::ConnectModeTargets(visualization::TDisplayManager* displayManager, THintBoxTarget* hintTarget,
                                           IRulerTarget* rulerTarget) {
  for (int i = 0; i < FManipulatorList.Count(); ++i) {
    plot::TManipulatorBase& mode = FManipulatorList.GetManipulator(i);
    if (auto* scanline = dynamic_cast<TManipulatorScanline*>(&mode)) {
      scanline->SetScanlineTarget(displayManager, [this] { Invalidate(true); });
    } else if (auto* hint = dynamic_cast<TManipulatorHint*>(&mode)) {
      hint->SetTarget(hintTarget);
      // Lets the mode know when the user closes the hint box. The box keeps a plain pointer to the
      // mode, so the mode has to be there as long as the box can be closed.
      if (hintTarget) hintTarget->Box().OnClosed = [hint] { hint->HintBoxClosed(); };
    } else if (auto* ruler = dynamic_cast<TManipulatorIRuler*>(&mode)) {
      ruler->SetTarget(rulerTarget);
    }
  }
}

void TFrmVisualization::CheckActiveManipulator(plot::TManipulatorBase*) {
  // A disabled mode gives way to the default mode.
  plot::TManipulatorBase& active = FManipulatorList.ActiveManipulator();
  // The first mode in the list is left alone even when disabled: activating the default mode can
  // report a change and lead back here, which would then go on without end.
  if (!active.Enabled() && FManipulatorList.Count() > 0 && &active != &FManipulatorList.GetManipulator(0))
    SetDefaultManipulator();
}

// Wakes the active mode after the base class has updated the main window; FormDeactivate undoes
// this in the opposite order. The choice of mode itself stays the same.
void TFrmVisualization::FormActivate() {
  TFrmMDIViewBase::FormActivate();
  FManipulatorList.ActiveManipulator().Activate();
}

void TFrmVisualization::FormDeactivate() {
  FManipulatorList.ActiveManipulator().DeActivate();
  TFrmMDIViewBase::FormDeactivate();
}

void TFrmVisualization::DeactivateForm() { FormDeactivate(); }

namespace {

// Qt keys as the modes know them (the program's virtual key codes).
std::uint16_t VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Left: return plot::kVkLeft;
    case Qt::Key_Up: return plot::kVkUp;
    case Qt::Key_Right: return plot::kVkRight;
    case Qt::Key_Down: return plot::kVkDown;
    case Qt::Key_Plus: return plot::kVkAdd;
    case Qt::Key_Minus: return plot::kVkSubtract;
    // The modes take Enter as the key code 13 (it finishes a drawn line).
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    // Letters and digits pass unchanged, as Qt uses their character codes: Qt::Key_A is 0x41,
    // which is 'A'.
    default: return static_cast<std::uint16_t>(key & 0xFFFF);
  }
}

}  // namespace

// A key is offered in turn to Escape handling, the active mode, the Enter command, the form's
// shortcuts and finally the base class. Passing it to the mode does not end the chain, so a letter
// can reach both the mode and a shortcut.
void TFrmVisualization::keyPressEvent(QKeyEvent* event) {
  const plot::TShiftState shift = ShiftStateOf(event->modifiers());
  if (event->key() == Qt::Key_Escape) {
    // Escape works in two steps: with a selection it only clears that, and the next press returns
    // to the default mode.
    if (HasSelection && HasSelection()) {
      if (ClearSelection) ClearSelection();
    } else {
      SetDefaultManipulator();
    }
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (FPlot->hasFocus()) {
    std::uint16_t key = VirtualKey(event->key());
    FManipulatorList.ActiveManipulator().KeyDown(this, key, shift);
    // Enter finishes a drawn line in the line modes; elsewhere it does what
    // the pop-up's "Structures" does, while that is enabled.
    const bool drawsLine = dynamic_cast<const TManipulatorPolyLine*>(&FManipulatorList.ActiveManipulator()) != nullptr;
    // Tested after the mode has had the key, and by the mode that is active then. When the command
    // runs, the key goes no further.
    if (enter && !drawsLine && OnStructures && HasSelection && HasSelection()) {
      OnStructures();
      return;
    }
  }
  if (FormKeyDown(event->key(), shift)) return;
  TFrmMDIViewBase::keyPressEvent(event);
}

// Unlike a key press, a release reaches the mode whether or not the plot has the focus, so a mode
// that saw a key go down also learns that it came up when the focus has moved within the window.
void TFrmVisualization::keyReleaseEvent(QKeyEvent* event) {
  std::uint16_t key = VirtualKey(event->key());
  FManipulatorList.ActiveManipulator().KeyUp(this, key, ShiftStateOf(event->modifiers()));
  TFrmMDIViewBase::keyReleaseEvent(event);
}

TFrmVisualizationModel::TFrmVisualizationModel(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                               visualization::IVisualizationProject* project,
                                               const TViewModeContext& modes, QWidget* parent, bool reportEntries)
    : TFrmVisualization(std::move(data), project, modes, parent),
      FCrossSectionObserver([this](objectmodel::TRootObject*) { CrossSectionsChanged(); }) {
  setObjectName("FrmVisualizationModel");
  // The order is fixed: BuildReportEntries ends by adjusting the menus, and that needs the entries
  // made here. Both are called from this constructor, so overrides in a class derived from this
  // one are not reached yet.
  CreateMenus();
  BuildReportEntries(reportEntries);
  // The project's view list is there before its first view; observing it
  // changes none of its views.
  if (project != nullptr)
    if (const auto* views = dynamic_cast<const TOutputViewList*>(project->ViewList()))
      const_cast<TOutputViewList*>(views)->CrossSectionObserver().AttachObserver(&FCrossSectionObserver);
}

// Called by the project's view list when cross sections change. Without a visualization everything
// is drawn anew; with one it is told that just the cross sections changed.
void TFrmVisualizationModel::CrossSectionsChanged() {
  auto* data = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (data == nullptr || data->Visualization() == nullptr) {
    Invalidate(true);
    return;
  }
  data->Visualization()->Invalidate(plot::VisChange(plot::vcmCrossSectionChanged));
  Plot().update();
}

namespace {

QString TrMenu(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

struct TMenuItemSpec {
  const char* Name;
  const char* Caption;  // null: a separator
};

}  // namespace

// Builds the menus from tables and then attaches flags and click handlers by name. A name used in
// a connect call below must occur in a table, since the action found is used directly. What is
// shown is not decided here but in AdjustMenus.
void TFrmVisualizationModel::CreateMenus() {
  struct TMenuSpec {
    const char* Name;
    const char* Caption;
    std::vector<TMenuItemSpec> Items;
  };
  const TMenuSpec geometry{"mnuMainGeometry",
                           "&Geometry",
                           {{"mnuFilter", "Filter..."},
                            {"sepShrink", nullptr},
                            {"mnuShrink", "Shrink"},
                            {"mnuExpand", "Expand"},
                            {"mnuExplode", "Explode"},
                            {"mnuImplode", "Implode"},
                            {"sepGeometry", nullptr},
                            {"mnuDisplayPhreaticLevel", "Phreatic level"},
                            {"mnuDisplayFrostLine", "Frost line"},
                            {"mnuDisplayFixities", "Fixities"},
                            {"mnuDisplayHinges", "Hinges"},
                            {"mnuScanLine", "Scan &line"},
                            {"mnuStructureAxes", "Local axes"},
                            {"mnuCSCurve", "Cross section curves"},
                            {"mnuCrossSectionHeight", "Cross section &height"},
                            {"mnuCrossSectionPoints", "Cross section &points"},
                            {"mnuShowWholeStructures", "Show whole structures"},
                            {"mnuShowStructureonCrossSection", "Show structure on cross section"}}};
  const TMenuSpec mesh{"mnuMainMesh",
                       "&Mesh",
                       {{"mnuDisplayElementContours", "&Element contours"},
                        {"mnuDisplayElementNumbers", "Element n&umbers"},
                        {"mnuDisplayClusterNumbers", "Cl&uster numbers"},
                        {"mnuClusterSubclusterNumbers", "Cluster/su&bcluster numbers"},
                        {"mnuDisplayMaterialSetNumbers", "M&aterial set numbers"},
                        {"mnuDisplayStructureMaterialSetNumbers", "Structure material set numbers"},
                        {"mnuDisplayGroupClusters", "Group numbering"},
                        {"mnuDisplayChainNumbers", "C&hain numbers"},
                        {"mnuDisplayStressPointNumbers", "Stress point numbers"},
                        {"mnuShowSelectionLabels", "Selection labels"}}};
  const TMenuSpec deformations{
      "mnuDeformations", "&Deformations", {{"mnuDisplayElementDeformationContours", "Element deformation contours"}}};
  // Has no entries of the form; it stays hidden unless visible report entries are put into it.
  const TMenuSpec stresses{"mnuMainStresses", "&Stresses", {}};
  // The force components of structural-forces views: their forms caption
  // and show as many as they offer.
  const TMenuSpec forces{"mnuMainForces",
                         "F&orces",
                         {{"mnuCrosssectionStructures", "Cross section structures"},
                          {"mnuStructuralForce1", "N"},
                          {"mnuStructuralForce2", "Q"},
                          {"mnuStructuralForce3", "M"},
                          {"mnuStructuralForce4", "Q"},
                          {"mnuStructuralForce5", "M"},
                          {"mnuStructuralForce6", "M"},
                          {"mnuStructuralForce7", "M"},
                          {"mnuStructuralForce8", "M"}}};
  const TMenuSpec interfaceStresses{"mnuMainInterfaceStresses", "Interface &stresses", {}};
  const TMenuSpec tools{"mnuMainTools",
                        "&Tools",
                        {{"mnuTable", "&Table"},
                         {"mnuSelectPointsForCurves", "&Select points for curves"},
                         {"mnuCurvesManager", "&Curves manager..."},
                         {"sepAnimation", nullptr},
                         {"mnuCreateAnimation", "Create animation..."},
                         {"mnuSoilStructureForcesOptions", "Structural forces in volumes options..."},
                         {"sepCrossSections", nullptr},
                         {"mnuCrossSectionGroup", "Cross section"}}};
  // The name is compared as a string_view because comparing two char pointers would compare
  // addresses and not the text.
  const auto add = [this](const TMenuSpec& spec) {
    reports::TVrkMenuItem& menu = AddFormMenu(spec.Name, spec.Caption);
    for (const TMenuItemSpec& item : spec.Items)
      AddFormItem(menu, item.Name, item.Caption,
                  std::string_view(item.Name) == "mnuShowSelectionLabels" ? reports::kTrailingHelpContext : 0);
  };
  // The model tables fill the "Project" menu once the tables exist; until
  // then it stays empty and hidden.
  AddFormMenu("mnuMainModel", "&Project");
  // "Forces view" (a model view of results, while the program connects
  // it) and "Forces" (a forces view's settings) end the "View" menu: the
  // "Forces" menu is not offered in model views.
  reports::TVrkMenuItem& view = CreateViewMenu();
  AddFormItem(view, "sepForces", nullptr);
  AddFormItem(view, "mnuForcesView", "Forces view");
  AddFormItem(view, "mnuForces", "Forces");
  // A cross-section view's own commands; model views do not offer them.
  AddFormItem(view, "sepCrossSection", nullptr);
  AddFormItem(view, "mnuShowEquivalentForces", "Show equivalent forces");
  AddFormItem(view, "mnuMoveCrossSectionUp", "Move cross section forward");
  AddFormItem(view, "mnuMoveCrossSectionDown", "Move cross section backward");
  AddFormItem(view, "mnuCSOptions", "CS options");
  for (const TMenuSpec* spec : {&geometry, &mesh, &deformations, &stresses, &forces, &interfaceStresses, &tools})
    add(*spec);
  CreateDevelopMenu();
  // Fixed items at the end of their menu: report items go before them.
  if (QAction* labels = MenuItem("mnuShowSelectionLabels")) labels->setProperty("helpContext", 1000);

  // The entries that show or hide something: geometry flags of the view.
  const std::pair<const char*, int> flagItems[] = {{"mnuDisplayPhreaticLevel", 4},
                                                   {"mnuDisplayFrostLine", 86},
                                                   {"mnuDisplayFixities", 10},
                                                   {"mnuDisplayHinges", 73},
                                                   {"mnuStructureAxes", 62},
                                                   {"mnuDisplayElementContours", 61},
                                                   {"mnuDisplayElementNumbers", 20},
                                                   {"mnuDisplayClusterNumbers", 23},
                                                   {"mnuClusterSubclusterNumbers", 24},
                                                   {"mnuDisplayMaterialSetNumbers", 26},
                                                   {"mnuDisplayStructureMaterialSetNumbers", 81},
                                                   {"mnuDisplayGroupClusters", 82},
                                                   {"mnuDisplayChainNumbers", 21},
                                                   {"mnuDisplayStressPointNumbers", 19},
                                                   {"mnuShowSelectionLabels", 75},
                                                   {"mnuDisplayElementDeformationContours", 2}};
  // Each entry becomes a switch for the number beside it: a click on "mnuDisplayFixities" switches
  // geometry flag 10.
  for (const auto& [name, flag] : flagItems) BindGeometryFlag(name, flag);
  using TType = visualization::TDisplayManager::TExplodeType;
  using TDir = visualization::TDisplayManager::TExplodeDir;
  // Type and direction do not follow the captions: "Shrink" is exImplode outwards and "Implode" is
  // exExplode inwards. FormKeyDown passes the same pairs for the keyboard.
  const std::tuple<const char*, TType, TDir> explodeItems[] = {{"mnuShrink", TType::exImplode, TDir::exOut},
                                                               {"mnuExpand", TType::exImplode, TDir::exIn},
                                                               {"mnuExplode", TType::exExplode, TDir::exOut},
                                                               {"mnuImplode", TType::exExplode, TDir::exIn}};
  // Type and direction are captured as new variables because a structured binding cannot be
  // captured by its own name before C++20.
  for (const auto& [name, type, dir] : explodeItems)
    connect(MenuItem(name), &QAction::triggered, this, [this, type = type, dir = dir] { ExplodeView(type, dir); });
  connect(MenuItem("mnuScanLine"), &QAction::triggered, this,
          [this] { FManipulatorList.ActivateManipulatorType<TManipulatorScanline>(); });
  // The program sets these callbacks from outside, possibly after construction, so each is tested
  // when the entry is clicked and not when it is connected.
  connect(MenuItem("mnuFilter"), &QAction::triggered, this, [this] {
    if (OnFilter) OnFilter();
  });
  connect(MenuItem("mnuCreateAnimation"), &QAction::triggered, this, [this] {
    if (OnCreateAnimation) OnCreateAnimation();
  });
  connect(MenuItem("mnuCurvesManager"), &QAction::triggered, this, [this] {
    if (OnCurvesManager) OnCurvesManager();
  });
  connect(MenuItem("mnuSelectPointsForCurves"), &QAction::triggered, this, [this] { ActivateNodeSelector(); });
  // "Table" opens the table the program gives the view (OnTableClick).
  connect(MenuItem("mnuTable"), &QAction::triggered, this,
          [this] { MainViewButtonClicked(TMainViewButton::mvbTable); });
  connect(MenuItem("mnuForcesView"), &QAction::triggered, this, [this] {
    if (ForcesViewVisible && OnKeyAction) OnKeyAction(TModelViewKeyAction::mkaForcesView);
  });
  MenuItem("mnuTable")->setIcon(TOutputImageResources::Icon(TOutputImageResources::Instance().MainMenuImages(), 14));
  CreateCrossSectionMenus();

  // Appended below the separator that the base form put at the end of the pop-up menu. Both
  // entries stay hidden until a right click finds a node or stress point that can be used.
  mnuUseinCurves = FPopupMenu->addAction(TrMenu("Select for curves"));
  mnuUseinCurves->setObjectName("mnuUseinCurves");
  mnuCreateChart = FPopupMenu->addAction(TrMenu("Create chart"));
  mnuCreateChart->setObjectName("mnuCreateChart");
  mnuUseinCurves->setVisible(false);
  mnuCreateChart->setVisible(false);
  // With a sub-menu the choice is made in its entries, which call the same function with a
  // structure; the entry itself then does nothing. Without one, 0 and 0 stand for no particular
  // structure.
  connect(mnuUseinCurves, &QAction::triggered, this, [this] {
    if (!mnuUseinCurves->menu()) UseInCurvesClick(0, 0);
  });
  connect(mnuCreateChart, &QAction::triggered, this, [this] {
    if (!mnuCreateChart->menu()) CreateChartClick(0, 0);
  });
}

TModelMenuContext TFrmVisualizationModel::MenuContext() const {
  TModelMenuContext context;
  context.CallType = CallType;
  context.Is3D = FIs3D;
  // A form that was given no way to ask counts as having soil.
  context.HasSoil = HasSoil ? HasSoil() : true;
  const auto* view = dynamic_cast<const visualization::TVisualizationData*>(
      const_cast<TFrmVisualizationModel*>(this)->VisualizationData());
  const reports::TReportInformation* report = view != nullptr ? view->DisplayManager().DisplayType() : nullptr;
  const bool plastic = report != nullptr && report->HasPlasticPoints();
  // Stress points can be shown for a report with plastic points, or while they are on display
  // already.
  context.StressPointsShowable = plastic || (StressPointsShown && StressPointsShown());
  if (view != nullptr && !FIs3D) {
    const visualization::TDisplayManager& display = view->DisplayManager();
    const plot::TPlotType plotType = display.PlotType();
    // The scan line needs contours to act on: it is offered in a 2D view that shows contour lines,
    // plain or coloured, with a valid legend range. For other plots and in 3D the value keeps its
    // default.
    context.CanDisplayScanline = (plotType == plot::ptContourLines || plotType == plot::ptColorContourLines) &&
                                 display.LegendData().HasValidRange(false);
  }
  return context;
}

void TFrmVisualizationModel::AdjustFormMenus() { AdjustMenus(MenuContext()); }

void TFrmVisualizationModel::ShowReport(const reports::TReportInformation& report, int stateParameterIndex) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr) return;
  views::ShowReport(*view, report, stateParameterIndex, true);
  FPlot->update();
  RefreshPanels();
}

// Collects all decisions in a state object first and applies them to the actions at the end, so an
// entry that several rules touch changes once and does not flicker. Later rules override earlier
// ones: general reset, model rules, missing tools, cross sections, then the form's own. An entry
// without a state is left as it is.
void TFrmVisualizationModel::AdjustMenus(const TModelMenuContext& context) {
  TMenuState state;
  ResetFormMenus(&state);
  // The shrink and explode items are for 3D models only.
  for (const char* name : {"mnuShrink", "mnuExpand", "mnuExplode", "mnuImplode", "sepShrink"}) state.Hide(name);
  AdjustModelMenus(state, context);
  // Entries whose tool is not there (yet) are not offered.
  if (!OnFilter) {
    state.Hide("mnuFilter");
  } else if (state.IsVisible("mnuFilter")) {
    // The entry opens the filters of the shown report and plot type; a
    // view with none (the connectivity plot, plastic points, ...) offers
    // nothing to filter.
    const auto* view = dynamic_cast<const visualization::TVisualizationDataModel*>(
        const_cast<TFrmVisualizationModel*>(this)->VisualizationData());
    // The entry stays visible but greyed, unlike a missing tool, whose entry is hidden.
    if (view == nullptr || view->GetFilters().empty()) state["mnuFilter"].Enabled = false;
  }
  // Indexing the state creates a missing entry. Without that, an entry hidden while its tool was
  // absent would have no state in the next call and would stay hidden after the tool had arrived.
  if (!OnCreateAnimation) {
    state.Hide("mnuCreateAnimation");
    state.Hide("sepAnimation");
  } else {
    (void)state["mnuCreateAnimation"];
    (void)state["sepAnimation"];
  }
  if (!OnCurvesManager)
    state.Hide("mnuCurvesManager");
  else
    (void)state["mnuCurvesManager"];
  // Picking curve points needs both the panel that lists them and a target that receives them.
  if (!OffersPointPanel() || FNodeSelectorTarget == nullptr)
    state.Hide("mnuSelectPointsForCurves");
  else
    (void)state["mnuSelectPointsForCurves"];
  if (!OnTableClick)
    state.Hide("mnuTable");
  else
    (void)state["mnuTable"];  // shown again once the table is there
  // An entry hidden once is shown again only by a state of its own.
  if (!ForcesViewVisible)
    state.Hide("mnuForcesView");
  else
    (void)state["mnuForcesView"];
  (void)state["sepForces"];
  AdjustCrossSectionMenus(state);
  AdjustOwnMenus(state);
  // Comes after the form's own rules, because those can still change whether "Forces" is shown;
  // with both entries gone the line would separate nothing.
  if (!state.IsVisible("mnuForcesView") && !state.IsVisible("mnuForces")) state.Hide("sepForces");
  // The entries first, then the top-level menus, each shown only when it
  // holds something to show: a menu bar lays itself out anew at every
  // change of one of its menus.
  const QList<QMenu*> menus = Menus();
  // Holds pointers into the state, which therefore must not be changed from here on.
  std::vector<std::pair<QAction*, const TMenuItemState*>> topLevel;
  for (const auto& [name, item] : state.Items()) {
    QAction* action = MenuItem(QString::fromStdString(name));
    if (!action) continue;
    // An entry that merely opens a sub-menu is not among the top-level menus and is treated as a
    // normal entry below.
    if (action->menu() != nullptr && menus.contains(action->menu())) {
      topLevel.emplace_back(action, &item);
      continue;
    }
    action->setVisible(item.Visible);
    action->setEnabled(item.Enabled);
    if (!item.Caption.empty()) action->setText(QString::fromStdString(item.Caption));
    // An enabled entry passes an empty reason, which clears the tool-tip left from when it was
    // disabled.
    ShowDisabledReason(*action, item.Enabled ? std::string() : item.DisabledReason);
  }
  for (const auto& [action, item] : topLevel) {
    // Can be answered only now that all entries have their final visibility, hence the second
    // loop.
    action->setVisible(item->Visible && HoldsVisibleEntries(*action->menu()));
    action->setEnabled(item->Enabled);
    if (!item->Caption.empty()) action->setText(QString::fromStdString(item->Caption));
  }
  // Covers the menus that have no state here, such as those of the report catalogue.
  for (QMenu* menu : menus) HideEmptyMenu(*menu);
  if (IsShownResultsCallType(context.CallType)) {
    // The scan-line mode follows its entry as the form left it.
    FManipulatorList.EnableManipulatorbyType<TManipulatorScanline>(state.IsEnabled("mnuScanLine"));
    // Called without a sender, which marks it as a menu update and not a change of mode. If the
    // scan line was active and has just been disabled, the default mode takes over.
    CheckActiveManipulator();
  }
}

// Gives a curve entry a fresh sub-menu for the point just picked, or none when there is no
// structure to choose from, so that the entry itself can be clicked. "chart" selects which of the
// two click functions the sub-entries call.
void TFrmVisualizationModel::FillCurveItem(QAction* item, const TCurvePopup& popup, bool chart) {
  if (QMenu* old = item->menu()) {
    item->setMenu(nullptr);
    // Deleted from the event loop and not at once, as the old menu may still be in the middle of
    // handling an event.
    old->deleteLater();
  }
  if (popup.SubItems.empty()) return;
  auto* sub = new QMenu(this);
  for (const TCurveMenuItem& entry : popup.SubItems) {
    QAction* action = sub->addAction(QString::fromStdString(entry.Caption));
    action->setData(entry.Tag);
    action->setProperty("helpContext", entry.HelpContext);
    // The values are copied because "popup" belongs to the caller and is gone when the user
    // clicks. The help context carries the structure type, which UseInCurvesClick converts back.
    connect(action, &QAction::triggered, this, [this, chart, tag = entry.Tag, type = entry.HelpContext] {
      if (chart)
        CreateChartClick(tag, type);
      else
        UseInCurvesClick(tag, type);
    });
  }
  item->setMenu(sub);
}

// Has an effect in 3D views only; a 2D view returns before anything is redrawn.
void TFrmVisualizationModel::ExplodeView(visualization::TDisplayManager::TExplodeType type,
                                         visualization::TDisplayManager::TExplodeDir dir) {
  if (!FIs3D) return;
  if (auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData()))
    view->DisplayManager().Explode(type, dir);
  Invalidate(true);
}

void TFrmVisualizationModel::OnPopupMenuPopup(const QPoint& clientPoint) {
  // Has to come first: the base version hides "Cross section", which is then shown again here if
  // the Tools menu offers its group.
  TFrmVisualization::OnPopupMenuPopup(clientPoint);
  // "Cross section" holds the entries of the Tools menu's group.
  if (QAction* sections = MenuItem("mnuPopupCrossSection"); sections != nullptr && FPopupCrossSections != nullptr) {
    const QAction* group = MenuItem("mnuCrossSectionGroup");
    const bool offered = group != nullptr && group->isVisible() && group->isEnabled();
    sections->setMenu(FPopupCrossSections);
    sections->setVisible(offered);
    sections->setEnabled(offered);
  }
  // In a view without results the curve entries stay hidden, as CreateMenus left them.
  if (!IsResultsCallType(CallType)) return;
  const plot::TPlotRec* rec = nullptr;
  if (plot::TRenderer* renderer = FPlot->Renderer()) {
    std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(clientPoint.x(), clientPoint.y(), 1);
    rec = plot::FindDescribedPlotRec(&picked);
  }
  const auto* nodeSymbol = dynamic_cast<const plot::TPlotRecSymbolNode*>(rec);
  const auto* pointSymbol = dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(rec);
  // The pick is kept in members because the menu opens without waiting and the click comes after
  // this function has returned. Each opening overwrites both, so a pick from an earlier click does
  // not linger.
  FCurvesNode = nodeSymbol != nullptr ? nodeSymbol->Node() : nullptr;
  FCurvesStressPoint = pointSymbol != nullptr ? pointSymbol->StressPoint() : nullptr;
  TCurvePopup popup;
  if (nodeSymbol || pointSymbol) {
    const bool canChart = CurveHooks.CanCreateChart && CurveHooks.CanCreateChart(nodeSymbol != nullptr);
    if (nodeSymbol) {
      const model::TNode* node = nodeSymbol->Node();
      // The node's own number counts; the symbol's is used when the symbol has no node attached.
      const int number = node ? node->ID() : nodeSymbol->GetID();
      std::vector<const model::TStructure*> structures;
      if (CurveHooks.StructuresUsingNode) structures = CurveHooks.StructuresUsingNode(number);
      // Without a hook the list of structures is empty. A symbol without a node is not taken for a
      // soil node.
      popup = CurvePopupForNode(number, node && node->IsSoilNode(), structures, canChart);
    } else {
      popup = CurvePopupForStressPoint(canChart);
    }
  }
  mnuUseinCurves->setVisible(popup.UseInCurvesVisible);
  mnuCreateChart->setVisible(popup.CreateChartVisible);
  FillCurveItem(mnuUseinCurves, popup, false);
  FillCurveItem(mnuCreateChart, popup, true);
}

// Makes the picking mode on first use and adds it to the list, which then owns it; later calls
// just activate it. Without a target for the picked points nothing happens.
void TFrmVisualizationModel::ActivateNodeSelector() {
  if (!FNodeSelectorTarget) return;
  if (!FManipulatorList.HasManipulatorType<TManipulatorNodeStressPointSelector>()) {
    auto selector = std::make_unique<TManipulatorNodeStressPointSelector>(FPlot, FNodeSelectorTarget);
    // This mode is created outside BuildManipulatorList, so it has to be connected to the camera
    // handling separately.
    selector->SetOnCameraChanged([this](plot::TManipulatorBase&) { HandlePlotPanelCameraChange(); });
    selector->OnCoordSelected = [this](const geometry::TVrkPointRec& point) {
      if (OnCurvePointOfInterest) OnCurvePointOfInterest(point);
    };
    FManipulatorList.Add(std::move(selector));
  }
  FManipulatorList.ActivateManipulatorType<TManipulatorNodeStressPointSelector>();
}

// Puts the point picked by the last right click into the curves, for the structure chosen in the
// sub-menu or with 0 and 0 for none.
void TFrmVisualizationModel::UseInCurvesClick(int structureId, int structureType) {
  if (!HasCurvesPick()) return;
  // Read before the selector is made: making it may redraw the plot.
  const model::TNode* node = FCurvesNode;
  const model::TStressPoint* point = FCurvesStressPoint;
  // The picking mode is activated before the point is handed over, so that the point panel is
  // showing by then.
  ActivateNodeSelector();
  // A node goes before a stress point. If there is a node but no hook for nodes, nothing is added.
  if (node != nullptr) {
    if (CurveHooks.UseNodeInCurves)
      CurveHooks.UseNodeInCurves(*node, structureId, static_cast<model::TStructureType>(structureType));
  } else if (point != nullptr && CurveHooks.UseStressPointInCurves) {
    CurveHooks.UseStressPointInCurves(*point);
  }
}

// The chosen structure is not used: the chart is made for the picked point itself. Exactly one of
// the two arguments passed on is set.
void TFrmVisualizationModel::CreateChartClick(int, int) {
  if (!CurveHooks.CreateChart) return;
  if (FCurvesNode != nullptr)
    CurveHooks.CreateChart(FCurvesNode, nullptr);
  else if (FCurvesStressPoint != nullptr)
    CurveHooks.CreateChart(nullptr, FCurvesStressPoint);
}

// Runs at each change of mode, and with a null sender after the menus were adjusted.
void TFrmVisualizationModel::CheckActiveManipulator(plot::TManipulatorBase* sender) {
  // The choice of curve points shows while points are being picked.
  ShowPointPanel(FManipulatorList.Count() > 0 &&
                 dynamic_cast<TManipulatorNodeStressPointSelector*>(&FManipulatorList.ActiveManipulator()) != nullptr);
  // Switching to the distance mode makes the node groups visible. The test for a sender keeps a
  // mere menu update from switching them on again after the user has hidden them.
  if (sender != nullptr && dynamic_cast<TManipulatorDistanceMes*>(&FManipulatorList.ActiveManipulator()) != nullptr)
    if (auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData())) {
      view->VisibilityManager().States().SetVisibilityOf(plot::TGlobalEntityKind::gekNodeGroups, true);
      Invalidate(true);
    }
  // Called last, since it may replace a disabled mode by the default one, and that change comes
  // back here with the new mode.
  TFrmVisualization::CheckActiveManipulator(sender);
}

bool TFrmVisualizationModel::FormKeyDown(int key, plot::TShiftState shift) {
  // Qt gives a letter key the code of its capital, with or without Shift; Shift arrives separately
  // in "shift". Other keys are reported as unused.
  if (key < 'A' || key > 'Z') return false;
  const TModelViewKeyAction action = ModelViewKeyAction(static_cast<char>(key), shift, FIs3D, ForcesViewVisible);
  if (action == TModelViewKeyAction::mkaNone) return false;
  using TType = visualization::TDisplayManager::TExplodeType;
  using TDir = visualization::TDisplayManager::TExplodeDir;
  // The program hears of the action first; exploding and redrawing follow, so a redraw already
  // shows what the callback changed.
  if (OnKeyAction) OnKeyAction(action);
  switch (action) {
    case TModelViewKeyAction::mkaExplodeOut: ExplodeView(TType::exExplode, TDir::exOut); break;
    case TModelViewKeyAction::mkaExplodeIn: ExplodeView(TType::exExplode, TDir::exIn); break;
    case TModelViewKeyAction::mkaImplodeOut: ExplodeView(TType::exImplode, TDir::exOut); break;
    case TModelViewKeyAction::mkaImplodeIn: ExplodeView(TType::exImplode, TDir::exIn); break;
    default:
      // The callback is what changes the soil's visibility; here the view is only drawn anew.
      if (action == TModelViewKeyAction::mkaAllSoilVisible || action == TModelViewKeyAction::mkaNoSoilVisible)
        Invalidate(true);
      break;
  }
  // True marks the key as used, so keyPressEvent does not pass it to the base class.
  return true;
}

// Tells the view factory how to make the window for model view data. It has to be called before
// the first such view is created.
void RegisterModelViewForm() {
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataModel>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<TMDIViewBase> {
        // A cast to a reference throws std::bad_cast if the data is of another kind.
        auto& model = dynamic_cast<visualization::TVisualizationDataModel&>(*data);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsModel;
        modes.Is3D = model.Is3D();
        modes.CallType = static_cast<int>(model.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        // A model view of results draws new cross sections (a view of
        // another kind built on model view data does not).
        modes.CrossSectionTool = typeid(model) == typeid(visualization::TVisualizationDataModel) &&
                                 IsShownResultsCallType(model.Project().DisplayProjectData().CallType);
        // Plot data and camera are fetched before the data is moved into the form. The move passes
        // on ownership while the object stays where it is, so both references remain valid as long
        // as the form keeps the data.
        plot::TPlotData& plotData = model.PlotData();
        plot::TPlotWorld& camera = model.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationModel>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
}

}  // namespace vrk::views::gui
