#include "views/plot_result_type.h"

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
  const int fallback = catalogue.IndexOfID(kConnectivityPlotReportID);
  return fallback >= 0 ? catalogue.Items(fallback) : nullptr;
}

void ShowPlotContourType(visualization::TVisualizationData& view, const plot::TPlotContourChangeInfo& info) {
  visualization::TDisplayManager& display = view.DisplayManager();
  const reports::TReportInformation* report =
      PlotReportOfContourType(view.Project().ReportCatalogue(), info.FContourType);
  const reports::TReportInformation* shown = display.DisplayType();
  if (report != nullptr && (shown == nullptr || shown->ID() != report->ID())) {
    display.SetDisplayType(report);
    display.SetPlotTypes();
  }
  display.SetStateParameterIndex(info.FContourType == model::ctStateParameter ? info.FStateParameterIndex : 0);
  view.ReInitialize();
}

}  // namespace vrk::views
