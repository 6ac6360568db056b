#pragma once
// The colour scale of one result view.
//
// TLegendData is given the smallest and largest value of the quantity shown,
// decides the legend range and its intervals (automatically with rounded
// interval sizes, or from a range the user typed), gives every interval a
// colour from one of five ramps, and answers the colour of a value, the
// power of ten factored out of the labels, the value at a position on the
// legend bar, and colour maps for an external renderer. Its settings are
// stored with a view as the XML element "LegendData"; the default number of
// intervals is the per-user registry value "LegendInterval" under
// "\Software\Gorvan\Output\ViewSettings\".
//
// A view's display manager owns one; drawers and plot builders hold
// references. Setters that change the table mark Changed where noted;
// UpdateLegendListeners tells the listeners while Changed is set. Not
// thread-safe: one thread (the UI thread) uses a model.

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "plot/plot_rec_batches.h"
#include "plot/system_colors.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::runtime {
class TUserRegistry;
}

namespace vrk::plot {

// One interval: a value v belongs to it when Low <= v <= High.
struct TContourInterval {
  double Low = 0;
  double High = 0;
  TColorValue Color = 0;
};
// Index 0 holds the lowest values.
using TContourIntervalArray = std::vector<TContourInterval>;

// How a legend is drawn; chosen per plot type by the display manager.
enum TLegendMode : std::uint8_t { lmShading, lmShadingIso, lmLines, lmColorLines, lmDistance, lmQuality };

using TLegendChangedEvent = runtime::TMethod<>;

class TLegendData {
 public:
  static constexpr int kColorMapSize = 8192;
  static constexpr int kMaxNumberIntervals = 255;

  // Reads the default number of intervals from "registry" (the per-user
  // store by default); a missing or non-integer value, or one whose low 16
  // bits are 4 or less, gives 20. The range starts unset (+-1e100).
  TLegendData();
  explicit TLegendData(runtime::TUserRegistry& registry);
  TLegendData(const TLegendData&) = delete;
  TLegendData& operator=(const TLegendData&) = delete;

  // Copies range, counts, ramp, log and iso settings (not the fixed limits),
  // rebuilds the table and sets Changed.
  void Assign(const TLegendData& source);
  // Stores the displayed extremes and recalculates the legend: its range
  // follows them, but for a range given with auto scale off (MinValue,
  // MaxValue, a stored view), which stays until auto scale is on again
  // (while values are shown: without any the legend has no range).
  void SetMinMaxValues(double minValue, double maxValue);
  // Auto scale on, range unset, interval 0, default count, default iso
  // colour; rebuilds nothing.
  void ResetSettings();

  TColorValue MakeLegendColor(int value, TColorValue defaultColor) const;
  TColorValue GetValueColor(double value, TColorValue defaultColor) const;
  bool InRange(double value, bool allowSingleValue = false) const;
  // The value at a relative position on the bar, 0 bottom, 1 top; for a
  // logarithmic legend the boundary of the table at that fraction.
  double GetPostionValue(double position) const;
  bool HasValidRange(bool allowSingleValue) const;
  bool HasSingleValue() const;
  // False reverses the colour order (largest magnitude at the top).
  bool Up() const;
  // The power of ten, a multiple of 3, factored out of the labels; 0 while
  // the range is not valid.
  int GetUnitExponent() const;
  // 8192 entries over the legend range; values outside it are (0,0,0,0).
  TColorMap GetColorMap(bool transparent) const;
  // 8192 entries over the displayed range, which is returned as well.
  TColorMap GetMPMColorMap(double& legendMin, double& legendMax) const;
  static int NrColorModes() { return 5; }
  // Raises OnLegendChanged when Changed is set; does not clear it.
  void UpdateLegendListeners();

  // Adds "LegendData" under root.
  void SaveToXML(pugi::xml_node root) const;
  // Reads the first "LegendData" below root; without one nothing changes.
  // Every value is read before any is applied: an unreadable one raises
  // runtime::EConvertError and leaves the model as it was. A stored number
  // of intervals outside 1..255 takes the default.
  void LoadFromXML(pugi::xml_node root);

  runtime::TMulticastEvent<TLegendChangedEvent>& OnLegendChanged() { return FOnLegendChanged; }

  bool AutoScale() const { return FLegendAutoScale; }
  // Switched on, the range given (HasGivenRange) is given up.
  void SetAutoScale(bool value);
  // A range was given with auto scale off (MinValue, MaxValue, a stored
  // view) and holds over new displayed values.
  bool HasGivenRange() const { return FUserRange && !FLegendAutoScale; }
  double MaxValue() const { return FLogarithmic ? FMaxDisplayedValue : FLegendMaxValue; }
  void SetMaxValue(double value);
  double MinValue() const { return FLogarithmic ? FMinDisplayedValue : FLegendMinValue; }
  void SetMinValue(double value);
  double Interval() const { return FLegendInterval; }
  int NumberIntervals() const { return FLegendNumberIntervals; }
  void SetNumberIntervals(int value);
  int DefaultNumberIntervals() const { return FLegendDefaultNumberIntervals; }
  bool IsGrayScale() const { return FLegendIsGrayScale; }
  void SetIsGrayScale(bool value);
  bool IsGradient() const { return FIsGradient; }
  void SetIsGradient(bool value);
  int ColorMode() const { return FColorMode; }
  void SetColorMode(int value);
  bool Changed() const { return FChanged; }
  void SetChanged(bool value) { FChanged = value; }
  bool Logarithmic() const { return FLogarithmic; }
  void SetLogarithmic(bool value);
  bool InverseLog() const { return FInverseLog; }
  void SetInverseLog(bool value);
  double LogScale() const { return FLogScale; }
  void SetLogScale(double value);
  double IsoValue() const { return FIsoValue; }
  void SetIsoValue(double value) { FIsoValue = value; }
  TColorValue IsoColor() const { return FIsoColor; }
  void SetIsoColor(TColorValue value) { FIsoColor = value; }
  const TContourIntervalArray& ContourIntervalArray() const { return FContourIntervalArray; }
  bool Zebra() const { return FZebra; }
  void SetZebra(bool value);
  bool HasFixedMin() const { return FHasFixedMin; }
  void SetHasFixedMin(bool value) { FHasFixedMin = value; }
  bool HasFixedMax() const { return FHasFixedMax; }
  void SetHasFixedMax(bool value) { FHasFixedMax = value; }
  double FixedMinValue() const { return FFixedMinValue; }
  void SetFixedMinValue(double value) { FFixedMinValue = value; }
  double FixedMaxValue() const { return FFixedMaxValue; }
  void SetFixedMaxValue(double value) { FFixedMaxValue = value; }
  bool IsLargestSignalValueUp() const { return FIsLargestSignalValueUp; }
  void SetIsLargestSignalValueUp(bool value) { FIsLargestSignalValueUp = value; }
  double MaxDisplayedValue() const { return FMaxDisplayedValue; }
  double MinDisplayedValue() const { return FMinDisplayedValue; }

 private:
  // After a change of either bound: a new automatic legend, or the same
  // number of intervals spread over the new range.
  void BoundsChanged();
  // With auto scale off: the range now is the one given.
  void GiveRange();
  void RecalculateLegend();
  void RoundLegendIntervals();
  void BuildContourIntervals();
  void SetDefaultIsoColor();
  bool RangeGuardHolds() const;

  runtime::TMulticastEvent<TLegendChangedEvent> FOnLegendChanged;
  bool FLegendAutoScale = true;
  // The range was given (MinValue, MaxValue with auto scale off, or read
  // from a stored view): it stays when the displayed values change, and
  // comes back after a step without values.
  bool FUserRange = false;
  double FGivenMinValue = 0;
  double FGivenMaxValue = 0;
  double FLegendMaxValue = 1e100;
  double FLegendMinValue = -1e100;
  double FLegendInterval = 0;
  int FLegendNumberIntervals = 20;
  int FLegendDefaultNumberIntervals = 20;
  bool FLegendIsGrayScale = false;
  double FMaxDisplayedValue = 0;
  double FMinDisplayedValue = 0;
  bool FChanged = false;
  TContourIntervalArray FContourIntervalArray;
  bool FZebra = false;
  int FColorMode = 0;
  bool FLogarithmic = false;
  bool FInverseLog = false;
  double FLogScale = 2.0;
  TColorValue FIsoColor = 0x00FFFFFF;
  double FIsoValue = 0;
  bool FIsGradient = false;
  bool FHasFixedMin = false;
  double FFixedMaxValue = 0;
  double FFixedMinValue = 0;
  bool FHasFixedMax = false;
  bool FIsLargestSignalValueUp = true;
};

// 10^k computed in single precision and widened, as the interval rounding
// of the legend and of the length scale uses it (10^-1 is 0.100000001490116).
double SinglePower10(int k);
// The decimal exponent of a positive number for interval rounding:
// Trunc(log10 x), one less for numbers below 1 that are not just below a
// power of ten.
int IntervalExponent(double x);

}  // namespace vrk::plot
