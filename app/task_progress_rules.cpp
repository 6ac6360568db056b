/*
 * Holds the calculations behind the task window and the way its buttons reach a task. The display
 * functions work only on the values passed in, and two of them shorten the caller's list in place.
 * The stop question and the requests work from an earlier copy of a task. They take the monitor's
 * lock, fetch the states again and match the copy against them before touching the task.
 */
#include "app/task_progress_rules.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::app {

int TaskProgressTimerInterval(int logicalProcessors) {
  const int processors = std::max(1, logicalProcessors);
  // Four processors give 250 x 0.421875 = 105.47, so 105 ms; from seven on (44.49) the lower bound
  // of 50 applies.
  const auto interval = runtime::Round(250.0 * std::pow(0.75, processors - 1));
  return static_cast<int>(std::max<std::int64_t>(50, interval));
}

// Four cores give 60 ms; from eight cores on the result stays at 40.
int MarqueeInterval(int physicalCores) { return std::max(40, 80 - 5 * physicalCores); }

double TaskAgeMs(const runtime::TVrkTaskInfo& info, double now) { return (now - info.FStartTime) * 86400000.0; }

void DropYoungTasks(runtime::TTaskInfoList& tasks, double now) {
  // The comparison is strict, so a task of exactly 900 ms stays; one whose start lies after "now"
  // has a negative age and is dropped.
  std::erase_if(tasks, [now](const runtime::TVrkTaskInfo& info) { return TaskAgeMs(info, now) < kMinShownTaskAgeMs; });
}

std::string ActiveTasksText(int count) {
  if (count == 1) return runtime::TranslateUiText("1 task running");
  return runtime::Format(runtime::TranslateUiText("%d tasks running"), {count});
}

std::string ApplyDetailsRule(runtime::TTaskInfoList& tasks, bool showAllTasks) {
  std::string link;
  if (!showAllTasks) {
    // The link must be chosen before the erase, which leaves one task and would hide that there
    // were more.
    if (tasks.size() > 1) link = runtime::TranslateUiText("(show details)");
    if (tasks.size() > 1) tasks.erase(tasks.begin() + 1, tasks.end());
  } else if (tasks.size() > 1) {
    link = runtime::TranslateUiText("(hide details)");
  }
  return link;
}

int ProgressWindowHeight(int wantedHeight, int monitorHeight) {
  // A monitor 1080 high allows 972, so a wanted height of 1000 becomes 972 and one of 600 stays.
  const auto limit = runtime::Round(0.9 * monitorHeight);
  return static_cast<int>(std::min<std::int64_t>(wantedHeight, limit));
}

int ProgressBarPosition(const runtime::TVrkTaskInfo& info, int minimum, int maximum) {
  // Written as a negated "greater than" so that a NaN maximum is caught along with zero and
  // negative ones; the division below then has a finite, positive divisor.
  if (!(info.MaxProgress > 0) || !std::isfinite(info.CurrentProgress) || !std::isfinite(info.MaxProgress))
    return minimum;
  // Progress 1 of 3 on the range 0 to 1000 gives 333; progress beyond the maximum stops at the
  // upper end.
  const double share = std::clamp(info.CurrentProgress / info.MaxProgress, 0.0, 1.0);
  return minimum + static_cast<int>(runtime::Round(share * (maximum - minimum)));
}

TTaskStateSource ControllerTaskStates() {
  return [](runtime::TTaskInfoList& target) { runtime::TVrkTaskController::GetThreadedTaskStates(target); };
}

// The result points into "states", so that list must outlive it and stay unchanged while it is
// used.
const runtime::TVrkTaskInfo* FindRunningTask(const runtime::TTaskInfoList& states, const runtime::TVrkTaskInfo& shown) {
  if (shown.FTaskObject == nullptr) return nullptr;
  for (const runtime::TVrkTaskInfo& info : states)
    if (info.FTaskObject == shown.FTaskObject && info.FStartTime == shown.FStartTime &&
        info.State != runtime::tsFinished)
      return &info;
  return nullptr;
}

std::string ConfirmStopText(const runtime::TVrkTaskInfo& shown) {
  // A registered task has not reported its end yet, so its owner has not
  // freed it: asking it under the monitor's lock is safe.
  std::lock_guard lock(runtime::RunningTasksMonitor().CriticalSection());
  // The lock stays held until the function returns, so the look-up and the question to the task
  // form one step under it.
  runtime::TTaskInfoList states;
  runtime::TVrkTaskController::GetThreadedTaskStates(states);
  if (FindRunningTask(states, shown) == nullptr) return {};
  return shown.FTaskObject->GetConfirmStopString("");
}

namespace {

// The controller's request is a template argument, so pause, resume and stop share the same locked
// look-up.
template <void (*Request)(runtime::TVrkTaskInfo)>
bool RequestForShownTask(const runtime::TVrkTaskInfo& shown) {
  std::lock_guard lock(runtime::RunningTasksMonitor().CriticalSection());
  runtime::TTaskInfoList states;
  runtime::TVrkTaskController::GetThreadedTaskStates(states);
  const runtime::TVrkTaskInfo* running = FindRunningTask(states, shown);
  if (running == nullptr) return false;
  // Passes on the entry just fetched, not the older copy the window showed.
  Request(*running);
  return true;
}

}  // namespace

bool PauseShownTask(const runtime::TVrkTaskInfo& shown) {
  return RequestForShownTask<&runtime::TVrkTaskController::PauseTask>(shown);
}
bool ResumeShownTask(const runtime::TVrkTaskInfo& shown) {
  return RequestForShownTask<&runtime::TVrkTaskController::ResumeTask>(shown);
}
bool StopShownTask(const runtime::TVrkTaskInfo& shown) {
  return RequestForShownTask<&runtime::TVrkTaskController::StopTask>(shown);
}

}  // namespace vrk::app
