#pragma once
// The entities of the entity model: every named thing of the loaded phase
// (the groups and objects of the phase's entity file, the generated groups,
// and the adapters over soil elements, nodes, stress points, structures and
// materials) is a TEntity in one graph. The graph is a tree with shared
// nodes: an entity may have several parents, children are ordered.
//
// Ownership: entities are owned by the registry of their model
// (TEntityRegistry, entity_registry.h), never by their parents; children
// and parents are plain references. An entity must not outlive the build
// of the model that made it.
//
// The mesh entities (soil elements, nodes, stress points) are numbered by
// the registry without an object each: a collection that holds them keeps
// their positions (TMeshChildren), and the adapter of one is made when it
// is asked for (GetChildren of its collection, the registry's lookups).
// Walks that need no adapters use GetChildCount, GetChildrenExceptMesh and
// AppendChildIdxRuns instead of GetChildren.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/entities/entity_idx_runs.h"
#include "model/model_errors.h"

namespace vrk::materials {
class TVrkMaterial;
}  // namespace vrk::materials

namespace vrk::model {

class TEntity;
class TEntityCollection;
class TSharedEntityData;

// The failure of the entity model (a build that cannot finish).
class EModelException : public EModelError {
 public:
  using EModelError::EModelError;
};

// A non-owning ordered list of entities.
using TEntityList = std::vector<TEntity*>;

// Not-registered and not-set marks of Idx and IdxInPreviousPhase.
inline constexpr std::int32_t kEntityUnregistered = -2;

// The kinds of mesh entity, in the order the registry numbers them.
enum class TMeshEntityKind : std::uint8_t { mekSoilElement = 0, mekNode = 1, mekStressPoint = 2 };
inline constexpr int kMeshEntityKindCount = 3;

// Mesh entities held by a collection, by their positions in the registry's
// list of that kind; every entity of the kind, in order, when "All". The
// positions may be shared with the registry, which keeps them for a mesh.
struct TMeshChildren {
  TMeshEntityKind Kind = TMeshEntityKind::mekSoilElement;
  bool All = false;
  std::shared_ptr<const std::vector<std::int32_t>> Positions;

  // "kindCount" is the number of entities of the kind.
  std::int32_t Count(std::int32_t kindCount) const {
    return All ? kindCount : Positions != nullptr ? static_cast<std::int32_t>(Positions->size()) : 0;
  }
  std::int32_t PositionAt(std::int32_t i) const { return All ? i : (*Positions)[static_cast<std::size_t>(i)]; }
};

class TEntity {
 public:
  // An unregistered entity of the model whose shared data is given;
  // "sharedData" must outlive it.
  explicit TEntity(TSharedEntityData& sharedData);
  // The same, then adopted by "parent" (AddChild).
  explicit TEntity(TEntityCollection& parent);
  virtual ~TEntity();
  TEntity(const TEntity&) = delete;
  TEntity& operator=(const TEntity&) = delete;

  std::int32_t Idx() const { return FIdx; }
  // Registration; an entity kept by its model until registered is let go.
  void SetIdx(std::int32_t value);
  virtual std::int32_t GetIdxInPreviousPhase() const { return FIdxInPreviousPhase; }
  void SetIdxInPreviousPhase(std::int32_t value) { FIdxInPreviousPhase = value; }
  // Run by the registry for a leaf, after its Idx is set: -1 on the model's
  // first build, else the entity's own Idx.
  virtual void UpdateIdxInPreviousPhase();

  // The name, computed once (an empty result is computed again).
  const std::string& Name() const;
  const std::string& EntityType() const;
  virtual std::string GetDescription() const { return {}; }
  virtual std::string GetRef() const { return {}; }
  // The ordered children; leaves answer one shared empty list. Makes the
  // adapters of mesh children not asked for before.
  virtual const TEntityList& GetChildren();
  virtual const TEntityList& GetChildrenForModelExplorer() { return GetChildren(); }
  // The number of children, without making adapters.
  virtual int GetChildCount() { return static_cast<int>(GetChildren().size()); }
  // The children but the mesh entities whose adapters were not made (see
  // HasUnmadeMeshChildren); all children otherwise.
  virtual const TEntityList& GetChildrenExceptMesh() { return GetChildren(); }
  // The mesh children left out of GetChildrenExceptMesh; null when none.
  virtual const TMeshChildren* UnmadeMeshChildren() { return nullptr; }
  // The registered children's indices in child order, appended to "runs";
  // no adapter is made. Valid after the registration of the children.
  virtual void AppendChildIdxRuns(std::vector<TIdxRun>& runs);
  virtual materials::TVrkMaterial* GetMaterial() const = 0;
  virtual bool GetIsActive() const { return true; }
  virtual bool GetIsLeaf() { return true; }
  // False for an entity identified across phases by
  // GetUniqueStringIdentification rather than by its index.
  virtual bool HasPhaseDependentState() const { return true; }
  // Raises EModelError when HasPhaseDependentState is true.
  virtual std::string GetUniqueStringIdentification() const;

  // Parents in adoption order (duplicates allowed).
  int ParentsCount() const { return static_cast<int>(FParents.size()); }
  // Raises runtime::EIndexOutOfBounds outside 0 .. ParentsCount - 1.
  TEntityCollection* GetParent(int index) const;
  const std::vector<TEntityCollection*>& GetParents() const { return FParents; }
  void AddParent(TEntityCollection* parent);
  void RemoveParent(TEntityCollection* parent);
  // Whether "parent" is a direct parent, or with "recurse" any ancestor.
  bool HasParent(const TEntity* parent, bool recurse) const;
  // The descriptions from the top ancestor down to this one, joined by ".",
  // following first parents.
  std::string GetPath() const;
  // True while no entity below this one has had a second parent.
  bool IsSubTree() const { return FIsSubTree; }
  void SetIsSubTree(bool value) { FIsSubTree = value; }
  TSharedEntityData& SharedData() const { return *FSharedData; }
  // Adds "parent" after the others without touching IsSubTree above: for
  // the registry, which records the parents of mesh entities (and clears
  // IsSubTree as the adoption happens) before their adapters exist.
  void AddRecordedParent(TEntityCollection* parent) { FParents.push_back(parent); }
  // Clears IsSubTree of every ancestor of a child whose parents are
  // "parents", as a second parent of that child does.
  static void InvalidateAbove(const std::vector<TEntityCollection*>& parents);

 protected:
  virtual std::string ComputeName() const = 0;
  virtual std::string ComputeEntityType() const { return {}; }
  // Lets the shared data keep this entity until it is registered, so that
  // a build that fails half-way frees what it made.
  void TrackUntilRegistered();

 private:
  void InvalidateSubTree();

  std::int32_t FIdx = kEntityUnregistered;
  std::int32_t FIdxInPreviousPhase = kEntityUnregistered;
  bool FIsSubTree = true;
  bool FTracked = false;
  std::vector<TEntityCollection*> FParents;
  mutable std::string FName;
  mutable std::string FEntityType;
  TSharedEntityData* FSharedData;
};

// The children list of every leaf: one empty list for the whole program.
const TEntityList& SharedEmptyChildren();

// The Description of the entity's first parent; empty without parent.
std::string GetParentDescription(const TEntity& entity);

// An entity with children, created on first access by CreateChildren.
// The children are either entities of their own or mesh entities
// (AdoptMeshEntities); adding, inserting or removing a child makes the
// adapters of mesh children first, which are then children as any other.
class TEntityCollection : public TEntity {
 public:
  explicit TEntityCollection(TSharedEntityData& sharedData) : TEntity(sharedData) { TrackUntilRegistered(); }
  explicit TEntityCollection(TEntityCollection& parent) : TEntity(parent) { TrackUntilRegistered(); }

  const TEntityList& GetChildren() override;
  int GetChildCount() override;
  const TEntityList& GetChildrenExceptMesh() override;
  const TMeshChildren* UnmadeMeshChildren() override;
  void AppendChildIdxRuns(std::vector<TIdxRun>& runs) override;
  materials::TVrkMaterial* GetMaterial() const override { return nullptr; }
  bool GetIsLeaf() override { return false; }
  void AddChild(TEntity* child);
  // "index" in 0 .. count; raises runtime::EIndexOutOfBounds otherwise.
  void InsertChild(int index, TEntity* child);
  void RemoveChild(TEntity* child);
  // Run by the model after the references are resolved, for collections
  // that put themselves on the deferred list.
  virtual void PostProcessChildren() {}

 protected:
  std::string ComputeName() const override { return GetDescription(); }
  // Fills the children; runs once, at the first access to the children.
  virtual void CreateChildren() = 0;
  // For CreateChildren of a collection without children yet: the mesh
  // entities of "children" become its children, recorded with the
  // registry as their parent (raises EModelError when it has children).
  void AdoptMeshEntities(TMeshChildren children);

 private:
  void EnsureChildrenCreated();
  // Makes the adapters of the mesh children, which become plain children.
  void MakeMeshChildren();
  int MeshChildCount() const;

  TEntityList FChildren;
  bool FChildrenCreated = false;
  // The mesh children; FChildren holds their adapters once FMeshMade.
  std::unique_ptr<TMeshChildren> FMeshChildren;
  bool FMeshMade = false;
};

// A leaf with a fixed name, which is also its description.
class TLeafEntity : public TEntity {
 public:
  TLeafEntity(TEntityCollection& parent, std::string name) : TEntity(parent), FLeafName(std::move(name)) {
    TrackUntilRegistered();
  }
  std::string GetDescription() const override { return FLeafName; }
  materials::TVrkMaterial* GetMaterial() const override { return nullptr; }

 protected:
  std::string ComputeName() const override { return FLeafName; }

 private:
  std::string FLeafName;
};

// A leaf over one object of the data model (not owned).
template <class T>
class TEntityAdapter : public TEntity {
 public:
  TEntityAdapter(T* adaptee, TSharedEntityData& sharedData) : TEntity(sharedData), FAdaptee(adaptee) {}
  T* Adaptee() const { return FAdaptee; }
  // Stands from now on for an object that replaced the adaptee and has its
  // name (the cached name is kept).
  void Reseat(T* adaptee) { FAdaptee = adaptee; }

 private:
  T* FAdaptee;
};

// A collection over one object of the data model (not owned).
template <class T>
class TEntityCollectionAdapter : public TEntityCollection {
 public:
  TEntityCollectionAdapter(T* adaptee, TSharedEntityData& sharedData)
      : TEntityCollection(sharedData), FAdaptee(adaptee) {}
  T* Adaptee() const { return FAdaptee; }

 private:
  T* FAdaptee;
};

// Every ancestor of a reference entity within a depth, each once, depth
// first with the last parent first. The reference entity itself is never
// Current.
class TEntityIterator_Parents {
 public:
  TEntityIterator_Parents(const TEntity* referenceEntity, std::int32_t maxTraverseDepth);
  const TEntity* Current() const { return FStack.empty() ? nullptr : FStack.back().first; }
  bool MoveNext();

 private:
  std::unordered_set<const TEntity*> FVisitedEntities;
  std::vector<std::pair<const TEntity*, std::int32_t>> FStack;
  std::int32_t FMaxTraverseDepth;
};

}  // namespace vrk::model
