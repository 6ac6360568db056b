#pragma once
// Readers and writers of numbered values on a stream.
//
// TStreamInterface is the abstract form; TBinaryStreamInterface writes the
// values little-endian with no framing (the description is not written):
// an integer as its 4 bytes, a double as its 8 raw IEEE bytes. Values are
// read and written at the stream's current position.

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "runtime/errors.h"

namespace vrk::runtime {

// A read that finds fewer bytes than the value needs.
class EStreamReadError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

class TStreamInterface {
 public:
  // Keeps a reference to "stream", which must outlive this object; the
  // stream is not owned.
  explicit TStreamInterface(std::iostream& stream) : FStream(stream) {}
  virtual ~TStreamInterface() = default;

  virtual void Write(std::int32_t value, std::string_view description) = 0;
  virtual void Write(double value, std::string_view description) = 0;
  virtual std::int32_t ReadInteger() = 0;
  virtual double ReadDouble() = 0;

  std::iostream& Stream() { return FStream; }

 protected:
  std::iostream& FStream;
};

class TBinaryStreamInterface : public TStreamInterface {
 public:
  using TStreamInterface::TStreamInterface;

  void Write(std::int32_t value, std::string_view description) override;
  void Write(double value, std::string_view description) override;
  // Raise EStreamReadError when the stream holds fewer bytes than the value
  // needs, instead of returning whatever happened to be read.
  std::int32_t ReadInteger() override;
  double ReadDouble() override;

  // Bytes between the current read position and the end of the stream, so
  // a reader can check a count before allocating for it.
  std::uint64_t RemainingBytes();
};

}  // namespace vrk::runtime
