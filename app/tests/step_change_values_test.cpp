// What a step change leaves behind must be what a fresh opening of that step
// reads: on a generated 3D project (bench/generate_3d_project.py, a few
// thousand tetrahedra, so that the passes over elements run in several
// blocks; all five saved steps of its three phases), the opened
// project goes through steps forward and back, within a phase and across
// phases, and at each step every element-node value of |u| and of sigma'1
// (with and without smoothing) equals, bit for bit, that of the project
// opened anew at that step.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "files/tests/test_support.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "results/datamodel/data_model.h"

namespace vrk::app {
namespace {

// A generated calculated 3D project in a folder of the test, with a cache
// folder of its own for what the opened project writes for the user.
class TGeneratedProject {
 public:
  TGeneratedProject(int nx, int ny, int nz) {
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    materials::CreateOutputMaterialClient(true, false)->SetThermal(true);
    const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR + "/bench/generate_3d_project.py " +
                                FFolder.Path().string() + " " + std::to_string(nx) + " " + std::to_string(ny) + " " +
                                std::to_string(nz) + " > /dev/null";
    Written = std::system(command.c_str()) == 0;
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) FFormerCache = cache;
    ::setenv("XDG_CACHE_HOME", FCache.Path().c_str(), 1);
  }
  ~TGeneratedProject() {
    if (!FFormerCache.empty())
      ::setenv("XDG_CACHE_HOME", FFormerCache.c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    materials::FreeMaterialClient();
  }

  // The project opened at "step".
  std::unique_ptr<TOutputProjectManager> Open(int step) const {
    auto project =
        std::make_unique<TOutputProjectManager>(nullptr, "tester", (FFolder.Path() / "generated3d.v3d").string(),
                                                model::TCallType::CalculationResults, smStandalone, nsmNone);
    EXPECT_TRUE(project->InitializeProject(step));
    return project;
  }

  bool Written = false;

 private:
  files::testing::TTempFolder FFolder;
  files::testing::TTempFolder FCache;
  std::string FFormerCache;
};

// The bits of every element-node value of the quantities the shown step
// gives, element by element in list order, with and without smoothing.
std::vector<std::uint64_t> ElementNodeValues(TOutputProjectManager& project) {
  const std::vector<model::TContourType> quantities{model::ctUtot, model::ctSigmaEffective1};
  project.PrepareResultData(quantities);
  results::TDataModel& data = project.Data();
  std::vector<std::uint64_t> bits;
  for (const model::TContourType quantity : quantities)
    for (const bool smoothing : {false, true})
      for (model::TSoilElem* element : data.SoilElementList())
        for (model::TNode* node : element->Nodes())
          bits.push_back(std::bit_cast<std::uint64_t>(
              data.GetSoilNodeContourTypeData(quantity, element, node, 0, -1.0, smoothing)));
  return bits;
}

TEST(StepChangeValues, EveryStepReachedByStepChangesGivesTheValuesOfAFreshOpening) {
  TGeneratedProject generated(6, 6, 7);
  ASSERT_TRUE(generated.Written) << "the project generator failed";
  std::unique_ptr<TOutputProjectManager> project = generated.Open(4);
  ASSERT_EQ(project->GetStep(), 4);
  ASSERT_EQ(project->Data().SoilElementList().Count(), 6 * 6 * 6 * 7);

  // Back within the last phase, into the phases before, forward again, and
  // a jump across two phases.
  for (const int step : {3, 2, 1, 0, 2, 4, 0, 3, 4}) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(project->SetStep(step), model::ceNone);
    ASSERT_EQ(project->GetStep(), step);
    const std::vector<std::uint64_t> changed = ElementNodeValues(*project);
    const std::unique_ptr<TOutputProjectManager> fresh = generated.Open(step);
    ASSERT_EQ(fresh->GetStep(), step);
    const std::vector<std::uint64_t> opened = ElementNodeValues(*fresh);
    ASSERT_EQ(changed.size(), opened.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < changed.size(); ++i) differing += changed[i] != opened[i];
    EXPECT_EQ(differing, 0U) << "of " << changed.size() << " element-node values";
  }
}

}  // namespace
}  // namespace vrk::app
