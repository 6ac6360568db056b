// The rows of the hint box for each kind of hovered item, and when its
// stress chart shows.
#include "views/hint_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_surfaces.h"
#include "reports/report_information.h"
#include "reports/rich_text_conversions.h"

namespace vrk::views {
namespace {

// A project whose quantities answer from a table (NaN when absent).
struct THintProject {
  // A test fills this table with the quantities its project should have. A type left out reads as
  // NaN, which makes its row disappear.
  std::map<model::TContourType, double> Values;
  std::optional<THintMaterial> Material;
  THintBoxSource Source;
  // The callbacks capture this and look at the members when called, so a test may change Values or
  // Material after construction. For the same reason a project must not be copied, as the copy's
  // callbacks would still read the first object.
  explicit THintProject(bool is3D, model::TCalculationType calc = model::calPlastic) {
    Source.Is3D = is3D;
    Source.CalculationType = calc;
    Source.DistanceUnit = "m";
    Source.GetContourResults = [this](model::TContourType type, int) {
      const auto it = Values.find(type);
      return it == Values.end() ? std::nan("") : it->second;
    };
    // Every unit has the same text, so the tests do not depend on a unit system.
    Source.UnitText = [](model::TUnitType) { return std::string("u"); };
    Source.HitMaterial = [this](const visualization::THitData&) { return Material; };
  }
};

// Lists the first text of the direct children only; deeper rows need a call on the child itself. A
// child without texts makes at(0) throw and fails the test.
std::vector<std::string> Captions(const THintInfoNode& node) {
  std::vector<std::string> captions;
  for (const auto& child : node.Children) captions.push_back(child->Texts.at(0));
  return captions;
}

using TStrings = std::vector<std::string>;

TEST(HintInfo, NodeRowsByDimensionAndCalculationType) {
  // The coordinates are all different, so a row showing the wrong axis would be noticed.
  model::TNode node(12, 1.5, -2.25, 3);
  visualization::THitData hit;
  hit.ComponentType = model::esNode;
  hit.Node = &node;
  {
    THintProject project(false, model::calInitial);
    // Displacements are supplied on purpose: their group must be missing because of the initial
    // phase and not for lack of values.
    project.Values = {{model::ctUx, 0.1}, {model::ctUy, 0.2}};
    const THintTree tree = BuildHintTree(project.Source, hit, nullptr, 0);
    EXPECT_EQ(tree.Description, "Node data");
    ASSERT_EQ(Captions(tree.Root), TStrings{"Node data"}) << "no displacements in an initial phase";
    const THintInfoNode& title = *tree.Root.Children[0];
    EXPECT_EQ(Captions(title), (TStrings{"Node number", "X", "Y"})) << "no Z in 2D";
    EXPECT_EQ(title.Children[0]->Texts, (TStrings{"Node number", "12"}));
    // A row holds its caption, its value and, for a coordinate, the unit. Here Y is -2.25,
    // formatted with the same call and the same argument 4 as in the code under test.
    EXPECT_EQ(title.Children[2]->Texts, (TStrings{"Y", reports::FloatToRichText(-2.25, 4), "m"}));
    EXPECT_EQ(title.Children[2]->TextTypes[1], THintTextType::ttGorvan);
  }
  {
    THintProject project(true);
    project.Values = {{model::ctUx, 0.1}, {model::ctUz, 0.3}, {model::ctUtot, 0.5}};  // Uy missing: no row
    const THintTree tree = BuildHintTree(project.Source, hit, nullptr, 0);
    ASSERT_EQ(Captions(tree.Root), (TStrings{"Node data", "Displacements"}));
    EXPECT_EQ(Captions(*tree.Root.Children[0]), (TStrings{"Node number", "X", "Y", "Z"}));
    const THintInfoNode& moved = *tree.Root.Children[1];
    // Three of the four displacements have values. With Uy skipped the rows close up, so index 1
    // is Uz with 0.3 and index 2 is the total with 0.5.
    ASSERT_EQ(moved.Children.size(), 3u);
    EXPECT_EQ(moved.Children[1]->Texts[1], reports::FloatToRichText(0.3, 4));
    EXPECT_EQ(moved.Children[2]->Texts[1], reports::FloatToRichText(0.5, 4));
  }
}

TEST(HintInfo, CurrentValueGroupFollowsTheReport) {
  model::TNode node(3, 0, 0, 0);
  visualization::THitData hit;
  hit.ComponentType = model::esNode;
  hit.Node = &node;
  // The initial phase hides the displacement group, so the total displacement of 0.75 can show up
  // only through the report's current value.
  THintProject project(true, model::calInitial);
  project.Values = {{model::ctUtot, 0.75}};
  reports::TReportInformation empty;
  empty.SetOutputType(reports::otImage);
  EXPECT_EQ(Captions(BuildHintTree(project.Source, hit, &empty, 0).Root), TStrings{"Node data"})
      << "a report without scalars gives no group";
  reports::TReportInformation report;
  report.SetOutputType(reports::otImage);
  // This scalar contour is the one difference from the empty report above, and it is what brings
  // the group in.
  report.SetScalarContour(0, model::ctUtot);
  const THintTree tree = BuildHintTree(project.Source, hit, &report, 0);
  ASSERT_EQ(Captions(tree.Root), (TStrings{"Node data", "Current value"}));
  EXPECT_EQ(tree.Root.Children[1]->Children.at(0)->Texts[1], reports::FloatToRichText(0.75, 4));
  // Without values the contour reads as NaN and its row is left out, which leaves the group with
  // nothing to show.
  project.Values.clear();
  EXPECT_EQ(Captions(BuildHintTree(project.Source, hit, &report, 0).Root), TStrings{"Node data"})
      << "a group that stays empty is removed";
}

TEST(HintInfo, StressPointValuesWithUndrainedCaptionsAndCohesionOnlyWithFriction) {
  model::TStressPoint point(77, 1, 2, 3);
  // The element is created from the one-based index 5, and the box must show that same 5.
  model::TSoilElem2D6Node soil(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(5));
  visualization::THitData hit;
  hit.ComponentType = model::esStressPoint;
  hit.StressPoint = &point;
  hit.SoilElem = &soil;
  THintProject project(false);
  // Five quantities are given, so five rows are expected below, one for each.
  project.Values = {{model::ctE, 1e4},
                    {model::ctC, 12},
                    {model::ctSigmaEffective1, -10},
                    {model::ctSigmaEffective2, -20},
                    {model::ctSigmaEffective3, -30}};
  THintMaterial material;
  material.HasFrictionStrength = true;
  // The undrained flag changes the captions of stiffness and cohesion, which are the first two
  // rows.
  material.IsUndrainedC = true;
  project.Material = material;
  THintTree tree = BuildHintTree(project.Source, hit, nullptr, 0);
  ASSERT_EQ(Captions(tree.Root), (TStrings{"Stress point data", "Stress point values"}));
  EXPECT_EQ(Captions(*tree.Root.Children[0]), (TStrings{"Stress point number", "Soil element number", "X", "Y"}));
  EXPECT_EQ(tree.Root.Children[0]->Children[1]->Texts[1], "5");
  const TStrings values = Captions(*tree.Root.Children[1]);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], "E_u#");
  EXPECT_EQ(values[1], "s_u#");

  material.HasFrictionStrength = false;  // linear elastic: no cohesion row
  // The project holds a copy of the material, so the changed flag takes effect only after it is
  // assigned again.
  project.Material = material;
  tree = BuildHintTree(project.Source, hit, nullptr, 0);
  // The cohesion of 12 is still in the table, but without friction strength its row goes and five
  // rows become four.
  EXPECT_EQ(Captions(*tree.Root.Children[1]).size(), 4u);
}

TEST(HintInfo, StructureSoilMaterialPointAndNothing) {
  model::TStructurePlate plate(4);
  visualization::THitData hit;
  hit.ComponentType = model::esPlate;
  hit.Structure = &plate;
  // A structure has no single position, so X and Y come from the location of the hit.
  hit.Location = {1, 2, 0};
  THintProject project(false);
  THintTree tree = BuildHintTree(project.Source, hit, nullptr, 0);
  EXPECT_EQ(tree.Description, "Structure data");
  EXPECT_EQ(Captions(*tree.Root.Children[0]), (TStrings{"Structure type", "Structure number", "X", "Y"}));
  EXPECT_EQ(tree.Root.Children[0]->Children[1]->Texts[1], "4");

  model::TSoilElem2D6Node soil(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(9));
  // Reset before each new case, so pointers from the previous hit cannot influence the next tree.
  hit = {};
  hit.ComponentType = model::esSoil_Triangle_2D;
  hit.SoilElem = &soil;
  tree = BuildHintTree(project.Source, hit, nullptr, 0);
  EXPECT_EQ(tree.Description, "Soil data");
  EXPECT_EQ(tree.Root.Children[0]->Children[0]->Texts, (TStrings{"Soil element number", "9"}));

  hit = {};
  hit.ComponentType = kMaterialPointComponent;
  hit.MaterialPoint = 31;
  hit.Location = {4, 6, 0};
  // The point started at (1, 2) and is now at (4, 6), which gives displacements of 3 and 4.
  project.Source.MaterialPointInitialPosition = [](std::uint64_t) { return geometry::TVrkPointRec{1, 2, 0}; };
  tree = BuildHintTree(project.Source, hit, nullptr, 0);
  // The table of values is empty here, yet the group of point values is expected too.
  ASSERT_EQ(Captions(tree.Root), (TStrings{"MPM point data", "MPM point displacement", "MPM point values"}));
  EXPECT_EQ(Captions(*tree.Root.Children[0]),
            (TStrings{"MPM point number", "X (Original position)", "Y (Original position)", "X (Current position)",
                      "Y (Current position)"}));
  const THintInfoNode& moved = *tree.Root.Children[1];
  // Two components and the total, in that order; the third row is the length of the displacement.
  ASSERT_EQ(moved.Children.size(), 3u);
  EXPECT_EQ(moved.Children[2]->Texts[1], reports::FloatToRichText(5, 4)) << "|(3, 4)| = 5";

  hit = {};
  // The type says node but the pointer is null. The tree must come back empty and the null must
  // not be followed.
  hit.ComponentType = model::esNode;  // no node
  tree = BuildHintTree(project.Source, hit, nullptr, 0);
  EXPECT_TRUE(tree.Root.Children.empty());
}

// Three conditions have to hold together for the chart: a stress point, a view of results and a
// known material. Each one is broken in turn.
TEST(HintInfo, ChartOnlyForPointsWithMaterialInResultsViews) {
  model::TStressPoint point(1, 0, 0, 0);
  model::TNode node(1, 0, 0, 0);
  visualization::THitData pointHit;
  pointHit.ComponentType = model::esStressPoint;
  pointHit.StressPoint = &point;
  visualization::THitData nodeHit;
  nodeHit.ComponentType = model::esNode;
  nodeHit.Node = &node;
  THintProject project(true);
  // A default material is enough, as the chart depends on there being one and not on its flags.
  project.Material = THintMaterial{};
  struct TCase {
    model::TCallType Call;
    bool Shown;
  };
  // Final and intermediate results show the chart; the generated mesh and the plain preview do
  // not.
  for (const TCase c :
       {TCase{model::TCallType::CalculationResults, true}, TCase{model::TCallType::GeneratedMesh, false},
        TCase{model::TCallType::PreviewIntermediateResults, true}, TCase{model::TCallType::Preview, false}}) {
    project.Source.CallType = c.Call;
    EXPECT_EQ(HintShowsChart(project.Source, pointHit), c.Shown) << static_cast<int>(c.Call);
    // The node is tried with the same call type and material, so its kind alone rules the chart
    // out.
    EXPECT_FALSE(HintShowsChart(project.Source, nodeHit));
  }
  project.Source.CallType = model::TCallType::CalculationResults;
  // The call type goes back to one that showed the chart above, which leaves the missing material
  // as the only cause.
  project.Material.reset();
  EXPECT_FALSE(HintShowsChart(project.Source, pointHit)) << "no material";
}

}  // namespace
}  // namespace vrk::views
