#pragma once
// One run of the scripting server's input side over arbitrary bytes: the
// shared body of the fuzz target (server_fuzz.cpp) and of the test that
// replays its corpus. The first byte chooses what the rest is:
//   bit 0 clear: a raw HTTP request, read by the listener's parser and, when
//                it reads, answered by the request road over fake adapters
//                (with the password "fuzz" when bit 1 is set);
//   bit 0 set:   an envelope to open: the bytes up to the first zero are the
//                password, the rest is split at the next zero into the
//                Base64 texts of data and vector.
// Answers the broken invariants, one a line (empty when all hold):
//  * the parser refuses only with 400, 413 or 431;
//  * the road answers one of the road's and the handlers' statuses, a JSON
//    body (with the password: an envelope that opens with it) or a status
//    without a body, and never raises;
//  * opening never raises, and what is sealed opens to the same text less
//    the blanks and control characters at its ends.
// The caller has started the server unit. Main thread (the exercise world
// is made on first use and belongs to the calling thread).

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "commands/fuzz/command_objects.h"
#include "server/app_server.h"
#include "server/content_json.h"
#include "server/envelope.h"
#include "server/interpreter_adapter.h"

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
// Frees the exercise world; a test calls it before the units finalise.
inline void ReleaseExerciseServer() { ExerciseServerHolder().reset(); }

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
    if (server.InterpretRequest(data, vector, error) && server.Data() == nullptr) broken += "opened to nothing\n";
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

inline std::string ExerciseServerInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) return ExerciseEnvelope(bytes);
  return ExerciseRequest(bytes, (data[0] & 2) != 0);
}

}  // namespace vrk::server::fuzz
