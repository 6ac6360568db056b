// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecTriTextRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecTriTextRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecTriTextRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecTriTextRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecTriTextRenderer5)

}  // namespace vrk::plot::renderers
