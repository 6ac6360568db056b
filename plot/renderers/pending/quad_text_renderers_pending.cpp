// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecQuadTextRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecQuadTextRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecQuadTextRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecQuadTextRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecQuadTextRenderer5)

}  // namespace vrk::plot::renderers
