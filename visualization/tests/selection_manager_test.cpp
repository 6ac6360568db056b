/*
 * Drives the selection manager through its public calls and compares contents, return values and
 * the number of change events. A call that alters the selection is expected to raise one event,
 * and a call that alters nothing to raise none. The element test gets its groups from a fake
 * source. The curve-point tests lend the manager two lists, of which the node selection mode makes
 * one active. Event counts are running totals, so the listener is attached before the first change
 * and later figures build on earlier steps.
 */
#include "visualization/selection_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "runtime/errors.h"
#include "runtime/multicast_event.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {
namespace {

// Registers its own address for as long as it lives, so it is bound to the event in place and not
// through a copy. Count turns the events heard into a number the tests can compare.
struct TSelectionListener {
  TSelectionListener() { runtime::TMulticastEventManager::Register(this); }
  ~TSelectionListener() { runtime::TMulticastEventManager::Unregister(this); }
  void Heard() { ++Count; }
  int Count = 0;
};

// Three visible elements 0..2 of any kind, in two groups: {0, 1} and {2};
// other elements have no group.
class TFakeStructures : public IStructureElementSource {
 public:
  // Passes on the requested kind and ignores the visibility manager, which is why the tests can
  // hand over a null one.
  std::vector<model::T3DElemSide> VisibleElementsOfKind(model::TElemSideKind kind,
                                                        const plot::TVisibilityManager*) const override {
    std::vector<model::T3DElemSide> sides;
    for (int i = 0; i < 3; ++i) sides.emplace_back(kind, i);
    return sides;
  }
  // The group depends only on the element number; the requested group size plays no part. The
  // sides returned keep the kind of the side asked about. An empty result stands for an element
  // without a group, such as element 5 in the tests.
  std::vector<model::T3DElemSide> GroupElements(const model::T3DElemSide& side, plot::TStructureGroup) const override {
    if (side.Elem() <= 1) return {{side.FSide, 0}, {side.FSide, 1}};
    if (side.Elem() == 2) return {{side.FSide, 2}};
    return {};
  }
};

TEST(SelectionManagerTest, ElementsAndGroups) {
  TFakeStructures structures;
  // Only the structure source is supplied, as this test touches no curve points. The listener is
  // declared after the manager, so it is destroyed, and unregisters, first.
  TSelectionManager selection(&structures, nullptr, nullptr, nullptr);
  TSelectionListener listener;
  selection.OnSelectionChanged().AddHandler(TSelectionChangedEvent::Bind<&TSelectionListener::Heard>(&listener));

  const model::T3DElemSide plate0(model::esPlate, 0), plate1(model::esPlate, 1), plate5(model::esPlate, 5);
  selection.AddElement(plate0);
  // Adding the same element again leaves one entry and raises no second event.
  selection.AddElement(plate0);
  EXPECT_EQ(selection.GetElementCount(), 1);
  EXPECT_EQ(listener.Count, 1);
  EXPECT_TRUE(selection.IsSelected(plate0));
  EXPECT_FALSE(selection.IsSelected(plate1));

  // The group of plate 1 is {0, 1} and plate 0 is already in, so only plate 1 is new: two
  // elements, and still a single event for the call.
  EXPECT_TRUE(selection.SelectGroup(plate1, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smAddElement));
  EXPECT_EQ(selection.GetElementCount(), 2);
  // Both calls report no change, for different reasons: the whole group {0, 1} is selected
  // already, and plate 5 has no group at all.
  EXPECT_FALSE(selection.SelectGroup(plate0, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smAddElement));
  EXPECT_FALSE(selection.SelectGroup(plate5, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smAddElement));
  EXPECT_EQ(listener.Count, 2);
  // Either member names the group, so plate 0 takes plate 1 out with it.
  EXPECT_TRUE(selection.SelectGroup(plate0, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smRemoveElement));
  EXPECT_EQ(selection.GetElementCount(), 0);

  selection.SelectStructuralElementAll(model::esPlate, nullptr);
  EXPECT_EQ(selection.GetElementCount(), 3);
  EXPECT_EQ(selection.GetSelectedElementTypes(), std::set<model::TElemSideKind>{model::esPlate});
  EXPECT_EQ(selection.GetElementWithIndex(2).Elem(), 2);
  // With three elements the valid indices are 0 to 2; an index equal to the count throws.
  EXPECT_THROW(selection.GetElementWithIndex(3), runtime::EIndexOutOfBounds);
  selection.RemoveElement(plate1);
  EXPECT_EQ(selection.GetElementCount(), 2);
  selection.RemoveAllElements();
  EXPECT_EQ(selection.GetElementCount(), 0);
  // Taken after the selection has become empty, so that clearing it once more can be shown to
  // raise no event.
  const int before = listener.Count;
  selection.RemoveAllElements();
  EXPECT_EQ(listener.Count, before);

  // A rectangle's elements join with their groups, in one event; an element
  // of no group joins alone, and adding what is there changes nothing.
  EXPECT_TRUE(selection.AddElements({plate1, plate5}));
  // Plate 1 brings its group {0, 1} and plate 5 comes alone, which makes three elements in the
  // order 0, 1, 5.
  EXPECT_EQ(listener.Count, before + 1);
  ASSERT_EQ(selection.GetElementCount(), 3);
  EXPECT_EQ(selection.GetElementWithIndex(0).Elem(), 0);
  EXPECT_EQ(selection.GetElementWithIndex(1).Elem(), 1);
  EXPECT_EQ(selection.GetElementWithIndex(2).Elem(), 5);
  EXPECT_FALSE(selection.AddElements({plate0, plate5}));
  EXPECT_EQ(listener.Count, before + 1);
}

TEST(SelectionManagerTest, NodeSelectionModes) {
  EXPECT_EQ(NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmPreCalc), model::cpcoPreCalc);
  EXPECT_EQ(NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmPostCalc), model::cpcoPostCalc);
  EXPECT_EQ(NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmPostCalcStructures), model::cpcoPostCalc);
  // A plain EXPECT_THROW would not check the message, which ends in the numeric value of the mode.
  // FAIL is reached only when nothing was thrown.
  try {
    NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmNone);
    FAIL();
  } catch (const EVisualizationError& e) {
    EXPECT_STREQ(e.what(), "Invalid node selection mode: 0");
  }
  TSelectionManager selection(nullptr, nullptr, nullptr, nullptr);
  // Taken before any mode is set, this is already the post-calculation list. The later comparisons
  // are by address: pre-calculation gives a different list, and the structures mode leads back to
  // this one.
  model::TNodeStressPointList& post = selection.GetActiveCurvePoints();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
  EXPECT_NE(&selection.GetActiveCurvePoints(), &post);
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalcStructures);
  EXPECT_EQ(&selection.GetActiveCurvePoints(), &post);
}

// Nodes 1..9 and stress points 1..4; plates 2 and 3 hold node 5, beam 1
// holds node 7. The curve-point lists are the project's, lent to the
// manager.
class SelectionCurvePointsTest : public ::testing::Test {
 protected:
  // Both plates share node 5; plate 2 also holds node 6 and plate 3 node 8. Node 9 is left without
  // a structure. The pointer returned by Add is borrowed, as the list has taken the structure
  // over.
  SelectionCurvePointsTest() {
    for (int i = 1; i <= 9; ++i) Nodes.AddNode(i, i, 0, 0);
    for (int i = 1; i <= 4; ++i) StressPoints.Add(i, i, 1, 0);
    for (int number : {2, 3}) {
      model::TStructure* plate = Structures.Add(std::make_unique<model::TStructurePlate>(number));
      plate->SetNode(0, Nodes.Get(5));
      plate->SetNode(1, Nodes.Get(number == 2 ? 6 : 8));
    }
    Structures.Add(std::make_unique<model::TStructureBeam>(1))->SetNode(0, Nodes.Get(7));
    Selection.OnSelectionChanged().AddHandler(TSelectionChangedEvent::Bind<&TSelectionListener::Heard>(&Listener));
  }

  model::TPointVariant Node(int id) { return model::TPointVariant(Nodes.Get(id)); }
  // The list's entries as (point ID, structure type, structure ID).
  static std::vector<std::tuple<int, int, int>> Entries(const model::TNodeStressPointList& list) {
    // Flattens the entries into tuples that compare by value and keep the list's order, so each
    // comparison checks the order too. A point without a structure shows as fsNone with ID 0.
    std::vector<std::tuple<int, int, int>> entries;
    for (const auto& entry : list) entries.emplace_back(entry->ID(), entry->StructureType(), entry->StructureID());
    return entries;
  }

  // The order of these members matters. The curve-point lists take pointers to the first three,
  // and the manager takes the two lists, so each must be built before what uses it and outlive it.
  model::TNodeList Nodes;
  model::TStressPointList StressPoints;
  model::TStructureList Structures;
  model::TNodeStressPointList PreCalc{&Nodes, &StressPoints, &Structures};
  model::TNodeStressPointList PostCalc{&Nodes, &StressPoints, &Structures};
  TSelectionManager Selection{nullptr, PreCalc, PostCalc, &Structures};
  TSelectionListener Listener;
};

TEST_F(SelectionCurvePointsTest, TogglingAddsAPointOnceAndTakesItOutAgain) {
  // With no component types given, no structure is searched for and the points join with fsNone.
  const std::set<model::TModelComponentType> none;
  EXPECT_TRUE(Selection.TogglePoint(Node(3), none, -1, TSelectAmount::saSelectMultiple));
  EXPECT_TRUE(
      Selection.TogglePoint(model::TPointVariant(StressPoints.Get(2)), none, -1, TSelectAmount::saSelectMultiple));
  EXPECT_EQ(Entries(PostCalc), (std::vector<std::tuple<int, int, int>>{{3, model::fsNone, 0}, {2, model::fsNone, 0}}));
  EXPECT_EQ(PreCalc.Count(), 0) << "the post-calculation list outside the pre-calculation mode";
  EXPECT_EQ(Listener.Count, 2);
  // The second toggle of node 3 removes that point alone; stress point 2 stays.
  EXPECT_TRUE(Selection.TogglePoint(Node(3), none, -1, TSelectAmount::saSelectMultiple));
  EXPECT_EQ(Entries(PostCalc), (std::vector<std::tuple<int, int, int>>{{2, model::fsNone, 0}}));
  EXPECT_EQ(Listener.Count, 3);

  model::TMaterialPointWithCoordinateRec material;
  material.Initialize(77, 1, 2, 3);
  EXPECT_TRUE(
      Selection.TogglePoint(model::TPointVariant(material), {model::esPlate}, -1, TSelectAmount::saSelectMultiple));
  EXPECT_EQ(PostCalc.Count(), 2);
  // Same number, other coordinates: the toggle still finds the entry and removes it, which brings
  // the count from 2 back to 1.
  material.Initialize(77, 9, 9, 9);
  EXPECT_TRUE(Selection.TogglePoint(model::TPointVariant(material), none, -1, TSelectAmount::saSelectMultiple));
  EXPECT_EQ(PostCalc.Count(), 1) << "the same material point by its number";

  // From here toggles act on the pre-calculation list, and the one entry left in the other list
  // must stay untouched.
  Selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
  EXPECT_TRUE(Selection.TogglePoint(Node(4), none, -1, TSelectAmount::saSelectOnlyOne));
  EXPECT_EQ(Entries(PreCalc), (std::vector<std::tuple<int, int, int>>{{4, model::fsNone, 0}}));
  EXPECT_EQ(PostCalc.Count(), 1);
}

TEST_F(SelectionCurvePointsTest, NodesOfStructuresJoinAsTheStructuresPoints) {
  // TogglePoint filters by component type while the entries store a structure type; this table
  // links the two. The component means something only if HasComponent is set, hence the assertion.
  const model::TModelComponentType plate = StructureTypeStyle(model::fsPlate).Component;
  ASSERT_TRUE(StructureTypeStyle(model::fsPlate).HasComponent);
  using TEntries = std::vector<std::tuple<int, int, int>>;
  struct TCase {
    const char* Name;
    int NodeID;
    std::int32_t StructureID;
    TSelectAmount Amount;
    TEntries Expected;
  };
  // Node 5 lies on plates 2 and 3. With -1 no plate is named, so the amount decides: only one
  // gives plate 2, multiple gives both. A named plate narrows the result to itself even with
  // multiple. If no structure of the wanted type holds the node, it joins as a plain node.
  const TCase cases[] = {
      {"first plate only", 5, -1, TSelectAmount::saSelectOnlyOne, {{5, model::fsPlate, 2}}},
      {"every plate", 5, -1, TSelectAmount::saSelectMultiple, {{5, model::fsPlate, 2}, {5, model::fsPlate, 3}}},
      {"the named plate", 5, 3, TSelectAmount::saSelectMultiple, {{5, model::fsPlate, 3}}},
      {"a beam's node is no plate point", 7, -1, TSelectAmount::saSelectMultiple, {{7, model::fsNone, 0}}},
      {"a node of no structure", 9, -1, TSelectAmount::saSelectOnlyOne, {{9, model::fsNone, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs an empty list, since a leftover entry would turn the first toggle into a
    // removal.
    PostCalc.Clear();
    EXPECT_TRUE(Selection.TogglePoint(Node(c.NodeID), {plate}, c.StructureID, c.Amount));
    EXPECT_EQ(Entries(PostCalc), c.Expected);
    EXPECT_TRUE(Selection.TogglePoint(Node(c.NodeID), {plate}, c.StructureID, c.Amount));
    EXPECT_EQ(PostCalc.Count(), 0) << "a second click takes out every entry of the point";
  }
}

TEST_F(SelectionCurvePointsTest, AddingKeepsOrderAndRefusesDuplicates) {
  // Node 6 lies on plate 2 but joins without a structure: AddNode takes the type and ID it is
  // given and does not search for them.
  EXPECT_TRUE(Selection.AddNode(*Nodes.Get(6), model::fsNone, 0));
  EXPECT_TRUE(Selection.AddNode(*Nodes.Get(5), model::fsPlate, 3));
  EXPECT_FALSE(Selection.AddNode(*Nodes.Get(5), model::fsNone, -1)) << "the node is a curve point already";
  EXPECT_TRUE(Selection.AddStressPoint(*StressPoints.Get(4)));
  EXPECT_EQ(Listener.Count, 3);
  EXPECT_FALSE(Selection.AddNode(*Nodes.Get(6), model::fsNone, 0));
  EXPECT_FALSE(Selection.AddNode(*Nodes.Get(5), model::fsPlate, 3));
  EXPECT_FALSE(Selection.AddStressPoint(*StressPoints.Get(4)));
  EXPECT_EQ(Listener.Count, 3) << "nothing added, nothing told";
  // The entries stand in the order in which they were added, nodes and stress points mixed.
  EXPECT_EQ(Entries(PostCalc), (std::vector<std::tuple<int, int, int>>{
                                   {6, model::fsNone, 0}, {5, model::fsPlate, 3}, {4, model::fsNone, 0}}));
}

// A structure's stress point (numbered within its structure) joins as the
// point of the structure that holds it, by a click and by the views' "use
// in curves"; one that no structure of the list holds does not join as a
// soil point of the same ID.
TEST_F(SelectionCurvePointsTest, AStructuresStressPointJoinsAsItsStructuresPoint) {
  model::TStructure* plate = Structures.FindElement(model::fsPlate, 3);
  ASSERT_NE(plate, nullptr);
  const model::TStressPoint& first = *plate->AddStressPoint(0, {5, 0, 0});
  const model::TStressPoint& second = *plate->AddStressPoint(1, {6, 0, 0});
  // The point variant takes a pointer to a non-const stress point, hence the cast. The click names
  // no component type, yet the point joins with its plate.
  EXPECT_TRUE(Selection.TogglePoint(model::TPointVariant(const_cast<model::TStressPoint*>(&first)), {}, -1,
                                    TSelectAmount::saSelectMultiple));
  EXPECT_TRUE(Selection.AddStressPoint(second));
  EXPECT_FALSE(Selection.AddStressPoint(second));
  // Its number 2 is also the ID of a soil stress point in the fixture, so a lookup by ID alone
  // would find that one and add it.
  const model::TStructureStressPoint orphan(2, 0, 0, 0);
  EXPECT_FALSE(Selection.AddStressPoint(orphan));
  // One toggle and one addition succeeded; the two refused additions raised no event.
  EXPECT_EQ(Listener.Count, 2);
  EXPECT_EQ(Entries(PostCalc),
            (std::vector<std::tuple<int, int, int>>{{0, model::fsPlate, 3}, {1, model::fsPlate, 3}}));
}

}  // namespace
}  // namespace vrk::visualization
