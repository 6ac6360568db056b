#pragma once
// Draws a rectangle of client pixels into the renderer's plot data as an
// outline and a transparent two-sided quad in the interaction layer, and
// makes every record of that layer show over the model. Nothing without
// plot data.

#include "plot/plot_world.h"
#include "plot/renderer.h"
#include "plot/system_colors.h"

namespace vrk::views {

void DrawRubberRectangle(plot::TRenderer& renderer, const plot::TClientRect& rect, plot::TColorValue color);

}  // namespace vrk::views
