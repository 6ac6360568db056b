#include "runtime/file_stamp.h"

#include <sys/stat.h>

#include <ctime>

namespace vrk::runtime {

namespace {

// A write within this long of the clock reading may leave a file's times as
// they were: the kernel stamps files from a clock that advances in ticks of
// a few milliseconds, and network file systems may lag the local clock.
constexpr std::int64_t kSettledAfterNs = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

}  // namespace

TFileStamp StampOf(const std::string& path) {
  TFileStamp stamp;
  struct stat info {};
  // The clock is read before the file: a write after the reading either
  // moves the times read below or comes after a stamp that is not settled.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    // A missing file stays missing until a write makes it: its stamp is
    // settled at once.
    stamp.Settled = true;
    return stamp;
  }
  stamp.Exists = true;
  stamp.Device = info.st_dev;
  stamp.Inode = info.st_ino;
  stamp.Size = info.st_size;
  stamp.ModifiedNs = Nanoseconds(info.st_mtim);
  stamp.ChangedNs = Nanoseconds(info.st_ctim);
  // A write moves the modification time to the clock's tick: once that
  // time is older than a tick, the next write moves it. A time put back by
  // hand moves the status-change time instead, which the comparison sees.
  stamp.Settled = Nanoseconds(now) - stamp.ModifiedNs > kSettledAfterNs;
  return stamp;
}

}  // namespace vrk::runtime
