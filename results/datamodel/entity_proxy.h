#pragma once
// Entity proxies: the entities of the model tree as named observable
// objects in the project's object manager, so that the command language,
// stored object references and the property views reach them.
// TEntityProxy wraps one entity and makes proxies of its children on first
// access (cached, owned by it); TEntityProxyWithMaterial also shows the
// entity's material; TEntityCollectionProxy and its three subclasses expose
// the data model's nodes, stress points and soil elements as indexed
// collections.
//
// A proxy takes its name from the entity's description (see
// GetEntityProxyName) and, when the entity's name is a GUID text, that GUID
// as its identity. Neither the entity, the tree nor the data model is
// owned. Main thread only.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/entitystates/state_entity.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"

namespace vrk::results {

// The counts of the data model's entity lists the collection proxies index.
class IEntityProxyDataModel {
 public:
  virtual ~IEntityProxyDataModel() = default;
  virtual int NodeCount() const = 0;
  virtual int StressPointCount() const = 0;
  virtual int SoilElementCount() const = 0;
};

class TEntityProxy;

class TEntityProxyBase : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TEntityProxyBase)
 public:
  explicit TEntityProxyBase(objectmodel::TVrkObjectManager* objectManager) : TVrkObservableObject(objectManager) {}
  virtual int Count() const = 0;
  // The proxy of item "index"; null outside 0 .. Count - 1.
  virtual TEntityProxy* GetEntity(int index) = 0;
};

class TEntityProxy : public TEntityProxyBase {
  VRK_CLASS(TEntityProxy, .typeName = "Entity")
 public:
  explicit TEntityProxy(objectmodel::TVrkObjectManager* objectManager, model::IStateEntity* entity = nullptr);
  void AfterConstruction() override;

  model::IStateEntity* Entity() const { return FEntity; }
  // The entity's children.
  int Count() const override;
  // The cached proxy of child "index"; else the registered object of the
  // child's proxy name when that is a proxy; else a new plain proxy of the
  // child, cached. An object of that name that is no proxy is left alone:
  // the new proxy takes a unique name.
  TEntityProxy* GetEntity(int index) override;
  std::vector<model::TStructure*> CreateStructureList() const;
  std::vector<model::TStructure*> CreateStructureListOfType(model::TStructureType structureType) const;
  model::TStructureType StructureType() const;

 private:
  model::IStateEntity* FEntity;
  std::map<int, objectmodel::TVrkOwned<TEntityProxy>> FCreatedProxies;
};

class TEntityProxyWithMaterial : public TEntityProxy {
  VRK_CLASS(TEntityProxyWithMaterial)
 public:
  using TEntityProxy::TEntityProxy;

  // A proxy with material for an entity of a material-carrying class,
  // otherwise a plain one.
  static objectmodel::TVrkOwned<TEntityProxy> CreateWithOrWithoutMaterial(objectmodel::TVrkObjectManager* objectManager,
                                                                          model::IStateEntity* entity);

  // The material classes live in a library above; any model object is
  // accepted.
  static inline const objectmodel::TProperty<objectmodel::TIPVrkObject> Material{
      "Material",
      {.caption = "Material",
       .readOnly = true,
       .objectClass = &objectmodel::TVrkObject::StaticClass,
       .allowSubclass = true}};
  VRK_PROPERTIES(Material)

 protected:
  void InitializeNewObject() override;
};

class TEntityCollectionProxy : public TEntityProxyBase {
  VRK_CLASS(TEntityCollectionProxy, .typeName = "EntityCollection")
 public:
  // "model" is the registry the subclasses ask for the entities.
  TEntityCollectionProxy(objectmodel::TVrkObjectManager* objectManager, model::IStateEntity* entityCollection,
                         const IEntityProxyDataModel* dataModel, const model::IStateModel* model);
  model::IStateEntity* Entity() const { return FEntity; }
  // The cached proxy of item "index", else a new one (with material when
  // the entity's class carries one), cached.
  TEntityProxy* GetEntity(int index) override;
  virtual model::IStateEntity* GetEntityAt(int index) const = 0;

 protected:
  const IEntityProxyDataModel* DataModel() const { return FDataModel; }
  const model::IStateModel* Model() const { return FModel; }

 private:
  model::IStateEntity* FEntity;
  const IEntityProxyDataModel* FDataModel;
  const model::IStateModel* FModel;
  std::map<int, objectmodel::TVrkOwned<TEntityProxy>> FCreatedProxies;
};

class TEntityNodesProxy : public TEntityCollectionProxy {
  VRK_CLASS(TEntityNodesProxy)
 public:
  using TEntityCollectionProxy::TEntityCollectionProxy;
  int Count() const override { return DataModel() ? DataModel()->NodeCount() : 0; }
  model::IStateEntity* GetEntityAt(int index) const override {
    return Model() ? Model()->GetNodeEntity(index) : nullptr;
  }
};

class TEntityStressPointsProxy : public TEntityCollectionProxy {
  VRK_CLASS(TEntityStressPointsProxy)
 public:
  using TEntityCollectionProxy::TEntityCollectionProxy;
  int Count() const override { return DataModel() ? DataModel()->StressPointCount() : 0; }
  model::IStateEntity* GetEntityAt(int index) const override {
    return Model() ? Model()->GetStressPointEntity(index) : nullptr;
  }
};

class TEntitySoilElementsProxy : public TEntityCollectionProxy {
  VRK_CLASS(TEntitySoilElementsProxy)
 public:
  using TEntityCollectionProxy::TEntityCollectionProxy;
  int Count() const override { return DataModel() ? DataModel()->SoilElementCount() : 0; }
  model::IStateEntity* GetEntityAt(int index) const override {
    return Model() ? Model()->GetSoilElementEntity(index) : nullptr;
  }
};

// The name a proxy of the entity takes: for a description ending in a
// blank and a number, the proxy name of the first parent, "_" and the
// description with blanks as "_" (an entity without parents takes the plain
// rule); otherwise the description in Pascal case ("-" as a blank, words
// capitalised and joined), made a valid object name when it is none.
std::string GetEntityProxyName(const model::IStateEntity& entity);
// The first proxy wrapping the entity; null when none.
TEntityProxy* FindEntityProxy(std::span<TEntityProxy* const> proxies, const model::IStateEntity* entity);

}  // namespace vrk::results
