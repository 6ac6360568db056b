/*
 * Locates points in the 10-node tetrahedron, places its stress points, links its sides and rates
 * its shape. Point location splits the element into linear sub-tetrahedra: TTetra::Contains picks
 * the one that holds the point, and GetDeformedPointFactors turns its place there into local
 * coordinates. CalculateDet stores the determinant and refreshes the curved flag, and both steer
 * point location, so it must run again after nodes move. The shape data is one shared storage
 * object, whose side entries also supply the nodes for side links.
 */
#include "model/elements/soil_elem_3d_tetra.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geometry/math3d.h"
#include "geometry/triangle_intersection.h"
#include "model/elements/quality_measures.h"
#include "model/elements/soil_elem_2d.h"
#include "model/mesh/mesher_binding.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

// Used as a length when points are compared, as the lowest determinant that can be mapped, and as
// a triangle area in TestCurved. It is absolute, whatever the size of the element.
constexpr double kTetraTolerance = 1e-10;

// GetConnectivity without its call: the side linking asks it for every side
// of a mesh. A missing node raises as GetConnectivity does.
std::int32_t LinkNodeID(const TSoilElem& element, int index) {
  // The quick path needs a valid index and a node that is set; every other case goes to
  // GetConnectivity, so errors are raised in one place.
  const TSoilElemNodes nodes = element.Nodes();
  if (index >= 0 && static_cast<std::size_t>(index) < nodes.size() && nodes[static_cast<std::size_t>(index)] != nullptr)
      [[likely]]
    return nodes[static_cast<std::size_t>(index)]->ID();
  return element.GetConnectivity(index);
}

// The straight element as one linear tetrahedron.
constexpr int kCornerTetra[4] = {0, 1, 2, 3};

// Edges as (end, end, middle).
constexpr int kEdges[6][3] = {{0, 1, 4}, {1, 2, 5}, {0, 2, 6}, {0, 3, 7}, {1, 3, 8}, {2, 3, 9}};

TTetra MakeTetra(std::span<const TVrkPointRec> positions, const int corners[4]) {
  return TTetra::Create({positions[corners[0]], positions[corners[1]], positions[corners[2]], positions[corners[3]]});
}

// Returned by value, so a pointer taken from the temporary with data() is valid only until the end
// of the full expression. ContainsPoint uses it within one.
std::array<int, 4> SubTetraCorners(int subElement) {
  return {GetTetraSubElementNode(subElement, 0), GetTetraSubElementNode(subElement, 1),
          GetTetraSubElementNode(subElement, 2), GetTetraSubElementNode(subElement, 3)};
}

}  // namespace

// ---- TTetra ----

std::array<geometry::TTriangle3d, 4> TTetra::Faces() const {
  // The corner order makes the normals point outwards for vertices at the origin and at 1 on the
  // x, y and z axes: face 0, 1, 3 gives (0, -1, 0), away from vertex 2. Contains repeats this
  // order in its own table, so the two must change together.
  const TTetraVertices& v = Vertices;
  return {geometry::TTriangle3d::Create(v[0], v[1], v[3]), geometry::TTriangle3d::Create(v[0], v[2], v[1]),
          geometry::TTriangle3d::Create(v[0], v[3], v[2]), geometry::TTriangle3d::Create(v[1], v[2], v[3])};
}

bool TTetra::Contains(const TVrkPointRec& p, double tolerance) const {
  // Most points lie clearly off every face plane; the plain signed distances
  // decide those. Within a band around a plane the geometry library's test
  // decides, so the tolerance means what it means there.
  static constexpr int kFaces[4][3] = {{0, 1, 3}, {0, 2, 1}, {0, 3, 2}, {1, 2, 3}};
  bool clearlyInside = true;
  for (const auto& f : kFaces) {
    const TVrkPointRec& a = Vertices[f[0]];
    // Normalizing makes the dot product below a true distance, which can be compared with the
    // tolerance; a positive value means the outer side of the face.
    const TVrkPointRec normal = TVrkPointRec::Cross(Vertices[f[1]] - a, Vertices[f[2]] - a).Normalized();
    const double distance = TVrkPointRec::Dot(p - a, normal);
    // The second term grows with the coordinates to cover rounding: a tolerance of 1e-10 and
    // coordinates that sum to 1000 give 2e-10 + 1e-9 = 1.2e-9.
    const double band = 2 * tolerance + 1e-12 * (std::fabs(a.X) + std::fabs(a.Y) + std::fabs(a.Z) + std::fabs(p.X) +
                                                 std::fabs(p.Y) + std::fabs(p.Z));
    if (distance > band) return false;
    // A point near this plane may still lie far outside another face, so the loop goes on and only
    // the quick acceptance is given up.
    if (distance > -band) clearlyInside = false;
  }
  if (clearlyInside) return true;
  const auto faces = Faces();
  return geometry::IsPointInsideTetrahedron(p, faces.data(), tolerance);
}

// ---- TTetraShapeDataStorage ----

TTetraShapeDataStorage::TTetraShapeDataStorage() : FShapeDataTetra(NewShapeDataTetra()) {
  // Slot i holds side esSoil_TSide_1 + i, the offset that CheckedSideIndex returns in
  // GetSideShapeData.
  for (int i = 0; i < 4; ++i) FShapeData2DDeformed6NodesSides[i] = NewShapeData2DDeformed6NodesSide(esSoil_TSide_1 + i);
}

const TTetraShapeDataStorage& TTetraShapeDataStorage::Instance() {
  // Built on the first call and kept until the program ends, so references handed out by the
  // elements stay valid.
  static const TTetraShapeDataStorage storage;
  return storage;
}

const TShapeData& TTetraShapeDataStorage::GetSideShapeData(TModelComponentType sideType) const {
  return *FShapeData2DDeformed6NodesSides[CheckedSideIndex(sideType, esSoil_TSide_1, esSoil_TSide_4)];
}

std::array<int, 3> TTetraShapeDataStorage::GetLinkSideNodes(TModelComponentType sideType) const {
  const TShapeData& side = GetSideShapeData(sideType);
  return {side.GetNodeIndices(3), side.GetNodeIndices(4), side.GetNodeIndices(5)};
}

// ---- TSoilElem3DTetra ----

TSoilElem* TSoilElem3DTetra::GetAdjacentElement(TModelComponentType sideType) const {
  return FAdjacentElements[CheckedSideIndex(sideType, esSoil_TSide_1, esSoil_TSide_4)];
}

void TSoilElem3DTetra::SetAdjacentElement(TModelComponentType sideType, TSoilElem* element) {
  FAdjacentElements[CheckedSideIndex(sideType, esSoil_TSide_1, esSoil_TSide_4)] = element;
}

const TShapeData& TSoilElem3DTetra::ShapeData() const { return TTetraShapeDataStorage::Instance().GetTetraShapeData(); }

const TShapeData& TSoilElem3DTetra::GetSideShapeData(TModelComponentType sideType) const {
  return TTetraShapeDataStorage::Instance().GetSideShapeData(sideType);
}

std::vector<TNode*> TSoilElem3DTetra::CreateCornerNodeList() const {
  return {Nodes()[0], Nodes()[1], Nodes()[2], Nodes()[3]};
}

void TSoilElem3DTetra::SetNodes(std::span<TNode* const> nodes) { TSoilElem::SetNodes(nodes); }

// Each point is the sum of the ten undeformed node positions, weighted by the shape functions at
// that point. Without a full set of ten nodes the coordinates stay zero, so CreateStressPoints
// then puts the points at the origin.
std::array<TVrkPointRec, 4> TSoilElem3DTetra::StressPointCoordinates() const {
  std::array<TVrkPointRec, 4> coordinates{};
  if (Nodes().size() != 10 || std::any_of(Nodes().begin(), Nodes().end(), [](const TNode* n) { return n == nullptr; }))
    return coordinates;
  const TVrkShapeFunctions& shape = GetShapeFunctions();
  const std::array<const TShapeArray*, 4> n = {
      &shape.GetStressPointShapeFunction(1), &shape.GetStressPointShapeFunction(2),
      &shape.GetStressPointShapeFunction(3), &shape.GetStressPointShapeFunction(4)};
  // Node by node, so that each node's position is read once; each sum still
  // adds its terms in node order.
  for (int j = 0; j < 10; ++j) {
    const TVrkPointRec& p = Nodes()[j]->Coord();
    for (int k = 0; k < 4; ++k) coordinates[k] = coordinates[k] + (*n[k])[j] * p;
  }
  return coordinates;
}

// The element with zero-based index 5 gets IDs 21 to 24, the same scheme as the triangles, four to
// an element.
void TSoilElem3DTetra::CreateStressPoints(TStressPointList& stressPointList) {
  TSoilElem::CreateStressPoints(stressPointList);
  const std::int64_t first = static_cast<std::int64_t>(GlobalID().AsZeroBasedIndex()) * 4;
  // The last zero-based index that fits is 536870910; the next one would end at 2147483648, one
  // past the 32-bit limit.
  if (first + 4 > std::numeric_limits<std::int32_t>::max() || first < 0)
    throw runtime::EMathError("Stress point IDs of element " + std::to_string(GlobalID().AsOneBasedIndex()) +
                              " exceed the integer range");
  const std::array<TVrkPointRec, 4> coordinates = StressPointCoordinates();
  for (int k = 0; k < 4; ++k) {
    const TVrkPointRec& p = coordinates[k];
    AddStressPoint(static_cast<std::int32_t>(first + k + 1), p.X, p.Y, p.Z);
  }
}

TModelComponentSet TSoilElem3DTetra::SupportedSideTypes() const {
  return {esSoil_TSide_1, esSoil_TSide_2, esSoil_TSide_3, esSoil_TSide_4};
}

// A face links through three nodes, where a triangle's side has one. Further indices are ignored,
// and n4 is 0.
void TSoilElem3DTetra::GetNodeIds(std::span<const int> nodeIndices, std::int32_t& n1, std::int32_t& n2,
                                  std::int32_t& n3, std::int32_t& n4) const {
  if (nodeIndices.size() < 3)
    throw runtime::EIndexOutOfBounds("Link node indices of a tetrahedron: " + std::to_string(nodeIndices.size()) +
                                     " given, 3 needed");
  n1 = LinkNodeID(*this, nodeIndices[0]);
  n2 = LinkNodeID(*this, nodeIndices[1]);
  n3 = LinkNodeID(*this, nodeIndices[2]);
  n4 = 0;
}

void TSoilElem3DTetra::GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const {
  // A side outside the four raises here, before the caller's vector is changed.
  const std::array<int, 3> nodes = TTetraShapeDataStorage::Instance().GetLinkSideNodes(sideType);
  nodeIndices.assign(nodes.begin(), nodes.end());
}

// Filtering needs all three pairs to share IDs. When edge 0-1 collapses, node 0 equals 1, middle
// node 6 equals 5 and 7 equals 8; two equal corners alone are not enough, unlike in the triangle.
void TSoilElem3DTetra::TestFilter() {
  // Collapsed edge: its corners, and the two pairs of mid-edge nodes that
  // then coincide.
  static constexpr int kCollapse[6][6] = {{0, 1, 6, 5, 7, 8}, {0, 2, 4, 5, 7, 9}, {0, 3, 4, 8, 6, 9},
                                          {1, 2, 4, 6, 8, 9}, {1, 3, 4, 7, 5, 9}, {2, 3, 6, 7, 5, 8}};
  auto same = [this](int a, int b) { return GetConnectivity(a) == GetConnectivity(b); };
  bool filtered = false;
  for (const auto& c : kCollapse)
    if (same(c[0], c[1]) && same(c[2], c[3]) && same(c[4], c[5])) filtered = true;
  SetIsFiltered(filtered);
}

// One negative Jacobian determinant among the four stress points is enough; a determinant of
// exactly zero does not count. The undeformed positions are used, and all ten nodes must be set.
bool TSoilElem3DTetra::IsInsideOut() const {
  const TVrkShapeFunctions& shape = GetShapeFunctions();
  std::array<double, 10> x, y, z;
  for (int i = 0; i < 10; ++i) {
    const TVrkPointRec& p = Nodes()[i]->Coord();
    x[i] = p.X;
    y[i] = p.Y;
    z[i] = p.Z;
  }
  for (int k = 1; k <= 4; ++k)
    if (CalculateJacobianDeterminant(10, shape.GetStressPointDerivativeShapeFunction(k), x, y, z) < 0) return true;
  return false;
}

double TSoilElem3DTetra::ExtrapolateStressPointValuetoNode(std::span<const double> stressPointData, int node) const {
  static const TExtrapolationMatrix kMatrix = CreateExtrapolationMatrix(set3DTetra10Nodes);
  if (stressPointData.size() < 4)
    throw runtime::EIndexOutOfBounds("Stress-point values of a tetrahedron: " + std::to_string(stressPointData.size()) +
                                     " given, 4 needed");
  // A node ID that GetNodeIndex reports as negative is not refused: it takes the row of the
  // element's first node.
  const int index = GetNodeIndex(node);
  const auto& row = kMatrix[index < 0 ? 0 : index];
  return row[0] * stressPointData[0] + row[1] * stressPointData[1] + row[2] * stressPointData[2] +
         row[3] * stressPointData[3];
}

double TSoilElem3DTetra::InterpolateNodeValuetoStressPoint(std::span<const double> nodeData, int stressPoint) const {
  return InterpolateToOwnStressPoint(*this, nodeData, stressPoint);
}

TShapeArray TSoilElem3DTetra::GetShapeArray(double xi, double eta, double zeta) const {
  return CalculateShapeFunctions(set3DTetra10Nodes, xi, eta, zeta);
}

const TVrkShapeFunctions& TSoilElem3DTetra::GetShapeFunctions() const {
  return TVrkShapeFunctions::Of(set3DTetra10Nodes);
}

// Corner node i pairs with stress point i. Middle nodes, and nodes that are not found, have no
// such partner and give null.
TStressPoint* TSoilElem3DTetra::GetStressPointForNode(int node) const {
  const int index = GetNodeIndex(node);
  return index >= 0 && index < 4 ? GetStressPoint(index) : nullptr;
}

std::array<TVrkPointRec, 4> TSoilElem3DTetra::Corners(bool useUpdatedMesh) const {
  std::array<TVrkPointRec, 4> corners;
  for (int i = 0; i < 4; ++i) corners[i] = useUpdatedMesh ? Nodes()[i]->UpdatedCoord() : Nodes()[i]->Coord();
  return corners;
}

std::array<TVrkPointRec, 10> TSoilElem3DTetra::Positions(bool useUpdatedMesh) const {
  std::array<TVrkPointRec, 10> positions;
  for (int i = 0; i < 10; ++i) positions[i] = useUpdatedMesh ? Nodes()[i]->UpdatedCoord() : Nodes()[i]->Coord();
  return positions;
}

// A straight element needs a single test on its corners. A curved one is taken as the union of its
// linear sub-tetrahedra, so its faces are approximated by flat pieces.
bool TSoilElem3DTetra::ContainsPoint(const TVrkPointRec& p, bool useUpdatedMesh) {
  if (!IsCurved()) {
    const auto corners = Corners(useUpdatedMesh);
    return TTetra::Create(corners).Contains(p, kTetraTolerance);
  }
  const auto positions = Positions(useUpdatedMesh);
  for (int s = TetraSubElementLow(); s <= TetraSubElementHigh(); ++s)
    if (MakeTetra(positions, SubTetraCorners(s).data()).Contains(p, kTetraTolerance)) return true;
  return false;
}

bool TSoilElem3DTetra::CalculatePointFactors(const TVrkPointRec& p, double& xi, double& eta, double& zeta, bool,
                                             bool useUpdatedMesh) {
  if (!ContainsPoint(p, false)) return false;
  const auto positions = Positions(useUpdatedMesh);
  return GetDeformedPointFactors(positions, p, xi, eta, zeta);
}

bool TSoilElem3DTetra::GetDeformedPointFactors(std::span<const TVrkPointRec> deformPositions, const TVrkPointRec& p,
                                               double& xi, double& eta, double& zeta) {
  // The determinant and the containment test refer to the undeformed element, also for deformed
  // positions. They come before the count check, so a short list raises only for a point that
  // passes them.
  if (Det() < kTetraTolerance || !ContainsPoint(p, false)) return false;
  if (deformPositions.size() < 10)
    throw runtime::EIndexOutOfBounds("Node positions of a tetrahedron: " + std::to_string(deformPositions.size()) +
                                     " given, 10 needed");
  const TShapeData& shape = ShapeData();
  // The outputs are written only through this helper, so they keep their values whenever the
  // result is false.
  auto setResult = [&](const TVrkPointRec& local) {
    xi = local.X;
    eta = local.Y;
    zeta = local.Z;
  };
  for (int s = TetraSubElementLow(); s <= TetraSubElementHigh(); ++s) {
    const std::array<int, 4> k = SubTetraCorners(s);
    const TVrkPointRec& v0 = deformPositions[k[0]];
    const TVrkPointRec& v1 = deformPositions[k[1]];
    const TVrkPointRec& v2 = deformPositions[k[2]];
    const TVrkPointRec& v3 = deformPositions[k[3]];
    if (!TTetra::Create({v0, v1, v2, v3}).Contains(p, kTetraTolerance)) continue;
    // At V0 the ray used below would have no direction, so the node's own local coordinates are
    // taken directly.
    if (TVrkPointRec::Distance(p, v0) < kTetraTolerance) {
      setResult(shape.GetShapeLocations(k[0]));
      return true;
    }
    // The ray from V0 through P meets the opposite face in B; the line from
    // V1 through B meets the edge V2 V3 in R. Interpolating along V2 V3, then
    // V1 R, then V0 B gives P's barycentric mix of the corners' local
    // coordinates.
    TVrkPointRec b;
    if (!TVrkPointRec::TriCross(v1, v2, v3, v0, p - v0, b, false, kTetraTolerance)) return false;
    TVrkPointRec r;
    double c = 1, bb = 1;
    if (TVrkPointRec::Distance(b, v1) < kTetraTolerance) {
      // With B on V1 the line V1 B has no direction. Any R on the edge will do, since q is then
      // about 0 and the edge's share of the mix vanishes; the midpoint fits the preset c = bb = 1.
      r = TVrkPointRec::Average(v2, v3);
    } else {
      if (!geometry::TMath3D::IntersectionOrClosestPoint(v1, b - v1, v3, v3 - v2, r)) continue;
      c = TVrkPointRec::Distance(v3, r);
      bb = TVrkPointRec::Distance(v2, r);
    }
    // Guards the division below, as do the similar tests on q + rb and u + w; each moves on to the
    // next sub-tetrahedron.
    if (c + bb < kTetraTolerance) continue;
    const TVrkPointRec l0 = shape.GetShapeLocations(k[0]);
    const TVrkPointRec l1 = shape.GetShapeLocations(k[1]);
    const TVrkPointRec l2 = shape.GetShapeLocations(k[2]);
    const TVrkPointRec l3 = shape.GetShapeLocations(k[3]);
    // Each end is weighted by R's distance to the other end: on an edge of length 4 with R at 1
    // from V2, c = 3 and bb = 1 give 0.75 and 0.25.
    const TVrkPointRec edge = (c / (c + bb)) * l2 + (bb / (c + bb)) * l3;
    const double q = TVrkPointRec::Distance(v1, b), rb = TVrkPointRec::Distance(r, b);
    if (q + rb < kTetraTolerance) continue;
    const TVrkPointRec face = (rb / (q + rb)) * l1 + (q / (q + rb)) * edge;
    const double u = TVrkPointRec::Distance(v0, p), w = TVrkPointRec::Distance(b, p);
    if (u + w < kTetraTolerance) continue;
    // With P three quarters of the way from V0 to B, u = 3 and w = 1 give V0 a quarter and the
    // face point the rest.
    setResult((w / (u + w)) * l0 + (u / (u + w)) * face);
    return true;
  }
  return false;
}

void TSoilElem3DTetra::CalculateDet() {
  const auto c = Corners(false);
  SetDet(TVrkPointRec::Volume(c[0], c[1], c[2], c[3]));
  // Keeps the curved flag in step with the determinant; the triangle's CalculateDet leaves that to
  // its caller.
  TestCurved();
}

double TSoilElem3DTetra::GetDet(bool isUpdatedMesh) const {
  if (!isUpdatedMesh) return Det();
  const auto c = Corners(true);
  return TVrkPointRec::Volume(c[0], c[1], c[2], c[3]);
}

void TSoilElem3DTetra::TestCurved() {
  // A triangle's area, half its cross product's length, exceeds the
  // tolerance where the product's square exceeds 4 tolerance^2: the six
  // edges of every element of a mesh are tested without a root.
  constexpr double kLimit = 4 * kTetraTolerance * kTetraTolerance;
  // The limit is absolute: on an edge of length 1, a middle node counts as off the line beyond
  // 2e-10. A node that slides along the edge leaves the cross product at zero and the edge
  // straight.
  for (const auto& e : kEdges) {
    const TVrkPointRec& start = Nodes()[e[0]]->Coord();
    const TVrkPointRec cross = TVrkPointRec::Cross(Nodes()[e[1]]->Coord() - start, Nodes()[e[2]]->Coord() - start);
    if (TVrkPointRec::Dot(cross, cross) > kLimit) {
      SetIsCurved(true);
      return;
    }
  }
  SetIsCurved(false);
}

double TSoilElem3DTetra::GetLengthQuality(bool isUpdatedMesh) const {
  // ScoresZero is asked before the nodes are read, here and in the other quality methods.
  if (ScoresZero()) return 0;
  const auto c = Corners(isUpdatedMesh);
  const double lengths[6] = {TVrkPointRec::Distance(c[0], c[1]), TVrkPointRec::Distance(c[1], c[2]),
                             TVrkPointRec::Distance(c[2], c[0]), TVrkPointRec::Distance(c[3], c[0]),
                             TVrkPointRec::Distance(c[3], c[1]), TVrkPointRec::Distance(c[3], c[2])};
  return MinOverMax(lengths);
}

double TSoilElem3DTetra::GetAreaQuality(bool isUpdatedMesh) const {
  if (ScoresZero()) return 0;
  const auto c = Corners(isUpdatedMesh);
  const double areas[4] = {TVrkPointRec::TriArea(c[0], c[1], c[2]), TVrkPointRec::TriArea(c[0], c[1], c[3]),
                           TVrkPointRec::TriArea(c[0], c[2], c[3]), TVrkPointRec::TriArea(c[1], c[2], c[3])};
  return MinOverMax(areas);
}

double TSoilElem3DTetra::GetAngleQuality(bool isUpdatedMesh) const {
  if (ScoresZero()) return 0;
  const auto c = Corners(isUpdatedMesh);
  // (corner, towards, towards) for the faces (0,1,2), (0,2,3), (0,1,3), (1,2,3).
  static constexpr int kAngles[12][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {0, 3, 2}, {3, 0, 2}, {2, 0, 3},
                                         {0, 1, 3}, {1, 0, 3}, {3, 0, 1}, {3, 1, 2}, {1, 3, 2}, {2, 3, 1}};
  // This zero is never compared: the first pass of the loop replaces it, as it would otherwise win
  // every minimum.
  double smallest = 0;
  for (int i = 0; i < 12; ++i) {
    const auto& a = kAngles[i];
    const double angle = std::fabs(TVrkPointRec::Angle(c[a[1]] - c[a[0]], c[a[2]] - c[a[0]]));
    smallest = i == 0 ? std::min(angle, 1e100) : std::min(smallest, angle);
  }
  // The twelve angles lie within the faces, not between them. A smallest angle of pi/3 scores 1,
  // one of pi/6 scores 0.5.
  return smallest * 3 / std::numbers::pi;
}

double TSoilElem3DTetra::GetQQuality(bool isUpdatedMesh) const {
  if (ScoresZero()) return 0;
  const auto c = Corners(isUpdatedMesh);
  const double q[4] = {TriangleQ(c[0], c[1], c[2]), TriangleQ(c[3], c[1], c[2]), TriangleQ(c[0], c[3], c[2]),
                       TriangleQ(c[0], c[1], c[3])};
  // The worst face decides, so one thin face lowers the score of the whole element.
  double smallest = std::min(q[0], 1e100);
  for (double v : q) smallest = std::min(smallest, v);
  return smallest;
}

double TSoilElem3DTetra::GetVolumeQQuality(bool isUpdatedMesh) const {
  if (ScoresZero()) return 0;
  const auto c = Corners(isUpdatedMesh);
  return TetraRadiusRatio(c[0], c[1], c[2], c[3]);
}

double TSoilElem3DTetra::GetQualitySICN(bool isUpdatedMesh) const {
  // Gives -1 where the other quality methods give 0. It also passes on all ten positions, so the
  // middle nodes can count, while the others read the corners alone.
  if (ScoresZero()) return -1;
  const auto positions = Positions(isUpdatedMesh);
  return MesherSICNQualityOfTetra(positions);
}

// Measures the bend with EdgeBend, as the triangle's TestCurved does, and not with the area test
// that sets this element's curved flag. The edge table keeps the middle node last, but EdgeBend
// takes it second, hence the order 0, 2, 1.
double TSoilElem3DTetra::MaxCurve() const {
  double largest = 0;
  for (const auto& e : kEdges)
    largest = std::max(largest, EdgeBend(Nodes()[e[0]]->Coord(), Nodes()[e[2]]->Coord(), Nodes()[e[1]]->Coord()));
  return largest;
}

}  // namespace vrk::model
