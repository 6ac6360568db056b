#pragma once
// Renderers of batched triangle records (TPlotRecTris): the shaded faces of
// soil volumes, structures and surfaces, and the phreatic level. One class
// per hardware level: 1 immediate mode (flat per triangle), 2 display
// lists, 3 the record's arrays as client arrays (per-corner normals), 4
// those in display lists, 5 buffer objects, 6 buffer objects under a GLSL
// program that lays a cellular texture over soil faces.
//
// Each record has a renderer of its own. Every triangle has its own
// picking colour (levels 1 and 2 skip triangles without element side); the
// phreatic level (first triangle's side code 1) is drawn with the
// less-or-equal depth test, left out of the quick pass and never picked.
// Prepared data lives until Clear, picking data until ClearSelection.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_batches.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// Whether the batch's first triangle is a side of the phreatic level.
bool IsPhreaticLevel(const TPlotRecTris& tris);

class TPlotRecTrisRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }
  // The base state, then the record's polygon offset when it asks for one.
  void ApplyRenderState(const TPlotRec& plotRec) override;
  void RenderNormal() override;
  void RenderExport() override;
  // Nothing for an empty batch or the phreatic level.
  void RenderQuick() override;
  void RenderSelect(bool firstTime) override;

 protected:
  TPlotRecTris& Tris(std::size_t index) const { return static_cast<TPlotRecTris&>(*FPlotRecList[index]); }
  void DrawTriArea(TPlotRecTris& tris);
  void DrawTriAreaSelect(bool firstTime, TPlotRecTris& tris, int pickKey);
  void DrawAllImmediate();
  void DrawAllSelectImmediate(bool firstTime);
};

class TPlotRecTrisRenderer2 : public TPlotRecTrisRenderer1 {
 public:
  using TPlotRecTrisRenderer1::TPlotRecTrisRenderer1;
  ~TPlotRecTrisRenderer2() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecTrisRenderer3 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }
  void ApplyRenderState(const TPlotRec& plotRec) override;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecTrisRenderer3::RenderNormal(); }
  void RenderQuick() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

  // The picking colours of record "index" (12 bytes per triangle).
  const std::vector<std::uint8_t>& PickColours(std::size_t index) const { return FColourBuffer.at(index); }

 protected:
  TPlotRecTris& Tris(std::size_t index) const { return static_cast<TPlotRecTris&>(*FPlotRecList[index]); }
  // Draws one record from client memory or from buffers (the vertex
  // buffer non-zero); "colours" is the colour array of client drawing.
  void DrawRecord(TPlotRecTris& tris, bool picking, const std::uint8_t* colours, GLuint vertexBuffer,
                  GLuint normalBuffer, GLuint colourBuffer);
  void DrawRecordArrays(TPlotRecTris& tris);
  // Whether record "index" has its picking colours.
  bool HasPickColours(std::size_t index, const TPlotRecTris& tris) const;
  void BuildPickColours(std::size_t index, TPlotRecTris& tris);

  std::vector<std::vector<std::uint8_t>> FColourBuffer;
};

class TPlotRecTrisRenderer4 : public TPlotRecTrisRenderer3 {
 public:
  using TPlotRecTrisRenderer3::TPlotRecTrisRenderer3;
  ~TPlotRecTrisRenderer4() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecTrisRenderer5 : public TPlotRecTrisRenderer3 {
 public:
  using TPlotRecTrisRenderer3::TPlotRecTrisRenderer3;
  ~TPlotRecTrisRenderer5() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  void CreateBuffers(TPlotRecTris& tris);
  void BuildPickBuffers(std::size_t index, TPlotRecTris& tris);
  void DeleteDrawingBuffers();
  void DeleteSelectBuffers();

  GLuint FVBOVertex = 0;
  GLuint FVBONormal = 0;
  GLuint FVBOColors = 0;
  GLuint FVBOSelectVertex = 0;
  GLuint FVBOSelectNormal = 0;
  GLuint FVBOSelectColors = 0;
};

class TPlotRecTrisRenderer6 : public TPlotRecTrisRenderer5 {
 public:
  using TPlotRecTrisRenderer5::TPlotRecTrisRenderer5;
  ~TPlotRecTrisRenderer6() override;
  // Soil faces under the cellular-texture program; anything else (no
  // element side or no soil element on the first triangle) as level 5.
  // A program that fails to build raises EPlotError with its log, on each
  // pass until one builds.
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void Clear() override;

 protected:
  GLuint FShaderHandle = 0;
};

}  // namespace vrk::plot::renderers
