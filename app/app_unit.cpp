/*
 * Builds the application's unit: the library units it depends on, one routine that registers the
 * application's classes, project resolver, persisters and commands, and one that takes
 * registrations back. Callers reach it through a single function that hands out the same object on
 * every call.
 */
#include "app/app_unit.h"

#include "app/center_line_commands.h"
#include "app/center_lines_manager.h"
#include "app/command_macros.h"
#include "app/curve_point_commands.h"
#include "app/table_project.h"
#include "objectmodel/class_table.h"

#include "commands/commands_unit.h"
#include "curves/curves_unit.h"
#include "diagnostics/diagnostics_unit.h"
#include "files/files_unit.h"
#include "geometry/geometry_unit.h"
#include "model/model_unit.h"
#include "objectmodel/objectmodel_unit.h"
#include "plot/plot_unit.h"
#include "reports/reports_unit.h"
#include "results/results_unit.h"
#include "runtime/runtime_unit.h"
#include "server/server_unit.h"
#include "tables/tables_unit.h"
#include "views/views_unit.h"
#include "visualization/visualization_unit.h"

namespace vrk::app {

namespace {
// One table feeds both registering and unregistering, so a class added here is covered at both
// ends.
const objectmodel::TClassTableEntry kClasses[] = {&TVrkCommandMacro::StaticClass, &TVrkCommandMacroList::StaticClass};
}  // namespace

runtime::TUnit& LibraryUnit() {
  // Built on the first call, not at program load; the library units are fetched while its
  // arguments are evaluated, so they are obtained before this one exists.
  static runtime::TUnit unit(
      "app",
      {&runtime::LibraryUnit(), &objectmodel::LibraryUnit(), &geometry::LibraryUnit(), &model::LibraryUnit(),
       &results::LibraryUnit(), &commands::LibraryUnit(), &files::LibraryUnit(), &reports::LibraryUnit(),
       &plot::LibraryUnit(), &visualization::LibraryUnit(), &views::LibraryUnit(), &tables::LibraryUnit(),
       &curves::LibraryUnit(), &server::LibraryUnit(), &diagnostics::LibraryUnit()},
      [] {
        objectmodel::RegisterClassTable(kClasses);
        InstallTableProjectResolver();
        TCenterLinesManager::RegisterPersisters();
        RegisterCenterLineCommands();
        RegisterCurvePointCommands();
      },
      [] {
        // Runs in the reverse order of the registrations above: commands go first and the class
        // table last.
        UnregisterCurvePointCommands();
        UnregisterCenterLineCommands();
        TCenterLinesManager::UnregisterPersisters();
        objectmodel::UnregisterClassTable(kClasses);
      });
  return unit;
}

}  // namespace vrk::app
