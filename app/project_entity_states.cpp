#include "app/project_entity_states.h"

#include <set>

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
  int ChildCount() const override { return static_cast<int>(Children().size()); }
  model::IStateEntity* Child(int index) const override {
    return FOwner.StateEntityOf(Children()[static_cast<std::size_t>(index)]);
  }
  std::vector<model::IStateEntity*> GetParents() const override {
    std::vector<model::IStateEntity*> parents;
    for (const model::TEntityCollection* parent : FEntity.GetParents())
      if (model::IStateEntity* state = FOwner.StateEntityOf(parent)) parents.push_back(state);
    return parents;
  }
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
  const model::TEntityList& Children() const { return FEntity.GetChildren(); }

  TProjectStateModel& FOwner;
  model::TEntity& FEntity;
};

model::TEntity* ProjectEntityOf(const model::IStateEntity* stateEntity) {
  const auto* state = dynamic_cast<const TProjectStateEntity*>(stateEntity);
  return state != nullptr ? &state->Entity() : nullptr;
}

TProjectStateModel::TProjectStateModel(results::TDataModel& dataModel, model::TModel& entities)
    : FDataModel(dataModel), FModel(entities) {}

TProjectStateModel::~TProjectStateModel() = default;

model::IStateEntity* TProjectStateModel::Root() {
  const bool rebuild = FModel.IsOutOfDate() || FBuiltRoot == nullptr;
  model::TEntity* root = nullptr;
  try {
    root = FModel.Root();
  } catch (...) {
    // The tree of the last build is gone: so are its state entities.
    FEntities.clear();
    FBuiltRoot = nullptr;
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
    RebuildStateEntities();
  }
  return StateEntityOf(root);
}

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

void TProjectStateModel::RebuildStateEntities() {
  FEntities.clear();
  FEntities.resize(static_cast<std::size_t>(FModel.EntityCount()));
  for (model::TEntity* entity : FModel.Entities()) {
    const std::int32_t idx = entity->Idx();
    if (idx >= 0 && idx < static_cast<std::int32_t>(FEntities.size()))
      FEntities[static_cast<std::size_t>(idx)] = std::make_unique<TProjectStateEntity>(*this, *entity);
  }
}

model::IStateEntity* TProjectStateModel::StateEntityOf(const model::TEntity* entity) const {
  if (entity == nullptr) return nullptr;
  const std::int32_t idx = entity->Idx();
  if (idx < 0 || idx >= static_cast<std::int32_t>(FEntities.size())) return nullptr;
  TProjectStateEntity* state = FEntities[static_cast<std::size_t>(idx)].get();
  return state != nullptr && &state->Entity() == entity ? state : nullptr;
}

model::IStateEntity* TProjectStateModel::Entity(int index) const {
  if (index < 0 || index >= EntityCount())
    throw runtime::EIndexOutOfBounds("Entity index out of bounds: " + std::to_string(index));
  return FEntities[static_cast<std::size_t>(index)].get();
}

model::IStateEntity* TProjectStateModel::WaterloadsGroupEntity() const {
  return StateEntityOf(FModel.WaterloadsGroupEntity());
}

template <class T>
model::IStateEntity* TProjectStateModel::InternalEntity(const T* object) {
  if (object == nullptr || !EnsureBuilt() || FEntities.empty()) return nullptr;
  try {
    return StateEntityOf(FModel.CurrentRegistry().GetInternalEntity(*object));
  } catch (const runtime::EIndexOutOfBounds&) {
    // The object has no entity of its own.
    return nullptr;
  } catch (const model::EModelError&) {
    return nullptr;
  }
}

model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TSoilElem* soilElem) const {
  return const_cast<TProjectStateModel*>(this)->InternalEntity(soilElem);
}
model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TStructure* structure) const {
  return const_cast<TProjectStateModel*>(this)->InternalEntity(structure);
}
model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TNode* node) const {
  return const_cast<TProjectStateModel*>(this)->InternalEntity(node);
}
model::IStateEntity* TProjectStateModel::GetInternalEntity(const model::TStressPoint* stressPoint) const {
  return const_cast<TProjectStateModel*>(this)->InternalEntity(stressPoint);
}

model::IStateEntity* TProjectStateModel::GetNodeEntity(int index) const {
  const model::TNodeList& nodes = FDataModel.Nodes();
  return index >= 0 && index < nodes.Count() ? const_cast<TProjectStateModel*>(this)->InternalEntity(&nodes[index])
                                             : nullptr;
}

model::IStateEntity* TProjectStateModel::GetStressPointEntity(int index) const {
  const model::TStressPointList& points = FDataModel.StressPoints();
  return index >= 0 && index < points.Count()
             ? const_cast<TProjectStateModel*>(this)->InternalEntity(points.Items(index))
             : nullptr;
}

model::IStateEntity* TProjectStateModel::GetSoilElementEntity(int index) const {
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  return index >= 0 && index < elements.Count()
             ? const_cast<TProjectStateModel*>(this)->InternalEntity(elements.Items(index))
             : nullptr;
}

int TProjectStateModel::SoilElementCount() const { return FDataModel.SoilElementList().Count(); }

std::vector<model::IStateEntity*> TProjectStateModel::CreateEntityEnumerableByType(std::type_index entityClass) const {
  std::vector<model::IStateEntity*> result;
  for (const auto& state : FEntities)
    if (state && std::type_index(typeid(state->Entity())) == entityClass) result.push_back(state.get());
  return result;
}

// ---- TProjectVisibilityStates ----

TProjectVisibilityStates::TProjectVisibilityStates(TProjectStateModel& model) : FModel(model) {
  FStates.Initialize(&model);
}

TProjectVisibilityStates::~TProjectVisibilityStates() = default;

int TProjectVisibilityStates::EntityCount() const { return FModel.EntityCount(); }

std::string TProjectVisibilityStates::EntityName(int entity) const {
  const model::IStateEntity* state = FModel.Entity(entity);
  return state != nullptr ? state->Name() : std::string();
}

bool TProjectVisibilityStates::EntityIsLeaf(int entity) const {
  const model::IStateEntity* state = FModel.Entity(entity);
  return state == nullptr || state->IsLeaf();
}

plot::TTriState TProjectVisibilityStates::GetTriState(int entity) const {
  const model::IStateEntity* state = FModel.Entity(entity);
  if (state == nullptr) return plot::TTriState::sTrue;
  return static_cast<plot::TTriState>(FStates.Visibilities().GetTriState(*state));
}

void TProjectVisibilityStates::SetVisibility(int entity, bool visible) {
  if (model::IStateEntity* state = FModel.Entity(entity)) FStates.Visibilities().SetState(*state, visible, false);
}

std::unique_ptr<plot::IVisibilityStates> TProjectVisibilityStates::Clone() const {
  auto copy = std::make_unique<TProjectVisibilityStates>(FModel);
  copy->FStates.CopyEntityStateTrackersFrom(FStates, true, true);
  return copy;
}

std::vector<model::IStateEntity*> TProjectVisibilityStates::EntitiesOf(plot::TGlobalEntityKind kind) const {
  std::vector<model::IStateEntity*> result;
  if (!FModel.EnsureBuilt()) return result;
  const model::TModel& entities = FModel.EntityModel();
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

plot::TTriState TProjectVisibilityStates::TriStateOf(plot::TGlobalEntityKind kind) const {
  const std::vector<model::IStateEntity*> entities = EntitiesOf(kind);
  if (entities.empty()) return plot::TTriState::sTrue;
  const auto first = static_cast<plot::TTriState>(FStates.Visibilities().GetTriState(*entities.front()));
  for (const model::IStateEntity* entity : entities)
    if (static_cast<plot::TTriState>(FStates.Visibilities().GetTriState(*entity)) != first)
      return plot::TTriState::sMixed;
  return first;
}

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
  // Elements of one entity (a cluster) name it once.
  std::vector<model::IStateEntity*> entities;
  std::set<model::IStateEntity*> named;
  const int count = FModel.SoilElementCount();
  for (int i = 0; i < count; ++i)
    if (model::IStateEntity* entity = FModel.GetSoilElementEntity(i); entity != nullptr && named.insert(entity).second)
      entities.push_back(entity);
  FStates.BeginUpdate();
  try {
    for (model::IStateEntity* entity : entities) FStates.Visibilities().SetState(*entity, visible, false);
  } catch (...) {
    FStates.EndUpdate(true);
    throw;
  }
  FStates.EndUpdate(true);
}

void TProjectVisibilityStates::BeforeStepChange(int newStep, int newPhase) {
  FStates.OnBeforeStepChange(&FModel, newStep, newPhase);
}

void TProjectVisibilityStates::StepChanged(int step, int phase) { FStates.OnStepChanged(&FModel, step, phase); }

bool TProjectVisibilityStates::Visible(const model::IStateEntity* entity) const {
  return entity == nullptr || FStates.Visibilities().GetState(*entity);
}

bool TProjectVisibilityStates::IsVisible(const model::TStructure& structure) const {
  return Visible(FModel.GetInternalEntity(&structure));
}

bool TProjectVisibilityStates::IsVisible(const model::TSoilElem& soilElem) const {
  return Visible(FModel.GetInternalEntity(&soilElem));
}

bool TProjectVisibilityStates::IsVisible(const model::TStressPoint& stressPoint) const {
  return Visible(FModel.GetInternalEntity(&stressPoint));
}

bool TProjectVisibilityStates::IsVisible(const model::TNode& node) const {
  return Visible(FModel.GetInternalEntity(&node));
}

bool TProjectVisibilityStates::PassesFilter(const model::TStressPoint& stressPoint) const {
  const model::IStateEntity* entity = FModel.GetInternalEntity(&stressPoint);
  return entity == nullptr || FStates.FilterStates().GetState(*entity);
}

bool TProjectVisibilityStates::PassesFilter(const model::TNode& node) const {
  const model::IStateEntity* entity = FModel.GetInternalEntity(&node);
  return entity == nullptr || FStates.FilterStates().GetState(*entity);
}

void TProjectVisibilityStates::SetFilterState(const model::TNode& node, bool passes) {
  FStates.FilterStates().SetState(&node, passes);
}

void TProjectVisibilityStates::SetFilterState(const model::TStressPoint& stressPoint, bool passes) {
  FStates.FilterStates().SetState(&stressPoint, passes);
}

bool TProjectVisibilityStates::AreReactionForcesVisible() const {
  return Visible(FModel.StateEntityOf(FModel.EntityModel().ReactionForces()));
}

}  // namespace vrk::app
