/*
 * Checks TLegendData, which turns a value range into a table of intervals with a colour for each.
 * Every test gets a fresh registry in a temporary file, and the legends read their default
 * interval count from it. The usual path is SetMinMaxValues, which sets the limits and rebuilds
 * the table, followed by GetValueColor or MakeLegendColor, which look colours up. Order matters
 * where limits are set by hand: auto scale goes off first, because switching it on gives them up.
 * The last test recomputes the automatic ranges in Python and compares the two results as text.
 */
#include "plot/legend_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "plot/tests/system_python.h"
#include "runtime/number_format.h"
#include "runtime/user_registry.h"

namespace vrk::plot {
namespace {

class LegendDataTest : public ::testing::Test {
 protected:
  // The comma expression deletes a file left under this name before the registry opens it, so
  // every test starts with no stored values.
  LegendDataTest()
      : FFile(std::filesystem::temp_directory_path() / ("vrk_legend_registry_" + std::to_string(::getpid()) + ".json")),
        FRegistry((std::filesystem::remove(FFile), FFile)) {}
  ~LegendDataTest() override { std::filesystem::remove(FFile); }

  // Declared before FRegistry because members are initialised in declaration order and the
  // registry is built from this path.
  std::filesystem::path FFile;
  runtime::TUserRegistry FRegistry;
};

constexpr const char* kKey = "\\Software\\Gorvan\\Output\\ViewSettings\\";

TEST_F(LegendDataTest, DefaultNumberFromRegistry) {
  struct TCase {
    const char* Stored;  // nullptr: absent
    int Expected;
  };
  // 3 is too small and "abc" is no number, so both give the default 20. 65548 is 65536 + 12 and
  // yields 12: the high part of the stored number is dropped.
  for (const TCase& c : std::vector<TCase>{{nullptr, 20}, {"3", 20}, {"abc", 20}, {"12", 12}, {"65548", 12}}) {
    if (c.Stored)
      FRegistry.WriteString(kKey, "LegendInterval", c.Stored);
    else
      FRegistry.DeleteValue(kKey, "LegendInterval");
    const TLegendData legend(FRegistry);
    EXPECT_EQ(legend.DefaultNumberIntervals(), c.Expected) << (c.Stored ? c.Stored : "absent");
    EXPECT_EQ(legend.NumberIntervals(), c.Expected);
  }
}

TEST_F(LegendDataTest, NewModelHasNoRange) {
  const TLegendData legend(FRegistry);
  EXPECT_FALSE(legend.HasValidRange(true));
  EXPECT_FALSE(legend.HasValidRange(false));
  // Without a valid range there is no interval to look up, so the caller's own default comes back.
  EXPECT_EQ(legend.GetValueColor(1.0, 123), 123);
  EXPECT_FALSE(legend.Changed());
  EXPECT_EQ(legend.GetUnitExponent(), 0);
}

TEST_F(LegendDataTest, AutomaticRanges) {
  struct TCase {
    double Min, Max;
    double Lo, Hi;
    int N;
  };
  // The limits move out to whole steps of a round size: 0..10 takes step 1, and -250..-20 takes
  // step 20, which makes 260 / 20 = 13 intervals. A single value gets one unit on each side and
  // keeps the default 20 intervals.
  for (const TCase& c : std::vector<TCase>{
           {0, 10, -1, 11, 12}, {-250, -20, -260, 0, 13}, {1234, 1290, 1232, 1292, 15}, {5, 5, 4, 6, 20}}) {
    TLegendData legend(FRegistry);
    legend.SetMinMaxValues(c.Min, c.Max);
    EXPECT_NEAR(legend.MinValue(), c.Lo, 1e-6) << c.Min << ".." << c.Max;
    EXPECT_NEAR(legend.MaxValue(), c.Hi, 1e-6) << c.Min << ".." << c.Max;
    EXPECT_EQ(legend.NumberIntervals(), c.N) << c.Min << ".." << c.Max;
    ASSERT_EQ(legend.ContourIntervalArray().size(), static_cast<std::size_t>(c.N));
    EXPECT_TRUE(legend.Changed());
  }
}

TEST_F(LegendDataTest, SingleValueLowersInnerBoundaries) {
  TLegendData legend(FRegistry);
  legend.SetMinMaxValues(5, 5);
  EXPECT_TRUE(legend.HasValidRange(true));
  // The flag says whether a single value counts as a range: true accepts equal limits, false
  // refuses them.
  EXPECT_FALSE(legend.HasValidRange(false));
  const auto& t = legend.ContourIntervalArray();
  EXPECT_DOUBLE_EQ(t[0].Low, 4);
  // An interval is (6 - 4) / 20 = 0.1 wide. The shared boundary is lowered by 1e-6 for both
  // neighbours, so no gap opens, while the outer limits stay at 4 and 6.
  EXPECT_DOUBLE_EQ(t[0].High, 4.1 - 1e-6);
  EXPECT_DOUBLE_EQ(t[1].Low, 4.1 - 1e-6);
  EXPECT_NEAR(t.back().High, 6, 1e-12);
}

TEST_F(LegendDataTest, ReversedRangeKeepsOldTable) {
  TLegendData legend(FRegistry);
  legend.SetMinMaxValues(0, 10);
  legend.SetChanged(false);
  const auto before = legend.ContourIntervalArray().size();
  legend.SetMinMaxValues(10, 0);
  EXPECT_EQ(legend.ContourIntervalArray().size(), before);
  EXPECT_FALSE(legend.Changed());
  // The table survives but the range is now invalid, so the lookup returns the caller's default
  // and even 5 is out of range.
  EXPECT_EQ(legend.GetValueColor(5, 77), 77);
  EXPECT_FALSE(legend.InRange(5));
}

TEST_F(LegendDataTest, GradientAndManualRange) {
  TLegendData legend(FRegistry);
  legend.SetMinMaxValues(0, 10);
  legend.SetIsGradient(true);
  EXPECT_EQ(legend.NumberIntervals(), 255);
  legend.SetIsGradient(false);
  EXPECT_EQ(legend.NumberIntervals(), 12);  // auto scale: back to the default, rounded

  // Auto scale goes off first so that the count and limits set next are kept as given: 8 / 4 makes
  // intervals of 2.
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(4);
  legend.SetMinValue(0);
  legend.SetMaxValue(8);
  EXPECT_DOUBLE_EQ(legend.Interval(), 2);
  EXPECT_DOUBLE_EQ(legend.ContourIntervalArray()[3].High, 8);
  EXPECT_TRUE(legend.InRange(7.9));
  EXPECT_FALSE(legend.InRange(8.1));
  // A value on a shared boundary takes the upper interval's colour.
  EXPECT_EQ(legend.GetValueColor(2, -1), legend.ContourIntervalArray()[1].Color);
}

TEST_F(LegendDataTest, LogarithmicAndZebraBoundaries) {
  TLegendData legend(FRegistry);
  // With auto scale off, 0 and 100 stay the exact limits, which the closed forms below rely on.
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(2);
  legend.SetLogarithmic(true);
  legend.SetMinMaxValues(0, 100);
  const auto& t = legend.ContourIntervalArray();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_DOUBLE_EQ(t[0].Low, 0);
  // The boundary matches (100^t - 1) / 99 of the range: at t = 0.5 that is 9 / 99 = 1 / 11.
  // GetPostionValue gives the same value for the position 0.5.
  EXPECT_NEAR(t[0].High, 100.0 / 11, 1e-12);
  EXPECT_NEAR(t[1].High, 100, 1e-12);
  EXPECT_NEAR(legend.GetPostionValue(0.5), 100.0 / 11, 1e-9);

  legend.SetLogarithmic(false);
  legend.SetZebra(true);
  // An interval is 50 wide, but zebra lets the first one cover only its lower half: 0 to 25, then
  // nothing until the next starts at 50.
  EXPECT_DOUBLE_EQ(legend.ContourIntervalArray()[0].High, 25);
  EXPECT_DOUBLE_EQ(legend.ContourIntervalArray()[1].Low, 50);
}

TEST_F(LegendDataTest, FivePublishedRamps) {
  const std::vector<std::vector<std::array<int, 3>>> ramps = {
      {{0, 0, 255}, {11, 191, 255}, {127, 255, 128}, {255, 191, 11}, {255, 0, 0}},
      {{40, 40, 40}, {94, 94, 94}, {148, 148, 148}, {201, 201, 201}, {255, 255, 255}},
      {{255, 0, 0}, {191, 64, 0}, {127, 128, 0}, {64, 191, 0}, {0, 255, 0}},
      {{0, 0, 0}, {168, 88, 11}, {207, 150, 52}, {234, 204, 132}, {255, 255, 255}},
      {{0, 0, 0}, {4, 133, 185}, {32, 184, 217}, {108, 223, 239}, {255, 255, 255}}};
  TLegendData legend(FRegistry);
  legend.SetAutoScale(false);
  // One interval for each of the five colours listed per ramp, so table entries and list match
  // index by index.
  legend.SetNumberIntervals(5);
  legend.SetMinMaxValues(0, 5);
  for (int mode = 0; mode < 5; ++mode) {
    legend.SetColorMode(mode);
    for (int k = 0; k < 5; ++k) {
      const auto& rgb = ramps[static_cast<std::size_t>(mode)][static_cast<std::size_t>(k)];
      // Red sits in the low byte: (11, 191, 255) is 11 + 48896 + 16711680 = 16760587.
      EXPECT_EQ(legend.MakeLegendColor(k, -1), rgb[0] + 256 * rgb[1] + 65536 * rgb[2]) << mode << " " << k;
      EXPECT_EQ(legend.ContourIntervalArray()[static_cast<std::size_t>(k)].Color, legend.MakeLegendColor(k, -1));
    }
  }
  EXPECT_EQ(legend.MakeLegendColor(-1, 99), 99);
  // Largest magnitude at the top: a mostly negative range reverses the ramp,
  // but not the grey one.
  legend.SetMinMaxValues(-10, 2);
  legend.SetColorMode(2);
  EXPECT_FALSE(legend.Up());
  // Mode 2 runs from red to green when not reversed, so index 0 now holds green, 255 * 256.
  EXPECT_EQ(legend.MakeLegendColor(0, -1), 255 * 256);
  EXPECT_EQ(legend.MakeLegendColor(5, 99), 99);
  legend.SetColorMode(1);
  EXPECT_EQ(legend.MakeLegendColor(0, -1), 40 + 40 * 256 + 40 * 65536);
  EXPECT_EQ(legend.IsoColor(), 0x000000FF);
}

TEST_F(LegendDataTest, UnitExponents) {
  struct TCase {
    double Min, Max;
    int Expected;
  };
  // The exponents come in steps of three, but the switch is not at 1000: 1234 keeps 0 and 9980
  // takes 3. Likewise 0.0005 still has -3, and only 0.00005 gets -6.
  for (const TCase& c : std::vector<TCase>{{0, 1234, 0},
                                           {0, 9980, 3},
                                           {0, 250000, 3},
                                           {0, 0.5, -3},
                                           {0, 0.0005, -3},
                                           {0, 0.00005, -6},
                                           {0, 1.0, 0},
                                           {-0.002, 0.004, -3}}) {
    TLegendData legend(FRegistry);
    legend.SetAutoScale(false);
    legend.SetMinMaxValues(c.Min, c.Max);
    EXPECT_EQ(legend.GetUnitExponent(), c.Expected) << c.Max;
  }
}

TEST_F(LegendDataTest, ColorMaps) {
  TLegendData legend(FRegistry);
  legend.SetMinMaxValues(0, 10);
  const TColorMap map = legend.GetColorMap(true);
  ASSERT_EQ(map.size(), 8192u);
  EXPECT_EQ(map[0].Alpha, 64);
  EXPECT_EQ(map[0].Blue, 255);
  double lo = 0, hi = 0;
  const TColorMap mpm = legend.GetMPMColorMap(lo, hi);
  // These are the limits of the values passed in, not the -1 and 11 to which auto scale widens the
  // table.
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(mpm[8191].Alpha, 255);
}

TEST_F(LegendDataTest, XmlRoundTripAndCaseInsensitiveNames) {
  TLegendData legend(FRegistry);
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(7);
  legend.SetMinMaxValues(-3, 4.5);
  legend.SetColorMode(3);
  legend.SetIsoValue(1.25);
  legend.SetIsoColor(0x00123456);
  pugi::xml_document doc;
  legend.SaveToXML(doc.append_child("View"));
  EXPECT_TRUE(doc.child("View").child("LegendData").child("Max"));

  TLegendData loaded(FRegistry);
  // Loading starts at the document while LegendData sits under View, so the element is looked for
  // further down as well. The upper-case document below puts it two levels deep.
  loaded.LoadFromXML(doc);
  EXPECT_FALSE(loaded.AutoScale());
  EXPECT_EQ(loaded.NumberIntervals(), 7);
  EXPECT_EQ(loaded.ColorMode(), 3);
  EXPECT_DOUBLE_EQ(loaded.IsoValue(), 1.25);
  EXPECT_EQ(loaded.IsoColor(), 0x00123456);
  EXPECT_DOUBLE_EQ(loaded.MaxValue(), 4.5);

  TLegendData automatic(FRegistry);
  pugi::xml_document autoDoc;
  automatic.SaveToXML(autoDoc);
  // An automatic legend stores no limits, since it takes them from the values; the one saved above
  // with auto scale off does have Max.
  EXPECT_FALSE(autoDoc.child("LegendData").child("Max"));

  pugi::xml_document upper;
  upper.load_string("<a><b><LEGENDDATA><ISOCOLOR>255</ISOCOLOR></LEGENDDATA></b></a>");
  TLegendData fromUpper(FRegistry);
  fromUpper.LoadFromXML(upper);
  EXPECT_EQ(fromUpper.IsoColor(), 255);
}

// A range the user gave (another step brings other values) holds, and its
// intervals with it, also after a step without values; switching auto
// scale on again gives it up. Without a given range the legend follows the
// values, auto scale or not.
TEST_F(LegendDataTest, AGivenRangeHoldsOverNewValuesUntilAutoScale) {
  // Setting a limit by hand is what makes the range count as given. It comes after auto scale goes
  // off, because 0 to 0.0301 alone would still follow the values.
  const auto given = [this](TLegendData& legend) {
    legend.SetMinMaxValues(0, 0.0301);
    legend.SetAutoScale(false);
    legend.SetMinValue(0);
    legend.SetMaxValue(0.05);
  };
  TLegendData legend(FRegistry);
  given(legend);
  const int n = legend.NumberIntervals();
  for (const auto& [low, high] : std::vector<std::pair<double, double>>{{0, 0.012}, {-0.2, 0.4}, {0, 0.0301}}) {
    legend.SetMinMaxValues(low, high);
    EXPECT_DOUBLE_EQ(legend.MinValue(), 0) << high;
    EXPECT_DOUBLE_EQ(legend.MaxValue(), 0.05) << high;
    EXPECT_EQ(legend.NumberIntervals(), n);
    EXPECT_DOUBLE_EQ(legend.ContourIntervalArray().back().High, 0.05);
  }
  // A step without values has no range to colour with; the next with
  // values has the given one again.
  legend.SetMinMaxValues(1e100, -1e100);
  // A minimum above the maximum makes the range invalid but does not erase the given limits, which
  // the next call brings back.
  EXPECT_FALSE(legend.HasValidRange(true));
  legend.SetMinMaxValues(0, 0.0301);
  EXPECT_DOUBLE_EQ(legend.MaxValue(), 0.05);
  // 0.03 in interval 0.03 / 0.05 n of the given range.
  EXPECT_EQ(legend.GetValueColor(0.03, -1), legend.MakeLegendColor(static_cast<int>(0.03 / 0.05 * n), -1));

  // A copy and a stored view keep it as given.
  TLegendData copy(FRegistry);
  copy.Assign(legend);
  pugi::xml_document doc;
  legend.SaveToXML(doc.append_child("View"));
  TLegendData stored(FRegistry);
  stored.LoadFromXML(doc);
  for (TLegendData* other : {&copy, &stored}) {
    // -1..1 differs from the given range, so unchanged limits show that the copy and the stored
    // view carry the range as given and not merely its numbers.
    other->SetMinMaxValues(-1, 1);
    EXPECT_DOUBLE_EQ(other->MinValue(), 0);
    EXPECT_DOUBLE_EQ(other->MaxValue(), 0.05);
  }

  legend.SetAutoScale(true);
  legend.SetMinMaxValues(0, 0.012);
  EXPECT_LT(legend.MaxValue(), 0.02) << "auto scale follows the values again";
  legend.SetAutoScale(false);
  // Switching auto scale off does not revive 0.05, which was given up when it was switched on.
  legend.SetMinMaxValues(0, 0.4);
  EXPECT_GT(legend.MaxValue(), 0.39) << "auto scale off without a given range follows the values";
}

TEST_F(LegendDataTest, XmlLoadIsAllOrNothing) {
  pugi::xml_document doc;
  // Two valid elements precede the bad Zebra, so a loader that assigned while reading would leave
  // auto scale off and 9 intervals behind.
  doc.load_string(
      "<LegendData><AutoScale>false</AutoScale><NumberIntervals>9</NumberIntervals>"
      "<Zebra>maybe</Zebra></LegendData>");
  TLegendData legend(FRegistry);
  try {
    legend.LoadFromXML(doc);
    FAIL() << "bad Boolean accepted";
  } catch (const runtime::EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot convert value to bool"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(legend.AutoScale());
  EXPECT_EQ(legend.NumberIntervals(), 20);
}

TEST_F(LegendDataTest, XmlNumberIntervalsOutsideRangeTakesDefault) {
  // Unlike a malformed Boolean, a count out of range raises no error: the default replaces it, and
  // the table is built to that size.
  for (const char* stored : {"0", "-5", "256", "2000000000"}) {
    pugi::xml_document doc;
    doc.load_string((std::string("<LegendData><AutoScale>false</AutoScale><NumberIntervals>") + stored +
                     "</NumberIntervals><ColorMode>2</ColorMode></LegendData>")
                        .c_str());
    TLegendData legend(FRegistry);
    legend.LoadFromXML(doc);
    EXPECT_EQ(legend.NumberIntervals(), 20) << stored;
    EXPECT_EQ(legend.ContourIntervalArray().size(), 20u) << stored;
  }
}

TEST_F(LegendDataTest, AssignKeepsOwnFixedLimitsAndListenersHearChanges) {
  TLegendData source(FRegistry);
  source.SetHasFixedMin(true);
  source.SetFixedMinValue(-7);
  source.SetMinMaxValues(0, 10);
  TLegendData target(FRegistry);
  target.Assign(source);
  // The interval count is copied, but a fixed limit belongs to its own legend and stays behind.
  EXPECT_FALSE(target.HasFixedMin());
  EXPECT_EQ(target.NumberIntervals(), source.NumberIntervals());
  EXPECT_TRUE(target.Changed());

  // The listener registers itself before a handler is bound to its address and unregisters on
  // destruction. Declared after target, it is destroyed before it.
  struct TListener {
    TListener() { runtime::TMulticastEventManager::Register(this); }
    ~TListener() { runtime::TMulticastEventManager::Unregister(this); }
    void Heard() { ++Count; }
    int Count = 0;
  } listener;
  target.OnLegendChanged().AddHandler(TLegendChangedEvent::Bind<&TListener::Heard>(&listener));
  target.UpdateLegendListeners();
  target.SetChanged(false);
  target.UpdateLegendListeners();
  // Assign left the changed flag set, so the first update reaches the listener; the second finds
  // the flag cleared and sends nothing.
  EXPECT_EQ(listener.Count, 1);
}

// An independent transcription of the automatic range (single-precision
// powers via struct) agrees over a grid of ranges.
TEST_F(LegendDataTest, AutomaticRangeAgreesWithPython) {
  bool ok = false;
  std::ostringstream pairs;
  // 17 significant digits carry a double through text unchanged, so Python starts from exactly the
  // same limits.
  pairs.precision(17);
  std::string mine;
  const std::vector<double> starts = {-1234.5, -250, -3, -0.02, 0, 0.001, 1, 7, 1234, 98765};
  const std::vector<double> spans = {0.0003, 0.07, 1, 2.5, 10, 33, 480, 12345};
  for (const double a : starts)
    for (const double s : spans) {
      TLegendData legend(FRegistry);
      legend.SetMinMaxValues(a, a + s);
      pairs << "(" << a << "," << a + s << "),";
      // Twelve significant digits, as fmt prints in the script, so that the results can be
      // compared as plain text.
      mine += runtime::FloatToStrFDot(legend.MinValue(), runtime::TFloatFormat::ffExponent, 12, 2) + " " +
              runtime::FloatToStrFDot(legend.MaxValue(), runtime::TFloatFormat::ffExponent, 12, 2) + " " +
              std::to_string(legend.NumberIntervals()) + "\n";
    }
  // Traced for 0..10: the limits widen by a thousandth of the span to -0.01..10.01, and 10.02 / 20
  // = 0.501 just exceeds 0.5, so the step becomes 1. Centred on 5, 20 steps run from -5 to 15;
  // dropping the whole steps that hold no values leaves -1..11 with 12 intervals.
  const std::string program = R"PY(
import math, struct
def f32(x): return struct.unpack('f', struct.pack('f', x))[0]
def p10(k): return f32(10.0 ** k)
def ex(x):
    l = math.log10(x); e = int(l)
    if l < 0 and (l - int(l)) / l > 0.001: e -= 1
    return e
def legend(dmin, dmax, n0=20):
    d = dmax - dmin
    lo_l, hi_l = dmin - 0.001 * d, dmax + 0.001 * d
    n = n0
    interval = abs(hi_l - lo_l) / n
    steps = [1, 2, 2.5, 4, 5, 10]
    e = ex(interval); p = p10(e); m = interval / p
    i = 0
    while i < 5 and m > steps[i]: i += 1
    while True:
        interval = steps[i] * p
        c = lo_l + (hi_l - lo_l) / 2
        if c != 0:
            pc = p10(ex(abs(c)))
            c = round(c / interval) * interval / pc * pc
        lo = c - (n // 2) * interval; hi = c + (n // 2) * interval
        if n % 2 == 1: hi += interval
        if lo_l >= -0.001 * interval and lo < 0.001 * interval:
            while True:
                lo += interval; n -= 1
                if lo >= 0: break
        if hi_l <= 0.001 * interval and hi > -0.001 * interval:
            while True:
                hi -= interval; n -= 1
                if hi <= 0: break
        while lo_l >= lo + 0.999 * interval: lo += interval; n -= 1
        while hi_l <= hi - 0.999 * interval and n >= 1: hi -= interval; n -= 1
        while lo > lo_l + 0.001 * interval: lo -= interval; n += 1
        while hi < hi_l - 0.001 * interval: hi += interval; n += 1
        if (hi > hi_l - 0.001 * interval and lo <= lo_l + 0.001 * interval) or i == 5: break
        i += 1
    if hi_l > hi: hi_l = hi + interval; n += 1
    else: hi_l = hi
    if lo > lo_l: lo_l = lo - interval; n += 1
    else: lo_l = lo
    if n < 1 or n > 249: n = n0
    return lo_l, hi_l, n
def fmt(x):
    s = '%.11E' % x
    m, e = s.split('E')
    return m + 'E' + e[0] + e[1:].lstrip('0').rjust(2, '0')
for a, b in [)PY" + pairs.str() +
                              R"PY(]:
    lo, hi, n = legend(a, b)
    print(fmt(lo), fmt(hi), n)
)PY";
  EXPECT_EQ(testing::RunSystemPython(program, &ok), mine);
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace vrk::plot
