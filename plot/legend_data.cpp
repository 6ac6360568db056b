/*
 * Turns the range of the values shown into a table of coloured intervals and answers colour
 * questions from that table. New values or settings pass through RecalculateLegend, which picks
 * the bounds, lets RoundLegendIntervals make them round under auto scale, and ends in
 * BuildContourIntervals, which fills FContourIntervalArray. GetValueColor and both colour maps
 * read that table, so a setting that affects it has to be followed by a rebuild. FChanged records
 * that listeners have something to hear, and UpdateLegendListeners calls them on request. Settings
 * travel to and from a view through SaveToXML and LoadFromXML.
 */
#include "plot/legend_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "plot/opengl_support.h"
#include "plot/xml_helpers.h"
#include "plot/xml_lookup.h"
#include "runtime/number_format.h"
#include "runtime/rounding.h"
#include "runtime/user_registry.h"

namespace vrk::plot {

namespace {

constexpr std::array<double, 6> kIntervalSteps = {1, 2, 2.5, 4, 5, 10};

// The setting may be stored as text or as a number, and text is tried first. Text that is no
// integer counts as 0, which ends in the default of 20.
int ReadDefaultNumberIntervals(runtime::TUserRegistry& registry) {
  long long stored = 0;
  try {
    if (auto text = registry.ReadString(kViewSettingsKey, "LegendInterval")) {
      std::int64_t v = 0;
      try {
        v = XmlTextToInteger(*text);
      } catch (const runtime::EConvertError&) {
        v = 0;
      }
      stored = v;
    } else if (auto number = registry.ReadInteger(kViewSettingsKey, "LegendInterval")) {
      stored = *number;
    }
  } catch (const runtime::ERuntimeError&) {
    stored = 0;  // an unreadable store keeps the default
  }
  // Just the low 16 bits count, so a stored 65546 (0x1000A) means 10. Results of 4 or less are
  // replaced by 20.
  const int low16 = static_cast<int>(static_cast<std::uint16_t>(stored & 0xFFFF));
  return low16 <= 4 ? 20 : low16;
}

// The first clamp keeps huge or infinite values within what the rounding can turn into an integer,
// the second brings the result into a byte. The colour ramps rely on this, as some of their
// formulas run past 255.
std::uint8_t Channel(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(runtime::Round(std::clamp(value, -1e6, 1e6)), 0, 255));
}

// Red sits in the lowest byte: Rgb(255, 0, 0) is 0x000000FF and Rgb(0, 0, 255) is 0x00FF0000.
TColorValue Rgb(double r, double g, double b) {
  return static_cast<TColorValue>(Channel(r) + 256 * Channel(g) + 65536 * Channel(b));
}

double Frac(double x) { return x - std::trunc(x); }

}  // namespace

// The power passes through single precision, so 10^-1 comes back as about 0.1000000015. The
// rounded bounds and steps carry that small difference.
double SinglePower10(int k) { return static_cast<double>(static_cast<float>(std::pow(10.0, k))); }

int IntervalExponent(double x) {
  const double l = std::log10(x);
  int e = static_cast<int>(std::trunc(l));
  if (l < 0 && Frac(l) / l > 0.001) --e;
  return e;
}

TLegendData::TLegendData() : TLegendData(runtime::TUserRegistry::Default()) {}

TLegendData::TLegendData(runtime::TUserRegistry& registry) {
  // The default count has to be known before ResetSettings, which copies it into the current
  // count.
  FLegendDefaultNumberIntervals = ReadDefaultNumberIntervals(registry);
  ResetSettings();
  FChanged = false;
}

void TLegendData::ResetSettings() {
  FLegendAutoScale = true;
  FUserRange = false;
  // Bounds of 1e100 and beyond mean that there is no range yet; RangeGuardHolds refuses them.
  FLegendMaxValue = 1e100;
  FLegendMinValue = -1e100;
  FLegendInterval = 0;
  FLegendNumberIntervals = FLegendDefaultNumberIntervals;
  SetDefaultIsoColor();
}

void TLegendData::SetDefaultIsoColor() {
  // The bytes are blue, green, red from high to low: mode 0 gives white, 1 and 4 red, 2 yellow and
  // 3 blue. Another mode keeps the present colour.
  switch (FColorMode) {
    case 0: FIsoColor = 0x00FFFFFF; break;
    case 1: FIsoColor = 0x000000FF; break;
    case 2: FIsoColor = 0x0000FFFF; break;
    case 3: FIsoColor = 0x00FF0000; break;
    case 4: FIsoColor = 0x000000FF; break;
    default: break;
  }
}

void TLegendData::Assign(const TLegendData& source) {
  FMinDisplayedValue = source.FMinDisplayedValue;
  FMaxDisplayedValue = source.FMaxDisplayedValue;
  FLegendAutoScale = source.FLegendAutoScale;
  FUserRange = source.FUserRange;
  FGivenMinValue = source.FGivenMinValue;
  FGivenMaxValue = source.FGivenMaxValue;
  FLegendMaxValue = source.FLegendMaxValue;
  FLegendMinValue = source.FLegendMinValue;
  FLegendInterval = source.FLegendInterval;
  FLegendNumberIntervals = source.FLegendNumberIntervals;
  FLegendDefaultNumberIntervals = source.FLegendDefaultNumberIntervals;
  FLegendIsGrayScale = source.FLegendIsGrayScale;
  FIsGradient = source.FIsGradient;
  FZebra = source.FZebra;
  FColorMode = source.FColorMode;
  FLogarithmic = source.FLogarithmic;
  FLogScale = source.FLogScale;
  FInverseLog = source.FInverseLog;
  FIsoColor = source.FIsoColor;
  FIsoValue = source.FIsoValue;
  FIsLargestSignalValueUp = source.FIsLargestSignalValueUp;
  // The table is rebuilt from the copied settings instead of being copied. Listeners and fixed
  // limits are not taken over from the source.
  BuildContourIntervals();
  FChanged = true;
}

void TLegendData::SetMinMaxValues(double minValue, double maxValue) {
  FMinDisplayedValue = minValue;
  FMaxDisplayedValue = maxValue;
  RecalculateLegend();
}

void TLegendData::SetAutoScale(bool value) {
  if (value == FLegendAutoScale) return;
  FLegendAutoScale = value;
  // Going back to auto scale drops the user's range, so switching auto scale off later does not
  // bring it back. Switching off recalculates nothing: the bounds in use stay until something
  // changes them.
  if (value) FUserRange = false;
  if (value) RecalculateLegend();
}

void TLegendData::BoundsChanged() {
  // Under auto scale the bound just set does not last, because the recalculation derives both
  // bounds from the values again.
  if (FLegendAutoScale) {
    RecalculateLegend();
    return;
  }
  if (FLegendNumberIntervals <= 0) FLegendNumberIntervals = FLegendDefaultNumberIntervals;
  // Bounds given by the user are divided evenly and not rounded: 0 to 50 in 20 intervals gives
  // steps of 2.5. The absolute value keeps the step positive while the bounds are in reverse
  // order, as can happen between setting one and the other.
  FLegendInterval = std::fabs(FLegendMaxValue - FLegendMinValue) / FLegendNumberIntervals;
  BuildContourIntervals();
  FChanged = true;
}

void TLegendData::SetMaxValue(double value) {
  const bool changed = value != FLegendMaxValue;
  FLegendMaxValue = value;
  // This runs for an unchanged value too, so confirming the bound already shown also turns the
  // present range into the user's own.
  GiveRange();
  if (changed) BoundsChanged();
}

void TLegendData::SetMinValue(double value) {
  const bool changed = value != FLegendMinValue;
  FLegendMinValue = value;
  GiveRange();
  if (changed) BoundsChanged();
}

// Both bounds are recorded even when just one was set, so the range held later is the complete one
// on display. Under auto scale nothing is recorded.
void TLegendData::GiveRange() {
  if (FLegendAutoScale) return;
  FUserRange = true;
  FGivenMinValue = FLegendMinValue;
  FGivenMaxValue = FLegendMaxValue;
}

void TLegendData::SetNumberIntervals(int value) {
  if (value == FLegendNumberIntervals) return;
  FLegendNumberIntervals = value;
  // The new count holds when auto scale and gradient are off. Otherwise the recalculation puts the
  // default or the gradient's count in its place.
  RecalculateLegend();
}

void TLegendData::SetIsGrayScale(bool value) {
  if (value == FLegendIsGrayScale) return;
  FLegendIsGrayScale = value;
  // Switching grey off leads to mode 0, whatever mode was in use before grey was switched on.
  FColorMode = value ? 1 : 0;
  BuildContourIntervals();
  FChanged = true;
}

void TLegendData::SetIsGradient(bool value) {
  if (value == FIsGradient) return;
  FIsGradient = value;
  // The gradient replaces the interval count by kMaxNumberIntervals, so switching it off has to
  // ask for an ordinary count again, here 20.
  if (value)
    RecalculateLegend();
  else
    SetNumberIntervals(20);
}

void TLegendData::SetColorMode(int value) {
  if (value == FColorMode) return;
  FColorMode = value;
  BuildContourIntervals();
  // A new mode brings its own iso colour and overwrites a chosen one, so a caller that wants
  // another must set it afterwards.
  SetDefaultIsoColor();
  FChanged = true;
}

void TLegendData::SetLogarithmic(bool value) {
  if (value == FLogarithmic) return;
  FLogarithmic = value;
  // The bounds do not depend on the logarithmic settings, so rebuilding the table is enough.
  BuildContourIntervals();
}

void TLegendData::SetInverseLog(bool value) {
  if (value == FInverseLog) return;
  FInverseLog = value;
  BuildContourIntervals();
}

void TLegendData::SetLogScale(double value) {
  if (value == FLogScale) return;
  FLogScale = value;
  BuildContourIntervals();
}

void TLegendData::SetZebra(bool value) {
  if (value == FZebra) return;
  FZebra = value;
  // Zebra shortens intervals in place, so the table is built anew; halving or doubling the
  // existing entries would pile up with repeated switching.
  BuildContourIntervals();
}

void TLegendData::RecalculateLegend() {
  // A range the user gave (auto scale off) holds while the values shown
  // change (another step, another quantity): their colours are read on it.
  // Without one the legend takes the values' range.
  // Nothing shown (no value found) leaves the legend without a range
  // until values come again.
  const bool shown = std::isfinite(FMinDisplayedValue) && std::isfinite(FMaxDisplayedValue) &&
                     std::fabs(FMinDisplayedValue) < 1e100 && std::fabs(FMaxDisplayedValue) < 1e100 &&
                     FMinDisplayedValue <= FMaxDisplayedValue;
  if (HasGivenRange() && shown && FGivenMinValue < FGivenMaxValue) {
    FLegendMinValue = FGivenMinValue;
    FLegendMaxValue = FGivenMaxValue;
  } else {
    FLegendMinValue = FMinDisplayedValue;
    FLegendMaxValue = FMaxDisplayedValue;
  }
  // Without a usable range the old table stays, but lookups test the range first and answer with
  // the default colour.
  if (!HasValidRange(true)) return;
  if (FLegendAutoScale) {
    // A margin of 0.1% on both sides keeps the extreme values off the outer edges, where rounding
    // could push them outside.
    const double d = FMaxDisplayedValue - FMinDisplayedValue;
    FLegendMinValue = FMinDisplayedValue - 0.001 * d;
    FLegendMaxValue = FMaxDisplayedValue + 0.001 * d;
    // Bounds this close are spread so that the intervals get a width. A single value of 5 becomes
    // 4 to 6. Distinct but very close values are scaled by 1%, with the factor chosen by sign so
    // that the lower bound moves down and the upper one up.
    if (std::fabs(FLegendMinValue - FLegendMaxValue) < 1e-5) {
      if (HasValidRange(false)) {
        FLegendMinValue *= FLegendMinValue > 0 ? 0.99 : 1.01;
        FLegendMaxValue *= FLegendMaxValue > 0 ? 1.01 : 0.99;
      } else {
        FLegendMinValue -= 1;
        FLegendMaxValue += 1;
      }
    }
    // Fixed limits come after the widening, so they are used exactly as given.
    if (FHasFixedMin) FLegendMinValue = FFixedMinValue;
    if (FHasFixedMax) FLegendMaxValue = FFixedMaxValue;
  }
  if (FLegendNumberIntervals <= 0 || FLegendAutoScale) FLegendNumberIntervals = FLegendDefaultNumberIntervals;
  FLegendInterval = std::fabs(FLegendMaxValue - FLegendMinValue) / FLegendNumberIntervals;
  if (FLegendAutoScale && FLegendInterval > 1e-8 && std::fabs(FLegendMinValue - FLegendMaxValue) > 1e-8 &&
      HasValidRange(false))
    RoundLegendIntervals();
  // The gradient keeps the bounds rounded before it and divides them more finely, so this has to
  // follow the rounding.
  if (FIsGradient) {
    FLegendNumberIntervals = kMaxNumberIntervals;
    FLegendInterval = std::fabs(FLegendMaxValue - FLegendMinValue) / kMaxNumberIntervals;
  }
  BuildContourIntervals();
  FChanged = true;
}

// Replaces the raw bounds and step by round ones; the step must be above zero. Values 0 to 10 with
// 20 intervals arrive as -0.01 to 10.01 with step 0.501. The step becomes 1 and the centre 5,
// giving -5 to 15. Trimming four unused intervals at either end leaves -1 to 11 in 12 intervals.
void TLegendData::RoundLegendIntervals() {
  const bool fixedMin = FLegendAutoScale && FHasFixedMin;
  const bool fixedMax = FLegendAutoScale && FHasFixedMax;
  int& n = FLegendNumberIntervals;
  double& interval = FLegendInterval;
  const double legendMin = FLegendMinValue, legendMax = FLegendMaxValue;

  const int e = IntervalExponent(interval);
  const double p = SinglePower10(e);
  // The step is split into decade and mantissa: 0.501 is 5.01 times 0.1. The search below takes
  // the first listed step that is not smaller.
  const double mantissa = interval / p;
  std::size_t i = 0;
  while (i + 1 < kIntervalSteps.size() && mantissa > kIntervalSteps[i]) ++i;

  double lo = 0, hi = 0;
  for (;; ++i) {
    interval = kIntervalSteps[i] * p;
    // The range is laid out from its middle, rounded to a multiple of the step, so that the
    // boundaries fall on round numbers. Halving the difference avoids overflow in a sum of large
    // bounds.
    double c = legendMin + (legendMax - legendMin) / 2;
    if (c != 0) {
      const double pc = SinglePower10(IntervalExponent(std::fabs(c)));
      c = runtime::RoundToEvenDouble(c / interval) * interval / pc * pc;
    }
    if (fixedMin && fixedMax) {
      lo = FFixedMinValue;
      hi = FFixedMaxValue;
      // With both ends fixed the count gives way: the nearest whole number of steps, at least 1,
      // and the step is then stretched to fill the range exactly.
      n = static_cast<int>(std::max<double>(1, runtime::RoundToEvenDouble((hi - lo) / interval)));
      interval = (hi - lo) / n;
    } else if (fixedMin) {
      lo = FFixedMinValue;
      hi = lo + n * interval;
    } else if (fixedMax) {
      hi = FFixedMaxValue;
      lo = hi - n * interval;
    } else {
      // The integer division drops half an interval on both sides for an odd count; the line after
      // this choice adds the missing one at the top.
      lo = c - (n / 2) * interval;
      hi = c + (n / 2) * interval;
    }
    if (n % 2 == 1 && !fixedMax) hi += interval;
    // Values that do not go below zero should get no negative interval. The loop runs at least
    // once, even with lo already at 0, and the extension further down takes back a step that went
    // too far.
    if (legendMin >= -0.001 * interval && lo < 0.001 * interval && !fixedMin) {
      do {
        lo += interval;
        --n;
      } while (lo < 0);
    }
    // The same for values that do not rise above zero, at the upper end.
    if (legendMax <= 0.001 * interval && hi > -0.001 * interval && !fixedMax) {
      do {
        hi -= interval;
        --n;
      } while (hi > 0);
    }
    // Intervals that hold no values are cut from the ends, and the count follows. The factor 0.999
    // lets an interval go even when a value reaches into it by a rounding error.
    if (!fixedMin)
      while (legendMin >= lo + 0.999 * interval) {
        lo += interval;
        --n;
      }
    if (!fixedMax)
      while (legendMax <= hi - 0.999 * interval && n >= 1) {
        hi -= interval;
        --n;
      }
    // The ends are moved outward until they cover the values, to within a thousandth of a step. A
    // fixed end is left alone.
    if (!fixedMin)
      while (lo > legendMin + 0.001 * interval) {
        lo -= interval;
        ++n;
      }
    if (!fixedMax)
      while (hi < legendMax - 0.001 * interval) {
        hi += interval;
        ++n;
      }
    const bool fits =
        (fixedMin && fixedMax) || (hi > legendMax - 0.001 * interval && lo <= legendMin + 0.001 * interval);
    // A fit that fails with the largest step keeps that attempt.
    if (fits || i + 1 == kIntervalSteps.size()) break;
  }
  // A remainder smaller than the tolerance can still stick out above hi. One more interval covers
  // it, so the maximum always lies inside the legend.
  if (FLegendMaxValue > hi) {
    FLegendMaxValue = hi + interval;
    ++n;
  } else {
    FLegendMaxValue = hi;
  }
  // The lower end is treated alike, with an extra interval below.
  if (lo > FLegendMinValue) {
    FLegendMinValue = lo - interval;
    ++n;
  } else {
    FLegendMinValue = lo;
  }
  // A count outside 1 to 249 is replaced by the default.
  if (n < 1 || n > 249) n = FLegendDefaultNumberIntervals;
}

void TLegendData::BuildContourIntervals() {
  // A stored count of 0 (or less) cannot hold the intervals: the default
  // count stands in.
  if (FLegendNumberIntervals <= 0) FLegendNumberIntervals = FLegendDefaultNumberIntervals;
  const int n = FLegendNumberIntervals;
  const double minD = FMinDisplayedValue, maxD = FMaxDisplayedValue;
  const double l = FLogScale;
  FContourIntervalArray.assign(static_cast<std::size_t>(n), TContourInterval{});
  FContourIntervalArray[0].Low = MinValue();
  // Boundary k of n between the displayed minimum (k = 0) and maximum (k = n), not the rounded
  // legend bounds. For 0 to 10 with scale 1 and two intervals the middle boundary is 10 * (3.162 -
  // 1) / 9 = 2.40. The inverse form mirrors this to 7.60, so the fine intervals lie near the
  // maximum.
  auto logBoundary = [&](int k) {
    if (!FInverseLog) return minD + (std::pow(10.0, l * k / n) - 1) / (std::pow(10.0, l) - 1) * (maxD - minD);
    return maxD + (1 - std::pow(10.0, l - l * k / n)) / (1 - std::pow(10.0, l)) * (minD - maxD);
  };
  for (int k = 0; k < n; ++k) {
    TContourInterval& interval = FContourIntervalArray[static_cast<std::size_t>(k)];
    if (FLogarithmic) {
      interval.Low = logBoundary(k);
      interval.High = logBoundary(k + 1);
    } else {
      // Taking the previous upper end itself, not a newly computed one, leaves no gap between
      // neighbours through which a value could fall.
      if (k > 0) interval.Low = FContourIntervalArray[static_cast<std::size_t>(k - 1)].High;
      interval.High = interval.Low + FLegendInterval;
    }
    interval.Color = MakeLegendColor(k, 0);
  }
  // Zebra keeps the lower half of an interval: 0 to 1 becomes 0 to 0.5, and values above that get
  // the default colour. It waits until the table is complete, because the next interval starts at
  // the previous upper end.
  if (FZebra)
    for (TContourInterval& interval : FContourIntervalArray) interval.High = (interval.High + interval.Low) * 0.5;
  // A single value sits in the middle of its widened range and can land on a boundary, as 5 does
  // in 4 to 6 with 20 intervals. Moving the inner boundaries down by 1e-6 puts it clearly in the
  // upper interval, while the outer ends stay.
  if (HasSingleValue())
    for (int k = 0; k < n; ++k) {
      if (k > 0) FContourIntervalArray[static_cast<std::size_t>(k)].Low -= 1e-6;
      if (k < n - 1) FContourIntervalArray[static_cast<std::size_t>(k)].High -= 1e-6;
    }
}

// The first argument is an interval's index. It is counted from the other end when Up() is false,
// so the strongest colour goes to the end with the larger magnitude.
TColorValue TLegendData::MakeLegendColor(int value, TColorValue defaultColor) const {
  const int n = FLegendNumberIntervals;
  int a = Up() ? value : n - value - 1;
  if (a < 0) return defaultColor;
  if (a > n) a = n;
  const int m = n - 1;
  // One interval leaves m at 0, and the ramps divide by m.
  if (m == 0) {
    // A single interval: the ramps' own one-colour forms.
    switch (FColorMode) {
      case 0: return Rgb(0, 255, 0);
      case 1: return Rgb(40, 40, 40);
      case 2: return Rgb(255, 0, 0);
      default: return 0;
    }
  }
  const double t = static_cast<double>(a) / m;
  switch (FColorMode) {
    // Runs from blue through green to red. At the ends the squared terms reach 510 and green
    // exceeds 255 in the middle; Channel cuts both to 255.
    case 0: {
      const double c = std::cos(t * std::numbers::pi);
      const double g = a < n / 2 ? 3.0 * a / m * 255 : 3.0 * (m - a) / m * 255;
      return Rgb((c - 1) * (c - 1) * 127.5, g, (c + 1) * (c + 1) * 127.5);
    }
    // Grey runs from 40 to 255 and uses the index as given, so it does not turn round with Up().
    case 1: {
      const double grey = 215.0 / m * value + 40;
      return Rgb(grey, grey, grey);
    }
    case 2: {
      const double d = runtime::RoundToEvenDouble(a * 255.0 / m);
      return Rgb(255 - d, a * 255.0 / m, 0);
    }
    // The exponents decide which channel rises first: halfway, red is about 207, green 150 and
    // blue 52. Mode 4 reverses the order, with blue leading.
    case 3: return Rgb(std::pow(t, 0.3) * 255, std::pow(t, 0.77) * 255, std::pow(t, 2.3) * 255);
    case 4: return Rgb(std::pow(t, 3.0) * 255, std::pow(t, 0.47) * 255, std::pow(t, 0.23) * 255);
    default: return 0;
  }
}

bool TLegendData::RangeGuardHolds() const {
  const double lo = FLegendMinValue, hi = FLegendMaxValue;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  if (std::fabs(lo) >= 1e100 || std::fabs(hi) >= 1e100) return false;
  return lo <= hi;
}

// The values shown are compared, not the legend bounds, so a single value is still recognised
// after its range was widened.
bool TLegendData::HasSingleValue() const {
  return RangeGuardHolds() && std::fabs(FMaxDisplayedValue - FMinDisplayedValue) <= 1e-6;
}

bool TLegendData::HasValidRange(bool allowSingleValue) const {
  if (!RangeGuardHolds()) return false;
  const double lo = FLegendMinValue, hi = FLegendMaxValue;
  // The tolerance grows with the bounds, since doubles are coarser there: 1e-6 for bounds around a
  // million, and never below 1e-12.
  const double tolerance = std::max(1e-12 * std::min(std::fabs(hi), std::fabs(lo)), 1e-12);
  if (HasSingleValue() || std::fabs(hi - lo) <= tolerance) return allowSingleValue;
  const double d = hi - lo;
  return d > std::fabs(0.005 * hi) || d > std::fabs(0.005 * lo) || d > std::fabs(0.005 * (lo - hi));
}

// With the option on, a legend from -10 to 4 answers false, because its largest magnitude is at
// the lower end.
bool TLegendData::Up() const {
  if (!FIsLargestSignalValueUp) return true;
  return std::fabs(FLegendMinValue) <= std::fabs(FLegendMaxValue);
}

TColorValue TLegendData::GetValueColor(double value, TColorValue defaultColor) const {
  if (!HasValidRange(true)) return defaultColor;
  // The search goes on after a match, so a value on a shared boundary takes the upper interval's
  // colour: with 0 to 1 and 1 to 2, the value 1 belongs to the second. NaN matches no interval.
  std::optional<TColorValue> found;
  for (const TContourInterval& interval : FContourIntervalArray)
    if (interval.Low <= value && value <= interval.High) found = interval.Color;
  return found.value_or(defaultColor);
}

bool TLegendData::InRange(double value, bool allowSingleValue) const {
  if (!HasValidRange(allowSingleValue)) return false;
  // The table is asked and not the bounds, so a value in a zebra gap counts as out of range.
  return std::any_of(FContourIntervalArray.begin(), FContourIntervalArray.end(),
                     [&](const TContourInterval& i) { return i.Low <= value && value <= i.High; });
}

// Finds a multiple of three as the power of ten for the labels. 2500 gives 0, 25000 gives 3 and
// 0.0005 gives -3. The 0.999 holds the change of exponent back by almost a decade, so numbers up
// to nearly 10000 are still written out.
int TLegendData::GetUnitExponent() const {
  if (!HasValidRange(true)) return 0;
  const double v = std::max(std::fabs(FLegendMaxValue), std::fabs(FLegendMinValue));
  if (!std::isfinite(v) || v < 1e-30) return 0;
  const double x = std::log10(v);
  const int sign = x > 0 ? 1 : (x < 0 ? -1 : 0);
  const int f = sign * static_cast<int>(std::trunc(std::fabs(x) - 0.999));
  int r = (f / 3) * 3;
  if (x < 0) r -= 3;
  return r;
}

double TLegendData::GetPostionValue(double position) const {
  if (position < 0) return MinValue();
  if (position > 1) return MaxValue();
  if (FLogarithmic) {
    // The bar shows the logarithmic bands at equal heights, so a position is
    // the boundary formula of the table at the fraction "position".
    const double l = FLogScale, minD = FMinDisplayedValue, maxD = FMaxDisplayedValue;
    if (!FInverseLog) return minD + (std::pow(10.0, l * position) - 1) / (std::pow(10.0, l) - 1) * (maxD - minD);
    return maxD + (1 - std::pow(10.0, l - l * position)) / (1 - std::pow(10.0, l)) * (minD - maxD);
  }
  // Linear between the bounds: a quarter of the way from 0 to 10 is 2.5.
  return position * MaxValue() + (1 - position) * MinValue();
}

namespace {

TColorMapEntry MapEntry(TColorValue color, std::uint8_t alpha) {
  // clWindow marks a value for which no interval was found, and it becomes a fully transparent
  // entry.
  if (color == clWindow) return {0, 0, 0, 0};
  const TColorValue rgb = ColorToRGB(color);
  return {static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
          static_cast<std::uint8_t>((rgb >> 16) & 0xFF), alpha};
}

}  // namespace

TColorMap TLegendData::GetColorMap(bool transparent) const {
  const double lo = std::min(FLegendMinValue, FMinDisplayedValue);
  const double hi = std::min(FLegendMaxValue, FMaxDisplayedValue);
  TColorMap map(kColorMapSize);
  // Dividing by the size less one puts the first entry on lo and the last on hi.
  for (int i = 0; i < kColorMapSize; ++i)
    map[static_cast<std::size_t>(i)] =
        MapEntry(GetValueColor(lo + i * (hi - lo) / (kColorMapSize - 1), clWindow), transparent ? 64 : 255);
  return map;
}

TColorMap TLegendData::GetMPMColorMap(double& legendMin, double& legendMax) const {
  legendMin = FMinDisplayedValue;
  legendMax = FMaxDisplayedValue;
  TColorMap map(kColorMapSize);
  // The division here is by the full size, so the last entry lies one step short of the maximum.
  // The two reference arguments give the caller the range these entries span.
  for (int i = 0; i < kColorMapSize; ++i)
    map[static_cast<std::size_t>(i)] = MapEntry(
        GetValueColor(FMinDisplayedValue + i * (FMaxDisplayedValue - FMinDisplayedValue) / kColorMapSize, clWindow),
        255);
  return map;
}

void TLegendData::UpdateLegendListeners() {
  // The setters just raise the flag, so several changes can be made before listeners are called.
  if (FChanged) FOnLegendChanged.Notify()();
}

void TLegendData::SaveToXML(pugi::xml_node root) const {
  pugi::xml_node node = root.append_child("LegendData");
  auto boolText = [](bool b) { return std::string(b ? "true" : "false"); };
  AddTextElement(node, "AutoScale", boolText(FLegendAutoScale));
  // Bounds are written for a legend without auto scale; with it they are derived from the values
  // again.
  if (!FLegendAutoScale) {
    AddTextElement(node, "Max", FloatToXmlText(FLegendMaxValue));
    AddTextElement(node, "Min", FloatToXmlText(FLegendMinValue));
  }
  AddTextElement(node, "NumberIntervals", std::to_string(FLegendNumberIntervals));
  AddTextElement(node, "GrayScaled", boolText(FLegendIsGrayScale));
  AddTextElement(node, "Gradient", boolText(FIsGradient));
  AddTextElement(node, "Zebra", boolText(FZebra));
  AddTextElement(node, "ColorMode", std::to_string(FColorMode));
  AddTextElement(node, "Logarithmic", boolText(FLogarithmic));
  AddTextElement(node, "InverseLog", boolText(FInverseLog));
  AddTextElement(node, "LogScale", FloatToXmlText(FLogScale));
  AddTextElement(node, "IsoValue", FloatToXmlText(FIsoValue));
  // Written as a signed number, so a colour with its top bit set appears negative. Loading
  // converts it back through 32 unsigned bits.
  AddTextElement(node, "Isocolor", std::to_string(static_cast<std::int32_t>(FIsoColor)));
}

void TLegendData::LoadFromXML(pugi::xml_node root) {
  const pugi::xml_node node = FindElementNoCase(root, "LegendData");
  if (!node) return;
  // Everything is read first, so that an unreadable value changes nothing.
  const auto autoScale = ReadBoolElement(node, "AutoScale");
  const auto maxValue = ReadFloatElement(node, "Max");
  const auto minValue = ReadFloatElement(node, "Min");
  const auto numberIntervals = ReadIntegerElement(node, "NumberIntervals");
  const auto grayScaled = ReadBoolElement(node, "GrayScaled");
  const auto gradient = ReadBoolElement(node, "Gradient");
  const auto zebra = ReadBoolElement(node, "Zebra");
  const auto colorMode = ReadIntegerElement(node, "ColorMode");
  const auto logarithmic = ReadBoolElement(node, "Logarithmic");
  const auto inverseLog = ReadBoolElement(node, "InverseLog");
  const auto logScale = ReadFloatElement(node, "LogScale");
  const auto isoValue = ReadFloatElement(node, "IsoValue");
  const auto isoColor = ReadIntegerElement(node, "IsoColor");

  if (autoScale) FLegendAutoScale = *autoScale;
  if (maxValue) FLegendMaxValue = *maxValue;
  if (minValue) FLegendMinValue = *minValue;
  // A stored view's own range holds as the user's.
  FUserRange = false;
  // The auto scale flag and both bounds must be in place by now, because GiveRange reads all
  // three.
  if (!FLegendAutoScale && (maxValue || minValue)) GiveRange();
  if (numberIntervals) {
    // A count outside what a legend can hold (a damaged or hand-edited view)
    // would exhaust memory when the table is built.
    const bool usable = *numberIntervals >= 1 && *numberIntervals <= kMaxNumberIntervals;
    FLegendNumberIntervals = usable ? static_cast<int>(*numberIntervals) : FLegendDefaultNumberIntervals;
  }
  // The order matters from here on: the grey flag sets the mode to 0 or 1, so the stored mode
  // follows it, and a change of mode resets the iso colour, so that one comes last.
  if (grayScaled) SetIsGrayScale(*grayScaled);
  if (gradient) SetIsGradient(*gradient);
  if (zebra) FZebra = *zebra;
  // Clamping first keeps a number too large for an int from wrapping round into some valid mode.
  if (colorMode) SetColorMode(static_cast<int>(std::clamp<std::int64_t>(*colorMode, INT32_MIN, INT32_MAX)));
  // When these two are absent they mean false, while the other settings keep their present value.
  FLogarithmic = logarithmic.value_or(false);
  FInverseLog = inverseLog.value_or(false);
  if (logScale) FLogScale = *logScale;
  if (isoValue) FIsoValue = *isoValue;
  if (isoColor) FIsoColor = static_cast<TColorValue>(static_cast<std::uint32_t>(*isoColor));
}

}  // namespace vrk::plot
