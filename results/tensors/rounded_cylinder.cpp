#include "results/tensors/rounded_cylinder.h"

#include "geometry/vector_geometry.h"

namespace vrk::results {

using geometry::CompareValue;
using geometry::TVrkPointRec;

bool TCylinder::Contains(const TVrkPointRec& point, double tolerance) const {
  const TVrkPointRec axis = FCapCenter2 - FCapCenter1;
  const TVrkPointRec v = point - FCapCenter1;
  const double t = TVrkPointRec::Dot(v, axis);
  const double l2 = axis.GetSqrVectorLength();
  if (CompareValue(t, 0.0, tolerance) < 0 || CompareValue(t, l2, tolerance) > 0) return false;
  // Without an axis direction the distance to the axis is the distance to
  // the centre; dividing by the zero length would give NaN.
  const double axisDistance2 = l2 == 0.0 ? v.GetSqrVectorLength() : v.GetSqrVectorLength() - t * t / l2;
  return CompareValue(axisDistance2, FRadius * FRadius, tolerance) <= 0;
}

bool THemisphere::Contains(const TVrkPointRec& point, double tolerance) const {
  const TVrkPointRec v = point - Center;
  if (CompareValue(TVrkPointRec::Dot(Direction, v), 0.0, tolerance) < 0) return false;
  return CompareValue(v.GetSqrVectorLength(), Radius * Radius, tolerance) <= 0;
}

bool TRoundedCylinder::Contains(const TVrkPointRec& point, double tolerance) const {
  const TVrkPointRec axis = FCylinder.FCapCenter2 - FCylinder.FCapCenter1;
  const THemisphere cap1{FCylinder.FCapCenter1, -1.0 * axis, FCylinder.FRadius};
  if (cap1.Contains(point, tolerance)) return true;
  const THemisphere cap2{FCylinder.FCapCenter2, axis, FCylinder.FRadius};
  if (cap2.Contains(point, tolerance)) return true;
  return FCylinder.Contains(point, tolerance);
}

}  // namespace vrk::results
