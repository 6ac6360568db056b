#pragma once
// The base of every OpenGL primitive renderer (TPlotRecOpenGlRenderer): the
// scene renderer it draws for, the view quantities sizes depend on (cached
// at creation, refreshed by Update), the picking colours it handed out, and
// the drawing helpers the renderer families share: colours with the fixed
// transparency, picking colours, line stipples, per-record render state,
// immediate-mode geometry (lines, triangles, polygons, spheres, cones,
// cylinders), shader programs and the OpenGL error check.
//
// All helpers draw into whatever context the scene renderer made current;
// they must only run inside its passes.

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/poly.h"
#include "plot/opengl/opengl_renderer.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::plot::opengl {

// Alpha of a transparent record (89 of 255).
inline constexpr GLubyte kTransparentAlpha = 89;

class TPlotRecOpenGlRenderer : public TBasePlotRecRenderer {
 public:
  // "renderer" must be an OpenGL scene renderer (else EPlotError) and
  // outlive this renderer.
  explicit TPlotRecOpenGlRenderer(TRenderer& renderer);

  // Refreshes the cached quantities; a zoom-dependent renderer also Clears.
  void Update(TRenderer& renderer);
  void ClearSelection() override;
  // Blend from transparency, depth test from depth sensitivity, depth
  // writes from depth leading.
  virtual void ApplyRenderState(const TPlotRec& plotRec);

  int PrimitiveQuadricPrecision() const { return FPrimitiveQuadricPrecision; }
  double SymbolDrawFactor() const { return FSymbolDrawFactor; }
  bool Is3D() const { return FIs3D; }
  double PixelSize() const { return FPixelSize; }
  // The drawing's diagonal in pixels / 1810; 1 for an empty drawing.
  double ScreenFactor() const { return FScreenFactor; }

  // ---- colours and picking ----
  static void SetGLColour(TColorValue color, bool transparent);
  static void SetColour(TColorValue color) { SetGLColour(color, false); }
  // A new picking colour for the record when "forceNew" or the key is not
  // below the number of keys held, else the colour kept for the key;
  // makes it current, applies the record's render state and returns it.
  TColorValue SetPickingColour(bool forceNew, TPlotRec& plotRec, int pickKey);
  void SetPickingColourFor(bool forceNew, TPlotRec& plotRec, int pickKey) {
    SetPickingColour(forceNew, plotRec, pickKey);
  }
  void SetLineStyle(TPenStyle style);
  // The stipple pattern of a pen style (psSolid: none, 0xFFFF).
  static GLushort StipplePattern(TPenStyle style);

  // ---- geometry (immediate mode) ----
  static void Vertex(const TVrkPointRec& p) { glVertex3d(p.X, p.Y, p.Z); }
  static void Normal(const TVrkPointRec& p) { glNormal3d(p.X, p.Y, p.Z); }
  static void DrawLine(const TVrkPointRec& p1, const TVrkPointRec& p2);
  // Unit (P2 - P1) x (P3 - P1); (0, 0, -1) with an edge < 1e-10.
  static TVrkPointRec TriangleNormal(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3);
  // One triangle with the TriangleNormal.
  static void DrawTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3);
  static void DrawPolygon(const geometry::TPoly& poly);
  void DrawSphere(const TVrkPointRec& centre, double radius) const;
  // End style 0 open, 1 flat discs, 2 flattened spheres on each end whose
  // radius is not 0.
  void DrawCone(const TVrkPointRec& p1, const TVrkPointRec& p2, double r1, double r2, int endStyle) const;
  void DrawCylinder(const TVrkPointRec& p1, const TVrkPointRec& p2, double radius, int endStyle) const {
    DrawCone(p1, p2, radius, radius, endStyle);
  }

  // ---- text labels ----
  // The label image of a text: RGBA rows bottom-up, white-on-black
  // coverage turned into the text colour (transparent: coverage as alpha;
  // opaque: blended over the background with a one-pixel frame).
  struct TLabelImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
  };
  TLabelImage MakeLabelImage(const std::string& text, const std::string& fontName, double fontSize, bool bold,
                             TColorValue textColor, TColorValue backColor, bool transparent, bool smooth) const;
  // Draws the label's pixels at the projected world position, shifted by
  // the offset (pixels) and the alignment.
  void DrawLabelText(const TVrkPointRec& position, const std::string& text, const TVrkPointRec& offset,
                     TAlignment alignment, TVerticalAlignment verticalAlignment, double justification,
                     const std::string& fontName, double fontSize, bool bold, TColorValue textColor,
                     TColorValue backColor, bool transparent, bool smooth) const;
  void DrawLabelTextAt(const TVrkPointRec& position, const std::string& text, TAlignment alignment,
                       TVerticalAlignment verticalAlignment, double justification, const std::string& fontName,
                       double fontSize, bool bold, TColorValue textColor, TColorValue backColor, bool transparent,
                       bool smooth) const {
    DrawLabelText(position, text, {}, alignment, verticalAlignment, justification, fontName, fontSize, bold, textColor,
                  backColor, transparent, smooth);
  }
  // A text as a textured quad of "size" world units that scales with the
  // scene; facing the camera in 3D, in the xy plane in 2D.
  void DrawHighResLabelText(const TVrkPointRec& position, const std::string& text, TAlignment alignment,
                            TVerticalAlignment verticalAlignment, const std::string& fontName, double size,
                            TColorValue color) const;

  // ---- shaders and errors ----
  // Raises EPlotError "GL error <n>: <text>; caller=<caller>".
  static void CheckGLError(const std::string& caller);
  // Compiles and links; a failed compile or link raises EPlotError with the
  // info log (empty when the log is empty) and leaves no shader or program
  // behind. Needs OpenGL 2.0.
  static GLuint CreateShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);

 protected:
  std::map<std::int32_t, TColorValue> FPickIds;
  TOpenGLRenderer& FRenderer;
  TOpenGLRenderSettings* FOpenGLRenderSettings;
  TOpenGLRuntimeSettings* FOpenGLRuntimeSettings;
  TColorPlotRecRefList& FColorPlotRecRefList;
  TColorManager* FColorManager;
  int FPrimitiveQuadricPrecision = 4;
  double FSymbolDrawFactor = 0;
  bool FIs3D = true;
  double FPixelSize = 1;
  double FScreenFactor = 1;
};

}  // namespace vrk::plot::opengl
