// Strains of 15-node wedge meshes: a quadratic displacement field gives its
// exact gradient at every stress point, and collapsed wedges follow the
// rule for coincident nodes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/strain_buffer.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;

struct TWedgeStrainMesh {
  model::TNodeList Nodes;
  model::TStressPointList StressPoints;
  model::TSoilElemList Elements{true};

  // A straight wedge over a skewed triangle, layer "layer" of a column;
  // "sameAs" lets a node reuse an earlier node of the element (collapse).
  model::TSoilElem3DWedge& Add(int layer, const std::array<int, 15>* sameAs = nullptr) {
    std::vector<model::TNode*> nodes;
    for (int i = 0; i < 15; ++i) {
      if (sameAs && (*sameAs)[i] != i) {
        nodes.push_back(nodes[static_cast<std::size_t>((*sameAs)[i])]);
        continue;
      }
      const TVrkPointRec l = model::Prism15NodePosition(i);
      const double c = l.Z + 2 * layer;
      nodes.push_back(&Nodes.Add(2 * l.X + 0.5 * l.Y + 0.1 * c, 0.3 * l.X + 1.5 * l.Y - 0.2 * c, 1 + 0.8 * c));
    }
    auto* wedge = new model::TSoilElem3DWedge(
        model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(Elements.Count() + 1));
    wedge->SetNodes(nodes);
    wedge->CalculateDet();
    wedge->CreateStressPoints(StressPoints);
    wedge->SetIsActive(true);
    Elements.Add(wedge);
    return *wedge;
  }

  TBufNodeVectorData Displacements(TVrkPointRec (*field)(const TVrkPointRec&)) const {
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
  mesh.Add(0);
  mesh.Add(1);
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

TEST(WedgeStrainTest, CollapsedWedges) {
  std::array<int, 15> none{};
  for (int i = 0; i < 15; ++i) none[i] = i;
  // Vertical edge 1-4 collapsed: one repeated bottom corner, computed with
  // the coincident nodes pulled apart.
  std::array<int, 15> oneEdge = none;
  oneEdge[3] = 0;
  oneEdge[9] = 0;
  // All three vertical edges collapsed: every bottom corner repeated, kept.
  std::array<int, 15> flat = none;
  for (int k = 0; k < 3; ++k) {
    flat[k + 3] = k;
    flat[k + 9] = k;
    flat[k + 12] = k + 6;
  }
  // Bottom corners distinct, a top mid-side node shared with another top
  // node only: nothing on the bottom repeats, kept.
  std::array<int, 15> topOnly = none;
  topOnly[13] = 12;
  TWedgeStrainMesh mesh;
  model::TSoilElem3DWedge& pinched = mesh.Add(0, &oneEdge);
  model::TSoilElem3DWedge& collapsed = mesh.Add(1, &flat);
  model::TSoilElem3DWedge& odd = mesh.Add(2, &topOnly);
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
    for (const model::TSoilElem* kept : {static_cast<model::TSoilElem*>(&collapsed), static_cast<model::TSoilElem*>(&odd)}) {
      const TStrainRec& zero = strains.StressPointStrain(kept->GetStressPoint(k)->ID());
      EXPECT_EQ(zero.Exx, 0.0);
      EXPECT_EQ(zero.Gzx, 0.0);
    }
  }
}

}  // namespace
}  // namespace vrk::results
