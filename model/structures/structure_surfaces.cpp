/*
 * Computes area, middle point, curvature, local axes and stress points of 6-node triangular
 * surfaces. Nodes 0, 2 and 4 are the corners, and 1, 3 and 5 lie on the sides between them. Stress
 * points are first created from the original corner positions and can then be moved with the
 * updated ones, using the same weights both times. Nodes are read through SurfaceNode, which
 * raises when one is unset; only GetLinkNodes accepts that and reports 0.
 */
#include "model/structures/structure_surfaces.h"

#include <cmath>
#include <string>

#include "geometry/math3d.h"
#include "model/mesh/node.h"
#include "model/model_errors.h"

namespace vrk::model {

using geometry::TMath3D;
using geometry::TVrkPointRec;

namespace {

const TNode& SurfaceNode(const TStructure& s, int index) {
  const TNode* node = s.GetNode(index);
  if (node == nullptr)
    throw EModelError("Node " + std::to_string(index) + " of surface structure " + std::to_string(s.ID()) +
                      " is not set");
  return *node;
}

const TShapeData2DDeformed6NodesClockWise& ClockWiseTriangle6() {
  static const TShapeData2DDeformed6NodesClockWise shape;
  return shape;
}

// Stored rounded as the kernel writes them, not as exact sixths and thirds.
constexpr double kSurfaceSixth = 0.166666666666667;
// Two sixths and this value add up to 1.000000000000001. Exact fractions would change the last
// digits of the stress point positions.
constexpr double kSurfaceTwoThirds = 0.666666666666667;
// Weights of corners 0, 2 and 4 for stress points 1 to 3.
constexpr double kCornerWeights[3][3] = {{kSurfaceSixth, kSurfaceSixth, kSurfaceTwoThirds},
                                         {kSurfaceTwoThirds, kSurfaceSixth, kSurfaceSixth},
                                         {kSurfaceSixth, kSurfaceTwoThirds, kSurfaceSixth}};

// The index counts from 0. With corners (0, 0), (6, 0) and (0, 6), index 0 gives (1, 4), the point
// nearest the third corner.
TVrkPointRec WeightedCorners(const TVrkPointRec corners[3], int stressPoint) {
  const double* w = kCornerWeights[stressPoint];
  return w[0] * corners[0] + w[1] * corners[1] + w[2] * corners[2];
}

// The tolerance is absolute, so the axes must have unit length before this test; the products are
// then cosines.
bool Orthogonal(const TStructureCoordSystem& axes) {
  constexpr double kTolerance = 1e-12;
  return std::fabs(TVrkPointRec::Dot(axes.Axis1, axes.Axis2)) <= kTolerance &&
         std::fabs(TVrkPointRec::Dot(axes.Axis1, axes.Axis3)) <= kTolerance &&
         std::fabs(TVrkPointRec::Dot(axes.Axis2, axes.Axis3)) <= kTolerance;
}

}  // namespace

TSurfaceStructure6::TSurfaceStructure6(std::int32_t no, TStructureType type) : TStructure(no, type) { SetNrNodes(6); }

const TShapeData* TSurfaceStructure6::ShapeData() const { return &ClockWiseTriangle6(); }

// Adds the flat triangles the shape divides the surface into, so a curved surface is approximated
// by facets. The member is assigned last and keeps its old value if a node is unset.
void TSurfaceStructure6::CalculateArea() {
  const TShapeData& shape = ClockWiseTriangle6();
  double area = 0;
  for (int face = 0; face < shape.NrFaces(); ++face)
    area += TVrkPointRec::TriArea(SurfaceNode(*this, shape.GetFaceNode(face, 0)).Coord(),
                                  SurfaceNode(*this, shape.GetFaceNode(face, 1)).Coord(),
                                  SurfaceNode(*this, shape.GetFaceNode(face, 2)).Coord());
  FHArea = area;
}

void TSurfaceStructure6::CalculateMP() {
  TVrkPointRec sum{};
  for (int i = 0; i < 6; ++i) sum = sum + SurfaceNode(*this, i).Coord();
  SetMP((1.0 / 6.0) * sum);
}

// Tests each side as corner, side node, corner; the third side wraps round from node 4 to node 0.
void TSurfaceStructure6::UpdateIsCurved() {
  auto c = [this](int i) -> const TVrkPointRec& { return SurfaceNode(*this, i).Coord(); };
  SetIsCurved(TMath3D::IsCurved(c(0), c(1), c(2)) || TMath3D::IsCurved(c(2), c(3), c(4)) ||
              TMath3D::IsCurved(c(4), c(5), c(0)));
}

void TSurfaceStructure6::CalculateLocalAxes() {
  TStructureCoordSystem& axes = LocalCoords();
  // A collapsed first side (node 1 the very node 0) has no direction there.
  const int second = GetNode(1) == GetNode(0) ? 2 : 1;
  // Nodes 1 and 5 are the neighbours of corner 0 on its two sides, so the normal is that of the
  // surface at this corner.
  const TVrkPointRec normal = TVrkPointRec::TriNormal(SurfaceNode(*this, 0).Coord(), SurfaceNode(*this, second).Coord(),
                                                      SurfaceNode(*this, 5).Coord());
  axes.Location = MPChain();
  axes.Axis1 = {1, 0, 0};
  axes.Axis2 = {0, 0, -1};
  axes.Axis3 = {normal.X, std::fabs(normal.Y), std::fabs(normal.Z)};
  axes.Normalize();
  // The first frame stays only when the normal runs along Y: (0, -1, 0) gives Axis3 (0, 1, 0). A
  // normal of (1, 0, 0) coincides with Axis1, and one with a Z part is not perpendicular to Axis2.
  if (Orthogonal(axes)) return;
  // Horizontal and inclined faces: turn the global frame onto the normal so
  // that the axes stay orthogonal (geogrids and surface drains alike, a
  // horizontal one would otherwise get Axis2 = -Axis3).
  axes.Axis3 = normal.Normalized();
  // Makes the normal point upwards whatever the node order. With Z = 0 nothing is turned, so there
  // the node order still decides the sign.
  if (axes.Axis3.Z < 0) axes.Axis3 = -1.0 * axes.Axis3;
  const TVrkPointRec up{0, 0, 1};
  // The two start vectors form a right-handed frame with the up vector; changing the sign of one
  // alone would mirror the axes.
  axes.Axis1 = TMath3D::TransformVec({0, 1, 0}, up, axes.Axis3);
  axes.Axis2 = TMath3D::TransformVec({-1, 0, 0}, up, axes.Axis3);
}

void TSurfaceStructure6::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const {
  auto id = [this](int i) { return GetNode(i) == nullptr ? 0 : GetNode(i)->ID(); };
  n1 = id(1);
  n2 = id(3);
  n3 = id(5);
  n4 = 0;
}

void TSurfaceStructure6::CreateSurfaceStressPoints() {
  // The corners are read before the old points are cleared, so an unset node raises with those
  // points still in place.
  const TVrkPointRec corners[3] = {SurfaceNode(*this, 0).Coord(), SurfaceNode(*this, 2).Coord(),
                                   SurfaceNode(*this, 4).Coord()};
  ClearStressPoints();
  for (int k = 0; k < 3; ++k) AddStressPoint(k + 1, WeightedCorners(corners, k));
}

void TSurfaceStructure6::UpdateSurfaceStressPoints() {
  // Without three created points there is nothing to move, so CreateSurfaceStressPoints has to
  // come first.
  if (NrStressPoints() < 3) return;
  const TVrkPointRec corners[3] = {SurfaceNode(*this, 0).UpdatedCoord(), SurfaceNode(*this, 2).UpdatedCoord(),
                                   SurfaceNode(*this, 4).UpdatedCoord()};
  for (int k = 0; k < 3; ++k) GetStressPoints(k)->SetUpdatedCoord(WeightedCorners(corners, k));
}

}  // namespace vrk::model
