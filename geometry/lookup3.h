#pragma once
// The lookup3 byte hash by Bob Jenkins (hashlittle, public domain), the
// little-endian form. Point and plane hashes chain it over the 8 bytes of
// each coordinate, feeding the previous result in as the initial value.

#include <cstddef>
#include <cstdint>

namespace vrk::geometry {

// Hash of "length" bytes at "data" with the initial value "initval".
std::uint32_t HashLittle(const void* data, std::size_t length, std::uint32_t initval);

// Hash of the 8 raw bytes of "value" (in little-endian order).
std::uint32_t HashDouble(double value, std::uint32_t initval);

}  // namespace vrk::geometry
