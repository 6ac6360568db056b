/*
 * Registers the chart views and gives TProjectViews two functions, one that makes view data for a
 * graph and one that finds the graph behind view data. Both tell the same two data classes apart,
 * so a further chart class has to be added to both.
 */
#include "app/gui/chart_views.h"

#include "app/gui/cross_section_curves.h"
#include "app/project_views.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/visualization_cs_curves.h"

namespace vrk::app::gui {

void InstallChartViews() {
  curves::gui::RegisterChartViews();
  InstallCrossSectionCurvesViews();
  TProjectViews::SetChartViews(
      {.MakeData = [](curves::ICurvesProject& project,
                      curves::TGraph& graph) -> std::unique_ptr<visualization::TVisualizationDataBase> {
         // Cross-section curves open in their own view, drawn from the
         // chart's stored cut.
         if (graph.GraphType() == curves::gtCrossSectionCurves && graph.CsCurveGraphState() != nullptr)
           return std::make_unique<curves::gui::TVisualizationDataCSCurves>(project, graph);
         // A cross-section chart without a stored cut ends up here too, as an ordinary chart.
         return std::make_unique<curves::gui::TVisualizationDataCurves>(project, graph);
       },
       .GraphOf = [](const visualization::TVisualizationDataBase& data) -> const curves::TGraph* {
         if (const auto* curves = dynamic_cast<const curves::gui::TVisualizationDataCSCurves*>(&data))
           return curves->Graph();
         // Any other view data fails both casts and yields null.
         const auto* chart = dynamic_cast<const curves::gui::TVisualizationDataCurves*>(&data);
         return chart != nullptr ? &chart->Graph() : nullptr;
       }});
}

}  // namespace vrk::app::gui
