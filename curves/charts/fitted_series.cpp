/*
 * Computes the points and control points of curved chart lines from points in pixels. SeriesRuns
 * first cuts the values into runs; SplinePolyline or FitPolyline then turns one run into a
 * polyline, while BezierSegments takes the whole point list. The spline gets its curvatures from
 * SplineSigmas, and both fit functions share SolveScaledFit, whose coefficients are valid only
 * together with the centre and scale it reports. The functions keep no state between calls.
 */
#include "curves/charts/fitted_series.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vrk::curves {

std::vector<TPixelPolyline> SeriesRuns(const std::vector<TPixelPoint>& points, const std::vector<bool>& isNull) {
  std::vector<TPixelPolyline> runs;
  TPixelPolyline run;
  // Clearing also drops a run of one point, so nothing of it leaks into the next run.
  const auto finish = [&] {
    if (run.size() >= 2) runs.push_back(run);
    run.clear();
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Points beyond the end of isNull count as non-null, so a short or empty flag list is allowed.
    const bool null = i < isNull.size() && isNull[i];
    if (null) {
      finish();
      continue;
    }
    // The value right after a null is left out; the run starts after it.
    if (i > 0 && i - 1 < isNull.size() && isNull[i - 1]) continue;
    run.push_back(points[i]);
  }
  finish();
  return runs;
}

std::vector<double> SplineSigmas(const TPixelPolyline& run) {
  const std::size_t n = run.size();
  std::vector<double> sigma(n, 0.0);
  if (n < 3) return sigma;
  std::vector<double> h(n - 1), d(n, 0.0), r(n, 0.0);
  for (std::size_t i = 0; i + 1 < n; ++i) h[i] = run[i + 1].X - run[i].X;
  std::vector<bool> isBreak(n, false);
  // The breaks are all marked before any h is set to 0. Marking and zeroing in one pass would make
  // the product at the next point 0 as well, and the break would spread along the run.
  for (std::size_t i = 1; i + 1 < n; ++i) isBreak[i] = h[i - 1] * h[i] <= 0;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (isBreak[i]) continue;
    d[i] = 2 * (run[i + 1].X - run[i - 1].X);
    // Both divisions are defined because a point that is not a break has two non-zero neighbouring
    // widths. For the points (0,0), (1,1), (2,0) this gives d = 4 and r = -2, hence a sigma of
    // -0.5 in the middle.
    r[i] = (run[i + 1].Y - run[i].Y) / h[i] - (run[i].Y - run[i - 1].Y) / h[i - 1];
  }
  // A break stands alone: zero curvature, no coupling to its neighbours.
  for (std::size_t i = 1; i + 1 < n; ++i)
    if (isBreak[i]) {
      h[i - 1] = 0;
      h[i] = 0;
      d[i] = 1;
      r[i] = 0;
    }
  // Forward elimination of the symmetric system: h[i] is the coupling between rows i and i + 1, so
  // a width zeroed at a break leaves the next row untouched.
  for (std::size_t i = 1; i + 2 < n; ++i) {
    r[i + 1] -= r[i] * h[i] / d[i];
    d[i + 1] -= h[i] * h[i] / d[i];
  }
  // Back substitution starts from sigma[n - 1] = 0, the natural end. The unsigned index stops at
  // 0, and n is at least 3 here, so n - 2 does not wrap.
  for (std::size_t i = n - 2; i >= 1; --i) sigma[i] = (r[i] - h[i] * sigma[i + 1]) / d[i];
  return sigma;
}

TPixelPolyline SplinePolyline(const TPixelPolyline& run) {
  TPixelPolyline line;
  const std::size_t n = run.size();
  if (n < 2) return line;
  const std::vector<double> sigma = SplineSigmas(run);
  double smallest = run[0].X, largest = run[0].X;
  for (const TPixelPoint& p : run) {
    smallest = std::min(smallest, p.X);
    largest = std::max(largest, p.X);
  }
  const double step = (largest - smallest) / 1000;
  line.push_back(run[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double h = run[i + 1].X - run[i].X;
    // All points on one x: the step is 0, every segment a straight line.
    const long k = step > 0 ? std::lround(std::abs(h) / step) : 0;
    if (k == 0) {
      line.push_back(run[i + 1]);
      continue;
    }
    for (long j = 1; j <= k; ++j) {
      const double a = static_cast<double>(j) / static_cast<double>(k);
      const double b = 1 - a;
      TPixelPoint p;
      p.X = run[i].X + h * static_cast<double>(j) / static_cast<double>(k);
      // At j = k, a is 1 and b is 0, so both cubic terms vanish and the piece ends on the y of the
      // next point. For the three points above, the middle of the first segment is 0.5 + 0.1875 =
      // 0.6875.
      p.Y = a * run[i + 1].Y + b * run[i].Y + h * h * ((a * a * a - a) * sigma[i + 1] + (b * b * b - b) * sigma[i]);
      line.push_back(p);
    }
  }
  return line;
}

namespace {

struct TFitScaling {
  double Centre = 0;
  double Scale = 1;
};

// Solves the normal equations in the scaled abscissa; empty when singular.
std::vector<double> SolveScaledFit(const TPixelPolyline& run, int degree, TFitScaling& scaling) {
  // A degree outside 1 to 5 is clamped, not refused; this also bounds the powers array, whose
  // highest index is 2 * 5 = 10. The run must not be empty.
  const int g = std::clamp(degree, 1, 5);
  double smallest = run[0].X, largest = run[0].X;
  for (const TPixelPoint& p : run) {
    smallest = std::min(smallest, p.X);
    largest = std::max(largest, p.X);
  }
  scaling.Centre = (smallest + largest) / 2;
  // When all points share one x the scale is 1 and every scaled x is 0, so the diagonal sums of
  // the higher powers are 0 and the system is reported as singular.
  scaling.Scale = largest > smallest ? (largest - smallest) / 2 : 1;
  const int m = g + 1;
  std::vector<double> a(static_cast<std::size_t>(m * m), 0.0), b(static_cast<std::size_t>(m), 0.0);
  for (const TPixelPoint& p : run) {
    const double x = (p.X - scaling.Centre) / scaling.Scale;
    double powers[11];
    powers[0] = 1;
    for (int k = 1; k <= 2 * g; ++k) powers[k] = powers[k - 1] * x;
    for (int row = 0; row < m; ++row) {
      for (int col = 0; col < m; ++col) a[static_cast<std::size_t>(row * m + col)] += powers[row + col];
      b[static_cast<std::size_t>(row)] += p.Y * powers[row];
    }
  }
  double largestDiagonal = 0;
  for (int i = 0; i < m; ++i)
    largestDiagonal = std::max(largestDiagonal, std::abs(a[static_cast<std::size_t>(i * m + i)]));
  const double tiny = largestDiagonal * 1e-12;
  for (int i = 0; i < m; ++i)
    if (std::abs(a[static_cast<std::size_t>(i * m + i)]) <= tiny) return {};
  for (int pivot = 0; pivot < m; ++pivot) {
    const double p = a[static_cast<std::size_t>(pivot * m + pivot)];
    // Too few distinct x values show up here: two points with degree 2 scale to -1 and 1, pass the
    // diagonal test with 2, 2, 2, and leave a last pivot of 2 - 2 = 0.
    if (std::abs(p) <= tiny) return {};
    for (int row = pivot + 1; row < m; ++row) {
      const double factor = a[static_cast<std::size_t>(row * m + pivot)] / p;
      for (int col = pivot; col < m; ++col)
        a[static_cast<std::size_t>(row * m + col)] -= factor * a[static_cast<std::size_t>(pivot * m + col)];
      b[static_cast<std::size_t>(row)] -= factor * b[static_cast<std::size_t>(pivot)];
    }
  }
  std::vector<double> c(static_cast<std::size_t>(m), 0.0);
  for (int row = m - 1; row >= 0; --row) {
    double sum = b[static_cast<std::size_t>(row)];
    for (int col = row + 1; col < m; ++col)
      sum -= a[static_cast<std::size_t>(row * m + col)] * c[static_cast<std::size_t>(col)];
    c[static_cast<std::size_t>(row)] = sum / a[static_cast<std::size_t>(row * m + row)];
  }
  return c;
}

// Coefficients are in rising powers, so the walk goes from the last to the first: {1, 2, 3} at x =
// 2 gives 3, 8, 17. The decrement inside the condition lets the unsigned index reach 0 without
// wrapping.
double Horner(const std::vector<double>& c, double x) {
  double value = 0;
  for (std::size_t i = c.size(); i-- > 0;) value = value * x + c[i];
  return value;
}

}  // namespace

std::vector<double> FitCoefficients(const TPixelPolyline& run, int degree) {
  if (run.empty()) return {};
  TFitScaling scaling;
  const std::vector<double> scaled = SolveScaledFit(run, degree, scaling);
  if (scaled.empty()) return {};
  // Expand p((x - c) / s) into powers of x.
  const std::size_t m = scaled.size();
  std::vector<double> result(m, 0.0);
  std::vector<double> term(1, 1.0);  // ((x - c) / s)^k as coefficients of x
  for (std::size_t k = 0; k < m; ++k) {
    for (std::size_t i = 0; i < term.size(); ++i) result[i] += scaled[k] * term[i];
    // Multiplies the term by (x - c) / s for the next power. With centre 5 and scale 2 the first
    // step turns {1} into {-2.5, 0.5}.
    std::vector<double> next(term.size() + 1, 0.0);
    for (std::size_t i = 0; i < term.size(); ++i) {
      next[i + 1] += term[i] / scaling.Scale;
      next[i] -= term[i] * scaling.Centre / scaling.Scale;
    }
    term = std::move(next);
  }
  return result;
}

TPixelPolyline FitPolyline(const TPixelPolyline& run, int degree, bool* singular) {
  if (singular != nullptr) *singular = false;
  TPixelPolyline line;
  if (run.size() < 2) return line;
  double smallest = run[0].X, largest = run[0].X;
  for (const TPixelPoint& p : run) {
    smallest = std::min(smallest, p.X);
    largest = std::max(largest, p.X);
  }
  if (!(largest > smallest)) return line;
  TFitScaling scaling;
  const std::vector<double> c = SolveScaledFit(run, degree, scaling);
  if (c.empty()) {
    if (singular != nullptr) *singular = true;
    return run;
  }
  const double step = (largest - smallest) / 100;
  for (int k = 0;; ++k) {
    // Each x is computed from k instead of being summed up, so rounding errors do not accumulate.
    // For x from 0 to 200 the samples are 0, 2, up to 198; the right end itself is not a vertex.
    const double x = smallest + step * k;
    if (!(x < largest)) break;
    line.push_back({x, Horner(c, (x - scaling.Centre) / scaling.Scale)});
  }
  return line;
}

std::vector<TBezierSegment> BezierSegments(const std::vector<TPixelPoint>& points, double weight) {
  std::vector<TBezierSegment> segments;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const TPixelPoint& p0 = points[i];
    const TPixelPoint& p1 = points[i + 1];
    // At the ends the missing neighbour is the end point itself, so the control point falls on it.
    // For (0,0), (4,0), (4,8) and weight 0.25 the first segment has controls (0,0) and (4,-2), the
    // second (5,0) and (4,8). Fewer than two points give no segment.
    const TPixelPoint& previous = points[i == 0 ? 0 : i - 1];
    const TPixelPoint& next = points[std::min(i + 2, n - 1)];
    TBezierSegment segment;
    segment.P0 = p0;
    segment.P1 = p1;
    segment.C1 = {p0.X + weight * (p0.X - previous.X), p0.Y + weight * (p0.Y - previous.Y)};
    segment.C2 = {p1.X + weight * (p1.X - next.X), p1.Y + weight * (p1.Y - next.Y)};
    segments.push_back(segment);
  }
  return segments;
}

}  // namespace vrk::curves
