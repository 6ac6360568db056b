/*
 * Turns mouse events into radius changes on one segment, which FTarget finds, highlights and
 * edits. MouseDown picks the segment and stores in FPointIndex which radii the drag changes;
 * MouseMove then applies the movement step by step, and MouseUp sets the index back to -1. While
 * the index is negative, moves update the highlight instead. FPointIndex is 0 or more only while
 * FSelectedSegment is set, and the drag code depends on that.
 */
#include "views/mousemodes/edit_radii_mode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/plot_rec_symbols.h"
#include "plot/renderer.h"
#include "results/centerlines/structural_forces.h"
#include "runtime/hidden_toggle_query.h"
#include "views/mousemodes/interactive_modes.h"

namespace vrk::views {

namespace {

double Dot(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b) {
  return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

}  // namespace

bool TManipulatorEditRadii::StructuralForcesDebugging = false;

void TManipulatorEditRadii::ReadHiddenToggles() {
  StructuralForcesDebugging = runtime::IsHiddenToggleOn("OUTPUT_STRUCTURAL_FORCES_DEBUGGING");
}

// Values outside 0 to 1 are accepted: -0.2 gives 0 and 1.3 gives 1, so a press beyond an end
// counts for that end.
int RadiusIndexAt(double t) {
  if (t < 1.0 / 3) return 0;
  if (t > 2.0 / 3) return 1;
  return 2;
}

std::string TManipulatorEditRadii::GetHintDescription() const {
  return JoinHintLines({"Edit radii", "Double-click opens the segment's radii edit-dialog",
                        "Dragging immediately changes the segment's radii"});
}

geometry::TVrkPointRec TManipulatorEditRadii::WorldAt(int x, int y) const {
  plot::TRenderer* renderer = FView != nullptr ? FView->Renderer() : nullptr;
  return renderer != nullptr ? renderer->ClientToWorldNoHit(x, y) : geometry::TVrkPointRec{};
}

// Picks the described record at the pixel and lets the target map its linked item to a segment.
// Null at any stage means that no segment is there.
results::TStructuralForcesSegment* TManipulatorEditRadii::FindSegmentAt(int x, int y) const {
  plot::TRenderer* renderer = FView != nullptr ? FView->Renderer() : nullptr;
  if (renderer == nullptr || FTarget == nullptr) return nullptr;
  std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(x, y, 1);
  const plot::TPlotRec* rec = plot::FindDescribedPlotRec(&picked);
  if (rec == nullptr || rec->ElemSide() == nullptr) return nullptr;
  return FTarget->RadiiSegmentOf(rec->ElemSide()->LinkedItem());
}

void TManipulatorEditRadii::Activate() {
  TManipulatorUserIO::Activate();
  FSelectedSegment = nullptr;
  FPointIndex = -1;
  if (FTarget != nullptr) FTarget->ShowRadiiBands(true);
}

void TManipulatorEditRadii::DeActivate() {
  TManipulatorUserIO::DeActivate();
  FSelectedSegment = nullptr;
  FPointIndex = -1;
  if (FTarget != nullptr) FTarget->ShowRadiiBands(false);
}

void TManipulatorEditRadii::SetSelectedSegment(results::TStructuralForcesSegment* segment) {
  // Moves within one segment stop here, so the target is asked to highlight only when the
  // selection changes.
  if (segment == FSelectedSegment) return;
  FSelectedSegment = segment;
  if (FTarget != nullptr) FTarget->HighlightRadiiSegment(segment);
}

void TManipulatorEditRadii::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  TManipulatorUserIO::MouseDown(button, shift, x, y);
  FPointIndex = -1;
  if (button == plot::TManMouseButton::mmbMiddle || FTarget == nullptr) return;
  SetSelectedSegment(FindSegmentAt(x, y));
  if (FSelectedSegment == nullptr) return;
  const geometry::TVrkPointRec p = WorldAt(x, y);
  const geometry::TVrkPointRec s = FSelectedSegment->GetPoint(0), e = FSelectedSegment->GetPoint(1);
  const double length2 = Dot(e - s, e - s);
  // A segment of zero length has no direction to project on. It stays selected, but no drag
  // starts.
  if (length2 <= 0) return;
  // The press is projected on the segment. From (0,0) to (10,0), a press at (2,1) gives 20 / 100 =
  // 0.2, so the start radius is dragged.
  FPointIndex = RadiusIndexAt(Dot(p - s, e - s) / length2);
  FDragStart = FDragPrevious = p;
}

void TManipulatorEditRadii::MouseMove(int x, int y) {
  if (x == FPreviousX && y == FPreviousY) return;
  if (FPointIndex < 0) {
    TManipulatorUserIO::MouseMove(x, y);
    if (FTarget != nullptr) SetSelectedSegment(FindSegmentAt(x, y));
    return;
  }
  // The base handler is skipped during a drag, so the previous position has to be kept here for
  // the repeat test above.
  FPreviousX = x;
  FPreviousY = y;
  results::TStructuralForcesSegment& segment = *FSelectedSegment;
  const geometry::TVrkPointRec current = WorldAt(x, y);
  const geometry::TVrkPointRec normal = segment.GetCrossSection().Normal();
  const double sideValue = Dot(normal, FDragStart - segment.GetPoint(0));
  // The side comes from where the drag began, not from the pointer, so crossing the centre line
  // does not flip the direction. A start exactly on the line gives 0, and the drag changes
  // nothing.
  const double side = sideValue > 0 ? 1 : (sideValue < 0 ? -1 : 0);
  // With normal (0,1,0) and a start 2 below the line, side is -1. Moving from y = -2 to y = -3
  // gives -1 * -1 = 1, so a radius of 4 becomes 5.
  const double delta = side * Dot(normal, current - FDragPrevious);
  FDragPrevious = current;
  // Each step is clamped by itself, so a drag of both radii can lose their difference: 1 and 3
  // moved by -2 become 0 and 1, and moving back by 2 gives 2 and 3.
  for (int index : {0, 1})
    if (FPointIndex == 2 || FPointIndex == index)
      segment.SetRadius(index, std::max(0.0, segment.GetRadius(index) + delta));
}

void TManipulatorEditRadii::MouseUp(int x, int y) {
  TManipulatorUserIO::MouseUp(x, y);
  FPointIndex = -1;
}

void TManipulatorEditRadii::MouseDoubleClick(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  TManipulatorUserIO::MouseDoubleClick(button, shift, x, y);
  // Ends the drag before a dialog or view opens, so later moves do not change the radii.
  FPointIndex = -1;
  if (FTarget == nullptr) return;
  results::TStructuralForcesSegment* segment = FindSegmentAt(x, y);
  if (segment == nullptr) return;
  // The keys held, without the mouse buttons and the double-click mark.
  const plot::TShiftState keys = shift & (plot::ssShift | plot::ssAlt | plot::ssCtrl);
  if (StructuralForcesDebugging && keys == (plot::ssShift | plot::ssCtrl))
    FTarget->InspectSecondaryCrossSections(*segment);
  else
    FTarget->EditRadii(*segment);
}

}  // namespace vrk::views
