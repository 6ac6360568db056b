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

// The blocks of a first-touch loop: in order, every item once, and no huge
// page holds the starts of items of two blocks (a block's first item starts
// on a page of its own; the previous block's last item may end in it); each
// block but the last holds at least the items asked for. Item addresses are
// only computed, never touched.
TEST(ZeroedBlocks, HugePageBlocksStartEachOnAPageOfItsOwn) {
  struct TCase {
    const char* Name;
    std::uintptr_t First;
    std::size_t ItemBytes, Count, MinItems;
  };
  const std::uintptr_t page = kHugePageBytes;
  const std::vector<TCase> cases{
      {"stress points after a 64-byte header", 64 * page + 64, 4 * 48, 245760, 4096},
      {"tetrahedra from a page start", 64 * page, 184, 100000, 4096},
      {"start just before a page end", 64 * page + page - 8, 184, 50000, 4096},
      {"blocks of several pages", 64 * page + 4096, 192, 100000, 30000},
      {"items larger than a page", 64 * page + 100, 3 * page + 5, 7, 1},
      {"within one page", 64 * page + 1000, 48, 100, 4096},
      {"one item", 64 * page + 77, 48, 1, 4096},
      {"none", 64 * page, 48, 0, 4096},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const THugePageBlocks blocks(reinterpret_cast<const void*>(c.First), c.ItemBytes, c.Count, c.MinItems);
    EXPECT_EQ(blocks.Begin(0), 0u);
    EXPECT_EQ(blocks.Begin(blocks.Count()), c.Count);
    EXPECT_EQ(blocks.Count() == 0, c.Count == 0);
    const auto pageOf = [&](std::size_t item) { return (c.First + item * c.ItemBytes) / page; };
    std::size_t next = 0;
    std::uintptr_t lastPage = 0;
    for (int b = 0; b < blocks.Count(); ++b) {
      const std::size_t from = blocks.Begin(b), to = blocks.Begin(b + 1);
      ASSERT_EQ(from, next) << b;
      ASSERT_LE(from, to) << b;
      if (b + 1 < blocks.Count()) {
        EXPECT_GE(to - from, std::min(c.MinItems, c.Count)) << b;
      }
      if (from < to) {
        if (b > 0) {
          EXPECT_GT(pageOf(from), lastPage) << b;
        }
        lastPage = pageOf(to - 1);
      }
      next = to;
    }
    EXPECT_EQ(next, c.Count);
  }
  // The stress points of a quarter of a million tetrahedra take about
  // 11,000 elements a block: 22 blocks, enough for the cores.
  const THugePageBlocks points(reinterpret_cast<const void*>(64 * page + 64), 4 * 48, 245760, 4096);
  EXPECT_EQ(points.Count(), 23);
}

}  // namespace
}  // namespace vrk::runtime
