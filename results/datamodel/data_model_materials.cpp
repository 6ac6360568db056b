#include "results/datamodel/data_model_materials.h"

#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "materials/base/material_queries.h"
#include "model/phases/gen_info.h"

namespace vrk::results {

model::TVrkMaterial* TDataModelMaterials::GetSoilMaterialByNumber(std::int32_t number) const {
  return materials::GetSoilMaterialByNumber(FList, number);
}

std::int32_t TDataModelMaterials::GetColor(const model::TVrkMaterial& material) const { return material.Color(); }

std::shared_ptr<const model::TMaterialProperties> TDataModelMaterials::ReadSettings(
    const model::TVrkMaterial* material) const {
  auto properties = std::make_shared<materials::TMaterialProperties>();
  properties->ReadSettings(material);
  return properties;
}

int TDataModelMaterials::SoilMaterialCount() const { return materials::CountSoilMaterials(FList); }

std::string TDataModelMaterials::MaterialName(const model::TVrkMaterial& material) const {
  return material.NameOfMaterial();
}

std::string TDataModelMaterials::GetUserDefinedModelKey(const model::TVrkMaterial& material) const {
  return materials::GetUserDefinedModelKey(&material);
}

std::string TDataModelMaterials::GetUserDefinedModelName(const model::TVrkMaterial& material) const {
  return materials::GetUserDefinedModelName(&material);
}

int TDataModelMaterials::GetUserDefinedStateVariableCount(const model::TVrkMaterial& material) const {
  return materials::GetUserDefinedStateVariableCount(&material);
}

void TDataModelMaterials::GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial& material, int index,
                                                                 std::string& name, std::string& unit) const {
  materials::GetUserDefinedStateVariableNameAndUnit(&material, index, name, unit);
}

model::TUnitType TDataModelMaterials::GetUnitTypeFromString(const std::string& units) const {
  return model::TGenInfo::GetUnitTypeFromString(units);
}

}  // namespace vrk::results
