#include "tables/tables_unit.h"

#include "geometry/geometry_unit.h"
#include "model/model_unit.h"
#include "objectmodel/objectmodel_unit.h"
#include "plot/plot_unit.h"
#include "reports/reports_unit.h"
#include "results/results_unit.h"
#include "runtime/runtime_unit.h"
#include "tables/results/result_table_kinds.h"
#include "views/views_unit.h"
#include "visualization/visualization_unit.h"

namespace vrk::tables {

namespace {

void InitialiseTables() { RegisterResultTableKinds(); }
void FinaliseTables() { SetTableProjectResolver(nullptr); }

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("tables",
                             {&runtime::LibraryUnit(), &objectmodel::LibraryUnit(), &geometry::LibraryUnit(),
                              &model::LibraryUnit(), &results::LibraryUnit(), &reports::LibraryUnit(),
                              &plot::LibraryUnit(), &visualization::LibraryUnit(), &views::LibraryUnit()},
                             InitialiseTables, FinaliseTables);
  return unit;
}

}  // namespace vrk::tables
