#pragma once
// The labels of node numbers and cross-section letters: centred text in
// the hint font on a framed box of the label background colour, in the pen
// colour of the colour table, drawn at a world point.

#include <string>

#include "plot/opengl/plot_rec_opengl_renderer.h"

namespace vrk::plot::renderers {

inline constexpr const char* kHintLabelFontName = "Tahoma";
inline constexpr double kHintLabelFontSize = 8;
// Colour-table slots: the pen colour and the background of label boxes.
inline constexpr int kPenColorSlot = 3;
inline constexpr int kHintBoxBgSlot = 50;

// "colors" may be null (black on white).
void DrawHintLabel(const opengl::TPlotRecOpenGlRenderer& renderer, const TColorManager* colors, const TVrkPointRec& at,
                   const std::string& text, TVerticalAlignment vertical, bool bold);

}  // namespace vrk::plot::renderers
