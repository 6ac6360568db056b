/*
 * Runs the window around one curve chart: its menus, the main window's buttons, the tables and
 * dialogs that go with the chart, and its printing, export and saving. Changes to the graph come
 * back through its OnChanged callback to UpdateGraph, which adapts the menus, redraws, and
 * refreshes the tool windows and buttons; code that edits the graph therefore mostly leaves the
 * drawing to that notice. The point table is shared by all chart views, while the extreme value
 * table and the Arias dialog belong to one view. ActiveCurve, counted from 1, is the shared choice
 * of curve that these windows follow.
 */
#include "curves/gui/chart_view.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

#include "curves/curves_errors.h"
#include "curves/gui/arias_duration_dialog.h"
#include "curves/gui/curve_generation_wizard.h"
#include "curves/gui/curve_options_dialog.h"
#include "curves/gui/curve_table_windows.h"
#include "curves/gui/phase_dialogs.h"
#include "reports/proposed_file_name.h"
#include "reports/rich_text_conversions.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "views/view_factory.h"

namespace vrk::curves::gui {

namespace {

QString ChartViewText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// The table of points, one for the program.
QPointer<TFrmTable>& PointTableWindow() {
  // A QPointer turns null by itself when the window it points to is deleted, so callers test it
  // for null and OnTableClick can create the table anew.
  static QPointer<TFrmTable> window;
  return window;
}

// The clipboard holds a curve: two lines or more, the first with two
// tab-separated fields.
bool ClipboardHoldsCurve(const QString& text) {
  // Empty lines are dropped, so a trailing line break does not count as a second line.
  // "x\ty\n1\t2\n" passes with two lines and two fields; "Title\n1\t2" fails because its first
  // line has a single field. Later lines are not looked at.
  const QStringList lines = text.split(QRegularExpression("\r\n|\n|\r"), Qt::SkipEmptyParts);
  return lines.size() >= 2 && lines.front().split('\t').size() >= 2;
}

}  // namespace

TFrmChart::TFrmChart(std::unique_ptr<TVisualizationDataCurves> data, visualization::IVisualizationProject* project,
                     QWidget* parent)
    : TFrmMDIViewBase(std::move(data), project, parent) {
  setObjectName("FrmChart");
  setWindowTitle(ChartViewText("Chart"));
  TVisualizationCurveChart& chart = Chart();
  setWidget(&chart);
  chart.SetShowValues(true);
  // These callbacks capture "this" and reach the chart through the view's own accessors, so they
  // are meaningful just as long as the view lives.
  chart.OnDoubleClick = [this](QMouseEvent* event) { ChartDoubleClicked(event); };
  // "Reset view" on the main window follows the zoomed state.
  chart.OnZoom = [this] { UpdateMainFormControls(); };
  chart.OnUndoZoom = [this] { UpdateMainFormControls(); };
  chart.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&chart, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The popup menu is opened by hand here, so its clipboard item is brought up to date first;
    // the Edit menu does the same through aboutToShow.
    UpdateClipboardItems();
    FPopupMenu->popup(Chart().mapToGlobal(at));
  });
  TGraph& graph = Graph();
  // Kept as a plain pointer for the destructor, which can no longer get at the graph through the
  // view's data.
  FGraph = &graph;
  graph.OnChanged = [this](TGraph&) { UpdateGraph(); };
  graph.OnCreateMetaFile = [this](TGraph&) { return ChartPreviewPicture(Chart()); };
  // A click on a curve's legend entry opens the settings on its tab.
  chart.OnCustomClickLegend = [this](int legendIndex) {
    // Legend entries count from 0, ActiveCurve from 1. It has to be set before ShowSettings, which
    // fills the dialog's tabs from it.
    Graph().SettingsFlags.ActiveCurve = legendIndex + 1;
    ShowSettings(true);
  };
  FFrmExtremeTable = new TFrmExtremeValueTable(this);
  FFrmExtremeTable->hide();
  FFrmAriasDuration = new TFrmAriasDurationDialog(this);
  FFrmAriasDuration->hide();
  // Another window of the multi-document area becomes the active one.
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    if (before.testFlag(Qt::WindowActive) && !now.testFlag(Qt::WindowActive)) FormDeactivate();
  });
  // Creates the actions that the lines below mark, so it must come first. The marks are read from
  // the chart, and setChecked does not emit "triggered", so the setters are not called back.
  CreateMenus();
  mnuLegend->setChecked(chart.ShowLegend());
  mnuPopupLegend->setChecked(chart.ShowLegend());
  mnuLegendinChart->setChecked(chart.ShowLegendInChart());
  mnuPopupLegendinChart->setChecked(chart.ShowLegendInChart());
  mnuValueindication->setChecked(chart.ShowValues());
  ppmValueIndication->setChecked(chart.ShowValues());
  UpdateMenusForGraphType();
}

TFrmChart::~TFrmChart() {
  // The window's state changes while the base classes close it must not
  // reach this view any more.
  disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
  // The chart outlives the view (and its data, which the view list frees
  // first) in the chart list.
  FGraph->OnChanged = nullptr;
  // Both callbacks capture this view. Left in place, the next change of the surviving graph would
  // call into a destroyed object.
  FGraph->OnCreateMetaFile = nullptr;
  // The tool windows hold the graph too and are told to let go of it. The shared table may never
  // have been opened, or may be gone already, hence the null test.
  if (TFrmTable* table = PointTableWindow()) table->ReleaseGraph(*FGraph);
  FFrmExtremeTable->ReleaseGraph(*FGraph);
  FFrmAriasDuration->ReleaseGraph(*FGraph);
}

TVisualizationDataCurves& TFrmChart::ChartData() const {
  // The cast needs no check because the constructor accepts nothing but TVisualizationDataCurves
  // for the base class to hold.
  return *static_cast<TVisualizationDataCurves*>(VisualizationData());
}

// The object name is the key by which MenuItem finds an action, so it stays untranslated while the
// caption goes through the translation.
QAction* TFrmChart::AddItem(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(ChartViewText(caption));
  action->setObjectName(name);
  return action;
}

// Builds the four main menus and the popup menu, then connects the actions. Several commands exist
// in both places as two separate actions with one handler, so state such as a check mark,
// visibility or enabling has to be set on both.
void TFrmChart::CreateMenus() {
  auto* edit = new QMenu(ChartViewText("&Edit"), this);
  edit->setObjectName("mnuEditMain");
  mnuCopy = AddItem(edit, "mnuCopy", "&Copy...");
  edit->addSeparator()->setObjectName("N1");
  mnuAddCurve = AddItem(edit, "mnuAddCurve", "Add curve from current project");
  AddCurvefromAnotherProject1 = AddItem(edit, "AddCurvefromAnotherProject1", "Add curve from another project...");
  mnuAddCurvefromClipboard = AddItem(edit, "mnuAddCurvefromClipboard", "Add curve from clipboard");
  connect(edit, &QMenu::aboutToShow, this, &TFrmChart::UpdateClipboardItems);

  auto* view = new QMenu(ChartViewText("&View"), this);
  view->setObjectName("mnuViewMain");
  mnuResetView = AddItem(view, "mnuResetView", "&Reset view");
  view->addSeparator()->setObjectName("mnuSeparator2");
  mnuDynamicResults = AddItem(view, "mnuDynamicResults", "Dynamic results");
  sepDynamics = view->addSeparator();
  sepDynamics->setObjectName("sepDynamics");
  mnuTable = AddItem(view, "mnuTable", "&Table");
  mnuLegend = AddItem(view, "mnuLegend", "&Legend");
  mnuLegendinChart = AddItem(view, "mnuLegendinChart", "Legend in chart");
  mnuValueindication = AddItem(view, "mnuValueindication", "&Value indication");
  auto* format = new QMenu(ChartViewText("For&mat"), this);
  format->setObjectName("mnuFormat");
  mnuCurveSettings = AddItem(format, "mnuCurveSettings", "&Settings...");
  auto* develop = new QMenu(ChartViewText("Develop"), this);
  develop->setObjectName("mnuDevelop");
  develop->menuAction()->setObjectName("mnuDevelop");
  // Stays hidden until SetExportMenu supplies a function to run.
  develop->menuAction()->setVisible(false);
  mnuExportmenu = AddItem(develop, "mnuExportmenu", "Export menu");
  mnuExportmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
  // The order matters: SetExportMenu takes the last entry to be the Develop menu.
  FMenus = {edit, view, format, develop};

  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName("PopupMenuChart");
  mnuPopupCopy = AddItem(FPopupMenu, "mnuPopupCopy", "&Copy");
  mnuPopupCopy->setStatusTip(ChartViewText("Copy the chart to the clipboard"));
  FPopupMenu->addSeparator()->setObjectName("mnuSeparator9");
  auto* addCurve = FPopupMenu->addMenu(ChartViewText("Add curve"));
  addCurve->menuAction()->setObjectName("mnuPopupAddCurve");
  mnuPopupChartAddFromCurrentProject =
      AddItem(addCurve, "mnuPopupChartAddFromCurrentProject", "From current project...");
  mnuPopupChartAddFromCurrentProject->setStatusTip(ChartViewText("Adds a curve from the current project"));
  mnuPopupChartAddFromAnotherProject =
      AddItem(addCurve, "mnuPopupChartAddFromAnotherProject", "From another project (pre-calc)...");
  mnuPopupChartAddFromAnotherProjectAll =
      AddItem(addCurve, "mnuPopupChartAddFromAnotherProjectAll", "From another project (all)...");
  for (QAction* other : {mnuPopupChartAddFromAnotherProject, mnuPopupChartAddFromAnotherProjectAll})
    other->setStatusTip(ChartViewText("Adds a curve from another project"));
  mnuPopupFromClipboard = AddItem(addCurve, "mnuPopupFromClipboard", "From clipboard");
  auto* popupView = FPopupMenu->addMenu(ChartViewText("&View"));
  popupView->menuAction()->setObjectName("mnuPopupView");
  mnuPopupResetView = AddItem(popupView, "mnuPopupResetView", "&Reset view");
  mnuPopupResetView->setStatusTip(ChartViewText("Resets the zoom factor to 1:1"));
  mnuPopupTable = AddItem(popupView, "mnuPopupTable", "&Table");
  mnuPopupTable->setStatusTip(ChartViewText("Show the point coordinate table"));
  mnuPopupLegend = AddItem(popupView, "mnuPopupLegend", "&Legend");
  mnuPopupLegendinChart = AddItem(popupView, "mnuPopupLegendinChart", "Legend in chart");
  ppmValueIndication = AddItem(popupView, "ppmValueIndication", "&Value indication");
  FPopupMenu->addSeparator()->setObjectName("N2");
  mnuPopupFormatCurve = AddItem(FPopupMenu, "mnuPopupFormatCurve", "Settings...");
  mnuPopupFormatCurve->setStatusTip(ChartViewText("Change settings for a current curve"));

  for (QAction* check :
       {mnuLegend, mnuLegendinChart, mnuValueindication, mnuPopupLegend, mnuPopupLegendinChart, ppmValueIndication})
    check->setCheckable(true);
  connect(mnuCopy, &QAction::triggered, this, &TFrmChart::CopyChart);
  connect(mnuPopupCopy, &QAction::triggered, this, &TFrmChart::CopyChart);
  connect(mnuAddCurvefromClipboard, &QAction::triggered, this, &TFrmChart::AddCurveFromClipboard);
  connect(mnuAddCurve, &QAction::triggered, this, &TFrmChart::AddCurveFromCurrentProject);
  connect(mnuPopupChartAddFromCurrentProject, &QAction::triggered, this, &TFrmChart::AddCurveFromCurrentProject);
  // The flag tells the two popup variants apart: false stands for the "(pre-calc)" choice, true
  // for "(all)". The Edit menu offers the first one.
  connect(AddCurvefromAnotherProject1, &QAction::triggered, this, [this] { AddCurveFromAnotherProject(false); });
  connect(mnuPopupChartAddFromAnotherProject, &QAction::triggered, this, [this] { AddCurveFromAnotherProject(false); });
  connect(mnuPopupChartAddFromAnotherProjectAll, &QAction::triggered, this,
          [this] { AddCurveFromAnotherProject(true); });
  connect(mnuPopupFromClipboard, &QAction::triggered, this, &TFrmChart::AddCurveFromClipboard);
  connect(mnuResetView, &QAction::triggered, this, &TFrmChart::OnResetViewClick);
  connect(mnuTable, &QAction::triggered, this, &TFrmChart::OnTableClick);
  connect(mnuDynamicResults, &QAction::triggered, this, [this] {
    TfrmDynResults dialog(this, Graph());
    dialog.exec();
  });
  connect(mnuPopupTable, &QAction::triggered, this, &TFrmChart::OnTableClick);
  connect(mnuCurveSettings, &QAction::triggered, this, [this] { ShowSettings(false); });
  connect(mnuPopupFormatCurve, &QAction::triggered, this, [this] { ShowSettings(false); });
  connect(mnuPopupResetView, &QAction::triggered, this, &TFrmChart::OnResetViewClick);
  // A checkable action has toggled its own mark when "triggered" arrives.
  connect(mnuLegend, &QAction::triggered, this, &TFrmChart::SetLegend);
  connect(mnuPopupLegend, &QAction::triggered, this, &TFrmChart::SetLegend);
  connect(mnuLegendinChart, &QAction::triggered, this, &TFrmChart::SetLegendInChart);
  connect(mnuPopupLegendinChart, &QAction::triggered, this, &TFrmChart::SetLegendInChart);
  connect(mnuValueindication, &QAction::triggered, this, &TFrmChart::SetValueIndication);
  connect(ppmValueIndication, &QAction::triggered, this, &TFrmChart::SetValueIndication);
  connect(mnuExportmenu, &QAction::triggered, this, [this] {
    // The function is looked up at the moment of the click, so SetExportMenu may set, replace or
    // clear it after the menus were built.
    if (FExportMenu) FExportMenu();
  });
}

void TFrmChart::SetExportMenu(std::function<void()> exportMenu) {
  FExportMenu = std::move(exportMenu);
  // An empty function converts to false and hides the Develop menu again.
  FMenus.back()->menuAction()->setVisible(static_cast<bool>(FExportMenu));
}

QAction* TFrmChart::MenuItem(const QString& name) const {
  // Works on a copy of the list, so the submenus appended during the search do not end up in
  // FMenus.
  QList<QMenu*> menus = FMenus;
  menus.append(FPopupMenu);
  // Searches level by level: submenus found on the way are appended and visited later, which is
  // why the loop uses an index and asks for the size each time. "mnuPopupFromClipboard", for
  // example, is not in the popup menu itself; its "Add curve" submenu is appended there and yields
  // the action in a later round.
  for (int i = 0; i < menus.size(); ++i) {
    QMenu* menu = menus[i];
    if (menu->objectName() == name || menu->menuAction()->objectName() == name) return menu->menuAction();
    for (QAction* action : menu->actions()) {
      if (action->objectName() == name) return action;
      if (action->menu() != nullptr) menus.append(action->menu());
    }
  }
  return nullptr;
}

void TFrmChart::UpdateClipboardItems() {
  const bool curve = ClipboardHoldsCurve(QGuiApplication::clipboard()->text());
  mnuAddCurvefromClipboard->setEnabled(curve);
  mnuPopupFromClipboard->setEnabled(curve);
}

void TFrmChart::UpdateMenusForGraphType() {
  // Dynamic results and the separator below them are shown or hidden together, so that no stray
  // line stays in the View menu for other graph types.
  const bool fourier = Graph().GraphType() == gtFourierPower || Graph().GraphType() == gtFourierAmplitude;
  mnuDynamicResults->setVisible(fourier);
  sepDynamics->setVisible(fourier);
  const bool fromProject = CanAddCurveFromProject();
  mnuAddCurve->setVisible(fromProject);
  mnuPopupChartAddFromCurrentProject->setVisible(fromProject);
  // Another project can be offered only where the wizard fits this chart at all, so the second
  // condition builds on the first.
  const bool fromOther = fromProject && ChartData().Project().CanChooseOtherProject();
  for (QAction* other :
       {AddCurvefromAnotherProject1, mnuPopupChartAddFromAnotherProject, mnuPopupChartAddFromAnotherProjectAll})
    other->setVisible(fromOther);
  // Changes nothing for the known types; it makes a graph type that was added elsewhere but not
  // considered here fail loudly. A new type needs a case in this list.
  switch (Graph().GraphType()) {
    case gtNormal:
    case gtFourierPower:
    case gtFourierAmplitude:
    case gtArias:
    case gtPSA:
    case gtDRF:
    case gtAmplification:
    case gtCrossSectionCurves: break;
    default:
      throw ECurvesError(
          runtime::FormatDot("Fatal error: unknown graph type: %d", {static_cast<int>(Graph().GraphType())}));
  }
}

void TFrmChart::UpdateGraph() {
  // Comes first because it throws for an unknown graph type, in which case nothing is drawn.
  UpdateMenusForGraphType();
  ChartData().DrawChart();
  RefreshCaption();
  RefreshToolWindows();
  // The "Arias" button follows the graph type.
  UpdateMainFormControls();
}

void TFrmChart::RefreshToolWindows() {
  TFrmTable* table = PointTableWindow();
  // The table is shared, so it is refreshed only while it shows this view's graph; otherwise this
  // view would take it away from another chart.
  if (table != nullptr && table->isVisible() && table->Graph() == &Graph())
    table->UpdateTable(Graph(), Graph().SettingsFlags.ActiveCurve);
  // The curve count is tested before the clamp because std::clamp needs its lower bound not to
  // exceed the upper one; with no curves the range would be 1 to 0.
  if (FFrmExtremeTable->isVisible() && Graph().NrCurves() > 0)
    FFrmExtremeTable->UpdateTable(&ChartData().Project(), Graph(),
                                  std::clamp(Graph().SettingsFlags.ActiveCurve, 1, Graph().NrCurves()));
  if (FFrmAriasDuration->isVisible()) {
    // The graph may have changed its type while the dialog was open, and SetState throws for
    // anything but Arias. The dialog is hidden then.
    if (Graph().GraphType() == gtArias)
      FFrmAriasDuration->SetState(Graph());
    else
      FFrmAriasDuration->hide();
  }
}

TFrmTable* TFrmChart::PointTable() { return PointTableWindow(); }

void TFrmChart::OnTableClick() {
  QPointer<TFrmTable>& table = PointTableWindow();
  // The first view that asks creates the table; later ones reuse it and redirect it to their own
  // project and graph with the calls below.
  if (!table) table = new TFrmTable(this);
  table->SetProjectManager(&ChartData().Project());
  table->show();
  table->raise();
  table->UpdateTable(Graph(), Graph().SettingsFlags.ActiveCurve);
}

void TFrmChart::OnExtremeValuesTableClick() {
  // Without curves there is nothing to list, and the clamp below would have an empty range.
  if (Graph().NrCurves() == 0) return;
  FFrmExtremeTable->show();
  FFrmExtremeTable->raise();
  FFrmExtremeTable->UpdateTable(&ChartData().Project(), Graph(),
                                std::clamp(Graph().SettingsFlags.ActiveCurve, 1, Graph().NrCurves()));
}

void TFrmChart::OnAriasDurationDialogClick() {
  if (Graph().GraphType() != gtArias || Graph().NrCurves() == 0) return;
  // The clamped number is stored in the graph, since SetState reads it from there and would
  // otherwise report an invalid index and close. With 3 curves, 0 becomes 1 and 5 becomes 3.
  Graph().SettingsFlags.ActiveCurve = std::clamp(Graph().SettingsFlags.ActiveCurve, 1, Graph().NrCurves());
  FFrmAriasDuration->show();
  FFrmAriasDuration->raise();
  FFrmAriasDuration->SetState(Graph());
}

void TFrmChart::ShowSettings(bool activeCurveTab) {
  // The dialog lives on the stack and exec() blocks until it is closed, so the callbacks below may
  // capture it by reference; they are members of the dialog and end with it.
  TfrmCurveOpt dialog(
      this, Graph(),
      [this](double& xMin, double& xMax, double& yMin, double& yMax) { GetScale(xMin, xMax, yMin, yMax); },
      activeCurveTab ? fmFocusActiveCurveTab : fmFocusChartTab);
  // The callbacks are set just where the wizard can serve this chart, under the same conditions
  // that UpdateMenusForGraphType applies to the menu items.
  if (CanAddCurveFromProject()) {
    dialog.OnAddFromCurrentProject = [this, &dialog] {
      return curves::gui::AddCurveFromCurrentProject(&dialog, ChartData().Project(), Graph());
    };
    if (ChartData().Project().CanChooseOtherProject())
      dialog.OnAddFromAnotherProject = [this, &dialog](bool all) {
        return curves::gui::AddCurveFromAnotherProject(&dialog, ChartData().Project(), Graph(), all);
      };
    dialog.OnRegenerate = [this, &dialog](int curveNo) {
      return RegenerateCurve(&dialog, ChartData().Project(), Graph(), curveNo);
    };
  }
  dialog.FillTabs(Graph().SettingsFlags.ActiveCurve);
  dialog.exec();
  // The settings can have changed what the menus and buttons depend on, so both are brought up to
  // date after the dialog closes.
  UpdateMenusForGraphType();
  UpdateMainFormControls();
}

void TFrmChart::FormActivate() {
  TFrmMDIViewBase::FormActivate();
  RefreshToolWindows();
  Chart().update();
  UpdateMenusForGraphType();
}

void TFrmChart::FormDeactivate() {
  TFrmMDIViewBase::FormDeactivate();
  QWidget* active = QApplication::activeWindow();
  TFrmTable* table = PointTableWindow();
  // Clicking into one of the chart's own tool windows also deactivates the view. Hiding them then
  // would take away the very window the user has just turned to.
  const bool toolActive =
      active != nullptr && (active == table || active == FFrmExtremeTable || active == FFrmAriasDuration);
  if (toolActive) return;
  // The shared table is left alone if it has meanwhile been given to another chart.
  if (table != nullptr && table->Graph() == &Graph()) table->hide();
  FFrmExtremeTable->hide();
  FFrmAriasDuration->hide();
}

// Called by the main menu item and by its popup twin. The one clicked has its new mark already;
// setting both keeps the twin in step, and since setChecked does not emit "triggered" there is no
// loop.
void TFrmChart::SetLegend(bool checked) {
  mnuLegend->setChecked(checked);
  mnuPopupLegend->setChecked(checked);
  Chart().SetShowLegend(checked);
}

void TFrmChart::SetLegendInChart(bool checked) {
  mnuLegendinChart->setChecked(checked);
  mnuPopupLegendinChart->setChecked(checked);
  Chart().SetShowLegendInChart(checked);
}

void TFrmChart::SetValueIndication(bool checked) {
  mnuValueindication->setChecked(checked);
  ppmValueIndication->setChecked(checked);
  Chart().SetShowValues(checked);
}

void TFrmChart::CopyChart() {
  visualization::TPrintRecord record;
  ChartData().PlotToClipboardBM(record);
}

void TFrmChart::AddCurveFromClipboard() {
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  // The menu item's state can be out of date by the time it is used, so the clipboard text is
  // tested again. It is read once, and the text tested is the one that is added.
  if (!ClipboardHoldsCurve(QString::fromStdString(text))) return;
  // The chart's change notice draws it again.
  Graph().AddCurveFromClipboard(text);
}

bool TFrmChart::CanAddCurveFromProject() const {
  // The wizard has pages for normal curves, and in the dynamic project
  // kinds for Fourier spectra and Arias intensities.
  const TGraphType type = Graph().GraphType();
  // Arias intensities and the Fourier types need one of these two project kinds, whereas a normal
  // chart passes in any project. PSA, DRF, amplification and cross-section charts never pass.
  const bool dynamicKind = Graph().ProjectType() == model::pt2DKindB || Graph().ProjectType() == model::pt3DKindD;
  const bool paged =
      type == gtNormal || (dynamicKind && (type == gtFourierPower || type == gtFourierAmplitude || type == gtArias));
  // The project also has to have a curves manager; without one the commands are hidden and the add
  // methods return at once.
  return paged && ChartData().Project().CurvesManager() != nullptr;
}

void TFrmChart::AddCurveFromCurrentProject() {
  if (!CanAddCurveFromProject()) return;
  // The chart's change notice draws the new curve.
  curves::gui::AddCurveFromCurrentProject(this, ChartData().Project(), Graph());
}

void TFrmChart::AddCurveFromAnotherProject(bool all) {
  if (!CanAddCurveFromProject()) return;
  curves::gui::AddCurveFromAnotherProject(this, ChartData().Project(), Graph(), all);
}

void TFrmChart::OnResetViewClick() {
  Chart().UndoZoom();
  // Resetting changes the zoomed state from which MainViewButtonState derives the "Reset view"
  // button.
  UpdateMainFormControls();
}

views::gui::TFrmMDIViewBase::TMainViewButtonState TFrmChart::MainViewButtonState(TMainViewButton button) const {
  switch (button) {
    case TMainViewButton::mvbSaveChart: return {true, true};
    // The second value follows the zoom, so this button changes with OnZoom and OnUndoZoom, which
    // both ask the main window to refresh its controls.
    case TMainViewButton::mvbResetView: return {true, Chart().Zoomed()};
    case TMainViewButton::mvbTable:
    case TMainViewButton::mvbChartSettings:
    case TMainViewButton::mvbExtremeValues: return {true, true};
    case TMainViewButton::mvbAriasDuration: {
      // Both values follow the graph type, matching OnAriasDurationDialogClick, which ignores the
      // click for other types.
      const bool arias = Graph().GraphType() == gtArias;
      return {arias, arias};
    }
    default: return TFrmMDIViewBase::MainViewButtonState(button);
  }
}

// Handles the same buttons as MainViewButtonState and passes the rest to the base class. A button
// added to one of the two switches needs its case in the other.
void TFrmChart::MainViewButtonClicked(TMainViewButton button) {
  switch (button) {
    case TMainViewButton::mvbSaveChart: SaveChart(); break;
    case TMainViewButton::mvbResetView: OnResetViewClick(); break;
    case TMainViewButton::mvbTable: OnTableClick(); break;
    case TMainViewButton::mvbChartSettings: ShowSettings(false); break;
    case TMainViewButton::mvbExtremeValues: OnExtremeValuesTableClick(); break;
    case TMainViewButton::mvbAriasDuration: OnAriasDurationDialogClick(); break;
    default: TFrmMDIViewBase::MainViewButtonClicked(button); break;
  }
}

void TFrmChart::GetScale(double& xMin, double& xMax, double& yMin, double& yMax) const {
  Chart().AxisRange(TAxisSide::asBottom, xMin, xMax);
  Chart().AxisRange(TAxisSide::asLeft, yMin, yMax);
}

void TFrmChart::ChartDoubleClicked(QMouseEvent* event) { DoubleClickAt(event->position()); }

void TFrmChart::DoubleClickAt(const QPointF& at) {
  // The first extreme value mark under the mouse, else the first curve
  // point, makes its curve the active one and shows its value in the
  // matching table. The marks come first: they lie on curve points, which
  // would otherwise always be hit before them.
  TVisualizationCurveChart& chart = Chart();
  // Two passes over the series: the first looks at extreme value marks alone, the second at series
  // that are shown in the legend. The first hit ends the search, so at most one table opens.
  for (const bool extremes : {true, false})
    for (int i = 0; i < chart.SeriesCount(); ++i) {
      const TChartSeries& series = chart.Series(i);
      if (extremes ? !IsExtremeValueSeries(series) : !series.ShowInLegend) continue;
      const int point = chart.Clicked(series, at);
      if (point < 0) continue;
      // Tag is the curve's index from 0, so Tag 2 makes curve 3 the active one. This precedes the
      // table calls, which fill their table for the active curve.
      Graph().SettingsFlags.ActiveCurve = series.Tag + 1;
      if (extremes) {
        OnExtremeValuesTableClick();
        // The table is shown and filled first, so that the row to go to exists. Extreme values are
        // located by their coordinates, curve points by curve number and point index.
        FFrmExtremeTable->GotoPoint(series.XValue(point), series.YValue(point));
      } else {
        OnTableClick();
        // The position in the drawn series is converted to an index of the curve's data before the
        // table looks it up. OnTableClick has just made sure that the table exists.
        PointTableWindow()->GotoPoint(series.Tag + 1, ChartData().GetIndexFromChart(series.Tag, point));
      }
      return;
    }
}

std::string TFrmChart::GetDescription() const {
  const std::string title = reports::StripSpecialChars(Graph().GetChartTitle());
  // Tested after the special characters are stripped, so a title made up of nothing else also
  // falls back to "Chart". The export file name is built from this text too.
  return title.empty() ? runtime::TranslateUiText("Chart") : title;
}

void TFrmChart::ReInitializeDisplay() { ChartData().DrawChart(); }

void TFrmChart::UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) {
  // Neither converter is needed here: drawing the chart again is all this view does about a change
  // of units.
  ChartData().DrawChart();
}

void TFrmChart::PrintDisplay(visualization::TCopyDestination destination, const visualization::TPrintRecord& record) {
  switch (destination) {
    case visualization::TCopyDestination::cdClipBoard: ChartData().PlotToClipboardBM(record); break;
    case visualization::TCopyDestination::cdExport: {
      // Named as its printout is: after the chart's description.
      const QString proposal = QString::fromStdString(reports::ProposedFileName(GetDescription(), ".svg"));
      ChartData().ExportPlot(AskChartExportFileName(this, ChartViewText("Export curve"), proposal), record);
      break;
    }
    case visualization::TCopyDestination::cdPrinter:
      // Printer is a callback that may be unset and may return null; in both cases nothing is
      // printed.
      if (QPrinter* printer = Printer ? Printer() : nullptr) ChartData().PlotToPrinter(record, *printer);
      break;
    default: break;
  }
}

std::optional<std::string> TFrmChart::PlotToGraphic(const visualization::TPrintRecord& record) {
  const QImage image = ChartData().PlotToPNG(record);
  QByteArray bytes;
  // The buffer writes into "bytes" without owning it, so "bytes" has to be declared first and
  // outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Saving fails for an empty image, for instance; the caller then gets no value rather than an
  // empty picture.
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  // The length is passed explicitly because PNG data contains zero bytes, at which a string built
  // from the pointer alone would end.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void TFrmChart::SaveChart() {
  // The graph is saved first, then OnSaveCharts is asked to store the charts. Without that
  // callback the second step is skipped silently; if it fails, its error text is shown.
  Graph().Save();
  std::string error;
  if (OnSaveCharts && !OnSaveCharts(error))
    runtime::ShowErrorMessage(runtime::TranslateUiText("The charts could not be saved: ") + error);
}

bool TFrmChart::MayClose() { return MayCloseChartView(Graph(), OnSaveCharts); }

void TFrmChart::OfferToSave() { SaveChartViewBeforeForcedClose(Graph(), OnSaveCharts); }

void RegisterChartViews() {
  views::TViewFactory::RegisterViewCreator<TVisualizationDataCurves>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<views::TMDIViewBase> {
        // Ownership moves from the base pointer to the typed one in a single step. The static cast
        // relies on the factory calling this creator just for the data type it is registered
        // under.
        std::unique_ptr<TVisualizationDataCurves> chart(static_cast<TVisualizationDataCurves*>(data.release()));
        auto form = std::make_unique<TFrmChart>(std::move(chart), project);
        // The constructor sets up the menus but does not draw, so a new view gets its first
        // drawing and caption here.
        form->UpdateGraph();
        return form;
      });
}

// Compares addresses, not contents, so two charts with equal curves stay distinct. Views of other
// kinds are skipped by the dynamic cast, and the result is null if no view shows the graph.
TFrmChart* FindChartView(const std::vector<views::TMDIViewBase*>& views, const TGraph& graph) {
  for (views::TMDIViewBase* view : views)
    if (auto* form = dynamic_cast<TFrmChart*>(view))
      if (&form->Graph() == &graph) return form;
  return nullptr;
}

}  // namespace vrk::curves::gui
