#pragma once
// TCriticalSection: a re-entrant mutex that tries for a short while before
// it sleeps. The task monitors are locked at every progress report, by many
// loop tasks at once, for well under a microsecond each time; a plain mutex
// puts a thread to sleep on every collision, and the sleep and the wake-up
// cost a hundred times the hold. Satisfies Lockable (std::lock_guard,
// std::unique_lock, std::condition_variable_any).

#include <atomic>
#include <mutex>
#include <thread>

namespace vrk::runtime {

class TCriticalSection {
 public:
  TCriticalSection() = default;
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void lock();
  bool try_lock();
  // Must be called by the owning thread, once per lock or successful try_lock.
  void unlock();

 private:
  void TakeOwnership();

  std::mutex FMutex;
  // The owning thread; only the owner writes it while it holds FMutex, so
  // another thread can never read its own id here by mistake.
  std::atomic<std::thread::id> FOwner{};
  int FDepth = 0;  // touched by the owner only
};

}  // namespace vrk::runtime
