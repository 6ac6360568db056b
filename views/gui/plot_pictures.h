#pragma once
// Pictures of scripted plots: once registered, every plot of a view made
// afterwards draws its exported pictures with the view's own picture
// renderer (a new off-screen rendering at the asked size, as PNG).

namespace vrk::views::gui {

void RegisterPlotPictures();

}  // namespace vrk::views::gui
