#include "reports/reports_unit.h"

#include "files/files_unit.h"
#include "model/model_unit.h"
#include "objectmodel/objectmodel_unit.h"
#include "reports/flag_types.h"
#include "reports/report_registration.h"

namespace vrk::reports {

namespace {
void InitialiseReports() {
  InitGeometryFlagTable();
  InitializeOutputReports();
}
}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("reports",
                             {&objectmodel::LibraryUnit(), &model::LibraryUnit(), &files::LibraryUnit()},
                             InitialiseReports, FinalizeOutputReports);
  return unit;
}

}  // namespace vrk::reports
