/*
 * Turns each glyph's axes and values into triangles along two paths. Level 1 walks the records and
 * sends vertices straight to OpenGL, with one drawing method per shape. Level 3 writes them into
 * the shared arrays FVectors, FNormals, FColours and FIndeces, where each glyph owns a block of
 * equal size found from its index. The curved shapes are computed on a unit shape first, then
 * scaled, turned into the glyph's frame and moved to its position. PrepareArrays has to run before
 * the arrays are used and does nothing while FIndexCount is not zero.
 */
#include "plot/renderers/direction_glyph_renderers.h"

#include <GL/glext.h>
#include <numbers>

#include <cmath>

#include "plot/renderers/indexed_arrays.h"
#include "plot/renderers/renderer_creators.h"
#include "plot/renderers/tessellation.h"

namespace vrk::plot::renderers {

namespace {

// Red is the lowest byte: 0x0000FF gives (1, 0, 0). glColor3f also sets alpha to 1.
void ColourFloats(TColorValue c) {
  glColor3f((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
}

// The point of the glyph's frame for local coordinates (a, b, c).
TVrkPointRec InFrame(const TPlotRecDirectionGlyph& g, double a, double b, double c) {
  // The position is left out on purpose, so the same function serves normals, which must not be
  // shifted, and offsets, to which callers add the position.
  return a * g.Axis1() + b * g.Axis2() + c * g.Axis3();
}

// The unit point and normal direction of the superquadric with exponents
// (alpha, beta) at angles (u, v); the normal uses 2 - alpha, 2 - beta.
void SuperQuadricPoint(double u, double v, double alpha, double beta, TVrkPointRec& point, TVrkPointRec& normal) {
  // With both exponents 1 the point and the normal are the same unit sphere vector; with 0.5 the
  // normal is built with 1.5.
  point = {SignedCosPower(u, alpha) * SignedCosPower(v, beta), SignedCosPower(u, alpha) * SignedSinPower(v, beta),
           SignedSinPower(u, alpha)};
  normal = {SignedCosPower(u, 2 - alpha) * SignedCosPower(v, 2 - beta),
            SignedCosPower(u, 2 - alpha) * SignedSinPower(v, 2 - beta), SignedSinPower(u, 2 - alpha)};
}

}  // namespace

void ColouredGlyphExponents(double v1, double v2, double v3, double& alpha, double& beta) {
  const double a = std::fabs(v1), b = std::fabs(v2), c = std::fabs(v3), t = a + b + c;
  if (t == 0) {
    // No values, no anisotropy to show: the glyph stays a sphere.
    alpha = beta = 1;
    return;
  }
  // cl measures how far the first value stands out, cp how far the first two stand out from the
  // third. With magnitudes in descending order both lie in 0 to 1. Values 3, 2, 1 give t = 6, cl =
  // 1/6 and cp = 1/3, so the second branch yields alpha = (5/6)^3.2, about 0.56, and beta =
  // (2/3)^3.2, about 0.27. Three equal values give 1 and 1, a sphere.
  const double cl = (a - b) / t, cp = 2 * (b - c) / t;
  if (cl >= cp) {
    alpha = std::pow(1 - cp, 3.2);
    beta = std::pow(1 - cl, 3.2);
  } else {
    alpha = std::pow(1 - cl, 3.2);
    beta = std::pow(1 - cp, 3.2);
  }
}

TColorValue AxisColour(const TPlotRecDirectionGlyph& glyph, double x, double y, double z) {
  const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  // The largest coordinate decides. Ties go to the later axis: (0.7, 0.7, 0) takes Color2, and
  // (0.7, 0, 0.7) or three equal coordinates take Color3.
  if (ax > ay && ax > az) return glyph.Color1();
  if (ay > az) return glyph.Color2();
  return glyph.Color3();
}

// ---- level 1 ----

bool TPlotRecDirectionGlyphRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // The exact type is compared, so a derived record is refused as well. An empty renderer accepts
  // nothing, and the emptiness test must come first because front() needs an element.
  return !FPlotRecList.empty() && typeid(plotRec) == typeid(*FPlotRecList.front());
}

int TPlotRecDirectionGlyphRenderer1::Rings() const {
  // Halves round to the even number in the default rounding mode: precision 3 gives 4.5 and so 4,
  // precision 5 gives 7.5 and so 8.
  return static_cast<int>(std::nearbyint(1.5 * FPrimitiveQuadricPrecision));
}

void TPlotRecDirectionGlyphRenderer1::RenderNormal() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecDirectionGlyph& glyph = Glyph(i);
    ApplyRenderState(glyph);
    // A one-colour glyph gets its colour here, once; for the others the drawing methods set
    // colours per face or per vertex.
    const bool coloured = !OneColour(glyph);
    if (!coloured) SetGLColour(glyph.Color(), glyph.GetIsTransparent());
    switch (glyph.GlyphType()) {
      case TDirGlyphType::dgtBox: DrawBox(glyph, coloured); break;
      case TDirGlyphType::dgtEllips: DrawEllipsoid(glyph, coloured); break;
      case TDirGlyphType::dgtSuperQuadric: DrawSuperQuadric(glyph, coloured); break;
    }
  }
}

void TPlotRecDirectionGlyphRenderer1::DrawBox(const TPlotRecDirectionGlyph& g, bool coloured) const {
  const TVrkPointRec p = g.Position().AsRec();
  // The values are full edge lengths, so each corner lies half a value from the centre along each
  // axis.
  const TVrkPointRec h1 = 0.5 * g.Value1() * g.Axis1(), h2 = 0.5 * g.Value2() * g.Axis2(),
                     h3 = 0.5 * g.Value3() * g.Axis3();
  // A corner by its three signs, '-' or '+'.
  auto c = [&](const char* signs) {
    auto f = [](char s) { return s == '+' ? 1.0 : -1.0; };
    return p + f(signs[0]) * h1 + f(signs[1]) * h2 + f(signs[2]) * h3;
  };
  // One side of the box: the axis it is perpendicular to, the direction it faces, and the corners
  // of its two triangles.
  struct TFace {
    int Axis;
    double Sign;
    const char* Corners[6];
  };
  static const TFace kFaces[] = {
      {0, -1, {"---", "-++", "-+-", "--+", "-++", "---"}}, {0, 1, {"+--", "++-", "+++", "+-+", "+--", "+++"}},
      {1, -1, {"---", "+--", "+-+", "--+", "---", "+-+"}}, {1, 1, {"-+-", "+++", "++-", "-++", "+++", "-+-"}},
      {2, -1, {"---", "++-", "+--", "-+-", "++-", "---"}}, {2, 1, {"--+", "+-+", "+++", "-++", "--+", "+++"}}};
  const TVrkPointRec axes[3] = {g.Axis1(), g.Axis2(), g.Axis3()};
  const TColorValue colours[3] = {g.Color1(), g.Color2(), g.Color3()};
  glBegin(GL_TRIANGLES);
  for (const TFace& face : kFaces) {
    // The table lists the negative face of each axis directly before the positive one, so the
    // colour set here still holds for the second face. Reordering kFaces would break this.
    if (coloured && face.Sign < 0) SetGLColour(colours[face.Axis], g.GetIsTransparent());
    Normal(face.Sign * axes[face.Axis]);
    for (const char* corner : face.Corners) Vertex(c(corner));
  }
  glEnd();
}

void TPlotRecDirectionGlyphRenderer1::DrawEllipsoid(const TPlotRecDirectionGlyph& g, bool coloured) const {
  const int s = Segments(), r = Rings();
  const TVrkPointRec p = g.Position().AsRec();
  auto node = [&](int i, int j) {
    // The r rings include both poles, hence r - 1 steps from 0 to pi. Column s lands on the angle
    // 2 pi, the same place as column 0, so j + 1 needs no wrap-around.
    const double theta = i * std::numbers::pi / (r - 1), phi = 2 * std::numbers::pi * j / s;
    const double x = std::sin(theta) * std::sin(phi), y = std::sin(theta) * std::cos(phi), z = std::cos(theta);
    if (coloured) ColourFloats(AxisColour(g, x, y, z));
    // A normal scales inversely to the surface, so each part is divided by its value where the
    // position multiplies. The 1e-10 avoids division by zero: with Value3 = 0 the third part
    // becomes huge and the normal turns along Axis3, as a flat disc needs.
    TVrkPointRec n = InFrame(g, x / (g.Value1() + 1e-10), y / (g.Value2() + 1e-10), z / (g.Value3() + 1e-10));
    n.Normalize();
    Normal(n);
    Vertex(p + InFrame(g, x * g.Value1(), y * g.Value2(), z * g.Value3()));
  };
  glBegin(GL_TRIANGLES);
  for (int i = 0; i + 1 < r; ++i)
    for (int j = 0; j < s; ++j) {
      node(i, j);
      node(i + 1, j + 1);
      node(i + 1, j);
      node(i, j);
      node(i, j + 1);
      node(i + 1, j + 1);
    }
  glEnd();
}

void TPlotRecDirectionGlyphRenderer1::DrawSuperQuadric(const TPlotRecDirectionGlyph& g, bool coloured) const {
  const int s = Segments(), r = Rings();
  const TVrkPointRec p = g.Position().AsRec();
  auto node = [&](int i, int j) {
    const double v = (2.0 * i / r - 1) * std::numbers::pi, u = 2 * std::numbers::pi * j / s;
    TVrkPointRec unit, dir;
    SuperQuadricPoint(u, v, 0.5, 0.5, unit, dir);
    if (coloured) ColourFloats(AxisColour(g, unit.X, unit.Y, unit.Z));
    // The divisors are the half values that scale the position below; the two must change together
    // or the lighting no longer fits the shape.
    TVrkPointRec n = InFrame(g, dir.X / (0.5 * g.Value1() + 1e-10), dir.Y / (0.5 * g.Value2() + 1e-10),
                             dir.Z / (0.5 * g.Value3() + 1e-10));
    n.Normalize();
    Normal(n);
    Vertex(p + InFrame(g, 0.5 * unit.X * g.Value1(), 0.5 * unit.Y * g.Value2(), 0.5 * unit.Z * g.Value3()));
  };
  glBegin(GL_TRIANGLES);
  EmitGridTriangles(r, s, node);
  glEnd();
}

// ---- level 3 ----

template <class TPlace, class TColour>
void TPlotRecDirectionGlyphRenderer3::FillGlyph(int index, int segments, int rings, double alpha, double beta,
                                                TPlace place, TColour colour, bool secondCapFirst) {
  const int s = segments, r = rings;
  // The counts are held in 64 bits so that the products with the glyph index are formed before
  // anything is narrowed to the 32-bit index type.
  const std::int64_t d = VertexCountPerGlyph(s, r), e = IndexCountPerGlyph(s, r);
  const std::int64_t first = d * index;
  auto store = [&](std::int64_t vertex, int i, int j) {
    const double v = (2.0 * i / r - 1) * std::numbers::pi, u = 2 * std::numbers::pi * j / s;
    TVrkPointRec unit, dir, position, normal;
    SuperQuadricPoint(u, v, alpha, beta, unit, dir);
    place(unit, dir, position, normal);
    PutFloats(FVectors, 3 * vertex, position);
    PutFloats(FNormals, 3 * vertex, normal);
    const TColorValue c = colour(unit);
    FColours[3 * vertex] = c & 0xFF;
    FColours[3 * vertex + 1] = (c >> 8) & 0xFF;
    FColours[3 * vertex + 2] = (c >> 16) & 0xFF;
  };
  // Rows 1 to r - 1 fill the block from its start, s vertices each; the two single end vertices
  // take the block's last two places.
  for (int i = 1; i < r; ++i)
    for (int j = 0; j < s; ++j) store(first + static_cast<std::int64_t>(i - 1) * s + j, i, j);
  const std::int64_t pole1 = first + d - 2, pole2 = first + d - 1;
  store(pole1, 0, 0);
  store(pole2, r, 0);
  std::int64_t at = e * index;
  auto tri = [&](std::int64_t a, std::int64_t b, std::int64_t c) {
    FIndeces[at++] = static_cast<std::int32_t>(a);
    FIndeces[at++] = static_cast<std::int32_t>(b);
    FIndeces[at++] = static_cast<std::int32_t>(c);
  };
  // Each cell between neighbouring rows becomes two triangles, and the modulo joins the last
  // column to the first. With s = 30, first = 0, q = 1 and j = 29 they are (29, 0, 30) and (29,
  // 30, 59).
  for (int q = 1; q + 1 < r; ++q)
    for (int j = 0; j < s; ++j) {
      const std::int64_t row = first + static_cast<std::int64_t>(q - 1) * s, next = row + s;
      tri(row + j, row + (j + 1) % s, next + (j + 1) % s);
      tri(row + j, next + (j + 1) % s, next + j);
    }
  const std::int64_t last = first + static_cast<std::int64_t>(r - 2) * s;
  auto firstCap = [&] {
    for (int j = 0; j < s; ++j) tri(pole1, first + (j + 1) % s, first + j);
  };
  auto secondCap = [&] {
    for (int j = 0; j < s; ++j) tri(pole2, last + j, last + (j + 1) % s);
  };
  // The order changes only where the caps stand in the index array, not which triangles are made.
  if (secondCapFirst) {
    secondCap();
    firstCap();
  } else {
    firstCap();
    secondCap();
  }
}

void TPlotRecDirectionGlyphRenderer3::AddGlyphToArrays(int index, int segments, int rings) {
  const TPlotRecDirectionGlyph& g = Glyph(index);
  const TVrkPointRec p = g.Position().AsRec();
  FillGlyph(
      index, segments, rings, 0.5, 0.5,
      [&](const TVrkPointRec& unit, const TVrkPointRec& dir, TVrkPointRec& position, TVrkPointRec& normal) {
        position = p + InFrame(g, 0.5 * unit.X * g.Value1(), 0.5 * unit.Y * g.Value2(), 0.5 * unit.Z * g.Value3());
        normal = InFrame(g, dir.X / (0.5 * g.Value1() + 1e-10), dir.Y / (0.5 * g.Value2() + 1e-10),
                         dir.Z / (0.5 * g.Value3() + 1e-10));
        normal.Normalize();
      },
      [&](const TVrkPointRec&) { return g.Color(); }, false);
}

void TPlotRecDirectionGlyphRenderer3::AddColouredGlyphToArrays(int index, int segments, int rings) {
  const TPlotRecDirectionGlyph& g = Glyph(index);
  const TVrkPointRec p = g.Position().AsRec();
  const double f = FSymbolDrawFactor;
  double alpha, beta;
  // Only the ratios of the values count, so 3, 2, 1 and 30, 20, 10 give the same glyph.
  ColouredGlyphExponents(g.Value1(), g.Value2(), g.Value3(), alpha, beta);
  FillGlyph(
      index, segments, rings, alpha, beta,
      [&](const TVrkPointRec& unit, const TVrkPointRec& dir, TVrkPointRec& position, TVrkPointRec& normal) {
        position = p + InFrame(g, 0.5 * f * unit.X, 0.5 * f * unit.Y, 0.5 * f * unit.Z);
        // The surface is scaled alike on every axis, so its normals are the
        // unit shape's, turned into the glyph's frame.
        normal = InFrame(g, dir.X, dir.Y, dir.Z);
        normal.Normalize();
      },
      [&](const TVrkPointRec& unit) { return AxisColour(g, unit.X, unit.Y, unit.Z); }, true);
}

void TPlotRecDirectionGlyphRenderer3::BuildArrays() {
  const int n = static_cast<int>(FPlotRecList.size());
  const int s = Segments(), r = Rings();
  const std::int32_t d = VertexCountPerGlyph(s, r), e = IndexCountPerGlyph(s, r);
  const std::int32_t values = CheckedSize(CheckedSize(3, d, "glyph arrays"), n, "glyph arrays");
  // The arrays get their full size first because the fill writes by position and never appends.
  // All glyphs share s and r, which is what makes the block of glyph k start at d * k.
  FVectors.assign(static_cast<std::size_t>(values), 0.0f);
  FNormals.assign(static_cast<std::size_t>(values), 0.0f);
  FColours.assign(static_cast<std::size_t>(values), 0);
  FIndeces.assign(static_cast<std::size_t>(CheckedSize(e, n, "glyph indices")), 0);
  for (int k = 0; k < n; ++k) {
    if (OneColour(Glyph(k)))
      AddGlyphToArrays(k, s, r);
    else
      AddColouredGlyphToArrays(k, s, r);
  }
  // Set last, since a nonzero count marks the arrays as built: if an exception ends the fill
  // early, a count of zero stays zero and the next PrepareArrays starts afresh.
  FIndexCount = CheckedSize(e, n, "glyph indices");
}

void TPlotRecDirectionGlyphRenderer3::PrepareArrays() {
  if (FIndexCount != 0 || FPlotRecList.empty()) return;
  BuildArrays();
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer1)
VRK_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer2)
VRK_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer3)
VRK_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer4)
VRK_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer5)

}  // namespace vrk::plot::renderers
