// The calculation kernel's log: reading the fixture, the step rules, the
// texts of modes and types, and files that Python's configparser reads and
// writes as this program does.

#include "files/kernel_log_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "files/files_errors.h"
#include "files/tests/test_support.h"

namespace vrk::files {
namespace {

using testing::ReadFileBytes;
using testing::TTempFolder;
using testing::WriteFileBytes;

// The tests write logs as plain text, through TKernelLogFile or with Python, then open them and
// check the values. Opening reads the General section only; a step's section is read from the file
// when RefreshStep asks for it, and until then its lead number is -1. NoWaits gives every log
// opened here three open and two write attempts with no pause between them, so failing cases do
// not slow the run. RunPython starts a separate process whose configparser acts as a second reader
// and writer of the same format.
TKernelLogRetryPolicy NoWaits() {
  TKernelLogRetryPolicy policy;
  policy.OpenAttempts = 3;
  policy.WriteAttempts = 2;
  policy.OpenWait = policy.WriteWait = std::chrono::milliseconds(0);
  return policy;
}

// The script and the argument are each wrapped in single quotes for the shell, so neither may
// contain one; the scripts below use double quotes. Error output is merged into the answer and the
// exit status is dropped, so callers judge by the text alone.
std::string RunPython(const std::string& script, const std::string& argument) {
  const std::string command = "python3 -c '" + script + "' '" + argument + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "(python3 missing)";
  std::string output;
  // A line longer than 511 characters arrives in several pieces, which are joined again in order.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ::pclose(pipe);
  return output;
}

TEST(KernelLogFile, ReadsTheFixtureLog) {
  TKernelLogFile log(std::string(VRK_TEST_DATA_DIR) + "/kernellog/footing2d.log", NoWaits());
  EXPECT_EQ(log.Version(), 1);
  EXPECT_EQ(log.CalcMode(), kcmClassic);
  EXPECT_EQ(TKernelLogFile::StrToCalcType(log.General().CalcType), 80);
  EXPECT_EQ(log.ErrorCode(), 0);
  EXPECT_EQ(log.GetStepsCount(), 2);
  EXPECT_EQ(LogDateTimeToText(log.General().DateTime()), "01-01-2024 12:00");
  // Step sections are read on request only.
  EXPECT_EQ(log.GetStepLeadNr(1), -1);
  log.RefreshStep(0);
  log.RefreshStep(1);
  EXPECT_EQ(log.GetStepLeadNr(0), 3);
  EXPECT_EQ(log.GetStepLeadNr(1), 4);
  EXPECT_TRUE(log.GetStepDoneWithLead(1));
  // With two steps the valid indexes are 0 and 1. Questions about any other index get false or -1,
  // not an exception.
  EXPECT_FALSE(log.HasStep(2));
  EXPECT_FALSE(log.HasStep(-1));
  EXPECT_EQ(log.GetStepLeadNr(2), -1);
  EXPECT_FALSE(log.GetStepDoneWithLead(2));
}

TEST(KernelLogFile, GeneralSectionDateTimeDecidesWhetherItIsRead) {
  TTempFolder folder;
  const std::string name = folder.File("data.log");
  // Without a DateTime line the section is still read: 0x10 gives version 16, and the time stays
  // at its zero value.
  WriteFileBytes(name, "[General]\nVersion=0x10\nStepsCount=3\nCalcMode=Flow\n");
  {
    TKernelLogFile log(name, NoWaits());
    EXPECT_EQ(log.Version(), 16);
    EXPECT_EQ(log.CalcMode(), kcmFlow);
    EXPECT_EQ(log.General().DateTime(), ZeroLogDateTime());
    EXPECT_EQ(log.GetStepsCount(), 3);
    // Step 2 is within the count of 3 but has not been read, hence -1.
    EXPECT_EQ(log.GetStepLeadNr(2), -1);
    // The file is replaced while the log is open. RefreshStep has to go back to the disk to find
    // this section, whose name carries the index padded to three digits.
    WriteFileBytes(name, "[General]\nStepsCount=3\n[Step002]\nLeadNumber=8\nLeadFinished=1\n");
    log.RefreshStep(2);
    EXPECT_EQ(log.GetStepLeadNr(2), 8);
    EXPECT_TRUE(log.GetStepDoneWithLead(2));
  }
  // A DateTime that is present but unreadable discards the whole section: Version=4 and
  // StepsCount=3 are ignored and both stay 0.
  WriteFileBytes(name, "[General]\nDateTime=yesterday\nVersion=4\nStepsCount=3\n");
  TKernelLogFile log(name, NoWaits());
  EXPECT_EQ(log.Version(), 0);
  EXPECT_EQ(log.GetStepsCount(), 0);
  EXPECT_FALSE(log.HasStep(0));
}

TEST(KernelLogFile, DateTimeTexts) {
  struct Case {
    const char* Text;
    const char* Written;  // nullptr: refused
  };
  // The order is day, month, year, so "1-2-2024" is 1 February. A two-digit year 24 becomes 2024,
  // a missing time means midnight, and seconds are accepted but not written back. A bare "0" is
  // day zero of the date count. Impossible dates, hour 24 and an hour without minutes are refused.
  const Case cases[] = {{"01-01-2024 12:00", "01-01-2024 12:00"},
                        {"1-2-2024 3:04", "01-02-2024 03:04"},
                        {"31-12-1999", "31-12-1999 00:00"},
                        {"05-06-24 07:08:09", "05-06-2024 07:08"},
                        {"0", "30-12-1899 00:00"},
                        {"31-02-2024 10:00", nullptr},
                        {"01-01-2024 24:00", nullptr},
                        {"2024-01-01 10:00", nullptr},
                        {"", nullptr},
                        {"01-01-2024 10", nullptr}};
  for (const Case& c : cases) {
    const auto value = LogDateTimeFromText(c.Text);
    if (c.Written == nullptr) {
      EXPECT_FALSE(value.has_value()) << c.Text;
    } else {
      // ASSERT rather than EXPECT, because the next line dereferences the value.
      ASSERT_TRUE(value.has_value()) << c.Text;
      EXPECT_EQ(LogDateTimeToText(*value), c.Written) << c.Text;
    }
  }
}

TEST(KernelLogFile, LeadFinishedTexts) {
  TTempFolder folder;
  const std::string name = folder.File("data.log");
  // "True" counts in any case, and so does any nonzero integer, such as -3. Other texts, "yes"
  // included, mean false.
  const std::pair<const char*, bool> cases[] = {{"True", true}, {"TRUE", true}, {"false", false}, {"1", true},
                                                {"-3", true},   {"0", false},   {"yes", false},   {"", false}};
  for (const auto& [text, expected] : cases) {
    WriteFileBytes(name, std::string("[General]\nStepsCount=1\n[Step000]\nLeadFinished=") + text + "\n");
    TKernelLogFile log(name, NoWaits());
    log.RefreshStep(0);
    EXPECT_EQ(log.GetStepDoneWithLead(0), expected) << text;
  }
}

TEST(KernelLogFile, ModesAndCalculationTypes) {
  EXPECT_EQ(TKernelLogFile::CalcModeToStr(kcmFlow), "Flow");
  EXPECT_EQ(TKernelLogFile::CalcModeToStr(kcmAdvanced), "Advanced");
  EXPECT_EQ(TKernelLogFile::StrToCalcMode(""), kcmClassic);
  // Mode names are case-sensitive, unlike INI names: "flow" is unknown and falls back to classic.
  EXPECT_EQ(TKernelLogFile::StrToCalcMode("flow"), kcmClassic);
  EXPECT_EQ(TKernelLogFile::StrToCalcType("plastic"), 0);
  // The closing bracket without a partner is part of the text, and both directions have to agree
  // on it.
  EXPECT_EQ(TKernelLogFile::StrToCalcType("Consolidation EPP + SteadyState)"), 125);
  EXPECT_EQ(TKernelLogFile::CalcTypeToStr(125), "Consolidation EPP + SteadyState)");
  // An unknown code gives an empty text, just as an unknown text gives code 0 above.
  EXPECT_EQ(TKernelLogFile::CalcTypeToStr(11), "");
  // The round trip also proves the texts distinct: if two codes shared one, it could lead back to
  // only one of them.
  const int codes[] = {10, 15, 70, 71,  72,  73,  75,  76,  77,  78,  80,  81,  82,  83, 85,
                       86, 87, 88, 120, 121, 125, 126, 130, 140, 150, 250, 260, 270, 280};
  for (int code : codes) {
    const std::string text = TKernelLogFile::CalcTypeToStr(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_EQ(TKernelLogFile::StrToCalcType(text), code) << text;
  }
}

TEST(KernelLogFile, ErrorParameters) {
  TTempFolder folder;
  TKernelLogFile log(folder.File("data.log"), NoWaits());
  // The answer is the new item's index, or -1 for a name already present in any case. The refused
  // "NODE" takes no place, so the next item gets index 2.
  EXPECT_EQ(log.AddErrorParam("Node"), 0);
  EXPECT_EQ(log.AddErrorParam("two words"), 1);
  EXPECT_EQ(log.AddErrorParam("NODE"), -1);
  EXPECT_EQ(log.AddErrorParam("say \"hi\"|x"), 2);
  EXPECT_EQ(log.GetErrorParam(-1), "NO_PARAM");
  EXPECT_EQ(log.GetErrorParam(3), "NO_PARAM");
  EXPECT_EQ(log.GetErrorParam(1), "two words");
  // Items holding a blank, a quote or a bar are quoted, with inner quotes doubled. The bar in the
  // last item therefore does not split it when the text is read back.
  EXPECT_EQ(log.GetErrorParams(), "Node|\"two words\"|\"say \"\"hi\"\"|x\"");
  EXPECT_EQ(SplitErrorParams(log.GetErrorParams()), log.General().ErrorParams);
  // Blanks outside quotes separate items too.
  EXPECT_EQ(SplitErrorParams("a b| c|\"d e\""), (std::vector<std::string>{"a", "b", "c", "d e"}));
  // An empty text means no items, not one empty item.
  EXPECT_TRUE(SplitErrorParams("").empty());
}

TEST(KernelLogFile, AddAndRemoveStepsAsPythonReadsThem) {
  TTempFolder folder;
  const std::string name = folder.File("data.log");
  {
    // The scope ends this log before Python reads the file. Nothing here calls for a save, so the
    // steps must reach the disk without one.
    TKernelLogFile log(name, NoWaits());
    log.AddStep(0, 5, true);
    EXPECT_EQ(log.GetStepsCount(), 1);
    EXPECT_EQ(log.GetStepLeadNr(0), 5);
    log.AddStep(1, 6, false);
    log.AddStep(1, 7, true);  // an existing step is rewritten, not counted again
    EXPECT_EQ(log.GetStepsCount(), 2);
  }
  // By default configparser lowers key names and interprets percent signs; both are switched off
  // so that names and values show as written. Sorting the items makes the dump independent of the
  // order of keys.
  const std::string dump = RunPython(
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None); c.optionxform=str; c.read(sys.argv[1])\n"
      "for s in c.sections(): print(s, sorted(c[s].items()))",
      name);
  // The search texts stop short of the DateTime values, which are not checked. An ErrorCode of -1
  // is what a log holds when none was set.
  EXPECT_NE(dump.find("General [('CalcMode', ''), ('CalcType', ''), ('DateTime', '"), std::string::npos) << dump;
  EXPECT_NE(dump.find("('ErrorCode', '-1'), ('ErrorMsg', ''), ('ErrorParams', ''), ('StepsCount', '2'), "
                      "('Version', '0')]"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("Step000 [('DateTime', "), std::string::npos) << dump;
  EXPECT_NE(dump.find("('LeadFinished', 'True'), ('LeadNumber', '5')]"), std::string::npos) << dump;
  // Lead 7 with "True" can come only from the second AddStep for step 1; the first wrote 6 and
  // false.
  EXPECT_NE(dump.find("('LeadFinished', 'True'), ('LeadNumber', '7')]"), std::string::npos) << dump;

  // A new object has to learn of both steps from the file. The sections are then looked up through
  // a separate TIniFile, so the removal is proved on disk and not just in memory.
  TKernelLogFile log(name, NoWaits());
  log.RemoveAllSteps();
  EXPECT_EQ(log.GetStepsCount(), 0);
  EXPECT_FALSE(TIniFile(name).SectionExists("Step000"));
  EXPECT_FALSE(TIniFile(name).SectionExists("Step001"));
}

TEST(KernelLogFile, ReadsWhatPythonWrites) {
  TTempFolder folder;
  const std::string name = folder.File("py.log");
  // configparser puts blanks around the equals sign, so this also relies on names and values being
  // trimmed.
  const std::string output = RunPython(
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None); c.optionxform=str\n"
      "c[\"General\"]={\"Version\":\"3\",\"CalcMode\":\"Advanced\",\"CalcType\":\"GWF Transient\","
      "\"ErrorCode\":\"12\",\"ErrorMsg\":\"No convergence\",\"StepsCount\":\"1\",\"ErrorParams\":\"a|b\","
      "\"DateTime\":\"02-03-2025 04:05\"}\n"
      "c[\"Step000\"]={\"DateTime\":\"02-03-2025 04:05\",\"LeadNumber\":\"9\",\"LeadFinished\":\"False\"}\n"
      "c.write(open(sys.argv[1],\"w\"))",
      name);
  // Error output is merged in, so an empty answer means that Python ran without complaint.
  // Otherwise the checks below would be reading a missing or partial file.
  ASSERT_EQ(output, "");
  TKernelLogFile log(name, NoWaits());
  EXPECT_EQ(log.Version(), 3);
  EXPECT_EQ(log.CalcMode(), kcmAdvanced);
  EXPECT_EQ(TKernelLogFile::StrToCalcType(log.General().CalcType), 150);
  EXPECT_EQ(log.ErrorCode(), 12);
  EXPECT_EQ(log.ErrorMsg(), "No convergence");
  EXPECT_EQ(log.GetErrorParam(1), "b");
  log.RefreshStep(0);
  EXPECT_EQ(log.GetStepLeadNr(0), 9);
  EXPECT_FALSE(log.GetStepDoneWithLead(0));
}

TEST(KernelLogFile, ImplausibleStepCountsCostNothing) {
  TTempFolder folder;
  const std::string name = folder.File("data.log");
  // The count is the largest 32-bit integer while only one step section exists. Storage or loops
  // sized by the count would be ruinous here.
  WriteFileBytes(name, "[General]\nStepsCount=2147483647\n[Step005]\nLeadNumber=2\n");
  TKernelLogFile log(name, NoWaits());
  // HasStep goes by the count alone; the file has no section for this step.
  EXPECT_TRUE(log.HasStep(2000000000));
  log.RefreshStep(5);
  EXPECT_EQ(log.GetStepLeadNr(5), 2);
  log.RemoveAllSteps();
  EXPECT_EQ(log.GetStepsCount(), 0);
  EXPECT_FALSE(TIniFile(name).SectionExists("Step005"));

  // A negative count leaves no valid index, not even 0.
  WriteFileBytes(name, "[General]\nStepsCount=-5\n");
  TKernelLogFile negative(name, NoWaits());
  EXPECT_FALSE(negative.HasStep(0));
}

TEST(KernelLogFile, OpeningAnUnreadableLogFailsAfterItsAttempts) {
  TTempFolder folder;
  // A folder at the log's path makes every open attempt fail, so the constructor itself has to
  // throw, with the path in the message.
  std::filesystem::create_directory(folder.File("data.log"));
  try {
    TKernelLogFile log(folder.File("data.log"), NoWaits());
    FAIL() << "opened";
  } catch (const EInOutError& error) {
    EXPECT_NE(std::string(error.what()).find("data.log"), std::string::npos) << error.what();
  }
}

TEST(KernelLogFile, AFailedWriteAnswersFalseAndKeepsTheValues) {
  TTempFolder folder;
  // "blocker" is a plain file, so no file can exist or be created beneath it. Building the log
  // still succeeds, as for a missing file; only the save fails, and it reports that by its result
  // instead of an exception.
  WriteFileBytes(folder.File("blocker"), "");
  TKernelLogFile log(folder.File("blocker") + "/data.log", NoWaits());
  log.SetVersion(4);
  EXPECT_FALSE(log.SaveGeneral());
  EXPECT_EQ(log.Version(), 4);
}

}  // namespace
}  // namespace vrk::files
