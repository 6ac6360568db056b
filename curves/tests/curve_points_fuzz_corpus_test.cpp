// Replays the inputs the curve-point fuzzer kept (curves/fuzz/
// curve_points_corpus) through the same exercise, so that every fault it
// once found stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "curves/fuzz/curve_points_exercise.h"
#include "files/tests/test_support.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::curves {
namespace {

TEST(CurvePointsFuzzCorpus, EveryInputIsReadOrToldCleanly) {
  model::InitializeDataModelTexts();
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/curves/fuzz/curve_points_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 8u);
  files::testing::TTempFolder scratch;
  const std::string scratchFile = scratch.File("data.nsl");
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = files::testing::ReadFileBytes(input);
    EXPECT_TRUE(
        fuzz::ExerciseCurvePointFiles(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile));
  }
}

}  // namespace
}  // namespace vrk::curves
