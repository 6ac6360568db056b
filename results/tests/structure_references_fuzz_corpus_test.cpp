// Replays the inputs the structure-reference fuzzer kept (a structure block
// of the wall's mesh damaged, opened under one call type) through the same
// exercise, so that every fault it once found stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tests/test_support.h"
#include "results/fuzz/structure_references_exercise.h"

namespace vrk::results {
namespace {

TEST(StructureReferencesFuzzCorpus, EveryInputIsLoadedWithItsNodesOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/results/fuzz/structure_references_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 6u);
  files::testing::TTempFolder scratch;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = files::testing::ReadFileBytes(input);
    EXPECT_NO_THROW(fuzz::ExerciseStructureReferences(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                      scratch.Path().string()));
  }
}

}  // namespace
}  // namespace vrk::results
