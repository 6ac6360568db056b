/*
 * Keeps tables as a list of row objects whose cells are described by one column list that the
 * table owns and its rows share. A cell is reached by row index, then by the column's clean name,
 * so lookups, comparison and copying all depend on those declarations. Columns must exist before
 * rows are filled: DefineColumns supplies them after construction, or
 * ReinitializeColumnDeclarations does so while there are none. Edits run inside undo snapshots or
 * update brackets, and changes travel from cell to row to table, where subclasses hook in through
 * RowInserted, RowChanged and RowsChanged. The two-number table and the flexible table add typed
 * access on top of this.
 */
#include "materials/kinds/advanced_table.h"

#include <algorithm>
#include <cctype>

#include "materials/kinds/material_types.h"
#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "objectmodel/tagged_value.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/number_format.h"

namespace vrk::materials {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::TVrkIntrinsicPropertyDeclaration;
using objectmodel::TVrkIntrinsicPropertyDeclarationList;

namespace {

// Compares byte by byte, so only letters that tolower maps in a single byte match across case. The
// size test comes first because this form of std::equal reads as many characters from b as a
// holds.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast keeps bytes above 127 from becoming negative, for which tolower is
           // undefined.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A name as one item of comma text: quoted (inner quotes doubled) when it
// holds a blank, a control character, a comma or a double quote.
std::string CommaTextItem(const std::string& name) {
  // Without the cast, bytes above 127 would be negative where char is signed, compare below the
  // blank and force quotes around accented names. An empty name has no such character and comes
  // back unquoted.
  const bool quote = std::any_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"'; });
  if (!quote) return name;
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    // Doubling lets a reader tell an inner quote from the closing one: a"b becomes "a""b", while T
    // max just becomes "T max".
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

}  // namespace

// ---------------------------------------------------------------------------
// TAdvancedTableRow

TAdvancedTableRow::TAdvancedTableRow(TIPAdvancedTable* table)
    : TVrkObservableObject(table->ObjectManager()), FOwnerTable(table) {}

TAdvancedTableRow::TAdvancedTableRow(objectmodel::TVrkObjectManager* objectManager)
    : TVrkObservableObject(objectManager) {}

std::string TAdvancedTableRow::GetColumnNamesAsText() const {
  return FOwnerTable != nullptr ? FOwnerTable->GetColumnNamesAsText() : std::string();
}

// Hands out the table's own list, not a copy, so a row holds no column information itself and a
// change made through this reference affects the whole table.
TVrkIntrinsicPropertyDeclarationList& TAdvancedTableRow::IntrinsicPropertyDeclarations() const {
  if (FOwnerTable != nullptr) return FOwnerTable->ColumnDeclarations();
  return TVrkObservableObject::IntrinsicPropertyDeclarations();
}

void TAdvancedTableRow::SubObjectChanged(objectmodel::TRootObject* subObject) {
  if (FOwnerTable == nullptr) {
    TVrkObservableObject::SubObjectChanged(subObject);
    return;
  }
  TIPAdvancedTable& table = *FOwnerTable;
  // The bracket holds the row's notification, the hook and the table's change together. Both exits
  // must reach EndUpdate, or the table would stay in its updating state after a throwing hook.
  table.BeginUpdate();
  try {
    TVrkObservableObject::SubObjectChanged(subObject);
    table.RowChanged(subObject);
    table.Changed();
  } catch (...) {
    table.EndUpdate();
    throw;
  }
  table.EndUpdate();
}

void TAdvancedTableRow::AssignContents(const objectmodel::TVrkObject& source) {
  const auto* other = dynamic_cast<const TAdvancedTableRow*>(&source);
  // The table must be taken over before the inherited copy, because IntrinsicPropertyDeclarations
  // answers with the table's columns only once FOwnerTable is set. A row that already has a table
  // keeps it, even when the source belongs to another one.
  if (FOwnerTable == nullptr && other != nullptr) FOwnerTable = other->FOwnerTable;
  TVrkObservableObject::AssignContents(source);
}

// ---------------------------------------------------------------------------
// TIPAdvancedTable

TIPAdvancedTable::TIPAdvancedTable(objectmodel::TVrkObservableObject* owner,
                                   const TVrkIntrinsicPropertyDeclaration* declaration)
    : TVrkIntrinsicProperty(owner, declaration),
      FColumnDeclarations(std::make_unique<TVrkIntrinsicPropertyDeclarationList>()) {
  FRows = objectmodel::VrkNew<TAdvancedTableRows>(GetObjectManager(), true);
  FRows->SetNotifyOnItemChange(true);
  // This path reports changes of the list itself, such as added or removed rows. The callback
  // captures this, so DoDestroy drops the observer before anything else of the table goes.
  FObserver = std::make_unique<objectmodel::TObserver>([this](objectmodel::TRootObject*) { Changed(); });
  FRows->AttachObserver(FObserver.get());
}

TIPAdvancedTable::~TIPAdvancedTable() = default;

void TIPAdvancedTable::AfterConstruction() {
  DefineColumns();
  TVrkIntrinsicProperty::AfterConstruction();
}

// The order matters: the observer goes first so that emptying the list does not call back into a
// half-destroyed table, and the rows go before the column lists that their cells refer to.
// Afterwards FRows and FColumnDeclarations are null, so RowCount and ColCount must not be called
// any more.
void TIPAdvancedTable::DoDestroy() {
  FObserver.reset();
  FRows.reset();
  FRetiredColumns.clear();
  FColumnDeclarations.reset();
  TVrkIntrinsicProperty::DoDestroy();
}

// Duplicates are added, so the two tables never share a declaration and the source list may go
// away later. The test on ColCount means a table takes its columns this way only while it has
// none.
void TIPAdvancedTable::ReinitializeColumnDeclarations(const TVrkIntrinsicPropertyDeclarationList& declarations) {
  if (ColCount() > 0) throw objectmodel::EVrkException("Instance of TIPAdvancedTable already initialised");
  for (const auto& declaration : declarations.Items()) FColumnDeclarations->Add(declaration->CreateDuplicate());
}

TAdvancedTableRow* TIPAdvancedTable::AddRow() { return InsertRow(RowCount()); }

TAdvancedTableRow* TIPAdvancedTable::InsertRow(int index) {
  // An index equal to RowCount is valid and appends, which is what AddRow relies on. With 3 rows,
  // 0 to 3 are accepted, and -1 and 4 raise.
  if (index < 0 || index > RowCount())
    throw runtime::EIndexOutOfBounds(runtime::Format("Row index out of bounds (%d)", {index}));
  TAdvancedTableRow* row = nullptr;
  try {
    // The snapshot encloses the update bracket, so the bracket is closed before the undo step
    // ends. RowInserted runs inside both, which makes whatever a subclass fills into the new row
    // part of the same step.
    objectmodel::InUndoSnapshot(*FRows, "", [&] {
      FRows->BeginUpdate();
      try {
        auto owned = objectmodel::VrkNew<TAdvancedTableRow>(this);
        row = owned.get();
        // The list owns the row from here on; the plain pointer kept in row serves the hook and
        // the return value.
        FRows->Insert(index, owned.release());
        RowInserted(row);
      } catch (...) {
        FRows->EndUpdate();
        throw;
      }
      FRows->EndUpdate();
    });
  } catch (...) {
    RowsChanged();
    throw;
  }
  RowsChanged();
  return row;
}

// The snapshot covers the table here, whereas InsertRow takes one of the row list. RowsChanged
// follows after the snapshot, so the hook sees the list with the row already gone.
void TIPAdvancedTable::DeleteRow(int index) {
  objectmodel::InUndoSnapshot(*this, "", [&] {
    BeginUpdate();
    try {
      FRows->Delete(index);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  });
  RowsChanged();
}

void TIPAdvancedTable::ClearRows() {
  FRows->Clear();
  RowsChanged();
}

void TIPAdvancedTable::SetRowCount(int value) {
  // A negative count is treated as 0 and therefore empties the table.
  value = std::max(value, 0);
  if (value == RowCount()) return;
  // The outer snapshot joins the steps that DeleteRow and AddRow open themselves. Going from 5
  // rows to 3 deletes index 4 and then 3, so the remaining rows keep their indices.
  objectmodel::InUndoSnapshot(*this, "", [&] {
    while (RowCount() > value) DeleteRow(RowCount() - 1);
    while (RowCount() < value) AddRow();
  });
}

TAdvancedTableRow* TIPAdvancedTable::GetRowObject(int row) const {
  return objectmodel::CheckedCast<TAdvancedTableRow>(FRows->TVrkObjectList::GetItem(row));
}

TVrkIntrinsicProperty* TIPAdvancedTable::GetCellByIndex(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColCount()) return nullptr;
  // The column index serves only to find a name; the row then looks up its cell by that clean
  // name. Clean names therefore have to be distinct within a table for each column to reach its
  // own cell.
  return GetRowObject(row)->GetIntrinsicPropertyByName(FColumnDeclarations->GetItem(column)->CleanName());
}

int TIPAdvancedTable::ColumnOfCleanName(const std::string& cleanName) const {
  for (int column = 0; column < ColCount(); ++column) {
    if (SameTextIgnoringCase(FColumnDeclarations->GetItem(column)->CleanName(), cleanName)) return column;
  }
  return -1;
}

TVrkIntrinsicProperty* TIPAdvancedTable::GetCellByName(int row, const std::string& columnName) const {
  // The name is normalised before the search, since ColumnOfCleanName ignores case but does not
  // trim.
  const int column = ColumnOfCleanName(objectmodel::NormalizeNameText(columnName, true));
  return column >= 0 ? GetCellByIndex(row, column) : nullptr;
}

int TIPAdvancedTable::GetColumnIndexByName(const std::string& columnName) const {
  return FColumnDeclarations->GetIndexOfDeclarationFor(objectmodel::NormalizeNameText(columnName, true));
}

const TVrkIntrinsicPropertyDeclaration* TIPAdvancedTable::GetColumnDeclaration(int column) const {
  return FColumnDeclarations->GetItem(column);
}

std::string TIPAdvancedTable::GetColumnName(int column) const { return GetColumnDeclaration(column)->OriginalName(); }

const objectmodel::TClassDescriptor& TIPAdvancedTable::GetColumnPropertyType(int column) const {
  return GetColumnDeclaration(column)->PropClass();
}

const objectmodel::TClassDescriptor* TIPAdvancedTable::GetTypeOfNamedColumn(const std::string& columnName) const {
  for (const auto& declaration : FColumnDeclarations->Items()) {
    if (SameTextIgnoringCase(declaration->OriginalName(), columnName)) return &declaration->PropClass();
  }
  return nullptr;
}

std::string TIPAdvancedTable::GetColumnNamesAsText() const {
  std::string text;
  for (const auto& declaration : FColumnDeclarations->Items()) {
    // Unpublished columns are left out, so the position of a name in this text can differ from its
    // column index.
    if (!declaration->IsPublished()) continue;
    if (!text.empty()) text += ',';
    text += CommaTextItem(declaration->OriginalName());
  }
  std::string spaced;
  for (char c : text) {
    spaced += c;
    if (c == ',') spaced += ' ';
  }
  return spaced;
}

bool TIPAdvancedTable::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  // Demanding the very same class descriptor, not just a related class, is what makes the
  // static_cast below valid.
  if (&other.ClassType() != &ClassType()) return false;
  const auto& table = static_cast<const TIPAdvancedTable&>(other);
  if (table.RowCount() != RowCount() || table.ColCount() != ColCount()) return false;
  // Columns are checked before cells, so the cell loop compares values of matching classes only.
  // Column order counts: the same columns in another order make the tables differ.
  for (int column = 0; column < ColCount(); ++column) {
    const TVrkIntrinsicPropertyDeclaration* mine = GetColumnDeclaration(column);
    const TVrkIntrinsicPropertyDeclaration* theirs = table.GetColumnDeclaration(column);
    if (mine->CleanName() != theirs->CleanName() || &mine->PropClass() != &theirs->PropClass()) return false;
  }
  for (int row = 0; row < RowCount(); ++row) {
    for (int column = 0; column < ColCount(); ++column) {
      const TVrkIntrinsicProperty* cell = GetCellByIndex(row, column);
      const TVrkIntrinsicProperty* otherCell = table.GetCellByIndex(row, column);
      if (cell == nullptr || otherCell == nullptr || !cell->HasSameValueAs(*otherCell)) return false;
    }
  }
  return true;
}

// A source that is not a table gets the inherited copy only. Otherwise the rows are cleared first,
// then the columns are replaced, then rows are added and filled, because a new row takes its cells
// from the columns in force.
void TIPAdvancedTable::AssignContents(const objectmodel::TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  const auto* other = dynamic_cast<const TIPAdvancedTable*>(&source);
  if (other == nullptr || !FRows || !FColumnDeclarations || !other->FRows || !other->FColumnDeclarations) return;
  ClearRows();
  // Rows kept for undo still point at the old columns: keep those alive.
  FRetiredColumns.push_back(std::move(FColumnDeclarations));
  // A fresh, empty list is required here, as ReinitializeColumnDeclarations raises when columns
  // exist.
  FColumnDeclarations = std::make_unique<TVrkIntrinsicPropertyDeclarationList>();
  ReinitializeColumnDeclarations(*other->FColumnDeclarations);
  for (int row = 0; row < other->RowCount(); ++row) {
    AddRow()->CopyIntrinsicPropertiesAndUserFeaturesFrom(*other->GetRowObject(row), {});
  }
}

void TIPAdvancedTable::MarkFreed() {
  TVrkIntrinsicProperty::MarkFreed();
  if (FRows) FRows->MarkFreed();
}

void TIPAdvancedTable::EndRevert() {
  TVrkIntrinsicProperty::EndRevert();
  if (FRows) FRows->EndRevert();
}

void TIPAdvancedTable::OwnerMigrated() {
  TVrkIntrinsicProperty::OwnerMigrated();
  // The manager is asked for after the inherited step, so the rows move to the one the table
  // reports by then.
  if (FRows) FRows->MigrateWithContentsToOtherManager(GetObjectManager(), true);
}

// ---------------------------------------------------------------------------
// TIPAdvancedTableTwoDoubles

void TDoubleColumnDeclaration::Reset(std::string name, std::string caption,
                                     objectmodel::TVrkIntrinsicPropertyConfig config, runtime::units::TUnit unitType,
                                     double minValue, double maxValue) {
  Name = std::move(name);
  Caption = std::move(caption);
  Config = config;
  UnitType = unitType;
  MinValue = minValue;
  MaxValue = maxValue;
}

void TIPAdvancedTableTwoDoubles::DefineColumns() {
  for (int column = 0; column < 2; ++column) {
    TDoubleColumnDeclaration description;
    description.Reset("", "", {}, runtime::units::unDummy, 0.0, 0.0);
    // The subclass describes the column and this loop turns the description into a declaration.
    // Since the description starts out empty for each column, nothing set for column 0 carries
    // over to column 1.
    GetDoubleColumnDeclaration(column, description);
    ColumnDeclarations().Add(std::make_unique<objectmodel::TIPDoubleWithUnitDeclaration>(
        description.Name, description.Config, description.MinValue, description.MaxValue, description.UnitType,
        description.Caption, -1));
  }
}

double TIPAdvancedTableTwoDoubles::GetValue(int column, int row) const {
  // The arguments swap places: this class takes column before row, GetCellByIndex takes row before
  // column. A mix-up still compiles, as both are int.
  const auto* cell = dynamic_cast<const objectmodel::TIPDouble*>(GetCellByIndex(row, column));
  return cell != nullptr ? cell->Value() : 0.0;
}

void TIPAdvancedTableTwoDoubles::SetValue(int column, int row, double value) {
  // Tested before the cell lookup, so a read-only owner refuses even a write to a cell that does
  // not exist.
  CheckOwnerNotReadOnly();
  auto* cell = dynamic_cast<objectmodel::TIPDouble*>(GetCellByIndex(row, column));
  if (cell == nullptr) return;
  objectmodel::InUndoSnapshot(*this, "", [&] { cell->SetValue(value); });
}

void TIPAdvancedTableTwoDoubles::SetValues(std::span<const double> values) {
  objectmodel::InUndoSnapshot(*this, "", [&] {
    BeginUpdate();
    try {
      ClearRows();
      const int columns = ColCount();
      // Integer division drops the incomplete row: 5 values in 2 columns give 2 rows, and the
      // fifth value is ignored. Value index 2 then lands in row 1, column 0.
      const int rows = columns > 0 ? static_cast<int>(values.size()) / columns : 0;
      SetRowCount(rows);
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
          SetValue(column, row,
                   values[static_cast<std::size_t>(column) +
                          static_cast<std::size_t>(row) * static_cast<std::size_t>(columns)]);
      }
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  });
}

// Cells follow the order SetValues reads, so rows (1, 2) and (3, 4) are listed as 1, 2, 3, 4. A
// table without rows gives "[]".
std::string TIPAdvancedTableTwoDoubles::ValuesAsText() const {
  std::string text = "[";
  bool first = true;
  for (int row = 0; row < RowCount(); ++row) {
    for (int column = 0; column < ColCount(); ++column) {
      if (!first) text += ", ";
      first = false;
      text += runtime::FloatToStrDot(GetValue(column, row));
    }
  }
  return text + "]";
}

// ---------------------------------------------------------------------------
// TIPFlexibleAdvancedTable

void TIPFlexibleAdvancedTable::SetValue(int column, int row, const std::vector<objectmodel::TVarRec>& values) {
  // Only the first value of the list is used. All checks come before the table grows, so a bad
  // column or row number adds no rows.
  CheckOwnerNotReadOnly();
  if (values.empty()) throw runtime::EIndexOutOfBounds("List index out of bounds (0)");
  const auto fail = [&] {
    throw EMaterialError(runtime::Format("Failed setting table item at column %d, row %d", {column, row}));
  };
  // A row number from a file must not make the table grow without bound.
  if (column < 0 || column >= ColCount() || row < 0 || row >= kMaxRows) fail();
  if (RowCount() < row + 1) SetRowCount(row + 1);
  TVrkIntrinsicProperty* cell = GetCellByIndex(row, column);
  bool loaded = false;
  try {
    loaded = cell != nullptr && cell->LoadValue(values.front());
  } catch (const objectmodel::EVarRec&) {
    loaded = false;
  }
  if (!loaded) fail();
}

std::string TIPFlexibleAdvancedTable::GetString(int column, int row, const std::string& defaultValue) const {
  const TVrkIntrinsicProperty* cell = GetCellByIndex(row, column);
  if (cell == nullptr) return defaultValue;
  objectmodel::TVarRec value;
  cell->SaveValue(value);
  return objectmodel::VarRecAsString(value, true);
}

double TIPFlexibleAdvancedTable::GetDouble(int column, int row, double defaultValue) const {
  const TVrkIntrinsicProperty* cell = GetCellByIndex(row, column);
  if (cell == nullptr) return defaultValue;
  objectmodel::TVarRec value;
  cell->SaveValue(value);
  return objectmodel::VarRecAsExtended(value);
}

}  // namespace vrk::materials
