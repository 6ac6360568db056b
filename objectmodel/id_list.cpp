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
[[noreturn]] void RaiseIndexError(int index) {
  throw EListError(VrkFormat("List index out of bounds (%d)", index));
}
[[noreturn]] void RaiseSortedError() { throw EListError("Operation not allowed on sorted list"); }
}  // namespace

TVrkIntegerList::~TVrkIntegerList() {
  onChange_ = nullptr;
  onChanging_ = nullptr;
}

void TVrkIntegerList::NotifyChanged() {
  if (updateCount_ == 0 && onChange_) onChange_(this);
}

void TVrkIntegerList::NotifyChanging() {
  if (updateCount_ == 0 && onChanging_) onChanging_(this);
}

void TVrkIntegerList::UpdateStateChanged(bool updating) {
  if (updating) {
    NotifyChanging();
  } else {
    NotifyChanged();
  }
}

void TVrkIntegerList::BeginUpdate() {
  if (updateCount_ == 0) UpdateStateChanged(true);
  ++updateCount_;
}

void TVrkIntegerList::EndUpdate() {
  --updateCount_;
  if (updateCount_ == 0) UpdateStateChanged(false);
}

void TVrkIntegerList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
}

void TVrkIntegerList::SetCapacity(int value) {
  if (value < Count() || value > kMaxItems) {
    throw EListError(VrkFormat("List capacity out of bounds (%d)", value));
  }
  capacity_ = value;
  items_.reserve(static_cast<std::size_t>(value));
}

void TVrkIntegerList::Grow() {
  int delta;
  if (capacity_ > 64) {
    delta = capacity_ / 4;
  } else if (capacity_ > 8) {
    delta = 16;
  } else {
    delta = 4;
  }
  SetCapacity(std::min(capacity_ + delta, kMaxItems));
}

void TVrkIntegerList::SetSorted(bool value) {
  if (value == sorted_) return;
  if (value) Sort();
  sorted_ = value;
}

std::int32_t TVrkIntegerList::Get(int index) const {
  if (index < 0 || index >= Count()) throw EVrkException(VrkFormat("Invalid list index: %d", index));
  return items_[index].value;
}

void* TVrkIntegerList::GetObject(int index) const {
  CheckIndex(index);
  return items_[index].object;
}

void TVrkIntegerList::Put(int index, std::int32_t value) {
  if (sorted_) RaiseSortedError();
  CheckIndex(index);
  NotifyChanging();
  items_[index].value = value;
  NotifyChanged();
}

void TVrkIntegerList::PutObject(int index, void* object) {
  CheckIndex(index);
  NotifyChanging();
  items_[index].object = object;
  NotifyChanged();
}

void TVrkIntegerList::InsertItem(int index, std::int32_t value, void* object) {
  if (Count() >= kMaxItems) throw EListError(VrkFormat("List capacity out of bounds (%d)", Count() + 1));
  NotifyChanging();
  if (Count() == capacity_) Grow();
  items_.insert(items_.begin() + index, TLongIntItem{value, object});
  NotifyChanged();
}

int TVrkIntegerList::Add(std::int32_t value) {
  int index = Count();
  if (sorted_) {
    if (Find(value, index)) {
      switch (duplicates_) {
        case TDuplicates::dupIgnore:
          return index;
        case TDuplicates::dupError:
          throw EListError("String list does not allow duplicates");
        case TDuplicates::dupAccept:
          break;
      }
    }
  }
  InsertItem(index, value, nullptr);
  return index;
}

int TVrkIntegerList::AddObject(std::int32_t value, void* object) {
  const int index = Add(value);
  PutObject(index, object);
  return index;
}

void TVrkIntegerList::AddArray(const std::vector<std::int32_t>& values) {
  if (values.empty()) return;
  NotifyChanging();
  ++updateCount_;
  try {
    for (std::int32_t value : values) Add(value);
  } catch (...) {
    --updateCount_;
    NotifyChanged();
    throw;
  }
  --updateCount_;
  NotifyChanged();
}

void TVrkIntegerList::AddIdList(const TVrkIntegerList& other) {
  BeginUpdate();
  try {
    const std::vector<TLongIntItem> items = other.items_;
    for (const TLongIntItem& item : items) AddObject(item.value, item.object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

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
  if (sorted_) RaiseSortedError();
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
  items_.erase(items_.begin() + index);
  NotifyChanged();
}

void TVrkIntegerList::Clear() {
  if (items_.empty()) return;
  NotifyChanging();
  items_.clear();
  items_.shrink_to_fit();
  capacity_ = 0;
  NotifyChanged();
}

void TVrkIntegerList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  NotifyChanging();
  std::swap(items_[index1], items_[index2]);
  NotifyChanged();
}

void TVrkIntegerList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  BeginUpdate();
  try {
    const TLongIntItem item = items_[curIndex];
    Delete(curIndex);
    if (newIndex < 0 || newIndex > Count()) RaiseIndexError(newIndex);
    InsertItem(newIndex, item.value, item.object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TVrkIntegerList::Remove(std::int32_t value) {
  const int index = IndexOf(value);
  if (index >= 0) Delete(index);
  return index;
}

int TVrkIntegerList::IndexOf(std::int32_t value) const {
  if (sorted_) {
    int index = 0;
    return Find(value, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].value == value) return i;
  }
  return -1;
}

int TVrkIntegerList::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].object == object) return i;
  }
  return -1;
}

bool TVrkIntegerList::Find(std::int32_t value, int& index) const {
  if (!sorted_) {
    index = IndexOf(value);
    return index >= 0;
  }
  bool result = false;
  int low = 0;
  int high = Count() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (items_[middle].value < value) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (items_[middle].value == value) {
        result = true;
        if (duplicates_ != TDuplicates::dupAccept) low = middle;
      }
    }
  }
  index = low;
  return result;
}

void TVrkIntegerList::QuickSort(int left, int right) {
  while (left < right) {
    int i = left;
    int j = right;
    const std::int32_t pivot = items_[(left + right) / 2].value;
    while (i <= j) {
      while (items_[i].value < pivot) ++i;
      while (items_[j].value > pivot) --j;
      if (i <= j) {
        std::swap(items_[i], items_[j]);
        ++i;
        --j;
      }
    }
    if (left < j) QuickSort(left, j);
    left = i;
  }
}

void TVrkIntegerList::Sort() {
  if (sorted_ || Count() < 2) return;
  NotifyChanging();
  QuickSort(0, Count() - 1);
  NotifyChanged();
}

int TVrkIntegerList::CompareTo(const TVrkIntegerList& other) const {
  if (other.Count() != Count()) return other.Count() - Count();
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].value != other.items_[i].value) return other.items_[i].value - items_[i].value;
  }
  return 0;
}

bool TVrkIntegerList::Equals(const TVrkIntegerList& other) const {
  if (other.Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].value != other.items_[i].value) return false;
  }
  return true;
}

bool TVrkIntegerList::IntersectsWith(const TVrkIntegerList& other) const {
  for (const TLongIntItem& item : items_) {
    if (other.IndexOf(item.value) >= 0) return true;
  }
  return false;
}

std::string TVrkIntegerList::GetText() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(items_[i].value);
  }
  return text;
}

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
      if (!piece.empty()) {
        errno = 0;
        char* stop = nullptr;
        const long long value = std::strtoll(piece.c_str(), &stop, 10);
        const bool valid = stop != nullptr && *stop == '\0' && errno == 0 && value >= INT32_MIN &&
                           value <= INT32_MAX && !(piece[0] == ' ' || piece[0] == '\t');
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

void TVrkIntegerList::SaveToStream(std::string& bytes) const {
  const std::string text = GetText();  // ASCII digits, blanks and signs
  for (char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
}

void TVrkIntegerList::LoadFromStream(const std::string& bytes) {
  std::string text;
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

void TVrkIntegerList::LoadFromFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EVrkException("Cannot open file \"" + fileName + "\"");
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  LoadFromStream(bytes);
}

std::vector<std::int32_t> TVrkIntegerList::Values() const {
  std::vector<std::int32_t> values;
  values.reserve(items_.size());
  for (const TLongIntItem& item : items_) values.push_back(item.value);
  return values;
}

// --- TIDList ---

TID* TIDList::AddID(int id) {
  items_.push_back(std::make_unique<TID>(id));
  sorted_ = false;
  return items_.back().get();
}

TID* TIDList::GetID(int index) const {
  if (index < 0 || index >= Count()) {
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  }
  return items_[index].get();
}

void TIDList::SetID(int index, std::unique_ptr<TID> value) {
  GetID(index);
  items_[index] = std::move(value);
  sorted_ = false;
}

void TIDList::Delete(int index) {
  GetID(index);
  items_.erase(items_.begin() + index);
  sorted_ = false;
}

std::unique_ptr<TID> TIDList::Extract(int index) {
  GetID(index);
  std::unique_ptr<TID> item = std::move(items_[index]);
  items_.erase(items_.begin() + index);
  sorted_ = false;
  return item;
}

void TIDList::Clear() {
  items_.clear();
  sorted_ = false;
}

void TIDList::ReIndex() {
  std::sort(items_.begin(), items_.end(), [](const std::unique_ptr<TID>& a, const std::unique_ptr<TID>& b) {
    if (a->ID() != b->ID()) return a->ID() < b->ID();
    return std::less<const TID*>()(a.get(), b.get());
  });
  sorted_ = true;
}

TID* TIDList::FindByID(int id) const {
  if (!sorted_) {
    for (const auto& item : items_) {
      if (item->ID() == id) return item.get();
    }
    return nullptr;
  }
  if (items_.empty()) return nullptr;
  int low = 0;
  int high = Count() - 1;
  for (;;) {
    const int middle = (low + high) / 2;
    if (items_[middle]->ID() == id) return items_[middle].get();
    if (low >= high) return nullptr;
    if (id < items_[middle]->ID()) {
      high = middle;
    } else if (low == middle) {
      return items_[high]->ID() == id ? items_[high].get() : nullptr;
    } else {
      low = middle;
    }
  }
}

}  // namespace vrk::objectmodel
