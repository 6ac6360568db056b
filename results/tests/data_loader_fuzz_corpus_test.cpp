// Replays the inputs the data-loader fuzzer kept (one project file replaced
// by damaged bytes) through the same exercise, so that every fault it once
// found stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tests/test_support.h"
#include "results/fuzz/data_loader_exercise.h"

namespace vrk::results {
namespace {

TEST(DataLoaderFuzzCorpus, EveryInputIsLoadedOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/results/fuzz/data_loader_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 4u);
  files::testing::TTempFolder scratch;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = files::testing::ReadFileBytes(input);
    EXPECT_NO_THROW(fuzz::ExerciseDataLoader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                             scratch.Path().string()));
  }
}

}  // namespace
}  // namespace vrk::results
