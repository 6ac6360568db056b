// Structural forces along centre lines over the reference projects at
// phase 0 (geostatic, smoothing off), against closed-form statics and
// numpy integrals: the fields are linear within each element there, so the
// integrations are exact. footing2d: sigma'yy = -(36 + 8 (d - 2)) below the
// water table (d = 10 - y > 2), sigma'xx half of it, pore pressure
// -10 (d - 2); footing3d: sigma'zz = -17 d above and -(34 + 9 (d - 2))
// below the table at d = -z = 2, the same water. Also the segment states,
// the list's minimum and maximum and its XML form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/structural_forces.h"
#include "results/crosssections/cross_section_errors.h"
#include "results/tests/center_line_support.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results {
namespace {

using center_line_testing::CenterLineReference;
using center_line_testing::TNotificationCounter;
using data_loader_testing::kFooting2D;
using data_loader_testing::kFooting3D;
using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;
using geometry::TVrkPointRec;

constexpr double kUnmeasured = std::numeric_limits<double>::infinity();

// A reference project loaded at phase 0 with the stress and water groups,
// answering what segments ask of a project.
class TGeostaticForcesProject : public IStructuralForcesProject {
 public:
  explicit TGeostaticForcesProject(const TProjectFiles& files)
      : Project(files, model::TCallType::CalculationResults), Loader(Project.NewLoader()) {
    RegisterCenterLineTypeNames();
    EXPECT_TRUE(Loader->Load(0, 0)) << Loader->LoadProblems();
    const TResultGroupSet groups = {rgStresses, rgSteadyPorePressure, rgExcessPorePressure, rgSaturation,
                                    rgEffectiveSaturation};
    Project.Model->SetLoadedResultGroups(Project.Model->LoadedResultGroups() + groups);
    EXPECT_TRUE(Loader->LoadResultGroups(groups)) << Loader->LoadProblems();
  }
  TDataModel& DataModel() override { return *Project.Model; }
  void PrepareResultData(std::span<const model::TContourType>) override { ++Prepared; }
  runtime::TMulticastEvent<TStructuralForcesStepChanged>* OnStepChanged() override { return &StepChanged; }

  // A structural-forces line over a manual centre line through the points,
  // one segment per pair.
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> LineThrough(const std::vector<TVrkPointRec>& points) {
    return center_line_testing::StructuralForcesLineThrough(points, Project.Manager, *this, Lines);
  }

  TOpenedProjectCopy Project;
  std::unique_ptr<TDataLoader> Loader;
  runtime::TMulticastEvent<TStructuralForcesStepChanged> StepChanged;
  std::vector<objectmodel::TVrkOwned<TCenterLine>> Lines;
  int Prepared = 0;
};

// Value 0 of every point of the segment's primary cut for the type.
std::vector<std::pair<TVrkPointRec, double>> ValuesOf(TStructuralForcesSegment& segment, model::TContourType type) {
  segment.SampleEvaluator().SetContourType(type);
  segment.Invalidate(false);
  std::vector<std::pair<TVrkPointRec, double>> values;
  for (const auto& polygon : segment.GetCrossSection().CrossSectionSoilElemList().Items())
    for (const TCrossSectionSoilElemPoint& point : polygon->Points())
      values.emplace_back(point.Coord(), point.GetValue(0));
  return values;
}

// Total vertical stress plus water at depth d in footing3d.
double Footing3DVertical(double d) { return d <= 2 ? -17 * d : -(34 + 9 * (d - 2)) - 10 * (d - 2); }

TEST(StructuralForces, Footing2DPlateForcesAtPhaseZero) {
  TGeostaticForcesProject project(kFooting2D);
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> line = project.LineThrough({{4, 5.5, 0}, {16, 5.5, 0}});
  ASSERT_EQ(line->Segments().size(), 1u);
  TStructuralForcesSegment& segment = *line->Segments()[0];
  EXPECT_FALSE(segment.IsCalculated());
  // The 2D evaluator has no type until one is set.
  EXPECT_THROW(segment.GetCrossSection(), ECrossSection);
  const struct {
    model::TContourType Type;
    double Expected;
  } cases[] = {{model::ct2DNx, -265}, {model::ct2DQ, 0}, {model::ct2DM, 43750.0 / 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    const auto values = ValuesOf(segment, c.Type);
    ASSERT_GT(values.size(), 12u);
    for (const auto& [point, value] : values) {
      EXPECT_NEAR(point.Y, 5.5, 1e-12);
      EXPECT_NEAR(value, c.Expected, 1e-9 * 300) << "at x = " << point.X;
    }
  }
  // The half-widths: from y = 5.5 to the layer boundary at y = 8.
  EXPECT_NEAR(segment.GetRadius(0), 2.5, 1e-9);
  EXPECT_NEAR(segment.GetRadius(1), 2.5, 1e-9);
  EXPECT_NEAR(segment.SegmentStartPoint().X, 4, 1e-12);
  EXPECT_NEAR(segment.SegmentEndPoint().X, 16, 1e-12);
  EXPECT_TRUE(segment.IsCalculated());
  EXPECT_TRUE(line->IsCalculated());
}

TEST(StructuralForces, Footing3DVerticalPileForces) {
  TGeostaticForcesProject project(kFooting3D);
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> line = project.LineThrough({{5.3, 4.6, -0.3}, {5.3, 4.6, -4.7}});
  ASSERT_EQ(line->Segments().size(), 1u);
  TStructuralForcesSegment& segment = *line->Segments()[0];
  EXPECT_EQ(segment.SampleEvaluator().ContourType(), model::ctLinearStructureN);
  const struct {
    model::TContourType Type;
    double Factor;  // times N
  } cases[] = {{model::ctLinearStructureN, 1},
               {model::ctLinearStructureM2, -0.3},
               {model::ctLinearStructureM3, -0.4},
               {model::ctPlaneStructureQ13, 0},
               {model::ctPlaneStructureQ23, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    const auto values = ValuesOf(segment, c.Type);
    ASSERT_GT(values.size(), 4u);
    for (const auto& [point, value] : values) {
      const double n = 100 * Footing3DVertical(-point.Z);
      // Cut points on element borders are moved by 1e-10 of the mesh
      // diagonal into their element before their cut is made.
      EXPECT_NEAR(value, c.Factor * n, 1e-8 * 7200) << "at z = " << point.Z;
    }
  }
  EXPECT_THROW(segment.SampleEvaluator().SetContourType(model::ctPlaneStructureN11), ECrossSection);
  EXPECT_EQ(segment.SampleEvaluator().ContourType(), model::ctPlaneStructureQ23);
}

TEST(StructuralForces, Footing3DInclinedPileMatchesNumpy) {
  // 30 degrees from the vertical: N, M2 and M3 over the tilted plane cut of
  // the box, about unit axes.
  TGeostaticForcesProject project(kFooting3D);
  const TVrkPointRec direction{0.5, 0, -std::sqrt(0.75)};
  const TVrkPointRec start{4.5, 5.2, -0.4};
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> line = project.LineThrough({start, start + 3.5 * direction});
  TStructuralForcesSegment& segment = *line->Segments()[0];
  const auto n = ValuesOf(segment, model::ctLinearStructureN);
  const auto m2 = ValuesOf(segment, model::ctLinearStructureM2);
  const auto m3 = ValuesOf(segment, model::ctLinearStructureM3);
  std::vector<double> input;
  for (const auto& [point, value] : n)
    input.insert(input.end(), {point.X, point.Y, point.Z, direction.X, direction.Y, direction.Z});
  const std::vector<double> reference = CenterLineReference("plane", input);
  ASSERT_EQ(reference.size(), 3 * n.size());
  for (std::size_t i = 0; i < n.size(); ++i) {
    SCOPED_TRACE("z = " + std::to_string(n[i].first.Z));
    EXPECT_NEAR(n[i].second, reference[3 * i], 1e-7 * std::abs(reference[3 * i]));
    EXPECT_NEAR(m2[i].second, reference[3 * i + 1], 1e-7 * std::abs(reference[3 * i]));
    EXPECT_NEAR(m3[i].second, reference[3 * i + 2], 1e-7 * std::abs(reference[3 * i]));
  }
}

TEST(StructuralForces, StepChangeAndThreadsAndMinMax) {
  TGeostaticForcesProject project(kFooting2D);
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> line =
      project.LineThrough({{4, 5.5, 0}, {10, 5.5, 0}, {16, 5.5, 0}});
  ASSERT_EQ(line->Segments().size(), 2u);
  for (auto& segment : line->Segments()) segment->SampleEvaluator().SetContourType(model::ct2DNx);
  TStructuralForcesCenterLinesList list;
  list.Add(line.release());
  double lo = 0, hi = 0;
  ASSERT_TRUE(list.CalcMinMax(lo, hi));
  EXPECT_NEAR(lo, -265, 1e-9 * 300);
  EXPECT_NEAR(hi, -265, 1e-9 * 300);
  TStructuralForcesSegment& segment = *list.Item(0)->Segments()[0];
  const TBaseCrossSection* primary = &segment.GetCrossSection();
  const std::vector<TBaseCrossSection*> secondary = segment.ComputedSecondaryCrossSections();
  // A step change re-evaluates with the same cuts.
  TNotificationCounter counter;
  list.Item(0)->OnInvalidated().AddHandler(TInvalidationEvent::Bind<&TNotificationCounter::Plain>(&counter));
  project.StepChanged.Notify()(1, 0);
  EXPECT_EQ(counter.Count, 2);  // both segments, forwarded by the line
  EXPECT_FALSE(segment.IsCalculated());
  const int prepared = project.Prepared;
  EXPECT_EQ(&segment.GetCrossSection(), primary);
  EXPECT_EQ(segment.ComputedSecondaryCrossSections(), secondary);
  EXPECT_EQ(project.Prepared, prepared + 1);
  // One task gives the same values as all of them.
  std::vector<double> threaded;
  for (const auto& polygon : segment.GetCrossSection().CrossSectionSoilElemList().Items())
    for (const auto& point : polygon->Points()) threaded.push_back(point.GetValue(0));
  TStructuralForcesSettings::MaxParallelLoops = 1;
  segment.SetRadius(0, kUnmeasured);
  std::vector<double> inline_;
  for (const auto& polygon : segment.GetCrossSection().CrossSectionSoilElemList().Items())
    for (const auto& point : polygon->Points()) inline_.push_back(point.GetValue(0));
  TStructuralForcesSettings::MaxParallelLoops = 0;
  EXPECT_EQ(inline_, threaded);
  // Values that are not finite do not make the range.
  auto& points = segment.GetCrossSection().CrossSectionSoilElemList()[0].Points();
  points[0].SetValue(0, std::nan(""));
  points[1].SetValue(0, kUnmeasured);
  points[2].SetValue(0, -300);
  ASSERT_TRUE(list.CalcMinMax(lo, hi));
  EXPECT_EQ(lo, -300);
  EXPECT_NEAR(hi, -265, 1e-9 * 300);
  TStructuralForcesCenterLinesList empty;
  EXPECT_FALSE(empty.CalcMinMax(lo, hi));
}

TEST(StructuralForces, ListXmlRoundTrip) {
  TGeostaticForcesProject project(kFooting3D);
  TStructuralForcesCenterLinesList list;
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> first =
      project.LineThrough({{5.3, 4.6, -0.3}, {5.3, 4.6, -2}, {6, 4.6, -4}});
  first->Segments()[0]->SetRadius(0, 0.75);
  first->Segments()[1]->SetRadius(1, 0);
  list.Add(first.release());
  list.Add(project.LineThrough({{1, 1, -1}, {2, 2, -2}}).release());
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  list.SaveToXML(root);
  std::ostringstream text;
  document.save(text);
  EXPECT_EQ(text.str().find("Radius1=\"0\""), std::string::npos) << "a zero radius is left out";
  EXPECT_NE(text.str().find("Radius0=\"INF\""), std::string::npos);

  pugi::xml_document read;
  ASSERT_TRUE(read.load_string(text.str().c_str()));
  TStructuralForcesCenterLinesList copy;
  copy.LoadFromXML(read.child("Root"), &project.Project.Manager, &project, false);
  ASSERT_EQ(copy.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TStructuralForcesCenterLine& a = *list.Item(i);
    const TStructuralForcesCenterLine& b = *copy.Item(i);
    EXPECT_EQ(a.CenterLineUniqueID(), b.CenterLineUniqueID());
    ASSERT_EQ(a.Segments().size(), b.Segments().size());
    for (std::size_t s = 0; s < a.Segments().size(); ++s) {
      const TStructuralForcesSegment& sa = *a.Segments()[s];
      const TStructuralForcesSegment& sb = *b.Segments()[s];
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(sa.GetPoint(k).X, sb.GetPoint(k).X);
        EXPECT_EQ(sa.GetPoint(k).Z, sb.GetPoint(k).Z);
        EXPECT_EQ(sa.GetRadius(k), sb.GetRadius(k));
      }
      EXPECT_EQ(sa.LocalAxes().Axis2.X, sb.LocalAxes().Axis2.X);
      EXPECT_EQ(sa.LocalAxes().Axis3.Y, sb.LocalAxes().Axis3.Y);
      const auto* segment3D = dynamic_cast<const TCenterLineSegment3D*>(&sb);
      ASSERT_NE(segment3D, nullptr);
      EXPECT_FALSE(segment3D->CrossSectionPlane().has_value());
      EXPECT_EQ(sb.PrimaryFilter(), nullptr);
    }
  }
  EXPECT_EQ(copy.Item(0)->Segments()[0]->GetRadius(0), 0.75);
  EXPECT_EQ(copy.Item(0)->Segments()[0]->GetRadius(1), kUnmeasured);
  // Segments read forward their invalidations through their line.
  TNotificationCounter counter;
  copy.Item(1)->OnInvalidated().AddHandler(TInvalidationEvent::Bind<&TNotificationCounter::Plain>(&counter));
  copy.Item(1)->Segments()[0]->SetPoint(0, {1, 1, -1.5});
  EXPECT_EQ(counter.Count, 1);
  // Removing from an owning list raises the deleted event first.
  TNotificationCounter deleted;
  copy.StructuralForcesCLDeleted().AddHandler(
      TStructuralForcesCenterLineEvent::Bind<&TNotificationCounter::With<TStructuralForcesCenterLine>>(&deleted));
  TStructuralForcesCenterLine* gone = copy.Item(0);
  copy.Remove(gone);
  EXPECT_EQ(deleted.Count, 1);
  EXPECT_EQ(deleted.Last, gone);
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> kept(copy.Extract(copy.Item(0)));
  EXPECT_EQ(deleted.Count, 1);
  EXPECT_EQ(copy.Count(), 0);
}

TEST(StructuralForces, SegmentGenerationModes) {
  TGeostaticForcesProject project(kFooting3D);
  // Repeated points leave no segment; a repeated middle point keeps the
  // axes index of its pair.
  const std::vector<TVrkPointRec> points = {{5, 5, -1}, {5, 5, -1}, {6, 5, -3}};
  objectmodel::TVrkOwned<TCenterLine> centerLine =
      objectmodel::VrkNew<TCenterLine>(&project.Project.Manager, TCenterLineType::cltAutomatic, points,
                                       TCenterLineHelper::CreateLocalAxes(points, true));
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> line =
      objectmodel::VrkNew<TStructuralForcesCenterLine>(&project.Project.Manager, *centerLine);
  line->GenerateSegments(*centerLine, &project, false, std::nullopt, nullptr, nullptr, false);
  ASSERT_EQ(line->Segments().size(), 1u);
  EXPECT_EQ(line->Segments()[0]->LocalAxes().Axis1.X, centerLine->LocalAxes()[1].Axis1.X);
  // End points only: one infinite segment along the fitted axis.
  const std::vector<TVrkPointRec> pile = {{5, 5, -1}, {5, 5, -2}, {5, 5, -3}, {5.5, 5, -3.5}};
  objectmodel::TVrkOwned<TCenterLine> automatic = objectmodel::VrkNew<TCenterLine>(
      &project.Project.Manager, TCenterLineType::cltAutomatic, pile, TCenterLineHelper::CreateLocalAxes(pile, true));
  line->GenerateSegments(*automatic, &project, false, std::nullopt, nullptr, nullptr, true);
  ASSERT_EQ(line->Segments().size(), 1u);
  const auto* single = dynamic_cast<TCenterLineSegment3D*>(line->Segments()[0].get());
  ASSERT_NE(single, nullptr);
  EXPECT_TRUE(single->InitializeAsInfinite());
  EXPECT_EQ(single->GetRadius(0), kUnmeasured);
  EXPECT_NEAR(single->GetPoint(0).X, 5, 1e-9);
  EXPECT_NEAR(single->GetPoint(1).X, 5, 1e-9);
  EXPECT_NEAR(std::abs(single->GetPoint(1).Z - single->GetPoint(0).Z), 2.5, 1e-9);
  // A plane: the plate evaluator and its drawing normals.
  const geometry::TVector4d plane = {0, 1, 0, -5};
  line->GenerateSegments(*centerLine, &project, false, plane, nullptr, nullptr, false);
  TStructuralForcesSegment& plate = *line->Segments()[0];
  EXPECT_EQ(plate.SampleEvaluator().ContourType(), model::ctPlaneStructureN11);
  EXPECT_EQ(plate.GetVisualizationNormal(model::ctPlaneStructureN22).Y, 1);
  EXPECT_EQ(plate.GetVisualizationNormal(model::ctPlaneStructureM11).Y, 0);
  EXPECT_THROW(plate.GetVisualizationNormal(model::ctLinearStructureN), ECrossSection);
  EXPECT_THROW(plate.GetRadius(2), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::results
