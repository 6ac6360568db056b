// The triangle intersection tool against an independent computation: the
// cut of a random target with the plane z = 0, clipped to the source
// triangle with the Liang-Barsky half-plane method.

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "geometry/tests/test_helpers.h"
#include "geometry/triangle_intersection.h"

namespace vrk::geometry {
namespace {

// Ends of a clipped cut. A is the end nearer the start of the segment that was clipped, B the one
// nearer its end.
struct TCut {
  TVector3d A, B;
};

// The part of segment A-B (z = 0) inside x >= 0, y >= 0, x + y <= 1, or
// nothing. "margin" reports how close the clipped ends come to a corner.
std::optional<TCut> ClipToUnitTriangle(const TVector3d& a, const TVector3d& b) {
  // Points of the segment are a + t * (dx, dy) with t from 0 to 1; each side of the triangle can
  // only narrow the range t0 to t1.
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  double t0 = 0, t1 = 1;
  // Each half-plane as p * t <= q.
  const double p[3] = {-dx, -dy, dx + dy};
  // For a = (-1, 0.5) and b = (2, 0.5), p is {-3, 0, 3} and q is {-1, 0.5, 1.5}. Side 0 raises t0
  // to 1/3, side 1 sets no limit and side 2 lowers t1 to 1/2, which leaves x from 0 to 0.5.
  const double q[3] = {a[0], a[1], 1 - a[0] - a[1]};
  for (int i = 0; i < 3; ++i) {
    // The segment runs parallel to this side: it lies wholly outside, or the side sets no limit.
    // Either way the division below must not run.
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    // A negative p means the segment enters the half-plane as t grows, so r bounds t from below; a
    // positive p means it leaves.
    const double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
  }
  // Equal limits still give a cut of zero length; both tests drop such cuts by their length check.
  if (t0 > t1) return std::nullopt;
  return TCut{{a[0] + t0 * dx, a[1] + t0 * dy, 0}, {a[0] + t1 * dx, a[1] + t1 * dy, 0}};
}

// Point where p-q meets z = 0. The two heights need opposite signs, which keeps the divisor away
// from zero and t between 0 and 1. Heights 1 and -3 give t = 1/4.
TVector3d Crossing(const TVector3d& p, const TVector3d& q) {
  const double t = p[2] / (p[2] - q[2]);
  return {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), 0};
}

// Measures to the infinite lines through the sides, so a point on the extension of a side also
// counts as close. This rejects more samples than needed but lets none through that is near a
// side. The root scales x + y = 1 to true distance.
double DistanceToTriangleBoundary(const TVector3d& p) {
  const double d[3] = {std::fabs(p[1]), std::fabs(p[0]), std::fabs(1 - p[0] - p[1]) / std::sqrt(2.0)};
  return *std::min_element(d, d + 3);
}

double DistanceToCorners(const TVector3d& p) {
  const TVector3d corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  double best = 1e300;
  for (const TVector3d& c : corners) best = std::min(best, Vector3dDistance(p, c));
  return best;
}

TEST(TriangleIntersectionRandom, CutsMatchAnIndependentClip) {
  // Must stay the unit triangle, as ClipToUnitTriangle and the distance helpers have its sides and
  // corners built in.
  const TTriangle3d source = TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  TTriangleIntersectionTool tool(source, 1e-9, TIntersectionCalculationDetail::icdFullCalculation);
  // The fixed seed repeats the same engine sequence on each run, so the n printed with a failure
  // leads back to its triangle when the same standard library is used.
  std::mt19937_64 rng(4242);
  // The XY range reaches beyond the source on all sides, so that both hits and misses occur.
  std::uniform_real_distribution<double> xy(-0.7, 1.7), z(-1, 1);
  int checked = 0, empty = 0;
  for (int n = 0; n < 4000; ++n) {
    TTriangle3d t;
    for (TVector3d& p : t.FPoints) p = {xy(rng), xy(rng), z(rng)};
    const TVector3d* c = t.FPoints;
    // Keep corners clear of the plane and the cut clear of special places.
    if (std::fabs(c[0][2]) < 1e-3 || std::fabs(c[1][2]) < 1e-3 || std::fabs(c[2][2]) < 1e-3) continue;
    const int s[3] = {c[0][2] > 0 ? 1 : -1, c[1][2] > 0 ? 1 : -1, c[2][2] > 0 ? 1 : -1};
    if (s[0] == s[1] && s[1] == s[2]) continue;
    // Finds the corner alone on its side of the plane; the two edges that cross the plane both
    // start there. Signs {1, -1, -1} give 0, {1, -1, 1} give 1 and {1, 1, -1} give 2.
    const int alone = s[0] != s[1] && s[0] != s[2] ? 0 : (s[1] != s[0] ? 1 : 2);
    const TVector3d a = Crossing(c[alone], c[(alone + 1) % 3]);
    const TVector3d b = Crossing(c[alone], c[(alone + 2) % 3]);
    if (Vector3dDistance(a, b) < 1e-3 || DistanceToTriangleBoundary(a) < 1e-3 || DistanceToTriangleBoundary(b) < 1e-3)
      continue;
    const std::optional<TCut> cut = ClipToUnitTriangle(a, b);
    // Cuts that are very short or end near a source corner are left out, since small rounding
    // differences could change how they are reported.
    if (cut && (Vector3dDistance(cut->A, cut->B) < 1e-3 || DistanceToCorners(cut->A) < 1e-3 ||
                DistanceToCorners(cut->B) < 1e-3))
      continue;

    // One tool serves all the samples, so results left from an earlier call would show up as wrong
    // counts here.
    tool.IntersectWith(t, false);
    if (!cut) {
      EXPECT_EQ(tool.IntersectionType(), TTriangleIntersectionType::tiNone) << n;
      EXPECT_EQ(tool.NrIntersectionSegments() + tool.NrIntersectionPoints(), 0) << n;
      ++empty;
      continue;
    }
    EXPECT_EQ(tool.IntersectionType(), TTriangleIntersectionType::tiNotCoplanar) << n;
    EXPECT_EQ(tool.NrIntersectionPoints(), 0) << n;
    ASSERT_EQ(tool.NrIntersectionSegments(), 1) << n;
    const TSegment3d r = tool.GetIntersectionSegment(0);
    // Either direction of the segment is accepted, as the clip follows the choice of the lone
    // corner and the tool need not.
    const bool same = testing::Near3(r.Points[0], cut->A, 1e-9) && testing::Near3(r.Points[1], cut->B, 1e-9);
    const bool swapped = testing::Near3(r.Points[0], cut->B, 1e-9) && testing::Near3(r.Points[1], cut->A, 1e-9);
    EXPECT_TRUE(same || swapped) << n;
    ++checked;
  }
  // The filters leave enough cases of both kinds to mean something.
  EXPECT_GT(checked, 500);
  EXPECT_GT(empty, 100);
}

TEST(TriangleIntersectionRandom, CoplanarTargetsGiveTheirClippedEdges) {
  const TTriangle3d source = TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  TTriangleIntersectionTool tool(source, 1e-9, TIntersectionCalculationDetail::icdFullCalculation);
  std::mt19937_64 rng(777);
  std::uniform_real_distribution<double> xy(-0.7, 1.7);
  int checked = 0;
  for (int n = 0; n < 3000; ++n) {
    TTriangle3d t;
    for (TVector3d& p : t.FPoints) p = {xy(rng), xy(rng), 0};
    bool clear = true;
    std::vector<TCut> expected;
    for (int k = 0; k < 3 && clear; ++k) {
      const TVector3d& a = t.FPoints[k];
      const TVector3d& b = t.FPoints[(k + 1) % 3];
      // Testing only the start of each edge is enough, because over three edges each corner is a
      // start once.
      clear = DistanceToTriangleBoundary(a) > 1e-3 && Vector3dDistance(a, b) > 1e-3;
      const std::optional<TCut> cut = ClipToUnitTriangle(a, b);
      if (!clear || !cut) continue;
      clear = Vector3dDistance(cut->A, cut->B) > 1e-3 && DistanceToCorners(cut->A) > 1e-3 &&
              DistanceToCorners(cut->B) > 1e-3;
      // A cut may be stored just after clear became false; the whole target is then skipped below.
      expected.push_back(*cut);
    }
    // Degenerate (nearly collinear) targets are not of interest here.
    const TVector3d n3 =
        Vector3dCross(Vector3dSubtract(t.FPoints[1], t.FPoints[0]), Vector3dSubtract(t.FPoints[2], t.FPoints[0]));
    // The cross product is twice the area of the target, so thin slivers are dropped by area.
    if (!clear || Vector3dLength(n3) < 1e-3) continue;

    tool.IntersectWith(t, false);
    // The expected type follows from the clipped edges alone: with no part of an edge inside the
    // source it is tiNone.
    EXPECT_EQ(tool.IntersectionType(),
              expected.empty() ? TTriangleIntersectionType::tiNone : TTriangleIntersectionType::tiCoplanar)
        << n;
    // This has to stop the test on a mismatch, because the loop below uses the tool's count to
    // index expected.
    ASSERT_EQ(tool.NrIntersectionSegments(), static_cast<int>(expected.size())) << n;
    for (int i = 0; i < tool.NrIntersectionSegments(); ++i) {
      const TSegment3d r = tool.GetIntersectionSegment(i);
      // The segments must come in the order of the target edges, with edges that miss the source
      // left out; only the direction of each is free.
      const TCut& e = expected[i];
      const bool same = testing::Near3(r.Points[0], e.A, 1e-9) && testing::Near3(r.Points[1], e.B, 1e-9);
      const bool swapped = testing::Near3(r.Points[0], e.B, 1e-9) && testing::Near3(r.Points[1], e.A, 1e-9);
      EXPECT_TRUE(same || swapped) << n << " " << i;
    }
    ++checked;
  }
  EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace vrk::geometry
