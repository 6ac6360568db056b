#pragma once
// TStructureCoordSystem: the local coordinate system of a structure or of a
// group of structures: an origin (for a curved structure the centre of its
// circle) and three axes. Its owner (a structure or a structure group)
// creates and frees it; it owns nothing.

#include <string>

#include "geometry/point.h"

namespace vrk::model {

class TStructureCoordSystem {
 public:
  // Location (0, 0, 0), the global unit axes, not a circle.
  TStructureCoordSystem() = default;

  geometry::TVrkPointRec Location{0, 0, 0};
  geometry::TVrkPointRec Axis1{1, 0, 0};
  geometry::TVrkPointRec Axis2{0, 1, 0};
  geometry::TVrkPointRec Axis3{0, 0, 1};
  // The structure is curved: Location is a circle centre and the axes are
  // not compared.
  bool IsCircle = false;

  // Copies Location, the three axes and IsCircle.
  void Assign(const TStructureCoordSystem& other);

  // Two circles are equal when their centres agree within 0.001 in each
  // coordinate; two non-circles when each axis agrees within 0.01 in each
  // coordinate (Location is not compared); a circle never equals a
  // non-circle.
  bool IsEqual(const TStructureCoordSystem& other) const;

  // Scales each axis to length 1; an axis of length at most 1e-10 stays as
  // it is. Location is not touched. Nothing else keeps the axes unit length.
  void Normalize();

  // True when all nine axis coordinates are finite and each axis is longer
  // than 1e-10. Otherwise returns false and resets the axes to the global
  // unit axes; Location and IsCircle keep their values.
  bool TestValid();

  // "Axis1: x y z", "Axis2: ..." and "Axis3: ..." joined by CR LF, without a
  // line break after the third line. Each coordinate is written with up to 15
  // significant digits and the user's decimal separator (a text for people,
  // not for files).
  std::string ToString() const;
};

}  // namespace vrk::model
