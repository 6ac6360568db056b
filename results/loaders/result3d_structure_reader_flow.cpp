// Interfaces, drains, wells and flow boundaries of a 3D step.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/definitions/data_model_types.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "results/loaders/result3d_structure_reader.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TStructure;
using model::TStructureForces;
using model::TStructureList;

namespace {

// Copies results from blocks of the step and water files onto structures that the model already
// holds. Interface values are matched by position, so the interface list must stand in the order
// in which the file was written. Drain and well values are matched by a chain number that starts
// at 1. The interface readers check block sizes before their first write and fill node records
// that already exist, so those records must have been made before. Flow boundaries differ: they
// add node numbers to the model's boundary condition lists.
constexpr model::TPlasticPointType kHistoryMohrCoulomb{1};
constexpr model::TPlasticPointType kHistoryTensionCutOff{2};

// A chain-addressed value: none when the chain number lies outside the
// block (chain numbers below 1 included).
template <typename T>
bool ChainValue(const TBlockView<T>& block, std::int32_t chainNo, T& value) {
  // Chain numbers start at 1 and block indices at 0. With 5 values, chain 5 reads index 4, while
  // chains 0 and 6 return false and leave "value" as the caller set it.
  if (chainNo < 1 || chainNo > block.Count()) return false;
  value = block.Get(chainNo - 1);
  return true;
}

template <typename TDrain>
void SetDischargesByChain(TStructureList& structures, const TDblBlockView& block) {
  // The list may mix structure types, and the cast picks out those of TDrain. A drain whose chain
  // has no value gets 0, so no discharge set earlier stays on it.
  for (TStructure* structure : structures) {
    auto* drain = dynamic_cast<TDrain*>(structure);
    if (drain == nullptr) continue;
    double value = 0;
    drain->SetTotalDischarge(ChainValue(block, drain->ChainNo(), value) ? value : 0.0);
  }
}

// Heads and activity flags of the water file, both needed.
template <typename TDrain>
void SetHeadsByChain(TStructureList& drains, const TBlockAccess& water, std::string_view headsName,
                     std::string_view activeName) {
  // If either block has no values, the return comes before the first drain is touched, and heads
  // and enabled states stay as they were.
  const TDblBlockView heads = water.Doubles(headsName, TBlockNeed::Optional);
  const TIntBlockView active = water.Ints(activeName, TBlockNeed::Optional);
  if (!heads.HasValues() || !active.HasValues()) return;
  for (TStructure* structure : drains) {
    auto* drain = dynamic_cast<TDrain*>(structure);
    if (drain == nullptr) continue;
    std::int32_t flag = 0;
    drain->SetEnabled(ChainValue(active, drain->ChainNo(), flag) && flag != 0);
    double head = 0;
    // A missing head overrules the activity flag. With 5 flags but 3 heads, chain 4 is switched
    // off even if its flag is set, and its old head is left in place.
    if (ChainValue(heads, drain->ChainNo(), head))
      drain->SetHead(head);
    else
      drain->SetEnabled(false);
  }
}

std::int64_t TotalStressPoints(const TStructureList& list) {
  std::int64_t total = 0;
  for (const TStructure* structure : list) total += structure->NrStressPoints();
  return total;
}

std::int64_t TotalNodes(const TStructureList& list) {
  std::int64_t total = 0;
  for (const TStructure* structure : list) total += structure->NodeCount();
  return total;
}

}  // namespace

void TResult3DStructureReader::ReadInterfaceValues() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  const TDblBlockView excess = StepBlocks().Doubles("SIGIEX0", TBlockNeed::Optional);
  const TDblBlockView steady = StepBlocks().Doubles("WP_INTE", TBlockNeed::Optional);
  const TDblBlockView saturation = StepBlocks().Doubles("SATEFFI", TBlockNeed::Optional);
  const TDblBlockView normal = StepBlocks().Doubles("SIGIN00", TBlockNeed::Optional);
  const TDblBlockView shear1 = StepBlocks().Doubles("SIGIS10", TBlockNeed::Optional);
  const TDblBlockView shear2 = StepBlocks().Doubles("SIGIS20", TBlockNeed::Optional);
  const TIntBlockView plastic = StepBlocks().Ints("PLASGPS", TBlockNeed::Optional);
  // The plastic codes of all soil stress points come first in PLASGPS, those of the interfaces
  // after them. With 100 soil elements of 4 points c is 400, and interface point 5 has its code at
  // index 405.
  const std::int64_t c = std::int64_t{Model().SoilElementList().Count()} * Model().GenInfo().NrStressPointsPerElement;
  // The plastic block must match the first interface's point count times the number of interfaces,
  // and also hold the real total. If either test fails, the whole read ends here, pressures and
  // stresses included.
  const std::int64_t s = interfaces.Items(0)->NrStressPoints();
  const std::int64_t total = TotalStressPoints(interfaces);
  if (plastic.HasValues() && (plastic.Count() - c != interfaces.Count() * s || !HoldsValues(plastic, c + total)))
    return;
  if (plastic.HasValues() && !CodesStorable(plastic, c, total)) return;
  static constexpr const char* kWhat[] = {"interface excess pore pressures", "interface steady pore pressures",
                                          "interface saturations",           "interface normal stresses",
                                          "interface shear stresses",        "interface shear stresses"};
  const TDblBlockView* blocks[] = {&excess, &steady, &saturation, &normal, &shear1, &shear2};
  // The return value is dropped because the error state tested after the loop decides. That way
  // each block is looked at before the read gives up.
  for (std::size_t k = 0; k < std::size(blocks); ++k) (void)HasResultValues(*blocks[k], kWhat[k]);
  if (FLoader.HasErrors()) return;
  bool fits = true;
  // The loop runs to its end so that each block that is too short gets reported, and nothing is
  // written unless all of them fit.
  for (const TDblBlockView* block : blocks) {
    if (block->HasValues() && !HoldsValues(*block, total)) {
      block->ReportWrongSize();
      fits = false;
    }
  }
  if (!fits) return;
  // Index of the current interface's first stress point, counted over the interfaces before it.
  // With 9 points each, the third interface starts at 18 and its point 2 reads index 20.
  std::int64_t d = 0;
  for (TStructure* structure : interfaces) {
    for (int j = 0; j < structure->NrStressPoints(); ++j) {
      const std::int64_t p = d + j;
      // The interface's node records are addressed by stress-point index.
      if (j < structure->Forces().Count()) {
        TStructureForces& record = structure->Forces()[j];
        if (excess.HasValues()) record.SetResult(TStructureForces::rtPExcess, excess.Get(p));
        if (steady.HasValues()) record.SetResult(TStructureForces::rtPSteadyWithSuction, steady.Get(p));
        if (saturation.HasValues()) record.SetResult(TStructureForces::rtEffSat, saturation.Get(p));
      }
      model::TStructureStressPoint* point = structure->GetStressPoints(j);
      // Works on a copy that starts from the present stress, so a component whose block has no
      // values keeps its value. The normal stress goes into Sxx, the two shear stresses into Syy
      // and Szz.
      model::TStressRec stress = point->Stress();
      if (normal.HasValues()) stress.Sxx = normal.Get(p);
      if (shear1.HasValues()) stress.Syy = shear1.Get(p);
      if (shear2.HasValues()) stress.Szz = shear2.Get(p);
      point->SetStress(stress);
      // Unlike the stresses, the plastic code is reset to 0 when its block has no values.
      point->SetIPL(plastic.HasValues() ? plastic.Get(c + p) : 0);
    }
    d += structure->NrStressPoints();
  }
}

void TResult3DStructureReader::ReadInterfaceTractions() {
  if (FLoader.HasErrors()) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  const TDblBlockView block = StepBlocks().Doubles("FSINTFF", TBlockNeed::Optional);
  (void)HasResultValues(block, "interface tractions");
  if (FLoader.HasErrors()) return;
  if (block.HasValues() && !HoldsValues(block, 6 * TotalNodes(interfaces))) {
    block.ReportWrongSize();
    return;
  }
  // Six values belong to each node, and the last three of them are used. With 8 nodes per
  // interface, node 2 of the second one has q = 6 * (8 + 2) = 60 and reads 63, 64 and 65. Without
  // values the three tractions are set to 0.
  std::int64_t a = 0;
  for (TStructure* structure : interfaces) {
    const int nodes = std::min(structure->NodeCount(), structure->Forces().Count());
    for (int j = 0; j < nodes; ++j) {
      TStructureForces& record = structure->Forces()[j];
      const std::int64_t q = 6 * (a + j);
      record.SetResult(TStructureForces::rtTrn, block.HasValues() ? block.Get(q + 3) : 0.0);
      record.SetResult(TStructureForces::rtTrsz, block.HasValues() ? block.Get(q + 4) : 0.0);
      record.SetResult(TStructureForces::rtTrs, block.HasValues() ? block.Get(q + 5) : 0.0);
    }
    // Advances by the full node count, even when fewer records were filled, because the block has
    // values for all nodes.
    a += structure->NodeCount();
  }
}

void TResult3DStructureReader::ReadInterfacePlasticHistory() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  const int s = interfaces.Items(0)->NrStressPoints();
  const TIntBlockView block = StepBlocks().Ints("IPLIHIS", TBlockNeed::Optional);
  // An absent block leaves the earlier history alone, whereas one that is present but empty clears
  // it at the points visited below.
  if (!block.Present()) return;
  if (block.HasValues() && block.Count() != 2 * std::int64_t{interfaces.Count()} * s) {
    block.ReportWrongSize();
    return;
  }
  for (int i = 0; i < interfaces.Count(); ++i) {
    TStructure& structure = *interfaces.Items(i);
    const int points = std::min(s, structure.NrStressPoints());
    for (int j = 0; j < points; ++j) {
      model::TPlasticPointSet history;
      if (block.HasValues()) {
        // Two flags per point, with the first interface's point count as the stride. For s = 9,
        // interface 2 and point 4 give p = 22, so the flags are at 44 and 45.
        const std::int64_t p = std::int64_t{i} * s + j;
        if (block.Get(2 * p) != 0) history.Include(kHistoryMohrCoulomb);
        if (block.Get(2 * p + 1) != 0) history.Include(kHistoryTensionCutOff);
      }
      structure.GetStressPoints(j)->SetIPLHistory(history);
    }
  }
}

void TResult3DStructureReader::ReadInterfaceWaterFlow() {
  if (!CanRead(FLoader.StepFile())) return;
  const TDblBlockView block = StepBlocks().Doubles("QINTNS_", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  // Without interfaces m is 0, so a block that does hold values is then reported as having the
  // wrong size.
  const int m = interfaces.Count() > 0 ? interfaces.Items(0)->NodeCount() : 0;
  if (block.Count() != 3 * std::int64_t{interfaces.Count()} * m) {
    block.ReportWrongSize();
    return;
  }
  for (int i = 0; i < interfaces.Count(); ++i) {
    TStructure& structure = *interfaces.Items(i);
    // A node beyond the first interface's count has no values of its own.
    const int nodes = std::min({structure.NodeCount(), structure.Forces().Count(), m});
    for (int j = 0; j < nodes; ++j) {
      const std::int64_t p = std::int64_t{m} * i + j;
      // The first component changes sign on the way in, the other two are taken as read.
      const geometry::TVrkPointRec flow{-block.Get(3 * p), block.Get(3 * p + 1), block.Get(3 * p + 2)};
      structure.Forces()[j].SetResultVector(TStructureForces::rtvWaterFlow, flow);
      // One node with a flow above the threshold is enough to enable the interface. Smaller flows
      // never disable it here.
      if (std::sqrt(flow.X * flow.X + flow.Y * flow.Y + flow.Z * flow.Z) > 1e-12) structure.SetEnabled(true);
    }
  }
}

void TResult3DStructureReader::ReadDrainDischarges() {
  if (!CanRead(FLoader.StepFile())) return;
  const TDblBlockView lineDrains = StepBlocks().Doubles("DRAINLD", TBlockNeed::Optional);
  const TDblBlockView surfaceDrains = StepBlocks().Doubles("DRAINSD", TBlockNeed::Optional);
  // Values for one kind of drain are enough to go on, and both kinds are then updated.
  if (!lineDrains.HasValues() && !surfaceDrains.HasValues()) return;
  SetDischargesByChain<model::TStructureDrain>(Model().StructureList(), lineDrains);
  SetDischargesByChain<model::TStructureSurfaceDrain>(Model().StructureList(), surfaceDrains);
}

void TResult3DStructureReader::ReadDrainHeads() {
  if (!CanRead(WaterFile())) return;
  SetHeadsByChain<model::TStructureDrain>(TypeList(model::fsDrain), WaterBlocks(), "DRAINLH", "DRAINLA");
}

void TResult3DStructureReader::ReadSurfaceDrainHeads() {
  if (!CanRead(WaterFile())) return;
  SetHeadsByChain<model::TStructureSurfaceDrain>(TypeList(model::fsSurfaceDrain), WaterBlocks(), "DRAINSH", "DRAINSA");
}

void TResult3DStructureReader::ReadWellDischarges() {
  if (!CanRead(WaterFile())) return;
  const TDblBlockView block = WaterBlocks().Doubles("WELLSPR", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  for (TStructure* structure : TypeList(model::fsWell)) {
    auto* well = dynamic_cast<model::TStructureWell*>(structure);
    if (well == nullptr) continue;
    const std::int64_t k = well->ChainNo();
    // Each well has a pair of values, discharge then head. Chain 3 reads indices 4 and 5, so the
    // block needs at least 6 values; a well without a complete pair is disabled and keeps its old
    // numbers.
    if (k < 1 || 2 * k - 1 >= block.Count()) {
      well->SetEnabled(false);
      continue;
    }
    well->SetQWell(block.Get(2 * k - 2));
    well->SetHead(block.Get(2 * k - 1));
    // A well with zero discharge counts as inactive, though its head has been stored.
    well->SetEnabled(well->QWell() != 0);
  }
}

void TResult3DStructureReader::ReadWellTotalDischarges() {
  if (!CanRead(FLoader.StepFile())) return;
  const TDblBlockView block = StepBlocks().Doubles("WLL_DIS", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  // The drain helper serves wells too. This total comes from the step file and is kept apart from
  // the QWell value that ReadWellDischarges takes from the water file.
  SetDischargesByChain<model::TStructureWell>(Model().StructureList(), block);
}

void TResult3DStructureReader::ReadFlowBoundaries() {
  if (FLoader.HasErrors()) return;
  // The step file has precedence, and the water file is asked just when there is no step file, not
  // when the step lacks the block.
  const TIntBlockView block = FLoader.StepFile() != nullptr ? StepBlocks().Ints("GWFBC__", TBlockNeed::Optional)
                                                            : WaterBlocks().Ints("GWFBC__", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  if (block.Count() % 4 != 0) {
    AddWrongSize("XXX.GWFBC__I");
    return;
  }
  // Every node must exist before any list grows.
  for (std::int64_t q = 0; q < block.Count(); q += 4)
    if (block.Node(q, Model().Nodes()) == nullptr) return;
  model::TBoundaryConditions& conditions = Model().BoundaryConditions();
  // Each record has four integers, of which the node number and the condition code are used. A
  // record starting 12, 1 adds node 12 to the closed nodes. Other codes are skipped without an
  // error, and the lists are not cleared first.
  for (std::int64_t q = 0; q < block.Count(); q += 4) {
    switch (block.Get(q + 1)) {
      case 0: conditions.SeepageNodes().Add(block.Get(q)); break;
      case 1: conditions.ClosedNodes().Add(block.Get(q)); break;
      case 2: conditions.HeadNodes().Add(block.Get(q)); break;
      default: break;
    }
  }
}

}  // namespace vrk::results
