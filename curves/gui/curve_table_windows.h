#pragma once
// The two table windows of a chart view, one tab per curve of the chart:
//
// TFrmTable ("Points - [<project file> - <chart title>]"): the values of
// one curve, its points step by step, or the computed values of a
// spectrum (Fourier spectra, response spectra, amplification, Arias
// intensity; the "Step" column is then hidden). In a table of steps the
// user deletes rows (the Delete key or "&Delete rows" of the grid's
// pop-up menu) and writes the rows left back into the curve ("&Update
// chart"), which changes the chart; leaving the curve (another tab, a new
// fill, closing) with rows deleted asks "Point values have changed. Do
// you want to update the curve?". The program keeps one such window.
//
// TFrmExtremeValueTable ("Extreme values"): the minima and maxima of one
// curve as a table of x and y.
//
// Both: "C&lose", "&Print" (TGridPrinter) and "&Copy" (the table
// on the clipboard, as Ctrl+C; Ctrl+A selects all). Neither owns the chart:
// the chart view refreshes them (UpdateTable) and hides them with itself.
// Main thread only.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "curves/charts/curve_chart_fill.h"
#include "curves/charts/curves_project.h"
#include "curves/charts/extreme_values_table.h"

class QPrinter;
class QPushButton;
class QTabBar;

namespace vrk::tables::gui {
class TTableGrid;
}

namespace vrk::curves::gui {

// Prints a table of a chart's curve: the print dialog (or "chooser", which
// sets the printer up and answers whether to print), then the grid page by
// page inside the program's table frame, which names the project, "<chart
// title> (<curve title>)" and the page. "There is no default printer
// available." when the system has no printer.
class TGridPrinter {
 public:
  TGridPrinter(QWidget* owner, ICurvesProject* project, TGraph& graph, int activeCurve);
  void Print(tables::gui::TTableGrid& grid, const std::function<bool(QPrinter&)>& chooser = {});

 private:
  QWidget* FOwner;
  ICurvesProject* FProject;
  TGraph& FGraph;
  int FActiveCurve;
};

class TFrmTable : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmTable(QWidget* parent = nullptr);
  ~TFrmTable() override;

  // The project whose file names the window (not owned; may be null).
  void SetProjectManager(ICurvesProject* project) { FProject = project; }
  // Shows curve "activeCurve" (1-based; below 1 the first) of "graph",
  // which must outlive the window's use of it or be replaced first. The
  // chart's active curve follows. Runs only while the window is visible.
  void UpdateTable(TGraph& graph, int activeCurve);
  // Shows curve "curve" (1-based) and selects the row of row "pointID" of
  // the table.
  void GotoPoint(int curve, int pointID);
  // Forgets the chart (its view closes): nothing is asked or written back.
  void ReleaseGraph(const TGraph& graph);

  // Deletes the selected rows of a table of steps; edits are then pending.
  void DeleteSelectedRows();
  // Writes pending edits back into the curve shown (the chart changes).
  void UpdateChart();
  bool ValuesChanged() const { return FValsChanged; }

  TGraph* Graph() const { return FGraph; }
  int ActiveCurve() const { return FActiveCurve; }
  TCurveTable& Table() { return FTable; }
  tables::gui::TTableGrid* Grid() const { return FTableGrid; }
  QTabBar* Tabs() const { return FTabs; }
  // "&Print"; "chooser" as TGridPrinter takes it.
  void PrintTable(const std::function<bool(QPrinter&)>& chooser = {});

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The question of pending edits; yes writes them back.
  void AskForPendingEdits();
  // The data rows of the grid's selection.
  std::vector<int> SelectedRows();

  ICurvesProject* FProject = nullptr;
  TGraph* FGraph = nullptr;
  int FActiveCurve = 0;
  bool FValsChanged = false;
  bool FFilling = false;
  TCurveTable FTable;
  QTabBar* FTabs = nullptr;
  tables::gui::TTableGrid* FTableGrid = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btPrint = nullptr;
  QPushButton* btCopy = nullptr;
};

class TFrmExtremeValueTable : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmExtremeValueTable(QWidget* parent = nullptr);
  ~TFrmExtremeValueTable() override;

  // Shows curve "activeCurveIndex" (1-based) of "graph"; a number outside
  // the chart's curves shows "Active curve index %d is not valid" and
  // closes the window.
  void UpdateTable(ICurvesProject* project, TGraph& graph, int activeCurveIndex);
  // Selects the row of the extreme value at (x, y); nothing when none is
  // there.
  void GotoPoint(double x, double y);
  void ReleaseGraph(const TGraph& graph);

  TGraph* Graph() const { return FGraph; }
  int ActiveCurveIndex() const { return FActiveCurveIndex; }
  TExtremeValuesTable& Table() { return FTable; }
  tables::gui::TTableGrid* Grid() const { return FTableGrid; }
  QTabBar* Tabs() const { return FTabs; }
  void PrintTable(const std::function<bool(QPrinter&)>& chooser = {});

 private:
  void ShowCurveTable(int index);

  ICurvesProject* FProject = nullptr;
  TGraph* FGraph = nullptr;
  int FActiveCurveIndex = 0;
  bool FFilling = false;
  std::vector<TCurveExtremeValuesInfo> FExtremeValuesInfos;
  TExtremeValuesTable FTable;
  QTabBar* FTabs = nullptr;
  tables::gui::TTableGrid* FTableGrid = nullptr;
  QPushButton* btClose = nullptr;
  QPushButton* btPrint = nullptr;
  QPushButton* btCopy = nullptr;
};

}  // namespace vrk::curves::gui
