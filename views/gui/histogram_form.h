#pragma once
// The histogram of a list of values (TFormHistogram): bars of equal-width
// bins over the values' range in a chart, a bin count (5..1000) and an
// optional cumulative view. The caller fills it with SetValues and shows
// it; the form keeps its own copy of the values.

#include <QDialog>
#include <vector>

#include "views/mousemodes/histogram_bins.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

class QChartView;
class QBarSeries;

namespace vrk::views {

class TFormHistogram : public QDialog {
  Q_OBJECT

 public:
  explicit TFormHistogram(QWidget* owner = nullptr);
  // Stores where the form is, for the next time it opens.
  ~TFormHistogram() override;

  void SetValues(const std::vector<double>& values);
  // The histogram as shown now.
  const THistogram& Histogram() const { return FHistogram; }
  int BinCount() const;

  QCheckBox* cbCumulative = nullptr;
  QDoubleSpinBox* edtNrBins = nullptr;
  QPushButton* btnClose = nullptr;
  QChartView* Chart1 = nullptr;

 private:
  void Recompute();

  std::vector<double> FValues;
  THistogram FHistogram;
  QBarSeries* FSeries = nullptr;
};

}  // namespace vrk::views
