#pragma once
// The chart views in the program: their form joins the view factory, and
// the charts the projects' curves managers make or show open as chart
// views of their project's view list (charts of cross-section curves as
// cross-section curves views). Called once at start-up.

namespace vrk::app::gui {

void InstallChartViews();

}  // namespace vrk::app::gui
