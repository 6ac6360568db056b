#include "files/contour_type_list.h"

#include <string>

#include "runtime/errors.h"

namespace vrk::files {

namespace {
void RequireIndex(bool valid, int index, int count) {
  if (!valid)
    throw runtime::EIndexOutOfBounds("Contour type list index " + std::to_string(index) +
                                     " is out of bounds (count " + std::to_string(count) + ")");
}
}  // namespace

void TContourTypeList::Insert(int index, model::TContourType item) {
  RequireIndex(index >= 0 && index <= Count(), index, Count());
  FItems.insert(FItems.begin() + index, item);
}

void TContourTypeList::Delete(int index) {
  RequireIndex(index >= 0 && index < Count(), index, Count());
  FItems.erase(FItems.begin() + index);
}

void TContourTypeList::Extend(int index) {
  RequireIndex(index >= 0, index, Count());
  if (index >= Count()) FItems.resize(static_cast<std::size_t>(index) + 1, model::ctNone);
}

model::TContourType TContourTypeList::GetItems(int index) {
  Extend(index);
  return FItems[static_cast<std::size_t>(index)];
}

void TContourTypeList::SetItems(int index, model::TContourType item) {
  Extend(index);
  FItems[static_cast<std::size_t>(index)] = item;
}

void TContourTypeList::Assign(const TContourTypeList* source) {
  if (source == this) return;
  FItems.clear();
  if (source) FItems = source->FItems;
}

int TContourTypeList::IndexOf(model::TContourType item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == item) return static_cast<int>(i);
  return -1;
}

}  // namespace vrk::files
