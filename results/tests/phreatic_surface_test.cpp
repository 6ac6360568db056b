// The phreatic surface of tetrahedral meshes: the cut of single
// sub-tetrahedra, and the level of a hydrostatic field in a cube, built
// through the data model.
#include "results/datamodel/phreatic_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure_loads.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/soil_material_count_fake.h"

namespace vrk::results::phreatic_surface_test {

using geometry::TVrkPointRec;
using TCorner = TPhreaticSurfaceTetra::TCorner;

class PhreaticSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
    FModel.SetCallType(model::TCallType::CalculationResults);
    FModel.SetIs3D(true);
    FModel.SetMaterials(nullptr, &FSoilCount);
    FModel.GenInfo().SetUnitL("m");
    FModel.GenInfo().SetUnitF("kN");
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
    objectmodel::SetHiddenSetting("OUTPUT_HIDE_PHREATIC_LEVEL_PP", false);
    objectmodel::SetHiddenSetting("OUTPUT_HIDE_PHREATIC_LEVEL_WL", false);
  }

  // A cube of 2 x 2 x 2 unit cells of 10-node tetrahedra (two materials)
  // with the pore pressure 10 (z - level) at every stress point, smoothed
  // to the nodes.
  void BuildHydrostaticCube(double level) {
    FMesh.BuildTetrahedra(2, 2, 2, 1.0, {0, 0, 0});
    model::TGenInfo& info = FModel.GenInfo();
    info.NrNodes = FModel.Nodes().Count();
    info.NrSoilElements = FModel.SoilElementList().Count();
    info.NrNodesPerElement = 10;
    info.NrStressPointsPerElement = 4;
    const TResultGroupSet groups{rgSteadyPorePressure};
    FModel.SetLoadedResultGroups(groups);
    TBufNodeSPValueData& pressure = FModel.ResultData().PSteadyWithSuction();
    pressure.SetHasValueInStressPoints(true);
    for (const model::TSoilElem* element : FModel.SoilElementList())
      for (int k = 0; k < element->NrStressPoints(); ++k) {
        const model::TStressPoint& sp = *element->GetStressPoint(k);
        pressure.SetStressPointValue(sp.ID(), 10.0 * (sp.Coord().Z - level));
      }
    FModel.FillStressPointsAndNodesGroup(groups);
    FModel.InitializeXZDiagonal();
    FModel.SetOnPrepareResultData(
        [this](std::span<const model::TContourType> types) { Prepared.assign(types.begin(), types.end()); });
  }

  static double Area(const TPhreaticSurface& surface) {
    double area = 0;
    for (int t = 0; t < surface.TriangleCount(); ++t) {
      const model::TMshTriangleConnectivity c = surface.GetConnectivities(t);
      const auto& p = surface.Coordinates();
      const TVrkPointRec u = p[static_cast<std::size_t>(c[1])] - p[static_cast<std::size_t>(c[0])];
      const TVrkPointRec v = p[static_cast<std::size_t>(c[2])] - p[static_cast<std::size_t>(c[0])];
      area += 0.5 * TVrkPointRec::Cross(u, v).GetVectorLength();
    }
    return area;
  }

  testing::TSoilMaterialCount FSoilCount{2};  // the mesh's two materials
  TDataModel FModel{nullptr, nullptr};
  testing::TTestMesh FMesh{&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()};
  std::vector<model::TContourType> Prepared;
};

TEST_F(PhreaticSurfaceTest, SubTetrahedraAreCutWhereTheLinearFieldIsZero) {
  TPhreaticSurfaceTetra surface(FModel);  // no elements: nothing snaps
  const TVrkPointRec o{0, 0, 0}, x{2, 0, 0}, y{0, 2, 0}, z{0, 0, 2};
  struct TCase {
    double Values[4];
    int Triangles;
    std::vector<TVrkPointRec> Points;  // the expected points, in order
  };
  const TCase cases[] = {
      // One negative corner: the middles of its three edges.
      {{1, -1, 1, 1}, 1, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}}},
      // Two: the middles of the four edges joining a negative and a
      // positive corner.
      {{-1, -1, 1, 1}, 2, {{0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}}},
      {{-1, -1, -1, 3}, 1, {{0, 0, 0.5}, {1.5, 0, 0.5}, {0, 1.5, 0.5}}},
      {{0, 1, 1, 1}, 0, {}},
      {{-1, -1, -1, -1}, 0, {}},
      // Three zero corners over a negative one: the triangle of the zeros.
      {{-1, 0, 0, 0}, 1, {x, y, z}},
  };
  int pointsBefore = 0;
  for (const TCase& c : cases) {
    const int trianglesBefore = surface.TriangleCount();
    TCorner corners[4] = {{o, c.Values[0]}, {x, c.Values[1]}, {y, c.Values[2]}, {z, c.Values[3]}};
    surface.CutSubTetrahedron(corners);
    ASSERT_EQ(surface.TriangleCount() - trianglesBefore, c.Triangles) << c.Values[0] << c.Values[1];
    for (std::size_t k = 0; k < c.Points.size(); ++k) {
      const TVrkPointRec& p = surface.Coordinates()[static_cast<std::size_t>(pointsBefore) + k];
      EXPECT_NEAR((p - c.Points[k]).GetVectorLength(), 0, 1e-15) << c.Values[0] << " point " << k;
    }
    pointsBefore += 3 * c.Triangles;
  }
  EXPECT_EQ(surface.GetConnectivities(1), (model::TMshTriangleConnectivity{3, 4, 5}));
  EXPECT_EQ(surface.GetConnectivities(surface.TriangleCount()), (model::TMshTriangleConnectivity{-1, -1, -1}));
  EXPECT_EQ(surface.GetConnectivities(-1), (model::TMshTriangleConnectivity{-1, -1, -1}));
}

// The level once on a layer of corner nodes and once inside elements:
// every point at z = level, the triangles covering the 2 x 2 section once.
class PhreaticCubeTest : public PhreaticSurfaceTest, public ::testing::WithParamInterface<double> {};

TEST_P(PhreaticCubeTest, AHydrostaticCubeHasItsLevelAsSurface) {
  const double level = GetParam();
  BuildHydrostaticCube(level);
  const TPhreaticSurface* surface = FModel.GetPhreaticSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(Prepared, (std::vector<model::TContourType>{model::ctPSteady, model::ctPActive}));
  ASSERT_GT(surface->TriangleCount(), 0);
  for (const TVrkPointRec& p : surface->Coordinates()) {
    EXPECT_NEAR(p.Z, level, 1e-9);
    EXPECT_GE(p.X, -1e-12);
    EXPECT_LE(p.X, 2 + 1e-12);
  }
  EXPECT_NEAR(Area(*surface), 4.0, 1e-9);
  EXPECT_EQ(FModel.GetPhreaticSurface(), surface);  // kept until cleared
}

INSTANTIATE_TEST_SUITE_P(Levels, PhreaticCubeTest, ::testing::Values(1.0, 0.7));

TEST_F(PhreaticSurfaceTest, TogglesHideTheSurfacesAndTheModelBuildsOnlyWhenItCan) {
  BuildHydrostaticCube(0.7);
  objectmodel::SetHiddenSetting("OUTPUT_HIDE_PHREATIC_LEVEL_PP", true);
  EXPECT_EQ(FModel.GetPhreaticSurface()->TriangleCount(), 0);
  FModel.ClearDerivedGeometry();
  objectmodel::SetHiddenSetting("OUTPUT_HIDE_PHREATIC_LEVEL_PP", false);
  EXPECT_GT(FModel.GetPhreaticSurface()->TriangleCount(), 0);

  FModel.ClearDerivedGeometry();
  FModel.SetCallType(model::TCallType::GeneratedMesh);  // no iso level
  EXPECT_EQ(FModel.GetPhreaticSurface(), nullptr);
  FModel.SetCallType(model::TCallType::CalculationResults);
  FModel.SetOnPrepareResultData({});
  EXPECT_EQ(FModel.GetPhreaticSurface(), nullptr);
}

// Water stands on the cube's top (z = 2) up to z = 2.8 (unit weight 10):
// every load node carries the pressure 10 * 0.8 pushing down, so its head
// is 2.8. The soil is below the level everywhere, so the surface is the
// free water alone: at z = 2.8 over the cube's 2 x 2 top.
TEST_F(PhreaticSurfaceTest, FreeWaterAboveWaterLoadsIsAtTheirHydrostaticHead) {
  const double top = 2, level = 2.8, unitWeight = 10;
  BuildHydrostaticCube(level);
  FModel.GenInfo().WWater = unitWeight;
  FModel.Reached().SumMWeight = 1;
  std::vector<std::unique_ptr<model::TStructureWDistLoad6>> loads;
  for (model::TSoilElem* element : FModel.SoilElementList())
    for (int side = model::esSoil_TSide_1; side <= model::esSoil_TSide_4; ++side) {
      const model::TShapeData& shape = element->GetSideShapeData(static_cast<model::TModelComponentType>(side));
      model::TNode* n[6];
      for (int i = 0; i < 6; ++i) n[i] = element->Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(i))];
      if (n[0]->Coord().Z != top || n[1]->Coord().Z != top || n[2]->Coord().Z != top) continue;
      // Corners and mid-side nodes around the face, turning so that the
      // face's normal points down into the ground.
      model::TNode* outline[6] = {n[0], n[3], n[1], n[4], n[2], n[5]};
      if (TVrkPointRec::TriNormal(n[0]->Coord(), n[1]->Coord(), n[2]->Coord()).Z > 0)
        std::swap(outline[1], outline[5]), std::swap(outline[2], outline[4]);
      auto load = std::make_unique<model::TStructureWDistLoad6>(static_cast<int>(loads.size()) + 1, 1);
      for (int i = 0; i < 6; ++i) load->SetNode(i, outline[i]);
      for (model::TNode* node : outline)
        load->Forces()
            .Add(node->ID())
            .SetResultVector(model::TStructureForces::rtvWaterLoadRaw, {0, 0, -unitWeight * (level - top)});
      FModel.GetStructureTypeList(model::fsWDistLoad).Add(load.get());
      FModel.SoilStructureLink().AddLink(element, side, load.get());
      loads.push_back(std::move(load));
    }
  ASSERT_EQ(loads.size(), 8u);  // two triangles on each of the four top cells
  const TPhreaticSurface* surface = FModel.GetPhreaticSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->TriangleCount(), 8 * 4);
  for (const TVrkPointRec& p : surface->Coordinates()) EXPECT_NEAR(p.Z, level, 1e-9);
  EXPECT_NEAR(Area(*surface), 4.0, 1e-9);

  // A corner almost dry (pressure 1e-6) drops the quarter of its face that
  // touches it; a load turned upwards (its faces' normals up) is skipped.
  loads[0]->Forces()[0].SetResultVector(model::TStructureForces::rtvWaterLoadRaw, {0, 0, -1e-6});
  model::TStructureWDistLoad6& turned = *loads[1];
  std::vector<model::TNode*> nodes(turned.Nodes().begin(), turned.Nodes().end());
  turned.SetNode(1, nodes[5]);
  turned.SetNode(2, nodes[4]);
  turned.SetNode(4, nodes[2]);
  turned.SetNode(5, nodes[1]);
  FModel.ClearDerivedGeometry();
  surface = FModel.GetPhreaticSurface();
  EXPECT_EQ(surface->TriangleCount(), 8 * 4 - 1 - 4);
  EXPECT_NEAR(Area(*surface), 4.0 - 0.125 - 0.5, 1e-9);
}

}  // namespace vrk::results::phreatic_surface_test
