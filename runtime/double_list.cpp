#include "runtime/double_list.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "runtime/encodings.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/text_file.h"

namespace vrk::runtime {

bool TDoubleListEnumerator::MoveNext() {
  if (FIndex >= FList->Count() - 1) return false;
  ++FIndex;
  return true;
}

double TDoubleListEnumerator::Current() const { return FList->Get(FIndex); }

TDoubleListCom::~TDoubleListCom() {
  // Destruction notifies nobody.
  OnChange = nullptr;
  OnChanging = nullptr;
}

bool TDoubleListCom::SameValue(double a, double b) {
  const double epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  return std::fabs(a - b) <= epsilon;
}

void TDoubleListCom::Changing() {
  if (FUpdateCount == 0 && OnChanging) OnChanging(*this);
}

void TDoubleListCom::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(*this);
}

void TDoubleListCom::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

void TDoubleListCom::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TDoubleListCom::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

namespace {
// Ends an update when the scope ends, also by an exception.
struct TUpdateScope {
  explicit TUpdateScope(TDoubleListCom& list) : List(list) { List.BeginUpdate(); }
  ~TUpdateScope() { List.EndUpdate(); }
  TDoubleListCom& List;
};
}  // namespace

void TDoubleListCom::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw EStringListError(FormatDot("List index out of bounds (%d)", {index}));
}

void TDoubleListCom::SetCapacity(int capacity) {
  if (capacity < Count() || capacity > kMaxListSize)
    throw EStringListError(FormatDot("List capacity out of bounds (%d)", {capacity}));
  FCapacity = capacity;
  if (static_cast<std::size_t>(capacity) < FItems.capacity()) {
    FItems.shrink_to_fit();
  }
  FItems.reserve(static_cast<std::size_t>(capacity));
}

void TDoubleListCom::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  if (sorted) Sort();
  FSorted = sorted;
}

double TDoubleListCom::Get(int index) const {
  CheckIndex(index, Count());
  return FItems[static_cast<std::size_t>(index)].Value;
}

void* TDoubleListCom::GetObject(int index) const {
  CheckIndex(index, Count());
  return FItems[static_cast<std::size_t>(index)].Object;
}

void TDoubleListCom::Put(int index, double value) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index, Count());
  Changing();
  FItems[static_cast<std::size_t>(index)].Value = value;
  Changed();
}

void TDoubleListCom::PutObject(int index, void* object) {
  CheckIndex(index, Count());
  Changing();
  FItems[static_cast<std::size_t>(index)].Object = object;
  Changed();
}

void TDoubleListCom::InsertItem(int index, double value) {
  if (Count() == FCapacity) {
    const int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    const int grown = std::min(FCapacity + delta, kMaxListSize);
    if (grown <= Count()) throw EStringListError(FormatDot("List capacity out of bounds (%d)", {FCapacity + delta}));
    SetCapacity(grown);
  }
  Changing();
  FItems.insert(FItems.begin() + index, TItem{value, nullptr});
  Changed();
}

int TDoubleListCom::Add(double value) {
  int index = Count();
  if (FSorted) {
    if (Find(value, index)) {
      if (FDuplicates == TDuplicates::dupIgnore) return index;
      if (FDuplicates == TDuplicates::dupError) throw EStringListError("String list does not allow duplicates");
    }
  }
  InsertItem(index, value);
  return index;
}

int TDoubleListCom::AddObject(double value, void* object) {
  const int index = Add(value);
  PutObject(index, object);
  return index;
}

void TDoubleListCom::AddDoubleList(const TDoubleListCom& other) {
  TUpdateScope scope(*this);
  // Adding a list to itself adds each item it held before the call once:
  // the count is taken first, so the loop never reaches the added copies.
  const int count = other.Count();
  for (int i = 0; i < count; ++i) AddObject(other.Get(i), other.GetObject(i));
}

void TDoubleListCom::Assign(const TDoubleListCom& source) {
  if (&source == this) return;
  TUpdateScope scope(*this);
  Clear();
  AddDoubleList(source);
}

void TDoubleListCom::Insert(int index, double value) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index, Count() + 1);
  InsertItem(index, value);
}

void TDoubleListCom::InsertObject(int index, double value, void* object) {
  Insert(index, value);
  PutObject(index, object);
}

void TDoubleListCom::Delete(int index) {
  CheckIndex(index, Count());
  Changing();
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TDoubleListCom::Clear() {
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  SetCapacity(0);
  Changed();
}

void TDoubleListCom::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  Changing();
  std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
  Changed();
}

void TDoubleListCom::Move(int current_index, int new_index) {
  if (current_index == new_index) return;
  // Check everything first so that a refused move loses nothing.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(current_index, Count());
  CheckIndex(new_index, Count());
  TUpdateScope scope(*this);
  const TItem item = FItems[static_cast<std::size_t>(current_index)];
  Delete(current_index);
  InsertObject(new_index, item.Value, item.Object);
}

int TDoubleListCom::Remove(double value) {
  const int index = IndexOf(value);
  if (index >= 0) Delete(index);
  return index;
}

bool TDoubleListCom::Equals(const TDoubleListCom& other) const {
  if (Count() != other.Count()) return false;
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (!SameValue(FItems[i].Value, other.FItems[i].Value)) return false;
  return true;
}

bool TDoubleListCom::Find(double value, int& index) const {
  if (!FSorted) {
    index = IndexOf(value);
    return index >= 0;
  }
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const double v = FItems[static_cast<std::size_t>(mid)].Value;
    if (v < value && !SameValue(v, value)) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (SameValue(v, value)) {
        found = true;
        if (FDuplicates != TDuplicates::dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int TDoubleListCom::IndexOf(double value) const {
  if (FSorted) {
    int index = -1;
    return Find(value, index) ? index : -1;
  }
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (SameValue(FItems[i].Value, value)) return static_cast<int>(i);
  return -1;
}

int TDoubleListCom::IndexOfObject(const void* object) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Object == object) return static_cast<int>(i);
  return -1;
}

void TDoubleListCom::QuickSort(int left, int right) {
  int l = left;
  int i;
  do {
    i = l;
    int j = right;
    const double pivot = FItems[static_cast<std::size_t>((l + right) / 2)].Value;
    do {
      while (pivot > FItems[static_cast<std::size_t>(i)].Value) ++i;
      while (pivot < FItems[static_cast<std::size_t>(j)].Value) --j;
      if (i <= j) {
        std::swap(FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j) QuickSort(l, j);
    l = i;
  } while (i < right);
}

void TDoubleListCom::Sort() {
  if (FSorted || Count() < 2) return;
  Changing();
  QuickSort(0, Count() - 1);
  Changed();
}

std::string TDoubleListCom::GetTextStr() const {
  std::string text;
  for (const TItem& item : FItems) {
    text += FloatToStrFullDot(item.Value);
    text += "\r\n";
  }
  return text;
}

void TDoubleListCom::SetTextStr(std::string_view text) {
  TUpdateScope scope(*this);
  Clear();
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] != '\0') {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != '\0' && text[pos] != '\n' && text[pos] != '\r') ++pos;
    Add(StrToFloatDotOrUser(text.substr(start, pos - start)));
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
}

void TDoubleListCom::SaveToStream(std::ostream& stream) const {
  const std::u16string units = Utf8ToUtf16(GetTextStr());
  std::string bytes(units.size() * 2, '\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TDoubleListCom::LoadFromStream(std::istream& stream) {
  const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (bytes.size() % 2 != 0)
    throw EStringListError(FormatDot("Double list data of %d bytes ends in half a character", {bytes.size()}));
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  SetTextStr(Utf16ToUtf8(units));
}

void TDoubleListCom::SaveToFile(const std::filesystem::path& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw EInOutError("Cannot create file \"" + path.string() + "\"");
  SaveToStream(file);
  file.close();
  if (!file) throw EInOutError("Cannot write file \"" + path.string() + "\"");
}

void TDoubleListCom::LoadFromFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EInOutError("Cannot open file \"" + path.string() + "\"");
  LoadFromStream(file);
}

}  // namespace vrk::runtime
