// The torus-segment renderers: the local frame's angles and, through GL
// feedback, every vertex of a quarter torus on or inside its tube.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <numbers>
#include "test_support/requirements.h"

#include <cmath>

#include "plot/opengl/egl_context.h"
#include "plot/opengl/fbo_rendering_helper.h"
#include "plot/renderers/torus_segment_renderers.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

TEST(TorusFrame, Angles) {
  const TLocalFrameAngles identity = LocalFrameAngles({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  EXPECT_NEAR(identity.A, 0, 1e-9);
  EXPECT_NEAR(identity.B, 0, 1e-9);
  EXPECT_NEAR(identity.C, 0, 1e-9);
  // Axis 3 along y: no turn about y, a quarter turn about x.
  const TLocalFrameAngles upright = LocalFrameAngles({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  EXPECT_NEAR(upright.A, 0, 1e-9);
  EXPECT_NEAR(upright.B, 90, 1e-9);
}

class TExposedTorusRenderer : public TPlotRecTorusSegmentWithArrowsRenderer1 {
 public:
  using TPlotRecTorusSegmentWithArrowsRenderer1::DrawRecord;
  using TPlotRecTorusSegmentWithArrowsRenderer1::TPlotRecTorusSegmentWithArrowsRenderer1;
};

// A quarter torus (R = 1, r = 0.1) with flat caps: every vertex satisfies
// (sqrt(x^2 + y^2) - R)^2 + z^2 <= r^2, the tube's on equality, all in the
// first quadrant.
TEST(TorusFeedback, VerticesOnTheTorus) {
  testing::TRendererScene<> scene;
  if (!scene.SetUp("torus")) VRK_SKIP_UNLESS_CI() << "no EGL context";
  scene.Renderer->Render();
  TExposedTorusRenderer renderer(*scene.Renderer);
  std::string error;
  auto context = opengl::TEglContext::Create(error);
  ASSERT_TRUE(context && context->MakeCurrent()) << error;
  opengl::TFBORenderingHelper buffers(GetOpenGLSupport());
  buffers.DrawingWidth = buffers.DrawingHeight = 100;
  ASSERT_TRUE(buffers.NormalSetup(TAAModes::aaNone));
  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -2, 2, -2, 2);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  TPlotRecTorusSegmentWithArrows torus({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 1, 0, std::numbers::pi / 2);
  torus.FIsStartArrowVisible = torus.FIsStopArrowVisible = false;
  std::vector<GLfloat> buffer(4000000);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  renderer.DrawRecord(torus);
  const GLint n = glRenderMode(GL_RENDER);
  ASSERT_GT(n, 0);
  int onTube = 0, vertices = 0;
  for (GLint i = 0; i < n;) {
    const auto token = static_cast<GLint>(buffer[i++]);
    ASSERT_EQ(token, GL_POLYGON_TOKEN);
    const auto count = static_cast<GLint>(buffer[i++]);
    for (GLint k = 0; k < count; ++k, i += 3) {
      const double x = buffer[i] / 25 - 2, y = buffer[i + 1] / 25 - 2, z = 2 - 4 * buffer[i + 2];
      const double f = std::pow(std::hypot(x, y) - 1, 2) + z * z;
      EXPECT_LE(f, 0.01 + 2e-3) << x << " " << y << " " << z;
      EXPECT_GE(x, -0.11);
      EXPECT_GE(y, -0.11);
      onTube += std::abs(f - 0.01) < 2e-3;
      ++vertices;
    }
  }
  EXPECT_GT(onTube, 100 * 100 * 4 - 1);
  EXPECT_GT(vertices, onTube);  // the two caps
  buffers.NormalCleanup();
  context->Release();
}

}  // namespace
}  // namespace vrk::plot::renderers
