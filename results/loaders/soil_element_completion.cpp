#include "results/loaders/soil_element_completion.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

#include "runtime/processor_info.h"
#include "runtime/task_controller.h"

namespace vrk::results {

namespace {

// Elements a task claims at a time: some 16 chunks a task, so that a task
// slowed by other work on its core leaves the rest to the others instead of
// holding up the end, but at most 1024, where claiming already costs nothing
// against the work, and at least 16 (elements are separate objects, so only
// the elements at a chunk's ends can share a cache line with another task's).
constexpr int kChunksPerTask = 16;
constexpr int kMinCompletionChunk = 16;
constexpr int kMaxCompletionChunk = 1024;

// The nodes of one element, on the task's stack: a tetrahedron or wedge has
// at most 15; longer elements go through a heap buffer kept by the task.
constexpr std::size_t kStackNodes = 16;

}  // namespace

void CompleteSoilElements(model::TSoilElemList& elements, model::TNodeList& nodes,
                          std::span<const std::int32_t> connectivity, int nodesPerElement) {
  const std::size_t perElement = static_cast<std::size_t>(nodesPerElement);
  const int count = elements.Count();
  if (count <= 0) return;
  const int cores =
      std::max(1, runtime::TVrkTaskController::IsForceSingleThread() ? 1 : runtime::LogicalProcessorCount());
  const int chunkSize = std::clamp(count / (cores * kChunksPerTask), kMinCompletionChunk, kMaxCompletionChunk);
  const int chunks = (count + chunkSize - 1) / chunkSize;
  // Tasks claim chunks in order from one counter instead of taking fixed
  // blocks, so the pass ends when the work is done, not when the slowest
  // core finishes its share. Every element is completed by exactly one task
  // from its own connectivity, so the result does not depend on the split.
  std::atomic<int> nextChunk{0};
  auto completeChunks = [&](int, int) {
    std::array<model::TNode*, kStackNodes> stackNodes{};
    std::vector<model::TNode*> heapNodes(perElement > kStackNodes ? perElement : 0);
    const std::span<model::TNode*> ownNodes =
        perElement > kStackNodes ? std::span<model::TNode*>(heapNodes) : std::span(stackNodes).first(perElement);
    for (int chunk = nextChunk.fetch_add(1, std::memory_order_relaxed); chunk < chunks;
         chunk = nextChunk.fetch_add(1, std::memory_order_relaxed)) {
      const int first = chunk * chunkSize;
      const int last = std::min(count, first + chunkSize);
      for (int i = first; i < last; ++i) {
        const std::int32_t* ids = connectivity.data() + static_cast<std::size_t>(i) * perElement;
        for (std::size_t j = 0; j < perElement; ++j) ownNodes[j] = nodes.Get(ids[j]);
        model::TSoilElem* element = elements.Items(i);
        element->SetNodes(ownNodes);
        element->TestFilter();
        element->TestDegenerated();
        element->CalculateDet();
      }
    }
  };
  // One task per core (one in single-thread mode); each runs until the
  // chunks are gone.
  const int tasks = std::min(chunks, cores);
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Complete soil elements", completeChunks, tasks, 1,
                                                             runtime::tppNormal);
}

}  // namespace vrk::results
