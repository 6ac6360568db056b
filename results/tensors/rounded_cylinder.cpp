/*
 * Decides whether a point lies in a capsule by testing its two half-balls and then the finite
 * cylinder between them, stopping at the first hit. The tests compare squared lengths and
 * unnormalised dot products, so the tolerance applies to those and not to a distance.
 */
#include "results/tensors/rounded_cylinder.h"

#include "geometry/vector_geometry.h"

namespace vrk::results {

using geometry::CompareValue;
using geometry::TVrkPointRec;

bool TCylinder::Contains(const TVrkPointRec& point, double tolerance) const {
  const TVrkPointRec axis = CapCenter2 - CapCenter1;
  const TVrkPointRec v = point - CapCenter1;
  const double t = TVrkPointRec::Dot(v, axis);
  const double l2 = axis.GetSqrVectorLength();
  // t is the position along the axis scaled by the axis length, hence the far limit l2: on an axis
  // of length 2 the midpoint has t = 2 and l2 = 4.
  if (CompareValue(t, 0.0, tolerance) < 0 || CompareValue(t, l2, tolerance) > 0) return false;
  // Without an axis direction the distance to the axis is the distance to
  // the centre; dividing by the zero length would give NaN.
  const double axisDistance2 = l2 == 0.0 ? v.GetSqrVectorLength() : v.GetSqrVectorLength() - t * t / l2;
  return CompareValue(axisDistance2, Radius * Radius, tolerance) <= 0;
}

bool THemisphere::Contains(const TVrkPointRec& point, double tolerance) const {
  const TVrkPointRec v = point - Center;
  if (CompareValue(TVrkPointRec::Dot(Direction, v), 0.0, tolerance) < 0) return false;
  return CompareValue(v.GetSqrVectorLength(), Radius * Radius, tolerance) <= 0;
}

bool TRoundedCylinder::Contains(const TVrkPointRec& point, double tolerance) const {
  const TVrkPointRec axis = Cylinder.CapCenter2 - Cylinder.CapCenter1;
  // The negated axis turns this half-ball away from the cylinder.
  const THemisphere cap1{Cylinder.CapCenter1, -1.0 * axis, Cylinder.Radius};
  if (cap1.Contains(point, tolerance)) return true;
  const THemisphere cap2{Cylinder.CapCenter2, axis, Cylinder.Radius};
  if (cap2.Contains(point, tolerance)) return true;
  return Cylinder.Contains(point, tolerance);
}

}  // namespace vrk::results
