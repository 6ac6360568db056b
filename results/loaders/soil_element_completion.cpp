#include "results/loaders/soil_element_completion.h"

#include <vector>

#include "runtime/task_controller.h"

namespace vrk::results {

void CompleteSoilElements(model::TSoilElemList& elements, model::TNodeList& nodes,
                          std::span<const std::int32_t> connectivity, int nodesPerElement) {
  const std::size_t perElement = static_cast<std::size_t>(nodesPerElement);
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
      "Complete soil elements",
      [&](int first, int last) {
        std::vector<model::TNode*> ownNodes(perElement);
        for (int i = first; i <= last; ++i) {
          const std::size_t offset = static_cast<std::size_t>(i) * perElement;
          for (std::size_t j = 0; j < perElement; ++j) ownNodes[j] = nodes.Get(connectivity[offset + j]);
          model::TSoilElem* element = elements.Items(i);
          element->SetNodes(ownNodes);
          element->TestFilter();
          element->TestDegenerated();
          element->CalculateDet();
        }
      },
      elements.Count(), 1, runtime::tppNormal);
}

}  // namespace vrk::results
