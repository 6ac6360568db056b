/*
 * Holds the geometry and topology of a 15-node wedge element: drawing data, side numbering,
 * stress-point positions, point location, volume and the 18-number cut scheme. SetNodes computes
 * the stress-point positions once from the undeformed nodes and sets the degenerated flag;
 * CreateStressPoints later reads those positions and WedgeConnectivity reads that flag, so both
 * rely on SetNodes having run with a full node set. The three point-location methods differ only
 * in the node positions they pass to Locate, which inverts the shape functions by Newton
 * iteration. Volume and orientation both come from Jacobian determinants at the six stress points.
 */
#include "model/elements/soil_elem_3d_wedge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace wedge_detail {

// The element as drawn: its 15 nodes and the 18 half-edges of the nine
// element edges; no faces of its own (the sides draw the faces).
class TWedgeShapeData : public TShapeData {
 public:
  int NrNodeIndices() const override { return TSoilElem3DWedge::kNodeCount; }
  int GetNodeIndices(int index) const override {
    CheckShapeIndex("Wedge node", index, TSoilElem3DWedge::kNodeCount);
    return index;
  }
  TVrkPointRec GetShapeLocations(int index) const override { return Prism15NodePosition(index); }
  int NrEdges() const override { return 18; }
  // Each edge is split at its mid-side node so that a curved edge is drawn as two segments.
  // Entries 0 and 1, for example, run 0-6 and 6-1 and together form the edge between corners 0 and
  // 1.
  TEdge GetEdges(int index) const override {
    // (end, middle) pairs of the bottom, top and vertical edges.
    static constexpr TEdge kEdges[18] = {{0, 6},  {6, 1},  {1, 7},  {7, 2}, {2, 8}, {8, 0},  {3, 12}, {12, 4}, {4, 13},
                                         {13, 5}, {5, 14}, {14, 3}, {0, 9}, {9, 3}, {1, 10}, {10, 4}, {2, 11}, {11, 5}};
    CheckShapeIndex("Wedge edge", index, 18);
    return kEdges[index];
  }
  int NrFaces() const override { return 0; }
  int GetNrFaceEdges(int) const override { return 0; }
  int GetFaceEdges(int, int) const override { return 0; }
  int GetFaceNode(int, int) const override { return 0; }
  int GetNrFaceNodes(int) const override { return 0; }
};

// The bottom (side 4) or top (side 5) face as a 6-node triangle.
class TWedgeFaceShapeData : public TShapeData2DDeformed6Nodes {
 public:
  explicit TWedgeFaceShapeData(bool top) : FTop(top) {}

 protected:
  // Translates a face-local node number (corners 0 to 2, mid-sides 3 to 5) to the wedge's
  // zero-based node. On the bottom, face node 3 lies between face corners 0 and 1, which are wedge
  // nodes 0 and 2, so it maps to 8. Changing the order of the corners means reordering the
  // mid-sides with them, or the face edges no longer match.
  int MapNode(int node) const override {
    // Outward normals: the bottom runs 1, 3, 2 and the top 4, 6, 5 seen
    // from outside, mid-side nodes following their corners.
    static constexpr int kBottom[6] = {0, 2, 1, 8, 7, 6};
    static constexpr int kTop[6] = {3, 5, 4, 14, 13, 12};
    CheckShapeIndex("Wedge face node", node, 6);
    return FTop ? kTop[node] : kBottom[node];
  }

 private:
  bool FTop;
};

// Accessors return references to these objects, so they must live as long as the program. They
// carry no per-element data, which is what lets the wedges share them.
const TWedgeShapeData kWedgeShape;
const TWedgeFaceShapeData kWedgeBottom(false);
const TWedgeFaceShapeData kWedgeTop(true);

// Applies to the local coordinates, not to lengths, so the accepted margin in global units grows
// with the element.
constexpr double kLocateTolerance = 1e-9;

// Takes the node positions as one consistent set, either updated or undeformed. The node pointers
// are dereferenced directly, so the 15 nodes must be set; GetDet asks HasAllNodes first.
std::array<TVrkPointRec, TSoilElem3DWedge::kNodeCount> NodePositions(const TSoilElem& element, bool useUpdatedMesh) {
  std::array<TVrkPointRec, TSoilElem3DWedge::kNodeCount> positions;
  for (int i = 0; i < TSoilElem3DWedge::kNodeCount; ++i) {
    const TNode* node = element.Nodes()[static_cast<std::size_t>(i)];
    positions[i] = useUpdatedMesh ? node->UpdatedCoord() : node->Coord();
  }
  return positions;
}

bool HasAllNodes(const TSoilElem& element) {
  return element.Nodes().size() == TSoilElem3DWedge::kNodeCount &&
         std::none_of(element.Nodes().begin(), element.Nodes().end(), [](const TNode* n) { return n == nullptr; });
}

}  // namespace wedge_detail

TSoilElem* TSoilElem3DWedge::GetAdjacentElement(TModelComponentType sideType) const {
  // The enumerators from esSoil_Tr_Front to esSoil_Rect_SideC index the array directly: bottom,
  // top, then the three rectangles. The link-node table in GetLinkSideNodeIndices depends on the
  // same order.
  return FAdjacentElements[CheckedSideIndex(sideType, esSoil_Tr_Front, esSoil_Rect_SideC)];
}

void TSoilElem3DWedge::SetAdjacentElement(TModelComponentType sideType, TSoilElem* element) {
  FAdjacentElements[CheckedSideIndex(sideType, esSoil_Tr_Front, esSoil_Rect_SideC)] = element;
}

const TShapeData& TSoilElem3DWedge::ShapeData() const { return wedge_detail::kWedgeShape; }

const TShapeData& TSoilElem3DWedge::GetSideShapeData(TModelComponentType sideType) const {
  // The narrower range admits only the two triangles, so a rectangle that is valid for neighbours
  // is refused here.
  return CheckedSideIndex(sideType, esSoil_Tr_Front, esSoil_Tr_Rear) == 0 ? wedge_detail::kWedgeBottom
                                                                          : wedge_detail::kWedgeTop;
}

std::vector<TNode*> TSoilElem3DWedge::CreateCornerNodeList() const { return {Nodes().begin(), Nodes().begin() + 6}; }

void TSoilElem3DWedge::SetNodes(std::span<TNode* const> nodes) {
  TSoilElem::SetNodes(nodes);
  // Cleared before the node check, so that an incomplete node set leaves zeros rather than the
  // positions of earlier nodes.
  FStressPointCoordinates = {};
  if (!wedge_detail::HasAllNodes(*this)) return;
  const TVrkShapeFunctions& shape = GetShapeFunctions();
  for (int k = 0; k < kStressPointCount; ++k) {
    // The shape-function table numbers stress points from 1, while FStressPointCoordinates counts
    // from 0. Each position is the sum of shape value times undeformed node position; moving a
    // node afterwards does not refresh it until SetNodes runs again.
    const TShapeArray& n = shape.GetStressPointShapeFunction(k + 1);
    TVrkPointRec sum;
    for (int j = 0; j < kNodeCount; ++j) sum = sum + n[j] * Nodes()[j]->Coord();
    FStressPointCoordinates[k] = sum;
  }
  TestDegenerated();
}

void TSoilElem3DWedge::CreateStressPoints(TStressPointList& stressPointList) {
  TSoilElem::CreateStressPoints(stressPointList);
  // IDs are consecutive blocks of six: the element with zero-based index 2 gets first = 12 and the
  // IDs 13 to 18. Widening to 64 bits before the multiplication lets the range test see the true
  // value instead of an overflowed one.
  const std::int64_t first = static_cast<std::int64_t>(GlobalID().AsZeroBasedIndex()) * kStressPointCount;
  if (first < 0 || first + kStressPointCount > std::numeric_limits<std::int32_t>::max())
    throw runtime::EMathError("Stress point IDs of element " + std::to_string(GlobalID().AsOneBasedIndex()) +
                              " exceed the integer range");
  for (int k = 0; k < kStressPointCount; ++k) {
    const TVrkPointRec& p = FStressPointCoordinates[k];
    AddStressPoint(static_cast<std::int32_t>(first + k + 1), p.X, p.Y, p.Z);
  }
}

TModelComponentSet TSoilElem3DWedge::SupportedSideTypes() const {
  return {esSoil_Tr_Front, esSoil_Tr_Rear, esSoil_Rect_SideA, esSoil_Rect_SideB, esSoil_Rect_SideC};
}

void TSoilElem3DWedge::GetNodeIds(std::span<const int> nodeIndices, std::int32_t& n1, std::int32_t& n2,
                                  std::int32_t& n3, std::int32_t& n4) const {
  if (nodeIndices.size() < 3)
    throw runtime::EIndexOutOfBounds("Link node indices of a wedge: " + std::to_string(nodeIndices.size()) +
                                     " given, 3 or 4 needed");
  n1 = GetConnectivity(nodeIndices[0]);
  n2 = GetConnectivity(nodeIndices[1]);
  n3 = GetConnectivity(nodeIndices[2]);
  n4 = nodeIndices.size() > 3 ? GetConnectivity(nodeIndices[3]) : 0;
}

void TSoilElem3DWedge::GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const {
  // Bottom, top, then the rectangles over the edges 3-1, 1-2 and 2-3: their
  // bottom, top and two vertical mid-side nodes.
  static const std::vector<int> kSides[5] = {{6, 7, 8}, {12, 13, 14}, {8, 14, 9, 11}, {6, 12, 9, 10}, {7, 13, 10, 11}};
  nodeIndices = kSides[CheckedSideIndex(sideType, esSoil_Tr_Front, esSoil_Rect_SideC)];
}

// Compares node IDs, not positions: corner k must share its ID with corner k + 3 for k = 0, 1 and
// 2. One vertical edge with two different IDs is enough to keep the element.
void TSoilElem3DWedge::TestFilter() {
  bool flat = true;
  for (int k = 0; k < 3; ++k)
    if (GetConnectivity(k) != GetConnectivity(k + 3)) flat = false;
  SetIsFiltered(flat);
}

void TSoilElem3DWedge::TestDegenerated() {
  bool collapsed = false;
  // Stepping through the sides as integers requires the three rectangle enumerators to stay
  // consecutive. The resulting flag gates the collapse codes in WedgeConnectivity, so it has to be
  // renewed when the connectivity changes.
  for (int side = esSoil_Rect_SideA; side <= esSoil_Rect_SideC; ++side)
    if (CheckSoilElementSideIsDegenerated(static_cast<TModelComponentType>(side)) > 0) collapsed = true;
  SetDegenerated(collapsed);
}

bool TSoilElem3DWedge::IsInsideOut() const {
  const TVrkShapeFunctions& shape = GetShapeFunctions();
  std::array<double, kNodeCount> x, y, z;
  for (int i = 0; i < kNodeCount; ++i) {
    const TVrkPointRec& p = Nodes()[i]->Coord();
    x[i] = p.X;
    y[i] = p.Y;
    z[i] = p.Z;
  }
  // Only a strictly negative determinant counts; a value of exactly zero, as a flattened wedge can
  // give, is not reported as inside out.
  for (int k = 1; k <= kStressPointCount; ++k)
    if (CalculateJacobianDeterminant(kNodeCount, shape.GetStressPointDerivativeShapeFunction(k), x, y, z) < 0)
      return true;
  return false;
}

double TSoilElem3DWedge::ExtrapolateStressPointValuetoNode(std::span<const double> stressPointData, int node) const {
  // Built on the first call and then shared by the wedges, since it depends on the element type
  // alone. Rows are nodes and columns are stress points.
  static const TExtrapolationMatrix kMatrix = CreateExtrapolationMatrix(set3DPrism15Nodes);
  if (stressPointData.size() < kStressPointCount)
    throw runtime::EIndexOutOfBounds("Stress-point values of a wedge: " + std::to_string(stressPointData.size()) +
                                     " given, 6 needed");
  const int index = GetNodeIndex(node);
  const auto& row = kMatrix[index < 0 ? 0 : index];
  double sum = 0;
  for (int k = 0; k < kStressPointCount; ++k) sum += row[k] * stressPointData[k];
  return sum;
}

double TSoilElem3DWedge::InterpolateNodeValuetoStressPoint(std::span<const double> nodeData, int stressPoint) const {
  return InterpolateToOwnStressPoint(*this, nodeData, stressPoint);
}

TShapeArray TSoilElem3DWedge::GetShapeArray(double xi, double eta, double zeta) const {
  return CalculatePrism15ShapeFunctions(xi, eta, zeta);
}

const TVrkShapeFunctions& TSoilElem3DWedge::GetShapeFunctions() const {
  return TVrkShapeFunctions::Of(set3DPrism15Nodes);
}

TStressPoint* TSoilElem3DWedge::GetStressPointForNode(int node) const {
  // Stress points 0, 1, 2 of a level lie nearest to corners 3, 1, 2.
  static constexpr int kNearest[6] = {1, 2, 0, 4, 5, 3};
  // Looks the ID up among the element's nodes. Corner index 2 gives stress point 0 on the bottom
  // level, and corner index 5 gives stress point 3 on the top level; mid-side nodes and foreign
  // IDs end in null.
  const int index = GetNodeIndex(node);
  return index >= 0 && index < 6 ? GetStressPoint(kNearest[index]) : nullptr;
}

// Finds local coordinates (a, b, c) whose interpolated position equals P, then tests them against
// the reference wedge. An early false return leaves a, b and c unwritten; a point that is merely
// outside still gets its coordinates written along with the false result.
bool TSoilElem3DWedge::Locate(std::span<const TVrkPointRec> positions, const TVrkPointRec& p, double& a, double& b,
                              double& c) const {
  // Newton from the centre; a straight wedge converges in a few steps, a
  // curved one in a few more.
  double la = 1.0 / 3, lb = 1.0 / 3, lc = 0;
  // The largest coordinate offset from the first node serves as length scale for the singularity
  // test below. Zero means that the nodes all coincide, so there is nothing to invert.
  double size = 0;
  for (const TVrkPointRec& q : positions)
    size = std::max(
        {size, std::fabs(q.X - positions[0].X), std::fabs(q.Y - positions[0].Y), std::fabs(q.Z - positions[0].Z)});
  if (size == 0) return false;
  for (int iteration = 0; iteration < 30; ++iteration) {
    const TShapeArray n = CalculatePrism15ShapeFunctions(la, lb, lc);
    const TShapeDerivativeArray d = CalculatePrism15ShapeFunctionDerivatives(la, lb, lc);
    TVrkPointRec x;
    double j[3][3] = {};
    // One pass builds both the current position x and the Jacobian: row is the global axis, column
    // the local coordinate.
    for (int i = 0; i < kNodeCount; ++i) {
      const TVrkPointRec& q = positions[static_cast<std::size_t>(i)];
      x = x + n[i] * q;
      for (int k = 0; k < 3; ++k) {
        j[0][k] += q.X * d[i][k];
        j[1][k] += q.Y * d[i][k];
        j[2][k] += q.Z * d[i][k];
      }
    }
    const double r[3] = {p.X - x.X, p.Y - x.Y, p.Z - x.Z};
    const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                       j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                       j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
    // The determinant scales with length cubed, so the limit does too, and the test behaves alike
    // for small and large elements. Using the absolute value lets a wedge with negative
    // orientation still be inverted.
    if (!std::isfinite(det) || std::fabs(det) < 1e-14 * size * size * size) return false;
    // Cramer's rule for J * delta = r.
    auto solve = [&](int column) {
      // Copies the Jacobian with the chosen column replaced by the residual; its determinant
      // divided by det is that component of the step.
      double m[3][3];
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[row][col] = col == column ? r[row] : j[row][col];
      return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
              m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
             det;
    };
    const double da = solve(0), db = solve(1), dc = solve(2);
    la += da;
    lb += db;
    lc += dc;
    // Convergence is judged on the step in local coordinates. If rounding keeps the step above
    // this limit, the loop ends after 30 rounds and the last iterate is still tested below.
    if (std::fabs(da) + std::fabs(db) + std::fabs(dc) < 1e-14) break;
    // Iterates this far from the reference wedge, whose coordinates stay within -1 to 1, are taken
    // as diverging or as belonging to a distant point, and the search gives up.
    if (std::fabs(la) > 10 || std::fabs(lb) > 10 || std::fabs(lc) > 10) return false;
  }
  a = la;
  b = lb;
  c = lc;
  const double t = wedge_detail::kLocateTolerance;
  // The triangle needs a, b >= 0 and a + b <= 1, the height -1 <= c <= 1, each widened by the
  // tolerance. So a = -5e-10 is accepted and a = -2e-9 is rejected.
  return a >= -t && b >= -t && a + b <= 1 + t && lc >= -1 - t && lc <= 1 + t;
}

bool TSoilElem3DWedge::ContainsPoint(const TVrkPointRec& p, bool useUpdatedMesh) {
  double a, b, c;
  const auto positions = wedge_detail::NodePositions(*this, useUpdatedMesh);
  return Locate(positions, p, a, b, c);
}

// The unnamed flag is ignored: the inside test runs on every call, and the result is true only for
// a point within the element.
bool TSoilElem3DWedge::CalculatePointFactors(const TVrkPointRec& p, double& xi, double& eta, double& zeta, bool,
                                             bool useUpdatedMesh) {
  const auto positions = wedge_detail::NodePositions(*this, useUpdatedMesh);
  return Locate(positions, p, xi, eta, zeta);
}

bool TSoilElem3DWedge::GetDeformedPointFactors(std::span<const TVrkPointRec> deformPositions, const TVrkPointRec& p,
                                               double& xi, double& eta, double& zeta) {
  if (deformPositions.size() < kNodeCount)
    throw runtime::EIndexOutOfBounds("Node positions of a wedge: " + std::to_string(deformPositions.size()) +
                                     " given, 15 needed");
  // Positions beyond the first 15 are ignored, as Locate sums over exactly that many nodes.
  return Locate(deformPositions.first(kNodeCount), p, xi, eta, zeta);
}

void TSoilElem3DWedge::CalculateDet() {
  SetDet(GetDet(false));
  TestCurved();
}

double TSoilElem3DWedge::GetDet(bool isUpdatedMesh) const {
  // With nodes missing the stored value is returned, so CalculateDet then writes back what was
  // already there.
  if (!wedge_detail::HasAllNodes(*this)) return Det();
  const auto positions = wedge_detail::NodePositions(*this, isUpdatedMesh);
  std::array<double, kNodeCount> x, y, z;
  for (int i = 0; i < kNodeCount; ++i) {
    x[i] = positions[i].X;
    y[i] = positions[i].Y;
    z[i] = positions[i].Z;
  }
  // Triangle weights 1/6 times Gauss weights 1: the volume is exact for
  // straight wedges.
  const TVrkShapeFunctions& shape = GetShapeFunctions();
  // The six weights of 1/6 add up to 1, the volume of the reference wedge (area 1/2, height 2). A
  // right triangle with legs 1 extruded by 4 has determinant 2 at each point, giving 6 * 2 / 6 =
  // 2.
  double volume = 0;
  for (int k = 1; k <= kStressPointCount; ++k)
    volume += CalculateJacobianDeterminant(kNodeCount, shape.GetStressPointDerivativeShapeFunction(k), x, y, z) / 6;
  // Dropping the sign means an inverted wedge also reports a positive volume; IsInsideOut is what
  // tells the orientation.
  return std::fabs(volume);
}

std::int32_t TSoilElem3DWedge::WedgeConnectivity(int nodeNumber) const {
  if (nodeNumber < 1 || nodeNumber > kCutNodeCount)
    throw runtime::EIndexOutOfBounds("Wedge node number " + std::to_string(nodeNumber) + " is outside 1 to 18");
  if (nodeNumber <= kNodeCount) return GetConnectivity(nodeNumber - 1);
  // A rectangle collapses to a triangle when one of its vertical edges has;
  // its middle-layer point then coincides with the top mid-side node.
  static constexpr TModelComponentType kSides[3] = {esSoil_Rect_SideA, esSoil_Rect_SideB, esSoil_Rect_SideC};
  static constexpr std::int32_t kCodes[3] = {kCollapsedSide31, kCollapsedSide12, kCollapsedSide23};
  // Maps 16, 17 and 18 to 0, 1 and 2. Number 17, for instance, yields kCollapsedSide12 when side B
  // has collapsed, and kAbsentNode when it has not or when the degenerated flag is unset.
  const int k = nodeNumber - kNodeCount - 1;
  return Degenerated() && CheckSoilElementSideIsDegenerated(kSides[k]) > 0 ? kCodes[k] : kAbsentNode;
}

int TSoilElem3DWedge::StandInNodeNumber(int nodeNumber) {
  if (nodeNumber < 1 || nodeNumber > kCutNodeCount)
    throw runtime::EIndexOutOfBounds("Wedge node number " + std::to_string(nodeNumber) + " is outside 1 to 18");
  // These are the top mid-side nodes of the same rectangles: 16 lies on side 3-1, whose top
  // mid-side node is 15. The answer does not depend on whether the side has collapsed.
  static constexpr int kStandIns[3] = {15, 13, 14};
  return nodeNumber <= kNodeCount ? nodeNumber : kStandIns[nodeNumber - kNodeCount - 1];
}

}  // namespace vrk::model
