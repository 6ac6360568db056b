// The binding of the in-house results library against the stand-in module
// built beside these tests (fake_rodkin/): loading only from the library
// folder with the failure texts of a missing library or entry point, the
// toggle, the mesh built from the library's answers (and refused when an
// answer does not fit its list), and what the results copy into the model.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "buffer_test_mesh.h"
#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "model/definitions/data_model_texts.h"
#include "model/model_errors.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "results/rodkin/delay_load.h"
#include "results/rodkin/rodkin_library.h"
#include "results/rodkin/rodkin_mesh_loader.h"
#include "results/rodkin/rodkin_tools.h"

namespace vrk::results::rodkin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kFakeWhole = std::string(VRK_FAKE_RODKIN_DIR) + "/whole";
const std::string kFakeWithoutResults = std::string(VRK_FAKE_RODKIN_DIR) + "/without_results";

// Three 6-node triangles of 2D, each with its own six nodes: element e has
// corners (3e, 0), (3e + 2, 0), (3e, 2). Cluster 0 is empty; cluster 1
// hands its elements out as 2, 0, 1; 27 material points each.
json TinyRodkinProject() {
  json nodes = json::array();
  json elements = json::array();
  int nextID = 1;
  for (int e = 0; e < 3; ++e) {
    const double x0 = 3.0 * e;
    const double corners[3][2] = {{x0, 0}, {x0 + 2, 0}, {x0, 2}};
    const double mids[3][2] = {{x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}};
    json element = {{"nodes", json::array()}, {"materialPoints", json::array()}, {"stressPoints", json::array()}};
    for (const auto& p : corners) {
      element["nodes"].push_back(nodes.size());
      nodes.push_back({p[0], p[1], 0.0});
    }
    for (const auto& p : mids) {
      element["nodes"].push_back(nodes.size());
      nodes.push_back({p[0], p[1], 0.0});
    }
    for (int k = 0; k < 27; ++k) element["materialPoints"].push_back(nextID++);
    for (int s = 0; s < 3; ++s) element["stressPoints"].push_back({x0 + 0.5 + 0.25 * s, 0.5, 0.0});
    elements.push_back(element);
  }
  return {{"firstSteps", {1, 4}},
          {"lastSteps", {3, 6}},
          {"resultIndex", {{"5", 1}, {"6", -1}}},
          {"nodes", nodes},
          {"clusters", {json::array(), {2, 0, 1}}},
          {"elements", elements},
          {"elementStatus", {1, 0, 1}},
          {"clusterMaterials", {"", "Sand"}},
          {"calculationInfo", {{"5", {1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}}}};
}

class RodkinBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library's result names resolve through the quantities' identifiers.
    model::InitializeDataModelTexts();
    static std::atomic<int> counter{0};
    FFolder =
        fs::temp_directory_path() / ("vrk_rodkin_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(FFolder / "tiny.v2dxdat");
    std::ofstream(FFolder / "tiny.v2dx") << "";
    std::ofstream(FFolder / "tiny.v2dxdat" / "data.v2dx") << "";
    WriteProject(TinyRodkinProject());
    SetRodkinLibraryFolder(kFakeWhole);
    objectmodel::SetHiddenSetting(kRodkinToggle, true);
  }
  void TearDown() override {
    objectmodel::ClearHiddenSetting(kRodkinToggle);
    SetRodkinLibraryFolder("");
    std::error_code ec;
    fs::remove_all(FFolder, ec);
  }
  void WriteProject(const json& project) { std::ofstream(FFolder / "tiny.v2dxdat" / "data.dat") << project.dump(); }
  std::string DataFile() const { return (FFolder / "tiny.v2dxdat" / "data.dat").string(); }
  std::string ProjectFile() const { return (FFolder / "tiny.v2dx").string(); }

  // A 2D data model whose mesh comes from the library.
  void LoadMesh(TDataModel& dataModel) {
    files::TProjectDir dir(ProjectFile(), "", files::omNormal);
    std::shared_ptr<TRodkinMeshInterface> mesh;
    std::string fileName;
    ASSERT_TRUE(TRodkinTools::ConstructRodkinMeshInterface(dir, model::TCallType::CalculationResults, "Phase_1", mesh,
                                                           fileName, false));
    EXPECT_EQ(fs::path(files::RemoveLongPathPrefix(fileName)), fs::path(DataFile()));
    dataModel.SetRodkinMesh(mesh);
    LoadRodkinMesh(dataModel);
  }

  fs::path FFolder;
};

TEST_F(RodkinBindingTest, MissingLibraryOrEntryPointRaisesTheBindingsTexts) {
  std::shared_ptr<TRodkinResultsInterface> results;
  SetRodkinLibraryFolder(FFolder.string());  // no library there
  try {
    TRodkinTools::ConstructRodkinResultsInterface(DataFile(), "Phase_1", 5, 5, results, false);
    FAIL() << "no exception";
  } catch (const ELoadLibrary& e) {
    EXPECT_STREQ(e.what(), "Could not load librodkin.so.");
  }
  SetRodkinLibraryFolder(kFakeWithoutResults);
  try {
    TRodkinTools::ConstructRodkinResultsInterface(DataFile(), "Phase_1", 5, 5, results, false);
    FAIL() << "no exception";
  } catch (const EGetProcAddress& e) {
    EXPECT_STREQ(e.what(), "Could not load CreateResults from librodkin.so.");
  }
  EXPECT_EQ(results, nullptr);
  // The same library still serves the entry points it has.
  std::unique_ptr<TRodkinProjectInterface> project;
  files::TProjectDir dir(ProjectFile(), "", files::omNormal);
  ASSERT_TRUE(TRodkinTools::ConstructRodkinProjectInterface(dir, project, false));
  EXPECT_EQ(project->FirstStep(1), 4);
  EXPECT_EQ(project->LastStep(1), 6);
}

TEST_F(RodkinBindingTest, HooksRaiseTheirOwnTextsAndPassOtherLibrariesOn) {
  struct Case {
    TDelayLoadNotification Notification;
    std::string Library, EntryPoint;
    int Ordinal;
    std::string Text;
    bool Rodkin;
  };
  const Case cases[] = {
      {TDelayLoadNotification::LoadFailed, "librodkin.so", "", 0, "Could not load librodkin.so.", true},
      {TDelayLoadNotification::EntryPointMissing, "librodkin.so", "CreateMesh", 0,
       "Could not load CreateMesh from librodkin.so.", true},
      {TDelayLoadNotification::EntryPointMissing, "librodkin.so", "", 7, "Could not load index 7 from librodkin.so.",
       true},
      {TDelayLoadNotification::LoadFailed, "libMPMRenderer.so", "", 0, "Could not load libMPMRenderer.so", false},
      {TDelayLoadNotification::EntryPointMissing, "libMPMRenderer.so", "Render", 0,
       "Could not load Render from libMPMRenderer.so", false},
      {TDelayLoadNotification::EntryPointMissing, "libMPMRenderer.so", "", 12,
       "Could not load index 12 from libMPMRenderer.so", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TDelayLoadInfo info{c.Notification, c.Library, c.EntryPoint, c.Ordinal};
    try {
      GetDelayLoadHook()(info);
      FAIL() << "no exception";
    } catch (const EDelayedLoadingException& e) {
      EXPECT_TRUE(c.Rodkin);
      EXPECT_EQ(e.what(), c.Text);
      EXPECT_EQ(dynamic_cast<const ELoadLibrary*>(&e) != nullptr, c.Notification == TDelayLoadNotification::LoadFailed);
    } catch (const results::EDelayedLoadingException& e) {
      EXPECT_FALSE(c.Rodkin);
      EXPECT_EQ(e.what(), c.Text);
      EXPECT_EQ(dynamic_cast<const results::ELoadLibrary*>(&e) != nullptr,
                c.Notification == TDelayLoadNotification::LoadFailed);
    }
  }
  EXPECT_NO_THROW(GetDelayLoadHook()({TDelayLoadNotification::BeforeLoad, "librodkin.so", "", 0}));

  // A general library in a folder without it: the program goes on.
  TDelayLoadedLibrary library(FFolder.string(), "libCenterLineDetection.so");
  EXPECT_THROW(
      {
        try {
          library.Resolve("Detect");
        } catch (const results::ELoadLibrary& e) {
          EXPECT_STREQ(e.what(), "Could not load libCenterLineDetection.so");
          throw;
        }
      },
      results::ELoadLibrary);
}

TEST_F(RodkinBindingTest, LibraryLoadsOnlyByAbsolutePathFromItsFolder) {
  EXPECT_THROW(SetRodkinLibraryFolder("relative/lib"), runtime::ERuntimeError);
  EXPECT_EQ(RodkinLibraryFolder(), kFakeWhole);
  EXPECT_THROW(TDelayLoadedLibrary("lib", "libX.so"), runtime::ERuntimeError);
  EXPECT_THROW(TDelayLoadedLibrary("/lib", "../libX.so"), runtime::ERuntimeError);
  // A library of that name in the working folder is never picked up.
  const fs::path before = fs::current_path();
  fs::current_path(kFakeWhole);
  SetRodkinLibraryFolder(FFolder.string());
  std::unique_ptr<TRodkinProjectInterface> project;
  files::TProjectDir dir(ProjectFile(), "", files::omNormal);
  EXPECT_THROW(TRodkinTools::ConstructRodkinProjectInterface(dir, project, false), ELoadLibrary);
  fs::current_path(before);
  // Without a folder set, the executable's own folder.
  SetRodkinLibraryFolder("");
  EXPECT_EQ(fs::path(RodkinLibraryFolder()), fs::canonical("/proc/self/exe").parent_path() / "");
}

TEST_F(RodkinBindingTest, WithTheToggleOffNothingIsLoaded) {
  objectmodel::SetHiddenSetting(kRodkinToggle, false);
  // No library in this folder: any attempt to load would raise.
  SetRodkinLibraryFolder(FFolder.string());
  files::TProjectDir dir(ProjectFile(), "", files::omNormal);
  std::unique_ptr<TRodkinProjectInterface> project;
  std::shared_ptr<TRodkinMeshInterface> mesh;
  std::shared_ptr<TRodkinResultsInterface> results;
  std::string fileName = "left over";
  EXPECT_FALSE(TRodkinTools::ConstructRodkinProjectInterface(dir, project, false));
  EXPECT_FALSE(TRodkinTools::ConstructRodkinMeshInterface(dir, model::TCallType::CalculationResults, "P", mesh,
                                                          fileName, false));
  EXPECT_FALSE(TRodkinTools::ConstructRodkinResultsInterface(DataFile(), "P", 5, 5, results, false));
  EXPECT_EQ(project, nullptr);
  EXPECT_EQ(mesh, nullptr);
  EXPECT_EQ(results, nullptr);
  EXPECT_EQ(fileName, "");

  TDataModel dataModel(nullptr, nullptr);
  LoadRodkinMesh(dataModel);
  EXPECT_EQ(dataModel.Clusters().Count(), 0);
  EXPECT_EQ(dataModel.Nodes().Count(), 0);
}

TEST_F(RodkinBindingTest, MissingFilesAndOtherCallTypesAnswerFalse) {
  std::shared_ptr<TRodkinMeshInterface> mesh;
  std::string fileName;
  files::TProjectDir dir(ProjectFile(), "", files::omNormal);
  // Call type 1 reads the calculation output, which this project lacks.
  EXPECT_FALSE(
      TRodkinTools::ConstructRodkinMeshInterface(dir, model::TCallType::GeneratedMesh, "P", mesh, fileName, false));
  std::shared_ptr<TRodkinResultsInterface> results;
  EXPECT_FALSE(TRodkinTools::ConstructRodkinResultsInterface(DataFile(), "P", 6, 5, results, false));
  EXPECT_EQ(results, nullptr);
  fs::remove(DataFile());
  std::unique_ptr<TRodkinProjectInterface> project;
  EXPECT_FALSE(TRodkinTools::ConstructRodkinProjectInterface(dir, project, false));
}

TEST_F(RodkinBindingTest, TheCallTypeChoosesTheMeshFile) {
  const fs::path data = FFolder / "tiny.v2dxdat";
  fs::copy_file(DataFile(), data / "data.BrinmoOutput");
  fs::copy_file(DataFile(), data / "data.SoilMesh");
  struct Case {
    model::TCallType CallType;
    bool MPMMode;
    const char* File;
  };
  const Case cases[] = {
      {model::TCallType::GeneratedMesh, false, "data.BrinmoOutput"},
      {model::TCallType::GeneratedMesh, true, "data.SoilMesh"},
      {model::TCallType::MeshPointSelection, false, "data.BrinmoOutput"},
      {static_cast<model::TCallType>(9), true, "data.SoilMesh"},
      {model::TCallType::CurveResults, true, "data.dat"},
      {model::TCallType::CalculationResults, false, "data.dat"},
  };
  files::TProjectDir dir(ProjectFile(), "", files::omNormal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    objectmodel::SetHiddenSetting("MPM_MODE", c.MPMMode);
    std::shared_ptr<TRodkinMeshInterface> mesh;
    std::string fileName;
    EXPECT_TRUE(TRodkinTools::ConstructRodkinMeshInterface(dir, c.CallType, "P", mesh, fileName, false));
    EXPECT_NE(mesh, nullptr);
    EXPECT_EQ(fs::path(files::RemoveLongPathPrefix(fileName)), data / c.File);
  }
  objectmodel::ClearHiddenSetting("MPM_MODE");
}

TEST_F(RodkinBindingTest, MeshFromTheLibrary) {
  TDataModel dataModel(nullptr, nullptr);
  LoadMesh(dataModel);
  const model::TGenInfo& genInfo = dataModel.GenInfo();
  EXPECT_EQ(genInfo.NrNodes, 18);
  EXPECT_EQ(genInfo.NrSoilElements, 3);
  EXPECT_EQ(genInfo.NrNodesPerElement, 6);
  EXPECT_EQ(genInfo.NrStressPointsPerElement, 3);
  // 81 material points over the 3 elements of the second cluster.
  EXPECT_EQ(genInfo.NrMaterialPointsPerElement, 27);
  ASSERT_EQ(dataModel.Clusters().Count(), 2);
  EXPECT_EQ(dataModel.Clusters().Items(0).Nel(), 0);
  EXPECT_EQ(dataModel.Clusters().Items(1).Nel(), 3);

  // Handed out as 2, 0, 1, each element still stands at its global position:
  // its first corner lies at x = 3 g.
  const json project = TinyRodkinProject();
  ASSERT_EQ(dataModel.SoilElementList().Count(), 3);
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    const model::TSoilElem* element = dataModel.SoilElementList().Items(g);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GlobalID().AsOneBasedIndex(), g + 1);
    EXPECT_TRUE(element->IsActive());
    EXPECT_EQ(element->Cluster(), &dataModel.Clusters().Items(1));
    ASSERT_EQ(element->Nodes().size(), 6u);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(element->Nodes()[j]->ID(), project["elements"][g]["nodes"][j].get<int>() + 1);
    EXPECT_DOUBLE_EQ(element->Nodes()[0]->Coord().X, 3.0 * g);
    for (int s = 0; s < 3; ++s) EXPECT_DOUBLE_EQ(element->GetStressPoint(s)->Coord().X, 3.0 * g + 0.5 + 0.25 * s);
  }
  // The cluster's list follows the library's order.
  const model::TSoilElemList& clusterList = dataModel.Clusters().Items(1).SoilElemList();
  EXPECT_EQ(clusterList.Items(0)->GlobalID().AsOneBasedIndex(), 3);
  EXPECT_EQ(clusterList.Items(1)->GlobalID().AsOneBasedIndex(), 1);

  // The material-point look-up reaches the library through the model's mesh.
  std::uint64_t id = 0;
  EXPECT_GE(dataModel.RodkinMesh()->GetElementMaterialPointID(1, 0, id), 0);
  EXPECT_EQ(id, 28u);
}

TEST_F(RodkinBindingTest, AnswersThatDoNotFitTheirListsAreRefused) {
  struct Case {
    const char* Name;
    std::function<void(json&)> Spoil;
    const char* Query;
  };
  const Case cases[] = {
      {"element beyond the list", [](json& p) { p["clusters"][1][2] = 3; }, "\"element of a cluster\""},
      {"element twice", [](json& p) { p["clusters"][1][2] = 2; }, "twice to \"element of a cluster\""},
      {"element never", [](json& p) { p["clusters"][1].erase(2); }, "no cluster position"},
      {"too many in a cluster",
       [](json& p) {
         p["clusters"][1].push_back(0);
         p["elementCount"] = 3;
       },
       "\"elements of a cluster\""},
      {"node beyond the list", [](json& p) { p["elements"][1]["nodes"][4] = 18; }, "\"node of an element\""},
      {"node count differs", [](json& p) { p["elements"][2]["nodes"].erase(5); }, "\"nodes of an element\""},
      {"failure status", [](json& p) { p["nodes"][17] = json::array(); }, "node coordinates failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    json project = TinyRodkinProject();
    c.Spoil(project);
    WriteProject(project);
    TDataModel dataModel(nullptr, nullptr);
    try {
      LoadMesh(dataModel);
      ADD_FAILURE() << "no exception";
    } catch (const model::EModelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Query), std::string::npos) << e.what();
    }
    EXPECT_LE(dataModel.SoilElementList().Count(), 3);
  }
}

TEST_F(RodkinBindingTest, ResultsOfAStepGoIntoTheModel) {
  TDataModel dataModel(nullptr, nullptr);
  const testing::TTestMaterials materials(4);
  dataModel.SetMaterials(&materials, nullptr);
  LoadMesh(dataModel);
  std::shared_ptr<TRodkinResultsInterface> results;
  // Step 6 has no results in this project.
  try {
    TRodkinTools::ConstructRodkinResultsInterface(DataFile(), "Phase_1", 5, 6, results, false);
    FAIL() << "no exception";
  } catch (const model::EModelError& e) {
    EXPECT_STREQ(e.what(), "Cannot load rodkin results for this step: -1");
  }
  ASSERT_TRUE(TRodkinTools::ConstructRodkinResultsInterface(DataFile(), "Phase_1", 10, 5, results, false));

  dataModel.Clusters().Items(0).SetSoilMatNo(4);
  TRodkinTools::ApplyResultsToDataModel(
      *results, dataModel, [](const std::string& identification) { return identification == "Sand" ? 2 : 0; });
  EXPECT_TRUE(dataModel.SoilElementList().Items(0)->IsActive());
  EXPECT_FALSE(dataModel.SoilElementList().Items(1)->IsActive());
  EXPECT_TRUE(dataModel.SoilElementList().Items(2)->IsActive());
  EXPECT_EQ(dataModel.Clusters().Items(0).SoilMatNo(), 0);
  EXPECT_FALSE(dataModel.Clusters().Items(0).HasSoil());
  EXPECT_EQ(dataModel.Clusters().Items(1).SoilMatNo(), 2);
  EXPECT_TRUE(dataModel.Clusters().Items(1).HasSoil());
  // Without an updated mesh the nodes keep their place.
  EXPECT_FALSE(dataModel.Nodes()[0].HasUpdatedCoord());

  // A name the material list does not know: no soil.
  TRodkinTools::ApplyResultsToDataModel(*results, dataModel, [](const std::string&) { return 0; });
  EXPECT_EQ(dataModel.Clusters().Items(1).SoilMatNo(), 0);
  EXPECT_FALSE(dataModel.Clusters().Items(1).HasSoil());

  dataModel.ResultData().SetRodkinResults(results);
  std::uint64_t index = 0;
  EXPECT_FALSE(dataModel.ResultData().GetRodkinResultIdx_Node(model::ctUtot, 3, 2, index));  // lists no results
  TRodkinTools::LoadCalculationInfoRodkin(dataModel, 5, dataModel.CalcInfo(), dataModel.Reached());
  EXPECT_DOUBLE_EQ(dataModel.CalcInfo().FacPre, 1.5);
  EXPECT_DOUBLE_EQ(dataModel.Reached().ForceZ, 4);
  EXPECT_DOUBLE_EQ(dataModel.CalcInfo().MDynTime, 6);
  EXPECT_DOUBLE_EQ(dataModel.Reached().MSf, 7);
  EXPECT_DOUBLE_EQ(dataModel.Reached().RelStiff, 14);
  EXPECT_THROW(TRodkinTools::LoadCalculationInfoRodkin(dataModel, 4, dataModel.CalcInfo(), dataModel.Reached()),
               model::EModelError);

  // With an updated mesh every node moves by its total displacement, once,
  // read from the new step's results (not from the kinds the previous
  // interface listed).
  json project = TinyRodkinProject();
  json values = json::object();
  for (int n = 0; n < 18; ++n) values[std::to_string(n)] = {0.5 * n, -0.25, 0.0};
  project["results"] = {{{"name", "ResultTypes.Soil.Utot"},
                         {"size", 3},
                         {"location", "Node"},
                         {"continuity", "Discontinuous"},
                         {"nodeValues", values}}};
  WriteProject(project);
  ASSERT_TRUE(TRodkinTools::ConstructRodkinResultsInterface(DataFile(), "Phase_1", 5, 5, results, false));
  dataModel.ResultData().SetRodkinResults(results);
  dataModel.CalcInfo().UpdatedMesh = true;
  TRodkinTools::ApplyResultsToDataModel(*results, dataModel, [](const std::string&) { return 0; });
  for (int n = 0; n < 18; ++n) {
    SCOPED_TRACE(n);
    const model::TNode& node = dataModel.Nodes()[n];
    EXPECT_DOUBLE_EQ(node.UpdatedCoord().X, node.Coord().X + 0.5 * n);
    EXPECT_DOUBLE_EQ(node.UpdatedCoord().Y, node.Coord().Y - 0.25);
  }

  // Not a project file: the step is the index itself.
  const std::string other = (FFolder / "tiny.results").string();
  fs::copy_file(DataFile(), other);
  EXPECT_TRUE(TRodkinTools::ConstructRodkinResultsInterface(other, "Phase_1", 5, 6, results, false));
}

// The phase loader takes each phase's step range from the library while the
// toggle is on, from the project information otherwise.
TEST_F(RodkinBindingTest, PhaseStepsComeFromTheLibrary) {
  const fs::path project = FFolder / "footing2d";
  fs::copy(fs::path(VRK_TEST_DATA_DIR) / "rodkin_footing2d", project, fs::copy_options::recursive);
  json steps = {{"firstSteps", {10, 20, 30}}, {"lastSteps", {11, 21, 31}}};
  std::ofstream(project / "footing2d.v2dxdat" / "data.dat") << steps.dump();
  struct Case {
    bool Toggle;
    std::vector<std::pair<int, int>> Steps;
  };
  const Case cases[] = {{true, {{10, 11}, {20, 21}, {30, 31}}}, {false, {{0, 0}, {1, 2}, {3, 4}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Toggle);
    objectmodel::SetHiddenSetting(kRodkinToggle, c.Toggle);
    files::TProjectDir dir((project / "footing2d.v2dx").string(), "", files::omNormal);
    auto loader = files::TProjectLoaderDispencer::GetProjectLoader(dir);
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->Load());
    model::TPhaseDataList phases;
    ASSERT_TRUE(loader->LoadPhases(phases));
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < phases.Count(); ++i) got.emplace_back(phases[i].FirstStep(), phases[i].LastStep());
    EXPECT_EQ(got, c.Steps);
  }
}

}  // namespace
}  // namespace vrk::results::rodkin
