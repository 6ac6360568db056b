// The exposed faces of the 3D builder, the normals at their nodes, and the
// contour bands and lines on them, checked against independent counts and
// areas (Python with exact rationals, and VTK's surface and banded contour
// filters).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/structures/structure_surfaces.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "visualization/tests/model_3d_fixture.h"

namespace vrk::visualization::model3d_test {
namespace {

// The corner node IDs of every element, as a Python list of lists.
std::string CornerIDs(const cube_mesh::TCubeTetraMesh& mesh) {
  std::ostringstream out;
  out << "[";
  for (const auto& elem : mesh.Owned)
    out << "[" << elem->Nodes()[0]->ID() << "," << elem->Nodes()[1]->ID() << "," << elem->Nodes()[2]->ID() << ","
        << elem->Nodes()[3]->ID() << "," << elem->ClusterID() << "],";
  out << "]";
  return out.str();
}

// Python: faces met once, and faces between elements of different clusters.
std::optional<std::vector<double>> PythonFaceCounts(const cube_mesh::TCubeTetraMesh& mesh) {
  std::ostringstream script;
  script << "from collections import defaultdict\n"
         << "els = " << CornerIDs(mesh) << "\n"
         << "faces = defaultdict(list)\n"
         << "for e in els:\n"
         << "    c = e[:4]\n"
         << "    for f in ([c[0],c[1],c[2]],[c[0],c[1],c[3]],[c[0],c[2],c[3]],[c[1],c[2],c[3]]):\n"
         << "        faces[tuple(sorted(f))].append(e[4])\n"
         << "boundary = sum(1 for v in faces.values() if len(v) == 1)\n"
         << "between = sum(1 for v in faces.values() if len(v) == 2 and v[0] != v[1])\n"
         << "print(boundary, between)\n";
  return test_support::RunNumpy(script.str());
}

TEST(Model3DExposedFaces, OneClusterDrawsExactlyTheBoundaryFaces) {
  TModel3DScene scene(3, 1, model::ctUtot);
  scene.Build(plot::ptNone);
  const auto expected = PythonFaceCounts(scene.Mesh);
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  // One element side per exposed side, four triangles on each.
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), (*expected)[0]);
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 4 * (*expected)[0]);
  for (const auto& tri : Triangles(*scene.Builder->SoilPlotRecTris())) {
    // Every corner lies on the cube's surface, and the stored winding gives
    // an outward normal (the batch stores corners 3, 2, 1).
    for (const TVrkPointRec& p : tri) {
      const bool onSurface = std::min({p.X, p.Y, p.Z}) < 1e-6 || std::max({p.X, p.Y, p.Z}) > 1 - 1e-6;
      EXPECT_TRUE(onSurface) << p.X << " " << p.Y << " " << p.Z;
    }
    const TVrkPointRec centroid = (1.0 / 3) * (tri[0] + tri[1] + tri[2]);
    const TVrkPointRec normal = TVrkPointRec::Cross(tri[1] - tri[0], tri[2] - tri[0]);
    EXPECT_GT(TVrkPointRec::Dot(normal, centroid - TVrkPointRec{0.5, 0.5, 0.5}), 0);
  }
}

TEST(Model3DExposedFaces, ExplodedClustersShowTheirCommonFacesOnBothSides) {
  TModel3DScene scene(2, 2, model::ctUtot);
  const auto expected = PythonFaceCounts(scene.Mesh);
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), (*expected)[0]);
  scene.Display.SetExplodeFactor(1.5);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), (*expected)[0] + 2 * (*expected)[1]);
  EXPECT_GT((*expected)[1], 0);
}

TEST(Model3DExposedFaces, HiddenOrInactiveNeighboursOpenTheirFaces) {
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Build(plot::ptNone);
  const int closed = scene.Builder->DummyElementSideCount();
  // An interior element of a 2 x 2 x 2 cube has no boundary side: hiding it
  // shows its four sides from the neighbours.
  model::TSoilElem* inner = nullptr;
  for (model::TSoilElem* elem : scene.Mesh.Elements) {
    bool interior = true;
    for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s)
      interior = interior && elem->GetAdjacentElement(static_cast<model::TModelComponentType>(s)) != nullptr;
    if (interior) {
      inner = elem;
      break;
    }
  }
  ASSERT_NE(inner, nullptr);
  scene.Visibility.Hidden.insert(inner);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), closed + 4);
  scene.Visibility.Hidden.clear();
  inner->SetIsActive(false);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), closed + 4);
}

TEST(Model3DExposedFaces, ElementsMovedInTheListBetweenBuildsAreFoundAgain) {
  // A rebuild trusts the neighbour positions of the last build only where
  // the list still holds the neighbour there: reversed, no position holds,
  // and the faces must come out as from a new builder.
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Build(plot::ptNone);
  const int boundary = scene.Builder->DummyElementSideCount();
  std::vector<model::TSoilElem*> elements(scene.Mesh.Elements.begin(), scene.Mesh.Elements.end());
  scene.Mesh.Elements.Clear();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) scene.Mesh.Elements.Add(*it);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), boundary);
  // The shown state still follows the element, not its old position.
  model::TSoilElem* inner = nullptr;
  for (model::TSoilElem* elem : elements) {
    bool interior = true;
    for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s)
      interior = interior && elem->GetAdjacentElement(static_cast<model::TModelComponentType>(s)) != nullptr;
    if (interior) inner = elem;
  }
  ASSERT_NE(inner, nullptr);
  scene.Visibility.Hidden.insert(inner);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), boundary + 4);
}

// The exposed sides of every element of a scene, as a new builder finds them
// without any knowledge kept from earlier builds.
std::map<const model::TSoilElem*, std::set<int>> FreshExposedSides(TModel3DScene& scene) {
  const std::uint64_t version = scene.Results.Version;
  scene.Results.Version = 0;
  TVisualizationModel3D fresh(scene.Display, scene.Project, &scene.Visibility, scene.Results);
  fresh.SetPlotWorld(&scene.Camera);
  plot::TPlotData data;
  fresh.SetPlotData(&data);
  fresh.BuildPlotData();
  std::map<const model::TSoilElem*, std::set<int>> sides;
  for (const model::TSoilElem* elem : scene.Mesh.Elements)
    for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s)
      if (fresh.IsSideDrawn(*elem, static_cast<model::TModelComponentType>(s), false)) sides[elem].insert(s);
  scene.Results.Version = version;
  return sides;
}

std::map<const model::TSoilElem*, std::set<int>> DrawnSides(TModel3DScene& scene) {
  std::map<const model::TSoilElem*, std::set<int>> sides;
  for (const model::TSoilElem* elem : scene.Mesh.Elements)
    for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s)
      if (scene.Builder->IsSideDrawn(*elem, static_cast<model::TModelComponentType>(s), false)) sides[elem].insert(s);
  return sides;
}

TEST(Model3DExposedFaces, AKeptMeshTableFollowsVisibilityActivityAndNewMeshes) {
  // With a known mesh version the rebuilds of an unchanged mesh read the
  // table kept from the first build; whatever changes between builds, the
  // faces must be those a new builder finds.
  TModel3DScene scene(2, 2, model::ctUtot);
  scene.Results.Version = 7;
  scene.Build(plot::ptNone);
  const int boundary = scene.Builder->DummyElementSideCount();
  EXPECT_EQ(DrawnSides(scene), FreshExposedSides(scene));
  model::TSoilElem* inner = nullptr;
  for (model::TSoilElem* elem : scene.Mesh.Elements) {
    bool interior = true;
    for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s)
      interior = interior && elem->GetAdjacentElement(static_cast<model::TModelComponentType>(s)) != nullptr;
    if (interior && inner == nullptr) inner = elem;
  }
  ASSERT_NE(inner, nullptr);
  // Hidden, then inactive, then shown again: same version each time.
  scene.Visibility.Hidden.insert(inner);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), boundary + 4);
  EXPECT_EQ(DrawnSides(scene), FreshExposedSides(scene));
  scene.Visibility.Hidden.clear();
  inner->SetIsActive(false);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), boundary + 4);
  inner->SetIsActive(true);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), boundary);
  // Exploded clusters open their common faces from the same table.
  scene.Display.SetExplodeFactor(1.5);
  scene.Build(plot::ptNone);
  EXPECT_GT(scene.Builder->DummyElementSideCount(), boundary);
  EXPECT_EQ(DrawnSides(scene), FreshExposedSides(scene));
  scene.Display.SetExplodeFactor(1);
  // A mesh read again: the same elements at the same addresses and list
  // positions, but other links (the second cluster cut loose from the
  // first). The new version must not reuse the old table, and the next
  // rebuild reads the new one.
  std::vector<model::TSoilElem*> elements(scene.Mesh.Elements.begin(), scene.Mesh.Elements.end());
  for (model::TSoilElem* elem : elements)
    for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s) {
      const auto side = static_cast<model::TModelComponentType>(s);
      const model::TSoilElem* neighbour = elem->GetAdjacentElement(side);
      if (neighbour != nullptr && neighbour->ClusterID() != elem->ClusterID()) elem->SetAdjacentElement(side, nullptr);
    }
  scene.Results.Version = 8;
  scene.Build(plot::ptNone);
  EXPECT_GT(scene.Builder->DummyElementSideCount(), boundary);
  EXPECT_EQ(DrawnSides(scene), FreshExposedSides(scene));
  scene.Build(plot::ptNone);
  EXPECT_EQ(DrawnSides(scene), FreshExposedSides(scene));
}

TEST(Model3DExposedFaces, AVisiblePlateHidesTheFaceItCovers) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Build(plot::ptNone);
  const int all = scene.Builder->DummyElementSideCount();
  model::TSoilElem* elem = scene.Mesh.Elements.Items(0);
  model::TModelComponentType boundary = model::esNone;
  for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s)
    if (elem->GetAdjacentElement(static_cast<model::TModelComponentType>(s)) == nullptr)
      boundary = static_cast<model::TModelComponentType>(s);
  ASSERT_NE(boundary, model::esNone);
  model::TStructurePlate plate(1);
  scene.Results.SideStructures[{elem, boundary}] = {nullptr, nullptr, &plate};
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), all - 1);
  scene.Visibility.Hidden.insert(&plate);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), all);
  // An interface covers the face only in a connectivity plot, on its own
  // element; elsewhere it is no cover.
  model::TStructurePlate interface(2);  // stands in for an interface
  scene.Results.SideStructures[{elem, boundary}] = {&interface, elem, nullptr};
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->DummyElementSideCount(), all);
}

TEST(Model3DExposedNodes, NormalsInsideACubeFaceLieAlongItsAxis) {
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Build(plot::ptNone);
  scene.Builder->BuildNodeList();
  const auto* nodes = scene.Builder->NodeDataDictionary();
  ASSERT_NE(nodes, nullptr);
  int checked = 0;
  for (const TNodeData& entry : nodes->Entries()) {
    const std::int32_t id = entry.Node->ID();
    const TVrkPointRec& p = entry.Node->Coord();
    const double c[3] = {p.X, p.Y, p.Z};
    int onFace = -1, faces = 0;
    for (int a = 0; a < 3; ++a)
      if (c[a] == 0 || c[a] == 1) {
        onFace = a;
        ++faces;
      }
    ASSERT_GE(faces, 1) << "node " << id << " is not on the surface";
    if (faces != 1) continue;
    const double n[3] = {entry.Normal.X, entry.Normal.Y, entry.Normal.Z};
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(n[a], a == onFace ? (c[a] == 0 ? -1.0 : 1.0) : 0.0, 1e-12) << "node " << id;
    ++checked;
  }
  // Per cube face of a 2 x 2 x 2 mesh: 5 x 5 nodes, 9 of them inside.
  EXPECT_EQ(checked, 6 * 9);
  // Every surface node of the 5 x 5 x 5 node grid is exposed, no inner one.
  EXPECT_EQ(nodes->Count(), 125 - 27);
  scene.Builder->FreeNodeList();
  EXPECT_EQ(scene.Builder->NodeDataDictionary(), nullptr);
}

TEST(Model3DExposedNodes, ExplodedClustersGiveABoundaryNodeTwoNormalsAndTwoSymbols) {
  TModel3DScene scene(2, 2, model::ctUtot);
  scene.Display.SetExplodeFactor(1.5);
  scene.Build(plot::ptNone);
  scene.Builder->BuildNodeList();
  const auto* nodes = scene.Builder->NodeDataDictionary();
  // The node at the centre of the plane x = 0.5 sees the faces of both
  // clusters, with opposite normals.
  const model::TNode* centre = nullptr;
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    if (node.Coord().X == 0.5 && node.Coord().Y == 0.5 && node.Coord().Z == 0.5) centre = &node;
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(nodes->Find(centre->ID()), nullptr);
  const TNodeData& entry = *nodes->Find(centre->ID());
  ASSERT_EQ(entry.SoilNodeNormalList.size(), 2u);
  EXPECT_NEAR(entry.SoilNodeNormalList[0].Normal.X, -entry.SoilNodeNormalList[1].Normal.X, 1e-12);
  EXPECT_NEAR(std::abs(entry.SoilNodeNormalList[0].Normal.X), 1, 1e-12);
  // The thin sum of opposite normals stays zero.
  EXPECT_NEAR(entry.Normal.GetVectorLength(), 0, 1e-12);
}

// The exposed nodes by the rule itself, on one thread: the active clusters
// in order, each up to its first material-point element; its visible
// elements in list order; each side no shown element of the same cluster
// (of any cluster when not exploded) closes; the side's nodes in order,
// each taking the face normal, summed per node and per cluster.
struct TRuleNode {
  const model::TNode* Node;
  TVrkPointRec Normal;
  std::vector<TSoilNodeNormal> Clusters;
};

std::vector<TRuleNode> RuleNodeList(TModel3DScene& scene) {
  std::vector<TRuleNode> nodes;
  std::map<const model::TNode*, std::size_t> place;
  auto shown = [&](const model::TSoilElem* elem) {
    return elem != nullptr && elem->IsActive() && !elem->IsMPM() && !scene.Visibility.Hidden.contains(elem);
  };
  const bool exploded = scene.Display.DoExplode();
  for (const auto& cluster : scene.Mesh.Clusters) {
    if (!cluster->IsActive()) continue;
    for (const model::TSoilElem* elem : cluster->SoilElemList()) {
      if (elem->IsMPM()) break;
      if (scene.Visibility.Hidden.contains(elem)) continue;
      for (int s = model::esSoil_TSide_1; s <= model::esSoil_TSide_4; ++s) {
        const auto side = static_cast<model::TModelComponentType>(s);
        const model::TSoilElem* other = elem->GetAdjacentElement(side);
        if (shown(other) && !(exploded && other->Cluster() != elem->Cluster())) continue;
        const model::TShapeData& shape = elem->GetSideShapeData(side);
        auto corner = [&](int k) {
          return scene.Builder->DeformationHelper().GetSoilNodePosition(elem, *elem->Nodes()[shape.GetFaceNode(0, k)],
                                                                        false);
        };
        const TVrkPointRec normal = TVrkPointRec::TriNormal(corner(0), corner(1), corner(2));
        for (int i = 0; i < shape.NrNodeIndices(); ++i) {
          const model::TNode* node = elem->Nodes()[shape.GetNodeIndices(i)];
          const auto [at, added] = place.emplace(node, nodes.size());
          if (added) nodes.push_back({node, {}, {}});
          TRuleNode& entry = nodes[at->second];
          entry.Normal = entry.Normal + normal;
          auto same = std::find_if(entry.Clusters.begin(), entry.Clusters.end(),
                                   [&](const TSoilNodeNormal& n) { return n.SoilElem->Cluster() == elem->Cluster(); });
          if (same == entry.Clusters.end())
            entry.Clusters.push_back({normal, elem});
          else
            same->Normal = same->Normal + normal;
        }
      }
    }
  }
  for (TRuleNode& entry : nodes) {
    entry.Normal.Normalize();
    for (TSoilNodeNormal& c : entry.Clusters) c.Normal.Normalize();
  }
  return nodes;
}

bool SamePoint(const TVrkPointRec& a, const TVrkPointRec& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

// Empty when the dictionary holds the rule's entries in the rule's order,
// with the same sums to the last bit; otherwise the first difference.
std::string NodeListDifference(const TNodeDataDictionary& built, const std::vector<TRuleNode>& rule) {
  if (built.Count() != static_cast<int>(rule.size()))
    return "count " + std::to_string(built.Count()) + " instead of " + std::to_string(rule.size());
  for (std::size_t i = 0; i < rule.size(); ++i) {
    const TNodeData& entry = built.Entries()[i];
    const std::string at = "entry " + std::to_string(i) + ": ";
    if (entry.Node != rule[i].Node) return at + "node " + std::to_string(entry.Node->ID());
    if (!SamePoint(entry.Normal, rule[i].Normal)) return at + "normal";
    if (entry.SoilNodeNormalList.size() != rule[i].Clusters.size()) return at + "cluster count";
    for (std::size_t c = 0; c < rule[i].Clusters.size(); ++c)
      if (entry.SoilNodeNormalList[c].SoilElem != rule[i].Clusters[c].SoilElem ||
          !SamePoint(entry.SoilNodeNormalList[c].Normal, rule[i].Clusters[c].Normal))
        return at + "cluster normal " + std::to_string(c);
  }
  return {};
}

// Empty when the node symbols of the last build are those of the rule's
// visible exposed nodes in increasing node ID (one per cluster normal when
// exploded), at their drawn places with their normals.
std::string NodeSymbolDifference(TModel3DScene& scene, std::vector<TRuleNode> rule) {
  std::sort(rule.begin(), rule.end(),
            [](const TRuleNode& a, const TRuleNode& b) { return a.Node->ID() < b.Node->ID(); });
  const bool exploded = scene.Display.DoExplode();
  const plot::TPlotRecNodeCollection& symbols = *scene.Data->PlotRecNodeCollection();
  int next = 0;
  for (const TRuleNode& entry : rule) {
    if (scene.Visibility.Hidden.contains(entry.Node)) continue;
    std::vector<std::pair<const model::TSoilElem*, TVrkPointRec>> expected{{nullptr, entry.Normal}};
    if (exploded) {
      expected.clear();
      for (const TSoilNodeNormal& c : entry.Clusters) expected.emplace_back(c.SoilElem, c.Normal);
    }
    for (const auto& [elem, normal] : expected) {
      if (next == symbols.Count()) return "too few symbols";
      const plot::TPlotRecSymbolNode& symbol = symbols.GetSymbolNode(next++);
      const TVrkPointRec p = scene.Builder->DeformationHelper().GetSoilNodePosition(elem, *entry.Node, false);
      const std::string at = "symbol " + std::to_string(next - 1) + ": ";
      if (symbol.Node() != entry.Node) return at + "node " + std::to_string(symbol.ID());
      if (!SamePoint({symbol.Position().X(), symbol.Position().Y(), symbol.Position().Z()}, p)) return at + "place";
      if (!SamePoint({symbol.Normal().X(), symbol.Normal().Y(), symbol.Normal().Z()}, normal)) return at + "normal";
    }
  }
  return next == symbols.Count() ? std::string() : "too many symbols";
}

// The node pass runs in blocks on all cores and is joined in the rule's
// order: a mesh of several blocks with hidden and inactive elements, a
// cluster whose list runs against the model's list, and a material-point
// element in the middle of the other cluster's list, whose elements from
// there on add nothing, also those in later blocks.
TEST(Model3DExposedNodes, NodesFoundInBlocksFollowTheRuleToTheLastBit) {
  for (const bool explode : {false, true}) {
    SCOPED_TRACE(explode ? "exploded" : "not exploded");
    TModel3DScene scene(12, 2, model::ctUtot);
    if (explode) scene.Display.SetExplodeFactor(1.5);
    cube_mesh::TCubeTetraMesh& mesh = scene.Mesh;
    for (std::size_t i = 0; i < mesh.Owned.size(); i += 7) scene.Visibility.Hidden.insert(mesh.Owned[i].get());
    mesh.Owned[100]->SetIsActive(false);
    model::TSoilElemList& first = mesh.Clusters.Items(0).SoilElemList();
    model::TSoilElemList& second = mesh.Clusters.Items(1).SoilElemList();
    std::vector<model::TSoilElem*> firstOrder(first.begin(), first.end());
    std::vector<model::TSoilElem*> secondOrder(second.begin(), second.end());
    ASSERT_GT(firstOrder.size(), 4096u);
    // A material-point element at place 2000 of the first cluster.
    auto mpm = std::make_unique<model::TSoilElem3DTetra>(
        model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(static_cast<int>(mesh.Owned.size())),
        model::TSoilElemOptions{model::seoIsInMPMCluster});
    mpm->SetNodes(mesh.Owned[0]->Nodes());
    mpm->SetIsActive(true);
    mpm->SetCluster(&mesh.Clusters.Items(0));
    firstOrder.insert(firstOrder.begin() + 2000, mpm.get());
    mesh.Elements.Add(mpm.get());
    mesh.Owned.push_back(std::move(mpm));
    first.Clear();
    for (model::TSoilElem* elem : firstOrder) first.Add(elem);
    second.Clear();
    for (auto elem = secondOrder.rbegin(); elem != secondOrder.rend(); ++elem) second.Add(*elem);
    scene.Results.Version = 1;

    // The masks of the build's exposed-side pass, first over a new mesh,
    // then over its kept table after more elements were hidden.
    scene.Build(plot::ptNone);
    EXPECT_EQ(NodeSymbolDifference(scene, RuleNodeList(scene)), "");
    for (std::size_t i = 3; i < mesh.Owned.size(); i += 11) scene.Visibility.Hidden.insert(mesh.Owned[i].get());
    scene.Visibility.Hidden.insert(&scene.Project.Model3D.NodeList[5]);
    scene.Build(plot::ptNone);
    EXPECT_EQ(NodeSymbolDifference(scene, RuleNodeList(scene)), "");
    // Outside a build, the rule element by element.
    scene.Builder->BuildNodeList();
    ASSERT_NE(scene.Builder->NodeDataDictionary(), nullptr);
    EXPECT_EQ(NodeListDifference(*scene.Builder->NodeDataDictionary(), RuleNodeList(scene)), "");
    scene.Builder->FreeNodeList();
  }
}

// ---- contours on the surface ----

// Python with exact rationals: the area of the cube's surface where
// level[k] <= x + 2y + 3z <= level[k + 1], by clipping the six unit squares.
std::optional<std::vector<double>> PythonLinearBandAreas(int intervals) {
  std::ostringstream script;
  script << "from fractions import Fraction as F\n"
         << "def clip(poly, f, keep):\n"
         << "    out = []\n"
         << "    for i in range(len(poly)):\n"
         << "        a, b = poly[i], poly[(i + 1) % len(poly)]\n"
         << "        fa, fb = f(a), f(b)\n"
         << "        if keep(fa): out.append(a)\n"
         << "        if keep(fa) != keep(fb):\n"
         << "            lv = 0\n"
         << "            t = (lvl[0] - fa) / (fb - fa)\n"
         << "            out.append(tuple(a[j] + t * (b[j] - a[j]) for j in range(3)))\n"
         << "    return out\n"
         << "def area(poly, axis):\n"
         << "    u, v = [j for j in range(3) if j != axis]\n"
         << "    s = 0\n"
         << "    for i in range(len(poly)):\n"
         << "        a, b = poly[i], poly[(i + 1) % len(poly)]\n"
         << "        s += a[u] * b[v] - b[u] * a[v]\n"
         << "    return abs(s) / 2\n"
         << "f = lambda p: p[0] + 2 * p[1] + 3 * p[2]\n"
         << "squares = []\n"
         << "for axis in range(3):\n"
         << "    for c in (F(0), F(1)):\n"
         << "        u, v = [j for j in range(3) if j != axis]\n"
         << "        pts = []\n"
         << "        for (a, b) in ((0, 0), (1, 0), (1, 1), (0, 1)):\n"
         << "            p = [F(0)] * 3; p[axis] = c; p[u] = F(a); p[v] = F(b)\n"
         << "            pts.append(tuple(p))\n"
         << "        squares.append((pts, axis))\n"
         << "n = " << intervals << "\n"
         << "out = []\n"
         << "for k in range(n):\n"
         << "    lo, hi = F(6 * k, n), F(6 * (k + 1), n)\n"
         << "    total = F(0)\n"
         << "    for pts, axis in squares:\n"
         << "        lvl = [lo]; p = clip(pts, f, lambda x: x >= lo)\n"
         << "        if len(p) >= 3:\n"
         << "            lvl = [hi]; p = clip(p, f, lambda x: x <= hi)\n"
         << "        if len(p) >= 3: total += area(p, axis)\n"
         << "    out.append(float(total))\n"
         << "print(*out)\n";
  return test_support::RunNumpy(script.str());
}

TEST(Model3DContours, ShadingBandsOfALinearFieldMatchExactAreas) {
  constexpr int kIntervals = 6;
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X + 2 * p.Y + 3 * p.Z; };
  scene.SetLegend(0, 6, kIntervals);
  scene.Build(plot::ptShadings);
  const auto expected = PythonLinearBandAreas(kIntervals);
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  std::vector<double> areas(kIntervals, 0.0);
  double total = 0;
  const auto tris = Triangles(*scene.Builder->ContourShadingPlotRecTris());
  ASSERT_FALSE(tris.empty());
  for (const auto& tri : tris) {
    const double area = TriangleArea(tri);
    if (area < 1e-12) continue;
    const TVrkPointRec centroid = (1.0 / 3) * (tri[0] + tri[1] + tri[2]);
    const double fc = scene.Results.Field(centroid);
    const int band = std::clamp(static_cast<int>(std::floor(fc)), 0, kIntervals - 1);
    // The stored corners are floats: 1e-6 is their resolution here.
    for (const TVrkPointRec& p : tri) {
      const double f = scene.Results.Field(p);
      EXPECT_GE(f, band - 1e-5);
      EXPECT_LE(f, band + 1 + 1e-5);
      // A corner off the mesh nodes lies on a band boundary.
      const bool onNodeGrid = std::abs(p.X * 4 - std::round(p.X * 4)) < 1e-6 &&
                              std::abs(p.Y * 4 - std::round(p.Y * 4)) < 1e-6 &&
                              std::abs(p.Z * 4 - std::round(p.Z * 4)) < 1e-6;
      if (!onNodeGrid) {
        EXPECT_NEAR(f, std::round(f), 1e-5);
      }
    }
    areas[band] += area;
    total += area;
  }
  EXPECT_NEAR(total, 6.0, 1e-5);
  for (int k = 0; k < kIntervals; ++k) EXPECT_NEAR(areas[k], (*expected)[k], 1e-5) << "band " << k;
}

// A surface large enough to be drawn in several blocks on several threads
// comes out exactly as the pass in one thread (taken while the drawn
// positions are cached) draws it: the bands, the material faces of
// result-filtered elements, outlines and inner edges, material texts and
// element sides, record by record. Some elements are hidden, so that the
// blocks hold different numbers of sides.
TEST(Model3DContours, SidesDrawnOnAllCoresEqualTheOneThreadPass) {
  using TTriRecord = std::tuple<std::vector<float>, std::int32_t, std::int32_t, int>;
  struct TDrawn {
    std::vector<TTriRecord> Bands, Faces;
    std::vector<std::tuple<std::vector<float>, std::int32_t>> Lines;
    std::vector<std::tuple<std::vector<double>, std::int32_t>> Texts;
    int Sides = 0;
  };
  auto tris = [](const plot::TPlotRecTris& record) {
    std::vector<TTriRecord> result;
    for (int t = 0; t < record.Count(); ++t) {
      std::vector<float> values;
      for (int k = 0; k < 9; ++k) values.push_back(record.GetVectorValueAt(9 * t + k));
      for (int k = 0; k < 9; ++k) values.push_back(record.GetNormalValueAt(9 * t + k));
      const model::T3DElemSide* side = record.GetElementSide(t);
      result.emplace_back(values, record.GetColorAt(t), side != nullptr ? side->Elem() : -1,
                          side != nullptr ? static_cast<int>(side->FSide) : -1);
    }
    return result;
  };
  auto draw = [&](bool oneThread) {
    TModel3DScene scene(6, 2, model::ctUtot);
    scene.Results.Field = [](const TVrkPointRec& p) { return p.Z * p.Z + p.X + 0.5 * p.Y; };
    // A node value on a level, one outside the range and one undefined.
    scene.Results.NodeValues[5] = 0.5;
    scene.Results.NodeValues[40] = 9;
    scene.Results.NodeValues[77] = NAN;
    int i = 0;
    for (model::TSoilElem* elem : scene.Mesh.Elements) {
      if (i % 13 == 0) scene.Visibility.Hidden.insert(elem);
      if (i % 17 == 0) scene.Results.ResultFiltered.insert(elem);
      ++i;
    }
    // Outlines, inner edges and element numbers on the faces.
    scene.Display.FlagManager()->SetGeometryFlags({1, 2, 3, 20});
    scene.Project.Model3D.Deformation3D.ExpensivePositions = oneThread;
    scene.SetLegend(0, 2, 8);
    scene.Build(plot::ptShadings);
    TDrawn drawn;
    drawn.Bands = tris(*scene.Builder->ContourShadingPlotRecTris());
    drawn.Faces = tris(*scene.Builder->SoilPlotRecTris());
    const plot::TPlotRecLinePieces& lines = *scene.Builder->SoilPlotRecLines();
    for (int t = 0; t < lines.Count(); ++t) {
      std::vector<float> values;
      for (int k = 0; k < 6; ++k) values.push_back(lines.GetVectorValueAt(6 * t + k));
      drawn.Lines.emplace_back(values, lines.GetColorAt(t));
    }
    for (const auto* text : base_test::RecordsOf<plot::TPlotRecTriText>(*scene.Data, plot::layerMain))
      drawn.Texts.emplace_back(std::vector<double>{text->P1().X, text->P1().Y, text->P1().Z, text->P2().X, text->P2().Y,
                                                   text->P2().Z, text->P3().X, text->P3().Y, text->P3().Z},
                               text->ElemSide()->Elem());
    drawn.Sides = scene.Builder->DummyElementSideCount();
    return drawn;
  };
  const TDrawn parallel = draw(false);
  const TDrawn oneThread = draw(true);
  // 6 x 6 x 6 cubes: 432 exposed sides in several blocks.
  ASSERT_GT(parallel.Bands.size(), 1000u);
  ASSERT_GT(parallel.Faces.size(), 0u);
  ASSERT_GT(parallel.Lines.size(), 0u);
  ASSERT_GT(parallel.Texts.size(), 0u);
  EXPECT_EQ(parallel.Sides, oneThread.Sides);
  ASSERT_EQ(parallel.Bands.size(), oneThread.Bands.size());
  for (std::size_t i = 0; i < parallel.Bands.size(); ++i)
    ASSERT_EQ(parallel.Bands[i], oneThread.Bands[i]) << "band triangle " << i;
  EXPECT_EQ(parallel.Faces, oneThread.Faces);
  EXPECT_EQ(parallel.Lines, oneThread.Lines);
  EXPECT_EQ(parallel.Texts, oneThread.Texts);
  // Independently of either pass: the elements come in list order (their
  // global IDs here), each side's records after those of the sides before.
  auto inElementOrder = [](const std::vector<TTriRecord>& records) {
    for (std::size_t i = 1; i < records.size(); ++i)
      if (std::get<2>(records[i]) < std::get<2>(records[i - 1])) return false;
    return true;
  };
  EXPECT_TRUE(inElementOrder(parallel.Bands));
  EXPECT_TRUE(inElementOrder(parallel.Faces));
}

TEST(Model3DContours, ContourLineEndsLieOnTheirLevels) {
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X + 2 * p.Y + 3 * p.Z; };
  scene.SetLegend(0, 6, 6);
  scene.Build(plot::ptContourLines);
  const plot::TPlotRecLinePieces& lines = *scene.Builder->IsoPlotRecLinePieces();
  ASSERT_GT(lines.Count(), 0);
  for (int i = 0; i < lines.Count(); ++i) {
    double f[2];
    for (int e = 0; e < 2; ++e)
      f[e] = scene.Results.Field({lines.GetVectorValueAt(6 * i + 3 * e), lines.GetVectorValueAt(6 * i + 3 * e + 1),
                                  lines.GetVectorValueAt(6 * i + 3 * e + 2)});
    EXPECT_NEAR(f[0], std::round(f[0]), 1e-5);
    EXPECT_NEAR(f[0], f[1], 1e-5);
  }
  // The lines lie over the material faces.
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 4 * 48);
}

TEST(Model3DContours, WithoutMaterialsFlagOnlyOutlinesRemain) {
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X; };
  scene.SetLegend(0, 1, 4);
  scene.Display.FlagManager()->SetGeometryFlags({1});
  scene.Build(plot::ptShadings);
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 0);
  EXPECT_EQ(scene.Builder->ContourShadingPlotRecTris()->Count(), 0);
  EXPECT_GT(scene.Builder->SoilPlotRecLines()->Count(), 0);
}

TEST(Model3DContours, QuadraticFieldBandsMatchVtk) {
  constexpr int kIntervals = 8;
  TModel3DScene scene(3, 1, model::ctUtot);
  auto field = [](const TVrkPointRec& p) { return p.Z * p.Z + p.X; };
  scene.Results.Field = field;
  scene.SetLegend(0, 2, kIntervals);
  scene.Build(plot::ptShadings);
  std::vector<double> areas(kIntervals, 0.0);
  double total = 0;
  for (const auto& tri : Triangles(*scene.Builder->ContourShadingPlotRecTris())) {
    const double area = TriangleArea(tri);
    // The band of a triangle is that of its mean corner value: the field is
    // linear on each quarter of a face.
    const double mean = (field(tri[0]) + field(tri[1]) + field(tri[2])) / 3;
    const int band = std::clamp(static_cast<int>(std::floor(mean / (2.0 / kIntervals))), 0, kIntervals - 1);
    areas[band] += area;
    total += area;
  }
  std::ostringstream script;
  script.precision(17);
  script << "import vtk\n"
         << "from vtk.util.numpy_support import vtk_to_numpy\n"
         << "pts = vtk.vtkPoints()\n"
         << "nodes = [";
  for (const model::TNode& node : scene.Project.Model3D.NodeList)
    script << "(" << node.Coord().X << "," << node.Coord().Y << "," << node.Coord().Z << "),";
  script << "]\n"
         << "for p in nodes: pts.InsertNextPoint(*p)\n"
         << "grid = vtk.vtkUnstructuredGrid(); grid.SetPoints(pts)\n"
         << "els = [";
  for (const auto& elem : scene.Mesh.Owned) {
    script << "[";
    for (const model::TNode* node : elem->Nodes()) script << node->ID() - 1 << ",";
    script << "],";
  }
  script << "]\n"
         << "for e in els:\n"
         << "    ids = vtk.vtkIdList()\n"
         << "    for i in e: ids.InsertNextId(i)\n"
         << "    grid.InsertNextCell(vtk.VTK_QUADRATIC_TETRA, ids)\n"
         << "vals = vtk.vtkDoubleArray(); vals.SetName('f')\n"
         << "for p in nodes: vals.InsertNextValue(p[2] * p[2] + p[0])\n"
         << "grid.GetPointData().SetScalars(vals)\n"
         << "surf = vtk.vtkDataSetSurfaceFilter(); surf.SetInputData(grid); surf.SetNonlinearSubdivisionLevel(1)\n"
         << "band = vtk.vtkBandedPolyDataContourFilter(); band.SetInputConnection(surf.GetOutputPort())\n"
         << "n = " << kIntervals << "\n"
         << "for k in range(n + 1): band.SetValue(k, 2.0 * k / n)\n"
         << "band.SetScalarModeToValue(); band.Update()\n"
         << "out = band.GetOutput()\n"
         << "P = vtk_to_numpy(out.GetPoints().GetData()).astype(float)\n"
         << "S = vtk_to_numpy(out.GetPointData().GetScalars()).astype(float)\n"
         << "areas = np.zeros(n)\n"
         << "# Newell's area of every band polygon (VTK's triangle filter drops\n"
         << "# some concave ones); a polygon lies in one band.\n"
         << "for c in range(out.GetNumberOfCells()):\n"
         << "    cell = out.GetCell(c)\n"
         << "    i = [cell.GetPointId(j) for j in range(cell.GetNumberOfPoints())]\n"
         << "    if len(i) < 3: continue\n"
         << "    s = np.zeros(3)\n"
         << "    for j in range(len(i)): s += np.cross(P[i[j]], P[i[(j + 1) % len(i)]])\n"
         << "    k = min(max(int(np.floor(np.mean(S[i]) / (2.0 / n))), 0), n - 1)\n"
         << "    areas[k] += 0.5 * np.linalg.norm(s)\n"
         << "print(*areas)\n";
  const bool haveVtk = std::system("/usr/bin/python3 -c 'import vtk' >/dev/null 2>&1") == 0;
  if (!VRK_AVAILABLE(haveVtk, "python3-vtk9")) return;
  const auto expected = test_support::RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(expected->size(), static_cast<std::size_t>(kIntervals));
  double vtkTotal = 0;
  for (double a : *expected) vtkTotal += a;
  EXPECT_NEAR(total, vtkTotal, 1e-6 * vtkTotal);
  for (int k = 0; k < kIntervals; ++k) EXPECT_NEAR(areas[k], (*expected)[k], 1e-6 * vtkTotal) << "band " << k;

  // On the faces x = 0 and x = 1 the field depends on z only, so every
  // level line there is horizontal.
  scene.Build(plot::ptContourLines);
  const plot::TPlotRecLinePieces& lines = *scene.Builder->IsoPlotRecLinePieces();
  int onSideFaces = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const double x0 = lines.GetVectorValueAt(6 * i), x1 = lines.GetVectorValueAt(6 * i + 3);
    if (!((x0 == 0 && x1 == 0) || (x0 == 1 && x1 == 1))) continue;
    EXPECT_NEAR(lines.GetVectorValueAt(6 * i + 2), lines.GetVectorValueAt(6 * i + 5), 1e-6);
    ++onSideFaces;
  }
  EXPECT_GT(onSideFaces, 0);
}

}  // namespace
}  // namespace vrk::visualization::model3d_test

namespace vrk::visualization::model3d_test {
namespace {

TEST(Model3DContours, FilterShadingShowsTheRegionAtOrBelowTheIsoValue) {
  TModel3DScene scene(2, 1, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return p.X; };
  for (model::TSoilElem* elem : scene.Mesh.Elements) scene.Results.ElementValues[elem] = elem->GetCenterPoint().X;
  // No legend level on a face of constant value (x = 0, 0.5, 1): a flat
  // face on a level would be filled by both bands around it.
  scene.SetLegend(-0.1, 1.1, 3);
  scene.Display.LegendData().SetIsoValue(0.5);
  auto shadedArea = [&] {
    double total = 0;
    for (const auto& tri : Triangles(*scene.Builder->ContourShadingPlotRecTris())) total += TriangleArea(tri);
    return total;
  };
  scene.Build(plot::ptFilterShading);
  // The box [0, 0.5] x [0, 1] x [0, 1]: its cut face at x = 0.5 included.
  EXPECT_NEAR(shadedArea(), 4.0, 1e-5);
  // The filter lasts one pass: the view's visibility is untouched.
  scene.Build(plot::ptShadings);
  EXPECT_NEAR(shadedArea(), 6.0, 1e-5);
}

}  // namespace
}  // namespace vrk::visualization::model3d_test

namespace vrk::visualization::model3d_test {
namespace {

int NodeSymbolCount(const plot::TPlotData& data) {
  int count = 0;
  for (const auto* collection : base_test::RecordsOf<plot::TPlotRecNodeCollection>(data, plot::layerGeo))
    count += collection->Count();
  return count;
}

TEST(Model3DExposedNodes, ExplodedViewsDrawANodeOncePerClusterCopy) {
  TModel3DScene scene(2, 2, model::ctUtot);
  scene.Build(plot::ptNone);
  // The 5 x 5 x 5 node grid less its 27 inner nodes.
  EXPECT_EQ(NodeSymbolCount(*scene.Data), 125 - 27);
  // Exploded, the 25 nodes of the plane x = 0.5 are drawn with both
  // clusters; the inner ones of that plane become exposed too.
  scene.Display.SetExplodeFactor(1.5);
  scene.Build(plot::ptNone);
  EXPECT_EQ(NodeSymbolCount(*scene.Data), 125 - 27 + 9 + 25);
}

}  // namespace
}  // namespace vrk::visualization::model3d_test
