#pragma once
// TKDimensionalTree<T>: a k-d tree (two children per node, 1 to 4
// dimensions) of points with a value of type T each. It answers two
// questions: is this exact point stored (optionally inserting it), and which
// stored points lie within a distance of a query point.
//
// A bulk AddRange builds a balanced tree by splitting every node's points at
// the median of its dimension (depth d splits on dimension d mod k); points
// that share the split coordinate always go to the same side. Identical
// points collapse into one leaf. Points with a non-finite coordinate are
// left out: they can never be found, and inserting them could split forever.
//
// Nodes and leaves live in contiguous arrays owned by the tree; a query
// allocates nothing but the results it appends. Concurrent queries on a tree
// that nobody modifies are safe; building and inserting must not overlap
// with anything else on the same tree.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "geometry/vector_geometry.h"
#include "runtime/errors.h"

namespace vrk::results {

// Malformed input of a tree ("AddRange(): Invalid point coordinates supplied").
class EKDimensionalTreeError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

class TKDimensionalTree_Abstract {
 public:
  // "nrDimensions" 1 to 4; others raise runtime::EIndexOutOfBounds.
  explicit TKDimensionalTree_Abstract(int nrDimensions) : FNrDimensions(nrDimensions) {
    if (nrDimensions < 1 || nrDimensions > 4)
      throw runtime::EIndexOutOfBounds("A k-d tree has 1 to 4 dimensions, not " + std::to_string(nrDimensions));
  }
  int NrDimensions() const { return FNrDimensions; }

 protected:
  // Raises runtime::EIndexOutOfBounds unless "point" has exactly the tree's
  // number of coordinates.
  void CheckQueryPoint(std::span<const double> point) const {
    if (point.size() != static_cast<std::size_t>(FNrDimensions))
      throw runtime::EIndexOutOfBounds("A query point of a " + std::to_string(FNrDimensions) +
                                       "-dimensional tree has " + std::to_string(point.size()) + " coordinates");
  }

  int FNrDimensions;
};

template <class T>
class TKDimensionalTree : public TKDimensionalTree_Abstract {
 public:
  // Gives the value of a new leaf from its point and the point's index in
  // the array passed to AddRange (-1 for a point inserted by Find). Without
  // one, leaf values are T{}.
  using TInitializeLeafValue = std::function<T(std::span<const double> point, int pointIndex)>;

  explicit TKDimensionalTree(int nrDimensions, TInitializeLeafValue initializeLeafValue = {})
      : TKDimensionalTree_Abstract(nrDimensions), FInitializeLeafValue(std::move(initializeLeafValue)) {
    FNodes.push_back({0.0, {kNone, kNone}});
  }

  // Replaces the initialiser for leaves made from now on; values already
  // stored stay.
  void SetInitializeLeafValue(TInitializeLeafValue initializeLeafValue) {
    FInitializeLeafValue = std::move(initializeLeafValue);
  }

  // "points" holds consecutive groups of NrDimensions coordinates. Two or
  // more points replace the tree's contents; a single point joins them (with
  // point index 0). A length that is not a multiple of the dimension count
  // raises EKDimensionalTreeError "AddRange(): Invalid point coordinates
  // supplied"; an empty array changes nothing.
  void AddRange(std::span<const double> points);

  // Whether the exact point (every coordinate equal) is stored; on success
  // "result" is its leaf's value, else T{}. With "addIfNotFound" a missing
  // finite point is inserted with point index -1 and found; a point with a
  // non-finite coordinate is never inserted.
  bool Find(std::span<const double> point, bool addIfNotFound, T& result);
  bool Find(std::span<const double> point, T& result) const;

  // Appends the values of all points within "maxDistance" of "point" to
  // "results" (a distance equal within max(1e-12 * min, 1e-12) counts as
  // within, and the search reaches every such point) and returns whether
  // there was one. The order is that of the tree walk, low side first.
  bool FindNearest(std::span<const double> point, double maxDistance, std::vector<T>& results) const;

  // The number of stored points (leaves).
  int Count() const { return static_cast<int>(FLeafValues.size()); }

 private:
  // A child is kNone, a node index (> 0: the root is never a child) or a
  // leaf as -(leaf index + 1).
  static constexpr std::int32_t kNone = 0;
  struct TTreeNode {
    double FSplit;
    std::int32_t FSubItems[2];
  };
  struct TSearchRegion {
    double Min[4];
    double Max[4];
    bool Valid;
  };
  struct TSearch {
    std::span<const double> Point;
    double MaxDistance;
    double Reach;  // MaxDistance widened by the tolerance of the distance test
    std::vector<T>* Results;
  };

  static bool IsLeaf(std::int32_t item) { return item < 0; }
  static std::int32_t LeafItem(std::int32_t leaf) { return -(leaf + 1); }
  static std::int32_t LeafOf(std::int32_t item) { return -item - 1; }
  const double* LeafPoint(std::int32_t leaf) const {
    return FLeafPoints.data() + static_cast<std::size_t>(leaf) * FNrDimensions;
  }

  std::int32_t NewLeaf(std::span<const double> point, int pointIndex);
  std::int32_t MakeChild(std::span<const double> points, int depth, int undecidedDepth, std::int32_t* first,
                         std::int32_t* last);
  void BuildNode(std::int32_t node, std::span<const double> points, int depth, int undecidedDepth, std::int32_t* first,
                 std::int32_t* last);
  bool FindLeaf(std::span<const double> point, bool addIfNotFound, int pointIndex, std::int32_t& leaf);
  // The leaf of the exact point, without changing the tree.
  bool FindExistingLeaf(std::span<const double> point, std::int32_t& leaf) const;
  void SearchNode(const TSearch& search, std::int32_t node, int depth, const TSearchRegion& region) const;
  void SearchItem(const TSearch& search, std::int32_t item, int depth, const TSearchRegion& region) const;

  std::vector<TTreeNode> FNodes;  // [0] is the root
  std::vector<double> FLeafPoints;
  std::vector<T> FLeafValues;
  TInitializeLeafValue FInitializeLeafValue;
};

// ---- implementation ----

template <class T>
std::int32_t TKDimensionalTree<T>::NewLeaf(std::span<const double> point, int pointIndex) {
  if (FLeafValues.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
    throw runtime::EIndexOutOfBounds("A k-d tree holds at most 2147483646 points");
  const auto leaf = static_cast<std::int32_t>(FLeafValues.size());
  FLeafPoints.insert(FLeafPoints.end(), point.begin(), point.begin() + FNrDimensions);
  FLeafValues.push_back(FInitializeLeafValue ? FInitializeLeafValue(point.first(FNrDimensions), pointIndex) : T{});
  return leaf;
}

template <class T>
void TKDimensionalTree<T>::AddRange(std::span<const double> points) {
  const std::size_t dims = static_cast<std::size_t>(FNrDimensions);
  if (points.size() % dims != 0) throw EKDimensionalTreeError("AddRange(): Invalid point coordinates supplied");
  if (points.empty()) return;
  const std::size_t count = points.size() / dims;
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
    throw runtime::EIndexOutOfBounds("A k-d tree holds at most 2147483646 points");
  if (count == 1) {
    // The only point of the array has index 0 like any other array point.
    std::int32_t leaf;
    if (std::all_of(points.begin(), points.end(), [](double x) { return std::isfinite(x); }))
      FindLeaf(points, true, 0, leaf);
    return;
  }

  FNodes.assign(1, TTreeNode{0.0, {kNone, kNone}});
  FLeafPoints.clear();
  FLeafValues.clear();
  std::vector<std::int32_t> list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto p = points.subspan(i * dims, dims);
    if (std::all_of(p.begin(), p.end(), [](double x) { return std::isfinite(x); }))
      list.push_back(static_cast<std::int32_t>(i));
  }
  FLeafPoints.reserve(list.size() * dims);
  FLeafValues.reserve(list.size());
  FNodes.reserve(list.size());
  if (list.size() == 1) {
    std::int32_t leaf;
    FindLeaf(points.subspan(static_cast<std::size_t>(list[0]) * dims, dims), true, list[0], leaf);
  } else if (list.size() > 1) {
    BuildNode(0, points, 0, 0, list.data(), list.data() + list.size());
  }
}

template <class T>
std::int32_t TKDimensionalTree<T>::MakeChild(std::span<const double> points, int depth, int undecidedDepth,
                                             std::int32_t* first, std::int32_t* last) {
  const auto count = last - first;
  if (count == 0) return kNone;
  if (count == 1) {
    const std::size_t dims = static_cast<std::size_t>(FNrDimensions);
    return LeafItem(NewLeaf(points.subspan(static_cast<std::size_t>(*first) * dims, dims), *first));
  }
  const auto node = static_cast<std::int32_t>(FNodes.size());
  FNodes.push_back({std::numeric_limits<double>::quiet_NaN(), {kNone, kNone}});
  BuildNode(node, points, depth, undecidedDepth, first, last);
  return node;
}

template <class T>
void TKDimensionalTree<T>::BuildNode(std::int32_t node, std::span<const double> points, int depth, int undecidedDepth,
                                     std::int32_t* first, std::int32_t* last) {
  const std::size_t dims = static_cast<std::size_t>(FNrDimensions);
  const std::size_t dim = static_cast<std::size_t>(depth % FNrDimensions);
  auto coord = [&](std::int32_t p) { return points[static_cast<std::size_t>(p) * dims + dim]; };
  auto less = [&](std::int32_t p, std::int32_t q) { return coord(p) < coord(q); };
  const auto count = static_cast<std::int32_t>(last - first);

  if (undecidedDepth >= FNrDimensions) {
    // Equal in every dimension: one leaf stands for all of them.
    FNodes[node].FSplit = coord(*first);
    FNodes[node].FSubItems[1] =
        LeafItem(NewLeaf(points.subspan(static_cast<std::size_t>(*first) * dims, dims), *first));
    return;
  }

  // The median split of a full sort, from a partial one: [0, h) holds the h
  // smallest coordinates with their largest at h - 1, and first[h] is the
  // next one.
  const std::int32_t h = count / 2;
  std::nth_element(first, first + h, last, less);
  std::iter_swap(std::max_element(first, first + h, less), first + h - 1);
  double split = (coord(first[h - 1]) + coord(first[h])) / 2.0;
  std::int32_t s = h;
  if (coord(first[h - 1]) == split) {
    // A run of coordinates equal to the split would straddle it: move the
    // split to the end of the run that leaves the larger part smallest.
    std::int32_t* runStart = std::partition(first, first + h, [&](std::int32_t p) { return coord(p) < split; });
    std::int32_t* runEnd = std::partition(first + h, last, [&](std::int32_t p) { return coord(p) == split; });
    const auto lo = static_cast<std::int32_t>(runStart - first);
    const auto hi = static_cast<std::int32_t>(runEnd - first) - 1;
    if (lo == 0 && hi == count - 1)
      s = 0;
    else if (lo == 0)
      s = hi + 1;
    else if (hi == count - 1)
      s = lo;
    else
      s = hi + 1 < count - lo ? hi + 1 : lo;
    if (s == hi + 1) split = coord(*std::min_element(first + s, last, less));
  }
  FNodes[node].FSplit = split;

  const int childUndecided = s > 0 ? 0 : undecidedDepth + 1;
  const std::int32_t low = MakeChild(points, depth + 1, childUndecided, first, first + s);
  FNodes[node].FSubItems[0] = low;
  const std::int32_t high = MakeChild(points, depth + 1, childUndecided, first + s, last);
  FNodes[node].FSubItems[1] = high;
}

template <class T>
bool TKDimensionalTree<T>::FindLeaf(std::span<const double> point, bool addIfNotFound, int pointIndex,
                                    std::int32_t& leaf) {
  std::int32_t node = 0;
  int depth = 0;
  for (;;) {
    const int dim = depth % FNrDimensions;
    const int side = point[dim] < FNodes[node].FSplit ? 0 : 1;
    const std::int32_t child = FNodes[node].FSubItems[side];
    if (child == kNone) {
      if (!addIfNotFound) return false;
      leaf = NewLeaf(point, pointIndex);
      FNodes[node].FSubItems[side] = LeafItem(leaf);
      return true;
    }
    if (!IsLeaf(child)) {
      node = child;
      ++depth;
      continue;
    }
    const std::int32_t existing = LeafOf(child);
    if (std::equal(point.begin(), point.begin() + FNrDimensions, LeafPoint(existing))) {
      leaf = existing;
      return true;
    }
    if (!addIfNotFound) return false;
    // Replace the leaf by a node that splits the two points in the next
    // dimension; the walk goes on from it and places the new point.
    const int nextDim = (dim + 1) % FNrDimensions;
    const double existingCoord = LeafPoint(existing)[nextDim];
    const double split = (existingCoord + point[nextDim]) / 2.0;
    const auto newNode = static_cast<std::int32_t>(FNodes.size());
    FNodes.push_back({split, {kNone, kNone}});
    FNodes[newNode].FSubItems[existingCoord < split ? 0 : 1] = child;
    FNodes[node].FSubItems[side] = newNode;
    node = newNode;
    ++depth;
  }
}

template <class T>
bool TKDimensionalTree<T>::Find(std::span<const double> point, bool addIfNotFound, T& result) {
  CheckQueryPoint(point);
  if (addIfNotFound && !std::all_of(point.begin(), point.end(), [](double x) { return std::isfinite(x); }))
    addIfNotFound = false;
  std::int32_t leaf;
  if (FindLeaf(point, addIfNotFound, -1, leaf)) {
    result = FLeafValues[leaf];
    return true;
  }
  result = T{};
  return false;
}

template <class T>
bool TKDimensionalTree<T>::FindExistingLeaf(std::span<const double> point, std::int32_t& leaf) const {
  std::int32_t node = 0;
  for (int depth = 0;; ++depth) {
    const std::int32_t child = FNodes[node].FSubItems[point[depth % FNrDimensions] < FNodes[node].FSplit ? 0 : 1];
    if (child == kNone) return false;
    if (!IsLeaf(child)) {
      node = child;
      continue;
    }
    leaf = LeafOf(child);
    return std::equal(point.begin(), point.begin() + FNrDimensions, LeafPoint(leaf));
  }
}

template <class T>
bool TKDimensionalTree<T>::Find(std::span<const double> point, T& result) const {
  CheckQueryPoint(point);
  std::int32_t leaf;
  if (FindExistingLeaf(point, leaf)) {
    result = FLeafValues[leaf];
    return true;
  }
  result = T{};
  return false;
}

template <class T>
bool TKDimensionalTree<T>::FindNearest(std::span<const double> point, double maxDistance,
                                       std::vector<T>& results) const {
  CheckQueryPoint(point);
  // The regions reach as far as the distance test accepts (the distance
  // plus its tolerance), so that the test alone decides at the edge.
  const double reach = maxDistance + 1.000001 * std::max(1e-12 * std::fabs(maxDistance), 1e-12);
  TSearchRegion region;
  region.Valid = true;
  for (int i = 0; i < FNrDimensions; ++i) {
    region.Min[i] = point[i] - reach;
    region.Max[i] = point[i] + reach;
  }
  const std::size_t before = results.size();
  SearchNode(TSearch{point, maxDistance, reach, &results}, 0, 0, region);
  return results.size() > before;
}

template <class T>
void TKDimensionalTree<T>::SearchNode(const TSearch& search, std::int32_t node, int depth,
                                      const TSearchRegion& region) const {
  const int dim = depth % FNrDimensions;
  const double split = FNodes[node].FSplit;
  TSearchRegion low = region;
  low.Max[dim] = std::min(low.Max[dim], split);
  low.Valid = low.Max[dim] >= low.Min[dim];
  TSearchRegion high = region;
  high.Min[dim] = std::max(high.Min[dim], split);
  high.Valid = high.Max[dim] >= high.Min[dim];

  // The side beyond the split plane can only hold points inside the circle
  // in which the search sphere meets the plane (with a 0.1 % margin).
  TSearchRegion& far = search.Point[dim] < split ? high : low;
  if (far.Valid) {
    const double x = search.Point[dim] - split;
    const double b = 1.001 * std::sqrt(std::max(0.0, search.Reach * search.Reach - x * x));
    for (int i = 0; i < FNrDimensions && far.Valid; ++i) {
      if (i == dim) continue;
      far.Min[i] = std::max(far.Min[i], search.Point[i] - b);
      far.Max[i] = std::min(far.Max[i], search.Point[i] + b);
      far.Valid = far.Max[i] >= far.Min[i];
    }
  }

  if (FNodes[node].FSubItems[0] != kNone && low.Valid) SearchItem(search, FNodes[node].FSubItems[0], depth + 1, low);
  if (FNodes[node].FSubItems[1] != kNone && high.Valid) SearchItem(search, FNodes[node].FSubItems[1], depth + 1, high);
}

template <class T>
void TKDimensionalTree<T>::SearchItem(const TSearch& search, std::int32_t item, int depth,
                                      const TSearchRegion& region) const {
  if (!IsLeaf(item)) {
    SearchNode(search, item, depth, region);
    return;
  }
  const std::int32_t leaf = LeafOf(item);
  const double* p = LeafPoint(leaf);
  double sum = 0.0;
  for (int i = 0; i < FNrDimensions; ++i) sum += (search.Point[i] - p[i]) * (search.Point[i] - p[i]);
  if (geometry::CompareValue(std::sqrt(sum), search.MaxDistance, 0.0) <= 0)
    search.Results->push_back(FLeafValues[leaf]);
}

}  // namespace vrk::results
