// The hint mode: what a mouse move picks and hands to the box.
#include "views/mousemodes/hint_mode.h"

#include <gtest/gtest.h>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_surfaces.h"
#include "plot/plot_rec_symbols.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views {
namespace {

class THintView : public test_views::TFakeView {
 public:
  // False selects the 2D camera of the fake view.
  THintView() : TFakeView(false) {}
  // What the next mouse move will find, whatever its position. The records are not owned and must
  // outlive the move.
  std::vector<plot::TPlotRec*> Hits;
  plot::TRenderer* Renderer() override { return &FPicks; }

 private:
  class TPicks : public test_views::TClientRenderer {
   public:
    explicit TPicks(THintView& owner) : TClientRenderer(&owner.Data), FOwner(owner) {}
    plot::TVrkPointRec ClientToWorld(int x, int y) override { return {double(x), double(y), 0}; }

   protected:
    void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = FOwner.Hits; }

   private:
    THintView& FOwner;
  } FPicks{*this};
};

// Plays the part of the hint box and of the model lookups: it counts or records what the mode asks
// for and answers from the two pointers a test sets.
class TRecordingTarget : public IHintModeTarget {
 public:
  // Null by default, as is the soil element below, so a node belongs to neither unless a test says
  // otherwise.
  const model::TStructure* StructureOfNode = nullptr;
  const model::TSoilElem* SoilOfNode = nullptr;
  std::vector<visualization::THitData> Shown;
  int Prepared = 0, BoxShown = 0, BoxHidden = 0;

  void PrepareResultData(std::span<const model::TContourType>) override { ++Prepared; }
  std::vector<model::TContourType> DisplayQuantities() override { return {model::ctUtot}; }
  // Completes the hit as a real target would, but for nodes only; other hits pass through
  // unchanged.
  void ProcessHitData(visualization::THitData& hit) override {
    if (hit.ComponentType == model::esNode) hit.SoilElem = SoilOfNode;
  }
  const model::TSoilElem* SoilElemOfSide(const model::T3DElemSide&) override { return nullptr; }
  const model::TStructure* StructureOfSide(const model::T3DElemSide&) override { return nullptr; }
  const model::TStructure* NodeStructure(const model::TNode&) override { return StructureOfNode; }
  // Stores a copy, so each entry keeps the state the hit had when it was shown.
  void ShowHitInformation(const visualization::THitData& hit) override { Shown.push_back(hit); }
  void ShowHintBox() override { ++BoxShown; }
  void HideHintBox() override { ++BoxHidden; }
};

struct THintRig {
  THintView View;
  TRecordingTarget Target;
  // Built with the address of View, which therefore has to be declared before it.
  TManipulatorHint Mode{&View};
  model::TNode Node{8, 1, 2, 0};
  plot::TPlotRecSymbolNode NodeSymbol;
  THintRig() {
    // The target must be set before Activate, because activation already prepares the results and
    // shows the box through it.
    Mode.SetTarget(&Target);
    NodeSymbol.SetNode(&Node, 8);
    Mode.Activate();
  }
};

// The rig activates the mode in its constructor, so both counts stand at 1 before the test does
// anything.
TEST(HintMode, ActivationShowsTheBoxAndLeavingHidesIt) {
  THintRig rig;
  EXPECT_EQ(rig.Target.BoxShown, 1);
  EXPECT_EQ(rig.Target.Prepared, 1);
  rig.Mode.DeActivate();
  EXPECT_EQ(rig.Target.BoxHidden, 1);
}

TEST(HintMode, PlateNodeOutsideSoilShowsThePlate) {
  THintRig rig;
  model::TStructurePlate plate(5);
  // The soil element stays null. That is what makes the node count as outside the soil and lets
  // the plate take over the hit.
  rig.Target.StructureOfNode = &plate;
  rig.View.Hits = {&rig.NodeSymbol};
  rig.Mode.MouseMove(10, 10);
  ASSERT_EQ(rig.Target.Shown.size(), 1u);
  EXPECT_EQ(rig.Target.Shown[0].Structure, &plate);
  EXPECT_EQ(rig.Target.Shown[0].ComponentType, model::esPlate);
  // The hit becomes a plate but keeps the node it was found through.
  EXPECT_EQ(rig.Target.Shown[0].Node, &rig.Node);
}

TEST(HintMode, NodeOfNeitherSoilNorStructureShowsItsOwnRows) {
  THintRig rig;
  rig.View.Hits = {&rig.NodeSymbol};
  // Both lookups return null here, and the mode must fall back to the node itself without
  // throwing.
  EXPECT_NO_THROW(rig.Mode.MouseMove(10, 10));
  ASSERT_EQ(rig.Target.Shown.size(), 1u);
  EXPECT_EQ(rig.Target.Shown[0].ComponentType, model::esNode);
  EXPECT_EQ(rig.Target.Shown[0].Node, &rig.Node);
  // The location is the node's own (1, 2, 0) and not the mouse position (10, 10).
  EXPECT_EQ(rig.Target.Shown[0].Location, (geometry::TVrkPointRec{1, 2, 0}));
}

TEST(HintMode, SamePositionAndFrozenDoNotUpdate) {
  THintRig rig;
  model::TStressPoint point(3, 4, 5, 0);
  plot::TPlotRecSymbolStressPoint pointSymbol;
  pointSymbol.SetStressPoint(&point, 3);
  rig.View.Hits = {&pointSymbol};
  rig.Mode.MouseMove(10, 10);
  // The second move to the same point is ignored, so one entry is recorded for the two calls.
  rig.Mode.MouseMove(10, 10);
  ASSERT_EQ(rig.Target.Shown.size(), 1u);
  EXPECT_EQ(rig.Target.Shown[0].StressPoint, &point);
  // The first double click freezes the box, so the move to x = 20 adds nothing although the
  // position is new.
  rig.Mode.MouseDoubleClick(plot::TManMouseButton::mmbLeft, 0, 10, 10);
  EXPECT_TRUE(rig.Mode.StopUpdating());
  rig.Mode.MouseMove(20, 10);
  EXPECT_EQ(rig.Target.Shown.size(), 1u);
  // The second double click lets updates through again. The next move, to x = 30, is recorded as
  // the second entry.
  rig.Mode.MouseDoubleClick(plot::TManMouseButton::mmbLeft, 0, 20, 10);
  rig.View.Hits.clear();
  rig.Mode.MouseMove(30, 10);
  ASSERT_EQ(rig.Target.Shown.size(), 2u);
  // An empty pick is still passed on, as a hit of type none; without it the box would go on
  // showing the last item.
  EXPECT_EQ(rig.Target.Shown[1].ComponentType, model::esNone) << "nothing hit clears the box";
}

// When the user closes the box, the mode has to report that it is finished, or it would stay
// active with nothing to show.
TEST(HintMode, ClosingTheBoxEndsTheMode) {
  THintRig rig;
  int finished = 0;
  rig.Mode.SetOnFinished(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
      [&](plot::TManipulatorBase&, void*) { ++finished; }));
  rig.Mode.HintBoxClosed();
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace vrk::views
