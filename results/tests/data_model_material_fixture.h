#pragma once
// A data model with material classes registered, for tests that need its
// own material list: soil materials of the material tests' stand-in class,
// clusters over the model's materials, and a small mesh in the model's lists.

#include <gtest/gtest.h>

#include <memory>

#include "materials/base/material_classes.h"
#include "materials/base/material_list.h"
#include "materials/tests/material_test_classes.h"
#include "materials/tests/query_test_classes.h"
#include "model/definitions/data_model_texts.h"
#include "results/datamodel/data_model.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/tests/buffer_test_mesh.h"

namespace vrk::results::testing {

class TDataModelMaterialFixture : public ::testing::Test, public materials::testing::TMaterialTestBase {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
    // Only the stand-in classes: a soil factory an earlier test of the
    // process registered would make soils of another class.
    materials::UnregisterMaterialClasses();
    materials::testing::RegisterQueryClasses();
    FModel = std::make_unique<TDataModel>(nullptr, &Manager);
    FModel->SetCallType(model::TCallType::CalculationResults);
    FModel->GenInfo().SetUnitL("m");
    FModel->GenInfo().SetUnitF("kN");
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  template <class T>
  T* Add() {
    return static_cast<T*>(FModel->MaterialList().CreateMaterial(&T::StaticClass(), true, materials::smNone0));
  }
  // A soil material of the soil-model number with a Mohr-Coulomb strength.
  materials::testing::TQuerySoil* AddSoil(int soilModel, double phi, double cRef) {
    auto* soil = Add<materials::testing::TQuerySoil>();
    soil->SetSoilModel(soilModel);
    soil->SetParameterValue(materials::ppPhi, phi);
    soil->SetParameterValue(materials::ppCRef, cRef);
    return soil;
  }
  // The cluster reads its material's summary now: set the material first.
  model::TCluster& AddCluster(int soilMatNo) {
    model::TCluster& cluster = FModel->SoilSetUp().AddCluster(FModel->Clusters().Count() + 1);
    cluster.SetSoilMatNo(soilMatNo);
    return cluster;
  }
  // 6-node triangles on a grid of nx by ny unit squares in the model's
  // lists, every element in "cluster".
  void BuildTriangles(int nx, int ny, model::TCluster& cluster) {
    FMesh = std::make_unique<TTestMesh>(&FModel->Nodes(), &FModel->StressPoints(), &FModel->SoilElementList());
    FMesh->BuildTriangles(6, nx, ny, 1.0);
    for (model::TSoilElem* element : FModel->SoilElementList()) element->SetCluster(&cluster);
    model::TGenInfo& info = FModel->GenInfo();
    info.NrNodes = FModel->Nodes().Count();
    info.NrSoilElements = FModel->SoilElementList().Count();
    info.NrNodesPerElement = 6;
    info.NrStressPointsPerElement = 3;
  }

  std::unique_ptr<TDataModel> FModel;
  std::unique_ptr<TTestMesh> FMesh;
};

}  // namespace vrk::results::testing
