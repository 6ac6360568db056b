// Start-up values, the private bug-report folder and the server password.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/start_handler.h"
#include "files/tests/test_support.h"
#include "runtime/errors.h"
#include "runtime/user_registry.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

TEST(StartValues, ApplicationNameByExecutableAndToggle) {
  struct TCase {
    const char* Executable;
    bool MpmToggle;
    files::TProductType Product;
    const char* Name;
  };
  const TCase cases[] = {
      {"Gorvan2DOutput", false, files::pt2DX, "GORVAN 2D"},
      {"Gorvan2DOutput", true, files::pt2DX, "GORVAN 2D"},
      {"Gorvan3DOutput", false, files::pt3D, "GORVAN 3D"},
      {"Gorvan3DOutput", true, files::pt3D, "GORVAN MPM"},
      // Case-sensitive; neither "2D" nor "3D": unsupported, named as 2D.
      {"gorvan3doutput", false, files::ptUnsupported, "GORVAN 2D"},
      {"viewer", true, files::ptUnsupported, "GORVAN 2D"},
  };
  for (const TCase& c : cases) {
    const files::TProductType product = files::TCompatibilityChecker::DetermineProductTypeOfExecutable(c.Executable);
    EXPECT_EQ(product, c.Product) << c.Executable;
    EXPECT_EQ(EnglishApplicationName(product, c.MpmToggle), c.Name) << c.Executable << " " << c.MpmToggle;
  }
}

TEST(StartValues, StartedByInputProgramOnlyWithAtFirst) {
  EXPECT_TRUE(StartedByInputProgram({"@"}));
  EXPECT_TRUE(StartedByInputProgram({"@", "--language=ja"}));
  EXPECT_FALSE(StartedByInputProgram({}));
  EXPECT_FALSE(StartedByInputProgram({"project.v2dx", "@"}));
  EXPECT_FALSE(StartedByInputProgram({"@@"}));
}

class PrivateFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) FOldRuntimeDir = old;
    ::chmod(FRuntime.Path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", FRuntime.Path().c_str(), 1);
  }
  void TearDown() override {
    if (FOldRuntimeDir.empty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", FOldRuntimeDir.c_str(), 1);
  }
  files::testing::TTempFolder FRuntime;
  files::testing::TTempFolder FOutside;
  std::string FOldRuntimeDir;
};

TEST_F(PrivateFolderTest, BugReportFolderIsPrivateAndPerProcess) {
  const fs::path folder = BugReportFolder();
  EXPECT_EQ(folder.parent_path(), FRuntime.Path() / "gorvan");
  EXPECT_EQ(folder.filename().string(), "GorvanSendBugReport" + std::to_string(::getpid()));
  struct stat info {};
  ASSERT_EQ(::lstat(folder.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST_F(PrivateFolderTest, RefusesAFolderOthersMayUseOrALink) {
  const fs::path own = FRuntime.Path() / "gorvan";
  fs::create_directory(own);
  ::chmod(own.c_str(), 0777);
  EXPECT_THROW(PrivateUserFolder(), runtime::ERuntimeError);
  fs::remove(own);
  fs::create_directory_symlink(FOutside.Path(), own);
  EXPECT_THROW(PrivateUserFolder(), runtime::ERuntimeError);
}

TEST_F(PrivateFolderTest, ClearingDoesNotFollowLinks) {
  const fs::path folder = BugReportFolder();
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "sub" / "report.txt") << "report";
  std::ofstream(FOutside.Path() / "keep.txt") << "keep";
  fs::create_directory_symlink(FOutside.Path(), folder / "link");
  fs::create_symlink(FOutside.Path() / "keep.txt", folder / "sub" / "file-link");
  ClearBugReportFolder();
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_TRUE(fs::exists(FOutside.Path() / "keep.txt"));
  // A missing folder counts as deleted.
  EXPECT_TRUE(DeleteDirectoryTree(folder));
}

TEST(ServerPassword, PerUserSettingWinsOverTheDerivedDefault) {
  files::testing::TTempFolder folder;
  const fs::path oldFile = runtime::TUserRegistry::DefaultFile();
  runtime::TUserRegistry::SetDefaultFile(folder.Path() / "registry.json");
  const std::string derived = ServerPassword("GORVAN 2D");
  EXPECT_EQ(derived.size(), 16u);
  EXPECT_EQ(derived, DefaultServerPassword("GORVAN 2D"));
  EXPECT_EQ(derived, ServerPassword("GORVAN 2D"));
  EXPECT_NE(derived, ServerPassword("GORVAN 3D"));
  EXPECT_NE(DerivedServerPassword("GORVAN 2D", "host-a", "code"), DerivedServerPassword("GORVAN 2D", "host-b", "code"));
  EXPECT_NE(DerivedServerPassword("GORVAN 2D", "host", "code-a"), DerivedServerPassword("GORVAN 2D", "host", "code-b"));
  StoreServerPassword("own secret", false);
  EXPECT_EQ(ServerPassword("GORVAN 2D"), "own secret");
  // Choosing the default again forgets the setting: the derived password is
  // never written.
  StoreServerPassword(derived, true);
  EXPECT_FALSE(runtime::TUserRegistry::Default().ValueExists("\\Software\\Gorvan\\Output\\Server", "Password"));
  EXPECT_EQ(ServerPassword("GORVAN 2D"), derived);
  runtime::TUserRegistry::SetDefaultFile(oldFile);
}

}  // namespace
}  // namespace vrk::app
