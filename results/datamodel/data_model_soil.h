#pragma once
// IDataModelSoil: the few accessors of the data model that its soil
// components (the soil hashes, the soil element set-up) read. The data model
// implements it over its own fields; tests use a fake. Everything returned
// by reference is owned by the data model and outlives the components.

#include "geometry/box.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model {
class IClusterMaterials;
class TCluster;
class TClusterList;
class TSoilElemList;
class TStressPointList;
}  // namespace vrk::model

namespace vrk::results {

// What the soil set-up needs to know of a cluster's material (the material
// layer answers it; a cluster without material has none of the flags and
// soil model smNone).
struct TSoilMaterialFacts {
  bool HasMaterial = false;
  bool IsCamClay = false;
  bool IsSoftening = false;
  bool IsUserDefined = false;
  model::TSoilModelType SoilModelType = model::smNone;
};

class IDataModelSoil {
 public:
  virtual ~IDataModelSoil() = default;
  virtual bool Is3D() const = 0;
  virtual model::TSoilElemList& SoilElementList() = 0;
  virtual model::TClusterList& Clusters() = 0;
  virtual model::TStressPointList& StressPoints() = 0;
  // The project's materials as the clusters see them; may be null.
  virtual const model::IClusterMaterials* ClusterMaterials() const = 0;
  // Bounds of the undeformed and of the updated node coordinates.
  virtual const geometry::TBox& GeometryBounds() const = 0;
  virtual const geometry::TBox& DeformedGeometryBounds() const = 0;
  // The calculation settings' updated-mesh flag.
  virtual bool UpdatedMesh() const = 0;
  // The general information's nodes and integration points per element.
  virtual int NodesPerElement() const = 0;
  virtual int IntegrationPointsPerElement() const = 0;
  virtual TSoilMaterialFacts GetMaterialFacts(const model::TCluster& cluster) const = 0;
};

}  // namespace vrk::results
