/*
 * Draws one stress state at a time: DrawStressChart replaces the circles, adds the failure curve
 * where there is one, and last fits the axes to both. The circles must come first, since that step
 * creates the chart and drops the series of the previous drawing.
 */
#include "views/gui/stress_chart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "runtime/translation.h"

namespace vrk::views {

TStressChart::TStressChart(QWidget* host, QString stressUnit) : FHost(host), FStressUnit(std::move(stressUnit)) {}

QChart* TStressChart::Chart() const { return FChart ? FChart->chart() : nullptr; }

void TStressChart::DrawStressChart(double sigma1, double sigma2, double sigma3, double c,
                                   const std::optional<TStressChartMaterial>& material, double sumMsf) {
  if (!material) return;
  DrawMohrCircles(sigma1, sigma2, sigma3);
  if (!std::isnan(c)) DrawFailureLine(sigma1, sigma2, sigma3, c, *material, sumMsf);
  RescaleOrthoNormal();
}

void TStressChart::DrawMohrCircles(double a, double b, double c) {
  if (!FChart) {
    auto* chart = new QChart;
    chart->legend()->hide();
    FChart = new QChartView(chart, FHost);
    if (FHost) {
      if (!FHost->layout()) new QVBoxLayout(FHost);
      FHost->layout()->addWidget(FChart);
    }
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    // The unit goes in after the translation, so a translated title must keep its %s.
    x->setTitleText(QString::fromStdString(runtime::TranslateUiText("σ' [%s]")).replace("%s", FStressUnit));
    y->setTitleText(QString::fromStdString(runtime::TranslateUiText("τ [%s]")).replace("%s", FStressUnit));
    x->setReverse(true);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
  }
  QChart* chart = FChart->chart();
  // removeAllSeries also deletes the series, so both pointers are stale after it. FCircles is set
  // anew below; FFailure must be cleared, as DrawFailureLine may return without a new one and
  // RescaleOrthoNormal reads it.
  chart->removeAllSeries();
  FFailure = nullptr;
  FCircles = new QLineSeries;
  FCircles->setPen(QPen(QColor(0, 0, 255), 2));
  for (const TChartPoint& p : MohrCirclesCurve(a, b, c)) FCircles->append(p.X, p.Y);
  chart->addSeries(FCircles);
  // A series can be attached to an axis only once both belong to the chart, hence after addSeries.
  for (QAbstractAxis* axis : chart->axes()) FCircles->attachAxis(axis);
}

void TStressChart::DrawFailureLine(double sigma1, double sigma2, double sigma3, double c,
                                   const TStressChartMaterial& material, double sumMsf) {
  if (!material.HasFrictionStrength && !material.IsHoekBrown) return;
  // With a sum of about zero no criterion is drawn, Hoek-Brown included.
  if (std::abs(sumMsf) <= 1e-12) return;
  FFailure = new QLineSeries;
  FFailure->setName(QString::fromStdString(runtime::TranslateUiText("M-C failure")));
  FFailure->setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
  if (material.IsHoekBrown) {
    AddHoekBrownEnvelope(material.HoekBrown, sigma1, sigma3, [this](double x, double y) { FFailure->append(x, y); });
  } else {
    for (const TChartPoint& p : MohrCoulombLine(sigma1, sigma2, sigma3, material.SinPhi, c, sumMsf))
      FFailure->append(p.X, p.Y);
  }
  QChart* chart = FChart->chart();
  chart->addSeries(FFailure);
  for (QAbstractAxis* axis : chart->axes()) FFailure->attachAxis(axis);
}

void TStressChart::RescaleOrthoNormal() {
  // Both axes start at 0 and span the same length, so circles stay round.
  double lowX = 0, highX = 0, highY = 0;
  for (QLineSeries* series : {FCircles, FFailure}) {
    if (!series) continue;
    for (const QPointF& p : series->points()) {
      lowX = std::min(lowX, p.x());
      highX = std::max(highX, p.x());
      highY = std::max(highY, p.y());
    }
  }
  // Circles from -100 to -20 with a top of 40 give a span of 100: the axes run from -100 to 0 and
  // from 0 to 100. The 1e-9 keeps the range from being empty when all stresses are zero.
  const double span = std::max({highX - lowX, highY, 1e-9});
  const QList<QAbstractAxis*> x = Chart()->axes(Qt::Horizontal), y = Chart()->axes(Qt::Vertical);
  if (!x.isEmpty()) x.front()->setRange(lowX, lowX + span);
  if (!y.isEmpty()) y.front()->setRange(0, span);
}

}  // namespace vrk::views
