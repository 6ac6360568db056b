// The material-point bridge: what reaches the renderer object and in which
// order, the mapping functions, and our own renderer object's pixels and
// picks through the 3D scene renderer.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <filesystem>

#include <unistd.h>

#include "plot/opengl/opengl_renderer.h"
#include "plot/plot_errors.h"
#include "plot/plot_rec_symbols.h"
#include "plot/tests/png_file.h"
#include "runtime/user_registry.h"

namespace vrk::plot::opengl {
namespace {

// The wrapper gets its renderer objects from a factory, so the tests have no direct access to
// them; the fake writes its calls here instead. The log is shared by all fakes and must be cleared
// before each step to be checked.
std::vector<std::string> gCalls;

class TFakeMPMRenderer : public IMPMRenderer {
 public:
  std::int32_t RenderCluster(std::uint32_t c, std::int32_t z) override {
    return Log("RenderCluster " + std::to_string(c), z);
  }
  std::int32_t SetResultsHandle(IMPMPointData*, std::int32_t z) override { return Log("SetResultsHandle", z); }
  std::int32_t SetResultIndex(std::uint32_t i, std::int32_t z) override {
    return Log("SetResultIndex " + std::to_string(i), z);
  }
  std::int32_t SetRenderPlotType(std::uint32_t t, std::int32_t z) override {
    return Log("SetRenderPlotType " + std::to_string(t), z);
  }
  std::int32_t SetTensorMode(std::uint32_t m, std::int32_t z) override {
    return Log("SetTensorMode " + std::to_string(m), z);
  }
  std::int32_t SetPicking(const bool& p, std::int32_t z) override {
    return Log(std::string("SetPicking ") + (p ? "1" : "0"), z);
  }
  std::int32_t SetPointSizeInPixels(std::uint32_t s, std::int32_t z) override {
    return Log("SetPointSizeInPixels " + std::to_string(s), z);
  }
  // The colours arrive as a reference to the first float of an array, with n as the number of
  // floats. Index 4 is the first component of the second colour, so this needs a map of at least
  // two colours.
  std::int32_t SetLegend(std::uint32_t i, const float& min, const float& range, const float& colors, std::uint32_t n,
                         std::int32_t z) override {
    return Log("SetLegend " + std::to_string(i) + " " + std::to_string(min) + " " + std::to_string(range) + " " +
                   std::to_string((&colors)[4]) + " " + std::to_string(n),
               z);
  }
  std::int32_t SetClusterColor(std::uint32_t c, const float& r, const float& g, const float& b,
                               std::int32_t z) override {
    return Log("SetClusterColor " + std::to_string(c) + " " + std::to_string(r) + " " + std::to_string(g) + " " +
                   std::to_string(b),
               z);
  }
  std::int32_t SetArrowScaling(const float& s, std::int32_t z) override {
    return Log("SetArrowScaling " + std::to_string(s), z);
  }

 private:
  // Gives a failure code when the trailing reserved argument is not 0, so a wrapper that passes
  // anything else gets an error back.
  static std::int32_t Log(const std::string& text, std::int32_t reserved) {
    gCalls.push_back(text);
    return reserved == 0 ? 0 : -1;
  }
};

// Plays both the results object and its point data, which is why the handle it gives out is the
// object itself.
class TFakeResults : public IMPMResults, public IMPMPointData {
 public:
  std::int32_t GetResultsHandle(IMPMPointData*& handle) override {
    handle = this;
    return 0;
  }
  std::int32_t GetMaterialPointCoordinates(std::uint64_t id, double& x, double& y, double& z) override {
    // Places points along the x axis by id: 4 is at -0.6, 10 at 0, 16 at 0.6 and 20 at 1.0. The
    // pixel and pick tests below rely on these positions.
    x = static_cast<double>(id) * 0.1 - 1;
    y = 0;
    z = 0;
    return 0;
  }
  // Cluster 0: points 1..3 on the x axis; cluster 1: point 20.
  std::int32_t ClusterPoints(std::uint32_t cluster, std::vector<std::uint64_t>& ids, std::vector<float>& xyz) override {
    ids = cluster == 0 ? std::vector<std::uint64_t>{4, 10, 16} : std::vector<std::uint64_t>{20};
    xyz.clear();
    for (std::uint64_t id : ids) {
      double x, y, z;
      GetMaterialPointCoordinates(id, x, y, z);
      xyz.insert(xyz.end(), {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    }
    return 0;
  }
  std::int32_t PointValues(std::uint32_t, std::uint32_t cluster, int components, std::vector<float>& values) override {
    // Must agree with the number of ids ClusterPoints returns for the same cluster.
    const std::size_t n = cluster == 0 ? 3 : 1;
    values.assign(n * components, 0);
    // Only the first component of each point is set; the others keep the 0 from assign.
    for (std::size_t i = 0; i < n; ++i) values[i * components] = static_cast<float>(i);  // 0, 1, 2
    return 0;
  }
};

// Red, green and blue with full opacity, as four components each, so a renderer receives 12
// floats.
TColorMap ThreeColours() { return {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}; }

TEST(MPMRendererWrapper, SettingsReachTheRendererInOrder) {
  TFakeResults results;
  // The factory lets the wrapper create a renderer when it needs one, and a clone create its own.
  TMPMRendererWrapper wrapper(&results, [] { return std::make_unique<TFakeMPMRenderer>(); });
  gCalls.clear();
  wrapper.Render(false);  // no visible cluster: nothing
  EXPECT_TRUE(gCalls.empty());
  wrapper.SetPlotType(mpmrptScalar);
  wrapper.SetResultIdx(7);
  wrapper.SetTensorVisualizationMode(2);
  wrapper.SetPointSize(0.04 / 0.04);
  wrapper.SetArrowScale(0.5);
  wrapper.SetLegendColorMap(ThreeColours(), 10, 40);
  // Clusters count from 1 here but from 0 in the renderer, and the low byte of a colour is red:
  // cluster 2 with 0x0000FF arrives as index 1 with red 1.0. The order given is kept, both for the
  // colours and for rendering.
  wrapper.SetVisibleClusters({{2, 0x0000FF}, {1, 0xFF0000}});
  // Only the cluster colours are passed on at once. The settings made before them are held back
  // until Render.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"SetClusterColor 1 1.000000 0.000000 0.000000",
                                              "SetClusterColor 0 0.000000 0.000000 1.000000"}));
  gCalls.clear();
  wrapper.Render(true);
  // All settings must precede the first RenderCluster. The legend is sent as minimum and range, so
  // 10..40 becomes 10 and 30, and the 12 counts floats, not colours.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"SetResultsHandle", "SetResultIndex 7", "SetRenderPlotType 1",
                                              "SetPointSizeInPixels 20", "SetPicking 1", "SetArrowScaling 0.500000",
                                              "SetTensorMode 2", "SetLegend 7 10.000000 30.000000 0.000000 12",
                                              "RenderCluster 1", "RenderCluster 0"}));
  // A clone carries everything to a new renderer object.
  gCalls.clear();
  auto copy = wrapper.Clone();
  EXPECT_EQ(copy->VisibleClusters().size(), 2u);
  EXPECT_EQ(copy->PointSizeInPixels(), 20u);
  // After SetResults, even with the same object, Render makes no calls, so earlier visible
  // clusters cannot be relied on. The log is cleared in between so that only Render is checked.
  wrapper.SetResults(&results);
  gCalls.clear();
  wrapper.Render(false);
  EXPECT_TRUE(gCalls.empty());
}

TEST(MPMRendererWrapper, SizesErrorsAndMappings) {
  TFakeResults results;
  TMPMRendererWrapper wrapper(&results, [] { return std::make_unique<TFakeMPMRenderer>(); });
  // The sizes tested fit 3 + 17 * size: 0 gives 3, 2 / 17 gives 5, and 1 gave 20 in the test
  // above.
  wrapper.SetPointSize(0);
  EXPECT_EQ(wrapper.PointSizeInPixels(), 3u);
  // Halves round to the even number: 3 * 2.5 = 7.5 becomes 8, while 5 * 2.5 = 12.5 becomes 12
  // further down.
  wrapper.ScalePointSize(2.5);
  EXPECT_EQ(wrapper.PointSizeInPixels(), 8u);
  wrapper.SetPointSize(2.0 / 17);
  EXPECT_EQ(wrapper.PointSizeInPixels(), 5u);
  wrapper.ScalePointSize(2.5);
  EXPECT_EQ(wrapper.PointSizeInPixels(), 12u);
  struct Raise {
    std::function<void()> Call;
    std::string Text;
  };
  const Raise raises[] = {
      {[&] { wrapper.SetPlotType(4); }, "Unsupported enum: 4"},
      {[&] { wrapper.SetTensorVisualizationMode(0); }, "Unsupported enum: 0"},
      {[&] { PlotTypeToMPMPlotType(39); }, "Unsupported contourtype: 39"},
      {[&] {
         // A negative colour value denotes a system colour, which has no red, green and blue parts
         // to pass on.
         wrapper.SetVisibleClusters({{3, -16}});
       },
       "Material-point renderer: cluster 3 has a system colour, not a red-green-blue colour"},
      {[&] {
         // A visible cluster is needed to reach the error, since Render does nothing without one.
         // The missing legend is reported by Render, not by this setter.
         wrapper.SetVisibleClusters({{1, 0}});
         wrapper.Render(false);
       },
       "Material-point renderer: the legend colour map is empty"},
  };
  for (const Raise& r : raises) {
    try {
      r.Call();
      // Reached only if the call did not throw; naming the expected text shows which entry failed.
      ADD_FAILURE() << r.Text;
    } catch (const EPlotError& e) {
      EXPECT_EQ(e.what(), r.Text);
    }
  }
  EXPECT_EQ(PlotTypeToMPMPlotType(ptPlasticPoints), mpmrptNoResult);
  EXPECT_EQ(PlotTypeToMPMPlotType(ptGridArrows), mpmrptVector);
  EXPECT_EQ(PlotTypeToMPMPlotType(ptShadings), mpmrptScalar);
  EXPECT_EQ(PlotTypeToMPMPlotType(ptCenterPrincipalDirections), mpmrptTensor);
  // Indices 1 to 3 pick a single principal component, and the parent type names the quantity it
  // belongs to. The quantity as a whole has index 4, as the last check shows.
  EXPECT_EQ(MPMComponentIndex(model::ctSigmaEffective2), 2);
  EXPECT_EQ(MPMComponentParentType(model::ctSigmaEffective2), model::ctPrincipalEffectiveStress);
  EXPECT_EQ(MPMComponentIndex(model::ctSigmaTotal1), 1);
  EXPECT_EQ(MPMComponentIndex(model::ctdEps3), 3);
  EXPECT_EQ(MPMComponentParentType(model::ctdEps3), model::ctIncPrincipalStrain);
  EXPECT_EQ(MPMComponentIndex(model::ctPrincipalTotalStress), 4);
}

// Our renderer object through the scene renderer.
class OurMPMRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
    folder = std::filesystem::temp_directory_path() / ("vrk_mpm_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    registry = std::make_unique<runtime::TUserRegistry>(folder / "registry.json");
    colors = std::make_unique<TColorManager>(*registry);
    colors->SetColor(0, 0xFFFFFF);
    settings = std::make_unique<TOpenGLRenderSettings>(GetOpenGLSupport(), *registry);
    settings->SetAAMode(TAAModes::aa4x);
    settings->FSymbolSize = 0.01;  // 7-pixel points
    camera.SetDrawingWidth(100);
    camera.SetDrawingHeight(60);
    TBox box;
    box.ExpandToContain(TVrkPointRec{-1, -1, -1});
    box.ExpandToContain(TVrkPointRec{1, 1, 1});
    // A box of -1..1 seen from above spreads the points on the x axis across the image, with point
    // 10 at its centre.
    camera.SetBoundingBox(box);
    camera.TopView();
    // The renderer works with plain pointers to the colours, settings, data, camera, frame and
    // results, so all of them must outlive it.
    renderer = std::make_unique<TOpenGLRenderer>(colors.get(), nullptr, settings.get());
    renderer->SetPlotData(&data);
    renderer->SetPlotWorld(&camera);
    renderer->SetOutputObject(&frame);
    renderer->SetupMPMVisualization(&results);
    renderer->SetVisibleClustersForMPMRenderer({{1, 0x00FFFF}, {2, 0xFF00FF}});
  }
  void TearDown() override {
    // The renderer goes first, while the objects it points to still exist.
    renderer.reset();
    std::filesystem::remove_all(folder);
  }
  testing::TRgbImage RenderToPng(const std::string& name) {
    // The image returned is read back from the written file, so the checks cover the PNG round
    // trip too, and the file remains for inspection.
    renderer->Render();
    EXPECT_TRUE(testing::WritePng(name, frame));
    testing::TRgbImage image;
    EXPECT_TRUE(testing::ReadPng(name, image));
    return image;
  }

  std::filesystem::path folder;
  std::unique_ptr<runtime::TUserRegistry> registry;
  std::unique_ptr<TColorManager> colors;
  std::unique_ptr<TOpenGLRenderSettings> settings;
  TPlotData data;
  TPlotWorldGimbleLockZTop camera;
  TBitmapOutput frame;
  TFakeResults results;
  std::unique_ptr<TOpenGLRenderer> renderer;
};

TEST_F(OurMPMRenderer, PointsInClusterAndLegendColours) {
  const TOpenGLProbeFacts& facts = GetOpenGLSupport().Facts();
  if (facts.VersionMajor * 10 + facts.VersionMinor < 33) VRK_SKIP_UNLESS_CI() << "below OpenGL 3.3";
  renderer->SetMPMParameters(0, mpmrptNoResult, 4, ThreeColours(), 0, 3, 1);
  EXPECT_EQ(renderer->MPMRenderer()->PointSizeInPixels(), 7u);
  testing::TRgbImage image = RenderToPng("gl_mpm_clusters.png");
  int x, y;
  renderer->WorldToClient({0, 0, 0}, x, y);  // point 10 of cluster 1
  // Points are 7 pixels wide, so the pixel at the projected centre lies well inside one, away from
  // edges blended by anti-aliasing.
  EXPECT_EQ(image.At(x, y), 0x00FFFFu);
  renderer->WorldToClient({1.0, 0, 0}, x, y);  // point 20 of cluster 2
  EXPECT_EQ(image.At(x, y), 0xFF00FFu);
  // Scalar: values 0, 1, 2 over a legend 0..3 of three colours.
  renderer->SetMPMParameters(0, mpmrptScalar, 4, ThreeColours(), 0, 3, 1);
  image = RenderToPng("gl_mpm_scalar.png");
  // Each colour covers one unit of 0..3. Values 1 and 2 lie exactly on a boundary and take the
  // band above it, so the three points show red, green and blue from left to right.
  const std::pair<double, std::uint32_t> expected[] = {{-0.6, 0x0000FF}, {0.0, 0x00FF00}, {0.6, 0xFF0000}};
  for (const auto& [wx, colour] : expected) {
    renderer->WorldToClient({wx, 0, 0}, x, y);
    EXPECT_EQ(image.At(x, y), colour) << wx;
  }
}

TEST_F(OurMPMRenderer, PicksMaterialPoints) {
  const TOpenGLProbeFacts& facts = GetOpenGLSupport().Facts();
  if (facts.VersionMajor * 10 + facts.VersionMinor < 33) VRK_SKIP_UNLESS_CI() << "below OpenGL 3.3";
  renderer->SetMPMParameters(0, mpmrptNoResult, 4, ThreeColours(), 0, 3, 1);
  // Draws the scene once before picking from it.
  renderer->Render();
  int x, y;
  renderer->WorldToClient({1.0, 0, 0}, x, y);
  const std::vector<TPlotRec*> hits = renderer->PlotRecsAt(x, y, 1);
  // Must stop the test on failure, because hits[0] is read next.
  ASSERT_FALSE(hits.empty());
  const auto* point = dynamic_cast<const TPlotRecSymbol_MPMPoint*>(hits[0]);
  ASSERT_NE(point, nullptr);
  // The pick returns the point's own id from the results, not its index within the cluster, which
  // would be 0.
  EXPECT_EQ(point->MaterialPointID(), 20u);
  EXPECT_NEAR(point->Position().X(), 1.0, 1e-9);
  // The image corner is far from every point, so a pick radius of 1 must find nothing there.
  EXPECT_TRUE(renderer->PlotRecsAt(2, 2, 1).empty());
}

}  // namespace
}  // namespace vrk::plot::opengl
