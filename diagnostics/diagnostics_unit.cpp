#include "diagnostics/diagnostics_unit.h"

#include "diagnostics/self_check_registration.h"
#include "results/results_unit.h"
#include "runtime/runtime_unit.h"
#include "tables/tables_unit.h"

namespace vrk::diagnostics {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit(
      "diagnostics", {&runtime::LibraryUnit(), &results::LibraryUnit(), &tables::LibraryUnit()},
      [] {
        SelfCheckResultsList().clear();
        RegisterRootSelfChecks(TSelfCheckRegistry::Root());
      },
      [] {
        TSelfCheckRegistry::Root().Clear();
        SelfCheckResultsList().clear();
      });
  return unit;
}

}  // namespace vrk::diagnostics
