// The node results of a 3D step: displacements, velocities, accelerations,
// their extremes, and the quantities a step cannot offer.
#include <array>
#include <initializer_list>

#include "model/mesh/node.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"

namespace vrk::results {

using namespace model;  // the contour types

namespace {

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

// The largest zero-based node index among "nodes" and whether every ID fits
// an array with room for "capacity" IDs.
bool NodesFit(const std::vector<TNode*>& nodes, std::size_t capacity, std::int64_t valuesPerNode, std::int64_t offset,
              std::int64_t count) {
  for (const TNode* node : nodes) {
    if (node->ID() <= 0 || static_cast<std::size_t>(node->ID()) >= capacity) return false;
    if (node->Idx() < 0 || offset + (static_cast<std::int64_t>(node->Idx()) + 1) * valuesPerNode > count) return false;
  }
  return true;
}

}  // namespace

bool TResult3DLoader::ReadNodeVectors(std::string_view blockName, TContourType target, int perNode, int offset,
                                      bool checkSize) {
  if (StepFile() == nullptr || HasErrors()) return false;
  const TDblBlockView block = StepBlocks().Doubles(blockName, TBlockNeed::Optional);
  if (!block.HasValues()) return false;
  const std::int64_t n = DataModel().GenInfo().NrNodes;
  if (checkSize && !block.RequireCount(perNode * n)) return false;
  TBufNodeVectorData& buffer = ResultData().GetVectorContourBuffer(target);
  const std::vector<TNode*> nodes = NodesToVisit(DataModel());
  const std::int64_t start = static_cast<std::int64_t>(offset) * n;
  // Only three of a node's values are read even when the block holds six a
  // node in two halves.
  if (!NodesFit(nodes, buffer.NodeBuffer().size() / 3, 3, start,
                std::min<std::int64_t>(block.Count(), start + 3 * n))) {
    block.ReportWrongSize();
    return false;
  }
  const std::span<const double> values = block.Values();
  for (const TNode* node : nodes) {
    const std::size_t at = static_cast<std::size_t>(start + 3 * static_cast<std::int64_t>(node->Idx()));
    buffer.SetVector(node->ID(), values[at], values[at + 1], values[at + 2]);
  }
  return true;
}

void TResult3DLoader::ReadTotalDisplacements() {
  if (!ReadNodeVectors("UTOT___", ctUtot, 3, 0, true) || HasErrors()) return;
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
