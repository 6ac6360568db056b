/*
 * Decides whether a value, a span of values or a coordinate leaves its item enabled. Meets makes
 * the bare comparison and Apply turns it round for fedDisable, so FilterValue and FilterValues
 * answer the final state, not the match. Column filters get their settings and range texts from
 * Initialize; the enumeration filter puts ticks in place of the comparison, and the coordinate
 * filter picks one axis and passes it to the value tests.
 */
#include "tables/engine/table_filters.h"

#include <cmath>

#include "reports/rich_text_conversions.h"

namespace vrk::tables {

bool TValueFilter::Meets(double value) const {
  switch (CompareType) {
    case fctLess: return value < TestValue;
    case fctEqual: return value == TestValue;
    case fctLarger: return value > TestValue;
    case fctUnEqual:
    default: return !(value == TestValue);
  }
}

bool TValueFilter::FilterValue(double value) const { return Apply(Meets(value)); }

bool TValueFilter::FilterValues(double minValue, double maxValue) const {
  bool met;
  // fwoNoQuestion takes the same path as fwoOne, where one end is enough. For the span 2 to 6 and
  // "less than 5", whole is not met (6 fails) but one is met by 2.
  const bool whole = WholeorOne == fwoWhole;
  if (CompareType == fctUnEqual && !whole)
    met = !(minValue == TestValue && maxValue == TestValue);
  else if (whole)
    met = Meets(minValue) && Meets(maxValue);
  else
    met = Meets(minValue) || Meets(maxValue);
  return Apply(met);
}

void TColumnFilter::InitializeRange(const TRowMap* rowMap, bool asInteger) {
  StartPos = fspKeepOldResults;
  EnableDisable = fedDisable;
  WholeorOne = fwoNoQuestion;
  FilterTypeText = FColumn->Header();
  const std::string& unit = FColumn->DataUnit();
  auto rangeText = [&](int row) -> std::string {
    // A negative row means there is no extreme to read, so the column is not asked for a value.
    if (row < 0) return "0 " + unit;
    const double value = FColumn->GetAsDouble(row);
    std::string number;
    if (!asInteger)
      number = reports::FloatToRichText(value, 4);
    else if (std::isfinite(value) && std::fabs(value) < 9.2e18)
      number = std::to_string(static_cast<std::int64_t>(std::nearbyint(value)));
    else
      number = "N/A";
    return number + " " + unit;
  };
  MinValueText = rangeText(FColumn->GetIndexOfMinimum(rowMap));
  MaxValueText = rangeText(FColumn->GetIndexOfMaximum(rowMap));
}

std::unique_ptr<TColumnFilter> TIntegerColumnFilter::Clone() const {
  return std::make_unique<TIntegerColumnFilter>(Column());
}

std::unique_ptr<TColumnFilter> TDoubleColumnFilter::Clone() const {
  return std::make_unique<TDoubleColumnFilter>(Column());
}

bool TEnumColumnFilter::FilterValue(double value) const {
  // Values that do not fit 32 bits are turned away before the cast; after it, 2.4 looks for option
  // 2.
  if (!std::isfinite(value) || std::fabs(value) > 2147483647.0) return false;
  const auto key = static_cast<std::int32_t>(std::nearbyint(value));
  for (const TEnumColumnFilterValue& option : FOptions)
    if (option.FilterValue == key) return option.CheckValue;
  return false;
}

void TEnumColumnFilter::Initialize(const TRowMap* rowMap) {
  TIntegerColumnFilter::Initialize(rowMap);
  // Replaces the fedDisable just set, so ApplyFilter judges both shown and hidden rows by their
  // ticks.
  EnableDisable = fedBoth;
}

std::unique_ptr<TColumnFilter> TEnumColumnFilter::Clone() const {
  auto clone = std::make_unique<TEnumColumnFilter>(Column());
  for (const TEnumColumnFilterValue& option : FOptions) clone->AddValue(option.FilterValue, option.Description);
  return clone;
}

void TEnumColumnFilter::AddValue(std::int32_t value, const std::string& description) {
  for (TEnumColumnFilterValue& option : FOptions)
    if (option.FilterValue == value) {
      // A repeated value keeps its place in the list and is ticked again.
      option.Description = description;
      option.CheckValue = true;
      return;
    }
  FOptions.push_back({value, description, true});
}

TCoordinatesFilter::TCoordinatesFilter(const geometry::TBox& modelBounds, bool is3D)
    : FModelBounds(&modelBounds), FIs3D(is3D) {}

double TCoordinatesFilter::Coordinate(const geometry::TVrkPointRec& point) const {
  return FUsedContourType == 2 ? point.Y : FUsedContourType == 3 ? point.Z : point.X;
}

bool TCoordinatesFilter::FilterCoordinate(const geometry::TVrkPointRec& point) const {
  return FilterValue(Coordinate(point));
}

bool TCoordinatesFilter::FilterCoordinates(const geometry::TBox& bounds) const {
  switch (FUsedContourType) {
    case 2: return FilterValues(bounds.MinY(), bounds.MaxY());
    case 3: return FilterValues(bounds.MinZ(), bounds.MaxZ());
    default: return FilterValues(bounds.MinX(), bounds.MaxX());
  }
}

}  // namespace vrk::tables
