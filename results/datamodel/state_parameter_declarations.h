#pragma once
// The state parameters of user-defined soil models as the result views list
// them: TStateParameterDeclarations is a flat list, in global-index order,
// of declared parameters (caption, units, global index) with their short
// names and soil models, and which materials use each model.
// TStateParameters is the data model's side: the state-parameter count per
// soil material as the loaders read it, and the build of the declarations
// from the materials' user-defined soil models, which also gives every
// cluster its parameter offset and count.
//
// Counts are indexed by soil material number; a number beyond the counts
// raises runtime::EIndexOutOfBounds naming it. An inconsistent numbering of
// the declarations raises model::EModelError.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/material_services.h"

namespace vrk::model {
class TClusterList;
}

namespace vrk::results {

class TStateParameterDeclarations {
 public:
  class TStateParameterWrapper {
   public:
    TStateParameterWrapper(const model::TStateParameterRec& stateParameterRec, std::string shortParameterName,
                           std::string udsmModelName, std::int32_t indexInUDSMModel);
    model::TStateParameterRec FStateParameterRec;  // caption, units, global index
    std::string FShortParameterName;               // the variable's own name
    std::string FUDSMModelName;                    // empty without a model
    std::int32_t FIndexInUDSMModel;
  };
  using TEnumerateContainersProcRef = std::function<void(const std::string& containerName)>;

  void Clear();
  // Declares a parameter with global index offset + local index and
  // records that the material uses the model.
  void Add(const std::string& materialName, const std::string& udsmModelName, const std::string& paramName,
           const std::string& paramCaption, const std::string& paramUnits, std::int32_t globalOffset,
           std::int32_t localIndex);
  // Nothing for an empty model name; an empty material name only records
  // the model.
  void AddMaterialName(const std::string& materialName, const std::string& udsmModelName);
  // Raises model::EModelError when local indices do not count 0, 1, ...
  // within each model or global indices do not continue across models.
  void CheckConsistency() const;

  int GetCount() const { return static_cast<int>(FParams.size()); }
  // A copy of the declaration; an index outside 0 .. GetCount - 1 raises
  // runtime::EIndexOutOfBounds.
  model::TStateParameterRec GetItems(int globalIndex) const;
  // The short name as an identifier: leading characters up to the first
  // letter and every later character that is no letter, digit or "_" are
  // dropped (characters above code 255 count as letters).
  std::string GetShortName(int globalIndex) const;
  // The model's name, then the names of the materials using it (model names
  // compared without case), in the order the materials were recorded.
  // Nothing for an index out of range or a parameter without model.
  void EnumerateContainersOfParameter(int parameterGlobalIndex, const TEnumerateContainersProcRef& enumProc) const;
  const std::set<std::string>& UDSMModels() const { return FUDSMModels; }

 private:
  const TStateParameterWrapper& Item(int globalIndex) const;

  std::vector<std::unique_ptr<TStateParameterWrapper>> FParams;
  std::set<std::string> FUDSMModels;
  std::vector<std::pair<std::string, std::string>> FMaterialNameToUDSMModel;
};

// What the declarations build reads of the project's materials (the
// material layer implements it; tests fake it). Materials are numbered
// among the soil materials from 1.
class IStateParameterMaterials {
 public:
  virtual ~IStateParameterMaterials() = default;
  virtual int SoilMaterialCount() const = 0;
  // Null for a number outside 1 .. SoilMaterialCount.
  virtual const model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const = 0;
  virtual std::string MaterialName(const model::TVrkMaterial& material) const = 0;
  // Library name followed by model name; empty for other soil models.
  virtual std::string GetUserDefinedModelKey(const model::TVrkMaterial& material) const = 0;
  virtual std::string GetUserDefinedModelName(const model::TVrkMaterial& material) const = 0;
  virtual int GetUserDefinedStateVariableCount(const model::TVrkMaterial& material) const = 0;
  virtual void GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial& material, int index, std::string& name,
                                                      std::string& unit) const = 0;
  // The project's unit type for a unit text (utUndefined when unknown).
  virtual model::TUnitType GetUnitTypeFromString(const std::string& units) const = 0;
};

class TStateParameters {
 public:
  // ---- counts per soil material (entry 0 belongs to no material) ----
  // Counts of 0 for materials 0 .. soilMaterialCount; clears the
  // declarations.
  void ResetStateParameterCounts(int soilMaterialCount);
  // Entry |soilMatNo|.
  void SetStateParameterCount(std::int32_t soilMatNo, std::int32_t value);
  std::int32_t GetStateParameterCount(std::int32_t soilMatNo) const;
  // The largest count, 0 without counts.
  std::int32_t GetMaxNumberStateParameters() const;
  const std::vector<std::int32_t>& Counts() const { return FNrStateParameters; }

  // ---- declarations ----
  int GetTotalUDSMStateParameterCount() const { return FDeclarations.GetCount(); }
  // A parameter without material or model (the parameter-file reader).
  void AddStateParameterData(const std::string& paramName, const std::string& paramUnits, std::int32_t paramIndex);
  void ClearStateParameterData() { FDeclarations.Clear(); }
  // The declaration of "index" and the unit type of its units; an index
  // beyond the declarations (or a declaration without name) gives the
  // translated "State parameter" and the index + 1.
  void GetStateParameterData(std::int32_t index, model::TStateParameterRec& stateParameter, model::TUnitType& unitType,
                             const IStateParameterMaterials* materials) const;
  // Declares the parameters of every user-defined model in use, one block
  // per model (materials sharing a model share its block, and a count above
  // the model's own number of variables is cut to it), and sets every
  // cluster's offset (-1 without model) and count.
  void BuildStateParameterDeclarations(const IStateParameterMaterials& materials, model::TClusterList& clusters);
  void AddMaterialStateParameters(const IStateParameterMaterials& materials, const model::TVrkMaterial& material,
                                  std::int32_t globalOffset, std::int32_t count);
  const TStateParameterDeclarations& Declarations() const { return FDeclarations; }
  TStateParameterDeclarations& Declarations() { return FDeclarations; }

 private:
  std::size_t CheckedIndex(std::int32_t soilMatNo) const;

  std::vector<std::int32_t> FNrStateParameters;
  TStateParameterDeclarations FDeclarations;
};

}  // namespace vrk::results
