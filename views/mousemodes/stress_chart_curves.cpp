/*
 * Computes chart points for a stress state and its failure criteria. MohrCirclesCurve chains
 * AddCircleArc calls into one unbroken line, MohrCoulombLine returns a ready list, and
 * AddHoekBrownEnvelope derives its constants once and then streams points through a callback
 * instead of storing them.
 */
#include "views/mousemodes/stress_chart_curves.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vrk::views {

void AddCircleArc(TChartPoints& points, double cx, double cy, double r, double start, double end, double step) {
  double t = start;
  if (step < 0) {
    while (t > end) {
      // The angle advances before the point is added, so the start point, which the caller has
      // already placed, is not repeated.
      t += step;
      points.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
  } else if (step > 0) {
    while (t < end) {
      t += step;
      points.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
  }
  points.push_back({cx + r * std::cos(end), cy + r * std::sin(end)});
}

TChartPoints MohrCirclesCurve(double a, double b, double c) {
  if (a > b) std::swap(a, b);
  if (a > c) std::swap(a, c);
  if (b > c) std::swap(b, c);
  constexpr double kPi = std::numbers::pi;
  constexpr double kStep = kPi / 600;
  TChartPoints points;
  points.push_back({a, 0});
  // Angles run from pi down to 0, so the arc goes from a to b and ends where the next one begins.
  // Equal values skip their circle, which would have radius 0.
  if (b > a) AddCircleArc(points, (a + b) / 2, 0, (b - a) / 2, kPi, 0, -kStep);
  if (c > b) AddCircleArc(points, (b + c) / 2, 0, (c - b) / 2, kPi, 0, -kStep);
  if (c > a) AddCircleArc(points, (a + c) / 2, 0, (c - a) / 2, 0, kPi, kStep);
  return points;
}

TChartPoints MohrCoulombLine(double sigma1, double, double sigma3, double sinPhi, double c, double sumMsf) {
  if (std::isnan(c) || std::abs(sumMsf) <= 1e-12) return {};
  const double candidate = 2 * sigma3 - sigma1;
  // The line ends at whichever is farther from zero, sigma1 or its mirror image about sigma3: -100
  // and -300 give the candidate -500, which wins over -100.
  const double xEnd = std::abs(candidate) > std::abs(sigma1) ? candidate : sigma1;
  return {{0, c}, {0, c}, {xEnd, c - xEnd * std::tan(std::asin(sinPhi)) / sumMsf}};
}

THoekBrownConstants HoekBrownConstants(const THoekBrownMaterial& m) {
  THoekBrownConstants k;
  k.S = std::exp((m.GSI - 100) / (9 - 3 * m.Disturbance));
  k.A = 0.5 + (std::exp(-m.GSI / 15) - std::exp(-20.0 / 3)) / 6;
  k.Mb = m.Mi * std::exp((m.GSI - 100) / (28 - 14 * m.Disturbance));
  return k;
}

std::size_t AddHoekBrownEnvelope(const THoekBrownMaterial& material, double sigma1, double sigma3,
                                 const std::function<void(double x, double y)>& emit) {
  const THoekBrownConstants k = HoekBrownConstants(material);
  const double sigCi = material.SigCi;
  // This is the x at which the power base below becomes zero; stepping down from it makes the base
  // positive for positive material constants.
  double x = k.S * sigCi / k.Mb;
  const double dx = std::abs(sigma1 - x) / 100;
  const double target = std::abs(sigma1 - sigma3);
  emit(x, 0);
  std::size_t count = 1;
  // Without a step x would stay where it is and the same point would come
  // forever; a step too small to matter would emit without bound.
  if (!(dx > 0)) return count;
  double tau = 0;
  // The test sees the tau of the point just emitted, so the last point may lie beyond the target.
  // Equal sigma1 and sigma3 give target 0 and leave only the intercept.
  while (tau < target && count < kMaxHoekBrownEnvelopePoints) {
    x -= dx;
    const double base = k.Mb * (-x) / sigCi + k.S;
    const double b = sigCi * std::pow(base, k.A);
    const double cTerm = std::pow(base, k.A - 1);
    const double theta = std::numbers::pi / 2 - std::asin(k.A * k.Mb * cTerm / (k.A * k.Mb * cTerm + 2));
    // The point lies on a circle of diameter b whose right end is x, at angle theta from that end.
    const double px = x - (b / 2) * (1 - std::cos(theta));
    tau = (b / 2) * std::sin(theta);
    // A negative power base (beyond the tensile intercept) gives no number:
    // the curve ends there instead of carrying a hole.
    if (std::isnan(px) || std::isnan(tau)) break;
    emit(px, tau);
    ++count;
  }
  return count;
}

}  // namespace vrk::views
