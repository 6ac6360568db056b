/*
 * Draws the scene as a flat drawing and maps client points straight back onto it. The camera's
 * zoom factor and view rectangle feed everything here: the symbol size, the orthographic
 * projection and the inverse mapping in ClientToWorldNoHit, which has to use the same rectangle as
 * SetupProjection or clicks would miss what is drawn. Depth state is fixed once per context switch
 * and then locked through the switch cache. After a zoom change the zoom-dependent primitive
 * renderers are updated and the picking colours start anew.
 */
#include "plot/opengl/opengl_renderer_2d.h"

#include "plot/renderers/renderer_factory.h"

#include <algorithm>
#include <cmath>

#include "plot/opengl/plot_rec_opengl_renderer.h"

namespace vrk::plot::opengl {

// Also refreshes FPixelSize, although const; without a camera that field keeps its old value. With
// zoom factor 4, symbol size 0.04 and a diagonal of 100 the result is 0.25 x 0.04 x 100 = 1.
double TOpenGLRenderer2D::GetSymbolDrawFactor() const {
  if (!FPlotWorld) return 0;
  FPixelSize = 1 / FPlotWorld->ZoomInfo().Factor();
  return FPixelSize * FRenderSettings->FSymbolSize * FPlotWorld->BoundingBox().Diagonal();
}

int TOpenGLRenderer2D::PrimitiveQuadricPrecision() const {
  if (FRenderSettings->FRenderQuality == TRenderQuality::rqBetter) return 24;
  // An empty scene counts as one record, which avoids a division by zero. At symbol size 0.04,
  // 5000 records give 40000 / 5000 = 8; 100 records give 400, cut to 12.
  const int count = std::max(PlotRecCount(), 1);
  return static_cast<int>(std::clamp<long>(std::lround(FRenderSettings->FSymbolSize * 1000000 / count), 4, 12));
}

bool TOpenGLRenderer2D::PrepareContext() {
  // The depth and polygon offset setters return early while Is2D is on, so it has to be off for
  // Reset and the three calls after it to reach OpenGL.
  FOpenGLRuntimeSettings->Is2D = false;
  FOpenGLRuntimeSettings->Reset();
  FOpenGLRuntimeSettings->SetDepthTest(false);
  FOpenGLRuntimeSettings->SetDepthMask(false);
  FOpenGLRuntimeSettings->SetPolygonOffset(false);
  // From here on the depth requests of single records are ignored, so drawing order alone decides
  // what covers what.
  FOpenGLRuntimeSettings->Is2D = true;
  return true;
}

void TOpenGLRenderer2D::DoRender() {
  const TRenderQuality quality = FRenderSettings->FRenderQuality;
  // Only normal and better quality passes take the zoom flag down; the other qualities leave it
  // raised.
  if (FPlotWorld && FPlotWorld->ZoomChanged() &&
      (quality == TRenderQuality::rqNormal || quality == TRenderQuality::rqBetter))
    FPlotWorld->SetZoomChanged(false);
  TOpenGLRenderer::DoRender();
}

void TOpenGLRenderer2D::SetupProjection() {
  FPixelSize = 1 / FPlotWorld->ZoomInfo().Factor();
  const TRRect r =
      FPlotWorld->GetViewRect(static_cast<double>(FPlotWorld->DrawingWidth()) / FPlotWorld->DrawingHeight());
  const double f = GetSymbolDrawFactor();
  // r.Top goes in as the bottom edge because it holds the lower y. The depth range is at least
  // -1..1 and widens with the symbols: f = 3 gives -6..6.
  glOrtho(r.Left, r.Right, r.Top, r.Bottom, std::min(-2 * f, -1.0), std::max(2 * f, 1.0));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void TOpenGLRenderer2D::ClearZoomDependent() {
  // HasContext is asked first because MakeCurrent would otherwise create a context merely to clear
  // data.
  const bool current = HasContext() && MakeCurrent();
  TRenderer::ClearZoomDependent();
  bool found = false;
  auto refresh = [&](TRendererList& list) {
    for (auto& renderer : list)
      if (renderer->IsZoomDepenant()) {
        if (auto* gl = dynamic_cast<TPlotRecOpenGlRenderer*>(renderer.get())) gl->Update(*this);
        found = true;
      }
  };
  refresh(FPlotRecRendererList);
  for (auto& [item, list] : FVisualizationItemRenderers) refresh(list);
  // One refreshed renderer is enough to drop the picking state of all of them: their stored
  // colours point into the shared list that is emptied here, so none may survive it.
  if (found) {
    FColorPlotRecRefList.Clear();
    FPickCacheList.reset();
    for (auto& renderer : FPlotRecRendererList) renderer->ClearSelection();
    for (auto& [item, list] : FVisualizationItemRenderers)
      for (auto& renderer : list) renderer->ClearSelection();
  }
  if (current) ReleaseContext();
}

TVrkPointRec TOpenGLRenderer2D::ClientToWorldNoHit(int x, int y) {
  if (!FPlotWorld) return {};
  const double w = FPlotWorld->DrawingWidth(), h = FPlotWorld->DrawingHeight();
  // The 0.5 aims at the pixel's centre: for x from 0 to 50 over 100 pixels, pixel 0 maps to 50 -
  // 50 x 99.5 / 100 = 0.25.
  const TRRect r = FPlotWorld->GetViewRect(w / h);
  // r.Top holds the lower and r.Bottom the upper world y.
  return {r.Right + (r.Left - r.Right) * (w - x - 0.5) / w, r.Top + (r.Bottom - r.Top) * (h - y - 0.5) / h, 0};
}

bool TOpenGLRenderer2D::ClientToWorldFromPlotRec(int x, int y, const TPlotRec& plotRec, TVrkPointRec& pointRec) {
  TFloatingPointMask mask;
  if (dynamic_cast<const TPlotRecTriangle*>(&plotRec)) return false;
  if (const auto* pipe = dynamic_cast<const TPlotRecPipe*>(&plotRec)) {
    // Finds the point of the pipe's axis nearest to the sight line, which runs along z. A pipe
    // from (0, 0, 0) to (10, 0, 0) clicked at (4, 3) gives the parameter 40 / 100 = 0.4, hence (4,
    // 0, 0). The parameter is not limited to 0..1. A pipe parallel to z, or one without length,
    // has a zero denominator and yields no point.
    const TVrkPointRec p = pipe->StartPoint(), u = pipe->EndPoint() - pipe->StartPoint();
    const TVrkPointRec q = ClientToWorldNoHit(x, y), v{0, 0, 1}, r = p - q;
    const double a = TVrkPointRec::Dot(u, u), b = TVrkPointRec::Dot(u, v), c = 1;
    const double d = TVrkPointRec::Dot(u, r), e = TVrkPointRec::Dot(v, r);
    const double denom = a * c - b * b;
    if (std::fabs(denom) < 1e-300) return false;
    pointRec = p + ((b * e - c * d) / denom) * u;
    pointRec.Z = 0;
    return true;
  }
  if (TOpenGLRenderer::ClientToWorldFromPlotRec(x, y, plotRec, pointRec)) {
    pointRec.Z = 0;
    return true;
  }
  return false;
}

TVrkPointRec TOpenGLRenderer2D::ClientToWorld(int x, int y) {
  TFloatingPointMask mask;
  if (!Enabled() || OutputType() == TOutputType::otNone || !FPlotWorld) return {};
  // The first picked record that yields a point wins; triangles yield none, so a click on them
  // ends in the plain mapping below.
  for (TPlotRec* rec : PlotRecsAt(x, y, 1)) {
    TVrkPointRec p;
    if (ClientToWorldFromPlotRec(x, y, *rec, p)) return p;
  }
  return ClientToWorldNoHit(x, y);
}

std::unique_ptr<TOpenGLRenderer> CreateRendererInstance(bool is3D, TColorManager* colorManager,
                                                        const std::vector<TVisualizationItem*>* visualizationItems,
                                                        TOpenGLRenderSettings* renderSettings) {
  std::unique_ptr<TOpenGLRenderer> renderer =
      is3D ? std::make_unique<TOpenGLRenderer>(colorManager, visualizationItems, renderSettings)
           : std::make_unique<TOpenGLRenderer2D>(colorManager, visualizationItems, renderSettings);
  // The primitive renderers of every plot record, per hardware level.
  renderers::UseRendererFactories(*renderer);
  return renderer;
}

}  // namespace vrk::plot::opengl
