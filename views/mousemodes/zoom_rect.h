#pragma once
// The rubber rectangle of the zoom window: from the press point to the
// pointer, widened to the drawing's aspect ratio in the dimension that is
// relatively smaller. Client pixels; a drawing without size leaves the
// dragged rectangle as it is.

#include "plot/plot_world.h"

namespace vrk::views {

plot::TClientRect GetZoomRect(int startX, int startY, int x, int y, int width, int height);

}  // namespace vrk::views
