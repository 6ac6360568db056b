/*
 * Defines the read and mapping calls under their C library names, forwards each to the kernel with
 * syscall, and notes what it got. Record turns the descriptor into a path and appends the read to
 * one shared list, guarded by a mutex, when the path lies under the watched folder. The list only
 * grows, even when another folder is watched, so a mark is simply its length at that moment and
 * stays valid. The summing and joining functions work on copies and need no lock.
 */
#include "app/bench/file_reads.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

namespace vrk::app::bench {
namespace {

// Lets reads outside a recording skip the lock. Relaxed loads are enough, because WatchedFile
// checks the folder again under the lock.
std::atomic<bool> gWatching{false};

struct TRecorder {
  std::mutex Lock;
  std::string Folder;  // canonical, with a closing '/'
  std::vector<TFileRead> Reads;
};

TRecorder& Recorder() {
  static TRecorder* recorder = new TRecorder();  // lives as long as the process reads
  return *recorder;
}

// The file "fd" reads, when it lies under the watched folder.
bool WatchedFile(int fd, std::string& file) {
  char link[64];
  // The link of an open descriptor holds its file's resolved path; for a pipe or socket it holds a
  // name that is no path, which fails the folder test below. readlink writes no terminator, hence
  // the byte kept free for it.
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  TRecorder& recorder = Recorder();
  const std::lock_guard<std::mutex> locked(recorder.Lock);
  // The closing slash in Folder keeps siblings out: "/tmp/run/" does not match "/tmp/run2/a".
  if (recorder.Folder.empty() || std::strncmp(path, recorder.Folder.c_str(), recorder.Folder.size()) != 0) return false;
  file.assign(path, static_cast<std::size_t>(length));
  return true;
}

}  // namespace

bool Watching() { return gWatching.load(std::memory_order_relaxed); }

void Record(int fd, std::int64_t offset, std::int64_t size) {
  // Failed calls (-1) and end of file (0) stop here, so callers may pass a result on unchecked,
  // and errno of a failed call stays as it was.
  if (size <= 0 || !Watching()) return;
  std::string file;
  if (!WatchedFile(fd, file)) return;
  TRecorder& recorder = Recorder();
  // WatchedFile has released the lock by now; it must not be called with the lock held, since the
  // mutex is not recursive.
  const std::lock_guard<std::mutex> locked(recorder.Lock);
  recorder.Reads.push_back({std::move(file), offset, size});
}

void WatchFileReads(const std::filesystem::path& folder) {
  TRecorder& recorder = Recorder();
  const std::lock_guard<std::mutex> locked(recorder.Lock);
  // Symbolic links are resolved because the paths compared with this one come resolved from the
  // kernel.
  recorder.Folder = folder.empty() ? std::string() : std::filesystem::weakly_canonical(folder).string() + "/";
  gWatching.store(!recorder.Folder.empty());
}

std::size_t FileReadMark() {
  TRecorder& recorder = Recorder();
  const std::lock_guard<std::mutex> locked(recorder.Lock);
  return recorder.Reads.size();
}

std::vector<TFileRead> FileReadsBetween(std::size_t from, std::size_t to) {
  TRecorder& recorder = Recorder();
  const std::lock_guard<std::mutex> locked(recorder.Lock);
  // The default "to" is the largest size_t and is cut to the current count here; an empty or
  // reversed range gives no reads.
  to = std::min(to, recorder.Reads.size());
  if (from >= to) return {};
  return {recorder.Reads.begin() + static_cast<std::ptrdiff_t>(from),
          recorder.Reads.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::int64_t BytesOf(const std::vector<TFileRead>& reads) {
  std::int64_t bytes = 0;
  for (const TFileRead& read : reads) bytes += read.Size;
  return bytes;
}

// Sorts each file's spans by start and sweeps them once. Reads of 100 bytes at 0, 50 at 100 and 10
// at 200 become the spans 0-100, 100-150 and 200-210; the second touches the first, so the result
// is 150 bytes at 0 and 10 at 200.
std::vector<TFileRead> DistinctRanges(const std::vector<TFileRead>& reads) {
  std::map<std::string, std::vector<std::pair<std::int64_t, std::int64_t>>> byFile;
  for (const TFileRead& read : reads) byFile[read.File].emplace_back(read.Offset, read.Offset + read.Size);
  std::vector<TFileRead> ranges;
  for (auto& [file, spans] : byFile) {
    std::sort(spans.begin(), spans.end());
    std::int64_t begin = spans.front().first, end = spans.front().second;
    for (const auto& [from, to] : spans) {
      if (from > end) {
        ranges.push_back({file, begin, end - begin});
        begin = from;
      }
      // Also serves a range just begun, whose end lies beyond the old one; max keeps a span nested
      // in a longer one from shortening it.
      end = std::max(end, to);
    }
    ranges.push_back({file, begin, end - begin});
  }
  return ranges;
}

// Walks the name and number pairs until the wanted one; -1 means it could not be read.
std::int64_t ProcessReadBytes() {
  std::ifstream in("/proc/self/io");  // outside any project folder: not recorded
  std::string key;
  std::int64_t value = 0;
  while (in >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

}  // namespace vrk::app::bench

// ---- the reads of the process, recorded and passed on to the system ----

using vrk::app::bench::Record;

extern "C" {

ssize_t read(int fd, void* buffer, size_t count) {
  if (!vrk::app::bench::Watching()) return ::syscall(SYS_read, fd, buffer, count);
  // The position must be taken before the read moves it. Pipes and sockets have none, so lseek
  // gives -1 and the read goes unrecorded.
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  const ssize_t got = ::syscall(SYS_read, fd, buffer, count);
  if (got > 0 && at >= 0) Record(fd, at, got);
  return got;
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  const ssize_t got = ::syscall(SYS_pread64, fd, buffer, count, offset);
  Record(fd, offset, got);
  return got;
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
  const ssize_t got = ::syscall(SYS_pread64, fd, buffer, count, offset);
  Record(fd, offset, got);
  return got;
}

ssize_t readv(int fd, const struct iovec* pieces, int count) {
  if (!vrk::app::bench::Watching()) return ::syscall(SYS_readv, fd, pieces, count);
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  const ssize_t got = ::syscall(SYS_readv, fd, pieces, count);
  if (got > 0 && at >= 0) Record(fd, at, got);
  return got;
}

// A mapping of a file is recorded as a read of its range: the program maps
// its large reads and copies out of the mapping.
void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) noexcept {
  // A failing syscall returns -1, which as a pointer equals MAP_FAILED.
  void* mapped = reinterpret_cast<void*>(::syscall(SYS_mmap, address, length, protection, flags, fd, offset));
  if (mapped != MAP_FAILED && fd >= 0 && (flags & MAP_ANONYMOUS) == 0)
    Record(fd, offset, static_cast<std::int64_t>(length));
  return mapped;
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off64_t offset) noexcept {
  // Goes through mmap above, so the mapping is recorded once.
  return mmap(address, length, protection, flags, fd, offset);
}

}  // extern "C"
