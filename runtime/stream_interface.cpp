#include "runtime/stream_interface.h"

#include <bit>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace vrk::runtime {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the binary stream form is little-endian; add byte swapping for this platform");

void ReadExactly(std::iostream& stream, char* buffer, std::size_t size, const char* what) {
  stream.read(buffer, static_cast<std::streamsize>(size));
  if (static_cast<std::size_t>(stream.gcount()) != size) {
    stream.clear();
    throw EStreamReadError(std::string("Stream read error: ") + what + " needs " + std::to_string(size) + " bytes, " +
                           std::to_string(stream.gcount()) + " left");
  }
}

}  // namespace

void TBinaryStreamInterface::Write(std::int32_t value, std::string_view) {
  char bytes[4];
  std::memcpy(bytes, &value, sizeof bytes);
  FStream.write(bytes, sizeof bytes);
}

void TBinaryStreamInterface::Write(double value, std::string_view) {
  char bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);
  FStream.write(bytes, sizeof bytes);
}

std::int32_t TBinaryStreamInterface::ReadInteger() {
  char bytes[4];
  ReadExactly(FStream, bytes, sizeof bytes, "an integer");
  std::int32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

double TBinaryStreamInterface::ReadDouble() {
  char bytes[8];
  ReadExactly(FStream, bytes, sizeof bytes, "a double");
  double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::uint64_t TBinaryStreamInterface::RemainingBytes() {
  const auto here = FStream.tellg();
  if (here < 0) return 0;
  FStream.seekg(0, std::ios::end);
  const auto end = FStream.tellg();
  FStream.seekg(here);
  return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

}  // namespace vrk::runtime
