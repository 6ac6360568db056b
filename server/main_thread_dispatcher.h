#pragma once
// How request handlers that must run on the main thread get there.
//
// The connection thread of a request hands the handler's run to the
// dispatcher and waits until the main thread has run it; the main thread
// runs such calls one at a time between its own messages. The host (the
// program's main window) supplies the dispatcher; tests drive a fake loop.
// A dispatcher is never asked from the main thread itself.
//
// While the main thread is inside a message loop of its own (a modal
// window, the task window of a project load, an animation that processes
// messages while it runs) a handler could close or change a project that
// code further up the main thread's stack is using. Handlers therefore wait
// until such a loop has ended: the host's CanRunNow says when, and every
// TScriptingHandlersPause that exists holds them back as well.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace vrk::server {

class IMainThreadDispatcher {
 public:
  virtual ~IMainThreadDispatcher() = default;
  // Runs "work" on the main thread while the caller waits. An exception the
  // work raises is raised again here. False, without running the work, when
  // dispatching was cancelled before the main thread took the call.
  virtual bool RunInMainThread(const std::function<void()>& work) = 0;
  // Refuses new calls and releases every caller whose call has not started.
  virtual void Cancel() = 0;
  // Accepts calls again.
  virtual void Resume() = 0;
};

// Holds the main-thread handlers back while it exists (any thread may make
// one; they nest).
class TScriptingHandlersPause {
 public:
  TScriptingHandlersPause() { ++Counter(); }
  ~TScriptingHandlersPause() { --Counter(); }
  TScriptingHandlersPause(const TScriptingHandlersPause&) = delete;
  TScriptingHandlersPause& operator=(const TScriptingHandlersPause&) = delete;
  static bool Active() { return Counter().load() > 0; }

 private:
  static std::atomic<int>& Counter();
};

// A dispatcher over a queue that the main thread empties with
// ProcessPending. Subclasses say how the main thread is woken and when it
// may run handlers.
class TQueuedMainThreadDispatcher : public IMainThreadDispatcher {
 public:
  TQueuedMainThreadDispatcher() = default;
  ~TQueuedMainThreadDispatcher() override;

  bool RunInMainThread(const std::function<void()>& work) override;
  void Cancel() override;
  void Resume() override;

  // Main thread: runs the waiting calls in order while CanRunNow allows.
  // Answers whether calls are left (the host then tries again later).
  bool ProcessPending();
  std::size_t PendingCount() const;
  // Whether a call is being run on the main thread now.
  bool Running() const { return FRunning.load(); }

 protected:
  // Any thread: a call waits; the main thread should run ProcessPending.
  virtual void Wake() = 0;
  // Main thread: whether handlers may run now. The base answers whether no
  // TScriptingHandlersPause exists; overrides add their own loops.
  virtual bool CanRunNow() { return !TScriptingHandlersPause::Active(); }

 private:
  struct TCall {
    const std::function<void()>* Work = nullptr;
    bool Done = false;
    bool Cancelled = false;
    std::exception_ptr Failure;
  };

  mutable std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<std::shared_ptr<TCall>> FQueue;
  bool FCancelled = false;
  std::atomic<bool> FRunning{false};
};

}  // namespace vrk::server
