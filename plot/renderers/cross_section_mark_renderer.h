#pragma once
// The renderer of cross-section marks (TPlotRecCrossSec), at every level:
// a line cut as a thick rod with its letters ("A" and "A*" for section 0),
// an area cut as a translucent plane seen from both sides with its
// letters. Drawn in the normal pass only: never quick, exported or picked.
// A mark whose polygon lacks the points it needs (two for a line, three
// for an area, and a normal for an area) draws nothing.

#include <string>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::plot::renderers {

// The letter of a cross section: the character 65 + index.
std::string CrossSectionLetter(std::int32_t index);

class TPlotRecCrossSecRenderer1 : public opengl::TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderNormal() override;

 protected:
  void DrawCrossSec(TPlotRecCrossSec& mark);
};

}  // namespace vrk::plot::renderers
