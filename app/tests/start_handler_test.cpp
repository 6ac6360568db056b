// Start-up values, the private bug-report folder and the server password.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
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

std::string WholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The server's password at the start, from each state the user's files can
// be in: a secret of the user's own (not this computer's derived password,
// which every program can compute), in a file only the user can read,
// never in the settings store.
TEST(ServerPassword, ASecretOfTheUsersOwnKeptInAPrivateFile) {
  const std::string derived = DefaultServerPassword("GORVAN 2D");
  EXPECT_EQ(derived.size(), 16u);
  EXPECT_EQ(derived, DefaultServerPassword("GORVAN 2D"));
  EXPECT_NE(derived, DefaultServerPassword("GORVAN 3D"));
  EXPECT_NE(DerivedServerPassword("GORVAN 2D", "host-a", "code"), DerivedServerPassword("GORVAN 2D", "host-b", "code"));
  EXPECT_NE(DerivedServerPassword("GORVAN 2D", "host", "code-a"), DerivedServerPassword("GORVAN 2D", "host", "code-b"));

  enum TKept { kNew, kFromSettings, kFromFile };
  struct TCase {
    const char* What;
    std::optional<std::string> File;      // the password file's text
    std::optional<std::string> Settings;  // the earlier version's setting
    TKept Kept;
  };
  const TCase cases[] = {
      {"the first start", std::nullopt, std::nullopt, kNew},
      {"a password in the file", "mine-1\n", std::nullopt, kFromFile},
      {"one without a line end", "mine-2", std::nullopt, kFromFile},
      {"one the user chose before", std::nullopt, "own secret", kFromSettings},
      {"the file wins over the settings", "mine-3\n", "own secret", kFromFile},
      {"the derived one in the settings", std::nullopt, derived, kNew},
      {"the derived one in the file", derived + "\n", std::nullopt, kNew},
      {"an empty file", "", std::nullopt, kNew},
      {"a file of line ends", "\n\n", "own secret", kFromSettings},
  };
  const mode_t umask = ::umask(0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    files::testing::TTempFolder folder;
    const fs::path oldFile = runtime::TUserRegistry::DefaultFile();
    runtime::TUserRegistry::SetDefaultFile(folder.Path() / "registry.json");
    const fs::path file = ServerPasswordFile();
    EXPECT_EQ(file, folder.Path() / "server-password");
    if (c.File) std::ofstream(file, std::ios::binary) << *c.File;
    if (c.Settings)
      runtime::TUserRegistry::Default().WriteString("\\Software\\Gorvan\\Output\\Server", "Password", *c.Settings);
    std::string error;
    const std::string password = ServerPasswordAtStart("GORVAN 2D", error);
    EXPECT_EQ(error, "");
    switch (c.Kept) {
      case kNew:
        EXPECT_EQ(password.size(), 24u) << password;
        EXPECT_NE(password, derived);
        break;
      case kFromSettings: EXPECT_EQ(password, *c.Settings); break;
      case kFromFile: EXPECT_EQ(password, c.File->substr(0, c.File->find('\n'))); break;
    }
    EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", password), "");
    // In the file, for its user only; the settings hold none.
    if (c.Kept != kFromFile) {
      EXPECT_EQ(WholeFile(file), password + "\n");
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "under a umask of 0";
    EXPECT_FALSE(runtime::TUserRegistry::Default().ValueExists("\\Software\\Gorvan\\Output\\Server", "Password"));
    EXPECT_EQ(WholeFile(folder.Path() / "registry.json").find(password), std::string::npos);
    // The next start finds the same.
    EXPECT_EQ(ServerPasswordAtStart("GORVAN 2D", error), password);
    runtime::TUserRegistry::SetDefaultFile(oldFile);
  }
  ::umask(umask);
}

TEST(ServerPassword, AFileThatCannotBeReadIsLeftAsItIs) {
  files::testing::TTempFolder folder;
  const fs::path oldFile = runtime::TUserRegistry::DefaultFile();
  runtime::TUserRegistry::SetDefaultFile(folder.Path() / "registry.json");
  // A folder where the file should be: unreadable as a file, for root too.
  fs::create_directory(ServerPasswordFile());
  std::ofstream(ServerPasswordFile() / "inside") << "kept";
  std::string error;
  EXPECT_EQ(ServerPasswordAtStart("GORVAN 2D", error), "");
  EXPECT_EQ(error, "The server password cannot be read from \"" + ServerPasswordFile().string() + "\": it is no file");
  EXPECT_EQ(WholeFile(ServerPasswordFile() / "inside"), "kept");
  // Keeping a password there fails with the file and the reason.
  EXPECT_FALSE(StoreServerPassword("new one", error));
  EXPECT_EQ(error.rfind("The server password cannot be kept in \"" + ServerPasswordFile().string() + "\": ", 0), 0u)
      << error;
  runtime::TUserRegistry::SetDefaultFile(oldFile);
}

TEST(ServerPassword, WhatCannotBeAPassword) {
  EXPECT_NE(ServerPasswordRefusal("GORVAN 2D", ""), "");
  EXPECT_NE(ServerPasswordRefusal("GORVAN 2D", "tab\there"), "");
  EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", DefaultServerPassword("GORVAN 2D")),
            "This computer's derived password is no secret: every program on the computer can compute it.");
  EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", DefaultServerPassword("GORVAN 3D")), "") << "another product's";
  EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", "Grüße, 2 you"), "");
}

}  // namespace
}  // namespace vrk::app
