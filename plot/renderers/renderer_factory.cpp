/*
 * Chooses a renderer class by testing a record against static rows in order, then indexing the
 * first matching row by hardware level. Lookup finds the row, RowClassAt picks the cell and Make
 * turns the cell into an object, with an empty cell becoming a null renderer. The name queries run
 * the same lookup but build nothing, so they agree with what GetRenderer makes. The 2D factory
 * moves on to the 3D rows only when no 2D row matched. UseRendererFactories connects this to a
 * scene renderer by giving it a maker for the fitting factory.
 */
#include "plot/renderers/renderer_factory.h"

#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/plot_errors.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_scanline.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::plot::renderers {

namespace {

// The pointer form of dynamic_cast yields null on a mismatch instead of throwing. Derived records
// pass too, so a base class row placed above its subclass would take the subclass's records.
template <class T>
bool IsA(const TPlotRec& plotRec) {
  return dynamic_cast<const T*>(&plotRec) != nullptr;
}

// Spellings of the table's cells.
#define VRK_CLASS(T) \
  TRendererClass { #T, &New##T }
// One class fills the six cells, so the level makes no difference inside 1..6.
#define VRK_SAME(T) \
  { VRK_CLASS(T), VRK_CLASS(T), VRK_CLASS(T), VRK_CLASS(T), VRK_CLASS(T), VRK_CLASS(T) }
// T1 serves level 1 alone and T2 serves levels 2 to 6.
#define VRK_AS2(T1, T2) \
  { VRK_CLASS(T1), VRK_CLASS(T2), VRK_CLASS(T2), VRK_CLASS(T2), VRK_CLASS(T2), VRK_CLASS(T2) }
// Pastes the level digit onto the prefix and uses class 5 twice: VRK_AS5(TPlotRecLineRenderer)
// gives TPlotRecLineRenderer5 at level 5 and at level 6.
#define VRK_AS5(P) \
  { VRK_CLASS(P##1), VRK_CLASS(P##2), VRK_CLASS(P##3), VRK_CLASS(P##4), VRK_CLASS(P##5), VRK_CLASS(P##5) }
// For families with a class of their own at level 6.
#define VRK_SIX(P) \
  { VRK_CLASS(P##1), VRK_CLASS(P##2), VRK_CLASS(P##3), VRK_CLASS(P##4), VRK_CLASS(P##5), VRK_CLASS(P##6) }
// LEVELS is a single macro argument, so a cell list written out in a row needs parentheses around
// it, or its commas would split it. AnyLevel keeps its default of false.
#define VRK_ROW(R, LEVELS) \
  TRendererFactoryRow { #R, &IsA < R>, LEVELS }
// The trailing true sets AnyLevel, so a level such as 0 or 7 still gets the class of the first
// cell.
#define VRK_ANY_LEVEL_ROW(R, T) \
  TRendererFactoryRow { #R, &IsA < R>, VRK_SAME(T), true }

// Subclasses come before their bases wherever both have rows.
const TRendererFactoryRow kRows3D[] = {
    VRK_ROW(TPlotRecSphere, VRK_SAME(TPlotRecSphereRenderer1)),
    VRK_ROW(TPlotRecTorusSegmentWithArrows,
            VRK_AS2(TPlotRecTorusSegmentWithArrowsRenderer1, TPlotRecTorusSegmentWithArrowsRenderer2)),
    VRK_ROW(TPlotRecSymbolNodeSelected, VRK_SAME(TPlotRecSelectedSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolStressPointSelected, VRK_SAME(TPlotRecSelectedSymbolRenderer1)),
    VRK_ROW(TPlotRecPipeSelected, VRK_SAME(TPlotRecSelectedPipeRenderer1)),
    VRK_ROW(TPlotRecTriangleSelected, VRK_SAME(TPlotRecSelectedTriangleRenderer1)),
    VRK_ROW(TPlotRecDiskSelected, VRK_SAME(TPlotRecSelectedDiskRenderer1)),
    VRK_ROW(TPlotRec3DModelAxis, VRK_SAME(TPlotRecModelAxis3DRenderer1)),
    VRK_ROW(TPlotRecSoftClusterPipe, VRK_SAME(TPlotRecSoftClusterPipeRenderer1)),
    VRK_ROW(TPlotRecContourTris, VRK_AS5(TPlotRecContourTrisRenderer)),
    VRK_ROW(TPlotRecTris, VRK_SIX(TPlotRecTrisRenderer)),
    VRK_ROW(TPlotRecLinePieces, VRK_AS5(TPlotRecLinePiecesRenderer)),
    VRK_ROW(TPlotRecPipe, VRK_AS5(TPlotRecPipeRenderer)),
    VRK_ROW(TPlotRecNodeCollectionPointSprite, VRK_SIX(TPlotRecNodeCollectionRendererPointSprite)),
    VRK_ROW(TPlotRecNodeCollection, VRK_SIX(TPlotRecNodeCollectionRenderer)),
    VRK_ROW(TPlotRecStressPointCollection, VRK_SIX(TPlotRecStressPointCollectionRenderer)),
    VRK_ROW(TPlotRecArrow, (std::array{VRK_CLASS(TPlotRecArrowRenderer13D), VRK_CLASS(TPlotRecArrowRenderer23D),
                                       VRK_CLASS(TPlotRecArrowRenderer33D), VRK_CLASS(TPlotRecArrowRenderer43D),
                                       VRK_CLASS(TPlotRecArrowRenderer53D), VRK_CLASS(TPlotRecArrowRenderer53D)})),
    VRK_ANY_LEVEL_ROW(TPlotRecSymbolPlasticPointRect, TPlotRecPlasticPointRenderer),
    VRK_ANY_LEVEL_ROW(TPlotRecSymbolHardening, TPlotRecHardeningRenderer),
    VRK_ANY_LEVEL_ROW(TPlotRecSymbolCapHardening, TPlotRecCapHardeningRenderer),
    VRK_ANY_LEVEL_ROW(TPlotRecSymbolCap, TPlotRecCapRenderer),
    VRK_ROW(TPlotRecSymbolStressPoint, VRK_AS2(TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer2)),
    VRK_ROW(TPlotRecSymbolPointSupport, VRK_AS2(TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer2)),
    VRK_ROW(TPlotRecSymbolNode, VRK_AS2(TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer2)),
    VRK_ROW(TPlotRecSymbolFixation, VRK_AS2(TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer2)),
    VRK_ROW(TPlotRecSymbolRotationFixation, VRK_AS2(TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer2)),
    VRK_ROW(TPlotRecSymbolAnchor, VRK_AS2(TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer2)),
    VRK_ROW(TPlotRecDisk, VRK_AS2(TPlotRecDiskRenderer1, TPlotRecDiskRenderer2)),
    VRK_ROW(TPlotRecText, VRK_AS2(TPlotRecTextRenderer1, TPlotRecTextRenderer2)),
    VRK_ROW(TPlotRecCrossSec, VRK_SAME(TPlotRecCrossSecRenderer1)),
    VRK_ROW(TPlotRecScanline, VRK_SAME(TPlotRecScanlineRenderer1)),
    VRK_ROW(TPlotRecLine, VRK_AS5(TPlotRecLineRenderer)),
    VRK_ROW(TPlotRecTriText, VRK_AS5(TPlotRecTriTextRenderer)),
    VRK_ROW(TPlotRecQuadText, VRK_AS5(TPlotRecQuadTextRenderer)),
    VRK_ROW(TPlotRecTriangle, VRK_AS5(TPlotRecTriangleRenderer)),
    VRK_ROW(TPlotRecPositionGlyph, VRK_AS5(TPlotRecPositionGlyphRenderer)),
    // Level 6 takes the display-list class, not the level-5 one.
    VRK_ROW(TPlotRecDirectionGlyph,
            (std::array{VRK_CLASS(TPlotRecDirectionGlyphRenderer1), VRK_CLASS(TPlotRecDirectionGlyphRenderer2),
                        VRK_CLASS(TPlotRecDirectionGlyphRenderer3), VRK_CLASS(TPlotRecDirectionGlyphRenderer4),
                        VRK_CLASS(TPlotRecDirectionGlyphRenderer5), VRK_CLASS(TPlotRecDirectionGlyphRenderer2)})),
};

// 2D draws every symbol flat with the immediate-mode class, the plastic
// kinds included; what matches none of these rows takes the 3D table.
const TRendererFactoryRow kRows2D[] = {
    VRK_ROW(TPlotRecSymbolNodeSelected, VRK_SAME(TPlotRecSelectedSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolStressPointSelected, VRK_SAME(TPlotRecSelectedSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolAnchorSelected, VRK_SAME(TPlotRecSelectedSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolPlasticPointRect, VRK_SAME(TPlotRecSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolHardening, VRK_SAME(TPlotRecSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolCap, VRK_SAME(TPlotRecSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolStressPoint, VRK_SAME(TPlotRecSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolPointSupport, VRK_SAME(TPlotRecSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolNode, VRK_SAME(TPlotRecSymbolRenderer1)),
    VRK_ROW(TPlotRecSymbolAnchor, VRK_SAME(TPlotRecSymbolRenderer1)),
    VRK_ROW(TPlotRecArrow, VRK_AS2(TPlotRecArrowRenderer12D, TPlotRecArrowRenderer22D)),
    VRK_ROW(TPlotRecRotationArrow, VRK_AS2(TPlotRecRotationArrowRenderer1, TPlotRecRotationArrowRenderer2)),
    VRK_ROW(TPlotRecDiskSelected, VRK_SAME(TPlotRecSelectedDiskRenderer12D)),
    VRK_ROW(TPlotRecDisk, VRK_SAME(TPlotRecDiskRenderer12D)),
    VRK_ROW(TPlotRecStressPointCollection, VRK_SIX(TPlotRecStressPointCollectionRenderer)),
    VRK_ROW(TPlotRecPositionGlyph, VRK_AS2(TPlotRecPositionGlyphRenderer2D1, TPlotRecPositionGlyphRenderer2D2)),
};

#undef VRK_ANY_LEVEL_ROW
#undef VRK_ROW
#undef VRK_SIX
#undef VRK_AS5
#undef VRK_AS2
#undef VRK_SAME
#undef VRK_CLASS

// Reported wherever Make would build the null renderer, so it has to stay in step with the class
// made there.
constexpr const char* kNullRendererName = "TNullPlotRecRenderer";

}  // namespace

// The spans view static arrays, so they stay valid after the call and own nothing.
std::span<const TRendererFactoryRow> RendererFactoryRows3D() { return kRows3D; }
std::span<const TRendererFactoryRow> RendererFactoryRows2D() { return kRows2D; }

// Level 3 reads Levels[2]. Level 7 reads Levels[0] in an any-level row, and in other rows gives an
// empty class whose Name and Create are both null.
TRendererClass RowClassAt(const TRendererFactoryRow& row, int level) {
  if (level >= kMinHardwareLevel && level <= kMaxHardwareLevel) return row.Levels[level - kMinHardwareLevel];
  if (row.AnyLevel) return row.Levels[0];
  return {};
}

// The level is read once, here. A later change of the render settings does not reach a factory
// that already exists.
TPlotRecRendererFactoryOpenGL::TPlotRecRendererFactoryOpenGL(TRenderer& renderer)
    : TPlotRecRendererFactoryOpenGL(renderer,
                                    renderer.RenderSettings() ? renderer.RenderSettings()->HardwareMode() : 5) {}

// The level is not checked against 1..6; RowClassAt deals with values outside that range at each
// lookup.
TPlotRecRendererFactoryOpenGL::TPlotRecRendererFactoryOpenGL(TRenderer& renderer, int hardwareSupport)
    : FRenderer(renderer), FHardwareSupport(hardwareSupport) {}

// Two results are needed because an empty class has two causes: no row matched, or a row matched
// but has nothing at this level. The 2D factory treats these differently.
TRendererClass TPlotRecRendererFactoryOpenGL::Lookup(std::span<const TRendererFactoryRow> rows, const TPlotRec& plotRec,
                                                     int level, bool& found) {
  for (const TRendererFactoryRow& row : rows) {
    if (!row.IsA(plotRec)) continue;
    // The first match ends the search even if its cell turns out empty; later rows are not tried.
    found = true;
    return RowClassAt(row, level);
  }
  found = false;
  return {};
}

std::unique_ptr<TBasePlotRecRenderer> TPlotRecRendererFactoryOpenGL::Make(const TRendererClass& rendererClass) const {
  // Covers an unmatched record and a level outside the row alike, so callers need no null check.
  if (!rendererClass.Create) return std::make_unique<TNullPlotRecRenderer>();
  return rendererClass.Create(FRenderer);
}

// "found" is ignored, since both causes of an empty class end in the null renderer.
std::unique_ptr<TBasePlotRecRenderer> TPlotRecRendererFactoryOpenGL::GetRenderer(const TPlotRec& plotRec) {
  bool found = false;
  return Make(Lookup(kRows3D, plotRec, FHardwareSupport, found));
}

std::string TPlotRecRendererFactoryOpenGL::RendererClassName(const TPlotRec& plotRec) const {
  bool found = false;
  // Uses the same rows and level as GetRenderer; changing one without the other would make the
  // reported name differ from the object made.
  const TRendererClass rendererClass = Lookup(kRows3D, plotRec, FHardwareSupport, found);
  return rendererClass.Name ? rendererClass.Name : kNullRendererName;
}

std::unique_ptr<TBasePlotRecRenderer> TPlotRecRendererFactoryOpenGL2D::GetRenderer(const TPlotRec& plotRec) {
  bool found = false;
  const TRendererClass rendererClass = Lookup(kRows2D, plotRec, FHardwareSupport, found);
  // Tests "found" and not the class. At level 7 a TPlotRecSymbolHardening matches a 2D row without
  // AnyLevel, so it gets a null renderer and the 3D table is not asked.
  if (found) return Make(rendererClass);
  // The qualified name calls the base version directly; an unqualified call would come back to
  // this override without end.
  return TPlotRecRendererFactoryOpenGL::GetRenderer(plotRec);
}

std::string TPlotRecRendererFactoryOpenGL2D::RendererClassName(const TPlotRec& plotRec) const {
  bool found = false;
  const TRendererClass rendererClass = Lookup(kRows2D, plotRec, FHardwareSupport, found);
  // A matched row with an empty cell answers with the null name here, just as GetRenderer stops at
  // that row.
  if (found) return rendererClass.Name ? rendererClass.Name : kNullRendererName;
  return TPlotRecRendererFactoryOpenGL::RendererClassName(plotRec);
}

void UseRendererFactories(TRenderer& renderer) {
  auto* gl = dynamic_cast<opengl::TOpenGLRenderer*>(&renderer);
  if (!gl) throw EPlotError("Invalid class typecast: the scene renderer is no OpenGL renderer");
  // The 2D type is tested on its own because a 2D renderer also passes the cast above and would
  // otherwise be given the 3D factory.
  if (dynamic_cast<opengl::TOpenGLRenderer2D*>(gl)) {
    // The lambda captures nothing and gets the renderer as its argument. It uses the one-argument
    // constructor, so each factory takes the level in the settings when it is made.
    gl->SetRendererFactoryMaker(
        [](opengl::TOpenGLRenderer& r) { return std::make_unique<TPlotRecRendererFactoryOpenGL2D>(r); });
  } else {
    gl->SetRendererFactoryMaker(
        [](opengl::TOpenGLRenderer& r) { return std::make_unique<TPlotRecRendererFactoryOpenGL>(r); });
  }
}

}  // namespace vrk::plot::renderers
