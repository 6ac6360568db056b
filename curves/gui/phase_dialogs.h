#pragma once
// Two small modal dialogs about the curves of a chart:
//
// TfrmShowPhases ("Select phases"): the phases over which a curve is
// shown, one checked entry per enabled phase ("Select all", "Deselect
// all"). "OK" writes the choice into the curve when the chart can take it
// (see curve_phase_selection.h); otherwise it shows the reason in a
// warning titled "Wrong selection" and stays open, the curve unchanged.
// Ctrl+C in the list copies it: "1" or "0", a tab and the phase's name a
// line, each line ended by CR LF.
//
// TfrmDynResults ("Dynamics data"): per curve of a spectrum chart, the
// figures of its frequency analysis.
//
// Main thread only; the chart and the curve outlive the dialogs.

#include <QDialog>

#include "curves/charts/graph.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;

namespace vrk::curves::gui {

class TfrmShowPhases : public QDialog {
  Q_OBJECT
 public:
  TfrmShowPhases(QWidget* owner, TGraph& graph, TCurve& curve);
  // The curve at "curveNo" (0-based) of the chart.
  TfrmShowPhases(QWidget* owner, TGraph& graph, int curveNo);
  // Stores the window placement.
  ~TfrmShowPhases() override;

  // After the dialog: "OK" changed the enabled state of a phase.
  bool PhasesChanged() const { return FChanged; }
  // "OK": true when the choice was taken (the dialog then closes).
  bool TakeSelection();
  // The list as Ctrl+C copies it.
  std::string ListText() const;

  QListWidget* PhaseList() const { return clbPhases; }
  QPushButton* SelectAllButton() const { return btSelAll; }
  QPushButton* DeselectAllButton() const { return btDeselAll; }
  QPushButton* OkButton() const { return btnOK; }

 private:
  void FillList();
  void CheckAll(bool checked);

  TGraph& FGraph;
  TCurve& FCurve;
  bool FChanged = false;
  QListWidget* clbPhases = nullptr;
  QPushButton* btSelAll = nullptr;
  QPushButton* btDeselAll = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btCancel = nullptr;
};

class TfrmDynResults : public QDialog {
  Q_OBJECT
 public:
  TfrmDynResults(QWidget* sender, TGraph& graph);
  // Stores the window placement.
  ~TfrmDynResults() override;

  QTabBar* Tabs() const { return tcMain; }
  QLabel* NData() const { return lblNdata; }
  QLabel* NUsed() const { return lblNused; }
  QLabel* Freq() const { return lblFreq; }
  QLabel* MaxValue() const { return lblMaxValue; }
  QLabel* Unit() const { return lblUnit; }

 private:
  void ShowCurve(int index);

  TGraph& FGraph;
  QTabBar* tcMain = nullptr;
  QLabel *lblNdata = nullptr, *lblNused = nullptr, *lblFreq = nullptr, *lblMaxValue = nullptr, *lblUnit = nullptr;
  QPushButton* btnClose = nullptr;
};

}  // namespace vrk::curves::gui
