// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecArrowRenderer13D)
VRK_PENDING_RENDERER_CREATOR(TPlotRecArrowRenderer23D)
VRK_PENDING_RENDERER_CREATOR(TPlotRecArrowRenderer33D)
VRK_PENDING_RENDERER_CREATOR(TPlotRecArrowRenderer43D)
VRK_PENDING_RENDERER_CREATOR(TPlotRecArrowRenderer53D)
VRK_PENDING_RENDERER_CREATOR(TPlotRecArrowRenderer12D)
VRK_PENDING_RENDERER_CREATOR(TPlotRecArrowRenderer22D)

}  // namespace vrk::plot::renderers
