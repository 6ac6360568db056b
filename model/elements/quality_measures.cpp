/*
 * Computes shape measures of triangles, tetrahedra and curved edges from their points. The
 * tetrahedron ratio takes its circumradius from a small linear system that SolveGaussJordan solves
 * in place. Nothing here keeps state between calls.
 */
#include "model/elements/quality_measures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vrk::model {

using geometry::TVrkPointRec;

// Edges 3, 4, 5 give 6 * 4 * 2 / 60 = 0.8. When one edge equals the sum of the others, a factor
// and thus the result is 0.
double TriangleQ(double a, double b, double c) { return (b + c - a) * (c + a - b) * (a + b - c) / (a * b * c); }

double TriangleQ(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p2) {
  return TriangleQ(TVrkPointRec::Distance(p0, p1), TVrkPointRec::Distance(p1, p2), TVrkPointRec::Distance(p2, p0));
}

double MinOverMax(std::span<const double> values) {
  const double first = std::clamp(values.front(), -1e100, 1e100);
  double low = first, high = first;
  for (double v : values.subspan(1)) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // Values 2, 8, 4 give 2 / 8 = 0.25; values that are all 0 give NaN.
  return low / high;
}

bool SolveGaussJordan(std::span<double> matrix, int n, int m) {
  auto at = [&](int row, int column) -> double& { return matrix[static_cast<std::size_t>(column * n + row)]; };
  const int columns = n + m;
  for (int i = 0; i < n; ++i) {
    int pivotRow = i;
    for (int r = i + 1; r < n; ++r)
      if (std::fabs(at(r, i)) > std::fabs(at(pivotRow, i))) pivotRow = r;
    // Saved before the diagonal is overwritten with 1 below, since the rest of the row is still to
    // be divided by it.
    const double pivot = at(pivotRow, i);
    if (pivot == 0) return false;
    if (pivotRow != i)
      for (int c = 0; c < columns; ++c) std::swap(at(i, c), at(pivotRow, c));
    at(i, i) = 1;
    // Columns left of i are already reduced and hold 0 in this row, so the work starts at i + 1.
    for (int c = i + 1; c < columns; ++c) at(i, c) /= pivot;
    // Clears the column above the pivot as well as below it, so no back substitution is needed.
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const double f = at(j, i);
      at(j, i) = 0;
      for (int c = i + 1; c < columns; ++c) at(j, c) -= f * at(i, c);
    }
  }
  return true;
}

// With p0 as origin, the centre c satisfies 2c . (pi - p0) = |pi - p0|^2 for the three other
// corners. The solution is therefore 2c, and half its length is the distance from p0 to the
// centre. Corners at the origin and the three unit points give (1, 1, 1) and a radius of about
// 0.866.
double TetraCircumradius(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p2,
                         const TVrkPointRec& p3) {
  const TVrkPointRec rows[3] = {p1 - p0, p2 - p0, p3 - p0};
  double matrix[12];
  for (int r = 0; r < 3; ++r) {
    matrix[0 * 3 + r] = rows[r].X;
    matrix[1 * 3 + r] = rows[r].Y;
    matrix[2 * 3 + r] = rows[r].Z;
    matrix[3 * 3 + r] = rows[r].GetSqrVectorLength();
  }
  // Only an exactly zero pivot ends here; a nearly flat tetrahedron goes on and gets a very large
  // radius.
  if (!SolveGaussJordan(matrix, 3, 1)) return -1;
  const TVrkPointRec twiceCentre{matrix[9], matrix[10], matrix[11]};
  return twiceCentre.GetVectorLength() / 2;
}

double TetraRadiusRatio(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p2,
                        const TVrkPointRec& p3) {
  const double volume = TVrkPointRec::Volume(p0, p1, p2, p3);
  // Twice the surface area.
  const double twiceArea = TVrkPointRec::Cross(p1 - p0, p2 - p0).GetVectorLength() +
                           TVrkPointRec::Cross(p3 - p0, p1 - p0).GetVectorLength() +
                           TVrkPointRec::Cross(p2 - p0, p3 - p0).GetVectorLength() +
                           TVrkPointRec::Cross(p3 - p1, p2 - p1).GetVectorLength();
  // The inradius is 3 * volume / area; the factor is 6 because the divisor is twice the area.
  const double inradius = 6 * volume / twiceArea;
  // With volume 0, a circumradius of -1 merely turns the result into negative zero.
  return 3 * inradius / TetraCircumradius(p0, p1, p2, p3);
}

double EdgeBend(const TVrkPointRec& start, const TVrkPointRec& middle, const TVrkPointRec& end) {
  TVrkPointRec u1 = middle - start, u2 = end - middle;
  u1.Normalize();
  u2.Normalize();
  // A right-angled bend gives the square root of 2, about 1.414.
  return TVrkPointRec::Distance(u1, u2);
}

}  // namespace vrk::model
