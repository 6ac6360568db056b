/*
 * Implements the list of quantities, which grows when a position past its end is used, and the
 * copying of the owning list of quantity and index pairs. Insert and Delete are strict about
 * positions, while reading and setting an entry go through ExtendTo first.
 */
#include "files/contour_type_list.h"

#include <algorithm>
#include <string>

#include "runtime/errors.h"

namespace vrk::files {

namespace {
[[noreturn]] void RaiseIndex(int index, int count) {
  throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + "); the list holds " +
                                   std::to_string(count) + " quantities");
}
}  // namespace

int TContourTypeList::Add(TContourType item) {
  FList.push_back(item);
  return Count() - 1;
}

void TContourTypeList::Insert(int index, TContourType item) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > Count()) RaiseIndex(index, Count());
  FList.insert(FList.begin() + index, item);
}

void TContourTypeList::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseIndex(index, Count());
  FList.erase(FList.begin() + index);
}

void TContourTypeList::ExtendTo(int index) {
  if (index < 0) RaiseIndex(index, Count());
  // With 2 entries and index 4 the list grows to 5, positions 2 to 4 holding ctNone.
  if (index >= Count()) FList.resize(static_cast<std::size_t>(index) + 1, model::ctNone);
}

// Not const, since reading may lengthen the list and so change Count.
TContourType TContourTypeList::GetItems(int index) {
  ExtendTo(index);
  return FList[static_cast<std::size_t>(index)];
}

void TContourTypeList::SetItems(int index, TContourType item) {
  ExtendTo(index);
  FList[static_cast<std::size_t>(index)] = item;
}

int TContourTypeList::IndexOf(TContourType item) const {
  const auto found = std::find(FList.begin(), FList.end(), item);
  return found == FList.end() ? -1 : static_cast<int>(found - FList.begin());
}

void TContourTypeList::Assign(const TContourTypeList* source) {
  FList.clear();
  if (source == nullptr) return;
  FList.reserve(source->FList.capacity());
  FList.insert(FList.end(), source->FList.begin(), source->FList.end());
}

void TExtendedContourTypeList::Assign(const TExtendedContourTypeList* source) {
  // Must come before the clear, which would otherwise destroy the items about to be copied.
  if (source == this) return;
  FItems.clear();
  if (source == nullptr) return;
  for (const auto& item : source->FItems) FItems.push_back(item->Clone());
}

}  // namespace vrk::files
