// Pipe renderers: the own tessellation against the closed form of a tube
// (feedback mode), against the GLU tube, levels drawing the same pixels,
// picking and batching.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/renderers/pipe_renderers.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

using testing::TProbe;

class PipeRenderers : public testing::RendererFamilyTest {};

// Distance of "p" from the line through "a" along unit "d", and its axial
// coordinate.
void AxisCoordinates(const TVrkPointRec& p, const TVrkPointRec& a, const TVrkPointRec& d, double& radial,
                     double& axial) {
  axial = TVrkPointRec::Dot(p - a, d);
  radial = (p - (a + axial * d)).GetVectorLength();
}

std::unique_ptr<TBasePlotRecRenderer> PipeAtLevel(int level, TRenderer& r) {
  switch (level) {
    case 1: return std::make_unique<TPlotRecPipeRenderer1>(r);
    case 2: return std::make_unique<TPlotRecPipeRenderer2>(r);
    case 3: return std::make_unique<TPlotRecPipeRenderer3>(r);
    case 4: return std::make_unique<TPlotRecPipeRenderer4>(r);
    default: return std::make_unique<TPlotRecPipeRenderer5>(r);
  }
}

TEST_F(PipeRenderers, TessellationIsTheClosedFormTube) {
  MakeScene(true, nullptr);
  renderer->Render();
  struct Case {
    TVrkPointRec start, end;
  };
  // Along +z and -z the reference axis switches to x; a slanted pipe too.
  const Case cases[] = {{{0, 0, -1}, {0, 0, 1}}, {{0.2, 0.1, 1}, {0.2, 0.1, -1}}, {{-1, -0.5, -0.3}, {0.8, 0.6, 0.4}}};
  for (const Case& c : cases) {
    TPlotRecPipe pipe(c.start, c.end, 0xFF, 2, nullptr);
    TProbe<TPlotRecPipeRenderer3> level3(*renderer);
    level3.SetPrecision(4);
    level3.SetDrawFactor(1);  // radius 0.1 x line width = 0.2
    level3.AddPlotRec(&pipe);
    const double r = 0.2;
    const auto vertices = FeedbackWorld(2, [&] { level3.RenderNormal(); });
    ASSERT_EQ(vertices.size(), 48u);  // 24 side, 12 per cap
    const double length = (c.end - c.start).GetVectorLength();
    const TVrkPointRec d = (1 / length) * (c.end - c.start);
    for (std::size_t t = 0; t < vertices.size(); t += 3) {
      const TVrkPointRec a = vertices[t], b = vertices[t + 1], v = vertices[t + 2];
      const TVrkPointRec centroid = (1.0 / 3) * (a + b + v);
      const TVrkPointRec normal = TVrkPointRec::Cross(b - a, v - a);
      double radial, axial;
      AxisCoordinates(centroid, c.start, d, radial, axial);
      // Outward winding: the face normal points away from the axis (side)
      // or past the ends (caps).
      const TVrkPointRec outward = t < 24 ? centroid - (c.start + axial * d) : (axial < length / 2 ? -1 * d : d);
      EXPECT_GT(TVrkPointRec::Dot(normal, outward), 0) << "triangle " << t / 3;
      for (const TVrkPointRec& p : {a, b, v}) {
        AxisCoordinates(p, c.start, d, radial, axial);
        if (t < 24) {
          EXPECT_NEAR(radial, r, 1e-4);
        } else {
          // Cap vertices: on the rim, or the apex 0.2 r beyond the end.
          const bool rim = std::fabs(radial - r) < 1e-4;
          const bool apex =
              radial < 1e-4 && (std::fabs(axial + 0.2 * r) < 1e-4 || std::fabs(axial - length - 0.2 * r) < 1e-4);
          EXPECT_TRUE(rim || apex) << radial << " " << axial;
        }
      }
    }
  }
}

TEST_F(PipeRenderers, FlatCapsIn2DAndNothingForAZeroLengthPipe) {
  MakeScene(false, nullptr);
  renderer->Render();
  TPlotRecPipe pipe({0, 0, 0}, {1, 0, 0}, 0xFF, 1, nullptr);
  TPlotRecPipe dot({0.5, 0.5, 0}, {0.5, 0.5, 0.000001}, 0xFF, 1, nullptr);
  TProbe<TPlotRecPipeRenderer3> level3(*renderer);
  level3.SetPrecision(4);
  level3.AddPlotRec(&pipe);
  level3.AddPlotRec(&dot);
  level3.BuildPipeGeometry();
  const std::vector<float>& v = level3.Vectors();
  ASSERT_EQ(v.size(), 2u * 36 * 4);
  // Start-cap apexes are the start point, end-cap apexes the end point.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[18 * 4 + 9 * i + 6], 0.0f);
    EXPECT_EQ(v[27 * 4 + 9 * i + 6], 1.0f);
  }
  for (std::size_t i = 144; i < v.size(); ++i) EXPECT_EQ(v[i], 0.0f);
}

TEST_F(PipeRenderers, GluTubeAndOwnTessellationAgree) {
  MakeScene(true, nullptr);
  renderer->Render();
  TPlotRecPipe pipe({-1, 0.3, 0.2}, {1, -0.2, 0.4}, 0xFF, 3, nullptr);
  const TVrkPointRec d = (pipe.EndPoint() - pipe.StartPoint()).Normalized();
  const double length = (pipe.EndPoint() - pipe.StartPoint()).GetVectorLength(), r = 0.3;
  // Both forms lie within the capsule of radius r whose ends reach 0.2 r
  // beyond the end points (GLU: spheres flattened to 0.2; ours: cones 0.2 r
  // high); both put every side vertex exactly at radius r.
  auto check = [&](auto& probe, const char* what) {
    probe.SetDrawFactor(1);
    probe.AddPlotRec(&pipe);
    const auto vertices = FeedbackWorld(2, [&] { probe.RenderNormal(); });
    ASSERT_FALSE(vertices.empty());
    int atRadius = 0;
    for (const TVrkPointRec& p : vertices) {
      double radial, axial;
      AxisCoordinates(p, pipe.StartPoint(), d, radial, axial);
      EXPECT_LE(radial, r + 1e-4) << what;
      EXPECT_GE(axial, -0.2 * r - 1e-4) << what;
      EXPECT_LE(axial, length + 0.2 * r + 1e-4) << what;
      atRadius += std::fabs(radial - r) < 1e-4;
    }
    EXPECT_GE(atRadius, 4 * probe.PrimitiveQuadricPrecision()) << what;
  };
  TProbe<TPlotRecPipeRenderer1> glu(*renderer);
  TProbe<TPlotRecPipeRenderer3> own(*renderer);
  check(glu, "GLU");
  check(own, "own");
}

TEST_F(PipeRenderers, LevelsDrawTheSamePixelsAndPickEachPipe) {
  T3DElemSide sides[3] = {{model::esBeam, 1}, {model::esBeam, 2}, {model::esBeam, 3}};
  testing::TRgbImage images[6];
  for (int level = 1; level <= 5; ++level) {
    TPlotData scene;
    MakeScene(true, [level](const TPlotRec&, opengl::TOpenGLRenderer& r) { return PipeAtLevel(level, r); });
    renderer->SetPlotData(&scene);
    for (int i = 0; i < 3; ++i)
      scene.Append(std::make_unique<TPlotRecPipe>(TVrkPointRec{-1.5, i - 1.0, 0}, TVrkPointRec{1.5, i - 1.0, 0},
                                                  0x2080C0, 30, &sides[i]),
                   layerMain);
    images[level] = Draw("pipes_level" + std::to_string(level));
    for (int i = 0; i < 3; ++i) {
      int x, y;
      renderer->WorldToClient({0, -1.0 + i, 0}, x, y);
      EXPECT_NE(images[level].At(x, y), 0xFFFFFFu) << level;
      const auto hits = renderer->PlotRecsAt(x, y, 1);
      ASSERT_FALSE(hits.empty()) << level;
      EXPECT_EQ(hits[0]->ElemSide(), &sides[i]) << level;
    }
    renderer.reset();
  }
  // GLU tubes (1, 2) and the own tessellation (3, 4, 5) each agree to the pixel.
  EXPECT_EQ(testing::DifferentPixels(images[1], images[2]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[4]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[5]), 0);
}

TEST_F(PipeRenderers, BatchingSelectedAndSoftClusterPipes) {
  MakeScene(true, nullptr);
  renderer->Render();
  T3DElemSide beam(model::esBeam, 1), plate(model::esPlate, 2);
  TPlotRecPipe red({0, 0, 0}, {1, 0, 0}, 0xFF, 1, &beam), blue({0, 1, 0}, {1, 1, 0}, 0xFF0000, 1, &beam),
      other({0, 1, 0}, {1, 1, 0}, 0xFF, 1, &plate);
  TPlotRecPipeRenderer1 level1(*renderer);
  TPlotRecPipeRenderer3 level3(*renderer);
  EXPECT_FALSE(level1.AcceptPlotRec(red));  // empty
  level1.AddPlotRec(&red);
  level3.AddPlotRec(&red);
  EXPECT_TRUE(level1.AcceptPlotRec(blue));
  EXPECT_FALSE(level3.AcceptPlotRec(blue));
  EXPECT_FALSE(level1.AcceptPlotRec(other));

  TPlotRecPipeSelected selected({0, 0, 0}, {1, 0, 0}, false, 0xFF, 1, &beam);
  TPlotRecSelectedPipeRenderer1 highlight(*renderer);
  EXPECT_TRUE(highlight.AcceptPlotRec(selected));
  EXPECT_FALSE(highlight.AcceptPlotRec(red));
  highlight.AddPlotRec(&selected);
  EXPECT_FALSE(FeedbackWorld(2, [&] { highlight.RenderNormal(); }).empty());
  EXPECT_TRUE(FeedbackWorld(2, [&] { highlight.RenderExport(); }).empty());
  EXPECT_TRUE(FeedbackWorld(2, [&] { highlight.RenderSelect(true); }).empty());

  // Silhouettes: one face towards the camera, the other away.
  const TVrkPointRec toCamera{0, 0, 1};
  EXPECT_FALSE(TPlotRecSoftClusterPipeRenderer1::IsSilhouette(toCamera, {0, 0.5, 1}, {0, -0.5, 1}));
  EXPECT_FALSE(TPlotRecSoftClusterPipeRenderer1::IsSilhouette(toCamera, {0, 0.5, -1}, {0, -0.5, -1}));
  EXPECT_TRUE(TPlotRecSoftClusterPipeRenderer1::IsSilhouette(toCamera, {0, 1, 0.2}, {0, 1, -0.2}));
}

}  // namespace
}  // namespace vrk::plot::renderers
