#include "files/files_unit.h"

#include "files/value_storage.h"
#include "materials/materials_unit.h"
#include "model/model_unit.h"
#include "runtime/runtime_unit.h"

namespace vrk::files {

runtime::TUnit& LibraryUnit() {
  // The step results table makes the model's settings objects; the material
  // file reader makes material sets.
  static runtime::TUnit unit("files", {&runtime::LibraryUnit(), &model::LibraryUnit(), &materials::LibraryUnit()},
                             StartValueStoragePool, EndValueStoragePool);
  return unit;
}

}  // namespace vrk::files
