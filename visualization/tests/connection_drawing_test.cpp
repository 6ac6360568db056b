/*
 * Draws connections between small hand-made beams and plates and reads back the records placed in
 * one plot layer. The fixture ties a fake model, a display manager, colours and plot data together
 * in one context, which the builders receive. Helpers add parts to the model and pick records of
 * one type out of the layer. One test draws through DrawConnections, which takes the connections
 * from the model; the other drawing tests hand a connection straight to its builder. Node symbols
 * for beam-plate and plate-plate connections land in a node collection that the fixture adds
 * before anything is drawn.
 */
#include "visualization/connection_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "reports/flag_manager.h"
#include "visualization/tests/structure_draw_fake.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;
using test::RecordsOf;

// Turned frames leave rounding errors, so points are compared to within 1e-12 per axis and not
// exactly.
void ExpectConnectionPoint(const TVrkPointRec& actual, const TVrkPointRec& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-12);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-12);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-12);
}

class ConnectionDrawingTest : public ::testing::Test {
 protected:
  ConnectionDrawingTest()
      : FDisplay(nullptr, TDisplayManProjectData{}, reports::TFlagManager::Create<reports::TFlagManager>(5, true)) {
    SetHinge(true);
    FNodes = FData.AddNodeCollection(plot::layerAboveStructures, false);
  }
  // Replaces the whole flag set, so switching the hinge off leaves no geometry flag on.
  void SetHinge(bool on) {
    FDisplay.FlagManager()->SetGeometryFlags(on ? reports::TGeometryFlagSet{73} : reports::TGeometryFlagSet{});
  }
  // A three-node line from "from" in steps of "step".
  model::TStructureBeam* Line(int id, const TVrkPointRec& from, const TVrkPointRec& step) {
    auto beam = std::make_unique<model::TStructureBeam>(id);
    for (int i = 0; i < 3; ++i) {
      const TVrkPointRec p = from + double(i) * step;
      beam->SetNode(i, FModel.AddNode(10 * id + i, p.X, p.Y, p.Z));
    }
    return FModel.AddStructure(std::move(beam), model::fsBeam);
  }
  // A flat six-node plate numbered along its outline: corners (0,0,0),
  // (2,0,0), (0,2,0).
  model::TStructurePlate* Plate(int id) {
    auto plate = std::make_unique<model::TStructurePlate>(id);
    // Corners sit at indices 0, 2 and 4 and the edge midpoints at 1, 3 and 5, so neighbours on the
    // outline are neighbours in number, with 5 followed by 0. The position does not depend on the
    // id: plates made here lie on top of each other.
    const TVrkPointRec outline[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; ++i) plate->SetNode(i, FModel.AddNode(100 * id + i, outline[i].X, outline[i].Y, 0));
    return FModel.AddStructure(std::move(plate), model::fsPlate);
  }
  // Tests pick records by index, so the order in which a builder adds its arrows is part of what
  // they check. The same goes for the tori and pipes below.
  std::vector<const plot::TPlotRecArrow*> Arrows() const {
    return RecordsOf<plot::TPlotRecArrow>(FData, plot::layerAboveStructures);
  }
  std::vector<const plot::TPlotRecTorusSegmentWithArrows*> Tori() const {
    return RecordsOf<plot::TPlotRecTorusSegmentWithArrows>(FData, plot::layerAboveStructures);
  }
  std::vector<const plot::TPlotRecPipe*> Pipes() const {
    return RecordsOf<plot::TPlotRecPipe>(FData, plot::layerAboveStructures);
  }

  test::TFakeStructureDrawModel FModel;
  TDisplayManager FDisplay;
  plot::TColorManager FColors;
  plot::TPlotData FData;
  TStructureDrawContext FContext{FData, FDisplay, FColors, FModel};
  // Borrowed from FData. A test that clears the layer has to add a new collection and set this
  // again.
  plot::TPlotRecNodeCollection* FNodes;
};

TEST_F(ConnectionDrawingTest, FactoryPicksTheBuilderByConnectionKind) {
  const TPlotDataBuilderConnectionsFactory factory(FContext);
  const model::TStructureConnectionBeamPlate beamPlate;
  const model::TStructureConnectionPlatePlate platePlate;
  const model::TStructureConnectionPlatePlate2D platePlate2D;
  EXPECT_NE(dynamic_cast<TConnectionBeamPlateBuilder*>(factory.GetBuilder(beamPlate).get()), nullptr);
  EXPECT_NE(dynamic_cast<TConnectionPlatePlateBuilder*>(factory.GetBuilder(platePlate).get()), nullptr);
  EXPECT_NE(dynamic_cast<TConnectionPlatePlateBuilder2D*>(factory.GetBuilder(platePlate2D).get()), nullptr);
  // A beam is not a connection, so the factory has no builder for it. The exception is caught by
  // hand because its text, which names the class, is checked too.
  const model::TStructureBeam beam(1);
  try {
    factory.GetBuilder(beam);
    FAIL() << "no error";
  } catch (const EPlotDataBuilderNotFound& e) {
    EXPECT_STREQ(e.what(), "No TPlotDataBuilder-class found for 'TStructureBeam'");
  }
}

TEST_F(ConnectionDrawingTest, BeamPlateShowsFreeAndFixedDirections) {
  auto* plate = Plate(1);
  auto* beam = Line(2, {0, 0, 0}, {0, 0, 1});
  auto connection = std::make_unique<model::TStructureConnectionBeamPlate>();
  // Both nodes lie at the origin, and the beam leaves the plate from its first node, which is one
  // of its ends.
  model::TConnectionNodePair& pair = connection->AddNodePair(plate->GetNode(0), beam->GetNode(0));
  pair.SetReferencePart(plate);
  pair.SetCustomPart(beam);
  // 1 marks a free direction and 0 a fixed one. Here direction 1 may translate and direction 2 may
  // rotate, so arrow 0 and torus 1 get colours of their own while the fixed ones checked share
  // colour 30.
  pair.TranslationFreedom = {1, 0, 0};
  pair.RotationFreedom = {0, 1, 0};
  auto* drawn = FModel.AddStructure(std::move(connection), model::fsHingePoint);
  DrawConnections(FContext);

  // Reference node first, then the custom node.
  ASSERT_EQ(FNodes->Count(), 2);
  EXPECT_EQ(FNodes->GetSymbolNode(0).Node(), plate->GetNode(0));
  EXPECT_EQ(FNodes->GetSymbolNode(0).Color(), FColors.GetColor(137));
  EXPECT_DOUBLE_EQ(FNodes->GetSymbolNode(0).RelativeSize(), 1.1);
  EXPECT_EQ(FNodes->GetSymbolNode(1).Color(), FColors.GetColor(136));
  // The beam runs towards +z from the shared point, and the custom symbol's normal points the
  // opposite way.
  EXPECT_DOUBLE_EQ(FNodes->GetSymbolNode(1).Normal().Z(), -1);

  // The frame's first axis turns onto the beam (+z): e1 = z, e2 = y, e3 = -x.
  const auto arrows = Arrows();
  ASSERT_EQ(arrows.size(), 3u);
  ExpectConnectionPoint(arrows[0]->EndPoint(), {0, 0, 0.25});
  ExpectConnectionPoint(arrows[1]->EndPoint(), {0, 0.25, 0});
  ExpectConnectionPoint(arrows[2]->EndPoint(), {-0.25, 0, 0});
  EXPECT_EQ(arrows[0]->Color(), FColors.GetColor(125));
  EXPECT_EQ(arrows[1]->Color(), FColors.GetColor(30));
  EXPECT_TRUE(arrows[0]->UseSymbolSize());
  EXPECT_TRUE(arrows[0]->FIndependentRadius);
  EXPECT_EQ(arrows[0]->LineWidth(), 2.6);
  const auto tori = Tori();
  // Three again, as with the arrows: a beam-plate connection shows its fixed directions too.
  ASSERT_EQ(tori.size(), 3u);
  EXPECT_EQ(tori[0]->Color(), FColors.GetColor(30));
  EXPECT_EQ(tori[1]->Color(), FColors.GetColor(126));
  // Direction 2 turns about e2 with the axes (e3, e1, e2), each 0.25 x the mesh diagonal.
  ExpectConnectionPoint(tori[1]->LocalAxis1(), {-2.5, 0, 0});
  ExpectConnectionPoint(tori[1]->LocalAxis3(), {0, 2.5, 0});
  EXPECT_DOUBLE_EQ(tori[1]->Radius(), 0.25);

  // Without the hinge flag only the node symbols remain; an invisible
  // connection draws nothing.
  FData.GetPlotElementList(plot::layerAboveStructures).clear();
  // Clearing the layer removed the old collection along with the glyphs, so FNodes needs a new one
  // before the next draw.
  FNodes = FData.AddNodeCollection(plot::layerAboveStructures, false);
  SetHinge(false);
  DrawConnections(FContext);
  EXPECT_EQ(FNodes->Count(), 2);
  EXPECT_TRUE(Arrows().empty());
  EXPECT_TRUE(Tori().empty());
  FModel.Hidden.insert(drawn);
  DrawConnections(FContext);
  // The layer was not cleared after the previous draw, so 2 means that the hidden connection added
  // nothing; drawn again, it would have made 4.
  EXPECT_EQ(FNodes->Count(), 2);
}

TEST_F(ConnectionDrawingTest, BeamPlateNeedsTheEndOfTheBeam) {
  auto* plate = Plate(1);
  // The line starts at z = -1, which puts its middle node, index 1, at the origin on the plate's
  // corner. The positions match, but the node is not an end of the beam, and the builder adds
  // nothing.
  auto* beam = Line(2, {0, 0, -1}, {0, 0, 1});
  model::TStructureConnectionBeamPlate connection;
  model::TConnectionNodePair& pair = connection.AddNodePair(plate->GetNode(0), beam->GetNode(1));
  pair.SetReferencePart(plate);
  pair.SetCustomPart(beam);
  TConnectionBeamPlateBuilder(FContext, connection).AddPlotData();
  EXPECT_EQ(FNodes->Count(), 0);
  EXPECT_TRUE(FData.GetPlotElementList(plot::layerAboveStructures).size() == 1u);  // the node collection
}

TEST_F(ConnectionDrawingTest, PlatePlateDrawsLinesAlongTheEdgeAndGlyphsInItsMiddle) {
  auto* reference = Plate(1);
  auto* custom = Plate(2);
  auto* lonely = Plate(3);
  model::TStructureConnectionPlatePlate connection;
  // Pairs along the reference plate's edge y = 0, out of order; one pair on a plate of its own.
  for (int local : {2, 0, 1}) {
    // Equal local indices on two plates give nodes at the same place, so this connection has no
    // gap between its sides.
    model::TConnectionNodePair& pair = connection.AddNodePair(reference->GetNode(local), custom->GetNode(local));
    pair.SetReferencePart(reference);
    pair.SetCustomPart(custom);
    pair.TranslationFreedom = {1, 1, 0};
    pair.RotationFreedom = {0, 0, 1};
  }
  // This pair is alone on its reference plate. A group of one gives no line and no tangent, and it
  // is missing from the groups below.
  model::TConnectionNodePair& single = connection.AddNodePair(lonely->GetNode(4), custom->GetNode(4));
  single.SetReferencePart(lonely);
  single.SetCustomPart(custom);

  TConnectionPlatePlateBuilder builder(FContext, connection);
  const TConnectionPairGroups groups = builder.GroupConnectionNodePairsByPlate();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].first, reference);
  ASSERT_EQ(groups[0].second.size(), 3u);
  // The pairs were added as 2, 0, 1 and come back as 0, 1, 2, which is their order along the edge.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(groups[0].second[i]->ReferenceNode(), reference->GetNode(i));

  builder.AddPlotData();
  // Custom nodes coincide with the reference nodes: only the reference line.
  const auto pipes = Pipes();
  // Three pairs in a row make two pieces, 0 to 1 and 1 to 2.
  ASSERT_EQ(pipes.size(), 2u);
  ExpectConnectionPoint(pipes[0]->StartPoint(), {0, 0, 0});
  ExpectConnectionPoint(pipes[1]->EndPoint(), {2, 0, 0});
  EXPECT_EQ(pipes[0]->Color(), FColors.GetColor(137));
  EXPECT_EQ(pipes[0]->LineWidth(), 2.55);
  // Glyphs at pair 1 (k = 3 div 2) with t towards pair 2; fixed directions left out.
  ASSERT_EQ(FNodes->Count(), 2);
  EXPECT_EQ(FNodes->GetSymbolNode(0).Node(), reference->GetNode(1));
  const auto arrows = Arrows();
  // Two free translations give two arrows and one free rotation gives one torus. The beam-plate
  // builder, by contrast, drew three of each.
  ASSERT_EQ(arrows.size(), 2u);
  ExpectConnectionPoint(arrows[0]->StartPoint(), {1, 0, 0});
  ExpectConnectionPoint(arrows[0]->EndPoint(), {1.25, 0, 0});
  // Normal of the plate at node 1: (node 3 - node 1) x (node 2 - node 1) = -z; b = n x t = -y.
  ExpectConnectionPoint(arrows[1]->EndPoint(), {1, -0.25, 0});
  const auto tori = Tori();
  ASSERT_EQ(tori.size(), 1u);
  // The third direction is the plate's normal, -z, at the torus length of 2.5.
  ExpectConnectionPoint(tori[0]->LocalAxis3(), {0, 0, -2.5});
  EXPECT_EQ(tori[0]->Color(), FColors.GetColor(127));
}

TEST_F(ConnectionDrawingTest, PlatePlateEdgeThroughTheLastCornerRunsFromIt) {
  auto* reference = Plate(1);
  auto* custom = Plate(2);
  auto* neighbour = Plate(3);
  model::TStructureConnectionPlatePlate connection;
  // The edge x = 0 runs 4 -> 5 -> 0 round the outline; sorted by local index
  // it would start at 0 and jump.
  for (int local : {5, 0, 4}) {
    model::TConnectionNodePair& pair = connection.AddNodePair(reference->GetNode(local), custom->GetNode(local));
    pair.SetReferencePart(reference);
    pair.SetCustomPart(custom);
  }
  // Returns an empty order unless there is exactly one group, so a wrong number of groups fails
  // the comparison instead of reading a missing entry.
  auto orderOf = [this](const model::TStructureConnectionPlatePlate& c) {
    const TConnectionPairGroups groups = TConnectionPlatePlateBuilder(FContext, c).GroupConnectionNodePairsByPlate();
    std::vector<const model::TNode*> order;
    if (groups.size() == 1) {
      for (const auto* pair : groups[0].second) order.push_back(pair->ReferenceNode());
    }
    return order;
  };
  // The outline closes from 5 to 0, so the run along this edge is 4, 5, 0, although the pairs were
  // added as 5, 0, 4.
  EXPECT_EQ(orderOf(connection),
            (std::vector<const model::TNode*>{reference->GetNode(4), reference->GetNode(5), reference->GetNode(0)}));

  // A pair of another plate on a node this plate uses joins its group too;
  // the other plate's group of one is dropped.
  model::TStructureConnectionPlatePlate withShared;
  for (int local : {1, 2}) {
    model::TConnectionNodePair& pair = withShared.AddNodePair(reference->GetNode(local), custom->GetNode(local));
    pair.SetReferencePart(reference);
    pair.SetCustomPart(custom);
  }
  model::TConnectionNodePair& shared = withShared.AddNodePair(reference->GetNode(0), custom->GetNode(0));
  shared.SetReferencePart(neighbour);
  shared.SetCustomPart(custom);
  // Plates made by the helper have nodes of their own. Sharing this one makes the pair's reference
  // node belong to both plates, and it has to be done before the pairs are grouped.
  neighbour->SetNode(0, reference->GetNode(0));
  // The borrowed pair takes its place by the node's index in the first plate, which is 0, and so
  // comes first although it was added last.
  EXPECT_EQ(orderOf(withShared),
            (std::vector<const model::TNode*>{reference->GetNode(0), reference->GetNode(1), reference->GetNode(2)}));
}

TEST_F(ConnectionDrawingTest, PlatePlateCustomLineAndTwoPairGlyphs) {
  auto* reference = Plate(1);
  // The line runs parallel to the plate's edge, one unit above it, so node k of both parts has the
  // same x for k = 0 and 1.
  auto* custom = Line(2, {0, 0, 1}, {1, 0, 0});
  model::TStructureConnectionPlatePlate connection;
  for (int local : {0, 1}) {
    model::TConnectionNodePair& pair = connection.AddNodePair(reference->GetNode(local), custom->GetNode(local));
    pair.SetReferencePart(reference);
    pair.SetCustomPart(custom);
    pair.TranslationFreedom = {1, 0, 0};
  }
  TConnectionPlatePlateBuilder(FContext, connection).AddPlotData();
  // The custom nodes lie 1 above: their own line follows.
  const auto pipes = Pipes();
  // Two pairs make one piece per side, the reference side first.
  ASSERT_EQ(pipes.size(), 2u);
  ExpectConnectionPoint(pipes[1]->StartPoint(), {0, 0, 1});
  ExpectConnectionPoint(pipes[1]->EndPoint(), {1, 0, 1});
  EXPECT_EQ(pipes[1]->Color(), FColors.GetColor(136));
  EXPECT_EQ(pipes[1]->LineWidth(), 2.525);
  // Two pairs: the glyphs sit at pair 0 with the tangent towards pair 1.
  ASSERT_EQ(FNodes->Count(), 2);
  // Halving as for three pairs would give 2 div 2 = 1, the last pair, which has no next one to aim
  // at.
  EXPECT_EQ(FNodes->GetSymbolNode(0).Node(), reference->GetNode(0));
  const auto arrows = Arrows();
  ASSERT_EQ(arrows.size(), 1u);
  ExpectConnectionPoint(arrows[0]->StartPoint(), {0, 0, 0});
  ExpectConnectionPoint(arrows[0]->EndPoint(), {0.25, 0, 0});
}

TEST_F(ConnectionDrawingTest, PlatePlate2DMovesTheCustomSymbolIntoItsPlate) {
  // The reference line goes up the y axis and the first custom line along x, so a shift in x can
  // be told apart from the direction of the reference part.
  auto* reference = Line(1, {0, 0, 0}, {0, 1, 0});
  auto* custom = Line(2, {0, 0, 0}, {1, 0, 0});
  auto* middle = Line(3, {-1, 0, 0}, {1, 0, 0});
  // Its first two nodes coincide: no direction inward.
  auto* collapsed = Line(4, {0, 0, 0}, {0, 0, 0});
  for (auto [customPart, customNode] : {std::pair{custom, custom->GetNode(0)}, std::pair{middle, middle->GetNode(1)},
                                        std::pair{collapsed, collapsed->GetNode(0)}}) {
    model::TStructureConnectionPlatePlate2D connection;
    model::TConnectionNodePair& pair = connection.AddNodePair(reference->GetNode(0), customNode);
    pair.SetReferencePart(reference);
    pair.SetCustomPart(customPart);
    // The three cases draw into the same layer and add two symbols each, reference then custom, so
    // the custom symbols are at indices 1, 3 and 5.
    TConnectionPlatePlateBuilder2D(FContext, connection).AddPlotData();
  }
  const auto symbols = RecordsOf<plot::TPlotRecSymbol>(FData, plot::layerAboveStructures);
  EXPECT_EQ(symbols[0]->Color(), FColors.GetColor(137));
  EXPECT_DOUBLE_EQ(symbols[0]->RelativeSize(), 1.2);
  const TVrkPointRec moved = FDisplay.ScaleInterfaceVector({1, 0, 0});
  EXPECT_GT(moved.X, 0);
  // The custom line leaves the shared node towards +x, so its symbol shifts by the scaled unit
  // vector in that direction.
  EXPECT_NEAR(symbols[1]->Position().X(), moved.X, 1e-12);
  EXPECT_EQ(symbols[1]->Color(), FColors.GetColor(136));
  // A custom node inside its plate, or on a collapsed plate, has no way
  // inward and stays.
  ASSERT_EQ(symbols.size(), 6u);
  EXPECT_NEAR(symbols[3]->Position().X(), 0, 1e-12);
  EXPECT_NEAR(symbols[5]->Position().X(), 0, 1e-12);
  // On the collapsed line the direction has length zero, and normalising it would divide 0 by 0. A
  // NaN coordinate would show up here.
  EXPECT_FALSE(std::isnan(symbols[5]->Position().Y()));
}

}  // namespace
}  // namespace vrk::visualization
