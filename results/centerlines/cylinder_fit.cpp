/*
 * Searches the straight axis of a point line by brute force: FitCylinder runs on one stretch of
 * consecutive points after another, and the thinnest fit that passes CoversEnough wins. Within one
 * fit the axis comes first, from FitLineToPointCloud, which normalises the points and hands them
 * to FitLineToPoints. The projections onto that axis then give the length and the segment, and the
 * segment gives the line for the radius. The functions share no state; a TCylinderFit carries the
 * values from step to step.
 */
#include "results/centerlines/cylinder_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/matrix.h"
#include "geometry/vector_geometry.h"

namespace vrk::results {

using geometry::TVrkPointRec;

namespace {

// Start value for minimum searches and, negated, for maximum searches; as a radius it loses to any
// finite one.
constexpr double kInf = std::numeric_limits<double>::infinity();

geometry::TVector3d AsVector(const TVrkPointRec& p) { return {p.X, p.Y, p.Z}; }

// The projections of the points onto the fit's axis, as parameters along it.
template <class TPick>
TVrkPointRec ProjectionOnAxis(const std::vector<TVrkPointRec>& points, const TCylinderFit& fit, double start,
                              TPick pick) {
  // The parameter is a distance from Origin only because Direction has unit length. The list must
  // not be empty, or t keeps its infinite start value.
  double t = start;
  for (const TVrkPointRec& p : points) t = pick(t, TVrkPointRec::Dot(fit.Direction, p - fit.Origin));
  return fit.Origin + t * fit.Direction;
}

}  // namespace

// The corners start inverted so that the first point replaces both of them. After that one point
// Min equals Max and the size is zero.
TPointBounds InitBounds() { return {TVrkPointRec{kInf, kInf, kInf}, TVrkPointRec{-kInf, -kInf, -kInf}}; }

void ExtendBounds(TPointBounds& bounds, const TVrkPointRec& point) {
  // Each component is handled on its own, so a corner can combine coordinates of different points
  // and need not be a point of the set.
  bounds.Min = {std::min(bounds.Min.X, point.X), std::min(bounds.Min.Y, point.Y), std::min(bounds.Min.Z, point.Z)};
  bounds.Max = {std::max(bounds.Max.X, point.X), std::max(bounds.Max.Y, point.Y), std::max(bounds.Max.Z, point.Z)};
}

TVrkPointRec BoundsSize(const TPointBounds& bounds) { return bounds.Max - bounds.Min; }

bool FitLineToPoints(const std::vector<TVrkPointRec>& points, TVrkPointRec& centroid, TVrkPointRec& direction) {
  // Both outputs are cleared before the size check, so the early return leaves zeros; the centroid
  // also serves as the accumulator of the sum below.
  centroid = {};
  direction = {};
  if (points.size() < 2) return false;
  const double count = static_cast<double>(points.size());
  for (const TVrkPointRec& p : points) centroid = centroid + p;
  centroid = (1.0 / count) * centroid;
  double xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
  for (const TVrkPointRec& p : points) {
    // Deviations are taken from the centroid, which has to be complete by now, hence the second
    // pass. Six sums are enough because the matrix is symmetric.
    const TVrkPointRec d = p - centroid;
    xx += d.X * d.X;
    xy += d.X * d.Y;
    xz += d.X * d.Z;
    yy += d.Y * d.Y;
    yz += d.Y * d.Z;
    zz += d.Z * d.Z;
  }
  // For the points (0,0,0) and (2,0,0) the centroid is (1,0,0), xx / count is 2 / 2 = 1 and the
  // other entries are 0, so the line runs along X.
  const geometry::TMatrix3d covariance = {{{xx / count, xy / count, xz / count},
                                           {xy / count, yy / count, yz / count},
                                           {xz / count, yz / count, zz / count}}};
  const geometry::TVector3d values = geometry::SymmetricMatrixEigenvalues(covariance, 1e-12);
  const geometry::TMatrix3d vectors = geometry::SymmetricMatrixEigenvectors(covariance, values);
  // Row 2 of the eigenvectors belongs to values[2], which this code takes as the largest
  // eigenvalue: the direction in which the points spread most. Its sign carries no meaning, so the
  // line may run against the order of the points.
  direction = {vectors[2][0], vectors[2][1], vectors[2][2]};
  // With equal leading eigenvalues, as for the four corners of a square, no single direction is
  // best. The direction is written all the same, so a caller has to look at the result to notice.
  return values[2] > values[1];
}

bool FitLineToPointCloud(const std::vector<TVrkPointRec>& points, TVrkPointRec& origin, TVrkPointRec& direction) {
  TPointBounds bounds = InitBounds();
  for (const TVrkPointRec& p : points) ExtendBounds(bounds, p);
  TVrkPointRec size = BoundsSize(bounds);
  // A flat extent would make the division by scale blow up, so it counts as 1. The replacement
  // takes part in the minimum: extents (0, 5, 20) give scale 1, while (0, 0.5, 20) give 0.5.
  for (double* component : {&size.X, &size.Y, &size.Z})
    if (geometry::SameValue(*component, 0, 1e-12)) *component = 1;
  const double scale = std::min({size.X, size.Y, size.Z});
  // Translation by -min, then scaling by 1 / scale; the inverse maps q to
  // q * scale + min.
  std::vector<TVrkPointRec> local;
  local.reserve(points.size());
  // One factor serves all three axes. Separate factors would distort angles, and the fitted line
  // would no longer map back to the least-squares line of the original points.
  for (const TVrkPointRec& p : points) local.push_back((1.0 / scale) * (p - bounds.Min));
  TVrkPointRec c, d;
  const bool result = FitLineToPoints(local, c, d);
  const auto back = [&](const TVrkPointRec& q) { return scale * q + bounds.Min; };
  origin = back(c);
  // A direction must not be translated, so it is mapped as the difference of two mapped points:
  // bounds.Min cancels and scale * d remains, which is brought back to unit length.
  direction = (back(c + d) - origin).Normalized();
  return result;
}

TVrkPointRec MinProjectionOnAxis(const std::vector<TVrkPointRec>& points, const TCylinderFit& fit) {
  return ProjectionOnAxis(points, fit, kInf, [](double a, double b) { return std::min(a, b); });
}

TVrkPointRec MaxProjectionOnAxis(const std::vector<TVrkPointRec>& points, const TCylinderFit& fit) {
  return ProjectionOnAxis(points, fit, -kInf, [](double a, double b) { return std::max(a, b); });
}

double MaxDistanceToLine(const std::vector<TVrkPointRec>& points, const TVrkPointRec& start, const TVrkPointRec& end) {
  double result = 0;
  for (const TVrkPointRec& p : points) {
    // Receives a value from the distance call that is not used here.
    double t = 0;
    result = std::max(result, geometry::DistancePointToLine3d(AsVector(p), AsVector(start), AsVector(end), t));
  }
  return result;
}

// Both indices are inclusive and must satisfy 0 <= beginIndex <= endIndex < points.size(); they
// are not checked. Indices 1 and 3 copy the points 1, 2 and 3.
TCylinderFit FitCylinder(const std::vector<TVrkPointRec>& points, int beginIndex, int endIndex) {
  TCylinderFit fit;
  fit.PointBeginIndex = beginIndex;
  fit.PointEndIndex = endIndex;
  const std::vector<TVrkPointRec> stretch(points.begin() + beginIndex, points.begin() + endIndex + 1);
  // Comes first because both projections read Origin and Direction. The returned flag is not used:
  // a stretch without a distinct direction still gives a fit that competes by its radius.
  FitLineToPointCloud(stretch, fit.Origin, fit.Direction);
  fit.Length = TVrkPointRec::Distance(MinProjectionOnAxis(stretch, fit), MaxProjectionOnAxis(stretch, fit));
  // Projects all points, unlike Length, which measures the stretch alone; CoversEnough compares
  // the two extents.
  fit.LineSegment = {MinProjectionOnAxis(points, fit), MaxProjectionOnAxis(points, fit)};
  // Needs LineSegment, whose ends define the line. Points outside the stretch are left out, so
  // bent ends do not widen the cylinder.
  fit.Radius = MaxDistanceToLine(stretch, fit.LineSegment.StartPoint, fit.LineSegment.EndPoint);
  return fit;
}

std::vector<TCylinderFit> FitAllCylinders(const std::vector<TVrkPointRec>& points) {
  std::vector<TCylinderFit> fits;
  const int count = static_cast<int>(points.size());
  // For n points this gives n * (n - 1) / 2 fits: four points give the pairs 01, 02, 03, 12, 13
  // and 23. With no point or one point the loop body never runs.
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j) fits.push_back(FitCylinder(points, i, j));
  return fits;
}

namespace {

// The stretch covers at least two thirds of the line's extent along its axis.
bool CoversEnough(const TCylinderFit& fit) {
  // With an extent of 9 a stretch of length 7 qualifies and one of length 5 does not, since the
  // limit is 6.
  const double extent = TVrkPointRec::Distance(fit.LineSegment.StartPoint, fit.LineSegment.EndPoint);
  return !(2.0 / 3.0 * extent > fit.Length);
}

}  // namespace

TCylinderFit SelectBestCylinderFit(const std::vector<TCylinderFit>& fits) {
  TCylinderFit best;
  // The default radius of 0 could never be beaten by the strict comparison below, so the search
  // starts at infinity.
  best.Radius = kInf;
  for (const TCylinderFit& fit : fits)
    if (CoversEnough(fit) && fit.Radius < best.Radius) best = fit;
  return best;
}

TLineSegment FitCenterLineSegment(const std::vector<TVrkPointRec>& points) {
  // The selection of SelectBestCylinderFit over FitAllCylinders, without
  // keeping every fit.
  TCylinderFit best;
  // The start radius, loop order and strict comparison have to match the two functions above, or
  // ties could be decided differently. Without any qualifying fit the default zero segment is
  // returned.
  best.Radius = kInf;
  const int count = static_cast<int>(points.size());
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      const TCylinderFit fit = FitCylinder(points, i, j);
      if (CoversEnough(fit) && fit.Radius < best.Radius) best = fit;
    }
  return best.LineSegment;
}

}  // namespace vrk::results
