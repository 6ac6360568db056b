// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecPipeRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPipeRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPipeRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPipeRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecPipeRenderer5)
VRK_PENDING_RENDERER_CREATOR(TPlotRecSelectedPipeRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecSoftClusterPipeRenderer1)

}  // namespace vrk::plot::renderers
