#pragma once
// TResult2DLoader: reads what the calculation kernel stored for one step of
// a 2D project (the step file "XXX", the step's flow file "NXX", the phase's
// water file "WXX" and load file "LXX") into the data model, its model
// definitions and its result store.
//
// The data loader creates one loader for one piece of work, calls one entry
// point (Load, LoadResultGroups, LoadPhaseSettings or LoadStepResults),
// reads ErrorText and frees it. Files are opened inside an entry point and
// closed before it returns; a missing file is no error. Readers report
// through the error list only and never raise for bad file contents: a
// required block that is missing ("Unable to find XXX.SOILSTPR"), a block
// of the wrong size or one too short for the positions a reader needs
// ("Wrong size of XXX.SOILSTPR") and a stress point or node beyond its
// result buffer are recorded, and the reader stores nothing. Once the list
// holds a message the readers that test it do nothing, and every later
// entry point answers false.
//
// The data model and the project directory are not owned and must outlive
// the loader. The result groups to be read must have been prepared in the
// store (TDataModel::SetLoadedResultGroups) before they are loaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/block_types.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "results/loaders/step_block_values.h"
#include "results/store/result_groups.h"

namespace vrk::files {
class TBinaryFile;
class TProjectDir;
class TNumericalBlock;
struct TStepResult;
}  // namespace vrk::files

namespace vrk::model {
class TCalcInfo;
class TReached;
class TStructureList;
}  // namespace vrk::model

namespace vrk::results {
class TDataModel;
class TResultData;
class TBufSPValueData;
class TBufSPVectorData;
class TBufNodeVectorData;
}  // namespace vrk::results

namespace vrk::results::loaders {

// Where the files of a step come from: the project directory in the
// program, a table of names in tests. An empty name means no such file.
class IStepFileNames {
 public:
  virtual ~IStepFileNames() = default;
  virtual std::string GetXXX(int step) = 0;
  virtual std::string GetNXX(int step) = 0;
  virtual std::string GetWXX(int phase) = 0;
  virtual std::string GetLXX(int phase) = 0;
  virtual std::string GetH00() = 0;
};

// The text of a block file's header: its bytes up to the first end-of-file
// mark (0x1A) or NUL, which pad the 80 bytes.
std::string StepHeaderText(const files::TBinaryFile& file);

// The names a project directory gives.
std::unique_ptr<IStepFileNames> ProjectDirFileNames(files::TProjectDir& projectDir);

// One stress point of a soil element that a per-stress-point block
// addresses: the value position (element list position x stress points per
// element + local index) and the stress point's ID.
struct TSoilPointSlot {
  std::int32_t Position = 0;
  std::int32_t StressPointID = 0;
};

class TResult2DLoader {
 public:
  // "fileNames" is owned; "dataModel" must outlive the loader.
  TResult2DLoader(std::unique_ptr<IStepFileNames> fileNames, TDataModel& dataModel);
  // The program's form: the names of "projectDir", which must outlive the
  // loader.
  TResult2DLoader(files::TProjectDir& projectDir, TDataModel& dataModel);
  ~TResult2DLoader();
  TResult2DLoader(const TResult2DLoader&) = delete;
  TResult2DLoader& operator=(const TResult2DLoader&) = delete;

  // Everything of the data model's current step; true when no message has
  // been recorded.
  bool Load();
  // Only the readers of "resultGroups" (plus the readers that always run).
  bool LoadResultGroups(TResultGroupSet resultGroups);
  // The load-file and water-file numbers of the current step.
  void LoadPhaseSettings();
  // The calculation information of the step "stepNr" into "calcInfo" and
  // "reached".
  bool LoadStepResults(std::int32_t stepNr, model::TCalcInfo& calcInfo, model::TReached& reached);

  int GetCoordinateCount() const { return 2; }
  bool HasErrors() const { return !FErrorList.empty(); }
  // The messages, one a line, each ending in a line break.
  std::string ErrorText() const;
  const std::vector<std::string>& Errors() const { return FErrorList; }
  void AddError(std::string message);

  // Set by the activity reader: the step carries material sets per kind
  // ("SMATSET" and its companions) instead of "ELEMSWT".
  bool Is2DXFormat() const { return F2DXFormat; }

  // The readers of the structures, loads, boundary conditions, wells and
  // drains run here, in the places ReadAll gives them; null runs none.
  using TStructureReaderHook = std::function<void(TResult2DLoader& loader, int row)>;
  void SetStructureReaderHook(TStructureReaderHook hook) { FStructureReaderHook = std::move(hook); }

  // ---- the open files (null when not open) ----
  files::TBinaryFile* XXXFile() const { return FXXXBinFile.get(); }
  files::TBinaryFile* LXXFile() const { return FLXXBinFile.get(); }
  files::TBinaryFile* WXXFile() const { return FWXXBinFile.get(); }
  files::TBinaryFile* NXXFile() const { return FNXXBinFile.get(); }
  TDataModel& DataModel() const { return FDataModel; }

  // ---- shared block checks ----
  // Whether "block" (may be null) of "label" may be read with
  // "valuesPerItem" values an item and "itemCount" items (-1: any number);
  // records the long "Wrong size of" forms.
  bool CheckBlockSize(std::string_view label, files::TNumericalBlock* block, int valuesPerItem, int itemCount,
                      bool skipEmpty);
  // The values of the step-file block when it holds exactly "expected"
  // values; false without a message when it is missing or empty, with
  // "Invalid block size! %s" for another count.
  template <typename T>
  bool GetSizedBlock(std::string_view name, std::int64_t expected, TStepBlockValues<T>& values);

 private:
  friend class TResult2DLoaderTestAccess;

  // ---- driver ----
  bool IsInitialStep() const;
  void OpenFile(std::unique_ptr<files::TBinaryFile>& field, const std::string& fileName, files::TCacheMode cacheMode,
                files::TIndexMode indexMode);
  void OpenStepFile(std::int32_t step, files::TCacheMode cacheMode, files::TIndexMode indexMode);
  void OpenLoadFile(files::TCacheMode cacheMode, files::TIndexMode indexMode);
  void OpenPhaseFiles(files::TCacheMode cacheMode, files::TIndexMode indexMode);
  // False when the step file's header names a version below 8.
  bool PassesVersionCheck(bool initialStep);
  void ReadStepNumbers(bool withFlowFile);
  void CloseFiles();
  bool Finish();
  void ReadAll();
  void ReadResultGroups(TResultGroupSet resultGroups);
  void RunStructureReaders(int row);
  // Reads a block; damage in the file is recorded and answers false.
  template <typename T>
  bool Fetch(files::TBinaryFile* file, std::string_view label, std::string_view name, TStepBlockValues<T>& values);
  void AddWrongSize(const std::string& qualifiedName);
  void AddMissing(const std::string& qualifiedName);

  // ---- step settings ----
  void ReadLoadFileNumber();
  void ReadWaterFileNumber();
  void ReadFlowFileNumber();
  void ReadCalculationType(const files::TBinaryFile& stepFile, model::TCalcInfo& calcInfo);

  // ---- calculation information ----
  void ReadCalculationInfo(model::TCalcInfo& calcInfo, model::TReached& reached, bool stepExtras);
  void ReadMultipliers(model::TCalcInfo& calcInfo, model::TReached& reached);
  void ReadPseudoStaticAcceleration(model::TReached& reached);
  void ReadIterationInfo(model::TCalcInfo& calcInfo, model::TReached& reached);
  void ReadReachedForces(model::TReached& reached);
  void ReadCalculationMode();
  void ReadDesignApproach();
  void ReadKernelVersion();

  // ---- activity and clusters ----
  void ReadActivity();
  void ReadMaterialSetsFrom(files::TBinaryFile* file, std::string_view label);
  void ReadStructureSwitches(model::TStructureType type, const TStepIntegers& switches, std::int64_t& p);
  void ReadChainSwitches(model::TStructureType type, const TStepIntegers& switches, std::int64_t& p);
  void ReadChainMaterialSets(model::TStructureType type, const TStepIntegers& sets);
  void ReadStructureMaterialSets(model::TStructureType type, const TStepIntegers& sets);
  void DisableStructures(model::TStructureType type);
  void ReadDryClusters();
  void ReadClusterInfo();
  void ReadClusterVolumes();
  void ReadDeconfinement();

  // ---- soil results at nodes ----
  void MarkAbsentResults();
  // Copies x, y of every filtered node from "base" + 2 x index into the
  // buffer; false (nothing stored) when the block is too short or a node
  // lies beyond the buffer.
  bool CopyNodeVectors(const TStepDoubles& values, std::int64_t base, TBufNodeVectorData& buffer);
  void ReadTotalDisplacements();
  void ReadPlainTotalDisplacements();
  void ReadIncrementalDisplacements();
  void ReadZeroedNodeVectors(std::string_view name, model::TContourType contourType);
  void ReadPhaseDisplacements();
  void ReadSumPhaseDisplacements();
  void ReadVelocities();
  void ReadAccelerations();
  void ReadExtremes(std::string_view name, int group);
  void UpdateNodeCoordinates();

  // ---- soil results at stress points ----
  // The stress points of the unfiltered elements with NInt (or, "own",
  // each element's own count) local points; built once a load.
  const std::vector<TSoilPointSlot>& SoilSlots(bool own);
  // False, with a message naming the block, when a slot's value position
  // plus "valuesPerPoint" x position lies at or past the values' end or its
  // ID beyond "capacity".
  bool CheckSlots(const std::vector<TSoilPointSlot>& slots, const std::string& qualifiedName, std::int64_t count,
                  int valuesPerPoint, std::int64_t capacity);
  std::int64_t SoilValueCount() const;
  // The common reader of one per-stress-point double block of the step
  // file with "valuesPerPoint" values a point; the block checks of the
  // base's reader ("allowMissing", "skipEmpty").
  bool ReadSoilStress(std::string_view name, int valuesPerPoint, bool allowMissing, bool skipEmpty,
                      TStepDoubles& values);
  bool ReadSoilStressInto(std::string_view name, bool allowMissing, bool skipEmpty, TBufSPValueData& buffer);
  bool ReadSoilStressInto(std::string_view name, int valuesPerPoint, bool allowMissing, bool skipEmpty,
                          TBufSPVectorData& buffer);
  // "name" checked to hold valuesPerPoint x M values (missing: silent, or
  // "Unable to find" when "required"; empty: skipped when "skipEmpty").
  bool TakeSoilBlock(files::TBinaryFile* file, std::string_view label, std::string_view name, int valuesPerPoint,
                     bool required, bool skipEmpty, TStepDoubles& values);
  void StoreScalars(const TStepDoubles& values, bool own, int valuesPerPoint, int offset, TBufSPValueData& buffer);
  void StoreVectors(const TStepDoubles& values, bool own, TBufSPVectorData& buffer);
  void ReadSoilStresses();
  void ReadExcessPorePressure();
  void ReadSteadyPorePressure();
  void ReadStateParameters();
  void ReadStiffnessAndCohesion(TResultGroupSet groups);
  void ReadASSStateValues(TResultGroupSet groups);
  void ReadHardeningParameter();
  void ReadRelativePermeability();
  void ReadSaturation(TResultGroupSet groups);
  void ReadTemperatures();
  void ReadGroundwaterFlow();
  void ReadFlowFileGroundwaterFlow();
  void ReadHydraulicGradient();
  void ReadHeatFlux();
  void ReadVapourFlux();
  void ReadExcessPorePressureFlow();
  void ReadExcessPorePressureExtremes(std::string_view name, bool total);
  void ReadEffectiveSaturation();
  void ReadIceSaturation();
  void ReadPhasePorePressure();
  void ReadPreconsolidationStress();
  void ReadActualPermeability();
  void ReadInitialStress();
  void ReadSpatialVariationResults(TResultGroupSet groups);

  // ---- plastic points ----
  void ReadPlasticPoints();
  void ReadPlasticPointHistory();
  void ClearPlasticPointHistory(int count);

  std::unique_ptr<IStepFileNames> FFileNames;
  TDataModel& FDataModel;
  TResultData& FResultData;
  std::vector<std::string> FErrorList;
  std::unique_ptr<files::TBinaryFile> FXXXBinFile;
  std::unique_ptr<files::TBinaryFile> FLXXBinFile;
  std::unique_ptr<files::TBinaryFile> FNXXBinFile;
  std::unique_ptr<files::TBinaryFile> FWXXBinFile;
  bool F2DXFormat = false;
  TStructureReaderHook FStructureReaderHook;
  std::vector<TSoilPointSlot> FSlots;
  std::vector<TSoilPointSlot> FOwnSlots;
  bool FSlotsBuilt = false;
  bool FOwnSlotsBuilt = false;
  // Scratch values, reused so that a step load allocates once a size.
  TStepDoubles FDoubles;
  TStepIntegers FIntegers;
};

}  // namespace vrk::results::loaders
