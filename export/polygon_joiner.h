#pragma once
// TPolygonJoiner merges many small polygons that share edges (element
// outlines, contour triangles) into larger ones. Vertices go into one table
// shared by all polygons: a point within 1e-5 of a vertex already there is
// that vertex. A new polygon is cleaned (repeated and back-and-forth
// vertices removed), dropped when fewer than 3 vertices remain, and merged
// with every stored polygon it shares an edge with. FixAllStraightLines
// removes vertices whose edges run on within 1e-4 radians. Encode gives
// {"polygons": [{"points": [{"x": .., "y": ..}, ...]}, ...]}.
//
// Merging is topological: the joined outline of polygons that touch at a
// vertex only, or that enclose a hole, is whatever the edge walk gives.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "geometry/point.h"

namespace vrk::exports {

// One closed polygon: indices into the joiner's vertex table.
class TJoinPoly {
 public:
  TJoinPoly() = default;
  explicit TJoinPoly(std::vector<int> indices) : Indices(std::move(indices)) {}
  // Removes repeated vertices (A A -> A) and spikes (A B A -> A), also
  // across the start.
  void Cleanup();
  std::vector<int> Indices;
};

class TPolygonJoiner {
 public:
  void AddPolygon(const std::vector<geometry::TVrkPointRec>& points);
  void FixAllStraightLines();
  nlohmann::json Encode() const;

  const std::vector<geometry::TVrkPointRec>& Points() const { return FPoints; }
  const std::vector<TJoinPoly>& Polygons() const { return FPolygons; }

  // Exposed for tests.
  static bool SharesEdge(const TJoinPoly& a, const TJoinPoly& b);
  static bool MergePolygon(TJoinPoly& a, const TJoinPoly& b);
  void FixStraightLines(TJoinPoly& polygon) const;

 private:
  int AddPoint(const geometry::TVrkPointRec& point);
  void JoinPolygon(TJoinPoly polygon);

  std::vector<geometry::TVrkPointRec> FPoints;
  std::vector<TJoinPoly> FPolygons;
};

}  // namespace vrk::exports
