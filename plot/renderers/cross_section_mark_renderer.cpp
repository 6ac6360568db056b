/*
 * Turns each held mark's polygon into OpenGL drawing: the mark's type picks the branch, the
 * polygon's own points place the shape, and the labels stand above points of that same polygon.
 * Rod thickness and label offset scale with FSymbolDrawFactor, while the area plane keeps its
 * model size. Render state and colour are set again for each mark.
 */
#include "plot/renderers/cross_section_mark_renderer.h"

#include "plot/renderers/hint_label.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecCrossSecRenderer1)

std::string CrossSectionLetter(std::int32_t index) { return std::string(1, static_cast<char>(65 + index)); }

void TPlotRecCrossSecRenderer1::DrawCrossSec(TPlotRecCrossSec& mark) {
  const double f = FSymbolDrawFactor;
  geometry::TPoly& poly = mark.Poly();
  const std::string letter = CrossSectionLetter(mark.CrossSecIndex());
  const TVrkPointRec up{0, f, 0};
  auto label = [&](int point, const std::string& text) {
    DrawHintLabel(*this, FColorManager, poly.Item(point).AsRec() + up, text, TVerticalAlignment::taAlignBottom, true);
  };
  // Only points the polygon has are read: asking for a missing one would
  // grow the mark's own polygon.
  if (mark.PRCSType() == TPRCSType::prcsline && poly.Count() >= 2) {
    ApplyRenderState(mark);
    SetGLColour(mark.Color(), false);
    DrawCylinder(poly.Item(0).AsRec(), poly.Item(1).AsRec(), 0.375 * f, 2);
    label(0, letter);
    label(1, letter + "*");
  } else if (mark.PRCSType() == TPRCSType::prcsArea && poly.Count() >= 3 && poly.GetNormal()) {
    ApplyRenderState(mark);
    SetGLColour(mark.Color(), true);
    // Culling goes off so that the plane shows from behind too, and must come back on before
    // anything else is drawn. The second label sits on point 2, which in a four-cornered plane is
    // diagonally opposite point 0.
    FOpenGLRuntimeSettings->SetCull(false);
    DrawPolygon(poly);
    FOpenGLRuntimeSettings->SetCull(true);
    label(0, letter);
    label(2, letter + "*");
  }
  CheckGLError("DrawCrossSec");
}

void TPlotRecCrossSecRenderer1::RenderNormal() {
  for (TPlotRec* rec : FPlotRecList) DrawCrossSec(static_cast<TPlotRecCrossSec&>(*rec));
}

}  // namespace vrk::plot::renderers
