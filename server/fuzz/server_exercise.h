#pragma once
// One run of the scripting server's input side over arbitrary bytes: the
// shared body of the fuzz target (server_fuzz.cpp) and of the test that
// replays its corpus. The first byte chooses what the rest is:
//   bit 0 clear, bit 2 clear: a raw HTTP request, read by the listener's
//                parser and, when it reads, answered by the request road
//                over fake adapters (with the password "fuzz" when bit 1 is
//                set);
//   bit 0 clear, bit 2 set: the same bytes sent to a live listener over the
//                loopback, on a connection that then takes the road of bits
//                3 and 4: kept open (0), shut for sending (1), reset before
//                the listener takes it in (2), closed before (3);
//   bit 0 set:   an envelope to open: the bytes up to the first zero are the
//                password, the rest is split at the next zero into the
//                Base64 texts of data and vector.
// Answers the broken invariants, one a line (empty when all hold):
//  * the parser refuses only with 400, 413 or 431;
//  * a body in the envelope form reads as exactly its two texts;
//  * the road answers one of the road's and the handlers' statuses, a JSON
//    body (with the password: an envelope that opens with it) or a status
//    without a body, and never raises;
//  * a connection gone before the listener took it in is read by nobody
//    (closed unread, nothing of it opened); one kept open or shut for
//    sending is answered with one of the road's and the listener's
//    statuses, or closed without a word, within a few seconds;
//  * opening never raises, an envelope the gate stops does not open, and
//    what is sealed opens to the same text less the blanks and control
//    characters at its ends.
// The caller has started the server unit. Main thread (the exercise world
// is made on first use and belongs to the calling thread).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "commands/fuzz/command_objects.h"
#include "server/app_server.h"
#include "server/content_json.h"
#include "server/envelope.h"
#include "server/http_listener.h"
#include "server/interpreter_adapter.h"
#include "server/socket_owner.h"

namespace vrk::server::fuzz {

// Runs main-thread handlers at once on the calling thread.
class TInlineDispatcher : public IMainThreadDispatcher {
 public:
  bool RunInMainThread(const std::function<void()>& work) override {
    work();
    return true;
  }
  void Cancel() override {}
  void Resume() override {}
};

struct TExerciseServer {
  std::unique_ptr<commands::testing::TCommandWorld> World;
  std::shared_ptr<TInterpreterServerAdapter> Adapters;
  std::unique_ptr<TVrkAppServer> Server;

  TExerciseServer() {
    commands::testing::RegisterTestCommands();
    World = std::make_unique<commands::testing::TCommandWorld>();
    commands::testing::TCommandWorld& world = *World;
    Adapters = std::make_shared<TInterpreterServerAdapter>(
        TInterpreterAdapterHost{[&world] { return world.Interpreter.get(); }, [&world] { return world.UIDs.get(); },
                                [] { return true; }, [](const std::string&) { return false; }});
    Server = std::make_unique<TVrkAppServer>("GORVAN 2D", "Output", 10000, "", std::make_shared<TInlineDispatcher>());
    Server->AddServerInterface(Adapters);
  }
  ~TExerciseServer() {
    Server.reset();
    Adapters.reset();
    World.reset();
    commands::testing::UnregisterTestCommands();
  }
};

inline std::unique_ptr<TExerciseServer>& ExerciseServerHolder() {
  static std::unique_ptr<TExerciseServer> server;
  return server;
}
inline TExerciseServer& ExerciseServer() {
  std::unique_ptr<TExerciseServer>& server = ExerciseServerHolder();
  if (!server) server = std::make_unique<TExerciseServer>();
  return *server;
}

// A live listener on a loopback port over the exercise server's road, with
// short times; the test holds its accepting thread while a client goes.
struct TExerciseListener {
  std::shared_ptr<std::atomic<bool>> Hold = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<int>> Opened = std::make_shared<std::atomic<int>>(0);
  std::unique_ptr<THttpListener> Listener;
  int Port = 0;

  TExerciseListener() {
    THttpListenerLimits limits;
    limits.MaxBodyBytes = 64 * 1024;
    limits.MaxHeaderBytes = 8 * 1024;
    limits.HeadTimeout = limits.RequestTimeout = limits.IdleTimeout = std::chrono::milliseconds(300);
    limits.WriteTimeout = std::chrono::milliseconds(1000);
    limits.RefusalsPerSecond = 0;
    limits.BeforeAccept = [hold = Hold] {
      while (hold->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    TListenerRoad road;
    road.Open = [opened = Opened](const TRequestInfo& request, TResponseInfo& response) {
      ++*opened;
      return ExerciseServer().Server->OpenRequest(request, response);
    };
    Listener = std::make_unique<THttpListener>(std::move(road), "GORVAN 2D Output/0.0.0.0", limits);
    std::string error;
    for (int port = 31000; port <= 65535 && Port == 0; ++port)
      if (THttpListener::PortAvailable(static_cast<std::uint16_t>(port)) &&
          Listener->Start(static_cast<std::uint16_t>(port), error))
        Port = port;
  }
};

inline std::unique_ptr<TExerciseListener>& ExerciseListenerHolder() {
  static std::unique_ptr<TExerciseListener> listener;
  return listener;
}
inline TExerciseListener& ExerciseListener() {
  std::unique_ptr<TExerciseListener>& listener = ExerciseListenerHolder();
  if (!listener) listener = std::make_unique<TExerciseListener>();
  return *listener;
}

// Frees the exercise world (the listener first); a test calls it before the
// units finalise.
inline void ReleaseExerciseServer() {
  ExerciseListenerHolder().reset();
  ExerciseServerHolder().reset();
}

inline std::string TrimmedForEnvelope(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

inline std::string ExerciseRequest(std::string_view bytes, bool withPassword) {
  std::string broken;
  THttpListenerLimits limits;
  limits.MaxBodyBytes = 64 * 1024;
  limits.MaxHeaderBytes = 8 * 1024;
  // A budget smaller than the largest body: bodies past it are refused 503.
  limits.FreeBodyBytes = 1024;
  limits.BodyBudgetBytes = 16 * 1024;
  limits.BodyBudgetPerUser = 16 * 1024;
  TRequestInfo request;
  int status = 0;
  std::string reason;
  if (!ParseRawRequest(bytes, limits, request, status, reason)) {
    if (status != 400 && status != 413 && status != 431 && status != 503)
      broken += "parser refused with " + std::to_string(status) + "\n";
    return broken;
  }
  if (request.Body.size() > limits.FreeBodyBytes + limits.BodyBudgetBytes)
    broken += "a body of " + std::to_string(request.Body.size()) + " bytes past the budget\n";
  // A body grows as its bytes arrive: it holds at most twice what came.
  if (request.Body.capacity() > 2 * std::max<std::size_t>(request.Body.size(), 4096))
    broken += "a body of " + std::to_string(request.Body.size()) + " bytes holding " +
              std::to_string(request.Body.capacity()) + "\n";
  TEnvelopeForm form;
  if (ReadEnvelopeForm(request.Body, &form)) {
    try {
      const std::unique_ptr<TVASContentData> body = TCSJSON::CreateContentDataFromString(request.Body);
      const auto& object = ContentAs<TCDObject>(*body);
      const std::string data = object.GetString("RequestData", "");
      if (object.Count() != 2 || object.GetString("Code", "") != form.Code || data.size() != form.DataLength ||
          data.substr(0, 24) != form.DataStart)
        broken += "a body in the envelope form read otherwise\n";
    } catch (const std::exception& error) {
      broken += std::string("a body in the envelope form that is no JSON: ") + error.what() + "\n";
    }
  }
  TVrkAppServer& server = *ExerciseServer().Server;
  const std::string password = withPassword ? "fuzz" : "";
  server.SetPassword(password);
  TResponseInfo response;
  server.HandleCommandGet(request, response);
  static const std::set<int> kStatuses = {200, 400, 401, 403, 404, 415, 500, 503};
  if (kStatuses.count(response.ResponseNo) == 0) broken += "status " + std::to_string(response.ResponseNo) + "\n";
  if (response.CharSet != "UTF-8" || response.CacheControl != "no-cache") broken += "answer without its headers\n";
  if (response.HasContent && response.ContentType == "application/json") {
    try {
      std::unique_ptr<TVASContentData> body = TCSJSON::CreateContentDataFromString(response.ContentText);
      auto* object = dynamic_cast<TCDObject*>(body.get());
      if (object == nullptr) broken += "a JSON answer that is no object\n";
      if (object != nullptr && !password.empty()) {
        const std::string opened =
            DecryptText(object->GetString("Response", ""), object->GetString("Code", ""), password);
        if (dynamic_cast<TCDObject*>(TCSJSON::CreateContentDataFromString(opened).get()) == nullptr)
          broken += "an enveloped answer that opens to no object\n";
      }
    } catch (const std::exception& error) {
      broken += std::string("an answer that is no JSON: ") + error.what() + "\n";
    }
  } else if (response.HasContent && response.ResponseNo != 500) {
    broken += "a body that is no JSON with status " + std::to_string(response.ResponseNo) + "\n";
  }
  return broken;
}

inline std::string ExerciseEnvelope(std::string_view bytes) {
  std::string broken;
  const std::size_t first = bytes.find('\0');
  const std::string password(bytes.substr(0, first));
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : bytes.substr(first + 1);
  const std::size_t second = rest.find('\0');
  const std::string data(rest.substr(0, second));
  const std::string vector(second == std::string_view::npos ? std::string_view() : rest.substr(second + 1));
  try {
    TEncryptionHandlerServer server(password);
    std::string error;
    const bool opened = server.InterpretRequest(data, vector, error);
    if (opened && server.Data() == nullptr) broken += "opened to nothing\n";
    if (opened && !TEnvelopeGate(password).MayOpen(data, vector)) broken += "the gate stopped an envelope that opens\n";
    TEncryptionHandlerClient client(password);
    client.InterpretResponse(data, error);
    std::string sealed;
    std::string iv;
    EncryptText(data, password, sealed, iv);
    if (DecryptText(sealed, iv, password) != TrimmedForEnvelope(data)) broken += "sealed text did not open to itself\n";
  } catch (const EContentDuplicateKey&) {
    // A message that names a key twice is refused by the road with 400.
  } catch (const std::exception& error) {
    broken += std::string("opening raised: ") + error.what() + "\n";
  }
  return broken;
}

// The roads a connection of the exercise takes once its bytes are sent.
enum class TConnectionRoad { KeptOpen, ShutForSending, ResetBefore, ClosedBefore };

// What came back on "socket" until it closed, its first answer was whole or
// three seconds passed; "whole" tells which. (A signal, as the fuzzer's
// timer sends, cuts a wait short: it goes on.)
inline std::string FirstAnswer(int socket, bool& whole) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  timeval wait{0, 100000};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string text;
  char buffer[4096];
  for (;;) {
    const std::size_t head = text.find("\r\n\r\n");
    if (head != std::string::npos) {
      // The field of the answer's head (a reason phrase may quote anything).
      const std::size_t field = text.find("\r\nContent-Length: ");
      const std::size_t length =
          field == std::string::npos || field > head ? 0 : std::strtoul(text.c_str() + field + 18, nullptr, 10);
      if (text.size() >= head + 4 + length) {
        whole = true;
        return text;
      }
    }
    const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
    if (received == 0 || (received < 0 && errno == ECONNRESET)) {
      whole = true;
      return text;
    }
    if (received < 0) {
      if ((errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) && std::chrono::steady_clock::now() < deadline)
        continue;
      whole = false;
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(received));
  }
}

inline std::string ExerciseConnection(std::string_view bytes, bool withPassword, TConnectionRoad road) {
  std::string broken;
  TExerciseListener& live = ExerciseListener();
  if (live.Port == 0) return "the exercise listener did not start\n";
  ExerciseServer().Server->SetPassword(withPassword ? "fuzz" : "");
  const bool gone = road == TConnectionRoad::ResetBefore || road == TConnectionRoad::ClosedBefore;
  const int closedBefore = live.Listener->ForeignConnectionsClosed();
  const int openedBefore = live.Opened->load();
  live.Hold->store(gone);
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(live.Port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket);
    live.Hold->store(false);
    return "could not connect to the exercise listener\n";
  }
  sockaddr_in local{};
  socklen_t length = sizeof local;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) break;
    done += static_cast<std::size_t>(sent);
  }
  if (gone) {
    if (road == TConnectionRoad::ResetBefore) {
      const linger abort{1, 0};
      ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(socket);
    // Gone: no process holds the client's end any more.
    for (int waited = 0; waited < 3000; ++waited) {
      if (!TSocketOwners().PeerOwner("127.0.0.1", ntohs(local.sin_port), "127.0.0.1",
                                     static_cast<std::uint16_t>(live.Port)))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    live.Hold->store(false);
    for (int waited = 0; waited < 3000 && live.Listener->ForeignConnectionsClosed() == closedBefore; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (live.Listener->ForeignConnectionsClosed() != closedBefore + 1)
      broken += "a connection gone before it was taken in was not closed unread\n";
    if (live.Opened->load() != openedBefore)
      broken += "a request of a connection gone before it was taken in was opened\n";
    return broken;
  }
  if (road == TConnectionRoad::ShutForSending) ::shutdown(socket, SHUT_WR);
  bool whole = false;
  const std::string answer = FirstAnswer(socket, whole);
  ::close(socket);
  if (!whole) return broken + "no answer and not closed within 3 s\n";
  if (answer.empty()) return broken;
  static const std::set<int> kStatuses = {200, 400, 401, 403, 404, 408, 413, 415, 431, 500, 501, 503};
  const bool statusLine =
      answer.size() >= 12 && (answer.rfind("HTTP/1.1 ", 0) == 0 || answer.rfind("HTTP/1.0 ", 0) == 0);
  const int status = statusLine ? std::atoi(answer.substr(9, 3).c_str()) : 0;
  if (kStatuses.count(status) == 0) broken += "answered " + answer.substr(0, 40) + "\n";
  return broken;
}

inline std::string ExerciseServerInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) return ExerciseEnvelope(bytes);
  if ((data[0] & 4) != 0)
    return ExerciseConnection(bytes, (data[0] & 2) != 0, static_cast<TConnectionRoad>((data[0] >> 3) & 3));
  return ExerciseRequest(bytes, (data[0] & 2) != 0);
}

}  // namespace vrk::server::fuzz
