/*
 * Draws principal strains, principal stresses and pore pressures as scaled lines through a point,
 * with arrow heads for positive values in 2D. The displayed contour type is classified into a
 * source, a direction and whether pore pressure is added; GetPrincipalDirections uses that to pick
 * axes and values from the records it is given, and the drawing methods turn them into line
 * pieces. GetPrincipalComponents names the result components belonging to the same contour types,
 * so its switch and the classification must be kept in step. DetermineMinMaxStressPointValues
 * separately tracks a running range.
 */
#include "visualization/principal_directions.h"

#include <cmath>

#include "model/definitions/contour_type_classes.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;
using TSource = TPrincipalQuantity::TSource;

namespace {
constexpr int kDirectionsColorIsolines = 85;
constexpr int kDirectionsColorTemperatures = 86;
constexpr int kDirectionsColorWater = 103;

// Serves both as an offset (weight 1 on a point, a length on a direction) and as interpolation
// when the weights add up to 1: 0.95 and 0.05 give the point 5% of the way from p to q.
TVrkPointRec Combine(const TVrkPointRec& p, double a, const TVrkPointRec& q, double b) {
  return {a * p.X + b * q.X, a * p.Y + b * q.Y, a * p.Z + b * q.Z};
}
}  // namespace

// The fields are source, direction and added pore pressure. Direction 1 to 3 selects one principal
// axis and 0 keeps all three. Total, incremental and phase strains share one source, so the caller
// must pass the strain record of the matching family.
TPrincipalQuantity ClassifyPrincipalQuantity(model::TContourType contourType) {
  using namespace model;
  switch (contourType) {
    case ctEps1:
    case ctdEps1:
    case ctPEps1: return {TSource::psStrain, 1, false};
    case ctEps2:
    case ctdEps2:
    case ctPEps2: return {TSource::psStrain, 2, false};
    case ctEps3:
    case ctdEps3:
    case ctPEps3: return {TSource::psStrain, 3, false};
    case ctTotPrincipalStrain:
    case ctIncPrincipalStrain:
    case ctPhasePrincipalStrain: return {TSource::psStrain, 0, false};
    case ctSigmaEffective1: return {TSource::psStress, 1, false};
    case ctSigmaEffective2: return {TSource::psStress, 2, false};
    case ctSigmaEffective3: return {TSource::psStress, 3, false};
    case ctPrincipalEffectiveStress: return {TSource::psStress, 0, false};
    // Total stresses use the stress source plus pore pressure. Pressure acts equally along all
    // axes, so it shifts the principal values and leaves their directions alone.
    case ctSigmaTotal1: return {TSource::psStress, 1, true};
    case ctSigmaTotal2: return {TSource::psStress, 2, true};
    case ctSigmaTotal3: return {TSource::psStress, 3, true};
    case ctPrincipalTotalStress: return {TSource::psStress, 0, true};
    case ctPExcess:
    case ctPActive:
    case ctPSteady:
    case ctPSteadyWithSuction:
    case ctPActivePhase:
    case ctPWater: return {TSource::psPorePressure, 0, false};
    default: return {};
  }
}

TPrincipalComponents GetPrincipalComponents(model::TContourType contourType) {
  using namespace model;
  TPrincipalComponents components;
  // Inserting an enumerator inside one of these runs would make first + i pick a foreign quantity.
  const auto strainFrom = [&components](TContourType first) {
    // The six components of each strain family are numbered in a row.
    for (int i = 0; i < 6; ++i) components.Strain[i] = static_cast<TContourType>(first + i);
    components.HasStrain = true;
  };
  const auto effectiveStress = [&components] {
    components.Stress = {ctSigxxE, ctSigyyE, ctSigzzE, ctSigxy, ctSigyz, ctSigzx};
    components.HasStress = true;
  };
  switch (contourType) {
    case ctEps1:
    case ctEps2:
    case ctEps3:
    case ctTotPrincipalStrain: strainFrom(ctEpsxx); break;
    case ctdEps1:
    case ctdEps2:
    case ctdEps3:
    case ctIncPrincipalStrain: strainFrom(ctdEpsxx); break;
    case ctPEps1:
    case ctPEps2:
    case ctPEps3:
    case ctPhasePrincipalStrain: strainFrom(ctPEpsxx); break;
    case ctSigmaTotal1:
    case ctSigmaTotal2:
    case ctSigmaTotal3:
    case ctPrincipalTotalStress:
      effectiveStress();
      // Total stress is built from the effective components and the active pore pressure, so both
      // are requested.
      components.PorePressure = ctPActive;
      break;
    case ctPrincipalEffectiveStress:
    case ctSigmaEffective1:
    case ctSigmaEffective2:
    case ctSigmaEffective3: effectiveStress(); break;
    case ctPExcess:
    case ctPActive:
    case ctPSteady:
    case ctPSteadyWithSuction:
    case ctPActivePhase:
    case ctPWater: components.PorePressure = contourType; break;
    default: break;
  }
  return components;
}

// Start with a minimum above and a maximum below all values, such as plus and minus infinity. The
// two tests are independent because the first value must set both ends. Strict comparisons keep
// the earliest ID on ties: 3 at ID 7, then 3 at ID 9, leaves both IDs at 7. NaN and infinite
// values are ignored.
void DetermineMinMaxStressPointValues(double value, std::int32_t id, double& minValue, double& maxValue,
                                      std::int32_t& minId, std::int32_t& maxId) {
  if (!std::isfinite(value)) return;
  if (value > maxValue) {
    maxValue = value;
    maxId = id;
  }
  if (value < minValue) {
    minValue = value;
    minId = id;
  }
}

TPrincipalDirections::TPrincipalDirections(const TDisplayManager& displayManager,
                                           const plot::TColorManager& colorManager, plot::TPlotRecLinePieces& lines,
                                           double meshDiag, bool is3D)
    : FDisplayManager(displayManager), FColorManager(colorManager), FLines(lines), FMeshDiag(meshDiag), FIs3D(is3D) {}

// Returns how many entries were filled; the rest of both arrays is left untouched, so callers must
// not read beyond the count.
int TPrincipalDirections::GetPrincipalDirections(const results::TStrainRec& strain, const results::TStressRec& stress,
                                                 double p, TVrkPointRec (&directions)[3], double (&values)[3]) const {
  const TPrincipalQuantity quantity = ClassifyPrincipalQuantity(FDisplayManager.MainContourType());
  // Pore pressure has no principal axes of its own: it keeps these coordinate axes and zero
  // values, and p is added below, giving the same value along X, Y and Z.
  TVrkPointRec d[3] = {TVrkPointRec::UnitX(), TVrkPointRec::UnitY(), TVrkPointRec::UnitZ()};
  double lambda[3] = {0, 0, 0};
  switch (quantity.Source) {
    case TSource::psNone: return 0;
    case TSource::psStrain:
      strain.DeterminePrincipalDirections(d[0], d[1], d[2]);
      strain.DeterminePrincipalStrains(lambda[0], lambda[1], lambda[2]);
      break;
    case TSource::psStress:
      stress.DeterminePrincipalDirections(d[0], d[1], d[2]);
      stress.DeterminePrincipalStresses(lambda[0], lambda[1], lambda[2]);
      break;
    case TSource::psPorePressure: break;
  }
  const bool withP = quantity.AddPorePressure || quantity.Source == TSource::psPorePressure;
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    // Selected axes are packed to the front: direction 2 passes only k = 1, stores d[1] in entry 0
    // and returns 1. An effective value of -100 with p = -20 is stored as -120 when pressure is
    // added.
    if (quantity.Direction != 0 && quantity.Direction != k + 1) continue;
    directions[count] = d[k];
    values[count] = lambda[k] + (withP ? p : 0);
    ++count;
  }
  return count;
}

void TPrincipalDirections::DrawPrincipalDirections(const TVrkPointRec& point, const results::TStrainRec& strain,
                                                   const results::TStressRec& stress, double p) {
  TVrkPointRec directions[3];
  double values[3];
  const int count = GetPrincipalDirections(strain, stress, p, directions, values);
  for (int k = 0; k < count; ++k) DrawPrincipalDirection(point, directions[k], values[k]);
}

plot::TColorValue TPrincipalDirections::LineColor(double value) const {
  const plot::TPlotType plotType = FDisplayManager.PlotType();
  // The plot types without colour take one fixed colour per kind of quantity, whatever the value;
  // the others colour the line through the legend.
  if (plotType == plot::ptPrincipalDirectionsNoColour || plotType == plot::ptCenterPrincipalDirectionsNoColour ||
      plotType == plot::ptGridPrincipalBoxesNoColour) {
    const model::TContourType contourType = FDisplayManager.MainContourType();
    return FColorManager.GetColor(contourType == model::ctTemperature            ? kDirectionsColorTemperatures
                                  : model::IsGroundwaterContourType(contourType) ? kDirectionsColorWater
                                                                                 : kDirectionsColorIsolines);
  }
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  return legend.GetValueColor(value, legend.MakeLegendColor(0, 0));
}

void TPrincipalDirections::DrawPrincipalDirection(const TVrkPointRec& point, const TVrkPointRec& direction,
                                                  double value) {
  // Half the value goes to either side, centring the line on the point: h = 3 gives a line of
  // length 6. A negative value swaps the two ends. The length holds for a direction of unit
  // length.
  const double h = FDisplayManager.ScaleValue(0.5 * value);
  const TVrkPointRec p1 = Combine(point, 1, direction, h);
  const TVrkPointRec p2 = Combine(point, 1, direction, -h);
  const double length = std::abs(2 * h);
  const double minimum = FDisplayManager.ScaleValue(0.01 * FDisplayManager.MaxDisplayedValue());
  // Drops lines no longer than the scaled 1% of the largest displayed value and those reaching the
  // mesh diagonal. Written as a negation so that a NaN length is dropped too.
  if (!(minimum < length && length < FMeshDiag)) return;
  const plot::TColorValue color = LineColor(value);
  FLines.AddLine(p1, p2, color, nullptr);
  // Heads need a line more than ten times the minimum length: with a minimum of 1, a line of 6
  // stays plain and one of 12 gets heads.
  if (FIs3D || !(h > 0) || !(minimum < 0.1 * length)) return;
  // Arrow heads at both ends show a tensile value in a 2D model.
  TVrkPointRec n{direction.Y, -direction.X, 0};
  const double norm = std::hypot(n.X, n.Y);
  // A direction along Z has no perpendicular in the XY plane; leaving here avoids dividing by
  // zero, and the line itself is already added.
  if (norm == 0) return;
  n = TVrkPointRec::MultiplyBy(n, 0.025 * length / norm);
  // The base of a head lies 5% of the length in from its tip, and n reaches 2.5% to either side.
  // For a length of 100 that is 5 back and 2.5 sideways, with both heads pointing outwards.
  const TVrkPointRec q1 = Combine(p1, 0.95, p2, 0.05), q2 = Combine(p1, 0.05, p2, 0.95);
  FLines.AddLine(p1, Combine(q1, 1, n, 1), color, nullptr);
  FLines.AddLine(p1, Combine(q1, 1, n, -1), color, nullptr);
  FLines.AddLine(p2, Combine(q2, 1, n, 1), color, nullptr);
  FLines.AddLine(p2, Combine(q2, 1, n, -1), color, nullptr);
}

}  // namespace vrk::visualization
