#include "app/gui/single_instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QString>

#include <array>
#include <optional>

#include "app/gui/local_socket_access.h"
#include "runtime/logging.h"

namespace vrk::app::gui {

namespace {

constexpr int kSingleInstanceTimeoutMs = 2000;

std::array<char, 4> SingleInstanceWord(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
          static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& socketName, QObject* parent)
    : QObject(parent), FSocketPath(PrivateSocketFolder() + "/" + socketName), FServedUserId(::getuid()) {}

TSingleInstance::~TSingleInstance() {
  if (FServer) FServer->close();
}

bool TSingleInstance::IsFirst() const { return FServer && FServer->isListening(); }

bool TSingleInstance::AskEarlierInstance() {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(FSocketPath));
  if (!socket.waitForConnected(kSingleInstanceTimeoutMs)) return false;
  const std::array<char, 4> word = SingleInstanceWord(kRaiseRequest);
  socket.write(word.data(), word.size());
  socket.flush();
  // The answer only says the window was raised; an instance that accepted
  // the connection is there either way.
  while (socket.bytesAvailable() < 4 && socket.waitForReadyRead(kSingleInstanceTimeoutMs)) {
  }
  socket.disconnectFromServer();
  return true;
}

bool TSingleInstance::Start(std::function<void()> onRaise) {
  FOnRaise = std::move(onRaise);
  // Two starts at the same moment must not both take the socket.
  QLockFile lock(QString::fromStdString(FSocketPath + ".lock"));
  lock.setStaleLockTime(0);
  if (!lock.tryLock(kSingleInstanceTimeoutMs)) {
    runtime::LogInfo("Single instance: the start lock is held by another start");
  }
  if (AskEarlierInstance()) {
    FAlreadyActive = true;
    return true;
  }
  auto server = std::make_unique<QLocalServer>();
  std::string error;
  if (!ListenPrivately(*server, FSocketPath, error)) {
    runtime::LogInfo("Single instance: " + error);
    return false;
  }
  connect(server.get(), &QLocalServer::newConnection, this, [this] { AcceptCalls(); });
  FServer = std::move(server);
  return false;
}

void TSingleInstance::AcceptCalls() {
  while (FServer && FServer->hasPendingConnections()) {
    QLocalSocket* socket = FServer->nextPendingConnection();
    const std::optional<uid_t> peer = LocalPeerUserId(socket->socketDescriptor());
    if (!peer || *peer != FServedUserId) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      while (socket->bytesAvailable() >= 4) {
        std::array<char, 4> word{};
        socket->read(word.data(), word.size());
        if (word == SingleInstanceWord(kRaiseRequest)) {
          if (FOnRaise) FOnRaise();
          const std::array<char, 4> answer = SingleInstanceWord(0);
          socket->write(answer.data(), answer.size());
        } else {
          socket->disconnectFromServer();
          return;
        }
      }
    });
  }
}

}  // namespace vrk::app::gui
