/*
 * Links entities to their parents and children, creates children on first access and walks the
 * graph upwards. A collection holds either plain child pointers or the positions of mesh entities;
 * reading its full list turns the positions into adapters once, and editing the list does that
 * first and then drops the positions. Adding or removing a child updates both ends of the link,
 * and a second parent clears IsSubTree above the child. Even a count or a read can run
 * CreateChildren, so a first access may build part of the graph.
 */
#include "model/entities/entity.h"

#include <algorithm>
#include <cstdio>

#include "model/entities/entity_registry.h"
#include "runtime/errors.h"

namespace vrk::model {

TEntity::TEntity(TSharedEntityData& sharedData) : FSharedData(&sharedData) {}

// AddChild first lets the parent create its own children, so those come before this one. The
// object is still under construction here, so AddChild must not call virtual methods of the child.
TEntity::TEntity(TEntityCollection& parent) : TEntity(parent.SharedData()) { parent.AddChild(this); }

TEntity::~TEntity() {
  if (FTracked) FSharedData->Untrack(this);
}

void TEntity::TrackUntilRegistered() {
  FSharedData->Track(this);
  FTracked = true;
}

void TEntity::SetIdx(std::int32_t value) {
  FIdx = value;
  // A negative value such as kEntityUnregistered leaves a tracked entity with the shared data; 0
  // or higher releases it, once.
  if (FTracked && value >= 0) {
    FSharedData->Untrack(this);
    FTracked = false;
  }
}

void TEntity::UpdateIdxInPreviousPhase() { FIdxInPreviousPhase = FSharedData->FirstTimeConstruction() ? -1 : FIdx; }

const std::string& TEntity::Name() const {
  // An empty text marks "not computed yet". A computed name stays even when the data behind it
  // changes later.
  if (FName.empty()) FName = ComputeName();
  return FName;
}

const std::string& TEntity::EntityType() const {
  if (FEntityType.empty()) FEntityType = ComputeEntityType();
  return FEntityType;
}

const TEntityList& SharedEmptyChildren() {
  static const TEntityList kEmpty;
  return kEmpty;
}

const TEntityList& TEntity::GetChildren() { return SharedEmptyChildren(); }

std::string TEntity::GetUniqueStringIdentification() const {
  if (HasPhaseDependentState())
    throw EModelError(
        "The use of GetUniqueStringIdentification() requires that HasPhaseDependentState() always returns FALSE.");
  char address[32];
  // The address tells apart two living entities of equal type and name, so the text identifies
  // this object only while it lives.
  std::snprintf(address, sizeof address, "%zx", reinterpret_cast<std::size_t>(this));
  return EntityType() + " \"" + Name() + "\" at " + address;
}

TEntityCollection* TEntity::GetParent(int index) const {
  if (index < 0 || index >= ParentsCount())
    throw runtime::EIndexOutOfBounds("Parent index " + std::to_string(index) + " out of bounds (" +
                                     std::to_string(ParentsCount()) + " parents)");
  return FParents[static_cast<std::size_t>(index)];
}

void TEntity::AddParent(TEntityCollection* parent) {
  FParents.push_back(parent);
  // The new parent is already in the list, so the walk covers old and new alike: a child under A
  // that B adopts too clears A, B and their ancestors.
  if (FParents.size() > 1) InvalidateSubTree();
}

void TEntity::RemoveParent(TEntityCollection* parent) {
  // Drops one link only: a parent listed twice stays listed once. IsSubTree is not set again
  // above.
  auto it = std::find(FParents.begin(), FParents.end(), parent);
  if (it != FParents.end()) FParents.erase(it);
}

void TEntity::InvalidateSubTree() { InvalidateAbove(FParents); }

void TEntity::InvalidateAbove(const std::vector<TEntityCollection*>& parents) {
  // Iterative, ancestors already cleared are not entered again.
  std::vector<TEntity*> pending;
  const auto clear = [&pending](const std::vector<TEntityCollection*>& list) {
    // Pushed in reverse, so the first parent is popped first. The cleared flag is also the visited
    // mark, which ends the walk at shared ancestors and in loops.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      TEntity* parent = *it;
      if (!parent->FIsSubTree) continue;
      parent->FIsSubTree = false;
      pending.push_back(parent);
    }
  };
  clear(parents);
  while (!pending.empty()) {
    TEntity* entity = pending.back();
    pending.pop_back();
    clear(entity->FParents);
  }
}

void TEntity::AppendChildIdxRuns(std::vector<TIdxRun>& runs) {
  for (TEntity* child : GetChildren()) {
    // Indices 5, 6, 7, 9 give the runs {5, 3} and {9, 1}. A run the caller already had in "runs"
    // may grow too, unless it has a List.
    const std::int32_t idx = child->Idx();
    // Neighbouring indices share one run.
    if (!runs.empty() && runs.back().List == nullptr && runs.back().Base + runs.back().Count == idx)
      ++runs.back().Count;
    else
      runs.push_back({idx, 1, nullptr});
  }
}

bool TEntity::HasParent(const TEntity* parent, bool recurse) const {
  // Depth 1 reaches the direct parents; the other value is the largest 32-bit integer, in effect
  // no limit.
  TEntityIterator_Parents iterator(this, recurse ? 2147483647 : 1);
  while (iterator.MoveNext())
    if (iterator.Current() == parent) return true;
  return false;
}

std::string TEntity::GetPath() const {
  std::string path = GetDescription();
  std::unordered_set<const TEntity*> seen{this};
  for (const TEntity* current = this; current->ParentsCount() > 0;) {
    current = current->FParents.front();
    // A first-parent loop cannot arise from the model's builds; stop rather
    // than run forever should one ever be made by hand.
    if (!seen.insert(current).second) break;
    path = current->GetDescription() + "." + path;
  }
  return path;
}

std::string GetParentDescription(const TEntity& entity) {
  return entity.ParentsCount() == 0 ? std::string() : entity.GetParent(0)->GetDescription();
}

void TEntityCollection::EnsureChildrenCreated() {
  if (!FChildrenCreated) {
    // Set before the call because CreateChildren uses AddChild, which comes back here through
    // GetChildren and would otherwise recurse without end. If CreateChildren throws, it is not run
    // again.
    FChildrenCreated = true;
    CreateChildren();
  }
}

int TEntityCollection::MeshChildCount() const {
  return FMeshChildren->Count(SharedData().EntityRegistry().MeshEntityCount(FMeshChildren->Kind));
}

void TEntityCollection::MakeMeshChildren() {
  // No AddParent follows for these adapters: AdoptMeshEntities has already recorded this
  // collection as their parent.
  if (FMeshChildren == nullptr || FMeshMade) return;
  const TEntityRegistry& registry = SharedData().EntityRegistry();
  const int count = MeshChildCount();
  FChildren.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    FChildren.push_back(registry.MeshEntityAt(FMeshChildren->Kind, FMeshChildren->PositionAt(i)));
  FMeshMade = true;
}

void TEntityCollection::AdoptMeshEntities(TMeshChildren children) {
  if (!FChildren.empty() || FMeshChildren != nullptr)
    throw EModelError("Mesh entities are adopted by a collection without children only (\"" + GetDescription() + "\")");
  FMeshChildren = std::make_unique<TMeshChildren>(std::move(children));
  SharedData().EntityRegistry().RecordMeshParent(*this, *FMeshChildren);
}

const TEntityList& TEntityCollection::GetChildren() {
  EnsureChildrenCreated();
  MakeMeshChildren();
  return FChildren;
}

int TEntityCollection::GetChildCount() {
  EnsureChildrenCreated();
  if (FMeshChildren != nullptr && !FMeshMade) return MeshChildCount();
  return static_cast<int>(FChildren.size());
}

const TEntityList& TEntityCollection::GetChildrenExceptMesh() {
  EnsureChildrenCreated();
  // While the mesh children are unmade this list is empty, since adoption requires a collection
  // without plain children.
  return FChildren;
}

const TMeshChildren* TEntityCollection::UnmadeMeshChildren() {
  EnsureChildrenCreated();
  return FMeshChildren != nullptr && !FMeshMade ? FMeshChildren.get() : nullptr;
}

void TEntityCollection::AppendChildIdxRuns(std::vector<TIdxRun>& runs) {
  EnsureChildrenCreated();
  if (FMeshChildren == nullptr) {
    TEntity::AppendChildIdxRuns(runs);
    return;
  }
  const TEntityRegistry& registry = SharedData().EntityRegistry();
  const std::int32_t base = registry.MeshEntityBase(FMeshChildren->Kind);
  // Also used after the adapters were made, as the positions are kept until the child list is
  // edited. A run with a list borrows the positions' memory and must not outlive them.
  if (FMeshChildren->All)
    runs.push_back({base, registry.MeshEntityCount(FMeshChildren->Kind), nullptr});
  else if (FMeshChildren->Positions != nullptr && !FMeshChildren->Positions->empty())
    runs.push_back(
        {base, static_cast<std::int32_t>(FMeshChildren->Positions->size()), FMeshChildren->Positions->data()});
}

void TEntityCollection::AddChild(TEntity* child) {
  // Existing children must be complete before the edit. Were the positions kept afterwards,
  // AppendChildIdxRuns would report them and miss the new child.
  GetChildren();
  // From here on the children are plain entities.
  FMeshChildren.reset();
  FChildren.push_back(child);
  child->AddParent(this);
}

void TEntityCollection::InsertChild(int index, TEntity* child) {
  GetChildren();
  FMeshChildren.reset();
  if (index < 0 || index > static_cast<int>(FChildren.size()))
    throw runtime::EIndexOutOfBounds("Child index " + std::to_string(index) + " out of bounds (" +
                                     std::to_string(FChildren.size()) + " children)");
  FChildren.insert(FChildren.begin() + index, child);
  child->AddParent(this);
}

void TEntityCollection::RemoveChild(TEntity* child) {
  GetChildren();
  FMeshChildren.reset();
  auto it = std::find(FChildren.begin(), FChildren.end(), child);
  // Removes one occurrence at each end; a child not in the list is still told to drop this parent.
  if (it != FChildren.end()) FChildren.erase(it);
  child->RemoveParent(this);
}

TEntityIterator_Parents::TEntityIterator_Parents(const TEntity* referenceEntity, std::int32_t maxTraverseDepth)
    : FMaxTraverseDepth(maxTraverseDepth) {
  FVisitedEntities.insert(referenceEntity);
  FStack.emplace_back(referenceEntity, 0);
}

bool TEntityIterator_Parents::MoveNext() {
  if (FStack.empty()) return false;
  // Copied, since pop_back destroys the element. The first call pops the reference entity itself,
  // so MoveNext must run before Current.
  const auto [entity, depth] = FStack.back();
  FStack.pop_back();
  if (depth + 1 <= FMaxTraverseDepth)
    for (TEntityCollection* parent : entity->GetParents())
      if (FVisitedEntities.insert(parent).second) FStack.emplace_back(parent, depth + 1);
  return !FStack.empty();
}

}  // namespace vrk::model
