// Replays the inputs the plot annotations fuzzer kept (plot/fuzz/
// plot_annotations_corpus) through the same exercise, so that every fault
// it once found stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tests/test_support.h"
#include "plot/fuzz/plot_annotations_exercise.h"

namespace vrk::plot {
namespace {

TEST(PlotAnnotationsFuzzCorpus, EveryInputIsReadOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/plot/fuzz/plot_annotations_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 8u);
  files::testing::TTempFolder scratch;
  const std::string scratchFile = scratch.File("data.ant");
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = files::testing::ReadFileBytes(input);
    fuzz::ExercisePlotAnnotations(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile);
  }
}

}  // namespace
}  // namespace vrk::plot
