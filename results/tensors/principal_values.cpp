#include "results/tensors/principal_values.h"

#include <cmath>
#include <utility>

#include "results/buffers/wide_lanes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VRK_PRINCIPAL_QUAD_LANES 1
#endif

namespace vrk::results {

namespace {

// sin(2 pi / 3) = Sqrt(3) / 2, written out so that every build rounds it
// alike.
constexpr double kSinTwoThirdsPi = 0.8660254037844386;

// sin(theta) and cos(theta) for theta = asin(x) / 3, x in [-1, 1], without
// the library's asin and sincos. s = sin(theta) is the root in [-1/2, 1/2] of
// 4 s^3 - 3 s + x = 0 (sin(3 theta) = 3 s - 4 s^3). Each end is solved where
// it is well conditioned: for |x| < 1/2 the cubic in s itself (its slope
// 12 s^2 - 3 stays below -2.6 there); for |x| >= 1/2 the root moves towards
// the double root s = 1/2 of x = 1, so the cubic is written for v with
// |s| = 1/2 - w v and w = Sqrt(1 - |x|): -4 w v^3 + 6 v^2 - 1 = 0, whose
// slope 12 v (1 - w v) stays above 3.5 (1 - |x| is exact in that range). A
// fitted polynomial starts each to 5e-7 and one Halley step takes it to
// rounding; both are worked out and one is selected, so the code has no
// branch. Over [-1, 1] s and c stay within 1.1 and 1.3 units of 2^-53 of
// sin(asin(x) / 3) and cos(asin(x) / 3); x = 0 gives exactly (0, 1) and
// x = -1, 1 exactly -1/2, 1/2.
//
// Inlined into the loop of PrincipalValuesFromInvariants, whose callers
// run it for every stress point of a step.
[[gnu::always_inline]] inline void ThirdArcsineSinCos(double x, double& s, double& c) {
  const double u = x * x;
  double small =
      x * (((0.018913640470143173 * u + 0.02093651167024097) * u + 0.04943567001428464) * u + 0.33333290775796665);
  {
    const double s2 = small * small;
    const double f = (4.0 * s2 - 3.0) * small + x;
    const double slope = 12.0 * s2 - 3.0;
    const double curvature = 24.0 * small;
    small -= 2.0 * f * slope / (2.0 * slope * slope - f * curvature);
  }
  const double absX = std::fabs(x);
  const double w = std::sqrt(1.0 - absX);
  double v =
      ((((0.009320510120982037 * w - 0.003469677346133819) * w + 0.011393825077608217) * w + 0.018329023431476826) * w +
       0.05559230401593999) *
          w +
      0.4082479133653917;
  {
    const double wv = w * v;
    const double f = (6.0 - 4.0 * wv) * v * v - 1.0;
    const double slope = 12.0 * v * (1.0 - wv);
    const double curvature = 12.0 - 24.0 * wv;
    v -= 2.0 * f * slope / (2.0 * slope * slope - f * curvature);
  }
  const double large = std::copysign(0.5 - w * v, x);
  s = absX < 0.5 ? small : large;
  c = std::sqrt((1.0 - s) * (1.0 + s));
}

}  // namespace

void SinCosOfThirdArcsine(double x, double& s, double& c) { ThirdArcsineSinCos(x, s, c); }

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

  // sin(3 theta) of the Lode angle theta.
  double sin3Theta = 0.0;
  const double r3 = r * r * r;
  // The threshold is relative only: an absolute floor would drop the Lode
  // angle of every small deviator (below about 4e-7 in the unit at hand) and
  // put its values off by up to half the deviator.
  if (std::fabs(j3) > std::fabs(r3) * 1e-10) {
    sin3Theta = -std::sqrt(54.0) * j3 / r3;
    if (sin3Theta < -1.0) sin3Theta = -1.0;
    if (sin3Theta > 1.0) sin3Theta = 1.0;
  }

  // theta lies in [-pi/6, pi/6], so the three sines come out ascending.
  // One sine and cosine of theta give all three: sin(theta -+ 2 pi / 3) =
  // sin(theta) cos(2 pi / 3) -+ cos(theta) sin(2 pi / 3), where the sines
  // lie in [-1, -1/2] and [1/2, 1] and nothing cancels.
  double sinTheta, cosTheta;
  ThirdArcsineSinCos(sin3Theta, sinTheta, cosTheta);
  const double half = -0.5 * sinTheta, turned = kSinTwoThirdsPi * cosTheta;
  value1 = p + o * (half - turned);
  value2 = p + o * sinTheta;
  value3 = p + o * (half + turned);
  deviatoricMeasure = 1.5 * o;
}

namespace {

#ifdef VRK_PRINCIPAL_QUAD_LANES
// PrincipalValuesFromInvariants of four tensors, one a lane, with its
// operations in its order (a multiply and an add each, never fused); the
// branches are worked out in every lane and selected.
#define VRK_QUAD [[gnu::target("avx2"), gnu::always_inline]] inline
VRK_QUAD __m256d QuadAdd(__m256d x, __m256d y) { return _mm256_add_pd(x, y); }
VRK_QUAD __m256d QuadSub(__m256d x, __m256d y) { return _mm256_sub_pd(x, y); }
VRK_QUAD __m256d QuadMul(__m256d x, __m256d y) { return _mm256_mul_pd(x, y); }
VRK_QUAD __m256d QuadDiv(__m256d x, __m256d y) { return _mm256_div_pd(x, y); }
VRK_QUAD __m256d QuadOf(double x) { return _mm256_set1_pd(x); }
#undef VRK_QUAD

[[gnu::target("avx2")]] void PrincipalValuesOfFour(const double* t, std::size_t stride, double* values) {
  __m256d in[6];
  for (std::size_t j = 0; j < 6; ++j) in[j] = _mm256_setr_pd(t[j], t[stride + j], t[2 * stride + j], t[3 * stride + j]);
  const __m256d a = in[0], b = in[1], c = in[2], d = in[3], e = in[4], f = in[5];
  const __m256d three = QuadOf(3.0), one = QuadOf(1.0), signBit = QuadOf(-0.0);
  const __m256d p = QuadDiv(QuadAdd(QuadAdd(a, b), c), three);
  const __m256d ab = QuadSub(a, b), bc = QuadSub(b, c), ca = QuadSub(c, a);
  const __m256d h =
      QuadDiv(QuadAdd(QuadAdd(QuadAdd(QuadMul(ab, ab), QuadMul(bc, bc)), QuadMul(ca, ca)),
                      QuadMul(QuadOf(6.0), QuadAdd(QuadAdd(QuadMul(d, d), QuadMul(e, e)), QuadMul(f, f)))),
              three);
  const __m256d r = _mm256_sqrt_pd(h);
  const __m256d deviatoric = _mm256_cmp_pd(r, QuadOf(1e-10), _CMP_GT_OQ);
  const __m256d as = QuadSub(a, p), bs = QuadSub(b, p), cs = QuadSub(c, p);
  const __m256d j3 = QuadAdd(
      QuadSub(QuadSub(QuadSub(QuadMul(QuadMul(as, bs), cs), QuadMul(QuadMul(as, e), e)), QuadMul(QuadMul(bs, f), f)),
              QuadMul(QuadMul(cs, d), d)),
      QuadMul(QuadMul(QuadMul(QuadOf(2.0), d), e), f));
  const __m256d o = QuadMul(r, QuadOf(std::sqrt(2.0 / 3.0)));
  const __m256d r3 = QuadMul(QuadMul(r, r), r);
  const __m256d angled =
      _mm256_cmp_pd(_mm256_andnot_pd(signBit, j3), QuadMul(_mm256_andnot_pd(signBit, r3), QuadOf(1e-10)), _CMP_GT_OQ);
  // max and min give their second operand for NaN, as the comparisons of
  // the scalar code leave it.
  const __m256d clamped =
      _mm256_min_pd(one, _mm256_max_pd(QuadOf(-1.0), QuadDiv(QuadMul(QuadOf(-std::sqrt(54.0)), j3), r3)));
  const __m256d x = _mm256_and_pd(angled, clamped);
  // ThirdArcsineSinCos.
  const __m256d u = QuadMul(x, x);
  __m256d small = QuadMul(
      x, QuadAdd(
             QuadMul(QuadAdd(QuadMul(QuadAdd(QuadMul(QuadOf(0.018913640470143173), u), QuadOf(0.02093651167024097)), u),
                             QuadOf(0.04943567001428464)),
                     u),
             QuadOf(0.33333290775796665)));
  {
    const __m256d s2 = QuadMul(small, small);
    const __m256d fs = QuadAdd(QuadMul(QuadSub(QuadMul(QuadOf(4.0), s2), three), small), x);
    const __m256d slope = QuadSub(QuadMul(QuadOf(12.0), s2), three);
    const __m256d curvature = QuadMul(QuadOf(24.0), small);
    small = QuadSub(small, QuadDiv(QuadMul(QuadMul(QuadOf(2.0), fs), slope),
                                   QuadSub(QuadMul(QuadMul(QuadOf(2.0), slope), slope), QuadMul(fs, curvature))));
  }
  const __m256d absX = _mm256_andnot_pd(signBit, x);
  const __m256d w = _mm256_sqrt_pd(QuadSub(one, absX));
  __m256d v =
      QuadAdd(QuadMul(QuadAdd(QuadMul(QuadAdd(QuadMul(QuadAdd(QuadMul(QuadSub(QuadMul(QuadOf(0.009320510120982037), w),
                                                                              QuadOf(0.003469677346133819)),
                                                                      w),
                                                              QuadOf(0.011393825077608217)),
                                                      w),
                                              QuadOf(0.018329023431476826)),
                                      w),
                              QuadOf(0.05559230401593999)),
                      w),
              QuadOf(0.4082479133653917));
  {
    const __m256d wv = QuadMul(w, v);
    const __m256d fv = QuadSub(QuadMul(QuadMul(QuadSub(QuadOf(6.0), QuadMul(QuadOf(4.0), wv)), v), v), one);
    const __m256d slope = QuadMul(QuadMul(QuadOf(12.0), v), QuadSub(one, wv));
    const __m256d curvature = QuadSub(QuadOf(12.0), QuadMul(QuadOf(24.0), wv));
    v = QuadSub(v, QuadDiv(QuadMul(QuadMul(QuadOf(2.0), fv), slope),
                           QuadSub(QuadMul(QuadMul(QuadOf(2.0), slope), slope), QuadMul(fv, curvature))));
  }
  const __m256d large =
      _mm256_or_pd(_mm256_andnot_pd(signBit, QuadSub(QuadOf(0.5), QuadMul(w, v))), _mm256_and_pd(signBit, x));
  const __m256d sinTheta = _mm256_blendv_pd(large, small, _mm256_cmp_pd(absX, QuadOf(0.5), _CMP_LT_OQ));
  const __m256d cosTheta = _mm256_sqrt_pd(QuadMul(QuadSub(one, sinTheta), QuadAdd(one, sinTheta)));
  const __m256d half = QuadMul(QuadOf(-0.5), sinTheta), turned = QuadMul(QuadOf(kSinTwoThirdsPi), cosTheta);
  const __m256d value1 = _mm256_blendv_pd(a, QuadAdd(p, QuadMul(o, QuadSub(half, turned))), deviatoric);
  const __m256d value2 = _mm256_blendv_pd(b, QuadAdd(p, QuadMul(o, sinTheta)), deviatoric);
  const __m256d value3 = _mm256_blendv_pd(c, QuadAdd(p, QuadMul(o, QuadAdd(half, turned))), deviatoric);
  alignas(32) double lanes[3][4];
  _mm256_store_pd(lanes[0], value1);
  _mm256_store_pd(lanes[1], value2);
  _mm256_store_pd(lanes[2], value3);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) values[3 * i + j] = lanes[j][i];
}
#endif

}  // namespace

void PrincipalValuesOfTensors(const double* tensors, std::size_t stride, std::size_t count, double* values) {
  std::size_t i = 0;
#ifdef VRK_PRINCIPAL_QUAD_LANES
  if (WideLanesChosen())
    for (; i + 4 <= count; i += 4) PrincipalValuesOfFour(tensors + i * stride, stride, values + 3 * i);
#endif
  for (; i < count; ++i) {
    const double* t = tensors + i * stride;
    double mean, deviatoric;
    PrincipalValuesFromInvariants(t[0], t[1], t[2], t[3], t[4], t[5], values[3 * i], values[3 * i + 1],
                                  values[3 * i + 2], mean, deviatoric);
  }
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
