// The only source of the project that includes Boost.Beast and Asio: they
// are header libraries that cost seconds per translation unit.

#include "server/http_listener.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/optional/optional.hpp>
#include <boost/system/error_code.hpp>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/text_utils.h"

namespace vrk::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// What the bodies of the requests not yet answered may hold beyond the
// free part of each, in all and per user. The network thread's own.
class TBodyBudget {
 public:
  TBodyBudget(std::size_t total, std::size_t perUser) : FTotal(total), FPerUser(perUser) {}
  bool Take(std::uint32_t user, std::size_t bytes) {
    std::size_t& held = FHeld[user];
    if (bytes > FTotal - FUsed || bytes > FPerUser - held) {
      if (held == 0) FHeld.erase(user);
      return false;
    }
    FUsed += bytes;
    held += bytes;
    return true;
  }
  void Give(std::uint32_t user, std::size_t bytes) {
    const auto it = FHeld.find(user);
    if (it == FHeld.end()) return;
    bytes = std::min(bytes, it->second);
    it->second -= bytes;
    FUsed -= bytes;
    if (it->second == 0) FHeld.erase(it);
  }
  std::size_t Used() const { return FUsed; }

 private:
  std::size_t FTotal;
  std::size_t FPerUser;
  std::size_t FUsed = 0;
  std::map<std::uint32_t, std::size_t> FHeld;
};

// One connection's share of the budget: what its body holds beyond the
// free part.
struct TBodyAllowance {
  TBodyBudget* Budget = nullptr;
  std::uint32_t User = 0;
  std::size_t Free = 0;
  std::size_t Charged = 0;

  // Charges a body of "capacity" bytes; false when the budget has no room.
  bool Cover(std::size_t capacity) {
    const std::size_t wanted = capacity > Free ? capacity - Free : 0;
    if (wanted <= Charged) return true;
    if (Budget == nullptr || !Budget->Take(User, wanted - Charged)) return false;
    Charged = wanted;
    return true;
  }
  // The charge of a body of "capacity" bytes, up or down, taken as it is.
  void Settle(std::size_t capacity) {
    const std::size_t wanted = capacity > Free ? capacity - Free : 0;
    if (Budget == nullptr) return;
    if (wanted < Charged) Budget->Give(User, Charged - wanted);
    if (wanted > Charged) Budget->Take(User, wanted - Charged);
    Charged = wanted;
  }
  void Release() {
    if (Budget != nullptr && Charged > 0) Budget->Give(User, Charged);
    Charged = 0;
  }
};

const beast::error_code kOverBudget = boost::system::errc::make_error_code(boost::system::errc::not_enough_memory);

// A request body that grows as its bytes arrive, within its connection's
// allowance: an announced length reserves nothing.
struct TGrowingBody {
  struct value_type {
    std::string Text;
    TBodyAllowance* Allowance = nullptr;
  };

  class reader {
   public:
    template <bool isRequest, class Fields>
    reader(http::header<isRequest, Fields>&, value_type& body) : FBody(body) {}

    void init(const boost::optional<std::uint64_t>& length, beast::error_code& error) {
      FAnnounced = length ? *length : 0;
      error = {};
    }

    template <class ConstBufferSequence>
    std::size_t put(const ConstBufferSequence& buffers, beast::error_code& error) {
      std::string& text = FBody.Text;
      const std::size_t extra = asio::buffer_size(buffers);
      const std::size_t needed = text.size() + extra;
      if (needed > text.capacity()) {
        // Doubling, but never past the announced length once it is near.
        std::size_t capacity = std::max(needed, std::max<std::size_t>(2 * text.capacity(), 4096));
        if (FAnnounced >= needed) capacity = std::min<std::size_t>(capacity, FAnnounced);
        // The string may round a growth up to twice what it held: charged
        // at the most before, at what it took after.
        if (FBody.Allowance != nullptr && !FBody.Allowance->Cover(std::max(capacity, 2 * text.capacity()))) {
          error = kOverBudget;
          return 0;
        }
        text.reserve(capacity);
        if (FBody.Allowance != nullptr) FBody.Allowance->Settle(text.capacity());
      }
      for (const asio::const_buffer piece : beast::buffers_range_ref(buffers))
        text.append(static_cast<const char*>(piece.data()), piece.size());
      error = {};
      return extra;
    }

    void finish(beast::error_code& error) { error = {}; }

   private:
    value_type& FBody;
    std::uint64_t FAnnounced = 0;
  };
};

using TBeastRequest = http::request<TGrowingBody>;
using TRequestParser = http::request_parser<TGrowingBody>;

// The request as the road reads it; the body moves over.
TRequestInfo ToRequestInfo(TBeastRequest& message, const std::string& remoteIP) {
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
  request.Body = std::move(message.body().Text);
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
  } else if (error == kOverBudget) {
    status = 503;
    reason = "Server busy: the bodies of requests not yet answered fill its budget of " +
             std::to_string(limits.BodyBudgetBytes) + " bytes";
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

// The sock_diag question for one TCP socket by its addresses and ports.
std::optional<std::uint32_t> AskSocketOwner(int family, const void* source, std::uint16_t sourcePort,
                                            const void* destination, std::uint16_t destinationPort) {
  const int socket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (socket < 0) return std::nullopt;
  timeval wait{0, 200000};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  struct {
    nlmsghdr Header;
    inet_diag_req_v2 Request;
  } question{};
  question.Header.nlmsg_len = sizeof question;
  question.Header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  question.Header.nlmsg_flags = NLM_F_REQUEST;
  question.Request.sdiag_family = static_cast<std::uint8_t>(family);
  question.Request.sdiag_protocol = IPPROTO_TCP;
  question.Request.idiag_states = ~0u;
  question.Request.id.idiag_sport = htons(sourcePort);
  question.Request.id.idiag_dport = htons(destinationPort);
  const std::size_t bytes = family == AF_INET ? 4 : 16;
  std::memcpy(question.Request.id.idiag_src, source, bytes);
  std::memcpy(question.Request.id.idiag_dst, destination, bytes);
  question.Request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  question.Request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  std::optional<std::uint32_t> owner;
  if (::sendto(socket, &question, sizeof question, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof question)) {
    alignas(nlmsghdr) char answer[8192];
    const ssize_t received = ::recv(socket, answer, sizeof answer, 0);
    if (received >= static_cast<ssize_t>(sizeof(nlmsghdr))) {
      const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
      if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY && header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg)) &&
          static_cast<ssize_t>(header->nlmsg_len) <= received) {
        const auto* message = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
        owner = message->idiag_uid;
      }
    }
  }
  ::close(socket);
  return owner;
}

std::optional<std::uint32_t> PeerUidOf(const tcp::endpoint& peer, const tcp::endpoint& local) {
  const asio::ip::address peerAddress = peer.address();
  const asio::ip::address localAddress = local.address();
  if (peerAddress.is_v4() && localAddress.is_v4()) {
    const auto source = peerAddress.to_v4().to_bytes();
    const auto destination = localAddress.to_v4().to_bytes();
    return AskSocketOwner(AF_INET, source.data(), peer.port(), destination.data(), local.port());
  }
  if (peerAddress.is_v6() && localAddress.is_v6()) {
    const auto source = peerAddress.to_v6().to_bytes();
    const auto destination = localAddress.to_v6().to_bytes();
    return AskSocketOwner(AF_INET6, source.data(), peer.port(), destination.data(), local.port());
  }
  return std::nullopt;
}

// Raises the process's soft limit of open files towards what "wanted"
// connections need; answers the connections the limit then allows.
int ConnectionsTheFileLimitAllows(int wanted) {
  // Room for the program's own files, windows and libraries.
  constexpr rlim_t kReserve = 256;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  const rlim_t needed = static_cast<rlim_t>(wanted) + kReserve;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return wanted;
  return static_cast<int>(
      std::max<rlim_t>(16, limit.rlim_cur > 2 * kReserve ? limit.rlim_cur - kReserve : limit.rlim_cur / 2));
}

constexpr std::uint32_t kUnknownUser = 0xFFFFFFFFu;

}  // namespace

struct THttpListener::TImpl {
  using TClock = std::chrono::steady_clock;

  // What a connection is doing. All but Serving (its request in the road)
  // and Closed may make room for a new connection: Deferred is an answer
  // waiting for its turn, Closing a refusal of the listener's own being
  // written or the client's rest drained.
  enum class TState { Reading, Body, Serving, Deferred, Writing, Closing, Closed };

  struct TConnection : std::enable_shared_from_this<TConnection> {
    TConnection(TImpl& owner, tcp::socket socket, std::size_t bufferLimit)
        : Owner(owner), Socket(std::move(socket)), Timer(owner.Io), Buffer(bufferLimit) {}

    TImpl& Owner;
    tcp::socket Socket;
    asio::steady_timer Timer;
    // Holds a head and what came with it; bounded, so that pipelined
    // requests wait in the kernel, unread.
    beast::flat_buffer Buffer;
    std::unique_ptr<TRequestParser> Parser;
    TBodyAllowance Allowance;
    std::unique_ptr<http::response<http::string_body>> Response;
    std::unique_ptr<http::response_serializer<http::string_body>> Serializer;
    std::thread Worker;
    std::string RemoteIP;
    std::uint32_t User = kUnknownUser;
    TState State = TState::Reading;
    bool First = true;
    bool TimedOut = false;
    bool KeepAlive = false;
    bool HeadOnly = false;
    // A request of it was served (not refused): it goes last when room is
    // made.
    bool Served = false;
    int Refusals = 0;
    // Counts the operations, so that a timer whose operation is over does
    // nothing.
    std::uint64_t Operation = 0;
    std::size_t Drained = 0;
  };
  using TConnectionPtr = std::shared_ptr<TConnection>;

  TRequestRoad Road;
  std::string ServerSoftware;
  THttpListenerLimits Limits;
  TBodyBudget Bodies;

  asio::io_context Io;
  std::vector<std::shared_ptr<tcp::acceptor>> Acceptors;
  std::thread NetworkThread;
  std::atomic<bool> Running{false};
  std::atomic<bool> Stopping{false};
  // The network thread's own, but for the destructor once it has ended.
  std::list<TConnectionPtr> Connections;
  std::atomic<int> OpenCount{0};
  std::atomic<int> Capacity{0};
  std::atomic<int> ForeignClosed{0};
  std::uint32_t ServedUser = 0;
  std::vector<std::string> Addresses;
  // Per user: the time from which a refusal is free again (a virtual
  // schedule of the refusals allowed: RefusalBurst at once, then one every
  // 1 / RefusalsPerSecond).
  std::map<std::uint32_t, TClock::time_point> Turns;

  TImpl(TRequestRoad road, std::string software, THttpListenerLimits limits)
      : Road(std::move(road)),
        ServerSoftware(std::move(software)),
        Limits(std::move(limits)),
        Bodies(Limits.BodyBudgetBytes, Limits.BodyBudgetPerUser) {}

  // ---- timers ----

  // Arms the connection's timer for its current operation; when it runs
  // out the socket's operations are cancelled and TimedOut set.
  void ArmTimer(const TConnectionPtr& connection, std::chrono::milliseconds limit) {
    const std::uint64_t operation = ++connection->Operation;
    connection->TimedOut = false;
    connection->Timer.expires_after(limit);
    connection->Timer.async_wait([connection, operation](const beast::error_code& error) {
      if (error || connection->Operation != operation || connection->State == TState::Closed) return;
      connection->TimedOut = true;
      beast::error_code ignored;
      connection->Socket.cancel(ignored);
    });
  }
  static void DisarmTimer(const TConnectionPtr& connection) {
    ++connection->Operation;
    connection->Timer.cancel();
  }

  // Runs "then" at "start" unless the connection has moved on meanwhile.
  void RunAt(const TConnectionPtr& connection, TClock::time_point start, std::function<void()> then) {
    const std::uint64_t operation = ++connection->Operation;
    connection->Timer.expires_at(start);
    connection->Timer.async_wait([connection, operation, then = std::move(then)](const beast::error_code& error) {
      if (error || connection->Operation != operation || connection->State == TState::Closed) return;
      then();
    });
  }

  // ---- reading a request ----

  void ReadHead(const TConnectionPtr& connection) {
    connection->State = TState::Reading;
    connection->Allowance.Release();
    connection->Parser = std::make_unique<TRequestParser>();
    connection->Parser->header_limit(static_cast<std::uint32_t>(Limits.MaxHeaderBytes));
    connection->Parser->body_limit(Limits.MaxBodyBytes);
    connection->Parser->get().body().Allowance = &connection->Allowance;
    ArmTimer(connection, connection->First ? Limits.HeadTimeout : Limits.IdleTimeout);
    http::async_read_header(connection->Socket, connection->Buffer, *connection->Parser,
                            [this, connection](const beast::error_code& error, std::size_t) {
                              DisarmTimer(connection);
                              if (error) return ReadFailed(connection, error);
                              if (connection->Parser->is_done()) return Dispatch(connection);
                              ReadBody(connection);
                            });
  }

  void ReadBody(const TConnectionPtr& connection) {
    connection->State = TState::Body;
    ArmTimer(connection, Limits.RequestTimeout);
    http::async_read(connection->Socket, connection->Buffer, *connection->Parser,
                     [this, connection](const beast::error_code& error, std::size_t) {
                       DisarmTimer(connection);
                       if (error) return ReadFailed(connection, error);
                       Dispatch(connection);
                     });
  }

  void ReadFailed(const TConnectionPtr& connection, const beast::error_code& error) {
    if (connection->State == TState::Closed) return;
    if (Stopping.load()) return Close(connection);
    if (connection->TimedOut) {
      // Bytes of a request came (the parser takes the headers only once
      // they are complete): it is answered. A connection that sent nothing
      // is closed without a word.
      if (connection->Parser->got_some() || connection->Buffer.size() > 0)
        return Refuse(connection, 408, "Request not received in time");
      return Close(connection);
    }
    if (error == http::error::end_of_stream || error == asio::error::operation_aborted ||
        error == asio::error::connection_reset || error == asio::error::eof)
      return Close(connection);
    int status = 400;
    std::string reason;
    RefusalOf(error, Limits, status, reason);
    Refuse(connection, status, reason);
  }

  // ---- the turn of a refusal ----

  TClock::duration TurnLength() const {
    return std::chrono::duration_cast<TClock::duration>(std::chrono::seconds(1)) /
           std::max(1, Limits.RefusalsPerSecond);
  }

  // When the user's next refusal may be answered; its turn is taken. The
  // schedule reaches no further than a minute ahead (turns of connections
  // closed meanwhile are not given back).
  TClock::time_point TakeTurn(std::uint32_t user) {
    const TClock::time_point now = TClock::now();
    if (Limits.RefusalsPerSecond <= 0) return now;
    if (Turns.size() > 4096) {
      for (auto it = Turns.begin(); it != Turns.end();) it = it->second <= now ? Turns.erase(it) : std::next(it);
    }
    TClock::time_point& next = Turns.try_emplace(user, now).first->second;
    next = std::clamp(next, now, now + std::chrono::seconds(60));
    const TClock::time_point start = std::max(now, next - (std::max(1, Limits.RefusalBurst) - 1) * TurnLength());
    next += TurnLength();
    return start;
  }

  // A refusal counts for the user's turns and the connection's refusals;
  // "then" writes its answer once its turn has come.
  void AfterTurn(const TConnectionPtr& connection, TState waiting, std::function<void()> then) {
    if (++connection->Refusals >= std::max(1, Limits.MaxRefusalsPerConnection)) connection->KeepAlive = false;
    const TClock::time_point start = TakeTurn(connection->User);
    if (start <= TClock::now()) return then();
    connection->State = waiting;
    RunAt(connection, start, std::move(then));
  }

  // ---- the road ----

  void Dispatch(const TConnectionPtr& connection) {
    if (Stopping.load()) return Close(connection);
    connection->State = TState::Serving;
    TBeastRequest& message = connection->Parser->get();
    connection->KeepAlive = message.keep_alive();
    connection->HeadOnly = message.method() == http::verb::head;
    const http::verb method = message.method();
    if (method != http::verb::get && method != http::verb::head && method != http::verb::post) {
      TResponseInfo answer;
      answer.ResponseNo = 501;
      answer.CharSet = "UTF-8";
      answer.CacheControl = "no-cache";
      answer.Refused = true;
      return Answered(connection, answer);
    }
    auto request = std::make_shared<TRequestInfo>(ToRequestInfo(message, connection->RemoteIP));
    const unsigned version = message.version();
    connection->Parser.reset();
    connection->Worker = std::thread([this, connection, request, version]() mutable {
      TResponseInfo answer;
      try {
        Road(*request, answer);
      } catch (...) {
        answer = TResponseInfo{};
        answer.ResponseNo = 500;
      }
      // The body goes before the budget it holds is given back.
      request.reset();
      asio::post(Io,
                 [this, connection, version, answer = std::move(answer)] { Answered(connection, answer, version); });
    });
  }

  // The answer of the road (or the listener's own 501): a refusal waits
  // for its turn, any other is written at once.
  void Answered(const TConnectionPtr& connection, const TResponseInfo& answer, unsigned version = 0) {
    if (connection->Worker.joinable()) connection->Worker.join();
    connection->Allowance.Release();
    if (connection->State == TState::Closed) return Forget(connection);
    if (Stopping.load()) return Close(connection);
    if (version == 0) version = connection->Parser ? connection->Parser->get().version() : 11;
    connection->Parser.reset();
    if (!answer.Refused) connection->Served = true;
    connection->Response = std::make_unique<http::response<http::string_body>>(
        MakeResponse(WithSafeReason(answer), version, connection->KeepAlive, ServerSoftware));
    if (!answer.Refused) return WriteAnswer(connection);
    AfterTurn(connection, TState::Deferred, [this, connection] {
      connection->Response->keep_alive(connection->KeepAlive);
      WriteAnswer(connection);
    });
  }

  void WriteAnswer(const TConnectionPtr& connection) {
    if (Stopping.load()) return Close(connection);
    connection->State = TState::Writing;
    WriteOut(connection, connection->HeadOnly, [this, connection](const beast::error_code& error) {
      connection->Serializer.reset();
      connection->Response.reset();
      if (connection->State == TState::Closed) return;
      if (error || !connection->KeepAlive || Stopping.load()) return Close(connection);
      connection->First = false;
      ReadHead(connection);
    });
  }

  // Writes the connection's response (its head only when "headOnly") a
  // piece at a time: a client that takes none of it for WriteTimeout is
  // cut off (the error is operation_aborted).
  void WriteOut(const TConnectionPtr& connection, bool headOnly, std::function<void(const beast::error_code&)> done) {
    connection->Serializer = std::make_unique<http::response_serializer<http::string_body>>(*connection->Response);
    connection->Serializer->split(headOnly);
    WriteSome(connection, headOnly, std::move(done));
  }

  void WriteSome(const TConnectionPtr& connection, bool headOnly, std::function<void(const beast::error_code&)> done) {
    ArmTimer(connection, Limits.WriteTimeout);
    http::async_write_some(
        connection->Socket, *connection->Serializer,
        [this, connection, headOnly, done = std::move(done)](const beast::error_code& error, std::size_t) mutable {
          DisarmTimer(connection);
          if (connection->State == TState::Closed) return;
          const bool finished = headOnly ? connection->Serializer->is_header_done() : connection->Serializer->is_done();
          if (error || finished) return done(error);
          WriteSome(connection, headOnly, std::move(done));
        });
  }

  // ---- refusing and closing ----

  // Answers a request the listener refused (in its turn) and closes the
  // connection gently: the send side first, then what the client still
  // sends is read and dropped for a while, so that a client still sending
  // its body reads the answer instead of a reset connection.
  void Refuse(const TConnectionPtr& connection, int status, const std::string& reason) {
    TResponseInfo answer;
    answer.ResponseNo = status;
    answer.ResponseText = reason;
    answer.CharSet = "UTF-8";
    answer.CacheControl = "no-cache";
    connection->State = TState::Closing;
    connection->Allowance.Release();
    connection->Parser.reset();
    connection->Response =
        std::make_unique<http::response<http::string_body>>(MakeResponse(answer, 11, false, ServerSoftware));
    AfterTurn(connection, TState::Closing, [this, connection] { WriteRefusal(connection); });
  }

  void WriteRefusal(const TConnectionPtr& connection) {
    connection->State = TState::Closing;
    WriteOut(connection, false, [this, connection](const beast::error_code& error) {
      connection->Serializer.reset();
      connection->Response.reset();
      if (connection->State == TState::Closed) return;
      if (error) return Close(connection);
      beast::error_code ignored;
      connection->Socket.shutdown(tcp::socket::shutdown_send, ignored);
      connection->Drained = 0;
      ArmTimer(connection, std::chrono::milliseconds(2000));
      Drain(connection);
    });
  }

  void Drain(const TConnectionPtr& connection) {
    connection->Buffer.consume(connection->Buffer.size());
    connection->Socket.async_read_some(
        connection->Buffer.prepare(64 * 1024), [this, connection](const beast::error_code& error, std::size_t read) {
          if (connection->State == TState::Closed) return;
          connection->Drained += read;
          if (error || read == 0 || connection->Drained >= 4 * Limits.MaxBodyBytes + (1u << 20)) {
            DisarmTimer(connection);
            return Close(connection);
          }
          Drain(connection);
        });
  }

  void Close(const TConnectionPtr& connection) {
    if (connection->State == TState::Closed) return;
    const bool serving = connection->State == TState::Serving;
    connection->State = TState::Closed;
    DisarmTimer(connection);
    beast::error_code ignored;
    connection->Socket.shutdown(tcp::socket::shutdown_both, ignored);
    connection->Socket.close(ignored);
    --OpenCount;
    // One with a request in the road is forgotten once its answer is back.
    // A read still pending uses the parser until it completes: the parser
    // stays with the connection; its budget is given back now.
    if (!serving) {
      connection->Allowance.Release();
      Forget(connection);
    }
  }

  void Forget(const TConnectionPtr& connection) {
    if (connection->Worker.joinable()) return;
    Connections.remove(connection);
  }

  static bool MayMakeRoom(TState state) { return state != TState::Serving && state != TState::Closed; }

  // Closes the oldest connection without a request in the road, of those
  // that never had one served if there are any, of the user who has the
  // most of them; false when there is none.
  bool MakeRoom() {
    for (const bool served : {false, true}) {
      std::map<std::uint32_t, int> perUser;
      for (const TConnectionPtr& connection : Connections)
        if (connection->Served == served && MayMakeRoom(connection->State)) ++perUser[connection->User];
      if (perUser.empty()) continue;
      std::uint32_t user = perUser.begin()->first;
      for (const auto& [candidate, count] : perUser)
        if (count > perUser[user]) user = candidate;
      for (const TConnectionPtr& connection : Connections) {
        if (connection->Served == served && connection->User == user && MayMakeRoom(connection->State)) {
          // Closing takes it out of the list: held here meanwhile.
          const TConnectionPtr oldest = connection;
          Close(oldest);
          return true;
        }
      }
    }
    return false;
  }

  // ---- accepting ----

  // The handlers hold the acceptor: one left in the queue when the
  // listener stopped runs (and returns) at the next start.
  void AcceptNext(const std::shared_ptr<tcp::acceptor>& acceptor) {
    acceptor->async_accept(Io, [this, acceptor](const beast::error_code& error, tcp::socket socket) {
      if (Stopping.load() || !acceptor->is_open()) return;
      if (error) {
        // Out of files (or another passing failure): room is made and the
        // next connection taken a moment later; the listener never stops
        // accepting on its own.
        if (error == asio::error::no_descriptors || error.value() == ENFILE) MakeRoom();
        auto pause = std::make_shared<asio::steady_timer>(Io, std::chrono::milliseconds(10));
        pause->async_wait([this, acceptor, pause](const beast::error_code&) {
          if (!Stopping.load() && acceptor->is_open()) AcceptNext(acceptor);
        });
        return;
      }
      Accepted(std::move(socket));
      AcceptNext(acceptor);
    });
  }

  bool UserServed(std::uint32_t user) const { return user == ServedUser || (Limits.RootAllowed && user == 0); }

  void Accepted(tcp::socket socket) {
    beast::error_code ignored;
    const tcp::endpoint remote = socket.remote_endpoint(ignored);
    const tcp::endpoint local = socket.local_endpoint(ignored);
    const std::string remoteIP = remote.address().to_string(ignored);
    const std::optional<std::uint32_t> told = PeerUidOf(remote, local);
    const std::optional<std::uint32_t> owner = Limits.PeerOwner ? Limits.PeerOwner(remoteIP, told) : told;
    if (owner && !UserServed(*owner)) {
      // Another user's: closed before a byte of it is read, and it makes
      // no room.
      ++ForeignClosed;
      socket.close(ignored);
      return;
    }
    if (OpenCount.load() >= Capacity.load() && !MakeRoom()) {
      static constexpr std::string_view kBusy =
          "HTTP/1.1 503 Too many connections\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      socket.non_blocking(true, ignored);
      asio::write(socket, asio::buffer(kBusy), ignored);
      socket.shutdown(tcp::socket::shutdown_both, ignored);
      socket.close(ignored);
      return;
    }
    auto connection = std::make_shared<TConnection>(*this, std::move(socket), Limits.MaxHeaderBytes + 64 * 1024);
    connection->RemoteIP = remoteIP;
    connection->User = owner.value_or(kUnknownUser);
    connection->Allowance = TBodyAllowance{&Bodies, connection->User, Limits.FreeBodyBytes, 0};
    Connections.push_back(connection);
    ++OpenCount;
    ReadHead(connection);
  }

  // ---- start and stop ----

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
    const struct {
      asio::ip::address Address;
      bool Required;
    } loopbacks[] = {{asio::ip::address_v4::loopback(), true}, {asio::ip::address_v6::loopback(), false}};
    std::vector<std::shared_ptr<tcp::acceptor>> acceptors;
    std::vector<std::string> addresses;
    for (const auto& loopback : loopbacks) {
      auto acceptor = std::make_shared<tcp::acceptor>(Io);
      beast::error_code error;
      const tcp::endpoint endpoint(loopback.Address, port);
      if (!Bind(*acceptor, endpoint, error)) {
        // Without an IPv6 loopback the server listens on IPv4 only; a
        // port taken on either address refuses the start.
        if (!loopback.Required && NoIPv6Loopback(error)) continue;
        message = "Cannot listen on " + loopback.Address.to_string() + " port " + std::to_string(port) + ": " +
                  error.message();
        return false;
      }
      addresses.push_back(endpoint.protocol() == tcp::v6()
                              ? "[" + loopback.Address.to_string() + "]:" + std::to_string(port)
                              : loopback.Address.to_string() + ":" + std::to_string(port));
      acceptors.push_back(std::move(acceptor));
    }
    Capacity = ConnectionsTheFileLimitAllows(std::max(1, Limits.MaxConnections));
    ServedUser = static_cast<std::uint32_t>(::geteuid());
    Acceptors = std::move(acceptors);
    Addresses = std::move(addresses);
    Stopping = false;
    for (const std::shared_ptr<tcp::acceptor>& acceptor : Acceptors) AcceptNext(acceptor);
    Running = true;
    Io.restart();
    NetworkThread = std::thread([this] {
      for (;;) {
        try {
          Io.run();
          return;
        } catch (...) {
          // A handler that fails drops its connection; the others go on.
        }
      }
    });
    return true;
  }

  void Stop() {
    if (!NetworkThread.joinable()) return;
    Stopping = true;
    // The network thread closes what it owns, then ends.
    asio::post(Io, [this] {
      for (const std::shared_ptr<tcp::acceptor>& acceptor : Acceptors) {
        beast::error_code ignored;
        acceptor->close(ignored);
      }
      const std::list<TConnectionPtr> all = Connections;
      for (const TConnectionPtr& connection : all) Close(connection);
      Io.stop();
    });
    NetworkThread.join();
    Acceptors.clear();
    Addresses.clear();
    Running = false;
  }

  // The destructor's end: the requests still in the road finish; what
  // they post for the network thread is dropped with the context.
  void JoinWorkers() {
    for (const TConnectionPtr& connection : Connections)
      if (connection->Worker.joinable()) connection->Worker.join();
    Connections.clear();
  }
};

THttpListener::THttpListener(TRequestRoad road, std::string serverSoftware, THttpListenerLimits limits)
    : FImpl(std::make_unique<TImpl>(std::move(road), std::move(serverSoftware), limits)) {}

THttpListener::~THttpListener() {
  FImpl->Stop();
  FImpl->JoinWorkers();
}

bool THttpListener::Start(std::uint16_t port, std::string& error) { return FImpl->Start(port, error); }
void THttpListener::Stop() { FImpl->Stop(); }
bool THttpListener::Active() const { return FImpl->Running.load(); }
std::vector<std::string> THttpListener::BoundAddresses() const { return FImpl->Addresses; }
int THttpListener::ActiveConnections() const { return FImpl->OpenCount.load(); }
int THttpListener::ConnectionCapacity() const { return FImpl->Capacity.load(); }
int THttpListener::ForeignConnectionsClosed() const { return FImpl->ForeignClosed.load(); }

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

std::optional<std::uint32_t> LoopbackPeerUid(const std::string& peerAddress, std::uint16_t peerPort,
                                             const std::string& localAddress, std::uint16_t localPort) {
  beast::error_code error;
  const asio::ip::address peer = asio::ip::make_address(peerAddress, error);
  if (error) return std::nullopt;
  const asio::ip::address local = asio::ip::make_address(localAddress, error);
  if (error) return std::nullopt;
  return PeerUidOf(tcp::endpoint(peer, peerPort), tcp::endpoint(local, localPort));
}

bool ParseRawRequest(std::string_view bytes, const THttpListenerLimits& limits, TRequestInfo& request, int& status,
                     std::string& reason) {
  TBodyBudget budget(limits.BodyBudgetBytes, limits.BodyBudgetPerUser);
  TBodyAllowance allowance{&budget, 0, limits.FreeBodyBytes, 0};
  TRequestParser parser;
  parser.eager(true);
  parser.header_limit(static_cast<std::uint32_t>(limits.MaxHeaderBytes));
  parser.body_limit(limits.MaxBodyBytes);
  parser.get().body().Allowance = &allowance;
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
  // The parser may only be told of the end once it got some bytes.
  if (!error && !parser.is_done() && parser.got_some()) parser.put_eof(error);
  if (error || !parser.is_done()) {
    if (!error) error = http::error::partial_message;
    RefusalOf(error, limits, status, reason);
    return false;
  }
  request = ToRequestInfo(parser.get(), "127.0.0.1");
  return true;
}

}  // namespace vrk::server
