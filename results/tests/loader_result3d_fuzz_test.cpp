// Replays the inputs the 3D step-result loader fuzzer keeps
// (results/fuzz/result3d_corpus) and the step and water files of the footing3d
// fixture through the same exercise, so that every fault it once found
// stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tests/test_support.h"
#include "results/fuzz/result3d_loader_exercise.h"

namespace vrk::results::loader3d_fuzz_test {

TEST(Result3DLoaderFuzzCorpus, EveryInputIsReadOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/results/fuzz/result3d_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  const std::filesystem::path fixture = std::string(VRK_TEST_DATA_DIR) + "/footing3d/footing3d.v3ddat";
  for (const char* name : {"data.000", "data.004", "data.w01"}) inputs.push_back(fixture / name);
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 6u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    files::testing::TTempFolder scratch;
    const std::string bytes = files::testing::ReadFileBytes(input);
    fuzz::ExerciseResult3DLoader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                 scratch.Path().string());
  }
}

}  // namespace vrk::results::loader3d_fuzz_test
