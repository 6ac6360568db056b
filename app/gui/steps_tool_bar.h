#pragma once
// The main window's second tool bar: the steps box (TStepsBox) as a combo
// box, the arrows beside it, the button that switches between phases and
// steps, the Ctrl+Up and Ctrl+Down actions and the one-second watch on
// projects of intermediate results. The main window puts the two actions
// into its (hidden) View menu entries "Previous Step/Phase" and "Next
// Step/Phase", calls Box().Refill() on a project's steps-box event and
// Box().Clear() when no view is left.

#include <QComboBox>
#include <QFont>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <optional>

#include "app/steps_box.h"

class QAction;
class QToolButton;

namespace vrk::app::gui {

// The combo box of the steps: owner-drawn items (phases without results or
// preview data grey), never keeps the keyboard focus, and lists the new
// steps of a running calculation when it drops down.
class TStepsComboBox : public QComboBox {
  Q_OBJECT
 public:
  TStepsComboBox(TStepsBox& box, QWidget* parent = nullptr);
  void showPopup() override;

 private:
  TStepsBox& FBox;
};

class TStepsToolBar : public QToolBar {
  Q_OBJECT
 public:
  // "host" answers the steps box's questions; both outlive the tool bar.
  explicit TStepsToolBar(IMainWindowHost& host, QWidget* parent = nullptr);
  ~TStepsToolBar() override;

  TStepsBox& Box() { return FBox; }
  QComboBox* StepsCombo() const { return FCombo; }
  QToolButton* UpButton() const { return FUp; }
  QToolButton* DownButton() const { return FDown; }
  // Pressed: steps listed; released: phases.
  QToolButton* StepPhasesButton() const { return FStepPhases; }
  QAction* PreviousAction() const { return FPrevious; }
  QAction* NextAction() const { return FNext; }
  QTimer& IntermediateResultsTimer() { return FTimer; }

  // The picture of an image index of the main menu's image list; none by
  // default. Set it before the first Sync.
  std::function<QIcon(int imageIndex)> Images;
  // Enables or disables the phases/steps button (only call type 5 may
  // switch).
  void SetStepPhasesEnabled(bool enabled);
  // Keeps the step list disabled while the active view shows steps of its
  // own choice (a cross-section curves view).
  void SetStepsLocked(bool locked);
  // Brings the widgets in line with the steps box.
  void Sync();

 private:
  TStepsBox FBox;
  TStepsComboBox* FCombo;
  QToolButton* FUp;
  QToolButton* FDown;
  QToolButton* FStepPhases;
  QAction* FPrevious;
  QAction* FNext;
  QTimer FTimer;
  // What the drop-down list's width was measured for, and the width.
  struct TDropDownMeasure {
    int BoxWidth;
    int Thumb;
    int ScrollBar;
    QFont Font;
    int Width;
  };
  std::optional<TDropDownMeasure> FDropDown;
  bool FSyncing = false;
  bool FStepsLocked = false;
};

}  // namespace vrk::app::gui
