// The curve data of structure views: structures grouped by their plane
// (rounded once to 1e-10), one curve of node values per structure, one list
// per step.
#include "visualization/structure_curve_data.h"

#include <gtest/gtest.h>

#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "visualization/tests/structure_scene.h"

namespace vrk::visualization::structure_test {
namespace {

// A two-node plate from (x0, 0, z) to (x0 + 1, 0, z), local axis 3 given.
model::TStructure& Plate(TStructureScene& scene, double x0, double z, const TVrkPointRec& axis3, double value) {
  auto& plate = scene.Add(std::make_unique<model::TStructurePlate2D>(scene.Project.Model_.Structures.Count() + 1, 2),
                          {&scene.Node(x0, 0, z), &scene.Node(x0 + 1, 0, z)}, kX, kY, axis3);
  for (const model::TNode* node : plate.Nodes()) scene.Results.NodeValues[{&plate, node->ID(), model::ct2DM}] = value;
  return plate;
}

std::vector<const model::TStructure*> All(TStructureScene& scene) {
  std::vector<const model::TStructure*> all;
  for (int i = 0; i < scene.Project.Model_.Structures.Count(); ++i)
    all.push_back(scene.Project.Model_.Structures.Items(i));
  return all;
}

TEST(StructureCurveData, PlatesShareAGroupOnlyInOnePlaneWithOneAxis) {
  TStructureScene scene(false, model::ct2DM, {model::esPlate});
  Plate(scene, 0, 0, kZ, 1);          // plane z = 0, axis +z
  Plate(scene, 2, 0, kZ, 2);          // the same plane and axis
  Plate(scene, 4, 0, {0, 0, -1}, 3);  // the opposite axis
  Plate(scene, 6, 1, kZ, 4);          // a parallel plane
  Plate(scene, 8, 1e-11, kZ, 5);      // 1e-11 from the first: the same
  const std::vector<TStructureCurveGroup> groups =
      CreateCrossSectionCurveGeometry(scene.Results, All(scene), nullptr, false, model::ct2DM, 0);
  ASSERT_EQ(groups.size(), 3u);
  ASSERT_EQ(groups[0].Segments.size(), 3u);
  EXPECT_EQ(groups[0].Segments[1][0].Value, 2);
  EXPECT_EQ(groups[0].Segments[2][1].Value, 5);
  EXPECT_EQ(groups[1].Segments.size(), 1u);
  EXPECT_EQ(groups[1].Plane[2], -1);
  EXPECT_EQ(groups[2].Segments.size(), 1u);
  EXPECT_EQ(groups[2].Plane[3], -1);
  // One curve point per node, at the node.
  EXPECT_EQ(groups[0].Segments[0].size(), 2u);
  EXPECT_EQ(groups[0].Segments[0][1].Position.X, 1);
  // Keys on one grid: equal keys whatever the order, 1e-10 apart not.
  EXPECT_EQ(PlaneKeyOf({0, 0, 1, 2e-11}), PlaneKeyOf({0, 0, 1, -2e-11}));
  EXPECT_NE(PlaneKeyOf({0, 0, 1, 0}), PlaneKeyOf({0, 0, 1, 1e-10}));
}

TEST(StructureCurveData, HiddenStructuresAndPilesInElasticSoilAreLeftOutAndEveryStepHasItsEntry) {
  TStructureScene scene(true, model::ctLinearStructureTskin, {model::esEmbeddedPile});
  auto pile = std::make_unique<model::TStructureEmbeddedPile>(1);
  pile->SetNrNodes(2);
  auto& elastic = scene.Add(std::move(pile), {&scene.Node(0, 0, 0), &scene.Node(0, 0, -1)}, kZ, kX, kY);
  auto second = std::make_unique<model::TStructureEmbeddedPile>(2);
  second->SetNrNodes(2);
  auto& hidden = scene.Add(std::move(second), {&scene.Node(1, 0, 0), &scene.Node(1, 0, -1)}, kZ, kX, kY);
  scene.Results.InElasticSoil.insert(&elastic);
  scene.Visibility.Hidden.insert(&hidden);
  EXPECT_TRUE(CreateCrossSectionCurveGeometry(scene.Results, All(scene), &scene.Visibility, true,
                                              model::ctLinearStructureTskin, 0)
                  .empty());
  // Along the normal force the pile in elastic soil counts.
  EXPECT_EQ(
      CreateCrossSectionCurveGeometry(scene.Results, All(scene), &scene.Visibility, true, model::ctLinearStructureN, 0)
          .size(),
      1u);
  std::vector<std::int32_t> visited;
  const TStructureCurveDataFactory factory = CreateLinearStructuresCrossSectionCurveDataFactory(
      scene.Results, All(scene), &scene.Visibility, true, 0,
      [&visited](std::int32_t step, model::TContourType) { visited.push_back(step); });
  const auto steps = factory({3, 1, 2}, model::ctLinearStructureN);
  EXPECT_EQ(visited, (std::vector<std::int32_t>{3, 1, 2}));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].size(), 1u);
}

// A structure the step does not hold active is left out of that step's
// curves, which have no value of it (not 0); a step with none active has
// no group at all.
TEST(StructureCurveData, AStructureNotActiveAtAStepIsLeftOutThere) {
  TStructureScene scene(false, model::ct2DM, {model::esPlate});
  model::TStructure& installedLater = Plate(scene, 0, 0, kZ, 1);
  model::TStructure& removedLater = Plate(scene, 1, 0, kZ, 2);
  const TStructureCurveDataFactory factory = CreateLinearStructuresCrossSectionCurveDataFactory(
      scene.Results, All(scene), nullptr, false, 0, [&](std::int32_t step, model::TContourType) {
        installedLater.SetEnabled(step >= 1);
        removedLater.SetEnabled(step <= 1);
      });
  const auto steps = factory({2, 0, 1, 3}, model::ct2DM);
  ASSERT_EQ(steps.size(), 4u);
  const auto values = [](const std::vector<TStructureCurveGroup>& groups) {
    std::vector<double> values;
    for (const TStructureCurveGroup& group : groups)
      for (const auto& segment : group.Segments)
        for (const TStructureCurvePoint& point : segment) values.push_back(point.Value);
    return values;
  };
  EXPECT_EQ(values(steps[0]), (std::vector<double>{1, 1})) << "step 2";
  EXPECT_EQ(values(steps[1]), (std::vector<double>{2, 2})) << "step 0";
  EXPECT_EQ(values(steps[2]), (std::vector<double>{1, 1, 2, 2})) << "step 1";
  EXPECT_EQ(values(steps[3]), (std::vector<double>{1, 1})) << "step 3";
  installedLater.SetEnabled(false);
  removedLater.SetEnabled(false);
  EXPECT_TRUE(CreateCrossSectionCurveGeometry(scene.Results, All(scene), nullptr, false, model::ct2DM, 0).empty());
}

}  // namespace
}  // namespace vrk::visualization::structure_test
