// Node-to-node and fixed-end anchors, embedded piles and grout bodies,
// volume piles, point supports and rigid bodies.

#include <string>

#include "model/mesh/node.h"
#include "model/structures/builder/builder_support.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure_lines.h"

namespace vrk::model {

using builder::AllNodesSet;
using builder::At;
using builder::DefaultLocalAxes;

namespace {

// Turns the node-number arrays held by or passed to the builder into anchors, piles, grout bodies,
// point supports and rigid bodies, and appends them to the structure list. Element numbers come
// from the position in the input, except for rigid bodies, which take their body index. Fixed-end
// anchors, 3D node-to-node anchors and point supports whose nodes cannot be set are skipped with
// the message composed here. Piles and grout bodies are appended even when incomplete, but without
// the results that need every node. Rigid bodies are replaced as a set, so one unusable entry
// removes them all.
std::string Missing(const std::string& what, std::int32_t nodeNumber) {
  return what + " refers to node " + std::to_string(nodeNumber) + ", which is not in the mesh; it is left out.";
}

}  // namespace

// The array holds two node numbers per anchor. The halved size drops an odd last value: five
// values give anchors from positions 0 and 1 and from 2 and 3. An empty array still returns true,
// unlike BuildAnchers.
bool TStructureBuilder::Build2DNodeToNodeAnchors(std::span<const std::int32_t> nodeToNodes) {
  for (std::size_t i = 0; i < nodeToNodes.size() / 2; ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    auto anchor = std::make_unique<TStructureAnchor>(number);
    anchor->SetChainNo(number);
    anchor->SetNode(0, LookupNode(nodeToNodes[2 * i]));
    anchor->SetNode(1, LookupNode(nodeToNodes[2 * i + 1]));
    DefaultLocalAxes(*anchor);
    Append(std::move(anchor));
  }
  return true;
}

bool TStructureBuilder::Build2DFixedAnchors(std::span<const std::int32_t> fixedNodes) {
  // The data holds an angle and then a length for each anchor, so three nodes need exactly six
  // values. On a mismatch nothing is built, because angles and lengths could no longer be matched
  // to nodes.
  if (FFixedAnchorData.size() != 2 * fixedNodes.size()) return false;
  for (std::size_t i = 0; i < fixedNodes.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    auto anchor = std::make_unique<TStructureFixedAnchor>(number);
    anchor->SetChainNo(number);
    anchor->SetAngle(FFixedAnchorData[2 * i]);
    anchor->SetLength(FFixedAnchorData[2 * i + 1]);
    if (!SetSingleNode(*anchor, LookupNode(fixedNodes[i]))) {
      Report(Missing("Fixed-end anchor " + std::to_string(number), fixedNodes[i]));
      // The number follows the input position, so a skipped anchor leaves a gap: if the second is
      // dropped, the third keeps number 3.
      continue;
    }
    Append(std::move(anchor));
  }
  return true;
}

bool TStructureBuilder::BuildAnchers() {
  for (std::size_t i = 0; i < FMshAnchors.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    const auto& ends = FMshAnchors[i].Nodes;
    auto anchor = std::make_unique<TStructureAnchor>(number);
    anchor->SetChainNo(number);
    TNode* first = LookupNode(ends[0]);
    if (!SetChainEndNodes(*anchor, first, LookupNode(ends[1]))) {
      // The first end is named when its lookup failed; otherwise the second end is named.
      Report(Missing("Node-to-node anchor " + std::to_string(number), first == nullptr ? ends[0] : ends[1]));
      continue;
    }
    Append(std::move(anchor));
  }
  // The result tells whether there were records, not whether an anchor was appended.
  return !FMshAnchors.empty();
}

bool TStructureBuilder::BuildEmbeddedPileAndAnchorGroutBodys() {
  const std::size_t records = FMshEmbeddedPiles.size();
  // Grout bodies are the last records of the shared array. With five records and two anchors,
  // records 0 to 2 are piles, and 3 and 4 are grout bodies. The minimum keeps the unsigned
  // subtraction below from wrapping.
  const std::size_t groutBodies = FNoGroutBodies ? 0 : std::min(FMshAnchors.size(), records);
  const std::size_t piles = records - groutBodies;
  const bool result = records > 0 && piles > 0;
  // Only an empty record array leaves here. If all records are grout bodies the result is false,
  // yet the loop below still builds them.
  if (!result && groutBodies == 0) return result;
  int e = 0;
  for (std::size_t r = 0; r < records; ++r) {
    const TMshEmbeddedStructure& record = FMshEmbeddedPiles[r];
    const std::size_t length = record.Nodes.size();
    // A skipped record uses no element number, but the chain numbers of later records still count
    // it.
    if (length == 0 || length % 3 != 0) continue;
    TNode* firstChainNode = LookupNode(record.Nodes.front());
    TNode* lastChainNode = LookupNode(record.Nodes.back());
    for (std::size_t i = 0; i < length / 3; ++i) {
      // One counter runs through piles and grout bodies, and it also selects the element's block
      // of local axes.
      ++e;
      std::unique_ptr<TLinearStructure> element;
      if (r < piles) {
        auto pile = std::make_unique<TStructureEmbeddedPile>(e);
        // Soil elements are indexed by the position within this record, not by the running element
        // number.
        pile->SetSoilElem(At<TSoilElem::TGlobalID>(record.SoilElem, static_cast<std::int64_t>(i),
                                                   "The soil elements of an embedded pile"));
        pile->SetChainNo(static_cast<std::int32_t>(r + 1));
        element = std::move(pile);
      } else {
        element = std::make_unique<TStructureAnchorGroutBody>(e);
        // Grout body chains start again at 1: with three piles, record 3 gets chain 3 + 1 - 3 = 1.
        element->SetChainNo(static_cast<std::int32_t>(r + 1 - piles));
      }
      element->SetLocalNumber(static_cast<std::int32_t>(i + 1));
      element->SetFirstChainNode(firstChainNode);
      element->SetLastChainNode(lastChainNode);
      for (int k = 0; k < 3; ++k) element->SetNode(k, LookupNode(record.Nodes[3 * i + k]));
      const bool complete = AllNodesSet(*element);
      if (r < piles && complete) element->CreateBeamStressPoints();
      // Each element has nine axis values. Element 2 needs at least 18 values and reads from index
      // 9; a shorter array gives the default axes from that element on.
      if (FEmbeddedPileLocalAxes.size() >= 9 * static_cast<std::size_t>(e)) {
        const double* v = FEmbeddedPileLocalAxes.data() + 9 * static_cast<std::size_t>(e - 1);
        TStructureCoordSystem& axes = element->LocalCoords();
        axes.Axis1 = {v[0], v[1], v[2]};
        axes.Axis2 = {v[3], v[4], v[5]};
        axes.Axis3 = {v[6], v[7], v[8]};
        axes.Normalize();
        axes.TestValid();
      } else {
        DefaultLocalAxes(*element);
      }
      if (complete) element->CalculateLength();
      Append(std::move(element));
    }
  }
  return result;
}

// Nodes are stored three per element without sharing: six nodes give elements from positions 0 to
// 2 and 3 to 5. Element numbers run on across piles, while local numbers restart in each.
bool TStructureBuilder::BuildVolumePiles() {
  if (FMshVolumePiles.empty()) return false;
  int e = 0;
  for (std::size_t j = 0; j < FMshVolumePiles.size(); ++j) {
    const std::vector<std::int32_t>& nodes = FMshVolumePiles[j].Nodes;
    if (nodes.empty() || nodes.size() % 3 != 0) continue;
    TNode* firstChainNode = LookupNode(nodes.front());
    TNode* lastChainNode = LookupNode(nodes.back());
    for (std::size_t k = 0; k < nodes.size() / 3; ++k) {
      auto pile = std::make_unique<TStructureVolumePile>(++e);
      pile->SetLocalNumber(static_cast<std::int32_t>(k + 1));
      // The material is listed per pile, so all elements of one pile share it; -1 marks a pile
      // beyond the end of the list.
      pile->SetMaterialID(j < FVolumePileMat.size() ? FVolumePileMat[j] : -1);
      pile->SetChainNo(static_cast<std::int32_t>(j + 1));
      pile->SetFirstChainNode(firstChainNode);
      pile->SetLastChainNode(lastChainNode);
      for (int i = 0; i < 3; ++i) pile->SetNode(i, LookupNode(nodes[3 * k + i]));
      DefaultLocalAxes(*pile);
      Append(std::move(pile));
    }
  }
  return true;
}

bool TStructureBuilder::BuildPointSupportElements() {
  for (std::size_t i = 0; i < FPointSupports.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    auto support = std::make_unique<TStructureFixedAnchor3D>(number);
    // A given chain number wins; supports beyond the list use their own number.
    support->SetChainNo(i < FPointSupportChainNumbers.size() ? FPointSupportChainNumbers[i] : number);
    if (!SetSingleNode(*support, LookupNode(FPointSupports[i]))) {
      Report(Missing("Point support " + std::to_string(number), FPointSupports[i]));
      continue;
    }
    Append(std::move(support));
  }
  return !FPointSupports.empty();
}

bool TStructureBuilder::BuildRigidBodies(const TRigidBodyNodeIds* nodeIdsPerRigidBody,
                                         const std::vector<std::int32_t>* entityMappings,
                                         const TRigidBodyInfo& rigidBodyInfo) {
  // The old bodies go before the input is tested, so a false result leaves no rigid bodies in the
  // list.
  FStructureList.RemoveFromList(fsRigidBody);
  if (nodeIdsPerRigidBody == nullptr || entityMappings == nullptr || nodeIdsPerRigidBody->empty()) return false;
  const auto& configurations = rigidBodyInfo.Configurations();
  const auto& results = rigidBodyInfo.RigidBodyResults();
  for (std::size_t p = 0; p < entityMappings->size() / 2; ++p) {
    // The mapping alternates chain number and zero-based body index: 4, 0, 7, 1 puts body 0 in
    // chain 4 and body 1 in chain 7.
    const std::int32_t chain = (*entityMappings)[2 * p];
    const std::int32_t body = (*entityMappings)[2 * p + 1];
    const auto nodeIds = nodeIdsPerRigidBody->find(body);
    if (nodeIds == nodeIdsPerRigidBody->end() || body < 0 || static_cast<std::size_t>(body) >= configurations.size() ||
        static_cast<std::size_t>(body) >= results.size()) {
      // Half a set of bodies would show a model that was never calculated.
      FStructureList.RemoveFromList(fsRigidBody);
      return false;
    }
    auto rigidBody = std::make_unique<TStructureRigidBody>(body, results[static_cast<std::size_t>(body)].get(),
                                                           configurations[static_cast<std::size_t>(body)].get());
    rigidBody->SetChainNo(chain);
    // The number of nodes differs per body, so it is set before the nodes are filled in.
    rigidBody->SetNrNodes(static_cast<int>(nodeIds->second.size()));
    for (std::size_t k = 0; k < nodeIds->second.size(); ++k)
      rigidBody->SetNode(static_cast<int>(k), LookupNode(nodeIds->second[k]));
    Append(std::move(rigidBody));
  }
  return true;
}

}  // namespace vrk::model
