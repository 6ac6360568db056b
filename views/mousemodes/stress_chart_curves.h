#pragma once
// The curves of the hint box's stress chart, as plain point lists: the
// three Mohr circles of a principal stress state drawn as one continuous
// curve, the Mohr-Coulomb failure line and the generalized Hoek-Brown
// failure envelope. Stresses are negative in compression; the chart's x axis
// is the normal stress and y the shear stress. No failure here: degenerate
// input gives fewer points, never an endless loop.

#include <cstddef>
#include <functional>
#include <vector>

namespace vrk::views {

struct TChartPoint {
  double X = 0;
  double Y = 0;
};

using TChartPoints = std::vector<TChartPoint>;

// Appends the arc of the circle (cx, cy, r) from angle "start" (exclusive)
// to "end" (inclusive) in steps of "step" (negative to run backwards). A
// step of 0, or one pointing away from the end, adds only the end point.
void AddCircleArc(TChartPoints& points, double cx, double cy, double r, double start, double end, double step);

// The upper halves of the circles a-b and b-c followed by the large circle
// from c back to a, with the values sorted first; one point for a hydrostatic
// state.
TChartPoints MohrCirclesCurve(double a, double b, double c);

// The Mohr-Coulomb line for cohesion c and friction sin(phi), reduced by
// the reached strength-reduction sum "sumMsf": from (0, c) (given twice, as
// the chart series has it) to the far end of the Mohr circles. Empty when
// sumMsf is 0 (within 1e-12) or c is NaN.
TChartPoints MohrCoulombLine(double sigma1, double sigma2, double sigma3, double sinPhi, double c, double sumMsf);

struct THoekBrownMaterial {
  double SigCi = 0;        // uniaxial compressive strength of the intact rock
  double Mi = 0;           // intact-rock constant
  double GSI = 0;          // geological strength index
  double Disturbance = 0;  // D
};

struct THoekBrownConstants {
  double S = 0;
  double A = 0;
  double Mb = 0;
};

THoekBrownConstants HoekBrownConstants(const THoekBrownMaterial& material);

// The envelope never needs more points than this; a step so small that it
// would, or a step of zero, ends the curve early instead of looping on.
inline constexpr std::size_t kMaxHoekBrownEnvelopePoints = 20000;

// Emits the generalized Hoek-Brown envelope in the (sigma, tau) plane from
// the tensile intercept towards compression until tau reaches
// |sigma1 - sigma3|, a value is not a number, the step is zero or the
// point bound is reached. Returns the number of points emitted.
std::size_t AddHoekBrownEnvelope(const THoekBrownMaterial& material, double sigma1, double sigma3,
                                 const std::function<void(double x, double y)>& emit);

}  // namespace vrk::views
