// The interactive ruler: picking on moves, and the bar with its labels for
// the displayed ranges.
#include "views/mousemodes/ruler_mode.h"

#include <gtest/gtest.h>

#include "model/mesh/node.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "reports/rich_text_conversions.h"
#include "views/tests/fake_manipulator_view.h"
#include "visualization/display_manager.h"

namespace vrk::views {
namespace {

// A view whose picks are scripted: a test fills Hits, and the renderer hands that list to whoever
// asks and counts the request.
class TRulerView : public test_views::TFakeView {
 public:
  TRulerView() : TFakeView(true) {}
  // The records are not owned and must outlive the picks that return them.
  std::vector<plot::TPlotRec*> Hits;
  int Picks = 0;
  plot::TRenderer* Renderer() override { return &FPicks; }

 private:
  class TPicks : public test_views::TClientRenderer {
   public:
    explicit TPicks(TRulerView& owner) : TClientRenderer(&owner.Data), FOwner(owner) {}

   protected:
    // The pixel is ignored, so the answer depends on Hits alone and a move to any position can hit
    // the same record.
    void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override {
      ++FOwner.Picks;
      result = FOwner.Hits;
    }

   private:
    TRulerView& FOwner;
  } FPicks{*this};
};

class TRulerTarget : public IRulerTarget {
 public:
  visualization::TDisplayManager Display{nullptr, visualization::TDisplayManProjectData{}, nullptr};
  double Value = 0;
  // The fixed normal points along z, which is why the bar's end can be checked by its z coordinate
  // alone.
  void ProcessHitData(visualization::THitData& hit) override { hit.Normal = {0, 0, 1}; }
  const model::TSoilElem* SoilElemOfSide(const model::T3DElemSide&) override { return nullptr; }
  const model::TStructure* StructureOfSide(const model::T3DElemSide&) override { return nullptr; }
  const visualization::TDisplayManager& DisplayManager() override { return Display; }
  double MainValueAtHit(visualization::THitData&) override { return Value; }
  std::string UnitText() override { return "kN"; }
  TRulerLabelStyle LabelStyle() override { return {}; }
};

// Mode points to View and Target, and Symbol to Node, so each is declared after what it uses and
// destroyed before it.
struct TRulerRig {
  TRulerView View;
  TRulerTarget Target;
  TManipulatorIRuler Mode{&View};
  model::TNode Node{2, 1, 2, 3};
  plot::TPlotRecSymbolNode Symbol;
  // The target and the hits are in place before the mode is activated.
  TRulerRig() {
    Mode.SetTarget(&Target);
    Symbol.SetNode(&Node, 2);
    View.Hits = {&Symbol};
    Mode.Activate();
  }
  plot::TPlotRecList& Interaction() { return View.Data.GetPlotElementList(plot::layerInteraction); }
};

TEST(InteractiveRuler, BarAndLabelsForTheDisplayedRange) {
  struct TCase {
    double Min, Max;
    int Segments;
    double From, To;
  };
  // The ends are rounded outwards: 0..37 becomes 0..50 in five segments of 10, and -0.2..0.7
  // becomes -1..1 in ten of 0.2. An empty range has no segments.
  const TCase cases[] = {
      {0, 37, 5, 0, 50},
      {-3, 0, 5, -5, 0},
      {-0.2, 0.7, 10, -1, 1},
      {0, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TRulerRig rig;
    rig.Target.Display.SetMinMaxValues(c.Min, c.Max, 1, 1, 1, 1, visualization::TMeshPointType::mptNode,
                                       visualization::TMeshPointType::mptNode);
    rig.Target.Value = c.Max / 2;
    // The move picks the node and stores the hit; Paint then draws from it, so the order matters.
    rig.Mode.MouseMove(10, 10);
    rig.Mode.Paint();
    int pipes = 0;
    std::vector<const plot::TPlotRecText*> labels;
    for (const auto& rec : rig.Interaction()) {
      EXPECT_FALSE(rec->IsDepthSensitive());
      if (const auto* pipe = dynamic_cast<const plot::TPlotRecPipe*>(rec.get())) {
        // Ticks count from zero, so colours are anchored there: a bar from -1 starts at tick -5 in
        // black, and the segment just above zero, tick 0, is white.
        const int tick = (c.From < 0 ? -5 : 0) + pipes;  // white on even ticks, black on odd ones
        EXPECT_EQ(pipe->Color(), tick % 2 == 0 ? 0xFFFFFFu : 0u) << c.Max;
        ++pipes;
      } else if (const auto* text = dynamic_cast<const plot::TPlotRecText*>(rec.get())) {
        labels.push_back(text);
      }
    }
    EXPECT_EQ(pipes, c.Segments) << c.Min << ".." << c.Max;
    // All three labels are expected even for the empty range, which draws no pipe.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->FText, reports::FloatToRichText(c.From, 4) + " kN");
    EXPECT_EQ(labels[1]->FText, reports::FloatToRichText(c.To, 4) + " kN");
    EXPECT_EQ(labels[2]->FText, reports::FloatToRichText(c.Max / 2, 4) + " kN");
    // The 3 is the node's z, where the bar's zero lies.
    const double endZ = 3 + rig.Target.Display.ScaleValue(c.To);
    EXPECT_NEAR(labels[1]->Position().Z(), endZ, 1e-12);
    EXPECT_EQ(labels[0]->FFontStyle, plot::fsBold);
  }
}

TEST(InteractiveRuler, BackgroundClearsAndTheSamePixelDoesNotPick) {
  TRulerRig rig;
  rig.Mode.MouseMove(10, 10);
  EXPECT_EQ(rig.Mode.HitData().ComponentType, model::esNode);
  EXPECT_EQ(rig.View.Cursor, TManipulatorIRuler::kCursor);
  rig.Mode.MouseMove(10, 10);
  EXPECT_EQ(rig.View.Picks, 1);
  rig.View.Hits.clear();
  // The pixel has to differ from the last one, or no new pick would notice that the hits are gone.
  rig.Mode.MouseMove(11, 10);
  EXPECT_EQ(rig.Mode.HitData().ComponentType, model::esNone);
  rig.Mode.Paint();
  EXPECT_TRUE(rig.Interaction().empty());
  rig.Mode.DeActivate();
  EXPECT_EQ(rig.View.Cursor, 0);
}

}  // namespace
}  // namespace vrk::views
