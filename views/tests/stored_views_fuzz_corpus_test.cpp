// Replays the inputs the stored-views fuzzer kept (views/fuzz/
// stored_views_corpus) and the stored-views fixtures through the same
// exercise, so that every fault it once found stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tests/test_support.h"
#include "views/fuzz/stored_views_exercise.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::views {
namespace {

TEST(StoredViewsFuzzCorpus, EveryInputIsReadOrToldCleanly) {
  visualization::TVisualizationDataManager::Clear();
  fuzz::RegisterFuzzViewKind();
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {"/views/fuzz/stored_views_corpus", "/views/tests/data"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 10u);
  files::testing::TTempFolder scratch;
  const std::string scratchFile = scratch.File("data.SVS");
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = files::testing::ReadFileBytes(input);
    fuzz::ExerciseStoredViews(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile);
  }
  visualization::TVisualizationDataManager::Clear();
}

}  // namespace
}  // namespace vrk::views
