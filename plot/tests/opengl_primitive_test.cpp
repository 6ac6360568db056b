// The OpenGL primitive-renderer base (colours, picking colours, stipples,
// cones through GL feedback, shaders) and the 2D scene renderer.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <filesystem>

#include <unistd.h>

#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/plot_errors.h"
#include "plot/tests/png_file.h"
#include "plot/tests/quad_test_renderer.h"
#include "runtime/user_registry.h"

namespace vrk::plot::opengl {
namespace {

using testing::TQuadTestRenderer;
using testing::TTestQuad;

// A scene renderer of each kind over a small off-screen image.
template <class TSceneRenderer, class TCamera>
class SceneFixture : public ::testing::Test {
 protected:
  // Members are built in dependency order: the renderer takes raw pointers to the colours and
  // settings, then to the data, camera and frame, so these must exist first and outlive it.
  void SetUp() override {
    if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
    folder = std::filesystem::temp_directory_path() / ("vrk_glp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    registry = std::make_unique<runtime::TUserRegistry>(folder / "registry.json");
    colors = std::make_unique<TColorManager>(*registry);
    // Colour 0 is the background here, and DrawsAndPicksFlat expects it as white pixels.
    colors->SetColor(0, 0xFFFFFF);
    settings = std::make_unique<TOpenGLRenderSettings>(GetOpenGLSupport(), *registry);
    // Without anti-aliasing a pixel holds exactly one colour, so tests can compare pixels for
    // equality.
    settings->SetAAMode(TAAModes::aaNone);
    camera.SetDrawingWidth(100);
    camera.SetDrawingHeight(50);
    renderer = std::make_unique<TSceneRenderer>(colors.get(), nullptr, settings.get());
    renderer->SetRendererFactoryMaker([](TOpenGLRenderer& r) { return std::make_unique<testing::TQuadFactory>(r); });
    renderer->SetPlotData(&data);
    renderer->SetPlotWorld(&camera);
    renderer->SetOutputObject(&frame);
  }
  void TearDown() override {
    // The renderer goes first because it still points at the other members.
    renderer.reset();
    std::filesystem::remove_all(folder);
  }
  void SetBox(TVrkPointRec lo, TVrkPointRec hi) {
    TBox box;
    box.ExpandToContain(lo);
    box.ExpandToContain(hi);
    camera.SetBoundingBox(box);
  }
  // The corners run counter-clockwise seen from +z. The data takes ownership of the quad, and the
  // returned pointer serves only for comparison with picking hits.
  TTestQuad* AddQuad(double x0, double y0, double x1, double y1, TColorValue color) {
    return data.Append(
        std::make_unique<TTestQuad>(
            std::array<TVrkPointRec, 4>{TVrkPointRec{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, color),
        layerMain);
  }

  std::filesystem::path folder;
  std::unique_ptr<runtime::TUserRegistry> registry;
  std::unique_ptr<TColorManager> colors;
  std::unique_ptr<TOpenGLRenderSettings> settings;
  TPlotData data;
  TCamera camera;
  TBitmapOutput frame;
  std::unique_ptr<TSceneRenderer> renderer;
};

using PrimitiveBase = SceneFixture<TOpenGLRenderer, TPlotWorldGimbleLockZTop>;
using Renderer2D = SceneFixture<TOpenGLRenderer2D, TPlotWorld2D>;

// Every vertex OpenGL reports in feedback mode while "draw" runs, in
// window coordinates (x, y, depth).
std::vector<TVrkPointRec> Feedback(const std::function<void()>& draw) {
  // Room for 200000 floats: a triangle in GL_3D layout takes 2 + 3 * 3 = 11 of them. If the
  // drawing overflows the buffer, glRenderMode returns a negative count, the loop below does not
  // run and the result is empty.
  std::vector<GLfloat> buffer(200000);
  // The buffer has to be set before feedback mode is entered; OpenGL rejects the call afterwards.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving feedback mode yields the number of floats written, not the number of vertices.
  const GLint n = glRenderMode(GL_RENDER);
  std::vector<TVrkPointRec> vertices;
  // Each record starts with a token that decides its length. For a triangle the walk reads the
  // token, the count 3 and nine coordinates, so i moves on by 11.
  for (GLint i = 0; i < n;) {
    const auto token = static_cast<GLint>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const auto count = static_cast<GLint>(buffer[i++]);
      for (GLint k = 0; k < count; ++k, i += 3) vertices.push_back({buffer[i], buffer[i + 1], buffer[i + 2]});
    } else if (token == GL_POINT_TOKEN) {
      // Points (one vertex) and lines (two vertices) are stepped over; only polygon vertices are
      // collected.
      i += 3;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 6;
    } else {
      i += 0;
      // The length of any other record is not known here, so the walk ends and keeps what it has
      // gathered.
      break;
    }
  }
  return vertices;
}

TEST_F(PrimitiveBase, ConeOrientationThroughFeedback) {
  SetBox({-1, -1, -1}, {1, 1, 1});
  AddQuad(0, 0, 1, 1, 0xFF);
  renderer->Render();  // makes the renderer and its switch cache
  TQuadTestRenderer base(*renderer);
  std::string error;
  // Matrices, viewport and render mode belong to a context, so a separate one keeps the projection
  // set below apart from the scene renderer's own.
  auto context = TEglContext::Create(error);
  ASSERT_TRUE(context && context->MakeCurrent());
  // A surfaceless context has no frame buffer of its own to draw into.
  TFBORenderingHelper buffers(GetOpenGLSupport());
  buffers.DrawingWidth = buffers.DrawingHeight = 100;
  ASSERT_TRUE(buffers.NormalSetup(TAAModes::aaNone));
  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Four units span 100 pixels, so window x = (x + 2) * 25: x = 0 gives 50, x = 1 gives 75, and
  // the radius 0.2 is 5 pixels wide.
  glOrtho(-2, 2, -2, 2, -2, 2);  // window depth = (1 - z / 2) / 2
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  struct Case {
    TVrkPointRec p2;
    double minDepth, maxDepth, minX, maxX;
  };
  // The ranges follow from that projection. With P2 at z = -1 the depth runs from 0.5 to (1 + 0.5)
  // / 2 = 0.75, and the wider end covers x = 45 to 55. Laid along x, the radius shows in the depth
  // instead: 0.5 -/+ 0.05.
  const Case cases[] = {
      {{0, 0, -1}, 0.5, 0.75, 45, 55},  // turned by 180 degrees about x
      {{0, 0, 1}, 0.25, 0.5, 45, 55},   // unrotated
      {{1, 0, 0}, 0.45, 0.55, 50, 75},  // laid along x
  };
  for (const Case& c : cases) {
    const auto vertices = Feedback([&] { base.DrawCone({0, 0, 0}, c.p2, 0.2, 0.1, 0); });
    ASSERT_FALSE(vertices.empty());
    for (const auto& v : vertices) {
      EXPECT_GE(v.Z, c.minDepth - 1e-3);
      EXPECT_LE(v.Z, c.maxDepth + 1e-3);
      EXPECT_GE(v.X, c.minX - 1e-3);
      EXPECT_LE(v.X, c.maxX + 1e-3);
    }
  }
  // End style 1 with R2 = 0: only the disc at P1 (depth 0.5) is added.
  const auto open = Feedback([&] { base.DrawCone({0, 0, 0}, {0, 0, 1}, 0.2, 0, 0); });
  const auto closed = Feedback([&] { base.DrawCone({0, 0, 0}, {0, 0, 1}, 0.2, 0, 1); });
  EXPECT_GT(closed.size(), open.size());
  // The cap is drawn after the wall, so the surplus vertices stand at the tail, from open.size()
  // on.
  for (std::size_t i = open.size(); i < closed.size(); ++i) EXPECT_NEAR(closed[i].Z, 0.5, 1e-4);
  // Line stipples.
  struct Stipple {
    TPenStyle style;
    bool on;
    GLint pattern;
  };
  // The bits are the pixels to draw: 0xF0F0 is four on and four off, 0xCCCC two on and two off.
  // psClear keeps stippling on with an empty pattern, whereas psSolid switches it off, so its
  // pattern is not checked.
  const Stipple stipples[] = {{TPenStyle::psDash, true, 0xF0F0},    {TPenStyle::psDot, true, 0xCCCC},
                              {TPenStyle::psDashDot, true, 0xE4E4}, {TPenStyle::psDashDotDot, true, 0xEAEA},
                              {TPenStyle::psClear, true, 0},        {TPenStyle::psSolid, false, 0}};
  for (const Stipple& s : stipples) {
    base.SetLineStyle(s.style);
    // The primitive renderer switches through the scene renderer's cache, so the change must be
    // visible there.
    EXPECT_EQ(renderer->OpenGLRuntimeSettings()->LineStipple(), s.on);
    if (s.on) {
      GLint pattern = -1;
      glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
      EXPECT_EQ(pattern, s.pattern);
    }
  }
  // Shader programs: a good pair links, a broken one reports its log.
  const std::string vertex = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
  const GLuint program =
      TPlotRecOpenGlRenderer::CreateShaderProgram(vertex, "#version 120\nvoid main() { gl_FragColor = vec4(1); }\n");
  EXPECT_GT(program, 0u);
  // The entry point is looked up at run time and needs the context that is still current.
  reinterpret_cast<void (*)(GLuint)>(TEglContext::GetProcAddress("glDeleteProgram"))(program);
  try {
    // The undeclared identifier "nothing" makes the compiler name it in its log, and the exception
    // text must carry that log.
    TPlotRecOpenGlRenderer::CreateShaderProgram(vertex, "#version 120\nvoid main() { gl_FragColor = nothing; }\n");
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_NE(std::string(e.what()).find("nothing"), std::string::npos) << e.what();
  }
  // Deleting the frame buffers needs a current context, so this comes before Release.
  buffers.NormalCleanup();
  context->Release();
}

TEST_F(PrimitiveBase, PickingColoursAndCachedQuantities) {
  SetBox({-1, -1, -1}, {1, 1, 1});
  AddQuad(0, 0, 1, 1, 0xFF);
  renderer->Render();
  TQuadTestRenderer base(*renderer);
  EXPECT_TRUE(base.Is3D());
  // hypot(100, 50) is about 111.8, which gives a factor of about 0.0618.
  EXPECT_NEAR(base.ScreenFactor(), std::hypot(100, 50) / 1810, 1e-12);
  camera.SetDrawingWidth(0);
  camera.SetDrawingHeight(0);
  // The factor is refreshed by Update. A drawing of zero size gives 1, not 0.
  base.Update(*renderer);
  EXPECT_EQ(base.ScreenFactor(), 1);
  TTestQuad a({}, 1), b({}, 2);
  TColorPlotRecRefList& table = renderer->ColorPlotRecRefList();
  // Emptying the table restarts the numbering, so the next colour is 0x800001.
  table.Clear();
  EXPECT_EQ(base.SetPickingColour(false, a, 0), 0x800001);  // key 0 = count: new
  EXPECT_EQ(base.SetPickingColour(false, b, 1), 0x800002);
  EXPECT_EQ(base.SetPickingColour(false, a, 0), 0x800001);  // reused, nothing added
  EXPECT_EQ(table.Count(), 2);
  // Reusing an entry makes its colour current again, although 0x800002 was handed out later.
  EXPECT_EQ(table.CurrentColor(), 0x800001);
  EXPECT_EQ(base.SetPickingColour(true, a, 0), 0x800003);  // forced
  base.ClearSelection();
  // Clearing the selection forgets the reusable colours but not the table, so key 0 gets a new
  // entry and the numbering goes on.
  EXPECT_EQ(base.SetPickingColour(false, b, 0), 0x800004);
}

// ---- 2D ----

TEST(CreateRendererInstance, ByDimension) {
  if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vrk_ci_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    // The inner scope ends the registry and the settings before their folder is removed.
    runtime::TUserRegistry registry(folder / "registry.json");
    TOpenGLRenderSettings settings(GetOpenGLSupport(), registry);
    EXPECT_EQ(dynamic_cast<TOpenGLRenderer2D*>(CreateRendererInstance(true, nullptr, nullptr, &settings).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TOpenGLRenderer2D*>(CreateRendererInstance(false, nullptr, nullptr, &settings).get()),
              nullptr);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(Renderer2D, ClientToWorldNoHitPixelCentres) {
  // Non-inset 8.333 x 4.1667 about (5, 2.5): the view rectangle is 0..10 x 0..5.
  SetBox({5 - 25.0 / 6, 2.5 - 25.0 / 12, 0}, {5 + 25.0 / 6, 2.5 + 25.0 / 12, 0});
  // A pixel covers 10 / 100 = 0.1 units each way, so its centre lies 0.05 inside the corner.
  // Client rows count downwards, hence y = 5 - 0.05.
  TVrkPointRec p = renderer->ClientToWorldNoHit(0, 0);
  EXPECT_NEAR(p.X, 0.05, 1e-12);
  EXPECT_NEAR(p.Y, 4.95, 1e-12);
  p = renderer->ClientToWorldNoHit(99, 49);
  EXPECT_NEAR(p.X, 9.95, 1e-12);
  EXPECT_NEAR(p.Y, 0.05, 1e-12);
  EXPECT_EQ(p.Z, 0);
}

TEST_F(Renderer2D, SymbolFactorAndPrecision) {
  SetBox({0, 0, 0}, {3, 4, 0});
  settings->FSymbolSize = 0.01;
  const double f1 = renderer->GetSymbolDrawFactor();
  // The box diagonal is hypot(3, 4) = 5, and 5 * 0.01 = 0.05. Zooming in by 2 halves the factor,
  // so symbols keep their size on the screen.
  EXPECT_NEAR(f1, 0.05, 1e-12);
  camera.ZoomInfo().SetFactor(2);
  EXPECT_NEAR(renderer->GetSymbolDrawFactor(), f1 / 2, 1e-12);
  for (int i = 0; i < 1000; ++i) data.AddArrow({0, 0, 0}, {1, 0, 0}, 0, 1, layerMain);
  EXPECT_EQ(renderer->PrimitiveQuadricPrecision(), 10);
  // These arrows go to another layer, so the drop from 10 to 4 shows that the count spans layers.
  // The better quality then raises the precision for the same 100000 records.
  for (int i = 0; i < 99000; ++i) data.AddArrow({0, 0, 0}, {1, 0, 0}, 0, 1, layerGeo);
  EXPECT_EQ(renderer->PrimitiveQuadricPrecision(), 4);
  settings->FRenderQuality = TRenderQuality::rqBetter;
  EXPECT_EQ(renderer->PrimitiveQuadricPrecision(), 24);
}

TEST_F(Renderer2D, DrawsAndPicksFlat) {
  SetBox({0, 0, 0}, {10, 5, 0});
  camera.ResetZoom();
  TTestQuad* quad = AddQuad(0, 0, 5, 5, 0x00FF00);
  renderer->Render();
  ASSERT_TRUE(testing::WritePng("gl_2d.png", frame));
  testing::TRgbImage image;
  ASSERT_TRUE(testing::ReadPng("gl_2d.png", image));
  int x, y;
  // The pixel is derived from the quad's centre, so the test does not depend on the margin around
  // the box.
  renderer->WorldToClient({2.5, 2.5, 0}, x, y);
  EXPECT_EQ(image.At(x, y), 0x00FF00u);
  EXPECT_EQ(image.At(95, 25), 0xFFFFFFu);  // right of the quad: white background
  const auto hits = renderer->PlotRecsAt(x, y, 1);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0], quad);
  // Off every record the click is the pixel centre on z = 0; on the quad
  // too (quads and triangles do not place 2D points).
  const TVrkPointRec p = renderer->ClientToWorld(x, y);
  const TVrkPointRec q = renderer->ClientToWorldNoHit(x, y);
  EXPECT_TRUE(p == q);
  EXPECT_NEAR(p.X, 2.5, 0.1);
  // A zoom change keeps the picking table when no renderer depends on zoom.
  renderer->Prepare(VisChange(vcmZoomChanged));
  EXPECT_FALSE(renderer->ColorPlotRecRefList().IsEmpty());
  EXPECT_TRUE(renderer->OpenGLRuntimeSettings()->Is2D);
  // Depth testing stays off in the flat scene, as its switch cache is marked 2D.
  EXPECT_FALSE(renderer->OpenGLRuntimeSettings()->DepthTest());
}

}  // namespace
}  // namespace vrk::plot::opengl
