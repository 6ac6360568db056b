/*
 * Turns the cluster numbers and chain pairs of a safety phase into two lookup sets, and answers
 * from them whether a soil element or structure takes part. Clusters are matched by address, so
 * the list passed in must keep its clusters in place while the sets are in use.
 */
#include "model/structures/safety_data.h"

#include <string>
#include <vector>

#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "runtime/errors.h"

namespace vrk::model {

void TSafetyData::Reset() {
  FSoilClusters.clear();
  FStructureChains.clear();
  FIsInitialized = false;
}

void TSafetyData::Initialize(const TClusterList& clusters, std::span<const std::int32_t> soilClusters,
                             std::span<const TStructureChain> structureChains) {
  std::vector<const TCluster*> found;
  // Collected apart from the member set, so that a bad number late in the list throws with both
  // sets untouched.
  found.reserve(soilClusters.size());
  for (std::int32_t number : soilClusters) {
    if (number < 1 || number > clusters.Count())
      throw runtime::EIndexOutOfBounds("Safety cluster number " + std::to_string(number) + " is outside 1 to " +
                                       std::to_string(clusters.Count()));
    found.push_back(&clusters.Items(number - 1));
  }
  FSoilClusters.insert(found.begin(), found.end());
  FStructureChains.insert(structureChains.begin(), structureChains.end());
  FIsInitialized = true;
}

bool TSafetyData::IsParticipating(const TSoilElem& soilElem) const {
  // The flag decides, not the set's size: after Initialize with empty lists nothing takes part.
  return !FIsInitialized || FSoilClusters.contains(soilElem.Cluster());
}

bool TSafetyData::IsParticipating(const TStructure& structure) const {
  return !FIsInitialized || FStructureChains.contains({structure.StructureType(), structure.ChainNo()});
}

}  // namespace vrk::model
