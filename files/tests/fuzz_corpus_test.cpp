// Replays the inputs the block file fuzzer kept (files/fuzz/corpus) and the
// fixtures through the same exercise, so that every fault it once found
// stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/fuzz/block_file_exercise.h"
#include "files/fuzz/formula_exercise.h"
#include "files/fuzz/ini_exercise.h"
#include "files/fuzz/material_file_exercise.h"
#include "files/fuzz/project_path_exercise.h"
#include "files/fuzz/text_form_exercise.h"
#include "files/tests/test_support.h"

namespace vrk::files {
namespace {

// Each test takes the files of one or two corpus folders under VRK_SOURCE_DIR, loads them whole
// and passes their bytes to one exercise function, along with a place in a scratch folder to work
// in. The first four tests collect and sort the paths first, because a directory iterator promises
// no order and a sorted run is the same everywhere; the last two walk their folder directly.
// Nothing is checked after an exercise call, so an input can fail a test only through what happens
// inside the exercise. SCOPED_TRACE adds the input's path to failures reported there.
TEST(FuzzCorpus, EveryInputIsReadOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  // Any regular file except .json counts as an input here. The iterator does not descend into
  // subfolders, and it throws if a folder is missing.
  for (const char* folder : {"/files/fuzz/corpus", "/files/tests/data/blockfile"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + folder))
      if (entry.is_regular_file() && entry.path().extension() != ".json") inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  // Stops the test before the loop, so a moved or emptied corpus cannot pass by running nothing.
  // At least 31 inputs are needed.
  ASSERT_GT(inputs.size(), 30u);
  testing::TTempFolder scratch;
  const std::string scratchFile = scratch.File("input.bin");
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = testing::ReadFileBytes(input);
    // The size travels with the pointer because inputs may hold zero bytes, which would cut a C
    // string short.
    fuzz::ExerciseBlockFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile);
  }
}

TEST(FuzzCorpus, EveryTextFormBodyIsReadOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/files/fuzz/text_form_corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 10u);
  testing::TTempFolder scratch;
  // One scratch path serves all inputs in turn, inside a folder that outlives the loop.
  const std::string scratchFile = scratch.File("input.txt");
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = testing::ReadFileBytes(input);
    fuzz::ExerciseTextFormFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile);
  }
}

TEST(FuzzCorpus, EveryMaterialFileIsReadOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  // The block file corpus is fed to the material reader too, as bytes of a foreign format. Unlike
  // the first test, this one does not leave out .json files.
  for (const char* folder : {"/files/fuzz/material_corpus", "/files/fuzz/corpus"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 6u);
  testing::TTempFolder scratch;
  const std::string scratchFile = scratch.File("input.m00");
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = testing::ReadFileBytes(input);
    fuzz::ExerciseMaterialFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile);
  }
  // Runs once after the last input, so this test does not free the client between inputs. A failed
  // count check above returns before reaching it.
  materials::FreeMaterialClient();
}

TEST(FuzzCorpus, EveryIniInputIsReadOrRefusedCleanly) {
  std::vector<std::filesystem::path> inputs;
  // The kernel log fixtures are INI text as well, so they serve as further inputs.
  for (const char* folder : {"/files/fuzz/ini_corpus", "/files/tests/data/kernellog"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  testing::TTempFolder scratch;
  const std::string scratchFile = scratch.File("input.log");
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = testing::ReadFileBytes(input);
    fuzz::ExerciseIniFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratchFile);
  }
}

TEST(FuzzCorpus, EveryHandedInPathIsRecognisedOrRefusedCleanly) {
  testing::TTempFolder scratch;
  // The project has to stand before the first path is tried. It is made once, so all inputs meet
  // the same folder.
  fuzz::MakeTinyProject(scratch.Path().string());
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/files/fuzz/path_corpus")) {
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = testing::ReadFileBytes(entry.path());
    fuzz::ExerciseProjectPath(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                              scratch.Path().string());
  }
}

TEST(FuzzCorpus, EveryFormulaFileIsReadOrRefusedCleanly) {
  testing::TTempFolder scratch;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/files/fuzz/formula_corpus")) {
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = testing::ReadFileBytes(entry.path());
    fuzz::ExerciseFormulaFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                              scratch.File("GlobalCalcDB.XML"));
  }
}

}  // namespace
}  // namespace vrk::files
