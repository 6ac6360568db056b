#pragma once
// The straight axis of a wandering centre line: the axis of the thinnest
// cylinder that fits a long enough stretch of consecutive points, cut to the
// extent of all points along that axis. A detected centre line of a pile may
// bend where the pile meets the soil around it; the fit keeps the straight
// run and ignores the bent ends.
//
// Every stretch i..j (i < j) of the points is fitted with the orthogonal
// least-squares line of its points. A fit qualifies when its stretch covers
// at least two thirds of the whole line's extent along its own axis; among
// the qualifying fits the one with the smallest radius (the largest
// distance of a stretch point from the axis) wins, the earlier one on ties.
// The number of fits grows with the square and the work with the cube of
// the number of points.
//
// The least-squares fit moves the points to the corner of their bounds and
// scales them by their smallest extent first, so that coordinates far from
// the origin (1e6) give the same direction as the same points near it.

#include <vector>

#include "geometry/point.h"

namespace vrk::results {

struct TLineSegment {
  geometry::TVrkPointRec StartPoint{};
  geometry::TVrkPointRec EndPoint{};
};

struct TCylinderFit {
  // The fitted axis cut to the projections of all points of the line.
  TLineSegment LineSegment{};
  // The first and last index of the fitted stretch.
  int PointBeginIndex = 0;
  int PointEndIndex = 0;
  // A point on the axis (the centroid of the stretch) and its unit direction.
  geometry::TVrkPointRec Origin{};
  geometry::TVrkPointRec Direction{};
  // The extent of the stretch along the axis.
  double Length = 0;
  // The largest distance of a stretch point from the axis.
  double Radius = 0;
};

// Minimum and maximum corner of a point set.
struct TPointBounds {
  geometry::TVrkPointRec Min{};
  geometry::TVrkPointRec Max{};
};

// The whole fit. At least two points are needed; with fewer the result is
// the zero segment.
TLineSegment FitCenterLineSegment(const std::vector<geometry::TVrkPointRec>& points);
// Every stretch of at least two consecutive points, i ascending, then j.
std::vector<TCylinderFit> FitAllCylinders(const std::vector<geometry::TVrkPointRec>& points);
TCylinderFit FitCylinder(const std::vector<geometry::TVrkPointRec>& points, int beginIndex, int endIndex);
// See the header; a list without a qualifying fit gives a fit of radius
// +infinity and a zero segment.
TCylinderFit SelectBestCylinderFit(const std::vector<TCylinderFit>& fits);
// The least-squares line of the points after normalisation (above); the
// result is that of FitLineToPoints.
bool FitLineToPointCloud(const std::vector<geometry::TVrkPointRec>& points, geometry::TVrkPointRec& origin,
                         geometry::TVrkPointRec& direction);
// The orthogonal least-squares line: the centroid and the unit eigenvector
// of the largest eigenvalue of the covariance. False for fewer than two
// points (both zero) and when the largest eigenvalue is not distinct.
bool FitLineToPoints(const std::vector<geometry::TVrkPointRec>& points, geometry::TVrkPointRec& centroid,
                     geometry::TVrkPointRec& direction);
// The point of the fit's axis at the smallest (largest) projection of the
// points onto it.
geometry::TVrkPointRec MinProjectionOnAxis(const std::vector<geometry::TVrkPointRec>& points, const TCylinderFit& fit);
geometry::TVrkPointRec MaxProjectionOnAxis(const std::vector<geometry::TVrkPointRec>& points, const TCylinderFit& fit);
// Min at +infinity, Max at -infinity.
TPointBounds InitBounds();
void ExtendBounds(TPointBounds& bounds, const geometry::TVrkPointRec& point);
geometry::TVrkPointRec BoundsSize(const TPointBounds& bounds);
// The largest distance of a point from the infinite line through start and
// end (0 for no points).
double MaxDistanceToLine(const std::vector<geometry::TVrkPointRec>& points, const geometry::TVrkPointRec& start,
                         const geometry::TVrkPointRec& end);

}  // namespace vrk::results
