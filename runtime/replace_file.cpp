/*
 * Writes files by filling a temporary one in the target folder and renaming it into place. The
 * path-based writers open the folder and pass it to WriteFileContentsAt, which does the work: make
 * the temporary file, set its mode, write, sync, rename. The steps there go through the folder's
 * descriptor, and the order matters, since the target name may only change once the bytes are
 * complete.
 */
#include "runtime/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/open_folder.h"

namespace vrk::runtime {

namespace {

// Puts "temporary" at "name" in the folder unless something is there; the
// kernel checks and renames in one step. File systems without that rename
// get a hard link, which fails on an existing name just as well.
int RenameWithoutReplacing(int folder, const char* temporary, const char* name) {
  if (::renameat2(folder, temporary, folder, name, RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean that the flag or the call is not supported; others, "File exists"
  // among them, are the answer itself.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::linkat(folder, temporary, folder, name, 0) != 0) return -1;
  ::unlinkat(folder, temporary, 0);
  return 0;
}

// Makes a new file "<name>.XXXXXX" (six random letters and digits) in the
// folder, mode 0600, never opening one that is there already.
int MakeTemporaryAt(int folder, const std::string& name, std::string& temporary) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    temporary = name + ".";
    // The remainder picks one of the 62 characters: byte 200 gives index 14, the letter O.
    for (unsigned char byte : random) temporary += kLetters[byte % 62];
    const int fd =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // Only a name already taken is worth another try. The caller owns the descriptor returned and
    // must close it.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// An existing file keeps its permissions; a new one gets the usual ones.
mode_t ModeForReplacingAt(int folder, const char* name) {
  struct stat info {};
  // Follows a link at the name, so the mode is that of the file it points to; a dangling link
  // counts as no file.
  if (::fstatat(folder, name, &info, 0) == 0) return info.st_mode & 07777;
  // With umask 022 a new file gets 0644.
  return 0666 & ~static_cast<mode_t>(CurrentUmask());
}

}  // namespace

unsigned CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    try {
      // The value is octal: "0022" is read as 18, which is 022.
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

unsigned ModeForReplacing(const std::string& fileName) { return ModeForReplacingAt(AT_FDCWD, fileName.c_str()); }

bool WriteFileContentsAt(const TOpenFolder& folder, const std::string& name, std::string_view bytes,
                         const TFileWriteOptions& options, std::string& error) {
  // A name with a slash, or "..", would lead out of the folder the caller has checked.
  if (!folder.IsOpen() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    error = std::strerror(EINVAL);
    return false;
  }
  const int dir = folder.Descriptor();
  std::string temporary;
  const int fd = MakeTemporaryAt(dir, name, temporary);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  mode_t mode = 0600;
  if (options.Mode == TWrittenFileMode::KeepExisting)
    mode = ModeForReplacingAt(dir, name.c_str());
  else if (options.Mode == TWrittenFileMode::Default)
    mode = 0666 & ~static_cast<mode_t>(CurrentUmask());
  // Needed because the file was made with mode 0600; fchmod sets the bits exactly, without the
  // umask taking some away.
  bool written = ::fchmod(fd, mode) == 0;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, so the loop goes on from "done"; a result of 0
    // counts as failure, or the loop might never end.
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so that after a crash the name does not stand for contents that
  // never reached the disk.
  written = written && ::fsync(fd) == 0;
  // Kept now because close may overwrite errno.
  const int writeErrno = errno;
  ::close(fd);
  const auto put = [&] {
    return options.MayReplace ? ::renameat(dir, temporary.c_str(), dir, name.c_str())
                              : RenameWithoutReplacing(dir, temporary.c_str(), name.c_str());
  };
  if (!written || put() != 0) {
    // The reason is taken before the clean-up, whose own call may change errno. After a failed
    // write the rename was not tried, so the saved number applies.
    error = std::strerror(written ? errno : writeErrno);
    ::unlinkat(dir, temporary.c_str(), 0);
    return false;
  }
  return true;
}

bool WriteFileContents(const std::string& fileName, std::string_view bytes, const TFileWriteOptions& options,
                       std::string& error) {
  const std::filesystem::path path(fileName);
  TOpenFolder folder;
  int openError = 0;
  // For a bare file name the parent path is empty, which Open takes as the current folder.
  if (!folder.Open(path.parent_path(), openError)) {
    error = std::strerror(openError);
    return false;
  }
  // A path ending in "/" has an empty file name and is refused with EINVAL.
  return WriteFileContentsAt(folder, path.filename().string(), bytes, options, error);
}

bool ReplaceFileContents(const std::string& fileName, std::string_view bytes, std::string& error) {
  return WriteFileContents(fileName, bytes, TFileWriteOptions{}, error);
}

std::string WriteFileInNewPrivateFolder(const std::string& parent, const std::string& prefix, const std::string& name,
                                        std::string_view bytes, std::string& error) {
  // mkdtemp replaces the six X's in this string, which then holds the real folder name used below.
  std::string folderName = (std::filesystem::path(parent) / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(folderName.data()) == nullptr) {
    error = std::strerror(errno);
    return {};
  }
  TOpenFolder folder;
  int openError = 0;
  if (!folder.Open(folderName, openError)) {
    error = std::strerror(openError);
    return {};
  }
  if (!WriteFileContentsAt(folder, name, bytes, {TWrittenFileMode::Private, false}, error)) return {};
  return (std::filesystem::path(folderName) / name).string();
}

}  // namespace vrk::runtime
