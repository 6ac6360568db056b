/*
 * Both modes turn client positions into world points and draw their unfinished line in the
 * interaction layer from Paint. The scan line lives only between press and release: the base
 * class's start and previous positions describe it, and MouseUp stores it in the display manager.
 * The poly line grows in FPoints through AddPoint, called from MouseDown and, if so set, from
 * MouseUp. In both, FMouseButton decides whether a position counts, so it has to be recorded
 * before it is read.
 */
#include "views/mousemodes/scanline_modes.h"

#include <cmath>
#include <numbers>

#include "plot/plot_data.h"
#include "plot/plot_rec_symbols.h"
#include "runtime/translation.h"
#include "visualization/display_manager.h"

namespace vrk::views {

namespace {

constexpr plot::TColorValue kScanlineColor = 0x008000;
constexpr plot::TColorValue kPolyLineColor = 0x0000FF;
// Both ends of a stored scan line carry this same id.
constexpr int kUserScanlinePointId = -4;

}  // namespace

// ---- scan line ----

std::string TManipulatorScanline::GetHintDescription() const { return runtime::TranslateUiText("Draw scanline"); }

void TManipulatorScanline::DeActivate() {
  TManipulatorUserIO::DeActivate();
  // Paint draws while this says left, so it is cleared before the redraw that removes the rubber
  // line.
  FMouseButton = plot::TManMouseButton::mmbNone;
  DoCameraChanged();
}

void TManipulatorScanline::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  TManipulatorUserIO::MouseDown(button, shift, x, y);
  if (button == plot::TManMouseButton::mmbLeft && FView) FView->SetScreenCursor(kCursor);
}

void TManipulatorScanline::MouseMove(int x, int y) {
  TManipulatorUserIO::MouseMove(x, y);
  if (FMouseButton == plot::TManMouseButton::mmbLeft) DoCameraChanged();
}

void TManipulatorScanline::Paint() {
  if (FMouseButton != plot::TManMouseButton::mmbLeft || !FView) return;
  plot::TRenderer* renderer = FView->Renderer();
  if (!renderer || !renderer->PlotData()) return;
  renderer->PlotData()->AddPipe(renderer->ClientToWorld(FStartX, FStartY),
                                renderer->ClientToWorld(FPreviousX, FPreviousY), kScanlineColor, 1.25,
                                plot::layerInteraction);
}

void TManipulatorScanline::MouseUp(int x, int y) {
  if (FView) FView->SetScreenCursor(0);
  if (FMouseButton != plot::TManMouseButton::mmbLeft) return;
  plot::TRenderer* renderer = FView ? FView->Renderer() : nullptr;
  if (renderer && FDisplayManager) {
    geometry::TVrkPointRec first = renderer->ClientToWorld(FStartX, FStartY);
    geometry::TVrkPointRec second = renderer->ClientToWorld(x, y);
    // The line is kept left end first; on equal x the start stays first.
    if (second.X < first.X) std::swap(first, second);
    // A reference to the display manager's own list: clearing it drops the previous line, leaving
    // just the two new ends.
    model::TDataPointList& line = FDisplayManager->UserScanline();
    line.Clear();
    line.Add(model::TDataPoint(first, 0, kUserScanlinePointId));
    line.Add(model::TDataPoint(second, 0, kUserScanlinePointId));
    FDisplayManager->SetScanLineType(visualization::TScanLineType::sltUser);
    // Comes after the points and the line type are set, so that the rebuild sees both.
    if (FInvalidateAll) FInvalidateAll();
  }
  DoFinished(nullptr);
}

// ---- poly line ----

void TManipulatorPolyLine::SnapToLast(int lastX, int lastY, int& x, int& y) {
  // With the last point at (100, 100), (140, 120) has slope 0.5 and becomes (140, 100), while
  // (120, 140) becomes (100, 140). Exactly 45 degrees goes vertical. The dx test comes first to
  // keep the division away from zero.
  const double dx = x - lastX, dy = y - lastY;
  if (dx != 0 && std::atan(std::abs(dy / dx)) < std::numbers::pi / 4)
    y = lastY;
  else
    x = lastX;
}

void TManipulatorPolyLine::SnapToLastPoint(int& x, int& y) {
  if (FPoints.empty() || !FView || !FView->Renderer()) return;
  int lastX = 0, lastY = 0;
  // Projects the stored world point afresh instead of using ScreenPoint, so snapping stays right
  // after the camera has moved.
  FView->Renderer()->WorldToClient(FPoints.back().Point, lastX, lastY);
  SnapToLast(lastX, lastY, x, y);
}

void TManipulatorPolyLine::AddPoint(int x, int y) {
  if (FMouseButton != plot::TManMouseButton::mmbLeft || !FView) return;
  plot::TRenderer* renderer = FView->Renderer();
  if (!renderer) return;
  // Changes the local x and y, so the world point, the pick and ScreenPoint below all belong to
  // the snapped position.
  if (FShiftState & plot::ssShift) SnapToLastPoint(x, y);
  const geometry::TVrkPointRec world = renderer->ClientToWorld(x, y);
  // Drops a point equal to the last one, such as a release on the spot where the press already
  // added it.
  if (!FPoints.empty() && FPoints.back().Point == world) return;
  std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(x, y, 1);
  const plot::TPlotRec* rec = plot::FindDescribedPlotRec(&picked);
  FPoints.push_back({world, rec, {double(x), double(y), 0}});
  // Tested for equality, so points past the limit do not call Finish again. Nothing here touches
  // FPoints afterwards, which lets an override clear them.
  if (FMaxPoints >= 0 && static_cast<int>(FPoints.size()) == FMaxPoints) Finish();
}

void TManipulatorPolyLine::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  if (FEnableSnapping) {
    // No camera drag starts from a click that adds a point.
    TManipulatorPanRotate::MouseDown(plot::TManMouseButton::mmbNone, shift, x, y);
    // The base call was given mmbNone, so the real button is recorded here; AddPoint accepts only
    // the left one.
    FMouseButton = button;
    AddPoint(x, y);
    return;
  }
  // Without snapping, Shift or Ctrl with the left button moves the camera instead of adding a
  // point.
  if (button == plot::TManMouseButton::mmbLeft && !(shift & (plot::ssShift | plot::ssCtrl))) {
    TManipulatorUserIO::MouseDown(button, shift, x, y);
    AddPoint(x, y);
    return;
  }
  TManipulatorPanRotate::MouseDown(button, shift, x, y);
}

void TManipulatorPolyLine::MouseMove(int x, int y) {
  // A move event carries no shift state, so the key is read from the view each time; pressing or
  // releasing Shift between clicks takes effect at the next move.
  if (FView && FView->ShiftKeyDown())
    FShiftState |= plot::ssShift;
  else
    FShiftState &= static_cast<plot::TShiftState>(~plot::ssShift);
  if (FEnableSnapping) {
    if (FShiftState & plot::ssShift) SnapToLastPoint(x, y);
    // The left button draws here: the camera must not follow it.
    const plot::TManMouseButton button = FMouseButton;
    if (button == plot::TManMouseButton::mmbLeft) FMouseButton = plot::TManMouseButton::mmbNone;
    TManipulatorPanRotate::MouseMove(x, y);
    // Put back because AddPoint on the release still needs to see the left button.
    FMouseButton = button;
  } else {
    TManipulatorPanRotate::MouseMove(x, y);
  }
  DoCameraChanged();
}

void TManipulatorPolyLine::MouseUp(int x, int y) {
  // Runs before the base handles the release, while the pressed button is still recorded.
  if (FMakePointsOnMouseUp) AddPoint(x, y);
  TManipulatorPanRotate::MouseUp(x, y);
}

void TManipulatorPolyLine::Paint() {
  if (!IsActive() || !FView || FPoints.empty()) return;
  plot::TRenderer* renderer = FView->Renderer();
  if (!renderer || !renderer->PlotData()) return;
  plot::TPlotData& data = *renderer->PlotData();
  const bool is3D = !Is2D();
  for (std::size_t i = 0; i < FPoints.size(); ++i) {
    // The last point is joined to the pointer: three points give two fixed segments and one rubber
    // segment.
    const geometry::TVrkPointRec to =
        i + 1 < FPoints.size() ? FPoints[i + 1].Point : renderer->ClientToWorld(FPreviousX, FPreviousY);
    if (is3D) {
      if (plot::TPlotRec* pipe = data.AddPipe(FPoints[i].Point, to, kPolyLineColor, 1.25, plot::layerInteraction))
        pipe->SetIsDepthSensitive(false);
    } else {
      data.AddLine(FPoints[i].Point, to, kPolyLineColor, plot::TPenStyle::psSolid, 2.0, plot::layerInteraction);
    }
  }
}

void TManipulatorPolyLine::Activate() {
  TManipulatorPanRotate::Activate();
  // Drops an older copy first, so that without a camera now DeActivate has nothing outdated to
  // restore.
  FBackupPlotWorld.reset();
  if (plot::TPlotWorld* camera = Camera()) FBackupPlotWorld = camera->Clone();
}

void TManipulatorPolyLine::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  FPoints.clear();
  if (plot::TPlotWorld* camera = Camera(); camera && FBackupPlotWorld) camera->Assign(*FBackupPlotWorld);
  DoCameraChanged();
}

}  // namespace vrk::views
