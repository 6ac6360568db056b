/*
 * Cuts a 3D mesh, its structures and its phreatic surface with a plane, for horizontal, vertical
 * and free sections. The three classes differ mainly in the signed distance and the stretch test
 * they hand to shared routines, which do the geometry. For soil, a cut index names candidate
 * elements, blocks of them are cut in parallel, and the polygons are joined in soil list order;
 * the box around their points then becomes the section's bounds. The horizontal and vertical
 * contours read those bounds, so the list must be built before them.
 */
#include "results/crosssections/plane_cross_sections.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "results/crosssections/soil_cs_helper.h"
#include "results/crosssections/soil_cut_index.h"
#include "results/datamodel/data_model.h"
#include "runtime/claimed_block_loop.h"

namespace vrk::results {

using geometry::TVrkPointRec;

namespace {

// The plane cut of one element by a signed distance (see the header).
// "strictAbove": the horizontal kind asks its highest corner to lie above
// the plane, the others only not below it. "outsideStretch" (may be empty)
// rejects the element when a crossing lies outside the stretch. "updated":
// the step's mesh is the updated one. The polygon's points take their
// storage from "store" (may be null: the heap).
template <class FDistance, class FOutside>
std::unique_ptr<TCrossSectionSoilElem> CutElementWithPlane(const TVrkPointRec& sectionNormal, bool updated,
                                                           TSoilCSHelper& helper, model::TSoilElem& soilElem,
                                                           const FDistance& distance, bool strictAbove,
                                                           const FOutside& outsideStretch,
                                                           const std::shared_ptr<TCutPointStore>& store) {
  const model::TShapeData& shape = soilElem.ShapeData();
  const model::TSoilElemNodes nodes = soilElem.Nodes();
  // Coordinates and distances are worked out on first use and kept by node index. The corners come
  // first, so an element the plane misses costs no more than its corners, and a node shared by
  // several edges is computed once.
  std::array<double, model::kMaxShapeNodes> d{};
  std::array<TVrkPointRec, model::kMaxShapeNodes> c{};
  std::array<bool, model::kMaxShapeNodes> known{};
  const auto at = [&](int index) {
    const auto i = static_cast<std::size_t>(index);
    if (!known[i]) {
      const model::TNode& node = *nodes.at(i);
      c[i] = updated ? node.UpdatedCoord() : node.Coord();
      d[i] = distance(c[i]);
      known[i] = true;
    }
    return i;
  };
  helper.Reset(shape);
  double dmin = 1e30, dmax = -1e30;
  for (int k : helper.Corners()) {
    const std::size_t i = at(k);
    dmin = std::min(dmin, d[i]);
    dmax = std::max(dmax, d[i]);
  }
  // Corner distances from -2 to 0 belong to an element touching the plane from below: it stops
  // here with strictAbove and goes on without it. Distances from 0 to 2 go on in both cases. A
  // flat element lying in the plane has dmin == dmax and is dropped.
  if (!(dmin <= 0 && dmin != dmax && (strictAbove ? dmax > 0 : dmax >= 0))) return nullptr;
  const std::vector<model::TEdge>& edges = helper.Edges();
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const std::size_t a = at(edges[e].NodeIndex1);
    const std::size_t b = at(edges[e].NodeIndex2);
    TEdgeRec& rec = helper.EdgeFac[e];
    ApplyEdgeCrossing(rec, d[a], d[b], c[a], c[b], helper.Location(edges[e].NodeIndex1),
                      helper.Location(edges[e].NodeIndex2));
    // An element is taken whole or not at all: one crossing outside the stretch drops it, and the
    // polygon is not clipped.
    if (rec.Used && outsideStretch(rec.Coord)) return nullptr;
  }
  if (!helper.CreatePolygon() || helper.NrNodes <= 3) return nullptr;
  std::unique_ptr<TCrossSectionSoilElem> polygon = helper.CreateCrossSectionSoilElem(&soilElem, store);
  // Unit normals that agree are 0 apart and opposite ones 2 apart, so the limit merely absorbs
  // rounding. After this the polygons of a section turn the same way around its normal.
  if (TVrkPointRec::Distance(polygon->GetNormal(), sectionNormal) > 0.001) polygon->Reverse();
  return polygon;
}

// The box around the points of cut elements.
struct TPlaneCutBounds {
  // Starts inside out, so the first point sets both corners, and merging the box of a block
  // without polygons changes nothing.
  TVrkPointRec Low{1e200, 1e200, 1e200};
  TVrkPointRec High{-1e200, -1e200, -1e200};

  void Add(const TCrossSectionSoilElem& elem) {
    for (const TCrossSectionSoilElemPoint& p : elem.Points()) {
      const TVrkPointRec& c = p.Coord();
      Low = {std::min(Low.X, c.X), std::min(Low.Y, c.Y), std::min(Low.Z, c.Z)};
      High = {std::max(High.X, c.X), std::max(High.Y, c.Y), std::max(High.Z, c.Z)};
    }
  }
  void Add(const TPlaneCutBounds& other) {
    Low = {std::min(Low.X, other.Low.X), std::min(Low.Y, other.Low.Y), std::min(Low.Z, other.Low.Z)};
    High = {std::max(High.X, other.High.X), std::max(High.Y, other.High.Y), std::max(High.Z, other.High.Z)};
  }
};

// Candidates of the cut index cut together on one thread (about).
constexpr int kPlaneCutBlock = 128;

// Cuts the elements the model's cut index names for the plane n . c =
// gamma (every element the plane may meet), on all cores in blocks of
// about kPlaneCutBlock candidates; the polygons keep the order of the soil
// list. The polygons of a block keep their points in one store (cut
// (helper, element, store)). Each polygon is finished (finish (polygon),
// in its block) before its points are boxed. Answers the box around all
// points.
template <class FCut, class FFinish>
TPlaneCutBounds CutCandidateElements(TDataModel& dataModel, const TSoilElemFilter& filter,
                                     TCrossSectionSoilElemList& list, const TVrkPointRec& normal, double gamma,
                                     const FCut& cut, const FFinish& finish) {
  list.Clear();
  const std::shared_ptr<const TSoilCutIndex> index = dataModel.SoilCutIndex();
  std::vector<std::uint64_t> mask;
  index->PlaneCandidateMask(normal, gamma, mask);
  // Blocks are runs of mask words holding about kPlaneCutBlock candidates.
  std::vector<std::size_t> blockStart{0};
  // A block ends between words, so no two blocks read the same word. With 50 candidates in each
  // word the count goes 50, 100, 150 and the block closes after the third; at most 127 + 64 = 191
  // fit in one.
  int inBlock = 0;
  for (std::size_t w = 0; w < mask.size(); ++w) {
    inBlock += std::popcount(mask[w]);
    if (inBlock >= kPlaneCutBlock) {
      blockStart.push_back(w + 1);
      inBlock = 0;
    }
  }
  if (blockStart.back() != mask.size()) blockStart.push_back(mask.size());
  const int blocks = static_cast<int>(blockStart.size()) - 1;
  const model::TSoilElemList& elements = dataModel.SoilElementList();
  struct TBlockResult {
    std::vector<std::unique_ptr<TCrossSectionSoilElem>> Polygons;
    TPlaneCutBounds Bounds;
  };
  // Sized before the loop: a block writes to its own slot, so the results need no lock and the
  // vector does not move while blocks run.
  std::vector<TBlockResult> found(static_cast<std::size_t>(std::max(blocks, 0)));
  // Blocks may run at the same time, so cut and finish are called from several threads and must
  // not change state they share.
  runtime::ExecuteClaimedBlocks("Cross-section cut", blocks, [&](int block) {
    std::unique_ptr<TSoilCSHelper> helper;
    const std::size_t first = blockStart[static_cast<std::size_t>(block)];
    const std::size_t end = blockStart[static_cast<std::size_t>(block) + 1];
    std::size_t candidates = 0;
    for (std::size_t w = first; w < end; ++w) candidates += static_cast<std::size_t>(std::popcount(mask[w]));
    // Room for about four points per candidate at first: a plane through
    // the mesh cuts about half of them into polygons of 6 to 11 points.
    const auto store = std::make_shared<TCutPointStore>(candidates * 4 * sizeof(TCrossSectionSoilElemPoint));
    TBlockResult& result = found[static_cast<std::size_t>(block)];
    for (std::size_t w = first; w < end; ++w)
      for (std::uint64_t bits = mask[w]; bits != 0; bits &= bits - 1) {
        // Bit k of word w stands for element 64 * w + k: lowest set bit 5 in word 2 gives 133. The
        // loop clears the lowest bit each round, so elements come in rising order.
        const int i = static_cast<int>(64 * w + static_cast<std::size_t>(std::countr_zero(bits)));
        model::TSoilElem* soilElem = elements.Items(i);
        if (soilElem == nullptr || filter.ShouldSkip(*soilElem)) continue;
        // One helper serves the block. It is made when the first element passes the filter, and
        // CutElementWithPlane resets it to the shape of the element at hand.
        if (!helper) helper = std::make_unique<TSoilCSHelper>(soilElem->ShapeData());
        if (std::unique_ptr<TCrossSectionSoilElem> polygon = cut(*helper, *soilElem, store)) {
          finish(*polygon);
          result.Bounds.Add(*polygon);
          result.Polygons.push_back(std::move(polygon));
        }
      }
  });
  std::size_t total = 0;
  for (const TBlockResult& block : found) total += block.Polygons.size();
  list.Items().reserve(total);
  TPlaneCutBounds bounds;
  for (TBlockResult& block : found) {
    // Joining by block number, not by finishing time, keeps the order the same on any number of
    // cores.
    for (auto& polygon : block.Polygons) list.Add(std::move(polygon));
    bounds.Add(block.Bounds);
  }
  return bounds;
}

// Nothing to finish after the cut.
constexpr auto kAsCut = [](TCrossSectionSoilElem&) {};

// No stretch: no crossing lies outside it, every point lies within it.
constexpr auto kNoStretch = [](const TVrkPointRec&) { return false; };
// Asks the opposite question of kNoStretch: soil cuts take a test for outside, structure and
// phreatic cuts one for within. Swapped, they would reject what they should let pass.
constexpr auto kAnywhere = [](const TVrkPointRec&) { return true; };

}  // namespace

// ---- shared structure cuts and phreatic line ----

namespace {

// A structure node closer than this to the plane lies on it (the tolerance
// a point structure is cut with and cut pieces are joined by): a plane
// through nodes then cuts them at the nodes themselves, not in slivers a
// rounding error away.
constexpr double kStructureOnPlane = 1e-5;

// A true 0 lets the callers compare with == and makes products with it 0: 4e-6 becomes 0, 2e-5
// stays.
double SnappedToStructurePlane(double d) { return std::fabs(d) <= kStructureOnPlane ? 0.0 : d; }

bool SameCutPoint(const TVrkPointRec& a, const TVrkPointRec& b) {
  return TVrkPointRec::Distance(a, b) < kStructureOnPlane;
}

}  // namespace

void TBaseCrossSection::AddPlanePointStructureCut(model::TStructure& structure, const TPlaneDistance& distance,
                                                  const TWithinStretch& within) {
  const TVrkPointRec c = structure.GetNode(0)->Coord();
  if (SnappedToStructurePlane(distance(c)) != 0 || !within(c)) return;
  TCSStructurePoint& point = AddStructureCut(structure, 1).GetPoint(0);
  point.Coord = c;
  // The same node twice with factor 0 asks for the results at the node itself.
  point.StructureResults = InterpolateStructureResults(structure, 0, 0, 0);
}

void TBaseCrossSection::AddPlaneLineStructureCut(model::TStructure& structure, int firstNode,
                                                 const TPlaneDistance& distance, const TWithinStretch& within) {
  const auto coord = [&structure](int node) { return structure.GetNode(node)->Coord(); };
  // Accepts node numbers past either end and answers false, so looking at the next segment needs
  // no special case for the last one.
  const auto onPlane = [&](int node) {
    return node >= 0 && node < structure.NodeCount() && SnappedToStructurePlane(distance(coord(node))) == 0;
  };
  const int first = firstNode, second = firstNode + 1;
  const TVrkPointRec c1 = coord(first), c2 = coord(second);
  const double d1 = SnappedToStructurePlane(distance(c1)), d2 = SnappedToStructurePlane(distance(c2));
  const auto addNode = [&](int node) {
    const TVrkPointRec c = coord(node);
    if (!within(c)) return;
    TCSStructurePoint& point = AddStructureCut(structure, 1).GetPoint(0);
    point.Coord = c;
    point.StructureResults = InterpolateStructureResults(structure, node, node, 0);
  };
  // With node distances 2, 0, 0, -1 the first segment leaves node 1 to the next, the second gives
  // nodes 1 and 2 as one piece, and the third gives nothing. With 2, 0, -1 the first segment gives
  // node 1 and the second nothing.
  if (d1 == 0 && d2 == 0) {
    // The segment lies in the plane: both nodes.
    if (!within(c1) || !within(c2)) return;
    TCrossSectionStructure& cut = AddStructureCut(structure, 2);
    cut.GetPoint(0).Coord = c1;
    cut.GetPoint(0).StructureResults = InterpolateStructureResults(structure, first, first, 0);
    cut.GetPoint(1).Coord = c2;
    cut.GetPoint(1).StructureResults = InterpolateStructureResults(structure, second, second, 0);
  } else if (d1 * d2 < 0) {
    // Strictly opposite signs keep the divisor from being 0 and put t between 0 and 1: distances 1
    // and -3 give t = 1 / 4, a quarter of the way to the second node.
    const double t = d1 / (d1 - d2);
    const TVrkPointRec c = c1 + t * (c2 - c1);
    if (!within(c)) return;
    TCSStructurePoint& point = AddStructureCut(structure, 1).GetPoint(0);
    point.Coord = c;
    point.StructureResults = InterpolateStructureResults(structure, first, second, t);
  } else if (d2 == 0) {
    // A node on the plane is cut once: by the segment ending there, unless
    // the next segment lies in the plane and holds it.
    if (!onPlane(second + 1)) addNode(second);
  } else if (d1 == 0 && first == 0) {
    // The first node, which no segment ends at.
    addNode(first);
  }
}

void TBaseCrossSection::AddPlaneFaceStructureCut(model::TStructure& structure, int face, const TPlaneDistance& distance,
                                                 const TWithinStretch& within) {
  const model::TShapeData& shape = *structure.ShapeData();
  int node[3];
  TVrkPointRec c[3];
  double d[3];
  for (int i = 0; i < 3; ++i) {
    node[i] = shape.GetFaceNode(face, i);
    c[i] = structure.GetNode(node[i])->Coord();
    // Snapping comes before the tests below, so a corner within rounding of the plane counts as a
    // corner, and its edges, with a product of 0, add no second end beside it.
    d[i] = SnappedToStructurePlane(distance(c[i]));
  }
  // A face lying in the plane gives nothing: where it borders a face off
  // the plane, that face gives the edge.
  if (d[0] == 0 && d[1] == 0 && d[2] == 0) return;
  // The ends of the piece: each corner on the plane (taken at the node),
  // and each edge whose ends lie strictly on both sides, crossed at the
  // point found from its lower node, so that the two faces sharing the
  // edge find the same point. There are at most two.
  struct TCutEnd {
    TVrkPointRec Coord{};
    int A = 0, B = 0;
    double T = 0;
  };
  TCutEnd ends[3];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    // Distances 0, 2, -2 give corner 0 and the middle of the opposite edge; 1, 1, -1 give two edge
    // crossings; 0, 0, 3 give the edge between the two corners.
    if (d[i] == 0 && within(c[i])) ends[count++] = {c[i], node[i], node[i], 0};
    int a = i, b = (i + 1) % 3;
    if (d[a] * d[b] >= 0) continue;
    // Both faces then run the same arithmetic from the same end. If node 7 has distance 3 and node
    // 4 has -1, they swap, and t = -1 / (-1 - 3) = 0.25 counted from node 4.
    if (node[b] < node[a]) std::swap(a, b);
    const double t = d[a] / (d[a] - d[b]);
    const TVrkPointRec x = c[a] + t * (c[b] - c[a]);
    if (within(x)) ends[count++] = {x, node[a], node[b], t};
  }
  // A face touching the plane at a corner only, or cut outside the
  // stretch, gives no piece of its own.
  if (count != 2 || SameCutPoint(ends[0].Coord, ends[1].Coord)) return;
  // An edge lying in the plane between faces on both sides is the piece
  // of both: it is kept once.
  for (int i = FCSStructureList.Count() - 1; i >= 0; --i) {
    const TCrossSectionStructure& earlier = FCSStructureList.GetCrossSectionStructure(i);
    // Relies on the cuts of one structure standing together at the end of the list, as the search
    // stops at the first piece of another structure. Adding faces of two structures in turn would
    // let doubles through.
    if (earlier.Structure() != &structure) break;
    if (earlier.NrPoints() != 2) continue;
    const TVrkPointRec &p = earlier.GetPoint(0).Coord, &q = earlier.GetPoint(1).Coord;
    // Neighbouring faces may find the ends of their common edge in opposite order, so both
    // pairings are compared.
    if ((SameCutPoint(p, ends[0].Coord) && SameCutPoint(q, ends[1].Coord)) ||
        (SameCutPoint(p, ends[1].Coord) && SameCutPoint(q, ends[0].Coord)))
      return;
  }
  TCrossSectionStructure& cut = AddStructureCut(structure, 2);
  for (int k = 0; k < 2; ++k) {
    cut.GetPoint(k).Coord = ends[k].Coord;
    cut.GetPoint(k).StructureResults = InterpolateStructureResults(structure, ends[k].A, ends[k].B, ends[k].T);
  }
}

std::unique_ptr<TCSPhreaticLine> TBaseCrossSection::CreatePlanePhreaticLine(const TPlaneDistance& distance,
                                                                            const TWithinStretch& within) {
  auto line = std::make_unique<TCSPhreaticLine>();
  TPhreaticSurface* surface = FDataModel->GetPhreaticSurface();
  // Without a surface the caller still gets a line, with no pieces in it, and not a null pointer.
  if (surface == nullptr) return line;
  const std::vector<TVrkPointRec>& points = surface->Coordinates();
  for (int t = 0; t < surface->TriangleCount(); ++t) {
    const model::TMshTriangleConnectivity tri = surface->GetConnectivities(t);
    TVrkPointRec q[3];
    double e[3];
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
      if (tri[static_cast<std::size_t>(i)] < 0 || tri[static_cast<std::size_t>(i)] >= static_cast<int>(points.size())) {
        valid = false;
        break;
      }
      q[i] = points[static_cast<std::size_t>(tri[static_cast<std::size_t>(i)])];
      e[i] = distance(q[i]);
    }
    if (!valid) continue;
    bool crossed[3] = {};
    TVrkPointRec x[3];
    for (int k = 0; k < 3; ++k) {
      const int a = k, b = (k + 1) % 3;
      // The second test skips an edge lying in the plane, where the divisor would be 0. The other
      // two edges then supply its ends: for 0, 0, 3 edge 1 gives s = 0 at corner 1 and edge 2
      // gives s = 1 at corner 0.
      if (e[a] * e[b] > 0 || e[a] == e[b]) continue;
      const double s = e[a] / (e[a] - e[b]);
      crossed[k] = true;
      x[k] = q[a] + s * (q[b] - q[a]);
    }
    TVrkPointRec p1, p2;
    if (crossed[0] && crossed[1] && crossed[2]) {
      p1 = x[0];
      // Three crossings mean that one corner lies on the plane and was found by both its edges.
      // For 2, 0, -2 both x[0] and x[1] are corner 1, so x[2] is the other end; for 0, 2, -2 x[1]
      // is taken.
      p2 = TVrkPointRec::Distance(x[0], x[1]) > 1e-4 ? x[1] : x[2];
    } else if (crossed[0] && crossed[1]) {
      p1 = x[0];
      p2 = x[1];
    } else if (crossed[0] && crossed[2]) {
      p1 = x[0];
      p2 = x[2];
    } else if (crossed[1] && crossed[2]) {
      p1 = x[1];
      p2 = x[2];
    } else {
      continue;
    }
    // A piece is kept in full when at least one end lies within the stretch, so it can run past
    // the section's end.
    if (!within(p1) && !within(p2)) continue;
    line->AddLinepiece(p1, p2);
  }
  return line;
}

// ---- horizontal ----

THorizontalMeshCrossSection::THorizontalMeshCrossSection(TDataModel& dataModel, int crossSectionNumber, double height,
                                                         const TSoilElemFilter* filter)
    : TBaseCrossSection(dataModel, crossSectionNumber, {0, 0, 0}, {1, 0, 0}, filter) {
  CalculatePlane();
  SetHeight(height);
}

void THorizontalMeshCrossSection::SetHeight(double height) {
  // FHeightValue and the two points describe the same level and must change together, so a new
  // height has to go through this method.
  FHeightValue = height;
  FP1 = {0, 0, height};
  FP2 = {1, 0, height};
}

// Leaves FGamma alone: the methods of this class measure with c.Z - FHeightValue, and the normal
// is the same at any height.
void THorizontalMeshCrossSection::CalculatePlane() { FNormal = {0, 0, 1}; }

TCrossSectionPoints THorizontalMeshCrossSection::GetCSPoints() const {
  return TCrossSectionPoints::CreateHorizontalCSPoints(FHeightValue);
}

std::unique_ptr<TCrossSectionEvaluator> THorizontalMeshCrossSection::NewCrossSectionEvaluator(
    ICrossSectionNodeResults& results, model::TSoilElem& soilElem, bool useSmoothing) {
  return std::make_unique<TCrossSectionEvaluatorGeneric>(results, soilElem, FNormal, useSmoothing,
                                                         TLocalAxes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
}

void THorizontalMeshCrossSection::Move(double distance) {
  SetHeight(FHeightValue + distance);
  // Cuts made at the old height no longer fit the plane, so the lists are emptied with the move.
  EmptyCrossSectionLists();
}

void THorizontalMeshCrossSection::DoBuildCrossSectionList(double) {
  const double height = FHeightValue;
  const auto distance = [height](const TVrkPointRec& c) { return c.Z - height; };
  const bool updated = FDataModel->CalcInfo().UpdatedMesh;
  const bool reEvaluate = FCSDataMode != csdmStructure;
  const TPlaneCutBounds bounds = CutCandidateElements(
      *FDataModel, *FFilter, FCrossSectionSoilElemList, {0, 0, 1}, height,
      [&](TSoilCSHelper& helper, model::TSoilElem& soilElem, const std::shared_ptr<TCutPointStore>& store) {
        // strictAbove is true here: of two elements that meet at the plane, the upper one, with
        // distances from 0 up, passes the corner test, while the lower one reaches no more than 0
        // and fails it.
        return CutElementWithPlane(FNormal, updated, helper, soilElem, distance, true, kNoStretch, store);
      },
      [&](TCrossSectionSoilElem& polygon) {
        if (reEvaluate) ReEvaluatePointCoordinates(polygon, updated);
      });
  SetBounds(bounds.Low, bounds.High);
}

std::unique_ptr<geometry::TPoly> THorizontalMeshCrossSection::GetCrossSectionContour() const {
  auto poly = std::make_unique<geometry::TPoly>();
  const double z = FHeightValue;
  for (const TVrkPointRec& p :
       {TVrkPointRec{FMinX, FMinY, z}, {FMaxX, FMinY, z}, {FMaxX, FMaxY, z}, {FMinX, FMaxY, z}, {FMinX, FMinY, z}})
    poly->Add(p);
  return poly;
}

std::unique_ptr<geometry::TPoly> THorizontalMeshCrossSection::GetCrossSectionPlane() const {
  auto poly = std::make_unique<geometry::TPoly>();
  // The margin on each side is 5% of the mesh diagonal: a diagonal of 200 gives 10.
  const double e = 0.05 * FDataModel->MeshDiag();
  const double z = FHeightValue;
  for (const TVrkPointRec& p : {TVrkPointRec{FMinX - e, FMinY - e, z},
                                {FMaxX + e, FMinY - e, z},
                                {FMaxX + e, FMaxY + e, z},
                                {FMinX - e, FMaxY + e, z},
                                {FMinX - e, FMinY - e, z}})
    poly->Add(p);
  return poly;
}

void THorizontalMeshCrossSection::AddPointStructureCut(model::TStructure& structure) {
  const double h = FHeightValue;
  AddPlanePointStructureCut(
      structure, [h](const TVrkPointRec& c) { return c.Z - h; }, kAnywhere);
}

void THorizontalMeshCrossSection::AddLineStructureCut(model::TStructure& structure, int firstNode) {
  const double h = FHeightValue;
  AddPlaneLineStructureCut(
      structure, firstNode, [h](const TVrkPointRec& c) { return c.Z - h; }, kAnywhere);
}

void THorizontalMeshCrossSection::AddStructureFaceCut(model::TStructure& structure, int face) {
  const double h = FHeightValue;
  AddPlaneFaceStructureCut(
      structure, face, [h](const TVrkPointRec& c) { return c.Z - h; }, kAnywhere);
}

// ---- vertical ----

TVerticalCrossSection::TVerticalCrossSection(TDataModel& dataModel, int crossSectionNumber,
                                             const TVrkPointRec& startPoint, const TVrkPointRec& endPoint,
                                             bool isInfinite, const TSoilElemFilter* filter)
    : TBaseCrossSection(dataModel, crossSectionNumber, startPoint, endPoint, filter) {
  FIsInfinite = isInfinite;
  // A third point one unit below the start makes the plane upright, whatever the heights of the
  // two given points.
  SetP3(startPoint - TVrkPointRec{0, 0, 1});
}

void TVerticalCrossSection::CalculatePlane() {
  // Height differences between the points drop out. From (0, 2) to (4, 2) the normal is (0, 1, 0)
  // and FGamma 2, with the positive side on the left looking from FP1 to FP2.
  FNormal = TVrkPointRec{-(FP2.Y - FP1.Y), FP2.X - FP1.X, 0}.Normalized();
  FGamma = TVrkPointRec::Dot(FNormal, FP1);
}

double TVerticalCrossSection::Distance(const TVrkPointRec& c) const {
  return FNormal.X * c.X + FNormal.Y * c.Y - FGamma;
}

// Projects on the direction from FP1 to FP2. The product is positive between the points, 0 at
// either and negative beyond: with ends at 0 and 4, position 1 gives 1 * 3 = 3 and position 5
// gives 5 * -1 = -5. It is a sign test and not a distance.
double TVerticalCrossSection::StretchTest(const TVrkPointRec& c) const {
  const auto along = [this](const TVrkPointRec& p) { return FNormal.Y * p.X - FNormal.X * p.Y; };
  const double s = along(c);
  return (s - along(FP1)) * (along(FP2) - s);
}

TCrossSectionPoints TVerticalCrossSection::GetCSPoints() const {
  return TCrossSectionPoints::CreateVerticalCSPoints(FP1, FP2, FIsInfinite);
}

// Cuts a single element with the same distance and stretch test as the list build, but without the
// filter or the re-evaluation of coordinates, and with the points on the heap.
std::unique_ptr<TCrossSectionSoilElem> TVerticalCrossSection::CutSoilElem(model::TSoilElem& soilElem) {
  TSoilCSHelper helper(soilElem.ShapeData());
  const auto distance = [this](const TVrkPointRec& c) { return Distance(c); };
  const auto outside = [this](const TVrkPointRec& c) { return !FIsInfinite && StretchTest(c) < -1e-12; };
  return CutElementWithPlane(FNormal, FDataModel->CalcInfo().UpdatedMesh, helper, soilElem, distance, false, outside,
                             nullptr);
}

void TVerticalCrossSection::DoBuildCrossSectionList(double) {
  const auto distance = [this](const TVrkPointRec& c) { return Distance(c); };
  // The small negative limit keeps a crossing that falls on an end point from being rejected
  // through rounding.
  const auto outside = [this](const TVrkPointRec& c) { return !FIsInfinite && StretchTest(c) < -1e-12; };
  const bool updated = FDataModel->CalcInfo().UpdatedMesh;
  const model::TSoilElemList& elements = FDataModel->SoilElementList();
  // The first element decides for the entire list, so the mesh is taken to hold one kind of
  // element. The count is tested first because an empty list has no item 0.
  const bool reEvaluate = FCSDataMode != csdmStructure && elements.Count() > 0 &&
                          dynamic_cast<const model::TSoilElem3DTetra*>(elements.Items(0)) == nullptr;
  const TPlaneCutBounds bounds = CutCandidateElements(
      *FDataModel, *FFilter, FCrossSectionSoilElemList, {FNormal.X, FNormal.Y, 0}, FGamma,
      [&](TSoilCSHelper& helper, model::TSoilElem& soilElem, const std::shared_ptr<TCutPointStore>& store) {
        return CutElementWithPlane(FNormal, updated, helper, soilElem, distance, false, outside, store);
      },
      [&](TCrossSectionSoilElem& polygon) {
        if (reEvaluate) ReEvaluatePointCoordinates(polygon, updated);
      });
  SetBounds(bounds.Low, bounds.High);
}

std::unique_ptr<geometry::TPoly> TVerticalCrossSection::GetCrossSectionContour() const {
  double x0 = FMinX, y0 = FMinY, x1 = FMaxX, y1 = FMaxY;
  // Seen from above, the cut runs along one diagonal of the bounds. For a line from (0, 4) to (4,
  // 0) the corner (FMinX, FMaxY) = (0, 4) lies on the plane, so y falls as x grows and the y ends
  // are swapped.
  if (std::fabs(TVrkPointRec::Dot(FNormal, {FMinX, FMaxY, FMinZ}) - FGamma) <= 1e-10) {
    y0 = FMaxY;
    y1 = FMinY;
  }
  auto poly = std::make_unique<geometry::TPoly>();
  for (const TVrkPointRec& p :
       {TVrkPointRec{x0, y0, FMinZ}, {x1, y1, FMinZ}, {x1, y1, FMaxZ}, {x0, y0, FMaxZ}, {x0, y0, FMinZ}})
    poly->Add(p);
  return poly;
}

std::unique_ptr<geometry::TPoly> TVerticalCrossSection::GetCrossSectionPlane() const {
  // Uses the box of the geometry and not the bounds of the cut, so it needs no built list. The
  // rectangle spans FP1 to FP2, also when the section is infinite.
  const geometry::TBox& box = FDataModel->GeometryBounds();
  const double zmin = box.MinZ(), zmax = box.MaxZ();
  auto poly = std::make_unique<geometry::TPoly>();
  for (const TVrkPointRec& p : {TVrkPointRec{FP1.X, FP1.Y, zmax},
                                {FP1.X, FP1.Y, zmin},
                                {FP2.X, FP2.Y, zmin},
                                {FP2.X, FP2.Y, zmax},
                                {FP1.X, FP1.Y, zmax}})
    poly->Add(p);
  return poly;
}

std::unique_ptr<TCSPhreaticLine> TVerticalCrossSection::CreatePhreaticLine() {
  // An infinite section shows the level wherever it cuts the soil.
  return CreatePlanePhreaticLine([this](const TVrkPointRec& c) { return Distance(c); },
                                 [this](const TVrkPointRec& c) { return WithinStretch(c); });
}

void TVerticalCrossSection::AddPointStructureCut(model::TStructure& structure) {
  AddPlanePointStructureCut(
      structure, [this](const TVrkPointRec& c) { return Distance(c); },
      [this](const TVrkPointRec& c) { return WithinStretch(c); });
}

void TVerticalCrossSection::AddLineStructureCut(model::TStructure& structure, int firstNode) {
  AddPlaneLineStructureCut(
      structure, firstNode, [this](const TVrkPointRec& c) { return Distance(c); },
      [this](const TVrkPointRec& c) { return WithinStretch(c); });
}

// An end outside the stretch is not counted, so a face crossing the section's end gives no piece,
// just as a soil element there is dropped whole.
void TVerticalCrossSection::AddStructureFaceCut(model::TStructure& structure, int face) {
  AddPlaneFaceStructureCut(
      structure, face, [this](const TVrkPointRec& c) { return Distance(c); },
      [this](const TVrkPointRec& c) { return WithinStretch(c); });
}

// ---- free ----

TFreeMeshCrossSection::TFreeMeshCrossSection(TDataModel& dataModel, int crossSectionNumber, const TVrkPointRec& p1,
                                             const TVrkPointRec& p2, const TVrkPointRec& p3,
                                             const TSoilElemFilter* filter)
    : TBaseCrossSection(dataModel, crossSectionNumber, p1, p2, filter) {
  FIsInfinite = true;
  SetP3(p3);
  TVrkPointRec a0 = (FP2 - FP1).Normalized();
  TVrkPointRec a1 = (FP3 - FP1).Normalized();
  // Within about 18 degrees of parallel the cross product loses accuracy, so the side from FP2 to
  // FP3 is used. This changes the second axis but not the direction of the normal, since the two
  // sides differ by FP2 - FP1.
  if (std::fabs(TVrkPointRec::Dot(a0, a1)) > 0.95) a1 = (FP3 - FP2).Normalized();
  const TVrkPointRec a2 = TVrkPointRec::Cross(a0, a1).Normalized();
  // Rebuilds the first axis at right angles to the other two, as the sides of the triangle need
  // not be. Points (0, 0, 0), (1, 0, 0), (1, 1, 0) give a1 = (0.71, 0.71, 0), a2 = (0, 0, 1) and
  // a0 = (0.71, -0.71, 0).
  a0 = TVrkPointRec::Cross(a1, a2).Normalized();
  FLocalAxes = {a0, a1, a2};
}

// The three points must not lie on one line, or the cross product is zero and has no direction.
void TFreeMeshCrossSection::CalculatePlane() {
  FNormal = TVrkPointRec::Cross(FP2 - FP1, FP3 - FP1).Normalized();
  FGamma = TVrkPointRec::Dot(FNormal, FP1);
}

model::TCrossSectionType TFreeMeshCrossSection::CrossSectionType() const {
  // The kind follows from the plane and not from the class: three points at one height give an
  // Axis3 of (0, 0, 1) or (0, 0, -1) and the answer is horizontal. A Z near 0 means the plane
  // itself stands upright.
  const double z = FLocalAxes.Axis3.Z;
  if (std::fabs(z) <= 1e-12) return model::cstVertical;
  if (std::fabs(z - 1) <= 1e-12 || std::fabs(z + 1) <= 1e-12) return model::cstHorizontal;
  return model::cstFree;
}

TCrossSectionPoints TFreeMeshCrossSection::GetCSPoints() const {
  return TCrossSectionPoints::CreateFreeCSPoints(FP1, FP2, FP3);
}

std::unique_ptr<TCrossSectionEvaluator> TFreeMeshCrossSection::NewCrossSectionEvaluator(
    ICrossSectionNodeResults& results, model::TSoilElem& soilElem, bool useSmoothing) {
  return std::make_unique<TCrossSectionEvaluatorGeneric>(results, soilElem, FNormal, useSmoothing, FLocalAxes);
}

void TFreeMeshCrossSection::DoBuildCrossSectionList(double) {
  const auto distance = [this](const TVrkPointRec& c) { return Distance(c); };
  const bool updated = FDataModel->CalcInfo().UpdatedMesh;
  const TPlaneCutBounds bounds = CutCandidateElements(
      *FDataModel, *FFilter, FCrossSectionSoilElemList, FNormal, FGamma,
      [&](TSoilCSHelper& helper, model::TSoilElem& soilElem, const std::shared_ptr<TCutPointStore>& store) {
        return CutElementWithPlane(FNormal, updated, helper, soilElem, distance, false, kNoStretch, store);
      },
      kAsCut);
  SetBounds(bounds.Low, bounds.High);
}

std::unique_ptr<geometry::TPoly> TFreeMeshCrossSection::GetCrossSectionContour() const {
  // Finds the outline by cutting the geometry box as if it were a single cube element, with the
  // edge records filled here and not by CutElementWithPlane.
  const TShapeDataCube cube;
  TSoilCSHelper helper(cube);
  const geometry::TBox& box = FDataModel->GeometryBounds();
  const auto map = [&box](const TVrkPointRec& u) {
    // u = 0 maps to the maximum and u = 1 to the minimum: between 0 and 10, u.X = 0.25 gives 7.5.
    // The box comes out mirrored, which leaves its edges in the same places.
    return TVrkPointRec{box.MinX() * u.X + box.MaxX() * (1 - u.X), box.MinY() * u.Y + box.MaxY() * (1 - u.Y),
                        box.MinZ() * u.Z + box.MaxZ() * (1 - u.Z)};
  };
  for (int e = 0; e < cube.NrEdges(); ++e) {
    const model::TEdge edge = cube.GetEdges(e);
    const TVrkPointRec c1 = map(cube.GetShapeLocations(edge.NodeIndex1));
    const TVrkPointRec c2 = map(cube.GetShapeLocations(edge.NodeIndex2));
    TEdgeRec& rec = helper.EdgeFac[static_cast<std::size_t>(e)];
    ApplyEdgeCrossing(rec, Distance(c1), Distance(c2), c1, c2, {}, {});
  }
  // No polygon gives an empty result and not null, so GetCrossSectionPlane can count the points
  // straight away.
  if (!helper.CreatePolygon()) return std::make_unique<geometry::TPoly>();
  return helper.GetPolygon();
}

std::unique_ptr<geometry::TPoly> TFreeMeshCrossSection::GetCrossSectionPlane() const {
  std::unique_ptr<geometry::TPoly> poly = GetCrossSectionContour();
  const int count = poly->Count();
  // The outline is closed, so 4 points are a triangle. Fewer are returned unchanged, which also
  // keeps the divisor below from being 0.
  if (count < 4) return poly;
  TVrkPointRec centre{};
  // The last point repeats the first and is left out of the mean, which it would pull towards that
  // corner.
  for (int i = 0; i < count - 1; ++i) centre = centre + poly->Item(i).AsRec();
  centre = (1.0 / (count - 1)) * centre;
  auto result = std::make_unique<geometry::TPoly>();
  // A corner 10 away from the centre ends up 11 away. The repeated point is scaled too, so the
  // result stays closed.
  for (int i = 0; i < count; ++i) result->Add(centre + 1.1 * (poly->Item(i).AsRec() - centre));
  return result;
}

std::unique_ptr<TCSPhreaticLine> TFreeMeshCrossSection::CreatePhreaticLine() {
  return CreatePlanePhreaticLine([this](const TVrkPointRec& c) { return Distance(c); }, kAnywhere);
}

void TFreeMeshCrossSection::AddPointStructureCut(model::TStructure& structure) {
  AddPlanePointStructureCut(
      structure, [this](const TVrkPointRec& c) { return Distance(c); }, kAnywhere);
}

void TFreeMeshCrossSection::AddLineStructureCut(model::TStructure& structure, int firstNode) {
  AddPlaneLineStructureCut(
      structure, firstNode, [this](const TVrkPointRec& c) { return Distance(c); }, kAnywhere);
}

void TFreeMeshCrossSection::AddStructureFaceCut(model::TStructure& structure, int face) {
  AddPlaneFaceStructureCut(
      structure, face, [this](const TVrkPointRec& c) { return Distance(c); }, kAnywhere);
}

}  // namespace vrk::results
