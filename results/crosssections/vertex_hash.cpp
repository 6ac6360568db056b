/*
 * AddPoint turns a point into a cell with CellOf, has LeafOf fetch the vertices filed there and in
 * the adjacent cells, and either reuses one or files a new vertex. The grid's levels share one
 * integer array that grows on demand, so only the parts a search has touched take up space.
 * Results depend on the order in which points are added.
 */
#include "results/crosssections/vertex_hash.h"

#include <algorithm>
#include <cmath>

namespace vrk::results {

TVertexHash::TVertexHash(int hashSize, double tolerance, const geometry::TVector3d& boundingBoxMin,
                         const geometry::TVector3d& boundingBoxMax)
    : FHashSize(std::max(hashSize, 1)),
      FTolerance(tolerance),
      FBoundingBoxMin(boundingBoxMin),
      FBoundingBoxMax(boundingBoxMax) {
  // Keeps cells wider than the tolerance, so two points closer than that lie at most one cell
  // apart per axis. With 64 cells and tolerance 0.001 an axis spans at least 0.066, making a cell
  // 0.066 / 63, about 0.00105.
  const double least = (FHashSize + 2) * FTolerance;
  for (int axis = 0; axis < 3; ++axis) {
    const auto a = static_cast<std::size_t>(axis);
    if (std::fabs(FBoundingBoxMax[a] - FBoundingBoxMin[a]) < least) FBoundingBoxMax[a] = FBoundingBoxMin[a] + least;
  }
  FNodes.assign(static_cast<std::size_t>(FHashSize), -1);
}

int TVertexHash::CellOf(double v, int axis) const {
  const double lo = FBoundingBoxMin[static_cast<std::size_t>(axis)];
  const double hi = FBoundingBoxMax[static_cast<std::size_t>(axis)];
  // These two exits also keep a zero-width axis away from the division below.
  if (v <= lo) return 0;
  if (v >= hi) return FHashSize - 1;
  // Rounds to the nearest cell: with 64 cells over 0 to 63, 10.4 gives 10 and 10.6 gives 11.
  return static_cast<int>(std::nearbyint((FHashSize - 1) * (v - lo) / (hi - lo)));
}

TVertexHash::TLeaf& TVertexHash::LeafOf(int i, int j, int k) {
  const auto block = [this](int start, int entry) -> int {
    const auto at = static_cast<std::size_t>(start + entry);
    if (FNodes[at] < 0) {
      // The new block starts at the old end of the array, so its start is stored before the
      // insert. Entries are reached by index because the insert may move the array.
      FNodes[at] = static_cast<int>(FNodes.size());
      FNodes.insert(FNodes.end(), static_cast<std::size_t>(FHashSize), -1);
    }
    return FNodes[at];
  };
  const int level1 = block(0, i);
  const int level2 = block(level1, j);
  const auto at = static_cast<std::size_t>(level2 + k);
  if (FNodes[at] < 0) {
    // At the third level an entry is a position in FLeaves, not a block start.
    FNodes[at] = static_cast<int>(FLeaves.size());
    FLeaves.push_back(std::make_unique<TLeaf>());
  }
  return *FLeaves[static_cast<std::size_t>(FNodes[at])];
}

int TVertexHash::AddPoint(const geometry::TVector3d& point, const TAllowVertexMergeRequestEvent& onAllow) {
  const int number = FIndexList.Count();
  int cell[3], lo[3], hi[3];
  for (int axis = 0; axis < 3; ++axis) {
    cell[axis] = CellOf(point[static_cast<std::size_t>(axis)], axis);
    lo[axis] = std::max(cell[axis] - 1, 0);
    hi[axis] = std::min(cell[axis] + 1, FHashSize - 1);
  }
  for (int x = lo[0]; x <= hi[0]; ++x)
    for (int y = lo[1]; y <= hi[1]; ++y)
      for (int z = lo[2]; z <= hi[2]; ++z) {
        TLeaf& leaf = LeafOf(x, y, z);
        for (std::size_t v = 0; v < leaf.Indices.size(); ++v) {
          const geometry::TVector3d& p = leaf.Positions[v];
          const double dx = p[0] - point[0], dy = p[1] - point[1], dz = p[2] - point[2];
          // With a zero tolerance even coincident points stay separate.
          if (std::sqrt(dx * dx + dy * dy + dz * dz) >= FTolerance) continue;
          const int m = leaf.Indices[v];
          bool merge = true;
          if (onAllow) {
            merge = onAllow(number, FPremergeIndexList[m]);
            if (!merge && onAllow(FPremergeIndexList[m], number)) {
              merge = true;
              // The vertex keeps its index, so points merged earlier follow it; both stored
              // positions must change together.
              leaf.Positions[v] = point;
              FVertexList[m] = point;
              FPremergeIndexList[m] = number;
            }
          }
          if (merge) {
            FIndexList.Add(m);
            FPremergeIndexList.Add(number);
            return m;
          }
        }
      }
  TLeaf& own = LeafOf(cell[0], cell[1], cell[2]);
  const int index = FVertexList.Count();
  own.Indices.push_back(index);
  own.Positions.push_back(point);
  FIndexList.Add(index);
  FPremergeIndexList.Add(number);
  FVertexList.Add(point);
  return index;
}

geometry::TIntegerList MergeCloseVertices(geometry::TVector3dList& list, double tolerance,
                                          const TAllowVertexMergeRequestEvent& onAllow) {
  geometry::TVector3d lo{}, hi{};
  list.CalculateBoundingBox(lo, hi);
  TVertexHash hash(64, tolerance, lo, hi);
  for (int i = 0; i < list.Count(); ++i) hash.AddPoint(list[i], onAllow);
  geometry::TIntegerList indices = hash.IndexList();
  // Points at x = 0, 0.0005 and 1 with tolerance 0.001 leave two vertices and indices 0, 0, 1.
  list.Assign(hash.VertexList());
  return indices;
}

}  // namespace vrk::results
