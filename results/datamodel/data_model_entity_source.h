#pragma once
// The data model and the project folder as the entity model reads them: the
// lists of the loaded step handed on as they are, and each phase's entity
// file. No structure material is looked up (reading the tree and keeping
// visibility need none).

#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/entity_data_model.h"
#include "model/entities/entity_model.h"

namespace vrk::files {
class TProjectDir;
}

namespace vrk::results {

class TDataModel;

class TDataModelEntitySource final : public model::IEntityDataModel, public model::IEntityFileSource {
 public:
  TDataModelEntitySource(TDataModel& dataModel, files::TProjectDir& projectDir)
      : FDataModel(dataModel), FProjectDir(projectDir) {}

  std::int32_t Phase() const override;
  std::int32_t Step() const override;
  bool Is3D() const override;
  const model::TSoilElemList& SoilElements() const override;
  const model::TNodeList& Nodes() const override;
  const model::TStressPointList& StressPoints() const override;
  const model::TStructureList& Structures() const override;
  const model::TClusterList& Clusters() const override;
  std::vector<model::TStructure*> GetStructureTypeList(model::TStructureType structureType) const override;
  materials::TVrkMaterial* GetStructureMaterial(const model::TStructure&) const override { return nullptr; }
  int MaterialCount() const override;
  materials::TVrkMaterial* GetMaterial(int index) const override;
  std::string GetMaterialTypeName(const materials::TVrkMaterial& material) const override;
  std::string GetMaterialName(const materials::TVrkMaterial& material) const override;
  const model::TSoilStructureLink* SoilStructureLink() const override;
  model::IMesh* Mesh() const override;
  std::uint64_t MeshVersion() const override;

  std::string GetEntityFileName(std::int32_t phase) const override;

 private:
  TDataModel& FDataModel;
  files::TProjectDir& FProjectDir;
};

}  // namespace vrk::results
