// Node-collection and point-sprite renderers: one node out of 1000 picked
// at every level, the quick pass empty, the sphere precision, the index
// buffer rule, and the disc texture of the 2D dots.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include "model/mesh/node.h"
#include "plot/plot_rec_collections.h"
#include "plot/renderers/node_collection_renderers.h"
#include "plot/renderers/point_sprite_renderers.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

constexpr int kColumns = 40;
constexpr int kRows = 25;

TEST(NodeSpheres, SlicesAndStacksRoundHalfToEven) {
  struct Case {
    int precision, slices, stacks;
  };
  for (const Case& c : {Case{4, 6, 3}, Case{5, 8, 4}, Case{7, 10, 5}, Case{8, 12, 6}, Case{20, 30, 15}}) {
    EXPECT_EQ(NodeSphereSlices(c.precision), c.slices) << c.precision;
    EXPECT_EQ(NodeSphereStacks(c.precision), c.stacks) << c.precision;
  }
}

TEST(DiscTexture, EdgeTexels) {
  EXPECT_TRUE(DiscTexelIsOpaque(0, 128));    // distance 128
  EXPECT_FALSE(DiscTexelIsOpaque(0, 127));   // squared distance 16385
  EXPECT_TRUE(DiscTexelIsOpaque(255, 128));  // distance 127
  EXPECT_TRUE(DiscTexelIsOpaque(128, 128));
  EXPECT_FALSE(DiscTexelIsOpaque(0, 0));
}

template <class TScene>
class NodeCollectionScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scene.SetUp("nodes", 640, 480)) VRK_SKIP_UNLESS_CI() << "no EGL context";
    // Spheres of about 3 pixels radius, 7 pixels apart.
    scene.Settings->FSymbolSize = 0.0115;
    for (int i = 0; i < kColumns * kRows; ++i)
      nodes.emplace_back(i + 1, -0.975 + 0.05 * (i % kColumns), -0.6 + 0.05 * (i / kColumns), 0);
  }
  // 1000 nodes in a grid in z = 0, each with its own colour.
  template <class TCollection>
  TCollection* AddCollection() {
    auto collection = std::make_unique<TCollection>();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      auto symbol = std::make_unique<TPlotRecSymbolNode>();
      symbol->Position().SetPoint(nodes[i].Coord());
      symbol->SetNode(&nodes[i], nodes[i].ID());
      symbol->SetText(false);
      symbol->SetRelativeSize(1);
      symbol->SetColor(static_cast<TColorValue>(0x3050A0 + i));
      collection->Add(std::move(symbol));
    }
    return scene.Data.Append(std::move(collection), layerMain);
  }
  // Picks node "index" at its pixel and checks the hit is its symbol.
  void ExpectPicked(TPlotRecNodeCollection& collection, int index, int level) {
    int x = 0, y = 0;
    scene.Renderer->WorldToClient(collection.GetSymbolNode(index).Position().AsRec(), x, y);
    const auto hits = scene.Renderer->PlotRecsAt(x, y, 0);
    ASSERT_FALSE(hits.empty()) << "level " << level << " node " << index;
    EXPECT_EQ(hits[0], &collection.GetSymbolNode(index)) << "level " << level << " node " << index;
  }

  TScene scene;
  std::vector<model::TNode> nodes;
};

using Nodes3D = NodeCollectionScene<testing::TRendererScene<>>;
using Nodes2D = NodeCollectionScene<testing::TRendererScene<opengl::TOpenGLRenderer2D, TPlotWorld2D>>;

TEST_F(Nodes3D, OneNodeOutOf1000IsPickedAtEveryLevel) {
  scene.Camera.TopView();
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    auto* collection = AddCollection<TPlotRecNodeCollection>();
    scene.Renderer->Render();
    for (int index : {0, 517, 999}) ExpectPicked(*collection, index, level);
    // Absent while the view moves.
    scene.Settings->FRenderQuality = TRenderQuality::rqLower;
    const TRgbImage quick = scene.RenderToPng("nodes_quick");
    scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
    int x = 0, y = 0;
    scene.Renderer->WorldToClient(collection->GetSymbolNode(517).Position().AsRec(), x, y);
    const TRgbImage normal = scene.RenderToPng("nodes_normal");
    EXPECT_NE(normal.At(x, y), quick.At(x, y)) << "level " << level;
  }
}

// The index buffer is used only above 100000 recommended indices; both
// ways draw the same picture.
TEST_F(Nodes3D, IndexBufferOnlyAbove100000) {
  scene.Camera.TopView();
  TRgbImage images[2];
  for (int k = 0; k < 2; ++k) {
    scene.SetLevel(5);
    AddCollection<TPlotRecNodeCollection>();
    scene.Renderer->Render();
    auto* renderer = dynamic_cast<TPlotRecNodeCollectionRenderer5*>(scene.Renderer->PlotRecRendererList()[0].get());
    ASSERT_NE(renderer, nullptr);
    renderer->SetMaxIndices(k == 0 ? 100000 : 100001);
    renderer->Clear();
    images[k] = scene.RenderToPng("nodes_index" + std::to_string(k));
    EXPECT_EQ(renderer->UsesIndexBuffer(), k == 1);
  }
  EXPECT_EQ(images[0].Rgb, images[1].Rgb);
}

TEST_F(Nodes2D, PointSpritesPickOneNodeAtEveryLevel) {
  scene.SetBox({-1, -1, 0}, {1, 1, 0});
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    auto* collection = AddCollection<TPlotRecNodeCollectionPointSprite>();
    scene.Renderer->Render();
    for (int index : {0, 517, 999}) ExpectPicked(*collection, index, level);
  }
}

// Levels 3 to 5 draw each dot in its own node's colour from the array.
TEST_F(Nodes2D, PointSpritesShowTheirNodeColours) {
  scene.SetBox({-1, -1, 0}, {1, 1, 0});
  for (int level = 1; level <= 5; ++level) {
    scene.SetLevel(level);
    auto* collection = AddCollection<TPlotRecNodeCollectionPointSprite>();
    collection->GetSymbolNode(517).SetColor(0x0000FF);
    const TRgbImage image = scene.RenderToPng("sprites_level" + std::to_string(level));
    int x = 0, y = 0;
    scene.Renderer->WorldToClient(collection->GetSymbolNode(517).Position().AsRec(), x, y);
    const std::uint32_t c = image.At(x, y);
    EXPECT_GT(c & 0xFF, 200u) << "level " << level;
    EXPECT_LT((c >> 16) & 0xFF, 100u) << "level " << level;
  }
}

}  // namespace
}  // namespace vrk::plot::renderers
