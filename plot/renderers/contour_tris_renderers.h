#pragma once
// Renderers of contour triangle records (TPlotRecContourTris): result bands
// on the model's faces. The record's colour map becomes a one-dimensional
// texture with nearest filtering and each corner's value its texture
// coordinate, so band edges stay sharp inside a triangle. One class per
// hardware level: 1 immediate mode (flat normals), 2 display lists around
// it, 3 client arrays (per-corner normals), 4 display lists around those,
// 5 buffer objects (also at level 6). Every record has its own renderer.
//
// The texture, lists and buffers are made on the first pass that draws and
// kept until Clear (a changed map shows only after Clear); picking colours,
// one per triangle, until ClearSelection. Levels 1 and 2 pick only
// triangles with an element side. Export draws in immediate mode.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_batches.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// Texels of the contour texture: the largest texture size, at most 8192.
int ContourTextureWidth(int maxTextureSize);

class TPlotRecContourTrisRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  ~TPlotRecContourTrisRenderer1() override;
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }
  void RenderNormal() override { DrawContourTris(); }
  void RenderQuick() override { DrawContourTris(); }
  void RenderExport() override { DrawContourTris(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;

  // The texture name; 0 before the first drawing pass.
  GLuint ContourTextureIndex() const { return FContourTextureIndex; }

 protected:
  // The renderer's one record; null when it has none or it has no
  // triangles.
  TPlotRecContourTris* Record() const;
  // Makes the texture once; raises through CheckGLError when it fails.
  void PrepareBeforeRendering(const TPlotRecContourTris& tris);
  void DrawContourTris();
  // For the array levels (3 to 6): picking colours, one per triangle
  // (12 bytes each), made once until ClearSelection.
  // Nothing when the colours exist; every triangle gets one.
  void BuildPickColours(const TPlotRecContourTris& tris);
  // Array drawing of the record, from client memory or from buffers.
  void DrawTextured(const TPlotRecContourTris& tris, GLuint vertexBuffer, GLuint normalBuffer, GLuint valueBuffer);
  void DrawPicking(const TPlotRecContourTris& tris, GLuint vertexBuffer, GLuint normalBuffer, GLuint colourBuffer);

  std::vector<std::uint8_t> FColourBuffer;
  GLuint FContourTextureIndex = 0;
};

class TPlotRecContourTrisRenderer2 : public TPlotRecContourTrisRenderer1 {
 public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;
  ~TPlotRecContourTrisRenderer2() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecContourTrisRenderer3 : public TPlotRecContourTrisRenderer1 {
 public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;
  void RenderNormal() override;
  void RenderQuick() override { TPlotRecContourTrisRenderer3::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
};

class TPlotRecContourTrisRenderer4 : public TPlotRecContourTrisRenderer3 {
 public:
  using TPlotRecContourTrisRenderer3::TPlotRecContourTrisRenderer3;
  ~TPlotRecContourTrisRenderer4() override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecContourTrisRenderer5 : public TPlotRecContourTrisRenderer1 {
 public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;
  ~TPlotRecContourTrisRenderer5() override;
  void RenderNormal() override;
  void RenderQuick() override { TPlotRecContourTrisRenderer5::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  void CreateBuffers(const TPlotRecContourTris& tris);
  void BuildPickBuffers(const TPlotRecContourTris& tris);

  GLuint FVBOVertex = 0;
  GLuint FVBONormal = 0;
  GLuint FVBOSelectVertex = 0;
  GLuint FVBOSelectNormal = 0;
  GLuint FVBOTextureValue = 0;
  GLuint FVBOSelectColors = 0;
};

}  // namespace vrk::plot::renderers
