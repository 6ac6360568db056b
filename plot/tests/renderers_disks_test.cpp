// Disc and sphere renderers: the outline segment count of 2D circles (with
// its floor and ceiling), the passes in which plain and selected discs and
// spheres appear, and picking.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "plot/renderers/disk_renderers.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

// The expected counts are m times the rounded inverse of the factor, held between m and 4096. With
// m = 20, factor 0.5 gives 20 * 2 = 40, while factor 2.0 gives an inverse of 0.5 that rounds to 0,
// so the floor of 20 applies. A symbol keeps m whatever the factor.
TEST(DiskOutline, SegmentCounts) {
  struct Case {
    int m;
    bool asSymbol;
    double factor;
    int segments;
  };
  const Case cases[] = {
      {20, false, 0.5, 40},    {50, false, 0.5, 100}, {20, false, 0.4, 40},  // 2.5 rounds to 2
      {20, false, 1.0, 20},    {20, false, 2.0, 20},  {20, false, 10, 20},   // never fewer than m
      {20, false, 1e-6, 4096}, {20, false, 0, 4096},  {20, true, 1e-6, 20},  // at most 4096
      {50, true, 3, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DiskOutlineSegments(c.m, c.asSymbol, c.factor), c.segments)
        << c.m << " " << c.asSymbol << " " << c.factor;
}

class DiskRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scene.SetUp("disk")) VRK_SKIP_UNLESS_CI() << "no EGL context";
    scene.Camera.TopView();
    scene.Settings->FSymbolSize = 0.1;
  }
  template <class TDisk>
  TDisk* AddDisk(TPlotRecLayer layer) {
    auto disk = std::make_unique<TDisk>();
    const TVrkPoint normal(TVrkPointRec{0, 0, 1});
    disk->SetDiskProperties({0, 0, 0}, 3, true, &normal, true);
    disk->SetColor(0x00C000);
    return scene.Data.Append(std::move(disk), layer);
  }
  // The centre pixel in each pass, and whether it is picked.
  struct TSeen {
    bool Normal, Quick, Export, Picked;
  };
  // The caller must fill background at the same level and camera before adding the record, because
  // each pass is judged by one pixel compared with that image.
  TSeen Look(const TPlotRec* rec) {
    int x = 0, y = 0;
    scene.Renderer->WorldToClient({0, 0, 0}, x, y);
    TSeen seen{};
    // The quality goes back to rqNormal after each image, so one pass cannot leak into the next or
    // into the picking below.
    auto drawn = [&](TRenderQuality quality, const char* name) {
      scene.Settings->FRenderQuality = quality;
      const TRgbImage image = scene.RenderToPng(name);
      scene.Settings->FRenderQuality = TRenderQuality::rqNormal;
      return image.At(x, y) != background.At(x, y);
    };
    seen.Normal = drawn(TRenderQuality::rqNormal, "disk_normal");
    seen.Quick = drawn(TRenderQuality::rqLower, "disk_quick");
    seen.Export = drawn(TRenderQuality::rqBetter, "disk_export");
    const auto hits = scene.Renderer->PlotRecsAt(x, y, 0);
    // Being hit is not enough: the record must come first in the list.
    seen.Picked = !hits.empty() && hits[0] == rec;
    return seen;
  }

  testing::TRendererScene<> scene;
  TRgbImage background;
};

TEST_F(DiskRenderers, PlainDiscsShowInEveryPassSelectedInTheNormalPassOnly) {
  for (int level = 1; level <= 6; ++level) {
    scene.SetLevel(level);
    background = scene.RenderToPng("disk_background");
    const TSeen plain = Look(AddDisk<TPlotRecDisk>(layerStructures));
    EXPECT_TRUE(plain.Normal && plain.Quick && plain.Export && plain.Picked) << "level " << level;
    // Setting the level again starts the selected disc in a scene without the plain one, which
    // would otherwise colour the centre pixel in the quick and export passes and fail the checks
    // below.
    scene.SetLevel(level);
    const TSeen selected = Look(AddDisk<TPlotRecDiskSelected>(layerSelection));
    EXPECT_TRUE(selected.Normal) << "level " << level;
    EXPECT_FALSE(selected.Quick || selected.Export || selected.Picked) << "level " << level;
  }
}

TEST_F(DiskRenderers, SpheresShowInTheNormalPassOnly) {
  // One level is enough here, since the factory table expects the same sphere renderer class at
  // levels 1 to 6.
  scene.SetLevel(5);
  background = scene.RenderToPng("sphere_background");
  auto* sphere = scene.Data.Append(std::make_unique<TPlotRecSphere>(TVrkPointRec{0, 0, 0}, 0.3), layerMain);
  sphere->SetColor(0xFF);
  const TSeen seen = Look(sphere);
  EXPECT_TRUE(seen.Normal);
  EXPECT_FALSE(seen.Quick || seen.Export || seen.Picked);
}

}  // namespace
}  // namespace vrk::plot::renderers
