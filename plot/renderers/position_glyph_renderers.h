#pragma once
// Renderers of position glyphs (TPlotRecPositionGlyph): a box, sphere or
// superquadric of one colour centred on a point, Size wide. In 3D: level 1
// immediate mode, level 2 a display list around it, level 3 indexed
// arrays (the first glyph's type shapes the whole batch), level 4 a display
// list around those, level 5 (and 6) buffer objects. In 2D: 2D1 draws the
// level-1 pass with depth on and boxes as flat squares, 2D2 records it.
// Normal and export passes only. Records are not owned.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_scanline.h"
#include "plot/renderers/gl_holders.h"
#include "plot/renderers/indexed_arrays.h"
#include "plot/renderers/listed_levels.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

class TPlotRecPositionGlyphRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool) override {}
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

 protected:
  const TPlotRecPositionGlyph& Glyph(std::size_t index) const {
    return static_cast<const TPlotRecPositionGlyph&>(*FPlotRecList[index]);
  }
  virtual void DrawBox(const TPlotRecPositionGlyph& glyph) const;
  void DrawSuperQuadric(const TPlotRecPositionGlyph& glyph) const;
};

class TPlotRecPositionGlyphRenderer2 : public TNormalListLevel<TPlotRecPositionGlyphRenderer1> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecPositionGlyphRenderer3 : public TIndexedArraysLevel<TPlotRecPositionGlyphRenderer1> {
 public:
  using TIndexedArraysLevel::TIndexedArraysLevel;
  // The first glyph's type shapes the whole batch.
  void PrepareArrays() override;

 protected:
  void BuildBoxArrays();
  void BuildSphereArrays();
  void BuildSuperQuadricArrays();
  void AddSphereToArrays(int index, const TVrkPointRec& centre, double half, TColorValue colour, int segments,
                         int latitudes);
  void AddSuperQuadricToArrays(int index, const TVrkPointRec& centre, double half, TColorValue colour, int segments,
                               int latitudes);
  void SetVertex(std::int64_t valueIndex, const TVrkPointRec& p);
  void SetNormals(std::int64_t valueIndex, const TVrkPointRec& normal, int count);
  void SetColours(std::int64_t valueIndex, TColorValue colour, int count);
  void SetIndices(std::int64_t position, std::int64_t vertexBase, std::initializer_list<int> offsets);

 private:
  // Sizes the arrays for "perGlyphVertices" and "perGlyphIndices" per glyph.
  void SizeArrays(std::int32_t perGlyphVertices, std::int32_t perGlyphIndices);
  template <class TPointAt>
  void AddGridToArrays(int index, TColorValue colour, int segments, int latitudes, TPointAt pointAt);
};

class TPlotRecPositionGlyphRenderer4 : public TNormalListLevel<TPlotRecPositionGlyphRenderer3> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecPositionGlyphRenderer5 : public TIndexedBuffersLevel<TPlotRecPositionGlyphRenderer3> {
 public:
  using TIndexedBuffersLevel::TIndexedBuffersLevel;
};

class TPlotRecPositionGlyphRenderer2D1 : public TPlotRecPositionGlyphRenderer1 {
 public:
  using TPlotRecPositionGlyphRenderer1::TPlotRecPositionGlyphRenderer1;
  void RenderNormal() override;

 protected:
  // A flat square of edge Size centred on the position, facing +z.
  void DrawBox(const TPlotRecPositionGlyph& glyph) const override;
};

class TPlotRecPositionGlyphRenderer2D2 : public TNormalListLevel<TPlotRecPositionGlyphRenderer2D1> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

}  // namespace vrk::plot::renderers
