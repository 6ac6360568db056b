/*
 * Creates, compares, prints and parses 16-byte GUIDs, and keeps a register that maps them to
 * object pointers. The register spreads GUIDs over buckets by their low bits; buckets sit in pages
 * created on first write, and each bucket is guarded by one of a smaller set of shared locks.
 * Lookups take that lock shared, changes take it exclusively, and Clear needs all of them before
 * it frees the pages. One global register must be created before use and freed at the end. A plain
 * index-checked list of GUIDs, with no locking, completes the unit.
 */
#include "objectmodel/unique_id.h"

#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "objectmodel/errors.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

// The first three fields are stored little-endian: bytes 78 56 34 12 give 0x12345678. The casts
// come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t TUniqueID::D1() const {
  return static_cast<std::uint32_t>(Bytes[0]) | (static_cast<std::uint32_t>(Bytes[1]) << 8) |
         (static_cast<std::uint32_t>(Bytes[2]) << 16) | (static_cast<std::uint32_t>(Bytes[3]) << 24);
}
std::uint16_t TUniqueID::D2() const { return static_cast<std::uint16_t>(Bytes[4] | (Bytes[5] << 8)); }
std::uint16_t TUniqueID::D3() const { return static_cast<std::uint16_t>(Bytes[6] | (Bytes[7] << 8)); }

namespace {
// Random bytes from the OS source, fetched a page at a time per thread so
// that mass creation of objects does not pay one system call per GUID.
void FillRandom(std::uint8_t* target, std::size_t count) {
  thread_local std::array<std::uint8_t, 4096> buffer;
  // Counts the unused bytes, which are the tail of the buffer. It starts at 0, so a thread's first
  // call fills the buffer.
  thread_local std::size_t available = 0;
  while (count > 0) {
    if (available == 0) {
      std::size_t filled = 0;
      while (filled < buffer.size()) {
        // The call may return fewer bytes than asked for or be interrupted by a signal, so the
        // loop goes on until the page is full. If it raises, "available" is still 0 and the next
        // call starts a new fill.
        const ssize_t n = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
        if (n < 0) {
          if (errno == EINTR) continue;
          throw EVrkException("CoCreateGuid failed!");
        }
        filled += static_cast<std::size_t>(n);
      }
      available = buffer.size();
    }
    const std::size_t take = std::min(count, available);
    // The unused part begins at size minus available. After one GUID, 4080 bytes remain and the
    // next starts at offset 16; a full page serves 256 GUIDs.
    std::copy_n(buffer.data() + buffer.size() - available, take, target);
    // Used bytes are wiped so that no identity can be drawn twice.
    std::fill_n(buffer.data() + buffer.size() - available, take, std::uint8_t{0});
    available -= take;
    target += take;
    count -= take;
  }
}
}  // namespace

TUniqueID TUniqueID::Make() {
  TUniqueID id;
  FillRandom(id.Bytes.data(), id.Bytes.size());
  // Version 4 in the high nibble of D3, RFC 4122 variant in D4[0].
  id.Bytes[7] = static_cast<std::uint8_t>((id.Bytes[7] & 0x0F) | 0x40);
  // The masks keep the other bits random: 0xAB in byte 7 becomes 0x4B, and 0xFF in byte 8 becomes
  // 0xBF.
  id.Bytes[8] = static_cast<std::uint8_t>((id.Bytes[8] & 0x3F) | 0x80);
  return id;
}

// Compares field values, not stored bytes: 00 01 00 00 is 256 as D1 and sorts after 01 00 00 00,
// which is 1. This matches the order of the texts from AsText.
int TUniqueID::Compare(const TUniqueID& a, const TUniqueID& b) {
  // Returns -1, 0 or 1 by comparison, as a subtraction of unsigned values could wrap.
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (int c = sign(a.D1(), b.D1())) return c;
  if (int c = sign(a.D2(), b.D2())) return c;
  if (int c = sign(a.D3(), b.D3())) return c;
  for (int i = 0; i < 8; ++i) {
    if (int c = sign(a.D4(i), b.D4(i))) return c;
  }
  return 0;
}

bool TUniqueID::IsEmpty() const {
  return std::all_of(Bytes.begin(), Bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string TUniqueID::AsText() const {
  // The text takes 38 characters plus the terminating zero.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1(), D2(), D3(), D4(0),
                D4(1), D4(2), D4(3), D4(4), D4(5), D4(6), D4(7));
  return buffer;
}

std::string TUniqueID::AsTextNoBraces() const {
  std::string text = AsText();
  return text.substr(1, text.size() - 2);
}

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Accepts the text with or without braces and in either letter case. Anything else raises
// EUniqueIDFormatError, quoting the text as it was passed in.
TUniqueID TUniqueID::FromText(std::string_view text) {
  std::string braced(text);
  if (braced.find('{') == std::string::npos) braced = "{" + braced + "}";
  // Declared to return a TUniqueID, though it always raises, so that callers can write "return
  // fail()".
  auto fail = [&]() -> TUniqueID {
    throw EUniqueIDFormatError("'" + std::string(text) + "' is not a valid GUID value");
  };
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: 38 characters.
  if (braced.size() != 38 || braced.front() != '{' || braced.back() != '}') return fail();
  static const int kDashes[] = {9, 14, 19, 24};
  for (int dash : kDashes) {
    if (braced[dash] != '-') return fail();
  }
  std::uint8_t digits[16];
  int count = 0;
  // Reads two digits per round: the body steps over the second one and the loop header over the
  // first. The bound on "low" keeps the closing brace from being read as a digit, and a dash
  // inside a pair fails because HexValue gives -1.
  for (std::size_t i = 1; i + 1 < braced.size(); ++i) {
    if (braced[i] == '-' && (i == 9 || i == 14 || i == 19 || i == 24)) continue;
    const int high = HexValue(braced[i]);
    const int low = i + 1 < braced.size() - 1 ? HexValue(braced[i + 1]) : -1;
    if (high < 0 || low < 0 || count >= 16) return fail();
    digits[count++] = static_cast<std::uint8_t>(high * 16 + low);
    ++i;
  }
  if (count != 16) return fail();
  TUniqueID id;
  // D1, D2, D3 are written big-endian in the text and stored little-endian.
  id.Bytes[0] = digits[3];
  // For a text starting with 12345678, digits holds 12 34 56 78 and the stored bytes become 78 56
  // 34 12, which D1 reads back as 0x12345678.
  id.Bytes[1] = digits[2];
  id.Bytes[2] = digits[1];
  id.Bytes[3] = digits[0];
  id.Bytes[4] = digits[5];
  id.Bytes[5] = digits[4];
  id.Bytes[6] = digits[7];
  id.Bytes[7] = digits[6];
  for (int i = 8; i < 16; ++i) id.Bytes[i] = digits[i];
  return id;
}

const TUniqueID& EmptyUniqueID() {
  static const TUniqueID empty;
  return empty;
}

std::size_t TUniqueIDHash::operator()(const TUniqueID& id) const {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  for (int i = 0; i < 8; ++i) a |= static_cast<std::uint64_t>(id.Bytes[i]) << (8 * i);
  for (int i = 0; i < 8; ++i) b |= static_cast<std::uint64_t>(id.Bytes[8 + i]) << (8 * i);
  // Without the multiplication, a GUID with two equal halves would hash to 0, and swapping the
  // halves would not change the hash.
  return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
}

namespace {
// Tests 1 up to 2 to the power of 29; zero, negative and larger values give false.
bool IsPowerOfTwo(int value) {
  for (int i = 0; i <= 29; ++i) {
    if (value == (1 << i)) return true;
  }
  return false;
}
}  // namespace

// BucketOf masks with the bucket count minus 1, which reaches every bucket just for a power of
// two: 64 buckets give the mask 63. Divisibility gives each lock the same number of buckets.
void CheckRegisterSizes(int lockCount, int bucketCount) {
  if (!IsPowerOfTwo(lockCount)) throw EVrkException("Number of locks must be a power of 2");
  if (lockCount == 0 || bucketCount % lockCount != 0) {
    throw EVrkException("Number of buckets should be divisible by number of locks");
  }
  if (!IsPowerOfTwo(bucketCount)) throw EVrkException("Number of buckets must be a power of 2");
  if (bucketCount < lockCount) throw EVrkException("Too many locks given the number of buckets");
}

TUniqueIDRegister::TUniqueIDRegister()
    : FPages(new std::atomic<TPage*>[kPageCount]), FLocks(new std::shared_mutex[kUniqueIDRegisterLocks]) {
  // Relaxed order is enough, as no other thread can know the register while it is being
  // constructed.
  for (int i = 0; i < kPageCount; ++i) FPages[i].store(nullptr, std::memory_order_relaxed);
}

TUniqueIDRegister::~TUniqueIDRegister() { FreePages(); }

// The caller must make sure that no one is using a bucket: Clear holds every lock, and the
// destructor relies on its owner. Deleting a null page does nothing.
void TUniqueIDRegister::FreePages() {
  for (int i = 0; i < kPageCount; ++i) delete FPages[i].exchange(nullptr, std::memory_order_acq_rel);
}

int TUniqueIDRegister::AllocatedPageCount() const {
  int count = 0;
  for (int i = 0; i < kPageCount; ++i) {
    if (FPages[i].load(std::memory_order_acquire) != nullptr) ++count;
  }
  return count;
}

// Uses the low bits of the first eight bytes, which are random in a GUID from Make.
int TUniqueIDRegister::BucketOf(const TUniqueID& id) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(id.Bytes[i]) << (8 * i);
  return static_cast<int>(value & static_cast<std::uint64_t>(kUniqueIDRegisterBuckets - 1));
}

// Returns null for a page not yet created, which callers treat as an empty bucket. The bucket's
// lock must be held while the result is in use.
const TUniqueIDRegister::TBucket* TUniqueIDRegister::FindBucket(int bucket) const {
  const TPage* page = FPages[bucket / kBucketsPerPage].load(std::memory_order_acquire);
  return page != nullptr ? &page->Buckets[bucket % kBucketsPerPage] : nullptr;
}

// The caller holds the bucket's lock exclusively, but a page spans buckets of several locks, so
// its creation can still race.
TUniqueIDRegister::TBucket& TUniqueIDRegister::BucketForWriting(int bucket) {
  std::atomic<TPage*>& slot = FPages[bucket / kBucketsPerPage];
  TPage* page = slot.load(std::memory_order_acquire);
  if (page == nullptr) {
    auto fresh = std::make_unique<TPage>();
    // Another stripe's writer may publish the page first; then use its page.
    if (slot.compare_exchange_strong(page, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
      page = fresh.release();
    }
  }
  return page->Buckets[bucket % kBucketsPerPage];
}

TUniqueID TUniqueIDRegister::Add(void* object) {
  const TUniqueID id = TUniqueID::Make();
  Add(object, id);
  return id;
}

// Expects the caller to hold the bucket's lock. Null can mean no page, no such ID or an entry
// stored with a null object.
void* TUniqueIDRegister::GetUnlocked(int bucket, const TUniqueID& id) const {
  const TBucket* entries = FindBucket(bucket);
  if (entries == nullptr) return nullptr;
  for (const TEntry& entry : *entries) {
    if (entry.ID == id) return entry.Object;
  }
  return nullptr;
}

void TUniqueIDRegister::CheckBucketNoDuplicates(int bucket) const {
  const TBucket* entries = FindBucket(bucket);
  if (entries == nullptr) return;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    for (std::size_t j = i + 1; j < entries->size(); ++j) {
      if ((*entries)[i].ID == (*entries)[j].ID) {
        throw EUniqueIDError(VrkFormat("Found duplicate UniqueID at table index %d, positions %d and %d", bucket,
                                       static_cast<int>(i), static_cast<int>(j)));
      }
    }
  }
}

void TUniqueIDRegister::Add(void* object, const TUniqueID& id) {
  const int bucket = BucketOf(id);
  std::unique_lock lock(FLocks[bucket % kUniqueIDRegisterLocks]);
  TBucket& entries = BucketForWriting(bucket);
  // The search for an existing ID is made in debug mode alone. Otherwise the entry is simply
  // appended, and lookups return the earliest one with that ID.
  if (FDebugMode) {
    for (const TEntry& entry : entries) {
      if (entry.ID == id) {
        throw EUniqueIDError(
            VrkFormat("Cannot add the same object twice at table index %d: %s", bucket, id.AsText().c_str()));
      }
    }
  }
  entries.push_back(TEntry{id, object});
  if (FDebugMode) {
    // The checks search the bucket directly: the write lock is held.
    if (GetUnlocked(bucket, id) != object) {
      throw EUniqueIDError("Did not find just added object: " + id.AsText());
    }
    CheckBucketNoDuplicates(bucket);
  }
}

void TUniqueIDRegister::Delete(const TUniqueID& id) {
  const int bucket = BucketOf(id);
  std::unique_lock lock(FLocks[bucket % kUniqueIDRegisterLocks]);
  // Deleting from a page that does not exist must not create it.
  if (FindBucket(bucket) == nullptr) return;
  TBucket& entries = BucketForWriting(bucket);
  // Removes all entries with this ID; an unknown ID changes nothing.
  entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const TEntry& e) { return e.ID == id; }),
                entries.end());
  if (FDebugMode) {
    if (GetUnlocked(bucket, id) != nullptr) throw EUniqueIDError("Should have deleted " + id.AsText());
    CheckBucketNoDuplicates(bucket);
  }
}

// The lock is released on return and the register does not own the object, so the caller must see
// to it that the object stays alive.
void* TUniqueIDRegister::Get(const TUniqueID& id) const {
  if (id.IsEmpty()) return nullptr;
  const int bucket = BucketOf(id);
  std::shared_lock lock(FLocks[bucket % kUniqueIDRegisterLocks]);
  return GetUnlocked(bucket, id);
}

// Unlike Get, this also finds an entry whose object is null and does not rule out the empty ID
// beforehand.
bool TUniqueIDRegister::HasID(const TUniqueID& id) const {
  const int bucket = BucketOf(id);
  std::shared_lock lock(FLocks[bucket % kUniqueIDRegisterLocks]);
  const TBucket* entries = FindBucket(bucket);
  if (entries == nullptr) return false;
  for (const TEntry& entry : *entries) {
    if (entry.ID == id) return true;
  }
  return false;
}

void TUniqueIDRegister::Clear() {
  // Take every stripe without waiting while holding another: on a miss,
  // release what is held (in reverse) and start the round again.
  for (;;) {
    int taken = 0;
    while (taken < kUniqueIDRegisterLocks && FLocks[taken].try_lock()) ++taken;
    if (taken == kUniqueIDRegisterLocks) break;
    // Here "taken" is the index of the lock that was missed: with 3, locks 0 to 2 are held and
    // released as 2, 1, 0.
    for (int i = taken - 1; i >= 0; --i) FLocks[i].unlock();
  }
  struct TReleaseAll {
    std::shared_mutex* locks;
    ~TReleaseAll() {
      for (int i = kUniqueIDRegisterLocks - 1; i >= 0; --i) locks[i].unlock();
    }
  } release{FLocks.get()};
  // With every stripe held no one is inside a bucket, so the pages can go.
  FreePages();
}

// Locks one bucket at a time, so changes made by other threads during the walk may or may not be
// counted.
int TUniqueIDRegister::Count() const {
  int count = 0;
  for (int bucket = 0; bucket < kUniqueIDRegisterBuckets; ++bucket) {
    // Buckets of a page that does not exist are empty.
    if (bucket % kBucketsPerPage == 0 && FPages[bucket / kBucketsPerPage].load(std::memory_order_acquire) == nullptr) {
      // Moves to the last bucket of the missing page; the loop's own increment then reaches the
      // first bucket of the next one.
      bucket += kBucketsPerPage - 1;
      continue;
    }
    std::shared_lock lock(FLocks[bucket % kUniqueIDRegisterLocks]);
    if (const TBucket* entries = FindBucket(bucket)) count += static_cast<int>(entries->size());
  }
  return count;
}

std::string TUniqueIDRegister::AsText() const {
  std::string text;
  for (int bucket = 0; bucket < kUniqueIDRegisterBuckets; ++bucket) {
    if (bucket % kBucketsPerPage == 0 && FPages[bucket / kBucketsPerPage].load(std::memory_order_acquire) == nullptr) {
      bucket += kBucketsPerPage - 1;
      continue;
    }
    std::shared_lock lock(FLocks[bucket % kUniqueIDRegisterLocks]);
    const TBucket* entries = FindBucket(bucket);
    if (entries == nullptr || entries->empty()) continue;
    text += VrkFormat("\r\nTable entry %.5d: %d items", bucket, static_cast<int>(entries->size()));
    for (const TEntry& entry : *entries) text += "\r\n    " + entry.ID.AsText();
  }
  // Each block starts with a line break, so the first is trimmed off. A register without entries
  // gives an empty string.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

void TUniqueIDRegister::SaveToFile(const std::string& fileName) const {
  if (fileName.empty()) return;
  // Replaces an existing file. Binary mode writes the line breaks from AsText unchanged.
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EVrkException("Cannot create file \"" + fileName + "\"");
  file << AsText();
  if (!file) throw EVrkException("Cannot write file \"" + fileName + "\"");
}

namespace {
std::unique_ptr<TUniqueIDRegister>& GlobalRegisterSlot() {
  static std::unique_ptr<TUniqueIDRegister> slot;
  return slot;
}
}  // namespace

TUniqueIDRegister& GlobalUniqueIDRegister() {
  auto& slot = GlobalRegisterSlot();
  // Raised before CreateGlobalUniqueIDRegister and again after FreeGlobalUniqueIDRegister. The
  // slot itself has no lock, so both belong where no other thread uses the register.
  if (!slot) throw EVrkException("The global GUID register does not exist: the object-model unit is not initialised");
  return *slot;
}

void CreateGlobalUniqueIDRegister() {
  CheckRegisterSizes(kUniqueIDRegisterLocks, kUniqueIDRegisterBuckets);
  // Replaces and destroys an earlier register, which makes references to it invalid.
  GlobalRegisterSlot() = std::make_unique<TUniqueIDRegister>();
}

void FreeGlobalUniqueIDRegister() { GlobalRegisterSlot().reset(); }

// --- TUniqueIDList ---

void TUniqueIDList::CheckIndex(int index, bool allowEnd) const {
  // With three items, Insert accepts 0 to 3, where 3 appends, and the other methods accept 0 to 2.
  // In an empty list just Insert at 0 passes.
  const int limit = allowEnd ? Count() : Count() - 1;
  if (index < 0 || index > limit) {
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  }
}

int TUniqueIDList::Add(const TUniqueID& id) {
  FItems.push_back(id);
  return Count() - 1;
}

void TUniqueIDList::Insert(int index, const TUniqueID& id) {
  CheckIndex(index, true);
  FItems.insert(FItems.begin() + index, id);
}

void TUniqueIDList::Put(int index, const TUniqueID& id) {
  CheckIndex(index, false);
  FItems[index] = id;
}

TUniqueID TUniqueIDList::Get(int index) const {
  CheckIndex(index, false);
  return FItems[index];
}

void TUniqueIDList::Delete(int index) {
  CheckIndex(index, false);
  FItems.erase(FItems.begin() + index);
}

int TUniqueIDList::IndexOf(const TUniqueID& id) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].SameAs(id)) return i;
  }
  return -1;
}

// Removes the first match and leaves later duplicates in place. Returns the index it had, or -1 if
// the ID was not found.
int TUniqueIDList::Remove(const TUniqueID& id) {
  const int index = IndexOf(id);
  if (index >= 0) Delete(index);
  return index;
}

void TUniqueIDList::Sort() {
  // Sorts by field values, so the list ends up in the order of the printed GUIDs.
  std::sort(FItems.begin(), FItems.end(),
            [](const TUniqueID& a, const TUniqueID& b) { return TUniqueID::Compare(a, b) < 0; });
}

}  // namespace vrk::objectmodel
