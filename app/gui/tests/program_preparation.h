#pragma once
// What start-up prepares before the main window, for the tests that run the
// main window or model view forms: the product's names every call, the
// program-wide tables and registrations once per process (a process serves
// one product).

#include <string>

#include "app/gui/chart_views.h"
#include "app/gui/table_views.h"
#include "app/gui/task_progress.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "files/project/compatibility_checker.h"
#include "plot/color_table.h"
#include "plot/plot_types.h"
#include "reports/report_registration.h"
#include "results/loaders/data_loader.h"
#include "runtime/colour.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/gui/frm_visualization_structures.h"

namespace vrk::app::gui_testing {

inline void PrepareTestProgram(files::TProductType product = files::pt2DX) {
  const std::string name = product == files::pt3D ? "GORVAN 3D" : "GORVAN 2D";
  StartValues().ProductType = product;
  StartValues().EnglishApplicationName = name;
  StartValues().ApplicationName = name;
  StartValues().ModuleName = "Output";
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  plot::InitColorTable();
  results::SetStructureMaterialSlotColors(
      [](int slot) { return static_cast<runtime::TColor>(plot::DefaultSlotColor(slot)); });
  plot::InitGUIDefinitionTexts();
  reports::InitializeOutputReports();
  // Forces and cross-section views are model views too: their forms are
  // found first.
  views::gui::RegisterForcesViewForm();
  views::gui::RegisterCrossSectionViewForm();
  views::gui::RegisterModelViewForm();
  gui::InstallTableViews();
  views::gui::RegisterStructuresViewForm();
  gui::InstallChartViews();
  InstallTaskProgressWindow();
  // The text commands' road to new views.
  static TProjectViewFactory viewFactory;
  SetProjectViewFactory(&viewFactory);
}

}  // namespace vrk::app::gui_testing
