#pragma once
// Who is at the other end of a loopback TCP connection, and who listens on
// a loopback port, asked from the kernel (sock_diag over NETLINK_SOCK_DIAG).
//
// The kernel names the user of a socket only while a process holds it: a
// socket whose process closed it (an orphan still sending its end, or the
// time-wait entry left once it was acknowledged) is reported with user 0
// and no inode, and a reset one is gone. So the owner of a connection is
// taken only from a socket that a process still holds and that is still
// connected: established, or shut for sending by a process that keeps it
// open to read the answer (FIN_WAIT1 or FIN_WAIT2 with an inode). Anything
// else (closed, reset, not found, another socket than the one asked for,
// no answer) names nobody.
//
// A TSocketOwners keeps one netlink socket for its questions; it belongs to
// the thread that asks.

#include <cstdint>
#include <optional>
#include <string>

namespace vrk::server {

class TSocketOwners {
 public:
  TSocketOwners();
  ~TSocketOwners();
  TSocketOwners(const TSocketOwners&) = delete;
  TSocketOwners& operator=(const TSocketOwners&) = delete;

  // The user of the process at the other end of the connected TCP socket
  // "fd": its addresses are read from the descriptor itself (getsockname,
  // getpeername), the kernel is asked about the socket at the other end,
  // and the descriptor's own socket must still be connected after that
  // (established, or shut for sending by the other end only). Nothing when
  // the other end reset or closed the connection, or the kernel cannot
  // tell.
  std::optional<std::uint32_t> PeerOwner(int fd);
  // The same for a connection given by its addresses ("127.0.0.1", "::1")
  // and ports, without a descriptor to check.
  std::optional<std::uint32_t> PeerOwner(const std::string& peerAddress, std::uint16_t peerPort,
                                         const std::string& localAddress, std::uint16_t localPort);
  // The user of the socket that listens on the port of 127.0.0.1 (also
  // through the wildcard address), else of ::1; nothing when none does or
  // the kernel cannot tell.
  std::optional<std::uint32_t> ListenerOwner(std::uint16_t port);

 private:
  struct TEntry;
  std::optional<TEntry> Ask(int family, const std::uint8_t* source, std::uint16_t sourcePort,
                            const std::uint8_t* destination, std::uint16_t destinationPort);
  std::optional<std::uint32_t> ConnectedOwner(int family, const std::uint8_t* peer, std::uint16_t peerPort,
                                              const std::uint8_t* local, std::uint16_t localPort);

  int FSocket = -1;
  std::uint32_t FSequence = 0;
};

// The name of a user account ("nobody"), or its number as text when the
// system has no name for it.
std::string UserAccountName(std::uint32_t uid);

}  // namespace vrk::server
