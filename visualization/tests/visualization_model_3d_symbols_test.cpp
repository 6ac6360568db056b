// The symbols the 3D builder draws at the exposed nodes (fixities, flow
// boundaries, stress points next to the surface), interface plastic points,
// the model surface and the exploded labels of selected curve nodes, on the
// tetrahedral unit cube.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_scanline.h"
#include "plot/plot_rec_symbols.h"
#include "visualization/tests/model_3d_fixture.h"

namespace vrk::visualization::model3d_test {
namespace {

using base_test::RecordsOf;

const model::TNode& NodeAt(TModel3DScene& scene, double x, double y, double z) {
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    if (node.Coord().X == x && node.Coord().Y == y && node.Coord().Z == z) return node;
  throw std::runtime_error("no node there");
}

std::int32_t IdAt(TModel3DScene& scene, double x, double y, double z) { return NodeAt(scene, x, y, z).ID(); }

TVrkPointRec At(const plot::THelperSymbolPlotRec& symbol) {
  return {symbol.Position().X(), symbol.Position().Y(), symbol.Position().Z()};
}

// Only records of exactly that class (subclasses of symbol records share
// their bases).
template <class TRec>
std::vector<const TRec*> Exactly(const plot::TPlotData& data, plot::TPlotRecLayer layer) {
  std::vector<const TRec*> result;
  for (const auto& rec : data.GetPlotElementList(layer))
    if (typeid(*rec) == typeid(TRec)) result.push_back(static_cast<const TRec*>(rec.get()));
  return result;
}

std::multiset<plot::TFixityType> FixityTypes(const plot::TPlotData& data) {
  std::multiset<plot::TFixityType> types;
  for (const auto* rec : Exactly<plot::TPlotRecSymbolFixation>(data, plot::layerGeo)) types.insert(rec->FixityType());
  return types;
}

TEST(Model3DSurfaceSymbols, SoilFixitiesOnlyAtExposedNodesPointAlongTheSurfaceNormal) {
  TModel3DScene scene(2, 1, model::ctUtot);
  TModel3DNodeLists& lists = scene.Results.Lists;
  lists.FixationsX = {IdAt(scene, 1, 0.5, 0.5), IdAt(scene, 0, 0.5, 0.5), IdAt(scene, 0.5, 0, 0.5),
                      IdAt(scene, 0.5, 0.5, 0.5), 99999};
  lists.FixationsZ = {IdAt(scene, 0.5, 0.5, 0)};
  lists.RotFix = {IdAt(scene, 0.5, 0.5, 0.5), 0};
  scene.Build(plot::ptNone);
  // Without the flag "Fixities" nothing.
  EXPECT_TRUE(FixityTypes(*scene.Data).empty());
  EXPECT_TRUE(Exactly<plot::TPlotRecSymbolRotationFixation>(*scene.Data, plot::layerAboveStructures).empty());

  scene.Display.FlagManager()->SetGeometryFlags({3, 10});
  scene.Build(plot::ptNone);
  // The inner node and the unknown ID get none; the face normals are
  // outward: +x on x = 1, -x on x = 0, no x part on y = 0, -z on z = 0.
  EXPECT_EQ(FixityTypes(*scene.Data),
            (std::multiset<plot::TFixityType>{plot::TFixityType::ftXPos, plot::TFixityType::ftXNeg,
                                              plot::TFixityType::ftX, plot::TFixityType::ftZNeg}));
  const auto fixities = Exactly<plot::TPlotRecSymbolFixation>(*scene.Data, plot::layerGeo);
  ASSERT_FALSE(fixities.empty());
  EXPECT_EQ(fixities[0]->Color(), scene.Project.Colors.GetColor(19));
  EXPECT_EQ(fixities[0]->RelativeSize(), 1.2);
  EXPECT_EQ(At(*fixities[0]), (TVrkPointRec{1, 0.5, 0.5}));
  // A rotation fixity is drawn wherever its node lies.
  const auto rotations = Exactly<plot::TPlotRecSymbolRotationFixation>(*scene.Data, plot::layerAboveStructures);
  ASSERT_EQ(rotations.size(), 1u);
  EXPECT_EQ(At(*rotations[0]), (TVrkPointRec{0.5, 0.5, 0.5}));
}

TEST(Model3DSurfaceSymbols, SurfaceNodesAreDrawnUnlessHidden) {
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Build(plot::ptNone);
  ASSERT_NE(scene.Data->PlotRecNodeCollection(), nullptr);
  // The surface nodes of the 5 x 5 x 5 node grid.
  EXPECT_EQ(scene.Data->PlotRecNodeCollection()->Count(), 125 - 27);
  scene.Visibility.Hidden.insert(&NodeAt(scene, 1, 0.5, 0.5));
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Data->PlotRecNodeCollection()->Count(), 125 - 27 - 1);
}

TEST(Model3DSurfaceSymbols, ExplodedClustersGiveABoundaryFixityOneSymbolPerCopy) {
  TModel3DScene scene(2, 2, model::ctUtot);
  scene.Display.SetExplodeFactor(1.5);
  scene.Display.FlagManager()->SetGeometryFlags({3, 10});
  scene.Results.Lists.FixationsX = {IdAt(scene, 0.5, 0.5, 0.5)};
  scene.Build(plot::ptNone);
  const auto fixities = Exactly<plot::TPlotRecSymbolFixation>(*scene.Data, plot::layerGeo);
  ASSERT_EQ(fixities.size(), 2u);
  // Each copy points out of its own cluster and moved with it.
  EXPECT_EQ(FixityTypes(*scene.Data),
            (std::multiset<plot::TFixityType>{plot::TFixityType::ftXPos, plot::TFixityType::ftXNeg}));
  const double xs[2] = {At(*fixities[0]).X, At(*fixities[1]).X};
  EXPECT_LT(std::min(xs[0], xs[1]), 0.5);
  EXPECT_GT(std::max(xs[0], xs[1]), 0.5);
}

TEST(Model3DSurfaceSymbols, StructureFixitiesOnlyAtVisibleStructuresThatAreNoLoads) {
  TModel3DScene scene(1, 1, model::ctUtot);
  model::TNodeList& nodes = scene.Project.Model3D.NodeList;
  model::TStructureList& structures = scene.Project.Model3D.Structures;
  auto* beam = structures.Add(std::make_unique<model::TStructureBeam>(1));
  for (int i = 0; i < 3; ++i) beam->SetNode(i, &nodes.Add(2 + i, 0, 0));
  auto* load = structures.Add(std::make_unique<model::TStructurePointLoad>(2));
  load->SetNode(0, &nodes.Add(5, 0, 0));
  scene.Results.Lists.FixationsY = {beam->GetNode(1)->ID(), load->GetNode(0)->ID()};
  scene.Display.FlagManager()->SetGeometryFlags({3, 10});
  scene.Build(plot::ptNone);
  const auto fixities = Exactly<plot::TPlotRecSymbolFixation>(*scene.Data, plot::layerGeo);
  ASSERT_EQ(fixities.size(), 1u);
  EXPECT_EQ(fixities[0]->FixityType(), plot::TFixityType::ftY);
  EXPECT_EQ(At(*fixities[0]), (TVrkPointRec{3, 0, 0}));

  scene.Visibility.Hidden.insert(beam);
  scene.Build(plot::ptNone);
  EXPECT_TRUE(FixityTypes(*scene.Data).empty());
}

TEST(Model3DSurfaceSymbols, FlowBoundariesByTheirFlagsAtExposedNodesOnly) {
  TModel3DScene scene(2, 1, model::ctUtot);
  TModel3DNodeLists& lists = scene.Results.Lists;
  lists.SeepageNodes = {IdAt(scene, 1, 0.5, 0.5), IdAt(scene, 0.5, 0.5, 0.5)};
  lists.ClosedNodes = {IdAt(scene, 0, 0.5, 0.5)};
  lists.HeadNodes = {IdAt(scene, 0.5, 0.5, 1), IdAt(scene, 0.5, 0.5, 0)};
  struct TCase {
    reports::TGeometryFlagSet Flags;
    int Pipes;
  };
  const TCase cases[] = {{{3}, 0}, {{3, 64}, 1}, {{3, 63}, 1}, {{3, 67}, 2}, {{3, 63, 64, 67}, 4}};
  for (const TCase& c : cases) {
    scene.Display.FlagManager()->SetGeometryFlags(c.Flags);
    scene.Build(plot::ptNone);
    const auto pipes = Exactly<plot::TPlotRecSymbolPipe>(*scene.Data, plot::layerGeo);
    ASSERT_EQ(static_cast<int>(pipes.size()), c.Pipes);
    if (c.Flags.Contains(64)) {
      // Seepage first; its symbol carries the node and its normal.
      EXPECT_EQ(pipes[0]->Color(), scene.Project.Colors.GetColor(120));
      EXPECT_EQ(pipes[0]->RelativeSize(), 2.0);
      EXPECT_EQ(pipes[0]->Node(), &NodeAt(scene, 1, 0.5, 0.5));
      EXPECT_NEAR(pipes[0]->Normal().X(), 1, 1e-12);
    }
  }
}

// The stress points of the elements at each corner node, as the mesh holds
// them: every pair (element, corner) once.
std::set<std::pair<const model::TSoilElem*, const model::TStressPoint*>> CornerStressPoints(
    TModel3DScene& scene, const std::function<bool(const model::TNode&)>& take) {
  std::set<std::pair<const model::TSoilElem*, const model::TStressPoint*>> result;
  for (const model::TSoilElem* soilElem : scene.Mesh.Elements)
    for (int corner = 0; corner < 4; ++corner)
      if (take(*soilElem->Nodes()[corner])) result.insert({soilElem, soilElem->GetStressPoint(corner)});
  return result;
}

std::vector<const model::TStressPoint*> DrawnStressPoints(const plot::TPlotData& data) {
  std::vector<const model::TStressPoint*> drawn;
  if (const auto* collection = data.PlotRecStressPointCollection())
    for (int i = 0; i < collection->Count(); ++i) drawn.push_back(collection->GetStressPoint(i).StressPoint());
  return drawn;
}

TEST(Model3DSurfaceSymbols, StressPointsNextToExposedNodesOnceEachAndTheSelectedOnes) {
  TModel3DScene scene(2, 1, model::ctUtot);
  const model::TNode& centre = NodeAt(scene, 0.5, 0.5, 0.5);
  scene.Build(plot::ptNone);
  std::vector<const model::TStressPoint*> drawn = DrawnStressPoints(*scene.Data);
  const auto expected = CornerStressPoints(scene, [&](const model::TNode& node) { return &node != &centre; });
  ASSERT_EQ(drawn.size(), expected.size());
  std::set<const model::TStressPoint*> unique(drawn.begin(), drawn.end());
  EXPECT_EQ(unique.size(), drawn.size());
  for (const auto& [soilElem, stressPoint] : expected) EXPECT_TRUE(unique.contains(stressPoint));

  // A selected stress point is added once, also when it is drawn anyway.
  const auto inner = CornerStressPoints(scene, [&](const model::TNode& node) { return &node == &centre; });
  const auto [innerElem, innerPoint] = *inner.begin();
  scene.Project.Model3D.StressPointSoils[innerPoint] = innerElem;
  const auto [outerElem, outerPoint] = *expected.begin();
  scene.Project.Model3D.StressPointSoils[outerPoint] = outerElem;
  scene.Project.SelectedPoints = {innerPoint, outerPoint};
  scene.Build(plot::ptNone);
  drawn = DrawnStressPoints(*scene.Data);
  EXPECT_EQ(drawn.size(), expected.size() + 1);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), innerPoint), 1);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), outerPoint), 1);

  // The label plot types draw every stress point themselves, and no more.
  scene.Build(plot::ptStressPointLabels);
  EXPECT_EQ(DrawnStressPoints(*scene.Data).size(), 8u * 6 * 4);
}

// The stress points next to the surface as the rule lists them, one step
// after the other: the clusters in order, every visible element with an
// exposed side hands on its exposed nodes not yet handled, and each such
// node's walk through face neighbours lists the stress points of the
// elements holding it; then the selected stress points not listed yet.
// Only those of visible stress points are drawn.
std::vector<const model::TStressPoint*> StressPointsByTheRule(TModel3DScene& scene) {
  TVisualizationModel3D& builder = *scene.Builder;
  builder.BuildNodeList();
  std::set<std::int32_t> pending;
  for (const TNodeData& entry : builder.NodeDataDictionary()->Entries()) pending.insert(entry.Node->ID());
  builder.FreeNodeList();
  const TFakeVisibility& visibility = scene.Visibility;
  auto visible = [&](const void* item) { return !visibility.Hidden.contains(item); };
  auto sidesOf = [](const model::TSoilElem& soilElem) {
    std::vector<model::TModelComponentType> sides;
    for (int s = model::esSoil_Tr_Front; s <= model::esSoil_TSide_4; ++s)
      if (soilElem.SupportsSideType(s)) sides.push_back(static_cast<model::TModelComponentType>(s));
    return sides;
  };
  std::vector<std::pair<const model::TSoilElem*, const model::TStressPoint*>> listed;
  auto walk = [&](const model::TSoilElem& start, const model::TNode& node) {
    std::vector<const model::TSoilElem*> met{&start};
    for (std::size_t j = 0; j < met.size(); ++j) {
      const model::TSoilElem& element = *met[j];
      if (element.IsMPM()) continue;
      const model::TStressPoint* stressPoint = element.GetStressPointForNode(node.ID());
      if (stressPoint == nullptr) continue;
      if (visible(&element) && element.IsActive()) listed.push_back({&element, stressPoint});
      for (model::TModelComponentType side : sidesOf(element)) {
        const model::TSoilElem* next = element.GetAdjacentElement(side);
        if (next != nullptr && !next->IsMPM() && std::find(met.begin(), met.end(), next) == met.end())
          met.push_back(next);
      }
    }
  };
  for (const auto& cluster : scene.Mesh.Clusters) {
    const model::TSoilElemList& elements = cluster->SoilElemList();
    if (!cluster->IsActive() || elements.Count() == 0 || elements.Items(0)->IsMPM()) continue;
    for (int e = 0; e < elements.Count(); ++e) {
      const model::TSoilElem& soilElem = *elements.Items(e);
      if (!visible(&soilElem)) continue;
      for (model::TModelComponentType side : sidesOf(soilElem)) {
        const model::TSoilElem* neighbour = soilElem.GetAdjacentElement(side);
        if (neighbour != nullptr && neighbour->IsActive() && !neighbour->IsMPM() && visible(neighbour)) continue;
        const model::TShapeData& shape = soilElem.ShapeData();
        for (int i = 0; i < shape.NrNodeIndices(); ++i) {
          const model::TNode& node = *soilElem.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(i))];
          if (pending.erase(node.ID()) != 0) walk(soilElem, node);
        }
      }
    }
  }
  for (const model::TStressPoint* stressPoint : scene.Project.SelectedPoints) {
    if (std::any_of(listed.begin(), listed.end(), [&](const auto& entry) { return entry.second == stressPoint; }))
      continue;
    if (const model::TSoilElem* soilElem = scene.Project.Model3D.GetStressPointSoil(*stressPoint))
      listed.push_back({soilElem, stressPoint});
  }
  std::vector<const model::TStressPoint*> drawn;
  for (const auto& [soilElem, stressPoint] : listed)
    if (visible(stressPoint)) drawn.push_back(stressPoint);
  return drawn;
}

// Hides every 37th element and some stress points, inactivates every
// 53rd element and selects stress points: one inside the cube, one of an
// element drawn anyway, one twice, and one whose element the model does
// not know.
void HideInactivateAndSelect(TModel3DScene& scene) {
  const auto& elements = scene.Mesh.Owned;
  for (std::size_t e = 0; e < elements.size(); e += 37) scene.Visibility.Hidden.insert(elements[e].get());
  for (std::size_t e = 5; e < elements.size(); e += 53) elements[e]->SetIsActive(false);
  for (std::size_t e = 11; e < elements.size(); e += 29)
    scene.Visibility.Hidden.insert(elements[e]->GetStressPoint(static_cast<int>(e % 4)));
  const model::TSoilElem& inner = *elements[elements.size() / 2];
  const model::TSoilElem& outer = *elements[0];
  const model::TStressPoint* points[] = {inner.GetStressPoint(1), outer.GetStressPoint(0), inner.GetStressPoint(2),
                                         elements[7]->GetStressPoint(3)};
  scene.Project.Model3D.StressPointSoils[points[0]] = &inner;
  scene.Project.Model3D.StressPointSoils[points[1]] = &outer;
  scene.Project.Model3D.StressPointSoils[points[2]] = &inner;
  scene.Project.SelectedPoints = {points[0], points[1], points[2], points[0], points[3]};
}

TEST(Model3DSurfaceStressPointOrder, SymbolsInTheOrderOfTheRuleWhateverIsHiddenOrSelected) {
  // Cases: one cluster; two clusters; two with hidden and inactive
  // elements, hidden stress points and selected ones; the same exploded
  // (the pass asks the rule itself instead of the side masks). The cube is
  // large enough to spread the pass and the walks over several blocks.
  struct TCase {
    const char* Name;
    int Clusters;
    bool Changes;
    double Explode;
  };
  const TCase cases[] = {{"one cluster", 1, false, 1},
                         {"two clusters", 2, false, 1},
                         {"hidden, inactive, selected", 2, true, 1},
                         {"exploded", 2, true, 1.5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModel3DScene scene(12, c.Clusters, model::ctUtot);
    scene.Display.SetExplodeFactor(c.Explode);
    if (c.Changes) HideInactivateAndSelect(scene);
    scene.Build(plot::ptNone);
    const std::vector<const model::TStressPoint*> drawn = DrawnStressPoints(*scene.Data);
    EXPECT_EQ(drawn, StressPointsByTheRule(scene));
    EXPECT_GT(drawn.size(), 1000u);
  }
}

TEST(Model3DSurfaceStressPointOrder, RebuildsOfAKnownMeshFollowWhatIsShownNow) {
  // The walks are kept with the mesh version: rebuilds of the same mesh
  // after elements are hidden, inactivated and shown again must list what
  // the rule lists for each state, and a new mesh version walks anew.
  TModel3DScene scene(12, 2, model::ctUtot);
  scene.Results.Version = 3;
  scene.Build(plot::ptNone);
  EXPECT_EQ(DrawnStressPoints(*scene.Data), StressPointsByTheRule(scene));
  HideInactivateAndSelect(scene);
  scene.Build(plot::ptNone);
  const std::vector<const model::TStressPoint*> changed = DrawnStressPoints(*scene.Data);
  EXPECT_EQ(changed, StressPointsByTheRule(scene));
  scene.Visibility.Hidden.clear();
  for (const auto& element : scene.Mesh.Owned) element->SetIsActive(true);
  scene.Project.SelectedPoints.clear();
  scene.Build(plot::ptNone);
  const std::vector<const model::TStressPoint*> shownAgain = DrawnStressPoints(*scene.Data);
  EXPECT_EQ(shownAgain, StressPointsByTheRule(scene));
  EXPECT_NE(shownAgain, changed);
  scene.Results.Version = 4;
  scene.Build(plot::ptNone);
  EXPECT_EQ(DrawnStressPoints(*scene.Data), shownAgain);
}

TEST(Model3DSurfaceSymbols, InterfacePlasticPointsOfEnabledInterfacesByStatus) {
  TModel3DScene scene(1, 1, model::ctPlasticPoint);
  scene.Report.SetEnabledGeometryFlags(reports::TGeometryFlagSet{40, 85});
  scene.Display.SetDisplayType(&scene.Report);
  scene.Display.FlagManager()->SetGeometryFlags({3, 40});
  model::TStructureWallInterface6 enabled(1), disabled(2);
  disabled.SetEnabled(false);
  model::TStructureList& interfaces =
      const_cast<model::TStructureList&>(scene.Project.Model3D.GetStructureTypeList(model::fsInterface));
  interfaces.Add(&enabled);
  interfaces.Add(&disabled);
  const model::TStressPoint* failing = enabled.AddStressPoint(1001, {0.2, 0.2, 0.2});
  const model::TStressPoint* elastic = enabled.AddStressPoint(1002, {0.4, 0.2, 0.2});
  const model::TStressPoint* off = disabled.AddStressPoint(1003, {0.6, 0.2, 0.2});
  scene.Results.StructureStressPointValues = {{failing, 1}, {elastic, 0}, {off, 1}};
  scene.Build(plot::ptNone);
  const auto rects = Exactly<plot::TPlotRecSymbolPlasticPointRect>(*scene.Data, plot::layerGeo);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(At(*rects[0]), (TVrkPointRec{0.2, 0.2, 0.2}));
  interfaces.Clear();
}

TEST(Model3DSurfaceSymbols, ModelSurfaceTrianglesAtInputPositions) {
  TModel3DScene scene(1, 1, model::ctUtot);
  // Deformed and exploded: the surface stays where it was put in.
  scene.Project.Model3D.Deformation3D.Displacement = [](const TVrkPointRec& p) { return TVrkPointRec{0, 0, p.X}; };
  scene.Display.SetExplodeFactor(2);
  const std::int32_t a = IdAt(scene, 0, 0, 0), b = IdAt(scene, 1, 0, 0), c = IdAt(scene, 1, 1, 0);
  scene.Results.Lists.ModelSurface = {a, b, c, a, b, 99999, a};
  scene.Build(plot::ptNone);
  const auto triangles = Exactly<plot::TPlotRecTriangle>(*scene.Data, plot::layerMain);
  ASSERT_EQ(triangles.size(), 1u);
  EXPECT_EQ(triangles[0]->Color(), scene.Project.Colors.GetColor(64));
  // Three outline lines around it.
  const auto lines = Exactly<plot::TPlotRecLine>(*scene.Data, plot::layerMain);
  ASSERT_EQ(lines.size(), 3u);
  std::set<std::tuple<double, double, double>> ends;
  for (const auto* line : lines)
    for (const TVrkPointRec& p : {line->StartPoint(), line->EndPoint()}) ends.insert({p.X, p.Y, p.Z});
  EXPECT_EQ(ends, (std::set<std::tuple<double, double, double>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
}

TEST(Model3DSurfaceSymbols, ExplodedCurveNodeLabelsOnePerClusterCopy) {
  TModel3DScene scene(4, 2, model::ctUtot);
  scene.Display.SetExplodeFactor(1.5);
  scene.Display.FlagManager()->SetGeometryFlags({3, 75});
  TSelectionManager& selection = scene.Project.Selection;
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
  // On the plane between the clusters, inside the first cluster, and on
  // the outside of the first cluster.
  const model::TNode* points[] = {&NodeAt(scene, 0.5, 0.5, 0.5), &NodeAt(scene, 0.25, 0.5, 0.5),
                                  &NodeAt(scene, 0, 0.5, 0.5)};
  const char* labels[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    model::TNodeStressPoint entry{model::TPointVariant(const_cast<model::TNode*>(points[i]))};
    ASSERT_TRUE(selection.Add(entry));
    scene.Project.CurvePoints[{points[i], model::cpcoPreCalc}] = labels[i];
  }
  scene.Build(plot::ptNone);
  scene.Builder->DrawSelectedCurveNodes();
  std::multiset<std::string> drawn;
  for (const auto* symbol : RecordsOf<plot::TPlotRecSymbolNodeSelected>(*scene.Data, plot::layerSelection))
    drawn.insert(symbol->Script());
  EXPECT_EQ(drawn, (std::multiset<std::string>{"A", "A", "B", "C"}));
  EXPECT_EQ(scene.Builder->NodeDataDictionary(), nullptr);

  // Not exploded: one label each.
  scene.Display.SetExplodeFactor(1);
  scene.Build(plot::ptNone);
  scene.Builder->DrawSelectedCurveNodes();
  EXPECT_EQ(RecordsOf<plot::TPlotRecSymbolNodeSelected>(*scene.Data, plot::layerSelection).size(), 3u);
}

TEST(Model3DGridGlyphs, TensorGlyphsShowThePrincipalValuesOfTheInterpolatedTensor) {
  // Every stress component 2 everywhere: the tensor 2 x ones(3) has the
  // principal values 6, 0, 0, the first along (1, 1, 1) / sqrt 3.
  TModel3DScene scene(1, 1, model::ctPrincipalEffectiveStress);
  // The tensors are read through the project's model, component by
  // component.
  auto& nodeValues = scene.Project.Model3D.NodeValues;
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    for (model::TContourType component :
         {model::ctSigxxE, model::ctSigyyE, model::ctSigzzE, model::ctSigxy, model::ctSigyz, model::ctSigzx})
      nodeValues[{&node, component}] = 2.0;
  scene.Display.SetResultGridStep({0.5, 0.5, 0.5});
  scene.Build(plot::ptGridDirGlyphs);
  auto glyphs = RecordsOf<plot::TPlotRecDirectionGlyph>(*scene.Data, plot::layerMain);
  ASSERT_FALSE(glyphs.empty());
  const double diagonal = 1 / std::sqrt(3.0);
  for (const auto* glyph : glyphs) {
    const double values[3] = {glyph->Value1(), glyph->Value2(), glyph->Value3()};
    const TVrkPointRec axes[3] = {glyph->Axis1(), glyph->Axis2(), glyph->Axis3()};
    const int largest = static_cast<int>(
        std::max_element(values, values + 3, [](double a, double b) { return std::abs(a) < std::abs(b); }) - values);
    EXPECT_NEAR(values[largest], scene.Display.ScaleValue(6), 1e-9);
    EXPECT_NEAR(std::abs(TVrkPointRec::Dot(axes[largest], {diagonal, diagonal, diagonal})), 1, 1e-9);
    for (int k = 0; k < 3; ++k) {
      if (k != largest) {
        EXPECT_NEAR(values[k], scene.Display.ScaleValue(0), 1e-9);
      }
    }
  }

  // A pore pressure: one size, the linear field at the grid point.
  scene.Report.SetScalarContour(0, model::ctPWater);
  scene.Display.SetDisplayType(&scene.Report);
  const auto field = [](const TVrkPointRec& p) { return p.X + 2 * p.Y + 3 * p.Z; };
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    nodeValues[{&node, model::ctPWater}] = field(node.Coord());
  scene.Build(plot::ptGridDirGlyphs);
  glyphs = RecordsOf<plot::TPlotRecDirectionGlyph>(*scene.Data, plot::layerMain);
  ASSERT_FALSE(glyphs.empty());
  for (const auto* glyph : glyphs) {
    const double expected = scene.Display.ScaleValue(field(At(*glyph)));
    EXPECT_NEAR(glyph->Value1(), expected, 1e-9);
    EXPECT_EQ(glyph->Value2(), glyph->Value1());
    EXPECT_EQ(glyph->Value3(), glyph->Value1());
    EXPECT_EQ(glyph->Axis1(), (TVrkPointRec{1, 0, 0}));
  }

  // A quantity without a glyph draws none.
  scene.Report.SetScalarContour(0, model::ctSigxxE);
  scene.Display.SetDisplayType(&scene.Report);
  scene.Build(plot::ptGridDirGlyphs);
  EXPECT_TRUE(RecordsOf<plot::TPlotRecDirectionGlyph>(*scene.Data, plot::layerMain).empty());
}

}  // namespace
}  // namespace vrk::visualization::model3d_test
