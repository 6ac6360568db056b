/*
 * Draws small hand-made structures through TStructureDrawing and reads back the records left in
 * the plot data. A test typically fills the fake model, sets flags or the call type, draws, and
 * then picks records by type and layer. Records pile up in the one TPlotData of a test, so a
 * second drawing adds to the counts of the first. The fixture clears the geometry flags, so edges,
 * outlines and labels have to be switched on with SetFlags.
 */
#include "visualization/structure_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/structures/structure_connection.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "model/structures/structure_surfaces.h"
#include "reports/flag_manager.h"
#include "visualization/connection_drawing.h"
#include "visualization/tests/structure_draw_fake.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;
using test::RecordsOf;

// Compares each coordinate on its own, so a rounded value passes and a failure names the axis.
void ExpectSamePoint(const TVrkPointRec& actual, const TVrkPointRec& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-6);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-6);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-6);
}

// GoogleTest makes a new fixture for each test, so the model and the plot data start empty every
// time.
class StructureDrawingTest : public ::testing::Test {
 protected:
  StructureDrawingTest()
      : FDisplay(nullptr, TDisplayManProjectData{}, reports::TFlagManager::Create<reports::TFlagManager>(5, true)) {
    FDisplay.FlagManager()->SetGeometryFlags({});
    // Has to precede any surface drawing, as the model otherwise answers null for the surface
    // records.
    FModel.CreateSurfaceRecords(FData);
  }

  // The nodes lie at x = 0, 1 and 2 on the line y, with ids from the beam's: beam 2 gets 20, 21
  // and 22. Drawn whole, a beam therefore gives two pipes.
  model::TStructureBeam* Beam(int id, double y) {
    auto beam = std::make_unique<model::TStructureBeam>(id);
    for (int i = 0; i < 3; ++i) beam->SetNode(i, FModel.AddNode(10 * id + i, i, y, 0));
    return FModel.AddStructure(std::move(beam), model::fsBeam);
  }
  // A flat six-node triangle with corners (0,0,0), (2,0,0), (0,2,0); plates
  // number their nodes along the outline, interfaces corners first.
  template <class T>
  T* Surface(std::unique_ptr<T> surface, model::TStructureType type) {
    // Both tables hold the same six places. Index 1 is the edge middle (1,0,0) for a plate, but
    // the corner (2,0,0) for an interface; the wrong order would fold the faces over each other.
    const bool alongOutline = type == model::fsPlate;
    const TVrkPointRec places[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const TVrkPointRec outline[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; ++i) {
      const TVrkPointRec& p = alongOutline ? outline[i] : places[i];
      // Surface 1 gets the ids 510 to 515, clear of those that Beam gives to low beam numbers.
      surface->SetNode(i, FModel.AddNode(500 + 10 * surface->ID() + i, p.X, p.Y, p.Z));
    }
    return FModel.AddStructure(std::move(surface), type);
  }
  void SetFlags(const reports::TGeometryFlagSet& flags) { FDisplay.FlagManager()->SetGeometryFlags(flags); }

  // The order of these members matters: FContext refers to the four above it and FDrawing is built
  // on FContext, so each must be declared after what it uses.
  test::TFakeStructureDrawModel FModel;
  TDisplayManager FDisplay;
  plot::TColorManager FColors;
  plot::TPlotData FData;
  TStructureDrawContext FContext{FData, FDisplay, FColors, FModel};
  TStructureDrawing FDrawing{FContext};
};

// Covers both ways in: by type, which goes through the model's list, and by a single structure
// passed directly.
TEST_F(StructureDrawingTest, LineStructuresArePipesBetweenConsecutiveNodes) {
  auto* beam = Beam(1, 0);
  FModel.Hidden.insert(Beam(2, 5));
  FModel.Offset = {0, 0, 1};
  auto drain = std::make_unique<model::TStructureDrain>(3, 1);
  drain->SetNode(0, FModel.AddNode(99, 7, 7, 7));
  FDrawing.DrawLineStructuresOfType(model::fsBeam);
  // The drain is not in the model, so it is drawn from this call only. With one node it has no
  // pair of neighbours to join.
  FDrawing.DrawLineStructure(*drain, nullptr);

  const auto pipes = RecordsOf<plot::TPlotRecPipe>(FData, plot::layerStructures);
  // Three nodes: two pipes; the hidden beam and the one-node drain: none.
  ASSERT_EQ(pipes.size(), 2u);
  // With the connectivity offset.
  ExpectSamePoint(pipes[0]->StartPoint(), {0, 0, 1});
  // The last beam node (2,0,0) moved by the offset (0,0,1).
  ExpectSamePoint(pipes[1]->EndPoint(), {2, 0, 1});
  EXPECT_EQ(pipes[0]->LineWidth(), 2.5);
  EXPECT_EQ(pipes[0]->Color(), FColors.GetColor(25));
  EXPECT_EQ(beam->NodeCount(), 3);
}

// Checks the order in which a colour is chosen: a disabled structure and an interface ignore their
// material, an enabled beam uses it, and a beam without one falls back to its type's slot.
TEST_F(StructureDrawingTest, StructureColours) {
  auto* withMaterial = Beam(1, 0);
  auto* withoutMaterial = Beam(2, 1);
  auto* disabled = Beam(3, 2);
  FModel.MaterialColors[withMaterial] = 0x123456;
  // Given a material on purpose, so that slot 30 below shows that being disabled wins over it.
  FModel.MaterialColors[disabled] = 0x123456;
  disabled->SetEnabled(false);
  auto* interface = FModel.AddStructure(std::make_unique<model::TStructureWallInterface6>(4), model::fsInterface);
  FModel.MaterialColors[interface] = 0x654321;

  EXPECT_EQ(FDrawing.GetStructureColor(*withMaterial), 0x123456);
  EXPECT_EQ(FDrawing.GetStructureColor(*withoutMaterial), FColors.GetColor(25));
  EXPECT_EQ(FDrawing.GetStructureColor(*disabled), FColors.GetColor(30));
  // Interfaces always take their type's colour.
  EXPECT_EQ(FDrawing.GetStructureColor(*interface), FColors.GetColor(23));

  // The draw colour differs from the structure colour in two of these cases: the material colour
  // becomes paler and the interface moves from slot 23 to slot 41. The disabled beam keeps slot
  // 30.
  EXPECT_EQ(FDrawing.GetStructureDrawColor(*withMaterial), plot::PaleColor(0x123456));
  EXPECT_EQ(FDrawing.GetStructureDrawColor(*disabled), FColors.GetColor(30));
  EXPECT_EQ(FDrawing.GetStructureDrawColor(*interface), FColors.GetColor(41));
}

// The beam gives pipes in both plots; what changes is the colour. Outside a connectivity plot it
// has its material colour, inside one it has slot 142.
TEST_F(StructureDrawingTest, NonParticipatingStructuresShowOnlyInConnectivityPlots) {
  auto* beam = Beam(1, 0);
  FModel.MaterialColors[beam] = 0x123456;
  FModel.NonParticipating.insert(beam);
  FDrawing.DrawLineStructure(*beam, nullptr);
  FModel.Connectivity = true;
  FDrawing.DrawLineStructure(*beam, nullptr);
  const auto pipes = RecordsOf<plot::TPlotRecPipe>(FData, plot::layerStructures);
  // Two pipes from each of the two drawings: 0 and 1 come from the first, 2 and 3 from the
  // connectivity plot.
  ASSERT_EQ(pipes.size(), 4u);
  EXPECT_EQ(pipes[0]->Color(), 0x123456);
  EXPECT_EQ(pipes[2]->Color(), FColors.GetColor(142));
}

TEST_F(StructureDrawingTest, PointSupportArrowHasAFixedLength) {
  // Set only to show that it has no effect here: the symbols stay at z = 3 instead of moving to 4.
  FModel.Offset = {0, 0, 1};
  // One force below the limit for an arrow and two that differ by a factor of 100. The supports
  // get the ids 1, 4 and 301.
  for (const double force : {1e-11, 3.0, 300.0}) {
    auto support = std::make_unique<model::TPointStructure>(static_cast<int>(force) + 1, model::fsPointSupport);
    support->SetNode(0, FModel.AddNode(1, 1, 2, 3));
    // The forces must exist before Forces()[0] is used on the next line.
    support->CreateForces();
    support->Forces()[0].SetResultVector(model::TStructureForces::rtvSpringForce, {0, force, 0});
    FModel.AddStructure(std::move(support), model::fsPointSupport);
  }
  FDrawing.DrawPointSupportsOfType(model::fsPointSupport);

  const auto symbols = RecordsOf<plot::TPlotRecSymbol>(FData, plot::layerStructures);
  const auto arrows = RecordsOf<plot::TPlotRecArrow>(FData, plot::layerStructures);
  ASSERT_EQ(symbols.size(), 3u);
  // The tiny spring force shows no arrow; the others the same length.
  ASSERT_EQ(arrows.size(), 2u);
  // Point supports sit without the connectivity offset.
  EXPECT_DOUBLE_EQ(symbols[0]->Position().Z(), 3);
  for (const auto* arrow : arrows) {
    ExpectSamePoint(arrow->StartPoint(), {1, 2, 3});
    // With a diagonal of 10 the arrow is 0.5 long and ends at (1, 2.5, 3), for force 3 as well as
    // for 300.
    ExpectSamePoint(arrow->EndPoint(), {1, 2 + 0.05 * FModel.Diag, 3});
    EXPECT_EQ(arrow->Color(), FColors.GetColor(29));
  }
}

TEST_F(StructureDrawingTest, SurfaceStructuresFillTheirTypesRecords) {
  auto* plate = Surface(std::make_unique<model::TStructurePlate>(1), model::fsPlate);
  const model::TShapeData& shape = *plate->ShapeData();
  FDrawing.DrawSurfaceStructuresOfType(model::fsPlate);

  const plot::TPlotRecTris& tris = *FModel.StructRecTris(model::fsPlate);
  // One stored triangle per face of the shape.
  ASSERT_EQ(tris.Count(), shape.NrFaces());
  // The faces tile the triangle: their areas add up to 2.
  double area = 0;
  for (int t = 0; t < tris.Count(); ++t) {
    TVrkPointRec v[3];
    for (int k = 0; k < 3; ++k) {
      // A triangle takes nine values, three for each corner: the y of corner 2 of triangle 1 is at
      // 9 + 6 + 1 = 16.
      v[k] = {tris.GetVectorValueAt(9 * t + 3 * k), tris.GetVectorValueAt(9 * t + 3 * k + 1),
              tris.GetVectorValueAt(9 * t + 3 * k + 2)};
    }
    // Half the length of the cross product is the triangle's area. The whole surface has two legs
    // of 2, so 2 * 2 / 2 = 2; a gap or an overlap between faces would change the sum.
    area += 0.5 * TVrkPointRec::Cross(v[1] - v[0], v[2] - v[0]).GetVectorLength();
  }
  EXPECT_NEAR(area, 2, 1e-6);
  // Face corners 0, 1, 2 go in as 0, 2, 1 and are stored reversed: 1, 2, 0.
  for (int k = 0; k < 3; ++k) {
    const TVrkPointRec expected = plate->GetNode(shape.GetFaceNode(0, (k + 1) % 3))->Coord();
    EXPECT_NEAR(tris.GetVectorValueAt(3 * k), expected.X, 1e-6) << k;
    EXPECT_NEAR(tris.GetVectorValueAt(3 * k + 1), expected.Y, 1e-6) << k;
  }
  // No flags: no edges, no outline, no text.
  EXPECT_EQ(FModel.StructRecLines(model::fsPlate)->Count(), 0);
  EXPECT_TRUE(RecordsOf<plot::TPlotRecTriText>(FData, plot::layerStructures).empty());
}

TEST_F(StructureDrawingTest, SurfaceEdgesOutlineAndTextFollowTheFlags) {
  auto* plate = Surface(std::make_unique<model::TStructurePlate>(1), model::fsPlate);
  // The channels are listed from the lowest byte up: 0x14, 0x64, 0x0A. At 90 % they become 0x12,
  // 0x5A and 0x09, which is the 0x095A12 expected below.
  FModel.MaterialColors[plate] = 0x0A6414;  // channels 20, 100, 10
  const model::TShapeData& shape = *plate->ShapeData();

  SetFlags({3});
  FDrawing.DrawSurfaceStructure(*plate, nullptr);
  // Flag 3 alone adds no line pieces. The counts after the second drawing rely on this, since both
  // drawings write to the same record.
  EXPECT_EQ(FModel.StructRecLines(model::fsPlate)->Count(), 0);

  // 26: material numbers as the label.
  SetFlags({1, 2, 3, 26});
  FDrawing.DrawSurfaceStructure(*plate, nullptr);
  const plot::TPlotRecLinePieces& lines = *FModel.StructRecLines(model::fsPlate);
  // Each inside face brings its three edges, and these pieces are stored before the outline.
  const int inner = 3 * shape.NrInsideFaces();
  const int outline = shape.NrOutSideContour();
  // Without inside faces, piece 0 would belong to the outline and the colour check below would
  // test the wrong thing.
  ASSERT_GT(inner, 0);
  ASSERT_EQ(outline, 6);
  ASSERT_EQ(lines.Count(), inner + outline);
  // Inner edges in the material colour darkened to 90 %: 18, 90, 9.
  EXPECT_EQ(lines.GetColorAt(0), 0x095A12);
  // Index "inner" is the first outline piece, as the inner edges occupy 0 to inner - 1.
  EXPECT_EQ(lines.GetColorAt(inner), FColors.GetColor(37));
  // The outline closes: its last piece ends where the first starts.
  const int last = inner + outline - 1;
  // A piece takes six values, the start in 0 to 2 and the end in 3 to 5, hence the + 3 for the end
  // of the last piece.
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(lines.GetVectorValueAt(6 * last + 3 + c), lines.GetVectorValueAt(6 * inner + c));
  EXPECT_EQ(RecordsOf<plot::TPlotRecTriText>(FData, plot::layerStructures).size(), 1u);
  // Interfaces go to their own record.
  auto* interface = Surface(std::make_unique<model::TStructureWallInterface6>(2), model::fsInterface);
  FDrawing.DrawSurfaceStructuresOfType(model::fsInterface);
  EXPECT_EQ(FModel.StructRecTris(model::fsInterface)->Count(), interface->ShapeData()->NrFaces());
}

TEST_F(StructureDrawingTest, StructureNodesGoIntoTheNodeCollection) {
  auto* beam = Beam(1, 0);
  // The node normals are expected to follow this axis, which is why Y is 1 for the beam's node
  // below.
  beam->LocalCoords().Axis3 = {0, 1, 0};
  // Hides the middle node alone, while the next line hides a whole beam; the two are separate
  // questions to the model.
  FModel.Hidden.insert(beam->GetNode(1));
  FModel.Hidden.insert(Beam(2, 3));
  SetFlags({17});
  // Added before drawing and not passed to it: the drawing finds the collection through the plot
  // data.
  plot::TPlotRecNodeCollection* nodes = FData.AddNodeCollection(plot::layerStructures, false);
  FDrawing.DrawStructureNodes();
  // The collection keeps the address of this node, so the node must live until the checks are
  // done.
  model::TNode soilNode(77, 4, 4, 4);
  const geometry::TVrkPoint normal(0, 0, 1);
  FDrawing.DrawSoilNode(soilNode, nullptr, &normal);

  // Nodes 0 and 2 of the visible beam, then the soil node, in drawing order.
  ASSERT_EQ(nodes->Count(), 3);
  EXPECT_EQ(nodes->GetSymbolNode(0).Node(), beam->GetNode(0));
  EXPECT_EQ(nodes->GetSymbolNode(1).Node(), beam->GetNode(2));
  EXPECT_DOUBLE_EQ(nodes->GetSymbolNode(1).Normal().Y(), 1);
  EXPECT_TRUE(nodes->GetSymbolNode(0).Text());
  EXPECT_EQ(nodes->GetSymbolNode(0).Color(), FColors.GetColor(52));
  EXPECT_EQ(nodes->GetSymbolNode(2).Node(), &soilNode);
  EXPECT_DOUBLE_EQ(nodes->GetSymbolNode(2).Normal().Z(), 1);
}

TEST_F(StructureDrawingTest, LoadsAndConnectionsOnlyInPreviewAndResultCalls) {
  Beam(1, 0);
  auto load = std::make_unique<model::TStructurePointLoad>(2);
  load->SetNode(0, FModel.AddNode(9, 5, 5, 5));
  load->CreateForces();
  FModel.AddStructure(std::move(load), model::fsPointLoad);

  // Wells are drawn by the builders that show them, not here.
  auto well = std::make_unique<model::TStructureWell>(4, 2);
  // Two nodes at y = 9 would be enough for a pipe, so the count of two pipes below, both from the
  // beam, shows that the well is left out.
  well->SetNode(0, FModel.AddNode(40, 0, 9, 0));
  well->SetNode(1, FModel.AddNode(41, 1, 9, 0));
  FModel.AddStructure(std::move(well), model::fsWell);

  FModel.Call = model::TCallType::GeneratedMesh;
  FDrawing.DrawStructures();
  EXPECT_EQ(RecordsOf<plot::TPlotRecPipe>(FData, plot::layerStructures).size(), 2u);
  // The load would put its arrow on layerMain, so an empty layer means that it was not drawn.
  EXPECT_TRUE(FData.GetPlotElementList(plot::layerMain).empty());

  FModel.Call = model::TCallType::CalculationResults;
  FDrawing.DrawStructures();
  EXPECT_EQ(RecordsOf<plot::TPlotRecArrow>(FData, plot::layerMain).size(), 1u);

  // A structure in the connection list that is no connection stops the
  // drawing with a clear error.
  auto stray = std::make_unique<model::TPointStructure>(3, model::fsHingePoint);
  // Added last, because from here on DrawStructures throws for a results call.
  FModel.AddStructure(std::move(stray), model::fsHingePoint);
  // Caught by hand, as the message is checked too. FAIL records a failure and returns; it does not
  // throw, so the handler cannot swallow it.
  try {
    FDrawing.DrawStructures();
    FAIL() << "no error";
  } catch (const EPlotDataBuilderNotFound& e) {
    EXPECT_STREQ(e.what(), "No TPlotDataBuilder-class found for 'TPointStructure'");
  }
}

}  // namespace
}  // namespace vrk::visualization
