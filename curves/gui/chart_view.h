#pragma once
// TFrmChart: the result view that shows one chart of the project's charts.
// The chart (TGraph) belongs to the project's chart list; the view's data
// (TVisualizationDataCurves) owns the chart control and fills it; the view
// puts the control into its window and offers the chart's commands.
//
// Menus ("&Edit", "&View", "For&mat"; the main window shows them while the
// view is active) and a pop-up menu over the chart. Entries whose window or
// dialog the program does not have yet are not made; adding a curve from
// the current or another project is offered for charts of normal curves. "Dynamic results" (the figures of the
// frequency analysis) is shown for Fourier charts only. The legend and value indication entries come in pairs (main
// menu and pop-up menu) that always show the same check mark, which the chart control follows.
//
// The view offers the main window's "Save chart", "Reset view", "Table",
// "Settings", "Extreme values" and, for a chart of Arias intensities,
// "Arias" buttons (MainViewButtonState, MainViewButtonClicked); "Reset
// view" is enabled while the chart is zoomed, and a zoom or its undoing
// asks the main window to read the states again (OnMainViewButtonsChanged).
//
// Tool windows: the table of points (one window for the program, made on
// first use), the extreme values table and the Arias duration dialog (one
// each per view, made hidden with it). "&Table" and a double click on a
// curve point show the table of points; a double click on an extreme value
// mark shows the extreme values table at that value. While shown they
// follow the chart's changes and the view's activation; they hide when
// another window is activated, unless one of them is.
//
// "Develop" ("Export menu", Ctrl+Alt+J) is a developer aid the program
// offers in a beta build only (SetExportMenu); it stays hidden otherwise.
//
// The chart's OnChanged and OnCreateMetaFile events point at the view
// while it lives. Main thread only.

#include <QList>
#include <functional>
#include <memory>
#include <string>

#include "curves/gui/curve_chart_data.h"
#include "views/gui/frm_mdi_view_base.h"

class QAction;
class QMenu;

namespace vrk::curves::gui {

class TFrmAriasDurationDialog;
class TFrmExtremeValueTable;
class TFrmTable;

class TFrmChart : public views::gui::TFrmMDIViewBase {
  Q_OBJECT
 public:
  TFrmChart(std::unique_ptr<TVisualizationDataCurves> data, visualization::IVisualizationProject* project,
            QWidget* parent = nullptr);
  ~TFrmChart() override;

  TVisualizationDataCurves& ChartData() const;
  TGraph& Graph() const { return ChartData().Graph(); }
  TVisualizationCurveChart& Chart() const { return *ChartData().Chart(); }

  // The chart's change handler: menus for the graph type, then the chart
  // drawn again. Raises ECurvesError "Fatal error: unknown graph type: %d"
  // for a graph type the view does not know.
  void UpdateGraph();
  // The menus for the graph type (see UpdateGraph).
  void UpdateMenusForGraphType();

  // ---- menus ----
  const QList<QMenu*>& Menus() const { return FMenus; }
  QList<QMenu*> ChildMenus() const override { return FMenus; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  // An entry of the menus or the pop-up menu by its object name; null when
  // there is none.
  QAction* MenuItem(const QString& name) const;
  // Enables the clipboard entries for the clipboard's text: at least two
  // lines, the first with two tab-separated fields. Runs when the Edit menu
  // or the pop-up menu opens.
  void UpdateClipboardItems();

  // ---- commands ----
  // The chart as a bitmap on the clipboard.
  void CopyChart();
  void AddCurveFromClipboard();
  // "Add curve from current project": the curve generation wizard for a
  // new curve; offered for charts of normal curves, and of Fourier spectra
  // and Arias intensities in the dynamic project kinds, of a project with
  // curves.
  void AddCurveFromCurrentProject();
  // "Add curve from another project": its points chosen before the
  // calculation, or "all" of them; offered while the program lets the user
  // choose another project.
  void AddCurveFromAnotherProject(bool all);
  bool CanAddCurveFromProject() const;
  void OnResetViewClick();
  // The table of points for the chart and its active curve.
  void OnTableClick();
  void OnExtremeValuesTableClick();
  // Only for a chart of Arias intensities.
  void OnAriasDurationDialogClick();
  // The modal "Settings" dialog; "activeCurveTab" selects the tab of the
  // active curve instead of the chart tab.
  void ShowSettings(bool activeCurveTab);
  // The current ranges of the bottom and of the left axis.
  void GetScale(double& xMin, double& xMax, double& yMin, double& yMax) const;
  // The chart's identifier; empty without a chart.
  std::string GetGraphID() const { return Graph().CurrentChartW; }
  bool LegendActive() const { return Chart().ShowLegend(); }

  // The chart list is to be written after "Save chart"; the view marks the
  // chart saved first. False with "error" when writing failed.
  std::function<bool(std::string& error)> OnSaveCharts;
  // "Export menu" of the Develop menu runs "exportMenu" (the main window
  // puts its menus with the view's on the clipboard); the Develop menu is
  // shown exactly while one is set.
  void SetExportMenu(std::function<void()> exportMenu);

  // ---- views::TMDIViewBase ----
  std::string GetDescription() const override;
  void ReInitializeDisplay() override;
  void UnitsChanged(const runtime::units::TUnitConverter& oldUnits,
                    const runtime::units::TUnitConverter& newUnits) override;
  void PrintDisplay(visualization::TCopyDestination destination, const visualization::TPrintRecord& record) override;
  // The chart is copied, exported and printed (on the Printer the main
  // window sets).
  bool CanPrintDisplay() const override { return true; }
  std::optional<std::string> PlotToGraphic(const visualization::TPrintRecord& record) override;
  void SaveChart() override;
  // A changed chart asks whether to save it (MayCloseChartView); false:
  // Cancel, the view stays open.
  bool MayClose() override;
  // A changed chart asks whether to save it, Yes or No
  // (SaveChartViewBeforeForcedClose).
  void OfferToSave() override;

  // ---- views::gui::TFrmMDIViewBase ----
  TMainViewButtonState MainViewButtonState(TMainViewButton button) const override;
  void MainViewButtonClicked(TMainViewButton button) override;
  void FormActivate() override;
  void FormDeactivate() override;

  // The tool windows; null before first use.
  static TFrmTable* PointTable();
  TFrmExtremeValueTable* ExtremeValueTable() const { return FFrmExtremeTable; }
  TFrmAriasDurationDialog* AriasDurationDialog() const { return FFrmAriasDuration; }
  // The double click at "at" (chart pixels): see the file comment.
  void DoubleClickAt(const QPointF& at);

 private:
  void CreateMenus();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption);
  // Both entries of a pair take "checked"; the chart control follows.
  void SetLegend(bool checked);
  void SetLegendInChart(bool checked);
  void SetValueIndication(bool checked);
  void ChartDoubleClicked(QMouseEvent* event);
  // The visible tool windows show the chart again.
  void RefreshToolWindows();

  TGraph* FGraph = nullptr;
  QList<QMenu*> FMenus;
  QMenu* FPopupMenu = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuAddCurvefromClipboard = nullptr;
  QAction* mnuAddCurve = nullptr;
  QAction* mnuPopupChartAddFromCurrentProject = nullptr;
  QAction* AddCurvefromAnotherProject1 = nullptr;
  QAction* mnuPopupChartAddFromAnotherProject = nullptr;
  QAction* mnuPopupChartAddFromAnotherProjectAll = nullptr;
  QAction* mnuResetView = nullptr;
  QAction* mnuLegend = nullptr;
  QAction* mnuLegendinChart = nullptr;
  QAction* mnuValueindication = nullptr;
  QAction* mnuPopupCopy = nullptr;
  QAction* mnuPopupFromClipboard = nullptr;
  QAction* mnuPopupResetView = nullptr;
  QAction* mnuPopupLegend = nullptr;
  QAction* mnuPopupLegendinChart = nullptr;
  QAction* ppmValueIndication = nullptr;
  QAction* mnuTable = nullptr;
  QAction* mnuDynamicResults = nullptr;
  QAction* sepDynamics = nullptr;
  QAction* mnuPopupTable = nullptr;
  QAction* mnuCurveSettings = nullptr;
  QAction* mnuPopupFormatCurve = nullptr;
  QAction* mnuExportmenu = nullptr;
  std::function<void()> FExportMenu;
  TFrmExtremeValueTable* FFrmExtremeTable = nullptr;
  TFrmAriasDurationDialog* FFrmAriasDuration = nullptr;
};

// Lets the view factory make chart views of TVisualizationDataCurves.
void RegisterChartViews();

// The chart view showing "graph" among the windows of "views"; null when
// none does.
TFrmChart* FindChartView(const std::vector<views::TMDIViewBase*>& views, const TGraph& graph);

}  // namespace vrk::curves::gui
