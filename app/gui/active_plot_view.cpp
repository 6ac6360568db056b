/*
 * Answers plot-type questions from the display manager behind the bound form, looked up anew each
 * time, so that a changed form or changed view data is picked up without further notice; with
 * neither, queries come back empty and updates do nothing.
 */
#include "app/gui/active_plot_view.h"

#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app::gui {

visualization::TDisplayManager* TActivePlotView::Display() const {
  if (FForm == nullptr) return nullptr;
  auto* data = dynamic_cast<visualization::TVisualizationData*>(FForm->VisualizationData());
  return data != nullptr ? &data->DisplayManager() : nullptr;
}

plot::TPlotTypes TActivePlotView::AvailablePlotTypes() const {
  plot::TPlotTypes types = 0;
  if (const visualization::TDisplayManager* display = Display())
    for (plot::TPlotType plotType : display->PlotTypeSet()) types |= plot::PlotTypeBit(plotType);
  return types;
}

plot::TPlotType TActivePlotView::CurrentPlotType() const {
  const visualization::TDisplayManager* display = Display();
  return display != nullptr ? display->PlotType() : plot::ptNone;
}

void TActivePlotView::UpdatePlotType(plot::TPlotType plotType) {
  visualization::TDisplayManager* display = Display();
  // The type is tested against the view's own set first, so a refused one causes no rebuild and no
  // callback.
  if (display == nullptr || !display->PlotTypeSet().contains(plotType)) return;
  display->SetPlotType(plotType);
  // Follows the store, since the rebuild is to show the new type; the callback then gets a rebuilt
  // form.
  FForm->ReInitializeDisplay();
  if (OnPlotTypeChanged) OnPlotTypeChanged(*FForm, plotType);
}

std::string TActivePlotView::HandleCommand(const std::string& command) {
  return FForm != nullptr ? FForm->HandleCommand(command) : std::string();
}

}  // namespace vrk::app::gui
