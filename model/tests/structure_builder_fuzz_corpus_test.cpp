// Replays the inputs the structure builder's fuzzer kept (model/fuzz/corpus)
// through the same exercise, so that every fault it once found stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/fuzz/structure_builder_exercise.h"

namespace vrk::model {
namespace {

TEST(StructureBuilderFuzzCorpus, EveryInputIsBuiltOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/model/fuzz/corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream file(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    fuzz::ExerciseStructureBuilder(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

}  // namespace
}  // namespace vrk::model
