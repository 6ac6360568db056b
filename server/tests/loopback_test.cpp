// The server on the loopback as a client program sees it, through Python's
// http.client (tests/data/server_checks.py): the request road's statuses and
// reason phrases, headers, envelope, limits (body, connections, request and
// idle time), the addresses it listens on, and 10 000 enveloped requests
// from many connections at once.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "server/machine_code.h"
#include "server/socket_owner.h"
#include "server/tests/loopback_fixture.h"

namespace vrk::server::testing {
namespace {

class LoopbackTest : public TLoopbackFixture {};

// Whether a TCP connection to the address and port is accepted.
bool Connects(const sockaddr* address, socklen_t length) {
  const int socket = ::socket(address->sa_family, SOCK_STREAM, 0);
  if (socket < 0) return false;
  const bool connected = ::connect(socket, address, length) == 0;
  ::close(socket);
  return connected;
}

TEST_F(LoopbackTest, ListensOnTheLoopbackAddressesOnly) {
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  const std::vector<std::string> addresses = Server->BoundAddresses();
  ASSERT_FALSE(addresses.empty());
  EXPECT_EQ(addresses[0], "127.0.0.1:" + PortText());
  if (addresses.size() > 1) {
    EXPECT_EQ(addresses[1], "[::1]:" + PortText());
  }
  EXPECT_LE(addresses.size(), 2u);
  EXPECT_FALSE(Server->CheckPortAvailable(Server->Port()));
  // Every address of the machine that is not a loopback one is refused.
  ifaddrs* interfaces = nullptr;
  ASSERT_EQ(::getifaddrs(&interfaces), 0);
  int others = 0;
  for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if ((ntohl(address.sin_addr.s_addr) >> 24) == 127) continue;
    address.sin_port = htons(Server->Port());
    ++others;
    EXPECT_FALSE(Connects(reinterpret_cast<const sockaddr*>(&address), sizeof(address))) << inet_ntoa(address.sin_addr);
  }
  ::freeifaddrs(interfaces);
  sockaddr_in loopback{};
  loopback.sin_family = AF_INET;
  loopback.sin_port = htons(Server->Port());
  loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_TRUE(Connects(reinterpret_cast<const sockaddr*>(&loopback), sizeof(loopback)));
  RecordProperty("non_loopback_addresses_tried", others);
  // A second server cannot take the port; the first keeps it.
  TVrkAppServer second("GORVAN 2D", "Output", Server->Port(), "pw", Loop);
  second.SetActive(true);
  EXPECT_FALSE(second.Active());
  EXPECT_NE(second.LastStartError().find("Cannot listen on"), std::string::npos) << second.LastStartError();
  Server->SetActive(false);
  EXPECT_TRUE(Server->CheckPortAvailable(Server->Port()));
}

TEST_F(LoopbackTest, AClientSeesEachStatusWithItsReasonPhrase) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  RunChecks({"road", PortText(), kLoopbackPassword});
  Server->SetCrashOnError(true);
  RunChecks({"crash", PortText(), kLoopbackPassword});
}

// Without the password nothing gets through, to an unknown path neither,
// and nothing sealed comes back: the refusals carry no body and read the
// same whatever was sent. Copies of a served request and pieces of a
// sealed answer are refused; the command of a request runs once.
TEST_F(LoopbackTest, OnlyAClientWithThePasswordGetsThrough) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  const std::string derived = MakeDefaultServerPassword("GORVAN 2D", "host", "0000-0000-0000-0000");
  std::string feedback;
  ASSERT_TRUE(RunChecks({"authentication", PortText(), kLoopbackPassword, derived, "sum 1 2"}, &feedback));
  EXPECT_EQ(Adapters->Commands, (std::vector<std::string>{"sum 1 2", "sum 1 2"}))
      << "two requests sealed the right way, each run once";
  std::unique_ptr<TVASContentData> answer = TCSJSON::CreateContentDataFromString(feedback);
  EXPECT_TRUE(ContentAs<TCDObject>(*answer).GetItemAs<TCDSimpleValue>("success").BooleanValue()) << feedback;
}

// A connection of the listener's most that has no request in the road
// makes room for a new one: the oldest idle one is closed.
TEST_F(LoopbackTest, IdleConnectionsMakeRoomForANewOne) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  THttpListenerLimits limits;
  limits.MaxConnections = 3;
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  RunChecks({"room", PortText(), kLoopbackPassword, "3"});
}

// Only when every connection has a request in the road (here: waiting for
// the main thread) is one more answered 503 and closed; they are all
// answered once the main thread runs them.
TEST_F(LoopbackTest, OneConnectionTooManyWhileAllAreServedIs503) {
  THttpListenerLimits limits;
  limits.MaxConnections = 3;
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  Loop->Held = true;
  std::vector<int> held;
  for (int i = 0; i < 3; ++i) {
    TEncryptionHandlerClient client(kLoopbackPassword);
    held.push_back(ConnectTo(Server->Port()));
    ASSERT_GE(held.back(), 0);
    SendAll(held.back(),
            RawRequest(EnvelopedPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}", client)));
  }
  Loop->PumpUntil([&] { return Loop->PendingCount() == 3; });
  const int extra = ConnectTo(Server->Port());
  ASSERT_GE(extra, 0);
  const std::string refusal = ReadUntilClosed(extra);
  ::close(extra);
  EXPECT_EQ(refusal.rfind("HTTP/1.1 503 Too many connections\r\n", 0), 0u) << refusal;
  Loop->Held = false;
  std::vector<std::string> answers(held.size());
  std::atomic<int> read{0};
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < held.size(); ++i)
    readers.emplace_back([&, i] {
      answers[i] = ReadUntilClosed(held[i]);
      ++read;
    });
  Loop->PumpUntil([&] { return read.load() == static_cast<int>(held.size()); });
  for (std::thread& reader : readers) reader.join();
  for (std::size_t i = 0; i < held.size(); ++i) {
    ::close(held[i]);
    EXPECT_EQ(answers[i].rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answers[i];
  }
}

// Connections whose request was refused by the listener (here: bytes that
// are no HTTP), with the answer read and the socket kept open, make room
// for a new one as well: a flood of such requests cannot keep the client
// with the password out.
TEST_F(LoopbackTest, RefusedConnectionsThatStayOpenMakeRoomForANewOne) {
  THttpListenerLimits limits;
  limits.MaxConnections = 3;
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  std::vector<int> refused;
  for (int i = 0; i < 3; ++i) {
    refused.push_back(ConnectTo(Server->Port()));
    ASSERT_GE(refused.back(), 0);
    SendAll(refused.back(), "no request at all\r\n\r\n");
    // The listener answers 400 and shuts its side; the client's stays open.
    const std::string answer = ReadUntilClosed(refused.back());
    EXPECT_EQ(answer.rfind("HTTP/1.1 400 ", 0), 0u) << answer;
  }
  TEncryptionHandlerClient client(kLoopbackPassword);
  const int served = ConnectTo(Server->Port());
  ASSERT_GE(served, 0);
  SendAll(served, RawRequest(EnvelopedPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}", client)));
  std::string answer;
  std::atomic<bool> read{false};
  std::thread reader([&] {
    answer = ReadUntilClosed(served);
    read = true;
  });
  Loop->PumpUntil([&] { return read.load(); });
  reader.join();
  ::close(served);
  for (const int socket : refused) ::close(socket);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
}

// Small limits, so that the waits stay short; the script checks that
// nothing is answered before the request time is up.
TEST_F(LoopbackTest, SlowRequestsAre408AndIdleConnectionsClose) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  THttpListenerLimits limits;
  limits.HeadTimeout = std::chrono::milliseconds(400);
  limits.RequestTimeout = std::chrono::milliseconds(400);
  limits.IdleTimeout = std::chrono::milliseconds(2000);
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  RunChecks({"timeouts", PortText(), kLoopbackPassword, "400", "2000"});
}

// A thousand clients that send half a request line and connect again when
// closed, of the same user (another user's are closed at once), do not keep
// the client with the password out: each of its requests is answered 200
// within a second (the script checks; the figures are recorded).
TEST_F(LoopbackTest, AThousandHalfOpenClientsDoNotLockOutTheClientWithThePassword) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  MakeServer(THttpListenerLimits{});
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  EXPECT_EQ(Server->ConnectionCapacity(), 1024);
  std::string figures;
  EXPECT_TRUE(RunChecks({"halfopen", PortText(), kLoopbackPassword, "1000", "12", "/exceptions"}, &figures));
  RecordProperty("figures", figures);
  std::cout << "1000 half-open clients: " << figures;
}

// The answers of requests that the road refuses wait their turn past the
// first 20, 20 a second, so that a search by trial gets nowhere; the client
// with the password, of the same user, is not slowed.
TEST_F(LoopbackTest, RefusedTriesWaitTheirTurn) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  // The kernel tells the owner of the test's own socket (the listener
  // serves no connection whose owner it does not tell).
  const int probe = ConnectTo(Server->Port());
  ASSERT_GE(probe, 0);
  sockaddr_in local{};
  socklen_t length = sizeof local;
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length), 0);
  const std::optional<std::uint32_t> owner =
      TSocketOwners().PeerOwner("127.0.0.1", ntohs(local.sin_port), "127.0.0.1", Server->Port());
  ::close(probe);
  EXPECT_EQ(owner, std::optional<std::uint32_t>(::geteuid())) << "the owner of the test's own socket";
  std::string figures;
  EXPECT_TRUE(RunChecks({"refusals", PortText(), kLoopbackPassword, "100", "8"}, &figures));
  RecordProperty("figures", figures);
  std::cout << "100 refused tries: " << figures;
  EXPECT_TRUE(Adapters->Commands.empty());
}

TEST_F(LoopbackTest, TenThousandEnvelopedRequestsFromManyConnections) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  // A sixth of them carry another password: refused, and without a limit
  // on refusals here, so that the figure measures the road.
  THttpListenerLimits limits;
  limits.MaxBodyBytes = 1024 * 1024;
  limits.RefusalsPerSecond = 0;
  MakeServer(limits);
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  std::string summary;
  ASSERT_TRUE(RunChecks({"load", PortText(), kLoopbackPassword, "16", "10000"}, &summary));
  std::unique_ptr<TVASContentData> figures = TCSJSON::CreateContentDataFromString(summary);
  const TCDObject& result = ContentAs<TCDObject>(*figures);
  EXPECT_EQ(result.GetString("requests", ""), "10000");
  EXPECT_EQ(result.GetString("errors", ""), "0");
  RecordProperty("statuses", TCSJSON::ContentDataToString(result.GetItem("statuses")));
  // Every sixth request (the fifth of each six) ran a command: each reached
  // the interpreter exactly once.
  int commandRequests = 0;
  for (int i = 0; i < 10000; ++i) commandRequests += i % 6 == 4 ? 1 : 0;
  EXPECT_EQ(static_cast<int>(Adapters->Commands.size()), commandRequests);
}

}  // namespace
}  // namespace vrk::server::testing
