/*
 * A segment given before and after deformation goes through TMeasurementInfo, and the nine values
 * it yields are compared with those of a Python script, once without and once with the updated
 * mesh. A second test holds two of the segments to closed-form numbers, and the last one reads the
 * texts of the tree built from two points. C++ and Python meet only through printed text, so the
 * script's calls, the list it returns and the reading side must keep one order.
 */
#include "tables/info/distance_measurements.h"

#include <gtest/gtest.h>

#include <sstream>

#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace {

using geometry::TVrkPointRec;

struct TMeasureCase {
  TVrkPointRec P0, P1, D0, D1;
  bool Is3D;
};

// The segments of the measurement rules, 3D and 2D.
const std::vector<TMeasureCase> kMeasureCases = {
    {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0.1}, true},
    {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, -0.1}, true},
    {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0.9, 0, 0.1}, true},
    {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1.8, 0, 0.2}, true},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0.1, 0, 1}, true},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0.1, 1}, true},
    {{0, 0, 0}, {0, 0, -1}, {0, 0, 0}, {0.1, 0, -1}, true},
    {{0, 0, -0.5}, {0, 0, -60}, {1.722, 0, -0.497}, {-0.096, 0, -60.002}, true},
    {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0.9, 0, 0}, true},
    {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0.1, 0, 0}, true},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1.2}, true},
    {{0, 0, 0}, {1, 2, 0}, {0.1, 0, 0}, {1.3, 1.8, 0}, false},
    {{0, 0, 0}, {0, 3, 0}, {0, 0, 0}, {0.2, 3.1, 0}, false},
    {{0, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {-2, -0.3, 0}, false},
    {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, true},
};

// An implementation in Python's math of the same definitions, for every
// case: deformation, perpendicular deformation, orientations, rotation,
// tilt and both elongations.
TEST(DistanceMeasurementsTest, EveryCaseAgreesWithPythonMath) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  std::ostringstream script;
  script.precision(17);
  // Within 5 degrees of the z axis a 3D segment's perpendicular part is a root, so neither it nor
  // the rotation is negative. Otherwise the normal gives the sign: {1, 0, -0.1} yields -0.1 and
  // about -5.71 degrees. The 2D orientation is atan(y / x), which drops the direction: (-2, -0.3)
  // gives about 8.53 degrees. Tilt is unsigned in 2D and signed in 3D. Zero lengths are caught
  // before each division, so the last case gives zeros, with orientations of 90.
  script << R"(import math
def sub(a, b): return [a[i] - b[i] for i in range(3)]
def dot(a, b): return sum(a[i] * b[i] for i in range(3))
def cross(a, b): return [a[1]*b[2]-a[2]*b[1], a[2]*b[0]-a[0]*b[2], a[0]*b[1]-a[1]*b[0]]
def length(a): return math.sqrt(dot(a, a))
def unit(a):
    l = length(a)
    return [x / l for x in a] if l > 1e-10 else a
def vertical(v):
    t = math.acos(max(-1, min(1, dot(unit(v), [0, 0, 1]))))
    return t < math.radians(5) or t > math.radians(175)
def normal(l, is3d):
    if not is3d:
        u = unit(l)
        return [-u[1], u[0], 0]
    if vertical(l): return unit(cross([0, 1, 0], l))
    return unit(cross(l, cross([0, 0, 1], l)))
def orientation(l, is3d):
    if not is3d: return math.degrees(math.atan(l[1] / l[0])) if abs(l[0]) > 1e-12 else 90
    h = math.hypot(l[0], l[1])
    if h < 1e-12: return -90 if l[2] < 0 else 90
    return math.degrees(math.atan2(l[2], h))
def angle(a, b):
    if length(a) < 1e-12 or length(b) < 1e-12: return 0
    c = dot(a, b) / (length(a) * length(b))
    if c >= 0.999999999999: return 0
    if c <= -0.999999999999: return math.pi
    return math.acos(c)
def measure(p0, p1, d0, d1, is3d, updated):
    lo, ld = sub(p1, p0), sub(d1, d0)
    d = sub(ld, lo)
    e = length(ld) - length(lo) if updated else dot(unit(lo), ld) - length(lo)
    if not is3d or not vertical(lo):
        perp = dot(d, normal(lo, is3d))
    else:
        dl = length(d)
        perp = math.sqrt(dl * dl - e * e) if dl >= abs(e) else 0
    rot = math.degrees(angle(lo, ld)) * (1 if perp >= 0 else -1)
    if length(lo) <= 1e-12: tilt = 0
    elif is3d: tilt = perp / length(lo)
    else: tilt = abs(dot(d, normal(lo, is3d))) / length(lo)
    return d + [perp, orientation(lo, is3d), orientation(ld, is3d), rot, tilt, e]
)";
  // Each case prints two lines, without and then with the updated mesh: 15 cases, 30 lines of nine
  // numbers. The reading loops below must nest the same way.
  for (const TMeasureCase& c : kMeasureCases)
    for (bool updated : {false, true}) {
      auto point = [&](const TVrkPointRec& p) {
        std::ostringstream out;
        // 17 significant digits let Python read back exactly the double held here; the default of
        // six could round it.
        out.precision(17);
        out << "[" << p.X << "," << p.Y << "," << p.Z << "]";
        return out.str();
      };
      script << "print(' '.join(repr(v) for v in measure(" << point(c.P0) << "," << point(c.P1) << "," << point(c.D0)
             << "," << point(c.D1) << "," << (c.Is3D ? "True" : "False") << "," << (updated ? "True" : "False")
             << ")))\n";
    }
  bool ok = false;
  std::istringstream output(testing::RunPython(script.str(), &ok));
  // Without this stop the reads below would leave the expected values at zero and bury the cause
  // in mismatches.
  ASSERT_TRUE(ok);
  for (const TMeasureCase& c : kMeasureCases)
    for (bool updated : {false, true}) {
      std::vector<double> expected(9);
      for (double& v : expected) output >> v;
      const TMeasurementInfo info(c.P0, c.P1, c.D0, c.D1, (c.Is3D ? mioIs3D : 0u) | (updated ? mioIsUpdatedMesh : 0u));
      // The order is that of the list returned by measure in the script.
      const std::vector<double> ours = {info.Deformation().X,
                                        info.Deformation().Y,
                                        info.Deformation().Z,
                                        info.DeformationPerp(),
                                        info.OriginalMeasurement().OrientationDeg(),
                                        info.DeformedMeasurement().OrientationDeg(),
                                        info.RotationDeg(),
                                        info.Tilt(),
                                        info.Elongation()};
      for (std::size_t k = 0; k < ours.size(); ++k)
        EXPECT_NEAR(ours[k], expected[k], 1e-9)
            << "case " << (&c - kMeasureCases.data()) << " value " << k << (updated ? " updated" : "");
    }
}

// The numbers the measurement rules give for the first cases.
TEST(DistanceMeasurementsTest, TheRulesOwnNumbers) {
  // The end rises by 0.1 over a length of 1: atan(0.1) is 5.7105931 degrees and the tilt 0.1 / 1.
  // The elongation is the deformed segment's part along the original direction less the original
  // length, 1 - 1 = 0.
  const TMeasurementInfo up({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0.1}, mioIs3D);
  EXPECT_NEAR(up.DeformationPerp(), 0.1, 1e-12);
  EXPECT_NEAR(up.DeformedMeasurement().OrientationDeg(), 5.7105931, 1e-7);
  EXPECT_NEAR(up.RotationDeg(), 5.7105931, 1e-7);
  EXPECT_NEAR(up.Tilt(), 0.1, 1e-12);
  EXPECT_NEAR(up.Elongation(), 0, 1e-12);
  // With an updated mesh the elongation is the difference of the full lengths, sqrt(1.01) - 1 =
  // 0.0049875621.
  const TMeasurementInfo upUpdated({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0.1}, mioIs3D | mioIsUpdatedMesh);
  EXPECT_NEAR(upUpdated.Elongation(), 0.0049875621, 1e-10);
  const TVrkPointRec normal = up.OriginalMeasurement().Normal();
  EXPECT_NEAR(normal.Z, 1, 1e-12);
  // A vertical segment 59.5 long becomes (-1.818, 0, -59.505): elongation 0.005, perpendicular
  // part 1.818, tilt 1.818 / 59.5. Pointing down, it starts at -90 degrees and ends near -88.25, a
  // rotation of about 1.75.
  const TMeasurementInfo pile({0, 0, -0.5}, {0, 0, -60}, {1.722, 0, -0.497}, {-0.096, 0, -60.002}, mioIs3D);
  EXPECT_NEAR(pile.DeformationPerp(), 1.818, 1e-9);
  EXPECT_NEAR(pile.DeformedMeasurement().OrientationDeg(), -88.2500406, 1e-7);
  EXPECT_NEAR(pile.RotationDeg(), 1.7499594, 1e-7);
  EXPECT_NEAR(pile.Tilt(), 0.0305546218, 1e-10);
  EXPECT_NEAR(pile.Elongation(), 0.005, 1e-12);

  EXPECT_TRUE(IsAlmostVertical({0, 0, 1}, 0.1));
  EXPECT_TRUE(IsAlmostVertical({0, 0, -1}, 0.1));
  EXPECT_FALSE(IsAlmostVertical({1, 0, 0}, 0.1));
  EXPECT_FALSE(IsAlmostVertical({1, 1, 1}, 0.1));
  // A tolerance of 90 or of -1 is refused with an exception, not answered with false.
  EXPECT_THROW(IsAlmostVertical({0, 0, 1}, 90), runtime::ERuntimeError);
  EXPECT_THROW(IsAlmostVertical({0, 0, 1}, -1), runtime::ERuntimeError);
}

TEST(DistanceMeasurementsTest, TreeWithAndWithoutResults) {
  // The first number picks the label, 29 for a node and 30 for a stress point; the second is shown
  // after it. The original and deformed coordinates follow.
  results::TDistPoint first{29, 12, {0, 0, 0}, {0, 0, 0}};
  results::TDistPoint second{30, 7, {1, 0, 0}, {1, 0, 0.1}};
  const auto withResults = TDistanceMeasurementsInfoBuilder::Build(nullptr, first, second, "m", mioIs3D, true);
  EXPECT_EQ(withResults->Description(), "Distance measurements information");
  ASSERT_EQ(withResults->ChildCount(), 2);
  const TTreeNodeInfo* general = withResults->GetChild(0);
  EXPECT_EQ(general->Strings(), (std::vector<std::string>{"General", "Original", "Deformed"}));
  EXPECT_EQ(general->GetChild(0)->Strings().front(), "Node 12");
  EXPECT_EQ(general->GetChild(1)->Strings().front(), "Stress point 7");
  EXPECT_EQ(general->GetChild(1)->GetChild(2)->Strings(), (std::vector<std::string>{"Z", "0.000 m", "0.100 m"}));
  const TTreeNodeInfo* measurements = withResults->GetChild(1);
  EXPECT_EQ(measurements->Strings().front(), "Measurements");
  // The second end moves 0.1 sideways over a length of 1, written as a percentage and as a ratio.
  EXPECT_EQ(measurements->GetChild(4)->Strings()[1], "10.000 % = 1 : 10.00");

  // A point type without a label leaves the name empty, hence the leading space expected below.
  first.PointType = 5;
  const auto plain = TDistanceMeasurementsInfoBuilder::Build(nullptr, first, second, "m", 0, false);
  ASSERT_EQ(plain->ChildCount(), 1) << "no measurements without results";
  EXPECT_EQ(plain->GetChild(0)->Strings().size(), 2u);
  EXPECT_EQ(plain->GetChild(0)->GetChild(0)->Strings().front(), " 12");
  EXPECT_EQ(plain->GetChild(0)->GetChild(0)->ChildCount(), 2) << "2D: X and Y";
}

}  // namespace
}  // namespace vrk::tables
