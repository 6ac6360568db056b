// The 2D model view's input nodes, fixities, plastic points, structure
// labels and fixed-end anchors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "model/mesh/cluster.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "visualization/tests/contour_fixture.h"
#include "visualization/tests/model_2d_fixture.h"

namespace vrk::visualization::model2d_symbols_test {
namespace {

using geometry::TVrkPointRec;
using model2d_test::TDiagonal;
using model2d_test::TModel2DScene;

// These three flags go through SetFlags by name; the other flags in this file are passed as plain
// numbers such as 26, 81 or 82.
constexpr int kSymbolsFlagFixities = 10;
constexpr int kSymbolsFlagInputNodes = 12;
constexpr int kSymbolsFlagInputNodeNumbers = 18;

// One 4 x 2 cell of two 6-node triangles with nodes of their own (1-12).
struct TSymbolsScene : TModel2DScene {
  // The axes are switched off so that the records the tests count and index come from the model
  // itself.
  TSymbolsScene() : TModel2DScene(6, 4, 2, 1, 1, TDiagonal::Rising, model::ctUtot) {
    Display.FlagManager()->RemoveViewFlag(reports::vfAxes);
  }
  // The set starts empty on each call, so a caller has to name every flag it wants. A test that
  // goes from {26} to {26, 81} must repeat 26.
  void SetFlags(std::initializer_list<int> flags) {
    reports::TGeometryFlagSet set;
    for (int flag : flags) set.Include(flag);
    Display.FlagManager()->SetGeometryFlags(set);
  }
};

// Compares the dynamic type with typeid, so a record of a class derived from TRec is left out,
// where a dynamic_cast would let it in. The result keeps the order of the layer's list, which the
// index checks in the tests rely on. The pointers still belong to the plot data, so fetch them
// again after each build.
template <class TRec>
std::vector<const TRec*> Exactly(const plot::TPlotData& data, plot::TPlotRecLayer layer) {
  std::vector<const TRec*> result;
  for (const auto& rec : data.GetPlotElementList(layer))
    if (typeid(*rec) == typeid(TRec)) result.push_back(static_cast<const TRec*>(rec.get()));
  return result;
}

TEST(VisualizationModel2DSymbols, FixitiesOncePerBuildAndInputNodesWithTheirNumber) {
  TSymbolsScene scene;
  TModel2DLines& lines = scene.Results.GeometryLines;
  // 99 is no node of the model: skipped.
  lines.FixationsX = {1, 99, 2};
  // Together with the valid X entries 1 and 2 this makes three fixation records, the X ones first.
  lines.FixationsY = {3};
  lines.RotFix = {4};
  // The index is the input node's number and the value is the mesh node it sits on, with 0 for
  // none. The 5 at index 3 therefore becomes the label "3 (Node 5)", and the four zeros give no
  // symbol.
  lines.InputNodes = {0, 0, 0, 5, 0};

  // The lists are already filled at this point, but the flags that show them are not yet set, so
  // the build must leave the layer without fixations.
  scene.Build(plot::ptNone);
  EXPECT_TRUE(Exactly<plot::TPlotRecSymbolFixation>(*scene.Data, plot::layerAboveStructures).empty());

  scene.SetFlags({kSymbolsFlagFixities, kSymbolsFlagInputNodes, kSymbolsFlagInputNodeNumbers});
  // The node-label plot draws no plain nodes, but fixities and input nodes
  // all the same; a second build starts again from an empty plot.
  for (plot::TPlotType plotType : {plot::ptNodeLabels, plot::ptNodeArrows}) {
    scene.Build(plotType);
    const auto fixations = Exactly<plot::TPlotRecSymbolFixation>(*scene.Data, plot::layerAboveStructures);
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run when
    // it is too short.
    ASSERT_EQ(fixations.size(), 3u);
    EXPECT_EQ(fixations[0]->FixityType(), plot::TFixityType::ftX);
    // The second record belongs to node 2, which shows that skipping 99 leaves neither a gap nor a
    // symbol at a wrong place.
    EXPECT_EQ(fixations[1]->Position().X(), scene.Project.Model_.NodeList.Get(2)->Coord().X);
    EXPECT_EQ(fixations[2]->FixityType(), plot::TFixityType::ftY);
    EXPECT_EQ(fixations[0]->Color(), scene.Project.Colors.GetColor(19));
    // A rotation fixity has a record type of its own, so RotFix adds nothing to the three counted
    // above.
    EXPECT_EQ(Exactly<plot::TPlotRecSymbolRotationFixation>(*scene.Data, plot::layerAboveStructures).size(), 1u);

    const auto inputNodes = Exactly<plot::TPlotRecSymbolNode>(*scene.Data, plot::layerAboveStructures);
    ASSERT_EQ(inputNodes.size(), 1u);
    EXPECT_EQ(inputNodes[0]->Script(), "3 (Node 5)");
    EXPECT_TRUE(inputNodes[0]->Text());
    EXPECT_EQ(inputNodes[0]->RelativeSize(), 1.2);
    EXPECT_EQ(inputNodes[0]->Node(), scene.Project.Model_.NodeList.Get(5));
  }
}

TEST(VisualizationModel2DSymbols, PlasticPointsOnePerStressPointByStateAndFlag) {
  struct TCase {
    model::TContourType Shown;
    int StateFlag;  // flag of the state shown, 0 for none
    double Status;
    const char* Expected;  // "rect", "cap", "stress" or "none"
  };
  // Status 7 expects nothing for the history quantity although it is not 0, so a plain "not zero"
  // test would not be enough to decide what is drawn.
  const TCase cases[] = {
      // The plastic-point quantity draws a state only when its flag is set.
      {model::ctPlasticPoint, 40, 1, "rect"},
      {model::ctPlasticPoint, 0, 1, "none"},
      {model::ctPlasticPoint, 85, 0, "stress"},
      {model::ctPlasticPoint, 0, 0, "none"},
      // A history quantity draws every plastic state and no elastic one.
      {model::ctPlasticPointHistoryMohrCoulomb, 0, 13, "cap"},
      {model::ctPlasticPointHistoryMohrCoulomb, 0, 0, "none"},
      {model::ctPlasticPointHistoryMohrCoulomb, 0, 7, "none"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Shown) + " status " + std::to_string(c.Status));
    // A new scene for each case keeps flags, values and the hidden stress point from carrying over
    // to the next one.
    TSymbolsScene scene;
    scene.Report.SetScalarContour(0, c.Shown);
    // The quantity and the enabled flags go into the report before the display receives it, and
    // the flags to switch on come last. With StateFlag 0 the display keeps the flags it has after
    // SetDisplayType.
    reports::TGeometryFlagSet enabled{40, 85};
    scene.Report.SetEnabledGeometryFlags(enabled);
    scene.Display.SetDisplayType(&scene.Report);
    if (c.StateFlag != 0) scene.SetFlags({static_cast<int>(c.StateFlag)});
    // Both elements get the same status at all their stress points, so a symbol kind is expected
    // either for the full number of points or not at all.
    for (const auto& elem : scene.Owned)
      for (int i = 0; i < elem->NrStressPoints(); ++i)
        scene.Results.StressPointValues[elem->GetStressPoint(i)->ID()] = c.Status;
    // A hidden stress point still shows its plastic state.
    scene.Visibility.Hidden.insert(scene.Owned[0]->GetStressPoint(0));
    scene.Build(plot::ptShadings);
    // The total includes the hidden stress point, so a build that dropped it would come out one
    // short.
    const int stressPoints = scene.Owned[0]->NrStressPoints() + scene.Owned[1]->NrStressPoints();
    const auto rects = Exactly<plot::TPlotRecSymbolPlasticPointRect>(*scene.Data, plot::layerAboveStructures);
    const auto caps = Exactly<plot::TPlotRecSymbolCap>(*scene.Data, plot::layerAboveStructures);
    // Plain stress points are gathered in one collection instead of separate records. A null
    // collection counts as zero points.
    const auto* collection = scene.Data->PlotRecStressPointCollection();
    const size_t plain = collection == nullptr ? 0 : collection->Count();
    const std::string expected = c.Expected;
    // All three counts are checked in every case, so a state drawn with the wrong symbol fails
    // twice: once for the missing kind and once for the extra one.
    EXPECT_EQ(rects.size(), expected == "rect" ? stressPoints : 0u);
    EXPECT_EQ(caps.size(), expected == "cap" ? stressPoints : 0u);
    EXPECT_EQ(plain, expected == "stress" ? stressPoints : 0u);
    if (!rects.empty()) {
      EXPECT_EQ(rects[0]->Color(), scene.Project.Colors.GetColor(54));
    }
    if (!caps.empty()) {
      EXPECT_EQ(caps[0]->Color(), scene.Project.Colors.GetColor(56));
    }
  }
}

TEST(VisualizationModel2DSymbols, InterfacePlasticPointsOnlyForResultCalls) {
  // The same interface and values are built under three call types. The two result types draw the
  // plastic point and Undefined does not.
  for (model::TCallType callType : {model::TCallType::CalculationResults, model::TCallType::PreviewIntermediateResults,
                                    model::TCallType::Undefined}) {
    TSymbolsScene scene;
    // The call type enters through the display's constructor, so the test makes its own display
    // and builder and borrows the report, project, results, visibility and camera from the scene.
    TDisplayManProjectData projectData;
    projectData.CallType = callType;
    TDisplayManager display(nullptr, projectData, reports::TFlagManager::Create<reports::TFlagManager>(5, false));
    scene.Report.SetScalarContour(0, model::ctPlasticPointHistoryMohrCoulomb);
    scene.Report.SetEnabledGeometryFlags(reports::TGeometryFlagSet{40});
    display.SetDisplayType(&scene.Report);
    // No geometry flag is left on. A history quantity needs none for its plastic states, so the
    // call type alone decides between the cases.
    display.FlagManager()->SetGeometryFlags({});
    display.FlagManager()->RemoveViewFlag(reports::vfAxes);
    TVisualizationModel2D builder(display, scene.Project, &scene.Visibility, scene.Results);
    builder.SetPlotWorld(&scene.Camera);
    auto* interface = scene.Project.Model_.Structures.Add(std::make_unique<model::TStructureInterface2D>(1, 2));
    interface->SetNode(0, scene.Project.Model_.NodeList.Get(1));
    interface->SetNode(1, scene.Project.Model_.NodeList.Get(2));
    // The two points lie at x = 0 and x = 4, so the position of a drawn symbol tells which of them
    // it stands for.
    interface->AddStressPoint(901, {0, 0, 0});
    interface->AddStressPoint(902, {4, 0, 0});
    scene.Results.StressPointValues[901] = 2;  // tension cut-off
    scene.Results.StressPointValues[902] = 0;  // elastic: nothing for a history quantity
    plot::TPlotData data;
    builder.SetPlotData(&data);
    display.SetPlotType(plot::ptNone);
    builder.BuildPlotData();
    const auto rects = Exactly<plot::TPlotRecSymbolPlasticPointRect>(data, plot::layerAboveStructures);
    const bool drawn = callType != model::TCallType::Undefined;
    // One record and not two, because point 902 is elastic. The call type is printed on failure to
    // tell the loop rounds apart.
    ASSERT_EQ(rects.size(), drawn ? 1u : 0u) << static_cast<int>(callType);
    if (drawn) {
      EXPECT_EQ(rects[0]->Color(), scene.Project.Colors.GetColor(55));
      // x = 0 is the place of point 901, the one with the plastic status.
      EXPECT_EQ(rects[0]->Position().X(), 0);
    }
  }
}

TEST(VisualizationModel2DSymbols, StructureLabelsPerSegmentOrOncePerCurvedGroup) {
  struct TGroup : model::TStructureGroupBase {};
  // Declared before the scene and so destroyed after it: the plates in the scene's model are given
  // pointers to these groups.
  TGroup groupA, groupB;
  TSymbolsScene scene;
  model::TNodeList& nodes = scene.Project.Model_.NodeList;
  // Three plates of two segments each along the bottom and top rows; the
  // first two form one curved group.
  std::vector<model::TStructure*> plates;
  // Neighbouring entries in a row bound one segment, so the first plate has the segments 1-4 and
  // 4-2.
  const int rows[3][3] = {{1, 4, 2}, {2, 5, 3}, {7, 10, 9}};
  for (int p = 0; p < 3; ++p) {
    auto* plate = scene.Project.Model_.Structures.Add(std::make_unique<model::TStructurePlate2D>(p + 1, 3));
    for (int k = 0; k < 3; ++k) plate->SetNode(k, nodes.Get(rows[p][k]));
    // The plates get the materials 10, 11 and 12. The label shows this number, so its text tells
    // which plate was labelled.
    plate->SetMaterialID(10 + p);
    plate->SetCurvedGroup(p < 2 ? static_cast<model::TStructureGroupBase*>(&groupA) : &groupB);
    plates.push_back(plate);
  }
  // Reads the layer afresh on each call, so it must be called again after a build to see the new
  // labels.
  auto texts = [&scene] { return base_test::RecordsOf<plot::TPlotRecText>(*scene.Data, plot::layerAboveStructures); };

  // Flag 26 alone gives no structure labels; flag 81 has to be set as well.
  scene.SetFlags({26});
  scene.Build(plot::ptNone);
  EXPECT_TRUE(texts().empty());

  scene.SetFlags({26, 81});
  scene.Build(plot::ptNone);
  // Three plates with two segments each give 6 labels, here without regard to the curved groups.
  ASSERT_EQ(texts().size(), 6u);
  const plot::TPlotRecText& first = *texts()[0];
  EXPECT_EQ(first.FText, "10");
  const TVrkPointRec mid = 0.5 * (nodes.Get(1)->Coord() + nodes.Get(4)->Coord());
  EXPECT_EQ(first.Position().X(), mid.X);
  EXPECT_EQ(first.Position().Y(), mid.Y);
  EXPECT_EQ(first.FFontStyle, plot::fsBold);
  EXPECT_FALSE(first.FTransparent);
  EXPECT_EQ(first.FBackgroundColor, plot::ColorToRGB(scene.Project.Colors.GetColor(50)));

  // Adding flag 82 changes the labels from one per segment to one per curved group, so the 6
  // become 2.
  scene.SetFlags({26, 81, 82});
  scene.Build(plot::ptNone);
  const auto grouped = texts();
  ASSERT_EQ(grouped.size(), 2u);
  // Group A's middle structure is its second plate (index 2 div 2 = 1); its
  // label sits between its nodes 1 and 0 (3 div 2 and 3 div 2 - 1).
  EXPECT_EQ(grouped[0]->FText, "11");
  // Nodes 5 and 2 are the second plate's nodes 1 and 0, taken from its row {2, 5, 3}.
  const TVrkPointRec groupMid = 0.5 * (nodes.Get(5)->Coord() + nodes.Get(2)->Coord());
  EXPECT_EQ(grouped[0]->Position().X(), groupMid.X);
  // Group B holds a single plate, so its middle index is 1 div 2 = 0 and the label shows that
  // plate's material, 12.
  EXPECT_EQ(grouped[1]->FText, "12");
}

TEST(VisualizationModel2DSymbols, FixedEndAnchorPointsAlongItsAngle) {
  TSymbolsScene scene;
  auto* anchor = static_cast<model::TStructureFixedAnchor*>(
      scene.Project.Model_.Structures.Add(std::make_unique<model::TStructureFixedAnchor>(1)));
  anchor->SetNode(0, scene.Project.Model_.NodeList.Get(3));
  anchor->SetGlobalID(0);
  // The dummy sides are made once the anchor is in the model and has its global ID. The symbol
  // must refer to this side, as checked in the loop.
  scene.Builder->CreateDummyStructureSides();
  // The angle is in radians: 0 must give the normal (1, 0) and a quarter turn (0, 1). The sides
  // are not made again between rounds, so the new angle has to be picked up by the build itself.
  for (double angle : {0.0, M_PI / 2}) {
    anchor->SetAngle(angle);
    scene.Build(plot::ptNone);
    const auto symbols = Exactly<plot::TPlotRecSymbolAnchor>(*scene.Data, plot::layerStructures);
    ASSERT_EQ(symbols.size(), 1u);
    // A tolerance is needed because M_PI / 2 is rounded and its cosine is a tiny number rather
    // than exactly 0.
    EXPECT_NEAR(symbols[0]->Normal().X(), std::cos(angle), 1e-15);
    EXPECT_NEAR(symbols[0]->Normal().Y(), std::sin(angle), 1e-15);
    EXPECT_EQ(symbols[0]->RelativeSize(), 2.0);
    EXPECT_EQ(symbols[0]->ElemSide(), scene.Builder->GetDummyStructureSide(*anchor));
  }
  // Hiding the structure itself removes its symbol from the next build.
  scene.Visibility.Hidden.insert(anchor);
  scene.Build(plot::ptNone);
  EXPECT_TRUE(Exactly<plot::TPlotRecSymbolAnchor>(*scene.Data, plot::layerStructures).empty());
  // The highlight is drawn whatever the visibility, as a selected symbol.
  scene.Builder->DrawStructure(*anchor, plot::layerSelection, 255);
  // The selected symbol is a separate record type and is added by the direct DrawStructure call,
  // without another build.
  EXPECT_EQ(Exactly<plot::TPlotRecSymbolAnchorSelected>(*scene.Data, plot::layerSelection).size(), 1u);
}

TEST(VisualizationModel2DSymbols, LoadsComeBeforeTheBoundaryChainsAndNeedTheirStructuresShown) {
  TSymbolsScene scene;
  base_test::TFakeModel& model = scene.Project.Model_;
  // The maximum equals the length of the force (0, -4, 0) given to the load below.
  model.Extents.SetMaximum(model::mtPointLoad, 4);
  auto pointLoad = std::make_unique<model::TStructurePointLoad>(1);
  pointLoad->SetNode(0, model.NodeList.Get(2));
  pointLoad->CreateForces();
  // Ownership moves to the model here, so from now on the load is reached through the returned
  // pointer.
  model::TStructure* load = model.AddStructure(std::move(pointLoad));
  // The vectors are looked up by structure, node and quantity. The load gets both its force and
  // its position, and the force points straight down.
  model.Deformation.StructureNodeVectors[{load, load->GetNode(0), model::ctF}] = {0, -4, 0};
  model.Deformation.StructureNodeVectors[{load, load->GetNode(0), model::ctXYZ}] = load->GetNode(0)->Coord();
  // A chain of three nodes has two segments, 1-4 and 4-2, which gives the two "viscous" entries
  // expected below.
  scene.Results.GeometryLines.ViscousNodes = {1, 4, 2};
  scene.SetFlags({kSymbolsFlagFixities});
  scene.Builder->CreateDummyStructureSides();
  scene.Build(plot::ptNone);
  std::vector<std::string> kinds;
  // The list is walked in drawing order, so the collected names record which kind came first as
  // well as how many there are.
  for (const auto& rec : scene.Data->GetPlotElementList(plot::layerMain)) {
    if (dynamic_cast<const plot::TPlotRecArrow*>(rec.get()) != nullptr) kinds.push_back("load");
    if (dynamic_cast<const plot::TPlotRecPipe*>(rec.get()) != nullptr) kinds.push_back("viscous");
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"load", "viscous", "viscous"}));
  // The arrow ends at the node it loads.
  const auto arrows = base_test::RecordsOf<plot::TPlotRecArrow>(*scene.Data, plot::layerMain);
  EXPECT_NEAR(arrows[0]->EndPoint().X, 4, 1e-12);
  // The force points down, so the arrow has to start above the node and come down onto it.
  EXPECT_GT(arrows[0]->StartPoint().Y, arrows[0]->EndPoint().Y);

  // Results of the in-house library show no loads here.
  scene.Results.Rodkin = true;
  scene.Build(plot::ptNone);
  EXPECT_TRUE(base_test::RecordsOf<plot::TPlotRecArrow>(*scene.Data, plot::layerMain).empty());
  // Reset so that the missing arrow in the last check can only be due to the hidden load.
  scene.Results.Rodkin = false;

  scene.Visibility.Hidden.insert(load);
  scene.Build(plot::ptNone);
  EXPECT_TRUE(base_test::RecordsOf<plot::TPlotRecArrow>(*scene.Data, plot::layerMain).empty());
}

TEST(VisualizationModel2DDirections, CentrePlotTakesStressPoints4To6OfTwelvePointElements) {
  TModel2DScene scene(15, 4, 2, 1, 1, TDiagonal::Rising, model::ctPrincipalEffectiveStress);
  scene.Display.FlagManager()->RemoveViewFlag(reports::vfAxes);
  scene.SetLegend(-10, 0, 5);
  model::TSoilElem& elem = *scene.Owned[0];
  ASSERT_EQ(elem.NrStressPoints(), 12);
  // Only the first element gets principal values, stored both by stress point and by its ID.
  for (int i = 0; i < elem.NrStressPoints(); ++i) {
    const model::TStressPoint* stressPoint = elem.GetStressPoint(i);
    // Compressive values: one line each, no arrow heads; the third is 0
    // and draws nothing.
    scene.Project.Model_.PrincipalValues[stressPoint] = {-4, -2, 0};
    scene.Project.Model_.PrincipalDirections[stressPoint] = {TVrkPointRec::UnitX(), TVrkPointRec::UnitY(),
                                                             TVrkPointRec::UnitZ()};
    scene.Results.StressPointVectors[stressPoint->ID()] = {-4, -2, 0};
  }
  for (plot::TPlotType plotType : {plot::ptCenterPrincipalDirections, plot::ptPrincipalDirections}) {
    scene.Build(plotType);
    const auto lines = contour_fixture::ReadLines(*scene.Builder->PrincipalDirectionsLines());
    // The other element has no results: nothing at its centre.
    const size_t points = plotType == plot::ptCenterPrincipalDirections ? 3 : 12;
    // Two non-zero values give two lines per point: 3 points make 6 lines in the centre plot and
    // 12 points make 24 in the full one.
    ASSERT_EQ(lines.size(), 2 * points) << int(plotType);
    for (size_t k = 0; k < points; ++k) {
      // For the centre plot k = 0, 1, 2 maps to the zero-based indices 3, 4, 5, the fourth to
      // sixth stress points. The full plot uses k unchanged.
      const int index = plotType == plot::ptCenterPrincipalDirections ? 3 + static_cast<int>(k) : static_cast<int>(k);
      // The two lines of point k are stored next to each other at 2k and 2k + 1, and each must
      // have its middle on the stress point.
      const TVrkPointRec at = elem.GetStressPoint(index)->Coord();
      for (const auto& line : {lines[2 * k], lines[2 * k + 1]})
        EXPECT_NEAR(TVrkPointRec::Distance(0.5 * (line.A + line.B), at), 0, 1e-5) << "stress point " << index;
    }
  }
  // A result-filtered element shows no directions.
  scene.Results.ResultFiltered.insert(&elem);
  scene.Build(plot::ptCenterPrincipalDirections);
  EXPECT_EQ(scene.Builder->PrincipalDirectionsLines()->Count(), 0);
}

TEST(VisualizationModel2DDirections, FlowComponentsDrawAlongTheirOwnAxisOnly) {
  TModel2DScene scene(6, 4, 2, 2, 1, TDiagonal::Rising, model::ctQx);
  scene.Display.FlagManager()->RemoveViewFlag(reports::vfAxes);
  // A constant positive field makes the arrows alike, so the checks hold at every grid point
  // whatever its place.
  scene.Results.Field = [](const TVrkPointRec&) { return 1.0; };
  scene.Display.SetResultGridStep({1, 1, 1});
  scene.Build(plot::ptGridArrows);
  const auto arrows = base_test::RecordsOf<plot::TPlotRecArrow>(*scene.Data, plot::layerMain);
  // Grid points 0..4 x 0..2, every one inside the block.
  ASSERT_EQ(arrows.size(), 15u);
  // A qx arrow may only run along x: its end lies further right at exactly the same height.
  for (const auto* arrow : arrows) {
    EXPECT_GT(arrow->EndPoint().X - arrow->StartPoint().X, 0);
    EXPECT_EQ(arrow->EndPoint().Y, arrow->StartPoint().Y);
    EXPECT_EQ(arrow->Color(), scene.Project.Colors.GetColor(104));
  }
  // Only the component shown was asked for at the nodes, not the other flow component.
  EXPECT_EQ(scene.Results.AskedNodeTypes, (std::set<model::TContourType>{model::ctQx}));

  // As glyphs: the first axis along the flow, the second across it in the
  // plane, the third out of it.
  scene.Report.SetScalarContour(0, model::ctQy);
  // The report is handed over again after its quantity changed, so that the display works with qy.
  scene.Display.SetDisplayType(&scene.Report);
  scene.Build(plot::ptGridDirGlyphs);
  const auto glyphs = base_test::RecordsOf<plot::TPlotRecDirectionGlyph>(*scene.Data, plot::layerMain);
  ASSERT_EQ(glyphs.size(), 15u);
  const plot::TPlotRecDirectionGlyph& glyph = *glyphs[0];
  // With flow along y the axes are (0, 1, 0), (1, 0, 0) and (0, 0, -1). The third is the cross
  // product of the first two, hence the minus sign.
  EXPECT_NEAR(glyph.Axis1().Y, 1, 1e-15);
  EXPECT_NEAR(glyph.Axis2().X, 1, 1e-15);
  EXPECT_NEAR(glyph.Axis3().Z, -1, 1e-15);
  // The second axis is drawn at a fifth of the length of the first.
  EXPECT_NEAR(glyph.Value2(), 0.2 * glyph.Value1(), 1e-12);
  EXPECT_GT(glyph.Value1(), 0);
}

TEST(VisualizationModel2DSymbols, GroupNumberingLabelsEachClusterOnceOnItsRoundestShownElement) {
  // Elements 0 and 1 halve the 4 x 2 cell; 2 and 3 are rounder (legs of 4
  // and 4), later in the list.
  TSymbolsScene scene;
  scene.AddElement(6, {4, 0, 0}, {8, 0, 0}, {8, 4, 0});
  scene.AddElement(6, {4, 0, 0}, {8, 4, 0}, {4, 4, 0});
  model::TCluster first(1, nullptr), second(2, nullptr);
  first.SetID(1);
  second.SetID(2);
  // The clusters alternate, so elements 0 and 2 belong to the first and 1 and 3 to the second.
  // Each cluster thus has one flat element with legs of 4 and 2 and one rounder element.
  for (int i = 0; i < 4; ++i) scene.Owned[i]->SetCluster(i % 2 == 0 ? &first : &second);
  // Returns the elements in the order of their labels, so the comparisons below also check the
  // order of the clusters.
  auto labelled = [&scene] {
    std::vector<const model::TSoilElem*> result;
    for (const auto* text : base_test::RecordsOf<plot::TPlotRecTriText>(*scene.Data, plot::layerMain))
      result.push_back(text->ElemSide()->SoilElem());
    return result;
  };

  scene.SetFlags({3, 26});
  scene.Build(plot::ptNone);
  // Without flag 82 each of the four elements carries its own label.
  EXPECT_EQ(labelled().size(), 4u);

  scene.SetFlags({3, 26, 82});
  scene.Build(plot::ptNone);
  // The rounder element wins in each cluster although it comes later in the list, so taking the
  // first element found would fail here.
  EXPECT_EQ(labelled(), (std::vector<const model::TSoilElem*>{scene.Owned[2].get(), scene.Owned[3].get()}));
  // A hidden element gives way; a cluster with nothing shown gets no label.
  for (int i : {0, 2, 3}) scene.Visibility.Hidden.insert(scene.Owned[i].get());
  scene.Build(plot::ptNone);
  // The second cluster falls back to element 1, its only one still shown. The first has lost both
  // 0 and 2 and gets no label.
  EXPECT_EQ(labelled(), (std::vector<const model::TSoilElem*>{scene.Owned[1].get()}));
}

}  // namespace
}  // namespace vrk::visualization::model2d_symbols_test
