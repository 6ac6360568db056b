// The distance measurement: two points, the rubber line, drags in between.
#include "views/mousemodes/distance_mode.h"

#include <gtest/gtest.h>

#include "model/mesh/node.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views {
namespace {

// A view whose picks answer a fixed list and whose world is the client.
class TDistanceView : public test_views::TFakeView {
 public:
  // True selects the 3D camera of the fake view.
  TDistanceView() : TFakeView(true) {}
  // Not owned: the records must outlive the mouse calls that pick them.
  std::vector<plot::TPlotRec*> Hits;
  // Replaces the base view's renderer, which picks nothing, with the one that answers from Hits.
  plot::TRenderer* Renderer() override { return &FPicks; }

 private:
  class TPicks : public test_views::TClientRenderer {
   public:
    // The renderer is given the plot data of the base class, which is already constructed when
    // this member is initialized.
    explicit TPicks(TDistanceView& owner) : TClientRenderer(&owner.Data), FOwner(owner) {}
    plot::TVrkPointRec ClientToWorld(int x, int y) override { return {double(x), double(y), 0}; }

   protected:
    // The position is ignored, so a test decides what is hit by setting Hits before the press and
    // not by choosing coordinates.
    void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = FOwner.Hits; }

   private:
    TDistanceView& FOwner;
  } FPicks{*this};
};

// Walks through one whole measurement and shows after each press whether the mode took it as a
// point or as the start of a drag.
TEST(DistanceMode, TwoPointsThenTheMeasurement) {
  TDistanceView view;
  TManipulatorDistanceMes mode(&view);
  std::vector<std::pair<TDistancePick, TDistancePick>> measured;
  mode.OnMeasurement = [&](const TDistancePick& a, const TDistancePick& b) { measured.push_back({a, b}); };
  int finished = 0;
  mode.SetOnFinished(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
      [&](plot::TManipulatorBase&, void*) { ++finished; }));
  mode.Activate();
  EXPECT_EQ(view.Cursor, TManipulatorDistanceMes::kCursor);

  // A soil element: a drag, no point.
  model::T3DElemSide soil(model::esSoil_Tr_Front, 3);
  plot::TPlotRecLine face;
  face.SetElemSide(&soil);
  view.Hits = {&face};
  // The press on soil picks nothing, so the move from x = 10 to x = 40 counts as one pan and the
  // mode still waits for its first point.
  mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 10, 10);
  mode.MouseMove(40, 10);
  mode.MouseUp(40, 10);
  EXPECT_TRUE(mode.AwaitsFirstPoint());
  EXPECT_EQ(view.Counts().Pans, 1);

  model::TNode node(7, 0, 0, 0);
  plot::TPlotRecSymbolNode nodeSymbol;
  nodeSymbol.SetNode(&node, 7);
  view.Hits = {&nodeSymbol};
  mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 100, 100);
  EXPECT_FALSE(mode.AwaitsFirstPoint());
  mode.MouseMove(150, 120);
  EXPECT_EQ(view.Counts().Pans, 1) << "a picked point starts no drag";
  mode.MouseUp(150, 120);
  // The line is looked up after Paint, which puts it into the interaction layer. It must ignore
  // depth, or the model could cover it.
  mode.Paint();
  ASSERT_EQ(view.Data.GetPlotElementList(plot::layerInteraction).size(), 1u) << "the rubber line";
  EXPECT_FALSE(view.Data.GetPlotElementList(plot::layerInteraction).front()->IsDepthSensitive());

  // A middle drag still pans; the line stays anchored.
  mode.MouseDown(plot::TManMouseButton::mmbMiddle, 0, 150, 120);
  mode.MouseMove(160, 120);
  mode.MouseUp(160, 120);
  EXPECT_EQ(view.Counts().Pans, 2);
  EXPECT_FALSE(mode.AwaitsFirstPoint());

  model::TNode other(9, 1, 0, 0);
  plot::TPlotRecSymbolNode otherSymbol;
  otherSymbol.SetNode(&other, 9);
  view.Hits = {&otherSymbol};
  // The second point is complete on the press. The measurement is reported and the mode finishes
  // without waiting for the release.
  mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 200, 100);
  ASSERT_EQ(measured.size(), 1u);
  // The picks are reported in the order they were made, node 7 first and node 9 second.
  EXPECT_EQ(measured[0].first.Number, 7);
  EXPECT_EQ(measured[0].second.Number, 9);
  EXPECT_EQ(measured[0].second.Kind, model::esNode);
  EXPECT_EQ(finished, 1);
}

// A first point left over from an abandoned measurement would become the start of the next one, so
// leaving the mode has to drop it.
TEST(DistanceMode, DoubleClickAndDeactivationForgetTheFirstPoint) {
  TDistanceView view;
  TManipulatorDistanceMes mode(&view);
  int finished = 0;
  mode.SetOnFinished(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
      [&](plot::TManipulatorBase&, void*) { ++finished; }));
  model::TNode node(7, 0, 0, 0);
  plot::TPlotRecSymbolNode nodeSymbol;
  nodeSymbol.SetNode(&node, 7);
  view.Hits = {&nodeSymbol};
  mode.Activate();
  mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 100, 100);
  mode.MouseUp(100, 100);
  // The press and release before it have already set the first point, so this ends a measurement
  // that is half done.
  mode.MouseDoubleClick(plot::TManMouseButton::mmbLeft, 0, 100, 100);
  EXPECT_EQ(finished, 1) << "a double click ends the mode without a measurement";
  mode.DeActivate();
  EXPECT_TRUE(mode.AwaitsFirstPoint());
  // The cursor is back at 0, the value the fake view had before Activate.
  EXPECT_EQ(view.Cursor, 0);
}

}  // namespace
}  // namespace vrk::views
