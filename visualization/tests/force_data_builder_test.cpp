// The force builders on hand-made models with known statics: a hydrostatic
// square, line loads, anchors and plates on a grid of 6-node triangles, a
// cube of 10-node tetrahedra under isotropic stress, the wet part of a
// triangle or tetrahedron against exact fractions and the tractions of a
// 2D stress state against Mohr's circle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/soil_side_linker.h"
#include "results/tests/step2d_grid_model.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/force_data_builder.h"
#include "visualization/tests/cube_tetra_mesh.h"
#include "visualization/tests/force_model_fakes.h"

namespace vrk::visualization::force_builder_test {
namespace {

using force_test::TFakeForceModel;
using force_test::TSoilVisibility;
using model::TStructureForces;

void ExpectPoint(const TVrkPointRec& actual, const TVrkPointRec& expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
  EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
  EXPECT_NEAR(actual.Z, expected.Z, tolerance) << what;
}

// A square of side "size" meshed with nx x nx squares of two 6-node
// triangles, with neighbours linked, and a force model over it.
class TGrid {
 public:
  TGrid(int nx, double size) : Size(size), Model(nullptr, nullptr) {
    results::testing::BuildStep2DGrid(Model, nx, nx, size / nx);
    for (model::TSoilElem* e : Model.SoilElementList()) e->CalculateDet();
    results::TSoilSideLinker(Model.Clusters(), Model.SoilElementList(), Model.StructureList(),
                             Model.SoilStructureLink())
        .Build(false);
    Source.Elements = &Model.SoilElementList();
    Source.Diag = std::sqrt(2.0) * size;
  }

  model::TNode* NodeAt(double x, double y) {
    for (model::TNode& node : Model.Nodes())
      if (std::abs(node.Coord().X - x) < 1e-9 && std::abs(node.Coord().Y - y) < 1e-9) return &node;
    return nullptr;
  }

  // Fixes the sides in X and the base in X and Y.
  void FixBox() {
    for (model::TNode& node : Model.Nodes()) {
      const TVrkPointRec& c = node.Coord();
      if (c.X < 1e-9 || c.X > Size - 1e-9 || c.Y < 1e-9) Source.Fixed[0].insert(node.ID());
      if (c.Y < 1e-9) Source.Fixed[1].insert(node.ID());
    }
  }

  // A structure of the given nodes, its records made.
  template <class T, class... TArgs>
  T& AddStructure(std::vector<model::TNode*> nodes, TArgs... args) {
    auto structure = std::make_unique<T>(args...);
    structure->SetNrNodes(static_cast<int>(nodes.size()));
    for (std::size_t i = 0; i < nodes.size(); ++i) structure->SetNode(static_cast<int>(i), nodes[i]);
    structure->CreateForces();
    T& result = *structure;
    Source.AddStructure(result);
    Owned.push_back(std::move(structure));
    return result;
  }

  void Build(TForceData& data, const TSoilVisibility& visibility) { TForceDataBuilder(Source).Build(data, visibility); }

  double Size;
  results::TDataModel Model;
  TFakeForceModel Source;
  std::vector<std::unique_ptr<model::TStructure>> Owned;
};

TEST(ForceBuilder2D, HydrostaticSquareCarriesItsWeightOnTheWater) {
  // Unit weight 10, no effective stress, water up to the top: the water
  // pushes the square up by its weight and presses its sides equally.
  TGrid grid(10, 10);
  grid.FixBox();
  grid.Source.Weights = {10, 10};
  grid.Source.SoilValue = [](model::TContourType type, const model::TSoilElem&, const model::TNode& node) {
    const bool pore = type == model::ctPActive || type == model::ctPSteadyWithSuction;
    return pore ? -10 * (10 - node.Coord().Y) : 0.0;
  };
  TSoilVisibility visibility;
  TForceData data;
  grid.Build(data, visibility);
  EXPECT_NEAR(data.Weight(), 1000, 1e-9);
  ExpectPoint(data.GravityPoint(), {5, 5, 0}, 1e-12, "gravity point");
  ExpectPoint(data.TotalWaterPressure(), {0, 1000, 0}, 1e-9, "water");
  ExpectPoint(data.TotalResult(), {0, 0, 0}, 1e-9, "total");
  // The sides pressed by 10 x 10^2 / 2 each, inward.
  for (const auto& part : data.SideStructure().StraightSides()) {
    const TVrkPointRec n = part->Normal();
    if (std::abs(n.X) > 0.5) {
      EXPECT_NEAR(part->WaterPressureForce.X, -500 * n.X, 1e-9);
    }
  }
  EXPECT_EQ(data.MaxStressType(), "Water pressure");
  EXPECT_NEAR(data.MaxStress(), 100, 1e-12);
  EXPECT_EQ(data.MaxForceType(), "Gravity");

  // The same square turned about the axis X = 0: the nodes on the axis
  // carry nothing, and the weight of each element is its wet area times
  // the mean radius of its nodes.
  grid.Source.Axisymmetric = true;
  TForceData axi;
  TForceDataBuilder builder(grid.Source);
  builder.Build(axi, visibility);
  for (const TSFSide* side : axi.SideStructure().SideList())
    for (int i = 0; i < side->NodeCount(); ++i)
      if (side->Nodes(i)->Coord().X == 0) {
        ExpectPoint(side->Forces(i).WaterForce, {0, 0, 0}, 0, "water force on the axis");
      }
  const model::TSoilElem& element = *grid.Model.SoilElementList().Items(7);
  double meanX = 0;
  for (const model::TNode* node : element.Nodes()) meanX += node->Coord().X / 6;
  const TForceDataBuilder::TWetDry parts = builder.SplitWetDryArea(element);
  EXPECT_NEAR(parts.Wet, element.Det() / 2 * meanX, 1e-12);
  EXPECT_EQ(parts.Dry, 0);
  // sum of 2 pi r dA over the square = 2 pi x 10 x 100 x 5; the weight
  // here is that divided by 2 pi.
  EXPECT_NEAR(axi.Weight(), 10 * 100 * 5, 1e-9);
}

TEST(ForceBuilder2D, OneElementInsideAHiddenMeshHasThreeSoilSidesInOneLoop) {
  TGrid grid(3, 3);
  const model::TSoilElem* body = grid.Model.SoilElementList().Items(8);
  TSoilVisibility visibility;
  visibility.SoilVisible = [body](const model::TSoilElem& e) { return &e == body; };
  TForceData data;
  grid.Build(data, visibility);
  const TSFSideList& sides = data.SideStructure().SideList();
  ASSERT_EQ(sides.Count(), 3);
  for (const TSFSide* side : sides) {
    EXPECT_EQ(side->OutSideType(), model::fsSoil);
    EXPECT_NE(side->OutSideSoil(), nullptr);
    EXPECT_NE(side->OutSideSoil(), body);
    ASSERT_NE(side->Next(), nullptr);
  }
  EXPECT_EQ(sides[0].Next()->Next()->Next(), &sides[0]);
  EXPECT_EQ(data.SideStructure().StraightSides().Count(), 3);
}

TEST(ForceBuilder2D, LineLoadGroupsActAtTheCentreOfTheirLoad) {
  // Ten line loads of three nodes along the top (y = 10) of a 10 m square,
  // one group; the nodes lie 0.5 m apart, so the lumped moments of a
  // linear load are off by h^2 / (3 L).
  constexpr double kL = 10, kH = 0.5, kQ = 4;
  struct TCase {
    const char* Name;
    std::function<TVrkPointRec(double)> Load;  // at x
    TVrkPointRec Force;
    double X;
    double Tolerance;
  };
  const TCase cases[] = {
      {"uniform",
       [](double) {
         return TVrkPointRec{0, -kQ, 0};
       },
       {0, -kQ * kL, 0},
       kL / 2,
       1e-9},
      {"triangular",
       [](double x) {
         return TVrkPointRec{0, -kQ * x / kL, 0};
       },
       {0, -kQ * kL / 2, 0},
       2 * kL / 3,
       kH * kH / (3 * kL) + 1e-9},
      // No normal load: the tangential load acts at the middle.
      {"tangential",
       [](double) {
         return TVrkPointRec{kQ, 0, 0};
       },
       {kQ * kL, 0, 0},
       kL / 2,
       1e-9},
  };
  for (const TCase& c : cases) {
    TGrid grid(10, kL);
    model::TStructureGroupBase group;
    for (int k = 0; k < 10; ++k) {
      auto& load = grid.AddStructure<model::TStructureLineLoad>(
          {grid.NodeAt(k, kL), grid.NodeAt(k + 0.5, kL), grid.NodeAt(k + 1, kL)}, k + 1, 3);
      load.SetSmallGroup(&group);
      for (int i = 0; i < 3; ++i)
        load.Forces()[i].SetResultVector(TStructureForces::rtvLoad, c.Load(load.GetNode(i)->Coord().X));
    }
    TSoilVisibility visibility;
    TForceData data;
    grid.Build(data, visibility);
    const auto& groups = data.StructureInformation().EQStructureSideListList;
    ASSERT_EQ(groups.size(), 1u) << c.Name;
    EXPECT_EQ(groups[0].Structures.size(), 10u);
    EXPECT_EQ(groups[0].StructureType(), model::fsLineLoad);
    ExpectPoint(groups[0].EQForce, c.Force, 1e-9, c.Name);
    EXPECT_NEAR(groups[0].EQForceLocation.Y, kL, 1e-9) << c.Name;
    EXPECT_NEAR(groups[0].EQForceLocation.X, c.X, c.Tolerance) << c.Name;
    EXPECT_EQ(data.MaxForceType(), "Load") << c.Name;
  }
}

TEST(ForceBuilder2D, AnchorsPointLoadsAndPlatesActOnTheBody) {
  TGrid grid(4, 4);
  TSoilVisibility visibility;
  // The body: the left half.
  visibility.SoilVisible = [](const model::TSoilElem& e) {
    for (int k = 0; k < 3; ++k)
      if (e.Nodes()[static_cast<std::size_t>(k)]->Coord().X > 2 + 1e-9) return false;
    return true;
  };
  // A node-to-node anchor inside the body pulling with N = 50.
  auto& anchor = grid.AddStructure<model::TStructureAnchor>({grid.NodeAt(0, 1), grid.NodeAt(2, 3)}, 1);
  for (int i = 0; i < 2; ++i) anchor.Forces()[i].SetResult(TStructureForces::rtN, 50);
  // Point loads on a body node and on a node outside the body.
  auto& inside = grid.AddStructure<model::TStructurePointLoad>({grid.NodeAt(1, 4)}, 1);
  inside.Forces()[0].SetResultVector(TStructureForces::rtvLoad, {0, -7, 0});
  auto& outside = grid.AddStructure<model::TStructurePointLoad>({grid.NodeAt(3, 4)}, 2);
  outside.Forces()[0].SetResultVector(TStructureForces::rtvLoad, {0, -9, 0});
  // Plate 1 along the base from x = 0 to 1, its first node fixed in Y
  // only; plate 2 continues it into the hidden half (x = 1 to 3), plate 3
  // continues plate 2 further.
  auto plate = [&](double x0, double x1, int id) -> model::TStructure& {
    auto& p = grid.AddStructure<model::TStructurePlate2D>(
        {grid.NodeAt(x0, 0), grid.NodeAt((x0 + x1) / 2, 0), grid.NodeAt(x1, 0)}, id, 3);
    p.LocalCoords().Axis1 = {1, 0, 0};
    p.LocalCoords().Axis2 = {0, 1, 0};
    return p;
  };
  model::TStructure& plate1 = plate(0, 1, 1);
  plate(1, 2, 2);
  model::TStructure& plate3 = plate(2, 3, 3);
  visibility.HiddenStructures = {&plate3};
  grid.Source.Fixed[1].insert(plate1.FirstNode()->ID());
  plate1.Forces()[0].SetResult(TStructureForces::rtNxx, 3);
  plate1.Forces()[0].SetResult(TStructureForces::rtQxy, 4);
  plate1.Forces()[0].SetResult(TStructureForces::rtMxx, 5);
  plate3.Forces()[0].SetResult(TStructureForces::rtNxx, 11);
  plate3.Forces()[0].SetResult(TStructureForces::rtQxy, 13);
  plate3.Forces()[0].SetResult(TStructureForces::rtMxx, 17);

  TForceData data;
  grid.Build(data, visibility);
  std::vector<const TStructuresForce*> anchors, pointLoads, plates;
  for (const TStructuresForce& force : data.StructureInformation().StructuresForces) {
    switch (force.Structure->StructureType()) {
      case model::fsNodeToNodeAnchor: anchors.push_back(&force); break;
      case model::fsPointLoad: pointLoads.push_back(&force); break;
      default: plates.push_back(&force);
    }
  }
  ASSERT_EQ(anchors.size(), 2u);
  ExpectPoint(anchors[0]->Force + anchors[1]->Force, {0, 0, 0}, 1e-12, "anchor forces");
  EXPECT_NEAR(anchors[0]->Force.GetVectorLength(), 50, 1e-12);
  ExpectPoint(anchors[0]->Force, 50 * TVrkPointRec{2, 2, 0}.Normalized(), 1e-12, "anchor at its first node");
  ExpectPoint(anchors[0]->Location, {0, 1, 0}, 0, "first anchor node");

  ASSERT_EQ(pointLoads.size(), 1u);
  EXPECT_EQ(pointLoads[0]->Structure, &inside);
  ExpectPoint(pointLoads[0]->Force, {0, -7, 0}, 0, "point load");

  // The support reaction of plate 1 (fixed in Y only): X dropped, then
  // reversed; no moment without a rotation fixity. Plate 2 continues into
  // the hidden plate 3: plate 3's forces at its first node, -N a - Q b and
  // -M.
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_EQ(plates[0]->Structure, &plate3);
  ExpectPoint(plates[0]->Force, {-11, -13, 0}, 0, "end force");
  EXPECT_EQ(plates[0]->Moment, -17);
  ExpectPoint(plates[0]->Location, {2, 0, 0}, 0, "connection node");
  EXPECT_EQ(plates[1]->Structure, &plate1);
  ExpectPoint(plates[1]->Force, {0, -4, 0}, 0, "reaction");
  EXPECT_EQ(plates[1]->Moment, 0);
  ExpectPoint(plates[1]->Location, {0, 0, 0}, 0, "support node");
}

// A plate whose middle node names no node of the mesh (a damaged file
// that reached the builder): the builder makes no forces instead of
// following the empty slot; the same model with the node builds them.
TEST(ForceBuilder2D, AStructureWithAnUnsetNodeBuildsNoForces) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "node unset" : "node set");
    TGrid grid(4, 4);
    grid.Source.Weights = {10, 10};
    auto& plate =
        grid.AddStructure<model::TStructurePlate2D>({grid.NodeAt(0, 4), grid.NodeAt(0.5, 4), grid.NodeAt(1, 4)}, 1, 3);
    plate.LocalCoords().Axis1 = {1, 0, 0};
    plate.LocalCoords().Axis2 = {0, 1, 0};
    if (damaged) plate.SetNode(1, nullptr);
    TSoilVisibility visibility;
    TForceData data;
    grid.Build(data, visibility);
    if (damaged) {
      EXPECT_EQ(data.Weight(), 0);
      EXPECT_TRUE(data.StructureInformation().StructuresForces.empty());
    } else {
      EXPECT_NEAR(data.Weight(), 160, 1e-9);
    }
  }
}

TEST(ForceBuilder3D, IsotropicStressPressesEveryFaceWithoutShear) {
  model::TNodeList nodes;
  cube_mesh::TCubeTetraMesh mesh;
  mesh.Build(3, 1, nodes);
  for (model::TSoilElem* e : mesh.Elements) e->CalculateDet();
  TFakeForceModel source;
  source.ThreeD = true;
  source.Elements = &mesh.Elements;
  constexpr double kP = 7;
  source.SoilValue = [](model::TContourType type, const model::TSoilElem&, const model::TNode&) {
    switch (type) {
      case model::ctSigxxE:
      case model::ctSigyyE:
      case model::ctSigzzE: return -kP;
      default: return 0.0;
    }
  };
  // A tetrahedron of the middle small cube inside the hidden cube, then the
  // whole cube.
  const model::TSoilElem* corner = mesh.Elements.Items(((1 * 3 + 1) * 3 + 1) * 6);
  for (const bool whole : {false, true}) {
    TSoilVisibility visibility;
    if (!whole) visibility.SoilVisible = [corner](const model::TSoilElem& e) { return &e == corner; };
    TForceData data;
    TForceDataBuilder3D(source).Build(data, visibility);
    const TSFSideList& sides = data.SideStructure().SideList();
    ASSERT_EQ(sides.Count(), whole ? 6 * 9 * 2 : 4);
    double area = 0;
    for (const TSFSide* side : sides)
      for (int i = 0; i < side->NodeCount(); ++i) {
        const TSFForces& forces = side->Forces(i);
        EXPECT_NEAR(forces.SoilStressNormalLoadValue, -kP, 1e-12);
        EXPECT_NEAR(forces.SoilStressShearLoadSValue, 0, 1e-12);
        EXPECT_NEAR(forces.SoilStressShearLoadTValue, 0, 1e-12);
        area += side->PartSize(i);
      }
    // Closed surfaces: the pressure adds up to nothing.
    ExpectPoint(data.TotalSoilStress(), {0, 0, 0}, 1e-12, whole ? "cube" : "tetrahedron");
    if (whole) {
      EXPECT_NEAR(area, 6, 1e-12);
      // The cube's six planes: one straight part each.
      EXPECT_EQ(data.SideStructure().StraightSides().Count(), 6);
      for (const auto& part : data.SideStructure().StraightSides())
        ExpectPoint(part->SoilStressForce, -kP * part->Normal(), 1e-12, "face resultant");
    } else {
      EXPECT_EQ(data.SideStructure().StraightSides().Count(), 4);
      for (const TSFSide* side : sides) EXPECT_EQ(side->OutSideType(), model::fsSoil);
    }
  }
}

TEST(ForceBuilderWetParts, AgainstExactFractions) {
  // Unit triangle (0,0), (1,0), (0,1) with p = x + y - c; unit tetrahedron
  // with p = x + y + z - c, x + y - c and x - c.
  const double levels[] = {0.25, 0.5, 0.75};
  const std::array<TVrkPointRec, 3> tri{TVrkPointRec{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::array<TVrkPointRec, 4> tet{TVrkPointRec{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<double> actual;
  for (const double c : levels) {
    const auto linear = [c](const TVrkPointRec& p, double a, double b, double d) {
      return a * p.X + b * p.Y + d * p.Z - c;
    };
    std::array<double, 3> pt;
    for (int k = 0; k < 3; ++k) pt[k] = linear(tri[k], 1, 1, 0);
    actual.push_back(GetWetTriangleArea(tri, pt));
    for (const auto& coefficients : {std::array<double, 3>{1, 1, 1}, {1, 1, 0}, {1, 0, 0}}) {
      std::array<double, 4> p;
      for (int k = 0; k < 4; ++k) p[k] = linear(tet[k], coefficients[0], coefficients[1], coefficients[2]);
      actual.push_back(GetWetTetraVolume(tet, p));
    }
  }
  const auto exact = test_support::RunNumpy(R"(
from fractions import Fraction as F
for c in [F(1, 4), F(1, 2), F(3, 4)]:
    for v in [c**2 / 2, c**3 / 6, c**2 / 2 - c**3 / 3, F(1, 6) - (1 - c)**3 / 6]:
        print(float(v))
)");
  if (!exact) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  ASSERT_EQ(exact->size(), actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], (*exact)[i], 1e-15) << i;
  // Pressures that do not reach below 0 leave nothing wet; all below, all.
  EXPECT_EQ(GetWetTriangleArea(tri, {0, 0, 0}), 0);
  EXPECT_EQ(GetWetTriangleArea(tri, {-1, -2, -3}), 0.5);
  EXPECT_EQ(GetWetTetraVolume(tet, {1, 0, 2, 3}), 0);
  EXPECT_NEAR(GetWetTetraVolume(tet, {-1, -1, -2, -3}), 1.0 / 6, 1e-15);
}

TEST(ForceBuilderTractions, NormalAndShearFollowMohrsCircle) {
  constexpr double kSxx = -30, kSyy = -12, kSxy = 5;
  std::vector<double> angles;
  for (int k = 0; k < 12; ++k) angles.push_back(k * std::numbers::pi / 12 + 0.1);
  const double principal = 0.5 * std::atan2(2 * kSxy, kSxx - kSyy);
  angles.push_back(principal);
  std::ostringstream script;
  script.precision(17);
  script << "sxx, syy, sxy = " << kSxx << ", " << kSyy << ", " << kSxy << "\nangles = [";
  for (const double a : angles) script << a << ',';
  script << R"(]
c = (sxx + syy) / 2
r = np.hypot((sxx - syy) / 2, sxy)
p = 0.5 * np.arctan2(2 * sxy, sxx - syy)
for a in angles:
    print(repr(c + r * np.cos(2 * (a - p))), repr(r * np.sin(2 * (a - p))))
)";
  const auto mohr = test_support::RunNumpy(script.str());
  if (!mohr) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  ASSERT_EQ(mohr->size(), 2 * angles.size());
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const TSideTraction t = ResolveTraction2D(kSxx, kSyy, kSxy, {std::cos(angles[i]), std::sin(angles[i]), 0});
    EXPECT_NEAR(t.Normal, (*mohr)[2 * i], 1e-12) << angles[i];
    EXPECT_NEAR(t.Shear, (*mohr)[2 * i + 1], 1e-12) << angles[i];
  }
  const TSideTraction atPrincipal = ResolveTraction2D(kSxx, kSyy, kSxy, {std::cos(principal), std::sin(principal), 0});
  EXPECT_NEAR(atPrincipal.Shear, 0, 1e-12);
}

}  // namespace
}  // namespace vrk::visualization::force_builder_test
