#pragma once
// A stand-in for the project's materials that only counts soil materials,
// for tests whose node smoothing needs the count and nothing else.

#include <string>

#include "results/datamodel/state_parameter_declarations.h"

namespace vrk::results::testing {

class TSoilMaterialCount : public IStateParameterMaterials {
 public:
  explicit TSoilMaterialCount(int count) : FCount(count) {}
  int SoilMaterialCount() const override { return FCount; }
  const model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t) const override { return nullptr; }
  std::string MaterialName(const model::TVrkMaterial&) const override { return {}; }
  std::string GetUserDefinedModelKey(const model::TVrkMaterial&) const override { return {}; }
  std::string GetUserDefinedModelName(const model::TVrkMaterial&) const override { return {}; }
  int GetUserDefinedStateVariableCount(const model::TVrkMaterial&) const override { return 0; }
  void GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial&, int, std::string&,
                                              std::string&) const override {}
  model::TUnitType GetUnitTypeFromString(const std::string&) const override { return model::utUndefined; }

 private:
  int FCount;
};

}  // namespace vrk::results::testing
