#pragma once
// Renderers of single line records (TPlotRecLine): segments with colour,
// width in pixels, pen style and, for model geometry, an element side. One
// class per hardware level: 1 immediate mode, 2 display lists around it, 3
// client vertex arrays, 4 display lists around those, 5 buffer objects
// (also at level 6). Lines are unlit, always depth-tested and write depth.
//
// Levels 1 and 2 batch lines of one colour and set width and style per
// line; levels 3 to 5 batch lines that agree in colour, style and width and
// draw them with one call in the first line's attributes. Only lines with
// an element side are picked (from level 3 only when the batch's first
// line has one). Prepared data lives until Clear, picking data until
// ClearSelection; the export pass never uses lists or buffers.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_geometry.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

class TPlotRecLineRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  // In 2D only batches of cluster borders (side code 35); in 3D nothing.
  void RenderQuick() override;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecLineRenderer1::RenderNormal(); }
  void RenderSelect(bool firstTime) override;

 protected:
  TPlotRecLine& Line(std::size_t index) const { return static_cast<TPlotRecLine&>(*FPlotRecList[index]); }
  // Width (1 for 0 or less), depth on, pen style, then the segment.
  void DrawLineRec(const TPlotRecLine& line);
  // Width 1 and stippling off after a pass.
  void EndPass();
};

class TPlotRecLineRenderer2 : public TPlotRecLineRenderer1 {
 public:
  using TPlotRecLineRenderer1::TPlotRecLineRenderer1;
  ~TPlotRecLineRenderer2() override;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecLineRenderer1::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecLineRenderer3 : public TPlotRecLineRenderer1 {
 public:
  using TPlotRecLineRenderer1::TPlotRecLineRenderer1;
  // Also the same pen style and the same width as the first line.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecLineRenderer3::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  void BuildVertexArray();
  virtual void BuildSelectColors();
  // The first line's attributes for the batch; "picking" draws solid.
  void BeginBatch(bool picking);
  void DrawBatch(GLuint vertexBuffer, const std::uint8_t* colours, GLuint colourBuffer, int vertexCount);

  std::vector<float> FVectors;
  std::vector<std::uint8_t> FSelectColors;
  int FCount = 0;
};

class TPlotRecLineRenderer4 : public TPlotRecLineRenderer3 {
 public:
  using TPlotRecLineRenderer3::TPlotRecLineRenderer3;
  ~TPlotRecLineRenderer4() override;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecLineRenderer3::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecLineRenderer5 : public TPlotRecLineRenderer3 {
 public:
  using TPlotRecLineRenderer3::TPlotRecLineRenderer3;
  ~TPlotRecLineRenderer5() override;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecLineRenderer3::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  void BuildVertexBuffer();
  void BuildSelectColors() override;

  GLuint FVBOVertex = 0;
  GLuint FVBOSelectVertex = 0;
  GLuint FVBOSelectColors = 0;
};

}  // namespace vrk::plot::renderers
