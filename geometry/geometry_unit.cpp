#include "geometry/geometry_unit.h"

#include "geometry/clipped_point.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/runtime_unit.h"

namespace vrk::geometry {

namespace {
// The raise switch of the triangle intersection is read once here; the
// toggle query is installed by the object model's unit (all toggles read as
// off without it).
void InitialiseGeometry() {
  SetRaiseOnUnsupportedTriTriSituation(runtime::IsHiddenToggleOn("3DX_RAISE_ON_UNSUPPORTED_TRITRI_SITUATION"));
}
void FinaliseGeometry() {}
}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("geometry", {&runtime::LibraryUnit()}, InitialiseGeometry, FinaliseGeometry);
  return unit;
}

}  // namespace vrk::geometry
