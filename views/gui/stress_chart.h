#pragma once
// The stress chart of the hint box: the Mohr circles of a point's effective
// principal stresses as one blue curve, and the failure criterion of its
// material as a dotted line (Mohr-Coulomb, reduced by the reached
// strength-reduction sum) or the generalized Hoek-Brown envelope. Equal
// scaling of both axes, the normal-stress axis inverted (compression is
// negative). The chart is created on first drawing inside "host".

#include <QString>
#include <optional>

#include "views/mousemodes/stress_chart_curves.h"

class QChart;
class QChartView;
class QLineSeries;
class QWidget;

namespace vrk::views {

// What the chart knows of the hit point's material.
struct TStressChartMaterial {
  bool HasFrictionStrength = false;  // not linear elastic, Cam-Clay, Hoek-Brown or jointed rock
  bool IsHoekBrown = false;
  double SinPhi = 0;
  THoekBrownMaterial HoekBrown;
};

class TStressChart {
 public:
  // "stressUnit" names the unit in both axis titles.
  TStressChart(QWidget* host, QString stressUnit);

  // Draws the circles and, unless c is NaN or no criterion applies, the
  // failure line. Without a material nothing is drawn.
  void DrawStressChart(double sigma1, double sigma2, double sigma3, double c,
                       const std::optional<TStressChartMaterial>& material, double sumMsf);

  QChart* Chart() const;
  QLineSeries* CircleSeries() const { return FCircles; }
  QLineSeries* FailureSeries() const { return FFailure; }

 private:
  void DrawMohrCircles(double a, double b, double c);
  void DrawFailureLine(double sigma1, double sigma2, double sigma3, double c, const TStressChartMaterial& material,
                       double sumMsf);
  void RescaleOrthoNormal();

  QWidget* FHost;
  QString FStressUnit;
  QChartView* FChart = nullptr;
  QLineSeries* FCircles = nullptr;
  QLineSeries* FFailure = nullptr;
};

}  // namespace vrk::views
