#include "geometry/lookup3.h"

#include <cstring>

namespace vrk::geometry {

namespace {

inline std::uint32_t Rot(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= c;
  a ^= Rot(c, 4);
  c += b;
  b -= a;
  b ^= Rot(a, 6);
  a += c;
  c -= b;
  c ^= Rot(b, 8);
  b += a;
  a -= c;
  a ^= Rot(c, 16);
  c += b;
  b -= a;
  b ^= Rot(a, 19);
  a += c;
  c -= b;
  c ^= Rot(b, 4);
  b += a;
}

inline void Final(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  c ^= b;
  c -= Rot(b, 14);
  a ^= c;
  a -= Rot(c, 11);
  b ^= a;
  b -= Rot(a, 25);
  c ^= b;
  c -= Rot(b, 16);
  a ^= c;
  a -= Rot(c, 4);
  b ^= a;
  b -= Rot(a, 14);
  c ^= b;
  c -= Rot(b, 24);
}

// Up to 4 bytes of "k" as a little-endian word; bytes beyond "available"
// count as zero. lookup3's reference code reads a short tail as if it were
// padded with zeros, and the published hash values depend on that; reading
// byte by byte also never touches memory past the data.
inline std::uint32_t Word(const unsigned char* k, std::size_t available) {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < available && i < 4; ++i) w |= static_cast<std::uint32_t>(k[i]) << (8 * i);
  return w;
}

}  // namespace

std::uint32_t HashLittle(const void* data, std::size_t length, std::uint32_t initval) {
  const auto* k = static_cast<const unsigned char*>(data);
  std::uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<std::uint32_t>(length) + initval;

  while (length > 12) {
    a += Word(k, 4);
    b += Word(k + 4, 4);
    c += Word(k + 8, 4);
    Mix(a, b, c);
    length -= 12;
    k += 12;
  }
  if (length == 0) return c;  // zero-length tail: no final mixing
  a += Word(k, length);
  b += length > 4 ? Word(k + 4, length - 4) : 0;
  c += length > 8 ? Word(k + 8, length - 8) : 0;
  Final(a, b, c);
  return c;
}

std::uint32_t HashDouble(double value, std::uint32_t initval) {
  unsigned char bytes[8];
  std::memcpy(bytes, &value, 8);  // the platform is little-endian
  return HashLittle(bytes, 8, initval);
}

}  // namespace vrk::geometry
