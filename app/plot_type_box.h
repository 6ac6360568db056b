#pragma once
// The plot-type controls of the main window without their widgets: which
// plot types the active plot view offers in the (hidden) plot-type box,
// which of the 39 plot-type buttons are shown and which one is pressed.

#include <array>
#include <vector>

#include "app/main_window_host.h"
#include "plot/plot_types.h"

namespace vrk::app {

struct TPlotTypeBoxState {
  // The plot types of the box, in the order of their numbers.
  std::vector<plot::TPlotType> Items;
  int Selected = -1;
  bool Enabled = false;
  // One flag per plot type; the node-label and stress-point-label types
  // never get a visible button (they stay in the box).
  std::array<bool, plot::kPlotTypeCount> ButtonVisible{};
  // The plot type whose button is pressed; -1 for none.
  int PressedButton = -1;
};

// The state for the active plot view; all empty without one or when the
// view has no display manager.
TPlotTypeBoxState PlotTypeBoxState(const IActivePlotView* view);

// Whether a plot type gets a tool button when the view offers it.
bool HasPlotTypeButton(plot::TPlotType plotType);

}  // namespace vrk::app
