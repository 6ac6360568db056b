#include "views/views_unit.h"

#include "visualization/visualization_unit.h"

namespace vrk::views {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("views", {&visualization::LibraryUnit()}, {}, {});
  return unit;
}

}  // namespace vrk::views
