#pragma once
// TVrkRunningTasksProgressMonitor keeps the last reported state of every
// task it watches and the pending pause, resume and stop requests for them.
// Tasks report from the threads that run them (HandleTaskProgress is bound
// to each watched task's OnProgress); requests come from the thread that
// shows the progress (the main thread) and take effect the next time the
// task reports. Two process-wide monitors exist (task_controller.h): one for
// tasks a caller waits for, one for tasks started without waiting.
//
// Invariant: entry i of the cache is the last reported info of entry i of
// the running list; a task is in a request list only while it is in the
// running list. All of it is guarded by the monitor's re-entrant lock.
// The monitor does not own its tasks.

#include <memory>
#include <mutex>

#include <vector>
#include "runtime/critical_section.h"

#include "runtime/threaded_task.h"

namespace vrk::runtime {

class TVrkRunningTasksProgressMonitor {
 public:
  TVrkRunningTasksProgressMonitor() = default;
  TVrkRunningTasksProgressMonitor(const TVrkRunningTasksProgressMonitor&) = delete;
  TVrkRunningTasksProgressMonitor& operator=(const TVrkRunningTasksProgressMonitor&) = delete;

  TCriticalSection& CriticalSection() { return FCriticalSection; }

  // Called with every reported info, on the reporting task's thread with
  // the lock held: it must not wait for another thread that may need the
  // lock.
  TTaskProgressNotificationNoFeedback OnThreadedTaskProgressNotification() const;
  void SetOnThreadedTaskProgressNotification(TTaskProgressNotificationNoFeedback handler);

  bool IsRegistered(const TVrkTask* task) const;
  bool HasRunningTasks() const;
  // Appends "task" and its current info. The caller holds the lock.
  void AddTask(TVrkTask* task);
  // Forgets "task" and its pending requests; for tasks that were registered
  // but will never run.
  void RemoveTask(const TVrkTask* task);

  // The progress handler bound to every watched task: stores the info,
  // tells the notification handler, settles the requests the reported state
  // answers (a finished task leaves the monitor) and answers the wanted
  // state: stop, else pause, else resume, else the reported state.
  void HandleTaskProgress(const TVrkTaskInfo& info, TTaskState& wantedState);
  TTaskProgressNotification ProgressHandler();

  // Replaces the contents of "target" with a copy of every cached info in
  // running-list order, the state shown as tsWaitingToFinish when a stop is
  // pending, else tsWaitingToPause when a pause is pending, else tsRunning
  // when a resume is pending.
  void GetTaskStates(TTaskInfoList& target) const;

  // Requests, decided on the cached info of the task named by
  // info.FTaskObject: a pause only for a registered task that can pause and
  // runs; a resume cancels a pending pause, or else is recorded for a
  // registered paused task; a stop only for a registered task that can stop
  // and is neither finished nor already stopping. Others are ignored.
  void PauseTask(TVrkTaskInfo info);
  void ResumeTask(TVrkTaskInfo info);
  void StopTask(TVrkTaskInfo info);

 private:
  int IndexOf(const TVrkTask* task) const;

  mutable TCriticalSection FCriticalSection;
  // Each entry on the heap: an info is 8 KB, and entries come and go in the
  // middle of the list as tasks end.
  std::vector<std::unique_ptr<TVrkTaskInfo>> FCachedTaskInfos;
  // The entries of tasks that left, kept for the next ones: a parallel loop
  // registers a task per processor at every call, and making and zeroing
  // 8 KB per task was a good part of the loop's fixed cost. An entry keeps
  // the zero units past its texts, as every info does.
  std::vector<std::unique_ptr<TVrkTaskInfo>> FSpareTaskInfos;
  std::vector<TVrkTask*> FRunningTasksList;
  std::vector<TVrkTask*> FTasksWaitingToPauseList;
  std::vector<TVrkTask*> FTasksWaitingToResumeList;
  std::vector<TVrkTask*> FTasksWaitingToStopList;
  TTaskProgressNotificationNoFeedback FOnTaskProgressNotification;
};

}  // namespace vrk::runtime
