// Blowfish has only OpenSSL's low-level interface, which OpenSSL 3 marks
// deprecated (its EVP form needs the legacy provider); the declarations
// stay usable with the deprecation warnings suppressed.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "server/crypto.h"

#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

namespace vrk::server {

namespace {

// Holds no "=", since Base64Decode handles padding before it looks a character up here.
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

BF_KEY MakeBlowfishKey(std::string_view key) {
  // Checked here because BF_set_key reports no error and would silently ignore the bytes after the
  // 72nd.
  if (key.empty() || key.size() > 72)
    throw ECryptoError("A Blowfish key holds 1 to 72 bytes, not " + std::to_string(key.size()));
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
  return schedule;
}

std::string BlowfishCbc(const BF_KEY& schedule, const std::array<std::uint8_t, 8>& iv, std::string_view data,
                        int direction) {
  if (data.size() % 8 != 0)
    throw ECryptoError("Blowfish CBC data must be a multiple of 8 bytes long, not " + std::to_string(data.size()));
  // BF_cbc_encrypt overwrites the vector it is given with the chaining state, so it works on a
  // copy and the caller's vector stays as it was.
  std::array<std::uint8_t, 8> vector = iv;
  // No padding is added or removed, so the output is exactly as long as the input; empty data
  // gives an empty result.
  std::string result(data.size(), '\0');
  if (!data.empty())
    BF_cbc_encrypt(reinterpret_cast<const unsigned char*>(data.data()), reinterpret_cast<unsigned char*>(result.data()),
                   static_cast<long>(data.size()), &schedule, vector.data(), direction);
  return result;
}

std::string Digest(const EVP_MD* algorithm, std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr) != 1)
    throw ECryptoError("The digest could not be computed");
  // The length is passed explicitly because digest bytes may be zero, which would end a C string
  // early.
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Each started group of 3 bytes gives 4 characters, and EVP_EncodeBlock also writes a closing
  // zero byte, hence the + 1. For 8 bytes: 4 * (10 / 3) + 1 = 13 bytes of room, of which the
  // resize below keeps 12.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  // EVP_DecodeBlock skips blanks and tolerates "=" inside the text; the
  // wire form allows neither, so the text is checked first.
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      // "=" may stand only in the last two places: "A=BC" fails here at i = 1, since 3 < 4. "AB=C"
      // gets past this test but fails at "C", because a character may not follow padding.
      if (i + 2 < text.size()) return false;
      ++padding;
    } else if (padding > 0 || kBase64Alphabet.find(c) == std::string_view::npos) {
      return false;
    }
  }
  if (text.empty()) return true;
  std::string decoded(text.size() / 4 * 3, '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // EVP_DecodeBlock counts padding as decoded zero bytes, so these are taken off. "QQ==" decodes
  // to a length of 3; less 2 for the padding, the single byte "A" remains.
  if (length < 0 || static_cast<std::size_t>(length) < padding) return false;
  decoded.resize(static_cast<std::size_t>(length) - padding);
  bytes = std::move(decoded);
  return true;
}

std::string BlowfishCbcEncrypt(std::string_view key, const std::array<std::uint8_t, 8>& iv, std::string_view data) {
  return BlowfishCbc(MakeBlowfishKey(key), iv, data, BF_ENCRYPT);
}

std::string BlowfishCbcDecrypt(std::string_view key, const std::array<std::uint8_t, 8>& iv, std::string_view data) {
  return BlowfishCbc(MakeBlowfishKey(key), iv, data, BF_DECRYPT);
}

TBlowfishKey::TBlowfishKey(std::string_view key) : FSchedule(std::make_unique<BF_KEY>(MakeBlowfishKey(key))) {}

// Defined here, where BF_KEY is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TBlowfishKey::~TBlowfishKey() = default;

std::string TBlowfishKey::CbcDecrypt(const std::array<std::uint8_t, 8>& iv, std::string_view data) const {
  // The schedule is only read and the vector copied, so calls on one object do not influence each
  // other.
  return BlowfishCbc(*FSchedule, iv, data, BF_DECRYPT);
}

std::array<std::uint8_t, 8> BlowfishEncryptBlock(std::string_view key, const std::array<std::uint8_t, 8>& block) {
  const BF_KEY schedule = MakeBlowfishKey(key);
  std::array<std::uint8_t, 8> result{};
  BF_ecb_encrypt(block.data(), result.data(), &schedule, BF_ENCRYPT);
  return result;
}

std::string Md5HexUpper(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // The bytes are taken as unsigned char so that the shift gives an index from 0 to 15; a negative
  // char would index before the table. 0xAF becomes "AF".
  for (unsigned char c : Digest(EVP_md5(), bytes)) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
  const std::string digest = Digest(EVP_sha256(), bytes);
  std::array<std::uint8_t, 32> result{};
  // Relies on SHA-256 giving exactly 32 bytes, the size of the array.
  std::memcpy(result.data(), digest.data(), result.size());
  return result;
}

void SecureRandomBytes(std::uint8_t* target, std::size_t count) {
  if (count == 0) return;
  if (RAND_bytes(target, static_cast<int>(count)) != 1)
    throw ECryptoError("The system's secure random generator failed");
}

}  // namespace vrk::server
