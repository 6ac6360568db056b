// Project and phase loaders and the compatibility check, over copies of the
// footing2d reference project and small projects written by the tests.

#include "files/project/project_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "files/binary_file.h"
#include "files/project/compatibility_checker.h"
#include "files/tests/test_support.h"
#include "model/model_errors.h"
#include "objectmodel/image_codec.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::files {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TTempFolder;
using testing::WriteFileBytes;

// Runs the loaders and the compatibility check on a private copy of a project, which the tests
// damage or extend before opening it. The usual path is a TProjectDir for the folder, a loader
// chosen for it by TProjectLoaderDispencer, then Load and LoadPhases into a TPhaseDataList. The
// fixture also edits the information file and switches hidden toggles. The toggle query is shared
// by the whole process, so it is taken out again after each test.
class ProjectLoaderTest : public ::testing::Test {
 protected:
  // An empty function removes the query. Without this, toggles set by one test would still be on
  // in the next.
  void TearDown() override { runtime::SetHiddenToggleQuery({}); }
  static void SetToggles(std::vector<std::string> on) {
    // The names are captured by value because the query is called long after this function has
    // returned and its argument is gone.
    runtime::SetHiddenToggleQuery([on](std::string_view name) {
      for (const std::string& toggle : on)
        if (toggle == name) return true;
      return false;
    });
  }
  void SetOpi(const std::string& from, const std::string& to) {
    std::string text = ReadFileBytes(FData + "data.opi");
    // Replaces the first match only. The text has to be present: a failed find gives npos, and
    // replace then throws std::out_of_range.
    text.replace(text.find(from), from.size(), to);
    WriteFileBytes(FData + "data.opi", text);
  }

  // The copy comes first because the reference and both paths below are initialised from it.
  testing::TReferenceProjectCopy FCopy{"footing2d"};
  const TTempFolder& FFolder = FCopy.Folder();
  std::string FProject = FFolder.File("footing2d.v2dx");
  std::string FData = FFolder.File("footing2d.v2dxdat") + "/";
};

TEST_F(ProjectLoaderTest, ReadsTheReferenceProjectsGeneralDataAndPhases) {
  // Compared with a second snapshot at the end, to show that loading and checking leave the
  // project's files as they were.
  const auto before = FCopy.Snapshot();
  TProjectDir dir(FProject, "", omNormal);
  auto loader = TProjectLoaderDispencer::GetProjectLoader(dir);
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->Load());
  EXPECT_EQ(loader->ProjectData().Title, "Footing on a two-layer soil block (reference project)");
  EXPECT_EQ(loader->ProjectData().UnitTime, "day");
  EXPECT_EQ(loader->ProjectData().UnitPower, "kW");
  EXPECT_TRUE(loader->ErrorMessage().empty());
  // The project has no picture at this point; the test on dynamics and pictures adds some and
  // expects true.
  EXPECT_FALSE(loader->LoadPreview());

  model::TPhaseDataList phases;
  ASSERT_TRUE(loader->LoadPhases(phases));
  ASSERT_EQ(phases.Count(), 3);
  struct Expected {
    int ID, Previous, CalcType, First, Last;
    const char* Name;
  };
  // The names are the bracketed part of the descriptions: "Settlement [Phase_1]" gives "Phase_1".
  const Expected expected[] = {
      {0, -1, 7, 0, 0, "InitialPhase"}, {1, 0, 1, 1, 2, "Phase_1"}, {2, 1, 1, 3, 4, "Phase_2"}};
  for (int i = 0; i < 3; ++i) {
    const model::TPhaseData& phase = phases[i];
    EXPECT_EQ(phase.ID(), expected[i].ID);
    EXPECT_EQ(phase.Parameters().StartPhase, expected[i].Previous);
    EXPECT_EQ(phase.Parameters().CalcType, expected[i].CalcType);
    EXPECT_EQ(phase.Parameters().LoadInput, 201);
    EXPECT_EQ(phase.FirstStep(), expected[i].First);
    EXPECT_EQ(phase.LastStep(), expected[i].Last);
    EXPECT_EQ(phase.Name(), expected[i].Name);
    EXPECT_TRUE(phase.HasResults());
    EXPECT_TRUE(phase.HasPreviewData());
    EXPECT_EQ(phase.CalcStatus(), 3);
  }
  // The previous phase's ID 1 has been resolved to the address of the entry in this same list.
  EXPECT_EQ(phases[2].Parent(), &phases[1]);
  EXPECT_FALSE(loader->HasDynamics());
  // One step for phase 0 and two each for phases 1 and 2 make five.
  const model::TStepList steps = phases.CreateExistingStepsList(&dir, model::ssAllExistingInPhase);
  EXPECT_EQ(steps.size(), 5u);
  std::string message;
  EXPECT_TRUE(TCompatibilityChecker::Check(dir, message, "Gorvan2DOutput")) << message;
  EXPECT_EQ(FCopy.Snapshot(), before);
}

TEST_F(ProjectLoaderTest, WithoutAnInformationFileTheProjectFileIsRead) {
  fs::remove(FData + "data.opi");
  TProjectDir dir(FProject, "", omNormal);
  auto loader = TProjectLoaderDispencer::GetProjectLoader(dir);
  ASSERT_TRUE(loader->Load());
  EXPECT_EQ(loader->ProjectData().UnitLength, "m");
  model::TPhaseDataList phases;
  EXPECT_TRUE(loader->LoadPhases(phases));
  EXPECT_EQ(phases.Count(), 3);

  // The project file exists twice, in the data folder and beside it. Both have to go before there
  // is nothing left to load from.
  fs::remove(FData + "data.v2dx");
  fs::remove(FProject);
  TProjectDir empty(FProject, "", omNormal);
  EXPECT_FALSE(TProjectLoaderDispencer::GetProjectLoader(empty)->Load());
}

TEST_F(ProjectLoaderTest, LoadersByProjectKind) {
  TProjectDir dir(FProject, "", omNormal);
  // The loader is a temporary that lives to the end of the statement, so the cast pointer may be
  // tested for null here but not kept.
  EXPECT_NE(dynamic_cast<TProjectLoader2DX*>(TProjectLoaderDispencer::GetProjectLoader(dir).get()), nullptr);
  // The folder and its files are unchanged; the forced flag alone leaves the dispenser without a
  // loader, and it answers null.
  dir.ForceDynamics();
  EXPECT_EQ(TProjectLoaderDispencer::GetProjectLoader(dir), nullptr);
  // The file is empty, so the 3D loader is chosen without any content to go by.
  WriteFileBytes(FFolder.File("box.v3d"), "");
  TProjectDir dir3D(FFolder.File("box.v3d"), "", omNormal);
  EXPECT_NE(dynamic_cast<TProjectLoader3DX*>(TProjectLoaderDispencer::GetProjectLoader(dir3D).get()), nullptr);
}

// Phases 1 and 2 both have CalcType=1, so the replaced text runs on to StartStep=3, which only
// phase 2 has. Its type 10 is what makes HasDynamics true.
TEST_F(ProjectLoaderTest, DynamicsPicturesAndUnknownParents) {
  // The reference files end their lines in CR LF.
  SetOpi("CalcType=1\r\nLoadInput=201\r\nPorePressureType=0\r\nCalcStatus=3\r\nStartStep=3",
         "CalcType=10\r\nLoadInput=201\r\nPorePressureType=0\r\nCalcStatus=3\r\nStartStep=3");
  // Width and height differ, so a mix-up of the two would show in the checks below.
  const auto png = objectmodel::EncodePng(objectmodel::TRasterImage::Filled(3, 2, 0xFF0000FF));
  WriteFileBytes(FData + "data.stage1.png", std::string(png.begin(), png.end()));
  WriteFileBytes(FData + "data.geometry.png", std::string(png.begin(), png.end()));
  TProjectDir dir(FProject, "", omNormal);
  auto loader = TProjectLoaderDispencer::GetProjectLoader(dir);
  // Asked before Load and LoadPhases, so the answer does not depend on either having run.
  EXPECT_TRUE(loader->HasDynamics());
  EXPECT_TRUE(loader->LoadPreview());
  EXPECT_EQ(loader->Preview()->Width(), 3);
  model::TPhaseDataList phases;
  loader->LoadPhases(phases);
  ASSERT_NE(phases[1].PreviewGraphic(), nullptr);
  EXPECT_EQ(phases[1].PreviewGraphic()->Height(), 2);
  EXPECT_EQ(phases[0].PreviewGraphic(), nullptr);

  // Only phase 2 has 1 as its previous phase, and no phase has the ID 8. The loader made earlier
  // is used again and reports the new value, so LoadPhases reads the file afresh.
  SetOpi("PreviousPhase=1", "PreviousPhase=8");
  model::TPhaseDataList broken;
  // Caught by hand rather than with EXPECT_THROW because the message matters too; FAIL covers the
  // case where nothing is thrown.
  try {
    loader->LoadPhases(broken);
    FAIL() << "loaded";
  } catch (const model::EModelError& error) {
    EXPECT_STREQ(error.what(), "Invalid start phase 8.");
  }
}

TEST_F(ProjectLoaderTest, WithTheResultsLibraryToggleButNoLibraryStepsAreThePhaseIDs) {
  SetToggles({"OUTPUT_RODKIN"});
  TProjectDir dir(FProject, "", omNormal);
  model::TPhaseDataList phases;
  TProjectLoaderDispencer::GetProjectLoader(dir)->LoadPhases(phases);
  ASSERT_EQ(phases.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    // Phase 2 normally runs from step 3 to 4; here both ends are 2, its ID.
    EXPECT_EQ(phases[i].FirstStep(), phases[i].ID());
    EXPECT_EQ(phases[i].LastStep(), phases[i].ID());
  }
}

TEST_F(ProjectLoaderTest, IntermediateResultsPreviewHasTheOnePhaseOfTheLog) {
  TProjectDir dir(FProject, "", omNormal);
  auto loader = TProjectLoaderDispencer::GetProjectLoader(dir);
  // The loader takes ownership of the phase loader, which replaces the one the dispenser gave it.
  loader->SetPhaseLoader(std::make_unique<TPhaseLoaderFromLog>(dir));
  model::TPhaseDataList none;
  // The curves file is not there yet: the load fails and leaves the list empty.
  EXPECT_FALSE(loader->LoadPhases(none));
  EXPECT_EQ(none.Count(), 0);

  // With this file in place the same loader, asked again, succeeds. One value in it is enough.
  TBinaryFile curves;
  curves.SetIntValue("GENERAL", 0, 2);
  curves.SaveAsBinary(FData + "data.001.cxx");
  model::TPhaseDataList phases;
  ASSERT_TRUE(loader->LoadPhases(phases));
  ASSERT_EQ(phases.Count(), 1);
  EXPECT_EQ(phases[0].ID(), 2);
  // The range is 1 to 2, not the 3 to 4 that the information file gives for phase 2. Its parent is
  // null because the list holds no other phase.
  EXPECT_EQ(phases[0].FirstStep(), 1);
  EXPECT_EQ(phases[0].LastStep(), 2);
  EXPECT_TRUE(phases[0].HasResults());
  EXPECT_EQ(phases[0].Parent(), nullptr);
}

TEST_F(ProjectLoaderTest, StatusWithoutAStepAsksThePhases) {
  // A step of -1 means none was given. The answer drops from 6 to 4 once all five step files are
  // gone, although the information file still lists the phases.
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, -1, 10), 6);
  for (const char* step : {"data.000", "data.001", "data.002", "data.003", "data.004"}) fs::remove(FData + step);
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, -1, 10), 4);
}

// A 3D project of the given version, in a folder of its own.
std::string Make3DProject(const TTempFolder& folder, int version) {
  // The data folder has to exist before files can be written into it.
  fs::create_directories(folder.File("box.v3ddat"));
  WriteFileBytes(folder.File("box.v3d"), "");
  WriteFileBytes(folder.File("box.v3ddat/data.v3d"), "");
  // A version and no phases are enough for the compatibility check, which is all these projects
  // are used for.
  WriteFileBytes(folder.File("box.v3ddat/data.opi"), "[Project]\nVersion=" + std::to_string(version) + "\n");
  return folder.File("box.v3d");
}

TEST_F(ProjectLoaderTest, CompatibilityDecisions) {
  struct Case {
    int Version;  // 3D project version; 0: the 2D reference project (version 15)
    const char* Executable;
    const char* Code;  // nullptr: accepted
  };
  // The 3D cases sit on both edges of the accepted range: 5 is refused and 6 accepted, 25 accepted
  // and 26 refused. An executable name of neither product is let through.
  const Case cases[] = {
      {0, "Gorvan2DOutput", nullptr},
      {0, "Gorvan3DOutput", "OTHER_PRODUCT"},
      {0, "viewer", nullptr},
      {5, "Gorvan3DOutput", "OLD_PROJECT; CODE=5"},
      {6, "Gorvan3DOutput", nullptr},
      {25, "Gorvan3DOutput", nullptr},
      {26, "Gorvan3DOutput", "NEW_PROJECT; CODE=26"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, declared before the project folder object so that it is removed
    // after it.
    TTempFolder folder;
    const std::string project = c.Version == 0 ? FProject : Make3DProject(folder, c.Version);
    TProjectDir dir(project, "", omNormal);
    std::string message;
    const bool accepted = TCompatibilityChecker::Check(dir, message, c.Executable);
    SCOPED_TRACE(std::to_string(c.Version) + " " + c.Executable);
    if (c.Code == nullptr) {
      EXPECT_TRUE(accepted) << message;
      EXPECT_EQ(message, "");
      continue;
    }
    EXPECT_FALSE(accepted);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(message.rfind("Compatibility error.\r\n\r\n", 0), 0u) << message;
    EXPECT_NE(message.find("compatibility (" + std::string(c.Code) + ").\r\n"), std::string::npos) << message;
    EXPECT_EQ(message.substr(message.size() - 2), "\r\n");
  }
}

TEST_F(ProjectLoaderTest, CompatibilityOfOlderFormatsKindsAndToggles) {
  std::string message;
  {
    // Each stage opens the folder anew, so that no object made before a change to the files is
    // asked about them afterwards.
    TProjectDir dir(FProject, "", omNormal);
    dir.ForceDynamics();
    EXPECT_FALSE(TCompatibilityChecker::Check(dir, message, "Gorvan2DOutput"));
    EXPECT_NE(message.find("(LEGACY)"), std::string::npos) << message;
  }
  // An empty file is enough to have the project refused as an older format.
  WriteFileBytes(FData + "data.his", "");
  {
    TProjectDir dir(FProject, "", omNormal);
    EXPECT_FALSE(TCompatibilityChecker::Check(dir, message, "Gorvan2DOutput"));
    EXPECT_NE(message.find("(OLD_PROJECT; CODE=CPS)"), std::string::npos) << message;
    // The same folder was refused just above; with this toggle it passes while data.his is still
    // there.
    SetToggles({"OUTPUT_VERSION_COMPATIBILITY_CHECK_ALWAYS_PASS"});
    EXPECT_TRUE(TCompatibilityChecker::Check(dir, message, "Gorvan2DOutput"));
  }
  // data.his goes first, otherwise its own reason could be reported instead of the missing
  // information file.
  fs::remove(FData + "data.his");
  fs::remove(FData + "data.opi");
  SetToggles({"OUTPUT_VERSION_COMPATIBILITY_CHECK_ALWAYS_FAIL"});
  {
    TProjectDir dir(FProject, "", omNormal);
    EXPECT_FALSE(TCompatibilityChecker::Check(dir, message, "Gorvan2DOutput"));
    EXPECT_NE(message.find("data.opi could not be loaded.\r\n"), std::string::npos) << message;
    EXPECT_NE(message.find("(OPI)"), std::string::npos) << message;
  }
  // This form takes the project kind and version directly, needs no folder and gives no message.
  // For the 2D kind 15 is accepted and 14 refused.
  TIOCommunicationData announced{model::pt2DKindE, 15};
  EXPECT_FALSE(TCompatibilityChecker::Check(announced, "Gorvan2DOutput"));  // the toggle still fails it
  runtime::SetHiddenToggleQuery({});
  EXPECT_TRUE(TCompatibilityChecker::Check(announced, "Gorvan2DOutput"));
  announced.FInputCompatibilityVersion = 14;
  EXPECT_FALSE(TCompatibilityChecker::Check(announced, "Gorvan2DOutput"));
  // The folder in front of the name is ignored, but letter case counts: the lower-case name below
  // belongs to no product.
  EXPECT_EQ(TCompatibilityChecker::DetermineProductTypeOfExecutable("/opt/x/Gorvan3DOutput"), pt3D);
  EXPECT_EQ(TCompatibilityChecker::DetermineProductTypeOfExecutable("gorvan2doutput"), ptUnsupported);
}

}  // namespace
}  // namespace vrk::files
