// The curve-point selector: clicks on nodes, stress points and material
// points toggle them in the project's curve points (a real selection
// manager), other presses pan or rotate, and activation shows the points
// for as long as the mode is active.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "plot/plot_rec_symbols.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/mousemodes/node_selector_mode.h"
#include "views/tests/fake_manipulator_view.h"
#include "visualization/selection_manager.h"

namespace vrk::views {
namespace {

// A 2D fake view whose renderer reports whatever the test has put in Hits, so no drawing or real
// picking is needed.
class TSelectorView : public test_views::TFakeView {
 public:
  TSelectorView() : TFakeView(false) {}
  std::vector<plot::TPlotRec*> Hits;
  plot::TRenderer* Renderer() override { return &FPicks; }

 private:
  class TPicks : public test_views::TClientRenderer {
   public:
    // The base class is complete before the member FPicks is built, so the address of the
    // inherited Data can be taken here.
    explicit TPicks(TSelectorView& owner) : TClientRenderer(&owner.Data), FOwner(owner) {}
    // A fixed scale of ten pixels per unit: pixel (40, 20) becomes world (4, 2, 0).
    plot::TVrkPointRec ClientToWorld(int x, int y) override { return {x / 10.0, y / 10.0, 0}; }

   protected:
    // All three numbers are ignored. The content and order of Hits alone decide what a press
    // finds.
    void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = FOwner.Hits; }

   private:
    TSelectorView& FOwner;
  } FPicks{*this};
};

// Toggles in a real selection manager; records the visibility calls.
class TSelectorTarget : public INodeSelectorTarget {
 public:
  // Selecting with saSelectMultiple keeps the points chosen earlier, so successive clicks build up
  // a list.
  void TogglePoint(const model::TPointVariant& point) override {
    Selection.TogglePoint(point, {}, -1, visualization::TSelectAmount::saSelectMultiple);
  }
  void SelectionChanged() override { ++Redraws; }
  bool NodeGroupsVisible() override { return NodesShown; }
  bool StressPointGroupsVisible() override { return StressPointsShown; }
  void ShowPointGroups() override { NodesShown = StressPointsShown = true; }
  // Each kind is hidden only on its own flag, so the target can see which of the two the mode
  // wants to put back.
  void HidePointGroups(bool nodes, bool stressPoints) override {
    if (nodes) NodesShown = false;
    if (stressPoints) StressPointsShown = false;
  }
  // Keeps the order of the curve points, since the tests check order as well as content.
  std::vector<int> PointIDs() const {
    std::vector<int> ids;
    for (const auto& entry : Selection.CurvePointsPostCalc()) ids.push_back(entry->ID());
    return ids;
  }
  visualization::TSelectionManager Selection{nullptr, nullptr, nullptr, nullptr};
  int Redraws = 0;
  // The two kinds start out different on purpose: after deactivation nodes must be hidden and
  // stress points still shown, which hiding both or neither would fail.
  bool NodesShown = false;
  bool StressPointsShown = true;
};

// Member order matters: the mode takes the addresses of the view and the target, so it is declared
// last and destroyed first.
struct TSelectorRig {
  TSelectorRig() {
    nodeSymbol.SetNode(&node, 12);
    pointSymbol.SetStressPoint(&point, 7);
  }
  // Press and release at one pixel with no move between them, so the mode sees a click and not a
  // drag.
  void Click(int x, int y, plot::TManMouseButton button = plot::TManMouseButton::mmbLeft) {
    mode.MouseDown(button, 0, x, y);
    mode.MouseUp(x, y);
  }
  model::TNode node{12, 1, 2, 0};
  model::TStressPoint point{7, 1.5, 2.5, 0};
  plot::TPlotRecSymbolNode nodeSymbol;
  plot::TPlotRecSymbolStressPoint pointSymbol;
  TSelectorView view;
  TSelectorTarget target;
  TManipulatorNodeStressPointSelector mode{&view, &target};
};

TEST(NodeStressPointSelector, ClicksTogglePointsInOrder) {
  TSelectorRig rig;
  rig.mode.Activate();
  // The nearest record under the pointer comes first and is the one taken.
  rig.view.Hits = {&rig.nodeSymbol, &rig.pointSymbol};
  rig.Click(10, 10);
  rig.view.Hits = {&rig.pointSymbol, &rig.nodeSymbol};
  rig.Click(20, 10);
  EXPECT_EQ(rig.target.PointIDs(), (std::vector<int>{12, 7}));
  EXPECT_TRUE(rig.target.Selection.CurvePointsPostCalc().GetNodeStresspoint(1).IsStressPoint());
  rig.view.Hits = {&rig.nodeSymbol};
  rig.Click(10, 10);
  EXPECT_EQ(rig.target.PointIDs(), (std::vector<int>{7})) << "a second click unselects";
  // Selecting node 12 again appends it: the list went from 12, 7 to 7 and now to 7, 12.
  rig.Click(10, 10);
  EXPECT_EQ(rig.target.PointIDs(), (std::vector<int>{7, 12}));
  EXPECT_EQ(rig.target.Redraws, 4) << "every release redraws the selection";
  EXPECT_EQ(rig.view.Cursor, TManipulatorNodeStressPointSelector::kCursor);
  EXPECT_EQ(rig.view.Counts().Pans + rig.view.Counts().Rotations, 0);

  plot::TPlotRecSymbol_MPMPoint material(31);
  rig.view.Hits = {&material};
  rig.Click(30, 10);
  // Points 7 and 12 are still selected, so the material point becomes the third entry, at index 2.
  // The assertion guards the access to that index below.
  ASSERT_EQ(rig.target.Selection.CurvePointsPostCalc().Count(), 3);
  EXPECT_TRUE(rig.target.Selection.CurvePointsPostCalc().GetNodeStresspoint(2).IsMaterialPoint());
}

TEST(NodeStressPointSelector, OtherPressesPanAndEmptySymbolsDoNothing) {
  TSelectorRig rig;
  rig.mode.Activate();
  // A material-point symbol without its number ends the press.
  plot::TPlotRecSymbol_MPMPoint noMaterial(0);
  rig.view.Hits = {&noMaterial};
  rig.mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 10, 10);
  // A move of 50 pixels would pan if the press had started a drag; the hit symbol has used up the
  // press although it toggles nothing.
  rig.mode.MouseMove(60, 10);
  rig.mode.MouseUp(60, 10);
  EXPECT_EQ(rig.target.Selection.CurvePointsPostCalc().Count(), 0);
  EXPECT_EQ(rig.view.Counts().Pans + rig.view.Counts().Rotations, 0) << "no pan either";

  rig.view.Hits.clear();
  rig.mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 10, 10);
  rig.mode.MouseMove(60, 10);
  rig.mode.MouseUp(60, 10);
  EXPECT_EQ(rig.view.Counts().Pans, 1) << "nothing hit: the drag pans";

  // The middle button pans over a node unless the middle button is
  // inverted in the mouse settings; then it picks.
  rig.view.Hits = {&rig.nodeSymbol};
  rig.Click(10, 10, plot::TManMouseButton::mmbMiddle);
  EXPECT_EQ(rig.target.Selection.CurvePointsPostCalc().Count(), 0);
  // The settings are one shared instance, so the switch is put back right after the click;
  // otherwise later tests would run with the middle button inverted.
  TManipulatorSettings::Instance().SetMiddleMouseInvertMan(true);
  rig.Click(10, 10, plot::TManMouseButton::mmbMiddle);
  TManipulatorSettings::Instance().SetMiddleMouseInvertMan(false);
  EXPECT_EQ(rig.target.PointIDs(), (std::vector<int>{12}));
}

TEST(NodeStressPointSelector, ShowsPointsWhileActiveAndHandsOnDoubleClicks) {
  TSelectorRig rig;
  rig.mode.Activate();
  EXPECT_TRUE(rig.target.NodesShown);
  EXPECT_TRUE(rig.target.StressPointsShown);
  // Nodes are visible by now. If this call stored that state, the deactivation below would leave
  // them shown.
  rig.mode.Activate();  // again: the state before the first activation is kept
  rig.mode.DeActivate();
  EXPECT_FALSE(rig.target.NodesShown) << "hidden again as before";
  EXPECT_TRUE(rig.target.StressPointsShown);
  EXPECT_EQ(rig.view.Cursor, 0);
  rig.target.NodesShown = true;
  rig.mode.Activate();
  rig.mode.DeActivate();
  EXPECT_TRUE(rig.target.NodesShown) << "each activation takes the state afresh";

  std::vector<geometry::TVrkPointRec> points;
  rig.view.Hits = {&rig.nodeSymbol};
  // The mode is inactive here and the test has not yet set OnCoordSelected, so the double click
  // must pass without effect.
  rig.mode.MouseDoubleClick(plot::TManMouseButton::mmbLeft, 0, 40, 20);
  EXPECT_EQ(rig.target.Selection.CurvePointsPostCalc().Count(), 0) << "a double click toggles nothing";
  rig.mode.OnCoordSelected = [&](const geometry::TVrkPointRec& p) { points.push_back(p); };
  rig.mode.MouseDoubleClick(plot::TManMouseButton::mmbLeft, 0, 40, 20);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].X, 4);
  EXPECT_DOUBLE_EQ(points[0].Y, 2);
  EXPECT_EQ(rig.mode.GetImageIndex(), 10);
}

}  // namespace
}  // namespace vrk::views
