/*
 * Computes ring directions around an axis, writes tube sides and caps as triangles into float
 * arrays, and evaluates signed powers of sine and cosine. The side and cap writers take their
 * segment count from the ring's size less one, so they need its repeated last direction, and they
 * write by index, so the caller sizes both arrays first.
 */
#include "plot/renderers/tessellation.h"

#include <cmath>
#include <numbers>

namespace vrk::plot::renderers {

namespace {
double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}  // namespace

std::vector<TVrkPointRec> RingDirections(const TVrkPointRec& axis, int n) {
  TVrkPointRec reference{0, 0, 1};
  // Crossing the axis with a nearly parallel reference gives almost zero, which has no usable
  // direction, hence the switch to x. For the axis (0, 0, 1), U is (0, 1, 0) and V is (-1, 0, 0).
  if (TVrkPointRec::Distance(axis, {0, 0, 1}) < 1e-5 || TVrkPointRec::Distance(axis, {0, 0, -1}) < 1e-5)
    reference = {1, 0, 0};
  const TVrkPointRec u = TVrkPointRec::Cross(axis, reference).Normalized();
  const TVrkPointRec v = TVrkPointRec::Cross(axis, u).Normalized();
  std::vector<TVrkPointRec> ring(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    ring[k] = std::sin(a) * u + std::cos(a) * v;
  }
  return ring;
}

void PutTubeSide(std::vector<float>& vectors, std::vector<float>& normals, std::size_t first, const TVrkPointRec& start,
                 const TVrkPointRec& end, double radius, const std::vector<TVrkPointRec>& ring) {
  const std::size_t n = ring.size() - 1;
  for (std::size_t j = 0; j < n; ++j) {
    const TVrkPointRec& c0 = ring[j];
    const TVrkPointRec& c1 = ring[j + 1];
    // Six vertices of three floats make 18 values per segment, so a ring of 8 segments fills 144.
    const std::size_t at = first + 18 * j;
    PutVertex(vectors, normals, at, start + radius * c0, c0);
    PutVertex(vectors, normals, at + 3, end + radius * c1, c1);
    PutVertex(vectors, normals, at + 6, start + radius * c1, c1);
    PutVertex(vectors, normals, at + 9, end + radius * c1, c1);
    PutVertex(vectors, normals, at + 12, start + radius * c0, c0);
    PutVertex(vectors, normals, at + 15, end + radius * c0, c0);
  }
}

void PutRingCap(std::vector<float>& vectors, std::vector<float>& normals, std::size_t first, const TVrkPointRec& centre,
                const TVrkPointRec& apex, const TVrkPointRec& apexNormal, double radius,
                const std::vector<TVrkPointRec>& ring, bool reversed) {
  const std::size_t n = ring.size() - 1;
  for (std::size_t j = 0; j < n; ++j) {
    // The ring turns clockwise seen from the tip of its axis, so a flat cap faces against the
    // axis, and along it when reversed.
    const TVrkPointRec& a = ring[reversed ? j + 1 : j];
    const TVrkPointRec& b = ring[reversed ? j : j + 1];
    const std::size_t at = first + 9 * j;
    PutVertex(vectors, normals, at, centre + radius * a, a);
    PutVertex(vectors, normals, at + 3, centre + radius * b, b);
    PutVertex(vectors, normals, at + 6, apex, apexNormal);
  }
}

double SignedCosPower(double w, double e) {
  const double c = std::cos(w);
  // The power is taken of the absolute value because pow gives NaN for a negative base with a
  // fractional exponent. A cosine of -0.5 with e = 2 gives -0.25.
  return Sign(c) * std::pow(std::fabs(c), e);
}

double SignedSinPower(double w, double e) {
  const double s = std::sin(w);
  // A sine of exactly 0 gives 0 even for e = 0, where pow alone returns 1.
  return Sign(s) * std::pow(std::fabs(s), e);
}

}  // namespace vrk::plot::renderers
