#pragma once
// TVrkAppServer: the scripting server of the process. Other programs drive
// the running viewer through HTTP requests with JSON bodies, inside the
// encrypted envelope (envelope.h); the handlers (request_handler.h,
// endpoints.h) reach the opened projects only through the adapters the
// host registers (adapter_interfaces.h).
//
// The main window makes the server inactive and frees it; the server's
// configuration window starts and stops it. While active it listens on the
// loopback addresses only (127.0.0.1 and ::1), so that no other computer
// can reach it, serves the programs of the user who runs it only (the
// listener closes unread the connections of other users and those whose
// owner the kernel does not name, http_listener.h), and only with a
// password: a start without one is refused
// (LastStartError says why) and emptying the password stops a running
// server. The envelope itself still passes plain JSON for an empty key.
//
// The request road (HandleCommandGet) takes each request from the
// listener's connection thread to its answer; see the comment there for
// the status codes. With a password nothing is served, an unknown path
// neither, before the request's envelope opened to the form a client that
// holds the password sends, and each request's reply code is accepted once
// while the password lives (replay_guard.h: across restarts when the host
// gives the file that keeps them). Handlers that must run on the main
// thread are handed to the host's dispatcher (main_thread_dispatcher.h);
// the server's multi-read/exclusive-write lock orders them: any number of
// readers, a writer alone. A handler that raises is answered 500 with its crash report
// (runtime::BuildExceptionReport), the password replaced by "REDACTED",
// and the report is kept for the "exceptions" endpoint while the server is
// active. The hidden toggle "CRASH_ON_SERVER_ERROR" (read at creation)
// leaves such exceptions uncaught by the handler run: the answer is then
// 500 with only the message.
//
// Threads: the server is made, configured and freed on the main thread;
// the road runs on the connection threads.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/rw_lock.h"
#include "server/adapter_interfaces.h"
#include "server/http_listener.h"
#include "server/main_thread_dispatcher.h"
#include "server/replay_guard.h"
#include "server/request_handler.h"
#include "server/request_info.h"

namespace vrk::server {

// A port of the server: 1000 to 65535.
using TServerPort = std::uint16_t;
inline constexpr int kMinServerPort = 1000;
inline constexpr int kMaxServerPort = 65535;
// The port as TServerPort; EServerRangeError for a value outside the range.
TServerPort CheckedServerPort(int value);

// "Port 10000 is held by another user account (bob, user id 1001): scripts
// aimed at it would talk to that account's program, not to this one."
std::string PortHeldText(TServerPort port, std::uint32_t holder);

// The face of the server that its configuration window uses.
class TVrkAppServer_Virtual {
 public:
  virtual ~TVrkAppServer_Virtual() = default;

  bool Active() const { return GetActive(); }
  // Calls DoSetActive; when Active changed, OnActiveChange.
  void SetActive(bool value);
  virtual std::string Password() const = 0;
  virtual void SetPassword(const std::string& value) = 0;
  virtual std::string DefaultPassword() const = 0;
  virtual TServerPort Port() const = 0;
  // EServerRangeError for a port outside 1000 to 65535.
  virtual void SetPort(int value) = 0;
  // Whether a server could listen on the port now.
  virtual bool CheckPortAvailable(TServerPort port) const = 0;
  // The user account whose program listens on the port (of 127.0.0.1 or
  // ::1), as the kernel tells; nothing when none does or it cannot tell.
  virtual std::optional<std::uint32_t> PortHolder(TServerPort port) const = 0;
  // The first available port from "start" upwards; EServerRangeError when
  // the search passes 65535.
  TServerPort GetAvailablePort(TServerPort start) const;
  // Why the last start failed (empty after a successful one).
  virtual std::string LastStartError() const = 0;

  std::function<void(TVrkAppServer_Virtual& server)> OnActiveChange;

  // 10000.
  static TServerPort DefaultServerPort();

 protected:
  virtual bool GetActive() const = 0;
  virtual void DoSetActive(bool value) = 0;
};

class TVrkAppServer : public TVrkAppServer_Virtual {
 public:
  // A port outside the range falls back to DefaultServerPort. The
  // dispatcher runs the main-thread handlers (nil: they are refused).
  TVrkAppServer(const std::string& applicationName, const std::string& moduleName, int port,
                const std::string& defaultPassword, std::shared_ptr<IMainThreadDispatcher> dispatcher,
                THttpListenerLimits limits = {});
  // Sets Active false (OnActiveChange fires when it was active), then
  // waits for the connection threads.
  ~TVrkAppServer() override;

  std::string Password() const override;
  // Emptying the password stops a running server. The reply codes of the
  // requests served before are forgotten (their copies do not open under a
  // new password) and the password replaced is retired (TReplayGuard):
  // set back, it serves nothing (ask ReplyCodes().WasRetired first).
  void SetPassword(const std::string& value) override;
  // Keeps the reply codes of the accepted requests in "file" (beside the
  // password file), so that no request runs again after a restart; takes
  // over the codes it holds for the password. False with the reason (and
  // how to mend it) when it cannot be used: the server then does not start
  // (LastStartError says why) and serves nothing until it can.
  // "newPassword": the password was made now (TReplayGuard::SetFile).
  bool SetReplyCodeFile(const std::filesystem::path& file, std::string& error, bool newPassword = false);
  // The memory of reply codes (its bound, for tests and diagnostics).
  TReplayGuard& ReplyCodes() { return FReplayGuard; }
  // Called on the main thread, once per password, when a request finds the
  // password spent (the reply codes it can keep are used up, or their file
  // is damaged; "why" says which): the host makes and sets a new one. No
  // request runs under the spent password meanwhile.
  std::function<void(const std::string& why)> OnPasswordSpent;
  std::string DefaultPassword() const override { return FDefaultPassword; }
  TServerPort Port() const override;
  void SetPort(int value) override;
  bool CheckPortAvailable(TServerPort port) const override;
  std::optional<std::uint32_t> PortHolder(TServerPort port) const override;
  std::string LastStartError() const override;
  // "<application> <module>/<major.minor.release.build>".
  const std::string& ServerSoftware() const { return FServerSoftware; }
  // The addresses the server listens on while active.
  std::vector<std::string> BoundAddresses() const;
  // The most connections it keeps open at once (known once started).
  int ConnectionCapacity() const { return FListener->ConnectionCapacity(); }
  // Connections open now.
  int ActiveConnections() const { return FListener->ActiveConnections(); }
  // Connections closed unread at accept since the start: other users', and
  // those whose owner the kernel did not name (reset or closed before).
  int ForeignConnectionsClosed() const { return FListener->ForeignConnectionsClosed(); }
  // Requests that arrived whole and wait to be opened.
  int RequestsWaiting() const { return FListener->RequestsWaiting(); }

  // Adds the adapter unless it is registered already.
  void AddServerInterface(std::shared_ptr<IVrkAppServerInterface> serverInterface);
  // The one registered adapter of kind I, or nil; EServerError when two are.
  template <class I>
  std::shared_ptr<I> GetServerInterface() const {
    return FindServerInterface<I>(ServerInterfaces());
  }
  TServerInterfaceList ServerInterfaces() const;
  void ClearServerInterfaces();
  // The server binds the loopback addresses only; there is nothing else to
  // clear.
  void ClearServerBindings() {}

  // The last crash report kept while a server was active (lines ended by
  // CR LF), emptied when "clear".
  static std::string GetLastExceptionText(bool clear);
  // Replaces the kept report (what the per-request catch does).
  static void StoreExceptionReport(const std::string& text);

  // The request road; never raises (see the file comment). Public for the
  // tests and the fuzz target, which feed requests without a network.
  void HandleCommandGet(const TRequestInfo& request, TResponseInfo& response);
  // The road's first part, which the listener runs on its opening threads:
  // everything up to the request's envelope opened and its reply code
  // accepted (the work spent on a request before it is known to be
  // refused). Answers the rest (the handler's run) for a request to be
  // served, or nothing with the answer in "response"; never raises.
  TRequestRest OpenRequest(const TRequestInfo& request, TResponseInfo& response);

  // The lock that orders the handlers (for tests and diagnostics).
  const runtime::TSimpleMultiReadExclusiveWriteLock& HandlerLock() const { return FSimpleLock; }

  bool CrashOnError() const { return FCrashOnError; }
  void SetCrashOnError(bool value) { FCrashOnError = value; }

 protected:
  bool GetActive() const override;
  void DoSetActive(bool value) override;

 private:
  struct TOpenedRequest;
  std::shared_ptr<TOpenedRequest> Open(const TRequestInfo& request, TResponseInfo& response);
  void SendContent(TCDObject& content, TResponseInfo& response, const class TEncryptionHandlerServer& envelope);
  void AnswerUnknownPath(const TRequestInfo& request, const TURIParser& uri, TResponseInfo& response,
                         const TEncryptionHandlerServer& envelope);
  void RunHandler(TVASRequestHandler& handler, TVASContentData& content, TResponseInfo& response,
                  const TEncryptionHandlerServer& envelope);
  std::string Redacted(std::string text) const;
  // The quick test of envelopes under the password (made once per one).
  std::shared_ptr<const class TEnvelopeGate> GateFor(const std::string& password) const;
  void PasswordSpent(const std::string& why);

  std::string FServerSoftware;
  std::string FDefaultPassword;
  mutable std::mutex FSettingsLock;
  std::string FPassword;
  TServerPort FPort;
  std::string FLastStartError;
  runtime::TSimpleMultiReadExclusiveWriteLock FSimpleLock;
  mutable std::mutex FInterfacesLock;
  TServerInterfaceList FServerInterfaces;
  std::shared_ptr<IMainThreadDispatcher> FDispatcher;
  TReplayGuard FReplayGuard;
  std::atomic<bool> FPasswordSpentTold{false};
  bool FCrashOnError = false;
  mutable std::mutex FGateLock;
  mutable std::shared_ptr<const TEnvelopeGate> FGate;
  mutable std::string FGatePassword;
  std::unique_ptr<THttpListener> FListener;
};

}  // namespace vrk::server
