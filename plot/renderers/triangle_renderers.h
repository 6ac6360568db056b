#pragma once
// Renderers of single-triangle records (TPlotRecTriangle): faces added one
// by one, each with its own colour. One class per hardware level (1
// immediate mode, 2 display lists, 3 client arrays, 4 arrays in display
// lists, 5 buffer objects, also at level 6) and one for the highlighted
// triangles of a selection at every level.
//
// A renderer batches every triangle of its layer with the same side code
// and sidedness (levels 1 and 2 also the same transparency). What a level
// prepares (lists, arrays, buffers) is made on the first pass that needs it
// and kept until Clear; records added later are drawn only after Clear.
// Picking data lives until ClearSelection.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_geometry.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// A plain or selected triangle, never an area text.
bool IsPlainTriangle(const TPlotRec& plotRec);

class TPlotRecTriangleRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }
  // Only triangles with an element side are picked.
  void RenderSelect(bool firstTime) override;

 protected:
  // Whether a further triangle matches the first one's side code and
  // sidedness (and transparency when "sameTransparency").
  bool MatchesFirst(const TPlotRec& plotRec, bool sameTransparency) const;
  const TPlotRecTriangle& Triangle(std::size_t index) const;
  // Steps 2 to 5 of a triangle: sidedness, render state, colour, the face.
  void DrawOne(const TPlotRecTriangle& triangle);
  void DrawImmediate(bool skipTextOnly);
};

class TPlotRecTriangleRenderer2 : public TPlotRecTriangleRenderer1 {
 public:
  using TPlotRecTriangleRenderer1::TPlotRecTriangleRenderer1;
  ~TPlotRecTriangleRenderer2() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListSelect = 0;
  GLuint FCallListNormal = 0;
};

class TPlotRecTriangleRenderer3 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }
  // Every triangle is picked, with or without element side.
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

  // Triangles prepared so far (0: not prepared).
  int PreparedCount() const { return FCount; }
  const std::vector<std::uint8_t>& Colours() const { return FColours; }
  const std::vector<std::uint8_t>& SelectColours() const { return FSelectColours; }

 protected:
  void PrepareArrays();
  virtual void PrepareSelectColours();
  // The triangle list from client memory or from the given buffers (all 0:
  // client memory).
  void DrawArrays(const std::uint8_t* colours, GLuint vertexBuffer, GLuint normalBuffer, GLuint colourBuffer);
  void DrawArraysNormal() { DrawArrays(FColours.data(), 0, 0, 0); }

  std::vector<float> FVectors;
  std::vector<float> FNormals;
  std::vector<std::uint8_t> FColours;
  std::vector<std::uint8_t> FSelectColours;
  int FCount = 0;
};

class TPlotRecTriangleRenderer4 : public TPlotRecTriangleRenderer3 {
 public:
  using TPlotRecTriangleRenderer3::TPlotRecTriangleRenderer3;
  ~TPlotRecTriangleRenderer4() override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { TPlotRecTriangleRenderer3::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecTriangleRenderer5 : public TPlotRecTriangleRenderer3 {
 public:
  using TPlotRecTriangleRenderer3::TPlotRecTriangleRenderer3;
  ~TPlotRecTriangleRenderer5() override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { TPlotRecTriangleRenderer3::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  void PrepareBuffers();
  void PrepareSelectColours() override;

  GLuint FVBOVertex = 0;
  GLuint FVBONormal = 0;
  GLuint FVBOColors = 0;
  GLuint FVBOSelectVertex = 0;
  GLuint FVBOSelectNormal = 0;
  GLuint FVBOSelectColors = 0;
};

// Highlights of selected faces: drawn over their face with polygon offset
// -1 in the normal pass only, never picked.
class TPlotRecSelectedTriangleRenderer1 : public TPlotRecTriangleRenderer1 {
 public:
  using TPlotRecTriangleRenderer1::TPlotRecTriangleRenderer1;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override {}
  void RenderSelect(bool) override {}
};

}  // namespace vrk::plot::renderers
