#include "app/zipped_project.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kZipHostUnix = 3;

struct TZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using TZipArchive = std::unique_ptr<zip_t, TZipCloser>;
using TZipEntry = std::unique_ptr<zip_file_t, TZipFileCloser>;

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : FFd(fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }
  int Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }

 private:
  int FFd;
};

struct TCheckedEntry {
  zip_uint64_t Index = 0;
  std::string Name;  // relative, "/" separated, without trailing "/"
  bool IsFolder = false;
  zip_uint64_t Size = 0;
};

// Refuses what may not come out of a project archive; the reason, empty
// when the entry may be unpacked.
std::string CheckEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, TCheckedEntry& entry) {
  std::string name = stat.name != nullptr ? stat.name : "";
  const std::string quoted = "\"" + name + "\"";
  if (name.empty()) return "an entry has no name";
  if (name.find('\\') != std::string::npos) std::replace(name.begin(), name.end(), '\\', '/');
  if (name.front() == '/' || (name.size() > 1 && name[1] == ':')) return "absolute entry name " + quoted;
  if (name.find('\0') != std::string::npos) return "entry name with a zero character " + quoted;
  entry.IsFolder = name.back() == '/';
  while (!name.empty() && name.back() == '/') name.pop_back();
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part == "..") return "entry name leaving the folder " + quoted;
    if (part.empty() || part == ".") return "malformed entry name " + quoted;
    start = end + 1;
  }
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == kZipHostUnix) {
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    if (S_ISLNK(mode)) return "link entry " + quoted;
    if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) return "special entry " + quoted;
    if (S_ISDIR(mode)) entry.IsFolder = true;
  }
  entry.Index = index;
  entry.Name = name;
  entry.Size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
  return {};
}

// The folders of "relative" below "root" are made one by one; a part that
// exists as anything but a real folder (a link above all) is refused.
std::string MakeFolders(const fs::path& root, const fs::path& relative) {
  fs::path current = root;
  for (const fs::path& part : relative) {
    current /= part;
    struct stat info {};
    if (::lstat(current.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return "\"" + current.string() + "\" is in the way";
      continue;
    }
    if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return current.string() + ": " + std::strerror(errno);
  }
  return {};
}

// Copies the entry's bytes to "out", never more than the entry declares
// nor past the archive's limit.
std::string CopyEntry(zip_t* archive, const TCheckedEntry& entry, int out, const fs::path& target,
                      std::uint64_t& total) {
  TZipEntry in(zip_fopen_index(archive, entry.Index, 0));
  if (!in) return "cannot read \"" + entry.Name + "\": " + zip_strerror(archive);
  std::vector<char> buffer(1 << 16);
  std::uint64_t written = 0;
  for (;;) {
    const zip_int64_t count = zip_fread(in.get(), buffer.data(), buffer.size());
    if (count < 0) return "cannot read \"" + entry.Name + "\": " + zip_file_strerror(in.get());
    if (count == 0) break;
    written += static_cast<std::uint64_t>(count);
    total += static_cast<std::uint64_t>(count);
    if (written > entry.Size) return "\"" + entry.Name + "\" is larger than the archive says";
    if (total > kMaxUnpackedProjectBytes) return "the archive unpacks to more than the limit";
    const char* data = buffer.data();
    std::size_t left = static_cast<std::size_t>(count);
    while (left > 0) {
      const ssize_t done = ::write(out, data, left);
      if (done < 0) {
        if (errno == EINTR) continue;
        return target.string() + ": " + std::strerror(errno);
      }
      data += done;
      left -= static_cast<std::size_t>(done);
    }
  }
  if (written != entry.Size) return "\"" + entry.Name + "\" is shorter than the archive says";
  return {};
}

std::string WriteEntry(zip_t* archive, const TCheckedEntry& entry, const fs::path& root, std::uint64_t& total) {
  const fs::path relative(entry.Name);
  if (entry.IsFolder) return MakeFolders(root, relative);
  if (std::string error = MakeFolders(root, relative.parent_path()); !error.empty()) return error;
  const fs::path target = root / relative;
  // O_NOFOLLOW: a link put at the target's place is not written through.
  TFileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (out.Get() < 0) return target.string() + ": " + std::strerror(errno);
  std::string error = CopyEntry(archive, entry, out.Get(), target, total);
  if (error.empty() && ::close(out.Release()) != 0) error = target.string() + ": " + std::strerror(errno);
  // A file cut short is not left to be taken for the project's own.
  if (!error.empty()) ::unlink(target.c_str());
  return error;
}

}  // namespace

bool IsZippedProjectFile(const std::string& fileName) {
  return runtime::SameText(fs::path(fileName).extension().string(), ".VRKZIP");
}

namespace {

// A folder of our own beside the archive that the entries are unpacked
// into first; removed with all it holds when it goes.
class TStagingFolder {
 public:
  explicit TStagingFolder(const fs::path& root, const std::string& archiveName) {
    std::string pattern = (root / ("." + archiveName + ".unpacking-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) FPath = pattern;
  }
  ~TStagingFolder() {
    std::error_code ignored;
    if (!FPath.empty()) fs::remove_all(FPath, ignored);
  }
  TStagingFolder(const TStagingFolder&) = delete;
  TStagingFolder& operator=(const TStagingFolder&) = delete;
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

bool ExistsNoFollow(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Moves the unpacked top-level entries into "root"; those in the way were
// agreed to be replaced and go aside into the staging folder first. On a
// failure everything moved is put back.
std::string MoveIntoPlace(const fs::path& staging, const fs::path& root, const std::vector<std::string>& names) {
  struct TMove {
    std::string Name;
    bool Replaced;
  };
  std::vector<TMove> done;
  const fs::path aside = staging / ".replaced";
  auto undo = [&] {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      ::rename((root / it->Name).c_str(), (staging / it->Name).c_str());
      if (it->Replaced) ::rename((aside / it->Name).c_str(), (root / it->Name).c_str());
    }
  };
  if (::mkdir(aside.c_str(), 0700) != 0) return aside.string() + ": " + std::strerror(errno);
  for (const std::string& name : names) {
    const bool replaced = ExistsNoFollow(root / name);
    if (replaced && ::rename((root / name).c_str(), (aside / name).c_str()) != 0) {
      const std::string error = (root / name).string() + ": " + std::strerror(errno);
      undo();
      return error;
    }
    if (::rename((staging / name).c_str(), (root / name).c_str()) != 0) {
      const std::string error = (root / name).string() + ": " + std::strerror(errno);
      if (replaced) ::rename((aside / name).c_str(), (root / name).c_str());
      undo();
      return error;
    }
    done.push_back({name, replaced});
  }
  return {};
}

}  // namespace

TUnpackOutcome UnpackArchive(const std::string& fileName, std::string& error, const TReplaceQuestion& replace) {
  error.clear();
  int code = 0;
  TZipArchive archive(zip_open(fileName.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    error = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return TUnpackOutcome::Failed;
  }
  // Every entry is checked before the first byte is written.
  std::vector<TCheckedEntry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
      error = zip_strerror(archive.get());
      return TUnpackOutcome::Failed;
    }
    TCheckedEntry entry;
    error = CheckEntry(archive.get(), static_cast<zip_uint64_t>(i), stat, entry);
    if (!error.empty()) return TUnpackOutcome::Failed;
    entries.push_back(std::move(entry));
  }
  const fs::path archivePath = fs::absolute(fs::path(fileName));
  const fs::path root = archivePath.parent_path();
  // The whole archive is unpacked aside first: a damaged one leaves the
  // folder as it was.
  TStagingFolder staging(root, archivePath.filename().string());
  if (staging.Path().empty()) {
    error = root.string() + ": " + std::strerror(errno);
    return TUnpackOutcome::Failed;
  }
  std::uint64_t total = 0;
  for (const TCheckedEntry& entry : entries) {
    error = WriteEntry(archive.get(), entry, staging.Path(), total);
    if (!error.empty()) return TUnpackOutcome::Failed;
  }
  std::vector<std::string> names;
  std::vector<std::string> inTheWay;
  std::error_code listing;
  for (const fs::directory_entry& item : fs::directory_iterator(staging.Path(), listing)) {
    const std::string name = item.path().filename().string();
    names.push_back(name);
    if (ExistsNoFollow(root / name)) inTheWay.push_back(name);
  }
  if (listing) {
    error = staging.Path().string() + ": " + listing.message();
    return TUnpackOutcome::Failed;
  }
  std::sort(names.begin(), names.end());
  std::sort(inTheWay.begin(), inTheWay.end());
  if (!inTheWay.empty() && !(replace && replace(inTheWay))) return TUnpackOutcome::Declined;
  error = MoveIntoPlace(staging.Path(), root, names);
  return error.empty() ? TUnpackOutcome::Unpacked : TUnpackOutcome::Failed;
}

bool DeCompress(const std::string& fileName, std::string& error) {
  return UnpackArchive(fileName, error, {}) == TUnpackOutcome::Unpacked;
}

bool UnpackZippedProject(const std::string& fileName) {
  if (!IsZippedProjectFile(fileName)) return false;
  std::string error;
  const auto askReplace = [&fileName](const std::vector<std::string>& names) {
    std::string listed;
    for (const std::string& name : names) listed += "\n" + name;
    return runtime::AskYesNo(
        runtime::Format(runtime::TranslateUiText("The folder of %s already holds what it unpacks to:%s\n\nReplace "
                                                 "it with the contents of the archive?"),
                        {fileName, listed}),
        runtime::TranslateUiText("Zipped project"));
  };
  switch (UnpackArchive(fileName, error, askReplace)) {
    case TUnpackOutcome::Unpacked: return true;
    case TUnpackOutcome::Declined: return false;
    case TUnpackOutcome::Failed: break;
  }
  runtime::LogToLogger(runtime::GlobalLogger(), runtime::llError, "Unpacking " + fileName + " failed: " + error);
  runtime::ShowErrorMessage(runtime::Format(runtime::TranslateUiText("Error unpacking: %s"), {fileName}),
                            runtime::TranslateUiText("Error"));
  return false;
}

}  // namespace vrk::app
