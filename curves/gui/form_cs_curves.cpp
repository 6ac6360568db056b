/*
 * Shows cross section curves as a chart in a view window and turns menu, button and mouse input
 * into calls on the view data behind CurvesData(). Commands that change the steps, the contour
 * type or the settings work on that data first, then refresh the caption and the main form's
 * controls. The chart, the graph and the visualization call back into the form through functions
 * set in the constructor. The graph stays in the chart list after the form is gone, so the
 * destructor has to take its callback off again.
 */
#include "curves/gui/form_cs_curves.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

#include "curves/crosssection/cs_curves_table.h"
#include "curves/gui/curve_chart_data.h"
#include "curves/gui/curve_options_dialog.h"
#include "curves/gui/curve_table_windows.h"
#include "curves/gui/step_selection_dialog.h"
#include "reports/gui/menu_adapter.h"
#include "reports/rich_text_conversions.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "tables/gui/model_table_form.h"
#include "tables/table_project.h"
#include "views/view_factory.h"

namespace vrk::curves::gui {

namespace {

QString CsCurvesFormText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

}  // namespace

TFormCSCurves::TFormCSCurves(std::unique_ptr<TVisualizationDataCSCurves> data,
                             visualization::IVisualizationProject* project, QWidget* parent)
    : TFrmMDIViewBase(std::move(data), project, parent) {
  setObjectName("FormCSCurves");
  setWindowTitle(CsCurvesFormText("Curve (cross section)"));
  TVisualizationDataCSCurves& curves = CurvesData();
  curves.Initialize();
  TVisualizationCurveChart& chart = Chart();
  setWidget(&chart);
  chart.SetShowValues(true);
  chart.OnDoubleClick = [this](QMouseEvent* event) { DoubleClickAt(event->position()); };
  // Whether mvbResetView is available depends on the chart's zoom (MainViewButtonState), so the
  // main form has to ask again after each zoom and each undo.
  chart.OnZoom = [this] { UpdateMainFormControls(); };
  chart.OnUndoZoom = [this] { UpdateMainFormControls(); };
  chart.OnCustomClickLegend = [this](int legendIndex) {
    // Legend entries count from 0 and curves from 1, so a click on entry 0 makes curve 1 active.
    // It is set before ShowSettings, which fills the dialog's tabs for the active curve.
    Graph().SettingsFlags.ActiveCurve = legendIndex + 1;
    ShowSettings(true);
  };
  chart.setContextMenuPolicy(Qt::CustomContextMenu);
  // With this policy Qt sends a signal instead of opening a menu itself. The position is relative
  // to the chart, while popup needs screen coordinates.
  connect(&chart, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { FPopupMenu->popup(Chart().mapToGlobal(at)); });
  // Kept as a pointer of the form's own because the destructor still needs the graph when the view
  // data is already freed.
  FGraph = curves.Graph();
  // The preview the curves manager shows of the chart once it is saved.
  if (FGraph != nullptr)
    FGraph->OnCreateMetaFile = [this](TGraph& graph) {
      // Without view data or a chart there is nothing to draw, so the preview stored in the graph
      // is returned unchanged.
      TVisualizationCurveChart* shown = VisualizationData() != nullptr ? CurvesData().Chart() : nullptr;
      return shown != nullptr ? ChartPreviewPicture(*shown) : graph.Preview();
    };
  // Created once and reused; with the form as its parent it is deleted together with it.
  FFrmExtremeTable = new TFrmExtremeValueTable(this);
  FFrmExtremeTable->hide();
  curves.VisualizationCSCurves()->OnRefreshed = [this] {
    // A hidden table is not kept up to date, since ShowExtremeValuesTable fills it whenever it
    // opens. The curve count is tested first because std::clamp is undefined when its upper bound
    // is below 1, the lower one. After a refresh that leaves 3 curves, an active curve of 5
    // becomes 3, and 0 becomes 1.
    if (FFrmExtremeTable->isVisible() && Graph().NrCurves() > 0)
      FFrmExtremeTable->UpdateTable(&CurvesData().CurvesProject(), Graph(),
                                    std::clamp(Graph().SettingsFlags.ActiveCurve, 1, Graph().NrCurves()));
  };
  // Comes before CreateResultMenus, which appends to the FMenus list that CreateMenus assigns as a
  // whole; the other way round the result menus would be lost from it.
  CreateMenus();
  CreateResultMenus();
  // The check marks take their first state from the chart. setChecked does not emit "triggered",
  // the signal connected in CreateMenus, so nothing is written back to the chart here.
  actLegend->setChecked(chart.ShowLegend());
  actLegendInChart->setChecked(chart.ShowLegendInChart());
  actValueIndication->setChecked(chart.ShowValues());
}

TFormCSCurves::~TFormCSCurves() {
  // The view list frees the view data first; the chart stays in the chart
  // list.
  if (VisualizationData() != nullptr)
    if (TVisualizationCSCurves* visualization = CurvesData().VisualizationCSCurves())
      visualization->OnRefreshed = nullptr;
  // The callback captures this form. Left in place, it would be called on a destroyed object the
  // next time the graph makes its preview. The extreme value table still exists at this point, as
  // child widgets are deleted after this body.
  if (FGraph != nullptr) {
    FGraph->OnCreateMetaFile = nullptr;
    FFrmExtremeTable->ReleaseGraph(*FGraph);
  }
}

// The cast holds because the constructor accepts no other type of view data. The result is
// dereferenced, so code that can run after the view data is freed, such as the destructor, tests
// VisualizationData() first.
TVisualizationDataCSCurves& TFormCSCurves::CurvesData() const {
  return *static_cast<TVisualizationDataCSCurves*>(VisualizationData());
}

QAction* TFormCSCurves::AddAction(const char* name, const char* caption) {
  auto* action = new QAction(CsCurvesFormText(caption), this);
  // MenuItem finds actions by this name, which is not translated, unlike the caption.
  action->setObjectName(name);
  return action;
}

// The view, legend and settings actions are single objects placed both in the menus and in the
// pop-up menu, so check marks and states agree without further code. Copy has an action for each
// place, and only the one in the Edit menu has the shortcut.
void TFormCSCurves::CreateMenus() {
  actResetView = AddAction("actResetView", "&Reset view");
  actResetView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  actTable = AddAction("actTable", "&Table");
  actTable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  actLegend = AddAction("actLegend", "Legend");
  actLegendInChart = AddAction("actLegendInChart", "Legend in chart");
  actValueIndication = AddAction("actValueIndication", "Value &indication");
  for (QAction* check : {actLegend, actLegendInChart, actValueIndication}) check->setCheckable(true);
  actSettings = AddAction("actSettings", "Settings...");
  actSettings->setShortcut(QKeySequence(Qt::Key_F3));
  actSettings->setStatusTip(CsCurvesFormText("Change settings for a current curve"));
  actSelectSteps = AddAction("actSelectSteps", "Select steps");
  // A stored chart has no section to cut for other steps.
  actSelectSteps->setVisible(!CurvesData().IsGraphFromCurvesManager() && CurvesData().ConnectionData() != nullptr);

  auto* edit = new QMenu(CsCurvesFormText("&Edit"), this);
  edit->menuAction()->setObjectName("mnuEdit");
  QAction* copy = edit->addAction(CsCurvesFormText("&Copy..."));
  copy->setObjectName("mnuCopy");
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  auto* view = new QMenu(CsCurvesFormText("&View"), this);
  view->menuAction()->setObjectName("mnuView");
  for (const char* zoom : {"mnuZoomIn", "mnuZoomOut"}) {
    // One side is made a std::string so that the text is compared; two plain character pointers
    // would compare addresses.
    QAction* item = view->addAction(CsCurvesFormText(zoom == std::string("mnuZoomIn") ? "Zoom &in" : "Zoom &out"));
    item->setObjectName(zoom);
    item->setVisible(false);
  }
  view->addAction(actResetView);
  view->addSeparator();
  view->addAction(actTable);
  view->addAction(actLegend);
  view->addAction(actLegendInChart);
  view->addAction(actValueIndication);
  auto* format = new QMenu(CsCurvesFormText("For&mat"), this);
  format->menuAction()->setObjectName("mnuFormat");
  format->addAction(actSettings);
  FDevelopMenu = new QMenu(CsCurvesFormText("Develop"), this);
  FDevelopMenu->menuAction()->setObjectName("mnuDevelop");
  // Stays hidden until SetExportMenu is given a function.
  FDevelopMenu->menuAction()->setVisible(false);
  mnuExportMenu = FDevelopMenu->addAction(CsCurvesFormText("Export menu"));
  mnuExportMenu->setObjectName("mnuExportMenu");
  mnuExportMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
  // The list that MenuItem searches; the pop-up menu is not part of it and is added there.
  FMenus = {edit, view, format, FDevelopMenu};

  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName("PopupMenuChart");
  QAction* popupCopy = FPopupMenu->addAction(CsCurvesFormText("&Copy"));
  popupCopy->setObjectName("mnuPopupCopy");
  popupCopy->setStatusTip(CsCurvesFormText("Copy the chart to the clipboard"));
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(actSelectSteps);
  auto* popupView = FPopupMenu->addMenu(CsCurvesFormText("&View"));
  popupView->menuAction()->setObjectName("mnuPopupView");
  popupView->addAction(actResetView);
  popupView->addSeparator();
  for (QAction* action : {actTable, actLegend, actLegendInChart, actValueIndication}) popupView->addAction(action);
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(actSettings);

  connect(copy, &QAction::triggered, this, &TFormCSCurves::CopyChart);
  connect(popupCopy, &QAction::triggered, this, &TFormCSCurves::CopyChart);
  connect(actResetView, &QAction::triggered, this, &TFormCSCurves::OnResetViewClick);
  connect(actTable, &QAction::triggered, this, &TFormCSCurves::OnTableClick);
  connect(actSettings, &QAction::triggered, this, [this] { ShowSettings(false); });
  connect(actSelectSteps, &QAction::triggered, this, &TFormCSCurves::SelectSteps);
  connect(actLegend, &QAction::triggered, this, [this](bool checked) { Chart().SetShowLegend(checked); });
  connect(actLegendInChart, &QAction::triggered, this, [this](bool checked) { Chart().SetShowLegendInChart(checked); });
  connect(actValueIndication, &QAction::triggered, this, [this](bool checked) { Chart().SetShowValues(checked); });
  connect(mnuExportMenu, &QAction::triggered, this, [this] {
    // Reads the member when the action is triggered, so a function set or replaced after this
    // connection is the one called.
    if (FExportMenu) FExportMenu();
  });
}

// Builds a menu for each top item of the connection data. A chart from the curves manager, or a
// view without connection data, gets none.
void TFormCSCurves::CreateResultMenus() {
  const TCsCurvesConnectionData* connection = CurvesData().ConnectionData();
  if (CurvesData().IsGraphFromCurvesManager() || connection == nullptr) return;
  for (const TCsCurvesResultMenuItem& item : connection->ResultMenuItems) {
    auto* menu = new QMenu(reports::gui::MenuCaptionText(item.Caption), this);
    // The tag makes the name, so the menu of an item with tag 12 is found as "mnuResult12".
    menu->menuAction()->setObjectName(QString("mnuResult%1").arg(item.Tag));
    menu->menuAction()->setVisible(item.Visible);
    FillResultMenu(*menu, item);
    FResultMenus.append(menu);
    FMenus.append(menu);
  }
}

// Calls itself for entries that have entries of their own, so menus can nest to any depth. Hidden
// entries are created too and only set invisible.
void TFormCSCurves::FillResultMenu(QMenu& menu, const TCsCurvesResultMenuItem& item) {
  for (const TCsCurvesResultMenuItem& entry : item.Items) {
    if (entry.Caption == "-") {
      menu.addSeparator()->setVisible(entry.Visible);
      continue;
    }
    QAction* action = nullptr;
    if (!entry.Items.empty()) {
      QMenu* sub = menu.addMenu(reports::gui::MenuCaptionText(entry.Caption));
      FillResultMenu(*sub, entry);
      // A submenu is represented by its menu action, so the name and visibility below are set in
      // the same way for both kinds of entry.
      action = sub->menuAction();
    } else {
      action = menu.addAction(reports::gui::MenuCaptionText(entry.Caption));
    }
    action->setObjectName(QString("mnuResult%1").arg(entry.Tag));
    action->setVisible(entry.Visible);
    // Only a clickable entry without a submenu switches the contour type, which is its tag cast to
    // TContourType. The lambda holds that value itself and does not refer to the entry once the
    // menu is built.
    if (entry.Clickable && entry.Items.empty()) {
      const auto contourType = static_cast<model::TContourType>(entry.Tag);
      connect(action, &QAction::triggered, this, [this, contourType] { SwitchContourType(contourType); });
    }
  }
}

// An empty function hides the Develop menu again.
void TFormCSCurves::SetExportMenu(std::function<void()> exportMenu) {
  FExportMenu = std::move(exportMenu);
  FDevelopMenu->menuAction()->setVisible(static_cast<bool>(FExportMenu));
}

// Searches level by level: submenus found on the way are appended to the list being walked. The
// pop-up menu comes after the form's other top menus, and the first match wins. The answer is null
// when no item has the name.
QAction* TFormCSCurves::MenuItem(const QString& name) const {
  // A copy, so the submenus appended below don't end up in FMenus.
  QList<QMenu*> menus = FMenus;
  menus.append(FPopupMenu);
  // Goes by index because append can move the list's storage, which would invalidate iterators.
  for (int i = 0; i < menus.size(); ++i) {
    QMenu* menu = menus[i];
    if (menu->menuAction()->objectName() == name) return menu->menuAction();
    for (QAction* action : menu->actions()) {
      if (action->objectName() == name) return action;
      if (action->menu() != nullptr) menus.append(action->menu());
    }
  }
  return nullptr;
}

void TFormCSCurves::CopyChart() {
  visualization::TPrintRecord record;
  CurvesData().VisualizationCSCurves()->PlotToClipboardBM(record);
}

void TFormCSCurves::OnResetViewClick() {
  Chart().UndoZoom();
  UpdateMainFormControls();
}

void TFormCSCurves::OnTableClick() {
  tables::ITableProject* tableProject = CurvesData().CurvesProject().TableProject();
  TCsCurveGraphState* state = Graph().CsCurveGraphState();
  // Without a table project, its data model or the cross section state of the graph there is
  // nothing to tabulate, and the command does nothing.
  if (tableProject == nullptr || tableProject->DataModel() == nullptr || state == nullptr) return;
  // A new form is made on each call, so several tables can be open side by side.
  auto* form = new tables::gui::TFrmModelTable(
      this, tables::TTabelDataModel::Make<TTableDataCSCurves>(*tableProject, state->CrossSectionCurvesData()));
  form->show();
  form->raise();
}

void TFormCSCurves::ShowExtremeValuesTable() {
  // UpdateTable takes a curve number from 1 on, and a chart without curves has none to give.
  if (Graph().NrCurves() == 0) return;
  FFrmExtremeTable->show();
  FFrmExtremeTable->raise();
  FFrmExtremeTable->UpdateTable(&CurvesData().CurvesProject(), Graph(),
                                std::clamp(Graph().SettingsFlags.ActiveCurve, 1, Graph().NrCurves()));
}

void TFormCSCurves::SelectSteps() {
  TVisualizationDataCSCurves& data = CurvesData();
  // The same condition hides actSelectSteps in CreateMenus; keep the two alike.
  if (data.IsGraphFromCurvesManager() || data.ConnectionData() == nullptr) return;
  const TStepSelectionResult chosen =
      SelectStepsForCurves(data.CurvesProject().StepSelectionSource(), data.StepSelectionProperties(), this);
  // An empty choice ends here, before anything is stored, so the earlier steps and selection
  // properties stay as they were.
  if (chosen.Steps.empty()) return;
  // Stored so that the next opening of the dialog starts from these properties.
  data.StepSelectionProperties() = chosen.Properties;
  data.VisualizationCSCurves()->HandleOnSelectStep(chosen.Steps, chosen.Properties.PhaseSelectionStyle);
  RefreshCaption();
  UpdateMainFormControls();
}

void TFormCSCurves::ShowSettings(bool activeCurveTab) {
  TVisualizationCurveChart* chart = &Chart();
  TfrmCurveOpt dialog(
      this, Graph(),
      [chart](double& xMin, double& xMax, double& yMin, double& yMax) {
        chart->AxisRange(TAxisSide::asBottom, xMin, xMax);
        chart->AxisRange(TAxisSide::asLeft, yMin, yMax);
      },
      activeCurveTab ? fmFocusActiveCurveTab : fmFocusChartTab);
  TVisualizationDataCSCurves& data = CurvesData();
  if (data.ConnectionData() != nullptr || data.IsGraphFromCurvesManager())
    dialog.OfferCrossSectionSteps(data.CurvesProject().StepSelectionSource(), data.StepSelectionProperties(),
                                  [this](const model::TStepList& steps, TPhaseSelectionStyle style) {
                                    CurvesData().VisualizationCSCurves()->HandleOnSelectStep(steps, style);
                                  });
  dialog.FillTabs(Graph().SettingsFlags.ActiveCurve);
  dialog.exec();
  // Done whatever exec returned, as the step callback can already have changed the curves while
  // the dialog was open.
  RefreshCaption();
  UpdateMainFormControls();
}

void TFormCSCurves::SwitchContourType(model::TContourType contourType) {
  TVisualizationDataCSCurves& data = CurvesData();
  // Set before ReInitialize, which is given no contour type of its own and has to find the new one
  // in the view data.
  data.SetContourType(contourType);
  data.ReInitialize();
  RefreshCaption();
  UpdateMainFormControls();
}

void TFormCSCurves::DoubleClickAt(const QPointF& at) {
  // The table opens once for every curve hit.
  TVisualizationCurveChart& chart = Chart();
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    const TChartSeries& series = chart.Series(i);
    // Clicked answers below 0 when the position misses the series. Series kept out of the legend
    // are passed over even when hit.
    if (!series.ShowInLegend || chart.Clicked(series, at) < 0) continue;
    OnTableClick();
  }
}

// Puts the parts together from front to back and leaves out empty ones together with their comma.
// With the call type name "Results", the title "A-A" and the phase step "Phase 1" it reads "Phase
// 1, Results, A-A, cross section curves"; without title and phase step, "Results, cross section
// curves".
std::string TFormCSCurves::GetDescription() const {
  ICurvesProject& project = CurvesData().CurvesProject();
  // The section (the chart's title) tells the curves of two sections apart.
  const std::string title = Graph().GetChartTitle();
  const std::string description =
      title.empty()
          ? runtime::Format(runtime::TranslateUiText("%s, cross section curves"), {project.CallTypeName()})
          : runtime::Format(runtime::TranslateUiText("%s, %s, cross section curves"), {project.CallTypeName(), title});
  const std::string phaseStep = project.PhaseStepDescription();
  return phaseStep.empty() ? description : runtime::Format("%s, %s", {phaseStep, description});
}

void TFormCSCurves::PrintDisplay(visualization::TCopyDestination destination,
                                 const visualization::TPrintRecord& record) {
  TVisualizationCSCurves& visualization = *CurvesData().VisualizationCSCurves();
  switch (destination) {
    case visualization::TCopyDestination::cdClipBoard: visualization.PlotToClipboardBM(record); break;
    case visualization::TCopyDestination::cdExport: {
      visualization.ExportPlot(AskChartExportFileName(this, CsCurvesFormText("Export curve"), "CrossSectionCurve.svg"),
                               record);
      break;
    }
    case visualization::TCopyDestination::cdPrinter:
      // Nothing is printed when no Printer function is set or when it returns null.
      if (QPrinter* printer = Printer ? Printer() : nullptr) visualization.PlotToPrinter(record, *printer);
      break;
    default: break;
  }
}

std::optional<std::string> TFormCSCurves::PlotToGraphic(const visualization::TPrintRecord& record) {
  const QByteArray svg = CurvesData().VisualizationCSCurves()->PlotToGraphic(record);
  // An empty drawing is reported as "no value", so callers don't receive an empty text as a
  // picture.
  if (svg.isEmpty()) return std::nullopt;
  // Copied with its length, so the text would not end early at a zero byte.
  return std::string(svg.constData(), static_cast<std::size_t>(svg.size()));
}

// Works in two steps: SaveGraph on the visualization, then OnSaveCharts. When no OnSaveCharts is
// set, the second step is left out without a message; when it fails, its error text is shown.
void TFormCSCurves::SaveChart() {
  CurvesData().VisualizationCSCurves()->SaveGraph();
  std::string error;
  if (OnSaveCharts && !OnSaveCharts(error))
    runtime::ShowErrorMessage(runtime::TranslateUiText("The charts could not be saved: ") + error);
}

// Has to match MainViewButtonClicked: a button whose second value can be true here needs a case
// there. mvbScale always has false and accordingly has no case.
views::gui::TFrmMDIViewBase::TMainViewButtonState TFormCSCurves::MainViewButtonState(TMainViewButton button) const {
  switch (button) {
    case TMainViewButton::mvbSaveChart:
    case TMainViewButton::mvbTable:
    case TMainViewButton::mvbChartSettings:
    case TMainViewButton::mvbExtremeValues: return {true, true};
    case TMainViewButton::mvbResetView: return {true, Chart().Zoomed()};
    case TMainViewButton::mvbScale: return {true, false};
    default: return {};
  }
}

void TFormCSCurves::MainViewButtonClicked(TMainViewButton button) {
  switch (button) {
    case TMainViewButton::mvbSaveChart: SaveChart(); break;
    case TMainViewButton::mvbResetView: OnResetViewClick(); break;
    case TMainViewButton::mvbTable: OnTableClick(); break;
    case TMainViewButton::mvbChartSettings: ShowSettings(false); break;
    case TMainViewButton::mvbExtremeValues: ShowExtremeValuesTable(); break;
    default: break;
  }
}

void TFormCSCurves::FormActivate() {
  TFrmMDIViewBase::FormActivate();
  Chart().update();
}

bool TFormCSCurves::MayClose() { return MayCloseChartView(Graph(), OnSaveCharts); }

void TFormCSCurves::OfferToSave() { SaveChartViewBeforeForcedClose(Graph(), OnSaveCharts); }

void RegisterCSCurvesViews() {
  views::TViewFactory::RegisterViewCreator<TVisualizationDataCSCurves>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<views::TMDIViewBase> {
        // The factory picks this creator for TVisualizationDataCSCurves, which makes the cast
        // valid. Ownership goes from "data" straight into the new pointer and from there into the
        // form.
        std::unique_ptr<TVisualizationDataCSCurves> curves(static_cast<TVisualizationDataCSCurves*>(data.release()));
        return std::make_unique<TFormCSCurves>(std::move(curves), project);
      });
}

// Compares graphs by address, so an equal copy of a chart does not match. Views of other kinds are
// passed over, and null means that no view in the list shows the graph. The views must still have
// their view data, which CurvesData() dereferences.
TFormCSCurves* FindCSCurvesView(const std::vector<views::TMDIViewBase*>& views, const TGraph& graph) {
  for (views::TMDIViewBase* view : views)
    if (auto* form = dynamic_cast<TFormCSCurves*>(view))
      if (form->CurvesData().Graph() == &graph) return form;
  return nullptr;
}

}  // namespace vrk::curves::gui
