/*
 * Lets cross-section views from the open-view list add their cut lines to one plot; the cast
 * passes over null entries and other views.
 */
#include "visualization/open_cross_sections.h"

#include "visualization/visualization_data_base.h"

namespace vrk::visualization {

void AddOpenCrossSectionLines(const IOpenViewList* views, plot::TPlotData& plotData) {
  if (views == nullptr) return;
  for (int i = 0; i < views->Count(); ++i)
    if (const auto* crossSection = dynamic_cast<const ICrossSectionLines*>(views->VisualisationData(i)))
      crossSection->CrossSectionToPlotData(plotData);
}

}  // namespace vrk::visualization
