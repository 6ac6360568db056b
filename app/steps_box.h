#pragma once
// TStepsBox: the steps box of the main window without its widgets. It lists
// the phases (phase mode) or the steps with results on disk (step mode) of
// the active project, applies the chosen item to that project, moves to the
// next or previous item (Ctrl+Down, Ctrl+Up), answers failed step changes
// and watches projects opened on the intermediate results of a running
// calculation. The widgets (app/gui/steps_tool_bar.h) show its state and
// redraw on OnChanged.
//
// Main thread only.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_host.h"
#include "model/phases/phase_data.h"
#include "model/stages/project_manager.h"

namespace vrk::app {

struct TStepsBoxItem {
  std::string Text;
  // Phase mode: the phase identifier; step mode: the step.
  std::optional<int> Phase;
  std::optional<model::TStep> Step;
};

// The width of the drop-down list: the box's width, or the widest of the
// first 100 item texts plus the allowance (the thumb height, plus the
// scroll-bar width when more items than "visibleLines" are listed).
int StepsDropDownWidth(int boxWidth, int thumbHeight, int scrollBarWidth, int visibleLines,
                       const std::vector<std::string>& texts, const std::function<int(const std::string&)>& textWidth);

class TStepsBox {
 public:
  static constexpr int kDropDownLines = 12;

  explicit TStepsBox(IMainWindowHost& host);

  // Called after the items, the selection, the enabled state, the mode or
  // the hint changed.
  std::function<void()> OnChanged;

  // The opened project's steps-box event: lists the active project's phases
  // or steps.
  void Refill();
  // Empty and disabled.
  void Clear();
  // Selects an item (the user's choice in the box) and applies it.
  void Choose(int index);
  // Applies the selected item to the active project.
  void ApplySelection();
  // Ctrl+Down and Ctrl+Up (and the arrows beside the box).
  void NextStep();
  void PreviousStep();
  // The phases/steps button: refills the box in the new mode; back in
  // phase mode, the selected phase is applied. Only while enabled.
  void SwitchMode(bool stepMode);
  // Sets the mode without refilling (the button follows the project).
  void SetStepMode(bool stepMode);
  // For a project of intermediate results: reads its phases again and lists
  // the steps, so the new steps of the running calculation appear.
  void RefreshStepsForIntermediateResults();
  // One tick of the watch on intermediate results: asks once per project
  // whose working copy disappeared whether to close it.
  void CheckIntermediateResults();

  const std::vector<TStepsBoxItem>& Items() const { return FItems; }
  int SelectedIndex() const { return FSelected; }
  bool Enabled() const { return FEnabled; }
  bool StepMode() const { return FStepMode; }
  // The hint of the arrows beside the box; empty with fewer than two items.
  const std::string& ArrowsHint() const { return FArrowsHint; }
  // The hint of the phases/steps button.
  std::string ModeButtonHint() const;
  // Whether the item is drawn grey: a phase without results (call type 5)
  // or without preview data (call types 3 and 4).
  bool IsItemGrey(int index);
  // Whether the item is drawn at all (only with an active project).
  bool IsItemDrawn();

 private:
  void FillPhases(TOutputProjectManager& project, bool showLastSteps);
  void FillSteps(TOutputProjectManager& project);
  void UpdateHint();
  // A refused change asks whether to return to the step shown before
  // ("formerStep" of "formerPhase") or close the project; a modified
  // project asks how to go on.
  void HandleStepChangeError(model::TChangeStepErrorType result, TOutputProjectManager* project, int formerPhase,
                             int formerStep);
  // Closes the project after a step error, which the user cannot cancel:
  // its views with unsaved work ask whether to save it first
  // (IMainWindowHost::OfferToSaveProject).
  void CloseProjectUnkept(TOutputProjectManager* project);
  void Changed();
  // Runs a user's pick; what it raises is told, and the box shows the
  // project's step again.
  void Guarded(const std::function<void()>& action);
  void ReportFailure(const std::exception& error);

  IMainWindowHost& FHost;
  std::vector<TStepsBoxItem> FItems;
  int FSelected = -1;
  bool FEnabled = false;
  bool FStepMode = false;
  bool FWatching = false;
  std::string FArrowsHint;
};

}  // namespace vrk::app
