/*
 * Locates points in the triangular soil elements, numbers their stress points and rates their
 * shape; the 6-node and 15-node kinds add shape data and side links. SearchSubTriangles hands the
 * linear sub-triangles to MapPointInTriangle, which tests the point and mixes the corners' local
 * coordinates. The straight or curved path follows the flag TestCurved sets, and the test for flat
 * elements uses the determinant CalculateDet stores, so both must have run before points are
 * mapped. InterpolateToOwnStressPoint reverses the stress point numbering and serves the
 * tetrahedron as well.
 */
#include "model/elements/soil_elem_2d.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geometry/shapes.h"
#include "geometry/triangle_frame.h"
#include "model/elements/quality_measures.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

// One absolute number serves three checks: the on-triangle tests, the radius in which a point
// counts as a triangle's first corner, and the determinant (twice an area) an element must exceed
// to be mapped. It does not scale with the element's size.
constexpr double kTriangleTolerance = 1e-12;

geometry::TTriangle3d Triangle(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
  return geometry::TTriangle3d::Create(a, b, c);
}

void CheckCount(std::size_t given, int needed, const char* what) {
  if (given < static_cast<std::size_t>(needed))
    throw runtime::EIndexOutOfBounds(std::string(what) + ": " + std::to_string(given) + " values given, " +
                                     std::to_string(needed) + " needed");
}

}  // namespace

void RaiseSideIndex(int side, int first, int last) {
  throw runtime::EIndexOutOfBounds("Side " + std::to_string(side) + " is outside " + std::to_string(first) + " to " +
                                   std::to_string(last));
}

// Undoes the numbering of CreateStressPoints. With 3 points per element, the element with
// zero-based index 2 owns IDs 7 to 9, so ID 8 gives k = 8 - 6 = 2.
double InterpolateToOwnStressPoint(const TSoilElem& element, std::span<const double> nodeData, int stressPoint) {
  const int nodeCount = static_cast<int>(element.Nodes().size());
  CheckCount(nodeData.size(), nodeCount, "Node values of a soil element");
  const int n = element.NrStressPoints();
  // Own stress points carry the IDs z * n + 1 .. z * n + n.
  const std::int64_t k =
      static_cast<std::int64_t>(stressPoint) - static_cast<std::int64_t>(element.GlobalID().AsZeroBasedIndex()) * n;
  // k counts from 1, as the shape function lookup does, while GetStressPoint counts from 0. An ID
  // in range whose stress point is null also falls back to 1.
  const int index =
      (k >= 1 && k <= n && element.GetStressPoint(static_cast<int>(k - 1)) != nullptr) ? static_cast<int>(k) : 1;
  const TShapeArray& shape = element.GetShapeFunctions().GetStressPointShapeFunction(index);
  double sum = 0;
  for (int j = 0; j < nodeCount; ++j) sum += shape[j] * nodeData[j];
  return sum;
}

// ---- TSoilElem2D ----

TSoilElem* TSoilElem2D::GetAdjacentElement(TModelComponentType sideType) const {
  return FAdjacentElements[CheckedSideIndex(sideType, esSoil_TSide_1, esSoil_TSide_3)];
}

// Links one way: the neighbour's own entry for the shared side needs a separate call on the
// neighbour. A null element clears the link.
void TSoilElem2D::SetAdjacentElement(TModelComponentType sideType, TSoilElem* element) {
  FAdjacentElements[CheckedSideIndex(sideType, esSoil_TSide_1, esSoil_TSide_3)] = element;
}

std::vector<TNode*> TSoilElem2D::CreateCornerNodeList() const { return {Nodes()[0], Nodes()[1], Nodes()[2]}; }

TModelComponentSet TSoilElem2D::SupportedSideTypes() const { return {esSoil_TSide_1, esSoil_TSide_2, esSoil_TSide_3}; }

// Compares IDs, not positions, so two distinct nodes at the same place do not filter the element.
// The flag is written either way, so a rerun can clear it.
void TSoilElem2D::TestFilter() {
  const std::int32_t c0 = GetConnectivity(0), c1 = GetConnectivity(1), c2 = GetConnectivity(2);
  SetIsFiltered(c0 == c1 || c0 == c2 || c1 == c2);
}

double TSoilElem2D::InterpolateNodeValuetoStressPoint(std::span<const double> nodeData, int stressPoint) const {
  return InterpolateToOwnStressPoint(*this, nodeData, stressPoint);
}

TShapeArray TSoilElem2D::GetShapeArray(double xi, double eta, double) const {
  return CalculateShapeFunctions(SoilElemType(), xi, eta, 1 - xi - eta);
}

const TVrkShapeFunctions& TSoilElem2D::GetShapeFunctions() const { return TVrkShapeFunctions::Of(SoilElemType()); }

void TSoilElem2D::GetNodeIds(std::span<const int> nodeIndices, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                             std::int32_t& n4) const {
  CheckCount(nodeIndices.size(), 1, "Link node indices of a triangle");
  n1 = GetConnectivity(nodeIndices[0]);
  n2 = n3 = n4 = 0;
}

// IDs start at zero-based index * n + 1: index 4 with 12 points gets 49 to 60.
// InterpolateToOwnStressPoint depends on this scheme.
void TSoilElem2D::CreateStressPoints(TStressPointList& stressPointList) {
  TSoilElem::CreateStressPoints(stressPointList);
  const int n = NrStressPoints();
  const std::int64_t first = static_cast<std::int64_t>(GlobalID().AsZeroBasedIndex()) * n;
  // The product is formed in 64 bits so that it can be held against the 32-bit limit before the
  // cast below. Testing ahead of the loop means no point is added when the range does not fit.
  if (first + n > std::numeric_limits<std::int32_t>::max() || first < 0)
    throw runtime::EMathError("Stress point IDs of element " + std::to_string(GlobalID().AsOneBasedIndex()) +
                              " exceed the integer range");
  for (int k = 1; k <= n; ++k) AddStressPoint(static_cast<std::int32_t>(first + k), 0, 0, 0);
}

std::array<TVrkPointRec, 3> TSoilElem2D::Corners(bool useUpdatedMesh) const {
  std::array<TVrkPointRec, 3> corners;
  for (int i = 0; i < 3; ++i) corners[i] = useUpdatedMesh ? Nodes()[i]->UpdatedCoord() : Nodes()[i]->Coord();
  return corners;
}

// The numbers a, b and c index both the positions and the shape data's local positions, so the two
// must share one node order. The outputs stay untouched when the result is false.
bool TSoilElem2D::MapPointInTriangle(int a, int b, int c, std::span<const TVrkPointRec> positions,
                                     const TVrkPointRec& p, bool skipTest, double& xi, double& eta,
                                     double& zeta) const {
  CheckCount(positions.size(), std::max(a, std::max(b, c)) + 1, "Node positions of a triangle");
  const TVrkPointRec& pa = positions[a];
  const TVrkPointRec& pb = positions[b];
  const TVrkPointRec& pc = positions[c];
  // With skipTest a point outside the triangle is mapped too; its weights then leave the range 0
  // to 1 and extrapolate the local coordinates.
  if (!skipTest && !geometry::IsPointOnTriangle(p, Triangle(pa, pb, pc), kTriangleTolerance)) return false;
  const TShapeData& shape = ShapeData();
  const TVrkPointRec la = shape.GetShapeLocations(a);
  if (TVrkPointRec::Distance(p, pa) <= kTriangleTolerance) {
    xi = la.X;
    eta = la.Y;
    zeta = 0;
    return true;
  }
  double distance = 0, s = 0, t = 0;
  geometry::TriangleLocalCoordinates(p, pa, pb, pc, distance, s, t);
  const TVrkPointRec lb = shape.GetShapeLocations(b);
  const TVrkPointRec lc = shape.GetShapeLocations(c);
  // The weights add up to 1: s = 0.25 and t = 0.5 leave 0.25 for corner a.
  xi = (1 - s - t) * la.X + s * lb.X + t * lc.X;
  eta = (1 - s - t) * la.Y + s * lb.Y + t * lc.Y;
  zeta = 0;
  return true;
}

// The first sub-triangle that accepts the point wins, so a point on an edge shared by two is
// mapped through the lower face number.
bool TSoilElem2D::SearchSubTriangles(std::span<const TVrkPointRec> positions, const TVrkPointRec& p, bool skipTest,
                                     double& xi, double& eta, double& zeta) const {
  // The negated comparison refuses a NaN determinant as well. The stored value belongs to the
  // undeformed corners, even when the positions passed in are deformed.
  if (!(Det() > kTriangleTolerance)) return false;
  const TShapeData& shape = ShapeData();
  for (int f = 0; f < shape.NrFaces(); ++f)
    if (MapPointInTriangle(shape.GetFaceNode(f, 0), shape.GetFaceNode(f, 1), shape.GetFaceNode(f, 2), positions, p,
                           skipTest, xi, eta, zeta))
      return true;
  return false;
}

// The determinant is not consulted here, so a nearly flat element can contain a point for which
// CalculatePointFactors still returns false.
bool TSoilElem2D::ContainsPoint(const TVrkPointRec& p, bool useUpdatedMesh) {
  auto position = [&](int i) -> const TVrkPointRec& {
    return useUpdatedMesh ? Nodes()[i]->UpdatedCoord() : Nodes()[i]->Coord();
  };
  if (!IsCurved())
    return geometry::IsPointOnTriangle(p, Triangle(position(0), position(1), position(2)), kTriangleTolerance);
  const TShapeData& shape = ShapeData();
  for (int f = 0; f < shape.NrFaces(); ++f)
    if (geometry::IsPointOnTriangle(p,
                                    Triangle(position(shape.GetFaceNode(f, 0)), position(shape.GetFaceNode(f, 1)),
                                             position(shape.GetFaceNode(f, 2))),
                                    kTriangleTolerance))
      return true;
  return false;
}

bool TSoilElem2D::CalculatePointFactors(const TVrkPointRec& p, double& xi, double& eta, double& zeta,
                                        bool skipTestingPointInElem, bool useUpdatedMesh) {
  std::array<TVrkPointRec, kMaxShapeNodes> positions;
  const int count = static_cast<int>(Nodes().size());
  for (int i = 0; i < count; ++i) positions[i] = useUpdatedMesh ? Nodes()[i]->UpdatedCoord() : Nodes()[i]->Coord();
  const std::span<const TVrkPointRec> used(positions.data(), static_cast<std::size_t>(count));
  if (IsCurved()) return SearchSubTriangles(used, p, skipTestingPointInElem, xi, eta, zeta);
  // MapPointInTriangle has no determinant test of its own, so the straight path makes it here; the
  // curved path gets it in SearchSubTriangles.
  if (!(Det() > kTriangleTolerance)) return false;
  return MapPointInTriangle(0, 1, 2, used, p, skipTestingPointInElem, xi, eta, zeta);
}

// The curved flag describes the undeformed sides, and a straight side may bend under deformation,
// so the sub-triangles are searched in either case.
bool TSoilElem2D::GetDeformedPointFactors(std::span<const TVrkPointRec> deformPositions, const TVrkPointRec& p,
                                          double& xi, double& eta, double& zeta) {
  return SearchSubTriangles(deformPositions, p, false, xi, eta, zeta);
}

// A right triangle with legs 3 and 4 has area 6 and stores 12. The curved flag is left alone, so
// TestCurved needs its own call.
void TSoilElem2D::CalculateDet() {
  const auto c = Corners(false);
  SetDet(2 * TVrkPointRec::TriArea(c[0], c[1], c[2]));
}

double TSoilElem2D::GetDet(bool isUpdatedMesh) const {
  if (!isUpdatedMesh) return Det();
  const auto c = Corners(true);
  return 2 * TVrkPointRec::TriArea(c[0], c[1], c[2]);
}

// The limit is relative to the side's length: on a side of length 10, a middle node 0.00025 off
// the line at half way changes the unit vector by about 1e-4, which is just the limit.
void TSoilElem2D::TestCurved() {
  static constexpr int kSides[3][3] = {{0, 3, 1}, {1, 4, 2}, {2, 5, 0}};
  for (const auto& side : kSides) {
    if (EdgeBend(Nodes()[side[0]]->Coord(), Nodes()[side[1]]->Coord(), Nodes()[side[2]]->Coord()) > 1e-4) {
      SetIsCurved(true);
      return;
    }
  }
  SetIsCurved(false);
}

double TSoilElem2D::GetLengthQuality(bool isUpdatedMesh) const {
  const auto c = Corners(isUpdatedMesh);
  const double lengths[3] = {TVrkPointRec::Distance(c[0], c[1]), TVrkPointRec::Distance(c[1], c[2]),
                             TVrkPointRec::Distance(c[2], c[0])};
  return MinOverMax(lengths);
}

// Scales the smallest corner angle so that the equilateral triangle's pi/3 scores 1; a smallest
// angle of pi/4 scores 0.75.
double TSoilElem2D::GetAngleQuality(bool isUpdatedMesh) const {
  const auto c = Corners(isUpdatedMesh);
  const double angles[3] = {std::fabs(TVrkPointRec::Angle(c[1] - c[0], c[2] - c[0])),
                            std::fabs(TVrkPointRec::Angle(c[0] - c[1], c[2] - c[1])),
                            std::fabs(TVrkPointRec::Angle(c[0] - c[2], c[1] - c[2]))};
  double smallest = std::min(angles[0], 1e100);
  for (double a : angles) smallest = std::min(smallest, a);
  return smallest * 3 / std::numbers::pi;
}

double TSoilElem2D::GetQQuality(bool isUpdatedMesh) const {
  const auto c = Corners(isUpdatedMesh);
  return TriangleQ(c[0], c[1], c[2]);
}

// ---- TSoilElem2D6Node ----

const TShapeData& TSoilElem2D6Node::ShapeData() const {
  static const TShapeData2DDeformed6Nodes shape;
  return shape;
}

const TShapeData& TSoilElem2D6Node::GetSideShapeData(TModelComponentType sideType) const {
  // The array order must match CheckedSideIndex, which turns the first side into 0.
  static const TShapeData2D6NSide sides[3] = {TShapeData2D6NSide(0), TShapeData2D6NSide(1), TShapeData2D6NSide(2)};
  return sides[CheckedSideIndex(sideType, esSoil_TSide_1, esSoil_TSide_3)];
}

void TSoilElem2D6Node::GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const {
  const int side = static_cast<int>(sideType);
  if (side < esSoil_TSide_1 || side > esSoil_TSide_3)
    throw EModelError("Unexpected side enumeration: " + std::to_string(side));
  // Side 10 reads entry 3 + 10 - 9 = 4 of the shape data. The vector's former content is replaced
  // by this single index, the one GetNodeIds reads.
  nodeIndices.assign(1, ShapeData().GetNodeIndices(3 + side - esSoil_TSide_1));
}

// ---- TSoilElem2D15Node ----

const TShapeData& TSoilElem2D15Node::ShapeData() const {
  static const TShapeData2DDeformed15Nodes shape;
  return shape;
}

const TShapeData& TSoilElem2D15Node::GetSideShapeData(TModelComponentType sideType) const {
  static const TShapeData2D15NSide1 side1;
  static const TShapeData2D15NSide2 side2;
  static const TShapeData2D15NSide3 side3;
  // Each side has a class of its own, so a table of pointers gives the three objects a common
  // index.
  static const TShapeData* const sides[3] = {&side1, &side2, &side3};
  return *sides[CheckedSideIndex(sideType, esSoil_TSide_1, esSoil_TSide_3)];
}

void TSoilElem2D15Node::GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const {
  const int side = static_cast<int>(sideType);
  if (side < esSoil_TSide_1 || side > esSoil_TSide_3) return;
  nodeIndices.assign(1, ShapeData().GetNodeIndices(3 + side - esSoil_TSide_1));
}

}  // namespace vrk::model
