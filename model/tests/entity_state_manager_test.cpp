/*
 * Drives the state manager through fake entity trees and checks the tri-states, the change events
 * and what survives a step change. Most tests build a TStateTree, adjust entity flags, call
 * Initialize and then change states through one of the manager's views, comparing leaves with the
 * collections above them. Step changes are run as a pair, OnBeforeStepChange on the old tree and
 * OnStepChanged on the next one. The last part replaces the small tree with a model whose leaves
 * have no entity objects and checks the sums over very large collections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "model/entitystates/leaf_state_tracker_factory.h"
#include "model/entitystates/state_manager.h"
#include "model/tests/entity_state_fakes.h"

namespace vrk::model {
namespace {

using testing::TFakeDerivedWaterLoadEntity;
using testing::TFakeEntity;
using testing::TFakeStateModel;
using testing::TFakeWaterLoadEntity;

// Counts the calls of its handler, and is registered with the event manager for exactly as long as
// it lives.
struct TStateEventCounter {
  int Count = 0;
  TStateEventCounter() { runtime::TMulticastEventManager::Register(this); }
  ~TStateEventCounter() { runtime::TMulticastEventManager::Unregister(this); }
  void Changed() { ++Count; }
};

// Registers the exact class TFakeWaterLoadEntity and not its subclass, which therefore keeps the
// default tracker. The factory's registry is static, so the entry outlasts the test that made it,
// and repeating the call is harmless.
void RegisterWaterLoadTrackers() {
  TLeafStateTrackerFactory::RegisterStateTrackerConstructorFor(typeid(TFakeWaterLoadEntity),
                                                               CreateWaterLoadStateTracker);
}

// root -> soils (s1, s2), structures (p1), water loads (w1, w2).
struct TStateTree {
  // Has to come first: the references below are initialized by calling Add on it. The manager and
  // the counter are declared after it and so are destroyed before it.
  TFakeStateModel Model;
  TFakeEntity& Root = Model.Add("root", false);
  TFakeEntity& Soils = Model.Add("soils", false);
  TFakeEntity& S1 = Model.Add("s1");
  TFakeEntity& S2 = Model.Add("s2");
  TFakeEntity& Structures = Model.Add("structures", false);
  TFakeEntity& P1 = Model.Add("p1");
  TFakeEntity& WaterLoads = Model.Add("waterloads", false);
  TFakeEntity& W1 = Model.Add<TFakeWaterLoadEntity>("w1");
  TFakeEntity& W2 = Model.Add<TFakeWaterLoadEntity>("w2");
  TStateManager Manager;
  TStateEventCounter Events;

  TStateTree() {
    Root.AddChild(Soils), Root.AddChild(Structures), Root.AddChild(WaterLoads);
    Soils.AddChild(S1), Soils.AddChild(S2);
    Structures.AddChild(P1);
    WaterLoads.AddChild(W1), WaterLoads.AddChild(W2);
    Model.WaterLoads = &WaterLoads;
    // Numbers the tree once all links exist: s1 0, s2 1, soils 2, p1 3, structures 4, w1 5, w2 6,
    // waterloads 7, root 8.
    Model.Finish(Root);
    // The handler is attached before any test calls Initialize, so the event of Initialize is
    // counted too. Initialize itself is left to the test, which can still change flags or add
    // entities first.
    Manager.OnStateChanged().AddHandler(TStateChangedEvent::Bind<&TStateEventCounter::Changed>(&Events));
  }
  TTriState Visible(const IStateEntity& entity) { return Manager.Visibilities().GetTriState(entity); }
  TTriState Automatic(const IStateEntity& entity) { return Manager.AutomaticStates().GetTriState(entity); }
};

TEST(EntityStateManagerTest, TriStatesFollowTheChildren) {
  TStateTree t;
  t.Manager.Initialize(&t.Model);
  EXPECT_EQ(t.Events.Count, 1);
  struct TStep {
    TFakeEntity* Entity;
    bool Visible;
    TTriState Soils, Root;
  };
  // The steps build on each other. Hiding s2 leaves s1 visible, so soils is mixed; hiding s1 as
  // well makes soils false, while the root stays mixed through p1 and the water loads. Setting a
  // collection then reaches its leaves, so showing soils makes the root true again.
  const TStep steps[] = {
      {&t.S2, false, sMixed, sMixed},
      {&t.S1, false, sFalse, sMixed},
      {&t.Soils, true, sTrue, sTrue},
      {&t.Root, false, sFalse, sFalse},
  };
  // Starts at 1 for the event that Initialize has already fired.
  int expectedEvents = 1;
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Entity->Name());
    t.Manager.Visibilities().SetState(*step.Entity, step.Visible, true);
    EXPECT_EQ(t.Visible(t.Soils), step.Soils);
    EXPECT_EQ(t.Visible(t.Root), step.Root);
    EXPECT_EQ(t.Events.Count, ++expectedEvents);  // one event per change outside a bracket
  }
  // Hiding the root went down to a leaf two levels below, yet the active states are kept apart
  // from visibility and did not change.
  EXPECT_EQ(t.Visible(t.W1), sFalse);
  EXPECT_EQ(t.Manager.ActiveStates().GetTriState(t.Root), sTrue);
}

TEST(EntityStateManagerTest, AnEntityWithTwoParentsUpdatesBoth) {
  TFakeStateModel model;
  TFakeEntity& root = model.Add("root", false);
  TFakeEntity& a = model.Add("a", false);
  TFakeEntity& b = model.Add("b", false);
  TFakeEntity& shared = model.Add("shared");
  TFakeEntity& other = model.Add("other");
  root.AddChild(a), root.AddChild(b);
  a.AddChild(shared), b.AddChild(shared), b.AddChild(other);
  model.Finish(root);
  TStateManager manager;
  manager.Initialize(&model);
  // The shared leaf is all that a holds, so a becomes false; b still has the other leaf set and
  // becomes mixed, and so does the root. Updating a single parent would leave one of them out of
  // date.
  manager.FilterStates().SetState(shared, false, false);
  EXPECT_EQ(manager.FilterStates().GetTriState(a), sFalse);
  EXPECT_EQ(manager.FilterStates().GetTriState(b), sMixed);
  EXPECT_EQ(manager.FilterStates().GetTriState(root), sMixed);
}

TEST(EntityStateManagerTest, ManualAndAutomaticVisibility) {
  TStateTree t;
  // Activity is set before Initialize, which takes the starting visibility from it.
  t.S1.Active = false;
  t.S2.Active = true;
  t.Manager.Initialize(&t.Model);
  EXPECT_EQ(t.Visible(t.S1), sFalse);  // automatic: follows activity
  // Showing an inactive leaf by hand overrides its activity and ends its automatic state.
  t.Manager.Visibilities().SetState(t.S1, true, true);
  EXPECT_EQ(t.Visible(t.S1), sTrue);
  EXPECT_EQ(t.Automatic(t.S1), sFalse);
  t.Manager.Visibilities().ToggleState(t.S1, true);  // back to automatic
  EXPECT_EQ(t.Automatic(t.S1), sTrue);
  // Back under automatic control, the leaf follows its activity again and is hidden, since s1 is
  // inactive.
  EXPECT_EQ(t.Visible(t.S1), sFalse);

  // A mixed collection under automatic visibility is hidden as a whole.
  EXPECT_EQ(t.Visible(t.Soils), sMixed);
  // Soils is mixed here because s1 is inactive and s2 active. The toggle hides both and ends the
  // automatic state of the collection, instead of making s2 follow s1 one by one.
  t.Manager.Visibilities().ToggleState(t.Soils, true);
  EXPECT_EQ(t.Visible(t.S1), sFalse);
  EXPECT_EQ(t.Visible(t.S2), sFalse);
  EXPECT_EQ(t.Automatic(t.Soils), sFalse);
}

TEST(EntityStateManagerTest, ClassOperationsAndWaterLoadAdapters) {
  RegisterWaterLoadTrackers();
  TStateTree t;
  TFakeEntity& derived = t.Model.Add<TFakeDerivedWaterLoadEntity>("w3");
  t.WaterLoads.AddChild(derived);
  // The constructor has already numbered the tree without w3. Without this second call w3 would
  // keep index -1 and be missing from the model's entity list.
  t.Model.Finish(t.Root);
  t.Manager.Initialize(&t.Model);
  EXPECT_TRUE(TLeafStateTrackerFactory::HasFactoryFunctionFor(&t.W1));
  // The factory looks up the exact class, so registering the base does not cover the derived one.
  EXPECT_FALSE(TLeafStateTrackerFactory::HasFactoryFunctionFor(&derived));

  t.Manager.FilterStates().SetStateByClass(typeid(TFakeWaterLoadEntity), false);
  EXPECT_EQ(t.Manager.FilterStates().GetTriState(t.W1), sTrue);  // skipped
  t.Manager.FilterStates().SetStateByClass(typeid(TFakeDerivedWaterLoadEntity), false);
  EXPECT_EQ(t.Manager.FilterStates().GetTriState(derived), sFalse);  // a subclass is not skipped
  // Until here w1 and w2 were still set, because setting by class passed them over. The toggle
  // clears both, and as w3 is already off, the whole group becomes false.
  t.Manager.FilterStates().ToggleState(typeid(TFakeWaterLoadEntity));
  EXPECT_EQ(t.Manager.FilterStates().GetTriState(t.W1), sFalse);  // toggling does not skip
  EXPECT_EQ(t.Manager.FilterStates().GetTriState(t.W2), sFalse);
  EXPECT_EQ(t.Manager.FilterStates().GetTriState(t.WaterLoads), sFalse);
}

TEST(EntityStateManagerTest, OneEventPerBracket) {
  TStateTree t;
  t.Manager.Initialize(&t.Model);
  struct TCase {
    bool Notify;
    int Events;
  };
  // The order matters: the silent bracket runs last, so that its changes are still unannounced
  // when the loop below starts.
  for (const TCase c : {TCase{true, 1}, TCase{false, 0}}) {
    const int before = t.Events.Count;
    t.Manager.BeginUpdate();
    // Leaves p1 hidden and s1 visible (i = 8 and i = 9 come last). The second round thus ends in
    // the states it began with, yet it counts as a change, because p1 was shown and hidden again
    // on the way.
    for (int i = 0; i < 10; ++i) t.Manager.Visibilities().SetState(i % 2 ? t.S1 : t.P1, i % 3 == 0, false);
    t.Manager.EndUpdate(c.Notify);
    EXPECT_EQ(t.Events.Count - before, c.Events) << c.Notify;
  }
  // The silent bracket's changes are announced by the next notifying one;
  // after that, a bracket without changes fires nothing.
  for (int expected : {1, 0}) {
    const int before = t.Events.Count;
    t.Manager.BeginUpdate();
    t.Manager.EndUpdate(true);
    EXPECT_EQ(t.Events.Count - before, expected);
  }
}

TEST(EntityStateManagerTest, DeferredPropagation) {
  TStateTree t;
  t.Manager.Initialize(&t.Model);
  const int before = t.Events.Count;
  // With this flag the leaves change at once, but their collections are brought up to date when
  // the bracket ends.
  t.Manager.BeginUpdate({auaPropagation});
  t.Manager.Visibilities().SetState(t.S1, false, false);
  t.Manager.Visibilities().SetState(t.S2, false, false);
  EXPECT_EQ(t.Visible(t.S1), sFalse);
  EXPECT_EQ(t.Visible(t.Soils), sTrue);  // parents wait for the end
  t.Manager.EndUpdate(true);
  EXPECT_EQ(t.Visible(t.Soils), sFalse);
  // Only soils is hidden; structures and water loads keep the root mixed.
  EXPECT_EQ(t.Visible(t.Root), sMixed);
  EXPECT_EQ(t.Events.Count - before, 1);
}

TEST(EntityStateManagerTest, StatesAcrossAStepChange) {
  RegisterWaterLoadTrackers();
  struct TCase {
    const char* Name;
    bool PhaseDependent;
    bool KeepsIndex;
    TTriState Expected;
  };
  // Three ways for s1 to meet the next phase. Without phase dependence its hidden state follows
  // its identity, even with no previous index; with phase dependence it needs the previous index;
  // with neither match it starts afresh and is visible, as it is active.
  const TCase cases[] = {
      {"carried by identity", false, false, sFalse},
      {"present in both phases", true, true, sFalse},
      {"new in the phase", true, false, sTrue},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStateTree first;
    first.S1.PhaseDependent = c.PhaseDependent;
    first.Manager.Initialize(&first.Model);
    first.Manager.Visibilities().SetState(first.S1, false, true);
    // Called with the old tree while its states are still in place, before the new tree takes
    // over.
    first.Manager.OnBeforeStepChange(&first.Model, 2, 1);

    // The next phase's tree: s1 moves to another index.
    TStateTree second;
    TFakeEntity& extra = second.Model.Add("extra");
    // The new first child takes index 0 and moves s1 from 0 to 1. A state copied by plain position
    // would then land on the wrong entity, which the assertion below makes sure the test can
    // detect.
    second.Soils.AddFirstChild(extra);
    second.Model.Finish(second.Root);
    second.S1.PhaseDependent = c.PhaseDependent;
    ASSERT_NE(second.S1.Idx(), first.S1.Idx());
    second.S1.PreviousIndex = c.KeepsIndex ? first.S1.Idx() : -1;
    first.Manager.OnStepChanged(&second.Model, 2, 1);
    EXPECT_TRUE(first.Manager.HasPreviousStep());
    EXPECT_EQ(first.Manager.Visibilities().GetTriState(second.S1), c.Expected);
  }
}

// A step change over the tree the states were built for (the same
// generation) keeps every state, also of entities the tree does not carry by
// index, and reads the activity again; a tree of another generation, or of
// none told, is taken as new.
TEST(EntityStateManagerTest, AStepChangeOverTheSameTreeKeepsTheStates) {
  struct TCase {
    const char* Name;
    std::uint64_t Before, After;  // the generations
    bool S2Inactive;              // in the new step
    TTriState S1Visible, SoilsVisible, SoilsActive;
  };
  // In the same tree s1 stays hidden, so soils is mixed while s2 is visible and false once s2 is
  // switched off. In a new tree s1 is visible again, so switching s2 off gives mixed instead. The
  // last case has equal generations too, but 0 tells nothing and must not pass for the same tree.
  const TCase cases[] = {
      {"the same tree", 5, 5, false, sFalse, sMixed, sTrue},
      {"the same tree, s2 switched off", 5, 5, true, sFalse, sFalse, sMixed},
      {"a new tree", 5, 6, false, sTrue, sTrue, sTrue},
      {"a new tree, s2 switched off", 5, 6, true, sTrue, sMixed, sMixed},
      {"no generation told", 0, 0, false, sTrue, sTrue, sTrue},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStateTree tree;
    // Phase-dependent and not found in the previous build: a new tree
    // starts it afresh.
    tree.S1.PhaseDependent = true;
    // Set before Initialize, so that the states are built under this generation; the later value
    // is what the step change compares it with.
    tree.Model.GenerationNo = c.Before;
    tree.Manager.Initialize(&tree.Model);
    tree.Manager.Visibilities().SetState(tree.S1, false, true);
    ASSERT_EQ(tree.Visible(tree.Soils), sMixed);
    tree.Manager.OnBeforeStepChange(&tree.Model, 2, 1);
    tree.Model.GenerationNo = c.After;
    tree.S2.Active = !c.S2Inactive;
    // Read after OnBeforeStepChange, so the difference covers OnStepChanged alone.
    const int events = tree.Events.Count;
    tree.Manager.OnStepChanged(&tree.Model, 2, 1);
    EXPECT_EQ(tree.Events.Count, events + 1) << "one event, as for a rebuild";
    EXPECT_EQ(tree.Visible(tree.S1), c.S1Visible);
    // The visibility of s2 was never set by hand, so it follows the activity in every case.
    EXPECT_EQ(tree.Visible(tree.S2), c.S2Inactive ? sFalse : sTrue);
    EXPECT_EQ(tree.Visible(tree.Soils), c.SoilsVisible);
    EXPECT_EQ(tree.Manager.ActiveStates().GetTriState(tree.Soils), c.SoilsActive);
    // The root sums its collections as they are now.
    EXPECT_EQ(tree.Manager.ActiveStates().GetTriState(tree.Root), c.S2Inactive ? sMixed : sTrue);
    // The activity comes back with the step after.
    tree.S2.Active = true;
    // The generation is unchanged since the last step, so where one is told this is again a step
    // over the same tree. Having been inactive for a step must not leave s2 hidden.
    tree.Manager.OnStepChanged(&tree.Model, 3, 1);
    EXPECT_EQ(tree.Manager.ActiveStates().GetTriState(tree.Soils), sTrue);
    EXPECT_EQ(tree.Visible(tree.S2), sTrue);
  }
}

TEST(EntityStateManagerTest, WaterLoadsInheritTheGroupStateAfterAStepChange) {
  RegisterWaterLoadTrackers();
  struct TCase {
    const char* Name;
    bool UserHidesGroup;
    bool NewLoadsActive;
    TTriState Visible, Automatic;
  };
  // A group hidden by the user hides the new loads even though they are active, and takes them out
  // of automatic control. If the group was left alone, the loads stay automatic and their activity
  // decides.
  const TCase cases[] = {
      {"hidden by the user", true, true, sFalse, sFalse},
      {"untouched, active", false, true, sTrue, sTrue},
      {"untouched, inactive", false, false, sFalse, sTrue},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStateTree first;
    first.Manager.Initialize(&first.Model);
    if (c.UserHidesGroup) first.Manager.Visibilities().SetState(first.WaterLoads, false, true);
    // Captures the old tree's states, the group's among them, before the second tree replaces it.
    first.Manager.OnBeforeStepChange(&first.Model, 2, 1);
    TStateTree second;  // new water loads: no index in the previous phase
    second.W1.Active = second.W2.Active = c.NewLoadsActive;
    first.Manager.OnStepChanged(&second.Model, 2, 1);
    EXPECT_EQ(first.Manager.Visibilities().GetTriState(second.W1), c.Visible);
    EXPECT_EQ(first.Manager.AutomaticStates().GetTriState(second.W1), c.Automatic);
  }
}

TEST(EntityStateManagerTest, MeshObjectsReachTheirEntities) {
  TStateTree t;
  int soilElement = 0;  // stands for a mesh object
  t.Model.Internal[&soilElement] = &t.S2;
  t.Manager.Initialize(&t.Model);
  // The cast makes a typed key out of the variable's address; the fake model compares it and does
  // not read through it.
  const auto* asSoil = reinterpret_cast<const TSoilElem*>(&soilElement);
  EXPECT_TRUE(t.Manager.Visibilities().GetState(asSoil));
  t.Manager.Visibilities().SetState(asSoil, false);
  EXPECT_FALSE(t.Manager.Visibilities().GetState(asSoil));
  EXPECT_EQ(t.Visible(t.Soils), sMixed);
  // An object without an entity answers false, not an error.
  EXPECT_FALSE(t.Manager.Visibilities().GetState(reinterpret_cast<const TSoilElem*>(&t)));  // unknown
}

TEST(EntityStateManagerTest, AssignCopiesWithoutAnEvent) {
  TStateTree t;
  t.Manager.Initialize(&t.Model);
  t.Manager.Visibilities().SetState(t.S1, false, false);
  TStateManager copy;
  TStateEventCounter events;
  // Attached before Assign, so an event fired by the copying would be counted.
  copy.OnStateChanged().AddHandler(TStateChangedEvent::Bind<&TStateEventCounter::Changed>(&events));
  copy.Assign(t.Manager);
  EXPECT_EQ(events.Count, 0);
  EXPECT_EQ(copy.Visibilities().GetTriState(t.Soils), sMixed);
  // Changing s2 in the copy must leave the source alone, although both managers refer to the same
  // entities.
  copy.Visibilities().SetState(t.S2, false, false);  // the copy is independent
  EXPECT_EQ(t.Visible(t.S2), sTrue);
}

TEST(LeafStateTrackerFactoryTest, DefaultsAndRegistration) {
  TStateManager manager;
  TFakeEntity plain("plain");
  TFakeDerivedWaterLoadEntity derived("derived");
  const TStateTracker defaults = TLeafStateTrackerFactory::kDefaultLeafTracker;
  EXPECT_EQ(TLeafStateTrackerFactory::CreateLeafStateTrackerFor(nullptr, manager), defaults);
  EXPECT_EQ(TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&plain, manager), defaults);
  // Holds in whatever order the tests run, since the water load registration covers the base class
  // alone.
  EXPECT_EQ(TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&derived, manager), defaults);
  EXPECT_FALSE(TLeafStateTrackerFactory::HasFactoryFunctionFor(nullptr));

  // A class local to the test keeps these registrations away from the types that other tests use.
  class TLocalEntity : public TFakeEntity {
   public:
    using TFakeEntity::TFakeEntity;
  } local("local");
  TLeafStateTrackerFactory::RegisterStateTrackerConstructorFor(typeid(TLocalEntity),
                                                               [](const IStateEntity*, TStateManager&) {
                                                                 return TStateTracker{1, 1, 1, 1};
                                                               });
  // A second registration for the same class replaces the first, so the tracker below is {2, 0, 2,
  // 0} and not {1, 1, 1, 1}.
  TLeafStateTrackerFactory::RegisterStateTrackerConstructorFor(typeid(TLocalEntity),
                                                               [](const IStateEntity*, TStateManager&) {
                                                                 return TStateTracker{2, 0, 2, 0};
                                                               });
  EXPECT_EQ(TLeafStateTrackerFactory::CreateLeafStateTrackerFor(&local, manager), (TStateTracker{2, 0, 2, 0}));

  // Before any step change a water load's visibility is automatic.
  TFakeWaterLoadEntity water("water");
  // Calls the function directly and so does not depend on a registration. The manager was never
  // initialized and has no previous step to inherit from.
  EXPECT_EQ(CreateWaterLoadStateTracker(&water, manager), (TStateTracker{0, 2, 0, 2}));
}

}  // namespace
}  // namespace vrk::model

namespace vrk::model {
namespace {

struct TThrowingStateHandler {
  bool Throw = true;
  int Calls = 0;
  TThrowingStateHandler() { runtime::TMulticastEventManager::Register(this); }
  ~TThrowingStateHandler() { runtime::TMulticastEventManager::Unregister(this); }
  void Changed() {
    // Counted before the throw, so a failing call shows up in Calls as well.
    ++Calls;
    if (Throw) throw std::runtime_error("handler failed");
  }
};

TEST(EntityStateManagerTest, AFailingHandlerLeavesNoBracketOpen) {
  TStateTree t;
  t.Manager.Initialize(&t.Model);
  TThrowingStateHandler handler;
  t.Manager.OnStateChanged().AddHandler(TStateChangedEvent::Bind<&TThrowingStateHandler::Changed>(&handler));
  // The exception leaves through SetState, but the new state stays in place, as the next check
  // shows.
  EXPECT_THROW(t.Manager.Visibilities().SetState(t.S1, false, false), std::runtime_error);
  EXPECT_EQ(t.Visible(t.S1), sFalse);
  handler.Throw = false;
  const int before = t.Events.Count;
  // If the failed call had left its bracket open, this change would be nested in it and fire no
  // event of its own.
  t.Manager.Visibilities().SetState(t.S1, true, false);  // a bracket of its own again
  EXPECT_EQ(t.Events.Count - before, 1);
  EXPECT_EQ(handler.Calls, 2);
}

// Many leaves answered in bulk, then a leaf of its own (inactive), a
// collection holding the bulk leaves as one run, one holding them as a
// list (reversed, the own leaf in its middle), and the root.
class TBulkLeafModel : public IStateModel {
 public:
  // A collection whose children are given as index runs.
  class TRunCollection : public TFakeEntity {
   public:
    using TFakeEntity::TFakeEntity;
    // Children exist only as indices: none are linked with AddChild, so Child must not be called
    // on such a collection.
    int ChildCount() const override { return static_cast<int>(List.size()) + Run; }
    // Appends a contiguous run from index 0, or a run that points at the list. The pointer refers
    // to List's own storage, so List must not change while the runs are in use.
    void AppendChildIdxRuns(std::vector<TIdxRun>& runs) const override {
      if (Run > 0) runs.push_back({0, Run, nullptr});
      if (!List.empty()) runs.push_back({0, static_cast<std::int32_t>(List.size()), List.data()});
    }
    int Run = 0;
    std::vector<std::int32_t> List;
  };

  TBulkLeafModel(int bulk, std::vector<std::uint8_t> active) : FBulk(bulk), FActive(std::move(active)) {
    Own.Active = false;
    Whole.Run = bulk;
    // Lists the leaves downwards and puts the index of Own, which equals bulk, just before the
    // middle one. With bulk 5 the list is 4, 3, 5, 2, 1, 0.
    for (int i = bulk - 1; i >= 0; --i) {
      if (i == bulk / 2) Listed.List.push_back(bulk);
      Listed.List.push_back(i);
    }
    Top.AddChild(Own), Top.AddChild(Whole), Top.AddChild(Listed);
    // The entity objects are numbered right after the bulk leaves: Own gets bulk, Whole bulk + 1,
    // Listed bulk + 2 and the root bulk + 3.
    int idx = bulk;
    for (TFakeEntity* entity : FObjects) entity->Index = idx++;
  }
  IStateEntity* Root() override { return &Top; }
  int EntityCount() const override { return FBulk + static_cast<int>(FObjects.size()); }
  // Bulk leaves have no entity object, so their indices answer null.
  IStateEntity* Entity(int index) const override {
    return index >= FBulk ? FObjects[static_cast<std::size_t>(index - FBulk)] : nullptr;
  }
  IStateEntity* WaterloadsGroupEntity() const override { return nullptr; }
  IStateEntity* GetInternalEntity(const TSoilElem*) const override { return nullptr; }
  IStateEntity* GetInternalEntity(const TStructure*) const override { return nullptr; }
  IStateEntity* GetInternalEntity(const TNode*) const override { return nullptr; }
  IStateEntity* GetInternalEntity(const TStressPoint*) const override { return nullptr; }
  IStateEntity* GetNodeEntity(int) const override { return nullptr; }
  IStateEntity* GetStressPointEntity(int) const override { return nullptr; }
  IStateEntity* GetSoilElementEntity(int) const override { return nullptr; }
  std::vector<IStateEntity*> CreateEntityEnumerableByType(std::type_index) const override { return {}; }
  int DenseLeafCount() const override { return FBulk; }
  // Copies one byte per leaf for the range from idx; idx + count must not exceed the number of
  // bulk leaves.
  void GetDenseLeafActivity(int idx, int count, std::uint8_t* active) const override {
    std::copy_n(FActive.begin() + idx, count, active);
  }

  TFakeEntity Own{"own"};
  TRunCollection Whole{"whole", false};
  TRunCollection Listed{"listed", false};

 private:
  TFakeEntity Top{"root", false};
  int FBulk;
  std::vector<std::uint8_t> FActive;
  // The order is the index order that Entity relies on. Own must stay first, because the list in
  // Listed names it by the index bulk, and the root stays last, after its children.
  std::vector<TFakeEntity*> FObjects{&Own, &Whole, &Listed, &Top};
};

// Collections of more than a hundred thousand bulk leaves sum their
// children's states in blocks: the sums equal a count of the leaves'
// states, wherever the inactive leaves lie (word and block edges, the
// ends).
TEST(EntityStateManagerTest, LargeCollectionsSumTheStatesOfAllTheirLeaves) {
  // Not a multiple of 8 (17500 * 8 + 5), so the last group of leaves is incomplete.
  constexpr int kBulk = 140005;
  struct TCase {
    const char* What;
    std::vector<int> Inactive;  // the others are active; {-1}: none active
  };
  const TCase cases[] = {
      {"all active", {}},
      {"none active", {-1}},
      {"one inactive at each edge", {0, 7, 8, 2039, 2040, 2047, 32767, 32768, 131071, 131072, kBulk - 1}},
      {"every seventh inactive", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::uint8_t> active(kBulk, c.Inactive == std::vector<int>{-1} ? 0 : 1);
    // Skips the marker case, where -1 would otherwise become a huge index.
    if (active[0] != 0)
      for (const int i : c.Inactive) active[static_cast<std::size_t>(i)] = 0;
    // Recognized by name, because its list is as empty as that of the case with all leaves active.
    // Indices 0, 7 and so on up to 140000 make 20001 inactive leaves and leave 120004 active.
    if (std::string(c.What) == "every seventh inactive")
      for (int i = 0; i < kBulk; i += 7) active[static_cast<std::size_t>(i)] = 0;
    const auto activeCount = static_cast<int>(std::count(active.begin(), active.end(), std::uint8_t{1}));
    TBulkLeafModel model(kBulk, active);
    TStateManager manager;
    manager.Initialize(&model);
    // A bulk leaf adds 2 where its state is set; the own leaf adds its
    // tri-state (inactive, not visible).
    std::array<int, kStateTypeCount> bulkSums{};
    for (int i = 0; i < kBulk; ++i)
      for (int t = 0; t < kStateTypeCount; ++t)
        bulkSums[static_cast<std::size_t>(t)] += 2 * ((manager.DenseBitsAt(i) >> t) & 1);
    // Ties the manager's bits to the input first, so the sums below are compared with confirmed
    // leaf activity. With all leaves active the value is 280010.
    EXPECT_EQ(bulkSums[stActive], 2 * activeCount);
    const TStateTracker own = manager.TrackerAt(model.Own.Idx());
    for (int t = 0; t < kStateTypeCount; ++t) {
      SCOPED_TRACE("state type " + std::to_string(t));
      EXPECT_EQ(manager.TrackerAt(model.Whole.Idx())[t], bulkSums[static_cast<std::size_t>(t)]);
      // Listed holds the same leaves in another order plus Own, so its sum may differ from Whole's
      // by Own's share and nothing else.
      EXPECT_EQ(manager.TrackerAt(model.Listed.Idx())[t],
                bulkSums[static_cast<std::size_t>(t)] + TStateManager::ScoreToTriState(own[t], 2));
    }
    const TTriState expected = activeCount == kBulk ? sTrue : activeCount == 0 ? sFalse : sMixed;
    EXPECT_EQ(manager.ActiveStates().GetTriState(model.Whole), expected);
    // No state was set by hand, so visibility follows activity and both views must agree.
    EXPECT_EQ(manager.Visibilities().GetTriState(model.Whole), expected);
    // Listed can never be entirely active, as Own is inactive: one active bulk leaf is enough to
    // make it mixed.
    EXPECT_EQ(manager.ActiveStates().GetTriState(model.Listed), activeCount == 0 ? sFalse : sMixed);
  }
}

}  // namespace
}  // namespace vrk::model
