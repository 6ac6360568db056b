#pragma once
// Renderers of direction glyphs (TPlotRecDirectionGlyph): a box, ellipsoid
// or superquadric at a point, oriented by three axes with a value and a
// colour each. Level 1 draws every glyph in immediate mode by its own type,
// level 2 records that into a display list; levels 3 to 5 draw every glyph
// as a superquadric from indexed arrays (3), a display list around them (4)
// or buffer objects (5). A glyph of three different colours at levels 3
// to 5 has the symbol size and shows its values by its shape alone.
// Normal and export passes only. Records are not owned.

#include <cstdint>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_scanline.h"
#include "plot/renderers/gl_holders.h"
#include "plot/renderers/indexed_arrays.h"
#include "plot/renderers/listed_levels.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// The superquadric shape exponents (alpha, beta) of a three-colour glyph
// with the given values; 1, 1 (a sphere) when all three are 0.
void ColouredGlyphExponents(double v1, double v2, double v3, double& alpha, double& beta);
// The colour of the unit-shape point (x, y, z) of a three-colour glyph.
TColorValue AxisColour(const TPlotRecDirectionGlyph& glyph, double x, double y, double z);

class TPlotRecDirectionGlyphRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool) override {}
  // A record of exactly the class of the first one held.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

  int Segments() const { return 3 * FPrimitiveQuadricPrecision; }
  int Rings() const;

 protected:
  const TPlotRecDirectionGlyph& Glyph(std::size_t index) const {
    return static_cast<const TPlotRecDirectionGlyph&>(*FPlotRecList[index]);
  }
  static bool OneColour(const TPlotRecDirectionGlyph& glyph) {
    return glyph.Color1() == glyph.Color2() && glyph.Color1() == glyph.Color3();
  }

 private:
  void DrawBox(const TPlotRecDirectionGlyph& glyph, bool coloured) const;
  void DrawEllipsoid(const TPlotRecDirectionGlyph& glyph, bool coloured) const;
  void DrawSuperQuadric(const TPlotRecDirectionGlyph& glyph, bool coloured) const;
};

class TPlotRecDirectionGlyphRenderer2 : public TNormalListLevel<TPlotRecDirectionGlyphRenderer1> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecDirectionGlyphRenderer3 : public TIndexedArraysLevel<TPlotRecDirectionGlyphRenderer1> {
 public:
  using TIndexedArraysLevel::TIndexedArraysLevel;
  // Every glyph as a superquadric, whatever its type.
  void PrepareArrays() override;

 protected:
  void BuildArrays();
  void AddGlyphToArrays(int index, int segments, int rings);
  void AddColouredGlyphToArrays(int index, int segments, int rings);

 private:
  // Shared by both fills: the vertices of record "index" on the grid of
  // the superquadric with exponents (alpha, beta), placed by "place" and
  // coloured by "colour"; then its triangles, caps in the given order.
  template <class TPlace, class TColour>
  void FillGlyph(int index, int segments, int rings, double alpha, double beta, TPlace place, TColour colour,
                 bool secondCapFirst);
};

class TPlotRecDirectionGlyphRenderer4 : public TNormalListLevel<TPlotRecDirectionGlyphRenderer3> {
 public:
  using TNormalListLevel::TNormalListLevel;
};

class TPlotRecDirectionGlyphRenderer5 : public TIndexedBuffersLevel<TPlotRecDirectionGlyphRenderer3> {
 public:
  using TIndexedBuffersLevel::TIndexedBuffersLevel;
};

}  // namespace vrk::plot::renderers
