/*
 * Runs a load of 2D step results from opening the files to closing them and fixes the order in
 * which the block readers work. The full load and the group load open the step file, check its
 * version, read the file numbers it refers to, and only then open the phase files. Blocks reach
 * the readers mostly through Fetch, which turns a damaged block into an error message. Errors
 * gather in one list that many readers test before they touch the model, and Finish derives the
 * result from that list. The files and the FDoubles and FIntegers buffers are shared by the
 * readers, so one loader handles one load at a time.
 */
#include "results/loaders/result_2d_loader.h"

#include <filesystem>
#include <system_error>
#include <type_traits>

#include "files/binary_file.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "model/definitions/mpm_mode.h"
#include "model/phases/calculation_settings.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

// Passes the name requests on to a project directory. It keeps only a reference, so the directory
// must outlive the loader that owns this object.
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

// Only these calls open a step file. For others StepFile() stays null, which is why the readers
// test it before use.
bool IsStepResultCall(model::TCallType callType) {
  return callType == model::TCallType::CalculationResults || callType == model::TCallType::CurveResults ||
         callType == model::TCallType::PreviewIntermediateResults;
}

bool ReadsH00(model::TCallType callType) {
  return callType == model::TCallType::GeneratedMesh || callType == model::TCallType::MeshPointSelection ||
         static_cast<int>(callType) == 9;
}

// The overload with an error code doesn't throw, so a path that can't be queried counts as absent,
// as do an empty name and a directory.
bool FileExists(const std::string& fileName) {
  std::error_code error;
  return !fileName.empty() && std::filesystem::is_regular_file(fileName, error);
}

}  // namespace

std::string StepHeaderText(const files::TBinaryFile& file) {
  const std::string& header = file.Header();
  // The explicit length 2 is needed: built from the bare literal, the view would end at the zero
  // byte and search for 0x1A only. If neither byte occurs, the whole header is returned.
  return header.substr(0, header.find_first_of(std::string_view("\x1A\0", 2)));
}

std::unique_ptr<IStepFileNames> ProjectDirFileNames(files::TProjectDir& projectDir) {
  return std::make_unique<TProjectDirStepFileNames>(projectDir);
}

TResult2DLoader::TResult2DLoader(std::unique_ptr<IStepFileNames> fileNames, TDataModel& dataModel)
    : TBaseResultLoader(dataModel),
      FFileNames(std::move(fileNames)),
      FDataModel(dataModel),
      FResultData(dataModel.ResultData()) {
  FStructureTypes[2] = model::fsNone;
  FStructureTypes[4] = model::fsEmbeddedPileRow;
  FStructureTypes[5] = model::fsPlate2D;
  FStructureTypes[6] = model::fsGeoGrid2D;
}

// Delegates to the constructor above, so the structure type table is filled in one place.
TResult2DLoader::TResult2DLoader(files::TProjectDir& projectDir, TDataModel& dataModel)
    : TResult2DLoader(ProjectDirFileNames(projectDir), dataModel) {}

TResult2DLoader::~TResult2DLoader() = default;

void TResult2DLoader::AddWrongSize(const std::string& qualifiedName) {
  TBaseResultLoader::AddError(WrongSizeText(qualifiedName));
}

void TResult2DLoader::AddMissing(const std::string& qualifiedName) {
  TBaseResultLoader::AddError(UnableToFindText(qualifiedName));
}

// Returns true only if the block is present. False means either absent, with no error added, or
// unreadable, with its message added; callers that must tell these apart test HasErrors()
// afterwards.
template <typename T>
bool TResult2DLoader::Fetch(files::TBinaryFile* file, std::string_view label, std::string_view name,
                            TBlockView<T>& values) {
  try {
    TBlockAccess access(file, label, Errors());
    if constexpr (std::is_same_v<T, double>)
      values = access.Doubles(name, TBlockNeed::Optional);
    else
      values = access.Ints(name, TBlockNeed::Optional);
    return values.Present();
  } catch (const runtime::EVrkError& error) {
    // A lazily read file meets its damage only here; the block counts as
    // unreadable and the load reports it instead of ending.
    TBaseResultLoader::AddError(error.what());
    // The buffers are reused between readers, so the view is replaced by an empty one under the
    // requested name. Otherwise the caller could still see the values of the block read before.
    values =
        TBlockView<T>(std::string(label) + "." +
                          files::FullBlockName(name, std::is_same_v<T, double> ? files::btDouble : files::btInteger),
                      Errors());
    return false;
  }
}
// Readers in other source files call Fetch for both value types, and the template body is visible
// only here.
template bool TResult2DLoader::Fetch(files::TBinaryFile*, std::string_view, std::string_view, TDblBlockView&);
template bool TResult2DLoader::Fetch(files::TBinaryFile*, std::string_view, std::string_view, TIntBlockView&);

bool TResult2DLoader::IsFlowOnlyStep() const {
  if (TBaseResultLoader::IsFlowOnlyStep()) return true;
  files::TBinaryFile* stepFile = TBaseResultLoader::StepFile();
  if (!stepFile) return false;
  try {
    // This is only a question about the step, so its errors go to a local list and can't make the
    // load fail.
    TLoadErrors ignored;
    const TIntBlockView mode = TBlockAccess(stepFile, "XXX", ignored).Ints("CALTYPE", TBlockNeed::Optional);
    return mode.Count() >= 9 && mode.Values()[8] == model::cmFlow;
  } catch (const runtime::EVrkError&) {
    // A damaged block tells its damage where it is read for its values.
    return false;
  }
}

bool TResult2DLoader::IsInitialStep() const { return FDataModel.Step() == 0; }

// A missing file gives null without an error, which lets callers try optional files. A file that
// exists but can't be opened also gives null, but adds its message.
std::unique_ptr<files::TBinaryFile> TResult2DLoader::OpenFile(const std::string& fileName, files::TCacheMode cacheMode,
                                                              files::TIndexMode indexMode) {
  if (!FileExists(fileName)) return nullptr;
  try {
    return std::make_unique<files::TBinaryFile>(fileName, cacheMode, indexMode);
  } catch (const runtime::EVrkError& error) {
    AddError(error.what());
    return nullptr;
  }
}

// The previous step file is released first, so StepFile() is null after every early return. Unless
// the file is required, its absence adds no error and the header's step number isn't checked.
void TResult2DLoader::OpenStepFile(std::int32_t step, files::TCacheMode cacheMode, files::TIndexMode indexMode,
                                   bool required) {
  SetStepFile(nullptr);
  if (!IsStepResultCall(FDataModel.CallType()) || step < 0) return;
  const std::string fileName = FFileNames->GetXXX(step);
  if (required && !FileExists(fileName)) {
    std::error_code error;
    const std::string path = files::RemoveLongPathPrefix(fileName);
    // Separates a path that exists but is no regular file, such as a directory, from one that
    // isn't there, so that the message fits the cause.
    if (std::filesystem::exists(path, error))
      AddError(StepFileMessage(path, runtime::TranslateUiText("is no file")));
    else
      AddError(runtime::Format(runtime::TranslateUiText("Could not read %s"), {path}));
    return;
  }
  SetStepFile(OpenFile(fileName, cacheMode, indexMode));
  if (required && StepFile()) CheckStepOfHeader(step);
}

// The name depends on the data model's LFile(), so Load and LoadResultGroups run ReadStepNumbers
// before they get here.
void TResult2DLoader::OpenLoadFile(files::TCacheMode cacheMode, files::TIndexMode indexMode) {
  SetLoadFile(nullptr);
  const std::string name =
      ReadsH00(FDataModel.CallType()) ? FFileNames->GetH00() : FFileNames->GetLXX(FDataModel.LFile());
  SetLoadFile(OpenFile(name, cacheMode, indexMode));
}

void TResult2DLoader::OpenPhaseFiles(files::TCacheMode cacheMode, files::TIndexMode indexMode) {
  // Each old file is released before its successor is opened, so two files are not held at once.
  // The file from GetNXX is opened only for step results, while the one from GetWXX is tried for
  // every call type.
  FNXXBinFile.reset();
  if (IsStepResultCall(FDataModel.CallType()))
    FNXXBinFile = OpenFile(FFileNames->GetNXX(FDataModel.NStep()), cacheMode, indexMode);
  FWXXBinFile.reset();
  FWXXBinFile = OpenFile(FFileNames->GetWXX(FDataModel.WFile()), cacheMode, indexMode);
  OpenLoadFile(cacheMode, indexMode);
}

// Judges by the header character at place 7: '8' passes, '7' is refused, and a character that is
// no digit counts as 0 and is refused. No step file, the initial step and a header shorter than 8
// characters all pass.
bool TResult2DLoader::PassesVersionCheck(bool initialStep) {
  if (!StepFile() || initialStep) return true;
  const std::string header = StepHeaderText(*StepFile());
  if (header.size() < 8) return true;
  const char c = header[7];
  const int version = (c >= '0' && c <= '9') ? c - '0' : 0;
  if (version >= 8) return true;
  AddError(runtime::TranslateUiText("Unable to load projects older than version 8"));
  SetStepFile(nullptr);
  return false;
}

// Works from the open step file and does nothing without one. It must come before OpenPhaseFiles,
// which asks for file names by the numbers in the data model.
void TResult2DLoader::ReadStepNumbers(bool withFlowFile) {
  if (!StepFile()) return;
  FStructures.ReadLoadFileNumber();
  FStructures.ReadWaterFileNumber();
  if (withFlowFile) FStructures.ReadFlowFileNumber();
}

void TResult2DLoader::CloseFiles() {
  SetLoadFile(nullptr);
  FNXXBinFile.reset();
  FWXXBinFile.reset();
  SetStepFile(nullptr);
}

// Catches only EVrkError; other exceptions pass through to the caller. Whatever was read before
// the damage stays in the model, so a failed load can leave it partly filled.
void TResult2DLoader::Guarded(const std::function<void()>& read) {
  try {
    read();
  } catch (const runtime::EVrkError& error) {
    // Damage that a lazily read file shows only when a block is touched:
    // the load ends with its message instead of leaving by an exception.
    AddError(error.what());
  }
}

// Every load ends here, also after an early failure, so no file stays open. Both slot flags are
// cleared because slots built for this load must not be taken as built in the next.
bool TResult2DLoader::Finish() {
  const bool ok = !HasErrors();
  CloseFiles();
  FSlotsBuilt = FOwnSlotsBuilt = false;
  return ok;
}

// Curves neither cache the file nor index it in full; other calls keep it in memory. Call types
// without step results go on with no step file and no error, and then read what the phase files
// offer.
bool TResult2DLoader::Load() {
  const bool curves = FDataModel.CallType() == model::TCallType::CurveResults;
  const files::TCacheMode cacheMode = curves ? files::cmNoCache : files::cmInMemory;
  const files::TIndexMode indexMode = curves ? files::imIndexOnDemand : files::imFullIndex;
  OpenStepFile(FDataModel.Step(), cacheMode, indexMode, true);
  if (HasErrors() || !PassesVersionCheck(IsInitialStep())) return Finish();
  // The order matters: the step file gives the numbers, the numbers give the phase files, and the
  // readers need both.
  Guarded([&] {
    ReadStepNumbers(true);
    OpenPhaseFiles(cacheMode, indexMode);
    ReadAll();
  });
  return Finish();
}

// Opens files in the same order as Load but reads only the requested groups, caching on demand
// because most blocks may go untouched.
bool TResult2DLoader::LoadResultGroups(TResultGroupSet resultGroups) {
  OpenStepFile(FDataModel.Step(), files::cmCacheOnDemand, files::imFullIndex, true);
  if (HasErrors() || !PassesVersionCheck(IsInitialStep())) return Finish();
  Guarded([&] {
    ReadStepNumbers(true);
    OpenPhaseFiles(files::cmCacheOnDemand, files::imFullIndex);
    ReadResultGroups(resultGroups);
  });
  return Finish();
}

// The step file isn't required, so its absence is no error. The flow file number is left out, no
// phase file is opened, and the result of Finish is dropped.
void TResult2DLoader::LoadPhaseSettings() {
  OpenStepFile(FDataModel.Step(), files::cmInMemory, files::imFullIndex);
  if (PassesVersionCheck(IsInitialStep())) Guarded([&] { ReadStepNumbers(false); });
  Finish();
}

// Takes the step number from stepResult and fills that object's own settings and reached values
// instead of those of the data model. A missing step file isn't an error here: nothing is read and
// the result is still true.
bool TResult2DLoader::LoadStepResults(files::TStepResult& stepResult) {
  const std::int32_t stepNr = stepResult.StepNr();
  OpenStepFile(stepNr, files::cmCacheOnDemand, files::imFullIndex);
  if (!PassesVersionCheck(stepNr == 0)) return Finish();
  Guarded([&] {
    model::TCalcInfo& calcInfo = *stepResult.CalcInfo();
    if (StepFile()) FStructures.ReadCalculationType(calcInfo);
    // The initial step, number 0, gets only the CALINFO values, without multipliers, acceleration,
    // iterations or forces.
    ReadCalculationInfo(calcInfo, *stepResult.Reached(), stepNr != 0);
    if (stepResult.IsPhaseStep() && stepResult.PhaseResult() != nullptr)
      FStructures.RecordEnabledStructures(*stepResult.PhaseResult());
  });
  return Finish();
}

// Runs the readers in a fixed order. Activity comes early because later ones build on it:
// ReadClusterInfo needs to know which clusters hold soil. Readers whose files or blocks are absent
// mostly return without effect, so one sequence serves the different call types.
void TResult2DLoader::ReadAll() {
  // Leaves before any reader runs. No error is added, so the load still counts as successful with
  // the model unchanged by the readers.
  if (runtime::IsHiddenToggleOn("USE_NEW_KERNEL") || model::IsMPMMode()) return;
  const model::TCallType callType = FDataModel.CallType();
  const bool curves = callType == model::TCallType::CurveResults;
  TResult2DStructureReader& s = FStructures;
  if (StepFile()) s.ReadCalculationType(FDataModel.CalcInfo());
  ReadDesignApproach();
  ReadKernelVersion();
  s.Read64BitFlag();
  MarkAbsentResults();
  ReadActivity();
  ReadDryClusters();
  s.ReadCutoffSettings();
  s.ReadSoilMaterialSets();
  ReadClusterInfo();
  ReadDeconfinement();
  s.ReadPrescribedFixities();
  s.ReadRotationFixities();
  ReadPlasticPoints();
  ReadPlasticPointHistory();
  s.ReadInterfacePlasticHistory();
  ReadResultGroups(FDataModel.LoadedResultGroups());
  if (!curves) {
    s.ReadFlowBoundaryNodes();
    s.ReadConsolidationNodes();
    s.ReadWaterLoads();
    s.ReadPhreaticLevels();
  }
  s.ReadSeepageBoundaries();
  s.ReadClosedBoundaries();
  s.ReadInfiltrationBoundaries();
  s.ReadHeadBoundaries();
  s.ReadPlateForces();
  s.ReadPlateRotations();
  s.ReadPlateTemperatures();
  s.ReadGeogridForces();
  s.ReadGeogridTemperatures();
  s.ReadInterfaceResults();
  s.ReadInterfaceSteadyPorePressure();
  s.ReadNodeToNodeAnchorForces();
  s.ReadNodeToNodeAnchorTemperatures();
  s.ReadEmbeddedPileForces();
  s.ReadEmbeddedPileFootForces();
  s.ReadFixedAnchorNodes();
  s.ReadFixedAnchorGeometry();
  s.ReadFixedAnchorForces();
  s.ReadAnchorPrestress();
  s.ReadConnections();
  s.ReadTunnelContraction();
  s.ReadInterfaceTemperatures();
  ReadContraction();
  // Here the step extras are read for every step, the initial one included, unlike in
  // LoadStepResults.
  ReadCalculationInfo(FDataModel.CalcInfo(), FDataModel.Reached(), true);
  ReadCalculationMode();
  ReadClusterVolumes();
  if (callType != model::TCallType::GeneratedMesh) {
    s.ReadWellDischarges();
    s.ReadDrainHeads();
    s.ReadGroundwaterFlowBoundaries();
    s.ReadWellDischarge();
    s.ReadDrainDischarges();
  }
  s.ReadPointLoads();
  s.ReadLineLoads();
  s.ReadPrescribedDisplacements();
  s.ReadViscousBoundaries();
  ReadSafetyData();
}

// Serves both the full load and the group load. Most readers depend on a requested group, but
// spatial variation, point load nodes and anchor nodes are read whatever the set holds.
void TResult2DLoader::ReadResultGroups(TResultGroupSet groups) {
  if (FDataModel.GetIsRodkin()) return;
  if (groups.Contains(rgTotalDisplacements)) {
    ReadTotalDisplacements();
    ReadExtremes("UEXTRCA", cegTotalDisplacement);
  }
  if (groups.Contains(rgPhaseDisplacements)) {
    ReadPhaseDisplacements();
    ReadExtremes("UEXTRPH", cegPhaseDisplacement);
  }
  if (groups.Contains(rgSumPhaseDisplacements)) ReadSumPhaseDisplacements();
  if (groups.Contains(rgIncrementalDisplacements)) ReadIncrementalDisplacements();
  if (groups.Contains(rgAccelerations)) {
    ReadAccelerations();
    ReadExtremes("AEXTRPH", cegPhaseAcceleration);
    ReadExtremes("AEXTRCA", cegTotalAcceleration);
  }
  if (groups.Contains(rgVelocities)) {
    ReadVelocities();
    ReadExtremes("VEXTRPH", cegPhaseVelocity);
    ReadExtremes("VEXTRCA", cegTotalVelocity);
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
  // Saturation is also read when only the effective saturation is asked for, and always before it.
  // The reader gets the whole set, so it can tell which of the two was requested.
  if (groups.Contains(rgSaturation) || groups.Contains(rgEffectiveSaturation)) ReadSaturation(groups);
  if (groups.Contains(rgEffectiveSaturation)) ReadEffectiveSaturation();
  if (groups.Contains(rgIceSaturation)) ReadIceSaturation();
  if (groups.Contains(rgStateParameters)) ReadStateParameters();
  if (groups.Contains(rgHardeningParameter)) ReadHardeningParameter();
  // One reader covers both groups, so the joint test calls it once and not twice when both are
  // requested.
  if (groups.Contains(rgCohesion) || groups.Contains(rgStiffness)) ReadStiffnessAndCohesion(groups);
  if (groups.Contains(rgASSGammaP) || groups.Contains(rgASSRKappa)) ReadASSStateValues(groups);
  if (groups.Contains(rgPreconsolidationStress)) ReadPreconsolidationStress();
  ReadSpatialVariationResults(groups);
  if (groups.Contains(rgTemperature)) ReadTemperatures();
  if (groups.Contains(rgHeatFlow)) ReadHeatFlux();
  if (groups.Contains(rgGroundwaterFlow)) {
    ReadGroundwaterFlow();
    FStructures.ReadInterfaceWaterFlow();
  }
  if (groups.Contains(rgHydraulicGradient)) ReadHydraulicGradient();
  if (groups.Contains(rgFlowEPP)) ReadExcessPorePressureFlow();
  if (groups.Contains(rgRelativePermeability)) ReadRelativePermeability();
  if (groups.Contains(rgActualPermeability)) ReadActualPermeability();
  if (groups.Contains(rgVapourFlux)) ReadVapourFlux();
  FStructures.ReadPointLoadNodes();
  FStructures.ReadNodeToNodeAnchorNodes();
}

}  // namespace vrk::results
