#pragma once
// Renderers of the curved rotation arrows at structure connections
// (TPlotRecTorusSegmentWithArrows): a torus segment in the plane of the
// record's local axes 1 and 2, turning about axis 3 from the start to the
// stop angle, with a cone-shaped arrow head (or a flat cap) at each end.
// Level 1 draws in immediate mode; level 2 (serving levels 2 to 6) records
// it once into a display list kept until Clear. Every such record of a
// layer shares one renderer. Drawn in the normal and export passes; never
// while the camera moves, never picked.

#include <GL/gl.h>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::plot::renderers {

// The rotations (degrees) that turn the drawing's x, y and z axes onto the
// local axes 1, 2 and 3: about y by -a, then about x by -b, then about z
// by -c.
struct TLocalFrameAngles {
  double A = 0, B = 0, C = 0;
};
TLocalFrameAngles LocalFrameAngles(const TVrkPointRec& axis1, const TVrkPointRec& axis2, const TVrkPointRec& axis3);

class TPlotRecTorusSegmentWithArrowsRenderer1 : public opengl::TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }

 protected:
  void DrawRecord(const TPlotRecTorusSegmentWithArrows& torus) const;
  void DrawEndPiece(const TPlotRecTorusSegmentWithArrows& torus, double angle, double turn, bool arrow,
                    double bigRadius) const;
  void DrawDisk(const TPlotRecTorusSegmentWithArrows& torus, bool closing) const;
  void DrawCone(const TPlotRecTorusSegmentWithArrows& torus) const;
};

class TPlotRecTorusSegmentWithArrowsRenderer2 : public TPlotRecTorusSegmentWithArrowsRenderer1 {
 public:
  using TPlotRecTorusSegmentWithArrowsRenderer1::TPlotRecTorusSegmentWithArrowsRenderer1;
  ~TPlotRecTorusSegmentWithArrowsRenderer2() override;
  void RenderNormal() override;
  void Clear() override;

 protected:
  GLuint FDisplayList = 0;
};

}  // namespace vrk::plot::renderers
