#include "runtime/heap_reuse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vrk::runtime {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(VRK_SANITIZER_RUNTIME)
// A 16 MB array is served from the heap, not mapped on its own, and its
// memory stays in the process when it is freed.
TEST(HeapReuse, LargeArraysComeFromTheHeapAndStay) {
  ASSERT_TRUE(KeepFreedMemoryForReuse());
  const std::size_t mappedBefore = mallinfo2().hblkhd;
  auto* block = static_cast<char*>(std::malloc(16u << 20));
  ASSERT_NE(block, nullptr);
  block[0] = 1;
  EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
  const std::size_t heapWithBlock = mallinfo2().arena;
  std::free(block);
  EXPECT_EQ(mallinfo2().arena, heapWithBlock);
}
#else
// The sanitizers bring their own allocator; the setting only has to answer.
TEST(HeapReuse, AnswersWithoutTheLibraryAllocator) { KeepFreedMemoryForReuse(); }
#endif

}  // namespace
}  // namespace vrk::runtime
