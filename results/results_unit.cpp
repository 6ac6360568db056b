#include "results/results_unit.h"

#include "model/definitions/contour_type_tables.h"
#include "model/model_unit.h"
#include "results/contour_type_unit_types.h"

namespace vrk::results {

namespace {
void InitialiseResults() { model::SetContourTypeUnitTypes(BuildContourTypeUnitTypes()); }
}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("results", {&model::LibraryUnit()}, InitialiseResults, {});
  return unit;
}

}  // namespace vrk::results
