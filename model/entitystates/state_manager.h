#pragma once
// TStateManager keeps, for one entity tree, whether each entity is active in
// the current phase, whether its visibility follows its activity, whether
// it is visible and whether it passes the filter, as tri-states: a
// collection is mixed when its members differ. Changes go through the four
// accessors, touch the changed subtree and every parent chain above it, and
// are announced by one state-changed event at the end of the outermost
// update bracket. Across a change of step, entities present in both phases
// keep their states, entities whose states do not depend on the phase keep
// them by identity, and water loads can take over the state the user gave
// the water-load group.
//
// The leaves the model answers in bulk (IStateModel::DenseLeafCount) are
// kept as one byte each and walked by index; across a step change within
// the same mesh their states stay where they are and only their activity is
// read again. When the model's tree is the one of the last Initialize
// (IStateModel::Generation), every state stays where it is: only the
// leaves' activity is read again, and the collections are summed again only
// when an activity changed.
//
// Each view owns one manager; the model is not owned. Main thread only
// (the look-ups by index and mesh object only read, and may run on several
// threads while nothing changes the states). Reading or writing states
// before Initialize is not supported; an entity whose index lies outside
// the manager's list raises runtime::EIndexOutOfBounds.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "model/definitions/enum_set.h"
#include "model/entitystates/state_entity.h"
#include "model/entitystates/state_types.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::model {

class TStateManager;

enum TAfterUpdateAction : std::uint8_t { auaPropagation = 0 };
using TAfterUpdateActionSet = TEnumSet<TAfterUpdateAction, std::uint8_t>;
using TStateChangedEvent = runtime::TMethod<>;

// The states of every registered entity, at the entity's Idx: the leaves
// answered in bulk as one byte each (bit t set when the score of state
// type t is 2), the others as trackers.
struct TEntityStateTracker {
  int DenseCount = 0;
  std::vector<std::uint8_t> Dense;
  std::vector<TStateTracker> Objects;

  int Count() const { return DenseCount + static_cast<int>(Objects.size()); }
  // The scores at "idx" (0 .. Count - 1).
  TStateTracker At(int idx) const;
  static TStateTracker Unpack(std::uint8_t bits);
  // Bit t for a score of 2 (what a leaf's score can be).
  static std::uint8_t Pack(const TStateTracker& tracker);
};

// States of the entities whose class has no phase-dependent state, by the
// entity's identification text, carried across steps.
class TGlobalEntityStateTracker {
 public:
  explicit TGlobalEntityStateTracker(TStateManager& stateManager) : FStateManager(stateManager) {}
  void Assign(const TGlobalEntityStateTracker& source) { FStateTrackers = source.FStateTrackers; }
  // The stored tracker, else the leaf factory's default, stored first.
  TStateTracker GetStateTracker(const IStateEntity& entity);
  void SetStateTracker(const IStateEntity& entity, const TStateTracker& value);

 private:
  TStateManager& FStateManager;
  std::unordered_map<std::string, TStateTracker> FStateTrackers;
};

class TStateAccessor {
 public:
  TStateAccessor(TStateManager& stateManager, TStateType stateType)
      : FStateManager(stateManager), FStateType(stateType) {}
  virtual ~TStateAccessor() = default;
  TStateAccessor(const TStateAccessor&) = delete;
  TStateAccessor& operator=(const TStateAccessor&) = delete;

  TStateType StateType() const { return FStateType; }
  TTriState GetTriState(const IStateEntity& entity) const;
  bool GetState(const IStateEntity& entity) const { return GetTriState(entity) == sTrue; }
  // The same for the entity at an index, without its object.
  TTriState GetTriStateAt(int idx) const;
  bool GetStateAt(int idx) const { return GetTriStateAt(idx) == sTrue; }
  // The entity the registry keeps for the object; false when it has none.
  bool GetState(const TSoilElem* soilElem) const;
  bool GetState(const TStructure* structure) const;
  bool GetState(const TNode* node) const;
  bool GetState(const TStressPoint* stressPoint) const;

  // One notifying bracket around the change of the entity's subtree.
  virtual void SetState(IStateEntity& entity, bool state, bool actorIsUser);
  // The same for the entity at an index: a leaf answered in bulk is changed
  // without its object, any other entity through it.
  virtual void SetStateAt(int idx, bool state, bool actorIsUser);
  void SetState(const TSoilElem* soilElem, bool state);
  void SetState(const TStructure* structure, bool state);
  void SetState(const TNode* node, bool state);
  void SetState(const TStressPoint* stressPoint, bool state);
  virtual void ToggleState(IStateEntity& entity, bool actorIsUser);
  // Every entity of exactly that class, in one bracket.
  void ToggleState(std::type_index entityClass);
  // The same, skipping entities whose class has a leaf-tracker constructor.
  void SetStateByClass(std::type_index entityClass, bool state);
  void SetRootState(bool state);

 protected:
  TStateManager& FStateManager;
  TStateType FStateType;

 private:
  void SetInternal(int idx, bool state);
};

// Visibility set by hand switches automatic visibility off; toggling a
// manual visibility hands it back to activity.
class TVisibilityAccessor : public TStateAccessor {
 public:
  explicit TVisibilityAccessor(TStateManager& stateManager) : TStateAccessor(stateManager, stVisibility) {}
  void SetState(IStateEntity& entity, bool state, bool actorIsUser) override;
  void SetStateAt(int idx, bool state, bool actorIsUser) override;
  void ToggleState(IStateEntity& entity, bool actorIsUser) override;
  using TStateAccessor::SetState;
  using TStateAccessor::ToggleState;
};

class TStateManager {
 public:
  TStateManager();
  ~TStateManager();
  TStateManager(const TStateManager&) = delete;
  TStateManager& operator=(const TStateManager&) = delete;

  // Takes "model" when given (else keeps the current one) and rebuilds
  // every tracker from the model; fires the state-changed event once.
  void Initialize(IStateModel* model);
  void SwitchModel(IStateModel* model) { FModel = model; }
  // The source's model and trackers (no event).
  void Assign(const TStateManager& source);
  void CopyEntityStateTrackersFrom(const TStateManager& source, bool copyManagedStateTrackers,
                                   bool copyGlobalStateTrackers);

  void BeginUpdate(TAfterUpdateActionSet afterUpdateActions = {});
  // Closing the outermost bracket with "triggerNotification" fires the
  // event when something changed (running a deferred propagation first).
  void EndUpdate(bool triggerNotification);

  // The project manager's before-step-change and step-changed events.
  void OnBeforeStepChange(IStateModel* model, int newStep, int newPhase);
  void OnStepChanged(IStateModel* model, int step, int phase);
  // Notes a user's change of the water-load group or one of its members.
  void OnExplicitUserAction(const IStateEntity& entity);
  void OnExplicitUserActionAt(int idx);
  TStateScore GetCurrentRootWaterLoadState(TStateType stateType) const { return FCurrentRootWaterLoadState[stateType]; }

  TStateAccessor& ActiveStates() { return *FActiveStates; }
  TStateAccessor& AutomaticStates() { return *FAutomaticStates; }
  TStateAccessor& Visibilities() { return *FVisibilities; }
  TStateAccessor& FilterStates() { return *FFilterStates; }
  bool HasPreviousStep() const { return FHasPreviousStep; }
  runtime::TMulticastEvent<TStateChangedEvent>& OnStateChanged() { return *FOnStateChanged; }
  IStateModel* Model() const { return FModel; }

  // The number of entities the states are kept for.
  int EntityCount() const { return FEntityStateTracker ? FEntityStateTracker->Count() : 0; }

  // ---- used by the accessors ----
  TStateTracker Tracker(const IStateEntity& entity) const;
  TStateTracker TrackerAt(int idx) const;
  // The maximum score of the entity at an index, as Initialize found it.
  TStateScore MaxScoreAt(int idx) const;
  // Applies the values of the state types to the entity's subtree (or, when
  // the entity is no subtree, to its children's) and propagates the change
  // to the parents.
  void ApplyStates(IStateEntity& entity, const std::vector<bool>& values, const std::vector<TStateType>& stateTypes);
  void ApplyStatesAt(int idx, const std::vector<bool>& values, const std::vector<TStateType>& stateTypes);
  bool IsDenseLeaf(int idx) const { return FEntityStateTracker && idx >= 0 && idx < FEntityStateTracker->DenseCount; }
  // The bits of a leaf answered in bulk (IsDenseLeaf).
  std::uint8_t DenseBitsAt(int idx) const { return FEntityStateTracker->Dense[static_cast<std::size_t>(idx)]; }
  // Applies the values to each of the leaves at "indices" (other entities
  // as ApplyStates does) and then sums every collection again: one pass
  // for many leaves instead of a walk up the tree from each.
  void ApplyStatesToLeavesAt(const std::vector<int>& indices, const std::vector<bool>& values,
                             const std::vector<TStateType>& stateTypes);
  // The same for every leaf.
  void ApplyStatesToAllLeaves(const std::vector<bool>& values, const std::vector<TStateType>& stateTypes);

  static TStateScore GetMaxScore(const IStateEntity& entity);
  static TTriState ScoreToTriState(TStateScore score, const IStateEntity& entity);
  static TTriState ScoreToTriState(TStateScore score, TStateScore maximum);
  // The change of the entity's contribution (0, 1 or 2) to its parents.
  static int GetTriStateDelta(TStateScore oldScore, TStateScore newScore, TStateScore maximum);

 private:
  // What Initialize found of the entities that are objects: per entity
  // from DenseCount on whether it is a leaf and its maximum score.
  struct TShape {
    int DenseCount = 0;
    std::vector<std::uint8_t> IsLeaf;
    std::vector<TStateScore> MaxScore;
  };

  TStateTracker& MutableTracker(const IStateEntity& entity);
  TStateTracker& MutableObjectTracker(int idx);
  void UpdateActivityDerivedStates(const IStateEntity& entity, TStateTracker& tracker) const;
  // A water load that takes its initial tracker, the group's state having
  // been given by the user before the step change.
  bool TakesWaterLoadGroupState(const IStateEntity& entity) const;
  TStateTracker GetInitialLeafStateTracker(const IStateEntity& entity, const TEntityStateTracker* previous);
  void RebuildShape();
  void RebuildLeafStateTrackers();
  // Initialize over the tree of the last one: true when a leaf's states
  // changed.
  bool RefreshLeafStates();
  void RebuildDenseLeafStates(TEntityStateTracker& states, TEntityStateTracker* previous);
  void RecomputeCollectionStates();
  // The sums of the children's tri-states of a collection.
  TStateTracker SumChildStates(const IStateEntity& collection, std::vector<TIdxRun>& runs) const;
  void PropagateToParents(const IStateEntity& entity, const std::array<int, kStateTypeCount>& deltas);
  void PropagateToParentsOfDense(int idx, const std::array<int, kStateTypeCount>& deltas);
  void ApplyStatesToSubTree(IStateEntity& entity, const std::vector<bool>& values,
                            const std::vector<TStateType>& stateTypes);
  // A leaf answered in bulk: its bits, the activity kept.
  void ApplyStatesToDenseLeaf(int idx, const std::vector<bool>& values, const std::vector<TStateType>& stateTypes);
  TStateTracker CaptureRootWaterLoadState();
  void SaveGlobalStateTrackers();

  std::unique_ptr<TEntityStateTracker> FEntityStateTracker;
  std::shared_ptr<const TShape> FShape;
  std::unique_ptr<TGlobalEntityStateTracker> FGlobalEntityStateTracker;
  bool FHasPreviousStep = false;
  std::unique_ptr<runtime::TMulticastEvent<TStateChangedEvent>> FOnStateChanged;
  bool FStateChanged = false;
  int FUpdateCounter = 0;
  TAfterUpdateActionSet FAfterUpdateActions;
  TStateTracker FCurrentRootWaterLoadState{0, 0, 0, 2};
  bool FUserAppliedWaterloadVisibilityChanges = false;
  bool FCurrentRootWaterLoadStateMayBePropagated = false;
  std::unique_ptr<TStateAccessor> FActiveStates;
  std::unique_ptr<TStateAccessor> FAutomaticStates;
  std::unique_ptr<TVisibilityAccessor> FVisibilities;
  std::unique_ptr<TStateAccessor> FFilterStates;
  IStateModel* FModel = nullptr;
  // The model and its generation the trackers were built for last (0: none
  // known).
  const IStateModel* FInitializedModel = nullptr;
  std::uint64_t FInitializedGeneration = 0;
};

}  // namespace vrk::model
