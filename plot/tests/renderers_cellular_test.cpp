// The cellular texture of soil faces at level 6: its feature-point count
// table, the CPU port's F1 and F2 against a brute-force numpy search over
// every feature point of the 27 surrounding cubes, and the shader's pixels
// on llvmpipe against the CPU port.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

#include <cmath>
#include <sstream>

#include "plot/opengl/egl_context.h"
#include "plot/opengl/fbo_rendering_helper.h"
#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/renderers/cellular_texture.h"
#include "plot/renderers/gl_objects.h"

namespace vrk::plot::renderers {
namespace {

// The counts follow a Poisson distribution of mean 2.5: each count k
// appears about 256 P(k) times.
TEST(CellularTexture, FeatureCountsArePoissonWithMean2_5) {
  int histogram[16] = {};
  int sum = 0;
  for (std::uint8_t k : kCellularFeatureCounts) {
    ASSERT_LT(k, 16);
    ++histogram[k];
    sum += k;
  }
  for (int k = 0; k < 16; ++k) {
    const double expected = 256 * std::exp(-2.5) * std::pow(2.5, k) / std::tgamma(k + 1);
    EXPECT_NEAR(histogram[k], expected, 1.0) << "count " << k;
  }
  EXPECT_NEAR(sum / 256.0, 2.5, 0.05);
  // Shuffled: not in ascending order.
  EXPECT_FALSE(std::is_sorted(kCellularFeatureCounts.begin(), kCellularFeatureCounts.end()));
}

std::vector<geometry::TVrkPointRec> SamplePoints() {
  std::vector<geometry::TVrkPointRec> points;
  for (int i = 0; i < 150; ++i)
    points.push_back({std::sin(i * 1.3) * 9.7, std::cos(i * 0.7) * 6.1 - 2, i * 0.173 - 11.0});
  return points;
}

TEST(CellularTexture, F1F2MatchABruteForceSearch) {
  std::ostringstream script;
  script.precision(17);
  script << "counts = [";
  for (std::uint8_t k : kCellularFeatureCounts) script << int(k) << ",";
  script << "]\npoints = np.array([";
  const auto points = SamplePoints();
  for (const auto& p : points) script << "[" << p.X << "," << p.Y << "," << p.Z << "],";
  script << R"(])
M = 2**32
def nxt(s): return (1402024253 * s + 586950981) % M
def off(s):
    signed = s - M if s >= 2**31 else s
    return (abs(signed) + 0.5) / 4294967296.0
d = 0.398150
for p in points:
    at = p * d
    base = np.floor(at).astype(np.int64)
    feats = []
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            for dz in (-1, 0, 1):
                c = base + np.array([dx, dy, dz])
                s = (702395077 * int(c[0]) + 915488749 * int(c[1]) + 2120969693 * int(c[2])) % M
                n = counts[s & 255]
                s = nxt(s)
                for j in range(n):
                    s = nxt(s); fx = off(s)
                    s = nxt(s); fy = off(s)
                    s = nxt(s); fz = off(s)
                    s = nxt(s)
                    feats.append(c + np.array([fx, fy, fz]))
    dist = np.sort(np.linalg.norm(np.array(feats) - at, axis=1))
    print("%.15g %.15g" % (dist[0] / d, dist[1] / d))
)";
  const auto values = test_support::RunNumpy(script.str());
  if (!values) VRK_SKIP_UNLESS_CI() << "no numpy";
  ASSERT_EQ(values->size(), 2 * points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TCellularDistances d = CellularF1F2(points[i]);
    EXPECT_NEAR(d.F1, (*values)[2 * i], 1e-9) << "point " << i;
    EXPECT_NEAR(d.F2, (*values)[2 * i + 1], 1e-9) << "point " << i;
  }
}

// The shader pair links on llvmpipe and its pixels on a flat, unlit face
// equal 0.5 (colour + grey) of the CPU port within one step of 255.
TEST(CellularTexture, ShaderPixelsMatchTheCpuPort) {
  if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
  std::string error;
  auto context = opengl::TEglContext::Create(error);
  ASSERT_TRUE(context && context->MakeCurrent()) << error;
  constexpr int kSize = 64;
  constexpr double kWorld = 12.0;  // the face spans [0, 12]^2 at z = 0.3
  opengl::TFBORenderingHelper buffers(GetOpenGLSupport());
  buffers.DrawingWidth = buffers.DrawingHeight = kSize;
  ASSERT_TRUE(buffers.NormalSetup(TAAModes::aaNone));
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWorld, 0, kWorld, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  GLuint program =
      opengl::TPlotRecOpenGlRenderer::CreateShaderProgram(CellularVertexShader(), CellularFragmentShader());
  ASSERT_GT(program, 0u);
  UseProgram(program);
  const float factor = 1.7f;
  SetUniform1f(UniformLocation(program, "factor"), factor);
  const std::uint8_t colour[3] = {200, 40, 120};
  glColor3ub(colour[0], colour[1], colour[2]);
  glBegin(GL_QUADS);
  glVertex3d(0, 0, 0.3);
  glVertex3d(kWorld, 0, 0.3);
  glVertex3d(kWorld, kWorld, 0.3);
  glVertex3d(0, kWorld, 0.3);
  glEnd();
  UseProgram(0);
  opengl::TBitmapOutput bitmap;
  buffers.NormalCopytoBitmap(bitmap);
  DeleteProgram(program);
  buffers.NormalCleanup();
  context->Release();
  ASSERT_EQ(bitmap.Width, kSize);
  int worst = 0;
  for (int row = 0; row < kSize; ++row)
    for (int col = 0; col < kSize; ++col) {
      // The bitmap is upright: row 0 is the top of the view.
      const double wx = (col + 0.5) * kWorld / kSize, wy = (kSize - row - 0.5) * kWorld / kSize;
      const double g = CellularGrey(CellularF1F2({factor * wx, factor * wy, factor * 0.3}));
      std::uint8_t rgb[3];
      bitmap.Rgb(col, row, rgb[0], rgb[1], rgb[2]);
      for (int k = 0; k < 3; ++k) {
        const double expected = 255 * 0.5 * (colour[k] / 255.0 + g);
        worst = std::max(worst, static_cast<int>(std::ceil(std::abs(rgb[k] - expected) - 0.5)));
      }
    }
  EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace vrk::plot::renderers
