#pragma once
// THttpListener: the HTTP/1.1 side of the scripting server (Boost.Beast over
// Asio, all of it inside http_listener.cpp).
//
// It listens on the loopback addresses only, 127.0.0.1 and ::1 (the latter
// when the machine has it), and serves the user's own programs only: a
// thread of its own takes each connection from the kernel's queue and asks
// the kernel who holds the other end (sock_diag, socket_owner.h), with the
// addresses read from the accepted descriptor itself. A connection is kept
// only when the kernel names the user (or root, when RootAllowed) as the
// owner of a socket that a process still holds and that is still connected
// (established, or shut for sending by a client that keeps it open to read
// the answer); any other (another user's, one reset or closed before it was
// accepted, one whose owner the kernel does not tell) is closed before a
// byte of it is read, and makes no room. A start on a system whose kernel
// does not tell owners fails with the reason.
//
// The accepting thread takes each connection as it comes, so that the
// kernel's queue never fills (a full one drops new connections, whose
// clients try again only a second later), and hands those it keeps to the
// network thread a few at a time, short requests first (TConnectionLobby);
// when LobbyConnections wait, one is closed, long ones first. One network
// thread reads and writes every connection asynchronously, so that
// connections that are still sending, or idle between requests, cost a
// socket and a few buffers each. A request that arrived before its
// connection was handed over is read in the step that takes it in.
// A request that has arrived whole waits for one of OpeningThreads threads,
// which open it (TListenerRoad::Open: everything the road does before the
// request is known to be served or refused: reading its JSON, Base64 and
// decryption); only a request to be served then goes on, on a thread of its
// own (the road may wait there for the main thread). So the work spent on
// requests that are refused is bounded by those few threads in total, the
// users take turns at them, and a short request (TOpeningQueue: at most
// ShortBodyBytes, one the road takes as likely served) waits for no longer
// one nor for one that came after it: one opening thread takes only short
// ones. A request whose client is gone when its turn comes (reset, or
// closed) is dropped unopened. A connection has at most one request in the
// road: what a client sends behind it (pipelined requests) waits unread.
// What it guards against, so that no client can tie up the program, make it
// hold much memory, or lock out the client that has the password:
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
//    connection that has no request being opened or served: first one that
//    never had a request served and has none waiting (still sending, idle,
//    waiting to write or writing its answer, or answered a refusal and
//    draining): of the user with the most such connections, the oldest;
//    then a waiting request, the one that would wait longest
//    (TOpeningQueue::LastToOpen); then a served one, idle between requests.
//    So a flood of half-open, malformed or unread connections can only
//    replace itself. Only when every connection has a request being opened
//    or served is the new one answered 503 "Too many connections" and
//    closed;
//  * the refusals (TResponseInfo::Refused: no client with the password
//    sent the request, and every answer the listener makes itself: 400,
//    408, 413, 431, 501, 503) are limited per user: RefusalBurst at once,
//    then RefusalsPerSecond; the answer of a refusal beyond waits for its
//    turn, without a thread, so that a search by trial (of forged requests)
//    gets no further than 20 answers a second. A connection refused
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
  // The threads that open requests (at least 2): one of them opens short
  // requests only, the others any, short ones first.
  int OpeningThreads = 2;
  // A request whose body holds at most this many bytes and that may come
  // from a client to be served (TListenerRoad::Likely) is short.
  std::size_t ShortBodyBytes = 16 * 1024;
  // The connections taken from the kernel that may wait to be handed to the
  // network thread (TConnectionLobby); beyond, one of them is closed.
  std::size_t LobbyConnections = 256;
  // Whether root's connections are served besides the user's own.
  bool RootAllowed = true;
  // For tests on a machine with one user: the owner the listener takes for
  // a connection, from the client's address ("127.0.0.2") and what the
  // kernel told (nothing: it names nobody). Not asked for a connection
  // whose addresses cannot be read (reset): it is closed. Unset: the
  // kernel's answer.
  std::function<std::optional<std::uint32_t>(const std::string& peerAddress, std::optional<std::uint32_t> told)>
      PeerOwner;
  // For tests: called on the accepting thread before each connection is
  // taken from the kernel's queue (a test holds it there to have a client
  // go first).
  std::function<void()> BeforeAccept;
};

// The rest of the road of a request to be served: runs on a thread of its
// own and must not raise.
using TRequestRest = std::function<void(const TRequestInfo& request, TResponseInfo& response)>;

struct TListenerRoad {
  // The road's first part, on one of the opening threads: everything done
  // before the request is known to be served or refused. Answers the rest
  // of the road, or nothing with the answer in "response". Must not raise.
  std::function<TRequestRest(const TRequestInfo& request, TResponseInfo& response)> Open;
  // Whether the body of a request of at most ShortBodyBytes may come from a
  // client that will be served (for the server: an envelope in a client's
  // form that may open under its password, TEnvelopeGate), in time linear
  // in its size with a small constant; only such requests are short.
  // Called on the accepting thread (with the bytes that came) and on the
  // network thread. Unset: all are.
  std::function<bool(std::string_view body)> Likely;
};

class THttpListener {
 public:
  THttpListener(TListenerRoad road, std::string serverSoftware, THttpListenerLimits limits);
  ~THttpListener();
  THttpListener(const THttpListener&) = delete;
  THttpListener& operator=(const THttpListener&) = delete;

  // Listens on the port; false with the reason when 127.0.0.1 cannot be
  // bound (::1 is left out when the machine has no IPv6 loopback) or the
  // kernel does not tell who owns a connection.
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
  // Connections closed unread at accept since the start: other users',
  // and those whose owner the kernel did not name (reset, closed).
  int ForeignConnectionsClosed() const;
  // Requests that arrived whole and wait for an opening thread.
  int RequestsWaiting() const;

  // Whether a listener could bind the port on the loopback addresses now.
  static bool PortAvailable(std::uint16_t port);
  // The user whose socket listens on the port of a loopback address;
  // nothing when none listens there or the kernel does not tell.
  static std::optional<std::uint32_t> PortHolder(std::uint16_t port);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Reads one request from raw bytes with the listener's own parser (and a
// body budget of its own): true with the request; false with the status
// (400, 413, 431, 503) and reason the listener would answer. For the fuzz
// target and the tests.
bool ParseRawRequest(std::string_view bytes, const THttpListenerLimits& limits, TRequestInfo& request, int& status,
                     std::string& reason);

}  // namespace vrk::server
