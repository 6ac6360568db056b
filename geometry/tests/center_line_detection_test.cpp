/*
 * Runs center line detection on generated meshes and compares the result with axes known from
 * geometry. GridMesh and TetrahedraBox fill a TMesh with flat arrays, Detect hands these to
 * generateCenterLines, copies every line and branch into plain vectors and then releases the
 * result, so the tests compare values and hold no library pointers. Planar shapes (strip, ring, L,
 * T, two strips) use triangles, the prism uses tetrahedra. The last test skips Detect and calls
 * the library directly, to check statuses, null handling and untouched outputs.
 */
#include "geometry/center_line_detection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vrk::geometry {
namespace {

// Flat arrays in the layout generateCenterLines takes. Contour holds pairs of point indices, one
// pair per boundary edge. Cells holds three indices per triangle, or four per tetrahedron when the
// mesh is passed as 3D.
struct TMesh {
  std::vector<double> Points;  // X, Y, Z per point
  std::vector<std::int32_t> Contour;
  std::vector<std::int32_t> Cells;

  // Returns the index of the new point, counted in points and not in doubles: after the first call
  // Points has 3 values, so the result is 3 / 3 - 1 = 0.
  int AddPoint(double x, double y, double z = 0) {
    Points.insert(Points.end(), {x, y, z});
    return static_cast<int>(Points.size() / 3) - 1;
  }
};

using TLine = std::vector<std::array<double, 3>>;

// The lines the library finds; a line with branches is listed as its
// branches, as the program reads them.
struct TFound {
  // Branches are flattened into this list, so it can be longer than BranchCounts, which has one
  // entry per top-level line. The T shape gives BranchCounts {3} and three entries here.
  std::vector<TLine> Lines;
  std::vector<int> BranchCounts;
};

// Copies a line in two steps, the count first and then each point by index. The checks are EXPECT
// and not ASSERT because gtest's ASSERT macros can't be used in a function that returns a value.
TLine ReadLine(const ICenterLine& line) {
  std::uint64_t count = 0;
  EXPECT_EQ(line.GetPointCount(count), kCenterLineOk);
  TLine points(count);
  for (std::uint64_t i = 0; i < count; ++i)
    EXPECT_EQ(line.GetPoint(i, points[i][0], points[i][1], points[i][2], 0), kCenterLineOk);
  return points;
}

// Runs one detection and checks each status on the way. A mesh with an empty Contour passes a
// count of 0, which leaves the boundary to be derived from the cells.
TFound Detect(const TMesh& mesh, bool is3D) {
  CenterLinesVector* result = nullptr;
  const std::int32_t status =
      generateCenterLines(mesh.Points.data(), mesh.Points.size() / 3, mesh.Contour.data(), mesh.Contour.size(),
                          mesh.Cells.data(), mesh.Cells.size(), is3D, true, result);
  EXPECT_EQ(status, kCenterLineOk);
  TFound found;
  // Without a result there is nothing to read or release. The empty TFound then fails the caller's
  // check on the number of lines, instead of a null pointer being used here.
  if (result == nullptr) return found;
  std::uint64_t count = 0;
  EXPECT_EQ(result->GetCount(count), kCenterLineOk);
  for (std::uint64_t i = 0; i < count; ++i) {
    const ICenterLine* line = nullptr;
    EXPECT_EQ(result->GetCenterLine(i, line), kCenterLineOk);
    std::uint64_t branches = 0;
    EXPECT_EQ(line->GetBranchCount(branches), kCenterLineOk);
    found.BranchCounts.push_back(static_cast<int>(branches));
    // A line without branches carries its own points. For a line with branches just the branches
    // are read, so its points don't show up twice.
    if (branches == 0) found.Lines.push_back(ReadLine(*line));
    for (std::uint64_t j = 0; j < branches; ++j) {
      const ICenterLine* branch = nullptr;
      EXPECT_EQ(line->GetBranch(j, branch), kCenterLineOk);
      found.Lines.push_back(ReadLine(*branch));
    }
  }
  // Released last, because the line and branch pointers above were obtained from this result. The
  // call must also reset the pointer it is given.
  EXPECT_EQ(deleteAndNil(result), kCenterLineOk);
  EXPECT_EQ(result, nullptr);
  return found;
}

// A grid of squares of size "h" over [x0, x1] x [y0, y1], each square cut
// into two triangles, keeping the squares whose centre "keep" accepts.
// "contour": the boundary edges are listed too.
TMesh GridMesh(double x0, double x1, double y0, double y1, double h, const std::function<bool(double, double)>& keep,
               bool contour) {
  TMesh mesh;
  // A few points no cell uses: ignored.
  mesh.AddPoint(1e3, -1e3);
  mesh.AddPoint(-5e2, 7e2);
  // Rounded and not truncated, so that a quotient falling just below a whole number doesn't lose a
  // row or column of squares.
  const int nx = static_cast<int>(std::lround((x1 - x0) / h)), ny = static_cast<int>(std::lround((y1 - y0) / h));
  // The loose points above take indices 0 and 1, so the grid starts at 2 and every index in Cells
  // and Contour must include this offset.
  const int base = static_cast<int>(mesh.Points.size() / 3);
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) mesh.AddPoint(x0 + i * h, y0 + j * h);
  // Points are stored row by row with nx + 1 points in a row. For the 20 x 1 strip with h = 0.25,
  // nx is 80 and id(0, 1) is 2 + 81 = 83.
  const auto id = [&](int i, int j) { return base + j * (nx + 1) + i; };
  // The range is tested before "keep" is asked, so squares beyond the grid count as missing and
  // the grid's outer edges become boundary edges.
  const auto kept = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < nx && j < ny && keep(x0 + (i + 0.5) * h, y0 + (j + 0.5) * h);
  };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      if (!kept(i, j)) continue;
      // Both triangles run counterclockwise and share the diagonal from (i, j) to (i + 1, j + 1).
      mesh.Cells.insert(mesh.Cells.end(), {id(i, j), id(i + 1, j), id(i + 1, j + 1)});
      mesh.Cells.insert(mesh.Cells.end(), {id(i, j), id(i + 1, j + 1), id(i, j + 1)});
      if (!contour) continue;
      // An edge is boundary when the square on its other side is missing. The four cases run
      // counterclockwise round the square, so the region lies to the left of each listed edge. An
      // edge between two kept squares is listed by neither.
      if (!kept(i, j - 1)) mesh.Contour.insert(mesh.Contour.end(), {id(i, j), id(i + 1, j)});
      if (!kept(i + 1, j)) mesh.Contour.insert(mesh.Contour.end(), {id(i + 1, j), id(i + 1, j + 1)});
      if (!kept(i, j + 1)) mesh.Contour.insert(mesh.Contour.end(), {id(i + 1, j + 1), id(i, j + 1)});
      if (!kept(i - 1, j)) mesh.Contour.insert(mesh.Contour.end(), {id(i, j + 1), id(i, j)});
    }
  return mesh;
}

// The strip is 20 long and 1 wide, so its axis is y = 0.5. Running it with and without a contour
// shows that both sources of the boundary lead to the same line.
TEST(CenterLineDetection, LongStripGivesOneLineAlongItsMiddle) {
  for (const bool contour : {false, true}) {
    SCOPED_TRACE(contour ? "contour given" : "boundary from the mesh");
    const TMesh strip = GridMesh(
        0, 20, 0, 1, 0.25, [](double, double) { return true; }, contour);
    const TFound found = Detect(strip, false);
    ASSERT_EQ(found.Lines.size(), 1u);
    EXPECT_EQ(found.BranchCounts, std::vector<int>{0});
    const TLine& line = found.Lines[0];
    EXPECT_LE(line.size(), static_cast<std::size_t>(kMaxCenterLinePoints));
    // Start values far outside the strip, so the first point replaces both.
    double minX = 1e9, maxX = -1e9;
    for (const auto& p : line) {
      EXPECT_NEAR(p[1], 0.5, 0.01);
      EXPECT_EQ(p[2], 0);
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
    }
    // The medial axis ends half a width from the strip's ends.
    EXPECT_NEAR(minX, 0.5, 0.1);
    // The strip ends at x = 20 and half its width is 0.5, which puts the end of the axis at 19.5.
    EXPECT_NEAR(maxX, 19.5, 0.1);
    // Ordered along the strip.
    EXPECT_NEAR(std::abs(line.back()[0] - line.front()[0]), 19, 0.2);
  }
}

// The ring lies between radius 4 and 5 around (3, -2) at height 1.5, so the expected loop has
// radius 4.5. The shifted centre and height show that the result stays in the mesh's own
// coordinates.
TEST(CenterLineDetection, RingGivesAClosedLoopAtItsMeanRadius) {
  TMesh ring;
  const int sectors = 96, layers = 3;
  const double inner = 4, outer = 5;
  for (int k = 0; k <= layers; ++k)
    for (int i = 0; i < sectors; ++i) {
      const double r = inner + (outer - inner) * k / layers, a = 2 * M_PI * i / sectors;
      ring.AddPoint(r * std::cos(a) + 3, r * std::sin(a) - 2, 1.5);
    }
  // The sector index wraps, so the cells of sector 95 join up with sector 0: id(96, k) equals
  // id(0, k). Without this the ring would have a slit and its axis would be an open line.
  const auto id = [&](int i, int k) { return k * sectors + (i % sectors); };
  for (int k = 0; k < layers; ++k)
    for (int i = 0; i < sectors; ++i) {
      ring.Cells.insert(ring.Cells.end(), {id(i, k), id(i + 1, k), id(i + 1, k + 1)});
      ring.Cells.insert(ring.Cells.end(), {id(i, k), id(i + 1, k + 1), id(i, k + 1)});
    }
  const TFound found = Detect(ring, false);
  ASSERT_EQ(found.Lines.size(), 1u);
  EXPECT_EQ(found.BranchCounts, std::vector<int>{0});
  const TLine& loop = found.Lines[0];
  ASSERT_GT(loop.size(), 20u);
  // A closed loop is reported by repeating its first point at the end, with exactly equal
  // coordinates.
  EXPECT_EQ(loop.front(), loop.back());
  std::vector<double> angles;
  for (const auto& p : loop) {
    EXPECT_NEAR(std::hypot(p[0] - 3, p[1] + 2), 4.5, 0.01);
    EXPECT_NEAR(p[2], 1.5, 1e-12);
    angles.push_back(std::atan2(p[1] + 2, p[0] - 3));
  }
  // All the way round: no gap wider than a few sectors.
  std::sort(angles.begin(), angles.end());
  // Starts with the gap across the jump of atan2 from pi to -pi, between the largest angle and the
  // smallest one a turn later. The loop below sees just the gaps between sorted neighbours and
  // would miss this one.
  double gap = angles.front() + 2 * M_PI - angles.back();
  for (std::size_t i = 1; i < angles.size(); ++i) gap = std::max(gap, angles[i] - angles[i - 1]);
  // Four sectors of 2 * pi / 96 each, about 0.26 radians.
  EXPECT_LT(gap, 4 * 2 * M_PI / sectors);
}

// The points of every found line lie on the middle of the arms; "ends"
// are the far ends of the arms the lines must reach (within a width).
void ExpectArms(const TFound& found, const std::function<double(double, double)>& offMiddle,
                const std::vector<std::array<double, 2>>& ends) {
  // "offMiddle" returns how far a point is from the ideal axis, so each shape supplies its own
  // formula and returns 0 where it makes no demand.
  for (const TLine& line : found.Lines)
    for (const auto& p : line) EXPECT_LT(offMiddle(p[0], p[1]), 0.02) << p[0] << ", " << p[1];
  for (const auto& end : ends) {
    // The search covers every line, since it isn't fixed which line or branch reaches which arm.
    double nearest = 1e9;
    for (const TLine& line : found.Lines)
      for (const auto& p : line) nearest = std::min(nearest, std::hypot(p[0] - end[0], p[1] - end[1]));
    EXPECT_LT(nearest, 0.6) << "arm end " << end[0] << ", " << end[1];
  }
}

TEST(CenterLineDetection, ArmsOfAnLAndOfATee) {
  // L: arms of width 1 along x and along y, meeting at the origin.
  const TMesh el = GridMesh(
      0, 10, 0, 10, 0.25, [](double x, double y) { return x < 1 || y < 1; }, false);
  const TFound l = Detect(el, false);
  // The number of lines is left open for the L; what counts is where their points lie and that
  // both arms are reached.
  ASSERT_FALSE(l.Lines.empty());
  // On the middle of the arms; in the corner square the axis keeps the
  // distance of the inner corner (1, 1) to the nearer outer side.
  ExpectArms(l,
             [](double x, double y) {
               // On the axis both distances are equal. At (1, 0.5), where the corner square meets
               // the arm, both are 0.5 and the result is 0, so the curve joins the straight part.
               // At (0.5, 0.5) they are 0.707 and 0.5, so that point is off the axis by this
               // measure.
               if (x <= 1 && y <= 1) return std::abs(std::hypot(x - 1, y - 1) - std::min(x, y));
               return x > 1 ? std::abs(y - 0.5) : std::abs(x - 0.5);
             },
             {{{9.5, 0.5}}, {{0.5, 9.5}}});
  // No arm into the outer corner.
  for (const TLine& line : l.Lines)
    for (const auto& p : line) EXPECT_FALSE(p[0] < 0.4 && p[1] < 0.4);

  // T: a bar along x over a leg along y: one line with a branch per arm.
  const TMesh tee = GridMesh(
      -6, 6, -8, 1, 0.25, [](double x, double y) { return y > 0 || std::abs(x) < 0.5; }, false);
  const TFound t = Detect(tee, false);
  // One top-level line with three branches, two for the halves of the bar and one for the leg.
  ASSERT_EQ(t.BranchCounts, std::vector<int>{3});
  ExpectArms(t,
             [](double x, double y) {
               // Around the meeting point the three branches bend towards each other, so no
               // position is demanded there.
               if (std::abs(x) < 1 && y > -1) return 0.0;  // the junction
               // The 1e9 switches off the arm that doesn't apply. At (3, 0.5) the bar gives 0 and
               // the leg 1e9, so the minimum is 0; at (0.01, -4) the bar gives 1e9 and the leg
               // 0.01.
               return std::min(y > 0 ? std::abs(y - 0.5) : 1e9, y < 0 ? std::abs(x) : 1e9);
             },
             {{{-5.5, 0.5}}, {{5.5, 0.5}}, {{0, -7.5}}});
}

TEST(CenterLineDetection, SeparateRegionsGiveSeparateLines) {
  // The filter removes the squares between y = 1 and y = 4, which leaves two unconnected strips in
  // one mesh.
  const TMesh two = GridMesh(
      0, 10, 0, 5, 0.25, [](double, double y) { return y < 1 || y > 4; }, false);
  const TFound found = Detect(two, false);
  ASSERT_EQ(found.Lines.size(), 2u);
  // Sorted before the comparison, so the test doesn't depend on the order in which the regions are
  // reported.
  std::vector<double> heights;
  for (const TLine& line : found.Lines) heights.push_back(line.front()[1]);
  std::sort(heights.begin(), heights.end());
  EXPECT_NEAR(heights[0], 0.5, 0.01);
  EXPECT_NEAR(heights[1], 4.5, 0.01);
}

// A box of "nx" x "ny" x "nz" cubes of size "h", each cut into six
// tetrahedra around its main diagonal, turned by "rotate".
TMesh TetrahedraBox(int nx, int ny, int nz, double h,
                    const std::function<std::array<double, 3>(std::array<double, 3>)>& rotate) {
  TMesh mesh;
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        const auto p = rotate({i * h, j * h, k * h});
        mesh.AddPoint(p[0], p[1], p[2]);
      }
  // The x index runs fastest, then y, then z, matching the order of the loops that add the points.
  const auto id = [&](int i, int j, int k) { return (k * (ny + 1) + j) * (nx + 1) + i; };
  // Each row is an order of the three axes. Stepping once along each axis in that order leads from
  // a cube's lowest corner to the opposite one, and the six orders give six tetrahedra that fill
  // the cube.
  static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i)
        for (const auto& order : kOrders) {
          // For the order {0, 1, 2} the corners are (0,0,0), (1,0,0), (1,1,0) and (1,1,1). Three
          // of the six orders are odd permutations, so half of the tetrahedra have the opposite
          // orientation and the detection has to cope with both.
          std::array<int, 3> at{i, j, k};
          std::vector<std::int32_t> tet{id(at[0], at[1], at[2])};
          for (int step : order) {
            ++at[step];
            tet.push_back(id(at[0], at[1], at[2]));
          }
          mesh.Cells.insert(mesh.Cells.end(), tet.begin(), tet.end());
        }
  return mesh;
}

// The same prism is tested upright and then turned and shifted, so a result that relied on the
// coordinate axes would fail the second case.
TEST(CenterLineDetection, PrismOfTetrahedraGivesItsAxis) {
  const double c = std::cos(0.6), s = std::sin(0.6);
  struct TCase {
    const char* Name;
    std::function<std::array<double, 3>(std::array<double, 3>)> Rotate;
  };
  const TCase cases[] = {
      {"along z", [](std::array<double, 3> p) { return p; }},
      {"inclined",
       [c, s](std::array<double, 3> p) {
         // About x, then about z.
         const double y = c * p[1] - s * p[2], z = s * p[1] + c * p[2];
         return std::array<double, 3>{c * p[0] - s * y + 7, s * p[0] + c * y - 3, z + 2};
       }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // 1.5 x 1.5 x 12.
    const TMesh prism = TetrahedraBox(3, 3, 24, 0.5, test.Rotate);
    const TFound found = Detect(prism, true);
    ASSERT_EQ(found.Lines.size(), 1u);
    EXPECT_EQ(found.BranchCounts, std::vector<int>{0});
    const TLine& line = found.Lines[0];
    EXPECT_LE(line.size(), static_cast<std::size_t>(kMaxCenterLinePoints));
    // The ends of the prism's axis, moved by the same mapping as the mesh: 0.75 is half of the 1.5
    // width.
    const auto a = test.Rotate({0.75, 0.75, 0}), b = test.Rotate({0.75, 0.75, 12});
    // The shift cancels in the difference and the length is 12, so this is a unit vector.
    const std::array<double, 3> axis{(b[0] - a[0]) / 12, (b[1] - a[1]) / 12, (b[2] - a[2]) / 12};
    double minT = 1e9, maxT = -1e9;
    for (const auto& p : line) {
      const std::array<double, 3> d{p[0] - a[0], p[1] - a[1], p[2] - a[2]};
      const double t = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2];
      // Pythagoras: the squared distance from "a" less the squared part along the axis. For a
      // point on the axis rounding can make this slightly negative, and the square root would then
      // be NaN, hence the lower limit of 0.
      const double off = std::sqrt(std::max(0.0, d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - t * t));
      EXPECT_LT(off, 0.15) << "a tenth of the width " << p[0] << " " << p[1] << " " << p[2] << " t " << t;
      minT = std::min(minT, t);
      maxT = std::max(maxT, t);
    }
    // Unlike the flat strip, whose line stops half a width short, the line of the prism is
    // expected to reach both end faces.
    EXPECT_NEAR(minT, 0, 0.1);
    EXPECT_NEAR(maxT, 12, 0.1);
  }
}

// Each case makes one call and states its status. Bad input must give a negative status and no
// object; input without usable cells must succeed with an empty object that still has to be
// deleted.
TEST(CenterLineDetection, ProtocolOfTheCalls) {
  const double points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::int32_t triangle[] = {0, 1, 2};
  // With four points the valid indices are 0 to 3, so 4 is the first one out of range.
  const std::int32_t outside[] = {0, 1, 4};
  const std::int32_t negative[] = {0, -1, 2};
  // Corner 2 is used twice, so the tetrahedron has no volume.
  const std::int32_t flat[] = {0, 1, 2, 2};
  struct TCase {
    const char* Name;
    const double* Points;
    std::uint64_t PointCount;
    const std::int32_t* Contour;
    std::uint64_t ContourCount;
    const std::int32_t* Mesh;
    std::uint64_t MeshCount;
    bool Is3D;
    std::int32_t Status;
  };
  // A null array is an error just when its count isn't 0. The mesh count must be a multiple of 3,
  // or of 4 in 3D, which is why three indices fail as 3D; the contour count must be even.
  const TCase cases[] = {
      {"no points for a count", nullptr, 4, nullptr, 0, triangle, 3, false, kCenterLineInvalidArgument},
      {"no mesh for a count", points, 4, nullptr, 0, nullptr, 3, false, kCenterLineInvalidArgument},
      {"no contour for a count", points, 4, nullptr, 2, triangle, 3, false, kCenterLineInvalidArgument},
      {"half a triangle", points, 4, nullptr, 0, triangle, 2, false, kCenterLineInvalidArgument},
      {"triangles in 3D", points, 4, nullptr, 0, triangle, 3, true, kCenterLineInvalidArgument},
      {"odd contour", points, 4, triangle, 3, triangle, 3, false, kCenterLineInvalidArgument},
      {"index past the points", points, 4, nullptr, 0, outside, 3, false, kCenterLineInvalidArgument},
      {"negative index", points, 4, nullptr, 0, negative, 3, false, kCenterLineInvalidArgument},
      {"empty", nullptr, 0, nullptr, 0, nullptr, 0, false, kCenterLineOk},
      {"points only", points, 4, nullptr, 0, nullptr, 0, true, kCenterLineOk},
      {"a flat tetrahedron", points, 4, nullptr, 0, flat, 4, true, kCenterLineOk},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    CenterLinesVector* result = nullptr;
    EXPECT_EQ(generateCenterLines(test.Points, test.PointCount, test.Contour, test.ContourCount, test.Mesh,
                                  test.MeshCount, test.Is3D, false, result),
              test.Status);
    // On failure no object is handed out, so there is nothing to delete.
    if (test.Status < 0) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    ASSERT_NE(result, nullptr);
    // A start value that can't be the right answer, so the check below proves that GetCount wrote
    // the 0.
    std::uint64_t count = 99;
    EXPECT_EQ(result->GetCount(count), kCenterLineOk);
    EXPECT_EQ(count, 0u);
    const ICenterLine* line = nullptr;
    EXPECT_LT(result->GetCenterLine(0, line), 0);
    EXPECT_EQ(deleteAndNil(result), kCenterLineOk);
  }
  // A null reference is accepted.
  CenterLinesVector* none = nullptr;
  EXPECT_EQ(deleteAndNil(none), kCenterLineOk);
  EXPECT_EQ(none, nullptr);

  // Indices past a line's points or branches fail and leave the outputs.
  CenterLinesVector* result = nullptr;
  const TMesh strip = GridMesh(
      0, 10, 0, 1, 0.25, [](double, double) { return true; }, false);
  ASSERT_EQ(generateCenterLines(strip.Points.data(), strip.Points.size() / 3, nullptr, 0, strip.Cells.data(),
                                strip.Cells.size(), false, false, result),
            kCenterLineOk);
  const ICenterLine* line = nullptr;
  ASSERT_EQ(result->GetCenterLine(0, line), kCenterLineOk);
  std::uint64_t count = 0;
  ASSERT_EQ(line->GetPointCount(count), kCenterLineOk);
  // Marker values, which make it visible if the failing call below writes to its outputs.
  double x = -7, y = -7, z = -7;
  // The count is the first index past the end, since points are numbered from 0.
  EXPECT_LT(line->GetPoint(count, x, y, z, 0), 0);
  EXPECT_EQ(x, -7);
  const ICenterLine* branch = nullptr;
  EXPECT_LT(line->GetBranch(0, branch), 0);
  EXPECT_EQ(branch, nullptr);
  EXPECT_EQ(deleteAndNil(result), kCenterLineOk);
}

}  // namespace
}  // namespace vrk::geometry
