#pragma once
// The view's side of a plot's result type: the quantity a script gave the
// plot is shown in the plot's view, and the plot types a view offers are
// handed back to its plot.

#include "plot/plot_types.h"
#include "reports/report_information.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data.h"

namespace vrk::views {

// The plot types the view's display state offers, its current plot type
// the default.
TAvailablePlotTypes ViewPlotTypes(const visualization::TDisplayManager& display);

// The report that pictures a quantity: the catalogue's first image report
// whose main quantity it is, else the connectivity plot (278); null when
// the catalogue has neither.
const reports::TReportInformation* PlotReportOfContourType(const reports::TReportInformationList& catalogue,
                                                           model::TContourType contourType);

// Shows the quantity of "info" in the view: its plot report with the
// info's state-parameter index, the plot types that report offers, and the
// view re-initialised (title and plot data anew). A view already showing
// that report keeps its display state but for the index.
void ShowPlotContourType(visualization::TVisualizationData& view, const plot::TPlotContourChangeInfo& info);

// A report chosen from a view's result menu: the view shows it with the
// state-parameter (or calculated-result) index, the plot types of model
// views for it (the display manager's own choice otherwise), and the
// report's flags applied to the view's flags as (flags + enabled) -
// disabled, geometry and view flags alike; then the view is re-initialised
// once.
void ShowReport(visualization::TVisualizationData& view, const reports::TReportInformation& report,
                int stateParameterIndex, bool modelPlotTypes);

}  // namespace vrk::views
