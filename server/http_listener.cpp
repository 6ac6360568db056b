// The only source of the project that includes Boost.Beast and Asio: they
// are header libraries that cost seconds per translation unit.

#include "server/http_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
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
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/text_utils.h"
#include "server/connection_lobby.h"
#include "server/opening_queue.h"
#include "server/socket_owner.h"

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

// Connections handed from the accepting thread to the network thread and
// not yet taken in there.
constexpr int kHandoverCredits = 8;

// A descriptor taken from the kernel's queue on its way to the network
// thread: closed unless the network thread takes it over.
class TTakenSocket {
 public:
  TTakenSocket(int fd, bool v6) : FFd(fd), FV6(v6) {}
  // Filled by the owner rule.
  std::string RemoteIP;
  std::uint32_t User = 0;
  ~TTakenSocket() {
    if (FFd >= 0) ::close(FFd);
  }
  TTakenSocket(const TTakenSocket&) = delete;
  TTakenSocket& operator=(const TTakenSocket&) = delete;
  int Release() { return std::exchange(FFd, -1); }
  int Fd() const { return FFd; }
  bool V6() const { return FV6; }

 private:
  int FFd;
  bool FV6;
};

// The text of the address at the other end of a connected descriptor; ""
// when it has none (reset).
std::string PeerAddressText(int fd) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
  else if (peer.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text, sizeof text);
  return text;
}

}  // namespace

struct THttpListener::TImpl {
  using TClock = std::chrono::steady_clock;

  // What a connection is doing. All but Serving (its request being opened
  // or in the road) and Closed may make room for a new connection: Waiting
  // is a request that arrived whole waiting for an opening thread, Deferred
  // an answer waiting for its turn, Closing a refusal of the listener's own
  // being written or the client's rest drained.
  enum class TState { Reading, Body, Waiting, Serving, Deferred, Writing, Closing, Closed };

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
    // The request waiting for an opening thread.
    std::shared_ptr<TRequestInfo> Pending;
    unsigned Version = 11;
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

  // One of the threads that open requests; the network thread gives it one
  // job at a time (Busy is the network thread's).
  struct TOpener {
    bool ShortOnly = false;
    bool Busy = false;
    std::mutex Lock;
    std::condition_variable Wake;
    std::function<void()> Job;
    bool Ending = false;
    std::thread Thread;

    void Run() {
      for (;;) {
        std::function<void()> job;
        {
          std::unique_lock<std::mutex> hold(Lock);
          Wake.wait(hold, [this] { return Ending || Job; });
          if (!Job) return;
          job = std::move(Job);
          Job = nullptr;
        }
        job();
      }
    }
    void Give(std::function<void()> job) {
      {
        const std::lock_guard<std::mutex> hold(Lock);
        Job = std::move(job);
      }
      Wake.notify_one();
    }
    void End() {
      {
        const std::lock_guard<std::mutex> hold(Lock);
        Ending = true;
      }
      Wake.notify_one();
      if (Thread.joinable()) Thread.join();
    }
  };

  TListenerRoad Road;
  std::string ServerSoftware;
  THttpListenerLimits Limits;
  TBodyBudget Bodies;

  asio::io_context Io;
  std::vector<std::shared_ptr<tcp::acceptor>> Acceptors;
  std::thread NetworkThread;
  std::thread AcceptThread;
  // Wakes the accepting thread to end; hands the credits back to it.
  int WakeFd = -1;
  int CreditFd = -1;
  std::atomic<bool> Running{false};
  std::atomic<bool> Stopping{false};
  // Counts the starts: what the accepting thread of an earlier one handed
  // over is closed.
  std::atomic<std::uint64_t> Generation{0};
  // The network thread's own, but for the destructor once it has ended.
  std::list<TConnectionPtr> Connections;
  TOpeningQueue<TConnectionPtr> Queue;
  std::vector<std::unique_ptr<TOpener>> Openers;
  // The network thread's questions to the kernel.
  TSocketOwners NetworkOwners;
  // The accepting thread's look at what a connection sent.
  std::vector<char> PeekBuffer;
  std::atomic<int> OpenCount{0};
  std::atomic<int> WaitingCount{0};
  std::atomic<int> Capacity{0};
  std::atomic<int> ForeignClosed{0};
  std::uint32_t ServedUser = 0;
  std::vector<std::string> Addresses;
  // Per user: the time from which a refusal is free again (a virtual
  // schedule of the refusals allowed: RefusalBurst at once, then one every
  // 1 / RefusalsPerSecond).
  std::map<std::uint32_t, TClock::time_point> Turns;

  TImpl(TListenerRoad road, std::string software, THttpListenerLimits limits)
      : Road(std::move(road)),
        ServerSoftware(std::move(software)),
        Limits(std::move(limits)),
        Bodies(Limits.BodyBudgetBytes, Limits.BodyBudgetPerUser) {}

  // The opening threads, made with the first start (a listener never
  // started costs no threads); they live until the destructor.
  void StartOpeners() {
    if (!Openers.empty()) return;
    const int openers = std::max(2, Limits.OpeningThreads);
    for (int i = 0; i < openers; ++i) {
      auto opener = std::make_unique<TOpener>();
      opener->ShortOnly = i == 0;
      TOpener* raw = opener.get();
      opener->Thread = std::thread([raw] { raw->Run(); });
      Openers.push_back(std::move(opener));
    }
  }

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

  // Starts reading the connection's next request. "arrived": the
  // connection was just taken in; what the client sent before is read at
  // once, and a request that came whole goes to the queue in this step.
  void ReadHead(const TConnectionPtr& connection, bool arrived = false) {
    connection->State = TState::Reading;
    connection->Allowance.Release();
    connection->Parser = std::make_unique<TRequestParser>();
    connection->Parser->header_limit(static_cast<std::uint32_t>(Limits.MaxHeaderBytes));
    connection->Parser->body_limit(Limits.MaxBodyBytes);
    connection->Parser->get().body().Allowance = &connection->Allowance;
    ArmTimer(connection, connection->First ? Limits.HeadTimeout : Limits.IdleTimeout);
    if (arrived) {
      beast::error_code error;
      connection->Socket.non_blocking(true, error);
      if (!error) http::read(connection->Socket, connection->Buffer, *connection->Parser, error);
      beast::error_code ignored;
      connection->Socket.non_blocking(false, ignored);
      if (error != asio::error::would_block && error != asio::error::try_again) {
        DisarmTimer(connection);
        if (error) return ReadFailed(connection, error);
        return Dispatch(connection);
      }
      if (connection->Parser->is_header_done()) return ReadBody(connection);
    }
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
    connection->Version = message.version();
    const http::verb method = message.method();
    if (method != http::verb::get && method != http::verb::head && method != http::verb::post) {
      TResponseInfo answer;
      answer.ResponseNo = 501;
      answer.CharSet = "UTF-8";
      answer.CacheControl = "no-cache";
      answer.Refused = true;
      return Answered(connection, answer);
    }
    connection->Pending = std::make_shared<TRequestInfo>(ToRequestInfo(message, connection->RemoteIP));
    connection->Parser.reset();
    const TRequestInfo& request = *connection->Pending;
    const bool isShort = request.Body.size() <= Limits.ShortBodyBytes && (!Road.Likely || Road.Likely(request.Body));
    connection->State = TState::Waiting;
    Queue.Push(connection, connection->User, isShort);
    WaitingCount = static_cast<int>(Queue.Size());
    PumpOpeners();
  }

  // Whether the client of a waiting request can no longer read its answer:
  // it reset the connection, or closed it (not only its sending side).
  bool ClientGone(const TConnectionPtr& connection) {
    const int fd = connection->Socket.native_handle();
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return true;
    if (info.tcpi_state == TCP_ESTABLISHED) return false;
    if (info.tcpi_state != TCP_CLOSE_WAIT) return true;
    return !NetworkOwners.PeerOwner(fd).has_value();
  }

  // Gives the waiting requests to the opening threads that are free.
  void PumpOpeners() {
    for (const std::unique_ptr<TOpener>& opener : Openers) {
      while (!opener->Busy && !Stopping.load()) {
        const std::optional<TConnectionPtr> next = Queue.Pop(opener->ShortOnly);
        if (!next) break;
        WaitingCount = static_cast<int>(Queue.Size());
        if (ClientGone(*next)) {
          Close(*next);
          continue;
        }
        Open(*opener, *next);
      }
    }
  }

  void Open(TOpener& opener, const TConnectionPtr& connection) {
    connection->State = TState::Serving;
    opener.Busy = true;
    std::shared_ptr<TRequestInfo> request = std::move(connection->Pending);
    opener.Give([this, &opener, connection, request]() mutable {
      TResponseInfo answer;
      TRequestRest rest;
      try {
        rest = Road.Open(*request, answer);
      } catch (...) {
        answer = TResponseInfo{};
        answer.ResponseNo = 500;
        rest = nullptr;
      }
      // A refused body goes before the budget it holds is given back.
      if (!rest) request.reset();
      // The connection goes with it: the network thread's objects end on the
      // network thread.
      asio::post(Io, [this, &opener, connection = std::move(connection), request = std::move(request),
                      rest = std::move(rest), answer = std::move(answer)]() mutable {
        opener.Busy = false;
        Opened(connection, std::move(request), std::move(rest), std::move(answer));
        PumpOpeners();
      });
    });
  }

  // A request opened: one to be served goes on on a thread of its own; not
  // one whose connection closed meanwhile (a stop, which may have been
  // followed by a start), whose answer nobody would get.
  void Opened(const TConnectionPtr& connection, std::shared_ptr<TRequestInfo> request, TRequestRest rest,
              TResponseInfo answer) {
    if (!rest || Stopping.load() || connection->State == TState::Closed) {
      request.reset();
      return Answered(connection, answer);
    }
    connection->Worker = std::thread([this, connection, request = std::move(request), rest = std::move(rest),
                                      answer = std::move(answer)]() mutable {
      try {
        rest(*request, answer);
      } catch (...) {
        answer = TResponseInfo{};
        answer.ResponseNo = 500;
      }
      // The body goes before the budget it holds is given back.
      request.reset();
      asio::post(
          Io, [this, connection = std::move(connection), answer = std::move(answer)] { Answered(connection, answer); });
    });
  }

  // The answer of the road (or the listener's own 501): a refusal waits
  // for its turn, any other is written at once.
  void Answered(const TConnectionPtr& connection, const TResponseInfo& answer) {
    if (connection->Worker.joinable()) connection->Worker.join();
    connection->Allowance.Release();
    if (connection->State == TState::Closed) return Forget(connection);
    if (Stopping.load()) return Close(connection);
    connection->Parser.reset();
    if (!answer.Refused) connection->Served = true;
    connection->Response = std::make_unique<http::response<http::string_body>>(
        MakeResponse(WithSafeReason(answer), connection->Version, connection->KeepAlive, ServerSoftware));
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
    if (connection->State == TState::Waiting) {
      Queue.Remove(connection);
      WaitingCount = static_cast<int>(Queue.Size());
      connection->Pending.reset();
    }
    connection->State = TState::Closed;
    DisarmTimer(connection);
    beast::error_code ignored;
    connection->Socket.shutdown(tcp::socket::shutdown_both, ignored);
    connection->Socket.close(ignored);
    --OpenCount;
    // One with a request being opened or in the road is forgotten once its
    // answer is back. A read still pending uses the parser until it
    // completes: the parser stays with the connection; its budget is given
    // back now.
    if (!serving) {
      connection->Allowance.Release();
      Forget(connection);
    }
  }

  void Forget(const TConnectionPtr& connection) {
    if (connection->Worker.joinable()) return;
    Connections.remove(connection);
  }

  static bool MayMakeRoom(TState state) {
    return state != TState::Serving && state != TState::Waiting && state != TState::Closed;
  }

  // Closes the oldest connection of those of the user with the most that
  // pass "fits"; false when none does.
  template <class TFits>
  bool CloseOldestOf(TFits fits) {
    std::map<std::uint32_t, int> perUser;
    for (const TConnectionPtr& connection : Connections)
      if (fits(*connection)) ++perUser[connection->User];
    if (perUser.empty()) return false;
    std::uint32_t user = perUser.begin()->first;
    for (const auto& [candidate, count] : perUser)
      if (count > perUser[user]) user = candidate;
    for (const TConnectionPtr& connection : Connections) {
      if (connection->User == user && fits(*connection)) {
        // Closing takes it out of the list: held here meanwhile.
        const TConnectionPtr oldest = connection;
        Close(oldest);
        return true;
      }
    }
    return false;
  }

  // Closes a connection with no request being opened or served (see the
  // header: first one never served with none waiting, then the waiting
  // request that would wait longest, then a served one); false when there
  // is none.
  bool MakeRoom() {
    if (CloseOldestOf([](const TConnection& c) { return !c.Served && MayMakeRoom(c.State); })) return true;
    if (const std::optional<TConnectionPtr> last = Queue.LastToOpen()) {
      const TConnectionPtr waiting = *last;
      Close(waiting);
      return true;
    }
    return CloseOldestOf([](const TConnection& c) { return c.Served && MayMakeRoom(c.State); });
  }

  // ---- accepting ----

  bool UserServed(std::uint32_t user) const { return user == ServedUser || (Limits.RootAllowed && user == 0); }

  // The accepting thread: takes the connections from the kernel's queues
  // as they come (so that those queues never fill), keeps those of the
  // user in the lobby and hands them to the network thread a few at a time
  // (HandoverCredits in flight), short requests first.
  void AcceptLoop(std::vector<std::pair<int, bool>> listeners, std::uint64_t generation) {
    TSocketOwners owners;
    TConnectionLobby<std::shared_ptr<TTakenSocket>> lobby(std::max<std::size_t>(1, Limits.LobbyConnections));
    int credits = kHandoverCredits;
    std::vector<pollfd> watched;
    for (const auto& [fd, v6] : listeners) watched.push_back({fd, POLLIN, 0});
    watched.push_back({CreditFd, POLLIN, 0});
    watched.push_back({WakeFd, POLLIN, 0});
    while (!Stopping.load()) {
      for (pollfd& entry : watched) entry.revents = 0;
      // Connections whose head has not come are looked at again soon.
      const int wait = lobby.NotKnown(1).empty() ? -1 : 2;
      if (::poll(watched.data(), watched.size(), wait) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (watched.back().revents != 0) return;
      std::uint64_t returned = 0;
      if (::read(CreditFd, &returned, sizeof returned) == static_cast<ssize_t>(sizeof returned))
        credits += static_cast<int>(returned);
      for (std::size_t i = 0; i < listeners.size(); ++i)
        if (watched[i].revents != 0) AcceptPending(listeners[i].first, listeners[i].second, owners, lobby);
      for (const std::shared_ptr<TTakenSocket>& socket : lobby.NotKnown(8))
        lobby.Classify(socket, KindOf(socket->Fd()));
      while (credits > 0) {
        const std::optional<std::shared_ptr<TTakenSocket>> next = lobby.Pick();
        if (!next) break;
        // Reset meanwhile: closed here.
        if (!StillConnected((*next)->Fd())) continue;
        --credits;
        asio::post(Io, [this, socket = *next, generation] { Accepted(*socket, generation); });
      }
    }
  }

  // Takes what waits on one listening socket (a bounded number, then the
  // other gets its turn).
  void AcceptPending(int listener, bool v6, TSocketOwners& owners,
                     TConnectionLobby<std::shared_ptr<TTakenSocket>>& lobby) {
    for (int taken = 0; taken < 256 && !Stopping.load(); ++taken) {
      if (Limits.BeforeAccept) Limits.BeforeAccept();
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          // Out of files: the lobby gives one back, the network thread makes
          // room, and the next connection is taken a moment later; the
          // listener never stops accepting on its own.
          lobby.Evict(LookAgain());
          asio::post(Io, [this] { MakeRoom(); });
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return;
      }
      auto socket = std::make_shared<TTakenSocket>(fd, v6);
      if (!Kept(*socket, owners)) continue;
      if (lobby.Full()) lobby.Evict(LookAgain());
      lobby.Push(socket, socket->User, KindOf(fd));
    }
  }

  // The owner rule: a connection is kept only when the kernel names the
  // user (or root) as the owner of its other end, still held and connected.
  // The addresses come from the descriptor itself; one that has none (reset
  // before it was accepted) is closed without asking anyone. Another is
  // closed before a byte of it is read, and makes no room.
  bool Kept(TTakenSocket& socket, TSocketOwners& owners) {
    socket.RemoteIP = PeerAddressText(socket.Fd());
    std::optional<std::uint32_t> owner;
    if (!socket.RemoteIP.empty()) {
      const std::optional<std::uint32_t> told = owners.PeerOwner(socket.Fd());
      owner = Limits.PeerOwner ? Limits.PeerOwner(socket.RemoteIP, told) : told;
    }
    if (!owner || !UserServed(*owner)) {
      ++ForeignClosed;
      return false;
    }
    socket.User = *owner;
    return true;
  }

  // For the lobby: a look at a connection not known yet before it is closed.
  std::function<TLobbyKind(const std::shared_ptr<TTakenSocket>&)> LookAgain() {
    return [this](const std::shared_ptr<TTakenSocket>& socket) { return KindOf(socket->Fd()); };
  }

  // What a connection's request, as far as it came, says of it (a look at
  // the bytes that wait, which stay there): short when its head and a body
  // of at most ShortBodyBytes came and the road takes it as likely served.
  TLobbyKind KindOf(int fd) {
    std::vector<char>& bytes = PeekBuffer;
    bytes.resize(4096);
    ssize_t received = ::recv(fd, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
    if (received <= 0) return TLobbyKind::Unknown;
    std::string_view text(bytes.data(), static_cast<std::size_t>(received));
    const std::size_t end = text.find("\r\n\r\n");
    if (end == std::string_view::npos)
      return received == static_cast<ssize_t>(bytes.size()) ? TLobbyKind::Long : TLobbyKind::Unknown;
    std::uint64_t length = 0;
    for (std::size_t line = text.find("\r\n"); line < end;) {
      const std::size_t next = text.find("\r\n", line + 2);
      const std::string_view field = text.substr(line + 2, next - line - 2);
      const std::size_t colon = field.find(':');
      const std::string name = runtime::LowerCase(field.substr(0, colon));
      if (name == "transfer-encoding") return TLobbyKind::Long;
      if (name == "content-length" && colon != std::string_view::npos) {
        const std::string value = runtime::Trimmed(field.substr(colon + 1));
        if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string::npos)
          return TLobbyKind::Long;
        length = std::stoull(value);
      }
      line = next;
    }
    if (length > Limits.ShortBodyBytes) return TLobbyKind::Long;
    const std::size_t whole = end + 4 + static_cast<std::size_t>(length);
    if (whole > text.size()) {
      bytes.resize(whole);
      received = ::recv(fd, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
      if (received < static_cast<ssize_t>(whole)) return TLobbyKind::Unknown;
      text = std::string_view(bytes.data(), whole);
    }
    if (Road.Likely && !Road.Likely(text.substr(end + 4, static_cast<std::size_t>(length)))) return TLobbyKind::Long;
    return TLobbyKind::Short;
  }

  // Whether a connection is still there (not reset).
  static bool StillConnected(int fd) {
    tcp_info info{};
    socklen_t length = sizeof info;
    return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
           (info.tcpi_state == TCP_ESTABLISHED || info.tcpi_state == TCP_CLOSE_WAIT);
  }

  // A connection from the lobby; its credit goes back to the accepting
  // thread once it is taken in (and its request read as far as it came).
  void Accepted(TTakenSocket& taken, std::uint64_t generation) {
    if (Stopping.load() || generation != Generation.load()) return;
    const std::uint64_t credit = 1;
    struct TReturned {
      int Fd;
      std::uint64_t Credit;
      ~TReturned() { [[maybe_unused]] const ssize_t written = ::write(Fd, &Credit, sizeof Credit); }
    } returned{CreditFd, credit};
    const std::string& remoteIP = taken.RemoteIP;
    const std::uint32_t user = taken.User;
    if (OpenCount.load() >= Capacity.load() && !MakeRoom()) {
      static constexpr std::string_view kBusy =
          "HTTP/1.1 503 Too many connections\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      [[maybe_unused]] const ssize_t sent = ::send(taken.Fd(), kBusy.data(), kBusy.size(), MSG_NOSIGNAL);
      ::shutdown(taken.Fd(), SHUT_RDWR);
      return;
    }
    tcp::socket socket(Io);
    beast::error_code error;
    socket.assign(taken.V6() ? tcp::v6() : tcp::v4(), taken.Fd(), error);
    if (error) return;
    taken.Release();
    auto connection = std::make_shared<TConnection>(*this, std::move(socket), Limits.MaxHeaderBytes + 64 * 1024);
    connection->RemoteIP = remoteIP;
    connection->User = user;
    connection->Allowance = TBodyAllowance{&Bodies, connection->User, Limits.FreeBodyBytes, 0};
    Connections.push_back(connection);
    ++OpenCount;
    ReadHead(connection, true);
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
      acceptor->non_blocking(true, error);
      addresses.push_back(endpoint.protocol() == tcp::v6()
                              ? "[" + loopback.Address.to_string() + "]:" + std::to_string(port)
                              : loopback.Address.to_string() + ":" + std::to_string(port));
      acceptors.push_back(std::move(acceptor));
    }
    ServedUser = static_cast<std::uint32_t>(::geteuid());
    // Without the kernel's word on who owns a connection nobody would be
    // served: the start fails instead.
    if (TSocketOwners().ListenerOwner(port) != ServedUser) {
      message =
          "Cannot tell which user account a connection comes from (the kernel's socket diagnostics, "
          "sock_diag, do not answer): the server serves the programs of its own user only";
      return false;
    }
    WakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    CreditFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (WakeFd < 0 || CreditFd < 0) {
      message = std::string("Cannot start the server: ") + std::strerror(errno);
      CloseWakers();
      return false;
    }
    Capacity = ConnectionsTheFileLimitAllows(std::max(1, Limits.MaxConnections));
    Acceptors = std::move(acceptors);
    Addresses = std::move(addresses);
    Stopping = false;
    const std::uint64_t generation = ++Generation;
    std::vector<std::pair<int, bool>> listeners;
    for (const std::shared_ptr<tcp::acceptor>& acceptor : Acceptors)
      listeners.emplace_back(acceptor->native_handle(), acceptor->local_endpoint().protocol() == tcp::v6());
    StartOpeners();
    Running = true;
    Io.restart();
    NetworkThread = std::thread([this] {
      // Keeps the context running while no connection is open.
      const auto work = asio::make_work_guard(Io);
      for (;;) {
        try {
          Io.run();
          return;
        } catch (...) {
          // A handler that fails drops its connection; the others go on.
        }
      }
    });
    AcceptThread = std::thread([this, listeners, generation] { AcceptLoop(listeners, generation); });
    return true;
  }

  void Stop() {
    if (!NetworkThread.joinable()) return;
    Stopping = true;
    const std::uint64_t wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(WakeFd, &wake, sizeof wake);
    if (AcceptThread.joinable()) AcceptThread.join();
    ++Generation;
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
    CloseWakers();
    Acceptors.clear();
    Addresses.clear();
    Running = false;
  }

  void CloseWakers() {
    for (int* fd : {&WakeFd, &CreditFd}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

  // The destructor's end: the requests being opened and in the road
  // finish; what they post for the network thread is dropped with the
  // context.
  void JoinWorkers() {
    for (const std::unique_ptr<TOpener>& opener : Openers) opener->End();
    for (const TConnectionPtr& connection : Connections)
      if (connection->Worker.joinable()) connection->Worker.join();
    Connections.clear();
  }
};

THttpListener::THttpListener(TListenerRoad road, std::string serverSoftware, THttpListenerLimits limits)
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
int THttpListener::RequestsWaiting() const { return FImpl->WaitingCount.load(); }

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

std::optional<std::uint32_t> THttpListener::PortHolder(std::uint16_t port) {
  return TSocketOwners().ListenerOwner(port);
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
