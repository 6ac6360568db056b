// The result groups that quantities need, against a table of all 654
// quantities written out independently of the code's table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "results/store/result_groups.h"

namespace vrk::results {
namespace {

using namespace vrk::model;

TEST(ResultGroupsTest, EveryQuantityNeedsTheGroupsOfTheTable) {
  std::ifstream file(VRK_TEST_DATA_DIR "/result_groups_of_contour_types.tsv");
  ASSERT_TRUE(file) << "missing table";
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    int ordinal = 0;
    std::string groups;
    in >> ordinal;
    std::getline(in >> std::ws, groups);
    TResultGroupSet expected;
    std::istringstream list(groups);
    for (std::string item; std::getline(list, item, ',');)
      if (!item.empty()) expected.Include(static_cast<TResultGroup>(std::stoi(item)));
    EXPECT_EQ(ResultGroupsOf(static_cast<TContourType>(ordinal)).Bits(), expected.Bits()) << "ordinal " << ordinal;
    ++rows;
  }
  EXPECT_EQ(rows, 654);
}

TEST(ResultGroupsTest, ListsAreUnitedAndBadOrdinalsRaise) {
  EXPECT_TRUE(CreateContourList({}).Empty());
  EXPECT_EQ(CreateContourList({ctSigxxT}),
            (TResultGroupSet{rgStresses, rgEffectiveSaturation, rgSteadyPorePressure, rgExcessPorePressure}));
  EXPECT_EQ(CreateContourList({ctEpsxx}), (TResultGroupSet{rgTotalDisplacements, rgTotalStrains}));
  EXPECT_TRUE(CreateContourList({ctX, ctNone}).Empty());
  EXPECT_EQ(CreateContourList({ctUx, ctTemperature, ctUy}), (TResultGroupSet{rgTotalDisplacements, rgTemperature}));
  const std::vector<TContourType> withBad{ctUx, static_cast<TContourType>(654)};
  try {
    CreateContourList(withBad);
    FAIL() << "no exception";
  } catch (const runtime::ERuntimeError& error) {
    EXPECT_STREQ(error.what(), "CreateContourList: Unsupported Type: 654");
  }
}

TEST(ResultGroupsTest, SetOperations) {
  const TResultGroupSet a{rgStresses, rgHydraulicGradient};
  const TResultGroupSet b{rgStresses, rgTotalDisplacements};
  EXPECT_EQ(a - b, TResultGroupSet{rgHydraulicGradient});
  EXPECT_EQ((a + b).Groups(), (std::vector<TResultGroup>{rgTotalDisplacements, rgStresses, rgHydraulicGradient}));
  EXPECT_TRUE(a.Contains(rgHydraulicGradient));
  EXPECT_FALSE(a.Contains(rgTotalDisplacements));
}

}  // namespace
}  // namespace vrk::results
