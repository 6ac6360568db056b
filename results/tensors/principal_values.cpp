#include "results/tensors/principal_values.h"

#include <cmath>
#include <utility>

namespace vrk::results {

namespace {

// sin(2 pi / 3) = Sqrt(3) / 2, written out so that every build rounds it
// alike.
constexpr double kSinTwoThirdsPi = 0.8660254037844386;

}  // namespace

void PrincipalValuesFromInvariants(double a, double b, double c, double d, double e, double f, double& value1,
                                   double& value2, double& value3, double& mean, double& deviatoricMeasure) {
  const double p = (a + b + c) / 3.0;
  mean = p;
  deviatoricMeasure = 0.0;
  value1 = a;
  value2 = b;
  value3 = c;

  const double h = ((a - b) * (a - b) + (b - c) * (b - c) + (c - a) * (c - a) + 6.0 * (d * d + e * e + f * f)) / 3.0;
  const double r = std::sqrt(h);
  if (!(r > 1e-10)) return;

  const double as = a - p, bs = b - p, cs = c - p;
  const double j3 = as * bs * cs - as * e * e - bs * f * f - cs * d * d + 2.0 * d * e * f;
  const double o = r * std::sqrt(2.0 / 3.0);

  double theta = 0.0;
  const double r3 = r * r * r;
  // The threshold is relative only: an absolute floor would drop the Lode
  // angle of every small deviator (below about 4e-7 in the unit at hand) and
  // put its values off by up to half the deviator.
  if (std::fabs(j3) > std::fabs(r3) * 1e-10) {
    double sin3Theta = -std::sqrt(54.0) * j3 / r3;
    if (sin3Theta < -1.0) sin3Theta = -1.0;
    if (sin3Theta > 1.0) sin3Theta = 1.0;
    theta = std::asin(sin3Theta) / 3.0;
  }

  // theta lies in [-pi/6, pi/6], so the three sines come out ascending.
  // One sine and cosine of theta give all three: sin(theta -+ 2 pi / 3) =
  // sin(theta) cos(2 pi / 3) -+ cos(theta) sin(2 pi / 3), where the sines
  // lie in [-1, -1/2] and [1/2, 1] and nothing cancels.
  double sinTheta, cosTheta;
  ::sincos(theta, &sinTheta, &cosTheta);
  const double half = -0.5 * sinTheta, turned = kSinTwoThirdsPi * cosTheta;
  value1 = p + o * (half - turned);
  value2 = p + o * sinTheta;
  value3 = p + o * (half + turned);
  deviatoricMeasure = 1.5 * o;
}

void PrincipalDirectionsJacobi(geometry::TMatrix3d& a, geometry::TVrkPointRec& eigenVector1,
                               geometry::TVrkPointRec& eigenVector2, geometry::TVrkPointRec& eigenVector3) {
  geometry::TMatrix3d v{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

  double largest = 0.0;
  for (const auto& row : a)
    for (double x : row)
      if (std::fabs(x) > largest) largest = std::fabs(x);
  const double tol = 1e-20 * largest;

  static constexpr int kPairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double offDiagonal = std::fabs(a[0][1]) + std::fabs(a[1][2]) + std::fabs(a[0][2]);
    // Written as a negation so that NaN ends the loop too.
    if (!(offDiagonal > tol)) break;
    for (const auto& pair : kPairs) {
      const int p = pair[0], q = pair[1];
      const double apq = a[p][q];
      if (apq == 0.0) continue;
      const double theta = (a[q][q] - a[p][p]) / (2.0 * apq);
      const double sgn = theta >= 0.0 ? 1.0 : -1.0;
      const double t = sgn / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
      const double cs = 1.0 / std::sqrt(t * t + 1.0);
      const double sn = t * cs;
      for (int k = 0; k < 3; ++k) {
        const double akp = a[k][p], akq = a[k][q];
        a[k][p] = cs * akp - sn * akq;
        a[k][q] = sn * akp + cs * akq;
        const double vkp = v[k][p], vkq = v[k][q];
        v[k][p] = cs * vkp - sn * vkq;
        v[k][q] = sn * vkp + cs * vkq;
      }
      for (int k = 0; k < 3; ++k) {
        const double apk = a[p][k], aqk = a[q][k];
        a[p][k] = cs * apk - sn * aqk;
        a[q][k] = sn * apk + cs * aqk;
      }
    }
  }

  double value[3] = {a[0][0], a[1][1], a[2][2]};
  int index[3] = {0, 1, 2};
  // Swaps only on strictly greater, so equal values keep their axis order.
  auto order = [&](int i, int j) {
    if (value[i] > value[j]) {
      std::swap(value[i], value[j]);
      std::swap(index[i], index[j]);
    }
  };
  order(0, 1);
  order(1, 2);
  order(0, 1);

  auto column = [&](int k) {
    geometry::TVrkPointRec r{v[0][k], v[1][k], v[2][k]};
    r.Normalize();
    return r;
  };
  eigenVector1 = column(index[0]);
  eigenVector2 = column(index[1]);
  eigenVector3 = column(index[2]);
}

}  // namespace vrk::results
