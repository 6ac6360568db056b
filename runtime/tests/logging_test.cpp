/*
 * Drives the loggers, message boxes, named counters and version stamp of the runtime library,
 * checking exact text in real files. LoggingTest gives its tests a scratch folder and a message
 * box recorder, reads log files back through FileLines, and on the way out resets two settings
 * shared by the whole process: the global logger and the time stamp switch. Messages enter through
 * a TLogger or the global Log calls, pass a level filter and reach the file, while failures and
 * alerts surface as recorded boxes. The version tests compare the stamp read from the running
 * executable with what the program reports about itself.
 */
#include "runtime/logging.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/message_box.h"
#include "runtime/version_info.h"

namespace vrk::runtime {
namespace {

namespace fs = std::filesystem;

// A logger whose clock stands at a chosen time.
// A logger whose clock reads "seconds", from the header on.
class TFixedClockLogger : public TLogger {
 public:
  // The lambda keeps a reference to the caller's variable, not its value, so a later assignment
  // moves the clock. The variable must therefore outlive the logger, and a temporary must not be
  // passed.
  TFixedClockLogger(const std::string& name, const double& seconds) : TLogger(name, [&seconds] { return seconds; }) {}
};

class LoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    FDir = fs::temp_directory_path() / ("vrk_logging_" + std::to_string(getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override {
    // The global logger goes first, so that no installed logger still writes into the folder when
    // it is deleted below.
    SetGlobalLogger(nullptr);
    SetLogTimeStamps(true);
    fs::remove_all(FDir);
  }
  static std::vector<std::string> FileLines(const fs::path& path) {
    // Binary mode keeps the CR LF pairs as they are in the file, and the split below relies on
    // them.
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    // A line counts once its CR LF is there: "a\r\nb" gives just "a". An empty or unreadable file
    // gives an empty vector, so a caller using back() needs at least one finished line.
    while ((end = all.find("\r\n", start)) != std::string::npos) {
      lines.push_back(all.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  fs::path FDir;
  TMessageBoxRecorder FBoxes;
};

TEST_F(LoggingTest, HeaderBlockThenLinesWithTimeAndLevel) {
  const fs::path path = FDir / "log.txt";
  {
    // Declared ahead of the logger so that it is destroyed after it. The inner block ends the
    // logger's life before the file is read, which makes the check independent of flushing.
    double seconds = 0;
    TFixedClockLogger logger(path.string(), seconds);
    EXPECT_EQ(logger.Name(), path.string());
    EXPECT_EQ(logger.Level(), llError);
    // The stamp counts tenths of a second: 12.34 s is 123.4 tenths, shown as 123 in a column seven
    // wide.
    seconds = 12.34;
    EXPECT_TRUE(logger.Log(llError, "broken"));
    // Switching stamps off leaves the column in place and puts 0 in it, so the line layout stays
    // the same.
    SetLogTimeStamps(false);
    EXPECT_TRUE(logger.Log(llAlert, "alert"));
    SetLogTimeStamps(true);
  }
  const std::vector<std::string> lines = FileLines(path);
  // Guards the indexing from both ends below, which would otherwise run outside the vector on a
  // short file.
  ASSERT_GE(lines.size(), 8u);
  // The constructor writes the header before a test can set the clock, so
  // those lines carry the real time the header took (tenths of a second,
  // more than none on a loaded machine); only the text after it is fixed.
  auto withoutStamp = [](const std::string& line) { return std::regex_replace(line, std::regex(R"(^ *\d+ \| )"), ""); };
  EXPECT_EQ(withoutStamp(lines[0]), "6 | " + std::string(49, '*'));
  EXPECT_TRUE(std::regex_match(
      withoutStamp(lines[1]), std::regex(R"(6 \| \*\*\* Logging started on \d{4}-\d\d-\d\d at \d\d:\d\d:\d\d \*\*\*)")))
      << lines[1];
  EXPECT_EQ(withoutStamp(lines[2]), withoutStamp(lines[0]));
  auto contains = [&](const std::string& text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(contains("| 6 | Command line parameters: "));
  EXPECT_TRUE(contains("| 6 |    0: "));
  EXPECT_TRUE(contains("| 6 | Free space available for user (GB): "));
  EXPECT_TRUE(contains("| 6 | Application Name:    " + ExecutableFileName()));
  const TVersionInfo version = ProgramVersion();
  EXPECT_TRUE(
      contains(FormatDot("| 6 | Application Version: %d.%d Build: %d", {version.Major, version.Minor, version.Build})));
  // Counted from the end, because the header lists the command line parameters and so has no fixed
  // length. The level line closes the header, and the two logged messages follow it.
  EXPECT_EQ(withoutStamp(lines[lines.size() - 3]), "6 | Logging level set to: 5");
  EXPECT_EQ(lines[lines.size() - 2], "    123 | 5 | broken");
  EXPECT_EQ(lines[lines.size() - 1], "      0 | 7 | alert");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_search(line, std::regex(R"(^ *\d+ \| \d \| )"))) << line;
}

TEST_F(LoggingTest, LevelsFilterAndSuspendKeepsQuiet) {
  const fs::path path = FDir / "levels.txt";
  TLogger logger(path.string());
  struct Case {
    TLogLevel Level;
    bool Written;
  };
  // A new logger stands at llError: lower levels are refused and Log reports that by returning
  // false.
  const Case at_error[] = {{llDebug, false},   {llInfo, false}, {llUser, false}, {llModel, false},
                           {llWarning, false}, {llError, true}, {llForce, true}, {llAlert, true}};
  for (const Case& c : at_error) EXPECT_EQ(logger.Log(c.Level, "x"), c.Written) << c.Level;
  logger.SetLevel(llDebug);  // stored as llInfo: debug lines never reach a file
  EXPECT_EQ(logger.Level(), llInfo);
  EXPECT_FALSE(logger.Log(llDebug, "x"));
  EXPECT_TRUE(logger.Log(llInfo, "x"));
  // The level is held between llInfo and llForce. Asking for llAlert gives llForce, so forced and
  // alert messages cannot be filtered out.
  logger.SetLevel(llAlert);
  EXPECT_EQ(logger.Level(), llForce);
  const std::size_t before = FileLines(path).size();
  logger.Suspend();
  // Log still returns true while suspended, so its result does not prove that a line was written;
  // the unchanged line count does.
  EXPECT_TRUE(logger.Log(llForce, "while suspended"));
  logger.Resume();
  logger.SetFlushAfterWrite(true);
  EXPECT_EQ(FileLines(path).size(), before);
  EXPECT_TRUE(logger.Log(llForce, "after"));
  // Skips the seven characters of the time column, which follow the real clock in this test.
  EXPECT_EQ(FileLines(path).back().substr(7), " | 6 | after");  // flushed at once
}

TEST_F(LoggingTest, FileNamesInUseBackupsAndFailures) {
  const fs::path path = FDir / "run.log";
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // logger finds the file.
  std::ofstream(path) << "previous run\n";
  TLogger first(path.string());
  EXPECT_EQ(first.Name(), path.string());
  std::ifstream backup(FDir / "run.log.bk");
  std::string saved;
  std::getline(backup, saved);
  EXPECT_EQ(saved, "previous run");

  // A second logger of the same name leaves the first one's file alone.
  TLogger second(path.string());
  // The number goes before the extension, and taking another name raises no message box.
  EXPECT_EQ(second.Name(), (FDir / "run-2.log").string());
  first.Log(llForce, "first still writes");
  EXPECT_NE(FileLines(path).back().find("first still writes"), std::string::npos);
  EXPECT_TRUE(FBoxes.Entries().empty());

  // The parent folders do not exist and the logger does not create them. It reports this with one
  // box instead of an exception, then stays usable with an empty name and refuses messages.
  const std::string impossible = (FDir / "no" / "such" / "dir.log").string();
  TLogger nowhere(impossible);
  EXPECT_EQ(nowhere.Name(), "");
  EXPECT_FALSE(nowhere.Log(llForce, "lost"));
  ASSERT_EQ(FBoxes.Entries().size(), 1u);
  EXPECT_EQ(FBoxes.Entries()[0].Caption, "Log warning");
  EXPECT_EQ(FBoxes.Entries()[0].Text, "Could not open log file at\n  " + impossible + "\nfor writing.");
}

TEST_F(LoggingTest, GlobalCallsWriteOnlyThroughAnInstalledLogger) {
  EXPECT_FALSE(LogInfo("nobody listens"));
  // An alert is shown in a box even without a logger, yet the result is false because nothing was
  // logged. The single entry also shows that LogInfo above opened no box.
  EXPECT_FALSE(LogToLogger(nullptr, llAlert, "alarm"));
  ASSERT_EQ(FBoxes.Entries().size(), 1u);
  EXPECT_EQ(FBoxes.Entries()[0].Text, "alarm");
  EXPECT_EQ(FBoxes.Entries()[0].Caption, "Log alert");
  // The mask drops the high bits, among them MB_SETFOREGROUND, and leaves the icon and buttons.
  EXPECT_EQ(FBoxes.Entries()[0].Flags & 0xFFFF, MB_ICONINFORMATION);

  const fs::path path = FDir / "global.txt";
  auto logger = std::make_unique<TLogger>(path.string());
  // At the initial llError the information lines expected below would be filtered out.
  logger->SetLevel(llInfo);
  EXPECT_EQ(SetGlobalLogger(std::move(logger)), nullptr);
  EXPECT_TRUE(LogInfoFmt("value %.2f of %s", {2.5, "x"}));
  LogDebug("never written");
  ShowWarningMessage("Careful", "Title");
  const std::vector<std::string> lines = FileLines(path);
  // One line comes from LogInfoFmt and three from the message box call. A debug line written
  // between them would shift this window and fail the comparison.
  const std::vector<std::string> tail(lines.end() - 4, lines.end());
  const std::vector<std::string> expected = {"value 2.50 of x", "--- ShowAMessage: msg=\"Careful\" title=\"Title\"",
                                             "  Now I'm going to show the window...", "  Shown. Result = 1"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(tail[i].substr(tail[i].find(" | 1 | ") + 7), expected[i]);
  EXPECT_NE(SetGlobalLogger(nullptr), nullptr);
}

TEST_F(LoggingTest, NamedCounters) {
  // Names ignore case, counting starts at 0, and a call returns the value before stepping.
  // SetNamedCounter sets what the next call returns.
  EXPECT_EQ(NextNamedCounter("Test.Counter"), 0);
  EXPECT_EQ(NextNamedCounter("test.counter"), 1);
  EXPECT_EQ(NextNamedCounter("TEST.COUNTER"), 2);
  SetNamedCounter("Test.Counter", 10);
  EXPECT_EQ(NextNamedCounter("Test.Counter"), 10);
  const int tag = NextUniqueTag();
  EXPECT_EQ(NextUniqueTag(), tag + 1);
}

TEST(MessageBoxTest, FlagsResultsAndTheSafeDefaultWithoutAPresenter) {
  {
    // The recorder is the presenter for as long as it lives, hence the inner block: after it there
    // is none.
    TMessageBoxRecorder boxes;
    ShowErrorMessage("e", "E");
    ShowWarningMessage("w", "W");
    ShowInfoMessage("i", "I");
    ShowWarningMessageFmt("%d items", {3}, "W");
    // A queued answer is used up by the next question, so each one is queued right before its
    // call.
    boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(AskYesNo("q?", "Q"));
    boxes.QueueAnswer(IDCANCEL);  // closed with the window's close button
    EXPECT_FALSE(AskYesNo("q?", "Q"));
    boxes.QueueAnswer(IDOK);
    EXPECT_TRUE(AskOkCancel("ok?", "O"));
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(AskOkCancel("ok?", "O"));
    boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(AskYesNoFmt("Delete %s?", {"x"}, "Q"));
    // The last pair is an answer this box does not offer: IDOK is taken as IDNO, not as consent.
    for (const auto& [answer, taken] :
         {std::pair{IDYES, IDYES}, std::pair{IDNO, IDNO}, std::pair{IDCANCEL, IDCANCEL}, std::pair{IDOK, IDNO}}) {
      boxes.QueueAnswer(answer);
      EXPECT_EQ(AskYesNoCancel("save?", "S"), taken) << answer;
    }
    // Icon plus buttons, in call order: 36 is question 32 + yes/no 4, 49 is warning 48 + OK/cancel
    // 1, and 35 is question 32 + yes/no/cancel 3.
    const int expected_flags[] = {16, 48, 64, 48, 36, 36, 49, 49, 36, 35, 35, 35, 35};
    ASSERT_EQ(boxes.Entries().size(), std::size(expected_flags));
    for (std::size_t i = 0; i < std::size(expected_flags); ++i)
      EXPECT_EQ(boxes.Entries()[i].Flags, expected_flags[i] | MB_SETFOREGROUND) << i;
    EXPECT_EQ(boxes.Entries()[3].Text, "3 items");
    EXPECT_EQ(boxes.Entries()[8].Text, "Delete x?");
    EXPECT_EQ(MessageBoxPresenter(), &boxes);
  }
  EXPECT_EQ(MessageBoxPresenter(), nullptr);
  ::testing::internal::CaptureStderr();
  // Without a presenter a question is answered with the refusing choice and its text goes to
  // stderr, while a plain notice returns IDOK.
  EXPECT_FALSE(AskYesNo("Overwrite?", "Confirm"));
  EXPECT_FALSE(AskOkCancel("Go on?", "Confirm"));
  EXPECT_EQ(AskYesNoCancel("Save?", "Confirm"), IDCANCEL) << "nobody can answer: nothing changes";
  EXPECT_EQ(ShowAMessage("Done", "Info", MB_OK), IDOK);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Confirm: Overwrite?"), std::string::npos);
}

TEST(VersionInfoTest, TextFormsAndTheStampInProgramFiles) {
  const TVersionInfo version{8, 1, 2, 345};
  EXPECT_EQ(version.AsText(), "8.1.2.345");
  EXPECT_EQ(version.AsFormCaptionText("Output"), "Output (8.1.2.345)");
  TVersionInfo reset = version;
  reset.Reset();
  EXPECT_EQ(reset.AsText(), "0.0.0.0");

  EXPECT_NE(ProgramVersion().AsText(), "0.0.0.0");
  EXPECT_EQ(GetFileVersion(ExecutableFileName()), ProgramVersion());
  const fs::path text = fs::temp_directory_path() / ("vrk_version_" + std::to_string(getpid()));
  std::ofstream(text) << "no stamp here, only text";
  // A file without a stamp, a missing file and a folder give the zero version alike, without an
  // exception.
  EXPECT_EQ(GetFileVersion(text.string()), TVersionInfo{});
  fs::remove(text);
  EXPECT_EQ(GetFileVersion(text.string()), TVersionInfo{});
  EXPECT_EQ(GetFileVersion(fs::temp_directory_path().string()), TVersionInfo{});
}

TEST(VersionInfoTest, TheWriterStampNamesThisExecutableAndItsRealVersion) {
  const fs::path executable(ExecutableFileName());
  const TWriterStamp& stamp = WriterStamp();
  EXPECT_EQ(stamp.ExecutableName, executable.filename().string());
  // parent_path drops the final slash, while the stamp's folder keeps it, so a file name can be
  // appended directly.
  EXPECT_EQ(stamp.ExecutableFolder, executable.parent_path().string() + "/");
  EXPECT_EQ(stamp.Version, ProgramVersion());
  EXPECT_EQ(&WriterStamp(), &stamp) << "measured once";
}

}  // namespace
}  // namespace vrk::runtime
