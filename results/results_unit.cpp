#include "results/results_unit.h"

#include "model/model_unit.h"
#include "objectmodel/class_table.h"
#include "results/datamodel/entity_proxy.h"

namespace vrk::results {

namespace {
// The proxy with material shares the type name "Entity"; stored data and
// commands create the plain proxy by it.
const objectmodel::TClassTableEntry kClasses[] = {&TEntityProxy::StaticClass};
}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("results", {&model::LibraryUnit()},
                             [] { objectmodel::RegisterClassTable(kClasses); },
                             [] { objectmodel::UnregisterClassTable(kClasses); });
  return unit;
}

}  // namespace vrk::results
