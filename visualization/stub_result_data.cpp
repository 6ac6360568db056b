/*
 * Builds a complete model around one soil element, so that result quantities can be queried
 * without a project. The constructor fixes the order: data model and material services, then
 * materials, then the element with its nodes, stress points and cluster, then two structures, and
 * last the result store, whose buffers take their sizes from the element. FStubSoilElement is the
 * link between the steps: it is set when the element is built, and later steps read nodes and
 * stress points through it. Structures made on request go through a making step and a preparing
 * step and borrow the same nodes, so they depend on this object staying alive.
 */
#include "visualization/stub_result_data.h"

#include <array>

#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "materials/base/material_queries.h"
#include "materials/kinds/material_types.h"
#include "materials/soil/soil_material.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/beam_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"
#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/cluster.h"
#include "model/mesh/material_services.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "model/structures/structure_surfaces.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_groups.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

// The cluster's soil material is the stub's linear-elastic soil, and its
// summary claims every kind of soil model at once, so that no quantity is
// left out for want of a material flag.
class TStubClusterMaterials : public model::IClusterMaterials {
 public:
  explicit TStubClusterMaterials(const materials::TVrkMaterialList& list) : FList(list) {}
  model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override {
    return materials::GetSoilMaterialByNumber(FList, number);
  }
  std::int32_t GetColor(const model::TVrkMaterial&) const override { return 0; }
  // Makes a new properties object per call. The material is read first and the flags are raised
  // afterwards; the other way round, the reading could lower flags again.
  std::shared_ptr<const model::TMaterialProperties> ReadSettings(const model::TVrkMaterial* material) const override {
    auto properties = std::make_shared<model::TMaterialProperties>();
    properties->ReadSettings(material);
    properties->SetAllToTrue();
    return properties;
  }

 private:
  // Held by reference: the list belongs to the data model and is still empty when this object is
  // made. Materials created later are found through it, and the model has to stay alive as long as
  // lookups are made.
  const materials::TVrkMaterialList& FList;
};

namespace {

// Goes both to the cluster and to the store's state-parameter buffer, so the two agree on the
// size.
constexpr int kStubStateParameterCount = 256;

// The four corners come first, 2 from the origin along each axis. The order here becomes the
// element's node numbering, so the last entry is the node that StubSoilNode returns in 3D.
constexpr std::array<TVrkPointRec, 10> kStubTetraNodes = {
    {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};

// Edges along the axes are 4 long, which puts every node on whole coordinates. Indices 0 to 2 are
// the corners, 3 to 5 the edge midpoints, 6 to 11 the quarter points in pairs per edge, and 12 to
// 14 lie inside. For the edge from corner 0 to corner 1 that gives node 3 at x = 2 and nodes 6 and
// 7 at x = 1 and 3.
constexpr std::array<TVrkPointRec, 15> kStubTriangleNodes = {{{0, 0, 0},
                                                              {4, 0, 0},
                                                              {0, 4, 0},
                                                              {2, 0, 0},
                                                              {2, 2, 0},
                                                              {0, 2, 0},
                                                              {1, 0, 0},
                                                              {3, 0, 0},
                                                              {3, 1, 0},
                                                              {1, 3, 0},
                                                              {0, 3, 0},
                                                              {0, 1, 0},
                                                              {1, 1, 0},
                                                              {2, 1, 0},
                                                              {1, 2, 0}}};

results::TResultGroupSet StubEveryResultGroup() {
  results::TResultGroupSet groups;
  // Group numbers start at 1 and the upper bound is included; stopping one short would leave the
  // last group unprepared. The cast relies on the group numbers having no gaps.
  for (int group = 1; group <= results::kMaxResultGroup; ++group)
    groups.Include(static_cast<results::TResultGroup>(group));
  return groups;
}

}  // namespace

// FIs3D is set before the body runs because the material, element and structure steps choose their
// classes by it.
TStubResultData::TStubResultData(bool is3D, model::TCallType callType, bool /*isMPM*/) : FIs3D(is3D) {
  FModel = std::make_unique<results::TDataModel>(nullptr, nullptr);
  FModel->SetIs3D(is3D);
  FModel->SetCallType(callType);
  // Needs the model to exist, since it keeps a reference to the model's material list.
  FClusterMaterials = std::make_unique<TStubClusterMaterials>(FModel->MaterialList());
  // No soil materials for the state-parameter declarations and the node
  // smoothing: the buffers are sized for 256 parameters below.
  FModel->SetMaterials(FClusterMaterials.get(), nullptr);
  // Materials precede the element and the structures, which refer to them by number 1.
  BuildMaterials();
  // From here on FStubSoilElement is set. ElementNode dereferences it without a check, so no
  // structure can be prepared earlier.
  BuildElement();
  // The structures the store knows: an embedded pile and an embedded beam
  // row, for the feet and elastic zones of piles.
  FModel->StructureList().Add(CreateStructure(model::fsEmbeddedPile).release());
  auto row = std::make_unique<model::TStructureEmbeddedBeam>(0, 2);
  PrepareStructure(*row);
  // release() gives up the pointer to the list, so row is null afterwards and has to be prepared
  // before this call.
  FModel->StructureList().Add(row.release());
  PrepareResultStore(callType);
}

// Reverse declaration order would already destroy FModel before FClusterMaterials; the explicit
// reset keeps that order even if the members are rearranged.
TStubResultData::~TStubResultData() {
  // The store refers to the structure list and the clusters to the
  // material services: the model goes first.
  FModel.reset();
}

results::TResultData* TStubResultData::ResultData() { return &FModel->ResultData(); }

// Index 9 exists in both elements: it is the last of 10 nodes in 3D, at (1,1,1), and one of 15 in
// 2D, at (1,3,0).
model::TNode* TStubResultData::StubSoilNode() { return FStubSoilElement->Nodes()[9]; }

model::TStressPoint* TStubResultData::StubStressPoint() { return FStubSoilElement->GetStressPoint(0); }

// Of the structure classes, only the anchor's depends on the dimension: a 2D stub gets
// TMatAnchor2D and no TMatAnchor3D. Both plate classes and both embedded-pile classes are made
// either way.
void TStubResultData::BuildMaterials() {
  materials::TVrkMaterialList& list = FModel->MaterialList();
  list.CreateMaterial(&materials::TMatSoil::StaticClass(), true, materials::smLE);
  for (const objectmodel::TClassDescriptor* structureClass :
       {&materials::TMatPlate3D::StaticClass(), &materials::TMatPlate2D::StaticClass(),
        &materials::TMatBeam::StaticClass(), &materials::TMatGeoGrid::StaticClass(),
        &materials::TMatSpring::StaticClass(), &materials::TMatEmbeddedPile::StaticClass(),
        FIs3D ? &materials::TMatAnchor3D::StaticClass() : &materials::TMatAnchor2D::StaticClass(),
        &materials::TMatGroundAnchor::StaticClass(), &materials::TMatEmbeddedPile2D::StaticClass()})
    list.CreateMaterial(structureClass, true, materials::smNone0);
}

void TStubResultData::BuildElement() {
  const auto globalID = model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(0);
  std::unique_ptr<model::TSoilElem> element;
  std::vector<model::TNode*> nodes;
  // Generic because the two node tables are arrays of different length and thus of different type.
  // It keeps the addresses of the added nodes, so the node container must not move them when it
  // grows.
  const auto addNodes = [&](const auto& positions) {
    for (const TVrkPointRec& p : positions) nodes.push_back(&FModel->Nodes().Add(p.X, p.Y, p.Z));
  };
  if (FIs3D) {
    element = std::make_unique<model::TSoilElem3DTetra>(globalID);
    addNodes(kStubTetraNodes);
  } else {
    element = std::make_unique<model::TSoilElem2D15Node>(globalID);
    addNodes(kStubTriangleNodes);
  }
  // The nodes go in before the determinant is calculated, as it depends on their positions.
  element->SetNodes(nodes);
  element->CalculateDet();
  FModel->StressPoints().SetIDLimit(element->NrStressPoints());
  element->CreateStressPoints(FModel->StressPoints());
  // Places the stress points at the origin, so their coordinates say nothing about where they lie
  // in the element.
  for (int k = 0; k < element->NrStressPoints(); ++k) element->GetStressPoint(k)->SetCoord({0, 0, 0});

  model::TCluster& cluster = FModel->SoilSetUp().AddCluster(1);
  cluster.SetSoilMatNo(1);
  cluster.SetStateParameterCount(kStubStateParameterCount);
  element->SetCluster(&cluster);
  element->SetIsActive(true);
  // The plain pointer is taken before release() empties the unique_ptr; it borrows the element
  // from then on.
  FStubSoilElement = element.get();
  FModel->SoilElementList().Add(element.release());

  // The default units of every quantity.
  model::TGenInfo& info = FModel->GenInfo();
  // The seven setters share one signature, which lets a list of member pointers call them in turn
  // on info.
  for (auto setUnit : {&model::TGenInfo::SetUnitF, &model::TGenInfo::SetUnitL, &model::TGenInfo::SetUnitT,
                       &model::TGenInfo::SetUnitTemp, &model::TGenInfo::SetUnitMass, &model::TGenInfo::SetUnitEnergy,
                       &model::TGenInfo::SetUnitPower})
    (info.*setUnit)("");
  // The counts are read back from the model instead of being written out: 10 nodes in 3D and 15 in
  // 2D, and with a single element the total equals the number per element.
  info.NrNodes = FModel->Nodes().Count();
  info.NrSoilElements = 1;
  info.NrNodesPerElement = static_cast<std::int32_t>(FStubSoilElement->Nodes().size());
  info.NrStressPointsPerElement = FStubSoilElement->NrStressPoints();
  info.WWater = 1.0;
}

// Call type and loaded groups are set before the buffers are filled. Strains are calculated before
// ExtrapolateData, which carries stress-point results to the nodes.
void TStubResultData::PrepareResultStore(model::TCallType callType) {
  results::TResultData& store = FModel->ResultData();
  store.SetCallType(callType);
  const results::TResultGroupSet groups = StubEveryResultGroup();
  store.SetLoadedResultGroups(groups);
  store.StateParamData().PrepareStressPointFilling(FStubSoilElement->NrStressPoints(), kStubStateParameterCount);
  store.CalculateStrains(groups, FModel->SoilElementList());
  store.ExtrapolateData(groups, FModel->Nodes(), FModel->SoilElementList());
  const results::TStructureFootData foot;
  store.InitializeEmbeddedPilesFootData({&foot, 1});
}

std::unique_ptr<model::TStructure> TStubResultData::CreateStructure(model::TStructureType structureType) {
  std::unique_ptr<model::TStructure> structure = MakeStructure(structureType);
  if (structure) PrepareStructure(*structure);
  return structure;
}

// The structure may have no more nodes than the element, 10 in 3D or 15 in 2D, because ElementNode
// does not check its index.
void TStubResultData::SetElementNodes(model::TStructure& structure) {
  for (int k = 0; k < structure.NodeCount(); ++k) structure.SetNode(k, ElementNode(k));
}

// Beams, plates and embedded piles get their nodes here, ahead of their stress points.
// PrepareStructure then finds node 0 set and leaves their nodes alone.
std::unique_ptr<model::TStructure> TStubResultData::MakeStructure(model::TStructureType structureType) {
  using namespace model;
  switch (structureType) {
    case fsBeam: {
      auto beam = std::make_unique<TStructureBeam>(0);
      SetElementNodes(*beam);
      beam->CreateBeamStressPoints();
      return beam;
    }
    case fsPlate: {
      auto plate = std::make_unique<TStructurePlate>(0);
      SetElementNodes(*plate);
      plate->CreateStressPoints();
      return plate;
    }
    case fsPlate2D: return std::make_unique<TStructurePlate2D>(0, 2);
    case fsInterface:
      if (FIs3D) return std::make_unique<TStructureWallInterface6>(0);
      return std::make_unique<TStructureInterface2D>(0, 2);
    case fsGeoGrid: return std::make_unique<TStructureGeoGrid>(0);
    case fsDistLoad: return std::make_unique<TStructureDistLoad6>(0);
    case fsLineLoad: return std::make_unique<TStructureLineLoad>(0, 3);
    case fsPointLoad: return std::make_unique<TStructurePointLoad>(0);
    case fsPointSupport: return std::make_unique<TStructureFixedAnchor3D>(0);
    case fsWDistLoad:
      if (FIs3D) return std::make_unique<TStructureWDistLoad6>(0, 0);
      return std::make_unique<TStructureWDistLoad2d>(0, 3);
    case fsPrediscDispl: return std::make_unique<TStructurePrescribedDispl>(0, 2);
    case fsWell: return std::make_unique<TStructureWell>(0, 2);
    case fsDrain: return std::make_unique<TStructureDrain>(0, 2);
    case fsEmbeddedPile: {
      auto pile = std::make_unique<TStructureEmbeddedPile>(0);
      SetElementNodes(*pile);
      pile->CreateBeamStressPoints();
      return pile;
    }
    case fsFixedAnchor: return std::make_unique<TStructureFixedAnchor>(0);
    case fsNodeToNodeAnchor: return std::make_unique<TStructureAnchor>(0);
    case fsGeoGrid2D: return std::make_unique<TStructureGeoTextile2D>(0, 2);
    case fsHingePoint: {
      auto connection = std::make_unique<TStructureConnection>(TStructureConnection::kPlatePlate);
      // With one element there is no second part to connect, so the node is paired with itself.
      connection->AddNodePair(StubSoilNode(), StubSoilNode());
      return connection;
    }
    case fsSurfaceDrain: return std::make_unique<TStructureSurfaceDrain>(0);
    case fsEmbeddedPileRow: return std::make_unique<TStructureEmbeddedBeam>(0, 2);
    case fsRigidBody: {
      // The body receives pointers to two members of this object and must not be used after it is
      // gone.
      auto body = std::make_unique<TStructureRigidBody>(0, &FStubRigidBodyResult, &FStubRigidBodyConfig);
      body->SetNrNodes(4);
      return body;
    }
    default: return nullptr;
  }
}

void TStubResultData::PrepareStructure(model::TStructure& structure) {
  const int count = structure.NodeCount();
  // Node 0 stands for the whole structure: if it is set, the others are taken as set too. The
  // count is tested first so that a structure without nodes is not asked for one.
  if (count > 0 && structure.GetNode(0) == nullptr) {
    for (int k = 0; k < count; ++k) {
      model::TNode* node = ElementNode(k);
      structure.SetNode(k, node);
      // With three nodes, k = 0, 1, 2 fill the other side at 2, 1, 0.
      structure.SetNodesW(count - 1 - k, node);
    }
  }
  // Interfaces and geogrids are completed here because their stress points have to wait for the
  // nodes assigned above. The forces follow once those points exist.
  if (auto* interface = dynamic_cast<model::TStructureInterface*>(&structure)) interface->CreateStressPoints();
  if (auto* geoGrid = dynamic_cast<model::TStructureGeoGrid*>(&structure)) geoGrid->CreateStressPoints();
  structure.CreateForces();
  structure.SetMaterialID(1);
}

}  // namespace vrk::visualization
