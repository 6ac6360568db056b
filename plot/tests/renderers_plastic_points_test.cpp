// Plastic-point renderers: the OpenGL 3.3 requirement, the four symbol
// shapes, one instanced draw per colour group and a picking colour per
// symbol.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include "plot/plot_rec_symbols.h"
#include "plot/renderers/plastic_point_renderers.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

using testing::TRgbImage;

// Checks the version rule and the shape geometry directly, then draws small scenes off-screen and
// looks at pixels, draw counts and picks. The fixture opens a scene and sets its level; a test
// then adds points, renders, and only after that asks for the renderer, because rendering is what
// fills the renderer list. Setting the level again drops points and renderers, so a test that
// loops adds new points in each round.
TEST(PlasticPoints, NeedOpenGL33) {
  EXPECT_FALSE(IsOpenGLVersionAtLeast33("3.2 Mesa 23.2.1"));
  EXPECT_FALSE(IsOpenGLVersionAtLeast33("2.1"));
  EXPECT_FALSE(IsOpenGLVersionAtLeast33(""));
  EXPECT_TRUE(IsOpenGLVersionAtLeast33("3.3 (Core Profile)"));
  EXPECT_TRUE(IsOpenGLVersionAtLeast33("4.5 (Compatibility Profile) Mesa 23.2.1"));
  EXPECT_TRUE(IsOpenGLVersionAtLeast33("10.0"));
}

// A renderer that reports a given OpenGL version.
template <class TBase>
class TVersionedRenderer : public TBase {
 public:
  using TBase::TBase;
  // Static because the factory creates the renderers out of the test's reach. It is shared by all
  // objects of one instantiation and outlives a test, so whoever sets it must clear it again.
  static inline std::string Version;
  std::string OpenGLVersion() const override { return Version.empty() ? TBase::OpenGLVersion() : Version; }
};

class TVersionedFactory : public TPlotRecRendererFactoryAbs {
 public:
  explicit TVersionedFactory(TRenderer& renderer) : FRenderer(renderer) {}
  // The record is ignored: whatever is plotted gets the plastic-point renderer, so scenes using
  // this factory should hold only records which that renderer can draw.
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec&) override {
    return std::make_unique<TVersionedRenderer<TPlotRecPlasticPointRenderer>>(FRenderer);
  }

 private:
  TRenderer& FRenderer;
};

class PlasticPointRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings and Renderer exist only once a context was found, so the lines below must not run
    // after a failure.
    if (!scene.SetUp("plastic", 160, 120)) VRK_SKIP_UNLESS_CI() << "no EGL context";
    scene.Camera.TopView();
    scene.Settings->FSymbolSize = 0.05;
    scene.SetLevel(5);
  }
  template <class TPoint>
  TPoint* AddPoint(double x, double y, TColorValue color) {
    auto point = std::make_unique<TPoint>();
    point->Position().SetPoint(TVrkPointRec{x, y, 0});
    point->SetRelativeSize(1);
    point->SetColor(color);
    // The scene data takes ownership; the returned pointer is good until the next SetLevel frees
    // the records.
    return scene.Data.Append(std::move(point), layerMain);
  }
  std::vector<TPlotRecSymbolPlasticPointRect*> AddTwoColours() {
    std::vector<TPlotRecSymbolPlasticPointRect*> points;
    // x runs -0.6, -0.2, 0.2, 0.6 while the two colours alternate. Equal colours are therefore
    // never neighbours, and a renderer that merged only adjacent points would need four draws
    // instead of two.
    for (int i = 0; i < 4; ++i)
      points.push_back(AddPoint<TPlotRecSymbolPlasticPointRect>(-0.6 + 0.4 * i, 0, i % 2 ? 0x0000FF : 0xFF8000));
    return points;
  }
  TPlotRecPlasticPointRenderer* Renderer() {
    // at(0) throws on an empty list, so a frame must have been rendered first.
    return dynamic_cast<TPlotRecPlasticPointRenderer*>(scene.Renderer->PlotRecRendererList().at(0).get());
  }

  testing::TRendererScene<> scene;
};

// Cube 36 vertices, tetrahedra 12, octahedron 24; every face points away
// from the symbol's centre.
TEST_F(PlasticPointRenderers, ShapesPointOutwards) {
  TPlotRecPlasticPointRenderer cube(*scene.Renderer);
  TPlotRecHardeningRenderer up(*scene.Renderer);
  TPlotRecCapRenderer down(*scene.Renderer);
  TPlotRecCapHardeningRenderer octahedron(*scene.Renderer);
  struct Case {
    const TPlotRecPlasticPointRenderer* Renderer;
    std::size_t Vertices;
  };
  for (const Case& c : {Case{&cube, 36}, Case{&up, 12}, Case{&down, 12}, Case{&octahedron, 24}}) {
    const auto shape = c.Renderer->SymbolShape(0.5);
    ASSERT_EQ(shape.size(), c.Vertices);
    TVrkPointRec centre{};
    for (const auto& v : shape) centre = centre + TVrkPointRec{v.Position.X, v.Position.Y, v.Position.Z};
    // The mean of a convex shape's vertices lies inside it even when corners are repeated per
    // triangle, so it can serve as the reference for "outwards".
    centre = (1.0 / shape.size()) * centre;
    for (std::size_t t = 0; t < shape.size(); t += 3) {
      TVrkPointRec mid{};
      for (std::size_t k = t; k < t + 3; ++k)
        mid = mid + TVrkPointRec{shape[k].Position.X, shape[k].Position.Y, shape[k].Position.Z};
      mid = (1.0 / 3) * mid - centre;
      const TVrkPointRec n{shape[t].Normal.X, shape[t].Normal.Y, shape[t].Normal.Z};
      // The normal of the first vertex stands for the whole triangle. A positive dot product means
      // it is less than 90 degrees from the direction centre to face.
      EXPECT_GT(TVrkPointRec::Dot(n, mid), 0) << c.Vertices << " triangle " << t / 3;
    }
  }
  // The upward tetrahedron's apex is on top, the downward one's below.
  auto highest = [](const std::vector<TVertexData>& shape) {
    float z = -1e9f;
    for (const auto& v : shape) z = std::max(z, v.Position.Z);
    return z;
  };
  // 0.70710678 is the square root of 1/2. Positions are floats, hence a tolerance of 1e-6 rather
  // than a tighter one.
  EXPECT_NEAR(highest(up.SymbolShape(1)), 0.7071067811865, 1e-6);
  EXPECT_NEAR(highest(down.SymbolShape(1)), 1, 1e-6);
}

TEST_F(PlasticPointRenderers, OneInstancedDrawPerColourAndAPickingColourPerSymbol) {
  const auto points = AddTwoColours();
  scene.Renderer->Render();
  EXPECT_EQ(scene.Renderer->PlotRecRendererList().size(), 1u);
  EXPECT_EQ(Renderer()->LastDrawCount(), 2);
  for (TPlotRecSymbolPlasticPointRect* point : points) {
    int x = 0, y = 0;
    scene.Renderer->WorldToClient(point->Position().AsRec(), x, y);
    const auto hits = scene.Renderer->PlotRecsAt(x, y, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], point);
  }
  // Four picks have run since the first count. Separate picking colours for four symbols must not
  // split the two colour groups into more draws.
  EXPECT_EQ(Renderer()->LastDrawCount(), 2);
}

// A "3.2" context draws nothing in any pass.
TEST_F(PlasticPointRenderers, OpenGL32DrawsNothing) {
  const TRgbImage background = scene.RenderToPng("plastic_background");
  scene.Renderer->SetRendererFactoryMaker(
      [](opengl::TOpenGLRenderer& r) { return std::make_unique<TVersionedFactory>(r); });
  for (const std::string version : {"3.2 Mesa", ""}) {
    TVersionedRenderer<TPlotRecPlasticPointRenderer>::Version = version;
    scene.SetLevel(5);
    const auto points = AddTwoColours();
    const TRgbImage image = scene.RenderToPng("plastic_" + version);
    // Both checks flip with version.empty(). A set version must leave the background untouched and
    // the pick empty; otherwise the context's real version applies and the points must show, which
    // proves that the replaced factory can draw at all.
    EXPECT_EQ(image.Rgb == background.Rgb, !version.empty()) << version;
    int x = 0, y = 0;
    scene.Renderer->WorldToClient(points[0]->Position().AsRec(), x, y);
    EXPECT_EQ(scene.Renderer->PlotRecsAt(x, y, 0).empty(), !version.empty()) << version;
  }
  // The checks in the loop are all EXPECT, so a failed one still reaches this reset.
  TVersionedRenderer<TPlotRecPlasticPointRenderer>::Version.clear();
}

// Liquefaction points have their own (downward tetrahedron) renderer.
TEST_F(PlasticPointRenderers, LiquefactionPointsGetTheirOwnRenderer) {
  AddPoint<TPlotRecSymbolCap>(0, 0, 0xFF);
  AddPoint<TPlotRecSymbolLiquefaction>(0.5, 0, 0xFF00);
  scene.Renderer->Render();
  // Different colours alone would share one renderer, as the two-colour test shows, so the second
  // renderer comes from the record type.
  ASSERT_EQ(scene.Renderer->PlotRecRendererList().size(), 2u);
  // The cast also accepts derived classes, so this holds for both renderers whatever their order.
  for (const auto& renderer : scene.Renderer->PlotRecRendererList())
    EXPECT_NE(dynamic_cast<TPlotRecCapRenderer*>(renderer.get()), nullptr);
}

}  // namespace
}  // namespace vrk::plot::renderers
