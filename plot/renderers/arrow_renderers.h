#pragma once
// Renderers of arrows (TPlotRecArrow). In 3D an arrow is a solid cylinder
// shaft with a cone head, one class per hardware level: GLU quadrics (13D),
// a display list around them (23D), an own tessellation in client arrays
// (33D), a display list around that (43D) and buffer objects (53D, also
// level 6); batches share one colour. In 2D an arrow is a line with a
// filled triangle head whose width is in screen pixels (12D, and 22D with
// display lists); 2D arrows are not batched and can be picked.
//
// Records are not owned. OpenGL objects are freed by Clear, ClearSelection
// and the destructors, with the scene renderer's context current.

#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/renderers/gl_holders.h"
#include "plot/renderers/listed_levels.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// The solid arrow of a record: start S, vector D (S to the tip T), its
// length L, shaft radius r, head radius R, the head's start fraction b of D
// and its base centre H.
struct TArrowGeometry {
  TVrkPointRec S, D, T, H;
  double L = 0, r = 0, R = 0, b = 0;
  bool Independent = false;
  // An arrow whose thickness is independent of its length but that has no
  // length has no defined head position: it is not drawn.
  bool Skipped() const { return Independent && L < 1e-12; }
  // Where the immediate-mode shaft ends.
  TVrkPointRec ImmediateShaftEnd() const { return S + (Independent ? b + 0.00001 : 0.85) * D; }
  TVrkPointRec ArrayShaftEnd() const { return S + (b + 0.00001) * D; }
};

// "sigma" is the renderer's symbol draw factor.
TArrowGeometry ArrowGeometry(const TPlotRecArrow& arrow, double sigma);

class TPlotRecArrowRenderer13D : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool) override {}
  // An arrow of the first arrow's colour.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

 protected:
  const TPlotRecArrow& Arrow(std::size_t index) const {
    return static_cast<const TPlotRecArrow&>(*FPlotRecList[index]);
  }
};

class TPlotRecArrowRenderer23D : public TNormalListLevel<TPlotRecArrowRenderer13D> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecArrowRenderer33D : public TPlotRecArrowRenderer13D {
 public:
  using TPlotRecArrowRenderer13D::TPlotRecArrowRenderer13D;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecArrowRenderer13D::RenderNormal(); }
  void Clear() override;
  // 15 N vertices per arrow (shaft side, shaft start cap, head side, head
  // base), switched-off parts as zero-area triangles; nothing while built.
  virtual void PrepareArrays();
  // A ring of N side quads and the cap at "start" (no cap at "end").
  void AddCylinderToArrays(std::size_t first, const TVrkPointRec& start, const TVrkPointRec& end, double radius);
  // The head's side and base; "tip" to "base" centre.
  void AddConeToArrays(std::size_t first, const TVrkPointRec& tip, const TVrkPointRec& base, double radius);

  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<float>& Normals() const { return FNormals; }
  int CircleSize() const { return FCircleSize; }
  int Count() const { return FCount; }

 protected:
  int VertexCount() const { return CheckedSize(15LL * FCircleSize, FCount, "arrow vertices"); }
  // The batch in its first arrow's colour and state, from the arrays or the
  // given buffers.
  void DrawBatch(const TBufferObject* vertexBuffer, const TBufferObject* normalBuffer);

  std::vector<float> FVectors;
  std::vector<float> FNormals;
  int FCircleSize = 0;
  int FCount = 0;
};

class TPlotRecArrowRenderer43D : public TNormalListLevel<TPlotRecArrowRenderer33D> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecArrowRenderer53D : public TPlotRecArrowRenderer33D {
 public:
  using TPlotRecArrowRenderer33D::TPlotRecArrowRenderer33D;
  void RenderNormal() override;
  void Clear() override;
  void PrepareArrays() override;

 protected:
  TBufferObject FVBOVertex, FVBONormal;
};

class TPlotRecArrowRenderer12D : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  bool IsZoomDepenant() const override { return true; }
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }
  // The flat arrow: a line to 0.8 of its length and a head 0.2 long, 0.16
  // wide, whose tip lies at 0.99; the line width in pixels follows the
  // arrow's screen length, at least 1 and at most 4 at 96 dpi.
  void DrawArrow(const TPlotRecArrow& arrow) const;
  // The line width DrawArrow sets for "arrow".
  double LineWidthFor(const TPlotRecArrow& arrow) const;
};

class TPlotRecArrowRenderer22D : public TListedLevel<TPlotRecArrowRenderer12D> {
 public:
  using TListedLevel::TListedLevel;
  void RenderExport() override { TPlotRecArrowRenderer12D::RenderNormal(); }
};

// Rotation arrows of 2D views: three quarters of a circle of radius 2
// sigma with an open head, turning by the sign of the value. Normal and
// export passes only.
class TPlotRecRotationArrowRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool) override {}
  bool IsZoomDepenant() const override { return true; }
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
};

class TPlotRecRotationArrowRenderer2 : public TNormalListLevel<TPlotRecRotationArrowRenderer1> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

}  // namespace vrk::plot::renderers
