#pragma once
// TFileStamp: what the file system says of a path without reading it
// (existence, size, modification and status-change times, the file's
// identity), to tell whether a file was written, replaced or removed since
// a result was drawn from it.
//
// Times on disk advance in ticks of the kernel's clock, so a file written
// twice within one tick may keep its stamp. A stamp taken while the file's
// modification time is that recent is not Settled, and a result keyed by it
// must be drawn anew.

#include <cstdint>
#include <string>

namespace vrk::runtime {

struct TFileStamp {
  bool Exists = false;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::int64_t ChangedNs = 0;
  // The times were old enough when the stamp was taken for a later write to
  // move them.
  bool Settled = false;

  // Compares what the file system said; Settled is left out.
  friend bool operator==(const TFileStamp& a, const TFileStamp& b) {
    return a.Exists == b.Exists && a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
           a.ModifiedNs == b.ModifiedNs && a.ChangedNs == b.ChangedNs;
  }
};

// The stamp of "path" now (Exists false when it cannot be stat'ed). A file
// or folder, followed through symbolic links.
TFileStamp StampOf(const std::string& path);

}  // namespace vrk::runtime
