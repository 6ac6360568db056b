#pragma once
// Single soil elements and small meshes for the element tests: nodes placed
// by an affine map of the kind's local node positions, so that an element
// is straight and its local-to-global map is known exactly.

#include <array>
#include <memory>
#include <span>

#include "geometry/point.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"

namespace vrk::model::testing {

// global = M * local + B. Plane maps ignore the third local value (a
// triangle's 1 - xi - eta) and give Z = 0.
struct TAffine {
  std::array<std::array<double, 3>, 3> M{};
  geometry::TVrkPointRec B;

  geometry::TVrkPointRec operator()(const geometry::TVrkPointRec& local) const;
  static TAffine Identity();
  // Counter-clockwise skewed triangle.
  static TAffine Skewed2D();
  // Clockwise (mirrored) triangle.
  static TAffine Mirrored2D();
  // Skewed tetrahedron in the orientation of the local corners.
  static TAffine Skewed3D();
};

// A new element of the kind with that many nodes (6, 15 or 10).
std::unique_ptr<TSoilElem> NewSoilElement(int nodeCount, std::int32_t id);

struct TElementMesh {
  TNodeList Nodes;
  TStressPointList StressPoints;
  TSoilElemList Elements{true};

  // Nodes at "map" of the local node positions; the element is set up as
  // the loaders and the set-up do it (nodes, determinant, curvature, stress
  // points) and added to Elements.
  TSoilElem& AddMapped(int nodeCount, std::int32_t id, const TAffine& map);
  // The same with explicit node positions in local order.
  TSoilElem& AddWithPositions(int nodeCount, std::int32_t id, std::span<const geometry::TVrkPointRec> positions);
};

}  // namespace vrk::model::testing
