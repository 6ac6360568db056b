/*
 * Requests and reports meet in three pending lists: PauseTask, ResumeTask and StopTask judge a
 * request by the cached info and record the task, and the task's next call of HandleTaskProgress
 * reads the lists and hands back the state it should take. RemoveTask clears a task from every
 * list at once, on a finished report or by a direct call. Methods that touch the lists take the
 * lock themselves, except IndexOf, and nested calls rely on it being re-entrant.
 */
#include "runtime/task_monitor.h"

#include <algorithm>
#include <new>

namespace vrk::runtime {

namespace {

// Compares addresses only and never looks into the task. Like the two helpers below it takes no
// lock: its callers hold the monitor's.
bool Contains(const std::vector<TVrkTask*>& list, const TVrkTask* task) {
  return std::find(list.begin(), list.end(), task) != list.end();
}

// Does nothing when the task is absent, so RemoveTask can call it on each request list without
// asking first.
void Remove(std::vector<TVrkTask*>& list, const TVrkTask* task) {
  list.erase(std::remove(list.begin(), list.end(), task), list.end());
}

// Repeating a request before the task reports leaves one entry.
void AddOnce(std::vector<TVrkTask*>& list, TVrkTask* task) {
  if (!Contains(list, task)) list.push_back(task);
}

}  // namespace

TTaskProgressNotificationNoFeedback TVrkRunningTasksProgressMonitor::OnThreadedTaskProgressNotification() const {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  return FOnTaskProgressNotification;
}

void TVrkRunningTasksProgressMonitor::SetOnThreadedTaskProgressNotification(
    TTaskProgressNotificationNoFeedback handler) {
  // HandleTaskProgress calls the handler under this same lock, so a swap waits for a notification
  // running on another thread.
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  FOnTaskProgressNotification = handler;
}

// Returns the position shared by the running list and the cache, or -1. The caller must hold the
// lock and go on holding it while it uses the index, since another task's end shifts the entries.
int TVrkRunningTasksProgressMonitor::IndexOf(const TVrkTask* task) const {
  auto it = std::find(FRunningTasksList.begin(), FRunningTasksList.end(), task);
  return it == FRunningTasksList.end() ? -1 : static_cast<int>(it - FRunningTasksList.begin());
}

bool TVrkRunningTasksProgressMonitor::IsRegistered(const TVrkTask* task) const {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  return IndexOf(task) >= 0;
}

bool TVrkRunningTasksProgressMonitor::HasRunningTasks() const {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  return !FRunningTasksList.empty();
}

void TVrkRunningTasksProgressMonitor::AddTask(TVrkTask* task) {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  std::unique_ptr<TVrkTaskInfo> info;
  if (!FSpareTaskInfos.empty()) {
    info = std::move(FSpareTaskInfos.back());
    FSpareTaskInfos.pop_back();
  } else {
    info = std::make_unique<TVrkTaskInfo>();  // value-initialised: all zero bytes
  }
  // A spare entry still holds the info of the task that left it, so it is overwritten before it
  // joins the cache.
  info->AssignFrom(task->TaskInfo());
  // Room is made before either list grows: once the task is in the running list, the second
  // push_back cannot fail, and the two lists stay equally long.
  FCachedTaskInfos.reserve(FCachedTaskInfos.size() + 1);
  FRunningTasksList.push_back(task);
  FCachedTaskInfos.push_back(std::move(info));
}

void TVrkRunningTasksProgressMonitor::RemoveTask(const TVrkTask* task) {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  const int index = IndexOf(task);
  // A task that already left, for instance by its finished report, is ignored.
  if (index < 0) return;
  FRunningTasksList.erase(FRunningTasksList.begin() + index);
  constexpr std::size_t kMaxSpareTaskInfos = 256;
  if (FSpareTaskInfos.size() < kMaxSpareTaskInfos) {
    try {
      FSpareTaskInfos.push_back(std::move(FCachedTaskInfos[static_cast<std::size_t>(index)]));
    } catch (const std::bad_alloc&) {
      // Not kept: the entry is freed with its slot below.
    }
  }
  FCachedTaskInfos.erase(FCachedTaskInfos.begin() + index);
  Remove(FTasksWaitingToPauseList, task);
  Remove(FTasksWaitingToResumeList, task);
  Remove(FTasksWaitingToStopList, task);
}

void TVrkRunningTasksProgressMonitor::HandleTaskProgress(const TVrkTaskInfo& info, TTaskState& wantedState) {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  // The default answer is the reported state, which also serves a task that is not registered.
  wantedState = info.State;
  TVrkTask* task = info.FTaskObject;
  const int index = IndexOf(task);
  if (index < 0) return;

  FCachedTaskInfos[static_cast<std::size_t>(index)]->AssignFrom(info);
  if (FOnTaskProgressNotification) FOnTaskProgressNotification(info);

  // A report of tsPaused or tsRunning fulfils the matching request. Without this a pause would
  // stay pending and be asked for again at each later report.
  switch (info.State) {
    case tsPaused: Remove(FTasksWaitingToPauseList, task); break;
    case tsRunning: Remove(FTasksWaitingToResumeList, task); break;
    case tsFinished: RemoveTask(task); break;
    default: break;
  }

  // A running task with a pending pause that reports tsRunning is answered tsPaused; its next
  // report, tsPaused, settles the request and is answered tsPaused again until a resume is
  // recorded. After a finished report no list holds the task, so the answer stays tsFinished.
  if (Contains(FTasksWaitingToStopList, task))
    wantedState = tsFinished;
  else if (Contains(FTasksWaitingToPauseList, task))
    wantedState = tsPaused;
  else if (Contains(FTasksWaitingToResumeList, task))
    wantedState = tsRunning;
}

TTaskProgressNotification TVrkRunningTasksProgressMonitor::ProgressHandler() {
  return TTaskProgressNotification::Bind<&TVrkRunningTasksProgressMonitor::HandleTaskProgress>(this);
}

void TVrkRunningTasksProgressMonitor::GetTaskStates(TTaskInfoList& target) const {
  target.clear();
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  target.reserve(FCachedTaskInfos.size());
  for (std::size_t i = 0; i < FRunningTasksList.size(); ++i) {
    target.push_back(*FCachedTaskInfos[i]);
    const TVrkTask* task = FRunningTasksList[i];
    if (Contains(FTasksWaitingToStopList, task))
      target.back().State = tsWaitingToFinish;
    else if (Contains(FTasksWaitingToPauseList, task))
      target.back().State = tsWaitingToPause;
    else if (Contains(FTasksWaitingToResumeList, task))
      target.back().State = tsRunning;
  }
}

void TVrkRunningTasksProgressMonitor::PauseTask(TVrkTaskInfo info) {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  const int index = IndexOf(info.FTaskObject);
  if (index < 0) return;
  const TVrkTaskInfo& cached = *FCachedTaskInfos[static_cast<std::size_t>(index)];
  // The cached state decides, so a pause asked for after a resume, but before the task has
  // reported tsRunning, is ignored.
  if (cached.FCanPause && cached.State == tsRunning) AddOnce(FTasksWaitingToPauseList, info.FTaskObject);
}

void TVrkRunningTasksProgressMonitor::ResumeTask(TVrkTaskInfo info) {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  // The task has not yet reported the pause, so dropping the request is enough: no resume needs to
  // be recorded.
  if (Contains(FTasksWaitingToPauseList, info.FTaskObject)) {
    Remove(FTasksWaitingToPauseList, info.FTaskObject);
    return;
  }
  const int index = IndexOf(info.FTaskObject);
  if (index < 0) return;
  if (FCachedTaskInfos[static_cast<std::size_t>(index)]->State == tsPaused)
    AddOnce(FTasksWaitingToResumeList, info.FTaskObject);
}

void TVrkRunningTasksProgressMonitor::StopTask(TVrkTaskInfo info) {
  std::lock_guard<TCriticalSection> lock(FCriticalSection);
  const int index = IndexOf(info.FTaskObject);
  if (index < 0) return;
  const TVrkTaskInfo& cached = *FCachedTaskInfos[static_cast<std::size_t>(index)];
  if (cached.FCanStop && cached.State != tsFinished && cached.State != tsWaitingToFinish)
    AddOnce(FTasksWaitingToStopList, info.FTaskObject);
}

}  // namespace vrk::runtime
