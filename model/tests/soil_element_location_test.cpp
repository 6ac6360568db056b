// Point location in soil elements: local coordinates of global points in
// straight and curved elements, in the undeformed, updated and caller's node
// positions, and agreement with a brute-force containment scan over meshes.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "geometry/triangle_intersection.h"
#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/tests/soil_element_fixture.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using testing::TAffine;
using testing::TElementMesh;

// A random point of the reference element, away from its boundary by
// "margin" in barycentric terms.
TVrkPointRec RandomLocal(std::mt19937& random, bool is3D, double margin = 0) {
  std::uniform_real_distribution<double> unit(0, 1);
  for (;;) {
    const TVrkPointRec l{unit(random), unit(random), is3D ? unit(random) : 0};
    if (l.X >= margin && l.Y >= margin && l.Z >= (is3D ? margin : 0) && l.X + l.Y + l.Z <= 1 - margin) return l;
  }
}

TEST(SoilElementLocationTest, StraightElementsLocateRandomLocalPointsBack) {
  struct TCase {
    int NodeCount;
    TAffine Map;
  };
  const TCase cases[] = {{6, TAffine::Skewed2D()},    {6, TAffine::Mirrored2D()}, {15, TAffine::Skewed2D()},
                         {15, TAffine::Mirrored2D()}, {10, TAffine::Skewed3D()},  {10, TAffine::Identity()}};
  std::mt19937 random(21);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.NodeCount);
    TElementMesh mesh;
    TSoilElem& element = mesh.AddMapped(c.NodeCount, 1, c.Map);
    ASSERT_FALSE(element.IsCurved());
    const bool is3D = c.NodeCount == 10;
    std::vector<TVrkPointRec> positions;
    for (const TNode* node : element.Nodes()) positions.push_back(node->Coord());
    for (int i = 0; i < 200; ++i) {
      const TVrkPointRec local = RandomLocal(random, is3D);
      const TVrkPointRec p = c.Map(local);
      double xi = -1, eta = -1, zeta = -1;
      ASSERT_TRUE(element.ContainsPoint(p, false)) << i;
      ASSERT_TRUE(element.GetPointFactors(p, xi, eta, zeta, false, false)) << i;
      EXPECT_NEAR(xi, local.X, 1e-9);
      EXPECT_NEAR(eta, local.Y, 1e-9);
      EXPECT_NEAR(zeta, local.Z, 1e-9);
      ASSERT_TRUE(element.GetDeformedPointFactors(positions, p, xi, eta, zeta)) << i;
      EXPECT_NEAR(xi, local.X, 1e-9);
      EXPECT_NEAR(eta, local.Y, 1e-9);
      EXPECT_NEAR(zeta, local.Z, 1e-9);
    }
  }
}

// The updated mesh: the same local point at its updated position.
TEST(SoilElementLocationTest, UpdatedMeshLocatesAtUpdatedPositions) {
  std::mt19937 random(7);
  for (int nodeCount : {6, 15, 10}) {
    SCOPED_TRACE(nodeCount);
    const bool is3D = nodeCount == 10;
    const TAffine map = is3D ? TAffine::Skewed3D() : TAffine::Skewed2D();
    // A small stretch about the first corner: inner points stay inside the
    // undeformed element, which the tetrahedron also requires.
    TAffine moved = map;
    for (auto& row : moved.M)
      for (double& v : row) v *= 1.02;
    moved.B = map.B;
    TElementMesh mesh;
    TSoilElem& element = mesh.AddMapped(nodeCount, 1, map);
    for (int i = 0; i < nodeCount; ++i)
      element.Nodes()[i]->SetUpdatedCoord(moved(element.ShapeData().GetShapeLocations(i)));
    for (int i = 0; i < 50; ++i) {
      const TVrkPointRec local = RandomLocal(random, is3D, 0.05);
      double xi = -1, eta = -1, zeta = -1;
      ASSERT_TRUE(element.GetPointFactors(moved(local), xi, eta, zeta, false, true)) << i;
      EXPECT_NEAR(xi, local.X, 1e-9);
      EXPECT_NEAR(eta, local.Y, 1e-9);
      EXPECT_NEAR(zeta, local.Z, 1e-9);
    }
  }
}

TEST(SoilElementLocationTest, NodesGiveTheirOwnLocalCoordinates) {
  for (int nodeCount : {6, 15, 10}) {
    for (bool curved : {false, true}) {
      SCOPED_TRACE(::testing::Message() << nodeCount << (curved ? " curved" : " straight"));
      TElementMesh mesh;
      const TAffine map = nodeCount == 10 ? TAffine::Skewed3D() : TAffine::Skewed2D();
      TSoilElem& element = mesh.AddMapped(nodeCount, 1, map);
      if (curved) {
        // Push a side middle outwards (node 3 lies on the first side of the
        // triangles; node 4 on the tetrahedron's edge 0-1).
        TNode& middle = *element.Nodes()[nodeCount == 10 ? 4 : 3];
        const TVrkPointRec outwards = nodeCount == 10 ? TVrkPointRec{-0.05, 0, 0} : TVrkPointRec{0, -0.05, 0};
        middle.SetCoord(middle.Coord() + outwards);
        element.CalculateDet();
        element.TestCurved();
        ASSERT_TRUE(element.IsCurved());
      }
      for (int i = 0; i < nodeCount; ++i) {
        const TVrkPointRec expected = element.ShapeData().GetShapeLocations(i);
        double xi = -1, eta = -1, zeta = -1;
        ASSERT_TRUE(element.GetPointFactors(element.Nodes()[i]->Coord(), xi, eta, zeta, false, false)) << "node " << i;
        EXPECT_NEAR(xi, expected.X, 1e-12) << "node " << i;
        EXPECT_NEAR(eta, expected.Y, 1e-12) << "node " << i;
        EXPECT_NEAR(zeta, nodeCount == 10 ? expected.Z : 0, 1e-12) << "node " << i;
      }
    }
  }
}

TEST(SoilElementLocationTest, TriangleEdgeCases) {
  TElementMesh mesh;
  TSoilElem& straight = mesh.AddMapped(6, 1, TAffine::Identity());
  double xi = -1, eta = -1, zeta = -1;
  // Node 4 of the 6-node triangle.
  ASSERT_TRUE(straight.GetPointFactors({0.5, 0.5, 0}, xi, eta, zeta, false, false));
  EXPECT_NEAR(xi, 0.5, 1e-12);
  EXPECT_NEAR(eta, 0.5, 1e-12);
  EXPECT_EQ(zeta, 0);
  // Outside: not located unless the test is skipped, then extrapolated
  // linearly through the corners.
  EXPECT_FALSE(straight.ContainsPoint({1, 1, 0}, false));
  EXPECT_FALSE(straight.GetPointFactors({1, 1, 0}, xi, eta, zeta, false, false));
  ASSERT_TRUE(straight.GetPointFactors({1, 1, 0}, xi, eta, zeta, true, false));
  EXPECT_NEAR(xi, 1, 1e-12);
  EXPECT_NEAR(eta, 1, 1e-12);

  // A curved triangle: node 3 pulled inwards, so that its first face (0, 3,
  // 5) covers less than the straight element.
  const TVrkPointRec positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.2, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}};
  TSoilElem& curved = mesh.AddWithPositions(6, 2, positions);
  ASSERT_TRUE(curved.IsCurved());
  EXPECT_FALSE(curved.ContainsPoint({0.5, 0.1, 0}, false));
  EXPECT_FALSE(curved.GetPointFactors({0.5, 0.1, 0}, xi, eta, zeta, false, false));
  EXPECT_TRUE(curved.ContainsPoint({0.5, 0.3, 0}, false));
  // The common edge of faces (0, 3, 5) and (5, 3, 4): the first face maps it.
  const TVrkPointRec onEdge = TVrkPointRec::Average(positions[3], positions[5]);
  ASSERT_TRUE(curved.GetPointFactors(onEdge, xi, eta, zeta, false, false));
  EXPECT_NEAR(xi, 0.25, 1e-12);
  EXPECT_NEAR(eta, 0.25, 1e-12);
  // With the test skipped, any point maps through the first face.
  ASSERT_TRUE(curved.GetPointFactors({0.5, 0.1, 0}, xi, eta, zeta, true, false));
  // Through face (0, 3, 5): P = 1 * node 3 - 0.2 * node 5 with node 0 at the
  // origin, so the local point is 1 * (0.5, 0) - 0.2 * (0, 0.5).
  EXPECT_NEAR(xi, 0.5, 1e-12);
  EXPECT_NEAR(eta, -0.1, 1e-12);
  // The caller's positions are always searched by sub-triangle.
  ASSERT_TRUE(straight.GetDeformedPointFactors(positions, {0.5, 0.3, 0}, xi, eta, zeta));
  EXPECT_FALSE(straight.GetDeformedPointFactors(positions, {0.5, 0.1, 0}, xi, eta, zeta));
  EXPECT_THROW(straight.GetDeformedPointFactors(std::span(positions).first(4), {0.1, 0.45, 0}, xi, eta, zeta),
               runtime::EIndexOutOfBounds);
  // A degenerate triangle locates nothing.
  straight.SetDet(1e-12);
  EXPECT_FALSE(straight.GetPointFactors({0.2, 0.2, 0}, xi, eta, zeta, false, false));
  EXPECT_FALSE(straight.GetDeformedPointFactors(positions, {0.2, 0.2, 0}, xi, eta, zeta));
}

TEST(SoilElementLocationTest, TetrahedronEdgeCases) {
  TElementMesh mesh;
  TSoilElem& tetra = mesh.AddMapped(10, 1, TAffine::Identity());
  double xi = -1, eta = -1, zeta = -1;
  // Inside the deformed shape but outside the undeformed one: not located.
  for (TNode* node : tetra.Nodes()) node->SetUpdatedCoord(2 * node->Coord());
  const TVrkPointRec beyond{0.6, 0.6, 0.1};
  EXPECT_FALSE(tetra.ContainsPoint(beyond, false));
  EXPECT_TRUE(tetra.ContainsPoint(beyond, true));
  EXPECT_FALSE(tetra.GetPointFactors(beyond, xi, eta, zeta, false, true));
  std::vector<TVrkPointRec> deformed;
  for (const TNode* node : tetra.Nodes()) deformed.push_back(node->UpdatedCoord());
  EXPECT_FALSE(tetra.GetDeformedPointFactors(deformed, beyond, xi, eta, zeta));
  // Inside both: located over the updated positions.
  ASSERT_TRUE(tetra.GetPointFactors({0.2, 0.2, 0.2}, xi, eta, zeta, false, true));
  EXPECT_NEAR(xi, 0.1, 1e-12);
  EXPECT_NEAR(eta, 0.1, 1e-12);
  EXPECT_NEAR(zeta, 0.1, 1e-12);
  EXPECT_THROW(tetra.GetDeformedPointFactors(std::span(deformed).first(9), {0.2, 0.2, 0.2}, xi, eta, zeta),
               runtime::EIndexOutOfBounds);
  // A flat tetrahedron locates nothing.
  tetra.SetDet(0.5e-10);
  EXPECT_FALSE(tetra.GetPointFactors({0.1, 0.1, 0.1}, xi, eta, zeta, false, false));
}

// Structured meshes: the elements whose location succeeds are exactly the
// elements that contain the point, every point of the domain lies in one,
// and the local coordinates found map back onto the point.
struct TStructuredMesh {
  TElementMesh Mesh;
  TVrkPointRec Low, High;
};

void FillTriangles(TStructuredMesh& s, int nodeCount, int nx, int ny) {
  s.Low = {0, 0, 0};
  s.High = {2.0 * nx, 1.0 * ny, 0};
  std::int32_t id = 0;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const TVrkPointRec p00{2.0 * i, 1.0 * j, 0}, p10{2.0 * (i + 1), 1.0 * j, 0}, p01{2.0 * i, 1.0 * (j + 1), 0},
          p11{2.0 * (i + 1), 1.0 * (j + 1), 0};
      for (const auto& corners : {std::array{p00, p10, p11}, std::array{p00, p11, p01}}) {
        TAffine map{};
        map.M = {{{corners[1].X - corners[0].X, corners[2].X - corners[0].X, 0},
                  {corners[1].Y - corners[0].Y, corners[2].Y - corners[0].Y, 0},
                  {0, 0, 0}}};
        map.B = corners[0];
        s.Mesh.AddMapped(nodeCount, ++id, map);
      }
    }
}

void FillTetrahedra(TStructuredMesh& s, int n) {
  s.Low = {0, 0, 0};
  s.High = {1.0 * n, 1.5 * n, 0.5 * n};
  // Six tetrahedra around the cube's main diagonal 0-7 (corner bits x, y, z).
  constexpr int kTets[6][4] = {{0, 1, 3, 7}, {0, 3, 2, 7}, {0, 2, 6, 7}, {0, 6, 4, 7}, {0, 4, 5, 7}, {0, 5, 1, 7}};
  std::int32_t id = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        auto corner = [&](int bits) {
          return TVrkPointRec{1.0 * (i + (bits & 1)), 1.5 * (j + ((bits >> 1) & 1)), 0.5 * (k + ((bits >> 2) & 1))};
        };
        for (const auto& t : kTets) {
          // Local corners: 0 origin, 1 along zeta, 2 along xi, 3 along eta.
          TVrkPointRec c0 = corner(t[0]), c1 = corner(t[1]), c2 = corner(t[2]), c3 = corner(t[3]);
          TAffine map{};
          auto columns = [&] {
            const TVrkPointRec dx = c2 - c0, dy = c3 - c0, dz = c1 - c0;
            map.M = {{{dx.X, dy.X, dz.X}, {dx.Y, dy.Y, dz.Y}, {dx.Z, dy.Z, dz.Z}}};
            return TVrkPointRec::Dot(TVrkPointRec::Cross(dx, dy), dz);
          };
          if (columns() < 0) {
            std::swap(c2, c3);
            columns();
          }
          map.B = c0;
          s.Mesh.AddMapped(10, ++id, map);
        }
      }
}

void ExpectLocationAgreesWithContainment(TStructuredMesh& s, bool is3D, int count) {
  std::mt19937 random(2021);
  std::uniform_real_distribution<double> unit(0, 1);
  int located = 0;
  for (int i = 0; i < count; ++i) {
    const TVrkPointRec p{s.Low.X + unit(random) * (s.High.X - s.Low.X), s.Low.Y + unit(random) * (s.High.Y - s.Low.Y),
                         is3D ? s.Low.Z + unit(random) * (s.High.Z - s.Low.Z) : 0};
    int containing = 0;
    for (TSoilElem* element : s.Mesh.Elements) {
      double xi = -1, eta = -1, zeta = -1;
      const bool contains = element->ContainsPoint(p, false);
      const bool found = element->GetPointFactors(p, xi, eta, zeta, false, false);
      ASSERT_EQ(found, contains) << "element " << element->GlobalID().AsOneBasedIndex() << " point " << p.AsString();
      if (!found) continue;
      ++containing;
      // Back to global through the element's shape functions.
      const TShapeArray shape = element->GetShapeArray(xi, eta, zeta);
      TVrkPointRec back;
      for (std::size_t j = 0; j < element->Nodes().size(); ++j) back = back + shape[j] * element->Nodes()[j]->Coord();
      ASSERT_NEAR(TVrkPointRec::Distance(back, p), 0, 1e-9) << p.AsString();
    }
    EXPECT_GE(containing, 1) << p.AsString();
    if (containing > 0) ++located;
  }
  EXPECT_EQ(located, count);
}

TEST(SoilElementLocationTest, StructuredTriangleMeshesAgreeWithContainment) {
  for (int nodeCount : {6, 15}) {
    SCOPED_TRACE(nodeCount);
    TStructuredMesh mesh;
    FillTriangles(mesh, nodeCount, 6, 5);
    ExpectLocationAgreesWithContainment(mesh, false, nodeCount == 6 ? 10000 : 2000);
  }
}

TEST(SoilElementLocationTest, StructuredTetrahedronMeshAgreesWithContainment) {
  TStructuredMesh mesh;
  FillTetrahedra(mesh, 4);
  for (TSoilElem* element : mesh.Mesh.Elements) ASSERT_FALSE(element->IsInsideOut());
  ExpectLocationAgreesWithContainment(mesh, true, 10000);
}

}  // namespace
}  // namespace vrk::model

namespace vrk::model {
namespace {

// The quick signed-distance screen of TTetra agrees with the geometry
// library's test, also for points within the tolerance of a face.
TEST(SoilElementLocationTest, LinearTetrahedronAgreesWithTheGeometryTest) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(-0.2, 1.2);
  std::uniform_real_distribution<double> offset(-3e-10, 3e-10);
  const TTetra tetra = TTetra::Create({TVrkPointRec{0.5, -1.5, 2}, TVrkPointRec{0.3, -1.4, 3.7},
                                       TVrkPointRec{2.4, -1.1, 1.7}, TVrkPointRec{0.8, 0.7, 2.5}});
  const auto faces = tetra.Faces();
  int inside = 0;
  for (int i = 0; i < 4000; ++i) {
    TVrkPointRec p{unit(random), unit(random), unit(random)};
    p = TAffine::Skewed3D()(p);
    if (i % 2 == 1) {
      // Onto a face plane, then a hair off it.
      const auto& face = faces[i % 4];
      const TVrkPointRec a = TVrkPointRec::FromVector3d(face.FPoints[0]);
      const TVrkPointRec n = TVrkPointRec::Cross(TVrkPointRec::FromVector3d(face.FPoints[1]) - a,
                                                 TVrkPointRec::FromVector3d(face.FPoints[2]) - a)
                                 .Normalized();
      p = p - TVrkPointRec::Dot(p - a, n) * n + offset(random) * n;
    }
    const bool expected = geometry::IsPointInsideTetrahedron(p, faces.data(), 1e-10);
    ASSERT_EQ(tetra.Contains(p, 1e-10), expected) << p.AsString();
    if (expected) ++inside;
  }
  EXPECT_GT(inside, 100);
}

}  // namespace
}  // namespace vrk::model
