// The structure side of the data model: per-type lists and global IDs,
// stress-point numbering, enable switches, interface materials, magnitude
// extents, and the water-loads post-processor.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "model/definitions/data_model_texts.h"
#include "model/elements/soil_elem_2d.h"
#include "model/mesh/cluster.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/tests/buffer_test_mesh.h"
#include "runtime/errors.h"

namespace vrk::results::data_model_structures_test {

using namespace vrk::model;

// Structure nodes answer the value set for (quantity, node ID); a quantity
// without any value set fails.
class TStructureValueProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;
  // Shared by all providers of this class, since a test registers the class and never sees the
  // object. It is cleared in SetUp.
  static inline std::map<std::pair<int, int>, double> Values;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    const auto found = Values.find({context.FContourType, context.GetNode().ID()});
    // A pair that was not set answers zero and counts as a success. In the extents test this is
    // why a load without a dynamic part needs no ctFdyn entry.
    value = found == Values.end() ? 0.0 : found->second;
    return true;
  }
};

class DataModelStructuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    TStructureValueProvider::Values.clear();
    RegisterDataProviderClass<TStructureValueProvider>("TAtomicStructureNodeDataProvider");
    FModel = std::make_unique<TDataModel>(nullptr, nullptr);
    FModel->SetCallType(TCallType::CalculationResults);
    // Node IDs count from 1, so the IDs are 1 to 6 and node 3 lies at X = 2.
    for (int i = 0; i < 6; ++i) FModel->Nodes().Add(i, 0, 0);
  }
  void TearDown() override {
    FModel.reset();
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  TNode* Node(int id) { return FModel->Nodes().Get(id); }
  // Builds an enabled structure on the given nodes; the further arguments go to its constructor.
  // The node count is set before the nodes are put in place. The structure list owns the result,
  // and the per-type lists do not know it until FillStructureTypeList runs.
  template <class T, class... Args>
  T* Add(std::initializer_list<int> nodeIDs, Args... args) {
    auto structure = std::make_unique<T>(args...);
    structure->SetNrNodes(static_cast<int>(nodeIDs.size()));
    int i = 0;
    for (int id : nodeIDs) structure->SetNode(i++, Node(id));
    structure->SetEnabled(true);
    return static_cast<T*>(FModel->StructureList().Add(std::move(structure)));
  }
  void SetValue(TContourType contourType, int nodeID, double value) {
    TStructureValueProvider::Values[{contourType, nodeID}] = value;
  }

  std::unique_ptr<TDataModel> FModel;
};

TEST_F(DataModelStructuresTest, TypeListsAndGlobalIDsFollowTheStructureList) {
  TStructure* beam1 = Add<TStructureBeam>({1, 2, 3}, 1);
  TStructure* load = Add<TStructurePointLoad>({4}, 1);
  TStructure* beam2 = Add<TStructureBeam>({3, 5, 6}, 2);
  FModel->FillStructureTypeList();
  // Global IDs count from 0 through the whole list, whatever the type, so the load between the two
  // beams takes 1.
  EXPECT_EQ(beam1->GlobalID(), 0);
  EXPECT_EQ(load->GlobalID(), 1);
  EXPECT_EQ(beam2->GlobalID(), 2);
  TStructureList& beams = FModel->GetStructureTypeList(fsBeam);
  ASSERT_EQ(beams.Count(), 2);
  EXPECT_EQ(beams.Items(0), beam1);
  EXPECT_EQ(beams.Items(1), beam2);
  // These are positions in the full structure list, not in the list of beams, hence 0 and 2.
  EXPECT_EQ(FModel->GetAllStructureIndices(fsBeam, false), (std::vector<int>{0, 2}));
  beam2->SetEnabled(false);
  EXPECT_EQ(FModel->GetAllStructureIndices(fsBeam, true), (std::vector<int>{0}));
  // Node 3 belongs to both beams; beam2 is switched off by now, and the answer is beam1.
  EXPECT_EQ(FModel->GetNodeStructure(Node(3)), beam1);
  EXPECT_EQ(FModel->GetNodeStructure(Node(4)), load);
  // The counters are filled first, as HasLoads is asked right after.
  FModel->InitializeActiveLoadsCounters();
  EXPECT_TRUE(FModel->HasLoads());
  // Filling again does not add the structures twice.
  FModel->FillStructureTypeList();
  EXPECT_EQ(FModel->GetStructureTypeList(fsBeam).Count(), 2);
}

TEST_F(DataModelStructuresTest, StructureStressPointsAreNumberedAfterTheSoilOnes) {
  TStructure* beam = Add<TStructureBeam>({1, 2, 3}, 1);
  // The first argument is a number within the beam, so it starts again at 1 for the other beam.
  // The global number runs on.
  beam->AddStressPoint(1, {0, 0, 0});
  beam->AddStressPoint(2, {1, 0, 0});
  TStructure* other = Add<TStructureBeam>({3, 5, 6}, 2);
  other->AddStressPoint(1, {2, 0, 0});
  FModel->AssignStructureStressPointIDs();
  // No soil stress points here: the numbering starts at 1.
  EXPECT_EQ(beam->GetStressPoints(0)->GlobalID(), 1);
  EXPECT_EQ(beam->GetStressPoints(1)->GlobalID(), 2);
  // The first beam used 1 and 2, so the next beam continues with 3.
  EXPECT_EQ(other->GetStressPoints(0)->GlobalID(), 3);
}

TEST_F(DataModelStructuresTest, SwitchingOffKeepsLoadsAndVolumePiles) {
  Add<TStructureBeam>({1, 2, 3}, 1);
  Add<TStructureWDistLoad2d>({1, 2}, 1, 2);
  Add<TStructurePointLoad>({4}, 1);
  Add<TStructureVolumePile>({5, 6}, 1);
  Add<TStructureAnchor>({5, 6}, 1);
  FModel->SwitchOffAllStructures();
  std::vector<bool> enabled;
  for (const TStructure* s : FModel->StructureList()) enabled.push_back(s->Enabled());
  // In the order of adding: beam, water load, point load, volume pile, anchor. Only the beam and
  // the anchor go off.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, true, false}));
  FModel->SwitchOnAllStructures();
  for (const TStructure* s : FModel->StructureList()) EXPECT_TRUE(s->Enabled());
}

TEST_F(DataModelStructuresTest, InterfaceOnSoilTakesTheSoilMaterialWithItsSign) {
  const testing::TTestMaterials materials(8);
  TCluster cluster(1, &materials);
  cluster.SetSoilMatNo(7);
  TSoilElem2D6Node soil(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
  soil.SetCluster(&cluster);
  auto* linked = Add<TStructureWallInterface6>({1, 2}, 1);
  // A large negative number on an interface with a soil element: it is replaced by the material of
  // the element's cluster, 7, and keeps its minus sign, which gives -7.
  linked->SetMaterialID(-1000002);
  linked->SetSoilElem(&soil);
  auto* small = Add<TStructureWallInterface6>({2, 3}, 2);
  // Also negative and linked to the soil, but a small number, so it stays as it is.
  small->SetMaterialID(-5);
  small->SetSoilElem(&soil);
  auto* unlinked = Add<TStructureWallInterface6>({3, 4}, 3);
  // Without a soil element there is no cluster to take a material from, so even a large number
  // stays.
  unlinked->SetMaterialID(1000002);
  FModel->FillStructureTypeList();
  FModel->FixInterfaceMat();
  EXPECT_EQ(linked->MaterialID(), -7);
  EXPECT_EQ(small->MaterialID(), -5);
  EXPECT_EQ(unlinked->MaterialID(), 1000002);
}

TEST_F(DataModelStructuresTest, MagnitudeExtentsOfPointLoadsAndMoments) {
  FModel->FillStructureTypeList();
  FModel->DetermineAllMagnitudeExtents();
  const TMagnitudeExtents& none = FModel->MagnitudeExtents();
  // With no load at all the start values remain. The minimum of point loads starts at 0, that of
  // moments at 1e100, so only a moment can raise its minimum above zero.
  EXPECT_EQ(none.GetMaximum(mtPointLoad), -1e100);
  EXPECT_EQ(none.GetMinimum(mtPointLoad), 0);
  EXPECT_EQ(none.GetMinimum(mtBendingMomentX), 1e100);

  Add<TStructurePointLoad>({1}, 1);
  Add<TStructurePointLoad>({2}, 2);
  Add<TStructurePointLoad>({3}, 3)->SetEnabled(false);
  // Signs do not count: this load has magnitude 2, the next one 4 + 1 = 5.
  SetValue(ctF, 1, -2);
  SetValue(ctF, 2, 4);
  SetValue(ctFdyn, 2, 1);  // static and dynamic parts add up to 5
  // Were the disabled load counted, the maximum would be 50 instead of 5.
  SetValue(ctF, 3, 50);    // disabled
  SetValue(ctMx, 1, 3);
  SetValue(ctMx, 2, -7);
  FModel->FillStructureTypeList();
  FModel->DetermineAllMagnitudeExtents();
  const TMagnitudeExtents& extents = FModel->MagnitudeExtents();
  // The minimum stays at its start value 0, although the smallest load has magnitude 2.
  EXPECT_EQ(extents.GetMinimum(mtPointLoad), 0);
  EXPECT_EQ(extents.GetMaximum(mtPointLoad), 5);
  // Moments are taken by magnitude as well: 3 and -7 give a minimum of 3 and a maximum of 7.
  EXPECT_EQ(extents.GetMinimum(mtBendingMomentX), 3);
  EXPECT_EQ(extents.GetMaximum(mtBendingMomentX), 7);
  EXPECT_EQ(extents.GetMaximum(mtLineLoad), -1e100);
}

// ---- water loads ----

class WaterLoadsTest : public DataModelStructuresTest {
 protected:
  // A three-node water load on nodes 1, 2, 3 whose raw vectors are "raw"
  // and whose current vectors are (9, 9, 9).
  TStructure* AddWaterLoad(const geometry::TVrkPointRec& raw, std::initializer_list<double> pressures) {
    TStructure* load = Add<TStructureWDistLoad2d>({1, 2, 3}, 1, 3);
    // Creates the force records that the loop below fills; without them there would be nothing to
    // loop over.
    load->CreateForces();
    // The pressures go to nodes 1, 2 and 3 in turn. They are stored by node ID, so a second load
    // on the same nodes replaces the pressures of the first.
    int node = 1;
    for (double pressure : pressures) SetValue(ctPWater, node++, pressure);
    for (TStructureForces& forces : load->Forces()) {
      forces.SetResultVector(TStructureForces::rtvWaterLoadRaw, raw);
      // A value that differs from every raw vector used here, so a test can tell a rewritten
      // vector from an untouched one.
      forces.SetResultVector(TStructureForces::rtvWaterLoad, {9, 9, 9});
    }
    FModel->FillStructureTypeList();
    return load;
  }
  // After the fix this vector holds the result: the raw load, or zero where it was cleared.
  static geometry::TVrkPointRec Cleaned(TStructure* load, int i) {
    return load->Forces()[i].GetResultVector(TStructureForces::rtvWaterLoad);
  }
  // The fix moves the former current vector into the raw slot, so afterwards this reads the old
  // value, (9, 9, 9).
  static geometry::TVrkPointRec Previous(TStructure* load, int i) {
    return load->Forces()[i].GetResultVector(TStructureForces::rtvWaterLoadRaw);
  }
};

// Compares exactly, since a cleared load is set to zero and not merely made small.
bool IsZero(const geometry::TVrkPointRec& p) { return p.X == 0 && p.Y == 0 && p.Z == 0; }

TEST_F(WaterLoadsTest, LoadsOnlyAlongFixedDirectionsAreCleared) {
  TStructure* load = AddWaterLoad({1, 2, 0}, {-10, -10, -10});
  // The load (1, 2, 0) acts in X and Y only, and both are fixed at its three nodes, so no part of
  // it can move anything.
  FModel->FixationsX() = {1, 2, 3};
  FModel->FixationsY() = {1, 2, 3};
  FModel->FixWaterLoadsWithFixities();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(IsZero(Cleaned(load, i))) << i;
    EXPECT_EQ(Previous(load, i).X, 9) << i;  // what rtvWaterLoad held before
  }
  // Clearing by fixities does not switch the load off; only missing pressure does, as a later test
  // shows.
  EXPECT_TRUE(load->Enabled());
}

TEST_F(WaterLoadsTest, ALoadWithAFreeComponentKeepsItsWholeVector) {
  TStructure* load = AddWaterLoad({1, 2, 0}, {-10, -10, -10});
  // Only X is fixed. The Y part of 2 is still free, so the vector is kept whole, including its X
  // part along the fixed direction.
  FModel->FixationsX() = {1, 2, 3};
  FModel->FixWaterLoadsWithFixities();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Cleaned(load, i).X, 1) << i;
    EXPECT_EQ(Cleaned(load, i).Y, 2) << i;
  }
}

TEST_F(WaterLoadsTest, PrescribedDisplacementsFixTheirNonFreeDirections) {
  TStructure* load = AddWaterLoad({0, 2, 0}, {-10, -10, -10});
  auto* prescribed = Add<TStructurePrescribedDispl>({1, 2, 3}, 1, 3);
  // X is free and Y is not, so the prescribed displacement acts as a fixation in Y, the only
  // direction in which this load works.
  prescribed->SetXFree(true);
  // Filled again because the prescribed displacement was added after AddWaterLoad had filled the
  // type lists.
  FModel->FillStructureTypeList();
  FModel->FixWaterLoadsWithFixities();
  EXPECT_TRUE(IsZero(Cleaned(load, 0)));
  // With both directions free the prescribed displacement fixes neither, so a new load on the same
  // nodes keeps its Y part of 2.
  prescribed->SetYFree(true);
  TStructure* second = AddWaterLoad({0, 2, 0}, {-10, -10, -10});
  FModel->FixWaterLoadsWithFixities();
  EXPECT_EQ(Cleaned(second, 0).Y, 2);
}

TEST_F(WaterLoadsTest, OnlyNodesUnderPressureKeepTheirLoad) {
  // Water pressure is negative. A value as small as -1e-11 counts as none, so only the third node
  // keeps its load, and that one node is enough to keep the structure enabled.
  TStructure* load = AddWaterLoad({1, 2, 0}, {0, -1e-11, -5});
  FModel->FixWaterLoadsWithFixities();
  EXPECT_TRUE(IsZero(Cleaned(load, 0)));
  EXPECT_TRUE(IsZero(Cleaned(load, 1)));
  EXPECT_EQ(Cleaned(load, 2).Y, 2);
  EXPECT_TRUE(load->Enabled());

  // A positive value is not water pressure either. No node is left with a load, so the whole
  // structure is switched off.
  TStructure* dry = AddWaterLoad({1, 2, 0}, {0, 0, 3});
  FModel->FixWaterLoadsWithFixities();
  EXPECT_FALSE(dry->Enabled());
}

TEST_F(WaterLoadsTest, AFixationOfAnUnknownNodeIsARangeError) {
  TStructure* load = AddWaterLoad({1, 2, 0}, {-1, -1, -1});
  // Node 2 exists and comes first, so the list is partly valid. The wrong entry must still stop
  // everything.
  FModel->FixationsY() = {2, 99};
  try {
    FModel->FixWaterLoadsWithFixities();
    FAIL();
  } catch (const runtime::EIndexOutOfBounds& e) {
    EXPECT_STREQ(e.what(), "fixation in Y names node 99, the model has 6 nodes");
  }
  // Nothing was changed.
  EXPECT_EQ(Cleaned(load, 0).X, 9);
}

}  // namespace vrk::results::data_model_structures_test

namespace vrk::results::data_model_structures_test {

TEST_F(DataModelStructuresTest, StructuralElementsAreBuiltFromTheLoaderArrays) {
  FModel->SetIs3D(true);
  // One beam chain (header: minus the element count) of one element on
  // nodes 1, 2, 3.
  const std::int32_t beams[] = {-1, 1, 2, 3};
  // The array reads as one chain of one element, -1, followed by its three node IDs.
  FModel->StructureBuilder().SetBeams(beams);
  FModel->InitializeStructuralElements();
  EXPECT_TRUE(FModel->GetStructureExists(fsBeam));
  EXPECT_EQ(FModel->AxisStrCount(), 1);
  ASSERT_EQ(FModel->StructureList().Count(), 1);
  EXPECT_EQ(FModel->StructureList().Items(0)->StructureType(), fsBeam);
  // Node positions within a structure count from 0, so position 2 is the third node of the chain.
  EXPECT_EQ(FModel->StructureList().Items(0)->GetNode(2), Node(3));
  // The builder forgets the arrays it built from.
  FModel->InitializeStructuralElements();
  // A second call without new arrays neither adds the beam again nor removes it.
  EXPECT_EQ(FModel->StructureList().Count(), 1);
}

}  // namespace vrk::results::data_model_structures_test

namespace vrk::results::data_model_structures_test {

TEST_F(DataModelStructuresTest, GroutBodyMaterialsFollowThePileMaterials) {
  auto* shifted = Add<TStructureAnchorGroutBody>({1, 2}, 1);
  shifted->SetMaterialID(5);
  auto* own = Add<TStructureAnchorGroutBody>({2, 3}, 2);
  own->SetMaterialID(2);
  auto* pile = Add<TStructureEmbeddedPile>({3, 4}, 1);
  pile->SetMaterialID(5);
  FModel->FixGroutMaterials();  // no counter yet: nothing to go by
  EXPECT_EQ(shifted->MaterialID(), 5);
  // The counter tells how many materials a structure type has: three for embedded piles, none for
  // other types.
  FModel->SetStructureMaterialCounter([](TStructureType type) { return type == fsEmbeddedPile ? 3 : 0; });
  FModel->FixGroutMaterials();
  // The number 5 lies past the three pile materials, so they are taken off: 5 - 3 = 2.
  EXPECT_EQ(shifted->MaterialID(), 2);
  // 2 is not above the pile count of 3, so this number is already the grout body's own and stays.
  EXPECT_EQ(own->MaterialID(), 2);
  // The pile has the same number 5 but is no grout body, so it is left alone.
  EXPECT_EQ(pile->MaterialID(), 5);
}

TEST_F(DataModelStructuresTest, NodeIdsAreCachedUntilTheNextReload) {
  Add<TStructureBeam>({1, 2, 3}, 1);
  // Switched off, so its nodes 4, 5 and 6 are missing from the first answer.
  Add<TStructureBeam>({4, 5, 6}, 2)->SetEnabled(false);
  FModel->FillStructureTypeList();
  const std::set<std::int32_t>& ids = FModel->GetNodeIds(fsBeam);
  EXPECT_EQ(ids, (std::set<std::int32_t>{1, 2, 3}));
  FModel->StructureList().Items(1)->SetEnabled(true);
  // The same set object comes back: the beam switched on above does not show while the cache
  // stands.
  EXPECT_EQ(&FModel->GetNodeIds(fsBeam), &ids);
  EXPECT_EQ(FModel->GetNodeIds(fsBeam).size(), 3U);
  // Drops the cached sets, so the next query collects the nodes again and finds all six. The
  // reference taken above is not used after this.
  FModel->ResetReInitializedData();
  EXPECT_EQ(FModel->GetNodeIds(fsBeam).size(), 6U);
  EXPECT_TRUE(FModel->GetNodeIds(fsSoil).empty());
}

TEST_F(DataModelStructuresTest, QuantitiesWithoutGroupsAreAlwaysAvailable) {
  FModel->SetCallType(TCallType::GeneratedMesh);
  FModel->ResultData().ResetLoadedResultGroups();
  // ctX needs no result group and is there even with none loaded; ctUtot has to wait until its
  // group is.
  EXPECT_TRUE(FModel->IsContourTypeAvailable(ctX));
  EXPECT_FALSE(FModel->IsContourTypeAvailable(ctUtot));
  FModel->SetLoadedResultGroups(CreateContourList({ctUtot}));
  EXPECT_TRUE(FModel->IsContourTypeAvailable(ctUtot));
}

}  // namespace vrk::results::data_model_structures_test

namespace vrk::results::data_model_structures_test {

// A plain test without the fixture, so it empties the registry itself and must fill it again at
// the end.
TEST(DataModelStructureQueries, NaNOnFailureTurnsAnUnansweredQueryIntoNaN) {
  InitializeDataModelTexts();
  UnregisterAllDataProviderClasses();  // nothing can answer
  TDataModel model(nullptr, nullptr);
  TNode& node = model.Nodes().Add(0, 0, 0);
  TStructure* load = model.StructureList().Add(std::make_unique<TStructurePointLoad>(1));
  load->SetNode(0, &node);
  // The last argument chooses how a failure shows: NaN when true, an exception when false.
  EXPECT_TRUE(std::isnan(model.GetStructureNodeContourTypeData(ctF, load, &node, stNoSmoothing, true)));
  EXPECT_ANY_THROW(model.GetStructureNodeContourTypeData(ctF, load, &node, stNoSmoothing, false));
  // There is no TearDown here to restore the regular providers for the tests that follow.
  RegisterProviderClasses();
}

}  // namespace vrk::results::data_model_structures_test
