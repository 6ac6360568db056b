#pragma once
// THttpListener: the HTTP/1.1 side of the scripting server (Boost.Beast over
// Asio, all of it inside http_listener.cpp).
//
// It listens on the loopback addresses only, 127.0.0.1 and ::1 (the latter
// when the machine has it), and serves each connection on a thread of its
// own, with keep-alive. What it guards against, so that a client cannot
// tie up the program:
//  * at most MaxConnections connections at once; one more is answered 503
//    and closed;
//  * a request must arrive within RequestTimeout (headers and body) and a
//    kept-alive connection closes after IdleTimeout without a request; a
//    request that began but did not arrive in time is answered 408 and
//    closed, a connection that sent nothing is closed without an answer;
//  * a body larger than MaxBodyBytes is answered 413 with a reason phrase
//    naming the limit, headers larger than MaxHeaderBytes 431; a request
//    the parser cannot read 400; each of these closes the connection.
// HEAD, GET and POST go to the road; other methods are answered 501.
//
// Start and Stop are called on one thread (the main thread). Stop closes
// the listening sockets and every connection without waiting for their
// threads; the destructor waits for them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/request_info.h"

namespace vrk::server {

struct THttpListenerLimits {
  int MaxConnections = 64;
  std::size_t MaxBodyBytes = 16 * 1024 * 1024;
  std::size_t MaxHeaderBytes = 64 * 1024;
  std::chrono::milliseconds RequestTimeout{30000};
  std::chrono::milliseconds IdleTimeout{120000};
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
  // Connections being served now.
  int ActiveConnections() const;

  // Whether a listener could bind the port on the loopback addresses now.
  static bool PortAvailable(std::uint16_t port);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Reads one request from raw bytes with the listener's own parser: true with
// the request; false with the status (400, 413, 431) and reason the
// listener would answer. For the fuzz target and the tests.
bool ParseRawRequest(std::string_view bytes, const THttpListenerLimits& limits, TRequestInfo& request, int& status,
                     std::string& reason);

}  // namespace vrk::server
