// Arrow and rotation-arrow renderers: the tessellated solid against its
// closed form, levels drawing the same pixels, the 2D pixel widths and the
// rotation arc.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/renderers/arrow_renderers.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

using testing::TProbe;

class ArrowRenderers : public testing::RendererFamilyTest {};

std::unique_ptr<TBasePlotRecRenderer> Arrow3DAtLevel(int level, TRenderer& r) {
  switch (level) {
    case 1: return std::make_unique<TPlotRecArrowRenderer13D>(r);
    case 2: return std::make_unique<TPlotRecArrowRenderer23D>(r);
    case 3: return std::make_unique<TPlotRecArrowRenderer33D>(r);
    case 4: return std::make_unique<TPlotRecArrowRenderer43D>(r);
    default: return std::make_unique<TPlotRecArrowRenderer53D>(r);
  }
}

std::unique_ptr<TPlotRecArrow> MakeArrow(const TVrkPointRec& s, const TVrkPointRec& e) {
  auto arrow = std::make_unique<TPlotRecArrow>();
  arrow->SetHelperObjectProperties(s, e);
  return arrow;
}

TEST_F(ArrowRenderers, ArraysHoldTheClosedFormSolid) {
  MakeScene(true, nullptr);
  renderer->Render();
  // Length rule along x: r = 0.0175 L, R = 4 r, head from 0.75 L.
  auto arrowHolder = MakeArrow({-1, 0, 0}, {1, 0, 0});
  TPlotRecArrow& arrow = *arrowHolder;
  TProbe<TPlotRecArrowRenderer33D> level3(*renderer);
  level3.SetPrecision(4);
  level3.AddPlotRec(&arrow);
  const auto v = FeedbackWorld(2, [&] { level3.RenderNormal(); });
  ASSERT_EQ(v.size(), 60u);  // 15 N
  const double r = 0.035, R = 0.14;
  for (std::size_t t = 0; t < v.size(); t += 3) {
    const TVrkPointRec normal = TVrkPointRec::Cross(v[t + 1] - v[t], v[t + 2] - v[t]);
    const TVrkPointRec centroid = (1.0 / 3) * (v[t] + v[t + 1] + v[t + 2]);
    TVrkPointRec outward;
    if (t < 24) {
      outward = {0, centroid.Y, centroid.Z};  // shaft side
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::hypot(v[t + k].Y, v[t + k].Z), r, 1e-5);
    } else if (t < 36) {
      outward = {-1, 0, 0};  // cap at the start
    } else if (t < 48) {
      outward = {0, centroid.Y, centroid.Z};  // head side
      for (int k = 0; k < 3; ++k) {
        const bool tip = std::fabs(v[t + k].X - 1) < 1e-5;
        const bool rim = std::fabs(v[t + k].X - 0.5) < 1e-5 && std::fabs(std::hypot(v[t + k].Y, v[t + k].Z) - R) < 1e-5;
        EXPECT_TRUE(tip || rim);
      }
    } else {
      outward = {-1, 0, 0};  // head base
    }
    EXPECT_GT(TVrkPointRec::Dot(normal, outward), 0) << t / 3;
  }
}

TEST_F(ArrowRenderers, IndependentRadiusSwitchedOffPartsAndZeroLength) {
  MakeScene(true, nullptr);
  renderer->Render();
  auto shortArrowHolder = MakeArrow({0, 0, 0}, {0.5, 0, 0});
  TPlotRecArrow& shortArrow = *shortArrowHolder;
  shortArrow.FIndependentRadius = true;
  shortArrow.SetLineWidth(2);  // r = 0.2, R = 0.4, head 0.8 long
  const TArrowGeometry g = ArrowGeometry(shortArrow, 1);
  EXPECT_DOUBLE_EQ(g.r, 0.2);
  EXPECT_DOUBLE_EQ(g.R, 0.4);
  EXPECT_NEAR(g.H.X, -0.3, 1e-12);  // the head base lies behind the start

  auto headOnlyHolder = MakeArrow({0, 0, 0}, {1, 0, 0});
  TPlotRecArrow& headOnly = *headOnlyHolder;
  headOnly.FLineActive = false;
  auto noneHolder = MakeArrow({0.3, 0.3, 0}, {0.3, 0.3, 0});
  TPlotRecArrow& none = *noneHolder;
  none.FIndependentRadius = true;
  TProbe<TPlotRecArrowRenderer33D> level3(*renderer);
  level3.SetPrecision(4);
  level3.AddPlotRec(&headOnly);
  level3.AddPlotRec(&none);
  level3.PrepareArrays();
  ASSERT_EQ(level3.Vectors().size(), 2u * 45 * 4);
  // The shaft stays in the layout as triangles of no area: every shaft
  // vertex lies on the axis.
  for (std::size_t i = 0; i < 27 * 4; i += 3) {
    EXPECT_FLOAT_EQ(level3.Vectors()[i + 1], 0.0f);
    EXPECT_FLOAT_EQ(level3.Vectors()[i + 2], 0.0f);
  }
  // The zero-length independent arrow writes nothing and GLU draws nothing.
  for (std::size_t i = 180; i < level3.Vectors().size(); ++i) EXPECT_EQ(level3.Vectors()[i], 0.0f);
  TProbe<TPlotRecArrowRenderer13D> level1(*renderer);
  level1.AddPlotRec(&none);
  EXPECT_TRUE(FeedbackWorld(2, [&] { level1.RenderNormal(); }).empty());
  // Never in the quick or picking pass.
  level1.AddPlotRec(&headOnly);
  EXPECT_TRUE(FeedbackWorld(2, [&] { level1.RenderQuick(); }).empty());
  EXPECT_TRUE(FeedbackWorld(2, [&] { level1.RenderSelect(true); }).empty());
  EXPECT_TRUE(level1.AcceptPlotRec(*MakeArrow({0, 0, 0}, {1, 1, 1})));  // same colour
}

TEST_F(ArrowRenderers, LevelsDrawTheSamePixels) {
  testing::TRgbImage images[6];
  for (int level = 1; level <= 5; ++level) {
    TPlotData scene;
    MakeScene(true, [level](const TPlotRec&, opengl::TOpenGLRenderer& r) { return Arrow3DAtLevel(level, r); });
    renderer->SetPlotData(&scene);
    scene.AddArrow({-1.5, -1, 0}, {1.5, -1, 0}, 0x3060F0, 2, layerMain);
    scene.AddArrow({-1.5, 1, 0}, {1.5, 0.5, 0}, 0x3060F0, 2, layerMain);
    images[level] = Draw("arrows_level" + std::to_string(level));
    int x, y;
    renderer->WorldToClient({0, -1, 0}, x, y);
    EXPECT_NE(images[level].At(x, y), 0xFFFFFFu) << level;
    renderer.reset();
  }
  EXPECT_EQ(testing::DifferentPixels(images[1], images[2]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[4]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[5]), 0);
}

TEST_F(ArrowRenderers, FlatArrowsWidthsAndPicking) {
  MakeScene(false, nullptr);
  renderer->Render();
  TProbe<TPlotRecArrowRenderer12D> flat(*renderer);
  flat.SetScreenFactor(1);
  flat.SetPixelSize(0.01);  // world units per pixel
  auto longArrowHolder = MakeArrow({0, 0, 0}, {1, 0, 0});
  const TPlotRecArrow& longArrow = *longArrowHolder;  // 100 pixels: 50, capped to 4
  auto tinyArrowHolder = MakeArrow({0, 0, 0}, {0.01, 0, 0});
  const TPlotRecArrow& tinyArrow = *tinyArrowHolder;  // 1 pixel: 0.5, raised to 1
  EXPECT_EQ(flat.LineWidthFor(longArrow), 4);
  EXPECT_EQ(flat.LineWidthFor(tinyArrow), 1);
  settings->FFontResolution = 192;
  EXPECT_EQ(flat.LineWidthFor(longArrow), 8);
  // Small exported pictures print at a few pixels per inch: the cap stays
  // a pixel (OpenGL refuses a line width of 0).
  for (const auto& [resolution, cap] : {std::pair{1, 1}, {11, 1}, {12, 1}, {36, 2}}) {
    settings->FFontResolution = resolution;
    EXPECT_EQ(flat.LineWidthFor(longArrow), cap) << resolution;
    EXPECT_EQ(flat.LineWidthFor(tinyArrow), 1) << resolution;
  }
  settings->FFontResolution = 96;

  T3DElemSide side(model::esBeam, 4);
  auto pickedHolder = MakeArrow({-1, 0, 0}, {1, 0, 0});
  TPlotRecArrow& picked = *pickedHolder;
  picked.SetElemSide(&side);
  auto plainHolder = MakeArrow({-1, 1, 0}, {1, 1, 0});
  TPlotRecArrow& plain = *plainHolder;
  flat.AddPlotRec(&plain);
  EXPECT_FALSE(flat.AcceptPlotRec(picked));
  auto v = FeedbackWorld(2, [&] { flat.RenderNormal(); });
  ASSERT_EQ(v.size(), 3u);  // the head
  EXPECT_NEAR(v[0].X, 0.98, 1e-4);
  EXPECT_EQ(LineVertices.size(), 2u);
  EXPECT_NEAR(LineVertices[1].X, 0.6, 1e-4);
  EXPECT_TRUE(FeedbackWorld(2, [&] { flat.RenderSelect(true); }).empty());
  flat.AddPlotRec(&picked);
  EXPECT_EQ(FeedbackWorld(2, [&] { flat.RenderSelect(true); }).size(), 3u);
  EXPECT_TRUE(flat.IsZoomDepenant());
}

// Display lists replay nothing in Mesa's feedback mode, so the list level
// is compared by its pixels and its picking through the scene renderer.
TEST_F(ArrowRenderers, FlatListLevelDrawsAndPicksAsImmediateMode) {
  T3DElemSide side(model::esBeam, 4);
  testing::TRgbImage images[3];
  for (int level = 1; level <= 2; ++level) {
    TPlotData scene;
    MakeScene(false, [level](const TPlotRec&, opengl::TOpenGLRenderer& r) -> std::unique_ptr<TBasePlotRecRenderer> {
      if (level == 1) return std::make_unique<TPlotRecArrowRenderer12D>(r);
      return std::make_unique<TPlotRecArrowRenderer22D>(r);
    });
    renderer->SetPlotData(&scene);
    scene.AddArrow({-1.5, -1, 0}, {1.5, -1, 0}, 0x3060F0, 2, layerMain)->SetElemSide(&side);
    scene.AddArrow({-1.5, 1, 0}, {1.5, 1, 0}, 0x3060F0, 2, layerMain);
    images[level] = Draw("arrows2d_level" + std::to_string(level));
    int x, y;
    renderer->WorldToClient({1.3, -1, 0}, x, y);  // inside the head
    EXPECT_NE(images[level].At(x, y), 0xFFFFFFu) << level;
    auto hits = renderer->PlotRecsAt(x, y, 1);
    ASSERT_FALSE(hits.empty()) << level;
    EXPECT_EQ(hits[0]->ElemSide(), &side);
    renderer->WorldToClient({1.3, 1, 0}, x, y);
    EXPECT_NE(images[level].At(x, y), 0xFFFFFFu) << level;
    EXPECT_TRUE(renderer->PlotRecsAt(x, y, 1).empty()) << level;
    renderer.reset();
  }
  EXPECT_EQ(testing::DifferentPixels(images[1], images[2]), 0);
}

TEST_F(ArrowRenderers, RotationArrowArcAndHead) {
  MakeScene(false, nullptr);
  renderer->Render();
  for (double value : {0.0, -3.0}) {
    TPlotRecRotationArrow arrow;
    arrow.Position().SetPoint(0.5, 0.25, 0);
    arrow.SetValue(value);
    arrow.SetLineWidth(2);
    TProbe<TPlotRecRotationArrowRenderer2> r(*renderer);
    r.SetDrawFactor(0.5);
    r.AddPlotRec(&arrow);
    GLfloat width = 0;
    FeedbackWorld(2, [&] {
      r.RenderNormal();
      glGetFloatv(GL_LINE_WIDTH, &width);
    });
    ASSERT_EQ(LineVertices.size(), 46u);  // 21 arc segments, 2 head segments
    EXPECT_EQ(width, 2);
    EXPECT_NEAR(LineVertices[0].X, 0.5, 1e-4);  // starts at the top
    EXPECT_NEAR(LineVertices[0].Y, 1.25, 1e-4);
    const TVrkPointRec end = LineVertices[41];
    EXPECT_NEAR(end.X, value < 0 ? 1.5 : -0.5, 1e-4);
    EXPECT_NEAR(end.Y, 0.25, 1e-4);
    // The chevron points along +y from the arc's end.
    EXPECT_NEAR(LineVertices[43].Y - end.Y, 0.25, 1e-4);
    for (const auto& p : LineVertices) EXPECT_NEAR(p.Z, 0, 1e-4);
  }
  settings->FFontResolution = 300;
  TPlotRecRotationArrow arrow;
  arrow.SetLineWidth(2);
  TPlotRecRotationArrowRenderer1 r(*renderer);
  r.AddPlotRec(&arrow);
  GLfloat width = 0;
  FeedbackWorld(2, [&] {
    r.RenderNormal();
    glGetFloatv(GL_LINE_WIDTH, &width);
  });
  EXPECT_EQ(width, 6);
  EXPECT_TRUE(FeedbackWorld(2, [&] { r.RenderSelect(true); }).empty() && LineVertices.empty());
  // At a few pixels per inch the line keeps a pixel.
  settings->FFontResolution = 10;
  FeedbackWorld(2, [&] {
    r.RenderNormal();
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  });
  EXPECT_EQ(width, 1);
}

}  // namespace
}  // namespace vrk::plot::renderers
