#pragma once
// Filters: which items (rows of a table; elements, nodes or structures of a
// plot) stay enabled. A filter holds a criterion (a comparison against a
// test value, a set of ticked enumeration values, or a coordinate range)
// and what to do with the items that meet it.
//
// FilterValue answers true when the item with that value is to be enabled:
// the comparison is strict and exact (a value that is not a number is
// unequal and neither less, equal nor larger), its result inverted for
// fedDisable. An enumeration filter answers the tick of the option nearest
// the value (false without one), whatever its compare settings.
//
// The editing frames and the dialog live in tables/gui/filter_form.h; how a
// grid applies a column filter to its rows is ApplyColumnFilter
// (table_manager.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geometry/box.h"
#include "geometry/point.h"
#include "tables/engine/table_columns.h"

namespace vrk::tables {

enum TFilterStartPos : std::uint8_t { fspNoStartQuestion, fspKeepOldResults, fspNewSelection };
enum TFilterEnableDisable : std::uint8_t { fedEnable, fedDisable, fedBoth };
enum TFilterCompareType : std::uint8_t { fctLess, fctEqual, fctLarger, fctUnEqual };
enum TFilterWholeOne : std::uint8_t { fwoNoQuestion, fwoWhole, fwoOne };

class TBaseFilter {
 public:
  virtual ~TBaseFilter() = default;
};

class TValueFilter : public TBaseFilter {
 public:
  TFilterStartPos StartPos = fspKeepOldResults;
  TFilterEnableDisable EnableDisable = fedDisable;
  // What is filtered, shown as "Filter type".
  std::string FilterTypeText;
  // The range of the data as shown to the user (never read back); the
  // coordinate filter keeps the length unit in both.
  std::string MaxValueText;
  std::string MinValueText;
  TFilterCompareType CompareType = fctLess;
  TFilterWholeOne WholeorOne = fwoNoQuestion;
  double TestValue = 0;

  virtual bool FilterValue(double value) const;
  // For an item spanning a range of values.
  virtual bool FilterValues(double minValue, double maxValue) const;

 protected:
  bool Meets(double value) const;
  bool Apply(bool met) const { return EnableDisable == fedDisable ? !met : met; }
};

// A filter on a table column (not owned).
class TColumnFilter : public TValueFilter {
 public:
  explicit TColumnFilter(TColumn* column) : FColumn(column) {}
  TColumn* Column() const { return FColumn; }
  // Settings and the shown range for the rows of the row map.
  virtual void Initialize(const TRowMap* rowMap) = 0;
  // A new filter of the same class on the same column, default settings.
  virtual std::unique_ptr<TColumnFilter> Clone() const = 0;

 protected:
  // Steps shared by the integer and the double filter; "asInteger" writes
  // the range as rounded integers.
  void InitializeRange(const TRowMap* rowMap, bool asInteger);

 private:
  TColumn* FColumn;
};

class TIntegerColumnFilter : public TColumnFilter {
 public:
  using TColumnFilter::TColumnFilter;
  void Initialize(const TRowMap* rowMap) override { InitializeRange(rowMap, true); }
  std::unique_ptr<TColumnFilter> Clone() const override;
};

class TDoubleColumnFilter : public TColumnFilter {
 public:
  using TColumnFilter::TColumnFilter;
  void Initialize(const TRowMap* rowMap) override { InitializeRange(rowMap, false); }
  std::unique_ptr<TColumnFilter> Clone() const override;
};

struct TEnumColumnFilterValue {
  std::int32_t FilterValue = 0;
  std::string Description;
  bool CheckValue = true;
};

// Ticked enumeration values; options in the order they were added.
class TEnumColumnFilter : public TIntegerColumnFilter {
 public:
  using TIntegerColumnFilter::TIntegerColumnFilter;
  bool FilterValue(double value) const override;
  void Initialize(const TRowMap* rowMap) override;
  // Same options, all ticked again.
  std::unique_ptr<TColumnFilter> Clone() const override;
  // Adds a ticked option; a value added again replaces its description.
  void AddValue(std::int32_t value, const std::string& description);
  std::vector<TEnumColumnFilterValue>& Options() { return FOptions; }
  const std::vector<TEnumColumnFilterValue>& Options() const { return FOptions; }

 private:
  std::vector<TEnumColumnFilterValue> FOptions;
};

// Tests one coordinate (1 X, 2 Y, 3 Z) of points or boxes against the
// criterion. MinValueText and MaxValueText hold the model's length unit.
class TCoordinatesFilter : public TValueFilter {
 public:
  TCoordinatesFilter(const geometry::TBox& modelBounds, bool is3D);
  const geometry::TBox& ModelBounds() const { return FModelBounds; }
  bool Is3D() const { return FIs3D; }
  int UsedContourType() const { return FUsedContourType; }
  void SetUsedContourType(int value) { FUsedContourType = value; }

  bool FilterCoordinate(const geometry::TVrkPointRec& point) const;
  bool FilterCoordinates(const geometry::TBox& bounds) const;
  // The tested coordinate of a point.
  double Coordinate(const geometry::TVrkPointRec& point) const;

 private:
  geometry::TBox FModelBounds;
  bool FIs3D;
  int FUsedContourType = 1;
};

}  // namespace vrk::tables
