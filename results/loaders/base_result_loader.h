#pragma once
// TBaseResultLoader: the base of the 2D and 3D step-result loaders. It holds
// the error list, the open step file ("XXX" in messages) and load file
// ("LXX"), the element-kind table of the kernel's codes 0..7, and the
// readers both dimensions share: per-stress-point double blocks of the step
// file (ReadSoilStress), the initial stress, the spatial-variation results
// with the over-consolidation ratio, tunnel contraction, safety
// participation, updated node coordinates and the clearing of the
// plastic-point history.
//
// Readers store values as the file holds them (no unit conversion, no
// change of sign). Every reader acts only when its file is open and no
// message is recorded yet; a reader whose checks fail records why and
// stores nothing. A stress-point ID beyond a buffer is reported, never
// written.
//
// The data model is not owned and must outlive the loader. The subclass
// opens the step and load files (SetStepFile, SetLoadFile) and may close
// them again; the loader owns whatever is set. Structure readers written as
// separate classes work through a reference to the loader: every accessor
// they need is public.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/enum_set.h"
#include "results/loaders/block_access.h"
#include "results/store/result_groups.h"

namespace vrk::files {
class TBinaryFile;
}

namespace vrk::model {
class TSoilElem;
class TStressPoint;
}  // namespace vrk::model

namespace vrk::results {

class TBufSPValueData;
class TBufSPVectorData;
class TDataModel;
class TResultData;

// The kind of calculation a step file's header names by its key words
// ("PLAS", "UPDA", "ELAS", "CONS", "VISK", "MENU", "GWAT", "DYNA"; a later
// one overrides an earlier one); calInitial when it names none.
model::TCalculationType CalculationTypeOfHeader(std::string_view header);

enum TLoadOption : std::uint8_t {
  loAllowMissing,  // a missing block is no error
  loSkipEmpty,     // a block without values is passed over unchecked
};
using TLoadOptionsSet = model::TEnumSet<TLoadOption, std::uint8_t>;

// Called once per visited stress point with the block, the element, its
// position in the model's element list, the stress point and its local
// index (from 0). The block's count has been checked: values
// (elementIndex * NInt + localIndex) * valuesPerPoint .. + valuesPerPoint - 1
// exist.
using TSoilStressConsumer = std::function<void(const TDblBlockView& block, model::TSoilElem& element, int elementIndex,
                                               model::TStressPoint& stressPoint, int localIndex)>;

class TBaseResultLoader {
 public:
  static constexpr std::string_view kStepLabel = "XXX";
  static constexpr std::string_view kLoadLabel = "LXX";
  static constexpr int kElementKindCount = 8;

  explicit TBaseResultLoader(TDataModel& dataModel);
  virtual ~TBaseResultLoader();
  TBaseResultLoader(const TBaseResultLoader&) = delete;
  TBaseResultLoader& operator=(const TBaseResultLoader&) = delete;

  // ---- errors ----
  void AddError(std::string message) { FErrorList.Add(std::move(message)); }
  bool HasErrors() const { return FErrorList.Any(); }
  // The message lines, each followed by CR LF.
  std::string ErrorText() const { return FErrorList.Text(); }
  TLoadErrors& Errors() { return FErrorList; }
  const TLoadErrors& Errors() const { return FErrorList; }

  // ---- what the readers work on ----
  TDataModel& DataModel() const { return FDataModel; }
  TResultData& ResultData() const { return FResultData; }
  // Null when no step (load) file is open.
  files::TBinaryFile* StepFile() const { return FXXXBinFile.get(); }
  files::TBinaryFile* LoadFile() const { return FLXXBinFile.get(); }
  // Replace (and free) the open file; null closes it.
  void SetStepFile(std::unique_ptr<files::TBinaryFile> file);
  void SetLoadFile(std::unique_ptr<files::TBinaryFile> file);
  // The open file, which the loader no longer has.
  std::unique_ptr<files::TBinaryFile> TakeStepFile() { return std::move(FXXXBinFile); }
  std::unique_ptr<files::TBinaryFile> TakeLoadFile() { return std::move(FLXXBinFile); }
  // Checked access to the blocks of the step and load files.
  TBlockAccess StepBlocks() { return TBlockAccess(FXXXBinFile.get(), kStepLabel, FErrorList); }
  TBlockAccess LoadBlocks() { return TBlockAccess(FLXXBinFile.get(), kLoadLabel, FErrorList); }

  // Coordinates per node: 2 in 2D, 3 in 3D.
  virtual int GetCoordinateCount() const = 0;

  // ---- what a step holds ----
  // The kinds of step that write no deformation results: a groundwater
  // flow calculation holds neither displacements nor stresses. Read from the
  // open step file's header (false without one); the 2D loader adds its
  // flow-only calculation mode.
  virtual bool IsFlowOnlyStep() const;
  // The initial step (step 0, whose header names no kind of calculation)
  // may hold no displacements: it has none. A file of another kind whose
  // header names none (a water file in a step file's place) is no initial
  // step.
  bool IsInitialKindOfStep() const;
  // Either: a step that may hold no deformation results (displacements,
  // structure forces), which are then not there to show.
  bool StepMayLackDeformationResults() const { return IsInitialKindOfStep() || IsFlowOnlyStep(); }
  // "Step %d of phase %d: " and the step file's name ("data.003") in front
  // of "text", for the data model's step and phase: "... holds no ...".
  std::string StepFileMessage(const std::string& fileName, const std::string& text) const;
  // Records "Step 3 of phase 2: data.003 holds no total displacements
  // (UTOT___)": the step file lacks a block its kind of step writes, or
  // holds it without values. The quantities of "groups" are marked not
  // present for the step.
  void ReportStepLacks(std::string_view what, std::string_view blockName, TResultGroupSet groups);
  // The step has no values of "groups" (its kind writes none): their
  // quantities are marked not present, without a message.
  void MarkStepLacks(TResultGroupSet groups);
  // The step number the open step file's header names ("step 0003" of a
  // 2D step, "s0003" of a 3D step), none when it names none.
  std::optional<int> StepNumberOfHeader() const;
  // Records that the open step file holds the results of another step
  // than "step" when its header names one, or that its header names none
  // it can be checked against (a step header without a readable number, a
  // blank header); false then. A header of other words is not checked.
  bool CheckStepOfHeader(int step);
  // The structure type of a kernel element-kind code; fsNone outside 0..7.
  model::TStructureType StructureTypeOfCode(std::int32_t code) const;

  // ---- per-stress-point blocks of the step file ----
  // Reads the double block "blockName" (7 characters) of the step file,
  // which holds "valuesPerPoint" values for each stress point of every
  // element of the model's list (NInt = NrStressPointsPerElement); filtered
  // elements keep their share but are skipped. True when the block was
  // read. A missing block records "Unable to find %s" unless loAllowMissing;
  // an empty block is passed over with loSkipEmpty; any other count
  // records "Wrong size of %s"; an element whose stress point is missing
  // records "Invalid stress point %d in %s". Nothing is passed to the
  // consumer unless every check passed. With "idCapacity" of 0 or more,
  // a stress point whose ID has no entry below it records "Invalid stress
  // point %d in %s" too (the consumer writes buffers of that capacity).
  bool ReadSoilStress(std::string_view blockName, int valuesPerPoint, TLoadOptionsSet loadOptions,
                      const TSoilStressConsumer& consumer, std::int64_t idCapacity = -1);
  // The value (one per point) is stored at the stress point's ID.
  bool ReadSoilStress(std::string_view blockName, int valuesPerPoint, TLoadOptionsSet loadOptions,
                      TBufSPValueData& buffer);
  // "valuesPerPoint" (2 or 3) values make a vector (z = 0 with 2), stored at
  // the stress point's ID.
  bool ReadSoilStress(std::string_view blockName, int valuesPerPoint, TLoadOptionsSet loadOptions,
                      TBufSPVectorData& buffer);

  // SIG1_0E (optional, empty skipped) into the initial-stress buffer.
  void ReadInitialStress();
  // PRECONS, SIG1MAX and the over-consolidation ratio, as far as
  // "resultGroups" asks for them.
  void ReadSpatialVariationResults(TResultGroupSet resultGroups);
  // OCR = max(-sigma1max, floor) / max(-sigma1, floor) at every stress point
  // of the unfiltered elements, floor = 1000 / the storage force factor.
  void CalculateOCR1();
  // CONTRRV (one value per contraction node of the mesh file) into the
  // tunnel contraction of the plate and geogrid node records.
  void ReadContraction();
  // SAFETYC of the step file, else of the load file, into the model's
  // safety data (always reset first).
  void ReadSafetyData();

  // ---- node coordinates ----
  void UpdateNodeCoordinates();
  void SetSafetyUpdatedCoordinates();
  // PHICUMS: GetCoordinateCount values per node.
  void ReadUpdatedCoordinates();
  // Coordinates 0 .. GetCoordinateCount - 1 of "point" from the values at
  // index * GetCoordinateCount ...; the others stay. A read past the end is
  // reported by the view and leaves the coordinate as it was.
  void ReadNodePoint(geometry::TVrkPointRec& point, const TDblBlockView& block, std::int64_t index) const;

  // Empties the plastic-point history of stress points 0 .. count - 1 of
  // every unfiltered element.
  void ClearPlasticPointHistory(int count);

 protected:
  // The element-kind table; the subclass constructors set codes 2, 4, 5, 6.
  std::array<model::TStructureType, kElementKindCount> FStructureTypes;

 private:
  bool ReadSoilStressChecked(std::string_view blockName, int valuesPerPoint, TLoadOptionsSet loadOptions,
                             std::int64_t idCapacity, const TSoilStressConsumer& consumer);

  TLoadErrors FErrorList;
  std::unique_ptr<files::TBinaryFile> FXXXBinFile;
  std::unique_ptr<files::TBinaryFile> FLXXBinFile;
  TDataModel& FDataModel;
  TResultData& FResultData;
};

}  // namespace vrk::results
