// The camera modes against the decision tables of pan and rotate, the
// cursors, Ctrl pressed mid-drag, and the stored mouse settings.
#include "views/mousemodes/camera_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "runtime/user_registry.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views {
namespace {

using plot::TManMouseButton;
using test_views::TFakeView;

constexpr auto L = TManMouseButton::mmbLeft;
constexpr auto M = TManMouseButton::mmbMiddle;
constexpr auto R = TManMouseButton::mmbRight;
constexpr TDragAction kPan = TDragAction::daPan;
constexpr TDragAction kRot = TDragAction::daRotate;

// Restores the shared settings after a test changes them.
class CameraModes : public ::testing::Test {
 protected:
  // The settings object is shared by the whole process, so it is copied by value here. TearDown
  // also runs after a fatal failure in the test body, so a failing test does not pass its settings
  // on to the next one.
  void SetUp() override { FSaved = TManipulatorSettings::Instance(); }
  void TearDown() override { TManipulatorSettings::Instance() = FSaved; }
  static void Settings(bool panDefault, bool middleInvert) {
    TManipulatorSettings::Instance().SetPanDefault(panDefault);
    TManipulatorSettings::Instance().SetMiddleMouseInvertMan(middleInvert);
  }

 private:
  TManipulatorSettings FSaved;
};

struct TCameraRow {
  TCameraModeKind Kind;
  bool P, I, Is3D;
  // Left with Ctrl only, left, middle with Ctrl only, middle.
  TDragAction LCtrl, LPlain, MCtrl, MPlain;
};

const TCameraRow kCameraRows[] = {
    {TCameraModeKind::cmkPanRotate, true, false, true, kRot, kPan, kRot, kPan},
    {TCameraModeKind::cmkPanRotate, true, true, true, kRot, kPan, kRot, kRot},
    {TCameraModeKind::cmkPanRotate, true, false, false, kPan, kPan, kPan, kPan},
    {TCameraModeKind::cmkPanRotate, true, true, false, kPan, kPan, kPan, kPan},
    {TCameraModeKind::cmkPanRotate, false, false, true, kPan, kRot, kPan, kRot},
    {TCameraModeKind::cmkPanRotate, false, false, false, kPan, kRot, kPan, kRot},
    {TCameraModeKind::cmkPanRotate, false, true, true, kPan, kRot, kPan, kPan},
    {TCameraModeKind::cmkPanRotate, false, true, false, kPan, kRot, kPan, kPan},
    // The rotate mode ignores P, the pan mode P and the dimension.
    {TCameraModeKind::cmkRotate, true, false, true, kPan, kRot, kPan, kRot},
    {TCameraModeKind::cmkRotate, true, true, false, kPan, kRot, kPan, kPan},
    {TCameraModeKind::cmkPan, false, false, true, kRot, kPan, kRot, kPan},
    {TCameraModeKind::cmkPan, false, true, false, kRot, kPan, kRot, kRot},
};

// The caller owns the mode, which is given a raw pointer to the view, so the view has to be
// declared first and outlive it.
std::unique_ptr<TManipulatorCameraDrag> MakeMode(TCameraModeKind kind, TFakeView& view) {
  switch (kind) {
    case TCameraModeKind::cmkPanRotate: return std::make_unique<TManipulatorButton>(&view, 22, "");
    case TCameraModeKind::cmkRotate: return std::make_unique<TManipulatorRotate>(&view);
    case TCameraModeKind::cmkPan: return std::make_unique<TManipulatorPan>(&view);
  }
  // Reached just for a value outside the cases above; Drag dereferences the result without a test,
  // so a new kind needs a case here.
  return nullptr;
}

// Drags and reports what the camera did: a 2D camera's rotation is a pan.
TDragAction Drag(TCameraModeKind kind, bool is3D, TManMouseButton button, plot::TShiftState shift, int* cursor) {
  // A new view and mode per call, so the move counts belong to this one drag.
  TFakeView view(is3D);
  auto mode = MakeMode(kind, view);
  mode->MouseDown(button, shift, 100, 100);
  *cursor = view.Cursor;
  // The cursor was read after the press and before this point because the release sets it back to
  // 0.
  mode->MouseMoveWithKeys(140, 110, shift);
  // Taken before the release, so that the counts describe the move alone.
  const test_views::TMoveCounts counts = view.Counts();
  mode->MouseUp(140, 110);
  EXPECT_EQ(view.Cursor, 0) << "the release sets the normal cursor";
  // This must come before the check for exactly one move: a right-button drag moves nothing and is
  // a valid outcome.
  if (counts.Pans + counts.Rotations == 0) return TDragAction::daNone;
  EXPECT_EQ(counts.Pans + counts.Rotations, 1);
  return counts.Rotations > 0 ? kRot : kPan;
}

TEST_F(CameraModes, EveryRowOfTheDecisionTable) {
  for (const TCameraRow& row : kCameraRows) {
    // Set before Drag builds the mode and presses the button, so that the whole drag runs under
    // the row's settings.
    Settings(row.P, row.I);
    struct TCell {
      TManMouseButton Button;
      plot::TShiftState Shift;
      TDragAction Expected;
    };
    // Six drags per row: the four columns of the table, then two with Ctrl and Shift together that
    // must match the plain columns.
    const TCell cells[] = {{L, plot::ssCtrl, row.LCtrl},
                           {L, 0, row.LPlain},
                           {M, plot::ssCtrl, row.MCtrl},
                           {M, 0, row.MPlain},
                           // Ctrl with Shift is no Ctrl.
                           {L, plot::ssCtrl | plot::ssShift, row.LPlain},
                           {M, plot::ssCtrl | plot::ssShift, row.MPlain}};
    for (const TCell& cell : cells) {
      const std::string where = "kind " + std::to_string(int(row.Kind)) + " P " + std::to_string(row.P) + " I " +
                                std::to_string(row.I) + (row.Is3D ? " 3D" : " 2D") + " button " +
                                std::to_string(int(cell.Button)) + " shift " + std::to_string(cell.Shift);
      int cursor = 0;
      const TDragAction did = Drag(row.Kind, row.Is3D, cell.Button, cell.Shift, &cursor);
      // Tests the decision by itself, apart from the camera. The mask leaves Ctrl and Shift, and
      // the comparison holds for Ctrl alone: Ctrl with Shift keeps both bits and differs from
      // ssCtrl. The fourth argument means 2D, hence the negation of Is3D.
      EXPECT_EQ(ChooseDragAction(row.Kind, row.P, row.I, !row.Is3D, cell.Button,
                                 (cell.Shift & (plot::ssCtrl | plot::ssShift)) == plot::ssCtrl),
                cell.Expected)
          << where;
      // The 2D camera turns a rotation into a move like a pan.
      const TDragAction seen = (!row.Is3D && did == kRot) ? kPan : did;
      // Both sides are folded in the same way, so in 2D this check cannot tell a rotation from a
      // pan; the ChooseDragAction check above does that. For the pan-rotate mode with P off in 2D,
      // a plain left drag is decided as kRot and compared here as kPan.
      const TDragAction expectedSeen = (!row.Is3D && cell.Expected == kRot) ? kPan : cell.Expected;
      EXPECT_EQ(seen, expectedSeen) << where;
      // In 2D the pan-rotate and rotate modes show the pan cursor even when the decision is a
      // rotation. The pan mode does not: its 2D row with Ctrl and the left button still expects
      // the rotate cursor.
      const bool panCursor = cell.Expected == kPan || (!row.Is3D && row.Kind != TCameraModeKind::cmkPan);
      EXPECT_EQ(cursor, panCursor ? kCursorPan : kCursorRotate) << where;
    }
  }
}

TEST_F(CameraModes, RightButtonNeverMovesTheCamera) {
  for (const TCameraRow& row : kCameraRows) {
    Settings(row.P, row.I);
    // Starts at a value other than 0, so the last check proves that Drag wrote the cursor. Both
    // drags use this variable, so that check sees the one with Ctrl.
    int cursor = -1;
    EXPECT_EQ(Drag(row.Kind, row.Is3D, R, 0, &cursor), TDragAction::daNone);
    EXPECT_EQ(Drag(row.Kind, row.Is3D, R, plot::ssCtrl, &cursor), TDragAction::daNone);
    EXPECT_EQ(cursor, 0);
  }
}

// One press and three moves: plain pans, Ctrl rotates, plain pans again. The action is therefore
// chosen anew at each move from the keys passed with it, not fixed by the press.
TEST_F(CameraModes, CtrlPressedMidDragSwitchesAtTheNextMove) {
  Settings(true, false);
  TFakeView view(true);
  TManipulatorButton mode(&view, 22, "");
  mode.MouseDown(L, 0, 100, 100);
  mode.MouseMoveWithKeys(110, 100, 0);
  EXPECT_EQ(view.Counts().Pans, 1);
  mode.MouseMoveWithKeys(120, 100, plot::ssCtrl);
  EXPECT_EQ(view.Counts().Rotations, 1);
  mode.MouseMoveWithKeys(130, 100, 0);
  EXPECT_EQ(view.Counts().Pans, 2);
  // Shift held from the press stays: Ctrl with it is no Ctrl.
  mode.MouseUp(130, 100);
  // Shift is given at the press alone and the move passes just Ctrl, yet a pan is expected. The
  // count goes on from 2 because the view is the same.
  mode.MouseDown(L, plot::ssShift, 100, 100);
  mode.MouseMoveWithKeys(110, 100, plot::ssCtrl);
  EXPECT_EQ(view.Counts().Pans, 3);
}

TEST_F(CameraModes, FullWidthRotateDragTurnsPiAboutTheVerticalAxis) {
  TFakeView view(true);
  TManipulatorRotate mode(&view);
  const double before = view.Camera()->ZAngle();
  mode.MouseDown(L, 0, 0, 300);
  mode.MouseMove(800, 300);
  mode.MouseUp(800, 300);
  // The angle may have been wrapped by whole turns, so the difference is folded into the range
  // from -pi to pi. Half a turn can come out at either end of that range, which is why the
  // absolute value is compared.
  double turned = std::remainder(view.Camera()->ZAngle() - before, 2 * std::numbers::pi);
  EXPECT_NEAR(std::abs(turned), std::numbers::pi, 1e-9);
}

TEST_F(CameraModes, Pan2DTakesTheMiddleButtonAsTheLeft) {
  TFakeView view(false);
  TManipulatorPan2D mode(&view);
  mode.MouseDown(M, 0, 10, 10);
  // The mode reports the left button although the middle one was pressed, so code that asks for
  // the button sees an ordinary left drag.
  EXPECT_EQ(mode.MouseButton(), L);
  EXPECT_EQ(view.Cursor, kCursorPan);
  mode.MouseMove(30, 10);
  EXPECT_EQ(view.Counts().Pans, 1);
  int released = 0;
  // Attached after the move, so the count holds what the release alone reports.
  mode.SetOnUpdate(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
      [&](plot::TManipulatorBase&, void*) { ++released; }));
  mode.MouseUp(30, 10);
  EXPECT_EQ(released, 1) << "the release asks the view to redraw";
}

TEST_F(CameraModes, KeysSwapPanAndRotateWhereTheDragDoes) {
  Settings(true, false);
  TFakeView view(true);
  TManipulatorButton mode(&view, 22, "");
  int changed = 0;
  mode.SetOnCameraChanged([&](plot::TManipulatorBase&) { ++changed; });
  const double before = view.Camera()->ZAngle();
  // The key is set again before each call, so the test does not depend on what KeyDown leaves in
  // it.
  std::uint16_t key = plot::kVkLeft;
  mode.KeyDown(nullptr, key, 0);  // pans by default
  // A pan must leave the angle exactly as it was, so this shows that the plain key did not rotate.
  EXPECT_DOUBLE_EQ(view.Camera()->ZAngle(), before);
  key = plot::kVkLeft;
  mode.KeyDown(nullptr, key, plot::ssCtrl);  // Ctrl rotates
  EXPECT_NE(view.Camera()->ZAngle(), before);
  // The pan and the rotation both report a camera change, though just the second altered the
  // angle.
  EXPECT_EQ(changed, 2);
  // The pan default is still on, yet the plain key rotates here, because this mode does not follow
  // that setting.
  TManipulatorRotate rotate(&view);
  const double middle = view.Camera()->ZAngle();
  key = plot::kVkLeft;
  rotate.KeyDown(nullptr, key, 0);  // the rotate mode passes the keys as they are
  EXPECT_NE(view.Camera()->ZAngle(), middle);
}

class ManipulatorSettingsStore : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time from sharing a file. Removing a
  // file that was not written is no error, so TearDown suits tests that leave none.
  std::filesystem::path FFile =
      std::filesystem::path(::testing::TempDir()) / ("mouse_settings_" + std::to_string(::getpid()) + ".json");
  void TearDown() override { std::filesystem::remove(FFile); }
};

TEST_F(ManipulatorSettingsStore, MissingKeyKeepsTheDefaults) {
  runtime::TUserRegistry registry(FFile);
  TManipulatorSettings settings;
  // False reports that nothing was read; the two values checked below are those of a newly made
  // settings object.
  EXPECT_FALSE(settings.ReadFromRegistry(registry));
  EXPECT_TRUE(settings.PanDefault());
  EXPECT_FALSE(settings.MiddleMouseInvertMan());
}

TEST_F(ManipulatorSettingsStore, WrittenSettingsReadBackAndParseAsJson) {
  {
    // The block ends the writing registry and settings before a second registry opens the file, so
    // the values read back cannot come from those objects.
    runtime::TUserRegistry registry(FFile);
    TManipulatorSettings settings;
    settings.SetPanDefault(false);
    settings.SetMiddleMouseInvertMan(true);
    settings.WriteToRegistry(registry);
  }
  runtime::TUserRegistry registry(FFile);
  // Starts with pan default on and invert off, the opposite of what was written, so a read that
  // did nothing would fail both checks.
  TManipulatorSettings read;
  EXPECT_TRUE(read.ReadFromRegistry(registry));
  EXPECT_FALSE(read.PanDefault());
  EXPECT_TRUE(read.MiddleMouseInvertMan());
  // A registry integer counts as a Boolean: non-zero is true.
  registry.WriteInteger(TManipulatorSettings::kRegistryKey, "PanDefault", 7);
  EXPECT_TRUE(read.ReadFromRegistry(registry));
  EXPECT_TRUE(read.PanDefault());
  // An unreadable value stops the reading.
  registry.WriteString(TManipulatorSettings::kRegistryKey, "PanDefault", "yes");
  EXPECT_FALSE(read.ReadFromRegistry(registry));
  // Replaces the text "yes", which Python's int() would reject, and gives the 0 expected at the
  // end. The invert value is still the one from the first write.
  registry.WriteBool(TManipulatorSettings::kRegistryKey, "PanDefault", false);
  // Python's json finds both values under the key.
  const auto values = test_support::RunNumpy(
      "import json\n"
      "d = json.load(open(r'" +
      FFile.string() +
      "'))\n"
      "def find(node):\n"
      "    if isinstance(node, dict):\n"
      "        if 'PanDefault' in node and 'MiddleMouseInvertMan' in node:\n"
      "            return node\n"
      "        for v in node.values():\n"
      "            r = find(v)\n"
      "            if r is not None: return r\n"
      "    return None\n"
      "k = find(d)\n"
      "print(int(k['PanDefault']), int(k['MiddleMouseInvertMan']))\n");
  // Without a result from Python the test ends here, after the registry checks have run.
  if (!VRK_AVAILABLE(values.has_value(), "python3")) return;
  // Fatal, because the indexing below needs both numbers.
  ASSERT_EQ(values->size(), 2u);
  EXPECT_EQ((*values)[0], 0);
  EXPECT_EQ((*values)[1], 1);
}

}  // namespace
}  // namespace vrk::views
