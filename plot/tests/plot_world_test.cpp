// The cameras, their zoom history and the key and wheel handlers.
#include <gtest/gtest.h>
#include <numbers>
#include "test_support/requirements.h"

#include <cmath>
#include <sstream>

#include "plot/plot_errors.h"
#include "plot/plot_world.h"
#include "plot/tests/system_python.h"
#include "runtime/number_format.h"

namespace vrk::plot {
namespace {

// Grows a box over two corners and gives it to the camera. Centre, diagonal and viewing distance
// in the tests below all follow from this box, so it comes before the view is checked.
void SetBox(TPlotWorld& camera, TVrkPointRec lo, TVrkPointRec hi) {
  TBox box;
  box.ExpandToContain(lo);
  box.ExpandToContain(hi);
  camera.SetBoundingBox(box);
}

// The tolerance is absolute and applies to each axis; callers widen it where the expected numbers
// are rounded.
void ExpectNear(const TVrkPointRec& a, const TVrkPointRec& b, double tol = 1e-9) {
  EXPECT_NEAR(a.X, b.X, tol);
  EXPECT_NEAR(a.Y, b.Y, tol);
  EXPECT_NEAR(a.Z, b.Z, tol);
}

TEST(PlotWorld3D, DefaultViewPointAndFirstBox) {
  // No box is set yet, so these angles are the constructor's own. ZAngle carries a quarter turn on
  // top of the dialog's angle: 0.5 pi - 0.15 pi = 0.35 pi.
  TPlotWorldGimbleLockZTop camera;
  EXPECT_NEAR(camera.ZAngle() - std::numbers::pi / 2, -0.15 * std::numbers::pi,
              1e-12);  // the dialog's angle comes back
  EXPECT_NEAR(camera.XAngle(), 0.2 * std::numbers::pi, 1e-12);
  SetBox(camera, {0, 0, 0}, {10, 20, 30});
  ExpectNear(camera.LookAt(), {5, 10, 15});
  // Direction from the look-at point: in front, right and above.
  TVrkPointRec dir = camera.CamPosition() - camera.LookAt();
  dir = (1.0 / std::sqrt(TVrkPointRec::Dot(dir, dir))) * dir;
  // With elevation 36 degrees and a turn of 27 degrees: z = sin 36 = 0.588, x = cos 36 * sin 27 =
  // 0.367, y = -cos 36 * cos 27 = -0.721.
  ExpectNear(dir, {0.367, -0.721, 0.588}, 1e-3);
  // Distance 5 x diagonal.
  EXPECT_NEAR(TVrkPointRec::Distance(camera.CamPosition(), camera.LookAt()), 5 * std::sqrt(1400.0), 1e-9);
  // Up vector at right angles to the line of sight.
  EXPECT_NEAR(TVrkPointRec::Dot(camera.VUV(), dir), 0, 1e-12);
}

TEST(PlotWorld3D, SameBoxOrSmallMoveKeepsLookAt) {
  TPlotWorldGimbleLockZTop camera;
  SetBox(camera, {0, 0, 0}, {10, 10, 10});
  // Cleared so that the next checks see only what the following box does.
  camera.SetChanged(false);
  SetBox(camera, {0, 0, 0}, {10, 10, 10});
  EXPECT_FALSE(camera.Changed());
  SetBox(camera, {0.5, 0, 0}, {11.5, 10, 10});  // centre moves 1 of 21.01: < 0.1
  ExpectNear(camera.LookAt(), {5, 5, 5});
  // The new box counts as a change even though the look-at point was kept.
  EXPECT_TRUE(camera.Changed());
  // The centre now moves by about 20, more than the box diagonal of 17.3, so the look-at point
  // follows.
  SetBox(camera, {20, 0, 0}, {30, 10, 10});
  ExpectNear(camera.LookAt(), {25, 5, 5});
}

TEST(PlotWorld3D, RotateClampsElevationAndTopView) {
  TPlotWorldGimbleLockZTop camera;
  SetBox(camera, {0, 0, 0}, {1, 1, 1});
  camera.SetXAngle(0.3);
  // Plain radians would give 1.3, still below pi/2 = 1.571, so the argument has to be scaled up
  // for the clamp to be reached.
  camera.Rotate(0, 1);
  EXPECT_DOUBLE_EQ(camera.XAngle(), std::numbers::pi / 2);
  camera.TopView();
  EXPECT_NEAR(camera.ZAngle() + std::numbers::pi / 2, std::numbers::pi, 1e-12);
  EXPECT_NEAR(camera.XAngle(), std::numbers::pi / 2, 1e-12);
  // Seen from the top, world Z runs along the line of sight and cannot serve as the up vector, so
  // Y points up on screen.
  ExpectNear(camera.VUV(), {0, 1, 0}, 1e-12);
  // Looking straight down.
  ExpectNear(camera.CamPosition() - camera.LookAt(), {0, 0, 5 * std::sqrt(3.0)}, 1e-9);
}

TEST(PlotWorld3D, FieldOfViewAndClipPlanes) {
  TPlotWorldGimbleLockZTop camera;
  SetBox(camera, {0, 0, 0}, {3, 4, 0});  // diagonal 5, distance 25
  double fx, fy;
  camera.FOV(2.0, fx, fy);
  // Half the diagonal seen from distance 25 gives atan(2.5 / 25), written here as 5 / 50. The
  // shorter window side gets this angle; the longer side's angle is scaled linearly by the aspect,
  // not through its tangent.
  EXPECT_NEAR(fy, 2 * std::atan(5.0 / 50), 1e-12);
  EXPECT_NEAR(fx, 2 * fy, 1e-12);
  camera.FOV(0.5, fx, fy);
  EXPECT_NEAR(fx, 2 * std::atan(5.0 / 50), 1e-12);
  EXPECT_NEAR(fy, fx / 0.5, 1e-12);
  double n, f;
  camera.GetClipPlanes(n, f);
  // The planes lie one diagonal before and behind the look-at point: 25 - 5 and 25 + 5.
  EXPECT_NEAR(n, 20, 1e-9);
  EXPECT_NEAR(f, 30, 1e-9);
  // Camera fixed from outside, inside the box: near plane stays 0.1.
  camera.SetDrawingWidth(200);
  camera.SetDrawingHeight(100);
  camera.Set3DCamera({1.5, 2, 0.1}, {1.5, 3, 0}, {0, 0, 1}, 3.1);
  camera.GetClipPlanes(n, f);
  EXPECT_DOUBLE_EQ(n, 0.1);
  // Here the given camera itself is kept. The call in Set3DCameraDirectionAndZoom is instead
  // turned into a direction and a zoom factor, and leaves this flag false.
  EXPECT_TRUE(camera.GotCameraFromInput());
  camera.FOV(0.5, fx, fy);  // the fixed field of view only serves wide aspects
  EXPECT_NE(fy, 3.1);
  camera.FOV(2.0, fx, fy);
  EXPECT_DOUBLE_EQ(fy, 3.1);
}

TEST(PlotWorld3D, Set3DCameraDirectionAndZoom) {
  TPlotWorldGimbleLockZTop camera;
  SetBox(camera, {-1, -1, -1}, {1, 1, 1});
  camera.SetDrawingWidth(100);
  camera.SetDrawingHeight(100);
  // Seen from (10, 0, 0) the box takes 2 atan(D / 20).
  camera.Set3DCamera({10, 0, 0}, {0, 0, 0}, {0, 0, 1}, 2 * std::atan(std::sqrt(12.0) / 20) / 4);
  // The factor is the angle of the whole box divided by the angle passed in. The diagonal is
  // sqrt(12), and a quarter of its angle gives 4.
  EXPECT_NEAR(camera.ZoomInfo().Factor(), 4, 1e-9);
  EXPECT_FALSE(camera.GotCameraFromInput());
  TVrkPointRec dir = camera.CamPosition() - camera.LookAt();
  EXPECT_NEAR(dir.X / std::sqrt(TVrkPointRec::Dot(dir, dir)), 1, 1e-12);
  // Too close or no field of view: nothing.
  camera.Set3DCamera({0, 0, 1e-6}, {0, 0, 0}, {0, 1, 0}, 1);
  // A zero angle would make that ratio infinite, so the call has to leave the camera alone; the
  // factor of 4 from the first call shows that it did.
  camera.Set3DCamera({5, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0);
  EXPECT_NEAR(camera.ZoomInfo().Factor(), 4, 1e-9);
}

TEST(PlotWorld3D, LookDirection) {
  struct Case {
    TVrkPointRec direction;
    TVrkPointRec upOnScreen;
  };
  const Case cases[] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}};
  for (const Case& c : cases) {
    // A new camera for each case, so that no case starts from the view the previous one left.
    TPlotWorldGimbleLockZTop camera;
    SetBox(camera, {-1, -1, -1}, {1, 1, 1});
    camera.SetLookDirection(c.direction);
    // This vector runs from the camera to the target, opposite to the one in the tests above.
    TVrkPointRec look = camera.LookAt() - camera.CamPosition();
    look = (1.0 / std::sqrt(TVrkPointRec::Dot(look, look))) * look;
    ExpectNear(look, c.direction, 1e-9);
    ExpectNear(camera.VUV(), c.upOnScreen, 1e-9);
  }
}

TEST(PlotWorld3D, LightsAndErrors) {
  TPlotWorldGimbleLockZTop camera;
  // The centre is (1, 0, 0) and the diagonal 2. A quarter turn takes the centre to (0, 1, 0),
  // which is the offset between the two lights, and light 2 lies 2 from the origin.
  SetBox(camera, {0, 0, 0}, {2, 0, 0});
  float x, y, z;
  camera.GetLightPosition(1, x, y, z);
  float x2, y2, z2;
  camera.GetLightPosition(2, x2, y2, z2);
  // Light 1 is light 2's direction placed at the (rotated) centre (1, 0, 0).
  EXPECT_NEAR(x - x2, 0, 1e-6);
  EXPECT_NEAR(y - y2, 1, 1e-6);
  EXPECT_NEAR(z - z2, 0, 1e-6);
  EXPECT_NEAR(std::sqrt(x2 * x2 + y2 * y2 + z2 * z2), 2, 1e-5);
  try {
    camera.GetLightPosition(3, x, y, z);
    // Reached only when nothing was thrown; it records a failure and returns, so the handler below
    // cannot hide it.
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "only 3 Lights");
  }
}

// Projection against an independent look-at model in numpy.
TEST(PlotWorld3D, ProjectOnClientRectAgreesWithLookAt) {
  if (!testing::SystemPythonHas("numpy")) VRK_SKIP_UNLESS_CI() << "no numpy";
  TPlotWorldGimbleLockZTop camera;
  camera.SetDrawingWidth(300);
  camera.SetDrawingHeight(200);
  SetBox(camera, {0, 0, 0}, {4, 2, 1});
  // The same number as the aspect 300 / 200, but a different quantity: below, FOV takes the
  // aspect, while the script divides both angles by the zoom factor.
  camera.ZoomInfo().SetFactor(1.5);
  const TVrkPointRec p{3.5, 0.25, 0.75};
  const TVrkPointRec c = camera.ProjectOnClientRect(p);
  double fx, fy;
  camera.FOV(1.5, fx, fy);
  std::ostringstream py;
  // 17 significant digits carry a double through text without loss.
  py.precision(17);
  const TVrkPointRec e = camera.CamPosition(), l = camera.LookAt(), u = camera.VUV();
  // The script recomputes the up axis from the side and forward axes, so the camera's up vector
  // need not be exactly perpendicular to the line of sight.
  py << "import numpy as np\n"
     << "e=np.array([" << e.X << "," << e.Y << "," << e.Z << "]);l=np.array([" << l.X << "," << l.Y << "," << l.Z
     << "]);u=np.array([" << u.X << "," << u.Y << "," << u.Z << "])\n"
     << "p=np.array([" << p.X << "," << p.Y << "," << p.Z << "])\n"
     << "f=(l-e)/np.linalg.norm(l-e);s=np.cross(f,u);s/=np.linalg.norm(s);up=np.cross(s,f)\n"
     << "v=p-e;x=v@s;y=v@up;z=v@f\n"
     << "fx=" << fx / 1.5 << ";fy=" << fy / 1.5 << "\n"
     << "print(300*(x/(z*np.tan(fx/2))*0.5+0.5), 200*(y/(z*np.tan(fy/2))*0.5+0.5))\n";
  bool ok = false;
  std::istringstream out(testing::RunSystemPython(py.str(), &ok));
  // Stops here if the script failed, since px and pyv would then hold no result.
  ASSERT_TRUE(ok);
  double px, pyv;
  out >> px >> pyv;
  EXPECT_NEAR(c.X, px, 1e-6);
  EXPECT_NEAR(c.Y, 200 - pyv, 1e-6);  // numpy counts window rows upwards
}

TEST(PlotWorld, AssignAndClone) {
  TPlotWorldGimbleLockZTop a;
  SetBox(a, {0, 0, 0}, {1, 2, 3});
  a.ZoomInfo().SetFactor(3);
  a.BackupZoom();
  std::unique_ptr<TPlotWorld> b = a.Clone();
  EXPECT_DOUBLE_EQ(b->ZoomInfo().Factor(), 3);
  // A clone takes over the current factor but starts with an empty zoom history.
  EXPECT_EQ(b->ZoomInfoList().Count(), 0);
  ExpectNear(b->CamPosition(), a.CamPosition());
  TPlotWorld2D flat;
  // Assigning between a 2D and a 3D camera, in either direction, leaves the target's zoom factor
  // as it was.
  flat.Assign(a);
  EXPECT_DOUBLE_EQ(flat.ZoomInfo().Factor(), 1);
  a.Assign(flat);
  EXPECT_DOUBLE_EQ(a.ZoomInfo().Factor(), 3);
}

TEST(PlotWorld2D, ViewRectPanAndProjection) {
  TPlotWorld2D camera;
  SetBox(camera, {0, 0, 0}, {10, 5, 0});
  camera.SetDrawingWidth(400);
  camera.SetDrawingHeight(100);
  // The box is 10 x 5 and the window four times as wide as high, so the height decides: width 5 *
  // 4 = 20, centred on x = 5, gives -5 to 15.
  TRRect r = camera.GetNonInsetViewRect(4);
  EXPECT_DOUBLE_EQ(camera.DX(), 20);
  EXPECT_DOUBLE_EQ(r.Left, -5);
  EXPECT_DOUBLE_EQ(r.Right, 15);
  EXPECT_DOUBLE_EQ(r.Top, 0);
  EXPECT_DOUBLE_EQ(r.Bottom, 5);
  const TRRect v = camera.GetViewRect(4);
  // Here a margin of a tenth is added on each side: 20 / 10 = 2 to the left and 5 / 10 = 0.5 at
  // the bottom.
  EXPECT_DOUBLE_EQ(v.Left, -7);
  EXPECT_DOUBLE_EQ(v.Bottom, 5.5);
  const TVrkPointRec c = camera.ProjectOnClientRect({5, 2.5, 0});
  EXPECT_DOUBLE_EQ(c.X, 200);
  EXPECT_DOUBLE_EQ(c.Y, 50);
  camera.ZoomInfo().SetFactor(2);
  // Pan takes fractions of the visible extent, which the zoom halves to 10 x 2.5. X is subtracted
  // and Y added, so the centre goes to (2.5, 3.75).
  camera.Pan(0.25, 0.5);
  ExpectNear(camera.CenterView(), {5 - 0.25 * 20 / 2, 2.5 + 0.5 * 5 / 2, 0});
}

TEST(PlotWorld2D, SetViewPort2D) {
  TPlotWorld2D camera;
  SetBox(camera, {0, 0, 0}, {10, 10, 0});
  camera.SetChanged(false);
  // Corners this close together span no usable view, and the call is ignored.
  camera.SetViewPort2D({1, 1, 0}, {1 + 1e-6, 1, 0});
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 1);
  camera.SetViewPort2D({2, 8, 0}, {4, 4, 0});
  ExpectNear(camera.CenterView(), {3, 6, 0});
  // The larger ratio wins: 10 / 2 = 5 across against 10 / 4 = 2.5 in height.
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 5);
  camera.SetViewPort2D({2, 8, 0}, {2, 3, 0});  // flat: the height alone
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 2);
  // None of the three calls marks the camera as changed.
  EXPECT_FALSE(camera.Changed());
}

// ---- zoom ----

TEST(Zoom, ByFactor) {
  struct Case {
    double start, by, expected;
    bool changed;
  };
  // 1.5 * 0.5 falls below 1 and is refused without a change; 15000 * 2 is cut to the upper limit
  // of 19000 and does count as a change; a factor of 0 is ignored.
  const Case cases[] = {{1.5, 0.5, 1.5, false}, {15000, 2, 19000, true}, {3, 0, 3, false}, {2, 3, 6, true}};
  for (const Case& c : cases) {
    TPlotWorld2D camera;
    camera.ZoomInfo().SetFactor(c.start);
    camera.Zoom(c.by);
    EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), c.expected);
    EXPECT_EQ(camera.ZoomChanged(), c.changed);
  }
  TZoomInfo info(0, 0, 0, 1);
  // A negative factor is stored as its magnitude.
  info.SetFactor(-3);
  EXPECT_DOUBLE_EQ(info.Factor(), 3);
}

TEST(Zoom, ToRectAndClick) {
  TPlotWorld2D camera;
  SetBox(camera, {0, 0, 0}, {40, 30, 0});
  // The returned rectangle is dropped; the call is made for the view it leaves in the camera.
  camera.GetNonInsetViewRect(400.0 / 300);
  // Half as wide, a third as high, centred at (100, 100) of 400 x 300.
  camera.ApplyZoom({50, 50, 250, 150}, {0, 0, 400, 300});
  // The band is 200 of 400 wide and 100 of 300 high, giving 2 and 3; the smaller is used so that
  // the whole band stays visible.
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 2);
  camera.SetDrawingWidth(400);
  camera.SetDrawingHeight(300);
  // Pixel (150, 100) was x = 150 / 400 * 40 = 15 and y = 30 - 100 / 300 * 30 = 20; after the zoom
  // it must sit in the middle of the window.
  const TVrkPointRec c = camera.ProjectOnClientRect({15, 20, 0});  // world under the old (150, 100)
  EXPECT_NEAR(c.X, 200, 1e-9);
  EXPECT_NEAR(300 - c.Y, 150, 1e-9);
  // A 7-pixel band zooms like a wheel turn of -360.
  camera.ApplyZoom({0, 0, 7, 300}, {0, 0, 400, 300});
  // Three notches are applied as one division by 1 - 3 * 0.1, not as three divisions by 0.9.
  EXPECT_NEAR(camera.ZoomInfo().Factor(), 2 / 0.7, 1e-12);
}

TEST(Zoom, PreviousAndReset) {
  TPlotWorldGimbleLockZTop camera;
  SetBox(camera, {0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(camera.IsCompleteZoomOut());
  camera.BackupZoom();  // 1
  camera.ZoomInfo().SetFactor(2);
  camera.BackupZoom();  // 2
  camera.BackupZoom();  // 2
  EXPECT_TRUE(camera.IsZoomOutAvailable());
  // Turns the view so that the reset checked below can be told from a view that never moved.
  camera.Rotate(0.3, 0.1);
  // Both stored 2s equal the current factor and are passed over, so one call goes back to 1 and
  // empties the history.
  camera.ZoomPrevious();
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 1);
  EXPECT_EQ(camera.ZoomInfoList().Count(), 0);
  EXPECT_NEAR(camera.ZAngle() - std::numbers::pi / 2, -0.15 * std::numbers::pi,
              1e-12);  // reset to the default view point
  ExpectNear(camera.LookAt(), {1, 1, 1});
  EXPECT_FALSE(camera.IsZoomOutAvailable());

  TPlotWorld2D flat;
  SetBox(flat, {0, 0, 0}, {2, 2, 0});
  flat.ZoomInfo().SetFactor(2);
  flat.BackupZoom();
  flat.ZoomInfo().SetFactor(4);
  flat.SetCenterView({9, 9, 0});
  flat.ZoomPrevious();
  EXPECT_DOUBLE_EQ(flat.ZoomInfo().Factor(), 1);  // history emptied: reset follows
  ExpectNear(flat.CenterView(), {1, 1, 0});
}

// ---- keys and wheel ----

TEST(CameraInput, Keys2D) {
  TPlotWorld2D camera;
  SetBox(camera, {0, 0, 0}, {100, 100, 0});
  camera.GetNonInsetViewRect(1);
  std::uint16_t key = kVkRight;
  camera.InputHandler()->KeyDown(nullptr, key, ssShift);
  // A handled key is set to 0, which tells the caller that it was consumed.
  EXPECT_EQ(key, 0);
  // The right key lowers the centre's X, here by 1/200 of the visible width of 100.
  EXPECT_NEAR(camera.CenterView().X, 50 - 0.5, 1e-12);
  struct Case {
    double start;
    std::uint16_t key;
    double expected;
  };
  // A key press multiplies by 1.1 or 0.9, and the limits stop only the crossing step: 18000 * 1.1
  // is cut to 19000 and 1.05 * 0.9 is raised to 1. A factor already outside, such as 19500 or 0.5,
  // stays where it is.
  const Case cases[] = {{18000, kVkAdd, 19000},
                        {19500, kVkAdd, 19500},
                        {1.05, kVkSubtract, 1.0},
                        {0.5, kVkSubtract, 0.5},
                        {2, kVkAdd, 2.2}};
  for (const Case& c : cases) {
    camera.ZoomInfo().SetFactor(c.start);
    camera.SetZoomChanged(false);
    key = c.key;
    camera.InputHandler()->KeyDown(nullptr, key, 0);
    EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), c.expected) << c.start;
    // The flag is set even when the factor did not move.
    EXPECT_TRUE(camera.ZoomChanged());
    EXPECT_EQ(key, 0);
  }
  key = 0xBB;  // main-keyboard plus
  camera.InputHandler()->KeyDown(nullptr, key, 0);
  // An unhandled key keeps its value, so others can still act on it.
  EXPECT_EQ(key, 0xBB);
}

TEST(CameraInput, Keys3D) {
  TPlotWorldGimbleLockZTop camera;
  SetBox(camera, {0, 0, 0}, {1, 1, 1});
  // Starts just below the top so that even the small step with Shift reaches the clamp.
  camera.SetXAngle(std::numbers::pi / 2 - 0.01);
  std::uint16_t key = kVkDown;
  camera.InputHandler()->KeyDown(nullptr, key, ssShift);
  EXPECT_DOUBLE_EQ(camera.XAngle(), std::numbers::pi / 2);
  const double z0 = camera.ZAngle();
  key = kVkLeft;
  camera.InputHandler()->KeyDown(nullptr, key, 0);
  EXPECT_NEAR(camera.ZAngle(), z0 - 0.05 * std::numbers::pi, 1e-12);
  camera.SetZoomChanged(false);
  key = kVkAdd;
  camera.InputHandler()->KeyDown(nullptr, key, 0);
  EXPECT_NEAR(camera.ZoomInfo().Factor(), 1.1, 1e-12);
  // Unlike the 2D handler, the 3D one changes the factor without raising this flag.
  EXPECT_FALSE(camera.ZoomChanged());
}

TEST(CameraInput, Wheel) {
  struct Case {
    double start;
    int delta;
    double expected;
  };
  // The factor is divided by 1 + delta / 1200, so a positive delta zooms out. 1 / 1.1 is held at 1
  // and 19000 / 0.9 at 19000, and both flags are set even then.
  const Case cases[] = {{2, 120, 2 / 1.1}, {2, -120, 2 / 0.9}, {1, 120, 1}, {19000, -120, 19000}, {3, 0, 3}};
  for (const Case& c : cases) {
    TPlotWorld2D camera;
    camera.ZoomInfo().SetFactor(c.start);
    camera.InputHandler()->MouseWheel(c.delta);
    EXPECT_NEAR(camera.ZoomInfo().Factor(), c.expected, 1e-12);
    EXPECT_TRUE(camera.Changed());
    EXPECT_TRUE(camera.ZoomChanged());
  }
}

// ---- XML ----

TEST(PlotWorldXml, RoundTripsExactly) {
  TPlotWorldGimbleLockZTop camera;
  // Thirds and sevenths have no finite decimal form, so a digit lost in the text would show in the
  // exact comparisons below.
  SetBox(camera, {0.1, 0.2, 0.3}, {1.0 / 3, 2.0 / 7, 5.5});
  camera.Rotate(0.123456789, 0.01);
  camera.ZoomInfo().SetFactor(std::sqrt(2.0));
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("View");
  camera.SaveToXML(root);
  TPlotWorldGimbleLockZTop back;
  // The camera position is compared as well and depends on the box, so the second camera gets the
  // same one before loading.
  SetBox(back, {0.1, 0.2, 0.3}, {1.0 / 3, 2.0 / 7, 5.5});
  pugi::xml_document wrapper;
  // Puts the saved node one level deeper, so loading has to find PlotWorld below the node it is
  // given.
  wrapper.append_child("Outer").append_copy(root);
  back.LoadFromXML(wrapper);
  EXPECT_EQ(back.XAngle(), camera.XAngle());
  EXPECT_EQ(back.ZAngle(), camera.ZAngle());
  EXPECT_EQ(back.ZoomInfo().Factor(), camera.ZoomInfo().Factor());
  EXPECT_TRUE(back.CamPosition() == camera.CamPosition());

  std::ostringstream text;
  doc.save(text);
  if (testing::SystemPythonHas("xml.etree.ElementTree")) {
    bool ok = false;
    const std::string out = testing::RunSystemPython(
        "import xml.etree.ElementTree as ET\nr=ET.fromstring('''" + text.str() +
            "''')\nw=r.find('PlotWorld')\nprint([c.tag for c in w][0], repr(float(w.find('ZoomFactor').text)))\n",
        &ok);
    ASSERT_TRUE(ok);
    // Python's repr prints the shortest text that gives the same double, so this pins the full
    // precision of the file as well as its first tag.
    EXPECT_EQ(out.substr(0, out.find('\n')), "Alpha1 1.4142135623730951");
  }
}

TEST(PlotWorldXml, AbsentAndBadValues) {
  TPlotWorld2D camera;
  camera.ZoomInfo().SetFactor(3);
  pugi::xml_document doc;
  // A decimal comma is accepted, and an absent ZoomFactor leaves the current one in place.
  doc.load_string("<R><PlotWorld><CenterX>1,5</CenterX><ZoomOffsetX>-2</ZoomOffsetX></PlotWorld></R>");
  camera.LoadFromXML(doc);
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 3);
  EXPECT_DOUBLE_EQ(camera.CenterView().X, 1.5);
  doc.load_string("<R><PlotWorld><ZoomFactor>-4</ZoomFactor><CenterY>x</CenterY></PlotWorld></R>");
  EXPECT_THROW(camera.LoadFromXML(doc), runtime::EConvertError);
  // The bad CenterY throws before the factor of -4 from the same node is applied.
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 3);
  doc.load_string("<R><PlotWorld><ZoomFactor>-4</ZoomFactor></PlotWorld></R>");
  camera.LoadFromXML(doc);
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 4);
}

}  // namespace
}  // namespace vrk::plot
