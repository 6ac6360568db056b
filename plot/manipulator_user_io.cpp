/*
 * Turns a view's mouse events into camera and selection changes. MouseDown opens a gesture and
 * marks the camera as being manipulated, MouseMove records the latest point, and MouseUp ends the
 * gesture. The wheel zooms about that latest point. PanBy and RotateBy turn pixels into fractions
 * of the drawing and then raise the camera event, while a double click picks an element and
 * changes the view's selection.
 */
#include "plot/manipulator_user_io.h"

#include <algorithm>

#include "plot/plot_rec_symbols.h"

namespace vrk::plot {

void TManipulatorUserIO::Activate() {
  TManipulatorBase::Activate();
  if (FView) FView->SetScreenCursor(FDefaultCursor);
}

void TManipulatorUserIO::DeActivate() {
  if (FView) FView->SetScreenCursor(0);
  FMouseButton = TManMouseButton::mmbNone;
  TManipulatorBase::DeActivate();
}

int TManipulatorUserIO::DrawingWidth() const { return Camera() ? Camera()->DrawingWidth() : 0; }
int TManipulatorUserIO::DrawingHeight() const { return Camera() ? Camera()->DrawingHeight() : 0; }

void TManipulatorUserIO::MouseDown(TManMouseButton button, TShiftState shift, int x, int y) {
  if (TPlotWorld* camera = Camera()) camera->SetIsBeingManipulated(true);
  FMouseButton = button;
  FShiftState = shift;
  // Start and previous position coincide, so the first move is measured from the point pressed.
  FStartX = FPreviousX = x;
  FStartY = FPreviousY = y;
}

// Overwrites the previous position: an override that needs the distance moved must read it before
// calling this.
void TManipulatorUserIO::MouseMove(int x, int y) {
  FPreviousX = x;
  FPreviousY = y;
  // A busy cursor shown by the application stays.
  if (FView && FView->ScreenCursor() == 0 && FDefaultCursor != 0) FView->SetScreenCursor(FDefaultCursor);
}

void TManipulatorUserIO::MouseUp(int, int) {
  FMouseButton = TManMouseButton::mmbNone;
  FShiftState = 0;
  if (TPlotWorld* camera = Camera()) camera->SetIsBeingManipulated(false);
}

void TManipulatorUserIO::PanBy(int dx, int dy) {
  TPlotWorld* camera = Camera();
  if (!camera || std::min(camera->DrawingWidth(), camera->DrawingHeight()) <= 0 || (dx == 0 && dy == 0)) return;
  // A dx of 80 in a drawing 800 wide gives 0.1; the size test above keeps both divisors positive.
  camera->Pan(static_cast<double>(dx) / camera->DrawingWidth(), static_cast<double>(dy) / camera->DrawingHeight());
  DoCameraChanged();
}

void TManipulatorUserIO::RotateBy(int dx, int dy) {
  TPlotWorld* camera = Camera();
  if (!camera || std::min(camera->DrawingWidth(), camera->DrawingHeight()) <= 0 || (dx == 0 && dy == 0)) return;
  camera->Rotate(static_cast<double>(dx) / camera->DrawingWidth(), static_cast<double>(dy) / camera->DrawingHeight());
  DoCameraChanged();
}

void TManipulatorUserIO::MouseWheel(int wheelDelta) {
  TPlotWorld* camera = Camera();
  if (!camera) return;
  camera->BackupZoom();
  // A camera comes only from a view, so FView is set here. Only the Shift bit is refreshed; the
  // other bits stay.
  if (FView->ShiftKeyDown())
    FShiftState |= ssShift;
  else
    FShiftState &= static_cast<TShiftState>(~ssShift);
  const int w = camera->DrawingWidth(), h = camera->DrawingHeight();
  // Without a drawing there is no mouse point to keep: zoom about the centre.
  if ((FShiftState & ssShift) || w <= 0 || h <= 0) {
    camera->InputHandler()->MouseWheel(wheelDelta);
  } else {
    // Pans the mouse point to the centre, zooms, then pans back. At x = 600 of 800, a is -0.25. A
    // 2D world pans back by 0.25; otherwise a factor going from 1 to 2 gives k = -0.5, so 0.125.
    const double a = 0.5 - static_cast<double>(FPreviousX) / w, b = 0.5 - static_cast<double>(FPreviousY) / h;
    camera->Pan(a, b);
    const double f0 = camera->ZoomInfo().Factor();
    camera->InputHandler()->MouseWheel(wheelDelta);
    const double f1 = camera->ZoomInfo().Factor();
    const double k = dynamic_cast<TPlotWorld2D*>(camera) ? -1.0 : -(f0 / f1);
    camera->Pan(k * a, k * b);
  }
  DoCameraChanged();
}

void TManipulatorUserIO::MouseDoubleClick(TManMouseButton button, TShiftState shift, int x, int y) {
  if (button != TManMouseButton::mmbLeft || !FView || !FView->Renderer()) return;
  ISelectionManager* selection = FView->SelectionManager();
  if (!selection) return;
  std::vector<TPlotRec*> picked = FView->Renderer()->PlotRecsAt(x, y, 1);
  TPlotRec* rec = FindDescribedPlotRec(&picked);
  if (!rec || !rec->ElemSide()) {
    selection->RemoveAllElements();
    return;
  }
  const T3DElemSide& side = *rec->ElemSide();
  // Supports and fixed anchors are selected alone whatever the modifiers; kinds not listed leave
  // the selection as it is.
  switch (side.FSide) {
    case model::esPointSupport:
    case model::esFixedNodeAnchor:
      selection->RemoveAllElements();
      selection->AddElement(side);
      NotifySelection();
      return;
    case model::esBeam:
    case model::esPlate:
    case model::esInterface:
    case model::esGeoGrid:
    case model::esEmbeddedPile:
    case model::esVolumePile:
    case model::esNodeToNodeAnchor:
    case model::esAnchorGroutBody:
    case model::esEmbeddedPileRow: break;
    default: return;
  }
  const bool shiftDown = shift & ssShift, ctrl = shift & ssCtrl, alt = shift & ssAlt;
  // Read before anything is cleared: the clicked element decides whether its whole group is added
  // or removed.
  const TSelectionMode toggle =
      selection->IsSelected(side) ? TSelectionMode::smRemoveElement : TSelectionMode::smAddElement;
  // Needs Shift and Ctrl without Alt. With all three held the Shift branch below applies, since
  // Shift is tested before Ctrl and Ctrl before Alt.
  if ((shift & (ssShift | ssAlt | ssCtrl)) == (ssShift | ssCtrl)) {
    selection->RemoveAllElements();
    selection->SelectStructuralElementAll(side.FSide, FView->VisibilityManager());
  } else if (shiftDown) {
    selection->SelectStructuralElementGroup(side, TStructureGroup::sgSmall, toggle);
  } else if (ctrl) {
    if (selection->IsSelected(side))
      selection->RemoveElement(side);
    else
      selection->AddElement(side);
  } else if (alt) {
    selection->SelectStructuralElementGroup(side, TStructureGroup::sgLarge, toggle);
  } else {
    selection->RemoveAllElements();
    selection->SelectStructuralElementGroup(side, TStructureGroup::sgCurved, TSelectionMode::smAddElement);
  }
  NotifySelection();
}

}  // namespace vrk::plot
