// Strains of 15-node wedge meshes: a quadratic displacement field gives its
// exact gradient at every stress point, and collapsed wedges follow the
// rule for coincident nodes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"
#include "model/tests/wedge_fixture.h"
#include "results/buffers/node_smooth_information.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/strain_buffer.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;

// Wedges of a column over a skewed triangle, layer by layer, with the
// displacements of a field at their nodes.
struct TWedgeStrainMesh : model::test_wedges::TWedgeFixture {
  model::TSoilElem3DWedge& AddLayer(
      int layer, const model::test_wedges::TWedgeCollapse& sameAs = model::test_wedges::WedgeNotCollapsed()) {
    return Add(
        [layer](const TVrkPointRec& l) {
          const double c = l.Z + 2 * layer;
          return TVrkPointRec{2 * l.X + 0.5 * l.Y + 0.1 * c, 0.3 * l.X + 1.5 * l.Y - 0.2 * c, 1 + 0.8 * c};
        },
        sameAs);
  }

  TBufNodeVectorData Displacements(const std::function<TVrkPointRec(const TVrkPointRec&)>& field) const {
    TBufNodeVectorData displacements;
    displacements.PrepareNodeFilling(Nodes.Count() + 1);
    for (const model::TNode& n : Nodes) {
      const TVrkPointRec u = field(n.Coord());
      displacements.SetVector(n.ID(), u.X, u.Y, u.Z);
    }
    return displacements;
  }
};

TVrkPointRec QuadraticDisplacement(const TVrkPointRec& p) {
  return {1e-3 * (2 + 3 * p.X - p.Y + 0.5 * p.Z + p.X * p.X - 2 * p.Y * p.Z),
          1e-3 * (-1 + 0.5 * p.X + 2 * p.Y + p.X * p.Z + 0.5 * p.Z * p.Z),
          1e-3 * (0.3 - p.X + p.Y - p.Z + 1.5 * p.X * p.Y - p.Y * p.Y)};
}

// The engineering strains of QuadraticDisplacement, by hand.
TStrainRec QuadraticGradient(const TVrkPointRec& p) {
  const double uxx = 3 + 2 * p.X, uxy = -1 - 2 * p.Z, uxz = 0.5 - 2 * p.Y;
  const double uyx = 0.5 + p.Z, uyy = 2, uyz = p.X + p.Z;
  const double uzx = -1 + 1.5 * p.Y, uzy = 1 + 1.5 * p.X - 2 * p.Y, uzz = -1;
  TStrainRec e;
  e.Exx = 1e-3 * uxx;
  e.Eyy = 1e-3 * uyy;
  e.Ezz = 1e-3 * uzz;
  e.Gxy = 1e-3 * (uxy + uyx);
  e.Gyz = 1e-3 * (uyz + uzy);
  e.Gzx = 1e-3 * (uxz + uzx);
  return e;
}

void ExpectStrainNear(const TStrainRec& actual, const TStrainRec& expected, double tolerance) {
  EXPECT_NEAR(actual.Exx, expected.Exx, tolerance);
  EXPECT_NEAR(actual.Eyy, expected.Eyy, tolerance);
  EXPECT_NEAR(actual.Ezz, expected.Ezz, tolerance);
  EXPECT_NEAR(actual.Gxy, expected.Gxy, tolerance);
  EXPECT_NEAR(actual.Gyz, expected.Gyz, tolerance);
  EXPECT_NEAR(actual.Gzx, expected.Gzx, tolerance);
}

TEST(WedgeStrainTest, QuadraticDisplacementGivesItsGradientAtTheStressPoints) {
  TWedgeStrainMesh mesh;
  mesh.AddLayer(0);
  mesh.AddLayer(1);
  const TBufNodeVectorData displacements = mesh.Displacements(QuadraticDisplacement);
  TBufStrainData strains;
  strains.CalculateStrains(displacements, mesh.Elements, {model::set3DPrism15Nodes, model::atPlaneStrain, 6});
  for (const model::TSoilElem* element : mesh.Elements)
    for (int k = 0; k < 6; ++k) {
      const model::TStressPoint* sp = element->GetStressPoint(k);
      SCOPED_TRACE(sp->ID());
      ExpectStrainNear(strains.StressPointStrain(sp->ID()), QuadraticGradient(sp->Coord()), 1e-14);
    }
}

TEST(WedgeStrainTest, ConstantStrainsReachTheNodes) {
  TWedgeStrainMesh mesh;
  mesh.AddLayer(0);
  mesh.AddLayer(1);
  const TBufNodeVectorData displacements = mesh.Displacements([](const TVrkPointRec& p) {
    return TVrkPointRec{1e-3 * (2 * p.X + p.Z), 1e-3 * (-p.Y + 0.5 * p.X), 1e-3 * (0.25 * p.Z - p.Y)};
  });
  TBufStrainData strains;
  strains.CalculateStrains(displacements, mesh.Elements, {model::set3DPrism15Nodes, model::atPlaneStrain, 6});
  TNodeSmoothInformation info;
  info.Build(mesh.Nodes, mesh.Elements, 1);
  strains.SmoothNodeData(info, mesh.Elements);
  TStrainRec expected;
  expected.Exx = 2e-3;
  expected.Eyy = -1e-3;
  expected.Ezz = 0.25e-3;
  expected.Gxy = 0.5e-3;
  expected.Gyz = -1e-3;
  expected.Gzx = 1e-3;
  for (const model::TSoilElem* element : mesh.Elements)
    for (const model::TNode* node : element->Nodes()) {
      SCOPED_TRACE(node->ID());
      ExpectStrainNear(strains.NodeStrain(node->ID(), *element, false), expected, 1e-15);
      ExpectStrainNear(strains.NodeStrain(node->ID(), *element, true), expected, 1e-15);
    }
}

TEST(WedgeStrainTest, CollapsedWedges) {
  // Bottom corners distinct, a top mid-side node shared with another top
  // node only: nothing on the bottom repeats, kept.
  model::test_wedges::TWedgeCollapse topOnly = model::test_wedges::WedgeNotCollapsed();
  topOnly[13] = 12;
  TWedgeStrainMesh mesh;
  // Vertical edge 1-4 collapsed: one repeated bottom corner, computed with
  // the coincident nodes pulled apart. All edges collapsed: every bottom
  // corner repeated, kept.
  model::TSoilElem3DWedge& pinched = mesh.AddLayer(0, model::test_wedges::WedgeEdgeCollapsed(0));
  model::TSoilElem3DWedge& collapsed = mesh.AddLayer(1, model::test_wedges::WedgeFlat());
  model::TSoilElem3DWedge& odd = mesh.AddLayer(2, topOnly);
  ASSERT_TRUE(pinched.Degenerated());
  ASSERT_TRUE(collapsed.Degenerated());
  odd.SetDegenerated(true);
  // A linear field: its strain is constant; the pulled-apart element
  // reproduces it up to the tiny shift's effect.
  auto linear = [](const TVrkPointRec& p) {
    return TVrkPointRec{1e-3 * (p.X - 0.5 * p.Y), 1e-3 * (0.2 * p.Z), 1e-3 * (0.3 * p.X + p.Z)};
  };
  const TBufNodeVectorData displacements = mesh.Displacements(linear);
  TBufStrainData strains;
  strains.CalculateStrains(displacements, mesh.Elements, {model::set3DPrism15Nodes, model::atPlaneStrain, 6});
  for (int k = 0; k < 6; ++k) {
    const TStrainRec& e = strains.StressPointStrain(pinched.GetStressPoint(k)->ID());
    EXPECT_TRUE(std::isfinite(e.Exx) && std::isfinite(e.Gyz)) << k;
    EXPECT_NEAR(e.Exx, 1e-3, 1e-5) << k;
    EXPECT_NEAR(e.Ezz, 1e-3, 1e-5) << k;
    for (const model::TSoilElem* kept :
         {static_cast<model::TSoilElem*>(&collapsed), static_cast<model::TSoilElem*>(&odd)}) {
      const TStrainRec& zero = strains.StressPointStrain(kept->GetStressPoint(k)->ID());
      EXPECT_EQ(zero.Exx, 0.0);
      EXPECT_EQ(zero.Gzx, 0.0);
    }
  }
}

}  // namespace
}  // namespace vrk::results
