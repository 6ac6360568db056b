#pragma once
// Calls that must run on the main thread, made from any thread.
//
// Synchronize runs a call on the main thread and returns when it has run:
// at once when the caller is the main thread (or when no main thread has
// been marked yet), else by queueing it and blocking the calling thread
// until the main thread has taken it. The main thread takes queued calls
// while it waits for tasks (TVrkTaskController's waits, and the progress
// window's), and whenever RunQueuedMainThreadCalls is called; the program
// installs a wake hook that has its event loop do so when idle. So a worker
// of a loop the main thread waits for can hand work to the main thread
// without a deadlock.
//
// An exception of the call is raised again in the thread that queued it.

#include <functional>

namespace vrk::runtime {

// Marks the calling thread as the main thread (the runtime unit's start
// does, for the thread that starts the program).
void MarkMainThread();
// True on the marked main thread, and on any thread while none is marked.
bool IsMainThread();

void Synchronize(const std::function<void()>& call);

// Runs every call queued so far, in queueing order; the number run. Main
// thread only (elsewhere it runs nothing and answers 0).
int RunQueuedMainThreadCalls();
// Blocks the main thread for at most "timeoutMs" milliseconds or until a
// call is queued, whichever comes first; then runs the queued calls. For
// wait loops of the main thread.
int WaitForQueuedMainThreadCalls(int timeoutMs);

// Called on the queueing thread after each call was queued (the GUI posts
// a RunQueuedMainThreadCalls into its event loop); empty: none. Returns the
// hook installed before.
std::function<void()> SetMainThreadWakeHook(std::function<void()> hook);

}  // namespace vrk::runtime
