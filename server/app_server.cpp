#include "server/app_server.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "objectmodel/hidden_toggles.h"
#include "runtime/crash_report.h"
#include "runtime/translation.h"
#include "runtime/version_info.h"
#include "server/content_json.h"
#include "server/envelope.h"
#include "server/request_content_parsers.h"
#include "server/server_errors.h"
#include "server/socket_owner.h"

namespace vrk::server {

namespace {

constexpr const char* kCharSet = "UTF-8";
constexpr const char* kCacheControl = "no-cache";
constexpr const char* kRedacted = "REDACTED";

// The process-wide store of the last crash report.
struct TLastExceptionStore {
  std::mutex Lock;
  std::vector<std::string> Lines;
};

TLastExceptionStore& LastExceptionStore() {
  static TLastExceptionStore store;
  return store;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string RepeatedKeyText(const std::string& key) {
  return "The key \"" + key + "\" occurs more than once in one object.";
}

void SetStatusOnly(TResponseInfo& response, int status, std::string text) {
  response.ResponseNo = status;
  response.ResponseText = std::move(text);
  response.HasContent = false;
  response.ContentText.clear();
}

// Scoped hold of the server's lock as a handler asks for it.
class THandlerLockHold {
 public:
  THandlerLockHold(runtime::TSimpleMultiReadExclusiveWriteLock& lock, TRequestHandlerLocking locking)
      : FLock(lock), FLocking(locking) {
    switch (locking) {
      case TRequestHandlerLocking::rhlNone: break;
      case TRequestHandlerLocking::rhlRead: FLock.AcquireRead(); break;
      case TRequestHandlerLocking::rhlWrite: FLock.AcquireWrite(); break;
      default:
        throw EServerError("Unknown request handler locking number: " + std::to_string(static_cast<int>(locking)) +
                           ".");
    }
  }
  ~THandlerLockHold() {
    if (FLocking == TRequestHandlerLocking::rhlRead) FLock.ReleaseRead();
    if (FLocking == TRequestHandlerLocking::rhlWrite) FLock.ReleaseWrite();
  }
  THandlerLockHold(const THandlerLockHold&) = delete;
  THandlerLockHold& operator=(const THandlerLockHold&) = delete;

 private:
  runtime::TSimpleMultiReadExclusiveWriteLock& FLock;
  TRequestHandlerLocking FLocking;
};

// Whether the "action" object of an opened request holds only keys that
// the handler kind reads.
bool ActionKeysKnown(const TVASRequestHandlerClass* kind, const TCDObject& request) {
  if (kind == nullptr || !kind->RequestKeys) return true;
  const std::vector<std::string>& keys = *kind->RequestKeys;
  for (const auto& item : request.GetItemAs<TCDObject>("action").Items())
    if (std::find(keys.begin(), keys.end(), item.first) == keys.end()) return false;
  return true;
}

void AddDumpLine(std::vector<std::string>& lines, const std::string& name, const std::string& value) {
  if (!value.empty()) lines.push_back(name + "=" + value);
}

}  // namespace

TServerPort CheckedServerPort(int value) {
  if (value < kMinServerPort || value > kMaxServerPort)
    throw EServerRangeError("Port " + std::to_string(value) + " is outside the range " +
                            std::to_string(kMinServerPort) + " to " + std::to_string(kMaxServerPort));
  return static_cast<TServerPort>(value);
}

// ---- TVrkAppServer_Virtual ----

void TVrkAppServer_Virtual::SetActive(bool value) {
  const bool before = GetActive();
  DoSetActive(value);
  if (GetActive() != before && OnActiveChange) OnActiveChange(*this);
}

TServerPort TVrkAppServer_Virtual::GetAvailablePort(TServerPort start) const {
  for (int port = start;; ++port) {
    if (port > kMaxServerPort)
      throw EServerRangeError("Integer overflow: no port from " + std::to_string(start) + " to 65535 is available");
    if (CheckPortAvailable(static_cast<TServerPort>(port))) return static_cast<TServerPort>(port);
  }
}

TServerPort TVrkAppServer_Virtual::DefaultServerPort() { return 10000; }

// ---- TVrkAppServer ----

TVrkAppServer::TVrkAppServer(const std::string& applicationName, const std::string& moduleName, int port,
                             const std::string& defaultPassword, std::shared_ptr<IMainThreadDispatcher> dispatcher,
                             THttpListenerLimits limits)
    : FDefaultPassword(defaultPassword),
      FPassword(defaultPassword),
      FPort(port >= kMinServerPort && port <= kMaxServerPort ? static_cast<TServerPort>(port) : DefaultServerPort()),
      FDispatcher(std::move(dispatcher)) {
  const runtime::TVersionInfo version = runtime::ProgramVersion();
  FServerSoftware = applicationName + " " + moduleName + "/" + std::to_string(version.Major) + "." +
                    std::to_string(version.Minor) + "." + std::to_string(version.UpdatePack) + "." +
                    std::to_string(version.Build);
  FCrashOnError = objectmodel::HiddenSettingEnabled("CRASH_ON_SERVER_ERROR");
  FReplayGuard.SetPassword(FPassword);
  TListenerRoad road;
  road.Open = [this](const TRequestInfo& request, TResponseInfo& response) { return OpenRequest(request, response); };
  road.Likely = [this](std::string_view body) { return GateFor(Password())->MayServe(body); };
  FListener = std::make_unique<THttpListener>(std::move(road), FServerSoftware, limits);
}

TVrkAppServer::~TVrkAppServer() {
  SetActive(false);
  // The connection threads end before the road's state goes.
  FListener.reset();
}

bool TVrkAppServer::GetActive() const { return FListener->Active(); }

void TVrkAppServer::DoSetActive(bool value) {
  if (value == GetActive()) return;
  if (value) {
    if (Password().empty()) {
      const std::lock_guard<std::mutex> lock(FSettingsLock);
      FLastStartError = runtime::TranslateUiText(
          "The server needs a password: without one any program on this computer could take control of the "
          "application.");
      return;
    }
    // Without the reply codes a request copied on its way could run again:
    // no start until the file is mended. A spent password (a damaged file,
    // a retired password) starts: its first request asks for a new one.
    std::string error;
    if (FReplayGuard.Check(error) == TReplayGuard::TAdmission::Failed) {
      const std::lock_guard<std::mutex> lock(FSettingsLock);
      FLastStartError = error;
      return;
    }
    if (FDispatcher) FDispatcher->Resume();
    const TServerPort port = Port();
    const bool started = FListener->Start(port, error);
    // A port another account holds is told with what it means: scripts
    // aimed at it reach that account's program.
    const std::optional<std::uint32_t> holder = started ? std::nullopt : PortHolder(port);
    if (holder && *holder != static_cast<std::uint32_t>(::geteuid())) error += ". " + PortHeldText(port, *holder);
    const std::lock_guard<std::mutex> lock(FSettingsLock);
    FLastStartError = started ? std::string() : error;
  } else {
    // Callers waiting for the main thread are released first: the main
    // thread is here and will not run their calls.
    if (FDispatcher) FDispatcher->Cancel();
    FListener->Stop();
  }
}

std::string TVrkAppServer::Password() const {
  const std::lock_guard<std::mutex> lock(FSettingsLock);
  return FPassword;
}

void TVrkAppServer::SetPassword(const std::string& value) {
  {
    const std::lock_guard<std::mutex> lock(FSettingsLock);
    FPassword = value;
  }
  FReplayGuard.SetPassword(value);
  FPasswordSpentTold = false;
  if (value.empty() && Active()) SetActive(false);
}

bool TVrkAppServer::SetReplyCodeFile(const std::filesystem::path& file, std::string& error, bool newPassword) {
  return FReplayGuard.SetFile(file, error, newPassword);
}

void TVrkAppServer::PasswordSpent(const std::string& why) {
  if (FPasswordSpentTold.exchange(true) || !FDispatcher || !OnPasswordSpent) return;
  const std::function<void(const std::string&)> tell = OnPasswordSpent;
  // Not told (the server stopped meanwhile): the next request tells.
  if (!FDispatcher->RunInMainThread([&] { tell(why); })) FPasswordSpentTold = false;
}

TServerPort TVrkAppServer::Port() const {
  const std::lock_guard<std::mutex> lock(FSettingsLock);
  return FPort;
}

void TVrkAppServer::SetPort(int value) {
  const TServerPort port = CheckedServerPort(value);
  const std::lock_guard<std::mutex> lock(FSettingsLock);
  FPort = port;
}

bool TVrkAppServer::CheckPortAvailable(TServerPort port) const { return THttpListener::PortAvailable(port); }

std::shared_ptr<const TEnvelopeGate> TVrkAppServer::GateFor(const std::string& password) const {
  const std::lock_guard<std::mutex> lock(FGateLock);
  if (!FGate || FGatePassword != password) {
    FGate = std::make_shared<const TEnvelopeGate>(password);
    FGatePassword = password;
  }
  return FGate;
}

std::optional<std::uint32_t> TVrkAppServer::PortHolder(TServerPort port) const {
  return THttpListener::PortHolder(port);
}

std::string PortHeldText(TServerPort port, std::uint32_t holder) {
  const std::string text = runtime::TranslateUiText(
      "Port %1 is held by another user account (%2, user id %3): scripts aimed at it would talk to that account's "
      "program, not to this one.");
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '3') {
      filled += text[i + 1] == '1'   ? std::to_string(port)
                : text[i + 1] == '2' ? UserAccountName(holder)
                                     : std::to_string(holder);
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

std::string TVrkAppServer::LastStartError() const {
  const std::lock_guard<std::mutex> lock(FSettingsLock);
  return FLastStartError;
}

std::vector<std::string> TVrkAppServer::BoundAddresses() const { return FListener->BoundAddresses(); }

void TVrkAppServer::AddServerInterface(std::shared_ptr<IVrkAppServerInterface> serverInterface) {
  const std::lock_guard<std::mutex> lock(FInterfacesLock);
  for (const auto& known : FServerInterfaces)
    if (known == serverInterface) return;
  FServerInterfaces.push_back(std::move(serverInterface));
}

TServerInterfaceList TVrkAppServer::ServerInterfaces() const {
  const std::lock_guard<std::mutex> lock(FInterfacesLock);
  return FServerInterfaces;
}

void TVrkAppServer::ClearServerInterfaces() {
  const std::lock_guard<std::mutex> lock(FInterfacesLock);
  FServerInterfaces.clear();
}

std::string TVrkAppServer::GetLastExceptionText(bool clear) {
  TLastExceptionStore& store = LastExceptionStore();
  const std::lock_guard<std::mutex> lock(store.Lock);
  std::string text;
  for (const std::string& line : store.Lines) text += line + "\r\n";
  if (clear) store.Lines.clear();
  return text;
}

void TVrkAppServer::StoreExceptionReport(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (i < text.size() || !line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  TLastExceptionStore& store = LastExceptionStore();
  const std::lock_guard<std::mutex> lock(store.Lock);
  store.Lines = std::move(lines);
}

std::string TVrkAppServer::Redacted(std::string text) const {
  std::string password;
  {
    const std::lock_guard<std::mutex> lock(FSettingsLock);
    password = FPassword;
  }
  // The longer secret first, so that one holding the other is replaced
  // whole. A crash report shows an exception's message with its blanks as
  // narrow no-break spaces and its tabs as two of them: that form of a
  // secret goes too.
  std::vector<std::string> secrets{password, FDefaultPassword};
  if (secrets[0].size() < secrets[1].size()) std::swap(secrets[0], secrets[1]);
  for (const std::string& secret : secrets) {
    ReplaceAll(text, secret, kRedacted);
    std::string reported;
    for (char c : secret)
      reported += c == ' ' ? std::string("\u202F") : c == '\t' ? std::string("\u202F\u202F") : std::string(1, c);
    ReplaceAll(text, reported, kRedacted);
  }
  return text;
}

// ---- the request road ----
//
// Status codes of the road itself:
//   403  a password is set and the request carries URL parameters
//   415  no content parser takes the content type
//   400  the content is no JSON object or names a key twice, or (with a
//        password) lacks "Code" or "RequestData"; a handler that finds a
//        key twice in its answer
//   401  (with a password) the envelope does not open, or what it holds
//        cannot come from a client that has the password (see
//        TEncryptionHandlerServer::InterpretRequest, and an "action" key
//        that the path's handler does not know), or its reply code was
//        accepted before under the password (TReplayGuard)
//   200  the first path segment names no handler: {"Response": request
//        dump}; with a password only once the envelope opened, so that
//        nobody without it gets anything sealed that depends on what they
//        sent
//   500  the handler raised: {"bugreport": crash report, password
//        "REDACTED"}; any other exception: its message as the body
//   503  the server stopped while the request waited for the main thread;
//        the password is spent (TReplayGuard: the host is asked for a new
//        one) or the reply codes cannot be kept
//   Refusals before the envelope opened (403, 415, 400, 401) are marked
//   TResponseInfo::Refused, for the listener's limit of refusals.
//   else the handler's status (200 when it sets none), status text and
//        JSON body
// The refusals before the envelope opened have fixed status texts and no
// body. Every answer carries the charset UTF-8 and "Cache-Control:
// no-cache"; with a password JSON bodies are enveloped.

namespace {

// An exception outside the handler's protected run: 500 with its message.
void AnswerFailure(TResponseInfo& response, std::string text) {
  response = TResponseInfo{};
  response.ResponseNo = 500;
  response.CharSet = kCharSet;
  response.CacheControl = kCacheControl;
  response.ContentType = "text/plain";
  response.ContentText = std::move(text);
  response.HasContent = true;
}

}  // namespace

// What a request opened to, for the rest of its road.
struct TVrkAppServer::TOpenedRequest {
  std::unique_ptr<TEncryptionHandlerServer> Envelope;
  std::unique_ptr<TVASContentData> Content;
  std::unique_ptr<TCDObject> Opened;
  std::unique_ptr<TVASRequestHandler> Handler;
  TVASContentData* ToHandle = nullptr;
};

void TVrkAppServer::HandleCommandGet(const TRequestInfo& request, TResponseInfo& response) {
  const TRequestRest rest = OpenRequest(request, response);
  if (rest) rest(request, response);
}

TRequestRest TVrkAppServer::OpenRequest(const TRequestInfo& request, TResponseInfo& response) {
  try {
    std::shared_ptr<TOpenedRequest> opened = Open(request, response);
    if (!opened) return nullptr;
    return [this, opened](const TRequestInfo&, TResponseInfo& answer) {
      try {
        RunHandler(*opened->Handler, *opened->ToHandle, answer, *opened->Envelope);
      } catch (const std::exception& failure) {
        AnswerFailure(answer, Redacted(failure.what()));
      } catch (...) {
        AnswerFailure(answer, "Unknown exception");
      }
    };
  } catch (const std::exception& failure) {
    AnswerFailure(response, Redacted(failure.what()));
  } catch (...) {
    AnswerFailure(response, "Unknown exception");
  }
  return nullptr;
}

std::shared_ptr<TVrkAppServer::TOpenedRequest> TVrkAppServer::Open(const TRequestInfo& request,
                                                                   TResponseInfo& response) {
  response = TResponseInfo{};
  response.CharSet = kCharSet;
  response.CacheControl = kCacheControl;
  auto state = std::make_shared<TOpenedRequest>();
  // The envelope of this request: its own opened message and reply code,
  // the password as it was when the request came.
  state->Envelope = std::make_unique<TEncryptionHandlerServer>(Password());
  TEncryptionHandlerServer& envelope = *state->Envelope;
  const bool sealed = envelope.IsEncrypting();
  // With a password every refusal before the envelope opened to a request
  // not served before is one of a request nobody with the password sent.
  const auto refuse = [&](int status, std::string text) {
    SetStatusOnly(response, status, std::move(text));
    response.Refused = sealed;
    return nullptr;
  };
  if (sealed && !request.Params.empty())
    return refuse(403, runtime::TranslateUiText("URL parameters are not allowed when communications are encrypted."));
  const TURIParser uri(request.URI);
  const THandlerServices services{[this] { return ServerInterfaces(); },
                                  [this](bool clear) { return Redacted(GetLastExceptionText(clear)); }};
  TVASRequestHandlerClass handlerClass;
  const bool known = TVASRequestHandlerRegistry::FindHandlerClass(uri, handlerClass);
  if (!sealed) {
    if (!known) {
      AnswerUnknownPath(request, uri, response, envelope);
      return nullptr;
    }
    state->Handler = handlerClass.Create(uri, services);
  }
  std::unique_ptr<TRequestContentParser> parser = TRCParserRegistry::CreateRCParserFor(request);
  if (!parser) return refuse(415, "Unsupported content-encoding of " + request.ContentType);
  const auto refusedEnvelope = [&] {
    return refuse(401, runtime::TranslateUiText("The server failed to decrypt the request. This probably means the "
                                                "password on the client does not match the one on the server."));
  };
  // A body in the envelope form reads as exactly its two texts: one whose
  // first blocks cannot open is refused without reading the rest (and one
  // that passed is not looked at again once read).
  const std::shared_ptr<const TEnvelopeGate> gate = sealed ? GateFor(envelope.Key()) : nullptr;
  bool gated = false;
  if (sealed && dynamic_cast<const TRequestContentParserJSON*>(parser.get()) != nullptr) {
    TEnvelopeForm form;
    if (ReadEnvelopeForm(request.Body, &form)) {
      if (!gate->MayOpen(form)) return refusedEnvelope();
      gated = true;
    }
  }
  try {
    state->Content = parser->GetVASContent(request);
  } catch (const EContentDuplicateKey& repeated) {
    return refuse(400, RepeatedKeyText(repeated.Key()));
  }
  auto* object = dynamic_cast<TCDObject*>(state->Content.get());
  if (object == nullptr) return refuse(400, kSyntaxNotUnderstood);
  state->ToHandle = object;
  if (sealed) {
    for (const char* key : {"Code", "RequestData"})
      if (!object->HasKey(key))
        return refuse(400, std::string("Request is missing \"") + key + "\" key needed for decryption.");
    std::string error;
    const std::string data = object->GetString("RequestData", "");
    const std::string code = object->GetString("Code", "");
    // Most forged envelopes end here, told from their first blocks.
    if (!gated && !gate->MayOpen(data, code)) return refusedEnvelope();
    if (!envelope.InterpretRequest(data, code, error) ||
        !ActionKeysKnown(known ? &handlerClass : nullptr, *envelope.Data()))
      return refusedEnvelope();
    // Each reply code once while the password lives: a copy of a request
    // (or one changed anywhere but under its code) does not run.
    switch (FReplayGuard.Admit(envelope.ReplyCode(), error)) {
      case TReplayGuard::TAdmission::Admitted: break;
      case TReplayGuard::TAdmission::Used: return refusedEnvelope();
      case TReplayGuard::TAdmission::Spent:
        PasswordSpent(error.empty() ? "The password served " + std::to_string(FReplayGuard.Capacity()) +
                                          " requests, as many as the server notes under one."
                                    : error);
        SetStatusOnly(response, 503,
                      runtime::TranslateUiText("The server needs a new password; read it again from its file."));
        return nullptr;
      case TReplayGuard::TAdmission::Failed:
        SetStatusOnly(response, 503, runtime::TranslateUiText("The server cannot note the request: ") + error);
        return nullptr;
    }
    state->Opened = envelope.ExtractData();
    state->ToHandle = state->Opened.get();
    if (!known) {
      AnswerUnknownPath(request, uri, response, envelope);
      return nullptr;
    }
    state->Handler = handlerClass.Create(uri, services);
  }
  return state;
}

void TVrkAppServer::RunHandler(TVASRequestHandler& handler, TVASContentData& content, TResponseInfo& response,
                               const TEncryptionHandlerServer& envelope) {
  bool handlerCrashed = true;
  std::optional<TResponseInfo> caught;
  const bool crashOnError = FCrashOnError;
  const std::function<void()> run = [&] {
    try {
      if (crashOnError) {
        handler.Handle(content);
        handlerCrashed = false;
        return;
      }
      try {
        handler.Handle(content);
        handlerCrashed = false;
      } catch (const EContentDuplicateKey&) {
        throw;
      } catch (...) {
        // The catcher: the complete report of the exception, without the
        // password, answered and kept for the "exceptions" endpoint.
        const runtime::TCrashReport report =
            runtime::BuildExceptionReport(std::current_exception(), "scripting server request");
        const std::string text = Redacted(report.AsText());
        StoreExceptionReport(text);
        TResponseInfo answer = response;
        answer.ResponseNo = 500;
        TCDObject body;
        body.AddString("bugreport", text);
        SendContent(body, answer, envelope);
        caught = std::move(answer);
      }
    } catch (const EContentDuplicateKey& repeated) {
      // A query that names one key twice (the same GUID twice, ...) is a
      // malformed request, not a fault of the server.
      TResponseInfo answer = response;
      SetStatusOnly(answer, 400, RepeatedKeyText(repeated.Key()));
      caught = std::move(answer);
    }
  };
  const THandlerLockHold hold(FSimpleLock, handler.GetRequiredLocking());
  if (handler.MustRunInMainThread()) {
    if (!FDispatcher || !FDispatcher->RunInMainThread(run))
      return SetStatusOnly(response, 503, "The scripting server is stopping.");
  } else {
    run();
  }
  if (caught) {
    response = std::move(*caught);
    return;
  }
  if (handlerCrashed) return;
  if (handler.ResponseNr() != 0) response.ResponseNo = handler.ResponseNr();
  if (!handler.ResponseText().empty()) response.ResponseText = handler.ResponseText();
  if (TVASContentData* answer = handler.ResponseContent())
    SendContent(ContentAs<TCDObject>(*answer), response, envelope);
}

void TVrkAppServer::SendContent(TCDObject& content, TResponseInfo& response, const TEncryptionHandlerServer& envelope) {
  response.ContentText = envelope.BuildResponse(content);
  response.ContentType = TEncryptionHandler::SupportedType();
  response.HasContent = true;
}

void TVrkAppServer::AnswerUnknownPath(const TRequestInfo& request, const TURIParser& uri, TResponseInfo& response,
                                      const TEncryptionHandlerServer& envelope) {
  std::vector<std::string> lines;
  const std::size_t query = request.URI.find('?');
  AddDumpLine(lines, "RequestInfo.Command", request.Command);
  AddDumpLine(lines, "RequestInfo.URI", request.URI.substr(0, query));
  AddDumpLine(lines, "RequestInfo.RawHTTPCommand", request.RawHTTPCommand);
  AddDumpLine(lines, "RequestInfo.RemoteIP", request.RemoteIP);
  AddDumpLine(lines, "RequestInfo.UnparsedParams", request.UnparsedParams);
  AddDumpLine(lines, "RequestInfo.QueryParams", request.QueryParams);
  AddDumpLine(lines, "RequestInfo.Username", request.Username);
  AddDumpLine(lines, "RequestInfo.FormParams", request.FormParams);
  for (std::size_t i = 0; i < request.Params.size(); ++i)
    lines.push_back("RequestInfo.Params[" + std::to_string(i) + "]=" + request.Params[i].first + "=" +
                    request.Params[i].second);
  AddDumpLine(lines, "RequestInfo.Accept", request.Accept);
  AddDumpLine(lines, "RequestInfo.ContentType", request.ContentType);
  AddDumpLine(lines, "RequestInfo.URI.Path", uri.Path());
  AddDumpLine(lines, "RequestInfo.URI.Document", uri.Document());
  AddDumpLine(lines, "RequestInfo.URI.Params", uri.Params());
  for (int i = 0; i < uri.PathPartsCount(); ++i)
    lines.push_back("URIParser.PathParts[" + std::to_string(i) + "]=" + uri.GetPathPart(i));
  std::string text = "Default handler\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  TCDObject body;
  body.AddString("Response", Redacted(text));
  SendContent(body, response, envelope);
}

}  // namespace vrk::server
