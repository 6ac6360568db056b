#pragma once
// Bounding what a test may take: the address space of the process limited
// to what it holds now plus a margin (the sanitizers reserve terabytes up
// front, so only growth can be bounded). A test whose code runs away ends
// its own process, not the machine: an allocation beyond the limit raises
// std::bad_alloc, or the sanitizer's allocator ends the process.
//
//   // Within a child process of the test's own (a death test, a test run
//   // in a private X server):
//   ASSERT_TRUE(vrk::test_support::LimitAddressSpaceGrowth(2ull << 30));
//
//   // The checks of "body" in a process of their own, bounded:
//   EXPECT_EXIT(vrk::test_support::RunBounded(body, 2ull << 30), ::testing::ExitedWithCode(0), "");

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <string>

namespace vrk::test_support {

// The address space the process holds now (its VmSize), in bytes.
inline rlim_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::atoll(line.c_str() + 7)) * 1024;
  return 0;
}

// Lets the address space of this process grow by at most "more" bytes from
// now on; false when the limit could not be set.
inline bool LimitAddressSpaceGrowth(rlim_t more) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = AddressSpaceInUse() + more;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// Runs "body" with the address space limited to what it holds plus "more"
// and ends the process with the outcome of its checks (0: all passed),
// writing each failure to the error output, where the parent's death test
// shows it.
[[noreturn]] inline void RunBounded(const std::function<void()>& body, rlim_t more) {
  ::testing::TestPartResultArray failures;
  {
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    if (!LimitAddressSpaceGrowth(more)) {
      ADD_FAILURE() << "the address space cannot be limited";
    } else {
      try {
        body();
      } catch (const std::exception& failure) {
        ADD_FAILURE() << "raised: " << failure.what();
      }
    }
  }
  for (int i = 0; i < failures.size(); ++i) {
    const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
    std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() != nullptr ? failure.file_name() : "?",
                 failure.line_number(), failure.message());
  }
  std::_Exit(failures.size() > 0 ? 1 : 0);
}

}  // namespace vrk::test_support
