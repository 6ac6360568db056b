#pragma once
// A stand-in for the project data model and project directory as the
// entity model reads them: plain lists filled by the tests, materials as
// small records of the tests' own, entity files by phase.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/entities/entity_data_model.h"
#include "model/mesh/cluster.h"
#include "model/mesh/material_services.h"
#include "model/mesh/mesh_interface.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"

namespace vrk::model::testing {

// What the tests know of a material; handed to the model as an opaque
// TVrkMaterial pointer.
struct TStandInMaterial {
  std::string TypeName;
  std::string Name;
};

class TEntityStandIn : public IEntityDataModel, public IEntityFileSource, public IClusterMaterials {
 public:
  TEntityStandIn() = default;

  // Clusters of the given element counts (6-node triangles, 3 stress
  // points each, IDs in cluster order), cluster k using soil material k
  // (add the materials first); "nodeCount" nodes.
  void BuildMesh(const std::vector<int>& clusterSizes, int nodeCount);
  // Soil materials named "Soil-k" of type "SoilMat".
  void AddMaterials(int count);
  // Takes the structure and gives it the next GlobalID.
  TStructure& AddStructure(std::unique_ptr<TStructure> structure);

  std::int32_t PhaseNo = 0;
  std::int32_t StepNo = 0;
  // The mesh version answered (0: none).
  std::uint64_t MeshVersionNo = 0;
  bool Is3DModel = false;
  IMesh* ResultsMesh = nullptr;
  const TSoilStructureLink* Links = nullptr;
  std::map<std::int32_t, std::string> EntityFiles;
  // Structure -> index into the materials, for GetStructureMaterial.
  std::map<const TStructure*, int> StructureMaterials;

  TVrkMaterial* MaterialPtr(int index) const;

  // IEntityDataModel
  std::int32_t Phase() const override { return PhaseNo; }
  std::int32_t Step() const override { return StepNo; }
  bool Is3D() const override { return Is3DModel; }
  const TSoilElemList& SoilElements() const override { return FElements; }
  const TNodeList& Nodes() const override { return FNodes; }
  const TStressPointList& StressPoints() const override { return FStressPoints; }
  const TStructureList& Structures() const override { return FStructures; }
  const TClusterList& Clusters() const override { return FClusters; }
  std::vector<TStructure*> GetStructureTypeList(TStructureType structureType) const override;
  TVrkMaterial* GetStructureMaterial(const TStructure& structure) const override;
  int MaterialCount() const override { return static_cast<int>(FMaterials.size()); }
  TVrkMaterial* GetMaterial(int index) const override { return MaterialPtr(index); }
  std::string GetMaterialTypeName(const TVrkMaterial& material) const override;
  std::string GetMaterialName(const TVrkMaterial& material) const override;
  IMesh* Mesh() const override { return ResultsMesh; }
  const TSoilStructureLink* SoilStructureLink() const override { return Links; }
  std::uint64_t MeshVersion() const override { return MeshVersionNo; }

  // IEntityFileSource: the file of the phase, or a path that does not exist.
  std::string GetEntityFileName(std::int32_t phase) const override;

  // IClusterMaterials
  TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override;
  std::int32_t GetColor(const TVrkMaterial&) const override { return 0; }
  std::shared_ptr<const TMaterialProperties> ReadSettings(const TVrkMaterial*) const override { return nullptr; }

  // Frees every structure (the next AddStructure starts at GlobalID 0).
  void ClearStructures() {
    StructureMaterials.clear();
    FStructures.Clear();
  }
  TNodeList& MutableNodes() { return FNodes; }
  TClusterList& MutableClusters() { return FClusters; }
  TStressPointList& MutableStressPoints() { return FStressPoints; }

 private:
  std::vector<std::unique_ptr<TStandInMaterial>> FMaterials;
  TNodeList FNodes;
  TStressPointList FStressPoints;
  TSoilElemList FElements{true};
  TClusterList FClusters;
  TStructureList FStructures{true};
};

// Writes "text" to a new file in a temporary folder removed with the
// object.
class TTempEntityFile {
 public:
  explicit TTempEntityFile(const std::string& text);
  ~TTempEntityFile();
  const std::string& Path() const { return FPath; }

 private:
  std::string FFolder;
  std::string FPath;
};

}  // namespace vrk::model::testing
