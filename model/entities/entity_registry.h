#pragma once
// The registry that numbers, owns and indexes every entity of one entity
// model, the data shared by all entities of that model, the index caches
// that carry an entity's index from one build to the next, and the
// flattener that enumerates several lists as one.
//
// The registry owns every registered entity: Clear and destruction free
// them. Internal entities (soil elements, nodes, stress points, then the
// adapters of structures) are registered first, in that order, so an
// entity's Idx is its position in Entities(). The mesh entities are only
// numbered: the data model's lists say what lies at a position, the
// collections that hold them are recorded per position, and an adapter is
// made (and kept until the next build) when one is asked for. Lookups from
// a mesh object to its entity are direct list accesses.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/entities/entity.h"

namespace vrk::model {

class IEntityDataModel;
class TNode;
class TNodeList;
class TSoilElem;
class TSoilElemList;
class TStressPoint;
class TStressPointList;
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
  // "shared" owns the registry; both must outlive it.
  TEntityRegistry(const IEntityDataModel& dataModel, TSharedEntityData& shared);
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
  // Numbers the data model's soil elements, nodes and stress points (soil
  // ones in list order, then those of each structure), in this order and
  // before any other entity; no adapter is made. A leaf's previous index
  // is its own unless "firstBuild". Raises EModelError when entities of a
  // later kind or others are registered already.
  void AddMeshEntities(TMeshEntityKind kind, bool firstBuild);
  void AddInternalEntity(const TStructure& structure, TEntityAdapter<TStructure>* entity);
  // The data model's structures were made again (a step's read) as they
  // were: the same count, each with the adapter class, name, type, chain
  // and number of stress points its former had. The structure entities and those of
  // their stress points are then seated on the new objects, and true is
  // answered; else nothing changes (the tree is to be built again).
  bool ReseatStructures();

  // The adapter of a mesh entity or structure, found at the position its ID
  // gives (made on first request for a mesh entity). Raises
  // runtime::EIndexOutOfBounds when the position holds no entity and
  // EModelError when the entity there wraps another object (a structure
  // whose GlobalID was never assigned, an ID used twice).
  TEntity* GetInternalEntity(const TSoilElem& soilElem) const;
  TEntity* GetInternalEntity(const TNode& node) const;
  TEntity* GetInternalEntity(const TStressPoint& stressPoint) const;
  TEntity* GetInternalEntity(const TStructure& structure) const;
  // The position of the object among the registry's entities of its kind,
  // raising as GetInternalEntity does; no adapter is made.
  std::int32_t MeshPositionOf(const TSoilElem& soilElem) const;
  std::int32_t MeshPositionOf(const TNode& node) const;
  std::int32_t MeshPositionOf(const TStressPoint& stressPoint) const;
  // The positions of the list's elements (null ones left out), in order,
  // found on every core (or kept from the last build of the same mesh
  // version); raises as MeshPositionOf for the first element that has no
  // entity.
  std::shared_ptr<const std::vector<std::int32_t>> SoilElementPositions(const TSoilElemList& elements) const;
  // The Idx of the object's entity, or -1 when it has none; never raises
  // and makes no adapter. Safe to call from several threads.
  std::int32_t FindIdx(const TSoilElem& soilElem) const;
  std::int32_t FindIdx(const TNode& node) const;
  std::int32_t FindIdx(const TStressPoint& stressPoint) const;
  std::int32_t FindIdx(const TStructure& structure) const;

  // Raises EEntityNameError "Duplicates not allowed" for a name already
  // there; the registry is then unchanged.
  void SetNamedEntity(const std::string& name, TEntity* entity);
  // Raises EEntityNameError "Item not found".
  TEntity* GetNamedEntity(const std::string& name) const;

  std::int32_t EntityCount() const;
  // The entity at an index (0 .. EntityCount - 1), its adapter made first
  // for a mesh entity; raises runtime::EIndexOutOfBounds outside.
  TEntity* EntityAt(std::int32_t idx) const;
  // Every registered entity in Idx order: soil elements, nodes, stress
  // points, structures, then the others. Iterating makes the adapters of
  // the mesh entities; walks that need none use ObjectEntities.
  class TEntityRange {
   public:
    class TIterator {
     public:
      TIterator(const TEntityRegistry* registry, std::int32_t idx) : FRegistry(registry), FIdx(idx) {}
      TEntity* operator*() const { return FRegistry->EntityAt(FIdx); }
      TIterator& operator++() {
        ++FIdx;
        return *this;
      }
      bool operator==(const TIterator& other) const { return FIdx == other.FIdx; }

     private:
      const TEntityRegistry* FRegistry;
      std::int32_t FIdx;
    };
    explicit TEntityRange(const TEntityRegistry* registry) : FRegistry(registry) {}
    TIterator begin() const { return TIterator(FRegistry, 0); }
    TIterator end() const { return TIterator(FRegistry, FRegistry->EntityCount()); }

   private:
    const TEntityRegistry* FRegistry;
  };
  TEntityRange Entities() const { return TEntityRange(this); }
  // The registered entities that are objects of their own: structures,
  // then the others, in Idx order from MeshEntityTotal on.
  const TFlattener<TEntity>& ObjectEntities() const { return FObjectEnumerable; }
  // Every registered entity whose class is T or derives from it, in
  // registration order (mesh adapters made when their class matches).
  template <class T>
  std::unique_ptr<TEntityList> CreateEntityEnumerableByType() const {
    auto result = std::make_unique<TEntityList>();
    for (int kind = 0; kind < kMeshEntityKindCount; ++kind)
      if (MeshKindMatches(static_cast<TMeshEntityKind>(kind),
                          [](const TEntity* entity) { return dynamic_cast<const T*>(entity) != nullptr; }))
        for (std::int32_t i = 0; i < FMesh[kind].Count; ++i)
          if (TEntity* entity = MeshEntityAt(static_cast<TMeshEntityKind>(kind), i);
              dynamic_cast<T*>(entity) != nullptr)
            result->push_back(entity);
    for (TEntity* entity : FObjectEnumerable)
      if (dynamic_cast<T*>(entity) != nullptr) result->push_back(entity);
    return result;
  }
  // The soil-cluster and structure-chain entities of a material, or null.
  const TEntityList* GetEntitiesForMaterial(const materials::TVrkMaterial* material) const;

  // ---- mesh entities by position ----
  std::int32_t MeshEntityCount(TMeshEntityKind kind) const { return FMesh[static_cast<int>(kind)].Count; }
  // The Idx of the kind's first entity.
  std::int32_t MeshEntityBase(TMeshEntityKind kind) const { return FMesh[static_cast<int>(kind)].Base; }
  // All mesh entities: they hold the indices 0 .. MeshEntityTotal - 1.
  std::int32_t MeshEntityTotal() const;
  // Whether the mesh entities of this build keep the indices of the last
  // (false on the model's first build).
  bool MeshEntitiesKeepIndices() const { return FMeshKeepsIndices; }
  // Whether every entity of the kind lies at the position its ID gives
  // (nodes: ID - 1; stress points: GlobalID - 1), as when the data model
  // numbers its lists in order: then a collection of all of them in order
  // needs no look-up per entity.
  bool MeshEntitiesInOrder(TMeshEntityKind kind) const { return FMesh[static_cast<int>(kind)].InOrder; }
  // The kind of the mesh entity at "idx" and its position; false when the
  // index is no mesh entity's.
  bool MeshKindOf(std::int32_t idx, TMeshEntityKind& kind, std::int32_t& position) const;
  // The adapter of the mesh entity at that position, made on first request
  // (owned by the registry, valid until the next build).
  TEntity* MeshEntityAt(TMeshEntityKind kind, std::int32_t position) const;
  // The adapter when it was made; else null.
  TEntity* MadeMeshEntity(std::int32_t idx) const;
  const TSoilElem* SoilElementAt(std::int32_t position) const;
  const TNode* NodeAt(std::int32_t position) const;
  const TStressPoint* StressPointAt(std::int32_t position) const;
  // The structure owning the stress point at that position; null for a
  // soil stress point.
  const TStructure* StressPointStructureAt(std::int32_t position) const;
  // Whether the mesh entities at idx .. idx + count - 1 are active, one
  // byte each (1 active); the range must hold mesh entities only. Safe to
  // call from several threads.
  void GetMeshActivity(std::int32_t idx, std::int32_t count, std::uint8_t* active) const;
  // The name and description the adapter of a mesh entity has, without
  // making it.
  std::string MeshEntityName(std::int32_t idx) const;
  // The parents of the mesh entity at "idx" in adoption order, without
  // making its adapter.
  void GetMeshEntityParents(std::int32_t idx, std::vector<TEntityCollection*>& parents) const;
  // Records "parent" as a parent of the mesh entities of "children"
  // (TEntityCollection::AdoptMeshEntities), clearing IsSubTree above an
  // entity that has another parent already.
  void RecordMeshParent(TEntityCollection& parent, const TMeshChildren& children);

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
  // What the registry keeps of one kind of mesh entity.
  struct TMeshKind {
    std::int32_t Base = 0;
    std::int32_t Count = 0;
    bool InOrder = false;
    // Collections that took every entity of the kind, in adoption order.
    std::vector<TEntityCollection*> AllParents;
    // Per position the slot of its first parent of a list (-1: none), made
    // when a collection first adopts some of the kind.
    std::vector<std::int32_t> FirstParent;
    // Later parents of a list: position -> slot, in adoption order.
    std::multimap<std::int32_t, std::int32_t> MoreParents;
  };

  // What the registry derives from the mesh, kept from build to build while
  // the data model answers the same mesh version (see
  // IEntityDataModel::MeshVersion) and the same lists.
  struct TMeshMemo {
    std::uint64_t Version = 0;
    const void* Lists[kMeshEntityKindCount] = {};
    std::int32_t Counts[kMeshEntityKindCount] = {};
    bool NodesKnown = false;
    bool NodesInOrder = false;
    bool SoilPointsKnown = false;
    std::int32_t SoilPointCount = 0;
    // Each soil point's GlobalID - 1 is its position.
    bool SoilPointsInOrder = false;
    // The soil stress points by position when they do not lie at the same
    // positions of the data model's list; empty when they do.
    std::vector<const TStressPoint*> SoilPoints;
    // The positions of the elements of a cluster's list.
    std::unordered_map<const TSoilElemList*, std::shared_ptr<const std::vector<std::int32_t>>> ClusterPositions;
  };

  void File(TEntity* entity, std::vector<TEntity*>& list);
  void FreeAll();
  // Forgets the memo unless the data model's mesh is the one it was made of.
  void CheckMeshMemo();
  void DeclareStressPoints();
  void DeclareSoilStressPoints();
  // Whether the adapter class of the kind's first entity matches; no
  // adapter is kept.
  template <class TMatch>
  bool MeshKindMatches(TMeshEntityKind kind, const TMatch& match) const {
    return FMesh[static_cast<int>(kind)].Count > 0 && match(NewMeshAdapter(kind, 0).get());
  }
  // A new adapter of the mesh entity, not numbered and without parents.
  std::unique_ptr<TEntity> NewMeshAdapter(TMeshEntityKind kind, std::int32_t position) const;
  TEntity* MakeMeshEntity(TMeshEntityKind kind, std::int32_t position) const;
  void AppendParentsOf(TMeshEntityKind kind, std::int32_t position, std::vector<TEntityCollection*>& parents) const;

  const IEntityDataModel* FDataModel;
  TSharedEntityData* FShared;
  std::unique_ptr<TIdxCaches> FPrevIdxCaches;
  std::unique_ptr<TIdxCaches> FNextIdxCaches;
  TMeshKind FMesh[kMeshEntityKindCount];
  bool FMeshKeepsIndices = false;
  // The data model's lists the mesh entities stand for (this build's).
  const TSoilElemList* FSoilElements = nullptr;
  const TNodeList* FNodes = nullptr;
  const TStressPointList* FStressPoints = nullptr;
  mutable TMeshMemo FMeshMemo;
  // The structure stress points: per structure its first position.
  std::vector<std::pair<std::int32_t, const TStructure*>> FStructureStressPoints;
  // The collections recorded as parents of mesh entities, by slot.
  std::vector<TEntityCollection*> FMeshParentSlots;
  // The adapters made of mesh entities, by Idx.
  mutable std::unordered_map<std::int32_t, std::unique_ptr<TEntity>> FMeshAdapters;
  std::vector<TEntity*> FEntitiesStructures;
  // What ReseatStructures compares, per structure entity in list order.
  struct TStructureSeat {
    std::type_index Class;
    std::string Name;
    int StressPoints;
    // What the groups of the tree sort the structure by.
    TStructureType Type;
    std::int32_t Chain;
  };
  std::vector<TStructureSeat> FStructureSeats;
  std::unordered_map<const materials::TVrkMaterial*, TEntityList> FMaterialToEntitiesDictionary;
  std::vector<TEntity*> FEntities;
  TFlattener<TEntity> FObjectEnumerable;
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
  TSharedEntityData(const TSharedEntityData&) = delete;
  TSharedEntityData& operator=(const TSharedEntityData&) = delete;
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
