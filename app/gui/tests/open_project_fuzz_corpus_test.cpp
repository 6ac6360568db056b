// Replays the inputs of the main window's open-path fuzzer (one file of a
// copy of footing2d replaced by damaged bytes, opened by a drop, every
// phase chosen, closed): the damages users met and the fuzzer found stay
// answered in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/gui/fuzz/open_project_exercise.h"
#include "files/tests/test_support.h"

namespace vrk::app {
namespace {

TEST(OpenProjectFuzzCorpus, EveryInputIsOpenedOrRefusedInOrder) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/app/gui/fuzz/open_project_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 10u);
  files::testing::TTempFolder scratch;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = files::testing::ReadFileBytes(input);
    EXPECT_EQ(fuzz::ExerciseOpenProject(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                        scratch.Path().string()),
              "");
  }
}

}  // namespace
}  // namespace vrk::app
