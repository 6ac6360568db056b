#pragma once
// THttpListener: the HTTP/1.1 side of the scripting server (Boost.Beast over
// Asio, all of it inside http_listener.cpp).
//
// It listens on the loopback addresses only, 127.0.0.1 and ::1 (the latter
// when the machine has it), and serves the user's own programs only: at
// accept it asks the kernel who owns the other end (sock_diag) and closes a
// connection of any other user at once, before it reads a byte of it (root's
// too unless RootAllowed). Where the kernel does not tell, the connection is
// served, within the bounds below.
//
// One network thread reads and writes every connection asynchronously, so
// that connections that are still sending, or idle between requests, cost a
// socket and a few buffers each; a request that has arrived whole is
// answered on a thread of its own (the road may wait there for the main
// thread). A connection has at most one request in the road: what a client
// sends behind it (pipelined requests) waits unread. What it guards against,
// so that no client can tie up the program, make it hold much memory, or
// lock out the client that has the password:
//  * the head of a connection's first request must arrive within
//    HeadTimeout, the body then within RequestTimeout, and a kept-alive
//    connection closes after IdleTimeout without a request; a request that
//    began but did not arrive in time is answered 408 and closed, a
//    connection that sent nothing is closed without an answer. A client that
//    does not read an answer within WriteTimeout is closed;
//  * a body grows as its bytes arrive (its announced length is never taken
//    on trust). Beyond the first FreeBodyBytes of each, the bodies of the
//    requests not yet answered share BodyBudgetBytes, of which one user may
//    hold BodyBudgetPerUser: a body that would pass either is answered 503
//    and closed. So whatever the clients send, the heads and bodies the
//    listener holds come to at most MaxConnections times (FreeBodyBytes and
//    a head) plus the budget;
//  * at most MaxConnections connections at once (fewer when the process
//    may not open that many files: it raises its own limit of open files
//    when it can). A new connection beyond that takes the place of a
//    connection that has no request in the road: one still sending its
//    request, idle between requests, waiting to write or writing its answer,
//    or answered a refusal and draining. Connections that never had a
//    request served go first; among them, of the user with the most such
//    connections, the oldest one is closed. So a flood of half-open,
//    malformed or unread connections can only replace itself. Only when
//    every connection has a request in the road is the new one answered
//    503 "Too many connections" and closed;
//  * every request goes to the road at once, so that a client with the
//    password never waits behind others. The refusals (TResponseInfo::
//    Refused: no client with the password sent the request, and every
//    answer the listener makes itself: 400, 408, 413, 431, 501, 503) are
//    limited per user (the owner of the client's socket; one shared user
//    where the kernel does not tell): RefusalBurst at once, then
//    RefusalsPerSecond; the answer of a refusal beyond waits for its turn,
//    without a thread, so that a search by trial (of forged requests) gets
//    no further than 20 answers a second. A connection refused
//    MaxRefusalsPerConnection times is closed after the last answer;
//  * a body larger than MaxBodyBytes is answered 413 with a reason phrase
//    naming the limit, headers larger than MaxHeaderBytes 431; a request
//    the parser cannot read 400; each of these closes the connection.
// HEAD, GET and POST go to the road; other methods are answered 501.
//
// Start and Stop are called on one thread (the main thread). Stop closes
// the listening sockets and every connection without waiting for the
// requests in the road; the destructor waits for them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/request_info.h"

namespace vrk::server {

struct THttpListenerLimits {
  int MaxConnections = 1024;
  std::size_t MaxBodyBytes = 16 * 1024 * 1024;
  std::size_t MaxHeaderBytes = 64 * 1024;
  std::size_t FreeBodyBytes = 64 * 1024;
  std::size_t BodyBudgetBytes = 64 * 1024 * 1024;
  std::size_t BodyBudgetPerUser = 32 * 1024 * 1024;
  std::chrono::milliseconds HeadTimeout{5000};
  std::chrono::milliseconds RequestTimeout{30000};
  std::chrono::milliseconds IdleTimeout{120000};
  std::chrono::milliseconds WriteTimeout{3000};
  // 0: no limit.
  int RefusalsPerSecond = 20;
  int RefusalBurst = 20;
  int MaxRefusalsPerConnection = 4;
  // Whether root's connections are served besides the user's own.
  bool RootAllowed = true;
  // For tests on a machine with one user: the owner the listener takes for
  // a connection, from the client's address ("127.0.0.2") and what the
  // kernel told (nothing: it could not tell). Unset: the kernel's answer.
  std::function<std::optional<std::uint32_t>(const std::string& peerAddress, std::optional<std::uint32_t> told)>
      PeerOwner;
};

// Answers one request; must not raise. Called on the connection threads.
using TRequestRoad = std::function<void(const TRequestInfo& request, TResponseInfo& response)>;

class THttpListener {
 public:
  THttpListener(TRequestRoad road, std::string serverSoftware, THttpListenerLimits limits);
  ~THttpListener();
  THttpListener(const THttpListener&) = delete;
  THttpListener& operator=(const THttpListener&) = delete;

  // Listens on the port; false with the reason when 127.0.0.1 cannot be
  // bound (::1 is left out when the machine has no IPv6 loopback).
  bool Start(std::uint16_t port, std::string& error);
  void Stop();
  bool Active() const;
  // "127.0.0.1:10000", "[::1]:10000" while active.
  std::vector<std::string> BoundAddresses() const;
  // Connections open now.
  int ActiveConnections() const;
  // The most connections the listener keeps open at once (MaxConnections,
  // or fewer when the process may not open that many files); known once
  // started.
  int ConnectionCapacity() const;
  // Connections of other users closed at accept since the start.
  int ForeignConnectionsClosed() const;

  // Whether a listener could bind the port on the loopback addresses now.
  static bool PortAvailable(std::uint16_t port);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The user id of the process that owns the other end of a loopback TCP
// connection, asked from the kernel (sock_diag) by the connection's
// addresses and ports; nothing when it cannot tell. Address texts as
// "127.0.0.1" or "::1".
std::optional<std::uint32_t> LoopbackPeerUid(const std::string& peerAddress, std::uint16_t peerPort,
                                             const std::string& localAddress, std::uint16_t localPort);

// Reads one request from raw bytes with the listener's own parser (and a
// body budget of its own): true with the request; false with the status
// (400, 413, 431, 503) and reason the listener would answer. For the fuzz
// target and the tests.
bool ParseRawRequest(std::string_view bytes, const THttpListenerLimits& limits, TRequestInfo& request, int& status,
                     std::string& reason);

}  // namespace vrk::server
