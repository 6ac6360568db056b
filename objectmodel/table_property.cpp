/*
 * Holds a table of doubles as a list of rows of equal width, exposed as a property with read-only
 * checks and undo, plus a two-column form for points and a registry of property names per class.
 * The column count has to be set before rows can exist, and changing it empties the table. Bulk
 * changes go through SetValues, which takes the values row by row, the same order in which Values
 * returns them. The registry is shared by the whole process and guarded by a mutex; the tables
 * have no lock of their own.
 */
#include "objectmodel/table_property.h"

#include <map>
#include <mutex>

#include "objectmodel/class_registry.h"
#include "objectmodel/names.h"
#include "runtime/errors.h"
#include "runtime/text_utils.h"

namespace vrk::objectmodel {

namespace {

// An empty range shows as "0 to -1" in the message.
[[noreturn]] void RaiseIndex(const char* what, int index, int count) {
  throw runtime::EIndexOutOfBounds(VrkFormat("%s index %d out of bounds (0 to %d)", what, index, count - 1));
}

// Maps a class name, in its exact case, to the lower-cased names of its properties. Mutex must be
// held for every access to Lists.
struct TNonMultipliable {
  std::mutex Mutex;
  std::map<std::string, std::vector<std::string>> Lists;
};
TNonMultipliable& NonMultipliable() {
  // Created on first use, so it also works when called while other static objects are being
  // initialized.
  static TNonMultipliable registry;
  return registry;
}

}  // namespace

// ---- TRowValues ------------------------------------------------------------

TRowValues::TRowValues(int valueCount, const double* firstValue) {
  // firstValue, when given, must point to at least valueCount doubles, which are copied. Without
  // it the row is filled with zeros, and a negative count gives an empty row.
  if (firstValue != nullptr)
    FValues.assign(firstValue, firstValue + valueCount);
  else
    FValues.assign(static_cast<std::size_t>(valueCount < 0 ? 0 : valueCount), 0.0);
}

double TRowValues::GetValue(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex("Row value", index, Count());
  return FValues[static_cast<std::size_t>(index)];
}

void TRowValues::SetValue(int index, double value) {
  if (index < 0 || index >= Count()) RaiseIndex("Row value", index, Count());
  FValues[static_cast<std::size_t>(index)] = value;
}

// ---- TIPTable --------------------------------------------------------------

void TIPTable::SetColCount(int count) {
  // A row's width is fixed when it is created, so rows of the old width cannot be kept.
  FTable.clear();
  FColCount = count;
}

void TIPTable::SetRowCount(int count) {
  // Without columns the call does nothing, so the column count must be set first.
  if (FColCount <= 0) return;
  if (count < 0) count = 0;
  while (RowCount() < count) FTable.emplace_back(FColCount);
  // resize needs a sample row, but this line only shrinks the table, so the zero-width row is
  // never inserted. The remaining rows keep their values.
  if (RowCount() > count) FTable.resize(static_cast<std::size_t>(count), TRowValues(0));
}

double TIPTable::GetValue(int row, int col) const {
  if (row < 0 || row >= RowCount()) RaiseIndex("Table row", row, RowCount());
  return FTable[static_cast<std::size_t>(row)].GetValue(col);
}

void TIPTable::SetValue(int row, int col, double value) {
  CheckOwnerNotReadOnly();
  if (row < 0 || row >= RowCount()) RaiseIndex("Table row", row, RowCount());
  FTable[static_cast<std::size_t>(row)].SetValue(col, value);
}

std::vector<double> TIPTable::Values() const {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(RowCount()) * static_cast<std::size_t>(FColCount > 0 ? FColCount : 0));
  // Rows (1, 2) and (3, 4) give 1, 2, 3, 4.
  for (const auto& row : FTable)
    for (int c = 0; c < row.Count(); ++c) values.push_back(row.GetValue(c));
  return values;
}

namespace {
std::string ArrayText(std::span<const double> values) { return "[" + runtime::FloatArrayToStr(values, ", ") + "]"; }
}  // namespace

std::string TIPTable::ValuesAsText() const {
  const std::vector<double> values = Values();
  return ArrayText(values);
}

void TIPTable::SetValues(std::span<const double> values) {
  CheckOwnerNotReadOnly();
  // Set before the comparison, so assigning values equal to the present ones still marks the
  // property as initialized.
  SetInitialized(true);
  if (values.size() == static_cast<std::size_t>(RowCount()) * static_cast<std::size_t>(FColCount > 0 ? FColCount : 0)) {
    bool equal = true;
    std::size_t k = 0;
    for (const auto& row : FTable)
      for (int c = 0; c < row.Count() && equal; ++c) equal = row.GetValue(c) == values[k++];
    // Equal values return here and create no undo step. A NaN never equals itself, so a table
    // holding one always counts as changed.
    if (equal) return;
  }
  // The new contents are passed as text along with the function that makes the change.
  SetPropertyValueWithUndo(*this, ArrayText(values), [&] {
    FTable.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The row count follows from the number of values: with 2 columns, 5 values make three rows,
      // the last with only column 0 set.
      const int col = FColCount > 0 ? static_cast<int>(i % static_cast<std::size_t>(FColCount)) : 0;
      if (FColCount > 0 && col == 0) FTable.emplace_back(FColCount);
      // Reached with an empty table only when there are no columns; then the first value raises
      // instead of calling back() on an empty list.
      if (FTable.empty()) RaiseIndex("Table row", 0, 0);
      FTable.back().SetValue(col, values[i]);
    }
  });
}

void TIPTable::AssignContents(const TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  const auto* other = dynamic_cast<const TIPTable*>(&source);
  if (other == nullptr) return;
  FTable.clear();
  // The width is taken over before SetValues, which uses it to split the flat list into rows.
  FColCount = other->FColCount;
  const std::vector<double> values = other->Values();
  SetValues(values);
}

bool TIPTable::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPTable*>(&other);
  // The dimensions are compared as well, because a 2 by 3 and a 3 by 2 table can hold the same
  // flat list.
  return o != nullptr && o->RowCount() == RowCount() && o->ColCount() == ColCount() && o->Values() == Values();
}

bool TIPTable::SaveValue(TVarRec& value) const {
  value = StringVarRec(ValuesAsText());
  return true;
}

bool TIPTable::LoadValue(const TVarRec&) { return false; }

// ---- TIPXYList -------------------------------------------------------------

TIPXYList::TIPXYList(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
    : TIPTable(owner, declaration) {
  // Column 0 is x and column 1 is y, as GetX and GetY read them.
  SetColCount(2);
}

double TIPXYList::GetX(int i) const {
  if (i < 0 || i >= RowCount()) throw EVrkException("GetX index out of range");
  return GetValue(i, 0);
}

double TIPXYList::GetY(int i) const {
  if (i < 0 || i >= RowCount()) throw EVrkException("GetY index out of range");
  return GetValue(i, 1);
}

// ---- TIPNonMultipliableRegistry -------------------------------------------

void TIPNonMultipliableRegistry::AddOrSetValue(const std::string& className,
                                               const std::vector<std::string>& propNames) {
  auto& registry = NonMultipliable();
  std::lock_guard<std::mutex> lock(registry.Mutex);
  auto& list = registry.Lists[className];
  // Names are added to those already listed for the class, not put in their place; repeated names
  // are kept and do not affect Contains.
  for (const auto& name : propNames) list.push_back(AsciiLowerCase(name));
}

bool TIPNonMultipliableRegistry::Contains(const std::string& className, const std::string& propName) {
  auto& registry = NonMultipliable();
  std::lock_guard<std::mutex> lock(registry.Mutex);
  // find is used because operator[] would add an empty entry for each unknown class that is asked
  // about.
  const auto it = registry.Lists.find(className);
  if (it == registry.Lists.end()) return false;
  const std::string lowered = AsciiLowerCase(propName);
  for (const auto& name : it->second)
    if (name == lowered) return true;
  return false;
}

void TIPNonMultipliableRegistry::Clear() {
  auto& registry = NonMultipliable();
  std::lock_guard<std::mutex> lock(registry.Mutex);
  registry.Lists.clear();
}

void UnregisterTablePropertyKind() { TIPNonMultipliableRegistry::Clear(); }

}  // namespace vrk::objectmodel
