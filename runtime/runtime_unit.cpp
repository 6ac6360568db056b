#include "runtime/runtime_unit.h"

#include "runtime/logging.h"

namespace vrk::runtime {

namespace {
void InitialiseRuntime() {
  InitialiseLogging();
}
void FinaliseRuntime() {
  FinaliseLogging();
}
}  // namespace

TUnit& LibraryUnit() {
  static TUnit unit("runtime", {}, InitialiseRuntime, FinaliseRuntime);
  return unit;
}

}  // namespace vrk::runtime
