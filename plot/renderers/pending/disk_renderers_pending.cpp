// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecDiskRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecDiskRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecSelectedDiskRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecDiskRenderer12D)
VRK_PENDING_RENDERER_CREATOR(TPlotRecSelectedDiskRenderer12D)

}  // namespace vrk::plot::renderers
