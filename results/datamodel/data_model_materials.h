#pragma once
// TDataModelMaterials: the data model's material list seen through the two
// narrow services its parts read: the clusters (IClusterMaterials: soil
// material by number, colour, material summary) and the state-parameter
// declarations (IStateParameterMaterials: names and user-defined models).
// It holds a reference to the list, which must outlive it; it owns nothing
// and keeps no state, so it answers from whatever the list holds now.

#include <cstdint>
#include <memory>
#include <string>

#include "model/mesh/material_services.h"
#include "results/datamodel/state_parameter_declarations.h"

namespace vrk::materials {
class TVrkMaterialList;
}

namespace vrk::results {

class TDataModelMaterials : public model::IClusterMaterials, public IStateParameterMaterials {
 public:
  explicit TDataModelMaterials(const materials::TVrkMaterialList& list) : FList(list) {}

  // ---- IClusterMaterials (its look-up also serves IStateParameterMaterials) ----
  model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override;
  std::int32_t GetColor(const model::TVrkMaterial& material) const override;
  std::shared_ptr<const model::TMaterialProperties> ReadSettings(const model::TVrkMaterial* material) const override;

  // ---- IStateParameterMaterials ----
  int SoilMaterialCount() const override;
  // The user's name of the material (its "name of material").
  std::string MaterialName(const model::TVrkMaterial& material) const override;
  std::string GetUserDefinedModelKey(const model::TVrkMaterial& material) const override;
  std::string GetUserDefinedModelName(const model::TVrkMaterial& material) const override;
  int GetUserDefinedStateVariableCount(const model::TVrkMaterial& material) const override;
  void GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial& material, int index, std::string& name,
                                              std::string& unit) const override;
  model::TUnitType GetUnitTypeFromString(const std::string& units) const override;

 private:
  const materials::TVrkMaterialList& FList;
};

}  // namespace vrk::results
