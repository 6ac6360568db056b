#pragma once
// The registry that numbers, owns and indexes every entity of one entity
// model, the data shared by all entities of that model, the index caches
// that carry an entity's index from one build to the next, and the
// flattener that enumerates several lists as one.
//
// The registry owns every registered entity: Clear and destruction free
// them. Internal entities (the adapters of soil elements, nodes, stress
// points and structures) are registered first, in that order, so an
// entity's Idx is its position in Entities(). Lookups from a mesh entity to
// its adapter are direct list accesses.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/entities/entity.h"

namespace vrk::model {

class IEntityDataModel;
class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;

// A name the registry refuses ("Duplicates not allowed") or does not know
// ("Item not found"); Name() is the name concerned.
class EEntityNameError : public EModelError {
 public:
  EEntityNameError(const std::string& message, std::string name) : EModelError(message), FName(std::move(name)) {}
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

// Several lists enumerated as one, in list order; the lists are not owned
// and must outlive the flattener. Empty lists are skipped.
template <class T>
class TFlattener {
 public:
  TFlattener() = default;
  explicit TFlattener(std::initializer_list<const std::vector<T*>*> enumerables) : FEnumerables(enumerables) {}
  void AddEnumerable(const std::vector<T*>* enumerable) { FEnumerables.push_back(enumerable); }

  class TIterator {
   public:
    TIterator(const TFlattener* owner, std::size_t list, std::size_t item) : FOwner(owner), FList(list), FItem(item) {
      Settle();
    }
    T* operator*() const { return (*FOwner->FEnumerables[FList])[FItem]; }
    TIterator& operator++() {
      ++FItem;
      Settle();
      return *this;
    }
    bool operator==(const TIterator& other) const { return FList == other.FList && FItem == other.FItem; }

   private:
    void Settle() {
      while (FList < FOwner->FEnumerables.size() && FItem >= FOwner->FEnumerables[FList]->size()) {
        ++FList;
        FItem = 0;
      }
    }
    const TFlattener* FOwner;
    std::size_t FList;
    std::size_t FItem;
  };
  TIterator begin() const { return TIterator(this, 0, 0); }
  TIterator end() const { return TIterator(this, FEnumerables.size(), 0); }

 private:
  std::vector<const std::vector<T*>*> FEnumerables;
};

// One generation of index caches: per entity class one cache from a
// phase-independent identity to the Idx the entity had.
class TIdxCaches {
 public:
  template <class TKey>
  using TCache = std::map<TKey, std::int32_t>;

  // The cache of "entityClass" with identities of type TKey, created empty
  // on first use. One class must always use the same TKey.
  template <class TKey>
  TCache<TKey>& Cache(std::type_index entityClass) {
    std::unique_ptr<TCacheBase>& slot = FCaches[entityClass];
    if (!slot) slot = std::make_unique<THolder<TKey>>();
    return static_cast<THolder<TKey>&>(*slot).Items;
  }

 private:
  struct TCacheBase {
    virtual ~TCacheBase() = default;
  };
  template <class TKey>
  struct THolder : TCacheBase {
    TCache<TKey> Items;
  };
  std::unordered_map<std::type_index, std::unique_ptr<TCacheBase>> FCaches;
};

class TEntityRegistry {
 public:
  explicit TEntityRegistry(const IEntityDataModel& dataModel);
  ~TEntityRegistry();
  TEntityRegistry(const TEntityRegistry&) = delete;
  TEntityRegistry& operator=(const TEntityRegistry&) = delete;

  // Frees every registered entity, empties the indexes and rotates the
  // index cache generations (the next generation becomes the previous).
  void Clear();
  // Frees what a failed build registered and forgets its index records, so
  // that the next build carries indices from the last complete one.
  void AbandonBuild();

  // Numbers the entity (Idx := EntityCount), lets a leaf update its
  // previous index, and files it; ownership passes to the registry.
  void AddEntity(TEntity* entity);
  void AddInternalEntity(const TSoilElem& soilElem, TEntityAdapter<TSoilElem>* entity);
  void AddInternalEntity(const TNode& node, TEntityAdapter<TNode>* entity);
  void AddInternalEntity(const TStressPoint& stressPoint, TEntityAdapter<TStressPoint>* entity);
  void AddInternalEntity(const TStructure& structure, TEntityAdapter<TStructure>* entity);

  // The adapter of a mesh entity or structure, found at the position its ID
  // gives. Raises runtime::EIndexOutOfBounds when the position holds no
  // entity and EModelError when the entity there wraps another object (a
  // structure whose GlobalID was never assigned, an ID used twice).
  TEntity* GetInternalEntity(const TSoilElem& soilElem) const;
  TEntity* GetInternalEntity(const TNode& node) const;
  TEntity* GetInternalEntity(const TStressPoint& stressPoint) const;
  TEntity* GetInternalEntity(const TStructure& structure) const;

  // Raises EEntityNameError "Duplicates not allowed" for a name already
  // there; the registry is then unchanged.
  void SetNamedEntity(const std::string& name, TEntity* entity);
  // Raises EEntityNameError "Item not found".
  TEntity* GetNamedEntity(const std::string& name) const;

  std::int32_t EntityCount() const;
  // Every registered entity: soil elements, nodes, stress points,
  // structures, then the others.
  const TFlattener<TEntity>& Entities() const { return FEntityEnumerable; }
  // Every registered entity whose class is T or derives from it; within a
  // class in registration order.
  template <class T>
  std::unique_ptr<TFlattener<TEntity>> CreateEntityEnumerableByType() const {
    auto result = std::make_unique<TFlattener<TEntity>>();
    for (const auto& [type, list] : FEntitiesByType)
      if (!list.empty() && dynamic_cast<T*>(list.front()) != nullptr) result->AddEnumerable(&list);
    return result;
  }
  // The soil-cluster and structure-chain entities of a material, or null.
  const TEntityList* GetEntitiesForMaterial(const materials::TVrkMaterial* material) const;

  // Soil elements or structures wrapped by "root" and everything below it,
  // once per path (pre-order).
  std::vector<TSoilElem*> CreateSoilElementListForEntity(TEntity& root) const;
  std::vector<TStructure*> CreateStructureListForEntity(TEntity& root) const;
  std::vector<TStructure*> CreateStructureListForEntity(TEntity& root, TStructureType structureType) const;
  // The structure type of the entity, or of its first descendant that has
  // one; fsNone when none has.
  TStructureType GetStructureTypeForEntity(TEntity& entity) const;

  TIdxCaches* PrevIdxCaches() const { return FPrevIdxCaches.get(); }
  TIdxCaches& NextIdxCaches() const { return *FNextIdxCaches; }

 private:
  void File(TEntity* entity, std::vector<TEntity*>& list);
  void FreeAll();

  const IEntityDataModel* FDataModel;
  std::unique_ptr<TIdxCaches> FPrevIdxCaches;
  std::unique_ptr<TIdxCaches> FNextIdxCaches;
  std::vector<TEntity*> FEntitiesSoilElements;
  std::vector<TEntity*> FEntitiesNodes;
  std::vector<TEntity*> FEntitiesStressPoints;
  std::vector<TEntity*> FEntitiesStructures;
  std::unordered_map<const materials::TVrkMaterial*, TEntityList> FMaterialToEntitiesDictionary;
  std::unordered_map<std::type_index, TEntityList> FEntitiesByType;
  std::vector<TEntity*> FEntities;
  TFlattener<TEntity> FEntityEnumerable;
  std::unordered_map<std::string, TEntity*> FNamedEntities;
};

// A reference met in the entity file, resolved after registration: the
// entity named Name is to take position Index among Parent's children.
struct TRefEntityRec {
  std::string Name;
  TEntityCollection* Parent = nullptr;
  std::int32_t Index = 0;
};

// The data every entity of one model shares; owns the registry.
class TSharedEntityData {
 public:
  // "dataModel" must outlive the shared data.
  explicit TSharedEntityData(const IEntityDataModel& dataModel);
  ~TSharedEntityData();

  const IEntityDataModel& DataModel() const { return *FDataModel; }
  TEntityRegistry& EntityRegistry() { return FEntityRegistry; }
  const TEntityRegistry& EntityRegistry() const { return FEntityRegistry; }
  std::vector<TRefEntityRec>& RefEntities() { return FRefEntities; }
  bool FirstTimeConstruction() const { return FFirstTimeConstruction; }
  void SetFirstTimeConstruction(bool value) { FFirstTimeConstruction = value; }
  std::vector<TEntityCollection*>& DeferredEntities() { return FDeferredEntities; }

  // Records a reference at the parent's current child count (creating the
  // parent's children first).
  void AddRefEntity(const std::string& name, TEntityCollection& parent);
  void AddDeferredEntity(TEntityCollection& parent);

  // Entities made but not registered yet (see TEntity::SetIdx).
  void Track(TEntity* entity) { FUnregistered.insert(entity); }
  void Untrack(TEntity* entity) { FUnregistered.erase(entity); }
  // Frees every entity made and never registered (after a failed build).
  void FreeUnregistered();

 private:
  std::unordered_set<TEntity*> FUnregistered;
  const IEntityDataModel* FDataModel;
  TEntityRegistry FEntityRegistry;
  std::vector<TRefEntityRec> FRefEntities;
  bool FFirstTimeConstruction = true;
  std::vector<TEntityCollection*> FDeferredEntities;
};

}  // namespace vrk::model
