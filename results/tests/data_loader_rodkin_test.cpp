// The data loaders over the in-house results library, end to end with the
// stand-in library built beside these tests (fake_rodkin/): a copy of the
// footing3d reference project whose "data.dat" describes a tiny mesh of
// three 10-node tetrahedra. The binding is installed from the toggle, the
// mesh is built from the library instead of the mesh file, the step's
// results go into the store and the model (activity, cluster materials
// found in the material file read, calculation information), and the
// phase-results table is filled from the library. Nothing is written into
// the project folder.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "files/project/phase_results.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "objectmodel/hidden_toggles.h"
#include "results/rodkin/rodkin_binding.h"
#include "results/rodkin/rodkin_library.h"
#include "results/rodkin/rodkin_tools.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results {
namespace {

namespace fs = std::filesystem;
using data_loader_testing::TOpenedProjectCopy;
using nlohmann::json;

// Element e (0-based) has its own ten nodes: corners (3e, 0, 0),
// (3e + 1, 0, 0), (3e, 1, 0), (3e, 0, 1) in positive orientation, then the
// mid-edge nodes of the edges 01, 12, 02, 03, 13, 23. Cluster 0 holds
// element 2, cluster 1 elements 1 and 0, in that order; 27 material points
// an element. The clusters name a material of footing3d's material file and
// one it does not have, by object name.
json TinyTetrahedronProject() {
  static constexpr int kEdges[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
  json nodes = json::array();
  json elements = json::array();
  int nextMaterialPoint = 1;
  for (int e = 0; e < 3; ++e) {
    const double x0 = 3.0 * e;
    const std::array<std::array<double, 3>, 4> corners = {{{x0, 0, 0}, {x0 + 1, 0, 0}, {x0, 1, 0}, {x0, 0, 1}}};
    json element = {{"nodes", json::array()}, {"materialPoints", json::array()}, {"stressPoints", json::array()}};
    for (const auto& p : corners) {
      element["nodes"].push_back(nodes.size());
      nodes.push_back({p[0], p[1], p[2]});
    }
    for (const auto& edge : kEdges) {
      element["nodes"].push_back(nodes.size());
      const auto& a = corners[edge[0]];
      const auto& b = corners[edge[1]];
      nodes.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
    for (int k = 0; k < 27; ++k) element["materialPoints"].push_back(nextMaterialPoint++);
    for (int s = 0; s < 4; ++s) element["stressPoints"].push_back({x0 + 0.1 * (s + 1), 0.2, 0.2});
    elements.push_back(element);
  }
  json calculationInfo = json::object();
  for (int step = 0; step <= 4; ++step) {
    json values = json::array();
    for (int k = 0; k < 14; ++k) values.push_back(10.0 * step + k);
    calculationInfo[std::to_string(step)] = values;
  }
  return {{"firstSteps", {0, 1, 3}},
          {"lastSteps", {0, 2, 4}},
          {"resultIndex", {{"3", 1}, {"4", 0}}},
          {"nodes", nodes},
          {"clusters", {{2}, {1, 0}}},
          {"elements", elements},
          {"elementStatus", {1, 0, 1}},
          {"clusterMaterials", {"Clay", "Gravel"}},
          {"calculationInfo", calculationInfo}};
}

class DataLoaderRodkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    objectmodel::SetHiddenSetting(rodkin::kRodkinToggle, true);
    rodkin::SetRodkinLibraryFolder(std::string(VRK_FAKE_RODKIN_DIR) + "/whole");
    rodkin::InstallRodkinDataLoaderBinding();
  }
  void TearDown() override {
    objectmodel::ClearHiddenSetting(rodkin::kRodkinToggle);
    rodkin::InstallRodkinDataLoaderBinding();
    rodkin::SetRodkinLibraryFolder("");
  }

  // A footing3d copy for the call type whose library project is "project".
  std::unique_ptr<TOpenedProjectCopy> OpenCopy(model::TCallType callType, const json& project) {
    auto copy = std::make_unique<TOpenedProjectCopy>(data_loader_testing::kFooting3D, callType);
    std::ofstream(copy->Data() / "data.dat") << project.dump();
    return copy;
  }
  // The library names cluster materials; they are looked up in the model's
  // own list, so the material file is read into it and the clusters take
  // their materials from it.
  std::unique_ptr<TDataLoader> NewLoader(TOpenedProjectCopy& project) {
    FModelMaterials = std::make_unique<data_loader_testing::TListClusterMaterials>(project.Model->MaterialList());
    project.Model->SetMaterials(FModelMaterials.get(), FModelMaterials.get());
    std::unique_ptr<TDataLoader> loader = project.NewLoader();
    loader->SetMaterialList(&project.Model->MaterialList());
    return loader;
  }

 private:
  std::unique_ptr<data_loader_testing::TListClusterMaterials> FModelMaterials;
};

TEST_F(DataLoaderRodkinTest, TheToggleInstallsTheBinding) {
  ASSERT_NE(GetRodkinBinding(), nullptr);
  EXPECT_TRUE(TDataLoaderToggles::OutputRodkin);
  objectmodel::SetHiddenSetting(rodkin::kRodkinToggle, false);
  rodkin::InstallRodkinDataLoaderBinding();
  EXPECT_EQ(GetRodkinBinding(), nullptr);
  EXPECT_FALSE(TDataLoaderToggles::OutputRodkin);
}

TEST_F(DataLoaderRodkinTest, CalculationResultsOfALibraryBackedProject) {
  std::unique_ptr<TOpenedProjectCopy> project =
      OpenCopy(model::TCallType::CalculationResults, TinyTetrahedronProject());
  TDataModel& model = *project->Model;
  const auto before = files::testing::FolderSnapshot(project->Folder());
  IRodkinBinding& binding = *GetRodkinBinding();

  // The opened project builds the library's mesh for the phase it opens.
  model.SetPhase(2);
  const std::string dataFile = binding.ConstructRodkinMesh(*project->Dir, model, 5);
  EXPECT_EQ(fs::path(files::RemoveLongPathPrefix(dataFile)), project->Data() / "data.dat");
  ASSERT_TRUE(model.GetIsRodkin());

  std::unique_ptr<TDataLoader> loader = NewLoader(*project);
  ASSERT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  EXPECT_EQ(loader->LoadProblems(), "");
  // The library's mesh, not the 750 elements of the mesh file: every
  // element at its global position whatever order the clusters give.
  ASSERT_EQ(model.SoilElementList().Count(), 3);
  for (int g = 0; g < 3; ++g) {
    const model::TSoilElem* element = model.SoilElementList().Items(g);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GlobalID().AsOneBasedIndex(), g + 1);
    EXPECT_DOUBLE_EQ(element->Nodes()[1]->Coord().X, 3.0 * g + 1);
    EXPECT_NEAR(element->Det(), 1.0 / 6, 1e-12);
  }
  EXPECT_EQ(model.Nodes().Count(), 30);
  // 81 material points over the three elements.
  EXPECT_EQ(model.GenInfo().NrMaterialPointsPerElement, 27);
  EXPECT_EQ(model.MaterialList().Count(), 2);

  // The step's results, as the opened project asks for them on a step.
  EXPECT_FALSE(binding.HasRodkinResults(model));
  binding.LoadRodkinResults(model, dataFile);
  ASSERT_TRUE(binding.HasRodkinResults(model));
  binding.ApplyResultsToDataModel(model);
  binding.LoadCalculationInfoRodkin(model, 4);
  EXPECT_TRUE(model.SoilElementList().Items(0)->IsActive());
  EXPECT_FALSE(model.SoilElementList().Items(1)->IsActive());
  EXPECT_TRUE(model.SoilElementList().Items(2)->IsActive());
  // The library names materials by their object name: "Clay" is the second
  // material of the file, "Gravel" is in no list.
  EXPECT_EQ(model.Clusters().Items(0).SoilMatNo(), 2);
  EXPECT_TRUE(model.Clusters().Items(0).HasSoil());
  EXPECT_EQ(model.Clusters().Items(1).SoilMatNo(), 0);
  EXPECT_FALSE(model.Clusters().Items(1).HasSoil());
  EXPECT_DOUBLE_EQ(model.CalcInfo().FacPre, 40);
  EXPECT_DOUBLE_EQ(model.Reached().ForceX, 41);
  EXPECT_DOUBLE_EQ(model.Reached().RelStiff, 53);

  // Another step of the phase reads no mesh and keeps the library's.
  ASSERT_TRUE(loader->Reload(3, 2)) << loader->LoadProblems();
  EXPECT_EQ(model.SoilElementList().Count(), 3);

  // The table of all steps: every step's information from the library.
  files::TPhaseResults table(&project->Phases, *project->Dir, false);
  ASSERT_TRUE(loader->LoadPhaseResults(table)) << loader->LoadProblems();
  int filled = 0;
  for (int step = 0; step <= 4; ++step) {
    const files::TStepResult* result = table.GetStepResults(step);
    if (!result) continue;
    SCOPED_TRACE(step);
    EXPECT_DOUBLE_EQ(result->CalcInfo()->FacPre, 10.0 * step);
    EXPECT_DOUBLE_EQ(result->CalcInfo()->MDynTime, 10.0 * step + 5);
    EXPECT_DOUBLE_EQ(result->Reached()->SumMStage, 10.0 * step + 12);
    ++filled;
  }
  EXPECT_GT(filled, 0);
  EXPECT_EQ(files::testing::FolderSnapshot(project->Folder()), before);
}

TEST_F(DataLoaderRodkinTest, CurveResultsBuildTheirOwnMeshButNoResults) {
  std::unique_ptr<TOpenedProjectCopy> project = OpenCopy(model::TCallType::CurveResults, TinyTetrahedronProject());
  TDataModel& model = *project->Model;
  std::unique_ptr<TDataLoader> loader = NewLoader(*project);
  ASSERT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  EXPECT_TRUE(model.GetIsRodkin());
  EXPECT_EQ(model.SoilElementList().Count(), 3);
  // The library serves results for calculation-results calls only.
  EXPECT_FALSE(GetRodkinBinding()->HasRodkinResults(model));
}

TEST_F(DataLoaderRodkinTest, WithoutTheToggleTheMeshFileIsRead) {
  objectmodel::SetHiddenSetting(rodkin::kRodkinToggle, false);
  rodkin::InstallRodkinDataLoaderBinding();
  std::unique_ptr<TOpenedProjectCopy> project = OpenCopy(model::TCallType::CurveResults, TinyTetrahedronProject());
  std::unique_ptr<TDataLoader> loader = NewLoader(*project);
  ASSERT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  EXPECT_FALSE(project->Model->GetIsRodkin());
  EXPECT_EQ(project->Model->SoilElementList().Count(), 750);
}

TEST_F(DataLoaderRodkinTest, AMeshAnswerOutsideItsListIsAProblemOfTheLoad) {
  json tiny = TinyTetrahedronProject();
  tiny["clusters"] = {{2}, {7, 0}};
  std::unique_ptr<TOpenedProjectCopy> project = OpenCopy(model::TCallType::CurveResults, tiny);
  std::unique_ptr<TDataLoader> loader = NewLoader(*project);
  EXPECT_FALSE(loader->Load(4, 2));
  EXPECT_NE(loader->LoadProblems().find("7 to \"element of a cluster\" for cluster 1 position 0"), std::string::npos)
      << loader->LoadProblems();
}

// The phase's identity is the root "uid" of its entity file; the data
// model's phase is the phase only while the file is read.
TEST_F(DataLoaderRodkinTest, PhaseIdentityFromTheEntityFile) {
  std::unique_ptr<TOpenedProjectCopy> project =
      OpenCopy(model::TCallType::CalculationResults, TinyTetrahedronProject());
  TDataModel& model = *project->Model;
  model.SetPhase(1);
  for (int phase = 0; phase <= 2; ++phase) {
    SCOPED_TRACE(phase);
    std::ifstream in(project->Data() / ("data.e0" + std::to_string(phase)));
    const std::string uid = json::parse(in)["uid"].get<std::string>();
    EXPECT_EQ(rodkin::TRodkinTools::GetGUIDOfPhase(phase, *project->Dir, model).AsText(), uid);
    EXPECT_EQ(model.Phase(), 1);
  }
  // No entity file: the empty identity.
  EXPECT_TRUE(rodkin::TRodkinTools::GetGUIDOfPhase(7, *project->Dir, model).IsEmpty());
  // A file that is not JSON, and a root without an identity, raise; the
  // phase is given back either way.
  std::ofstream(project->Data() / "data.e01") << "not json";
  EXPECT_ANY_THROW(rodkin::TRodkinTools::GetGUIDOfPhase(1, *project->Dir, model));
  std::ofstream(project->Data() / "data.e02") << R"({"description": "Footing load [Phase_2]"})";
  EXPECT_ANY_THROW(rodkin::TRodkinTools::GetGUIDOfPhase(2, *project->Dir, model));
  EXPECT_EQ(model.Phase(), 1);
}

}  // namespace
}  // namespace vrk::results
