// The mouse-tool base: gestures, cursor, pan and rotate by pixels, wheel
// zoom about the mouse, double-click selection by modifier keys.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "plot/manipulator_user_io.h"
#include "plot/plot_rec_geometry.h"

namespace vrk::plot {
namespace {

// A renderer whose picks answer a fixed list.
class TPickRenderer : public TRenderer {
 public:
  // Picking in these tests needs none of the three constructor arguments, so they are all null.
  TPickRenderer() : TRenderer(nullptr, nullptr, nullptr) {}
  double GetSymbolDrawFactor() const override { return 1; }
  // Plain pointers without ownership: the test must keep the records alive while they are listed.
  std::vector<TPlotRec*> Hits;

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<TPlotRec*>& result) override { result = Hits; }
};

// Single elements are tracked by address in Selected, while clearing and the "all" and "group"
// requests are logged in Calls. The latter two leave Selected unchanged, so a test that needs a
// selected element after them has to insert it itself.
class TFakeSelection : public ISelectionManager {
 public:
  std::set<const T3DElemSide*> Selected;
  std::vector<std::string> Calls;
  void RemoveAllElements() override {
    Selected.clear();
    Calls.push_back("clear");
  }
  void AddElement(const T3DElemSide& side) override { Selected.insert(&side); }
  void RemoveElement(const T3DElemSide& side) override { Selected.erase(&side); }
  bool IsSelected(const T3DElemSide& side) const override { return Selected.count(&side) > 0; }
  void SelectStructuralElementAll(TElemSideKind kind, const TVisibilityManager*) override {
    Calls.push_back("all " + std::to_string(kind));
  }
  void SelectStructuralElementGroup(const T3DElemSide&, TStructureGroup group, TSelectionMode mode) override {
    Calls.push_back("group " + std::to_string(static_cast<int>(group)) + " " + std::to_string(static_cast<int>(mode)));
  }
};

class TFakeView : public IManipulatorView {
 public:
  // Stays null until the test assigns a camera, which must outlive the tool's use of the view.
  TPlotWorld* Cam = nullptr;
  TPickRenderer Picks;
  TFakeSelection Selection;
  int Cursor = 0;
  bool Shift = false;
  TPlotWorld* Camera() override { return Cam; }
  TRenderer* Renderer() override { return &Picks; }
  ISelectionManager* SelectionManager() override { return &Selection; }
  const TVisibilityManager* VisibilityManager() override { return nullptr; }
  int ScreenCursor() const override { return Cursor; }
  void SetScreenCursor(int cursor) override { Cursor = cursor; }
  bool ShiftKeyDown() const override { return Shift; }
};

TEST(ManipulatorUserIO, GestureAndCursor) {
  TFakeView view;
  TPlotWorld2D camera;
  view.Cam = &camera;
  TManipulatorNull tool(&view);
  tool.SetDefaultCursor(5);
  tool.Activate();
  EXPECT_EQ(view.Cursor, 5);
  tool.MouseDown(TManMouseButton::mmbLeft, ssCtrl, 10, 20);
  EXPECT_TRUE(camera.IsBeingManipulated());
  EXPECT_EQ(tool.StartX(), 10);
  // Stands for other code changing the cursor during the gesture; the next move must bring back
  // the tool's own cursor 5.
  view.Cursor = 0;
  tool.MouseMove(11, 21);
  EXPECT_EQ(view.Cursor, 5);
  view.Cursor = -11;  // busy
  tool.MouseMove(12, 22);
  EXPECT_EQ(view.Cursor, -11);
  EXPECT_EQ(tool.PreviousY(), 22);
  tool.MouseUp(12, 22);
  EXPECT_FALSE(camera.IsBeingManipulated());
  EXPECT_EQ(tool.MouseButton(), TManMouseButton::mmbNone);
  // The view still shows -11 here, so the 0 checked next is set by DeActivate itself.
  tool.DeActivate();
  EXPECT_EQ(view.Cursor, 0);
}

TEST(ManipulatorUserIO, PanByPixels) {
  TFakeView view;
  TPlotWorld2D camera;
  view.Cam = &camera;
  TBox box;
  box.ExpandToContain(TVrkPointRec{0, 0, 0});
  box.ExpandToContain(TVrkPointRec{100, 50, 0});
  camera.SetBoundingBox(box);
  camera.SetDrawingWidth(200);
  camera.SetDrawingHeight(100);
  // The ratio 2 fits both the 200 by 100 drawing and the 100 by 50 box.
  camera.GetNonInsetViewRect(2);
  TManipulatorNull tool(&view);
  int changed = 0;
  tool.SetOnCameraChanged([&](TManipulatorBase&) { ++changed; });
  // A zero move must not raise the camera event, which could otherwise cause needless redraws.
  tool.PanBy(0, 0);
  EXPECT_EQ(changed, 0);
  tool.PanBy(20, 10);
  EXPECT_EQ(changed, 1);
  // 20 of 200 pixels is a tenth of the view width, so the centre moves from 50 to 40. 10 of 100
  // pixels is a tenth of the height, moving it from 25 to 30. The signs differ because client Y
  // points down and world Y points up.
  EXPECT_DOUBLE_EQ(camera.CenterView().X, 50 - 0.1 * 100);
  EXPECT_DOUBLE_EQ(camera.CenterView().Y, 25 + 0.1 * 50);
  // Pixels cannot be turned into world distances without a width, so both calls must return
  // without raising the event.
  camera.SetDrawingWidth(0);
  tool.PanBy(20, 10);
  tool.RotateBy(20, 10);
  EXPECT_EQ(changed, 1);
}

TEST(ManipulatorUserIO, WheelKeepsThePointUnderTheMouse2D) {
  TFakeView view;
  TPlotWorld2D camera;
  view.Cam = &camera;
  TBox box;
  box.ExpandToContain(TVrkPointRec{0, 0, 0});
  box.ExpandToContain(TVrkPointRec{40, 30, 0});
  camera.SetBoundingBox(box);
  camera.SetDrawingWidth(400);
  camera.SetDrawingHeight(300);
  camera.GetNonInsetViewRect(400.0 / 300);
  TManipulatorNull tool(&view);
  // MouseWheel receives no position; the zoom point is the one remembered from the last mouse
  // move.
  tool.MouseMove(100, 60);
  // The world point under (100, 60).
  const TRRect r = camera.GetNonInsetViewRect(400.0 / 300);
  // A quarter across (100 / 400) and a fifth down (60 / 300). It must be worked out before the
  // wheel turns, because zooming changes the view rectangle.
  const TVrkPointRec world{r.Left + 100.0 / 400 * (r.Right - r.Left), r.Bottom - 60.0 / 300 * (r.Bottom - r.Top), 0};
  tool.MouseWheel(-120);
  EXPECT_NEAR(camera.ZoomInfo().Factor(), 1 / 0.9, 1e-12);
  const TVrkPointRec c = camera.ProjectOnClientRect(world);
  EXPECT_NEAR(c.X, 100, 1e-9);
  EXPECT_NEAR(c.Y, 60, 1e-9);
  EXPECT_EQ(camera.ZoomInfoList().Count(), 1);
  // With Shift: about the centre.
  view.Shift = true;
  const TVrkPointRec centre = camera.CenterView();
  tool.MouseWheel(-120);
  EXPECT_TRUE(camera.CenterView() == centre);
  // Without a drawing: about the centre, no division by zero.
  view.Shift = false;
  camera.SetDrawingWidth(0);
  tool.MouseWheel(-120);
  EXPECT_TRUE(camera.CenterView() == centre);
  // All three turns count, also the one without a drawing: each divides by 0.9, giving about 1.37.
  EXPECT_NEAR(camera.ZoomInfo().Factor(), 1 / (0.9 * 0.9 * 0.9), 1e-9);
}

TEST(ManipulatorUserIO, DoubleClickSelection) {
  TFakeView view;
  TPlotWorld2D camera;
  view.Cam = &camera;
  TManipulatorNull tool(&view);
  int selections = 0;
  tool.SetOnSelection([&](TManipulatorBase&) { ++selections; });
  // One side for each behaviour: a plate with group selection, a point support that is selected
  // alone, and a kind that cannot be selected.
  T3DElemSide plate(model::esPlate, 7), support(model::esPointSupport, 3), soil(model::esNone, 1);
  TPlotRecLine line;
  line.SetElemSide(&plate);
  view.Picks.Hits = {&line};

  // Right button: nothing at all.
  tool.MouseDoubleClick(TManMouseButton::mmbRight, 0, 1, 1);
  EXPECT_TRUE(view.Selection.Calls.empty());
  // Ctrl twice toggles the plate.
  tool.MouseDoubleClick(TManMouseButton::mmbLeft, ssCtrl, 1, 1);
  EXPECT_TRUE(view.Selection.IsSelected(plate));
  tool.MouseDoubleClick(TManMouseButton::mmbLeft, ssCtrl, 1, 1);
  EXPECT_FALSE(view.Selection.IsSelected(plate));
  // Both adding and removing raise the selection event.
  EXPECT_EQ(selections, 2);

  struct Case {
    TShiftState shift;
    std::vector<std::string> calls;
  };
  // Expected calls for an unselected plate, as "group <group> <mode>". Without Shift or Alt the
  // old selection is cleared first. The last row checks that the button and double-click bits in
  // the shift state do not alter the choice.
  const Case cases[] = {
      {ssShift | ssCtrl, {"clear", "all " + std::to_string(model::esPlate)}},
      {ssShift, {"group 0 0"}},
      {ssShift | ssAlt, {"group 0 0"}},
      {ssAlt, {"group 1 0"}},
      {0, {"clear", "group 2 0"}},
      {ssLeft | ssDouble, {"clear", "group 2 0"}},
  };
  for (const Case& c : cases) {
    view.Selection.Calls.clear();
    tool.MouseDoubleClick(TManMouseButton::mmbLeft, c.shift, 1, 1);
    EXPECT_EQ(view.Selection.Calls, c.calls) << int(c.shift);
  }
  // A selected element: Shift removes its group.
  view.Selection.Selected.insert(&plate);
  view.Selection.Calls.clear();
  tool.MouseDoubleClick(TManMouseButton::mmbLeft, ssShift, 1, 1);
  EXPECT_EQ(view.Selection.Calls, (std::vector<std::string>{"group 0 1"}));

  // A point support: only it.
  line.SetElemSide(&support);
  tool.MouseDoubleClick(TManMouseButton::mmbLeft, ssShift, 1, 1);
  // The plate inserted above must be gone, although Shift is held, which for a plate does not
  // clear the selection.
  EXPECT_EQ(view.Selection.Selected, (std::set<const T3DElemSide*>{&support}));
  // Empty space: the selection is cleared, no selection event.
  const int before = selections;
  view.Picks.Hits.clear();
  tool.MouseDoubleClick(TManMouseButton::mmbLeft, 0, 1, 1);
  EXPECT_TRUE(view.Selection.Selected.empty());
  EXPECT_EQ(selections, before);
  // A record of another kind: nothing.
  line.SetElemSide(&soil);
  view.Picks.Hits = {&line};
  view.Selection.Calls.clear();
  tool.MouseDoubleClick(TManMouseButton::mmbLeft, 0, 1, 1);
  // Not even "clear" is logged, unlike a double-click on empty space.
  EXPECT_TRUE(view.Selection.Calls.empty());
}

}  // namespace
}  // namespace vrk::plot
