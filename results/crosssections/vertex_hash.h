#pragma once
// TVertexHash merges 3D points closer than a tolerance into shared vertices
// in one pass: a sparse three-level grid over the points' box sends each new
// point to its own and the adjacent cells only. MergeCloseVertices runs it
// over a whole list. Cross sections use it to reduce the cut points of
// material-point elements to unique positions.
//
// A point merges into the first vertex (cells x outermost, then y, then z,
// each ascending; vertices in creation order) closer than the tolerance
// (strictly). An optional handler may refuse a merge; asked again with the
// roles swapped it may let the vertex move onto the new point instead.
// Coordinates outside the box fall into the first or last cell of an axis.

#include <functional>
#include <memory>
#include <vector>

#include "geometry/integer_list.h"
#include "geometry/vector3d_list.h"
#include "geometry/vector_types.h"

namespace vrk::results {

// (vertex to merge, reference vertex) -> may the first merge into the second.
using TAllowVertexMergeRequestEvent = std::function<bool(int vertexToMerge, int referenceVertex)>;

class TVertexHash {
 public:
  // An axis narrower than (hashSize + 2) * tolerance is widened to that.
  TVertexHash(int hashSize, double tolerance, const geometry::TVector3d& boundingBoxMin,
              const geometry::TVector3d& boundingBoxMax);

  // The index of the vertex the point merged into or that was made for it.
  int AddPoint(const geometry::TVector3d& point, const TAllowVertexMergeRequestEvent& onAllowVertexMergeRequest = {});

  const geometry::TVector3dList& VertexList() const { return FVertexList; }
  // Per added point, in order, the index of its vertex.
  const geometry::TIntegerList& IndexList() const { return FIndexList; }

 private:
  struct TLeaf {
    std::vector<int> Indices;
    std::vector<geometry::TVector3d> Positions;
  };

  int CellOf(double v, int axis) const;
  TLeaf& LeafOf(int i, int j, int k);

  int FHashSize;
  double FTolerance;
  geometry::TVector3d FBoundingBoxMin;
  geometry::TVector3d FBoundingBoxMax;
  std::vector<int> FNodes;
  std::vector<std::unique_ptr<TLeaf>> FLeaves;
  geometry::TVector3dList FVertexList;
  geometry::TIntegerList FIndexList;
  geometry::TIntegerList FPremergeIndexList;
};

// Merges the list's points (64 cells per axis over its box) and replaces
// its contents by the merged vertices; returns, per original point, the
// index of its vertex.
geometry::TIntegerList MergeCloseVertices(geometry::TVector3dList& list, double tolerance,
                                          const TAllowVertexMergeRequestEvent& onAllowVertexMergeRequest = {});

}  // namespace vrk::results
