#pragma once
// GUID identities and the identity register.
//
// TUniqueID is the 16-byte GUID that identifies an object independently of
// its name; the all-zero value (TUniqueID{} or EmptyUniqueID()) means "no
// identity". Its text form is the registry form with braces,
// "{D1-D2-D3-D4a-D4b}" in hexadecimal, D1..D3 stored little-endian in the 16
// bytes (the memory layout of the platform GUID record).
//
// TUniqueIDRegister maps GUIDs to objects; any thread may use it. The table
// has 2^20 buckets (a GUID's bucket is the low 20 bits of its first eight
// bytes read little-endian) guarded by 256 striped reader/writer locks. The
// buckets are allocated a page of 16 at a time, when the first GUID of the
// page is added, so a register that holds few objects stays small: random
// GUIDs seldom share a page, and all 2^20 empty buckets would take 24 MB
// (a few thousand objects took nearly all of that with pages of 1024).
// GlobalUniqueIDRegister() is the register of objects without a manager and
// of managers made without a register; it exists between the object-model
// unit's initialise and finalise steps.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::objectmodel {

struct TUniqueID {
  std::array<std::uint8_t, 16> Bytes{};

  // The GUID fields of the platform record, from the little-endian bytes.
  std::uint32_t D1() const;
  std::uint16_t D2() const;
  std::uint16_t D3() const;
  std::uint8_t D4(int index) const { return Bytes[8 + index]; }

  // A new random GUID (version 4, RFC 4122 variant) from the OS random
  // source; raises EVrkException "CoCreateGuid failed!" when that fails.
  static TUniqueID Make();
  // -1, 0 or 1: D1, D2, D3 unsigned, then the eight D4 bytes in order.
  static int Compare(const TUniqueID& a, const TUniqueID& b);
  static bool SameIDs(const TUniqueID& a, const TUniqueID& b) { return Compare(a, b) == 0; }
  bool SameAs(const TUniqueID& other) const { return SameIDs(*this, other); }
  bool IsEmpty() const;

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
  std::string AsText() const;
  std::string AsTextNoBraces() const;
  // Parses the text form in upper or lower case; braces are added when the
  // text holds no "{". Malformed text raises EUniqueIDFormatError naming it.
  static TUniqueID FromText(std::string_view text);

  friend bool operator==(const TUniqueID& a, const TUniqueID& b) { return a.Bytes == b.Bytes; }
  friend bool operator!=(const TUniqueID& a, const TUniqueID& b) { return !(a == b); }
  friend bool operator<(const TUniqueID& a, const TUniqueID& b) { return Compare(a, b) < 0; }
};

const TUniqueID& EmptyUniqueID();

struct TUniqueIDHash {
  std::size_t operator()(const TUniqueID& id) const;
};

// Sizes of the register; CheckRegisterSizes raises the first failing check
// ("Number of locks must be a power of 2", "Number of buckets should be
// divisible by number of locks", "Number of buckets must be a power of 2",
// "Too many locks given the number of buckets").
inline constexpr int kUniqueIDRegisterLocks = 256;
inline constexpr int kUniqueIDRegisterBuckets = 1 << 20;
void CheckRegisterSizes(int lockCount, int bucketCount);

// Thread-safe map from GUID to object. The objects are not owned.
class TUniqueIDRegister {
 public:
  TUniqueIDRegister();
  ~TUniqueIDRegister();
  TUniqueIDRegister(const TUniqueIDRegister&) = delete;
  TUniqueIDRegister& operator=(const TUniqueIDRegister&) = delete;

  // Draws a new GUID, registers the object under it and returns it.
  TUniqueID Add(void* object);
  // Appends the pair to the GUID's bucket (no duplicate check unless
  // DebugMode, which raises EUniqueIDError).
  void Add(void* object, const TUniqueID& id);
  // Removes every entry with that GUID; nothing when absent.
  void Delete(const TUniqueID& id);
  // The object of the first entry with that GUID; nil for the empty GUID or
  // when absent.
  void* Get(const TUniqueID& id) const;
  bool HasID(const TUniqueID& id) const;
  bool HasID(std::string_view idText) const { return HasID(TUniqueID::FromText(idText)); }
  // Takes all stripes without waiting on any while holding another, then
  // empties the table.
  void Clear();
  // Sum of the bucket lengths, each read under its own lock.
  int Count() const;
  // Dump of the non-empty buckets ("\r\nTable entry %.5d: %d items" and one
  // "\r\n    {GUID}" per entry), trimmed.
  std::string AsText() const;
  // Writes AsText to the file; nothing for an empty name.
  void SaveToFile(const std::string& fileName) const;

  bool DebugMode() const { return FDebugMode; }
  void SetDebugMode(bool value) { FDebugMode = value; }

  static int BucketOf(const TUniqueID& id);
  // Pages of buckets allocated so far (for tests and memory checks).
  int AllocatedPageCount() const;
  // Consecutive buckets that share a page.
  static constexpr int kBucketsPerPage = 16;

 private:
  struct TEntry {
    TUniqueID ID;
    void* Object;
  };
  using TBucket = std::vector<TEntry>;
  static constexpr int kPageCount = kUniqueIDRegisterBuckets / kBucketsPerPage;
  struct TPage {
    std::array<TBucket, kBucketsPerPage> Buckets;
  };
  // The bucket, nil when its page does not exist yet. Call with the
  // bucket's stripe held.
  const TBucket* FindBucket(int bucket) const;
  // The bucket, allocating its page on first use. Call with the bucket's
  // stripe held (exclusively).
  TBucket& BucketForWriting(int bucket);
  void* GetUnlocked(int bucket, const TUniqueID& id) const;
  void CheckBucketNoDuplicates(int bucket) const;
  void FreePages();

  // Buckets of different stripes share a page, so a page is published with a
  // compare-and-swap: two writers of one new page keep the first one.
  std::unique_ptr<std::atomic<TPage*>[]> FPages;
  mutable std::unique_ptr<std::shared_mutex[]> FLocks;
  bool FDebugMode = false;
};

// The process-wide register; raises EVrkException when the unit is not
// initialised.
TUniqueIDRegister& GlobalUniqueIDRegister();
// Unit steps (called by the object-model unit).
void CreateGlobalUniqueIDRegister();
void FreeGlobalUniqueIDRegister();

// An ordered list of GUID values.
class TUniqueIDList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  int Add(const TUniqueID& id);
  void Insert(int index, const TUniqueID& id);
  void Put(int index, const TUniqueID& id);
  // Bounds-checked; the error (runtime::EIndexOutOfBounds) names the index.
  TUniqueID Get(int index) const;
  TUniqueID First() const { return Get(0); }
  TUniqueID Last() const { return Get(Count() - 1); }
  void Delete(int index);
  int IndexOf(const TUniqueID& id) const;
  int Remove(const TUniqueID& id);
  void Clear() { FItems.clear(); }
  void Sort();
  const std::vector<TUniqueID>& Items() const { return FItems; }

 private:
  void CheckIndex(int index, bool allowEnd) const;
  std::vector<TUniqueID> FItems;
};

}  // namespace vrk::objectmodel
