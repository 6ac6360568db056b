// The histogram form: bin edit, cumulative toggle and the chart's bars.
#include "views/gui/histogram_form.h"

#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTest>

namespace vrk::views {
namespace {

// Compares the histogram form's numbers with the bars its chart really holds. ChartBars returns an
// empty list unless there is exactly one series with one bar set, so a leftover second series
// would fail the size checks.
std::vector<double> ChartBars(const TFormHistogram& form) {
  std::vector<double> bars;
  const QList<QAbstractSeries*> series = form.Chart1->chart()->series();
  if (series.size() != 1) return bars;
  const auto* bar = qobject_cast<QBarSeries*>(series.front());
  if (!bar || bar->barSets().size() != 1) return bars;
  const QBarSet* set = bar->barSets().front();
  for (int i = 0; i < set->count(); ++i) bars.push_back(set->at(i));
  return bars;
}

TEST(HistogramForm, BinEditAndCumulativeView) {
  TFormHistogram form;
  std::vector<double> values;
  // Spreads 200 values over 0 to 50 in steps of 0.5; for i = 3, 111 % 101 = 10 gives 5.
  for (int i = 0; i < 200; ++i) values.push_back((i * 37) % 101 * 0.5);
  form.SetValues(values);
  EXPECT_EQ(form.BinCount(), 20);
  EXPECT_EQ(ChartBars(form).size(), 20u);
  struct TBinCase {
    double Edit;
    int Bins;
  };
  // An entry of 2 is raised to 5, 5000 is cut to 1000, 20.5 ends as 20 and 7 is taken as it is.
  for (const TBinCase& c : {TBinCase{2, 5}, TBinCase{5000, 1000}, TBinCase{20.5, 20}, TBinCase{7, 7}}) {
    form.edtNrBins->setValue(c.Edit);
    EXPECT_EQ(form.BinCount(), c.Bins) << c.Edit;
    EXPECT_EQ(static_cast<int>(ChartBars(form).size()), c.Bins) << c.Edit;
    EXPECT_EQ(ChartBars(form), form.Histogram().Counts);
  }
  const std::vector<double> plain = ChartBars(form);
  QTest::mouseClick(form.cbCumulative, Qt::LeftButton);
  ASSERT_TRUE(form.cbCumulative->isChecked());
  const std::vector<double> cumulative = ChartBars(form);
  ASSERT_EQ(cumulative.size(), plain.size());
  double sum = 0;
  // The macro evaluates its arguments once, so the sum grows by one bar per step: 3, 5, 2 would
  // give 3, 8, 10.
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(cumulative[i], sum += plain[i]);
  EXPECT_EQ(cumulative.back(), 200);
  QTest::mouseClick(form.cbCumulative, Qt::LeftButton);
  EXPECT_EQ(ChartBars(form), plain) << "the raw values stay as they were";
}

TEST(HistogramForm, EmptyListGivesAnEmptyHistogram) {
  TFormHistogram form;
  form.SetValues({});
  EXPECT_TRUE(ChartBars(form).empty());
}

}  // namespace
}  // namespace vrk::views
