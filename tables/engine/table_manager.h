#pragma once
// TTableManager: the model of one table. It owns the columns, keeps which
// data rows are visible, the order in which the visible rows are shown (the
// row map) and the order of the columns (the column map: the only column
// order, which grid and exports share), sorts by several columns, works out
// a power-of-ten factor per number column, and turns the table into text.
//
// Three kinds of index:
// - a data row: the index of an item in the columns (0 .. AllRowCount - 1);
// - a display row (position): an index into the row map; it shows data row
//   RowMap[j];
// - a display column: an index into the column map; it shows column
//   ColumnMap[i] of the column list.
//
// A builder adds columns, fills them, sets Caption, ProjectFileName,
// ResultRows and DefaultSearchColumn as needed, runs CreateColumnMap,
// CalculateExpFactors and NotifyTableDataChanged, and gives the manager to a
// grid. To refill it runs Reset and starts over.
//
// Sorting: the sort-key list holds the last record as the most significant
// key. Rows compare first by every always-sorted column (column-list order,
// ascending), then by the keys from the most to the least significant; equal
// rows order by their positions, the later first. The sort reads every
// key's values once (when the adaptors say how their Compare orders) and is
// the quicksort over row-map positions that the table format has always
// used, so equal rows land where they always did.
//
// No locks: one thread at a time fills, sorts, exports and draws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/engine/table_columns.h"

namespace vrk::tables {

class TColumnFilter;

class TColumnSortRec {
 public:
  TColumnSortRec(TColumn* column, bool ascending) : FColumn(column), FAscending(ascending) {}
  TColumn* Column() const { return FColumn; }
  bool Ascending() const { return FAscending; }
  void SetAscending(bool value) { FAscending = value; }

 private:
  TColumn* FColumn;
  bool FAscending;
};

// The sort keys; the last record is the most significant key.
class TColumnSortRecList {
 public:
  int Count() const { return static_cast<int>(FRecords.size()); }
  TColumnSortRec& Items(int i) { return FRecords.at(static_cast<std::size_t>(i)); }
  const TColumnSortRec& Items(int i) const { return FRecords.at(static_cast<std::size_t>(i)); }
  // A column without a record gets one, ascending, as the most significant
  // key; the most significant key changes direction; any other key swaps
  // places with the most significant one and becomes ascending. Answers
  // the column's record.
  TColumnSortRec& AddColumn(TColumn* column);
  // Replaces a record of the same column and appends the given one.
  void Add(const TColumnSortRec& record);
  int IndexOfColumn(const TColumn* column) const;
  void Clear() { FRecords.clear(); }

 private:
  std::vector<TColumnSortRec> FRecords;
};

class TColumnList {
 public:
  int Count() const { return static_cast<int>(FColumns.size()); }
  TColumn* Items(int i) const { return FColumns.at(static_cast<std::size_t>(i)).get(); }
  // Takes the column; answers it.
  template <typename T>
  T* Add(std::unique_ptr<T> column) {
    T* result = column.get();
    FColumns.push_back(std::move(column));
    return result;
  }
  int IndexOf(const TColumn* column) const;
  // Frees the column at "index" (nothing outside the list).
  void RemoveAt(int index) {
    if (index >= 0 && index < Count()) FColumns.erase(FColumns.begin() + index);
  }
  void Clear() { FColumns.clear(); }

 private:
  std::vector<std::unique_ptr<TColumn>> FColumns;
};

class TTableManager {
 public:
  TTableManager();
  ~TTableManager();
  TTableManager(const TTableManager&) = delete;
  TTableManager& operator=(const TTableManager&) = delete;

  TColumnList& ColumnList() { return FColumnList; }
  const TColumnList& ColumnList() const { return FColumnList; }
  // Null before the first sort request.
  TColumnSortRecList* ColumnSortRecList() const { return FColumnSortRecList.get(); }
  void CreateColumnSortRecList();
  // Null before the first CreateColumnMap.
  const std::vector<int>* ColumnMap() const { return FHasColumnMap ? &FColumnMap : nullptr; }
  // The largest item count among the columns.
  int AllRowCount() const;
  // Visible rows; -1 before the first row map.
  int GetRowCount() const { return FRowCount; }
  // The row map; null before the first CreateRowMap.
  const TRowMap* GetRowMapLink() const { return FHasRowMap ? &FRowMap : nullptr; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value) { FCaption = value; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  void SetProjectFileName(const std::string& value) { FProjectFileName = value; }
  // Rows at the end of the row map that sorting leaves in place (totals).
  int ResultRows() const { return FResultRows; }
  void SetResultRows(int value) { FResultRows = value; }
  TColumn* DefaultSearchColumn() const { return FDefaultSearchColumn; }
  void SetDefaultSearchColumn(TColumn* value) { FDefaultSearchColumn = value; }

  // Frees the columns, sort keys, row map and column map, and forgets the
  // default search column and the row visibility (both refer to the old
  // rows). Caption, file name, ResultRows, RowCount and listeners stay.
  void Reset();
  // Forgets every column's cached minimum and maximum.
  void Initialize();
  // Keeps a column map that has an entry per column; otherwise makes the
  // identity map and then the row map.
  void CreateColumnMap();
  // The visible data rows in ascending order (the sort is not re-applied);
  // RowCount follows; then Initialize.
  void CreateRowMap();
  void UpdateRowCount();

  int GetMappedRowIndex(int displayRow) const;
  // The display row of a data row, -1 when it is not visible.
  int GetRowIndex(int dataRow) const;
  int GetMappedColumnIndex(int displayColumn) const;
  // Null outside 0 .. column count - 1.
  TColumn* GetMappedColumn(int displayColumn) const;
  // The display column of a column, -1 when none.
  int DisplayColumnOf(const TColumn* column) const;
  // Raise runtime::ERangeError for a data row outside the visibility
  // (sized to AllRowCount when first set).
  bool GetRowVisible(int dataRow) const;
  void SetRowVisible(int dataRow, bool value);
  void SetAllRowsVisible(bool value);

  // Ignored for an always-sorted column.
  void AddSortColumn(TColumn* column);
  // Sorts the display rows except the last ResultRows; nothing without sort
  // keys. Then NotifyTableDataChanged.
  void Resort();
  // The order of two display rows (see the file comment).
  int CompareRows(int a, int b) const;

  // Moves the fixed columns to the front of the column map, keeping the
  // order within fixed and within other columns; answers their number.
  int MoveFixedColumnsFirst();
  // Moves the column-map entry at "from" to "to" (display columns), keeps
  // the fixed columns first and notifies a data change.
  void MoveColumn(int from, int to);

  // Shows or hides the data rows by the column filter (the grid's Apply of
  // the filter dialog), then rebuilds the row map and sorts it again by the
  // sort keys (Resort).
  void ApplyFilter(const TColumnFilter& filter);
  // Every row visible again; rebuilds the row map and sorts it again.
  void ShowAllRows();

  // Prepares the formatter of display column "col" for the cell at display
  // row "row": its group of equal neighbours (at most 50 rows each way),
  // its place in it, the row and the item.
  void SetColumnFormatterValue(int col, int row);
  // Sets the power-of-ten factor of every number column from about 1000
  // sampled rows: 0 when the smallest or largest is 0, NaN or infinite.
  void CalculateExpFactors();
  // The factor of a largest magnitude g.
  static int ExpFactorOf(double g);

  void AddEvents(TTableEvents* events);
  void RemoveEvents(TTableEvents* events);
  void NotifyTableDataChanged();
  void NotifyFormattingChanged();

  // The table as lines of right-aligned fields joined by tabs (see the
  // source): at full precision (15 significant digits) or as shown. Fixed
  // columns are always written, columns of width 0 never.
  std::vector<std::string> GetContentAsText(int colStart, int colEnd, int rowStart, int rowEnd,
                                            reports::TTextConversionFunction conversion);
  std::vector<std::string> GetContentAsFormattedText(int colStart, int colEnd, int rowStart, int rowEnd,
                                                     reports::TTextConversionFunction conversion);
  // As GetContentAsFormattedText, but every row stands alone: each cell is
  // formatted as the only row of its group, so that a column which spreads
  // a group's caption over the group's rows (an element's name, material
  // and layer) gives every row the caption's first line. What the grid
  // copies and exports: each line a whole record.
  std::vector<std::string> GetRowsAsFormattedText(int colStart, int colEnd, int rowStart, int rowEnd,
                                                  reports::TTextConversionFunction conversion);
  // Every column and visible row, as every caller in the program asks.
  std::vector<std::string> GetAllContentAsText(reports::TTextConversionFunction conversion = nullptr);
  // Every column and visible row at full precision, each row standing alone
  // (as in GetRowsAsFormattedText): the whole-table dump.
  std::vector<std::string> GetAllRowsAsText(reports::TTextConversionFunction conversion = nullptr);
  std::vector<std::string> GetAllContentAsFormattedText(reports::TTextConversionFunction conversion = nullptr);

 private:
  std::vector<std::string> ContentAsText(int colStart, int colEnd, int rowStart, int rowEnd,
                                         reports::TTextConversionFunction conversion, bool fullPrecision,
                                         bool rowsAlone);
  void QuickSortRows(int left, int right);
  void EnsureVisibility();

  TColumnList FColumnList;
  std::unique_ptr<TColumnSortRecList> FColumnSortRecList;
  TRowMap FRowMap;
  bool FHasRowMap = false;
  std::vector<std::uint8_t> FVisibleRow;
  std::vector<int> FColumnMap;
  bool FHasColumnMap = false;
  int FRowCount = -1;
  std::vector<TTableEvents*> FEventsList;
  std::string FCaption;
  std::string FProjectFileName;
  int FResultRows = 0;
  TColumn* FDefaultSearchColumn = nullptr;
};

// Lines joined with CR LF after each line, with a UTF-8 byte-order mark in
// front: the form of table files and the clipboard dump.
std::string JoinTableLines(const std::vector<std::string>& lines, bool withByteOrderMark);

}  // namespace vrk::tables
