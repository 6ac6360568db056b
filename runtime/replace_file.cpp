#include "runtime/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace vrk::runtime {

namespace {

// Puts "temporary" at "fileName" unless something is there; the kernel
// checks and renames in one step. File systems without that rename get a
// hard link, which fails on an existing name just as well.
int RenameWithoutReplacing(const char* temporary, const char* fileName) {
  if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, fileName, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(temporary, fileName) != 0) return -1;
  ::unlink(temporary);
  return 0;
}

}  // namespace

unsigned CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    try {
      return static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8)) & 0777u;
    } catch (const std::exception&) {
      break;
    }
  }
  // Kernels before 4.7 do not report it: asked the old way.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

unsigned ModeForReplacing(const std::string& fileName) {
  // An existing file keeps its permissions; a new one gets the usual ones.
  struct stat info {};
  if (::stat(fileName.c_str(), &info) == 0) return info.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

bool WriteFileContents(const std::string& fileName, std::string_view bytes, const TFileWriteOptions& options,
                       std::string& error) {
  std::string temporary = fileName + ".XXXXXX";
  // mkstemp makes the file 0600 and never opens one that is there already.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  mode_t mode = 0600;
  if (options.Mode == TWrittenFileMode::KeepExisting)
    mode = static_cast<mode_t>(ModeForReplacing(fileName));
  else if (options.Mode == TWrittenFileMode::Default)
    mode = 0666 & ~static_cast<mode_t>(CurrentUmask());
  bool written = ::fchmod(fd, mode) == 0;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  written = written && ::fsync(fd) == 0;
  const int writeErrno = errno;
  ::close(fd);
  const auto put = [&] {
    return options.MayReplace ? ::rename(temporary.c_str(), fileName.c_str())
                              : RenameWithoutReplacing(temporary.c_str(), fileName.c_str());
  };
  if (!written || put() != 0) {
    error = std::strerror(written ? errno : writeErrno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool ReplaceFileContents(const std::string& fileName, std::string_view bytes, std::string& error) {
  return WriteFileContents(fileName, bytes, TFileWriteOptions{}, error);
}

}  // namespace vrk::runtime
