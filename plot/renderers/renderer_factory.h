#pragma once
// The renderer factories: which primitive renderer draws a plot record at
// the scene renderer's hardware level. TPlotRecRendererFactoryOpenGL serves
// 3D views, TPlotRecRendererFactoryOpenGL2D 2D views (its own rows first,
// then the 3D table).
//
// Both answer from a table of rows (record class x level 1..6 -> renderer
// class); the first row whose class the record is, or derives from,
// decides. A family is wired by giving its classes creators (see
// renderer_creators.h); the rows already name every class. A factory owns
// nothing and never returns null: records without a renderer get a
// TNullPlotRecRenderer.

#include <array>
#include <memory>
#include <span>
#include <string>

#include "plot/plot_rec_renderer.h"
#include "plot/renderer.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

inline constexpr int kMinHardwareLevel = 1;
inline constexpr int kMaxHardwareLevel = 6;

// One renderer class: its name (for diagnostics and tests) and its creator.
struct TRendererClass {
  const char* Name = nullptr;
  TRendererCreator Create = nullptr;
};

// One row of a factory table.
struct TRendererFactoryRow {
  // The record class tested, as written in the row.
  const char* RecordClass;
  // True when the record is of that class or derives from it.
  bool (*IsA)(const TPlotRec& plotRec);
  // The class of each level 1..6.
  std::array<TRendererClass, 6> Levels;
  // The class of level 1 also serves levels outside 1..6 (otherwise they
  // get a null renderer).
  bool AnyLevel = false;
};

// The rows of each table, in the order they are tested.
std::span<const TRendererFactoryRow> RendererFactoryRows3D();
std::span<const TRendererFactoryRow> RendererFactoryRows2D();

// The renderer class a row gives at a level; a class without name (a null
// renderer) when the level is outside the row's levels.
TRendererClass RowClassAt(const TRendererFactoryRow& row, int level);

class TPlotRecRendererFactoryOpenGL : public TPlotRecRendererFactoryAbs {
 public:
  // Copies the level of the renderer's render settings (5 without any).
  // "renderer" must outlive the factory and every renderer made.
  explicit TPlotRecRendererFactoryOpenGL(TRenderer& renderer);
  // A given level, as is (no fall-backs).
  TPlotRecRendererFactoryOpenGL(TRenderer& renderer, int hardwareSupport);

  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& plotRec) override;
  // The name of the class GetRenderer makes for the record;
  // "TNullPlotRecRenderer" when no row gives one.
  virtual std::string RendererClassName(const TPlotRec& plotRec) const;
  int HardwareSupport() const { return FHardwareSupport; }

 protected:
  // The class the table gives, or an empty class for a null renderer;
  // "found" tells whether a row matched.
  static TRendererClass Lookup(std::span<const TRendererFactoryRow> rows, const TPlotRec& plotRec, int level,
                               bool& found);
  std::unique_ptr<TBasePlotRecRenderer> Make(const TRendererClass& rendererClass) const;

  TRenderer& FRenderer;
  int FHardwareSupport;
};

class TPlotRecRendererFactoryOpenGL2D : public TPlotRecRendererFactoryOpenGL {
 public:
  using TPlotRecRendererFactoryOpenGL::TPlotRecRendererFactoryOpenGL;
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& plotRec) override;
  std::string RendererClassName(const TPlotRec& plotRec) const override;
};

// Has the OpenGL scene renderer take its primitive renderers from these
// factories: the 2D one for a 2D renderer, else the 3D one. "renderer"
// must be a TOpenGLRenderer (else EPlotError).
void UseRendererFactories(TRenderer& renderer);

}  // namespace vrk::plot::renderers
