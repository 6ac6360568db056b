// Direction- and position-glyph renderers: shapes against their closed
// forms (sphere, ellipsoid, box, superquadric bounds), array layouts,
// batching and levels drawing the same pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/renderers/direction_glyph_renderers.h"
#include "plot/renderers/position_glyph_renderers.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

using testing::TProbe;

// The base fixture supplies the renderer as well as Draw and FeedbackWorld; every test calls
// MakeScene before it uses renderer.
class GlyphRenderers : public testing::RendererFamilyTest {};

std::unique_ptr<TPlotRecDirectionGlyph> DirGlyph(const TVrkPointRec& p, double v1, double v2, double v3, TColorValue c1,
                                                 TColorValue c2, TColorValue c3,
                                                 TDirGlyphType type = TDirGlyphType::dgtSuperQuadric) {
  auto g = std::make_unique<TPlotRecDirectionGlyph>();
  g->Position().SetPoint(p.X, p.Y, p.Z);
  g->SetValue1(v1);
  g->SetValue2(v2);
  g->SetValue3(v3);
  g->SetColor1(c1);
  g->SetColor2(c2);
  g->SetColor3(c3);
  g->SetGlyphType(type);
  return g;
}

std::unique_ptr<TPlotRecPositionGlyph> PosGlyph(const TVrkPointRec& p, double size, TPosGlyphType type,
                                                TColorValue colour = 0x00A0FF) {
  auto g = std::make_unique<TPlotRecPositionGlyph>();
  g->Position().SetPoint(p.X, p.Y, p.Z);
  g->SetSize(size);
  g->SetGlyphType(type);
  g->SetColor(colour);
  return g;
}

// The arrays are flat x, y, z triples, so vertex 2 starts at element 6.
TVrkPointRec VertexAt(const std::vector<float>& v, std::size_t vertex) {
  return {v[3 * vertex], v[3 * vertex + 1], v[3 * vertex + 2]};
}

// Every indexed triangle faces away from "centre".
template <class R>
void ExpectIndexedOutward(const R& r, const TVrkPointRec& centre) {
  // Three indexes make a triangle. The cross product of its edges points outward if the corners
  // run counterclockwise as seen from outside, and then has a positive dot product with the
  // direction from centre to the triangle's centroid. This suits convex shapes with centre inside
  // them.
  for (int t = 0; t < r.IndexCount(); t += 3) {
    const TVrkPointRec a = VertexAt(r.Vectors(), r.Indeces()[t]), b = VertexAt(r.Vectors(), r.Indeces()[t + 1]),
                       c = VertexAt(r.Vectors(), r.Indeces()[t + 2]);
    const TVrkPointRec n = TVrkPointRec::Cross(b - a, c - a);
    if (n.GetVectorLength() < 1e-9) continue;  // the caps' seam
    EXPECT_GT(TVrkPointRec::Dot(n, (1.0 / 3) * (a + b + c) - centre), 0) << t / 3;
  }
}

TEST_F(GlyphRenderers, DirectionGlyphShapesAgainstClosedForms) {
  MakeScene(true, nullptr);
  renderer->Render();
  const TVrkPointRec p{0.2, -0.1, 0.3};
  // Ellipsoid: the semi-axes are the full values, every vertex on
  // (x/V1)^2 + (y/V2)^2 + (z/V3)^2 = 1.
  auto ellipsoid = DirGlyph(p, 1.2, 0.6, 0.9, 0xFF, 0xFF, 0xFF, TDirGlyphType::dgtEllips);
  TProbe<TPlotRecDirectionGlyphRenderer1> level1(*renderer);
  level1.SetPrecision(5);
  level1.AddPlotRec(ellipsoid.get());
  auto v = FeedbackWorld(2, [&] { level1.RenderNormal(); });
  // Six vertices per quad, since each is drawn as two triangles: 7 * 15 = 105 quads give 630
  // vertices.
  ASSERT_EQ(v.size(), 6u * 7 * 15);  // (r - 1) s quads, r = 8, s = 15
  for (const auto& q : v) {
    const TVrkPointRec d = q - p;
    EXPECT_NEAR(std::pow(d.X / 1.2, 2) + std::pow(d.Y / 0.6, 2) + std::pow(d.Z / 0.9, 2), 1, 1e-3);
  }
  // Box: values 2, 1, 1 measure 2 x 1 x 1; faces outward.
  auto box = DirGlyph(p, 1.6, 0.8, 0.8, 0xFF, 0xFF00, 0xFF0000, TDirGlyphType::dgtBox);
  TProbe<TPlotRecDirectionGlyphRenderer1> boxes(*renderer);
  boxes.AddPlotRec(box.get());
  v = FeedbackWorld(2, [&] { boxes.RenderNormal(); });
  // Twelve triangles, two per face, with three vertices each and none shared.
  ASSERT_EQ(v.size(), 36u);
  for (std::size_t t = 0; t < v.size(); t += 3) {
    const TVrkPointRec n = TVrkPointRec::Cross(v[t + 1] - v[t], v[t + 2] - v[t]);
    EXPECT_GT(TVrkPointRec::Dot(n, (1.0 / 3) * (v[t] + v[t + 1] + v[t + 2]) - p), 0);
  }
  for (const auto& q : v) {
    // A box value is a full edge length, so 1.6 puts the faces 0.8 from the centre, while the
    // ellipsoid above reaches the whole 1.2 for the value 1.2.
    EXPECT_NEAR(std::fabs(q.X - p.X), 0.8, 1e-4);
    EXPECT_NEAR(std::fabs(q.Y - p.Y), 0.4, 1e-4);
  }
}

TEST_F(GlyphRenderers, ThreeColourGlyphOfEqualValuesIsASphereOfTheSymbolSize) {
  MakeScene(true, nullptr);
  renderer->Render();
  const TVrkPointRec p{0.5, 0.5, 0};
  // The -3 checks that only magnitudes count. The all-zero glyph must come out finite as well,
  // although it has no magnitude to take proportions from.
  auto equal = DirGlyph(p, -3, 3, 3, 0xFF, 0xFF00, 0xFF0000);
  auto zero = DirGlyph(p, 0, 0, 0, 0xFF, 0xFF00, 0xFF0000);
  double alpha, beta;
  // With both exponents 1 a superquadric is an ordinary ellipsoid, and with equal axes a sphere.
  ColouredGlyphExponents(0, 0, 0, alpha, beta);
  EXPECT_EQ(alpha, 1);
  EXPECT_EQ(beta, 1);
  for (auto* g : {equal.get(), zero.get()}) {
    TProbe<TPlotRecDirectionGlyphRenderer3> r(*renderer);
    r.SetPrecision(4);
    r.SetDrawFactor(0.8);
    r.AddPlotRec(g);
    r.PrepareArrays();
    ASSERT_EQ(r.Vectors().size(), 3u * 62);
    // 360 indexes are 120 triangles over the 62 shared vertices.
    EXPECT_EQ(r.IndexCount(), 360);
    for (std::size_t i = 0; i < 62; ++i) {
      // The radius is half the draw factor 0.8, for value 3 and value 0 alike: the values of a
      // glyph alone in its batch do not set its size here.
      EXPECT_NEAR((VertexAt(r.Vectors(), i) - p).GetVectorLength(), 0.4, 1e-5);
      EXPECT_TRUE(std::isfinite(r.Normals()[3 * i]));
    }
  }
  // Axis colours: ties go to the later axis.
  EXPECT_EQ(AxisColour(*equal, 1, 0.5, 0.5), 0xFFu);
  // Axes are compared by magnitude: here 1 and -1 tie and the second axis wins, and in the next
  // call all three tie and the last one wins.
  EXPECT_EQ(AxisColour(*equal, 1, -1, 0.5), 0xFF00u);
  EXPECT_EQ(AxisColour(*equal, 1, 1, 1), 0xFF0000u);
}

TEST_F(GlyphRenderers, DirectionGlyphBatchesAndLevels) {
  MakeScene(true, nullptr);
  renderer->Render();
  auto a = DirGlyph({0, 0, 0}, 1, 1, 1, 0xFF, 0xFF, 0xFF);
  auto b = DirGlyph({1, 0, 0}, 2, 2, 2, 0xFF, 0xFF, 0xFF, TDirGlyphType::dgtBox);
  TProbe<TPlotRecDirectionGlyphRenderer3> r(*renderer);
  // An empty renderer refuses even its own kind of record; the first glyph enters through
  // AddPlotRec. After that the glyph type does not matter but the record class does: a box
  // direction glyph is accepted, a position glyph refused.
  EXPECT_FALSE(r.AcceptPlotRec(*a));
  r.AddPlotRec(a.get());
  EXPECT_TRUE(r.AcceptPlotRec(*b));
  EXPECT_FALSE(r.AcceptPlotRec(*PosGlyph({0, 0, 0}, 1, TPosGlyphType::pgtBox)));
  r.AddPlotRec(b.get());
  r.SetPrecision(4);
  r.PrepareArrays();
  // The box is drawn as a superquadric twice the size of the first glyph.
  double extentA = 0, extentB = 0;
  for (std::size_t i = 0; i < 62; ++i) {
    extentA = std::max(extentA, VertexAt(r.Vectors(), i).GetVectorLength());
    // The second glyph's vertices follow the first one's 62, and its own position comes off before
    // the length is taken.
    extentB = std::max(extentB, (VertexAt(r.Vectors(), 62 + i) - TVrkPointRec{1, 0, 0}).GetVectorLength());
  }
  EXPECT_NEAR(extentB, 2 * extentA, 1e-5);

  // Entry 0 stays unused so that a level number is also its index.
  testing::TRgbImage images[6];
  for (int level = 1; level <= 5; ++level) {
    TPlotData scene;
    // The factory picks the renderer for the records, so the same scene passes through each of the
    // five levels.
    MakeScene(true, [level](const TPlotRec&, opengl::TOpenGLRenderer& o) -> std::unique_ptr<TBasePlotRecRenderer> {
      switch (level) {
        case 1: return std::make_unique<TPlotRecDirectionGlyphRenderer1>(o);
        case 2: return std::make_unique<TPlotRecDirectionGlyphRenderer2>(o);
        case 3: return std::make_unique<TPlotRecDirectionGlyphRenderer3>(o);
        case 4: return std::make_unique<TPlotRecDirectionGlyphRenderer4>(o);
        default: return std::make_unique<TPlotRecDirectionGlyphRenderer5>(o);
      }
    });
    renderer->SetPlotData(&scene);
    scene.Append(DirGlyph({-1, 0, 0}, 1.5, 1, 0.8, 0x2060E0, 0x2060E0, 0x2060E0), layerMain);
    scene.Append(DirGlyph({1, 0.5, 0}, 1.2, 1.2, 1.2, 0xE06020, 0x20E060, 0x6020E0), layerMain);
    images[level] = Draw("dirglyph_level" + std::to_string(level));
    int x, y;
    renderer->WorldToClient({-1, 0, 0}, x, y);
    // Blank images would match each other, so the glyph's centre must first be shown to differ
    // from white.
    EXPECT_NE(images[level].At(x, y), 0xFFFFFFu) << level;
    // The renderer was given the address of scene, which ends with this iteration, so the renderer
    // goes first. The next MakeScene supplies another.
    renderer.reset();
  }
  // Levels 1 and 2 form one group and levels 3 to 5 another. Pixels must agree within a group;
  // nothing is required across the two.
  EXPECT_EQ(testing::DifferentPixels(images[1], images[2]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[4]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[5]), 0);
}

TEST_F(GlyphRenderers, PositionGlyphLayoutsAndBounds) {
  MakeScene(true, nullptr);
  renderer->Render();
  const TVrkPointRec p{0.3, 0.2, -0.1};
  struct Case {
    TPosGlyphType type;
    std::size_t vertices;
    int indices;
  };
  // The sphere's 72 indexes are 24 triangles with 36 edges, and 14 - 36 + 24 = 2, as a closed
  // surface of this kind must give. The box has four vertices per face, 24 rather than 8, so each
  // face can carry its own normal.
  for (const Case& c : {Case{TPosGlyphType::pgtSphere, 14, 72}, Case{TPosGlyphType::pgtSuperQuadric, 62, 360},
                        Case{TPosGlyphType::pgtBox, 24, 36}}) {
    auto g = PosGlyph(p, 2, c.type);
    TProbe<TPlotRecPositionGlyphRenderer3> r(*renderer);
    r.SetPrecision(4);
    r.AddPlotRec(g.get());
    r.PrepareArrays();
    ASSERT_EQ(r.Vectors().size(), 3 * c.vertices);
    EXPECT_EQ(r.IndexCount(), c.indices);
    // The superquadric's angles cover its surface twice, once wound each way.
    if (c.type != TPosGlyphType::pgtSuperQuadric) ExpectIndexedOutward(r, p);
    for (std::size_t i = 0; i < c.vertices; ++i) {
      const TVrkPointRec d = VertexAt(r.Vectors(), i) - p;
      if (c.type == TPosGlyphType::pgtSphere) {
        EXPECT_NEAR(d.GetVectorLength(), 1, 1e-6);
      }
      // Size 2 scales by the half size 1: within the cube -1..1.
      EXPECT_LE(std::max({std::fabs(d.X), std::fabs(d.Y), std::fabs(d.Z)}), 1 + 1e-6);
    }
    // Level 1 keeps the same bounds.
    TProbe<TPlotRecPositionGlyphRenderer1> immediate(*renderer);
    immediate.SetPrecision(4);
    immediate.AddPlotRec(g.get());
    const auto v = FeedbackWorld(2, [&] { immediate.RenderNormal(); });
    // Without this an empty result would pass the loops below unnoticed.
    ASSERT_FALSE(v.empty());
    for (const auto& q : v)
      EXPECT_LE(std::max({std::fabs(q.X - p.X), std::fabs(q.Y - p.Y), std::fabs(q.Z - p.Z)}), 1 + 1e-4);
    // Feedback delivers no index list, so each run of three vertices is one triangle.
    if (c.type == TPosGlyphType::pgtBox) {
      for (std::size_t t = 0; t < v.size(); t += 3) {
        const TVrkPointRec n = TVrkPointRec::Cross(v[t + 1] - v[t], v[t + 2] - v[t]);
        EXPECT_GT(TVrkPointRec::Dot(n, (1.0 / 3) * (v[t] + v[t + 1] + v[t + 2]) - p), 0);
      }
    }
  }
  // The first glyph's type shapes the batch at the array levels.
  auto sphere = PosGlyph({0, 0, 0}, 1, TPosGlyphType::pgtSphere), box = PosGlyph({1, 0, 0}, 1, TPosGlyphType::pgtBox);
  TProbe<TPlotRecPositionGlyphRenderer3> mixed(*renderer);
  mixed.SetPrecision(4);
  mixed.AddPlotRec(sphere.get());
  EXPECT_TRUE(mixed.AcceptPlotRec(*box));
  mixed.AddPlotRec(box.get());
  mixed.PrepareArrays();
  // Two glyphs of 14 vertices each: the box takes over the sphere's layout. With its own 24 the
  // total would be 38.
  EXPECT_EQ(mixed.Vectors().size(), 3u * 28);
  // A glyph of size 0 writes nothing.
  auto none = PosGlyph({0.5, 0.5, 0.5}, 0, TPosGlyphType::pgtSphere);
  TProbe<TPlotRecPositionGlyphRenderer3> empty(*renderer);
  empty.SetPrecision(4);
  empty.AddPlotRec(none.get());
  empty.PrepareArrays();
  // The glyph lies off the origin, so even vertices collapsed onto its position would show up here
  // as non-zero values.
  for (float f : empty.Vectors()) EXPECT_EQ(f, 0.0f);
}

TEST_F(GlyphRenderers, PositionGlyphLevelsDrawTheSamePixels) {
  for (bool is3D : {true, false}) {
    testing::TRgbImage images[6];
    // The 2D run has two levels, so the comparisons of levels 3 to 5 below apply to 3D only.
    const int levels = is3D ? 5 : 2;
    for (int level = 1; level <= levels; ++level) {
      TPlotData scene;
      MakeScene(is3D,
                [level, is3D](const TPlotRec&, opengl::TOpenGLRenderer& o) -> std::unique_ptr<TBasePlotRecRenderer> {
                  if (!is3D) {
                    if (level == 1) return std::make_unique<TPlotRecPositionGlyphRenderer2D1>(o);
                    return std::make_unique<TPlotRecPositionGlyphRenderer2D2>(o);
                  }
                  switch (level) {
                    case 1: return std::make_unique<TPlotRecPositionGlyphRenderer1>(o);
                    case 2: return std::make_unique<TPlotRecPositionGlyphRenderer2>(o);
                    case 3: return std::make_unique<TPlotRecPositionGlyphRenderer3>(o);
                    case 4: return std::make_unique<TPlotRecPositionGlyphRenderer4>(o);
                    default: return std::make_unique<TPlotRecPositionGlyphRenderer5>(o);
                  }
                });
      renderer->SetPlotData(&scene);
      scene.Append(PosGlyph({-1, 0, 0}, 1.2, TPosGlyphType::pgtSuperQuadric, 0x2060E0), layerMain);
      scene.Append(PosGlyph({1, 0.5, 0}, 0.9, TPosGlyphType::pgtSuperQuadric, 0xE06020), layerMain);
      images[level] = Draw("posglyph_level" + std::to_string(level));
      int x, y;
      renderer->WorldToClient({1, 0.5, 0}, x, y);
      EXPECT_NE(images[level].At(x, y), 0xFFFFFFu) << level;
      // The renderer has to go before scene, whose address it was given, leaves its scope.
      renderer.reset();
    }
    EXPECT_EQ(testing::DifferentPixels(images[1], images[2]), 0) << is3D;
    if (is3D) {
      EXPECT_EQ(testing::DifferentPixels(images[3], images[4]), 0);
      EXPECT_EQ(testing::DifferentPixels(images[3], images[5]), 0);
    }
  }
}

}  // namespace
}  // namespace vrk::plot::renderers
