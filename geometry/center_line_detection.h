#pragma once
// The center-line detection library: poly-lines along the middle of a
// region given as a mesh of triangles (2D) or tetrahedra (3D).
//
// Call protocol. generateCenterLines takes the points (three doubles X, Y, Z
// per point), the contour indices (pairs: boundary edges in 2D; triples:
// boundary triangles in 3D) and the mesh indices (triples: triangles in 2D;
// quadruples: tetrahedra in 3D). Indices are zero-based point numbers; the
// counts count indices, not groups. Points no index refers to are ignored,
// so a caller may hand over all nodes of a model and index them directly.
// Without contour indices the boundary of a 2D mesh is the set of its edges
// that only one triangle uses (3D works from the tetrahedra alone). Every
// operation answers a status: 0 or more is success, a negative value is a
// failure (the kCenterLine... constants below) and leaves the out
// arguments untouched. The result belongs to the caller, who frees it with
// deleteAndNil; deleteAndNil accepts a null reference and sets the
// reference to null.
//
// What is found:
//  - 2D: the medial axis of the region (the centres of the largest discs
//    inside it) where the disc touches the boundary on opposite sides,
//    which leaves out the short arms the medial axis sends into convex
//    corners. A strip gives one line along its middle that ends half a
//    width from its ends; a ring gives a closed loop at its mean radius
//    (first point repeated at the end); where arms meet, the line of that
//    connected part has one branch per arm between junctions and ends.
//  - 3D: the axis of each connected, elongated region of tetrahedra: the
//    centroids of its cuts by planes across its main direction, from end
//    to end; a region the cutting planes meet in several pieces gives
//    branches.
// A line has at most kMaxCenterLinePoints points; a connected part of the
// region with no junction is a line without branches. The useMesherLibrary
// argument is accepted for the protocol and has no effect here.
//
// Thread-safe: calls share no state; a result may be read by one thread at
// a time.

#include <cstdint>

namespace vrk::geometry {

inline constexpr std::int32_t kCenterLineOk = 0;
// A null array with a non-zero count, a count that is not a whole number of
// groups, or an index outside the points.
inline constexpr std::int32_t kCenterLineInvalidArgument = -1;
// An index past the end of a result list.
inline constexpr std::int32_t kCenterLineIndexOutOfRange = -2;
inline constexpr std::int32_t kCenterLineOutOfMemory = -3;
// Any other failure inside the library.
inline constexpr std::int32_t kCenterLineFailure = -4;

inline constexpr int kMaxCenterLinePoints = 200;

// One found center line, or one branch of it.
class ICenterLine {
 public:
  virtual ~ICenterLine() = default;
  // Point "index" (0 .. count - 1); "reserved" is always 0.
  virtual std::int32_t GetPoint(std::uint64_t index, double& x, double& y, double& z, std::int32_t reserved) const = 0;
  virtual std::int32_t GetPointCount(std::uint64_t& count) const = 0;
  virtual std::int32_t GetBranchCount(std::uint64_t& count) const = 0;
  // Branch "index"; it stays owned by its line.
  virtual std::int32_t GetBranch(std::uint64_t index, const ICenterLine*& branch) const = 0;
};

// The list of found center lines; owns them.
class CenterLinesVector {
 public:
  virtual ~CenterLinesVector() = default;
  virtual std::int32_t GetCenterLine(std::uint64_t index, const ICenterLine*& line) const = 0;
  virtual std::int32_t GetCount(std::uint64_t& count) const = 0;
};

std::int32_t generateCenterLines(const double* points, std::uint64_t pointCount, const std::int32_t* contourIndices,
                                 std::uint64_t contourIndexCount, const std::int32_t* meshIndices,
                                 std::uint64_t meshIndexCount, bool is3D, bool useMesherLibrary,
                                 CenterLinesVector*& result);

std::int32_t deleteAndNil(CenterLinesVector*& result);

}  // namespace vrk::geometry
