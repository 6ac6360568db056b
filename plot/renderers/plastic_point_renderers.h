#pragma once
// Renderers of the plastic points of 3D result plots: one small solid
// symbol per stress point, drawn with OpenGL 3.3 programs (GLSL 330 on the
// default vertex array) as one instanced draw per colour group. Cubes for
// failure and tension cut-off points, upward tetrahedra for hardening,
// downward ones for cap and liquefaction, octahedra for cap plus hardening.
// Without OpenGL 3.3 nothing is drawn.
//
// A renderer holds records of exactly one class. Only the two programs and
// the version check are kept between passes (programs released with the
// context current when the renderer goes); shapes, positions, picking
// colours and buffers are made and released in every pass. Not drawn in
// the quick pass nor picked while the camera is being manipulated.
//
// A symbol that asks for its text (the view's "Stress point numbers") gets
// the number of its stress point beside it, as the other stress-point
// marks of a 3D plot show it; labels are drawn also without OpenGL 3.3.

#include <GL/gl.h>

#include <map>
#include <string>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::plot::renderers {

// Whether a GL_VERSION string names OpenGL 3.3 or later.
bool IsOpenGLVersionAtLeast33(const std::string& version);

struct TGLVector {
  float X = 0, Y = 0, Z = 0;
};
struct TVertexData {
  TGLVector Position;
  TGLVector Normal;
  static TVertexData Create(const TVrkPointRec& point, const TVrkPointRec& normal);
};

class TPlotRecPlasticPointRenderer : public opengl::TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  ~TPlotRecPlasticPointRenderer() override;
  // Records of exactly the first record's class.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;

  // The shape of one symbol of half size h: triangles, three vertices each.
  std::vector<TVertexData> SymbolShape(double h) const;
  // Instanced draws of the last pass (one per colour group).
  int LastDrawCount() const { return FLastDrawCount; }

 protected:
  // Adds the triangles of the symbol shape.
  virtual void BuildSymbolShape(double h);
  void AddTriangle(const TVrkPointRec& p, const TVrkPointRec& q, const TVrkPointRec& r);
  void AddQuad(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c, const TVrkPointRec& d);
  // The GL_VERSION string of the current context.
  virtual std::string OpenGLVersion() const;
  bool IsOpenGLVersionOK();
  void RenderPlasticPoints();
  // The numbers of the symbols that ask for them.
  void DrawLabels() const;
  // One instanced draw of a colour group (its picking colours are bound
  // already in the picking pass).
  void DrawSymbolTriangles(const std::vector<float>& positions, TColorValue color);

  bool FDrawSelection = false;
  bool FIsFirstTimeSelected = false;
  std::vector<TVertexData> FVertexDataList;
  bool FIsFirstTime = true;
  bool FIsOpenGLVersionOK = false;
  // Positions (and in picking, colours) per colour group, in record order.
  std::map<TColorValue, std::vector<float>> FTranslationsPerColor;
  std::map<TColorValue, std::vector<float>> FPickColors;
  GLuint FTriangleShaderHandle = 0;
  GLuint FTriangleSelectionShaderHandle = 0;
  GLuint FVertexBufferId = 0;
  GLuint FTranslationBufferId = 0;
  GLuint FPickColorBufferId = 0;
  int FLastDrawCount = 0;
};

class TPlotRecHardeningRenderer : public TPlotRecPlasticPointRenderer {
 public:
  using TPlotRecPlasticPointRenderer::TPlotRecPlasticPointRenderer;

 protected:
  void BuildSymbolShape(double h) override;
};

class TPlotRecCapRenderer : public TPlotRecPlasticPointRenderer {
 public:
  using TPlotRecPlasticPointRenderer::TPlotRecPlasticPointRenderer;

 protected:
  void BuildSymbolShape(double h) override;
};

class TPlotRecCapHardeningRenderer : public TPlotRecPlasticPointRenderer {
 public:
  using TPlotRecPlasticPointRenderer::TPlotRecPlasticPointRenderer;

 protected:
  void BuildSymbolShape(double h) override;
};

}  // namespace vrk::plot::renderers
