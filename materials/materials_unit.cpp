#include "materials/materials_unit.h"

#include "model/model_unit.h"

namespace vrk::materials {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("materials", {&model::LibraryUnit()}, {}, {});
  return unit;
}

}  // namespace vrk::materials
