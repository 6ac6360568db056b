// Entities, their parents and the registry, on hand-made entities.
#include "model/entities/entity_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "model/entities/entity_adapters.h"
#include "model/entities/json_entities.h"
#include "model/tests/entity_stand_in.h"
#include "model/tests/structure_test_kinds.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using testing::TEntityStandIn;

// A collection whose own children are two leaves named by its description.
class TTwoLeafCollection : public TEntityCollection {
 public:
  TTwoLeafCollection(TSharedEntityData& shared, std::string description)
      : TEntityCollection(shared), FDescription(std::move(description)) {}
  std::string GetDescription() const override { return FDescription; }
  int CreateChildrenRuns = 0;

 protected:
  void CreateChildren() override {
    ++CreateChildrenRuns;
    new TLeafEntity(*this, FDescription + ".1");
    new TLeafEntity(*this, FDescription + ".2");
  }

 private:
  std::string FDescription;
};

class EntityGraphTest : public ::testing::Test {
 protected:
  TTwoLeafCollection* Make(const std::string& description) {
    auto* entity = new TTwoLeafCollection(FShared, description);
    FMade.push_back(entity);
    return entity;
  }
  TEntityStandIn FData;
  TSharedEntityData FShared{FData};
  std::vector<TEntity*> FMade;
};

TEST_F(EntityGraphTest, ChildrenParentsAndSubTrees) {
  TTwoLeafCollection* top = Make("Top");
  TTwoLeafCollection* middle = Make("Middle");
  TTwoLeafCollection* other = Make("Other");
  // Inserting first creates the collection's own children once.
  top->InsertChild(0, middle);
  EXPECT_EQ(top->CreateChildrenRuns, 1);
  ASSERT_EQ(top->GetChildren().size(), 3u);
  EXPECT_EQ(top->GetChildren()[0], middle);
  TEntity* leaf = middle->GetChildren()[0];
  EXPECT_EQ(&leaf->GetChildren(), &top->GetChildren()[1]->GetChildren());  // one shared empty list
  EXPECT_TRUE(leaf->GetChildren().empty());

  EXPECT_TRUE(leaf->HasParent(middle, false));
  EXPECT_FALSE(leaf->HasParent(top, false));
  EXPECT_TRUE(leaf->HasParent(top, true));
  EXPECT_FALSE(leaf->HasParent(leaf, true));
  EXPECT_EQ(leaf->GetPath(), "Top.Middle.Middle.1");

  other->AddChild(leaf);  // a second parent
  EXPECT_TRUE(leaf->IsSubTree());
  EXPECT_FALSE(middle->IsSubTree());
  EXPECT_FALSE(other->IsSubTree());
  EXPECT_FALSE(top->IsSubTree());
  EXPECT_EQ(leaf->GetPath(), "Top.Middle.Middle.1");  // first parent only
  EXPECT_EQ(GetParentDescription(*leaf), "Middle");
  other->RemoveChild(leaf);
  EXPECT_FALSE(middle->IsSubTree());  // stays cleared
  EXPECT_THROW(leaf->GetParent(1), runtime::EIndexOutOfBounds);

  FShared.AddRefEntity("x", *other);
  EXPECT_EQ(FShared.RefEntities().back().Index, 2);
  // Unregistered entities go with the shared data.
}

TEST(EntityFlattenerTest, SkipsEmptyListsAndKeepsOrder) {
  int a = 1, b = 2, c = 3;
  const std::vector<int*> empty, ab{&a, &b}, onlyC{&c};
  TFlattener<int> flattener{&empty, &ab, &empty, &onlyC};
  std::vector<int> values;
  for (int* value : flattener) values.push_back(*value);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  TFlattener<int> none{&empty};
  EXPECT_EQ(none.begin(), none.end());
}

TEST(EntityRegistryTest, InternalEntitiesAreFoundByIDAndMustWrapTheObject) {
  TEntityStandIn data;
  data.BuildMesh({3}, 4);
  TStructure& first = data.AddStructure(std::make_unique<testing::TTestLine2D>(1, 2));
  TStructure& second = data.AddStructure(std::make_unique<testing::TTestLine2D>(2, 2));
  TSharedEntityData shared(data);
  CreateSoilElementEntities(shared);
  CreateNodeEntities(shared);
  CreateStressPointEntities(shared);
  CreateStructureEntities(shared);
  TEntityRegistry& registry = shared.EntityRegistry();
  EXPECT_EQ(registry.EntityCount(), 3 + 4 + 9 + 2);
  // Structures are found at their zero-based GlobalID, soil elements at ID - 1.
  EXPECT_EQ(registry.GetInternalEntity(first)->Name(), "Structural-element-0");
  EXPECT_EQ(registry.GetInternalEntity(*data.SoilElements().Items(0))->Name(), "Soil element-1");
  EXPECT_EQ(registry.GetInternalEntity(*data.StressPoints().Items(8))->Name(), "Stress point-9");
  // A structure whose GlobalID was never assigned does not get the first
  // structure's entity.
  second.SetGlobalID(0);
  EXPECT_THROW(registry.GetInternalEntity(second), EModelError);
  second.SetGlobalID(7);
  EXPECT_THROW(registry.GetInternalEntity(second), runtime::EIndexOutOfBounds);
  TNode stray(3, 0, 0, 0);  // ID of a real node, another object
  EXPECT_THROW(registry.GetInternalEntity(stray), EModelError);

  registry.SetNamedEntity("n", registry.GetInternalEntity(first));
  EXPECT_THROW(registry.SetNamedEntity("n", registry.GetInternalEntity(first)), EEntityNameError);
  EXPECT_THROW(registry.GetNamedEntity("m"), EEntityNameError);
  // Leaves registered on the first build report -1.
  EXPECT_EQ(registry.GetInternalEntity(first)->GetIdxInPreviousPhase(), -1);
}

TEST(EntityRegistryTest, EnumerationByTypeIncludesSubclasses) {
  TEntityStandIn data;
  data.AddMaterials(2);
  data.BuildMesh({1, 1}, 3);
  TSharedEntityData shared(data);
  CreateSoilElementEntities(shared);
  const auto soil = std::make_shared<const nlohmann::json>(nlohmann::json{{"uid", "s"}, {"ref", "1"}});
  const auto mpm = std::make_shared<const nlohmann::json>(nlohmann::json{{"uid", "m"}, {"ref", "2"}});
  shared.EntityRegistry().AddEntity(new TSoilClusterEntity(soil, shared, 1));
  shared.EntityRegistry().AddEntity(new TMPMClusterEntity(mpm, shared, 1));
  const auto clusters = shared.EntityRegistry().CreateEntityEnumerableByType<TSoilClusterEntity>();
  std::vector<std::string> names;
  for (TEntity* entity : *clusters) names.push_back(entity->Name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"m", "s"}));
  // Registered clusters are filed under their materials.
  ASSERT_NE(shared.EntityRegistry().GetEntitiesForMaterial(data.MaterialPtr(1)), nullptr);
  EXPECT_EQ(shared.EntityRegistry().GetEntitiesForMaterial(data.MaterialPtr(1))->front()->Name(), "m");
}

}  // namespace
}  // namespace vrk::model
