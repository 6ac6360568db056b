// The probe model of the result-type mapper: a one-element model with a
// structure of every kind the result tree shows, and what the mapper finds
// when it probes it.
#include "visualization/stub_result_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "materials/base/material_queries.h"
#include "materials/client/material_client.h"
#include "materials/kinds/material_types.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"
#include "model/definitions/model_components.h"
#include "model/mesh/cluster.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_interface.h"
#include "objectmodel/class_registry.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"
#include "visualization/result_type_tree.h"

namespace vrk::visualization {
namespace {

using namespace model;

// The kinds the result tree of the dimension shows, apart from soil.
std::vector<TStructureType> StubTreeKinds(bool is3D) {
  std::vector<TStructureType> kinds;
  for (int s = 0; s < kStructureTypeCount; ++s) {
    const auto type = static_cast<TStructureType>(s);
    if (type == fsNone || type == fsSoil || type == fsWall || type == fsHeatpipe || type == fsVolumePile ||
        type == fsAnchorGroutBody || type == fsFloor || !IsStructureTypeInResultTree(type, is3D))
      continue;
    kinds.push_back(type);
  }
  return kinds;
}

class StubResultData : public ::testing::TestWithParam<bool> {
 protected:
  // Soil materials of the kernel's soil models, as the program registers
  // them at start-up.
  void SetUp() override {
    InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
  }
  void TearDown() override { materials::FreeMaterialClient(); }
};

INSTANTIATE_TEST_SUITE_P(Dimensions, StubResultData, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "3D" : "2D"; });

TEST_P(StubResultData, OneElementInOneClusterWithEveryResultGroupPrepared) {
  const bool is3D = GetParam();
  TStubResultData stub(is3D, TCallType::PreviewIntermediateResults, false);
  EXPECT_EQ(stub.Is3D(), is3D);
  results::TDataModel& model = stub.Model();
  ASSERT_EQ(model.SoilElementList().Count(), 1);
  TSoilElem* element = stub.StubSoilElement();
  EXPECT_EQ(element->GlobalID(), TSoilElem::TGlobalID::CreateFromZeroBasedIndex(0));
  EXPECT_EQ(element->Nodes().size(), is3D ? 10u : 15u);
  EXPECT_EQ(model.Nodes().Count(), is3D ? 10 : 15);
  // Node 10 of the element: the middle of the upper edges (3D) or the inner
  // node near the third corner (2D).
  ASSERT_EQ(stub.StubSoilNode(), element->Nodes()[9]);
  const geometry::TVrkPointRec expected = is3D ? geometry::TVrkPointRec{1, 1, 1} : geometry::TVrkPointRec{1, 3, 0};
  EXPECT_EQ(stub.StubSoilNode()->Coord(), expected);
  // Stress points 1 to n at the origin, the first is the probed one.
  ASSERT_EQ(element->NrStressPoints(), is3D ? 4 : 12);
  for (int k = 0; k < element->NrStressPoints(); ++k) {
    EXPECT_EQ(element->GetStressPoint(k)->ID(), k + 1);
    EXPECT_EQ(element->GetStressPoint(k)->Coord(), (geometry::TVrkPointRec{0, 0, 0}));
  }
  EXPECT_EQ(stub.StubStressPoint(), element->GetStressPoint(0));

  // The cluster: the linear-elastic soil, every material flag, 256 state
  // parameters.
  const TCluster* cluster = element->Cluster();
  ASSERT_NE(cluster, nullptr);
  ASSERT_NE(cluster->Material(), nullptr);
  EXPECT_EQ(materials::GetMaterialSoilModel(*cluster->Material()), materials::smLE);
  ASSERT_NE(cluster->MaterialProperties(), nullptr);
  EXPECT_TRUE(cluster->MaterialProperties()->IsMaterialHssmall);
  EXPECT_TRUE(cluster->MaterialProperties()->IsMaterialUBC3DQLM);
  EXPECT_TRUE(cluster->MaterialProperties()->IsMaterialConcrete);
  EXPECT_EQ(cluster->StateParameterCount(), 256);
  // A material of every structure kind that has one.
  for (TStructureType type : {fsPlate2D, fsGeoGrid, fsEmbeddedPile, fsNodeToNodeAnchor, fsFixedAnchor})
    EXPECT_NE(materials::GetStructureMaterialByNumber(model.MaterialList(), type, 1), nullptr) << type;
  if (is3D) {
    EXPECT_NE(materials::GetStructureMaterialByNumber(model.MaterialList(), fsPlate, 1), nullptr);
    EXPECT_NE(materials::GetStructureMaterialByNumber(model.MaterialList(), fsBeam, 1), nullptr);
  }

  // The store: the kind of call asked, every result group loaded, one
  // embedded-pile foot, a pile and a pile row to find it on.
  results::TResultData& store = *stub.ResultData();
  EXPECT_EQ(&store, &model.ResultData());
  EXPECT_EQ(store.CallType(), TCallType::PreviewIntermediateResults);
  for (int group = 1; group <= results::kMaxResultGroup; ++group) {
    if (group == 7 || group == 9 || group == 19) continue;
    EXPECT_TRUE(store.LoadedResultGroups().Contains(static_cast<results::TResultGroup>(group))) << group;
  }
  EXPECT_EQ(store.EmbeddedPilesFootForces().size(), 1u);
  ASSERT_EQ(model.StructureList().Count(), 2);
  EXPECT_EQ(model.StructureList().Items(0)->StructureType(), fsEmbeddedPile);
  EXPECT_EQ(model.StructureList().Items(1)->StructureType(), fsEmbeddedPileRow);
}

TEST_P(StubResultData, AStructureOfEveryKindOfTheTreeOnTheElementsNodes) {
  const bool is3D = GetParam();
  TStubResultData stub(is3D, TCallType::CalculationResults, false);
  const TSoilElemNodes elementNodes = stub.StubSoilElement()->Nodes();
  for (TStructureType type : StubTreeKinds(is3D)) {
    SCOPED_TRACE(StructureTypeIdentifiers()[type]);
    const std::unique_ptr<TStructure> structure = stub.CreateStructure(type);
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure->StructureType(), type);
    EXPECT_EQ(structure->MaterialID(), 1);
    // Node k is element node k.
    for (int k = 0; k < structure->NodeCount(); ++k) EXPECT_EQ(structure->GetNode(k), elementNodes[k]) << k;
    // Force records made: one per node.
    EXPECT_EQ(structure->Forces().Count(), structure->NodeCount());
  }
  struct TShape {
    TStructureType Type;
    int Nodes3D, Nodes2D, StressPoints3D, StressPoints2D;
  };
  // -1: not a kind of that dimension's tree.
  const TShape shapes[] = {
      {fsBeam, 3, -1, 2, -1},      {fsEmbeddedPile, 3, -1, 2, -1}, {fsPlate, 6, -1, 3, -1},
      {fsGeoGrid, 6, -1, 3, -1},   {fsInterface, 6, 2, 6, 2},      {fsPlate2D, -1, 2, -1, 0},
      {fsLineLoad, 3, 3, 0, 0},    {fsWDistLoad, 6, 3, 0, 0},      {fsEmbeddedPileRow, -1, 2, -1, 0},
      {fsRigidBody, 4, -1, 0, -1}, {fsHingePoint, 0, 0, 0, 0},
  };
  for (const TShape& shape : shapes) {
    const int nodes = is3D ? shape.Nodes3D : shape.Nodes2D;
    if (nodes < 0) continue;
    SCOPED_TRACE(StructureTypeIdentifiers()[shape.Type]);
    const std::unique_ptr<TStructure> structure = stub.CreateStructure(shape.Type);
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure->NodeCount(), nodes);
    EXPECT_EQ(structure->NrStressPoints(), is3D ? shape.StressPoints3D : shape.StressPoints2D);
  }
  // The interface's other side mirrors its nodes.
  const std::unique_ptr<TStructure> interface = stub.CreateStructure(fsInterface);
  const int count = interface->NodeCount();
  for (int k = 0; k < count; ++k) EXPECT_EQ(interface->GetNodesW(count - 1 - k), elementNodes[k]) << k;
  // A connection joins the stub soil node to itself.
  const std::unique_ptr<TStructure> hinge = stub.CreateStructure(fsHingePoint);
  const auto& connection = dynamic_cast<const TStructureConnection&>(*hinge);
  ASSERT_EQ(connection.NodePairCount(), 1);
  EXPECT_EQ(connection.NodePair(0).ReferenceNode(), stub.StubSoilNode());
  EXPECT_EQ(connection.NodePair(0).CustomNode(), stub.StubSoilNode());
  // Kinds the tree never shows have no stub.
  for (TStructureType type : {fsNone, fsSoil, fsWall, fsHeatpipe, fsVolumePile, fsAnchorGroutBody, fsFloor})
    EXPECT_EQ(stub.CreateStructure(type), nullptr) << type;
}

// The mapper made over the stub, as the opened project makes it.
class ResultTypeMapperOverStub : public StubResultData {
 protected:
  static TResultTypeMapper Probe(bool is3D) {
    TStubResultData project(is3D, TCallType::CalculationResults, false);
    return TResultTypeMapper(is3D, TCallType::CalculationResults, false, *project.ResultData(),
                             [](bool probeIs3D, TCallType callType, bool isMPM) {
                               return std::make_unique<TStubResultData>(probeIs3D, callType, isMPM);
                             });
  }
};

INSTANTIATE_TEST_SUITE_P(Dimensions, ResultTypeMapperOverStub, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "3D" : "2D"; });

// The in-house results library offers a fixed list of soil quantities
// without probing; every one of them that is no material-point quantity
// (and, in 3D, not the 2D area) is found by probing the soil chains too.
TEST_P(ResultTypeMapperOverStub, SoilOffersTheQuantitiesOfTheInHouseList) {
  const bool is3D = GetParam();
  const TResultTypeMapper mapper = Probe(is3D);
  std::vector<TContourType> missing;
  for (TContourType c : TResultTypeMapper::InHouseSoilContourTypes())
    if (!mapper.IsContourOfStructure(c, fsSoil)) missing.push_back(c);
  std::vector<TContourType> expected{ctMaterialPointID};
  if (is3D) expected.insert(expected.begin(), ctArea);
  EXPECT_EQ(missing, expected);
  // Soil quantities the library list lacks but the providers derive.
  for (TContourType c : {ctNodeID, ctStressPointID, ctElementID, ctClusterID, ctPlasticPointHistoryLiquefaction})
    EXPECT_TRUE(mapper.IsContourOfStructure(c, fsSoil)) << c;
}

TEST_P(ResultTypeMapperOverStub, StructureKindsOfferTheirOwnQuantities) {
  const bool is3D = GetParam();
  const TResultTypeMapper mapper = Probe(is3D);
  struct TOffer {
    TStructureType Type;
    TContourType Quantity;
    bool In2D, In3D;
  };
  const TOffer offers[] = {
      {fsPlate2D, ct2DNx, true, false},
      {fsPlate2D, ct2DM, true, false},
      {fsPlate, ctPlaneStructureN11, false, true},
      {fsNodeToNodeAnchor, ct2DAnchorForce, true, true},
      {fsWell, ctWellDischarge, true, true},
      {fsInterface, ctInterfaceEffectiveNormalStress, true, true},
      {fsInterface, ctPlasticPointHistoryMohrCoulomb, true, true},
      {fsWDistLoad, ctWaterLoad, true, true},
      {fsEmbeddedPileRow, ctLinearStructureTskin, true, false},
      {fsPointLoad, ctUx, true, true},
      {fsLineLoad, ctUy, true, true},
      // Soil quantities no structure offers.
      {fsPlate2D, ctSigxxE, false, false},
      {fsPlate, ctSigxxE, false, false},
      {fsWell, ctPlasticPoint, false, false},
  };
  for (const TOffer& offer : offers)
    EXPECT_EQ(mapper.IsContourOfStructure(offer.Quantity, offer.Type), is3D ? offer.In3D : offer.In2D)
        << StructureTypeIdentifiers()[offer.Type] << " " << offer.Quantity;
  // Every kind of the tree offers something; nothing outside the tree is
  // probed.
  const std::vector<TStructureType> kinds = StubTreeKinds(is3D);
  for (int s = 0; s < kStructureTypeCount; ++s) {
    const auto type = static_cast<TStructureType>(s);
    int offered = 0;
    for (std::size_t c = 0; c < kContourTypeCount; ++c)
      offered += mapper.IsContourOfStructure(static_cast<TContourType>(c), type) ? 1 : 0;
    const bool probed = type == fsSoil || std::find(kinds.begin(), kinds.end(), type) != kinds.end();
    EXPECT_EQ(offered > 0, probed) << StructureTypeIdentifiers()[type];
  }
}

TEST_P(ResultTypeMapperOverStub, ExcludedQuantitiesAreNeverMapped) {
  const TResultTypeMapper mapper = Probe(GetParam());
  for (int s = 0; s < kStructureTypeCount; ++s) {
    const auto type = static_cast<TStructureType>(s);
    for (std::size_t ordinal = 0; ordinal < kContourTypeCount; ++ordinal) {
      const auto c = static_cast<TContourType>(ordinal);
      if (TResultTypeMapper::IsExcludedFromProbe(c, type)) {
        EXPECT_FALSE(mapper.IsContourOfStructure(c, type)) << StructureTypeIdentifiers()[type] << " " << c;
      }
    }
  }
  EXPECT_FALSE(mapper.IsContourOfStructure(ctNodeID, fsHingePoint));
  EXPECT_FALSE(mapper.IsContourOfStructure(ctUtotMin, fsSoil));
  if (GetParam()) {
    // Rigid bodies: their own quantities, not the soil's.
    EXPECT_TRUE(mapper.IsContourOfStructure(ctRBXRef, fsRigidBody));
    EXPECT_FALSE(mapper.IsContourOfStructure(ctUtot, fsRigidBody));
  }
}

TEST(ResultTypesClass, FoundByItsTypeName) {
  const objectmodel::TClassDescriptor* found = objectmodel::TVrkObjectClassRegistry().GetClassByTypeName("ResultTypes");
  ASSERT_EQ(found, &TResultTypes::StaticClass());
  objectmodel::TVrkObjectManager manager;
  const objectmodel::TVrkOwned<objectmodel::TVrkObject> made = found->Create(&manager);
  EXPECT_NE(dynamic_cast<TResultTypes*>(made.get()), nullptr);
}

}  // namespace
}  // namespace vrk::visualization
