/*
 * Adapts the project's entity tree to the interface the state manager reads, and answers a view's
 * visibility and filter questions from that manager. A question about an object goes through
 * InternalIdx, which brings the tree up to date by way of EnsureBuilt and Root and asks the
 * registry for an index, at which the manager's state is then read. FDenseCount splits the
 * indices: lower ones are mesh entities whose state entities are made lazily, higher ones have
 * their slots in FObjects. A rebuild starts with Forget, so state entity pointers and indices
 * fetched earlier must not be kept across it.
 */
#include "app/project_entity_states.h"

#include <atomic>
#include <new>
#include <typeinfo>

#include "files/project/project_dir.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "model/entities/entity.h"
#include "model/entities/entity_adapters.h"
#include "model/entities/entity_model.h"
#include "model/entities/json_entities.h"
#include "model/model_errors.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/data_model_entity_source.h"
#include "results/rodkin/rodkin_library.h"
#include "runtime/errors.h"

namespace vrk::app {

// One entity of the project's tree as the state manager reads it.
class TProjectStateEntity final : public model::IStateEntity {
 public:
  TProjectStateEntity(TProjectStateModel& owner, model::TEntity& entity) : FOwner(owner), FEntity(entity) {}

  model::TEntity& Entity() const { return FEntity; }

  int Idx() const override { return FEntity.Idx(); }
  int IdxInPreviousPhase() const override { return FEntity.GetIdxInPreviousPhase(); }
  int ChildCount() const override { return FEntity.GetChildCount(); }
  model::IStateEntity* Child(int index) const override {
    // A mesh child is found by its index: no adapter is made for the others.
    if (const model::TMeshChildren* mesh = FEntity.UnmadeMeshChildren()) {
      const model::TEntityRegistry& registry = FOwner.FModel.CurrentRegistry();
      const std::int32_t count = mesh->Count(registry.MeshEntityCount(mesh->Kind));
      if (index < 0 || index >= count)
        throw runtime::EIndexOutOfBounds("Child index " + std::to_string(index) + " out of bounds (" +
                                         std::to_string(count) + " children)");
      const std::int32_t position = mesh->PositionAt(index);
      // The position counts within one mesh kind, the base shifts it to the entity index: base 100
      // and position 7 give entity 107. Entity then makes or reuses the state entity.
      return FOwner.Entity(registry.MeshEntityBase(mesh->Kind) + position);
    }
    return FOwner.StateEntityOf(FEntity.GetChildren().at(static_cast<std::size_t>(index)));
  }
  void AppendChildIdxRuns(std::vector<model::TIdxRun>& runs) const override { FEntity.AppendChildIdxRuns(runs); }
  // Parents without a state entity in the current build are left out, so the list can be shorter
  // than the entity's own and holds no nulls.
  std::vector<model::IStateEntity*> GetParents() const override {
    std::vector<model::IStateEntity*> parents;
    for (const model::TEntityCollection* parent : FEntity.GetParents())
      if (model::IStateEntity* state = FOwner.StateEntityOf(parent)) parents.push_back(state);
    return parents;
  }
  // A null parent, or a state entity of another class, fails the cast and answers false.
  bool HasParent(const model::IStateEntity* parent) const override {
    const auto* state = dynamic_cast<const TProjectStateEntity*>(parent);
    return state != nullptr && FEntity.HasParent(&state->FEntity, true);
  }
  bool IsLeaf() const override { return FEntity.GetIsLeaf(); }
  bool IsActive() const override { return FEntity.GetIsActive(); }
  bool IsSubTree() const override { return FEntity.IsSubTree(); }
  bool HasPhaseDependentState() const override { return FEntity.HasPhaseDependentState(); }
  std::string GetUniqueStringIdentification() const override { return FEntity.GetUniqueStringIdentification(); }
  bool IsWaterLoadEntity() const override { return dynamic_cast<model::TWaterLoadEntityAdapter*>(&FEntity); }
  std::string Description() const override { return FEntity.GetDescription(); }
  std::string Name() const override { return FEntity.Name(); }
  objectmodel::TVrkObject* Material() const override { return FEntity.GetMaterial(); }
  // typeid compares the exact class, so a class derived from one of these four is no carrier until
  // it is listed here. IsWaterLoadEntity differs: its dynamic_cast accepts derived classes too.
  bool IsMaterialCarrier() const override {
    const std::type_info& type = typeid(FEntity);
    return type == typeid(model::TStructureChainEntity) || type == typeid(model::TSoilClusterEntity) ||
           type == typeid(model::TStructureEntityAdapter) || type == typeid(model::TSoilElemEntityAdapter);
  }
  model::TStructureType StructureType() const override {
    return FOwner.FModel.CurrentRegistry().GetStructureTypeForEntity(FEntity);
  }
  std::vector<model::TStructure*> CreateStructureList() const override {
    return FOwner.FModel.CurrentRegistry().CreateStructureListForEntity(FEntity);
  }
  std::vector<model::TStructure*> CreateStructureListOfType(model::TStructureType structureType) const override {
    return FOwner.FModel.CurrentRegistry().CreateStructureListForEntity(FEntity, structureType);
  }

 private:
  TProjectStateModel& FOwner;
  model::TEntity& FEntity;
};

// A null argument is fine: dynamic_cast of null gives null, which is returned as no entity.
model::TEntity* ProjectEntityOf(const model::IStateEntity* stateEntity) {
  const auto* state = dynamic_cast<const TProjectStateEntity*>(stateEntity);
  return state != nullptr ? &state->Entity() : nullptr;
}

// Only the references are stored. The tree is first asked for by Root, or by EnsureBuilt on behalf
// of a lookup, so constructing the model costs nothing and cannot fail on a bad entity file.
TProjectStateModel::TProjectStateModel(results::TDataModel& dataModel, model::TModel& entities)
    : FDataModel(dataModel), FModel(entities) {}

// Defined here because the unique_ptr members need TProjectStateEntity complete to delete it, and
// the header only declares that class.
TProjectStateModel::~TProjectStateModel() = default;

// Destroys the state entities, so pointers handed out before are dead afterwards. With the counts
// at 0 CheckIndex refuses every index and StateEntityOf answers null. FBuiltRoot is not touched:
// the failure paths in Root clear it themselves, which is what makes the next question build
// again.
void TProjectStateModel::Forget() {
  FObjects.clear();
  FMeshEntities.clear();
  FDenseCount = FEntityCount = 0;
  FGeneration = 0;
}

model::IStateEntity* TProjectStateModel::Root() {
  // Must be read before FModel.Root(), which may bring the model up to date and so hide that the
  // state entities are stale.
  const bool rebuild = FModel.IsOutOfDate() || FBuiltRoot == nullptr;
  model::TEntity* root = nullptr;
  try {
    root = FModel.Root();
  } catch (const std::bad_alloc&) {
    // The tree of the last build is gone, but this step's may build when
    // memory allows: it is asked for again.
    Forget();
    FBuiltRoot = nullptr;
    throw;
  } catch (...) {
    // The tree of the last build is gone: so are its state entities.
    Forget();
    FBuiltRoot = nullptr;
    // Remembered for EnsureBuilt, which then answers false for this phase and step without another
    // attempt. Root itself does not look at the marks, so a direct call still tries and raises
    // again. The bad_alloc branch above leaves them unset on purpose of retrying.
    FFailedPhase = FDataModel.Phase();
    FFailedStep = FDataModel.Step();
    throw;
  }
  FFailedPhase = FFailedStep = -2;
  // A tree built since (by whoever asked the entity model first) may lie
  // at the old root's address: the build count tells.
  if (rebuild || root != FBuiltRoot || FModel.BuildCount() != FBuiltCount) {
    FBuiltRoot = root;
    FBuiltCount = FModel.BuildCount();
    try {
      RebuildStateEntities();
    } catch (...) {
      // Half-made state entities are none: the next question builds them.
      Forget();
      // A null root is enough to force the next rebuild, even though FBuiltCount already equals
      // the model's build count. No failure mark is set, as the tree itself was built.
      FBuiltRoot = nullptr;
      throw;
    }
  }
  return StateEntityOf(root);
}

// The tests run from cheap to costly: current tree, known failure, then a real build. If phase 3,
// step 12 failed, further calls there return false at the second test, and moving to step 13 tries
// again. Running out of memory also gives false but leaves no mark, so the next call retries.
bool TProjectStateModel::EnsureBuilt() {
  if (FBuiltRoot != nullptr && !FModel.IsOutOfDate() && FModel.BuildCount() == FBuiltCount) return true;
  if (FFailedPhase == FDataModel.Phase() && FFailedStep == FDataModel.Step()) return false;
  try {
    Root();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {
// One counter serves all models, which keeps the numbers distinct between them. The first value is
// 1, leaving 0 to mean that nothing is built. Relaxed order suffices because only uniqueness
// matters, no other data is published with it.
std::uint64_t NextStateGeneration() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

void TProjectStateModel::RebuildStateEntities() {
  Forget();
  const model::TEntityRegistry& registry = FModel.CurrentRegistry();
  FEntityCount = registry.EntityCount();
  FDenseCount = registry.MeshEntityTotal();
  // Only the entities above the mesh range get a slot. With 1000 entities of which 900 are mesh
  // entities there are 100 slots, and entity 905 lands in slot 5.
  FObjects.resize(static_cast<std::size_t>(FEntityCount - FDenseCount));
  for (model::TEntity* entity : registry.ObjectEntities()) {
    // Entities whose index falls outside the slots are skipped, and a slot no entity claims stays
    // null. Code reading FObjects therefore has to expect null.
    const std::int32_t at = entity->Idx() - FDenseCount;
    if (at >= 0 && at < static_cast<std::int32_t>(FObjects.size()))
      FObjects[static_cast<std::size_t>(at)] = std::make_unique<TProjectStateEntity>(*this, *entity);
  }
  // Taken last, so that an exception while filling the slots leaves the 0 set by Forget and a
  // half-filled model never carries a fresh number.
  FGeneration = NextStateGeneration();
}

// The index alone proves nothing, since an entity of another tree can have the same one. Both
// branches therefore also compare addresses and answer null on a mismatch. The pointer is
// dereferenced for its index, so it must still point to a live entity.
model::IStateEntity* TProjectStateModel::StateEntityOf(const model::TEntity* entity) const {
  if (entity == nullptr) return nullptr;
  const std::int32_t idx = entity->Idx();
  if (idx < 0 || idx >= FEntityCount) return nullptr;
  if (idx < FDenseCount) {
    // Only the adapter the registry made for that index is the entity.
    if (FModel.CurrentRegistry().MadeMeshEntity(idx) != entity) return nullptr;
    return Entity(idx);
  }
  TProjectStateEntity* state = FObjects[static_cast<std::size_t>(idx - FDenseCount)].get();
  return state != nullptr && &state->Entity() == entity ? state : nullptr;
}

void TProjectStateModel::CheckIndex(int index) const {
  if (index < 0 || index >= EntityCount())
    throw runtime::EIndexOutOfBounds("Entity index out of bounds: " + std::to_string(index));
}

// For a mesh index the state entity is made on first request and kept in the mutable map, which is
// why a const method can do it. The map holds unique_ptrs, so the returned pointer survives later
// insertions and lives until Forget. Above the mesh range the result is null for an unclaimed
// slot.
model::IStateEntity* TProjectStateModel::Entity(int index) const {
  CheckIndex(index);
  if (index >= FDenseCount) return FObjects[static_cast<std::size_t>(index - FDenseCount)].get();
  // operator[] inserts an empty entry first. If making the entity then raises, the entry stays
  // null and the next call simply tries again.
  auto& made = FMeshEntities[index];
  if (!made)
    made = std::make_unique<TProjectStateEntity>(const_cast<TProjectStateModel&>(*this),
                                                 *FModel.CurrentRegistry().EntityAt(index));
  return made.get();
}

// An unclaimed slot has an empty name; EntityIsLeafAt reports such a slot as a leaf. Neither call
// makes a state entity, so listing a large mesh by name stays cheap in memory.
std::string TProjectStateModel::EntityNameAt(int index) const {
  CheckIndex(index);
  if (index < FDenseCount) return FModel.CurrentRegistry().MeshEntityName(index);
  const TProjectStateEntity* state = FObjects[static_cast<std::size_t>(index - FDenseCount)].get();
  return state != nullptr ? state->Name() : std::string();
}

bool TProjectStateModel::EntityIsLeafAt(int index) const {
  CheckIndex(index);
  if (index < FDenseCount) return true;
  const TProjectStateEntity* state = FObjects[static_cast<std::size_t>(index - FDenseCount)].get();
  return state == nullptr || state->IsLeaf();
}

model::IStateEntity* TProjectStateModel::WaterloadsGroupEntity() const {
  return StateEntityOf(FModel.WaterloadsGroupEntity());
}

void TProjectStateModel::GetDenseLeafActivity(int idx, int count, std::uint8_t* active) const {
  FModel.CurrentRegistry().GetMeshActivity(idx, count, active);
}

bool TProjectStateModel::DenseLeavesKeepIndices() const { return FModel.CurrentRegistry().MeshEntitiesKeepIndices(); }

// The output is replaced, not appended to, and carries the entity indices of the parent
// collections.
void TProjectStateModel::GetDenseLeafParents(int idx, std::vector<int>& parents) const {
  parents.clear();
  std::vector<model::TEntityCollection*> collections;
  FModel.CurrentRegistry().GetMeshEntityParents(idx, collections);
  for (const model::TEntityCollection* collection : collections) parents.push_back(collection->Idx());
}

// Common path of the lookups by object. The const_cast lets a const question build the tree
// lazily, so a harmless-looking lookup may destroy state entities obtained before it. The result
// is -1 for null, for a tree that cannot be built and for an empty one.
template <class T>
int TProjectStateModel::InternalIdx(const T* object) const {
  // The order matters: EnsureBuilt has to run before the count and the registry are read, as both
  // belong to the tree it may just have built.
  if (object == nullptr || !const_cast<TProjectStateModel*>(this)->EnsureBuilt() || FEntityCount == 0) return -1;
  return FModel.CurrentRegistry().FindIdx(*object);
}

int TProjectStateModel::FindInternalIdx(const model::TSoilElem* soilElem) const { return InternalIdx(soilElem); }
int TProjectStateModel::FindInternalIdx(const model::TStructure* structure) const { return InternalIdx(structure); }
int TProjectStateModel::FindInternalIdx(const model::TNode* node) const { return InternalIdx(node); }
int TProjectStateModel::FindInternalIdx(const model::TStressPoint* stressPoint) const {
  return InternalIdx(stressPoint);
}

namespace {
// Turns the -1 of a failed lookup into null; passed on to Entity it would raise instead.
model::IStateEntity* EntityOrNull(const TProjectStateModel& model, int idx) {
  return idx >= 0 ? model.Entity(idx) : nullptr;
}
}  // namespace

model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TSoilElem* soilElem) const {
  return EntityOrNull(*this, InternalIdx(soilElem));
}
model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TStructure* structure) const {
  return EntityOrNull(*this, InternalIdx(structure));
}
model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TNode* node) const {
  return EntityOrNull(*this, InternalIdx(node));
}
model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TStressPoint* stressPoint) const {
  return EntityOrNull(*this, InternalIdx(stressPoint));
}

// Unlike Entity, an index outside the list gives null and does not raise. The index counts in the
// data model's node list and is not an entity index; the stress point and soil element versions
// below work likewise.
model::IStateEntity* TProjectStateModel::GetNodeEntity(int index) const {
  const model::TNodeList& nodes = FDataModel.Nodes();
  return index >= 0 && index < nodes.Count() ? GetInternalEntity(&nodes[index]) : nullptr;
}

model::IStateEntity* TProjectStateModel::GetStressPointEntity(int index) const {
  const model::TStressPointList& points = FDataModel.StressPoints();
  return index >= 0 && index < points.Count() ? GetInternalEntity(points.Items(index)) : nullptr;
}

model::IStateEntity* TProjectStateModel::GetSoilElementEntity(int index) const {
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  return index >= 0 && index < elements.Count() ? GetInternalEntity(elements.Items(index)) : nullptr;
}

int TProjectStateModel::SoilElementCount() const { return FDataModel.SoilElementList().Count(); }

const model::TSoilElemList& TProjectStateModel::SoilElements() const { return FDataModel.SoilElementList(); }

// Matches the exact class, not derived ones, and returns mesh entities first, then the others,
// both in index order. The work grows with the whole mesh, since each mesh index is classified.
std::vector<model::IStateEntity*> TProjectStateModel::CreateEntityEnumerableByType(std::type_index entityClass) const {
  std::vector<model::IStateEntity*> result;
  // The mesh entities of that class (their state entities are made).
  const model::TEntityRegistry& registry = FModel.CurrentRegistry();
  for (int index = 0; index < FDenseCount; ++index) {
    model::TMeshEntityKind kind{};
    std::int32_t position = 0;
    registry.MeshKindOf(index, kind, position);
    // The class is worked out from the mesh kind, so no entity is made just to be tested. Stress
    // points come in two classes: one with a structure at its position matches the structure
    // stress point adapter, one without matches the plain adapter.
    const bool matches =
        (kind == model::TMeshEntityKind::mekSoilElement && entityClass == typeid(model::TSoilElemEntityAdapter)) ||
        (kind == model::TMeshEntityKind::mekNode && entityClass == typeid(model::TNodeEntityAdapter)) ||
        (kind == model::TMeshEntityKind::mekStressPoint &&
         entityClass == (registry.StressPointStructureAt(position) != nullptr
                             ? std::type_index(typeid(model::TStructureStressPointEntityAdapter))
                             : std::type_index(typeid(model::TStressPointEntityAdapter))));
    if (matches) result.push_back(Entity(index));
  }
  for (const auto& state : FObjects)
    if (state && std::type_index(typeid(state->Entity())) == entityClass) result.push_back(state.get());
  return result;
}

// ---- TProjectVisibilityStates ----

TProjectVisibilityStates::TProjectVisibilityStates(TProjectStateModel& model) : FModel(model) {
  FStates.Initialize(&model);
}

TProjectVisibilityStates::~TProjectVisibilityStates() = default;

int TProjectVisibilityStates::EntityCount() const { return FModel.EntityCount(); }

std::string TProjectVisibilityStates::EntityName(int entity) const { return FModel.EntityNameAt(entity); }

bool TProjectVisibilityStates::EntityIsLeaf(int entity) const { return FModel.EntityIsLeafAt(entity); }

plot::TTriState TProjectVisibilityStates::GetTriState(int entity) const {
  // Raises outside the model's entities, as the other questions by index.
  FModel.EntityIsLeafAt(entity);
  // An unclaimed slot has no state to read and counts as visible. Testing the range first keeps
  // Entity from being called for a mesh index, which would make its state entity for nothing.
  if (entity >= FModel.DenseLeafCount() && FModel.Entity(entity) == nullptr) return plot::TTriState::sTrue;
  // The cast goes by number, so the two tri-state enums have to keep the same values in the same
  // order.
  return static_cast<plot::TTriState>(FStates.Visibilities().GetTriStateAt(entity));
}

void TProjectVisibilityStates::SetVisibility(int entity, bool visible) {
  // Called for its range check alone; the answer is dropped. After it an unclaimed slot is ignored
  // quietly, while an index out of range has raised.
  FModel.EntityIsLeafAt(entity);
  if (entity >= FModel.DenseLeafCount() && FModel.Entity(entity) == nullptr) return;
  FStates.Visibilities().SetStateAt(entity, visible, false);
}

void TProjectVisibilityStates::SetVisibilityOfLeaves(bool visible) {
  // By hand, as SetVisibility of each leaf: automatic visibility off.
  FStates.BeginUpdate();
  try {
    // Values and kinds pair up by position: visible goes to stVisibility, false to stAutomatic.
    FStates.ApplyStatesToAllLeaves({visible, false}, {model::stVisibility, model::stAutomatic});
  } catch (...) {
    // Closes the update on the failure path too, so that each BeginUpdate keeps its EndUpdate. The
    // other bulk setters below follow the same pattern.
    FStates.EndUpdate(true);
    throw;
  }
  FStates.EndUpdate(true);
}

// The copy reads the same state model but has a manager of its own, so changing its states leaves
// this view's alone. Like the original, it must not outlive the model.
std::unique_ptr<plot::IVisibilityStates> TProjectVisibilityStates::Clone() const {
  auto copy = std::make_unique<TProjectVisibilityStates>(FModel);
  copy->FStates.CopyEntityStateTrackersFrom(FStates, true, true);
  return copy;
}

// Nodes, stress points and reaction forces each give at most one collection entity, structures
// give one entity per structure. The list is empty when the tree cannot be built. The pointers are
// good until the next rebuild, so callers use them at once.
std::vector<model::IStateEntity*> TProjectVisibilityStates::EntitiesOf(plot::TGlobalEntityKind kind) const {
  std::vector<model::IStateEntity*> result;
  if (!FModel.EnsureBuilt()) return result;
  const model::TModel& entities = FModel.EntityModel();
  // Dropping nulls here lets the callers dereference each element unchecked.
  const auto add = [&result](model::IStateEntity* entity) {
    if (entity != nullptr) result.push_back(entity);
  };
  switch (kind) {
    case plot::TGlobalEntityKind::gekNodeGroups: add(FModel.StateEntityOf(entities.NodesEntity())); break;
    case plot::TGlobalEntityKind::gekStressPointGroups: add(FModel.StateEntityOf(entities.StressPointsEntity())); break;
    case plot::TGlobalEntityKind::gekStructures: {
      const auto structures = entities.CurrentRegistry().CreateEntityEnumerableByType<model::TStructureEntityAdapter>();
      for (model::TEntity* entity : *structures) add(FModel.StateEntityOf(entity));
      break;
    }
    case plot::TGlobalEntityKind::gekReactionForces: add(FModel.StateEntityOf(entities.ReactionForces())); break;
  }
  return result;
}

void TProjectVisibilityStates::SetAutomaticStateOf(plot::TGlobalEntityKind kind, bool state) {
  // Gathered before BeginUpdate: the lookup may build the tree, and an exception from it must not
  // leave an update open.
  const std::vector<model::IStateEntity*> entities = EntitiesOf(kind);
  FStates.BeginUpdate();
  try {
    for (model::IStateEntity* entity : entities) FStates.AutomaticStates().SetState(*entity, state, false);
  } catch (...) {
    FStates.EndUpdate(true);
    throw;
  }
  FStates.EndUpdate(true);
}

// Compares each entity with the first. Three structures with sTrue, sTrue, sFalse give sMixed at
// the third; a single group that is itself sMixed returns sMixed as the first value.
plot::TTriState TProjectVisibilityStates::TriStateOf(plot::TGlobalEntityKind kind) const {
  const std::vector<model::IStateEntity*> entities = EntitiesOf(kind);
  if (entities.empty()) return plot::TTriState::sTrue;
  const auto first = static_cast<plot::TTriState>(FStates.Visibilities().GetTriState(*entities.front()));
  for (const model::IStateEntity* entity : entities)
    if (static_cast<plot::TTriState>(FStates.Visibilities().GetTriState(*entity)) != first)
      return plot::TTriState::sMixed;
  return first;
}

// Same course as SetAutomaticStateOf, but writes the visibilities and not the automatic states.
void TProjectVisibilityStates::SetVisibilityOf(plot::TGlobalEntityKind kind, bool visible) {
  const std::vector<model::IStateEntity*> entities = EntitiesOf(kind);
  FStates.BeginUpdate();
  try {
    for (model::IStateEntity* entity : entities) FStates.Visibilities().SetState(*entity, visible, false);
  } catch (...) {
    FStates.EndUpdate(true);
    throw;
  }
  FStates.EndUpdate(true);
}

void TProjectVisibilityStates::SetSoilVisible(bool visible) {
  // Each element's entity once, set by hand (automatic visibility off); the
  // collections are summed once at the end.
  std::vector<int> entities;
  std::vector<bool> named(static_cast<std::size_t>(FModel.EntityCount()), false);
  const model::TSoilElemList& elements = FModel.SoilElements();
  for (int i = 0; i < elements.Count(); ++i) {
    const int idx = FModel.FindInternalIdx(elements.Items(i));
    // Skips elements without an entity and indices already listed. With 20 flags, the indices 4,
    // -1, 4, 9 leave 4 and 9.
    if (idx >= 0 && idx < static_cast<int>(named.size()) && !named[static_cast<std::size_t>(idx)]) {
      named[static_cast<std::size_t>(idx)] = true;
      entities.push_back(idx);
    }
  }
  FStates.BeginUpdate();
  try {
    FStates.ApplyStatesToLeavesAt(entities, {visible, false}, {model::stVisibility, model::stAutomatic});
  } catch (...) {
    FStates.EndUpdate(true);
    throw;
  }
  FStates.EndUpdate(true);
}

// Step comes before phase here and in StepChanged. Both are plain ints, so swapped arguments would
// compile unnoticed.
void TProjectVisibilityStates::BeforeStepChange(int newStep, int newPhase) {
  FStates.OnBeforeStepChange(&FModel, newStep, newPhase);
}

void TProjectVisibilityStates::StepChanged(int step, int phase) { FStates.OnStepChanged(&FModel, step, phase); }

bool TProjectVisibilityStates::Visible(const model::IStateEntity* entity) const {
  return entity == nullptr || FStates.Visibilities().GetState(*entity);
}

// Asking by index spares making a state entity for each node or element queried, which counts when
// a whole mesh is drawn.
bool TProjectVisibilityStates::VisibleAt(int idx) const { return idx < 0 || FStates.Visibilities().GetStateAt(idx); }

bool TProjectVisibilityStates::IsVisible(const model::TStructure& structure) const {
  return VisibleAt(FModel.FindInternalIdx(&structure));
}

bool TProjectVisibilityStates::IsVisible(const model::TSoilElem& soilElem) const {
  return VisibleAt(FModel.FindInternalIdx(&soilElem));
}

bool TProjectVisibilityStates::IsVisible(const model::TStressPoint& stressPoint) const {
  return VisibleAt(FModel.FindInternalIdx(&stressPoint));
}

bool TProjectVisibilityStates::IsVisible(const model::TNode& node) const {
  return VisibleAt(FModel.FindInternalIdx(&node));
}

// Filter states are kept apart from visibilities: a stress point can be visible and still fail the
// filter, so neither answer replaces the other. A point without an entity passes.
bool TProjectVisibilityStates::PassesFilter(const model::TStressPoint& stressPoint) const {
  const int idx = FModel.FindInternalIdx(&stressPoint);
  return idx < 0 || FStates.FilterStates().GetStateAt(idx);
}

bool TProjectVisibilityStates::PassesFilter(const model::TNode& node) const {
  const int idx = FModel.FindInternalIdx(&node);
  return idx < 0 || FStates.FilterStates().GetStateAt(idx);
}

void TProjectVisibilityStates::SetFilterState(const model::TNode& node, bool passes) {
  FStates.FilterStates().SetState(&node, passes);
}

void TProjectVisibilityStates::SetFilterState(const model::TStressPoint& stressPoint, bool passes) {
  FStates.FilterStates().SetState(&stressPoint, passes);
}

// When there is no reaction force entity, or no state entities are built, StateEntityOf gives null
// and Visible turns that into true.
bool TProjectVisibilityStates::AreReactionForcesVisible() const {
  return Visible(FModel.StateEntityOf(FModel.EntityModel().ReactionForces()));
}

}  // namespace vrk::app
