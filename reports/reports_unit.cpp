/*
 * Ties the result catalogue to program start and stop: the unit lists the units it depends on and
 * carries the functions that build and free the catalogue.
 */
#include "reports/reports_unit.h"

#include "files/files_unit.h"
#include "model/model_unit.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/objectmodel_unit.h"
#include "reports/flag_types.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::reports {

namespace {
void InitialiseReports() {
  InitGeometryFlagTable();
  SubgradeReactionResultsEnabled = objectmodel::HiddenSettingEnabled("SUBGRADE_REACTION_RESULTS");
  InitializeOutputReports();
}
}  // namespace

runtime::TUnit& LibraryUnit() {
  // Built on the first call; later calls return the same object.
  static runtime::TUnit unit("reports", {&objectmodel::LibraryUnit(), &model::LibraryUnit(), &files::LibraryUnit()},
                             InitialiseReports, FinalizeOutputReports);
  return unit;
}

}  // namespace vrk::reports
