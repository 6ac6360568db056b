/*
 * Splits the indices 0 to count - 1 into ranges and wraps each range in a task for the controller
 * to run. The splitting happens in the MakeThreadedLoopTasks that takes a TLoopProcReference; the
 * simpler overloads adapt their arguments and end up there. The Execute forms pass the resulting
 * list straight to ExecuteTasksAndFree or its NoProgress twin, so their callers never see the
 * tasks. When a task runs, it calls the shared loop procedure once with its own start, increment
 * and inclusive end.
 */
#include "runtime/threaded_loop.h"

#include <charconv>
#include <memory>
#include <string>

#include "runtime/processor_info.h"
#include "runtime/task_controller.h"

namespace vrk::runtime {

TPTLoopProcRunner::TPTLoopProcRunner(std::string_view name, TLoopProcReference procedure, int startIndex, int increment,
                                     int endIndex, TVrkTaskPriority priority)
    : TPTLoopProcRunner(name, std::move(procedure), startIndex, increment, endIndex,
                        TOnTaskFinishedEvent::Free<&TVrkTaskController::HandleAsyncFinished_Nothing>(), priority) {}

TPTLoopProcRunner::TPTLoopProcRunner(std::string_view name, TLoopProcReference procedure, int startIndex, int increment,
                                     int endIndex, TOnTaskFinishedEvent onFinished, TVrkTaskPriority priority)
    : TVrkTask(name, onFinished, priority),
      FLoopProc(std::move(procedure)),
      FStartIndex(startIndex),
      FEndIndex(endIndex),
      FIncrement(increment) {}

// The wait belongs here and not only in the base destructor: by the time that one runs, FLoopProc
// is already destroyed while a running Execute could still be using it.
TPTLoopProcRunner::~TPTLoopProcRunner() { EndThreadBeforeDestroy(); }

void TPTLoopProcRunner::Execute() {
  // Flags of 0 switch off pausing, stopping and progress, and -1 leaves both progress values
  // alone. The call also reports, so a monitor sees the name before the loop begins.
  SetActivity(Name(), 0, -1, -1);
  // An empty range is passed on as well, so the procedure itself has to do nothing when the end
  // lies below the start.
  FLoopProc(FStartIndex, FIncrement, FEndIndex);
}

TVrkTaskArray TVrkTaskController::MakeThreadedLoopTasks(std::string_view name, TLoopProcReference procedure, int count,
                                                        int minItemsPerLoop, TVrkTaskPriority priority,
                                                        bool interleaveItems, int maxParallelLoops) {
  TVrkTaskArray tasks;
  if (count <= 0) return tasks;
  // A positive maxParallelLoops replaces the processor count and may exceed it; forced
  // single-thread mode overrides both.
  int taskCount = maxParallelLoops > 0 ? maxParallelLoops : LogicalProcessorCount();
  if (IsForceSingleThread()) taskCount = 1;
  if (taskCount < 1) taskCount = 1;
  // For 10 items, a minimum of 4 and 8 processors, the count drops until 10 / 2 = 5 is enough,
  // giving 2 tasks. One task remains even if it gets fewer items than the minimum. Without a
  // minimum there can be more tasks than items, and the surplus tasks get empty ranges.
  if (minItemsPerLoop > 0)
    while (count / taskCount < minItemsPerLoop && taskCount > 1) --taskCount;

  // The procedure is shared by all tasks of the loop.
  auto shared = std::make_shared<const TLoopProcReference>(std::move(procedure));
  // Copying this wrapper into each task copies only the shared pointer, so the procedure's
  // captured state exists once and lives as long as its last user.
  const TLoopProcReference call = [shared](int start, int increment, int end) { (*shared)(start, increment, end); };

  const int quotient = count / taskCount;
  const int remainder = count % taskCount;
  // With the room reserved up front, push_back cannot fail after a task was allocated, which would
  // leave that task out of the cleanup below.
  tasks.reserve(static_cast<std::size_t>(taskCount));
  try {
    int start = 0;
    for (int k = 0; k < taskCount; ++k) {
      // "<name> (k/count)", without a formatted print per task.
      char suffix[32] = " (";
      char* end = std::to_chars(suffix + 2, suffix + sizeof suffix, k + 1).ptr;
      *end++ = '/';
      // The limit is one short of the buffer's end to keep room for the closing bracket.
      end = std::to_chars(end, suffix + sizeof suffix - 1, taskCount).ptr;
      *end++ = ')';
      std::string taskName;
      taskName.reserve(name.size() + static_cast<std::size_t>(end - suffix));
      taskName.append(name).append(suffix, end);
      int first, increment, last;
      if (interleaveItems) {
        // With 10 items and 4 tasks, task 1 gets 1, 5, 9: its last index is 1 + (8 / 4) * 4 = 9. A
        // task with k >= count gets a negative last index, which makes its range empty.
        first = k;
        increment = taskCount;
        last = k < count ? k + ((count - 1 - k) / taskCount) * taskCount : k - taskCount;
      } else {
        // The first "remainder" tasks take one item more: 10 items over 4 tasks give 0-2, 3-5, 6-7
        // and 8-9. A size of 0 gives last = start - 1, an empty range.
        const int size = quotient + (k < remainder ? 1 : 0);
        first = start;
        increment = 1;
        last = start + size - 1;
        start += size;
      }
      tasks.push_back(new TPTLoopProcRunner(taskName, call, first, increment, last, priority));
    }
  } catch (...) {
    // None of these tasks was started, so their destructors have no thread to wait for.
    for (TVrkTask* task : tasks) delete task;
    throw;
  }
  return tasks;
}

TVrkTaskArray TVrkTaskController::MakeThreadedLoopTasks(std::string_view name, TSimpleLoopProcReference procedure,
                                                        int count, int minItemsPerLoop, TVrkTaskPriority priority,
                                                        int maxParallelLoops) {
  // Dropping the increment is right only because the call below passes false for interleaving,
  // which makes every increment 1.
  TLoopProcReference loop = [procedure = std::move(procedure)](int start, int, int end) { procedure(start, end); };
  return MakeThreadedLoopTasks(name, std::move(loop), count, minItemsPerLoop, priority, false, maxParallelLoops);
}

void TVrkTaskController::ExecuteThreadedLoop(std::string_view name, TSimpleLoopProcReference procedure, int count,
                                             int minItemsPerLoop, TVrkTaskPriority priority) {
  // The final 0 sets no limit of its own, so the number of logical processors decides.
  TVrkTaskArray tasks = MakeThreadedLoopTasks(name, std::move(procedure), count, minItemsPerLoop, priority, 0);
  ExecuteTasksAndFree(tasks);
}

void TVrkTaskController::ExecuteThreadedLoop(std::string_view name, TLoopProcReference procedure, int count,
                                             int minItemsPerLoop, TVrkTaskPriority priority, bool interleaveItems) {
  TVrkTaskArray tasks =
      MakeThreadedLoopTasks(name, std::move(procedure), count, minItemsPerLoop, priority, interleaveItems, 0);
  ExecuteTasksAndFree(tasks);
}

void TVrkTaskController::ExecuteThreadedLoop(TSimpleLoopProcReference procedure, int count, int minItemsPerLoop,
                                             TVrkTaskPriority priority) {
  // Without a name the tasks are still told apart by their suffix, such as (1/4).
  ExecuteThreadedLoop(std::string_view(), std::move(procedure), count, minItemsPerLoop, priority);
}

void TVrkTaskController::ExecuteThreadedLoop(TLoopProcReference procedure, int count, int minItemsPerLoop,
                                             TVrkTaskPriority priority, bool interleaveItems) {
  ExecuteThreadedLoop(std::string_view(), std::move(procedure), count, minItemsPerLoop, priority, interleaveItems);
}

void TVrkTaskController::ExecuteThreadedLoopNoProgress(std::string_view name, TSimpleLoopProcReference procedure,
                                                       int count, int minItemsPerLoop, TVrkTaskPriority priority) {
  TVrkTaskArray tasks = MakeThreadedLoopTasks(name, std::move(procedure), count, minItemsPerLoop, priority, 0);
  ExecuteTasksAndFreeNoProgress(tasks);
}

void TVrkTaskController::ExecuteThreadedLoopNoProgress(std::string_view name, TLoopProcReference procedure, int count,
                                                       int minItemsPerLoop, TVrkTaskPriority priority,
                                                       bool interleaveItems) {
  TVrkTaskArray tasks =
      MakeThreadedLoopTasks(name, std::move(procedure), count, minItemsPerLoop, priority, interleaveItems, 0);
  ExecuteTasksAndFreeNoProgress(tasks);
}

void TVrkTaskController::ExecuteThreadedLoopNoProgress(TSimpleLoopProcReference procedure, int count,
                                                       int minItemsPerLoop, TVrkTaskPriority priority) {
  ExecuteThreadedLoopNoProgress(std::string_view(), std::move(procedure), count, minItemsPerLoop, priority);
}

void TVrkTaskController::ExecuteThreadedLoopNoProgress(TLoopProcReference procedure, int count, int minItemsPerLoop,
                                                       TVrkTaskPriority priority, bool interleaveItems) {
  ExecuteThreadedLoopNoProgress(std::string_view(), std::move(procedure), count, minItemsPerLoop, priority,
                                interleaveItems);
}

}  // namespace vrk::runtime
