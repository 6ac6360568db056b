#pragma once
// The material points of a step within a distance of a position, nearest
// first. One k-d tree of all material points is built per (mesh, result
// set, step) on first use and cached.
//
// The cache keeps the mesh and result set alive while it holds their tree,
// so a key never matches a newer object at a recycled address. Its owner (the
// project that loads the results) calls ClearCache when the project closes
// or its results change; a tree handed out stays valid for as long as the
// caller keeps its pointer, also across ClearCache. The cache takes a lock
// around its dictionary only; queries of a tree run without one.

#include <cstdint>
#include <memory>
#include <vector>

#include "results/materialpoints/k_dimensional_tree.h"
#include "results/materialpoints/results_library.h"

namespace vrk::results {

using TMaterialPointsTree = TKDimensionalTree<TMaterialPointWithCoordinateRec>;

struct TMaterialPointInfoRec {
  TMaterialPointWithCoordinateRec MaterialPointWithCoordinateRec;
  double Distance = 0;

  void Initialize(std::uint64_t materialPointId, double x, double y, double z, double distance) {
    MaterialPointWithCoordinateRec.Initialize(materialPointId, x, y, z);
    Distance = distance;
  }
};

class TMaterialPointsTemporaryInterface {
 public:
  TMaterialPointsTemporaryInterface() = delete;

  // The material points within "radius" of the centre, nearest first (equal
  // distances by identifier), at most "maxResultCount" of them; all of them
  // when maxResultCount is 0 or below. Nothing in reach gives an empty list.
  static std::vector<TMaterialPointWithCoordinateRec> CreateMaterialPointsList_PointsInSphere(
      const std::shared_ptr<IMesh>& mesh, const std::shared_ptr<IResults>& results, int stepNr, double centerX,
      double centerY, double centerZ, double radius, int maxResultCount);

  // The tree of every material point of the mesh at their positions in
  // "results", built on the first request for the key. Leaf values are the
  // material point identifiers and coordinates; a material point without
  // finite coordinates is not in the tree.
  static std::shared_ptr<const TMaterialPointsTree> GetMaterialPointsTree(const std::shared_ptr<IMesh>& mesh,
                                                                          const std::shared_ptr<IResults>& results,
                                                                          int stepNr);

  // Forgets every cached tree, or those of one mesh.
  static void ClearCache();
  static void ClearCache(const IMesh* mesh);
  // The number of cached trees.
  static int CachedTreeCount();
};

}  // namespace vrk::results
