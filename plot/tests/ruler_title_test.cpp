#include <gtest/gtest.h>

#include "plot/ruler_drawer.h"
#include "plot/tests/fake_canvas.h"
#include "plot/title_drawer.h"
#include "runtime/format_settings.h"

namespace vrk::plot {
namespace {

using testing::TFakeCanvas;

class TDotLocale {
 public:
  TDotLocale() : FSaved(runtime::UserFormatSettings()) {
    runtime::TFormatSettings dot = FSaved;
    dot.DecimalSeparator = ".";
    runtime::SetUserFormatSettings(dot);
  }
  ~TDotLocale() { runtime::SetUserFormatSettings(FSaved); }

 private:
  runtime::TFormatSettings FSaved;
};

// Ten labels of "XX.XXX" fill a frame of 600.
TFakeCanvas RulerCanvas() {
  TFakeCanvas canvas(96, -2);
  canvas.WidthOverrides["XX.XXX"] = 60;
  return canvas;
}

TEST(RulerDrawer, TidySteps) {
  EXPECT_DOUBLE_EQ(RulerStep(0, 100, 10), 10);
  EXPECT_DOUBLE_EQ(RulerStep(0, 30, 10), 3);
  EXPECT_DOUBLE_EQ(RulerStep(0, 3, 10), 3 * static_cast<double>(0.1f));
  EXPECT_DOUBLE_EQ(RulerStep(5, 45, 10), 4);
  EXPECT_EQ(RulerStep(0, 1e-21, 10), -1);
  struct TCase {
    double Step;
    int Interval;
  };
  // The sub-tick count follows the leading digit of the step.
  for (const TCase& c : std::vector<TCase>{{3, 6}, {0.3, 6}, {4, 8}, {40, 8}, {0.8, 8}, {10, 10}, {2.5, 10}}) {
    // A range whose tidy step is c.Step: ten steps of it on a frame wide enough.
    TRulerDrawer ruler;
    ruler.SetParameters(rHorz, 0, c.Step * 10);
    TFakeCanvas canvas = RulerCanvas();
    ruler.DrawToCanvas(canvas, {0, 0, 600, 20});
    EXPECT_NEAR(ruler.WorldStep(), c.Step, 1e-6 * c.Step) << c.Step;
    EXPECT_EQ(ruler.Interval(), c.Interval) << c.Step;
  }
}

TEST(RulerDrawer, HorizontalTicksAndLabels) {
  const TDotLocale locale;
  TRulerDrawer ruler;
  ruler.SetParameters(rHorz, 0, 100);
  TFakeCanvas canvas = RulerCanvas();
  ruler.DrawToCanvas(canvas, {0, 0, 600, 40});
  ASSERT_DOUBLE_EQ(ruler.WorldStep(), 10);
  ASSERT_EQ(ruler.Interval(), 10);
  std::vector<std::string> labels;
  for (const auto& t : canvas.Texts) labels.push_back(t.Text);
  EXPECT_EQ(labels, (std::vector<std::string>{"0.00", "10.00", "20.00", "30.00", "40.00", "50.00", "60.00", "70.00",
                                              "80.00", "90.00"}));
  // Base line at 4/5 of the height, then ticks: major h/4, half-way h/5,
  // others h/8 (h = 40).
  const int y = 32;
  ASSERT_FALSE(canvas.Shapes.empty());
  EXPECT_EQ(canvas.Shapes[0].Points, (std::vector<TCanvasPoint>{{0, y}, {600, y}}));
  int major = 0, half = 0, minor = 0;
  for (std::size_t k = 1; k < canvas.Shapes.size(); ++k) {
    const int length = y - canvas.Shapes[k].Points[0].Y;
    major += length == 10;
    half += length == 8;
    minor += length == 5;
  }
  EXPECT_EQ(major, 10);
  EXPECT_EQ(half, 10);
  EXPECT_EQ(minor, 80);
}

TEST(RulerDrawer, VerticalUsesTheHorizontalStepAndNothingBefore) {
  TRulerDrawer ruler;
  ruler.SetParameters(rVert, 0, 100);
  TFakeCanvas canvas(96, -2);
  ruler.DrawToCanvas(canvas, {0, 0, 40, 60});
  EXPECT_TRUE(canvas.Shapes.empty());

  ruler.SetParameters(rHorz, 0, 100);
  TFakeCanvas horizontal = RulerCanvas();
  ruler.DrawToCanvas(horizontal, {0, 0, 600, 40});
  TFakeCanvas vertical(96, -2);
  ruler.SetParameters(rVert, 0, 100);
  ruler.DrawToCanvas(vertical, {0, 0, 40, 600});
  ASSERT_FALSE(vertical.Texts.empty());
  EXPECT_EQ(vertical.Texts.front().Text, "0.00");  // upwards from the bottom
  EXPECT_GT(vertical.Texts.front().Y, vertical.Texts.back().Y);
}

TEST(TitleDrawer, LinesCentredAsABlock) {
  TTitleDrawer title;
  title.SetTitleText({"Total displacements", "u_tot#", "", ""});
  TFakeCanvas canvas(96, -16);
  title.DrawToCanvas(canvas, {0, 0, 400, 200});
  const auto& h = title.LineHeights();
  EXPECT_EQ(h[2], 0);
  EXPECT_EQ(h[3], 0);
  EXPECT_GT(h[1], 0);
  EXPECT_EQ(title.LineCentre(0), 100 - (h[0] + h[1]) / 2 + h[0] / 2);
  ASSERT_FALSE(canvas.Texts.empty());
  EXPECT_TRUE(canvas.Texts[0].Font.Bold);
  EXPECT_EQ(canvas.Texts[0].Text, "Total displacements");
  // Centred horizontally at 200.
  EXPECT_EQ(canvas.Texts[0].X, 200 - 19 * 8 / 2);
}

TEST(TitleDrawer, HeightDependsOnlyOnTheFont) {
  TTitleDrawer a, b;
  a.SetTitleText({"x", "", "", ""});
  b.SetTitleText({"A much longer title", "with a second line", "", ""});
  TFakeCanvas canvas(96, -16);
  EXPECT_EQ(a.CalculateHeight(canvas), b.CalculateHeight(canvas));
  EXPECT_EQ(a.CalculateHeight(canvas), 6 * 20);
}

TEST(TitleDrawer, PrintedFontFitsTheFrame) {
  TTitleDrawer title;
  title.SetTitleText({"Title", "Line one", "Line two", "Line three"});
  TFakeCanvas screen(96, -16);
  title.DrawToCanvas(screen, {0, 0, 200, 100});
  int w = 0;
  for (int x : title.LineWidths()) w = std::max(w, x);
  int h = 0;
  for (int x : title.LineHeights()) h += x;

  TFakeCanvas printer(96, -16);
  title.DrawToPrinter(printer, {0, 0, 4 * w, 2 * h});
  int maxHeight = 0;
  for (const auto& t : printer.Texts) maxHeight = std::max(maxHeight, std::abs(t.Font.Height));
  EXPECT_GT(maxHeight, 16);
  int pw = 0, ph = 0;
  for (int x : title.LineWidths()) pw = std::max(pw, x);
  for (int x : title.LineHeights()) ph += x;
  // Fits in both directions (the frame is wide, so the height decides).
  EXPECT_LT(pw, 4 * w);
  EXPECT_LT(ph, 2 * h);
  EXPECT_EQ(printer.Font().Height, -16);  // size given back
  // The frame is outlined.
  ASSERT_FALSE(printer.Shapes.empty());
  EXPECT_EQ(printer.Shapes.back().Points.size(), 5u);

  // A frame a little too small for the fitted size: the shrinking loop stops
  // at 4 points (5 pixels at 96 ppi) even though the title still overflows.
  TFakeCanvas tiny(96, -16);
  for (int px = 1; px <= 13; ++px) tiny.HeightOverrides[px] = 50;
  title.DrawToPrinter(tiny, {0, 0, 300, 100});
  for (const auto& t : tiny.Texts) EXPECT_EQ(std::abs(t.Font.Height), 5);
}

// Exported pictures print their title with fonts of height / 8 pixels per
// inch: at low resolutions a size in points rounds back to the same pixel
// height, and shrinking by points never got below its bound. The fitting
// ends for every frame, and a title that does not fit at the smallest size
// stays inside its frame.
TEST(TitleDrawer, FittingEndsForEveryFrame) {
  TTitleDrawer title;
  title.SetTitleText(
      {"Total displacements |u|", "Maximum value = 0.03012 m", "Minimum value = 0.000 m", "Phase_2, step 4"});
  for (const bool plastic : {false, true}) {
    title.IsPlasticPointsTitle = plastic;
    title.PaintFailurePoint = plastic;
    title.PaintTensionCutOff = plastic;
    for (const int ppi : {1, 2, 7, 13, 19, 25, 38, 50, 96}) {
      for (int width = 1; width <= 400; width += 33) {
        for (int height = 1; height <= 400; height += 33) {
          SCOPED_TRACE(std::to_string(ppi) + " ppi, " + std::to_string(width) + " x " + std::to_string(height));
          TFakeCanvas printer(ppi, -std::max(1, ppi / 6));
          title.DrawToPrinter(printer, {10, 20, 10 + width, 20 + height});
          int w = 0;
          int h = 0;
          for (int x : title.LineWidths()) w = std::max(w, x);
          for (int x : title.LineHeights()) h += x;
          const bool fits = w < width && h < height;
          for (const auto& text : printer.Texts) EXPECT_GE(std::abs(text.Font.Height), 1) << text.Text;
          if (!fits) {
            // Drawn within the frame only.
            const bool clipped = !printer.ClipHistory.empty() && printer.ClipHistory.front().has_value();
            EXPECT_TRUE(clipped);
            if (!clipped) continue;
            const TCanvasRect clip = *printer.ClipHistory.front();
            EXPECT_EQ(clip.Left, 10);
            EXPECT_EQ(clip.Top, 20);
            EXPECT_EQ(clip.Right, 10 + width);
            EXPECT_EQ(clip.Bottom, 20 + height);
            // The legend's own clips stay inside the frame, and the frame's
            // clip comes back after each.
            for (std::size_t i = 1; i + 1 < printer.ClipHistory.size(); ++i) {
              ASSERT_TRUE(printer.ClipHistory[i].has_value());
              EXPECT_GE(printer.ClipHistory[i]->Left, clip.Left);
              EXPECT_GE(printer.ClipHistory[i]->Top, clip.Top);
              EXPECT_LE(printer.ClipHistory[i]->Right, clip.Right);
              EXPECT_LE(printer.ClipHistory[i]->Bottom, clip.Bottom);
            }
          }
          EXPECT_FALSE(printer.Clip.has_value()) << "the clip is taken back";
        }
      }
    }
  }
}

TEST(TitleDrawer, PlasticPointLegend) {
  TTitleDrawer title;
  title.SetTitleText({"Plastic points", "", "", ""});
  title.IsPlasticPointsTitle = true;
  title.PaintFailurePoint = true;
  title.UpdateColors(0x0000FFFF, 0x000080, 0, 0, 0, 0, 0, 0, 0);
  TFakeCanvas canvas(96, -16);
  title.DrawToCanvas(canvas, {0, 0, 800, 200});
  std::vector<std::string> texts;
  for (const auto& t : canvas.Texts) texts.push_back(t.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Plastic points", "Plastic point"}));
  ASSERT_EQ(canvas.Shapes.size(), 1u);
  EXPECT_EQ(canvas.Shapes[0].PenColor, 0) << "yellow outlined in black";

  title.PaintCap = true;
  TFakeCanvas withCap(96, -16);
  title.DrawToCanvas(withCap, {0, 0, 800, 200});
  ASSERT_EQ(withCap.Texts.size(), 3u);
  EXPECT_NE(withCap.Texts[1].Text, "Plastic point");
  EXPECT_NE(withCap.Texts[1].Text.find(" point"), std::string::npos);
  EXPECT_GT(withCap.Texts[2].Y, withCap.Texts[1].Y);
  EXPECT_EQ(withCap.Shapes[1].PenColor, 0x000080) << "dark red outlined in its own colour";
}

}  // namespace
}  // namespace vrk::plot
