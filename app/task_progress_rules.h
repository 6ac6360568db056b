#pragma once
// The rules of the "Active tasks" window that need no window: refresh and
// marquee intervals, which tasks are old enough to show, the texts of the
// count and details links, the window height, the bar position, and the
// look-up that lets pause, resume and stop reach only a task that still
// runs.

#include <functional>
#include <string>

#include "runtime/threaded_task.h"

namespace vrk::app {

// A task younger than this is never shown.
inline constexpr double kMinShownTaskAgeMs = 900;
// The range of the progress bar.
inline constexpr int kProgressBarMax = 1000;

// 250 x 0.75^(P - 1) ms, rounded half to even, at least 50 ms; P below 1
// counts as 1.
int TaskProgressTimerInterval(int logicalProcessors);
// max(40, 80 - 5 x C) ms for C physical cores.
int MarqueeInterval(int physicalCores);

// Age of a task in milliseconds; "now" and the start time in days since
// 1899-12-30.
double TaskAgeMs(const runtime::TVrkTaskInfo& info, double now);
// Drops the tasks younger than kMinShownTaskAgeMs, keeping the order.
void DropYoungTasks(runtime::TTaskInfoList& tasks, double now);

// "1 task running", else "%d tasks running" (also for 0), translated.
std::string ActiveTasksText(int count);

// The details link and the tasks to show: with details hidden only the
// first task stays and the link reads "(show details)" when more than one
// remained; with details shown it reads "(hide details)" when more than one
// remains. Empty link: nothing to toggle.
std::string ApplyDetailsRule(runtime::TTaskInfoList& tasks, bool showAllTasks);

// The wanted window height, at most 0.9 of the monitor height (rounded
// half to even).
int ProgressWindowHeight(int wantedHeight, int monitorHeight);

// The bar position for a task with progress: CurrentProgress / MaxProgress
// of the range, rounded half to even and kept within it. A maximum of 0 (or
// a value that is not finite) gives 0.
int ProgressBarPosition(const runtime::TVrkTaskInfo& info, int minimum = 0, int maximum = kProgressBarMax);

// Where task states come from: the controller's copy of the running tasks.
using TTaskStateSource = std::function<void(runtime::TTaskInfoList& target)>;
// The controller's GetThreadedTaskStates.
TTaskStateSource ControllerTaskStates();

// The running task that "shown" (a copy taken earlier) stands for: the
// entry of "states" with the same task object and the same start time, so
// that a task that has ended, or another task that happens to reuse its
// address, is never addressed. Null when the task no longer runs.
const runtime::TVrkTaskInfo* FindRunningTask(const runtime::TTaskInfoList& states, const runtime::TVrkTaskInfo& shown);

// The stop question for a task: its confirmation text, asked of the task
// only while it still runs (checked under the monitor's lock). Empty when
// the task needs no confirmation or has ended.
std::string ConfirmStopText(const runtime::TVrkTaskInfo& shown);

// Pause, resume and stop requests for the task a frame showed last; each
// does nothing when that task has ended since (FindRunningTask). True when
// the request was passed on.
bool PauseShownTask(const runtime::TVrkTaskInfo& shown);
bool ResumeShownTask(const runtime::TVrkTaskInfo& shown);
bool StopShownTask(const runtime::TVrkTaskInfo& shown);

}  // namespace vrk::app
