#include "plot/renderers/tri_text_renderers.h"

#include "geometry/math3d.h"

namespace vrk::plot::renderers {

bool TPlotRecTriTextRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecTriText*>(&plotRec) != nullptr;
}

void TPlotRecTriTextRenderer1::PlaceRecord(const TPlotRecTriangle& face, const std::string& text, bool reversed,
                                           const TCharQuadSink& sink) const {
  TVrkPointRec a = face.P1(), b = face.P2(), c = face.P3();
  if (reversed) std::swap(a, c);
  TVrkPointRec centre;
  double room;
  if (!geometry::TMath3D::InnerCircle(a, b, c, centre, room)) return;
  PlaceFaceText(TVrkPointRec::TriNormal(a, b, c).Normalized(), centre, room, text, FontTexture(), face.GetSideKind(),
                FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontSize : 3.0, sink);
}

}  // namespace vrk::plot::renderers
