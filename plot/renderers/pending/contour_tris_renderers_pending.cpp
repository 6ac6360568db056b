// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecContourTrisRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecContourTrisRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecContourTrisRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecContourTrisRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecContourTrisRenderer5)

}  // namespace vrk::plot::renderers
