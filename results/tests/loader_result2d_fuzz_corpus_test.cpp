// Replays the inputs the 2D step-result fuzzer kept and the reference
// project's step files through the same exercise, so that every fault it
// once found stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tests/test_support.h"
#include "results/fuzz/result2d_step_exercise.h"

namespace vrk::results {
namespace {

TEST(Result2DFuzzCorpus, EveryInputIsLoadedOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/results/fuzz/result2d_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 3u);
  files::testing::TTempFolder scratch;
  const std::string scratchFile = scratch.Path().string();
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = files::testing::ReadFileBytes(input);
    fuzz::ExerciseResult2DStep(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile);
    // Every truncation of a real step file is damage a reader must survive.
    for (std::size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 9})
      fuzz::ExerciseResult2DStep(reinterpret_cast<const std::uint8_t*>(bytes.data()), cut, scratchFile);
  }
}

}  // namespace
}  // namespace vrk::results
