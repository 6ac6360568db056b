#include "app/app_unit.h"

#include "geometry/geometry_unit.h"
#include "commands/commands_unit.h"
#include "files/files_unit.h"
#include "model/model_unit.h"
#include "objectmodel/objectmodel_unit.h"
#include "reports/reports_unit.h"
#include "results/results_unit.h"
#include "runtime/runtime_unit.h"

namespace vrk::app {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("app", {&runtime::LibraryUnit(), &objectmodel::LibraryUnit(),
                                      &geometry::LibraryUnit(),
                                      &model::LibraryUnit(), &results::LibraryUnit(),
                                      &commands::LibraryUnit(), &files::LibraryUnit(),
                                      &reports::LibraryUnit()}, {}, {});
  return unit;
}

}  // namespace vrk::app
