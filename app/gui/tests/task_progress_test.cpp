// The "Active tasks" window with stand-in task lists and with real tasks
// waited for through the controller.

#include "app/gui/task_progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/app_errors.h"
#include "runtime/main_thread_calls.h"
#include "runtime/message_box.h"
#include "runtime/task_controller.h"

namespace vrk::app {
namespace {

// A fixed clock reading in days. Handing it to the window instead of the real time makes a task's
// age exactly what a test sets, however slowly the test runs.
constexpr double kNow = 46000.0;
// One millisecond as a fraction of a day: 24 * 60 * 60 * 1000 = 86,400,000, so an age of 2000 ms
// moves a start time back by about 0.000023.
constexpr double kMs = 1.0 / 86400000.0;

// Never started in these tests: it supplies the type that a frame is registered for and an object
// address to identify each entry of the list.
class TStandInTask : public runtime::TVrkTask {
 public:
  TStandInTask() : runtime::TVrkTask("stand-in") {}

 protected:
  void Execute() override {}
};

// A task list under the test's control. A change to States reaches the window at its next
// UpdateTaskList, because the window asks for the list again each time.
struct TStandIns {
  std::vector<std::unique_ptr<TStandInTask>> Tasks;  // only their addresses are used
  runtime::TTaskInfoList States;

  void Add(const std::string& name, double ageMs) {
    Tasks.push_back(std::make_unique<TStandInTask>());
    runtime::TVrkTaskInfo info;
    info.Initialize();
    info.FTaskObject = Tasks.back().get();
    info.FTaskClass = &typeid(TStandInTask);
    info.SetName(name);
    info.FStartTime = kNow - ageMs * kMs;
    info.State = runtime::tsRunning;
    info.FCanStop = true;
    info.FCanPause = true;
    States.push_back(info);
  }
  TfrmTaskProgress::TOptions Options() {
    return {[this](runtime::TTaskInfoList& target) { target = States; }, [] { return kNow; }, 4};
  }
};

// Sends only the release half of a click. sendEvent delivers it before returning, so a test can
// check the result on the next line.
void ClickLabel(QLabel* label) {
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(label, &release);
}

class TaskProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers a frame only if the type has none yet. FAssociation stays null otherwise, and
    // TearDown then leaves the existing registration alone.
    if (TFrameTaskRegistry::GetFrameClassFor(typeid(TStandInTask)) == nullptr) {
      auto association = std::make_unique<TframeTaskSimpleAssociation>();
      // The raw pointer is taken before the move gives ownership to the registry; it serves later
      // to name the entry to remove.
      FAssociation = association.get();
      TFrameTaskRegistry::RegisterFrame(std::move(association));
    }
  }
  void TearDown() override {
    if (FAssociation != nullptr) TFrameTaskRegistry::UnregisterFrame(FAssociation);
  }
  const TframeTaskAssociation_Virtual* FAssociation = nullptr;
};

TEST_F(TaskProgressWindowTest, ThreeTasksWithAndWithoutDetails) {
  TStandIns standIns;
  for (const char* name : {"Loading project", "Retrieving phase results", "Table"}) standIns.Add(name, 2000);
  TfrmTaskProgress window(standIns.Options());
  EXPECT_EQ(window.TimerInterval(), 105);
  window.show();
  EXPECT_EQ(window.lbActiveTasks->text(), "3 tasks running");
  EXPECT_EQ(window.lbMoreInfo->text(), "(show details)");
  // Without details a single frame stands for all three tasks, with the picture in place of a task
  // number.
  ASSERT_EQ(window.FrameCount(), 1);
  auto* first = dynamic_cast<TframeTaskSimple*>(window.Frame(0));
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->lbTaskNr->isVisibleTo(first));
  EXPECT_TRUE(first->imgProgress->isVisibleTo(first));
  EXPECT_TRUE(first->ProgressBar->IsMarquee());
  const int heightWithOne = window.height();
  const QPoint centre = window.geometry().center();

  ClickLabel(window.lbMoreInfo);
  EXPECT_TRUE(window.ShowAllTasks());
  EXPECT_EQ(window.lbMoreInfo->text(), "(hide details)");
  ASSERT_EQ(window.FrameCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* frame = dynamic_cast<TframeTaskSimple*>(window.Frame(i));
    EXPECT_EQ(frame->lbTaskNr->text(), QString::number(i + 1));
    EXPECT_TRUE(frame->lbTaskNr->isVisibleTo(frame));
    EXPECT_FALSE(frame->imgProgress->isVisibleTo(frame));
    // Frames are stacked 62 pixels apart, at 0, 62 and 124, so showing two more adds 124 pixels to
    // the window's height.
    EXPECT_EQ(frame->y(), i * 62);
  }
  EXPECT_EQ(window.height(), heightWithOne + 2 * 62);
  // The window grows evenly up and down around its old centre; one pixel is allowed for integer
  // rounding.
  EXPECT_NEAR(window.geometry().center().y(), centre.y(), 1);

  // Tasks run: no close request is obeyed.
  window.close();
  window.reject();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.AllowClose());
  window.grab().save(QString(::testing::TempDir().c_str()) + "task_progress.png");
}

TEST_F(TaskProgressWindowTest, YoungTasksKeepTheFramesAndNoTasksClose) {
  TStandIns standIns;
  standIns.Add("Old", 1500);
  TfrmTaskProgress window(standIns.Options());
  window.show();
  EXPECT_EQ(window.lbActiveTasks->text(), "1 task running");
  EXPECT_FALSE(window.lbMoreInfo->isVisibleTo(&window));
  ASSERT_EQ(window.FrameCount(), 1);

  // At 1500 ms the task was counted, at 100 ms it is not. A list holding only young tasks gives a
  // count of 0 but neither removes the frame nor closes the window; only the empty list below does
  // that.
  standIns.States[0].FStartTime = kNow - 100 * kMs;  // only a young task now
  window.UpdateTaskList();
  EXPECT_EQ(window.lbActiveTasks->text(), "0 tasks running");
  EXPECT_EQ(window.FrameCount(), 1);
  EXPECT_TRUE(window.isVisible());

  standIns.States.clear();
  window.UpdateTaskList();
  EXPECT_TRUE(window.AllowClose());
  // Permission to close is there right after the update, but the window is expected to be gone
  // only once pending events have run.
  QApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(TaskProgressWindowTest, ManyTasksStopAtNineTenthsOfTheScreen) {
  TStandIns standIns;
  // Forty frames of 62 pixels need 2480 pixels, more than nine tenths of a 1080-pixel-high screen
  // (972). The height is limited while all 40 frames still exist.
  for (int i = 0; i < 40; ++i) standIns.Add("Loop " + std::to_string(i + 1), 1000);
  TfrmTaskProgress window(standIns.Options());
  window.show();
  window.lbMoreInfoClick();
  EXPECT_EQ(window.FrameCount(), 40);
  EXPECT_LE(window.frameGeometry().height(), qRound(0.9 * window.screen()->geometry().height()) + 1);
}

TEST_F(TaskProgressWindowTest, FrameFollowsProgressStateAndButtons) {
  TStandIns standIns;
  standIns.Add("Loading project", 1500);
  runtime::TVrkTaskInfo& info = standIns.States[0];
  info.HasProgress = true;
  info.CurrentProgress = 1;
  info.MaxProgress = 4;
  info.State = runtime::tsPaused;
  TfrmTaskProgress window(standIns.Options());
  window.show();
  auto* frame = dynamic_cast<TframeTaskSimple*>(window.Frame(0));
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->ProgressBar->IsMarquee());
  // The bar's position is in thousandths: 1 of 4 gives 250.
  EXPECT_EQ(frame->ProgressBar->Position(), 250);
  EXPECT_EQ(frame->ProgressBar->BarState(), TTaskProgressBar::bsPaused);
  EXPECT_EQ(frame->btPauseResume->defaultAction(), frame->actResume);

  info.State = runtime::tsWaitingToFinish;
  info.FCanPause = false;
  // The frame pointer obtained earlier is used again after this update, so the test also relies on
  // the same task keeping its frame.
  window.UpdateTaskList();
  EXPECT_EQ(frame->ProgressBar->BarState(), TTaskProgressBar::bsError);
  EXPECT_FALSE(frame->btPauseResume->isVisibleTo(frame));

  // The stand-in is not running in the controller: stop asks nothing and
  // the request goes nowhere, but the button stays disabled.
  runtime::TMessageBoxRecorder boxes;
  frame->actStopExecute();
  EXPECT_FALSE(frame->actStop->isEnabled());
  // Even a task reported as running again must not re-enable a stop button that was already used.
  info.State = runtime::tsRunning;
  window.UpdateTaskList();
  EXPECT_FALSE(frame->actStop->isEnabled());
}

// Waits until "release" is set, reporting without progress.
class TBlockedTask : public runtime::TVrkTask {
 public:
  TBlockedTask(std::string name, std::atomic<bool>& release) : runtime::TVrkTask(name), FRelease(release) {}
  // The thread has to end here, in the derived destructor: Execute reads FRelease, which is no
  // longer usable once destruction reaches the base class.
  ~TBlockedTask() override { EndThreadBeforeDestroy(); }

 protected:
  void Execute() override {
    SetActivity("waiting", runtime::kTaskCanStop | runtime::kTaskCanPause, -1, -1);
    while (!FRelease) std::this_thread::yield();
  }

 private:
  std::atomic<bool>& FRelease;
};

class WaitHandlerTest : public TaskProgressWindowTest {
 protected:
  void SetUp() override {
    TaskProgressWindowTest::SetUp();
    FPrevious = runtime::TVrkTaskController::OnWaitForTasks();
    // The previous handler is saved first, so that TearDown can put it back for tests outside this
    // fixture.
    runtime::TVrkTaskController::SetOnWaitForTasks(
        runtime::TWaitForTasksEvent::Free<&TfrmTaskProgress::WaitWithProgressWindow>());
  }
  void TearDown() override {
    // The tests' callbacks capture local variables by reference, so none may stay installed after
    // its test has ended.
    TfrmTaskProgress::SetOnWindowShown({});
    runtime::TVrkTaskController::SetOnWaitForTasks(FPrevious);
    TaskProgressWindowTest::TearDown();
  }
  runtime::TWaitForTasksEvent FPrevious;
};

TEST_F(WaitHandlerTest, QuickTasksShowNoWindow) {
  int shown = 0;
  TfrmTaskProgress::SetOnWindowShown([&](TfrmTaskProgress*) { ++shown; });
  runtime::TVrkTaskController::ExecuteThreaded("quick", [] {});
  EXPECT_EQ(shown, 0);
}

TEST_F(WaitHandlerTest, LongTasksShowTheWindowUntilTheyEnd) {
  // Declared before the tasks that refer to it, so it is destroyed after them.
  std::atomic<bool> release{false};
  TBlockedTask a("First", release), b("Second", release), c("Third", release);
  QString countText, linkText;
  int shown = 0;
  TfrmTaskProgress::SetOnWindowShown([&](TfrmTaskProgress* window) {
    ++shown;
    window->UpdateTaskList();
    countText = window->lbActiveTasks->text();
    linkText = window->lbMoreInfo->text();
    // Set last, so all three tasks are still blocked while the texts are read. Nothing else
    // releases them: if the window never showed, the wait below would not end.
    release = true;
  });
  runtime::TVrkTaskController::ExecuteThreaded({&a, &b, &c});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(countText, "3 tasks running");
  EXPECT_EQ(linkText, "(show details)");
}

// A task hands the main thread a call before the progress window shows
// (the wait takes it) and one while the window shows (its event loop
// does): both run on the main thread and the wait ends.
TEST_F(WaitHandlerTest, TasksHandCallsToTheWaitingMainThread) {
  runtime::MarkMainThread();
  InstallMainThreadCallsInEventLoop();
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  // Starts at -1 to tell a second call that never ran from one that ran before the window showed,
  // which would store 0.
  int shownBeforeSecond = -1;
  int shown = 0;
  TfrmTaskProgress::SetOnWindowShown([&](TfrmTaskProgress*) { ++shown; });
  runtime::TVrkTaskController::ExecuteThreaded("handing over", [&] {
    runtime::Synchronize([&] { ranOn.push_back(std::this_thread::get_id()); });
    // Long enough for the progress window to appear, so the two calls are taken by different
    // waiting code.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    runtime::Synchronize([&] {
      // Read inside the handed-over call, so the worker thread itself touches neither the counter
      // nor the vector and no lock is needed.
      shownBeforeSecond = shown;
      ranOn.push_back(std::this_thread::get_id());
    });
  });
  runtime::SetMainThreadWakeHook(nullptr);
  EXPECT_EQ(shownBeforeSecond, 1) << "the second call came while the window showed";
  ASSERT_EQ(ranOn.size(), 2u);
  EXPECT_EQ(ranOn[0], main);
  EXPECT_EQ(ranOn[1], main);
}

TEST_F(WaitHandlerTest, ThreadsThatOutliveTheWindowRaise) {
  std::atomic<bool> release{false};
  runtime::TVrkTask* task = runtime::TVrkTaskController::ExecuteAsync(
      "outliving",
      [&release] {
        while (!release) std::this_thread::yield();
      },
      runtime::TOnTaskFinishedEvent::Free<&runtime::TVrkTaskController::HandleAsyncFinished_Nothing>());
  // This list is empty from the start, so the window closes although the thread is still blocked;
  // that mismatch is what raises the error.
  TfrmTaskProgress::TOptions noTasks{[](runtime::TTaskInfoList& target) { target.clear(); }, {}, 1};
  try {
    TfrmTaskProgress::WaitWithProgressWindowUsing({task}, noTasks);
    // Records a failure without leaving the test, so the thread is still released and the task
    // deleted below.
    ADD_FAILURE() << "no exception";
  } catch (const EAppError& error) {
    EXPECT_STREQ(error.what(), "Progress window closed, but threads not finished.");
  }
  // The order matters: the thread loops until the flag is set, and the task may be deleted only
  // after its thread has ended.
  release = true;
  task->WaitForThreadEnd(-1);
  delete task;
}

}  // namespace
}  // namespace vrk::app
