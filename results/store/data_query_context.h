#pragma once
// TDataQueryContext: the single argument of every result query. It names the
// result store asked, the quantity, the entity (soil element, structure,
// node, stress point or material point), the defaults returned when nothing
// answers, and what a query does on failure (TErrorReportingMode).
//
// A plain value record: providers copy it freely (CreateModifiedCopy) to ask
// the chain for other quantities; the copy keeps the caller's error flag.
// It points at entities and the store without owning them; they must stay
// alive while the query runs.

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "results/buffers/smoothing_type.h"
#include "results/tensors/strain_rec.h"
#include "results/tensors/stress_rec.h"

namespace vrk::model {
class TCluster;
class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;
class TStructureForces;
}  // namespace vrk::model

namespace vrk::results {

class TResultData;

// What a query does when no provider answers.
enum TErrorReportingMode : std::uint8_t {
  ermRaiseException = 0,  // raise EDataProviderResultNotAvailable
  ermReturnDefault = 1,   // return the context's default
  ermSetErrorStatus = 2,  // return the default and set the caller's flag
};

// A material point of the material-point variant, by its 64-bit identifier.
using TMaterialPoint = std::uint64_t;

// "No smoothing", "Normal smoothing", "Smoothing ignoring discontinuities";
// any other ordinal raises runtime::ERuntimeError "Fatal error: unknown
// smoothing type: %d".
std::string SmoothingTypeToText(TSmoothingType smoothingType);

// The namespace and the class name of a dynamic type ("vrk::model",
// "TSoilElem2D6Node"), the unit and class names of the diagnostic messages.
std::pair<std::string, std::string> TypeUnitAndClassName(const std::type_info& type);

// Whether every new context swallows data-provider exceptions and returns
// its default (the hidden toggle OUTPUT_GETDATA_RETURN_DEFAULT_ON_ERROR as
// the library unit read it at start-up).
bool ReturnDefaultOnAllExceptionsAtStartUp();
void SetReturnDefaultOnAllExceptionsAtStartUp(bool value);

struct TDataQueryContext {
  TResultData* FResultData = nullptr;
  model::TContourType FContourType = model::ctUndefined;
  model::TSoilElem* FSoilElem = nullptr;
  model::TStructure* FStructure = nullptr;
  model::TNode* FNode = nullptr;
  model::TStressPoint* FStressPoint = nullptr;
  TMaterialPoint FMaterialPoint = 0;
  TErrorReportingMode FErrorReportingMode = ermRaiseException;
  bool* FErrorStatus = nullptr;
  bool FReturnDefaultOnAllExceptions = false;
  double FDefaultScalar = 0;
  geometry::TVrkPointRec FDefaultVector{};
  TStressRec FDefaultStressTensor{};
  TStrainRec FDefaultStrainTensor{};
  std::int32_t FStateParameterIndex = 0;
  double FNoStateParameterDefaultResult = 0;
  TSmoothingType FSmoothingType = stNoSmoothing;

  // Defaults NaN, raise mode, no error flag, no entity; the start-up value
  // of FReturnDefaultOnAllExceptions. Each overload fills the fields of the
  // shorter one, then its own.
  static TDataQueryContext InitializeRecord(TResultData* resultData);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                            model::TSoilElem* soilElem);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                            model::TStructure* structure);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                            model::TSoilElem* soilElem, model::TNode* node);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                            model::TSoilElem* soilElem, model::TStressPoint* stressPoint);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                            model::TStructure* structure, model::TNode* node);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                            model::TStructure* structure, model::TStressPoint* stressPoint);
  static TDataQueryContext InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                            TMaterialPoint materialPoint);

  // A copy of the whole record asking for another quantity.
  TDataQueryContext CreateModifiedCopy(model::TContourType contourType) const {
    TDataQueryContext copy = *this;
    copy.FContourType = contourType;
    return copy;
  }

  void SetErrorStatusPointer(bool* errorStatus) { FErrorStatus = errorStatus; }
  // True only when an error flag is set and reads true.
  bool GetErrorStatus() const { return FErrorStatus != nullptr && *FErrorStatus; }
  // Writes through the error flag; nothing without one.
  void SetErrorStatus(bool value) const {
    if (FErrorStatus != nullptr) *FErrorStatus = value;
  }

  // Appends the diagnostic lines of the context: one line per entity that
  // is set, then the common settings.
  void ToStrings(std::vector<std::string>& lines) const;

  model::TContourType GetContourType() const { return FContourType; }
  // The getters of what a provider needs raise the matching
  // EDataProviderMissingDependency member when the field is null.
  TResultData& GetResultData() const;
  model::TSoilElem& GetSoilElem() const;
  model::TCluster& GetCluster() const;
  model::TStructure& GetStructure() const;
  model::TNode& GetNode() const;
  model::TStressPoint& GetStressPoint() const;
  TMaterialPoint GetMaterialPoint() const { return FMaterialPoint; }
  bool IsSmoothed() const { return FSmoothingType != stNoSmoothing; }
  // The force record of the structure entity: the stress point's when one
  // is set, else GetNodeForce's.
  model::TStructureForces& GetForce() const;
  // The node's record among the structure's smoothed forces (normal
  // smoothing), or those smoothed ignoring discontinuities, when such a
  // list exists; else the raw record. EDataProviderGetForce when none.
  model::TStructureForces& GetNodeForce() const;
};

}  // namespace vrk::results
