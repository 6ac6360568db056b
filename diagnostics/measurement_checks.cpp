// The self-check of the distance measurements between two points, before
// and after deformation, on fixed configurations whose expected values are
// closed forms of the points (arc tangents of the tilts, relative
// elongations).

#include <string>
#include <vector>

#include "diagnostics/measurement_checks.h"
#include "diagnostics/self_check_registration.h"
#include "runtime/format.h"
#include "tables/info/distance_measurements.h"

namespace vrk::diagnostics {

using geometry::TVrkPointRec;

// The entries are filled by position, in the field order of TMeasurementConfig, and the checks
// pick them by index, so inserting or reordering one changes what each check covers. Deformation
// is the movement of P1 less that of P0: in entry 8, -0.096 - 1.722 = -1.818 along x. Tilt divides
// DeformationPerp by the original length, there 1.818 / 59.5 = 0.03055. The vertical entries 5 to
// 8 expect a positive DeformationPerp whatever the direction of movement.
const std::vector<TMeasurementConfig>& MeasurementConfigs() {
  // Elongation is a change of length in the points' own units, taken along the original line;
  // ElongationUpdatedMesh is the full change of distance. For entry 0 these are 0 and sqrt(1 +
  // 0.01) - 1 = 0.004988. Entry 4 is entry 3 at twice the size: its elongations double, while its
  // angles and tilt stay the same.
  static const std::vector<TMeasurementConfig> configs = {
      {"inclined downward",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {1, 0, -0.1},
       tables::mioIs3D,
       {0, 0, -0.1},
       -0.1,
       {0, 0, 1},
       -0.09966865249116202,
       -0.09966865249116202,
       -0.1,
       0,
       0.00498756211208895},
      {"inclined upward",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {1, 0, 0.1},
       tables::mioIs3D,
       {0, 0, 0.1},
       0.1,
       {0, 0, 1},
       0.09966865249116202,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"inclined downward",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {1, 0, -0.1},
       tables::mioIs3D,
       {0, 0, -0.1},
       -0.1,
       {0, 0, 1},
       -0.09966865249116202,
       -0.09966865249116202,
       -0.1,
       0,
       0.00498756211208895},
      {"inclined and rotated upward",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {0.9, 0, 0.1},
       tables::mioIs3D,
       {-0.1, 0, 0.1},
       0.1,
       {0, 0, 1},
       0.11065722117389565,
       0.11065722117389565,
       0.1,
       -0.1,
       -0.0944614861862583},
      {"scaled inclined and rotated upward",
       {0, 0, 0},
       {2, 0, 0},
       {0, 0, 0},
       {1.8, 0, 0.2},
       tables::mioIs3D,
       {-0.2, 0, 0.2},
       0.2,
       {0, 0, 1},
       0.11065722117389565,
       0.11065722117389565,
       0.1,
       -0.2,
       -0.188922972372517},
      {"upward deforming towards positive x",
       {0, 0, 0},
       {0, 0, 1},
       {0, 0, 0},
       {0.1, 0, 1},
       tables::mioIs3D,
       {0.1, 0, 0},
       0.1,
       {1, 0, 0},
       1.4711276743037345,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"upward deforming towards positive y",
       {0, 0, 0},
       {0, 0, 1},
       {0, 0, 0},
       {0, 0.1, 1},
       tables::mioIs3D,
       {0, 0.1, 0},
       0.1,
       {1, 0, 0},
       1.4711276743037345,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"downward deforming towards positive x",
       {0, 0, 0},
       {0, 0, -1},
       {0, 0, 0},
       {0.1, 0, -1},
       tables::mioIs3D,
       {0.1, 0, 0},
       0.1,
       {-1, 0, 0},
       -1.4711276743037345,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"specific case found during testing",
       {0, 0, -0.5},
       {0, 0, -60},
       {1.722, 0, -0.497},
       {-0.096, 0, -60.002},
       tables::mioIs3D,
       {-1.818, 0, -0.005},
       1.818,
       {-1, 0, 0},
       -1.54025377307332,
       0.030542553721576,
       0.0305546218487395,
       0.00500000000000256,
       0.0327653397689929},
      {"positive direction",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {0.9, 0, 0},
       tables::mioIs3D,
       {-0.1, 0, 0},
       0,
       {0, 0, 1},
       0,
       0,
       0,
       -0.1,
       -0.1},
  };
  return configs;
}

namespace {

// Pi / 180: the table holds radians, whereas the measurements answer degrees.
constexpr double kDegToRad = 0.017453292519943295;

// The framework's plain comparisons (no exact-equality shortcut).
class TestTMeasurementInfo : public TSelfCheckCase {
 public:
  // With the shortcut off, equal finite values still pass, their difference being 0, but two equal
  // infinities fail.
  TestTMeasurementInfo() : TSelfCheckCase(false) {}

  void XOrientedLine() {
    // A copy, since the table is shared by the other checks. Swapping the direction of the line
    // reverses the deformation to +0.1, yet the line still shortens by 0.1, so the remaining
    // expected values of entry 9 are kept, including the normal and an orientation of 0.
    TMeasurementConfig config = MeasurementConfigs()[9];
    CheckConfig(config);
    config.Description = "negative direction";
    config.OriginalP0 = {1, 0, 0};
    config.OriginalP1 = {0, 0, 0};
    config.DeformedP0 = {1, 0, 0};
    config.DeformedP1 = {0.1, 0, 0};
    config.Deformation = {0.1, 0, 0};
    CheckConfig(config);
  }
  void HorizontalLines() {
    // Entries 1 to 4 start as a line along x. Entry 0 does too, but has a check of its own, and
    // entry 2 repeats its numbers.
    for (int i = 1; i <= 4; ++i) CheckConfig(MeasurementConfigs()[i]);
  }
  void Convenience() { CheckConfig(MeasurementConfigs()[0]); }
  void VerticalLines() {
    // Entries 5 to 8 start exactly along z, 5 and 6 upward, 7 and 8 downward, which covers the
    // choice of normal where a line has no horizontal direction.
    for (int i = 5; i <= 8; ++i) CheckConfig(MeasurementConfigs()[i]);
  }
  // Vertical means along z in either sense, so both signs must be accepted, while a vector with
  // equal parts along the three axes must not.
  void TestIsVertical() {
    Check(tables::IsAlmostVertical({0, 0, 1}, 0.1), "upward");
    Check(tables::IsAlmostVertical({0, 0, -1}, 0.1), "downward");
    Check(!tables::IsAlmostVertical({1, 0, 0}, 0.1), "right");
    Check(!tables::IsAlmostVertical({-1, 0, 0}, 0.1), "left");
    Check(!tables::IsAlmostVertical({1, 1, 1}, 0.1), "inclined");
  }
  // The sign tells up from down, which the vertical test above does not distinguish.
  void OrientationDeg() {
    const tables::TMeasurementInfo::TMeasurement up({0, 0, 0}, {0, 0, 1}, true);
    CheckEquals(90, up.OrientationDeg(), 1e-12, "upward");
    const tables::TMeasurementInfo::TMeasurement down({0, 0, 0}, {0, 0, -1}, true);
    CheckEquals(-90, down.OrientationDeg(), 1e-12, "downward");
  }

 private:
  void CheckPoint(const TVrkPointRec& expected, const TVrkPointRec& actual, const std::string& name) {
    const double e[] = {expected.X, expected.Y, expected.Z};
    const double a[] = {actual.X, actual.Y, actual.Z};
    // Comparing one component at a time puts its index in the message, as in "Incorrect component
    // 2 Deformation inclined downward", where 2 is z.
    for (int i = 0; i < 3; ++i)
      CheckEquals(e[i], a[i], 1e-12, runtime::FormatDot("Incorrect component %d ", {i}) + name);
  }

  // The first mismatch throws, so the later values of that configuration, and the later
  // configurations of the calling method, go unchecked in that run. The description in each
  // message tells which entry failed.
  void CheckConfig(const TMeasurementConfig& c) {
    tables::TMeasurementInfo info(c.OriginalP0, c.OriginalP1, c.DeformedP0, c.DeformedP1, c.Options);
    CheckPoint(c.Deformation, info.Deformation(), "Deformation " + c.Description);
    // A tolerance of 0 demands exact equality, unlike the 1e-12 allowed for the other values.
    CheckEquals(c.DeformationPerp, info.DeformationPerp(), 0, "DeformationPerp " + c.Description);
    CheckPoint(c.OriginalNormal, info.OriginalMeasurement().Normal(), "OriginalNormal " + c.Description);
    // The orientation is that of the deformed line itself, while the rotation below is the angle
    // between the original and deformed lines. For entry 5 they are atan(1 / 0.1) = 1.4711 and
    // atan(0.1 / 1) = 0.0997.
    CheckEquals(c.DeformedOrientationRad, info.DeformedMeasurement().OrientationDeg() * kDegToRad, 1e-12,
                "DeformedOrientation " + c.Description);
    CheckEquals(c.RotationRad, info.RotationDeg() * kDegToRad, 1e-12, "Rotation " + c.Description);
    CheckEquals(c.Elongation, info.Elongation(), 1e-12, "Elongation " + c.Description);
    CheckEquals(c.Tilt, info.Tilt(), 1e-12, "Tilt " + c.Description);
    // This switches the same object to the other definition of elongation, so it has to come after
    // the plain elongation is checked.
    info.SetIsUpdatedMesh(true);
    CheckEquals(c.ElongationUpdatedMesh, info.Elongation(), 1e-12, "ElongationUpdatedMesh " + c.Description);
  }
};

}  // namespace

void RegisterMeasurementSelfChecks(TSelfCheckRegistry& registry) {
  // Only the methods listed here can be run; a new check method needs its own line. Calling this
  // again replaces the suite instead of adding a second one.
  registry.Register<TestTMeasurementInfo>("Test", "TestTMeasurementInfo",
                                          {{"XOrientedLine", &TestTMeasurementInfo::XOrientedLine},
                                           {"HorizontalLines", &TestTMeasurementInfo::HorizontalLines},
                                           {"Convenience", &TestTMeasurementInfo::Convenience},
                                           {"VerticalLines", &TestTMeasurementInfo::VerticalLines},
                                           {"TestIsVertical", &TestTMeasurementInfo::TestIsVertical},
                                           {"OrientationDeg", &TestTMeasurementInfo::OrientationDeg}});
}

}  // namespace vrk::diagnostics
