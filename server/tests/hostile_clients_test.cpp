// The listener against clients that mean harm, over the loopback: other
// users' connections, connections that never read their answers, bodies
// that never end, floods of refused requests and pipelined requests. The
// client with the password (Python's http.client, tests/data/
// server_checks.py) must be served throughout; the figures are recorded.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <iostream>
#include <optional>
#include <thread>

#include "server/socket_owner.h"
#include "server/tests/child_client.h"
#include "server/tests/loopback_fixture.h"

namespace vrk::server::testing {
namespace {

// Whether the server closes the socket without sending a byte (within 10 s).
bool ClosedWithoutAnswer(int socket) {
  timeval wait{10, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char byte = 0;
  const ssize_t n = ::recv(socket, &byte, 1, 0);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

class HostileClientsTest : public TLoopbackFixture {
 protected:
  HostileClientsTest() : TLoopbackFixture(24000) {}
  // A user id that is neither the test's nor root's.
  static std::uint32_t OtherUser() { return ::geteuid() == 4242 ? 4243 : 4242; }
  // Limits under which connections from 127.0.0.2 count as another user's.
  static THttpListenerLimits WithAnotherUserAt127002(THttpListenerLimits limits) {
    limits.PeerOwner = [](const std::string& address, std::optional<std::uint32_t> told) {
      return address == "127.0.0.2" ? std::optional<std::uint32_t>(OtherUser()) : told;
    };
    return limits;
  }
  std::string Figures(const std::vector<std::string>& arguments) {
    std::string figures;
    EXPECT_TRUE(RunChecks(arguments, &figures));
    RecordProperty(arguments.front() + "_figures", figures);
    std::cout << arguments.front() << ": " << figures;
    return figures;
  }
  static double Number(const std::string& json, const char* key) {
    std::unique_ptr<TVASContentData> figures = TCSJSON::CreateContentDataFromString(json);
    const auto& value = ContentAs<TCDObject>(*figures).GetItemAs<TCDSimpleValue>(key);
    return std::stod(value.AsString());
  }
};

// Another user's client is closed before a byte of it is read, even with
// a request sealed with the right password: nothing runs, nothing is
// answered. Really another user (uid 65534) where the test runs as root,
// and one the test makes of an address everywhere.
TEST_F(HostileClientsTest, AnotherUsersConnectionIsClosedUnread) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  struct TCase {
    const char* What;
    const char* Source;
    bool Possible;
  };
  const TCase cases[] = {{"uid 65534", "-", ::geteuid() == 0},
                         {"an address taken for another user's", "127.0.0.2", true}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.What);
    if (!test.Possible) {
      RecordProperty("skipped_case", test.What);
      continue;
    }
    MakeServer(WithAnotherUserAt127002(THttpListenerLimits{}));
    Server->SetActive(true);
    ASSERT_TRUE(Server->Active()) << Server->LastStartError();
    const std::string figures = Figures({"foreign", PortText(), kLoopbackPassword, test.Source, "sum 1 2"});
    if (std::string(test.Source) == "-") {
      EXPECT_NE(figures.find("\"other_user\": true"), std::string::npos) << figures;
    }
    EXPECT_TRUE(Adapters->Commands.empty()) << "a command of another user ran";
    EXPECT_EQ(Server->ForeignConnectionsClosed(), 1);
  }
}

// Another user's connections make no room: with the listener full of the
// user's own half-sent requests, they are closed themselves and the user's
// requests are answered once complete.
TEST_F(HostileClientsTest, AnotherUsersConnectionsMakeNoRoom) {
  THttpListenerLimits limits;
  limits.MaxConnections = 2;
  MakeServer(WithAnotherUserAt127002(limits));
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  TEncryptionHandlerClient client(kLoopbackPassword);
  std::vector<std::string> requests;
  std::vector<int> own;
  for (int i = 0; i < 2; ++i) {
    requests.push_back(
        RawRequest(EnvelopedPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}", client)));
    own.push_back(ConnectTo(Server->Port()));
    ASSERT_GE(own.back(), 0);
    SendAll(own.back(), requests.back().substr(0, 10));
  }
  for (int i = 0; i < 5; ++i) {
    const int foreign = ConnectTo(Server->Port(), "127.0.0.2");
    ASSERT_GE(foreign, 0);
    SendAll(foreign, requests.front());
    EXPECT_TRUE(ClosedWithoutAnswer(foreign));
    ::close(foreign);
  }
  EXPECT_EQ(Server->ForeignConnectionsClosed(), 5);
  std::vector<std::string> answers(own.size());
  std::atomic<int> read{0};
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < own.size(); ++i) {
    SendAll(own[i], requests[i].substr(10));
    readers.emplace_back([&, i] {
      answers[i] = ReadUntilClosed(own[i]);
      ++read;
    });
  }
  Loop->PumpUntil([&] { return read.load() == static_cast<int>(own.size()); });
  for (std::thread& reader : readers) reader.join();
  for (std::size_t i = 0; i < own.size(); ++i) {
    ::close(own[i]);
    EXPECT_EQ(answers[i].rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answers[i];
  }
}

// Reads one answer of a kept-alive connection (its head and as many bytes
// as it announces); empty when the server closed the connection first.
std::string ReadOneAnswer(int socket) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const std::size_t head = text.find("\r\n\r\n");
    if (head != std::string::npos) {
      const std::size_t length = text.find("Content-Length: ");
      const std::size_t body = length == std::string::npos ? 0 : std::stoul(text.substr(length + 16));
      if (text.size() >= head + 4 + body) return text;
    }
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The user's own kept-alive connection, once served, is the last to make
// room: a flood of half-open connections of the same user replaces itself.
TEST_F(HostileClientsTest, AServedConnectionOutlastsAFloodOfHalfOpenOnes) {
  THttpListenerLimits limits;
  limits.MaxConnections = 3;
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  TEncryptionHandlerClient client(kLoopbackPassword);
  const auto keptAlive = [&] {
    std::string request =
        RawRequest(EnvelopedPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}", client));
    return request.replace(request.find("Connection: close"), 17, "Connection: keep-alive");
  };
  const int served = ConnectTo(Server->Port());
  ASSERT_GE(served, 0);
  const auto ask = [&] {
    SendAll(served, keptAlive());
    std::string answer;
    std::atomic<bool> read{false};
    std::thread reader([&] {
      answer = ReadOneAnswer(served);
      read = true;
    });
    Loop->PumpUntil([&] { return read.load(); });
    reader.join();
    return answer;
  };
  const std::string first = ask();
  ASSERT_EQ(first.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << first;
  std::vector<int> flood;
  for (int i = 0; i < 12; ++i) {
    flood.push_back(ConnectTo(Server->Port()));
    ASSERT_GE(flood.back(), 0);
    SendAll(flood.back(), "POST /comm");
  }
  // Each new one took the place of an older one: all but the last two
  // flooders are closed (or, were the served connection closed instead,
  // one more flooder stays and the wait ends at its bound).
  for (int waited = 0; waited < 10000; waited += 10) {
    int closed = 0;
    for (const int socket : flood) {
      char byte = 0;
      closed += ::recv(socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0 ? 1 : 0;
    }
    if (closed >= static_cast<int>(flood.size()) - 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string second = ask();
  EXPECT_EQ(second.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << "the served connection was closed to make room";
  for (const int socket : flood) ::close(socket);
  ::close(served);
}

// Pipelined requests wait unread behind the one in the road, and the
// listener's own answers count as refusals: a connection that earns
// MaxRefusalsPerConnection of them is closed after the last.
TEST_F(HostileClientsTest, APipelinedConnectionHasOneRequestInTheRoadAndFewRefusals) {
  THttpListenerLimits limits;
  limits.MaxRefusalsPerConnection = 3;
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();

  // Two sealed requests in one write, the main thread held: one reaches it.
  Loop->Held = true;
  TEncryptionHandlerClient client(kLoopbackPassword);
  std::string pair;
  for (int i = 0; i < 2; ++i) {
    std::string request =
        RawRequest(EnvelopedPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}", client));
    if (i == 0) request.replace(request.find("Connection: close"), 17, "Connection: keep-alive");
    pair += request;
  }
  const int pipelined = ConnectTo(Server->Port());
  ASSERT_GE(pipelined, 0);
  SendAll(pipelined, pair);
  Loop->PumpUntil([&] { return Loop->PendingCount() >= 1; });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Loop->PendingCount(), 1) << "the second request went into the road before the first was answered";
  Loop->Held = false;
  std::string answers;
  std::atomic<bool> read{false};
  std::thread reader([&] {
    answers = ReadUntilClosed(pipelined);
    read = true;
  });
  Loop->PumpUntil([&] { return read.load(); });
  reader.join();
  ::close(pipelined);
  const std::size_t second = answers.find("HTTP/1.1 200 OK\r\n", 1);
  EXPECT_EQ(answers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answers;
  EXPECT_NE(second, std::string::npos) << answers;

  // Ten methods the listener does not serve: three 501s, then closed.
  const int refused = ConnectTo(Server->Port());
  ASSERT_GE(refused, 0);
  std::string puts;
  for (int i = 0; i < 10; ++i) puts += "PUT / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  SendAll(refused, puts);
  const std::string refusals = ReadUntilClosed(refused);
  ::close(refused);
  int count = 0;
  for (std::size_t at = refusals.find("HTTP/1.1 501 "); at != std::string::npos;
       at = refusals.find("HTTP/1.1 501 ", at + 1))
    ++count;
  EXPECT_EQ(count, 3) << refusals;
  EXPECT_NE(refusals.rfind("Connection: close"), std::string::npos) << refusals;
}

// About 1,100 connections with a small receive window and segment size
// pipeline hundreds of requests the listener refuses and never read the
// answers: they give way, and every request of the client with the
// password is answered 200 within a second (the script checks).
TEST_F(HostileClientsTest, WriteStalledConnectionsDoNotLockOutTheClientWithThePassword) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  MakeServer(THttpListenerLimits{});
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  EXPECT_EQ(Server->ConnectionCapacity(), 1024);
  Figures({"stalled", PortText(), kLoopbackPassword, "1100", "6"});
}

// A client that asks for large answers and reads none is closed once the
// server could write nothing for the write time, long before the request
// time (which bounds the arrival of a request, not its answer).
TEST_F(HostileClientsTest, AClientThatReadsNoAnswerIsClosedAfterTheWriteTime) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  THttpListenerLimits limits;
  limits.WriteTimeout = std::chrono::milliseconds(500);
  limits.RequestTimeout = std::chrono::milliseconds(120000);
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  std::atomic<bool> done{false};
  bool passed = false;
  std::thread client([&] {
    passed = ExpectPythonScript("server_checks.py", {"unread", PortText(), kLoopbackPassword, "40", "6"});
    done = true;
  });
  // Watched while the client holds its connection (6 s from its start):
  // open, then closed by the server well before the client closes it.
  std::optional<std::chrono::steady_clock::time_point> opened;
  std::optional<std::chrono::steady_clock::duration> closedAfter;
  Loop->PumpUntil([&] {
    const int open = Server->ActiveConnections();
    if (open > 0 && !opened) opened = std::chrono::steady_clock::now();
    if (opened && open == 0 && !closedAfter) closedAfter = std::chrono::steady_clock::now() - *opened;
    return done.load();
  });
  client.join();
  EXPECT_TRUE(passed);
  EXPECT_TRUE(opened.has_value());
  ASSERT_TRUE(closedAfter.has_value()) << "the connection that reads nothing stayed open";
  EXPECT_LT(*closedAfter, std::chrono::seconds(4)) << "closed only when the client went";
}

// 160 connections announce 16 MiB bodies, half of them sent but for the
// last byte: the server's resident size rises by less than 512 MB (the
// bodies not yet answered share a budget of 64 MiB; an announced length
// reserves nothing), and the client with the password is served.
TEST_F(HostileClientsTest, BodiesThatNeverEndStayWithinTheBudget) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  MakeServer(THttpListenerLimits{});
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  const std::string figures = Figures(
      {"bodies", PortText(), kLoopbackPassword, "160", std::to_string(16 * 1024 * 1024), std::to_string(::getpid())});
  EXPECT_LT(Number(figures, "rss_rise_mb"), 512.0) << figures;
  EXPECT_LT(Number(figures, "vm_rise_mb"), 512.0) << figures;
}

// 300 threads of forged requests from the user's own account: every request
// of the client with the password is answered 200 within a second (the
// script checks), and half of them within 100 ms: it never waits behind
// the refused ones, whose answers wait their turn instead.
TEST_F(HostileClientsTest, AFloodOfRefusedRequestsDoesNotSlowTheClientWithThePassword) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  MakeServer(THttpListenerLimits{});
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  const std::string figures = Figures({"flood", PortText(), kLoopbackPassword, "300", "6"});
  EXPECT_LT(Number(figures, "median_ms"), 100.0) << figures;
  EXPECT_GE(Number(figures, "requests"), 10.0) << figures;
  EXPECT_TRUE(Adapters->Commands.empty());
}

// How a client is gone by the time the listener takes its connection in.
enum class TGone { Reset, Closed };

// A client sends a whole request sealed with the password and is gone
// before the listener takes the connection from the kernel's queue: reset
// (SO_LINGER {1, 0}: the connection waits with its request, but has no
// other end), or closed and acknowledged (the kernel keeps a time-wait
// entry it reports as root's, with no process holding it). Nothing of it
// is read, over 127.0.0.1, [::1] and an IPv6 socket on the IPv4 loopback
// (v4-mapped). The client is another user's (uid 65534) where the test runs
// as root; the rule is the same for the user's own. A client of the user's
// own that shut only its sending side is still there and is served.
TEST_F(HostileClientsTest, AConnectionGoneBeforeItIsTakenInIsReadByNobody) {
  auto hold = std::make_shared<std::atomic<bool>>(false);
  THttpListenerLimits limits;
  limits.BeforeAccept = [hold] {
    while (hold->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  RecordProperty("client_user", CanBeAnotherUser() ? "65534" : "the test's own");
  TEncryptionHandlerClient client(kLoopbackPassword);
  const bool hasIPv6 = Server->BoundAddresses().size() == 2;
  struct TCase {
    const char* What;
    const char* Address;
    // The addresses as the listener's socket sees them.
    const char* Seen;
    TGone Road;
  };
  const TCase cases[] = {
      {"reset over 127.0.0.1", "127.0.0.1", "127.0.0.1", TGone::Reset},
      {"closed over 127.0.0.1", "127.0.0.1", "127.0.0.1", TGone::Closed},
      {"reset over [::1]", "::1", "::1", TGone::Reset},
      {"closed over [::1]", "::1", "::1", TGone::Closed},
      {"reset over v4-mapped", "::ffff:127.0.0.1", "127.0.0.1", TGone::Reset},
      {"closed over v4-mapped", "::ffff:127.0.0.1", "127.0.0.1", TGone::Closed},
  };
  const int port = Server->Port();
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.What);
    if (std::string(test.Address) == "::1" && !hasIPv6) {
      RecordProperty("skipped_case", test.What);
      continue;
    }
    const std::string request =
        RawRequest(EnvelopedPost("/commands", R"({"action": {"commands": ["sum 1 2"]}})", client));
    const int before = Server->ForeignConnectionsClosed();
    hold->store(true);
    TChildProcess child([&](int report, int) {
      const int socket = ConnectToAddress(test.Address, port);
      ReportLine(report, std::to_string(socket < 0 ? 0 : LocalPort(socket)));
      if (socket < 0) return;
      SendAll(socket, request);
      if (test.Road == TGone::Reset)
        CloseWithReset(socket);
      else
        ::close(socket);
    });
    ASSERT_TRUE(child.Started());
    const int clientPort = std::stoi("0" + child.ReadLine());
    ASSERT_NE(clientPort, 0) << "the client could not connect";
    EXPECT_EQ(child.Wait(), 0);
    // Gone: no process holds the client's end any more.
    for (int waited = 0; waited < 5000; waited += 5) {
      if (!TSocketOwners().PeerOwner(test.Seen, static_cast<std::uint16_t>(clientPort), test.Seen,
                                     static_cast<std::uint16_t>(port)))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    hold->store(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Loop->PumpUntil([&] {
      return Server->ForeignConnectionsClosed() > before || !Adapters->Commands.empty() ||
             std::chrono::steady_clock::now() > deadline;
    });
    EXPECT_EQ(Server->ForeignConnectionsClosed(), before + 1) << "the connection was taken in";
    EXPECT_TRUE(Adapters->Commands.empty()) << "the request of a client that was gone ran";
  }

  // The user's own client sends, shuts its sending side and reads: served.
  const int own = ConnectTo(port);
  ASSERT_GE(own, 0);
  SendAll(own, RawRequest(EnvelopedPost("/commands", R"({"action": {"commands": ["sum 1 2"]}})", client)));
  ::shutdown(own, SHUT_WR);
  std::string answer;
  std::atomic<bool> read{false};
  std::thread reader([&] {
    answer = ReadUntilClosed(own);
    read = true;
  });
  Loop->PumpUntil([&] { return read.load(); });
  reader.join();
  ::close(own);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  EXPECT_EQ(Adapters->Commands, std::vector<std::string>{"sum 1 2"});
}

// Floods of envelopes that never open, each on a new connection, for four
// seconds: three processes of another user (uid 65534 where the test runs
// as root) that reset theirs at once (they are gone when taken in: read by
// nobody), and three of the user's own account that keep theirs open (read,
// and refused from their first blocks). Every request of the client with
// the password meanwhile is answered 200 and nothing forged runs; how long
// it waited is printed (the one-second goal is measured, not tested here).
TEST_F(HostileClientsTest, FloodsOfEnvelopesThatNeverOpenLeaveTheClientWithThePasswordServed) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  for (const char* road : {"reset", "keep"}) {
    SCOPED_TRACE(road);
    MakeServer(THttpListenerLimits{});
    Server->SetActive(true);
    ASSERT_TRUE(Server->Active()) << Server->LastStartError();
    const std::string who = std::string(road) == "reset" ? "other" : "own";
    Figures({"envelopes", PortText(), kLoopbackPassword, "3", "4", "65536", road, who, "60"});
    EXPECT_TRUE(Adapters->Commands.empty());
    if (std::string(road) == "reset") {
      EXPECT_GT(Server->ForeignConnectionsClosed(), 0);
    }
  }
}

// Another user's program listens on a port first: the server tells whose
// it is, and a start there fails saying that scripts aimed at it would
// talk to that account's program. A port held by the user's own program is
// only in use.
TEST_F(HostileClientsTest, APortHeldByAnotherAccountIsTold) {
  if (!CanBeAnotherUser()) {
    RecordProperty("skipped", "another user needs a test run as root");
    return;
  }
  const TServerPort port = Server->GetAvailablePort(24500);
  TChildProcess squatter([&](int report, int) {
    ReportLine(report, ListenOn(port) >= 0 ? "listening" : "not listening");
    ::pause();
  });
  ASSERT_EQ(squatter.ReadLine(), "listening");
  EXPECT_EQ(Server->PortHolder(port), std::optional<std::uint32_t>(kOtherUser));
  EXPECT_FALSE(Server->CheckPortAvailable(port));
  Server->SetPort(port);
  Server->SetActive(true);
  EXPECT_FALSE(Server->Active());
  const std::string name = UserAccountName(kOtherUser);
  EXPECT_EQ(Server->LastStartError(),
            "Cannot listen on 127.0.0.1 port " + std::to_string(port) + ": Address already in use. Port " +
                std::to_string(port) + " is held by another user account (" + name +
                ", user id 65534): scripts aimed at it would talk to that account's program, not to this one.");

  // The user's own server on another port: its holder is the user; a free
  // port has none.
  const TServerPort own = Server->GetAvailablePort(port + 1);
  Server->SetPort(own);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  EXPECT_EQ(Server->PortHolder(own), std::optional<std::uint32_t>(::geteuid()));
  EXPECT_EQ(Server->PortHolder(Server->GetAvailablePort(own + 1)), std::nullopt);
}

}  // namespace
}  // namespace vrk::server::testing
