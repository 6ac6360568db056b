/*
 * Runs real child processes and checks what the launch functions report about them: exit codes,
 * timeouts, the exact arguments received, and which program a document or link is handed to. The
 * fixture gives each of its tests a fresh folder, which also carries results back. A program
 * launched without waiting records its arguments in a file there, and the test polls for that
 * file. Some tests change PATH or TMPDIR for the whole test process and put them back at their
 * end, so an early return in between would leak the change into later tests.
 */
#include "runtime/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/requirements.h"

namespace vrk::runtime {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
// Generous: the bound only keeps a hung child from stalling the run, and an
// interpreter can take seconds to start on a loaded machine.
constexpr std::uint32_t kChildTimeoutSeconds = 120;

bool HavePython() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits up to two seconds for "path" to exist with content.
std::string WaitForFile(const fs::path& path) {
  for (int i = 0; i < 400; ++i) {
    if (fs::exists(path) && fs::file_size(path) > 0) {
      // The redirection creates the file empty and the script then prints one argument at a time,
      // so the first bytes may not be all of them. The pause gives the script time to finish.
      std::this_thread::sleep_for(10ms);
      return ReadFile(path);
    }
    std::this_thread::sleep_for(5ms);
  }
  // Running out of tries gives an empty string, so the caller's comparison fails instead of the
  // test hanging.
  return {};
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vrk-process-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    FFolder = pattern;
  }
  void TearDown() override { fs::remove_all(FFolder); }
  fs::path FFolder;
};

TEST_F(ProcessTest, ExitCodesComeBack) {
  if (!HavePython()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  struct Case {
    std::vector<std::string> Arguments;
    int Expected;
  };
  // A normal exit gives the child's own code, and death by a signal gives 128 plus its number, so
  // SIGTERM (15) gives 143. A program that cannot be started and an empty argument list both give
  // -1.
  const Case cases[] = {
      {{"true"}, 0},
      {{"false"}, 1},
      {{"python3", "-c", "import sys; sys.exit(42)"}, 42},
      {{"python3", "-c", "import os, signal; os.kill(os.getpid(), signal.SIGTERM)"}, 128 + SIGTERM},
      {{"/no/such/program"}, -1},
      {{}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WinExecAndWait(c.Arguments, kShowHidden, false, kChildTimeoutSeconds), c.Expected)
        << JoinCommandLineArgs(c.Arguments);
  EXPECT_FALSE(WinExecCommand({"/no/such/program"}, kShowNormal, false));
  EXPECT_FALSE(WinExecGetProcessProp({"/no/such/program"}, kShowNormal, false).Started());
}

TEST_F(ProcessTest, AChildThatOutlivesItsTimeoutIsKilledAndReportedAsTimedOut) {
  const fs::path marker = FFolder / "still-running";
  // The child would write the marker after 2 s; killed after 1 s it never does.
  const auto start = std::chrono::steady_clock::now();
  // With "sh -c", the argument after the script becomes $0, so the marker's path reaches the shell
  // without being quoted into the script text.
  const int result = WinExecAndWait({"sh", "-c", "sleep 2; echo late > \"$0\"", marker.string()}, kShowHidden, true, 1);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result, -2);
  EXPECT_GE(elapsed, 1s);
  // The upper bound lies below the child's own 2 s, so the wait must have ended through the
  // timeout and not because the child finished.
  EXPECT_LT(elapsed, 1900ms);

  const TProcessInfo sleeper = WinExecGetProcessProp({"sleep", "5"}, kShowHidden, false);
  ASSERT_TRUE(sleeper.Started());
  EXPECT_EQ(WaitForProcessExit(sleeper, 50), -2);
  ::kill(sleeper.ProcessId, SIGKILL);
  // A wait that timed out does not use up the process: a second wait still collects its end, here
  // 128 + 9 = 137.
  EXPECT_EQ(WaitForProcessExit(sleeper, kInfiniteTimeout), 128 + SIGKILL);
  // Sleeps until 2.5 s after the start, past the moment a surviving child would have written the
  // marker. Checking earlier would prove nothing.
  std::this_thread::sleep_for(2500ms - (std::chrono::steady_clock::now() - start));
  EXPECT_FALSE(fs::exists(marker)) << "the timed-out child was not killed";
}

TEST_F(ProcessTest, ArgumentsTravelAsAVectorSoQuotesAndBlanksCannotAddArguments) {
  if (!HavePython()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  const fs::path out = FFolder / "argv.json";
  const std::vector<std::string> hostile = {"my \"file\" name.vrk", "a b",         "\" --evil \"", "'single'",
                                            "$HOME;rm -rf x",       "back\\slash", "tab\there"};
  // Under "python3 -c", sys.argv[0] is "-c" and argv[1] the output path, so argv[2:] holds exactly
  // the arguments under test.
  std::vector<std::string> arguments = {
      "python3", "-c", "import sys, json; open(sys.argv[1], 'w').write(json.dumps(sys.argv[2:]))", out.string()};
  arguments.insert(arguments.end(), hostile.begin(), hostile.end());
  ASSERT_EQ(WinExecAndWait(arguments, kShowNormal, false, kChildTimeoutSeconds), 0);
  // Python's own json encoding of the expected list is the independent check.
  const fs::path expected = FFolder / "expected.json";
  std::vector<std::string> encode = {
      "python3", "-c", "import sys, json; open(sys.argv[1], 'w').write(json.dumps(sys.argv[2:]))", expected.string()};
  encode.insert(encode.end(), hostile.begin(), hostile.end());
  ASSERT_EQ(WinExecAndWait(encode, kShowNormal, false, kChildTimeoutSeconds), 0);
  EXPECT_EQ(ReadFile(out), ReadFile(expected));
  // Both files came through the same launch call, so this ties one argument to text written out by
  // hand. JSON puts a backslash before each quote.
  EXPECT_NE(ReadFile(out).find("my \\\"file\\\" name.vrk"), std::string::npos);
}

TEST(JoinCommandLineArgsTest, QuotesArgumentsWithBlanksAndDropsEmptyOnes) {
  EXPECT_EQ(JoinCommandLineArgs({"a", "", "b c"}), "a \"b c\"");
  EXPECT_EQ(JoinCommandLineArgs({"", "x"}), "x");
  EXPECT_EQ(JoinCommandLineArgs({}), "");
  EXPECT_EQ(LowNibble(0x1234F), 15);
}

TEST_F(ProcessTest, ShellLaunchStartsProgramsAndHandsDocumentsToTheOpener) {
  // A stand-in opener first in PATH records what it was given.
  const fs::path bin = FFolder / "bin";
  fs::create_directory(bin);
  const fs::path record = FFolder / "opened.txt";
  {
    // The inner scope closes the script before it is launched. Until then its text may still sit
    // in the buffer, and Linux refuses to execute a file that is open for writing.
    std::ofstream opener(bin / "xdg-open");
    // Brackets around each argument show where one ends: "[one arg][two]" cannot be confused with
    // three separate words.
    opener << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << record.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  const fs::path document = FFolder / "report of \"phase 2\".pdf";
  std::ofstream(document) << "x";
  EXPECT_EQ(ShellLaunch(document.string(), {"ignored"}, kShowNormal), kShellLaunchOk);
  EXPECT_EQ(WaitForFile(record), "[" + document.string() + "]");

  // Without this, the next wait could return the text left by the previous launch.
  fs::remove(record);
  EXPECT_EQ(ShellOpenFile("https://example.invalid/help?page=1&x=2"), kShellLaunchOk);
  EXPECT_EQ(WaitForFile(record), "[https://example.invalid/help?page=1&x=2]");

  const fs::path program = FFolder / "tool";
  const fs::path toolRecord = FFolder / "tool.txt";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << toolRecord.string() << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);
  EXPECT_EQ(ShellLaunchNormal(program.string(), {"one arg", "two"}), kShellLaunchOk);
  EXPECT_EQ(WaitForFile(toolRecord), "[one arg][two]");

  EXPECT_EQ(ShellOpenFile((FFolder / "missing.pdf").string()), kShellFileNotFound);
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(ProcessServicesTest, TemporaryFolderAndMemoryUsage) {
  const char* old = std::getenv("TMPDIR");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(GetTempDirectory(), "/var/tmp/");
  ::setenv("TMPDIR", "/scratch/", 1);
  EXPECT_EQ(GetTempDirectory(), "/scratch/");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(GetTempDirectory(), "/tmp/");
  // If TMPDIR was not set at the start, the unsetenv above has already restored that state.
  if (old) ::setenv("TMPDIR", saved.c_str(), 1);

  const std::int64_t before = GetProcessMemoryUsage();
  EXPECT_GT(before, 0);
  // Filling with 1 writes to every page, so the memory is really in use and not just reserved. The
  // check below asks for 48 of the 64 MiB, leaving room for other changes in the process.
  std::vector<char> block(64 << 20, 1);  // 64 MiB touched
  const std::int64_t after = GetProcessMemoryUsage();
  EXPECT_GE(after - before, 48 << 20) << "private memory grows with a touched allocation";
  EXPECT_EQ(block[12345], 1);
}

}  // namespace
}  // namespace vrk::runtime
