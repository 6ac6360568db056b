#pragma once
// A box of 10-node tetrahedra set up in a data model as the mesh loaders
// leave it (nodes, one cluster, active elements, neighbours across faces,
// bounds and mesh diagonal), for the cross-section tests and benchmark.

#include <array>
#include <utility>
#include <vector>

#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/soil_side_linker.h"

namespace vrk::results::testing {

// A box from "origin" of nx x ny x nz cells of size "cell", each cut into
// six 10-node tetrahedra around its diagonal from the low to the high
// corner (paths x-y-z, x-z-y, y-x-z, y-z-x, z-x-y, z-y-x), corners ordered
// for a positive Jacobian; nodes on the half-cell grid, x fastest. One
// cluster, all elements active, neighbours linked, bounds and diagonal set.
inline void BuildTetraBox(TDataModel& model, int nx, int ny, int nz, const geometry::TVrkPointRec& cell,
                          const geometry::TVrkPointRec& origin = {}) {
  model.SetIs3D(true);
  model.GenInfo().NrNodesPerElement = 10;
  model.GenInfo().NrStressPointsPerElement = 4;
  const int cx = 2 * nx + 1, cy = 2 * ny + 1, cz = 2 * nz + 1;
  for (int k = 0; k < cz; ++k)
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i)
        model.Nodes().Add(origin.X + 0.5 * cell.X * i, origin.Y + 0.5 * cell.Y * j, origin.Z + 0.5 * cell.Z * k);
  const auto node = [&](int i, int j, int k) { return &model.Nodes()[i + cx * (j + cy * k)]; };
  model::TCluster& cluster = model.SoilSetUp().AddCluster(1);
  const int paths[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  int id = 0;
  for (int bz = 0; bz < nz; ++bz)
    for (int by = 0; by < ny; ++by)
      for (int bx = 0; bx < nx; ++bx)
        for (const auto& path : paths) {
          // Corners in half-grid units.
          std::array<std::array<int, 3>, 4> corner{};
          corner[0] = {2 * bx, 2 * by, 2 * bz};
          for (int c = 1; c < 4; ++c) {
            corner[static_cast<std::size_t>(c)] = corner[static_cast<std::size_t>(c - 1)];
            corner[static_cast<std::size_t>(c)][static_cast<std::size_t>(path[c - 1])] += 2;
          }
          // Positive Jacobian: (P1 - P0) . ((P2 - P0) x (P3 - P0)) > 0.
          const auto vec = [&](int c) {
            return geometry::TVrkPointRec{(corner[static_cast<std::size_t>(c)][0] - corner[0][0]) * cell.X,
                                          (corner[static_cast<std::size_t>(c)][1] - corner[0][1]) * cell.Y,
                                          (corner[static_cast<std::size_t>(c)][2] - corner[0][2]) * cell.Z};
          };
          if (geometry::TVrkPointRec::Dot(vec(1), geometry::TVrkPointRec::Cross(vec(2), vec(3))) < 0)
            std::swap(corner[1], corner[2]);
          const auto mid = [&](int a, int b) {
            const auto& p = corner[static_cast<std::size_t>(a)];
            const auto& q = corner[static_cast<std::size_t>(b)];
            return node((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2);
          };
          const auto at = [&](int c) {
            const auto& p = corner[static_cast<std::size_t>(c)];
            return node(p[0], p[1], p[2]);
          };
          std::vector<model::TNode*> nodes = {at(0),     at(1),     at(2),     at(3),     mid(0, 1),
                                              mid(1, 2), mid(0, 2), mid(0, 3), mid(1, 3), mid(2, 3)};
          model::TSoilElem* element = model.SoilSetUp().CreateNewSoilElement(
              model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(++id), &cluster, false, 0, false);
          element->SetNodes(nodes);
          element->SetIsActive(true);
        }
  model.GenInfo().NrNodes = model.Nodes().Count();
  model.GenInfo().NrSoilElements = model.SoilElementList().Count();
  model.SoilSetUp().InitializeSoilElements();
  TSoilSideLinker(model.Clusters(), model.SoilElementList(), model.StructureList(), model.SoilStructureLink())
      .Build(false);
  model.InitializeXZDiagonal();
}

}  // namespace vrk::results::testing
