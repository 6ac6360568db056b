#pragma once
// An observable class carrying one property of each plain kind, for the
// property-kind tests. DeclareHostProperties installs its declarations
// (idempotent; call before the first object is made).

#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"

namespace vrk::objectmodel::kinds_testing {

// Properties: Flag (Boolean), Count (integer, limits 0 and 0), Limited
// (integer 5 to 10), Swapped (integer, limits 10 and 5), Ratio (number,
// digits 2), Precise (number, digits 8), Bounded (number 1.5 to 3), Label
// (text), Notes (free text), Secret (password), Tint (colour), Title (the
// owner's name).
class TKindsHost : public TVrkObservableObject {
  VRK_DECLARE_CLASS(TKindsHost)
 public:
  explicit TKindsHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

void DeclareHostProperties();

}  // namespace vrk::objectmodel::kinds_testing
