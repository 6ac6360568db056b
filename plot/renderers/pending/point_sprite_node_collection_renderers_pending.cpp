// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite5)
VRK_PENDING_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite6)

}  // namespace vrk::plot::renderers
