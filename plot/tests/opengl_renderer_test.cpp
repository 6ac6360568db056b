// The OpenGL scene renderer drawing off-screen through EGL (Mesa llvmpipe,
// no display): frames written as PNG into the build folder and read back
// with libpng, projections against GLU, picking by colour, the switch
// cache. A test renderer of flat quads stands in for the renderer families.
#include <GL/glu.h>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "plot/opengl/opengl_renderer.h"
#include "plot/plot_errors.h"
#include "plot/tests/png_file.h"
#include "plot/tests/quad_test_renderer.h"
#include "runtime/user_registry.h"

namespace vrk::plot::opengl {
namespace {

using testing::TRgbImage;

constexpr TColorValue kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr TColorValue kBackground = 100 | (150 << 8) | (200 << 16);

class OpenGLRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
    folder = std::filesystem::temp_directory_path() / ("vrk_glr_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    registry = std::make_unique<runtime::TUserRegistry>(folder / "registry.json");
    colors = std::make_unique<TColorManager>(*registry);
    colors->SetColor(0, kBackground);
    settings = std::make_unique<TOpenGLRenderSettings>(GetOpenGLSupport(), *registry);
    settings->SetAAMode(TAAModes::aaNone);
    camera.SetDrawingWidth(80);
    camera.SetDrawingHeight(60);
    TBox box;
    box.ExpandToContain(TVrkPointRec{-1, -1, -1});
    box.ExpandToContain(TVrkPointRec{1, 1, 1});
    camera.SetBoundingBox(box);
    camera.TopView();
    renderer = std::make_unique<TOpenGLRenderer>(colors.get(), nullptr, settings.get());
    renderer->SetRendererFactoryMaker([](TOpenGLRenderer& r) { return std::make_unique<testing::TQuadFactory>(r); });
    renderer->SetPlotData(&data);
    renderer->SetPlotWorld(&camera);
    renderer->SetPlotOutputSettings(&output);
    renderer->SetOutputObject(&frame);
    testing::TQuadTestRenderer::SelectPasses = 0;
  }
  void TearDown() override {
    renderer.reset();
    std::filesystem::remove_all(folder);
  }
  // Renders, writes the PNG into the build folder and reads it back.
  TRgbImage RenderToPng(const std::string& name) {
    renderer->Render();
    const std::string path = name + ".png";
    EXPECT_TRUE(testing::WritePng(path, frame));
    TRgbImage image;
    EXPECT_TRUE(testing::ReadPng(path, image));
    return image;
  }
  testing::TTestQuad* AddQuad(double x0, double y0, double x1, double y1, double z, TColorValue color) {
    return data.Append(
        std::make_unique<testing::TTestQuad>(
            std::array<TVrkPointRec, 4>{TVrkPointRec{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, color),
        layerMain);
  }

  std::filesystem::path folder;
  std::unique_ptr<runtime::TUserRegistry> registry;
  std::unique_ptr<TColorManager> colors;
  std::unique_ptr<TOpenGLRenderSettings> settings;
  TPlotOutputSettings output;
  TPlotData data;
  TPlotWorldGimbleLockZTop camera;
  TBitmapOutput frame;
  std::unique_ptr<TOpenGLRenderer> renderer;
};

TEST_F(OpenGLRenderer, BackgroundGradient) {
  EXPECT_EQ(renderer->OutputType(), TOutputType::otFBO);
  const TRgbImage image = RenderToPng("gl_background");
  ASSERT_EQ(image.Width, 80);
  ASSERT_EQ(image.Height, 60);
  auto pale = [](int c) { return 255 - (255 - c) / 2; };
  const std::uint32_t bottom = pale(100) | (pale(150) << 8) | (pale(200) << 16);
  for (int x = 0; x < 80; x += 7) {
    EXPECT_EQ(image.At(x, 0), kBackground) << x;
    EXPECT_EQ(image.At(x, 59), bottom) << x;
  }
}

TEST_F(OpenGLRenderer, ImageIsUprightAndEveryRenderDrawsANewFrame) {
  // Looking down with +y up on the screen: a quad at y > 0 is in the top half.
  AddQuad(-1, 0.2, 1, 1, 0, kRed);
  TRgbImage image = RenderToPng("gl_upright");
  EXPECT_EQ(image.At(40, 20), kRed);
  EXPECT_EQ(image.At(40, 40), image.At(2, 40));  // bottom half: background
  // The same bound image again, with a new background.
  colors->SetColor(0, 0x202020);
  image = RenderToPng("gl_second_frame");
  EXPECT_EQ(image.At(2, 0), 0x202020u);
  EXPECT_EQ(image.At(40, 20), kRed);
}

TEST_F(OpenGLRenderer, ProjectionMatchesGluAndCamera) {
  AddQuad(-0.5, -0.5, 0.5, 0.5, 0, kGreen);
  const TRgbImage image = RenderToPng("gl_projection");
  // Corners through the renderer against the camera's own projection and
  // an independent gluProject with a perspective built here.
  double fovX, fovY, n, f;
  camera.FOV(80.0 / 60, fovX, fovY);
  camera.GetClipPlanes(n, f);
  for (const TVrkPointRec& corner :
       {TVrkPointRec{-0.5, -0.5, 0}, TVrkPointRec{0.5, 0.5, 0}, TVrkPointRec{0.5, -0.5, 0}}) {
    int x, y;
    renderer->WorldToClient(corner, x, y);
    const TVrkPointRec c = camera.ProjectOnClientRect(corner);
    EXPECT_NEAR(x, c.X, 1.0);
    EXPECT_NEAR(y, c.Y, 1.0);
    // The pixel just inside the corner is green.
    const int ix = x + (corner.X < 0 ? 1 : -2), iy = y + (corner.Y < 0 ? -2 : 1);
    EXPECT_EQ(image.At(ix, iy), kGreen) << ix << "," << iy;
  }
  // ClientToWorldNoHit against gluUnProject with matrices built here.
  GLdouble model[16], proj[16];
  GLint vp[4] = {0, 0, 80, 60};
  {
    std::string error;
    auto context = TEglContext::Create(error);
    ASSERT_TRUE(context && context->MakeCurrent());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovY * 180 / 3.14159265358979323846, 80.0 / 60, n, f);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const TVrkPointRec e = camera.CamPosition(), l = camera.LookAt(), u = camera.VUV();
    gluLookAt(e.X, e.Y, e.Z, l.X, l.Y, l.Z, u.X, u.Y, u.Z);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    context->Release();
  }
  TVrkPointRec expected;
  ASSERT_EQ(gluUnProject(13, 60 - 17 - 1, 0.5, model, proj, vp, &expected.X, &expected.Y, &expected.Z), GL_TRUE);
  const TVrkPointRec got = renderer->ClientToWorldNoHit(13, 17);
  EXPECT_NEAR(got.X, expected.X, 1e-9);
  EXPECT_NEAR(got.Y, expected.Y, 1e-9);
  EXPECT_NEAR(got.Z, expected.Z, 1e-9);
  // A click off every record lands on the hit plane (z = 0 here).
  data.HitPlane().SetZPlane(0);
  const TVrkPointRec world = renderer->ClientToWorld(5, 5);
  EXPECT_NEAR(world.Z, 0, 1e-9);
  int bx, by;
  renderer->WorldToClient(world, bx, by);
  EXPECT_EQ(bx, 5);
  // Client rows are unprojected at the row's lower edge and projected back
  // from the top: the round trip may land one row lower.
  EXPECT_NEAR(by, 5, 1);
}

TEST_F(OpenGLRenderer, PickingByColour) {
  testing::TTestQuad* left = AddQuad(-1, -1, 0, 1, 0, kRed);
  testing::TTestQuad* right = AddQuad(0, -1, 1, 1, 0, kBlue);
  renderer->Render();
  int x, y;
  renderer->WorldToClient({0, 0, 0}, x, y);  // on the border between them
  std::vector<TPlotRec*> hits = renderer->PlotRecsAt(x - 3, y, 1);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0], left);
  EXPECT_EQ(testing::TQuadTestRenderer::SelectPasses, 1);
  // The same point again: answered from the cache, nothing drawn.
  hits = renderer->PlotRecsAt(x - 3, y, 1);
  EXPECT_EQ(hits.size(), 9u);
  EXPECT_EQ(testing::TQuadTestRenderer::SelectPasses, 1);
  // Across the border both, nearest first.
  hits = renderer->PlotRecsAt(x, y, 1);
  EXPECT_EQ(hits[0], right);
  EXPECT_EQ(std::set<TPlotRec*>(hits.begin(), hits.end()), (std::set<TPlotRec*>{left, right}));
  EXPECT_EQ(testing::TQuadTestRenderer::SelectPasses, 2);
  // The colours handed out.
  EXPECT_EQ(renderer->ColorPlotRecRefList().FindByColor(0x800001), left);
  EXPECT_EQ(renderer->ColorPlotRecRefList().FindByColor(0x800002), right);
  // In the quick pass nothing; outside the drawing nothing.
  settings->FRenderQuality = TRenderQuality::rqLower;
  EXPECT_TRUE(renderer->PlotRecsAt(x, y, 1).empty());
  settings->FRenderQuality = TRenderQuality::rqNormal;
  EXPECT_TRUE(renderer->PlotRecsAt(80, 10, 1).empty());
}

TEST_F(OpenGLRenderer, PickingReportsProgressOnItsClock) {
  AddQuad(-1, -1, 1, 1, 0, kRed);
  renderer->Render();
  std::uint32_t now = 0;
  std::vector<std::string> calls;
  TProgressFuncs progress([&](int max, const std::string& text) { calls.push_back(std::to_string(max) + " " + text); },
                          [&](int p) { calls.push_back("update " + std::to_string(p)); },
                          [&] { calls.push_back("end"); }, [&] { return now += 600; });
  renderer->SetProgressFuncs(&progress);
  renderer->PlotRecsAt(40, 30, 1);
  // Each look at the clock is 600 ms later: the second task finds the
  // first one's half second passed, starts the display and announces
  // itself again.
  const std::string second = "2 Preparing selection [2/2]...";
  EXPECT_EQ(calls, (std::vector<std::string>{second, second, "update 1", "end"}));
  renderer->SetProgressFuncs(nullptr);
}

TEST_F(OpenGLRenderer, PickAtCornerReadsTwoByTwo) {
  AddQuad(-5, -5, 5, 5, 0, kRed);  // covers the whole frame
  renderer->Render();
  EXPECT_EQ(renderer->PlotRecsAt(0, 0, 1).size(), 4u);
  EXPECT_EQ(renderer->PlotRecsAt(79, 59, 1).size(), 4u);
  EXPECT_EQ(renderer->PlotRecsAt(40, 30, 2).size(), 25u);
}

TEST_F(OpenGLRenderer, AntiAliasingResolvesAndPickingStaysExact) {
  if (!GetOpenGLSupport().FBOMultiSample()) VRK_SKIP_UNLESS_CI() << "no multisampled frame buffers";
  // A tilted quad, so its edges cross pixels.
  data.Append(std::make_unique<testing::TTestQuad>(
                  std::array<TVrkPointRec, 4>{TVrkPointRec{0, -0.9, 0}, {0.9, 0, 0}, {0, 0.9, 0}, {-0.9, 0, 0}}, kRed),
              layerMain);
  auto mixed = [](const TRgbImage& image) {
    int count = 0;
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) {
        const std::uint32_t c = image.At(x, y);
        const int r = c & 0xFF, g = (c >> 8) & 0xFF;
        if (r > 110 && r < 250 && g < 140) ++count;  // between red and the background
      }
    return count;
  };
  const TRgbImage plain = RenderToPng("gl_aa_none");
  settings->SetAAMode(TAAModes::aa4x);
  ASSERT_EQ(settings->AAMode(), TAAModes::aa4x);
  const TRgbImage smooth = RenderToPng("gl_aa4x");
  EXPECT_EQ(mixed(plain), 0);
  EXPECT_GT(mixed(smooth), 10);
  // Picking at the edge reads only whole picking colours.
  int x, y;
  renderer->WorldToClient({0.45, 0.45, 0}, x, y);
  for (TPlotRec* hit : renderer->PlotRecsAt(x, y, 2)) EXPECT_EQ(hit, data.GetPlotElementList(layerMain)[0].get());
  EXPECT_FALSE(renderer->PlotRecsAt(x, y, 2).empty());
}

TEST_F(OpenGLRenderer, PrepareDropsPickingColours) {
  AddQuad(-1, -1, 1, 1, 0, kRed);
  renderer->Render();
  renderer->PlotRecsAt(40, 30, 0);
  EXPECT_FALSE(renderer->ColorPlotRecRefList().IsEmpty());
  renderer->Prepare(VisChange(vcmCameraChanged));
  EXPECT_FALSE(renderer->ColorPlotRecRefList().IsEmpty());
  renderer->Prepare(VisChange(vcmAllChanged));
  EXPECT_TRUE(renderer->ColorPlotRecRefList().IsEmpty());
  EXPECT_TRUE(data.GetPlotElementList(layerMain).empty());
}

TEST_F(OpenGLRenderer, OutputsAndFactors) {
  class TStringList : public TRenderOutput {
   public:
    std::string ClassName() const override { return "TStringList"; }
  } list;
  try {
    renderer->SetOutputObject(&list);
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "TOpenGLRenderer does not allow drawing on a TStringList");
  }
  TBitmapOutput wide;
  camera.SetDrawingWidth(2001);
  renderer->SetOutputObject(&wide);
  EXPECT_EQ(renderer->OutputType(), TOutputType::otBitmap);
  camera.SetDrawingWidth(80);
  settings->FSymbolSize = 0.0001;
  camera.SetMeshDiag(1);
  for (int i = 0; i < 10; ++i) AddQuad(0, 0, 1, 1, 0, kRed);
  EXPECT_EQ(renderer->PrimitiveQuadricPrecision(), 4);
  settings->FRenderQuality = TRenderQuality::rqBetter;
  EXPECT_EQ(renderer->PrimitiveQuadricPrecision(), 20);
  renderer->Disable();
  EXPECT_TRUE(renderer->ClientToWorld(3, 3) == TVrkPointRec{});
}

TEST(GLErrors, CheckRaisesWithTextAndCaller) {
  std::string error;
  auto context = TEglContext::Create(error);
  if (!context) VRK_SKIP_UNLESS_CI() << error;
  ASSERT_TRUE(context->MakeCurrent());
  glEnable(0x1234);  // an invalid enumerant
  try {
    CheckGLError("Test");
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "GL error 1280: invalid enumerant; caller=Test");
  }
  CheckGLError("Clean");
  context->Release();
}

TEST(GLErrors, OutOfMemoryToleratedFourTimes) {
  ResetOutOfMemoryErrorCount();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NO_THROW(HandleGLError(GL_OUT_OF_MEMORY, "Test"));
    EXPECT_EQ(OutOfMemoryErrorCount(), i);
  }
  try {
    HandleGLError(GL_OUT_OF_MEMORY, "Test");
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "GL error 1285: out of memory; caller=Test");
  }
  HandleGLError(GL_NO_ERROR, "Test");
  ResetOutOfMemoryErrorCount();
}

// ---- the switch cache ----

class TRecordingSettings : public TOpenGLRuntimeSettings {
 public:
  TRecordingSettings() : TOpenGLRuntimeSettings(TInitial{}) {}
  std::vector<std::string> Sent;

 protected:
  void SendEnable(GLenum capability, bool on) override {
    Sent.push_back(std::string(on ? "on " : "off ") + std::to_string(capability));
  }
  void SendDepthMask(bool on) override { Sent.push_back(on ? "mask on" : "mask off"); }
  void SendBlendFunc() override {}
  void SendAlphaFunc() override {}
  void SendCullFace() override {}
  void SendPolygonOffset(int value) override { Sent.push_back("offset " + std::to_string(value)); }
};

TEST(OpenGLRuntimeSettings, SendsOnlyChanges) {
  TRecordingSettings s;
  s.SetBlend(true);
  s.SetBlend(true);
  EXPECT_EQ(s.Sent, (std::vector<std::string>{"on " + std::to_string(GL_BLEND)}));
  s.Sent.clear();
  s.Is2D = true;
  s.SetDepthTest(true);
  EXPECT_FALSE(s.DepthTest());
  s.Is2D = false;
  s.SetPolygonOffsetValue(5);
  EXPECT_EQ(s.PolygonOffsetValue(), 1);
  s.SetPolygonOffset(true);
  EXPECT_EQ(s.Sent, (std::vector<std::string>{"on " + std::to_string(GL_POLYGON_OFFSET_FILL), "offset 1"}));
  s.Enabled = false;
  s.Sent.clear();
  s.SetCull(true);
  EXPECT_TRUE(s.Sent.empty());
}

TEST(OpenGLRuntimeSettings, ResetSendsEverySwitchEachTime) {
  TRecordingSettings s;
  s.Reset();
  for (int round = 0; round < 2; ++round) {
    s.Sent.clear();
    s.Reset();
    // Seven switches off and on again, the offset sent with its value 2.
    EXPECT_EQ(s.Sent.size(), 15u);
    EXPECT_EQ(std::count(s.Sent.begin(), s.Sent.end(), "offset 2"), 1);
    EXPECT_EQ(std::count(s.Sent.begin(), s.Sent.end(), "mask off"), 1);
  }
  EXPECT_EQ(s.PolygonOffsetValue(), 2);
  EXPECT_TRUE(s.DepthTest() && s.Cull() && s.AlphaTest() && s.DepthMask() && !s.Blend() && !s.LineStipple());
}

}  // namespace
}  // namespace vrk::plot::opengl
