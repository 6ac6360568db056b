// Cross-section marks and the 3D model-axes triad: the section letters,
// the passes a mark shows in, marks without the points they need, and the
// triad's square of 150 pixels at 96 dpi and 300 at 192.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <algorithm>

#include "plot/plot_rec_symbols.h"
#include "plot/renderers/cross_section_mark_renderer.h"
#include "plot/renderers/model_axes_renderer.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

TEST(CrossSectionMark, Letters) {
  EXPECT_EQ(CrossSectionLetter(0), "A");
  EXPECT_EQ(CrossSectionLetter(1), "B");
  EXPECT_EQ(CrossSectionLetter(25), "Z");
  EXPECT_EQ(CrossSectionLetter(26), "[");
}

TEST(ModelAxes, SquareFollowsTheFontResolution) {
  EXPECT_EQ(ModelAxesSquareSize(96), 150);
  EXPECT_EQ(ModelAxesSquareSize(192), 300);
  EXPECT_EQ(ModelAxesSquareSize(120), 188);  // 187.5 rounds to even
}

class MarkRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scene.SetUp("marks", 400, 360)) VRK_SKIP_UNLESS_CI() << "no EGL context";
    scene.Camera.TopView();
    scene.Settings->FSymbolSize = 0.02;
  }
  TPlotRecCrossSec* AddMark(TPRCSType type, std::initializer_list<TVrkPointRec> points) {
    auto mark = std::make_unique<TPlotRecCrossSec>(0);
    mark->SetPRCSType(type);
    for (const auto& p : points) mark->Poly().Add(p);
    mark->SetColor(0x0000FF);
    return scene.Data.Append(std::move(mark), layerCrossSection);
  }
  // Pixels that differ from "reference".
  static int Changed(const TRgbImage& image, const TRgbImage& reference) {
    int n = 0;
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) n += image.At(x, y) != reference.At(x, y);
    return n;
  }

  testing::TRendererScene<> scene;
};

TEST_F(MarkRenderers, MarksShowInTheNormalPassOnly) {
  for (TPRCSType type : {TPRCSType::prcsline, TPRCSType::prcsArea}) {
    scene.SetLevel(5);
    const TRgbImage background = scene.RenderToPng("mark_background");
    AddMark(type, {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}});
    EXPECT_GT(Changed(scene.RenderToPng("mark_normal"), background), 100);
    scene.Settings->FRenderQuality = TRenderQuality::rqLower;
    EXPECT_EQ(Changed(scene.RenderToPng("mark_quick"), background), 0);
    scene.Settings->FRenderQuality = TRenderQuality::rqBetter;
    EXPECT_EQ(Changed(scene.RenderToPng("mark_export"), background), 0);
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
    int x = 0, y = 0;
    scene.Renderer->WorldToClient({0, -0.5, 0}, x, y);
    EXPECT_TRUE(scene.Renderer->PlotRecsAt(x, y, 2).empty());
  }
}

// A line mark with one point, an area mark with two or with collinear
// points: nothing drawn, and the polygons keep their points.
TEST_F(MarkRenderers, MarksWithoutTheirPointsDrawNothing) {
  scene.SetLevel(5);
  const TRgbImage background = scene.RenderToPng("mark_background");
  auto* line = AddMark(TPRCSType::prcsline, {{0, 0, 0}});
  auto* area = AddMark(TPRCSType::prcsArea, {{0, 0, 0}, {1, 0, 0}});
  auto* flat = AddMark(TPRCSType::prcsArea, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(Changed(scene.RenderToPng("mark_missing"), background), 0);
  EXPECT_EQ(line->Poly().Count(), 1);
  EXPECT_EQ(area->Poly().Count(), 2);
  EXPECT_EQ(flat->Poly().Count(), 3);
}

// The triad fills part of the lower right square of its size and nothing
// outside it, in every pass but picking.
TEST_F(MarkRenderers, TriadSquareIs150PixelsAt96DpiAnd300At192) {
  for (int dpi : {96, 192}) {
    scene.SetLevel(5);
    scene.Settings->FFontResolution = dpi;
    const TRgbImage background = scene.RenderToPng("axes_background");
    scene.Data.Append(std::make_unique<TPlotRec3DModelAxis>(), layerTopMost);
    const TRgbImage image = scene.RenderToPng("axes_" + std::to_string(dpi));
    const int s = dpi * 150 / 96;
    int minX = image.Width, minY = image.Height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x)
        if (image.At(x, y) != background.At(x, y)) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << dpi;
    EXPECT_GE(minX, image.Width - s) << dpi;
    EXPECT_GE(minY, image.Height - s) << dpi;
    // The arrows span most of the square.
    EXPECT_GT(maxX - minX, s / 3) << dpi;
    EXPECT_GT(maxY - minY, s / 3) << dpi;
    scene.Settings->FRenderQuality = TRenderQuality::rqLower;
    EXPECT_EQ(scene.RenderToPng("axes_quick").Rgb, image.Rgb) << dpi;
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
  }
}

}  // namespace
}  // namespace vrk::plot::renderers
