// The program's chart: series with gaps and markers point by point, axes
// with their grids, ranges and labels rounded to the tick step, fitted paths over the plot, zoom and undo,
// rendered off screen and probed at the series' pixel positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "curves/gui/gorvan_chart.h"

namespace vrk::curves::gui {
namespace {

// The number of pixels of a colour within "radius" of a position.
int CountColor(const QImage& image, QPointF centre, int radius, const QColor& colour, int tolerance = 40) {
  int count = 0;
  for (int y = static_cast<int>(centre.y()) - radius; y <= static_cast<int>(centre.y()) + radius; ++y)
    for (int x = static_cast<int>(centre.x()) - radius; x <= static_cast<int>(centre.x()) + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance)
        ++count;
    }
  return count;
}

TEST(GorvanChart, GapsSplitTheLineAndMarkersFollowTheHandler) {
  TGorvanChart chart;
  chart.resize(800, 500);
  auto owned = std::make_unique<TChartSeries>(TSeriesKind::skLine);
  TChartSeries& series = chart.AddSeries(std::move(owned));
  series.SetSeriesColor(Qt::blue);
  series.PointerVisible = true;
  series.PointerSize = 3;
  series.PointerColor = Qt::red;
  series.PointerPen = QPen(Qt::red);
  series.Title = "Curve";
  for (int i = 0; i < 12; ++i) {
    if (i == 6)
      series.AddNullXY(i, 0);
    else
      series.AddXY(i, i % 2 == 0 ? 1 : 3);
  }
  series.OnGetPointerStyle = [](const TChartSeries&, int index) {
    return (index + 1) % 3 == 0 ? TMarkerStyle::msRectangle : TMarkerStyle::msNothing;
  };
  chart.Refresh();
  EXPECT_EQ(chart.QtSeriesOf(series).size(), 2u);
  const QImage image = chart.grab().toImage();
  image.save("/tmp/gorvan_chart_gaps.png");
  for (int i = 0; i < 12; ++i) {
    if (i == 6) continue;
    const QPointF p = chart.ValueToPixel(i, i % 2 == 0 ? 1 : 3);
    const int red = CountColor(image, p, 2, Qt::red);
    if ((i + 1) % 3 == 0)
      EXPECT_GT(red, 4) << "point " << i + 1;
    else
      EXPECT_EQ(red, 0) << "point " << i + 1;
  }
  // No line across the gap: the middle between points 5 and 7 is empty.
  const QPointF a = chart.ValueToPixel(5, 3), b = chart.ValueToPixel(7, 3);
  EXPECT_EQ(CountColor(image, (a + b) / 2, 3, Qt::blue), 0);
  const QPointF c = chart.ValueToPixel(2, 1), d = chart.ValueToPixel(3, 3);
  EXPECT_GT(CountColor(image, (c + d) / 2, 2, Qt::blue), 0);
  // One legend entry for the two parts.
  int shown = 0;
  for (QLegendMarker* marker : chart.chart()->legend()->markers())
    if (marker->isVisible()) ++shown;
  EXPECT_EQ(shown, 1);
}

TEST(GorvanChart, AxisLabelsStandAtTheStepsRoundedToThem) {
  struct TCase {
    double Minimum, Maximum, Interval;
    std::vector<std::string> Texts;
  };
  const TCase cases[] = {
      // Adding 0.1 from -0.7 leaves -2.8e-17 at zero: "0", never "-0".
      {-0.7, 0.3, 0.1, {"-0.7", "-0.6", "-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
      // Ends that fall on a step keep their labels.
      {-0.3, 0.3, 0.1, {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
      {-0.05, 0.14, 0.05, {"-0.05", "0", "0.05", "0.1"}},
      {0.01, 0.99, 0.25, {"0.25", "0.5", "0.75"}},
      {-12, 31, 10, {"-10", "0", "10", "20", "30"}},
      {0, 5e-5, 2e-5, {"0", "2e-05", "4e-05"}},
      {0, 0.0003, 0.0001, {"0", "0.0001", "0.0002", "0.0003"}},
      {9.5e5, 1.45e6, 2e5, {"1e+06", "1.2e+06", "1.4e+06"}},
      {1, 1, 0.5, {"1"}},
      {0, 1, 0, {}},
      {2, 1, 0.5, {}},
      // Steps counted from zero beyond 2^52 (1e17 steps of 1e-7 to 1e10)
      // no longer add up: no labels, rather than a count that never ends.
      {1e10, 1e10 + 1e-5, 1e-7, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Minimum) + " .. " + std::to_string(c.Maximum) + " by " + std::to_string(c.Interval));
    const std::vector<TAxisLabel> labels = AxisStepLabels(c.Minimum, c.Maximum, c.Interval);
    std::vector<std::string> texts;
    for (const TAxisLabel& label : labels) {
      texts.push_back(label.Text);
      // Where a label stands is the value it reads, to the step's rounding.
      EXPECT_NEAR(label.Value, std::stod(label.Text), c.Interval * 1e-9) << label.Text;
    }
    EXPECT_EQ(texts, c.Texts);
  }
}

// The texts the chart's scene draws (axis labels, titles, legend).
std::vector<std::string> DrawnTexts(TGorvanChart& chart) {
  // Axes that were replaced leave their items when the event loop comes by.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  chart.grab();
  std::vector<std::string> texts;
  for (QGraphicsItem* item : chart.scene()->items())
    if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item); text != nullptr && text->isVisible())
      texts.push_back(text->toPlainText().toStdString());
  return texts;
}

TEST(GorvanChart, TheAxesShowRoundLabelsAroundZero) {
  TGorvanChart chart;
  chart.resize(640, 480);
  chart.show();
  TChartSeries& series = chart.AddSeries(std::make_unique<TChartSeries>(TSeriesKind::skLine));
  series.AddXY(-0.7, -0.7);
  series.AddXY(0.3, 0.3);
  for (TAxisSide side : {TAxisSide::asBottom, TAxisSide::asLeft}) {
    chart.Axis(side).Automatic = false;
    chart.Axis(side).Minimum = -0.7;
    chart.Axis(side).Maximum = 0.3;
  }
  chart.SetBottomAxisTitleText("Length");
  chart.SetLeftAxisTitleText("Depth");
  chart.Refresh();
  QApplication::processEvents();
  const std::vector<std::string> drawn = DrawnTexts(chart);
  for (TAxisSide side : {TAxisSide::asBottom, TAxisSide::asLeft}) {
    const std::vector<std::string> labels = chart.AxisLabelTexts(side);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "0"), labels.end());
    for (const std::string& label : labels) {
      // Both axes have the same range: each label is drawn once on each.
      EXPECT_EQ(std::count(drawn.begin(), drawn.end(), label), 2) << label;
      EXPECT_EQ(label.find('e'), std::string::npos) << label;
      EXPECT_NE(label, "-0");
    }
  }
  // No label of Qt's own besides: every number drawn is one of ours.
  for (const std::string& text : drawn) {
    EXPECT_EQ(text.find("e-1"), std::string::npos) << text;
    EXPECT_NE(text, "-0");
    EXPECT_NE(text, "-0.0");
  }
  // Each title once, on the labels' side of the axis.
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Length"), 1);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Depth"), 1);

  // A logarithmic axis labels its decades itself.
  TChartSeries& positive = chart.Series(0);
  positive.Clear();
  positive.AddXY(-0.7, 1);
  positive.AddXY(0.3, 1000);
  chart.Axis(TAxisSide::asLeft).Automatic = true;
  ASSERT_TRUE(chart.SetLogarithmic(TAxisSide::asLeft, true));
  chart.Refresh();
  QApplication::processEvents();
  EXPECT_TRUE(chart.AxisLabelTexts(TAxisSide::asLeft).empty());
  const std::vector<std::string> logarithmic = DrawnTexts(chart);
  EXPECT_NE(std::find(logarithmic.begin(), logarithmic.end(), "100"), logarithmic.end());
  EXPECT_EQ(std::count(logarithmic.begin(), logarithmic.end(), "Depth"), 1);
}

}  // namespace
}  // namespace vrk::curves::gui
