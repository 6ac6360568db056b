#pragma once
// A fake of the data model's soil accessors over a test mesh, for the tests
// of the soil hashes, the side linker and the soil element set-up.

#include <map>

#include "geometry/box.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/datamodel/data_model_soil.h"

namespace vrk::results::testing {

class TFakeDataModelSoil : public IDataModelSoil {
 public:
  TFakeDataModelSoil(model::TSoilElemList& elements, model::TStressPointList& stressPoints, bool is3D)
      : FElements(elements), FStressPoints(stressPoints), FIs3D(is3D) {}

  // Bounds over the nodes of the elements (undeformed and updated).
  void ComputeBounds() {
    FBounds.Clear();
    FDeformedBounds.Clear();
    for (const model::TSoilElem* element : FElements)
      for (const model::TNode* node : element->Nodes()) {
        FBounds.ExpandToContain(node->Coord());
        FDeformedBounds.ExpandToContain(node->UpdatedCoord());
      }
  }

  bool Is3D() const override { return FIs3D; }
  model::TSoilElemList& SoilElementList() override { return FElements; }
  model::TClusterList& Clusters() override { return FClusters; }
  model::TStressPointList& StressPoints() override { return FStressPoints; }
  const model::IClusterMaterials* ClusterMaterials() const override { return Materials; }
  const geometry::TBox& GeometryBounds() const override { return FBounds; }
  const geometry::TBox& DeformedGeometryBounds() const override { return FDeformedBounds; }
  bool UpdatedMesh() const override { return Updated; }
  int NodesPerElement() const override { return NodeCount; }
  int IntegrationPointsPerElement() const override { return NInt; }
  TSoilMaterialFacts GetMaterialFacts(const model::TCluster& cluster) const override {
    const auto found = Facts.find(cluster.ID());
    return found == Facts.end() ? TSoilMaterialFacts{} : found->second;
  }

  bool Updated = false;
  int NodeCount = 6;
  int NInt = 3;
  const model::IClusterMaterials* Materials = nullptr;
  std::map<std::int32_t, TSoilMaterialFacts> Facts;  // by cluster ID

 private:
  model::TSoilElemList& FElements;
  model::TStressPointList& FStressPoints;
  model::TClusterList FClusters;
  geometry::TBox FBounds;
  geometry::TBox FDeformedBounds;
  bool FIs3D;
};

}  // namespace vrk::results::testing
