#pragma once
// What the main window's navigation and command components (steps box,
// plot types, text commands, menus and tool buttons) need of the main
// window and of the opened projects. The main window implements it; tests
// fake it. Everything here runs on the main thread.
//
// How the main window uses the components:
// - gui::TStepsToolBar (tool bar 2): Box().Refill() on a view's or
//   project's steps-box event, Box().Clear() when no view is left; its
//   PreviousAction/NextAction carry Ctrl+Up and Ctrl+Down, which plot views
//   may also trigger.
// - gui::TPlotTypeToolBar (tool bar 3): CreatePlotTypeButtons() on the first
//   activation, Refill() on a plot-type event.
// - gui::TMainWindowMenus (menus, tool bar 1): UpdateWindowMenu,
//   UpdateToolButtons, UpdateActiveProjectControls and
//   UpdateActiveChildButtons after changes of the project list, the active
//   project and the active child window; the actions are connected by the
//   main window.
// - gui::TManipulatorPanel (left panel): SetManipulators/UpdateStates from
//   the active view's manipulator list.
// - HandleMainWindowCommand (main_window_commands.h) for text commands,
//   TRecentFilesList and AcceptMRUFile for the Reopen list and the start
//   page, AskCallTypeForStatus for status checks, MainWindowCaption for the
//   caption, gui::AskModifiedProjectDialog for AskModifiedProject below.

#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "plot/plot_types.h"

namespace vrk::app {

class TOutputProjectManager;

// The active plot view as the main window's components see it.
class IActivePlotView {
 public:
  virtual ~IActivePlotView() = default;
  // Whether the view has a display manager; without one it offers no plot
  // types.
  virtual bool HasDisplayManager() const = 0;
  // The plot types its display manager offers, and the one it shows.
  virtual plot::TPlotTypes AvailablePlotTypes() const = 0;
  virtual plot::TPlotType CurrentPlotType() const = 0;
  // Switches the view to another plot type.
  virtual void UpdatePlotType(plot::TPlotType plotType) = 0;
  // Answers a text command addressed to the view.
  virtual std::string HandleCommand(const std::string& command) = 0;
};

// How the user answered the question about a project whose phases changed
// on disk.
enum class TModifiedProjectAnswer { Reload, Continue, Close };

class IMainWindowHost {
 public:
  virtual ~IMainWindowHost() = default;

  // The project of the active child window when that window is a result
  // view; null otherwise.
  virtual TOutputProjectManager* ActiveProject() = 0;
  // The active child window when it is a plot view; null otherwise.
  virtual IActivePlotView* ActivePlotView() = 0;
  // The opened projects in the order of the project list.
  virtual std::vector<TOutputProjectManager*> Projects() = 0;
  // Takes the project out of the project list, which closes and frees it.
  virtual void RemoveProject(TOutputProjectManager* project) = 0;
  // Whether the project may close: each of its views with unsaved work
  // (a changed chart) asks the user; false when one stays open. True by
  // default.
  virtual bool MayCloseProject(TOutputProjectManager&) { return true; }
  // Before a close of the project that the user cannot keep from happening
  // (the program closes it after a step that cannot be loaded): each of its
  // views with unsaved work asks only whether to save it. Nothing by
  // default.
  virtual void OfferToSaveProject(TOutputProjectManager&) {}
  // Opens a project as the open dialog does (true when one was opened);
  // raises runtime::ERuntimeError "Unexpected CallType: %d" for a call type
  // the program cannot open.
  virtual bool OpenSelectedProject(const std::string& projectFile, int step, model::TCallType callType) = 0;
  // Gives the keyboard focus back to the active view (the plot itself or
  // the grid of a table).
  virtual void FocusActiveView() = 0;
  // Whether a modal form is open (the intermediate-results watch waits).
  virtual bool IsModalFormOpen() = 0;
  // The caption of the active child window; empty without one.
  virtual std::string ActiveChildCaption() = 0;
  // The three-button question "The project has been modified." with
  // "Reload", "Continue" and "Close".
  virtual TModifiedProjectAnswer AskModifiedProject() = 0;
};

}  // namespace vrk::app
