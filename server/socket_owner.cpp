/*
 * Finds the user id behind a TCP socket by asking the kernel over one netlink socket. Both
 * PeerOwner overloads reduce their input to a family, raw address bytes and host-order ports and
 * pass these to ConnectedOwner, which accepts the entry Ask returns only if it matches the
 * question and is still held. ListenerOwner calls Ask directly. The questions share FSocket and
 * FSequence without a lock, so one object must not be used by two threads at once. Failures come
 * back as an empty optional, not as exceptions.
 */
#include "server/socket_owner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vrk::server {

namespace {

// An address as IPv6 bytes: IPv4 ones in their mapped form (::ffff:a.b.c.d),
// as the kernel reports an IPv6 socket connected over IPv4.
std::array<std::uint8_t, 16> AsIPv6(int family, const std::uint8_t* address) {
  std::array<std::uint8_t, 16> bytes{};
  if (family == AF_INET) {
    bytes[10] = 0xFF;
    bytes[11] = 0xFF;
    std::memcpy(bytes.data() + 12, address, 4);
  } else {
    std::memcpy(bytes.data(), address, 16);
  }
  return bytes;
}

// The family, address bytes and port of a socket address; false for
// another family.
bool AddressOf(const sockaddr_storage& address, int& family, std::array<std::uint8_t, 16>& bytes, std::uint16_t& port) {
  // An IPv4 address fills the first 4 bytes only; the other 12 stay zero.
  bytes.fill(0);
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    family = AF_INET;
    std::memcpy(bytes.data(), &v4.sin_addr, 4);
    port = ntohs(v4.sin_port);
    return true;
  }
  if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    family = AF_INET6;
    std::memcpy(bytes.data(), &v6.sin6_addr, 16);
    port = ntohs(v6.sin6_port);
    return true;
  }
  return false;
}

bool ParseAddress(const std::string& text, int& family, std::array<std::uint8_t, 16>& bytes) {
  bytes.fill(0);
  if (::inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) {
    family = AF_INET;
    return true;
  }
  if (::inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) {
    family = AF_INET6;
    return true;
  }
  return false;
}

}  // namespace

// The kernel's answer about one socket, seen from that socket's own end: Source is its local
// address. Ports are in host order and addresses in the form AsIPv6 gives, so they compare
// directly with the caller's values.
struct TSocketOwners::TEntry {
  std::uint8_t State = 0;
  std::uint16_t SourcePort = 0;
  std::uint16_t DestinationPort = 0;
  std::array<std::uint8_t, 16> Source{};
  std::array<std::uint8_t, 16> Destination{};
  std::uint32_t Uid = 0;
  std::uint32_t Inode = 0;
};

TSocketOwners::TSocketOwners() {
  FSocket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  // The object stays usable without a socket: Ask then returns nothing.
  if (FSocket < 0) return;
  // 200000 microseconds, so a recv waits at most 0.2 seconds. Without the limit a lost answer
  // would block the asking thread for good.
  timeval wait{0, 200000};
  ::setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
}

TSocketOwners::~TSocketOwners() {
  if (FSocket >= 0) ::close(FSocket);
}

// One socket by its addresses and ports (the kernel's lookup of the one
// whose own end is "source"); nothing when the kernel has none or does not
// answer. An answer to an earlier question that came too late is passed
// over by its sequence number.
std::optional<TSocketOwners::TEntry> TSocketOwners::Ask(int family, const std::uint8_t* source,
                                                        std::uint16_t sourcePort, const std::uint8_t* destination,
                                                        std::uint16_t destinationPort) {
  if (FSocket < 0) return std::nullopt;
  struct {
    nlmsghdr Header;
    inet_diag_req_v2 Request;
  } question{};
  // A new number for each question, starting at 1; the receive loop below matches answers by it.
  const std::uint32_t sequence = ++FSequence;
  question.Header.nlmsg_len = sizeof question;
  question.Header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  question.Header.nlmsg_flags = NLM_F_REQUEST;
  question.Header.nlmsg_seq = sequence;
  question.Request.sdiag_family = static_cast<std::uint8_t>(family);
  question.Request.sdiag_protocol = IPPROTO_TCP;
  // Asks for a socket in any state; the callers judge the state from the answer.
  question.Request.idiag_states = ~0u;
  question.Request.id.idiag_sport = htons(sourcePort);
  question.Request.id.idiag_dport = htons(destinationPort);
  // The address fields hold 16 bytes. For IPv4 only the first 4 are filled, and the rest keep the
  // zeros from the initialisation of question.
  const std::size_t bytes = family == AF_INET ? 4 : 16;
  std::memcpy(question.Request.id.idiag_src, source, bytes);
  std::memcpy(question.Request.id.idiag_dst, destination, bytes);
  // No cookie is known yet, so the lookup goes by addresses and ports alone.
  question.Request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  question.Request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(FSocket, &question, sizeof question, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
      static_cast<ssize_t>(sizeof question))
    return std::nullopt;
  // Aligned because the bytes are read in place as a netlink header.
  alignas(nlmsghdr) char answer[8192];
  for (;;) {
    const ssize_t received = ::recv(FSocket, answer, sizeof answer, 0);
    if (received < 0 && errno == EINTR) continue;
    // Ends the wait on a timeout or another receive error, and on a datagram too short to hold the
    // header whose fields are read next.
    if (received < static_cast<ssize_t>(sizeof(nlmsghdr))) return std::nullopt;
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    if (header->nlmsg_seq != sequence) continue;
    // A kernel error, such as no socket found, arrives as a message of another type. The two
    // length checks must come before the payload is read: the message has to hold a whole
    // inet_diag_msg and lie within the bytes received.
    if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)) ||
        static_cast<ssize_t>(header->nlmsg_len) > received)
      return std::nullopt;
    const auto* message = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
    if (message->idiag_family != AF_INET && message->idiag_family != AF_INET6) return std::nullopt;
    TEntry entry;
    entry.State = message->idiag_state;
    entry.SourcePort = ntohs(message->id.idiag_sport);
    entry.DestinationPort = ntohs(message->id.idiag_dport);
    // Goes by the family in the answer, not the one asked for, as the two can differ for mapped
    // addresses.
    entry.Source = AsIPv6(message->idiag_family, reinterpret_cast<const std::uint8_t*>(message->id.idiag_src));
    entry.Destination = AsIPv6(message->idiag_family, reinterpret_cast<const std::uint8_t*>(message->id.idiag_dst));
    entry.Uid = message->idiag_uid;
    entry.Inode = message->idiag_inode;
    return entry;
  }
}

std::optional<std::uint32_t> TSocketOwners::ConnectedOwner(int family, const std::uint8_t* peer, std::uint16_t peerPort,
                                                           const std::uint8_t* local, std::uint16_t localPort) {
  // The ends are swapped on purpose: the entry wanted is the peer's own socket. For a client at
  // port 50000 connected to port 8080 here, the source port is 50000 and the destination port
  // 8080.
  const std::optional<TEntry> entry = Ask(family, peer, peerPort, local, localPort);
  if (!entry) return std::nullopt;
  // Exactly the socket asked for (not a listener on that port, found in
  // its place), held by a process and connected.
  if (entry->SourcePort != peerPort || entry->DestinationPort != localPort || entry->Source != AsIPv6(family, peer) ||
      entry->Destination != AsIPv6(family, local))
    return std::nullopt;
  if (entry->Inode == 0) return std::nullopt;
  // These are states of the peer's socket. In FIN_WAIT1 and FIN_WAIT2 it has shut its sending side
  // but can still receive.
  if (entry->State != TCP_ESTABLISHED && entry->State != TCP_FIN_WAIT1 && entry->State != TCP_FIN_WAIT2)
    return std::nullopt;
  return entry->Uid;
}

std::optional<std::uint32_t> TSocketOwners::PeerOwner(int fd) {
  sockaddr_storage peer{};
  sockaddr_storage local{};
  socklen_t peerLength = sizeof peer;
  socklen_t localLength = sizeof local;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return std::nullopt;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) return std::nullopt;
  int peerFamily = 0;
  int localFamily = 0;
  std::array<std::uint8_t, 16> peerBytes{};
  std::array<std::uint8_t, 16> localBytes{};
  std::uint16_t peerPort = 0;
  std::uint16_t localPort = 0;
  // Both ends must be of one family, since ConnectedOwner takes a single family for the two
  // addresses.
  if (!AddressOf(peer, peerFamily, peerBytes, peerPort) || !AddressOf(local, localFamily, localBytes, localPort) ||
      peerFamily != localFamily)
    return std::nullopt;
  const std::optional<std::uint32_t> owner =
      ConnectedOwner(peerFamily, peerBytes.data(), peerPort, localBytes.data(), localPort);
  if (!owner) return std::nullopt;
  // Asked after the kernel answered: a connection reset meanwhile is closed
  // here, and its end held by whoever took its addresses since is not its
  // sender.
  tcp_info info{};
  socklen_t infoLength = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoLength) != 0) return std::nullopt;
  // CLOSE_WAIT on this end is the counterpart of the peer's FIN_WAIT states: the peer has sent its
  // end, and this side can still answer.
  if (info.tcpi_state != TCP_ESTABLISHED && info.tcpi_state != TCP_CLOSE_WAIT) return std::nullopt;
  return owner;
}

std::optional<std::uint32_t> TSocketOwners::PeerOwner(const std::string& peerAddress, std::uint16_t peerPort,
                                                      const std::string& localAddress, std::uint16_t localPort) {
  int peerFamily = 0;
  int localFamily = 0;
  std::array<std::uint8_t, 16> peer{};
  std::array<std::uint8_t, 16> local{};
  if (!ParseAddress(peerAddress, peerFamily, peer) || !ParseAddress(localAddress, localFamily, local) ||
      peerFamily != localFamily)
    return std::nullopt;
  return ConnectedOwner(peerFamily, peer.data(), peerPort, local.data(), localPort);
}

std::optional<std::uint32_t> TSocketOwners::ListenerOwner(std::uint16_t port) {
  const std::array<std::uint8_t, 16> none{};
  std::array<std::uint8_t, 16> v4{};
  v4[0] = 127;
  v4[3] = 1;
  std::array<std::uint8_t, 16> v6{};
  v6[15] = 1;
  for (const auto& [family, address] : {std::pair{AF_INET, v4}, std::pair{AF_INET6, v6}}) {
    // With no other end the kernel's lookup ends at the listener of the
    // port (bound to the address or to all).
    const std::optional<TEntry> entry = Ask(family, address.data(), port, none.data(), 0);
    // The state and port are checked because the lookup may return another socket than a listener.
    // A miss on IPv4 goes on to IPv6; a hit on IPv4 ends the search.
    if (entry && entry->State == TCP_LISTEN && entry->SourcePort == port) return entry->Uid;
  }
  return std::nullopt;
}

std::string UserAccountName(std::uint32_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // getpwuid_r returns 0 with a null result when the user is unknown, so both are tested. The name
  // points into buffer, and the returned string copies it before buffer is destroyed. Without a
  // name, 65534 gives "65534".
  if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0')
    return found->pw_name;
  return std::to_string(uid);
}

}  // namespace vrk::server
