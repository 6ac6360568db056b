/*
 * Keeps a score per state type for each entity of the model's tree: 0 or 2 for a leaf, the sum of
 * the children's tri-states for a collection. Initialize takes the tree's shape, then the leaves'
 * states, then sums the collections, each stage reading the one before. A change runs down from
 * ApplyStates to the leaves and back up as tri-state deltas. Leaves answered in bulk are held as
 * one byte of bits, the others as full trackers, under one index range. Update brackets gather
 * changes into one notification, and the step-change calls carry the water-load group's state
 * onward.
 */
#include "model/entitystates/state_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/entitystates/leaf_state_tracker_factory.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"

namespace vrk::model {

namespace {

// What an entity with this score adds to its parent's score: 0 for false, 1 for mixed, 2 for true.
// With a maximum of 6, a score of 4 adds 1. Zero is tested first, so an empty collection, whose
// maximum is 0 too, counts as false.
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
    // The counter has to come down before the exception leaves; otherwise the manager would stay
    // inside an update and later brackets would never announce anything. With "notify" set,
    // changes made before the exception are still announced.
    manager.EndUpdate(notify);
    throw;
  }
  manager.EndUpdate(notify);
}

constexpr std::uint8_t Bit(int stateType) { return static_cast<std::uint8_t>(1u << stateType); }
constexpr std::uint8_t kActiveBit = Bit(stActive);
constexpr std::uint8_t kAutomaticBit = Bit(stAutomatic);
constexpr std::uint8_t kVisibilityBit = Bit(stVisibility);

// A dense leaf's activity is the model's: the active bit is set from it,
// and visibility follows it while automatic.
constexpr std::uint8_t WithActivity(std::uint8_t bits, bool active) {
  bits = active ? (bits | kActiveBit) : (bits & ~kActiveBit);
  // The automatic bit decides: an automatic leaf that becomes inactive loses its visibility bit,
  // while one with automatic off keeps whatever visibility it was given.
  if ((bits & kAutomaticBit) != 0) bits = active ? (bits | kVisibilityBit) : (bits & ~kVisibilityBit);
  return bits;
}

// A change of state types as bits to clear and bits to set.
struct TDenseChange {
  std::uint8_t Clear = 0;
  std::uint8_t Set = 0;
};

// Folds the requested values into two masks that never share a bit, as each step removes the bit
// from the opposite mask. If a state type is listed twice, the last value wins. "values" needs at
// least as many entries as "stateTypes".
TDenseChange DenseChangeOf(const std::vector<bool>& values, const std::vector<TStateType>& stateTypes) {
  TDenseChange change;
  for (std::size_t i = 0; i < stateTypes.size(); ++i) {
    const std::uint8_t bit = Bit(stateTypes[i]);
    change.Set = values[i] ? (change.Set | bit) : (change.Set & ~bit);
    change.Clear = values[i] ? (change.Clear & ~bit) : (change.Clear | bit);
  }
  return change;
}

// WithActivity without branches ("active" is the activity as a byte, zero
// for inactive), so that a loop over many leaves runs on whole vectors of
// them.
constexpr std::uint8_t WithActivityByte(std::uint8_t bits, std::uint8_t active) {
  // Any non-zero byte counts as active. Changed relies on this, as it passes the masked active bit
  // itself and not a 0 or 1.
  const unsigned on = active != 0 ? 1u : 0u;
  const unsigned withActive = (bits & ~unsigned{kActiveBit}) | (on << stActive);
  // Visibility follows the activity where the bits are automatic.
  const unsigned follows = (0u - ((withActive >> stAutomatic) & 1u)) & kVisibilityBit;
  // "follows" is the visibility bit for an automatic leaf and 0 for any other: subtracting 1 from
  // 0 gives all ones, subtracting 0 gives none. With 0, both terms leave the visibility as it was.
  return static_cast<std::uint8_t>((withActive & ~follows) | ((on << stVisibility) & follows));
}

// The activity stays the model's.
constexpr std::uint8_t Changed(std::uint8_t bits, TDenseChange change) {
  // The activity is read from the bits before the change, so a request to set or clear the active
  // state has no effect here. Visibility is derived again afterwards: hiding an active leaf that
  // is still automatic leaves it visible, so the automatic bit must be cleared in the same change.
  return WithActivityByte(static_cast<std::uint8_t>((bits & ~change.Clear) | change.Set),
                          static_cast<std::uint8_t>(bits & kActiveBit));
}

// WithActivityByte is WithActivity for every byte and activity.
constexpr bool WithActivityByteIsWithActivity() {
  for (unsigned bits = 0; bits < 256; ++bits)
    for (unsigned active = 0; active < 256; ++active)
      if (WithActivityByte(static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(active)) !=
          WithActivity(static_cast<std::uint8_t>(bits), active != 0))
        return false;
  return true;
}
// Checks all 65,536 pairs of bits and activity at compile time, so a change to one of the two
// functions that is not made in the other stops the build.
static_assert(WithActivityByteIsWithActivity());

// WithActivityByte for "count" leaves in a row, each with its activity
// byte; "bits" and "active" do not overlap, so the loop runs on whole
// vectors of leaves.
void WithActivityAll(std::uint8_t* __restrict bits, const std::uint8_t* __restrict active, int count) {
  for (int i = 0; i < count; ++i) bits[i] = WithActivityByte(bits[i], active[i]);
}

// Changed for "count" leaves in a row.
void ChangeAll(std::uint8_t* bits, std::int64_t count, TDenseChange change) {
  for (std::int64_t i = 0; i < count; ++i) bits[i] = Changed(bits[i], change);
}

// The leaves answered in bulk are walked in blocks of this many.
constexpr int kDenseBlock = 1 << 14;

[[noreturn]] void FailOutsideStates(int index, int count) {
  throw runtime::EIndexOutOfBounds("entity index " + std::to_string(index) + " lies outside the state list (" +
                                   std::to_string(count) + " entities)");
}

}  // namespace

// ---- TEntityStateTracker ----

TStateTracker TEntityStateTracker::Unpack(std::uint8_t bits) {
  TStateTracker tracker{};
  for (int t = 0; t < kStateTypeCount; ++t) tracker[t] = (bits & Bit(t)) != 0 ? 2 : 0;
  return tracker;
}

// A state's bit is set for a score of 2 alone; a score of 1 packs like 0. The round trip through
// Unpack therefore holds for trackers made of 0 and 2.
std::uint8_t TEntityStateTracker::Pack(const TStateTracker& tracker) {
  std::uint8_t bits = 0;
  for (int t = 0; t < kStateTypeCount; ++t)
    if (tracker[t] == 2) bits |= Bit(t);
  return bits;
}

// One index range covers both stores: with a DenseCount of 100, index 99 is a byte of Dense and
// index 103 is Objects[3]. The index is not checked here; TrackerAt checks it first.
TStateTracker TEntityStateTracker::At(int idx) const {
  if (idx < DenseCount) return Unpack(Dense[static_cast<std::size_t>(idx)]);
  return Objects[static_cast<std::size_t>(idx - DenseCount)];
}

// ---- TGlobalEntityStateTracker ----

TStateTracker TGlobalEntityStateTracker::GetStateTracker(const IStateEntity& entity) {
  // The key is the entity's identifying text and not its index, because the index may differ after
  // the tree is rebuilt while the text stays the same across phases.
  const std::string key = entity.GetUniqueStringIdentification();
  const auto found = FStateTrackers.find(key);
  if (found != FStateTrackers.end()) return found->second;
  const TStateTracker tracker = TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&entity, FStateManager);
  // Stored at once, so that the next request for the same text gets this tracker and does not run
  // the constructor again.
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

TTriState TStateAccessor::GetTriStateAt(int idx) const {
  // A leaf held as bits has no mixed state, so its bit alone decides and the model is not asked
  // for the entity object.
  if (FStateManager.IsDenseLeaf(idx)) return (FStateManager.DenseBitsAt(idx) & Bit(FStateType)) != 0 ? sTrue : sFalse;
  return TStateManager::ScoreToTriState(FStateManager.TrackerAt(idx)[FStateType], FStateManager.MaxScoreAt(idx));
}

namespace {
// Without a model, for a null object or for an object that has no entity, the answer is false. The
// lookup goes by index, so no entity object is needed for a mesh object.
template <typename T>
bool StateOf(const TStateAccessor& accessor, const TStateManager& manager, const T* object) {
  const IStateModel* model = manager.Model();
  const int idx = model != nullptr && object != nullptr ? model->FindInternalIdx(object) : -1;
  return idx >= 0 && accessor.GetStateAt(idx);
}
template <typename T>
int InternalIdxOf(const IStateModel* model, const T* object) {
  return model != nullptr && object != nullptr ? model->FindInternalIdx(object) : -1;
}
}  // namespace

bool TStateAccessor::GetState(const TSoilElem* soilElem) const { return StateOf(*this, FStateManager, soilElem); }
bool TStateAccessor::GetState(const TStructure* structure) const { return StateOf(*this, FStateManager, structure); }
bool TStateAccessor::GetState(const TNode* node) const { return StateOf(*this, FStateManager, node); }
bool TStateAccessor::GetState(const TStressPoint* stressPoint) const {
  return StateOf(*this, FStateManager, stressPoint);
}

// The last argument, which tells whether the user acts, is not used for this kind of state; the
// visibility accessor does use it. The bracket makes the whole change, with its propagation, one
// notification.
void TStateAccessor::SetState(IStateEntity& entity, bool state, bool) {
  InBracket(FStateManager, true, [&] { FStateManager.ApplyStates(entity, {state}, {FStateType}); });
}

void TStateAccessor::SetStateAt(int idx, bool state, bool) {
  InBracket(FStateManager, true, [&] { FStateManager.ApplyStatesAt(idx, {state}, {FStateType}); });
}

// A negative index stands for a mesh object without an entity, and setting its state does nothing.
void TStateAccessor::SetInternal(int idx, bool state) {
  if (idx >= 0) SetStateAt(idx, state, false);
}
void TStateAccessor::SetState(const TSoilElem* soilElem, bool state) {
  SetInternal(InternalIdxOf(FStateManager.Model(), soilElem), state);
}
void TStateAccessor::SetState(const TStructure* structure, bool state) {
  SetInternal(InternalIdxOf(FStateManager.Model(), structure), state);
}
void TStateAccessor::SetState(const TNode* node, bool state) {
  SetInternal(InternalIdxOf(FStateManager.Model(), node), state);
}
void TStateAccessor::SetState(const TStressPoint* stressPoint, bool state) {
  SetInternal(InternalIdxOf(FStateManager.Model(), stressPoint), state);
}

void TStateAccessor::ToggleState(IStateEntity& entity, bool actorIsUser) {
  SetState(entity, !GetState(entity), actorIsUser);
}

void TStateAccessor::ToggleState(std::type_index entityClass) {
  const IStateModel* model = FStateManager.Model();
  if (!model) return;
  // The outer bracket holds back the notification of each single toggle, so listeners hear once
  // after the last entity.
  InBracket(FStateManager, true, [&] {
    for (IStateEntity* entity : model->CreateEntityEnumerableByType(entityClass)) ToggleState(*entity, false);
  });
}

// Entities whose class has a registered tracker constructor are passed over, so a class-wide
// change leaves them alone. The class matches exactly, both in the enumeration and in the
// constructor lookup.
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
    // Both states have to change in one call. If automatic stayed on, the leaf would take its
    // visibility from its activity again and the requested value would be lost.
    FStateManager.ApplyStates(entity, {state, false}, {stVisibility, stAutomatic});
    if (actorIsUser) FStateManager.OnExplicitUserAction(entity);
  });
}

void TVisibilityAccessor::SetStateAt(int idx, bool state, bool actorIsUser) {
  InBracket(FStateManager, true, [&] {
    FStateManager.ApplyStatesAt(idx, {state, false}, {stVisibility, stAutomatic});
    if (actorIsUser) FStateManager.OnExplicitUserActionAt(idx);
  });
}

// Alternates between automatic and an explicit state. While automatic is on, a hidden entity is
// shown and a visible or mixed one is hidden, which also turns automatic off; the next toggle
// turns automatic on again and visibility follows activity.
void TVisibilityAccessor::ToggleState(IStateEntity& entity, bool actorIsUser) {
  if (FStateManager.AutomaticStates().GetState(entity))
    SetState(entity, GetTriState(entity) == sFalse, actorIsUser);
  else
    FStateManager.AutomaticStates().SetState(entity, true, actorIsUser);
  // Needed for the branch that turns automatic on, as that goes through the plain accessor, which
  // records no user action.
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
  // The event goes before the manager is unregistered, the reverse of the order in the
  // constructor.
  FOnStateChanged.reset();
  runtime::TMulticastEventManager::Unregister(this);
}

// Each child can add at most 2, so a collection of three children has a maximum of 6. A collection
// without children has a maximum of 0.
TStateScore TStateManager::GetMaxScore(const IStateEntity& entity) {
  return entity.IsLeaf() ? 2 : 2 * entity.ChildCount();
}

// With a maximum of 6, a score of 6 is true, 1 to 5 is mixed and 0 is false. The test for 0 comes
// first because an empty collection has both a score and a maximum of 0.
TTriState TStateManager::ScoreToTriState(TStateScore score, TStateScore maximum) {
  if (score == 0) return sFalse;
  return score == maximum ? sTrue : sMixed;
}

TTriState TStateManager::ScoreToTriState(TStateScore score, const IStateEntity& entity) {
  // Answers false without asking the entity for its child count.
  if (score == 0) return sFalse;
  return ScoreToTriState(score, GetMaxScore(entity));
}

// The change a parent has to add to its own score. With a maximum of 6, going from 4 to 6 turns
// mixed into true and gives 1; going from 2 to 4 stays mixed and gives 0, which ends the
// propagation there.
int TStateManager::GetTriStateDelta(TStateScore oldScore, TStateScore newScore, TStateScore maximum) {
  if (oldScore == newScore) return 0;
  return Contribution(newScore, maximum) - Contribution(oldScore, maximum);
}

TStateTracker TStateManager::TrackerAt(int idx) const {
  const int count = EntityCount();
  if (idx < 0 || idx >= count) FailOutsideStates(idx, count);
  return FEntityStateTracker->At(idx);
}

TStateTracker& TStateManager::MutableObjectTracker(int idx) {
  const int count = EntityCount();
  // Leaves held as bits are refused as well, since there is no stored tracker to refer to. The
  // reference holds until the trackers are rebuilt or copied over.
  if (idx < 0 || idx >= count || idx < FEntityStateTracker->DenseCount) FailOutsideStates(idx, count);
  return FEntityStateTracker->Objects[static_cast<std::size_t>(idx - FEntityStateTracker->DenseCount)];
}

TStateTracker& TStateManager::MutableTracker(const IStateEntity& entity) { return MutableObjectTracker(entity.Idx()); }

TStateTracker TStateManager::Tracker(const IStateEntity& entity) const { return TrackerAt(entity.Idx()); }

TStateScore TStateManager::MaxScoreAt(int idx) const {
  if (IsDenseLeaf(idx)) return 2;
  // The shape already knows the maximum, so the model is asked only for an index the shape does
  // not cover. An entity the model cannot give counts as a leaf, with a maximum of 2.
  if (FShape && idx >= FShape->DenseCount && idx - FShape->DenseCount < static_cast<int>(FShape->MaxScore.size()))
    return FShape->MaxScore[static_cast<std::size_t>(idx - FShape->DenseCount)];
  const IStateEntity* entity = FModel != nullptr ? FModel->Entity(idx) : nullptr;
  return entity != nullptr ? GetMaxScore(*entity) : 2;
}

// Meant for leaves: it overwrites the active score with the entity's own activity, so an active
// state requested just before does not last. It must run after the automatic score is final, as
// that decides whether visibility follows.
void TStateManager::UpdateActivityDerivedStates(const IStateEntity& entity, TStateTracker& tracker) const {
  tracker[stActive] = entity.IsActive() ? 2 : 0;
  if (tracker[stAutomatic] == 2) tracker[stVisibility] = tracker[stActive];
}

bool TStateManager::TakesWaterLoadGroupState(const IStateEntity& entity) const {
  // The group's state is handed on when it says something definite: it is not fully automatic and
  // its visibility is not mixed. A mixed visibility (1) gives no single value for the new loads,
  // so they go through the ordinary lookup.
  return entity.IsWaterLoadEntity() && FCurrentRootWaterLoadStateMayBePropagated &&
         FCurrentRootWaterLoadState[stAutomatic] != 2 && FCurrentRootWaterLoadState[stVisibility] != 1;
}

// The sources are tried in order of precedence: the water-load group's state, the tracker at the
// entity's index in the previous build, a fresh tracker for phase-dependent classes, and the
// global tracker for the rest. The previous index is checked against the old count, since the old
// list may be shorter or absent.
TStateTracker TStateManager::GetInitialLeafStateTracker(const IStateEntity& entity,
                                                        const TEntityStateTracker* previous) {
  if (TakesWaterLoadGroupState(entity)) return TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&entity, *this);
  const int previousIndex = entity.IdxInPreviousPhase();
  if (previous && previousIndex >= 0 && previousIndex < previous->Count()) return previous->At(previousIndex);
  if (entity.HasPhaseDependentState()) return TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&entity, *this);
  return FGlobalEntityStateTracker->GetStateTracker(entity);
}

void TStateManager::RebuildShape() {
  // A new shape is built and swapped in at the end, and the old one is not altered.
  // CopyEntityStateTrackersFrom shares the pointer between managers, so changing a shape in place
  // would change it for another manager too.
  auto shape = std::make_shared<TShape>();
  const int count = FModel->EntityCount();
  shape->DenseCount = std::clamp(FModel->DenseLeafCount(), 0, count);
  const auto objects = static_cast<std::size_t>(count - shape->DenseCount);
  shape->IsLeaf.assign(objects, 1);
  shape->MaxScore.assign(objects, 2);
  for (int i = shape->DenseCount; i < count; ++i) {
    const IStateEntity* entity = FModel->Entity(i);
    // An index without an entity keeps the preset values, leaf and maximum 2, so the collection
    // pass skips it.
    if (!entity || entity->IsLeaf()) continue;
    const auto at = static_cast<std::size_t>(i - shape->DenseCount);
    shape->IsLeaf[at] = 0;
    shape->MaxScore[at] = 2 * entity->ChildCount();
  }
  FShape = std::move(shape);
}

void TStateManager::RebuildDenseLeafStates(TEntityStateTracker& states, TEntityStateTracker* previous) {
  const int count = states.DenseCount;
  if (count == 0) return;
  // Within one mesh a leaf keeps its index: its states stay where they are.
  const bool carried = previous != nullptr && FModel->DenseLeavesKeepIndices();
  if (carried && previous->DenseCount == count) {
    // The bytes are moved and not copied, which empties the previous tracker. Its dense count goes
    // to 0 with them, so no leaf of it may be looked up by index from here on.
    states.Dense = std::move(previous->Dense);
    previous->DenseCount = 0;
  } else {
    const std::uint8_t initial = TEntityStateTracker::Pack(TLeafStateTrackerFactory::kDefaultLeafTracker);
    // Leaves beyond the previous build keep the default, while those with an index in it are
    // overwritten below. Without carried indices the old states belong to other leaves and are not
    // used.
    states.Dense.assign(static_cast<std::size_t>(count), initial);
    if (carried)
      for (int i = 0; i < count && i < previous->Count(); ++i)
        states.Dense[static_cast<std::size_t>(i)] = TEntityStateTracker::Pack(previous->At(i));
  }
  // The activity of the step, read in blocks on every core.
  std::uint8_t* bits = states.Dense.data();
  const IStateModel* model = FModel;
  // The block count is rounded up: 40,000 leaves make three blocks of 16,384, 16,384 and 7,232.
  // Each block writes its own stretch of bytes, so the blocks need no lock between them.
  runtime::ExecuteClaimedBlocks("Entity activity", (count + kDenseBlock - 1) / kDenseBlock, [&](int block) {
    std::uint8_t active[kDenseBlock];
    const int first = block * kDenseBlock;
    const int size = std::min(kDenseBlock, count - first);
    model->GetDenseLeafActivity(first, size, active);
    WithActivityAll(bits + first, active, size);
  });
  FStateChanged = true;
}

void TStateManager::RebuildLeafStateTrackers() {
  // From here until the new tracker is moved in at the end, the manager holds no entity states. A
  // registered tracker constructor called in between can use the captured water-load state, but
  // not the states of entities.
  std::unique_ptr<TEntityStateTracker> previous = std::move(FEntityStateTracker);
  auto states = std::make_unique<TEntityStateTracker>();
  const int count = FModel->EntityCount();
  states->DenseCount = FShape->DenseCount;
  // Objects (the "previous" lookups below) may read the dense states of the
  // previous build, so those are taken over after the objects.
  states->Objects.assign(static_cast<std::size_t>(count - states->DenseCount), TStateTracker{});
  for (int i = states->DenseCount; i < count; ++i) {
    // Collections keep a tracker of zeros here; RecomputeCollectionStates fills them once all
    // leaves are known.
    if (FShape->IsLeaf[static_cast<std::size_t>(i - states->DenseCount)] == 0) continue;
    const IStateEntity* leaf = FModel->Entity(i);
    if (!leaf) continue;
    TStateTracker tracker = GetInitialLeafStateTracker(*leaf, previous.get());
    // The global tracker keeps the carried-over value, before activity
    // overwrites it.
    if (!leaf->HasPhaseDependentState()) FGlobalEntityStateTracker->SetStateTracker(*leaf, tracker);
    UpdateActivityDerivedStates(*leaf, tracker);
    states->Objects[static_cast<std::size_t>(i - states->DenseCount)] = tracker;
    FStateChanged = true;
  }
  RebuildDenseLeafStates(*states, previous.get());
  FEntityStateTracker = std::move(states);
}

namespace {

using TSetBits = std::array<std::int64_t, kStateTypeCount>;

// Adds to "setBits" how many of the dense leaves' bytes have each state
// type's bit set, eight bytes at a time.
void CountSetBits(const std::uint8_t* bits, std::int64_t count, TSetBits& setBits) {
  constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
  constexpr std::uint64_t kByteLanes = 0x00FF00FF00FF00FFull;
  // A lane of a word holds one leaf's bit; 255 words fill a lane at most.
  constexpr std::int64_t kWordsPerFlush = 255;
  // Adds up the eight byte lanes of a word. Neighbours are first joined into four 16-bit lanes of
  // at most 510; the multiplication then gathers all four in the top 16 bits, where the largest
  // sum, 2,040, still fits.
  const auto laneSum = [](std::uint64_t lanes) {
    const std::uint64_t pairs = (lanes & kByteLanes) + ((lanes >> 8) & kByteLanes);
    return static_cast<std::int64_t>((pairs * 0x0001000100010001ull) >> 48);
  };
  std::int64_t i = 0;
  while (count - i >= 8) {
    // Stopping after 255 words keeps each byte lane from overflowing into its neighbour. With 20
    // leaves this takes two words, and the last four leaves are counted singly below.
    const std::int64_t words = std::min(kWordsPerFlush, (count - i) / 8);
    std::uint64_t lanes[kStateTypeCount] = {};
    for (std::int64_t w = 0; w < words; ++w, i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bits + i, sizeof word);
      // Shifting by the state type brings that type's bit to the bottom of each byte. The byte
      // order of the machine does not matter, as the lanes are summed.
      for (int t = 0; t < kStateTypeCount; ++t) lanes[t] += (word >> t) & kLowBits;
    }
    for (int t = 0; t < kStateTypeCount; ++t) setBits[t] += laneSum(lanes[t]);
  }
  for (; i < count; ++i)
    for (int t = 0; t < kStateTypeCount; ++t) setBits[t] += (bits[i] >> t) & 1;
}

// Children from this many on are counted on every core.
constexpr std::int32_t kParallelChildren = 1 << 17;
// The threshold of 131,072 children is four such blocks, so a parallel count has at least four
// blocks to share out.
constexpr std::int32_t kChildBlock = 1 << 15;

}  // namespace

// Each child adds its tri-state, not its score: a true, a false and a mixed child give 2 + 0 + 1 =
// 3 of a maximum of 6. Child collections must therefore be up to date already. "runs" is a buffer
// that the caller can reuse; its old content is dropped.
TStateTracker TStateManager::SumChildStates(const IStateEntity& collection, std::vector<TIdxRun>& runs) const {
  TStateTracker sums{};
  runs.clear();
  collection.AppendChildIdxRuns(runs);
  const TEntityStateTracker& states = *FEntityStateTracker;
  const int dense = states.DenseCount;
  const std::uint8_t* bits = states.Dense.data();
  const auto addOther = [&](std::int32_t idx) {
    const TStateTracker scores = TrackerAt(idx);
    const TStateScore maximum = MaxScoreAt(idx);
    for (int t = 0; t < kStateTypeCount; ++t) sums[t] += ScoreToTriState(scores[t], maximum);
  };
  // The children first .. first + size - 1 of the run: the set bits of
  // dense leaves are counted, the others handed to "other".
  const auto countRange = [&](const TIdxRun& run, std::int32_t first, std::int32_t size, TSetBits& setBits,
                              const auto& other) {
    // Without a list the run is a row of consecutive indices, so its bytes can be counted
    // directly. The end is worked out in 64 bits, as base plus count could overflow 32.
    if (run.List == nullptr && run.Base >= 0 && std::int64_t{run.Base} + run.Count <= dense) {
      CountSetBits(bits + run.Base + first, size, setBits);
      return;
    }
    // Counted in a local first: the blocks' counts lie side by side, and
    // adding to them child by child from several cores makes their cache
    // lines go back and forth between the cores.
    TSetBits counted{};
    for (std::int32_t i = first; i < first + size; ++i) {
      const std::int32_t idx = run.At(i);
      if (idx >= 0 && idx < dense)
        for (int t = 0; t < kStateTypeCount; ++t) counted[t] += (bits[idx] >> t) & 1;
      else
        other(idx);
    }
    for (int t = 0; t < kStateTypeCount; ++t) setBits[t] += counted[t];
  };
  for (const TIdxRun& run : runs) {
    TSetBits setBits{};
    if (run.Count < kParallelChildren) {
      countRange(run, 0, run.Count, setBits, addOther);
    } else {
      // Each block counts its own dense leaves (integer counts: their order
      // does not matter); the other children are added here after, in
      // order, as their states may need the model.
      const int blocks = (run.Count + kChildBlock - 1) / kChildBlock;
      std::vector<TSetBits> blockBits(static_cast<std::size_t>(blocks), TSetBits{});
      std::vector<std::vector<std::int32_t>> blockOthers(static_cast<std::size_t>(blocks));
      runtime::ExecuteClaimedBlocks("Collection states", blocks, [&](int block) {
        const auto at = static_cast<std::size_t>(block);
        const std::int32_t first = block * kChildBlock;
        countRange(run, first, std::min(kChildBlock, run.Count - first), blockBits[at],
                   [&](std::int32_t idx) { blockOthers[at].push_back(idx); });
      });
      // Back on the calling thread, the block counts are merged and the remaining children added,
      // which may ask the model for their maximum.
      for (int block = 0; block < blocks; ++block) {
        const auto at = static_cast<std::size_t>(block);
        for (int t = 0; t < kStateTypeCount; ++t) setBits[t] += blockBits[at][t];
        for (const std::int32_t idx : blockOthers[at]) addOther(idx);
      }
    }
    // A dense leaf adds sTrue (2) for a set bit, sFalse (0) otherwise.
    for (int t = 0; t < kStateTypeCount; ++t) sums[t] += static_cast<TStateScore>(2 * setBits[t]);
  }
  return sums;
}

void TStateManager::RecomputeCollectionStates() {
  // While a postponed propagation is pending the sums are left as they are; EndUpdate removes the
  // mark and calls this once for all changes.
  if (FAfterUpdateActions.Contains(auaPropagation)) return;
  if (!FShape || !FEntityStateTracker) return;
  std::vector<TIdxRun> runs;
  const int dense = FShape->DenseCount;
  const int count =
      std::min({FModel->EntityCount(), dense + static_cast<int>(FShape->IsLeaf.size()), FEntityStateTracker->Count()});
  // One ascending pass is enough because the model lists each collection after all of its
  // children, so a nested collection is summed before the one that holds it.
  for (int i = dense; i < count; ++i) {
    if (FShape->IsLeaf[static_cast<std::size_t>(i - dense)] != 0) continue;
    const IStateEntity* collection = FModel->Entity(i);
    if (!collection) continue;
    MutableObjectTracker(i) = SumChildStates(*collection, runs);
    FStateChanged = true;
  }
}

// Adds the deltas to each parent's score and passes on how far the parent's own tri-state moved.
// With two leaves under a parent, one going from 0 to 2 raises the parent from 0 to 2 of 4, now
// mixed, so the grandparent gets 1. The climb ends where no tri-state changes.
void TStateManager::PropagateToParents(const IStateEntity& entity, const std::array<int, kStateTypeCount>& deltas) {
  if (FAfterUpdateActions.Contains(auaPropagation)) return;
  if (deltas == std::array<int, kStateTypeCount>{}) return;
  if (IsDenseLeaf(entity.Idx())) {
    PropagateToParentsOfDense(entity.Idx(), deltas);
    return;
  }
  // An entity can lie in several collections, and each of them has counted it, so each gets the
  // same deltas.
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

void TStateManager::PropagateToParentsOfDense(int idx, const std::array<int, kStateTypeCount>& deltas) {
  if (FAfterUpdateActions.Contains(auaPropagation)) return;
  if (deltas == std::array<int, kStateTypeCount>{}) return;
  std::vector<int> parents;
  // The parents come as indices from the model, so the leaf's own object is not needed. From the
  // parents upwards the ordinary propagation takes over.
  FModel->GetDenseLeafParents(idx, parents);
  for (const int parentIdx : parents) {
    IStateEntity* parent = FModel->Entity(parentIdx);
    if (!parent) continue;
    TStateTracker& scores = MutableObjectTracker(parentIdx);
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

// Changes the leaf's byte and nothing above it. The caller has to bring the collections up to
// date, either with deltas or with a full recompute.
void TStateManager::ApplyStatesToDenseLeaf(int idx, const std::vector<bool>& values,
                                           const std::vector<TStateType>& stateTypes) {
  std::uint8_t& bits = FEntityStateTracker->Dense[static_cast<std::size_t>(idx)];
  bits = Changed(bits, DenseChangeOf(values, stateTypes));
  FStateChanged = true;
}

// Sets the leaves below the entity and sums the collections again on the way back up. The entity's
// own parents are not touched; ApplyStates compares the scores before and after and informs them.
void TStateManager::ApplyStatesToSubTree(IStateEntity& entity, const std::vector<bool>& values,
                                         const std::vector<TStateType>& stateTypes) {
  const int idx = entity.Idx();
  if (IsDenseLeaf(idx)) {
    ApplyStatesToDenseLeaf(idx, values, stateTypes);
    return;
  }
  TStateTracker& scores = MutableTracker(entity);
  if (entity.IsLeaf()) {
    for (std::size_t i = 0; i < stateTypes.size(); ++i) scores[stateTypes[i]] = values[i] ? 2 : 0;
    UpdateActivityDerivedStates(entity, scores);
  } else {
    std::vector<TIdxRun> runs;
    entity.AppendChildIdxRuns(runs);
    const TDenseChange change = DenseChangeOf(values, stateTypes);
    std::uint8_t* bits = FEntityStateTracker->Dense.data();
    const int dense = FEntityStateTracker->DenseCount;
    for (const TIdxRun& run : runs) {
      // A row of bulk leaves is changed in one loop over its bytes, without going through the
      // entities.
      if (run.List == nullptr && run.Base >= 0 && std::int64_t{run.Base} + run.Count <= dense) {
        ChangeAll(bits + run.Base, run.Count, change);
        FStateChanged = true;
        continue;
      }
      for (std::int32_t i = 0; i < run.Count; ++i) {
        const std::int32_t child = run.At(i);
        if (IsDenseLeaf(child)) {
          bits[child] = Changed(bits[child], change);
          FStateChanged = true;
        } else if (IStateEntity* object = FModel->Entity(child)) {
          ApplyStatesToSubTree(*object, values, stateTypes);
        }
      }
    }
    // Summed only after the loop, because the children's new states are needed and SumChildStates
    // refills "runs", which the loop was reading.
    MutableTracker(entity) = SumChildStates(entity, runs);
  }
  FStateChanged = true;
}

void TStateManager::ApplyStates(IStateEntity& entity, const std::vector<bool>& values,
                                const std::vector<TStateType>& stateTypes) {
  const int idx = entity.Idx();
  if (IsDenseLeaf(idx)) {
    ApplyStatesAt(idx, values, stateTypes);
    return;
  }
  // An entity that is no subtree does not take the change as a whole. Each child gets it
  // separately and informs its own parents, so this entity's score is updated through the
  // children's deltas.
  if (!entity.IsSubTree()) {
    std::vector<TIdxRun> runs;
    entity.AppendChildIdxRuns(runs);
    for (const TIdxRun& run : runs)
      for (std::int32_t i = 0; i < run.Count; ++i) {
        const std::int32_t child = run.At(i);
        if (IsDenseLeaf(child))
          ApplyStatesAt(child, values, stateTypes);
        else if (IStateEntity* object = FModel->Entity(child))
          ApplyStates(*object, values, stateTypes);
      }
    return;
  }
  // Taken as a copy before the change, since the delta for the parents needs the old scores and
  // the call below overwrites them.
  const TStateTracker oldScores = Tracker(entity);
  ApplyStatesToSubTree(entity, values, stateTypes);
  const TStateTracker newScores = Tracker(entity);
  std::array<int, kStateTypeCount> deltas{};
  const TStateScore maximum = GetMaxScore(entity);
  for (int t = 0; t < kStateTypeCount; ++t) deltas[t] = GetTriStateDelta(oldScores[t], newScores[t], maximum);
  PropagateToParents(entity, deltas);
}

void TStateManager::ApplyStatesAt(int idx, const std::vector<bool>& values, const std::vector<TStateType>& stateTypes) {
  if (!IsDenseLeaf(idx)) {
    IStateEntity* entity = FModel != nullptr ? FModel->Entity(idx) : nullptr;
    if (entity == nullptr) FailOutsideStates(idx, EntityCount());
    ApplyStates(*entity, values, stateTypes);
    return;
  }
  // A leaf is always a subtree of its own.
  const TStateTracker oldScores = TrackerAt(idx);
  ApplyStatesToDenseLeaf(idx, values, stateTypes);
  const TStateTracker newScores = TrackerAt(idx);
  std::array<int, kStateTypeCount> deltas{};
  // The maximum is 2 for a leaf, so a changed state gives a delta of 2 or -2 and an unchanged one
  // gives 0.
  for (int t = 0; t < kStateTypeCount; ++t) deltas[t] = GetTriStateDelta(oldScores[t], newScores[t], 2);
  PropagateToParentsOfDense(idx, deltas);
}

// Leaves are written without informing their parents, and one pass at the end sums all
// collections, which saves a climb through the tree for each leaf. A collection in the list takes
// the normal way through ApplyStates. No bracket is opened here, so the caller's bracket has to
// announce the change.
void TStateManager::ApplyStatesToLeavesAt(const std::vector<int>& indices, const std::vector<bool>& values,
                                          const std::vector<TStateType>& stateTypes) {
  bool recompute = false;
  for (const int idx : indices) {
    if (IsDenseLeaf(idx)) {
      ApplyStatesToDenseLeaf(idx, values, stateTypes);
      recompute = true;
      continue;
    }
    IStateEntity* entity = FModel != nullptr ? FModel->Entity(idx) : nullptr;
    if (entity == nullptr) FailOutsideStates(idx, EntityCount());
    if (!entity->IsLeaf()) {
      ApplyStates(*entity, values, stateTypes);
      continue;
    }
    TStateTracker& scores = MutableTracker(*entity);
    for (std::size_t i = 0; i < stateTypes.size(); ++i) scores[stateTypes[i]] = values[i] ? 2 : 0;
    UpdateActivityDerivedStates(*entity, scores);
    FStateChanged = true;
    recompute = true;
  }
  // The collections' sums follow from the leaves.
  if (recompute) RecomputeCollectionStates();
}

// Reaches the leaves directly by index, so IsSubTree plays no part. As in the other ways to change
// a state, activity stays the model's: the bulk leaves keep their active bit and the others read
// it from the entity again.
void TStateManager::ApplyStatesToAllLeaves(const std::vector<bool>& values, const std::vector<TStateType>& stateTypes) {
  if (!FModel || !FEntityStateTracker || !FShape) return;
  const TDenseChange change = DenseChangeOf(values, stateTypes);
  ChangeAll(FEntityStateTracker->Dense.data(), static_cast<std::int64_t>(FEntityStateTracker->Dense.size()), change);
  const int dense = FEntityStateTracker->DenseCount;
  const int count =
      std::min({FModel->EntityCount(), FEntityStateTracker->Count(), dense + static_cast<int>(FShape->IsLeaf.size())});
  for (int i = dense; i < count; ++i) {
    if (FShape->IsLeaf[static_cast<std::size_t>(i - dense)] == 0) continue;
    const IStateEntity* leaf = FModel->Entity(i);
    if (!leaf) continue;
    TStateTracker& scores = MutableObjectTracker(i);
    for (std::size_t t = 0; t < stateTypes.size(); ++t) scores[stateTypes[t]] = values[t] ? 2 : 0;
    UpdateActivityDerivedStates(*leaf, scores);
  }
  FStateChanged = true;
  RecomputeCollectionStates();
}

void TStateManager::Initialize(IStateModel* model) {
  // A null model keeps the one set before and refreshes its states; with no earlier model either,
  // nothing happens.
  if (model) FModel = model;
  if (!FModel) return;
  // Brings the tree up to date first, as the generation and the entity counts read below belong to
  // the tree it builds.
  FModel->Root();
  const std::uint64_t generation = FModel->Generation();
  // The short way needs proof that each index still means the same entity: the same model, the
  // same generation and matching counts. A generation of 0 tells nothing, so it leads to a full
  // rebuild.
  const bool sameTree = generation != 0 && FModel == FInitializedModel && generation == FInitializedGeneration &&
                        FShape && FEntityStateTracker && FEntityStateTracker->Count() == FModel->EntityCount() &&
                        FShape->DenseCount == FEntityStateTracker->DenseCount;
  // Left unknown while the trackers are rebuilt: one that raises half-way
  // leaves them for the next Initialize to rebuild.
  FInitializedModel = nullptr;
  FInitializedGeneration = 0;
  InBracket(*this, true, [&] {
    if (sameTree) {
      // The collections depend on the leaves alone, so they are summed again only if a leaf has
      // changed.
      if (RefreshLeafStates()) RecomputeCollectionStates();
      // Told as a rebuild is.
      FStateChanged = true;
    } else {
      RebuildShape();
      RebuildLeafStateTrackers();
      RecomputeCollectionStates();
    }
  });
  // Recorded after the bracket has closed, so the tree counts as initialised once the rebuild and
  // the handlers it notified have ended without raising.
  FInitializedModel = FModel;
  FInitializedGeneration = generation;
}

bool TStateManager::RefreshLeafStates() {
  // What RebuildLeafStateTrackers makes of a tree whose entities are all at
  // the index they had: the states carried over, the activity read again.
  TEntityStateTracker& states = *FEntityStateTracker;
  bool changed = false;
  const int count = states.Count();
  for (int i = states.DenseCount; i < count; ++i) {
    if (FShape->IsLeaf[static_cast<std::size_t>(i - states.DenseCount)] == 0) continue;
    const IStateEntity* leaf = FModel->Entity(i);
    if (!leaf) continue;
    TStateTracker& kept = states.Objects[static_cast<std::size_t>(i - states.DenseCount)];
    // The entity is at the index it had: what it had there is its previous
    // state (IdxInPreviousPhase tells the build before, not this one).
    TStateTracker tracker =
        TakesWaterLoadGroupState(*leaf) ? TLeafStateTrackerFactory::CreateLeafStateTrackerFor(leaf, *this) : kept;
    // As in the rebuild, the global tracker gets the state before the activity is written over it.
    if (!leaf->HasPhaseDependentState()) FGlobalEntityStateTracker->SetStateTracker(*leaf, tracker);
    UpdateActivityDerivedStates(*leaf, tracker);
    if (tracker != kept) changed = true;
    kept = tracker;
  }
  const int dense = states.DenseCount;
  if (dense == 0) return changed;
  // The activity of the step, read in blocks on every core; a block tells
  // whether any of its leaves changed.
  std::uint8_t* bits = states.Dense.data();
  const IStateModel* model = FModel;
  const int blocks = (dense + kDenseBlock - 1) / kDenseBlock;
  // One byte per block and not a vector of bool, whose packed elements could not be written by
  // several threads without a data race.
  std::vector<std::uint8_t> blockChanged(static_cast<std::size_t>(blocks), 0);
  runtime::ExecuteClaimedBlocks("Entity activity", blocks, [&](int block) {
    std::uint8_t active[kDenseBlock];
    std::uint8_t before[kDenseBlock];
    const int first = block * kDenseBlock;
    const int size = std::min(kDenseBlock, dense - first);
    model->GetDenseLeafActivity(first, size, active);
    // The old bytes are kept for comparison because the update works in place. Comparing whole
    // blocks tells whether the collections need a new sum.
    std::memcpy(before, bits + first, static_cast<std::size_t>(size));
    WithActivityAll(bits + first, active, size);
    blockChanged[static_cast<std::size_t>(block)] =
        std::memcmp(before, bits + first, static_cast<std::size_t>(size)) != 0;
  });
  for (const std::uint8_t block : blockChanged) changed = changed || block != 0;
  return changed;
}

// Takes over the model and both kinds of trackers. The handlers, the open update count and the
// captured water-load state remain this manager's own.
void TStateManager::Assign(const TStateManager& source) {
  FModel = source.FModel;
  CopyEntityStateTrackersFrom(source, true, true);
}

void TStateManager::CopyEntityStateTrackersFrom(const TStateManager& source, bool copyManagedStateTrackers,
                                                bool copyGlobalStateTrackers) {
  InBracket(*this, false, [&] {
    if (copyManagedStateTrackers && source.FEntityStateTracker) {
      // The states are copied, so the two managers can change them independently, while the shape
      // is shared. The generation goes along with them, so a later Initialize on the same tree can
      // take the short way.
      FEntityStateTracker = std::make_unique<TEntityStateTracker>(*source.FEntityStateTracker);
      FShape = source.FShape;
      FInitializedModel = source.FInitializedModel;
      FInitializedGeneration = source.FInitializedGeneration;
    }
    if (copyGlobalStateTrackers && source.FGlobalEntityStateTracker)
      FGlobalEntityStateTracker->Assign(*source.FGlobalEntityStateTracker);
  });
}

void TStateManager::BeginUpdate(TAfterUpdateActionSet afterUpdateActions) {
  ++FUpdateCounter;
  // The actions of nested brackets add up and stay pending until a notifying bracket carries them
  // out.
  FAfterUpdateActions = FAfterUpdateActions | afterUpdateActions;
}

void TStateManager::EndUpdate(bool triggerNotification) {
  // Inner brackets end here; the outermost one decides about the notification with its own
  // argument. The reset below keeps a surplus call from leaving the counter negative.
  if (--FUpdateCounter > 0) return;
  FUpdateCounter = 0;
  // A bracket that does not notify leaves the change mark and any postponed propagation in place
  // for a later one.
  if (!triggerNotification || !FStateChanged) return;
  FStateChanged = false;
  if (FAfterUpdateActions.Contains(auaPropagation)) {
    // The mark has to go first, since RecomputeCollectionStates returns at once while it is set.
    // The sums are then right before any handler reads them.
    FAfterUpdateActions.Exclude(auaPropagation);
    RecomputeCollectionStates();
  }
  // Changes made by handlers are announced by a later notifying bracket.
  InBracket(*this, false, [&] { FOnStateChanged->Notify()(); });
}

TStateTracker TStateManager::CaptureRootWaterLoadState() {
  // Without a model or a water-load group the result is automatic and hidden. The entries taken
  // from the group are tri-states, not sums, so they can be compared with 0, 1 and 2.
  TStateTracker tracker{0, 2, 0, 2};
  if (FModel)
    if (const IStateEntity* group = FModel->WaterloadsGroupEntity()) {
      tracker[stAutomatic] = AutomaticStates().GetTriState(*group);
      tracker[stVisibility] = Visibilities().GetTriState(*group);
    }
  // If the loads agree on visibility but not on automatic, the agreed visibility is kept as an
  // explicit one: automatic 1 with visibility 2 becomes automatic 0, and new loads start visible.
  // With visibility mixed as well, TakesWaterLoadGroupState refuses the group's state.
  if (tracker[stAutomatic] == 1 && tracker[stVisibility] != 1) tracker[stAutomatic] = 0;
  return tracker;
}

void TStateManager::SaveGlobalStateTrackers() {
  if (!FModel || !FEntityStateTracker) return;
  // The leaves answered in bulk have phase-dependent states.
  const int count = std::min(FModel->EntityCount(), FEntityStateTracker->Count());
  for (int i = FEntityStateTracker->DenseCount; i < count; ++i) {
    const IStateEntity* leaf = FModel->Entity(i);
    // Phase-dependent leaves are left out because their states are carried by index and not by
    // identifying text.
    if (!leaf || !leaf->IsLeaf() || leaf->HasPhaseDependentState()) continue;
    if (leaf->Idx() < 0 || leaf->Idx() >= FEntityStateTracker->Count()) continue;
    FGlobalEntityStateTracker->SetStateTracker(*leaf, Tracker(*leaf));
  }
}

// Has to run while the entities and their indices still belong to the old step, as both the
// captured group state and the saved leaf states are read through them.
void TStateManager::OnBeforeStepChange(IStateModel*, int, int) {
  // Once a user's change has been captured, that state stays in force over later steps until the
  // user changes the group's visibility again.
  if (FUserAppliedWaterloadVisibilityChanges || !FCurrentRootWaterLoadStateMayBePropagated) {
    FCurrentRootWaterLoadState = CaptureRootWaterLoadState();
    if (FUserAppliedWaterloadVisibilityChanges) FCurrentRootWaterLoadStateMayBePropagated = true;
  }
  SaveGlobalStateTrackers();
}

void TStateManager::OnStepChanged(IStateModel* model, int, int) {
  // Set before Initialize, because the water-load tracker constructor that runs inside it asks
  // whether there was a previous step and otherwise gives its starting state.
  FHasPreviousStep = true;
  Initialize(model);
  FUserAppliedWaterloadVisibilityChanges = false;
}

void TStateManager::OnExplicitUserAction(const IStateEntity& entity) {
  if (!FModel) return;
  const IStateEntity* group = FModel->WaterloadsGroupEntity();
  // The group itself counts, and so does an entity at any depth below it; changes elsewhere in the
  // tree do not affect what new water loads take over.
  if (group && (&entity == group || entity.HasParent(group))) FUserAppliedWaterloadVisibilityChanges = true;
}

void TStateManager::OnExplicitUserActionAt(int idx) {
  if (!FModel) return;
  const IStateEntity* group = FModel->WaterloadsGroupEntity();
  if (!group) return;
  // Other entities have an object that can answer for itself. For a leaf answered in bulk the
  // parents are examined below, which avoids asking for its object.
  if (!IsDenseLeaf(idx)) {
    if (const IStateEntity* entity = FModel->Entity(idx)) OnExplicitUserAction(*entity);
    return;
  }
  // A leaf answered in bulk lies below the group when a parent does.
  std::vector<int> parents;
  FModel->GetDenseLeafParents(idx, parents);
  for (const int parentIdx : parents)
    if (const IStateEntity* parent = FModel->Entity(parentIdx);
        parent && (parent == group || parent->HasParent(group))) {
      FUserAppliedWaterloadVisibilityChanges = true;
      return;
    }
}

}  // namespace vrk::model
