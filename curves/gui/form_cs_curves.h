#pragma once
// TFormCSCurves: the result view of cross-section curves ("Curve (cross
// section)"): one quantity along a cross section, one curve per chosen
// step, in the chart of its view data (TVisualizationDataCSCurves).
//
// Menus (the main window shows them while the view is active): "&Edit"
// ("&Copy..."), "&View" ("&Reset view", "&Table", "Legend", "Legend in
// chart", "Value &indication"), "For&mat" ("Settings...", F3), "Develop"
// ("Export menu", Ctrl+Alt+J; shown only while SetExportMenu set one),
// then the result menus of the view the curves came from: a click on a
// quantity cuts every step again for it and draws the curves anew. A view
// of a stored chart has no result menus and no "Select steps". The pop-up
// menu over the chart holds "&Copy", "Select steps" and the same view and
// settings entries.
//
// The main window's "Save chart", "Reset view" (while zoomed), "Table",
// "Settings" and "Extreme values" act on the view (MainViewButtonState,
// MainViewButtonClicked). "&Table" and a double click on a curve open the
// table of the curves (one row per sample position, a value column per
// step) in a model table window of the view, once per curve hit. Main
// thread only.

#include <QList>
#include <functional>
#include <memory>
#include <string>

#include "curves/gui/visualization_cs_curves.h"
#include "views/gui/frm_mdi_view_base.h"

class QAction;
class QMenu;

namespace vrk::curves::gui {

class TFrmExtremeValueTable;

class TFormCSCurves : public views::gui::TFrmMDIViewBase {
  Q_OBJECT
 public:
  TFormCSCurves(std::unique_ptr<TVisualizationDataCSCurves> data, visualization::IVisualizationProject* project,
                QWidget* parent = nullptr);
  ~TFormCSCurves() override;

  TVisualizationDataCSCurves& CurvesData() const;
  TGraph& Graph() const { return *FGraph; }
  TVisualizationCurveChart& Chart() const { return *CurvesData().Chart(); }

  // ---- menus ----
  QList<QMenu*> ChildMenus() const override { return FMenus; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  // An entry of the menus, the result menus or the pop-up menu by its
  // object name (result entries are named "mnuResult<quantity>"); null
  // when there is none.
  QAction* MenuItem(const QString& name) const;
  // The result menus (none for a stored chart).
  const QList<QMenu*>& ResultMenus() const { return FResultMenus; }

  // ---- commands ----
  void CopyChart();
  void OnResetViewClick();
  // The table of the curves in a model table window of the view.
  void OnTableClick();
  void ShowExtremeValuesTable();
  // "Select steps": the step choice starting from the view's; when steps
  // were chosen the curves are made for them.
  void SelectSteps();
  // The modal "Settings" dialog on the chart tab, or on the active curve's.
  void ShowSettings(bool activeCurveTab);
  // A result menu entry: the curves of "contourType" for the steps shown.
  void SwitchContourType(model::TContourType contourType);
  // The double click at "at" (chart pixels).
  void DoubleClickAt(const QPointF& at);
  TFrmExtremeValueTable* ExtremeValueTable() const { return FFrmExtremeTable; }

  // The chart list is to be written after "Save chart"; false with "error"
  // when writing failed.
  std::function<bool(std::string& error)> OnSaveCharts;
  void SetExportMenu(std::function<void()> exportMenu);

  // ---- views::TMDIViewBase ----
  // "<call type>, cross section curves", with the phase and step in front
  // when the project has them.
  std::string GetDescription() const override;
  void ReInitializeDisplay() override {}
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {}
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

 private:
  void CreateMenus();
  void CreateResultMenus();
  void FillResultMenu(QMenu& menu, const TCsCurvesResultMenuItem& item);
  QAction* AddAction(const char* name, const char* caption);

  QList<QMenu*> FMenus;
  QList<QMenu*> FResultMenus;
  QMenu* FPopupMenu = nullptr;
  QAction* actResetView = nullptr;
  QAction* actTable = nullptr;
  QAction* actLegend = nullptr;
  QAction* actLegendInChart = nullptr;
  QAction* actValueIndication = nullptr;
  QAction* actSettings = nullptr;
  QAction* actSelectSteps = nullptr;
  QAction* mnuExportMenu = nullptr;
  QMenu* FDevelopMenu = nullptr;
  std::function<void()> FExportMenu;
  TFrmExtremeValueTable* FFrmExtremeTable = nullptr;
  TGraph* FGraph = nullptr;
};

// Lets the view factory make cross-section curves views of
// TVisualizationDataCSCurves.
void RegisterCSCurvesViews();

// The cross-section curves view showing "graph" among "views"; null when
// none does.
TFormCSCurves* FindCSCurvesView(const std::vector<views::TMDIViewBase*>& views, const TGraph& graph);

}  // namespace vrk::curves::gui
