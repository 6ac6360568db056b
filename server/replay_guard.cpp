#include "server/replay_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

constexpr const char* kReplyCodes = "The reply codes";
constexpr const char* kRetiredPasswords = "The retired passwords";
constexpr const char* kReplyCodeCount = "The count of the reply codes";

constexpr const char* kRetiredInForceText =
    "The server password was in force before and was replaced: requests sent under it could run again.";

std::string CannotKeep(const std::filesystem::path& file, const std::string& reason, const char* what = kReplyCodes) {
  return std::string(what) + " cannot be kept in \"" + file.string() + "\": " + reason;
}

// What the user does about a file that cannot keep the codes: without it a
// request copied on its way could run again, so nothing is served.
std::string HowToMend(const std::filesystem::path& file) {
  return ". Until it can, the server serves no request (a copied request could run again): remove \"" + file.string() +
         "\", or make it a file of your own with mode 0600 (chmod 600).";
}

std::string DamagedText(const std::filesystem::path& file) {
  return "The reply codes in \"" + file.string() + "\" are damaged: which requests ran cannot be told.";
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
  TReplayStoreFile(const std::filesystem::path& file, std::string& error, const char* what = kReplyCodes) {
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FDescriptor = ::open(file.c_str(), kFlags);
    if (FDescriptor < 0 && errno == ENOENT) {
      // Made here: private whatever the umask.
      FDescriptor = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
      if (FDescriptor >= 0) ::fchmod(FDescriptor, 0600);
    }
    const auto fail = [&](const std::string& reason) {
      error = CannotKeep(file, reason, what) + HowToMend(file);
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
    if ((info.st_mode & 07777) != 0600) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
      fail(std::string("its mode is ") + mode + ", not 0600");
      return;
    }
    if (info.st_nlink != 1) {
      fail("it has other names (hard links)");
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

// The count of the codes accepted in the file of codes, kept in a file of
// its own beside it, one line: its magic, the tag and generation of the
// codes it counts, the count (16 hexadecimal digits) and a check of the
// line (the first 8 bytes of its SHA-256, in hexadecimal). A copy of the
// codes taken before some of them were noted, or one cut by whole codes,
// holds fewer than the count says.
constexpr std::string_view kCountMagic = "GORVAN REPLY CODE COUNT 1 ";
constexpr std::size_t kCountSize = kCountMagic.size() + 32 + 1 + 16 + 1 + 16 + 1 + 16 + 1;

struct TCount {
  enum class TState { Missing, Damaged, Valid };
  TState State = TState::Missing;
  std::string Tag;
  std::string Generation;
  std::uint64_t Codes = 0;
};

std::string CountCheck(std::string_view line) {
  const std::array<std::uint8_t, 32> digest = Sha256(line);
  return Hex(digest.data(), 8);
}

std::string CountLine(const std::string& tag, const std::string& generation, std::uint64_t codes) {
  char count[17];
  std::snprintf(count, sizeof count, "%016llx", static_cast<unsigned long long>(codes));
  const std::string line = std::string(kCountMagic) + tag + " " + generation + " " + count + " ";
  return line + CountCheck(line) + "\n";
}

TCount ReadCount(const TReplayStoreFile& store) {
  TCount count;
  const std::uint64_t size = store.Size();
  if (size == 0) return count;
  count.State = TCount::TState::Damaged;
  char bytes[kCountSize];
  if (size != kCountSize || !store.ReadAt(0, bytes, kCountSize)) return count;
  const std::string_view text(bytes, kCountSize);
  const std::size_t checked = kCountSize - 17;
  if (text.substr(0, kCountMagic.size()) != kCountMagic || text[kCountSize - 1] != '\n' ||
      text.substr(checked, 16) != CountCheck(text.substr(0, checked)))
    return count;
  const std::string line(text);
  count.Tag = line.substr(kCountMagic.size(), 32);
  count.Generation = line.substr(kCountMagic.size() + 33, 16);
  count.Codes = std::strtoull(line.substr(kCountMagic.size() + 50, 16).c_str(), nullptr, 16);
  count.State = TCount::TState::Valid;
  return count;
}

bool WriteCount(const TReplayStoreFile& store, const std::string& tag, const std::string& generation,
                std::uint64_t codes) {
  // In place and of one length: never empty in between.
  const std::string line = CountLine(tag, generation, codes);
  return store.WriteAt(0, line.data(), line.size()) &&
         (store.Size() == line.size() || ::ftruncate(store.Descriptor(), static_cast<off_t>(line.size())) == 0);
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

// ---- the retired passwords ----
//
// One line a password: the 32 hexadecimal digits of its tag. A line cut
// short (an interrupted write) is dropped by the next write.

namespace {

constexpr std::size_t kRetiredLineSize = 33;

bool ReadRetired(const TReplayStoreFile& store, std::vector<std::string>& tags, std::string& error,
                 const std::filesystem::path& file) {
  tags.clear();
  // The program never writes more: a larger file is not its own, and which
  // passwords it retired cannot be told from it.
  constexpr std::uint64_t kMaxBytes = TReplayGuard::kMaxRetiredPasswords * kRetiredLineSize;
  if (store.Size() > kMaxBytes) {
    error =
        CannotKeep(file,
                   "it holds " + std::to_string(store.Size()) + " bytes, more than the " + std::to_string(kMaxBytes) +
                       " that " + std::to_string(TReplayGuard::kMaxRetiredPasswords) + " retired passwords take",
                   kRetiredPasswords) +
        ".\nUntil it can, the server serves no request (a password set back could serve its copied requests "
        "again):\nremove \"" +
        file.string() + "\" (the passwords it kept retired are then forgotten).";
    return false;
  }
  const std::uint64_t size = store.Size() / kRetiredLineSize * kRetiredLineSize;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (size > 0 && !store.ReadAt(0, text.data(), text.size())) {
    error = "The retired passwords cannot be read from \"" + file.string() + "\": " + std::strerror(errno);
    return false;
  }
  for (std::size_t at = 0; at + kRetiredLineSize <= text.size(); at += kRetiredLineSize)
    tags.push_back(text.substr(at, kRetiredLineSize - 1));
  return true;
}

}  // namespace

std::filesystem::path TReplayGuard::RetiredPasswordFile(const std::filesystem::path& file) {
  return file.parent_path() / "server-retired-passwords";
}

// Notes "tag" as retired, in memory and (with a file) in the file of
// retired passwords; a tag that cannot be written now is written first by
// the next request, which fails until it is.
bool TReplayGuard::RetireLocked(const std::string& tag, std::string& error) {
  if (!tag.empty()) {
    if (std::find(FRetired.begin(), FRetired.end(), tag) == FRetired.end()) FRetired.push_back(tag);
    if (!FFile.empty() && std::find(FUnwrittenRetired.begin(), FUnwrittenRetired.end(), tag) == FUnwrittenRetired.end())
      FUnwrittenRetired.push_back(tag);
  }
  if (FFile.empty() || FUnwrittenRetired.empty()) return true;
  const std::filesystem::path file = RetiredPasswordFile(FFile);
  const TReplayStoreFile store(file, error, kRetiredPasswords);
  if (!store.IsOpen()) return false;
  std::vector<std::string> tags;
  if (!ReadRetired(store, tags, error, file)) return false;
  bool added = false;
  for (const std::string& unwritten : FUnwrittenRetired) {
    if (std::find(tags.begin(), tags.end(), unwritten) != tags.end()) continue;
    tags.push_back(unwritten);
    added = true;
  }
  const bool whole = store.Size() % kRetiredLineSize == 0;
  if (added || !whole) {
    // Full: the oldest half goes.
    if (tags.size() > kMaxRetiredPasswords)
      tags.erase(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(tags.size() - kMaxRetiredPasswords / 2));
    std::string text;
    for (const std::string& line : tags) text += line + "\n";
    if (::ftruncate(store.Descriptor(), 0) != 0 || !store.WriteAt(0, text.data(), text.size())) {
      error = "The retired passwords cannot be kept in \"" + file.string() + "\": " + std::strerror(errno);
      return false;
    }
  }
  FUnwrittenRetired.clear();
  return true;
}

bool TReplayGuard::IsRetiredLocked(const std::string& tag, bool& retired, std::string& error) {
  retired = std::find(FRetired.begin(), FRetired.end(), tag) != FRetired.end();
  if (retired || FFile.empty()) return true;
  const std::filesystem::path file = RetiredPasswordFile(FFile);
  const TReplayStoreFile store(file, error, kRetiredPasswords);
  std::vector<std::string> tags;
  if (!store.IsOpen() || !ReadRetired(store, tags, error, file)) return false;
  retired = std::find(tags.begin(), tags.end(), tag) != tags.end();
  return true;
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
  // No password serves nothing: the codes of the one before stay, for it
  // to be set again.
  if (password.empty()) return;
  const std::string tag = PasswordTag(password);
  if (tag == FTag) return;
  std::string error;
  // A file that cannot be used now is reported by the next request.
  RetireLocked(FTag, error);
  FTag = tag;
  FKeys.Clear();
  FGeneration.clear();
  FOffset = 0;
  FTakenUp = false;
  FMayStartOverDamaged = true;
  FRetiredInForce = false;
  if (FFile.empty()) {
    IsRetiredLocked(FTag, FRetiredInForce, error);
    return;
  }
  const TReplayStoreFile store(FFile, error);
  if (!store.IsOpen()) return;
  const TReplayStoreFile count(CountFile(FFile), error, kReplyCodeCount);
  if (count.IsOpen()) SyncLocked(store, count, error);
}

bool TReplayGuard::SetFile(const std::filesystem::path& file, std::string& error, bool newPassword) {
  const std::lock_guard<std::mutex> lock(FLock);
  error.clear();
  FFile = file;
  FGeneration.clear();
  FOffset = 0;
  FTakenUp = false;
  FMayStartOverDamaged = newPassword;
  if (FFile.empty() || FTag.empty()) return true;
  const TReplayStoreFile store(FFile, error);
  if (!store.IsOpen()) return false;
  const TReplayStoreFile count(CountFile(FFile), error, kReplyCodeCount);
  if (!count.IsOpen()) return false;
  // A damaged file, a retired password: told by Check and the requests.
  std::string told;
  if (SyncLocked(store, count, told) != TAdmission::Failed) return true;
  error = told;
  return false;
}

std::filesystem::path TReplayGuard::CountFile(const std::filesystem::path& file) {
  return file.parent_path() / "server-reply-code-count";
}

// Empties the file and writes the line of the current password with a new
// generation, so that the other programs take the start over; its count
// starts at none.
bool TReplayGuard::StartOver(const TReplayStoreFile& store, const TReplayStoreFile& count, std::string& error) {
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
  if (!WriteCount(count, FTag, generation, 0)) {
    error = CannotKeep(CountFile(FFile), std::strerror(errno), kReplyCodeCount);
    return false;
  }
  FGeneration = generation;
  FOffset = kHeaderSize;
  return true;
}

// Brings the codes in memory up to the file (opened and locked, with its
// count): takes it up for the current password first (its codes when it
// is this password's, else started over, the password it belonged to
// retired), then reads what other programs added. The count must vouch
// for every code the file ever held under the password.
TReplayGuard::TAdmission TReplayGuard::SyncLocked(const TReplayStoreFile& store, const TReplayStoreFile& countStore,
                                                  std::string& error) {
  if (!RetireLocked({}, error)) return TAdmission::Failed;
  if (FRetiredInForce) {
    error = kRetiredInForceText;
    return TAdmission::Spent;
  }
  std::uint64_t size = store.Size();
  THeader header = ReadHeader(store);
  TCount count = ReadCount(countStore);
  const bool whole = size >= kHeaderSize && (size - kHeaderSize) % kRecordSize == 0;
  if (!FTakenUp) {
    // Every password taken into force is looked up among the retired ones:
    // set back together with its file of codes it would find them as they
    // were before the requests sent under it since.
    bool retired = false;
    if (!IsRetiredLocked(FTag, retired, error)) return TAdmission::Failed;
    if (retired) {
      FRetiredInForce = true;
      error = kRetiredInForceText;
      return TAdmission::Spent;
    }
    if (!header.Valid || header.Tag != FTag) {
      // A damaged or missing file is started over only for a new password.
      if (size > 0 && (!header.Valid || !whole) && !FMayStartOverDamaged) {
        error = DamagedText(FFile);
        return TAdmission::Spent;
      }
      if (size == 0 && !FMayStartOverDamaged) {
        error = "The reply codes of the server password are missing from \"" + FFile.string() +
                "\": which requests ran cannot be told.";
        return TAdmission::Spent;
      }
      // Every password that gives way is retired, and a new one starts the
      // file over: a file of a password neither retired nor new is one
      // whose line was changed.
      if (header.Valid && !FMayStartOverDamaged) {
        error = "The reply codes in \"" + FFile.string() +
                "\" belong to no password the server knows: which requests ran cannot be told.";
        return TAdmission::Spent;
      }
      if (header.Valid && !RetireLocked(header.Tag, error)) return TAdmission::Failed;
      if (!StartOver(store, countStore, error)) return TAdmission::Failed;
      size = kHeaderSize;
      header = ReadHeader(store);
      count = ReadCount(countStore);
    } else if (!whole) {
      error = DamagedText(FFile);
      return TAdmission::Spent;
    }
    FTakenUp = true;
  } else if (size == 0) {
    // Removed or emptied while the program runs: started over only when it
    // held no code (its count says so); else the codes that only the file
    // kept, those the other programs accepted, are lost.
    if (count.State != TCount::TState::Valid || count.Tag != FTag || count.Generation != FGeneration ||
        count.Codes != 0) {
      error = "The reply codes of the server password are missing from \"" + FFile.string() +
              "\": which requests ran cannot be told.";
      return TAdmission::Spent;
    }
    if (!StartOver(store, countStore, error)) return TAdmission::Failed;
    size = kHeaderSize;
    header = ReadHeader(store);
    count = ReadCount(countStore);
  } else if (header.Valid && header.Tag != FTag) {
    // Another start replaced the password (and retired this one): the
    // codes in the file are those of the new one.
    error = "Another start of the program put a new server password in force (\"" + FFile.string() +
            "\" keeps its reply codes): the one before serves no more requests.";
    return TAdmission::Spent;
  }
  // A code cut short may be that of a request that ran: it cannot be told
  // from any other.
  if (!header.Valid || (size - kHeaderSize) % kRecordSize != 0) {
    error = DamagedText(FFile);
    return TAdmission::Spent;
  }
  const std::uint64_t records = (size - kHeaderSize) / kRecordSize;
  if (count.State != TCount::TState::Valid || count.Tag != header.Tag || count.Generation != header.Generation) {
    error = (count.State == TCount::TState::Missing ? "The count of the reply codes is missing from \""
                                                    : "The count of the reply codes in \"") +
            CountFile(FFile).string() + "\"" +
            (count.State == TCount::TState::Missing ? std::string() : std::string(" does not belong to them")) +
            ": which requests ran cannot be told.";
    return TAdmission::Spent;
  }
  if (records < count.Codes) {
    error = "The file \"" + FFile.string() + "\" holds " + std::to_string(records) + " reply codes, fewer than the " +
            std::to_string(count.Codes) +
            " the server accepted (an older copy of it, or one cut short): which requests ran cannot be told.";
    return TAdmission::Spent;
  }
  // Bounded before it is read: the program never notes more.
  if (records > FCapacity) {
    error = "The file \"" + FFile.string() + "\" holds " + std::to_string(records) +
            " reply codes, more than the server notes under one password: which requests ran cannot be told.";
    return TAdmission::Spent;
  }
  if (header.Generation != FGeneration || FOffset > size) {
    // Started over by another program: all of it is new to this one.
    FGeneration = header.Generation;
    FOffset = kHeaderSize;
  }
  std::vector<char> chunk(FOffset < size ? 64 * 1024 : 0);
  while (FOffset < size) {
    const std::size_t read = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - FOffset));
    if (!store.ReadAt(FOffset, chunk.data(), read)) {
      error = "The reply codes cannot be read from \"" + FFile.string() + "\": " + std::strerror(errno);
      return TAdmission::Failed;
    }
    for (std::size_t at = 0; at + kRecordSize <= read; at += kRecordSize) {
      std::uint64_t known = 0;
      std::memcpy(&known, chunk.data() + at, kRecordSize);
      // No code is noted as 0 (KeyOf): zeros are a damage (blocks lost in
      // a crash), where a code that was used may have been.
      if (known == 0) {
        FOffset += at;
        error = DamagedText(FFile);
        return TAdmission::Spent;
      }
      FKeys.Insert(known);
    }
    FOffset += read;
  }
  // More than counted: a program stopped between a code and its count, or
  // one that keeps no count.
  if (records > count.Codes && !WriteCount(countStore, FTag, FGeneration, records)) {
    error = CannotKeep(CountFile(FFile), std::strerror(errno), kReplyCodeCount);
    return TAdmission::Failed;
  }
  if (FKeys.Size() >= FCapacity || records >= FCapacity) return TAdmission::Spent;
  return TAdmission::Admitted;
}

TReplayGuard::TAdmission TReplayGuard::Check(std::string& error) {
  const std::lock_guard<std::mutex> lock(FLock);
  return AdmitLocked(0, error);
}

TReplayGuard::TAdmission TReplayGuard::Admit(std::string_view replyCode, std::string& error) {
  const std::lock_guard<std::mutex> lock(FLock);
  return AdmitLocked(KeyOf(replyCode), error);
}

bool TReplayGuard::WasRetired(const std::string& password) {
  const std::lock_guard<std::mutex> lock(FLock);
  if (password.empty()) return false;
  const std::string tag = PasswordTag(password);
  std::string error;
  bool retired = false;
  // A file that cannot be read fails the requests, which say why.
  return tag != FTag && IsRetiredLocked(tag, retired, error) && retired;
}

bool TReplayGuard::KeepsCodesFor(const std::string& password) {
  const std::lock_guard<std::mutex> lock(FLock);
  if (password.empty() || FFile.empty()) return false;
  const std::string tag = PasswordTag(password);
  std::string error;
  const TReplayStoreFile store(FFile, error);
  if (!store.IsOpen()) return false;
  const THeader header = ReadHeader(store);
  bool retired = false;
  return header.Valid && header.Tag == tag && IsRetiredLocked(tag, retired, error) && !retired;
}

// Key 0: only checks (and takes in what other programs added to the file).
TReplayGuard::TAdmission TReplayGuard::AdmitLocked(std::uint64_t key, std::string& error) {
  error.clear();
  if (FFile.empty()) {
    if (FRetiredInForce) {
      error = kRetiredInForceText;
      return TAdmission::Spent;
    }
    if (key != 0 && FKeys.Contains(key)) return TAdmission::Used;
    if (FKeys.Size() >= FCapacity) return TAdmission::Spent;
    if (key != 0) FKeys.Insert(key);
    return TAdmission::Admitted;
  }
  const TReplayStoreFile store(FFile, error);
  if (!store.IsOpen()) return TAdmission::Failed;
  const TReplayStoreFile count(CountFile(FFile), error, kReplyCodeCount);
  if (!count.IsOpen()) return TAdmission::Failed;
  // A copy is told as a copy also when the password is spent.
  const TAdmission state = SyncLocked(store, count, error);
  if (key != 0 && FKeys.Contains(key) && state != TAdmission::Failed) return TAdmission::Used;
  if (state != TAdmission::Admitted || key == 0) return state;
  const std::uint64_t size = store.Size();
  char record[kRecordSize];
  std::memcpy(record, &key, kRecordSize);
  // The code first, then its count: a program stopped in between leaves a
  // code more than counted, never fewer.
  const bool noted = store.WriteAt(size, record, kRecordSize);
  if (!noted || !WriteCount(count, FTag, FGeneration, (size + kRecordSize - kHeaderSize) / kRecordSize)) {
    error = noted ? CannotKeep(CountFile(FFile), std::strerror(errno), kReplyCodeCount)
                  : CannotKeep(FFile, std::strerror(errno));
    // The request does not run: its code was never accepted. Should the
    // part written stay, the file tells a code cut short (spent).
    ::ftruncate(store.Descriptor(), static_cast<off_t>(size));
    return TAdmission::Failed;
  }
  FKeys.Insert(key);
  FOffset = size + kRecordSize;
  return TAdmission::Admitted;
}

}  // namespace vrk::server
