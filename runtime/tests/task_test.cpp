/*
 * Exercises tasks, their controller and the progress monitor, mostly with real threads: success,
 * failure, pause, stop, nesting, and starts without waiting. A typical test wraps a lambda in
 * FunctionTask, hands it to TVrkTaskController, and then checks states, exceptions and the thread
 * the work ran on. The monitor tests feed reports by hand, so they need no thread. Where the order
 * of threads matters, latches, a promise or StateRecorder fix it instead of sleeps. Wait handlers,
 * toggles and report sinks are shared by the whole process, so a test that sets one must put it
 * back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/crash_report.h"
#include "runtime/task_controller.h"
#include "runtime/threaded_task.h"
#include "task_test_support.h"

namespace vrk::runtime {
namespace {

using namespace std::chrono_literals;
using testing::ScopedReportSink;
using testing::ScopedToggles;

// A type of its own lets the catch clauses prove that the concrete exception type survives the way
// from the worker to the waiter.
class EWorkFailed : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// A task running a function; records the thread it ran on.
class FunctionTask : public TVrkTask {
 public:
  FunctionTask(std::string name, std::function<void(FunctionTask&)> work) : TVrkTask(name), FWork(std::move(work)) {}
  // The thread must end here and not in the base destructor: by then FWork is destroyed and
  // Execute no longer resolves to this class, while the thread might still use both.
  ~FunctionTask() override { EndThreadBeforeDestroy(); }
  // Written by the thread that runs the task, without a lock, so read it after the wait for the
  // task has returned.
  std::thread::id FRanOn;
  using TVrkTask::DoProgress;

 protected:
  void Execute() override {
    FRanOn = std::this_thread::get_id();
    // An empty function is allowed. Tests that need a task just for its name and info pass
    // nullptr.
    if (FWork) FWork(*this);
  }

 private:
  std::function<void(FunctionTask&)> FWork;
};

TEST(TaskInfoTest, TextsAreCutTo2000UnitsAndAsTextHasTheFixedForm) {
  TVrkTaskInfo info;
  info.Initialize();
  const std::string longAscii(2500, 'a');
  info.SetName(longAscii);
  EXPECT_EQ(info.GetName(), std::string(2000, 'a'));
  std::string accented;
  for (int i = 0; i < 2100; ++i) accented += "\xC3\xA9";  // é, one UTF-16 unit each
  info.SetCurrentActivity(accented);
  // The limit counts UTF-16 units and not bytes: 2000 characters of two UTF-8 bytes each make 4000
  // bytes.
  EXPECT_EQ(info.GetCurrentActivity(), accented.substr(0, 4000));
  // 1999 letters and a pair make 2001 units. A cut at 2000 would keep half of the pair, so the
  // whole character goes and 1999 units remain.
  std::string emoji = std::string(1999, 'x') + "\xF0\x9F\x98\x80";  // a surrogate pair at the cut
  info.SetName(emoji);
  EXPECT_EQ(info.GetName(), std::string(1999, 'x')) << "a surrogate pair is never split";

  info.SetName("Loading project");
  info.SetCurrentActivity("Reading \"mesh\"");
  info.State = tsPaused;
  info.HasProgress = true;
  info.CurrentProgress = 12345.678;
  info.MaxProgress = 100000;
  // Quotes inside a text are not escaped, true is written as -1, and the state appears as its
  // number. Floats keep four significant digits and a three-digit exponent without a plus sign:
  // 12345.678 becomes 1.235E004.
  EXPECT_EQ(info.AsText(),
            "Name: \"Loading project\"; CurrentActivity: \"Reading \"mesh\"\"; State: 2; HasProgress: -1; "
            "CurrentProgress: 1.235E004; MaxProgress: 1E005");

  TVrkTaskInfo copy = info;
  EXPECT_TRUE(copy.SameAs(info));
  copy.CurrentProgress = 1;
  EXPECT_FALSE(copy.SameAs(info));

  TTaskInfoList list;
  list.push_back(info);
  info.SetName("Second");
  info.HasProgress = false;
  list.push_back(info);
  const std::string text = list.AsText();
  // The first line break must sit exactly where the first entry's text ends, so nothing else
  // stands between the two.
  EXPECT_EQ(text.find("\r\n"), list[0].AsText().size());
  EXPECT_EQ(text.substr(text.size() - 4), "E005") << "trimmed at the end";
}

TEST(TaskTest, AFailingTaskEndsFinishedAndItsExceptionReachesTheWaiter) {
  // Sets an activity so that the check at the end of the test has something that must have been
  // cleared.
  FunctionTask ok("fine", [](FunctionTask& t) { t.SetActivity("working", 0, -1, -1); });
  FunctionTask failing("broken", [](FunctionTask&) { throw EWorkFailed("disk full while writing \"x\""); });
  try {
    // The call returns or throws after both tasks have ended, which is why their states can be
    // read below without further waiting.
    TVrkTaskController::ExecuteThreaded({&ok, &failing});
    ADD_FAILURE() << "no exception";
  } catch (const EWorkFailed& e) {
    EXPECT_STREQ(e.what(), "disk full while writing \"x\"");
    EXPECT_FALSE(failing.FatalExceptionCallStack().empty());
    // The stack is looked up from the exception being handled, so this comparison has to stay
    // inside the catch block.
    EXPECT_EQ(OriginalCallStack(std::current_exception()), failing.FatalExceptionCallStack())
        << "the worker's stack stays with the exception for crash reports";
  }
  EXPECT_EQ(ok.State(), tsFinished);
  EXPECT_EQ(failing.State(), tsFinished);
  EXPECT_NE(failing.FRanOn, std::this_thread::get_id());
  EXPECT_FALSE(RunningTasksMonitor().IsRegistered(&failing));
  EXPECT_FALSE(TVrkTaskController::IsRunningTasks());
  EXPECT_EQ(ok.TaskInfo().GetCurrentActivity(), "") << "the activity is cleared when the work ends";
}

// Counts a latch down as the scope is left, also while an exception leaves it:
// the signal then comes after the exception was thrown.
struct CountDownOnExit {
  // A reference, so the latch must outlive the scope that holds this object.
  std::latch& Latch;
  ~CountDownOnExit() { Latch.count_down(); }
};

TEST(TaskTest, OfTwoFailingTasksTheFirstInOrderIsRaised) {
  std::latch quickFailed{1};
  // The first task fails after the second: order, not time, decides.
  FunctionTask slow("slow", [&](FunctionTask&) {
    // Holds this task back until the other one has thrown, which makes the order of the failures
    // in time the reverse of the order in the list.
    quickFailed.wait();
    throw EWorkFailed("first");
  });
  FunctionTask quick("quick", [&](FunctionTask&) {
    CountDownOnExit signal{quickFailed};
    throw std::logic_error("second");
  });
  try {
    TVrkTaskController::ExecuteThreaded({&slow, &quick});
    ADD_FAILURE() << "no exception";
  } catch (const EWorkFailed& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  // One call can raise one exception. The other one is neither lost nor merged, and can still be
  // taken from the task that threw it.
  EXPECT_TRUE(quick.ExtractFatalException()) << "the later exception stays with its task";
}

TEST(TaskTest, ForcedSingleThreadRunsInOrderInTheCallingThreadAndStopsAtAFailure) {
  ScopedToggles toggles({"TASKS_FORCE_SINGLE_THREAD"});
  std::vector<std::string> order;
  // The unlocked vector is enough here, because the toggle keeps the work in the calling thread.
  auto record = [&](FunctionTask& t) { order.push_back(t.Name()); };
  FunctionTask a("a", record), b("b", record), c("c", record);
  TVrkTaskController::ExecuteThreaded({&a, &b, &c});
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  for (FunctionTask* t : {&a, &b, &c}) EXPECT_EQ(t->FRanOn, std::this_thread::get_id());

  order.clear();
  FunctionTask d("d", record);
  FunctionTask failing("failing", [](FunctionTask&) { throw EWorkFailed("plain message"); });
  FunctionTask never("never", record);
  try {
    TVrkTaskController::ExecuteThreaded({&d, &failing, &never});
    ADD_FAILURE() << "no exception";
  } catch (const EWorkFailed& e) {
    EXPECT_STREQ(e.what(), "plain message");
  }
  // The run ends at the failing task: "d" came before it and ran, "never" came after it and was
  // not started.
  EXPECT_EQ(order, (std::vector<std::string>{"d"}));
  EXPECT_EQ(never.State(), tsNotStarted);
  EXPECT_FALSE(RunningTasksMonitor().HasRunningTasks()) << "a task that never ran must not stay registered";
}

TEST(TaskTest, ATaskGivenTwiceIsRefusedBeforeAnythingStarts) {
  std::atomic<int> runs{0};
  FunctionTask task("twice", [&](FunctionTask&) { ++runs; });
  FunctionTask other("other", [&](FunctionTask&) { ++runs; });
  try {
    // The task that is given once stands first, so a check made while starting would already have
    // run it and the counter would not be 0.
    TVrkTaskController::ExecuteThreaded({&other, &task, &task});
    ADD_FAILURE() << "no exception";
  } catch (const EThread& e) {
    // The message ends with the object's address in decimal, which tells apart tasks of the same
    // name.
    EXPECT_EQ(std::string(e.what()), "Cannot execute one thread more than once: twice @ " +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(&task)));
  }
  EXPECT_EQ(runs.load(), 0);
  EXPECT_FALSE(RunningTasksMonitor().HasRunningTasks());
  // The refused call must leave no mark on the task, or this one would be refused as well.
  TVrkTaskController::ExecuteThreaded(&task);  // still usable afterwards
  EXPECT_EQ(runs.load(), 1);
}

// The request rules of a monitor, on tasks that report by hand.
TEST(TaskMonitorTest, RequestsFollowTheCachedState) {
  struct Case {
    const char* What;
    TTaskState Reported;
    bool CanPause, CanStop;
    // Called with the same info that was reported, between two reports of the same state. Shown is
    // read before the second report and Wanted is its answer.
    std::function<void(TVrkRunningTasksProgressMonitor&, const TVrkTaskInfo&)> Request;
    TTaskState Shown;   // state in GetTaskStates
    TTaskState Wanted;  // answer to the next report
  };
  auto pause = [](TVrkRunningTasksProgressMonitor& m, const TVrkTaskInfo& i) { m.PauseTask(i); };
  auto resume = [](TVrkRunningTasksProgressMonitor& m, const TVrkTaskInfo& i) { m.ResumeTask(i); };
  auto stop = [](TVrkRunningTasksProgressMonitor& m, const TVrkTaskInfo& i) { m.StopTask(i); };
  auto pauseThenResume = [](TVrkRunningTasksProgressMonitor& m, const TVrkTaskInfo& i) {
    m.PauseTask(i);
    m.ResumeTask(i);
  };
  // In the first case the task reports tsRunning and may pause. After the request the monitor
  // shows tsWaitingToPause, and the next report, still tsRunning, is answered with tsPaused. A
  // request that is not allowed or changes nothing leaves both values at the reported state.
  const Case cases[] = {
      {"pause of a running task that can pause", tsRunning, true, false, pause, tsWaitingToPause, tsPaused},
      {"pause of a task that cannot pause", tsRunning, false, true, pause, tsRunning, tsRunning},
      {"pause of a paused task", tsPaused, true, true, pause, tsPaused, tsPaused},
      {"resume of a paused task", tsPaused, true, false, resume, tsRunning, tsRunning},
      {"resume of a running task", tsRunning, true, false, resume, tsRunning, tsRunning},
      {"resume while a pause is pending cancels the pause", tsRunning, true, false, pauseThenResume, tsRunning,
       tsRunning},
      {"stop of a task that can stop", tsPaused, false, true, stop, tsWaitingToFinish, tsFinished},
      {"stop of a task that cannot stop", tsRunning, true, false, stop, tsRunning, tsRunning},
  };
  for (const Case& c : cases) {
    // A monitor for each case, apart from the shared one, keeps a pending request from leaking
    // into the next case.
    TVrkRunningTasksProgressMonitor monitor;
    FunctionTask task("manual", nullptr);
    monitor.AddTask(&task);
    TVrkTaskInfo info = task.TaskInfo();
    info.State = c.Reported;
    info.FCanPause = c.CanPause;
    info.FCanStop = c.CanStop;
    TTaskState wanted;
    // This first report gives the monitor the state and the permissions by which it judges the
    // request that follows.
    monitor.HandleTaskProgress(info, wanted);
    c.Request(monitor, info);
    TTaskInfoList states;
    monitor.GetTaskStates(states);
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(states.size(), 1u) << c.What;
    EXPECT_EQ(states[0].State, c.Shown) << c.What;
    monitor.HandleTaskProgress(info, wanted);
    EXPECT_EQ(wanted, c.Wanted) << c.What;
    // The finished report alone makes the monitor drop the task; RemoveTask is not called here.
    info.State = tsFinished;
    monitor.HandleTaskProgress(info, wanted);
    EXPECT_FALSE(monitor.HasRunningTasks()) << c.What;
  }
}

// The monitor keeps the entries of tasks that left for the next ones: an
// entry taken again shows only the new task's texts and state, as a fresh
// one would, whatever longer texts it held before.
TEST(TaskMonitor, AReusedEntryShowsOnlyTheNewTasksInfo) {
  TVrkRunningTasksProgressMonitor monitor;
  // The name of 300 and the activity of 500 characters are longer than what follows, so leftovers
  // behind a shorter text would show.
  FunctionTask former(std::string(300, 'x'), nullptr);
  monitor.AddTask(&former);
  TVrkTaskInfo info = former.TaskInfo();
  info.SetCurrentActivity(std::string(500, 'y'));
  info.State = tsPaused;
  info.HasProgress = true;
  info.MaxProgress = 7;
  TTaskState wanted;
  monitor.HandleTaskProgress(info, wanted);
  // The task leaves while its last report said paused and with progress, so the entry is given
  // back with values a new task does not have.
  monitor.RemoveTask(&former);

  FunctionTask next("short", nullptr);
  monitor.AddTask(&next);
  TTaskInfoList states;
  monitor.GetTaskStates(states);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].GetName(), "short");
  EXPECT_EQ(states[0].GetCurrentActivity(), "");
  // Comparing the whole info with the new task's own also catches leftovers in the state and
  // progress fields, which the two text checks miss.
  EXPECT_TRUE(states[0].SameAs(next.TaskInfo())) << states[0].AsText();
  monitor.RemoveTask(&next);
  EXPECT_FALSE(monitor.HasRunningTasks());
}

// Records the states the waited tasks report, for a thread that waits for a
// state without polling.
class StateRecorder {
 public:
  StateRecorder() {
    RunningTasksMonitor().SetOnThreadedTaskProgressNotification(
        TTaskProgressNotificationNoFeedback::Bind<&StateRecorder::Record>(this));
  }
  // The notification is bound to this object, so it has to be taken off before the mutex and the
  // counters are destroyed.
  ~StateRecorder() { RunningTasksMonitor().SetOnThreadedTaskProgressNotification({}); }

  // Waits until the task has reported "state" "times" times since the last
  // Reset.
  void AwaitReports(TTaskState state, int times) {
    std::unique_lock<std::mutex> lock(FMutex);
    // The counts add up and are not used up by a wait, so a report that came before the wait began
    // is not missed.
    FChanged.wait(lock, [&] { return FCounts[state] >= times; });
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(FMutex);
    for (int& count : FCounts) count = 0;
  }

 private:
  void Record(const TVrkTaskInfo& info) {
    {
      // Runs in the thread that reports. The lock is released before the notification, so a woken
      // waiter can take the mutex at once.
      std::lock_guard<std::mutex> lock(FMutex);
      ++FCounts[info.State];
    }
    FChanged.notify_all();
  }

  std::mutex FMutex;
  std::condition_variable FChanged;
  // Indexed by the state, with tsWaitingToFinish as the highest value; a state numbered above it
  // needs a larger array.
  int FCounts[tsWaitingToFinish + 1] = {};
};

TEST(TaskTest, PauseResumeAndStopReachAWorkingTask) {
  StateRecorder recorder;
  std::atomic<int> steps{0};
  // The loop has no other exit than a stop request. Pause and stop take effect inside SetActivity,
  // so work that does not call it cannot be paused or stopped.
  FunctionTask task("pausable", [&](FunctionTask& t) {
    while (!t.Stopped()) {
      ++steps;
      t.SetActivity("step", kTaskCanPause | kTaskCanStop | kTaskHasProgress, steps.load(), -1);
    }
  });
  // Returns a copy, since the list is local. at() raises if no task is registered, where [] would
  // be undefined.
  auto firstState = [] {
    TTaskInfoList states;
    TVrkTaskController::GetThreadedTaskStates(states);
    return states.at(0);
  };
  // The requests need a thread of their own, because ExecuteThreaded blocks the test's thread
  // until the task has ended.
  std::thread controller([&] {
    // Two reports of a running task: the second one carries the flags that
    // allow a pause.
    recorder.AwaitReports(tsRunning, 2);
    TVrkTaskController::PauseTask(firstState());
    recorder.AwaitReports(tsPaused, 1);
    // Read after the paused report, because the loop may still raise the counter between the
    // request and that report.
    const int pausedAt = steps.load();
    // A paused task reports again from its pause loop, still inside the
    // same SetActivity call: the work stands still meanwhile.
    recorder.AwaitReports(tsPaused, 2);
    EXPECT_EQ(steps.load(), pausedAt) << "a paused task stands still";
    EXPECT_EQ(firstState().State, tsPaused);
    // Without this the running reports from before the pause would satisfy the next wait at once.
    recorder.Reset();
    TVrkTaskController::ResumeTask(firstState());
    // Waiting for two reports and not one gives the loop the chance to get past the call it was
    // paused in before the counter is compared.
    recorder.AwaitReports(tsRunning, 2);
    EXPECT_GT(steps.load(), pausedAt) << "a resumed task works again";
    // Needed for the test to end: without a stop the work loops on and ExecuteThreaded does not
    // return.
    TVrkTaskController::StopTask(firstState());
  });
  TVrkTaskController::ExecuteThreaded(&task);
  controller.join();
  EXPECT_TRUE(task.Stopped());
  EXPECT_EQ(task.State(), tsFinished);
}

// A wait handler that counts its calls and waits through WaitForThreadEnd.
class CountingWaitHandler {
 public:
  void Wait(const TVrkTaskArray& tasks) {
    // Atomic because, if nested calls used the handler too, they would do so from worker threads.
    ++FCalls;
    FLastCount = tasks.size();
    for (TVrkTask* task : tasks) task->WaitForThreadEnd(-1);
  }
  TWaitForTasksEvent Handler() { return TWaitForTasksEvent::Bind<&CountingWaitHandler::Wait>(this); }
  std::atomic<int> FCalls{0};
  std::size_t FLastCount = 0;
};

TEST(TaskTest, TheWaitHandlerServesOnlyTheOutermostCall) {
  CountingWaitHandler handler;
  TVrkTaskController::SetOnWaitForTasks(handler.Handler());
  std::atomic<int> innerRuns{0};
  // The inner call runs in the worker thread of "outer" and must wait by itself. As both calls
  // pass two tasks, it is the call count of 1, not the task count, that shows the handler was left
  // out.
  FunctionTask outer("outer", [&](FunctionTask&) {
    FunctionTask inner1("inner1", [&](FunctionTask&) { ++innerRuns; });
    FunctionTask inner2("inner2", [&](FunctionTask&) { ++innerRuns; });
    TVrkTaskController::ExecuteThreaded({&inner1, &inner2});
  });
  // This task is itself running while it tries to change the handler, so the refusal does not
  // depend on timing. The exception is caught here, or it would end the task as a failure.
  FunctionTask blocker("blocker", [&](FunctionTask&) {
    try {
      TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent());
      ADD_FAILURE() << "changing the handler while tasks run was accepted";
    } catch (const EThread& e) {
      EXPECT_STREQ(e.what(), "Cannot set OnWaitFor event while tasks are running!");
    }
  });
  TVrkTaskController::ExecuteThreaded({&outer, &blocker});
  EXPECT_EQ(innerRuns.load(), 2);
  EXPECT_EQ(handler.FCalls.load(), 1);
  EXPECT_EQ(handler.FLastCount, 2u);
  // Accepted now that no task runs, and needed because the handler is a local object.
  TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent());
}

// A wait handler that gives up at once, as the progress window does when it
// is closed while threads still run. The task it watches is held until the
// handler's exception is on its way.
class GivingUpWaitHandler {
 public:
  void Wait(const TVrkTaskArray&) {
    CountDownOnExit release{FReleased};
    throw EThread("Progress window closed, but threads not finished.");
  }
  // A latch cannot be reset, so one object serves a single wait.
  std::latch FReleased{1};
};

TEST(TaskTest, AWaitHandlerThatRaisesStillLeavesNoThreadRunning) {
  GivingUpWaitHandler handler;
  TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent::Bind<&GivingUpWaitHandler::Wait>(&handler));
  // The handler is declared before the task, so the latch outlives the thread that waits on it. If
  // the handler did not release it, the thread could not end and the test would hang.
  auto task = std::make_unique<FunctionTask>("slow", [&](FunctionTask&) { handler.FReleased.wait(); });
  EXPECT_THROW(TVrkTaskController::ExecuteThreaded(task.get()), EThread);
  EXPECT_EQ(task->State(), tsFinished) << "the thread must have ended before the exception leaves";
  EXPECT_NO_THROW(task->CheckCanDestroy());
  task.reset();
  TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent());
}

TEST(TaskTest, AFailingTaskStartedWithoutWaitingIsReportedAndFreesItself) {
  // The promise is shared with the sink: the reporting thread may still be
  // inside set_value when this test ends.
  auto reported = std::make_shared<std::promise<std::string>>();
  ScopedReportSink sink([reported](const TCrashReport& report) {
    std::string message;
    for (const TCrashReportField& field : report.Header)
      if (field.Name == "exception message") message = field.Value;
    const TCrashReportField* context = report.FindField("context");
    reported->set_value(message + " | " + (context ? context->Value : ""));
  });
  // The test holds no task object here, so the report sink is its one way to learn how the work
  // ended.
  TVrkTaskController::ExecuteAsync("background", [] { throw EWorkFailed("gone"); });
  // Taking the future after the start is fine: a value that was set earlier is kept in the
  // promise's shared state.
  auto result = reported->get_future();
  // The time limit turns a report that does not come into a failure instead of a hang.
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(result.get(), "gone | task \"background\" started without waiting");
  // The task left its monitor as it finished, before its OnFinished reported.
  EXPECT_FALSE(TVrkTaskController::IsRunningAsyncTasks());
}

TEST(TaskTest, DestroyingARunningTaskIsReportedAndWaitsForItsThread) {
  std::vector<std::string> faults;
  std::latch started{1};
  std::latch reported{1};
  // The task runs until the destructor has reported it: the destructor
  // must then wait for it.
  ScopedReportSink sink([&](const TCrashReport& report) {
    if (const TCrashReportField* fault = report.FindField("fault")) faults.push_back(fault->Value);
    // The latch starts at one and must not be counted below zero, so the test relies on a single
    // report.
    reported.count_down();
  });
  auto task = std::make_unique<FunctionTask>("long", [&](FunctionTask&) {
    started.count_down();
    reported.wait();
  });
  TVrkTaskController::ExecuteAsync(task.get(), true);
  // Makes sure the thread is inside the work, so that the check and the destructor both meet a
  // running task.
  started.wait();
  EXPECT_THROW(task->CheckCanDestroy(), EThread);
  // The destructor reports instead of throwing. The sink then releases the work, the thread ends,
  // and reset returns, after which the list can be read without a lock.
  task.reset();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "Cannot destroy a task that has state: 1 (\"long\")");
  EXPECT_FALSE(TVrkTaskController::IsRunningAsyncTasks());
}

TEST(TaskTest, ProcedureRunnersAndConfirmStopTexts) {
  int value = 0;
  TVrkTaskController::ExecuteThreaded(
      "add", [](void* arg) { *static_cast<int*>(arg) += 5; }, &value);
  TVrkTaskController::ExecuteThreaded("double", [&] { value *= 2; });
  // Each call waits for its work, so the steps run in order and need no lock: 0 + 5 = 5, then 5 *
  // 2 = 10. The other order would give 5.
  EXPECT_EQ(value, 10);

  FunctionTask task("Export of \"plots\"", nullptr);
  EXPECT_EQ(task.GetConfirmStopString("  Something  "), "") << "no confirmation asked";
  // The flag decides whether a question is asked at all; the task does not have to run for it to
  // be set.
  task.SetActivity("x", kTaskShouldConfirmStop, -1, -1);
  EXPECT_EQ(task.GetConfirmStopString("  Something  "), "Stop \"Something\"?");
  // An empty text falls back to the task's name, whose own quotes are kept without doubling.
  EXPECT_EQ(task.GetConfirmStopString(""), "Stop \"Export of \"plots\"\"?");
}

// A progress handler that answers an impossible state.
class BadMonitor {
 public:
  void Handle(const TVrkTaskInfo&, TTaskState& wanted) { wanted = tsWaitingToPause; }
};

TEST(TaskTest, AnUnexpectedWantedStateRaises) {
  BadMonitor bad;
  FunctionTask task("x", nullptr);
  try {
    // Setting the handler already asks it for a wanted state, so the exception comes from this
    // call although the task is not started.
    task.SetOnProgress(TTaskProgressNotification::Bind<&BadMonitor::Handle>(&bad));
    ADD_FAILURE() << "no exception";
  } catch (const EThread& e) {
    EXPECT_STREQ(e.what(), "Unexpected wanted task state: 4");
  }
}

}  // namespace
}  // namespace vrk::runtime
