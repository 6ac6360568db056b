// The node results of a 3D step: displacements, velocities, accelerations,
// their extremes, and the quantities a step cannot offer.
#include <array>
#include <atomic>
#include <initializer_list>
#include <limits>
#include <span>

#include "model/mesh/node.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "results/buffers/buffer_tasks.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"

namespace vrk::results {

using namespace model;  // the contour types

namespace {

// Whether the node fits an array with room for "capacity" IDs and its
// values lie within the block's first "count" values.
bool NodeFits(const TNode& node, std::size_t capacity, std::int64_t valuesPerNode, std::int64_t offset,
              std::int64_t count) {
  if (node.ID() <= 0 || static_cast<std::size_t>(node.ID()) >= capacity) return false;
  return node.Idx() >= 0 && offset + (static_cast<std::int64_t>(node.Idx()) + 1) * valuesPerNode <= count;
}

// The nodes the node readers visit: the filtered ones when a node filter is
// set, else every node.
std::vector<TNode*> NodesToVisit(TDataModel& dataModel) {
  if (const std::vector<TNode*>* filtered = dataModel.SoilSetUp().FilteredNodes()) return *filtered;
  std::vector<TNode*> nodes;
  TNodeList& list = dataModel.Nodes();
  nodes.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) nodes.push_back(&list[i]);
  return nodes;
}

// Whether every node fits (NodeFits).
bool NodesFit(const std::vector<TNode*>& nodes, std::size_t capacity, std::int64_t valuesPerNode, std::int64_t offset,
              std::int64_t count) {
  for (const TNode* node : nodes)
    if (!NodeFits(*node, capacity, valuesPerNode, offset, count)) return false;
  return true;
}

// Whether the node IDs in list order ("ids", as the data model keeps them
// with the mesh) are 1 .. Count (as a loaded mesh's are), looked at on all
// cores: an array of IDs instead of the node objects, which lie far apart.
bool NumberedInOrder(std::span<const std::int32_t> ids) {
  std::atomic<bool> inOrder{true};
  buffer_detail::ForClaimedRanges("Node numbering", static_cast<int>(ids.size()), [&](int first, int last) {
    if (!inOrder.load(std::memory_order_relaxed)) return;
    for (int i = first; i <= last; ++i)
      if (ids[static_cast<std::size_t>(i)] != i + 1) {
        inOrder.store(false, std::memory_order_relaxed);
        return;
      }
  });
  return inOrder.load();
}

}  // namespace

// Node k of such a list stores the values 3(k - 1) .. 3k - 1 of the block
// under ID k: the block as a whole, read straight into the
// buffer's node array from its second entry on, without a copy of the block
// or a visit of every node. Only when every check of the reader below holds
// (false otherwise, nothing read: the reader then goes its own way).
bool TResult3DLoader::ReadNodeVectorsInPlace(std::string_view blockName, TContourType target, int perNode, int offset,
                                             bool checkSize) {
  if (DataModel().SoilSetUp().FilteredNodes() != nullptr) return false;
  const TBlockRanges<double> block = StepBlocks().DoubleRanges(blockName, TBlockNeed::Optional);
  if (!block.HasValues()) return false;
  const std::int64_t n = DataModel().GenInfo().NrNodes;
  if (checkSize && block.Count() != perNode * n) return false;
  TBufNodeVectorData& buffer = ResultData().GetVectorContourBuffer(target);
  const TNodeList& list = DataModel().Nodes();
  const std::int64_t count = list.Count();
  // The block holds just the three values of each node, from its start,
  // and node k fits when k lies below the buffer's capacity and within the
  // mesh's node count; the last node is the largest. The range is the whole
  // block, as the reader below reads it (a damaged file raises alike).
  if (offset != 0 || count == 0 || count > n || 3 * count != block.Count() ||
      count >= static_cast<std::int64_t>(buffer.NodeBuffer().size() / 3))
    return false;
  const std::span<const std::int32_t> ids = DataModel().NodeIDsInOrder();
  if (static_cast<std::int64_t>(ids.size()) != count || !NumberedInOrder(ids)) return false;
  block.ReadInPieces(0, 3 * count, buffer.NodeValuesToWrite().data() + 3);
  return true;
}

bool TResult3DLoader::ReadNodeVectors(std::string_view blockName, TContourType target, int perNode, int offset,
                                      bool checkSize) {
  if (StepFile() == nullptr || HasErrors()) return false;
  if (ReadNodeVectorsInPlace(blockName, target, perNode, offset, checkSize)) return true;
  const TDblBlockView block = StepBlocks().Doubles(blockName, TBlockNeed::Optional);
  if (!block.HasValues()) return false;
  const std::int64_t n = DataModel().GenInfo().NrNodes;
  if (checkSize && !block.RequireCount(perNode * n)) return false;
  TBufNodeVectorData& buffer = ResultData().GetVectorContourBuffer(target);
  const std::int64_t start = static_cast<std::int64_t>(offset) * n;
  // Only three of a node's values are read even when the block holds six a
  // node in two halves.
  const std::size_t capacity = buffer.NodeBuffer().size() / 3;
  const std::int64_t end = std::min<std::int64_t>(block.Count(), start + 3 * n);
  const std::span<const double> values = block.Values();
  auto store = [&](const TNode& node) {
    const std::size_t at = static_cast<std::size_t>(start + 3 * static_cast<std::int64_t>(node.Idx()));
    buffer.SetVector(node.ID(), values[at], values[at + 1], values[at + 2]);
  };
  // With a node filter (curves) the few nodes it keeps, one by one.
  if (const std::vector<TNode*>* filtered = DataModel().SoilSetUp().FilteredNodes()) {
    for (const TNode* node : *filtered)
      if (!NodeFits(*node, capacity, 3, start, end)) {
        block.ReportWrongSize();
        return false;
      }
    for (const TNode* node : *filtered) store(*node);
    return true;
  }
  // Every node, checked and stored on all cores. Nodes whose IDs rise in
  // list order each write a place of their own; otherwise (IDs given
  // twice) they are stored in list order, so that the last one wins.
  const TNodeList& list = DataModel().Nodes();
  std::atomic<bool> fit{true}, rising{true};
  buffer_detail::ForClaimedRanges("Node vectors", list.Count(), [&](int first, int last) {
    bool ownFit = true, ownRising = true;
    std::int32_t previous = first > 0 ? list[first - 1].ID() : std::numeric_limits<std::int32_t>::min();
    for (int i = first; i <= last && ownFit; ++i) {
      const TNode& node = list[i];
      ownFit = NodeFits(node, capacity, 3, start, end);
      ownRising = ownRising && (i == 0 || node.ID() > previous);
      previous = node.ID();
    }
    if (!ownFit) fit.store(false, std::memory_order_relaxed);
    if (!ownRising) rising.store(false, std::memory_order_relaxed);
  });
  if (!fit.load()) {
    block.ReportWrongSize();
    return false;
  }
  if (list.Count() == 0) return true;
  // The first store keeps the buffer's interpolation source, if it must;
  // the others then change only their node's values.
  store(list[0]);
  if (!rising.load()) {
    for (int i = 1; i < list.Count(); ++i) store(list[i]);
    return true;
  }
  buffer_detail::ForClaimedRanges("Node vectors", list.Count() - 1, [&](int first, int last) {
    for (int i = first + 1; i <= last + 1; ++i) store(list[i]);
  });
  return true;
}

void TResult3DLoader::ReadTotalDisplacements() {
  if (StepFile() == nullptr || HasErrors()) return;
  if (!ReadNodeVectors("UTOT___", ctUtot, 3, 0, true)) {
    // Refused without a message: the block holds no values. Every step of
    // a deformation calculation writes its displacements; an initial step
    // and a groundwater flow step may have none, which are then not there
    // to show (never zeros).
    if (HasErrors() || DataModel().GenInfo().NrNodes <= 0) return;
    if (StepMayLackDeformationResults())
      MarkStepLacks({rgTotalDisplacements});
    else
      ReportStepLacks("total displacements", "UTOT___", {rgTotalDisplacements});
    return;
  }
  if (HasErrors()) return;
  UpdateNodeCoordinates();
  TStructureList& structures = DataModel().StructureList();
  for (int i = 0; i < structures.Count(); ++i)
    if (TStructure* structure = structures.Items(i)) structure->InitializeUpdatedStressPoints();
}

void TResult3DLoader::ReadSumPhaseDisplacements() {
  if (StepFile() == nullptr || HasErrors()) return;
  if (!StepBlockHasValues("UTOTPH_", files::btDouble)) {
    ResultData().GetVectorContourBuffer(ctSPUtot).ZeroValues();
    return;
  }
  ReadNodeVectors("UTOTPH_", ctSPUtot, 3, 0, false);
}

bool TResult3DLoader::ReadVelocities() { return ReadNodeVectors("VELOCIN", ctVtot, 3, 0, true); }

bool TResult3DLoader::ReadAccelerations() { return ReadNodeVectors("ACCELEN", ctAtot, 3, 0, true); }

void TResult3DLoader::ReadVelocitiesOrCombined() {
  if (StepFile() == nullptr || HasErrors()) return;
  if (!ReadVelocities()) ReadNodeVectors("VELACC1", ctVtot, 6, 0, true);
}

void TResult3DLoader::ReadAccelerationsOrCombined() {
  if (StepFile() == nullptr || HasErrors()) return;
  if (!ReadAccelerations()) ReadNodeVectors("VELACC1", ctAtot, 6, 3, true);
}

void TResult3DLoader::ReadExtremes(std::string_view blockName, TContourExtremeGroup group, int perNode) {
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles(blockName, TBlockNeed::Optional);
  if (!block.HasValues()) return;
  if (!block.RequireCount(static_cast<std::int64_t>(perNode) * DataModel().Nodes().Count())) return;
  TBufExtremeData& buffer = ResultData().GetExtremeContourBuffer(group);
  const std::vector<TNode*> nodes = NodesToVisit(DataModel());
  if (!NodesFit(nodes, buffer.NodeCapacity(), perNode, 0, block.Count())) {
    block.ReportWrongSize();
    return;
  }
  const std::span<const double> values = block.Values();
  for (const TNode* node : nodes) {
    const double* v = &values[static_cast<std::size_t>(perNode) * static_cast<std::size_t>(node->Idx())];
    const std::int32_t id = node->ID();
    buffer.SetMinX(id, v[0]);
    buffer.SetMaxX(id, v[1]);
    buffer.SetMinY(id, v[2]);
    buffer.SetMaxY(id, v[3]);
    if (perNode == 7) {
      buffer.SetMinZ(id, v[4]);
      buffer.SetMaxZ(id, v[5]);
      buffer.SetMaxTot(id, v[6]);
    } else {
      buffer.SetMaxTot(id, v[4]);
    }
  }
}

void TResult3DLoader::MarkAbsentResults() {
  auto mark = [this](std::initializer_list<TContourType> types) {
    ResultData().SetContourTypeNotPresent(std::span<const TContourType>(types.begin(), types.size()));
  };
  mark({ctUtotMin});
  mark({ctVtotMin});
  mark({ctAtotMin});
  mark({ctAgtotMin});
  mark({ctPUtotMin});
  mark({ctPVtotMin});
  mark({ctPAtotMin});
  mark({ctPAgtotMin});
  auto absent = [this](std::string_view name) { return !StepBlockHasValues(name, files::btDouble); };
  const bool noCombined = absent("VELACC1");
  if (absent("UTOTPH_")) mark({ctSPUx, ctSPUy, ctSPUz, ctSPUtot});
  if (absent("VELOCIN") && noCombined) mark({ctVx, ctVy, ctVz, ctVtot});
  if (absent("ACCELEN") && noCombined) mark({ctAx, ctAy, ctAz, ctAtot, ctAgx, ctAgy, ctAgz, ctAgtot});
  if (absent("UEXTRCA")) mark({ctUxMin, ctUxMax, ctUyMin, ctUyMax, ctUzMin, ctUzMax, ctUtotMax});
  if (absent("VEXTRCA")) mark({ctVxMin, ctVxMax, ctVyMin, ctVyMax, ctVzMin, ctVzMax, ctVtotMax});
  if (absent("AEXTRCA"))
    mark({ctAxMin, ctAxMax, ctAyMin, ctAyMax, ctAzMin, ctAzMax, ctAtotMax, ctAgxMin, ctAgxMax, ctAgyMin, ctAgyMax,
          ctAgzMin, ctAgzMax, ctAgtotMax});
  if (absent("UEXTRPH")) mark({ctPUxMin, ctPUxMax, ctPUyMin, ctPUyMax, ctPUzMin, ctPUzMax, ctPUtotMax});
  if (absent("VEXTRPH")) mark({ctPVxMin, ctPVxMax, ctPVyMin, ctPVyMax, ctPVzMin, ctPVzMax, ctPVtotMax});
  if (absent("AEXTRPH"))
    mark({ctPAxMin, ctPAxMax, ctPAyMin, ctPAyMax, ctPAzMin, ctPAzMax, ctPAtotMax, ctPAgxMin, ctPAgxMax, ctPAgyMin,
          ctPAgyMax, ctPAgzMin, ctPAgzMax, ctPAgtotMax});
  if (absent("EPPEXTR")) mark({ctPExcessTotalMin, ctPExcessTotalMax});
  if (absent("EPPEXTP")) mark({ctPExcessPhaseMin, ctPExcessPhaseMax});
  if (absent("PHWPACT")) mark({ctPActivePhase});
  if (absent("FLOWEPP")) mark({ctQEPP, ctQEPPx, ctQEPPy, ctQEPPz});
  if (!StepBlockHasValues("IPLHIST", files::btInteger))
    mark({ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryTensionCutOff, ctPlasticPointHistoryCap,
          ctPlasticPointHistoryHardening, ctPlasticPointHistoryCapHardening, ctPlasticPointHistoryLiquefaction});
}

}  // namespace vrk::results
