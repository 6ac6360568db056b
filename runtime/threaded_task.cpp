/*
 * Carries a task from start to finish on its own thread or on one lent to it, and maintains the
 * record that progress handlers receive. ThreadExecute is the common path: it waits for Go, lets
 * Run call Execute, keeps an escaping exception, calls Finish and signals Done. The work reports
 * through SetActivity, which leads to DoProgress, where the handler's answer pauses, resumes or
 * stops the task on the reporting thread. The TThreadEnd block is shared by pointer because the
 * finish handler may free the task before the thread function has returned. Texts in the record
 * are fixed UTF-16 arrays, converted from and to UTF-8 here.
 */
#include "runtime/threaded_task.h"

#include "runtime/encodings.h"

#include "runtime/format.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "runtime/crash_report.h"
#include "runtime/date_time.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::runtime {

// Initialize and AssignFrom write the record with memset and memcpy, which is defined only for
// such a type; a std::string member would stop the build here.
static_assert(std::is_trivially_copyable_v<TVrkTaskInfo>, "task infos are copied between threads as bytes");

namespace {

// The kernel's id of the calling thread, asked once per thread: a pool
// worker runs many tasks, and the system call costs microseconds where
// system calls are slow (virtual machines), several times per loop call.
pid_t TaskThreadKernelId() {
  thread_local const pid_t id = static_cast<pid_t>(::syscall(SYS_gettid));
  return id;
}

// Appends the UTF-16 form of "utf8" to "out" up to "limit" units; invalid
// bytes become U+FFFD.
std::size_t Utf8ToUtf16(std::string_view utf8, char16_t* out, std::size_t limit) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    char32_t code = 0xFFFD;
    // A stray continuation byte or an impossible lead byte keeps this length, so it yields one
    // U+FFFD and decoding resumes at the next byte.
    std::size_t length = 1;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead >> 5) == 0x6) {
      length = 2;
    } else if ((lead >> 4) == 0xE) {
      length = 3;
    } else if ((lead >> 3) == 0x1E) {
      length = 4;
    }
    if (length > 1) {
      bool valid = i + length <= utf8.size();
      // The shift leaves the lead byte's payload bits: mask 0x1F for length 2, 0x0F for 3, 0x07
      // for 4. The bytes E2 82 AC start with 2, then give 0x82 and finally 0x20AC.
      char32_t value = lead & (0x7F >> length);
      for (std::size_t k = 1; valid && k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80) valid = false;
        value = (value << 6) | (next & 0x3F);
      }
      // Surrogate values and values above 0x10FFFF are refused, and then only the lead byte is
      // consumed. ED A0 80 would decode to 0xD800, so it becomes three U+FFFD, one for each byte.
      if (valid && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
        code = value;
      else
        length = 1;
    }
    i += length;
    if (code >= 0x10000) {
      // Conversion ends here even if one unit is still free, so a cut text can be one unit shorter
      // than the limit.
      if (used + 2 > limit) break;
      code -= 0x10000;
      // U+1F600 leaves 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
      out[used++] = static_cast<char16_t>(0xD800 + (code >> 10));
      out[used++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      if (used + 1 > limit) break;
      out[used++] = static_cast<char16_t>(code);
    }
  }
  return used;
}

int NiceValue(TVrkTaskPriority priority) {
  switch (priority) {
    case tppIdle: return 19;
    case tppLowest: return 10;
    case tppBelowNormal: return 5;
    case tppNormal: return 0;
    case tppAboveNormal: return -5;
    case tppHighest: return -10;
  }
  // Reached only by a value outside the enumeration, which is treated as normal priority.
  return 0;
}

// Strips control characters as well as spaces. The casts to unsigned keep bytes from 0x80 up, so
// UTF-8 letters at the ends survive.
std::string TrimText(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

// Plain substitution of the first %s: percent signs inside the value are not interpreted, and a
// pattern without %s comes back unchanged.
std::string FormatText(const std::string& pattern, const std::string& value) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

}  // namespace

void THugeStringArray::Store(std::string_view utf8) {
  // Only the units up to the old terminator can be non-zero (the invariant).
  const std::size_t oldLength = Length();
  // The old length has to be measured before this call, which can overwrite the old terminator.
  // Replacing a six-unit text by a two-unit one then clears units 2 to 5; leftovers there would
  // make SameAs tell equal texts apart.
  const std::size_t length = Utf8ToUtf16(utf8, Chars, kCapacity);
  if (oldLength > length) std::memset(Chars + length, 0, (oldLength - length) * sizeof(char16_t));
  Chars[length] = 0;
}

std::size_t THugeStringArray::Length() const {
  std::size_t length = 0;
  while (length < kCapacity && Chars[length] != 0) ++length;
  return length;
}

void THugeStringArray::CopyFrom(const THugeStringArray& other) {
  // The extra unit is the terminator. Copying a two-unit text over a six-unit one moves 7 units,
  // and the zeros among them erase the old tail.
  const std::size_t units = std::max(Length(), other.Length()) + 1;
  std::memcpy(Chars, other.Chars, std::min(units, kCapacity + 1) * sizeof(char16_t));
}

std::string THugeStringArray::Text() const {
  std::string out;
  for (std::size_t i = 0; i < kCapacity && Chars[i] != 0; ++i) {
    char32_t code = Chars[i];
    // Reverses the split made in Utf8ToUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. A surrogate without its partner becomes U+FFFD.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < kCapacity && Chars[i + 1] >= 0xDC00 && Chars[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (Chars[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

// Zero is also the ordinal of tsNotStarted, so a new task has its right first state without a call
// to SetState.
void TVrkTaskInfo::Initialize() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void TVrkTaskInfo::AssignFrom(const TVrkTaskInfo& info) {
  // memcpy must not get overlapping blocks, which a copy onto itself would give it.
  if (&info == this) return;
  FTaskObject = info.FTaskObject;
  FTaskClass = info.FTaskClass;
  FName.CopyFrom(info.FName);
  FCurrentActivity.CopyFrom(info.FCurrentActivity);
  // The rest of the record, padding included, as bytes: SameAs compares it so.
  const std::size_t from = offsetof(TVrkTaskInfo, FStartTime);
  // Relies on FStartTime being the first member after the texts. A member placed before it is not
  // covered and needs its own assignment above.
  std::memcpy(reinterpret_cast<char*>(this) + from, reinterpret_cast<const char*>(&info) + from,
              sizeof(TVrkTaskInfo) - from);
}

bool TVrkTaskInfo::SameAs(const TVrkTaskInfo& info) const {
  // A new field has to be added to this comparison by hand. The doubles are compared by their
  // bytes, so 0.0 and -0.0 count as different while a NaN equals an identical NaN.
  return FTaskObject == info.FTaskObject && FTaskClass == info.FTaskClass &&
         std::memcmp(FName.Chars, info.FName.Chars, sizeof FName.Chars) == 0 &&
         std::memcmp(FCurrentActivity.Chars, info.FCurrentActivity.Chars, sizeof FCurrentActivity.Chars) == 0 &&
         std::memcmp(&FStartTime, &info.FStartTime, sizeof FStartTime) == 0 && FCanPause == info.FCanPause &&
         FCanStop == info.FCanStop && FShouldConfirmStop == info.FShouldConfirmStop && State == info.State &&
         HasProgress == info.HasProgress &&
         std::memcmp(&CurrentProgress, &info.CurrentProgress, sizeof CurrentProgress) == 0 &&
         std::memcmp(&MaxProgress, &info.MaxProgress, sizeof MaxProgress) == 0;
}

std::string TVrkTaskInfo::AsText() const {
  // Machine-readable text: the dot form, whatever locale the process runs in.
  return FormatDot(
      "Name: \"%s\"; CurrentActivity: \"%s\"; State: %d; HasProgress: %s; CurrentProgress: %.4g; "
      "MaxProgress: %.4g",
      {GetName(), GetCurrentActivity(), static_cast<int>(State), HasProgress ? "-1" : "0", CurrentProgress,
       MaxProgress});
}

std::string TTaskInfoList::AsText() const {
  std::string text;
  for (const TVrkTaskInfo& info : *this) text += info.AsText() + "\r\n";
  return TrimText(text);
}

TVrkTask::TVrkTask(std::string_view name, TVrkTaskPriority priority)
    : TVrkTask(name, TOnTaskFinishedEvent(), priority) {}

TVrkTask::TVrkTask(std::string_view name, TOnTaskFinishedEvent onFinished, TVrkTaskPriority priority)
    : FOnFinished(onFinished), FPriority(priority) {
  // Has to come first, since it would wipe whatever was stored in the record earlier.
  FTaskInfo.Initialize();
  FTaskInfo.FTaskObject = this;
  // During this constructor the object is still a plain TVrkTask, so the derived class is not
  // known yet; SetOnProgress and Run store it later.
  FTaskInfo.FTaskClass = &typeid(TVrkTask);
  FTaskInfo.SetName(name);
}

// A derived destructor may have made this call already. The repeat does not block: after a join,
// Done is already set.
TVrkTask::~TVrkTask() { EndThreadBeforeDestroy(); }

TTaskState TVrkTask::State() const {
  // The field stays a plain byte so that the record can be copied as bytes; atomic_ref adds the
  // atomicity. The acquire pairs with the release in SetState, so whoever reads a state also sees
  // what was written before it was set.
  return std::atomic_ref<TTaskState>(const_cast<TTaskState&>(FTaskInfo.State)).load(std::memory_order_acquire);
}

void TVrkTask::SetState(TTaskState state) {
  std::atomic_ref<TTaskState>(FTaskInfo.State).store(state, std::memory_order_release);
}

void TVrkTask::EndThreadBeforeDestroy() noexcept {
  const TTaskState state = State();
  // A destructor cannot refuse, so the misuse is only reported and the code below still waits for
  // the thread.
  if (state != tsNotStarted && state != tsFinished)
    ReportFault("Cannot destroy a task that has state: " + std::to_string(static_cast<int>(state)) + " (\"" + Name() +
                "\")");
  if (FThread.joinable()) {
    // A thread that joins itself gets a std::system_error, which would end the process in this
    // noexcept function.
    if (FThread.get_id() == std::this_thread::get_id())
      FThread.detach();  // freed by its own thread as it ends
    else
      FThread.join();
  } else if (FThreadEnd) {
    // Run by a pool worker: wait for the job to return, unless it is this
    // thread that runs it (a task freed by its own OnFinished).
    std::shared_ptr<TThreadEnd> end = FThreadEnd;
    std::unique_lock<std::mutex> lock(end->Mutex);
    // RunningOn is read under the mutex because ThreadExecute writes it under the same one.
    if (end->RunningOn != std::this_thread::get_id()) end->Ended.wait(lock, [&] { return end->Done; });
  }
}

void TVrkTask::CheckCanDestroy() const {
  const TTaskState state = State();
  if (state != tsNotStarted && state != tsFinished)
    throw EThread("Cannot destroy a task that has state: " + std::to_string(static_cast<int>(state)));
}

void TVrkTask::SetOnProgress(TTaskProgressNotification handler) {
  // Refreshed before the report below, so that the handler sees the derived class.
  FTaskInfo.FTaskClass = &typeid(*this);
  if (handler.Code() == FOnProgress.Code()) return;
  FOnProgress = handler;
  DoProgress();
}

std::exception_ptr TVrkTask::ExtractFatalException() {
  std::exception_ptr exception = FFatalException;
  FFatalException = nullptr;
  return exception;
}

std::string TVrkTask::GetConfirmStopString(std::string_view confirmation) const {
  if (!FTaskInfo.FShouldConfirmStop) return {};
  std::string subject = TrimText(confirmation);
  if (subject.empty()) subject = Name();
  return FormatText(TranslateUiText("Stop \"%s\"?"), subject);
}

void TVrkTask::SetActivity(std::string_view activity, std::uint8_t flags, int current, int max) {
  // Every call replaces all four flags, so a flag left out is switched off. The value 6, for
  // example, means stoppable with progress, but neither pausable nor asking for confirmation.
  FTaskInfo.FCanPause = (flags & kTaskCanPause) != 0;
  FTaskInfo.FCanStop = (flags & kTaskCanStop) != 0;
  FTaskInfo.HasProgress = (flags & kTaskHasProgress) != 0;
  FTaskInfo.FShouldConfirmStop = (flags & kTaskShouldConfirmStop) != 0;
  if (current != -1) FTaskInfo.CurrentProgress = current;
  if (max != -1) FTaskInfo.MaxProgress = max;
  FTaskInfo.SetCurrentActivity(activity);
  DoProgress();
}

void TVrkTask::MarkStopped() {
  // This state also ends the loop in Pause, so a paused task can be stopped without being resumed
  // first.
  SetState(tsWaitingToFinish);
  FStopped = true;
}

void TVrkTask::DoProgress() {
  if (!FOnProgress) return;
  // Preset to the current state, so a handler that leaves it alone asks for nothing.
  TTaskState wanted = State();
  FOnProgress(FTaskInfo, wanted);
  if (wanted == State()) return;
  switch (wanted) {
    case tsRunning: Resume(); break;
    case tsPaused: Pause(); break;
    // A wish for tsFinished only marks the task; tsFinished itself is set in Finish once the work
    // has ended.
    case tsFinished: MarkStopped(); break;
    default: throw EThread("Unexpected wanted task state: " + std::to_string(static_cast<int>(wanted)));
  }
}

void TVrkTask::Pause() {
  if (!FTaskInfo.FCanPause || State() != tsRunning) return;
  SetState(tsPaused);
  while (State() != tsRunning && State() != tsWaitingToFinish) {
    // Asking the handler again is the way out of the pause, since its answer changes the state
    // through Resume or MarkStopped. While it keeps answering tsPaused, the nested call returns
    // without pausing again. The check that follows avoids a last sleep of 100 ms.
    DoProgress();
    if (State() == tsRunning || State() == tsWaitingToFinish) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void TVrkTask::Resume() {
  // The condition keeps a late resume from undoing a stop that was already marked.
  if (State() == tsPaused) SetState(tsRunning);
}

void TVrkTask::Run(bool finish) {
  FCurrentWorkblockStart = -1;
  FCurrentWorkblockSize = -1;
  FTaskInfo.FTaskClass = &typeid(*this);
  // State and start time are set before the first report so that it shows both. That report lies
  // inside the try block, so an exception from the handler is treated like one from the work.
  SetState(tsRunning);
  FTaskInfo.FStartTime = NowUtc();
  try {
    DoProgress();
    Execute();
  } catch (...) {
    FTaskInfo.SetCurrentActivity("");
    // ThreadExecute passes false, because it has to store the exception in the task before Finish
    // may free it.
    if (finish) Finish();  // may free the task: nothing touches it afterwards
    throw;
  }
  FTaskInfo.SetCurrentActivity("");
  if (finish) Finish();
}

void TVrkTask::Finish() {
  // Set before the report so that the handler sees the final state. The finish handler comes last
  // because the task may be gone when it returns.
  SetState(tsFinished);
  DoProgress();
  if (FOnFinished) FOnFinished(this);
}

void TVrkTask::StartThread() {
  std::shared_ptr<TThreadEnd> end = std::make_shared<TThreadEnd>();
  FThreadEnd = end;
  try {
    // The thread receives its own reference to the end block and can still signal through it after
    // the task is freed.
    FThread = std::thread(&TVrkTask::ThreadExecute, this, end);
  } catch (const std::system_error& e) {
    // Makes ThreadStarted() false again and leaves the destructor nothing to wait for.
    FThreadEnd.reset();
    throw EThread(std::string("Thread creation error: ") + e.what());
  }
  // The thread waits for this: a task that frees itself as it ends must not
  // end before its thread object is stored.
  {
    std::lock_guard<std::mutex> lock(end->Mutex);
    end->Go = true;
  }
  // Once Go is set the task may finish and free itself, so from there on only the local pointer is
  // used, no member.
  end->Ended.notify_all();
}

void TVrkTask::PrepareForWorker() {
  // Go can be true at once because there is no thread object to store first. A prepared task must
  // really be run before it is destroyed: Done is set only by ThreadExecute, and the destructor
  // waits for it.
  FThreadEnd = std::make_shared<TThreadEnd>();
  FThreadEnd->Go = true;
}

void TVrkTask::RunPrepared() noexcept { ThreadExecute(this, FThreadEnd); }

void TVrkTask::ThreadExecute(TVrkTask* task, std::shared_ptr<TThreadEnd> end) noexcept {
  {
    std::unique_lock<std::mutex> lock(end->Mutex);
    // The condition is tested before sleeping, so a Go set before this thread arrives is not
    // missed.
    end->Ended.wait(lock, [&] { return end->Go; });
    end->RunningOn = std::this_thread::get_id();
  }
  const pid_t tid = TaskThreadKernelId();
  task->FThreadID = static_cast<std::uint32_t>(tid);
  // On Linux, PRIO_PROCESS with a thread id changes that one thread and not the whole process.
  if (task->FPriority != tppNormal) ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceValue(task->FPriority));
  try {
    // A task marked as stopped before its thread got here skips its work and goes straight to
    // Finish.
    if (task->State() == tsNotStarted) task->Run(false);
  } catch (...) {
    // Stored before the call stack is built, so the exception is kept even if building the report
    // fails.
    task->FFatalException = std::current_exception();
    try {
      // The name is a copy: memory may be short here.
      task->FFatalExceptionCallStack = ExceptionCallStackOfThisThread(task->FFatalException, task->Name());
    } catch (...) {
      task->FFatalExceptionCallStack.clear();
    }
  }
  try {
    // Runs after failed work too. It has a try block of its own because an exception from here
    // cannot be stored in a task that may no longer exist.
    task->Finish();  // OnFinished may free the task: it is not touched after this
  } catch (...) {
    ReportException(std::current_exception(), "finishing a task");
  }
  {
    std::lock_guard<std::mutex> lock(end->Mutex);
    // Changed under the mutex so that a waiter cannot miss it between its test and its sleep.
    // DoneFlag repeats it for the polling in WaitForThreadEnd, which takes no lock.
    end->Done = true;
    end->DoneFlag.store(true, std::memory_order_release);
  }
  end->Ended.notify_all();
}

bool TVrkTask::WaitForThreadEnd(int timeoutMs) const {
  std::shared_ptr<TThreadEnd> end = FThreadEnd;
  if (!end) return true;
  // Loop tasks often end within microseconds of the wait: polling briefly
  // (yielding, so as not to keep the task's own thread off a busy machine)
  // spares the caller a sleep and a wake-up that would cost more.
  const auto pollUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
  do {
    if (end->DoneFlag.load(std::memory_order_acquire)) return true;
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < pollUntil);
  std::unique_lock<std::mutex> lock(end->Mutex);
  if (timeoutMs < 0) {
    // The condition is needed because the same variable also signals Go, and waits can wake
    // without a signal.
    end->Ended.wait(lock, [&] { return end->Done; });
    return true;
  }
  // The timeout starts after the short polling; a value of 0 just tests Done.
  return end->Ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return end->Done; });
}

std::string ExceptionCallStackOfThisThread(const std::exception_ptr& exception, std::string_view taskName) noexcept {
  try {
    const TCrashReport report = BuildExceptionReport(exception, "task \"" + std::string(taskName) + "\"");
    // The colon is part of the prefix, so that id 12 does not match the section of thread 123.
    const std::string title = "thread $" + CurrentThreadIdHex() + ":";
    for (const TCrashReportSection& section : report.Sections) {
      std::string lower = TrimText(section.Title);
      // The cast is needed because tolower is undefined for negative values other than EOF.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.rfind(title, 0) == 0) return section.Text;
    }
    return report.AsText();
  } catch (...) {
    // An empty string needs no allocation, so this return works even when memory has run out.
    return std::string();
  }
}

TPTProcedureRunner::TPTProcedureRunner(std::string_view name, TProcReference procedure, TVrkTaskPriority priority)
    : TPTProcedureRunner(name, std::move(procedure),
                         TOnTaskFinishedEvent::Free<&TVrkTaskController::HandleAsyncFinished_Nothing>(), priority) {}

TPTProcedureRunner::TPTProcedureRunner(std::string_view name, TProcReference procedure, TOnTaskFinishedEvent onFinished,
                                       TVrkTaskPriority priority)
    : TVrkTask(name, onFinished, priority), FProcedure(std::move(procedure)) {}

TPTProcedureRunner::TPTProcedureRunner(std::string_view name, TProcWithArgReference procedure, void* arg,
                                       TVrkTaskPriority priority)
    : TPTProcedureRunner(name, std::move(procedure), arg,
                         TOnTaskFinishedEvent::Free<&TVrkTaskController::HandleAsyncFinished_Nothing>(), priority) {}

// Binding the argument in a lambda lets both kinds of procedure share one member and one Execute.
// Only the pointer is captured, not what it points to.
TPTProcedureRunner::TPTProcedureRunner(std::string_view name, TProcWithArgReference procedure, void* arg,
                                       TOnTaskFinishedEvent onFinished, TVrkTaskPriority priority)
    : TVrkTask(name, onFinished, priority), FProcedure([procedure = std::move(procedure), arg] { procedure(arg); }) {}

// Waits while FProcedure still exists, since a running Execute uses it.
TPTProcedureRunner::~TPTProcedureRunner() { EndThreadBeforeDestroy(); }

void TPTProcedureRunner::Execute() {
  // Calling an empty std::function would throw std::bad_function_call; a task without a procedure
  // simply finishes.
  if (FProcedure) FProcedure();
}

}  // namespace vrk::runtime
