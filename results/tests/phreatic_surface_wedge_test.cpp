// The phreatic surface of wedge meshes: the level of a hydrostatic field in
// a block of layered wedges, top faces between a wet and a dry element, the
// free water above a water load on a top face, and the polygon fan.
#include "results/datamodel/phreatic_surface_wedge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "geometry/box.h"
#include "model/definitions/data_model_texts.h"
#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/shape_functions.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure.h"
#include "model/structures/structure_loads.h"
#include "model/tests/wedge_fixture.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/soil_side_linker.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/soil_material_count_fake.h"

namespace vrk::results::phreatic_surface_wedge_test {

using geometry::TVrkPointRec;

// A surface whose pressures and water heads come from functions.
class TFieldSurface : public TPhreaticSurfaceWedge {
 public:
  using TPhreaticSurfaceWedge::TPhreaticSurfaceWedge;
  std::function<double(const model::TSoilElem&, const model::TNode&)> Pressure;
  std::function<double(const model::TNode&)> Head;

 protected:
  double NodePressure(model::TSoilElem& element, model::TNode& node) const override { return Pressure(element, node); }
  double WaterLoadHead(model::TStructure&, model::TNode& node) const override { return Head(node); }
};

class PhreaticWedgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
    FModel.SetIs3D(true);
    FModel.SetMaterials(nullptr, &FSoilCount);
    FBounds.SetMinX(-1);
    FBounds.SetMaxX(3);
    FBounds.SetMinY(-1);
    FBounds.SetMaxY(5);
    FBounds.SetMinZ(-1);
    FBounds.SetMaxZ(3);
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  // nx x nz squares of size 1 in XZ, each split into two triangles, extruded
  // over "layers" layers of height 1 in Y; each element knows the one on top.
  void BuildBlock(int nx, int nz, int layers) {
    std::vector<std::vector<model::TSoilElem3DWedge*>> columns;
    for (int i = 0; i < nx; ++i)
      for (int k = 0; k < nz; ++k) {
        const TVrkPointRec p00{double(i), 0, double(k)}, p10{i + 1.0, 0, double(k)}, p11{i + 1.0, 0, k + 1.0},
            p01{double(i), 0, k + 1.0};
        for (const auto& triangle : {std::array{p00, p10, p11}, std::array{p00, p11, p01}}) {
          model::TSoilElem3DWedge* below = nullptr;
          for (int layer = 0; layer < layers; ++layer) {
            model::TSoilElem3DWedge& wedge = AddWedge(triangle, layer);
            if (below) below->SetAdjacentElement(model::esSoil_Tr_Rear, &wedge);
            if (below) wedge.SetAdjacentElement(model::esSoil_Tr_Front, below);
            below = &wedge;
          }
        }
      }
  }

  model::TSoilElem3DWedge& AddWedge(
      const std::array<TVrkPointRec, 3>& triangle, int layer,
      const model::test_wedges::TWedgeCollapse& sameAs = model::test_wedges::WedgeNotCollapsed()) {
    std::vector<model::TNode*> nodes;
    for (int n = 0; n < 15; ++n) {
      if (sameAs[n] != n) {
        nodes.push_back(nodes[static_cast<std::size_t>(sameAs[n])]);
        continue;
      }
      const TVrkPointRec l = model::Prism15NodePosition(n);
      const TVrkPointRec p = triangle[0] + l.X * (triangle[1] - triangle[0]) + l.Y * (triangle[2] - triangle[0]);
      const double y = layer + 0.5 * (l.Z + 1);
      const auto key = std::make_tuple(std::lround(4 * p.X), std::lround(4 * y), std::lround(4 * p.Z));
      auto found = FNodeAt.find(key);
      if (found == FNodeAt.end()) found = FNodeAt.emplace(key, &FModel.Nodes().Add(p.X, y, p.Z)).first;
      nodes.push_back(found->second);
    }
    auto* wedge = new model::TSoilElem3DWedge(
        model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(FModel.SoilElementList().Count() + 1));
    wedge->SetNodes(nodes);
    wedge->SetCluster(FMesh.Cluster(1));
    wedge->SetIsActive(true);
    FModel.SoilElementList().Add(wedge);
    return *wedge;
  }

  static double Area(const TPhreaticSurface& surface) {
    double area = 0;
    const auto& p = surface.Coordinates();
    for (int t = 0; t < surface.TriangleCount(); ++t) {
      const model::TMshTriangleConnectivity c = surface.GetConnectivities(t);
      const TVrkPointRec u = p[static_cast<std::size_t>(c[1])] - p[static_cast<std::size_t>(c[0])];
      const TVrkPointRec v = p[static_cast<std::size_t>(c[2])] - p[static_cast<std::size_t>(c[0])];
      area += 0.5 * TVrkPointRec::Cross(u, v).GetVectorLength();
    }
    return area;
  }

  testing::TSoilMaterialCount FSoilCount{2};
  TDataModel FModel{nullptr, nullptr};
  testing::TTestMesh FMesh{&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()};
  std::map<std::tuple<long, long, long>, model::TNode*> FNodeAt;
  geometry::TBox FBounds;
};

TEST_F(PhreaticWedgeTest, AHydrostaticBlockHasItsLevelAsSurface) {
  BuildBlock(2, 2, 3);
  // The level inside the lower and upper halves of elements and on a layer
  // of nodes; the section of the block is 2 x 2.
  for (double level : {0.3, 0.7, 1.0, 2.45}) {
    TFieldSurface surface(FModel);
    surface.Pressure = [level](const model::TSoilElem&, const model::TNode& n) { return 10 * (n.Coord().Y - level); };
    surface.InitializeSurface(FBounds);
    ASSERT_GT(surface.TriangleCount(), 0) << level;
    for (const TVrkPointRec& p : surface.Coordinates()) EXPECT_NEAR(p.Y, level, 1e-9) << level;
    EXPECT_NEAR(Area(surface), 4.0, 1e-9) << level;
    // Equal points are merged: a cut of a column shares its points.
    const int points = static_cast<int>(surface.Coordinates().size());
    EXPECT_LT(points, 3 * surface.TriangleCount()) << level;
    // A level through a layer of nodes cuts every edge that meets there in
    // the node itself: the points are the 5 x 5 nodes of that layer.
    if (level == 1.0) {
      EXPECT_EQ(points, 25);
    }
  }
  // All wet or all dry: no surface.
  for (double level : {-0.5, 3.5}) {
    TFieldSurface surface(FModel);
    surface.Pressure = [level](const model::TSoilElem&, const model::TNode& n) { return 10 * (n.Coord().Y - level); };
    surface.InitializeSurface(FBounds);
    EXPECT_EQ(surface.TriangleCount(), 0) << level;
  }
}

TEST_F(PhreaticWedgeTest, ADryElementOnAWetOneGivesTheSharedFace) {
  BuildBlock(1, 1, 2);
  TFieldSurface surface(FModel);
  // Each element has one sign throughout: no volume cut, only the faces
  // across which the sign changes. The lower layer is wet.
  surface.Pressure = [](const model::TSoilElem& e, const model::TNode&) {
    return e.Nodes()[0]->Coord().Y == 0 ? -5.0 : 5.0;
  };
  surface.InitializeSurface(FBounds);
  // Two columns (the two triangles of the square): four pieces each.
  EXPECT_EQ(surface.TriangleCount(), 8);
  EXPECT_NEAR(Area(surface), 1.0, 1e-12);
  for (const TVrkPointRec& p : surface.Coordinates()) EXPECT_NEAR(p.Y, 1.0, 1e-12);

  TFieldSurface same(FModel);
  same.Pressure = [](const model::TSoilElem&, const model::TNode&) { return 5.0; };
  same.InitializeSurface(FBounds);
  EXPECT_EQ(same.TriangleCount(), 0);
}

TEST_F(PhreaticWedgeTest, FreeWaterAboveAWaterLoadOnATopFace) {
  BuildBlock(1, 1, 1);
  // A water load on the top face of the first element: its nodes 0, 4, 2
  // are the face's corners 4, 6, 5, its odd nodes the mid-side nodes.
  auto& top = *static_cast<model::TSoilElem3DWedge*>(FModel.SoilElementList().Items(0));
  const int outline[6] = {3, 12, 4, 13, 5, 14};  // nodes 4, 13, 5, 14, 6, 15
  auto load = std::make_unique<model::TStructureWDistLoad6>(1, 1);
  for (int i = 0; i < 6; ++i) load->SetNode(i, top.Nodes()[static_cast<std::size_t>(outline[i])]);
  load->CreateForces();
  FModel.GetStructureTypeList(model::fsWDistLoad).Add(load.get());

  struct TCase {
    const char* name;
    std::function<double(const model::TNode&)> head;
    double area;
  };
  const TCase cases[] = {
      // 1.5 m of water everywhere: the face raised by 1.5.
      {"uniform", [](const model::TNode&) { return 1.5; }, 0.5},
      {"dry", [](const model::TNode&) { return 0.0; }, 0.0},
  };
  for (const TCase& c : cases) {
    TFieldSurface surface(FModel);
    surface.Pressure = [](const model::TSoilElem&, const model::TNode&) { return 5.0; };
    surface.Head = c.head;
    surface.InitializeSurface(FBounds);
    EXPECT_NEAR(Area(surface), c.area, 1e-12) << c.name;
    for (const TVrkPointRec& p : surface.Coordinates()) EXPECT_NEAR(p.Y, 2.5, 1e-12) << c.name;
  }

  // Water on one corner only (x = 0, z = 0): the water meets the flat
  // ground on the corner's edges where the head reaches zero.
  TFieldSurface corner(FModel);
  corner.Pressure = [](const model::TSoilElem&, const model::TNode&) { return 5.0; };
  corner.Head = [](const model::TNode& n) { return n.Coord().X == 0 && n.Coord().Z == 0 ? 1.0 : 0.0; };
  corner.InitializeSurface(FBounds);
  EXPECT_GT(corner.TriangleCount(), 0);
  for (const TVrkPointRec& p : corner.Coordinates()) {
    EXPECT_GE(p.Y, 1.0 - 1e-12);
    EXPECT_LE(p.Y, 2.0 + 1e-12);
  }
}

TEST_F(PhreaticWedgeTest, PolygonsAreOrderedInTheXZProjectionAndFanned) {
  TFieldSurface surface(FModel);
  surface.StartPointHash(FBounds);
  // A square given in a crossed order, with point 0 in it.
  const std::int32_t a = surface.AddHashedPoint({0, 1, 0});
  const std::int32_t c = surface.AddHashedPoint({1, 1, 1});
  const std::int32_t b = surface.AddHashedPoint({1, 1, 0});
  const std::int32_t d = surface.AddHashedPoint({0, 1, 1});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(surface.AddHashedPoint({1, 1, 1}), c);  // merged
  surface.AddPolygon({a, c, b, d});
  ASSERT_EQ(surface.TriangleCount(), 2);
  EXPECT_NEAR(Area(surface), 1.0, 1e-12);
  for (int t = 0; t < 2; ++t) {
    const auto tri = surface.GetConnectivities(t);
    EXPECT_TRUE(tri[0] == 0 || tri[1] == 0 || tri[2] == 0);  // the fan keeps point 0
  }
  // Every candidate pivot collinear with two other points: no triangles.
  const std::int32_t e = surface.AddHashedPoint({2, 1, 0});
  const std::int32_t f = surface.AddHashedPoint({3, 1, 0});
  const std::int32_t g = surface.AddHashedPoint({4, 1, 0});
  surface.AddPolygon({b, e, f, g});
  EXPECT_EQ(surface.TriangleCount(), 2);
  // Three points: one triangle in list order.
  surface.AddPolygon({d, b, a});
  EXPECT_EQ(surface.GetConnectivities(2), (model::TMshTriangleConnectivity{d, b, a}));
}

TEST_F(PhreaticWedgeTest, TheDataModelBuildsTheWedgeVariant) {
  BuildBlock(1, 1, 1);
  FModel.GenInfo().NrNodesPerElement = 15;
  FModel.SetCallType(model::TCallType::CalculationResults);
  FModel.SetOnPrepareResultData([](std::span<const model::TContourType>) {});
  EXPECT_NE(dynamic_cast<const TPhreaticSurfaceWedge*>(FModel.GetPhreaticSurface()), nullptr);
}

TEST_F(PhreaticWedgeTest, TheSideLinkerFindsTheElementsOnTopAndBeside) {
  BuildBlock(2, 2, 3);
  std::map<const model::TSoilElem*, const model::TSoilElem*> onTop;
  for (model::TSoilElem* element : FModel.SoilElementList()) {
    onTop[element] = element->GetAdjacentElement(model::esSoil_Tr_Rear);
    element->SetAdjacentElement(model::esSoil_Tr_Rear, nullptr);
    element->SetAdjacentElement(model::esSoil_Tr_Front, nullptr);
  }
  model::TClusterList clusters;
  model::TStructureList structures;
  model::TSoilStructureLink link;
  TSoilSideLinker(clusters, FModel.SoilElementList(), structures, link).Build(false);
  int inner = 0;
  for (model::TSoilElem* element : FModel.SoilElementList()) {
    EXPECT_EQ(element->GetAdjacentElement(model::esSoil_Tr_Rear), onTop[element]);
    if (onTop[element]) {
      EXPECT_EQ(onTop[element]->GetAdjacentElement(model::esSoil_Tr_Front), element);
    }
    for (int side = model::esSoil_Rect_SideA; side <= model::esSoil_Rect_SideC; ++side)
      if (const model::TSoilElem* beside = element->GetAdjacentElement(static_cast<model::TModelComponentType>(side))) {
        ++inner;
        EXPECT_NE(beside->IsAdjacentSoil(element), 0);  // linked both ways
      }
  }
  // Per layer: 8 triangles with 3 sides each, 8 on the block's outline;
  // every inner side counted from both elements.
  EXPECT_EQ(inner, 3 * (8 * 3 - 8));
}

TEST_F(PhreaticWedgeTest, CollapsedWedgesAreCutOnTheirRemainingEdges) {
  // Over the same triangle: one wedge pinched at its first vertical edge,
  // one at its third; the level halfway up.
  const std::array<TVrkPointRec, 3> triangle{TVrkPointRec{0, 0, 0}, TVrkPointRec{1, 0, 0}, TVrkPointRec{0, 0, 1}};
  for (int corner : {0, 1, 2}) {
    FModel.SoilElementList().Clear();
    FNodeAt.clear();
    model::TSoilElem3DWedge& wedge = AddWedge(triangle, 0, model::test_wedges::WedgeEdgeCollapsed(corner));
    ASSERT_TRUE(wedge.Degenerated());
    TFieldSurface surface(FModel);
    surface.Pressure = [](const model::TSoilElem&, const model::TNode& n) { return 10 * (n.Coord().Y - 0.5); };
    surface.InitializeSurface(FBounds);
    SCOPED_TRACE(corner);
    EXPECT_GT(surface.TriangleCount(), 0);
    for (const TVrkPointRec& p : surface.Coordinates()) {
      EXPECT_NEAR(p.Y, 0.5, 1e-9);
      EXPECT_GE(p.X, -1e-12);
      EXPECT_GE(p.Z, -1e-12);
      EXPECT_LE(p.X + p.Z, 1 + 1e-12);
    }
    // The section of the wedge at half height shrinks towards the pinched
    // edge, but never beyond the triangle.
    EXPECT_LE(Area(surface), 0.5 + 1e-9);
    EXPECT_GT(Area(surface), 0.1);
  }
}

}  // namespace vrk::results::phreatic_surface_wedge_test
