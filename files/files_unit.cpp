#include "files/files_unit.h"

#include "runtime/runtime_unit.h"

namespace vrk::files {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("files", {&runtime::LibraryUnit()}, {}, {});
  return unit;
}

}  // namespace vrk::files
