// The opened project forgets the material-point trees built over its library
// mesh when the step's results give way to others (a step change, quiet or
// not, also a failed one) and when it closes; the trees of another mesh stay.

#include <gtest/gtest.h>

#include <memory>

#include "app/tests/opened_project_support.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/call_type_loaders.h"
#include "results/materialpoints/material_points_in_sphere.h"
#include "results/rodkin/rodkin_abi.h"
#include "results/rodkin/rodkin_library.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;
using TTrees = results::TMaterialPointsTemporaryInterface;

// A library mesh without elements and a result set that answers nothing:
// enough to key a (empty) tree in the cache. Neither owns anything.
std::uint32_t KeepMesh(TRodkinMesh*) { return 1; }
TRodkinStatus NoElements(TRodkinMesh*, std::uint64_t* count) {
  *count = 0;
  return 0;
}
std::uint32_t KeepResults(TRodkinResults*) { return 1; }

const TRodkinMeshTable& EmptyMeshTable() {
  static const TRodkinMeshTable table = [] {
    TRodkinMeshTable t{};
    t.AddRef = KeepMesh;
    t.Release = KeepMesh;
    t.GetElementCount = NoElements;
    return t;
  }();
  return table;
}

const TRodkinResultsTable& SilentResultsTable() {
  static const TRodkinResultsTable table = [] {
    TRodkinResultsTable t{};
    t.AddRef = KeepResults;
    t.Release = KeepResults;
    return t;
  }();
  return table;
}

struct TLibraryStandIn {
  TRodkinMesh Mesh{&EmptyMeshTable()};
  TRodkinResults Results{&SilentResultsTable()};
  std::shared_ptr<results::rodkin::TRodkinMeshInterface> NewMesh() {
    return std::make_shared<results::rodkin::TRodkinMeshInterface>(nullptr, &Mesh);
  }
  std::shared_ptr<results::IResults> NewResults() {
    return std::make_shared<results::rodkin::TRodkinResultsInterface>(nullptr, &Results);
  }
};

// The 2D results loader; its reloads can be told to fail.
class TFailableLoader : public results::TDataLoader2DCalculationResults {
 public:
  using TDataLoader2DCalculationResults::TDataLoader2DCalculationResults;
  bool Reload(int step, int phase) override {
    if (FailReloads) return false;
    return TDataLoader2DCalculationResults::Reload(step, phase);
  }
  bool FailReloads = false;
};

class OpenedProjectMaterialPointTrees : public ::testing::Test {
 protected:
  void SetUp() override {
    TTrees::ClearCache();
    Project = Copy.NewProject(CallType(10));
    Project->SetDataLoaderFactory([this](results::TDataModel& dataModel, files::TProjectDir& projectDir) {
      auto loader = std::make_unique<TFailableLoader>(dataModel, projectDir);
      Loader = loader.get();
      return loader;
    });
    ASSERT_TRUE(Project->InitializeProject(-1));
    ProjectMesh = Library.NewMesh();
    Project->Data().SetRodkinMesh(ProjectMesh);
    OtherMesh = Library.NewMesh();
  }
  void TearDown() override {
    Project.reset();
    TTrees::ClearCache();
  }

  // Builds a tree over the project's mesh and one over the other mesh.
  void BuildTrees() {
    TTrees::GetMaterialPointsTree(ProjectMesh, Library.NewResults(), Project->GetStep());
    TTrees::GetMaterialPointsTree(OtherMesh, Library.NewResults(), Project->GetStep());
    ASSERT_EQ(TTrees::CachedTreeCount(), 2);
  }

  TFootingCopy Copy;
  TLibraryStandIn Library;
  TFailableLoader* Loader = nullptr;
  std::unique_ptr<TOutputProjectManager> Project;
  std::shared_ptr<results::rodkin::TRodkinMeshInterface> ProjectMesh;
  std::shared_ptr<results::rodkin::TRodkinMeshInterface> OtherMesh;
};

TEST_F(OpenedProjectMaterialPointTrees, StepChangesForgetTheProjectsTrees) {
  const struct {
    const char* Name;
    bool Quiet;
    bool Fail;
    int Step;
    TChangeStepErrorType Expected;
  } cases[] = {
      {"full change", false, false, 3, ceNone},
      {"quiet change", true, false, 4, ceNone},
      {"failed full change", false, true, 2, ceDataModelError},
      {"failed quiet change", true, true, 2, ceDataModelError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BuildTrees();
    Project->LockUpdateOnChangeStep(c.Quiet);
    Loader->FailReloads = c.Fail;
    EXPECT_EQ(Project->SetStep(c.Step), c.Expected);
    EXPECT_EQ(TTrees::CachedTreeCount(), 1);
    // What stays is the other mesh's tree: forgetting that mesh empties the cache.
    TTrees::ClearCache(OtherMesh.get());
    EXPECT_EQ(TTrees::CachedTreeCount(), 0);
  }
  Project->LockUpdateOnChangeStep(false);
}

TEST_F(OpenedProjectMaterialPointTrees, TheCurrentStepAgainKeepsThem) {
  BuildTrees();
  EXPECT_EQ(Project->SetStep(Project->GetStep()), ceNone);
  EXPECT_EQ(TTrees::CachedTreeCount(), 2);
}

TEST_F(OpenedProjectMaterialPointTrees, ClosingForgetsTheProjectsTreesAndFreesItsMesh) {
  BuildTrees();
  const std::weak_ptr<results::rodkin::TRodkinMeshInterface> mesh = ProjectMesh;
  ProjectMesh.reset();
  Project.reset();
  EXPECT_EQ(TTrees::CachedTreeCount(), 1);
  EXPECT_TRUE(mesh.expired());
}

}  // namespace
}  // namespace vrk::app
