// The centre-line self-checks: the local axes of a segment, and the
// cylinder-fit helpers (bounds, projected start and end, the best fit of a
// wandering line, the normalised least-squares line).

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "diagnostics/self_check_registration.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/cylinder_fit.h"

namespace vrk::diagnostics {

namespace {

using geometry::TVrkPointRec;

// Coordinate by coordinate within 1e-12, empty message (equal infinities
// pass through the exact-equality shortcut).
void CheckPointsEqual(TSelfCheckCase& check, const TVrkPointRec& expected, const TVrkPointRec& actual) {
  for (int i = 0; i < 3; ++i) check.CheckEquals(expected.GetCoordinate(i), actual.GetCoordinate(i), 1e-12);
}

class TTestCenterLineHelpers : public TSelfCheckCase {
 public:
  void TestEstimateLocalAxes() {
    struct TCase {
      const char* Name;
      TVrkPointRec End;
      TVrkPointRec Axes[3];
    };
    const TCase cases[] = {{"2 points on the x-axis", {1, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                           {"2 points on the y-axis", {0, 1, 0}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}};
    for (const TCase& c : cases) {
      const results::TLocalAxes axes = results::TCenterLineHelper::EstimateLocalAxes({0, 0, 0}, c.End, false);
      CheckEquals(c.Axes[0].AsString(), axes.Axis1.AsString(), c.Name);
      CheckEquals(c.Axes[1].AsString(), axes.Axis2.AsString(), c.Name);
      CheckEquals(c.Axes[2].AsString(), axes.Axis3.AsString(), c.Name);
    }
  }
};

class TTestCylinderFit : public TSelfCheckCase {
 public:
  void TestBoundingBox() {
    const double inf = std::numeric_limits<double>::infinity();
    results::TPointBounds box = results::InitBounds();
    CheckPointsEqual(*this, {inf, inf, inf}, box.Min);
    CheckPointsEqual(*this, {-inf, -inf, -inf}, box.Max);
    struct TStep {
      TVrkPointRec Point, Min, Max;
    };
    const TStep steps[] = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},    {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
                           {{-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}},  {{0, 1, 0}, {-1, 0, 0}, {1, 1, 0}},
                           {{0, -1, 0}, {-1, -1, 0}, {1, 1, 0}}, {{0, 0, 1}, {-1, -1, 0}, {1, 1, 1}},
                           {{0, 0, -1}, {-1, -1, -1}, {1, 1, 1}}};
    for (const TStep& step : steps) {
      results::ExtendBounds(box, step.Point);
      CheckPointsEqual(*this, step.Min, box.Min);
      CheckPointsEqual(*this, step.Max, box.Max);
    }
    CheckPointsEqual(*this, {2, 2, 2}, results::BoundsSize(box));
  }

  void TestCalculateProjectedStartAndEndPoint() {
    results::TCylinderFit fit;
    fit.Origin = {0, 0, 0};
    fit.Direction = {1, 0, 0};
    struct TStage {
      std::vector<TVrkPointRec> Added;
      TVrkPointRec Start, End;
    };
    const TStage stages[] = {{{{1, 0, 0}}, {1, 0, 0}, {1, 0, 0}},
                             {{{0, 0, 0}}, {0, 0, 0}, {1, 0, 0}},
                             {{{-1, 0, 0}, {1, 1, 0}}, {-1, 0, 0}, {1, 0, 0}},
                             {{{-2, 1, 0}, {2, 1, 0}}, {-2, 0, 0}, {2, 0, 0}}};
    std::vector<TVrkPointRec> points;
    for (const TStage& stage : stages) {
      points.insert(points.end(), stage.Added.begin(), stage.Added.end());
      CheckPointsEqual(*this, stage.Start, results::MinProjectionOnAxis(points, fit));
      CheckPointsEqual(*this, stage.End, results::MaxProjectionOnAxis(points, fit));
    }
  }

  void TestDetermineBestCylinderFit() {
    struct TCase {
      std::vector<TVrkPointRec> Points;
      TVrkPointRec Start, End;
    };
    const TCase cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {1, 0, 0}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0}, {2, 0, 0}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}}, {0, 0, 0}, {3, 0, 0}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, {0.5, -0.5, 0}, {2, 1, 0}},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 0}, {1, 0, 0}},
    };
    for (const TCase& c : cases) {
      const results::TLineSegment segment = results::FitCenterLineSegment(c.Points);
      CheckPointsEqual(*this, c.Start, segment.StartPoint);
      CheckPointsEqual(*this, c.End, segment.EndPoint);
    }
  }

  void TestOrthogonalLeastSquaresFitStable() {
    const std::vector<TVrkPointRec> points = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
    TVrkPointRec origin, direction, plainOrigin, plainDirection;
    Check(results::FitLineToPointCloud(points, origin, direction));
    Check(results::FitLineToPoints(points, plainOrigin, plainDirection));
    CheckPointsEqual(*this, plainOrigin, origin);
    CheckPointsEqual(*this, plainDirection, direction);
    const double half = std::sqrt(0.5);
    struct TCase {
      TVrkPointRec Second, Direction;
    };
    const TCase cases[] = {{{1e-5, 0, 0}, {1, 0, 0}}, {{1e-5, 1e-5, 0}, {half, half, 0}}, {{0, 1e-5, 0}, {0, 1, 0}}};
    for (const TCase& c : cases) {
      Check(results::FitLineToPointCloud({{0, 0, 0}, c.Second}, origin, direction));
      CheckPointsEqual(*this, c.Direction, direction);
    }
  }
};

}  // namespace

void RegisterCenterLineSelfChecks(TSelfCheckRegistry& registry) {
  registry.Register<TTestCenterLineHelpers>(
      "", "TTestCenterLineHelpers", {{"TestEstimateLocalAxes", &TTestCenterLineHelpers::TestEstimateLocalAxes}});
  registry.Register<TTestCylinderFit>(
      "", "TTestCylinderFit",
      {{"TestBoundingBox", &TTestCylinderFit::TestBoundingBox},
       {"TestCalculateProjectedStartAndEndPoint", &TTestCylinderFit::TestCalculateProjectedStartAndEndPoint},
       {"TestDetermineBestCylinderFit", &TTestCylinderFit::TestDetermineBestCylinderFit},
       {"TestOrthogonalLeastSquaresFitStable", &TTestCylinderFit::TestOrthogonalLeastSquaresFitStable}});
}

}  // namespace vrk::diagnostics
