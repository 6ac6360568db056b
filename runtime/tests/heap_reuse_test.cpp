#include "runtime/heap_reuse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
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

// Threads that allocate at the same time share the two heaps instead of
// making one each.
TEST(HeapReuse, ThreadsShareTwoHeaps) {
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
  EXPECT_LE(HeapCount(), std::max(before, 2));
}

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// 48 MiB of freed heap, kept by the setting above, leave the resident
// memory when they are returned; a block still in use after them keeps
// its contents.
TEST(HeapReuse, ReturnedFreedHeapLeavesTheResidentMemory) {
  ASSERT_TRUE(KeepFreedMemoryForReuse());
  constexpr std::size_t kBlock = 1u << 20;
  std::vector<char*> blocks;
  for (int i = 0; i < 48; ++i) {
    auto* block = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, i + 1, kBlock);
    blocks.push_back(block);
  }
  auto* kept = static_cast<char*>(std::malloc(4096));
  ASSERT_NE(kept, nullptr);
  std::memset(kept, 7, 4096);
  for (char* block : blocks) std::free(block);
  const std::size_t freedButResident = ResidentBytes();
  EXPECT_TRUE(ReturnFreedMemory());
  const std::size_t returned = ResidentBytes();
  EXPECT_LT(returned + (40u << 20), freedButResident);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(kept[i], 7);
  std::free(kept);
}
#else
// The sanitizers bring their own allocator; the setting only has to answer.
TEST(HeapReuse, AnswersWithoutTheLibraryAllocator) {
  KeepFreedMemoryForReuse();
  ReturnFreedMemory();
}
#endif

}  // namespace
}  // namespace vrk::runtime
