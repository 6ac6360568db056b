#pragma once
// Small conforming meshes for the buffer tests and the benchmark: 6-node and
// 15-node triangles and 10-node tetrahedra with shared corner, side and
// inner nodes, clusters of their own per material, set up as the loaders do
// (nodes, determinant, stress points, active).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "materials/base/material.h"
#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/cluster.h"
#include "model/mesh/material_services.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"

namespace vrk::results::testing {

using geometry::TVrkPointRec;

// Plain materials numbered 1 to count (colour = number): the clusters only
// need a material object to tell that they have one.
class TTestMaterials : public model::IClusterMaterials {
 public:
  explicit TTestMaterials(int count) {
    for (int i = 0; i < count; ++i) {
      FMaterials.push_back(objectmodel::VrkNew<materials::TVrkMaterial>(nullptr));
      FMaterials.back()->SetColor(i + 1);
    }
  }
  model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override {
    if (number < 1 || number > static_cast<int>(FMaterials.size())) return nullptr;
    return FMaterials[static_cast<std::size_t>(number - 1)].get();
  }
  std::int32_t GetColor(const model::TVrkMaterial& material) const override { return material.Color(); }
  std::shared_ptr<const model::TMaterialProperties> ReadSettings(const model::TVrkMaterial*) const override {
    return nullptr;
  }

 private:
  std::vector<objectmodel::TVrkOwned<materials::TVrkMaterial>> FMaterials;
};

// The lists a test mesh fills when it keeps its own.
struct TTestMeshLists {
  model::TNodeList Nodes;
  model::TStressPointList StressPoints;
  model::TSoilElemList Elements{true};
};

class TTestMesh {
 public:
  explicit TTestMesh(int nrMaterials = 2) : TTestMesh(nullptr, nullptr, nullptr, nrMaterials) {}
  // Fills the given lists (a data model's) instead of its own.
  TTestMesh(model::TNodeList* nodes, model::TStressPointList* stressPoints, model::TSoilElemList* elements,
            int nrMaterials = 2)
      : FOwnLists(nodes == nullptr ? std::make_unique<TTestMeshLists>() : nullptr),
        Nodes(nodes != nullptr ? *nodes : FOwnLists->Nodes),
        StressPoints(stressPoints != nullptr ? *stressPoints : FOwnLists->StressPoints),
        Elements(elements != nullptr ? *elements : FOwnLists->Elements),
        FMaterials(nrMaterials) {
    for (int m = 1; m <= nrMaterials; ++m) {
      for (int dry = 0; dry < 2; ++dry) {
        auto cluster = std::make_unique<model::TCluster>(static_cast<int>(FClusters.size()) + 1, &FMaterials);
        cluster->SetSoilMatNo(m);
        cluster->SetIsDry(dry == 1);
        FClusters.push_back(std::move(cluster));
      }
    }
    StressPoints.SetIDLimit(1 << 30);
  }

 private:
  // Declared before the references bound to it.
  std::unique_ptr<TTestMeshLists> FOwnLists;

 public:
  model::TNodeList& Nodes;
  model::TStressPointList& StressPoints;
  model::TSoilElemList& Elements;

  model::TCluster* Cluster(int material, bool dry = false) {
    return FClusters[static_cast<std::size_t>((material - 1) * 2 + (dry ? 1 : 0))].get();
  }

  // A corner point; returns its number.
  int AddCorner(const TVrkPointRec& p) {
    FCorners.push_back(p);
    return static_cast<int>(FCorners.size()) - 1;
  }

  // An element of "nodeCount" nodes (6, 15 or 10) on the corners, in the
  // corner order of its local node positions; nodes that lie at the same
  // combination of corners are shared with earlier elements.
  model::TSoilElem& AddElement(int nodeCount, const std::vector<int>& corners, int material, bool dry = false) {
    const auto globalID = model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(Elements.Count() + 1);
    std::unique_ptr<model::TSoilElem> element;
    if (nodeCount == 6)
      element = std::make_unique<model::TSoilElem2D6Node>(globalID);
    else if (nodeCount == 15)
      element = std::make_unique<model::TSoilElem2D15Node>(globalID);
    else
      element = std::make_unique<model::TSoilElem3DTetra>(globalID);
    const bool tetra = nodeCount == 10;
    const int nrCorners = tetra ? 4 : 3;
    const model::TShapeData& shape = element->ShapeData();
    std::array<TVrkPointRec, 4> local{};
    for (int c = 0; c < nrCorners; ++c) local[static_cast<std::size_t>(c)] = shape.GetShapeLocations(c);
    std::vector<model::TNode*> nodes;
    for (int i = 0; i < nodeCount; ++i) {
      const std::array<double, 4> w = Barycentric(local, shape.GetShapeLocations(i), tetra);
      TNodeKey key;
      key.fill({-1, 0});
      std::size_t used = 0;
      for (int c = 0; c < nrCorners; ++c) {
        const int twelfths = static_cast<int>(std::lround(w[static_cast<std::size_t>(c)] * 12));
        if (twelfths != 0) key[used++] = {corners[static_cast<std::size_t>(c)], twelfths};
      }
      std::sort(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(used));
      auto found = FNodeByKey.find(key);
      if (found == FNodeByKey.end()) {
        TVrkPointRec p{0, 0, 0};
        for (std::size_t e = 0; e < used; ++e)
          p = p + (key[e].second / 12.0) * FCorners[static_cast<std::size_t>(key[e].first)];
        found = FNodeByKey.emplace(key, &Nodes.Add(p.X, p.Y, p.Z)).first;
      }
      nodes.push_back(found->second);
    }
    element->SetNodes(nodes);
    element->CalculateDet();
    element->CreateStressPoints(StressPoints);
    // The loaders give stress points their global positions.
    const model::TVrkShapeFunctions& shapeFunctions = model::TVrkShapeFunctions::Of(element->SoilElemType());
    for (int k = 0; k < element->NrStressPoints(); ++k) {
      const model::TShapeArray& row = shapeFunctions.GetStressPointShapeFunction(k + 1);
      TVrkPointRec p{0, 0, 0};
      for (int i = 0; i < nodeCount; ++i)
        p = p + row[static_cast<std::size_t>(i)] * nodes[static_cast<std::size_t>(i)]->Coord();
      element->GetStressPoint(k)->SetCoord(p);
    }
    element->SetCluster(Cluster(material, dry));
    element->SetIsActive(true);
    model::TSoilElem* raw = element.release();
    Elements.Add(raw);
    return *raw;
  }

  // nx x ny squares of size h split into two triangles each; the left half
  // (x below nx * h / 2) is material 1, the right half material 2.
  void BuildTriangles(int nodeCount, int nx, int ny, double h, TVrkPointRec origin = {0.5, 0.25, 0}) {
    std::vector<int> grid;
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) grid.push_back(AddCorner(origin + TVrkPointRec{i * h, j * h, 0}));
    auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j * (nx + 1) + i)]; };
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int material = 2 * i < nx ? 1 : 2;
        AddOriented(nodeCount, {at(i, j), at(i + 1, j), at(i + 1, j + 1)}, material);
        AddOriented(nodeCount, {at(i, j), at(i + 1, j + 1), at(i, j + 1)}, material);
      }
  }

  // nx x ny x nz cubes of size h split into six tetrahedra each; material 1
  // for x below the middle, material 2 above.
  void BuildTetrahedra(int nx, int ny, int nz, double h, TVrkPointRec origin = {0.5, -0.25, 0.75}) {
    std::vector<int> grid;
    for (int k = 0; k <= nz; ++k)
      for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) grid.push_back(AddCorner(origin + TVrkPointRec{i * h, j * h, k * h}));
    auto at = [&](int i, int j, int k) { return grid[static_cast<std::size_t>((k * (ny + 1) + j) * (nx + 1) + i)]; };
    static const int kPaths[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          const int material = 2 * i < nx ? 1 : 2;
          for (const auto& path : kPaths) {
            int d[3] = {0, 0, 0};
            std::vector<int> corners{at(i, j, k)};
            for (int step = 0; step < 3; ++step) {
              d[path[step]] = 1;
              corners.push_back(at(i + d[0], j + d[1], k + d[2]));
            }
            AddOriented(10, corners, material);
          }
        }
  }

  const TVrkPointRec& Corner(int index) const { return FCorners[static_cast<std::size_t>(index)]; }

 private:
  static std::array<double, 4> Barycentric(const std::array<TVrkPointRec, 4>& l, const TVrkPointRec& p, bool tetra) {
    if (!tetra) {
      const double a11 = l[1].X - l[0].X, a12 = l[2].X - l[0].X, a21 = l[1].Y - l[0].Y, a22 = l[2].Y - l[0].Y;
      const double bx = p.X - l[0].X, by = p.Y - l[0].Y;
      const double det = a11 * a22 - a12 * a21;
      const double u = (bx * a22 - a12 * by) / det, v = (a11 * by - bx * a21) / det;
      return {1 - u - v, u, v, 0};
    }
    const TVrkPointRec c1 = l[1] - l[0], c2 = l[2] - l[0], c3 = l[3] - l[0], b = p - l[0];
    const double det = Det3(c1, c2, c3);
    const double u = Det3(b, c2, c3) / det, v = Det3(c1, b, c3) / det, w = Det3(c1, c2, b) / det;
    return {1 - u - v - w, u, v, w};
  }
  static double Det3(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
    return a.X * (b.Y * c.Z - b.Z * c.Y) - a.Y * (b.X * c.Z - b.Z * c.X) + a.Z * (b.X * c.Y - b.Y * c.X);
  }
  // Swaps two corners when the element would be inside out.
  void AddOriented(int nodeCount, std::vector<int> corners, int material) {
    const auto& p = FCorners;
    auto pt = [&](int c) { return p[static_cast<std::size_t>(corners[static_cast<std::size_t>(c)])]; };
    double volume;
    if (nodeCount == 10)
      volume = Det3(pt(1) - pt(0), pt(2) - pt(0), pt(3) - pt(0));
    else
      volume = (pt(1).X - pt(0).X) * (pt(2).Y - pt(0).Y) - (pt(2).X - pt(0).X) * (pt(1).Y - pt(0).Y);
    if (volume * ReferenceOrientation(nodeCount) < 0) std::swap(corners[1], corners[2]);
    AddElement(nodeCount, corners, material);
  }
  double ReferenceOrientation(int nodeCount) {
    const auto globalID = model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1);
    std::unique_ptr<model::TSoilElem> probe;
    if (nodeCount == 6)
      probe = std::make_unique<model::TSoilElem2D6Node>(globalID);
    else if (nodeCount == 15)
      probe = std::make_unique<model::TSoilElem2D15Node>(globalID);
    else
      probe = std::make_unique<model::TSoilElem3DTetra>(globalID);
    const model::TShapeData& s = probe->ShapeData();
    const TVrkPointRec l0 = s.GetShapeLocations(0), l1 = s.GetShapeLocations(1), l2 = s.GetShapeLocations(2);
    if (nodeCount == 10) return Det3(l1 - l0, l2 - l0, s.GetShapeLocations(3) - l0);
    return (l1.X - l0.X) * (l2.Y - l0.Y) - (l2.X - l0.X) * (l1.Y - l0.Y);
  }

  TTestMaterials FMaterials;
  std::vector<std::unique_ptr<model::TCluster>> FClusters;
  std::vector<TVrkPointRec> FCorners;
  // A node by the corners it lies between and their weights in twelfths,
  // sorted by corner ({-1, 0} after the last): hashed, since the large
  // meshes of the linker tests look up hundreds of thousands of nodes.
  using TNodeKey = std::array<std::pair<int, int>, 4>;
  struct TNodeKeyHash {
    std::size_t operator()(const TNodeKey& key) const {
      std::size_t hash = 0;
      for (const auto& [corner, twelfths] : key)
        hash = hash * 1000003u + static_cast<std::size_t>(corner) * 16u + static_cast<std::size_t>(twelfths);
      return hash;
    }
  };
  std::unordered_map<TNodeKey, model::TNode*, TNodeKeyHash> FNodeByKey;
};

}  // namespace vrk::results::testing
