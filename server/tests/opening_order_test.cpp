// The order in which the listener hands connections from its accepting
// thread to its network thread (TConnectionLobby) and opens the requests
// that arrived whole (TOpeningQueue): a short request waits for no long
// one and for no short one that came after it, whatever comes meanwhile,
// and is the last to be closed when room is made.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "server/connection_lobby.h"
#include "server/opening_queue.h"

namespace vrk::server {
namespace {

constexpr std::uint32_t kUser = 1000;
constexpr std::uint32_t kRoot = 0;

std::vector<int> PopAll(TOpeningQueue<int>& queue, bool shortOnly) {
  std::vector<int> order;
  while (const std::optional<int> next = queue.Pop(shortOnly)) order.push_back(*next);
  return order;
}

// Long requests 1..N of the user, then short 100 and 101, then more long
// ones: the short ones go first, in the order they came; a thread that
// opens short ones only takes no long one.
TEST(OpeningQueue, ShortRequestsGoFirstInTheOrderTheyCame) {
  TOpeningQueue<int> queue;
  for (int i = 1; i <= 50; ++i) queue.Push(i, kUser, false);
  queue.Push(100, kUser, true);
  for (int i = 51; i <= 60; ++i) queue.Push(i, kUser, false);
  queue.Push(101, kUser, true);
  EXPECT_EQ(PopAll(queue, true), (std::vector<int>{100, 101}));
  EXPECT_EQ(queue.Size(), 60u);
  std::vector<int> longOnes;
  for (int i = 1; i <= 60; ++i) longOnes.push_back(i);
  EXPECT_EQ(PopAll(queue, false), longOnes);
}

// The users take turns, each in its own order; a request taken out (its
// connection closed) is never opened; the one to go when room is made is
// the newest long one of the user with the most waiting.
TEST(OpeningQueue, UsersTakeTurnsAndTheLongestWaitGoesFirstWhenRoomIsMade) {
  TOpeningQueue<int> queue;
  for (int i = 1; i <= 4; ++i) queue.Push(i, kUser, false);
  queue.Push(10, kRoot, false);
  queue.Push(11, kRoot, false);
  queue.Push(20, kUser, true);
  EXPECT_EQ(queue.LastToOpen(), 4);
  EXPECT_TRUE(queue.Remove(2));
  EXPECT_FALSE(queue.Remove(2));
  EXPECT_FALSE(queue.Contains(2));
  const std::vector<int> order = PopAll(queue, false);
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order.front(), 20);
  // After the short one, root's and the user's long ones alternate while
  // both have some.
  std::vector<int> longOnes(order.begin() + 1, order.end());
  const auto isRoot = [](int item) { return item >= 10; };
  EXPECT_NE(isRoot(longOnes[0]), isRoot(longOnes[1]));
  EXPECT_NE(isRoot(longOnes[1]), isRoot(longOnes[2]));
  EXPECT_NE(isRoot(longOnes[2]), isRoot(longOnes[3]));
  std::vector<int> users;
  for (const int item : longOnes)
    if (!isRoot(item)) users.push_back(item);
  EXPECT_EQ(users, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(queue.LastToOpen(), std::nullopt);
}

// With only short requests waiting, the one to go is the newest short one.
TEST(OpeningQueue, WithoutLongRequestsTheNewestShortOneGoes) {
  TOpeningQueue<int> queue;
  queue.Push(1, kUser, true);
  queue.Push(2, kUser, true);
  queue.Push(3, kRoot, true);
  EXPECT_EQ(queue.LastToOpen(), 2);
}

std::vector<int> PickAll(TConnectionLobby<int>& lobby) {
  std::vector<int> order;
  while (const std::optional<int> next = lobby.Pick()) order.push_back(*next);
  return order;
}

// A short connection that came after hundreds of long ones is handed over
// first; the others go by age, known or not; one not known yet that turns
// out short keeps its age among the short ones.
TEST(ConnectionLobby, AShortConnectionIsHandedOverBeforeOlderLongOnes) {
  TConnectionLobby<int> lobby(1000);
  for (int i = 1; i <= 300; ++i) lobby.Push(i, kUser, TLobbyKind::Long);
  lobby.Push(900, kUser, TLobbyKind::Unknown);
  lobby.Push(901, kUser, TLobbyKind::Short);
  lobby.Push(902, kUser, TLobbyKind::Unknown);
  lobby.Push(903, kUser, TLobbyKind::Short);
  EXPECT_EQ(lobby.NotKnown(8), (std::vector<int>{900, 902}));
  lobby.Classify(900, TLobbyKind::Short);
  lobby.Classify(902, TLobbyKind::Unknown);
  const std::vector<int> order = PickAll(lobby);
  ASSERT_EQ(order.size(), 304u);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{900, 901, 903}));
  EXPECT_EQ(order[3], 1);
  EXPECT_EQ(order.back(), 902);
}

// A full lobby closes, of the user with the most waiting, the oldest long
// connection, then the oldest not known, and a short one last: a flood of
// long ones never pushes a short one out.
TEST(ConnectionLobby, AFullLobbyClosesLongConnectionsBeforeShortOnes) {
  TConnectionLobby<int> lobby(4);
  lobby.Push(1, kUser, TLobbyKind::Short);
  lobby.Push(2, kUser, TLobbyKind::Long);
  lobby.Push(3, kUser, TLobbyKind::Unknown);
  lobby.Push(4, kUser, TLobbyKind::Long);
  for (int i = 5; i < 500; ++i) {
    ASSERT_TRUE(lobby.Full());
    const std::optional<int> gone = lobby.Evict();
    ASSERT_TRUE(gone.has_value());
    ASSERT_TRUE(*gone != 1 && *gone != 3) << "closed " << *gone << " while long ones waited";
    lobby.Push(i, kUser, TLobbyKind::Long);
  }
  EXPECT_EQ(PickAll(lobby), (std::vector<int>{1, 3, 498, 499}));

  // In order: the user's long ones, its unknown one, then (the user and
  // root having one each) root's, and the short one last.
  TConnectionLobby<int> mixed(5);
  mixed.Push(1, kUser, TLobbyKind::Short);
  mixed.Push(2, kRoot, TLobbyKind::Long);
  mixed.Push(3, kUser, TLobbyKind::Unknown);
  mixed.Push(4, kUser, TLobbyKind::Long);
  mixed.Push(5, kUser, TLobbyKind::Long);
  std::vector<int> evicted;
  while (const std::optional<int> gone = mixed.Evict()) evicted.push_back(*gone);
  EXPECT_EQ(evicted, (std::vector<int>{4, 5, 3, 2, 1}));
}

// A connection not known yet is looked at again before a full lobby closes
// it: one whose short request has come meanwhile stays (and is handed over
// first), one still without a head or with a long request goes. Each one
// that stays unknown is looked at once per close, each that turns short
// only once.
TEST(ConnectionLobby, AFullLobbyLooksAgainBeforeItClosesOneNotKnown) {
  TConnectionLobby<int> lobby(4);
  for (int i = 1; i <= 4; ++i) lobby.Push(i, kUser, TLobbyKind::Unknown);
  // 1 and 3 have sent a short request by now, 2 a long one.
  const std::map<int, TLobbyKind> now = {{1, TLobbyKind::Short}, {2, TLobbyKind::Long}, {3, TLobbyKind::Short}};
  std::vector<int> looked;
  const auto lookAgain = [&](const int& item) {
    looked.push_back(item);
    const auto found = now.find(item);
    return found == now.end() ? TLobbyKind::Unknown : found->second;
  };
  EXPECT_EQ(lobby.Evict(lookAgain), 2);
  EXPECT_EQ(looked, (std::vector<int>{1, 2}));
  lobby.Push(5, kUser, TLobbyKind::Unknown);
  EXPECT_EQ(lobby.Evict(lookAgain), 4);
  EXPECT_EQ(looked, (std::vector<int>{1, 2, 3, 4}));
  lobby.Push(6, kUser, TLobbyKind::Unknown);
  EXPECT_EQ(lobby.Evict(lookAgain), 5) << "the short ones are not looked at again";
  EXPECT_EQ(looked, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(PickAll(lobby), (std::vector<int>{1, 3, 6}));
  // Without a look the oldest not known goes, as before.
  TConnectionLobby<int> blind(2);
  blind.Push(1, kUser, TLobbyKind::Unknown);
  blind.Push(2, kUser, TLobbyKind::Short);
  EXPECT_EQ(blind.Evict(), 1);
}

}  // namespace
}  // namespace vrk::server
