// The order in which the listener opens requests, over the loopback with a
// road whose first part the test holds: with both opening threads busy, a
// short request on a new connection is the next opened, before the long
// ones that waited and those that came after it, and a request whose
// client closed its connection meanwhile is never opened.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/http_listener.h"
#include "server/socket_owner.h"
#include "server/tests/loopback_fixture.h"

namespace vrk::server::testing {
namespace {

// The requests the road opened, in order; each waits until released.
struct TOpenings {
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::string> Opened;
  int Released = 0;
  bool All = false;

  void Release(int count, bool all = false) {
    const std::lock_guard<std::mutex> hold(Lock);
    Released += count;
    All = all;
    Changed.notify_all();
  }
  std::size_t Count() {
    const std::lock_guard<std::mutex> hold(Lock);
    return Opened.size();
  }
  std::vector<std::string> Seen() {
    const std::lock_guard<std::mutex> hold(Lock);
    return Opened;
  }
};

// Waits (at most 10 s) until "done".
template <class TDone>
bool WaitUntil(TDone done) {
  for (int waited = 0; waited < 10000; waited += 2) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

std::string Post(const std::string& body) {
  return "POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nConnection: close\r\n"
         "Content-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(ListenerOrder, AShortRequestIsOpenedNextAndOneWhoseClientWentIsNot) {
  auto openings = std::make_shared<TOpenings>();
  TListenerRoad road;
  road.Open = [openings](const TRequestInfo& request, TResponseInfo& response) -> TRequestRest {
    std::unique_lock<std::mutex> hold(openings->Lock);
    openings->Opened.push_back(request.Body.substr(0, request.Body.find(' ')));
    openings->Changed.wait(hold, [&] { return openings->All || openings->Released > 0; });
    if (!openings->All) --openings->Released;
    response.ResponseNo = 200;
    return nullptr;
  };
  road.Likely = [](std::string_view body) { return body.starts_with("short"); };
  THttpListenerLimits limits;
  limits.OpeningThreads = 2;
  limits.ShortBodyBytes = 1024;
  THttpListener listener(road, "test", limits);
  // A free port, taken by the listener itself (another process may take
  // one between a look and the listen).
  int port = 25200;
  std::string error;
  while (port < 25300 && !listener.Start(static_cast<std::uint16_t>(port), error)) ++port;
  ASSERT_LT(port, 25300) << error;
  const auto longBody = [](int i) { return "long-" + std::to_string(i) + " " + std::string(2000, 'x'); };
  std::vector<int> clients;
  const auto send = [&](const std::string& body) {
    clients.push_back(ConnectTo(port));
    EXPECT_GE(clients.back(), 0);
    SendAll(clients.back(), Post(body));
  };

  // One short request holds the thread that opens short ones only, one
  // long request the other.
  send("short-0 {}");
  ASSERT_TRUE(WaitUntil([&] { return openings->Count() == 1; }));
  send(longBody(1));
  ASSERT_TRUE(WaitUntil([&] { return openings->Count() == 2; }));
  // Long ones wait, then a short one on a new connection, a long one after
  // it, and one whose client closes the connection while it waits.
  for (int i = 2; i <= 4; ++i) send(longBody(i));
  ASSERT_TRUE(WaitUntil([&] { return listener.RequestsWaiting() == 3; }));
  send("short-1 {}");
  ASSERT_TRUE(WaitUntil([&] { return listener.RequestsWaiting() == 4; }));
  send(longBody(5));
  send(longBody(6));
  ASSERT_TRUE(WaitUntil([&] { return listener.RequestsWaiting() == 6; }));
  const int gone = clients.back();
  const int gonePort = LocalPort(gone);
  ::close(gone);
  clients.pop_back();
  ASSERT_TRUE(WaitUntil([&] {
    return !TSocketOwners().PeerOwner("127.0.0.1", static_cast<std::uint16_t>(gonePort), "127.0.0.1",
                                      static_cast<std::uint16_t>(port));
  }));

  // Either opening ends: the next opened is the short one.
  openings->Release(1);
  ASSERT_TRUE(WaitUntil([&] { return openings->Count() == 3; }));
  EXPECT_EQ(openings->Seen()[2], "short-1");
  openings->Release(0, true);
  ASSERT_TRUE(WaitUntil([&] { return listener.RequestsWaiting() == 0 && openings->Count() >= 7; }));
  // The rest are opened by both threads at once: which of two records
  // first is the scheduler's choice, so only what was opened counts.
  std::vector<std::string> seen = openings->Seen();
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
            (std::vector<std::string>{"short-0", "long-1", "short-1"}));
  std::sort(seen.begin() + 3, seen.end());
  EXPECT_EQ(std::vector<std::string>(seen.begin() + 3, seen.end()),
            (std::vector<std::string>{"long-2", "long-3", "long-4", "long-5"}))
      << "the request whose client went is never opened";
  for (const int client : clients) {
    const std::string answer = ReadUntilClosed(client);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
    ::close(client);
  }
  listener.Stop();
}

// A request still being opened when the listener stops is never served,
// also not once the listener starts again (what the opening thread hands
// on then waits for the restarted network thread): its connection was
// closed with the stop, so nobody gets its answer.
TEST(ListenerOrder, ARequestOpenedAcrossAStopAndAStartIsNotServed) {
  auto openings = std::make_shared<TOpenings>();
  std::atomic<int> served{0};
  TListenerRoad road;
  road.Open = [openings, &served](const TRequestInfo& request, TResponseInfo& response) -> TRequestRest {
    std::unique_lock<std::mutex> hold(openings->Lock);
    openings->Opened.push_back(request.Body);
    openings->Changed.wait(hold, [&] { return openings->All || openings->Released > 0; });
    if (!openings->All) --openings->Released;
    response.ResponseNo = 200;
    return [&served](const TRequestInfo&, TResponseInfo& answer) {
      ++served;
      answer.ResponseNo = 200;
    };
  };
  THttpListener listener(road, "test", THttpListenerLimits{});
  const auto start = [&] {
    int port = 25300;
    std::string error;
    while (port < 25400 && !listener.Start(static_cast<std::uint16_t>(port), error)) ++port;
    EXPECT_LT(port, 25400) << error;
    return port;
  };
  int port = start();
  const int before = ConnectTo(port);
  ASSERT_GE(before, 0);
  SendAll(before, Post("before {}"));
  ASSERT_TRUE(WaitUntil([&] { return openings->Count() == 1; }));
  listener.Stop();
  ReadUntilClosed(before);
  ::close(before);
  openings->Release(0, true);
  // The next request after the restart is answered after whatever the
  // stopped one left for the network thread.
  port = start();
  const int after = ConnectTo(port);
  ASSERT_GE(after, 0);
  SendAll(after, Post("after {}"));
  const std::string answer = ReadUntilClosed(after);
  ::close(after);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  listener.Stop();
  EXPECT_EQ(served.load(), 1) << "only the request after the restart is served";
}

}  // namespace
}  // namespace vrk::server::testing
