// Result-quantity lists and the user-formula file: what Python's XML parser
// and xmllint make of the files we write, and how damaged or missing files
// and failed writes are handled.

#include "files/calculated_results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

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

TEST_F(CalculatedResultsTest, TheGlobalFileLivesInTheUserSettingsFolder) {
  ::setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
  EXPECT_EQ(TCalculatedResults::GetGlobalFilename(), FFolder.Path().string() + "/Gorvan/Output/GlobalCalcDB.XML");
  EXPECT_TRUE(std::filesystem::is_directory(FFolder.File("Gorvan/Output")));
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vrk::files
