// Entities, their parents and the registry, on hand-made entities.
#include "model/entities/entity_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/entities/entity_adapters.h"
#include "model/entities/entity_model.h"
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

// The stress points are numbered soil ones first, in list order, then those
// of each structure; a look-up finds a point at GlobalID - 1.
TEST(EntityRegistryTest, StressPointsAreNumberedSoilFirstThenByStructure) {
  struct TCase {
    const char* What;
    bool Gap;  // the soil points' IDs skip 7
    std::vector<std::string> Names;
  };
  const TCase cases[] = {
      {"numbered in order",
       false,
       {"Stress point-5", "Stress point-6", "Structure stress point-0-7", "Structure stress point-0-8"}},
      {"a gap in the soil points' IDs",
       true,
       {"Stress point-6", "Stress point-8", "Structure stress point-0-9", "Structure stress point-0-10"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEntityStandIn data;
    data.BuildMesh({2}, 4);  // soil stress points 1 .. 6
    if (c.Gap) data.MutableStressPoints().Add(8, 0.0, 0.0, 0.0);
    TStructure& line = data.AddStructure(std::make_unique<testing::TTestLine2D>(1, 2));
    const std::int32_t firstStructurePoint = c.Gap ? 9 : 7;
    TStressPoint* structurePoint = line.AddStressPoint(firstStructurePoint, {});
    line.AddStressPoint(firstStructurePoint + 1, {});
    TSharedEntityData shared(data);
    CreateSoilElementEntities(shared);
    CreateNodeEntities(shared);
    CreateStressPointEntities(shared);
    const TEntityRegistry& registry = shared.EntityRegistry();
    const std::int32_t points = c.Gap ? 9 : 8;
    ASSERT_EQ(registry.MeshEntityCount(TMeshEntityKind::mekStressPoint), points);
    const std::int32_t base = registry.MeshEntityBase(TMeshEntityKind::mekStressPoint);
    std::vector<std::string> names;
    for (std::int32_t p = points - 4; p < points; ++p) names.push_back(registry.MeshEntityName(base + p));
    EXPECT_EQ(names, c.Names);
    EXPECT_EQ(registry.MeshEntitiesInOrder(TMeshEntityKind::mekStressPoint), !c.Gap);
    if (!c.Gap) {
      TEntity* adapter = registry.GetInternalEntity(*structurePoint);
      EXPECT_EQ(typeid(*adapter), typeid(TStructureStressPointEntityAdapter));
      EXPECT_EQ(adapter->Idx(), base + 6);
      EXPECT_EQ(registry.FindIdx(*structurePoint), base + 6);
    } else {
      // Position 6 holds the point of ID 8; ID 8 and the structure points
      // find other points at GlobalID - 1.
      EXPECT_EQ(registry.StressPointAt(6), data.StressPoints().Get(8));
      EXPECT_THROW(registry.GetInternalEntity(*data.StressPoints().Get(8)), EModelError);
      EXPECT_EQ(registry.FindIdx(*structurePoint), -1);
    }
  }
}

// The registry keeps what it found of a mesh from build to build only while
// the data model answers the same mesh version.
TEST(EntityRegistryTest, AMeshOfAnotherVersionIsNumberedAgain) {
  for (const std::uint64_t nextVersion : {std::uint64_t{0}, std::uint64_t{2}}) {
    SCOPED_TRACE("version " + std::to_string(nextVersion));
    testing::TTempEntityFile file(R"({"uid": "R", "objects": [{"uid": "S", "objects": [
        {"uid": "C1", "type": "Soil", "ref": "1"}, {"uid": "C2", "type": "Soil", "ref": "2"}]}]})");
    TEntityStandIn data;
    data.AddMaterials(2);
    data.BuildMesh({2, 2}, 4);
    data.EntityFiles[0] = file.Path();
    data.MeshVersionNo = 1;
    TModel model(data, data);
    const auto firstCluster = [&model] {
      std::vector<std::string> names;
      for (TEntity* child : model.EntityRegistry().GetNamedEntity("C1")->GetChildren()) names.push_back(child->Name());
      return names;
    };
    EXPECT_EQ(firstCluster(), (std::vector<std::string>{"Soil element-1", "Soil element-2"}));
    // Elements 1 and 3 change clusters; the lists keep their lengths.
    TSoilElemList& first = data.MutableClusters().Items(0).SoilElemList();
    TSoilElemList& second = data.MutableClusters().Items(1).SoilElemList();
    TSoilElem* one = first.Items(0);
    first.AddAt(0, second.Items(0));
    second.AddAt(0, one);
    data.MeshVersionNo = nextVersion;
    data.StepNo = 1;
    EXPECT_EQ(firstCluster(), (std::vector<std::string>{"Soil element-3", "Soil element-2"}));
  }
}

// A collection whose children are the mesh entities it is given.
class TMeshAdopter : public TEntityCollection {
 public:
  TMeshAdopter(TSharedEntityData& shared, std::string description, std::optional<TMeshChildren> children)
      : TEntityCollection(shared), FDescription(std::move(description)), FMesh(std::move(children)) {}
  std::string GetDescription() const override { return FDescription; }

 protected:
  void CreateChildren() override {
    if (FMesh) AdoptMeshEntities(*FMesh);
  }

 private:
  std::string FDescription;
  std::optional<TMeshChildren> FMesh;
};

// Collections adopt soil elements (all of them, or lists that may overlap
// and repeat a position) while some adapters are made already: each
// entity's parents follow from the adoptions alone, and a collection stays
// a subtree exactly while none of its elements has a second parent.
TEST(EntityRegistryTest, AdoptedMeshEntitiesKnowTheirParentsAndSecondParentsClearSubTrees) {
  using TList = std::vector<std::int32_t>;
  struct TCase {
    const char* What;
    std::int32_t Elements;
    // Per adopter: its positions, or every element when empty; adopters
    // 0 and 1 lie under one top collection, the others under one each.
    std::vector<TList> Adopters;
  };
  std::vector<TCase> cases = {
      {"disjoint lists", 6, {{0, 1, 2}, {3, 4, 5}}},        {"overlapping lists", 6, {{0, 1, 2}, {2, 3}, {5}}},
      {"a list repeating a position", 6, {{4}, {1, 1, 2}}}, {"every element after lists", 6, {{0}, {3, 5}, {}}},
      {"lists after every element", 6, {{}, {4}, {0, 2}}},  {"every element twice", 6, {{}, {}, {1}}},
  };
  // Lists long enough to be recorded on every core: one over all elements
  // backwards with two repeats, after a short one, and another after it
  // that meets it on a few.
  constexpr std::int32_t kMany = 70001;
  TList backwards;
  for (std::int32_t p = kMany - 1; p >= 0; --p) {
    backwards.push_back(p);
    if (p == 40000 || p == 7) backwards.push_back(p);
  }
  TList evens;
  for (std::int32_t p = 0; p < kMany; p += 2) evens.push_back(p);
  cases.push_back({"long lists", kMany, {{3, 69999}, backwards, {}}});
  cases.push_back({"long disjoint lists", kMany, {evens, {1, 3, 5}}});
  // Long lists in rising order (as clusters list their elements), meeting
  // earlier claims at the ends, in the middle and at a block's edges.
  constexpr std::int32_t kMore = 100000;
  TList rising;
  for (std::int32_t p = 0; p < kMore; ++p)
    if (p % 7 != 3) rising.push_back(p);
  TList risingAll;
  for (std::int32_t p = 0; p < kMore; ++p) risingAll.push_back(p);
  cases.push_back({"long rising lists", kMore, {{0, 16383, 16384, 40000, kMore - 1}, rising, {3, 10}, risingAll}});
  // Rising but for one step back at the end of the list.
  TList almost = risingAll;
  std::swap(almost[almost.size() - 1], almost[almost.size() - 2]);
  cases.push_back({"a long list out of order at its end", kMore, {{kMore - 2}, almost}});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEntityStandIn data;
    data.AddMaterials(1);
    const std::int32_t kElements = c.Elements;
    data.BuildMesh({kElements}, 4);
    TSharedEntityData shared(data);
    CreateSoilElementEntities(shared);
    const TEntityRegistry& registry = shared.EntityRegistry();
    constexpr auto kind = TMeshEntityKind::mekSoilElement;
    ASSERT_EQ(registry.MeshEntityCount(kind), kElements);
    // Adapters made before any adoption take their parents as they come.
    const std::set<std::int32_t> madeEarly{1, 4};
    for (const std::int32_t p : madeEarly) registry.MeshEntityAt(kind, p);

    std::vector<TMeshAdopter*> tops;
    std::vector<TMeshAdopter*> adopters;
    // Per element: its parents in adoption order, and every-element parents
    // first (the order the registry keeps before an adapter is made).
    std::vector<std::vector<TEntityCollection*>> adoption(kElements);
    std::vector<std::vector<TEntityCollection*>> allFirst(kElements);
    std::vector<std::vector<TEntityCollection*>> lists(kElements);
    for (std::size_t a = 0; a < c.Adopters.size(); ++a) {
      const TList& positions = c.Adopters[a];
      TMeshChildren children{kind, positions.empty(), nullptr};
      if (!positions.empty()) children.Positions = std::make_shared<const TList>(positions);
      auto* adopter = new TMeshAdopter(shared, "A" + std::to_string(a), children);
      if (a != 1) tops.push_back(new TMeshAdopter(shared, "T" + std::to_string(a), std::nullopt));
      tops.back()->AddChild(adopter);
      adopter->GetChildrenExceptMesh();
      adopters.push_back(adopter);
      TList each = positions;
      if (each.empty())
        for (std::int32_t p = 0; p < kElements; ++p) each.push_back(p);
      for (const std::int32_t p : each) {
        adoption[static_cast<std::size_t>(p)].push_back(adopter);
        (positions.empty() ? allFirst : lists)[static_cast<std::size_t>(p)].push_back(adopter);
      }
    }
    std::set<TEntity*> shared2;  // adopters holding an element of two parents
    int wrong = 0;
    std::vector<TEntityCollection*> parents;
    for (std::int32_t p = 0; p < kElements && wrong < 5; ++p) {
      const auto at = static_cast<std::size_t>(p);
      if (adoption[at].size() >= 2) shared2.insert(adoption[at].begin(), adoption[at].end());
      std::vector<TEntityCollection*> expected = allFirst[at];
      expected.insert(expected.end(), lists[at].begin(), lists[at].end());
      registry.GetMeshEntityParents(registry.MeshEntityBase(kind) + p, parents);
      if (parents != (madeEarly.contains(p) ? adoption[at] : expected)) {
        ADD_FAILURE() << "element " << p << ": other parents than its adoptions";
        ++wrong;
      }
      // Made now, the adapter takes what the registry recorded (the long
      // cases make every tenth).
      if ((kElements < 100 || p % 10 == 0) && registry.MeshEntityAt(kind, p)->GetParents() != parents) {
        ADD_FAILURE() << "element " << p << ": its new adapter has other parents than recorded";
        ++wrong;
      }
    }
    for (TMeshAdopter* adopter : adopters) {
      SCOPED_TRACE(adopter->GetDescription());
      const bool subTree = !shared2.contains(adopter);
      EXPECT_EQ(adopter->IsSubTree(), subTree);
      // The top stays a subtree while none of the adopters under it lost it.
      bool topSubTree = true;
      for (TMeshAdopter* other : adopters)
        if (other->GetParent(0) == adopter->GetParent(0) && shared2.contains(other)) topSubTree = false;
      EXPECT_EQ(adopter->GetParent(0)->IsSubTree(), topSubTree);
    }
  }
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
