#pragma once
// Growable lists of TVector3d with the polygon and point-cloud operations of
// cross sections, center lines and polygon tools, the distance list used to
// re-space coordinates for readability, and a versioned binary stream form.
//
// Polygon operations treat the items as the corners of a closed polygon in
// list order (item Count-1 joined back to item 0). PointInPolygon,
// PointOnPolygonBoundary and the angular order of SortConvex use X and Y
// only; the crossing tests and all distances are three-dimensional.
//
// Stream form (little-endian): version int32 = 0, count int32 >= 0, then
// count times X, Y, Z as 64-bit IEEE doubles.
//
// Lists are not synchronised; each belongs to one thread at a time.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "geometry/integer_list.h"
#include "geometry/vector_types.h"

namespace vrk::geometry {

class TVector3dList {
 public:
  TVector3dList() = default;
  virtual ~TVector3dList() = default;
  TVector3dList(const TVector3dList&) = default;
  TVector3dList& operator=(const TVector3dList&) = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Indexed access raises runtime::EIndexOutOfBounds naming the index.
  const TVector3d& operator[](int index) const;
  TVector3d& operator[](int index);
  int Add(const TVector3d& v);
  // Appends the three vectors; returns the index of the first.
  int Add(const TVector3d& v1, const TVector3d& v2, const TVector3d& v3);
  int Add(double x, double y, double z);
  void Insert(int index, const TVector3d& v);
  void Delete(int index);
  void Clear() { FItems.clear(); }
  void AddRange(const TVector3dList& other);
  const std::vector<TVector3d>& Items() const { return FItems; }

  // Clears, then appends all of "source".
  virtual void Assign(const TVector3dList& source);
  // Reads the stream form at the stream's position and replaces the items.
  // Raises EVectorListStreamError for an unsupported version, a negative
  // count, or a count the remaining bytes cannot hold; the list is unchanged
  // when reading fails.
  virtual void LoadFromStream(std::iostream& stream);
  virtual void SaveToStream(std::iostream& stream) const;

  // Each vector as Vector3dAsText followed by CR LF.
  std::string AsText() const;
  // The mean of all vectors; nothing for an empty list.
  std::optional<TVector3d> Average() const;
  // Starts from +-1e300 and widens by every vector (an empty list leaves the
  // start values).
  void CalculateBoundingBox(TVector3d& minVector, TVector3d& maxVector) const;
  // Index of the first nearest vector; -1 for an empty list.
  int FindClosest(const TVector3d& v) const;
  // Index of the first vector closer than "tolerance", or of "v" appended.
  int FindOrAddUnique(const TVector3d& v, double tolerance);
  // Two vectors closer than "tolerance".
  bool HasDuplicates(double tolerance) const;
  // Deletes every vector within "tolerance" of an earlier one.
  void RemoveDuplicates(double tolerance);
  // Collapses runs of coincident consecutive vectors (within "tolerance") to
  // their first vector; "circular" also compares the last with the first.
  // Indices in "indices" (may be null) follow the deletions.
  void RemoveSequentialDuplicates(double tolerance, bool circular, TIntegerList* indices);
  // X, then Y, then Z: -1 / 1 by the first element differing by more than
  // "tolerance", 0 when all are within it.
  static int CompareXYZ(const TVector3d& a, const TVector3d& b, double tolerance);
  // other.Count - Count when the counts differ, else the first non-zero
  // CompareXYZ(other[i], own[i]).
  int CompareTo(const TVector3dList& other, double tolerance) const;
  bool HasIdenticalContentsAs(const TVector3dList& other, double tolerance) const {
    return CompareTo(other, tolerance) == 0;
  }
  void TransformAsPoints(const TMatrix3d& m);
  void TransformAsPoints(const TMatrix4d& m);
  void Translate(const TVector3d& delta);
  void Scale(double factor);
  void Scale(const TVector3d& factors);
  // Even-odd test in XY; false for fewer than 3 vectors.
  bool PointInPolygon(const TVector3d& p) const;
  // P lies on an edge in XY; false for fewer than 3 vectors.
  bool PointOnPolygonBoundary(const TVector3d& p) const;
  // Segment P0-P1 crosses or overlaps one of the edges i0..i1 (edge i runs
  // from item i to item (i + 1) mod Count); end-to-end contacts do not count.
  bool CrossesBoundary(const TVector3d& p0, const TVector3d& p1, int i0, int i1) const;
  // The polyline (closed with "checkClosingLine") crosses itself.
  bool HasCrossedLines(bool checkClosingLine) const;
  // Orders the list hull first (Graham scan in XY, clockwise with Y up from
  // the lowest point); returns the number of hull points. With
  // "minimizeHullPointCount" collinear points are left off the hull. With
  // "requiresPreprocessing" duplicates are removed first and the result is
  // transformed by the inverse of "transformation".
  int SortConvex(bool minimizeHullPointCount, bool requiresPreprocessing, const TMatrix4d& transformation);
  // Orders the list as a simple polygon through all points; true when all
  // points were on the convex hull.
  bool SortConcave(bool requiresPreprocessing, const TMatrix4d& transformation);
  // Ascending by X, then Y, then Z, values within "tolerance" equal.
  void SortXYZ(double tolerance);
  // Element "axis" below "value" decreases by "offset", above it increases.
  // An axis outside 0..2 raises EGeometryRangeError for a non-empty list.
  void Split(int axis, double value, double offset);
  // Re-spaces the distinct values of each coordinate so that their order and
  // overall span stay but tiny gaps become readable ones.
  void StretchToReadable(double tolerance);

 private:
  void CheckIndex(int index) const;
  std::vector<TVector3d> FItems;
};

struct TDistance {
  explicit TDistance(double originalPosition) : FOriginalPosition(originalPosition), FNewPosition(originalPosition) {}
  double FOriginalPosition;
  double FOriginalDistanceToPrevious = 0;
  double FNewDistanceToPrevious = 0;
  double FNewPosition;
  int FOriginalIndexInList = -1;
};

class TDistanceList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TDistance& operator[](int index) const;
  void Clear() { FItems.clear(); }
  // Builds one entry per value (ascending values): the new gaps are 1, 2,
  // ... units in the order of the old gaps, the units adding up to the old
  // span. An empty "values" leaves the list empty.
  void InitializeWithSortedValues(const std::vector<double>& values);

 private:
  std::vector<TDistance> FItems;
};

}  // namespace vrk::geometry
