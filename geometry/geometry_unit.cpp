#include "geometry/geometry_unit.h"

#include "geometry/clipped_point.h"
#include "runtime/runtime_unit.h"

namespace vrk::geometry {

namespace {
// The switch is decided by a hidden toggle that lives in the object model;
// the library starts with it off and the program sets it once at start-up.
void InitialiseGeometry() { SetRaiseOnUnsupportedTriTriSituation(false); }
void FinaliseGeometry() {}
}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("geometry", {&runtime::LibraryUnit()},
                             InitialiseGeometry, FinaliseGeometry);
  return unit;
}

}  // namespace vrk::geometry
