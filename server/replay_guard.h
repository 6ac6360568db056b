#pragma once
// TReplayGuard: the reply codes of the sealed requests the server accepted
// under its password, so that no request runs twice while the password
// lives. A client makes a new GUID as each request's reply code (the
// envelope takes no other form, envelope.h): a copy of a request carries
// the code of the original, and so does a request whose blocks were
// changed anywhere but under the code.
//
// The codes are kept in a file beside the password (mode 0600, never
// through a link, owned by the user and closed to others), so that they
// outlive the server and the program; every program that serves with the
// same password file shares it. The file starts with a line that names
// its password (by a digest of it: the file is as private as the password
// file) and a generation; then 8 bytes per code (the first bytes of the
// code's SHA-256). Each check locks the file (flock), reads what other
// programs added since, and appends the new code before the request runs.
// A new password starts the file over; the file of another password is
// not used for this one. A program that finds the file started over under
// another password (another start replaced its password, and retired it)
// serves no more requests under its own (Spent; KeepsCodesFor tells the
// host whether to take up the new one).
//
// How many codes the file holds is counted in a second file beside it
// ("server-reply-code-count", the same rules: one line with the password's
// digest, the generation, the count and a check of the line), written
// after each code. A file of codes that holds fewer than its count (an
// older copy put back, one cut by whole codes), whose count is missing or
// names other codes, no longer tells which requests ran: the password is
// spent. What no file beside the password can tell is an older copy of
// the codes and their count put back together, under a password that was
// never replaced since.
//
// The file is bounded: it holds at most Capacity() codes (8 MiB at the
// default). A request that finds it full, or finds it damaged (a line that
// is not the program's, a code cut short: which codes were used can no
// longer be told, and a code cut short may be that of a request that ran),
// is not run: the server then needs a new password, under which none of
// the old requests opens. A file that cannot keep the codes safely (a
// link, a FIFO, another user's, one with a mode other than 0600, one with
// other names) is never replaced by a memory that ends with the program:
// no request is admitted until it is mended. Without a file (tests) the
// codes are kept in memory, with the same bound.
//
// A password, once replaced, is retired: the digests of the retired ones
// are kept in a file beside the codes ("server-retired-passwords", the
// same rules; at most kMaxRetiredPasswords, the oldest half forgotten when
// it is full), so that a password set back (a restored password file, the
// old text typed again) never comes back into force with an empty memory
// of its codes: WasRetired() tells the window, and a guard whose password
// is a retired one admits nothing (Spent, so that the server makes a new
// one). The list is looked up for every password the guard takes into
// force, also when the file of codes names it. A list larger than the
// program writes is not read: which passwords were retired can no longer
// be told, and nothing is admitted (Failed) until it is removed.
//
// Thread-safe: the check and the note are one step, so of two copies sent
// at once one passes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::server {

class TReplayStoreFile;

class TReplayGuard {
 public:
  static constexpr std::size_t kDefaultCapacity = std::size_t(1) << 20;
  static constexpr std::size_t kMaxRetiredPasswords = std::size_t(1) << 16;

  enum class TAdmission {
    // The code is new: noted; the request may run.
    Admitted,
    // The code was accepted before: a copy.
    Used,
    // No room for another code (or the file no longer tells which codes
    // were used): the password is spent.
    Spent,
    // The file cannot be used ("error" says why, and how to mend it).
    Failed,
  };

  TReplayGuard() = default;
  TReplayGuard(const TReplayGuard&) = delete;
  TReplayGuard& operator=(const TReplayGuard&) = delete;

  // The password the codes belong to. A new one retires the one before,
  // forgets the codes and starts the file over; the same one again changes
  // nothing. An empty one (no password: nothing is served) changes nothing
  // either: the one before may be set again with its codes.
  void SetPassword(const std::string& password);
  // Keeps the codes in "file" ("" : in memory only) and takes over those
  // it holds for the current password; false with the reason when the file
  // cannot be used. The guard keeps the file all the same: it admits
  // nothing until the file can be used (Failed). Unless "newPassword" (a
  // password made now, under which nothing was sent), a file that is
  // damaged, or empty or missing, spends the password.
  bool SetFile(const std::filesystem::path& file, std::string& error, bool newPassword = false);
  const std::filesystem::path& File() const { return FFile; }
  // The file of retired passwords beside "file".
  static std::filesystem::path RetiredPasswordFile(const std::filesystem::path& file);
  // The file of the count of the codes in "file", beside it.
  static std::filesystem::path CountFile(const std::filesystem::path& file);

  // Whether requests may be admitted now, as Admit would answer for a new
  // code, without noting one: Failed when the file cannot be used, Spent
  // when it is damaged or full or the password is a retired one ("error"
  // says why).
  TAdmission Check(std::string& error);
  // Checks and notes the reply code of a request that opened.
  TAdmission Admit(std::string_view replyCode, std::string& error);
  // Whether "password" was in force before and has been replaced (in this
  // program, or by any program that kept its codes in the same file).
  bool WasRetired(const std::string& password);
  // Whether the file of codes is kept for "password" now (another start
  // put it in force) and it was never retired: a guard spent because the
  // file was started over under another password may take that one up.
  bool KeepsCodesFor(const std::string& password);

  // The most codes kept for one password.
  std::size_t Capacity() const;
  void SetCapacity(std::size_t capacity);
  // The codes known now.
  std::size_t Count() const;

 private:
  // A set of 64-bit keys by open addressing (0 marks a free slot).
  class TKeySet {
   public:
    bool Contains(std::uint64_t key) const;
    void Insert(std::uint64_t key);
    void Clear();
    std::size_t Size() const { return FSize; }

   private:
    std::vector<std::uint64_t> FSlots;
    std::size_t FSize = 0;
  };

  TAdmission AdmitLocked(std::uint64_t key, std::string& error);
  TAdmission SyncLocked(const TReplayStoreFile& store, const TReplayStoreFile& count, std::string& error);
  bool StartOver(const TReplayStoreFile& store, const TReplayStoreFile& count, std::string& error);
  bool RetireLocked(const std::string& tag, std::string& error);
  bool IsRetiredLocked(const std::string& tag, bool& retired, std::string& error);

  mutable std::mutex FLock;
  std::string FTag;
  std::filesystem::path FFile;
  std::string FGeneration;
  std::uint64_t FOffset = 0;
  std::size_t FCapacity = kDefaultCapacity;
  TKeySet FKeys;
  // Whether the file was taken up for the current password (its codes
  // read, or the file started over for it).
  bool FTakenUp = false;
  // A damaged or missing file may be started over: the password is new, so
  // none of the old requests opens under it.
  bool FMayStartOverDamaged = false;
  // The current password is a retired one.
  bool FRetiredInForce = false;
  // The tags retired by this guard, and those not yet written to the file.
  std::vector<std::string> FRetired;
  std::vector<std::string> FUnwrittenRetired;
};

}  // namespace vrk::server
