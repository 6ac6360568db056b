#pragma once
// A scene for the tests of the primitive-renderer families: a 3D or 2D
// OpenGL scene renderer drawing off-screen (EGL, Mesa llvmpipe) whose
// factory hands every record to a renderer the test chooses; frames go
// through PNG files; and the vertices a pass sends to OpenGL, captured in
// feedback mode under an orthographic projection and mapped back to world
// coordinates.

#include <GL/gl.h>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/tests/png_file.h"
#include "runtime/user_registry.h"

namespace vrk::plot::testing {

// Opens the protected context calls to the tests.
template <class TBase>
class TOpenScene : public TBase {
 public:
  using TBase::MakeCurrent;
  using TBase::ReleaseContext;
  using TBase::TBase;
};

using TRendererMaker = std::function<std::unique_ptr<TBasePlotRecRenderer>(const TPlotRec&, opengl::TOpenGLRenderer&)>;

class TMakerFactory : public TPlotRecRendererFactoryAbs {
 public:
  TMakerFactory(opengl::TOpenGLRenderer& owner, TRendererMaker maker) : FOwner(owner), FMaker(std::move(maker)) {}
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& rec) override {
    auto result = FMaker(rec, FOwner);
    return result ? std::move(result) : std::make_unique<TNullPlotRecRenderer>();
  }

 private:
  opengl::TOpenGLRenderer& FOwner;
  TRendererMaker FMaker;
};

class RendererFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
    folder = std::filesystem::temp_directory_path() / ("vrk_fam_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    registry = std::make_unique<runtime::TUserRegistry>(folder / "registry.json");
    colors = std::make_unique<TColorManager>(*registry);
    colors->SetColor(0, 0xFFFFFF);
    settings = std::make_unique<TOpenGLRenderSettings>(GetOpenGLSupport(), *registry);
    settings->SetAAMode(TAAModes::aaNone);
  }
  void TearDown() override {
    renderer.reset();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // A scene renderer of the given kind over a width x height image of the
  // box -half..half in every axis (seen from the top in 3D).
  void MakeScene(bool is3D, TRendererMaker maker, double half = 2, int width = 100, int height = 100) {
    renderer.reset();
    TBox box;
    box.ExpandToContain(TVrkPointRec{-half, -half, is3D ? -half : 0});
    box.ExpandToContain(TVrkPointRec{half, half, is3D ? half : 0});
    if (is3D) {
      camera = std::make_unique<TPlotWorldGimbleLockZTop>();
      camera->SetDrawingWidth(width);
      camera->SetDrawingHeight(height);
      camera->SetBoundingBox(box);
      camera->TopView();
      auto scene = std::make_unique<TOpenScene<opengl::TOpenGLRenderer>>(colors.get(), nullptr, settings.get());
      makeCurrent = [s = scene.get()] { return s->MakeCurrent(); };
      releaseContext = [s = scene.get()] { s->ReleaseContext(); };
      renderer = std::move(scene);
    } else {
      camera = std::make_unique<TPlotWorld2D>();
      camera->SetDrawingWidth(width);
      camera->SetDrawingHeight(height);
      camera->SetBoundingBox(box);
      camera->ResetZoom();
      auto scene = std::make_unique<TOpenScene<opengl::TOpenGLRenderer2D>>(colors.get(), nullptr, settings.get());
      makeCurrent = [s = scene.get()] { return s->MakeCurrent(); };
      releaseContext = [s = scene.get()] { s->ReleaseContext(); };
      renderer = std::move(scene);
    }
    // The builders set the mesh diagonal the symbol size follows.
    camera->SetMeshDiag(TVrkPointRec::Distance(box.Max().AsRec(), box.Min().AsRec()));
    renderer->SetRendererFactoryMaker(
        [maker](opengl::TOpenGLRenderer& r) { return std::make_unique<TMakerFactory>(r, maker); });
    renderer->SetPlotData(&data);
    renderer->SetPlotWorld(camera.get());
    renderer->SetOutputObject(&frame);
  }

  TRgbImage Draw(const std::string& name) {
    renderer->Render();
    const std::string path = name + ".png";
    EXPECT_TRUE(WritePng(path, frame));
    TRgbImage image;
    EXPECT_TRUE(ReadPng(path, image));
    return image;
  }

  // Every polygon vertex "draw" sends while the scene's context is current,
  // under glOrtho(-half, half) in all three axes, in world coordinates.
  std::vector<TVrkPointRec> FeedbackWorld(double half, const std::function<void()>& draw) {
    if (!renderer->OpenGLRuntimeSettings()) renderer->Render();
    EXPECT_TRUE(makeCurrent());
    // Culled faces would not be reported.
    renderer->OpenGLRuntimeSettings()->SetCull(false);
    // An offset would move the reported depths.
    renderer->OpenGLRuntimeSettings()->SetPolygonOffset(false);
    opengl::TFBORenderingHelper buffers(GetOpenGLSupport());
    buffers.DrawingWidth = buffers.DrawingHeight = 100;
    EXPECT_TRUE(buffers.NormalSetup(TAAModes::aaNone));
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -half, half);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(4000000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "feedback buffer too small";
    std::vector<TVrkPointRec> vertices;
    LineVertices.clear();
    PixelRects.clear();
    auto world = [&](GLint i) {
      return TVrkPointRec{buffer[i] / 100.0 * 2 * half - half, buffer[i + 1] / 100.0 * 2 * half - half,
                          half * (1 - 2 * buffer[i + 2])};
    };
    for (GLint i = 0; i < n;) {
      const auto token = static_cast<GLint>(buffer[i++]);
      if (token == GL_POLYGON_TOKEN) {
        const auto count = static_cast<GLint>(buffer[i++]);
        for (GLint k = 0; k < count; ++k, i += 3) vertices.push_back(world(i));
      } else if (token == GL_DRAW_PIXEL_TOKEN) {
        PixelRects.push_back(world(i));
        i += 3;
      } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
        i += 3;
      } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
        LineVertices.push_back(world(i));
        LineVertices.push_back(world(i + 3));
        i += 6;
      } else if (token == GL_PASS_THROUGH_TOKEN) {
        i += 1;
      } else {
        break;
      }
    }
    buffers.NormalCleanup();
    releaseContext();
    return vertices;
  }

  std::filesystem::path folder;
  std::unique_ptr<runtime::TUserRegistry> registry;
  std::unique_ptr<TColorManager> colors;
  std::unique_ptr<TOpenGLRenderSettings> settings;
  TPlotData data;
  std::unique_ptr<TPlotWorld> camera;
  opengl::TBitmapOutput frame;
  std::unique_ptr<opengl::TOpenGLRenderer> renderer;
  std::function<bool()> makeCurrent;
  std::function<void()> releaseContext;
  // The line segments of the last feedback capture, two points each.
  std::vector<TVrkPointRec> LineVertices;
  // Where the last feedback capture drew pixel rectangles (labels).
  std::vector<TVrkPointRec> PixelRects;
};

// A family class with its view quantities settable, to pin tessellation
// counts and sizes.
template <class TRendererClass>
class TProbe : public TRendererClass {
 public:
  using TRendererClass::TRendererClass;
  void SetPrecision(int value) { this->FPrimitiveQuadricPrecision = value; }
  void SetDrawFactor(double value) { this->FSymbolDrawFactor = value; }
  void SetPixelSize(double value) { this->FPixelSize = value; }
  void SetScreenFactor(double value) { this->FScreenFactor = value; }
};

// Counts the pixels of "image" that differ between two frames.
inline int DifferentPixels(const TRgbImage& a, const TRgbImage& b) {
  if (a.Width != b.Width || a.Height != b.Height) return -1;
  int n = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

}  // namespace vrk::plot::testing
