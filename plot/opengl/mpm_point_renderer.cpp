// Our material-point renderer object: draws a cluster's points as round
// GL 3.3 points in legend or cluster colours, vector results as arrows and
// tensor results as crosses of principal directions; in picking mode every
// point gets its own colour $400000 + index and the object remembers which
// point each index stands for.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "plot/opengl/mpm_renderer_wrapper.h"
#include "plot/opengl/plot_rec_opengl_renderer.h"

namespace vrk::plot::opengl {

namespace {

// The gl_PointSize written here counts only while GL_PROGRAM_POINT_SIZE is enabled, which Draw
// takes care of.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 transform;
uniform float pointSize;
out vec4 vertexColor;
void main() {
  gl_Position = transform * vec4(position, 1.0);
  gl_PointSize = pointSize;
  vertexColor = color;
}
)";

// gl_PointCoord runs from 0 to 1 across the point's square, so dropping fragments over 0.5 from
// the centre leaves a disc. Lines have no such coordinate and are drawn with roundPoints off.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vertexColor;
uniform bool roundPoints;
out vec4 fragColor;
void main() {
  if (roundPoints && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
  fragColor = vertexColor;
}
)";

// Uploaded as it lies in memory: twelve bytes of position, then four of colour. Draw's attribute
// offsets rely on this layout.
struct TVertex {
  float X, Y, Z;
  std::uint8_t R, G, B, A;
};

// The setters only store values; RenderCluster reads the points, builds vertices and draws them at
// once. The object is its own picking table, so a pointer from PickIndex lives no longer than the
// renderer.
class TMPMPointRenderer : public IMPMRenderer, public IMPMPickIndex {
 public:
  ~TMPMPointRenderer() override {
    // The objects belong to the context current at destruction, when any.
    if (FProgram && HasCurrentContext()) {
      glDeleteProgram(FProgram);
      glDeleteBuffers(1, &FBuffer);
      glDeleteVertexArrays(1, &FArray);
    }
  }

  // Returns -1 without a results handle, -2 or -3 when reading points or values fails, and -4 when
  // there are too few values. All these checks come before any drawing.
  std::int32_t RenderCluster(std::uint32_t clusterIndex, std::int32_t) override {
    if (!FData) return -1;
    std::vector<std::uint64_t> ids;
    std::vector<float> xyz;
    if (FData->ClusterPoints(clusterIndex, ids, xyz) < 0) return -2;
    const int components = FPlotType == mpmrptScalar   ? 1
                           : FPlotType == mpmrptVector ? 3
                           : FPlotType == mpmrptTensor ? 9
                                                       : 0;
    std::vector<float> values;
    if (components && FData->PointValues(FResultIndex, clusterIndex, components, values) < 0) return -3;
    // The loop below indexes values without further checks: 10 points of a tensor result need 90
    // values.
    if (components && values.size() < ids.size() * components) return -4;
    std::vector<TVertex> points, lines;
    points.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const float* p = &xyz[3 * i];
      TVertex v{p[0], p[1], p[2], 0, 0, 0, 255};
      if (FPicking) {
        // The table's size is the next free index and runs on over the clusters: after a first
        // cluster of 100 points, the second starts at index 100, colour $400064.
        const std::uint32_t color = kFirstMPMPickColor + static_cast<std::uint32_t>(FPickIds.size());
        if (color > kLastMPMPickColor) continue;  // beyond the picking range: drawn nowhere
        // Stored only after the range check, so that table position and colour offset stay equal.
        FPickIds.push_back(ids[i]);
        SetBytes(v, color);
      } else if (FPlotType == mpmrptScalar) {
        SetLegendColour(v, values[i]);
      } else {
        SetClusterColour(v, clusterIndex);
      }
      points.push_back(v);
      // Arrows and crosses copy the vertex with its colour, so in picking mode they lead to the
      // same point.
      if (FPlotType == mpmrptVector) AddArrow(lines, v, &values[3 * i]);
      if (FPlotType == mpmrptTensor) AddCross(lines, v, &values[9 * i]);
    }
    Draw(points, lines);
    return 0;
  }
  // The handle is not owned and must still be valid when RenderCluster reads from it.
  std::int32_t SetResultsHandle(IMPMPointData* handle, std::int32_t) override {
    FData = handle;
    return 0;
  }
  std::int32_t SetResultIndex(std::uint32_t index, std::int32_t) override {
    FResultIndex = index;
    return 0;
  }
  std::int32_t SetRenderPlotType(std::uint32_t type, std::int32_t) override {
    if (type > mpmrptTensor) return -1;
    FPlotType = type;
    return 0;
  }
  std::int32_t SetTensorMode(std::uint32_t mode, std::int32_t) override {
    if (mode < 1 || mode > 4) return -1;
    FTensorMode = mode;
    return 0;
  }
  std::int32_t SetPicking(const bool& picking, std::int32_t) override {
    // Switching picking off keeps the table, so indexes of the last picking drawing can still be
    // looked up after an ordinary one.
    FPicking = picking;
    // Each picking drawing hands out indexes anew.
    if (picking) FPickIds.clear();
    return 0;
  }
  std::int32_t SetPointSizeInPixels(std::uint32_t size, std::int32_t) override {
    FPointSize = size;
    return 0;
  }
  // "colors" refers to the first of "count" consecutive floats, four per colour. The values are
  // copied, so the caller's table may go afterwards.
  std::int32_t SetLegend(std::uint32_t, const float& minimum, const float& range, const float& colors,
                         std::uint32_t count, std::int32_t) override {
    if (count % 4 != 0 || count == 0) return -1;
    FLegendMin = minimum;
    FLegendRange = range;
    FLegend.assign(&colors, &colors + count);
    return 0;
  }
  std::int32_t SetClusterColor(std::uint32_t clusterIndex, const float& red, const float& green, const float& blue,
                               std::int32_t) override {
    FClusterColors[clusterIndex] = {red, green, blue, 1};
    return 0;
  }
  std::int32_t SetArrowScaling(const float& scale, std::int32_t) override {
    FArrowScale = scale;
    return 0;
  }
  IMPMPickIndex* PickIndex() override { return this; }

  // Each index stands for one point, so the count is 1 or 0; an unknown index is no failure.
  std::int32_t GetPickCount(std::uint32_t index, std::uint64_t& count) override {
    count = index < FPickIds.size() ? 1 : 0;
    return 0;
  }
  std::int32_t GetPickID(std::uint32_t index, std::uint64_t position, std::uint64_t& id) override {
    if (index >= FPickIds.size() || position != 0) return -1;
    id = FPickIds[index];
    return 0;
  }

 private:
  // glGetString returns null when no context is current.
  static bool HasCurrentContext() { return glGetString(GL_VERSION) != nullptr; }
  // Red takes the low byte: $400005 becomes R = 5, G = 0, B = $40. Full alpha keeps blending from
  // altering a picking colour.
  static void SetBytes(TVertex& v, std::uint32_t color) {
    v.R = color & 0xFF;
    v.G = (color >> 8) & 0xFF;
    v.B = (color >> 16) & 0xFF;
    v.A = 255;
  }
  static std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }
  // Divides the range into n equal bands. With 10 colours, minimum 0 and range 50, the value 27
  // gives t = 0.54 and band 5; the maximum would give 10 and is clamped to 9. A zero range uses
  // the first colour, and an empty legend leaves the vertex as it was.
  void SetLegendColour(TVertex& v, float value) const {
    const std::size_t n = FLegend.size() / 4;
    if (n == 0) return;
    const double t = FLegendRange != 0 ? (value - FLegendMin) / FLegendRange : 0;
    const auto i = static_cast<std::size_t>(std::clamp(t * n, 0.0, static_cast<double>(n - 1)));
    v.R = Byte(FLegend[4 * i]);
    v.G = Byte(FLegend[4 * i + 1]);
    v.B = Byte(FLegend[4 * i + 2]);
  }
  void SetClusterColour(TVertex& v, std::uint32_t clusterIndex) const {
    auto it = FClusterColors.find(clusterIndex);
    // A cluster without a colour keeps the black that RenderCluster put in the vertex.
    if (it == FClusterColors.end()) return;
    v.R = Byte(it->second[0]);
    v.G = Byte(it->second[1]);
    v.B = Byte(it->second[2]);
  }
  void AddArrow(std::vector<TVertex>& lines, const TVertex& at, const float* value) const {
    const float d[3] = {value[0] * FArrowScale, value[1] * FArrowScale, value[2] * FArrowScale};
    TVertex tip = at;
    tip.X += d[0];
    tip.Y += d[1];
    tip.Z += d[2];
    lines.push_back(at);
    lines.push_back(tip);
    // Two barbs at a quarter of the length, in the plane of the arrow and
    // the axis it is least parallel to.
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A zero vector has no direction, and the divisions by nl below would fail.
    if (len == 0) return;
    float side[3] = {0, 0, 0};
    // The chosen axis cannot be parallel to the arrow: z is taken only when the x part is larger,
    // and x only when the z part is at least as large. The cross product n is therefore not zero.
    const int axis = std::fabs(d[2]) < std::fabs(d[0]) ? 2 : 0;
    side[axis] = 1;
    float n[3] = {d[1] * side[2] - d[2] * side[1], d[2] * side[0] - d[0] * side[2], d[0] * side[1] - d[1] * side[0]};
    const float nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float sign : {1.0f, -1.0f}) {
      TVertex barb = tip;
      // For an arrow of length 8 the barbs end 2 back from the tip and 1 to either side along n.
      barb.X -= 0.25f * d[0] - sign * 0.125f * len * n[0] / nl;
      barb.Y -= 0.25f * d[1] - sign * 0.125f * len * n[1] / nl;
      barb.Z -= 0.25f * d[2] - sign * 0.125f * len * n[2] / nl;
      lines.push_back(tip);
      lines.push_back(barb);
    }
  }
  // Row k of the tensor is the direction and length of arm k, centred on the point. Mode 4 draws
  // all three arms; mode 2, for example, only values 3 to 5.
  void AddCross(std::vector<TVertex>& lines, const TVertex& at, const float* value) const {
    for (std::uint32_t k = 0; k < 3; ++k) {
      if (FTensorMode != 4 && FTensorMode != k + 1) continue;
      TVertex a = at, b = at;
      a.X -= 0.5f * FArrowScale * value[3 * k];
      a.Y -= 0.5f * FArrowScale * value[3 * k + 1];
      a.Z -= 0.5f * FArrowScale * value[3 * k + 2];
      b.X += 0.5f * FArrowScale * value[3 * k];
      b.Y += 0.5f * FArrowScale * value[3 * k + 1];
      b.Z += 0.5f * FArrowScale * value[3 * k + 2];
      lines.push_back(a);
      lines.push_back(b);
    }
  }
  void Draw(const std::vector<TVertex>& points, const std::vector<TVertex>& lines) {
    // Created at the first drawing, when a context must be current anyway; a nonzero program marks
    // all three objects as made.
    if (!FProgram) {
      FProgram = TPlotRecOpenGlRenderer::CreateShaderProgram(kVertexShader, kFragmentShader);
      glGenVertexArrays(1, &FArray);
      glGenBuffers(1, &FBuffer);
    }
    GLfloat model[16], proj[16], mvp[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    // Projection times model-view, column by column as OpenGL stores matrices, so that points
    // follow the same camera as fixed-function drawing.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += proj[k * 4 + r] * model[c * 4 + k];
        mvp[c * 4 + r] = s;
      }
    glUseProgram(FProgram);
    glUniformMatrix4fv(glGetUniformLocation(FProgram, "transform"), 1, GL_FALSE, mvp);
    glUniform1f(glGetUniformLocation(FProgram, "pointSize"), static_cast<float>(FPointSize));
    glEnable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(FArray);
    // Must be bound before the attribute pointers are set, because each of them records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, FBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertex), nullptr);
    // The colour starts after three floats; normalising turns the bytes 0 to 255 into 0 to 1.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    const GLint round = glGetUniformLocation(FProgram, "roundPoints");
    // Both batches refill the same buffer in turn, and an empty one is skipped.
    for (const auto* batch : {&points, &lines}) {
      if (batch->empty()) continue;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch->size() * sizeof(TVertex)), batch->data(),
                   GL_STREAM_DRAW);
      glUniform1i(round, batch == &points);
      glDrawArrays(batch == &points ? GL_POINTS : GL_LINES, 0, static_cast<GLsizei>(batch->size()));
    }
    // Unbinding everything returns later drawing to the fixed-function pipeline.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_PROGRAM_POINT_SIZE);
  }

  IMPMPointData* FData = nullptr;
  std::uint32_t FResultIndex = 0;
  std::uint32_t FPlotType = mpmrptNoResult;
  std::uint32_t FTensorMode = 4;
  bool FPicking = false;
  std::uint32_t FPointSize = 3;
  float FLegendMin = 0, FLegendRange = 0;
  // Flat list of red, green, blue and alpha per colour.
  std::vector<float> FLegend;
  std::map<std::uint32_t, std::array<float, 4>> FClusterColors;
  float FArrowScale = 1;
  std::vector<std::uint64_t> FPickIds;
  GLuint FProgram = 0, FArray = 0, FBuffer = 0;
};

}  // namespace

std::unique_ptr<IMPMRenderer> CreateMPMPointRenderer() { return std::make_unique<TMPMPointRenderer>(); }

}  // namespace vrk::plot::opengl
