#pragma once
// Clients and listeners in child processes of another user (uid 65534
// where the tests run as root, else of the test's own user), for the
// hostile tests: the kernel then names that user as the owner of their
// sockets.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace vrk::server::testing {

constexpr std::uint32_t kOtherUser = 65534;

// Whether the tests can act as another user (they run as root).
inline bool CanBeAnotherUser() { return ::geteuid() == 0; }

// Reads a line from a descriptor ("" at its end).
inline std::string ReadLineFrom(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// A child process that ran "work" (another user's where the test can be
// one); "work" writes what it reports to the first descriptor it gets and
// reads what the test tells it (Tell) from the second. Killed and waited
// for when it goes.
class TChildProcess {
 public:
  explicit TChildProcess(const std::function<void(int report, int told)>& work, bool otherUser = CanBeAnotherUser()) {
    int report[2];
    int told[2];
    if (::pipe(report) != 0) return;
    if (::pipe(told) != 0) {
      ::close(report[0]);
      ::close(report[1]);
      return;
    }
    FPid = ::fork();
    if (FPid == 0) {
      ::close(report[0]);
      ::close(told[1]);
      if (otherUser && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
        ::_exit(2);
      work(report[1], told[0]);
      ::_exit(0);
    }
    ::close(report[1]);
    ::close(told[0]);
    FReport = report[0];
    FTold = told[1];
  }
  ~TChildProcess() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      Wait();
    }
    if (FReport >= 0) ::close(FReport);
    if (FTold >= 0) ::close(FTold);
  }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Started() const { return FPid > 0; }
  // A line the child wrote ("" at its end).
  std::string ReadLine() { return ReadLineFrom(FReport); }
  // Tells the child a line.
  void Tell(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(FTold, text.data(), text.size());
  }
  // Waits for the child's end; its exit status.
  int Wait() {
    int status = 0;
    if (FPid > 0 && ::waitpid(FPid, &status, 0) == FPid) FPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t FPid = -1;
  int FReport = -1;
  int FTold = -1;
};

inline void ReportLine(int report, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(report, text.data(), text.size());
}

// A socket connected to "address" ("127.0.0.1", "::1", "::ffff:127.0.0.1")
// and port; -1 when it cannot connect.
inline int ConnectToAddress(const std::string& address, int port) {
  sockaddr_storage target{};
  socklen_t length = 0;
  int family = AF_INET;
  auto& v4 = reinterpret_cast<sockaddr_in&>(target);
  auto& v6 = reinterpret_cast<sockaddr_in6&>(target);
  if (::inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(static_cast<std::uint16_t>(port));
    length = sizeof v4;
  } else if (::inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr) == 1) {
    family = AF_INET6;
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<std::uint16_t>(port));
    length = sizeof v6;
  } else {
    return -1;
  }
  const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return -1;
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), length) != 0) {
    ::close(socket);
    return -1;
  }
  return socket;
}

// The local port of a connected socket.
inline int LocalPort(int socket) {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return local.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port)
                                    : ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
}

// A socket listening on 127.0.0.1 and the port; -1 when it cannot take it.
inline int ListenOn(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket, 16) != 0) {
    if (socket >= 0) ::close(socket);
    return -1;
  }
  return socket;
}

// Sends all of "bytes" (as far as the socket takes them).
inline void SendAll(int socket, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return;
    done += static_cast<std::size_t>(sent);
  }
}

// Closes a socket with a reset (SO_LINGER {1, 0}).
inline void CloseWithReset(int socket) {
  const linger abort{1, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(socket);
}

}  // namespace vrk::server::testing
