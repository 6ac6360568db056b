#pragma once
// The orientation triad of 3D views (TPlotRec3DModelAxis), at every level:
// red, green and blue arrows for x, y and z with their letters, in a square
// of 150 pixels at 96 dpi (scaled with the font resolution) in the lower
// right corner. It turns with the camera, ignores pan and zoom, is drawn
// over the model in the normal, quick and export passes and never picked.

#include "plot/opengl/plot_rec_opengl_renderer.h"

namespace vrk::plot::renderers {

// The side of the triad's square in pixels at a font resolution (dpi).
int ModelAxesSquareSize(int fontResolution);

class TPlotRecModelAxis3DRenderer1 : public opengl::TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }
};

}  // namespace vrk::plot::renderers
