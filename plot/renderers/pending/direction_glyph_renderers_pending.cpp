// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecDirectionGlyphRenderer5)

}  // namespace vrk::plot::renderers
