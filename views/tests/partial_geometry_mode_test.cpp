// The partial-geometry mode: modified clicks by what they hit, plain drags,
// and a drag that picks up a modifier on the way.
#include "views/mousemodes/partial_geometry_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views {
namespace {

// Each call leaves one short text, so a test can compare both which methods ran and how often. The
// element side is not recorded; only the node call keeps its number.
class TPartialGeometryRecorder : public IPartialGeometryTarget {
 public:
  std::vector<std::string> Calls;
  void DeleteSoilElementClusterGroup(const model::T3DElemSide&) override { Calls.push_back("cluster group"); }
  void DeleteSoilElementCluster(const model::T3DElemSide&) override { Calls.push_back("cluster"); }
  void AddAdjacentSoilElement(const model::T3DElemSide&) override { Calls.push_back("adjacent"); }
  void DeleteSoilElement(const model::T3DElemSide&) override { Calls.push_back("element"); }
  void DeleteSoilElementClusterException(const model::T3DElemSide&) override { Calls.push_back("cluster except"); }
  void DeleteStructureGroup(const model::T3DElemSide&) override { Calls.push_back("structure group"); }
  void DeleteStructure(const model::T3DElemSide&) override { Calls.push_back("structure"); }
  void DeleteSoilElementExceptNode(int node) override { Calls.push_back("node " + std::to_string(node)); }
};

// A view whose picks answer a fixed list.
class TPickingView : public test_views::TFakeView {
 public:
  TPickingView() : TFakeView(true) {}
  std::vector<plot::TPlotRec*> Hits;
  // The mode under test picks through the view's renderer, so replacing the renderer is enough to
  // decide what a click hits.
  plot::TRenderer* Renderer() override { return &FPicks; }

 private:
  class TPicks : public test_views::TClientRenderer {
   public:
    explicit TPicks(TPickingView& owner) : TClientRenderer(nullptr), FOwner(owner) {}

   protected:
    // The position is ignored: every pick, wherever the mouse is, answers the current Hits. A test
    // therefore sets Hits before the mouse press.
    void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = FOwner.Hits; }

   private:
    // The reference leads back to the view that contains this renderer, so a change to Hits counts
    // from the next pick on.
    TPickingView& FOwner;
  } FPicks{*this};
};

TEST(PartialGeometryMode, ModifiedClicksByWhatTheyHit) {
  constexpr plot::TShiftState C = plot::ssCtrl, S = plot::ssShift, A = plot::ssAlt;
  model::T3DElemSide soil(model::esSoil_Tr_Front, 5), plate(model::esPlate, 2), anchor(model::esFixedNodeAnchor, 1);
  struct TClickCase {
    model::T3DElemSide* Side;
    plot::TShiftState Keys;
    std::vector<std::string> Calls;
  };
  // The keys are matched as combinations. On soil, Shift with Ctrl means the cluster group, but
  // adding Alt to both falls back to the single cluster, as with Shift alone. The plate ignores
  // Shift with Ctrl and Alt alone, so those rows expect no call. The anchor goes the same way as
  // the plate for Ctrl.
  const TClickCase cases[] = {
      {&soil, S | C, {"cluster group"}}, {&soil, S, {"cluster"}}, {&soil, S | A, {"cluster"}},
      {&soil, A | C, {"adjacent"}},      {&soil, C, {"element"}}, {&soil, A, {"cluster except"}},
      {&soil, S | C | A, {"cluster"}},   {&plate, S | C, {}},     {&plate, C, {"structure"}},
      {&plate, S, {"structure group"}},  {&plate, A, {}},         {&anchor, C, {"structure"}},
  };
  // View, recorder and mode are made anew for every row, so neither calls nor drag counts carry
  // over to the next combination.
  for (const TClickCase& c : cases) {
    TPickingView view;
    plot::TPlotRecLine line;
    line.SetElemSide(c.Side);
    // Hits does not own its records. The line is a local of the loop body and stays alive through
    // the whole click.
    view.Hits = {&line};
    TPartialGeometryRecorder target;
    TManipulatorPartialGeometry mode(&view);
    mode.SetTarget(&target);
    int finished = 0;
    mode.SetOnFinished(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
        [&](plot::TManipulatorBase&, void*) { ++finished; }));
    mode.MouseDown(plot::TManMouseButton::mmbLeft, c.Keys, 10, 10);
    // The move of 50 by 30 pixels with the keys still held would be a drag without modifiers; here
    // it must leave the pan and rotation counts at zero.
    mode.MouseMoveWithKeys(60, 40, c.Keys);
    mode.MouseUp(60, 40);
    EXPECT_EQ(target.Calls, c.Calls) << int(c.Side->FSide) << " keys " << int(c.Keys);
    // Finished is raised once even for the rows that delete nothing, such as the plate with Alt,
    // so it does not prove that something changed.
    EXPECT_EQ(finished, 1) << "the view hears of every soil or structure click";
    EXPECT_EQ(view.Counts().Pans + view.Counts().Rotations, 0) << "a modified click never drags";
  }
}

TEST(PartialGeometryMode, NodesBackgroundAndPlainDrags) {
  TPickingView view;
  TPartialGeometryRecorder target;
  TManipulatorPartialGeometry mode(&view);
  mode.SetTarget(&target);
  model::TNode node(42, 0, 0, 0);
  plot::TPlotRecSymbolNode symbol;
  symbol.SetNode(&node, 42);
  view.Hits = {&symbol};
  mode.MouseDown(plot::TManMouseButton::mmbLeft, plot::ssShift, 5, 5);
  // The node call is already there before the button is released, so the action belongs to the
  // press. The number 42 comes from the one given to SetNode.
  EXPECT_EQ(target.Calls, std::vector<std::string>{"node 42"});
  mode.MouseUp(5, 5);
  // An empty pick stands for the background.
  view.Hits.clear();
  mode.MouseDown(plot::TManMouseButton::mmbLeft, plot::ssCtrl, 5, 5);
  mode.MouseMoveWithKeys(50, 5, plot::ssCtrl);
  mode.MouseUp(50, 5);
  EXPECT_EQ(view.Counts().Pans + view.Counts().Rotations, 0) << "a modified click on the background does nothing";
  // The single call left is the one from the node; the background click added nothing.
  EXPECT_EQ(target.Calls.size(), 1u);
  // Keys of 0 mean that no modifier is held. The same move as before now pans, which shows that
  // the modifier alone blocked it.
  mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 5, 5);
  mode.MouseMoveWithKeys(50, 5, 0);
  EXPECT_EQ(view.Counts().Pans, 1) << "a plain drag pans";
  mode.MouseUp(50, 5);
}

TEST(PartialGeometryMode, DragThatPicksUpAModifierEndsAtItsRelease) {
  TPickingView view;
  // No target is set, as this test only follows the drag and its end.
  TManipulatorPartialGeometry mode(&view);
  mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 5, 5);
  // The press came without a modifier, so a drag is under way when Ctrl joins. The release must
  // still end it, or the mode would keep its button and the camera would stay in its manipulated
  // state.
  mode.MouseMoveWithKeys(20, 5, plot::ssCtrl);
  mode.MouseUp(20, 5);
  EXPECT_EQ(mode.MouseButton(), plot::TManMouseButton::mmbNone);
  EXPECT_FALSE(view.Camera()->IsBeingManipulated());
  // The counts so far are kept as a baseline, because the drag itself may have panned. Only the
  // moves after the release are compared.
  const test_views::TMoveCounts before = view.Counts();
  mode.MouseMoveWithKeys(80, 40, 0);
  EXPECT_EQ(view.Counts().Pans + view.Counts().Rotations, before.Pans + before.Rotations)
      << "moves after the release no longer pan";
}

}  // namespace
}  // namespace vrk::views
