// The three reference projects written by an independent implementation,
// read as far as the project folder goes: the project file inside the data
// folder, the project's general data and phases, the compatibility decision
// and the kernel log, each against the project's expected.json.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "files/kernel_log_file.h"
#include "files/project/compatibility_checker.h"
#include "files/project/project_loader.h"
#include "files/tests/test_support.h"

namespace vrk::files {
namespace {

namespace fs = std::filesystem;

// Runs one test body over several projects and compares what is read with the JSON file stored
// beside each. This struct is the test parameter: the folder to copy, the project kind, and one
// executable name the check must accept and one it must refuse. The fixture copies the project and
// parses the expectations; the test then goes from the folder through the loader, phases,
// compatibility check and log to the handed-in path. Values that differ between projects come from
// the parameter or the JSON, while those written out in the test hold for every project listed.
struct TReference {
  const char* Folder;
  model::TProjectType Type;
  const char* OwnExecutable;
  const char* OtherExecutable;
};

// GetParam can be used in the member initialisers because GoogleTest sets the parameter before it
// constructs the fixture. The copy is therefore ready when SetUp runs.
class ReferenceProjects : public ::testing::TestWithParam<TReference> {
 protected:
  void SetUp() override {
    // Read from the test data itself, not from the copy. A file that cannot be opened makes parse
    // throw, which fails the test before its body runs.
    std::ifstream in(fs::path(VRK_TEST_DATA_DIR) / "projects" / GetParam().Folder / "expected.json");
    FExpected = nlohmann::json::parse(in);
    // Has to follow the parse, since the name of the project file is taken from the JSON.
    FProject = FCopy.Folder().File(FExpected["project_file"].get<std::string>());
  }
  std::map<std::string, std::string> Snapshot() const { return FCopy.Snapshot(); }

  testing::TReferenceProjectCopy FCopy{GetParam().Folder};
  const testing::TTempFolder& FFolder = FCopy.Folder();
  nlohmann::json FExpected;
  std::string FProject;
};

TEST_P(ReferenceProjects, ProjectFolderGeneralDataAndPhases) {
  const auto before = Snapshot();
  TProjectDir dir(FProject, "", omNormal);
  const std::string dataFolder = (FFolder.Path() / FExpected["data_folder"].get<std::string>()).string() + "/";
  EXPECT_EQ(dir.ProjectType(), GetParam().Type);
  // parent_path drops the closing slash, so it is put back to match the form of dataFolder.
  EXPECT_EQ(fs::path(dir.Project()).parent_path().string() + "/", dataFolder);
  EXPECT_EQ(fs::path(dir.Project()).stem(), "data");
  // The argument is true for a 2D project and false for a 3D one, so each project is asked for the
  // mesh of its own kind.
  EXPECT_TRUE(dir.MeshExists(TProjectDir::IsProjectType2D(dir.ProjectType())));

  auto loader = TProjectLoaderDispencer::GetProjectLoader(dir);
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->Load());
  const nlohmann::json& project = FExpected["project"];
  EXPECT_EQ(loader->ProjectData().Title, project["title"]);
  EXPECT_EQ(loader->ProjectData().Comment, project["comment"]);
  const nlohmann::json& units = project["units"];
  EXPECT_EQ(loader->ProjectData().UnitLength, units["UnitLength"]);
  EXPECT_EQ(loader->ProjectData().UnitForce, units["UnitForce"]);
  EXPECT_EQ(loader->ProjectData().UnitTime, units["UnitTime"]);
  EXPECT_EQ(loader->ProjectData().UnitTemperature, units["UnitTemperature"]);
  EXPECT_EQ(loader->ProjectData().UnitMass, units["UnitMass"]);
  EXPECT_EQ(loader->ProjectData().UnitEnergy, units["UnitEnergy"]);
  EXPECT_EQ(loader->ProjectData().UnitPower, units["UnitPower"]);

  model::TPhaseDataList phases;
  ASSERT_TRUE(loader->LoadPhases(phases));
  const nlohmann::json& expectedPhases = FExpected["phases"];
  // Has to end the test on a mismatch: the loop counts over the loaded phases and uses the same
  // index for the expected ones.
  ASSERT_EQ(phases.Count(), static_cast<int>(expectedPhases.size()));
  for (int i = 0; i < phases.Count(); ++i) {
    const nlohmann::json& e = expectedPhases[static_cast<std::size_t>(i)];
    const model::TPhaseData& phase = phases[i];
    SCOPED_TRACE("phase " + std::to_string(i));
    EXPECT_EQ(phase.ID(), e["id"]);
    EXPECT_EQ(phase.Description(), e["description"]);
    EXPECT_EQ(phase.Name(), e["name"]);
    EXPECT_EQ(phase.Parameters().StartPhase, e["previous_phase"]);
    EXPECT_EQ(phase.Parameters().CalcType, e["calc_type"]);
    EXPECT_EQ(phase.Parameters().LoadInput, e["load_input"]);
    EXPECT_EQ(phase.Parameters().PorePressureType, e["pore_pressure_type"]);
    EXPECT_EQ(phase.FirstStep(), e["first_step"]);
    EXPECT_EQ(phase.LastStep(), e["last_step"]);
    EXPECT_EQ(phase.HasResults(), e["has_results"]);
    EXPECT_EQ(phase.HasPreviewData(), e["has_preview_data"]);
    std::vector<int> saved;
    // The list covers the steps of all phases, so those of the current one are picked out. The
    // comparison below is of vectors, so their order counts too.
    for (const model::TStep& step : phases.CreateExistingStepsList(&dir, model::ssAllExistingInPhase))
      if (step.Phase() == phase.ID()) saved.push_back(step.Step());
    EXPECT_EQ(saved, e["saved_steps"].get<std::vector<int>>());
  }
  // What is shown when a project is opened with no step named: the last phase with results, and
  // the last step of that phase.
  const nlohmann::json& opened = FExpected["opened_without_step"];
  EXPECT_EQ(phases.GetLastPhaseIdWithResults(), opened["phase"]);
  EXPECT_EQ(phases.DetermineLastStepOfPhase(opened["phase"]), opened["step"]);

  std::string message;
  EXPECT_TRUE(TCompatibilityChecker::Check(dir, message, GetParam().OwnExecutable)) << message;
  // The same folder and version as just accepted; only the executable differs, so the refusal
  // rests on the product.
  EXPECT_FALSE(TCompatibilityChecker::Check(dir, message, GetParam().OtherExecutable));
  EXPECT_NE(message.find("(OTHER_PRODUCT)"), std::string::npos) << message;

  TKernelLogFile log(dir.LOG());
  EXPECT_EQ(log.GetStepsCount(), 2);
  // Entries are counted from 0, while the lead numbers read below are 3 and 4. Both entries are
  // refreshed before their numbers are asked for.
  log.RefreshStep(0);
  log.RefreshStep(1);
  EXPECT_EQ(log.GetStepLeadNr(0), 3);
  EXPECT_EQ(log.GetStepLeadNr(1), 4);

  // The path is rewritten in place: data.003 goes in, the project file comes out, and the 3 moves
  // into step. Starting step at -1 and callType at 0 shows that both are really set.
  std::string handedIn = dataFolder + "data.003";
  int step = -1;
  int callType = 0;
  ASSERT_TRUE(TProjectDir::CanGetProjectFile(handedIn, step, callType));
  EXPECT_EQ(handedIn, dir.Project());
  EXPECT_EQ(step, 3);
  EXPECT_EQ(callType, 5);
  EXPECT_EQ(TProjectDir::CheckProjectStatus(dir.Project(), -1, 10), 6);
  // Covers everything above, the log and the status check included: none of it may change the
  // project's files.
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReferenceProjects,
    ::testing::Values(TReference{"footing2d", model::pt2DKindE, "Gorvan2DOutput", "Gorvan3DOutput"},
                      TReference{"footing2d-15text", model::pt2DKindE, "Gorvan2DOutput", "Gorvan3DOutput"},
                      TReference{"footing3d", model::pt3DKindD, "Gorvan3DOutput", "Gorvan2DOutput"}),
    [](const ::testing::TestParamInfo<TReference>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so
      // "footing2d-15text" becomes "footing2d_15text".
      std::string name = info.param.Folder;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
}  // namespace vrk::files
