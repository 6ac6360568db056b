#include "server/random_password.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "server/crypto.h"

namespace vrk::server {

std::string MakeRandomServerPassword() {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  // 64 characters: the low 6 bits of each byte choose one without bias.
  std::array<std::uint8_t, kRandomPasswordLength> bytes{};
  SecureRandomBytes(bytes.data(), bytes.size());
  std::string password;
  password.reserve(bytes.size());
  for (std::uint8_t byte : bytes) password += kAlphabet[byte & 63];
  bytes.fill(0);
  return password;
}

}  // namespace vrk::server
