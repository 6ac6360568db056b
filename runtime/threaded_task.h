#pragma once
// Threaded tasks: TVrkTask is one unit of work with a name and a thread
// priority. It runs on a thread of its own, or, when its work is independent
// of every other task (CanRunOnWorkerPool; the tasks of parallel loops), on a
// worker of the persistent pool (worker_pool.h); TVrkTaskController
// (task_controller.h) decides. It reports its state and progress through
// SetActivity, can be paused and stopped on request, and keeps the exception
// that ended it for the thread that waits for it.
//
// A task's own fields are written by its thread (and by the caller before
// the thread starts). Other threads see its state only through the copies
// of TVrkTaskInfo that the progress monitors cache under their lock, which is
// why TVrkTaskInfo holds fixed text arrays and nothing reference-counted.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

#include "runtime/errors.h"
#include "runtime/method.h"

namespace vrk::runtime {

// Thread creation failures and misuse of tasks.
class EThread : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// The states of a task, ordinals 0 to 5. tsWaitingToPause and
// tsWaitingToFinish are never set on a task except through MarkStopped;
// the monitors show them in their state copies for pending requests.
enum TTaskState : std::uint8_t {
  tsNotStarted,
  tsRunning,
  tsPaused,
  tsFinished,
  tsWaitingToPause,
  tsWaitingToFinish,
};

// Thread priorities, best effort: on Linux a thread's nice value (idle 19,
// lowest 10, below normal 5, normal 0, above normal -5, highest -10);
// raising a priority needs privileges and is silently skipped without them.
enum TVrkTaskPriority : std::uint8_t {
  tppIdle,
  tppLowest,
  tppBelowNormal,
  tppNormal,
  tppAboveNormal,
  tppHighest,
};

// A zero-terminated text of at most 2000 UTF-16 code units in a fixed array,
// so that a task info can be copied between threads as plain bytes.
// Invariant: every unit after the terminator is zero (Store and
// TVrkTaskInfo::Initialize keep it; write the text only through Store), so
// two arrays with the same text are equal byte for byte, and a copy needs to
// move only the units up to the longer terminator (CopyFrom).
struct THugeStringArray {
  static constexpr std::size_t kCapacity = 2000;
  char16_t Chars[kCapacity + 1];

  // Clears the array and stores "utf8" cut to its first 2000 UTF-16 units
  // (never splitting a surrogate pair); the last unit is always zero.
  void Store(std::string_view utf8);
  // The stored text as UTF-8.
  std::string Text() const;
  // The number of units before the terminator.
  std::size_t Length() const;
  // Makes this array byte-equal to "other", touching only the units that can
  // differ.
  void CopyFrom(const THugeStringArray& other);
};

class TVrkTask;

// The copyable state of one task. Trivially copyable; SameAs compares every
// field.
struct TVrkTaskInfo {
  TVrkTask* FTaskObject;             // the task, used as its identity
  const std::type_info* FTaskClass;  // the task's dynamic class
  THugeStringArray FName;
  THugeStringArray FCurrentActivity;
  double FStartTime;  // days since 1899-12-30, UTC
  bool FCanPause;
  bool FCanStop;
  bool FShouldConfirmStop;
  TTaskState State;
  bool HasProgress;
  double CurrentProgress;
  double MaxProgress;

  // Fills the whole record with zero bytes.
  void Initialize();
  // The same result as assigning "info", but the texts are copied only as
  // far as either holds characters: the monitors copy infos under their
  // lock at every report, and a whole record is 8 KB.
  void AssignFrom(const TVrkTaskInfo& info);
  bool SameAs(const TVrkTaskInfo& info) const;
  std::string GetName() const { return FName.Text(); }
  void SetName(std::string_view name) { FName.Store(name); }
  std::string GetCurrentActivity() const { return FCurrentActivity.Text(); }
  void SetCurrentActivity(std::string_view activity) { FCurrentActivity.Store(activity); }
  // Name: "<name>"; CurrentActivity: "<activity>"; State: <ordinal>;
  // HasProgress: -1|0; CurrentProgress: %.4g; MaxProgress: %.4g
  std::string AsText() const;
};

// A list of task infos; AsText gives every entry's text followed by CR LF,
// the whole trimmed.
class TTaskInfoList : public std::vector<TVrkTaskInfo> {
 public:
  std::string AsText() const;
};

using TVrkTaskArray = std::vector<TVrkTask*>;

// Reports the task's info; the handler answers the state the task should
// take (its current state when nothing is wanted).
using TTaskProgressNotification = TMethod<const TVrkTaskInfo&, TTaskState&>;
using TTaskProgressNotificationNoFeedback = TMethod<const TVrkTaskInfo&>;
// Must return only when every task's thread has ended.
using TWaitForTasksEvent = TMethod<const TVrkTaskArray&>;
// Runs on the task's own thread as it ends; may free the task.
using TOnTaskFinishedEvent = TMethod<TVrkTask*>;

using TProcReference = std::function<void()>;
using TProcWithArgReference = std::function<void(void* arg)>;

// Bits of SetActivity's "flags".
constexpr std::uint8_t kTaskCanPause = 1;
constexpr std::uint8_t kTaskCanStop = 2;
constexpr std::uint8_t kTaskHasProgress = 4;
constexpr std::uint8_t kTaskShouldConfirmStop = 8;

class TVrkTask {
 public:
  TVrkTask(std::string_view name, TVrkTaskPriority priority = tppNormal);
  TVrkTask(std::string_view name, TOnTaskFinishedEvent onFinished, TVrkTaskPriority priority = tppNormal);
  TVrkTask(const TVrkTask&) = delete;
  TVrkTask& operator=(const TVrkTask&) = delete;
  // Never throws. Destroying a task that is neither tsNotStarted nor
  // tsFinished is a fault of the caller: it is reported through ReportFault
  // ("Cannot destroy a task that has state: <n>") and the destructor waits
  // for the thread to end. Classes whose Execute uses their own members
  // call EndThreadBeforeDestroy first in their destructor.
  virtual ~TVrkTask();

  std::string Name() const { return FTaskInfo.GetName(); }
  // Safe to read from any thread (the state is stored atomically).
  TTaskState State() const;
  TVrkTaskPriority Priority() const { return FPriority; }
  bool Stopped() const { return FStopped; }
  // A copy of the task's own info (read it from the task's thread, or after
  // the thread ended).
  const TVrkTaskInfo& TaskInfo() const { return FTaskInfo; }
  // Whether the task was handed to a thread (its own or a pool worker), and
  // the Linux id of the thread that ran it (0 until it runs).
  bool ThreadStarted() const { return FThreadEnd != nullptr; }
  std::uint32_t ThreadID() const { return FThreadID; }
  double CurrentWorkblockStart() const { return FCurrentWorkblockStart; }
  double CurrentWorkblockSize() const { return FCurrentWorkblockSize; }

  TTaskProgressNotification OnProgress() const { return FOnProgress; }
  // Stores the handler and reports at once (DoProgress), so the monitor
  // learns the task's first state; a handler with the code already stored
  // changes nothing (the bound object is not compared).
  void SetOnProgress(TTaskProgressNotification handler);

  // The exception that ended the task's thread, handed to the caller and
  // cleared; null when there is none.
  std::exception_ptr ExtractFatalException();
  // The stack of the task's thread when its fatal exception was caught.
  const std::string& FatalExceptionCallStack() const { return FFatalExceptionCallStack; }

  // Empty unless the task asks to confirm a stop; then the translated
  // "Stop \"%s\"?" filled with the trimmed "confirmation", or with the
  // task's name when that is empty.
  virtual std::string GetConfirmStopString(std::string_view confirmation) const;

  // Called by the work itself. Bits of "flags": kTaskCanPause,
  // kTaskCanStop, kTaskHasProgress, kTaskShouldConfirmStop. "current" and
  // "max", unless -1, become the progress values. Then DoProgress runs, so
  // a pause request makes the call return only when the task is resumed or
  // stopped.
  void SetActivity(std::string_view activity, std::uint8_t flags, int current, int max);
  // State becomes tsWaitingToFinish and Stopped() true; the work is
  // expected to look at State() or Stopped() and end.
  void MarkStopped();

  // Raises EThread "Cannot destroy a task that has state: <n>" unless the
  // task is tsNotStarted or tsFinished: the explicit check before freeing.
  void CheckCanDestroy() const;

  // Waits until the task's thread function has returned; true when it did
  // within "timeoutMs" (negative: no limit), and true at once when no thread
  // was started. For wait handlers (TWaitForTasksEvent).
  bool WaitForThreadEnd(int timeoutMs) const;

  // Whether the task may share a pool worker with other tasks: its work
  // never waits for another task, so it may run after the others of its call
  // on the same thread. Only tasks of normal priority are put on the pool,
  // since a worker whose priority was lowered could not get it back without
  // privileges.
  virtual bool CanRunOnWorkerPool() const { return false; }

 protected:
  // The work. An exception that leaves it ends the task; it is kept as the
  // fatal exception and re-raised in the waiting thread.
  virtual void Execute() = 0;
  // Reports the task info to OnProgress and follows the wanted state:
  // tsRunning resumes a paused task, tsPaused pauses it (see SetActivity),
  // tsFinished marks it stopped; any other wanted state raises EThread
  // "Unexpected wanted task state: <n>".
  virtual void DoProgress();
  // Reports a task that is still running and waits for its thread to end;
  // for destructors of derived classes (see ~TVrkTask).
  void EndThreadBeforeDestroy() noexcept;

 private:
  friend class TVrkTaskController;
  // Shared by the task and its thread function, which may outlive the task.
  struct TThreadEnd {
    std::mutex Mutex;
    std::condition_variable Ended;      // signals Go as well as Done
    bool Go = false;                    // the thread may run the task
    bool Done = false;                  // the thread function has returned
    std::thread::id RunningOn;          // the thread that runs the task, once it runs
    std::atomic<bool> DoneFlag{false};  // Done, readable without the mutex
  };

  void SetState(TTaskState state);
  void StartThread();
  // Prepares the task to be run by a thread that is already there (a pool
  // worker, or a caller helping with its own loop); RunPrepared runs it.
  void PrepareForWorker();
  void RunPrepared() noexcept;
  static void ThreadExecute(TVrkTask* task, std::shared_ptr<TThreadEnd> end) noexcept;
  void Run(bool finish);
  void Finish();
  void Pause();
  void Resume();

  std::uint32_t FThreadID = 0;
  TTaskProgressNotification FOnProgress;
  std::thread FThread;
  std::shared_ptr<TThreadEnd> FThreadEnd;
  std::exception_ptr FFatalException;
  std::string FFatalExceptionCallStack;
  TOnTaskFinishedEvent FOnFinished;
  TVrkTaskPriority FPriority;
  double FCurrentWorkblockSize = -1;
  double FCurrentWorkblockStart = -1;
  bool FStopped = false;
  TVrkTaskInfo FTaskInfo;
};

// A task that runs a procedure.
class TPTProcedureRunner : public TVrkTask {
 public:
  // The forms without "onFinished" install
  // TVrkTaskController::HandleAsyncFinished_Nothing.
  TPTProcedureRunner(std::string_view name, TProcReference procedure, TVrkTaskPriority priority = tppNormal);
  TPTProcedureRunner(std::string_view name, TProcReference procedure, TOnTaskFinishedEvent onFinished,
                     TVrkTaskPriority priority = tppNormal);
  // The procedure is called with "arg", which must outlive the run.
  TPTProcedureRunner(std::string_view name, TProcWithArgReference procedure, void* arg,
                     TVrkTaskPriority priority = tppNormal);
  TPTProcedureRunner(std::string_view name, TProcWithArgReference procedure, void* arg, TOnTaskFinishedEvent onFinished,
                     TVrkTaskPriority priority = tppNormal);
  ~TPTProcedureRunner() override;

 protected:
  void Execute() override;

 private:
  TProcReference FProcedure;
};

// The call stack of the calling thread in a crash report of "exception",
// which it is handling: that thread's section of the report, the whole
// report when it has no such section, empty when none can be made. For the
// exceptions of work done on a worker, re-raised on the thread that waited
// for it. The report names the work as task "taskName". Raises nothing,
// also when the memory is short (what the exception may be about).
std::string ExceptionCallStackOfThisThread(const std::exception_ptr& exception, std::string_view taskName) noexcept;

}  // namespace vrk::runtime
