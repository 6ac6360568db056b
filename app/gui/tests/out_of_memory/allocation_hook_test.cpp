// The allocation hook itself: it counts and fails the requests of this
// program's own code only; what a shared library asks for (here the C++
// library splitting a path into its parts) is served as it comes, however
// the hook is armed.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <new>

#include "app/gui/tests/out_of_memory/allocation_hook.h"

namespace vrk::app {
namespace {

TEST(AllocationHook, FailsTheProgramsOwnRequestsOnly) {
  const auto split = [] { return std::make_unique<std::filesystem::path>("/one/two/three/four/five"); };
  // How many requests splitting the path makes of the program's own code
  // (the path object, maybe its text) and of the library's (its list of
  // parts).
  const long own = memory_testing::Requests();
  const long all = memory_testing::AllRequests();
  const auto parts = split();
  const long ownMade = memory_testing::Requests() - own;
  const long libraryMade = memory_testing::AllRequests() - all - ownMade;
  EXPECT_EQ(std::distance(parts->begin(), parts->end()), 6);
  ASSERT_GE(ownMade, 1) << libraryMade;
  ASSERT_GE(libraryMade, 1) << "the library asked for no memory of its own";

  // Armed for the request after the program's own ones: the library's
  // requests in between are not counted, the next own one fails.
  const int failures = memory_testing::Failures();
  memory_testing::ArmAfter(ownMade + 1);
  EXPECT_NO_THROW(split());
  EXPECT_EQ(memory_testing::Failures(), failures);
  EXPECT_THROW(std::make_unique<int>(1), std::bad_alloc);
  EXPECT_EQ(memory_testing::Failures(), failures + 1);
  memory_testing::Disarm();
}

}  // namespace
}  // namespace vrk::app
