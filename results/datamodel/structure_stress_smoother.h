#pragma once
// TStructureStressSmoother: averages the node forces that neighbouring
// structural elements report at a shared node over the elements of each
// curved group, weighting small elements more (1 / area or length), and
// writes the averaged records into a target force list of every element
// (the smoothed forces, or those ignoring discontinuities). Where an
// embedded pile passes from elastic into other soil the skin tractions keep
// each pile's own values.
//
// Made for one pass: the strategy, the group lists and the soil elements
// must outlive it. Disabled structures and structures without forces keep
// their target lists.

#include <functional>
#include <memory>
#include <unordered_map>

#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "results/buffers/smoothing_strategy.h"
#include "results/datamodel/structure_groups.h"

namespace vrk::results {

// The list of a structure that receives the smoothed records.
using TGetResultForcesFun = std::function<model::TStructureForcesList&(model::TStructure&)>;

class TStructureStressSmoother {
 public:
  // "soilElements" finds an embedded pile's soil element by global ID.
  TStructureStressSmoother(const TSmoothingStrategy& strategy, const TStructureGroupList& smallLargeStructureGroups,
                           const TStructureGroupList& curvedStructureGroups, TGetResultForcesFun getResultForces,
                           const model::TSoilElemList& soilElements);

  void Execute();

 private:
  // One accumulator per lookup node: the weighted sum of the records, then
  // their weighted mean.
  struct TSumStress {
    model::TStructureForces SumNodeStress;
    double SumWeight = 0;
  };

  void SmoothCurvedGroup(const TStructureGroup& group);
  void KeepPileTractionsAtSoilChanges(const TStructureGroup& group);

  const TSmoothingStrategy& FSmoothingStrategy;
  const TStructureGroupList& FSmallLargeStructureGroups;
  const TStructureGroupList& FCurvedStructureGroups;
  TGetResultForcesFun FGetResultForcesFun;
  const model::TSoilElemList& FSoilElements;
  std::unordered_map<const model::TNode*, TSumStress, TNodeEqualityComparer, TNodeEqualityComparer>
      FNodeSumStressDictionary;
};

}  // namespace vrk::results
