// Interfaces, drains, wells and flow boundaries of a 3D step.

#include <algorithm>
#include <cmath>

#include "model/definitions/data_model_types.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_structure_reader.h"
#include "results/loaders/structure_block_values.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TStructure;
using model::TStructureForces;
using model::TStructureList;
using structure_blocks::LookupDoubles;
using structure_blocks::LookupIntegers;
using structure_blocks::TDoubleValues;
using structure_blocks::TIntegerValues;

namespace {

constexpr model::TPlasticPointType kHistoryMohrCoulomb{1};
constexpr model::TPlasticPointType kHistoryTensionCutOff{2};

// A chain-addressed value: none when the chain number lies outside the
// block (chain numbers below 1 included).
template <typename T>
bool ChainValue(const structure_blocks::TBlockValues<T>& block, std::int32_t chainNo, T& value) {
  if (chainNo < 1 || chainNo > block.Count()) return false;
  value = block[chainNo - 1];
  return true;
}

template <typename TDrain>
void SetDischargesByChain(TStructureList& structures, const TDoubleValues& block) {
  for (TStructure* structure : structures) {
    auto* drain = dynamic_cast<TDrain*>(structure);
    if (drain == nullptr) continue;
    double value = 0;
    drain->SetTotalDischarge(ChainValue(block, drain->ChainNo(), value) ? value : 0.0);
  }
}

template <typename TDrain>
void SetHeadsByChain(TStructureList& drains, const TDoubleValues& heads, const TIntegerValues& active) {
  for (TStructure* structure : drains) {
    auto* drain = dynamic_cast<TDrain*>(structure);
    if (drain == nullptr) continue;
    std::int32_t flag = 0;
    drain->SetEnabled(ChainValue(active, drain->ChainNo(), flag) && flag != 0);
    double head = 0;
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
  if (!CanRead(FHost.StepFile())) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  files::TBinaryFile* step = FHost.StepFile();
  const TDoubleValues excess = LookupDoubles(step, "XXX", "SIGIEX0");
  const TDoubleValues steady = LookupDoubles(step, "XXX", "WP_INTE");
  const TDoubleValues saturation = LookupDoubles(step, "XXX", "SATEFFI");
  const TDoubleValues normal = LookupDoubles(step, "XXX", "SIGIN00");
  const TDoubleValues shear1 = LookupDoubles(step, "XXX", "SIGIS10");
  const TDoubleValues shear2 = LookupDoubles(step, "XXX", "SIGIS20");
  const TIntegerValues plastic = LookupIntegers(step, "XXX", "PLASGPS");
  const std::int64_t c = std::int64_t{Model().SoilElementList().Count()} * Model().GenInfo().NrStressPointsPerElement;
  const std::int64_t s = interfaces.Items(0)->NrStressPoints();
  const std::int64_t total = TotalStressPoints(interfaces);
  if (plastic.HasValues() && (plastic.Count() - c != interfaces.Count() * s || !plastic.Holds(c + total))) return;
  bool fits = true;
  for (const TDoubleValues* block : {&excess, &steady, &saturation, &normal, &shear1, &shear2}) {
    if (block->HasValues() && !block->Holds(total)) {
      AddWrongSize(block->QualifiedName);
      fits = false;
    }
  }
  if (!fits) return;
  std::int64_t d = 0;
  for (TStructure* structure : interfaces) {
    for (int j = 0; j < structure->NrStressPoints(); ++j) {
      const std::int64_t p = d + j;
      // The interface's node records are addressed by stress-point index.
      if (j < structure->Forces().Count()) {
        TStructureForces& record = structure->Forces()[j];
        if (excess.HasValues()) record.SetResult(TStructureForces::rtPExcess, excess[p]);
        if (steady.HasValues()) record.SetResult(TStructureForces::rtPSteadyWithSuction, steady[p]);
        if (saturation.HasValues()) record.SetResult(TStructureForces::rtEffSat, saturation[p]);
      }
      model::TStructureStressPoint* point = structure->GetStressPoints(j);
      model::TStressRec stress = point->Stress();
      if (normal.HasValues()) stress.Sxx = normal[p];
      if (shear1.HasValues()) stress.Syy = shear1[p];
      if (shear2.HasValues()) stress.Szz = shear2[p];
      point->SetStress(stress);
      point->SetIPL(plastic.HasValues() ? plastic[c + p] : 0);
    }
    d += structure->NrStressPoints();
  }
}

void TResult3DStructureReader::ReadInterfaceTractions() {
  if (FHost.HasErrors()) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  const TDoubleValues block = LookupDoubles(FHost.StepFile(), "XXX", "FSINTFF");
  if (block.HasValues() && !block.Holds(6 * TotalNodes(interfaces))) {
    AddWrongSize(block.QualifiedName);
    return;
  }
  std::int64_t a = 0;
  for (TStructure* structure : interfaces) {
    const int nodes = std::min(structure->NodeCount(), structure->Forces().Count());
    for (int j = 0; j < nodes; ++j) {
      TStructureForces& record = structure->Forces()[j];
      const std::int64_t q = 6 * (a + j);
      record.SetResult(TStructureForces::rtTrn, block.HasValues() ? block[q + 3] : 0.0);
      record.SetResult(TStructureForces::rtTrsz, block.HasValues() ? block[q + 4] : 0.0);
      record.SetResult(TStructureForces::rtTrs, block.HasValues() ? block[q + 5] : 0.0);
    }
    a += structure->NodeCount();
  }
}

void TResult3DStructureReader::ReadInterfacePlasticHistory() {
  if (!CanRead(FHost.StepFile())) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  const int s = interfaces.Items(0)->NrStressPoints();
  const TIntegerValues block = LookupIntegers(FHost.StepFile(), "XXX", "IPLIHIS");
  if (!block.Present) return;
  if (block.HasValues() && block.Count() != 2 * std::int64_t{interfaces.Count()} * s) {
    AddWrongSize(block.QualifiedName);
    return;
  }
  for (int i = 0; i < interfaces.Count(); ++i) {
    TStructure& structure = *interfaces.Items(i);
    const int points = std::min(s, structure.NrStressPoints());
    for (int j = 0; j < points; ++j) {
      model::TPlasticPointSet history;
      if (block.HasValues()) {
        const std::int64_t p = std::int64_t{i} * s + j;
        if (block[2 * p] != 0) history.Include(kHistoryMohrCoulomb);
        if (block[2 * p + 1] != 0) history.Include(kHistoryTensionCutOff);
      }
      structure.GetStressPoints(j)->SetIPLHistory(history);
    }
  }
}

void TResult3DStructureReader::ReadInterfaceWaterFlow() {
  if (!CanRead(FHost.StepFile())) return;
  const TDoubleValues block = LookupDoubles(FHost.StepFile(), "XXX", "QINTNS_");
  if (!block.HasValues()) return;
  TStructureList& interfaces = TypeList(model::fsInterface);
  const int m = interfaces.Count() > 0 ? interfaces.Items(0)->NodeCount() : 0;
  if (block.Count() != 3 * std::int64_t{interfaces.Count()} * m) {
    AddWrongSize(block.QualifiedName);
    return;
  }
  for (int i = 0; i < interfaces.Count(); ++i) {
    TStructure& structure = *interfaces.Items(i);
    // A node beyond the first interface's count has no values of its own.
    const int nodes = std::min({structure.NodeCount(), structure.Forces().Count(), m});
    for (int j = 0; j < nodes; ++j) {
      const std::int64_t p = std::int64_t{m} * i + j;
      const geometry::TVrkPointRec flow{-block[3 * p], block[3 * p + 1], block[3 * p + 2]};
      structure.Forces()[j].SetResultVector(TStructureForces::rtvWaterFlow, flow);
      if (std::sqrt(flow.X * flow.X + flow.Y * flow.Y + flow.Z * flow.Z) > 1e-12) structure.SetEnabled(true);
    }
  }
}

void TResult3DStructureReader::ReadDrainDischarges() {
  if (!CanRead(FHost.StepFile())) return;
  const TDoubleValues lineDrains = LookupDoubles(FHost.StepFile(), "XXX", "DRAINLD");
  const TDoubleValues surfaceDrains = LookupDoubles(FHost.StepFile(), "XXX", "DRAINSD");
  if (!lineDrains.HasValues() && !surfaceDrains.HasValues()) return;
  SetDischargesByChain<model::TStructureDrain>(Model().StructureList(), lineDrains);
  SetDischargesByChain<model::TStructureSurfaceDrain>(Model().StructureList(), surfaceDrains);
}

void TResult3DStructureReader::ReadDrainHeads() {
  if (!CanRead(FHost.WaterFile())) return;
  const TDoubleValues heads = LookupDoubles(FHost.WaterFile(), "WXX", "DRAINLH");
  const TIntegerValues active = LookupIntegers(FHost.WaterFile(), "WXX", "DRAINLA");
  if (!heads.HasValues() || !active.HasValues()) return;
  SetHeadsByChain<model::TStructureDrain>(TypeList(model::fsDrain), heads, active);
}

void TResult3DStructureReader::ReadSurfaceDrainHeads() {
  if (!CanRead(FHost.WaterFile())) return;
  const TDoubleValues heads = LookupDoubles(FHost.WaterFile(), "WXX", "DRAINSH");
  const TIntegerValues active = LookupIntegers(FHost.WaterFile(), "WXX", "DRAINSA");
  if (!heads.HasValues() || !active.HasValues()) return;
  SetHeadsByChain<model::TStructureSurfaceDrain>(TypeList(model::fsSurfaceDrain), heads, active);
}

void TResult3DStructureReader::ReadWellDischarges() {
  if (!CanRead(FHost.WaterFile())) return;
  const TDoubleValues block = LookupDoubles(FHost.WaterFile(), "WXX", "WELLSPR");
  if (!block.HasValues()) return;
  for (TStructure* structure : TypeList(model::fsWell)) {
    auto* well = dynamic_cast<model::TStructureWell*>(structure);
    if (well == nullptr) continue;
    const std::int64_t k = well->ChainNo();
    if (k < 1 || 2 * k - 1 >= block.Count()) {
      well->SetEnabled(false);
      continue;
    }
    well->SetQWell(block[2 * k - 2]);
    well->SetHead(block[2 * k - 1]);
    well->SetEnabled(well->QWell() != 0);
  }
}

void TResult3DStructureReader::ReadWellTotalDischarges() {
  if (!CanRead(FHost.StepFile())) return;
  const TDoubleValues block = LookupDoubles(FHost.StepFile(), "XXX", "WLL_DIS");
  if (!block.HasValues()) return;
  SetDischargesByChain<model::TStructureWell>(Model().StructureList(), block);
}

void TResult3DStructureReader::ReadFlowBoundaries() {
  if (FHost.HasErrors()) return;
  const TIntegerValues block = FHost.StepFile() != nullptr
                                   ? LookupIntegers(FHost.StepFile(), "XXX", "GWFBC__")
                                   : LookupIntegers(FHost.WaterFile(), "WXX", "GWFBC__");
  if (!block.HasValues()) return;
  if (block.Count() % 4 != 0) {
    AddWrongSize("XXX.GWFBC__I");
    return;
  }
  for (std::int64_t q = 0; q < block.Count(); q += 4) {
    if (Model().Nodes().Get(block[q]) == nullptr) {
      AddUnknownNode(block.QualifiedName, block[q]);
      return;
    }
  }
  model::TBoundaryConditions& conditions = Model().BoundaryConditions();
  for (std::int64_t q = 0; q < block.Count(); q += 4) {
    switch (block[q + 1]) {
      case 0: conditions.SeepageNodes().Add(block[q]); break;
      case 1: conditions.ClosedNodes().Add(block[q]); break;
      case 2: conditions.HeadNodes().Add(block[q]); break;
      default: break;
    }
  }
}

}  // namespace vrk::results
