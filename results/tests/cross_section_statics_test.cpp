// Forces and moments over cross sections of the reference projects at
// phase 0 (geostatic, smoothing off) against closed-form statics. The
// fields are linear within each element there (stresses extrapolated from
// the stress points, the water table on an element boundary), so the
// integration is exact. footing2d: sigma'yy = -18 d above the water table
// (d = 2) and -(36 + 8 (d - 2)) below, sigma'xx half of it, pore pressure
// -10 (d - 2) below the table. footing3d: sigma'zz = -17 d and -(34 + 9 (d -
// 2)), sigma'xx = K0 sigma'zz (0.5 sand, 0.6 clay), the same water.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "results/crosssections/mesh_cross_section.h"
#include "results/tests/data_loader_support.h"
#include "results/tests/expect_relative.h"

namespace vrk::results {
namespace {

using data_loader_testing::kFooting2D;
using data_loader_testing::kFooting3D;
using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;
using geometry::TVrkPointRec;

const std::array<model::TContourType, 2> kNormalStresses = {model::ctEffNormalStress, model::ctTotNormalStress};

class TGeostaticProject {
 public:
  explicit TGeostaticProject(const TProjectFiles& files)
      : Project(files, model::TCallType::CalculationResults), Loader(Project.NewLoader()) {
    EXPECT_TRUE(Loader->Load(0, 0)) << Loader->LoadProblems();
    const TResultGroupSet groups = {rgStresses, rgSteadyPorePressure, rgExcessPorePressure, rgSaturation,
                                    rgEffectiveSaturation};
    Project.Model->SetLoadedResultGroups(Project.Model->LoadedResultGroups() + groups);
    EXPECT_TRUE(Loader->LoadResultGroups(groups)) << Loader->LoadProblems();
  }
  std::unique_ptr<TBaseCrossSection> Evaluated(const TCrossSectionPoints& points) {
    std::unique_ptr<TBaseCrossSection> section =
        TBaseCrossSection::CreateFromCSPoints(*Project.Model, 0, points, csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    section->CalculateValuesForCrossSectionSoilElemList(kNormalStresses, false, 0);
    return section;
  }

  TOpenedProjectCopy Project;
  std::unique_ptr<TDataLoader> Loader;
};

TFunctionSampler Value(int index) {
  return [index](const TCrossSectionSoilElemPoint& point) { return point.GetValue(index); };
}

TEST(CrossSectionStatics, Footing2DVerticalLineFromTheSurfaceDown) {
  TGeostaticProject project(kFooting2D);
  const TVrkPointRec surface{9.3, 10, 0};
  std::unique_ptr<TBaseCrossSection> section =
      project.Evaluated(TCrossSectionPoints::Create2DCSPoints(surface, {9.3, 0, 0}, false));
  ASSERT_GT(section->CrossSectionSoilElemList().Count(), 0);
  const double force = section->IntegrateLineValuesForce(Value(0));
  ExpectRelative(force, -290, "effective normal force");
  // -1/2 (int_0^2 18 d^2 + int_2^10 (20 + 8 d) d) = -5480 / 3.
  const double moment = section->IntegrateLineValuesMoment(surface, Value(0));
  ExpectRelative(moment, -5480.0 / 3, "moment about the surface point");
  EXPECT_NEAR(moment / force, 6.2989, 5e-5);
  ExpectRelative(section->IntegrateLineValuesForce(Value(1)), -610, "total normal force");
}

TEST(CrossSectionStatics, Footing3DHorizontalAndVerticalPlanes) {
  TGeostaticProject project(kFooting3D);
  const struct { double Depth, Effective, Total; } layers[] = {{1.3, -2210, -2210}, {2.7, -4030, -4730}};
  for (const auto& layer : layers) {
    SCOPED_TRACE("depth " + std::to_string(layer.Depth));
    std::unique_ptr<TBaseCrossSection> section =
        project.Evaluated(TCrossSectionPoints::CreateHorizontalCSPoints(-layer.Depth));
    ExpectRelative(section->IntegratePlaneValuesForce(Value(0)), layer.Effective, "effective");
    ExpectRelative(section->IntegratePlaneValuesForce(Value(1)), layer.Total, "total");
  }
  std::unique_ptr<TBaseCrossSection> section =
      project.Evaluated(TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true));
  const double force = section->IntegratePlaneValuesForce(Value(0));
  ExpectRelative(force, -1025, "effective, x = 5");
  // 10 (0.5 int_0^2 -17 d^2 + 0.6 int_2^5 -(16 + 9 d) d) = -10 (68 / 3 + 311.4).
  const double moment = section->IntegratePlaneValuesMoment({5, 5, 0}, {0, 0, -1}, Value(0));
  ExpectRelative(moment, -10 * (68.0 / 3 + 311.4), "moment about the surface");
  EXPECT_NEAR(moment / force, 3.2592, 5e-5);
}

// The phreatic level (2 m below the surface) where vertical sections cut
// it: along the whole cut of an infinite section, within the stretch of a
// finite one; horizontal sections have none.
TEST(CrossSectionStatics, PhreaticLevelOfVerticalSections) {
  TGeostaticProject project(kFooting3D);
  project.Project.Model->SetOnPrepareResultData([](std::span<const model::TContourType>) {});
  const auto extent = [](TCSPhreaticLine& line, double& lo, double& hi) {
    lo = 1e9;
    hi = -1e9;
    for (int i = 0; i < line.NrLines(); ++i)
      for (int k = 0; k < 2; ++k) {
        const geometry::TVrkPoint& p = line.GetLine(i).Item(k);
        EXPECT_NEAR(p.Z(), -2, 1e-9);
        EXPECT_NEAR(p.X(), 5, 1e-9);
        lo = std::min(lo, p.Y());
        hi = std::max(hi, p.Y());
      }
  };
  double lo = 0, hi = 0;
  std::unique_ptr<TBaseCrossSection> infinite =
      project.Evaluated(TCrossSectionPoints::CreateVerticalCSPoints({5, 2, 0}, {5, 6, 0}, true));
  ASSERT_NE(infinite->PhreaticLine(), nullptr);
  ASSERT_GT(infinite->PhreaticLine()->NrLines(), 0);
  extent(*infinite->PhreaticLine(), lo, hi);
  EXPECT_NEAR(lo, 0, 1e-9);
  EXPECT_NEAR(hi, 10, 1e-9);
  std::unique_ptr<TBaseCrossSection> finite =
      project.Evaluated(TCrossSectionPoints::CreateVerticalCSPoints({5, 2, 0}, {5, 6, 0}, false));
  extent(*finite->PhreaticLine(), lo, hi);
  // Pieces with one end in the stretch stay whole: up to one piece beyond.
  EXPECT_GE(lo, 1 - 1e-9);
  EXPECT_LE(hi, 7 + 1e-9);
  EXPECT_EQ(project.Evaluated(TCrossSectionPoints::CreateHorizontalCSPoints(-1))->PhreaticLine(), nullptr);
}

// The evaluator of a picked point on a 3D line (the views' picking): the
// line's own evaluator, made without recursing into itself.
TEST(CrossSectionStatics, EvaluatorOfA3DLineAtAPickedPoint) {
  TGeostaticProject project(kFooting3D);
  std::unique_ptr<TBaseCrossSection> section =
      project.Evaluated(TCrossSectionPoints::Create3DLineCSPoints({5, 5, 0}, {5, 5, -5}, false));
  ASSERT_GT(section->CrossSectionSoilElemList().Count(), 0);
  model::TSoilElem& element = *section->CrossSectionSoilElemList()[0].SoilElem();
  const std::unique_ptr<TCrossSectionEvaluator> evaluator = section->CreateCrossSectionEvaluator(element, false);
  ASSERT_NE(evaluator, nullptr);
  EXPECT_EQ(&evaluator->SoilElem(), &element);
}

// Distinct sections built and evaluated on several threads at once give
// what they give one by one.
TEST(CrossSectionStatics, DistinctSectionsOnSeveralThreadsAtOnce) {
  TGeostaticProject project(kFooting3D);
  const std::vector<TCrossSectionPoints> definitions = {
      TCrossSectionPoints::CreateHorizontalCSPoints(-1.3), TCrossSectionPoints::CreateHorizontalCSPoints(-2.7),
      TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true),
      TCrossSectionPoints::CreateFreeCSPoints({0, 0, -1}, {10, 0, -2}, {0, 10, -1.5})};
  std::vector<double> alone;
  for (const TCrossSectionPoints& points : definitions)
    alone.push_back(project.Evaluated(points)->IntegratePlaneValuesForce(Value(1)));
  std::vector<double> together(definitions.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < definitions.size(); ++i)
    threads.emplace_back(
        [&, i] { together[i] = project.Evaluated(definitions[i])->IntegratePlaneValuesForce(Value(1)); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(together, alone);
}

}  // namespace
}  // namespace vrk::results
