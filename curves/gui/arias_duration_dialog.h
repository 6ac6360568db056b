#pragma once
// TFrmAriasDurationDialog ("Arias duration"): for a chart of Arias
// intensities, the time the intensity of a curve takes to grow from "Ia
// min" to "Ia max": the effective duration, or the significant duration
// when the chart shows percentages. One tab per curve; each curve keeps
// the thresholds typed for it while the dialog lives (they start as its
// first and last intensity). The duration is worked out on "Calculate"
// and on every change of tab.
//
// The chart view owns the dialog and refreshes it (SetState); the chart
// must outlive that use or be released first. Main thread only.

#include <QDialog>
#include <string>
#include <vector>

#include "curves/charts/graph.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace vrk::curves::gui {

// The duration between the first computed point of "curve" whose
// intensity (the data axis) reaches "iaMin" and the first from there on
// that reaches "iaMax" (both clamped to the points; the intensity grows
// with the index). 0 without computed points.
double AriasDurationOf(const TCurve& curve, double iaMin, double iaMax);

class TFrmAriasDurationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAriasDurationDialog(QWidget* parent = nullptr);

  // Fills the dialog from "graph": raises ECurvesError "Fatal Error: Arias
  // duration dialog created with a graph type different than Arias: %d"
  // for another graph type; an active curve the chart lacks shows "Active
  // curve index %d is not valid" and closes the dialog.
  void SetState(TGraph& graph);
  void ReleaseGraph(const TGraph& graph);
  // Reads the thresholds ("." decimal point) and shows the duration; a
  // text that is not a number shows the reason and changes nothing.
  void Calculate();

  TGraph* Graph() const { return FGraph; }
  QTabBar* Tabs() const { return tabCurves; }
  QLineEdit* IaMinEdit() const { return edIaMin; }
  QLineEdit* IaMaxEdit() const { return edIaMax; }
  QLabel* DurationLabel() const { return lbDuration; }
  QLabel* DurationValueLabel() const { return lbDurationValue; }
  QPushButton* CalculateButton() const { return btCalculate; }

 private:
  struct TCurveTabInformation {
    std::string FIaMinText, FIaMaxText;
  };
  void TabChanged();

  TGraph* FGraph = nullptr;
  int FActiveCurveIndex = 0;
  bool FFilling = false;
  std::vector<TCurveTabInformation> FCurveTabInformation;
  QTabBar* tabCurves = nullptr;
  QLabel* lbDuration = nullptr;
  QLabel* lbDurationValue = nullptr;
  QLabel* lbIaMinUnit = nullptr;
  QLabel* lbIaMaxUnit = nullptr;
  QLineEdit* edIaMin = nullptr;
  QLineEdit* edIaMax = nullptr;
  QPushButton* btCalculate = nullptr;
  QPushButton* btClose = nullptr;
};

}  // namespace vrk::curves::gui
