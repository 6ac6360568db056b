#pragma once
// The check that a chart of curves opened with sound axes: each linear
// value axis at least a billionth of its values' size wide (and finite),
// with at most 200 major ticks from end to end and each minor tick beyond
// rounding, both axes reading at least two distinct labels, and the chart
// as drawn a bounded count of items (a runaway of Qt's tick items would
// add them by the million).

#include <gtest/gtest.h>
#include <QAbstractAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "curves/gui/gorvan_chart.h"

namespace vrk::curves::gui::chart_checks {

inline void ExpectBoundedAxes(TGorvanChart& chart, const std::string& what) {
  (void)chart.grab();
  EXPECT_LT(chart.scene()->items().size(), 5000) << what;
  int valueAxes = 0;
  for (QAbstractAxis* axis : chart.chart()->axes()) {
    // The labels' axes beside the value axes are category axes.
    auto* linear = qobject_cast<QValueAxis*>(axis);
    if (linear == nullptr || qobject_cast<QCategoryAxis*>(axis) != nullptr) continue;
    ++valueAxes;
    const double width = linear->max() - linear->min();
    const double size = std::max(std::fabs(linear->min()), std::fabs(linear->max()));
    EXPECT_TRUE(std::isfinite(width)) << what;
    EXPECT_GT(width, 0) << what;
    EXPECT_GE(width, 1e-9 * size) << what << ": " << linear->min() << " to " << linear->max();
    if (linear->tickType() == QValueAxis::TicksDynamic) {
      ASSERT_GT(linear->tickInterval(), 0) << what;
      EXPECT_LE(width / linear->tickInterval(), 200) << what;
      EXPECT_GT(linear->tickInterval() / (linear->minorTickCount() + 1), size * 1e-12) << what;
    }
  }
  EXPECT_EQ(valueAxes, 2) << what;
  for (const TAxisSide side : {TAxisSide::asBottom, TAxisSide::asLeft}) {
    const std::vector<std::string> labels = chart.AxisLabelTexts(side);
    EXPECT_GE(std::set<std::string>(labels.begin(), labels.end()).size(), 2u)
        << what << ": the axis reads distinct values, not " << ::testing::PrintToString(labels);
  }
}

}  // namespace vrk::curves::gui::chart_checks
