// Structural results of a 2D step: plates, node-to-node and fixed-end
// anchors, embedded pile rows, geogrids and interfaces.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "files/binary_file.h"
#include "geometry/point.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_lines_2d.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/result2d_reader_support.h"
#include "results/loaders/result2d_structure_reader.h"

namespace vrk::results {

using namespace reader2d;
using model::TStructureForces;

namespace {

// The members of an interface stress point's plastic-point history.
constexpr auto kFailurePoint = static_cast<model::TPlasticPointType>(1);
constexpr auto kTensionCutOffPoint = static_cast<model::TPlasticPointType>(2);

// Applies the size rule "fits" to a block that holds values; a failure
// records "Wrong size of %s" with the block's qualified name.
template <typename T, typename TRule>
void CheckStructureBlockRule(const TBlockView<T>& block, TRule fits) {
  // A block that is absent or holds no values passes here without a message, so code that follows
  // the checks still has to test HasValues before it reads.
  if (block.HasValues() && !fits(static_cast<std::int64_t>(block.Count()))) block.ReportWrongSize();
}

// Clears records 0 .. sideNodes - 1 (as far as a structure has them).
void ClearStructureSideRecords(model::TStructureList& list, int sideNodes) {
  // Records beyond sideNodes keep their contents, and a structure with fewer records is cleared as
  // far as it goes.
  for (model::TStructure* structure : list)
    for (int k = 0; k < std::min(sideNodes, structure->Forces().Count()); ++k) structure->Forces()[k].Clear();
}

// Calls "write(record, p)" for records 0 .. sideNodes - 1 of every structure,
// p = i x sideNodes + k.
template <typename TWrite>
void ForStructureSideRecords(model::TStructureList& list, int sideNodes, TWrite write) {
  // The stride stays sideNodes even for a structure with fewer records, so its unused values are
  // skipped and the next structure still starts at its own place. With sideNodes 3, record 1 of
  // structure 2 gets p = 2 x 3 + 1 = 7.
  for (int i = 0; i < list.Count(); ++i) {
    model::TStructure* structure = list.Items(i);
    for (int k = 0; k < std::min(sideNodes, structure->Forces().Count()); ++k)
      write(structure->Forces()[k], i * sideNodes + k);
  }
}

// The same for the stress points of the structures' node pairs.
template <typename TWrite>
void ForStructureSideStressPoints(model::TStructureList& list, int sideNodes, TWrite write) {
  // Bounded by the number of stress points rather than of force records, because the two counts of
  // a structure may differ and GetStressPoints(k) is dereferenced at once.
  for (int i = 0; i < list.Count(); ++i) {
    model::TStructure* structure = list.Items(i);
    for (int k = 0; k < std::min(sideNodes, structure->NrStressPoints()); ++k)
      write(*structure->GetStressPoints(k), i * sideNodes + k);
  }
}

// Applies a structure material-set block when it holds values.
void ApplyStructureMaterialSets(model::TStructureList& list, const TIntBlockView& sets) {
  // Sets go by position in the list. The loop stops at the shorter of list and block, which
  // matters for callers that apply a block without a size check: structures past its end keep the
  // material set they have.
  if (!sets.HasValues()) return;
  for (int i = 0; i < list.Count() && i < sets.Count(); ++i) list.Items(i)->SetMaterialID(sets.Get(i));
}

}  // namespace

// Only records messages and never stops the caller. Callers run it for all their blocks and then
// test HasErrors once, so every bad block of an operation is reported before it gives up and
// nothing has been stored by then.
template <typename T, typename TRule>
void TResult2DStructureReader::CheckResultBlock(const TBlockView<T>& block, std::string_view what, TRule fits) {
  // An absent block is no error here; only one that is there but empty is.
  if (block.Present() && !block.HasValues()) {
    if (FHost->StepMayLackStructureResults()) return;
    // The messages of the checks before it come first.
    FlushPending();
    // This message goes straight to the host while size messages wait in FPending, hence the flush
    // before it: without it the list would show them out of order.
    FHost->AddStepLacks(what, block.BlockName());
    return;
  }
  CheckStructureBlockRule(block, fits);
}

// ---- plates ----

void TResult2DStructureReader::ReadPlateForces() {
  // Declared first so that its destructor runs on every return below and hands the waiting
  // messages to the host.
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsPlate2D)) return;
  TDataModel& dataModel = Model();
  model::TStructureList& plates = dataModel.GetStructureTypeList(model::fsPlate2D);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  // Computed in 64 bits so that a large model cannot overflow the product and make a size rule
  // pass by accident.
  const std::int64_t nS = static_cast<std::int64_t>(plates.Count()) * sideNodes;
  const TDblBlockView forces = Step().Doubles("BEAMFST", TBlockNeed::Optional);
  const TDblBlockView hoop = Step().Doubles("HOOP_BM", TBlockNeed::Optional);
  const TDblBlockView envelopes = Step().Doubles("BMFORMX", TBlockNeed::Optional);
  // The force block may be longer than needed, the other two must match exactly. For 4 plates with
  // 3 side nodes nS is 12: at least 36 forces, exactly 12 hoop forces and exactly 96 envelope
  // values.
  CheckResultBlock(forces, "plate forces", [&](std::int64_t c) { return c >= 3 * nS; });
  CheckResultBlock(hoop, "plate hoop forces", [&](std::int64_t c) { return c == nS; });
  CheckResultBlock(envelopes, "plate force envelopes", [&](std::int64_t c) { return c == 8 * nS; });
  if (HasErrors()) return;
  // Set numbers come per chain here, not per plate. This block is checked before any record is
  // cleared, so a short one leaves the results on the plates untouched.
  if (!Is2DXFormat()) {
    const TIntBlockView sets = Step().Ints("BEAMSET", TBlockNeed::Optional);
    const int chains = plates.GetNrChains();
    if (sets.HasValues() && chains > 0) {
      // The first value of each chain: fewer values than chains would be
      // read past the end.
      if (!sets.RequireAtLeast(chains)) return;
      plates.SetMatByChain(std::span<const std::int32_t>(sets.Values().data(), static_cast<std::size_t>(chains)));
    }
  }
  // Clearing waits until every check has passed. It is needed because the blocks are optional: a
  // result whose block is absent must not keep the value of a step read earlier.
  ClearStructureSideRecords(plates, sideNodes);
  // The order of this table is the order of the eight values of one node in the envelope block;
  // changing it assigns values to the wrong result.
  static constexpr TStructureForces::TResultType kEnvelope[8] = {
      TStructureForces::rtMxx_EMin, TStructureForces::rtMxx_EMax, TStructureForces::rtNxx_EMin,
      TStructureForces::rtNxx_EMax, TStructureForces::rtQxy_EMin, TStructureForces::rtQxy_EMax,
      TStructureForces::rtNyy_EMin, TStructureForces::rtNyy_EMax};
  // Used only as an offset into the force block, whose count was checked against 3 x nS.
  const int n = static_cast<int>(nS);
  // The force block is stored by component, the envelope block by node. With nS = 12, record j = 7
  // reads its moment, normal force and shear force at 7, 19 and 31, and its envelopes at 56 to 63.
  ForStructureSideRecords(plates, sideNodes, [&](TStructureForces& f, int j) {
    if (forces.HasValues()) {
      f.SetResult(TStructureForces::rtMxx, forces.Get(j));
      f.SetResult(TStructureForces::rtNxx, forces.Get(n + j));
      f.SetResult(TStructureForces::rtQxy, forces.Get(2 * n + j));
    }
    if (hoop.HasValues()) f.SetResult(TStructureForces::rtNyy, hoop.Get(j));
    if (envelopes.HasValues())
      for (int e = 0; e < 8; ++e) f.SetResult(kEnvelope[e], envelopes.Get(8 * j + e));
  });
}

// Writes rotations into the existing force records without clearing them, so it has to run after
// ReadPlateForces, which clears those records.
void TResult2DStructureReader::ReadPlateRotations() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsPlate2D)) return;
  TDataModel& dataModel = Model();
  model::TStructureList& plates = dataModel.GetStructureTypeList(model::fsPlate2D);
  const std::int64_t nS = static_cast<std::int64_t>(plates.Count()) * dataModel.GenInfo().NrSideNodes;
  const TDblBlockView total = Step().Doubles("ROTTOT_", TBlockNeed::Optional);
  const TDblBlockView increment = Step().Doubles("DROTTOT", TBlockNeed::Optional);
  if (!total.Present() && !increment.Present()) return;
  // Values run over every node of every plate, which may be more than S.
  std::int64_t nodes = 0;
  // Both bounds are needed: the block must hold exactly nS values, yet the loop below reads one
  // per node. With 3 side nodes, two plates of 3 and 5 nodes give nS = 6 but nodes = 8, so a block
  // of 6 values is refused instead of being read past its end.
  for (model::TStructure* plate : plates) nodes += std::min(plate->NodeCount(), plate->Forces().Count());
  CheckResultBlock(total, "plate rotations", [&](std::int64_t c) { return c == nS && c >= nodes; });
  CheckResultBlock(increment, "plate rotation increments", [&](std::int64_t c) { return c == nS && c >= nodes; });
  if (HasErrors()) return;
  // The values are packed, so the position is a running offset and not i x sideNodes: after a
  // plate that takes 2 values the next one starts at 2, whatever NrSideNodes is.
  int o = 0;
  for (model::TStructure* plate : plates) {
    const int count = std::min(plate->NodeCount(), plate->Forces().Count());
    for (int k = 0; k < count; ++k) {
      if (total.HasValues()) plate->Forces()[k].SetResultVector(TStructureForces::rtvRot, {total.Get(o + k), 0, 0});
      if (increment.HasValues())
        plate->Forces()[k].SetResultVector(TStructureForces::rtvdRot, {increment.Get(o + k), 0, 0});
    }
    o += count;
  }
}

// Shared by plates, node-to-node anchors and geogrids. It makes no flush object of its own, so
// each caller must hold one. valuesPerStructure serves both as the size rule and as the stride
// between structures.
void TResult2DStructureReader::ReadStructureTemperatures(model::TStructureType type, std::string_view temperatureBlock,
                                                         std::string_view flowBlock, int valuesPerStructure) {
  if (!StructureFrame(type)) return;
  model::TStructureList& list = Model().GetStructureTypeList(type);
  const TDblBlockView temperatures = Step().Doubles(temperatureBlock, TBlockNeed::Optional);
  const TDblBlockView flows = Step().Doubles(flowBlock, TBlockNeed::Optional);
  // Temperatures lead: without them the flow block is neither checked nor stored, even when it
  // holds values.
  if (!temperatures.HasValues()) return;
  const std::int64_t expected = static_cast<std::int64_t>(list.Count()) * valuesPerStructure;
  CheckStructureBlockRule(temperatures, [&](std::int64_t c) { return c == expected; });
  CheckStructureBlockRule(flows, [&](std::int64_t c) { return c == expected; });
  if (HasErrors()) return;
  // No record is cleared here, so forces read earlier stay beside the temperatures. A missing flow
  // block likewise leaves the flow value as it was.
  ForStructureSideRecords(list, valuesPerStructure, [&](TStructureForces& f, int j) {
    f.SetResult(TStructureForces::rtTemperature, temperatures.Get(j));
    if (flows.HasValues()) f.SetResult(TStructureForces::rtTemperatureFlow, flows.Get(j));
  });
}

void TResult2DStructureReader::ReadPlateTemperatures() {
  const TPendingFlush flush(*this);
  ReadStructureTemperatures(model::fsPlate2D, "THPL__T", "THPL_QT", Model().GenInfo().NrSideNodes);
}

// An anchor has two values, one for each of its first two records. Anchors without force records
// get none, and ReadNodeToNodeAnchorForces creates those records, so it must have run before.
void TResult2DStructureReader::ReadNodeToNodeAnchorTemperatures() {
  const TPendingFlush flush(*this);
  ReadStructureTemperatures(model::fsNodeToNodeAnchor, "THNN__T", "THNN_QT", 2);
}

// Reads realized and total contraction per tunnel and gives them to every plate that carries that
// tunnel's number. It works in two passes, collecting first and storing after, so that a tunnel
// number out of range leaves all plates unchanged.
void TResult2DStructureReader::ReadTunnelContraction() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TDblBlockView block = Step().Doubles("CONTRAC", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  // The first half holds realized, the second half total contractions. With 6 values half is 3,
  // and tunnel 2 reads positions 1 and 4. With an odd count the last value is not used.
  const int half = block.Count() / 2;
  std::vector<model::TStructurePlate2D*> plates;
  for (model::TStructure* structure : Model().StructureList()) {
    auto* plate = dynamic_cast<model::TStructurePlate2D*>(structure);
    // Plates with a tunnel number of 0 or less belong to no value of the block; letting them
    // through would give a negative position below.
    if (plate == nullptr || plate->StructureType() != model::fsPlate2D || plate->TunnelID() <= 0) continue;
    // A tunnel number beyond the first half names no value of either half.
    if (plate->TunnelID() > half) return block.ReportWrongSize();
    plates.push_back(plate);
  }
  for (model::TStructurePlate2D* plate : plates) {
    // Tunnel numbers start at 1, positions at 0.
    plate->SetRealizedContraction(block.Get(plate->TunnelID() - 1));
    plate->SetTotalContraction(block.Get(half + plate->TunnelID() - 1));
  }
}

// ---- node-to-node anchors ----

void TResult2DStructureReader::ReadNodeToNodeAnchorForces() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsNodeToNodeAnchor)) return;
  model::TStructureList& anchors = Model().GetStructureTypeList(model::fsNodeToNodeAnchor);
  const int n = anchors.Count();
  const TDblBlockView forces = Step().Doubles("LINEFOR", TBlockNeed::Optional);
  const TDblBlockView envelopes = Step().Doubles("FLFORMX", TBlockNeed::Optional);
  CheckResultBlock(forces, "node-to-node anchor forces",
                   [&](std::int64_t c) { return c == 4 * static_cast<std::int64_t>(n); });
  CheckResultBlock(envelopes, "node-to-node anchor force envelopes",
                   [&](std::int64_t c) { return c == 2 * static_cast<std::int64_t>(n); });
  if (HasErrors()) return;
  // The set block has no size rule here; ApplyStructureMaterialSets stops at its end.
  if (!Is2DXFormat()) {
    const TIntBlockView sets = Step().Ints("NNANSET", TBlockNeed::Optional);
    ApplyStructureMaterialSets(anchors, sets);
  }
  for (int i = 0; i < n; ++i) {
    model::TStructure* anchor = anchors.Items(i);
    const model::TNode* node0 = anchor->GetNode(0);
    const model::TNode* node1 = anchor->NodeCount() > 1 ? anchor->GetNode(1) : nullptr;
    if (node0 == nullptr || node1 == nullptr) continue;  // an anchor without its nodes carries no force
    // The records have to exist before anything can be stored. They are made even when neither
    // block holds values.
    anchor->CreateForces();
    if (forces.HasValues()) {
      // X forces fill the first n values and Y forces the next n. With 5 anchors, anchor 2 reads
      // positions 2 and 7; the second half of the block, from 10 on, counts for the size rule
      // only.
      const double fx = forces.Get(i);
      const double fy = forces.Get(n + i);
      // The axial force is minus the force vector projected on the direction from node 0 to node
      // 1. For nodes (0, 0) and (3, 4) and force (-30, -40) the length is 5, which gives 30 x 3 /
      // 5 + 40 x 4 / 5 = 50.
      const double dx = node1->Coord().X - node0->Coord().X;
      const double dy = node1->Coord().Y - node0->Coord().Y;
      const double length = std::sqrt(dx * dx + dy * dy);
      // Coinciding nodes give no direction, so the axial force has no value.
      const double axial =
          length > 0 ? (-fx * dx) / length - (fy * dy) / length : std::numeric_limits<double>::quiet_NaN();
      // The force is constant along the anchor, so every record gets the same value.
      for (TStructureForces& f : anchor->Forces()) f.SetResult(TStructureForces::rtN, axial);
    }
    if (envelopes.HasValues())
      for (TStructureForces& f : anchor->Forces()) {
        f.SetResult(TStructureForces::rtN_EMin, envelopes.Get(2 * i));
        f.SetResult(TStructureForces::rtN_EMax, envelopes.Get(2 * i + 1));
      }
  }
}

void TResult2DStructureReader::ReadNodeToNodeAnchorNodes() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile()) || !Model().ShouldReadStructures()) return;
  TDataModel& dataModel = Model();
  model::TStructureList& anchors = dataModel.GetStructureTypeList(model::fsNodeToNodeAnchor);
  if (anchors.Count() == 0) return;
  const TIntBlockView block = Step().Ints("NODANCH", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  if (!block.RequireCount(2 * static_cast<std::int64_t>(anchors.Count()))) return;
  // A first pass looks up every number before any node is set. Node reports a number that names
  // none, and the anchors then all keep the nodes they had instead of being changed halfway.
  for (int j = 0; j < block.Count(); ++j)
    if (block.Node(j, dataModel.Nodes()) == nullptr) return;
  for (int i = 0; i < anchors.Count(); ++i) {
    model::TStructure* anchor = anchors.Items(i);
    // Numbers come in pairs, so anchor 3 takes positions 6 and 7.
    for (int k = 0; k < std::min(2, anchor->NodeCount()); ++k)
      anchor->SetNode(k, block.Node(2 * i + k, dataModel.Nodes()));
  }
}

// ---- interfaces ----

void TResult2DStructureReader::ReadInterfacePlasticHistory() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsInterface)) return;
  TDataModel& dataModel = Model();
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const TIntBlockView block = Step().Ints("IPLIHIS", TBlockNeed::Optional);
  // Absent and empty differ: without the block the stress points keep their history, while a block
  // that is there but empty gives every point an empty one.
  if (!block.Present()) return;
  CheckStructureBlockRule(
      block, [&](std::int64_t c) { return c == 2 * static_cast<std::int64_t>(interfaces.Count()) * sideNodes; });
  if (HasErrors()) return;
  ForStructureSideStressPoints(interfaces, sideNodes, [&](model::TStructureStressPoint& point, int p) {
    model::TPlasticPointSet history;
    if (block.HasValues()) {
      // Two flags per node pair, which may both be set. Point p = 4 reads the failure flag at 8
      // and the tension cut-off flag at 9.
      if (block.Get(2 * p) != 0) history.Include(kFailurePoint);
      if (block.Get(2 * p + 1) != 0) history.Include(kTensionCutOffPoint);
    }
    point.SetIPLHistory(history);
  });
}

void TResult2DStructureReader::ReadInterfaceResults() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsInterface)) return;
  TDataModel& dataModel = Model();
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const std::int64_t nS = static_cast<std::int64_t>(interfaces.Count()) * sideNodes;
  const TIntBlockView sets = Step().Ints("INTFSET");
  // Without the material-set block nothing of the interfaces is read, their stresses included.
  if (!sets.Present()) return;
  const TDblBlockView stresses = Step().Doubles("INTSTPR", TBlockNeed::Optional);
  const TDblBlockView saturation = Step().Doubles("SATEFFI", TBlockNeed::Optional);
  CheckStructureBlockRule(sets, [&](std::int64_t c) { return c == interfaces.Count(); });
  CheckResultBlock(stresses, "interface stresses", [&](std::int64_t c) { return c == 3 * nS; });
  CheckResultBlock(saturation, "interface saturations", [&](std::int64_t c) { return c == nS; });
  if (HasErrors()) return;
  ApplyStructureMaterialSets(interfaces, sets);
  ClearStructureSideRecords(interfaces, sideNodes);
  const int n = static_cast<int>(nS);
  // The stress block is stored by component: shear, normal, then excess pore pressure. With 2
  // interfaces of 3 side nodes n is 6, and p = 4 reads positions 4, 10 and 16.
  ForStructureSideRecords(interfaces, sideNodes, [&](TStructureForces& f, int p) {
    if (stresses.HasValues()) {
      f.SetResult(TStructureForces::rtTrs, stresses.Get(p));
      f.SetResult(TStructureForces::rtTrn, stresses.Get(p + n));
      f.SetResult(TStructureForces::rtPExcess, stresses.Get(p + 2 * n));
    }
    if (saturation.HasValues()) f.SetResult(TStructureForces::rtEffSat, saturation.Get(p));
  });
  // Each node pair has a stress point of its own (stress point j of an
  // interface at p, as in the plastic-point blocks): the stress-point
  // queries read the normal and shear stress from its stress record, so it
  // holds the same values as the node record, and no values of an earlier
  // step where this one holds none.
  ForStructureSideStressPoints(interfaces, sideNodes, [&](model::TStructureStressPoint& point, int p) {
    model::TStressRec stress;
    if (stresses.HasValues()) {
      // Normal stress goes to Sxx and shear to Syy, the reverse of their order in the block. The
      // offsets must stay in step with rtTrn and rtTrs above.
      stress.Sxx = stresses.Get(p + n);
      stress.Syy = stresses.Get(p);
    }
    point.SetStress(stress);
  });
}

void TResult2DStructureReader::ReadInterfaceSteadyPorePressure() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsInterface)) return;
  TDataModel& dataModel = Model();
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const int items = interfaces.Count() * sideNodes;
  // Not const, because the water file's block may take its place.
  TDblBlockView block = Step().Doubles("WP_INTE", TBlockNeed::Optional);
  bool accepted = false;
  // The step file has priority. Once it holds the block the water file is not tried, even if the
  // step's block is refused for its size.
  if (block.Present()) {
    accepted = CheckBlockSize(block, 1, items, true, FPending);
  } else if (WaterFile() != nullptr) {
    block = Water().Doubles("WP_INTE", TBlockNeed::Optional);
    accepted = CheckBlockSize(block, 1, items, true, FPending);
  }
  // With the block in neither file accepted is still false, and the records keep their values
  // without a message from here.
  if (!accepted || HasErrors()) return;
  // Values run over each interface's own nodes at i x S + j; an interface
  // with more than S nodes keeps the values of its first S.
  ForStructureSideRecords(interfaces, sideNodes, [&](TStructureForces& f, int p) {
    f.SetResult(TStructureForces::rtPSteadyWithSuction, block.Get(p));
  });
}

void TResult2DStructureReader::ReadInterfaceTemperatures() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (!Ready(StepFile()) || !dataModel.ShouldReadStructures()) return;
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  const TDblBlockView block = Step().Doubles("ACTIVET", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  // The block starts with the values of all soil stress points, and those of the interfaces
  // follow. For 100 elements with 12 stress points each, the first interface value is at 1200.
  const std::int64_t soilValues =
      static_cast<std::int64_t>(dataModel.GenInfo().NrStressPointsPerElement) * dataModel.SoilElementList().Count();
  std::int64_t records = 0;
  for (model::TStructure* interface : interfaces) records += interface->Forces().Count();
  // The rule counts the first interface's records for all; the values read
  // are those of every record, so both must fit.
  const std::int64_t ruled =
      soilValues + interfaces.Count() * static_cast<std::int64_t>(interfaces.Items(0)->Forces().Count());
  // Interfaces may differ in their number of records, so either count can be the larger. After
  // 1200 soil values, interfaces with 3 and 5 records give 1206 by the rule and 1208 by the
  // records, and 1208 is required; with 5 and 3 it is 1210 against 1208.
  if (!block.RequireAtLeast(std::max(ruled, soilValues + records))) return;
  int offset = static_cast<int>(soilValues);
  // Every record takes a value, not just the first NrSideNodes, and the offset runs on from one
  // interface to the next.
  for (model::TStructure* interface : interfaces)
    for (TStructureForces& f : interface->Forces()) f.SetResult(TStructureForces::rtTemperature, block.Get(offset++));
}

// Besides storing the flow vectors this can enable interfaces, so it changes the state of the
// model and not only its results.
void TResult2DStructureReader::ReadInterfaceWaterFlow() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (!Ready(StepFile()) || !dataModel.ShouldReadStructures()) return;
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const TDblBlockView block = Step().Doubles("QINTNS_", TBlockNeed::Optional);
  if (!CheckBlockSize(block, 2, interfaces.Count() * sideNodes, true, FPending)) return;
  for (int q = 0; q < interfaces.Count(); ++q) {
    model::TStructure* interface = interfaces.Items(q);
    for (int k = 0; k < std::min(sideNodes, interface->Forces().Count()); ++k) {
      const int a = q * sideNodes + k;
      // The first component changes sign on reading, the second is taken as stored. With 3 side
      // nodes, node 2 of interface 1 has a = 5 and reads positions 10 and 11.
      const geometry::TVrkPointRec flow{-block.Get(2 * a), block.Get(2 * a + 1), 0};
      interface->Forces()[k].SetResultVector(TStructureForces::rtvWaterFlow, flow);
      // One node with a flow above the threshold is enough. An interface without flow keeps its
      // state; it is not disabled here.
      if (std::sqrt(flow.X * flow.X + flow.Y * flow.Y) > 1e-12) interface->SetEnabled(true);
    }
  }
}

// ---- embedded pile rows, fixed-end anchors, geogrids ----

void TResult2DStructureReader::ReadEmbeddedPileForces() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsEmbeddedPileRow)) return;
  TDataModel& dataModel = Model();
  model::TStructureList& piles = dataModel.GetStructureTypeList(model::fsEmbeddedPileRow);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const std::int64_t nS = static_cast<std::int64_t>(piles.Count()) * sideNodes;
  const TDblBlockView tractions = Step().Doubles("EPILSIG", TBlockNeed::Optional);
  const TDblBlockView forces = Step().Doubles("EPILFOR", TBlockNeed::Optional);
  const TDblBlockView tMax = Step().Doubles("EMBTMAX", TBlockNeed::Optional);
  CheckResultBlock(tractions, "embedded pile row tractions", [&](std::int64_t c) { return c == 2 * nS; });
  CheckResultBlock(forces, "embedded pile row forces", [&](std::int64_t c) { return c == 12 * nS; });
  CheckResultBlock(tMax, "embedded pile row maximum tractions", [&](std::int64_t c) { return c == nS; });
  if (HasErrors()) return;
  // The order of the twelve values of one node in the force block: four forces, then a minimum and
  // maximum for each.
  static constexpr TStructureForces::TResultType kForces[12] = {
      TStructureForces::rtMxx,      TStructureForces::rtNxx,      TStructureForces::rtQxy,
      TStructureForces::rtNyy,      TStructureForces::rtMxx_EMin, TStructureForces::rtMxx_EMax,
      TStructureForces::rtNxx_EMin, TStructureForces::rtNxx_EMax, TStructureForces::rtQxy_EMin,
      TStructureForces::rtQxy_EMax, TStructureForces::rtNyy_EMin, TStructureForces::rtNyy_EMax};
  ClearStructureSideRecords(piles, sideNodes);
  // All three blocks are stored by node, unlike the plate forces. Record p = 5 reads tractions at
  // 10 and 11, forces at 60 to 71 and the maximum traction at 5.
  ForStructureSideRecords(piles, sideNodes, [&](TStructureForces& f, int p) {
    if (tractions.HasValues()) {
      f.SetResult(TStructureForces::rtTractionN, tractions.Get(2 * p));
      f.SetResult(TStructureForces::rtTractionS, tractions.Get(2 * p + 1));
    }
    if (forces.HasValues())
      for (int e = 0; e < 12; ++e) f.SetResult(kForces[e], forces.Get(12 * p + e));
    if (tMax.HasValues()) f.SetResult(TStructureForces::rtTMax, tMax.Get(p));
  });
}

void TResult2DStructureReader::ReadEmbeddedPileFootForces() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  // One name serves two blocks, the node numbers as integers and the forces as doubles. Each view
  // sees only the block of its own type.
  const TIntBlockView nodes = Step().Ints("FOOTFOR", TBlockNeed::Optional);
  const TDblBlockView forces = Step().Doubles("FOOTFOR", TBlockNeed::Optional);
  if (!nodes.HasValues()) return;
  // The two blocks pair up by position, so a force block that is there must have one value per
  // foot; an absent one passes.
  if (forces.Present() && !forces.RequireCount(nodes.Count())) return;
  std::vector<TStructureFootData> feet(static_cast<std::size_t>(nodes.Count()));
  for (int k = 0; k < nodes.Count(); ++k) feet[static_cast<std::size_t>(k)].NodeNo = nodes.Get(k);
  TResultData& resultData = Model().ResultData();
  resultData.InitializeEmbeddedPilesFootData(feet);
  // Forces are written to the store itself, after the call that sets it up from the node numbers.
  // The loop below stops at the shorter of block and store.
  TStructureFootDataArray& stored = resultData.EmbeddedPilesFootForces();
  // Without the force block the feet are known but their forces are not:
  // they show no value rather than a made-up zero.
  for (int k = 0; k < nodes.Count() && k < static_cast<int>(stored.size()); ++k)
    stored[static_cast<std::size_t>(k)].FNValue =
        forces.Present() ? forces.Get(k) : std::numeric_limits<double>::quiet_NaN();
}

void TResult2DStructureReader::ReadFixedAnchorForces() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsFixedAnchor)) return;
  model::TStructureList& anchors = Model().GetStructureTypeList(model::fsFixedAnchor);
  const std::int64_t n = anchors.Count();
  const TIntBlockView sets = Step().Ints("FEANSET", TBlockNeed::Optional);
  const TDblBlockView forces = Step().Doubles("ANCHRFO", TBlockNeed::Optional);
  const TDblBlockView envelopes = Step().Doubles("ANFORMX", TBlockNeed::Optional);
  CheckStructureBlockRule(sets, [&](std::int64_t c) { return c == n; });
  CheckResultBlock(forces, "fixed-end anchor forces", [&](std::int64_t c) { return c == n; });
  CheckResultBlock(envelopes, "fixed-end anchor force envelopes", [&](std::int64_t c) { return c == 2 * n; });
  if (HasErrors()) return;
  if (!Is2DXFormat()) ApplyStructureMaterialSets(anchors, sets);
  // A fixed-end anchor keeps its result in record 0 alone. One without records is skipped, but i
  // still counts it, so the others keep their positions.
  for (int i = 0; i < anchors.Count(); ++i) {
    model::TStructure* anchor = anchors.Items(i);
    if (anchor->Forces().Count() == 0) continue;
    TStructureForces& f = anchor->Forces()[0];
    // Cleared first so that an absent block leaves no value of an earlier step.
    f.Clear();
    if (forces.HasValues()) f.SetResult(TStructureForces::rtN, forces.Get(i));
    if (envelopes.HasValues()) {
      f.SetResult(TStructureForces::rtN_EMin, envelopes.Get(2 * i));
      f.SetResult(TStructureForces::rtN_EMax, envelopes.Get(2 * i + 1));
    }
  }
}

void TResult2DStructureReader::ReadGeogridForces() {
  const TPendingFlush flush(*this);
  if (!StructureFrame(model::fsGeoGrid2D)) return;
  TDataModel& dataModel = Model();
  model::TStructureList& grids = dataModel.GetStructureTypeList(model::fsGeoGrid2D);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const std::int64_t nS = static_cast<std::int64_t>(grids.Count()) * sideNodes;
  const TIntBlockView sets = Step().Ints("GEOTSET", TBlockNeed::Optional);
  const TDblBlockView forces = Step().Doubles("GEOTEXF", TBlockNeed::Optional);
  const TDblBlockView envelopes = Step().Doubles("GTFORMX", TBlockNeed::Optional);
  // In the per-kind set format this block is not applied, so its size does not matter and must not
  // refuse the step.
  if (!Is2DXFormat()) CheckStructureBlockRule(sets, [&](std::int64_t c) { return c == grids.Count(); });
  CheckResultBlock(forces, "geogrid forces", [&](std::int64_t c) { return c >= 2 * nS; });
  CheckResultBlock(envelopes, "geogrid force envelopes", [&](std::int64_t c) { return c == 4 * nS; });
  if (HasErrors()) return;
  if (!Is2DXFormat()) ApplyStructureMaterialSets(grids, sets);
  ClearStructureSideRecords(grids, sideNodes);
  const int n = static_cast<int>(nS);
  // Forces are stored by component, envelopes by node. With 2 geogrids of 3 side nodes n is 6, and
  // p = 4 reads forces at 4 and 10 and envelopes at 16 to 19.
  ForStructureSideRecords(grids, sideNodes, [&](TStructureForces& f, int p) {
    if (forces.HasValues()) {
      f.SetResult(TStructureForces::rtNxx, forces.Get(p));
      f.SetResult(TStructureForces::rtNyy, forces.Get(p + n));
    }
    if (envelopes.HasValues()) {
      f.SetResult(TStructureForces::rtNxx_EMin, envelopes.Get(4 * p));
      f.SetResult(TStructureForces::rtNxx_EMax, envelopes.Get(4 * p + 1));
      f.SetResult(TStructureForces::rtNyy_EMin, envelopes.Get(4 * p + 2));
      f.SetResult(TStructureForces::rtNyy_EMax, envelopes.Get(4 * p + 3));
    }
  });
}

// Runs after ReadGeogridForces, whose clearing of the records would otherwise wipe the
// temperatures.
void TResult2DStructureReader::ReadGeogridTemperatures() {
  const TPendingFlush flush(*this);
  ReadStructureTemperatures(model::fsGeoGrid2D, "THTX__T", "THTX_QT", Model().GenInfo().NrSideNodes);
}

}  // namespace vrk::results
