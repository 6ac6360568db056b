#pragma once
// The lines of the chart series that do not join their points straight:
// a natural cubic spline through the points (split where x turns), a
// least-squares polynomial of degree 1 to 5, and Bezier segments through
// all points. All of it works on the series' points in screen pixels, as
// the chart has placed them; the chart draws the polylines and segments
// this unit gives over its plot area.
//
// Runs (spline and fit): the values are walked in order; a null value ends
// the current run, a run of at least two points is drawn, and a non-null
// value whose predecessor is null is left out (the new run starts with the
// value after it). So the values 1, 2, null, 4, 5, 6 give the runs (1, 2)
// and (5, 6).
//
// Spline: the tridiagonal system of the natural spline (no factor 6 on the
// right side, none on the curvature term: the two cancel); a point where
// the x direction reverses or stands still (h(i-1) h(i) <= 0) is a break
// with zero curvature that does not couple its neighbours. Each segment is
// drawn as k = round(|h| / s) straight pieces, s = the run's x extent /
// 1000; a segment with k = 0, and every segment of a run whose points all
// share one x (s = 0), is one straight line.
//
// Fit: the normal equations of the least-squares polynomial, solved by
// Gaussian elimination without pivot exchange, sampled from the smallest x
// in steps of a hundredth of the x extent while below the largest x. The
// abscissae are centred and scaled to [-1, 1] before the sums are formed
// (the same polynomial, with equations that stay well conditioned up to
// degree 5 on pixel coordinates). A system with a zero diagonal or pivot
// (relative to its largest diagonal, 1e-12) is singular: the run is drawn
// as its polyline. A run whose points share one x draws nothing.
//
// Positions are not rounded to whole pixels: the canvas draws between
// fractional positions.

#include <vector>

namespace vrk::curves {

struct TPixelPoint {
  double X = 0;
  double Y = 0;
};
using TPixelPolyline = std::vector<TPixelPoint>;

// The runs of points a spline or fit series draws; "isNull" parallels
// "points".
std::vector<TPixelPolyline> SeriesRuns(const std::vector<TPixelPoint>& points, const std::vector<bool>& isNull);

// The polyline of the natural spline through one run (its first vertex is
// the run's first point); empty for fewer than two points.
TPixelPolyline SplinePolyline(const TPixelPolyline& run);
// The second-derivative coefficients sigma (one per point, 0 at the ends
// and at breaks) of the spline through one run.
std::vector<double> SplineSigmas(const TPixelPolyline& run);

// The sampled polynomial of degree "degree" (1 to 5) through one run;
// "singular" (may be null) tells that the system could not be solved and
// the run itself was returned. Empty when the run's points share one x.
TPixelPolyline FitPolyline(const TPixelPolyline& run, int degree, bool* singular = nullptr);
// The coefficients c0..cg of the polynomial in x (unscaled); empty when
// the system is singular.
std::vector<double> FitCoefficients(const TPixelPolyline& run, int degree);

// One cubic Bezier segment.
struct TBezierSegment {
  TPixelPoint P0, C1, C2, P1;
};
// The segments through all points (nulls not treated apart): controls
// P(i) + w (P(i) - P(i-1)) and P(i+1) + w (P(i+1) - P(i+2)), with the
// neighbours clamped at the ends.
std::vector<TBezierSegment> BezierSegments(const std::vector<TPixelPoint>& points, double weight);

}  // namespace vrk::curves
