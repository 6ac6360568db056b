// The growable arrays of the batches and their block cache.
#include <gtest/gtest.h>

#include <cstdint>

#include "plot/pod_buffer.h"

namespace vrk::plot {
namespace {

TEST(PodBuffer, GrowingKeepsTheContents) {
  detail::ClearBlockCache();
  TPodBuffer<std::int32_t> buffer;
  const auto fill = [&buffer](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) buffer[i] = static_cast<std::int32_t>(i * 7);
  };
  struct TStep {
    std::size_t Count;  // small, large, within the reservation, beyond it
  };
  std::size_t filled = 0;
  for (const TStep& step : {TStep{10}, TStep{1 << 19}, TStep{1 << 20}, TStep{1 << 23}}) {
    buffer.Resize(step.Count);
    EXPECT_EQ(buffer.size(), step.Count);
    for (std::size_t i = 0; i < filled; i += 997) ASSERT_EQ(buffer[i], static_cast<std::int32_t>(i * 7)) << step.Count;
    fill(filled, step.Count);
    filled = step.Count;
  }
  buffer.Resize(5);
  EXPECT_EQ(buffer[4], 28);
  detail::ClearBlockCache();
}

TEST(PodBuffer, ReleasedLargeBlocksServeTheNextBuffer) {
  detail::ClearBlockCache();
  const float* small;
  const float* large;
  {
    TPodBuffer<float> a, b;
    a.Resize(1 << 18);  // 1 MB written
    b.Resize(1 << 21);  // 8 MB written
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = 1;
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = 2;
    small = a.data();
    large = b.data();
  }
  // Each request takes the block whose written pages cover it most closely.
  TPodBuffer<float> c, d;
  c.Resize(1 << 20);
  EXPECT_EQ(c.data(), large);
  d.Resize(1 << 18);
  EXPECT_EQ(d.data(), small);
  detail::ClearBlockCache();
}

}  // namespace
}  // namespace vrk::plot
