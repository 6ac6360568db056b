/*
 * Client corners are turned into world points once and shared by the outline and the quad, so both
 * cover the same area.
 */
#include "views/mousemodes/rubber_rectangle.h"

#include <vector>

#include "plot/plot_data.h"

namespace vrk::views {

void DrawRubberRectangle(plot::TRenderer& renderer, const plot::TClientRect& r, plot::TColorValue color) {
  plot::TPlotData* data = renderer.PlotData();
  if (!data) return;
  // Listed in order around the rectangle; swapping two would make the outline cross itself.
  const std::vector<plot::TVrkPointRec> corners = {
      renderer.ClientToWorldNoHit(r.Left, r.Top), renderer.ClientToWorldNoHit(r.Right, r.Top),
      renderer.ClientToWorldNoHit(r.Right, r.Bottom), renderer.ClientToWorldNoHit(r.Left, r.Bottom)};
  data->AddPolyLine(corners, color, plot::TPenStyle::psSolid, plot::layerInteraction);
  data->AddQuad(corners[0], corners[1], corners[2], corners[3], color, plot::layerInteraction, nullptr, true, true);
  // Must follow both additions, since it reaches only records already in the layer.
  for (const auto& rec : data->GetPlotElementList(plot::layerInteraction)) {
    rec->SetIsDepthLeading(false);
    rec->SetIsDepthSensitive(false);
  }
}

}  // namespace vrk::views
