#pragma once
// TSafetyData: which soil clusters and structure chains take part in a
// safety (strength reduction) calculation, so that a safety phase shows
// results only for them. The data model owns one; the result loader resets
// and fills it per phase. Until Initialize everything takes part. Clusters
// are keys by identity and are not owned.

#include <cstdint>
#include <set>
#include <span>
#include <unordered_set>
#include <utility>

#include "model/definitions/data_model_enums.h"

namespace vrk::model {

class TCluster;
class TClusterList;
class TSoilElem;
class TStructure;

class TSafetyData {
 public:
  using TStructureChain = std::pair<TStructureType, std::int32_t>;

  // Empties both sets: everything takes part again.
  void Reset();
  // Adds the clusters with the given one-based numbers (positions in
  // "clusters") and the given (structure type, chain number) pairs, without
  // emptying the sets first. A cluster number outside 1 .. clusters.Count()
  // raises runtime::EIndexOutOfBounds before anything is added.
  void Initialize(const TClusterList& clusters, std::span<const std::int32_t> soilClusters,
                  std::span<const TStructureChain> structureChains);

  bool IsInitialized() const { return FIsInitialized; }
  const std::unordered_set<const TCluster*>& SoilClusters() const { return FSoilClusters; }
  const std::set<TStructureChain>& StructureChains() const { return FStructureChains; }

  bool IsParticipating(const TSoilElem& soilElem) const;
  // By structure type and chain number.
  bool IsParticipating(const TStructure& structure) const;

 private:
  bool FIsInitialized = false;
  std::unordered_set<const TCluster*> FSoilClusters;
  std::set<TStructureChain> FStructureChains;
};

}  // namespace vrk::model
