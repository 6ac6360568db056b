#include "views/gui/plot_pictures.h"

#include "views/observable_plot.h"
#include "visualization/gui/view_output.h"

namespace vrk::views::gui {

void RegisterPlotPictures() {
  TObservablePlot::SetPictureRendererFactory([](visualization::TVisualizationData& view) {
    // The plot lives no longer than its view.
    return [&view](const visualization::TPrintRecord& record, int width, int height) {
      return visualization::gui::PlotToPng(view, record, width, height);
    };
  });
}

}  // namespace vrk::views::gui
