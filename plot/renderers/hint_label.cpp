/*
 * Resolves the pen and box colours, falling back to fixed values when no colour table is passed,
 * and hands them with the fixed font settings to the renderer's label routine.
 */
#include "plot/renderers/hint_label.h"

namespace vrk::plot::renderers {

void DrawHintLabel(const opengl::TPlotRecOpenGlRenderer& renderer, const TColorManager* colors, const TVrkPointRec& at,
                   const std::string& text, TVerticalAlignment vertical, bool bold) {
  const TColorValue pen = colors ? colors->GetColor(kPenColorSlot) : 0;
  const TColorValue back = colors ? colors->GetColor(kHintBoxBgSlot) : 0xFFFFFF;
  renderer.DrawLabelTextAt(at, text, TAlignment::taCenter, vertical, 0, kHintLabelFontName, kHintLabelFontSize, bold,
                           pen, back, false, true);
}

}  // namespace vrk::plot::renderers
