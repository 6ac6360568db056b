/*
 * Checks how crash reports are shaped, delivered and written. The first tests edit hand-made
 * reports, splitting long messages into fields and moving a worker's stack into its own section;
 * the next builds a report from a real task exception, and another catches one in a sink. The last
 * lets child processes die and reads the files they leave behind.
 */
#include "runtime/crash_report.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/task_controller.h"

namespace vrk::runtime {
namespace {

namespace fs = std::filesystem;

const std::string kNnbsp = "\u202F";  // narrow no-break space

// The message stands between two other fields, so a test can see whether handling it changes the
// order of the header.
TCrashReport ReportWithMessage(const std::string& message) {
  TCrashReport report;
  report.Header = {{"exception class", "E"}, {"exception message", message}, {"thread id", "1"}};
  return report;
}

TEST(CrashReportTest, MultilineMessagesBecomeOneFieldPerLine) {
  struct Case {
    const char* What;
    std::string Message;
    std::vector<TCrashReportField> Appended;
  };
  // In the last case the tab becomes two narrow blanks and the line of three blanks becomes one.
  // Continuation fields are named with no, one and two blanks, so that no two names are equal.
  const Case cases[] = {
      {"one line",
       "Block ITERINF has 12 values",
       {{"exception message", "Block" + kNnbsp + "ITERINF" + kNnbsp + "has" + kNnbsp + "12" + kNnbsp + "values"}}},
      {"two lines", "first\r\nsecond", {{"exception message", "first"}, {"", "second"}}},
      {"tabs, blank lines and distinct names",
       "a\n\tb c\n   \nd",
       {{"exception message", "a"}, {"", kNnbsp + kNnbsp + "b" + kNnbsp + "c"}, {" ", kNnbsp}, {"  ", "d"}}},
  };
  for (const Case& c : cases) {
    TCrashReport report = ReportWithMessage(c.Message);
    MultilineExceptionHandler(report);
    // The message leaves its place in the middle: its lines are expected after the thread id.
    std::vector<TCrashReportField> expected = {{"exception class", "E"}, {"thread id", "1"}};
    expected.insert(expected.end(), c.Appended.begin(), c.Appended.end());
    // Has to stop the test on a mismatch, because the loop below indexes the header by the
    // expected size.
    ASSERT_EQ(report.Header.size(), expected.size()) << c.What;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(report.Header[i].Name, expected[i].Name) << c.What << " field " << i;
      EXPECT_EQ(report.Header[i].Value, expected[i].Value) << c.What << " field " << i;
    }
  }
}

TEST(CrashReportTest, AWorkersStackMovesIntoASectionOfItsOwn) {
  struct Case {
    const char* What;
    std::vector<std::string> Titles;
    std::vector<std::string> ExpectedTitles;
  };
  const std::string inserted = "Subthread where the exception originated";
  // The new section goes to the main thread's index less one, but not below 0: index 2 gives 1,
  // and index 0 gives 0. The title is matched whatever its case.
  const Case cases[] = {
      {"one place before the main thread's section",
       {"thread $1a:", "thread $2b:", "Main Thread ($9):"},
       {"thread $1a:", inserted, "thread $2b:", "Main Thread ($9):"}},
      {"main thread first", {"main thread ($9):", "thread $1a:"}, {inserted, "main thread ($9):", "thread $1a:"}},
      {"no main thread: nothing inserted", {"thread $1a:"}, {"thread $1a:"}},
  };
  for (const Case& c : cases) {
    TCrashReport report = ReportWithMessage("Reading failed\r\nOriginal call stack:\r\n  frame 1\r\n  frame 2\r\n");
    for (const std::string& title : c.Titles) report.Sections.push_back({title, "..."});
    SplitOriginalCallStack(report);
    // Holds for the third case too: the stack is cut from the message even when no section takes
    // it.
    EXPECT_EQ(report.FindField("exception message")->Value, "Reading failed") << c.What;
    std::vector<std::string> titles;
    for (const TCrashReportSection& section : report.Sections) titles.push_back(section.Title);
    EXPECT_EQ(titles, c.ExpectedTitles) << c.What;
    for (const TCrashReportSection& section : report.Sections)
      if (section.Title == inserted) {
        // Blanks and line breaks are trimmed at both ends of the stack, while the indentation of
        // the second frame stays.
        EXPECT_EQ(section.Text, "frame 1\r\n  frame 2") << c.What;
      }
  }
}

TEST(CrashReportTest, AReportOfATaskExceptionShowsWhereItCameFrom) {
  try {
    // The exception is thrown on a worker thread and re-raised here as the same object, which is
    // how the handler below can still find the worker's stack.
    TVrkTaskController::ExecuteThreaded("failing", [] { throw std::runtime_error("line one\nline two"); });
    FAIL() << "no exception";
  } catch (const std::runtime_error&) {
    const TCrashReport report = BuildExceptionReport(std::current_exception(), "opening a project");
    EXPECT_EQ(report.FindField("exception message")->Value, "line" + kNnbsp + "one");
    EXPECT_EQ(report.FindField("")->Value, "line" + kNnbsp + "two");
    EXPECT_EQ(report.FindField("context")->Value, "opening a project");
    ASSERT_EQ(report.Sections.size(), 2u);
    EXPECT_EQ(report.Sections[0].Title, "Subthread where the exception originated");
    EXPECT_EQ(report.Sections[0].Text, OriginalCallStack(std::current_exception()));
    EXPECT_FALSE(report.Sections[0].Text.empty());
    // rfind with position 0 can match only at the start, so this tests the prefix; the rest of the
    // title varies from run to run.
    EXPECT_EQ(report.Sections[1].Title.rfind("main thread ($", 0), 0u) << report.Sections[1].Title;
  }
}

TEST(CrashReportTest, FaultsReachTheSink) {
  std::vector<std::string> texts;
  SetCrashReportSink([&](const TCrashReport& report) { texts.push_back(report.AsText()); });
  ReportFault("a lock was destroyed while held");
  // The sink refers to the local vector, so it is removed before the checks, where a failing
  // ASSERT would leave the function.
  SetCrashReportSink({});
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("fault: a lock was destroyed while held\nthread id: ", 0), 0u);
}

// The name depends only on the user, so a child process that runs the test again arrives at the
// same folder, and different users do not share one.
std::string CrashReportFolder() {
  return (fs::temp_directory_path() / ("vrk-crash-reports-" + std::to_string(::getuid()))).string();
}

// Joins all files of the folder, so the tests need not know how a report file is named.
std::string ReadCrashReports(const std::string& folder) {
  std::string all;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    all += text.str();
  }
  return all;
}

// An exception that nobody handles ends in std::terminate.
[[noreturn]] void ThrowUnhandled() {
  // The exception leaves the thread's function, so the process ends before join returns. The abort
  // below only keeps the promise of noreturn.
  std::thread([] { throw std::runtime_error("unhandled failure"); }).join();
  std::abort();
}

TEST(CrashReportDeathTest, UnhandledExceptionsAndFatalSignalsWriteAReport) {
  // In this style the child starts the test program afresh and runs this test from its beginning
  // up to its own death statement, instead of going on from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string folder = CrashReportFolder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The handlers are installed in the child alone. The narrow blank takes three bytes in UTF-8, so
  // the pattern uses .+ between the words.
  EXPECT_DEATH(
      {
        InstallCrashHandlers(folder);
        ThrowUnhandled();
      },
      "exception message: unhandled.+failure");  // the blank is a narrow no-break space
  const std::string reports = ReadCrashReports(folder);
  // These must not be ASSERT: the child of the second death statement passes here with an empty
  // folder, having skipped the first statement, and has to go on to reach its own.
  EXPECT_NE(reports.find("exception class: std::runtime_error"), std::string::npos) << reports;
  EXPECT_NE(reports.find("thread $"), std::string::npos) << reports;

  fs::remove_all(folder);
  fs::create_directories(folder);
  EXPECT_DEATH(
      {
        InstallCrashHandlers(folder);
        ::raise(SIGSEGV);
      },
      "fatal signal 11");
  // The pattern above matched the child's error output; this checks that the file was written too.
  EXPECT_NE(ReadCrashReports(folder).find("fatal signal 11"), std::string::npos);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vrk::runtime
