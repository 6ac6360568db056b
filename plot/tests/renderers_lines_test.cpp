// Line and line-piece renderers drawn off-screen at every hardware level:
// the same picture at every level, batching by colour (and at level 3 and
// above by style and width), picking of lines with an element side, and
// passes in which nothing is drawn.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include "model/elem_side.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_geometry.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

class LineRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scene.SetUp("line")) VRK_SKIP_UNLESS_CI() << "no EGL context";
    scene.Camera.TopView();
  }
  // Coordinates are exact in single precision, so every level rasterizes
  // the same pixels.
  TPlotRecLine* AddLine(double y, TColorValue color, double width, const model::T3DElemSide* side,
                        TPenStyle style = TPenStyle::psSolid, TPlotRecLayer layer = layerMain) {
    auto line = std::make_unique<TPlotRecLine>();
    line->SetLineProperties({-0.75, y, 0}, {0.75, y + 0.125, 0}, style);
    line->SetColor(color);
    line->SetLineWidth(width);
    line->SetElemSide(side);
    return scene.Data.Append(std::move(line), layer);
  }
  std::vector<TPlotRecLine*> AddLines() {
    std::vector<TPlotRecLine*> lines;
    for (int i = 0; i < 6; ++i) lines.push_back(AddLine(-0.75 + 0.25 * i, i % 2 ? 0x0000FF : 0x00AA00, 3, &side));
    return lines;
  }
  TPlotRecLinePieces* AddPieces(bool transparent) {
    auto pieces = std::make_unique<TPlotRecLinePieces>();
    for (int i = 0; i < 6; ++i)
      pieces->AddLine({-0.75, -0.75 + 0.25 * i, 0}, {0.75, -0.5 + 0.25 * i, 0},
                      static_cast<std::int32_t>(0x102030 * (i + 1)), nullptr);
    pieces->SetLineWidth(2);
    pieces->SetIsTransparent(transparent);
    return scene.Data.Append(std::move(pieces), layerMain);
  }
  void Midpoint(const TPlotRecLine& line, int& x, int& y) {
    const TVrkPointRec& a = line.StartPoint();
    const TVrkPointRec& b = line.EndPoint();
    scene.Renderer->WorldToClient({(a.X + b.X) / 2, (a.Y + b.Y) / 2, 0}, x, y);
  }

  testing::TRendererScene<> scene;
  model::T3DElemSide side{model::esBeam, 1};
};

TEST_F(LineRenderers, EveryLevelDrawsTheSamePixelsAndPicksEachLine) {
  TRgbImage reference;
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    const auto lines = AddLines();
    const TRgbImage image = scene.RenderToPng("lines_level" + std::to_string(level));
    if (level == 1)
      reference = image;
    else
      EXPECT_EQ(image.Rgb, reference.Rgb) << "level " << level;
    for (TPlotRecLine* line : lines) {
      int x = 0, y = 0;
      Midpoint(*line, x, y);
      const auto hits = scene.Renderer->PlotRecsAt(x, y, 1);
      ASSERT_FALSE(hits.empty()) << "level " << level;
      EXPECT_EQ(hits[0], line) << "level " << level;
    }
  }
}

// One colour, two widths: one renderer at levels 1 and 2, two above.
TEST_F(LineRenderers, WidthsSplitBatchesFromLevel3) {
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    AddLine(0, 0xFF, 1, &side);
    AddLine(0.25, 0xFF, 4, &side);
    scene.Renderer->Render();
    EXPECT_EQ(scene.Renderer->PlotRecRendererList().size(), level <= 2 ? 1u : 2u) << "level " << level;
  }
}

// Width 0 draws one pixel wide, like width 1.
TEST_F(LineRenderers, WidthZeroDrawsOnePixel) {
  for (int level = 1; level <= 5; ++level) {
    TRgbImage images[2];
    for (int k = 0; k < 2; ++k) {
      scene.SetLevel(level);
      AddLine(0, 0xFF, k, &side);
      images[k] = scene.RenderToPng("width" + std::to_string(k));
    }
    EXPECT_EQ(images[0].Rgb, images[1].Rgb) << "level " << level;
  }
}

// From level 3 a batch whose first line has no element side is not picked.
TEST_F(LineRenderers, BatchWithoutSideOnItsFirstLineIsNotPickedFromLevel3) {
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    AddLine(-0.5, 0xFF, 3, nullptr);
    TPlotRecLine* second = AddLine(0.25, 0xFF, 3, &side);
    scene.Renderer->Render();
    int x = 0, y = 0;
    Midpoint(*second, x, y);
    EXPECT_EQ(scene.Renderer->PlotRecsAt(x, y, 1).empty(), level >= 3) << "level " << level;
  }
}

// A dashed line is picked along its gaps too and keeps its style.
TEST_F(LineRenderers, DashedLineIsPickedSolid) {
  scene.SetLevel(1);
  TPlotRecLine* line = AddLine(0, 0xFF, 3, &side, TPenStyle::psDot);
  scene.Renderer->Render();
  int hits = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  scene.Renderer->WorldToClient(line->StartPoint(), x0, y0);
  scene.Renderer->WorldToClient(line->EndPoint(), x1, y1);
  const int steps = 20;
  for (int k = 1; k < steps; ++k) {
    const int x = x0 + (x1 - x0) * k / steps, y = y0 + (y1 - y0) * k / steps;
    hits += !scene.Renderer->PlotRecsAt(x, y, 1).empty();
  }
  EXPECT_EQ(hits, steps - 1);
  EXPECT_EQ(line->LineStyle(), TPenStyle::psDot);
}

TEST_F(LineRenderers, QuickPassIn3DDrawsNoLines) {
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    const TRgbImage background = scene.RenderToPng("quick_background");
    AddLines();
    scene.Settings->FRenderQuality = TRenderQuality::rqLower;
    const TRgbImage quick = scene.RenderToPng("quick_lines");
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
    EXPECT_EQ(quick.Rgb, background.Rgb) << "level " << level;
  }
}

// Opaque pieces look the same at every level, are never picked and never
// drawn in the quick pass.
TEST_F(LineRenderers, LinePiecesAtEveryLevel) {
  TRgbImage reference;
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    const TRgbImage background = scene.RenderToPng("pieces_background");
    TPlotRecLinePieces* pieces = AddPieces(false);
    const TRgbImage image = scene.RenderToPng("pieces_level" + std::to_string(level));
    if (level == 1) reference = image;
    EXPECT_EQ(image.Rgb, reference.Rgb) << "level " << level;
    EXPECT_NE(image.Rgb, background.Rgb);
    int x = 0, y = 0;
    scene.Renderer->WorldToClient({0, -0.625 + 0.25 * 2, 0}, x, y);
    EXPECT_TRUE(scene.Renderer->PlotRecsAt(x, y, 2).empty()) << "level " << level;
    scene.Settings->FRenderQuality = TRenderQuality::rqLower;
    EXPECT_EQ(scene.RenderToPng("pieces_quick").Rgb, background.Rgb) << "level " << level;
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
    (void)pieces;
  }
}

// Transparent pieces: alpha 89 in immediate mode (levels 1, 2), 204 from
// the record's colour array (levels 3 to 5).
TEST_F(LineRenderers, TransparentPiecesBlendByLevel) {
  TRgbImage images[6];
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    AddPieces(true);
    images[level] = scene.RenderToPng("pieces_alpha" + std::to_string(level));
  }
  EXPECT_EQ(images[2].Rgb, images[1].Rgb);
  EXPECT_NE(images[3].Rgb, images[1].Rgb);
  EXPECT_EQ(images[4].Rgb, images[3].Rgb);
  EXPECT_EQ(images[5].Rgb, images[3].Rgb);
}

}  // namespace
}  // namespace vrk::plot::renderers
