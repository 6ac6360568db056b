/*
 * Keeps an ordered list of 3D points and edits, compares, streams, transforms and sorts it, in
 * places reading the order as a polygon whose last point joins the first. SortConvex moves the
 * hull points to the front and returns their number; SortConcave starts from that result and slips
 * each remaining point into an edge. CrossesBoundary is the edge test shared by SortConcave and
 * HasCrossedLines. TDistanceList serves StretchToReadable, which hands it the sorted distinct
 * coordinates of one axis and reads new positions back. Sorting and removal shift positions, and
 * RemoveSequentialDuplicates alone can update indices held by the caller.
 */
#include "geometry/vector3d_list.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include "geometry/geometry_errors.h"
#include "geometry/matrix.h"
#include "geometry/vector_geometry.h"
#include "runtime/stream_interface.h"

namespace vrk::geometry {

namespace {
std::string IndexError(int index) { return "List index out of bounds (" + std::to_string(index) + ")"; }

// A zero vector stays zero instead of being divided by its length, so coincident points give a
// cross product of 0 in SortConvex rather than NaN.
TVector3d UnitOrZero(const TVector3d& v) {
  const double l = Vector3dLength(v);
  return l > 0 ? Vector3dScale(v, 1 / l) : TVector3d{0, 0, 0};
}
}  // namespace

void TVector3dList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw runtime::EIndexOutOfBounds(IndexError(index));
}

const TVector3d& TVector3dList::operator[](int index) const {
  CheckIndex(index);
  return FItems[index];
}

// The reference points into the vector's storage, so adding, inserting or deleting points can
// invalidate it.
TVector3d& TVector3dList::operator[](int index) {
  CheckIndex(index);
  return FItems[index];
}

int TVector3dList::Add(const TVector3d& v) {
  FItems.push_back(v);
  return Count() - 1;
}

// Returns the index of the first of the three new points, not of the last.
int TVector3dList::Add(const TVector3d& v1, const TVector3d& v2, const TVector3d& v3) {
  FItems.push_back(v1);
  FItems.push_back(v2);
  FItems.push_back(v3);
  return Count() - 3;
}

int TVector3dList::Add(double x, double y, double z) { return Add(TVector3d{x, y, z}); }

void TVector3dList::Insert(int index, const TVector3d& v) {
  // An index equal to Count() is allowed here, unlike in CheckIndex, and appends.
  if (index < 0 || index > Count()) throw runtime::EIndexOutOfBounds(IndexError(index));
  FItems.insert(FItems.begin() + index, v);
}

void TVector3dList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
}

void TVector3dList::AddRange(const TVector3dList& other) {
  const std::vector<TVector3d> copy = other.FItems;  // other may be this list
  FItems.insert(FItems.end(), copy.begin(), copy.end());
}

void TVector3dList::Assign(const TVector3dList& source) {
  if (&source != this) FItems = source.FItems;
}

// Reads the layout written by SaveToStream: version 0, the count, then X, Y and Z of each point.
// The points go into a local vector first, so a failed load leaves the list as it was, though the
// stream has moved on.
void TVector3dList::LoadFromStream(std::iostream& stream) {
  runtime::TBinaryStreamInterface in(stream);
  const std::int32_t version = in.ReadInteger();
  if (version != 0)
    throw EVectorListStreamError(
        "TVector3dList.LoadFromStream failed (Unsupported version: " + std::to_string(version) + ")");
  const std::int32_t count = in.ReadInteger();
  if (count < 0)
    throw EVectorListStreamError("TVector3dList.LoadFromStream failed (Count = " + std::to_string(count) + ")");
  // Computed in 64 bits and compared before allocating, so a corrupt count raises an error instead
  // of requesting a huge vector. One point takes 24 bytes, so a count of 1000 needs 24000 bytes
  // left in the stream.
  const std::uint64_t needed = static_cast<std::uint64_t>(count) * 3 * sizeof(double);
  const std::uint64_t remaining = in.RemainingBytes();
  if (needed > remaining)
    throw EVectorListStreamError("TVector3dList.LoadFromStream failed (Count = " + std::to_string(count) + " needs " +
                                 std::to_string(needed) + " bytes, " + std::to_string(remaining) + " left)");
  std::vector<TVector3d> items(static_cast<std::size_t>(count));
  try {
    for (TVector3d& v : items)
      for (double& e : v) e = in.ReadDouble();
  } catch (const runtime::EStreamReadError& e) {
    throw EVectorListStreamError(std::string("TVector3dList.LoadFromStream failed (") + e.what() + ")");
  }
  FItems = std::move(items);
}

// The order and widths must stay in step with LoadFromStream, which rejects any version other than
// 0.
void TVector3dList::SaveToStream(std::iostream& stream) const {
  runtime::TBinaryStreamInterface out(stream);
  out.Write(std::int32_t{0}, "Version");
  out.Write(static_cast<std::int32_t>(Count()), "Count");
  for (const TVector3d& v : FItems) {
    out.Write(v[0], "X");
    out.Write(v[1], "Y");
    out.Write(v[2], "Z");
  }
}

std::string TVector3dList::AsText() const {
  std::string text;
  for (const TVector3d& v : FItems) text += Vector3dAsText(v) + "\r\n";
  return text;
}

// An empty list has no average; returning nullopt also avoids dividing by a count of 0.
std::optional<TVector3d> TVector3dList::Average() const {
  if (FItems.empty()) return std::nullopt;
  TVector3d sum = {0, 0, 0};
  for (const TVector3d& v : FItems) sum = Vector3dAdd(sum, v);
  return Vector3dScale(sum, 1.0 / Count());
}

// For an empty list the start values come back unchanged, so the minimum lies above the maximum;
// callers can recognise an empty box by that.
void TVector3dList::CalculateBoundingBox(TVector3d& minVector, TVector3d& maxVector) const {
  minVector = {1e300, 1e300, 1e300};
  maxVector = {-1e300, -1e300, -1e300};
  for (const TVector3d& v : FItems) ExpandMinMax(v, minVector, maxVector);
}

// The strict comparison keeps the first of several equally near points. An empty list gives -1.
int TVector3dList::FindClosest(const TVector3d& v) const {
  int best = -1;
  double bestDistance = 1e300;
  for (int i = 0; i < Count(); ++i) {
    const double d = Vector3dDistance(FItems[i], v);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Returns the first point nearer than the tolerance, not the nearest one. The comparison is
// strict, so with a tolerance of 0 nothing matches and v is appended.
int TVector3dList::FindOrAddUnique(const TVector3d& v, double tolerance) {
  for (int i = 0; i < Count(); ++i)
    if (Vector3dDistance(FItems[i], v) < tolerance) return i;
  return Add(v);
}

bool TVector3dList::HasDuplicates(double tolerance) const {
  for (int i = 0; i < Count(); ++i)
    for (int j = i + 1; j < Count(); ++j)
      if (Vector3dDistance(FItems[i], FItems[j]) < tolerance) return true;
  return false;
}

// Keeps the earliest point of a group. Going from the back means an erase shifts only positions
// that are already done. Each point is compared with all earlier ones still present, so chains
// collapse: 0, 0.6 and 1.2 on one axis with tolerance 1 leave just 0.
void TVector3dList::RemoveDuplicates(double tolerance) {
  for (int i = Count() - 1; i >= 1; --i) {
    for (int j = 0; j < i; ++j) {
      if (Vector3dDistance(FItems[i], FItems[j]) <= tolerance) {
        FItems.erase(FItems.begin() + i);
        break;
      }
    }
  }
}

// Compares neighbours only, so equal points further apart in the order both stay. When circular,
// the first point is also compared with the last, and of that pair the last is deleted.
void TVector3dList::RemoveSequentialDuplicates(double tolerance, bool circular, TIntegerList* indices) {
  if (Count() < 2) return;
  const int low = circular ? 0 : 1;
  for (int i = Count() - 1; i >= low; --i) {
    // With one point left, i and j would both be 0 and the point would be deleted as its own
    // duplicate.
    if (circular && Count() <= 1) continue;
    const int j = i == 0 ? Count() - 1 : i - 1;
    if (Vector3dDistance(FItems[i], FItems[j]) > tolerance) continue;
    const int deleted = std::max(i, j);
    FItems.erase(FItems.begin() + deleted);
    if (indices != nullptr) {
      // Entries past the deleted position move down by one, and entries on it go to the surviving
      // neighbour. Deleting position 3 as a duplicate of 2 turns 5 into 4 and 3 into 2; deleting
      // last position 4 as a duplicate of 0 turns 4 into 0.
      for (int k = 0; k < indices->Count(); ++k) {
        if ((*indices)[k] > deleted)
          --(*indices)[k];
        else if ((*indices)[k] == deleted)
          (*indices)[k] = std::min(i, j);
      }
    }
  }
}

// The first axis differing by more than the tolerance decides. With tolerance 0.1, (1, 5, 0)
// against (1.05, 4, 0) ties on X and gives 1 on Y. Such ties are not transitive: a may equal b and
// b equal c while a and c differ.
int TVector3dList::CompareXYZ(const TVector3d& a, const TVector3d& b, double tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > tolerance) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The sign is seen from the other list: positive when other is longer or has the greater first
// differing point, negative when this list does. Lengths are compared before any coordinates.
int TVector3dList::CompareTo(const TVector3dList& other, double tolerance) const {
  if (other.Count() != Count()) return other.Count() - Count();
  for (int i = 0; i < Count(); ++i) {
    const int c = CompareXYZ(other.FItems[i], FItems[i], tolerance);
    if (c != 0) return c;
  }
  return 0;
}

void TVector3dList::TransformAsPoints(const TMatrix3d& m) {
  for (TVector3d& v : FItems) v = Vector3dTransform3d(v, m);
}

void TVector3dList::TransformAsPoints(const TMatrix4d& m) {
  for (TVector3d& v : FItems) v = Vector3dTransform(v, m);
}

void TVector3dList::Translate(const TVector3d& delta) {
  for (TVector3d& v : FItems) v = Vector3dAdd(v, delta);
}

void TVector3dList::Scale(double factor) {
  if (FItems.empty() || factor == 1) return;
  for (TVector3d& v : FItems) v = Vector3dScale(v, factor);
}

void TVector3dList::Scale(const TVector3d& factors) {
  for (TVector3d& v : FItems) v = Vector3dMultiplyComponents(v, factors);
}

// Even-odd test in X and Y; Z is ignored. It counts the edges crossed by a ray from p towards +X.
// For the square (0,0), (2,0), (2,2), (0,2) and p = (1,1) only the right edge counts, so p is
// inside. Points on the outline can go either way: (0,1) is inside, (2,1) outside.
// PointOnPolygonBoundary tells those apart.
bool TVector3dList::PointInPolygon(const TVector3d& p) const {
  if (Count() < 3) return false;
  bool inside = false;
  for (int i = 0; i < Count(); ++i) {
    const TVector3d& pi = FItems[i];
    const TVector3d& pj = FItems[i == 0 ? Count() - 1 : i - 1];
    // The lower end of an edge belongs to it and the upper end does not, so a ray through a corner
    // is not counted twice where the outline passes through. Horizontal edges never count, which
    // also keeps the division below from having a zero divisor.
    const bool counts = (p[1] >= pi[1] && pj[1] > p[1]) || (p[1] >= pj[1] && pi[1] > p[1]);
    if (counts && (pj[0] - pi[0]) * (p[1] - pi[1]) / (pj[1] - pi[1]) > p[0] - pi[0]) inside = !inside;
  }
  return inside;
}

bool TVector3dList::PointOnPolygonBoundary(const TVector3d& p) const {
  if (Count() < 3) return false;
  const TVector3d flat = {p[0], p[1], 0};
  for (int i = 0; i < Count(); ++i) {
    const TVector3d& a = FItems[i];
    const TVector3d& b = FItems[i == 0 ? Count() - 1 : i - 1];
    // A cheap reject by Y range before the costlier distance test.
    if (p[1] < std::min(a[1], b[1]) || p[1] > std::max(a[1], b[1])) continue;
    if (IsPointOnSegment3d(flat, {a[0], a[1], 0}, {b[0], b[1], 0}, 1e-12)) return true;
  }
  return false;
}

// Tests the segment p0-p1 against edges i0 to i1 inclusive, where edge i runs from point i to the
// next and edge Count() - 1 closes the polygon. An empty range gives false.
bool TVector3dList::CrossesBoundary(const TVector3d& p0, const TVector3d& p1, int i0, int i1) const {
  if (i0 > i1) return false;
  const double lo = 1e-12, hi = 1 - 1e-12;
  for (int i = i0; i <= i1; ++i) {
    const TVector3d& a = (*this)[i];
    const TVector3d& b = (*this)[(i + 1) % Count()];
    double s, t;
    const double d = ClosestPointsOfLines3d(p0, p1, a, b, s, t);
    if (d < 1e-12 && SegmentsOverlap3d(p0, p1, a, b)) return true;
    // Lines passing within 1e-4 of each other count as meeting, so slightly uneven points still
    // register. Parameters 0 and 1 are segment ends: a meeting inside both segments, or an end of
    // one inside the other, is a crossing. Two ends meeting is not, otherwise consecutive edges
    // sharing a corner would always cross.
    if (d < 1e-4) {
      const bool sInside = lo < s && s < hi;
      const bool tInside = lo < t && t < hi;
      const bool sAtEnd = std::fabs(s) <= 1e-12 || std::fabs(s - 1) <= 1e-12;
      const bool tAtEnd = std::fabs(t) <= 1e-12 || std::fabs(t - 1) <= 1e-12;
      if (sInside && tInside) return true;
      if (sAtEnd && lo < t && t < 0.999999999999) return true;
      if (tAtEnd && lo < s && s < 0.999999999999) return true;
    }
  }
  return false;
}

// Tests each edge against the later ones only, so each pair is tried once. For (0,0), (1,1),
// (1,0), (0,1), edge 0 and edge 2 meet at their midpoints and the result is true.
bool TVector3dList::HasCrossedLines(bool checkClosingLine) const {
  if (Count() < 2) return false;
  for (int i = 0; i <= Count() - 2; ++i) {
    if (i == Count() - 2 && !checkClosingLine) break;
    const int last = checkClosingLine ? Count() - 1 : Count() - 2;
    if (CrossesBoundary(FItems[i], FItems[i + 1], i + 1, last)) return true;
  }
  return false;
}

// Graham scan in X and Y. Afterwards the hull points come first, clockwise from the pivot,
// followed by the others in sweep order; the return value is the number of hull points. With
// minimizeHullPointCount, points lying along a hull edge are not counted as hull points. The unit
// square gives (0,0), (0,1), (1,1), (1,0).
int TVector3dList::SortConvex(bool minimizeHullPointCount, bool requiresPreprocessing,
                              const TMatrix4d& transformation) {
  if (Count() <= 2) return Count();
  if (requiresPreprocessing) {
    RemoveDuplicates(1e-12);
    if (Count() < 3) return Count();
  }
  // Pivot: smallest Y, among equal Y the smallest X.
  double pivotX = 1e300, pivotY = 1e300;
  for (const TVector3d& v : FItems) {
    if (v[1] < pivotY || (v[1] == pivotY && v[0] < pivotX)) {
      pivotY = v[1];
      pivotX = v[0];
    }
  }
  struct TKeyed {
    TVector3d V;
    double Angle;
    double Distance;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(FItems.size());
  for (const TVector3d& v : FItems) {
    const double dx = v[0] - pivotX, dy = v[1] - pivotY;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The pivot itself gets 3*pi/2, above the largest value acos can return (pi), so it sorts
    // first and becomes the bottom of the stack. The clamp keeps rounding from pushing dx / d
    // outside the domain of acos.
    const double angle = d < 1e-30 ? 3 * std::numbers::pi / 2 : std::acos(std::clamp(dx / d, -1.0, 1.0));
    keyed.push_back({v, angle, d});
  }
  // Larger angle first (clockwise from the pivot's left), nearer first on
  // equal angles. The tolerant comparison is no strict weak order, so a
  // merge sort (which never leaves the range) is used.
  std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
    if (std::fabs(a.Angle - b.Angle) >= 1e-12) return a.Angle > b.Angle;
    if (std::fabs(a.Distance - b.Distance) <= 1e-12) return false;
    return a.Distance < b.Distance;
  });
  const int n = static_cast<int>(keyed.size());
  std::vector<int> stack = {0, 1};
  for (int i = 2; i < n; ++i) {
    while (stack.size() >= 2) {
      const TVector3d& t = keyed[stack.back()].V;
      const TVector3d& u = keyed[stack[stack.size() - 2]].V;
      const TVector3d& vi = keyed[i].V;
      // Both directions are scaled to unit length, so c is the sine of the turn angle and the
      // 1e-12 limit does not depend on the size of the polygon. Clockwise turns give a negative c
      // and keep t.
      const double c = Vector2dCross(AsVector2d(UnitOrZero(Vector3dSubtract(t, u))),
                                     AsVector2d(UnitOrZero(Vector3dSubtract(vi, u))))[2];
      // Minimizing also pops t when the three points are in line (c = 0). Otherwise t must be
      // clearly on the wrong side, by angle and by distance, so points along an edge survive.
      const bool pop = minimizeHullPointCount ? c >= 0 : c > 1e-12 && DistancePointToLine2d(t, u, vi) >= 1e-12;
      if (!pop) break;
      stack.pop_back();
    }
    stack.push_back(i);
  }
  // Points on the closing edge come nearest first in the sweep and are popped when the farther one
  // arrives. This walks back from the last point and restores them. For (0,0), (0,2), (1,0), (2,0)
  // the scan drops (1,0), which is added again after (2,0), so the hull count is 4.
  if (!minimizeHullPointCount) {
    const int last = stack.back();
    const int first = stack.front();
    for (int v = last - 1; v >= first + 1; --v) {
      double t;
      const double d = DistancePointToLine3d(keyed[v].V, keyed[first].V, keyed[last].V, t);
      if (d > 1e-12 || t < 0 || t > 1) break;
      // If the points along the edge were never popped they are still on the stack, and adding
      // them again would duplicate them.
      if (std::find(stack.begin(), stack.end(), v) == stack.end()) stack.push_back(v);
    }
  }
  const int hullCount = static_cast<int>(stack.size());
  std::vector<bool> onHull(n, false);
  std::vector<TVector3d> ordered;
  ordered.reserve(n);
  for (int index : stack) {
    onHull[index] = true;
    ordered.push_back(keyed[index].V);
  }
  for (int i = 0; i < n; ++i)
    if (!onHull[i]) ordered.push_back(keyed[i].V);
  FItems = std::move(ordered);
  if (requiresPreprocessing) {
    TMatrix4d inverse = transformation;
    Matrix4dInvert(inverse);
    TransformAsPoints(inverse);
  }
  return hullCount;
}

// Builds a closed outline through all points. The result is true when the hull already holds each
// of them, so no point had to be inserted.
bool TVector3dList::SortConcave(bool requiresPreprocessing, const TMatrix4d& transformation) {
  if (requiresPreprocessing) RemoveDuplicates(1e-12);
  const int h = SortConvex(false, false, IdentityHmgMatrix);
  const bool allOnHull = h == Count();
  // The first k points form the outline so far, and point k is the next to place. Each pass
  // lengthens the outline by one.
  for (int k = h; k < Count(); ++k) {
    const TVector3d p = FItems[k];
    double best = 1e300;
    int winner = -1;
    for (int j = 0; j < k; ++j) {
      const TVector3d& a = FItems[j];
      const TVector3d& b = FItems[(j + 1) % k];
      double t;
      double cost = DistancePointToLine3d(p, a, b, t);
      // Beside the edge the distance to the infinite line would be misleadingly small, so twice
      // the distance to the nearer end is used. For the edge (0,0)-(4,0), the point (1,1) costs 1,
      // but (-1,1) costs about 2.83 instead of 1.
      if (t < 0 || t > 1) cost = 2 * std::min(Vector3dDistance(p, a), Vector3dDistance(p, b));
      if (cost < best && !CrossesBoundary(p, a, 0, Count() - 1) && !CrossesBoundary(p, b, 0, Count() - 1)) {
        best = cost;
        winner = j;
      }
    }
    FItems.erase(FItems.begin() + k);
    // The point goes between the two ends of the winning edge; for the closing edge that is
    // position k, where it already was. Without a usable edge it goes to the front.
    FItems.insert(FItems.begin() + (winner < 0 ? 0 : winner + 1), p);
  }
  if (requiresPreprocessing) {
    TMatrix4d inverse = transformation;
    Matrix4dInvert(inverse);
    TransformAsPoints(inverse);
  }
  return allOnHull;
}

void TVector3dList::SortXYZ(double tolerance) {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [tolerance](const TVector3d& a, const TVector3d& b) { return CompareXYZ(a, b, tolerance) < 0; });
}

// Opens a gap at the plane, moving both sides away from it while points exactly on it stay. With
// value 5 and offset 2, 4 becomes 2 and 6 becomes 8. An empty list returns before the axis is
// checked.
void TVector3dList::Split(int axis, double value, double offset) {
  if (FItems.empty()) return;
  if (axis < 0 || axis > 2)
    throw EGeometryRangeError("Split: invalid axis index " + std::to_string(axis) + ". Must be 0 to 2.");
  for (TVector3d& v : FItems) {
    if (v[axis] < value)
      v[axis] -= offset;
    else if (v[axis] > value)
      v[axis] += offset;
  }
}

// Respaces each axis on its own so that crowded coordinates become distinguishable, while points
// sharing a coordinate keep sharing it.
void TVector3dList::StretchToReadable(double tolerance) {
  if (FItems.empty()) return;
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<double> values;
    values.reserve(FItems.size());
    for (const TVector3d& v : FItems) values.push_back(v[axis]);
    std::sort(values.begin(), values.end());
    // Leaves one value per group of close coordinates. The positions in distances match those in
    // values, which the lookup below relies on.
    for (int i = static_cast<int>(values.size()) - 1; i >= 1; --i)
      if (std::fabs(values[i] - values[i - 1]) < tolerance) values.erase(values.begin() + i);
    TDistanceList distances;
    distances.InitializeWithSortedValues(values);
    for (TVector3d& v : FItems) {
      for (int i = 0; i < distances.Count(); ++i) {
        if (std::fabs(values[i] - v[axis]) < tolerance) {
          v[axis] = distances[i].FNewPosition;
          // Without this stop the moved coordinate could match a later value and be moved a second
          // time.
          break;
        }
      }
    }
  }
}

const TDistance& TDistanceList::operator[](int index) const {
  if (index < 0 || index >= Count()) throw runtime::EIndexOutOfBounds(IndexError(index));
  return FItems[index];
}

// Replaces each gap by a share of the span set by its rank: the smallest gets 1 part, the next 2,
// and so on. The values 0, 9, 10 have gaps 9 and 1; the span 10 makes 3 parts, so the gaps become
// about 6.67 and 3.33. Order and total span are kept. The input must be in ascending order.
void TDistanceList::InitializeWithSortedValues(const std::vector<double>& values) {
  FItems.clear();
  const int n = static_cast<int>(values.size());
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    FItems.emplace_back(values[i]);
    FItems.back().FOriginalIndexInList = i;
  }
  for (int i = 1; i < n; ++i) {
    FItems[i].FOriginalDistanceToPrevious = values[i] - values[i - 1];
    FItems[i].FNewDistanceToPrevious = FItems[i].FOriginalDistanceToPrevious;
  }
  const double span = values[n - 1] - values[0];
  std::stable_sort(FItems.begin(), FItems.end(), [](const TDistance& a, const TDistance& b) {
    if (std::fabs(a.FOriginalDistanceToPrevious - b.FOriginalDistanceToPrevious) < 1e-12) return false;
    return a.FOriginalDistanceToPrevious < b.FOriginalDistanceToPrevious;
  });
  // Equals 1 + 2 + ... + (n - 1), so the new gaps add up to the span again. The cast comes first
  // so that the product cannot overflow int. For n = 1 it is 0, but the loop dividing by it does
  // not run.
  const long long units = static_cast<long long>(n) * (n - 1) / 2;
  for (int k = 1; k < n; ++k) FItems[k].FNewDistanceToPrevious = span / units * k;
  // Back to value order, because each new position is the running sum of the gaps before it.
  std::sort(FItems.begin(), FItems.end(),
            [](const TDistance& a, const TDistance& b) { return a.FOriginalIndexInList < b.FOriginalIndexInList; });
  for (int i = 1; i < n; ++i) FItems[i].FNewPosition = FItems[i].FNewDistanceToPrevious + FItems[i - 1].FNewPosition;
}

}  // namespace vrk::geometry
