/*
 * Smoothing runs in two stages over the groups. Each curved group is averaged first: its
 * structures add weighted node forces to a dictionary that is emptied per group, and the means are
 * then written to the target lists. The small groups of embedded piles come second, because that
 * stage puts single traction values back over records the first stage wrote.
 */
#include "results/datamodel/structure_stress_smoother.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "materials/base/material_queries.h"
#include "model/mesh/cluster.h"
#include "model/structures/structure_lines.h"

namespace vrk::results {

using model::TStructure;

namespace {

// A structure that takes part in the smoothing.
bool HasForces(TStructure& structure) { return structure.Enabled() && structure.Forces().Count() > 0; }

// Whether the pile lies in soil of the linear elastic model.
bool InElasticSoil(const TStructure& pile, const model::TSoilElemList& soilElements) {
  const auto* segment = dynamic_cast<const model::TStructureEmbeddedPile*>(&pile);
  // False covers every doubtful case too: another structure type, a soil element that is not
  // found, or one without a cluster.
  if (segment == nullptr) return false;
  const model::TSoilElem* element = soilElements.Get(segment->SoilElem());
  if (element == nullptr || element->Cluster() == nullptr) return false;
  return materials::IsMaterialElastic(element->Cluster()->Material());
}

}  // namespace

// The strategy's comparer serves as both hash and equality of the dictionary, so the strategy also
// decides which nodes share an accumulator.
TStructureStressSmoother::TStructureStressSmoother(const TSmoothingStrategy& strategy,
                                                   const TStructureGroupList& smallLargeStructureGroups,
                                                   const TStructureGroupList& curvedStructureGroups,
                                                   TGetResultForcesFun getResultForces,
                                                   const model::TSoilElemList& soilElements)
    : FSmoothingStrategy(strategy),
      FSmallLargeStructureGroups(smallLargeStructureGroups),
      FCurvedStructureGroups(curvedStructureGroups),
      FGetResultForcesFun(std::move(getResultForces)),
      FSoilElements(soilElements),
      FNodeSumStressDictionary(16, strategy.GetNodeEqualityComparer(), strategy.GetNodeEqualityComparer()) {}

void TStructureStressSmoother::Execute() {
  for (model::TStructureType type :
       {model::fsPlate, model::fsGeoGrid, model::fsInterface, model::fsBeam, model::fsEmbeddedPile})
    for (const auto& group : FCurvedStructureGroups)
      if (group->StructureType() == type && group->StructureList().front()->CurvedGroup() == group.get())
        SmoothCurvedGroup(*group);
  // The list mixes small and large groups; comparing with SmallGroup picks out the small ones.
  for (const auto& group : FSmallLargeStructureGroups)
    if (group->StructureType() == model::fsEmbeddedPile && group->StructureList().front()->SmallGroup() == group.get())
      KeepPileTractionsAtSoilChanges(*group);
}

void TStructureStressSmoother::SmoothCurvedGroup(const TStructureGroup& group) {
  FNodeSumStressDictionary.clear();
  for (TStructure* structure : group.StructureList()) {
    if (!HasForces(*structure)) continue;
    const double size = structure->GetAreaLength();
    // A near-zero size would give an enormous weight, so such an element adds nothing, yet it
    // still receives the averages below.
    if (size <= 1e-8) continue;
    // Sizes 2 and 0.5 with forces 10 and 20 give weights 0.5 and 2, so the mean is (5 + 40) / 2.5
    // = 18.
    const double weight = 1.0 / size;
    const int count = std::min<int>(static_cast<int>(structure->Nodes().size()), structure->Forces().Count());
    for (int i = 0; i < count; ++i) {
      const model::TNode* node = structure->Nodes()[static_cast<std::size_t>(i)];
      if (node == nullptr) continue;
      TSumStress& sum = FNodeSumStressDictionary[FSmoothingStrategy.GetLookupNode(node)];
      sum.SumNodeStress.WeightAdd(weight, structure->Forces()[i]);
      sum.SumWeight += weight;
    }
  }
  for (auto& [node, sum] : FNodeSumStressDictionary)
    if (sum.SumWeight > 1e-10) sum.SumNodeStress.Multiply(1.0 / sum.SumWeight);
  for (TStructure* structure : group.StructureList()) {
    if (!HasForces(*structure)) continue;
    model::TStructureForcesList& target = FGetResultForcesFun(*structure);
    // Targets are rebuilt only after all sums are finished, since a node's mean needs every
    // element of the group.
    target.Clear();
    for (std::size_t i = 0; i < structure->Nodes().size(); ++i) {
      const model::TNode* node = structure->Nodes()[i];
      if (node == nullptr) continue;
      const auto sum = FNodeSumStressDictionary.find(FSmoothingStrategy.GetLookupNode(node));
      // A node to which no element contributed gets no record.
      if (sum == FNodeSumStressDictionary.end()) continue;
      model::TStructureForces& record = target.Add(structure->GetConnec(static_cast<int>(i)));
      record.Assign(sum->second.SumNodeStress);
      record.FixRoundOffErrors();
    }
  }
}

void TStructureStressSmoother::KeepPileTractionsAtSoilChanges(const TStructureGroup& group) {
  std::map<std::int32_t, bool> elasticAt;
  std::set<std::int32_t> mixed;
  for (TStructure* pile : group.StructureList()) {
    if (!pile->Enabled()) continue;
    const bool elastic = InElasticSoil(*pile, FSoilElements);
    for (const model::TNode* node : pile->Nodes()) {
      if (node == nullptr) continue;
      // emplace keeps the first pile's answer, so a later pile that differs marks the node. With
      // piles 1-2 and 2-3 in elastic soil and 3-4 in other soil, only node 3 is mixed.
      const auto [found, added] = elasticAt.emplace(node->ID(), elastic);
      if (!added && found->second != elastic) mixed.insert(node->ID());
    }
  }
  if (mixed.empty()) return;
  for (TStructure* pile : group.StructureList()) {
    if (!pile->Enabled()) continue;
    model::TStructureForcesList& target = FGetResultForcesFun(*pile);
    for (std::size_t i = 0; i < pile->Nodes().size(); ++i) {
      const model::TNode* node = pile->Nodes()[i];
      const int index = static_cast<int>(i);
      // The index must exist in both lists, as the target may hold fewer records than the pile has
      // nodes.
      if (node == nullptr || !mixed.contains(node->ID()) || index >= target.Count() || index >= pile->Forces().Count())
        continue;
      // Only the three tractions are restored; the other results at the node stay averaged.
      for (auto result : {model::TStructureForces::rtTractionN, model::TStructureForces::rtTractionS,
                          model::TStructureForces::rtTractionT})
        target[index].SetResult(result, pile->Forces()[index].GetResult(result));
    }
  }
}

}  // namespace vrk::results
