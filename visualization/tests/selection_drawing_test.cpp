// Selected structures and curve points in the selection layer, highlighted
// items in the interaction layer.
#include <gtest/gtest.h>

#include "model/mesh/shape_data.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "visualization/tests/visualization_base_fakes.h"

namespace vrk::visualization::base_test {
namespace {

// Tests that depend on labels add or remove this flag themselves, so none of them relies on the
// display's default.
constexpr int kSelectionLabelsFlag = 75;

// Three nodes on the x axis, a beam and a plate through them, and one
// stress point; node 1 is a curve point before the calculation, node 2
// and the stress point after it.
class SelectionDrawing : public ::testing::Test {
 protected:
  // The six nodes get x = 0 to 5 with y alternating between 0 and 0.5, so the plate's nodes do not
  // lie on one line. The beam uses the first three of the same nodes. Node IDs start at 1 while
  // list indices start at 0, so node 2 is NodeList[1] at x = 1.
  SelectionDrawing() : FScene("selection"), FBeam(1), FPlate(2) {
    TFakeModel& model = FScene.Project.Model_;
    for (int i = 0; i < 6; ++i) model.NodeList.Add(i, 0.5 * (i % 2), 0);
    for (int i = 0; i < 3; ++i) FBeam.SetNode(i, &model.NodeList[i]);
    for (int i = 0; i < 6; ++i) FPlate.SetNode(i, &model.NodeList[i]);
    model.StressPoints[5] = std::make_unique<model::TStressPoint>(5, 1, 2, 3);
    // The model keeps ownership; this pointer stays valid only while entry 5 remains in the map.
    FStressPoint = model.StressPoints[5].get();

    TSelectionManager& selection = FScene.Project.Selection;
    // The mode must be set before a point is added, because it decides which curve-point list
    // receives the point. "A *" therefore goes to the pre-calculation list, and "B", "K" and the
    // unlabelled third node go to the post-calculation list.
    selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
    AddCurvePoint(model::TPointVariant(&model.NodeList[0]), model::cpcoPreCalc, "A *");
    selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
    AddCurvePoint(model::TPointVariant(&model.NodeList[1]), model::cpcoPostCalc, "B");
    AddCurvePoint(model::TPointVariant(FStressPoint), model::cpcoPostCalc, "K");
    // A chosen point the project has no curve point for is not drawn.
    selection.Add(model::TNodeStressPoint(model::TPointVariant(&model.NodeList[2])));
  }

  // Selects the point and registers its label with the project; drawing needs both. ASSERT_TRUE
  // needs a function returning void, so it sits here and not in the constructor, and a refused
  // point leaves without registering a label.
  void AddCurvePoint(const model::TPointVariant& point, model::TCurvePointCalcOrigin origin, const char* label) {
    model::TNodeStressPoint entry(point);
    ASSERT_TRUE(FScene.Project.Selection.Add(entry));
    // The key is the address of the node or stress point itself, not of the local entry, which is
    // gone when the helper returns. The origin is part of the key, so one point could have a
    // different label before and after the calculation.
    const void* item =
        entry.IsNode() ? static_cast<const void*>(entry.Node()) : static_cast<const void*>(entry.StressPoint());
    FScene.Project.CurvePoints[{item, origin}] = label;
  }

  // The kind is passed apart from the structure, so a test can present the same beam as a beam, a
  // well or a drain.
  static model::T3DElemSide SideOf(const model::TStructure& structure, model::TModelComponentType kind) {
    model::T3DElemSide side(kind, structure.ID());
    side.SetStructure(&structure, structure.ID(), 0);
    return side;
  }

  // Declared first, so it is destroyed last: the beam and the plate hold pointers to nodes owned
  // by the scene's model.
  TScene FScene;
  model::TStructureBeam FBeam;
  model::TStructurePlate FPlate;
  model::TStressPoint* FStressPoint = nullptr;
};

// The post-calculation modes draw the pre-calculation points too, and draw them first: "A *" stays
// and "B" follows it. The label vectors are compared in order, so a change in drawing order fails
// here as well.
TEST_F(SelectionDrawing, CurvePointsFollowTheNodeSelectionMode) {
  struct {
    TNodeSelectionMode Mode;
    std::vector<std::string> NodeLabels;
    int StressPoints;
  } cases[] = {
      {TNodeSelectionMode::nsmNone, {}, 0},
      {TNodeSelectionMode::nsmPreCalc, {"A *"}, 0},
      {TNodeSelectionMode::nsmPostCalc, {"A *", "B"}, 1},
      {TNodeSelectionMode::nsmPostCalcStructures, {"A *", "B"}, 1},
  };
  FScene.Display.FlagManager()->AddGeometryFlag(kSelectionLabelsFlag);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    // Emptied before each case so that the counts cover only the records of that case's own
    // drawing.
    FScene.Data.GetPlotElementList(plot::layerSelection).clear();
    FScene.Project.Selection.SetNodeSelectionMode(c.Mode);
    FScene.Builder->DrawSelection();
    std::vector<std::string> labels;
    for (const auto* node : RecordsOf<plot::TPlotRecSymbolNodeSelected>(FScene.Data, plot::layerSelection))
      labels.push_back(node->Script());
    EXPECT_EQ(labels, c.NodeLabels);
    const auto stressPoints = RecordsOf<plot::TPlotRecSymbolStressPointSelected>(FScene.Data, plot::layerSelection);
    // An assertion and not an expectation, since the lines below index the first record.
    ASSERT_EQ(static_cast<int>(stressPoints.size()), c.StressPoints);
    if (c.StressPoints) {
      EXPECT_EQ(stressPoints[0]->Script(), "K");
      EXPECT_DOUBLE_EQ(stressPoints[0]->Position().Z(), 3);
    }
  }
}

// Without the flag the point is still drawn, but with an empty script and its text switched off.
// Node 1 at x = 0 is the only pre-calculation point, hence the single record.
TEST_F(SelectionDrawing, LabelsOnlyWithTheSelectionLabelsFlag) {
  FScene.Display.FlagManager()->RemoveGeometryFlag(kSelectionLabelsFlag);
  FScene.Project.Selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
  FScene.Builder->DrawSelection();
  auto nodes = RecordsOf<plot::TPlotRecSymbolNodeSelected>(FScene.Data, plot::layerSelection);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]->Script(), "");
  EXPECT_FALSE(nodes[0]->Text());
  EXPECT_EQ(nodes[0]->Position().X(), 0);
}

// Counts how often the drawing asks the model for a stress point's soil element, not where the
// symbol ends up. With the initial explode factor no query is made; with factor 2 the one drawn
// stress point needs one.
TEST_F(SelectionDrawing, ExplodedStressPointsMoveWithTheirElement) {
  FScene.Project.Selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  FScene.Builder->DrawSelection();
  EXPECT_EQ(FScene.Project.Model_.StressPointSoilQueries, 0);
  FScene.Display.SetExplodeFactor(2);
  FScene.Builder->DrawSelection();
  EXPECT_EQ(FScene.Project.Model_.StressPointSoilQueries, 1);
}

TEST_F(SelectionDrawing, SelectedStructuresOnlyWhenVisible) {
  TSelectionManager& selection = FScene.Project.Selection;
  // Keeps curve points out of the layer, so that an empty list really means that the beam was not
  // drawn.
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmNone);
  selection.AddElement(SideOf(FBeam, model::esBeam));
  FScene.Visibility.Hidden.insert(&FBeam);
  FScene.Builder->DrawSelection();
  EXPECT_TRUE(FScene.Data.GetPlotElementList(plot::layerSelection).empty());

  // The beam stayed selected while hidden, so showing it again is enough to get it drawn.
  FScene.Visibility.Hidden.clear();
  FScene.Builder->DrawSelection();
  const auto pipes = RecordsOf<plot::TPlotRecPipeSelected>(FScene.Data, plot::layerSelection);
  // A beam of three nodes gives two pipes, one between each pair of neighbours; the second runs
  // from x = 1 to x = 2.
  ASSERT_EQ(pipes.size(), 2u);
  EXPECT_DOUBLE_EQ(pipes[1]->StartPoint().X, 1);
  EXPECT_DOUBLE_EQ(pipes[1]->EndPoint().X, 2);
  EXPECT_DOUBLE_EQ(pipes[0]->LineWidth(), 2.5);
}

TEST_F(SelectionDrawing, HighlightsByModelComponent) {
  TSelectionManager& selection = FScene.Project.Selection;
  FScene.Display.FlagManager()->AddGeometryFlag(kSelectionLabelsFlag);
  // A node or stress point is looked up by its ID, and an ID that is not found draws nothing. For
  // structures the component kind decides: the beam that gives two pipes as esBeam gives none as
  // esWell or esDrain. The plate's expected count comes from its shape data, one triangle per
  // face.
  const struct {
    const char* Name;
    model::T3DElemSide Side;
    std::size_t Nodes, StressPoints, Pipes, Triangles;
  } cases[] = {
      {"node 2", model::T3DElemSide(model::esNode, 2), 1, 0, 0, 0},
      {"node beyond the mesh", model::T3DElemSide(model::esNode, 99), 0, 0, 0, 0},
      {"node 0", model::T3DElemSide(model::esNode, 0), 0, 0, 0, 0},
      {"stress point", model::T3DElemSide(model::esStressPoint, 5), 0, 1, 0, 0},
      {"unknown stress point", model::T3DElemSide(model::esStressPoint, 6), 0, 0, 0, 0},
      {"beam", SideOf(FBeam, model::esBeam), 0, 0, 2, 0},
      {"plate", SideOf(FPlate, model::esPlate), 0, 0, 0, static_cast<std::size_t>(FPlate.ShapeData()->NrFaces())},
      {"well", SideOf(FBeam, model::esWell), 0, 0, 0, 0},
      {"drain", SideOf(FBeam, model::esDrain), 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FScene.Data.GetPlotElementList(plot::layerInteraction).clear();
    // The new list replaces the previous one; otherwise node 2 of the first case would be drawn
    // again in the second.
    selection.SetHighLightElements({c.Side});
    FScene.Builder->DrawHighlights();
    const auto nodes = RecordsOf<plot::TPlotRecSymbolNodeSelected>(FScene.Data, plot::layerInteraction);
    EXPECT_EQ(nodes.size(), c.Nodes);
    for (const auto* node : nodes) {
      // Highlighted nodes have no text even though the label flag is set.
      EXPECT_FALSE(node->Text());
      EXPECT_DOUBLE_EQ(node->Position().X(), 1);
    }
    EXPECT_EQ(RecordsOf<plot::TPlotRecSymbolStressPointSelected>(FScene.Data, plot::layerInteraction).size(),
              c.StressPoints);
    EXPECT_EQ(RecordsOf<plot::TPlotRecPipeSelected>(FScene.Data, plot::layerInteraction).size(), c.Pipes);
    EXPECT_EQ(RecordsOf<plot::TPlotRecTriangleSelected>(FScene.Data, plot::layerInteraction).size(), c.Triangles);
    // The sum over all four kinds shows that no record of another type has entered the layer.
    EXPECT_EQ(FScene.Data.GetPlotElementList(plot::layerInteraction).size(),
              c.Nodes + c.StressPoints + c.Pipes + c.Triangles);
  }
  // A hidden structure is not highlighted either.
  FScene.Data.GetPlotElementList(plot::layerInteraction).clear();
  // The same plate drew its faces in the table above, so an empty layer here comes from the hiding
  // alone.
  FScene.Visibility.Hidden.insert(&FPlate);
  selection.SetHighLightElements({SideOf(FPlate, model::esPlate)});
  FScene.Builder->DrawHighlights();
  EXPECT_TRUE(FScene.Data.GetPlotElementList(plot::layerInteraction).empty());
}

}  // namespace
}  // namespace vrk::visualization::base_test
