/*
 * Draws a list of values as a bar chart and builds its series and axes anew whenever the values,
 * the bin count or the cumulative choice changes. SetValues and the signals of the two input
 * controls all end in Recompute, which bins the form's own copy of the values, so the controls
 * work without the caller. The window's placement is restored when the form is built and saved
 * when it is destroyed.
 */
#include "views/gui/histogram_form.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::views {

namespace {

QString TrHistogram(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

}  // namespace

TFormHistogram::TFormHistogram(QWidget* owner) : QDialog(owner) {
  setWindowTitle(TrHistogram("Histogram"));
  setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
  resize(562, 390);
  auto* layout = new QVBoxLayout(this);
  auto* chart = new QChart;
  chart->legend()->hide();
  QLinearGradient background(0, 0, 0, 1);
  // In this mode 0 to 1 spans the painted object, so the gradient runs from top to bottom at
  // whatever size the window has.
  background.setCoordinateMode(QGradient::ObjectBoundingMode);
  background.setColorAt(0, Qt::gray);
  background.setColorAt(1, Qt::black);
  chart->setBackgroundBrush(background);
  Chart1 = new QChartView(chart, this);
  layout->addWidget(Chart1, 1);
  auto* bottom = new QHBoxLayout;
  cbCumulative = new QCheckBox(TrHistogram("Cumulative"), this);
  edtNrBins = new QDoubleSpinBox(this);
  // One decimal, so that a typed half (20.5) reaches the bin count's own
  // rounding, half to even, instead of the spin box's.
  edtNrBins->setDecimals(1);
  edtNrBins->setSingleStep(1);
  edtNrBins->setRange(0, 999999);
  edtNrBins->setValue(kDefaultHistogramBins);
  btnClose = new QPushButton(TrHistogram("Close"), this);
  bottom->addWidget(cbCumulative);
  bottom->addWidget(edtNrBins);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  layout->addLayout(bottom);
  // Connected after the start value is set, so that building the form does not compute a histogram
  // yet.
  connect(cbCumulative, &QCheckBox::toggled, this, [this] { Recompute(); });
  connect(edtNrBins, &QDoubleSpinBox::editingFinished, this, [this] { Recompute(); });
  connect(edtNrBins, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  // Where the user left it last time.
  runtime::gui::RestoreFormPlacement(*this, "TFormHistogram");
}

TFormHistogram::~TFormHistogram() { runtime::gui::SaveFormPlacement(*this, "TFormHistogram"); }

int TFormHistogram::BinCount() const { return HistogramBinCount(edtNrBins->value()); }

void TFormHistogram::SetValues(const std::vector<double>& values) {
  FValues = values;
  Recompute();
}

// The old series must go before their axes are deleted. removeAllSeries also deletes the series,
// so FSeries is invalid until it is assigned again below.
void TFormHistogram::Recompute() {
  FHistogram = ComputeHistogram(FValues, BinCount(), cbCumulative->isChecked());
  QChart* chart = Chart1->chart();
  chart->removeAllSeries();
  // A removed axis is handed back to the caller.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  FSeries = new QBarSeries;
  // A width of 1 fills the whole category, so that neighbouring bars touch.
  FSeries->setBarWidth(1.0);
  auto* set = new QBarSet("Bar");
  QColor colour(0, 64, 128);  // the bar colour 8404992 of the original palette
  colour.setAlpha(178);       // 30 % transparent
  set->setColor(colour);
  set->setBorderColor(Qt::transparent);
  QStringList categories;
  for (std::size_t i = 0; i < FHistogram.Counts.size(); ++i) {
    *set << FHistogram.Counts[i];
    // The category is named after the middle of its bin: edges 10 and 12 give "11". Reading i + 1
    // relies on Edges having one entry more than Counts.
    categories << QString::number((FHistogram.Edges[i] + FHistogram.Edges[i + 1]) / 2, 'g', 4);
  }
  FSeries->append(set);
  chart->addSeries(FSeries);
  // The bars stand on their categories; a value axis over the same width
  // reads the bin edges (category labels would crowd to nothing).
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setLabelsVisible(false);
  x->setGridLineVisible(false);
  auto* values = new QValueAxis;
  values->setLabelsBrush(Qt::white);
  // front() and back() are undefined on an empty vector, so without edges the axis keeps its
  // default range.
  if (!FHistogram.Edges.empty()) values->setRange(FHistogram.Edges.front(), FHistogram.Edges.back());
  auto* y = new QValueAxis;
  y->setLabelsBrush(Qt::white);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Attaching works only once the series and the axes are in the chart. The edge axis is not
  // attached to the series, which is why its range is set by hand above.
  FSeries->attachAxis(x);
  FSeries->attachAxis(y);
}

}  // namespace vrk::views
