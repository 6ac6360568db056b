// The memory of served requests: a copy is refused by its vector or by its
// ciphertext, for the last kCapacity requests, and of copies sent at once
// exactly one passes.

#include "server/replay_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vrk::server::testing {
namespace {

std::string Numbered(const char* prefix, std::size_t n) { return prefix + std::to_string(n); }

TEST(ReplayGuard, ACopyIsRefusedByItsVectorOrItsCiphertext) {
  TReplayGuard guard;
  EXPECT_TRUE(guard.Admit("vector-1", "cipher-1"));
  EXPECT_FALSE(guard.Admit("vector-1", "cipher-1")) << "the same request";
  EXPECT_FALSE(guard.Admit("vector-1", "cipher-2")) << "a vector used before";
  EXPECT_FALSE(guard.Admit("vector-2", "cipher-1")) << "a ciphertext under another vector";
  EXPECT_TRUE(guard.Admit("vector-2", "cipher-2"));
  guard.Clear();
  EXPECT_TRUE(guard.Admit("vector-1", "cipher-1")) << "forgotten with the old password";
}

TEST(ReplayGuard, TheLastRequestsAreRemembered) {
  TReplayGuard guard;
  for (std::size_t i = 0; i < TReplayGuard::kCapacity; ++i)
    ASSERT_TRUE(guard.Admit(Numbered("v", i), Numbered("c", i)));
  // All of them are still known ...
  EXPECT_FALSE(guard.Admit("v0", "c-new"));
  EXPECT_FALSE(guard.Admit(Numbered("v", TReplayGuard::kCapacity - 1), "c-new"));
  // ... until one more pushes out the oldest.
  EXPECT_TRUE(guard.Admit("v-new", "c-new"));
  EXPECT_FALSE(guard.Admit("v1", "c-other")) << "the second oldest is still known";
  EXPECT_FALSE(guard.Admit("v-other", "c1"));
  EXPECT_TRUE(guard.Admit("v0", "c0"));
}

TEST(ReplayGuard, OfCopiesSentAtOnceOnePasses) {
  TReplayGuard guard;
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> admitted{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t)
      senders.emplace_back([&] { admitted += guard.Admit(Numbered("v", round), Numbered("c", round)) ? 1 : 0; });
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(admitted.load(), 1) << "round " << round;
  }
}

}  // namespace
}  // namespace vrk::server::testing
