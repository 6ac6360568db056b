// Stress-point-collection renderers: one stress point picked out of a
// thousand at every level, levels drawing the same pixels, labels, empty
// collections and the level-6 marks following the 2D zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "model/mesh/stress_point.h"
#include "plot/renderers/stress_point_collection_renderers.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

using testing::TProbe;

class StressPointCollectionRenderers : public testing::RendererFamilyTest {};

std::unique_ptr<TBasePlotRecRenderer> CollectionAtLevel(int level, TRenderer& r) {
  switch (level) {
    case 1: return std::make_unique<TPlotRecStressPointCollectionRenderer1>(r);
    case 2: return std::make_unique<TPlotRecStressPointCollectionRenderer2>(r);
    case 3: return std::make_unique<TPlotRecStressPointCollectionRenderer3>(r);
    case 4: return std::make_unique<TPlotRecStressPointCollectionRenderer4>(r);
    case 5: return std::make_unique<TPlotRecStressPointCollectionRenderer5>(r);
    default: return std::make_unique<TPlotRecStressPointCollectionRenderer6>(r);
  }
}

// A 40 x 25 grid of stress points over -1.8..1.8 x -1.5..1.5 at z = 0.
TPlotRecStressPointCollection* AddGrid(TPlotData& scene, std::vector<std::unique_ptr<model::TStressPoint>>& items) {
  auto collection = std::make_unique<TPlotRecStressPointCollection>();
  for (int j = 0; j < 25; ++j)
    for (int i = 0; i < 40; ++i) {
      const double x = -1.8 + 3.6 * i / 39, y = -1.5 + 3.0 * j / 24;
      items.push_back(std::make_unique<model::TStressPoint>(static_cast<int>(items.size()) + 1, x, y, 0));
      auto sp = std::make_unique<TPlotRecSymbolStressPoint>();
      sp->Position().SetPoint(x, y, 0);
      sp->SetColor(0x30A030);
      sp->SetText(false);
      sp->SetStressPoint(items.back().get(), items.back()->ID());
      collection->Add(std::move(sp));
    }
  return scene.Append(std::move(collection), layerMain);
}

TEST_F(StressPointCollectionRenderers, OneStressPointPickedOutOfAThousand) {
  testing::TRgbImage images[7];
  for (int level = 1; level <= 6; ++level) {
    TPlotData scene;
    std::vector<std::unique_ptr<model::TStressPoint>> items;
    settings->FSymbolSize = 0.012;  // marks a few pixels wide, apart from each other
    MakeScene(
        true, [level](const TPlotRec&, opengl::TOpenGLRenderer& r) { return CollectionAtLevel(level, r); }, 2, 200,
        200);
    renderer->SetPlotData(&scene);
    TPlotRecStressPointCollection* collection = AddGrid(scene, items);
    images[level] = Draw("stresspoints_level" + std::to_string(level));
    for (int index : {0, 517, 999}) {
      const TPlotRecSymbolStressPoint& target = collection->GetStressPoint(index);
      int x, y;
      renderer->WorldToClient(target.Position().AsRec(), x, y);
      bool drawn = false;  // marks of a few pixels: the one under the point or a neighbour
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) drawn |= images[level].At(x + dx, y + dy) != 0xFFFFFFu;
      EXPECT_TRUE(drawn) << level << " " << index;
      const auto hits = renderer->PlotRecsAt(x, y, 1);
      ASSERT_FALSE(hits.empty()) << level << " " << index;
      EXPECT_EQ(hits[0], &target) << level << " " << index;
    }
    renderer.reset();
  }
  // The arrays draw what the immediate mode draws, to the pixel; the shader
  // level lights by fragment and is compared by picking only.
  EXPECT_EQ(testing::DifferentPixels(images[1], images[2]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[4]), 0);
  EXPECT_EQ(testing::DifferentPixels(images[3], images[5]), 0);
}

TEST_F(StressPointCollectionRenderers, EmptyCollectionsAndLabels) {
  MakeScene(true, nullptr);
  renderer->Render();
  TPlotRecStressPointCollection empty;
  for (int level = 1; level <= 6; ++level) {
    auto r = CollectionAtLevel(level, *renderer);
    r->AddPlotRec(&empty);
    renderer->ColorPlotRecRefList().Clear();
    EXPECT_TRUE(FeedbackWorld(2,
                              [&] {
                                r->RenderNormal();
                                r->RenderSelect(true);
                              })
                    .empty())
        << level;
    EXPECT_TRUE(renderer->ColorPlotRecRefList().IsEmpty()) << level;
    EXPECT_FALSE(r->AcceptPlotRec(empty));
  }
  // Labels: a number needs a positive ID and its stress point.
  model::TStressPoint numbered(12, 0, 0, 0), zero(0, 0, 0, 0);
  struct Case {
    const model::TStressPoint* item;
    std::string script;
    std::size_t labels;
  };
  for (const Case& c : {Case{&numbered, "", 1}, Case{&zero, "", 0}, Case{&zero, "S", 0}, Case{nullptr, "S", 0}}) {
    TPlotRecStressPointCollection one;
    auto sp = std::make_unique<TPlotRecSymbolStressPoint>();
    if (c.item) sp->SetStressPoint(c.item, c.item->ID());
    sp->SetScript(c.script);
    one.Add(std::move(sp));
    TProbe<TPlotRecStressPointCollectionRenderer1> r(*renderer);
    r.SetDrawFactor(0.2);
    r.AddPlotRec(&one);
    const auto v = FeedbackWorld(2, [&] { r.RenderNormal(); });
    EXPECT_EQ(v.size(), 24u);  // the octahedron
    EXPECT_EQ(PixelRects.size(), c.labels);
  }
}

TEST_F(StressPointCollectionRenderers, PickingColoursPerLevel) {
  MakeScene(true, nullptr);
  renderer->Render();
  TPlotData scene;
  std::vector<std::unique_ptr<model::TStressPoint>> items;
  TPlotRecStressPointCollection* collection = AddGrid(scene, items);
  TColorPlotRecRefList& table = renderer->ColorPlotRecRefList();
  // Level 3 takes new colours on every first pass, level 5 keeps its first
  // ones until ClearSelection.
  struct Case {
    int level;
    int afterTwoPasses;
  };
  for (const Case& c : {Case{3, 2000}, Case{5, 1000}, Case{6, 1000}}) {
    table.Clear();
    auto r = CollectionAtLevel(c.level, *renderer);
    r->AddPlotRec(collection);
    FeedbackWorld(2, [&] {
      r->RenderSelect(true);
      r->RenderSelect(true);
      r->RenderSelect(false);
    });
    EXPECT_EQ(table.Count(), c.afterTwoPasses) << c.level;
    FeedbackWorld(2, [&] {
      r->ClearSelection();
      r->RenderSelect(true);
      r->Clear();
      r->ClearSelection();
    });
    EXPECT_EQ(table.Count(), c.afterTwoPasses + 1000) << c.level;
  }
}

TEST_F(StressPointCollectionRenderers, ShaderLevelFollowsTheZoomWithoutRebuilding) {
  TPlotData scene;
  std::vector<std::unique_ptr<model::TStressPoint>> items;
  settings->FSymbolSize = 0.05;
  MakeScene(
      false, [](const TPlotRec&, opengl::TOpenGLRenderer& r) { return CollectionAtLevel(6, r); }, 2, 200, 200);
  renderer->SetPlotData(&scene);
  auto collection = std::make_unique<TPlotRecStressPointCollection>();
  items.push_back(std::make_unique<model::TStressPoint>(1, 0, 0, 0));
  auto sp = std::make_unique<TPlotRecSymbolStressPoint>();
  sp->SetColor(0x2020C0);
  sp->SetText(false);
  sp->SetStressPoint(items.back().get(), 1);
  collection->Add(std::move(sp));
  scene.Append(std::move(collection), layerMain);
  auto markPixels = [](const testing::TRgbImage& image) {
    int n = 0;
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) n += image.At(x, y) != 0xFFFFFFu;
    return n;
  };
  const int before = markPixels(Draw("sp_zoom1"));
  ASSERT_GT(before, 20);
  camera->ZoomInfo().SetFactor(2);
  renderer->Prepare(VisChange(vcmZoomChanged));
  const int after = markPixels(Draw("sp_zoom2"));
  // The symbol size is a screen size in 2D: the mark keeps its pixels
  // although its arrays were made at the old zoom.
  EXPECT_NEAR(after, before, before * 0.25);
}

}  // namespace
}  // namespace vrk::plot::renderers
