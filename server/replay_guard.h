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
// not used for this one.
//
// The file is bounded: it holds at most Capacity() codes (8 MiB at the
// default). A request that finds it full, or finds it damaged (so that it
// no longer tells which codes were used), is not run: the server then
// needs a new password, under which none of the old requests opens.
// Without a file (tests, a password kept for one session only) the codes
// are kept in memory, with the same bound.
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

  enum class TAdmission {
    // The code is new: noted; the request may run.
    Admitted,
    // The code was accepted before: a copy.
    Used,
    // No room for another code (or the file no longer tells which codes
    // were used): the password is spent.
    Spent,
    // The file cannot be used ("error" says why).
    Failed,
  };

  TReplayGuard() = default;
  TReplayGuard(const TReplayGuard&) = delete;
  TReplayGuard& operator=(const TReplayGuard&) = delete;

  // The password the codes belong to. A new one forgets the codes and
  // starts the file over; the same one again changes nothing.
  void SetPassword(const std::string& password);
  // Keeps the codes in "file" ("" : in memory only) and takes over those
  // it holds for the current password; false with the reason when the file
  // cannot be used (the codes are then kept in memory only).
  bool SetFile(const std::filesystem::path& file, std::string& error);
  const std::filesystem::path& File() const { return FFile; }

  // Checks and notes the reply code of a request that opened.
  TAdmission Admit(std::string_view replyCode, std::string& error);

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
  bool StartOver(const TReplayStoreFile& store, std::string& error);
  bool ResetFileLocked(std::string& error, bool overDamaged);

  mutable std::mutex FLock;
  std::string FTag;
  std::filesystem::path FFile;
  std::string FGeneration;
  std::uint64_t FOffset = 0;
  std::size_t FCapacity = kDefaultCapacity;
  TKeySet FKeys;
};

}  // namespace vrk::server
