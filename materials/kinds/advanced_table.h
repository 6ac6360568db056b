#pragma once
// Table-valued material properties: a property whose value is a list of rows,
// each row an observable object with one cell property per column.
//
// TIPAdvancedTable is the generic table: its columns are intrinsic-property
// declarations (fixed by DefineColumns, or set once from outside for the
// flexible table), its rows a TAdvancedTableRows list it owns. Every added,
// removed or changed row reaches the owner of the table as one change of the
// table property. TIPAdvancedTableTwoDoubles is the two-number table that
// the concrete tables of the material layer derive from; TIPFlexibleAdvancedTable
// takes its columns through ReinitializeColumnDeclarations and reads and
// writes cells as tagged values.
//
// Rows and columns count from 0. Column names are compared by their clean
// names (trimmed, lower-case).

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objectmodel/derived_property.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "runtime/units.h"

namespace vrk::materials {

class TIPAdvancedTable;

// One row: its declarations are its table's columns.
class TAdvancedTableRow : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TAdvancedTableRow)
 public:
  // A row for "table", under the table's object manager.
  explicit TAdvancedTableRow(TIPAdvancedTable* table);
  // The form of revert copies: a row of no table until assigned.
  explicit TAdvancedTableRow(objectmodel::TVrkObjectManager* objectManager);

  TIPAdvancedTable* OwnerTable() const { return FOwnerTable; }
  std::string GetColumnNamesAsText() const;

  objectmodel::TVrkIntrinsicPropertyDeclarationList& IntrinsicPropertyDeclarations() const override;
  // Inside an update bracket of the table: the row's own notification, the
  // table's RowChanged and the table's change notification.
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;
  void AssignContents(const objectmodel::TVrkObject& source) override;

 private:
  TIPAdvancedTable* FOwnerTable = nullptr;
};

// The owning, notifying list of a table's rows.
class TAdvancedTableRows : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TAdvancedTableRows)
 public:
  using TVrkObservableObjectList::TVrkObservableObjectList;
};

class TIPAdvancedTable : public objectmodel::TVrkIntrinsicProperty {
  VRK_CLASS(TIPAdvancedTable, .typeName = "AdvancedTable")
 public:
  TIPAdvancedTable(objectmodel::TVrkObservableObject* owner,
                   const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration);
  ~TIPAdvancedTable() override;

  // Defines the columns (the final class is known only here), then the
  // inherited stage.
  void AfterConstruction() override;

  // --- hooks for subclasses ---
  virtual void DefineColumns() = 0;
  virtual void RowInserted(TAdvancedTableRow* row) {}
  virtual void RowChanged(objectmodel::TRootObject* changedSubObject) {}
  virtual void RowsChanged() {}
  // Appends a duplicate of every declaration of "declarations"; raises
  // objectmodel::EVrkException "Instance of TIPAdvancedTable already
  // initialised" when the table has columns.
  virtual void ReinitializeColumnDeclarations(const objectmodel::TVrkIntrinsicPropertyDeclarationList& declarations);
  virtual TAdvancedTableRow* AddRow();

  // --- rows ---
  // One undo step of the row list; RowsChanged also when it fails.
  TAdvancedTableRow* InsertRow(int index);
  void DeleteRow(int index);
  void ClearRows();
  int RowCount() const { return FRows->Count(); }
  // Nothing when equal; otherwise one undo step that deletes from the end or
  // adds rows.
  void SetRowCount(int value);
  int ColCount() const { return FColumnDeclarations->Count(); }
  // Raises runtime::EIndexOutOfBounds for a row outside the table.
  TAdvancedTableRow* GetRowObject(int row) const;

  // --- cells and columns ---
  // Nil when the row or the column is outside the table.
  objectmodel::TVrkIntrinsicProperty* GetCellByIndex(int row, int column) const;
  // The first column whose clean name equals the normalised name; nil.
  objectmodel::TVrkIntrinsicProperty* GetCellByName(int row, const std::string& columnName) const;
  int GetColumnIndexByName(const std::string& columnName) const;
  const objectmodel::TVrkIntrinsicPropertyDeclaration* GetColumnDeclaration(int column) const;
  std::string GetColumnName(int column) const;
  const objectmodel::TClassDescriptor& GetColumnPropertyType(int column) const;
  // By declared name ignoring case, not normalised; nil when none.
  const objectmodel::TClassDescriptor* GetTypeOfNamedColumn(const std::string& columnName) const;
  // The declared names of the published columns as comma text ("z, Tmax";
  // names with blanks, control characters, commas or quotes quoted).
  std::string GetColumnNamesAsText() const;

  objectmodel::TVrkIntrinsicPropertyDeclarationList& ColumnDeclarations() const { return *FColumnDeclarations; }
  bool ShowEmptyUnitCaptions() const { return FShowEmptyUnitCaptions; }
  TAdvancedTableRows& Rows() const { return *FRows; }

  // --- overrides ---
  // Same class, shape, clean column names and classes, and cell values.
  bool HasSameValueAs(const objectmodel::TVrkIntrinsicProperty& other) const override;
  // Copies the other table's columns and rows.
  void AssignContents(const objectmodel::TVrkObject& source) override;
  void MarkFreed() override;
  void EndRevert() override;
  void OwnerMigrated() override;
  void DoDestroy() override;

 protected:
  // The first column index of a clean name; -1.
  int ColumnOfCleanName(const std::string& cleanName) const;

 private:
  std::unique_ptr<objectmodel::TObserver> FObserver;
  objectmodel::TVrkOwned<TAdvancedTableRows> FRows;
  bool FShowEmptyUnitCaptions = true;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclarationList> FColumnDeclarations;
  std::vector<std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclarationList>> FRetiredColumns;
};

// The description of one number column.
struct TDoubleColumnDeclaration {
  std::string Name;
  std::string Caption;
  objectmodel::TVrkIntrinsicPropertyConfig Config;
  runtime::units::TUnit UnitType = runtime::units::unDummy;
  double MinValue = 0.0;
  double MaxValue = 0.0;
  void Reset(std::string name, std::string caption, objectmodel::TVrkIntrinsicPropertyConfig config,
             runtime::units::TUnit unitType, double minValue, double maxValue);
};

class TIPAdvancedTableTwoDoubles : public TIPAdvancedTable {
  VRK_CLASS(TIPAdvancedTableTwoDoubles)
 public:
  using TIPAdvancedTable::TIPAdvancedTable;

  // Columns 0 and 1 from GetDoubleColumnDeclaration, as numbers with unit.
  void DefineColumns() override;
  // Fills the description of column 0 or 1 (reset to empty first).
  virtual void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const = 0;

  // 0 when the cell does not exist.
  double GetValue(int column, int row) const;
  // Refused for a permanently read-only owner; one undo step; the column's
  // bounds apply; nothing when the cell does not exist.
  void SetValue(int column, int row, double value);
  // Row by row; a trailing incomplete row is dropped. One undo step.
  void SetValues(std::span<const double> values);
  // "[" cells row by row in dot format, joined by ", " "]".
  std::string ValuesAsText() const;
};

class TIPFlexibleAdvancedTable : public TIPAdvancedTable {
  VRK_CLASS(TIPFlexibleAdvancedTable, .typeName = "FlexibleAdvancedTable")
 public:
  using TIPAdvancedTable::TIPAdvancedTable;

  // The most rows SetValue grows a table to.
  static constexpr int kMaxRows = 100000;

  void DefineColumns() override {}
  // Grows the table to row + 1 rows (never beyond kMaxRows) and loads the
  // first value into the cell. Raises EMaterialError "Failed setting table
  // item at column %d, row %d" for a missing column, a negative row, a row
  // past kMaxRows or a value the cell refuses; runtime::EIndexOutOfBounds for
  // an empty value list.
  void SetValue(int column, int row, const std::vector<objectmodel::TVarRec>& values);
  // The cell as text or number; "defaultValue" when the cell does not exist.
  // Values of another kind fail with the tagged value's conversion error.
  std::string GetString(int column, int row, const std::string& defaultValue) const;
  double GetDouble(int column, int row, double defaultValue) const;
};

}  // namespace vrk::materials
