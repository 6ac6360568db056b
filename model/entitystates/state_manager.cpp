#include "model/entitystates/state_manager.h"

#include <string>

#include "model/entitystates/leaf_state_tracker_factory.h"
#include "runtime/errors.h"

namespace vrk::model {

namespace {

int Contribution(TStateScore score, TStateScore maximum) {
  if (score == 0) return 0;
  return score == maximum ? 2 : 1;
}

// Runs "work" inside an update bracket that is closed also when it raises.
template <typename F>
void InBracket(TStateManager& manager, bool notify, F&& work) {
  manager.BeginUpdate();
  try {
    work();
  } catch (...) {
    manager.EndUpdate(notify);
    throw;
  }
  manager.EndUpdate(notify);
}

}  // namespace

// ---- TGlobalEntityStateTracker ----

TStateTracker TGlobalEntityStateTracker::GetStateTracker(const IStateEntity& entity) {
  const std::string key = entity.GetUniqueStringIdentification();
  const auto found = FStateTrackers.find(key);
  if (found != FStateTrackers.end()) return found->second;
  const TStateTracker tracker = TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&entity, FStateManager);
  FStateTrackers.emplace(key, tracker);
  return tracker;
}

void TGlobalEntityStateTracker::SetStateTracker(const IStateEntity& entity, const TStateTracker& value) {
  FStateTrackers.insert_or_assign(entity.GetUniqueStringIdentification(), value);
}

// ---- TStateAccessor ----

TTriState TStateAccessor::GetTriState(const IStateEntity& entity) const {
  return TStateManager::ScoreToTriState(FStateManager.Tracker(entity)[FStateType], entity);
}

namespace {
template <typename T>
bool StateOf(const TStateAccessor& accessor, const IStateModel* model, const T* object) {
  const IStateEntity* entity = model ? model->GetInternalEntity(object) : nullptr;
  return entity && accessor.GetState(*entity);
}
template <typename T>
IStateEntity* InternalOf(const IStateModel* model, const T* object) {
  return model ? model->GetInternalEntity(object) : nullptr;
}
}  // namespace

bool TStateAccessor::GetState(const TSoilElem* soilElem) const {
  return StateOf(*this, FStateManager.Model(), soilElem);
}
bool TStateAccessor::GetState(const TStructure* structure) const {
  return StateOf(*this, FStateManager.Model(), structure);
}
bool TStateAccessor::GetState(const TNode* node) const { return StateOf(*this, FStateManager.Model(), node); }
bool TStateAccessor::GetState(const TStressPoint* stressPoint) const {
  return StateOf(*this, FStateManager.Model(), stressPoint);
}

void TStateAccessor::SetState(IStateEntity& entity, bool state, bool) {
  InBracket(FStateManager, true, [&] { FStateManager.ApplyStates(entity, {state}, {FStateType}); });
}

void TStateAccessor::SetInternal(IStateEntity* entity, bool state) {
  if (entity) SetState(*entity, state, false);
}
void TStateAccessor::SetState(const TSoilElem* soilElem, bool state) {
  SetInternal(InternalOf(FStateManager.Model(), soilElem), state);
}
void TStateAccessor::SetState(const TStructure* structure, bool state) {
  SetInternal(InternalOf(FStateManager.Model(), structure), state);
}
void TStateAccessor::SetState(const TNode* node, bool state) {
  SetInternal(InternalOf(FStateManager.Model(), node), state);
}
void TStateAccessor::SetState(const TStressPoint* stressPoint, bool state) {
  SetInternal(InternalOf(FStateManager.Model(), stressPoint), state);
}

void TStateAccessor::ToggleState(IStateEntity& entity, bool actorIsUser) {
  SetState(entity, !GetState(entity), actorIsUser);
}

void TStateAccessor::ToggleState(std::type_index entityClass) {
  const IStateModel* model = FStateManager.Model();
  if (!model) return;
  InBracket(FStateManager, true, [&] {
    for (IStateEntity* entity : model->CreateEntityEnumerableByType(entityClass)) ToggleState(*entity, false);
  });
}

void TStateAccessor::SetStateByClass(std::type_index entityClass, bool state) {
  const IStateModel* model = FStateManager.Model();
  if (!model) return;
  InBracket(FStateManager, true, [&] {
    for (IStateEntity* entity : model->CreateEntityEnumerableByType(entityClass))
      if (!TLeafStateTrackerFactory::HasFactoryFunctionFor(entity)) SetState(*entity, state, false);
  });
}

void TStateAccessor::SetRootState(bool state) {
  if (IStateModel* model = FStateManager.Model())
    if (IStateEntity* root = model->Root()) SetState(*root, state, false);
}

// ---- TVisibilityAccessor ----

void TVisibilityAccessor::SetState(IStateEntity& entity, bool state, bool actorIsUser) {
  InBracket(FStateManager, true, [&] {
    FStateManager.ApplyStates(entity, {state, false}, {stVisibility, stAutomatic});
    if (actorIsUser) FStateManager.OnExplicitUserAction(entity);
  });
}

void TVisibilityAccessor::ToggleState(IStateEntity& entity, bool actorIsUser) {
  if (FStateManager.AutomaticStates().GetState(entity))
    SetState(entity, GetTriState(entity) == sFalse, actorIsUser);
  else
    FStateManager.AutomaticStates().SetState(entity, true, actorIsUser);
  FStateManager.OnExplicitUserAction(entity);
}

// ---- TStateManager ----

TStateManager::TStateManager() {
  FGlobalEntityStateTracker = std::make_unique<TGlobalEntityStateTracker>(*this);
  runtime::TMulticastEventManager::Register(this);
  FOnStateChanged = std::make_unique<runtime::TMulticastEvent<TStateChangedEvent>>();
  FActiveStates = std::make_unique<TStateAccessor>(*this, stActive);
  FAutomaticStates = std::make_unique<TStateAccessor>(*this, stAutomatic);
  FVisibilities = std::make_unique<TVisibilityAccessor>(*this);
  FFilterStates = std::make_unique<TStateAccessor>(*this, stFiltered);
}

TStateManager::~TStateManager() {
  FOnStateChanged.reset();
  runtime::TMulticastEventManager::Unregister(this);
}

TStateScore TStateManager::GetMaxScore(const IStateEntity& entity) {
  return entity.IsLeaf() ? 2 : 2 * entity.ChildCount();
}

TTriState TStateManager::ScoreToTriState(TStateScore score, const IStateEntity& entity) {
  if (score == 0) return sFalse;
  return score == GetMaxScore(entity) ? sTrue : sMixed;
}

int TStateManager::GetTriStateDelta(TStateScore oldScore, TStateScore newScore, TStateScore maximum) {
  if (oldScore == newScore) return 0;
  return Contribution(newScore, maximum) - Contribution(oldScore, maximum);
}

TStateTracker& TStateManager::MutableTracker(const IStateEntity& entity) {
  const int index = entity.Idx();
  if (!FEntityStateTracker || index < 0 || index >= static_cast<int>(FEntityStateTracker->size()))
    throw runtime::EIndexOutOfBounds("entity index " + std::to_string(index) + " lies outside the state list (" +
                                     std::to_string(FEntityStateTracker ? FEntityStateTracker->size() : 0) +
                                     " entities)");
  return (*FEntityStateTracker)[static_cast<std::size_t>(index)];
}

const TStateTracker& TStateManager::Tracker(const IStateEntity& entity) const {
  return const_cast<TStateManager*>(this)->MutableTracker(entity);
}

void TStateManager::UpdateActivityDerivedStates(const IStateEntity& entity, TStateTracker& tracker) const {
  tracker[stActive] = entity.IsActive() ? 2 : 0;
  if (tracker[stAutomatic] == 2) tracker[stVisibility] = tracker[stActive];
}

TStateTracker TStateManager::GetInitialLeafStateTracker(const IStateEntity& entity,
                                                        const TEntityStateTracker* previous) {
  if (entity.IsWaterLoadEntity() && FCurrentRootWaterLoadStateMayBePropagated &&
      FCurrentRootWaterLoadState[stAutomatic] != 2 && FCurrentRootWaterLoadState[stVisibility] != 1)
    return TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&entity, *this);
  const int previousIndex = entity.IdxInPreviousPhase();
  if (previous && previousIndex >= 0 && previousIndex < static_cast<int>(previous->size()))
    return (*previous)[static_cast<std::size_t>(previousIndex)];
  if (entity.HasPhaseDependentState()) return TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&entity, *this);
  return FGlobalEntityStateTracker->GetStateTracker(entity);
}

void TStateManager::RebuildLeafStateTrackers() {
  std::unique_ptr<TEntityStateTracker> previous = std::move(FEntityStateTracker);
  FEntityStateTracker =
      std::make_unique<TEntityStateTracker>(static_cast<std::size_t>(FModel->EntityCount()), TStateTracker{});
  for (int i = 0; i < FModel->EntityCount(); ++i) {
    const IStateEntity* leaf = FModel->Entity(i);
    if (!leaf || !leaf->IsLeaf()) continue;
    TStateTracker tracker = GetInitialLeafStateTracker(*leaf, previous.get());
    // The global tracker keeps the carried-over value, before activity
    // overwrites it.
    if (!leaf->HasPhaseDependentState()) FGlobalEntityStateTracker->SetStateTracker(*leaf, tracker);
    UpdateActivityDerivedStates(*leaf, tracker);
    MutableTracker(*leaf) = tracker;
    FStateChanged = true;
  }
}

void TStateManager::RecomputeCollectionStates() {
  if (FAfterUpdateActions.Contains(auaPropagation)) return;
  for (int i = 0; i < FModel->EntityCount(); ++i) {
    const IStateEntity* collection = FModel->Entity(i);
    if (!collection || collection->IsLeaf()) continue;
    TStateTracker scores{};
    for (int c = 0; c < collection->ChildCount(); ++c) {
      const IStateEntity& child = *collection->Child(c);
      const TStateTracker& childScores = Tracker(child);
      for (int t = 0; t < kStateTypeCount; ++t) scores[t] += ScoreToTriState(childScores[t], child);
    }
    MutableTracker(*collection) = scores;
    FStateChanged = true;
  }
}

void TStateManager::PropagateToParents(const IStateEntity& entity, const std::array<int, kStateTypeCount>& deltas) {
  if (FAfterUpdateActions.Contains(auaPropagation)) return;
  if (deltas == std::array<int, kStateTypeCount>{}) return;
  for (IStateEntity* parent : entity.GetParents()) {
    TStateTracker& scores = MutableTracker(*parent);
    std::array<int, kStateTypeCount> parentDeltas{};
    for (int t = 0; t < kStateTypeCount; ++t) {
      const TStateScore oldScore = scores[t];
      const TStateScore newScore = oldScore + deltas[t];
      scores[t] = newScore;
      parentDeltas[t] = GetTriStateDelta(oldScore, newScore, GetMaxScore(*parent));
    }
    FStateChanged = true;
    PropagateToParents(*parent, parentDeltas);
  }
}

void TStateManager::ApplyStatesToSubTree(IStateEntity& entity, const std::vector<bool>& values,
                                         const std::vector<TStateType>& stateTypes) {
  TStateTracker& scores = MutableTracker(entity);
  if (entity.IsLeaf()) {
    for (std::size_t i = 0; i < stateTypes.size(); ++i) scores[stateTypes[i]] = values[i] ? 2 : 0;
    UpdateActivityDerivedStates(entity, scores);
  } else {
    TStateTracker sums{};
    for (int c = 0; c < entity.ChildCount(); ++c) {
      IStateEntity& child = *entity.Child(c);
      ApplyStatesToSubTree(child, values, stateTypes);
      const TStateTracker& childScores = Tracker(child);
      for (int t = 0; t < kStateTypeCount; ++t) sums[t] += ScoreToTriState(childScores[t], child);
    }
    MutableTracker(entity) = sums;
  }
  FStateChanged = true;
}

void TStateManager::ApplyStates(IStateEntity& entity, const std::vector<bool>& values,
                                const std::vector<TStateType>& stateTypes) {
  if (!entity.IsSubTree()) {
    for (int c = 0; c < entity.ChildCount(); ++c) ApplyStates(*entity.Child(c), values, stateTypes);
    return;
  }
  const TStateTracker oldScores = Tracker(entity);
  ApplyStatesToSubTree(entity, values, stateTypes);
  const TStateTracker& newScores = Tracker(entity);
  std::array<int, kStateTypeCount> deltas{};
  for (int t = 0; t < kStateTypeCount; ++t)
    deltas[t] = GetTriStateDelta(oldScores[t], newScores[t], GetMaxScore(entity));
  PropagateToParents(entity, deltas);
}

void TStateManager::Initialize(IStateModel* model) {
  if (model) FModel = model;
  if (!FModel) return;
  FModel->Root();
  InBracket(*this, true, [&] {
    RebuildLeafStateTrackers();
    RecomputeCollectionStates();
  });
}

void TStateManager::Assign(const TStateManager& source) {
  FModel = source.FModel;
  CopyEntityStateTrackersFrom(source, true, true);
}

void TStateManager::CopyEntityStateTrackersFrom(const TStateManager& source, bool copyManagedStateTrackers,
                                                bool copyGlobalStateTrackers) {
  InBracket(*this, false, [&] {
    if (copyManagedStateTrackers && source.FEntityStateTracker)
      FEntityStateTracker = std::make_unique<TEntityStateTracker>(*source.FEntityStateTracker);
    if (copyGlobalStateTrackers && source.FGlobalEntityStateTracker)
      FGlobalEntityStateTracker->Assign(*source.FGlobalEntityStateTracker);
  });
}

void TStateManager::BeginUpdate(TAfterUpdateActionSet afterUpdateActions) {
  ++FUpdateCounter;
  FAfterUpdateActions = FAfterUpdateActions | afterUpdateActions;
}

void TStateManager::EndUpdate(bool triggerNotification) {
  if (--FUpdateCounter > 0) return;
  FUpdateCounter = 0;
  if (!triggerNotification || !FStateChanged) return;
  FStateChanged = false;
  if (FAfterUpdateActions.Contains(auaPropagation)) {
    FAfterUpdateActions.Exclude(auaPropagation);
    RecomputeCollectionStates();
  }
  // Changes made by handlers are announced by a later notifying bracket.
  InBracket(*this, false, [&] { FOnStateChanged->Notify()(); });
}

TStateTracker TStateManager::CaptureRootWaterLoadState() {
  TStateTracker tracker{0, 2, 0, 2};
  if (FModel)
    if (const IStateEntity* group = FModel->WaterloadsGroupEntity()) {
      tracker[stAutomatic] = AutomaticStates().GetTriState(*group);
      tracker[stVisibility] = Visibilities().GetTriState(*group);
    }
  if (tracker[stAutomatic] == 1 && tracker[stVisibility] != 1) tracker[stAutomatic] = 0;
  return tracker;
}

void TStateManager::SaveGlobalStateTrackers() {
  if (!FModel || !FEntityStateTracker) return;
  for (int i = 0; i < FModel->EntityCount(); ++i) {
    const IStateEntity* leaf = FModel->Entity(i);
    if (!leaf || !leaf->IsLeaf() || leaf->HasPhaseDependentState()) continue;
    if (leaf->Idx() < 0 || leaf->Idx() >= static_cast<int>(FEntityStateTracker->size())) continue;
    FGlobalEntityStateTracker->SetStateTracker(*leaf, Tracker(*leaf));
  }
}

void TStateManager::OnBeforeStepChange(IStateModel*, int, int) {
  if (FUserAppliedWaterloadVisibilityChanges || !FCurrentRootWaterLoadStateMayBePropagated) {
    FCurrentRootWaterLoadState = CaptureRootWaterLoadState();
    if (FUserAppliedWaterloadVisibilityChanges) FCurrentRootWaterLoadStateMayBePropagated = true;
  }
  SaveGlobalStateTrackers();
}

void TStateManager::OnStepChanged(IStateModel* model, int, int) {
  FHasPreviousStep = true;
  Initialize(model);
  FUserAppliedWaterloadVisibilityChanges = false;
}

void TStateManager::OnExplicitUserAction(const IStateEntity& entity) {
  if (!FModel) return;
  const IStateEntity* group = FModel->WaterloadsGroupEntity();
  if (group && (&entity == group || entity.HasParent(group))) FUserAppliedWaterloadVisibilityChanges = true;
}

}  // namespace vrk::model
