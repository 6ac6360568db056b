// Result-quantity lists and the user-formula file: what Python's XML parser
// and xmllint make of the files we write, and how damaged or missing files
// and failed writes are handled.

#include "files/calculated_results.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "files/files_errors.h"
#include "files/tests/test_support.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::files {
namespace {

using model::ctNone;
using model::ctUtot;
using model::ctUx;
using testing::ReadFileBytes;
using testing::TTempFolder;
using testing::WriteFileBytes;

std::string RunCommand(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "(cannot run)";
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = ::pclose(pipe);
  return status == 0 ? output : output + "(exit " + std::to_string(status) + ")";
}

TEST(ContourTypeList, ExtendedListsNeverShareItems) {
  auto source = std::make_unique<TExtendedContourTypeList>();
  source->Add(std::make_unique<TExtendedContourType>(ctUx, 2));
  TExtendedContourTypeList copy;
  copy.Assign(source.get());
  source.reset();
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy[0].ContourType, ctUx);
  EXPECT_EQ(copy[0].ParamIndex, 2);
}

class CalculatedResultsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetToggle(true); }
  void TearDown() override { runtime::SetHiddenToggleQuery({}); }
  static void SetToggle(bool on) {
    runtime::SetHiddenToggleQuery([on](std::string_view name) { return on && name == "FORMULA_EDITOR"; });
  }
  static TCalculatedResults Sample() {
    TCalculatedResults results;
    auto doubled = std::make_unique<TCalculatedResult>();
    doubled->Description = "Twice <Utot> & more";
    doubled->Units = "m";
    doubled->Formula = "2*A";
    doubled->Enabled = true;
    doubled->Variables.Add(std::make_unique<TExtendedContourType>(ctUtot, 0));
    doubled->Variables.Add(std::make_unique<TExtendedContourType>(ctUx, 3));
    results.Add(std::move(doubled));
    auto constant = std::make_unique<TCalculatedResult>();
    constant->Description = "One";
    constant->Formula = "1";
    results.Add(std::move(constant));
    return results;
  }
  TTempFolder FFolder;
};

TEST_F(CalculatedResultsTest, WrittenFileReadsBackAndParsesWithIndependentTools) {
  const std::string name = FFolder.File("GlobalCalcDB.XML");
  Sample().SaveToFile(name);
  EXPECT_EQ(RunCommand("xmllint --noout '" + name + "'"), "");
  EXPECT_EQ(RunCommand("python3 -c 'import sys,xml.etree.ElementTree as E\n"
                       "r=E.parse(sys.argv[1]).getroot()\n"
                       "for c in r: print(c.find(\"Description\").text, c.find(\"Formula\").text,"
                       " [(v.find(\"ContourType\").text, v.find(\"Index\").text) for v in c.find(\"Variables\")])' '" +
                       name + "'"),
            "Twice <Utot> & more 2*A [('7', '0'), ('4', '3')]\nOne 1 []\n");

  TCalculatedResults loaded;
  loaded.LoadFromFile(name);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded[0].Description, "Twice <Utot> & more");
  EXPECT_EQ(loaded[0].Units, "m");
  EXPECT_FALSE(loaded[0].Enabled);
  ASSERT_EQ(loaded[0].Variables.Count(), 2);
  EXPECT_EQ(loaded[0].Variables[1].ContourType, ctUx);
  EXPECT_EQ(loaded[0].Variables[1].ParamIndex, 3);
  EXPECT_EQ(loaded[1].Variables.Count(), 0);
}

TEST_F(CalculatedResultsTest, ReadingToleratesMissingPartsAndRefusesDamage) {
  const std::string name = FFolder.File("GlobalCalcDB.XML");
  WriteFileBytes(name,
                 "<CalculatedResults><CalculatedResult><Formula>A+B</Formula><Variables>"
                 "<Variable><Index>4</Index></Variable><Variable><ContourType>9999</ContourType></Variable>"
                 "</Variables></CalculatedResult></CalculatedResults>");
  TCalculatedResults results;
  results.LoadFromFile(name);
  ASSERT_EQ(results.Count(), 1);
  EXPECT_EQ(results[0].Description, "");
  EXPECT_EQ(results[0].Formula, "A+B");
  ASSERT_EQ(results[0].Variables.Count(), 2);
  EXPECT_EQ(results[0].Variables[0].ContourType, ctNone);
  EXPECT_EQ(results[0].Variables[0].ParamIndex, 4);
  EXPECT_EQ(results[0].Variables[1].ContourType, ctNone);

  WriteFileBytes(name, "<CalculatedResults><CalculatedResult>");
  results.LoadFromFile(name);
  EXPECT_EQ(results.Count(), 0);
  results.LoadFromFile(FFolder.File("absent.XML"));
  EXPECT_EQ(results.Count(), 0);
}

TEST_F(CalculatedResultsTest, WithoutTheToggleNothingIsReadOrWritten) {
  const std::string name = FFolder.File("GlobalCalcDB.XML");
  Sample().SaveToFile(name);
  const std::string before = ReadFileBytes(name);
  SetToggle(false);
  TCalculatedResults results;
  results.LoadFromFile(name);
  EXPECT_EQ(results.Count(), 0);
  TCalculatedResults().SaveToFile(name);
  EXPECT_EQ(ReadFileBytes(name), before);
}

TEST_F(CalculatedResultsTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  const std::string name = FFolder.File("GlobalCalcDB.XML");
  Sample().SaveToFile(name);
  const std::string before = ReadFileBytes(name);
  WriteFileBytes(FFolder.File("blocker"), "");
  EXPECT_THROW(Sample().SaveToFile(FFolder.File("blocker") + "/GlobalCalcDB.XML"), EFCreateError);
  EXPECT_EQ(ReadFileBytes(name), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder.Path()), {}), 2);
}

// Thousands of damaged files made from a good one: every cut of it, bytes
// changed at random places (a fixed seed), deep nesting and huge sizes.
// None may crash or hang; a file that is not well-formed gives no formula at
// all, never the part read before the damage.
TEST_F(CalculatedResultsTest, DamagedFilesGiveAllOrNothing) {
  const std::string name = FFolder.File("GlobalCalcDB.XML");
  Sample().SaveToFile(name);
  const std::string good = ReadFileBytes(name);
  const std::size_t rootEnd = good.find("</CalculatedResults>") + std::string("</CalculatedResults>").size();
  ASSERT_GT(rootEnd, 100u);
  const auto count = [&](const std::string& bytes) {
    WriteFileBytes(name, bytes);
    TCalculatedResults results;
    results.LoadFromFile(name);
    return results.Count();
  };
  int cases = 0;
  // Every cut: only a file that keeps its whole root reads, and then whole.
  for (std::size_t length = 0; length <= good.size(); ++length, ++cases) {
    const int read = count(good.substr(0, length));
    if (read != (length >= rootEnd ? 2 : 0)) ADD_FAILURE() << "cut at " << length << " of " << good.size();
  }
  // Changed bytes: all or nothing, never more than the file holds.
  std::mt19937 random(20270102);
  const char replacements[] = {'<', '>', '/', '&', '"', '\0', '\xff', 'x', ' '};
  for (int i = 0; i < 3000; ++i, ++cases) {
    std::string bytes = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) bytes[random() % bytes.size()] = replacements[random() % sizeof replacements];
    const int read = count(bytes);
    if (read < 0 || read > 2) ADD_FAILURE() << "case " << i << " read " << read;
  }
  // Deep nesting below the root, a result and its variables.
  const auto nested = [](int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  const std::string deep = nested(200000, "<Formula>deep</Formula>");
  EXPECT_EQ(count("<CalculatedResults>" + deep + "</CalculatedResults>"), 1);
  ++cases;
  WriteFileBytes(name, "<CalculatedResults><CalculatedResult><Variables>" + nested(200000, "") + "</Variables>" + deep +
                           "</CalculatedResult></CalculatedResults>");
  {
    TCalculatedResults results;
    results.LoadFromFile(name);
    ASSERT_EQ(results.Count(), 1);
    EXPECT_EQ(results[0].Formula, "deep");
    EXPECT_EQ(results[0].Variables.Count(), 1);
  }
  ++cases;
  EXPECT_EQ(count("<CalculatedResults>" + nested(200000, "") + ""), 0) << "unclosed";
  ++cases;
  // Huge sizes: a 16 MB text, 100000 results, 100000 variables, numbers
  // beyond every integer.
  const std::string big(16u << 20, 'd');
  WriteFileBytes(name, "<CalculatedResults><CalculatedResult><Description>" + big +
                           "</Description></CalculatedResult></CalculatedResults>");
  {
    TCalculatedResults results;
    results.LoadFromFile(name);
    ASSERT_EQ(results.Count(), 1);
    EXPECT_EQ(results[0].Description.size(), big.size());
  }
  std::string many = "<CalculatedResults>";
  for (int i = 0; i < 100000; ++i) many += "<CalculatedResult><Formula>1</Formula></CalculatedResult>";
  EXPECT_EQ(count(many + "</CalculatedResults>"), 100000);
  std::string variables = "<CalculatedResults><CalculatedResult><Variables>";
  for (int i = 0; i < 100000; ++i)
    variables +=
        "<Variable><ContourType>99999999999999999999</ContourType><Index>-99999999999999999999</Index>"
        "</Variable>";
  WriteFileBytes(name, variables + "</Variables></CalculatedResult></CalculatedResults>");
  {
    TCalculatedResults results;
    results.LoadFromFile(name);
    ASSERT_EQ(results.Count(), 1);
    ASSERT_EQ(results[0].Variables.Count(), 100000);
    EXPECT_EQ(results[0].Variables[99999].ContourType, ctNone) << "no quantity of that number";
  }
  cases += 3;
  EXPECT_GT(cases, 3000);
}

// A pipe or a folder of that name is no file of formulas: it is not even
// opened (a pipe would hold the program's start until someone writes).
TEST_F(CalculatedResultsTest, OnlyAPlainFileIsOpened) {
  const std::string name = FFolder.File("GlobalCalcDB.XML");
  ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
  // Stands in for a writer: it finds out whether anyone has the pipe open
  // for reading, and lets a reader that did go on (end of file).
  std::atomic<bool> done{false}, readerSeen{false};
  std::thread writer([&] {
    while (!done) {
      const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        readerSeen = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  TCalculatedResults results;
  results.Add(std::make_unique<TCalculatedResult>());
  EXPECT_EQ(results.LoadFromFile(name), "it is not a plain file");
  done = true;
  writer.join();
  EXPECT_FALSE(readerSeen);
  EXPECT_EQ(results.Count(), 0);
  std::filesystem::remove(name);
  std::filesystem::create_directory(name);
  EXPECT_EQ(results.LoadFromFile(name), "it is not a plain file");
  EXPECT_EQ(results.Count(), 0);
}

// A file over the bound is not read at all (the reader would hold several
// times its size), and says so; one up to the bound is read whole. The
// large files are sparse: nothing of them is on the disk.
TEST_F(CalculatedResultsTest, AFileOverTheBoundIsNotReadAndSaysWhy) {
  const std::string name = FFolder.File("GlobalCalcDB.XML");
  Sample().SaveToFile(name);
  const std::string sound = ReadFileBytes(name);
  TCalculatedResults results;
  EXPECT_EQ(results.LoadFromFile(name), "");
  EXPECT_EQ(results.Count(), 2);
  const struct {
    std::uintmax_t Size;
    std::uintmax_t Bound;
    std::string Answer;
  } cases[] = {
      {std::uintmax_t{200} << 20, TCalculatedResults::kMaxFileBytes,
       "it holds 209715200 bytes; at most 33554432 are read"},
      {TCalculatedResults::kMaxFileBytes + 1, TCalculatedResults::kMaxFileBytes,
       "it holds 33554433 bytes; at most 33554432 are read"},
      {sound.size() + 1, sound.size(),
       "it holds " + std::to_string(sound.size() + 1) + " bytes; at most " + std::to_string(sound.size()) +
           " are read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    WriteFileBytes(name, sound);
    std::filesystem::resize_file(name, c.Size);
    results.Add(std::make_unique<TCalculatedResult>());
    EXPECT_EQ(results.LoadFromFile(name, c.Bound), c.Answer);
    EXPECT_EQ(results.Count(), 0);
  }
  // Blank lines after the formulas up to the bound: read.
  WriteFileBytes(name, sound + std::string(TCalculatedResults::kMaxFileBytes - sound.size(), '\n'));
  EXPECT_EQ(results.LoadFromFile(name), "");
  EXPECT_EQ(results.Count(), 2);
  // The answer names why a file is not read; without the toggle nothing is.
  WriteFileBytes(name, sound.substr(0, sound.size() / 2));
  EXPECT_NE(results.LoadFromFile(name).find(" at offset "), std::string::npos);
  EXPECT_EQ(results.Count(), 0);
  SetToggle(false);
  EXPECT_EQ(results.LoadFromFile(name), "");
}

TEST_F(CalculatedResultsTest, TheGlobalFileLivesInTheUserSettingsFolder) {
  ::setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
  EXPECT_EQ(TCalculatedResults::GetGlobalFilename(), FFolder.Path().string() + "/Gorvan/Output/GlobalCalcDB.XML");
  EXPECT_TRUE(std::filesystem::is_directory(FFolder.File("Gorvan/Output")));
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vrk::files
