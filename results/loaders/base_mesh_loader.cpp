/*
 * Collects the positive node numbers of the optional contraction block. Their order matters, since
 * the step's contraction values are matched to this list by position.
 */
#include "results/loaders/base_mesh_loader.h"

#include "results/datamodel/data_model.h"

namespace vrk::results {

void TBaseMeshLoader::ReadContractionNodes() {
  if (HasErrors() || DataModel().GetIsRodkin()) return;
  const TIntBlockView block = Blocks().Ints("CONTRAC", TBlockNeed::Optional);
  std::vector<std::int32_t>& nodes = DataModel().ContractionNodes();
  for (const std::int32_t value : block.Values())
    if (value > 0) nodes.push_back(value);
}

}  // namespace vrk::results
