#include "results/datamodel/data_model_entity_source.h"

#include "files/project/project_dir.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "results/datamodel/data_model.h"
#include "results/rodkin/rodkin_library.h"

namespace vrk::results {

std::int32_t TDataModelEntitySource::Phase() const { return FDataModel.Phase(); }
std::int32_t TDataModelEntitySource::Step() const { return FDataModel.Step(); }
bool TDataModelEntitySource::Is3D() const { return FDataModel.Is3D(); }
const model::TSoilElemList& TDataModelEntitySource::SoilElements() const { return FDataModel.SoilElementList(); }
const model::TNodeList& TDataModelEntitySource::Nodes() const { return FDataModel.Nodes(); }
const model::TStressPointList& TDataModelEntitySource::StressPoints() const { return FDataModel.StressPoints(); }
const model::TStructureList& TDataModelEntitySource::Structures() const { return FDataModel.StructureList(); }
const model::TClusterList& TDataModelEntitySource::Clusters() const { return FDataModel.Clusters(); }

std::vector<model::TStructure*> TDataModelEntitySource::GetStructureTypeList(
    model::TStructureType structureType) const {
  const model::TStructureList& list = FDataModel.GetStructureTypeList(structureType);
  std::vector<model::TStructure*> structures;
  for (int i = 0; i < list.Count(); ++i) structures.push_back(list.Items(i));
  return structures;
}

int TDataModelEntitySource::MaterialCount() const { return FDataModel.MaterialList().Count(); }
materials::TVrkMaterial* TDataModelEntitySource::GetMaterial(int index) const {
  return FDataModel.MaterialList().GetMaterial(index);
}
std::string TDataModelEntitySource::GetMaterialTypeName(const materials::TVrkMaterial& material) const {
  return material.GetMaterialTypeName();
}
std::string TDataModelEntitySource::GetMaterialName(const materials::TVrkMaterial& material) const {
  return material.GetName();
}
const model::TSoilStructureLink* TDataModelEntitySource::SoilStructureLink() const {
  return &FDataModel.SoilStructureLink();
}
model::IMesh* TDataModelEntitySource::Mesh() const { return FDataModel.RodkinMesh().get(); }

std::uint64_t TDataModelEntitySource::MeshVersion() const { return FDataModel.MeshVersion(); }

std::string TDataModelEntitySource::GetEntityFileName(std::int32_t phase) const { return FProjectDir.GetEXX(phase); }

}  // namespace vrk::results
