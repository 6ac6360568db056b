// The only source of the project that includes Boost.Beast and Asio: they
// are header libraries that cost seconds per translation unit.

#include "server/http_listener.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <list>
#include <mutex>
#include <thread>

#include "runtime/text_utils.h"

namespace vrk::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

using TBeastRequest = http::request<http::string_body>;

// The request as the road reads it.
TRequestInfo ToRequestInfo(const TBeastRequest& message, const std::string& remoteIP) {
  TRequestInfo request;
  request.Command = std::string(message.method_string());
  request.URI = std::string(message.target());
  request.RawHTTPCommand = request.Command + " " + request.URI + " HTTP/" + std::to_string(message.version() / 10) +
                           "." + std::to_string(message.version() % 10);
  request.RemoteIP = remoteIP;
  const std::size_t query = request.URI.find('?');
  if (query != std::string::npos) request.QueryParams = request.URI.substr(query + 1);
  std::string contentType(message[http::field::content_type]);
  const std::size_t parameters = contentType.find(';');
  if (parameters != std::string::npos) contentType.resize(parameters);
  request.ContentType = runtime::Trimmed(contentType);
  request.Accept = std::string(message[http::field::accept]);
  request.Body = message.body();
  request.DecodeParams();
  return request;
}

// The status and reason of a request the parser refused.
void RefusalOf(const beast::error_code& error, const THttpListenerLimits& limits, int& status, std::string& reason) {
  if (error == http::error::body_limit) {
    status = 413;
    reason = "Request body too large: the limit is " + std::to_string(limits.MaxBodyBytes) + " bytes";
  } else if (error == http::error::header_limit) {
    status = 431;
    reason = "Request headers too large: the limit is " + std::to_string(limits.MaxHeaderBytes) + " bytes";
  } else {
    status = 400;
    reason = "Bad request: " + error.message();
  }
}

http::response<http::string_body> MakeResponse(const TResponseInfo& answer, unsigned version, bool keepAlive,
                                               const std::string& serverSoftware) {
  http::response<http::string_body> response{static_cast<http::status>(answer.ResponseNo), version};
  if (!answer.ResponseText.empty()) response.reason(answer.ResponseText);
  response.set(http::field::server, serverSoftware);
  if (!answer.CacheControl.empty()) response.set(http::field::cache_control, answer.CacheControl);
  std::string contentType = answer.ContentType.empty() ? std::string("text/plain") : answer.ContentType;
  if (!answer.CharSet.empty()) contentType += "; charset=" + answer.CharSet;
  if (!answer.CharSet.empty() || answer.HasContent) response.set(http::field::content_type, contentType);
  response.keep_alive(keepAlive);
  if (answer.HasContent) response.body() = answer.ContentText;
  response.prepare_payload();
  return response;
}

// Reason phrases travel in the status line: characters that would break
// it (line breaks, other controls) become blanks.
TResponseInfo WithSafeReason(TResponseInfo answer) {
  for (char& c : answer.ResponseText)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return answer;
}

}  // namespace

struct THttpListener::TImpl {
  struct TConnection {
    asio::io_context Io;
    beast::tcp_stream Stream{Io};
    std::thread Thread;
    std::atomic<bool> Finished{false};
    std::string RemoteIP;
  };

  TRequestRoad Road;
  std::string ServerSoftware;
  THttpListenerLimits Limits;

  std::unique_ptr<asio::io_context> AcceptIo;
  std::vector<std::unique_ptr<tcp::acceptor>> Acceptors;
  std::thread AcceptThread;
  std::atomic<bool> Running{false};
  std::atomic<bool> Stopping{false};
  mutable std::mutex ConnectionsLock;
  std::list<std::shared_ptr<TConnection>> Connections;
  std::atomic<int> ActiveCount{0};
  std::vector<std::string> Addresses;

  TImpl(TRequestRoad road, std::string software, THttpListenerLimits limits)
      : Road(std::move(road)), ServerSoftware(std::move(software)), Limits(limits) {}

  // Runs one asynchronous operation of the connection to its end; a stop
  // posted meanwhile runs first and aborts it.
  template <class TStart>
  static beast::error_code RunOperation(TConnection& connection, TStart&& start, std::size_t* transferred = nullptr) {
    beast::error_code result;
    bool done = false;
    start([&](const beast::error_code& error, std::size_t count) {
      result = error;
      if (transferred != nullptr) *transferred = count;
      done = true;
    });
    connection.Io.restart();
    while (!done && connection.Io.run_one() > 0) {
    }
    if (!done) result = asio::error::operation_aborted;
    return result;
  }

  // Runs one read of the connection with a time limit of its own. When the
  // time is up the read is cancelled and "timedOut" set; unlike the
  // stream's own expiry this leaves the socket open, so that the refusal
  // can still be written.
  template <class TStart>
  static beast::error_code ReadWithin(TConnection& connection, std::chrono::milliseconds limit, TStart&& start,
                                      bool& timedOut) {
    connection.Stream.expires_never();
    asio::steady_timer timer(connection.Io, limit);
    bool timerDone = false;
    timer.async_wait([&](const beast::error_code& error) {
      timerDone = true;
      if (error) return;
      timedOut = true;
      beast::error_code ignored;
      connection.Stream.socket().cancel(ignored);
    });
    const beast::error_code result = RunOperation(connection, std::forward<TStart>(start));
    timer.cancel();
    // The timer's handler refers to this frame: it has run before the frame
    // goes.
    connection.Io.restart();
    while (!timerDone && connection.Io.run_one() > 0) {
    }
    return result;
  }

  void Answer(TConnection& connection, const TResponseInfo& answer, unsigned version, bool keepAlive, bool headOnly,
              beast::error_code& error) {
    http::response<http::string_body> response =
        MakeResponse(WithSafeReason(answer), version, keepAlive, ServerSoftware);
    connection.Stream.expires_after(Limits.RequestTimeout);
    if (headOnly) {
      http::response_serializer<http::string_body> serializer(response);
      error = RunOperation(connection, [&](auto handler) {
        http::async_write_header(connection.Stream, serializer, std::move(handler));
      });
    } else {
      error = RunOperation(connection,
                           [&](auto handler) { http::async_write(connection.Stream, response, std::move(handler)); });
    }
  }

  // Answers a refused request and closes the connection gently: the send
  // side first, then what the client still sends is read and dropped for a
  // while, so that a client still sending its body reads the answer instead
  // of a reset connection.
  void Refuse(TConnection& connection, int status, const std::string& reason, beast::flat_buffer& buffer) {
    TResponseInfo answer;
    answer.ResponseNo = status;
    answer.ResponseText = reason;
    answer.CharSet = "UTF-8";
    answer.CacheControl = "no-cache";
    beast::error_code error;
    Answer(connection, answer, 11, false, false, error);
    if (error) return;
    connection.Stream.socket().shutdown(tcp::socket::shutdown_send, error);
    connection.Stream.expires_after(std::chrono::seconds(2));
    std::size_t drained = 0;
    while (drained < 4 * Limits.MaxBodyBytes + (1u << 20)) {
      buffer.consume(buffer.size());
      std::size_t read = 0;
      error = RunOperation(
          connection,
          [&](auto handler) { connection.Stream.async_read_some(buffer.prepare(64 * 1024), std::move(handler)); },
          &read);
      if (error || read == 0) break;
      buffer.commit(read);
      drained += read;
    }
  }

  void Serve(TConnection& connection) {
    beast::flat_buffer buffer;
    bool first = true;
    while (!Stopping.load()) {
      http::request_parser<http::string_body> parser;
      parser.header_limit(static_cast<std::uint32_t>(Limits.MaxHeaderBytes));
      parser.body_limit(Limits.MaxBodyBytes);
      bool timedOut = false;
      beast::error_code error = ReadWithin(
          connection, first ? Limits.RequestTimeout : Limits.IdleTimeout,
          [&](auto handler) { http::async_read_header(connection.Stream, buffer, parser, std::move(handler)); },
          timedOut);
      if (!error && !parser.is_done()) {
        error = ReadWithin(
            connection, Limits.RequestTimeout,
            [&](auto handler) { http::async_read(connection.Stream, buffer, parser, std::move(handler)); }, timedOut);
      }
      first = false;
      if (error) {
        if (Stopping.load()) return;
        if (timedOut) {
          // Bytes of a request came (the parser takes the headers only
          // once they are complete): it is answered. A connection that
          // sent nothing is closed without a word.
          if (parser.got_some() || buffer.size() > 0) Refuse(connection, 408, "Request not received in time", buffer);
          return;
        }
        if (error == http::error::end_of_stream || error == asio::error::operation_aborted ||
            error == asio::error::connection_reset)
          return;
        int status = 400;
        std::string reason;
        RefusalOf(error, Limits, status, reason);
        Refuse(connection, status, reason, buffer);
        return;
      }
      const TBeastRequest& message = parser.get();
      const bool keepAlive = message.keep_alive();
      TResponseInfo answer;
      const http::verb method = message.method();
      if (method == http::verb::get || method == http::verb::head || method == http::verb::post) {
        Road(ToRequestInfo(message, connection.RemoteIP), answer);
      } else {
        answer.ResponseNo = 501;
        answer.CharSet = "UTF-8";
        answer.CacheControl = "no-cache";
      }
      if (Stopping.load()) return;
      Answer(connection, answer, message.version(), keepAlive, method == http::verb::head, error);
      if (error || !keepAlive) return;
    }
  }

  void RunConnection(const std::shared_ptr<TConnection>& connection) {
    try {
      Serve(*connection);
    } catch (...) {
      // A connection that fails on its own is dropped; the others go on.
    }
    beast::error_code ignored;
    connection->Stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    connection->Stream.socket().close(ignored);
    --ActiveCount;
    connection->Finished = true;
  }

  void ReapFinished() {
    std::list<std::shared_ptr<TConnection>> finished;
    {
      const std::lock_guard<std::mutex> lock(ConnectionsLock);
      for (auto it = Connections.begin(); it != Connections.end();) {
        if ((*it)->Finished.load()) {
          finished.push_back(*it);
          it = Connections.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (const std::shared_ptr<TConnection>& connection : finished)
      if (connection->Thread.joinable()) connection->Thread.join();
  }

  void AcceptNext(tcp::acceptor& acceptor) {
    auto connection = std::make_shared<TConnection>();
    acceptor.async_accept(connection->Io,
                          [this, &acceptor, connection](const beast::error_code& error, tcp::socket socket) {
                            if (error || Stopping.load()) return;
                            ReapFinished();
                            beast::error_code ignored;
                            const tcp::endpoint remote = socket.remote_endpoint(ignored);
                            connection->RemoteIP = remote.address().to_string(ignored);
                            if (ActiveCount.load() >= Limits.MaxConnections) {
                              static constexpr std::string_view kBusy =
                                  "HTTP/1.1 503 Too many connections\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                              asio::write(socket, asio::buffer(kBusy), ignored);
                              socket.shutdown(tcp::socket::shutdown_both, ignored);
                              socket.close(ignored);
                            } else {
                              connection->Stream.socket() = std::move(socket);
                              ++ActiveCount;
                              {
                                const std::lock_guard<std::mutex> lock(ConnectionsLock);
                                Connections.push_back(connection);
                              }
                              connection->Thread = std::thread([this, connection] { RunConnection(connection); });
                            }
                            AcceptNext(acceptor);
                          });
  }

  // No IPv6 loopback on this machine: the server then listens on IPv4 only.
  static bool NoIPv6Loopback(const beast::error_code& error) {
    return error == asio::error::address_family_not_supported || error == boost::system::errc::address_not_available;
  }

  static bool Bind(tcp::acceptor& acceptor, const tcp::endpoint& endpoint, beast::error_code& error) {
    acceptor.open(endpoint.protocol(), error);
    if (error) return false;
    acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (endpoint.protocol() == tcp::v6()) acceptor.set_option(asio::ip::v6_only(true), error);
    acceptor.bind(endpoint, error);
    if (error) return false;
    acceptor.listen(asio::socket_base::max_listen_connections, error);
    return !error;
  }

  bool Start(std::uint16_t port, std::string& message) {
    Stop();
    ReapFinished();
    Stopping = false;
    AcceptIo = std::make_unique<asio::io_context>();
    const struct {
      asio::ip::address Address;
      bool Required;
    } loopbacks[] = {{asio::ip::address_v4::loopback(), true}, {asio::ip::address_v6::loopback(), false}};
    for (const auto& loopback : loopbacks) {
      auto acceptor = std::make_unique<tcp::acceptor>(*AcceptIo);
      beast::error_code error;
      const tcp::endpoint endpoint(loopback.Address, port);
      if (!Bind(*acceptor, endpoint, error)) {
        // Without an IPv6 loopback the server listens on IPv4 only; a
        // port taken on either address refuses the start.
        if (!loopback.Required && NoIPv6Loopback(error)) continue;
        message = "Cannot listen on " + loopback.Address.to_string() + " port " + std::to_string(port) + ": " +
                  error.message();
        Acceptors.clear();
        return false;
      }
      Addresses.push_back(endpoint.protocol() == tcp::v6()
                              ? "[" + loopback.Address.to_string() + "]:" + std::to_string(port)
                              : loopback.Address.to_string() + ":" + std::to_string(port));
      Acceptors.push_back(std::move(acceptor));
    }
    for (const std::unique_ptr<tcp::acceptor>& acceptor : Acceptors) AcceptNext(*acceptor);
    Running = true;
    AcceptThread = std::thread([this] {
      try {
        AcceptIo->run();
      } catch (...) {
      }
    });
    return true;
  }

  void Stop() {
    Stopping = true;
    if (AcceptThread.joinable()) {
      AcceptIo->stop();
      AcceptThread.join();
    }
    // No thread runs the accept loop now: its sockets close here, and its
    // pending handlers go with its context, never run.
    for (const std::unique_ptr<tcp::acceptor>& acceptor : Acceptors) {
      beast::error_code ignored;
      acceptor->close(ignored);
    }
    Acceptors.clear();
    AcceptIo.reset();
    Addresses.clear();
    Running = false;
    const std::lock_guard<std::mutex> lock(ConnectionsLock);
    // The close runs on the connection's own thread, inside its next
    // operation. It holds the connection by plain pointer: the context that
    // keeps it belongs to the connection, so a shared pointer would keep a
    // connection whose thread has ended alive for ever.
    for (const std::shared_ptr<TConnection>& connection : Connections) {
      if (connection->Finished.load()) continue;
      TConnection* target = connection.get();
      asio::post(connection->Io, [target] {
        beast::error_code ignored;
        target->Stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        target->Stream.socket().close(ignored);
      });
    }
  }

  void JoinConnections() {
    std::list<std::shared_ptr<TConnection>> all;
    {
      const std::lock_guard<std::mutex> lock(ConnectionsLock);
      all.swap(Connections);
    }
    for (const std::shared_ptr<TConnection>& connection : all)
      if (connection->Thread.joinable()) connection->Thread.join();
  }
};

THttpListener::THttpListener(TRequestRoad road, std::string serverSoftware, THttpListenerLimits limits)
    : FImpl(std::make_unique<TImpl>(std::move(road), std::move(serverSoftware), limits)) {}

THttpListener::~THttpListener() {
  FImpl->Stop();
  FImpl->JoinConnections();
}

bool THttpListener::Start(std::uint16_t port, std::string& error) { return FImpl->Start(port, error); }
void THttpListener::Stop() { FImpl->Stop(); }
bool THttpListener::Active() const { return FImpl->Running.load(); }
std::vector<std::string> THttpListener::BoundAddresses() const { return FImpl->Addresses; }
int THttpListener::ActiveConnections() const { return FImpl->ActiveCount.load(); }

bool THttpListener::PortAvailable(std::uint16_t port) {
  asio::io_context io;
  for (const asio::ip::address& address :
       {asio::ip::address(asio::ip::address_v4::loopback()), asio::ip::address(asio::ip::address_v6::loopback())}) {
    tcp::acceptor acceptor(io);
    beast::error_code error;
    if (!TImpl::Bind(acceptor, tcp::endpoint(address, port), error)) {
      if (address.is_v6() && TImpl::NoIPv6Loopback(error)) continue;
      return false;
    }
  }
  return true;
}

bool ParseRawRequest(std::string_view bytes, const THttpListenerLimits& limits, TRequestInfo& request, int& status,
                     std::string& reason) {
  http::request_parser<http::string_body> parser;
  parser.eager(true);
  parser.header_limit(static_cast<std::uint32_t>(limits.MaxHeaderBytes));
  parser.body_limit(limits.MaxBodyBytes);
  beast::error_code error;
  std::size_t offset = 0;
  while (!error && !parser.is_done() && offset < bytes.size()) {
    const std::size_t used = parser.put(asio::buffer(bytes.data() + offset, bytes.size() - offset), error);
    if (error == http::error::need_more) {
      error = {};
      break;
    }
    offset += used;
    if (used == 0) break;
  }
  if (!error && !parser.is_done()) parser.put_eof(error);
  if (error || !parser.is_done()) {
    if (!error) error = http::error::partial_message;
    RefusalOf(error, limits, status, reason);
    return false;
  }
  request = ToRequestInfo(parser.get(), "127.0.0.1");
  return true;
}

}  // namespace vrk::server
