#pragma once
// TResult3DLoader: reads what the calculation kernel stored for one step of
// a 3D project (the step file, the phase's load file and its water file)
// into the data model, its calculation settings and reached values, and the
// step's result store.
//
// The data loader makes one loader per piece of work, calls one entry point
// (Load, LoadResultGroups, LoadPhaseSettings, or LoadStepResults once per
// step of a phase), reads ErrorText and frees it. The loader never raises
// for missing or damaged files or blocks: each problem becomes one message
// line naming the block ("XXX.UTOT___R"), the reader that met it stores
// nothing, and every later reader of the call stands aside. Block files are
// open only inside an entry point. The data model, its store and the project
// directory are not owned and must outlive the loader. The soil, node and
// step-setting readers are this class's; the structure readers are
// TResult3DStructureReader's, run by this class in the order of its tables.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "results/buffers/buffer_tasks.h"
#include "results/buffers/extreme_buffer.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "results/loaders/result3d_structure_reader.h"
#include "results/store/result_groups.h"

namespace vrk::files {
class TProjectDir;
class TStepResult;
class TPhaseResult;
}  // namespace vrk::files

namespace vrk::model {
class TCalcInfo;
class TReached;
class TSoilElem;
class TStressPoint;
}  // namespace vrk::model

namespace vrk::results {

class TDataModel;
class TFilesOpenedAhead;
class TResultData;
class TBufNodeVectorData;
class TBufSPValueData;
class TBufSPVectorData;
class TBufNodeSPValueData;

// Turns a numeric block into a list: values 0, s, 2s, ... of the block.
class TBlockLoader {
 public:
  // Nothing when "file" is null or holds no integer (double) block "name";
  // "stride" below 1 counts as 1.
  static std::optional<std::vector<std::int32_t>> ReadIntegerList(std::string_view name, files::TBinaryFile* file,
                                                                  int stride);
  static std::optional<std::vector<double>> ReadDoubleList(std::string_view name, files::TBinaryFile* file, int stride);
};

// The names of the files of one step change, each worked out once for the
// number asked (the step, the water and the load file number): the files
// opened ahead, the check that the step file exists and the read take the
// same names. Made anew for every step change, as a file may appear under
// another name between two of them.
class TStepFileNames {
 public:
  explicit TStepFileNames(files::TProjectDir& dir) : FDir(dir) {}
  const std::string& Step(int step) { return Of(FStep, step, &files::TProjectDir::GetXXX); }
  const std::string& Water(int number) { return Of(FWater, number, &files::TProjectDir::GetWXX); }
  const std::string& Load(int number) { return Of(FLoad, number, &files::TProjectDir::GetLXX); }

 private:
  struct TKnown {
    int Number = 0;
    bool Known = false;
    std::string Name;
  };
  const std::string& Of(TKnown& known, int number, std::string (files::TProjectDir::*nameOf)(int)) {
    if (!known.Known || known.Number != number) {
      known.Name = (FDir.*nameOf)(number);
      known.Number = number;
      known.Known = true;
    }
    return known.Name;
  }
  files::TProjectDir& FDir;
  TKnown FStep, FWater, FLoad;
};

class TResult3DLoader : public TBaseResultLoader {
 public:
  static constexpr std::string_view kWaterLabel = "WXX";

  TResult3DLoader(files::TProjectDir& projectDir, TDataModel& dataModel);
  ~TResult3DLoader() override;

  // Everything of the data model's current step. True when no message has
  // been recorded.
  bool Load();
  // Only the readers of "groups" (and the few that every call runs).
  bool LoadResultGroups(TResultGroupSet groups);
  // The load-file and water-file numbers of the current step.
  void LoadPhaseSettings();
  // The calculation type and information of the step "stepResult" names,
  // into its own settings and reached values.
  bool LoadStepResults(files::TStepResult& stepResult);

  // The files Load opens, in its order, as far as they are known before the
  // step file is read (the load and water files of the data model's phase).
  std::vector<std::string> FileNamesOfLoad() const;
  // The files "ahead" opened are taken from it instead of being opened
  // again; it must outlive the entry point that takes them.
  void UseFilesOpenedAhead(TFilesOpenedAhead* ahead) { FOpenedAhead = ahead; }
  // The names of the files are taken from "names", which must outlive the
  // entry point, instead of being worked out by every call.
  void UseStepFileNames(TStepFileNames* names) { FNames = names; }

  int GetCoordinateCount() const override { return 3; }
  // Null when no water file is open.
  files::TBinaryFile* WaterFile() const { return FWXXBinFile.get(); }
  TBlockAccess WaterBlocks() { return TBlockAccess(FWXXBinFile.get(), kWaterLabel, Errors()); }

 private:
  // ---- files ----
  std::unique_ptr<files::TBinaryFile> OpenFile(const std::string& fileName, files::TCacheMode cacheMode);
  void OpenStepFile(std::int32_t step);
  bool StepFileAllowed(std::int32_t step) const;
  bool H00CallType() const;
  std::string LoadFileName() const;
  std::string StepFileName(std::int32_t step) const;
  std::string WaterFileName() const;
  void CloseFiles();
  void StepDerivedNumbers();
  // Whether the step file is open and holds the block with values; reads
  // no values.
  bool StepBlockHasValues(std::string_view blockName, files::TBlockType type) const;
  // Runs "read", turning a block-file failure into a message.
  void Guarded(const std::function<void()>& read);

  // ---- soil stress points ----
  // Block position (e x NInt + k) and stress point of every stress point of
  // the unfiltered soil elements, in list order, "valuesPerPoint" values
  // each. Records a message naming the block and answers false when the
  // block has too few values, a stress point is missing or its ID lies
  // beyond "capacity" (when given); nothing is stored then.
  struct TSPTarget {
    std::int64_t Position;
    model::TStressPoint* Point;
  };
  // Grown without being zeroed first: the walk writes every entry.
  using TSPTargets = std::vector<TSPTarget, buffer_detail::TUnsetValueAllocator<TSPTarget>>;
  bool CollectSoilStressPoints(const TDblBlockView& block, std::int64_t count, int valuesPerPoint,
                               std::optional<std::int64_t> capacity, TSPTargets& targets);
  int NInt() const;
  int SoilElementCount() const;
  // A per-stress-point block of one value a point without a size rule:
  // only the bounds are checked, then "store" gets every ID and value.
  // True when values were stored.
  bool ReadSPBlockUnchecked(std::string_view blockName, std::int64_t capacity,
                            const std::function<void(std::int32_t, double)>& store);
  void ReadSPValuesUnchecked(std::string_view blockName, TBufSPValueData& buffer);
  void ReadSPPair(std::string_view blockName, TBufNodeSPValueData& first, TBufNodeSPValueData& second);
  void ReadSPNodeValues(std::string_view blockName, TBufNodeSPValueData& buffer);

  // ---- driver ----
  void ReadAll();
  void ReadResultGroups(TResultGroupSet groups);
  void ReadContinuousNodePairs();

  // ---- node results ----
  void MarkAbsentResults();
  bool ReadNodeVectors(std::string_view blockName, model::TContourType target, int perNode, int offset, bool checkSize);
  bool ReadNodeVectorsInPlace(std::string_view blockName, model::TContourType target, int perNode, int offset,
                              bool checkSize);
  void ReadTotalDisplacements();
  void ReadSumPhaseDisplacements();
  bool ReadVelocities();
  bool ReadAccelerations();
  void ReadVelocitiesOrCombined();
  void ReadAccelerationsOrCombined();
  void ReadExtremes(std::string_view blockName, TContourExtremeGroup group, int perNode);

  // ---- soil stresses, state parameters, plastic points ----
  void ReadSoilStresses();
  void ReadNodeStresses();
  void CheckNodeStresses();
  void ReadStateParameters();
  void ReadPlasticPoints();
  // The plastic points when every soil stress point lies in its place of
  // the list's block: the first "points" codes of "codes".
  void ReadPlasticCodesByPlace(const TBlockRanges<std::int32_t>& block, std::int64_t points,
                               std::span<std::uint8_t> codes);
  // Starts reading the codes ReadPlasticCodesByPlace will want on the
  // workers, when it will read them by place; it takes them, and they are
  // dropped unread (waited for) when the read of the step ends first.
  class TPlasticCodesAhead;
  struct TPlasticCodesAheadEnd {
    void operator()(TPlasticCodesAhead* ahead) const;
  };
  void StartPlasticCodesAhead();
  void ReadPlasticPointHistory();

  // ---- other stress-point values ----
  void ReadEffectiveSaturation();
  void ReadStiffnessAndCohesion(TResultGroupSet groups);
  void ReadASSStateValues(TResultGroupSet groups);
  void ReadSteadyPorePressure(TResultGroupSet groups);
  void ReadWaterPressuresInNodes(TResultGroupSet groups);

  // ---- step settings ----
  void ReadCalculationType(model::TCalcInfo& calcInfo);
  void ReadKernelVersion();
  void Read64BitFlag();
  void ReadLoadFileNumber();
  void ReadWaterFileNumber();
  void ReadCalculationInfo(model::TCalcInfo& calcInfo, model::TReached& reached);
  void ReadMultipliers(model::TCalcInfo& calcInfo, model::TReached& reached);
  void ReadPseudoStaticAcceleration(model::TReached& reached);
  void ReadIterationInfo(model::TCalcInfo& calcInfo, model::TReached& reached);
  void ReadReachedForces(model::TReached& reached);
  void ReadCutoffSettings();
  void ReadDryClusters();
  void ReadClusterInfo();
  void ReadClusterVolumes();
  void ReadSoilActivity();
  // The block of the step file when one is open, else of the load file.
  TIntBlockView StepOrLoadInts(std::string_view blockName);
  void ReadStructureMaterialSets();
  void ReadStructureMaterialSet(const TIntBlockView& materialSets, model::TStructureType structureType);
  void ReadEmbeddedBeamMaterialSets();
  void ReadPhaseEnabledStructures(files::TPhaseResult& phaseResult);

  files::TProjectDir& FProjectDir;
  TFilesOpenedAhead* FOpenedAhead = nullptr;
  TStepFileNames* FNames = nullptr;
  std::unique_ptr<files::TBinaryFile> FWXXBinFile;
  // Declared after the files: ends, waiting for its workers, before they
  // close.
  std::unique_ptr<TPlasticCodesAhead, TPlasticCodesAheadEnd> FPlasticCodesAhead;
  // The readers of the structure results; they work on this loader's files
  // and error list.
  TResult3DStructureReader FStructures{*this, [this] { return FWXXBinFile.get(); }};
};

}  // namespace vrk::results
