/*
 * Draws stress-point symbols with instancing: the triangles of one shape are uploaded once per
 * pass and repeated at the position of each record. RenderNormal and RenderSelect set
 * FDrawSelection and then share RenderPlasticPoints, which groups the positions by colour, uploads
 * the buffers and hands each group to DrawSymbolTriangles. The subclasses replace only
 * BuildSymbolShape, which appends to FVertexDataList. The version check has to come before the
 * first use of Calls, and the attribute pointers are set before DrawSymbolTriangles enables them.
 */
#include "plot/renderers/plastic_point_renderers.h"

#include <GL/glext.h>

#include <cstdio>
#include <typeinfo>

#include "plot/opengl/egl_context.h"
#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"
#include "plot/renderers/symbol_renderers.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecPlasticPointRenderer)
VRK_RENDERER_CREATOR(TPlotRecHardeningRenderer)
VRK_RENDERER_CREATOR(TPlotRecCapRenderer)
VRK_RENDERER_CREATOR(TPlotRecCapHardeningRenderer)

namespace {

constexpr double kK = 0.7071067811865;

// The OpenGL 3.3 calls, fetched once.
struct TInstancingCalls {
  template <class T>
  static T Get(const char* name) {
    return reinterpret_cast<T>(opengl::TEglContext::GetProcAddress(name));
  }
  PFNGLVERTEXATTRIBPOINTERPROC AttribPointer = Get<PFNGLVERTEXATTRIBPOINTERPROC>("glVertexAttribPointer");
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableAttrib = Get<PFNGLENABLEVERTEXATTRIBARRAYPROC>("glEnableVertexAttribArray");
  PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableAttrib =
      Get<PFNGLDISABLEVERTEXATTRIBARRAYPROC>("glDisableVertexAttribArray");
  PFNGLVERTEXATTRIBDIVISORPROC Divisor = Get<PFNGLVERTEXATTRIBDIVISORPROC>("glVertexAttribDivisor");
  PFNGLDRAWARRAYSINSTANCEDPROC DrawInstanced = Get<PFNGLDRAWARRAYSINSTANCEDPROC>("glDrawArraysInstanced");
  PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4 = Get<PFNGLUNIFORMMATRIX4FVPROC>("glUniformMatrix4fv");
  PFNGLUNIFORM3FPROC Uniform3f = Get<PFNGLUNIFORM3FPROC>("glUniform3f");
};

// The table is filled at the first call and then shared by all renderers, so that call comes after
// IsOpenGLVersionOK has returned true.
const TInstancingCalls& Calls() {
  static const TInstancingCalls calls;
  return calls;
}

// The translation is added before the MVP product, so a symbol is moved without being turned or
// scaled. The normal is passed on untransformed, hence lightDir has to be in model coordinates
// too.
const char* const kTriangleVertex = R"(#version 330 core
layout(location = 0) in vec3 APosition;
layout(location = 1) in vec3 ANormal;
layout(location = 2) in vec3 ATranslation;
uniform mat4 MVP;
out vec3 fNormal;
void main() {
  fNormal = ANormal;
  gl_Position = MVP * vec4(APosition + ATranslation, 1.0);
}
)";

// Ambient 0.15 plus up to 0.85 of the symbol colour: red (1, 0, 0) gives (1, 0.15, 0.15) on a face
// turned straight to the light and dark grey on a face turned away.
const char* const kTriangleFragment = R"(#version 330 core
in vec3 fNormal;
uniform vec3 lightDir;
uniform vec4 symbolColor;
out vec4 color;
void main() {
  float d = clamp(dot(normalize(fNormal), normalize(lightDir)), 0.0, 1.0);
  color = clamp(vec4(0.15, 0.15, 0.15, 0.0) + 0.85 * d * symbolColor, 0.0, 1.0);
  color.a = symbolColor.a;
}
)";

// Picking does no lighting, so location 1 is left out; the colour is passed through unshaded,
// since shading would change the value that identifies the record.
const char* const kSelectionVertex = R"(#version 330 core
layout(location = 0) in vec3 APosition;
layout(location = 2) in vec3 ATranslation;
layout(location = 3) in vec4 APickColor;
uniform mat4 MVP;
out vec4 fColor;
void main() {
  fColor = APickColor;
  gl_Position = MVP * vec4(APosition + ATranslation, 1.0);
}
)";

const char* const kSelectionFragment = R"(#version 330 core
in vec4 fColor;
out vec4 color;
void main() { color = fColor; }
)";

}  // namespace

bool IsOpenGLVersionAtLeast33(const std::string& version) {
  int major = 0, minor = 0;
  // Text after the numbers is ignored: "3.3.0 Vendor" passes, "4.0" passes on its major number
  // alone and "3.2" fails. An empty string yields no numbers and counts as too old.
  if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) return false;
  return major > 3 || (major == 3 && minor >= 3);
}

TVertexData TVertexData::Create(const TVrkPointRec& point, const TVrkPointRec& normal) {
  auto single = [](const TVrkPointRec& p) {
    return TGLVector{static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)};
  };
  return {single(point), single(normal)};
}

TPlotRecPlasticPointRenderer::~TPlotRecPlasticPointRenderer() {
  // The scene renderer frees its renderers with its context current.
  DeleteProgram(FTriangleShaderHandle);
  DeleteProgram(FTriangleSelectionShaderHandle);
}

bool TPlotRecPlasticPointRenderer::AcceptPlotRec(const TPlotRec& plotRec) const {
  // typeid compares the exact class, so a derived class is refused; one shape serves the whole
  // list. An empty list accepts nothing.
  return !FPlotRecList.empty() && typeid(*FPlotRecList.front()) == typeid(plotRec);
}

std::string TPlotRecPlasticPointRenderer::OpenGLVersion() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version ? version : "";
}

bool TPlotRecPlasticPointRenderer::IsOpenGLVersionOK() {
  // The answer of the first call is kept for the renderer's lifetime, so that call needs the
  // context current.
  if (FIsFirstTime) {
    FIsOpenGLVersionOK = IsOpenGLVersionAtLeast33(OpenGLVersion());
    FIsFirstTime = false;
  }
  return FIsOpenGLVersionOK;
}

// One normal is stored with all three corners, which shades the face flat. The corner order
// decides where it points; the shapes below list their corners counterclockwise as seen from
// outside.
void TPlotRecPlasticPointRenderer::AddTriangle(const TVrkPointRec& p, const TVrkPointRec& q, const TVrkPointRec& r) {
  const TVrkPointRec n = TriangleNormal(p, q, r);
  for (const TVrkPointRec* v : {&p, &q, &r}) FVertexDataList.push_back(TVertexData::Create(*v, n));
}

void TPlotRecPlasticPointRenderer::AddQuad(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c,
                                           const TVrkPointRec& d) {
  AddTriangle(a, b, d);
  AddTriangle(b, c, d);
}

void TPlotRecPlasticPointRenderer::BuildSymbolShape(double h) {
  const TVrkPointRec c0{-h, -h, -h}, c1{h, -h, -h}, c2{h, h, -h}, c3{-h, h, -h};
  const TVrkPointRec c4{-h, -h, h}, c5{h, -h, h}, c6{h, h, h}, c7{-h, h, h};
  AddQuad(c3, c2, c1, c0);
  AddQuad(c4, c5, c6, c7);
  AddQuad(c1, c2, c6, c5);
  AddQuad(c2, c3, c7, c6);
  AddQuad(c3, c0, c4, c7);
  AddQuad(c0, c1, c5, c4);
}

void TPlotRecHardeningRenderer::BuildSymbolShape(double h) {
  // The base lies at z = -h and the apex t at about 0.707 h, so h = 1 gives a height of 1.707.
  // Four faces make 12 vertices.
  const TVrkPointRec p{h, 0, -h}, q{-kK * h, -h, -h}, r{-kK * h, h, -h}, t{0, 0, kK * h};
  AddTriangle(q, t, r);
  AddTriangle(r, t, p);
  AddTriangle(p, t, q);
  AddTriangle(r, p, q);
}

// The hardening shape mirrored in z. Mirroring reverses the turning direction, so the corner order
// is reversed as well.
void TPlotRecCapRenderer::BuildSymbolShape(double h) {
  const TVrkPointRec p{h, 0, h}, q{-kK * h, -h, h}, r{-kK * h, h, h}, b{0, 0, -kK * h};
  AddTriangle(b, q, r);
  AddTriangle(b, r, p);
  AddTriangle(b, p, q);
  AddTriangle(p, r, q);
}

void TPlotRecCapHardeningRenderer::BuildSymbolShape(double h) {
  // u and d are the tips on the y axis; a, e, f and g form a square of side 2 h in the plane y =
  // 0. Eight faces make 24 vertices.
  const TVrkPointRec u{0, h, 0}, d{0, -h, 0}, a{-h, 0, h}, e{h, 0, h}, f{h, 0, -h}, g{-h, 0, -h};
  AddTriangle(u, g, a);
  AddTriangle(u, a, e);
  AddTriangle(u, e, f);
  AddTriangle(u, f, g);
  AddTriangle(d, a, g);
  AddTriangle(d, e, a);
  AddTriangle(d, f, e);
  AddTriangle(d, g, f);
}

std::vector<TVertexData> TPlotRecPlasticPointRenderer::SymbolShape(double h) const {
  auto& self = const_cast<TPlotRecPlasticPointRenderer&>(*this);
  std::vector<TVertexData> saved;
  // BuildSymbolShape appends to the member list, so its contents are set aside here and put back
  // afterwards.
  saved.swap(self.FVertexDataList);
  self.BuildSymbolShape(h);
  std::vector<TVertexData> shape;
  shape.swap(self.FVertexDataList);
  self.FVertexDataList.swap(saved);
  return shape;
}

void TPlotRecPlasticPointRenderer::RenderNormal() {
  FDrawSelection = false;
  RenderPlasticPoints();
  DrawLabels();
}

void TPlotRecPlasticPointRenderer::DrawLabels() const {
  const TVrkPointRec up{0, 1, 0};
  for (const TPlotRec* rec : FPlotRecList) {
    const auto* point = dynamic_cast<const TPlotRecSymbolStressPoint*>(rec);
    // Without its stress point a symbol has no number to show.
    if (point == nullptr || point->StressPoint() == nullptr) continue;
    const TVrkPointRec p = point->Position().AsRec();
    DrawSymbolLabel(*this, FColorManager, p, p + 0.5 * FSymbolDrawFactor * up, FIs3D,
                    SymbolLabelText(*point, point->ID()), TVerticalAlignment::taAlignBottom);
  }
}

void TPlotRecPlasticPointRenderer::RenderSelect(bool firstTime) {
  const TPlotWorld* camera = FRenderer.PlotWorld();
  if (camera && camera->IsBeingManipulated()) return;
  FDrawSelection = true;
  FIsFirstTimeSelected = firstTime;
  RenderPlasticPoints();
}

void TPlotRecPlasticPointRenderer::RenderPlasticPoints() {
  // Cleared before the checks, so an early return leaves nothing of the previous pass and a draw
  // count of 0.
  FVertexDataList.clear();
  FTranslationsPerColor.clear();
  FPickColors.clear();
  FLastDrawCount = 0;
  if (!IsOpenGLVersionOK() || FPlotRecList.empty()) return;
  const auto* first = dynamic_cast<const TPlotRecSymbolStressPoint*>(FPlotRecList.front());
  if (!first) return;
  // The first record sets the size for the whole list: a relative size of 1 and a draw factor of
  // 0.4 give h = 0.2, a cube 0.4 wide.
  BuildSymbolShape(first->RelativeSize() * FSymbolDrawFactor / 2);
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    auto* point = dynamic_cast<TPlotRecSymbolStressPoint*>(FPlotRecList[i]);
    if (!point) continue;
    std::vector<float>& positions = FTranslationsPerColor[point->Color()];
    const TVrkPointRec p = point->Position().AsRec();
    positions.insert(positions.end(), {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)});
    if (FDrawSelection) {
      // Picking colours are grouped by the record's own colour, in step with the positions, so
      // entry n of both lists belongs to one instance. The lowest byte is red: 0x030201 becomes
      // 1/255, 2/255, 3/255.
      const TColorValue pick = SetPickingColour(FIsFirstTimeSelected, *point, static_cast<int>(i));
      FPickColors[point->Color()].insert(
          FPickColors[point->Color()].end(),
          {(pick & 0xFF) / 255.0f, ((pick >> 8) & 0xFF) / 255.0f, ((pick >> 16) & 0xFF) / 255.0f, 1.0f});
    }
  }
  const TInstancingCalls& gl = Calls();
  if (FVertexDataList.size() > 2) {
    FVertexBufferId = UploadArrayBuffer(FVertexDataList.data(), FVertexDataList.size() * sizeof(TVertexData));
    // An attribute pointer remembers the buffer bound when it is set, so the buffer can be unbound
    // afterwards. Offset 12 skips the three floats of Position.
    opengl::GLBindBuffer(GL_ARRAY_BUFFER, FVertexBufferId);
    gl.AttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertexData), nullptr);
    gl.AttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(TVertexData), reinterpret_cast<const void*>(12));
    opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  try {
    // The symbol colour is a uniform, so each colour needs a draw of its own.
    for (const auto& [color, positions] : FTranslationsPerColor) {
      FTranslationBufferId = UploadArrayBuffer(positions.data(), positions.size() * sizeof(float));
      opengl::GLBindBuffer(GL_ARRAY_BUFFER, FTranslationBufferId);
      gl.AttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
      // Divisor 1 advances the position once per instance instead of once per vertex.
      gl.Divisor(2, 1);
      const std::vector<float>& pickColors = FPickColors[color];
      if (FDrawSelection) {
        FPickColorBufferId = UploadArrayBuffer(pickColors.data(), pickColors.size() * sizeof(float));
        opengl::GLBindBuffer(GL_ARRAY_BUFFER, FPickColorBufferId);
        gl.AttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl.Divisor(3, 1);
      }
      opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
      DrawSymbolTriangles(positions, color);
      // The divisors are state of the vertex array and would otherwise stay in force for later
      // draws that use these locations.
      gl.Divisor(2, 0);
      gl.Divisor(3, 0);
      DeleteBuffer(FTranslationBufferId);
      DeleteBuffer(FPickColorBufferId);
    }
  } catch (...) {
    // Releases the buffers of the group in progress and of the shape before the exception is
    // passed on.
    DeleteBuffer(FTranslationBufferId);
    DeleteBuffer(FPickColorBufferId);
    DeleteBuffer(FVertexBufferId);
    throw;
  }
  DeleteBuffer(FVertexBufferId);
}

void TPlotRecPlasticPointRenderer::DrawSymbolTriangles(const std::vector<float>& positions, TColorValue color) {
  if (FVertexDataList.empty() || positions.empty()) return;
  const TPlotRec& first = *FPlotRecList.front();
  FOpenGLRuntimeSettings->SetBlend(first.GetIsTransparent());
  FOpenGLRuntimeSettings->SetDepthTest(first.GetIsDepthSensitive());
  FOpenGLRuntimeSettings->SetDepthMask(first.GetIsDepthLeading());
  const TInstancingCalls& gl = Calls();
  gl.EnableAttrib(0);
  gl.EnableAttrib(2);
  gl.EnableAttrib(FDrawSelection ? 3 : 1);
  GLuint program;
  if (FDrawSelection) {
    if (FTriangleSelectionShaderHandle == 0)
      FTriangleSelectionShaderHandle = CreateShaderProgram(kSelectionVertex, kSelectionFragment);
    program = FTriangleSelectionShaderHandle;
  } else {
    if (FTriangleShaderHandle == 0) FTriangleShaderHandle = CreateShaderProgram(kTriangleVertex, kTriangleFragment);
    program = FTriangleShaderHandle;
  }
  UseProgram(program);
  GLfloat projection[16], modelView[16], mvp[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  // mvp = projection x modelView in column-major order: row r of column c is element c * 4 + r.
  // Core-profile shaders cannot read the fixed-function matrices, so the product goes in as a
  // uniform.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelView[c * 4 + k];
      mvp[c * 4 + r] = sum;
    }
  gl.UniformMatrix4(UniformLocation(program, "MVP"), 1, GL_FALSE, mvp);
  if (!FDrawSelection) {
    const TPlotWorld* camera = FRenderer.PlotWorld();
    // The camera position is used as a direction from the origin; its length does not matter
    // because the shader normalizes it.
    const TVrkPointRec light = camera ? camera->CamPosition() : TVrkPointRec{0, 0, 1};
    gl.Uniform3f(UniformLocation(program, "lightDir"), static_cast<float>(light.X), static_cast<float>(light.Y),
                 static_cast<float>(light.Z));
    SetUniform4f(UniformLocation(program, "symbolColor"), (color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 ((color >> 16) & 0xFF) / 255.0f, 1.0f);
  }
  // Three floats make a position: with cubes, 30 floats draw 36 vertices 10 times.
  gl.DrawInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(FVertexDataList.size()),
                   static_cast<GLsizei>(positions.size() / 3));
  ++FLastDrawCount;
  // Program and arrays are switched off so that fixed-function drawing after this is not affected.
  // Disabling an array that was not enabled has no effect.
  UseProgram(0);
  for (GLuint attribute : {0u, 1u, 2u, 3u}) gl.DisableAttrib(attribute);
}

}  // namespace vrk::plot::renderers
