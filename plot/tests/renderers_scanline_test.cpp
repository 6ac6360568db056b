// The scan-line renderer: which points are marked and how they are
// labelled, and that a switched-off scan line draws nothing.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include "plot/plot_rec_scanline.h"
#include "plot/renderers/scanline_renderer.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

// Tests the marking and label rules as plain functions, then compares whole pictures with and
// without a scan line. The drawing test needs an OpenGL context; the rules do not.
TEST(ScanlinePoints, MarkedPointsAndLabels) {
  struct Case {
    int index;
    std::int32_t id;
    bool marked;
  };
  // Negative ids count only at certain indices: -2 at index 1 and -3 at index 2 are marked, -4 and
  // -5 at the same indices are not.
  for (const Case& c : {Case{0, -1, false}, Case{1, -2, true}, Case{2, -3, true}, Case{1, -4, false},
                        Case{2, -5, false}, Case{3, 0, true}, Case{4, 7, true}})
    EXPECT_EQ(IsMarkedScanPoint(c.index, c.id), c.marked) << c.index << " " << c.id;
  EXPECT_EQ(ScanPointLabel(model::TDataPoint(0, 0, 0, 1.5, -3), false), "Max");
  EXPECT_EQ(ScanPointLabel(model::TDataPoint(0, 0, 0, 1.5, -2), true), "Min");
  // With the flag set, ids from 0 up become letters: 0 gives A, 2 gives C.
  EXPECT_EQ(ScanPointLabel(model::TDataPoint(0, 0, 0, 1.5, 0), true), "A");
  EXPECT_EQ(ScanPointLabel(model::TDataPoint(0, 0, 0, 1.5, 2), true), "C");
  EXPECT_FALSE(ScanPointLabel(model::TDataPoint(0, 0, 0, 1.5, 2), false).empty());
}

TEST(ScanlineRenderer, SwitchedOffDrawsNothing) {
  testing::TRendererScene<> scene;
  if (!scene.SetUp("scan")) VRK_SKIP_UNLESS_CI() << "no EGL context";
  scene.Camera.TopView();
  scene.Settings->FSymbolSize = 0.02;
  for (TScanLineType type : {TScanLineType::sltOFF, TScanLineType::sltMinMax}) {
    // Also drops the scan line of the previous round, so the background below is taken from an
    // empty scene.
    scene.SetLevel(5);
    const TRgbImage background = scene.RenderToPng("scan_background");
    auto scanline = std::make_unique<TPlotRecScanline>();
    model::TDataPoint low(-0.5, 0, 0, 1, 0), high(0.5, 0, 0, 2, 0);
    scanline->CreateMinMaxScanLine(low, high, {0, 0, 1});
    scanline->SetScanLineType(type);
    scene.Data.Append(std::move(scanline), layerScanLine);
    const TRgbImage image = scene.RenderToPng("scan_line");
    // The sltMinMax round is the control: without it, a renderer that never drew would pass.
    EXPECT_EQ(image.Rgb == background.Rgb, type == TScanLineType::sltOFF);
  }
}

}  // namespace
}  // namespace vrk::plot::renderers
