// Replays the inputs the 2D input and mesh file fuzzers kept, and the
// reference projects' files, through the same exercises, so that every
// fault they once found stays fixed.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/fuzz/mesh_2d_exercise.h"
#include "results/tests/loader_2d_files.h"

namespace vrk::results {
namespace {

namespace fs = std::filesystem;

// Feeds the stored fuzzer inputs and the matching file of two reference projects to the exercise
// functions, one file at a time. LoaderCorpus gathers and sorts the paths, as directory order is
// unspecified, and ReplayLoaderCorpus hands over the bytes with a scratch folder.
std::vector<fs::path> LoaderCorpus(const char* corpus, const char* fixtureFile) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(fs::path(VRK_SOURCE_DIR) / "results/fuzz" / corpus))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  for (const char* project : {"footing2d", "footing2d-15text"})
    inputs.push_back(fs::path(VRK_TEST_DATA_DIR) / project / "footing2d.v2dxdat" / fixtureFile);
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

template <class TExercise>
void ReplayLoaderCorpus(const std::vector<fs::path>& inputs, TExercise exercise) {
  // One scratch folder serves the whole run, so inputs share it in sorted order.
  testing2d::TLoader2DFolder scratch;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    exercise(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratch.Path().string());
  }
}

TEST(LoaderFuzzCorpus, EveryInputFileIsLoadedOrRefusedCleanly) {
  const auto inputs = LoaderCorpus("inp_corpus", "data.inp");
  // Two paths come from the reference projects regardless of the corpus, so four means at least
  // two stored inputs.
  ASSERT_GE(inputs.size(), 4u);
  ReplayLoaderCorpus(inputs, fuzz::ExerciseInputFile);
}

TEST(LoaderFuzzCorpus, EveryMeshFileIsLoadedOrRefusedCleanly) {
  const auto inputs = LoaderCorpus("msh_corpus", "data.msh");
  // Here three means at least one stored input beside the two project files.
  ASSERT_GE(inputs.size(), 3u);
  ReplayLoaderCorpus(inputs, fuzz::ExerciseMeshFile);
}

}  // namespace
}  // namespace vrk::results
