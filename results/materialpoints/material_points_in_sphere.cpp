/*
 * Finds the material points inside a sphere, nearest first, with a k-d tree built once per
 * combination of mesh, results and step. The trees sit in one process-wide cache behind a mutex. A
 * query fetches or builds its tree, collects the points within the radius, then sorts and
 * truncates them. Trees are handed out as shared pointers to const, so queries run without the
 * lock and a tree in use survives clearing the cache.
 */
#include "results/materialpoints/material_points_in_sphere.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

namespace vrk::results {

namespace {

// Ordering goes by object address, not by content. The shared pointers keep mesh and results alive
// while the entry exists, so a new object cannot take over an address that is still in use as a
// key.
struct TMeshMaterialPointsKey {
  std::shared_ptr<IMesh> Mesh;
  std::shared_ptr<IResults> Results;
  int StepNr = 0;

  friend bool operator<(const TMeshMaterialPointsKey& l, const TMeshMaterialPointsKey& r) {
    return std::make_tuple(l.Mesh.get(), l.Results.get(), l.StepNr) <
           std::make_tuple(r.Mesh.get(), r.Results.get(), r.StepNr);
  }
};

struct TTreeCache {
  std::mutex Lock;
  std::map<TMeshMaterialPointsKey, std::shared_ptr<const TMaterialPointsTree>> Trees;
};

TTreeCache& Cache() {
  static TTreeCache cache;
  return cache;
}

// A point's position in "ids" is also its index in the coordinate array, and the tree passes that
// index back when it makes the leaf. Without any material points the tree stays empty and queries
// on it find nothing.
std::shared_ptr<const TMaterialPointsTree> BuildTree(IMesh& mesh, IResults& results) {
  std::uint64_t elementCount = 0;
  mesh.GetElementCount(elementCount);
  std::vector<std::uint64_t> ids;
  for (std::uint64_t e = 0; e < elementCount; ++e) {
    std::uint64_t pointCount = 0;
    mesh.GetElementMaterialPointCount(e, pointCount);
    for (std::uint64_t k = 0; k < pointCount; ++k) {
      std::uint64_t id = 0;
      mesh.GetElementMaterialPointID(e, k, id);
      ids.push_back(id);
    }
  }
  // NaN is the starting value so that a point whose coordinates are not filled in is left out by
  // AddRange instead of landing at the origin.
  std::vector<double> coordinates(ids.size() * 3, std::numeric_limits<double>::quiet_NaN());
  for (std::size_t j = 0; j < ids.size(); ++j)
    results.GetMaterialPointCoordinates(ids[j], coordinates[3 * j], coordinates[3 * j + 1], coordinates[3 * j + 2]);

  // "ids" is captured by reference, which holds only while this function runs; the initialiser is
  // therefore replaced before the tree is returned.
  auto tree = std::make_shared<TMaterialPointsTree>(3, [&ids](std::span<const double> point, int pointIndex) {
    TMaterialPointWithCoordinateRec value;
    if (pointIndex < 0) {
      const double nan = std::numeric_limits<double>::quiet_NaN();
      value.Initialize(static_cast<std::uint64_t>(-1), nan, nan, nan);
    } else {
      value.Initialize(ids[static_cast<std::size_t>(pointIndex)], point[0], point[1], point[2]);
    }
    return value;
  });
  tree->AddRange(coordinates);
  // The identifiers go out of scope; later leaves could only be unknown points.
  tree->SetInitializeLeafValue([](std::span<const double>, int) {
    TMaterialPointWithCoordinateRec value;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    value.Initialize(static_cast<std::uint64_t>(-1), nan, nan, nan);
    return value;
  });
  return tree;
}

}  // namespace

// The step number only enters the key; the coordinates are those "results" delivers at the time of
// building. A cache hit reads neither interface again, so data changed behind the same objects
// shows up only after ClearCache.
std::shared_ptr<const TMaterialPointsTree> TMaterialPointsTemporaryInterface::GetMaterialPointsTree(
    const std::shared_ptr<IMesh>& mesh, const std::shared_ptr<IResults>& results, int stepNr) {
  TMeshMaterialPointsKey key{mesh, results, stepNr};
  TTreeCache& cache = Cache();
  {
    std::lock_guard guard(cache.Lock);
    auto it = cache.Trees.find(key);
    if (it != cache.Trees.end()) return it->second;
  }
  // Built outside the lock: it reads every material point through the
  // interfaces. Should another thread have built the same key meanwhile, its
  // tree is kept.
  std::shared_ptr<const TMaterialPointsTree> tree = BuildTree(*mesh, *results);
  std::lock_guard guard(cache.Lock);
  // emplace leaves an existing entry alone and returns it, so threads that raced to build the same
  // key end up sharing one tree.
  return cache.Trees.emplace(std::move(key), std::move(tree)).first->second;
}

std::vector<TMaterialPointWithCoordinateRec> TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
    const std::shared_ptr<IMesh>& mesh, const std::shared_ptr<IResults>& results, int stepNr, double centerX,
    double centerY, double centerZ, double radius, int maxResultCount) {
  // The local shared pointer keeps the tree alive until the query ends, even if another thread
  // clears the cache meanwhile.
  const std::shared_ptr<const TMaterialPointsTree> tree = GetMaterialPointsTree(mesh, results, stepNr);
  const double center[3] = {centerX, centerY, centerZ};
  std::vector<TMaterialPointWithCoordinateRec> found;
  if (!tree->FindNearest(center, radius, found)) return {};

  const geometry::TVrkPointRec centerPoint{centerX, centerY, centerZ};
  std::vector<TMaterialPointInfoRec> infos(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const TMaterialPointWithCoordinateRec& p = found[i];
    infos[i].Initialize(p.MaterialPoint.ID, p.Coord.X, p.Coord.Y, p.Coord.Z,
                        geometry::TVrkPointRec::Distance(p.Coord, centerPoint));
  }
  // Ties of distance go by identifier, so that the list does not depend on
  // the tree's walk order.
  auto nearer = [](const TMaterialPointInfoRec& a, const TMaterialPointInfoRec& b) {
    if (a.Distance != b.Distance) return a.Distance < b.Distance;
    return a.MaterialPointWithCoordinateRec.MaterialPoint.ID < b.MaterialPointWithCoordinateRec.MaterialPoint.ID;
  };
  std::size_t n = infos.size();
  // Zero or a negative maximum means no limit. With 25 points found, a maximum of 10 gives n = 10
  // and a maximum of 0 gives 25.
  if (maxResultCount > 0) n = std::min(n, static_cast<std::size_t>(maxResultCount));
  // Only the n nearest are put in order; the rest stay unsorted behind them and are not copied.
  std::partial_sort(infos.begin(), infos.begin() + static_cast<std::ptrdiff_t>(n), infos.end(), nearer);

  std::vector<TMaterialPointWithCoordinateRec> list;
  list.reserve(n);
  for (std::size_t i = 0; i < n; ++i) list.push_back(infos[i].MaterialPointWithCoordinateRec);
  return list;
}

void TMaterialPointsTemporaryInterface::ClearCache() {
  TTreeCache& cache = Cache();
  std::lock_guard guard(cache.Lock);
  cache.Trees.clear();
}

// Drops the trees of this mesh for all results and steps. The pointer is only compared, never
// dereferenced.
void TMaterialPointsTemporaryInterface::ClearCache(const IMesh* mesh) {
  TTreeCache& cache = Cache();
  std::lock_guard guard(cache.Lock);
  std::erase_if(cache.Trees, [mesh](const auto& entry) { return entry.first.Mesh.get() == mesh; });
}

int TMaterialPointsTemporaryInterface::CachedTreeCount() {
  TTreeCache& cache = Cache();
  std::lock_guard guard(cache.Lock);
  return static_cast<int>(cache.Trees.size());
}

}  // namespace vrk::results
