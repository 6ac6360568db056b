/*
 * Provides the steps the build operations share and rebinds existing structures to nodes. A build
 * checks its array length, looks nodes up by number, fills the slots, sets the axes when no slot
 * is empty, and hands the structure to the list, which owns it from then on. The free functions at
 * the end work on structures already made: they change the nodes first, then bring the force
 * records into line, and set the local axes last, from the new nodes.
 */
#include "model/structures/builder/structure_builder.h"

#include "model/mesh/node.h"
#include "model/structures/builder/builder_support.h"
#include "model/structures/structure.h"

namespace vrk::model {

namespace builder {

// The needed count is a total from the start of the array, not what remains after the current
// position. It is 64-bit so that callers can multiply counts without overflow.
void RequireValues(std::size_t size, std::int64_t needed, const char* what) {
  if (needed > static_cast<std::int64_t>(size))
    throw runtime::EIndexOutOfBounds(std::string(what) + " has " + std::to_string(size) + " values; " +
                                     std::to_string(needed) + " were expected");
}

// A structure with no slots at all also gives true.
bool AllNodesSet(const TStructure& structure) {
  for (const TNode* node : structure.Nodes())
    if (node == nullptr) return false;
  return true;
}

void DefaultLocalAxes(TStructure& structure) {
  if (AllNodesSet(structure)) structure.InitializeLocalCoords();
}

}  // namespace builder

TStructureBuilder::TStructureBuilder(TNodeList& nodes, TStructureList& structureList, IStructureBuildErrors& errors)
    : FNodes(nodes), FStructureList(structureList), FErrors(errors) {}

void TStructureBuilder::Clear() {
  FPointSupportChainNumbers.clear();
  FPointSupports.clear();
  FBeams.clear();
  FBeamChainNumbers.clear();
  FPlates.clear();
  FPlateChainNumbers.clear();
  FInterfaceConn.clear();
  FInterfaceChainNumbers.clear();
  FInterfaceElemVThicknes.clear();
  FNoGroutBodies = false;
}

TNode* TStructureBuilder::LookupNode(std::int32_t nodeNumber) const { return FNodes.Get(nodeNumber); }

TStructure* TStructureBuilder::Append(std::unique_ptr<TStructure> structure) {
  return FStructureList.Add(std::move(structure));
}

void TStructureBuilder::Report(const std::string& text) { FErrors.AddError(text); }

void SetForcesNodeID(TStructure& structure, int index, const TNode& node) {
  for (TStructureForcesList* list :
       {&structure.Forces(), &structure.SmoothedForces(), &structure.SmoothedForcesIgnoringDiscontinuities()})
    if (index >= 0 && index < list->Count()) (*list)[index].SetNodeID(node.ID());
}

namespace {
bool IsSingleNodeStructure(const TStructure& structure) {
  const TStructureType type = structure.StructureType();
  return type == fsPointSupport || type == fsFixedAnchor;
}
}  // namespace

bool SetSingleNode(TStructure& structure, TNode* node) {
  if (node == nullptr) return false;
  if (!IsSingleNodeStructure(structure)) return true;
  // Must be read before SetNrNodes changes the count. A structure that had a node keeps its
  // records and only their node ID changes; one without gets new records.
  const bool hadNode = structure.NodeCount() > 0;
  if (!hadNode) structure.SetNrNodes(1);
  structure.SetNode(0, node);
  if (hadNode)
    SetForcesNodeID(structure, 0, *node);
  else
    structure.CreateForces();
  structure.SetMP(node->Coord());
  structure.InitializeLocalCoords();
  return true;
}

void ClearSingleNode(TStructure& structure) {
  if (!IsSingleNodeStructure(structure)) return;
  structure.SetNrNodes(0);
  for (TStructureForcesList* list :
       {&structure.Forces(), &structure.SmoothedForces(), &structure.SmoothedForcesIgnoringDiscontinuities()})
    list->Clear();
}

bool SetChainEndNodes(TStructure& structure, TNode* first, TNode* last) {
  if (first == nullptr || last == nullptr) return false;
  // Another node count is not a failure: the result is true although nothing was changed.
  if (structure.NodeCount() != 2) return true;
  structure.SetFirstChainNode(first);
  structure.SetLastChainNode(last);
  structure.SetNode(0, first);
  structure.SetNode(1, last);
  SetForcesNodeID(structure, 0, *first);
  SetForcesNodeID(structure, 1, *last);
  structure.InitializeLocalCoords();
  return true;
}

void SetChainEnds(TStructure& structure, TNode* first, TNode* last) {
  if (structure.StructureType() != fsNodeToNodeAnchor) return;
  TNode* ends[2];
  int count = 0;
  // Present ends are packed to the front: with first null and last set, last becomes node 0 and
  // count is 1.
  for (TNode* end : {first, last})
    if (end != nullptr) ends[count++] = end;
  // Compared before the resize below, which would make the two counts equal every time.
  const bool sameCount = structure.NodeCount() == count;
  structure.SetNrNodes(count);
  for (int i = 0; i < count; ++i) structure.SetNode(i, ends[i]);
  structure.SetFirstChainNode(first);
  structure.SetLastChainNode(last);
  if (sameCount) {
    // Equal length is enough to keep the records, even if the single end changed from first to
    // last; the record then carries the new node's ID.
    for (int i = 0; i < count; ++i) SetForcesNodeID(structure, i, *ends[i]);
  } else {
    structure.CreateForces();
  }
  if (count == 2) structure.InitializeLocalCoords();
}

}  // namespace vrk::model
