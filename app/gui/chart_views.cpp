#include "app/gui/chart_views.h"

#include "app/project_views.h"
#include "curves/gui/chart_view.h"

namespace vrk::app::gui {

void InstallChartViews() {
  curves::gui::RegisterChartViews();
  TProjectViews::SetChartViews(
      {.MakeData = [](curves::ICurvesProject& project,
                      curves::TGraph& graph) -> std::unique_ptr<visualization::TVisualizationDataBase> {
         return std::make_unique<curves::gui::TVisualizationDataCurves>(project, graph);
       },
       .GraphOf = [](const visualization::TVisualizationDataBase& data) -> const curves::TGraph* {
         const auto* chart = dynamic_cast<const curves::gui::TVisualizationDataCurves*>(&data);
         return chart != nullptr ? &chart->Graph() : nullptr;
       }});
}

}  // namespace vrk::app::gui
