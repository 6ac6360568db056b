#pragma once
// Puts the OpenGL drawing into a plot view form: a renderer for the view's
// plot data and camera (2D or 3D by the project), an OpenGL widget over the
// form's plot panel that the view's builder draws into, and the form's
// invalidation wired to the builder. Mouse input passes through the OpenGL
// widget to the panel, which hands it to the view's mouse modes.
//
// The renderer's primitive renderers refer to the plot records of the view
// data: DetachPlotRenderer takes the drawing out before the view data goes.

#include "plot/color_table.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app::gui {

// Whether the platform composes OpenGL widgets into windows: the window
// systems do, the offscreen and minimal platforms of tests and scripted runs
// do not (a plot view there keeps its renderer but gets no OpenGL widget).
bool PlatformDrawsOpenGLWidgets();

// Attaches the drawing and initialises the view data (the first build is
// requested; it runs at the first paint).
void AttachPlotRenderer(views::gui::TFrmVisualization& form, visualization::TVisualizationData& data,
                        plot::TColorManager& colors);

// Takes the drawing out again (nothing when none is attached): the
// builder forgets the renderer, the OpenGL widget and the renderer go.
// Called before the form's view data is freed.
void DetachPlotRenderer(views::gui::TFrmVisualization& form);

}  // namespace vrk::app::gui
