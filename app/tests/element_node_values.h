#pragma once
// The bits of every element-node value of |u| and sigma'1 an opened project
// gives for its shown step, element by element in list order, with and
// without smoothing: what tests of step changes compare with a fresh opening.

#include <bit>
#include <cstdint>
#include <vector>

#include "app/output_project_manager.h"
#include "results/datamodel/data_model.h"

namespace vrk::app::value_testing {

inline std::vector<std::uint64_t> ElementNodeValues(TOutputProjectManager& project) {
  const std::vector<model::TContourType> quantities{model::ctUtot, model::ctSigmaEffective1};
  project.PrepareResultData(quantities);
  results::TDataModel& data = project.Data();
  std::vector<std::uint64_t> bits;
  for (const model::TContourType quantity : quantities)
    for (const bool smoothing : {false, true})
      for (model::TSoilElem* element : data.SoilElementList())
        for (model::TNode* node : element->Nodes())
          bits.push_back(std::bit_cast<std::uint64_t>(
              data.GetSoilNodeContourTypeData(quantity, element, node, 0, -1.0, smoothing)));
  return bits;
}

}  // namespace vrk::app::value_testing
