// The plot panel driven like a user would: QTest presses and releases,
// moves carrying the modifier keys of the moment, the wheel and resizing,
// against the pan and rotate tables of the camera modes and their cursors.
#include "views/gui/plot_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <numbers>

#include "views/gui/output_image_resources.h"
#include "views/mousemodes/camera_modes.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/mousemodes/view_modes.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views {
namespace {

using test_views::TCountingCamera2D;
using test_views::TCountingCamera3D;
using test_views::TMoveCounts;

// A panel with a camera, a renderer without output and a model view's modes.
class TPanelRig {
 public:
  // Makes exactly one of the two cameras; Camera() and Counts() tell which by the pointer that is
  // set.
  explicit TPanelRig(bool is3D) : Panel(nullptr, nullptr), Render(&Data) {
    if (is3D)
      Camera3D = std::make_unique<TCountingCamera3D>();
    else
      Camera2D = std::make_unique<TCountingCamera2D>();
    // The full-width drag test counts on this width of 800.
    Panel.resize(800, 600);
    Panel.SetRenderData(&Render, &Data, Camera());
    BuildManipulatorList(Modes, &Panel, {TViewModeSet::vmsModel, is3D, 5}, {});
    Panel.SetManipulatorList(&Modes);
    Panel.show();
  }
  // The two pointers have unrelated types as far as the conditional operator can tell, so one arm
  // is cast to the base and the other converts to it.
  plot::TPlotWorld* Camera() { return Camera3D ? static_cast<plot::TPlotWorld*>(Camera3D.get()) : Camera2D.get(); }
  // Returns a copy, so a test has to ask again after each move to see new counts.
  TMoveCounts Counts() const { return Camera3D ? Camera3D->Counts : Camera2D->Counts; }
  // A move that carries the modifier keys held now, as the window system
  // delivers it.
  void Move(QPoint to, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    // A move has no button of its own, hence NoButton; the held ones go in the next argument. The
    // event is sent, not posted, so the panel has handled it when Move returns and the counts can
    // be read at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Panel.mapToGlobal(QPointF(to)), Qt::NoButton, buttons, keys);
    QApplication::sendEvent(&Panel, &move);
  }

  std::unique_ptr<TCountingCamera3D> Camera3D;
  std::unique_ptr<TCountingCamera2D> Camera2D;
  TPlot Panel;
  // Members are built in the order they are declared, so Data exists before Render is given its
  // address.
  plot::TPlotData Data;
  test_views::TClientRenderer Render;
  TManipulatorList Modes;
};

class PlotPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are one instance for the whole process. The tests overwrite it, so a copy is
    // kept here and put back in TearDown; otherwise later tests would start from the last row
    // tried.
    FSaved = TManipulatorSettings::Instance();
    // The drag test dereferences what Cursor() returns, so the cursors must have been built first.
    TOutputImageResources::Instance().BuildManipulatorCursors();
  }
  void TearDown() override { TManipulatorSettings::Instance() = FSaved; }

 private:
  TManipulatorSettings FSaved;
};

struct TPanelRow {
  bool P, I, Is3D;
  // Left with Ctrl alone, left, middle with Ctrl alone, middle; a 2D
  // rotation moves the camera like a pan and counts as one here.
  TDragAction LCtrl, LPlain, MCtrl, MPlain;
};

constexpr TDragAction kPanned = TDragAction::daPan;
constexpr TDragAction kTurned = TDragAction::daRotate;

TEST_F(PlotPanel, DragsPanOrRotateAsTheSettingsSay) {
  const TPanelRow rows[] = {
      {true, false, true, kTurned, kPanned, kTurned, kPanned},
      {true, true, true, kTurned, kPanned, kTurned, kTurned},
      {true, false, false, kPanned, kPanned, kPanned, kPanned},
      {true, true, false, kPanned, kPanned, kPanned, kPanned},
      {false, false, true, kPanned, kTurned, kPanned, kTurned},
      {false, true, true, kPanned, kTurned, kPanned, kPanned},
      {false, false, false, kPanned, kPanned, kPanned, kPanned},
      {false, true, false, kPanned, kPanned, kPanned, kPanned},
  };
  for (const TPanelRow& row : rows) {
    TManipulatorSettings::Instance().SetPanDefault(row.P);
    TManipulatorSettings::Instance().SetMiddleMouseInvertMan(row.I);
    struct TPress {
      Qt::MouseButton Button;
      Qt::KeyboardModifiers Keys;
      TDragAction Expected;
    };
    const TPress presses[] = {
        {Qt::LeftButton, Qt::ControlModifier, row.LCtrl},
        {Qt::LeftButton, Qt::NoModifier, row.LPlain},
        {Qt::MiddleButton, Qt::ControlModifier, row.MCtrl},
        {Qt::MiddleButton, Qt::NoModifier, row.MPlain},
        // Ctrl with Shift is no Ctrl.
        {Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, row.LPlain},
        {Qt::MiddleButton, Qt::ControlModifier | Qt::ShiftModifier, row.MPlain},
    };
    for (const TPress& press : presses) {
      // Each of the 48 combinations, 8 rows by 6 presses, gets a new rig, so the counts start at
      // zero and no drag state carries over from the press before.
      TPanelRig rig(row.Is3D);
      const std::string where = std::string("P ") + (row.P ? "on" : "off") + " I " + (row.I ? "on" : "off") +
                                (row.Is3D ? " 3D" : " 2D") + (press.Button == Qt::LeftButton ? " left" : " middle") +
                                " keys " + std::to_string(int(press.Keys));
      QTest::mousePress(&rig.Panel, press.Button, press.Keys, QPoint(100, 100));
      // The cursor shows what the drag does: rotating needs a 3D view.
      const bool turns = press.Expected == kTurned && row.Is3D;
      EXPECT_EQ(rig.Panel.ScreenCursor(), turns ? kCursorRotate : kCursorPan) << where;
      // Copies of a pixmap share their cache key, so equal keys show that the panel uses the very
      // picture held by the resources and not merely some other cursor under the right number.
      EXPECT_EQ(rig.Panel.cursor().pixmap().cacheKey(),
                TOutputImageResources::Instance().Cursor(turns ? kCursorRotate : kCursorPan)->pixmap().cacheKey())
          << where;
      // The press alone settles the cursor; it takes a move to make the camera count a pan or a
      // rotation.
      rig.Move(QPoint(160, 130), press.Button, press.Keys);
      const TMoveCounts counts = rig.Counts();
      if (turns) {
        EXPECT_EQ(counts.Rotations, 1) << where;
        EXPECT_EQ(counts.Pans, 0) << where;
      } else {
        // In 2D a rotation is the camera's own pan.
        EXPECT_EQ(counts.Pans, 1) << where;
        // Rotations are checked only in 3D. For a 2D row the expression is a plain 0 and the check
        // passes whatever the camera counted.
        EXPECT_EQ(row.Is3D ? counts.Rotations : 0, 0) << where;
      }
      QTest::mouseRelease(&rig.Panel, press.Button, press.Keys, QPoint(160, 130));
      EXPECT_EQ(rig.Panel.ScreenCursor(), 0) << where;
    }
  }
}

// The choice between pan and rotate is made anew at each move from the modifiers it carries, not
// fixed at the press. Three moves with Ctrl off, on and off again must give a pan, a rotation and
// a second pan, all without releasing the button.
TEST_F(PlotPanel, CtrlPressedMidDragSwitchesAtTheNextMove) {
  TManipulatorSettings::Instance().SetPanDefault(true);
  TManipulatorSettings::Instance().SetMiddleMouseInvertMan(false);
  TPanelRig rig(true);
  QTest::mousePress(&rig.Panel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  rig.Move(QPoint(110, 100), Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(rig.Counts().Pans, 1);
  rig.Move(QPoint(120, 100), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(rig.Counts().Rotations, 1);
  rig.Move(QPoint(130, 100), Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(rig.Counts().Pans, 2);
  QTest::mouseRelease(&rig.Panel, Qt::LeftButton, Qt::NoModifier, QPoint(130, 100));
}

TEST_F(PlotPanel, RightButtonNeverReachesTheModes) {
  // A right drag that leaked through would pan under one default and rotate under the other, so
  // both are tried and the sum of the two counts is checked. The second move adds Ctrl for the
  // same reason.
  for (const bool panDefault : {true, false}) {
    TManipulatorSettings::Instance().SetPanDefault(panDefault);
    TPanelRig rig(true);
    QTest::mousePress(&rig.Panel, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    rig.Move(QPoint(300, 200), Qt::RightButton, Qt::NoModifier);
    rig.Move(QPoint(350, 250), Qt::RightButton, Qt::ControlModifier);
    QTest::mouseRelease(&rig.Panel, Qt::RightButton, Qt::NoModifier, QPoint(350, 250));
    EXPECT_EQ(rig.Counts().Pans + rig.Counts().Rotations, 0);
    EXPECT_EQ(rig.Panel.ScreenCursor(), 0);
  }
}

TEST_F(PlotPanel, FullWidthRotateDragTurnsPiAboutTheVerticalAxis) {
  TPanelRig rig(true);
  // Activating the mode through the list makes a plain left drag rotate, whatever the pan default
  // says.
  rig.Modes.ActivateManipulatorType<TManipulatorRotate>();
  ASSERT_NE(dynamic_cast<TManipulatorRotate*>(rig.Panel.ActiveManipulator()), nullptr)
      << "the panel follows the list's active mode";
  const double before = rig.Camera()->ZAngle();
  QTest::mousePress(&rig.Panel, Qt::LeftButton, Qt::NoModifier, QPoint(0, 300));
  // The drag covers the whole width, 0 to 800, so it ends one pixel past the last column, 799.
  // Move sends the event straight to the panel, so it arrives all the same. The height stays at
  // 300 to keep the drag purely horizontal.
  rig.Move(QPoint(800, 300), Qt::LeftButton, Qt::NoModifier);
  QTest::mouseRelease(&rig.Panel, Qt::LeftButton, Qt::NoModifier, QPoint(800, 300));
  // The stored angle may have been wrapped by a full turn, so the difference is first brought into
  // the range from -pi to pi. Half a turn can come out at either end of that range, which is why
  // the check takes the absolute value.
  const double turned = std::remainder(rig.Camera()->ZAngle() - before, 2 * std::numbers::pi);
  EXPECT_NEAR(std::abs(turned), std::numbers::pi, 1e-9);
}

TEST_F(PlotPanel, ResizeWheelAndFocus) {
  TPanelRig rig(true);
  rig.Panel.resize(400, 300);
  // Lets pending resize events reach the panel before the camera's drawing size is read.
  QApplication::processEvents();
  EXPECT_EQ(rig.Camera()->DrawingWidth(), 400);
  EXPECT_EQ(rig.Camera()->DrawingHeight(), 300);
  const double factor = rig.Camera()->ZoomInfo().Factor();
  // An angle delta of 120 is one notch of an ordinary wheel, since Qt counts in eighths of a
  // degree. The position is the middle of the panel at its new size of 400 by 300.
  QWheelEvent wheel(QPointF(200, 150), rig.Panel.mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&rig.Panel, &wheel);
  EXPECT_NE(rig.Camera()->ZoomInfo().Factor(), factor) << "the wheel zooms through the active mode";
  // A press that made another view active leaves the focus alone.
  int views[2] = {0, 0};
  int asked = 0;
  // Returns the two addresses in turn, so two successive calls never agree. To a panel that asks
  // before and after, the active view has changed during the press.
  rig.Panel.ActiveView = [&]() -> const void* { return &views[asked++ % 2]; };
  // Drops any focus held so far, so that the checks below see only what the clicks do.
  rig.Panel.clearFocus();
  QTest::mouseClick(&rig.Panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(rig.Panel.hasFocus());
  // Now every call gives the same address, the active view counts as unchanged, and the click must
  // take the focus.
  rig.Panel.ActiveView = [&]() -> const void* { return &views[0]; };
  QTest::mouseClick(&rig.Panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(rig.Panel.hasFocus());
}

TEST(OutputImageResources, CursorsFromTheIconList) {
  TOutputImageResources& resources = TOutputImageResources::Instance();
  EXPECT_EQ(static_cast<int>(resources.ManipulatorIcons().size()), kManipulatorIconCount);
  EXPECT_EQ(static_cast<int>(resources.ManipulationImages().size()), kManipulationImageCount);
  // The result is the highest number in use: 413 has a cursor below and 414 has none.
  EXPECT_EQ(resources.BuildManipulatorCursors(), 413);
  EXPECT_NE(resources.Cursor(401), nullptr);
  EXPECT_NE(resources.Cursor(413), nullptr);
  EXPECT_EQ(resources.Cursor(414), nullptr);
  EXPECT_EQ(resources.Cursor(401)->hotSpot(), QPoint(0, 0));
  // An icon without alpha is drawn opaque, below and right of the arrow.
  QImage nullIcon(20, 20, QImage::Format_ARGB32);
  nullIcon.fill(Qt::transparent);
  // RGB32 carries no alpha channel, so this is the icon that has to come out fully opaque.
  QImage plain(20, 20, QImage::Format_RGB32);
  plain.fill(QColor(10, 200, 30));
  const QImage picture = TOutputImageResources::ComposeCursorImage(nullIcon, plain);
  EXPECT_EQ(picture.size(), QSize(40, 40));
  // The 20 by 20 icon sits at column 10, row 20 of the 40 by 40 picture. Its last pixel, 19 and 19
  // in its own terms, is therefore at 29 and 39, the bottom right corner.
  EXPECT_EQ(qAlpha(picture.pixel(10 + 19, 20 + 19)), 255);
  EXPECT_EQ(QColor(picture.pixel(10 + 19, 20 + 19)), QColor(10, 200, 30));
  EXPECT_EQ(qAlpha(picture.pixel(5, 39)), 0) << "left of the icon stays transparent";
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 255) << "the arrow's tip is the hot spot";
  // An icon that is no picture makes no cursor and uses no number.
  std::vector<QImage> icons(3, nullIcon);
  // A default-made QImage is null, unlike its transparent neighbours, which have a size and
  // pixels.
  icons[1] = QImage();
  EXPECT_EQ(resources.BuildManipulatorCursors(icons), 401);
  // The resources are shared by the whole process, so the full set is built again in place of the
  // short list just tried.
  resources.BuildManipulatorCursors();
}

}  // namespace
}  // namespace vrk::views
