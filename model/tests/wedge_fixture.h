#pragma once
// Single 15-node wedges for the element and strain tests: nodes at a map of
// the wedge's local node positions, optionally collapsed (nodes that take
// the node of an earlier local index), set up as the loaders do.

#include <array>
#include <functional>
#include <vector>

#include "geometry/point.h"
#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"

namespace vrk::model::test_wedges {

// Entry i: the local node whose node local node i takes.
using TWedgeCollapse = std::array<int, 15>;

inline TWedgeCollapse WedgeNotCollapsed() {
  TWedgeCollapse same{};
  for (int i = 0; i < 15; ++i) same[i] = i;
  return same;
}

// Vertical edge over bottom corner "corner" (0 to 2) collapsed: its top
// corner and middle node take the bottom corner.
inline TWedgeCollapse WedgeEdgeCollapsed(int corner) {
  TWedgeCollapse same = WedgeNotCollapsed();
  same[corner + 3] = corner;
  same[corner + 9] = corner;
  return same;
}

// Every vertical edge collapsed: no volume left.
inline TWedgeCollapse WedgeFlat() {
  TWedgeCollapse same = WedgeNotCollapsed();
  for (int k = 0; k < 3; ++k) {
    same[k + 3] = k;
    same[k + 9] = k;
    same[k + 12] = k + 6;
  }
  return same;
}

struct TWedgeFixture {
  TNodeList Nodes;
  TStressPointList StressPoints;
  TSoilElemList Elements{true};

  // A wedge with nodes at "map" of the local node positions, active, with
  // its determinant and stress points.
  TSoilElem3DWedge& Add(const std::function<geometry::TVrkPointRec(const geometry::TVrkPointRec&)>& map,
                        const TWedgeCollapse& sameAs = WedgeNotCollapsed()) {
    std::vector<TNode*> nodes;
    for (int i = 0; i < 15; ++i) {
      if (sameAs[i] != i) {
        nodes.push_back(nodes[static_cast<std::size_t>(sameAs[i])]);
        continue;
      }
      const geometry::TVrkPointRec p = map(Prism15NodePosition(i));
      nodes.push_back(&Nodes.Add(p.X, p.Y, p.Z));
    }
    auto* wedge = new TSoilElem3DWedge(TSoilElem::TGlobalID::CreateFromOneBasedIndex(Elements.Count() + 1));
    wedge->SetNodes(nodes);
    wedge->CalculateDet();
    wedge->CreateStressPoints(StressPoints);
    wedge->SetIsActive(true);
    Elements.Add(wedge);
    return *wedge;
  }
};

}  // namespace vrk::model::test_wedges
