/*
 * Places a marker in two steps: AddPoint hands an empty sample item to the front plot view's
 * visualization, then sets its point, which invalidates the item so that BuildPlotRecs makes the
 * sphere.
 */
#include "views/debug_point_markers.h"

#include <memory>

#include "plot/plot_rec_symbols.h"
#include "visualization/visualization_data.h"

namespace vrk::views {

void TVisualizationItemSample::SetSample(const geometry::TVrkPointRec& value) {
  FSample = value;
  Invalidate();
}

void TVisualizationItemSample::BuildPlotRecs() {
  // Without this, a rebuild after a move would keep the sphere at the old point as well.
  FPlotRecs.clear();
  auto sphere = std::make_unique<plot::TPlotRecSphere>(FSample, 1.0);
  sphere->SetUseSymbolSize(true);
  FPlotRecs.push_back(std::move(sphere));
}

bool TVrkDebugger::AddPoint(const geometry::TVrkPointRec& point) {
  TMDIViewBase* view = FViewList != nullptr ? FViewList->ActiveView() : nullptr;
  if (view == nullptr || !view->IsPlotView()) return false;
  auto* viewData = dynamic_cast<visualization::TVisualizationData*>(view->VisualizationData());
  if (viewData == nullptr || viewData->Visualization() == nullptr) return false;
  auto* sample = static_cast<TVisualizationItemSample*>(
      viewData->Visualization()->AddVisualizationItem(std::make_unique<TVisualizationItemSample>()));
  sample->SetSample(point);
  return true;
}

}  // namespace vrk::views
