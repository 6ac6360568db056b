/*
 * Implements what structures share (nodes, local axes, stress points, forces, mesh quality and
 * point location), the line-shaped variants, and a list that may or may not own its structures. A
 * point query gathers the node positions and searches faces or line segments for the one holding
 * the point, then interpolates local coordinates there. Nodes start out null and must be set
 * before positions, axes or forces are computed. Stress points must exist before CreateForces,
 * which makes one force entry for each. The list draws a new version number whenever its contents
 * change.
 */
#include "model/structures/structure.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "geometry/math3d.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/mesher_binding.h"
#include "model/mesh/node.h"
#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TMath3D;
using geometry::TVrkPointRec;

namespace {

void CheckIndex(const char* what, int index, int count) {
  if (index < 0 || index >= count)
    throw runtime::EIndexOutOfBounds(std::string(what) + " index " + std::to_string(index) + " is outside 0 to " +
                                     std::to_string(count - 1));
}

std::string StructureName(const TStructure& s) {
  return "structure " + std::to_string(s.ID()) + " of type " + std::to_string(static_cast<int>(s.StructureType()));
}

// GetNode hands an unset node on as null. Code that needs a position or an ID comes through here
// instead, so that an unset node raises an error naming the structure rather than being
// dereferenced.
const TNode& NodeAt(const TStructure& s, int index) {
  const TNode* node = s.GetNode(index);
  if (node == nullptr) throw EModelError("Node " + std::to_string(index) + " of " + StructureName(s) + " is not set");
  return *node;
}

// The position of local node "index" among "coords". The 8-node quadrilateral
// shape data draws its faces around a ninth, centre location that loads of
// eight nodes do not have: it is placed where the 8-node serendipity
// functions put the element's centre (corners are the shape data's node
// indices 0 to 3, middles 4 to 7).
TVrkPointRec PointAt(const TShapeData* shapeData, std::span<const TVrkPointRec> coords, int index, const char* what) {
  const int count = static_cast<int>(coords.size());
  if (index == 8 && count == 8 && shapeData != nullptr && shapeData->NrNodeIndices() == 8) {
    TVrkPointRec centre{};
    // The weights add up to 4 * -0.25 + 4 * 0.5 = 1. For a unit square the corner X values sum to
    // 2 and so do the middle ones, giving -0.5 + 1 = 0.5, the centre.
    for (int k = 0; k < 8; ++k) centre = centre + (k < 4 ? -0.25 : 0.5) * coords[shapeData->GetNodeIndices(k)];
    return centre;
  }
  CheckIndex(what, index, count);
  return coords[static_cast<std::size_t>(index)];
}

// The local coordinates of node "index" of a structure of "nodeCount" nodes.
// Line data of another node count (a 4-node line uses the 2-node data) would
// read past their table; their nodes are spaced evenly, as GetLineShapeArray
// assumes.
TVrkPointRec NodeLocation(const TShapeData& shapeData, int index, int nodeCount) {
  // Node 1 of a 4-node line gets 1 / 3 and node 3 gets 1. A single node gets 0, which avoids
  // dividing by zero.
  const bool isLine = dynamic_cast<const TShapeData1DNodes*>(&shapeData) != nullptr;
  if (isLine && shapeData.NrNodeIndices() != nodeCount)
    return {nodeCount > 1 ? static_cast<double>(index) / (nodeCount - 1) : 0.0, 0, 0};
  return shapeData.GetShapeLocations(index);
}

// Treats each face as the triangle of its first three nodes and takes the first one that holds p.
// The line from corner c0 through p meets the opposite edge at r; local coordinates are
// interpolated along that edge to r, then between c0 and r to p. When no face fits, the result is
// false and xi, eta and zeta are left as they were.
bool SurfacePointFactors(const TShapeData* shapeData, std::span<const TVrkPointRec> coords, const TVrkPointRec& p,
                         double& xi, double& eta, double& zeta) {
  if (shapeData == nullptr) return false;
  for (int face = 0; face < shapeData->NrFaces(); ++face) {
    const int i0 = shapeData->GetFaceNode(face, 0);
    const int i1 = shapeData->GetFaceNode(face, 1);
    const int i2 = shapeData->GetFaceNode(face, 2);
    const TVrkPointRec c0 = PointAt(shapeData, coords, i0, "Face node");
    const TVrkPointRec c1 = PointAt(shapeData, coords, i1, "Face node");
    const TVrkPointRec c2 = PointAt(shapeData, coords, i2, "Face node");
    const double area = TVrkPointRec::TriArea(c0, c1, c2);
    const double parts =
        TVrkPointRec::TriArea(c0, c1, p) + TVrkPointRec::TriArea(c1, c2, p) + TVrkPointRec::TriArea(c2, c0, p);
    // For a point in the triangle the three partial areas add up to the whole; outside it or off
    // its plane they add up to more. The tolerance is an absolute area, not relative to the size
    // of the face.
    if (std::fabs(area - parts) > 1e-5) continue;
    const TVrkPointRec l0 = shapeData->GetShapeLocations(i0);
    // A point on c0 gives no direction for the line below, so it is answered first.
    if (TVrkPointRec::Distance(p, c0) < 1e-10) {
      // The corner's own location: (0, 0, 0) only for the corner at the
      // local origin.
      xi = l0.X;
      eta = l0.Y;
      zeta = l0.Z;
      return true;
    }
    TVrkPointRec r;
    if (!TMath3D::IntersectionOrClosestPoint(c0, p - c0, c2, c2 - c1, r)) continue;
    const double m = TVrkPointRec::Distance(c1, r);
    const double o = TVrkPointRec::Distance(c2, r);
    if (m + o < 1e-10) continue;
    // Each end is weighted by the distance to the other one: with m = 1 and o = 3, r lies a
    // quarter of the way from c1 to c2 and takes 0.25 of i2 and 0.75 of i1.
    const TVrkPointRec localR =
        (m / (m + o)) * shapeData->GetShapeLocations(i2) + (o / (m + o)) * shapeData->GetShapeLocations(i1);
    const double b = TVrkPointRec::Distance(c0, p);
    const double a = TVrkPointRec::Distance(r, p);
    if (a + b < 1e-10) continue;
    // The same weighting from c0 to r. With corners (0, 0), (1, 0), (0, 1) and p = (0.25, 0.25), r
    // is (0.5, 0.5) and a equals b, so p gets half of l0 and half of localR.
    const TVrkPointRec local = (a / (a + b)) * l0 + (b / (a + b)) * localR;
    xi = local.X;
    eta = local.Y;
    zeta = local.Z;
    return true;
  }
  return false;
}

}  // namespace

// ---- TStructure ----

TStructure::TStructure(std::int32_t no, TStructureType strID) : FID(no), FStructureType(strID) {}

TStructure::~TStructure() = default;

TNode* TStructure::GetNode(int index) const {
  CheckIndex("Node", index, NodeCount());
  return FNodes[static_cast<std::size_t>(index)];
}

void TStructure::SetNode(int index, TNode* node) {
  CheckIndex("Node", index, NodeCount());
  FNodes[static_cast<std::size_t>(index)] = node;
}

// Matches by node ID, so another node object with the same ID is found too. GetNormalAtNode
// compares addresses instead.
int TStructure::GetLocalNodeIndex(const TNode* node) const {
  if (node == nullptr) return -1;
  for (int i = 0; i < NodeCount(); ++i)
    if (FNodes[i] != nullptr && FNodes[i]->ID() == node->ID()) return i;
  return -1;
}

std::string TStructure::GetNodeHash() const {
  std::string hash;
  for (int i = 0; i < NodeCount(); ++i) hash += std::to_string(NodeAt(*this, i).ID());
  return hash;
}

geometry::TDoubleAABB TStructure::BoundingBox() const {
  geometry::TDoubleAABB box;
  // Starts inside out, so that the first node alone sets the box. A structure without nodes
  // returns it in that state.
  box.InitializeAsImpossible();
  for (int i = 0; i < NodeCount(); ++i) box.Expand(NodeAt(*this, i).Coord().AsVector3d());
  return box;
}

void TStructure::InitializeLocalCoords() {
  UpdateIsCurved();
  CalculateLocalAxes();
  FLocalCoords.Normalize();
  FLocalCoords.TestValid();
}

void TStructure::InitializeLocalCoords(int elementNr, std::span<const double> localAxes) {
  // Nine numbers per element, three for each axis: element 2 reads positions 18 to 26. A negative
  // number or a table that ends too early falls back to computed axes.
  const std::size_t first = static_cast<std::size_t>(elementNr) * 9;
  if (elementNr < 0 || localAxes.size() < first + 9) {
    InitializeLocalCoords();
    return;
  }
  const double* v = localAxes.data() + first;
  FLocalCoords.Axis1 = {v[0], v[1], v[2]};
  FLocalCoords.Axis2 = {v[3], v[4], v[5]};
  FLocalCoords.Axis3 = {v[6], v[7], v[8]};
  FLocalCoords.Normalize();
  // Supplied axes that fail the test are dropped and computed from the nodes instead.
  if (FLocalCoords.TestValid())
    UpdateIsCurved();
  else
    InitializeLocalCoords();
}

// Node forces are keyed by node ID, stress point forces by position from 0. Existing values are
// lost, and both smoothed sets are left empty.
void TStructure::CreateForces() {
  FForces.Clear();
  for (int i = 0; i < NodeCount(); ++i) FForces.Add(NodeAt(*this, i).ID());
  FSPForces.Clear();
  for (int i = 0; i < NrStressPoints(); ++i) FSPForces.Add(i);
  FSmoothedForces.Clear();
  FSmoothedForcesIgnoringDiscontinuities.Clear();
}

TStructureStressPoint* TStructure::GetStressPoints(int index) const {
  CheckIndex("Stress point", index, NrStressPoints());
  return FStressPoints[static_cast<std::size_t>(index)].get();
}

TStructureForces& TStructure::GetSPForces(int index) { return FSPForces[index]; }

TStructureStressPoint* TStructure::AddStressPoint(std::int32_t id, const TVrkPointRec& coord) {
  // The structure owns the point. The returned pointer survives later additions, since each point
  // is allocated separately, but not ClearStressPoints.
  return FStressPoints.emplace_back(std::make_unique<TStructureStressPoint>(id, coord.X, coord.Y, coord.Z)).get();
}

void TStructure::ClearStressPoints() { FStressPoints.clear(); }

int TStructure::GetLocalStressPointIndex(const TStressPoint* stressPoint) const {
  if (stressPoint == nullptr) return -1;
  for (int i = 0; i < NrStressPoints(); ++i)
    if (FStressPoints[i]->ID() == stressPoint->ID()) return i;
  return -1;
}

bool TStructure::UseStressPoint(const TStressPoint* stressPoint) const {
  // Compares addresses because IDs repeat between structures: CreateBeamStressPoints numbers its
  // points 1 and 2 in each beam, so an ID would match many of them.
  return std::any_of(FStressPoints.begin(), FStressPoints.end(),
                     [&](const auto& sp) { return sp.get() == stressPoint; });
}

TStructureForces* TStructure::GetSPForce(const TStressPoint* stressPoint) {
  // Stress points added after CreateForces have no force entry yet; for those the answer is null,
  // as it is for a point of another structure.
  for (int i = 0; i < NrStressPoints(); ++i)
    if (FStressPoints[i].get() == stressPoint) return i < FSPForces.Count() ? &FSPForces[i] : nullptr;
  return nullptr;
}

TModelComponentType TStructure::GetElementType() const {
  // The 2D plate and geogrid types share the component type of their counterparts. A type not
  // listed gives esNone.
  switch (FStructureType) {
    case fsWDistLoad: return esDistWaterLoad;
    case fsDistLoad: return esDistLoad;
    case fsLineLoad: return esLineLoad;
    case fsPointLoad: return esPointLoad;
    case fsBeam: return esBeam;
    case fsPlate:
    case fsPlate2D: return esPlate;
    case fsPointSupport: return esPointSupport;
    case fsInterface: return esInterface;
    case fsGeoGrid:
    case fsGeoGrid2D: return esGeoGrid;
    case fsHeatpipe: return esHeatpipe;
    case fsEmbeddedPile: return esEmbeddedPile;
    case fsVolumePile: return esVolumePile;
    case fsFixedAnchor: return esFixedNodeAnchor;
    case fsNodeToNodeAnchor: return esNodeToNodeAnchor;
    case fsAnchorGroutBody: return esAnchorGroutBody;
    case fsDrain: return esDrain;
    case fsWell: return esWell;
    case fsPrediscDispl: return esPrescribedDispl;
    case fsHingePoint: return esHingePoint;
    case fsEmbeddedPileRow: return esEmbeddedPileRow;
    default: return esNone;
  }
}

bool TStructure::FindClosestNode(const TVrkPointRec& position, TNode*& node) {
  double xi = 0, eta = 0, zeta = 0;
  // The position has to be accepted by GetPointFactors first; otherwise the caller's node is left
  // unchanged. With true, node can still be null if no node is set. On equal distances the node
  // with the lower index wins.
  if (!GetPointFactors(position, xi, eta, zeta)) return false;
  node = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (TNode* candidate : FNodes) {
    if (candidate == nullptr) continue;
    const double d = TVrkPointRec::Distance(candidate->Coord(), position);
    if (d < best) {
      best = d;
      node = candidate;
    }
  }
  return true;
}

std::string TStructure::ToString() const {
  return std::to_string(FID) + "_" + StructureTypeCaptions()[FStructureType] + "\r\n" + FLocalCoords.ToString();
}

std::int32_t TStructure::GetConnec(int index) const { return NodeAt(*this, index).ID(); }

void TStructure::SetNrNodes(int count) {
  if (count < 0) throw EModelError("Negative node count " + std::to_string(count) + " for " + StructureName(*this));
  // Growing keeps the present nodes and adds null ones at the end; shrinking drops nodes from the
  // end.
  FNodes.resize(static_cast<std::size_t>(count), nullptr);
}

bool TStructure::UseNode(std::int32_t nodeID, bool) const {
  return std::any_of(FNodes.begin(), FNodes.end(), [&](const TNode* n) { return n != nullptr && n->ID() == nodeID; });
}

void TStructure::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const {
  n1 = n2 = n3 = n4 = 0;
}

// The same normal everywhere, whatever the local coordinates. T2DLinearStructure overrides this
// with its second axis or, on a circle, the radial direction.
TVrkPointRec TStructure::GetNormalAt(double, double, double) const { return FLocalCoords.Axis3; }

TVrkPointRec TStructure::GetNormalAtNode(const TNode* node) const {
  const TShapeData* shapeData = ShapeData();
  for (int i = 0; i < NodeCount(); ++i) {
    if (FNodes[i] != node || node == nullptr) continue;
    if (shapeData == nullptr) break;
    const TVrkPointRec location = NodeLocation(*shapeData, i, NodeCount());
    return GetNormalAt(location.X, location.Y, location.Z);
  }
  // Reached for a null node, for one that is not part of this structure, and when there is no
  // shape data.
  return TVrkPointRec::UnitZ();
}

// The span points into the caller's buffer, so it is valid only while that buffer lives and is not
// reused. An unset node raises an error.
std::span<const TVrkPointRec> TStructure::NodeCoords(TNodeCoordBuffer& buffer) const {
  // Point look-ups run per query point: structures of up to 16 nodes (all
  // the kinds there are) gather their positions without allocating.
  const int n = NodeCount();
  TVrkPointRec* target = buffer.Small.data();
  if (n > static_cast<int>(buffer.Small.size())) {
    buffer.Large.resize(static_cast<std::size_t>(n));
    target = buffer.Large.data();
  }
  for (int i = 0; i < n; ++i) target[i] = NodeAt(*this, i).Coord();
  return {target, static_cast<std::size_t>(n)};
}

// Gives the corners of a 6-node triangle, taken from the first three node indices of its shape
// data. Anything else returns false, which the length, angle and Q measures turn into 0.
bool TStructure::CornerSides(bool isUpdatedMesh, TVrkPointRec corners[3]) const {
  const TShapeData* shapeData = ShapeData();
  if (shapeData == nullptr || shapeData->NrNodeIndices() != 6) return false;
  for (int k = 0; k < 3; ++k) {
    const TNode& node = NodeAt(*this, shapeData->GetNodeIndices(k));
    corners[k] = isUpdatedMesh ? node.UpdatedCoord() : node.Coord();
  }
  return true;
}

double TStructure::GetLengthQuality(bool isUpdatedMesh) const {
  TVrkPointRec p[3];
  if (!CornerSides(isUpdatedMesh, p)) return 0;
  const double a = TVrkPointRec::Distance(p[0], p[1]);
  const double b = TVrkPointRec::Distance(p[1], p[2]);
  const double c = TVrkPointRec::Distance(p[2], p[0]);
  // Shortest over longest side: 1 for an equilateral triangle, 3 / 5 = 0.6 for sides 3, 4 and 5.
  return std::min({a, b, c}) / std::max({a, b, c});
}

double TStructure::GetAngleQuality(bool isUpdatedMesh) const {
  TVrkPointRec p[3];
  if (!CornerSides(isUpdatedMesh, p)) return 0;
  double smallest = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; ++k) {
    const TVrkPointRec& at = p[k];
    const double angle = std::fabs(TVrkPointRec::Angle(p[(k + 1) % 3] - at, p[(k + 2) % 3] - at));
    smallest = std::min(smallest, angle);
  }
  // Scaled by the 60 degrees of an equilateral triangle, which scores 1. A right triangle with two
  // equal sides has a smallest angle of 45 degrees and scores 0.75.
  return smallest * 3 / std::numbers::pi;
}

double TStructure::GetQQuality(bool isUpdatedMesh) const {
  TVrkPointRec p[3];
  if (!CornerSides(isUpdatedMesh, p)) return 0;
  const double a = TVrkPointRec::Distance(p[0], p[1]);
  const double b = TVrkPointRec::Distance(p[1], p[2]);
  const double c = TVrkPointRec::Distance(p[2], p[0]);
  // Is 1 for equal sides and falls to 0 as the corners approach one line. Sides 3, 4 and 5 give 6
  // * 4 * 2 / 60 = 0.8.
  return (b + c - a) * (c + a - b) * (a + b - c) / (a * b * c);
}

double TStructure::GetQualitySICN(bool isUpdatedMesh) const {
  const TShapeData* shapeData = ShapeData();
  // An unsuitable element gives -1 here, not the 0 of the other three measures.
  if (shapeData == nullptr || shapeData->NrNodeIndices() != 6) return -1;
  std::array<double, 18> coordinates{};
  for (int k = 0; k < 6; ++k) {
    const TNode& node = NodeAt(*this, shapeData->GetNodeIndices(k));
    const TVrkPointRec& c = isUpdatedMesh ? node.UpdatedCoord() : node.Coord();
    // Packed as X, Y, Z per node in shape data order: node 2 fills positions 6 to 8.
    coordinates[3 * k] = c.X;
    coordinates[3 * k + 1] = c.Y;
    coordinates[3 * k + 2] = c.Z;
  }
  return MesherSICNQualityOf6NodedTriangle(coordinates);
}

bool TStructure::CalcPointFactors(const TVrkPointRec& p, double& xi, double& eta, double& zeta) const {
  // Tested before the positions are gathered, so a structure without shape data returns false even
  // if some nodes are unset.
  if (ShapeData() == nullptr) return false;
  TNodeCoordBuffer buffer;
  return SurfacePointFactors(ShapeData(), NodeCoords(buffer), p, xi, eta, zeta);
}

bool TStructure::CalcPointFactorsInCoords(std::span<const TVrkPointRec> coords, const TVrkPointRec& p, double& xi,
                                          double& eta, double& zeta) const {
  return SurfacePointFactors(ShapeData(), coords, p, xi, eta, zeta);
}

bool TStructure::CalcLinePointFactors(const TVrkPointRec& p, double& xi, double& eta, double& zeta) const {
  TNodeCoordBuffer buffer;
  return CalcLinePointFactorsInCoords(NodeCoords(buffer), p, xi, eta, zeta);
}

bool TStructure::CalcLinePointFactorsInCoords(std::span<const TVrkPointRec> coords, const TVrkPointRec& p, double& xi,
                                              double& eta, double& zeta) const {
  // Unlike the surface search, this clears the results even when it then returns false. Only xi is
  // ever filled in for a line.
  xi = eta = zeta = 0;
  const int n = NodeCount();
  const TShapeData& shapeData = ShapeData() ? *ShapeData() : LineShapeDataFor(n);
  for (int i = 0; i + 1 < n; ++i) {
    const TVrkPointRec a0 = PointAt(nullptr, coords, i, "Node position");
    const TVrkPointRec a1 = PointAt(nullptr, coords, i + 1, "Node position");
    const double c = TVrkPointRec::Distance(a0, a1);
    const double b = TVrkPointRec::Distance(p, a0);
    const double a = TVrkPointRec::Distance(p, a1);
    // The point lies on the segment when its distances to both ends add up to the segment's
    // length. Skipping segments of almost no length also keeps a + b, which is at least c, from
    // being zero in the division below.
    if (c < 1e-10 || std::fabs(c - b - a) > 1e-5) continue;
    // For a 4-node line with nodes at 0, 1, 2 and 3 and p at 1.5, the second segment matches with
    // a = b = 0.5, so xi is halfway between 1/3 and 2/3: 0.5.
    xi = a / (a + b) * NodeLocation(shapeData, i, n).X + b / (a + b) * NodeLocation(shapeData, i + 1, n).X;
    return true;
  }
  return false;
}

TShapeArray TStructure::GetLineShapeArray(double x) const {
  const int n = NodeCount();
  // The result array is of fixed size, so more nodes than it holds must be refused before the loop
  // writes to it.
  if (n > kMaxShapeNodes)
    throw EModelError("A line shape array takes at most 15 nodes; " + StructureName(*this) + " has " +
                      std::to_string(n));
  TShapeArray result{};
  for (int i = 0; i < n; ++i) {
    // Linear interpolation between evenly spaced nodes, with v the distance from node i counted in
    // segments. With 3 nodes and x = 0.25, v is 0.5, -0.5 and -1.5, giving 0.5, 0.5 and 0. For x
    // from 0 to 1 the values add up to 1.
    const double v = x * (n - 1) - i;
    result[i] = std::fabs(v) > 1 ? 0.0 : (v > 0 ? 1 - v : v + 1);
  }
  return result;
}

// ---- shared shape arrays ----

TShapeArray GetTriangle6ElementShapeArray(double xi, double eta) {
  return CalculateShapeFunctions(set2DTriangle6Nodes, xi, eta, 1 - xi - eta);
}

TShapeArray GetTriangle6ShapeArray(double xi, double eta) {
  // Element order lists the three corners, then the three middles. This order walks around the
  // edge, so position 1 takes element value 3, the middle after the first corner.
  static constexpr int kOrder[6] = {0, 3, 1, 4, 2, 5};
  const TShapeArray element = GetTriangle6ElementShapeArray(xi, eta);
  TShapeArray result{};
  for (int i = 0; i < 6; ++i) result[i] = element[kOrder[i]];
  return result;
}

TShapeArray GetPointShapeArray() {
  TShapeArray result{};
  result[0] = 1.0;
  return result;
}

const TShapeData& LineShapeDataFor(int nodeCount) {
  // Built once on first use and kept until the program ends, so callers may hold on to the
  // reference. Any count other than 3 or 5 gets the 2-node data.
  static const TShapeData1D2Nodes line2;
  static const TShapeData1D3Nodes line3;
  static const TShapeData1D5Nodes line5;
  if (nodeCount == 3) return line3;
  if (nodeCount == 5) return line5;
  return line2;
}

// ---- TLinearStructure ----

TLinearStructure::TLinearStructure(std::int32_t no, int nrNodes, TStructureType strID) : TStructure(no, strID) {
  SetNrNodes(nrNodes);
}

void TLinearStructure::CalculateLength() {
  FLength = 0;
  // Adds the straight distances between neighbouring nodes, so a curved line is measured along its
  // chords. Fewer than two nodes give 0.
  for (int i = 0; i + 1 < NodeCount(); ++i)
    FLength += TVrkPointRec::Distance(NodeAt(*this, i).Coord(), NodeAt(*this, i + 1).Coord());
}

void TLinearStructure::CreateBeamStressPoints() {
  if (NodeCount() < 3)
    throw EModelError("Gauss stress points need three nodes; " + StructureName(*this) + " has " +
                      std::to_string(NodeCount()));
  // This is 1 / sqrt(3), the position of the two-point Gauss rule measured from the middle node,
  // which must be node 1. With nodes at 0, 1 and 2 the points land near 0.423 and 1.577.
  constexpr double kGauss = 0.5773502691896257;
  ClearStressPoints();
  const TVrkPointRec& n0 = NodeAt(*this, 0).Coord();
  const TVrkPointRec& n1 = NodeAt(*this, 1).Coord();
  const TVrkPointRec& n2 = NodeAt(*this, 2).Coord();
  AddStressPoint(1, n1 + kGauss * (n0 - n1));
  AddStressPoint(2, n1 + kGauss * (n2 - n1));
}

void TLinearStructure::InitializeUpdatedStressPoints() {
  // Does nothing until both stress points exist. The order and the factor must match
  // CreateBeamStressPoints, or the updated positions would belong to the wrong points.
  if (NrStressPoints() < 2 || NodeCount() < 3) return;
  constexpr double kGauss = 0.5773502691896257;
  const TVrkPointRec& n0 = NodeAt(*this, 0).UpdatedCoord();
  const TVrkPointRec& n1 = NodeAt(*this, 1).UpdatedCoord();
  const TVrkPointRec& n2 = NodeAt(*this, 2).UpdatedCoord();
  GetStressPoints(0)->SetUpdatedCoord(n1 + kGauss * (n0 - n1));
  GetStressPoints(1)->SetUpdatedCoord(n1 + kGauss * (n2 - n1));
}

void TLinearStructure::SetLocalAxesFromPoints(const TVrkPointRec& p1, const TVrkPointRec& p2) {
  TStructureCoordSystem& axes = LocalCoords();
  axes.Location = p1;
  axes.Axis1 = (p2 - p1).Normalized();
  // Only a helper that must not be parallel to Axis1: the Y direction serves when Axis1 has no Y
  // part, the X direction otherwise.
  axes.Axis2 = std::fabs(axes.Axis1.Y) < 1e-10 ? TVrkPointRec{0, -1, 0} : TVrkPointRec{1, 0, 0};
  axes.Axis3 = TVrkPointRec::Cross(axes.Axis1, axes.Axis2);
  // Replaces the helper by a vector at right angles to both other axes. These two can be shorter
  // than 1: Axis1 = (0.6, 0.8, 0) gives Axis3 = (0, 0, -0.8). InitializeLocalCoords normalizes
  // them afterwards.
  axes.Axis2 = TVrkPointRec::Cross(axes.Axis3, axes.Axis1);
}

void TLinearStructure::CalculateLocalAxes() {
  if (NodeCount() == 0) return;
  SetLocalAxesFromPoints(NodeAt(*this, 0).Coord(), NodeAt(*this, NodeCount() - 1).Coord());
}

// ---- T2DLinearStructure ----

void T2DLinearStructure::CalculateLocalAxes() {
  if (NodeCount() == 0) return;
  const TVrkPointRec& first = NodeAt(*this, 0).Coord();
  const TVrkPointRec& last = NodeAt(*this, NodeCount() - 1).Coord();
  TStructureCoordSystem& axes = LocalCoords();
  axes.Location = TVrkPointRec::Average(first, last);
  axes.Axis1 = last - first;
  // Axis1 turned a quarter counterclockwise in the XY plane: (3, 4, 0) gives (-4, 3, 0).
  axes.Axis2 = {-axes.Axis1.Y, axes.Axis1.X, 0};
  axes.Axis3 = TVrkPointRec::UnitZ();
  axes.Axis1.Normalize();
  axes.Axis2.Normalize();
}

TVrkPointRec T2DLinearStructure::GetNormalAt(double xi, double, double) const {
  const int n = NodeCount();
  if (!LocalCoords().IsCircle || n < 2) return LocalCoords().Axis2;
  int k = static_cast<int>(xi * (n - 1));
  // At xi = 1 the product is n - 1, which has no segment after it; the clamp picks the last
  // segment with t = 1. With 3 nodes, xi = 0.6 gives 1.2, so k = 1 and t = 0.2.
  k = std::clamp(k, 0, n - 2);
  const double t = xi * (n - 1) - k;
  const TVrkPointRec point = (1 - t) * NodeAt(*this, k).Coord() + t * NodeAt(*this, k + 1).Coord();
  // For a circular structure Location is taken as the centre, so the normal points outward along
  // the radius.
  return (point - LocalCoords().Location).Normalized();
}

// ---- TStructureList ----

TStructureList::~TStructureList() { Clear(); }

std::uint64_t TStructureList::NextVersion() {
  static std::atomic<std::uint64_t> last{0};
  // One counter serves all lists, so no number is handed out twice. Relaxed order is enough
  // because only uniqueness matters, not the order of other memory accesses.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TStructureList::TStructureList(TStructureList&& other) noexcept
    : FItems(std::move(other.FItems)), FOwnsObjects(other.FOwnsObjects) {
  // The source must end up empty, or both lists would delete the same structures when they own
  // them.
  other.FItems.clear();
  other.FVersion = NextVersion();
}

TStructure* TStructureList::Items(int index) const {
  CheckIndex("Structure", index, Count());
  return FItems[static_cast<std::size_t>(index)];
}

TStructure* TStructureList::Add(TStructure* structure) {
  // An owning list takes over the structure and deletes it in Clear or RemoveFromList, so it must
  // not be added to a second owning list.
  FItems.push_back(structure);
  FVersion = NextVersion();
  return structure;
}

void TStructureList::Clear() {
  if (FOwnsObjects)
    for (TStructure* s : FItems) delete s;
  FItems.clear();
  FVersion = NextVersion();
}

TStructure* TStructureList::FindElement(TStructureType structureType, std::int32_t structureNr) const {
  return FindStructure(FItems, structureType, structureNr);
}

TStructure* TStructureList::GetStructuresUsingStressPoint(const TStressPoint* stressPoint) const {
  for (TStructure* s : FItems)
    if (s->UseStressPoint(stressPoint)) return s;
  return nullptr;
}

TStructureList TStructureList::CreateStructureListUsingNode(std::int32_t nodeID) const {
  // Made without ownership: the structures stay with their present owner, and the result must not
  // be used after they are deleted.
  TStructureList result(false);
  for (TStructure* s : FItems)
    if (s->UseNode(nodeID, false)) result.Add(s);
  return result;
}

void TStructureList::RemoveFromList(TStructureType elementType) {
  std::vector<TStructure*> kept;
  // Keeps the order of the remaining structures. An owning list deletes the removed ones, so
  // pointers to them held elsewhere must no longer be used.
  for (TStructure* s : FItems) {
    if (s->StructureType() != elementType)
      kept.push_back(s);
    else if (FOwnsObjects)
      delete s;
  }
  FItems = std::move(kept);
  FVersion = NextVersion();
}

bool TStructureList::HasVisibleStructures() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const TStructure* s) {
    // Goes by type alone; whether a structure is enabled plays no part.
    switch (s->StructureType()) {
      case fsBeam:
      case fsPlate:
      case fsEmbeddedPile:
      case fsVolumePile:
      case fsNodeToNodeAnchor:
      case fsAnchorGroutBody: return true;
      default: return false;
    }
  });
}

std::int32_t TStructureList::GetNrChains() const {
  std::int32_t result = 0;
  // The highest chain number, not a count of different chains: chains 1 and 5 give 5. An empty
  // list gives 0.
  for (const TStructure* s : FItems) result = std::max(result, s->ChainNo());
  return result;
}

namespace {

template <typename F>
void ForChains(const std::vector<TStructure*>& items, std::span<const std::int32_t> values, F f) {
  for (TStructure* s : items) {
    const std::int32_t chain = s->ChainNo();
    // Chain 1 reads the first value. Structures with chain 0 or less, or beyond the end of the
    // values, are left as they are.
    if (chain >= 1 && static_cast<std::size_t>(chain) <= values.size())
      f(*s, values[static_cast<std::size_t>(chain - 1)]);
  }
}

}  // namespace

void TStructureList::EnableByChain(std::span<const std::int32_t> chainEnabled) {
  // Only the exact value 1 enables; any other value disables.
  ForChains(FItems, chainEnabled, [](TStructure& s, std::int32_t v) { s.SetEnabled(v == 1); });
}

void TStructureList::SetMatByChain(std::span<const std::int32_t> chainMat) {
  ForChains(FItems, chainMat, [](TStructure& s, std::int32_t v) { s.SetMaterialID(v); });
}

void TStructureList::SetEnableMatByChain(std::span<const std::int32_t> chainMat) {
  ForChains(FItems, chainMat, [](TStructure& s, std::int32_t v) {
    // The sign carries the enabled state and the size the material: 7 gives material 7 enabled, -7
    // material 7 disabled, 0 material 0 disabled. The lowest 32-bit value has no positive
    // counterpart, so std::abs would overflow on it; it becomes the highest value instead.
    const std::int32_t material =
        v == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(v);
    s.SetMaterialID(material);
    s.SetEnabled(v > 0);
  });
}

void TStructureList::CreateForces() {
  for (TStructure* s : FItems) s->CreateForces();
}

std::map<std::int32_t, std::vector<TStructure*>> TStructureList::CreateChainDictionary() const {
  std::map<std::int32_t, std::vector<TStructure*>> result;
  // Structures without a positive chain number are grouped too, under the number they have. Within
  // a chain the list's order is kept.
  for (TStructure* s : FItems) result[s->ChainNo()].push_back(s);
  return result;
}

TStructure* FindStructure(std::span<TStructure* const> list, TStructureType structureType, std::int32_t id) {
  // Null entries are skipped, and the first match wins if a type and ID occur twice.
  for (TStructure* s : list)
    if (s != nullptr && s->StructureType() == structureType && s->ID() == id) return s;
  return nullptr;
}

}  // namespace vrk::model
