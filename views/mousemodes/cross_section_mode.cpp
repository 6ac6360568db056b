#include "views/mousemodes/cross_section_mode.h"

#include "plot/plot_world.h"
#include "plot/renderer.h"
#include "views/mousemodes/interactive_modes.h"

namespace vrk::views {

TManipulatorCrossSectionLine::TManipulatorCrossSectionLine(plot::IManipulatorView* view) : TManipulatorPolyLine(view) {
  // Every left press is a point, the release too: a drag or two clicks
  // make the line; Shift keeps it horizontal or vertical.
  SetEnableSnapping(true);
  SetMakePointsOnMouseUp(true);
  SetMaxPoints(2);
}

std::string TManipulatorCrossSectionLine::GetHintDescription() const {
  if (Is2D())
    return JoinHintLines({"Draw cross section", "Drag from the first point to the second, or click both",
                          "Hold shift for a horizontal or vertical line"});
  return JoinHintLines({"Draw vertical cross section", "Click two points on the model seen from above",
                        "Hold shift for a line along an axis"});
}

void TManipulatorCrossSectionLine::Activate() {
  TManipulatorPolyLine::Activate();
  // A vertical section is drawn in plan; the camera before comes back when
  // the mode is left.
  if (Is2D()) return;
  plot::TPlotWorld* camera = Camera();
  if (camera == nullptr) return;
  camera->TopView();
  // A click off the soil's faces lands on the model's top.
  plot::TRenderer* renderer = FView != nullptr ? FView->Renderer() : nullptr;
  if (renderer != nullptr && renderer->PlotData() != nullptr && !camera->BoundingBox().IsEmpty()) {
    plot::THitPlane& plane = renderer->PlotData()->HitPlane();
    FHitPlaneBefore = plane;
    plane.SetZPlane(camera->BoundingBox().Max().Z());
  }
  DoCameraChanged();
}

void TManipulatorCrossSectionLine::DeActivate() {
  plot::TRenderer* renderer = FView != nullptr ? FView->Renderer() : nullptr;
  if (FHitPlaneBefore && renderer != nullptr && renderer->PlotData() != nullptr)
    renderer->PlotData()->HitPlane() = *FHitPlaneBefore;
  FHitPlaneBefore.reset();
  TManipulatorPolyLine::DeActivate();
}

void TManipulatorCrossSectionLine::MouseUp(int x, int y) {
  const bool click = !FPoints.empty() && FPoints.back().ScreenPoint == geometry::TVrkPointRec{double(x), double(y), 0};
  SetMakePointsOnMouseUp(!click);
  TManipulatorPolyLine::MouseUp(x, y);
  SetMakePointsOnMouseUp(true);
}

void TManipulatorCrossSectionLine::Finish() {
  if (FPoints.size() < 2) return;
  const geometry::TVrkPointRec first = FPoints[0].Point;
  const geometry::TVrkPointRec second = FPoints[1].Point;
  // Back to the default mode first: the line's handler may open a view.
  DoFinished();
  if (OnLine) OnLine(first, second);
}

}  // namespace vrk::views
