#pragma once
// The cryptographic primitives of the scripting server, over OpenSSL's
// libcrypto: Base64 (standard alphabet, "=" padding, no line breaks),
// Blowfish in CBC and ECB mode, MD5 and SHA-256 digests and the operating
// system's cryptographically secure random bytes. Byte strings travel as
// std::string. Every function may be called from any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/errors.h"

// OpenSSL's Blowfish key schedule (BF_KEY), kept out of this header.
struct bf_key_st;

namespace vrk::server {

class ECryptoError : public runtime::EVrkError {
 public:
  using EVrkError::EVrkError;
};

std::string Base64Encode(std::string_view bytes);
// Strict: the length a multiple of 4, only the alphabet, "=" only at the
// end; false (and "bytes" empty) for anything else. The empty text decodes
// to no bytes.
bool Base64Decode(std::string_view text, std::string& bytes);

// Blowfish keys hold 1 to 72 bytes (the cipher's key schedule cycles the
// key over 72 bytes); ECryptoError for a key outside that range.
// CBC over data whose length is a multiple of 8 (ECryptoError otherwise),
// with an 8-byte initialisation vector; no padding.
std::string BlowfishCbcEncrypt(std::string_view key, const std::array<std::uint8_t, 8>& iv, std::string_view data);
std::string BlowfishCbcDecrypt(std::string_view key, const std::array<std::uint8_t, 8>& iv, std::string_view data);
// A key schedule made once, for many short decryptions under one key (the
// schedule costs some 500 block encryptions). ECryptoError for a key
// outside 1 to 72 bytes.
class TBlowfishKey {
 public:
  explicit TBlowfishKey(std::string_view key);
  ~TBlowfishKey();
  TBlowfishKey(const TBlowfishKey&) = delete;
  TBlowfishKey& operator=(const TBlowfishKey&) = delete;
  // As BlowfishCbcDecrypt.
  std::string CbcDecrypt(const std::array<std::uint8_t, 8>& iv, std::string_view data) const;

 private:
  std::unique_ptr<::bf_key_st> FSchedule;
};
// One block in ECB mode (for the published test vectors).
std::array<std::uint8_t, 8> BlowfishEncryptBlock(std::string_view key, const std::array<std::uint8_t, 8>& block);

// 32 upper-case hexadecimal digits.
std::string Md5HexUpper(std::string_view bytes);
// The 32 digest bytes.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// Bytes from the system's cryptographically secure generator; ECryptoError
// when it fails.
void SecureRandomBytes(std::uint8_t* target, std::size_t count);

}  // namespace vrk::server
