// Symbol and text records, node and stress-point collections, scan lines
// and glyphs.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "plot/plot_errors.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_scanline.h"
#include "plot/tests/system_python.h"
#include "runtime/errors.h"

namespace vrk::plot {
namespace {

using model::T3DElemSide;

// Stand-ins for mesh items: the records only keep their address.
const auto* kNode = reinterpret_cast<const model::TNode*>(0x1000);
// Distinct from the node address above, so the two kinds of item can't be mistaken for each other.
const auto* kStressPoint = reinterpret_cast<const model::TStressPoint*>(0x2000);

TEST(PlotRecSymbol, DefaultsAndIs2D) {
  TPlotRecSymbol symbol;
  EXPECT_TRUE(symbol.IsFilled());
  // The default is exactly this six-digit decimal and not 1.0 / 7, and the comparison is exact.
  EXPECT_EQ(symbol.RelativeSize(), 0.142857);
  EXPECT_TRUE(symbol.Text());
  EXPECT_EQ(symbol.Script(), "");
  EXPECT_TRUE(symbol.Is2D());
  // A symbol counts as 2D when its text flag is set or its script is not empty. This call turns
  // both off; the script set next is enough by itself to make it 2D again.
  symbol.SetSymbolProperties(false, 0.5, false, "");
  EXPECT_FALSE(symbol.Is2D());
  symbol.SetScript("Sel");
  EXPECT_TRUE(symbol.Is2D());
  EXPECT_EQ(symbol.ID(), 0);
}

TEST(PlotRecSymbol, KindsIdsAndDescriptions) {
  // The symbols are given a pointer to this side, so it is declared before them and outlives them.
  T3DElemSide supportSide(model::esPointSupport, 31);
  struct TCase {
    const char* Name;
    std::unique_ptr<TPlotRecSymbol> Symbol;
    TElemSideKind Kind;
    int ID;
    std::string Description;
  };
  // The three factories build a symbol with or without its mesh item, so each kind is checked in
  // both states.
  auto node = [](bool set) {
    auto s = std::make_unique<TPlotRecSymbolNodeSelected>();
    if (set) s->SetNode(kNode, 17);
    return s;
  };
  auto sp = [](bool set) {
    auto s = std::make_unique<TPlotRecSymbolLiquefaction>();
    if (set) s->SetStressPoint(kStressPoint, 123);
    return s;
  };
  auto support = [&](bool set) {
    auto s = std::make_unique<TPlotRecSymbolAnchorSelected>();
    if (set) s->SetElemSide(&supportSide);
    return s;
  };
  // A node or stress-point symbol without its item falls back to esNone, but the anchor symbol
  // keeps esPointSupport and only loses its number and description. The material point shows its 7
  // in the description while GetID stays 0, so GetID can't be used to tell such points apart.
  TCase cases[] = {
      {"node", node(true), model::esNode, 17, "Node 17"},
      {"no node", node(false), model::esNone, 0, ""},
      {"stress point", sp(true), model::esStressPoint, 123, "Stress point 123"},
      {"no stress point", sp(false), model::esNone, 0, ""},
      {"support", support(true), model::esPointSupport, 31, "Spring 31"},
      {"no support", support(false), model::esPointSupport, 0, ""},
      {"material point", std::make_unique<TPlotRecSymbol_MPMPoint>(7), model::kElemSideMaterialPoint, 0,
       "Material point 7"},
      {"fixation", std::make_unique<TPlotRecSymbolFixation>(), model::esNone, 0, ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Symbol->GetSideKind(), c.Kind) << c.Name;
    EXPECT_EQ(c.Symbol->GetID(), c.ID) << c.Name;
    EXPECT_EQ(c.Symbol->GetShortDescription(nullptr), c.Description) << c.Name;
  }
}

TEST(PlotRecSymbol, FixedDescriptionsAndTextTransparency) {
  EXPECT_EQ(TPlotRecArrow().GetShortDescription(nullptr), "Arrow");
  EXPECT_EQ(TPlotRecRotationArrow().GetShortDescription(nullptr), "Rotation Arrow");
  TPlotRecText text;
  // On a text record this setter has no effect; transparency comes from the last argument of
  // SetTextProperties.
  text.SetIsTransparent(true);
  EXPECT_FALSE(text.GetIsTransparent());
  const TVrkPoint position(1, 2, 3);
  text.SetTextProperties(position, "Hello", TAlignment::taCenter, TVerticalAlignment::taAlignTop, 0.5, "Arial", 10,
                         fsBold, clBtnFace, true);
  EXPECT_TRUE(text.GetIsTransparent());
  EXPECT_TRUE(text.Is2D());
  EXPECT_EQ(text.GetShortDescription(nullptr), "Hello");
  // The background is stored as a resolved RGB value, so a system colour such as clBtnFace is
  // converted when it is set.
  EXPECT_EQ(text.FBackgroundColor, ColorToRGB(clBtnFace));
  EXPECT_EQ(text.Position().AsRec(), (TVrkPointRec{1, 2, 3}));
  TPlotRecText fresh;
  EXPECT_EQ(fresh.FFontName, "Tahoma");
  EXPECT_EQ(fresh.FFontSize, 8);
}

TEST(PlotRecSymbol, ShapeBoundingBoxes) {
  TBox sphereBox;
  TPlotRecSphere({10, 0, 0}, 1).ExpandBoundingBox(sphereBox);
  EXPECT_EQ(sphereBox.Min().AsRec(), (TVrkPointRec{9, -1, -1}));
  EXPECT_EQ(sphereBox.Max().AsRec(), (TVrkPointRec{11, 1, 1}));
  TBox torusBox;
  TPlotRecTorusSegmentWithArrows torus({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, 1, 0, M_PI / 2);
  torus.ExpandBoundingBox(torusBox);
  // The box reaches 2 from the centre along all three axes, although the segment covers a quarter
  // turn. It is a simple outer bound that ignores the angles and the plane of the ring.
  EXPECT_EQ(torusBox.Min().AsRec(), (TVrkPointRec{-2, -2, -2}));
  EXPECT_EQ(torusBox.Max().AsRec(), (TVrkPointRec{2, 2, 2}));
  EXPECT_FALSE(torus.GetIsDepthSensitive());
  EXPECT_FALSE(torus.GetIsDepthLeading());
  TPlotRecCrossSec mark(3);
  // The type is prcsArea without being asked for; the constructor is given just the 3.
  EXPECT_EQ(mark.PRCSType(), TPRCSType::prcsArea);
  mark.Poly().Add({1, 1, 1});
  mark.Poly().Add({-1, 0, 2});
  TBox markBox;
  mark.ExpandBoundingBox(markBox);
  // The minimum is taken per coordinate, so it need not be one of the points: x and y come from
  // the second point, z from the first.
  EXPECT_EQ(markBox.Min().AsRec(), (TVrkPointRec{-1, 0, 1}));
}

TEST(PlotRecSymbol, FindDescribedPlotRec) {
  T3DElemSide side(model::esSoil_TSide_1, 1);
  TPlotRecSymbolNode nodeWithout;
  TPlotRecText text;
  TPlotRecTriangle triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, false, false, &side);
  TPlotRecTriangle triangleWithout({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, false, false, nullptr);
  TPlotRecSymbolPointSupport supportWithout;
  TPlotRecSymbolStressPoint spWithout;
  struct TCase {
    std::vector<TPlotRec*> List;
    TPlotRec* Expected;
  };
  // The first record in list order that can be described wins. Null entries, symbols without a
  // mesh item and triangles without a side are passed over, whereas a text record is accepted even
  // when no text was set, which is why it beats the triangle in the first case.
  const TCase cases[] = {
      {{&nodeWithout, &text, &triangle}, &text},
      {{nullptr, &triangleWithout, &supportWithout, &spWithout, &triangle}, &triangle},
      {{&nodeWithout, &supportWithout}, nullptr},
      {{}, nullptr},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindDescribedPlotRec(&c.List), c.Expected);
  // A null list is allowed and gives the same answer as an empty one.
  EXPECT_EQ(FindDescribedPlotRec(nullptr), nullptr);
}

// ---- collections ----

std::unique_ptr<TPlotRecSymbolNode> NodeAt(TVrkPointRec p, double relativeSize = 1, TColorValue color = 0x0000BE) {
  // Position, relative size and colour are set before the symbol is handed over, because Add takes
  // ownership. Callers that pass no colour get 0x0000BE, whose only non-zero byte is red.
  auto node = std::make_unique<TPlotRecSymbolNode>();
  node->Position().SetPoint(p);
  node->SetRelativeSize(relativeSize);
  node->SetColor(color);
  return node;
}

std::unique_ptr<TPlotRecSymbolStressPoint> StressPointAt(TVrkPointRec p, TColorValue color = 0x800080) {
  auto sp = std::make_unique<TPlotRecSymbolStressPoint>();
  sp->Position().SetPoint(p);
  sp->SetColor(color);
  return sp;
}

TEST(PlotRecNodeCollection, SphereLayout) {
  TPlotRecNodeCollection nodes;
  nodes.Add(NodeAt({0, 0, 0}));
  nodes.Add(NodeAt({10, 0, 0}));
  // With 6 slices and 3 stacks a sphere has 2 inner rings of 6 vertices plus 2 poles, 14 in all.
  // The caps take 12 triangles and the band between the rings another 12, which makes 72 indices.
  // Two nodes double both figures, to 28 and 144.
  nodes.Prepare(1, 6, 3);
  EXPECT_EQ(nodes.NodeCount(), 28);
  EXPECT_EQ(nodes.IndexCount(), 144);
  const float* v = nodes.GetVectorPointer();
  // Node 1's +z pole is vertex 26, its -z pole vertex 27.
  EXPECT_FLOAT_EQ(v[26 * 3 + 0], 10);
  EXPECT_FLOAT_EQ(v[26 * 3 + 2], 1);
  EXPECT_FLOAT_EQ(v[27 * 3 + 2], -1);
  // Indices count through the whole vertex array and don't restart per node, so node 1 begins at
  // 14.
  EXPECT_EQ(nodes.GetIndexPointer()[72], 14);  // node 1's first index
  const std::uint8_t* colours = nodes.GetColourPointer();
  // Colours are three bytes per vertex with red first, and red is the low byte of the colour
  // value: 0x0000BE gives 0xBE.
  EXPECT_EQ(colours[27 * 3], 0xBE);
}

TEST(PlotRecNodeCollection, MadeAndHandedOverSymbolsKeepTheirOrderAndPlaces) {
  // Enough symbols for several blocks of the collection's own storage, with
  // symbols made elsewhere in between.
  TPlotRecNodeCollection nodes;
  TPlotRecStressPointCollection stressPoints;
  std::vector<const TPlotRecSymbolNode*> nodeAt;
  std::vector<const TPlotRecSymbolStressPoint*> stressPointAt;
  for (int i = 0; i < 300; ++i) {
    // Six of the 300 symbols (7, 57, 107, 157, 207 and 257) take the path through Add; the others
    // are made in place by AddNew.
    if (i % 50 == 7) {
      nodes.Add(NodeAt({static_cast<double>(i), 0, 0}));
      // The pointer is read back from the collection after the hand-over. Each pass adds one
      // symbol to both collections, so the index is i in either.
      nodeAt.push_back(&nodes.GetSymbolNode(i));
      auto stressPoint = std::make_unique<TPlotRecSymbolStressPoint>();
      stressPoint->Position().SetPoint(TVrkPointRec{0, static_cast<double>(i), 0});
      stressPoints.Add(std::move(stressPoint));
      stressPointAt.push_back(&stressPoints.GetStressPoint(i));
      continue;
    }
    TPlotRecSymbolNode& node = nodes.AddNew();
    node.Position().SetPoint(TVrkPointRec{static_cast<double>(i), 0, 0});
    // The address is kept while the collection goes on growing. The comparison further down fails
    // if growth ever moves a symbol, and with it references that callers still hold.
    nodeAt.push_back(&node);
    TPlotRecSymbolStressPoint& stressPoint = stressPoints.AddNew();
    stressPoint.Position().SetPoint(TVrkPointRec{0, static_cast<double>(i), 0});
    stressPointAt.push_back(&stressPoint);
  }
  ASSERT_EQ(nodes.Count(), 300);
  ASSERT_EQ(stressPoints.Count(), 300);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(&nodes.GetSymbolNode(i), nodeAt[static_cast<std::size_t>(i)]);
    EXPECT_EQ(nodes.GetSubItem(i), nodeAt[static_cast<std::size_t>(i)]);
    EXPECT_EQ(nodes.GetSymbolNode(i).Position().X(), i);
    EXPECT_EQ(&stressPoints.GetStressPoint(i), stressPointAt[static_cast<std::size_t>(i)]);
    EXPECT_EQ(stressPoints.GetStressPoint(i).Position().Y(), i);
  }
  // 300 is one past the last valid index.
  EXPECT_THROW(nodes.GetSymbolNode(300), runtime::EIndexOutOfBounds);
}

TEST(PlotRecStressPointCollection, RunsMadeOnAllCoresKeepTheirOrderAndAFailedRunLeavesNothing) {
  TPlotRecStressPointCollection stressPoints;
  stressPoints.AddNew().Position().SetPoint(TVrkPointRec{-1, 0, 0});
  // Large enough to be made by several tasks.
  const int count = 20000;
  // The callback gets the symbol and its place within the run, starting at 0. It can run in
  // several tasks at once, so it should write to its own symbol and to nothing shared.
  stressPoints.AddNewRun(count, [](TPlotRecSymbolStressPoint& symbol, int i) {
    symbol.SetStressPoint(kStressPoint, i);
    symbol.Position().SetPoint(TVrkPointRec{static_cast<double>(i), 0, 0});
  });
  stressPoints.AddNew().Position().SetPoint(TVrkPointRec{-2, 0, 0});
  ASSERT_EQ(stressPoints.Count(), count + 2);
  EXPECT_EQ(stressPoints.GetStressPoint(0).Position().X(), -1);
  EXPECT_EQ(stressPoints.GetStressPoint(count + 1).Position().X(), -2);
  for (int i = 0; i < count; ++i) {
    // One symbol was added before the run, so element i of the run is item i + 1 of the
    // collection.
    ASSERT_EQ(stressPoints.GetStressPoint(i + 1).Position().X(), i);
    ASSERT_EQ(stressPoints.GetStressPoint(i + 1).ID(), i);
  }

  // A set-up that raises: the exception comes through and the run is gone.
  EXPECT_THROW(stressPoints.AddNewRun(count,
                                      [](TPlotRecSymbolStressPoint&, int i) {
                                        if (i == 12345) throw EPlotError("no symbol");
                                      }),
               EPlotError);
  // The symbols set up before the exception don't remain either: the count is what it was before
  // the failed call, and the next run starts directly after the last good symbol.
  EXPECT_EQ(stressPoints.Count(), count + 2);
  stressPoints.AddNewRun(1, [](TPlotRecSymbolStressPoint& symbol, int) {
    symbol.Position().SetPoint(TVrkPointRec{-3, 0, 0});
  });
  ASSERT_EQ(stressPoints.Count(), count + 3);
  EXPECT_EQ(stressPoints.GetStressPoint(count + 2).Position().X(), -3);
}

TEST(PlotRecNodeCollection, RelativeSizeScalesRadiusAndNormals) {
  TPlotRecNodeCollection nodes;
  nodes.Add(NodeAt({0, 0, 0}, 0.5));
  // The sphere's radius is the product of the two sizes, 2 * 0.5 = 1.
  nodes.Prepare(2, 6, 3);
  for (int k = 0; k < 14; ++k) {
    const float* p = nodes.GetVectorPointer() + k * 3;
    const float* n = nodes.GetNormalPointer() + k * 3;
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-6) << k;
    // The normals are scaled by the relative size as well and have length 0.5 here, so code that
    // needs unit normals must normalise them.
    EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 0.5, 1e-6) << k;
  }
}

TEST(PlotRecNodeCollection, TwoStacksHaveOnlyCaps) {
  TPlotRecNodeCollection nodes;
  nodes.Add(NodeAt({0, 0, 0}));
  // Two stacks leave a single ring of 6 vertices and the 2 poles, 8 in all, with 6 triangles to
  // each pole: 12 * 3 = 36 indices.
  nodes.Prepare(1, 6, 2);
  EXPECT_EQ(nodes.IndexCount(), 36);
  EXPECT_EQ(nodes.NodeCount(), 8);
}

TEST(PlotRecNodeCollection, TooFewSlicesOrStacksAreRefused) {
  TPlotRecNodeCollection nodes;
  nodes.Add(NodeAt({0, 0, 0}));
  EXPECT_THROW(nodes.Prepare(1, 6, 1), EPlotError);
  EXPECT_THROW(nodes.Prepare(1, 1, 3), EPlotError);
  // The refused calls leave no partly built index list behind.
  EXPECT_EQ(nodes.IndexCount(), 0);
}

TEST(PlotRecNodeCollection, UnPrepareKeepsPickingColours) {
  TPlotRecNodeCollection nodes;
  nodes.Add(NodeAt({0, 0, 0}));
  nodes.Add(NodeAt({1, 0, 0}));
  nodes.Prepare(1, 6, 3);
  // The argument is the value for node 0 and the following nodes count up from it, so node 1 gets
  // 0x800002. Its bytes are stored low first as 2, 0, 0x80, from vertex 14 onwards.
  nodes.PreparePickingColour(0x800001);
  const std::uint8_t* picking = nodes.GetPickingColourPointer();
  EXPECT_EQ(picking[14 * 3], 2);
  EXPECT_EQ(picking[14 * 3 + 2], 0x80);
  // UnPrepare drops the geometry, after which the vertex pointer can't be fetched. The picking
  // colours and the symbols themselves stay, so a picked colour can still be traced back to its
  // node.
  nodes.UnPrepare();
  EXPECT_EQ(nodes.IndexCount(), 0);
  EXPECT_EQ(nodes.NodeCount(), 0);
  EXPECT_THROW(nodes.GetVectorPointer(), runtime::EIndexOutOfBounds);
  EXPECT_EQ(nodes.GetPickingColourPointer()[14 * 3], 2);
  EXPECT_EQ(nodes.GetSubItem(1), &nodes.GetSymbolNode(1));
  EXPECT_THROW(nodes.GetSubItem(2), runtime::EIndexOutOfBounds);
}

TEST(PlotRecNodeCollection, PointSprites) {
  TPlotRecNodeCollectionPointSprite sprites;
  EXPECT_TRUE(sprites.GetIsTransparent());
  sprites.Add(NodeAt({1, 2, 5}));
  // Sprites need no slices or stacks, so the zeros that a sphere collection would refuse are
  // accepted here.
  sprites.Prepare(0.5, 0, 0);
  EXPECT_EQ(sprites.NodeCount(), 4);
  EXPECT_EQ(sprites.IndexCount(), 4);
  const float* v = sprites.GetVectorPointer();
  // Four corners at 0.5 around (1, 2), two floats each: upper left, lower left, lower right, upper
  // right. The z of 5 isn't part of the vertices, so code reading this array must step by 2, not
  // 3.
  const float expected[] = {0.5f, 2.5f, 0.5f, 1.5f, 1.5f, 1.5f, 1.5f, 2.5f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << i;
  const std::int16_t* tex = sprites.GetTexCoordPointer();
  // The texture corners follow the same order as the vertices; changing one without the other
  // would turn or mirror the sprite.
  EXPECT_EQ(std::vector<std::int16_t>(tex, tex + 8), (std::vector<std::int16_t>{0, 1, 0, 0, 1, 0, 1, 1}));
  sprites.PreparePickingColour(0x800001);
  // Byte 9 is the red byte of vertex 3, the sprite's last corner. As the first node, it has the
  // start value unchanged.
  EXPECT_EQ(sprites.GetPickingColourPointer()[9], 1);
}

TEST(PlotRecStressPointCollection, OctahedronLayout) {
  TPlotRecStressPointCollection sps;
  sps.Add(StressPointAt({1, 2, 3}));
  sps.Prepare(0.5);
  const float* v = sps.GetVectorPointer();
  // Vertex 0 is the +y corner, 2 + 0.5 = 2.5, and vertex 5 the -z corner, 3 - 0.5 = 2.5.
  EXPECT_EQ((TVrkPointRec{v[0], v[1], v[2]}), (TVrkPointRec{1, 2.5, 3}));
  EXPECT_EQ((TVrkPointRec{v[15], v[16], v[17]}), (TVrkPointRec{1, 2, 2.5}));
  const std::int32_t* face6 = sps.GetIndexPointer(6);
  // Face 6 joins the corners on the three positive axes, so its normal has three equal components
  // of 1 / sqrt(3). Face 0 lies opposite.
  EXPECT_EQ(std::vector<std::int32_t>(face6, face6 + 3), (std::vector<std::int32_t>{2, 0, 4}));
  const float a = 0.57735026f;
  EXPECT_EQ(sps.GetNormal(6), (TVrkPointRec{a, a, a}));
  EXPECT_EQ(sps.GetNormal(0), (TVrkPointRec{-a, -a, -a}));
  EXPECT_THROW(sps.GetIndexPointer(8), runtime::EIndexOutOfBounds);
  EXPECT_EQ(sps.GetColourPointer()[5 * 3 + 2], 0x80);  // vertex 5, blue
}

TEST(PlotRecStressPointCollection, PickingBytes) {
  TPlotRecStressPointCollection sps;
  for (int i = 0; i < 3; ++i) sps.Add(StressPointAt({double(i), 0, 0}));
  sps.Prepare(1);
  sps.PreparePickingColour(0x800001);
  const std::uint8_t* picking = sps.GetPickingColourPointer();
  // With 6 vertices to a symbol, vertices 12 to 17 belong to symbol 2, whose value is 0x800001 + 2
  // = 0x800003. All six must carry it, or a hit near one corner would report another symbol.
  for (int k = 12; k < 18; ++k) {
    EXPECT_EQ(picking[k * 3], 3) << k;
    EXPECT_EQ(picking[k * 3 + 1], 0) << k;
    EXPECT_EQ(picking[k * 3 + 2], 0x80) << k;
  }
  EXPECT_EQ(picking[18 * 3], 0);  // the tail of the 54-byte rows stays zero
}

TEST(PlotRecCollections, EmptyCollections) {
  TPlotRecNodeCollection nodes;
  TPlotRecStressPointCollection sps;
  EXPECT_EQ(nodes.Count(), 0);
  EXPECT_EQ(nodes.GetNrSubItems(), 0);
  EXPECT_EQ(sps.GetNrSubItems(), 0);
  TBox box;
  nodes.ExpandBoundingBox(box);
  sps.ExpandBoundingBox(box);
  // Collections without symbols leave the box untouched, so they don't pull the origin into the
  // extent of a plot.
  EXPECT_TRUE(box.IsEmpty());
}

// The meshes the renderers draw must be closed with outward faces: an
// independent check with numpy of every edge used once in each direction,
// of the signed volume, and of the face normals pointing away from the
// centre.
std::string MeshAsPython(const std::string& name, const std::vector<float>& vertices,
                         const std::vector<std::int32_t>& triangles) {
  std::ostringstream out;
  // Nine significant digits are enough to bring a float back unchanged from its decimal text.
  out.precision(9);
  out << name << "_v = np.array([";
  for (std::size_t i = 0; i < vertices.size(); i += 3)
    out << "[" << vertices[i] << "," << vertices[i + 1] << "," << vertices[i + 2] << "],";
  out << "])\n" << name << "_t = np.array([";
  for (std::size_t i = 0; i < triangles.size(); i += 3)
    out << "[" << triangles[i] << "," << triangles[i + 1] << "," << triangles[i + 2] << "],";
  out << "])\n";
  return out.str();
}

TEST(PlotRecMeshes, ClosedOutwardMeshesCheckedWithNumpy) {
  if (!testing::SystemPythonHas("numpy")) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  // A unit cube from AddQuad. Builders pass a face's corners clockwise seen
  // from outside; the batch stores them reversed, counter-clockwise, so the
  // stored face normal points outward.
  const TVrkPointRec c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Every edge of the cube is shared by two faces that run along it in opposite directions. The
  // check for closedness depends on this, so a corner list can't be reversed by itself.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
  TPlotRecTris cube(false, false, false);
  for (const auto& f : faces) cube.AddQuad(c[f[0]], c[f[1]], c[f[2]], c[f[3]], 0, nullptr);
  // The batch holds nine floats per triangle, three vertices of three coordinates, and Count()
  // gives triangles, not quads.
  std::vector<float> cubeVertices(cube.GetVectorPointer(), cube.GetVectorPointer() + 9 * cube.Count());
  std::vector<std::int32_t> cubeTriangles(cube.GetIndexPointer(), cube.GetIndexPointer() + 3 * cube.Count());
  std::vector<float> cubeNormals(cube.GetNormalPointer(), cube.GetNormalPointer() + 9 * cube.Count());

  TPlotRecNodeCollection sphere;
  sphere.Add(NodeAt({0, 0, 0}, 1));
  sphere.Prepare(1, 6, 3);
  std::vector<float> sphereVertices(sphere.GetVectorPointer(), sphere.GetVectorPointer() + 3 * sphere.NodeCount());
  std::vector<std::int32_t> sphereTriangles(sphere.GetIndexPointer(), sphere.GetIndexPointer() + sphere.IndexCount());

  const double s = 2;
  TPlotRecStressPointCollection octa;
  octa.Add(StressPointAt({0, 0, 0}));
  octa.Prepare(s);
  std::vector<float> octaVertices(octa.GetVectorPointer(), octa.GetVectorPointer() + 18);
  std::vector<std::int32_t> octaTriangles;
  std::string octaNormals = "octa_n = np.array([";
  for (int f = 0; f < 8; ++f) {
    octaTriangles.insert(octaTriangles.end(), octa.GetIndexPointer(f), octa.GetIndexPointer(f) + 3);
    const TVrkPointRec n = octa.GetNormal(f);
    // std::to_string writes six decimals, which is why the script compares these normals with a
    // tolerance of 1e-6.
    octaNormals += "[" + std::to_string(n.X) + "," + std::to_string(n.Y) + "," + std::to_string(n.Z) + "],";
  }
  octaNormals += "])\n";

  std::ostringstream cubeN;
  cubeN << "cube_n = np.array([";
  // The step of 9 takes the normal of each triangle's first vertex, since the script compares one
  // normal per face.
  for (std::size_t i = 0; i < cubeNormals.size(); i += 9)
    cubeN << "[" << cubeNormals[i] << "," << cubeNormals[i + 1] << "," << cubeNormals[i + 2] << "],";
  cubeN << "])\n";

  const std::string program = "import numpy as np\n" + MeshAsPython("cube", cubeVertices, cubeTriangles) + cubeN.str() +
                              MeshAsPython("sphere", sphereVertices, sphereTriangles) +
                              MeshAsPython("octa", octaVertices, octaTriangles) + octaNormals +
                              R"PY(
def check(v, t):
    # A batch stores every triangle with vertices of its own: weld equal
    # points first, so shared edges are seen as shared.
    v, inverse = np.unique(np.round(v, 6), axis=0, return_inverse=True)
    t = inverse.reshape(-1)[t]
    edges = {}
    for a, b, c in t:
        for e in ((a, b), (b, c), (c, a)):
            edges[e] = edges.get(e, 0) + 1
    closed = all(n == 1 and edges.get((e[1], e[0]), 0) == 1 for e, n in edges.items())
    p = v[t]
    vol = np.einsum('ij,ij->i', p[:, 0], np.cross(p[:, 1], p[:, 2])).sum() / 6
    centre = v.mean(axis=0)
    fn = np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0])
    outward = bool(np.all(np.einsum('ij,ij->i', fn, p.mean(axis=1) - centre) > 0))
    return closed, vol, outward, fn
c, vol, out, fn = check(cube_v, cube_t)
stored_ok = bool(np.allclose(fn / np.linalg.norm(fn, axis=1)[:, None], cube_n))
print('cube', c, round(vol, 9), out, stored_ok)
c, vol, out, fn = check(sphere_v, sphere_t)
print('sphere', c, vol > 0, out)
c, vol, out, fn = check(octa_v, octa_t)
nn = bool(np.allclose(fn / np.linalg.norm(fn, axis=1)[:, None], octa_n, atol=1e-6))
print('octa', c, round(vol, 9), out, nn)
)PY";
  bool ok = false;
  const std::string output = testing::RunSystemPython(program, &ok);
  ASSERT_TRUE(ok) << output;
  // An octahedron whose corners lie s from its centre has the volume 4/3 * s^3, so s = 2 gives
  // 10.666666667. The sphere is only a coarse polyhedron, so its volume is merely checked to be
  // positive.
  const double octaVolume = 4.0 / 3.0 * s * s * s;
  std::ostringstream expected;
  expected << std::fixed << std::setprecision(9) << "cube True 1.0 True True\nsphere True True True\nocta True "
           << octaVolume << " True True\n";
  EXPECT_EQ(output, expected.str());
}

// ---- scan lines and glyphs ----

TEST(PlotRecScanline, MinMaxLine) {
  TPlotRecScanline scan;
  model::TDataPoint spMin(0, 0, 0, 1.5, 9), spMax(10, 0, 0, 7.5, 9);
  // The two end points are changed by this call: their IDs become the markers -2 and -3.
  scan.CreateMinMaxScanLine(spMin, spMax, {0, 0, 1});
  scan.SetScanLineType(TScanLineType::sltMinMax);
  EXPECT_EQ(spMin.ID, -2);
  EXPECT_EQ(spMax.ID, -3);
  ASSERT_EQ(scan.ScanList().Count(), 3);
  const model::TDataPoint& plane = scan.ScanList().GetItems(0);
  // Item 0 isn't a point on the line but the normal of the cutting plane: the view normal (0, 0,
  // 1) crossed with the line's direction (10, 0, 0) gives (0, 10, 0), not scaled to unit length.
  // Real crossings therefore start at item 3.
  EXPECT_EQ(plane.AsRec(), (TVrkPointRec{0, 10, 0}));
  EXPECT_EQ(plane.Value, 0);
  EXPECT_EQ(plane.ID, -1);
  EXPECT_EQ(scan.ScanPointNormals().size(), 3u);

  struct TCase {
    TVrkPointRec A, B;
    bool Recorded;
  };
  // In turn: a segment that crosses the line, one that passes beyond its end at x = 10, one that
  // starts on it and leaves to the positive side, and one wholly on the positive side.
  for (const TCase& c : {TCase{{5, -1, 0}, {5, 3, 0}, true}, TCase{{12, -1, 0}, {12, 1, 0}, false},
                         TCase{{3, 0, 0}, {3, 2, 0}, false}, TCase{{4, 1, 0}, {4, 2, 0}, false}}) {
    const int before = scan.ScanList().Count();
    scan.CheckScanLine(c.A, c.B, {0, 0, 1}, 2, 4.25);
    EXPECT_EQ(scan.ScanList().Count() - before, c.Recorded ? 1 : 0) << c.A.AsString();
  }
  const model::TDataPoint& crossing = scan.ScanList().GetItems(3);
  // From y = -1 to y = 3 the line at y = 0 is met a quarter of the way along, at x = 5. The ID and
  // the value are those passed to CheckScanLine.
  EXPECT_EQ(crossing.AsRec(), (TVrkPointRec{5, 0, 0}));  // t = 0.25
  EXPECT_EQ(crossing.Value, 4.25);
  EXPECT_EQ(crossing.ID, 2);
  // The normals run parallel to the scan list, one for each item, so both must grow together.
  EXPECT_EQ(scan.ScanPointNormals().size(), 4u);

  scan.Clear();
  // After Clear there is no plane to test against, so the segment that was recorded before now
  // adds nothing.
  scan.CheckScanLine({5, -1, 0}, {5, 3, 0}, {0, 0, 1}, 2, 4.25);
  EXPECT_EQ(scan.ScanList().Count(), 0);
}

TEST(PlotRecScanline, UserLineKeepsTheCallersIds) {
  TPlotRecScanline scan;
  const model::TDataPoint p1(0, 0, 0, 0, 5), p2(0, 4, 0, 0, 6);
  scan.CreateUserDefScanLine(p1, p2, {0, 0, 1});
  // The points are const here and the marker -4 goes on the copies in the list, unlike in the
  // min-max line.
  EXPECT_EQ(p1.ID, 5);
  EXPECT_EQ(scan.ScanList().GetItems(1).ID, -4);
  EXPECT_EQ(scan.ScanList().GetItems(2).ID, -4);
  // The plane's normal is again a cross product: (0, 0, 1) with (0, 4, 0) gives (-4, 0, 0).
  EXPECT_EQ(scan.ScanList().GetItems(0).AsRec(), (TVrkPointRec{-4, 0, 0}));
  scan.SetScanLineType(TScanLineType::sltOFF);
  // This segment crosses the line at (0, 2, 0), but with the type switched off it isn't recorded.
  // The same call counts once the type is set to sltUser.
  scan.CheckScanLine({-1, 2, 0}, {1, 2, 0}, {0, 0, 1}, 0, 1);
  EXPECT_EQ(scan.ScanList().Count(), 3);
  scan.SetScanLineType(TScanLineType::sltUser);
  scan.CheckScanLine({-1, 2, 0}, {1, 2, 0}, {0, 0, 1}, 0, 1);
  EXPECT_EQ(scan.ScanList().Count(), 4);
}

TEST(PlotRecScanline, PositionLineThinsLabels) {
  TPlotRecScanline scan;
  scan.CreateDistanceScanLine(100);
  scan.SetScanLineType(TScanLineType::sltPosition);
  EXPECT_EQ(scan.ScanList().GetItems(2).ID, -5);
  scan.CheckScanLine({-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, 7);  // midpoint (0, 0, 0)
  struct TCase {
    TVrkPointRec M;
    int ID;
    bool Added;
  };
  // Labels with the same ID must lie further apart than those with different IDs: 15 is too close
  // and 25 is enough for ID 2, whereas 4 is too close and 6 is enough for ID 3. The order of the
  // cases matters, because accepted points join the list: the last one is refused for lying 4 from
  // the point accepted at (25, 0, 0).
  for (const TCase& c : {TCase{{15, 0, 0}, 2, false}, TCase{{25, 0, 0}, 2, true}, TCase{{0, 4, 0}, 3, false},
                         TCase{{0, 6, 0}, 3, true}, TCase{{25, 4, 0}, 2, false}}) {
    const int before = scan.ScanList().Count();
    scan.AddPositionPoint(c.M, {0, 0, 1}, c.ID, 1);
    EXPECT_EQ(scan.ScanList().Count() - before, c.Added ? 1 : 0) << c.M.AsString();
  }
}

TEST(PlotRecScanline, TouchingOnThePositiveSideDoesNotCross) {
  TPlotRecScanline scan;
  model::TDataPoint spMin(0, 0, 0, 0, 0), spMax(10, 0, 0, 1, 0);
  scan.CreateMinMaxScanLine(spMin, spMax, {0, 0, 1});
  scan.SetScanLineType(TScanLineType::sltMinMax);
  // The segment starts exactly on the line and goes to the positive side. A start at distance zero
  // counts as positive, so there is no change of side and nothing is added.
  scan.CheckScanLine({5, 0, 0}, {5, 2, 0}, {0, 0, 1}, 0, 1);
  EXPECT_EQ(scan.ScanList().Count(), 3);
}

TEST(PlotRecGlyphs, Defaults) {
  TPlotRecDirectionGlyph dir;
  EXPECT_EQ(dir.Axis1(), (TVrkPointRec{1, 0, 0}));
  EXPECT_EQ(dir.Axis3(), (TVrkPointRec{0, 0, 1}));
  EXPECT_EQ(dir.Value1(), 1);
  EXPECT_EQ(dir.Value2(), 2);
  EXPECT_EQ(dir.Value3(), 3);
  dir.SetColor2(0x00FF00);
  // Color() follows the first colour, so setting the second leaves it at 0.
  EXPECT_EQ(dir.Color(), 0);
  dir.SetColor1(clBtnFace);
  // The glyph keeps the system colour as given, whereas a text record resolves its background at
  // once.
  EXPECT_EQ(dir.Color(), clBtnFace);
  dir.SetAllColors(5);
  EXPECT_EQ(dir.Color3(), 5);
  TPlotRecPositionGlyph pos;
  EXPECT_EQ(pos.Size(), 1.0);
  EXPECT_EQ(pos.GlyphType(), TPosGlyphType::pgtSphere);
}

}  // namespace
}  // namespace vrk::plot
