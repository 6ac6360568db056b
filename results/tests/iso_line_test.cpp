// Iso-lines of a 2D step: the phreatic line of a linear pore-pressure field
// against the analytic line, sub-triangle cases, and the frost line in
// every temperature unit.
#include "results/datamodel/iso_line_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/soil_material_count_fake.h"

namespace vrk::results::iso_line_test {

using geometry::TVrkPointRec;

class IsoLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
    FModel.SetMaterials(nullptr, &FSoilCount);
    FModel.SetCallType(model::TCallType::CalculationResults);
    FModel.GenInfo().SetUnitL("m");
    FModel.GenInfo().SetUnitF("kN");
    FModel.GenInfo().SetUnitTemp("K");
    // 4 x 3 m of 6-node triangles, two materials side by side.
    FMesh.BuildTriangles(6, 4, 3, 1.0, {0, 0, 0});
    model::TGenInfo& info = FModel.GenInfo();
    info.NrNodes = FModel.Nodes().Count();
    info.NrSoilElements = FModel.SoilElementList().Count();
    info.NrNodesPerElement = 6;
    info.NrStressPointsPerElement = 3;
    FModel.SetOnPrepareResultData([](std::span<const model::TContourType>) {});
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  // Stores "field" at every stress point of the buffer and smooths it.
  void Fill(TBufNodeSPValueData* pressure, TBufSPValueData* values, TResultGroup group,
            const std::function<double(const TVrkPointRec&)>& field) {
    const TResultGroupSet groups{group};
    FModel.SetLoadedResultGroups(groups);
    if (pressure != nullptr) pressure->SetHasValueInStressPoints(true);
    for (const model::TSoilElem* element : FModel.SoilElementList())
      for (int k = 0; k < element->NrStressPoints(); ++k) {
        const model::TStressPoint& sp = *element->GetStressPoint(k);
        if (pressure != nullptr) pressure->SetStressPointValue(sp.ID(), field(sp.Coord()));
        if (values != nullptr) values->SetValue(sp.ID(), field(sp.Coord()));
      }
    FModel.FillStressPointsAndNodesGroup(groups);
  }
  static double Length(const model::TNodeList& line) {
    double length = 0;
    for (int k = 0; k + 1 < line.Count(); k += 2) length += (line[k + 1].Coord() - line[k].Coord()).GetVectorLength();
    return length;
  }

  testing::TSoilMaterialCount FSoilCount{2};
  TDataModel FModel{nullptr, nullptr};
  testing::TTestMesh FMesh{&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()};
};

// p = x + 0.37 y - 2.13 is 0 on a line through no node, from (2.13, 0) to
// (1.02, 3).
TEST_F(IsoLineTest, ThePhreaticLineOfALinearFieldIsTheAnalyticLine) {
  Fill(&FModel.ResultData().PSteadyWithSuction(), nullptr, rgSteadyPorePressure,
       [](const TVrkPointRec& p) { return p.X + 0.37 * p.Y - 2.13; });
  const model::TNodeList* line = FModel.GetPhreaticLine();
  ASSERT_NE(line, nullptr);
  ASSERT_GT(line->Count(), 0);
  EXPECT_EQ(line->Count() % 2, 0);
  for (int k = 0; k < line->Count(); ++k) {
    const TVrkPointRec& p = (*line)[k].Coord();
    EXPECT_NEAR(p.X + 0.37 * p.Y - 2.13, 0, 1e-9) << k;
  }
  EXPECT_NEAR(Length(*line), std::hypot(2.13 - 1.02, 3.0), 1e-9);
  EXPECT_EQ(FModel.GetPhreaticLine(), line);
  EXPECT_EQ(FModel.GetPhreaticSurface(), nullptr);  // 2D
}

// 263.15 K + 8 K/m * y freezes at y = 1.25 (between nodes) whatever unit
// shows it.
TEST_F(IsoLineTest, TheFrostLineLiesAtZeroCelsiusInEveryTemperatureUnit) {
  Fill(nullptr, &FModel.ResultData().SPValueBuffer(rgTemperature), rgTemperature,
       [](const TVrkPointRec& p) { return 263.15 + 8 * p.Y; });
  struct TCase {
    const char* Unit;
    double Level;
    double Tolerance;  // the unit table holds 5/9 to seven digits only
  };
  for (const TCase& c : {TCase{"K", 273.15, 1e-9}, TCase{"\u00B0C", 0.0, 1e-9}, TCase{"\u00B0F", 32.0, 1e-4}}) {
    FModel.GenInfo().PresentationUnitConverter().Temperature().SetProjectUnit(c.Unit);
    EXPECT_NEAR(FModel.GenInfo().PresentationUnitConverter().Temperature().ToProject(273.15), c.Level, c.Tolerance);
    FModel.ClearDerivedGeometry();
    const model::TNodeList* line = FModel.GetFrostLine();
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->Count(), 0) << c.Unit;
    for (int k = 0; k < line->Count(); ++k) EXPECT_NEAR((*line)[k].Coord().Y, 1.25, 1e-9) << c.Unit;
    EXPECT_NEAR(Length(*line), 4.0, 1e-9) << c.Unit;
  }
  // Without temperature results there is no frost line.
  const model::TContourType temperature[] = {model::ctTemperature};
  FModel.ResultData().SetContourTypeNotPresent(temperature);
  FModel.ClearDerivedGeometry();
  EXPECT_EQ(FModel.GetFrostLine()->Count(), 0);
}

// Water stands 1.5 m deep on the 3 m high ground of the mesh (unit weight
// 10): every water-load node carries the pressure 10 * 1.5, so its head is
// 4.5 and the free water level is the line y = 4.5 over the mesh's width.
// The soil is below the level everywhere: no iso-line of its own.
TEST_F(IsoLineTest, TheFreeWaterAboveWaterLoadsIsAtTheirHydrostaticHead) {
  const double ground = 3, level = 4.5, unitWeight = 10;
  FModel.GenInfo().WWater = unitWeight;
  FModel.Reached().SumMWeight = 1;
  Fill(&FModel.ResultData().PSteadyWithSuction(), nullptr, rgSteadyPorePressure,
       [&](const TVrkPointRec& p) { return unitWeight * (p.Y - level); });
  // One 3-node water load on every element side on the ground surface,
  // over the side's nodes; the pressure pushes down on the ground.
  std::vector<std::unique_ptr<model::TStructureWDistLoad2d>> loads;
  for (model::TSoilElem* element : FModel.SoilElementList())
    for (int side = model::esSoil_TSide_1; side <= model::esSoil_TSide_3; ++side) {
      const model::TShapeData& shape = element->GetSideShapeData(static_cast<model::TModelComponentType>(side));
      std::vector<model::TNode*> nodes;
      for (int i = 0; i < shape.NrNodeIndices(); ++i)
        nodes.push_back(element->Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(i))]);
      if (nodes.front()->Coord().Y != ground || nodes.back()->Coord().Y != ground) continue;
      auto load = std::make_unique<model::TStructureWDistLoad2d>(static_cast<int>(loads.size()) + 1, 3);
      for (int i = 0; i < 3; ++i) load->SetNode(i, nodes[static_cast<std::size_t>(i)]);
      for (model::TNode* node : nodes)
        load->Forces()
            .Add(node->ID())
            .SetResultVector(model::TStructureForces::rtvWaterLoadRaw, {0, -unitWeight * (level - ground), 0});
      FModel.GetStructureTypeList(model::fsWDistLoad).Add(load.get());
      loads.push_back(std::move(load));
    }
  ASSERT_EQ(loads.size(), 4u);
  auto horizontalLength = [](const model::TNodeList& line) {
    double length = 0;
    for (int k = 0; k + 1 < line.Count(); k += 2) length += std::fabs(line[k + 1].Coord().X - line[k].Coord().X);
    return length;
  };
  const model::TNodeList* line = FModel.GetPhreaticLine();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->Count(), 4 * 2 * 2);
  for (int k = 0; k < line->Count(); ++k) EXPECT_NEAR((*line)[k].Coord().Y, level, 1e-9) << k;
  EXPECT_NEAR(horizontalLength(*line), 4.0, 1e-9);

  // A dry pair hides only its own segment: the first half of one load.
  loads[1]->Forces()[0].SetResultVector(model::TStructureForces::rtvWaterLoadRaw, {0, 0, 0});
  loads[1]->Forces()[1].SetResultVector(model::TStructureForces::rtvWaterLoadRaw, {0, 0, 0});
  FModel.ClearDerivedGeometry();
  line = FModel.GetPhreaticLine();
  ASSERT_EQ(line->Count(), (4 * 2 - 1) * 2);
  EXPECT_NEAR(horizontalLength(*line), 3.5, 1e-9);
}

}  // namespace vrk::results::iso_line_test
