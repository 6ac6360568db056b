/*
 * Works out how long the Arias intensity of a curve takes to grow between two thresholds, and runs
 * the dialog that shows it. SetState binds a graph, gives each curve a tab with its own pair of
 * threshold texts and selects the active curve. From there TabChanged copies the texts of the
 * current tab into the edits, and Calculate parses the edits and hands the curve to
 * AriasDurationOf. FGraph is a plain pointer, so ReleaseGraph has to run before the graph goes
 * away. FFilling keeps the tab signals quiet while SetState rebuilds the bar.
 */
#include "curves/gui/arias_duration_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "curves/curves_errors.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

namespace {

QString AriasText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// The first index from "from" on whose intensity reaches "threshold", by
// bisection (the intensity grows with the index); the count when none.
int FirstIndexReaching(const std::vector<TPointRec>& points, TAxes axis, double threshold, int from) {
  // The answer stays within low..high. Intensities 0, 1, 3, 6 with threshold 2 from 0: middle 2
  // holds 3, so high becomes 2; middle 1 holds 1, so low becomes 2; the result is 2. A threshold
  // of 10 ends at 4, the count, which is no valid index.
  int low = from, high = static_cast<int>(points.size());
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (points[static_cast<std::size_t>(middle)].FCoordinates[axis] >= threshold)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

}  // namespace

// The second search starts where the first one ended, so "last" never lies before "first". With
// times 0, 1, 2, 3 s and intensities 0, 1, 3, 6, the thresholds 1 and 3 give indexes 1 and 2 and a
// duration of 1 s; the swapped thresholds 3 and 1 both give index 2 and a duration of 0.
double AriasDurationOf(const TCurve& curve, double iaMin, double iaMax) {
  const std::vector<TPointRec>& points = curve.ComputedCurveData;
  const int count = static_cast<int>(points.size());
  if (count == 0) return 0;
  int first = FirstIndexReaching(points, curve.SpectrumDataAxis(), iaMin, 0);
  int last = FirstIndexReaching(points, curve.SpectrumDataAxis(), iaMax, std::min(first, count));
  // A threshold above the last intensity yields the count, one past the end, and is pulled back to
  // the last point. If both thresholds are that high, both indexes meet there and the duration is
  // 0.
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, 0, count - 1);
  const TAxes time = curve.SpectrumTimeAxis();
  return points[static_cast<std::size_t>(last)].FCoordinates[time] -
         points[static_cast<std::size_t>(first)].FCoordinates[time];
}

TFrmAriasDurationDialog::TFrmAriasDurationDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmAriasDurationDialog");
  setWindowTitle(AriasText("Arias duration"));
  auto* layout = new QVBoxLayout(this);
  tabCurves = new QTabBar(this);
  tabCurves->setObjectName("tabCurves");
  tabCurves->setExpanding(false);
  layout->addWidget(tabCurves);
  auto* duration = new QHBoxLayout;
  lbDuration = new QLabel(AriasText("Effective duration"), this);
  lbDuration->setObjectName("lbDuration");
  lbDurationValue = new QLabel("0.0 s", this);
  lbDurationValue->setObjectName("lbDurationValue");
  duration->addWidget(lbDuration);
  duration->addWidget(lbDurationValue, 1);
  layout->addLayout(duration);
  auto* values = new QGroupBox(this);
  values->setObjectName("gbAriasIntensityValues");
  auto* grid = new QGridLayout(values);
  // Builds one threshold row and hands the new edit and unit label back through the reference
  // parameters, so the members are set by the two calls below. The "m/s" is a placeholder until
  // SetState puts in the unit of the graph.
  const auto row = [&](int at, const char* caption, QLineEdit*& edit, const char* name, QLabel*& unit) {
    grid->addWidget(new QLabel(AriasText(caption), values), at, 0);
    edit = new QLineEdit("0", values);
    edit->setObjectName(name);
    grid->addWidget(edit, at, 1);
    unit = new QLabel("m/s", values);
    grid->addWidget(unit, at, 2);
  };
  row(0, "Ia min", edIaMin, "edIaMin", lbIaMinUnit);
  row(1, "Ia max", edIaMax, "edIaMax", lbIaMaxUnit);
  layout->addWidget(values);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btCalculate = new QPushButton(AriasText("Calculate"), this);
  btCalculate->setObjectName("btCalculate");
  btClose = new QPushButton(AriasText("Close"), this);
  btClose->setObjectName("btClose");
  buttons->addWidget(btCalculate);
  buttons->addWidget(btClose);
  layout->addLayout(buttons);
  connect(btCalculate, &QPushButton::clicked, this, &TFrmAriasDurationDialog::Calculate);
  connect(btClose, &QPushButton::clicked, this, &QDialog::close);
  // Qt also emits currentChanged when tabs are added or removed in code. Without the FFilling
  // test, TabChanged would run against a half-built FCurveTabInformation and overwrite
  // FActiveCurveIndex.
  connect(tabCurves, &QTabBar::currentChanged, this, [this] {
    if (!FFilling) TabChanged();
  });
  // Each curve keeps what was typed for it.
  connect(edIaMin, &QLineEdit::textEdited, this, [this](const QString& text) {
    // textEdited reports typing but not setText, so the texts TabChanged puts into the edits are
    // not written back here. The tab is -1 while the bar is empty, hence the range test.
    const int tab = tabCurves->currentIndex();
    if (tab >= 0 && tab < static_cast<int>(FCurveTabInformation.size()))
      FCurveTabInformation[static_cast<std::size_t>(tab)].FIaMinText = text.toStdString();
  });
  connect(edIaMax, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int tab = tabCurves->currentIndex();
    if (tab >= 0 && tab < static_cast<int>(FCurveTabInformation.size()))
      FCurveTabInformation[static_cast<std::size_t>(tab)].FIaMaxText = text.toStdString();
  });
}

void TFrmAriasDurationDialog::SetState(TGraph& graph) {
  // Tested before a member is touched, so a refused graph leaves the dialog as it was.
  if (graph.GraphType() != gtArias)
    throw ECurvesError(
        runtime::FormatDot("Fatal Error: Arias duration dialog created with a graph type different "
                           "than Arias: %d",
                           {static_cast<int>(graph.GraphType())}));
  FGraph = &graph;
  // ActiveCurve counts from 1 and the tabs from 0: active curve 3 becomes index 2, and 0 becomes
  // -1, which the range test below catches.
  FActiveCurveIndex = graph.SettingsFlags.ActiveCurve - 1;
  FFilling = true;
  while (tabCurves->count() > 0) tabCurves->removeTab(tabCurves->count() - 1);
  FCurveTabInformation.clear();
  for (int i = 0; i < graph.NrCurves(); ++i) {
    const TCurve& curve = graph.Curve(i);
    TCurveTabInformation information;
    // front() and back() need at least one point; a curve without computed points gets "0" for
    // both thresholds, and AriasDurationOf then returns 0 for it.
    if (!curve.ComputedCurveData.empty()) {
      information.FIaMinText = runtime::FormatEngineeringNumberDefault(
          curve.ComputedCurveData.front().FCoordinates[curve.SpectrumDataAxis()]);
      information.FIaMaxText = runtime::FormatEngineeringNumberDefault(
          curve.ComputedCurveData.back().FCoordinates[curve.SpectrumDataAxis()]);
    } else {
      information.FIaMinText = information.FIaMaxText = "0";
    }
    FCurveTabInformation.push_back(information);
    tabCurves->addTab(QString::fromStdString(curve.CurveTitle));
  }
  FFilling = false;
  lbDuration->setText(
      AriasText(graph.SettingsFlags.IsAriasCurveInPercentage ? "Significant duration" : "Effective duration"));
  // Also catches a graph without curves, where no index is valid. The number in the message is the
  // one counted from 0.
  if (FActiveCurveIndex < 0 || FActiveCurveIndex >= graph.NrCurves()) {
    runtime::ShowErrorMessage(
        runtime::Format(runtime::TranslateUiText("Active curve index %d is not valid"), {FActiveCurveIndex}),
        CurvesMessageCaption());
    close();
    return;
  }
  const QString unit = QString::fromStdString(graph.GetUnit(graph.Curve(FActiveCurveIndex).SpectrumDataAxis()));
  lbIaMinUnit->setText(unit);
  lbIaMaxUnit->setText(unit);
  // setCurrentIndex emits nothing if the tab is already current, as the first tab is after
  // filling. Muting the signal and calling TabChanged directly runs the calculation exactly once
  // in both cases.
  FFilling = true;
  tabCurves->setCurrentIndex(FActiveCurveIndex);
  FFilling = false;
  TabChanged();
}

void TFrmAriasDurationDialog::ReleaseGraph(const TGraph& graph) {
  // A notice about another graph must not disturb the one on display. For the bound graph the
  // pointer is cleared, and Calculate tests it for null before use.
  if (FGraph != &graph) return;
  FGraph = nullptr;
  hide();
}

void TFrmAriasDurationDialog::TabChanged() {
  FActiveCurveIndex = tabCurves->currentIndex();
  if (FActiveCurveIndex < 0 || FActiveCurveIndex >= static_cast<int>(FCurveTabInformation.size())) return;
  const TCurveTabInformation& information = FCurveTabInformation[static_cast<std::size_t>(FActiveCurveIndex)];
  edIaMin->setText(QString::fromStdString(information.FIaMinText));
  edIaMax->setText(QString::fromStdString(information.FIaMaxText));
  Calculate();
}

void TFrmAriasDurationDialog::Calculate() {
  double iaMin = 0, iaMax = 0;
  try {
    // Both texts are parsed before the label changes, so one bad text leaves the previous duration
    // on display.
    iaMin = runtime::StrToFloatDot(edIaMin->text().trimmed().toStdString());
    iaMax = runtime::StrToFloatDot(edIaMax->text().trimmed().toStdString());
  } catch (const std::exception& error) {
    runtime::ShowErrorMessage(error.what(), CurvesMessageCaption());
    return;
  }
  // The graph can have been released, or have lost curves, since the tabs were built, so the index
  // is tested against the graph itself and not against the tabs.
  if (FGraph == nullptr || FActiveCurveIndex < 0 || FActiveCurveIndex >= FGraph->NrCurves()) {
    close();
    return;
  }
  const TCurve& curve = FGraph->Curve(FActiveCurveIndex);
  const double duration = AriasDurationOf(curve, iaMin, iaMax);
  lbDurationValue->setText(
      QString::fromStdString(runtime::Format("%.2f %s", {duration, FGraph->GetUnit(curve.SpectrumTimeAxis())})));
}

}  // namespace vrk::curves::gui
