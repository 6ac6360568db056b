#include "results/loaders/result3d_loader.h"

#include <algorithm>
#include <filesystem>

#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TCallType;

namespace {

template <typename TBlock, typename T>
std::optional<std::vector<T>> ReadStridedList(std::string_view name, files::TBinaryFile* file, int stride,
                                              files::TBlockType type) {
  if (file == nullptr) return std::nullopt;
  auto* block = dynamic_cast<TBlock*>(file->GetByName(name, type));
  if (block == nullptr) return std::nullopt;
  const int step = std::max(stride, 1);
  const int count = block->Count();
  std::vector<T> all(static_cast<std::size_t>(count));
  block->CopyValuesToBuffer(all.data(), 0, count);
  std::vector<T> list;
  list.reserve(static_cast<std::size_t>(count / step));
  for (int i = 0; i + step <= count; i += step) list.push_back(all[static_cast<std::size_t>(i)]);
  if (step == 1) list.resize(static_cast<std::size_t>(count));
  return list;
}

std::string FillPattern(std::string_view pattern, std::string_view argument) {
  std::string text = runtime::TranslateUiText(pattern);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace

// ---- TBlockLoader ----

std::optional<std::vector<std::int32_t>> TBlockLoader::ReadIntegerList(std::string_view name,
                                                                       files::TBinaryFile* file, int stride) {
  return ReadStridedList<files::TIntegerBlock, std::int32_t>(name, file, stride, files::btInteger);
}

std::optional<std::vector<double>> TBlockLoader::ReadDoubleList(std::string_view name, files::TBinaryFile* file,
                                                                int stride) {
  return ReadStridedList<files::TDoubleBlock, double>(name, file, stride, files::btDouble);
}

// ---- construction, messages ----

TResult3DLoader::TResult3DLoader(files::TProjectDir& projectDir, TDataModel& dataModel)
    : FProjectDir(projectDir), FDataModel(dataModel), FResultData(dataModel.ResultData()) {}

TResult3DLoader::~TResult3DLoader() = default;

std::string TResult3DLoader::ErrorText() const {
  std::string text;
  for (const std::string& line : FErrorList) text += line + "\n";
  return text;
}

void TResult3DLoader::AddWrongSize(std::string_view label, const files::TVirtualBlock& block) {
  AddWrongSize(std::string(label) + "." + block.FullName());
}

void TResult3DLoader::AddWrongSize(std::string_view qualifiedName) {
  AddError(FillPattern("Wrong size of %s", qualifiedName));
}

// ---- block access ----

files::TDoubleBlock* TResult3DLoader::DoubleBlock(files::TBinaryFile* file, std::string_view name) {
  if (file == nullptr) return nullptr;
  return dynamic_cast<files::TDoubleBlock*>(file->GetByName(name, files::btDouble));
}

files::TIntegerBlock* TResult3DLoader::IntegerBlock(files::TBinaryFile* file, std::string_view name) {
  if (file == nullptr) return nullptr;
  return dynamic_cast<files::TIntegerBlock*>(file->GetByName(name, files::btInteger));
}

std::vector<double> TResult3DLoader::Values(files::TDoubleBlock& block) {
  std::vector<double> values(static_cast<std::size_t>(block.Count()));
  block.CopyValuesToBuffer(values.data(), 0, block.Count());
  return values;
}

std::vector<std::int32_t> TResult3DLoader::Values(files::TIntegerBlock& block) {
  std::vector<std::int32_t> values(static_cast<std::size_t>(block.Count()));
  block.CopyValuesToBuffer(values.data(), 0, block.Count());
  return values;
}

// ---- soil stress points ----

int TResult3DLoader::NInt() const { return FDataModel.GenInfo().NrStressPointsPerElement; }

int TResult3DLoader::SoilElementCount() const {
  return const_cast<TDataModel&>(FDataModel).SoilElementList().Count();
}

bool TResult3DLoader::CollectSoilStressPoints(std::string_view qualifiedName, std::int64_t count,
                                              int valuesPerPoint, std::optional<int> capacity,
                                              std::vector<TSPTarget>& targets) {
  targets.clear();
  const int nInt = NInt();
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  targets.reserve(static_cast<std::size_t>(std::max(0, elements.Count())) * static_cast<std::size_t>(std::max(0, nInt)));
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    if (element == nullptr || element->IsFiltered()) continue;
    for (int k = 0; k < nInt; ++k) {
      const std::int64_t position = static_cast<std::int64_t>(e) * nInt + k;
      if ((position + 1) * valuesPerPoint > count) {
        AddWrongSize(qualifiedName);
        return false;
      }
      model::TStressPoint* point = element->GetStressPoint(k);
      if (point == nullptr || (capacity && point->ID() >= *capacity)) {
        AddError(FillPattern("Wrong size of %s", qualifiedName) + ": " + runtime::TranslateUiText("stress point") +
                 " " + std::to_string(static_cast<std::int64_t>(element->GlobalID().AsZeroBasedIndex()) *
                                          element->NrStressPoints() +
                                      k + 1) +
                 " " + runtime::TranslateUiText("has no place in the results"));
        return false;
      }
      targets.push_back({position, point->ID(), point});
    }
  }
  return true;
}

// ---- files ----

bool TResult3DLoader::H00CallType() const {
  const auto callType = static_cast<int>(FDataModel.CallType());
  return callType == 1 || callType == 2 || callType == 9;
}

bool TResult3DLoader::StepFileAllowed(std::int32_t step) const {
  const TCallType callType = FDataModel.CallType();
  return step >= 0 && (callType == TCallType::CalculationResults || callType == TCallType::CurveResults ||
                       callType == TCallType::PreviewIntermediateResults);
}

void TResult3DLoader::OpenFile(std::unique_ptr<files::TBinaryFile>& file, const std::string& fileName,
                               files::TCacheMode cacheMode) {
  file.reset();
  std::error_code error;
  if (fileName.empty() || !std::filesystem::is_regular_file(files::RemoveLongPathPrefix(fileName), error)) return;
  try {
    file = std::make_unique<files::TBinaryFile>(fileName, cacheMode, files::imFullIndex);
  } catch (const runtime::EVrkError& e) {
    AddError(e.what());
    file.reset();
  }
}

void TResult3DLoader::OpenStepFile(std::int32_t step) {
  FXXXBinFile.reset();
  if (!StepFileAllowed(step)) return;
  OpenFile(FXXXBinFile, FProjectDir.GetXXX(step), files::cmCacheOnDemand);
}

std::string TResult3DLoader::LoadFileName() {
  return H00CallType() ? FProjectDir.H00() : FProjectDir.GetLXX(FDataModel.LFile());
}

void TResult3DLoader::StepDerivedNumbers() {
  ReadLoadFileNumber();
  ReadWaterFileNumber();
}

void TResult3DLoader::CloseFiles() {
  FWXXBinFile.reset();
  FLXXBinFile.reset();
  FXXXBinFile.reset();
}

// ---- entry points ----

void TResult3DLoader::Guarded(const std::function<void()>& read) {
  // A lazily read file can still turn out damaged when a block's values are
  // first read; the call then ends with that message instead of raising.
  try {
    read();
  } catch (const runtime::EVrkError& e) {
    AddError(e.what());
  }
}

bool TResult3DLoader::Load() {
  OpenStepFile(FDataModel.Step());
  StepDerivedNumbers();
  FWXXBinFile.reset();
  if (FDataModel.ShouldHaveIsoLevel()) OpenFile(FWXXBinFile, FProjectDir.GetWXX(FDataModel.WFile()), files::cmCacheOnDemand);
  FDataModel.SetStressInStressPoints(true);
  if (!objectmodel::HiddenSettingEnabled("OUTPUT_RODKIN")) {
    FLXXBinFile.reset();
    const std::string loadFile = LoadFileName();
    std::error_code error;
    if (std::filesystem::is_regular_file(files::RemoveLongPathPrefix(loadFile), error)) {
      OpenFile(FLXXBinFile, loadFile, files::cmInMemory);
    } else {
      const TCallType callType = FDataModel.CallType();
      if (!H00CallType() && callType != TCallType::PreviewIntermediateResults)
        AddError(runtime::TranslateUiText("Unable To find") + ": " +
                 files::RemoveLongPathPrefix(FProjectDir.GetLXX(FDataModel.LFile())));
    }
    Guarded([this] { ReadAll(); });
  }
  const bool ok = !HasErrors();
  CloseFiles();
  return ok;
}

bool TResult3DLoader::LoadResultGroups(TResultGroupSet groups) {
  OpenStepFile(FDataModel.Step());
  StepDerivedNumbers();
  FWXXBinFile.reset();
  if (!H00CallType()) OpenFile(FWXXBinFile, FProjectDir.GetWXX(FDataModel.WFile()), files::cmCacheOnDemand);
  OpenFile(FLXXBinFile, LoadFileName(), files::cmCacheOnDemand);
  Guarded([this, groups] { ReadResultGroups(groups); });
  const bool ok = !HasErrors();
  CloseFiles();
  return ok;
}

void TResult3DLoader::LoadPhaseSettings() {
  OpenStepFile(FDataModel.Step());
  StepDerivedNumbers();
  FXXXBinFile.reset();
}

bool TResult3DLoader::LoadStepResults(files::TStepResult& stepResult) {
  OpenStepFile(stepResult.StepNr());
  Guarded([this, &stepResult] {
    model::TCalcInfo& calcInfo = *stepResult.CalcInfo();
    model::TReached& reached = *stepResult.Reached();
    ReadCalculationType(calcInfo);
    if (stepResult.IsPhaseStep() && stepResult.PhaseResult() != nullptr)
      ReadPhaseEnabledStructures(*stepResult.PhaseResult());
    ReadCalculationInfo(calcInfo, reached);
    ReadMultipliers(calcInfo, reached);
    ReadIterationInfo(calcInfo, reached);
    ReadReachedForces(reached);
  });
  const bool ok = !HasErrors();
  FXXXBinFile.reset();
  return ok;
}

// ---- the order of the readers ----

void TResult3DLoader::ReadAll() {
  ReadCalculationType(FDataModel.CalcInfo());
  ReadKernelVersion();
  Read64BitFlag();
  MarkAbsentResults();
  ReadSoilActivity();
  ReadClusterInfo();
  ReadDryClusters();
  ReadClusterVolumes();
  ReadCutoffSettings();
  // Flow boundaries and connections: structure reader (rows 10, 11).
  ReadStructureMaterialSets();
  FDataModel.FillStructureTypeList();
  // Tunnel contraction and fixities: structure reader (rows 14, 15).
  ReadPlasticPoints();
  // Beam, embedded beam and plate plastic points: structure reader.
  ReadPlasticPointHistory();
  // Interface plastic history: structure reader.
  ReadResultGroups(FDataModel.LoadedResultGroups());
  FDataModel.StructureList().CreateForces();
  // Water loads (not for curve results): structure reader.
  const TCallType callType = FDataModel.CallType();
  FDataModel.SetStressInStressPoints(FDataModel.StressInStressPoints() && callType != TCallType::WaterPreview &&
                                     callType != TCallType::Preview);
  // Loads, prescribed displacements, structure forces, anchors, wells,
  // drains, contraction and rigid bodies: structure reader and result
  // loader base (rows 26 to 57).
  ReadCalculationInfo(FDataModel.CalcInfo(), FDataModel.Reached());
  ReadMultipliers(FDataModel.CalcInfo(), FDataModel.Reached());
  ReadPseudoStaticAcceleration(FDataModel.Reached());
  ReadIterationInfo(FDataModel.CalcInfo(), FDataModel.Reached());
  ReadReachedForces(FDataModel.Reached());
  // Safety data: result loader base (row 63).
}

void TResult3DLoader::ReadResultGroups(TResultGroupSet groups) {
  if (groups.Contains(rgTotalDisplacements)) {
    ReadTotalDisplacements();
    ReadExtremes("UEXTRCA", cegTotalDisplacement, 7);
  }
  if (groups.Contains(rgPhaseDisplacements)) {
    ReadNodeVectors("DUTOTPH", model::ctPUtot, 3, 0, true);
    ReadExtremes("UEXTRPH", cegPhaseDisplacement, 5);
  }
  if (groups.Contains(rgSumPhaseDisplacements)) ReadSumPhaseDisplacements();
  if (groups.Contains(rgIncrementalDisplacements)) ReadNodeVectors("DUTOT__", model::ctdUtot, 3, 0, true);
  if (groups.Contains(rgAccelerations)) {
    ReadAccelerationsOrCombined();
    ReadExtremes("AEXTRPH", cegPhaseAcceleration, 5);
    ReadExtremes("AEXTRCA", cegTotalAcceleration, 7);
  }
  if (groups.Contains(rgVelocities)) {
    ReadVelocitiesOrCombined();
    ReadExtremes("VEXTRPH", cegPhaseVelocity, 5);
    ReadExtremes("VEXTRCA", cegTotalVelocity, 7);
  }
  FDataModel.SetStressInStressPoints(true);
  if (groups.Contains(rgStresses)) ReadSoilStresses();
  if (groups.Contains(rgPreconsolidationStress))
    ReadSPValues("CAMDPMD", FResultData.SPValueBuffer(rgPreconsolidationStress), false);
  CheckNodeStresses();
  if (groups.Contains(rgPhaseActivePorePressure))
    ReadSPValues("PHWPACT", FResultData.SPValueBuffer(rgPhaseActivePorePressure), true);
  if (groups.Contains(rgExcessPorePressure)) {
    ReadExcessPorePressure();
    ReadSPPair("EPPEXTP", FResultData.PExcessPhaseMin(), FResultData.PExcessPhaseMax());
    ReadSPPair("EPPEXTR", FResultData.PExcessTotalMin(), FResultData.PExcessTotalMax());
  }
  if (groups.Contains(rgInitialPrincipalStress)) ReadInitialStress();
  if (groups.Contains(rgSteadyPorePressure)) ReadSteadyPorePressure(groups);
  if (groups.Contains(rgSaturation)) ReadSPValues("DSATURA", FResultData.SPValueBuffer(rgSaturation), true);
  if (groups.Contains(rgEffectiveSaturation)) ReadEffectiveSaturation();
  if (groups.Contains(rgGroundwaterFlow)) {
    ReadGroundwaterFlow();
    // Interface water flow ("QINTNS_"): structure reader.
  }
  if (groups.Contains(rgHydraulicGradient)) ReadHydraulicGradient();
  if (groups.Contains(rgFlowEPP)) ReadSPVectors("FLOWEPP", FResultData.FlowEPPVectorData(), false, true);
  if (groups.Contains(rgRelativePermeability))
    ReadSPValues("RELPERM", FResultData.SPValueBuffer(rgRelativePermeability), true);
  if (groups.Contains(rgActualPermeability))
    ReadSPVectors("KXKYRES", FResultData.ActualPermeabilityData(), true, true);
  if (groups.Contains(rgVapourFlux)) ReadSPVectors("VAPOFLX", FResultData.VapourFluxData(), true, true);
  if (groups.Contains(rgStateParameters)) ReadStateParameters();
  if (groups.Contains(rgStiffness) || groups.Contains(rgCohesion)) ReadStiffnessAndCohesion(groups);
  if (groups.Contains(rgHardeningParameter) && FDataModel.LoadedResultGroups().Contains(rgHardeningParameter))
    ReadSPValues("DUNCANH", FResultData.SPValueBuffer(rgHardeningParameter), false);
  if (groups.Contains(rgASSGammaP) || groups.Contains(rgASSRKappa)) ReadASSStateValues(groups);
  ReadSpatialVariationResults(groups);
  ReadContinuousNodePairs();
}

void TResult3DLoader::ReadContinuousNodePairs() {
  if (FXXXBinFile == nullptr) return;
  TContinuousNodePairs& pairs = FDataModel.ContinuousNodePairs();
  pairs.clear();
  const std::optional<std::vector<std::int32_t>> list = TBlockLoader::ReadIntegerList("PLATEPA", FXXXBinFile.get(), 1);
  if (!list) return;
  model::TNodeList& nodes = FDataModel.Nodes();
  bool reported = false;
  for (std::size_t k = 0; 2 * k + 1 < list->size(); ++k) {
    const model::TNode* from = nodes.GetNodeByID((*list)[2 * k]);
    const model::TNode* to = nodes.GetNodeByID((*list)[2 * k + 1]);
    if (from == nullptr || to == nullptr) {
      // A pair naming no node would leave a dangling entry for the smoothing.
      if (!reported)
        AddError(FillPattern("Wrong size of %s", "XXX.PLATEPAI") + ": " + runtime::TranslateUiText("node") + " " +
                 std::to_string(from == nullptr ? (*list)[2 * k] : (*list)[2 * k + 1]) + " " +
                 runtime::TranslateUiText("does not exist"));
      reported = true;
      continue;
    }
    pairs[from] = to;
  }
}

}  // namespace vrk::results
