// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer5)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2D1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPositionGlyphRenderer2D2)

}  // namespace vrk::plot::renderers
