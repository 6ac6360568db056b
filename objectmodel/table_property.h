#pragma once
// Table properties: a table of doubles with a fixed number of columns, and
// its two-column form for XY lists. Follows the value contract of
// property_kinds.h for SetValues; single cells and the table's shape change
// without undo entry or notification.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "objectmodel/property_kinds.h"

namespace vrk::objectmodel {

// One row of a table: a fixed number of doubles.
class TRowValues {
 public:
  // "valueCount" values copied from "firstValue" onwards, or zeros when nil.
  explicit TRowValues(int valueCount, const double* firstValue = nullptr);
  int Count() const { return static_cast<int>(FValues.size()); }
  // Raise runtime::EIndexOutOfBounds naming the index outside the row.
  double GetValue(int index) const;
  void SetValue(int index, double value);

 private:
  std::vector<double> FValues;
};

class TIPTable : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPTable, .typeName = "Table")
 public:
  TIPTable(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration) {}

  int RowCount() const { return static_cast<int>(FTable.size()); }
  int ColCount() const { return FColCount; }
  // Removes all rows, then stores the count. No undo entry, no notification.
  void SetColCount(int count);
  // With ColCount above 0: appends rows of zeros or drops rows from the end.
  // No undo entry, no notification.
  void SetRowCount(int count);

  // Raise runtime::EIndexOutOfBounds naming the index outside the table.
  double GetValue(int row, int col) const;
  // CheckOwnerNotReadOnly, then the cell alone: no undo entry, no notification.
  void SetValue(int row, int col, double value);
  // The whole table row after row, through the value contract. Equal: the
  // array has RowCount * ColCount values, each exactly equal to its cell.
  // A last, partly filled row keeps zeros. With ColCount 0 a non-empty
  // array raises the row's index error after the rows were cleared.
  void SetValues(std::span<const double> values);
  // Every cell, row after row.
  std::vector<double> Values() const;
  // "[" values joined with ", " (dot format) "]".
  std::string ValuesAsText() const;

  void AssignContents(const TVrkObject& source) override;
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;
  // A Unicode text tag with ValuesAsText.
  bool SaveValue(TVarRec& value) const override;
  // Not supported: false.
  bool LoadValue(const TVarRec& value) override;

 private:
  std::vector<TRowValues> FTable;
  int FColCount = 0;
};

class TIPXYList : public TIPTable {
  VRK_CLASS(TIPXYList, .typeName = "XYList")
 public:
  TIPXYList(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration);
  // Column 0 / 1 of row i; raise EVrkException "GetX index out of range" /
  // "GetY index out of range" for i not below RowCount.
  double GetX(int i) const;
  double GetY(int i) const;
};

// Properties that must not be set for several selected objects at once, per
// class name (case-sensitive) and lower-cased property name.
class TIPNonMultipliableRegistry {
 public:
  static void AddOrSetValue(const std::string& className, const std::vector<std::string>& propNames);
  static bool Contains(const std::string& className, const std::string& propName);
  static void Clear();
};

// Unit step: forgets the non-multipliable properties.
void UnregisterTablePropertyKind();

}  // namespace vrk::objectmodel
