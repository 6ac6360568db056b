// Structure selection by clicks: which selection call each modifier makes,
// and the presses that pan instead.
#include <gtest/gtest.h>

#include "plot/plot_rec_geometry.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views {
namespace {

// Writes down the selection calls in order instead of changing a selection. IsSelected gives the
// same preset answer for any side, so a test decides beforehand whether the clicked structure
// counts as selected.
class TRecordingSelection : public plot::ISelectionManager {
 public:
  std::vector<std::string> Calls;
  bool Selected = false;
  void RemoveAllElements() override { Calls.push_back("clear"); }
  void AddElement(const model::T3DElemSide&) override { Calls.push_back("add"); }
  void RemoveElement(const model::T3DElemSide&) override { Calls.push_back("remove"); }
  bool IsSelected(const model::T3DElemSide&) const override { return Selected; }
  void SelectStructuralElementAll(model::TElemSideKind, const plot::TVisibilityManager*) override {
    Calls.push_back("all");
  }
  void SelectStructuralElementGroup(const model::T3DElemSide&, plot::TStructureGroup group,
                                    plot::TSelectionMode mode) override {
    // Indexed by the value of the group, so the names must stay in the order of the
    // TStructureGroup enumerators. The sign tells adding from any other mode.
    const char* names[] = {"small", "large", "curved"};
    Calls.push_back(std::string(names[static_cast<int>(group)]) +
                    (mode == plot::TSelectionMode::smAddElement ? "+" : "-"));
  }
};

// A fake view whose picking result and selection are set by the test. The mode reaches both
// through Renderer and SelectionManager, as it would in a real view.
class TSelectionView : public test_views::TFakeView {
 public:
  TSelectionView() : TFakeView(true) {}
  std::vector<plot::TPlotRec*> Hits;
  TRecordingSelection Selection;
  plot::TRenderer* Renderer() override { return &FPicks; }
  plot::ISelectionManager* SelectionManager() override { return &Selection; }

 private:
  class TPicks : public test_views::TClientRenderer {
   public:
    explicit TPicks(TSelectionView& owner) : TClientRenderer(&owner.Data), FOwner(owner) {}

   protected:
    // Ignores the position and reads Hits at the moment of the pick, so a test can fill Hits after
    // the view is made.
    void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = FOwner.Hits; }

   private:
    // A reference back to the view that holds this renderer as a member, so the two live equally
    // long.
    TSelectionView& FOwner;
  } FPicks{*this};
};

TEST(StructureSelection, ModifiersChooseTheSelectionCall) {
  struct TCase {
    plot::TShiftState Shift;
    bool Selected;
    std::vector<std::string> Calls;
  };
  // A plain click replaces the selection, so it clears first and adds whatever the old state was.
  // Shift, Ctrl and Alt leave the rest alone and toggle: the same click adds an unselected
  // structure and removes a selected one.
  const TCase cases[] = {
      {0, false, {"clear", "curved+"}},
      {0, true, {"clear", "curved+"}},
      {plot::ssShift, false, {"small+"}},
      {plot::ssShift, true, {"small-"}},
      {plot::ssCtrl, false, {"add"}},
      {plot::ssCtrl, true, {"remove"}},
      {plot::ssAlt, true, {"large-"}},
      {plot::ssShift | plot::ssCtrl, false, {"clear", "all"}},
      {plot::ssShift | plot::ssCtrl | plot::ssAlt, false, {"small+"}},  // not exactly Shift+Ctrl
  };
  model::T3DElemSide side(model::esPlate, 4);
  plot::TPlotRecLine plate;
  plate.SetElemSide(&side);
  for (const TCase& c : cases) {
    // A new view and mode for each row, so no calls or drag state carry over. The view is declared
    // first because the mode holds on to it and must go first.
    TSelectionView view;
    view.Hits = {&plate};
    view.Selection.Selected = c.Selected;
    TManipulatorStructureSelection mode(&view);
    mode.Activate();
    mode.MouseDown(plot::TManMouseButton::mmbLeft, c.Shift, 10, 10);
    EXPECT_EQ(view.Selection.Calls, c.Calls) << int(c.Shift) << " " << c.Selected;
    // Moves 40 pixels with the button down, far enough to be a drag if the press had not been
    // taken by the structure.
    mode.MouseMove(50, 10);
    mode.MouseUp(50, 10);
    EXPECT_EQ(view.Counts().Pans + view.Counts().Rotations, 0) << "a click on a structure does not drag";
  }
}

TEST(StructureSelection, SoilAndEmptySpacePanOrRotate) {
  model::T3DElemSide soil(model::esSoil_Tr_Front, 2);
  // An anchor is a structure, yet it must behave like soil here, so the mode has to look at the
  // kind of side and not just at whether something was hit.
  model::T3DElemSide anchor(model::esFixedNodeAnchor, 2);  // not selectable by a click
  plot::TPlotRecLine soilFace, anchorLine;
  soilFace.SetElemSide(&soil);
  anchorLine.SetElemSide(&anchor);
  for (const std::vector<plot::TPlotRec*>& hits :
       {std::vector<plot::TPlotRec*>{}, std::vector<plot::TPlotRec*>{&soilFace},
        std::vector<plot::TPlotRec*>{&anchorLine}}) {
    TSelectionView view;
    view.Hits = hits;
    TManipulatorStructureSelection mode(&view);
    mode.Activate();
    mode.MouseDown(plot::TManMouseButton::mmbLeft, 0, 10, 10);
    mode.MouseMove(60, 10);
    mode.MouseUp(60, 10);
    EXPECT_TRUE(view.Selection.Calls.empty());
    // Pans and rotations are added up because either will do. What counts is that one single drag
    // took place and the selection was left alone.
    EXPECT_EQ(view.Counts().Pans + view.Counts().Rotations, 1);
  }
}

// A plain click where no structure is (empty space, soil, a structure that
// a click does not select) clears the selection; a click with a key held,
// with another button, or a press that becomes a drag does not.
TEST(StructureSelection, APlainClickOffTheStructuresClearsTheSelection) {
  model::T3DElemSide soil(model::esSoil_Tr_Front, 2);
  plot::TPlotRecLine soilFace;
  soilFace.SetElemSide(&soil);
  struct TCase {
    const char* What;
    std::vector<plot::TPlotRec*> Hits;
    plot::TManMouseButton Button;
    plot::TShiftState Shift;
    // The distance from 10 decides between click and drag: a release at 11 is still a click, one
    // at 60 is a drag.
    int ReleaseX;  // pressed at 10
    bool Clears;
  };
  const TCase cases[] = {
      {"empty space", {}, plot::TManMouseButton::mmbLeft, 0, 10, true},
      {"soil", {&soilFace}, plot::TManMouseButton::mmbLeft, 0, 11, true},
      {"a drag on the soil", {&soilFace}, plot::TManMouseButton::mmbLeft, 0, 60, false},
      {"Ctrl-click", {&soilFace}, plot::TManMouseButton::mmbLeft, plot::ssCtrl, 10, false},
      {"Shift-click", {}, plot::TManMouseButton::mmbLeft, plot::ssShift, 10, false},
      {"right click", {}, plot::TManMouseButton::mmbRight, 0, 10, false},
  };
  for (const TCase& c : cases) {
    // Names the row in a failure message, as the calls alone would not tell which case went wrong.
    SCOPED_TRACE(c.What);
    TSelectionView view;
    view.Hits = c.Hits;
    TManipulatorStructureSelection mode(&view);
    mode.Activate();
    mode.MouseDown(c.Button, c.Shift, 10, 10);
    mode.MouseMove(c.ReleaseX, 10);
    mode.MouseUp(c.ReleaseX, 10);
    // The list must match exactly, so a clearing click makes one call and nothing more, and the
    // other rows make none.
    EXPECT_EQ(view.Selection.Calls, c.Clears ? std::vector<std::string>{"clear"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vrk::views
