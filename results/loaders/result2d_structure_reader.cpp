// Step settings, file numbers, material sets, boundary conditions, wells and
// drains of a 2D step.
#include "results/loaders/result2d_structure_reader.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/phase_results.h"
#include "model/mesh/cluster.h"
#include "model/phases/calculation_settings.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result2d_reader_support.h"

namespace vrk::results {

using namespace reader2d;
using model::TStructureType;

bool TResult2DStructureReader::Ready(files::TBinaryFile* file) const {
  return file != nullptr && !FHost.HasErrors();
}

bool TResult2DStructureReader::StructureFrame(TStructureType type) {
  TDataModel& dataModel = FHost.DataModel();
  return Ready(FHost.StepFile()) && dataModel.ShouldReadStructures() &&
         dataModel.GetStructureTypeList(type).Count() > 0;
}

// ---- step settings and file numbers ----

void TResult2DStructureReader::ReadCalculationType(model::TCalcInfo& calcInfo) {
  files::TBinaryFile* stepFile = FHost.StepFile();
  if (stepFile == nullptr) return;
  struct TKeyWord {
    const char* Word;
    model::TCalculationType Type;
  };
  // Later matches override earlier ones, so the order is part of the rule.
  static constexpr TKeyWord kKeyWords[] = {
      {"PLAS", model::calPlastic}, {"UPDA", model::calUpdatedMesh}, {"ELAS", model::calElastic},
      {"CONS", model::calConsolidation}, {"VISK", model::calViscous}, {"MENU", model::calInitial},
      {"GWAT", model::calGroundwater}, {"DYNA", model::calDynamic}};
  const std::string& header = stepFile->Header();
  calcInfo.CalculationType = model::calInitial;
  for (const TKeyWord& keyWord : kKeyWords)
    if (header.find(keyWord.Word) != std::string::npos) calcInfo.CalculationType = keyWord.Type;
  calcInfo.UpdatedMesh = calcInfo.CalculationType == model::calUpdatedMesh;
}

void TResult2DStructureReader::ReadLoadFileNumber() {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "LXXFILE");
  if (!block.Present) return FHost.AddError(UnableToFind("XXX.LXXFILEI"));
  if (!block.HasValues()) return FHost.AddError(WrongSize("XXX.LXXFILEI"));
  FHost.DataModel().SetLFile(block[0]);
  FHost.DataModel().SetWFile(block[0]);
}

void TResult2DStructureReader::ReadWaterFileNumber() {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "SITGWNS");
  if (!block.Present) return;
  if (!block.HasValues()) return FHost.AddError(WrongSize("XXX.SITGWNSI"));
  FHost.DataModel().SetWFile(block[0]);
}

void TResult2DStructureReader::ReadFlowFileNumber() {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "NXXFILE");
  TDataModel& dataModel = FHost.DataModel();
  if (!block.Present) return dataModel.SetNStep(dataModel.LFile());
  if (!block.HasValues()) return FHost.AddError(WrongSize("XXX.NXXFILEI"));
  dataModel.SetNStep(block[0]);
}

void TResult2DStructureReader::Read64BitFlag() {
  if (!Ready(FHost.StepFile())) return;
  FHost.DataModel().CalcInfo().Is64Bits = Integers(FHost.StepFile(), "64BVERS").Present;
}

void TResult2DStructureReader::ReadCutoffSettings() {
  if (!Ready(FHost.StepFile())) return;
  model::TCalcInfo& calcInfo = FHost.DataModel().CalcInfo();
  calcInfo.UseTensionCutoff = false;
  calcInfo.UseCavitationCutoff = false;
  const TBlockValues<double> tension = Doubles(FHost.StepFile(), "PPTCOPC");
  if (tension.Count() == 1) {
    calcInfo.UseTensionCutoff = true;
    calcInfo.TensionCutoffValue = tension[0];
  }
  const TBlockValues<double> cavitation = Doubles(FHost.StepFile(), "CAVCUTO");
  if (cavitation.Count() == 1) {
    calcInfo.UseCavitationCutoff = true;
    calcInfo.CavitationCutoffValue = cavitation[0];
  }
}

void TResult2DStructureReader::ReadMultipliers(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<double> v = Doubles(FHost.StepFile(), "MULTIPN");
  if (!v.Present) return FHost.AddError(UnableToFind("XXX.MULTIPNR"));
  if (v.Count() != 26) return FHost.AddError(WrongSize("XXX.MULTIPNR"));
  calcInfo.MTime = v[3];
  calcInfo.MDynTime = v[5];
  reached.MStage = v[6] * calcInfo.FacPre;
  reached.MSf = v[7];
  reached.PPMax = v[11];
  reached.SumMTime = v[15];
  reached.SumMWeight = v[16];
  reached.SumMDynTime = v[17];
  reached.SumMArea = v[18];
  reached.SumMSf = v[19];
  reached.SumMStage = v[24];
  reached.MArea = v[25];
}

// ---- material sets and activity ----

void TResult2DStructureReader::ReadStructureMaterialSets(TStructureType type, files::TIntegerBlock* block) {
  TDataModel& dataModel = FHost.DataModel();
  if (FHost.HasErrors() || !dataModel.ShouldReadStructures() || block == nullptr) return;
  model::TStructureList& list = dataModel.GetStructureTypeList(type);
  if (list.Count() == 0) return;
  if (block->Count() != list.Count()) return FHost.AddError(WrongSize(block->Name()));
  for (int i = 0; i < list.Count(); ++i) {
    const std::int32_t value = block->GetValue(i);
    list.Items(i)->SetMaterialID(std::abs(value));
    list.Items(i)->SetEnabled(value > 0);
  }
}

void TResult2DStructureReader::ReadChainMaterialSets(TStructureType type, files::TIntegerBlock* block) {
  TDataModel& dataModel = FHost.DataModel();
  if (FHost.HasErrors() || !dataModel.ShouldReadStructures() || block == nullptr) return;
  model::TStructureList& list = dataModel.GetStructureTypeList(type);
  const std::int32_t chains = list.GetNrChains();
  if (chains == 0) return;
  if (block->Count() < chains) return FHost.AddError(WrongSize(block->Name()));
  std::vector<std::int32_t> values(static_cast<std::size_t>(chains));
  block->CopyValuesToBuffer(values.data(), 0, chains);
  list.SetEnableMatByChain(values);
}

namespace {

// Gives each unfiltered cluster the value at its first element; a block too
// short for a cluster it must give a value to is refused before anything
// changes.
bool ApplyClusterMaterialSets(TDataModel& dataModel, const TBlockValues<std::int32_t>& values) {
  model::TClusterList& clusters = dataModel.Clusters();
  std::int64_t position = 0;
  for (int k = 0; k < clusters.Count(); ++k) {
    if (!clusters.Items(k).IsFiltered() && position >= values.Count()) return false;
    position += clusters.Items(k).SoilElemList().Count();
  }
  position = 0;
  for (int k = 0; k < clusters.Count(); ++k) {
    if (!clusters.Items(k).IsFiltered()) clusters.Items(k).SetSoilMatNo(values[static_cast<int>(position)]);
    position += clusters.Items(k).SoilElemList().Count();
  }
  return true;
}

}  // namespace

void TResult2DStructureReader::ReadSoilMaterialSets() {
  if (FHost.Is2DXFormat()) return;
  if (FHost.StepFile() == nullptr) return ReadSoilMaterialSetsFromWaterFile();
  if (FHost.HasErrors()) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "SOILSET");
  if (!block.Present) return FHost.AddError(UnableToFind("XXX.SOILSETI"));
  if (!ApplyClusterMaterialSets(FHost.DataModel(), block)) FHost.AddError(WrongSize("XXX.SOILSETI"));
}

void TResult2DStructureReader::ReadSoilMaterialSetsFromWaterFile() {
  if (!Ready(FHost.WaterFile())) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.WaterFile(), "SOILSET");
  if (!block.Present) return;
  if (!ApplyClusterMaterialSets(FHost.DataModel(), block)) FHost.AddError(WrongSize("WXX.SOILSETI"));
}

void TResult2DStructureReader::RecordEnabledStructures(files::TPhaseResult& phaseResult) {
  TDataModel& dataModel = FHost.DataModel();
  for (int type = model::fsNone; type <= model::fsRigidBody; ++type) {
    const auto structureType = static_cast<TStructureType>(type);
    model::TStructureList& list = dataModel.GetStructureTypeList(structureType);
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i)->Enabled()) phaseResult.GetEnabledStructures(structureType).Add(i + 1);
  }
}

// ---- boundary conditions ----

void TResult2DStructureReader::ReadPrescribedFixities() {
  TDataModel& dataModel = FHost.DataModel();
  if (dataModel.ResultData().IsRodkin() || FHost.HasErrors() ||
      dataModel.CallType() == model::TCallType::CurveResults)
    return;
  std::string label = "XXX";
  TBlockValues<double> block = Doubles(FHost.StepFile(), "DISPLA2");
  if (!block.Present) {
    label = "LXX";
    block = Doubles(FHost.LoadFile(), "DISPLA2");
    if (!block.Present) return;
  }
  const int triples = block.Count() / 3;
  for (int t = 0; t < triples; ++t)
    if (ResolveNode(dataModel.Nodes(), NodeNumberFromDouble(block[3 * t])) == nullptr)
      return FHost.AddError(InvalidNode(NodeNumberFromDouble(block[3 * t]), QualifiedName(label, "DISPLA2", false)));
  dataModel.FixationsX().clear();
  dataModel.FixationsY().clear();
  dataModel.FixationsZ().clear();
  for (int t = 0; t < triples; ++t) {
    const std::int32_t node = NodeNumberFromDouble(block[3 * t]);
    if (std::abs(block[3 * t + 1]) < 1e-10) dataModel.FixationsX().push_back(node);
    if (std::abs(block[3 * t + 2]) < 1e-10) dataModel.FixationsY().push_back(node);
  }
}

void TResult2DStructureReader::ReadRotationFixities() {
  TDataModel& dataModel = FHost.DataModel();
  if (!Ready(FHost.LoadFile()) || dataModel.CallType() == model::TCallType::CurveResults) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.LoadFile(), "FIXROTA");
  if (!block.Present) return;
  dataModel.RotFix() = block.Values;
}

void TResult2DStructureReader::ReadViscousBoundaries() {
  if (!Ready(FHost.LoadFile())) return;
  const TBlockValues<std::int32_t> block = Integers(FHost.LoadFile(), "VISCOUS");
  if (!block.Present) return;
  objectmodel::TVrkIntegerList& viscous = FHost.DataModel().BoundaryConditions().ViscousNodes();
  viscous.Clear();
  for (std::int32_t node : block.Values) viscous.Add(node);
}

void TResult2DStructureReader::ReadBoundaryChains(std::string_view chainBlock, std::string_view infoBlock,
                                                   int width, bool infiltration) {
  if (!Ready(FHost.WaterFile())) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TBoundaryConditions& conditions = dataModel.BoundaryConditions();
  objectmodel::TVrkIntegerList* lists[2] = {nullptr, nullptr};
  if (infiltration) {
    lists[0] = &conditions.InfiltrationNodes();
    lists[1] = &conditions.FluxNodes();
  } else if (chainBlock == "BCCLOSC") {
    lists[0] = &conditions.ClosedNodes();
  } else if (chainBlock == "BCSEEPC") {
    lists[0] = &conditions.SeepageNodes();
  } else {
    lists[0] = &conditions.HeadNodes();
  }
  for (objectmodel::TVrkIntegerList* list : lists)
    if (list != nullptr) list->Clear();
  const TBlockValues<std::int32_t> nodes = Integers(FHost.WaterFile(), chainBlock);
  const TBlockValues<std::int32_t> info = Integers(FHost.WaterFile(), infoBlock);
  if (!nodes.HasValues() || !info.Present) return;
  const int chains = info.Count() / width;
  // The chain lengths must fit the node block before anything is added.
  std::int64_t total = 0;
  for (int c = 0; c < chains; ++c) {
    if (info[c * width] < 0) return FHost.AddError(WrongSize(QualifiedName("WXX", infoBlock, true)));
    total += info[c * width];
  }
  if (total > nodes.Count()) return FHost.AddError(WrongSize(QualifiedName("WXX", chainBlock, true)));
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  int d = 0;
  for (int c = 0; c < chains; ++c) {
    const int m = info[c * width];
    objectmodel::TVrkIntegerList& target = (infiltration && info[c * width + 1] != 0) ? *lists[1] : *lists[0];
    for (int j = 0; j < m; ++j) {
      // An interior corner closes one side and opens the next.
      if (sideNodes > 1 && j > 0 && j < m - 1 && j % (sideNodes - 1) == 0) target.Add(nodes[d + j]);
      target.Add(nodes[d + j]);
    }
    d += m;
  }
}

void TResult2DStructureReader::ReadSeepageBoundaries() { ReadBoundaryChains("BCSEEPC", "BCSEEPI", 3, false); }
void TResult2DStructureReader::ReadClosedBoundaries() { ReadBoundaryChains("BCCLOSC", "BCCLOSI", 1, false); }
void TResult2DStructureReader::ReadInfiltrationBoundaries() { ReadBoundaryChains("BCINFIC", "BCINFII", 4, true); }
void TResult2DStructureReader::ReadHeadBoundaries() { ReadBoundaryChains("BCHEADC", "BCHEADI", 3, false); }

namespace {

void AppendSegment(model::TNodeList& line, double x1, double y1, double x2, double y2) {
  line.Add(x1, y1, 0);
  line.Add(x2, y2, 0);
}

// Points a polyline of "m" points starting at value "d" needs.
bool PolylineFits(std::int64_t d, std::int64_t m, int count) { return m <= 0 || d + 2 * m <= count; }

}  // namespace

void TResult2DStructureReader::ReadPhreaticLevels() {
  if (!Ready(FHost.WaterFile())) return;
  TDataModel& dataModel = FHost.DataModel();
  files::TBinaryFile* water = FHost.WaterFile();
  const TBlockValues<std::int32_t> counts = Integers(water, "PHREAT_");
  const TBlockValues<double> points = Doubles(water, "PHREAT_");
  const TBlockValues<double> general = Doubles(water, "PHREATF");
  model::TClusterList& clusters = dataModel.Clusters();
  if (counts.Present && points.Present) {
    dataModel.IPhreaticLine().Clear();
    if (counts.Count() != 2 * clusters.Count() + 1) return FHost.AddError(WrongSize("WXX.PHREAT_I"));
    // Every polyline must lie inside the point block before one is built.
    std::int64_t d = 0;
    bool fits = PolylineFits(d, counts[0], points.Count());
    d = 2 * static_cast<std::int64_t>(std::max(counts[0], 0));
    for (int k = 0; k < clusters.Count() && fits; ++k) {
      if (counts[2 * k + 1] <= 0) continue;
      fits = PolylineFits(d, counts[2 * k + 2], points.Count());
      d += 2 * static_cast<std::int64_t>(std::max(counts[2 * k + 2], 0));
    }
    if (!fits) return FHost.AddError(WrongSize("WXX.PHREAT_R"));
    const int g = counts[0];
    for (int s = 0; s + 1 < g; ++s)
      AppendSegment(dataModel.IPhreaticLine(), points[2 * s], points[2 * s + 1], points[2 * s + 2], points[2 * s + 3]);
    int offset = 2 * std::max(g, 0);
    for (int k = 0; k < clusters.Count(); ++k) {
      model::TNodeList& line = clusters.Items(k).PhreaticLine();
      line.Clear();
      if (counts[2 * k + 1] <= 0) continue;
      const int m = counts[2 * k + 2];
      for (int s = 0; s + 1 < m; ++s)
        AppendSegment(line, points[offset + 2 * s], points[offset + 2 * s + 1], points[offset + 2 * s + 2],
                      points[offset + 2 * s + 3]);
      offset += 2 * std::max(m, 0);
    }
  }
  if (general.Present) {
    if (general.Count() % 4 != 0) FHost.AddError(WrongSize("WXX.PHREATFR"));
    dataModel.IPhreaticLine().Clear();
    for (int i = 0; i + 1 < general.Count(); i += 2) dataModel.IPhreaticLine().Add(general[i], general[i + 1], 0);
  }
}

void TResult2DStructureReader::ReadGroundwaterFlowBoundaries() {
  if (FHost.HasErrors()) return;
  files::TBinaryFile* file = FHost.StepFile() != nullptr ? FHost.StepFile() : FHost.WaterFile();
  const TBlockValues<std::int32_t> block = Integers(file, "GWFBC__");
  if (!block.HasValues()) return;
  if (block.Count() % 4 != 0) return FHost.AddError(WrongSize("XXX.GWFBC__I"));
  model::TBoundaryConditions& conditions = FHost.DataModel().BoundaryConditions();
  for (int q = 0; q < block.Count() / 4; ++q) {
    const std::int32_t node = block[4 * q];
    switch (block[4 * q + 1]) {
      case 0: conditions.SeepageNodes().Add(node); break;
      case 1: conditions.ClosedNodes().Add(node); break;
      case 2: conditions.HeadNodes().Add(node); break;
      default: break;
    }
  }
}

void TResult2DStructureReader::ReadFlowBoundaryNodes() {
  if (!Ready(FHost.WaterFile())) return;
  TDataModel& dataModel = FHost.DataModel();
  objectmodel::TVrkIntegerList& flow = dataModel.BoundaryConditions().FlowNodes();
  flow.Clear();
  const TBlockValues<std::int32_t> block = Integers(FHost.WaterFile(), "GWRANDV");
  if (!block.HasValues()) return;
  const std::set<std::int32_t> closed(block.Values.begin(), block.Values.end());
  const std::vector<std::int32_t>& contour = dataModel.Contour();
  const std::size_t sideNodes = static_cast<std::size_t>(std::max(dataModel.GenInfo().NrSideNodes, 1));
  for (std::size_t start = 0; start + sideNodes <= contour.size(); start += sideNodes) {
    bool open = false;
    for (std::size_t k = 0; k < sideNodes; ++k) open = open || closed.count(contour[start + k]) == 0;
    if (open)
      for (std::size_t k = 0; k < sideNodes; ++k) flow.Add(contour[start + k]);
  }
}

void TResult2DStructureReader::ReadConsolidationNodes() {
  if (!Ready(FHost.WaterFile())) return;
  objectmodel::TVrkIntegerList& nodes = FHost.DataModel().BoundaryConditions().ConsolidationNodes();
  nodes.Clear();
  for (std::int32_t node : Integers(FHost.WaterFile(), "CLSCONS").Values) nodes.Add(node);
}

// ---- wells and drains ----

void TResult2DStructureReader::ReadDrainHeads() {
  TDataModel& dataModel = FHost.DataModel();
  if (!Ready(FHost.WaterFile()) || !dataModel.ShouldReadStructures()) return;
  const TBlockValues<std::int32_t> active = Integers(FHost.WaterFile(), "DRAINLA");
  const TBlockValues<double> heads = Doubles(FHost.WaterFile(), "DRAINLH");
  if (!active.HasValues() || !heads.HasValues()) return;
  for (model::TStructure* structure : dataModel.GetStructureTypeList(model::fsDrain)) {
    auto* drain = dynamic_cast<model::TStructureDrain*>(structure);
    if (drain == nullptr) continue;
    const int c = drain->ChainNo();
    bool enabled = c >= 1 && c <= active.Count() && active[c - 1] != 0;
    if (c >= 1 && c <= heads.Count())
      drain->SetHead(heads[c - 1]);
    else
      enabled = false;
    drain->SetEnabled(enabled);
  }
}

void TResult2DStructureReader::ReadDrainDischarges() {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<double> block = Doubles(FHost.StepFile(), "DRN_DIS");
  if (!block.HasValues()) return;
  for (model::TStructure* structure : FHost.DataModel().StructureList()) {
    auto* drain = dynamic_cast<model::TStructureDrain*>(structure);
    if (drain == nullptr) continue;
    const int c = drain->ChainNo();
    drain->SetTotalDischarge(c >= 1 && c <= block.Count() ? block[c - 1] : 0.0);
  }
}

void TResult2DStructureReader::ReadWellDischarges() {
  TDataModel& dataModel = FHost.DataModel();
  if (!Ready(FHost.WaterFile()) || !dataModel.ShouldReadStructures()) return;
  const TBlockValues<double> block = Doubles(FHost.WaterFile(), "WELLSPR");
  if (!block.HasValues()) return;
  model::TStructureList& wells = dataModel.GetStructureTypeList(model::fsWell);
  const int stride = block.Count() == 3 * DistinctChainCount(wells) ? 3 : 2;
  for (model::TStructure* structure : wells) {
    auto* well = dynamic_cast<model::TStructureWell*>(structure);
    if (well == nullptr) continue;
    const std::int64_t c = well->ChainNo();
    if (c < 1 || stride * c - 1 >= block.Count()) {
      well->SetEnabled(false);
      continue;
    }
    const int at = static_cast<int>(stride * (c - 1));
    well->SetQWell(block[at]);
    well->SetHead(block[at + 1]);
    well->SetEnabled(std::abs(block[at]) > 1e-8);
  }
}

void TResult2DStructureReader::ReadWellDischarge() {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<double> block = Doubles(FHost.StepFile(), "WLL_DIS");
  if (!block.HasValues()) return;
  for (model::TStructure* structure : FHost.DataModel().StructureList()) {
    auto* well = dynamic_cast<model::TStructureWell*>(structure);
    if (well == nullptr) continue;
    const int r = well->ChainNo();
    well->SetTotalDischarge(r >= 1 && r <= block.Count() ? block[r - 1] : 0.0);
  }
}

}  // namespace vrk::results
