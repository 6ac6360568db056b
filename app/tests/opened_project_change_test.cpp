// Step changes as listeners see them (the order of the events, a quiet
// change, a reload that fails) and result groups loaded on demand from
// many threads, with a stand-in data loader that records what it is asked.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "app/tests/opened_project_support.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/call_type_loaders.h"
#include "results/store/result_groups.h"
#include "runtime/multicast_event.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// The loader, the event recorder, the view list and the update callback all write into this one
// list, so the order of entries shows the order across them. Add takes the lock; the tests read
// and clear Entries directly, which they do from the test's own thread.
struct TChangeLog {
  std::mutex Lock;
  std::vector<std::string> Entries;
  void Add(const std::string& entry) {
    std::lock_guard guard(Lock);
    Entries.push_back(entry);
  }
};

// The 2D results loader, recording its reloads and group loads; it can be
// told to fail them.
class TRecordingLoader : public results::TDataLoader2DCalculationResults {
 public:
  TRecordingLoader(results::TDataModel& dataModel, files::TProjectDir& projectDir, TChangeLog& log)
      : TDataLoader2DCalculationResults(dataModel, projectDir), FLog(log) {}

  // The entry is written before the failure check, so a refused reload shows in the log as well.
  // Each failing call uses up one of FailedReloadsLeft: with 1 the new step is refused and the
  // return to the old one succeeds, with 2 both are refused.
  bool Reload(int step, int phase) override {
    FLog.Add("reload " + std::to_string(step));
    if (FailedReloadsLeft > 0) {
      --FailedReloadsLeft;
      SetProblems("stand-in reload failure");
      return false;
    }
    return TDataLoader2DCalculationResults::Reload(step, phase);
  }

  // Atomic because the group loads are asked for from eight threads at once. LastGroups is a plain
  // value, which the tests read after those threads are joined.
  std::atomic<int> GroupLoads{0};
  std::atomic<int> GroupFailuresLeft{0};
  // The next reloads that fail.
  int FailedReloadsLeft = 0;
  results::TResultGroupSet LastGroups;

 protected:
  // GroupLoads counts attempts, so a load that is made to fail counts too. A failing attempt
  // reports a problem and returns before the base class reads anything.
  void LoadResultGroupFiles(results::TResultGroupSet resultGroups) override {
    ++GroupLoads;
    LastGroups = resultGroups;
    if (GroupFailuresLeft > 0) {
      --GroupFailuresLeft;
      AddLoadProblem("stand-in group failure");
      return;
    }
    TDataLoader2DCalculationResults::LoadResultGroupFiles(resultGroups);
  }

 private:
  TChangeLog& FLog;
};

// The handlers are bound to the address of this object, so it must stay where it is and outlive
// the project that calls them. It registers itself on construction and takes itself out again on
// destruction.
class TStepEventRecorder {
 public:
  explicit TStepEventRecorder(TChangeLog& log) : FLog(log) { runtime::TMulticastEventManager::Register(this); }
  ~TStepEventRecorder() { runtime::TMulticastEventManager::Unregister(this); }
  void Before(model::TModel*, int step, int phase) {
    FLog.Add("before " + std::to_string(step) + "/" + std::to_string(phase));
  }
  void Changed(model::TModel*, int step, int phase) {
    FLog.Add("changed " + std::to_string(step) + "/" + std::to_string(phase));
  }

 private:
  TChangeLog& FLog;
};

// The project takes ownership of this list when it is attached, while the log stays with the
// fixture and has to outlive both.
class TRecordingViews : public IOutputViewList {
 public:
  explicit TRecordingViews(TChangeLog& log) : FLog(log) {}
  void ReInitializeViews() override { FLog.Add("views"); }
  void CloseAllViews() override { FLog.Add("close views"); }

 private:
  TChangeLog& FLog;
};

class OpenedProjectChange : public ::testing::Test {
 protected:
  void SetUp() override {
    Project = Copy.NewProject(CallType(10));
    // The factory is set before InitializeProject so that the opening already gets the recording
    // loader. The project side receives the owning pointer; Loader is a plain pointer for the
    // tests to steer it with and is valid only as long as that loader lives.
    Project->SetDataLoaderFactory([this](results::TDataModel& dataModel, files::TProjectDir& projectDir) {
      auto loader = std::make_unique<TRecordingLoader>(dataModel, projectDir, Log);
      Loader = loader.get();
      return loader;
    });
    ASSERT_TRUE(Project->InitializeProject(-1));
    Project->AttachViewList(std::make_unique<TRecordingViews>(Log));
    Project->SetOnUpdate([this](TProjectManager*) { Log.Add("update"); });
    Project->OnBeforeStepChange().AddHandler(TStepChangedEvent::Bind<&TStepEventRecorder::Before>(&Recorder));
    Project->OnStepChanged().AddHandler(TStepChangedEvent::Bind<&TStepEventRecorder::Changed>(&Recorder));
    // Opening reloads a step and so leaves entries of its own. Dropping them lets each test
    // compare the whole log with what its own calls caused.
    Log.Entries.clear();
  }
  // The callback is taken off first, so closing the project adds no update entry. The project then
  // goes while the log and the recorder it refers to still exist.
  void TearDown() override {
    Project->SetOnUpdate(nullptr);
    Project.reset();
  }

  TFootingCopy Copy;
  TChangeLog Log;
  // Declared after Log, since it is initialised with a reference to it.
  TStepEventRecorder Recorder{Log};
  TRecordingLoader* Loader = nullptr;
  std::unique_ptr<TOutputProjectManager> Project;
};

// The project starts at step 4 of phase 2. Step 3 belongs to the same phase, hence 3/2 in both
// events. Listeners hear of the change before the reload and again after it, then the views
// follow, and the update callback comes last.
TEST_F(OpenedProjectChange, FullChangeTellsEveryoneInOrder) {
  EXPECT_EQ(Project->SetStep(3), ceNone);
  EXPECT_EQ(Log.Entries, (std::vector<std::string>{"before 3/2", "reload 3", "changed 3/2", "views", "update"}));
  Log.Entries.clear();
  // The current step again: nothing happens, whatever phase is given.
  EXPECT_EQ(Project->ChangeStep(3, 1), ceNone);
  EXPECT_TRUE(Log.Entries.empty());
}

// Step 1 belongs to phase 1, so the phase moves along with the step although no listener, view or
// callback is told.
TEST_F(OpenedProjectChange, QuietChangeOnlyReloads) {
  Project->LockUpdateOnChangeStep(true);
  EXPECT_EQ(Project->SetStep(1), ceNone);
  EXPECT_EQ(Project->GetPhase(), 1);
  Project->LockUpdateOnChangeStep(false);
  EXPECT_EQ(Log.Entries, (std::vector<std::string>{"reload 1"}));
}

// Phase 1 stands for its last step, 2, so the refused reload is that of step 2 and the way back
// leads to step 4 of phase 2. Each pass ends where it began, which lets the quiet one start from
// the same state as the full one.
TEST_F(OpenedProjectChange, FailedReloadGoesBackToTheStepItCameFrom) {
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "quiet" : "full");
    Copy.Boxes.Clear();
    Log.Entries.clear();
    Loader->FailedReloadsLeft = 1;
    Project->LockUpdateOnChangeStep(quiet);
    EXPECT_EQ(Project->SetPhase(1), ceDataModelError);
    EXPECT_EQ(Project->GetPhase(), 2);
    EXPECT_EQ(Project->GetStep(), 4);
    // The step it came from is loaded again, so nothing of the refused one
    // stays; only a full change tells the views.
    if (quiet) {
      EXPECT_EQ(Log.Entries, (std::vector<std::string>{"reload 2", "reload 4"}));
      EXPECT_TRUE(Copy.Boxes.Entries().empty());
    } else {
      EXPECT_EQ(Log.Entries,
                (std::vector<std::string>{"before 2/1", "reload 2", "reload 4", "changed 4/2", "views", "update"}));
      ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
      EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Data model status");
      EXPECT_EQ(Copy.Boxes.Entries()[0].Text, "stand-in reload failure");
    }
  }
  Project->LockUpdateOnChangeStep(false);

  // Not even the step it came from loads again: the next change loads in
  // full whatever it goes to.
  Loader->FailedReloadsLeft = 2;
  Log.Entries.clear();
  EXPECT_EQ(Project->SetPhase(1), ceDataModelError);
  EXPECT_EQ(Log.Entries, (std::vector<std::string>{"before 2/1", "reload 2", "reload 4"}));
  // With both reloads refused no step is current, which -1 stands for, and the log ends without
  // changed, views or update. Going to phase 2 afterwards has to load step 4 anew, although that
  // was the step before the failure.
  EXPECT_EQ(Project->GetStep(), -1);
  EXPECT_EQ(Project->SetPhase(2), ceNone);
  EXPECT_EQ(Project->GetStep(), 4);
}

// A quantity whose result groups the opened step has not loaded yet.
model::TContourType UnloadedContourType(const results::TDataModel& dataModel) {
  // Takes the first quantity that needs at least one group not yet loaded. Quantities for which
  // the group list cannot be made throw and are passed over. If none qualifies the result is
  // ctUtot, and the caller's check for missing groups decides whether the test can go on.
  for (std::size_t i = 1; i < model::kContourTypeCount; ++i) {
    const auto contourType = static_cast<model::TContourType>(i);
    try {
      if (!(results::CreateContourList({contourType}) - dataModel.LoadedResultGroups()).Empty()) return contourType;
    } catch (const std::exception&) {
    }
  }
  return model::ctUtot;
}

TEST_F(OpenedProjectChange, ResultGroupsLoadOnceFromManyThreadsAndAgainAfterAFailure) {
  const model::TContourType contourType = UnloadedContourType(Project->Data());
  const results::TResultGroupSet needed = results::CreateContourList({contourType});
  const results::TResultGroupSet missing = needed - Project->Data().LoadedResultGroups();
  ASSERT_FALSE(missing.Empty());

  // One failure is shared by eight callers: the first attempt fails, the second loads the groups,
  // and the other six find them there. That makes two loads in all, and the second round of eight
  // adds none.
  Loader->GroupFailuresLeft = 1;
  const auto prepareFromThreads = [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&] {
        const model::TContourType types[] = {contourType};
        Project->PrepareResultData(types);
      });
    for (std::thread& thread : threads) thread.join();
  };
  prepareFromThreads();
  // The first caller's load failed: the groups are not marked loaded, and
  // the callers after it tried once more, which loaded them.
  EXPECT_EQ(Loader->GroupLoads, 2);
  // The loader is asked for the missing groups alone, not for all that the quantity needs.
  EXPECT_EQ(Loader->LastGroups, missing);
  ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
  EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_TRUE((needed - Project->Data().LoadedResultGroups()).Empty());

  prepareFromThreads();
  EXPECT_EQ(Loader->GroupLoads, 2);
}

TEST_F(OpenedProjectChange, FailedGroupLoadIsTriedAgainByTheNextRequest) {
  const model::TContourType contourType = UnloadedContourType(Project->Data());
  const results::TResultGroupSet missing =
      results::CreateContourList({contourType}) - Project->Data().LoadedResultGroups();
  Loader->GroupFailuresLeft = 1;
  const model::TContourType types[] = {contourType};
  Project->PrepareResultData(types);
  EXPECT_EQ(Loader->GroupLoads, 1);
  // After the failed attempt at least one missing group is still not loaded; after the second
  // request none may be left.
  EXPECT_FALSE((missing - Project->Data().LoadedResultGroups()).Empty());
  Project->PrepareResultData(types);
  EXPECT_EQ(Loader->GroupLoads, 2);
  EXPECT_TRUE((missing - Project->Data().LoadedResultGroups()).Empty());
}

}  // namespace
}  // namespace vrk::app

namespace vrk::app {
namespace {

class TRecordingViewFactory : public IProjectViewFactory {
 public:
  void AddModelView(TOutputProjectManager&) override { Added.push_back("model"); }
  void AddForcesView(TOutputProjectManager&) override { Added.push_back("forces"); }
  void AddStructuresView(TOutputProjectManager&) override { Added.push_back("structures"); }
  // The returned text becomes the command's answer, so an empty string stands for success.
  std::string AddCrossSectionView(TOutputProjectManager&, const std::string& points) override {
    Added.push_back("cross section " + points);
    return {};
  }
  std::vector<std::string> Added;
};

// The cases show that case does not matter, that words after a command without arguments are
// ignored, and that the quotes are stripped from the points. An empty line gets the same answer as
// an unknown command.
TEST(OpenedProjectCommands, TextCommandsAddViews) {
  opened_project_testing::TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(model::TCallType::CalculationResults);
  TRecordingViewFactory factory;
  // The factory is set for the whole process and points to a local variable, so it is taken back
  // before the test ends. The loop uses EXPECT, which does not leave the function, so a wrong
  // answer cannot skip that.
  SetProjectViewFactory(&factory);
  struct Case {
    const char* Command;
    const char* Answer;
  };
  const Case cases[] = {
      {"ADDMODELVIEW", ""},
      {"addforcesview", ""},
      {"AddStructuresView extra", ""},
      {"ADDCROSSSECTIONVIEW \"Line 0 0 0 10 0 0\"", ""},
      {"ADDCROSSSECTIONVIEW", "ADDCROSSSECTIONVIEW needs the cross-section points"},
      {"", "Unknown Command"},
      {"DELETEVIEW", "Unknown Command"},
  };
  for (const Case& c : cases) EXPECT_EQ(project->HandleCommand(c.Command), c.Answer) << c.Command;
  SetProjectViewFactory(nullptr);
  EXPECT_EQ(factory.Added,
            (std::vector<std::string>{"model", "forces", "structures", "cross section Line 0 0 0 10 0 0"}));
}

}  // namespace
}  // namespace vrk::app
