// The entity model over footing2d's entity files and a stand-in of its
// mesh, and over small synthetic files.
#include "model/entities/entity_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/entities/entity_adapters.h"
#include "model/entities/json_entities.h"
#include "model/structures/structure_loads.h"
#include "model/tests/entity_stand_in.h"
#include "model/tests/structure_test_kinds.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using testing::TEntityStandIn;
using testing::TTempEntityFile;

const std::string kFootingData = std::string(VRK_TEST_DATA_DIR) + "/footing2d/";

// Counts OnModelChanged.
class TChangeCounter {
 public:
  explicit TChangeCounter(TModel& model) : FModel(model) {
    runtime::TMulticastEventManager::Register(this);
    model.OnModelChanged().AddHandler(TModelChangedEvent::Bind<&TChangeCounter::Changed>(this));
  }
  ~TChangeCounter() { runtime::TMulticastEventManager::Unregister(this); }
  void Changed(TModel* model) {
    EXPECT_EQ(model, &FModel);
    ++Count;
  }
  int Count = 0;

 private:
  TModel& FModel;
};

TEntity* ChildByDescription(TEntity& parent, const std::string& description) {
  for (TEntity* child : parent.GetChildren())
    if (child->GetDescription() == description) return child;
  return nullptr;
}

class FootingEntitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Data.AddMaterials(2);
    Data.BuildMesh({40, 160}, 441);
    for (int phase = 0; phase < 3; ++phase)
      Data.EntityFiles[phase] = kFootingData + "data.e0" + std::to_string(phase);
  }
  TEntityStandIn Data;
};

TEST_F(FootingEntitiesTest, BuildsTheTreeOfThePhaseOverTheMesh) {
  TModel model(Data, Data);
  TChangeCounter changes(model);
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
    EXPECT_EQ(cluster->SoilClusterID(), c + 1);
    EXPECT_EQ(cluster->GetChildren().size(), static_cast<std::size_t>(sizes[c]));
    EXPECT_EQ(cluster->GetMaterial(), Data.MaterialPtr(c));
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
    EXPECT_EQ(material->GetChildren()[0], soils->GetChildren()[static_cast<std::size_t>(m)]);
  }

  // 200 + 441 + 600 adapters, root, Soils, 2 clusters, 3 groups, 2 materials.
  EXPECT_EQ(model.EntityCount(), 1250);
  std::int32_t position = 0;
  for (TEntity* entity : model.Entities()) {
    EXPECT_EQ(entity->Idx(), position++);
    if (entity->GetIsLeaf()) {
      EXPECT_EQ(entity->GetIdxInPreviousPhase(), -1) << entity->Name();
    }
  }
  EXPECT_EQ(position, 1250);
  EXPECT_EQ(changes.Count, 1);
}

TEST_F(FootingEntitiesTest, AStepChangeRebuildsAndCarriesTheIndices) {
  TModel model(Data, Data);
  TChangeCounter changes(model);
  TEntity* first = model.Root();
  ASSERT_NE(first, nullptr);
  Data.StepNo = 1;
  EXPECT_TRUE(model.IsOutOfDate());
  EXPECT_EQ(changes.Count, 1);  // nothing happens until the next access
  model.Root();
  EXPECT_EQ(changes.Count, 2);
  int adapters = 0;
  for (TEntity* entity : model.Entities()) {
    if (dynamic_cast<TEntityAdapter<TNode>*>(entity) == nullptr &&
        dynamic_cast<TEntityAdapter<TSoilElem>*>(entity) == nullptr &&
        dynamic_cast<TEntityAdapter<TStressPoint>*>(entity) == nullptr)
      continue;
    ++adapters;
    EXPECT_EQ(entity->GetIdxInPreviousPhase(), entity->Idx());
  }
  EXPECT_EQ(adapters, 1241);
}

TEST_F(FootingEntitiesTest, RootNameReadsTheFileAloneAndKeepsTheCarriedIndices) {
  TModel model(Data, Data);
  model.Root();
  const std::int32_t count = model.EntityCount();
  Data.PhaseNo = 1;
  EXPECT_EQ(model.RootName(), "{2E77C737-ECB9-556E-B64A-4B2519AC980C}");
  EXPECT_EQ(model.EntityCount(), count);  // the old tree is untouched
  EXPECT_TRUE(model.IsOutOfDate());
  model.Root();
  EXPECT_EQ(model.Root()->Name(), model.RootName());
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
  TEntity* node = registry.GetInternalEntity(*data.Nodes().Get(17));
  EXPECT_EQ(node->Name(), "Node-17");
  EXPECT_EQ(node->GetDescription(), "Node 17");
  TEntity* element = registry.GetInternalEntity(*data.SoilElements().Items(11));
  EXPECT_EQ(element->Name(), "Soil element-12");
  EXPECT_EQ(element->GetDescription(), "Soil element 12");
  TEntity* water = registry.GetInternalEntity(load);
  EXPECT_EQ(water->Name(), "WaterLoad-4-9-11-2");
  EXPECT_FALSE(water->HasPhaseDependentState());
  EXPECT_EQ(water->GetUniqueStringIdentification(), "WaterLoad-4-9-11-2");
  EXPECT_THROW(node->GetUniqueStringIdentification(), EModelError);

  TEntity* group = model.WaterloadsGroupEntity();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetChildren().size(), 1u);
  TEntity* chain = group->GetChildren()[0];
  EXPECT_EQ(chain->Name(), "Water loadsChain1");
  EXPECT_EQ(chain->GetDescription(), "Chain 1");
  ASSERT_EQ(chain->GetChildren().size(), 1u);
  EXPECT_EQ(chain->GetChildren()[0], water);
}

}  // namespace
}  // namespace vrk::model
