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
// entry point answers false. Damage that a lazily read file shows only when
// a block is touched ends the call with the block file's message.
//
// The soil readers are this class's; the readers of structures, loads,
// boundary conditions, step settings and file numbers belong to the
// TResult2DStructureReader it owns, which works through this loader as its
// host and runs where the full reading sequence places it.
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
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "results/loaders/result2d_structure_reader.h"
#include "results/store/result_groups.h"

namespace vrk::files {
class TBinaryFile;
class TProjectDir;
class TNumericalBlock;
class TStepResult;
}  // namespace vrk::files

namespace vrk::model {
class TCalcInfo;
class TReached;
class TStructureList;
}  // namespace vrk::model

namespace vrk::results {

class TBufNodeVectorData;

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

class TResult2DLoader : public TBaseResultLoader, public IResult2DReaderHost {
 public:
  // "fileNames" is owned; "dataModel" must outlive the loader.
  TResult2DLoader(std::unique_ptr<IStepFileNames> fileNames, TDataModel& dataModel);
  // The program's form: the names of "projectDir", which must outlive the
  // loader.
  TResult2DLoader(files::TProjectDir& projectDir, TDataModel& dataModel);
  ~TResult2DLoader() override;

  // Everything of the data model's current step; true when no message has
  // been recorded.
  bool Load();
  // Only the readers of "resultGroups" (plus the readers that always run).
  bool LoadResultGroups(TResultGroupSet resultGroups);
  // The load-file and water-file numbers of the current step.
  void LoadPhaseSettings();
  // The calculation information of the step "stepResult.StepNr()" into its
  // calculation settings and reached values.
  bool LoadStepResults(files::TStepResult& stepResult);

  int GetCoordinateCount() const override { return 2; }
  // A groundwater flow step by its header, or by its calculation mode
  // (value 8 of "CALTYPE": flow only).
  bool IsFlowOnlyStep() const override;

  // Set by the activity reader: the step carries material sets per kind
  // ("SMATSET" and its companions) instead of "ELEMSWT".
  bool Is2DXFormat() const override { return F2DXFormat; }

  // What the structure readers reach through their host; the same as the
  // base's accessors.
  files::TBinaryFile* StepFile() override { return TBaseResultLoader::StepFile(); }
  files::TBinaryFile* LoadFile() override { return TBaseResultLoader::LoadFile(); }
  TDataModel& DataModel() override { return FDataModel; }
  void AddError(const std::string& message) override { TBaseResultLoader::AddError(message); }
  void AddStepLacks(std::string_view what, std::string_view blockName) override {
    ReportStepLacks(what, blockName, {});
  }
  bool StepMayLackStructureResults() const override { return StepMayLackDeformationResults(); }
  bool HasErrors() const override { return TBaseResultLoader::HasErrors(); }

  // The step's flow file and the phase's water file while a call runs.
  files::TBinaryFile* WaterFile() override { return FWXXBinFile.get(); }
  files::TBinaryFile* FlowFile() const { return FNXXBinFile.get(); }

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
  bool GetSizedBlock(std::string_view name, std::int64_t expected, TBlockView<T>& values);
  // The optional block "name" of "file" into "values"; damage met while
  // reading a lazily read file is recorded and answers false.
  template <typename T>
  bool Fetch(files::TBinaryFile* file, std::string_view label, std::string_view name, TBlockView<T>& values);

 private:
  // ---- driver ----
  bool IsInitialStep() const;
  // Null when the file does not exist or cannot be opened (recorded).
  std::unique_ptr<files::TBinaryFile> OpenFile(const std::string& fileName, files::TCacheMode cacheMode,
                                               files::TIndexMode indexMode);
  // With "required" (the step's results are read) a step file that is not
  // there, is no file or holds another step is a message: the step has no
  // results to show.
  void OpenStepFile(std::int32_t step, files::TCacheMode cacheMode, files::TIndexMode indexMode, bool required = false);
  void OpenLoadFile(files::TCacheMode cacheMode, files::TIndexMode indexMode);
  void OpenPhaseFiles(files::TCacheMode cacheMode, files::TIndexMode indexMode);
  // False when the step file's header names a version below 8.
  bool PassesVersionCheck(bool initialStep);
  void ReadStepNumbers(bool withFlowFile);
  void CloseFiles();
  bool Finish();
  // Runs "read"; an exception of the program's own kind becomes a message.
  void Guarded(const std::function<void()>& read);
  void ReadAll();
  void ReadResultGroups(TResultGroupSet resultGroups);
  void AddWrongSize(const std::string& qualifiedName);
  void AddMissing(const std::string& qualifiedName);

  // ---- calculation information ----
  void ReadCalculationInfo(model::TCalcInfo& calcInfo, model::TReached& reached, bool stepExtras);
  void ReadPseudoStaticAcceleration(model::TReached& reached);
  void ReadIterationInfo(model::TCalcInfo& calcInfo, model::TReached& reached);
  void ReadReachedForces(model::TReached& reached);
  void ReadCalculationMode();
  void ReadDesignApproach();
  void ReadKernelVersion();

  // ---- activity and clusters ----
  void ReadActivity();
  void ReadMaterialSetsFrom(files::TBinaryFile* file, std::string_view label);
  void ReadStructureSwitches(model::TStructureType type, const TIntBlockView& switches, std::int64_t& p);
  void ReadChainSwitches(model::TStructureType type, const TIntBlockView& switches, std::int64_t& p);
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
  bool CopyNodeVectors(const TDblBlockView& values, std::int64_t base, TBufNodeVectorData& buffer);
  void ReadTotalDisplacements();
  void ReadPlainTotalDisplacements();
  void ReadIncrementalDisplacements();
  void ReadZeroedNodeVectors(std::string_view name, model::TContourType contourType);
  void ReadPhaseDisplacements();
  void ReadSumPhaseDisplacements();
  void ReadVelocities();
  void ReadAccelerations();
  void ReadExtremes(std::string_view name, int group);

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
  // "name" of the step file with valuesPerPoint x M values ("allowMissing",
  // "skipEmpty" as the base's soil-stress reader), for the readers that
  // store through the stress-point slots.
  bool TakeStepSoilBlock(std::string_view name, int valuesPerPoint, bool allowMissing, bool skipEmpty,
                         TDblBlockView& values);
  // "name" checked to hold valuesPerPoint x M values (missing: silent, or
  // "Unable to find" when "required"; empty: skipped when "skipEmpty").
  bool TakeSoilBlock(files::TBinaryFile* file, std::string_view label, std::string_view name, int valuesPerPoint,
                     bool required, bool skipEmpty, TDblBlockView& values);
  void StoreScalars(const TDblBlockView& values, bool own, int valuesPerPoint, int offset, TBufSPValueData& buffer);
  void StoreVectors(const TDblBlockView& values, bool own, TBufSPVectorData& buffer);
  // The "SOILSTP" block into FDoubles; false, after its message, when it
  // is missing or holds no values (or, quietly, when the model has no soil
  // values or the step is a flow step, whose stresses are marked absent).
  bool FetchSoilStresses();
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

  // ---- plastic points ----
  void ReadPlasticPoints();
  void ReadPlasticPointHistory();

  std::unique_ptr<IStepFileNames> FFileNames;
  TDataModel& FDataModel;
  TResultData& FResultData;
  // The structure, load and boundary readers, working through this loader.
  TResult2DStructureReader FStructures{*this};
  std::unique_ptr<files::TBinaryFile> FNXXBinFile;
  std::unique_ptr<files::TBinaryFile> FWXXBinFile;
  bool F2DXFormat = false;
  std::vector<TSoilPointSlot> FSlots;
  std::vector<TSoilPointSlot> FOwnSlots;
  bool FSlotsBuilt = false;
  bool FOwnSlotsBuilt = false;
  // Scratch values, reused so that a step load allocates once a size.
  TDblBlockView FDoubles{"", Errors()};
  TIntBlockView FIntegers{"", Errors()};
};

}  // namespace vrk::results
