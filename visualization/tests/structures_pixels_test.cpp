// Structure plots rendered off screen (EGL) and read back from PNG files
// with libpng: the distribution diagram of a horizontal 2D plate whose
// normal force falls from +10 to -10, and the contour shading of a 3D
// plate whose value grows with x.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_surfaces.h"
#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/tests/renderers_scene.h"
#include "visualization/tests/structure_scene.h"

namespace vrk::visualization::structure_test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;

TEST(StructurePixels, ADiagramChangingSignFillsTwoTrianglesOnOppositeSidesOfThePlate) {
  plot::testing::TRendererScene<plot::opengl::TOpenGLRenderer2D, plot::TPlotWorld2D> render;
  if (!render.SetUp("structures2d", kWidth, kHeight)) {
    VRK_SKIP_UNLESS_CI() << "no off-screen OpenGL context";
    return;
  }
  TStructureScene scene(false, model::ct2DNx, {model::esPlate}, model::sgForce);
  model::TNode* a = &scene.Node(0, 0);
  model::TNode* b = &scene.Node(8, 0);
  auto& plate = scene.Add(std::make_unique<model::TStructurePlate2D>(1, 2), {a, b}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  scene.Results.NodeValues[{&plate, a->ID(), model::ct2DNx}] = 10;
  scene.Results.NodeValues[{&plate, b->ID(), model::ct2DNx}] = -10;
  scene.SetScale(0.15);
  scene.Show({0});
  scene.Build(plot::ptDistribution);
  render.Colors->Assign(scene.Project.Colors);
  render.Colors->SetColor(0, plot::testing::kSceneBackground);
  render.SetBox({-1, -2.5, 0}, {9, 2.5, 0});
  // The default level of the settings; switching frees the scene's own
  // (empty) records, then the renderer draws the builder's.
  render.SetLevel(render.Settings->HardwareMode());
  render.Renderer->SetPlotData(scene.Data.get());
  const plot::testing::TRgbImage image = render.RenderToPng("diagram2d");
  ASSERT_EQ(image.Width, kWidth);

  // Where the plate lies on the picture.
  int left, row, right, rowRight;
  render.Renderer->WorldToClient({0, 0, 0}, left, row);
  render.Renderer->WorldToClient({8, 0, 0}, right, rowRight);
  ASSERT_EQ(row, rowRight);
  ASSERT_GT(right - left, 100);
  // The diagram's edge (1.5 at x = 0 down to -1.5 at x = 8) in pixels.
  int unused, top;
  render.Renderer->WorldToClient({0, 1.5, 0}, unused, top);
  const double pixelsPerUnit = (row - top) / 1.5;
  const auto saturated = [&image](int x, int y) {
    const std::uint32_t p = image.At(x, y);
    const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) > 130;
  };
  const auto nearer = [&image](int x, int y, plot::TColorValue a, plot::TColorValue b) {
    const auto distance = [&](plot::TColorValue c) {
      double d = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const double u = (image.At(x, y) >> shift) & 0xFF, v = (static_cast<std::uint32_t>(c) >> shift) & 0xFF;
        d += (u - v) * (u - v);
      }
      return d;
    };
    return distance(a) < distance(b);
  };
  const plot::TColorValue positive = scene.Project.Colors.GetColor(74);
  const plot::TColorValue negative = scene.Project.Colors.GetColor(75);
  const int middle = (left + right) / 2;
  int checked = 0;
  // Away from the ends, whose node symbols cover a few columns, and from
  // the pipe along the plate (3 px).
  for (int x = left + 6; x <= right - 6; ++x) {
    const double worldX = 8.0 * (x - left) / (right - left);
    const double expected = std::fabs(1.5 * (1 - worldX / 4)) * pixelsPerUnit;
    // The farthest drawn pixel above and below the plate.
    int above = 0, below = 0;
    for (int y = row - 1; y >= 0 && saturated(x, y); --y) above = row - y;
    for (int y = row + 1; y < image.Height && saturated(x, y); ++y) below = y - row;
    if (x < middle - 3) {
      EXPECT_NEAR(above, expected, 1.0) << "column " << x;
      EXPECT_LE(below, 2) << "column " << x;
      if (above > 4) {
        EXPECT_TRUE(nearer(x, row - above / 2, positive, negative)) << "column " << x;
      }
    } else if (x > middle + 3) {
      EXPECT_NEAR(below, expected, 1.0) << "column " << x;
      EXPECT_LE(above, 2) << "column " << x;
      if (below > 4) {
        EXPECT_TRUE(nearer(x, row + below / 2, negative, positive)) << "column " << x;
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(StructurePixels, AContourShadedPlateShowsTheLegendColoursInOrderAlongX) {
  plot::testing::TRendererScene<> render;
  if (!render.SetUp("structures3d", kWidth, kHeight)) {
    VRK_SKIP_UNLESS_CI() << "no off-screen OpenGL context";
    return;
  }
  TStructureScene scene(true, model::ctUx, {model::esPlate}, model::sgDeformation);
  const auto triangle = [&scene](std::int32_t id, const TVrkPointRec& c0, const TVrkPointRec& c1,
                                 const TVrkPointRec& c2) {
    const auto mid = [](const TVrkPointRec& p, const TVrkPointRec& q) { return 0.5 * (p + q); };
    std::vector<model::TNode*> nodes;
    for (const TVrkPointRec& p : {c0, mid(c0, c1), c1, mid(c1, c2), c2, mid(c2, c0)})
      nodes.push_back(&scene.Node(p.X, p.Y, p.Z));
    scene.Add(std::make_unique<model::TStructurePlate>(id), nodes, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  };
  triangle(1, {0, 0, 0}, {8, 0, 0}, {8, 2, 0});
  triangle(2, {0, 0, 0}, {8, 2, 0}, {0, 2, 0});
  scene.Results.Field = [](model::TContourType, const model::TStructure&, const model::TNode& node) {
    return node.Coord().X;
  };
  scene.Display.SetMinMaxLocked(true);
  plot::TLegendData& legend = scene.Display.LegendData();
  legend.SetMinMaxValues(0, 8);
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(4);
  legend.SetMinValue(0);
  legend.SetMaxValue(8);
  scene.Show({0, 1});
  scene.Build(plot::ptShadings);
  render.Colors->Assign(scene.Project.Colors);
  render.Colors->SetColor(0, plot::testing::kSceneBackground);
  render.SetBox({-0.5, -1, -1}, {8.5, 3, 1});
  render.Camera.TopView();
  // The default level of the settings; switching frees the scene's own
  // (empty) records, then the renderer draws the builder's.
  render.SetLevel(render.Settings->HardwareMode());
  render.Renderer->SetPlotData(scene.Data.get());
  const plot::testing::TRgbImage image = render.RenderToPng("shading3d");

  // Lighting shades the faces: each pixel is given the legend interval
  // whose colour is nearest.
  std::vector<plot::TColorValue> colours;
  for (int i = 0; i < legend.NumberIntervals(); ++i) colours.push_back(legend.ContourIntervalArray()[i].Color);
  const auto nearest = [&colours](std::uint32_t pixel) {
    int best = -1;
    double bestDistance = 1e9;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      double d = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const double p = (pixel >> shift) & 0xFF, c = (static_cast<std::uint32_t>(colours[i]) >> shift) & 0xFF;
        d += (p - c) * (p - c);
      }
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    return bestDistance < 60.0 * 60.0 ? best : -1;
  };
  const int row = image.Height / 2;
  std::vector<int> sequence;
  for (int x = 0; x < image.Width; ++x) {
    const int band = nearest(image.At(x, row));
    if (band >= 0 && (sequence.empty() || sequence.back() != band)) sequence.push_back(band);
  }
  // Along x the bands come in the legend's order (left to right or, seen
  // from below, right to left).
  if (!sequence.empty() && sequence.front() > sequence.back()) std::reverse(sequence.begin(), sequence.end());
  EXPECT_EQ(sequence, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace vrk::visualization::structure_test
