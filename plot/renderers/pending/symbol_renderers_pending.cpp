// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecSymbolRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecSymbolRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecSelectedSymbolRenderer1)

}  // namespace vrk::plot::renderers
