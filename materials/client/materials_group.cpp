#include "materials/client/materials_group.h"

#include "materials/base/material_queries.h"
#include "materials/base/soil_model_names.h"
#include "objectmodel/names.h"
#include "runtime/translation.h"

namespace vrk::materials {

namespace {

// The type name every soil set answers (TMatSoil::GetMaterialTypeName).
constexpr const char* kSoilMaterialTypeName = "Soil";

std::string GroupNameOf(const TVrkMaterial& material) {
  const auto* soil = dynamic_cast<const TMatSoil_Virtual*>(&material);
  if (soil == nullptr) return runtime::TranslateUiText(material.GetMaterialTypeName());
  const int soilModel = GetMaterialSoilModel(material);
  if (soilModel == kUserDefinedSoilModel)
    return SoilGroupName(soil->UserDefinedDLLName() + " - " + soil->UserDefinedModelName());
  return SoilGroupName(runtime::TranslateUiText(SoilModelName(static_cast<TSoilModelEnumerationValue>(soilModel))));
}

}  // namespace

std::string SoilGroupName(const std::string& suffix) {
  return runtime::TranslateUiText(kSoilMaterialTypeName) + " - " + suffix;
}

TMaterialsGroup::TMaterialsGroup(std::string fullyQualifiedName)
    : FFullyQualifiedName(std::move(fullyQualifiedName)),
      FModels(objectmodel::VrkNew<TVrkMaterialList>(nullptr, false)) {}

TMaterialsGroup::~TMaterialsGroup() = default;

void TMaterialsGroup::AddModel(TVrkMaterial* model) { FModels->Add(model); }

TMatSoil_Virtual* TMaterialsGroup::GetModel(int i) const {
  return objectmodel::CheckedCast<TMatSoil_Virtual>(FModels->GetItem(i));
}

TMaterialsGroupList::TMaterialsGroupList(const TVrkMaterialList& materials) {
  for (TVrkMaterial* material : EnumerateMaterials(materials)) {
    if (material != nullptr) AddToMaterialsGroup(GroupNameOf(*material), material);
  }
}

TMaterialsGroup* TMaterialsGroupList::GetByFullyQualifiedName(const std::string& fullyQualifiedName) const {
  for (const auto& group : FGroups)
    if (objectmodel::SameTextAscii(group->FullyQualifiedName(), fullyQualifiedName)) return group.get();
  return nullptr;
}

void TMaterialsGroupList::AddToMaterialsGroup(const std::string& fullyQualifiedName, TVrkMaterial* material) {
  TMaterialsGroup* group = GetByFullyQualifiedName(fullyQualifiedName);
  if (group == nullptr) group = FGroups.emplace_back(std::make_unique<TMaterialsGroup>(fullyQualifiedName)).get();
  group->AddModel(material);
}

}  // namespace vrk::materials
