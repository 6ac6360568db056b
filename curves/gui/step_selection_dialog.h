#pragma once
// The choice of steps for curves: TFrameSelectSteps, the phases of the
// opened project in a check-box tree with their steps below them (a
// phase's box follows the boxes of its steps), and TFormSelectSteps, the
// modal dialog around it ("Select steps for curves") with the selection
// style. SelectStepsForCurves runs the dialog and answers the chosen steps
// and the selection as it was left.
//
// Keys in the tree: Ctrl+A checks every step, Ctrl+N none, Ctrl+P the last
// step of each phase only. In the style "Last step of phase" a phase is
// chosen when its row is checked or the row of its last step is (as
// Ctrl+P leaves a phase of several steps: partly checked). OK with nothing chosen warns "No steps are
// selected." and keeps the dialog; more than 50 steps ask first.

#include <QDialog>
#include <QWidget>
#include <optional>

#include "curves/charts/step_selection.h"

class QComboBox;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace vrk::curves::gui {

class TFrameSelectSteps : public QWidget {
  Q_OBJECT

 public:
  explicit TFrameSelectSteps(QWidget* parent = nullptr);

  // Fills the tree: a row per phase, its step rows below it.
  void LoadList(const TStepSelectionSource& source);
  void UnSelectAll();
  void SelectAll();
  void SelectNone();
  // Only the last step of each phase.
  void SelectPhases();
  void SetPhaseSelectionStyle(TPhaseSelectionStyle style);
  TPhaseSelectionStyle PhaseSelectionStyle() const { return FStyle; }
  model::TStepList CreateSelectedStepsList() const;
  TStepSelectionProperties CreateSelectionProperties() const;
  // Applies the style and checks the listed steps and phases (nothing is
  // unchecked).
  void SetSelectionProperties(const TStepSelectionProperties& properties);
  void CollapseAllPhases();

  QTreeView* Tree() const { return FTree; }
  QStandardItemModel* Model() const { return FModel; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ItemChanged(QStandardItem* item);
  QStandardItem* PhaseItem(int row) const;
  // Whether a phase row chooses its phase in the style "Last step of
  // phase": the row is checked, or the row of the phase's last step is.
  bool StandsForItsLastStep(const QStandardItem* phase) const;
  // The row of the phase's last step; null when it has none.
  QStandardItem* LastStepRow(const QStandardItem* phase) const;
  static bool IsChecked(const QStandardItem* item);

  QTreeView* FTree;
  QStandardItemModel* FModel;
  TStepSelectionSource FSource;
  TPhaseSelectionStyle FStyle = pssAllSteps;
  bool FUpdating = false;
};

class TFormSelectSteps : public QDialog {
  Q_OBJECT

 public:
  TFormSelectSteps(const TStepSelectionSource& source, const std::optional<TStepSelectionProperties>& properties,
                   QWidget* parent = nullptr);
  // Stores where the window is, for the next time it opens.
  ~TFormSelectSteps() override;

  TFrameSelectSteps* Frame() const { return FFrame; }
  QComboBox* StyleBox() const { return FStyleBox; }
  model::TStepList CreateSelectedStepsList() const { return FFrame->CreateSelectedStepsList(); }
  TStepSelectionProperties CreateSelectionProperties() const { return FFrame->CreateSelectionProperties(); }

  void done(int result) override;

 private:
  TFrameSelectSteps* FFrame;
  QComboBox* FStyleBox;
};

struct TStepSelectionResult {
  model::TStepList Steps;  // empty when cancelled
  TStepSelectionProperties Properties;
};

// "beforeShow" (optional) sees each dialog before it runs (tests drive it).
TStepSelectionResult SelectStepsForCurves(const TStepSelectionSource& source,
                                          const std::optional<TStepSelectionProperties>& properties,
                                          QWidget* parent = nullptr,
                                          const std::function<void(TFormSelectSteps&)>& beforeShow = {});

}  // namespace vrk::curves::gui
