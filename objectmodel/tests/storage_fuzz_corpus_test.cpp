// Replays the committed fuzz corpus of the binary storage reader, plus
// mutations of it, through the same body the libFuzzer target runs, so that
// every build (with its sanitizers) checks the inputs found so far.

#include <gtest/gtest.h>

#include <filesystem>

// The fuzz body is not part of the library; it is compiled into this test.
#include "objectmodel/fuzz/binary_storage_fuzz.cpp"
#include "storage_test_support.h"

namespace vrk::objectmodel {
namespace {

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VRK_SOURCE_DIR) + "/objectmodel/fuzz/corpus"))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void Replay(const std::string& bytes) {
  FuzzBinaryStorageReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(StorageFuzzCorpus, EveryInputIsReadOrRefusedCleanly) {
  const std::vector<std::string> files = CorpusFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Replay(storage_test::ReadFileBytes(file));
  }
}

TEST(StorageFuzzCorpus, TruncationsAndByteFlipsOfTheSeedsAreReadOrRefusedCleanly) {
  for (const std::string& file : CorpusFiles()) {
    SCOPED_TRACE(file);
    const std::string bytes = storage_test::ReadFileBytes(file);
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) Replay(bytes.substr(0, cut));
    const std::size_t bodyStart = bytes.find('\x1A');
    for (std::size_t i = bodyStart == std::string::npos ? 0 : bodyStart; i < bytes.size(); i += 3) {
      for (unsigned char value : {0x00, 0x7F, 0x80, 0xFF}) {
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(value);
        Replay(flipped);
      }
    }
  }
}

}  // namespace
}  // namespace vrk::objectmodel
