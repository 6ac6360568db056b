#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/large_blocks.h"
#include "runtime/zeroed_vector.h"

namespace vrk::runtime {
namespace {

bool AllZero(const unsigned char* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

// Small blocks from the heap and large ones mapped fresh read as zero,
// also where a block of the same size was written and freed just before.
TEST(ZeroedBlocks, ReadAsZeroAfterAWrittenBlockWasFreed) {
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, kHugePageBytes - 1, kHugePageBytes,
                                  5 * kHugePageBytes + 3}) {
    const std::size_t used = std::max<std::size_t>(bytes, 1);
    for (int round = 0; round < 2; ++round) {
      auto* block = static_cast<unsigned char*>(AllocateZeroedBlock(bytes));
      ASSERT_NE(block, nullptr) << bytes;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
      EXPECT_TRUE(AllZero(block, used)) << bytes << " round " << round;
      std::memset(block, 0xAB, used);
      FreeZeroedBlock(block, bytes);
    }
  }
}

// A vector made with its size holds zeros; one resized with a value keeps
// its entries and takes the value in the new ones, also after it shrank.
TEST(ZeroedBlocks, VectorMadeWithItsSizeIsZeroAndResizeTakesTheValue) {
  const std::size_t count = 3 * kHugePageBytes / sizeof(double) + 5;
  TZeroedVector<double> values(count);
  EXPECT_EQ(std::count(values.begin(), values.end(), 0.0), static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<double>(i) + 1;
  values.resize(10, -1.0);
  values.resize(count + 7, 7.0);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(values[i], static_cast<double>(i) + 1);
  EXPECT_EQ(std::count(values.begin() + 10, values.end(), 7.0), static_cast<std::ptrdiff_t>(count - 3));
  const TZeroedVector<double> copy = values;
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), values.begin(), values.end()));
}

}  // namespace
}  // namespace vrk::runtime
