// The data loaders' choices and failures on copies of the reference
// projects: the factory table, when the material file is read again, a
// missing calculation-control file, deleted step files, the preview's soil
// test, every file removed or cut short, an allocation failure, and that
// no kind of call writes into the project folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <typeinfo>

#include "files/binary_file.h"
#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "results/loaders/call_type_loaders.h"
#include "results/tests/data_loader_support.h"
#include "runtime/errors.h"

namespace vrk::results {
namespace {

namespace fs = std::filesystem;
using data_loader_testing::kFooting2D;
using data_loader_testing::kFooting3D;
using data_loader_testing::TOpenedProjectCopy;
using model::TCallType;

TEST(DataLoaderFactory, ChoosesTheClassOfDimensionAndCallType) {
  struct Case {
    bool Is3D;
    int CallType;
    const std::type_info& Class;
  };
  const Case cases[] = {
      {false, 1, typeid(TDataLoader2DGeneratedMesh)},
      {false, 2, typeid(TDataLoader2DGeneratedMesh)},
      {false, 3, typeid(TDataLoader2DCalculationPreview)},
      {false, 4, typeid(TDataLoader2DCalculationPreview)},
      {false, 5, typeid(TDataLoader2DCalculationResults)},
      {false, 6, typeid(TDataLoader2DCalculationResults)},
      {false, 10, typeid(TDataLoader2DCalculationResults)},
      {false, 11, typeid(TDataLoader2DCalculationResults)},
      {true, 1, typeid(TDataLoader3DGeneratedMesh)},
      {true, 2, typeid(TDataLoader3DMeshPointSelection)},
      {true, 3, typeid(TDataLoader3DPreview)},
      {true, 4, typeid(TDataLoader3DPreview)},
      {true, 5, typeid(TDataLoader3DCalculationResults)},
      {true, 6, typeid(TDataLoader3DCurveResults)},
      {true, 9, typeid(TDataLoader3DGenerateLine)},
      {true, 10, typeid(TDataLoader3DCalculationResults)},
      {true, 11, typeid(TDataLoader3DCalculationResults)},
  };
  files::TProjectDir dir("/nonexistent/p.v2dx", "", files::omNormal);
  for (const Case& c : cases) {
    TDataModel model(nullptr, nullptr);
    model.SetIs3D(c.Is3D);
    model.SetCallType(static_cast<TCallType>(c.CallType));
    const std::unique_ptr<TDataLoader> loader = TDataLoader::GetDataLoader(model, dir);
    ASSERT_NE(loader, nullptr);
    const TDataLoader& chosen = *loader;
    EXPECT_EQ(typeid(chosen), c.Class) << c.Is3D << " " << c.CallType;
  }
}

TEST(DataLoaderFactory, RefusesCallTypesWithoutLoader) {
  struct Case {
    bool Is3D;
    int CallType;
    const char* Message;
  };
  const Case cases[] = {{false, 9, "No implementation"},      {false, 0, "Unexpected CallType: 0"},
                        {false, 7, "Unexpected CallType: 7"}, {false, 8, "Unexpected CallType: 8"},
                        {true, 0, "Unexpected CallType: 0"},  {true, 7, "Unexpected CallType: 7"},
                        {true, 8, "Unexpected CallType: 8"}};
  files::TProjectDir dir("/nonexistent/p.v2dx", "", files::omNormal);
  for (const Case& c : cases) {
    TDataModel model(nullptr, nullptr);
    model.SetIs3D(c.Is3D);
    model.SetCallType(static_cast<TCallType>(c.CallType));
    try {
      (void)TDataLoader::GetDataLoader(model, dir);
      ADD_FAILURE() << "no exception for " << c.CallType;
    } catch (const runtime::ERuntimeError& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
  }
}

TEST(DataLoaderBase, LoadersWithoutPhaseResultsSaySo) {
  TOpenedProjectCopy project(kFooting3D, TCallType::GeneratedMesh);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  files::TPhaseResults table(&project.Phases, *project.Dir, false);
  EXPECT_FALSE(loader->LoadPhaseResults(table));
  EXPECT_EQ(loader->LoadProblems(), "No implementation for Loading the Phase Results.");
  EXPECT_TRUE(loader->Reload(3, 2));
}

class DataLoaderPerDimension : public ::testing::TestWithParam<data_loader_testing::TProjectFiles> {};

TEST_P(DataLoaderPerDimension, MaterialFileIsReadAgainOnlyForAnotherPhase) {
  TOpenedProjectCopy project(GetParam(), TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  // Steps 3 and 4 belong to phase 2, steps 1 and 2 to phase 1.
  const std::string phase2Materials = project.Dir->GetMAT(2);
  ASSERT_TRUE(fs::remove(phase2Materials));
  EXPECT_TRUE(loader->Reload(3, 2)) << loader->LoadProblems();
  ASSERT_TRUE(fs::remove(project.Dir->GetMAT(1)));
  EXPECT_FALSE(loader->Reload(2, 1));
  // Without the phase's own file the folder names its fallback.
  EXPECT_EQ(loader->LoadProblems(), "Could not read " + project.Dir->GetMAT(1));
}

TEST_P(DataLoaderPerDimension, MissingCalculationControlFileIsNoProblem) {
  TOpenedProjectCopy project(GetParam(), TCallType::CalculationResults);
  for (const auto& entry : fs::directory_iterator(project.Data())) {
    const std::string name = entry.path().filename().string();
    if (name == "data.SF4" || name.rfind("data.calc.s", 0) == 0) fs::remove(entry.path());
  }
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  EXPECT_TRUE(loader->LoadSNN());
  EXPECT_EQ(project.Model->NStep(), -1);
  EXPECT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
}

TEST_P(DataLoaderPerDimension, ResultGroupsStartFromAnEmptyProblemList) {
  TOpenedProjectCopy project(GetParam(), TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  EXPECT_TRUE(loader->LoadResultGroups({}));
  // A group whose buffers the opened project did not prepare fails in the
  // step-result loader; in 2D the step file is named in front, joined by
  // CR LF like every other line.
  EXPECT_FALSE(loader->LoadResultGroups({rgStresses}));
  const std::string stepLine = "Could not read " + project.Dir->GetXXX(4) + "\r\n";
  EXPECT_EQ(loader->LoadProblems().rfind(stepLine, 0) == 0, !GetParam().Is3D) << loader->LoadProblems();
  EXPECT_EQ(loader->LoadProblems().find("\n\r"), std::string::npos);
}

// Fails the step results with an allocation failure.
template <class Base>
class TStarvedLoader final : public Base {
 public:
  using Base::Base;

 protected:
  void LoadResults() override { throw std::bad_alloc(); }
};

TEST_P(DataLoaderPerDimension, AllocationFailureIsReportedAsNotEnoughMemory) {
  TOpenedProjectCopy project(GetParam(), TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  if (GetParam().Is3D) {
    loader = std::make_unique<TStarvedLoader<TDataLoader3DCalculationResults>>(*project.Model, *project.Dir);
  } else {
    loader = std::make_unique<TStarvedLoader<TDataLoader2DCalculationResults>>(*project.Model, *project.Dir);
  }
  loader->SetMaterialList(project.MaterialList.get());
  EXPECT_FALSE(loader->Load(4, 2));
  EXPECT_EQ(loader->LoadProblems(), "Not enough memory to load this model.");
}

TEST_P(DataLoaderPerDimension, NoKindOfCallWritesIntoTheProjectFolder) {
  for (TCallType callType :
       {TCallType::GeneratedMesh, TCallType::WaterPreview, TCallType::Preview, TCallType::CalculationResults,
        TCallType::CurveResults, TCallType::PreviewIntermediateResults}) {
    SCOPED_TRACE(static_cast<int>(callType));
    TOpenedProjectCopy project(GetParam(), callType);
    const auto before = files::testing::FolderSnapshot(project.Folder());
    std::unique_ptr<TDataLoader> loader = project.NewLoader();
    loader->Load(4, 2);
    loader->Reload(2, 1);
    EXPECT_EQ(files::testing::FolderSnapshot(project.Folder()), before);
  }
}

TEST_P(DataLoaderPerDimension, EveryFileRemovedOrCutShortIsAProblemNotACrash) {
  std::vector<std::string> names;
  {
    TOpenedProjectCopy listing(GetParam(), TCallType::CalculationResults);
    for (const auto& entry : fs::directory_iterator(listing.Data())) names.push_back(entry.path().filename().string());
  }
  for (const std::string& name : names) {
    for (const bool cut : {false, true}) {
      SCOPED_TRACE(name + (cut ? " cut short" : " removed"));
      TOpenedProjectCopy project(GetParam(), TCallType::CalculationResults);
      const fs::path file = project.Data() / name;
      if (cut) {
        fs::resize_file(file, fs::file_size(file) / 2);
      } else {
        fs::remove(file);
      }
      std::unique_ptr<TDataLoader> loader = project.NewLoader();
      bool loaded = false;
      ASSERT_NO_THROW(loaded = loader->Load(4, 2));
      if (!loaded) {
        EXPECT_NE(loader->LoadProblems(), "");
        // A file of the opened step names itself; step 4's own file is
        // not reported by name when only its blocks are damaged.
        // A removed file is named, except a material file, for which
        // the folder's fallback name is reported.
        if (!cut && name.rfind("data.m", 0) != 0) {
          EXPECT_NE(loader->LoadProblems().find(name), std::string::npos) << loader->LoadProblems();
        }
        continue;
      }
      bool reloaded = false;
      ASSERT_NO_THROW(reloaded = loader->Reload(2, 1));
      EXPECT_EQ(reloaded, loader->LoadProblems().empty()) << loader->LoadProblems();
    }
  }
}

// An element of the mesh file that names one node for all its nodes: its
// corners coincide, it is left out of the mesh, so that a block that has its
// values misses a count; the failure names the element, the node and the
// mesh block.
TEST_P(DataLoaderPerDimension, AnElementNamingANodeTwiceIsNamedWithItsBlock) {
  const bool is3D = GetParam().Is3D;
  const std::string blockName = is3D ? "FSSOILC" : "SOILELM";
  const int perElement = is3D ? 10 : 6;
  // The 2D block starts with one value before the rows.
  const int first = is3D ? 0 : 1;
  for (const int element : {1, 7}) {
    SCOPED_TRACE(element);
    TOpenedProjectCopy project(GetParam(), TCallType::CalculationResults);
    const std::string mesh = (project.Data() / (is3D ? "data.zms" : "data.msh")).string();
    std::int32_t node = 0;
    {
      files::TBinaryFile file(mesh, true);
      const int row = first + (element - 1) * perElement;
      node = file.GetIntValue(blockName, row);
      for (int k = 1; k < perElement; ++k) file.SetIntValue(blockName, row + k, node);
      file.SaveAsBinary(mesh);
    }
    std::unique_ptr<TDataLoader> loader = project.NewLoader();
    EXPECT_FALSE(loader->Load(4, 2));
    const std::string expected = "Element " + std::to_string(element) + " of " + (is3D ? "ZMS." : "MSH.") + blockName +
                                 "I names node " + std::to_string(node) +
                                 " more than once: the element is left out of the mesh";
    EXPECT_EQ(loader->LoadProblems().rfind(expected, 0), 0u) << loader->LoadProblems();
  }
}

// An element that names one corner node twice, its other nodes its own: in
// 2D the triangle's corners then coincide and it is left out, in 3D the
// tetrahedron would stay in the mesh flattened; either way the opening
// fails naming the element, the node and the block.
TEST_P(DataLoaderPerDimension, AnElementNamingOneCornerTwiceIsNamed) {
  const bool is3D = GetParam().Is3D;
  const std::string blockName = is3D ? "FSSOILC" : "SOILELM";
  const int perElement = is3D ? 10 : 6;
  const int first = is3D ? 0 : 1;
  const int element = 7;
  TOpenedProjectCopy project(GetParam(), TCallType::CalculationResults);
  const std::string mesh = (project.Data() / (is3D ? "data.zms" : "data.msh")).string();
  std::int32_t node = 0;
  {
    files::TBinaryFile file(mesh, true);
    const int row = first + (element - 1) * perElement;
    node = file.GetIntValue(blockName, row);
    file.SetIntValue(blockName, row + 1, node);
    file.SaveAsBinary(mesh);
  }
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  EXPECT_FALSE(loader->Load(4, 2));
  const std::string expected = "Element " + std::to_string(element) + " of " + (is3D ? "ZMS." : "MSH.") + blockName +
                               "I names node " + std::to_string(node) + " more than once";
  EXPECT_NE(loader->LoadProblems().find(expected), std::string::npos) << loader->LoadProblems();
}

INSTANTIATE_TEST_SUITE_P(Projects, DataLoaderPerDimension, ::testing::Values(kFooting2D, kFooting3D),
                         [](const auto& info) { return std::string(info.param.Is3D ? "Footing3D" : "Footing2D"); });

TEST(DataLoader3DCalculationResults, DeletedStepFileIsNamedInLoadAndReload) {
  TOpenedProjectCopy project(kFooting3D, TCallType::CalculationResults);
  const std::string step4 = project.Dir->GetXXX(4);
  ASSERT_TRUE(fs::remove(step4));
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  EXPECT_FALSE(loader->Load(4, 2));
  EXPECT_EQ(loader->LoadProblems(),
            "The output step could not be found, please recalculate.\r\n(Could not read " + step4 + ")");
  TOpenedProjectCopy second(kFooting3D, TCallType::CalculationResults);
  ASSERT_TRUE(fs::remove(second.Dir->GetXXX(4)));
  loader = second.NewLoader();
  ASSERT_TRUE(loader->Load(3, 2)) << loader->LoadProblems();
  EXPECT_FALSE(loader->Reload(4, 2));
  EXPECT_EQ(loader->LoadProblems(), "Could not read " + second.Dir->GetXXX(4));
  EXPECT_FALSE(loader->Reload(-1, 2));
  EXPECT_EQ(loader->LoadProblems(), "Could not read step -1");
}

TEST(DataLoader3DCalculationResults, CalculationControlFileIsReadAgainWhenItChanges) {
  // A step change of the same phase sets what the phase's file set, read
  // again only when the file holds other bytes: also when it is rewritten
  // in place to the same size within the same tick of the file clock. (The
  // 3D step count comes from this file alone.)
  TOpenedProjectCopy project(kFooting3D, TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  // Steps 3 and 4 belong to phase 2.
  const std::string snn = project.Dir->GetSNN(2);
  const int steps = project.Model->NStep();
  std::string original;
  {
    std::ifstream in(snn, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto writeInPlace = [&](const std::string& bytes) {
    const fs::file_time_type written = fs::last_write_time(snn);
    std::ofstream(snn, std::ios::binary | std::ios::trunc) << bytes;
    fs::last_write_time(snn, written);
  };
  auto withSteps = [&](std::int32_t count) {
    files::TBinaryFile file(snn, true);
    file.SetIntValue("CALSTEP", 3, count);
    return file.BinaryImage();
  };
  struct TCase {
    const char* What;
    std::function<void()> Change;
    bool Reloads;
    int NStep;
  };
  const TCase cases[] = {
      {"unchanged, the model's count changed", [&] { project.Model->SetNStep(steps + 40); }, true, steps},
      {"rewritten in place as written here", [&] { writeInPlace(withSteps(steps)); }, true, steps},
      {"rewritten in place, same size and time", [&] { writeInPlace(withSteps(steps + 7)); }, true, steps + 7},
      {"back to the first bytes", [&] { writeInPlace(original); }, true, steps},
      {"replaced by another file",
       [&] {
         const std::string bytes = withSteps(steps + 3);
         fs::remove(snn);
         std::ofstream(snn, std::ios::binary) << bytes;
       },
       true, steps + 3},
      {"cut short", [&] { fs::resize_file(snn, fs::file_size(snn) / 2); }, false, 0},
      {"whole again", [&] { writeInPlace(original); }, true, steps},
  };
  int step = 3;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Change();
    ASSERT_EQ(loader->Reload(step, 2), c.Reloads) << loader->LoadProblems();
    if (c.Reloads) {
      EXPECT_EQ(project.Model->NStep(), c.NStep);
    } else {
      EXPECT_EQ(loader->LoadProblems().rfind("Could not read " + snn), 0U) << loader->LoadProblems();
    }
    step = step == 3 ? 4 : 3;
  }
}

TEST(DataLoader3DCurveResults, UnreadableCalculationControlFileLeavesTheModelUninitialized) {
  TOpenedProjectCopy project(kFooting3D, TCallType::CurveResults);
  project.Dir->ReadAfterCalculation();
  const std::string snn = project.Dir->GetSNN(2);
  fs::resize_file(snn, fs::file_size(snn) / 2);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  EXPECT_FALSE(loader->Load(4, 2));
  const std::string& problems = loader->LoadProblems();
  EXPECT_EQ(problems.rfind("Could not read " + snn, 0), 0U) << problems;
  const std::string tail = "\r\nThe data model is not initialized.";
  ASSERT_GE(problems.size(), tail.size());
  EXPECT_EQ(problems.substr(problems.size() - tail.size()), tail);
}

TEST(DataLoader3DInput, MissingInputFileDependsOnTheProjectType) {
  TOpenedProjectCopy project(kFooting3D, TCallType::GeneratedMesh);
  ASSERT_TRUE(fs::remove(project.Dir->ZIN()));
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  const bool loaded = loader->Load(-1, 0);
  if (project.Dir->ProjectType() == model::pt3DKindD) {
    // The defaults of a ten-node model; the mesh file is then read.
    EXPECT_EQ(project.Model->GenInfo().NrNodesPerElement, 10);
    EXPECT_EQ(project.Model->GenInfo().NrMaterialPointsPerElement, 27);
    EXPECT_EQ(loader->LoadProblems().find("Could not find the ZIN file"), std::string::npos);
  } else {
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loader->LoadProblems(), "Could not find the ZIN file");
  }
}

TEST(DataLoader3DGenerateLine, SwitchesEveryStructureOnAndReadsNoStepFile) {
  TOpenedProjectCopy project(kFooting3D, static_cast<TCallType>(9));
  for (int step = 0; step <= 4; ++step) fs::remove(project.Dir->GetXXX(step));
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  EXPECT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  EXPECT_EQ(project.Model->Step(), -1);
  for (const model::TStructure* structure : project.Model->StructureList()) EXPECT_TRUE(structure->Enabled());
}

TEST(DataLoaderPreview, SoilClusterWithoutMaterialFailsOnly3D) {
  for (const auto& files : {kFooting2D, kFooting3D}) {
    SCOPED_TRACE(files.Name);
    TOpenedProjectCopy project(files, TCallType::Preview);
    // No material service: every cluster is without material.
    project.Model->SetMaterials(nullptr, &project.ClusterMaterials);
    std::unique_ptr<TDataLoader> loader = project.NewLoader();
    EXPECT_EQ(loader->Load(2, 2), !files.Is3D);
    EXPECT_EQ(loader->LoadProblems(), "Soil cluster without assigned material set detected.");
    // The leftover message does not fail a later result-group load.
    if (!files.Is3D) {
      EXPECT_TRUE(loader->LoadResultGroups({}));
    }
  }
}

}  // namespace
}  // namespace vrk::results
