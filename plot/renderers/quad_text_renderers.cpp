/*
 * Places a number on each quadrilateral face by finding the face's centre, the free room around it
 * and its normal, then handing these to PlaceFaceText. PlaceRecord drives the two static geometry
 * helpers, and faces whose centre cannot be found get no text.
 */
#include "plot/renderers/quad_text_renderers.h"

#include "geometry/math3d.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

bool TPlotRecQuadTextRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // Derived records pass too; PlaceRecord relies on this test for its static_cast.
  return dynamic_cast<const TPlotRecQuadText*>(&plotRec) != nullptr;
}

TVrkPointRec TPlotRecQuadTextRenderer1::FaceNormal(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c,
                                                   const TVrkPointRec& d) {
  // If A equals B the edges are AC and AD; if A equals C they are AB and AD.
  const TVrkPointRec e1 = a == b ? c - a : b - a;
  const TVrkPointRec e2 = (a == b || a == c) ? d - a : c - a;
  return TVrkPointRec::Cross(e1, e2).Normalized();
}

bool TPlotRecQuadTextRenderer1::FaceCentre(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c,
                                           const TVrkPointRec& d, TVrkPointRec& centre, double& room) {
  // Opposite edges are averaged into two centre-line directions, through the midpoints of BC and
  // CD. A 4 by 2 rectangle from (0, 0) gives centre (2, 1) and room 1.
  const TVrkPointRec dh = 0.5 * ((b - a).Normalized() + (c - d).Normalized());
  const TVrkPointRec dv = 0.5 * ((c - b).Normalized() + (d - a).Normalized());
  const TVrkPointRec m1 = TVrkPointRec::Average(b, c), m2 = TVrkPointRec::Average(c, d);
  if (!geometry::TMath3D::IntersectionOrClosestPoint(m1, dh, m2, dv, centre)) return false;
  room = std::min(geometry::TMath3D::DistancePointLine(centre, b, b - a),
                  geometry::TMath3D::DistancePointLine(centre, a, b - c));
  return true;
}

void TPlotRecQuadTextRenderer1::PlaceRecord(const TPlotRecTriangle& face, const std::string& text, bool reversed,
                                            const TCharQuadSink& sink) const {
  const auto& quad = static_cast<const TPlotRecQuadText&>(face);
  TVrkPointRec a = quad.P1(), b = quad.P2(), c = quad.P3(), d = quad.P4();
  // Taking the corners as D, C, B, A turns the normal round but leaves the centre in place.
  if (reversed) {
    std::swap(a, d);
    std::swap(b, c);
  }
  TVrkPointRec centre;
  double room;
  if (!FaceCentre(a, b, c, d, centre, room)) return;
  PlaceFaceText(FaceNormal(a, b, c, d), centre, room, text, FontTexture(), face.GetSideKind(),
                FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontSize : 3.0, sink);
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecQuadTextRenderer1)
VRK_RENDERER_CREATOR(TPlotRecQuadTextRenderer2)
VRK_RENDERER_CREATOR(TPlotRecQuadTextRenderer3)
VRK_RENDERER_CREATOR(TPlotRecQuadTextRenderer4)
VRK_RENDERER_CREATOR(TPlotRecQuadTextRenderer5)

}  // namespace vrk::plot::renderers
