#pragma once
// Point-in-volume tests for the elastic zones around embedded piles: a
// finite cylinder, a half-ball and the capsule formed by the two (a rounded
// cylinder). Plain value records without allocation.
//
// Every comparison is three-way with a tolerance: two numbers are equal when
// they differ by at most the tolerance, and a tolerance of 0 means the
// default max(1e-12 * min(|a|, |b|), 1e-12). Points on a surface therefore
// count as inside.

#include "geometry/point.h"

namespace vrk::results {

// The finite cylinder between two cap centres, without the caps' rounding.
struct TCylinder {
  geometry::TVrkPointRec CapCenter1;  // the axis runs from cap 1 to cap 2
  geometry::TVrkPointRec CapCenter2;
  double Radius = 0;

  static TCylinder Create(const geometry::TVrkPointRec& capCenter1, const geometry::TVrkPointRec& capCenter2,
                          double radius) {
    return {capCenter1, capCenter2, radius};
  }
  // Between the two cap planes and within the radius of the axis. With equal
  // cap centres the axis has no direction: the points within the radius of
  // the centre are inside, all others outside.
  bool Contains(const geometry::TVrkPointRec& point, double tolerance) const;
};

// The points within Radius of Center on the side Direction points to
// (Direction need not be normalised; a zero Direction gives the whole ball).
struct THemisphere {
  geometry::TVrkPointRec Center;
  geometry::TVrkPointRec Direction;
  double Radius = 0;

  bool Contains(const geometry::TVrkPointRec& point, double tolerance) const;
};

// A capsule: the finite cylinder with a half-ball of its radius on each cap.
struct TRoundedCylinder {
  TCylinder Cylinder;

  static TRoundedCylinder Create(const geometry::TVrkPointRec& capCenter1, const geometry::TVrkPointRec& capCenter2,
                                 double radius) {
    return {TCylinder::Create(capCenter1, capCenter2, radius)};
  }
  bool Contains(const geometry::TVrkPointRec& point, double tolerance) const;
};

}  // namespace vrk::results
