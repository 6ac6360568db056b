// The project folder: file names by kind and number, recognition of handed-in
// paths, the calculation status, and the temporary copies of the preview of
// intermediate results. Runs over a copy of the footing2d reference project.

#include "files/project/project_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include "files/tests/test_support.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::files {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TTempFolder;
using testing::WriteFileBytes;

// A copy of the reference project in a fresh folder, and a snapshot of every
// file's bytes so a test can show that nothing in it was written.
class ProjectDirTest : public ::testing::Test {
 protected:
  std::map<std::string, std::string> Snapshot() const { return FCopy.Snapshot(); }

  testing::TReferenceProjectCopy FCopy{"footing2d"};
  const testing::TTempFolder& FFolder = FCopy.Folder();
  const testing::TTempFolder& FCache = FCopy.Cache();
  std::string FProject = FFolder.File("footing2d.v2dx");
  std::string FData = FFolder.File("footing2d.v2dxdat") + "/";
  std::map<std::string, std::string> FBefore = FCopy.Snapshot();
};

TEST_F(ProjectDirTest, ResolvesTheProjectFileInsideItsDataFolder) {
  TProjectDir dir(FProject, "", omNormal);
  EXPECT_EQ(dir.ProjectType(), model::pt2DKindE);
  EXPECT_FALSE(dir.IsMPM());
  EXPECT_EQ(dir.Dir(), FData);
  EXPECT_EQ(dir.Project(), FData + "data.v2dx");
  ASSERT_NE(dir.ProjectFiler(), nullptr);
  EXPECT_EQ(dir.HomeProject(), "footing2d");
  EXPECT_EQ(dir.HomeProjectDir(), FFolder.Path().string() + "/");
  EXPECT_EQ(dir.INP(), FData + "data.inp");
  EXPECT_EQ(dir.LOG(), FData + "data.log");
  EXPECT_TRUE(dir.MeshExists(true));
  EXPECT_FALSE(dir.MeshExists(false));
  EXPECT_TRUE(dir.StepDataExists(4));
  EXPECT_FALSE(dir.StepDataExists(5));
  EXPECT_TRUE(dir.PreviewDataExists(2));
  EXPECT_FALSE(dir.PreviewDataExists(3));
  EXPECT_EQ(dir.PreviewIntermediateResultsPhaseID(), -1);
  EXPECT_EQ(Snapshot(), FBefore);
}

TEST_F(ProjectDirTest, NumberedFileNames) {
  TProjectDir dir(FProject, "", omNormal);
  const std::pair<std::string, std::string> cases[] = {
      {dir.GetXXX(7), "data.007"},
      {dir.GetXXX(1234), "data.1234"},
      {dir.GetXXX(-1), "data.XXX"},
      {dir.GetLXX(5), "data.l05"},
      {dir.GetLXX(123), "data.l123"},
      {dir.GetLXX(-2), "data.l"},
      {dir.GetNXX(5), "data.N05"},
      {dir.GetCNN(3), "data.c03"},
      {dir.GetWXX(1), "data.w01"},
      {dir.GetEXX(2), "data.e02"},
      {dir.GetEXX(-1), "data.e-01"},
      {dir.GetXXXCXX(3, 12), "data.012.cxx"},
      {dir.GetXXXCXX(-1, 1), "data.001.cxx"},
      // The control file is found whatever the case of its extension, and
      // without the calculation's own copies being asked for.
      {dir.GetSNN(1), "data.SF4"},
      {dir.GetMAT(1), "data.m01"},
      {dir.OTNL(), "data.tnl"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(path, FData + name);

  // The ".calc" forms count only after the calculation.
  EXPECT_EQ(dir.GetSNN(2), FData + "data.SF4");
  dir.ReadAfterCalculation();
  EXPECT_EQ(dir.GetSNN(2), FData + "data.calc.s02");
  EXPECT_EQ(dir.GetSNN(7), FData + "data.SF4");
  EXPECT_EQ(Snapshot(), FBefore);
}

TEST_F(ProjectDirTest, MaterialFileFallbacksAndLetterCase) {
  fs::remove(FData + "data.m01");
  TProjectDir dir(FProject, "", omNormal);
  EXPECT_EQ(dir.GetMAT(1), FData + "data.MAT");
  WriteFileBytes(FData + "data.mat", "");
  EXPECT_EQ(dir.GetMAT(1), FData + "data.mat");
  WriteFileBytes(FData + "data.vrkmat", "");
  EXPECT_EQ(dir.GetMAT(1), FData + "data.vrkmat");
  fs::rename(FData + "data.SF4", FData + "data.sf4");
  EXPECT_EQ(dir.GetSNN(0), FData + "data.sf4");
}

// The listing a look-up in another letter case made of the folder holds
// only while the folder is not changed: a file made, renamed or removed
// since is seen at the next look-up, also when the folder's time was put
// back. The folder's time lies an hour back, so that the first listing is
// kept.
TEST_F(ProjectDirTest, LetterCaseLookUpsSeeTheFolderChanged) {
  struct Case {
    const char* Name;
    const char* Before;  // the file in the folder at the first look-up, or null
    const char* After;   // ... at the second
    bool TimePutBack;
  };
  const Case cases[] = {
      {"made", nullptr, "DATA.E05", false},
      {"made, the folder's time put back", nullptr, "DATA.E05", true},
      {"renamed to another case", "DATA.E05", "Data.E05", false},
      {"renamed, the folder's time put back", "DATA.E05", "Data.E05", true},
      {"removed", "DATA.E05", nullptr, false},
      {"removed, the folder's time put back", "DATA.E05", nullptr, true},
  };
  const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* name : {"DATA.E05", "Data.E05"}) fs::remove(FData + name);
    if (c.Before != nullptr) WriteFileBytes(FData + c.Before, "");
    fs::last_write_time(FData, old);
    TProjectDir dir(FProject, "", omNormal);
    EXPECT_EQ(dir.GetEXX(5), FData + (c.Before != nullptr ? c.Before : "data.e05"));
    if (c.Before != nullptr && c.After != nullptr)
      fs::rename(FData + c.Before, FData + c.After);
    else if (c.Before != nullptr)
      fs::remove(FData + c.Before);
    else
      WriteFileBytes(FData + c.After, "");
    if (c.TimePutBack) fs::last_write_time(FData, old);
    EXPECT_EQ(dir.GetEXX(5), FData + (c.After != nullptr ? c.After : "data.e05"));
  }
}

TEST_F(ProjectDirTest, FilesThisProgramWritesGoToTheWorkingFolder) {
  TProjectDir dir(FProject, "", omNormal);
  const std::string views = dir.SVS();
  EXPECT_EQ(views.rfind(FCache.Path().string(), 0), 0u) << views;
  EXPECT_EQ(fs::path(views).filename(), "data.SVS");
  WriteFileBytes(views, "stored");
  EXPECT_EQ(dir.GetCenterLines(".vrkml").substr(dir.GetCenterLines(".vrkml").rfind('/')), "/centerlines.vrkml");
  EXPECT_EQ(Snapshot(), FBefore);
}

TEST_F(ProjectDirTest, ProjectKindsFromExtensions) {
  EXPECT_EQ(TProjectDir::DetermineProjectTypeFromFileExtension(".V2DX"), model::pt2DKindE);
  EXPECT_EQ(TProjectDir::DetermineProjectTypeFromFileExtension(".v3di"), model::pt3DKindD);
  EXPECT_TRUE(TProjectDir::DetermineIsProjectMPMFromFileExtension(".vm3d"));
  EXPECT_EQ(TProjectDir::DetermineProjectTypeFromFileExtension("Undefined"), model::ptUndefined);
  EXPECT_EQ(TProjectDir::DetermineProjectTypeFromFileExtension(".txt"), model::ptUndefined);
  model::TProjectType type = model::pt3DKindA;
  bool mpm = true;
  EXPECT_FALSE(TProjectDir::DetermineProjectPropertiesFromFileExtension("", type, mpm));
  EXPECT_EQ(TProjectDir::DetermineProjectTypeFromDirectory("/a/x.v2dxdat/"), model::pt2DKindE);
  EXPECT_EQ(TProjectDir::DetermineProjectTypeFromDirectory("/a/x.v3ddat"), model::pt3DKindD);
  EXPECT_TRUE(TProjectDir::IsProjectType2D(model::pt2DKindA));
  EXPECT_FALSE(TProjectDir::IsProjectType2D(model::pt2DKindC));

  // An unknown extension gives plain paths beside the file and no filer.
  WriteFileBytes(FFolder.File("notes.abc"), "");
  TProjectDir unknown(FFolder.File("notes.abc"), "", omNormal);
  EXPECT_EQ(unknown.ProjectType(), model::ptUndefined);
  EXPECT_EQ(unknown.ProjectFiler(), nullptr);
  EXPECT_EQ(unknown.INP(), FFolder.File("notes.inp"));
  EXPECT_EQ(unknown.Project(), FFolder.File("notes.abc"));
  EXPECT_EQ(RemoveLongPathPrefix("\\\\?\\C:\\x"), "C:\\x");
  EXPECT_EQ(RemoveLongPathPrefix("/x"), "/x");
}

TEST_F(ProjectDirTest, RecognisesHandedInPaths) {
  struct Case {
    std::string Path;
    int Step;
    int CallType;
  };
  const Case cases[] = {
      {FData + "data.003", 3, 5},    {FData + "data.l02", 2, 4}, {FData + "data.w01", 1, 3},
      {FData + "data.msh", 0, 1},    {FProject, -1, 10},         {FProject + "|12", 12, 5},
      {FProject + "|l2", 2, 4},      {FProject + "|", -1, 10},   {FFolder.File("footing2d.abc"), -1, 10},
      {FData + "data.v2dx", -1, 10},
  };
  for (const Case& c : cases) {
    std::string fileName = c.Path;
    int step = 99;
    int callType = 99;
    ASSERT_TRUE(TProjectDir::CanGetProjectFile(fileName, step, callType)) << c.Path;
    EXPECT_EQ(fileName, FData + "data.v2dx") << c.Path;
    EXPECT_EQ(step, c.Step) << c.Path;
    EXPECT_EQ(callType, c.CallType) << c.Path;
  }
  for (const std::string& path : {FFolder.File("other/x.003"), FProject + "|123456789012345678901234567890"}) {
    std::string fileName = path;
    int step = 0;
    int callType = 7;
    EXPECT_FALSE(TProjectDir::CanGetProjectFile(fileName, step, callType)) << path;
    EXPECT_EQ(callType, 7);
  }
  EXPECT_EQ(Snapshot(), FBefore);
}

TEST_F(ProjectDirTest, CalculationStatus) {
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FFolder.File("absent.v2dx"), 0, 5), 0);
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, 4, 5), 6);
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, 9, 5), 4);
  // A preview never reports results.
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, 2, 4), 5);
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, 3, 4), 4);
  fs::remove(FData + "data.w00");
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, 9, 5), 3);
  fs::remove(FData + "data.msh");
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FProject, 4, 5), 1);
}

TEST_F(ProjectDirTest, PreviewOfIntermediateResultsReadsPrivateCopies) {
  TTempFolder parent;
  std::string tempDir;
  {
    TProjectDir dir(FProject, parent.Path().string(), omSyncToTemp);
    tempDir = dir.TempDir();
    ASSERT_FALSE(tempDir.empty());
    EXPECT_EQ(tempDir.rfind(parent.Path().string(), 0), 0u);
    EXPECT_EQ(fs::status(tempDir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(dir.ProjectFiler(), nullptr);
    EXPECT_EQ(dir.HomeProject(), "data");

    const std::string copy = dir.INP();
    EXPECT_EQ(copy, tempDir + "data.inp");
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(FData + "data.inp"));
    // An unchanged source is not copied again; a changed time stamp is.
    WriteFileBytes(copy, "stale");
    fs::last_write_time(copy, fs::last_write_time(FData + "data.inp"));
    EXPECT_EQ(ReadFileBytes(dir.INP()), "stale");
    fs::last_write_time(copy, fs::last_write_time(FData + "data.inp") - std::chrono::hours(1));
    EXPECT_EQ(ReadFileBytes(dir.INP()), ReadFileBytes(FData + "data.inp"));
    // A missing source answers nothing for reading, the target for writing.
    EXPECT_EQ(dir.GetXXX(9), "");
    EXPECT_EQ(dir.SVS(), tempDir + "data.SVS");

    // Something outside reached through a link inside is not removed with
    // the folder.
    WriteFileBytes(parent.File("keep.txt"), "keep");
    fs::create_directory_symlink(parent.Path(), tempDir + "link");
  }
  EXPECT_FALSE(fs::exists(tempDir));
  EXPECT_EQ(ReadFileBytes(parent.File("keep.txt")), "keep");
  EXPECT_EQ(Snapshot(), FBefore);
}

TEST_F(ProjectDirTest, WorkingCopyIsItsOwnWorkingFolder) {
  WriteFileBytes(FFolder.File("__reference_project__"), "");
  TProjectDir dir(FProject, "", omNormal);
  ASSERT_NE(dir.ProjectFiler(), nullptr);
  EXPECT_EQ(dir.ProjectFiler()->WorkingFolder(), FData);
  EXPECT_EQ(dir.ANT(), FData + "data.ant");
}

}  // namespace
}  // namespace vrk::files
