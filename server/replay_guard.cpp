#include "server/replay_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "server/crypto.h"

namespace vrk::server {

namespace {

constexpr std::string_view kMagic = "GORVAN REPLY CODES 1 ";
// The magic, 32 hexadecimal digits of the password's tag, a blank, 16 of
// the generation and the line end.
constexpr std::size_t kHeaderSize = kMagic.size() + 32 + 1 + 16 + 1;
constexpr std::size_t kRecordSize = 8;

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::string PasswordTag(const std::string& password) {
  const std::array<std::uint8_t, 32> digest = Sha256("Gorvan server reply codes\n" + password);
  return Hex(digest.data(), 16);
}

std::uint64_t KeyOf(std::string_view replyCode) {
  const std::array<std::uint8_t, 32> digest = Sha256(replyCode);
  std::uint64_t key = 0;
  std::memcpy(&key, digest.data(), sizeof key);
  return key == 0 ? 1 : key;
}

std::string CannotKeep(const std::filesystem::path& file, const std::string& reason) {
  return "The reply codes cannot be kept in \"" + file.string() + "\": " + reason;
}

std::string NewGeneration() {
  std::array<std::uint8_t, 8> bytes{};
  SecureRandomBytes(bytes.data(), bytes.size());
  return Hex(bytes.data(), bytes.size());
}

}  // namespace

// The file of codes, opened without following a link or waiting, checked
// to be a private file of this user's own, and locked.
class TReplayStoreFile {
 public:
  TReplayStoreFile(const std::filesystem::path& file, std::string& error) {
    FDescriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    const auto fail = [&](const std::string& reason) {
      error = CannotKeep(file, reason);
      if (FDescriptor >= 0) ::close(FDescriptor);
      FDescriptor = -1;
    };
    if (FDescriptor < 0) {
      fail(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
      return;
    }
    struct stat info {};
    if (::fstat(FDescriptor, &info) != 0) {
      fail(std::strerror(errno));
      return;
    }
    if (!S_ISREG(info.st_mode)) {
      fail("it is no file");
      return;
    }
    if (info.st_uid != ::geteuid()) {
      fail("it belongs to another user");
      return;
    }
    if ((info.st_mode & 077) != 0) {
      fail("others may read or change it");
      return;
    }
    while (::flock(FDescriptor, LOCK_EX) != 0) {
      if (errno != EINTR) {
        fail(std::strerror(errno));
        return;
      }
    }
  }
  ~TReplayStoreFile() {
    if (FDescriptor >= 0) ::close(FDescriptor);
  }
  TReplayStoreFile(const TReplayStoreFile&) = delete;
  TReplayStoreFile& operator=(const TReplayStoreFile&) = delete;

  bool IsOpen() const { return FDescriptor >= 0; }
  int Descriptor() const { return FDescriptor; }
  std::uint64_t Size() const {
    struct stat info {};
    return ::fstat(FDescriptor, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  }
  bool ReadAt(std::uint64_t offset, char* target, std::size_t count) const {
    for (std::size_t done = 0; done < count;) {
      const ssize_t n = ::pread(FDescriptor, target + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool WriteAt(std::uint64_t offset, const char* source, std::size_t count) const {
    for (std::size_t done = 0; done < count;) {
      const ssize_t n = ::pwrite(FDescriptor, source + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int FDescriptor = -1;
};

namespace {

struct THeader {
  bool Valid = false;
  std::string Tag;
  std::string Generation;
};

THeader ReadHeader(const TReplayStoreFile& store) {
  THeader header;
  char bytes[kHeaderSize];
  if (store.Size() < kHeaderSize || !store.ReadAt(0, bytes, kHeaderSize)) return header;
  const std::string_view text(bytes, kHeaderSize);
  const auto hex = [](std::string_view part) {
    for (char c : part)
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
  };
  const std::string_view tag = text.substr(kMagic.size(), 32);
  const std::string_view generation = text.substr(kMagic.size() + 33, 16);
  header.Valid = text.substr(0, kMagic.size()) == kMagic && text[kMagic.size() + 32] == ' ' &&
                 text[kHeaderSize - 1] == '\n' && hex(tag) && hex(generation);
  if (header.Valid) {
    header.Tag = tag;
    header.Generation = generation;
  }
  return header;
}

}  // namespace

// ---- the key set ----

bool TReplayGuard::TKeySet::Contains(std::uint64_t key) const {
  if (FSlots.empty()) return false;
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t at = key & mask;; at = (at + 1) & mask) {
    if (FSlots[at] == key) return true;
    if (FSlots[at] == 0) return false;
  }
}

void TReplayGuard::TKeySet::Insert(std::uint64_t key) {
  if (2 * (FSize + 1) > FSlots.size()) {
    std::vector<std::uint64_t> old;
    old.swap(FSlots);
    FSlots.assign(old.empty() ? 1024 : 2 * old.size(), 0);
    FSize = 0;
    for (std::uint64_t known : old)
      if (known != 0) Insert(known);
  }
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t at = key & mask;; at = (at + 1) & mask) {
    if (FSlots[at] == key) return;
    if (FSlots[at] == 0) {
      FSlots[at] = key;
      ++FSize;
      return;
    }
  }
}

void TReplayGuard::TKeySet::Clear() {
  FSlots.clear();
  FSlots.shrink_to_fit();
  FSize = 0;
}

// ---- the guard ----

std::size_t TReplayGuard::Capacity() const {
  const std::lock_guard<std::mutex> lock(FLock);
  return FCapacity;
}

void TReplayGuard::SetCapacity(std::size_t capacity) {
  const std::lock_guard<std::mutex> lock(FLock);
  FCapacity = capacity;
}

std::size_t TReplayGuard::Count() const {
  const std::lock_guard<std::mutex> lock(FLock);
  return FKeys.Size();
}

void TReplayGuard::SetPassword(const std::string& password) {
  const std::lock_guard<std::mutex> lock(FLock);
  const std::string tag = PasswordTag(password);
  if (tag == FTag) return;
  FTag = tag;
  FKeys.Clear();
  FGeneration.clear();
  FOffset = 0;
  std::string error;
  // A file that cannot be used now is reported by the next request.
  if (!FFile.empty()) ResetFileLocked(error, true);
}

bool TReplayGuard::SetFile(const std::filesystem::path& file, std::string& error) {
  const std::lock_guard<std::mutex> lock(FLock);
  FFile = file;
  FGeneration.clear();
  FOffset = 0;
  if (FFile.empty() || ResetFileLocked(error, false)) return true;
  FFile.clear();
  return false;
}

// Empties the file and writes the line of the current password with a new
// generation, so that the other programs take the start over.
bool TReplayGuard::StartOver(const TReplayStoreFile& store, std::string& error) {
  std::string generation;
  try {
    generation = NewGeneration();
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
  const std::string line = std::string(kMagic) + FTag + " " + generation + "\n";
  if (::ftruncate(store.Descriptor(), 0) != 0 || !store.WriteAt(0, line.data(), line.size())) {
    error = CannotKeep(FFile, std::strerror(errno));
    return false;
  }
  FGeneration = generation;
  FOffset = kHeaderSize;
  return true;
}

// Takes over the codes of the file when it belongs to the current
// password, else starts it over for this password; a damaged file only
// when "overDamaged" (for a new password: the old requests do not open
// under it), else it stays for the next request to find.
bool TReplayGuard::ResetFileLocked(std::string& error, bool overDamaged) {
  bool takeOver = false;
  {
    const TReplayStoreFile store(FFile, error);
    if (!store.IsOpen()) return false;
    const THeader header = ReadHeader(store);
    takeOver = header.Valid && header.Tag == FTag;
    if (!takeOver) {
      if (!header.Valid && store.Size() > 0 && !overDamaged) return true;
      return StartOver(store, error);
    }
  }
  // The lock is the file's own: taken again for the reading.
  return AdmitLocked(0, error) != TAdmission::Failed;
}

TReplayGuard::TAdmission TReplayGuard::Admit(std::string_view replyCode, std::string& error) {
  const std::lock_guard<std::mutex> lock(FLock);
  return AdmitLocked(KeyOf(replyCode), error);
}

// Key 0: only takes in what other programs added to the file.
TReplayGuard::TAdmission TReplayGuard::AdmitLocked(std::uint64_t key, std::string& error) {
  error.clear();
  if (FFile.empty()) {
    if (key == 0) return TAdmission::Admitted;
    if (FKeys.Contains(key)) return TAdmission::Used;
    if (FKeys.Size() >= FCapacity) return TAdmission::Spent;
    FKeys.Insert(key);
    return TAdmission::Admitted;
  }
  const TReplayStoreFile store(FFile, error);
  if (!store.IsOpen()) return TAdmission::Failed;
  std::uint64_t size = store.Size();
  if (size == 0) {
    // Made anew (someone removed it): what this program accepted is still
    // known to it.
    if (!StartOver(store, error)) return TAdmission::Failed;
    size = kHeaderSize;
  }
  const THeader header = ReadHeader(store);
  if (!header.Valid) {
    error = "The reply codes in \"" + FFile.string() + "\" are damaged: which requests ran cannot be told.";
    return TAdmission::Spent;
  }
  // A code cut short by a failed write was never accepted.
  const std::uint64_t whole = kHeaderSize + (size - kHeaderSize) / kRecordSize * kRecordSize;
  if (whole != size) {
    if (::ftruncate(store.Descriptor(), static_cast<off_t>(whole)) != 0) {
      error = CannotKeep(FFile, std::strerror(errno));
      return TAdmission::Failed;
    }
    size = whole;
  }
  if (header.Generation != FGeneration || FOffset > size) {
    // Started over by another program: all of it is new to this one.
    FGeneration = header.Generation;
    FOffset = kHeaderSize;
  }
  std::vector<char> chunk(FOffset < size ? 64 * 1024 : 0);
  while (FOffset < size) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - FOffset));
    if (!store.ReadAt(FOffset, chunk.data(), count)) {
      error = "The reply codes cannot be read from \"" + FFile.string() + "\": " + std::strerror(errno);
      return TAdmission::Failed;
    }
    for (std::size_t at = 0; at + kRecordSize <= count; at += kRecordSize) {
      std::uint64_t known = 0;
      std::memcpy(&known, chunk.data() + at, kRecordSize);
      if (known != 0) FKeys.Insert(known);
    }
    FOffset += count;
  }
  if (key == 0) return TAdmission::Admitted;
  if (FKeys.Contains(key)) return TAdmission::Used;
  if (FKeys.Size() >= FCapacity || (size - kHeaderSize) / kRecordSize >= FCapacity) return TAdmission::Spent;
  char record[kRecordSize];
  std::memcpy(record, &key, kRecordSize);
  if (!store.WriteAt(size, record, kRecordSize)) {
    error = CannotKeep(FFile, std::strerror(errno));
    ::ftruncate(store.Descriptor(), static_cast<off_t>(size));
    return TAdmission::Failed;
  }
  FKeys.Insert(key);
  FOffset = size + kRecordSize;
  return TAdmission::Admitted;
}

}  // namespace vrk::server
