/*
 * Implements the columns of the table engine and the parts a column is built from. A column hands
 * out items as untyped pointers; its adaptor turns them into integers, doubles or text and orders
 * them, and its formatter decides how doubles look. Extremes, sampling and searching are written
 * once in TColumn on top of these, while the container columns supply the storage. Row maps
 * translate a position on screen into a row of the data, so the two kinds of index must be kept
 * apart.
 */
#include "tables/engine/table_columns.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "runtime/encodings.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"
#include "tables/engine/table_filters.h"

namespace vrk::tables {

namespace {

// Folds only the ASCII letters a to z; accented letters keep their case, so "é" and "É" compare as
// different.
std::u16string FoldedUtf16(std::string_view text) {
  std::u16string folded = runtime::Utf8ToUtf16(text);
  for (char16_t& c : folded)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return folded;
}

bool IsInvalidDouble(double value) { return !std::isfinite(value); }

// Integer text as the search reads it: 0 when it is no integer.
std::int64_t ReadSearchInteger(const std::string& text) {
  const std::string trimmed = runtime::Trimmed(text);
  std::int64_t value = 0;
  const char* begin = trimmed.data();
  // from_chars takes a minus sign but no plus sign, so the plus is skipped by hand.
  if (!trimmed.empty() && *begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, trimmed.data() + trimmed.size(), value);
  // The whole text must be a number: "12a" gives 0, not 12.
  if (error != std::errc() || end != trimmed.data() + trimmed.size()) return 0;
  if (value < INT32_MIN || value > INT32_MAX) return 0;
  return value;
}

// Visits the positions after "start", then those before it, until "visit"
// answers true.
template <typename F>
void VisitSearchPositions(int start, int count, F&& visit) {
  // The start position itself is not visited, so repeating a search moves on to the next match.
  // With start 2 and count 5 the order is 3, 4, 0, 1; a start of -1 visits all positions in order.
  for (int p = start + 1; p < count; ++p)
    if (visit(p)) return;
  for (int p = 0; p < start && p < count; ++p)
    if (visit(p)) return;
}

}  // namespace

// On failure the result is left untouched. In the default rounding mode halves go to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
bool RoundToInt32(double value, std::int32_t& result) {
  if (!std::isfinite(value)) return false;
  const double rounded = std::nearbyint(value);
  // The range is checked after rounding, because rounding can step over the limit: 2147483647.5
  // becomes 2147483648 and is refused. A cast of such a value would be undefined.
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return false;
  result = static_cast<std::int32_t>(rounded);
  return true;
}

// ---- TStringObject ----

void TStringObject::SetValue(std::string value) {
  FValue = std::move(value);
  // Folded once when the value is set, so that a sort need not convert the text at each
  // comparison. Both fields must change together.
  FCompareValue = FoldedUtf16(FValue);
}

// Orders by UTF-16 code unit, without regard to language. When one text begins with the other, the
// shorter comes first: "AB" before "ABC".
int CompareCompareBuffers(const std::u16string& a, const std::u16string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return static_cast<std::uint16_t>(a[i]) < static_cast<std::uint16_t>(b[i]) ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// ---- formatters ----

std::string TColumnFormatter::DoubleAsString(double value) const {
  if (!std::isfinite(value) || std::fabs(value) > 1e200) return "N/A";
  const int factor = GetDoubleExpFactor();
  // With a factor of 3, the value 1234.5 is shown as 1.2345; GetHeaderAsText puts the matching
  // power of ten in the header.
  if (factor != 0) value /= std::pow(10.0, factor);
  const runtime::TFormatSettings& settings = runtime::UserFormatSettings();
  if (GetDoubleFormat() == dfDecimal)
    return runtime::FloatToStrF(value, runtime::TFloatFormat::ffFixed, 15, GetDoubleDigits(), settings);
  return runtime::FloatToStrF(value, runtime::TFloatFormat::ffExponent, GetDoubleDigits() + 1, 3, settings);
}

TDefaultColumnFormatter::TDefaultColumnFormatter() {
  FFont.Name = "Tahoma";
  FFont.Size = 9;
  FHeaderFont.Name = "Tahoma";
  FHeaderFont.Size = 10;
}

TCellBorders TDefaultColumnFormatter::GetCellBorders() const { return {cbsNone, cbsLight, cbsNone, cbsLight}; }

TColorValue TDefaultColumnFormatter::GetColor() const { return plot::clWindow; }

TCellBorders TDefaultColumnFormatter::GetHeaderCellBorders() const { return {cbsNone, cbsFull, cbsNone, cbsFull}; }

TColorValue TDefaultColumnFormatter::GetHeaderColor() const { return plot::clBtnFace; }

// Borders and colours are not copied: they come from the class's own methods, so a formatter keeps
// its look whatever the source is.
void TDefaultColumnFormatter::Assign(const TColumnFormatter& source) {
  FFont = source.GetFont();
  FHeaderFont = source.GetHeaderFont();
  FDoubleDigits = source.GetDoubleDigits();
  FDoubleExpFactor = source.GetDoubleExpFactor();
  FDoubleFormat = source.GetDoubleFormat();
  FHeaderJustify = source.GetHeaderJustify();
  FJustify = source.GetJustify();
}

TCellBorders TFixedColumnFormatter::GetCellBorders() const { return {cbsNone, cbsFull, cbsNone, cbsFull}; }

TColorValue TFixedColumnFormatter::GetColor() const { return plot::clBtnFace; }

TColorValue TFixedColumnFormatter::GetHeaderColor() const { return plot::clBtnFace; }

// Takes the larger style for each edge, so the numeric order of the border styles decides which
// one wins.
TCellBorders MaxCellBorders(const TCellBorders& a, const TCellBorders& b) {
  TCellBorders result;
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = std::max(a[i], b[i]);
  return result;
}

// ---- adaptors ----

int TColumnDataAdaptor::Compare(TColumnItem a, TColumnItem b) const {
  // By sign, not by difference: the difference of two 32-bit integers may
  // overflow and flip the order.
  const std::int32_t ia = AsInteger(a);
  const std::int32_t ib = AsInteger(b);
  if (ia != ib) return ia < ib ? -1 : 1;
  const double da = AsDouble(a);
  const double db = AsDouble(b);
  if (da < db) return -1;
  if (da > db) return 1;
  // Text is made only when both numbers tie, as it is the costly step. A NaN also ends up here,
  // since both comparisons above are false for it.
  return CompareCompareBuffers(FoldedUtf16(AsString(a)), FoldedUtf16(AsString(b)));
}

// Only EMathError and its descendants turn into false; other exceptions reach the caller. An
// adaptor whose AsInteger calls this method must override it as well, as the double adaptor does,
// or the two would call each other endlessly.
bool TColumnDataAdaptor::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  try {
    value = AsInteger(item);
    return true;
  } catch (const runtime::EMathError&) {
    return false;
  }
}

int TColumnDataAdaptorInteger::Compare(TColumnItem a, TColumnItem b) const {
  const std::int32_t ia = AsInteger(a);
  const std::int32_t ib = AsInteger(b);
  return (ia > ib) - (ia < ib);
}

std::string TColumnDataAdaptorInteger::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  return std::to_string(AsInteger(item));
}

std::int32_t TColumnDataAdaptorInteger::AsInteger(TColumnItem item) const {
  return item == nullptr ? 0 : *static_cast<const std::int32_t*>(item);
}

int TColumnDataAdaptorDouble::Compare(TColumnItem a, TColumnItem b) const {
  const double x = AsDouble(a);
  const double y = AsDouble(b);
  const bool xInvalid = IsInvalidDouble(x);
  const bool yInvalid = IsInvalidDouble(y);
  // Non-finite values, positive infinity included, sort before all finite ones and tie with each
  // other. Without this rule a NaN would seem equal to every number, and a sort would have no
  // consistent order to work with.
  if (xInvalid || yInvalid) return xInvalid && yInvalid ? 0 : (xInvalid ? -1 : 1);
  return (x > y) - (x < y);
}

std::string TColumnDataAdaptorDouble::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  return ColumnFormatter()->DoubleAsString(AsDouble(item));
}

std::int32_t TColumnDataAdaptorDouble::AsInteger(TColumnItem item) const {
  std::int32_t value = 0;
  // A missing item counts as 0; only a present value without a 32-bit integer raises.
  if (item != nullptr && !TryAsInteger(item, value)) throw runtime::ERangeError("Range check error");
  return value;
}

bool TColumnDataAdaptorDouble::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  if (item == nullptr) {
    value = 0;
    return true;
  }
  return RoundToInt32(AsDouble(item), value);
}

// Zero is not valid here, nor is anything closer to it than 1e-30.
bool TColumnDataAdaptorDouble::IsValidDouble(double value) { return std::isfinite(value) && std::fabs(value) >= 1e-30; }

int TColumnDataAdaptorString::Compare(TColumnItem a, TColumnItem b) const {
  // A static object lets the references below bind without copying a string. A missing item
  // therefore ties with an empty text.
  static const std::u16string empty;
  const std::u16string& x = a ? static_cast<const TStringObject*>(a)->CompareValue() : empty;
  const std::u16string& y = b ? static_cast<const TStringObject*>(b)->CompareValue() : empty;
  return CompareCompareBuffers(x, y);
}

std::string TColumnDataAdaptorString::AsString(TColumnItem item) const {
  return item == nullptr ? std::string() : static_cast<const TStringObject*>(item)->Value();
}

TColumnSearchData::TColumnSearchData()
    : Caption(runtime::TranslateUiText("Find value")), SearchText(runtime::TranslateUiText("Value to find")) {}

// ---- TColumn ----

TColumn::TColumn(std::unique_ptr<TColumnFormatter> formatter, std::unique_ptr<TColumnUserInterface> userInterface,
                 std::unique_ptr<TColumnDataAdaptor> adaptor)
    : FColumnFormatter(std::move(formatter)),
      FColumnUserInterface(std::move(userInterface)),
      FDataAdaptor(std::move(adaptor)) {
  // The column keeps ownership of the formatter and lends the adaptor a plain pointer, which the
  // double adaptor needs to make text.
  FDataAdaptor->SetColumnFormatter(FColumnFormatter.get());
}

TColumn::~TColumn() = default;

void TColumn::SetFilter(std::unique_ptr<TBaseFilter> filter) { FFilter = std::move(filter); }

std::string TColumn::GetAsString(int i) const {
  // An index out of range gives the adaptor's text for a missing item instead of an error.
  // GetAsDouble has no such check and leaves the index to GetItems.
  if (i >= 0 && i < GetItemCount()) return FDataAdaptor->AsString(GetItems(i));
  return FDataAdaptor->AsString(nullptr);
}

double TColumn::GetAsDouble(int i) const { return FDataAdaptor->AsDouble(GetItems(i)); }

std::string TColumn::GetHeaderAsText(reports::TTextConversionFunction conversion) const {
  std::string text = FHeader;
  const int factor = FColumnFormatter->GetDoubleExpFactor();
  // The brackets appear when there is a unit or a factor. Header "u_x" with unit "mm" and factor 3
  // becomes "u_x [10^3# mm]" before the markup is converted.
  if (!FDataUnit.empty() || factor != 0) {
    text += " [";
    if (factor != 0) text += runtime::FormatDot("10^%d# ", {factor});
    if (!FDataUnit.empty()) text += runtime::Trimmed(FDataUnit);
    text += "]";
  }
  return conversion != nullptr ? conversion(text) : reports::ReplaceSymbolMarkup(text);
}

void TColumn::Initialize() {
  // -1 stands for "not worked out yet". The extremes are cached, so this must run after the data
  // or the row map changes; otherwise the old rows are returned, even when another map is passed.
  FMinimumIndex = -1;
  FMaximumIndex = -1;
}

void TColumn::ComputeMinMaxIndices(const TRowMap* rowMap) {
  if (GetItemCount() == 0) {
    FMinimumIndex = FMaximumIndex = -1;
    return;
  }
  const int count = rowMap ? static_cast<int>(rowMap->size()) : GetItemCount();
  // Starts from the first mapped row, since row 0 may not be in the map and must not win then.
  const int first = rowMap && !rowMap->empty() ? (*rowMap)[0] : 0;
  int minimum = first;
  int maximum = first;
  for (int p = 0; p < count; ++p) {
    const int row = rowMap ? (*rowMap)[static_cast<std::size_t>(p)] : p;
    // The strict comparison keeps the first of equal rows in map order.
    if (Compare(row, maximum) > 0) maximum = row;
    if (Compare(row, minimum) < 0) minimum = row;
  }
  FMinimumIndex = minimum;
  FMaximumIndex = maximum;
}

int TColumn::GetIndexOfMaximum(const TRowMap* rowMap) {
  if (GetItemCount() == 0) return -1;
  if (FMaximumIndex == -1) ComputeMinMaxIndices(rowMap);
  return FMaximumIndex;
}

int TColumn::GetIndexOfMinimum(const TRowMap* rowMap) {
  if (GetItemCount() == 0) return -1;
  if (FMinimumIndex == -1) ComputeMinMaxIndices(rowMap);
  return FMinimumIndex;
}

int TColumn::SampleIndex(bool largest) const {
  const int count = GetItemCount();
  if (count == 0) return -1;
  // Up to 5000 rows are all looked at; beyond that about a thousand or two are, so the result is
  // an estimate. With 12345 rows the step is 12, which gives 1028 samples, the last at row 12324.
  const int step = count < 5001 ? 1 : count / 1000;
  const int samples = count / step;
  int best = 0;
  for (int j = 1; j < samples; ++j) {
    const int row = j * step;
    const int order = Compare(row, best);
    if (largest ? order > 0 : order < 0) best = row;
  }
  return best;
}

int TColumn::SampleIndexOfMinimum() const { return SampleIndex(false); }

int TColumn::SampleIndexOfMaximum() const { return SampleIndex(true); }

int TColumn::SearchFor(int startRow, const std::string& searchValue, const TRowMap* rowMap) {
  // The start and the result of a search are positions in the row map, not data rows. -1 means an
  // empty column; a search that finds nothing returns the start position.
  if (GetItemCount() == 0) return -1;
  switch (FSearchData.SearchDataType) {
    case sdtInteger: return SearchNearestInteger(startRow, searchValue, rowMap);
    case sdtString: return SearchSubstring(startRow, searchValue, rowMap);
    case sdtDouble:
    default: return SearchNearestDouble(startRow, searchValue, rowMap);
  }
}

int TColumn::SearchNearestDouble(int startRow, const std::string& text, const TRowMap* rowMap) {
  double target = 0;
  if (!runtime::TryStrToFloat(text, target, runtime::UserFormatSettings())) target = 0;
  // The user types the number as the column shows it. With a factor of 3, "1.5" looks for 1500
  // with a tolerance of 0.01.
  const double scale = std::pow(10.0, FColumnFormatter->GetDoubleExpFactor());
  target *= scale;
  const double tolerance = scale * 1e-5;
  const int count = rowMap ? static_cast<int>(rowMap->size()) : GetItemCount();
  int best = startRow;
  double bestDistance = 1e200;
  VisitSearchPositions(startRow, count, [&](int p) {
    const int row = rowMap ? (*rowMap)[static_cast<std::size_t>(p)] : p;
    const double distance = std::fabs(FDataAdaptor->AsDouble(GetItems(row)) - target);
    // Distances to NaN or infinity fail this test, so such cells are never chosen.
    if (distance < bestDistance) {
      best = p;
      bestDistance = distance;
    }
    // Stops at the first value within the tolerance; if there is none, every other position is
    // visited and the nearest value wins.
    return distance < tolerance;
  });
  return best;
}

int TColumn::SearchNearestInteger(int startRow, const std::string& text, const TRowMap* rowMap) {
  const std::int64_t target = ReadSearchInteger(text);
  const int count = rowMap ? static_cast<int>(rowMap->size()) : GetItemCount();
  int best = startRow;
  std::int64_t bestDistance = 2147483647;
  VisitSearchPositions(startRow, count, [&](int p) {
    const int row = rowMap ? (*rowMap)[static_cast<std::size_t>(p)] : p;
    std::int32_t value = 0;
    // A value without a 32-bit integer (NaN, too large) matches nothing.
    if (!FDataAdaptor->TryAsInteger(GetItems(row), value)) return false;
    // Worked out in 64 bits, as two 32-bit values can lie up to 4294967295 apart.
    const std::int64_t distance = value > target ? value - target : target - value;
    if (distance < bestDistance) {
      best = p;
      bestDistance = distance;
    }
    return distance == 0;
  });
  return best;
}

int TColumn::SearchSubstring(int startRow, const std::string& text, const TRowMap* rowMap) {
  FColumnFormatter->SetLocalRowIndex(0);
  const std::string wanted = runtime::LowerCase(text);
  const int count = rowMap ? static_cast<int>(rowMap->size()) : GetItemCount();
  int found = startRow;
  VisitSearchPositions(startRow, count, [&](int p) {
    const int row = rowMap ? (*rowMap)[static_cast<std::size_t>(p)] : p;
    // Matches the text as formatted, so a number is found by its displayed digits. An empty search
    // text matches the first position visited.
    if (runtime::LowerCase(GetAsString(row)).find(wanted) == std::string::npos) return false;
    found = p;
    return true;
  });
  return found;
}

// ---- container columns ----

TScalarContainerColumn::~TScalarContainerColumn() = default;

// The pointer leads into the column's buffer and is valid only until SetCapacity replaces that
// buffer.
TColumnItem TScalarContainerColumn::GetItems(int i) const {
  if (i < 0 || i >= FCount) throw runtime::ERangeError("Index out of bounds (" + std::to_string(i) + ")");
  return FBuffer.get() + static_cast<std::size_t>(i) * FElementSize;
}

void TScalarContainerColumn::SetCapacity(int value) {
  if (value < FCount) throw runtime::ERangeError("Capacity must be at least Count");
  // Fixed at the first allocation; GetItems relies on it, and no item can exist before then.
  if (FElementSize == 0) FElementSize = static_cast<std::size_t>(GetElementSize());
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(value) * FElementSize);
  // Elements move as raw bytes, so they must be trivially copyable. Memory past FCount stays
  // uninitialized, and GetItems refuses to reach it.
  if (FCount > 0) std::memcpy(buffer.get(), FBuffer.get(), static_cast<std::size_t>(FCount) * FElementSize);
  FBuffer = std::move(buffer);
  FCapacity = value;
}

// Capacities run 32, 64, 128 and so on; doubling keeps the average cost of an append constant.
void TScalarContainerColumn::Grow() { SetCapacity(FCapacity < 32 ? 32 : FCapacity * 2); }

TDoubleContainerColumn::TDoubleContainerColumn(std::unique_ptr<TColumnFormatter> formatter,
                                               std::unique_ptr<TColumnUserInterface> userInterface)
    : TDoubleContainerColumn(std::move(formatter), std::move(userInterface),
                             std::make_unique<TColumnDataAdaptorDouble>()) {}

TDoubleContainerColumn::TDoubleContainerColumn(std::unique_ptr<TColumnFormatter> formatter,
                                               std::unique_ptr<TColumnUserInterface> userInterface,
                                               std::unique_ptr<TColumnDataAdaptor> adaptor)
    : TScalarContainerColumn(std::move(formatter), std::move(userInterface), std::move(adaptor)) {}

// The adaptor's Compare and AsString cast each item that is not null to TStringObject, so the
// column must hold objects of that class.
TStringContainerColumn::TStringContainerColumn(std::unique_ptr<TColumnFormatter> formatter,
                                               std::unique_ptr<TColumnUserInterface> userInterface)
    : TObjectContainerColumn(std::move(formatter), std::move(userInterface),
                             std::make_unique<TColumnDataAdaptorString>()) {}

// The list holds untyped pointers, so the adaptor passed in must match the real type of what they
// point to.
TReferrerColumn::TReferrerColumn(std::unique_ptr<TColumnFormatter> formatter,
                                 std::unique_ptr<TColumnUserInterface> userInterface,
                                 std::unique_ptr<TColumnDataAdaptor> adaptor, const std::vector<const void*>& list)
    : TColumn(std::move(formatter), std::move(userInterface), std::move(adaptor)), FList(list) {}

}  // namespace vrk::tables
