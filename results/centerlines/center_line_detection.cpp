/*
 * Turns soil elements into plain coordinate and index arrays, hands them to an exchangeable
 * detection library and copies the lines it finds into point lists. CreateCenterLines sends a mesh
 * with its contour; both cross-section variants collect triangles in a plane and end in
 * PlanarCenterLines, which sends no contour. Indices are zero-based positions in the point array,
 * so points and indices must come from the same numbering. The installed library is state shared
 * behind a lock, and each detection works on its own copy. Input with nothing to detect gives
 * nullptr, while a library that finds nothing gives an empty list.
 */
#include "results/centerlines/center_line_detection.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

#include "geometry/matrix.h"
#include "geometry/vector_geometry.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/model_errors.h"
#include "model/structures/soil_structure_link.h"
#include "results/crosssections/cross_section_soil_elem.h"
#include "results/crosssections/soil_cs_helper.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/process.h"
#include "runtime/replace_file.h"

namespace vrk::results {

namespace {

using geometry::TVrkPointRec;

std::mutex& DetectionLibraryLock() {
  static std::mutex lock;
  return lock;
}

// Built on first use, so a call made while other static objects are still being constructed finds
// it ready. Read or change it only while holding DetectionLibraryLock.
TCenterLineDetectionLibrary& InstalledLibrary() {
  static TCenterLineDetectionLibrary library;
  return library;
}

// Returns a copy, so a library exchanged during a detection does not affect the one running. The
// defaults go into the copy alone: the installed entry keeps its empty members, and
// SetCenterLineDetectionLibrary hands back exactly what was set. Each function is defaulted
// separately, so installing Generate alone still pairs it with the default DeleteAndNil.
TCenterLineDetectionLibrary CurrentLibrary() {
  std::lock_guard guard(DetectionLibraryLock());
  TCenterLineDetectionLibrary library = InstalledLibrary();
  if (!library.Generate) library.Generate = geometry::generateCenterLines;
  if (!library.DeleteAndNil) library.DeleteAndNil = geometry::deleteAndNil;
  return library;
}

// Turns a status of the library into an exception: negative values are failures, zero and positive
// values pass.
void CheckStatus(std::int32_t status) {
  if (status < 0) throw ECenterLineDetectionError("Exception in safecall method");
}

// The library's result; freed in every case, also when never filled.
class TDetectionResult {
 public:
  // Keeps its own copy of the library, so the result is freed by the DeleteAndNil that was paired
  // with the Generate that made it.
  explicit TDetectionResult(TCenterLineDetectionLibrary library) : FLibrary(std::move(library)) {}
  // Destructors are noexcept by default, and a failed status thrown from one would end the
  // program; hence noexcept(false).
  ~TDetectionResult() noexcept(false) {
    const std::int32_t status = FLibrary.DeleteAndNil(FResult);
    // While another exception unwinds the stack, a second one would call std::terminate. The
    // status is then dropped and the first error reaches the caller.
    if (std::uncaught_exceptions() == 0) CheckStatus(status);
  }
  // Two copies would hold the same FResult and free it twice.
  TDetectionResult(const TDetectionResult&) = delete;
  TDetectionResult& operator=(const TDetectionResult&) = delete;

  // The coordinates go over as one run of X, Y, Z per point, but the count passed is that of
  // points: two points give six doubles and the count 2. For contour and mesh the count is that of
  // indices, not of edges, triangles or tetrahedra. An empty contour is passed as a null pointer
  // with length 0.
  void Generate(const std::vector<TVrkPointRec>& points, const std::vector<std::int32_t>& contour,
                const std::vector<std::int32_t>& mesh, bool is3D, bool useMesherLibrary) {
    std::vector<double> coordinates;
    coordinates.reserve(points.size() * 3);
    for (const TVrkPointRec& p : points) coordinates.insert(coordinates.end(), {p.X, p.Y, p.Z});
    CheckStatus(FLibrary.Generate(coordinates.data(), points.size(), contour.empty() ? nullptr : contour.data(),
                                  contour.size(), mesh.data(), mesh.size(), is3D, useMesherLibrary, FResult));
  }

  // A line without branches gives its points, a line with branches each
  // branch; fewer than two points are dropped.
  std::unique_ptr<TCenterLinePointLists> Convert() const {
    // The points are copied into vectors of their own, so the lists stay valid after the
    // destructor has freed the library's result. The return value is never null, even when nothing
    // was generated.
    auto lists = std::make_unique<TCenterLinePointLists>();
    if (FResult == nullptr) return lists;
    const auto read = [&lists](const geometry::ICenterLine& line) {
      std::uint64_t count = 0;
      CheckStatus(line.GetPointCount(count));
      if (count < 2) return;
      std::vector<TVrkPointRec> points(count);
      for (std::uint64_t i = 0; i < count; ++i) CheckStatus(line.GetPoint(i, points[i].X, points[i].Y, points[i].Z, 0));
      lists->push_back(std::move(points));
    };
    std::uint64_t count = 0;
    CheckStatus(FResult->GetCount(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      const geometry::ICenterLine* line = nullptr;
      CheckStatus(FResult->GetCenterLine(i, line));
      std::uint64_t branches = 0;
      CheckStatus(line->GetBranchCount(branches));
      // With branches present, only the branches are read and the points of the line itself are
      // not asked for. Branches of a branch are not followed.
      if (branches == 0) {
        read(*line);
        continue;
      }
      for (std::uint64_t j = 0; j < branches; ++j) {
        const geometry::ICenterLine* branch = nullptr;
        CheckStatus(line->GetBranch(j, branch));
        read(*branch);
      }
    }
    return lists;
  }

 private:
  TCenterLineDetectionLibrary FLibrary;
  geometry::CenterLinesVector* FResult = nullptr;
};

// Maps a node of the element to its place in the array of CreatePoints: ID 1 becomes index 0. This
// holds only if the node with ID n stands at position n - 1 of the node list given to the
// detection.
std::int32_t NodeIndex(const model::TSoilElem& element, int localIndex) {
  return element.Nodes().at(static_cast<std::size_t>(localIndex))->ID() - 1;
}

// Asked by both the contour and the mesh builder, so that the two describe the same solid with the
// same nodes.
bool CornerNodesOnly() { return runtime::IsHiddenToggleOn("AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY"); }

// The 2D finite-mesh indices: each face of the element's shape data.
void AppendFaceTriangles(const model::TSoilElem& element, std::vector<std::int32_t>& indices) {
  // The indices are appended without separators and read in threes later on, so each face must
  // have three nodes.
  const model::TShapeData& shape = element.ShapeData();
  for (int f = 0; f < shape.NrFaces(); ++f)
    for (int k = 0; k < shape.GetNrFaceNodes(f); ++k) indices.push_back(NodeIndex(element, shape.GetFaceNode(f, k)));
}

// In a new folder of its own in the temporary folder: never through a link
// at a name known beforehand.
void WriteDebugGeometry(const std::vector<TVrkPointRec>& points, const std::vector<std::int32_t>& triangles) {
  std::string out = "# vtk DataFile Version 3.0\nCrosssection output\nASCII\nDATASET UNSTRUCTURED_GRID\n";
  char line[128];
  out += "POINTS " + std::to_string(points.size()) + " float\n";
  for (const TVrkPointRec& p : points) {
    std::snprintf(line, sizeof line, "%.5f %.5f %.5f\n", p.X, p.Y, p.Z);
    out += line;
  }
  const std::size_t count = triangles.size() / 3;
  // The second number of CELLS counts all integers that follow, four per triangle (the node count
  // 3 and three indices): two triangles give "CELLS 2 8". Cell type 5 below is the triangle of the
  // VTK format.
  out += "CELLS " + std::to_string(count) + ' ' + std::to_string(4 * count) + '\n';
  for (std::size_t i = 0; i < count; ++i)
    out += "3 " + std::to_string(triangles[3 * i]) + ' ' + std::to_string(triangles[3 * i + 1]) + ' ' +
           std::to_string(triangles[3 * i + 2]) + '\n';
  out += "CELL_TYPES " + std::to_string(count) + '\n';
  for (std::size_t i = 0; i < count; ++i) out += "5\n";
  const std::string folder = runtime::GetTempDirectory();
  std::string error;
  if (runtime::WriteFileInNewPrivateFolder(folder, "gorvan-dump", "CrossSectionGeometry.vtk", out, error).empty())
    throw runtime::EVrkError("Cannot write the file \"CrossSectionGeometry.vtk\" in a new folder in \"" + folder +
                             "\": " + error);
}

// The planar call: the points mapped onto Z = 0, the library's lines
// mapped back into the plane.
std::unique_ptr<TCenterLinePointLists> PlanarCenterLines(const std::vector<TVrkPointRec>& points,
                                                         const std::vector<std::int32_t>& triangles,
                                                         const geometry::TVector4d& plane) {
  const TCenterLineDetectionLibrary library = CurrentLibrary();
  TDetectionResult result(library);
  // The matrix moves the given plane onto the one with normal (0, 0, 1) through the origin. The
  // points keep their order, so the triangle indices stay valid for the flat points.
  geometry::TMatrix4d toFlat = geometry::PlaneToPlaneMatrix(plane, {0, 0, 1, 0});
  std::vector<TVrkPointRec> flat;
  flat.reserve(points.size());
  for (const TVrkPointRec& p : points) {
    TVrkPointRec q = TVrkPointRec::FromVector3d(geometry::Vector3dTransform(p.AsVector3d(), toFlat));
    // Clears what rounding, or a small distance from the plane, leaves in Z, so the library gets
    // truly flat input.
    q.Z = 0;
    flat.push_back(q);
  }
  // With the toggle on, a dump that cannot be written raises an error and ends the detection
  // before the library is called.
  if (runtime::IsHiddenToggleOn("STRUCTURAL_FORCES_CROSS_SECTION_DEBUG")) WriteDebugGeometry(flat, triangles);
  result.Generate(flat, {}, triangles, false, true);
  std::unique_ptr<TCenterLinePointLists> lists = result.Convert();
  // Matrix4dInvert works in place, so the inverse is made on a copy.
  geometry::TMatrix4d back = toFlat;
  geometry::Matrix4dInvert(back);
  for (std::vector<TVrkPointRec>& list : *lists)
    for (TVrkPointRec& p : list) p = TVrkPointRec::FromVector3d(geometry::Vector3dTransform(p.AsVector3d(), back));
  return lists;
}

// Compares every segment with the first one, not with its neighbour, so a slow bend adds up and is
// noticed. The limit is 0.01 per component of the unit direction: after (1, 0, 0) a segment along
// (0.9998, 0.02, 0) makes the line curved. Two points or fewer count as straight.
bool IsStraight(const std::vector<TVrkPointRec>& list) {
  if (list.size() <= 2) return true;
  const TVrkPointRec first = (list[1] - list[0]).Normalized();
  for (std::size_t i = 2; i < list.size(); ++i) {
    const TVrkPointRec direction = (list[i] - list[i - 1]).Normalized();
    if (std::fabs(direction.X - first.X) > 0.01 || std::fabs(direction.Y - first.Y) > 0.01 ||
        std::fabs(direction.Z - first.Z) > 0.01)
      return false;
  }
  return true;
}

// Two cut points are one when every coordinate agrees within 1e-5 and
// truncates to the same multiple of 1e-5.
struct TCutPointKey {
  std::int64_t X, Y, Z;
  bool operator==(const TCutPointKey&) const = default;
};
// Keys that compare equal must hash alike, which holds as the same three numbers go in. The
// factors differ per axis so that points with swapped coordinates tend to land in different
// buckets.
struct TCutPointHash {
  std::size_t operator()(const TCutPointKey& key) const {
    return std::hash<std::int64_t>()(key.X) ^ (std::hash<std::int64_t>()(key.Y) * 31) ^
           (std::hash<std::int64_t>()(key.Z) * 1031);
  }
};
// For example, 0.000123 and 0.000128 both give 12 and can be one point, while 0.000131 gives 13.
// Truncation goes towards zero, so key 0 covers both sides of it, from just above -1e-5 to just
// below 1e-5.
TCutPointKey CutPointKey(const TVrkPointRec& p) {
  return {static_cast<std::int64_t>(std::trunc(p.X / 1e-5)), static_cast<std::int64_t>(std::trunc(p.Y / 1e-5)),
          static_cast<std::int64_t>(std::trunc(p.Z / 1e-5))};
}

}  // namespace

// Returns the library installed before, so a caller can put it back later. An empty one brings the
// defaults back.
TCenterLineDetectionLibrary SetCenterLineDetectionLibrary(TCenterLineDetectionLibrary library) {
  std::lock_guard guard(DetectionLibraryLock());
  return std::exchange(InstalledLibrary(), std::move(library));
}

// Keeps the order of the list and takes every node, used by an element or not; leaving one out
// would shift the indices NodeIndex gives.
std::vector<TVrkPointRec> TCenterLineDetection::CreatePoints(const model::TNodeList& nodes) {
  std::vector<TVrkPointRec> points;
  points.reserve(static_cast<std::size_t>(nodes.Count()));
  for (int i = 0; i < nodes.Count(); ++i) points.push_back(nodes[i].Coord());
  return points;
}

// A side belongs to the contour when no selected element lies behind it. Two selected elements
// sharing a face contribute nothing there; if only one of them is selected, that face is listed
// once, from its side.
std::vector<TSoilElemSide> TCenterLineDetection::CreateSoilElementsContour(
    const model::TSoilStructureLink* link, const std::vector<model::TSoilElem*>& soilElements,
    const TSoilElementsByID& filtered) {
  std::vector<TSoilElemSide> faces;
  for (model::TSoilElem* element : soilElements) {
    if (element == nullptr || !filtered.contains(element->GlobalID())) continue;
    const model::TModelComponentSet sides = element->SupportedSideTypes();
    for (int s = 0; s < 40; ++s) {
      const auto side = static_cast<model::TModelComponentType>(s);
      if (!sides.Contains(side)) continue;
      model::TSoilElem* neighbour = element->GetAdjacentElement(side);
      // A side without a direct neighbour may still have soil across the link. Without this
      // lookup, such a face between two selected elements would count as contour and split the
      // body.
      if (neighbour == nullptr && link != nullptr) {
        model::TSoilElem* other = nullptr;
        int otherSide = 0;
        if (link->GetSoilOtherSide(element, s, other, otherSide)) neighbour = other;
      }
      if (neighbour == nullptr || !filtered.contains(neighbour->GlobalID())) faces.emplace_back(element, side);
    }
  }
  return faces;
}

std::vector<std::int32_t> TCenterLineDetection::CreateContourIndices(const std::vector<TSoilElemSide>& faces,
                                                                     bool is3D) {
  std::vector<std::int32_t> indices;
  const bool corners = is3D && CornerNodesOnly();
  for (const auto& [element, side] : faces) {
    const model::TShapeData& shape = element->GetSideShapeData(side);
    if (!is3D) {
      // A 2D side becomes a chain of edges, each given by both its ends: three nodes n0, n1, n2
      // give n0, n1, n1, n2.
      for (int k = 0; k + 1 < shape.NrNodeIndices(); ++k) {
        indices.push_back(NodeIndex(*element, shape.GetNodeIndices(k)));
        indices.push_back(NodeIndex(*element, shape.GetNodeIndices(k + 1)));
      }
    } else if (corners) {
      // The first three nodes of the side form one triangle, taken backwards, which reverses its
      // winding. The subfaces below are reversed in the same way, so both variants have the same
      // orientation.
      for (int k : {2, 1, 0}) indices.push_back(NodeIndex(*element, shape.GetNodeIndices(k)));
    } else {
      for (int f = 0; f < shape.NrFaces(); ++f) {
        if (shape.GetNrFaceNodes(f) != 3) throw model::EModelError("Expected 3 nodes per subface.");
        for (int k : {2, 1, 0}) indices.push_back(NodeIndex(*element, shape.GetFaceNode(f, k)));
      }
    }
  }
  return indices;
}

std::vector<std::int32_t> TCenterLineDetection::CreateFiniteMeshIndices(const std::vector<model::TSoilElem*>& elements,
                                                                        bool is3D) {
  std::vector<std::int32_t> indices;
  const bool corners = is3D && CornerNodesOnly();
  for (const model::TSoilElem* element : elements) {
    if (!is3D) {
      AppendFaceTriangles(*element, indices);
    } else if (corners) {
      for (int k = 0; k < 4; ++k) indices.push_back(NodeIndex(*element, k));
    } else {
      // Each element is split into eight tetrahedra, giving 32 indices instead of the 4 of the
      // corner variant.
      for (int sub = 0; sub < 8; ++sub)
        for (int k = 0; k < 4; ++k) indices.push_back(NodeIndex(*element, model::GetTetraSubElementNode(sub, k)));
    }
  }
  return indices;
}

// Lists all nodes of each element in one run with no separators; whoever reads it must know the
// number of nodes per element.
std::vector<std::int32_t> TCenterLineDetection::CreateElementsIndices(const std::vector<model::TSoilElem*>& elements) {
  std::vector<std::int32_t> indices;
  for (const model::TSoilElem* element : elements)
    for (const model::TNode* node : element->Nodes()) indices.push_back(node->ID() - 1);
  return indices;
}

std::unique_ptr<TCenterLinePointLists> TCenterLineDetection::CreateCenterLines(
    const model::TSoilStructureLink* link, const model::TNodeList& nodes,
    const std::vector<model::TSoilElem*>& elements, const TSoilElementsByID& elementsInfo, bool is3D) {
  const TCenterLineDetectionLibrary library = CurrentLibrary();
  TDetectionResult result(library);
  const std::vector<TVrkPointRec> points = CreatePoints(nodes);
  const std::vector<TSoilElemSide> faces = CreateSoilElementsContour(link, elements, elementsInfo);
  std::vector<model::TSoilElem*> selected;
  // The mesh is made from every element of elementsInfo, while the contour above looks only at
  // those also present in elements.
  for (const auto& [id, element] : elementsInfo) selected.push_back(element);
  const std::vector<std::int32_t> mesh = CreateFiniteMeshIndices(selected, is3D);
  const std::vector<std::int32_t> contour = CreateContourIndices(faces, is3D);
  // Returning here is fine for the result object, whose destructor also runs when Generate was
  // never called.
  if (points.empty() || mesh.empty() || contour.empty()) return nullptr;
  // The detection library of this program needs no mesher library: the
  // switch is handed on as the call protocol has it, nothing is loaded.
  const bool useMesher = !runtime::IsHiddenToggleOn("AUTOMATIC_CENTERLINE_NO_BRINMO");
  result.Generate(points, contour, mesh, is3D, useMesher);
  return result.Convert();
}

std::unique_ptr<TCenterLinePointLists> TCenterLineDetection::CreateCenterLinesForCrossSection(
    const model::TNodeList& nodes, const std::vector<model::TSoilElem*>&, const TSoilElementsByID& elementsInfo,
    const geometry::TVector4d& plane) {
  std::vector<model::TSoilElem*> all;
  for (const auto& [id, element] : elementsInfo) all.push_back(element);
  // Only the elements found on the plane supply triangles, yet their indices still refer to the
  // full node list; the renumbering below moves them to the kept points.
  const std::unique_ptr<TSoilElemUtils::TElementMap> onPlane = TSoilElemUtils::CreateElementsLiesOnAPlane(all, plane);
  const std::vector<TVrkPointRec> points = CreatePoints(nodes);
  std::vector<std::int32_t> triangles;
  if (onPlane != nullptr)
    for (const auto& [id, element] : *onPlane) AppendFaceTriangles(*element, triangles);
  if (points.empty() || triangles.empty()) return nullptr;
  // The points on the plane, numbered anew; the triangles of those alone.
  std::vector<std::int32_t> renumbered(points.size(), -1);
  std::vector<TVrkPointRec> kept;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (std::fabs(geometry::DistancePointToPlane(points[i].AsVector3d(), plane)) <= 1e-7) {
      renumbered[i] = static_cast<std::int32_t>(kept.size());
      kept.push_back(points[i]);
    }
  std::vector<std::int32_t> keptTriangles;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const std::int32_t a = renumbered[triangles[t]], b = renumbered[triangles[t + 1]], c = renumbered[triangles[t + 2]];
    if (a >= 0 && b >= 0 && c >= 0) keptTriangles.insert(keptTriangles.end(), {a, b, c});
  }
  return PlanarCenterLines(kept, keptTriangles, plane);
}

std::unique_ptr<TCenterLinePointLists> TCenterLineDetection::CreateCenterLinesForCrossSection(
    const TCrossSectionSoilElemList& elements, const TSoilElementsByID& elementResultsFilter,
    const geometry::TVector4d& plane) {
  std::vector<TVrkPointRec> points;
  std::vector<std::int32_t> triangles;
  // Candidates per truncated key; a point joins one within 1e-5 on every
  // axis.
  std::unordered_map<TCutPointKey, std::vector<std::int32_t>, TCutPointHash> seen;
  // Gives the index of a point already stored or appends it, so triangles of neighbouring polygons
  // share corners instead of lying side by side unconnected.
  const auto indexOf = [&](const TVrkPointRec& p) {
    std::vector<std::int32_t>& candidates = seen[CutPointKey(p)];
    // The same key alone is not enough: -0.000009 and 0.000009 both have key 0 but lie 1.8e-5
    // apart. They stay two points, which is why a key holds a list.
    for (std::int32_t index : candidates) {
      const TVrkPointRec& q = points[static_cast<std::size_t>(index)];
      if (std::fabs(p.X - q.X) <= 1e-5 && std::fabs(p.Y - q.Y) <= 1e-5 && std::fabs(p.Z - q.Z) <= 1e-5) return index;
    }
    const auto index = static_cast<std::int32_t>(points.size());
    points.push_back(p);
    candidates.push_back(index);
    return index;
  };
  for (const auto& polygon : elements.Items()) {
    const model::TSoilElem* element = polygon->SoilElem();
    if (element == nullptr || element->IsFiltered() || !element->IsActive() ||
        !elementResultsFilter.contains(element->GlobalID()))
      continue;
    for (int t = 0; t < polygon->NrTriangles(); ++t) {
      std::int32_t corner[3];
      for (int k = 0; k < 3; ++k) {
        const TCrossSectionSoilElemPoint* point = polygon->GetTrianglePoint(t, k);
        corner[k] = point != nullptr ? indexOf(point->Coord()) : -1;
      }
      if (corner[0] < 0 || corner[1] < 0 || corner[2] < 0) continue;
      // Joining close points can collapse a thin triangle into an edge or a point; such a triangle
      // has no area and is left out.
      if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2]) continue;
      triangles.insert(triangles.end(), {corner[0], corner[1], corner[2]});
    }
  }
  if (triangles.empty()) return nullptr;
  std::unique_ptr<TCenterLinePointLists> lists = PlanarCenterLines(points, triangles, plane);
  // The cut can produce very dense lines, so only this variant thins them. PlanarCenterLines never
  // returns null, so the lists can be used directly.
  ThinPointLists(*lists);
  return lists;
}

// Keeps the first and last point and, between them, those farther than the spacing from the last
// one kept, measured straight and not along the line. For 101 points in a straight row, 1 apart,
// the length is 100 and the spacing 100 / 32 = 3.125, so points 0, 4, 8 up to 96 and then 100
// remain, 26 in all.
void TCenterLineDetection::ThinPointLists(TCenterLinePointLists& lists) {
  for (std::vector<TVrkPointRec>& list : lists) {
    const std::size_t count = list.size();
    const std::size_t k = IsStraight(list) ? 32 : 128;
    // A list with no more than k points is left as it is. A thinned one ends with at most k + 1
    // points, since each inner point kept uses up more than one spacing of the length.
    if (count <= 1 || k >= count) continue;
    double length = 0;
    for (std::size_t i = 1; i < count; ++i) length += (list[i] - list[i - 1]).GetVectorLength();
    const double spacing = length / static_cast<double>(k);
    std::vector<TVrkPointRec> thinned{list.front()};
    for (std::size_t i = 1; i + 1 < count; ++i)
      if ((list[i] - thinned.back()).GetVectorLength() > spacing) thinned.push_back(list[i]);
    // The last point is added whatever its distance, so the line keeps its full extent; the
    // closing gap may be shorter than the spacing.
    thinned.push_back(list.back());
    list = std::move(thinned);
  }
}

}  // namespace vrk::results
