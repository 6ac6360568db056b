#include "files/project/project_loader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "files/kernel_log_file.h"
#include "files/project/output_project_information.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/logging.h"

namespace vrk::files {

namespace fs = std::filesystem;

namespace {

std::mutex& FactoryMutex() {
  static std::mutex mutex;
  return mutex;
}

TResultsLibraryProjectFactory& Factory() {
  static TResultsLibraryProjectFactory factory;
  return factory;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

// The path with its extension replaced.
std::string WithExtension(const std::string& path, const std::string& extension) {
  return fs::path(path).replace_extension(extension).string();
}

// A picture from a file, or nil when the file is missing or holds no
// picture of that class (a damaged picture is logged and skipped).
std::unique_ptr<objectmodel::TGraphic> LoadPicture(const std::string& fileName,
                                                   objectmodel::TGraphicClass graphicClass) {
  if (!FileExists(fileName)) return nullptr;
  std::ifstream in(fileName, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto graphic = graphicClass->Create();
  try {
    graphic->LoadFromBytes(bytes);
    return graphic;
  } catch (const std::exception& error) {
    if (runtime::TLogger* logger = runtime::GlobalLogger())
      logger->Log(runtime::llWarning, "Picture \"" + fileName + "\" skipped: " + error.what());
    return nullptr;
  }
}

}  // namespace

void SetResultsLibraryProjectFactory(TResultsLibraryProjectFactory factory) {
  std::lock_guard lock(FactoryMutex());
  Factory() = std::move(factory);
}

// --- Phase loaders ----------------------------------------------------------

struct TPhaseLoader::TEntry {
  TOPIPhase Phase;
};

TPhaseLoader::TPhaseLoader(TProjectDir& projectDir) : FProjectDir(projectDir) {
  TResultsLibraryProjectFactory factory;
  {
    std::lock_guard lock(FactoryMutex());
    factory = Factory();
  }
  if (factory && runtime::IsHiddenToggleOn("OUTPUT_RODKIN"))
    FRodkinProject = factory(projectDir, TProjectDir::IsProjectType2D(projectDir.ProjectType()) ? 0 : 1);
}

TPhaseLoader::~TPhaseLoader() = default;

std::unique_ptr<model::TPhaseData> TPhaseLoader::BuildPhase(const TEntry& entry, int entryIndex) {
  const TOPIPhase& source = entry.Phase;
  auto phase = std::make_unique<model::TPhaseData>();
  phase->ParameterStrings().Desc = source.Description;
  phase->ParameterStrings().Log = source.LogInfo;
  model::TPhaseParameters& parameters = phase->Parameters();
  parameters.ID = source.ID;
  parameters.StartPhase = source.PreviousPhase;
  parameters.CalcType = static_cast<std::uint16_t>(source.CalcType);
  parameters.LoadInput = static_cast<std::uint16_t>(source.LoadInput);
  parameters.PorePressureType = source.PorePressureType;
  // The status of the information file is kept so that the phase reports it
  // back: 1 marked for calculation, 3 calculated, 2 failed, else not
  // calculated.
  parameters.MarkedForCalc = source.CalcStatus == 1;
  parameters.Error = source.CalcStatus == 3 ? 0 : (source.CalcStatus == 2 ? 1 : -1);

  if (!runtime::IsHiddenToggleOn("OUTPUT_RODKIN")) {
    phase->SetFirstStep(source.StartStep);
    phase->SetLastStep(source.EndStep);
  } else if (FRodkinProject) {
    phase->SetFirstStep(FRodkinProject->FirstStep(entryIndex));
    phase->SetLastStep(FRodkinProject->LastStep(entryIndex));
  } else {
    phase->SetFirstStep(source.ID);
    phase->SetLastStep(source.ID);
  }
  phase->SetHasResults(FProjectDir.StepDataExists(phase->LastStep()));
  phase->SetHasPreviewData(FProjectDir.PreviewDataExists(phase->ID()));

  const std::string project = FProjectDir.Project();
  const std::string stage = ".stage" + std::to_string(phase->ID());
  if (auto png = LoadPicture(WithExtension(project, stage + ".png"), objectmodel::TPngGraphic::StaticClass()))
    phase->SetPreviewGraphic(png.get());
  if (auto emf = LoadPicture(WithExtension(project, stage + ".emf"), objectmodel::TMetafileGraphic::StaticClass()))
    phase->SetPreviewGraphic(emf.get());
  return phase;
}

bool TPhaseLoader::LoadFromInformationFile(const std::string& fileName, model::TPhaseDataList& phaseDataList) {
  TOutputProjectInformation information;
  if (!FileExists(fileName) || !information.Load(fileName)) return false;
  for (std::size_t i = 0; i < information.Phases.size(); ++i)
    phaseDataList.Add(BuildPhase(TEntry{information.Phases[i]}, static_cast<int>(i)));
  return true;
}

bool TPhaseLoader::DoLoadPhases(model::TPhaseDataList& phaseDataList) {
  return LoadFromInformationFile(FProjectDir.OPI(), phaseDataList) ||
         LoadFromInformationFile(FProjectDir.Project(), phaseDataList);
}

bool TPhaseLoaderFromLog::DoLoadPhases(model::TPhaseDataList& phaseDataList) {
  const std::string logName = FProjectDir.LOG();
  if (!FileExists(logName)) return false;
  TKernelLogFile log(logName);
  TOutputProjectInformation information;
  if (!information.Load(FProjectDir.OPI())) return false;
  const int wanted = FProjectDir.PreviewIntermediateResultsPhaseID();
  for (std::size_t i = 0; i < information.Phases.size(); ++i) {
    if (information.Phases[i].ID != wanted) continue;
    std::unique_ptr<model::TPhaseData> phase = BuildPhase(TEntry{information.Phases[i]}, static_cast<int>(i));
    phase->SetFirstStep(1);
    phase->SetLastStep(static_cast<std::int32_t>(log.GetStepsCount()));
    phase->SetHasResults(FileExists(FProjectDir.GetXXX(phase->LastStep())));
    phase->Parameters().StartPhase = -1;
    phaseDataList.Add(std::move(phase));
    return true;
  }
  return false;
}

// --- Project loaders ----------------------------------------------------------

TProjectLoaderAbs::TProjectLoaderAbs(TProjectDir& projectDir)
    : FPhaseLoader(std::make_unique<TPhaseLoader>(projectDir)), FProjectDir(projectDir) {}

TProjectLoaderAbs::~TProjectLoaderAbs() = default;

bool TProjectLoaderAbs::LoadPhases(model::TPhaseDataList& phaseDataList) {
  const bool loaded = FPhaseLoader && FPhaseLoader->DoLoadPhases(phaseDataList);
  phaseDataList.BuildParentReferences();
  return loaded;
}

bool TProjectLoaderAbs::LoadGeneralData() {
  for (const std::string& fileName : {FProjectDir.OPI(), FProjectDir.Project()}) {
    TOutputProjectInformation information;
    if (!FileExists(fileName) || !information.Load(fileName)) continue;
    FProjectData = {information.UnitLength,      information.UnitForce, information.UnitTime,
                    information.UnitTemperature, information.UnitMass,  information.UnitEnergy,
                    information.UnitPower,       information.Title,     information.Comment};
    return true;
  }
  return false;
}

bool TProjectLoaderAbs::LoadPreviewPicture() {
  FPreview.reset();
  const std::string project = FProjectDir.Project();
  FPreview = LoadPicture(WithExtension(project, ".geometry.png"), objectmodel::TPngGraphic::StaticClass());
  if (!FPreview)
    FPreview = LoadPicture(WithExtension(project, ".geometry.emf"), objectmodel::TMetafileGraphic::StaticClass());
  return FPreview != nullptr;
}

bool TProjectLoader2DX::HasDynamics() {
  model::TPhaseDataList phases;
  LoadPhases(phases);
  for (int i = 0; i < phases.Count(); ++i) {
    const int calcType = phases[i].Parameters().CalcType;
    if (calcType == 4 || calcType == 10) return true;
  }
  return false;
}

std::unique_ptr<TProjectLoaderAbs> TProjectLoaderDispencer::GetProjectLoader(TProjectDir& projectDir) {
  switch (projectDir.ProjectType()) {
    case model::pt3DKindD:
    case model::pt3DKindH: return std::make_unique<TProjectLoader3DX>(projectDir);
    case model::pt2DKindE: return std::make_unique<TProjectLoader2DX>(projectDir);
    default: return nullptr;
  }
}

}  // namespace vrk::files
