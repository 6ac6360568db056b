#include "runtime/runtime_unit.h"

namespace vrk::runtime {

namespace {
void InitialiseRuntime() {}
void FinaliseRuntime() {}
}  // namespace

TUnit& LibraryUnit() {
  static TUnit unit("runtime", {}, InitialiseRuntime, FinaliseRuntime);
  return unit;
}

}  // namespace vrk::runtime
