/*
 * Answers the components' questions from public fields that a test sets beforehand, and notes
 * requests such as opening, removing or focusing in lists and counters that the test reads
 * afterwards. Add hands a project over and makes it active; RemoveProject destroys it again, so
 * raw pointers obtained from Add, ActiveProject or Projects end with it. Closing holds save offers
 * and removals in one sequence, which lets a test check their order and not just their number.
 */
#pragma once
// A main window for the tests of its components: a list of opened projects
// (owned), one of them active, an optional active plot view, and a record of
// what the components asked of it.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_window_host.h"
#include "app/output_project_manager.h"

namespace vrk::app::testing {

class TFakePlotView : public IActivePlotView {
 public:
  bool HasDisplayManager() const override { return DisplayManager; }
  plot::TPlotTypes AvailablePlotTypes() const override { return Available; }
  plot::TPlotType CurrentPlotType() const override { return Current; }
  void UpdatePlotType(plot::TPlotType plotType) override { Current = plotType; }
  std::string HandleCommand(const std::string& command) override {
    Commands.push_back(command);
    return "view:" + command;
  }

  bool DisplayManager = true;
  plot::TPlotTypes Available = 0;
  plot::TPlotType Current = plot::ptNone;
  std::vector<std::string> Commands;
};

struct TOpenRequest {
  std::string File;
  int Step;
  model::TCallType CallType;
};

class TFakeMainWindowHost : public IMainWindowHost {
 public:
  TOutputProjectManager* ActiveProject() override { return Active; }
  IActivePlotView* ActivePlotView() override { return PlotView; }
  std::vector<TOutputProjectManager*> Projects() override {
    std::vector<TOutputProjectManager*> result;
    for (const auto& project : Owned) result.push_back(project.get());
    return result;
  }
  // The file name is read before erase_if, because erasing the owning pointer destroys the project
  // and leaves the argument dangling. Active becomes null rather than moving on to another
  // project; a test that needs a new active one sets it itself.
  void RemoveProject(TOutputProjectManager* project) override {
    Removed.push_back(project->CompleteProjectFileName());
    Closing.push_back("remove " + project->CompleteProjectFileName());
    if (Active == project) Active = nullptr;
    std::erase_if(Owned, [project](const auto& owned) { return owned.get() == project; });
  }
  bool MayCloseProject(TOutputProjectManager&) override {
    ++MayCloseQuestions;
    return MayClose;
  }
  void OfferToSaveProject(TOutputProjectManager& project) override {
    Closing.push_back("offer to save " + project.CompleteProjectFileName());
  }
  // The request is recorded before either throw, so a failed opening still shows up in Opened.
  // Success adds nothing to Owned.
  bool OpenSelectedProject(const std::string& projectFile, int step, model::TCallType callType) override {
    Opened.push_back({projectFile, step, callType});
    if (FailOpen) throw std::runtime_error("cannot open");
    if (callType == model::TCallType::Undefined) throw std::runtime_error("Unexpected CallType: 0");
    return true;
  }
  void FocusActiveView() override { ++Focused; }
  bool IsModalFormOpen() override { return ModalOpen; }
  std::string ActiveChildCaption() override { return "Active view"; }
  TModifiedProjectAnswer AskModifiedProject() override {
    ++ModifiedQuestions;
    return ModifiedAnswer;
  }

  // The returned pointer survives later calls: when Owned grows, the vector moves the unique_ptrs
  // and not the projects.
  TOutputProjectManager* Add(std::unique_ptr<TOutputProjectManager> project) {
    Owned.push_back(std::move(project));
    Active = Owned.back().get();
    return Active;
  }

  std::vector<std::unique_ptr<TOutputProjectManager>> Owned;
  // Points into Owned without owning; null until the first Add and again once the active project
  // is removed.
  TOutputProjectManager* Active = nullptr;
  // Not owned: the test keeps the view alive as long as a component may ask for it.
  IActivePlotView* PlotView = nullptr;
  std::vector<std::string> Removed;
  std::vector<TOpenRequest> Opened;
  int Focused = 0;
  // What MayCloseProject answers (a view kept open: false), and how often
  // it was asked.
  bool MayClose = true;
  int MayCloseQuestions = 0;
  // The offers to save before a forced close and the removals, in order.
  std::vector<std::string> Closing;
  bool ModalOpen = false;
  bool FailOpen = false;
  int ModifiedQuestions = 0;
  TModifiedProjectAnswer ModifiedAnswer = TModifiedProjectAnswer::Continue;
};

}  // namespace vrk::app::testing
