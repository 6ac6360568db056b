// What the 2D structure builder draws, read back from the plot-data dump:
// diagrams split at their zero crossing, the legend range with its first
// found extremes and half-size automatic scale, displayed positions (updated
// mesh, deformed mesh, interface offsets), capacity lines, foot forces
// (none for a foot that names no node),
// local axes, markers and node symbols; and the filled area of a diagram
// against its integral computed apart.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines_2d.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/structure_scene.h"

namespace vrk::visualization::structure_test {
namespace {

using model::ct2DM;
using model::ct2DNx;

// A straight 2D plate of two nodes along x, value "a" at its first node and
// "b" at its last.
struct TPlateScene : TStructureScene {
  explicit TPlateScene(model::TContourType contourType = ct2DNx)
      : TStructureScene(false, contourType, {model::esPlate}) {
    A = &Node(0, 0);
    B = &Node(2, 0);
    Plate = &Add(std::make_unique<model::TStructurePlate2D>(1, 2), {A, B}, kX, kY, kZ);
  }
  void SetValues(double a, double b, model::TContourType contourType = ct2DNx) {
    Results.NodeValues[{Plate, A->ID(), contourType}] = a;
    Results.NodeValues[{Plate, B->ID(), contourType}] = b;
  }
  model::TNode* A;
  model::TNode* B;
  model::TStructurePlate2D* Plate;
};

// A group object for the local-axes test.
struct TGroup : model::TStructureGroupBase {};

TEST(Structures2DDiagram, ASignChangeGivesTwoTrianglesMeetingOnTheAxisAtTheMiddle) {
  TPlateScene scene;
  scene.SetValues(10, -10);
  scene.SetScale(0.1);
  scene.Show({0});
  scene.Build(plot::ptDistribution);
  const std::string tris =
      plot::DumpPlotRec(*scene.Builder2D->DeformationResultTris(), plot::layerGeo, scene.DumpOptions())[1] + "\n" +
      plot::DumpPlotRec(*scene.Builder2D->DeformationResultTris(), plot::layerGeo, scene.DumpOptions())[2];
  EXPECT_EQ(tris,
            "  tri c=clPositive s=-: (1 0 0) (0 1 0) (0 0 0)\n"
            "  tri c=clNegative s=-: (2 0 0) (2 -1 0) (1 0 0)");
  EXPECT_EQ(scene.Builder2D->DeformationResultTris()->Count(), 2);
  // The base line carries the plate's side (plate kind, list place 0).
  const std::vector<std::string> pipes = scene.DumpLines("TPlotRecPipe");
  ASSERT_EQ(pipes.size(), 1u);
  EXPECT_NE(pipes[0].find("w=3 s=19:0: (0 0 0) (2 0 0)"), std::string::npos) << pipes[0];
  // The markers sit half a hundredth of the diagonal beyond the diagram's
  // ends: "+" at the maximum (node A), "-" at the minimum (node B).
  const std::vector<std::string> texts = scene.DumpLines("TPlotRecText");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("\"-\" size=14 bg=clMinMaxBg: (2 -1.05 0)"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("\"+\" size=12 bg=clMinMaxBg: (0 1.05 0)"), std::string::npos) << texts[1];
}

TEST(Structures2DDiagram, FilledAreaEqualsTheScaledIntegralOfTheLinearValues) {
  // Values and scale chosen so that every drawn point is exact in single
  // precision: the records store floats.
  TStructureScene scene(false, ct2DNx, {model::esPlate});
  const double xs[] = {0, 2, 4, 6, 8};
  const double values[] = {12, 4, -4, -24, 8};
  std::vector<model::TNode*> nodes;
  for (double x : xs) nodes.push_back(&scene.Node(x, 0));
  for (int i = 0; i + 1 < 5; ++i) {
    auto& plate = scene.Add(std::make_unique<model::TStructurePlate2D>(i + 1, 2), {nodes[i], nodes[i + 1]}, kX, kY, kZ);
    scene.Results.NodeValues[{&plate, nodes[i]->ID(), ct2DNx}] = values[i];
    scene.Results.NodeValues[{&plate, nodes[i + 1]->ID(), ct2DNx}] = values[i + 1];
  }
  scene.SetScale(0.25);
  scene.Show({0, 1, 2, 3});
  scene.Build(plot::ptDistribution);
  std::ostringstream script;
  script << "import re\ntris = '''\n";
  for (const std::string& line :
       plot::DumpPlotRec(*scene.Builder2D->DeformationResultTris(), plot::layerGeo, scene.DumpOptions()))
    script << line << "\n";
  script << "'''\n"
            "area = 0.0\n"
            "for line in tris.splitlines():\n"
            "    p = [list(map(float, m.split())) for m in re.findall(r'\\(([^)]*)\\)', line)]\n"
            "    if len(p) == 3:\n"
            "        area += 0.5 * abs(np.cross(np.subtract(p[1], p[0]), np.subtract(p[2], p[0]))[2])\n"
            "xs = [0, 2, 4, 6, 8]\nvs = [12, 4, -4, -24, 8]\nintegral = 0.0\n"
            "for i in range(4):\n"
            "    a, b, h = vs[i], vs[i + 1], xs[i + 1] - xs[i]\n"
            "    if a * b < 0:\n"
            "        t = abs(a) / (abs(a) + abs(b))\n"
            "        integral += 0.5 * abs(a) * t * h + 0.5 * abs(b) * (1 - t) * h\n"
            "    else:\n"
            "        integral += 0.5 * (abs(a) + abs(b)) * h\n"
            "print(area, 0.25 * integral)\n";
  const auto result = test_support::RunNumpy(script.str());
  if (!result) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(result->size(), 2u);
  EXPECT_NEAR((*result)[0], (*result)[1], 1e-9);
  EXPECT_GT((*result)[0], 0);
}

TEST(Structures2DRange, TheFirstFoundExtremeWinsAndTheScaleIsHalfTheUsualOne) {
  TStructureScene scene(false, ct2DM, {model::esPlate});
  model::TNode* a = &scene.Node(0, 0);
  model::TNode* b = &scene.Node(1, 0);
  model::TNode* c = &scene.Node(2, 0);
  auto& first = scene.Add(std::make_unique<model::TStructurePlate2D>(1, 2), {a, b}, kX, kY, kZ);
  auto& second = scene.Add(std::make_unique<model::TStructurePlate2D>(2, 2), {b, c}, kX, kY, kZ);
  scene.Results.NodeValues[{&first, a->ID(), ct2DM}] = -6;
  scene.Results.NodeValues[{&first, b->ID(), ct2DM}] = 5;
  scene.Results.NodeValues[{&second, b->ID(), ct2DM}] = 5;
  scene.Results.NodeValues[{&second, c->ID(), ct2DM}] = NAN;
  // The second plate comes first in the view: its node b holds the maximum.
  scene.Show({1, 0});
  scene.Build(plot::ptDistribution);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 5);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), 2);
  EXPECT_EQ(scene.Display.MeshPointNumberMaxValue(), b->ID());
  EXPECT_EQ(scene.Display.MinDisplayedValue(), -6);
  EXPECT_EQ(scene.Display.ElementNumberMinValue(), 1);
  // Reference r = max(|5|, |-6|, |5 - -6|) = 11, taken at half.
  plot::TScaleFactorManager expected(10);
  expected.SetAutoScaleFactor(model::sgMoment, 5.5);
  EXPECT_EQ(scene.Display.ScaleFactors().GetScaleFactorOfType(model::sgMoment, plot::stAutoScaling),
            expected.GetScaleFactorOfType(model::sgMoment, plot::stAutoScaling));
  std::vector<double> values;
  scene.Builder2D->GetValues(values);
  EXPECT_EQ(values, (std::vector<double>{5, -6, 5}));
}

TEST(Structures2DRange, NothingToShowGivesTheStartValuesAndNoMarkers) {
  TPlateScene scene;
  scene.SetValues(NAN, NAN);
  scene.Show({0});
  scene.Build(plot::ptDistribution);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 1e100);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), -1e100);
  EXPECT_EQ(scene.Display.MeshPointNumberMinValue(), -1);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), -1);
  EXPECT_TRUE(scene.DumpLines("TPlotRecText").empty());
  plot::TScaleFactorManager expected(10);
  expected.SetAutoScaleFactor(model::sgMoment, 1e100);
  EXPECT_EQ(scene.Display.ScaleFactors().GetScaleFactorOfType(model::sgMoment, plot::stAutoScaling),
            expected.GetScaleFactorOfType(model::sgMoment, plot::stAutoScaling));

  // A marker needs a distance between the node and the diagram's end: an
  // extreme of 0 draws none.
  TPlateScene zero;
  zero.SetValues(0, -3);
  zero.Show({0});
  zero.Build(plot::ptDistribution);
  const std::vector<std::string> texts = zero.DumpLines("TPlotRecText");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\"-\""), std::string::npos);
}

TEST(Structures2DPositions, UpdatedMeshDeformedMeshAndInterfaceOffsets) {
  {
    TPlateScene scene;
    scene.SetValues(1, 1);
    scene.Project.Model_.Updated = true;
    scene.B->SetUpdatedCoord({2, 0.5, 0});
    scene.Results.NodeVectors[{scene.Plate, scene.B->ID(), model::ctUtot}] = {0, 1, 0};
    scene.Show({0});
    scene.Build(plot::ptNone);
    EXPECT_NE(scene.DumpLines("TPlotRecPipe")[0].find(": (0 0 0) (2 0.5 0)"), std::string::npos);
    // The deformed mesh shown: coordinates plus the scaled displacement.
    scene.Display.SetShowDeformedMesh(true);
    scene.Display.ScaleFactors().SetScalingType(model::sgDeformation, plot::stManualScaling);
    scene.Display.ScaleFactors().SetScaleFactorOfType(model::sgDeformation, plot::stManualScaling, 2);
    scene.Build(plot::ptNone);
    EXPECT_NE(scene.DumpLines("TPlotRecPipe")[0].find(": (0 0 0) (2 2 0)"), std::string::npos);
  }
  // Interfaces first: an interface with linked nodes goes back along its
  // normal, the plate after it along its connectivity vector; a view whose
  // first structure is the plate offsets nothing.
  TStructureScene scene(false, model::ctInterfaceEffectiveNormalStress, {model::esPlate, model::esInterface});
  model::TNode* a = &scene.Node(0, 0);
  model::TNode* b = &scene.Node(2, 0);
  auto interfaceOwned = std::make_unique<model::TStructureInterface2D>(1, 2);
  interfaceOwned->SetHasLinkedNodes(true);
  auto& interface = scene.Add(std::move(interfaceOwned), {a, b}, kX, kY, kZ);
  auto& plate = scene.Add(std::make_unique<model::TStructurePlate2D>(1, 2), {a, b}, kX, kY, kZ);
  scene.Results.NodeVectors[{&plate, a->ID(), model::ctCUtot}] = {0, 3, 0};
  scene.Results.NodeVectors[{&plate, b->ID(), model::ctCUtot}] = {0, 3, 0};
  plot::TScaleFactorManager& scales = scene.Display.ScaleFactors();
  scales.SetScalingType(model::sgConnectivityPlot, plot::stManualScaling);
  scales.SetScaleFactorOfType(model::sgConnectivityPlot, plot::stManualScaling, 0.5);
  scene.Show({0, 1});
  scene.Build(plot::ptNone);
  const TVrkPointRec normal = interface.GetNormalAtNode(a);
  const std::vector<std::string> pipes = scene.DumpLines("TPlotRecPipe");
  ASSERT_EQ(pipes.size(), 2u);
  EXPECT_NE(pipes[0].find(": (0 " + plot::DumpNumber(-0.5 * normal.Y) + " 0)"), std::string::npos) << pipes[0];
  EXPECT_NE(pipes[1].find(": (0 1.5 0) (2 1.5 0)"), std::string::npos) << pipes[1];
  scene.Show({1, 0});
  scene.Build(plot::ptNone);
  for (const std::string& pipe : scene.DumpLines("TPlotRecPipe"))
    EXPECT_NE(pipe.find(": (0 0 0) (2 0 0)"), std::string::npos) << pipe;
}

TEST(Structures2DDecorations, CapacityLinesOnlyStrictlyAboveEightyFivePercent) {
  // Capacity of the moment Mp (1 - |N| / Np); of the axial force Np (1 -
  // |M| / Mp), Np when Mp is 0 and Mp when Np is 0.
  const struct {
    model::TContourType Shown;
    double Np, Mp, M, N, Value;
    bool Lines;
  } cases[] = {
      {ct2DM, 100, 50, 0, 0, 42.5, false},                                       // exactly 0.85 of 50
      {ct2DM, 100, 50, 0, 0, 42.6, true},                                        // above it
      {ct2DM, 100, 50, 0, 50, 21.2, false},                                      // 0.85 of 25
      {ct2DM, 100, 50, 0, 50, 21.3, true},   {ct2DM, 0, 50, 0, 50, 42.6, true},  // Np 0: capacity Mp
      {ct2DNx, 100, 0, 20, 0, 85.5, true},  // Mp 0: capacity Np, no division by zero
      {ct2DNx, 100, 0, 20, 0, 85, false},    {ct2DNx, 100, 50, 25, 0, 42.6, true},  // Np (1 - 25 / 50) = 50
      {ct2DNx, 100, 50, 25, 0, 42.5, false},
  };
  for (const auto& c : cases) {
    TPlateScene scene(c.Shown);
    scene.Results.Strengths[scene.Plate] = {false, c.Np, c.Mp};
    scene.SetValues(c.M, c.M, ct2DM);
    scene.SetValues(c.N, c.N, ct2DNx);
    scene.SetValues(c.Value, 0, c.Shown);
    scene.Show({0});
    scene.Build(plot::ptDistribution);
    const std::vector<std::string> dashed = scene.DumpLines("ps=1");
    EXPECT_EQ(dashed.size(), c.Lines ? 2u : 0u) << c.Value << " " << c.Np << " " << c.Mp;
  }
  // An elastic plate has capacity 0: any moment puts both lines on the
  // plate's own line.
  TPlateScene elastic(ct2DM);
  elastic.SetValues(0.001, 0, ct2DM);
  elastic.Show({0});
  elastic.Build(plot::ptDistribution);
  const std::vector<std::string> dashed = elastic.DumpLines("ps=1");
  ASSERT_EQ(dashed.size(), 2u);
  for (const std::string& line : dashed) EXPECT_NE(line.find(": (0 0 0) (2 0 0)"), std::string::npos) << line;
}

TEST(Structures2DDecorations, FootForcesFromJustAboveTheLimitAndAxesOncePerPlaneGroup) {
  for (const double force : {1e-10, 1.1e-10}) {
    TStructureScene scene(false, ct2DNx, {model::esEmbeddedPileRow});
    model::TNode* a = &scene.Node(0, 0);
    model::TNode* b = &scene.Node(0, -2);
    auto owned = std::make_unique<model::TStructureEmbeddedBeam>(1, 2);
    owned->SetChainNo(4);
    scene.Add(std::move(owned), {a, b}, {0, -1, 0}, kX, kZ);
    scene.Results.FootN[4] = force;
    scene.Results.FootNode[4] = b->ID();
    scene.Show({0});
    scene.Build(plot::ptDistribution);
    EXPECT_EQ(scene.DumpLines("TPlotRecArrow").size(), force > 1e-10 ? 1u : 0u) << force;
    EXPECT_EQ(scene.DumpLines("kN/m").size(), force > 1e-10 ? 1u : 0u) << force;
  }
  {
    // Three chains above the limit: a foot node of the model draws its
    // arrow and label; a foot naming no node, or none at all, draws nothing.
    TStructureScene feet(false, ct2DNx, {model::esEmbeddedPileRow});
    for (int chain = 4; chain <= 6; ++chain) {
      model::TNode* top = &feet.Node(chain, 0);
      model::TNode* foot = &feet.Node(chain, -2);
      auto owned = std::make_unique<model::TStructureEmbeddedBeam>(chain, 2);
      owned->SetChainNo(chain);
      feet.Add(std::move(owned), {top, foot}, {0, -1, 0}, kX, kZ);
      feet.Results.FootN[chain] = 10;
      if (chain == 4) feet.Results.FootNode[chain] = foot->ID();
    }
    feet.Results.FootNode[5] = 9999;
    ASSERT_EQ(feet.Project.Model_.NodeList.Get(9999), nullptr);
    feet.Show({0, 1, 2});
    feet.Build(plot::ptDistribution);
    const std::vector<std::string> arrows = feet.DumpLines("TPlotRecArrow");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NE(arrows[0].find("(4 -2 0)"), std::string::npos) << arrows[0];
    EXPECT_EQ(feet.DumpLines("kN/m").size(), 1u);
  }
  TStructureScene scene(false, ct2DM, {model::esPlate});
  scene.Display.FlagManager()->AddGeometryFlag(62);
  TGroup wall, floor;
  std::vector<model::TNode*> nodes;
  for (int i = 0; i < 4; ++i) nodes.push_back(&scene.Node(i, 0));
  for (int i = 0; i < 3; ++i) {
    auto owned = std::make_unique<model::TStructurePlate2D>(i + 1, 2);
    owned->SetSmallGroup(i < 2 ? static_cast<model::TStructureGroupBase*>(&wall) : &floor);
    scene.Add(std::move(owned), {nodes[i], nodes[i + 1]}, kX, kY, kZ);
  }
  scene.Show({0, 1, 2});
  scene.Build(plot::ptNone);
  // Two groups: two arrows and two labels each.
  EXPECT_EQ(scene.DumpLines("TPlotRecArrow").size(), 4u);
  EXPECT_EQ(scene.DumpLines("\"1\"").size(), 2u);
  EXPECT_EQ(scene.DumpLines("\"2\"").size(), 2u);
}

TEST(Structures2DSet, NumbersOutsideTheModelAreSkippedAndHitsFindTheirStructure) {
  TPlateScene scene;
  scene.SetValues(2, 4);
  scene.Show({7, 0, -1, 0});
  ASSERT_EQ(scene.Builder2D->Structures().size(), 2u);
  EXPECT_EQ(scene.Builder2D->Structures()[0], scene.Plate);
  EXPECT_NE(scene.Builder2D->GetDummyElementSide(*scene.Plate), nullptr);
  scene.Build(plot::ptDistribution);

  THitData node;
  node.ComponentType = model::esNode;
  node.Node = scene.B;
  scene.Builder2D->ProcessHitData(node);
  EXPECT_EQ(node.Structure, scene.Plate);
  const model::TContourType shown[] = {ct2DNx};
  EXPECT_EQ(scene.Builder2D->GetHitDataContourTypeValues(node, shown)[0], 4);
  THitData onPlate;
  onPlate.ComponentType = model::esPlate;
  onPlate.Structure = scene.Plate;
  onPlate.Location = {0.5, 0, 0};
  scene.Builder2D->ProcessHitData(onPlate);
  EXPECT_NEAR(scene.Builder2D->GetHitDataContourTypeValues(onPlate, shown)[0], 2.5, 1e-12);
  THitData elsewhere;
  elsewhere.ComponentType = model::esNode;
  elsewhere.Node = &scene.Node(5, 5);
  scene.Builder2D->ProcessHitData(elsewhere);
  EXPECT_EQ(elsewhere.Structure, nullptr);
  EXPECT_TRUE(std::isnan(scene.Builder2D->GetHitDataContourTypeValues(elsewhere, shown)[0]));
}

TEST(Structures2DPlot, NodeLabelsAndSymbolsAndWhatEachPlotTypeDraws) {
  TPlateScene scene;
  scene.SetValues(1.23456, -2);
  scene.Visibility.Hidden.insert(scene.B);
  scene.Show({0});
  scene.Build(plot::ptNodeLabels);
  // Labels on every node, hidden ones too.
  const std::vector<std::string> labels = scene.DumpLines("  node ");
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_NE(labels[0].find("script=\"1.235\""), std::string::npos) << labels[0];
  scene.Build(plot::ptDistribution);
  EXPECT_EQ(scene.DumpLines("  node ").size(), 1u);
  // Shadings are no plot of structures in 2D.
  scene.Build(plot::ptShadings);
  EXPECT_TRUE(scene.DumpLines("TPlotRecPipe").empty());
  // A single-node structure: no line, but its node.
  TStructureScene single(false, ct2DNx, {model::esPlate});
  single.Add(std::make_unique<model::TStructurePlate2D>(1, 1), {&single.Node(1, 1)}, kX, kY, kZ);
  single.Show({0});
  single.Build(plot::ptDistribution);
  EXPECT_TRUE(single.DumpLines("TPlotRecPipe").empty());
  EXPECT_EQ(single.DumpLines("  node ").size(), 1u);
}

}  // namespace
}  // namespace vrk::visualization::structure_test
