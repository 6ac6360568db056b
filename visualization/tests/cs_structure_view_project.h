#pragma once
// A structure view project over a small result data model (2 x 2 x 2 unit
// cells of tetrahedra) for the tests of cross-section structure views, and
// a plate for their sections to cut.

#include <memory>

#include "model/structures/structure_surfaces.h"
#include "results/datamodel/data_model.h"
#include "results/tests/tetra_box_model.h"
#include "visualization/tests/structure_view_fake_project.h"

namespace vrk::visualization::structure_test {

class TCSStructureViewProject : public TStructureViewFakeProject {
 public:
  TCSStructureViewProject() : TStructureViewFakeProject(true), DataModel(nullptr, nullptr) {
    DataModel.SetCallType(model::TCallType::CalculationResults);
    results::testing::BuildTetraBox(DataModel, 2, 2, 2, {1, 1, 1});
  }
  results::TDataModel* ResultDataModel() override { return &DataModel; }
  results::TDataModel DataModel;
};

// A plate triangle in the plane y = 0.5 from z = 0.4 to 1.8 (x 0.5 to
// 1.5), local axis 3 along y, with the next global number.
inline model::TStructurePlate& AddCutPlate(results::TDataModel& dataModel) {
  auto plate = std::make_unique<model::TStructurePlate>(dataModel.StructureList().Count() + 1);
  const TVrkPointRec corner[3] = {{0.5, 0.5, 0.4}, {1.5, 0.5, 0.4}, {1.5, 0.5, 1.8}};
  for (int i = 0; i < 3; ++i) {
    const TVrkPointRec c = corner[i], next = corner[(i + 1) % 3];
    plate->SetNode(2 * i, &dataModel.Nodes().Add(c.X, c.Y, c.Z));
    const TVrkPointRec mid = 0.5 * (c + next);
    plate->SetNode(2 * i + 1, &dataModel.Nodes().Add(mid.X, mid.Y, mid.Z));
  }
  plate->LocalCoords().Axis3 = kY;
  plate->SetGlobalID(dataModel.StructureList().Count());
  return static_cast<model::TStructurePlate&>(*dataModel.StructureList().Add(std::move(plate)));
}

}  // namespace vrk::visualization::structure_test
