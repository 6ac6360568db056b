/*
 * Computes the outline and the inset fill of an arrow-shaped tab, and the width of its caption.
 * The inset is found by shifting each slanted edge horizontally, so the gap measured across the
 * edge equals the spacing.
 */
#include "app/custom_tab_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vrk::app {

TTabPolygons CalcTabPolygons(double x, double b, double w, double d, double e, bool notch, double s) {
  const double theta = std::atan(d / b);
  // s / cos(90 deg - 2 theta) * cos(theta) * 2 equals s / sin(theta).
  const double k = s / std::cos(std::numbers::pi / 2 - 2 * theta) * std::cos(theta) * 2;
  // With b = 3, d = 4 and s = 4 the sine is 0.8 and k is 5. The slant moves 3 sideways over a
  // height of 4, so the notched left inset is 5 + 3 = 8 and the right one 5 - 3 = 2.
  const double leftInset = notch ? k + s / std::tan(theta) : s;
  const double rightInset = b > 0 ? k - s / std::tan(theta) : s;

  TTabPolygons result;
  result.DistanceBetweenTabs = k;
  const TFloatPoint p1{x + b + w, 0};
  const TFloatPoint p2{p1.X + b, d};
  result.Outer = {{x, 0}, p1, p2, {p1.X, e}, {x, e}};
  const TFloatPoint q0{x + leftInset, s};
  const TFloatPoint q1{p1.X - rightInset, s};
  result.Inner = {q0, q1, {p2.X - k, d}, {q1.X, e - s}, {q0.X, e - s}};
  if (notch) {
    const TFloatPoint p5{x + b, d};
    result.Outer.push_back(p5);
    result.Inner.push_back({p5.X + k, d});
  }
  return result;
}

// The two widths meet at t = 80, where both are 100. For t = 90, 112.5 rounds to the even 112,
// which beats 110.
int TabCaptionWidth(int t) { return std::max(t + 20, static_cast<int>(std::nearbyint(1.25 * t))); }

}  // namespace vrk::app
