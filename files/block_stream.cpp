#include "files/block_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/files_errors.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/processor_info.h"

namespace vrk::files {

namespace {
constexpr std::size_t kSinkBufferSize = 1 << 20;
constexpr std::size_t kMappedReadSize = std::size_t{32} << 20;
constexpr std::int64_t kPageSize = 4096;
// Reads from this size on go to all cores in pieces of kParallelPieceSize:
// a read from the page cache into fresh memory is bound by one core's
// copy and page faults, not by the memory bus, so that several cores read
// several times as fast.
constexpr std::size_t kParallelReadSize = std::size_t{4} << 20;
constexpr std::size_t kParallelPieceSize = std::size_t{1} << 20;
}  // namespace

void CopyBytes(void* target, const void* source, std::size_t count) {
  if (count < kParallelReadSize || runtime::LogicalProcessorCount() <= 1 || runtime::TInlineClaimedBlocks::Active()) {
    std::memcpy(target, source, count);
    return;
  }
  const int pieces = static_cast<int>((count + kParallelPieceSize - 1) / kParallelPieceSize);
  runtime::ExecuteClaimedBlocks("Copy values", pieces, [&](int piece) {
    const std::size_t offset = static_cast<std::size_t>(piece) * kParallelPieceSize;
    std::memcpy(static_cast<char*>(target) + offset, static_cast<const char*>(source) + offset,
                std::min(kParallelPieceSize, count - offset));
  });
}

TBlockStream::TBlockStream(const std::string& fileName, bool writable) : FFileName(fileName), FWritable(writable) {
  FFd = ::open(fileName.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (FFd < 0) throw EInOutError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(FFd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(FFd);
    throw EInOutError("Cannot open file \"" + fileName + "\": not a regular file");
  }
  FSize = info.st_size;
}

TBlockStream::~TBlockStream() {
  if (FFd >= 0) ::close(FFd);
}

void TBlockStream::ReadAt(std::int64_t position, void* target, std::size_t count, std::string_view what) const {
  if (position < 0 || static_cast<std::uint64_t>(position) > static_cast<std::uint64_t>(FSize) ||
      count > static_cast<std::uint64_t>(FSize - position))
    throw EBlockFileError("File \"" + FFileName + "\": " + std::string(what) + " at byte " + std::to_string(position) +
                          " needs " + std::to_string(count) + " bytes, but the file ends at byte " +
                          std::to_string(FSize));
  char* out = static_cast<char*>(target);
  if (count >= kParallelReadSize && runtime::LogicalProcessorCount() > 1 && !runtime::TInlineClaimedBlocks::Active()) {
    // Every piece lies in the range checked above.
    const int pieces = static_cast<int>((count + kParallelPieceSize - 1) / kParallelPieceSize);
    runtime::ExecuteClaimedBlocks("Read file", pieces, [&](int piece) {
      const std::size_t offset = static_cast<std::size_t>(piece) * kParallelPieceSize;
      ReadPiece(position + static_cast<std::int64_t>(offset), out + offset,
                std::min(kParallelPieceSize, count - offset), what);
    });
    return;
  }
  if (count >= kMappedReadSize) {
    // Large reads go through a read-only mapping of the file and one copy:
    // the user-space copy of a populated mapping runs close to memcpy speed,
    // well above what pread reaches from the page cache. The length was
    // checked above against the file as it was opened; the read lock keeps
    // cooperating writers away while the file is open.
    const std::int64_t start = position & ~(kPageSize - 1);
    const std::size_t length = static_cast<std::size_t>(position - start) + count;
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, FFd, start);
    if (map != MAP_FAILED) {
      std::memcpy(out, static_cast<char*>(map) + (position - start), count);
      ::munmap(map, length);
      return;
    }
    // No mapping to be had: read as usual.
  }
  ReadPiece(position, out, count, what);
}

void TBlockStream::ReadPiece(std::int64_t position, char* out, std::size_t count, std::string_view what) const {
  while (count > 0) {
    const ssize_t got = ::pread(FFd, out, count, position);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      throw EBlockFileError(
          "File \"" + FFileName + "\": reading " + std::string(what) + " at byte " + std::to_string(position) +
          " failed" + (got < 0 ? std::string(": ") + std::strerror(errno) : std::string(": the file became shorter")));
    out += got;
    position += got;
    count -= static_cast<std::size_t>(got);
  }
}

void TBlockStream::WriteAt(std::int64_t position, const void* source, std::size_t count, std::string_view what) {
  if (!FWritable)
    throw EBlockFileError("File \"" + FFileName + "\" is open for reading only: cannot write " + std::string(what));
  if (position < 0 || position > FSize || count > static_cast<std::uint64_t>(FSize - position))
    throw EBlockFileError("File \"" + FFileName + "\": cannot write " + std::string(what) + " at byte " +
                          std::to_string(position) + " past the end of the file");
  const char* in = static_cast<const char*>(source);
  while (count > 0) {
    const ssize_t put = ::pwrite(FFd, in, count, position);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0)
      throw EBlockFileError("File \"" + FFileName + "\": writing " + std::string(what) + " at byte " +
                            std::to_string(position) + " failed: " + std::strerror(errno));
    in += put;
    position += put;
    count -= static_cast<std::size_t>(put);
  }
}

TFileBlockSink::TFileBlockSink(int fd, std::string fileName) : FFd(fd), FFileName(std::move(fileName)) {
  FBuffer.reserve(kSinkBufferSize);
}

TFileBlockSink::~TFileBlockSink() = default;

void TFileBlockSink::Write(const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  if (FBuffer.size() + count <= kSinkBufferSize) {
    FBuffer.append(bytes, count);
    return;
  }
  Flush();
  if (count >= kSinkBufferSize)
    WriteRaw(bytes, count);
  else
    FBuffer.append(bytes, count);
}

void TFileBlockSink::Flush() {
  WriteRaw(FBuffer.data(), FBuffer.size());
  FBuffer.clear();
}

void TFileBlockSink::WriteRaw(const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(FFd, data, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw EFCreateError("Cannot write to file \"" + FFileName + "\": " + std::strerror(errno));
    data += put;
    count -= static_cast<std::size_t>(put);
  }
}

}  // namespace vrk::files
