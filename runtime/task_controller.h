#pragma once
// TVrkTaskController: the single entry point for threaded work. It runs one
// task, several tasks or a procedure in worker threads and waits for them,
// starts tasks without waiting, forwards the progress window's pause,
// resume and stop requests, and splits index loops over tasks.
//
// Waiting calls register their tasks with the process-wide monitor of
// waited tasks (RunningTasksMonitor); tasks started without waiting report
// to AsyncTasksMonitor. The outermost waiting call (not one made from
// inside a task, nor while another call already waits) goes through the
// installed wait handler, which lets the main thread show a progress window
// while it waits; without a handler, and for nested calls, it waits plainly.
//
// Tasks of normal priority that CanRunOnWorkerPool (the tasks of parallel
// loops) run on the persistent worker pool (worker_pool.h) instead of
// threads of their own; a caller that waits plainly runs some of them
// itself, which also lets a loop started inside a loop task finish however
// busy the pool is. Every other task gets a thread of its own.
//
// With the hidden toggle "TASKS_FORCE_SINGLE_THREAD" on, waiting calls run
// their tasks one after the other in the calling thread, and an exception of
// a task leaves at once.

#include <exception>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "runtime/task_monitor.h"
#include "runtime/threaded_loop.h"
#include "runtime/threaded_task.h"

namespace vrk::runtime {

struct TWorkerPoolBatch;

// The monitor of tasks a caller waits for, and of tasks started without
// waiting. Process-wide, live for the whole run.
TVrkRunningTasksProgressMonitor& RunningTasksMonitor();
TVrkRunningTasksProgressMonitor& AsyncTasksMonitor();

class TVrkTaskController {
 public:
  TVrkTaskController() = delete;

  // Run the tasks in parallel and return when all have ended. The first
  // task in order whose work raised has its exception re-raised here (same
  // object, same class and message; the worker's stack is kept for crash
  // reports, see crash_report.h); later tasks' exceptions stay with them.
  // A task that is still registered (running, or twice in the list) makes
  // the call raise "Cannot execute one thread more than once: <name> @
  // <address>" before anything starts. None of these frees the tasks.
  static void ExecuteThreaded(TVrkTask* task);
  static void ExecuteThreaded(std::initializer_list<TVrkTask*> tasks);
  static void ExecuteThreaded(const TVrkTaskArray& tasks);
  // Wrap the procedure in a TPTProcedureRunner, run it as above and free it.
  static void ExecuteThreaded(std::string_view name, TProcReference procedure, TVrkTaskPriority priority = tppNormal);
  static void ExecuteThreaded(std::string_view name, TProcWithArgReference procedure, void* arg,
                              TVrkTaskPriority priority = tppNormal);
  // The common body of the waiting calls; "waitForTasksHandler" is used
  // only by the outermost call and may be empty (plain wait). Tasks that
  // never ran (after an exception in single-thread mode, or a failed thread
  // start) leave the monitor again.
  static void ExecuteThreaded_Inner(const TVrkTaskArray& tasks, TWaitForTasksEvent waitForTasksHandler);

  // Start "task" and return at once; it reports to AsyncTasksMonitor and its
  // OnFinished runs on its own thread as it ends. In single-thread mode,
  // unless "executeThreadedEvenIfForceSingleThreadActive", it runs in the
  // calling thread instead.
  static void ExecuteAsync(TVrkTask* task, bool executeThreadedEvenIfForceSingleThreadActive);
  // Start a procedure without waiting. Without "onTaskFinished" the task
  // frees itself when it ends (HandleAsyncFinished_Free), so the returned
  // pointer must not be used after that.
  static TVrkTask* ExecuteAsync(std::string_view name, TProcReference procedure, TOnTaskFinishedEvent onTaskFinished,
                                TVrkTaskPriority priority = tppNormal);
  static TVrkTask* ExecuteAsync(std::string_view name, TProcReference procedure, TVrkTaskPriority priority = tppNormal);
  static TVrkTask* ExecuteAsync(std::string_view name, TProcWithArgReference procedure, void* arg,
                                TOnTaskFinishedEvent onTaskFinished, TVrkTaskPriority priority = tppNormal);
  static TVrkTask* ExecuteAsync(std::string_view name, TProcWithArgReference procedure, void* arg,
                                TVrkTaskPriority priority = tppNormal);

  // Finished handlers. HandleAsyncFinished_Free reports a fatal exception
  // of the task to the crash reporter (ReportException; it is not re-raised,
  // since nothing may throw out of a thread function) and frees the task.
  static void HandleAsyncFinished_Free(TVrkTask* finishedTask);
  static void HandleAsyncFinished_Nothing(TVrkTask* finishedTask);

  static bool IsRunningAsyncTasks();
  static bool IsRunningTasks();
  static void GetThreadedTaskStates(TTaskInfoList& target);
  // Requests for waited tasks (RunningTasksMonitor); tasks started without
  // waiting cannot be paused, resumed or stopped this way.
  static void PauseTask(TVrkTaskInfo info);
  static void ResumeTask(TVrkTaskInfo info);
  static void StopTask(TVrkTaskInfo info);

  // Installs the wait handler of outermost waiting calls (the progress
  // window's module does, once). Installing a handler whose code differs
  // from the installed one while waited tasks run raises "Cannot set
  // OnWaitFor event while tasks are running!".
  static void SetOnWaitForTasks(TWaitForTasksEvent handler);
  static TWaitForTasksEvent OnWaitForTasks();

  // The hidden toggle "TASKS_FORCE_SINGLE_THREAD".
  static bool IsForceSingleThread();

  // Waits for the threads of all "tasks" to end, without limit.
  static void WaitForAllTaskThreads(const TVrkTaskArray& tasks);

  // Index loops. The split: T tasks, T = maxParallelLoops when above 0,
  // else the logical processor count; 1 in single-thread mode; with a
  // minimum, T drops while count / T < minItemsPerLoop and T > 1. Task k
  // (k = 0..T-1) is named "<name> (<k+1>/<T>)". In blocks, the first
  // count % T tasks take count / T + 1 consecutive indices and the others
  // count / T; interleaved, task k takes k, k + T, ... below count. Surplus
  // tasks get empty ranges (end below start). No tasks when count <= 0.
  // The caller owns the returned tasks.
  static TVrkTaskArray MakeThreadedLoopTasks(std::string_view name, TLoopProcReference procedure, int count,
                                             int minItemsPerLoop, TVrkTaskPriority priority, bool interleaveItems,
                                             int maxParallelLoops);
  // Blocks only; the procedure gets each task's first and last index.
  static TVrkTaskArray MakeThreadedLoopTasks(std::string_view name, TSimpleLoopProcReference procedure, int count,
                                             int minItemsPerLoop, TVrkTaskPriority priority, int maxParallelLoops);

  // Make the loop's tasks, run them through the installed wait handler and
  // free them; an exception of the loop body reaches the caller as for
  // ExecuteThreaded.
  static void ExecuteThreadedLoop(std::string_view name, TSimpleLoopProcReference procedure, int count,
                                  int minItemsPerLoop = 0, TVrkTaskPriority priority = tppNormal);
  static void ExecuteThreadedLoop(std::string_view name, TLoopProcReference procedure, int count,
                                  int minItemsPerLoop = 0, TVrkTaskPriority priority = tppNormal,
                                  bool interleaveItems = false);
  static void ExecuteThreadedLoop(TSimpleLoopProcReference procedure, int count, int minItemsPerLoop = 0,
                                  TVrkTaskPriority priority = tppNormal);
  static void ExecuteThreadedLoop(TLoopProcReference procedure, int count, int minItemsPerLoop = 0,
                                  TVrkTaskPriority priority = tppNormal, bool interleaveItems = false);
  // The same, always waiting plainly (no progress window).
  static void ExecuteThreadedLoopNoProgress(std::string_view name, TSimpleLoopProcReference procedure, int count,
                                            int minItemsPerLoop = 0, TVrkTaskPriority priority = tppNormal);
  static void ExecuteThreadedLoopNoProgress(std::string_view name, TLoopProcReference procedure, int count,
                                            int minItemsPerLoop = 0, TVrkTaskPriority priority = tppNormal,
                                            bool interleaveItems = false);
  static void ExecuteThreadedLoopNoProgress(TSimpleLoopProcReference procedure, int count, int minItemsPerLoop = 0,
                                            TVrkTaskPriority priority = tppNormal);
  static void ExecuteThreadedLoopNoProgress(TLoopProcReference procedure, int count, int minItemsPerLoop = 0,
                                            TVrkTaskPriority priority = tppNormal, bool interleaveItems = false);

  // Runs job(k) for every k in [0, jobs) on the pool's workers and on the
  // calling thread, and waits plainly: the lean path of loops whose jobs
  // claim their work from a shared counter (claimed_block_loop.h), without
  // the task objects, names and monitor entries of ExecuteThreadedLoop, so
  // the jobs neither show in RunningTasksMonitor nor can be paused or
  // stopped. "job" must not wait for another job. Once all jobs have ended,
  // the exception of the first job in order whose work raised is re-raised
  // here (the worker's stack kept as for ExecuteThreaded). In single-thread
  // mode, and for one job, the jobs run in order on the calling thread and
  // an exception leaves at once. Loops started inside a job wait plainly,
  // as inside the tasks of ExecuteThreaded.
  static void ExecutePooledJobs(std::string_view name, int jobs, const std::function<void(int job)>& job);

  // Run the tasks (through the wait handler, or plainly), then free them and
  // empty the array, also when the run raises.
  static void ExecuteTasksAndFree(TVrkTaskArray& tasks);
  static void ExecuteTasksAndFreeNoProgress(TVrkTaskArray& tasks);

 private:
  static void RaiseTaskException(TVrkTask* task);
  // "batch" (may be null): the tasks of "tasks" that run on the pool, which
  // the caller helps with when it waits plainly.
  static void WaitForTasks(const TVrkTaskArray& tasks, TWorkerPoolBatch* batch, TWaitForTasksEvent handler,
                           bool outermost);
};

}  // namespace vrk::runtime
