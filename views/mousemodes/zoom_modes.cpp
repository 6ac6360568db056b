/*
 * Implements one interactive zoom tool and two immediate ones. The zoom window follows a
 * left-button drag through press, move and release, drawing its rectangle from the base class's
 * stored positions until the release applies it. All three change the camera first, then report
 * the camera change and finally report that they are finished.
 */
#include "views/mousemodes/zoom_modes.h"

#include <vector>

#include "plot/plot_world.h"
#include "runtime/translation.h"
#include "views/mousemodes/rubber_rectangle.h"
#include "views/mousemodes/zoom_rect.h"

namespace vrk::views {

using plot::TManMouseButton;

namespace {

constexpr plot::TColorValue kZoomRectColor = 0xFF0000;

}  // namespace

std::string TManipulatorZoomWindow::GetHintDescription() const { return runtime::TranslateUiText("Zoom in"); }
std::string TManipulatorZoomOut::GetHintDescription() const { return runtime::TranslateUiText("Zoom out"); }
std::string TManipulatorZoomReset::GetHintDescription() const { return runtime::TranslateUiText("Reset view"); }

void TManipulatorZoomWindow::MouseDown(TManMouseButton button, plot::TShiftState shift, int x, int y) {
  TManipulatorUserIO::MouseDown(button, shift, x, y);
  if (button == TManMouseButton::mmbLeft && FView) FView->SetScreenCursor(kCursorZoomRect);
}

void TManipulatorZoomWindow::MouseMove(int x, int y) {
  TManipulatorUserIO::MouseMove(x, y);
  if (FMouseButton == TManMouseButton::mmbLeft) DoCameraChanged();
}

void TManipulatorZoomWindow::MouseUp(int x, int y) {
  // The cursor is restored before the button test, so a release of any button clears it.
  if (FView) FView->SetScreenCursor(0);
  if (FMouseButton != TManMouseButton::mmbLeft) {
    TManipulatorUserIO::MouseUp(x, y);
    return;
  }
  const int w = DrawingWidth(), h = DrawingHeight();
  const plot::TClientRect rect = GetZoomRect(FStartX, FStartY, x, y, w, h);
  if (plot::TPlotWorld* camera = Camera()) {
    // The backup has to precede ApplyZoom, or the zoom in force before the drag would not be the
    // one saved.
    camera->BackupZoom();
    camera->ApplyZoom(rect, {0, 0, w, h});
  }
  // The base class handles the release only after the button and the start point have been read
  // from its fields.
  TManipulatorUserIO::MouseUp(x, y);
  DoCameraChanged();
  DoFinished(nullptr);
}

void TManipulatorZoomWindow::Paint() {
  if (FMouseButton != TManMouseButton::mmbLeft || !FView || !FView->Renderer()) return;
  const plot::TClientRect rect = GetZoomRect(FStartX, FStartY, FPreviousX, FPreviousY, DrawingWidth(), DrawingHeight());
  DrawRubberRectangle(*FView->Renderer(), rect, kZoomRectColor);
}

void TManipulatorZoomOut::Activate() {
  // Without a camera the zoom step is skipped, but both events still fire, so the tool does not
  // remain active waiting for one.
  if (plot::TPlotWorld* camera = Camera()) camera->ZoomPrevious();
  DoCameraChanged();
  DoFinished(nullptr);
}

void TManipulatorZoomReset::Activate() {
  if (plot::TPlotWorld* camera = Camera()) camera->ResetZoom();
  DoCameraChanged();
  DoFinished(nullptr);
}

}  // namespace vrk::views
