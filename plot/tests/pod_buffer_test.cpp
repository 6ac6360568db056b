// The growable arrays of the batches and their block cache.
#include <gtest/gtest.h>

#include "plot/pod_buffer.h"

namespace vrk::plot {
namespace {

TEST(PodBuffer, GrowingKeepsTheContents) {
  TPodBuffer<int> buffer;
  buffer.Resize(10);
  for (int i = 0; i < 10; ++i) buffer[static_cast<std::size_t>(i)] = i * 7;
  buffer.Resize(1 << 20);  // 4 MB: a cached-size block
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buffer[static_cast<std::size_t>(i)], i * 7);
  buffer.Resize(5);
  EXPECT_EQ(buffer.size(), 5u);
  EXPECT_EQ(buffer[4], 28);
}

TEST(PodBuffer, LargeBlocksAreReusedWithinFourTimesTheRequest) {
  detail::ClearBlockCache();
  const float* first;
  {
    TPodBuffer<float> buffer;
    buffer.Resize(1 << 20);
    first = buffer.data();
  }
  // A request below a quarter of the cached block gets a block of its own
  // (too small to be cached itself); one within four times reuses it.
  {
    TPodBuffer<float> small;
    small.Resize((1 << 18) - 16);
    EXPECT_NE(small.data(), first);
  }
  {
    TPodBuffer<float> reused;
    reused.Resize(1 << 19);
    EXPECT_EQ(reused.data(), first);
    TPodBuffer<float> larger;  // the cache is empty now
    larger.Resize(1 << 19);
    EXPECT_NE(larger.data(), first);
  }
  detail::ClearBlockCache();
}

}  // namespace
}  // namespace vrk::plot
