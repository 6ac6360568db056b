#include "app/gui/local_socket_access.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

#include "app/start_handler.h"

namespace vrk::app::gui {

std::string PrivateSocketFolder() {
  // Never Qt's own answer: where another account made its folder first,
  // Qt answers "" and the sockets would be made in "/".
  std::string folder = app::PrivateSocketFolder().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::optional<uid_t> LocalPeerUserId(qintptr socketDescriptor) {
  if (socketDescriptor < 0) return std::nullopt;
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof(credentials)) {
    return std::nullopt;
  }
  return credentials.uid;
}

bool ListenPrivately(QLocalServer& server, const std::string& path, std::string& error) {
  const QString name = QString::fromStdString(path);
  server.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server.listen(name)) {
    if (server.serverError() != QAbstractSocket::AddressInUseError) {
      error = server.errorString().toStdString();
      return false;
    }
    // Someone answering there is alive; otherwise the file is a leftover.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
      error = "Another process listens on " + path;
      return false;
    }
    QLocalServer::removeServer(name);
    if (!server.listen(name)) {
      error = server.errorString().toStdString();
      return false;
    }
  }
  // The socket is made private by Qt already; say so once more in case the
  // folder's defaults were wider.
  if (::chmod(path.c_str(), S_IRWXU) != 0) {
    error = "Cannot restrict " + path + ": " + std::strerror(errno);
    server.close();
    return false;
  }
  return true;
}

}  // namespace vrk::app::gui
