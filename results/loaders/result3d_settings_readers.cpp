// The settings and bookkeeping of a 3D step: calculation type and kernel
// version from the header, load and water file numbers, calculation
// information and reached values, cut-offs, clusters, soil activity and the
// material sets of the structures.
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

#include "files/project/phase_results.h"
#include "model/definitions/iter_info.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/calculation_settings.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"

namespace vrk::results {

using model::TStructureType;

namespace {

// The structure blocks of a phase, in the order the enabled structures are
// recorded.
constexpr std::array<std::pair<std::string_view, TStructureType>, 7> kPhaseStructureBlocks{{
    {"FSBEAMS", model::fsBeam},
    {"FSPLATS", model::fsPlate},
    {"FSINTFS", model::fsInterface},
    {"FSANCHS", model::fsNodeToNodeAnchor},
    {"FSEPILS", model::fsEmbeddedPile},
    {"GEOGRDS", model::fsGeoGrid},
    {"FSSUP1S", model::fsPointSupport},
}};

// |value|; the smallest integer, which has none, counts as no material.
std::int32_t AbsoluteMaterial(std::int32_t value) {
  return value == std::numeric_limits<std::int32_t>::min() ? 0 : std::abs(value);
}

}  // namespace

void TResult3DLoader::ReadCalculationType(model::TCalcInfo& calcInfo) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  static constexpr std::array<std::pair<std::string_view, model::TCalculationType>, 8> kKeyWords{{
      {"PLAS", model::calPlastic},
      {"UPDA", model::calUpdatedMesh},
      {"ELAS", model::calElastic},
      {"CONS", model::calConsolidation},
      {"VISK", model::calViscous},
      {"MENU", model::calInitial},
      {"GWAT", model::calGroundwater},
      {"DYNA", model::calDynamic},
  }};
  const std::string& header = FXXXBinFile->Header();
  calcInfo.CalculationType = model::calInitial;
  for (const auto& [word, type] : kKeyWords)
    if (header.find(word) != std::string::npos) calcInfo.CalculationType = type;
  calcInfo.UpdatedMesh = calcInfo.CalculationType == model::calUpdatedMesh;
}

void TResult3DLoader::ReadKernelVersion() {
  if (FXXXBinFile == nullptr) return;
  // The header is filled up to its 80 bytes with end-of-file marks, which
  // are no part of the text.
  std::string header = FXXXBinFile->Header();
  while (!header.empty() && (header.back() == '\x1a' || header.back() == '\0')) header.pop_back();
  const std::string line = header.substr(0, header.find('\r'));
  if (line.size() <= 23) return;
  const std::string rest = line.substr(22);
  const std::size_t space = rest.find(' ');
  FDataModel.CalcInfo().KernelVersion = space == std::string::npos ? rest : rest.substr(space + 1);
}

void TResult3DLoader::Read64BitFlag() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  FDataModel.CalcInfo().Is64Bits = IntegerBlock(FXXXBinFile.get(), "64BVERS") != nullptr;
}

void TResult3DLoader::ReadLoadFileNumber() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TIntegerBlock* block = IntegerBlock(FXXXBinFile.get(), "LXXFILE");
  if (block == nullptr) return;
  // Without a value there is no number to take; the files of the phase
  // must not be guessed.
  if (block->Count() == 0) {
    AddWrongSize("XXX", *block);
    return;
  }
  FDataModel.SetLFile(block->GetValue(0));
  FDataModel.SetWFile(block->GetValue(0));
}

void TResult3DLoader::ReadWaterFileNumber() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TIntegerBlock* block = IntegerBlock(FXXXBinFile.get(), "SITGWNS");
  if (block == nullptr) return;
  if (block->Count() == 0) {
    AddWrongSize("XXX", *block);
    return;
  }
  FDataModel.SetWFile(block->GetValue(0));
}

void TResult3DLoader::ReadCalculationInfo(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "CALINFO");
  if (block == nullptr) return;
  if (block->Count() < 3) {
    AddWrongSize("XXX", *block);
    return;
  }
  reached.ExtraPol = block->GetValue(0);
  calcInfo.FacPre = block->GetValue(1);
  reached.RelStiff = block->GetValue(2);
}

void TResult3DLoader::ReadMultipliers(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "MULTIPN");
  if (block == nullptr) return;
  if (block->Count() != 26) {
    AddWrongSize("XXX", *block);
    return;
  }
  const std::vector<double> v = Values(*block);
  calcInfo.MTime = v[3];
  calcInfo.MDynTime = v[5];
  reached.MStage = calcInfo.FacPre * v[6];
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

void TResult3DLoader::ReadPseudoStaticAcceleration(model::TReached& reached) {
  reached.PseudoStaticAccelerationX = 0;
  reached.PseudoStaticAccelerationY = 0;
  reached.PseudoStaticAccelerationZ = 0;
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "PSEUDOA");
  if (block == nullptr) return;
  if (block->Count() != 3) {
    AddWrongSize("XXX", *block);
    return;
  }
  reached.PseudoStaticAccelerationX = block->GetValue(0);
  reached.PseudoStaticAccelerationY = block->GetValue(1);
  reached.PseudoStaticAccelerationZ = block->GetValue(2);
}

void TResult3DLoader::ReadIterationInfo(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "ITERINF");
  if (block == nullptr) return;
  constexpr int kColumns = model::TIterInfo::kValueCount;
  if (block->Count() % kColumns != 0) {
    AddWrongSize("XXX", *block);
    return;
  }
  const std::vector<double> v = Values(*block);
  const std::size_t n = v.size() / kColumns;
  std::vector<model::TIterInfo>& records = calcInfo.IterInfo();
  records.clear();
  records.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < kColumns; ++k) records[i].Data[k] = v[i + k * n];
  if (n > 0) reached.GlobalError = v[n - 1];
}

void TResult3DLoader::ReadReachedForces(model::TReached& reached) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "FORCES_");
  if (block == nullptr) return;
  if (block->Count() < 3) {
    AddWrongSize("XXX", *block);
    return;
  }
  reached.ForceX = block->GetValue(0);
  reached.ForceY = block->GetValue(1);
  reached.ForceZ = block->GetValue(2);
}

void TResult3DLoader::ReadCutoffSettings() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  model::TCalcInfo& calcInfo = FDataModel.CalcInfo();
  calcInfo.UseTensionCutoff = false;
  if (files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "PPTCOPC"); block && block->Count() == 1) {
    calcInfo.UseTensionCutoff = true;
    calcInfo.TensionCutoffValue = block->GetValue(0);
  }
  if (files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "CAVCUTO"); block && block->Count() == 1) {
    calcInfo.UseCavitationCutoff = true;
    calcInfo.CavitationCutoffValue = block->GetValue(0);
  }
}

void TResult3DLoader::ReadDryClusters() {
  if (HasErrors() || FWXXBinFile == nullptr) return;
  files::TIntegerBlock* block = IntegerBlock(FWXXBinFile.get(), "CLUSDRY");
  if (!HasValues(block)) return;
  model::TClusterList& clusters = FDataModel.Clusters();
  if (block->Count() != clusters.Count()) {
    AddWrongSize("XXX.CLUSDRYI");
    return;
  }
  const std::vector<std::int32_t> v = Values(*block);
  for (int i = 0; i < clusters.Count(); ++i) clusters.Items(i).SetIsDry(v[static_cast<std::size_t>(i)] == 1);
}

void TResult3DLoader::ReadClusterInfo() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TIntegerBlock* block = IntegerBlock(FXXXBinFile.get(), "CLUSINF");
  if (!HasValues(block)) return;
  model::TClusterList& clusters = FDataModel.Clusters();
  if (block->Count() != 3LL * clusters.Count()) {
    AddWrongSize("XXX.CLUSINF");
    return;
  }
  const std::vector<std::int32_t> v = Values(*block);
  for (int i = 0; i < clusters.Count(); ++i) {
    const model::TCluster* cluster = &clusters.Items(i);
    if (cluster->HasSoil() && cluster->Material() != nullptr && cluster->IsActive())
      FDataModel.StateParameters().SetStateParameterCount(cluster->SoilMatNo(), v[static_cast<std::size_t>(3 * i + 1)]);
  }
}

void TResult3DLoader::ReadClusterVolumes() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* initial = DoubleBlock(FXXXBinFile.get(), "V0CLUST");
  if (initial == nullptr) return;
  files::TDoubleBlock* change = DoubleBlock(FXXXBinFile.get(), "DVOLCLU");
  model::TClusterList& clusters = FDataModel.Clusters();
  const int n = clusters.Count();
  // An empty "V0CLUST" has no volume to give any cluster.
  if (initial->Count() != n) AddWrongSize("XXX", *initial);
  if (HasValues(change) && change->Count() != 2 * n) AddWrongSize("XXX", *change);
  if (HasErrors()) return;
  const std::vector<double> volumes = Values(*initial);
  const std::vector<double> changes = HasValues(change) ? Values(*change) : std::vector<double>{};
  for (int i = 0; i < n; ++i) {
    model::TCluster* cluster = &clusters.Items(i);
    const auto at = static_cast<std::size_t>(i);
    cluster->SetVolume(volumes[at]);
    cluster->SetddVolume(changes.empty() ? 0.0 : changes[at]);
    cluster->SetdVolume(changes.empty() ? 0.0 : changes[at + static_cast<std::size_t>(n)]);
  }
}

void TResult3DLoader::ReadSoilActivity() {
  if (HasErrors() || (FXXXBinFile == nullptr && FLXXBinFile == nullptr)) return;
  files::TIntegerBlock* block = IntegerBlock(FXXXBinFile.get(), "FSSOILS");
  std::string_view label = "XXX";
  if (block == nullptr) {
    block = IntegerBlock(FLXXBinFile.get(), "FSSOILS");
    label = "LXX";
  }
  if (!HasValues(block)) return;
  model::TSoilElemList& elements = FDataModel.SoilElementList();
  if (block->Count() != elements.Count()) {
    AddWrongSize(label, *block);
    return;
  }
  const std::vector<std::int32_t> v = Values(*block);
  const std::int32_t first = v.empty() ? 0 : v[0];
  auto materialOf = [](std::int32_t value) {
    const std::int32_t material = AbsoluteMaterial(value);
    return material > 0 ? material : 1;
  };
  model::TClusterList& clusters = FDataModel.Clusters();
  for (int i = 0; i < clusters.Count(); ++i) {
    clusters.Items(i).SetDoDraw(false);
    clusters.Items(i).SetSoilMatNo(materialOf(first));
  }
  for (int i = 0; i < elements.Count(); ++i) {
    model::TSoilElem* element = elements.Items(i);
    if (element == nullptr) continue;
    if (element->IsFiltered()) {
      element->SetIsActive(false);
      continue;
    }
    const std::int32_t value = v[static_cast<std::size_t>(i)];
    if (value >= 0)
      for (model::TNode* node : element->Nodes())
        if (node != nullptr) node->SetIsSoilNode(true);
    element->SetIsActive(value >= 0);
    if (model::TCluster* cluster = element->Cluster()) {
      cluster->SetDoDraw(value > 0);
      cluster->SetSoilMatNo(materialOf(value));
    }
  }
}

void TResult3DLoader::ReadStructureMaterialSets() {
  if (HasErrors()) return;
  static constexpr std::array<std::pair<std::string_view, TStructureType>, 6> kBlocks{{
      {"FSBEAMS", model::fsBeam},
      {"FSPLATS", model::fsPlate},
      {"GEOGRDS", model::fsGeoGrid},
      {"FSINTFS", model::fsInterface},
      {"FSANCHS", model::fsNodeToNodeAnchor},
      {"FSSUP1S", model::fsPointSupport},
  }};
  for (const auto& [name, type] : kBlocks) {
    files::TIntegerBlock* block =
        FXXXBinFile != nullptr ? IntegerBlock(FXXXBinFile.get(), name) : IntegerBlock(FLXXBinFile.get(), name);
    if (HasValues(block)) ReadStructureMaterialSet(*block, type);
  }
  ReadEmbeddedBeamMaterialSets();
}

void TResult3DLoader::ReadStructureMaterialSet(files::TIntegerBlock& materialSets, TStructureType structureType) {
  const std::vector<std::int32_t> v = Values(materialSets);
  model::TStructureList& structures = FDataModel.StructureList();
  std::size_t i = 0;
  for (int s = 0; s < structures.Count(); ++s) {
    model::TStructure* structure = structures.Items(s);
    if (structure == nullptr || structure->StructureType() != structureType) continue;
    if (i >= v.size()) {
      AddWrongSize(materialSets.Name());
      return;
    }
    structure->SetEnabled(v[i] >= 0);
    structure->SetMaterialID(AbsoluteMaterial(v[i]));
    ++i;
  }
}

void TResult3DLoader::ReadEmbeddedBeamMaterialSets() {
  if (HasErrors()) return;
  files::TIntegerBlock* block =
      FXXXBinFile != nullptr ? IntegerBlock(FXXXBinFile.get(), "FSEPILS") : IntegerBlock(FLXXBinFile.get(), "FSEPILS");
  if (!HasValues(block)) return;
  const std::vector<std::int32_t> v = Values(*block);
  model::TStructureList& structures = FDataModel.StructureList();
  std::size_t i = 0;
  for (int s = 0; s < structures.Count(); ++s) {
    model::TStructure* structure = structures.Items(s);
    if (structure == nullptr || (structure->StructureType() != model::fsEmbeddedPile &&
                                 structure->StructureType() != model::fsAnchorGroutBody))
      continue;
    // More embedded structures than values: the rest keep their state
    // rather than reading past the block.
    if (i >= v.size()) {
      AddWrongSize("XXX", *block);
      return;
    }
    structure->SetEnabled(v[i] > 0);
    structure->SetMaterialID(AbsoluteMaterial(v[i]));
    ++i;
  }
}

void TResult3DLoader::ReadPhaseEnabledStructures(files::TPhaseResult& phaseResult) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  for (const auto& [name, type] : kPhaseStructureBlocks) {
    files::TIntegerBlock* block = IntegerBlock(FXXXBinFile.get(), name);
    if (!HasValues(block)) continue;
    const std::vector<std::int32_t> v = Values(*block);
    objectmodel::TVrkIntegerList& enabled = phaseResult.GetEnabledStructures(type);
    for (std::size_t p = 0; p < v.size(); ++p)
      if (v[p] >= 0) enabled.Add(static_cast<std::int32_t>(p + 1));
  }
}

}  // namespace vrk::results
