/*
 * Keeps the order and choice of what is shown apart from the data. Row flags in FVisibleRow become
 * FRowMap through CreateRowMap, and sorting permutes that map (display position to data row)
 * without touching the columns; FColumnMap does the same for columns. Changed flags therefore show
 * only after CreateRowMap, and a rebuilt map has lost its sort order until Resort runs. Text
 * output reads through the same maps and sets each column's formatter to the row before asking for
 * a cell.
 */
#include "tables/engine/table_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "runtime/encodings.h"
#include "runtime/number_format.h"
#include "tables/engine/table_filters.h"

namespace vrk::tables {

namespace {

// One sort key read out of its column: per data row a number (whose plain
// order is the adaptor's order) or a compare buffer; columns whose adaptor
// cannot say are asked per comparison.
struct TExtractedSortKey {
  TSortKeyKind Kind = TSortKeyKind::skNone;
  int Sign = 1;
  const TColumn* Column = nullptr;
  // Indexed by data row, not by display position, so the key stays right while the sort moves
  // entries of the row map. Slots of hidden rows are allocated but not read.
  std::vector<double> Numbers;
  // Points into the string items of the column, so those must neither go away nor change while the
  // sort runs.
  std::vector<const std::u16string*> Texts;

  int Compare(int rowA, int rowB) const {
    switch (Kind) {
      case TSortKeyKind::skDouble:
      case TSortKeyKind::skInteger: {
        const double x = Numbers[static_cast<std::size_t>(rowA)];
        const double y = Numbers[static_cast<std::size_t>(rowB)];
        // Gives 1, 0 or -1 for ascending order; Sign is left to the caller.
        return (x > y) - (x < y);
      }
      case TSortKeyKind::skString:
        return CompareCompareBuffers(*Texts[static_cast<std::size_t>(rowA)], *Texts[static_cast<std::size_t>(rowB)]);
      case TSortKeyKind::skNone:
      default: return Column->Compare(rowA, rowB);
    }
  }
};

// Rows without a string item point here, so Compare can follow its pointers without a null test.
const std::u16string kEmptyCompareBuffer;

// Reads the key of every row that the sort will see. Invalid doubles (NaN,
// infinite) become -infinity: equal among themselves and before every
// number, as the double adaptor orders them.
TExtractedSortKey ExtractSortKey(const TColumn& column, int sign, const TRowMap& rowMap, int count, int allRows) {
  TExtractedSortKey key;
  key.Sign = sign;
  key.Column = &column;
  const TColumnDataAdaptor& adaptor = *column.ColumnDataAdaptor();
  key.Kind = adaptor.SortKeyKind();
  const int items = column.GetItemCount();
  // Columns may be shorter than the table; a row past the column's end has a null item.
  auto itemOf = [&](int row) -> TColumnItem { return row < items ? column.GetItems(row) : nullptr; };
  switch (key.Kind) {
    case TSortKeyKind::skDouble: {
      key.Numbers.resize(static_cast<std::size_t>(allRows));
      const auto* direct = dynamic_cast<const TDoubleContainerColumn*>(&column);
      // Data is read directly only when the adaptor is exactly TColumnDataAdaptorDouble. A class
      // derived from it may read a value in its own way and is still asked row by row.
      const bool plainDoubles = direct != nullptr && typeid(adaptor) == typeid(TColumnDataAdaptorDouble);
      for (int p = 0; p < count; ++p) {
        const int row = rowMap[static_cast<std::size_t>(p)];
        const double value = plainDoubles && row < items ? direct->Data()[row] : adaptor.AsDouble(itemOf(row));
        // A NaN left in place would tie with each number it meets, and the order would no longer
        // be consistent: 3 and 1 would both equal it and yet differ. As -infinity it has one fixed
        // place.
        key.Numbers[static_cast<std::size_t>(row)] =
            std::isfinite(value) ? value : -std::numeric_limits<double>::infinity();
      }
      break;
    }
    case TSortKeyKind::skInteger:
      key.Numbers.resize(static_cast<std::size_t>(allRows));
      for (int p = 0; p < count; ++p) {
        const int row = rowMap[static_cast<std::size_t>(p)];
        key.Numbers[static_cast<std::size_t>(row)] = adaptor.AsInteger(itemOf(row));
      }
      break;
    case TSortKeyKind::skString:
      key.Texts.resize(static_cast<std::size_t>(allRows), &kEmptyCompareBuffer);
      for (int p = 0; p < count; ++p) {
        const int row = rowMap[static_cast<std::size_t>(p)];
        const auto* text = static_cast<const TStringObject*>(itemOf(row));
        if (text != nullptr) key.Texts[static_cast<std::size_t>(row)] = &text->CompareValue();
      }
      break;
    case TSortKeyKind::skNone:
    default: break;
  }
  return key;
}

// The quicksort of display positions L .. R: comparisons take positions,
// and the pivot position follows its row through exchanges.
template <typename TCompare>
void QuickSortPositions(std::int32_t* map, int left, int right, const TCompare& compare) {
  // Empty and single-row ranges end the recursion.
  if (left >= right) return;
  int i;
  do {
    i = left;
    int j = right;
    int p = (left + right) >> 1;
    do {
      while (compare(i, p) < 0) ++i;
      while (compare(j, p) > 0) --j;
      if (i <= j) {
        std::swap(map[i], map[j]);
        // Comparisons read the row at the pivot's position, so p has to move when its row is
        // exchanged; otherwise the rest of the pass would compare with a different row.
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    // The left part is sorted by recursion and the right part by another turn of the outer loop.
    if (left < j) QuickSortPositions(map, left, j, compare);
    left = i;
  } while (i < right);
}

// Counts UTF-16 units in a UTF-8 text. Continuation bytes add nothing, and a lead byte from $F0 up
// stands for a character that takes a surrogate pair. "m³" is three bytes and counts 2; a single
// emoji of four bytes also counts 2.
int Utf16Length(const std::string& text) {
  int length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    length += c >= 0xF0 ? 2 : 1;
  }
  return length;
}

}  // namespace

// ---- sort keys ----

TColumnSortRec& TColumnSortRecList::AddColumn(TColumn* column) {
  // The last record is the most significant key. A new column goes there ascending, the column
  // already there changes direction, and an earlier one trades places with the last: A, B, C
  // becomes C, B, A when A is added. The reference returned holds only until the list changes
  // again.
  const int index = IndexOfColumn(column);
  if (index < 0) {
    FRecords.emplace_back(column, true);
  } else if (index == Count() - 1) {
    FRecords.back().SetAscending(!FRecords.back().Ascending());
  } else {
    std::swap(FRecords[static_cast<std::size_t>(index)], FRecords.back());
    FRecords.back().SetAscending(true);
  }
  return FRecords.back();
}

void TColumnSortRecList::Add(const TColumnSortRec& record) {
  // Unlike AddColumn, this keeps the record's direction and the order of the other keys: adding A
  // to A, B, C gives B, C, A. Erasing first keeps a column from having two keys.
  const int index = IndexOfColumn(record.Column());
  if (index >= 0) FRecords.erase(FRecords.begin() + index);
  FRecords.push_back(record);
}

int TColumnSortRecList::IndexOfColumn(const TColumn* column) const {
  for (int i = 0; i < Count(); ++i)
    if (FRecords[static_cast<std::size_t>(i)].Column() == column) return i;
  return -1;
}

int TColumnList::IndexOf(const TColumn* column) const {
  for (int i = 0; i < Count(); ++i)
    if (FColumns[static_cast<std::size_t>(i)].get() == column) return i;
  return -1;
}

// ---- manager ----

TTableManager::TTableManager() = default;

TTableManager::~TTableManager() = default;

void TTableManager::CreateColumnSortRecList() {
  if (!FColumnSortRecList) FColumnSortRecList = std::make_unique<TColumnSortRecList>();
}

int TTableManager::AllRowCount() const {
  int count = 0;
  // The longest column sets the row count: with 3 and 5 items it is 5, and the shorter column has
  // no item for the last two rows.
  for (int i = 0; i < FColumnList.Count(); ++i) count = std::max(count, FColumnList.Items(i)->GetItemCount());
  return count;
}

void TTableManager::Reset() {
  // The sort keys and the search column refer to columns of the list, so they are dropped before
  // the list is cleared. The listeners stay registered.
  FColumnSortRecList.reset();
  FRowMap.clear();
  FHasRowMap = false;
  FColumnMap.clear();
  FHasColumnMap = false;
  FDefaultSearchColumn = nullptr;
  FVisibleRow.clear();
  FColumnList.Clear();
}

void TTableManager::Initialize() {
  for (int i = 0; i < FColumnList.Count(); ++i) FColumnList.Items(i)->Initialize();
}

void TTableManager::CreateColumnMap() {
  // A map of the right length is kept, with the order the user gave the columns. If the number of
  // columns has changed, the order starts again from the list and the row map is rebuilt too.
  if (FHasColumnMap && static_cast<int>(FColumnMap.size()) == FColumnList.Count()) return;
  FColumnMap.resize(static_cast<std::size_t>(FColumnList.Count()));
  std::iota(FColumnMap.begin(), FColumnMap.end(), 0);
  FHasColumnMap = true;
  CreateRowMap();
}

void TTableManager::CreateRowMap() {
  const int all = AllRowCount();
  FRowMap.clear();
  // No flags at all means that each row is visible, which saves the vector for tables that were
  // never filtered.
  if (FVisibleRow.empty()) {
    FRowMap.resize(static_cast<std::size_t>(all));
    std::iota(FRowMap.begin(), FRowMap.end(), 0);
  } else {
    FRowMap.reserve(static_cast<std::size_t>(all));
    // Rows past the end of the flags count as visible. With 5 rows and the flags 1, 0, 1 the map
    // becomes 0, 2, 3, 4.
    for (int row = 0; row < all; ++row)
      if (row >= static_cast<int>(FVisibleRow.size()) || FVisibleRow[static_cast<std::size_t>(row)] != 0)
        FRowMap.push_back(row);
  }
  FHasRowMap = true;
  // Follows the same rule for missing flags, so FRowCount matches the size of the new map.
  UpdateRowCount();
  Initialize();
}

void TTableManager::UpdateRowCount() {
  const int all = AllRowCount();
  int hidden = 0;
  const int known = std::min(all, static_cast<int>(FVisibleRow.size()));
  for (int row = 0; row < known; ++row)
    if (FVisibleRow[static_cast<std::size_t>(row)] == 0) ++hidden;
  FRowCount = all - hidden;
}

int TTableManager::GetMappedRowIndex(int displayRow) const {
  // Without a map, display and data rows are the same and the index is returned unchecked; with
  // one, an index outside it throws.
  if (!FHasRowMap) return displayRow;
  if (displayRow < 0 || displayRow >= static_cast<int>(FRowMap.size()))
    throw runtime::ERangeError("List index out of bounds (" + std::to_string(displayRow) + ")");
  return FRowMap[static_cast<std::size_t>(displayRow)];
}

int TTableManager::GetRowIndex(int dataRow) const {
  if (!FHasRowMap) return dataRow;
  // A linear search, as the map goes only from display to data; hidden rows give -1.
  const auto it = std::find(FRowMap.begin(), FRowMap.end(), dataRow);
  return it == FRowMap.end() ? -1 : static_cast<int>(it - FRowMap.begin());
}

int TTableManager::GetMappedColumnIndex(int displayColumn) const {
  if (!FHasColumnMap) return displayColumn;
  return FColumnMap.at(static_cast<std::size_t>(displayColumn));
}

TColumn* TTableManager::GetMappedColumn(int displayColumn) const {
  if (displayColumn < 0 || displayColumn >= FColumnList.Count()) return nullptr;
  const int index = GetMappedColumnIndex(displayColumn);
  // A map entry can be out of step with the column list, so the result is checked as well as the
  // input.
  return index >= 0 && index < FColumnList.Count() ? FColumnList.Items(index) : nullptr;
}

int TTableManager::DisplayColumnOf(const TColumn* column) const {
  for (int c = 0; c < FColumnList.Count(); ++c)
    if (GetMappedColumn(c) == column) return c;
  return -1;
}

bool TTableManager::GetRowVisible(int dataRow) const {
  if (FVisibleRow.empty()) return true;
  if (dataRow < 0 || dataRow >= static_cast<int>(FVisibleRow.size()))
    throw runtime::ERangeError("Range check error: row " + std::to_string(dataRow));
  return FVisibleRow[static_cast<std::size_t>(dataRow)] != 0;
}

void TTableManager::EnsureVisibility() {
  // Gives each present row a flag of 1 once, and leaves existing flags alone.
  if (FVisibleRow.empty()) FVisibleRow.assign(static_cast<std::size_t>(AllRowCount()), 1);
}

void TTableManager::SetRowVisible(int dataRow, bool value) {
  // Has to come before the range test, which would turn away each row while the flags are still
  // empty. Only the flag changes here; the display follows at the next CreateRowMap.
  EnsureVisibility();
  if (dataRow < 0 || dataRow >= static_cast<int>(FVisibleRow.size()))
    throw runtime::ERangeError("Range check error: row " + std::to_string(dataRow));
  FVisibleRow[static_cast<std::size_t>(dataRow)] = value ? 1 : 0;
}

void TTableManager::SetAllRowsVisible(bool value) {
  EnsureVisibility();
  std::fill(FVisibleRow.begin(), FVisibleRow.end(), value ? 1 : 0);
}

void TTableManager::AddSortColumn(TColumn* column) {
  // Columns that are always sorted take part in each sort anyway and get no key of their own. The
  // rows do not move until Resort is called.
  if (column == nullptr || column->ColumnUserInterface()->GetIsAlwaysSorted()) return;
  CreateColumnSortRecList();
  FColumnSortRecList->AddColumn(column);
}

// Takes display positions, not data rows. Always-sorted columns decide first, in list order and
// ascending, then the sort keys from the last record to the first; equal rows are settled by
// position. It needs a row map to be present.
int TTableManager::CompareRows(int a, int b) const {
  const int rowA = FRowMap[static_cast<std::size_t>(a)];
  const int rowB = FRowMap[static_cast<std::size_t>(b)];
  for (int i = 0; i < FColumnList.Count(); ++i) {
    const TColumn* column = FColumnList.Items(i);
    if (!column->ColumnUserInterface()->GetIsAlwaysSorted()) continue;
    if (const int order = column->Compare(rowA, rowB); order != 0) return order;
  }
  if (FColumnSortRecList)
    for (int k = FColumnSortRecList->Count() - 1; k >= 0; --k) {
      const TColumnSortRec& record = FColumnSortRecList->Items(k);
      if (record.Column()->ColumnUserInterface()->GetIsAlwaysSorted()) continue;
      const int order = record.Column()->Compare(rowA, rowB);
      if (order != 0) return record.Ascending() ? order : -order;
    }
  return b - a;
}

// Needs FColumnSortRecList, which Resort has checked. The keys are read once into vectors before
// sorting, so comparisons need not go through the columns unless an adaptor has no key kind.
void TTableManager::QuickSortRows(int left, int right) {
  // ExtractSortKey reads from position 0, so the count reaches up to right whatever left is.
  const int count = right + 1;
  const int allRows = AllRowCount();
  std::vector<TExtractedSortKey> keys;
  for (int i = 0; i < FColumnList.Count(); ++i) {
    const TColumn* column = FColumnList.Items(i);
    if (column->ColumnUserInterface()->GetIsAlwaysSorted())
      keys.push_back(ExtractSortKey(*column, 1, FRowMap, count, allRows));
  }
  // The keys go in by falling weight, since the comparisons below stop at the first one that
  // differs.
  for (int k = FColumnSortRecList->Count() - 1; k >= 0; --k) {
    const TColumnSortRec& record = FColumnSortRecList->Items(k);
    if (record.Column()->ColumnUserInterface()->GetIsAlwaysSorted()) continue;
    keys.push_back(ExtractSortKey(*record.Column(), record.Ascending() ? 1 : -1, FRowMap, count, allRows));
  }
  std::int32_t* map = FRowMap.data();
  const bool allNumbers = std::all_of(keys.begin(), keys.end(), [](const TExtractedSortKey& key) {
    return key.Kind == TSortKeyKind::skDouble || key.Kind == TSortKeyKind::skInteger;
  });
  // The common sort by one numeric column gets its own comparison without a loop over keys.
  if (keys.size() == 1 && allNumbers) {
    const double* numbers = keys[0].Numbers.data();
    const int sign = keys[0].Sign;
    QuickSortPositions(map, left, right, [map, numbers, sign](int a, int b) {
      const double x = numbers[map[a]];
      const double y = numbers[map[b]];
      if (x < y) return -sign;
      if (x > y) return sign;
      // Equal keys are settled by position: 3 against 5 gives 2, so the row at the later position
      // counts as the smaller. Zero is left for a position compared with itself, which stops the
      // scans at the pivot.
      return b - a;
    });
  } else if (allNumbers) {
    QuickSortPositions(map, left, right, [map, &keys](int a, int b) {
      const std::size_t rowA = static_cast<std::size_t>(map[a]);
      const std::size_t rowB = static_cast<std::size_t>(map[b]);
      for (const TExtractedSortKey& key : keys) {
        const double x = key.Numbers[rowA];
        const double y = key.Numbers[rowB];
        if (x < y) return -key.Sign;
        if (x > y) return key.Sign;
      }
      return b - a;
    });
  } else {
    QuickSortPositions(map, left, right, [map, &keys](int a, int b) {
      for (const TExtractedSortKey& key : keys)
        if (const int order = key.Compare(map[a], map[b]); order != 0) return key.Sign * order;
      return b - a;
    });
  }
}

void TTableManager::Resort() {
  // Without sort keys this returns before the notification too, so listeners hear of a filter
  // through Resort only when there is a key.
  if (!FColumnSortRecList || FColumnSortRecList->Count() == 0) return;
  if (!FHasRowMap) CreateRowMap();
  // The last FResultRows entries of the map stay out of the sort and keep their place at the
  // bottom. With 10 entries and 1 result row, positions 0 to 8 are sorted.
  const int last = static_cast<int>(FRowMap.size()) - FResultRows - 1;
  if (last > 0) QuickSortRows(0, last);
  NotifyTableDataChanged();
}

int TTableManager::MoveFixedColumnsFirst() {
  CreateColumnMap();
  int fixedCount = 0;
  for (std::size_t i = 0; i < FColumnMap.size(); ++i) {
    TColumn* column = FColumnList.Items(FColumnMap[i]);
    if (!column->ColumnUserInterface()->GetIsFixed()) continue;
    const int entry = FColumnMap[i];
    FColumnMap.erase(FColumnMap.begin() + static_cast<std::ptrdiff_t>(i));
    // The insertion point is never behind i, so the entries still to be visited do not move. Fixed
    // columns keep their order: 0, 1, 2, 3 with 1 and 3 fixed becomes 1, 3, 0, 2, and the answer
    // is 2.
    FColumnMap.insert(FColumnMap.begin() + fixedCount, entry);
    ++fixedCount;
  }
  return fixedCount;
}

void TTableManager::MoveColumn(int from, int to) {
  CreateColumnMap();
  const int count = static_cast<int>(FColumnMap.size());
  if (from < 0 || from >= count || to < 0 || to >= count) return;
  const int entry = FColumnMap[static_cast<std::size_t>(from)];
  FColumnMap.erase(FColumnMap.begin() + from);
  // The target counts in the map after the removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
  FColumnMap.insert(FColumnMap.begin() + to, entry);
  // Brings the fixed columns back to the front if the move put another column among them.
  MoveFixedColumnsFirst();
  NotifyTableDataChanged();
}

void TTableManager::ApplyFilter(const TColumnFilter& filter) {
  const TColumn* column = filter.Column();
  // A new selection starts with all rows hidden for fedEnable and all shown otherwise. For the
  // values 1, 5, 9 and "enable larger than 4" the flags go from 0, 0, 0 to 0, 1, 1.
  if (filter.StartPos == fspNewSelection) SetAllRowsVisible(filter.EnableDisable != fedEnable);
  EnsureVisibility();
  // Rows for which this column has no item keep their flag.
  const int items = std::min(column->GetItemCount(), static_cast<int>(FVisibleRow.size()));
  for (int row = 0; row < items; ++row) {
    const bool visible = FVisibleRow[static_cast<std::size_t>(row)] != 0;
    // fedEnable can only add rows and fedDisable can only take them away, so earlier results are
    // kept; fedBoth judges each row anew.
    if ((filter.EnableDisable == fedEnable && visible) || (filter.EnableDisable == fedDisable && !visible)) continue;
    FVisibleRow[static_cast<std::size_t>(row)] = filter.FilterValue(column->GetAsDouble(row)) ? 1 : 0;
  }
  CreateRowMap();
  // The rebuilt row map is in data-row order: the rows shown keep the
  // order the header's sort marks promise.
  Resort();
}

void TTableManager::ShowAllRows() {
  SetAllRowsVisible(true);
  CreateRowMap();
  Resort();
}

// Sets the formatter's state for one display cell: its value, and its place among neighbouring
// rows of the same group. Callers have to do this before reading borders, colours or text, because
// the state stays from the last cell asked for.
void TTableManager::SetColumnFormatterValue(int col, int row) {
  TColumn* column = GetMappedColumn(col);
  if (column == nullptr) return;
  TColumnFormatter& formatter = *column->ColumnFormatter();
  const TColumnDataAdaptor& adaptor = *column->ColumnDataAdaptor();
  const int items = column->GetItemCount();
  auto itemOf = [&](int displayRow) -> TColumnItem {
    const int dataRow = GetMappedRowIndex(displayRow);
    return dataRow >= 0 && dataRow < items ? column->GetItems(dataRow) : nullptr;
  };
  const int s = std::min(row, FRowCount - 1);
  // The search goes at most 50 rows up and 50 down, which bounds the work per cell in a large
  // group; longer groups are seen only in part. If display rows 4 to 6 form a group, row 5 gets 3
  // local rows and local index 1.
  int c = s;
  while (c > std::max(s - 50, 0) && adaptor.SameGroup(itemOf(c - 1), itemOf(c))) --c;
  int a = s;
  while (a < std::min(FRowCount - 1, s + 50) && adaptor.SameGroup(itemOf(a + 1), itemOf(a))) ++a;
  formatter.SetLocalRows(a - c + 1);
  formatter.SetLocalRowIndex(row - c);
  formatter.SetRow(row);
  formatter.SetValue(row >= 0 && row < items && row < FRowCount ? itemOf(row) : nullptr);
}

// Finds the power of ten, a multiple of 3, for a column whose largest magnitude is g. For 12345
// the logarithm is 4.09, less 0.999 truncates to 3, and the factor is 3. For 5000 it truncates to
// 2 and the integer division gives 0, so the step to 3 comes just below 10000.
int TTableManager::ExpFactorOf(double g) {
  const double l = std::log10(g);
  auto t = static_cast<std::int64_t>(std::trunc(l - 0.999));
  // Division truncates towards zero, so negative exponents are moved down first: 0.005 gives -3,
  // then -5, and the factor -3.
  if (l < 0) t -= 2;
  return static_cast<int>(t / 3 * 3);
}

void TTableManager::CalculateExpFactors() {
  for (int i = 0; i < FColumnList.Count(); ++i) {
    TColumn* column = FColumnList.Items(i);
    const auto* adaptor = dynamic_cast<const TColumnDataAdaptorDouble*>(column->ColumnDataAdaptor());
    if (adaptor == nullptr) continue;
    // Cleared first, so a column that is skipped by one of the tests below does not keep an old
    // factor.
    column->ColumnFormatter()->SetDoubleExpFactor(0);
    const int minRow = column->SampleIndexOfMinimum();
    const int maxRow = column->SampleIndexOfMaximum();
    if (minRow < 0 || maxRow < 0) continue;
    const double minimum = column->GetAsDouble(minRow);
    const double maximum = column->GetAsDouble(maxRow);
    if (!adaptor->IsValidValue(minimum) || !adaptor->IsValidValue(maximum)) continue;
    // The larger magnitude counts, whatever its sign: from -12000 to 50 it is 12000.
    const double g = std::max(std::fabs(minimum), std::fabs(maximum));
    if (!adaptor->IsValidValue(g)) continue;
    column->ColumnFormatter()->SetDoubleExpFactor(ExpFactorOf(g));
  }
}

void TTableManager::AddEvents(TTableEvents* events) { FEventsList.push_back(events); }

void TTableManager::RemoveEvents(TTableEvents* events) {
  const auto it = std::find(FEventsList.begin(), FEventsList.end(), events);
  if (it != FEventsList.end()) FEventsList.erase(it);
}

void TTableManager::NotifyTableDataChanged() {
  // Handlers may add or remove listeners, which would upset a loop over the member itself. One
  // removed during the round is still in the copy, so its object has to live until the round is
  // over.
  const std::vector<TTableEvents*> listeners = FEventsList;
  for (TTableEvents* events : listeners)
    if (events->OnTableDataChanged) events->OnTableDataChanged(this);
}

void TTableManager::NotifyFormattingChanged() {
  const std::vector<TTableEvents*> listeners = FEventsList;
  for (TTableEvents* events : listeners)
    if (events->OnFormattingChanged) events->OnFormattingChanged(this);
}

std::vector<std::string> TTableManager::GetContentAsText(int colStart, int colEnd, int rowStart, int rowEnd,
                                                         reports::TTextConversionFunction conversion) {
  return ContentAsText(colStart, colEnd, rowStart, rowEnd, conversion, true, false);
}

std::vector<std::string> TTableManager::GetContentAsFormattedText(int colStart, int colEnd, int rowStart, int rowEnd,
                                                                  reports::TTextConversionFunction conversion) {
  return ContentAsText(colStart, colEnd, rowStart, rowEnd, conversion, false, false);
}

std::vector<std::string> TTableManager::GetRowsAsFormattedText(int colStart, int colEnd, int rowStart, int rowEnd,
                                                               reports::TTextConversionFunction conversion) {
  return ContentAsText(colStart, colEnd, rowStart, rowEnd, conversion, false, true);
}

std::vector<std::string> TTableManager::GetAllContentAsText(reports::TTextConversionFunction conversion) {
  return GetContentAsText(0, FColumnList.Count() - 1, 0, FRowCount - 1, conversion);
}

std::vector<std::string> TTableManager::GetAllRowsAsText(reports::TTextConversionFunction conversion) {
  return ContentAsText(0, FColumnList.Count() - 1, 0, FRowCount - 1, conversion, true, true);
}

std::vector<std::string> TTableManager::GetAllContentAsFormattedText(reports::TTextConversionFunction conversion) {
  return GetContentAsFormattedText(0, FColumnList.Count() - 1, 0, FRowCount - 1, conversion);
}

std::vector<std::string> TTableManager::ContentAsText(int colStart, int colEnd, int rowStart, int rowEnd,
                                                      reports::TTextConversionFunction conversion, bool fullPrecision,
                                                      bool rowsAlone) {
  const int columnCount = FColumnList.Count();
  const int c0 = std::max(colStart, 0);
  const int c1 = std::min(colEnd, columnCount - 1);
  const int r0 = std::max(rowStart, 0);
  // Ranges reaching past the table are cut to it; if no row is left, the result is the header line
  // alone.
  const int r1 = std::min(rowEnd, FRowCount - 1);

  struct TWritten {
    int Display;
    TColumn* Column;
    int Width;
    TDoubleFormat Format;
    int Digits;
  };
  std::vector<TWritten> written;
  for (int i = 0; i < columnCount; ++i) {
    TColumn* column = GetMappedColumn(i);
    if (column == nullptr || column->Width() == 0) continue;
    // Fixed columns are written even when they lie outside the requested range; columns of zero
    // width are left out altogether.
    if (!column->ColumnUserInterface()->GetIsFixed() && (i < c0 || i > c1)) continue;
    TColumnFormatter& formatter = *column->ColumnFormatter();
    // The current number format is saved before full precision changes it.
    written.push_back({i, column, 0, formatter.GetDoubleFormat(), formatter.GetDoubleDigits()});
  }
  // Full precision: 15 significant digits in exponent form while the text
  // is made; the columns get their own format back whatever happens.
  struct TRestore {
    std::vector<TWritten>& Columns;
    bool Active;
    // As a destructor this also runs when making a cell's text throws.
    ~TRestore() {
      if (!Active) return;
      for (TWritten& w : Columns) {
        w.Column->ColumnFormatter()->SetDoubleFormat(w.Format);
        w.Column->ColumnFormatter()->SetDoubleDigits(w.Digits);
      }
    }
  } restore{written, fullPrecision};
  if (fullPrecision)
    for (TWritten& w : written) {
      w.Column->ColumnFormatter()->SetDoubleFormat(dfScientific);
      w.Column->ColumnFormatter()->SetDoubleDigits(14);
    }

  auto cellText = [&](const TWritten& w, int displayRow) {
    // Has to precede the text, which depends on the group position and value held by the
    // formatter.
    SetColumnFormatterValue(w.Display, displayRow);
    if (rowsAlone) {
      // The row as the only one of its group: a group's caption, which the
      // grid spreads over the group's rows, is written on every row whole.
      w.Column->ColumnFormatter()->SetLocalRows(1);
      w.Column->ColumnFormatter()->SetLocalRowIndex(0);
    }
    return w.Column->GetAsString(GetMappedRowIndex(displayRow));
  };
  std::vector<std::string> headers;
  headers.reserve(written.size());
  for (TWritten& w : written) {
    headers.push_back(w.Column->GetHeaderAsText(conversion));
    w.Width = Utf16Length(headers.back());
    // First pass over the cells, for the widths only; the texts are made again when the lines are
    // written, so long texts are not all held at once.
    for (int r = r0; r <= r1; ++r) w.Width = std::max(w.Width, Utf16Length(cellText(w, r)));
  }

  auto appendField = [&](std::string& line, const TWritten& w, const std::string& text) {
    // Spaces go in front, so the texts are aligned to the right in their columns.
    line.append(static_cast<std::size_t>(std::max(0, w.Width - Utf16Length(text))), ' ');
    line += text;
    if (w.Display < colEnd) line += '\t';
  };
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(std::max(0, r1 - r0 + 1)) + 1);
  std::string line;
  for (std::size_t k = 0; k < written.size(); ++k) appendField(line, written[k], headers[k]);
  lines.push_back(std::move(line));
  for (int r = r0; r <= r1; ++r) {
    // The string was moved from after the header, and clearing gives it a known state again.
    line.clear();
    for (const TWritten& w : written) appendField(line, w, cellText(w, r));
    lines.push_back(line);
  }
  return lines;
}

std::string JoinTableLines(const std::vector<std::string>& lines, bool withByteOrderMark) {
  // Three bytes for the mark and two for each line end, the last line included: "a" and "bc" with
  // the mark need 3 + 3 + 4 = 10.
  std::size_t size = withByteOrderMark ? 3 : 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  if (withByteOrderMark) text += "\xEF\xBB\xBF";
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace vrk::tables
