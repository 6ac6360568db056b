/*
 * Drives the legend drawer against a recording canvas and checks the geometry, texts and filled
 * shapes that result. The tests set up a value range in the fixture's legend data, choose a mode
 * and unit on the drawer, call DrawToCanvas with a frame, and then read either the drawer's
 * measurements or the canvas's recorded Texts and Shapes. Measurements such as OffsetTop and
 * DrawHeight reflect the last draw, so drawing has to come first. User number settings are
 * replaced for each test and put back afterwards, because the expected labels contain a decimal
 * point.
 */
#include "plot/legend_drawer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "plot/scale_factor_manager.h"
#include "plot/tests/fake_canvas.h"
#include "runtime/format_settings.h"
#include "runtime/user_registry.h"

namespace vrk::plot {
namespace {

using testing::TFakeCanvas;

// Font height 16; scripts (13 px) measure 6 px high, which makes the title
// text "Wg^W#_g#" exactly 20 high.
TFakeCanvas TitleCanvas() {
  TFakeCanvas canvas(96, -16);
  canvas.HeightOverrides[13] = 6;
  return canvas;
}

// Members are initialised in declaration order, which matters here: the registry needs the file
// path, and the legend needs the registry. The process id in the file name keeps test processes
// running side by side from sharing one registry file.
class LegendDrawerTest : public ::testing::Test {
 protected:
  // The comma expression deletes a leftover file before the registry gets the path, so settings
  // stored by an earlier process with the same id cannot leak in.
  LegendDrawerTest()
      : FFile(std::filesystem::temp_directory_path() / ("vrk_drawer_registry_" + std::to_string(::getpid()) + ".json")),
        FRegistry((std::filesystem::remove(FFile), FFile)),
        FLegend(FRegistry),
        FSavedFormat(runtime::UserFormatSettings()) {
    // A copy of the user's settings is changed in one field, so the saved original stays intact
    // for the destructor. Without the fixed separator, labels such as "  0.00" would depend on the
    // machine's locale.
    runtime::TFormatSettings dot = FSavedFormat;
    dot.DecimalSeparator = ".";
    runtime::SetUserFormatSettings(dot);
  }
  // Runs after failed assertions too, so the process-wide format is restored for the tests that
  // follow.
  ~LegendDrawerTest() override {
    runtime::SetUserFormatSettings(FSavedFormat);
    std::filesystem::remove(FFile);
  }

  // A manual legend 0..n with n intervals of 1.
  void ManualLegend(int n) {
    // Interval boundary k then has exactly the value k, which lets a test read a boundary index
    // straight from a label.
    FLegend.SetAutoScale(false);
    FLegend.SetNumberIntervals(n);
    FLegend.SetMinMaxValues(0, n);
  }

  std::filesystem::path FFile;
  runtime::TUserRegistry FRegistry;
  TLegendData FLegend;
  runtime::TFormatSettings FSavedFormat;
};

TEST_F(LegendDrawerTest, LayoutOnScreenAndPrinted) {
  ManualLegend(20);
  TLegendDrawer drawer(FLegend);
  TFakeCanvas canvas = TitleCanvas();
  // The frame is 400 high. On screen, 400 - 30 (title) - 40 (bottom margin) leaves a bar of 330,
  // starting at 10 + 30 = 40. The second draw passes false and has a margin of 10, hence 360.
  drawer.DrawToCanvas(canvas, {50, 10, 150, 410}, true);
  EXPECT_EQ(drawer.TitleHeight(), 30);
  EXPECT_EQ(drawer.BottomMargin(), 40);
  EXPECT_EQ(drawer.OffsetTop(), 40);
  EXPECT_EQ(drawer.DrawHeight(), 330);
  EXPECT_EQ(drawer.OffsetLeft(), 62);
  drawer.DrawToCanvas(canvas, {50, 10, 150, 410}, false);
  EXPECT_EQ(drawer.BottomMargin(), 10);
  EXPECT_EQ(drawer.DrawHeight(), 360);
}

TEST_F(LegendDrawerTest, UnitCaptions) {
  TLegendDrawer drawer(FLegend);
  struct TCase {
    const char* Unit;
    int Power;
    const char* Expected;
  };
  // Blanks around the unit are trimmed while the inner markup stays. A power of 0 drops the
  // factor, and with no unit either even the brackets disappear.
  for (const TCase& c : std::vector<TCase>{
           {"", 0, ""}, {" kN/m^2# ", 3, "[*10^3# kN/m^2#]"}, {"m", -3, "[*10^-3# m]"}, {"m", 0, "[m]"}}) {
    drawer.SetLegendParameters(c.Unit, c.Power, lmShading);
    EXPECT_EQ(drawer.GetUnitCaption(), c.Expected);
  }
}

TEST_F(LegendDrawerTest, ColourBarLabelsEverySecondBoundary) {
  // An even and an odd count both give 11 labels with step 2: boundaries 0, 2, ... 20. With 21
  // intervals the top boundary is odd, so it is passed over.
  for (const int n : {20, 21}) {
    ManualLegend(n);
    TLegendDrawer drawer(FLegend);
    drawer.SetLegendParameters("m", 0, lmShading);
    TFakeCanvas canvas = TitleCanvas();
    drawer.DrawToCanvas(canvas, {0, 0, 100, 400}, true);
    EXPECT_EQ(drawer.GetLabelStep(n), 2);
    std::vector<std::string> labels;
    // Only the value labels contain a decimal point, so this leaves out the title "[m]".
    for (const auto& t : canvas.Texts)
      if (t.Text.find('.') != std::string::npos) labels.push_back(t.Text);
    // Stops the test here, since front() and back() on an empty vector are undefined.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "  0.00");
    if (n == 20) {
      EXPECT_EQ(labels.back(), " 20.00") << "top value drawn";
      EXPECT_EQ(labels.size(), 11u);
    } else {
      EXPECT_EQ(labels.back(), " 20.00") << "top value (21) missing";
      EXPECT_EQ(labels.size(), 11u);
    }
    // Bands, interval 0 at the bottom, filled in their colours.
    int bands = 0;
    // The running count doubles as the expected interval index, so this checks the drawing order
    // as well as the colours.
    for (const auto& shape : canvas.Shapes)
      if (shape.Filled) {
        EXPECT_EQ(shape.BrushColor, FLegend.MakeLegendColor(bands, clBtnFace));
        ++bands;
      }
    EXPECT_EQ(bands, n);
    // The title is centred above the bar.
    EXPECT_EQ(canvas.Texts.front().Text, "[m]");
  }
}

TEST_F(LegendDrawerTest, LabelsNearTheTopAreDropped) {
  ManualLegend(4);
  TLegendDrawer drawer(FLegend);
  TFakeCanvas canvas = TitleCanvas();
  // A frame at the canvas top: the top label would lie within 1 % of the bar
  // plus a text height of the canvas top.
  drawer.DrawToCanvas(canvas, {0, -28, 100, 400}, true);
  for (const auto& t : canvas.Texts) EXPECT_NE(t.Text, "  4.00");
}

TEST_F(LegendDrawerTest, LetteredListSkipsByGroup) {
  ManualLegend(60);
  TLegendDrawer drawer(FLegend);
  drawer.SetLegendParameters("", 0, lmLines);
  TFakeCanvas canvas(96, -4);  // small text: label step 1
  drawer.DrawToCanvas(canvas, {0, 0, 100, 1000}, true);
  std::vector<std::string> letters;
  // Matches the three-character form of one letter, a space and a colon, which keeps values out of
  // the count. Every third of 60 intervals gives 20 rows, and the 20th letter is T.
  for (const auto& t : canvas.Texts)
    if (t.Text.size() == 3 && t.Text[1] == ' ' && t.Text[2] == ':') letters.push_back(t.Text);
  ASSERT_EQ(letters.size(), 20u);  // 0, 3, ... 57
  EXPECT_EQ(letters.front(), "A :");
  EXPECT_EQ(letters.back(), "T :");
}

TEST_F(LegendDrawerTest, SwatchListSpreadsRows) {
  ManualLegend(40);
  TLegendDrawer drawer(FLegend);
  drawer.SetLegendParameters("", 0, lmColorLines);
  TFakeCanvas canvas(96, -16);
  // Bar 330 high: 330 / (1.8 * 16) gives 11 rows, 330 / (1.1 * 30) 10.
  drawer.DrawToCanvas(canvas, {0, 0, 300, 400}, true);
  std::vector<std::string> values;
  // Value texts are recognised by their seven leading blanks, which are cut off before comparing.
  for (const auto& t : canvas.Texts)
    if (t.Text.rfind("       ", 0) == 0) values.push_back(t.Text.substr(7));
  const int rows = drawer.GetColorLineRows(40);
  ASSERT_EQ(static_cast<int>(values.size()), rows);
  for (int i = 0; i < rows; ++i) {
    // Integer division spreads the rows evenly over the 40 intervals and rounds down to an
    // existing boundary.
    const int k = i * 40 / rows;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%6.2f", static_cast<double>(k));
    EXPECT_EQ(values[static_cast<std::size_t>(i)], expected);
  }
}

TEST_F(LegendDrawerTest, SwatchListWithTenRows) {
  ManualLegend(40);
  TLegendDrawer drawer(FLegend);
  drawer.SetLegendParameters("", 0, lmColorLines);
  TFakeCanvas canvas(96, -16);
  // Title 36 and margin 40 leave a bar of 300: 300 / (1.8 * 16) gives 10
  // rows, 300 / (1.1 * 30) gives 9.
  drawer.DrawToCanvas(canvas, {0, 0, 300, 376}, true);
  ASSERT_EQ(drawer.GetColorLineRows(40), 10);
  std::vector<std::string> values;
  for (const auto& t : canvas.Texts)
    if (t.Text.rfind("       ", 0) == 0) values.push_back(t.Text.substr(7));
  ASSERT_EQ(values.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    char expected[32];
    // With 10 rows the general rule i * 40 / rows becomes exactly 4 * i, so the values run 0, 4,
    // ... 36.
    std::snprintf(expected, sizeof expected, "%6.2f", 4.0 * i);
    EXPECT_EQ(values[static_cast<std::size_t>(i)], expected);
  }
}

TEST_F(LegendDrawerTest, LengthScaleWithTrueScaling) {
  FLegend.SetMinMaxValues(0, 1);
  TScaleFactorManager factors(10);
  factors.SetScalingType(model::sgTotalDisplacement, stTrueScaling);
  TLegendDrawer drawer(FLegend);
  drawer.SetLegendParameters("m", 0, lmDistance);
  drawer.SetLengthScaleParameters(20, model::sgTotalDisplacement, &factors);
  TFakeCanvas canvas = TitleCanvas();
  // 470 - 30 (title) - 40 (margin) gives the bar of 400 asserted next, which ten segments divide
  // into 40 pixels each.
  drawer.DrawToCanvas(canvas, {0, 0, 100, 470}, true);
  ASSERT_EQ(drawer.DrawHeight(), 400);
  EXPECT_EQ(drawer.UnitPower(), 0);
  std::vector<const testing::TDrawnShape*> segments;
  for (const auto& shape : canvas.Shapes)
    if (shape.Filled) segments.push_back(&shape);
  ASSERT_EQ(segments.size(), 10u);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // Segments alternate between black and white, starting with black. Canvas Y grows downwards,
    // so a positive difference means that point 0 lies on the lower edge.
    EXPECT_EQ(segments[i]->BrushColor, i % 2 == 0 ? 0 : 0x00FFFFFF) << i;
    EXPECT_EQ(segments[i]->Points[0].Y - segments[i]->Points[2].Y, 40) << i;
  }
  std::vector<std::string> labels;
  for (const auto& t : canvas.Texts)
    if (t.Text.rfind("   ", 0) == 0) labels.push_back(t.Text.substr(3));
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20"}));
}

TEST_F(LegendDrawerTest, RoundScaleRangeExamples) {
  double lo = 0, hi = 20, step = 0;
  int count = 12;
  // All four arguments can be rewritten: 12 requested intervals over 0..20 become 10 intervals of
  // 2. That is why the count is set back to 12 before each later call.
  EXPECT_EQ(RoundScaleRange(lo, hi, step, count), 0);
  EXPECT_DOUBLE_EQ(lo, 0);
  EXPECT_DOUBLE_EQ(hi, 20);
  EXPECT_DOUBLE_EQ(step, 2);
  EXPECT_EQ(count, 10);

  lo = 0, hi = 4000, count = 12;
  EXPECT_EQ(RoundScaleRange(lo, hi, step, count), 0);  // step 400: exponent 2
  // Ten times the previous range: a step in the thousands makes the returned power 3, while a step
  // of 400 still returns 0.
  lo = 0, hi = 40000, count = 12;
  EXPECT_EQ(RoundScaleRange(lo, hi, step, count), 3);

  // A range that is not a number returns 0 and leaves the count as it was.
  lo = 0, hi = std::nan(""), count = 12;
  EXPECT_EQ(RoundScaleRange(lo, hi, step, count), 0);
  EXPECT_EQ(count, 12);
}

TEST_F(LegendDrawerTest, PositionToValueAndSingleValueIso) {
  ManualLegend(10);
  TLegendDrawer drawer(FLegend);
  TFakeCanvas canvas = TitleCanvas();
  double value = -1;
  drawer.SetLegendParameters("", 0, lmShading);
  drawer.DrawToCanvas(canvas, {0, 0, 100, 400}, true);
  // Plain shading gives no value for a position. The same point succeeds in the iso mode below,
  // where the top of the bar stands for the maximum.
  EXPECT_FALSE(drawer.PosToValue(0, drawer.OffsetTop(), value));
  drawer.SetLegendParameters("", 0, lmShadingIso);
  drawer.DrawToCanvas(canvas, {0, 0, 100, 400}, true);
  EXPECT_TRUE(drawer.PosToValue(0, drawer.OffsetTop(), value));
  EXPECT_DOUBLE_EQ(value, FLegend.MaxValue());
  EXPECT_FALSE(drawer.PosToValue(0, drawer.OffsetTop() + drawer.DrawHeight() + 1, value));

  // A single-value legend: the iso marker is skipped instead of dividing by 0.
  FLegend.SetMinMaxValues(5, 5);
  FLegend.SetMinValue(5);
  FLegend.SetMaxValue(5);
  TFakeCanvas single = TitleCanvas();
  drawer.DrawToCanvas(single, {0, 0, 100, 400}, true);
  // The test identifies the iso marker by its pen width of 3. The separate canvas keeps markers
  // from the earlier draws out of this check.
  for (const auto& shape : single.Shapes) EXPECT_NE(shape.PenWidth, 3);
}

TEST_F(LegendDrawerTest, NothingForInvalidRangeOrHugePower) {
  TLegendDrawer drawer(FLegend);
  TFakeCanvas canvas = TitleCanvas();
  drawer.DrawToCanvas(canvas, {0, 0, 100, 400}, true);
  EXPECT_TRUE(canvas.Texts.empty());
  ManualLegend(5);
  // The range is valid now, so the power of 100 alone must suppress the drawing.
  drawer.SetLegendParameters("m", 100, lmShading);
  drawer.DrawToCanvas(canvas, {0, 0, 100, 400}, true);
  EXPECT_TRUE(canvas.Texts.empty());
  EXPECT_TRUE(canvas.Shapes.empty());
}

}  // namespace
}  // namespace vrk::plot
