// Not built yet: these classes draw nothing until the family's own source
// file defines their creators (then this file goes).
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_PENDING_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer1)
VRK_PENDING_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer2)
VRK_PENDING_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer3)
VRK_PENDING_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer4)
VRK_PENDING_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer5)
VRK_PENDING_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer6)

}  // namespace vrk::plot::renderers
