/*
 * Gathers points from mouse presses and from the dialog in the inherited FPoints and hands them
 * over as one plain point list. The mouse handlers let the base class act first, then refresh the
 * dialog or finish, so the dialog is told the state after the event. Enter, a double click and an
 * abort all meet in Finish, which builds the list.
 */
#include "views/mousemodes/center_line_mode.h"

#include <limits>

#include "views/mousemodes/interactive_modes.h"

namespace vrk::views {

TManipulatorCenterLine::TManipulatorCenterLine(plot::IManipulatorView* view) : TManipulatorPolyLine(view) {
  SetEnableSnapping(true);
}

std::string TManipulatorCenterLine::GetHintDescription() const {
  return JoinHintLines(
      {"Manual center line", "Click on the mesh to make one or more center lines", "Hold shift for a straight line"});
}

void TManipulatorCenterLine::Activate() {
  TManipulatorPolyLine::Activate();
  if (ShowPointDialog) ShowPointDialog();
}

void TManipulatorCenterLine::DeActivate() {
  TManipulatorPolyLine::DeActivate();
  if (HidePointDialog) HidePointDialog();
}

void TManipulatorCenterLine::KeyDown(void* sender, std::uint16_t& key, plot::TShiftState shift) {
  if (key == 13) {
    Finish();
    return;
  }
  TManipulatorPolyLine::KeyDown(sender, key, shift);
}

void TManipulatorCenterLine::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  TManipulatorPolyLine::MouseDown(button, shift, x, y);
  RefreshPointDialog();
}

void TManipulatorCenterLine::MouseMove(int x, int y) {
  TManipulatorPolyLine::MouseMove(x, y);
  RefreshPointDialog();
}

void TManipulatorCenterLine::MouseDoubleClick(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  TManipulatorPolyLine::MouseDoubleClick(button, shift, x, y);
  Finish();
}

void TManipulatorCenterLine::Finish() {
  // Without a finish handler nothing is converted and DoFinished is not called. The list is a
  // local, so a handler has to copy what it wants to keep.
  if (!OnFinished()) return;
  geometry::TVrkPointRecList points;
  points.reserve(FPoints.size());
  for (const TPolyLinePoint& point : FPoints) points.push_back(point.Point);
  DoFinished(&points);
}

void TManipulatorCenterLine::AddPointFromDialog(const geometry::TVrkPointRec& point, bool updateCamera) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // NaN compares unequal to everything, so a test against a real click position never matches this
  // point.
  FPoints.push_back({point, nullptr, {kNaN, kNaN, kNaN}});
  if (updateCamera) DoCameraChanged();
  RefreshPointDialog();
}

void TManipulatorCenterLine::AbortDrawing() {
  // Emptied before Finish, so the handler gets an empty list, not a null pointer.
  FPoints.clear();
  Finish();
}

void TManipulatorCenterLine::RefreshPointDialog() {
  if (!UpdatePointDialog || !FView || !FView->Renderer()) return;
  UpdatePointDialog(static_cast<int>(FPoints.size()), FView->Renderer()->ClientToWorld(FPreviousX, FPreviousY));
}

}  // namespace vrk::views
