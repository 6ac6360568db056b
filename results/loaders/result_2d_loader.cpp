#include "results/loaders/result_2d_loader.h"

#include <filesystem>
#include <system_error>

#include "files/binary_file.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "model/definitions/mpm_mode.h"
#include "model/phases/calculation_settings.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/errors.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results::loaders {

namespace {

class TProjectDirStepFileNames final : public IStepFileNames {
 public:
  explicit TProjectDirStepFileNames(files::TProjectDir& projectDir) : FProjectDir(projectDir) {}
  std::string GetXXX(int step) override { return FProjectDir.GetXXX(step); }
  std::string GetNXX(int step) override { return FProjectDir.GetNXX(step); }
  std::string GetWXX(int phase) override { return FProjectDir.GetWXX(phase); }
  std::string GetLXX(int phase) override { return FProjectDir.GetLXX(phase); }
  std::string GetH00() override { return FProjectDir.H00(); }

 private:
  files::TProjectDir& FProjectDir;
};

bool IsStepResultCall(model::TCallType callType) {
  return callType == model::TCallType::CalculationResults || callType == model::TCallType::CurveResults ||
         callType == model::TCallType::PreviewIntermediateResults;
}

bool ReadsH00(model::TCallType callType) {
  return callType == model::TCallType::GeneratedMesh || callType == model::TCallType::MeshPointSelection ||
         static_cast<int>(callType) == 9;
}

bool FileExists(const std::string& fileName) {
  std::error_code error;
  return !fileName.empty() && std::filesystem::is_regular_file(fileName, error);
}

}  // namespace

std::string StepHeaderText(const files::TBinaryFile& file) {
  const std::string& header = file.Header();
  return header.substr(0, header.find_first_of(std::string_view("\x1A\0", 2)));
}

std::unique_ptr<IStepFileNames> ProjectDirFileNames(files::TProjectDir& projectDir) {
  return std::make_unique<TProjectDirStepFileNames>(projectDir);
}

TResult2DLoader::TResult2DLoader(std::unique_ptr<IStepFileNames> fileNames, TDataModel& dataModel)
    : FFileNames(std::move(fileNames)), FDataModel(dataModel), FResultData(dataModel.ResultData()) {}

TResult2DLoader::TResult2DLoader(files::TProjectDir& projectDir, TDataModel& dataModel)
    : TResult2DLoader(ProjectDirFileNames(projectDir), dataModel) {}

TResult2DLoader::~TResult2DLoader() = default;

std::string TResult2DLoader::ErrorText() const {
  std::string text;
  for (const std::string& line : FErrorList) {
    text += line;
    text += '\n';
  }
  return text;
}

void TResult2DLoader::AddError(std::string message) { FErrorList.push_back(std::move(message)); }

void TResult2DLoader::AddWrongSize(const std::string& qualifiedName) {
  AddError(runtime::Format(runtime::TranslateUiText("Wrong size of %s"), {qualifiedName}));
}

void TResult2DLoader::AddMissing(const std::string& qualifiedName) {
  AddError(runtime::Format(runtime::TranslateUiText("Unable to find %s"), {qualifiedName}));
}

template <typename T>
bool TResult2DLoader::Fetch(files::TBinaryFile* file, std::string_view label, std::string_view name,
                            TStepBlockValues<T>& values) {
  try {
    return values.Take(file, label, name);
  } catch (const runtime::EVrkError& error) {
    // A lazily read file meets its damage only here; the block counts as
    // unreadable and the load reports it instead of ending.
    AddError(error.what());
    return false;
  }
}
template bool TResult2DLoader::Fetch(files::TBinaryFile*, std::string_view, std::string_view, TStepDoubles&);
template bool TResult2DLoader::Fetch(files::TBinaryFile*, std::string_view, std::string_view, TStepIntegers&);

bool TResult2DLoader::IsInitialStep() const { return FDataModel.Step() == 0; }

void TResult2DLoader::OpenFile(std::unique_ptr<files::TBinaryFile>& field, const std::string& fileName,
                               files::TCacheMode cacheMode, files::TIndexMode indexMode) {
  field.reset();
  if (!FileExists(fileName)) return;
  try {
    field = std::make_unique<files::TBinaryFile>(fileName, cacheMode, indexMode);
  } catch (const runtime::EVrkError& error) {
    AddError(error.what());
    field.reset();
  }
}

void TResult2DLoader::OpenStepFile(std::int32_t step, files::TCacheMode cacheMode, files::TIndexMode indexMode) {
  FXXXBinFile.reset();
  if (!IsStepResultCall(FDataModel.CallType()) || step < 0) return;
  OpenFile(FXXXBinFile, FFileNames->GetXXX(step), cacheMode, indexMode);
}

void TResult2DLoader::OpenLoadFile(files::TCacheMode cacheMode, files::TIndexMode indexMode) {
  const std::string name =
      ReadsH00(FDataModel.CallType()) ? FFileNames->GetH00() : FFileNames->GetLXX(FDataModel.LFile());
  OpenFile(FLXXBinFile, name, cacheMode, indexMode);
}

void TResult2DLoader::OpenPhaseFiles(files::TCacheMode cacheMode, files::TIndexMode indexMode) {
  FNXXBinFile.reset();
  if (IsStepResultCall(FDataModel.CallType()))
    OpenFile(FNXXBinFile, FFileNames->GetNXX(FDataModel.NStep()), cacheMode, indexMode);
  OpenFile(FWXXBinFile, FFileNames->GetWXX(FDataModel.WFile()), cacheMode, indexMode);
  OpenLoadFile(cacheMode, indexMode);
}

bool TResult2DLoader::PassesVersionCheck(bool initialStep) {
  if (!FXXXBinFile || initialStep) return true;
  const std::string header = StepHeaderText(*FXXXBinFile);
  if (header.size() < 8) return true;
  const char c = header[7];
  const int version = (c >= '0' && c <= '9') ? c - '0' : 0;
  if (version >= 8) return true;
  AddError(runtime::TranslateUiText("Unable to load projects older than version 8"));
  FXXXBinFile.reset();
  return false;
}

void TResult2DLoader::ReadStepNumbers(bool withFlowFile) {
  if (!FXXXBinFile) return;
  ReadLoadFileNumber();
  ReadWaterFileNumber();
  if (withFlowFile) ReadFlowFileNumber();
}

void TResult2DLoader::CloseFiles() {
  FLXXBinFile.reset();
  FNXXBinFile.reset();
  FWXXBinFile.reset();
  FXXXBinFile.reset();
}

bool TResult2DLoader::Finish() {
  const bool ok = !HasErrors();
  CloseFiles();
  FSlotsBuilt = FOwnSlotsBuilt = false;
  return ok;
}

bool TResult2DLoader::Load() {
  const bool curves = FDataModel.CallType() == model::TCallType::CurveResults;
  const files::TCacheMode cacheMode = curves ? files::cmNoCache : files::cmInMemory;
  const files::TIndexMode indexMode = curves ? files::imIndexOnDemand : files::imFullIndex;
  OpenStepFile(FDataModel.Step(), cacheMode, indexMode);
  if (!PassesVersionCheck(IsInitialStep())) return Finish();
  ReadStepNumbers(true);
  OpenPhaseFiles(cacheMode, indexMode);
  ReadAll();
  return Finish();
}

bool TResult2DLoader::LoadResultGroups(TResultGroupSet resultGroups) {
  OpenStepFile(FDataModel.Step(), files::cmCacheOnDemand, files::imFullIndex);
  if (!PassesVersionCheck(IsInitialStep())) return Finish();
  ReadStepNumbers(true);
  OpenPhaseFiles(files::cmCacheOnDemand, files::imFullIndex);
  ReadResultGroups(resultGroups);
  return Finish();
}

void TResult2DLoader::LoadPhaseSettings() {
  OpenStepFile(FDataModel.Step(), files::cmInMemory, files::imFullIndex);
  if (PassesVersionCheck(IsInitialStep())) ReadStepNumbers(false);
  Finish();
}

bool TResult2DLoader::LoadStepResults(std::int32_t stepNr, model::TCalcInfo& calcInfo, model::TReached& reached) {
  OpenStepFile(stepNr, files::cmCacheOnDemand, files::imFullIndex);
  if (!PassesVersionCheck(stepNr == 0)) return Finish();
  if (FXXXBinFile) ReadCalculationType(*FXXXBinFile, calcInfo);
  ReadCalculationInfo(calcInfo, reached, stepNr != 0);
  // Recording the structures enabled in the phase belongs to the
  // structure readers (row 0 of the hook).
  RunStructureReaders(0);
  return Finish();
}

void TResult2DLoader::RunStructureReaders(int row) {
  if (FStructureReaderHook) FStructureReaderHook(*this, row);
}

void TResult2DLoader::ReadAll() {
  if (runtime::IsHiddenToggleOn("USE_NEW_KERNEL") || model::IsMPMMode()) return;
  const model::TCallType callType = FDataModel.CallType();
  const bool curves = callType == model::TCallType::CurveResults;
  if (FXXXBinFile) ReadCalculationType(*FXXXBinFile, FDataModel.CalcInfo());
  ReadDesignApproach();
  ReadKernelVersion();
  RunStructureReaders(4);  // "64BVERS"
  MarkAbsentResults();
  ReadActivity();
  ReadDryClusters();
  RunStructureReaders(8);  // cut-off settings
  RunStructureReaders(9);  // soil material sets
  ReadClusterInfo();
  ReadDeconfinement();
  RunStructureReaders(12);  // prescribed fixities
  RunStructureReaders(13);  // rotation fixities
  ReadPlasticPoints();
  ReadPlasticPointHistory();
  RunStructureReaders(16);  // interface plastic history
  ReadResultGroups(FDataModel.LoadedResultGroups());
  if (!curves)
    for (int row = 18; row <= 21; ++row) RunStructureReaders(row);
  for (int row = 22; row <= 42; ++row) RunStructureReaders(row);
  RunStructureReaders(43);  // interface temperatures
  RunStructureReaders(44);  // contraction
  ReadCalculationInfo(FDataModel.CalcInfo(), FDataModel.Reached(), true);
  ReadCalculationMode();
  ReadClusterVolumes();
  if (callType != model::TCallType::GeneratedMesh)
    for (int row = 48; row <= 52; ++row) RunStructureReaders(row);
  for (int row = 53; row <= 57; ++row) RunStructureReaders(row);
}

void TResult2DLoader::ReadResultGroups(TResultGroupSet groups) {
  if (FResultData.IsRodkin()) return;
  if (groups.Contains(rgTotalDisplacements)) {
    ReadTotalDisplacements();
    ReadExtremes("UEXTRCA", 1);
  }
  if (groups.Contains(rgPhaseDisplacements)) {
    ReadPhaseDisplacements();
    ReadExtremes("UEXTRPH", 4);
  }
  if (groups.Contains(rgSumPhaseDisplacements)) ReadSumPhaseDisplacements();
  if (groups.Contains(rgIncrementalDisplacements)) ReadIncrementalDisplacements();
  if (groups.Contains(rgAccelerations)) {
    ReadAccelerations();
    ReadExtremes("AEXTRPH", 6);
    ReadExtremes("AEXTRCA", 3);
  }
  if (groups.Contains(rgVelocities)) {
    ReadVelocities();
    ReadExtremes("VEXTRPH", 5);
    ReadExtremes("VEXTRCA", 2);
  }
  if (groups.Contains(rgStresses)) ReadSoilStresses();
  if (groups.Contains(rgPhaseActivePorePressure)) ReadPhasePorePressure();
  if (groups.Contains(rgSteadyPorePressure)) ReadSteadyPorePressure();
  if (groups.Contains(rgExcessPorePressure)) {
    ReadExcessPorePressure();
    ReadExcessPorePressureExtremes("EPPEXTP", false);
    ReadExcessPorePressureExtremes("EPPEXTR", true);
  }
  if (groups.Contains(rgInitialPrincipalStress)) ReadInitialStress();
  if (groups.Contains(rgSaturation) || groups.Contains(rgEffectiveSaturation)) ReadSaturation(groups);
  if (groups.Contains(rgEffectiveSaturation)) ReadEffectiveSaturation();
  if (groups.Contains(rgIceSaturation)) ReadIceSaturation();
  if (groups.Contains(rgStateParameters)) ReadStateParameters();
  if (groups.Contains(rgHardeningParameter)) ReadHardeningParameter();
  if (groups.Contains(rgCohesion) || groups.Contains(rgStiffness)) ReadStiffnessAndCohesion(groups);
  if (groups.Contains(rgASSGammaP) || groups.Contains(rgASSRKappa)) ReadASSStateValues(groups);
  if (groups.Contains(rgPreconsolidationStress)) ReadPreconsolidationStress();
  ReadSpatialVariationResults(groups);
  if (groups.Contains(rgTemperature)) ReadTemperatures();
  if (groups.Contains(rgHeatFlow)) ReadHeatFlux();
  if (groups.Contains(rgGroundwaterFlow)) {
    ReadGroundwaterFlow();
    RunStructureReaders(100);  // interface water flow
  }
  if (groups.Contains(rgHydraulicGradient)) ReadHydraulicGradient();
  if (groups.Contains(rgFlowEPP)) ReadExcessPorePressureFlow();
  if (groups.Contains(rgRelativePermeability)) ReadRelativePermeability();
  if (groups.Contains(rgActualPermeability)) ReadActualPermeability();
  if (groups.Contains(rgVapourFlux)) ReadVapourFlux();
  RunStructureReaders(101);  // point-load nodes, node-to-node anchor nodes
}

}  // namespace vrk::results::loaders
