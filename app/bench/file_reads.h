#pragma once
// The bytes this process reads of the files under one folder, taken where
// the reads reach the system: this benchmark program puts its own read,
// pread, readv and mmap in front of the C library's (file_reads.cpp), so
// that every read of the program's code and of the C++ library's streams is
// seen, whatever reader made it. Each read of a file under the watched
// folder is recorded as the file, the byte offset and the count it got
// (a mapping as its range); the stages of a benchmark take what was
// recorded between two marks, and the reference read of a stage reads
// exactly those bytes again.
//
// Reads through the C library's own FILE functions (fread, fgets) do not
// pass through these functions; ProcessReadBytes, the kernel's count of
// every byte the process read, shows whether any of a stage's reads went
// unseen.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vrk::app::bench {

struct TFileRead {
  std::string File;
  std::int64_t Offset = 0;
  std::int64_t Size = 0;
};

// Records the reads of files under "folder" from now on (one folder at a
// time; an empty path stops the recording).
void WatchFileReads(const std::filesystem::path& folder);
// How many reads were recorded so far: a mark for FileReadsBetween.
std::size_t FileReadMark();
// The reads recorded from mark "from" to mark "to" (now, by default).
std::vector<TFileRead> FileReadsBetween(std::size_t from, std::size_t to = static_cast<std::size_t>(-1));

// The bytes of "reads" in all (a block read twice counts twice).
std::int64_t BytesOf(const std::vector<TFileRead>& reads);
// The distinct ranges of "reads", per file in order, adjacent and
// overlapping ranges joined.
std::vector<TFileRead> DistinctRanges(const std::vector<TFileRead>& reads);

// For the system calls of file_reads.cpp: whether a folder is watched, and
// a read of "size" bytes at "offset" of descriptor "fd" to record.
bool Watching();
void Record(int fd, std::int64_t offset, std::int64_t size);

// The process's read bytes so far as the kernel counts them (rchar of
// /proc/self/io: every read call, of any file, pipe or socket).
std::int64_t ProcessReadBytes();

}  // namespace vrk::app::bench
