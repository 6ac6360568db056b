#include "server/replay_guard.h"

#include "server/crypto.h"

namespace vrk::server {

bool TReplayGuard::Admit(std::string_view vector, std::string_view cipherText) {
  const std::array<std::uint8_t, 32> digest = Sha256(cipherText);
  std::string cipherDigest(reinterpret_cast<const char*>(digest.data()), digest.size());
  std::string vectorBytes(vector);
  const std::lock_guard<std::mutex> lock(FLock);
  if (FVectors.contains(vectorBytes) || FCipherDigests.contains(cipherDigest)) return false;
  if (FOrder.size() == kCapacity) {
    FVectors.erase(FOrder.front().Vector);
    FCipherDigests.erase(FOrder.front().CipherDigest);
    FOrder.pop_front();
  }
  FVectors.insert(vectorBytes);
  FCipherDigests.insert(cipherDigest);
  FOrder.push_back({std::move(vectorBytes), std::move(cipherDigest)});
  return true;
}

void TReplayGuard::Clear() {
  const std::lock_guard<std::mutex> lock(FLock);
  FOrder.clear();
  FVectors.clear();
  FCipherDigests.clear();
}

}  // namespace vrk::server
