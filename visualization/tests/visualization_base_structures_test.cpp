/*
 * The tests add plates, beams and loads to a fake model and check the records that drawing them
 * leaves in the plot data. Helper functions build each structure on nodes that a separate owner
 * keeps alive, while the model takes over the structure itself. Most tests prepare visibility and
 * colours, run a first draw and then ask for one kind of drawing. Others use a builder of their
 * own, to intercept a step or to leave out the plot data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "model/structures/structure_surfaces.h"
#include "visualization/tests/visualization_base_fakes.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {
namespace {

using base_test::RecordsOf;
using base_test::TScene;
using geometry::TVrkPointRec;

// Nodes owned beside the model, at their given places.
class TBuilderStructureNodes {
 public:
  // The returned pointer stays valid when the vector grows, because the nodes are held through
  // unique_ptr and only those pointers move. The owner must outlive the structures that use its
  // nodes.
  model::TNode* Add(std::int32_t id, const TVrkPointRec& p) {
    return FNodes.emplace_back(std::make_unique<model::TNode>(id, p.X, p.Y, p.Z)).get();
  }

 private:
  std::vector<std::unique_ptr<model::TNode>> FNodes;
};

// A plate on the six-node outline of the triangle (0,0)-(2,0)-(0,2).
model::TStructurePlate* AddBuilderPlate(TScene& scene, TBuilderStructureNodes& nodes, int id) {
  // The outline runs round the edge, so corners and edge middles alternate, with the corners at
  // places 0, 2 and 4.
  const TVrkPointRec outline[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}};
  auto plate = std::make_unique<model::TStructurePlate>(id);
  // Plate 2 gets node ids 20 to 25, so plates with different ids do not share a node id.
  for (int i = 0; i < 6; ++i) plate->SetNode(i, nodes.Add(10 * id + i, outline[i]));
  // Ownership goes to the model. The returned pointer is a plain handle for setting up and
  // checking.
  return scene.Project.Model_.AddStructure(std::move(plate));
}

// A beam of "count" nodes along x at height y.
model::TStructureBeam* AddBuilderBeam(TScene& scene, TBuilderStructureNodes& nodes, int id, int count, double y) {
  auto beam = std::make_unique<model::TStructureBeam>(id);
  // The nodes are one unit apart from x = 0, so three nodes span from 0 to 2. Beam 2 numbers its
  // nodes from 200.
  for (int i = 0; i < count; ++i) beam->SetNode(i, nodes.Add(100 * id + i, {double(i), y, 0}));
  return scene.Project.Model_.AddStructure(std::move(beam));
}

// A point load at "p" with one forces record.
model::TStructurePointLoad* AddBuilderPointLoad(TScene& scene, TBuilderStructureNodes& nodes, int id,
                                                const TVrkPointRec& p) {
  auto load = std::make_unique<model::TStructurePointLoad>(id);
  load->SetNode(0, nodes.Add(1000 + id, p));
  load->CreateForces();
  return scene.Project.Model_.AddStructure(std::move(load));
}

TEST(BuilderStructures, PlatesGoIntoTheBuildersRecordsWithTheirElementSides) {
  TScene scene("basestruct_plates");
  TBuilderStructureNodes nodes;
  model::TStructurePlate* shown = AddBuilderPlate(scene, nodes, 1);
  model::TStructurePlate* hidden = AddBuilderPlate(scene, nodes, 2);
  model::TStructurePlate* coloured = AddBuilderPlate(scene, nodes, 3);
  // Visibility goes by address, so hiding this plate leaves the two others on the same outline
  // visible.
  scene.Visibility.Hidden.insert(hidden);
  scene.Project.Model_.MaterialColors[coloured] = 0x123456;
  scene.FirstDraw();
  TVisualizationBase& vis = *scene.Builder;

  vis.DrawStructures();

  // The visible plates only, in their type's record, each with its own
  // element side, in the colour of its material or else of its type.
  const plot::TPlotRecTris& tris = *vis.StructRecTris(model::fsPlate);
  const int faces = shown->ShapeData()->NrFaces();
  // Two of the three plates are visible. The first fills triangles 0 to faces - 1 and the coloured
  // one starts at index faces, which the checks below rely on.
  ASSERT_EQ(tris.Count(), 2 * faces);
  ASSERT_NE(vis.GetDummyStructureSide(*shown), nullptr);
  EXPECT_EQ(tris.GetElementSide(0), vis.GetDummyStructureSide(*shown));
  EXPECT_EQ(tris.GetElementSide(faces), vis.GetDummyStructureSide(*coloured));
  // This plate has no material colour, so it falls back on the colour slot of its type.
  EXPECT_EQ(tris.GetColorAt(0), scene.Project.Colors.GetColor(24));
  EXPECT_EQ(tris.GetColorAt(faces), 0x123456u);
}

// One point load and one prescribed displacement go through several views. The mesh view must draw
// no arrows, and in the results view the reaction force depends on two separate switches.
TEST(BuilderStructures, LoadsFollowTheKindOfCallAndReactionForcesTheirEntity) {
  TScene scene("basestruct_loads");
  TBuilderStructureNodes nodes;
  base_test::TFakeModel& model = scene.Project.Model_;
  // The maximum equals the size of the load, which makes it the full-length one. It is also why a
  // magnitude of 2 scales to 2 / 4 = 0.5 at the end.
  model.Extents.SetMaximum(model::mtPointLoad, 4);
  model::TStructurePointLoad* load = AddBuilderPointLoad(scene, nodes, 1, {1, 2, 3});
  // Results are looked up by structure, node and quantity. The force points down along z, so its
  // arrow must start above the node.
  model.Deformation.StructureNodeVectors[{load, load->GetNode(0), model::ctF}] = {0, 0, -4};
  // A point load is drawn at the place its results give.
  model.Deformation.StructureNodeVectors[{load, load->GetNode(0), model::ctXYZ}] = {1, 2, 3};
  auto displacement = std::make_unique<model::TStructurePrescribedDispl>(2, 1);
  displacement->SetNode(0, nodes.Add(2000, {5, 0, 0}));
  displacement->CreateForces();
  model::TStructure* prescribed = model.AddStructure(std::move(displacement));
  model.Deformation.StructureNodeVectors[{prescribed, prescribed->GetNode(0), model::ctReactionForce}] = {2, 0, 0};
  scene.FirstDraw();
  TVisualizationBase& vis = *scene.Builder;

  // A mesh view shows no loads.
  scene.Project.Call = model::TCallType::GeneratedMesh;
  vis.DrawStructures();
  EXPECT_TRUE(RecordsOf<plot::TPlotRecArrow>(scene.Data, plot::layerMain).empty());

  // A results view: the point load (the largest of the model: full length,
  // ending at its node), the prescribed displacement (none: an arrow of no
  // length) and its reaction force, while the model has the entity and the
  // view shows it.
  scene.Project.Call = model::TCallType::CalculationResults;
  const double scale = scene.Display.ScaleFactors().GetScaleFactor(model::sgLoadPoint);
  const double reactionScale = scene.Display.ScaleFactors().GetScaleFactor(model::sgReactionForce);
  struct TCase {
    bool HasEntity;
    bool Shown;
    size_t Arrows;
  };
  // The third arrow needs both the entity in the model and its visibility in the view. With either
  // one off, the two other arrows remain.
  for (const TCase& c : {TCase{true, true, 3}, TCase{false, true, 2}, TCase{true, false, 2}}) {
    SCOPED_TRACE(::testing::Message() << "entity " << c.HasEntity << ", shown " << c.Shown);
    plot::TPlotData data;
    // Each case draws into fresh plot data, so its arrows are not added to those of the case
    // before.
    vis.SetPlotData(&data);
    scene.Project.ReactionForces = c.HasEntity;
    scene.Visibility.ReactionForcesShown = c.Shown;
    vis.DrawStructures();
    const auto drawn = RecordsOf<plot::TPlotRecArrow>(data, plot::layerMain);
    ASSERT_EQ(drawn.size(), c.Arrows);
    EXPECT_NEAR(drawn[0]->EndPoint().Z, 3, 1e-12);
    // The arrow starts opposite to the force: for -4 along z the start lies above the end at z =
    // 3. The reaction force of +2 along x likewise starts at an x below 5.
    EXPECT_NEAR(drawn[0]->StartPoint().Z, 3 + 4 * 0.05 * model.Diag * scale, 1e-12);
    if (c.Arrows == 3) {
      EXPECT_NEAR(drawn[2]->StartPoint().X, 5 - 2 * 0.05 * model.Diag * reactionScale, 1e-12);
    }
  }
  EXPECT_NEAR(vis.GetScaledMagnitude(2, model::mtPointLoad, model::sgUndefined), 0.5, 1e-15);
  // The last local plot data is gone once the loop ends, so the builder must be pointed back at
  // the scene's data before it draws again.
  vis.SetPlotData(&scene.Data);
}

// Counts the line structures that reach DrawLineStructure and draws none.
class TLineCountingVisualization : public base_test::TCountingVisualization {
 public:
  using TCountingVisualization::TCountingVisualization;
  // The base method is not called, so a structure that arrives here leaves no pipes behind.
  void DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide*) override {
    LineStructures.push_back(&structure);
  }
  std::vector<const model::TStructure*> LineStructures;
};

// A derived builder can replace the drawing of line structures. Both the general call and the call
// for one type must therefore go through the overridable method.
TEST(BuilderStructures, EveryLineStructureGoesThroughTheBuildersOwnDrawing) {
  TScene scene("basestruct_lines");
  TBuilderStructureNodes nodes;
  model::TStructureBeam* first = AddBuilderBeam(scene, nodes, 1, 3, 0);
  model::TStructureBeam* second = AddBuilderBeam(scene, nodes, 2, 3, 1);
  TLineCountingVisualization vis(scene.Display, scene.Project, &scene.Visibility);
  vis.SetPlotData(&scene.Data);
  vis.Initialize();

  vis.DrawStructures();
  vis.DrawLineStructuresOfType(model::fsBeam);
  // Each of the two calls passes both beams, in the order in which they were added.
  const std::vector<const model::TStructure*> expected = {first, second, first, second};
  EXPECT_EQ(vis.LineStructures, expected);
  EXPECT_TRUE(RecordsOf<plot::TPlotRecPipe>(scene.Data, plot::layerStructures).empty());

  // The base's own drawing: n - 1 pipes per beam.
  scene.Builder->DrawLineStructuresOfType(model::fsBeam);
  // Two beams of three nodes give two pipes each. The overriding builder left none in the same
  // plot data, so all four come from this call.
  EXPECT_EQ(RecordsOf<plot::TPlotRecPipe>(scene.Data, plot::layerStructures).size(), 4u);
}

TEST(BuilderStructures, StructureNodesFollowTheViewsNodeVisibility) {
  TScene scene("basestruct_nodes");
  TBuilderStructureNodes nodes;
  model::TStructureBeam* beam = AddBuilderBeam(scene, nodes, 1, 3, 0);
  scene.Visibility.Hidden.insert(beam->GetNode(1));
  scene.FirstDraw();
  // The collection is added before drawing, since the structure nodes are written into it.
  plot::TPlotRecNodeCollection* collection = scene.Data.AddNodeCollection(plot::layerGeo, false);

  scene.Builder->DrawStructureNodes();
  // The hidden middle node is skipped without leaving a gap, so the last node takes index 1.
  ASSERT_EQ(collection->Count(), 2);
  EXPECT_EQ(collection->GetSymbolNode(0).Node(), beam->GetNode(0));
  EXPECT_EQ(collection->GetSymbolNode(1).Node(), beam->GetNode(2));
}

TEST(BuilderStructures, DrawingNeedsPlotDataButColoursDoNot) {
  TScene scene("basestruct_noplot");
  TBuilderStructureNodes nodes;
  model::TStructureBeam* beam = AddBuilderBeam(scene, nodes, 1, 2, 0);
  scene.Project.Model_.MaterialColors[beam] = 0x00AA00;
  // This builder is initialised but never receives plot data. Colours must still work, as they
  // depend on the structure and the project alone.
  base_test::TCountingVisualization vis(scene.Display, scene.Project, &scene.Visibility);
  vis.Initialize();

  EXPECT_EQ(vis.GetStructureColor(*beam), 0x00AA00u);
  beam->SetEnabled(false);
  // A disabled structure takes colour slot 30 even though it has a material colour.
  EXPECT_EQ(vis.GetStructureColor(*beam), scene.Project.Colors.GetColor(30));
  // Catching by hand allows the message text to be compared. Without an exception, FAIL ends the
  // test.
  try {
    vis.DrawStructures();
    FAIL() << "drawn without plot data";
  } catch (const EVisualizationError& e) {
    EXPECT_STREQ(e.what(), "Structures cannot be drawn: the view has no plot data");
  }
}

}  // namespace
}  // namespace vrk::visualization
