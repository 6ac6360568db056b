/*
 * Implements a list of 32-bit integers, each with an attached object pointer, and a list that owns
 * TID objects. In the integer list nearly all insertions pass through InsertItem, and changes are
 * framed by a changing and a changed notification that an update counter can hold back. While its
 * sorted flag is set, lookups use binary search and positions are chosen by value. The TID list
 * works lazily instead: its changes clear the sorted flag, and searches stay linear until ReIndex
 * sorts again.
 */
#include "objectmodel/id_list.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "objectmodel/errors.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

namespace {
[[noreturn]] void RaiseIndexError(int index) { throw EListError(VrkFormat("List index out of bounds (%d)", index)); }
[[noreturn]] void RaiseSortedError() { throw EListError("Operation not allowed on sorted list"); }
}  // namespace

// With the handlers gone, no notification can reach them with a list that is being destroyed.
TVrkIntegerList::~TVrkIntegerList() {
  FOnChange = nullptr;
  FOnChanging = nullptr;
}

void TVrkIntegerList::NotifyChanged() {
  if (FUpdateCount == 0 && FOnChange) FOnChange(this);
}

void TVrkIntegerList::NotifyChanging() {
  if (FUpdateCount == 0 && FOnChanging) FOnChanging(this);
}

void TVrkIntegerList::UpdateStateChanged(bool updating) {
  if (updating) {
    NotifyChanging();
  } else {
    NotifyChanged();
  }
}

// The notification comes before the count rises, because NotifyChanging is silent while the count
// is not 0. EndUpdate lowers the count first for the same reason. Nested calls taking the count 0,
// 1, 2, 1, 0 thus give one changing and one changed call.
void TVrkIntegerList::BeginUpdate() {
  if (FUpdateCount == 0) UpdateStateChanged(true);
  ++FUpdateCount;
}

void TVrkIntegerList::EndUpdate() {
  --FUpdateCount;
  if (FUpdateCount == 0) UpdateStateChanged(false);
}

void TVrkIntegerList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
}

// The capacity may not fall below the items held. FCapacity is the list's own figure; reserve()
// never shrinks the vector, so lowering the capacity releases no memory.
void TVrkIntegerList::SetCapacity(int value) {
  if (value < Count() || value > kMaxItems) {
    throw EListError(VrkFormat("List capacity out of bounds (%d)", value));
  }
  FCapacity = value;
  FItems.reserve(static_cast<std::size_t>(value));
}

// From empty the capacity runs 4, 8, 12, 28, 44, 60, 76, 95: steps of 4 up to 8, of 16 up to 64,
// then a quarter. InsertItem has already refused a full list, so the cap at kMaxItems still leaves
// room for one item.
void TVrkIntegerList::Grow() {
  int delta;
  if (FCapacity > 64) {
    delta = FCapacity / 4;
  } else if (FCapacity > 8) {
    delta = 16;
  } else {
    delta = 4;
  }
  SetCapacity(std::min(FCapacity + delta, kMaxItems));
}

void TVrkIntegerList::SetSorted(bool value) {
  if (value == FSorted) return;
  // Sort must run before the flag is set, as it returns at once on a list marked sorted. Turning
  // the flag off leaves the items where they are.
  if (value) Sort();
  FSorted = value;
}

std::int32_t TVrkIntegerList::Get(int index) const {
  // Raises EVrkException here, whereas the other accessors raise EListError through CheckIndex;
  // handlers that tell the two apart depend on it.
  if (index < 0 || index >= Count()) throw EVrkException(VrkFormat("Invalid list index: %d", index));
  return FItems[index].Value;
}

void* TVrkIntegerList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[index].Object;
}

void TVrkIntegerList::Put(int index, std::int32_t value) {
  // A new value could break the order that binary search relies on. PutObject has no such test,
  // since objects play no part in the order.
  if (FSorted) RaiseSortedError();
  CheckIndex(index);
  NotifyChanging();
  FItems[index].Value = value;
  NotifyChanged();
}

void TVrkIntegerList::PutObject(int index, void* object) {
  CheckIndex(index);
  NotifyChanging();
  FItems[index].Object = object;
  NotifyChanged();
}

// Checks neither the index nor the order; that is left to the callers. The size test stands before
// the first notification, so a refused insertion is not announced.
void TVrkIntegerList::InsertItem(int index, std::int32_t value, void* object) {
  if (Count() >= kMaxItems) throw EListError(VrkFormat("List capacity out of bounds (%d)", Count() + 1));
  NotifyChanging();
  if (Count() == FCapacity) Grow();
  FItems.insert(FItems.begin() + index, TLongIntItem{value, object});
  NotifyChanged();
}

int TVrkIntegerList::Add(std::int32_t value) {
  int index = Count();
  if (FSorted) {
    // Find sets the index even when the value is absent, and then it is the place that keeps the
    // order. With dupIgnore the existing position is returned and nothing is notified.
    if (Find(value, index)) {
      switch (FDuplicates) {
        case TDuplicates::dupIgnore: return index;
        case TDuplicates::dupError: throw EListError("String list does not allow duplicates");
        case TDuplicates::dupAccept: break;
      }
    }
  }
  InsertItem(index, value, nullptr);
  return index;
}

// When Add ignores a duplicate it returns the existing item's index, so that item receives the new
// object. Outside an update a new item causes two pairs of notifications, one from Add and one
// from PutObject.
int TVrkIntegerList::AddObject(std::int32_t value, void* object) {
  const int index = Add(value);
  PutObject(index, object);
  return index;
}

// An empty array causes no notification. If a value is refused, those added before it stay, and
// the count is restored before the closing notification, which would otherwise be suppressed.
void TVrkIntegerList::AddArray(const std::vector<std::int32_t>& values) {
  if (values.empty()) return;
  NotifyChanging();
  ++FUpdateCount;
  try {
    for (std::int32_t value : values) Add(value);
  } catch (...) {
    --FUpdateCount;
    NotifyChanged();
    throw;
  }
  --FUpdateCount;
  NotifyChanged();
}

void TVrkIntegerList::AddIdList(const TVrkIntegerList& other) {
  BeginUpdate();
  try {
    // Works on a copy, so a list can be added to itself: the insertions may reallocate or shift
    // the very items being read.
    const std::vector<TLongIntItem> items = other.FItems;
    for (const TLongIntItem& item : items) AddObject(item.Value, item.Object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The inner calls are nested in one update, so handlers see a single change. Sorting and the
// duplicate rule remain those of this list; a sorted target files the values by its own order.
void TVrkIntegerList::Assign(const TVrkIntegerList& source) {
  BeginUpdate();
  try {
    Clear();
    AddIdList(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TVrkIntegerList::Insert(int index, std::int32_t value) {
  if (FSorted) RaiseSortedError();
  // An index equal to Count is allowed and appends.
  if (index < 0 || index > Count()) RaiseIndexError(index);
  InsertItem(index, value, nullptr);
}

void TVrkIntegerList::InsertObject(int index, std::int32_t value, void* object) {
  Insert(index, value);
  PutObject(index, object);
}

void TVrkIntegerList::Delete(int index) {
  CheckIndex(index);
  NotifyChanging();
  FItems.erase(FItems.begin() + index);
  NotifyChanged();
}

// The capacity returns to 0 as well, so later growth starts again with the small steps. Clearing
// an empty list notifies nobody.
void TVrkIntegerList::Clear() {
  if (FItems.empty()) return;
  NotifyChanging();
  FItems.clear();
  FItems.shrink_to_fit();
  FCapacity = 0;
  NotifyChanged();
}

void TVrkIntegerList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  NotifyChanging();
  std::swap(FItems[index1], FItems[index2]);
  NotifyChanged();
}

// newIndex is the position after the removal. In 10, 20, 30, Move(0, 2) first leaves 20, 30 and
// then inserts at 2, giving 20, 30, 10. InsertItem is called directly, so the sorted flag is not
// consulted.
void TVrkIntegerList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  BeginUpdate();
  try {
    const TLongIntItem item = FItems[curIndex];
    Delete(curIndex);
    if (newIndex < 0 || newIndex > Count()) RaiseIndexError(newIndex);
    InsertItem(newIndex, item.Value, item.Object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Takes out one item, the first match, and returns the index it had, or -1 when the value is
// absent.
int TVrkIntegerList::Remove(std::int32_t value) {
  const int index = IndexOf(value);
  if (index >= 0) Delete(index);
  return index;
}

int TVrkIntegerList::IndexOf(std::int32_t value) const {
  if (FSorted) {
    int index = 0;
    return Find(value, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].Value == value) return i;
  }
  return -1;
}

int TVrkIntegerList::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].Object == object) return i;
  }
  return -1;
}

// Binary search that leaves the insertion place in index. In 5, 7, 7, 9 with dupAccept, looking
// for 7 hits index 1, goes on to the left and ends with 1, the first of the equals. Looking for 8
// ends with false and 3. On an unsorted list a miss gives -1, which is no insertion place.
bool TVrkIntegerList::Find(std::int32_t value, int& index) const {
  if (!FSorted) {
    index = IndexOf(value);
    return index >= 0;
  }
  bool result = false;
  int low = 0;
  int high = Count() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (FItems[middle].Value < value) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (FItems[middle].Value == value) {
        result = true;
        // Without accepted duplicates the match is the sole one; setting low above high ends the
        // loop with index at the match.
        if (FDuplicates != TDuplicates::dupAccept) low = middle;
      }
    }
  }
  index = low;
  return result;
}

// Partitions around the middle value, recurses into the left part and loops on the right. With 3,
// 1, 2 the pivot 1 gives 1, 3, 2, and the next round over the last two gives 1, 2, 3. Items with
// equal values may change places, taking their objects along.
void TVrkIntegerList::QuickSort(int left, int right) {
  while (left < right) {
    int i = left;
    int j = right;
    const std::int32_t pivot = FItems[(left + right) / 2].Value;
    while (i <= j) {
      while (FItems[i].Value < pivot) ++i;
      while (FItems[j].Value > pivot) --j;
      if (i <= j) {
        std::swap(FItems[i], FItems[j]);
        ++i;
        --j;
      }
    }
    if (left < j) QuickSort(left, j);
    left = i;
  }
}

void TVrkIntegerList::Sort() {
  if (FSorted || Count() < 2) return;
  NotifyChanging();
  // Values added in strictly rising order (the usual case: elements filed
  // by rising ID) are in their one sorted order already; only with equal
  // values could the sort move anything.
  const bool rising =
      std::adjacent_find(FItems.begin(), FItems.end(), [](const TLongIntItem& a, const TLongIntItem& b) {
        // The test finds the first pair that does not rise; equal neighbours count as such a pair,
        // so they still go through QuickSort.
        return a.Value >= b.Value;
      }) == FItems.end();
  if (!rising) QuickSort(0, Count() - 1);
  NotifyChanged();
}

// The sign is other minus own, so a positive result means this list comes first. The count decides
// before the values: a list of 2 against one of 3 gives 1, and 1, 2 against 1, 5 gives 3.
int TVrkIntegerList::CompareTo(const TVrkIntegerList& other) const {
  if (other.Count() != Count()) return other.Count() - Count();
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].Value != other.FItems[i].Value) return other.FItems[i].Value - FItems[i].Value;
  }
  return 0;
}

// Compares values in their order; the attached objects are ignored, as in CompareTo.
bool TVrkIntegerList::Equals(const TVrkIntegerList& other) const {
  if (other.Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].Value != other.FItems[i].Value) return false;
  }
  return true;
}

// Looks each own value up in the other list, so it is quicker when the other list is the sorted
// one.
bool TVrkIntegerList::IntersectsWith(const TVrkIntegerList& other) const {
  for (const TLongIntItem& item : FItems) {
    if (other.IndexOf(item.Value) >= 0) return true;
  }
  return false;
}

std::string TVrkIntegerList::GetText() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(FItems[i].Value);
  }
  return text;
}

// Replaces the content by the numbers between blanks, up to the first NUL. Pieces that are no
// whole number or do not fit 32 bits are dropped silently: "12 7y 99999999999 -3" gives 12 and -3.
// Values go through Add, so on a sorted list order and duplicate rule apply.
void TVrkIntegerList::SetText(const std::string& fullText) {
  const std::string text = fullText.substr(0, fullText.find('\0'));
  BeginUpdate();
  try {
    Clear();
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::string piece = text.substr(start, end - start);
      // Two blanks in a row, or one at either end, give an empty piece.
      if (!piece.empty()) {
        // strtoll sets errno on overflow but does not reset it on success, so an old error would
        // make a good number look invalid.
        errno = 0;
        char* stop = nullptr;
        const long long value = std::strtoll(piece.c_str(), &stop, 10);
        const bool valid = stop != nullptr && *stop == '\0' && errno == 0 && value >= INT32_MIN && value <= INT32_MAX &&
                           !(piece[0] == ' ' || piece[0] == '\t');
        if (valid) Add(static_cast<std::int32_t>(value));
      }
      start = end + 1;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Writes each character as two bytes, low byte first, with neither a mark in front nor a
// terminator: "12" becomes the bytes 31 00 32 00 in hexadecimal.
void TVrkIntegerList::SaveToStream(std::string& bytes) const {
  const std::string text = GetText();  // ASCII digits, blanks and signs
  for (char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
}

void TVrkIntegerList::LoadFromStream(const std::string& bytes) {
  std::string text;
  // Reads pairs, low byte first, and ignores a single byte left at the end. A byte order mark at
  // the start becomes a blank and does no harm; a zero code is kept, as SetText stops there.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned code = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    // Only ASCII can form numbers; anything else acts as a separator.
    text.push_back(code == 0 ? '\0' : (code < 128 ? static_cast<char>(code) : ' '));
  }
  BeginUpdate();
  try {
    SetText(text);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TVrkIntegerList::SaveToFile(const std::string& fileName) const {
  std::string bytes;
  SaveToStream(bytes);
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EVrkException("Cannot create file \"" + fileName + "\"");
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw EVrkException("Cannot write file \"" + fileName + "\"");
}

// The file is read into memory before the list is touched, so a file that cannot be opened leaves
// the content unchanged.
void TVrkIntegerList::LoadFromFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EVrkException("Cannot open file \"" + fileName + "\"");
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  LoadFromStream(bytes);
}

std::vector<std::int32_t> TVrkIntegerList::Values() const {
  std::vector<std::int32_t> values;
  values.reserve(FItems.size());
  for (const TLongIntItem& item : FItems) values.push_back(item.Value);
  return values;
}

// --- TIDList ---

TID* TIDList::AddID(int id) {
  // The vector holds owning pointers, so the returned object keeps its address when the vector
  // grows; it lives until its entry is deleted or replaced, or the list is cleared.
  FItems.push_back(std::make_unique<TID>(id));
  FSorted = false;
  return FItems.back().get();
}

TID* TIDList::GetID(int index) const {
  if (index < 0 || index >= Count()) {
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  }
  return FItems[index].get();
}

void TIDList::SetID(int index, std::unique_ptr<TID> value) {
  // Called for its range check alone. The assignment below destroys the former object. The new one
  // must not be null, as FindByID and ReIndex read the ID of the items.
  GetID(index);
  FItems[index] = std::move(value);
  FSorted = false;
}

void TIDList::Delete(int index) {
  GetID(index);
  FItems.erase(FItems.begin() + index);
  FSorted = false;
}

// Hands the object to the caller, whereas Delete destroys it. Moving it out first leaves an empty
// pointer for erase to remove.
std::unique_ptr<TID> TIDList::Extract(int index) {
  GetID(index);
  std::unique_ptr<TID> item = std::move(FItems[index]);
  FItems.erase(FItems.begin() + index);
  FSorted = false;
  return item;
}

void TIDList::Clear() {
  FItems.clear();
  FSorted = false;
}

// Sorts by ID and breaks ties by address, which gives distinct objects a definite order. std::less
// is needed because a plain < on unrelated pointers has no guaranteed order.
void TIDList::ReIndex() {
  std::sort(FItems.begin(), FItems.end(), [](const std::unique_ptr<TID>& a, const std::unique_ptr<TID>& b) {
    if (a->ID() != b->ID()) return a->ID() < b->ID();
    return std::less<const TID*>()(a.get(), b.get());
  });
  FSorted = true;
}

// Linear until ReIndex has run, and binary afterwards. With IDs 2, 4, 6 and 5 wanted, the middle 4
// moves low to 1; low then equals the middle, so the last candidate, 6, is tested and the result
// is null. When several objects share an ID, the binary search may return one other than the
// first.
TID* TIDList::FindByID(int id) const {
  if (!FSorted) {
    for (const auto& item : FItems) {
      if (item->ID() == id) return item.get();
    }
    return nullptr;
  }
  // The loop reads an item before it compares the bounds, so an empty list has to leave here.
  if (FItems.empty()) return nullptr;
  int low = 0;
  int high = Count() - 1;
  for (;;) {
    const int middle = (low + high) / 2;
    if (FItems[middle]->ID() == id) return FItems[middle].get();
    if (low >= high) return nullptr;
    if (id < FItems[middle]->ID()) {
      high = middle;
    } else if (low == middle) {
      // With two items left the middle is low itself, and setting low to it would loop without
      // end; high is the one item still to test.
      return FItems[high]->ID() == id ? FItems[high].get() : nullptr;
    } else {
      low = middle;
    }
  }
}

}  // namespace vrk::objectmodel
