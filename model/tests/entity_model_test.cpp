// The entity model over footing2d's entity files and a stand-in of its
// mesh, and over small synthetic files.
#include "model/entities/entity_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <typeindex>
#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/entities/entity_adapters.h"
#include "model/entities/json_entities.h"
#include "model/mesh/mesh_interface.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure_loads.h"
#include "model/tests/entity_stand_in.h"
#include "model/tests/structure_test_kinds.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using testing::TEntityStandIn;
using testing::TTempEntityFile;

// The trailing slash lets callers append a bare file name to the directory.
const std::string kFootingData = std::string(VRK_TEST_DATA_DIR) + "/footing2d/";

// Counts OnModelChanged.
class TChangeCounter {
 public:
  // The handler is bound to this object's address, so a counter has to stay where it was made. The
  // tests declare it after its model; it is then destroyed first, and FModel stays valid for its
  // whole life.
  explicit TChangeCounter(TModel& model) : FModel(model) {
    runtime::TMulticastEventManager::Register(this);
    model.OnModelChanged().AddHandler(TModelChangedEvent::Bind<&TChangeCounter::Changed>(this));
  }
  ~TChangeCounter() { runtime::TMulticastEventManager::Unregister(this); }
  // The sender is checked as well as counted, so an event raised on behalf of another model fails
  // the test instead of raising the count unnoticed.
  void Changed(TModel* model) {
    EXPECT_EQ(model, &FModel);
    ++Count;
  }
  int Count = 0;

 private:
  TModel& FModel;
};

// Looks at direct children alone, in their order, and returns the first whose description matches
// exactly. The result is null when none matches, so callers assert before they use it.
TEntity* ChildByDescription(TEntity& parent, const std::string& description) {
  for (TEntity* child : parent.GetChildren())
    if (child->GetDescription() == description) return child;
  return nullptr;
}

// Each test makes its own model over FData and then moves it through the analysis by writing
// PhaseNo, StepNo and the like into FData. The model is not told of such writes; it has to notice
// them at its next access.
class FootingEntitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FData.AddMaterials(2);
    // Two clusters of 40 and 160 elements make 200 elements on 441 nodes. The 600 stress points
    // the tests expect are three per element.
    FData.BuildMesh({40, 160}, 441);
    // Gives data.e00, data.e01 and data.e02 for phases 0 to 2.
    for (int phase = 0; phase < 3; ++phase) FData.EntityFiles[phase] = kFootingData + "data.e0" + std::to_string(phase);
  }
  TEntityStandIn FData;
};

TEST_F(FootingEntitiesTest, BuildsTheTreeOfThePhaseOverTheMesh) {
  TModel model(FData, FData);
  TChangeCounter changes(model);
  // These two checks must come before the first call of Root(): counting and enumerating answer
  // from the empty model without starting a build, whereas Root() builds.
  EXPECT_EQ(model.EntityCount(), 0);
  EXPECT_EQ(model.Entities().begin(), model.Entities().end());

  TEntity* root = model.Root();
  EXPECT_EQ(model.Root(), root);
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(root->Name(), "{BA909D34-7807-5BFA-BA5D-8BC390277147}");
  EXPECT_NE(dynamic_cast<TPhaseEntity*>(root), nullptr);
  EXPECT_EQ(root->GetDescription(), "Initial phase [InitialPhase]");

  std::vector<std::string> top;
  for (TEntity* child : root->GetChildren()) top.push_back(child->GetDescription());
  EXPECT_EQ(top, (std::vector<std::string>{"Soils", "Nodes", "Stress points", "Materials"}));
  // A group with nothing to show is absent, not empty. FData holds no structures here and the test
  // switches no toggle on, so these getters answer null and callers have to allow for that.
  EXPECT_EQ(model.WaterloadsGroupEntity(), nullptr);
  EXPECT_EQ(model.ReactionForces(), nullptr);
  EXPECT_EQ(model.MaterialPointsEntity(), nullptr);

  TEntity* soils = ChildByDescription(*root, "Soils");
  ASSERT_NE(soils, nullptr);
  ASSERT_EQ(soils->GetChildren().size(), 2u);
  const int sizes[] = {40, 160};
  for (int c = 0; c < 2; ++c) {
    auto* cluster = dynamic_cast<TSoilClusterEntity*>(soils->GetChildren()[static_cast<std::size_t>(c)]);
    ASSERT_NE(cluster, nullptr);
    // Cluster IDs count from 1 while children and materials count from 0: child 0 has ID 1, 40
    // elements and material 0.
    EXPECT_EQ(cluster->SoilClusterID(), c + 1);
    EXPECT_EQ(cluster->GetChildren().size(), static_cast<std::size_t>(sizes[c]));
    EXPECT_EQ(cluster->GetMaterial(), FData.MaterialPtr(c));
    // The cluster is the first to adopt its elements' adapters.
    auto* first = dynamic_cast<TSoilElemEntityAdapter*>(cluster->GetChildren().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(0), cluster);
    EXPECT_EQ(model.EntityRegistry().GetInternalEntity(*first->Adaptee()), first);
  }
  EXPECT_EQ(model.NodesEntity()->GetChildren().size(), 441u);
  EXPECT_EQ(model.StressPointsEntity()->GetChildren().size(), 600u);
  TEntity* materials = ChildByDescription(*root, "Materials");
  ASSERT_EQ(materials->GetChildren().size(), 2u);
  for (int m = 0; m < 2; ++m) {
    TEntity* material = materials->GetChildren()[static_cast<std::size_t>(m)];
    EXPECT_EQ(material->Name(), "SoilMat-Soil-" + std::to_string(m + 1));
    ASSERT_EQ(material->GetChildren().size(), 1u);
    // The cluster is one object under two parents, Soils and its material. Comparing the pointers
    // shows that the material refers to that same entity instead of a second one for the same
    // cluster.
    EXPECT_EQ(material->GetChildren()[0], soils->GetChildren()[static_cast<std::size_t>(m)]);
  }

  // 200 + 441 + 600 adapters, root, Soils, 2 clusters, 3 groups, 2 materials.
  EXPECT_EQ(model.EntityCount(), 1250);
  std::int32_t position = 0;
  for (TEntity* entity : model.Entities()) {
    // Indices run from 0 without gaps in the order of enumeration, so an index can serve as a
    // position in this sequence.
    EXPECT_EQ(entity->Idx(), position++);
    if (entity->GetIsLeaf()) {
      // The first build has no earlier tree to carry indices from, and leaves say so with -1.
      EXPECT_EQ(entity->GetIdxInPreviousPhase(), -1) << entity->Name();
    }
  }
  EXPECT_EQ(position, 1250);
  EXPECT_EQ(changes.Count, 1);
}

// The mesh version stays as the fixture left it, and the step change alone is enough for a new
// build. The later test that sets a version of 7 shows the other outcome, where the tree outlives
// the step.
TEST_F(FootingEntitiesTest, AStepChangeRebuildsAndCarriesTheIndices) {
  TModel model(FData, FData);
  TChangeCounter changes(model);
  EXPECT_EQ(model.BuildCount(), 0u);
  TEntity* first = model.Root();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(model.BuildCount(), 1u);
  model.Root();
  EXPECT_EQ(model.BuildCount(), 1u) << "an up-to-date tree is not built again";
  // Writing the step touches FData alone. IsOutOfDate() finds the difference by comparing when
  // asked, and the build waits for the next access.
  FData.StepNo = 1;
  EXPECT_TRUE(model.IsOutOfDate());
  EXPECT_EQ(changes.Count, 1);  // nothing happens until the next access
  EXPECT_EQ(model.BuildCount(), 1u);
  model.Root();
  EXPECT_EQ(changes.Count, 2);
  // Holders of the first tree's entities learn of the new one by the count,
  // whatever address its root got.
  EXPECT_EQ(model.BuildCount(), 2u);
  int adapters = 0;
  for (TEntity* entity : model.Entities()) {
    // Keeps the adapters of nodes, soil elements and stress points, 441 + 200 + 600 = 1241, and
    // passes over groups, clusters and materials, for which this test claims nothing.
    if (dynamic_cast<TEntityAdapter<TNode>*>(entity) == nullptr &&
        dynamic_cast<TEntityAdapter<TSoilElem>*>(entity) == nullptr &&
        dynamic_cast<TEntityAdapter<TStressPoint>*>(entity) == nullptr)
      continue;
    ++adapters;
    // The mesh is the same in both steps, so each of its objects lands on the index it had before.
    EXPECT_EQ(entity->GetIdxInPreviousPhase(), entity->Idx());
  }
  EXPECT_EQ(adapters, 1241);
}

TEST_F(FootingEntitiesTest, RootNameReadsTheFileAloneAndKeepsTheCarriedIndices) {
  TModel model(FData, FData);
  model.Root();
  const std::int32_t count = model.EntityCount();
  FData.PhaseNo = 1;
  // The name must come from the file of phase 1 while the tree of phase 0 still stands, so asking
  // for it may neither build nor mark the model as up to date.
  EXPECT_EQ(model.RootName(), "{2E77C737-ECB9-556E-B64A-4B2519AC980C}");
  EXPECT_EQ(model.EntityCount(), count);  // the old tree is untouched
  EXPECT_TRUE(model.IsOutOfDate());
  model.Root();
  EXPECT_EQ(model.Root()->Name(), model.RootName());
  // Had RootName() dropped the indices of phase 0, the build that follows would have nothing to
  // carry over and this node would not find its former index.
  TEntity* node = model.NodesEntity()->GetChildren()[16];
  EXPECT_EQ(node->GetIdxInPreviousPhase(), node->Idx());
}

// --- names ---

TEST(EntityAdapterNamesTest, AdaptersNameTheirObjects) {
  TEntityStandIn data;
  data.BuildMesh({12}, 20);
  auto& load = static_cast<TStructureWDistLoad&>(data.AddStructure(std::make_unique<TStructureWDistLoad6>(1, 2)));
  load.SetNrNodes(3);
  for (int k = 0; k < 3; ++k) {
    const int ids[] = {4, 9, 11};
    load.SetNode(k, data.MutableNodes().Get(ids[k]));
  }
  load.SetChainNo(1);
  TModel model(data, data);
  model.Root();
  TEntityRegistry& registry = model.EntityRegistry();
  // Nodes().Get takes an ID, while Items takes a position from 0: Get(17) is node 17, but
  // Items(11) below is the element with ID 12.
  TEntity* node = registry.GetInternalEntity(*data.Nodes().Get(17));
  EXPECT_EQ(node->Name(), "Node-17");
  EXPECT_EQ(node->GetDescription(), "Node 17");
  TEntity* element = registry.GetInternalEntity(*data.SoilElements().Items(11));
  EXPECT_EQ(element->Name(), "Soil element-12");
  EXPECT_EQ(element->GetDescription(), "Soil element 12");
  TEntity* water = registry.GetInternalEntity(load);
  EXPECT_EQ(water->Name(), "WaterLoad-4-9-11-2");
  // A water load can be told by its nodes 4, 9 and 11, so it offers a unique string. A node
  // adapter has no such identification and throws instead of returning an empty one.
  EXPECT_FALSE(water->HasPhaseDependentState());
  EXPECT_EQ(water->GetUniqueStringIdentification(), "WaterLoad-4-9-11-2");
  EXPECT_THROW(node->GetUniqueStringIdentification(), EModelError);

  TEntity* group = model.WaterloadsGroupEntity();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetChildren().size(), 1u);
  TEntity* chain = group->GetChildren()[0];
  // The name joins the group's description, "Chain" and the number without a separator, which
  // keeps chain 1 of one group apart from chain 1 of another. The description shows the chain
  // alone.
  EXPECT_EQ(chain->Name(), "Water loadsChain1");
  EXPECT_EQ(chain->GetDescription(), "Chain 1");
  ASSERT_EQ(chain->GetChildren().size(), 1u);
  EXPECT_EQ(chain->GetChildren()[0], water);
}

// A hidden toggle switched on for the scope.
class TToggleOn {
 public:
  // FName keeps the pointer and not a copy, so pass a string literal or something else that
  // outlives the object.
  explicit TToggleOn(const char* name) : FName(name) { objectmodel::SetHiddenSetting(FName, true); }
  // Runs on early returns from a failed ASSERT too, so the toggle does not leak into the next
  // test. It clears the setting instead of putting back an earlier value, so do not nest two of
  // these on one name.
  ~TToggleOn() { objectmodel::ClearHiddenSetting(FName); }

 private:
  const char* FName;
};

// A line structure of the tests' own kind with its first node set.
TStructure& AddLine(TEntityStandIn& data, std::int32_t id, TStructureType type, std::int32_t chain,
                    std::int32_t firstNode) {
  TStructure& line = data.AddStructure(std::make_unique<testing::TTestLine2D>(id, 2, type));
  line.SetChainNo(chain);
  // The line spans nodes firstNode and firstNode + 1, so both IDs must be in the mesh: a first
  // node of 5 needs nodes 5 and 6.
  line.SetNode(0, data.MutableNodes().Get(firstNode));
  line.SetNode(1, data.MutableNodes().Get(firstNode + 1));
  // The data model owns the line. The reference is good until its structures are cleared.
  return line;
}

// Within a phase a step change keeps the tree while what it was built from
// stands; each of those sources, changed with the step, builds it again.
TEST_F(FootingEntitiesTest, AStepChangeKeepsTheTreeUntilWhatItIsBuiltFromChanges) {
  // The entity file of phase 0 as a copy whose times are set back, so that
  // its stamp is settled and a rewrite shows.
  std::string text;
  {
    std::ifstream in(kFootingData + "data.e00", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A stream on a missing file reads as empty without an error; this stops the test before it runs
  // on an empty copy.
  ASSERT_FALSE(text.empty());
  TTempEntityFile copy(text);
  // The rewrite case calls this again after putting back the same text. Size and content are then
  // unchanged, and the file's time differs just by what passed between the two calls.
  const auto setBack = [&] {
    std::filesystem::last_write_time(copy.Path(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  setBack();
  FData.EntityFiles[0] = copy.Path();
  // The version has to be nonzero for the tree to outlive a step: a case below sets it to 0, and
  // that forces a build.
  FData.MeshVersionNo = 7;
  TStructure* beam = &AddLine(FData, 1, fsBeam, 1, 3);
  FData.StructureMaterials[beam] = 0;
  // The beam made again, of that chain and from that node on.
  const auto remake = [&](std::int32_t chain, std::int32_t firstNode) {
    // The old beam goes with its list, so the pointer is set anew. Materials are looked up by the
    // structure's address, which is why the new beam needs its own entry.
    FData.ClearStructures();
    beam = &AddLine(FData, 1, fsBeam, chain, firstNode);
    FData.StructureMaterials[beam] = 0;
  };

  // Change runs after the step is set to 1 and before the model is accessed again. Kept tells
  // whether the first tree must survive that access.
  struct TCase {
    const char* What;
    std::function<void()> Change;  // made with the step change
    bool Kept;
  };
  // The lambdas act on the shared FData, so every case starts from the state the end of the loop
  // restores. Chain and nodes differ in effect: remake(2, 3) moves the beam to another chain and
  // forces a build, while remake(1, 5) moves it from nodes 3 and 4 to 5 and 6 and the tree stands.
  const TCase cases[] = {
      {"nothing else", [] {}, true},
      {"a new mesh", [&] { ++FData.MeshVersionNo; }, false},
      {"a mesh of no version", [&] { FData.MeshVersionNo = 0; }, false},
      {"a structure added", [&] { AddLine(FData, 2, fsBeam, 2, 4); }, false},
      // A step's read makes the structures again.
      {"the structures made again as they were", [&] { remake(1, 3); }, true},
      {"the structures made again, one of another chain", [&] { remake(2, 3); }, false},
      {"the structures made again, one at other nodes", [&] { remake(1, 5); }, true},
      {"a structure's material", [&] { FData.StructureMaterials[beam] = 1; }, false},
      {"the entity file rewritten",
       [&] {
         // The unnamed stream is closed at the end of this statement, so the text is on file
         // before setBack() sets the time. A stream still open could write later and move the time
         // forward again.
         std::ofstream(copy.Path(), std::ios::binary) << text;
         setBack();
       },
       false},
      {"a toggle the build reads", [] { objectmodel::SetHiddenSetting("OUTPUT_REACTION_FORCES", true); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A new model per case starts its build count at 0, so the numbers below do not depend on the
    // order of the cases.
    TModel model(FData, FData);
    TChangeCounter changes(model);
    TEntity* root = model.Root();
    TEntity* soils = ChildByDescription(*root, "Soils");
    ASSERT_NE(soils, nullptr);
    const std::int32_t count = model.EntityCount();
    FData.StepNo = 1;
    c.Change();
    EXPECT_EQ(model.IsOutOfDate(), !c.Kept);
    EXPECT_EQ(model.BuildCount(), 1u) << "nothing is built at the change itself";
    TEntity* after = model.Root();
    EXPECT_EQ(model.BuildCount(), c.Kept ? 1u : 2u);
    EXPECT_EQ(changes.Count, c.Kept ? 1 : 2);
    if (c.Kept) {
      // The same entities, at their indices.
      EXPECT_EQ(after, root);
      EXPECT_EQ(ChildByDescription(*after, "Soils"), soils);
      EXPECT_EQ(model.EntityCount(), count);
    }
    // The beam's entity stands for the beam there is now.
    TEntity* entity = model.EntityRegistry().GetInternalEntity(*beam);
    ASSERT_NE(entity, nullptr);
    // In a kept tree the entity is the old one but its beam may have been destroyed and made
    // again. The adapter must then point at the new object, or it would be left with a dangling
    // pointer.
    EXPECT_EQ(static_cast<TEntityAdapter<TStructure>*>(entity)->Adaptee(), beam);
    EXPECT_EQ(model.EntityRegistry().FindIdx(*beam), entity->Idx());
    // Up to date for this step either way.
    EXPECT_FALSE(model.IsOutOfDate());
    model.Root();
    EXPECT_EQ(model.BuildCount(), c.Kept ? 1u : 2u);
    objectmodel::ClearHiddenSetting("OUTPUT_REACTION_FORCES");
    // Puts back step, version and beam; remaking the beam also drops a structure a case added and
    // resets its material. The entity file needs nothing, as its text did not change.
    FData.StepNo = 0;
    FData.MeshVersionNo = 7;
    remake(1, 3);
  }

  // Another phase is built, whatever else stands; so is the phase gone back
  // to.
  TModel model(FData, FData);
  // Builds one, two and three are for phase 0, phase 1 and phase 0 again: the tree of a phase that
  // was left is not kept for a return.
  model.Root();
  FData.PhaseNo = 1;
  FData.StepNo = 1;
  model.Root();
  EXPECT_EQ(model.BuildCount(), 2u);
  FData.PhaseNo = 0;
  FData.StepNo = 0;
  model.Root();
  EXPECT_EQ(model.BuildCount(), 3u);
}

TEST(EntityGroupsTest, PrescribedDisplacementsReactionForcesAndKinds) {
  TEntityStandIn data;
  data.AddMaterials(3);
  // Two clusters use two of the three materials, which leaves the third at position 2 without
  // users for the check below.
  data.BuildMesh({2, 2}, 10);
  AddLine(data, 1, fsSurfaceDrain, 1, 1);
  TModel plain(data, data);
  for (TEntity* child : plain.Root()->GetChildren())
    EXPECT_TRUE(child->GetDescription() != "Prescribed displacements" && child->GetDescription() != "Reaction forces");
  // Compares the exact type: a drain gets the general structure adapter and not one derived from
  // it, which a dynamic_cast would let through.
  EXPECT_EQ(typeid(*plain.EntityRegistry().GetInternalEntity(*data.Structures().Items(0))),
            typeid(TStructureEntityAdapter));
  // A material used by no cluster and no chain has no children.
  EXPECT_TRUE(plain.MaterialsEntity()->GetChildren()[2]->GetChildren().empty());

  // Switched on after the checks on the first model, since the build reads this toggle and that
  // tree must come out without reaction forces. It holds to the end of the test, so the second
  // model is built with it.
  const TToggleOn reactionForces("OUTPUT_REACTION_FORCES");
  TEntityStandIn withDisplacements;
  withDisplacements.BuildMesh({2}, 10);
  AddLine(withDisplacements, 1, fsPrediscDispl, 4, 5);
  TModel model(withDisplacements, withDisplacements);
  std::vector<std::string> top;
  for (TEntity* child : model.Root()->GetChildren()) top.push_back(child->GetDescription());
  // Order matters here, and no Soils group appears, as no entity file is given for this data.
  EXPECT_EQ(top, (std::vector<std::string>{"Prescribed displacements", "Reaction forces", "Nodes", "Stress points",
                                           "Materials"}));
  ASSERT_NE(model.ReactionForces(), nullptr);
  EXPECT_TRUE(model.ReactionForces()->GetIsLeaf());
  TEntity* group = model.Root()->GetChildren()[0];
  ASSERT_EQ(group->GetChildren().size(), 1u);
  EXPECT_EQ(group->GetChildren()[0]->GetDescription(), "Chain 4");
  EXPECT_EQ(group->GetChildren()[0]->Name(), "Prescribed displacementsChain4");
}

TEST(EntityGroupsTest, APrescribedDisplacementKeepsItsIndexByItsFirstNode) {
  TEntityStandIn data;
  data.BuildMesh({1}, 12);
  AddLine(data, 1, fsPrediscDispl, 1, 5);
  TModel model(data, data);
  model.Root();
  // Asking the registry for the entity now fixes the index of the first step, when the
  // displacement is the first structure.
  const std::int32_t before = model.EntityRegistry().GetInternalEntity(*data.Structures().Items(0))->Idx();
  // The next step lists another structure first.
  data.ClearStructures();
  AddLine(data, 1, fsBeam, 2, 1);
  AddLine(data, 1, fsPrediscDispl, 1, 5);
  data.StepNo = 1;
  // No call of Root() is needed: asking the model for its registry brings the tree up to date. The
  // beam now stands ahead of the displacement, which moves up by one but still reports the index
  // it had.
  TEntity* moved = model.EntityRegistry().GetInternalEntity(*data.Structures().Items(1));
  EXPECT_EQ(moved->Idx(), before + 1);
  EXPECT_EQ(moved->GetIdxInPreviousPhase(), before);
  // The beam keeps the default: its own index.
  TEntity* beam = model.EntityRegistry().GetInternalEntity(*data.Structures().Items(0));
  EXPECT_EQ(beam->GetIdxInPreviousPhase(), beam->Idx());
}

TEST(EntityGroupsTest, AWaterLoadIsIdentifiedByTheSideItLiesOn) {
  TEntityStandIn data;
  data.BuildMesh({2}, 12);
  TSoilStructureLink links;
  data.Links = &links;
  auto& onSoil = data.AddStructure(std::make_unique<TStructureWDistLoad6>(1, 1));
  auto& plate = AddLine(data, 2, fsPlate2D, 1, 3);
  auto& onPlate = data.AddStructure(std::make_unique<TStructureWDistLoad6>(3, 2));
  TSoilElem* first = data.SoilElements().Items(0);
  TSoilElem* second = data.SoilElements().Items(1);
  // The first load is linked to element 1 at 9. The second shares its link at 10 with the plate,
  // so it lies on the plate and not directly on the soil.
  links.AddLink(first, 9, &onSoil);
  links.AddLink(second, 10, &plate);
  links.AddLink(second, 10, &onPlate);
  TModel model(data, data);
  model.Root();
  using TIdentity = std::tuple<std::int32_t, bool, std::uint8_t>;
  // The key type has to match the tuple the adapter files its identity under. It holds an ID,
  // whether the load lies on soil, and a side.
  const auto& cache =
      model.EntityRegistry().NextIdxCaches().Cache<TIdentity>(std::type_index(typeid(TWaterLoadEntityAdapter)));
  const auto orientation = static_cast<std::uint8_t>(static_cast<TStructureLoad&>(onPlate).LoadOrientation());
  ASSERT_EQ(cache.size(), 2u);
  // On soil the key is the element's ID and the link's number, {1, true, 9}. On the plate it is
  // the plate's GlobalID, false and the load's orientation.
  EXPECT_EQ(cache.at(TIdentity{1, true, 9}), model.EntityRegistry().GetInternalEntity(onSoil)->Idx());
  EXPECT_EQ(cache.at(TIdentity{plate.GlobalID(), false, orientation}),
            model.EntityRegistry().GetInternalEntity(onPlate)->Idx());
  // Both builds derive the same key for the load, and through it the new entity finds its former
  // index.
  data.StepNo = 1;
  TEntity* again = model.EntityRegistry().GetInternalEntity(onPlate);
  EXPECT_EQ(again->GetIdxInPreviousPhase(), again->Idx());
}

// The results library's mesh as the material-point mode asks it: cluster
// indices by name and material points per cluster.
class TClusterMesh : public IMesh {
 public:
  std::int32_t GetElementCount(std::uint64_t&) override { return -1; }
  std::int32_t GetElementMaterialPointCount(std::uint64_t, std::uint64_t&) override { return -1; }
  std::int32_t GetElementMaterialPointID(std::uint64_t, std::uint64_t, std::uint64_t&) override { return -1; }
  std::int32_t GetClusterMaterialPointCount(std::uint64_t clusterIndex, std::uint64_t& count) override {
    // Cluster 1 has 5 points and the others none, so just one of the two clusters should show up
    // in the group.
    count = clusterIndex == 1 ? 5 : 0;
    return 0;
  }
  std::int32_t GetClusterIndex(const std::string& clusterName, std::int32_t& index) override {
    // An unknown name is told by the index -1, as the returned status is 0 either way. Indices
    // count from 0.
    index = clusterName == "Sand layer" ? 0 : clusterName == "Clay layer" ? 1 : -1;
    return 0;
  }
};

TEST(EntityGroupsTest, MaterialPointModeGroupsTheClustersWithMaterialPoints) {
  // Both refs name cluster 9, which a mesh of two clusters lacks, so a build that went by "ref"
  // could not give the expected result.
  TTempEntityFile entityFile(R"({"uid": "R", "objects": [
      {"uid": "G1", "description": "Sand layer", "objects": [{"uid": "C1", "type": "Soil", "ref": "9"}]},
      {"uid": "G2", "description": "Clay layer", "objects": [{"uid": "C2", "type": "MPMSoil", "ref": "9"}]}]})");
  TEntityStandIn data;
  data.AddMaterials(2);
  data.BuildMesh({1, 1}, 4);
  data.EntityFiles[0] = entityFile.Path();
  TClusterMesh mesh;
  data.ResultsMesh = &mesh;
  const TToggleOn mpmMode("MPM_MODE");
  TModel model(data, data);
  TEntity* root = model.Root();
  ASSERT_NE(model.MaterialPointsEntity(), nullptr);
  EXPECT_EQ(root->GetChildren().back(), model.MaterialPointsEntity());
  // The sand layer is left out because its point count is 0.
  ASSERT_EQ(model.MaterialPointsEntity()->GetChildren().size(), 1u);
  auto* clay = dynamic_cast<TMPMClusterEntity*>(model.MaterialPointsEntity()->GetChildren()[0]);
  ASSERT_NE(clay, nullptr);
  // The index comes from the mesh by the parent's description, not "ref".
  EXPECT_EQ(clay->SoilClusterID(), 2);
  EXPECT_EQ(clay->GetMaterial(), data.MaterialPtr(1));

  TTempEntityFile unknown(R"({"uid": "R", "objects": [
      {"uid": "G", "description": "Rock", "objects": [{"uid": "C", "type": "Soil", "ref": "1"}]}]})");
  data.EntityFiles[0] = unknown.Path();
  // A new model is made for the second file. The file is read at Root() and not on construction,
  // so the call inside the try block is the one that throws.
  TModel failing(data, data);
  try {
    failing.Root();
    ADD_FAILURE() << "no failure";
  } catch (const EModelError& error) {
    // The ref of 1 would fit a cluster, yet the build fails on the parent's description, and the
    // message has to name it.
    EXPECT_STREQ(error.what(), "Unknown cluster Rock");
  }
}

}  // namespace
}  // namespace vrk::model
