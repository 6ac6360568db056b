/*
 * Checks path, file, folder, window, clipboard and memory helpers on a Linux host, partly against
 * the system itself and partly against hand-written doubles. The path tests compare plain texts,
 * while the file tests work in a fresh temporary folder. The folder test rewrites the process
 * environment and puts it back at its end. The window and clipboard tests install a local double
 * through a setter, call free functions that reach it, and compare what it recorded. Because the
 * double lives on the test's stack, the setter must get nullptr before the test returns.
 */
#include "runtime/system_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "task_test_support.h"

namespace vrk::runtime {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PathServicesTest, PathTexts) {
  struct Case {
    const char* Path;
    const char* Expected;
  };
  // Runs of slashes shrink to one, except at the very start, where two stay: "///server/x" becomes
  // "//server/x", while "/data//p1" becomes "/data/p1". A lone "/" and the empty text come back as
  // they are.
  const Case doubled[] = {
      {"//server//share//a.vrk", "//server/share/a.vrk"},
      {"///server/x", "//server/x"},
      {"/data//p1///step_3.vrk", "/data/p1/step_3.vrk"},
      {"relative//x", "relative/x"},
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : doubled) EXPECT_EQ(RemoveDoubleBackslashes(c.Path), c.Expected) << c.Path;

  for (const char* path : {"//server/share", "a", "", "/data/x.vrk"}) EXPECT_EQ(AddLongPathPrefix(path), path);

  // The test creates none of these folders, so the result must come from the text: "b/.." cancels
  // out, "." drops, and a relative path is put behind the working directory.
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(GetFullPathNameText("a/./b/../c.txt"), cwd + "/a/c.txt");
  EXPECT_EQ(GetFullPathNameText("/x/y/../z"), "/x/z");
}

TEST(PathServicesTest, FileFilters) {
  struct Case {
    const char* Filter;
    const char* Description;
    std::vector<std::string> Extensions;
    bool ShowMasks;
    const char* Expected;
  };
  // An extension may come as "txt", ".log" or "*.vrk" and ends up as one mask; an empty one
  // becomes "*". The earlier filter is trimmed, and a trailing "|" is not doubled when the new
  // entry is joined to it. With ShowMasks the masks also appear in brackets behind the
  // description.
  const Case cases[] = {
      {"", "Text files", {"txt", ".log"}, true, "Text files (*.txt;*.log)|*.txt;*.log"},
      {"  A|*.a  ", "B", {"b"}, false, "A|*.a|B|*.b"},
      {"A|*.a|", "All", {""}, true, "A|*.a|All (*)|*"},
      {"", "Steps", {"*.vrk", "step*.*"}, false, "Steps|*.vrk;step*.*"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AppendFileFilter(c.Filter, c.Description, c.Extensions, c.ShowMasks), c.Expected) << c.Description;
}

class FileServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X characters in place, so this must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/vrk-files-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    FFolder = pattern;
  }
  void TearDown() override {
    // Entries can only be removed from a folder its owner may write and search, so those rights
    // come first.
    fs::permissions(FFolder, fs::perms::owner_all);
    fs::remove_all(FFolder);
  }
  fs::path FFolder;
};

TEST_F(FileServicesTest, CreateCopyDeleteAndAttributes) {
  const std::string file = (FFolder / "a.txt").string();
  EnsureFileExists(FFolder.string() + "//a.txt");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  // The temporary stream closes at the end of the statement, so the seven bytes are on disk before
  // the next call could truncate them.
  std::ofstream(file) << "content";
  EnsureFileExists(file);
  EXPECT_EQ(fs::file_size(file), 7u) << "an existing file is left alone";
  EXPECT_THROW(EnsureFileExists((FFolder / "no/such/folder/x").string()), ERuntimeError);

  EXPECT_TRUE(LongPathFileExists(file));
  EXPECT_EQ(GetShortPathNameText(file), file);
  EXPECT_EQ(GetShortPathNameText((FFolder / "missing").string()), "");

  const std::string copy = (FFolder / "b.txt").string();
  // With true as third argument an existing target is refused, with false it is overwritten. A
  // missing source gives false and no exception.
  EXPECT_TRUE(CopyFileText(file, copy, true));
  EXPECT_FALSE(CopyFileText(file, copy, true)) << "the target exists";
  EXPECT_TRUE(CopyFileText(file, copy, false));
  EXPECT_FALSE(CopyFileText((FFolder / "missing").string(), copy, false));

  ::chmod(copy.c_str(), 0444);
  EXPECT_TRUE(ClearReadOnlyAttributes(copy));
  EXPECT_EQ(::access(copy.c_str(), W_OK), 0);
  // A file that does not exist counts as success here, unlike in the copy and delete calls, which
  // return false.
  EXPECT_TRUE(ClearReadOnlyAttributes((FFolder / "missing").string()));

  const std::string buffer = (FFolder / "results.Puf").string();
  std::ofstream(buffer) << "x";
  // This refusal is an exception and not a false result, so a caller can tell it from "already
  // gone". ADD_FAILURE catches the case that the call returns at all.
  try {
    DeleteFileChecked(buffer);
    ADD_FAILURE() << "a buffer file was deleted";
  } catch (const ERuntimeError& e) {
    EXPECT_STREQ(e.what(), "Deleting puffer");
  }
  EXPECT_TRUE(fs::exists(buffer));
  EXPECT_TRUE(DeleteFileChecked(copy));
  EXPECT_FALSE(DeleteFileChecked(copy)) << "already gone";
}

TEST(FolderServicesTest, SpecialFoldersFollowTheDesktopVariables) {
  // The values are kept because setenv and unsetenv change the whole process, and later tests
  // would see the changes.
  const std::string home = GetEnvironmentVariableText("HOME");
  const std::string config = GetEnvironmentVariableText("XDG_CONFIG_HOME");
  const std::string dirs = GetEnvironmentVariableText("XDG_CONFIG_DIRS");
  ::setenv("XDG_CONFIG_HOME", "/home/u/cfg", 1);
  ::setenv("XDG_CONFIG_DIRS", "/opt/xdg:/etc/xdg", 1);
  EXPECT_EQ(GetUserAppDataFolder(), "/home/u/cfg/");
  // The first entry of the colon-separated list wins, and a closing slash is added.
  EXPECT_EQ(GetCommonAppDataFolder(), "/opt/xdg/");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_CONFIG_DIRS");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(GetUserAppDataFolder(), "/home/u/.config/");
  EXPECT_EQ(GetCommonAppDataFolder(), "/etc/xdg/");
  ::unsetenv("HOME");
  // Without HOME there is no base to build on: the result is empty, not "/.config/".
  EXPECT_EQ(GetUserAppDataFolder(), "");
  EXPECT_EQ(GetEnvironmentVariableText("HOME"), "");
  ::setenv("HOME", home.c_str(), 1);
  // Both variables are unset at this point, so one that was empty or absent before simply stays
  // unset.
  if (!config.empty()) ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (!dirs.empty()) ::setenv("XDG_CONFIG_DIRS", dirs.c_str(), 1);
}

// Window services that record the calls made to them.
class RecordingWindows : public IWindowServices {
 public:
  void BringWindowToFront(TWindowHandle window) override { FCalls.push_back("front " + std::to_string(window)); }
  TWindowHandle FindTopLevelWindow(std::string_view className, std::string_view title) override {
    FCalls.push_back("find [" + std::string(className) + "] [" + std::string(title) + "]");
    // The plain class name is answered with 0, so a result of 42 proves that a second lookup was
    // made.
    return className == "TfrmMain.UnicodeClass" ? 42 : 0;
  }
  void FlashTaskbarButton(TWindowHandle window, TFlashMode mode, int count, int intervalMs) override {
    FCalls.push_back("flash " + std::to_string(window) + " " + std::to_string(mode) + " " + std::to_string(count) +
                     " " + std::to_string(intervalMs));
  }
  std::vector<std::string> FCalls;
};

TEST(WindowServicesTest, FindingWindowsTriesTheUnicodeClassOnlyWithAClassName) {
  EXPECT_EQ(FindWindowByClassAndTitle("x", "y"), 0u) << "headless: nothing is found";
  RecordingWindows windows;
  SetWindowServices(&windows);
  // Both texts arrive trimmed. "TfrmMain" finds nothing, so the lookup is repeated with
  // ".UnicodeClass" appended; the empty class name below leads to a single lookup.
  EXPECT_EQ(FindWindowByClassAndTitle("  TfrmMain ", " Output "), 42u);
  EXPECT_EQ(FindWindowByClassAndTitle("", "Output"), 0u);
  BringWindowToFront(42);
  EXPECT_EQ(windows.FCalls,
            (std::vector<std::string>{"find [TfrmMain] [Output]", "find [TfrmMain.UnicodeClass] [Output]",
                                      "find [] [Output]", "front 42"}));
  SetWindowServices(nullptr);
}

TEST(WindowServicesTest, FlashingIsSwitchedOffByItsToggle) {
  RecordingWindows windows;
  SetWindowServices(&windows);
  TWindowFlasher::FlashTaskbarButton(7, 3, 500);
  TWindowFlasher::FlashTaskbarButtonForever(7);
  TWindowFlasher::FlashTaskbarButtonUntilOnForeground(7);
  TWindowFlasher::StopFlashing(7);
  // The second number is the flash mode, 0 to 3 in the order of the calls above. The counted form
  // passes on its count and interval, the other three pass zeros.
  EXPECT_EQ(windows.FCalls,
            (std::vector<std::string>{"flash 7 0 3 500", "flash 7 1 0 0", "flash 7 2 0 0", "flash 7 3 0 0"}));
  windows.FCalls.clear();
  {
    // The toggle also silences StopFlashing. Once the block ends the earlier query is back, and
    // the next call reaches the double again.
    testing::ScopedToggles toggles({"NO_TASKBAR_FLASHING"});
    TWindowFlasher::FlashTaskbarButtonForever(7);
    TWindowFlasher::StopFlashing(7);
    EXPECT_TRUE(windows.FCalls.empty());
  }
  TWindowFlasher::FlashTaskbarButtonForever(7);
  EXPECT_EQ(windows.FCalls.size(), 1u);
  SetWindowServices(nullptr);
}

// A clipboard that is busy for a number of attempts.
class BusyClipboard : public IClipboard {
 public:
  explicit BusyClipboard(int busyAttempts) : FBusy(busyAttempts) {}
  std::string GetText() override {
    Attempt();
    return FText;
  }
  void SetText(std::string_view value) override {
    Attempt();
    FText = std::string(value);
  }
  void SetImage(const TClipboardImage&) override { throw std::logic_error("no images here"); }
  int FAttempts = 0;
  std::string FText;

 private:
  void Attempt() {
    // Failed attempts are counted too. With FBusy at 3 the first three attempts throw and the
    // fourth succeeds.
    ++FAttempts;
    if (FBusy-- > 0) throw EClipboardBusy("clipboard held by another program");
  }
  int FBusy;
};

TEST(ClipboardTest, RetriesWhileBusyAndGivesUpAfterTenAttempts) {
  SetClipboardText("headless");
  EXPECT_EQ(GetClipboardText(), "headless");

  BusyClipboard briefly(3);
  SetClipboard(&briefly);
  const auto start = std::chrono::steady_clock::now();
  SetClipboardText("copied");
  // Three busy attempts mean three waits before the fourth, so the bound asks for 80 ms a wait on
  // average.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 240ms);
  EXPECT_EQ(briefly.FAttempts, 4);
  EXPECT_EQ(briefly.FText, "copied");

  // A thousand busy attempts outlast the retries, so the tenth failure has to reach the caller.
  BusyClipboard always(1000);
  SetClipboard(&always);
  EXPECT_THROW(GetClipboardText(), EClipboardBusy);
  EXPECT_EQ(always.FAttempts, 10);

  BusyClipboard broken(0);
  SetClipboard(&broken);
  EXPECT_THROW(SetClipboardWithAssign(TClipboardImage{}), std::logic_error);
  SetClipboard(nullptr);
}

TEST(MemoryStatusTest, AgreesWithTheSystem) {
  const std::int64_t pageSize = ::sysconf(_SC_PAGESIZE);
  const std::int64_t pages = ::sysconf(_SC_PHYS_PAGES);
  // sysconf counts whole pages of MemTotal.
  EXPECT_NEAR(static_cast<double>(TVrkMemoryStatus::TotalPhysical()), static_cast<double>(pages * pageSize),
              static_cast<double>(pageSize));
  EXPECT_GT(TVrkMemoryStatus::AvailablePhysical(), 0);
  EXPECT_LE(TVrkMemoryStatus::AvailablePhysical(), TVrkMemoryStatus::TotalPhysical());
  // The total includes physical memory, so it can equal it on a machine without swap but not fall
  // below it.
  EXPECT_GE(TVrkMemoryStatus::TotalPageFile(), TVrkMemoryStatus::TotalPhysical());
  EXPECT_LE(TVrkMemoryStatus::MemoryLoad(), 100u);
  EXPECT_GT(TVrkMemoryStatus::AvailableVirtual(), 0);
  // The comparison is strict because a running process already occupies part of its address space.
  EXPECT_LT(TVrkMemoryStatus::AvailableVirtual(), TVrkMemoryStatus::TotalVirtual());
}

}  // namespace
}  // namespace vrk::runtime
