#pragma once
// The commands of a plot (TObservablePlot), registered by the library's
// unit. Points and directions are lists of two or three numbers (z is 0
// when left out), sizes in pixels:
//   zoom <plot> (xmin, ymin[, zmin]) (xmax, ymax[, zmax])   the world box fills the view
//   zoomtopixels <plot> (x, y) (x, y)                       a pixel rectangle fills the view
//   resetzoom <plot>                                        everything drawn fills the view
//   pan <plot> (x, y[, z])                                  centres the view there
//   view <plot> (x, y, z)                                   looks along the direction (3D)
//   resetview <plot>                                        the standard 3D viewing angles
//   exportimage <plot> <path> <width> <height>              writes a PNG picture
// and the plot factory's cross sections of a plot, answering the new
// view's plot (nothing when the section cuts no soil):
//   createlinecrosssectionplot <factory> <plot> (x, y[, z]) (x, y[, z])
//                                        a line from start to end (2D or 3D as the plot)
//   createplanecrosssectionplot <factory> <plot> (x, y, z) (x, y, z) (x, y, z)
//                                        the plane through the three points

namespace vrk::views {

void RegisterPlotCommands();
void UnregisterPlotCommands();

}  // namespace vrk::views
