#pragma once
// The OpenGL scene renderer of 2D views: orthographic over the camera's
// view rectangle in the plane z = 0, no depth test or depth writes, symbol
// sizes that follow the zoom (zoom changes refresh the zoom-dependent
// primitive renderers), and client points mapped onto z = 0 without
// unprojection. Everything else is the 3D renderer's behaviour.

#include "plot/opengl/opengl_renderer.h"

namespace vrk::plot::opengl {

class TOpenGLRenderer2D : public TOpenGLRenderer {
 public:
  using TOpenGLRenderer::TOpenGLRenderer;

  // 1 / zoom x SymbolSize x the camera box's diagonal: constant on screen.
  double GetSymbolDrawFactor() const override;
  // 24 for export, else SymbolSize x 1e6 / record count within 4..12.
  int PrimitiveQuadricPrecision() const override;
  void ClearZoomDependent() override;
  // The centre of the client pixel on z = 0.
  TVrkPointRec ClientToWorldNoHit(int x, int y) override;
  bool ClientToWorldFromPlotRec(int x, int y, const TPlotRec& plotRec, TVrkPointRec& pointRec) override;
  TVrkPointRec ClientToWorld(int x, int y) override;
  double PixelSize() const { return FPixelSize; }

 protected:
  void DoRender() override;
  void SetupProjection() override;
  bool PrepareContext() override;

 private:
  mutable double FPixelSize = 1.0;
};

// A new 3D renderer for a 3D project, else a 2D one; the arguments as for
// TOpenGLRenderer.
std::unique_ptr<TOpenGLRenderer> CreateRendererInstance(bool is3D, TColorManager* colorManager,
                                                        const std::vector<TVisualizationItem*>* visualizationItems,
                                                        TOpenGLRenderSettings* renderSettings = nullptr);

}  // namespace vrk::plot::opengl
