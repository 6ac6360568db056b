/*
 * Works out a project's folder, kind and names from its file name, reads its general data and
 * phase list through a loader, and answers questions about the current phase and step. The
 * constructor settles paths and opens the project folder; ReadProjectFile then fills the phase
 * list that the step, phase and result methods rely on. The data model is set from outside, and
 * nearly all "current" queries read it or fall back to a default. SetStep and SetPhase validate a
 * request and hand it to the virtual ChangeStep. Step times, the step list, the phase results and
 * the phase list on disk are each cached, with different lifetimes.
 */
#include "app/project_manager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "app/working_copy_folder.h"
#include "files/binary_file.h"
#include "files/files_errors.h"
#include "files/project/compatibility_checker.h"
#include "files/project/project_extensions.h"
#include "model/definitions/data_model_texts.h"
#include "model/entities/entity_model.h"
#include "model/model_errors.h"
#include "model/phases/calculation_settings.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/data_model_entity_source.h"
#include "results/loaders/data_loader.h"
#include "results/no_value.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace fs = std::filesystem;

namespace {

// Stage values of this magnitude or smaller count as zero, so rounding noise in a stored double
// does not give a static step a time.
constexpr double kStaticStepZero = 1e-12;
// Values of "MULTIPN": the load-advancement value that is zero for a step
// without time, the static time and the dynamic time.
constexpr int kMultipnStageValue = 3;
constexpr int kMultipnStaticTime = 15;
constexpr int kMultipnDynamicTime = 17;

// The lock and the factory are function-local statics, so they are constructed on first use and
// can be reached from another file's static initialisation.
std::mutex& CurveRecordsFactoryLock() {
  static std::mutex lock;
  return lock;
}
TPhaseCurveRecordsFactory& CurveRecordsFactory() {
  static TPhaseCurveRecordsFactory factory;
  return factory;
}

// Folder part of a file path, ending in exactly the delimiter that plain string concatenation
// needs: "/w/a.x" gives "/w/", and "/a.x" gives "/" without doubling it.
std::string FolderWithDelimiter(const fs::path& path) {
  std::string folder = path.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Keeps a lone "/" intact. The stripping matters to path code: with a trailing delimiter the last
// component of a path is empty, so it has no extension to read or replace.
std::string WithoutTrailingDelimiter(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string TrProject(std::string_view text) { return runtime::TranslateUiText(text); }

}  // namespace

// Never lets a std::exception out: all failures end as a NaN time. IsDynamic is set as soon as the
// header is read, so it can be true even when the time is missing.
TStepInfo ReadStepInfo(const std::string& stepFileName) {
  TStepInfo info{results::kNaN, false};
  std::error_code error;
  if (stepFileName.empty() || !fs::exists(stepFileName, error)) return info;
  try {
    files::TBinaryFile file(stepFileName, files::cmCacheOnDemand, files::imIndexOnDemand);
    info.IsDynamic = file.Header().find("DYNA") != std::string::npos;
    // Tests for the block first, so a file without it takes the ordinary return and not the
    // exception path.
    if (file.GetByName("MULTIPN", files::btDouble) == nullptr) return info;
    if (info.IsDynamic) {
      info.Time = file.GetDblValue("MULTIPN", kMultipnDynamicTime);
    } else if (std::fabs(file.GetDblValue("MULTIPN", kMultipnStageValue)) > kStaticStepZero) {
      info.Time = file.GetDblValue("MULTIPN", kMultipnStaticTime);
    }
  } catch (const std::exception&) {
    // A damaged file or a block with too few values: the step has no time,
    // as a step without a file.
    info.Time = results::kNaN;
  }
  return info;
}

// Counts back from the end, because the first records of a phase may be absent. With 10 records
// and last step 25, step 25 gives 10 - 0 - 1 = 9, step 16 gives 10 - 9 - 1 = 0, and step 15 gives
// -1.
int CurveRecordIndex(int loadedRecords, int lastStepOfPhase, int step) {
  if (loadedRecords <= 0 || step > lastStepOfPhase) return -1;
  // Widened to 64 bits so that the difference of two extreme step numbers cannot overflow an int.
  const long long index = static_cast<long long>(loadedRecords) - (static_cast<long long>(lastStepOfPhase) - step) - 1;
  return index >= 0 && index < loadedRecords ? static_cast<int>(index) : -1;
}

void SetPhaseCurveRecordsFactory(TPhaseCurveRecordsFactory factory) {
  std::lock_guard guard(CurveRecordsFactoryLock());
  CurveRecordsFactory() = std::move(factory);
}

// The order of the body matters: folder, then type and MPM flag, then the file name whose
// extension depends on both, and only then the project folder object, which is opened by that
// complete name.
TProjectManager::TProjectManager(void* owner, std::string userName, const std::string& projectFileName,
                                 model::TCallType callType)
    : FOwnerApplication(owner),
      FVersion(runtime::ProgramVersion()),
      FSavedByUserName(std::move(userName)),
      FPhaseList(std::make_unique<model::TPhaseDataList>()),
      FCallTypeAtCreation(callType) {
  const fs::path given(projectFileName);
  FProjectDirectoryName = FolderWithDelimiter(given);
  const std::string extension = given.extension().string();
  FProjectType = files::TProjectDir::DetermineProjectTypeFromDirectory(WithoutTrailingDelimiter(FProjectDirectoryName));
  FIsMPM = files::TProjectDir::DetermineIsProjectMPMFromDirectory(WithoutTrailingDelimiter(FProjectDirectoryName)) ||
           files::TProjectDir::DetermineIsProjectMPMFromFileExtension(extension);
  // The folder name did not reveal the type, so a temporary project folder object is opened on the
  // given file name and asked instead.
  if (FProjectType == model::ptUndefined) {
    files::TProjectDir probe(projectFileName, "", files::omNormal);
    FProjectType = probe.ProjectType();
  }
  FProjectName = given.stem().string();
  // The given extension is replaced by the one belonging to the detected type, so
  // CompleteProjectFileName may differ from the name passed in.
  FProjectFileName = FProjectName + ProjectFileExtension();

  if (callType == model::TCallType::PreviewIntermediateResults) {
    // The kernel is still writing into the project folder: read from a
    // private copy in a folder no one else can have prepared.
    FWorkingCopyFolder = CreateWorkingCopyFolder();
    FProjectDir =
        std::make_unique<files::TProjectDir>(CompleteProjectFileName(), FWorkingCopyFolder, files::omSyncToTemp);
  } else {
    FProjectDir = std::make_unique<files::TProjectDir>(CompleteProjectFileName(), "", files::omNormal);
  }

  // A preview may work on a copy, so the names shown to the user come from the home project. An
  // empty name or "*" means there is none yet, and a translated placeholder stands in.
  FHomeProjectName = fs::path(files::RemoveLongPathPrefix(FProjectDir->HomeProject())).stem().string();
  if (FHomeProjectName.empty() || FHomeProjectName == "*") FHomeProjectName = TrProject("<New project>");
  FHomeProjectDirectoryName = files::RemoveLongPathPrefix(FProjectDir->HomeProjectDir());
  if (FHomeProjectDirectoryName.empty()) FHomeProjectDirectoryName = files::RemoveLongPathPrefix(FProjectDirectoryName);
  FCurrentProjectDescription = FHomeProjectName;
  FDefaultProjectDescription = FHomeProjectName;
  // From here on FProjectName is the display name, possibly the placeholder, while
  // FProjectFileName keeps the stem of the given file. Build paths from the latter.
  FProjectName = FHomeProjectName;
}

TProjectManager::~TProjectManager() {
  // The entity model reads through the source, so it must go first; the reverse order would leave
  // it with a dangling reference.
  FModel.reset();
  FEntitySource.reset();
  FStepTimes.clear();
  // The handler runs while the phase list and project folder still exist, but the entity model is
  // gone and any derived part of the object has already been destroyed.
  if (FOnUpdate) FOnUpdate(this);
  FOwnerApplication = nullptr;
  FOnUpdate = nullptr;
  FOnUpdateMRUFileList = nullptr;
  FCachedStepList.reset();
  // The project folder object reads from the working copy, so it is released before that folder is
  // removed.
  FProjectDir.reset();
  RemoveWorkingCopyFolder(FWorkingCopyFolder);
}

// Setting the same pointer again keeps the entity model. Any other value, null included, drops the
// model and its source, since both refer to the previous data model. The caller keeps ownership
// and must keep the object alive while it is set here.
void TProjectManager::SetDataModel(results::TDataModel* dataModel) {
  if (dataModel == FDataModel) return;
  FModel.reset();
  FEntitySource.reset();
  FDataModel = dataModel;
}

model::TModel* TProjectManager::Model() {
  if (!FModel && FDataModel != nullptr) {
    FEntitySource = std::make_unique<results::TDataModelEntitySource>(*FDataModel, *FProjectDir);
    // The one source object serves both constructor parameters of the model and has to outlive it.
    FModel = std::make_unique<model::TModel>(*FEntitySource, *FEntitySource);
  }
  return FModel.get();
}

// A preview of intermediate results takes its phases from the calculation log, so the phase loader
// is swapped here, in the one place all readers of the phase list go through.
std::unique_ptr<files::TProjectLoaderAbs> TProjectManager::NewProjectLoader() {
  std::unique_ptr<files::TProjectLoaderAbs> loader = files::TProjectLoaderDispencer::GetProjectLoader(*FProjectDir);
  if (loader && FCallTypeAtCreation == model::TCallType::PreviewIntermediateResults)
    loader->SetPhaseLoader(std::make_unique<files::TPhaseLoaderFromLog>(*FProjectDir));
  return loader;
}

bool TProjectManager::ReadProjectFile() {
  std::unique_ptr<files::TProjectLoaderAbs> loader = NewProjectLoader();
  if (!loader) {
    runtime::ShowErrorMessage(TrProject("Unable to load this project"), TrProject("Error"));
    return false;
  }
  bool ok = false;
  std::string errorMessage;
  try {
    ok = loader->Load();
    errorMessage = loader->ErrorMessage();
    // Runs only after a successful load, and before the phases are read, so an incompatible
    // project leaves the phase list untouched. The message variable is shared, so the check can
    // supply the text shown below.
    if (ok) ok = files::TCompatibilityChecker::Check(*FProjectDir, errorMessage);
    if (ok) {
      // A phase list that cannot be read (a phase starting from a phase
      // that is not there) refuses the project rather than leaving it
      // half-read.
      loader->LoadPhases(*FPhaseList);
      FProjectType = FProjectDir->ProjectType();
      FProjectData = loader->ProjectData();
      // Three of the 2D kinds become pt2DKindB when the loader reports dynamics.
      // ProjectFileExtension and ProjectTypeName follow the changed type, but FProjectFileName was
      // composed earlier and stays.
      const model::TProjectType type = FProjectDir->ProjectType();
      if ((type == model::pt2DKindA || type == model::pt2DKindD || type == model::pt2DKindE) && loader->HasDynamics())
        FProjectType = model::pt2DKindB;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the project, so it is passed on and not reported as
    // an unreadable file.
    throw;
  } catch (const std::exception& error) {
    FPhaseList->Clear();
    ok = false;
    errorMessage = error.what();
  }
  // Also for the intermediate results of a running calculation: a project
  // refused without a word leaves the user waiting for nothing.
  if (!ok) {
    runtime::ShowErrorMessage(errorMessage.empty() ? TrProject("Unable to load this project") : errorMessage,
                              TrProject("Error"));
  }
  return ok;
}

// Clears first, so a missing loader or a failed load leaves an empty list and not the old one.
// Only model errors are absorbed; other exceptions reach the caller.
void TProjectManager::ReloadPhaseData() {
  FPhaseList->Clear();
  try {
    if (std::unique_ptr<files::TProjectLoaderAbs> loader = NewProjectLoader()) {
      if (loader->Load()) loader->LoadPhases(*FPhaseList);
    }
  } catch (const model::EModelError&) {
    // A phase list damaged since opening: no phases to go to.
    FPhaseList->Clear();
  }
}

std::vector<std::pair<std::string, runtime::TFileStamp>> TProjectManager::PhaseListSources() {
  // The general data and the phase list come from the information file, or
  // from the project file read as one; a preview of intermediate results
  // also reads the kernel's log and curve file, whose stamps are not kept.
  std::vector<std::pair<std::string, runtime::TFileStamp>> sources;
  // An empty answer tells IsProjectModified that nothing can vouch for a kept list, so a preview
  // is read again at each check.
  if (FCallTypeAtCreation == model::TCallType::PreviewIntermediateResults) return sources;
  for (std::string path : {FProjectDir->OPI(), FProjectDir->Project()}) {
    runtime::TFileStamp stamp = runtime::StampOf(path);
    sources.emplace_back(std::move(path), stamp);
  }
  return sources;
}

bool TProjectManager::IsProjectModified() {
  // The stamps are taken before the files are read. A write during the reading then shows up as a
  // different stamp at the next check, and the list is read again.
  std::vector<std::pair<std::string, runtime::TFileStamp>> sources = PhaseListSources();
  // The test for emptiness is needed because all_of is true for an empty range, which would make a
  // preview look settled and its kept list reusable.
  const bool settled = !sources.empty() && std::all_of(sources.begin(), sources.end(),
                                                       [](const auto& source) { return source.second.Settled; });
  if (!FPhaseListOnDisk || !settled || sources != FPhaseListSources) {
    // Dropped before the reading starts, so the early return for a damaged list leaves nothing
    // behind that a later check could reuse.
    FPhaseListOnDisk.reset();
    FPhaseListSources.clear();
    auto onDisk = std::make_unique<model::TPhaseDataList>();
    try {
      if (std::unique_ptr<files::TProjectLoaderAbs> loader = NewProjectLoader()) {
        if (loader->Load()) loader->LoadPhases(*onDisk);
      }
    } catch (const model::EModelError&) {
      // Damaged since opening: it is no longer the phase list opened.
      return true;
    }
    FPhaseListOnDisk = std::move(onDisk);
    // Unsettled stamps are not stored. The list still answers this call, but the empty
    // FPhaseListSources differs from the next set of stamps and forces another read.
    if (settled) FPhaseListSources = std::move(sources);
  }
  return !FPhaseListOnDisk->IsIdenticalTo(*FPhaseList);
}

files::TPhaseResults* TProjectManager::GetPhaseResults() {
  runtime::TVrkTaskController::ExecuteThreaded(TrProject("Retrieving phase results"), [this] {
    // Tested inside the task, so a repeated call returns the object made before. Without a data
    // loader the object is still created and kept, just not filled.
    if (FPhaseResults) return;
    const bool rodkin = FDataModel != nullptr && FDataModel->GetIsRodkin();
    FPhaseResults = std::make_unique<files::TPhaseResults>(FPhaseList.get(), *FProjectDir, rodkin);
    if (!FDataLoader) return;
    if (FDataLoader->LoadPhaseResults(*FPhaseResults)) {
      FPhaseResults->FixCalcInfo();
    } else {
      runtime::ShowInfoMessage(FDataLoader->LoadProblems(), TrProject("Data model status"));
    }
  });
  return FPhaseResults.get();
}

// Tries two sources in turn: the step's own result file, loaded into a temporary data model, then
// the phase's curve records. The second yields reached values only, so calcInfo can be null while
// reached is set.
void TProjectManager::CreateCalculationInfoAndReached(std::int32_t step, std::int32_t phase,
                                                      objectmodel::TVrkOwned<model::TCalcInfo>& calcInfo,
                                                      objectmodel::TVrkOwned<model::TReached>& reached) {
  calcInfo.reset();
  reached.reset();
  std::error_code error;
  if (FDataModel != nullptr && fs::exists(FProjectDir->GetXXX(step), error)) {
    results::TDataModel temporary(FPhaseList.get(), FDataModel->Reached().ObjectManager());
    // The call type and dimension are copied before GetDataLoader is asked, because it receives
    // this model to choose the loader.
    temporary.SetCallType(FDataModel->CallType());
    temporary.SetIs3D(FDataModel->Is3D());
    try {
      std::unique_ptr<results::TDataLoader> loader = results::TDataLoader::GetDataLoader(temporary, *FProjectDir);
      loader->SetMaterialList(&temporary.MaterialList());
      if (loader->Load(step, phase)) {
        // Cloned because the temporary model ends with this block. The cloned information is then
        // linked to the cloned reached values, which the caller holds separately.
        reached = temporary.Reached().Clone();
        calcInfo = temporary.CalcInfo().Clone();
        calcInfo->SetReached(reached.get());
      }
    } catch (const runtime::ERuntimeError&) {
      // Discards whatever was made before the error, so a half-finished pair is not returned and
      // the curve records below get their turn.
      calcInfo.reset();
      reached.reset();
    }
  }
  const model::TPhaseData* phaseOfStep = FPhaseList->GetPhaseOfStep(step);
  if (!reached && phaseOfStep != nullptr) {
    TPhaseCurveRecordsFactory factory;
    {
      // The factory is copied under the lock and called after its release, so reading a curve file
      // does not hold up other users of the lock.
      std::lock_guard guard(CurveRecordsFactoryLock());
      factory = CurveRecordsFactory();
    }
    if (factory && fs::exists(FProjectDir->GetCNN(phaseOfStep->ID()), error)) {
      std::unique_ptr<IPhaseCurveRecords> records = factory();
      if (records && records->Load(*FProjectDir, phaseOfStep->ID())) {
        const int index = CurveRecordIndex(records->RecordCount(), phaseOfStep->LastStep(), step);
        if (index >= 0) {
          reached = objectmodel::VrkNew<model::TReached>(nullptr);
          records->CopyRecord(index, *reached);
        }
      }
    }
  }
  if (reached) reached->SetName(runtime::FormatDot("%s_%d", {reached->GetObjectTypeName(), step}));
  if (calcInfo) calcInfo->SetName(runtime::FormatDot("%s_%d", {calcInfo->GetObjectTypeName(), step}));
}

std::int32_t TProjectManager::GetPhase() const { return FDataModel ? FDataModel->Phase() : -1; }
std::int32_t TProjectManager::GetStep() const { return FDataModel ? FDataModel->Step() : -1; }
model::TCallType TProjectManager::GetCallType() const {
  return FDataModel ? FDataModel->CallType() : model::TCallType::Undefined;
}
bool TProjectManager::GetIs3D() const { return FDataModel ? FDataModel->Is3D() : false; }
model::TAnalysisType TProjectManager::GetAnalysisType() const {
  return FDataModel ? FDataModel->GenInfo().AnalysisType : model::atUndefined;
}
// The enum value is the index into the captions, so the table needs an entry for each value,
// atUndefined included, in the order of the enum. The same holds for the call type names below.
std::string TProjectManager::GetAnalysisTypeName() const {
  return model::AnalysisTypeCaptions()[static_cast<std::size_t>(GetAnalysisType())];
}
std::string TProjectManager::GetCallTypeName() const {
  return model::CallTypeCaptions()[static_cast<std::size_t>(GetCallType())];
}

// Numbers are padded to three digits: step 7 gives "007" and step 1234 stays "1234". The two
// preview kinds show the phase number, and a missing step gives "XXX".
std::string TProjectManager::GetStepName() const {
  switch (GetCallType()) {
    case model::TCallType::GeneratedMesh:
    case model::TCallType::MeshPointSelection: return "0";
    case model::TCallType::WaterPreview:
    case model::TCallType::Preview: return runtime::FormatDot("%.3d", {GetPhase()});
    default: return GetStep() < 0 ? "XXX" : runtime::FormatDot("%.3d", {GetStep()});
  }
}

std::string TProjectManager::GetPhaseStepDescription() const {
  const model::TPhaseData* phase = FPhaseList->GetPhase(GetPhase());
  switch (GetCallType()) {
    case model::TCallType::CalculationResults:
    case model::TCallType::PreviewIntermediateResults:
      if (phase == nullptr) return {};
      // Phase 2 at step 15 with the description "Fill" reads "Fill (2/15)".
      return runtime::Format("%s (%d/%d)", {phase->Description(), GetPhase(), GetStep()});
    case model::TCallType::WaterPreview:
    case model::TCallType::Preview: return phase == nullptr ? std::string() : phase->Description();
    default: return {};
  }
}

// Goes by the phase list alone, without checking that result files exist; 0 when there are no
// phases.
int TProjectManager::GetMaxStep() const {
  int maxStep = 0;
  for (int i = 0; i < FPhaseList->Count(); ++i) maxStep = std::max(maxStep, (*FPhaseList)[i].LastStep());
  return maxStep;
}

// Accepts any request and changes nothing. SetStep and SetPhase both end here, so an override
// gives them their effect.
TChangeStepErrorType TProjectManager::ChangeStep(int, int) { return ceNone; }

TChangeStepErrorType TProjectManager::SetStep(std::int32_t stepNr) {
  if (FPhaseList->Count() == 0) return ceStepNotFound;
  // Declared outside the branch below because "steps" may point to it for the rest of the method.
  model::TStepList temporary;
  const model::TStepList* steps = FCachedStepList.get();
  if (steps == nullptr) {
    temporary = FPhaseList->CreateExistingStepsList(FProjectDir.get(), model::ssAllExistingInPhase);
    steps = &temporary;
  }
  TChangeStepErrorType answer = ceStepNotFound;
  for (const model::TStep& entry : *steps) {
    // The phase comes from the list entry, so callers need only a step number. A number that is
    // not listed never reaches ChangeStep.
    if (entry.Step() == stepNr) answer = ChangeStep(entry.Step(), entry.Phase());
  }
  return answer;
}

TChangeStepErrorType TProjectManager::SetPhase(std::int32_t newPhase) {
  // Choosing the current phase succeeds without calling ChangeStep, so it does not return a
  // results project to the phase's last step.
  if (newPhase == GetPhase()) return ceNone;
  const model::TCallType callType = GetCallType();
  if (callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview) {
    const model::TPhaseData* phase = FPhaseList->GetPhase(newPhase);
    if (phase == nullptr || !phase->HasPreviewData()) return ceStepNotFound;
    // In a preview the phase number stands in the place of the step.
    return ChangeStep(newPhase, newPhase);
  }
  return ChangeStep(FPhaseList->DetermineLastStepOfPhase(newPhase), newPhase);
}

// Saves SetStep from building the list on each call. The list is a snapshot: steps added or
// removed afterwards are seen only after DisableCachedStepList.
void TProjectManager::EnableCachedStepList() {
  if (FCachedStepList || FPhaseList->Count() == 0) return;
  FCachedStepList = std::make_unique<model::TStepList>(
      FPhaseList->CreateExistingStepsList(FProjectDir.get(), model::ssAllExistingInPhase));
}

void TProjectManager::DisableCachedStepList() { FCachedStepList.reset(); }

TStepInfo TProjectManager::GetStepInfo(int step) {
  // Each step file is opened at most once. Steps without a time are remembered too, and the
  // entries stay until the manager is destroyed.
  if (auto found = FStepTimes.find(step); found != FStepTimes.end()) return found->second;
  const TStepInfo info = ReadStepInfo(FProjectDir->GetXXX(step));
  FStepTimes.emplace(step, info);
  return info;
}

// A custom format must take two strings, first the time and then the unit. Dynamic times are
// labelled in seconds; static ones use the project's time unit, which is blank without a data
// model.
std::string TProjectManager::GetFormattedStepTime(int step, const std::string& format) {
  const TStepInfo info = GetStepInfo(step);
  if (std::isnan(info.Time)) return {};
  const std::string unit = info.IsDynamic
                               ? TrProject("s")
                               : (FDataModel ? FDataModel->GenInfo().UnitTypeToString(model::utTime) : std::string());
  return runtime::Format(format.empty() ? TrProject("(Time %s %s)") : format,
                         {reports::FloatToRichText(info.Time, 4), unit});
}

std::string TProjectManager::ProjectFileExtension() const {
  return std::string(files::ProjectTypeFileExtension(FProjectType, FIsMPM));
}
std::string TProjectManager::ProjectDirectoryExtension() const {
  return std::string(files::ProjectTypeDirectoryExtension(FProjectType, FIsMPM));
}
std::string TProjectManager::ProjectTypeName() const {
  return std::string(model::kProjectTypeNames[static_cast<std::size_t>(FProjectType)]);
}

std::string TProjectManager::ProjectFilesName() const {
  return fs::path(CompleteProjectFileName()).replace_extension().string();
}

// The project file beside the project folder: the folder's own extension is exchanged for the file
// extension, so "/w/dam.D/" gives "/w/dam" plus that extension.
std::string TProjectManager::RootProjectFileName() const {
  return fs::path(WithoutTrailingDelimiter(FProjectDirectoryName)).replace_extension(ProjectFileExtension()).string();
}

std::string TProjectManager::FileListText() const {
  const int callType = static_cast<int>(GetCallType());
  // Compares raw enum numbers, so renumbering TCallType would silently change which call types
  // produce a text.
  if (callType != 5 && callType != 10 && callType != 11) return {};
  std::string folder = FHomeProjectDirectoryName;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return runtime::Format("%s (" + TrProject("step") + " %s)",
                         {folder + FHomeProjectName + ProjectFileExtension(), GetStepName()});
}

std::string TProjectManager::Version() const {
  return runtime::Format("%s %d.%d.%d.%d",
                         {TrProject("Version"), FVersion.Major, FVersion.Minor, FVersion.UpdatePack, FVersion.Build});
}

void TProjectManager::GetFileInformation(std::string& fileVersion, std::string& originalFileName) {
  fileVersion.clear();
  originalFileName.clear();
  const runtime::TWriterStamp& stamp = runtime::WriterStamp();
  if (stamp.Version == runtime::TVersionInfo{}) return;
  fileVersion = stamp.Version.AsText();
  originalFileName = stamp.ExecutableName;
}

// Built from the name alone, with the kind taken from the extension: "/w/dam.F" gives
// "/w/dam.D/dam.F", where .D and .F stand for the folder and file extensions of that kind.
std::string TProjectManager::GetProjectFileNameInDirectory(const std::string& projectFileName) {
  const fs::path given(projectFileName);
  model::TProjectType projectType = model::ptUndefined;
  bool isMPM = false;
  files::TProjectDir::DetermineProjectPropertiesFromFileExtension(given.extension().string(), projectType, isMPM);
  return fs::path(given).replace_extension(files::ProjectTypeDirectoryExtension(projectType, isMPM)).string() + "/" +
         given.stem().string() + std::string(files::ProjectTypeFileExtension(projectType, isMPM));
}

std::string TProjectManager::CheckProjectSpecifications(const std::string& fileName) {
  const fs::path given(fileName);
  if (!given.has_extension()) return fileName;
  const std::string name = given.filename().string();
  // Cuts at the first dot, unlike stem(), which cuts at the last: "/w/a.b.c" becomes "/w/a". A
  // name without an extension was returned unchanged above.
  const std::string cut = name.substr(0, name.find('.'));
  std::string answer = FolderWithDelimiter(given) + cut;
  // This one name is redirected into its project folder: "/w/XXSNFXX.x" becomes
  // "/w/XXSNFXX.DF3/XXSNFXX", again without a file extension.
  if (cut == "XXSNFXX") answer += ".DF3/XXSNFXX";
  return answer;
}

}  // namespace vrk::app
