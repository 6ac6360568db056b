#include "plot/opengl/plot_rec_opengl_renderer.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <cmath>
#include <memory>
#include <algorithm>
#include <cstring>

#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/plot_errors.h"

namespace vrk::plot::opengl {

namespace {

constexpr double kPi = 3.14159265358979323846;

TOpenGLRenderer& AsOpenGL(TRenderer& renderer) {
  auto* gl = dynamic_cast<TOpenGLRenderer*>(&renderer);
  if (!gl) throw EPlotError("Invalid class typecast: the scene renderer is no OpenGL renderer");
  return *gl;
}

struct TQuadric {
  GLUquadric* Q = gluNewQuadric();
  TQuadric() {
    gluQuadricDrawStyle(Q, GLU_FILL);
    gluQuadricNormals(Q, GLU_SMOOTH);
    gluQuadricOrientation(Q, GLU_OUTSIDE);
  }
  ~TQuadric() { gluDeleteQuadric(Q); }
};

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer(TRenderer& renderer)
    : FRenderer(AsOpenGL(renderer)),
      FOpenGLRenderSettings(renderer.RenderSettings()),
      FOpenGLRuntimeSettings(FRenderer.OpenGLRuntimeSettings()),
      FColorPlotRecRefList(FRenderer.ColorPlotRecRefList()),
      FColorManager(renderer.ColorManager()) {
  Update(renderer);
  FIs3D = dynamic_cast<TOpenGLRenderer2D*>(&renderer) == nullptr;
}

void TPlotRecOpenGlRenderer::Update(TRenderer& renderer) {
  TOpenGLRenderer& gl = AsOpenGL(renderer);
  FPrimitiveQuadricPrecision = gl.PrimitiveQuadricPrecision();
  FSymbolDrawFactor = gl.GetSymbolDrawFactor();
  FOpenGLRuntimeSettings = gl.OpenGLRuntimeSettings();
  if (const TPlotWorld* camera = gl.PlotWorld()) {
    FPixelSize = 1 / camera->ZoomInfo().Factor();
    const double diagonal = std::hypot(camera->DrawingWidth(), camera->DrawingHeight());
    FScreenFactor = diagonal == 0 ? 1 : diagonal / 1810;
  }
  if (IsZoomDepenant()) Clear();
}

void TPlotRecOpenGlRenderer::ClearSelection() {
  TBasePlotRecRenderer::ClearSelection();
  FPickIds.clear();
}

void TPlotRecOpenGlRenderer::ApplyRenderState(const TPlotRec& plotRec) {
  if (!FOpenGLRuntimeSettings) FOpenGLRuntimeSettings = FRenderer.OpenGLRuntimeSettings();
  FOpenGLRuntimeSettings->SetBlend(plotRec.GetIsTransparent());
  FOpenGLRuntimeSettings->SetDepthTest(plotRec.GetIsDepthSensitive());
  FOpenGLRuntimeSettings->SetDepthMask(plotRec.GetIsDepthLeading());
}

void TPlotRecOpenGlRenderer::SetGLColour(TColorValue color, bool transparent) {
  const auto r = static_cast<GLubyte>(color & 0xFF), g = static_cast<GLubyte>((color >> 8) & 0xFF),
             b = static_cast<GLubyte>((color >> 16) & 0xFF);
  if (transparent)
    glColor4ub(r, g, b, kTransparentAlpha);
  else
    glColor3ub(r, g, b);
}

TColorValue TPlotRecOpenGlRenderer::SetPickingColour(bool forceNew, TPlotRec& plotRec, int pickKey) {
  TColorValue color;
  if (forceNew || pickKey >= static_cast<int>(FPickIds.size())) {
    FColorPlotRecRefList.Add(&plotRec);
    color = FColorPlotRecRefList.CurrentColor();
    FPickIds[pickKey] = color;
  } else {
    color = FPickIds[pickKey];
    FColorPlotRecRefList.SetCurrentColor(color);
  }
  SetColour(color);
  ApplyRenderState(plotRec);
  return color;
}

GLushort TPlotRecOpenGlRenderer::StipplePattern(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash: return 0xF0F0;
    case TPenStyle::psDot: return 0xCCCC;
    case TPenStyle::psDashDot: return 0xE4E4;
    case TPenStyle::psDashDotDot: return 0xEAEA;
    case TPenStyle::psClear: return 0;
    default: return 0xFFFF;
  }
}

void TPlotRecOpenGlRenderer::SetLineStyle(TPenStyle style) {
  if (style == TPenStyle::psSolid || style == TPenStyle::psInsideFrame) {
    FOpenGLRuntimeSettings->SetLineStipple(false);
    return;
  }
  FOpenGLRuntimeSettings->SetLineStipple(true);
  glLineStipple(1, StipplePattern(style));
}

void TPlotRecOpenGlRenderer::DrawLine(const TVrkPointRec& p1, const TVrkPointRec& p2) {
  glBegin(GL_LINES);
  Vertex(p1);
  Vertex(p2);
  glEnd();
}

void TPlotRecOpenGlRenderer::DrawTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
  const TVrkPointRec a = p2 - p1, b = p3 - p1, c = p3 - p2;
  auto len = [](const TVrkPointRec& v) { return std::sqrt(TVrkPointRec::Dot(v, v)); };
  TVrkPointRec n{0, 0, -1};
  if (len(a) >= 1e-10 && len(b) >= 1e-10 && len(c) >= 1e-10) {
    const TVrkPointRec cross = TVrkPointRec::Cross(a, b);
    const double l = len(cross);
    if (l > 0) n = (1 / l) * cross;
  }
  glBegin(GL_TRIANGLES);
  Normal(n);
  Vertex(p1);
  Vertex(p2);
  Vertex(p3);
  glEnd();
}

void TPlotRecOpenGlRenderer::DrawPolygon(const geometry::TPoly& poly) {
  glBegin(GL_POLYGON);
  for (int i = 0; i < poly.Count(); ++i) Vertex(const_cast<geometry::TPoly&>(poly).GetItems(i)->AsRec());
  glEnd();
}

void TPlotRecOpenGlRenderer::DrawSphere(const TVrkPointRec& centre, double radius) const {
  TQuadric quadric;
  glPushMatrix();
  glTranslated(centre.X, centre.Y, centre.Z);
  gluSphere(quadric.Q, radius, RoundHalfEven(1.5 * FPrimitiveQuadricPrecision),
            RoundHalfEven(0.75 * FPrimitiveQuadricPrecision));
  glPopMatrix();
}

void TPlotRecOpenGlRenderer::DrawCone(const TVrkPointRec& p1, const TVrkPointRec& p2, double r1, double r2,
                                      int endStyle) const {
  const TVrkPointRec d = p2 - p1;
  const double length = std::sqrt(TVrkPointRec::Dot(d, d));
  TQuadric quadric;
  glPushMatrix();
  glTranslated(p1.X, p1.Y, p1.Z);
  if (std::fabs(d.X) >= 1e-10 || std::fabs(d.Y) >= 1e-10) {
    // Turn z onto the axis about z x d.
    const TVrkPointRec axis = TVrkPointRec::Cross({0, 0, 1}, d);
    const double angle = std::acos(std::clamp(d.Z / length, -1.0, 1.0)) * 180 / kPi;
    glRotated(angle, axis.X, axis.Y, axis.Z);
  } else if (d.Z < 0) {
    glRotated(180, 1, 0, 0);
  }
  const int slices = FPrimitiveQuadricPrecision;
  gluCylinder(quadric.Q, r1, r2, length, slices, 1);
  if (endStyle == 1) {
    if (std::fabs(r1) > 1e-10) {
      gluQuadricOrientation(quadric.Q, GLU_INSIDE);
      gluDisk(quadric.Q, 0, r1, slices, 1);
      gluQuadricOrientation(quadric.Q, GLU_OUTSIDE);
    }
    if (std::fabs(r2) > 1e-10) {
      glPushMatrix();
      glTranslated(0, 0, length);
      gluDisk(quadric.Q, 0, r2, slices, 1);
      glPopMatrix();
    }
  } else if (endStyle == 2) {
    for (const auto& [radius, z] : {std::pair{r1, 0.0}, std::pair{r2, length}}) {
      if (std::fabs(radius) <= 1e-10) continue;
      glPushMatrix();
      glTranslated(0, 0, z);
      glScaled(1, 1, 0.2);
      gluSphere(quadric.Q, radius, slices, 2);
      glPopMatrix();
    }
  }
  glPopMatrix();
}

void TPlotRecOpenGlRenderer::CheckGLError(const std::string& caller) {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  const char* text = reinterpret_cast<const char*>(gluErrorString(error));
  throw EPlotError("GL error " + std::to_string(error) + ": " + (text ? text : "") + "; caller=" + caller);
}

namespace {

struct TShaderCalls {
  PFNGLCREATESHADERPROC CreateShader = reinterpret_cast<PFNGLCREATESHADERPROC>(TEglContext::GetProcAddress("glCreateShader"));
  PFNGLSHADERSOURCEPROC ShaderSource = reinterpret_cast<PFNGLSHADERSOURCEPROC>(TEglContext::GetProcAddress("glShaderSource"));
  PFNGLCOMPILESHADERPROC CompileShader = reinterpret_cast<PFNGLCOMPILESHADERPROC>(TEglContext::GetProcAddress("glCompileShader"));
  PFNGLGETSHADERIVPROC GetShaderiv = reinterpret_cast<PFNGLGETSHADERIVPROC>(TEglContext::GetProcAddress("glGetShaderiv"));
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog =
      reinterpret_cast<PFNGLGETSHADERINFOLOGPROC>(TEglContext::GetProcAddress("glGetShaderInfoLog"));
  PFNGLCREATEPROGRAMPROC CreateProgram = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(TEglContext::GetProcAddress("glCreateProgram"));
  PFNGLATTACHSHADERPROC AttachShader = reinterpret_cast<PFNGLATTACHSHADERPROC>(TEglContext::GetProcAddress("glAttachShader"));
  PFNGLLINKPROGRAMPROC LinkProgram = reinterpret_cast<PFNGLLINKPROGRAMPROC>(TEglContext::GetProcAddress("glLinkProgram"));
  PFNGLDELETESHADERPROC DeleteShader = reinterpret_cast<PFNGLDELETESHADERPROC>(TEglContext::GetProcAddress("glDeleteShader"));
  PFNGLGETPROGRAMIVPROC GetProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(TEglContext::GetProcAddress("glGetProgramiv"));
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog =
      reinterpret_cast<PFNGLGETPROGRAMINFOLOGPROC>(TEglContext::GetProcAddress("glGetProgramInfoLog"));
};

const TShaderCalls& Shaders() {
  static const TShaderCalls calls;
  return calls;
}

GLuint Compile(GLenum kind, const std::string& source) {
  const TShaderCalls& gl = Shaders();
  const GLuint shader = gl.CreateShader(kind);
  const char* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint status = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status != GL_TRUE) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log;
    if (length > 1) {
      log.resize(static_cast<std::size_t>(length));
      gl.GetShaderInfoLog(shader, length, nullptr, log.data());
      log.resize(std::strlen(log.c_str()));
    }
    gl.DeleteShader(shader);
    throw EPlotError(log);
  }
  return shader;
}

}  // namespace

GLuint TPlotRecOpenGlRenderer::CreateShaderProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  const TShaderCalls& gl = Shaders();
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    gl.DeleteShader(vertex);
    throw;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.LinkProgram(program);
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint status = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log;
    if (length > 1) {
      log.resize(static_cast<std::size_t>(length));
      gl.GetProgramInfoLog(program, length, nullptr, log.data());
      log.resize(std::strlen(log.c_str()));
    }
    throw EPlotError(log);
  }
  return program;
}

}  // namespace vrk::plot::opengl
