#pragma once
// TContourTypeList: an ordered list of result quantities, as report and
// table definitions hold them (the plotted components, the table columns).
//
// Reading or writing an entry at or beyond the end first extends the list
// with ctNone up to that entry, so a definition can set its columns in any
// order; a read can therefore lengthen the list. A negative index is an
// EIndexOutOfBounds naming it.

#include <cstddef>
#include <vector>

#include "model/definitions/contour_type.h"

namespace vrk::files {

class TContourTypeList {
 public:
  TContourTypeList() = default;

  void Add(model::TContourType item) { FItems.push_back(item); }
  // Inserts before "index" (0..Count); later entries shift up.
  void Insert(int index, model::TContourType item);
  // Removes the entry at "index" (0..Count-1); later entries shift down.
  void Delete(int index);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }

  // Extend with ctNone up to "index" when it lies at or beyond the end.
  model::TContourType GetItems(int index);
  void SetItems(int index, model::TContourType item);

  // Clears, then appends the items of "source" in order; a null source
  // leaves the list empty.
  void Assign(const TContourTypeList* source);

  // A copy of the items.
  model::TContourTypeArray GetArray() const { return FItems; }
  // The first index of "item"; -1 when absent.
  int IndexOf(model::TContourType item) const;

  bool operator==(const TContourTypeList&) const = default;

 private:
  void Extend(int index);
  std::vector<model::TContourType> FItems;
};

}  // namespace vrk::files
