#include "runtime/heap_reuse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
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

// The heaps (arenas) the C library has made so far.
int HeapCount() {
  char* text = nullptr;
  std::size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  if (out == nullptr) return -1;
  malloc_info(0, out);
  std::fclose(out);
  const std::string info(text, length);
  std::free(text);
  int count = 0;
  for (std::size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1)) ++count;
  return count;
}

// Threads that allocate at the same time share one heap instead of
// making one each.
TEST(HeapReuse, ThreadsShareOneHeap) {
  ASSERT_TRUE(KeepFreedMemoryForReuse());
  const int before = HeapCount();
  ASSERT_GT(before, 0);
  std::vector<std::thread> threads;
  std::atomic<int> holding{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&holding] {
      void* block = std::malloc(64 * 1024);
      ++holding;
      // Every thread holds its block until all have one.
      while (holding.load() < 8) std::this_thread::yield();
      std::free(block);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_LE(HeapCount(), before);
}

// Resident memory of the process in bytes.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

// Within the scope an array the heap has no free room for is mapped on its
// own and unmapped when freed, also after an inner scope has ended; after
// the outer scope the heap grows for it again.
TEST(HeapReuse, ArraysWithinAReturnScopeAreMappedOnTheirOwn) {
  ASSERT_TRUE(KeepFreedMemoryForReuse());
  const std::size_t size = mallinfo2().fordblks + (2u << 20);
  if (size >= (30u << 20)) GTEST_SKIP() << "the heap has too much free memory for the check";
  const std::size_t mappedBefore = mallinfo2().hblkhd;
  {
    const TReturnLargeArraysScope outer;
    { const TReturnLargeArraysScope inner; }
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + size);
    std::free(block);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
  }
  void* block = std::malloc(size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
  std::free(block);
}

// Blocks below the scope's size freed within it stay in the heap while it
// lives (an inner scope's end gives nothing back), and their pages go back
// to the system when it ends.
TEST(HeapReuse, TheEndOfAReturnScopeGivesBackTheFreedHeap) {
  ASSERT_TRUE(KeepFreedMemoryForReuse());
  constexpr std::size_t kBlock = 64 * 1024, kBlocks = 1024;  // 64 MB
  constexpr std::size_t kSlack = 16u << 20;
  std::size_t freed = 0;
  {
    const TReturnLargeArraysScope scope;
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
      blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
      ASSERT_NE(blocks.back(), nullptr);
      std::fill(blocks.back(), blocks.back() + kBlock, char(1));
    }
    const std::size_t holding = ResidentBytes();
    for (char* block : blocks) std::free(block);
    { const TReturnLargeArraysScope inner; }
    freed = ResidentBytes();
    EXPECT_GT(freed + kSlack, holding);
  }
  EXPECT_LT(ResidentBytes() + kBlock * kBlocks - kSlack, freed);
}

#elif defined(__SANITIZE_ADDRESS__) || defined(VRK_SANITIZER_RUNTIME)
}  // namespace
}  // namespace vrk::runtime

// The sanitizer's allocator interface (its header is not installed with
// every compiler).
extern "C" int __sanitizer_get_ownership(const volatile void* block);
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* block);
extern "C" int __asan_address_is_poisoned(const volatile void* address);

namespace vrk::runtime {
namespace {

// The sanitizer's allocator serves the program and takes none of the C
// library's settings: the answer says that they did not take effect, and
// large arrays stay the sanitizer's, in a return scope too, each of the
// size asked for, with its check of a use after free (a freed array stays
// poisoned).
TEST(HeapReuse, LeavesTheSanitizersAllocatorInCharge) {
  EXPECT_FALSE(KeepFreedMemoryForReuse());
  constexpr std::size_t kSize = 16u << 20;
  for (const bool scoped : {false, true}) {
    SCOPED_TRACE(scoped ? "in a return scope" : "outside any scope");
    std::optional<TReturnLargeArraysScope> scope;
    if (scoped) scope.emplace();
    auto* block = static_cast<char*>(std::malloc(kSize));
    ASSERT_NE(block, nullptr);
    block[kSize - 1] = 1;
    EXPECT_TRUE(__sanitizer_get_ownership(block));
    EXPECT_EQ(__sanitizer_get_allocated_size(block), kSize);
    EXPECT_FALSE(__asan_address_is_poisoned(block));
    std::free(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
  }
}

#else
// Without the GNU C library there is nothing to set.
TEST(HeapReuse, AnswersThatNothingWasSetWithoutTheGnuLibrary) { EXPECT_FALSE(KeepFreedMemoryForReuse()); }
#endif

}  // namespace
}  // namespace vrk::runtime
