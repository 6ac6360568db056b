// Contour triangle renderers: the colour map as a nearest-filtered 1D
// texture (read back from OpenGL), the band edge at the analytic column,
// the same picture at every level and in export, and picking per level.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include "model/elem_side.h"
#include "plot/plot_rec_batches.h"
#include "plot/renderers/contour_tris_renderers.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

// A level-1 renderer that reads its texture back after drawing.
class TTextureReadingRenderer : public TPlotRecContourTrisRenderer1 {
 public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;
  void RenderNormal() override {
    TPlotRecContourTrisRenderer1::RenderNormal();
    glBindTexture(GL_TEXTURE_1D, ContourTextureIndex());
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &Width);
    Texels.resize(static_cast<std::size_t>(Width) * 4);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, Texels.data());
  }
  static inline GLint Width = 0;
  static inline std::vector<std::uint8_t> Texels;
};

class TTextureReadingFactory : public TPlotRecRendererFactoryAbs {
 public:
  explicit TTextureReadingFactory(TRenderer& renderer) : FRenderer(renderer) {}
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec&) override {
    return std::make_unique<TTextureReadingRenderer>(FRenderer);
  }

 private:
  TRenderer& FRenderer;
};

TColorMap Map(std::initializer_list<TColorMapEntry> entries) { return TColorMap(entries); }

class ContourRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scene.SetUp("contour")) VRK_SKIP_UNLESS_CI() << "no EGL context";
    scene.Camera.TopView();
  }
  // A square over [-0.75, 0.75]^2 whose value runs from 0 on the left to 1
  // on the right.
  TPlotRecContourTris* AddSquare(const TColorMap& map, const model::T3DElemSide* side) {
    auto tris = std::make_unique<TPlotRecContourTris>(false, false, true);
    tris->SetNormal({0, 0, 1});
    const TVrkPointRec n{0, 0, 1};
    tris->AddNormaledTri({-0.75, -0.75, 0}, {0.75, -0.75, 0}, {0.75, 0.75, 0}, n, n, n, 0, 1, 1, side);
    tris->AddNormaledTri({-0.75, -0.75, 0}, {0.75, 0.75, 0}, {-0.75, 0.75, 0}, n, n, n, 0, 1, 0, side);
    tris->SetContourMap(map);
    return scene.Data.Append(std::move(tris), layerMain);
  }

  testing::TRendererScene<> scene;
  model::T3DElemSide side{model::esSoil_Tr_Front, 1};
};

TEST(ContourTexture, WidthIsTheLargestTextureSizeUpTo8192) {
  EXPECT_EQ(ContourTextureWidth(16384), 8192);
  EXPECT_EQ(ContourTextureWidth(8192), 8192);
  EXPECT_EQ(ContourTextureWidth(4096), 4096);
}

// 16 entries on a driver allowing 16384 texels: 8192 texels, 512 per entry.
TEST_F(ContourRenderers, SixteenEntriesFill512TexelsEach) {
  scene.Renderer->SetRendererFactoryMaker(
      [](opengl::TOpenGLRenderer& r) { return std::make_unique<TTextureReadingFactory>(r); });
  TColorMap map;
  for (int i = 0; i < 16; ++i)
    map.push_back({static_cast<std::uint8_t>(16 * i), static_cast<std::uint8_t>(255 - 16 * i), 7, 255});
  AddSquare(map, &side);
  scene.Renderer->Render();
  ASSERT_FALSE(TTextureReadingRenderer::Texels.empty());
  const int width = TTextureReadingRenderer::Width;
  ASSERT_EQ(width, 8192) << "llvmpipe allows 16384 texels";
  for (int t = 0; t < width; ++t) {
    const TColorMapEntry& e = map[t / 512];
    const std::uint8_t* p = &TTextureReadingRenderer::Texels[static_cast<std::size_t>(t) * 4];
    ASSERT_EQ(p[0], e.Red) << "texel " << t;
    ASSERT_EQ(p[1], e.Green) << "texel " << t;
  }
}

// Values 0 to 1 across the square over a two-entry map: the colour changes
// sharply where the value is 0.5, the square's middle column.
TEST_F(ContourRenderers, BandEdgeFallsAtTheAnalyticColumn) {
  const TColorMap map = Map({{255, 0, 0, 255}, {0, 0, 255, 255}});
  TRgbImage reference;
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    AddSquare(map, &side);
    const TRgbImage image = scene.RenderToPng("contour_level" + std::to_string(level));
    if (level == 1) reference = image;
    EXPECT_EQ(image.Rgb, reference.Rgb) << "level " << level;
    int edge = 0, row = 0, left = 0, right = 0, unused = 0;
    scene.Renderer->WorldToClient({0, 0, 0}, edge, row);
    scene.Renderer->WorldToClient({-0.7, 0, 0}, left, unused);
    scene.Renderer->WorldToClient({0.7, 0, 0}, right, unused);
    for (int x = left; x <= right; ++x) {
      const std::uint32_t c = image.At(x, row);
      const bool red = (c & 0xFF) > ((c >> 16) & 0xFF);
      if (x < edge - 1 || x > edge + 1) {
        EXPECT_EQ(red, x < edge) << "level " << level << " column " << x;
      }
      // No blend: one channel is zero everywhere.
      EXPECT_TRUE((c & 0xFF) == 0 || ((c >> 16) & 0xFF) == 0) << "column " << x;
    }
  }
}

// The export pass draws in immediate mode the same picture.
TEST_F(ContourRenderers, ExportDrawsTheNormalPicture) {
  const TColorMap map = Map({{255, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 255, 255}});
  for (int level = 2; level <= 6; ++level) {
    scene.SetLevel(level);
    AddSquare(map, &side);
    const TRgbImage normal = scene.RenderToPng("contour_normal");
    scene.Settings->FRenderQuality = TRenderQuality::rqBetter;
    const TRgbImage exported = scene.RenderToPng("contour_export");
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
    EXPECT_EQ(exported.Rgb, normal.Rgb) << "level " << level;
  }
}

TEST_F(ContourRenderers, TrianglesWithoutSideArePickedFromLevel3) {
  const TColorMap map = Map({{255, 0, 0, 255}, {0, 0, 255, 255}});
  for (int level = 1; level <= 6; ++level) {
    for (bool withSide : {true, false}) {
      scene.SetLevel(level);
      TPlotRecContourTris* tris = AddSquare(map, withSide ? &side : nullptr);
      scene.Renderer->Render();
      int x = 0, y = 0;
      scene.Renderer->WorldToClient({0.5, -0.25, 0}, x, y);  // inside the first triangle
      const auto hits = scene.Renderer->PlotRecsAt(x, y, 0);
      if (!withSide && level <= 2) {
        EXPECT_TRUE(hits.empty()) << "level " << level;
        continue;
      }
      ASSERT_EQ(hits.size(), 1u) << "level " << level;
      EXPECT_EQ(hits[0], tris->GetSubItem(0)) << "level " << level;
    }
  }
}

}  // namespace
}  // namespace vrk::plot::renderers
