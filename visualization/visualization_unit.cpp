#include "visualization/visualization_unit.h"

#include "objectmodel/class_table.h"
#include "plot/plot_unit.h"
#include "reports/reports_unit.h"
#include "visualization/result_type_tree.h"

namespace vrk::visualization {

namespace {

// Scripts and stored data find the result-type tree by its type name.
const objectmodel::TClassTableEntry kClasses[] = {&TResultTypes::StaticClass};

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit(
      "visualization", {&plot::LibraryUnit(), &reports::LibraryUnit()},
      [] { objectmodel::RegisterClassTable(kClasses); }, [] { objectmodel::UnregisterClassTable(kClasses); });
  return unit;
}

}  // namespace vrk::visualization
