// What the 3D structure builder draws, read back from the plot-data dump:
// line-structure diagrams and their directions, piles in elastic soil, the
// legend range with its tie rule, surfaces with their inner edges, sides,
// material texts and shading bands, markers and foot forces; structures a
// step left without their nodes; and the shown set of a view naming numbers
// the model lacks.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <regex>

#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "runtime/logging.h"
#include "visualization/tests/structure_scene.h"

namespace vrk::visualization::structure_test {
namespace {

// The points of every "(x y z)" in a dump line.
std::vector<TVrkPointRec> PointsOf(const std::string& line) {
  std::vector<TVrkPointRec> points;
  // A coordinate written with a "+" in its exponent, or as nan or inf, does not match, so its
  // point is left out without an error. Callers therefore check how many points came back before
  // they index into them.
  static const std::regex point(R"(\(([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)\))");
  // The iterator points into the dump line itself, so the line must outlive the loop. Groups 1 to
  // 3 of each match are x, y and z.
  for (auto it = std::sregex_iterator(line.begin(), line.end(), point); it != std::sregex_iterator(); ++it)
    points.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  return points;
}

// A two-node line structure of the 3D scene along x from 0 to 2.
template <class T>
T& AddLine(TStructureScene& scene, std::unique_ptr<T> structure, double y = 0) {
  // The node count is set while the caller's pointer still owns the structure; the next statement
  // moves it away, so the returned reference is the handle a test keeps.
  structure->SetNrNodes(2);
  // A braced list is evaluated left to right, so the node at x = 0 is created before the one at x
  // = 2. The kX, kY, kZ that follow are the local axes the diagram directions are measured
  // against.
  return scene.Add(std::move(structure), {&scene.Node(0, y, 0), &scene.Node(2, y, 0)}, kX, kY, kZ);
}

// A six-node plate over the corners (outline order corner, middle, ...).
template <class T = model::TStructurePlate>
T& AddTriangle(TStructureScene& scene, std::int32_t id, const TVrkPointRec& c0, const TVrkPointRec& c1,
               const TVrkPointRec& c2) {
  const auto mid = [](const TVrkPointRec& a, const TVrkPointRec& b) { return 0.5 * (a + b); };
  std::vector<model::TNode*> nodes;
  // For corners (0 0 0), (4 0 0), (0 4 0) this walks (0 0), (2 0), (4 0), (2 2), (0 4), (0 2):
  // each middle follows the corner it starts from, and the last one closes the outline back to the
  // first corner.
  for (const TVrkPointRec& p : {c0, mid(c0, c1), c1, mid(c1, c2), c2, mid(c2, c0)})
    nodes.push_back(&scene.Node(p.X, p.Y, p.Z));
  return scene.Add(std::make_unique<T>(id), nodes, kX, kY, kZ);
}

// Gives a two-node line structure the value a at its first node and b at its last. The key holds
// the structure as well as the node, so two structures meeting in one node can carry different
// values there. Only nodes 0 and 1 are written.
void SetLinear(TStructureScene& scene, model::TStructure& structure, model::TContourType contourType, double a,
               double b) {
  scene.Results.NodeValues[{&structure, structure.GetNode(0)->ID(), contourType}] = a;
  scene.Results.NodeValues[{&structure, structure.GetNode(1)->ID(), contourType}] = b;
}

// The diagram's triangles, one dump line each. The dump opens with a line for the record itself,
// which is dropped, so an empty result means that no triangle was drawn.
std::vector<std::string> TriLines(const TStructureScene& scene) {
  std::vector<std::string> lines =
      plot::DumpPlotRec(*scene.Builder3D->DeformationResultTris(), plot::layerGeo, scene.DumpOptions());
  lines.erase(lines.begin());
  return lines;
}

TEST(Structures3DLines, ANormalForceChangingSignGivesTwoTrianglesMeetingAtTheMiddle) {
  TStructureScene scene(true, model::ctLinearStructureN, {model::esBeam}, model::sgForce);
  auto& beam = AddLine(scene, std::make_unique<model::TStructureBeam>(1));
  // The values cross zero at 10 / (10 + 10) = 0.5 of the length, so both triangles must meet at x
  // = 1.
  SetLinear(scene, beam, model::ctLinearStructureN, 10, -10);
  scene.SetScale(0.1);
  scene.Show({0});
  scene.Build(plot::ptDistribution);
  const std::vector<std::string> tris = TriLines(scene);
  ASSERT_EQ(tris.size(), 2u);
  // Along (Axis2 + Axis3) / sqrt 2, one value unit drawn 0.1 long.
  const double d = 10 * 0.1 / std::sqrt(2.0);
  const std::vector<TVrkPointRec> first = PointsOf(tris[0]), second = PointsOf(tris[1]);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_NE(tris[0].find("clPositive"), std::string::npos);
  EXPECT_NE(tris[1].find("clNegative"), std::string::npos);
  // Compared with a tolerance, not as text: d is about 0.7071, which neither the stored record nor
  // its printed form holds exactly.
  const auto near = [](const TVrkPointRec& p, const TVrkPointRec& q) {
    return std::fabs(p.X - q.X) < 1e-6 && std::fabs(p.Y - q.Y) < 1e-6 && std::fabs(p.Z - q.Z) < 1e-6;
  };
  // Each triangle lists its points in reverse. The first has the crossing, the tip over node 0 and
  // node 0 itself; the second has node 1, its tip on the opposite side because the value is
  // negative, and the crossing.
  EXPECT_TRUE(near(first[0], {1, 0, 0}) && near(first[1], {0, d, d}) && near(first[2], {0, 0, 0}));
  EXPECT_TRUE(near(second[0], {2, 0, 0}) && near(second[1], {2, -d, -d}) && near(second[2], {1, 0, 0}));
}

TEST(Structures3DLines, MomentM3AlongMinusAxis2OnBeamsAndPilesAndAlongAxis2OnAnchors) {
  const struct {
    const char* Kind;
    std::function<std::unique_ptr<model::TStructure>()> Make;
    double Sign;
  } kinds[] = {
      {"beam", [] { return std::make_unique<model::TStructureBeam>(1); }, -1},
      {"pile", [] { return std::make_unique<model::TStructureEmbeddedPile>(1); }, -1},
      {"anchor", [] { return std::make_unique<model::TStructureAnchor>(1); }, 1},
  };
  for (const auto& kind : kinds) {
    TStructureScene scene(true, model::ctLinearStructureM3, {model::esBeam}, model::sgMoment);
    auto& line = AddLine(scene, kind.Make());
    // Equal values at both ends give a rectangle, which is drawn as two triangles. Its height is 4
    // * 0.25 = 1, so the tip over the first node is at y = 1 or y = -1 and the sign alone tells
    // the direction.
    SetLinear(scene, line, model::ctLinearStructureM3, 4, 4);
    scene.SetScale(0.25);
    scene.Show({0});
    scene.Build(plot::ptDistribution);
    const std::vector<std::string> tris = TriLines(scene);
    ASSERT_EQ(tris.size(), 2u) << kind.Kind;
    const std::string y = plot::DumpNumber(kind.Sign);
    EXPECT_NE(tris[0].find("(0 " + y + " 0)"), std::string::npos) << kind.Kind << ": " << tris[0];
  }
}

TEST(Structures3DLines, APileInElasticSoilShowsNoSkinForceButItsNormalForce) {
  // The normal force is the control case: the same pile, flagged in the same way, must keep its
  // diagram, so the flag may suppress the skin force only.
  for (const model::TContourType shown : {model::ctLinearStructureTskin, model::ctLinearStructureN}) {
    TStructureScene scene(true, shown, {model::esEmbeddedPile}, model::sgForce);
    auto& pile = AddLine(scene, std::make_unique<model::TStructureEmbeddedPile>(1));
    SetLinear(scene, pile, shown, 3, 5);
    scene.Results.InElasticSoil.insert(&pile);
    scene.SetScale(0.5);
    scene.Show({0});
    scene.Build(plot::ptDistribution);
    // The pile's own line is drawn in both cases; only the diagram on it may be missing.
    EXPECT_FALSE(scene.DumpLines("TPlotRecPipe").empty());
    const bool skin = shown == model::ctLinearStructureTskin;
    EXPECT_EQ(TriLines(scene).empty(), skin);
    // Left out of the legend range too.
    EXPECT_EQ(scene.Display.HasMinMax(), !skin);
  }
}

TEST(Structures3DRange, TiesGoToTheLowestStructureThenPointWhateverTheOrder) {
  TStructureScene scene(true, model::ctLinearStructureN, {model::esBeam}, model::sgForce);
  auto& high = AddLine(scene, std::make_unique<model::TStructureBeam>(7), 0);
  auto& low = AddLine(scene, std::make_unique<model::TStructureBeam>(3), 1);
  // Both beams hold a 9 and a 1, at opposite ends. Beam 7 comes first in the view, so a rule that
  // kept the first extreme found, as the 2D builder does, would name 7 where 3 is expected below.
  SetLinear(scene, high, model::ctLinearStructureN, 9, 1);
  SetLinear(scene, low, model::ctLinearStructureN, 1, 9);
  scene.Show({0, 1});
  scene.Build(plot::ptDistribution);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 9);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), 3);
  EXPECT_EQ(scene.Display.MeshPointNumberMaxValue(), low.GetNode(1)->ID());
  EXPECT_EQ(scene.Display.ElementNumberMinValue(), 3);
  EXPECT_EQ(scene.Display.MeshPointNumberMinValue(), low.GetNode(0)->ID());
  // Within one structure the lower node holds an equal extreme.
  SetLinear(scene, low, model::ctLinearStructureN, 9, 9);
  // The view order is reversed as well, so the result cannot come from the order of the
  // structures. Beam 3 now has 9 at both nodes and its first node must win.
  scene.Show({1, 0});
  scene.Build(plot::ptDistribution);
  EXPECT_EQ(scene.Display.MeshPointNumberMaxValue(), low.GetNode(0)->ID());

  // Nothing shown: the start values and no identities.
  TStructureScene empty(true, model::ctLinearStructureN, {model::esBeam}, model::sgForce);
  empty.Show({});
  empty.Build(plot::ptDistribution);
  // The start values lie at the opposite ends of the double range, so that any finite value
  // replaces them. The 2D builder starts from 1e100 and -1e100 instead.
  EXPECT_EQ(empty.Display.MaxDisplayedValue(), -DBL_MAX);
  EXPECT_EQ(empty.Display.MinDisplayedValue(), DBL_MAX);
  EXPECT_EQ(empty.Display.ElementNumberMaxValue(), -1);
  EXPECT_EQ(empty.Display.MeshPointNumberMinValue(), -1);
  EXPECT_EQ(empty.Builder3D->GetFirstStructure(), nullptr);
  EXPECT_FALSE(empty.Builder3D->CanDisplayScanline());
}

TEST(Structures3DSurfaces, InnerEdgesInTheNinetyPercentColourOnlyWithMaterialsAndDeformationContours) {
  const struct {
    std::uint32_t In, Out;
  } colors[] = {{0xFFFFFF, 0xE6E6E6},  // 229.5 to even 230
                {0x050F19, 0x040E16},  // 4.5 to 4, 13.5 to 14, 22.5 to 22
                {0x000000, 0x000000}};
  // Each colour channel is scaled by itself, and an exact half goes to the even neighbour: 25 *
  // 0.9 = 22.5 becomes 22, while 15 * 0.9 = 13.5 becomes 14.
  for (const auto& c : colors)
    EXPECT_EQ(static_cast<std::uint32_t>(NinetyPercentColor(static_cast<plot::TColorValue>(c.In))), c.Out);

  for (const bool materials : {true, false}) {
    TStructureScene scene(true, model::ctUtot, {model::esPlate}, model::sgDeformation);
    auto& plate = AddTriangle(scene, 1, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    // The dump prints the low byte first, so this colour reads as 30, 20, 10 there, and its ninety
    // percent as 27, 18, 9.
    scene.Project.Model_.MaterialColors[&plate] = 0x0A141E;
    scene.Display.FlagManager()->AddGeometryFlag(2);
    if (materials) scene.Display.FlagManager()->AddGeometryFlag(3);
    scene.Show({0});
    scene.Build(plot::ptNone);
    const std::string edges = plot::DumpPlotRec(*scene.Builder3D->StructRecLines(model::fsPlate), plot::layerStructures,
                                                scene.DumpOptions())[0];
    const model::TShapeData& shape = *plate.ShapeData();
    // Three pieces, one for each edge, are expected for every inside face of the plate's shape.
    EXPECT_EQ(edges,
              "layerStructures TPlotRecLinePieces n=" + std::to_string(materials ? 3 * shape.NrInsideFaces() : 0));
    if (materials) {
      const std::vector<std::string> pieces = scene.DumpLines("  piece");
      ASSERT_FALSE(pieces.empty());
      EXPECT_NE(pieces[0].find("c=#1b1209"), std::string::npos) << pieces[0];  // 27, 18, 9 of 30, 20, 10
    }
  }
}

TEST(Structures3DSurfaces, InterfacesOnBothSidesOfAPlateAreEachDrawnOneSided) {
  for (const bool bothShown : {true, false}) {
    TStructureScene scene(true, model::ctUtot, {model::esInterface}, model::sgDeformation);
    auto& left = AddTriangle<model::TStructureWallInterface6>(scene, 1, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    auto& right = AddTriangle<model::TStructureWallInterface6>(scene, 2, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    // Each interface's list names both, itself included, and the two lie on the same corners, as
    // the two sides of one plate would.
    scene.Results.Linked[&left] = {&left, &right};
    scene.Results.Linked[&right] = {&left, &right};
    scene.Display.FlagManager()->AddGeometryFlag(3);
    // The second interface stays in the shown set and in the linked lists and is only hidden, so
    // the choice of sides has to look at visibility. With its partner hidden, the first must be
    // drawn two-sided so that it can be seen from behind as well.
    if (!bothShown) scene.Visibility.Hidden.insert(&right);
    scene.Show({0, 1});
    scene.Build(plot::ptDistributionPlane);
    const std::vector<std::string> faces = scene.DumpLines("layerAboveStructures TPlotRecTriangle");
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(faces.empty());
    for (const std::string& face : faces) EXPECT_EQ(face.find("two-sided") != std::string::npos, !bothShown) << face;
  }
}

TEST(Structures3DSurfaces, TheMaterialTextSitsOnTheLastFaceOnce) {
  TStructureScene scene(true, model::ctUtot, {model::esPlate}, model::sgDeformation);
  auto& plate = AddTriangle(scene, 1, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
  scene.Display.FlagManager()->AddGeometryFlag(3);
  scene.Display.FlagManager()->AddGeometryFlag(26);  // material set numbers
  scene.Show({0});
  scene.Build(plot::ptDistributionPlane);
  const std::vector<std::string> texts = scene.DumpLines("TPlotRecTriText");
  // The plate has several faces, so one record in total shows that the text is not repeated on
  // each of them.
  ASSERT_EQ(texts.size(), 1u);
  const model::TShapeData& shape = *plate.ShapeData();
  const int last = shape.NrFaces() - 1;
  std::string corners;
  // Stored in reverse, as triangles are.
  for (int k = 2; k >= 0; --k) {
    // Face corners are numbers local to the structure; GetNode turns them into model nodes, whose
    // coordinates are then written just as the dump writes them.
    const TVrkPointRec p = plate.GetNode(shape.GetFaceNode(last, k))->Coord();
    corners +=
        (k < 2 ? " (" : "(") + plot::DumpNumber(p.X) + " " + plot::DumpNumber(p.Y) + " " + plot::DumpNumber(p.Z) + ")";
  }
  EXPECT_NE(texts[0].find(corners), std::string::npos) << texts[0] << " vs " << corners;
}

TEST(Structures3DSurfaces, ShadingBandsOfALinearFieldLieBetweenTheirLegendBoundaries) {
  TStructureScene scene(true, model::ctUx, {model::esPlate}, model::sgDeformation);
  // Two plates of one square, value = x.
  auto& a = AddTriangle(scene, 1, {0, 0, 0}, {4, 0, 0}, {4, 4, 0});
  auto& b = AddTriangle(scene, 2, {0, 0, 0}, {4, 4, 0}, {0, 4, 0});
  scene.Results.Field = [](model::TContourType, const model::TStructure&, const model::TNode& node) {
    return node.Coord().X;
  };
  // A fixed range of 0 to 4 in four intervals makes every band one unit wide. As the value equals
  // x, band k must cover exactly x from k to k + 1.
  scene.Display.SetMinMaxLocked(true);
  plot::TLegendData& legend = scene.Display.LegendData();
  legend.SetMinMaxValues(0, 4);
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(4);
  legend.SetMinValue(0);
  legend.SetMaxValue(4);
  scene.Show({0, 1});
  scene.Build(plot::ptShadings);
  std::map<plot::TColorValue, int> band;
  // Bands are recognised by colour, so this needs four different interval colours; two equal ones
  // would fold into one entry and the bounds below would be wrong.
  for (int i = 0; i < legend.NumberIntervals(); ++i) band[legend.ContourIntervalArray()[i].Color] = i;
  int faces = 0;
  double area = 0;
  for (const auto& rec : scene.Data->GetPlotElementList(plot::layerStructures)) {
    const auto* triangle = dynamic_cast<const plot::TPlotRecTriangle*>(rec.get());
    // The layer holds other records too, and triangles in colours outside the legend; neither
    // belongs to a band.
    if (triangle == nullptr || !band.contains(triangle->Color())) continue;
    ++faces;
    const int k = band[triangle->Color()];
    for (const TVrkPointRec* p : {&triangle->P1(), &triangle->P2(), &triangle->P3()}) {
      EXPECT_GE(p->X, k - 1e-9);
      EXPECT_LE(p->X, k + 1 + 1e-9);
    }
    const TVrkPointRec u = triangle->P2() - triangle->P1(), v = triangle->P3() - triangle->P1();
    // All points lie in the plane z = 0, so half the z component of the cross product is the area.
    // The absolute value makes the winding irrelevant.
    area += 0.5 * std::fabs(u.X * v.Y - u.Y * v.X);
  }
  // Each of the two plates spans all four bands, which takes at least 2 * 4 = 8 faces; more are
  // expected because a strip of a band is not always one triangle.
  EXPECT_GT(faces, 8);
  // The bands tile the square.
  EXPECT_NEAR(area, 16, 1e-9);
  (void)a;
  (void)b;
}

TEST(Structures3DMarkers, NoMarkerForAZeroVectorAndFootForcesFromJustAboveTheLimit) {
  TStructureScene scene(true, model::ctUtot, {model::esBeam}, model::sgDeformation);
  auto& beam = AddLine(scene, std::make_unique<model::TStructureBeam>(1));
  SetLinear(scene, beam, model::ctUtot, 0, 2);
  // Only the second node gets a displacement vector, of length 2 to match its value. The first has
  // none, and so nothing to place a marker along.
  scene.Results.NodeVectors[{&beam, beam.GetNode(1)->ID(), model::ctUtot}] = {0, 2, 0};
  scene.Show({0});
  scene.Build(plot::ptDeformation);
  // The minimum (0, no displacement) gets no "-"; the maximum its "+".
  const std::vector<std::string> texts = scene.DumpLines("TPlotRecText");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\"+\""), std::string::npos);

  for (const double force : {1e-10, 1.1e-10}) {
    TStructureScene piles(true, model::ctLinearStructureN, {model::esEmbeddedPile}, model::sgForce);
    for (int i = 0; i < 2; ++i) {
      auto owned = std::make_unique<model::TStructureEmbeddedPile>(i + 1);
      // Both piles belong to chain 5, and the force is stored per chain, so they compete for a
      // single foot.
      owned->SetChainNo(5);
      auto& pile = AddLine(piles, std::move(owned), i);
      pile.SetLastChainNode(pile.GetNode(1));
    }
    piles.Results.FootN[5] = force;
    piles.Show({0, 1});
    piles.Build(plot::ptDistribution);
    // Two piles of one chain: one record.
    ASSERT_EQ(piles.Builder3D->FootForces().size(), 1u);
    // The record above exists even for a force of exactly 1e-10; the limit decides only about
    // drawing. The two searches may find the same label twice, so only the presence of a label is
    // tested, not a count.
    EXPECT_EQ(piles.DumpLines("\" kN\"").size() + piles.DumpLines("kN\"").size() > 0, force > 1e-10) << force;
  }
}

// A point support a step left without a node, and an anchor it left with
// one end, keep the axes and the place of the nodes they had: the view
// draws neither their axes nor the support's symbol there, and draws both
// again once a step gives them their nodes back.
TEST(Structures3DAxes, NoneForAStructureAStepLeftWithoutItsNodes) {
  TStructureScene scene(true, model::ctLinearStructureN, {model::esPointSupport, model::esNodeToNodeAnchor},
                        model::sgForce);
  model::TNode& at = scene.Node(5, 5, 0);
  model::TNode& top = scene.Node(2, 2, 0);
  model::TNode& foot = scene.Node(2, 2, -2);
  auto& support = scene.Add(std::make_unique<model::TStructureFixedAnchor3D>(1), {&at}, kX, kY, kZ);
  // The anchor runs downwards from top to foot, so its first axis is -z. The other two keep the
  // system right-handed: -z cross x is -y.
  auto& anchor = scene.Add(std::make_unique<model::TStructureAnchor>(1), {&top, &foot}, -1.0 * kZ, kX, -1.0 * kY);
  model::TStructureGroupBase supportGroup, anchorGroup;
  // Each structure gets a group of its own, so that neither one's axes can stand in for the
  // other's.
  support.SetSmallGroup(&supportGroup);
  anchor.SetSmallGroup(&anchorGroup);
  scene.Display.FlagManager()->SetGeometryFlags({62});
  scene.Show({0, 1});
  struct TDrawn {
    std::size_t AxisArrows, SupportSymbols;
    std::vector<std::string> Nodes;
  };
  // Builds anew on every call but does not set the shown set again, so the builder has to notice
  // the changed nodes by itself.
  const auto drawn = [&scene] {
    scene.Build(plot::ptDistribution);
    std::vector<std::string> nodes;
    // Keeps only the coordinates, which follow the last ": " of a node's line.
    for (const std::string& line : scene.DumpLines("  node ")) nodes.push_back(line.substr(line.rfind(": ") + 2));
    return TDrawn{scene.DumpLines("TPlotRecArrow").size(), scene.DumpLines("TPlotRecSymbolPointSupport").size(), nodes};
  };
  const auto expectWhole = [&](const char* when) {
    SCOPED_TRACE(when);
    const TDrawn whole = drawn();
    // Three axes for each of the two structures.
    EXPECT_EQ(whole.AxisArrows, 6u);
    EXPECT_EQ(whole.SupportSymbols, 1u);
    EXPECT_EQ(whole.Nodes, (std::vector<std::string>{"(5 5 0)", "(2 2 0)", "(2 2 -2)"}));
  };
  expectWhole("as built");

  // Only the links from the structures are cut. The nodes themselves stay in the scene, which is
  // why the same ones can be given back further down.
  model::ClearSingleNode(support);
  model::SetChainEnds(anchor, &top, nullptr);
  const TDrawn left = drawn();
  EXPECT_EQ(left.AxisArrows, 0u);
  EXPECT_EQ(left.SupportSymbols, 0u);
  // The anchor still has its upper end, and that node is drawn although the anchor's axes are not.
  EXPECT_EQ(left.Nodes, std::vector<std::string>{"(2 2 0)"});

  ASSERT_TRUE(model::SetSingleNode(support, &at));
  model::SetChainEnds(anchor, &top, &foot);
  expectWhole("given back");
}

// The lines the global log calls write while it is installed.
class TStructureViewLog : public runtime::TLogger {
 public:
  TStructureViewLog() : TLogger((std::filesystem::path(::testing::TempDir()) / "structure_view.log").string()) {}
  bool Log(runtime::TLogLevel, std::string_view text) override {
    // The text is copied, since a string_view need not stay valid after the call returns. The
    // level is not kept.
    Lines.emplace_back(text);
    return true;
  }
  std::vector<std::string> Lines;
};

TEST(Structures3DSet, NumbersOutsideTheModelAreSkippedLoggedOnceAndTheDummySidesRebuilt) {
  TStructureScene scene(true, model::ctLinearStructureN, {model::esBeam}, model::sgForce);
  auto& first = AddLine(scene, std::make_unique<model::TStructureBeam>(1));
  SetLinear(scene, first, model::ctLinearStructureN, 1, 3);
  // The global logger takes ownership on the next line; this plain pointer is kept to read the
  // lines and is valid only until the previous logger is put back.
  auto* log = new TStructureViewLog;
  std::unique_ptr<runtime::TLogger> previous = runtime::SetGlobalLogger(std::unique_ptr<runtime::TLogger>(log));
  // A stored view of another model: 7 and -1 name nothing here.
  scene.Show({7, 0, -1});
  ASSERT_EQ(scene.Builder3D->Structures().size(), 1u);
  EXPECT_EQ(scene.Builder3D->Structures()[0], &first);
  // One line covers both unknown numbers and gives their count, instead of one line per number.
  ASSERT_EQ(log->Lines.size(), 1u);
  EXPECT_NE(log->Lines[0].find("2 structure number(s)"), std::string::npos) << log->Lines[0];
  EXPECT_NE(scene.Builder3D->GetDummyElementSide(first), nullptr);
  scene.Build(plot::ptDistribution);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 3);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 1);
  // From 1 to 3 the sign does not change, so the diagram is one trapezium drawn as two triangles.
  EXPECT_EQ(TriLines(scene).size(), 2u);

  // The model grows (the project is reloaded): the same builder shows the
  // number now there, with a dummy side of its own; a set that names only
  // known numbers logs nothing.
  auto& second = AddLine(scene, std::make_unique<model::TStructureBeam>(2), 1);
  SetLinear(scene, second, model::ctLinearStructureN, 5, 5);
  // Adding a structure to the model does not reach the builder; its dummy side is made only when
  // the shown set is created again.
  EXPECT_EQ(scene.Builder3D->GetDummyElementSide(second), nullptr);
  log->Lines.clear();
  scene.Builder3D->CreateElementsFromStructureIndices(std::vector<std::int32_t>{1, 0});
  EXPECT_TRUE(log->Lines.empty());
  ASSERT_EQ(scene.Builder3D->Structures().size(), 2u);
  // The set keeps the order of the view, not that of the model: number 1 comes before number 0.
  EXPECT_EQ(scene.Builder3D->Structures()[0], &second);
  const model::T3DElemSide* side = scene.Builder3D->GetDummyElementSide(second);
  ASSERT_NE(side, nullptr);
  EXPECT_NE(side, scene.Builder3D->GetDummyElementSide(first));
  // Nothing known at all: an empty set, logged once.
  scene.Builder3D->CreateElementsFromStructureIndices(std::vector<std::int32_t>{2, 3, 4});
  EXPECT_TRUE(scene.Builder3D->Structures().empty());
  // The model now holds numbers 0 and 1, so 2 is the first one past the end. The log was empty
  // before this call, so the single line stands for all three numbers.
  EXPECT_EQ(log->Lines.size(), 1u);
  // Putting the previous logger back hands the capturing one to this statement, which destroys it;
  // log must not be used afterwards.
  runtime::SetGlobalLogger(std::move(previous));
}

}  // namespace
}  // namespace vrk::visualization::structure_test
