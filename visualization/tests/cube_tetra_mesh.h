#pragma once
// The unit cube cut into n x n x n small cubes of six 10-node tetrahedra
// each (around every cube's main diagonal, so that neighbouring cubes share
// their face diagonals), with shared corner and mid-edge nodes, stress
// points, neighbours across the tetrahedron sides and one or two clusters
// (the second holds the elements whose centre has x > 0.5). Used by the 3D
// builder's tests and benchmark.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"

namespace vrk::visualization::cube_mesh {

struct TCubeTetraMesh {
  model::TStressPointList StressPoints;
  std::vector<std::unique_ptr<model::TSoilElem3DTetra>> Owned;
  model::TSoilElemList Elements{false};
  model::TClusterList Clusters;

  // Fills "nodes" (IDs from 1) and the elements.
  void Build(int n, int clusterCount, model::TNodeList& nodes) {
    for (int c = 0; c < clusterCount; ++c) {
      auto cluster = std::make_unique<model::TCluster>(c + 1, nullptr);
      cluster->SetID(c + 1);
      Clusters.Add(std::move(cluster));
    }
    const int m = n + 1;
    auto cornerIndex = [m](int i, int j, int k) { return (k * m + j) * m + i; };
    std::vector<model::TNode*> corners(static_cast<std::size_t>(m) * m * m);
    for (int k = 0; k < m; ++k)
      for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) {
          model::TNode& node =
              nodes.Add(static_cast<double>(i) / n, static_cast<double>(j) / n, static_cast<double>(k) / n);
          node.SetIsSoilNode(true);
          corners[static_cast<std::size_t>(cornerIndex(i, j, k))] = &node;
        }
    std::map<std::pair<int, int>, model::TNode*> middles;
    auto middle = [&](model::TNode* a, model::TNode* b) {
      const std::pair<std::int32_t, std::int32_t> key{std::min(a->ID(), b->ID()), std::max(a->ID(), b->ID())};
      auto found = middles.find(key);
      if (found != middles.end()) return found->second;
      const geometry::TVrkPointRec p = 0.5 * (a->Coord() + b->Coord());
      model::TNode& node = nodes.Add(p.X, p.Y, p.Z);
      node.SetIsSoilNode(true);
      node.SetSoilMiddleNode(true);
      middles.emplace(key, &node);
      return &node;
    };
    // Cube corners by bits (x = 1, y = 2, z = 4); six tetrahedra around the
    // diagonal 0-7.
    constexpr int kTets[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
          for (const auto& tet : kTets) {
            std::array<model::TNode*, 4> c{};
            for (int v = 0; v < 4; ++v) {
              const int bits = tet[v];
              c[v] = corners[static_cast<std::size_t>(
                  cornerIndex(i + (bits & 1), j + ((bits >> 1) & 1), k + ((bits >> 2) & 1)))];
            }
            // Local axes: xi along corner 2, eta along 3, zeta along 1; a
            // right-handed frame keeps the Jacobian positive.
            const geometry::TVrkPointRec a = c[2]->Coord() - c[0]->Coord(), b = c[3]->Coord() - c[0]->Coord(),
                                         d = c[1]->Coord() - c[0]->Coord();
            if (geometry::TVrkPointRec::Dot(geometry::TVrkPointRec::Cross(a, b), d) < 0) std::swap(c[2], c[3]);
            AddTetra(c, middle);
          }
    LinkNeighbours();
  }

  template <class TMiddle>
  void AddTetra(const std::array<model::TNode*, 4>& c, TMiddle& middle) {
    const auto id = model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(static_cast<int>(Owned.size()));
    auto elem = std::make_unique<model::TSoilElem3DTetra>(id);
    std::vector<model::TNode*> nodes{c[0],
                                     c[1],
                                     c[2],
                                     c[3],
                                     middle(c[0], c[1]),
                                     middle(c[1], c[2]),
                                     middle(c[0], c[2]),
                                     middle(c[0], c[3]),
                                     middle(c[1], c[3]),
                                     middle(c[2], c[3])};
    elem->SetNodes(nodes);
    elem->SetIsActive(true);
    elem->CreateStressPoints(StressPoints);
    geometry::TVrkPointRec centre;
    for (int v = 0; v < 4; ++v) centre = centre + 0.25 * c[v]->Coord();
    model::TCluster& cluster = Clusters.Items(Clusters.Count() > 1 && centre.X > 0.5 ? 1 : 0);
    elem->SetCluster(&cluster);
    cluster.SoilElemList().Add(elem.get());
    Elements.Add(elem.get());
    Owned.push_back(std::move(elem));
  }

  void LinkNeighbours() {
    // The corners of sides 9 to 12 (local nodes).
    constexpr int kSideCorners[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}};
    std::map<std::array<std::int32_t, 3>, std::pair<model::TSoilElem*, int>> open;
    for (const auto& elem : Owned)
      for (int s = 0; s < 4; ++s) {
        std::array<std::int32_t, 3> key{};
        for (int v = 0; v < 3; ++v) key[v] = elem->Nodes()[kSideCorners[s][v]]->ID();
        std::sort(key.begin(), key.end());
        const auto side = static_cast<model::TModelComponentType>(model::esSoil_TSide_1 + s);
        auto found = open.find(key);
        if (found == open.end()) {
          open.emplace(key, std::make_pair(elem.get(), static_cast<int>(side)));
          continue;
        }
        elem->SetAdjacentElement(side, found->second.first);
        found->second.first->SetAdjacentElement(static_cast<model::TModelComponentType>(found->second.second),
                                                elem.get());
        open.erase(found);
      }
  }
};

}  // namespace vrk::visualization::cube_mesh
