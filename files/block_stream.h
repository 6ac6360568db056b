#pragma once
// Positioned access to the bytes of an open block file, and the sink the
// binary writer puts its bytes into.
//
// TBlockStream reads at explicit positions (no shared file offset), so a
// lazily read file may serve value reads and header indexing in any order.
// Large reads run on all cores, piece by piece (on one core they copy from
// a read-only mapping of the file), smaller ones use pread. Every read is
// checked against the file length before it touches memory: a read past
// the end raises EBlockFileError naming the file, the position and what was
// being read, instead of returning fewer bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vrk::files {

// memcpy, on all cores for a large count (fresh target memory is bound by
// one core's page faults).
void CopyBytes(void* target, const void* source, std::size_t count);

class TBlockStream {
 public:
  // Opens "fileName" for reading, or for reading and writing when
  // "writable". Raises EInOutError when the file cannot be opened.
  TBlockStream(const std::string& fileName, bool writable);
  ~TBlockStream();
  TBlockStream(const TBlockStream&) = delete;
  TBlockStream& operator=(const TBlockStream&) = delete;

  const std::string& FileName() const { return FFileName; }
  // Length of the file when it was opened.
  std::int64_t Size() const { return FSize; }
  bool Writable() const { return FWritable; }

  // Copies "count" bytes at "position" into "target". Raises EBlockFileError
  // ("<file>: <what> at byte <position> needs <count> bytes, the file ends
  // at byte <size>") when they are not all there.
  void ReadAt(std::int64_t position, void* target, std::size_t count, std::string_view what) const;

  // Writes "count" bytes at "position" inside the file (never past its end).
  // Raises EBlockFileError when the file was opened read-only or the write
  // fails.
  void WriteAt(std::int64_t position, const void* source, std::size_t count, std::string_view what);

 private:
  // pread until "count" bytes are read; the range is checked.
  void ReadPiece(std::int64_t position, char* out, std::size_t count, std::string_view what) const;

  std::string FFileName;
  int FFd = -1;
  std::int64_t FSize = 0;
  bool FWritable = false;
};

// Destination of the binary form.
class TBlockSink {
 public:
  virtual ~TBlockSink() = default;
  virtual void Write(const void* data, std::size_t count) = 0;
  void WriteInt32(std::int32_t value) { Write(&value, sizeof value); }
};

// Collects the bytes in memory.
class TStringBlockSink final : public TBlockSink {
 public:
  void Write(const void* data, std::size_t count) override { FBytes.append(static_cast<const char*>(data), count); }
  const std::string& Bytes() const { return FBytes; }

 private:
  std::string FBytes;
};

// Writes to an open file descriptor through a buffer; large writes bypass
// the buffer. Raises EFCreateError naming "fileName" when a write fails.
class TFileBlockSink final : public TBlockSink {
 public:
  TFileBlockSink(int fd, std::string fileName);
  ~TFileBlockSink() override;
  void Write(const void* data, std::size_t count) override;
  // Writes out what is buffered; call before closing the descriptor.
  void Flush();

 private:
  void WriteRaw(const char* data, std::size_t count);
  int FFd;
  std::string FFileName;
  std::string FBuffer;
};

}  // namespace vrk::files
