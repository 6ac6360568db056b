// The calculation-control file loader over small block files (defaults of
// missing blocks, the two size checks) and the user soil-model parameter
// file (tabs, empty lines, a missing file).

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "files/tests/material_file_test_support.h"
#include "model/phases/calculation_settings.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/sf4_loader.h"
#include "results/loaders/udsm_param_file_reader.h"

namespace vrk::results {
namespace {

using files::testing::TMaterialFileWriter;

// The tests write small files into a temporary folder, run a loader on them against a data model,
// and compare what the model then holds, along with the error text for the calculation-control
// file. DeformIntegers fills the integer block that two of those tests share: with 30 values the
// loader accepts it, with 29 it reports a wrong size. Both lengths carry the same nonzero entries,
// so a short block that was applied anyway would show in the settings. The user-parameter tests
// read their file through one reader call and then list the model's declarations.
std::vector<std::int32_t> DeformIntegers(int count) {
  std::vector<std::int32_t> values(static_cast<std::size_t>(count), 0);
  // Index 28 is the highest one written, so 29 values is the smallest block that can take the
  // entries; a shorter one stays all zero.
  if (count > 28) {
    values[5] = 1;
    values[6] = 2;
    values[9] = -250;  // the kernel's sign for "no user limit"
    values[23] = 1;
    values[28] = -1;
  }
  return values;
}

// Each test gets its own folder and model, but several LoadWritten calls within one test share
// them and overwrite the same file.
class SF4LoaderTest : public ::testing::Test {
 protected:
  // Loads the written file into a fresh model; answers Load.
  bool LoadWritten(TMaterialFileWriter& writer) {
    const std::string fileName = FFolder.File("data.SF4");
    writer.Save(fileName);
    TSF4Loader loader(fileName, FModel);
    const bool loaded = loader.Load();
    // The loader ends with this function, so its text is kept in the fixture for the test to
    // compare.
    FErrors = loader.ErrorText();
    return loaded;
  }
  files::testing::TTempFolder FFolder;
  TDataModel FModel{nullptr, nullptr};
  std::string FErrors;
};

TEST_F(SF4LoaderTest, ReadsEveryBlockIntoTheSettings) {
  TMaterialFileWriter writer;
  // The step count is the fourth integer, here 17; a block of three has no such entry.
  writer.Integers("CALSTEP", {0, 0, 0, 17});
  // MinIter and MaxIter come from indexes 5 and 6, here 6 and 15.
  writer.Integers("CALCTRL", {60, 1, 0, 0, 0, 6, 15});
  writer.Integers("SOLVERS", {1, 8});
  writer.Integers("DEFORM_", DeformIntegers(30));
  writer.Doubles("DEFORM_", {1.2, 0.01});
  // Fifteen values are accepted and fourteen are not. All are equal, so the test does not pin
  // which entry gives SubStepCount.
  writer.Integers("DYNAMIC", std::vector<std::int32_t>(15, 7));
  ASSERT_TRUE(LoadWritten(writer)) << FErrors;
  const model::TCalcInfo& info = FModel.CalcInfo();
  EXPECT_EQ(FModel.NStep(), 17);
  EXPECT_EQ(info.MaxNIter, 60);
  EXPECT_EQ(info.ArcLengthControl, 1);
  EXPECT_EQ(info.MinIter, 6);
  EXPECT_EQ(info.MaxIter, 15);
  EXPECT_EQ(info.SolverType, model::stPardiso);
  EXPECT_EQ(info.MaximumCPUs, 8);
  EXPECT_TRUE(info.UseUpdatedWaterPressures);
  EXPECT_TRUE(info.IgnoreUndrainedBehavior);
  EXPECT_EQ(info.MaxStepCount, 250);
  EXPECT_TRUE(info.IgnoreSuction);
  EXPECT_TRUE(info.IgnoreUndrainedActivatedClusters);
  EXPECT_DOUBLE_EQ(info.RelaxationFactor, 1.2);
  EXPECT_DOUBLE_EQ(info.TolError, 0.01);
  EXPECT_EQ(info.SubStepCount, 7);
}

TEST_F(SF4LoaderTest, MissingBlocksGiveTheDefaults) {
  // Values other than the defaults are set first: the solver must survive a missing block, while
  // the tolerance must be reset to 0.
  FModel.CalcInfo().SolverType = model::stTarvel;
  FModel.CalcInfo().TolError = 5.0;
  TMaterialFileWriter writer;
  writer.Integers("CALSTEP", {0, 0, 0});  // too short counts as missing
  ASSERT_TRUE(LoadWritten(writer)) << FErrors;
  const model::TCalcInfo& info = FModel.CalcInfo();
  EXPECT_EQ(FModel.NStep(), -1);
  EXPECT_EQ(info.MaxNIter, 1000);
  EXPECT_EQ(info.ArcLengthControl, -1);
  EXPECT_EQ(info.MinIter, -1);
  EXPECT_EQ(info.MaxIter, -1);
  EXPECT_EQ(info.SolverType, model::stTarvel);
  EXPECT_EQ(info.TolError, 0.0);
  EXPECT_EQ(info.RelaxationFactor, 0.0);
}

TEST_F(SF4LoaderTest, ShortBlocksAreReportedAndTheRestIsStillRead) {
  TMaterialFileWriter writer;
  writer.Integers("DEFORM_", DeformIntegers(29));
  writer.Doubles("DEFORM_", {0.5, 0.02});
  writer.Integers("DYNAMIC", std::vector<std::int32_t>(14, 3));
  EXPECT_FALSE(LoadWritten(writer));
  // The integer and real parts of DEFORM_ are checked separately: the short integer part is
  // reported, yet 0.5 and 0.02 are still read from the real part.
  EXPECT_EQ(FErrors, "Wrong size of SNN.DEFORM_I\r\nWrong size of SNN.DYNAMICI\r\n");
  const model::TCalcInfo& info = FModel.CalcInfo();
  EXPECT_FALSE(info.UseUpdatedWaterPressures);
  EXPECT_EQ(info.MaxStepCount, 0);
  EXPECT_DOUBLE_EQ(info.RelaxationFactor, 0.5);
  EXPECT_DOUBLE_EQ(info.TolError, 0.02);
  EXPECT_EQ(info.SubStepCount, 0);
}

TEST_F(SF4LoaderTest, BadValuesBecomeMessagesNotCrashes) {
  struct Case {
    const char* Name;
    std::function<void(TMaterialFileWriter&)> Write;
    const char* Message;
  };
  // Each case writes a single block, so the message can only come from that block or from one that
  // is absent.
  const Case cases[] = {
      {"one relaxation value", [](TMaterialFileWriter& w) { w.Doubles("DEFORM_", {0.5}); }, "SNN.DEFORM_R"},
      {"unknown solver",
       [](TMaterialFileWriter& w) {
         w.Integers("SOLVERS", {9, 1});
       },
       "SNN.SOLVERSI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMaterialFileWriter writer;
    c.Write(writer);
    EXPECT_FALSE(LoadWritten(writer));
    EXPECT_NE(FErrors.find(c.Message), std::string::npos) << FErrors;
  }
}

TEST_F(SF4LoaderTest, MissingFileIsOneMessageLine) {
  TSF4Loader loader(FFolder.File("none.SF4"), FModel);
  EXPECT_FALSE(loader.Load());
  EXPECT_EQ(loader.Errors().Lines().size(), 1U);
}

class UDSMParamFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& bytes) {
    std::ofstream out(FFileName, std::ios::binary);
    out << bytes;
  }
  std::vector<model::TStateParameterRec> Declared() {
    std::vector<model::TStateParameterRec> declared;
    const TStateParameterDeclarations& declarations = FModel.StateParameters().Declarations();
    for (int i = 0; i < declarations.GetCount(); ++i) declared.push_back(declarations.GetItems(i));
    return declared;
  }
  // Must stay declared before FFileName, whose initializer calls it; members are initialized in
  // declaration order.
  files::testing::TTempFolder FFolder;
  std::string FFileName = FFolder.File("data.udsmoutput");
  TDataModel FModel{nullptr, nullptr};
};

TEST_F(UDSMParamFileTest, LinesGiveNamesUnitsAndIndexes) {
  // CR LF line ends, an empty line, a name with a space, a second tab.
  Write("Void ratio\r\n\r\nStress\tkN/m2\r\nTwo tabs\tunit\tmore\r\nlast");
  TUDSMParamFileReader().Execute(FFileName, FModel);
  const std::vector<model::TStateParameterRec> declared = Declared();
  ASSERT_EQ(declared.size(), 5U);
  // A line is split at its first tab only, so "unit\tmore" stays whole as the units. The empty
  // line takes index 1, which moves Stress to 2, and the last line counts without a line end.
  const std::vector<std::tuple<std::string, std::string, int>> expected = {
      {"Void ratio", "", 0}, {"", "", 1}, {"Stress", "kN/m2", 2}, {"Two tabs", "unit\tmore", 3}, {"last", "", 4}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(declared[i].Name, std::get<0>(expected[i])) << i;
    EXPECT_EQ(declared[i].Units, std::get<1>(expected[i])) << i;
    EXPECT_EQ(declared[i].Index, std::get<2>(expected[i])) << i;
  }
}

TEST_F(UDSMParamFileTest, MissingFileKeepsEarlierDeclarations) {
  Write("Alpha\tm");
  TUDSMParamFileReader().Execute(FFileName, FModel);
  // A second reader on the same model shows that a missing file neither throws nor clears the
  // list.
  TUDSMParamFileReader().Execute(FFolder.File("other.udsmoutput"), FModel);
  ASSERT_EQ(Declared().size(), 1U);
  EXPECT_EQ(Declared()[0].Name, "Alpha");
}

}  // namespace
}  // namespace vrk::results
