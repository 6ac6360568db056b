/*
 * Gives every renderer class a plain function with one common signature, so that a table can hold
 * them as TRendererCreator pointers. The macros keep declaration and definition in step: the
 * declarations below use the first, and a renderer family's source file uses the second, where the
 * class is complete. A creator builds a fresh object at each call and keeps no state, so the order
 * of calls does not matter.
 */
#pragma once
// One creator function per primitive-renderer class, so the factory table
// can name every class without including every family. A family defines
// its creators with VRK_RENDERER_CREATOR in its own source file; a family
// that is not built yet has its creators in pending/, where each makes a
// null renderer (the record stays in the scene and is not drawn).
//
// Every creator returns a new renderer owned by the caller, made for
// "renderer" (an OpenGL scene renderer that must outlive it).

#include <memory>

#include "plot/plot_rec_renderer.h"
#include "plot/renderer.h"

namespace vrk::plot::renderers {

using TRendererCreator = std::unique_ptr<TBasePlotRecRenderer> (*)(TRenderer& renderer);

// The class name is pasted onto New, so TPlotRecDiskRenderer1 yields NewTPlotRecDiskRenderer1. The
// argument must therefore be one bare identifier, without a namespace or template brackets. The
// macro stops before the semicolon or body, which lets it serve both as a declaration and as the
// head of the two defining macros. The parameter is marked maybe_unused because the pending form
// ignores it.
#define VRK_DECLARE_RENDERER_CREATOR(T) \
  std::unique_ptr<TBasePlotRecRenderer> New##T([[maybe_unused]] TRenderer& renderer)
// Defines New<T> for a renderer class constructed from the scene renderer.
#define VRK_RENDERER_CREATOR(T) \
  VRK_DECLARE_RENDERER_CREATOR(T) { return std::make_unique<T>(renderer); }
// A class whose family is not built yet: a null renderer.
#define VRK_PENDING_RENDERER_CREATOR(T) \
  VRK_DECLARE_RENDERER_CREATOR(T) { return std::make_unique<TNullPlotRecRenderer>(); }

// Triangles.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriangleRenderer1);
// Adding a class takes a declaration here and exactly one definition in this same namespace. A
// creator that is used but never defined fails at link time, and so does one defined twice, so a
// pending definition has to go when the real one arrives.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriangleRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriangleRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriangleRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriangleRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSelectedTriangleRenderer1);
// Batched triangles.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTrisRenderer1);
// These are ordinary function declarations, so the renderer classes may stay unknown here; only
// the source file that defines a creator needs the full class.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTrisRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTrisRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTrisRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTrisRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTrisRenderer6);
// Contour triangles.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecContourTrisRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecContourTrisRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecContourTrisRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecContourTrisRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecContourTrisRenderer5);
// Lines.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLineRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLineRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLineRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLineRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLineRenderer5);
// Line pieces.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLinePiecesRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLinePiecesRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLinePiecesRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLinePiecesRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecLinePiecesRenderer5);
// Pipes.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPipeRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPipeRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPipeRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPipeRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPipeRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSelectedPipeRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSoftClusterPipeRenderer1);
// Symbols.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSymbolRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSymbolRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSelectedSymbolRenderer1);
// Node collections.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer6);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite5);
// This class adds nothing to PointSprite5 but its inherited constructors, yet it needs its own
// creator, as make_unique names the concrete type.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite6);
// Stress-point collections.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer6);
// Arrows and rotation arrows.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecArrowRenderer13D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecArrowRenderer23D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecArrowRenderer33D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecArrowRenderer43D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecArrowRenderer53D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecArrowRenderer12D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecArrowRenderer22D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecRotationArrowRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecRotationArrowRenderer2);
// Texts.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecQuadTextRenderer1);
// The five quad text creators are defined at the end of quad_text_renderers.cpp. Each class takes
// over its constructors from its base, which is what lets make_unique pass it the scene renderer.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecQuadTextRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecQuadTextRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecQuadTextRenderer4);
// No sixth quad text class is declared: a table entry for level 6 has to name this creator.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecQuadTextRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriTextRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriTextRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriTextRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriTextRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTriTextRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTextRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTextRenderer2);
// Glyphs.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer4);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer1);
// The seven position glyph creators are defined at the end of position_glyph_renderers.cpp. Levels
// 2 and 4 wrap the classes of levels 1 and 3 in a display list, so a change to those base classes
// reaches them as well.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer3);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer4);
// As with quad texts, this creator also has to stand for level 6.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer5);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2D1);
// The 2D glyphs have two creators only, immediate mode and its recorded form; there is no array or
// buffer variant to name for higher levels.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2D2);
// Discs.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDiskRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDiskRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSelectedDiskRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecDiskRenderer12D);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSelectedDiskRenderer12D);
// Single-class families.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecSphereRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTorusSegmentWithArrowsRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecTorusSegmentWithArrowsRenderer2);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecModelAxis3DRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecCrossSecRenderer1);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecScanlineRenderer1);
// Plastic points (the same class at every level).
VRK_DECLARE_RENDERER_CREATOR(TPlotRecPlasticPointRenderer);
// The names in this group carry no level digit, so one creator can be entered for a record type at
// each level. Every call still makes a separate renderer, and nothing is shared between levels.
VRK_DECLARE_RENDERER_CREATOR(TPlotRecHardeningRenderer);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecCapHardeningRenderer);
VRK_DECLARE_RENDERER_CREATOR(TPlotRecCapRenderer);

}  // namespace vrk::plot::renderers
