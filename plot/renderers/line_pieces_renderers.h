#pragma once
// Renderers of line-piece records (TPlotRecLinePieces): one record holds
// many short pieces with a colour each (contour lines, principal-direction
// crosses). One renderer per record; one class per hardware level: 1
// immediate mode, 2 a display list around it, 3 client arrays, 4 a display
// list around those, 5 buffer objects (also at level 6).
//
// Pieces are drawn unlit in the normal and export passes only: never while
// the camera moves, never picked. A piece of the phreatic level (side code
// 1) is drawn with the less-or-equal depth test. Lists and buffers live
// until Clear; export never uses them.

#include <GL/gl.h>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_batches.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

class TPlotRecLinePiecesRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }
  void RenderQuick() override {}
  void RenderSelect(bool) override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }

 protected:
  TPlotRecLinePieces& Pieces(std::size_t index) const { return static_cast<TPlotRecLinePieces&>(*FPlotRecList[index]); }
  // Steps shared by every level around one record's drawing; "Begin"
  // answers false for a record without pieces.
  bool Begin(const TPlotRecLinePieces& pieces);
  void End(const TPlotRecLinePieces& pieces, bool checkErrors);
  void DrawLinePiecesRec(TPlotRecLinePieces& pieces);
};

class TPlotRecLinePiecesRenderer2 : public TPlotRecLinePiecesRenderer1 {
 public:
  using TPlotRecLinePiecesRenderer1::TPlotRecLinePiecesRenderer1;
  ~TPlotRecLinePiecesRenderer2() override;
  void RenderNormal() override;
  void Clear() override;

 protected:
  GLuint FCallListNormal = 0;
};

class TPlotRecLinePiecesRenderer3 : public TPlotRecLinePiecesRenderer1 {
 public:
  using TPlotRecLinePiecesRenderer1::TPlotRecLinePiecesRenderer1;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecLinePiecesRenderer3::RenderNormal(); }

 protected:
  void DrawLinePiecesArrays(TPlotRecLinePieces& pieces);
};

class TPlotRecLinePiecesRenderer4 : public TPlotRecLinePiecesRenderer3 {
 public:
  using TPlotRecLinePiecesRenderer3::TPlotRecLinePiecesRenderer3;
  ~TPlotRecLinePiecesRenderer4() override;
  void RenderNormal() override;
  void Clear() override;

 protected:
  GLuint FCallListNormal = 0;
};

class TPlotRecLinePiecesRenderer5 : public TPlotRecLinePiecesRenderer3 {
 public:
  using TPlotRecLinePiecesRenderer3::TPlotRecLinePiecesRenderer3;
  ~TPlotRecLinePiecesRenderer5() override;
  void RenderNormal() override;
  void Clear() override;

 protected:
  void BuildBuffers(TPlotRecLinePieces& pieces);

  GLuint FVBOVertex = 0;
  GLuint FVBOColors = 0;
  // Pieces in the buffers: later additions are seen only after Clear.
  int FBufferCount = 0;
};

}  // namespace vrk::plot::renderers
