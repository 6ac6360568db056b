#pragma once
// TStubResultData: the probe model of the result-type mapper. A model of
// its own, independent of the opened project's mesh and files: one soil
// element (3D: a 10-node tetrahedron, 2D: a 15-node triangle) with its
// nodes and stress points in one cluster whose material summary has every
// flag set, a material list with a linear-elastic soil and one material of
// each structure kind, and a result store with every result group
// prepared for that element (strains calculated and smoothed, 256 state
// parameters, one embedded-pile foot). Nothing is read from any file: the
// buffers hold zeros, and the mapper only asks whether a quantity is
// answered with a number. CreateStructure makes a stub structure of each
// kind the result tree shows, on the element's nodes.
//
// The model lives only while the mapper is made. The data-provider
// classes must be registered (the results unit), as for any query.

#include <cstddef>
#include <memory>

#include "model/definitions/data_model_enums.h"
#include "model/mesh/soil_element.h"
#include "model/structures/rigid_body.h"
#include "visualization/result_type_mapper.h"

namespace vrk::results {
class TDataModel;
}

namespace vrk::visualization {

class TStubClusterMaterials;

class TStubResultData : public IResultTypeProbeModel {
 public:
  // "isMPM" is the material-point mode the store answers in; the data
  // model reads that mode from the process, so the two agree.
  TStubResultData(bool is3D, model::TCallType callType, bool isMPM);
  ~TStubResultData() override;
  TStubResultData(const TStubResultData&) = delete;
  TStubResultData& operator=(const TStubResultData&) = delete;

  results::TResultData* ResultData() override;
  model::TSoilElem* StubSoilElement() override { return FStubSoilElement; }
  // Node 10 of the element (zero-based index 9).
  model::TNode* StubSoilNode() override;
  // The element's first stress point.
  model::TStressPoint* StubStressPoint() override;
  bool Is3D() const { return FIs3D; }

  // A structure of the kind on the element's nodes, with its stress points
  // and forces and material set 1 (the caller owns it); null for the kinds
  // without a stub (none, soil, walls, heat pipes, volume piles, grout
  // bodies, floors).
  std::unique_ptr<model::TStructure> CreateStructure(model::TStructureType structureType) override;

  // The model that holds the stub's mesh, materials and result store.
  results::TDataModel& Model() { return *FModel; }

 private:
  std::unique_ptr<model::TStructure> MakeStructure(model::TStructureType structureType);
  // Element node k for every node of the structure not yet set, the other
  // side mirrored; then interface and geogrid stress points, the forces
  // and material set 1.
  void PrepareStructure(model::TStructure& structure);
  void SetElementNodes(model::TStructure& structure);
  model::TNode* ElementNode(int index) const { return FStubSoilElement->Nodes()[static_cast<std::size_t>(index)]; }
  void BuildElement();
  void BuildMaterials();
  void PrepareResultStore(model::TCallType callType);

  bool FIs3D;
  model::TRigidBodyResult FStubRigidBodyResult{0};
  model::TRigidBodyConfiguration FStubRigidBodyConfig;
  std::unique_ptr<TStubClusterMaterials> FClusterMaterials;
  std::unique_ptr<results::TDataModel> FModel;
  model::TSoilElem* FStubSoilElement = nullptr;
};

}  // namespace vrk::visualization
