/*
 * Turns a chosen quantity or report into display state and then re-initialises the view. Both ways
 * set the report before the plot types and re-initialise last, so that the view is rebuilt from
 * complete settings. A quantity is first mapped to a report through the catalogue, whereas a
 * report from the menu also resets the value range and adjusts the flags.
 */
#include "views/plot_result_type.h"

#include "reports/flag_manager.h"
#include "visualization/display_manager_model.h"

namespace vrk::views {

namespace {

constexpr std::int32_t kConnectivityPlotReportID = 278;

}  // namespace

TAvailablePlotTypes ViewPlotTypes(const visualization::TDisplayManager& display) {
  TAvailablePlotTypes types;
  types.Types = display.PlotTypeSet();
  types.Default = display.PlotType();
  return types;
}

const reports::TReportInformation* PlotReportOfContourType(const reports::TReportInformationList& catalogue,
                                                           model::TContourType contourType) {
  for (int i = 0; i < catalogue.Count(); ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    if (report->OutputType() == reports::otImage && report->GetMainContourType() == contourType) return report;
  }
  // The catalogue's order decides between several matching reports; this is reached only when none
  // matched. A negative index means that the fallback is absent too.
  const int fallback = catalogue.IndexOfID(kConnectivityPlotReportID);
  return fallback >= 0 ? catalogue.Items(fallback) : nullptr;
}

void ShowPlotContourType(visualization::TVisualizationData& view, const plot::TPlotContourChangeInfo& info) {
  visualization::TDisplayManager& display = view.DisplayManager();
  const reports::TReportInformation* report =
      PlotReportOfContourType(view.Project().ReportCatalogue(), info.FContourType);
  const reports::TReportInformation* shown = display.DisplayType();
  // Reports are compared by ID, so showing the same one again leaves its plot types alone. With no
  // report found, the display keeps its current one, but the index is still set and the view still
  // re-initialised.
  if (report != nullptr && (shown == nullptr || shown->ID() != report->ID())) {
    display.SetDisplayType(report);
    display.SetPlotTypes();
  }
  // Other quantities get index 0, so an index from an earlier state parameter does not linger.
  display.SetStateParameterIndex(info.FContourType == model::ctStateParameter ? info.FStateParameterIndex : 0);
  view.ReInitialize();
}

void ShowReport(visualization::TVisualizationData& view, const reports::TReportInformation& report,
                int stateParameterIndex, bool modelPlotTypes) {
  visualization::TDisplayManager& display = view.DisplayManager();
  display.SetDisplayType(&report);
  display.SetStateParameterIndex(stateParameterIndex);
  // The range of the new quantity is found anew: a range equal to the old
  // one must still bring the legend's unit and the title of the new one.
  display.ResetMinMaxValues();
  if (modelPlotTypes)
    visualization::ApplyModelPlotTypes(display);
  else
    display.SetPlotTypes();
  if (reports::TFlagManager* flags = display.FlagManager()) {
    // Set as a whole, without a change event per flag: one redraw follows.
    flags->SetGeometryFlags((flags->GeometryFlags() | report.EnabledGeometryFlags()) - report.DisabledGeometryFlags());
    reports::TViewFlagSet viewFlags = flags->ViewFlags();
    for (int flag = 0; flag < reports::kViewFlagCount; ++flag) {
      const auto viewFlag = static_cast<reports::TViewFlag>(flag);
      if (report.EnabledViewFlags().Contains(viewFlag)) viewFlags.Include(viewFlag);
      // Excluding after including lets the disabled set win for a flag in both sets, as the
      // subtraction does for the geometry flags.
      if (report.DisabledViewFlags().Contains(viewFlag)) viewFlags.Exclude(viewFlag);
    }
    flags->SetViewFlags(viewFlags);
    flags->SetChanged(true);
  }
  display.SetChangedDisplaySettings(true);
  view.ReInitialize();
}

}  // namespace vrk::views
