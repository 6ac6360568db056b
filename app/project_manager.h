#pragma once
// TProjectManager: the base of one opened project. From the project file
// name it works out where the project lives and what kind it is, owns the
// project folder (files::TProjectDir) and the phase list, reads the project
// file through a project loader, and answers every question about the
// current phase and step: numbers, names, descriptions, times, the kind of
// call and the dimension. It also carries the two step events the rest of
// the program listens to.
//
// The base loads no results: TOutputProjectManager creates the data model
// and the data loader, hands the data model to the base (SetDataModel; not
// owned here) and does the step change. Without a data model the queries
// answer fixed defaults and never fail.
//
// Construction raises only when the working copy of a running
// calculation's results (call type 11) cannot be made; the half-built
// object is then gone and the error passes on. Main thread only, but for
// the phase-results task.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "model/definitions/data_model_enums.h"
#include "model/phases/phase_data.h"
#include "model/stages/project_manager.h"
#include "runtime/file_stamp.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"
#include "runtime/version_info.h"

namespace vrk::model {
class TModel;
class TCalcInfo;
class TReached;
}  // namespace vrk::model

namespace vrk::results {
class TDataModel;
class TDataLoader;
class TDataModelEntitySource;
}  // namespace vrk::results

namespace vrk::app {

class TProjectManager;

// The answer of a step or phase change.
using model::ceDataModelError;
using model::ceNone;
using model::ceProjectModified;
using model::ceStepNotFound;
using model::TChangeStepErrorType;

// The time information of one step; Time is NaN when the step has none.
struct TStepInfo {
  double Time;
  bool IsDynamic = false;
};

// Handlers of OnBeforeStepChange and OnStepChanged: entity model (may be
// null), step, phase.
using TStepChangedEvent = runtime::TMethod<model::TModel*, int, int>;
using TProjectNotifyEvent = std::function<void(TProjectManager* project)>;

// The time information of a step result file: "DYNA" in the 80-character
// header marks a dynamic step, whose time is value 17 of the double block
// "MULTIPN"; a static step's time is value 15, or NaN when value 3 is 0.
// A missing or damaged file, a missing block or too few values give NaN.
TStepInfo ReadStepInfo(const std::string& stepFileName);

// The record of a phase's curve data that belongs to "step": the phase's
// curve file holds "loadedRecords" records, the last one for the phase's
// last step. -1 when that position lies outside the records.
int CurveRecordIndex(int loadedRecords, int lastStepOfPhase, int step);

// The reached values of every step of a phase, as its curve file records
// them; the curves library supplies the reader.
class IPhaseCurveRecords {
 public:
  virtual ~IPhaseCurveRecords() = default;
  // False when the phase's curve file cannot be read.
  virtual bool Load(files::TProjectDir& projectDir, int phase) = 0;
  virtual int RecordCount() const = 0;
  // Copies the cumulative multipliers, forces and errors of record "index"
  // into "reached".
  virtual void CopyRecord(int index, model::TReached& reached) const = 0;
};
using TPhaseCurveRecordsFactory = std::function<std::unique_ptr<IPhaseCurveRecords>()>;
// Process-wide; empty until the curves library installs its reader.
void SetPhaseCurveRecordsFactory(TPhaseCurveRecordsFactory factory);

class TProjectManager : public model::IProjectManager {
 public:
  // "owner" is the main window (may be null; not owned). Reads nothing of
  // the project yet: ReadProjectFile does that.
  TProjectManager(void* owner, std::string userName, const std::string& projectFileName, model::TCallType callType);
  virtual ~TProjectManager();
  TProjectManager(const TProjectManager&) = delete;
  TProjectManager& operator=(const TProjectManager&) = delete;

  // ---- reading the project ----
  // Reads the project file and the phase list; shows an error box and
  // answers false when they cannot be read (silently for call type 11).
  virtual bool ReadProjectFile();
  void ReloadPhaseData();
  // Reads the phase list again and compares it with the opened one. The
  // list read is kept with the stamps of the files it came from, and read
  // again only when one of them was written, replaced or removed since.
  bool IsProjectModified();
  // Made once on a task thread and kept, also when loading failed (then
  // with a "Data model status" box).
  files::TPhaseResults* GetPhaseResults();
  // The calculation information and reached values of any step, without
  // changing the current one; both null when the step has neither a
  // result file nor a usable curve record. The caller owns them.
  void CreateCalculationInfoAndReached(std::int32_t step, std::int32_t phase,
                                       objectmodel::TVrkOwned<model::TCalcInfo>& calcInfo,
                                       objectmodel::TVrkOwned<model::TReached>& reached) override;

  // ---- current phase and step (defaults without a data model) ----
  std::int32_t GetPhase() const override;
  std::int32_t GetStep() const override;
  model::TCallType GetCallType() const;
  bool GetIs3D() const;
  model::TAnalysisType GetAnalysisType() const;
  std::string GetAnalysisTypeName() const;
  std::string GetCallTypeName() const;
  std::string GetStepName() const;
  std::string GetPhaseStepDescription() const;
  int GetMaxStep() const;

  // ---- changing phase and step ----
  virtual TChangeStepErrorType ChangeStep(int step, int phase);
  TChangeStepErrorType SetStep(std::int32_t stepNr) override;
  TChangeStepErrorType SetPhase(std::int32_t newPhase) override;
  // The project's phase and step objects; none in the base.
  std::vector<model::TCalculationPhase*> Phases() const override { return {}; }
  std::vector<model::TCalculationStep*> Steps() const override { return {}; }
  void EnableCachedStepList();
  void DisableCachedStepList();

  // ---- step times ----
  TStepInfo GetStepInfo(int step);
  double GetStepTime(int step) { return GetStepInfo(step).Time; }
  bool IsStepDynamic(int step) { return GetStepInfo(step).IsDynamic; }
  // Empty for a step without time; else "format" (default "(Time %s %s)")
  // with the time in four digits and the unit symbol.
  std::string GetFormattedStepTime(int step, const std::string& format);

  // ---- texts ----
  std::string ProjectFileExtension() const;
  std::string ProjectDirectoryExtension() const;
  std::string ProjectTypeName() const;
  std::string CompleteProjectFileName() const { return FProjectDirectoryName + FProjectFileName; }
  std::string ProjectFilesName() const;
  std::string RootProjectFileName() const;
  std::string FileListText() const;
  std::string Version() const;
  static std::string GetProjectFileNameInDirectory(const std::string& projectFileName);
  // The version of the running executable ("Major.Minor.UpdatePack.Build")
  // and its file name; both empty when the executable carries no version
  // stamp.
  static void GetFileInformation(std::string& fileVersion, std::string& originalFileName);
  static std::string CheckProjectSpecifications(const std::string& fileName);

  // ---- properties ----
  void* OwnerApplication() const { return FOwnerApplication; }
  const TProjectNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TProjectNotifyEvent handler) { FOnUpdate = std::move(handler); }
  const TProjectNotifyEvent& OnUpdateMRUFileList() const { return FOnUpdateMRUFileList; }
  void SetOnUpdateMRUFileList(TProjectNotifyEvent handler) { FOnUpdateMRUFileList = std::move(handler); }
  const model::TPhaseDataList* PhaseList() const override { return FPhaseList.get(); }
  model::TPhaseDataList& PhaseDataList() { return *FPhaseList; }
  const std::string& Title() const { return FProjectData.Title; }
  const std::string& Comment() const { return FProjectData.Comment; }
  const files::TProjectData& ProjectData() const { return FProjectData; }
  const std::string& SavedByUserName() const { return FSavedByUserName; }
  model::TProjectType ProjectType() const { return FProjectType; }
  bool IsMPM() const { return FIsMPM; }
  const std::string& ProjectName() const { return FProjectName; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  const std::string& HomeProjectName() const { return FHomeProjectName; }
  const std::string& HomeProjectDirectoryName() const { return FHomeProjectDirectoryName; }
  const std::string& CurrentProjectDescription() const { return FCurrentProjectDescription; }
  const std::string& DefaultProjectDescription() const { return FDefaultProjectDescription; }
  const std::string& ProjectDirectoryName() const { return FProjectDirectoryName; }
  files::TProjectDir& ProjectDir() { return *FProjectDir; }
  const std::string& InputLink() const { return FInputLink; }
  void SetInputLink(std::string value) { FInputLink = std::move(value); }
  bool IgnoreMissingIntermediateResults() const { return FIgnoreMissingIntermediateResults; }
  void SetIgnoreMissingIntermediateResults(bool value) { FIgnoreMissingIntermediateResults = value; }
  results::TDataModel* DataModel() const { return FDataModel; }
  results::TDataLoader* DataLoader() const { return FDataLoader.get(); }
  // The working-copy folder of call type 11; empty otherwise.
  const std::string& WorkingCopyFolder() const { return FWorkingCopyFolder; }
  // The entity model of the data model's current phase, made on the first
  // call and kept while the project is open; null while the project has no
  // data model. Its tree is built on demand and may raise (model.h).
  model::TModel* Model();
  runtime::TMulticastEvent<TStepChangedEvent>& OnStepChanged() { return FOnStepChanged; }
  runtime::TMulticastEvent<TStepChangedEvent>& OnBeforeStepChange() { return FOnBeforeStepChange; }

 protected:
  // A new project loader for the folder, with the phase loader the call
  // type needs; null when the folder's kind has none.
  std::unique_ptr<files::TProjectLoaderAbs> NewProjectLoader();
  // Also frees the entity model made over the data model before.
  void SetDataModel(results::TDataModel* dataModel);

  runtime::TMulticastEvent<TStepChangedEvent> FOnStepChanged;
  runtime::TMulticastEvent<TStepChangedEvent> FOnBeforeStepChange;
  std::unique_ptr<results::TDataLoader> FDataLoader;
  std::unique_ptr<files::TPhaseResults> FPhaseResults;

 private:
  // The files the project check reads, with their stamps now.
  std::vector<std::pair<std::string, runtime::TFileStamp>> PhaseListSources();

  std::string FInputLink;
  bool FIgnoreMissingIntermediateResults = false;
  std::map<int, TStepInfo> FStepTimes;
  void* FOwnerApplication;
  TProjectNotifyEvent FOnUpdate;
  TProjectNotifyEvent FOnUpdateMRUFileList;
  runtime::TVersionInfo FVersion;
  std::string FSavedByUserName;
  model::TProjectType FProjectType = model::ptUndefined;
  std::string FProjectName;
  std::string FProjectFileName;
  std::string FHomeProjectName;
  std::string FHomeProjectDirectoryName;
  std::string FCurrentProjectDescription;
  std::string FDefaultProjectDescription;
  std::string FProjectDirectoryName;
  std::unique_ptr<model::TPhaseDataList> FPhaseList;
  // The phase list on disk as the last project check read it, valid while
  // the files it was read from keep these stamps (paths and stamps in
  // turn); none when that check found the list damaged or a stamp was too
  // recent to trust.
  std::unique_ptr<model::TPhaseDataList> FPhaseListOnDisk;
  std::vector<std::pair<std::string, runtime::TFileStamp>> FPhaseListSources;
  bool FIsMPM = false;
  std::string FWorkingCopyFolder;
  std::unique_ptr<files::TProjectDir> FProjectDir;
  files::TProjectData FProjectData;
  results::TDataModel* FDataModel = nullptr;
  // The entity model reads the data model through the source; the model
  // goes first.
  std::unique_ptr<results::TDataModelEntitySource> FEntitySource;
  std::unique_ptr<model::TModel> FModel;
  std::unique_ptr<model::TStepList> FCachedStepList;
  model::TCallType FCallTypeAtCreation;
};

}  // namespace vrk::app
