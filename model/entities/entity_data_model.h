#pragma once
// What the entity model reads of the project: IEntityDataModel is the
// project data model as the entity model sees it (the data model builds
// above this library and implements it), IEntityFileSource the project
// directory that names the phase's entity file. Both are read on the thread
// that builds the model; neither is owned by the model.

#include <cstdint>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"

namespace vrk::materials {
class TVrkMaterial;
}  // namespace vrk::materials

namespace vrk::model {

class IMesh;
class TClusterList;
class TNodeList;
class TSoilElemList;
class TStressPointList;
class TStructure;
class TSoilStructureLink;
class TStructureList;

class IEntityDataModel {
 public:
  virtual ~IEntityDataModel() = default;
  // The data model's current phase and step; a change makes the entity
  // model out of date.
  virtual std::int32_t Phase() const = 0;
  virtual std::int32_t Step() const = 0;
  virtual bool Is3D() const = 0;

  virtual const TSoilElemList& SoilElements() const = 0;
  virtual const TNodeList& Nodes() const = 0;
  // Soil and structure stress points by global ID; the entity model takes
  // the soil ones from here and the structure ones from their structures.
  virtual const TStressPointList& StressPoints() const = 0;
  virtual const TStructureList& Structures() const = 0;
  virtual const TClusterList& Clusters() const = 0;
  // The structures of one type, in structure-list order.
  virtual std::vector<TStructure*> GetStructureTypeList(TStructureType structureType) const = 0;
  // The material the data model gives a structure, or null.
  virtual materials::TVrkMaterial* GetStructureMaterial(const TStructure& structure) const = 0;

  // The project's materials, in list order.
  virtual int MaterialCount() const = 0;
  virtual materials::TVrkMaterial* GetMaterial(int index) const = 0;
  // The material's class-level type name and its own name.
  virtual std::string GetMaterialTypeName(const materials::TVrkMaterial& material) const = 0;
  virtual std::string GetMaterialName(const materials::TVrkMaterial& material) const = 0;

  // Which structures lie on which soil element sides; null when not built.
  virtual const TSoilStructureLink* SoilStructureLink() const = 0;

  // The in-house results library's mesh, or null when the project has none.
  virtual IMesh* Mesh() const = 0;
  // The version of the mesh (its soil elements in order with their stress
  // points, its nodes and clusters): while the data model answers the same
  // version other than 0, they are unchanged, and the entity model numbers
  // them without walking them again. 0 when the data model does not tell.
  virtual std::uint64_t MeshVersion() const { return 0; }
};

class IEntityFileSource {
 public:
  virtual ~IEntityFileSource() = default;
  // The path of the entity file of a phase (it need not exist).
  virtual std::string GetEntityFileName(std::int32_t phase) const = 0;
};

}  // namespace vrk::model
