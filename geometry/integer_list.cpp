/*
 * Keeps 32-bit integers in a vector and serves them through int indexes, as a plain list, a stack
 * or a sorted set. Both index operators and Delete go through CheckIndex before touching the
 * vector, while Insert makes its own test because it accepts one more position. Failed index tests
 * throw before anything changes; Offset can stop halfway.
 */
#include "geometry/integer_list.h"

#include <algorithm>
#include <string>

#include "runtime/errors.h"

namespace vrk::geometry {

void TIntegerList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + ")");
}

std::int32_t TIntegerList::operator[](int index) const {
  CheckIndex(index);
  return FItems[index];
}

// The returned reference points into the vector, so it must not be kept across a call that adds,
// inserts or deletes items.
std::int32_t& TIntegerList::operator[](int index) {
  CheckIndex(index);
  return FItems[index];
}

int TIntegerList::Add(std::int32_t value) {
  FItems.push_back(value);
  return Count() - 1;
}

void TIntegerList::Add(std::int32_t a1, std::int32_t a2) {
  FItems.push_back(a1);
  FItems.push_back(a2);
}

void TIntegerList::Add(std::int32_t a1, std::int32_t a2, std::int32_t a3) {
  FItems.push_back(a1);
  FItems.push_back(a2);
  FItems.push_back(a3);
}

void TIntegerList::Insert(int index, std::int32_t value) {
  // An index equal to Count() is valid here and appends, which CheckIndex would refuse.
  if (index < 0 || index > Count())
    throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + ")");
  FItems.insert(FItems.begin() + index, value);
}

void TIntegerList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
}

int TIntegerList::IndexOf(std::int32_t value) const {
  const auto it = std::find(FItems.begin(), FItems.end(), value);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TIntegerList::Assign(const TIntegerList& source) {
  if (&source == this) return;
  FItems = source.FItems;
}

std::int32_t TIntegerList::Pop() {
  if (FItems.empty()) return 0;
  const std::int32_t v = FItems.back();
  FItems.pop_back();
  return v;
}

std::int32_t TIntegerList::MaxInteger() const {
  if (FItems.empty()) return 0;
  return *std::max_element(FItems.begin(), FItems.end());
}

void TIntegerList::Offset(std::int32_t delta) {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    std::int32_t result;
    // The sum goes to a separate variable, so an item that overflows, such as 2147483647 plus 1,
    // keeps its old value.
    if (__builtin_add_overflow(FItems[i], delta, &result))
      throw runtime::EMathError("Integer overflow: item " + std::to_string(i) + " (" + std::to_string(FItems[i]) +
                                ") plus " + std::to_string(delta));
    FItems[i] = result;
  }
}

void TIntegerList::SortAndRemoveDuplicates() {
  if (FItems.size() < 2) return;
  std::sort(FItems.begin(), FItems.end());
  // std::unique drops only adjacent repeats, hence the sort first: 3, 1, 3 becomes 1, 3, 3 and
  // then 1, 3.
  FItems.erase(std::unique(FItems.begin(), FItems.end()), FItems.end());
}

}  // namespace vrk::geometry
