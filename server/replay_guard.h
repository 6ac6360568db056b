#pragma once
// TReplayGuard: remembers the sealed requests the server accepted, so that
// a copy of one is refused. A client draws a new random vector for every
// request, so two accepted requests never share their vector, nor their
// ciphertext (a copy with another vector would decrypt to the same request
// but for its first block). The guard keeps the last kCapacity requests;
// an older copy is no longer recognised. Thread-safe: the check and the
// note are one step, so of two copies sent at once one passes.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vrk::server {

class TReplayGuard {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // True, and the request is noted, when neither its vector nor its
  // ciphertext was among the remembered ones; false otherwise.
  bool Admit(std::string_view vector, std::string_view cipherText);
  // Forgets every request (a new password: old requests do not open).
  void Clear();

 private:
  struct TSeen {
    std::string Vector;
    std::string CipherDigest;
  };

  std::mutex FLock;
  std::deque<TSeen> FOrder;
  std::unordered_set<std::string> FVectors;
  std::unordered_set<std::string> FCipherDigests;
};

}  // namespace vrk::server
