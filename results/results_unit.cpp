#include "results/results_unit.h"

#include "model/model_unit.h"

namespace vrk::results {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("results", {&model::LibraryUnit()}, {}, {});
  return unit;
}

}  // namespace vrk::results
