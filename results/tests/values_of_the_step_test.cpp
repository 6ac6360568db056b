// What cross sections and centre-line segments keep of an evaluation
// belongs to the data model's step: the reference projects loaded at one
// step, a soil section or a centre line evaluated there, the model then
// reloaded at other steps without any step event (as the curves over
// steps move a project): each evaluation asked for again gives the values
// a fresh load of that step gives, and the first step's values again when
// the model comes back. Sections run along element edges and through
// elements; centre lines are read after Invalidate(false), as the curves
// read them, and without it, as a view reads its lines.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "results/centerlines/structural_forces.h"
#include "results/crosssections/cross_section_points.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/tests/center_line_support.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results {
namespace {

using data_loader_testing::kFooting2D;
using data_loader_testing::kFooting3D;
using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;
using geometry::TVrkPointRec;

// The groups every evaluation here reads.
const TResultGroupSet kGroups = {rgStresses, rgSteadyPorePressure, rgExcessPorePressure, rgSaturation,
                                 rgEffectiveSaturation};

int PhaseOf(int step) { return step == 0 ? 0 : (step <= 2 ? 1 : 2); }

// A reference project at a step, answering what segments ask of a project
// and announcing no step changes.
class TSteppedProject : public IStructuralForcesProject {
 public:
  TSteppedProject(const TProjectFiles& files, int step)
      : Project(files, model::TCallType::CalculationResults), Loader(Project.NewLoader()) {
    RegisterCenterLineTypeNames();
    EXPECT_TRUE(Loader->Load(step, PhaseOf(step))) << Loader->LoadProblems();
    LoadGroups();
  }
  // The step reloaded as a step change reloads it, its groups read again.
  void MoveTo(int step) {
    Project.Model->SetPhase(PhaseOf(step));
    ASSERT_TRUE(Loader->Reload(step, PhaseOf(step))) << Loader->LoadProblems();
    LoadGroups();
  }
  TDataModel& DataModel() override { return *Project.Model; }
  void PrepareResultData(std::span<const model::TContourType>) override {}
  runtime::TMulticastEvent<TStructuralForcesStepChanged>* OnStepChanged() override { return nullptr; }

  objectmodel::TVrkOwned<TStructuralForcesCenterLine> LineThrough(const std::vector<TVrkPointRec>& points) {
    return center_line_testing::StructuralForcesLineThrough(points, Project.Manager, *this, Lines);
  }

  TOpenedProjectCopy Project;
  std::unique_ptr<TDataLoader> Loader;
  std::vector<objectmodel::TVrkOwned<TCenterLine>> Lines;

 private:
  void LoadGroups() {
    Project.Model->SetLoadedResultGroups(Project.Model->LoadedResultGroups() + kGroups);
    EXPECT_TRUE(Loader->LoadResultGroups(kGroups)) << Loader->LoadProblems();
  }
};

std::vector<double> PointValues(const TBaseCrossSection& section) {
  std::vector<double> values;
  for (const auto& element : section.CrossSectionSoilElemList())
    for (const TCrossSectionSoilElemPoint& point : element->Points()) values.push_back(point.GetValue(0));
  return values;
}

struct TSectionCase {
  const char* Name;
  const TProjectFiles* Files;
  TVrkPointRec A, B;
  model::TContourType Quantity;
};

TCrossSectionPoints CutOf(const TSectionCase& c) {
  return c.Files->Is3D ? TCrossSectionPoints::Create3DLineCSPoints(c.A, c.B, false)
                       : TCrossSectionPoints::Create2DCSPoints(c.A, c.B, false);
}

// The values of a section made and evaluated afresh on the project.
std::vector<double> FreshSection(TSteppedProject& project, const TSectionCase& c) {
  std::unique_ptr<TBaseCrossSection> section =
      TBaseCrossSection::CreateFromCSPoints(project.DataModel(), 0, CutOf(c), csdmSoil, nullptr);
  section->BuildCrossSectionList(1e-12);
  const model::TContourType types[] = {c.Quantity};
  section->CalculateValuesForCrossSectionSoilElemList(types, false, 0);
  return PointValues(*section);
}

TEST(ValuesOfTheStep, ASectionEvaluatedAgainAfterAnUntoldStepChangeHasThatStepsValues) {
  const TSectionCase cases[] = {
      {"2D along the element edges at y = 5", &kFooting2D, {0, 5, 0}, {20, 5, 0}, model::ctSigyyE},
      {"2D through the elements at y = 5.5", &kFooting2D, {0, 5.5, 0}, {20, 5.5, 0}, model::ctPActive},
      {"3D down the element edges at (4, 4)", &kFooting3D, {4, 4, 0}, {4, 4, -5}, model::ctSigzzE},
      {"3D down through the elements at (5.3, 4.6)", &kFooting3D, {5.3, 4.6, 0}, {5.3, 4.6, -5}, model::ctUtot},
  };
  for (const TSectionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSteppedProject project(*c.Files, 0);
    std::unique_ptr<TBaseCrossSection> section =
        TBaseCrossSection::CreateFromCSPoints(project.DataModel(), 0, CutOf(c), csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    const model::TContourType types[] = {c.Quantity};
    section->CalculateValuesForCrossSectionSoilElemList(types, false, 0);
    const std::vector<double> first = PointValues(*section);
    ASSERT_GT(first.size(), 4u);
    for (const int step : {4, 3, 0}) {
      SCOPED_TRACE("step " + std::to_string(step));
      ASSERT_NO_FATAL_FAILURE(project.MoveTo(step));
      section->CalculateValuesForCrossSectionSoilElemList(types, false, 0);
      TSteppedProject fresh(*c.Files, step);
      EXPECT_EQ(PointValues(*section), FreshSection(fresh, c));
      if (step != 0) {
        EXPECT_NE(PointValues(*section), first) << "the step changes the quantity";
      }
    }
    EXPECT_EQ(PointValues(*section), first);
  }
}

struct TLineCase {
  const char* Name;
  const TProjectFiles* Files;
  std::vector<TVrkPointRec> Points;
  model::TContourType Quantity;
};

std::vector<double> LineValues(TStructuralForcesCenterLine& line, bool invalidate) {
  std::vector<double> values;
  for (const auto& segment : line.Segments()) {
    if (invalidate) segment->Invalidate(false);
    for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
      for (const TCrossSectionSoilElemPoint& point : polygon->Points()) values.push_back(point.GetValue(0));
  }
  return values;
}

std::vector<double> FreshLine(TSteppedProject& project, const TLineCase& c) {
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> line = project.LineThrough(c.Points);
  for (const auto& segment : line->Segments()) segment->SampleEvaluator().SetContourType(c.Quantity);
  return LineValues(*line, false);
}

TEST(ValuesOfTheStep, ACentreLineReadAgainAfterAnUntoldStepChangeHasThatStepsForces) {
  const TLineCase cases[] = {
      {"2D plate along the element edges at y = 5", &kFooting2D, {{4, 5, 0}, {16, 5, 0}}, model::ct2DNx},
      {"2D plate through the elements at y = 5.5",
       &kFooting2D,
       {{4, 5.5, 0}, {10, 5.5, 0}, {16, 5.5, 0}},
       model::ct2DM},
      {"3D pile through the elements at (5.3, 4.6)",
       &kFooting3D,
       {{5.3, 4.6, -0.3}, {5.3, 4.6, -4.7}},
       model::ctLinearStructureN},
      {"3D pile in the sand at (2.5, 2.5)",
       &kFooting3D,
       {{2.5, 2.5, -0.2}, {2.5, 2.5, -1.8}},
       model::ctLinearStructureM2},
  };
  for (const TLineCase& c : cases)
    for (const bool invalidate : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (invalidate ? ", invalidated" : ", as it is"));
      TSteppedProject project(*c.Files, 0);
      objectmodel::TVrkOwned<TStructuralForcesCenterLine> line = project.LineThrough(c.Points);
      for (const auto& segment : line->Segments()) segment->SampleEvaluator().SetContourType(c.Quantity);
      const std::vector<double> first = LineValues(*line, invalidate);
      ASSERT_GT(first.size(), 4u);
      const TBaseCrossSection* primary = &line->Segments()[0]->GetCrossSection();
      for (const int step : {4, 3, 0}) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_NO_FATAL_FAILURE(project.MoveTo(step));
        const std::vector<double> read = LineValues(*line, invalidate);
        TSteppedProject fresh(*c.Files, step);
        EXPECT_EQ(read, FreshLine(fresh, c));
        if (step != 0) {
          EXPECT_NE(read, first) << "the step changes the forces";
        }
      }
      EXPECT_EQ(LineValues(*line, invalidate), first);
      EXPECT_EQ(&line->Segments()[0]->GetCrossSection(), primary) << "the cuts are kept";
    }
}

}  // namespace
}  // namespace vrk::results
