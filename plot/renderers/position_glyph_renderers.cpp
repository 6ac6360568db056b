/*
 * Draws boxes, spheres and superquadrics, either vertex by vertex in immediate mode or from
 * vertex, normal, colour and index arrays. The immediate path walks FPlotRecList and picks the
 * shape glyph by glyph. The array path enters at PrepareArrays, picks one build method, sizes the
 * arrays and writes each glyph into a fixed slot found from its list position. Both paths share
 * the box face table and SurfacePoint, so a change there shows in both. FIndexCount is the built
 * mark: while it is not zero, the build methods return at once.
 */
#include "plot/renderers/position_glyph_renderers.h"

#include <GL/glext.h>
#include <numbers>

#include <cmath>

#include "plot/pixel_rounding.h"
#include "plot/renderers/indexed_arrays.h"
#include "plot/renderers/renderer_creators.h"
#include "plot/renderers/tessellation.h"

namespace vrk::plot::renderers {

namespace {

// The superquadric surface point and its (unnormalised) normal for the
// angles (alpha, beta); both shape exponents 0.5.
void SurfacePoint(double alpha, double beta, TVrkPointRec& point, TVrkPointRec& normal) {
  // Exponent 0.5 pushes the surface out towards a cube: alpha = beta = 45 degrees gives (0.707,
  // 0.707, 0.841), where a unit sphere has (0.5, 0.5, 0.707).
  point = {SignedCosPower(alpha, 0.5) * SignedCosPower(beta, 0.5),
           SignedCosPower(alpha, 0.5) * SignedSinPower(beta, 0.5), SignedSinPower(alpha, 0.5)};
  // A superquadric normal uses 2 minus the shape exponent, here 2 - 0.5 = 1.5, so both sets of
  // exponents must change together.
  normal = {SignedCosPower(alpha, 1.5) * SignedCosPower(beta, 1.5),
            SignedCosPower(alpha, 1.5) * SignedSinPower(beta, 1.5), SignedSinPower(alpha, 1.5)};
}

// The box corners by the signs of x, y, z ('-' or '+').
TVrkPointRec Corner(const TVrkPointRec& p, double h, const char* signs) {
  // Any character other than '+' counts as minus. With h = 2, "+-+" gives p + (2, -2, 2).
  auto f = [](char s) { return s == '+' ? 1.0 : -1.0; };
  return p + TVrkPointRec{f(signs[0]) * h, f(signs[1]) * h, f(signs[2]) * h};
}

// Each face's two triangles are wound counter-clockwise seen from outside, matching Normal. The
// four corners are not listed in the same order around every face, so the index pattern differs
// too: changing a corner string means checking that face's Indices.
struct TBoxFace {
  TVrkPointRec Normal;
  const char* Vertices[4];
  int Indices[6];
};
// Faces x-, x+, y-, y+, z-, z+ with four corners each and their two
// triangles as offsets into the four.
const TBoxFace kBoxFaces[6] = {{{-1, 0, 0}, {"---", "-++", "-+-", "--+"}, {0, 1, 2, 3, 1, 0}},
                               {{1, 0, 0}, {"+--", "++-", "+++", "+-+"}, {0, 1, 2, 3, 0, 2}},
                               {{0, -1, 0}, {"---", "+--", "+-+", "--+"}, {0, 1, 2, 3, 0, 2}},
                               {{0, 1, 0}, {"-+-", "+++", "++-", "-++"}, {0, 1, 2, 3, 1, 0}},
                               {{0, 0, -1}, {"---", "++-", "+--", "-+-"}, {0, 1, 2, 3, 1, 0}},
                               {{0, 0, 1}, {"--+", "+-+", "+++", "-++"}, {0, 1, 2, 3, 0, 2}}};

}  // namespace

// ---- level 1 ----

bool TPlotRecPositionGlyphRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // The exact type must match the first record, so a derived class is refused, and an empty list
  // accepts nothing.
  return !FPlotRecList.empty() && typeid(plotRec) == typeid(*FPlotRecList.front());
}

void TPlotRecPositionGlyphRenderer1::DrawBox(const TPlotRecPositionGlyph& glyph) const {
  const TVrkPointRec p = glyph.Position().AsRec();
  const double h = glyph.Size() / 2;
  glBegin(GL_TRIANGLES);
  for (const TBoxFace& face : kBoxFaces) {
    // One normal serves the six vertices that follow, because OpenGL keeps the current normal
    // until it is set again.
    Normal(face.Normal);
    for (int i : face.Indices) Vertex(Corner(p, h, face.Vertices[i]));
  }
  glEnd();
}

void TPlotRecPositionGlyphRenderer1::DrawSuperQuadric(const TPlotRecPositionGlyph& glyph) const {
  // The grid has m - 1 steps of beta and k of alpha; a precision of 8 gives m = 12 and k = 24.
  const int m = RoundHalfEven(1.5 * FPrimitiveQuadricPrecision), k = 3 * FPrimitiveQuadricPrecision;
  const TVrkPointRec p = glyph.Position().AsRec();
  const double h = glyph.Size() / 2;
  auto node = [&](int i, int j) {
    // Dividing by m - 1 lets i = 0 land on -pi and i = m - 1 on +pi, so m must be at least 2.
    const double beta = (static_cast<double>(i) / (m - 1) * 2 - 1) * std::numbers::pi,
                 alpha = static_cast<double>(j) / k * 2 * std::numbers::pi;
    TVrkPointRec point, normal;
    SurfacePoint(alpha, beta, point, normal);
    // The normal has to come before its vertex, since OpenGL attaches the current normal when the
    // vertex is issued.
    Normal(normal);
    Vertex(p + h * point);
  };
  glBegin(GL_TRIANGLES);
  EmitGridTriangles(m - 1, k, node);
  glEnd();
}

void TPlotRecPositionGlyphRenderer1::RenderNormal() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecPositionGlyph& glyph = Glyph(i);
    // State and colour are set for each glyph before its shape opens glBegin, so one list may mix
    // shapes, colours and transparency here, unlike the arrays.
    ApplyRenderState(glyph);
    SetGLColour(glyph.Color(), glyph.GetIsTransparent());
    switch (glyph.GlyphType()) {
      case TPosGlyphType::pgtBox: DrawBox(glyph); break;
      case TPosGlyphType::pgtSphere: DrawSphere(glyph.Position().AsRec(), glyph.Size() / 2); break;
      case TPosGlyphType::pgtSuperQuadric: DrawSuperQuadric(glyph); break;
    }
  }
}

// ---- level 3 ----

void TPlotRecPositionGlyphRenderer3::SetVertex(std::int64_t valueIndex, const TVrkPointRec& p) {
  // The index counts single values, not vertices: vertex 5 starts at 15. SetNormals and SetColours
  // count the same way.
  PutFloats(FVectors, static_cast<std::size_t>(valueIndex), p);
}

void TPlotRecPositionGlyphRenderer3::SetNormals(std::int64_t valueIndex, const TVrkPointRec& normal, int count) {
  for (int i = 0; i < count; ++i) PutFloats(FNormals, static_cast<std::size_t>(valueIndex + 3 * i), normal);
}

void TPlotRecPositionGlyphRenderer3::SetColours(std::int64_t valueIndex, TColorValue colour, int count) {
  for (int i = 0; i < count; ++i) {
    std::uint8_t* c = &FColours[static_cast<std::size_t>(valueIndex + 3 * i)];
    // The lowest byte goes first and the top byte is dropped: 0x00FF8040 is stored as 64, 128,
    // 255. No opacity is kept with the vertex.
    c[0] = colour & 0xFF;
    c[1] = (colour >> 8) & 0xFF;
    c[2] = (colour >> 16) & 0xFF;
  }
}

void TPlotRecPositionGlyphRenderer3::SetIndices(std::int64_t position, std::int64_t vertexBase,
                                                std::initializer_list<int> offsets) {
  // Position moves on by one per offset, and each offset is added to vertexBase in 64 bits before
  // the size check.
  for (int offset : offsets)
    FIndeces[static_cast<std::size_t>(position++)] = CheckedSize(vertexBase + offset, 1, "glyph index");
}

void TPlotRecPositionGlyphRenderer3::SizeArrays(std::int32_t perGlyphVertices, std::int32_t perGlyphIndices) {
  const int n = static_cast<int>(FPlotRecList.size());
  // Three values per vertex, multiplied in two checked steps: 24 vertices and 10 glyphs need 3 *
  // 24 * 10 = 720.
  const std::int32_t values = CheckedSize(CheckedSize(3, perGlyphVertices, "glyph arrays"), n, "glyph arrays");
  FVectors.assign(static_cast<std::size_t>(values), 0.0f);
  FNormals.assign(static_cast<std::size_t>(values), 0.0f);
  FColours.assign(static_cast<std::size_t>(values), 0);
  FIndexCount = CheckedSize(perGlyphIndices, n, "glyph indices");
  // The zero fill matters for glyphs skipped later: their indices all stay 0, which makes
  // triangles without area, and the other glyphs keep their slots.
  FIndeces.assign(static_cast<std::size_t>(FIndexCount), 0);
}

void TPlotRecPositionGlyphRenderer3::BuildBoxArrays() {
  if (FIndexCount != 0) return;
  // A cube has 8 corners but 24 vertices here, as each face needs its own normal at its corners; 6
  // faces of 2 triangles make 36 indices.
  SizeArrays(24, 36);
  for (std::size_t k = 0; k < FPlotRecList.size(); ++k) {
    const TPlotRecPositionGlyph& glyph = Glyph(k);
    const TVrkPointRec p = glyph.Position().AsRec();
    const double h = glyph.Size() / 2;
    const std::int64_t base = 24 * static_cast<std::int64_t>(k);
    SetColours(3 * base, glyph.Color(), 24);
    for (int f = 0; f < 6; ++f) {
      // For glyph k = 1 and face f = 2, base is 24, so the corners are vertices 32 to 35 and the
      // indices fill positions 48 to 53.
      const TBoxFace& face = kBoxFaces[f];
      for (int v = 0; v < 4; ++v) SetVertex(3 * (base + 4 * f + v), Corner(p, h, face.Vertices[v]));
      SetNormals(3 * (base + 4 * f), face.Normal, 4);
      const int* i = face.Indices;
      SetIndices(36 * static_cast<std::int64_t>(k) + 6 * f, base,
                 {4 * f + i[0], 4 * f + i[1], 4 * f + i[2], 4 * f + i[3], 4 * f + i[4], 4 * f + i[5]});
    }
  }
}

// Writes one glyph as a closed grid: latitudes 1 to t - 1 as rings of s vertices, then one vertex
// for each end. With s = 4 and t = 3 that is 8 ring vertices plus 2, and 16 triangles or 48
// indices. The per-glyph counts must agree with this layout, or neighbouring slots overlap.
template <class TPointAt>
void TPlotRecPositionGlyphRenderer3::AddGridToArrays(int index, TColorValue colour, int segments, int latitudes,
                                                     TPointAt pointAt) {
  const int s = segments, t = latitudes;
  const std::int64_t v = VertexCountPerGlyph(s, t), first = v * index;
  auto store = [&](std::int64_t vertex, int lat, int seg) {
    TVrkPointRec point, normal;
    pointAt(lat, seg, point, normal);
    SetVertex(3 * vertex, point);
    SetNormals(3 * vertex, normal, 1);
    SetColours(3 * vertex, colour, 1);
  };
  for (int lat = 1; lat < t; ++lat)
    for (int seg = 0; seg < s; ++seg) store(first + static_cast<std::int64_t>(lat - 1) * s + seg, lat, seg);
  const std::int64_t pole1 = first + static_cast<std::int64_t>(t - 1) * s, pole2 = pole1 + 1;
  store(pole1, 0, 0);
  store(pole2, t, 0);
  // With t = 1 there are no rings, so the fans below would refer to vertices that do not exist.
  if (t < 2) return;
  std::int64_t at = static_cast<std::int64_t>(IndexCountPerGlyph(s, t)) * index;
  // The modulo joins the last segment to the first without a duplicate seam vertex: for s = 4,
  // segment 4 is segment 0.
  auto vertex = [&](int lat, int seg) { return first + static_cast<std::int64_t>(lat - 1) * s + seg % s; };
  auto tri = [&](std::int64_t a, std::int64_t b, std::int64_t c) {
    SetIndices(at, 0, {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    at += 3;
  };
  for (int lat = 1; lat + 1 < t; ++lat)
    for (int seg = 0; seg < s; ++seg) {
      tri(vertex(lat, seg), vertex(lat, seg + 1), vertex(lat + 1, seg + 1));
      tri(vertex(lat, seg), vertex(lat + 1, seg + 1), vertex(lat + 1, seg));
    }
  // The two fans run in opposite directions because they are seen from opposite ends; on a sphere
  // this makes both face outwards.
  for (int seg = 0; seg < s; ++seg) tri(pole1, vertex(1, seg + 1), vertex(1, seg));
  for (int seg = 0; seg < s; ++seg) tri(pole2, vertex(t - 1, seg), vertex(t - 1, seg + 1));
}

void TPlotRecPositionGlyphRenderer3::AddSphereToArrays(int index, const TVrkPointRec& centre, double half,
                                                       TColorValue colour, int segments, int latitudes) {
  // Returning here leaves the glyph's zeroed slot as it is, so it draws nothing.
  if (segments < 2 || latitudes < 1 || half == 0) return;
  AddGridToArrays(index, colour, segments, latitudes, [&](int t, int s, TVrkPointRec& point, TVrkPointRec& normal) {
    const double theta = t * std::numbers::pi / latitudes, phi = 2 * std::numbers::pi * s / segments;
    // The unit direction from the centre serves as the normal and, scaled by half, as the offset
    // of the point; theta = 0 gives (0, 0, 1).
    normal = {std::sin(theta) * std::sin(phi), std::sin(theta) * std::cos(phi), std::cos(theta)};
    point = centre + half * normal;
  });
}

void TPlotRecPositionGlyphRenderer3::AddSuperQuadricToArrays(int index, const TVrkPointRec& centre, double half,
                                                             TColorValue colour, int segments, int latitudes) {
  if (segments < 2 || latitudes < 1 || half == 0) return;
  AddGridToArrays(index, colour, segments, latitudes, [&](int t, int s, TVrkPointRec& point, TVrkPointRec& normal) {
    const double alpha = (static_cast<double>(t) / latitudes * 2 - 1) * std::numbers::pi,
                 beta = static_cast<double>(s) / segments * 2 * std::numbers::pi;
    SurfacePoint(alpha, beta, point, normal);
    // The normal is left alone: moving and evenly scaling the shape does not turn it.
    point = centre + half * point;
  });
}

void TPlotRecPositionGlyphRenderer3::BuildSphereArrays() {
  if (FIndexCount != 0) return;
  // A precision of 8 gives 12 segments and 6 latitudes. The values are read only while building,
  // so a later change of precision has no effect until FIndexCount is 0 again.
  const int s = RoundHalfEven(1.5 * FPrimitiveQuadricPrecision), t = RoundHalfEven(0.75 * FPrimitiveQuadricPrecision);
  SizeArrays(VertexCountPerGlyph(s, t), IndexCountPerGlyph(s, t));
  for (std::size_t k = 0; k < FPlotRecList.size(); ++k) {
    const TPlotRecPositionGlyph& g = Glyph(k);
    AddSphereToArrays(static_cast<int>(k), g.Position().AsRec(), g.Size() / 2, g.Color(), s, t);
  }
}

void TPlotRecPositionGlyphRenderer3::BuildSuperQuadricArrays() {
  if (FIndexCount != 0) return;
  // The segments follow beta and the latitudes alpha; a precision of 8 gives 24 and 12.
  const int s = 3 * FPrimitiveQuadricPrecision, t = RoundHalfEven(1.5 * FPrimitiveQuadricPrecision);
  SizeArrays(VertexCountPerGlyph(s, t), IndexCountPerGlyph(s, t));
  for (std::size_t k = 0; k < FPlotRecList.size(); ++k) {
    const TPlotRecPositionGlyph& g = Glyph(k);
    AddSuperQuadricToArrays(static_cast<int>(k), g.Position().AsRec(), g.Size() / 2, g.Color(), s, t);
  }
}

void TPlotRecPositionGlyphRenderer3::PrepareArrays() {
  // Glyph(0) below needs at least one record.
  if (FPlotRecList.empty()) return;
  switch (Glyph(0).GlyphType()) {
    case TPosGlyphType::pgtBox: BuildBoxArrays(); break;
    case TPosGlyphType::pgtSphere: BuildSphereArrays(); break;
    case TPosGlyphType::pgtSuperQuadric: BuildSuperQuadricArrays(); break;
  }
}

// ---- 2D ----

void TPlotRecPositionGlyphRenderer2D1::DrawBox(const TPlotRecPositionGlyph& glyph) const {
  const TVrkPointRec p = glyph.Position().AsRec();
  const double h = glyph.Size() / 2;
  glBegin(GL_TRIANGLES);
  glNormal3d(0, 0, 1);
  // Both triangles share the diagonal from (-h, -h) to (h, h) and run counter-clockwise seen from
  // +z, in agreement with the normal.
  Vertex(p + TVrkPointRec{-h, -h, 0});
  Vertex(p + TVrkPointRec{h, -h, 0});
  Vertex(p + TVrkPointRec{h, h, 0});
  Vertex(p + TVrkPointRec{-h, -h, 0});
  Vertex(p + TVrkPointRec{h, h, 0});
  Vertex(p + TVrkPointRec{-h, h, 0});
  glEnd();
}

void TPlotRecPositionGlyphRenderer2D1::RenderNormal() {
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  TPlotRecPositionGlyphRenderer1::RenderNormal();
  // Depth testing and depth writing are switched off afterwards whatever they were before, so a
  // caller that had them on must set them again.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer1)
VRK_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2)
VRK_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer3)
VRK_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer4)
VRK_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer5)
VRK_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2D1)
VRK_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2D2)

}  // namespace vrk::plot::renderers
