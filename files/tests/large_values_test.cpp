// Large blocks: the mapped read path, and storage handed on from freed
// blocks to new ones.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "files/value_storage.h"

namespace vrk::files {
namespace {

using testing::TTempFolder;

// A file with one integer block of "count" values v0 + i, starting at byte
// 96 (not on a page boundary).
void WriteIntegers(const std::string& name, int count, std::int32_t v0) {
  TBinaryFile file;
  std::vector<std::int32_t> values(static_cast<std::size_t>(count));
  std::iota(values.begin(), values.end(), v0);
  file.AddIntegerBlock("LARGE__").CopyValuesFromBuffer(values.data(), count, -1);
  file.SaveAsBinary(name);
}

TEST(LargeValues, MappedReadsAndReusedStorageGiveTheFileContents) {
  TTempFolder folder;
  const std::string name = folder.File("large.bin");
  constexpr int kCount = 10 * 1024 * 1024;  // 40 MiB: above the mapped-read size
  for (std::int32_t v0 : {7, -1000}) {
    // Written anew each round: storage freed in round one and reused in
    // round two must show the new values only.
    WriteIntegers(name, kCount, v0);
    for (TCacheMode mode : {cmInMemory, cmCacheOnDemand, cmNoCache}) {
      SCOPED_TRACE(std::to_string(v0) + " mode " + std::to_string(mode));
      TBinaryFile file(name, mode, imFullIndex);
      auto& block = dynamic_cast<TIntegerBlock&>(*file.GetByName("LARGE__", btInteger));
      ASSERT_EQ(block.Count(), kCount);
      std::vector<std::int32_t> all(kCount);
      block.CopyValuesToBuffer(all.data(), 0, kCount);
      std::int64_t mismatches = 0;
      for (int i = 0; i < kCount; ++i) mismatches += all[static_cast<std::size_t>(i)] != v0 + i;
      EXPECT_EQ(mismatches, 0);
      // A part that starts inside a page of the file.
      std::vector<std::int32_t> part(9 * 1024 * 1024);
      block.CopyValuesToBuffer(part.data(), 12345, static_cast<int>(part.size()));
      EXPECT_EQ(part.front(), v0 + 12345);
      EXPECT_EQ(part.back(), v0 + 12345 + static_cast<int>(part.size()) - 1);
    }
  }
}

TEST(LargeValues, FreedLargeStorageIsHandedToTheNextSimilarRequest) {
  // The test main initialises the files unit, which keeps the pool.
  std::byte* first = nullptr;
  {
    TValueStorage storage(5 << 20);
    first = storage.get();
  }
  {
    // 4.5 MiB rounds to the same 6 MiB of huge pages.
    TValueStorage again((9 << 20) / 2);
    EXPECT_EQ(again.get(), first);
  }
  {
    // Much smaller or larger requests do not take it.
    TValueStorage small(2 << 20);
    TValueStorage large(16 << 20);
    EXPECT_NE(small.get(), first);
    EXPECT_NE(large.get(), first);
  }
  TValueStorage none(0);
  EXPECT_EQ(none.get(), nullptr);
}

}  // namespace
}  // namespace vrk::files
