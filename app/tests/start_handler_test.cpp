// Start-up values, the private bug-report folder and the server password.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/start_handler.h"
#include "files/tests/test_support.h"
#include "runtime/errors.h"
#include "runtime/private_folder.h"
#include "runtime/user_registry.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// Runs the start-up code against real files, environment variables and threads. Tests that touch
// the disk first point XDG_RUNTIME_DIR, TMPDIR or the default registry file at temporary folders,
// then call the code and compare the returned value, the error text and what lies on disk
// afterwards. The password file sits beside the registry file, so redirecting that one path moves
// both. These places belong to the whole process, so fixtures, scope guards or closing lines put
// them back for the tests that follow. Cases with files of another account need root and are left
// out for other users.
TEST(StartValues, ApplicationNameByExecutableAndToggle) {
  struct TCase {
    const char* Executable;
    bool MpmToggle;
    files::TProductType Product;
    const char* Name;
  };
  // The toggle changes the name in one pair of rows only: "Gorvan3DOutput" goes from "GORVAN 3D"
  // to "GORVAN MPM", while "Gorvan2DOutput" is "GORVAN 2D" either way.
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
    // The product found here, not the one expected by the table, goes on to
    // EnglishApplicationName, so the two functions are checked as a chain: "viewer" gives
    // ptUnsupported, and that gives "GORVAN 2D" even with the toggle on.
    const files::TProductType product = files::TCompatibilityChecker::DetermineProductTypeOfExecutable(c.Executable);
    EXPECT_EQ(product, c.Product) << c.Executable;
    EXPECT_EQ(EnglishApplicationName(product, c.MpmToggle), c.Name) << c.Executable << " " << c.MpmToggle;
  }
}

// The marker must be the entire first argument. What follows it does not matter, an "@" in second
// place does not count, "@@" is no match, and an empty list gives false.
TEST(StartValues, StartedByInputProgramOnlyWithAtFirst) {
  EXPECT_TRUE(StartedByInputProgram({"@"}));
  EXPECT_TRUE(StartedByInputProgram({"@", "--language=ja"}));
  EXPECT_FALSE(StartedByInputProgram({}));
  EXPECT_FALSE(StartedByInputProgram({"project.v2dx", "@"}));
  EXPECT_FALSE(StartedByInputProgram({"@@"}));
}

// An environment variable set (or, with "", unset) for a scope.
class TEnvironmentVariable {
 public:
  TEnvironmentVariable(const char* name, const std::string& value) : FName(name) {
    // The old value is copied before anything changes, because the pointer from getenv may no
    // longer be valid after setenv or unsetenv. A variable that was not set leaves FOld without a
    // value, which the destructor keeps apart from one set to empty text.
    if (const char* old = std::getenv(name)) FOld = old;
    if (value.empty())
      ::unsetenv(name);
    else
      ::setenv(name, value.c_str(), 1);
  }
  ~TEnvironmentVariable() {
    if (FOld)
      ::setenv(FName, FOld->c_str(), 1);
    else
      ::unsetenv(FName);
  }
  // A copy would put the old value back a second time, at the end of its own life.
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

 private:
  // Only the pointer is kept, so the name has to outlive the guard; the uses here pass string
  // literals.
  const char* FName;
  std::optional<std::string> FOld;
};

// Gives each test its own runtime folder, closed to others with mode 0700, and a second folder
// beyond it that shows whether anything reached through a link was touched. TearDown runs before
// the members are destroyed, so the variable is put back while FRuntime still exists.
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
  // The call itself has to make the parent folder: FRuntime starts without a "gorvan" entry, and
  // the lstat below expects to find one.
  const fs::path folder = BugReportFolder();
  EXPECT_EQ(folder.parent_path(), FRuntime.Path() / "gorvan");
  EXPECT_EQ(folder.filename().string(), "GorvanSendBugReport" + std::to_string(::getpid()));
  // lstat looks at the name itself, so a link standing in for the folder would not pass with the
  // mode and owner of its target.
  struct stat info {};
  ASSERT_EQ(::lstat(folder.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());
}

// What may be found at the name of the private folder, made by another
// account first (a folder of its own, a link) or open to others: the name
// is left alone and a fresh private folder made beside it, the same one
// for the rest of the process; it goes at the end when empty.
TEST(PrivateFolders, AFolderAtItsNameThatIsNotPrivatelyOursIsLeftAlone) {
  struct TCase {
    const char* What;
    std::function<void(const fs::path& name, const fs::path& outside)> Make;
    bool AsRoot;
  };
  const TCase cases[] = {
      {"open to others",
       [](const fs::path& name, const fs::path&) {
         fs::create_directory(name);
         ::chmod(name.c_str(), 0777);
       },
       false},
      {"a link to a folder of the user",
       [](const fs::path& name, const fs::path& outside) { fs::create_directory_symlink(outside, name); }, false},
      {"another user's folder",
       [](const fs::path& name, const fs::path&) {
         fs::create_directory(name);
         ::chmod(name.c_str(), 0700);
         ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
       },
       true},
      {"another user's link",
       [](const fs::path& name, const fs::path& outside) {
         fs::create_directory_symlink(outside, name);
         ASSERT_EQ(::lchown(name.c_str(), 65534, 65534), 0);
       },
       true},
      {"a file", [](const fs::path& name, const fs::path&) { std::ofstream(name) << "x"; }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Goes on to the next row instead of ending the test, so an ordinary user still gets the rows
    // that need no change of owner.
    if (c.AsRoot && ::geteuid() != 0) continue;
    files::testing::TTempFolder runtimeDir;
    files::testing::TTempFolder outside;
    // Set before the first call of PrivateUserFolder, which reads it. The guard is declared after
    // runtimeDir and so is destroyed first, which means the variable never names a folder object
    // that is already gone.
    TEnvironmentVariable runtime("XDG_RUNTIME_DIR", runtimeDir.Path().string());
    const fs::path name = runtimeDir.Path() / "gorvan";
    c.Make(name, outside.Path());
    struct stat made {};
    ASSERT_EQ(::lstat(name.c_str(), &made), 0);
    const fs::path folder = PrivateUserFolder();
    EXPECT_NE(folder, name);
    EXPECT_EQ(folder.parent_path(), runtimeDir.Path());
    EXPECT_EQ(folder.filename().string().rfind("gorvan-", 0), 0u) << folder;
    EXPECT_EQ(runtime::PrivateFolderRefusal(folder), "");
    // The occupied name is still there, so a choice made afresh could give another folder on each
    // call. Callers that ask separately, as BugReportFolder does below, have to end up in the same
    // one.
    EXPECT_EQ(PrivateUserFolder(), folder) << "one for the process";
    EXPECT_EQ(BugReportFolder().parent_path(), folder);
    // The substitute's full name is not fixed in advance, so it has to be listed here in addition
    // to any fixed names.
    const std::vector<fs::path> own = ProgramOwnFolders();
    EXPECT_NE(std::find(own.begin(), own.end(), folder), own.end());
    // The name as it was made, and nothing through it.
    struct stat now {};
    ASSERT_EQ(::lstat(name.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode, made.st_mode);
    EXPECT_EQ(now.st_uid, made.st_uid);
    EXPECT_TRUE(fs::is_empty(outside.Path()));
    // Called while this row's runtime folder still exists. The substitute holds nothing at this
    // point, so it must go, and the next row starts with a new runtime folder.
    runtime::RemoveEmptySubstituteFolders();
    EXPECT_FALSE(fs::exists(folder));
  }
}

// Without a usable XDG_RUNTIME_DIR (none, or one others may use), the
// private folder is "<temp>/gorvan-<uid>" and the sockets go to Qt's
// runtime folder "<temp>/runtime-<user>", made private; where another
// account made that one first, they go to the private folder. Exports
// leave the sockets' names alone in both.
TEST(PrivateFolders, TheSocketsAlwaysGoToAPrivateFolderOfTheUsersOwn) {
  // Mode 01777 is the usual one of a system's temporary folder: everybody may create entries, but
  // the sticky bit keeps ordinary users from removing or renaming those of others.
  files::testing::TTempFolder temp;
  ::chmod(temp.Path().c_str(), 01777);
  files::testing::TTempFolder shared;
  ::chmod(shared.Path().c_str(), 0777);
  TEnvironmentVariable tmpdir("TMPDIR", temp.Path().string());
  for (const char* runtimeDir : {"", "shared"}) {
    SCOPED_TRACE(runtimeDir);
    // An empty value makes the guard unset the variable, so the first round has no runtime folder
    // at all. The second round has one that exists but has mode 0777, and both must lead to the
    // same fallback under TMPDIR.
    TEnvironmentVariable runtime("XDG_RUNTIME_DIR", *runtimeDir == '\0' ? std::string() : shared.Path().string());
    EXPECT_EQ(PrivateUserFolder(), temp.Path() / ("gorvan-" + std::to_string(::geteuid())));
    const fs::path sockets = PrivateSocketFolder();
    EXPECT_EQ(sockets.parent_path(), temp.Path());
    EXPECT_EQ(sockets.filename().string().rfind("runtime-", 0), 0u) << sockets;
    EXPECT_EQ(runtime::PrivateFolderRefusal(sockets), "");
    bool named = false;
    // Folder and prefix must match in the same entry; a right folder with another prefix would
    // leave the sockets' names unprotected.
    for (const TProgramNames& names : ProgramOwnNames())
      named = named || (names.Folder == sockets && names.Prefix == "gorvan-output-");
    EXPECT_TRUE(named);
  }
  if (::geteuid() != 0) return;
  const fs::path sockets = PrivateSocketFolder();
  ASSERT_EQ(::chown(sockets.c_str(), 65534, 65534), 0);
  // The same call gave the other folder a moment ago. The owner has changed since, so the folder's
  // state has to be looked at again on each call and not remembered from the first.
  EXPECT_EQ(PrivateSocketFolder(), PrivateUserFolder());
  EXPECT_EQ(runtime::PrivateFolderRefusal(PrivateSocketFolder()), "");
  ::chown(sockets.c_str(), 0, 0);
}

TEST_F(PrivateFolderTest, ClearingDoesNotFollowLinks) {
  const fs::path folder = BugReportFolder();
  // The tree gets two links leading out of it, one to a folder at the top level and one to a file
  // a level down. A deletion that followed either of them would take "keep.txt" with it.
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "sub" / "report.txt") << "report";
  std::ofstream(FOutside.Path() / "keep.txt") << "keep";
  fs::create_directory_symlink(FOutside.Path(), folder / "link");
  fs::create_symlink(FOutside.Path() / "keep.txt", folder / "sub" / "file-link");
  ClearBugReportFolder();
  // symlink_status does not follow links, so even a dangling link left at this name would count as
  // existing and fail the check.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_TRUE(fs::exists(FOutside.Path() / "keep.txt"));
  // A missing folder counts as deleted.
  EXPECT_TRUE(DeleteDirectoryTree(folder));
}

// Reads in binary mode so that line ends and odd bytes compare exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string WholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file only its user may read, as the program makes it.
void WriteSecret(const fs::path& file, const std::string& text, mode_t mode = 0600) {
  { std::ofstream(file, std::ios::binary) << text; }
  ::chmod(file.c_str(), mode);
}

// The settings (and the password file beside them) in a folder of the
// test's own.
class TSettingsFolder {
 public:
  // FOld takes the current default in the initializer list, before the body replaces it.
  TSettingsFolder() : FOld(runtime::TUserRegistry::DefaultFile()) {
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
  }
  // Members are destroyed after this body, so the registry is back at its old file before FFolder
  // goes.
  ~TSettingsFolder() { runtime::TUserRegistry::SetDefaultFile(FOld); }
  TSettingsFolder(const TSettingsFolder&) = delete;
  TSettingsFolder& operator=(const TSettingsFolder&) = delete;
  const fs::path& Path() const { return FFolder.Path(); }

 private:
  files::testing::TTempFolder FFolder;
  fs::path FOld;
};

// The server's password at the start, from each state the user's files can
// be in: a secret of the user's own (not this computer's derived password,
// which every program can compute), in a file only the user can read,
// never in the settings store.
TEST(ServerPassword, ASecretOfTheUsersOwnKeptInAPrivateFile) {
  // These lines settle what the derived password depends on: the same name gives the same text
  // again, while another product, host or code gives a different one. That repeatability is why it
  // cannot serve as a secret.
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
  // A source is used only if its password passes the rule, otherwise the next one is tried. "own
  // secret" has 10 characters, fewer than 16, so a new password is made. The file "\n\n" has an
  // empty first line, so the 25 characters in the settings are taken instead.
  const TCase cases[] = {
      {"the first start", std::nullopt, std::nullopt, kNew},
      {"a password in the file", "mine-1 long enough\n", std::nullopt, kFromFile},
      {"one without a line end", "mine-2 long enough", std::nullopt, kFromFile},
      {"one the user chose before", std::nullopt, "own secret, chosen before", kFromSettings},
      {"the file wins over the settings", "mine-3 long enough\n", "own secret, chosen before", kFromFile},
      {"the derived one in the settings", std::nullopt, derived, kNew},
      {"a short one in the settings", std::nullopt, "own secret", kNew},
      {"an empty file", "", std::nullopt, kNew},
      {"a file of line ends", "\n\n", "own secret, chosen before", kFromSettings},
  };
  // With the mask cleared, a file created with 0666 would keep that mode. The 0600 expected below
  // must therefore come from the program itself and not from the mask of whoever runs the test.
  const mode_t umask = ::umask(0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    files::testing::TTempFolder folder;
    const fs::path oldFile = runtime::TUserRegistry::DefaultFile();
    runtime::TUserRegistry::SetDefaultFile(folder.Path() / "registry.json");
    // Asked for only after the redirection, because the path follows the folder of the default
    // registry file.
    const fs::path file = ServerPasswordFile();
    EXPECT_EQ(file, folder.Path() / "server-password");
    if (c.File) WriteSecret(file, *c.File);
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
      // Only the first line is the password. For "mine-2 long enough" find returns npos, and
      // substr then takes the whole text.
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
    // ValueExists covers only the one known key. Searching the raw text also finds the password if
    // it was stored under another name.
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
  // The entry inside shows afterwards whether the folder was emptied or replaced to make room for
  // a password file.
  std::ofstream(ServerPasswordFile() / "inside") << "kept";
  std::string error;
  EXPECT_EQ(ServerPasswordAtStart("GORVAN 2D", error), "");
  EXPECT_EQ(error, "The server password cannot be read from \"" + ServerPasswordFile().string() + "\": it is no file");
  EXPECT_EQ(WholeFile(ServerPasswordFile() / "inside"), "kept");
  // Keeping a password there fails with the file and the reason.
  EXPECT_FALSE(StoreServerPassword("GORVAN 2D", "a new one, long enough", error));
  // rfind from position 0 is a test for the beginning of the text. The reason after the colon is
  // left open.
  EXPECT_EQ(error.rfind("The server password cannot be kept in \"" + ServerPasswordFile().string() + "\": ", 0), 0u)
      << error;
  runtime::TUserRegistry::SetDefaultFile(oldFile);
}

// A password is a secret of at least 16 printable characters.
TEST(ServerPassword, WhatCannotBeAPassword) {
  struct TCase {
    std::string Password;
    std::string Refusal;
  };
  const std::string control = "The server password holds a control character.";
  const std::string shorter = "The server password is shorter than 16 characters.";
  // Length counts characters, not bytes: fifteen umlauts are refused although they take 30 bytes
  // in UTF-8, and a sixteenth letter makes them pass. The order of checks shows too: the 8 bytes
  // starting with "\x89PNG" are short and hold control characters, yet the answer is about UTF-8,
  // so the encoding comes first.
  const TCase cases[] = {
      {"", "The server password is empty."},
      {"e", shorter},
      {"abc", shorter},
      {"fifteen letters", shorter},
      {"sixteen letters!", ""},
      {"äöüäöüäöüäöüäöü", shorter},
      {"äöüäöüäöüäöüäöüß", ""},
      {"tab\there and more text", control},
      {"a line\nend and more text", control},
      {"C1 \xC2\x85 control, and more", control},
      {"a line separator \u2028 and more", "The server password holds a line separator."},
      {"a paragraph one \u2029 and more", "The server password holds a line separator."},
      {"ends in a line separator\u2028", "The server password holds a line separator."},
      {"\x89PNG\r\n\x1a\n", "The server password is no valid UTF-8 text."},
      {"not UTF-8 \xFF\xFE and more text", "The server password is no valid UTF-8 text."},
      {"Grüße, 2 you all!", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", c.Password), c.Refusal) << c.Password;
  EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", DefaultServerPassword("GORVAN 2D")),
            "This computer's derived password is no secret: every program on the computer can compute it.");
  // The derived password is refused only for the product it belongs to, since the application name
  // is part of the derivation.
  EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", DefaultServerPassword("GORVAN 3D")), "") << "another product's";
}

// One rule for every way a password comes in: what the start would set
// aside is never kept, and what is kept is taken by the next start.
TEST(ServerPassword, OnlyWhatTheStartTakesIsKept) {
  const std::string cases[] = {"twelve chars",
                               "",
                               "a first line\u2028",
                               "a password long enough\u2028",
                               "a long enough password\u2029more",
                               DefaultServerPassword("GORVAN 2D")};
  for (const std::string& password : cases) {
    SCOPED_TRACE(password);
    // A new folder for each case, so the check for a missing file cannot be upset by an earlier
    // case.
    const TSettingsFolder settings;
    std::string error;
    EXPECT_FALSE(StoreServerPassword("GORVAN 2D", password, error));
    // Compared with the rule's own answer, so storing and checking cannot drift apart. The next
    // line is needed as well: if the rule wrongly accepted the password, both texts could be empty
    // and still agree.
    EXPECT_EQ(error, ServerPasswordRefusal("GORVAN 2D", password));
    EXPECT_NE(error, "");
    EXPECT_FALSE(fs::exists(ServerPasswordFile())) << "nothing kept";
  }
  const TSettingsFolder settings;
  std::string error;
  // Starts as false, so the first start has to set it. It is still true when the second start gets
  // it, so that call has to clear it and cannot merely leave it alone.
  bool madeNow = false;
  const std::string first = ServerPasswordAtStart("GORVAN 2D", error, &madeNow);
  EXPECT_TRUE(madeNow) << "no file: made by this start";
  ASSERT_TRUE(StoreServerPassword("GORVAN 2D", "a password of sixteen or more", error)) << error;
  EXPECT_EQ(ServerPasswordAtStart("GORVAN 2D", error, &madeNow), "a password of sixteen or more");
  EXPECT_FALSE(madeNow) << "read from the file";
  EXPECT_EQ(error, "");
  EXPECT_NE(first, "a password of sixteen or more");
}

// A file at the password's name that is not a private file of the user's
// own is not taken (nor read, nor waited for, nor changed): the start goes
// on without a password and says what is wrong with the file, as ssh does
// for its keys.
TEST(ServerPassword, OnlyAPrivateFileOfTheUsersOwnIsTaken) {
  const bool root = ::geteuid() == 0;
  struct TCase {
    const char* What;
    std::function<void(const fs::path& file, const fs::path& folder)> Make;
    std::string Reason;
    bool NeedsRoot = false;
  };
  const std::string secret = "someone else's secret\n";
  // "%s" in a reason stands for the password file's path, which is known only once the row's
  // folder exists; it is filled in before the comparison.
  const TCase cases[] = {
      {"a FIFO", [](const fs::path& file, const fs::path&) { ::mkfifo(file.c_str(), 0600); }, "it is no file"},
      {"a link to a FIFO",
       [](const fs::path& file, const fs::path& folder) {
         ::mkfifo((folder / "fifo").c_str(), 0600);
         fs::create_symlink(folder / "fifo", file);
       },
       "it is a symbolic link"},
      {"a link to a file of the user's own",
       [&](const fs::path& file, const fs::path& folder) {
         // The target is a private file of the user's own with mode 0600, so the link alone is the
         // ground for refusal.
         WriteSecret(folder / "elsewhere", secret);
         fs::create_symlink(folder / "elsewhere", file);
       },
       "it is a symbolic link"},
      {"the user's own file open to others",
       [&](const fs::path& file, const fs::path&) { WriteSecret(file, secret, 0644); },
       "its permissions 0644 are too open: others may read or change it (chmod 600 \"%s\" makes it private)"},
      {"the user's own file open to the group",
       [&](const fs::path& file, const fs::path&) { WriteSecret(file, secret, 0640); },
       "its permissions 0640 are too open: others may read or change it (chmod 600 \"%s\" makes it private)"},
      {"another user's file",
       [&](const fs::path& file, const fs::path&) {
         // Mode 0666 would be refused as too open as well. The expected reason names the owner,
         // which fixes the order: ownership is checked before permissions.
         WriteSecret(file, secret, 0666);
         EXPECT_EQ(::chown(file.c_str(), 65534, 65534), 0);
       },
       "it belongs to another user (user id 65534)", true},
      {"a link to another user's file",
       [&](const fs::path& file, const fs::path& folder) {
         WriteSecret(folder / "theirs", secret, 0644);
         EXPECT_EQ(::chown((folder / "theirs").c_str(), 65534, 65534), 0);
         fs::create_symlink(folder / "theirs", file);
       },
       "it is a symbolic link", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.NeedsRoot && !root) continue;
    const TSettingsFolder settings;
    const fs::path file = ServerPasswordFile();
    c.Make(file, settings.Path());
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    std::string error;
    // An ordinary open of a FIFO for reading waits until somebody opens it for writing, which
    // nobody does here. The limit of five seconds holds the start to not waiting.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ServerPasswordAtStart("GORVAN 2D", error), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    std::string reason = c.Reason;
    if (const std::size_t at = reason.find("%s"); at != std::string::npos) reason.replace(at, 2, file.string());
    EXPECT_EQ(error, "The server password cannot be read from \"" + file.string() + "\": " + reason);
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    // The same inode shows that the entry was not replaced by a new one of the same name and mode.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode) << "left as it is";
    // Reading a FIFO here would block the test itself, so only a regular file is read;
    // symlink_status also keeps the links out.
    if (fs::is_regular_file(fs::symlink_status(file))) {
      EXPECT_EQ(WholeFile(file), secret);
    }
    // Setting aside is for private files with unusable content. A file refused for its kind, owner
    // or mode keeps its name.
    EXPECT_FALSE(fs::exists(settings.Path() / "server-password.invalid"));
  }
  // Placed after the loop, so the rows that need no root have already run when the skip is
  // reported.
  if (!root) GTEST_SKIP() << "files of another user need root to make";
}

// A private file that holds no valid password (too large, too short, not
// text, the derived password) is set aside and a new random password made,
// which the message tells; 300 MB there are not read.
TEST(ServerPassword, AFileWithoutAValidPasswordIsSetAside) {
  struct TCase {
    const char* What;
    std::string Text;
    // Zero means that Text is the whole file; a larger value is the size the file is extended to
    // after Text is written.
    off_t Size;
    std::string Why;
  };
  // The picture passes its length of 20 to the string constructor, because its zero bytes would
  // otherwise end the text early. The large case is 300 times 1048576 bytes, far above the limit
  // of 1024, and is refused for its size and not for its content.
  const TCase cases[] = {
      {"one character", "e\n", 0, "The server password is shorter than 16 characters."},
      {"three characters", "abc", 0, "The server password is shorter than 16 characters."},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\xc8", 20), 0,
       "The server password is no valid UTF-8 text."},
      {"the derived password", DefaultServerPassword("GORVAN 2D") + "\n", 0,
       "This computer's derived password is no secret: every program on the computer can compute it."},
      {"300 MB", "", off_t(300) << 20, "it is larger than 1024 bytes"},
      {"a first line ending in U+2028", "a password long enough\u2028\n", 0,
       "The server password holds a line separator."},
      {"U+2029 in the first line", "a password\u2029 long enough\n", 0, "The server password holds a line separator."},
      {"U+0085 in the first line", "a password\u0085 long enough\n", 0,
       "The server password holds a control character."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TSettingsFolder settings;
    const fs::path file = ServerPasswordFile();
    WriteSecret(file, c.Text);
    if (c.Size > 0) {
      // Extending with truncate fills the file with zero bytes without the test writing them, so
      // the row stays quick.
      ASSERT_EQ(::truncate(file.c_str(), c.Size), 0);
    }
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    const std::string password = ServerPasswordAtStart("GORVAN 2D", error);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(password.size(), 24u);
    EXPECT_EQ(ServerPasswordRefusal("GORVAN 2D", password), "");
    const fs::path aside = settings.Path() / "server-password.invalid";
    EXPECT_EQ(error, "The server password in \"" + file.string() + "\" was not valid (" + c.Why +
                         "); the file was set aside as \"" + aside.string() + "\" and a new random password made.");
    EXPECT_EQ(WholeFile(file), password + "\n");
    // The old file must keep its full size under the new name, so that the user can still get at
    // what was in it.
    EXPECT_EQ(fs::file_size(aside), c.Size > 0 ? std::uintmax_t(c.Size) : c.Text.size());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The next start takes it.
    EXPECT_EQ(ServerPasswordAtStart("GORVAN 2D", error), password);
    EXPECT_EQ(error, "");
  }
}

// Two programs that start at once without a password file: one makes it,
// the other takes what it made, so both serve with the password the file
// holds.
TEST(ServerPassword, TwoFirstStartsAtOnceAgree) {
  // Whether the two starts really collide depends on timing, so one round proves little. Each
  // round gets a new settings folder and with it a new first start.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const TSettingsFolder settings;
    std::atomic<int> waiting{2};
    std::string passwords[2];
    std::string errors[2];
    std::vector<std::thread> starts;
    for (int i = 0; i < 2; ++i) {
      starts.emplace_back([&, i] {
        // Each thread counts itself in and spins until the count reaches zero, so neither calls
        // ahead while the other is still being created. Each writes only its own array slot, and
        // the slots are read after both joins, so no lock is needed.
        --waiting;
        while (waiting.load() > 0) {
        }
        passwords[i] = ServerPasswordAtStart("GORVAN 2D", errors[i]);
      });
    }
    for (std::thread& start : starts) start.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_EQ(passwords[0].size(), 24u);
    EXPECT_EQ(passwords[0], passwords[1]);
    // Agreement with the file matters as well: the next start reads its password from there.
    EXPECT_EQ(WholeFile(ServerPasswordFile()), passwords[0] + "\n");
  }
}

}  // namespace
}  // namespace vrk::app
