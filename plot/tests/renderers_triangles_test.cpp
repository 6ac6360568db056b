// Single and batched triangle renderers drawn off-screen through the scene
// renderer at every hardware level: the same opaque scene gives the same
// pixels at every level, picking finds each triangle by its own colour, and
// the cases where the levels differ by design.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <set>

#include "model/elem_side.h"
#include "model/elements/soil_elem_2d.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_geometry.h"
#include "plot/renderers/tris_renderers.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

constexpr int kGrid = 4;

TColorValue GridColour(int i, int j) {
  return static_cast<TColorValue>((40 + 50 * i) | ((200 - 40 * j) << 8) | ((60 + 30 * (i + j)) << 16));
}

// Corner (i, j) of the grid over [-0.8, 0.8]^2 in the plane z = 0.
TVrkPointRec GridPoint(int i, int j) { return {-0.8 + 1.6 * i / kGrid, -0.8 + 1.6 * j / kGrid, 0}; }

class TriangleRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scene.SetUp("tri")) VRK_SKIP_UNLESS_CI() << "no EGL context";
    scene.Camera.TopView();
    sides.reserve(2 * kGrid * kGrid);
    for (int k = 0; k < 2 * kGrid * kGrid; ++k) sides.emplace_back(model::esSoil_Tr_Front, k + 1);
  }
  // Two triangles per grid cell, each with its own colour, as single
  // triangle records (with element sides when "withSides").
  std::vector<TPlotRecTriangle*> AddTriangles(bool withSides) {
    std::vector<TPlotRecTriangle*> added;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const TColorValue c = GridColour(i, j);
        const int k = 2 * (i * kGrid + j);
        added.push_back(scene.Data.Append(
            std::make_unique<TPlotRecTriangle>(GridPoint(i, j), GridPoint(i + 1, j), GridPoint(i + 1, j + 1), c, false,
                                               false, withSides ? &sides[k] : nullptr),
            layerMain));
        added.push_back(scene.Data.Append(
            std::make_unique<TPlotRecTriangle>(GridPoint(i, j), GridPoint(i + 1, j + 1), GridPoint(i, j + 1),
                                               c ^ 0x202020, false, false, withSides ? &sides[k + 1] : nullptr),
            layerMain));
      }
    return added;
  }
  // The same triangles in one batch with one normal.
  TPlotRecTris* AddBatch(bool oneNormal, bool withSides) {
    auto tris = std::make_unique<TPlotRecTris>(false, false, oneNormal);
    if (oneNormal) tris->SetNormal({0, 0, 1});
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const TColorValue c = GridColour(i, j);
        const int k = 2 * (i * kGrid + j);
        tris->AddNormaledTri(GridPoint(i, j), GridPoint(i + 1, j), GridPoint(i + 1, j + 1), {0, 0, 1}, {0, 0, 1},
                             {0, 0, 1}, c, withSides ? &sides[k] : nullptr);
        tris->AddNormaledTri(GridPoint(i, j), GridPoint(i + 1, j + 1), GridPoint(i, j + 1), {0, 0, 1}, {0, 0, 1},
                             {0, 0, 1}, c ^ 0x202020, withSides ? &sides[k + 1] : nullptr);
      }
    return scene.Data.Append(std::move(tris), layerMain);
  }
  // The client pixel of the centroid of a triangle.
  void Centroid(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c, int& x, int& y) {
    scene.Renderer->WorldToClient({(a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3, 0}, x, y);
  }
  int CountColoured(const TRgbImage& image) {
    int n = 0;
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) n += image.At(x, y) != image.At(0, 0);
    return n;
  }

  testing::TRendererScene<> scene;
  std::vector<model::T3DElemSide> sides;
};

TEST_F(TriangleRenderers, EveryLevelDrawsTheSamePixels) {
  TRgbImage reference;
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    AddTriangles(true);
    const TRgbImage image = scene.RenderToPng("triangles_level" + std::to_string(level));
    if (level == 1) {
      reference = image;
      // Most of the grid is drawn (it covers 0.8 of the view's width).
      ASSERT_GT(CountColoured(image), image.Width * image.Height / 4);
      continue;
    }
    EXPECT_EQ(image.Rgb, reference.Rgb) << "level " << level;
  }
}

TEST_F(TriangleRenderers, BatchAtEveryLevelDrawsTheSamePixelsAsSingleTriangles) {
  scene.SetLevel(1);
  AddTriangles(false);
  const TRgbImage reference = scene.RenderToPng("tris_reference");
  for (int level = 1; level <= 6; ++level) {
    for (bool oneNormal : {true, false}) {
      scene.SetLevel(level);
      // Without element sides level 6 draws untextured.
      AddBatch(oneNormal, false);
      const TRgbImage image = scene.RenderToPng("tris_level" + std::to_string(level));
      EXPECT_EQ(image.Rgb, reference.Rgb) << "level " << level << (oneNormal ? " one normal" : " normals");
    }
  }
}

TEST_F(TriangleRenderers, PickingFindsEachTriangle) {
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    const auto triangles = AddTriangles(true);
    const TRgbImage before = scene.RenderToPng("picking_level" + std::to_string(level));
    for (TPlotRecTriangle* triangle : triangles) {
      int x = 0, y = 0;
      Centroid(triangle->P1(), triangle->P2(), triangle->P3(), x, y);
      const auto hits = scene.Renderer->PlotRecsAt(x, y, 0);
      ASSERT_EQ(hits.size(), 1u) << "level " << level;
      EXPECT_EQ(hits[0], triangle) << "level " << level;
    }
    // A wider pick at a grid corner meets the four cells around it, nearest
    // first; the picture drawn after the picks is the whole picture again.
    int x = 0, y = 0;
    scene.Renderer->WorldToClient(GridPoint(2, 2), x, y);
    const auto around = scene.Renderer->PlotRecsAt(x, y, 3);
    EXPECT_GE(std::set<TPlotRec*>(around.begin(), around.end()).size(), 4u) << "level " << level;
    EXPECT_EQ(scene.RenderToPng("picking_after_level" + std::to_string(level)).Rgb, before.Rgb) << "level " << level;
  }
}

TEST_F(TriangleRenderers, BatchPickingFindsEachTriangleAsSubItem) {
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    TPlotRecTris* tris = AddBatch(false, true);
    scene.Renderer->Render();
    for (int i = 0; i < tris->Count(); ++i) {
      const float* v = tris->GetVectorPointer() + 9 * i;
      int x = 0, y = 0;
      Centroid({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, x, y);
      const auto hits = scene.Renderer->PlotRecsAt(x, y, 0);
      ASSERT_EQ(hits.size(), 1u) << "level " << level << " triangle " << i;
      const auto* dummy = dynamic_cast<const TTriDummyPlotRecs*>(hits[0]);
      ASSERT_NE(dummy, nullptr);
      EXPECT_EQ(dummy->Index(), i) << "level " << level;
    }
  }
}

// Levels 1 and 2 pick only what stands for an element side; levels 3 and
// above pick every triangle.
TEST_F(TriangleRenderers, TrianglesWithoutElementSideArePickedFromLevel3) {
  for (int level = 1; level <= 6; ++level) {
    for (bool batch : {false, true}) {
      scene.SetLevel(level);
      TVrkPointRec a, b, c;
      if (batch) {
        const float* v = AddBatch(true, false)->GetVectorPointer();
        a = {v[0], v[1], v[2]}, b = {v[3], v[4], v[5]}, c = {v[6], v[7], v[8]};
      } else {
        const TPlotRecTriangle* t = AddTriangles(false).front();
        a = t->P1(), b = t->P2(), c = t->P3();
      }
      scene.Renderer->Render();
      int x = 0, y = 0;
      Centroid(a, b, c, x, y);
      EXPECT_EQ(scene.Renderer->PlotRecsAt(x, y, 0).size(), level >= 3 ? 1u : 0u)
          << "level " << level << (batch ? " batch" : " single");
    }
  }
}

TEST_F(TriangleRenderers, PhreaticLevelIsNeverPickedNorDrawnQuick) {
  const model::T3DElemSide phreatic(model::esPhreaticSurface, 1);
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    const TRgbImage background = scene.RenderToPng("phreatic_background");
    auto tris = std::make_unique<TPlotRecTris>(false, false, true);
    tris->SetNormal({0, 0, 1});
    tris->AddNormaledTri({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {}, {}, {}, 0x00FF00, &phreatic);
    ASSERT_TRUE(IsPhreaticLevel(*tris));
    scene.Data.Append(std::move(tris), layerMain);
    const TRgbImage normal = scene.RenderToPng("phreatic_normal");
    int x = 0, y = 0;
    scene.Renderer->WorldToClient({0.5, -0.5, 0}, x, y);
    EXPECT_NE(normal.At(x, y), background.At(x, y)) << "level " << level;
    EXPECT_TRUE(scene.Renderer->PlotRecsAt(x, y, 0).empty()) << "level " << level;
    scene.Settings->FRenderQuality = TRenderQuality::rqLower;
    const TRgbImage quick = scene.RenderToPng("phreatic_quick");
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
    EXPECT_EQ(quick.At(x, y), background.At(x, y)) << "level " << level;
  }
}

// An area-text-only face is filled from the arrays at level 3 and above,
// but not in immediate mode.
TEST_F(TriangleRenderers, TextOnlyTriangleIsFilledFromLevel3) {
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    const TRgbImage background = scene.RenderToPng("textonly_background");
    TPlotRecTriangle* t = AddTriangles(true).front();
    t->SetAreaFormat(TAreaFormat::afTextOnly);
    const TRgbImage image = scene.RenderToPng("textonly");
    int x = 0, y = 0;
    Centroid(t->P1(), t->P2(), t->P3(), x, y);
    EXPECT_EQ(image.At(x, y) != background.At(x, y), level >= 3) << "level " << level;
    // Picked at every level.
    EXPECT_EQ(scene.Renderer->PlotRecsAt(x, y, 0).size(), 1u) << "level " << level;
  }
}

// Opaque and transparent triangles share a renderer only from level 3.
TEST_F(TriangleRenderers, TransparencySplitsBatchesOnlyAtLevels1And2) {
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    auto triangles = AddTriangles(true);
    triangles[1]->SetIsTransparent(true);
    scene.Renderer->Render();
    // At levels 1 and 2 the third (opaque) triangle joins the first.
    const std::size_t expected = level <= 2 ? 2 : 1;
    EXPECT_EQ(scene.Renderer->PlotRecRendererList().size(), expected) << "level " << level;
  }
}

// A highlight (in the selection layer, so it cannot join the plain
// triangles' renderer) is drawn over its face in the normal pass only.
TEST_F(TriangleRenderers, SelectedTriangleShowsOnlyInTheNormalPass) {
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    TPlotRecTriangle* face = AddTriangles(true).front();
    scene.Data.Append(std::make_unique<TPlotRecTriangleSelected>(face->P1(), face->P2(), face->P3(), 0x00FFFF, false,
                                                                 false, &sides[0]),
                      layerSelection);
    int x = 0, y = 0;
    Centroid(face->P1(), face->P2(), face->P3(), x, y);
    const TRgbImage normal = scene.RenderToPng("selected_normal");
    scene.Settings->FRenderQuality = TRenderQuality::rqLower;
    const TRgbImage quick = scene.RenderToPng("selected_quick");
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
    EXPECT_NE(normal.At(x, y), quick.At(x, y)) << "level " << level;
    const auto hits = scene.Renderer->PlotRecsAt(x, y, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], face) << "level " << level;
  }
}

// Level 6 textures soil faces only; structure faces look as at level 5.
TEST_F(TriangleRenderers, Level6TexturesSoilFacesOnly) {
  model::TSoilElem2D6Node soil(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(0));
  for (auto& side : sides) side.SetSoilElem(&soil, 1, 1);
  std::vector<model::T3DElemSide> structureSides(2 * kGrid * kGrid, model::T3DElemSide(model::esPlate, 1));
  TRgbImage images[2][2];  // [level 5, 6][structure, soil]
  for (int level : {5, 6}) {
    for (bool soilFaces : {false, true}) {
      scene.SetLevel(level);
      if (!soilFaces) sides.swap(structureSides);
      AddBatch(false, true);
      images[level - 5][soilFaces] = scene.RenderToPng("level6_" + std::to_string(level));
      if (!soilFaces) sides.swap(structureSides);
    }
  }
  EXPECT_EQ(images[1][0].Rgb, images[0][0].Rgb);
  EXPECT_EQ(images[0][1].Rgb, images[0][0].Rgb);
  EXPECT_NE(images[1][1].Rgb, images[0][1].Rgb);
}

}  // namespace
}  // namespace vrk::plot::renderers
