#include "objectmodel/command_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "objectmodel/errors.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::objectmodel {
namespace {

// A parser over a fixed argument list instead of the process's own.
class TFixedParser : public TParametersParser {
 public:
  TFixedParser(TConstructionKey key, std::vector<std::string> arguments)
      : TParametersParser(key), FArguments(std::move(arguments)) {}

 protected:
  void ReadSourceParameters() override { FSourceParameters = FArguments; }

 private:
  std::vector<std::string> FArguments;
};

std::unique_ptr<TFixedParser> Parse(std::vector<std::string> arguments) {
  return TParametersParser::CreateParsed<TFixedParser>(std::move(arguments));
}

// A temporary folder with an existing project file, removed afterwards.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder =
        std::filesystem::temp_directory_path() / ("vrk_cmdline_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FFolder / "with blank");
    FProject = (FFolder / "with blank" / "Project One.P3DAT").string();
    std::ofstream(FProject) << "x";
    FXml = (FFolder / "view.Xml").string();
    std::ofstream(FXml) << "<a/>";
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }

  std::filesystem::path FFolder;
  std::string FProject;
  std::string FXml;
};

TEST_F(CommandLineTest, FixedArgumentListGivesTheKeyTable) {
  const auto parser = Parse({"@", "--Step=5", "--language=de", FProject, "--a=b=c", "--=x", "--", "--language=ja",
                             "-a=b", "a=b", "--flag", "--empty=", FXml});

  // Every "--" argument, in order, repeated keys included.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Step", "5"}, {"language", "de"}, {"a", "b=c"}, {"=x", ""},
      {"", ""},      {"language", "ja"}, {"flag", ""}, {"empty", ""}};
  std::vector<std::pair<std::string, std::string>> actual;
  for (const auto& entry : parser->ParameterKeyValues()) actual.emplace_back(entry.Key(), entry.Value());
  EXPECT_EQ(actual, expected);

  EXPECT_EQ(parser->ExistingFileNames(), (std::vector<std::string>{FProject, FXml}));
  ASSERT_EQ(parser->SourceParametersCount(), 13);
  EXPECT_EQ(parser->GetSourceParameter(0), "@");
  EXPECT_EQ(parser->GetSourceParameter(12), FXml);
  EXPECT_THROW(parser->GetSourceParameter(13), runtime::EIndexOutOfBounds);
  EXPECT_THROW(parser->GetSourceParameter(-1), runtime::EIndexOutOfBounds);

  // The first occurrence wins; keys ignore ASCII case.
  EXPECT_EQ(parser->GetParamValue("LANGUAGE", ""), "de");
  EXPECT_EQ(parser->GetParamValue("a", ""), "b=c");
  EXPECT_TRUE(parser->HasKey("=x"));
  EXPECT_TRUE(parser->HasKey("FLAG"));
  EXPECT_FALSE(parser->HasKey("-a"));
  EXPECT_EQ(parser->GetParamValue("flag", "dflt"), "dflt");
  EXPECT_EQ(parser->GetParamValue("missing", "dflt"), "dflt");
  EXPECT_EQ(parser->GetKeyValue("missing"), nullptr);
}

TEST_F(CommandLineTest, TypedLookupsFallBackToTheDefault) {
  struct Case {
    std::string argument;
    int intValue;
    double floatValue;
    int boolValue;  // -1: default (here 2 stands for "not a Boolean word")
  };
  const std::vector<Case> cases = {
      {"--Step=5", 5, 5.0, -1},       {"--step", -1, -1.5, -1},
      {"--step=x", -1, -1.5, -1},     {"--step=-12", -12, -12.0, -1},
      {"--step=2.5", -1, 2.5, -1},    {"--step=1e3", -1, 1000.0, -1},
      {"--step=3,5", -1, -1.5, -1},   {"--step=2147483648", -1, 2147483648.0, -1},
      {"--step=1", 1, 1.0, 1},        {"--step= yes ", -1, -1.5, 1},
      {"--step=OFF", -1, -1.5, 0},    {"--step=f", -1, -1.5, 0},
      {"--step=maybe", -1, -1.5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const auto parser = Parse({c.argument});
    EXPECT_EQ(parser->GetParamIntValue("STEP", -1), c.intValue);
    EXPECT_DOUBLE_EQ(parser->GetParamFloatValue("step", -1.5), c.floatValue);
    if (c.boolValue < 0) {
      EXPECT_TRUE(parser->GetParamBoolValue("step", true));
      EXPECT_FALSE(parser->GetParamBoolValue("step", false));
    } else {
      EXPECT_EQ(parser->GetParamBoolValue("step", false), c.boolValue == 1);
    }
  }
}

TEST_F(CommandLineTest, FileNameByExtensionIgnoresCaseAndDot) {
  const auto parser = Parse({"--x=1", FProject, FXml});
  EXPECT_EQ(parser->GetFileNameByExt("xml"), FXml);
  EXPECT_EQ(parser->GetFileNameByExt(".XML"), FXml);
  EXPECT_EQ(parser->GetFileNameByExt("p3dat"), FProject);
  EXPECT_EQ(parser->GetFileNameByExt("json"), "");
  EXPECT_EQ(Parse({"--x=1"})->GetFileNameByExt("xml"), "");
}

TEST(CommandLineSplitTest, QuotesJoinStretchesAndLonePairsAreSkipped) {
  struct Case {
    std::string text;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"prog  a\tb", {"prog", "a", "b"}},
      {"prog \"C:\\My Projects\\p.p3dat\" --x", {"prog", "C:\\My Projects\\p.p3dat", "--x"}},
      {"prog \"--name=a b\"", {"prog", "--name=a b"}},
      {"prog --name=\"a b\"", {"prog", "--name=a b"}},
      {"prog \"\" x", {"prog", "x"}},
      {"prog \"\"", {"prog"}},
      {"prog a\"\"b", {"prog", "ab"}},
      {"prog \"unterminated rest", {"prog", "unterminated rest"}},
      {"  ", {}},
      {std::string("a\x01"
                   "b\x1f"
                   "c"),
       {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitCommandLine(c.text), c.arguments);
  }
}

TEST(CommandLineSingletonTest, PublicConstructorRefusesAndGetParserIsShared) {
  try {
    TParametersParser parser;
    FAIL() << "constructor did not throw";
  } catch (const EVrkException& e) {
    EXPECT_STREQ(e.what(), "The parametes parser is supposed to behave like a singleton");
  }
  EXPECT_EQ(&TParametersParser::GetParser(), &TParametersParser::GetParser());
  // The process's own parser sees this test program's path as its executable.
  EXPECT_FALSE(TParametersParser::GetParser().ExeName().empty());
  EXPECT_TRUE(std::filesystem::exists(TParametersParser::GetParser().ExeName()));
}

// Installs a parser over fixed arguments for one test and restores the
// process's parser afterwards; also removes run-time values and toggle files.
class HiddenToggleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TParametersParser::InstallParser(std::move(FPrevious));
    for (const char* name : {"MPM_MODE", "VRK_TEST_TOGGLE_FILE", "VRK_TEST_TOGGLE_RACE"}) ClearHiddenSetting(name);
    for (const auto& file : FCreatedFiles) std::filesystem::remove(file);
  }
  void UseArguments(std::vector<std::string> arguments) {
    auto old = TParametersParser::InstallParser(Parse(std::move(arguments)));
    if (!FPrevious) FPrevious = std::move(old);
  }
  void CreateToggleFile(const std::string& name) {
    std::filesystem::create_directories(ToggleFolder());
    const std::string file = ToggleFolder() + name;
    std::ofstream(file) << "ignored";
    FCreatedFiles.push_back(file);
  }

  std::unique_ptr<TParametersParser> FPrevious;
  std::vector<std::string> FCreatedFiles;
};

TEST_F(HiddenToggleTest, CommandLineDecidesByBooleanWordBeforeTheFolder) {
  ASSERT_FALSE(ToggleFolder().empty());
  EXPECT_EQ(std::filesystem::path(ToggleFolder()).parent_path().filename(), "Toggles");
  CreateToggleFile("MPM_MODE");

  struct Case {
    std::vector<std::string> arguments;
    bool expected;
  };
  const std::vector<Case> cases = {
      {{"--MPM_MODE"}, true},
      {{"--mpm_mode=yes"}, true},
      {{"--MPM_MODE="}, true},
      {{"--MPM_MODE=maybe"}, true},
      {{"--MPM_MODE=Off"}, false},                // off although the folder holds the file
      {{"--MPM_MODE=0", "--MPM_MODE=1"}, false},  // first occurrence wins
      {{"--OTHER"}, true},                        // no key: the folder's file decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    UseArguments(c.arguments);
    EXPECT_EQ(HiddenSettingEnabled("MPM_MODE"), c.expected);
  }

  // Without key and without file the toggle is off; the file name is used as
  // given, its contents never read.
  UseArguments({});
  EXPECT_FALSE(HiddenSettingEnabled("VRK_TEST_TOGGLE_FILE"));
  CreateToggleFile("VRK_TEST_TOGGLE_FILE");
  EXPECT_TRUE(HiddenSettingEnabled("VRK_TEST_TOGGLE_FILE"));
  EXPECT_FALSE(HiddenSettingEnabled(""));  // the folder itself is no toggle
}

TEST_F(HiddenToggleTest, RunTimeValueWinsUntilCleared) {
  UseArguments({"--MPM_MODE"});
  CreateToggleFile("MPM_MODE");
  for (const char* spelling : {"MPM_MODE", "mpm_mode", "Mpm_Mode"}) {
    SCOPED_TRACE(spelling);
    SetHiddenSetting(spelling, false);
    EXPECT_FALSE(HiddenSettingEnabled("MPM_MODE"));
    EXPECT_EQ(RuntimeSettings().Snapshot().count("mpm_mode"), 1u);
    ClearHiddenSetting("MPM_MODE");
    EXPECT_TRUE(HiddenSettingEnabled("mpm_mode"));
  }
  UseArguments({"--MPM_MODE=no"});
  SetHiddenSetting("mpm_mode", true);
  EXPECT_TRUE(HiddenSettingEnabled("MPM_MODE"));
  EXPECT_TRUE(runtime::IsHiddenToggleOn("MPM_MODE"));  // the runtime asks through the installed hook
  ClearHiddenSetting("mPm_MoDe");
  EXPECT_FALSE(HiddenSettingEnabled("MPM_MODE"));
  EXPECT_FALSE(runtime::IsHiddenToggleOn("MPM_MODE"));
  EXPECT_FALSE(RuntimeSettings().Find("MPM_MODE").has_value());
}

// Scripts set toggles while task threads test them: the dictionary must stay
// consistent (run under ThreadSanitizer/AddressSanitizer to see a race).
TEST_F(HiddenToggleTest, ConcurrentReadersAndWriterStayConsistent) {
  UseArguments({"--VRK_TEST_TOGGLE_RACE=off"});
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<int> started{0};
  std::vector<std::thread> readers;
  constexpr int readerCount = 4;
  for (int t = 0; t < readerCount; ++t)
    readers.emplace_back([&] {
      bool first = true;
      do {
        (void)HiddenSettingEnabled("VRK_TEST_TOGGLE_RACE");
        ++reads;
        if (first) ++started;
        first = false;
      } while (!stop);
    });
  // The writes only test something while every reader is reading: on a
  // busy machine a thread may start long after it was made.
  while (started.load() < readerCount) std::this_thread::yield();
  for (int i = 0; i < 2000; ++i) {
    SetHiddenSetting("VRK_TEST_TOGGLE_RACE", (i % 2) == 0);
    SetHiddenSetting("vrk_test_toggle_other_" + std::to_string(i % 50), true);
    if (i % 3 == 0) ClearHiddenSetting("VRK_TEST_TOGGLE_RACE");
  }
  stop = true;
  for (auto& reader : readers) reader.join();
  for (int i = 0; i < 50; ++i) ClearHiddenSetting("vrk_test_toggle_other_" + std::to_string(i));
  EXPECT_GT(reads.load(), 0);
  SetHiddenSetting("VRK_TEST_TOGGLE_RACE", true);
  EXPECT_TRUE(HiddenSettingEnabled("VRK_TEST_TOGGLE_RACE"));
}

}  // namespace
}  // namespace vrk::objectmodel
