/*
 * Draws each record as a tube bent along an arc, with a cone or a flat disc at both ends.
 * DrawRecord moves the modelview matrix into the record's local frame with the angles from
 * LocalFrameAngles, then emits the start piece, the tube and the stop piece. Each end piece is
 * placed by DrawEndPiece, which leaves the shapes to DrawDisk and DrawCone. The level 2 class
 * wraps the same drawing in a display list.
 */
#include "plot/renderers/torus_segment_renderers.h"

#include <cmath>
#include <numbers>

#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecTorusSegmentWithArrowsRenderer1)
VRK_RENDERER_CREATOR(TPlotRecTorusSegmentWithArrowsRenderer2)

namespace {

constexpr int kSteps = 100;

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The matrices a sub-drawing changes, restored however it ends.
class TBothMatrices {
 public:
  TBothMatrices() {
    // The constructor ends in modelview mode, so the scaling and drawing that follow act on the
    // copied modelview matrix.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
  }
  ~TBothMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  TBothMatrices(const TBothMatrices&) = delete;
  TBothMatrices& operator=(const TBothMatrices&) = delete;
};

}  // namespace

// Turns the three axes step by step until axis 3 lies on z and axis 1 on x, noting the angle of
// each turn. The axes are expected to be perpendicular to each other, otherwise axis 1 is not in
// the xy plane when C is measured. Axis 3 = (1,0,0) with axis 1 = (0,1,0) gives A = -90, B = 0 and
// C = -90.
TLocalFrameAngles LocalFrameAngles(const TVrkPointRec& axis1, const TVrkPointRec& axis2, const TVrkPointRec& axis3) {
  TVrkPointRec x = axis1, y = axis2, z = axis3;
  TLocalFrameAngles angles;
  const TVrkPointRec w{z.X, 0, z.Z};
  // With axis 3 along y its projection on the xz plane vanishes and has no direction to measure. A
  // then stays 0 and the turn about x does the whole work, for example B = 90 for axis 3 =
  // (0,1,0).
  if (TVrkPointRec::Dot(w, w) > 1e-12) {
    angles.A = TVrkPointRec::Angle(w, {0, 0, 1});
    // Angle gives no sense of rotation, so the side on which the vector lies decides the sign here
    // and for B and C below.
    if (w.X > 0) angles.A = -angles.A;
  }
  auto aboutY = [](const TVrkPointRec& v, double a) {
    return TVrkPointRec{std::cos(a) * v.X + std::sin(a) * v.Z, v.Y, -std::sin(a) * v.X + std::cos(a) * v.Z};
  };
  x = aboutY(x, angles.A), y = aboutY(y, angles.A), z = aboutY(z, angles.A);
  angles.B = TVrkPointRec::Angle(z, {0, 0, 1});
  if (z.Y <= 0) angles.B = -angles.B;
  auto aboutX = [](const TVrkPointRec& v, double b) {
    return TVrkPointRec{v.X, std::cos(b) * v.Y - std::sin(b) * v.Z, std::sin(b) * v.Y + std::cos(b) * v.Z};
  };
  x = aboutX(x, angles.B);
  angles.C = TVrkPointRec::Angle(x, {1, 0, 0});
  if (x.Y > 0) angles.C = -angles.C;
  // The conversion has to come last, since the lambdas above feed the angles to sin and cos in
  // radians, while glRotated takes degrees.
  angles.A = Degrees(angles.A), angles.B = Degrees(angles.B), angles.C = Degrees(angles.C);
  return angles;
}

bool TPlotRecTorusSegmentWithArrowsRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecTorusSegmentWithArrows*>(&plotRec) != nullptr;
}

void TPlotRecTorusSegmentWithArrowsRenderer1::DrawDisk(const TPlotRecTorusSegmentWithArrows& torus,
                                                       bool closing) const {
  TBothMatrices matrices;
  if (torus.UseSymbolSize()) glScaled(FSymbolDrawFactor, FSymbolDrawFactor, FSymbolDrawFactor);
  if (closing) {
    glPushAttrib(GL_POLYGON_BIT);
    // The triangles wind clockwise seen from +z, so their front looks towards -z, which suits the
    // base of a cone. A closing disc is seen from +z, and culling the front faces instead of the
    // back ones makes it visible from there.
    glCullFace(GL_FRONT);
  }
  const double r = 0.1 * torus.LineWidth();
  glBegin(GL_TRIANGLES);
  for (int k = 0; k < kSteps; ++k) {
    const double t0 = 2 * std::numbers::pi * k / kSteps, t1 = 2 * std::numbers::pi * (k + 1) / kSteps;
    glNormal3d(0, 0, closing ? 1 : -1);
    glVertex3d(0, 0, 0);
    glVertex3d(r * std::cos(t1), r * std::sin(t1), 0);
    glVertex3d(r * std::cos(t0), r * std::sin(t0), 0);
  }
  glEnd();
  if (closing) glPopAttrib();
}

void TPlotRecTorusSegmentWithArrowsRenderer1::DrawCone(const TPlotRecTorusSegmentWithArrows& torus) const {
  TBothMatrices matrices;
  if (torus.UseSymbolSize()) glScaled(FSymbolDrawFactor, FSymbolDrawFactor, FSymbolDrawFactor);
  const double s = 0.1 * torus.LineWidth();
  const double step = 2 * std::numbers::pi / kSteps;
  glBegin(GL_TRIANGLES);
  for (int k = 0; k < kSteps; ++k) {
    const double t = step * k;
    glNormal3d(std::cos(t + step / 2), std::sin(t + step / 2), s);
    glVertex3d(0, 0, s);
    glNormal3d(std::cos(t), std::sin(t), s);
    glVertex3d(s * std::cos(t), s * std::sin(t), 0);
    glNormal3d(std::cos(t + step), std::sin(t + step), s);
    glVertex3d(s * std::cos(t + step), s * std::sin(t + step), 0);
  }
  glEnd();
}

void TPlotRecTorusSegmentWithArrowsRenderer1::DrawEndPiece(const TPlotRecTorusSegmentWithArrows& torus, double angle,
                                                           double turn, bool arrow, double bigRadius) const {
  glPushMatrix();
  // These calls put the origin on the tube's centre line at the given angle, with local y along
  // the arc. A turn of 90 then points local z backwards at the start and -90 points it forwards at
  // the stop, so both cones point out of the segment.
  glRotated(Degrees(angle), 0, 0, 1);
  glTranslated(bigRadius, 0, 0);
  glRotated(turn, 1, 0, 0);
  if (arrow) {
    // Makes the head wider than the tube: line width 1 gives a tube radius of 0.1 and a cone with
    // base radius 0.2 and height 0.4, before any symbol factor.
    glScaled(2, 2, 4);
    DrawDisk(torus, false);
    DrawCone(torus);
  } else {
    DrawDisk(torus, true);
  }
  glPopMatrix();
}

void TPlotRecTorusSegmentWithArrowsRenderer1::DrawRecord(const TPlotRecTorusSegmentWithArrows& torus) const {
  const double f = torus.UseSymbolSize() ? FSymbolDrawFactor : 1;
  // The symbol factor is worked into both radii here, while DrawDisk and DrawCone apply it
  // themselves by scaling. Radius 0.5, line width 1 and factor 2 give an arc radius of 20 and a
  // tube radius of 0.2, matching a disc of 0.1 scaled by 2.
  const double bigR = torus.UseSymbolSize() ? torus.Radius() * 20 * f : torus.Radius();
  const double r = 0.1 * torus.LineWidth() * f;
  SetColour(torus.Color());
  glPushMatrix();
  const TLocalFrameAngles angles = LocalFrameAngles(torus.LocalAxis1(), torus.LocalAxis2(), torus.LocalAxis3());
  glTranslated(torus.P().X, torus.P().Y, torus.P().Z);
  // OpenGL applies the last rotation to the vertices first, so this order undoes the turns of
  // LocalFrameAngles from C back to A.
  glRotated(-angles.A, 0, 1, 0);
  glRotated(-angles.B, 1, 0, 0);
  glRotated(-angles.C, 0, 0, 1);
  DrawEndPiece(torus, torus.Start(), 90, torus.FIsStartArrowVisible, bigR);
  const double dh = (torus.Stop() - torus.Start()) / kSteps;
  auto point = [&](double h, double l) {
    glNormal3d(r * std::cos(h) * std::cos(l), r * std::sin(h) * std::cos(l), r * std::sin(l));
    glVertex3d(bigR * std::cos(h) + r * std::cos(h) * std::cos(l), bigR * std::sin(h) + r * std::sin(h) * std::cos(l),
               r * std::sin(l));
  };
  glBegin(GL_QUADS);
  for (int i = 0; i < kSteps; ++i) {
    const double h = torus.Start() + i * dh, u = h + dh;
    for (int j = 0; j < kSteps; ++j) {
      // Here h runs along the arc and l around the tube. With Stop above Start the four corners
      // run counter-clockwise seen from outside, which keeps the outer side the front face.
      const double l = 2 * std::numbers::pi * j / kSteps, l2 = l + 2 * std::numbers::pi / kSteps;
      point(h, l);
      point(u, l);
      point(u, l2);
      point(h, l2);
    }
  }
  glEnd();
  DrawEndPiece(torus, torus.Stop(), -90, torus.FIsStopArrowVisible, bigR);
  glPopMatrix();
}

void TPlotRecTorusSegmentWithArrowsRenderer1::RenderNormal() {
  for (TPlotRec* rec : FPlotRecList) DrawRecord(static_cast<const TPlotRecTorusSegmentWithArrows&>(*rec));
}

TPlotRecTorusSegmentWithArrowsRenderer2::~TPlotRecTorusSegmentWithArrowsRenderer2() { DeleteList(FDisplayList); }

void TPlotRecTorusSegmentWithArrowsRenderer2::RenderNormal() {
  // The list holds the vertices as computed when it was compiled, including FSymbolDrawFactor, so
  // a changed factor shows only after Clear.
  CompileOrCallList(FDisplayList, [this] { TPlotRecTorusSegmentWithArrowsRenderer1::RenderNormal(); });
}

void TPlotRecTorusSegmentWithArrowsRenderer2::Clear() { DeleteList(FDisplayList); }

}  // namespace vrk::plot::renderers
