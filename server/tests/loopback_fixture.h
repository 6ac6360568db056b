#pragma once
// The server of the loopback tests, started by them on a free port, with
// the main loop the test's thread pumps, and raw sockets to reach it the
// way a hostile client does.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "server/tests/child_client.h"
#include "server/tests/python_support.h"
#include "server/tests/server_test_support.h"

namespace vrk::server::testing {

// A blank in the password: crash reports show it as a narrow no-break
// space, and that form must not leak either.
constexpr const char* kLoopbackPassword = "s3cret pass";

class TLoopbackFixture : public ::testing::Test {
 protected:
  // The suites run side by side: each looks for its port from its own.
  explicit TLoopbackFixture(int firstPort = 22000) : FirstPort(static_cast<TServerPort>(firstPort)) {
    commands::testing::RegisterTestCommands();
    World = std::make_unique<commands::testing::TCommandWorld>();
    Adapters = std::make_shared<TFakeAdapters>(*World);
    Loop = std::make_shared<TTestMainLoop>();
    THttpListenerLimits limits;
    limits.MaxBodyBytes = 1024 * 1024;
    limits.MaxConnections = 24;
    MakeServer(limits);
  }
  // A new server with these limits in place of the one there is.
  void MakeServer(const THttpListenerLimits& limits) {
    Server.reset();
    Server = std::make_unique<TVrkAppServer>("GORVAN 2D", "Output", 10000, kLoopbackPassword, Loop, limits);
    Server->AddServerInterface(Adapters);
    Server->SetPort(Server->GetAvailablePort(FirstPort));
  }
  ~TLoopbackFixture() override {
    Server.reset();
    Adapters.reset();
    World.reset();
    commands::testing::UnregisterTestCommands();
    TVrkAppServer::GetLastExceptionText(true);
  }

  // Runs the check script in "mode" while this thread is the main thread.
  bool RunChecks(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    std::atomic<bool> done{false};
    bool passed = false;
    std::thread client([&] {
      passed = ExpectPythonScript("server_checks.py", arguments, output);
      done = true;
    });
    Loop->PumpUntil([&] { return done.load(); });
    client.join();
    return passed;
  }
  std::string PortText() const { return std::to_string(Server->Port()); }

  TServerPort FirstPort;
  std::unique_ptr<commands::testing::TCommandWorld> World;
  std::shared_ptr<TFakeAdapters> Adapters;
  std::shared_ptr<TTestMainLoop> Loop;
  std::unique_ptr<TVrkAppServer> Server;
};

// A socket to the server's IPv4 loopback port, from "source" when given.
inline int ConnectTo(int port, const char* source = nullptr) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (source != nullptr) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
      ::close(socket);
      return -1;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket);
    return -1;
  }
  return socket;
}

// What the server sends until it closes the socket.
inline std::string ReadUntilClosed(int socket) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The raw HTTP form of a request of the road's tests.
inline std::string RawRequest(const TRequestInfo& request) {
  return request.Command + " " + request.URI + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + request.ContentType +
         "\r\nConnection: close\r\nContent-Length: " + std::to_string(request.Body.size()) + "\r\n\r\n" + request.Body;
}

}  // namespace vrk::server::testing
