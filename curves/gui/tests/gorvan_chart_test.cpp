// The program's chart: series with gaps and markers point by point, axes
// with their grids and ranges, fitted paths over the plot, zoom and undo,
// rendered off screen and probed at the series' pixel positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include <cmath>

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

}  // namespace
}  // namespace vrk::curves::gui
