#include "visualization/selection_manager.h"

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "runtime/multicast_event.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {
namespace {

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
  std::vector<model::T3DElemSide> VisibleElementsOfKind(model::TElemSideKind kind,
                                                        const plot::TVisibilityManager*) const override {
    std::vector<model::T3DElemSide> sides;
    for (int i = 0; i < 3; ++i) sides.emplace_back(kind, i);
    return sides;
  }
  std::vector<model::T3DElemSide> GroupElements(const model::T3DElemSide& side,
                                                plot::TStructureGroup) const override {
    if (side.Elem() <= 1) return {{side.FSide, 0}, {side.FSide, 1}};
    if (side.Elem() == 2) return {{side.FSide, 2}};
    return {};
  }
};

TEST(SelectionManagerTest, ElementsAndGroups) {
  TFakeStructures structures;
  TSelectionManager selection(&structures, nullptr, nullptr, nullptr);
  TSelectionListener listener;
  selection.OnSelectionChanged().AddHandler(TSelectionChangedEvent::Bind<&TSelectionListener::Heard>(&listener));

  const model::T3DElemSide plate0(model::esPlate, 0), plate1(model::esPlate, 1), plate5(model::esPlate, 5);
  selection.AddElement(plate0);
  selection.AddElement(plate0);
  EXPECT_EQ(selection.GetElementCount(), 1);
  EXPECT_EQ(listener.Count, 1);
  EXPECT_TRUE(selection.IsSelected(plate0));
  EXPECT_FALSE(selection.IsSelected(plate1));

  EXPECT_TRUE(selection.SelectGroup(plate1, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smAddElement));
  EXPECT_EQ(selection.GetElementCount(), 2);
  EXPECT_FALSE(selection.SelectGroup(plate0, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smAddElement));
  EXPECT_FALSE(selection.SelectGroup(plate5, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smAddElement));
  EXPECT_EQ(listener.Count, 2);
  EXPECT_TRUE(
      selection.SelectGroup(plate0, plot::TStructureGroup::sgLarge, plot::TSelectionMode::smRemoveElement));
  EXPECT_EQ(selection.GetElementCount(), 0);

  selection.SelectStructuralElementAll(model::esPlate, nullptr);
  EXPECT_EQ(selection.GetElementCount(), 3);
  EXPECT_EQ(selection.GetSelectedElementTypes(), std::set<model::TElemSideKind>{model::esPlate});
  EXPECT_EQ(selection.GetElementWithIndex(2).Elem(), 2);
  EXPECT_THROW(selection.GetElementWithIndex(3), runtime::EIndexOutOfBounds);
  selection.RemoveElement(plate1);
  EXPECT_EQ(selection.GetElementCount(), 2);
  selection.RemoveAllElements();
  EXPECT_EQ(selection.GetElementCount(), 0);
  const int before = listener.Count;
  selection.RemoveAllElements();
  EXPECT_EQ(listener.Count, before);
}

TEST(SelectionManagerTest, NodeSelectionModes) {
  EXPECT_EQ(NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmPreCalc), model::cpcoPreCalc);
  EXPECT_EQ(NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmPostCalc), model::cpcoPostCalc);
  EXPECT_EQ(NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmPostCalcStructures), model::cpcoPostCalc);
  try {
    NodeSelectionModeToCalcOrigin(TNodeSelectionMode::nsmNone);
    FAIL();
  } catch (const EVisualizationError& e) {
    EXPECT_STREQ(e.what(), "Invalid node selection mode: 0");
  }
  TSelectionManager selection(nullptr, nullptr, nullptr, nullptr);
  model::TNodeStressPointList& post = selection.GetActiveCurvePoints();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
  EXPECT_NE(&selection.GetActiveCurvePoints(), &post);
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalcStructures);
  EXPECT_EQ(&selection.GetActiveCurvePoints(), &post);
}

}  // namespace
}  // namespace vrk::visualization
