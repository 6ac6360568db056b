/*
 * Builds the surface in one walk over the soil elements, in which each unfiltered wedge can add
 * triangles from its volume, from a water load on its top face and from the face it shares with
 * the wedge above. Points go through AddHashedPoint, so neighbouring pieces that meet at identical
 * points share one index in the base class's list. The volume and water-load steps gather such
 * indices per linear sub-shape and hand them to AddPolygon, while the shared-face step appends its
 * triangles directly. The hash lives only from StartPointHash to the end of InitializeSurface, and
 * the steps in between depend on it.
 */
#include "results/datamodel/phreatic_surface_wedge.h"

#include <algorithm>
#include <cmath>

#include "geometry/box.h"
#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"

namespace vrk::results {

using geometry::TVrkPointRec;
using model::TSoilElem3DWedge;

namespace phreatic_wedge_detail {

// Edge e (1 to 39) as two cut node numbers (1 to 18).
constexpr int kEdges[40][2] = {{0, 0},   {1, 7},   {7, 2},   {2, 8},   {8, 3},   {3, 9},   {9, 1},   {7, 8},
                               {8, 9},   {9, 7},   {4, 13},  {13, 5},  {5, 14},  {14, 6},  {6, 15},  {15, 4},
                               {13, 14}, {14, 15}, {15, 13}, {10, 17}, {17, 11}, {11, 18}, {18, 12}, {12, 16},
                               {16, 10}, {17, 18}, {18, 16}, {16, 17}, {7, 17},  {17, 13}, {2, 11},  {11, 5},
                               {8, 18},  {18, 14}, {3, 12},  {12, 6},  {9, 16},  {16, 15}, {1, 10},  {10, 4}};

// The eight linear sub-wedges, each as its nine edges.
constexpr int kSubWedges[8][9] = {{11, 12, 16, 20, 21, 25, 29, 31, 33}, {17, 13, 14, 26, 22, 23, 37, 33, 35},
                                  {10, 18, 15, 19, 27, 24, 39, 29, 37}, {16, 17, 18, 25, 26, 27, 29, 33, 37},
                                  {20, 21, 25, 2, 3, 7, 28, 30, 32},    {26, 22, 23, 8, 4, 5, 36, 32, 34},
                                  {19, 27, 24, 1, 9, 6, 38, 28, 36},    {25, 26, 27, 7, 8, 9, 28, 32, 36}};

// Positions 1 to 6 around the top face of an element, and around the
// bottom face of the element on top, as node numbers.
constexpr int kTopFace[6] = {4, 15, 6, 14, 5, 13};
constexpr int kBottomFaceAbove[6] = {1, 7, 2, 8, 3, 9};
// The four linear sub-triangles of a face, as positions (one-based).
constexpr int kSubTriangles[4][3] = {{1, 2, 6}, {2, 4, 6}, {2, 3, 4}, {4, 5, 6}};

// An edge state holds either one of these markers or a point index. Indices start at 0, so both
// markers have to stay negative and distinct.
constexpr int kNotComputed = -2;
constexpr int kNotCut = -1;
constexpr double kZeroPressure = 1e-10;

// Pressures of tiny size become exactly 0, so -5e-11 is treated as 0 and not as negative. The
// later sign tests then agree on which nodes lie on the surface.
double Clean(double pressure) { return std::fabs(pressure) < kZeroPressure ? 0.0 : pressure; }

// Needs one end below zero: (-2, 3) and (-2, 0) pass, while (0, 3), (0, 0) and (-2, -3) do not. A
// face of zeros between a negative and a positive sub-wedge is therefore found from the negative
// side only, not twice.
bool ChangesSign(double pa, double pb) { return (pa < 0 || pb < 0) && pa * pb <= 0; }

// The XZ-projected cross product of (Q - P) and (R - P).
double CrossXZ(const TVrkPointRec& p, const TVrkPointRec& q, const TVrkPointRec& r) {
  // Twice the signed area of the projected triangle; Y plays no part. For P (0, 0), Q (1, 0) and R
  // (0, 1) in (X, Z) it is 1, with Q and R swapped it is -1, and it is 0 for points in line.
  return (q.X - p.X) * (r.Z - p.Z) - (r.X - p.X) * (q.Z - p.Z);
}

void AddUnique(std::vector<std::int32_t>& list, std::int32_t index) {
  if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

// The point where the free water on the edge from A to B meets the ground,
// moved horizontally (XZ) from A and raised in Y; false when there is none.
bool WaterCrossing(const TVrkPointRec& a, double hA, const TVrkPointRec& b, double hB, TVrkPointRec& result) {
  // Horizontal length only, since the result is placed by its fraction of this length. A vertical
  // edge has none and would lead to a division by zero.
  const double length = std::hypot(b.X - a.X, b.Z - a.Z);
  if (length == 0) return false;
  const double d = std::fabs(b.Y - a.Y);
  double s, r;
  // On level ground the crossing is simply the end without water: A when its head is 0, otherwise
  // B.
  if (d == 0) {
    s = hA == 0 ? 0 : length;
    r = 0;
  } else if (a.Y > b.Y) {
    if (!(hB > 0)) return false;
    // Water at B that stands higher than the level at A covers the whole slope, so the point is A
    // itself.
    if (hB + b.Y > hA + a.Y) {
      s = 0;
      r = 0;
    } else {
      // The height r is relative to A and negative here. With hA = 0, hB = 1, a drop of 4 and a
      // length of 8, r is -3 and s is 6: the ground has fallen by 3 there, which is the water
      // level at B.
      r = hA + hB - d;
      s = std::fabs(r) * length / d;
    }
  } else {
    if (!(hA > 0)) return false;
    if (hA + a.Y > hB + b.Y) {
      r = d;
      s = length;
    } else {
      // The rising counterpart: with hA = 1, hB = 0, a rise of 4 and a length of 8, r is 1 and s
      // is 2, where the ground reaches the water level of A.
      r = hA + hB;
      s = length * r / d;
    }
  }
  result = {a.X + (b.X - a.X) * s / length, a.Y + r, a.Z + (b.Z - a.Z) * s / length};
  return true;
}

}  // namespace phreatic_wedge_detail

namespace pwd = phreatic_wedge_detail;

// Replaces any earlier hash by an empty one. Points appended before this call stay in the surface
// but are no longer found for reuse.
void TPhreaticSurfaceWedge::StartPointHash(const geometry::TBox& bounds) {
  FStaticHash = std::make_unique<geometry::TVrkPointHash>(bounds.MinX(), bounds.MaxX(), bounds.MinY(), bounds.MaxY(),
                                                          bounds.MinZ(), bounds.MaxZ());
}

std::int32_t TPhreaticSurfaceWedge::AddHashedPoint(const TVrkPointRec& p) {
  geometry::TIntegerList* bucket = FStaticHash->Leaf(p.X, p.Y, p.Z);
  const geometry::TVrkPoint point(p.X, p.Y, p.Z);
  for (int i = 0; i < bucket->Count(); ++i) {
    const TVrkPointRec& q = Coordinates()[static_cast<std::size_t>((*bucket)[i])];
    if (point.IsIdenticalTo(geometry::TVrkPoint(q.X, q.Y, q.Z))) return (*bucket)[i];
  }
  // The bucket stores the index and not the coordinates, so the lookup above reads the position
  // back from the surface's own list.
  const std::int32_t index = AppendPoint(p);
  bucket->Add(index);
  return index;
}

void TPhreaticSurfaceWedge::InitializeSurface(const geometry::TBox& geometryBounds) {
  // Clear and a new hash belong together: a hash kept from an earlier surface would hand out
  // indices of points that are gone.
  Clear();
  StartPointHash(geometryBounds);
  for (model::TSoilElem* item : FDataModel.SoilElementList()) {
    auto* element = dynamic_cast<TSoilElem3DWedge*>(item);
    if (element == nullptr || element->IsFiltered()) continue;
    const model::TCluster* cluster = element->Cluster();
    const bool userDefined = cluster != nullptr && cluster->PhreaticSurfaceType() == model::psUserDefinedPhreaticLevel;
    if (HasPorousMaterial(cluster) && (element->IsActive() || userDefined)) CutVolume(*element);
    // Null when there is no neighbour on that side or it is not a wedge; both cases skip the
    // shared-face step below.
    auto* above = dynamic_cast<TSoilElem3DWedge*>(element->GetAdjacentElement(model::esSoil_Tr_Rear));
    if (element->IsActive()) {
      const bool aboveUserDefined = above != nullptr && above->Cluster() != nullptr &&
                                    above->Cluster()->PhreaticSurfaceType() == model::psUserDefinedPhreaticLevel;
      // A user-defined level in the element above suppresses only the water-load faces. The shared
      // face is examined either way.
      if (!aboveUserDefined)
        if (model::TStructure* load = WaterLoadOnTopFace(*element)) AddWaterLoadFaces(*element, *load);
      if (above != nullptr) AddTopFacePieces(*element, *above);
    }
  }
  FStaticHash.reset();
}

void TPhreaticSurfaceWedge::CutVolume(TSoilElem3DWedge& element) {
  constexpr int kNumbers = TSoilElem3DWedge::kCutNodeCount;
  // Per cut node number: the raw entry, the node that stands for it, its
  // ID, pressure and position.
  std::array<std::int32_t, kNumbers + 1> raw{}, id{};
  std::array<double, kNumbers + 1> pressure{};
  std::array<TVrkPointRec, kNumbers + 1> position{};
  for (int n = 1; n <= kNumbers; ++n) {
    raw[n] = element.WedgeConnectivity(n);
    // Several cut node numbers can resolve to the same node in a collapsed wedge, which is why
    // edges are later compared by node ID and not by number.
    model::TNode& node = *element.Nodes()[static_cast<std::size_t>(TSoilElem3DWedge::StandInNodeNumber(n) - 1)];
    id[n] = node.ID();
    pressure[n] = pwd::Clean(NodePressure(element, node));
    position[n] = NodePosition(node);
  }

  // The sign decides: zero and positive pressures count as dry, negative ones as wet. Numbers
  // without a positive raw entry have no say.
  int wet = 0, dry = 0;
  for (int n = 1; n <= kNumbers; ++n) {
    if (raw[n] <= 0) continue;
    if (element.Degenerated() && std::find(raw.begin() + 1, raw.begin() + n, raw[n]) != raw.begin() + n) continue;
    (pressure[n] >= 0 ? dry : wet) += 1;
  }
  // Both kinds are needed for a cut. An element with only zeros and positive values stops here,
  // whereas zeros beside negative values go on.
  if (wet == 0 || dry == 0) return;

  // Shared by all eight sub-wedges, so an edge that belongs to several of them is cut once and its
  // point index reused. Slot 0 is unused because edges count from 1.
  std::array<int, 40> state;
  state.fill(pwd::kNotComputed);
  if (element.Degenerated()) {
    auto notCut = [&state](std::initializer_list<int> edges) {
      for (int e : edges) state[static_cast<std::size_t>(e)] = pwd::kNotCut;
    };
    // The marker sits at the mid-height number of the collapsed side. For number 16 that is the
    // side of corners 3 and 1, so its half edges 3-9, 9-1, 6-15 and 15-4 are ruled out before any
    // cutting.
    if (raw[16] == TSoilElem3DWedge::kCollapsedSide31)
      notCut({5, 6, 14, 15});
    else if (raw[17] == TSoilElem3DWedge::kCollapsedSide12)
      notCut({1, 2, 10, 11});
    else if (raw[18] == TSoilElem3DWedge::kCollapsedSide23)
      notCut({3, 4, 12, 13});
  }
  // Equal IDs mean that both ends are the same node, so the edge has no extent to cut.
  auto cuttable = [&](int e) {
    const int a = pwd::kEdges[e][0], b = pwd::kEdges[e][1];
    return id[a] > 0 && id[b] > 0 && id[a] != id[b] && pwd::ChangesSign(pressure[a], pressure[b]);
  };
  // The cut point of edge e (its index, -1 when none) and the ID of the node
  // it hit (0 when it lies between the ends).
  auto cutEdge = [&](int e, std::int32_t& hitID) -> std::int32_t {
    hitID = 0;
    if (!cuttable(e)) return -1;
    const int a = pwd::kEdges[e][0], b = pwd::kEdges[e][1];
    const double pa = std::fabs(pressure[a]), pb = std::fabs(pressure[b]);
    // The sum cannot be 0, because ChangesSign demands a negative end. Pressures -2 and 6 give t =
    // 0.25, a quarter of the way from a to b; -2 and 0 give t = 1, a hit on b.
    double t = pa / (pa + pb);
    // Snapping to the ends makes the exact comparisons below work, so a near hit takes the node's
    // own position and reports its ID.
    if (std::fabs(t - 1) < 1e-10) t = 1;
    if (std::fabs(t) < 1e-10) t = 0;
    if ((position[b] - position[a]).GetVectorLength() <= 1e-10) return -1;
    if (t == 0) {
      hitID = id[a];
      return AddHashedPoint(position[a]);
    }
    if (t == 1) {
      hitID = id[b];
      return AddHashedPoint(position[b]);
    }
    return AddHashedPoint(position[a] + t * (position[b] - position[a]));
  };

  for (const auto& subWedge : pwd::kSubWedges) {
    std::vector<std::int32_t> list;
    for (int e : subWedge) {
      // A reference, so the assignments below record the result for the sub-wedges still to come.
      int& s = state[static_cast<std::size_t>(e)];
      if (s == pwd::kNotComputed) {
        std::int32_t hitID;
        const std::int32_t r = cutEdge(e, hitID);
        if (r < 0) {
          s = pwd::kNotCut;
          continue;
        }
        list.push_back(r);
        if (hitID == 0) {
          s = r;
          continue;
        }
        // Every edge that meets at the hit node shares its point.
        for (int other = 1; other <= 39; ++other) {
          int& os = state[static_cast<std::size_t>(other)];
          // Edges settled earlier keep their result, including those ruled out for a collapsed
          // side.
          if (os != pwd::kNotComputed) continue;
          if (id[pwd::kEdges[other][0]] != hitID && id[pwd::kEdges[other][1]] != hitID) continue;
          // Touching the hit node is not enough: if that node has pressure 0, an edge to a node at
          // -4 takes the point, but one to a node at 5 is marked as not cut.
          os = cuttable(other) ? r : pwd::kNotCut;
        }
        if (s == pwd::kNotComputed) s = r;
      } else if (s >= 0) {
        // Several edges of a sub-wedge can carry the same point after a node hit, and the polygon
        // needs it once.
        pwd::AddUnique(list, s);
      }
    }
    // One or two points mean that the surface merely touches this sub-wedge at a corner or along a
    // line, which leaves no area.
    if (list.size() > 2) AddPolygon(std::move(list));
  }
}

void TPhreaticSurfaceWedge::AddPolygon(std::vector<std::int32_t> list) {
  const int count = static_cast<int>(list.size());
  if (count < 3) return;
  if (count == 3) {
    AppendTriangle(list[0], list[1], list[2]);
    return;
  }
  // The reference stays valid because nothing in this method appends points. It reads the list as
  // it stands, so it serves only until the list is reordered below.
  auto point = [&](int i) -> const TVrkPointRec& {
    return Coordinates()[static_cast<std::size_t>(list[static_cast<std::size_t>(i)])];
  };
  // The pivot: the first point that is not collinear with another pair.
  int c = 0, j = 0;
  // Two points in line with the pivot have a cross product of about 0 and could not be ranked
  // against each other, hence the search for a better pivot.
  while (c < count && j < count) {
    for (int k = 0; k < count && j != c; ++k) {
      if (k == j || k == c) continue;
      if (std::fabs(pwd::CrossXZ(point(c), point(j), point(k))) < 1e-10) {
        ++c;
        break;
      }
    }
    ++j;
  }
  if (c >= count) return;
  const int pivot = c;
  // Each point goes to the slot of how many others lie clockwise of it seen
  // from the pivot; -1 marks an empty slot, since 0 is a valid point.
  std::vector<std::int32_t> scratch(static_cast<std::size_t>(count), -1);
  // The other points rank from 0 to count - 2 at most, so the last slot is free for the pivot.
  scratch[static_cast<std::size_t>(count - 1)] = list[static_cast<std::size_t>(pivot)];
  for (int i = 0; i < count; ++i) {
    if (i == pivot) continue;
    int n = 0;
    for (int k = 0; k < count; ++k)
      if (k != i && k != pivot && pwd::CrossXZ(point(pivot), point(i), point(k)) < 0) ++n;
    // On equal ranks the first point keeps the slot and the later one is left out, which leaves
    // another slot at -1.
    if (scratch[static_cast<std::size_t>(n)] == -1)
      scratch[static_cast<std::size_t>(n)] = list[static_cast<std::size_t>(i)];
  }
  // Reversing brings the pivot to the front. With four points the order becomes pivot, rank 2,
  // rank 1, rank 0.
  for (int i = 0; i < count; ++i) list[static_cast<std::size_t>(i)] = scratch[static_cast<std::size_t>(count - 1 - i)];
  // Fans from the pivot: a full list of four gives (pivot, rank 1, rank 2) and (pivot, rank 0,
  // rank 1). Triangles that would use an empty slot are dropped.
  for (int i = 2; i < count; ++i) {
    const std::int32_t a = list[0], b = list[static_cast<std::size_t>(i)], d = list[static_cast<std::size_t>(i - 1)];
    if (a != -1 && b != -1 && d != -1) AppendTriangle(a, b, d);
  }
}

model::TStructure* TPhreaticSurfaceWedge::WaterLoadOnTopFace(const TSoilElem3DWedge& element) const {
  const model::TShapeData& top = element.GetSideShapeData(model::esSoil_Tr_Rear);
  std::int32_t corner[3];
  for (int k = 0; k < 3; ++k) corner[k] = element.GetConnectivity(top.GetNodeIndices(k));
  // Corners of the load sit at places 0, 2 and 4 of its node list and are compared in the opposite
  // turning direction from each start. Load corners 7, 8, 9 match face corners 7, 9, 8 as well as
  // 9, 8, 7 and 8, 7, 9.
  static constexpr int kOrders[3][3] = {{0, 4, 2}, {4, 2, 0}, {2, 0, 4}};
  for (model::TStructure* load : FDataModel.GetStructureTypeList(model::fsWDistLoad)) {
    // Place 4 is read below, so shorter node lists are passed over.
    if (load == nullptr || load->Nodes().size() < 5) continue;
    for (const auto& order : kOrders) {
      bool same = true;
      for (int k = 0; k < 3 && same; ++k) {
        const model::TNode* node = load->Nodes()[static_cast<std::size_t>(order[k])];
        same = node != nullptr && node->ID() == corner[k];
      }
      if (same) return load;
    }
  }
  return nullptr;
}

double TPhreaticSurfaceWedge::WaterLoadHead(model::TStructure& load, model::TNode& node) const {
  TResultData& store = FDataModel.ResultData();
  // A head of 12 at a height of 10 gives 2 of free water; a negative result means the level lies
  // below the node.
  return store.GetScalarData(model::ctGWHead, &load, &node, stNoSmoothing) -
         store.GetScalarData(model::ctHeight, &load, &node, stNoSmoothing);
}

void TPhreaticSurfaceWedge::AddWaterLoadFaces(TSoilElem3DWedge& element, model::TStructure& load) {
  const model::TStructureForcesList& forces = load.Forces();
  // The load node at the position of the force record of a node ID.
  auto loadNode = [&](std::int32_t nodeID) -> model::TNode* {
    const model::TStructureForces* record = forces.Get(nodeID);
    if (record == nullptr) return nullptr;
    // The record's offset from the first one serves as the node's place, so records and load nodes
    // must be in the same order.
    const auto position = static_cast<std::size_t>(record - &forces[0]);
    return position < load.Nodes().size() ? load.Nodes()[position] : nullptr;
  };
  for (const auto& triangle : pwd::kSubTriangles) {
    std::vector<std::int32_t> list;
    for (int k = 0; k < 3; ++k) {
      const int from = pwd::kTopFace[triangle[k] - 1], to = pwd::kTopFace[triangle[(k + 1) % 3] - 1];
      model::TNode* a = loadNode(element.GetConnectivity(from - 1));
      model::TNode* b = loadNode(element.GetConnectivity(to - 1));
      if (a == nullptr || b == nullptr) continue;
      const double hA = WaterLoadHead(load, *a), hB = WaterLoadHead(load, *b);
      const TVrkPointRec pa = NodePosition(*a), pb = NodePosition(*b);
      // Each corner starts exactly one edge of the sub-triangle, so its raised point is considered
      // once.
      if (hA > 0) pwd::AddUnique(list, AddHashedPoint({pa.X, pa.Y + hA, pa.Z}));
      TVrkPointRec crossing;
      // Only edges between a wet corner and one with head exactly 0 get a shoreline point. Heads
      // 2, 0, 0 can give one raised point and two crossings, a triangle; 2, 3, 0 can give four
      // points, which AddPolygon orders.
      if (((hB == 0 && hA > 0) || (hB > 0 && hA == 0)) && pwd::WaterCrossing(pa, hA, pb, hB, crossing))
        pwd::AddUnique(list, AddHashedPoint(crossing));
    }
    if (list.size() > 2) AddPolygon(std::move(list));
  }
}

void TPhreaticSurfaceWedge::AddTopFacePieces(TSoilElem3DWedge& element, TSoilElem3DWedge& above) {
  for (const auto& triangle : pwd::kSubTriangles) {
    bool changes = false;
    // One corner with a sign change is enough to take the sub-triangle.
    for (int k = 0; k < 3 && !changes; ++k) {
      const int position = triangle[k] - 1;
      model::TNode& node = *element.Nodes()[static_cast<std::size_t>(pwd::kTopFace[position] - 1)];
      // The same node in the element on top; its bottom-face position when
      // the element on top does not hold it.
      int aboveIndex = above.GetNodeIndex(node.ID());
      if (aboveIndex < 0) aboveIndex = pwd::kBottomFaceAbove[position] - 1;
      model::TNode& aboveNode = *above.Nodes()[static_cast<std::size_t>(aboveIndex)];
      // Both elements are asked about the same place because each can have its own pressure there.
      // A jump from -5 to 0 counts, 0 on both sides does not.
      changes = pwd::ChangesSign(pwd::Clean(NodePressure(element, node)), pwd::Clean(NodePressure(above, aboveNode)));
    }
    if (!changes) continue;
    std::int32_t corners[3];
    for (int k = 0; k < 3; ++k)
      corners[k] =
          AddHashedPoint(NodePosition(*element.Nodes()[static_cast<std::size_t>(pwd::kTopFace[triangle[k] - 1] - 1)]));
    // The piece is the whole sub-triangle at its node positions; nothing is interpolated, since
    // the change happens across the face and not along it.
    AppendTriangle(corners[0], corners[1], corners[2]);
  }
}

}  // namespace vrk::results
