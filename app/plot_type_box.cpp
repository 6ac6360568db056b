/*
 * Turns the active view's bit set of available plot types into a snapshot of box items, selection
 * and buttons, built afresh by each call.
 */
#include "app/plot_type_box.h"

namespace vrk::app {

bool HasPlotTypeButton(plot::TPlotType plotType) {
  return plotType != plot::ptNodeLabels && plotType != plot::ptStressPointLabels;
}

TPlotTypeBoxState PlotTypeBoxState(const IActivePlotView* view) {
  TPlotTypeBoxState state;
  if (view == nullptr || !view->HasDisplayManager()) return state;
  const plot::TPlotTypes available = view->AvailablePlotTypes();
  const plot::TPlotType current = view->CurrentPlotType();
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    const auto plotType = static_cast<plot::TPlotType>(i);
    if ((available & plot::PlotTypeBit(plotType)) == 0) continue;
    // Read before the push, the size is this item's index: types 2, 5 and 7 with 5 current give 1.
    // A current type not offered leaves -1.
    if (plotType == current) state.Selected = static_cast<int>(state.Items.size());
    state.Items.push_back(plotType);
    state.ButtonVisible[i] = HasPlotTypeButton(plotType);
  }
  state.Enabled = state.Selected >= 0;
  if (state.Selected >= 0 && state.ButtonVisible[current]) state.PressedButton = current;
  return state;
}

}  // namespace vrk::app
