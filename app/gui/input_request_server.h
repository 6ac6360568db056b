#pragma once
// The local socket through which the input program hands this program
// projects to open (and asks the start page for a new project): the frame
// and its answer are described in app/input_program_request.h.
//
// The socket lives in the user's private runtime folder and is named with
// this process's id ("gorvan-output-<pid>"), so the input program that
// started us finds it. Only processes of our own user are served; any
// other peer is dropped unanswered.
//
// Requests are served one at a time, in the order they became complete; a
// request is answered only after the main window has finished opening its
// project, but the event loop keeps running meanwhile. A connection can
// carry several requests, one after the other. A frame that does not fit
// (block size, length byte, path not UTF-8) is answered 1 and its
// connection closed, nothing past the header of a wrong size being read.
// Main thread only.

#include <sys/types.h>

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <string>

#include "app/input_program_request.h"

class QLocalServer;
class QLocalSocket;

namespace vrk::app::gui {

class TInputRequestConnection;

class TInputRequestServer : public QObject {
  Q_OBJECT

 public:
  // "host" must outlive the server.
  explicit TInputRequestServer(IInputProgramRequestHost& host, QObject* parent = nullptr);
  ~TInputRequestServer() override;

  // "gorvan-output-<pid>" in the private socket folder.
  static std::string SocketPathForProcess(qint64 processId);

  // Listens on the socket of this process (or on "path"); false with the
  // reason in "error".
  bool Listen(std::string& error);
  bool Listen(const std::string& path, std::string& error);
  void Close();
  bool IsListening() const;
  const std::string& SocketPath() const { return FSocketPath; }

  // The user whose processes are served; this process's user unless set
  // otherwise.
  void SetServedUserId(uid_t userId) { FServedUserId = userId; }
  // Connections dropped because their peer was another user.
  int RefusedPeers() const { return FRefusedPeers; }
  // True while a request is with the main window.
  bool Busy() const { return FBusy; }

 private:
  friend class TInputRequestConnection;
  void AcceptConnections();
  // A connection has a complete request: queue it.
  void Enqueue(TInputRequestConnection* connection);
  void ServeNext();
  void Finished(QPointer<TInputRequestConnection> connection, std::uint32_t reply);

  IInputProgramRequestHost& FHost;
  std::unique_ptr<QLocalServer> FServer;
  std::string FSocketPath;
  uid_t FServedUserId;
  int FRefusedPeers = 0;
  bool FBusy = false;
  std::deque<QPointer<TInputRequestConnection>> FQueue;
};

}  // namespace vrk::app::gui
