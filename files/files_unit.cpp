#include "files/files_unit.h"

#include "files/value_storage.h"
#include "runtime/runtime_unit.h"

namespace vrk::files {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("files", {&runtime::LibraryUnit()}, StartValueStoragePool, EndValueStoragePool);
  return unit;
}

}  // namespace vrk::files
