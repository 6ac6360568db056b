#include "app/gui/program_setup.h"

#include "app/gui/chart_views.h"
#include "app/gui/form_position_settings.h"
#include "app/gui/table_views.h"
#include "app/gui/task_progress.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "curves/charts/curve_definitions.h"
#include "curves/charts/graph.h"
#include "model/definitions/data_model_texts.h"
#include "plot/color_table.h"
#include "plot/plot_types.h"
#include "reports/report_registration.h"
#include "results/loaders/data_loader.h"
#include "runtime/colour.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_cs_structures.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/gui/frm_visualization_structures.h"
#include "views/gui/plot_pictures.h"

namespace vrk::app::gui {

void BuildGlobalCaptions() {
  model::InitializeDataModelTexts();
  curves::InitializeCurveQuantityNames();
  curves::SetCurvesMessageCaption(StartValues().ApplicationName);
  // The plot colours, with captions in the interface language; the
  // structure materials of some 2D project kinds take their defaults.
  plot::InitColorTable();
  results::SetStructureMaterialSlotColors(
      [](int slot) { return static_cast<runtime::TColor>(plot::DefaultSlotColor(slot)); });
  plot::InitGUIDefinitionTexts();
  reports::InitializeOutputReports();
}

void InstallViewServices() {
  static bool installed = false;
  static TProjectViewFactory viewFactory;
  SetProjectViewFactory(&viewFactory);
  if (installed) return;
  installed = true;
  // Forces, cross-section and structural-forces views are model views
  // too: their forms are found first.
  views::gui::RegisterForcesViewForm();
  views::gui::RegisterCrossSectionViewForm();
  views::gui::RegisterStructuralForcesViewForms(/*automaticCenterLines=*/true);
  views::gui::RegisterModelViewForm();
  // Cross-section structure views are structure views too.
  views::gui::RegisterCSStructuresViewForm();
  views::gui::RegisterStructuresViewForm();
  InstallViewDialogPlacement();
  views::gui::RegisterPlotPictures();
  InstallTableViews();
  InstallChartViews();
  InstallTaskProgressWindow();
}

void RemoveViewServices() { SetProjectViewFactory(nullptr); }

}  // namespace vrk::app::gui
