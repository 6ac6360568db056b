/*
 * Gives the primitive renderers their common tools: render state, colours, picking colours, lines,
 * solids, labels and shader programs. A renderer copies sizes and factors from its scene renderer
 * in Update and then draws in immediate mode into the current context. Blending, depth and stipple
 * changes go through the scene renderer's switch cache, while picking colours come from its shared
 * record list, so both have to stay in step with this object's own stored ids. Labels are
 * rasterised in memory first and then sent either as pixels or as a textured quad.
 */
#include "plot/opengl/plot_rec_opengl_renderer.h"

#include <GL/glext.h>
#include <GL/glu.h>
#include <numbers>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/opengl/text_raster.h"
#include "plot/pixel_rounding.h"
#include "plot/plot_errors.h"

namespace vrk::plot::opengl {

namespace {

// Raises instead of returning null, so a renderer cannot be constructed over a scene renderer of
// another kind.
TOpenGLRenderer& AsOpenGL(TRenderer& renderer) {
  auto* gl = dynamic_cast<TOpenGLRenderer*>(&renderer);
  if (!gl) throw EPlotError("Invalid class typecast: the scene renderer is no OpenGL renderer");
  return *gl;
}

// Ties the quadric to a scope so that it is freed on every way out. It starts with normals
// pointing outwards; code that flips the orientation has to flip it back before drawing the next
// part.
struct TQuadric {
  GLUquadric* Q = gluNewQuadric();
  TQuadric() {
    gluQuadricDrawStyle(Q, GLU_FILL);
    gluQuadricNormals(Q, GLU_SMOOTH);
    gluQuadricOrientation(Q, GLU_OUTSIDE);
  }
  ~TQuadric() { gluDeleteQuadric(Q); }
};

}  // namespace

// The initialisers that read FRenderer need it to be initialised before them, which follows the
// order of declaration in the class, not the order written here.
TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer(TRenderer& renderer)
    : FRenderer(AsOpenGL(renderer)),
      FOpenGLRenderSettings(renderer.RenderSettings()),
      FOpenGLRuntimeSettings(FRenderer.OpenGLRuntimeSettings()),
      FColorPlotRecRefList(FRenderer.ColorPlotRecRefList()),
      FColorManager(renderer.ColorManager()) {
  // During construction a virtual call made by Update stops at this class, since the derived part
  // does not exist yet. FIs3D is set only afterwards, so Update must not depend on it.
  Update(renderer);
  FIs3D = dynamic_cast<TOpenGLRenderer2D*>(&renderer) == nullptr;
}

// Called again after a zoom change, to take over the new values. Without a camera the pixel size
// and screen factor keep what they had.
void TPlotRecOpenGlRenderer::Update(TRenderer& renderer) {
  TOpenGLRenderer& gl = AsOpenGL(renderer);
  FPrimitiveQuadricPrecision = gl.PrimitiveQuadricPrecision();
  FSymbolDrawFactor = gl.GetSymbolDrawFactor();
  FOpenGLRuntimeSettings = gl.OpenGLRuntimeSettings();
  if (const TPlotWorld* camera = gl.PlotWorld()) {
    FPixelSize = 1 / camera->ZoomInfo().Factor();
    const double diagonal = std::hypot(camera->DrawingWidth(), camera->DrawingHeight());
    // Scales with the drawing's diagonal: 1086 x 1448 pixels have a diagonal of 1810 and give 1,
    // while 600 x 800 give 1000 / 1810, about 0.55. An empty drawing counts as 1.
    FScreenFactor = diagonal == 0 ? 1 : diagonal / 1810;
  }
  // Comes last so that the new factors are in place when the old data goes. The 2D renderer makes
  // its context, if it has one, current before calling Update.
  if (IsZoomDepenant()) Clear();
}

// The ids are colours handed out by the shared list; kept beyond its clearing, they would clash
// with colours given to other records.
void TPlotRecOpenGlRenderer::ClearSelection() {
  TBasePlotRecRenderer::ClearSelection();
  FPickIds.clear();
}

void TPlotRecOpenGlRenderer::ApplyRenderState(const TPlotRec& plotRec) {
  // A renderer may be constructed before the context was first made current, when the cache does
  // not exist yet; it is then fetched at the first draw.
  if (!FOpenGLRuntimeSettings) FOpenGLRuntimeSettings = FRenderer.OpenGLRuntimeSettings();
  FOpenGLRuntimeSettings->SetBlend(plotRec.GetIsTransparent());
  FOpenGLRuntimeSettings->SetDepthTest(plotRec.GetIsDepthSensitive());
  FOpenGLRuntimeSettings->SetDepthMask(plotRec.GetIsDepthLeading());
}

void TPlotRecOpenGlRenderer::SetGLColour(TColorValue color, bool transparent) {
  // Red sits in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
  const auto r = static_cast<GLubyte>(color & 0xFF), g = static_cast<GLubyte>((color >> 8) & 0xFF),
             b = static_cast<GLubyte>((color >> 16) & 0xFF);
  if (transparent)
    glColor4ub(r, g, b, kTransparentAlpha);
  else
    glColor3ub(r, g, b);
}

// Gives the part "pickKey" of a record its picking colour and makes that colour current. A new
// colour registers the record in the shared list; a repeated draw of the same part reuses the
// stored one, so the list does not grow with each pass.
TColorValue TPlotRecOpenGlRenderer::SetPickingColour(bool forceNew, TPlotRec& plotRec, int pickKey) {
  TColorValue color;
  // A key counts as known when it is below the number of stored ids, so keys have to run from 0
  // without gaps: with ids for 0 and 1, key 1 is reused and key 2 gets a new colour. "forceNew"
  // replaces the id of a known key.
  if (forceNew || pickKey >= static_cast<int>(FPickIds.size())) {
    FColorPlotRecRefList.Add(&plotRec);
    color = FColorPlotRecRefList.CurrentColor();
    FPickIds[pickKey] = color;
  } else {
    color = FPickIds[pickKey];
    // Keeps the list's current colour equal to the one being drawn, as it is after Add.
    FColorPlotRecRefList.SetCurrentColor(color);
  }
  SetColour(color);
  ApplyRenderState(plotRec);
  return color;
}

// OpenGL reads the pattern from the lowest bit: 0xF0F0 is four pixels off, four on; 0xCCCC two
// off, two on; 0xE4E4 two off, one on, two off, three on. The zero for psClear lets no pixel
// through, and unlisted styles come out solid.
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

// The style stays in force for later lines, so each drawing routine sets its own. The cache is
// used without a check: Update or ApplyRenderState must have fetched it before.
void TPlotRecOpenGlRenderer::SetLineStyle(TPenStyle style) {
  if (style == TPenStyle::psSolid || style == TPenStyle::psInsideFrame) {
    FOpenGLRuntimeSettings->SetLineStipple(false);
    return;
  }
  FOpenGLRuntimeSettings->SetLineStipple(true);
  // Factor 1 makes each pattern bit cover one pixel, so dashes keep their length on screen at any
  // zoom.
  glLineStipple(1, StipplePattern(style));
}

void TPlotRecOpenGlRenderer::DrawLine(const TVrkPointRec& p1, const TVrkPointRec& p2) {
  glBegin(GL_LINES);
  Vertex(p1);
  Vertex(p2);
  glEnd();
}

// The order of the points decides the side: (0,0,0), (1,0,0), (0,1,0) give (0, 0, 1), and swapping
// the last two gives (0, 0, -1). A triangle with an edge shorter than 1e-10 gets the fixed (0, 0,
// -1).
TVrkPointRec TPlotRecOpenGlRenderer::TriangleNormal(const TVrkPointRec& p1, const TVrkPointRec& p2,
                                                    const TVrkPointRec& p3) {
  const TVrkPointRec a = p2 - p1, b = p3 - p1, c = p3 - p2;
  auto len = [](const TVrkPointRec& v) { return std::sqrt(TVrkPointRec::Dot(v, v)); };
  TVrkPointRec n{0, 0, -1};
  if (len(a) >= 1e-10 && len(b) >= 1e-10 && len(c) >= 1e-10) {
    const TVrkPointRec cross = TVrkPointRec::Cross(a, b);
    const double l = len(cross);
    // Three points on one line can have long edges and still a zero cross product; the default
    // normal then stays and nothing is divided by zero.
    if (l > 0) n = (1 / l) * cross;
  }
  return n;
}

void TPlotRecOpenGlRenderer::DrawTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
  glBegin(GL_TRIANGLES);
  // Sent before the vertices because each vertex takes the normal current at that moment; one
  // normal for all three shades the triangle flat.
  Normal(TriangleNormal(p1, p2, p3));
  Vertex(p1);
  Vertex(p2);
  Vertex(p3);
  glEnd();
}

// GL_POLYGON is defined for convex outlines only. No normal is sent, so the one set last applies.
void TPlotRecOpenGlRenderer::DrawPolygon(const geometry::TPoly& poly) {
  glBegin(GL_POLYGON);
  for (int i = 0; i < poly.Count(); ++i) Vertex(const_cast<geometry::TPoly&>(poly).GetItems(i)->AsRec());
  glEnd();
}

void TPlotRecOpenGlRenderer::DrawSphere(const TVrkPointRec& centre, double radius) const {
  TQuadric quadric;
  glPushMatrix();
  glTranslated(centre.X, centre.Y, centre.Z);
  // Precision 8 gives 12 slices and 6 stacks, precision 24 gives 36 and 18.
  gluSphere(quadric.Q, radius, RoundHalfEven(1.5 * FPrimitiveQuadricPrecision),
            RoundHalfEven(0.75 * FPrimitiveQuadricPrecision));
  glPopMatrix();
}

// Builds the solid along the z axis from the origin and lets the matrix move it to p1 and turn it
// towards p2. Different radii make a cone, equal ones a cylinder. End style 1 closes the ends with
// flat discs, 2 with low caps; other values leave them open.
void TPlotRecOpenGlRenderer::DrawCone(const TVrkPointRec& p1, const TVrkPointRec& p2, double r1, double r2,
                                      int endStyle) const {
  const TVrkPointRec d = p2 - p1;
  const double length = std::sqrt(TVrkPointRec::Dot(d, d));
  TQuadric quadric;
  glPushMatrix();
  glTranslated(p1.X, p1.Y, p1.Z);
  // An axis parallel to z has a zero cross product and gives no direction to turn about, so it is
  // handled apart: nothing for upwards, half a turn about x for downwards. The test also keeps a
  // zero length out of the division below.
  if (std::fabs(d.X) >= 1e-10 || std::fabs(d.Y) >= 1e-10) {
    // Turn z onto the axis about z x d.
    const TVrkPointRec axis = TVrkPointRec::Cross({0, 0, 1}, d);
    // For d = (1, 0, 0) the axis is (0, 1, 0) and the angle 90 degrees. The clamp absorbs
    // rounding: a quotient slightly above 1 would make acos return NaN.
    const double angle = std::acos(std::clamp(d.Z / length, -1.0, 1.0)) * 180 / std::numbers::pi;
    glRotated(angle, axis.X, axis.Y, axis.Z);
  } else if (d.Z < 0) {
    glRotated(180, 1, 0, 0);
  }
  const int slices = FPrimitiveQuadricPrecision;
  gluCylinder(quadric.Q, r1, r2, length, slices, 1);
  if (endStyle == 1) {
    // A radius of practically zero is a tip and needs no cover. The first disc faces down the
    // axis, hence the flipped orientation, which is restored for the second disc.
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
      // Flattens the sphere to a fifth along the axis; with two stacks it becomes a low point,
      // reaching 1 beyond the end for radius 5. The other half lies inside the body.
      glScaled(1, 1, 0.2);
      gluSphere(quadric.Q, radius, slices, 2);
      glPopMatrix();
    }
  }
  glPopMatrix();
}

// Draws the text as a coverage mask and turns that into RGBA pixels, stored bottom row first as
// OpenGL expects. Touches no OpenGL state, so it needs no current context.
TPlotRecOpenGlRenderer::TLabelImage TPlotRecOpenGlRenderer::MakeLabelImage(const std::string& text,
                                                                           const std::string& fontName, double fontSize,
                                                                           bool bold, TColorValue textColor,
                                                                           TColorValue backColor, bool transparent,
                                                                           bool smooth) const {
  TTextRaster raster(fontName, fontSize, FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontResolution : 96, bold);
  const int tw = raster.TextWidth(text), th = raster.TextHeight();
  TCoverageImage mask;
  // Rounds the width up to a multiple of four with room to spare, at least 3 pixels more than the
  // text when transparent and 6 with a frame: a text 11 wide gives 16 or 20.
  mask.Width = transparent ? 4 * ((tw + 2) / 4 + 1) : 4 * ((tw + 5) / 4 + 1);
  mask.Height = transparent ? th + 2 : th + 4;
  mask.Coverage.assign(static_cast<std::size_t>(mask.Width) * mask.Height, 0);
  if (!transparent) {
    // Full coverage along the border draws a frame one pixel wide in the text colour.
    for (int x = 0; x < mask.Width; ++x) mask.Coverage[x] = mask.Coverage[(mask.Height - 1) * mask.Width + x] = 255;
    for (int y = 0; y < mask.Height; ++y)
      mask.Coverage[y * mask.Width] = mask.Coverage[y * mask.Width + mask.Width - 1] = 255;
  }
  // Centred on the image's centre.
  raster.Draw(mask, (mask.Width - tw) / 2, (mask.Height - th) / 2, text);
  TLabelImage image;
  image.Width = mask.Width;
  image.Height = mask.Height;
  image.Rgba.resize(static_cast<std::size_t>(mask.Width) * mask.Height * 4);
  const int tr = textColor & 0xFF, tg = (textColor >> 8) & 0xFF, tb = (textColor >> 16) & 0xFF;
  const int br = backColor & 0xFF, bg = (backColor >> 8) & 0xFF, bb = (backColor >> 16) & 0xFF;
  for (int row = 0; row < mask.Height; ++row)
    for (int x = 0; x < mask.Width; ++x) {
      int c = mask.At(x, mask.Height - 1 - row);  // rows bottom-up
      // Without smoothing every touched pixel becomes full, however faint, so thin strokes do not
      // vanish.
      if (!smooth && c != 0) c = 255;
      std::uint8_t* p = &image.Rgba[(static_cast<std::size_t>(row) * mask.Width + x) * 4];
      // A transparent label has the text colour everywhere and carries the coverage as alpha,
      // leaving the mixing to OpenGL. An opaque one is mixed here: text 0 on background 200 at
      // coverage 51 (0.2) gives 160.
      if (transparent) {
        p[0] = static_cast<std::uint8_t>(tr);
        p[1] = static_cast<std::uint8_t>(tg);
        p[2] = static_cast<std::uint8_t>(tb);
        p[3] = static_cast<std::uint8_t>(c);
      } else {
        const double f = c / 255.0;
        p[0] = static_cast<std::uint8_t>(std::lround(tr * f + br * (1 - f)));
        p[1] = static_cast<std::uint8_t>(std::lround(tg * f + bg * (1 - f)));
        p[2] = static_cast<std::uint8_t>(std::lround(tb * f + bb * (1 - f)));
        p[3] = 255;
      }
    }
  return image;
}

// Places the label at a world position but sizes and shifts it in pixels, so it keeps its size at
// any zoom. Blending is left as the caller set it.
void TPlotRecOpenGlRenderer::DrawLabelText(const TVrkPointRec& position, const std::string& text,
                                           const TVrkPointRec& offset, TAlignment alignment,
                                           TVerticalAlignment verticalAlignment, double justification,
                                           const std::string& fontName, double fontSize, bool bold,
                                           TColorValue textColor, TColorValue backColor, bool transparent,
                                           bool smooth) const {
  const TLabelImage image = MakeLabelImage(text, fontName, fontSize, bold, textColor, backColor, transparent, smooth);
  int dx = 0, dy = 0;
  switch (alignment) {
    case TAlignment::taLeftJustify: dx = 0; break;
    case TAlignment::taRightJustify: dx = -image.Width; break;
    // Justification 0 centres the image, -1 starts it at the position and 1 ends it there: a width
    // of 40 gives -20, 0 and -40.
    case TAlignment::taCenter: dx = -static_cast<int>(std::nearbyint((justification + 1) * image.Width / 2)); break;
  }
  switch (verticalAlignment) {
    case TVerticalAlignment::taAlignTop: dy = -image.Height; break;
    case TVerticalAlignment::taAlignBottom: dy = 0; break;
    case TVerticalAlignment::taVerticalCenter:
      dy = -static_cast<int>(std::nearbyint((justification + 1) * image.Height / 2));
      break;
  }
  glRasterPos3d(position.X, position.Y, position.Z);
  // An empty bitmap moves the raster position in pixels. Unlike glRasterPos, such a move does not
  // invalidate the position when it leaves the view, so a label whose corner is off screen is
  // still drawn. If the world position itself is clipped, nothing appears.
  glBitmap(0, 0, 0, 0, static_cast<GLfloat>(std::floor(offset.X) + dx), static_cast<GLfloat>(std::floor(offset.Y) + dy),
           nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba.data());
}

// Draws the text as a textured quad of world size, so unlike DrawLabelText it grows with the zoom.
// The font is rasterised at a fixed size of 96; "size" only sets the length of the quad's longer
// side.
void TPlotRecOpenGlRenderer::DrawHighResLabelText(const TVrkPointRec& position, const std::string& text,
                                                  TAlignment alignment, TVerticalAlignment verticalAlignment,
                                                  const std::string& fontName, double size, TColorValue color) const {
  if (text.empty()) return;
  const TLabelImage image = MakeLabelImage(text, fontName, 96, false, color, 0, true, true);
  TVrkPointRec right{1, 0, 0}, up{0, 1, 0};
  if (FIs3D && FRenderer.PlotWorld()) {
    const TPlotWorld& camera = *FRenderer.PlotWorld();
    // Builds the screen's right and up directions so that the quad faces the camera: looking along
    // (0, 0, -1) with up (0, 1, 0) gives right (1, 0, 0). The view-up vector must not be parallel
    // to the sight line, or its cross product has no length to divide by. In 2D the x and y axes
    // serve as they are.
    const TVrkPointRec sight = camera.LookAtPoint(1) - camera.CamPosition();
    auto unit = [](const TVrkPointRec& v) { return (1 / std::sqrt(TVrkPointRec::Dot(v, v))) * v; };
    right = unit(TVrkPointRec::Cross(sight, camera.VUV()));
    up = unit(TVrkPointRec::Cross(right, sight));
  }
  const double longest = std::max(image.Width, image.Height);
  // An image of 160 x 40 at size 2 becomes 2 wide and 0.5 high, keeping its proportions.
  const double w = size * image.Width / longest, h = size * image.Height / longest;
  TVrkPointRec centre = position;
  // The position names an edge, so the centre moves half the extent away from it: left-justified
  // text begins at the position, top-aligned text hangs below it. Centred alignments need no move.
  if (alignment == TAlignment::taLeftJustify) centre = centre + (w / 2) * right;
  if (alignment == TAlignment::taRightJustify) centre = centre + (-w / 2) * right;
  if (verticalAlignment == TVerticalAlignment::taAlignTop) centre = centre + (-h / 2) * up;
  if (verticalAlignment == TVerticalAlignment::taAlignBottom) centre = centre + (h / 2) * up;
  // The texture's alpha holds the coverage, which shows only with blending. It stays on
  // afterwards; ApplyRenderState sets it again for the next record.
  FOpenGLRuntimeSettings->SetBlend(true);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // This filter needs the complete mipmap chain that gluBuild2DMipmaps creates; with the first
  // level alone the texture would be incomplete and not be applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba.data());
  glEnable(GL_TEXTURE_2D);
  // By default the texture is multiplied by the current colour, so unlit white lets the text
  // colour through unchanged.
  glDisable(GL_LIGHTING);
  glColor3ub(255, 255, 255);
  const TVrkPointRec hr = (w / 2) * right, hu = (h / 2) * up;
  // The corners run counter-clockwise as the viewer sees them, so back-face culling keeps the
  // quad.
  glBegin(GL_QUADS);
  glTexCoord2d(0, 0);
  Vertex(centre - hr - hu);
  glTexCoord2d(1, 0);
  Vertex(centre + hr - hu);
  glTexCoord2d(1, 1);
  Vertex(centre + hr + hu);
  glTexCoord2d(0, 1);
  Vertex(centre - hr + hu);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  // Lighting is on after this call whatever it was before, and the current colour is white.
  glEnable(GL_LIGHTING);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &texture);
  CheckGLError("DrawHighResLabelText");
}

// Within this class the name hides the namespace function: this one raises on the first error it
// reads, out of memory included. It must not be called between glBegin and glEnd.
void TPlotRecOpenGlRenderer::CheckGLError(const std::string& caller) {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  const char* text = reinterpret_cast<const char*>(gluErrorString(error));
  throw EPlotError("GL error " + std::to_string(error) + ": " + (text ? text : "") + "; caller=" + caller);
}

namespace {

struct TShaderCalls {
  PFNGLCREATESHADERPROC CreateShader =
      reinterpret_cast<PFNGLCREATESHADERPROC>(TEglContext::GetProcAddress("glCreateShader"));
  PFNGLSHADERSOURCEPROC ShaderSource =
      reinterpret_cast<PFNGLSHADERSOURCEPROC>(TEglContext::GetProcAddress("glShaderSource"));
  PFNGLCOMPILESHADERPROC CompileShader =
      reinterpret_cast<PFNGLCOMPILESHADERPROC>(TEglContext::GetProcAddress("glCompileShader"));
  PFNGLGETSHADERIVPROC GetShaderiv =
      reinterpret_cast<PFNGLGETSHADERIVPROC>(TEglContext::GetProcAddress("glGetShaderiv"));
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog =
      reinterpret_cast<PFNGLGETSHADERINFOLOGPROC>(TEglContext::GetProcAddress("glGetShaderInfoLog"));
  PFNGLCREATEPROGRAMPROC CreateProgram =
      reinterpret_cast<PFNGLCREATEPROGRAMPROC>(TEglContext::GetProcAddress("glCreateProgram"));
  PFNGLATTACHSHADERPROC AttachShader =
      reinterpret_cast<PFNGLATTACHSHADERPROC>(TEglContext::GetProcAddress("glAttachShader"));
  PFNGLLINKPROGRAMPROC LinkProgram =
      reinterpret_cast<PFNGLLINKPROGRAMPROC>(TEglContext::GetProcAddress("glLinkProgram"));
  PFNGLDELETESHADERPROC DeleteShader =
      reinterpret_cast<PFNGLDELETESHADERPROC>(TEglContext::GetProcAddress("glDeleteShader"));
  PFNGLGETPROGRAMIVPROC GetProgramiv =
      reinterpret_cast<PFNGLGETPROGRAMIVPROC>(TEglContext::GetProcAddress("glGetProgramiv"));
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog =
      reinterpret_cast<PFNGLGETPROGRAMINFOLOGPROC>(TEglContext::GetProcAddress("glGetProgramInfoLog"));
  PFNGLDELETEPROGRAMPROC DeleteProgram =
      reinterpret_cast<PFNGLDELETEPROGRAMPROC>(TEglContext::GetProcAddress("glDeleteProgram"));
};

const TShaderCalls& Shaders() {
  // Looked up at the first shader compilation and kept; only the core names are tried, without the
  // ARB fallback of the buffer calls.
  static const TShaderCalls calls;
  return calls;
}

// Returns a shader that the caller has to delete. On failure the log is read first, because it
// goes with the shader, and becomes the text of the error.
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
    // The reported length includes the closing zero, so 1 means an empty log. The buffer is then
    // cut back to the text itself.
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

// Compiles and links both stages and hands the program to the caller, who has to delete it while
// its context is current. Any failure raises with the driver's log as its text and leaves no
// shader or program behind.
GLuint TPlotRecOpenGlRenderer::CreateShaderProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  const TShaderCalls& gl = Shaders();
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // The vertex shader already exists when the fragment shader fails, and nobody else knows its
    // name.
    gl.DeleteShader(vertex);
    throw;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.LinkProgram(program);
  // Attached shaders are only marked here and disappear with the program, so deleting them before
  // the status check covers both outcomes.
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
    // A program that did not link is of no use to anyone: release it while
    // its context is current.
    gl.DeleteProgram(program);
    throw EPlotError(log);
  }
  return program;
}

}  // namespace vrk::plot::opengl
