#pragma once
// Renderers of text labels (TPlotRecText): each label is rendered into an
// image at its pixel size and copied to its projected position, with its
// own font, colours, alignment and optional background. Labels with an
// element side take part in picking, every covered pixel in the exact
// picking colour. Level 1 and levels 2 to 6 (the same drawing followed by
// an OpenGL error check). Records are not owned.

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/renderers/gl_holders.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

class TPlotRecTextRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  bool IsZoomDepenant() const override { return !FIs3D; }
  // A text record, once the renderer holds one.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

 protected:
  void DrawText(const TPlotRecText& text, TColorValue textColor, TColorValue backColor, bool smooth) const;
};

class TPlotRecTextRenderer2 : public TPlotRecTextRenderer1 {
 public:
  using TPlotRecTextRenderer1::TPlotRecTextRenderer1;
  // Raises EPlotError "GL error ...; caller=TPlotRecTextRenderer2" after
  // the labels when OpenGL reports one.
  void RenderNormal() override;
  void Clear() override;

 protected:
  // Never recorded: labels depend on the projection at every frame.
  TDisplayList FCallListNormal;
};

}  // namespace vrk::plot::renderers
