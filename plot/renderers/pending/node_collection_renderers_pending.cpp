// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer5)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer6)

}  // namespace vrk::plot::renderers
