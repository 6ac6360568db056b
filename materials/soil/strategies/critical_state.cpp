/*
 * Links the critical state slope and K0nc in both directions. The slope comes from K0nc in closed
 * form; only when the friction angle's floor replaces it is K0nc computed back, as a root of a
 * cubic.
 */
#include "materials/soil/strategies/critical_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vrk::materials {

double SolveCubicLargestRoot(double a, double b, double c, double d) {
  const double bn = b / a;
  const double cn = c / a;
  const double dn = d / a;
  const double q = (bn * bn - 3 * cn) / 9;
  const double r = (2 * bn * bn * bn - 9 * bn * cn + 27 * dn) / 54;
  // Three distinct real roots. For x^3 - 0.25 x, q is 0.0833 and r is 0, so the shifts give -0.5,
  // 0 and 0.5, and 0.5 is returned.
  if (q * q * q - r * r > 0) {
    const double theta = std::asin(r / std::sqrt(q * q * q));
    const double scale = 2 * std::sqrt(q);
    double best = -1e300;
    for (double shift : {-2 * std::numbers::pi, 0.0, 2 * std::numbers::pi}) {
      double candidate = scale * std::sin((theta + shift) / 3) - bn / 3;
      if (candidate > 1) candidate = -1;
      best = std::max(best, candidate);
    }
    return best;
  }
  const double s = std::exp(std::log(std::sqrt(r * r - q * q * q) + std::fabs(r)) / 3);
  const double t = s + q / s;
  return r >= 0 ? -t - bn / 3 : t - bn / 3;
}

double K0ncFromCriticalStateSlope(double kappa, double lambda, double m, double nu) {
  const double ratio = lambda / kappa;
  const double m2 = m * m / 9;
  const double f = m2 * (1 - 2 * nu) * ratio;
  const double cp = -m2 * (1 + nu) - (1 - 2 * nu) * (ratio - 1);
  const double bp = -(1 - 2 * nu) * ratio;
  const double dp = 1 + nu;
  // These are the expanded coefficients of f g^3 + cp g^2 h + bp g h^2 + dp h^3 = 0 with g = 1 + 2
  // K0nc and h = 1 - K0nc.
  return SolveCubicLargestRoot(8 * f - 4 * cp + 2 * bp - dp, 12 * f - 3 * bp + 3 * dp, 6 * f + 3 * cp - 3 * dp,
                               f + cp + bp + dp);
}

double SoftSoilCriticalStateSlope(double nu, double lambdaModified, double kappaModified, double phiDegrees,
                                  double& k0nc) {
  const double g = 1 + 2 * k0nc;
  const double h = 1 - k0nc;
  double k = g * (1 - 2 * nu) * lambdaModified / kappaModified - h * (1 + nu);
  if (k > 0) k = h * (1 - 2 * nu) * (lambdaModified / kappaModified - 1) / k;
  if (!(kappaModified > 1e-12)) return 0;
  const double s = (h / g) * (h / g) + k;
  double m = s >= 0 ? 3 * std::sqrt(s) : 0;
  const double sinPhi = std::sin(phiDegrees * std::numbers::pi / 180);
  // For 30 degrees sin phi is 0.5 and the floor is 3 / 2.5 = 1.2.
  const double floor = 6 * sinPhi / (3 - sinPhi);
  if (m < floor) {
    m = floor;
    const double fromFloor = K0ncFromCriticalStateSlope(kappaModified, lambdaModified, floor, nu);
    if (std::isfinite(fromFloor)) k0nc = fromFloor;
  }
  return m;
}

}  // namespace vrk::materials
