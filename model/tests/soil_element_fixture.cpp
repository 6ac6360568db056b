#include "model/tests/soil_element_fixture.h"

#include <stdexcept>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/shape_data.h"

namespace vrk::model::testing {

using geometry::TVrkPointRec;

TVrkPointRec TAffine::operator()(const TVrkPointRec& local) const {
  const double l[3] = {local.X, local.Y, local.Z};
  double g[3];
  for (int r = 0; r < 3; ++r) g[r] = M[r][0] * l[0] + M[r][1] * l[1] + M[r][2] * l[2];
  return TVrkPointRec{g[0], g[1], g[2]} + B;
}

TAffine TAffine::Identity() { return {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {}}; }
TAffine TAffine::Skewed2D() { return {{{{2.5, 0.7, 0}, {-0.4, 1.8, 0}, {0, 0, 0}}}, {1.25, -3, 0}}; }
TAffine TAffine::Mirrored2D() { return {{{{0.7, 2.5, 0}, {1.8, -0.4, 0}, {0, 0, 0}}}, {-2, 0.5, 0}}; }
TAffine TAffine::Skewed3D() { return {{{{1.9, 0.3, -0.2}, {0.4, 2.2, 0.1}, {-0.3, 0.5, 1.7}}}, {0.5, -1.5, 2}}; }

std::unique_ptr<TSoilElem> NewSoilElement(int nodeCount, std::int32_t id) {
  const auto globalID = TSoilElem::TGlobalID::CreateFromOneBasedIndex(id);
  switch (nodeCount) {
    case 6: return std::make_unique<TSoilElem2D6Node>(globalID);
    case 15: return std::make_unique<TSoilElem2D15Node>(globalID);
    case 10: return std::make_unique<TSoilElem3DTetra>(globalID);
    default: throw std::invalid_argument("no element kind of " + std::to_string(nodeCount) + " nodes");
  }
}

TSoilElem& TElementMesh::AddMapped(int nodeCount, std::int32_t id, const TAffine& map) {
  std::unique_ptr<TSoilElem> probe = NewSoilElement(nodeCount, id);
  std::vector<TVrkPointRec> positions;
  for (int i = 0; i < nodeCount; ++i) positions.push_back(map(probe->ShapeData().GetShapeLocations(i)));
  return AddWithPositions(nodeCount, id, positions);
}

TSoilElem& TElementMesh::AddWithPositions(int nodeCount, std::int32_t id, std::span<const TVrkPointRec> positions) {
  std::unique_ptr<TSoilElem> element = NewSoilElement(nodeCount, id);
  std::vector<TNode*> nodes;
  for (const TVrkPointRec& p : positions) nodes.push_back(&Nodes.Add(p.X, p.Y, p.Z));
  element->SetNodes(nodes);
  element->CalculateDet();
  element->TestCurved();
  element->CreateStressPoints(StressPoints);
  TSoilElem* raw = element.release();
  Elements.Add(raw);
  return *raw;
}

}  // namespace vrk::model::testing
