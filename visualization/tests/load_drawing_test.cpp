/*
 * Checks how loads are drawn as arrows, outlines and moment arcs, using a fake model in place of a
 * real one. A test adds structures to the fake and sets their vectors, pressures and extents, then
 * calls the drawing, which takes them through the shared context and leaves records in the plot
 * data. The records are read back by type and layer and compared with lengths worked out from the
 * model's diagonal and the display's scale factors. The inputs must be set before the draw call,
 * and records pile up over several calls until the layer is cleared.
 */
#include "visualization/load_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "visualization/tests/structure_draw_fake.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;
using test::RecordsOf;

// Compares within a tolerance, since the drawn points come from chains of products whose rounding
// may differ from the expected ones.
void ExpectLoadPoint(const TVrkPointRec& actual, const TVrkPointRec& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-12);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-12);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-12);
}

class LoadDrawingTest : public ::testing::Test {
 protected:
  // Read from the display in use, so the expected lengths follow its factors and hold no copied
  // number.
  double Factor(model::TScaleGroup group) const { return FDisplay.ScaleFactors().GetScaleFactor(group); }
  // A structure of "count" nodes along x, with one forces record per node.
  template <class T>
  T* Along(std::unique_ptr<T> structure, model::TStructureType type, int count) {
    // The ids depend on type and index only, so two structures of one type ask for the same ids
    // and positions. Tests tell their arrows apart by order, length or count.
    for (int i = 0; i < count; ++i) structure->SetNode(i, FModel.AddNode(100 * type + i, i, 0, 0));
    structure->CreateForces();
    // Ownership passes to the model; the returned pointer is for setting vectors and reading nodes
    // while the fixture lives.
    return FModel.AddStructure(std::move(structure), type);
  }
  std::vector<const plot::TPlotRecArrow*> Arrows() const {
    return RecordsOf<plot::TPlotRecArrow>(FData, plot::layerMain);
  }
  std::vector<const plot::TPlotRecLine*> Lines() const { return RecordsOf<plot::TPlotRecLine>(FData, plot::layerMain); }

  test::TFakeStructureDrawModel FModel;
  TDisplayManager FDisplay{nullptr, TDisplayManProjectData{}, nullptr};
  plot::TColorManager FColors;
  plot::TPlotData FData;
  // Built from the members above and used by the drawing below. Members are constructed in the
  // order of declaration, so moving this up would hand over objects that do not exist yet.
  TStructureDrawContext FContext{FData, FDisplay, FColors, FModel};
  TLoadDrawing FDrawing{FContext};
};

TEST_F(LoadDrawingTest, PointLoadArrowsAreNormalisedByTheModelsExtents) {
  // With extents 10 to 30 a load is drawn at (value - 10) / (30 - 10) of the full length: 30 gives
  // 1, 20 gives 0.5 and 10 gives 0.
  FModel.Extents.SetMinimum(model::mtPointLoad, 10);
  FModel.Extents.SetMaximum(model::mtPointLoad, 30);
  auto* largest = Along(std::make_unique<model::TStructurePointLoad>(1), model::fsPointLoad, 1);
  auto* smallest = Along(std::make_unique<model::TStructurePointLoad>(2), model::fsPointLoad, 1);
  auto* middle = Along(std::make_unique<model::TStructurePointLoad>(3), model::fsPointLoad, 1);
  // Static and dynamic parts add up: 18 + 12 = 30 along -z.
  FModel.SetVector(*largest, *largest->GetNode(0), model::ctF, {0, 0, -18});
  FModel.SetVector(*largest, *largest->GetNode(0), model::ctFdyn, {0, 0, -12});
  FModel.SetVector(*smallest, *smallest->GetNode(0), model::ctF, {10, 0, 0});
  FModel.SetVector(*middle, *middle->GetNode(0), model::ctF, {0, 20, 0});
  FDrawing.DrawPointLoads();

  const auto arrows = Arrows();
  ASSERT_EQ(arrows.size(), 3u);
  const double full = 30 * 0.05 * FModel.Diag * Factor(model::sgLoadPoint);
  // The head touches the node; the tail lies against the force.
  ExpectLoadPoint(arrows[0]->EndPoint(), largest->GetNode(0)->Coord());
  ExpectLoadPoint(arrows[0]->StartPoint(), largest->GetNode(0)->Coord() + TVrkPointRec{0, 0, full});
  // The load at the minimum still leaves a record, an arrow of no length, which is why three are
  // counted.
  ExpectLoadPoint(arrows[1]->StartPoint(), arrows[1]->EndPoint());
  EXPECT_NEAR((arrows[2]->EndPoint() - arrows[2]->StartPoint()).GetVectorLength(), full / 2, 1e-12);
  EXPECT_EQ(arrows[0]->Color(), FColors.GetColor(130));
  EXPECT_EQ(arrows[0]->LineWidth(), 2.0);
  // No moment: no arcs.
  EXPECT_TRUE(FData.GetPlotElementList(plot::layerAboveStructures).empty());
}

TEST_F(LoadDrawingTest, MomentArcsShowTheirSenseAndSize) {
  // Each moment is taken as a share of its own axis' maximum: X is 2 / 8 = 0.25, and Z, static
  // plus dynamic, is (3 + 1) / 8 = 0.5.
  FModel.Extents.SetMaximum(model::mtBendingMomentX, 8);
  FModel.Extents.SetMaximum(model::mtBendingMomentZ, 8);
  auto* load = Along(std::make_unique<model::TStructurePointLoad>(1), model::fsPointLoad, 1);
  FModel.SetVector(*load, *load->GetNode(0), model::ctM, {-2, 0, 3});
  FModel.SetVector(*load, *load->GetNode(0), model::ctMdyn, {0, 0, 1});
  FDrawing.DrawPointLoad(*load);

  // The plot data keeps arcs above the structures.
  const auto arcs = RecordsOf<plot::TPlotRecTorusSegmentWithArrows>(FData, plot::layerAboveStructures);
  // The zero Y component draws nothing.
  ASSERT_EQ(arcs.size(), 2u);
  // An arc spans 0.375 of a turn times its share. The negative one starts at 0 and stops at 33.75
  // degrees; the positive one runs from 112.5 to 180 degrees, so the sense shows in the place as
  // well as in the arrow end.
  constexpr double kTurn = 2 * std::numbers::pi;
  // X: negative, r = 2/8, arrow at the start, about Axis1 (third axis).
  EXPECT_DOUBLE_EQ(arcs[0]->Start(), 0);
  EXPECT_DOUBLE_EQ(arcs[0]->Stop(), 0.375 * kTurn * 0.25);
  EXPECT_TRUE(arcs[0]->FIsStartArrowVisible);
  EXPECT_FALSE(arcs[0]->FIsStopArrowVisible);
  EXPECT_EQ(arcs[0]->Color(), 0x0000FF);
  ExpectLoadPoint(arcs[0]->LocalAxis3(), load->LocalCoords().Axis1);
  // Z: positive, r = 4/8, arrow at the end.
  EXPECT_DOUBLE_EQ(arcs[1]->Start(), 0.625 * kTurn * 0.5);
  EXPECT_DOUBLE_EQ(arcs[1]->Stop(), kTurn * 0.5);
  EXPECT_FALSE(arcs[1]->FIsStartArrowVisible);
  EXPECT_TRUE(arcs[1]->FIsStopArrowVisible);
  EXPECT_EQ(arcs[1]->Color(), 0xFF0000);
  EXPECT_TRUE(arcs[1]->UseSymbolSize());
  EXPECT_DOUBLE_EQ(arcs[1]->Radius(), 0.05);
}

TEST_F(LoadDrawingTest, ForcesRecordsWithoutNodesDrawNothing) {
  FModel.Extents.SetMaximum(model::mtLineLoad, 1);
  auto* line = Along(std::make_unique<model::TStructureLineLoad>(1, 2), model::fsLineLoad, 2);
  // More records than nodes: the extra record has no place to be drawn.
  line->Forces().Add(7);
  auto* point = FModel.AddStructure(std::make_unique<model::TStructurePointLoad>(2), model::fsPointLoad);
  point->Forces().Add(1);  // a record, but the node was never filled in
  FModel.AddStructure(std::make_unique<model::TStructurePrescribedDispl>(3, 1), model::fsPrediscDispl)->Forces().Add(1);
  FDrawing.DrawAll();
  // Both arrows belong to the line load's two nodes. They are recorded although no load vector was
  // set; the extra record and the two structures without nodes add none.
  EXPECT_EQ(Arrows().size(), 2u);
}

TEST_F(LoadDrawingTest, LoadWithoutForcesRecordsDrawsNothing) {
  // Built by hand, because Along would create the forces records. Node, force and extent are all
  // present, so the missing record alone explains the empty layer.
  auto load = std::make_unique<model::TStructurePointLoad>(1);
  load->SetNode(0, FModel.AddNode(1, 0, 0, 0));
  FModel.Extents.SetMaximum(model::mtPointLoad, 1);
  // The vector must be set before the structure is moved into the model, as the pointer is null
  // afterwards.
  FModel.SetVector(*load, *load->GetNode(0), model::ctF, {1, 0, 0});
  FModel.AddStructure(std::move(load), model::fsPointLoad);
  FDrawing.DrawAll();
  EXPECT_TRUE(FData.GetPlotElementList(plot::layerMain).empty());
}

TEST_F(LoadDrawingTest, LineLoadJoinsTheTailsOfItsArrows) {
  FModel.Extents.SetMaximum(model::mtLineLoad, 4);
  auto* load = Along(std::make_unique<model::TStructureLineLoad>(1, 3), model::fsLineLoad, 3);
  // The nodes carry 1, 2 and 3 along -y; the dynamic part below raises the last to 4, the maximum
  // set above.
  for (int i = 0; i < 3; ++i) FModel.SetVector(*load, *load->GetNode(i), model::ctq, {0, -1.0 - i, 0});
  FModel.SetVector(*load, *load->GetNode(2), model::ctqdyn, {0, -1, 0});
  FDrawing.DrawLineLoads();

  const auto arrows = Arrows();
  const auto lines = Lines();
  ASSERT_EQ(arrows.size(), 3u);
  // Three tails are joined by two segments: the outline stays open, unlike that of the prescribed
  // displacements.
  ASSERT_EQ(lines.size(), 2u);
  const double unit = 0.05 * FModel.Diag * Factor(model::sgLoadLine);  // per unit of load, max 4
  for (int i = 0; i < 3; ++i) {
    const double value = i == 2 ? 4 : 1.0 + i;
    // The load points to -y, so each tail lies above its node, at a height proportional to the
    // load: unit, 2 unit and 4 unit.
    ExpectLoadPoint(arrows[i]->StartPoint(), TVrkPointRec{double(i), value * unit, 0});
    ExpectLoadPoint(arrows[i]->EndPoint(), TVrkPointRec{double(i), 0, 0});
  }
  // The largest load is drawn no longer than the model's largest.
  EXPECT_NEAR(arrows[2]->StartPoint().Y, 4 * unit, 1e-12);
  ExpectLoadPoint(lines[0]->StartPoint(), arrows[0]->StartPoint());
  ExpectLoadPoint(lines[1]->EndPoint(), arrows[2]->StartPoint());
  EXPECT_EQ(lines[0]->Color(), FColors.GetColor(131));
}

TEST_F(LoadDrawingTest, PrescribedDisplacementsStartAtTheNodeAndHonourVisibility) {
  FModel.Extents.SetMaximum(model::mtPrescDispl, 2);
  auto* shown = Along(std::make_unique<model::TStructurePrescribedDispl>(1, 2), model::fsPrediscDispl, 2);
  auto* hidden = Along(std::make_unique<model::TStructurePrescribedDispl>(2, 2), model::fsPrediscDispl, 2);
  // The hidden structure has the same node positions as the shown one, so only the count of two
  // arrows tells that it was left out.
  FModel.Hidden.insert(hidden);
  FModel.SetVector(*shown, *shown->GetNode(0), model::ctPrescribedDisplacement, {0, 0, -1});
  // This node has a dynamic part only, which must count like a static one: its length is 2, the
  // full one, against 1 at the first node.
  FModel.SetVector(*shown, *shown->GetNode(1), model::ctPrescribedDisplacementDynamic, {0, 0, -2});
  FModel.Connectivity = true;
  FModel.Offset = {0, 1, 0};
  FDrawing.DrawPrescribedDisplacements();

  const auto arrows = Arrows();
  ASSERT_EQ(arrows.size(), 2u);
  const double full = 2 * 0.05 * FModel.Diag * Factor(model::sgPrescDispl);
  // A connectivity plot draws at the offset positions.
  ExpectLoadPoint(arrows[0]->StartPoint(), {0, 1, 0});
  // Here the tail is at the node and the head moves with the displacement, the reverse of the load
  // arrows.
  ExpectLoadPoint(arrows[0]->EndPoint(), {0, 1, -full / 2});
  ExpectLoadPoint(arrows[1]->EndPoint(), {1, 1, -full});
  // The heads' outline: two points, closed.
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(arrows[0]->Color(), FColors.GetColor(99));
}

TEST_F(LoadDrawingTest, ReactionForcesGrowLinearlyAndNeedTheirEntityShown) {
  auto* small = Along(std::make_unique<model::TStructurePrescribedDispl>(1, 1), model::fsPrediscDispl, 1);
  auto* large = Along(std::make_unique<model::TStructurePrescribedDispl>(2, 1), model::fsPrediscDispl, 1);
  FModel.SetVector(*small, *small->GetNode(0), model::ctReactionForce, {0, 0, 1});
  FModel.SetVector(*large, *large->GetNode(0), model::ctReactionForce, {0, 0, 3});
  // The first call must add nothing, which also lets the second one be counted without clearing
  // the plot data.
  FModel.ReactionForcesShown = false;
  FDrawing.DrawReactionForces();
  EXPECT_TRUE(Arrows().empty());

  FModel.ReactionForcesShown = true;
  FDrawing.DrawReactionForces();
  const auto arrows = Arrows();
  ASSERT_EQ(arrows.size(), 2u);
  // No extents are set: a reaction of 1 is drawn k long and one of 3 is drawn 3k long.
  const double k = 0.05 * FModel.Diag * Factor(model::sgReactionForce);
  ExpectLoadPoint(arrows[0]->StartPoint(), small->GetNode(0)->Coord() - TVrkPointRec{0, 0, k});
  ExpectLoadPoint(arrows[1]->StartPoint(), large->GetNode(0)->Coord() - TVrkPointRec{0, 0, 3 * k});
}

TEST_F(LoadDrawingTest, WaterLoadOutlineCrossesZeroPressureBetweenNodes) {
  auto* load = Along(std::make_unique<model::TStructureWDistLoad2d>(1, 4), model::fsWDistLoad, 4);
  // Nodes at x = 0..3; pressures -2, -1, 3, 0 (suction is under water here).
  const double pressures[] = {-2, -1, 3, 0};
  for (int i = 0; i < 4; ++i) {
    FModel.SetScalar(*load, *load->GetNode(i), model::ctPWater, pressures[i]);
    // The same load at every node, so that only the pressure decides which nodes are drawn.
    FModel.SetVector(*load, *load->GetNode(i), model::ctWaterLoad, {0, -1, 0});
  }
  FDrawing.DrawWaterLoads();

  const auto arrows = Arrows();
  // Nodes 0, 1 and 3 (p < 1e-10) get arrows.
  ASSERT_EQ(arrows.size(), 3u);
  const double k = 0.05 * FModel.Diag * Factor(model::sgWaterLoad);
  ExpectLoadPoint(arrows[0]->StartPoint(), {0, k, 0});
  // The third arrow is that of node 3; node 2, at pressure 3, was passed over.
  ExpectLoadPoint(arrows[2]->EndPoint(), {3, 0, 0});
  // Polygon: tail 0, tail 1, zero between nodes 1 and 2 at t = 1/4, tail 3.
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // Between -1 at x = 1 and 3 at x = 2 the pressure is zero at t = 1 / (1 + 3) = 0.25. There the
  // outline comes down to the structure before it rises to the tail at x = 3.
  ExpectLoadPoint(lines[1]->EndPoint(), {1.25, 0, 0});
  ExpectLoadPoint(lines[2]->EndPoint(), {3, k, 0});
  EXPECT_EQ(lines[0]->Color(), FColors.GetColor(61));
}

TEST_F(LoadDrawingTest, WaterLoadsWithoutWaterOrWithTwoPointsDrawNoOutline) {
  auto* dry = Along(std::make_unique<model::TStructureWDistLoad2d>(1, 2), model::fsWDistLoad, 2);
  // A pressure of 0 earned a node its arrow in the test before, but here no node is below zero, so
  // the whole load is left out.
  FModel.SetScalar(*dry, *dry->GetNode(0), model::ctPWater, 0);
  FModel.SetScalar(*dry, *dry->GetNode(1), model::ctPWater, 5);
  FDrawing.DrawWaterLoad(*dry);
  EXPECT_TRUE(FData.GetPlotElementList(plot::layerMain).empty());

  auto* wet = Along(std::make_unique<model::TStructureWDistLoad2d>(2, 2), model::fsWDistLoad, 2);
  FModel.SetScalar(*wet, *wet->GetNode(0), model::ctPWater, -1);
  FModel.SetScalar(*wet, *wet->GetNode(1), model::ctPWater, -1);
  FDrawing.DrawWaterLoad(*wet);
  EXPECT_EQ(Arrows().size(), 2u);
  // Two tails alone make no water outline, whereas two prescribed displacements do get their
  // closed one.
  EXPECT_TRUE(Lines().empty());

  wet->SetEnabled(false);
  // Without this the two arrows of the former call would still be in the layer and hide the effect
  // of disabling the structure.
  FData.GetPlotElementList(plot::layerMain).clear();
  FDrawing.DrawWaterLoad(*wet);
  EXPECT_TRUE(FData.GetPlotElementList(plot::layerMain).empty());
}

}  // namespace
}  // namespace vrk::visualization
