// The sanitizer build's leak check at program exit, under the options every
// test program runs with (cmake/VrkLibrary.cmake): a child of this program
// ends normally, its leak check runs, and the parent reads how it ended.
#ifdef VRK_TLS_PROBE

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;

struct TChildRun {
  int Status = -1;
  std::string Output;
};

// Runs the disabled test "name" of this program in a child process that
// inherits this one's environment; its exit status and its output.
TChildRun RunLeakCheckChild(const std::string& name) {
  TChildRun run;
  const std::string command = "/proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_also_run_disabled_tests --gtest_filter=LeakCheckAtExit.DISABLED_" + name +
                              " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
  run.Status = ::pclose(pipe);
  return run;
}

// The library's thread-local block of this thread is made where the
// sanitizer runtime takes a heap block for the layout of an old C library:
// 16 bytes past a page boundary, with the allocator's chunk header in front.
// Blocks of the probe's size are taken until the next one the allocator
// hands out (it walks its chunks by a fixed step) falls there.
TEST(LeakCheckAtExit, DISABLED_ThreadLocalBlockPastAPageBoundaryInChild) {
  void* library = ::dlopen(VRK_TLS_PROBE, RTLD_NOW);
  ASSERT_NE(library, nullptr) << ::dlerror();
  const auto blockSize = reinterpret_cast<std::size_t (*)()>(::dlsym(library, "vrk_tls_probe_block_size"));
  const auto touch = reinterpret_cast<void* (*)()>(::dlsym(library, "vrk_tls_probe_touch"));
  ASSERT_TRUE(blockSize != nullptr && touch != nullptr);
  std::vector<void*> taken;
  taken.reserve(1 << 16);
  bool placed = false;
  for (int i = 0; i < (1 << 16) && !placed; ++i) {
    taken.push_back(std::malloc(blockSize()));
    if (taken.size() < 2) continue;
    const auto last = reinterpret_cast<std::uintptr_t>(taken.back());
    const auto before = reinterpret_cast<std::uintptr_t>(taken[taken.size() - 2]);
    placed = (last + (last - before)) % kPage == 16;
  }
  ASSERT_TRUE(placed) << "no step of the allocator leads 16 bytes past a page boundary";
  const auto block = reinterpret_cast<std::uintptr_t>(touch());
  ASSERT_EQ(block % kPage, 16u) << "the block is elsewhere: the check proves nothing";
  for (void* p : taken) std::free(p);
}

TEST(LeakCheckAtExit, DISABLED_LostBlockInChild) {
  void* volatile lost = std::malloc(77);
  lost = nullptr;
  EXPECT_EQ(lost, nullptr);
}

// The first child ends with a thread-local block the runtime misreads, and a
// heap block that only the thread-local block holds: its leak check must
// neither crash ("Tracer caught signal 11") nor report that block. The
// second one loses a block, which must still be reported.
TEST(LeakCheckAtExit, SeesThroughThreadLocalBlocksAndStillFindsLostOnes) {
  const TChildRun kept = RunLeakCheckChild("ThreadLocalBlockPastAPageBoundaryInChild");
  EXPECT_TRUE(WIFEXITED(kept.Status) && WEXITSTATUS(kept.Status) == 0) << kept.Output;
  EXPECT_EQ(kept.Output.find("LeakSanitizer"), std::string::npos) << kept.Output;

  const TChildRun lost = RunLeakCheckChild("LostBlockInChild");
  EXPECT_TRUE(WIFEXITED(lost.Status) && WEXITSTATUS(lost.Status) != 0) << lost.Output;
  EXPECT_NE(lost.Output.find("detected memory leaks"), std::string::npos) << lost.Output;
  EXPECT_NE(lost.Output.find("77 byte(s) leaked in 1 allocation(s)"), std::string::npos) << lost.Output;
}

}  // namespace

#endif  // VRK_TLS_PROBE
