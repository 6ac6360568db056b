#pragma once
// TChartMainForm: the "Curves manager" tool window of the active project.
// Its "Charts" page lists the project's saved charts (title and the two
// axis labels, caption mark-up removed) with the stored preview of the
// selected one, starts a new chart ("&New", through the curve generation
// wizard) and shows, copies and deletes charts through the project's
// curves manager. Its "Curve points" page lists the chosen curve points
// (TFrameCurvePoints); it is the first page when "Charts" is not there. The
// "Select points" page finds points to choose (TFrameCurveSelectPoints)
// while the active view offers a search. The page is there for calculation results and
// for the preview of intermediate results; "Show", "Delete" and "&Copy" are enabled exactly while a chart is selected.
//
// The main window owns one window and hands it the active project
// (UpdateProject); the project must outlive its time in the window. Main
// thread only.

#include <QDialog>

#include "curves/charts/curves_project.h"
#include "curves/gui/curve_points_frame.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace vrk::curves::gui {

class TChartMainForm : public QDialog {
  Q_OBJECT
 public:
  explicit TChartMainForm(QWidget* parent, ICurvesProject* project = nullptr);
  // Stores where the window is, for the next time it opens.
  ~TChartMainForm() override;

  // Another project (null: none): the list is filled again and its first
  // chart selected.
  void UpdateProject(ICurvesProject* project);
  ICurvesProject* Project() const { return FProject; }
  // Fills the list from the chart list again (the charts changed).
  void FillChartList();

  QTabWidget* Pages() const { return FPages; }
  QTreeWidget* CurveList() const { return FCurveList; }
  QLabel* Preview() const { return FPreview; }
  QPushButton* NewButton() const { return btnNewChart; }
  TFrameCurvePoints* CurvePointsFrame() const { return FFrameCurvePoints; }
  TFrameCurveSelectPoints* SelectPointsFrame() const { return FrameCurveSelectPoints; }
  // The search of the active result view for curve points near a position
  // (null: none); the "Select points" page is there exactly while one is
  // given.
  void SetCurvePointSearchFunc(TCurvePointSearchFunc search);
  QPushButton* ShowButton() const { return btnShowChart; }
  QPushButton* DeleteButton() const { return btnDeleteChart; }
  QPushButton* CopyButton() const { return btnCopyChart; }
  // The chart list's index of the selected chart; -1 for none.
  int ActiveGraph() const { return FActiveGraph; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SelectionChanged();
  void SelectFirst();
  // "&New": the window hides, a new chart opens in its view with the curve
  // generation wizard for its first curve; cancelling the wizard removes
  // the chart and its view again. The window comes back either way.
  void NewChart();
  void ShowChart();
  void DeleteChart();
  void CopyChart();
  TCurvesManager* Manager() const { return FProject != nullptr ? FProject->CurvesManager() : nullptr; }

  ICurvesProject* FProject = nullptr;
  int FActiveGraph = -1;
  QTabWidget* FPages = nullptr;
  QWidget* tsCharts = nullptr;
  QWidget* tsPoints = nullptr;
  TFrameCurvePoints* FFrameCurvePoints = nullptr;
  TFrameCurveSelectPoints* FrameCurveSelectPoints = nullptr;
  QTreeWidget* FCurveList = nullptr;
  QLabel* FPreview = nullptr;
  QPushButton* btnNewChart = nullptr;
  QPushButton* btnShowChart = nullptr;
  QPushButton* btnDeleteChart = nullptr;
  QPushButton* btnCopyChart = nullptr;
  QPushButton* btnChartClose = nullptr;
};

}  // namespace vrk::curves::gui
