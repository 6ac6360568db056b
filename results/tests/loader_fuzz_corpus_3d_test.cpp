// Replays the inputs the fuzzers of the 3D input, mesh and frame loaders
// kept (results/fuzz/*_corpus) through the same exercises, so that every
// fault they once found stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "results/fuzz/mesh3d_loaders_exercise.h"
#include "results/tests/loader_block_files.h"

namespace vrk::results {
namespace {

using TLoader3DExercise = void (*)(const std::uint8_t*, std::size_t, const std::string&);

void ReplayLoaderCorpus3D(const char* corpus, TLoader3DExercise exercise, const char* extension) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/results/fuzz/" + corpus))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  loader_files::TScratchFolder scratch;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream file(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    exercise(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
             scratch.File(std::string("input") + extension));
  }
}

TEST(LoaderFuzzCorpus3D, EveryInputIsLoadedOrRefusedCleanly) {
  ReplayLoaderCorpus3D("zin_corpus", fuzz::ExerciseZinLoader, ".zin");
  ReplayLoaderCorpus3D("zms_corpus", fuzz::ExerciseZmsLoader, ".zms");
  ReplayLoaderCorpus3D("fsd_corpus", fuzz::ExerciseFsdLoader, ".fsd");
}

// The small seeds are sound files, so that the fuzzers start from inputs
// that reach every reader.
TEST(LoaderFuzzCorpus3D, TheSmallSeedsLoad) {
  const std::string fuzz = std::string(VRK_SOURCE_DIR) + "/results/fuzz/";
  TDataModel model(nullptr, nullptr);
  model.SetIs3D(true);
  model.SetCallType(model::TCallType::GeneratedMesh);
  TZinLoader input(fuzz + "zms_corpus/seed-small.zms", model);
  ASSERT_TRUE(input.Load()) << input.ErrorText();
  TZmsLoader mesh(fuzz + "zms_corpus/seed-small.zms", model);
  ASSERT_TRUE(mesh.Load()) << mesh.ErrorText();
  EXPECT_EQ(model.SoilElementList().Count(), 2);
  EXPECT_EQ(model.ContractionNodes(), (std::vector<std::int32_t>{5, 7}));
  EXPECT_EQ(model.EmbeddedPileBuildList().size(), 2u);
  EXPECT_TRUE(model.GetStructureExists(model::fsPointLoad));

  TDataModel frames(nullptr, nullptr);
  TFsdLoader frameLoader(fuzz + "fsd_corpus/seed-small.fsd", frames);
  ASSERT_TRUE(frameLoader.Load()) << frameLoader.ErrorText();
  EXPECT_EQ(frames.Frames().size(), 2u);
}

}  // namespace
}  // namespace vrk::results
