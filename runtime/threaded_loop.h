#pragma once
// Index loops split over tasks. A loop procedure processes a range of item
// indices; TVrkTaskController::MakeThreadedLoopTasks (task_controller.h)
// splits the indices 0 to N-1 over as many tasks as the machine has logical
// processors, and ExecuteThreadedLoop runs them and waits.
//
// The tasks of a loop run the same procedure on the workers of the
// persistent pool (worker_pool.h) and on the calling thread, in parallel, so
// the procedure must write only data owned by its own indices and must not
// wait for another range of the same loop.

#include <functional>
#include <string_view>

#include "runtime/threaded_task.h"

namespace vrk::runtime {

// Processes start, start + increment, ... up to and including "endIndex";
// nothing when endIndex < startIndex.
using TLoopProcReference = std::function<void(int startIndex, int increment, int endIndex)>;
// Processes the contiguous block startIndex to endIndex (included).
using TSimpleLoopProcReference = std::function<void(int startIndex, int endIndex)>;

// The task that runs one range of a loop. It cannot be paused or stopped
// and has no progress; it shows its name as its activity.
class TPTLoopProcRunner : public TVrkTask {
 public:
  // Without "onFinished": TVrkTaskController::HandleAsyncFinished_Nothing.
  TPTLoopProcRunner(std::string_view name, TLoopProcReference procedure, int startIndex, int increment, int endIndex,
                    TVrkTaskPriority priority = tppNormal);
  TPTLoopProcRunner(std::string_view name, TLoopProcReference procedure, int startIndex, int increment, int endIndex,
                    TOnTaskFinishedEvent onFinished, TVrkTaskPriority priority = tppNormal);
  ~TPTLoopProcRunner() override;

  // A loop's ranges are disjoint and its body must not wait for another
  // range, so its tasks share the pool's workers.
  bool CanRunOnWorkerPool() const override { return true; }

  int StartIndex() const { return FStartIndex; }
  int Increment() const { return FIncrement; }
  int EndIndex() const { return FEndIndex; }

 protected:
  void Execute() override;

 private:
  TLoopProcReference FLoopProc;
  int FStartIndex;
  int FEndIndex;
  int FIncrement;
};

}  // namespace vrk::runtime
