/*
 * Compiles the build's version into the program as marked text and reads such text back, from
 * memory or from a file on disk. ParseVersion serves both ways: ProgramVersion hands it the
 * compiled-in stamp, GetFileVersion the bytes behind a marker found in a mapped file. WriterStamp
 * joins the executable's path with the version found in that file and keeps the result until the
 * process ends.
 */
#include "runtime/version_info.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/format.h"

#ifndef VRK_VERSION_MAJOR
// Only the major number is tested, so a build that sets it must set the other three as well.
#define VRK_VERSION_MAJOR 0
#define VRK_VERSION_MINOR 0
#define VRK_VERSION_PATCH 0
#define VRK_VERSION_BUILD 0
#endif

// Two steps, because # takes its argument unexpanded: the outer macro first turns
// VRK_VERSION_MAJOR into its number. With one step the stamp would hold the macro's name.
#define VRK_STRINGIFY2(x) #x
#define VRK_STRINGIFY(x) VRK_STRINGIFY2(x)

namespace vrk::runtime {

namespace {

// The stamp: a marker, then the version as text, then a NUL. The marker
// starts with bytes that ordinary text does not hold.
constexpr char kMarker[] = "\x7F\x01VRK-FILE-VERSION:";
[[gnu::used]] constexpr char kStamp[] = "\x7F\x01VRK-FILE-VERSION:" VRK_STRINGIFY(VRK_VERSION_MAJOR) "." VRK_STRINGIFY(
    VRK_VERSION_MINOR) "." VRK_STRINGIFY(VRK_VERSION_PATCH) "." VRK_STRINGIFY(VRK_VERSION_BUILD);

// Parses "a.b.c.d" ending at a NUL; false for anything else.
bool ParseVersion(const char* text, const char* end, TVersionInfo& version) {
  int* parts[4] = {&version.Major, &version.Minor, &version.UpdatePack, &version.Build};
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    const auto r = std::from_chars(p, end, *parts[i]);
    // A number that reaches "end" is refused, so reading *p below and after the loop stays inside
    // the range.
    if (r.ec != std::errc() || r.ptr == p || r.ptr >= end) return false;
    p = r.ptr;
    if (i < 3) {
      if (*p != '.') return false;
      ++p;
    }
  }
  return *p == '\0';
}

}  // namespace

std::string TVersionInfo::AsText() const { return FormatDot("%d.%d.%d.%d", {Major, Minor, UpdatePack, Build}); }

std::string TVersionInfo::AsFormCaptionText(std::string_view base_caption) const {
  return FormatDot("%s (%s)", {base_caption, AsText()});
}

TVersionInfo ProgramVersion() {
  TVersionInfo version;
  const char* text = kStamp + sizeof kMarker - 1;
  if (!ParseVersion(text, kStamp + sizeof kStamp, version)) version.Reset();
  return version;
}

TVersionInfo GetFileVersion(const std::string& file_name) {
  TVersionInfo version;
  const int fd = open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return version;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    close(fd);
    return version;
  }
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) return version;
  const char* data = static_cast<const char*>(mapped);
  const char* end = data + size;
  const std::size_t marker_size = sizeof kMarker - 1;
  for (const char* p = data; p + marker_size < end;) {
    const void* hit = std::memchr(p, kMarker[0], static_cast<std::size_t>(end - p));
    if (!hit) break;
    p = static_cast<const char*>(hit);
    if (static_cast<std::size_t>(end - p) > marker_size && std::memcmp(p, kMarker, marker_size) == 0 &&
        ParseVersion(p + marker_size, end, version))
      break;
    // A marker need not have a version behind it: kMarker itself is followed by its NUL. Parts
    // stored before the failure are cleared, since "1.2.x" would leave 1 and 2 behind.
    version.Reset();
    ++p;
  }
  munmap(mapped, size);
  return version;
}

std::string ExecutableFileName() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

const TWriterStamp& WriterStamp() {
  static const TWriterStamp stamp = [] {
    const std::string executable = ExecutableFileName();
    const std::filesystem::path path(executable);
    TWriterStamp made;
    made.ExecutableName = path.filename().string();
    made.ExecutableFolder = path.parent_path().string();
    // "/opt/app" gives "/opt", which needs the slash; "/app" gives "/", which already has it.
    if (made.ExecutableFolder.empty() || made.ExecutableFolder.back() != '/') made.ExecutableFolder += '/';
    made.Version = GetFileVersion(executable);
    return made;
  }();
  return stamp;
}

}  // namespace vrk::runtime
