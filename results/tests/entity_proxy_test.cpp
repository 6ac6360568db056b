/*
 * Checks how proxies for model entities get their names and how they are created once and found
 * again. Every test fills a fake state model with entities, links parents to children before a
 * proxy is asked for them, and then compares the names, pointers and identities that the proxies
 * return. Where proxies are created, an object manager is declared first, because it is passed to
 * every new proxy and is where an existing one is looked up by name. The last tests cover the
 * material variant and the collections, which take their size from a data model instead of from
 * child entities.
 */
#include "results/datamodel/entity_proxy.h"

#include <gtest/gtest.h>

#include "model/tests/entity_state_fakes.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/unique_id.h"

namespace vrk::results {
namespace {

using model::testing::TFakeEntity;
using model::testing::TFakeStateModel;
using objectmodel::VrkNew;

// A plate adapter: a subclass of a material-carrying class does not carry.
class TFakePlateAdapter : public TFakeEntity {
 public:
  using TFakeEntity::TFakeEntity;
};

// Only the node and soil element counts can be set; the stress point count is fixed at zero. Both
// counts start at zero, so a collection is empty until a test sets its count.
class TFakeProxyDataModel : public IEntityProxyDataModel {
 public:
  int NodeCount() const override { return Nodes; }
  int StressPointCount() const override { return 0; }
  int SoilElementCount() const override { return SoilElements; }
  int Nodes = 0, SoilElements = 0;
};

// With a parent the name is the parent's name, an underscore and the description with its spaces
// turned into underscores: "Soils" and "Soil 3" give "Soils_Soil_3". Without a parent the words
// are joined and capitalised, so "line-load set" gives "LineLoadSet".
TEST(EntityProxyTest, ProxyNames) {
  TFakeStateModel model;
  TFakeEntity& soils = model.Add("soils", "Soils", false);
  TFakeEntity& cluster = model.Add("c3", "Soil 3", true);
  TFakeEntity& orphan = model.Add("orphan", "Soil 4", true);
  TFakeEntity& dashed = model.Add("dashed", "line-load set", true);
  TFakeEntity& odd = model.Add("odd", "3 (odd)", true);
  soils.AddChild(cluster);
  struct TCase {
    const TFakeEntity* Entity;
    const char* Expected;
  };
  const TCase cases[] = {
      {&soils, "Soils"},
      {&cluster, "Soils_Soil_3"},
      {&orphan, "Soil4"},  // no parent: the plain rule
      {&dashed, "LineLoadSet"},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetEntityProxyName(*c.Entity), c.Expected) << c.Entity->Name();
  // A description that makes no valid name is made one.
  EXPECT_TRUE(objectmodel::IsValidObjectName(GetEntityProxyName(odd)));
}

TEST(EntityProxyTest, ChildProxiesAreMadeOnceAndCached) {
  objectmodel::TVrkObjectManager manager;
  TFakeStateModel model;
  TFakeEntity& soils = model.Add("soils", "Soils", false);
  TFakeEntity& first = model.Add("{0F2C0A6E-2C43-4D2B-9E5B-0C1D2E3F4A5B}", "Soil 1", true);
  TFakeEntity& second = model.Add("plain", "Soil 2", true);
  soils.AddChild(first), soils.AddChild(second);
  auto proxy = VrkNew<TEntityProxy>(&manager, &soils);
  EXPECT_EQ(proxy->GetName(), "Soils");
  EXPECT_EQ(proxy->GetObjectTypeName(), "Entity");
  ASSERT_EQ(proxy->Count(), 2);
  // Indices run from 0 to Count() - 1; one step outside at either end gives null.
  EXPECT_EQ(proxy->GetEntity(-1), nullptr);
  EXPECT_EQ(proxy->GetEntity(2), nullptr);
  TEntityProxy* child = proxy->GetEntity(0);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(proxy->GetEntity(0), child);
  EXPECT_EQ(child->GetName(), "Soils_Soil_1");
  // An entity name that is a GUID text becomes the proxy's unique ID, so the identity follows the
  // entity. The second entity is named "plain", and its proxy must not end up with the first one's
  // ID.
  EXPECT_EQ(child->UniqueID(), objectmodel::TUniqueID::FromText(first.Name()));
  TEntityProxy* other = proxy->GetEntity(1);
  EXPECT_NE(other->UniqueID(), objectmodel::TUniqueID::FromText(first.Name()));

  // Another parent proxy of the same entity finds the proxy by its name.
  auto again = VrkNew<TEntityProxy>(&manager, &soils);
  EXPECT_EQ(again->GetEntity(0), child);
  TEntityProxy* list[] = {proxy.get(), child, other};
  EXPECT_EQ(FindEntityProxy(list, &second), other);
  EXPECT_EQ(FindEntityProxy(list, &model.Add("none")), nullptr);
}

TEST(EntityProxyTest, AnObjectOfTheNameThatIsNoProxyIsLeftAlone) {
  objectmodel::TVrkObjectManager manager;
  TFakeStateModel model;
  TFakeEntity& soils = model.Add("soils", "Soils", false);
  TFakeEntity& cluster = model.Add("c1", "Soil 1", true);
  soils.AddChild(cluster);
  auto parent = VrkNew<TEntityProxy>(&manager, &soils);
  auto stranger = VrkNew<objectmodel::TVrkObservableObject>(&manager);
  // The name is taken before the child is requested, since the clash only arises while the child
  // proxy is being made.
  stranger->SetName("Soils_Soil_1");
  TEntityProxy* child = parent->GetEntity(0);
  ASSERT_NE(child, nullptr);
  EXPECT_NE(static_cast<objectmodel::TVrkObject*>(child), stranger.get());
  EXPECT_EQ(child->Entity(), &cluster);
  EXPECT_NE(child->GetName(), "Soils_Soil_1");
  EXPECT_EQ(stranger->GetName(), "Soils_Soil_1");
}

TEST(EntityProxyTest, MaterialOnlyForMaterialCarriers) {
  objectmodel::TVrkObjectManager manager;
  TFakeStateModel model;
  auto material = VrkNew<objectmodel::TVrkObservableObject>(&manager);
  TFakeEntity& cluster = model.Add("cluster", "Cluster", true);
  cluster.MaterialCarrier = true;
  cluster.MaterialObject = material.get();
  // The plate leaves MaterialCarrier at its default, so the factory has to return a proxy without
  // the material property.
  TFakeEntity& plate = model.Add<TFakePlateAdapter>("plate", "Plate", true);
  auto withMaterial = TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(&manager, &cluster);
  auto* carrier = dynamic_cast<TEntityProxyWithMaterial*>(withMaterial.get());
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->Get(TEntityProxyWithMaterial::Material), material.get());
  auto without = TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(&manager, &plate);
  EXPECT_EQ(dynamic_cast<TEntityProxyWithMaterial*>(without.get()), nullptr);
  EXPECT_EQ(without->GetIntrinsicPropertyByName("Material"), nullptr);
}

TEST(EntityProxyTest, CollectionProxiesIndexTheDataModel) {
  objectmodel::TVrkObjectManager manager;
  TFakeStateModel model;
  TFakeEntity& nodes = model.Add("nodes", "Mesh nodes", false);
  TFakeEntity& n0 = model.Add("n0", "Node 1", true);
  TFakeEntity& n1 = model.Add("n1", "Node 2", true);
  nodes.AddChild(n0), nodes.AddChild(n1);
  model.NodeEntities = {&n0, &n1};
  TFakeProxyDataModel dataModel;
  // The count must match the two entries in NodeEntities: the proxy takes its size from here and
  // its entities from the state model.
  dataModel.Nodes = 2;
  auto proxy = VrkNew<TEntityNodesProxy>(&manager, &nodes, &dataModel, &model);
  EXPECT_EQ(proxy->GetObjectTypeName(), "EntityCollection");
  EXPECT_EQ(proxy->Count(), 2);
  EXPECT_EQ(proxy->GetEntity(2), nullptr);
  TEntityProxy* second = proxy->GetEntity(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Entity(), &n1);
  EXPECT_EQ(proxy->GetEntity(1), second);
  // A collection without an entity of its own is allowed; with zero soil elements even index 0
  // gives null.
  auto soils = VrkNew<TEntitySoilElementsProxy>(&manager, nullptr, &dataModel, &model);
  EXPECT_EQ(soils->Count(), 0);
  EXPECT_EQ(soils->GetEntity(0), nullptr);
}

}  // namespace
}  // namespace vrk::results
