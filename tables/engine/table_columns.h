#pragma once
// The column family every table is built from.
//
// A column answers, for a data row, an opaque item (TColumnItem): the
// address of a stored number, a TStringObject, or a row object of the
// model. Three companions decide what is shown: the data adaptor turns an
// item into text, an integer or a double and compares items; the formatter
// gives colours, fonts, placement, borders and the number format; the
// user-interface object gives the column's flags (visible, editable, fixed,
// always sorted). Search data hold the captions and the last search text; a
// column may carry a filter (table_filters.h), which it owns.
//
// Table builders derive adaptors, formatters and columns of their own, or
// use the container columns, which store their own values. A column owns
// its formatter, user-interface object, adaptor, search data and filter.
//
// Numbers in cells are shown in the user's locale (runtime::
// UserFormatSettings): decimal notation with DoubleDigits decimals, divided
// by ten to the power DoubleExpFactor; NaN, infinities and magnitudes beyond
// 1e200 show "N/A".
//
// Row maps are the table's display order: data-row indices, position by
// position (null: all rows in index order). One thread at a time.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "reports/rich_text_conversions.h"
#include "tables/engine/table_types.h"

namespace vrk::tables {

class TBaseFilter;
class TTableManager;

using TColumnItem = const void*;
using TRowMap = std::vector<std::int32_t>;

// The double adaptor's rounding: half to even into result; false (result
// unchanged) for NaN, infinities and values beyond 32 bits.
bool RoundToInt32(double value, std::int32_t& result);

// The text of a text column and its compare buffer: the text as UTF-16 in
// which a to z are upper case, every other code unit unchanged.
class TStringObject {
 public:
  explicit TStringObject(std::string value = {}) { SetValue(std::move(value)); }
  const std::string& Value() const { return FValue; }
  void SetValue(std::string value);
  // Length in UTF-16 code units.
  int StrLength() const { return static_cast<int>(FCompareValue.size()); }
  const std::u16string& CompareValue() const { return FCompareValue; }

 private:
  std::string FValue;
  std::u16string FCompareValue;
};

// Case-insensitive order of two compare buffers: code unit by code unit
// (unsigned) over the shorter length, then the shorter text first.
int CompareCompareBuffers(const std::u16string& a, const std::u16string& b);

// What a cell looks like. The table manager sets LocalRows, LocalRowIndex,
// Value and Row before every cell is drawn or exported
// (TTableManager::SetColumnFormatterValue), so a formatter may frame or
// colour a cell by its row, its item or its place in a group of equal
// neighbours.
class TColumnFormatter {
 public:
  TColumnFormatter() = default;
  virtual ~TColumnFormatter() = default;
  TColumnFormatter(const TColumnFormatter&) = delete;
  TColumnFormatter& operator=(const TColumnFormatter&) = delete;

  int LocalRows() const { return FLocalRows; }
  void SetLocalRows(int value) { FLocalRows = value; }
  int LocalRowIndex() const { return FLocalRowIndex; }
  void SetLocalRowIndex(int value) { FLocalRowIndex = value; }
  TColumnItem Value() const { return FValue; }
  void SetValue(TColumnItem value) { FValue = value; }
  int Row() const { return FRow; }
  virtual void SetRow(int value) { FRow = value; }

  virtual TCellBorders GetCellBorders() const = 0;
  virtual TColorValue GetColor() const = 0;
  virtual TTableFont GetFont() const = 0;
  virtual TJustify GetJustify() const = 0;
  virtual TCellBorders GetHeaderCellBorders() const = 0;
  virtual TColorValue GetHeaderColor() const = 0;
  virtual TTableFont GetHeaderFont() const = 0;
  virtual TJustify GetHeaderJustify() const = 0;
  virtual int GetDoubleDigits() const = 0;
  // The power of ten by which shown numbers are divided.
  virtual int GetDoubleExpFactor() const = 0;
  virtual TDoubleFormat GetDoubleFormat() const = 0;
  virtual TColorValue GetSortColorHigh() const = 0;
  virtual TColorValue GetSortColorLow() const = 0;
  virtual void SetDoubleDigits(int value) = 0;
  virtual void SetDoubleExpFactor(int value) = 0;
  virtual void SetDoubleFormat(TDoubleFormat value) = 0;
  virtual void SetHeaderJustify(TJustify value) = 0;
  virtual void SetJustify(TJustify value) = 0;

  // The cell text of a number (see the file comment).
  std::string DoubleAsString(double value) const;

 private:
  int FLocalRows = 1;
  int FLocalRowIndex = 0;
  TColumnItem FValue = nullptr;
  int FRow = 0;
};

// Stores what it is asked for. Fonts Tahoma 9 (cells) and 10 (header),
// three decimals, decimal format, centred, light right and bottom borders,
// window colours.
class TDefaultColumnFormatter : public TColumnFormatter {
 public:
  TDefaultColumnFormatter();

  TCellBorders GetCellBorders() const override;
  TColorValue GetColor() const override;
  TTableFont GetFont() const override { return FFont; }
  TJustify GetJustify() const override { return FJustify; }
  TCellBorders GetHeaderCellBorders() const override;
  TColorValue GetHeaderColor() const override;
  TTableFont GetHeaderFont() const override { return FHeaderFont; }
  TJustify GetHeaderJustify() const override { return FHeaderJustify; }
  int GetDoubleDigits() const override { return FDoubleDigits; }
  // The stored factor while the format is decimal, else 0.
  int GetDoubleExpFactor() const override { return FDoubleFormat == dfDecimal ? FDoubleExpFactor : 0; }
  TDoubleFormat GetDoubleFormat() const override { return FDoubleFormat; }
  TColorValue GetSortColorHigh() const override { return GetColor(); }
  TColorValue GetSortColorLow() const override { return GetColor(); }
  void SetDoubleDigits(int value) override { FDoubleDigits = value; }
  void SetDoubleExpFactor(int value) override { FDoubleExpFactor = value; }
  void SetDoubleFormat(TDoubleFormat value) override { FDoubleFormat = value; }
  void SetHeaderJustify(TJustify value) override { FHeaderJustify = value; }
  void SetJustify(TJustify value) override { FJustify = value; }

  void SetFont(const TTableFont& font) { FFont = font; }
  void SetHeaderFont(const TTableFont& font) { FHeaderFont = font; }

  // Copies fonts, digits, factor (as the source answers it), format and both
  // placements.
  virtual void Assign(const TColumnFormatter& source);

 protected:
  TTableFont FFont;
  TTableFont FHeaderFont;
  int FDoubleDigits = 3;
  int FDoubleExpFactor = 0;
  TDoubleFormat FDoubleFormat = dfDecimal;
  TJustify FHeaderJustify = jfCenter;
  TJustify FJustify = jfCenter;
};

// The row-label columns at the left of a table: full right and bottom
// borders, button-face colour.
class TFixedColumnFormatter : public TDefaultColumnFormatter {
 public:
  TCellBorders GetCellBorders() const override;
  TColorValue GetColor() const override;
  TColorValue GetHeaderColor() const override;
};

// How Compare orders items, so that a sort can read every row's key once
// and compare keys instead of asking the adaptor per comparison.
enum class TSortKeyKind {
  // Compare must be asked.
  skNone,
  // The order of AsDouble answers, invalid values (NaN, infinite) first.
  skDouble,
  // The order of AsInteger answers.
  skInteger,
  // The order of the TStringObject compare buffers.
  skString
};

// Turns items into text and numbers and compares them. The base compares by
// integer, then by double, then by case-folded text.
class TColumnDataAdaptor {
 public:
  TColumnDataAdaptor() = default;
  virtual ~TColumnDataAdaptor() = default;
  TColumnDataAdaptor(const TColumnDataAdaptor&) = delete;
  TColumnDataAdaptor& operator=(const TColumnDataAdaptor&) = delete;

  TColumnFormatter* ColumnFormatter() const { return FColumnFormatter; }
  void SetColumnFormatter(TColumnFormatter* formatter) { FColumnFormatter = formatter; }

  // Compare answers 0.
  virtual bool SameGroup(TColumnItem a, TColumnItem b) const { return Compare(a, b) == 0; }
  // Negative, zero or positive.
  virtual int Compare(TColumnItem a, TColumnItem b) const;
  // The unit of the column's values; empty here.
  virtual std::string DataUnit(const void* geometry) const { return {}; }
  virtual std::string AsString(TColumnItem item) const = 0;
  virtual std::int32_t AsInteger(TColumnItem item) const = 0;
  virtual double AsDouble(TColumnItem item) const = 0;
  // AsInteger without raising: false for an item that has no 32-bit
  // integer (a double that is NaN or out of range).
  virtual bool TryAsInteger(TColumnItem item, std::int32_t& value) const;
  // An adaptor that overrides Compare must answer skNone (or the kind that
  // matches its new order).
  virtual TSortKeyKind SortKeyKind() const { return TSortKeyKind::skNone; }

 private:
  TColumnFormatter* FColumnFormatter = nullptr;
};

// Item: the address of a signed 32-bit integer.
class TColumnDataAdaptorInteger : public TColumnDataAdaptor {
 public:
  int Compare(TColumnItem a, TColumnItem b) const override;
  std::string AsString(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  double AsDouble(TColumnItem item) const override { return AsInteger(item); }
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skInteger; }
};

// Item: the address of a double. Derived adaptors may read the double from
// elsewhere by overriding AsDouble; Compare, the text and the search use it.
class TColumnDataAdaptorDouble : public TColumnDataAdaptor {
 public:
  // Invalid values (NaN, infinite) first, then the sign of the difference.
  int Compare(TColumnItem a, TColumnItem b) const override;
  // The formatter's DoubleAsString; empty for a nil item.
  std::string AsString(TColumnItem item) const override;
  // Rounded half to even; raises runtime::ERangeError for NaN and values
  // beyond 32 bits.
  std::int32_t AsInteger(TColumnItem item) const override;
  // NaN for a nil item.
  double AsDouble(TColumnItem item) const override {
    return item != nullptr ? *static_cast<const double*>(item) : std::numeric_limits<double>::quiet_NaN();
  }
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skDouble; }
  // False below 1e-30 in magnitude (zero included), for NaN and infinities.
  static bool IsValidDouble(double value);
  // What the power-of-ten factor of the column may be taken from; adaptors
  // whose values carry marks (such as 1e20 for "free") narrow it.
  virtual bool IsValidValue(double value) const { return IsValidDouble(value); }
};

// Item: a TStringObject.
class TColumnDataAdaptorString : public TColumnDataAdaptor {
 public:
  int Compare(TColumnItem a, TColumnItem b) const override;
  std::string AsString(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem) const override { return 0; }
  double AsDouble(TColumnItem) const override { return 0; }
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skString; }
};

// The column's flags: visible, not editable, not fixed, not always sorted.
class TColumnUserInterface {
 public:
  virtual ~TColumnUserInterface() = default;
  virtual bool GetIsVisible() const = 0;
  virtual bool GetIsEditable() const = 0;
  // A fixed column stays at the left of the grid and is part of every text
  // export unless its width is 0.
  virtual bool GetIsFixed() const = 0;
  // A permanent first sort key the user cannot change.
  virtual bool GetIsAlwaysSorted() const = 0;
};

class TDefaultColumnUserInterface : public TColumnUserInterface {
 public:
  bool GetIsVisible() const override { return true; }
  bool GetIsEditable() const override { return false; }
  bool GetIsFixed() const override { return false; }
  bool GetIsAlwaysSorted() const override { return false; }
};

class TFixedColumnUserInterface : public TDefaultColumnUserInterface {
 public:
  bool GetIsFixed() const override { return true; }
};

// Caption and prompt of the search dialog, the last successful search
// text, and how the search reads the text.
struct TColumnSearchData {
  TColumnSearchData();
  std::string Caption;
  std::string SearchText;
  std::string SearchString;
  TSearchDataType SearchDataType = sdtDouble;
};

class TColumn {
 public:
  // Takes the three parts; the adaptor's formatter is set to "formatter".
  TColumn(std::unique_ptr<TColumnFormatter> formatter, std::unique_ptr<TColumnUserInterface> userInterface,
          std::unique_ptr<TColumnDataAdaptor> adaptor);
  virtual ~TColumn();
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  virtual int GetItemCount() const = 0;
  // The adaptor's text of row i; of a nil item beyond the count.
  virtual std::string GetAsString(int i) const;
  virtual double GetAsDouble(int i) const;
  virtual TColumnItem GetItems(int i) const = 0;
  virtual void SetHeader(const std::string& value) { FHeader = value; }
  // A position in the row map (a data row without one) or -1; see
  // SearchNearestDouble, SearchNearestInteger and SearchSubstring.
  virtual int SearchFor(int startRow, const std::string& searchValue, const TRowMap* rowMap);

  // The adaptor's Compare of the items of two data rows.
  int Compare(int index1, int index2) const { return FDataAdaptor->Compare(GetItems(index1), GetItems(index2)); }
  // The header for text export: "<header> [10^<f># <unit>]" as far as there
  // is a factor and a unit, passed through the conversion (null:
  // ReplaceSymbolMarkup).
  std::string GetHeaderAsText(reports::TTextConversionFunction conversion) const;
  // Data rows of the largest and smallest value over the row map; -1 for an
  // empty column. Cached until Initialize, whatever map later calls pass.
  int GetIndexOfMaximum(const TRowMap* rowMap);
  int GetIndexOfMinimum(const TRowMap* rowMap);
  // The same over every k-th row (about 1000 rows of a large column),
  // ignoring any row map; -1 for an empty column.
  int SampleIndexOfMinimum() const;
  int SampleIndexOfMaximum() const;
  // Forgets the cached minimum and maximum.
  void Initialize();

  TColumnFormatter* ColumnFormatter() const { return FColumnFormatter.get(); }
  TColumnUserInterface* ColumnUserInterface() const { return FColumnUserInterface.get(); }
  TColumnDataAdaptor* ColumnDataAdaptor() const { return FDataAdaptor.get(); }
  TColumnSearchData& SearchData() { return FSearchData; }
  const TColumnSearchData& SearchData() const { return FSearchData; }
  TBaseFilter* Filter() const { return FFilter.get(); }
  void SetFilter(std::unique_ptr<TBaseFilter> filter);

  // 0 hides the column in the grid and in text export; 1 at creation,
  // replaced by the measured width when a grid initialises.
  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value; }
  const std::string& Header() const { return FHeader; }
  const std::string& DataUnit() const { return FDataUnit; }
  void SetDataUnit(const std::string& value) { FDataUnit = value; }

 private:
  void ComputeMinMaxIndices(const TRowMap* rowMap);
  int SampleIndex(bool largest) const;
  int SearchNearestDouble(int startRow, const std::string& text, const TRowMap* rowMap);
  int SearchNearestInteger(int startRow, const std::string& text, const TRowMap* rowMap);
  int SearchSubstring(int startRow, const std::string& text, const TRowMap* rowMap);

  std::unique_ptr<TColumnFormatter> FColumnFormatter;
  std::unique_ptr<TColumnUserInterface> FColumnUserInterface;
  std::unique_ptr<TColumnDataAdaptor> FDataAdaptor;
  TColumnSearchData FSearchData;
  std::unique_ptr<TBaseFilter> FFilter;
  int FWidth = 1;
  std::string FHeader;
  std::string FDataUnit;
  int FMinimumIndex = -1;
  int FMaximumIndex = -1;
};

// Fixed-size elements in one block that grows by doubling (at least 32).
class TScalarContainerColumn : public TColumn {
 public:
  using TColumn::TColumn;
  ~TScalarContainerColumn() override;

  int GetItemCount() const override { return FCount; }
  // The address of element i; raises runtime::ERangeError "Index out of
  // bounds (<i>)" beyond the count.
  TColumnItem GetItems(int i) const override;
  int Capacity() const { return FCapacity; }
  // Raises runtime::ERangeError "Capacity must be at least Count" below the
  // count; keeps the stored elements.
  void SetCapacity(int value);
  // Room for one more element at the end; answers its address.
  void* AddElement() { return NextElement(); }
  virtual int GetElementSize() const = 0;

 protected:
  unsigned char* Buffer() const { return FBuffer.get(); }
  // AddElement without the virtual size on the common path.
  void* NextElement() {
    if (FCount == FCapacity) Grow();
    return FBuffer.get() + static_cast<std::size_t>(FCount++) * FElementSize;
  }

 private:
  void Grow();

  int FCount = 0;
  int FCapacity = 0;
  // GetElementSize, read when the buffer is first made.
  std::size_t FElementSize = 0;
  std::unique_ptr<unsigned char[]> FBuffer;
};

// Doubles, shown through TColumnDataAdaptorDouble.
class TDoubleContainerColumn : public TScalarContainerColumn {
 public:
  TDoubleContainerColumn(std::unique_ptr<TColumnFormatter> formatter,
                         std::unique_ptr<TColumnUserInterface> userInterface);
  // With a derived double adaptor.
  TDoubleContainerColumn(std::unique_ptr<TColumnFormatter> formatter,
                         std::unique_ptr<TColumnUserInterface> userInterface,
                         std::unique_ptr<TColumnDataAdaptor> adaptor);
  int GetElementSize() const override { return sizeof(double); }
  void Add(double value) { *static_cast<double*>(NextElement()) = value; }
  const double* Data() const { return reinterpret_cast<const double*>(Buffer()); }
};

// Owns one object per row; the item is the object.
class TObjectContainerColumn : public TColumn {
 public:
  using TColumn::TColumn;
  int GetItemCount() const override { return static_cast<int>(FObjects.size()); }
  TColumnItem GetItems(int i) const override { return FObjects.at(static_cast<std::size_t>(i)).get(); }
  template <typename T>
  void Add(std::unique_ptr<T> object) {
    FObjects.emplace_back(object.release(), [](const void* p) { delete static_cast<const T*>(p); });
  }

 private:
  std::vector<std::unique_ptr<const void, void (*)(const void*)>> FObjects;
};

// Texts (TStringObject items) shown through TColumnDataAdaptorString.
class TStringContainerColumn : public TObjectContainerColumn {
 public:
  TStringContainerColumn(std::unique_ptr<TColumnFormatter> formatter,
                         std::unique_ptr<TColumnUserInterface> userInterface);
  void Add(const std::string& value) { TObjectContainerColumn::Add(std::make_unique<TStringObject>(value)); }
};

// Shows the entries of a list it does not own (row objects of the model);
// the list must outlive the column.
class TReferrerColumn : public TColumn {
 public:
  TReferrerColumn(std::unique_ptr<TColumnFormatter> formatter, std::unique_ptr<TColumnUserInterface> userInterface,
                  std::unique_ptr<TColumnDataAdaptor> adaptor, const std::vector<const void*>& list);
  int GetItemCount() const override { return static_cast<int>(FList.size()); }
  TColumnItem GetItems(int i) const override { return FList.at(static_cast<std::size_t>(i)); }

 private:
  const std::vector<const void*>& FList;
};

// The listener of a table manager: both events get the manager.
struct TTableEvents {
  std::function<void(TTableManager* sender)> OnTableDataChanged;
  std::function<void(TTableManager* sender)> OnFormattingChanged;
};

}  // namespace vrk::tables
