#include "runtime/task_controller.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/crash_report.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/main_thread_calls.h"
#include "runtime/worker_pool.h"

namespace vrk::runtime {

namespace {

struct TControllerState {
  // Guarded by the lock of RunningTasksMonitor.
  bool WaitingForTasks = false;
  TWaitForTasksEvent OnWaitForTasks;
};

TControllerState& ControllerState() {
  static TControllerState state;
  return state;
}

// The controller's "waiting for tasks" flag, held by the outermost of
// nested waits. A call from a pool worker runs inside a loop task, whatever
// the flag says (the call that started that loop may have been a nested one
// whose outermost call already returned): it must wait plainly, helping
// with its own tasks, never in a handler that leaves the work to the
// workers.
class TOutermostWait {
 public:
  TOutermostWait() = default;
  TOutermostWait(const TOutermostWait&) = delete;
  TOutermostWait& operator=(const TOutermostWait&) = delete;
  ~TOutermostWait() {
    if (!FOutermost) return;
    std::lock_guard<TCriticalSection> lock(RunningTasksMonitor().CriticalSection());
    ControllerState().WaitingForTasks = false;
  }
  // With the lock of RunningTasksMonitor held.
  void EnterLocked() {
    FOutermost = !ControllerState().WaitingForTasks && !TWorkerPool::IsWorkerThread();
    if (FOutermost) ControllerState().WaitingForTasks = true;
  }
  bool Outermost() const { return FOutermost; }

 private:
  bool FOutermost = false;
};

}  // namespace

TVrkRunningTasksProgressMonitor& RunningTasksMonitor() {
  static TVrkRunningTasksProgressMonitor monitor;
  return monitor;
}

TVrkRunningTasksProgressMonitor& AsyncTasksMonitor() {
  static TVrkRunningTasksProgressMonitor monitor;
  return monitor;
}

void TVrkTaskController::ExecuteThreaded(TVrkTask* task) { ExecuteThreaded(TVrkTaskArray{task}); }

void TVrkTaskController::ExecuteThreaded(std::initializer_list<TVrkTask*> tasks) {
  ExecuteThreaded(TVrkTaskArray(tasks));
}

void TVrkTaskController::ExecuteThreaded(const TVrkTaskArray& tasks) { ExecuteThreaded_Inner(tasks, OnWaitForTasks()); }

void TVrkTaskController::ExecuteThreaded(std::string_view name, TProcReference procedure, TVrkTaskPriority priority) {
  TPTProcedureRunner runner(name, std::move(procedure), priority);
  ExecuteThreaded(&runner);
}

void TVrkTaskController::ExecuteThreaded(std::string_view name, TProcWithArgReference procedure, void* arg,
                                         TVrkTaskPriority priority) {
  TPTProcedureRunner runner(name, std::move(procedure), arg, priority);
  ExecuteThreaded(&runner);
}

void TVrkTaskController::ExecuteThreaded_Inner(const TVrkTaskArray& tasks, TWaitForTasksEvent waitForTasksHandler) {
  if (tasks.empty()) return;
  TVrkRunningTasksProgressMonitor& monitor = RunningTasksMonitor();
  TOutermostWait wait;
  {
    std::lock_guard<TCriticalSection> lock(monitor.CriticalSection());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      bool twice = false;
      for (std::size_t k = 0; k < i && !twice; ++k) twice = tasks[k] == tasks[i];
      if (twice || monitor.IsRegistered(tasks[i]))
        throw EThread("Cannot execute one thread more than once: " + tasks[i]->Name() + " @ " +
                      std::to_string(reinterpret_cast<std::uintptr_t>(tasks[i])));
    }
    std::size_t added = 0;
    try {
      for (; added < tasks.size(); ++added) monitor.AddTask(tasks[added]);
    } catch (...) {
      // No memory for a task's entry: none of them runs, none stays listed.
      for (std::size_t i = 0; i < added; ++i) monitor.RemoveTask(tasks[i]);
      throw;
    }
    wait.EnterLocked();
  }

  const bool singleThread = IsForceSingleThread();
  TVrkTaskArray pooled;  // tasks for the pool, handed over together at the end
  std::size_t next = 0;  // the task being started (or run, in single-thread mode)
  try {
    for (; next < tasks.size(); ++next) {
      TVrkTask* task = tasks[next];
      task->SetOnProgress(monitor.ProgressHandler());
      if (singleThread)
        task->Run(true);
      else if (task->CanRunOnWorkerPool() && task->Priority() == tppNormal)
        pooled.push_back(task);
      else
        task->StartThread();
    }
  } catch (...) {
    // A task that ran has finished and left the monitor. The threads already
    // started are waited for; the tasks that never ran (those not started
    // yet, and those kept for the pool) must not stay registered.
    if (!singleThread)
      WaitForAllTaskThreads(TVrkTaskArray(tasks.begin(), tasks.begin() + static_cast<std::ptrdiff_t>(next)));
    for (std::size_t i = next; i < tasks.size(); ++i) monitor.RemoveTask(tasks[i]);
    for (TVrkTask* task : pooled) monitor.RemoveTask(task);
    throw;
  }
  if (singleThread) return;

  std::shared_ptr<TWorkerPoolBatch> batch;
  if (!pooled.empty()) {
    try {
      batch = std::make_shared<TWorkerPoolBatch>(pooled.size(),
                                                 [pooled](std::size_t index) { pooled[index]->RunPrepared(); });
      for (TVrkTask* task : pooled) task->PrepareForWorker();
      TWorkerPool::Shared().Submit(batch);
    } catch (...) {
      // Nothing of the batch was queued (no memory, or the pool could not
      // start a single worker): its tasks never run and must not be waited
      // for or stay registered.
      for (TVrkTask* task : pooled) {
        task->FThreadEnd.reset();
        monitor.RemoveTask(task);
      }
      WaitForAllTaskThreads(tasks);
      throw;
    }
  }
  WaitForTasks(tasks, batch.get(), waitForTasksHandler, wait.Outermost());
  for (TVrkTask* task : tasks) RaiseTaskException(task);
}

void TVrkTaskController::ExecutePooledJobs(std::string_view name, int jobs, const std::function<void(int job)>& job) {
  if (jobs <= 0) return;
  if (jobs == 1 || IsForceSingleThread()) {
    for (int k = 0; k < jobs; ++k) job(k);
    return;
  }
  // Taken as ExecuteThreaded_Inner takes it, so that a loop started inside
  // a job on this thread waits plainly rather than through the handler.
  TOutermostWait wait;
  {
    std::lock_guard<TCriticalSection> lock(RunningTasksMonitor().CriticalSection());
    wait.EnterLocked();
  }

  // Shared with the batch: a worker still touches it after its job's work,
  // as it counts the job off, and the batch lives while a worker runs a job
  // of it. No job runs once every job has been claimed, and this returns
  // only after the claimed ones have been counted off.
  struct TJobs {
    explicit TJobs(int jobs)
        : Left(jobs), Errors(static_cast<std::size_t>(jobs)), CallStacks(static_cast<std::size_t>(jobs)) {}
    std::atomic<int> Left;
    std::vector<std::exception_ptr> Errors;
    std::vector<std::string> CallStacks;
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Sleeping = false;  // guarded by Mutex
  };
  auto state = std::make_shared<TJobs>(jobs);
  auto batch =
      std::make_shared<TWorkerPoolBatch>(static_cast<std::size_t>(jobs), [state, &job, name](std::size_t index) {
        try {
          job(static_cast<int>(index));
        } catch (...) {
          std::exception_ptr& error = state->Errors[index];
          error = std::current_exception();
          state->CallStacks[index] = ExceptionCallStackOfThisThread(error, name);
        }
        if (state->Left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
          // The last job wakes the caller if it went to sleep.
          std::lock_guard<std::mutex> lock(state->Mutex);
          if (state->Sleeping) state->Ended.notify_one();
        }
      });
  TWorkerPool::Shared().Submit(batch);
  while (TWorkerPool::RunNext(*batch)) {
  }
  // The jobs the workers claimed are in their last blocks: they usually end
  // within microseconds, so the caller polls (yielding) before it sleeps.
  // The main thread takes the calls its workers hand it meanwhile.
  const bool serveMainThreadCalls = IsMainThread();
  const auto pollUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
  while (state->Left.load(std::memory_order_acquire) > 0 && std::chrono::steady_clock::now() < pollUntil)
    std::this_thread::yield();
  while (state->Left.load(std::memory_order_acquire) > 0) {
    if (serveMainThreadCalls) RunQueuedMainThreadCalls();
    std::unique_lock<std::mutex> lock(state->Mutex);
    state->Sleeping = true;
    state->Ended.wait_for(lock, std::chrono::milliseconds(1),
                          [&] { return state->Left.load(std::memory_order_acquire) == 0; });
    state->Sleeping = false;
  }
  for (int k = 0; k < jobs; ++k) {
    if (!state->Errors[static_cast<std::size_t>(k)]) continue;
    RememberOriginalCallStack(state->Errors[static_cast<std::size_t>(k)],
                              state->CallStacks[static_cast<std::size_t>(k)]);
    std::rethrow_exception(state->Errors[static_cast<std::size_t>(k)]);
  }
}

void TVrkTaskController::WaitForTasks(const TVrkTaskArray& tasks, TWorkerPoolBatch* batch, TWaitForTasksEvent handler,
                                      bool outermost) {
  if (outermost && handler) {
    try {
      handler(tasks);
    } catch (...) {
      // The tasks are freed by the caller: their threads must have ended.
      WaitForAllTaskThreads(tasks);
      throw;
    }
  } else if (batch) {
    // Waiting plainly, the caller runs jobs of its own loop: it would idle
    // otherwise, and a loop started inside a pool worker must be able to
    // finish even when every other worker is busy.
    while (TWorkerPool::RunNext(*batch)) {
    }
  }
  WaitForAllTaskThreads(tasks);
}

void TVrkTaskController::WaitForAllTaskThreads(const TVrkTaskArray& tasks) {
  // The main thread takes the calls its workers hand it meanwhile
  // (Synchronize): a worker blocked on one would never end otherwise.
  const bool serveMainThreadCalls = IsMainThread();
  for (TVrkTask* task : tasks) {
    if (serveMainThreadCalls)
      while (!task->WaitForThreadEnd(1)) RunQueuedMainThreadCalls();
    if (task->FThread.joinable()) {
      if (task->FThread.get_id() != std::this_thread::get_id()) task->FThread.join();
    } else {
      task->WaitForThreadEnd(-1);
    }
  }
}

void TVrkTaskController::RaiseTaskException(TVrkTask* task) {
  std::exception_ptr exception = task->ExtractFatalException();
  if (!exception) return;
  RememberOriginalCallStack(exception, task->FatalExceptionCallStack());
  std::rethrow_exception(exception);
}

void TVrkTaskController::ExecuteAsync(TVrkTask* task, bool executeThreadedEvenIfForceSingleThreadActive) {
  TVrkRunningTasksProgressMonitor& monitor = AsyncTasksMonitor();
  {
    std::lock_guard<TCriticalSection> lock(monitor.CriticalSection());
    monitor.AddTask(task);
    task->SetOnProgress(monitor.ProgressHandler());
  }
  if (!executeThreadedEvenIfForceSingleThreadActive && IsForceSingleThread()) {
    task->Run(true);
    return;
  }
  try {
    task->StartThread();
  } catch (...) {
    monitor.RemoveTask(task);
    throw;
  }
}

TVrkTask* TVrkTaskController::ExecuteAsync(std::string_view name, TProcReference procedure,
                                           TOnTaskFinishedEvent onTaskFinished, TVrkTaskPriority priority) {
  auto task = std::make_unique<TPTProcedureRunner>(name, std::move(procedure), onTaskFinished, priority);
  TVrkTask* started = task.get();
  ExecuteAsync(task.release(), false);
  return started;
}

TVrkTask* TVrkTaskController::ExecuteAsync(std::string_view name, TProcReference procedure, TVrkTaskPriority priority) {
  return ExecuteAsync(name, std::move(procedure),
                      TOnTaskFinishedEvent::Free<&TVrkTaskController::HandleAsyncFinished_Free>(), priority);
}

TVrkTask* TVrkTaskController::ExecuteAsync(std::string_view name, TProcWithArgReference procedure, void* arg,
                                           TOnTaskFinishedEvent onTaskFinished, TVrkTaskPriority priority) {
  auto task = std::make_unique<TPTProcedureRunner>(name, std::move(procedure), arg, onTaskFinished, priority);
  TVrkTask* started = task.get();
  ExecuteAsync(task.release(), false);
  return started;
}

TVrkTask* TVrkTaskController::ExecuteAsync(std::string_view name, TProcWithArgReference procedure, void* arg,
                                           TVrkTaskPriority priority) {
  return ExecuteAsync(name, std::move(procedure), arg,
                      TOnTaskFinishedEvent::Free<&TVrkTaskController::HandleAsyncFinished_Free>(), priority);
}

void TVrkTaskController::HandleAsyncFinished_Free(TVrkTask* finishedTask) {
  std::unique_ptr<TVrkTask> task(finishedTask);
  std::exception_ptr exception = task->ExtractFatalException();
  if (exception) {
    RememberOriginalCallStack(exception, task->FatalExceptionCallStack());
    ReportException(exception, "task \"" + task->Name() + "\" started without waiting");
  }
}

void TVrkTaskController::HandleAsyncFinished_Nothing(TVrkTask*) {}

bool TVrkTaskController::IsRunningAsyncTasks() { return AsyncTasksMonitor().HasRunningTasks(); }

bool TVrkTaskController::IsRunningTasks() {
  TTaskInfoList states;
  GetThreadedTaskStates(states);
  return !states.empty();
}

void TVrkTaskController::GetThreadedTaskStates(TTaskInfoList& target) { RunningTasksMonitor().GetTaskStates(target); }

void TVrkTaskController::PauseTask(TVrkTaskInfo info) { RunningTasksMonitor().PauseTask(info); }
void TVrkTaskController::ResumeTask(TVrkTaskInfo info) { RunningTasksMonitor().ResumeTask(info); }
void TVrkTaskController::StopTask(TVrkTaskInfo info) { RunningTasksMonitor().StopTask(info); }

void TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent handler) {
  TVrkRunningTasksProgressMonitor& monitor = RunningTasksMonitor();
  std::lock_guard<TCriticalSection> lock(monitor.CriticalSection());
  TControllerState& state = ControllerState();
  if (handler.Code() == state.OnWaitForTasks.Code()) return;
  if (monitor.HasRunningTasks()) throw EThread("Cannot set OnWaitFor event while tasks are running!");
  state.OnWaitForTasks = handler;
}

TWaitForTasksEvent TVrkTaskController::OnWaitForTasks() {
  std::lock_guard<TCriticalSection> lock(RunningTasksMonitor().CriticalSection());
  return ControllerState().OnWaitForTasks;
}

bool TVrkTaskController::IsForceSingleThread() { return IsHiddenToggleOn("TASKS_FORCE_SINGLE_THREAD"); }

void TVrkTaskController::ExecuteTasksAndFree(TVrkTaskArray& tasks) {
  struct TFree {
    TVrkTaskArray& Tasks;
    ~TFree() {
      for (TVrkTask* task : Tasks) delete task;
      Tasks.clear();
    }
  } freeTasks{tasks};
  ExecuteThreaded(tasks);
}

void TVrkTaskController::ExecuteTasksAndFreeNoProgress(TVrkTaskArray& tasks) {
  struct TFree {
    TVrkTaskArray& Tasks;
    ~TFree() {
      for (TVrkTask* task : Tasks) delete task;
      Tasks.clear();
    }
  } freeTasks{tasks};
  ExecuteThreaded_Inner(tasks, TWaitForTasksEvent());
}

}  // namespace vrk::runtime
