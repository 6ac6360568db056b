/*
 * Hands out the export library's single unit object, built on the first call.
 */
#include "export/export_unit.h"

#include "visualization/visualization_unit.h"

namespace vrk::exports {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("export", {&visualization::LibraryUnit()}, nullptr, nullptr);
  return unit;
}

}  // namespace vrk::exports
