/*
 * Turns a triangular face into a place for its text: the normal gives the plane, the inscribed
 * circle the centre and the available room, and PlaceFaceText does the layout into the sink.
 */
#include "plot/renderers/tri_text_renderers.h"

#include "geometry/math3d.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

bool TPlotRecTriTextRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecTriText*>(&plotRec) != nullptr;
}

void TPlotRecTriTextRenderer1::PlaceRecord(const TPlotRecTriangle& face, const std::string& text, bool reversed,
                                           const TCharQuadSink& sink) const {
  TVrkPointRec a = face.P1(), b = face.P2(), c = face.P3();
  // Swapping two corners reverses the winding and so flips the normal to the other side of the
  // face, while the inscribed circle stays the same.
  if (reversed) std::swap(a, c);
  TVrkPointRec centre;
  double room;
  // Without a circle there is neither centre nor room, so the face gets no text.
  if (!geometry::TMath3D::InnerCircle(a, b, c, centre, room)) return;
  PlaceFaceText(TVrkPointRec::TriNormal(a, b, c).Normalized(), centre, room, text, FontTexture(), face.GetSideKind(),
                FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontSize : 3.0, sink);
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecTriTextRenderer1)
VRK_RENDERER_CREATOR(TPlotRecTriTextRenderer2)
VRK_RENDERER_CREATOR(TPlotRecTriTextRenderer3)
VRK_RENDERER_CREATOR(TPlotRecTriTextRenderer4)
VRK_RENDERER_CREATOR(TPlotRecTriTextRenderer5)

}  // namespace vrk::plot::renderers
