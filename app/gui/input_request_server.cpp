/*
 * Takes framed requests from local clients and passes them to the host one at a time.
 * AcceptConnections() checks the peer's user and makes a TInputRequestConnection, which gathers a
 * header and its block over as many reads as it takes and then queues itself. ServeNext() hands
 * the front request to the host, and Finished() brings the reply back to the connection, which
 * goes on to its next frame. FBusy limits the server to one request with the host, FWaiting each
 * connection to one unanswered request.
 */
#include "app/gui/input_request_server.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>

#include <array>
#include <optional>
#include <vector>

#include "app/gui/local_socket_access.h"
#include "app/start_handler.h"
#include "runtime/logging.h"

namespace vrk::app::gui {

// One client of the server: reads its frames one at a time and stops
// reading while its request is queued or with the main window.
class TInputRequestConnection : public QObject {
 public:
  TInputRequestConnection(TInputRequestServer& server, QLocalSocket* socket)
      : QObject(&server), FServer(server), FSocket(socket) {
    // Taken over from the QLocalServer that made it, the socket outlives Close() and is freed
    // together with this object.
    FSocket->setParent(this);
    connect(FSocket, &QLocalSocket::readyRead, this, [this] { ReadAvailable(); });
    connect(FSocket, &QLocalSocket::disconnected, this, [this] { PeerGone(); });
  }

  bool IsStartNewProject() const { return FStartNewProject; }
  const TInputProgramRequest& Request() const { return FRequest; }

  void ReadAvailable() {
    // Further bytes stay in the socket meanwhile, so FRequest is not overwritten while the host
    // may be working from it.
    if (FWaiting || FClosing) return;
    if (!FHeader) {
      if (FSocket->bytesAvailable() < static_cast<qint64>(kInputRequestHeaderSize)) return;
      std::array<std::uint8_t, kInputRequestHeaderSize> bytes{};
      FSocket->read(reinterpret_cast<char*>(bytes.data()), bytes.size());
      const TInputRequestHeader header = ReadInputRequestHeader(bytes);
      if (!IsAcceptableBlockSize(header)) {
        runtime::LogInfo("Input program request refused: block size does not fit the request");
        AnswerAndClose(kInputReplyNotOpened);
        return;
      }
      // The header has left the socket by now, so it is kept for later calls: if 25 bytes of a
      // 40-byte block are there, the check below returns and reading resumes once the other 15
      // arrive.
      FHeader = header;
    }
    if (FSocket->bytesAvailable() < static_cast<qint64>(FHeader->BlockSize)) return;
    std::vector<std::uint8_t> block(FHeader->BlockSize);
    if (!block.empty()) FSocket->read(reinterpret_cast<char*>(block.data()), static_cast<qint64>(block.size()));
    const TInputRequestHeader header = *FHeader;
    FHeader.reset();
    FStartNewProject = header.DataWord == kStartNewProjectMessage;
    if (!FStartNewProject) {
      const std::optional<TInputProgramRequest> request = ReadInputProgramRequest(header.DataWord, block);
      if (!request) {
        runtime::LogInfo("Input program request refused: malformed project path");
        AnswerAndClose(kInputReplyNotOpened);
        return;
      }
      FRequest = *request;
    }
    FWaiting = true;
    FServer.Enqueue(this);
  }

  // The answer of the served request; reading goes on with the next frame.
  void Answer(std::uint32_t reply) {
    FWaiting = false;
    // PeerGone() left the deletion to this call because the request was still open.
    if (FGone) {
      deleteLater();
      return;
    }
    Write(reply);
    // Frames that arrived meanwhile are already buffered.
    QMetaObject::invokeMethod(
        this, [this] { ReadAvailable(); }, Qt::QueuedConnection);
  }

 private:
  void Write(std::uint32_t reply) {
    // Low byte first, whatever the processor's byte order: reply 1 goes out as 01 00 00 00.
    const std::array<char, 4> bytes{static_cast<char>(reply & 0xFF), static_cast<char>((reply >> 8) & 0xFF),
                                    static_cast<char>((reply >> 16) & 0xFF), static_cast<char>((reply >> 24) & 0xFF)};
    FSocket->write(bytes.data(), bytes.size());
    FSocket->flush();
  }

  void AnswerAndClose(std::uint32_t reply) {
    FClosing = true;
    Write(reply);
    // Sends what is pending, then closes; "disconnected" frees us.
    FSocket->disconnectFromServer();
    // A socket that was already unconnected emits no further signal, so the object is freed here;
    // a second deleteLater() does no harm.
    if (FSocket->state() == QLocalSocket::UnconnectedState) deleteLater();
  }

  void PeerGone() {
    FGone = true;
    // A request already taken keeps the connection until it is answered.
    if (!FWaiting) deleteLater();
  }

  TInputRequestServer& FServer;
  QLocalSocket* FSocket;
  std::optional<TInputRequestHeader> FHeader;
  TInputProgramRequest FRequest;
  bool FStartNewProject = false;
  bool FWaiting = false;
  bool FClosing = false;
  bool FGone = false;
};

TInputRequestServer::TInputRequestServer(IInputProgramRequestHost& host, QObject* parent)
    : QObject(parent), FHost(host), FServedUserId(::getuid()) {}

TInputRequestServer::~TInputRequestServer() { Close(); }

std::string TInputRequestServer::SocketPathForProcess(qint64 processId) {
  return PrivateSocketFolder() + "/" + kProgramSocketPrefix + std::to_string(processId);
}

bool TInputRequestServer::Listen(std::string& error) {
  return Listen(SocketPathForProcess(QCoreApplication::applicationPid()), error);
}

bool TInputRequestServer::Listen(const std::string& path, std::string& error) {
  // If listening fails below, the server stays closed with an empty SocketPath(), even when it was
  // listening before.
  Close();
  auto server = std::make_unique<QLocalServer>();
  if (!ListenPrivately(*server, path, error)) return false;
  connect(server.get(), &QLocalServer::newConnection, this, [this] { AcceptConnections(); });
  FServer = std::move(server);
  FSocketPath = path;
  return true;
}

void TInputRequestServer::Close() {
  if (FServer) FServer->close();
  FServer.reset();
  FSocketPath.clear();
}

bool TInputRequestServer::IsListening() const { return FServer && FServer->isListening(); }

void TInputRequestServer::AcceptConnections() {
  while (FServer && FServer->hasPendingConnections()) {
    QLocalSocket* socket = FServer->nextPendingConnection();
    const std::optional<uid_t> peer = LocalPeerUserId(socket->socketDescriptor());
    if (!peer || *peer != FServedUserId) {
      ++FRefusedPeers;
      runtime::LogInfo("Input program request socket: connection of another user dropped");
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto* connection = new TInputRequestConnection(*this, socket);
    // Bytes may have arrived before readyRead was connected; without this call they could wait for
    // a signal that does not come.
    connection->ReadAvailable();
  }
}

void TInputRequestServer::Enqueue(TInputRequestConnection* connection) {
  FQueue.emplace_back(connection);
  QMetaObject::invokeMethod(
      this, [this] { ServeNext(); }, Qt::QueuedConnection);
}

void TInputRequestServer::ServeNext() {
  // A reply given during the dispatch lets the loop go on with the next request; with a later one
  // the loop ends, and Finished() posts ServeNext() again.
  while (!FBusy && !FQueue.empty()) {
    const QPointer<TInputRequestConnection> connection = FQueue.front();
    FQueue.pop_front();
    if (!connection) continue;
    // Set before the dispatch, because a reply given inside it clears the flag; set afterwards, it
    // would stay true and block the queue.
    FBusy = true;
    const QPointer<TInputRequestServer> self(this);
    // The reply may come after the server or the connection is gone, so both are held as guarded
    // pointers.
    auto reply = [self, connection](std::uint32_t value) {
      if (self) self->Finished(connection, value);
    };
    if (connection->IsStartNewProject()) {
      DispatchStartNewProject(FHost, reply);
    } else {
      DispatchInputProgramRequest(FHost, connection->Request(), reply);
    }
  }
}

void TInputRequestServer::Finished(QPointer<TInputRequestConnection> connection, std::uint32_t reply) {
  FBusy = false;
  if (connection) connection->Answer(reply);
  QMetaObject::invokeMethod(
      this, [this] { ServeNext(); }, Qt::QueuedConnection);
}

}  // namespace vrk::app::gui
