// Replays the inputs the server's fuzzer keeps (server/fuzz/corpus) through
// the same exercise, so that every fault it once found stays fixed and its
// invariants are checked in every test run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "server/fuzz/server_exercise.h"

namespace vrk::server {
namespace {

namespace fs = std::filesystem;

TEST(ServerFuzzCorpus, EveryInputKeepsTheInvariants) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(fs::path(VRK_SOURCE_DIR) / "server/fuzz/corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 30u);
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::ifstream in(input, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(fuzz::ExerciseServerInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << bytes;
  }
  fuzz::ReleaseExerciseServer();
}

}  // namespace
}  // namespace vrk::server
