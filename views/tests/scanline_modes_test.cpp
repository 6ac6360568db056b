// The scan-line, poly-line, manual center-line and cross-section modes on a
// view whose world points are its client points.
#include "views/mousemodes/scanline_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/plot_rec_geometry.h"
#include "views/mousemodes/center_line_mode.h"
#include "views/mousemodes/cross_section_mode.h"
#include "views/tests/fake_manipulator_view.h"
#include "visualization/display_manager.h"

namespace vrk::views {
namespace {

using plot::TManMouseButton;

// World = client, both ways.
class TWorldIsClientView : public test_views::TFakeView {
 public:
  explicit TWorldIsClientView(bool is3D) : TFakeView(is3D) {}
  plot::TRenderer* Renderer() override { return &FRender; }

 private:
  // The two conversions undo each other for whole client coordinates: (40, 10) becomes the world
  // point {40, 10, 0} and comes back as (40, 10). Tests can therefore compare world points with
  // the mouse positions they sent.
  class TRender : public test_views::TClientRenderer {
   public:
    using TClientRenderer::TClientRenderer;
    plot::TVrkPointRec ClientToWorld(int x, int y) override { return {double(x), double(y), 0}; }
    void WorldToClient(const plot::TVrkPointRec& p, int& x, int& y) override {
      // Rounds to the nearest pixel instead of cutting off, so 39.6 gives 40; Z has no part in the
      // result.
      x = static_cast<int>(std::lround(p.X));
      y = static_cast<int>(std::lround(p.Y));
    }
  } FRender{&Data};
};

// Returns the list itself, not a copy, so a test can clear the layer between two Paint calls and
// see what the second one adds.
plot::TPlotRecList& Interaction(plot::TPlotData& data) { return data.GetPlotElementList(plot::layerInteraction); }

// One scan-line mode wired to a display manager, with counters for its two callbacks. The
// callbacks hold the rig's address, so a rig must stay where it was built. View is declared before
// Mode because Mode is constructed with its address.
struct TScanlineRig {
  TWorldIsClientView View{false};
  visualization::TDisplayManager Display{nullptr, visualization::TDisplayManProjectData{}, nullptr};
  TManipulatorScanline Mode{&View};
  int Invalidated = 0;
  int Finished = 0;
  TScanlineRig() {
    Mode.SetScanlineTarget(&Display, [this] { ++Invalidated; });
    // The view returns to its default mode, which deactivates this one.
    Mode.SetOnFinished(
        std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>([this](plot::TManipulatorBase&, void*) {
          // This runs while the mode is still inside the call that finished it, so the mode gets
          // deactivated in the middle of its own work and has to cope with that.
          ++Finished;
          Mode.DeActivate();
        }));
    // Activated last, when the target and the finish handler are already in place.
    Mode.Activate();
  }
  // Plays a whole drag: press, a move to the middle, a move to the end, release. A drag from (10,
  // 20) to (300, 40) passes through (155, 30). The button is given only on the press; moves and
  // release carry no button.
  void Drag(int x0, int y0, int x1, int y1, TManMouseButton button = TManMouseButton::mmbLeft) {
    Mode.MouseDown(button, 0, x0, y0);
    Mode.MouseMove((x0 + x1) / 2, (y0 + y1) / 2);
    Mode.MouseMove(x1, y1);
    Mode.MouseUp(x1, y1);
  }
};

TEST(ScanlineMode, StoresTheLineLeftEndFirst) {
  // The first four numbers are the drag in client pixels, the last four the expected stored ends.
  // They can be compared directly because world and client coincide here.
  struct TCase {
    int X0, Y0, X1, Y1;
    double LeftX, LeftY, RightX, RightY;
  };
  const TCase cases[] = {
      {10, 20, 300, 40, 10, 20, 300, 40},  // left to right
      {300, 40, 10, 20, 10, 20, 300, 40},  // right to left: left end first
      {50, 10, 50, 90, 50, 10, 50, 90},    // equal x: the start first
      {70, 70, 70, 70, 70, 70, 70, 70},    // zero length: two equal points
  };
  for (const TCase& c : cases) {
    // A new rig for each case, so the counters start at zero and the display holds no line from
    // the case before.
    TScanlineRig rig;
    rig.Drag(c.X0, c.Y0, c.X1, c.Y1);
    const model::TDataPointList& line = rig.Display.UserScanline();
    // Stops the test here if the line is short, since the checks below index both points.
    ASSERT_EQ(line.Count(), 2);
    EXPECT_DOUBLE_EQ(line.GetItems(0).X(), c.LeftX);
    EXPECT_DOUBLE_EQ(line.GetItems(0).Y(), c.LeftY);
    EXPECT_DOUBLE_EQ(line.GetItems(1).X(), c.RightX);
    EXPECT_DOUBLE_EQ(line.GetItems(1).Y(), c.RightY);
    EXPECT_EQ(line.GetItems(0).ID, -4);
    EXPECT_EQ(line.GetItems(1).ID, -4);
    EXPECT_EQ(rig.Display.ScanLineType(), visualization::TScanLineType::sltUser);
    // Exactly one redraw request and one finish for the whole drag: the two moves on the way must
    // not trigger either of them.
    EXPECT_EQ(rig.Invalidated, 1);
    EXPECT_EQ(rig.Finished, 1);
  }
}

TEST(ScanlineMode, RubberLineOnlyWhileTheLeftButtonIsDown) {
  TScanlineRig rig;
  rig.Mode.MouseDown(TManMouseButton::mmbLeft, 0, 5, 5);
  EXPECT_EQ(rig.View.Cursor, TManipulatorScanline::kCursor);
  rig.Mode.MouseMove(60, 30);
  rig.Mode.Paint();
  // Must be fatal: front() on an empty list is undefined.
  ASSERT_EQ(Interaction(rig.View.Data).size(), 1u);
  // The cast gives null for any other kind of record, which the next check turns into a failure
  // before the pointer is used.
  const auto* pipe = dynamic_cast<const plot::TPlotRecPipe*>(Interaction(rig.View.Data).front().get());
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(pipe->Color(), 0x008000u);
  // The release ends the drag and, through the rig's handler, also deactivates the mode, so the
  // second Paint below runs on an inactive mode.
  rig.Mode.MouseUp(60, 30);
  EXPECT_EQ(rig.View.Cursor, 0);
  // Removes the record of the first Paint; otherwise the empty check would see the old rubber line
  // and not what the second Paint does.
  Interaction(rig.View.Data).clear();
  rig.Mode.Paint();
  EXPECT_TRUE(Interaction(rig.View.Data).empty());
}

TEST(ScanlineMode, OtherButtonsStoreNothing) {
  TScanlineRig rig;
  rig.Drag(10, 10, 200, 50, TManMouseButton::mmbRight);
  EXPECT_EQ(rig.Display.UserScanline().Count(), 0);
  EXPECT_EQ(rig.Display.ScanLineType(), visualization::TScanLineType::sltOFF);
  // The mode is not finished either, so a stray right-button drag leaves the user in scan-line
  // mode.
  EXPECT_EQ(rig.Finished, 0);
}

// A poly line that counts its Finish calls.
class TCountingPolyLine : public TManipulatorPolyLine {
 public:
  using TManipulatorPolyLine::TManipulatorPolyLine;
  int GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override { return {}; }
  // Only counts, so nothing the base class does on finishing happens here, and the tests can still
  // read the points afterwards.
  void Finish() override { ++Finishes; }
  int Finishes = 0;
};

TEST(PolyLineMode, ShiftSnapsToTheLastPointsHorizontalOrVertical) {
  struct TCase {
    double AngleDegrees;
    bool Horizontal;
  };
  // The angles lie on both sides of 45 degrees and in several quadrants, so the choice must depend
  // on the sizes of the x and y offsets and not on their signs.
  for (const TCase c : {TCase{30, true}, TCase{60, false}, TCase{-30, true}, TCase{120, false}, TCase{90, false}}) {
    TWorldIsClientView view(false);
    TCountingPolyLine mode(&view);
    mode.SetEnableSnapping(true);
    mode.Activate();
    // The first point is set without Shift and serves as the anchor to which the second one is
    // aligned.
    mode.MouseDown(TManMouseButton::mmbLeft, 0, 100, 100);
    mode.MouseUp(100, 100);
    const double a = c.AngleDegrees * std::acos(-1.0) / 180;
    // A radius of 100 pixels keeps the rounding small against the angle. For 30 degrees the press
    // is at (187, 150) and the expected point is (187, 100); for 120 degrees it is at (50, 187)
    // and the expected point is (100, 187).
    const int x = 100 + static_cast<int>(std::lround(100 * std::cos(a)));
    const int y = 100 + static_cast<int>(std::lround(100 * std::sin(a)));
    mode.MouseDown(TManMouseButton::mmbLeft, plot::ssShift, x, y);
    // No release has been sent yet: the point is added by the press itself.
    ASSERT_EQ(mode.Points().size(), 2u) << c.AngleDegrees;
    const geometry::TVrkPointRec p = mode.Points()[1].Point;
    if (c.Horizontal) {
      EXPECT_EQ(p.Y, 100) << c.AngleDegrees;
      EXPECT_EQ(p.X, x) << c.AngleDegrees;
    } else {
      EXPECT_EQ(p.X, 100) << c.AngleDegrees;
      EXPECT_EQ(p.Y, y) << c.AngleDegrees;
    }
  }
}

TEST(PolyLineMode, MaxPointsFinishesAndRepeatsAreIgnored) {
  TWorldIsClientView view(true);
  TCountingPolyLine mode(&view);
  mode.SetMaxPoints(2);
  mode.Activate();
  mode.MouseDown(TManMouseButton::mmbLeft, 0, 10, 10);
  mode.MouseUp(10, 10);
  mode.MouseDown(TManMouseButton::mmbLeft, 0, 10, 10);  // the same point again
  mode.MouseUp(10, 10);
  EXPECT_EQ(mode.Points().size(), 1u);
  // One point is not yet a valid line; the second one makes it valid.
  EXPECT_FALSE(mode.IsValid());
  EXPECT_EQ(mode.Finishes, 0);
  // The press that adds the second point reaches the maximum and calls Finish at once, without
  // waiting for the release.
  mode.MouseDown(TManMouseButton::mmbLeft, 0, 40, 10);
  EXPECT_EQ(mode.Finishes, 1);
  EXPECT_TRUE(mode.IsValid());
  EXPECT_EQ(mode.Points()[1].ScreenPoint, (geometry::TVrkPointRec{40, 10, 0}));
}

TEST(PolyLineMode, ModifiedPressesPanAndAddNothingWithoutSnapping) {
  TWorldIsClientView view(true);
  TCountingPolyLine mode(&view);
  mode.Activate();
  // With snapping off, Ctrl turns the left drag into a camera movement, so no point is added.
  mode.MouseDown(TManMouseButton::mmbLeft, plot::ssCtrl, 10, 10);
  mode.MouseMove(60, 10);
  mode.MouseUp(60, 10);
  mode.MouseDown(TManMouseButton::mmbRight, 0, 10, 10);
  mode.MouseUp(10, 10);
  EXPECT_TRUE(mode.Points().empty());
  // The sum accepts either a pan or a rotation, but only one of them over both gestures.
  EXPECT_EQ(view.Counts().Pans + view.Counts().Rotations, 1);
}

TEST(PolyLineMode, SnappingClicksNeverMoveTheCamera) {
  TWorldIsClientView view(true);
  TCountingPolyLine mode(&view);
  // With snapping on, the modifier keys belong to drawing: the same kind of Ctrl drag that moves
  // the camera in the test above adds a point here.
  mode.SetEnableSnapping(true);
  mode.Activate();
  mode.MouseDown(TManMouseButton::mmbLeft, plot::ssCtrl, 10, 10);
  mode.MouseMove(80, 30);
  mode.MouseUp(80, 30);
  EXPECT_EQ(mode.Points().size(), 1u);
  EXPECT_EQ(view.Counts().Pans + view.Counts().Rotations, 0);
}

TEST(PolyLineMode, DrawsPipesIn3DLinesIn2DAndLeavingRestoresTheCamera) {
  for (const bool is3D : {true, false}) {
    TWorldIsClientView view(is3D);
    TCountingPolyLine mode(&view);
    mode.Activate();
    // Read after Activate, so this is the zoom that holds when drawing starts.
    const double zoomBefore = view.Camera()->ZoomInfo().Factor();
    mode.MouseDown(TManMouseButton::mmbLeft, 0, 10, 10);
    mode.MouseUp(10, 10);
    mode.MouseDown(TManMouseButton::mmbLeft, 0, 50, 10);
    mode.MouseUp(50, 10);
    // No button is down: the rubber segment runs from the last point (50, 10) to the cursor at
    // (50, 70).
    mode.MouseMove(50, 70);
    mode.Paint();
    ASSERT_EQ(Interaction(view.Data).size(), 2u);  // one segment and the rubber segment
    for (const auto& rec : Interaction(view.Data)) {
      // Compares the cast's outcome with is3D, so it checks both directions: pipes in 3D, and no
      // pipe in 2D.
      EXPECT_EQ(dynamic_cast<const plot::TPlotRecPipe*>(rec.get()) != nullptr, is3D);
      EXPECT_EQ(rec->Color(), 0x0000FFu);
    }
    // Stands for a user who zooms in while drawing; leaving the mode must undo it.
    view.Camera()->ZoomInfo().SetFactor(zoomBefore * 3);
    mode.DeActivate();
    EXPECT_TRUE(mode.Points().empty());
    EXPECT_DOUBLE_EQ(view.Camera()->ZoomInfo().Factor(), zoomBefore);
    Interaction(view.Data).clear();
    mode.Paint();
    EXPECT_TRUE(Interaction(view.Data).empty());
  }
}

TEST(CenterLineMode, FinishHandsTheWorldPointsWithSeparators) {
  TWorldIsClientView view(false);
  TManipulatorCenterLine mode(&view);
  // The count starts at -1, a value no real point count can have, so a dialog update that never
  // came would show.
  int shown = 0, hidden = 0, finished = 0, lastCount = -1;
  geometry::TVrkPointRecList received;
  mode.ShowPointDialog = [&] { ++shown; };
  mode.HidePointDialog = [&] { ++hidden; };
  mode.UpdatePointDialog = [&](int count, const geometry::TVrkPointRec&) { lastCount = count; };
  mode.SetOnFinished(
      std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>([&](plot::TManipulatorBase&, void* data) {
        ++finished;
        // Copies the list, because the pointer belongs to the caller. The void pointer carries no
        // type, so the cast has to name exactly the list type the mode passes.
        received = *static_cast<geometry::TVrkPointRecList*>(data);
      }));
  mode.Activate();
  EXPECT_EQ(shown, 1);
  mode.MouseDown(TManMouseButton::mmbLeft, 0, 10, 10);
  mode.MouseUp(10, 10);
  const double nan = std::nan("");
  // A point of NaNs is a separator between two pieces of the line. It takes a place in the list
  // like any other point, hence the count of 3 below.
  mode.AddPointFromDialog({nan, nan, nan}, false);
  mode.AddPointFromDialog({5, 6, 0}, true);
  EXPECT_EQ(lastCount, 3);
  std::uint16_t enter = 13;
  mode.KeyDown(nullptr, enter, 0);
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], (geometry::TVrkPointRec{10, 10, 0}));
  // NaN is unequal even to itself, so this entry cannot be compared with == like its neighbours.
  EXPECT_TRUE(std::isnan(received[1].X));
  EXPECT_EQ(received[2], (geometry::TVrkPointRec{5, 6, 0}));
  // Aborting also calls the finish handler, but with an empty list; that is how a receiver tells
  // it from a completed line. This handler does not deactivate the mode, so a second finish can
  // follow the first.
  mode.AbortDrawing();
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(received.empty());
  mode.DeActivate();
  // Once over the whole test: finishing, aborting and deactivating together hide the dialog a
  // single time.
  EXPECT_EQ(hidden, 1);
}

// "Draw cross section": a drag or two clicks make the line, first point
// first; Shift keeps the second point level with or plumb below the first;
// the view's default mode comes back before the line is handed on, and in
// 3D the camera looks from above while drawing and is put back after.
TEST(CrossSectionLineMode, ADragOrTwoClicksHandTheLineOn) {
  struct TRun {
    const char* What;
    bool Is3D;
    bool Drag;
    plot::TShiftState SecondShift;
    // The second point expected after snapping. In the Shift run the cursor ends at (40, 200), 10
    // across and 180 down from (30, 20), so the line is made plumb and x becomes 30.
    geometry::TVrkPointRec Second;
  } runs[] = {
      {"2D drag", false, true, 0, {40, 200, 0}},
      {"2D two clicks", false, false, 0, {40, 200, 0}},
      {"2D drag with Shift, steep", false, true, plot::ssShift, {30, 200, 0}},
      {"3D two clicks", true, false, 0, {40, 200, 0}},
  };
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.What);
    TWorldIsClientView view(run.Is3D);
    TManipulatorCrossSectionLine mode(&view);
    std::vector<std::string> events;
    std::vector<geometry::TVrkPointRec> line;
    mode.SetOnFinished(
        std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>([&](plot::TManipulatorBase&, void*) {
          // Both callbacks write to the same list, which makes their order testable and not just
          // their number.
          events.push_back("finished");
          mode.DeActivate();
        }));
    mode.OnLine = [&](const geometry::TVrkPointRec& first, const geometry::TVrkPointRec& second) {
      events.push_back("line");
      line = {first, second};
    };
    const double angleBefore = run.Is3D ? view.Camera()->XAngle() : 0;
    mode.Activate();
    if (run.Is3D) {
      EXPECT_NE(view.Camera()->XAngle(), angleBefore) << "seen from above";
    }
    mode.MouseDown(TManMouseButton::mmbLeft, 0, 30, 20);
    if (run.Drag) {
      // Moves and releases carry no shift state, so a drag has to find the key in the view. The
      // two-click runs pass it with the second press instead.
      view.Shift = run.SecondShift != 0;
      mode.MouseMove(40, 200);
      mode.MouseUp(40, 200);
    } else {
      // Press and release at one spot are a click, not a drag of zero length, so the mode goes on
      // waiting for the second point.
      mode.MouseUp(30, 20);
      EXPECT_TRUE(events.empty()) << "one click is one point";
      mode.MouseDown(TManMouseButton::mmbLeft, run.SecondShift, 40, 200);
    }
    // The finish handler deactivates the mode before OnLine is called, so the mode must keep both
    // points beyond its own deactivation.
    EXPECT_EQ(events, (std::vector<std::string>{"finished", "line"}));
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0], (geometry::TVrkPointRec{30, 20, 0}));
    EXPECT_EQ(line[1], run.Second);
    if (run.Is3D) {
      EXPECT_DOUBLE_EQ(view.Camera()->XAngle(), angleBefore) << "the camera is put back";
    }
  }
  TWorldIsClientView flat(false), solid(true);
  // Neither searched text occurs in the other, so the two checks do tell the 2D hint from the 3D
  // one.
  EXPECT_NE(TManipulatorCrossSectionLine(&flat).GetHintDescription().find("Draw cross section"), std::string::npos);
  EXPECT_NE(TManipulatorCrossSectionLine(&solid).GetHintDescription().find("Draw vertical cross section"),
            std::string::npos);
}

}  // namespace
}  // namespace vrk::views
