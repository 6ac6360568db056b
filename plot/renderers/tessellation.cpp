#include "plot/renderers/tessellation.h"

#include <cmath>

namespace vrk::plot::renderers {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}  // namespace

std::vector<TVrkPointRec> RingDirections(const TVrkPointRec& axis, int n) {
  TVrkPointRec reference{0, 0, 1};
  if (TVrkPointRec::Distance(axis, {0, 0, 1}) < 1e-5 || TVrkPointRec::Distance(axis, {0, 0, -1}) < 1e-5)
    reference = {1, 0, 0};
  const TVrkPointRec u = TVrkPointRec::Cross(axis, reference).Normalized();
  const TVrkPointRec v = TVrkPointRec::Cross(axis, u).Normalized();
  std::vector<TVrkPointRec> ring(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double a = 2 * kPi * k / n;
    ring[k] = std::sin(a) * u + std::cos(a) * v;
  }
  return ring;
}

double SignedCosPower(double w, double e) {
  const double c = std::cos(w);
  return Sign(c) * std::pow(std::fabs(c), e);
}

double SignedSinPower(double w, double e) {
  const double s = std::sin(w);
  return Sign(s) * std::pow(std::fabs(s), e);
}

}  // namespace vrk::plot::renderers
