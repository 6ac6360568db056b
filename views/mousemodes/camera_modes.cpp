/*
 * Turns mouse and key input into camera moves, with one decision function shared by the drag and
 * its cursor so that the two agree. A press resets the drag state, each move asks again for the
 * action from the button, modifiers and settings, and the release resets the cursor and updates
 * the view. Keys go to the camera's own input handler, with Ctrl swapped where panning is the
 * default. The derived modes differ mainly in the Kind() they return.
 */
#include "views/mousemodes/camera_modes.h"

#include <cstdlib>

#include "plot/plot_world.h"
#include "runtime/translation.h"
#include "views/mousemodes/manipulator_settings.h"

namespace vrk::views {

using plot::TManMouseButton;
using plot::TShiftState;

TDragAction ChooseDragAction(TCameraModeKind kind, bool panDefault, bool middleInvert, bool is2D,
                             TManMouseButton button, bool ctrlOnly) {
  if (button != TManMouseButton::mmbLeft && button != TManMouseButton::mmbMiddle) return TDragAction::daNone;
  const bool middle = button == TManMouseButton::mmbMiddle;
  // The pan mode always reads as "pan by default in 3D", the rotate mode as
  // "rotate by default".
  bool pan = panDefault;
  // Clearing is2D skips the early return below, so in the pan mode Ctrl or an inverted middle
  // button gives daRotate even for a 2D view.
  if (kind == TCameraModeKind::cmkPan) pan = true, is2D = false;
  if (kind == TCameraModeKind::cmkRotate) pan = false;
  // In 2D with panning as default, neither Ctrl nor the middle button changes the action.
  if (pan && is2D) return TDragAction::daPan;
  const TDragAction plain = pan ? TDragAction::daPan : TDragAction::daRotate;
  const TDragAction other = pan ? TDragAction::daRotate : TDragAction::daPan;
  // Ctrl and an inverted middle button do not cancel out: with panning as default in 3D, a middle
  // drag with both still rotates.
  if (ctrlOnly) return other;
  if (middle && middleInvert) return other;
  return plain;
}

int DragCursor(TCameraModeKind kind, bool panDefault, bool middleInvert, bool is2D, TManMouseButton button,
               bool ctrlOnly) {
  const TDragAction action = ChooseDragAction(kind, panDefault, middleInvert, is2D, button, ctrlOnly);
  if (action == TDragAction::daNone) return 0;
  // ChooseDragAction changes only its own copy of is2D, so the real dimension is tested here. A 2D
  // rotate mode gives 401; the pan mode with Ctrl gives 402.
  if (action == TDragAction::daPan || (is2D && kind != TCameraModeKind::cmkPan)) return kCursorPan;
  return kCursorRotate;
}

// The cast of a null camera gives null, so a missing camera counts as not 2D.
bool TManipulatorCameraDrag::Is2D() const { return dynamic_cast<const plot::TPlotWorld2D*>(Camera()) != nullptr; }

bool TManipulatorCameraDrag::CtrlOnly() const {
  return (FShiftState & (plot::ssShift | plot::ssAlt | plot::ssCtrl)) == plot::ssCtrl;
}

TDragAction TManipulatorCameraDrag::CurrentDragAction() const {
  const TManipulatorSettings& settings = TManipulatorSettings::Instance();
  return ChooseDragAction(Kind(), settings.PanDefault(), settings.MiddleMouseInvertMan(), Is2D(), FMouseButton,
                          CtrlOnly());
}

void TManipulatorCameraDrag::UpdateCursor() {
  if (!FView) return;
  const TManipulatorSettings& settings = TManipulatorSettings::Instance();
  const int cursor =
      DragCursor(Kind(), settings.PanDefault(), settings.MiddleMouseInvertMan(), Is2D(), FMouseButton, CtrlOnly());
  if (cursor == 0) return;
  // The combined mode avoids needless cursor changes; the tool-bar modes
  // set theirs each time.
  if (Kind() == TCameraModeKind::cmkPanRotate && FView->ScreenCursor() == cursor) return;
  FView->SetScreenCursor(cursor);
}

void TManipulatorCameraDrag::MouseDown(TManMouseButton button, TShiftState shift, int x, int y) {
  TManipulatorUserIO::MouseDown(button, shift, x, y);
  // Each press has to cross the dead zone anew.
  FDragStarted = false;
  UpdateCursor();
}

// Ctrl is updated before the move is handled, because MouseMove chooses the action from
// FShiftState.
void TManipulatorCameraDrag::MouseMoveWithKeys(int x, int y, TShiftState keys) {
  if (keys & plot::ssCtrl)
    FShiftState |= plot::ssCtrl;
  else
    FShiftState &= static_cast<TShiftState>(~plot::ssCtrl);
  MouseMove(x, y);
}

void TManipulatorCameraDrag::MouseMove(int x, int y) {
  // The zone applies only when a drag would act. Example with a press at (100, 100): at (101, 101)
  // the distance is 2 and the move is dropped; at (102, 101) it is 3 and the camera moves by (2,
  // 1).
  if (CurrentDragAction() != TDragAction::daNone && !FDragStarted) {
    // Within the dead zone the press point stays the last position: the
    // drag, once started, moves the camera by the whole way from it.
    if (std::abs(x - FStartX) + std::abs(y - FStartY) < kCameraDragStartDistance) return;
    FDragStarted = true;
  }
  // The step is taken before the base class handles the move, as it is measured from the last
  // position.
  const int dx = x - FPreviousX, dy = y - FPreviousY;
  switch (CurrentDragAction()) {
    case TDragAction::daPan: PanBy(dx, dy); break;
    case TDragAction::daRotate:
      // A 2D camera does not turn: a rotate drag moves it as a pan does.
      if (Is2D())
        PanBy(dx, dy);
      else
        RotateBy(dx, dy);
      break;
    case TDragAction::daNone: break;
  }
  TManipulatorUserIO::MouseMove(x, y);
}

void TManipulatorCameraDrag::MouseUp(int x, int y) {
  TManipulatorUserIO::MouseUp(x, y);
  if (FView) FView->SetScreenCursor(0);
  DoUpdate(nullptr);
}

void TManipulatorCameraDrag::KeyDown(void* sender, std::uint16_t& key, TShiftState shift) {
  if (plot::TPlotWorld* camera = Camera()) {
    camera->BackupZoom();
    TShiftState passed = shift;
    // The keys pan where a plain drag pans: Ctrl swaps them as it swaps the
    // drag.
    const bool invert = Kind() == TCameraModeKind::cmkPan ||
                        (Kind() == TCameraModeKind::cmkPanRotate && TManipulatorSettings::Instance().PanDefault());
    // The exclusive or flips Ctrl both ways: a plain key arrives as Ctrl plus key, and a key with
    // Ctrl arrives plain.
    if (invert) passed ^= plot::ssCtrl;
    const bool before = camera->Changed();
    // The mark is cleared so that it shows the effect of this key alone. Afterwards the old mark
    // is merged back: if it was set and the key did nothing, it stays set but DoCameraChanged is
    // not called.
    camera->SetChanged(false);
    if (camera->InputHandler()) camera->InputHandler()->KeyDown(sender, key, passed);
    const bool changed = camera->Changed();
    camera->SetChanged(before || changed);
    if (changed) DoCameraChanged();
  }
  // The real modifiers are stored, not the swapped ones, since ChooseDragAction does its own
  // swapping.
  FShiftState = shift;
  UpdateCursor();
}

void TManipulatorCameraDrag::KeyUp(void*, std::uint16_t&, TShiftState shift) {
  FShiftState = shift;
  UpdateCursor();
}

std::string TManipulatorRotate::GetHintDescription() const { return runtime::TranslateUiText("Rotate camera"); }

std::string TManipulatorPan::GetHintDescription() const { return runtime::TranslateUiText("Pan camera"); }

void TManipulatorPan2D::MouseDown(TManMouseButton button, TShiftState shift, int x, int y) {
  // As a left button, the middle one is not affected by the invert setting.
  if (button == TManMouseButton::mmbMiddle) button = TManMouseButton::mmbLeft;
  TManipulatorPan::MouseDown(button, shift, x, y);
  // Replaces the cursor chosen by the base class, which with Ctrl held would be the rotate cursor
  // although a 2D camera pans anyway.
  if (button == TManMouseButton::mmbLeft && FView) FView->SetScreenCursor(kCursorPan);
}

}  // namespace vrk::views
