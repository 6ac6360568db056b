// Structural results of a 2D step: plates, node-to-node and fixed-end
// anchors, embedded pile rows, geogrids and interfaces.
#include <algorithm>
#include <cmath>
#include <limits>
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
#include "results/loaders/result2d_reader_support.h"
#include "results/loaders/result2d_structure_reader.h"

namespace vrk::results {

using namespace reader2d;
using model::TStructureForces;
using RT = model::TStructureForces::TResultType;

namespace {

// Applies the size rule "fits" to a block that holds values; a failure
// records "Wrong size of XXX.<name><letter>".
template <typename T, typename TRule>
void CheckRule(IResult2DReaderHost& host, const TBlockValues<T>& block, std::string_view name, TRule fits) {
  if (block.HasValues() && !fits(static_cast<std::int64_t>(block.Count())))
    host.AddError(WrongSize(QualifiedName("XXX", name, std::is_same_v<T, std::int32_t>)));
}

// Clears records 0 .. sideNodes - 1 (as far as a structure has them).
void ClearSideRecords(model::TStructureList& list, int sideNodes) {
  for (model::TStructure* structure : list)
    for (int k = 0; k < std::min(sideNodes, structure->Forces().Count()); ++k) structure->Forces()[k].Clear();
}

// Calls "write(record, p)" for records 0 .. sideNodes - 1 of every structure,
// p = i x sideNodes + k.
template <typename TWrite>
void ForSideRecords(model::TStructureList& list, int sideNodes, TWrite write) {
  for (int i = 0; i < list.Count(); ++i) {
    model::TStructure* structure = list.Items(i);
    for (int k = 0; k < std::min(sideNodes, structure->Forces().Count()); ++k)
      write(structure->Forces()[k], i * sideNodes + k);
  }
}

// Applies a structure material-set block when it holds values.
void ApplyMaterialSets(model::TStructureList& list, const TBlockValues<std::int32_t>& sets) {
  if (!sets.HasValues()) return;
  for (int i = 0; i < list.Count() && i < sets.Count(); ++i) list.Items(i)->SetMaterialID(sets[i]);
}

}  // namespace

// ---- plates ----

void TResult2DStructureReader::ReadPlateForces() {
  if (!StructureFrame(model::fsPlate2D)) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& plates = dataModel.GetStructureTypeList(model::fsPlate2D);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const std::int64_t nS = static_cast<std::int64_t>(plates.Count()) * sideNodes;
  files::TBinaryFile* step = FHost.StepFile();
  const TBlockValues<double> forces = Doubles(step, "BEAMFST");
  const TBlockValues<double> hoop = Doubles(step, "HOOP_BM");
  const TBlockValues<double> envelopes = Doubles(step, "BMFORMX");
  CheckRule(FHost, forces, "BEAMFST", [&](std::int64_t c) { return c >= 3 * nS; });
  CheckRule(FHost, hoop, "HOOP_BM", [&](std::int64_t c) { return c == nS; });
  CheckRule(FHost, envelopes, "BMFORMX", [&](std::int64_t c) { return c == 8 * nS; });
  if (FHost.HasErrors()) return;
  if (!FHost.Is2DXFormat()) {
    const TBlockValues<std::int32_t> sets = Integers(step, "BEAMSET");
    const int chains = plates.GetNrChains();
    if (sets.HasValues() && chains > 0) {
      // The first value of each chain: fewer values than chains would be
      // read past the end.
      if (sets.Count() < chains) return FHost.AddError(WrongSize("XXX.BEAMSETI"));
      plates.SetMatByChain(std::span<const std::int32_t>(sets.Values.data(), static_cast<std::size_t>(chains)));
    }
  }
  ClearSideRecords(plates, sideNodes);
  static constexpr RT kEnvelope[8] = {TStructureForces::rtMxx_EMin, TStructureForces::rtMxx_EMax,
                                      TStructureForces::rtNxx_EMin, TStructureForces::rtNxx_EMax,
                                      TStructureForces::rtQxy_EMin, TStructureForces::rtQxy_EMax,
                                      TStructureForces::rtNyy_EMin, TStructureForces::rtNyy_EMax};
  const int n = static_cast<int>(nS);
  ForSideRecords(plates, sideNodes, [&](TStructureForces& f, int j) {
    if (forces.HasValues()) {
      f.SetResult(TStructureForces::rtMxx, forces[j]);
      f.SetResult(TStructureForces::rtNxx, forces[n + j]);
      f.SetResult(TStructureForces::rtQxy, forces[2 * n + j]);
    }
    if (hoop.HasValues()) f.SetResult(TStructureForces::rtNyy, hoop[j]);
    if (envelopes.HasValues())
      for (int e = 0; e < 8; ++e) f.SetResult(kEnvelope[e], envelopes[8 * j + e]);
  });
}

void TResult2DStructureReader::ReadPlateRotations() {
  if (!StructureFrame(model::fsPlate2D)) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& plates = dataModel.GetStructureTypeList(model::fsPlate2D);
  const std::int64_t nS = static_cast<std::int64_t>(plates.Count()) * dataModel.GenInfo().NrSideNodes;
  const TBlockValues<double> total = Doubles(FHost.StepFile(), "ROTTOT_");
  const TBlockValues<double> increment = Doubles(FHost.StepFile(), "DROTTOT");
  if (!total.HasValues() && !increment.HasValues()) return;
  // Values run over every node of every plate, which may be more than S.
  std::int64_t nodes = 0;
  for (model::TStructure* plate : plates) nodes += std::min(plate->NodeCount(), plate->Forces().Count());
  CheckRule(FHost, total, "ROTTOT_", [&](std::int64_t c) { return c == nS && c >= nodes; });
  CheckRule(FHost, increment, "DROTTOT", [&](std::int64_t c) { return c == nS && c >= nodes; });
  if (FHost.HasErrors()) return;
  int o = 0;
  for (model::TStructure* plate : plates) {
    const int count = std::min(plate->NodeCount(), plate->Forces().Count());
    for (int k = 0; k < count; ++k) {
      if (total.HasValues()) plate->Forces()[k].SetResultVector(TStructureForces::rtvRot, {total[o + k], 0, 0});
      if (increment.HasValues())
        plate->Forces()[k].SetResultVector(TStructureForces::rtvdRot, {increment[o + k], 0, 0});
    }
    o += count;
  }
}

void TResult2DStructureReader::ReadStructureTemperatures(model::TStructureType type,
                                                         std::string_view temperatureBlock,
                                                         std::string_view flowBlock, int valuesPerStructure) {
  if (!StructureFrame(type)) return;
  model::TStructureList& list = FHost.DataModel().GetStructureTypeList(type);
  const TBlockValues<double> temperatures = Doubles(FHost.StepFile(), temperatureBlock);
  const TBlockValues<double> flows = Doubles(FHost.StepFile(), flowBlock);
  if (!temperatures.HasValues()) return;
  const std::int64_t expected = static_cast<std::int64_t>(list.Count()) * valuesPerStructure;
  CheckRule(FHost, temperatures, temperatureBlock, [&](std::int64_t c) { return c == expected; });
  CheckRule(FHost, flows, flowBlock, [&](std::int64_t c) { return c == expected; });
  if (FHost.HasErrors()) return;
  ForSideRecords(list, valuesPerStructure, [&](TStructureForces& f, int j) {
    f.SetResult(TStructureForces::rtTemperature, temperatures[j]);
    if (flows.HasValues()) f.SetResult(TStructureForces::rtTemperatureFlow, flows[j]);
  });
}

void TResult2DStructureReader::ReadPlateTemperatures() {
  ReadStructureTemperatures(model::fsPlate2D, "THPL__T", "THPL_QT", FHost.DataModel().GenInfo().NrSideNodes);
}

void TResult2DStructureReader::ReadNodeToNodeAnchorTemperatures() {
  ReadStructureTemperatures(model::fsNodeToNodeAnchor, "THNN__T", "THNN_QT", 2);
}

void TResult2DStructureReader::ReadTunnelContraction() {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<double> block = Doubles(FHost.StepFile(), "CONTRAC");
  if (!block.HasValues()) return;
  const int half = block.Count() / 2;
  std::vector<model::TStructurePlate2D*> plates;
  for (model::TStructure* structure : FHost.DataModel().StructureList()) {
    auto* plate = dynamic_cast<model::TStructurePlate2D*>(structure);
    if (plate == nullptr || plate->StructureType() != model::fsPlate2D || plate->TunnelID() <= 0) continue;
    // A tunnel number beyond the first half names no value of either half.
    if (plate->TunnelID() > half) return FHost.AddError(WrongSize("XXX.CONTRACR"));
    plates.push_back(plate);
  }
  for (model::TStructurePlate2D* plate : plates) {
    plate->SetRealizedContraction(block[plate->TunnelID() - 1]);
    plate->SetTotalContraction(block[half + plate->TunnelID() - 1]);
  }
}

// ---- node-to-node anchors ----

void TResult2DStructureReader::ReadNodeToNodeAnchorForces() {
  if (!StructureFrame(model::fsNodeToNodeAnchor)) return;
  model::TStructureList& anchors = FHost.DataModel().GetStructureTypeList(model::fsNodeToNodeAnchor);
  const int n = anchors.Count();
  const TBlockValues<double> forces = Doubles(FHost.StepFile(), "LINEFOR");
  const TBlockValues<double> envelopes = Doubles(FHost.StepFile(), "FLFORMX");
  CheckRule(FHost, forces, "LINEFOR", [&](std::int64_t c) { return c == 4 * static_cast<std::int64_t>(n); });
  CheckRule(FHost, envelopes, "FLFORMX", [&](std::int64_t c) { return c == 2 * static_cast<std::int64_t>(n); });
  if (FHost.HasErrors()) return;
  if (!FHost.Is2DXFormat()) {
    const TBlockValues<std::int32_t> sets = Integers(FHost.StepFile(), "NNANSET");
    ApplyMaterialSets(anchors, sets);
  }
  for (int i = 0; i < n; ++i) {
    model::TStructure* anchor = anchors.Items(i);
    const model::TNode* node0 = anchor->GetNode(0);
    const model::TNode* node1 = anchor->NodeCount() > 1 ? anchor->GetNode(1) : nullptr;
    if (node0 == nullptr || node1 == nullptr) continue;  // an anchor without its nodes carries no force
    anchor->CreateForces();
    if (forces.HasValues()) {
      const double fx = forces[i];
      const double fy = forces[n + i];
      const double dx = node1->Coord().X - node0->Coord().X;
      const double dy = node1->Coord().Y - node0->Coord().Y;
      const double length = std::sqrt(dx * dx + dy * dy);
      // Coinciding nodes give no direction, so the axial force has no value.
      const double axial =
          length > 0 ? (-fx * dx) / length - (fy * dy) / length : std::numeric_limits<double>::quiet_NaN();
      for (TStructureForces& f : anchor->Forces()) f.SetResult(TStructureForces::rtN, axial);
    }
    if (envelopes.HasValues())
      for (TStructureForces& f : anchor->Forces()) {
        f.SetResult(TStructureForces::rtN_EMin, envelopes[2 * i]);
        f.SetResult(TStructureForces::rtN_EMax, envelopes[2 * i + 1]);
      }
  }
}

void TResult2DStructureReader::ReadNodeToNodeAnchorNodes() {
  if (!Ready(FHost.StepFile()) || !FHost.DataModel().ShouldReadStructures()) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& anchors = dataModel.GetStructureTypeList(model::fsNodeToNodeAnchor);
  if (anchors.Count() == 0) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "NODANCH");
  if (!block.HasValues()) return;
  if (block.Count() != 2 * anchors.Count()) return FHost.AddError(WrongSize("XXX.NODANCHI"));
  for (int j = 0; j < block.Count(); ++j)
    if (ResolveNode(dataModel.Nodes(), block[j]) == nullptr)
      return FHost.AddError(InvalidNode(block[j], "XXX.NODANCHI"));
  for (int i = 0; i < anchors.Count(); ++i) {
    model::TStructure* anchor = anchors.Items(i);
    for (int k = 0; k < std::min(2, anchor->NodeCount()); ++k)
      anchor->SetNode(k, ResolveNode(dataModel.Nodes(), block[2 * i + k]));
  }
}

// ---- interfaces ----

void TResult2DStructureReader::ReadInterfacePlasticHistory() {
  if (!StructureFrame(model::fsInterface)) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "IPLIHIS");
  if (!block.Present) return;
  CheckRule(FHost, block, "IPLIHIS",
            [&](std::int64_t c) { return c == 2 * static_cast<std::int64_t>(interfaces.Count()) * sideNodes; });
  if (FHost.HasErrors()) return;
  for (int i = 0; i < interfaces.Count(); ++i) {
    model::TStructure* interface = interfaces.Items(i);
    for (int j = 0; j < std::min(sideNodes, interface->NrStressPoints()); ++j) {
      model::TPlasticPointSet history;
      if (block.HasValues()) {
        const int p = i * sideNodes + j;
        if (block[2 * p] != 0) history.Include(static_cast<model::TPlasticPointType>(1));
        if (block[2 * p + 1] != 0) history.Include(static_cast<model::TPlasticPointType>(2));
      }
      interface->GetStressPoints(j)->SetIPLHistory(history);
    }
  }
}

void TResult2DStructureReader::ReadInterfaceResults() {
  if (!StructureFrame(model::fsInterface)) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const std::int64_t nS = static_cast<std::int64_t>(interfaces.Count()) * sideNodes;
  const TBlockValues<std::int32_t> sets = Integers(FHost.StepFile(), "INTFSET");
  if (!sets.Present) return FHost.AddError(UnableToFind("XXX.INTFSETI"));
  const TBlockValues<double> stresses = Doubles(FHost.StepFile(), "INTSTPR");
  const TBlockValues<double> saturation = Doubles(FHost.StepFile(), "SATEFFI");
  CheckRule(FHost, sets, "INTFSET", [&](std::int64_t c) { return c == interfaces.Count(); });
  CheckRule(FHost, stresses, "INTSTPR", [&](std::int64_t c) { return c == 3 * nS; });
  CheckRule(FHost, saturation, "SATEFFI", [&](std::int64_t c) { return c == nS; });
  if (FHost.HasErrors()) return;
  ApplyMaterialSets(interfaces, sets);
  ClearSideRecords(interfaces, sideNodes);
  const int n = static_cast<int>(nS);
  ForSideRecords(interfaces, sideNodes, [&](TStructureForces& f, int p) {
    if (stresses.HasValues()) {
      f.SetResult(TStructureForces::rtTrs, stresses[p]);
      f.SetResult(TStructureForces::rtTrn, stresses[p + n]);
      f.SetResult(TStructureForces::rtPExcess, stresses[p + 2 * n]);
    }
    if (saturation.HasValues()) f.SetResult(TStructureForces::rtEffSat, saturation[p]);
  });
}

void TResult2DStructureReader::ReadInterfaceSteadyPorePressure() {
  if (!StructureFrame(model::fsInterface)) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const int items = interfaces.Count() * sideNodes;
  TBlockValues<double> block = Doubles(FHost.StepFile(), "WP_INTE");
  bool accepted = false;
  if (block.Present) {
    accepted = CheckBlockSize(FHost, "XXX", block, "WP_INTE", 1, items, true);
  } else if (FHost.WaterFile() != nullptr) {
    block = Doubles(FHost.WaterFile(), "WP_INTE");
    accepted = CheckBlockSize(FHost, "WXX", block, "WP_INTE", 1, items, true);
  }
  if (!accepted || FHost.HasErrors()) return;
  // Values run over each interface's own nodes at i x S + j; an interface
  // with more than S nodes keeps the values of its first S.
  ForSideRecords(interfaces, sideNodes, [&](TStructureForces& f, int p) {
    f.SetResult(TStructureForces::rtPSteadyWithSuction, block[p]);
  });
}

void TResult2DStructureReader::ReadInterfaceTemperatures() {
  TDataModel& dataModel = FHost.DataModel();
  if (!Ready(FHost.StepFile()) || !dataModel.ShouldReadStructures()) return;
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  if (interfaces.Count() == 0) return;
  const TBlockValues<double> block = Doubles(FHost.StepFile(), "ACTIVET");
  if (!block.HasValues()) return;
  const std::int64_t soilValues = static_cast<std::int64_t>(dataModel.GenInfo().NrStressPointsPerElement) *
                                  dataModel.SoilElementList().Count();
  std::int64_t records = 0;
  for (model::TStructure* interface : interfaces) records += interface->Forces().Count();
  // The rule counts the first interface's records for all; the values read
  // are those of every record, so both must fit.
  const std::int64_t ruled = soilValues + interfaces.Count() * static_cast<std::int64_t>(interfaces.Items(0)->Forces().Count());
  if (block.Count() < std::max(ruled, soilValues + records)) return FHost.AddError(WrongSize("XXX.ACTIVETR"));
  int offset = static_cast<int>(soilValues);
  for (model::TStructure* interface : interfaces)
    for (TStructureForces& f : interface->Forces()) f.SetResult(TStructureForces::rtTemperature, block[offset++]);
}

void TResult2DStructureReader::ReadInterfaceWaterFlow() {
  TDataModel& dataModel = FHost.DataModel();
  if (!Ready(FHost.StepFile()) || !dataModel.ShouldReadStructures()) return;
  model::TStructureList& interfaces = dataModel.GetStructureTypeList(model::fsInterface);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const TBlockValues<double> block = Doubles(FHost.StepFile(), "QINTNS_");
  if (!CheckBlockSize(FHost, "XXX", block, "QINTNS_", 2, interfaces.Count() * sideNodes, true)) return;
  for (int q = 0; q < interfaces.Count(); ++q) {
    model::TStructure* interface = interfaces.Items(q);
    for (int k = 0; k < std::min(sideNodes, interface->Forces().Count()); ++k) {
      const int a = q * sideNodes + k;
      const geometry::TVrkPointRec flow{-block[2 * a], block[2 * a + 1], 0};
      interface->Forces()[k].SetResultVector(TStructureForces::rtvWaterFlow, flow);
      if (std::sqrt(flow.X * flow.X + flow.Y * flow.Y) > 1e-12) interface->SetEnabled(true);
    }
  }
}

// ---- embedded pile rows, fixed-end anchors, geogrids ----

void TResult2DStructureReader::ReadEmbeddedPileForces() {
  if (!StructureFrame(model::fsEmbeddedPileRow)) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& piles = dataModel.GetStructureTypeList(model::fsEmbeddedPileRow);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const std::int64_t nS = static_cast<std::int64_t>(piles.Count()) * sideNodes;
  const TBlockValues<double> tractions = Doubles(FHost.StepFile(), "EPILSIG");
  const TBlockValues<double> forces = Doubles(FHost.StepFile(), "EPILFOR");
  const TBlockValues<double> tMax = Doubles(FHost.StepFile(), "EMBTMAX");
  CheckRule(FHost, tractions, "EPILSIG", [&](std::int64_t c) { return c == 2 * nS; });
  CheckRule(FHost, forces, "EPILFOR", [&](std::int64_t c) { return c == 12 * nS; });
  CheckRule(FHost, tMax, "EMBTMAX", [&](std::int64_t c) { return c == nS; });
  if (FHost.HasErrors()) return;
  static constexpr RT kForces[12] = {
      TStructureForces::rtMxx,      TStructureForces::rtNxx,      TStructureForces::rtQxy,
      TStructureForces::rtNyy,      TStructureForces::rtMxx_EMin, TStructureForces::rtMxx_EMax,
      TStructureForces::rtNxx_EMin, TStructureForces::rtNxx_EMax, TStructureForces::rtQxy_EMin,
      TStructureForces::rtQxy_EMax, TStructureForces::rtNyy_EMin, TStructureForces::rtNyy_EMax};
  ClearSideRecords(piles, sideNodes);
  ForSideRecords(piles, sideNodes, [&](TStructureForces& f, int p) {
    if (tractions.HasValues()) {
      f.SetResult(TStructureForces::rtTractionN, tractions[2 * p]);
      f.SetResult(TStructureForces::rtTractionS, tractions[2 * p + 1]);
    }
    if (forces.HasValues())
      for (int e = 0; e < 12; ++e) f.SetResult(kForces[e], forces[12 * p + e]);
    if (tMax.HasValues()) f.SetResult(TStructureForces::rtTMax, tMax[p]);
  });
}

void TResult2DStructureReader::ReadEmbeddedPileFootForces() {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<std::int32_t> nodes = Integers(FHost.StepFile(), "FOOTFOR");
  const TBlockValues<double> forces = Doubles(FHost.StepFile(), "FOOTFOR");
  if (!nodes.HasValues()) return;
  if (forces.Present && forces.Count() != nodes.Count()) return FHost.AddError(WrongSize("XXX.FOOTFORR"));
  std::vector<TStructureFootData> feet(static_cast<std::size_t>(nodes.Count()));
  for (int k = 0; k < nodes.Count(); ++k) feet[static_cast<std::size_t>(k)].NodeNo = nodes[k];
  TResultData& resultData = FHost.DataModel().ResultData();
  resultData.InitializeEmbeddedPilesFootData(feet);
  TStructureFootDataArray& stored = resultData.EmbeddedPilesFootForces();
  // Without the force block the feet are known but their forces are not:
  // they show no value rather than a made-up zero.
  for (int k = 0; k < nodes.Count() && k < static_cast<int>(stored.size()); ++k)
    stored[static_cast<std::size_t>(k)].FNValue =
        forces.Present ? forces[k] : std::numeric_limits<double>::quiet_NaN();
}

void TResult2DStructureReader::ReadFixedAnchorForces() {
  if (!StructureFrame(model::fsFixedAnchor)) return;
  model::TStructureList& anchors = FHost.DataModel().GetStructureTypeList(model::fsFixedAnchor);
  const std::int64_t n = anchors.Count();
  const TBlockValues<std::int32_t> sets = Integers(FHost.StepFile(), "FEANSET");
  const TBlockValues<double> forces = Doubles(FHost.StepFile(), "ANCHRFO");
  const TBlockValues<double> envelopes = Doubles(FHost.StepFile(), "ANFORMX");
  CheckRule(FHost, sets, "FEANSET", [&](std::int64_t c) { return c == n; });
  CheckRule(FHost, forces, "ANCHRFO", [&](std::int64_t c) { return c == n; });
  CheckRule(FHost, envelopes, "ANFORMX", [&](std::int64_t c) { return c == 2 * n; });
  if (FHost.HasErrors()) return;
  if (!FHost.Is2DXFormat()) ApplyMaterialSets(anchors, sets);
  for (int i = 0; i < anchors.Count(); ++i) {
    model::TStructure* anchor = anchors.Items(i);
    if (anchor->Forces().Count() == 0) continue;
    TStructureForces& f = anchor->Forces()[0];
    f.Clear();
    if (forces.HasValues()) f.SetResult(TStructureForces::rtN, forces[i]);
    if (envelopes.HasValues()) {
      f.SetResult(TStructureForces::rtN_EMin, envelopes[2 * i]);
      f.SetResult(TStructureForces::rtN_EMax, envelopes[2 * i + 1]);
    }
  }
}

void TResult2DStructureReader::ReadGeogridForces() {
  if (!StructureFrame(model::fsGeoGrid2D)) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& grids = dataModel.GetStructureTypeList(model::fsGeoGrid2D);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  const std::int64_t nS = static_cast<std::int64_t>(grids.Count()) * sideNodes;
  const TBlockValues<std::int32_t> sets = Integers(FHost.StepFile(), "GEOTSET");
  const TBlockValues<double> forces = Doubles(FHost.StepFile(), "GEOTEXF");
  const TBlockValues<double> envelopes = Doubles(FHost.StepFile(), "GTFORMX");
  if (!FHost.Is2DXFormat()) CheckRule(FHost, sets, "GEOTSET", [&](std::int64_t c) { return c == grids.Count(); });
  CheckRule(FHost, forces, "GEOTEXF", [&](std::int64_t c) { return c >= 2 * nS; });
  CheckRule(FHost, envelopes, "GTFORMX", [&](std::int64_t c) { return c == 4 * nS; });
  if (FHost.HasErrors()) return;
  if (!FHost.Is2DXFormat()) ApplyMaterialSets(grids, sets);
  ClearSideRecords(grids, sideNodes);
  const int n = static_cast<int>(nS);
  ForSideRecords(grids, sideNodes, [&](TStructureForces& f, int p) {
    if (forces.HasValues()) {
      f.SetResult(TStructureForces::rtNxx, forces[p]);
      f.SetResult(TStructureForces::rtNyy, forces[p + n]);
    }
    if (envelopes.HasValues()) {
      f.SetResult(TStructureForces::rtNxx_EMin, envelopes[4 * p]);
      f.SetResult(TStructureForces::rtNxx_EMax, envelopes[4 * p + 1]);
      f.SetResult(TStructureForces::rtNyy_EMin, envelopes[4 * p + 2]);
      f.SetResult(TStructureForces::rtNyy_EMax, envelopes[4 * p + 3]);
    }
  });
}

void TResult2DStructureReader::ReadGeogridTemperatures() {
  ReadStructureTemperatures(model::fsGeoGrid2D, "THTX__T", "THTX_QT", FHost.DataModel().GenInfo().NrSideNodes);
}

}  // namespace vrk::results
