#pragma once
// What the program's local sockets (requests of the input program, the
// single-instance call) share: the private folder they live in and the
// check of who is calling. Only processes of the user running this program
// may talk to it: the folder and the sockets are the user's alone (0700),
// and a peer whose user id differs is dropped without an answer.

#include <sys/types.h>

#include <QtGlobal>

#include <optional>
#include <string>

class QLocalServer;

namespace vrk::app::gui {

// app::PrivateSocketFolder() (app/start_handler.h): a private folder of the
// user's own in any case. Without a trailing "/".
std::string PrivateSocketFolder();

// The user id of the process at the other end of a connected local socket
// (SO_PEERCRED); nothing when the system cannot tell.
std::optional<uid_t> LocalPeerUserId(qintptr socketDescriptor);

// Listens on the socket file "path", readable and writable by this user
// only. An old socket file left there by a process that is gone is
// replaced. False with the reason in "error".
bool ListenPrivately(QLocalServer& server, const std::string& path, std::string& error);

}  // namespace vrk::app::gui
