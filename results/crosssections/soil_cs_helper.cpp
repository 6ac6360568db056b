/*
 * Turns the edge crossings marked by a caller into a closed polygon through one volume element,
 * and groups whole elements by contact with a plane and by adjacency. The call order per element
 * is Reset, ApplyEdgeCrossing on the entries of EdgeFac, CreatePolygon and, when that succeeds,
 * CreateCrossSectionSoilElem or GetPolygon. PolyNodes holds edge numbers that point into EdgeFac,
 * so both must stay untouched until the result is read. Reset and CreatePolygon overwrite this
 * state, so a helper serves one element at a time. The element-set functions keep nothing between
 * calls.
 */
#include "results/crosssections/soil_cs_helper.h"

#include <algorithm>
#include <deque>
#include <set>

#include "geometry/vector_geometry.h"
#include "model/mesh/node.h"

namespace vrk::results {

namespace {

using geometry::TVrkPointRec;

// Zero is matched exactly, without tolerance: a caller that wants a node near the plane to count
// as on it must pass a distance of 0.
int IntSignOf(double value) { return (value > 0) - (value < 0); }

// The bottom ring comes first, then the top ring in the same order, so node n + 4 lies above node
// n.
constexpr TVrkPointRec kCubeLocations[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Edges 0 to 3 are the uprights, 4 to 7 the bottom ring and 8 to 11 the top ring.
constexpr model::TEdge kCubeEdges[12] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 1}, {1, 2},
                                         {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
// The rows are bottom, top, y = 0, x = 1, y = 1 and x = 0. Each edge number stands in exactly two
// rows, which is what lets the walk step from one face to the next.
constexpr int kCubeFaceEdges[6][4] = {{4, 5, 6, 7}, {8, 9, 10, 11}, {0, 4, 1, 8},
                                      {1, 5, 2, 9}, {2, 6, 3, 10},  {3, 7, 0, 11}};

}  // namespace

void ApplyEdgeCrossing(TEdgeRec& edge, double d1, double d2, const TVrkPointRec& c1, const TVrkPointRec& c2,
                       const TVrkPointRec& l1, const TVrkPointRec& l2) {
  // An edge that is not crossed keeps the positions of an earlier element, so Coord and LocalPos
  // mean something only while Used is true.
  edge.Used = false;
  const int s = IntSignOf(d1) + IntSignOf(d2);
  bool crossed = false;
  // A sign sum of 0 means opposite sides or both ends on the plane; the second case is an edge in
  // the plane and is refused.
  if (s == 0) {
    crossed = !(d1 == 0 && d2 == 0);
  } else {
    // Distances 0 and 2 pass; 0 and -2 fail on the sum, and 1 and 2 fail on the product.
    crossed = d1 * d2 == 0 && d1 + d2 >= 0;
  }
  if (!crossed) return;
  // The accepted cases all have d1 != d2, so the divisor is not 0. Distances -1 and 3 give t =
  // 0.25; 0 and 2 give t = 0, the first node itself.
  const double t = d1 / (d1 - d2);
  edge.Used = true;
  edge.Coord = c1 + t * (c2 - c1);
  edge.LocalPos = l1 + t * (l2 - l1);
}

// ---- the face walk ----

TSoilCSHelper::TSoilCSHelper(const model::TShapeData& shapeData) { Reset(shapeData); }

void TSoilCSHelper::Reset(const model::TShapeData& shapeData) {
  // The tables are recognised by the address of the shape data, so that object must stay alive and
  // unchanged while the helper uses it.
  if (FShapeData != &shapeData) {
    FShapeData = &shapeData;
    FTopology.Corners.clear();
    int highest = -1;
    for (int k = 0; k < shapeData.NrNodeIndices(); ++k) {
      FTopology.Corners.push_back(shapeData.GetNodeIndices(k));
      highest = std::max(highest, FTopology.Corners.back());
    }
    FTopology.Edges.clear();
    for (int e = 0; e < shapeData.NrEdges(); ++e) {
      FTopology.Edges.push_back(shapeData.GetEdges(e));
      // Edges may name nodes that are not corners, so both lists decide how many locations are
      // copied.
      highest = std::max({highest, FTopology.Edges.back().NodeIndex1, FTopology.Edges.back().NodeIndex2});
    }
    FTopology.Locations.clear();
    for (int n = 0; n <= highest; ++n) FTopology.Locations.push_back(shapeData.GetShapeLocations(n));
    FTopology.NrFaces = shapeData.NrFaces();
    FTopology.FaceEdges.assign(static_cast<std::size_t>(FTopology.NrFaces), {});
    FTopology.NrFaceEdges.assign(static_cast<std::size_t>(FTopology.NrFaces), 0);
    for (int f = 0; f < FTopology.NrFaces; ++f) {
      // A row of FaceEdges has room for kMaxFaceEdges numbers; the cap keeps the copy inside it.
      const int count = std::min(shapeData.GetNrFaceEdges(f), kMaxFaceEdges);
      FTopology.NrFaceEdges[static_cast<std::size_t>(f)] = count;
      for (int j = 0; j < count; ++j)
        FTopology.FaceEdges[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)] = shapeData.GetFaceEdges(f, j);
    }
    EdgeFac.resize(static_cast<std::size_t>(shapeData.NrEdges()));
    FFaceEdges.resize(static_cast<std::size_t>(FTopology.NrFaces));
    PolyNodes.resize(static_cast<std::size_t>(shapeData.NrEdges()));
  }
  for (TEdgeRec& edge : EdgeFac) edge.Used = false;
  NrNodes = 0;
}

// First notes the crossed edges of each face, then walks over the faces that have two of them, and
// last merges coinciding points. After a false return PolyNodes may hold part of a walk and must
// not be used.
bool TSoilCSHelper::CreatePolygon() {
  const int faces = FTopology.NrFaces;
  for (int f = 0; f < faces; ++f) {
    TFaceEdgesRec& rec = FFaceEdges[static_cast<std::size_t>(f)];
    rec = {};
    for (int j = 0; j < FTopology.NrFaceEdges[static_cast<std::size_t>(f)]; ++j) {
      const int e = FTopology.FaceEdges[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)];
      if (!EdgeFac[static_cast<std::size_t>(e)].Used) continue;
      // Keeps the first and the last crossed edge in the face's own order. A face with a single
      // crossed edge stays incomplete and takes no part in the walk.
      if (rec.Edge1 < 0) {
        rec.Edge1 = e;
      } else {
        rec.Edge2 = e;
      }
    }
  }
  NrNodes = 0;
  // Merging points in an earlier call erased entries, so the full length is restored here.
  PolyNodes.assign(EdgeFac.size(), 0);
  const auto complete = [this](int f) {
    const TFaceEdgesRec& rec = FFaceEdges[static_cast<std::size_t>(f)];
    return rec.Edge1 >= 0 && rec.Edge2 >= 0;
  };
  int start = -1;
  for (int f = 0; f < faces && start < 0; ++f)
    if (complete(f)) start = f;
  if (start < 0) return false;
  const auto append = [this](int edge) {
    if (NrNodes >= static_cast<int>(PolyNodes.size()))
      PolyNodes.push_back(edge);
    else
      PolyNodes[static_cast<std::size_t>(NrNodes)] = edge;
    ++NrNodes;
  };
  // The walk leaves the start face through its Edge1 and comes back through its Edge2, whose
  // partner is Edge1 again. Four faces crossed in a ring thus give five entries, the first
  // repeated as the last.
  append(FFaceEdges[static_cast<std::size_t>(start)].Edge1);
  int current = start;
  for (int steps = 0;; ++steps) {
    const int last = PolyNodes[static_cast<std::size_t>(NrNodes - 1)];
    int found = -1;
    for (int f = 0; f < faces && found < 0; ++f) {
      // The current face also holds the last edge; without skipping it the walk would turn
      // straight back.
      if (f == current || !complete(f)) continue;
      const TFaceEdgesRec& rec = FFaceEdges[static_cast<std::size_t>(f)];
      if (rec.Edge1 == last || rec.Edge2 == last) found = f;
    }
    if (found < 0) return false;
    const TFaceEdgesRec& rec = FFaceEdges[static_cast<std::size_t>(found)];
    append(rec.Edge1 == last ? rec.Edge2 : rec.Edge1);
    current = found;
    if (found == start) break;
    // Closing on the tenth step still succeeds, because the test for the start face comes first.
    // The limit ends walks that circle without meeting the start face.
    if (steps + 1 >= 10) return false;
  }
  // A plane through a node crosses several edges there: fold them.
  int i = 0;
  while (i < NrNodes - 1) {
    const TVrkPointRec& a = EdgeFac[static_cast<std::size_t>(PolyNodes[static_cast<std::size_t>(i)])].Coord;
    const TVrkPointRec& b = EdgeFac[static_cast<std::size_t>(PolyNodes[static_cast<std::size_t>(i + 1)])].Coord;
    // The earlier of two close points stays, and the next one is compared with it again, so a
    // whole run collapses into one. If the closing entry is merged, the point kept lies within the
    // tolerance of the first, and NrNodes - 1 still counts the corners.
    if (TVrkPointRec::Distance(a, b) < 1e-5) {
      PolyNodes.erase(PolyNodes.begin() + i + 1);
      --NrNodes;
    } else {
      ++i;
    }
  }
  return true;
}

std::unique_ptr<TCrossSectionSoilElem> TSoilCSHelper::CreateCrossSectionSoilElem(
    model::TSoilElem* soilElem, std::shared_ptr<TCutPointStore> store) const {
  auto result = std::make_unique<TCrossSectionSoilElem>(soilElem, std::move(store));
  const int k = NrNodes - 1;
  // Everything folded into one point: the plane only touches the element, and the result has no
  // points.
  if (k <= 0) return result;
  const auto entry = [this](int i) -> const TEdgeRec& {
    return EdgeFac[static_cast<std::size_t>(PolyNodes[static_cast<std::size_t>(i)])];
  };
  TCrossSectionSoilElem::TPoints& points = result->Points();
  points.reserve(static_cast<std::size_t>(2 * k + 1));
  const auto add = [&](const TVrkPointRec& coord, const TVrkPointRec& local) {
    points.emplace_back(soilElem, coord);
    points.back().SetLocalPos(local);
  };
  // Corners come first, then the middles of the sides, then the centre if there is one. The
  // closing entry is not added as a corner but serves as the end of the last side.
  for (int i = 0; i < k; ++i) add(entry(i).Coord, entry(i).LocalPos);
  for (int i = 0; i < k; ++i)
    add(0.5 * entry(i).Coord + 0.5 * entry(i + 1).Coord, 0.5 * entry(i).LocalPos + 0.5 * entry(i + 1).LocalPos);
  // Three corners give 6 points, four give 9 and five give 11; the centre is the mean of the
  // corners, in global and local position alike.
  if (k == 4 || k == 5) {
    TVrkPointRec coord{}, local{};
    for (int i = 0; i < k; ++i) {
      coord = coord + entry(i).Coord;
      local = local + entry(i).LocalPos;
    }
    const double f = k == 4 ? 0.25 : 0.2;
    add(f * coord, f * local);
  }
  return result;
}

std::unique_ptr<geometry::TPoly> TSoilCSHelper::GetPolygon() const {
  auto poly = std::make_unique<geometry::TPoly>();
  for (int i = 0; i < NrNodes; ++i)
    poly->Add(EdgeFac[static_cast<std::size_t>(PolyNodes[static_cast<std::size_t>(i)])].Coord);
  return poly;
}

// ---- the unit cube ----

int TShapeDataCube::GetNodeIndices(int index) const {
  model::CheckShapeIndex("Node", index, 8);
  return index;
}

TVrkPointRec TShapeDataCube::GetShapeLocations(int index) const {
  model::CheckShapeIndex("Location", index, 8);
  return kCubeLocations[index];
}

model::TEdge TShapeDataCube::GetEdges(int index) const {
  model::CheckShapeIndex("Edge", index, 12);
  return kCubeEdges[index];
}

int TShapeDataCube::GetNrFaceEdges(int index) const {
  model::CheckShapeIndex("Face", index, 6);
  return 4;
}

int TShapeDataCube::GetFaceEdges(int faceIndex, int edgeIndex) const {
  model::CheckShapeIndex("Face", faceIndex, 6);
  model::CheckShapeIndex("Face edge", edgeIndex, 4);
  return kCubeFaceEdges[faceIndex][edgeIndex];
}

int TShapeDataCube::GetNrFaceNodes(int index) const {
  model::CheckShapeIndex("Face", index, 6);
  return 4;
}

// ---- element sets ----

bool TSoilElemUtils::AnyElementIntersectsPlane(const std::vector<model::TSoilElem*>& elements,
                                               const geometry::TTriangleLocalCoordSystem& plane) {
  bool below = false, above = false;
  for (const model::TSoilElem* element : elements) {
    for (const model::TNode* node : element->Nodes()) {
      const double z = plane.GlobalToLocal(node->UpdatedCoord().AsVector3d())[2];
      if (std::fabs(z) <= 1e-12) return true;
      if (z < 0)
        below = true;
      else
        above = true;
    }
    if (below && above) return true;
  }
  return false;
}

bool TSoilElemUtils::IsElementLiesOnPlane(const model::TSoilElem& soilElem, const geometry::TVector4d& plane) {
  // One node is enough, so an element that merely touches the plane counts, while one cut between
  // its nodes does not.
  for (const model::TNode* node : soilElem.Nodes())
    if (std::fabs(geometry::DistancePointToPlane(node->Coord().AsVector3d(), plane)) <= 1e-12) return true;
  return false;
}

std::unique_ptr<TSoilElemUtils::TElementMap> TSoilElemUtils::CreateElementsLiesOnAPlane(
    const std::vector<model::TSoilElem*>& elements, const geometry::TVector4d& plane) {
  try {
    auto result = std::make_unique<TElementMap>();
    for (model::TSoilElem* element : elements)
      if (IsElementLiesOnPlane(*element, plane)) result->emplace(element->GlobalID(), element);
    // An empty map means that no element qualified; callers must tell it from the null of a
    // failure.
    return result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::vector<model::TSoilElem::TGlobalID> TSoilElemUtils::CreateAdjacentSoilElementsIDs(
    const model::TSoilElem& soilElem) {
  std::vector<model::TSoilElem::TGlobalID> result;
  for (int side = 4; side <= 12; ++side) {
    // Shapes differ in the sides they have, so each side is checked before its neighbour is asked
    // for.
    if (!soilElem.SupportsSideType(side)) continue;
    if (const model::TSoilElem* neighbour = soilElem.GetAdjacentElement(static_cast<model::TModelComponentType>(side)))
      result.push_back(neighbour->GlobalID());
  }
  return result;
}

std::vector<TSoilElemUtils::TElementMap> TSoilElemUtils::CreateSoilElementsToConnectedRegions(
    const TElementMap& elements) {
  std::vector<TElementMap> regions;
  std::set<model::TSoilElem::TGlobalID> visited;
  std::deque<model::TSoilElem::TGlobalID> queue;
  // The map is ordered by ID, so every region is started by its lowest ID and the regions come out
  // in that order. With 1 and 2 adjacent and 5 apart, the result is {1, 2} and {5}.
  for (const auto& [id, element] : elements) {
    if (visited.contains(id)) continue;
    queue.push_back(id);
    regions.emplace_back();
    while (!queue.empty()) {
      const model::TSoilElem::TGlobalID current = queue.front();
      queue.pop_front();
      // An ID can be queued by several neighbours before its turn comes; the repeats are dropped
      // here.
      if (visited.contains(current)) continue;
      model::TSoilElem* currentElement = elements.at(current);
      regions.back().emplace(current, currentElement);
      visited.insert(current);
      // Neighbours outside the given set are never queued, so the lookup with at() above finds
      // every ID.
      for (const model::TSoilElem::TGlobalID next : CreateAdjacentSoilElementsIDs(*currentElement))
        if (elements.contains(next) && !visited.contains(next)) queue.push_back(next);
    }
  }
  return regions;
}

}  // namespace vrk::results
