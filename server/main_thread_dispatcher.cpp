#include "server/main_thread_dispatcher.h"

namespace vrk::server {

std::atomic<int>& TScriptingHandlersPause::Counter() {
  static std::atomic<int> counter{0};
  return counter;
}

TQueuedMainThreadDispatcher::~TQueuedMainThreadDispatcher() { Cancel(); }

bool TQueuedMainThreadDispatcher::RunInMainThread(const std::function<void()>& work) {
  auto call = std::make_shared<TCall>();
  call->Work = &work;
  {
    std::unique_lock<std::mutex> lock(FLock);
    if (FCancelled) return false;
    FQueue.push_back(call);
  }
  Wake();
  std::unique_lock<std::mutex> lock(FLock);
  FChanged.wait(lock, [&call] { return call->Done || call->Cancelled; });
  if (call->Cancelled) return false;
  if (call->Failure) std::rethrow_exception(call->Failure);
  return true;
}

void TQueuedMainThreadDispatcher::Cancel() {
  std::lock_guard<std::mutex> lock(FLock);
  FCancelled = true;
  for (const std::shared_ptr<TCall>& call : FQueue) call->Cancelled = true;
  FQueue.clear();
  FChanged.notify_all();
}

void TQueuedMainThreadDispatcher::Resume() {
  std::lock_guard<std::mutex> lock(FLock);
  FCancelled = false;
}

bool TQueuedMainThreadDispatcher::ProcessPending() {
  // A call that opens a message loop of its own lets this run again inside
  // it; CanRunNow keeps the waiting calls back until that loop has ended.
  while (true) {
    if (FRunning.load() || !CanRunNow()) return PendingCount() > 0;
    std::shared_ptr<TCall> call;
    {
      std::lock_guard<std::mutex> lock(FLock);
      if (FQueue.empty()) return false;
      call = FQueue.front();
      FQueue.pop_front();
    }
    FRunning = true;
    std::exception_ptr failure;
    try {
      (*call->Work)();
    } catch (...) {
      failure = std::current_exception();
    }
    FRunning = false;
    std::lock_guard<std::mutex> lock(FLock);
    call->Failure = failure;
    call->Done = true;
    FChanged.notify_all();
  }
}

std::size_t TQueuedMainThreadDispatcher::PendingCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FQueue.size();
}

}  // namespace vrk::server
