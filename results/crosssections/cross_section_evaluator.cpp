/*
 * Turns the results at the nodes of one soil element into the value at a point of a cut through
 * it. Node values are gathered first, then weighted with the shape values of the point and held
 * within the fixed bounds of the quantity. Quantities that depend on the direction of the cut are
 * projected at each node from the stress or strain tensor; the others are read as stored. The
 * derived evaluators supply their own projections for 2D lines, free planes and centre-line
 * segments. Stresses and active pore pressures are kept after the first request, so an evaluator
 * serves one element and one state of the results.
 */
#include "results/crosssections/cross_section_evaluator.h"

#include <cmath>
#include <string>

#include "model/definitions/contour_type_tables.h"
#include "results/crosssections/cross_section_errors.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"

namespace vrk::results {

using geometry::TVrkPointRec;
using model::TContourType;

// ---- node results of a data model ----

double TDataModelNodeResults::NodeValue(TContourType contourType, model::TSoilElem& soilElem, model::TNode& node,
                                        std::int32_t paramIndex, bool smoothed) {
  return FDataModel.GetSoilNodeContourTypeData(contourType, &soilElem, &node, paramIndex, 0, smoothed);
}

// The tensor requested is ctSig, without the active pore pressure; total normal stresses add
// ctPActive separately.
TStressRec TDataModelNodeResults::NodeStress(model::TSoilElem& soilElem, model::TNode& node, bool smoothed) {
  return FDataModel.ResultData().GetSoilNodeContourTypeStressTensor(model::ctSig, &soilElem, &node, 0, 0, smoothed);
}

// The strain type selects the tensor: ctPEps, ctdEps or ctEps for the derived quantities of this
// unit.
TStrainRec TDataModelNodeResults::NodeStrain(TContourType strainType, model::TSoilElem& soilElem, model::TNode& node,
                                             bool smoothed) {
  return FDataModel.ResultData().GetSoilNodeContourTypeStrainTensor(strainType, &soilElem, &node, 0, 0, smoothed);
}

bool TDataModelNodeResults::IsResultFiltered(TContourType contourType, const model::TSoilElem& soilElem) const {
  return FResultFilter.IsResultFiltered(contourType, soilElem);
}

// Computes u.S.v for a symmetric tensor, so each shear component serves two matrix entries. With u
// = v = a unit normal it is the normal stress; with perpendicular unit vectors it is a shear
// stress. The vectors are not normalised here, so their lengths scale the result. For u = v =
// (0.6, 0.8, 0), Sxx = 100, Syy = 50 and Sxy = 10 it gives 36 + 32 + 9.6 = 77.6.
double StressBilinearForm(const TVrkPointRec& u, const TStressRec& s, const TVrkPointRec& v) {
  return u.X * v.X * s.Sxx + u.Y * v.Y * s.Syy + u.Z * v.Z * s.Szz + (u.X * v.Y + u.Y * v.X) * s.Sxy +
         (u.Y * v.Z + u.Z * v.Y) * s.Syz + (u.Z * v.X + u.X * v.Z) * s.Szx;
}

// ---- the base evaluator ----

TCrossSectionEvaluator::TCrossSectionEvaluator(ICrossSectionNodeResults& results, model::TSoilElem& soilElem,
                                               const TVrkPointRec& normal, bool useSmoothing)
    : FResults(results), FSoilElem(soilElem), FNormal(normal), FUseSmoothing(useSmoothing) {}

namespace {

bool IsAlwaysZeroOnCut(TContourType contourType) {
  switch (contourType) {
    case model::ctUndefined:
    case model::ctNone:
    case model::ctCUx:
    case model::ctCUy:
    case model::ctCUz:
    case model::ctCUtot: return true;
    default: return false;
  }
}

// The strain tensor a derived strain quantity projects.
TContourType StrainOfDerived(TContourType contourType) {
  switch (contourType) {
    case model::ctPhaseNormalStrain:
    case model::ctPhaseHorizontalShearStrain:
    case model::ctPhaseVerticalShearStrain:
    case model::ctPhaseShearStrain: return model::ctPEps;
    case model::ctIncrementalNormalStrain:
    case model::ctIncrementalHorizontalShearStrain:
    case model::ctIncrementalVerticalShearStrain:
    case model::ctIncrementalShearStrain: return model::ctdEps;
    case model::ctTotalNormalStrain:
    case model::ctTotalHorizontalShearStrain:
    case model::ctTotalVerticalShearStrain:
    case model::ctTotalShearStrain: return model::ctEps;
    // Doubles as the answer "not a derived strain", which IsEvaluatedContourType relies on.
    default: return model::ctUndefined;
  }
}

}  // namespace

// An empty result means that the quantity counts as zero throughout the element, which differs
// from an array of zeros: Interpolate, and with it the bounds, is then skipped. The parameter
// index matters only for quantities read as stored.
std::optional<TNodeValueArray> TCrossSectionEvaluator::NodeValuesFor(TContourType contourType,
                                                                     std::int32_t paramIndex) {
  if (IsAlwaysZeroOnCut(contourType) || FResults.IsResultFiltered(contourType, FSoilElem)) return std::nullopt;
  TNodeValueArray values{};
  if (IsEvaluatedContourType(contourType)) {
    CalculateNodeValues(values, contourType);
  } else {
    const model::TSoilElemNodes nodes = FSoilElem.Nodes();
    // Slots beyond the element's nodes keep the zero they were initialised with.
    const std::size_t count = std::min(nodes.size(), values.size());
    for (std::size_t i = 0; i < count; ++i)
      values[i] = FResults.NodeValue(contourType, FSoilElem, *nodes[i], paramIndex, FUseSmoothing);
  }
  return values;
}

double TCrossSectionEvaluator::Interpolate(TContourType contourType, const TNodeValueArray& nodeValues,
                                           const model::TShapeArray& shapeValues) const {
  const std::size_t count = std::min(FSoilElem.Nodes().size(), nodeValues.size());
  double value = 0;
  for (std::size_t i = 0; i < count; ++i) value += shapeValues[i] * nodeValues[i];
  // Has to precede the bounds: a NaN fails every comparison, so the negated tests below would turn
  // it into the minimum and hide it.
  if (!std::isfinite(value)) return value;
  const model::TContourTypeFixedBounds& bounds = model::GetContourTypeFixedBounds(contourType);
  // Shape values can be negative, so interpolation can leave the range of the node values. With
  // shape values -0.125, 0.375 and 0.75 and node values 10, 0 and 0 the sum is -1.25; a minimum of
  // 0 lifts it to 0.
  if (bounds.HasMinimum && !(value > bounds.Minimum)) value = bounds.Minimum;
  if (bounds.HasMaximum && !(value < bounds.Maximum)) value = bounds.Maximum;
  return value;
}

// Gathers the node values anew on each call. For several points in one element, a single
// NodeValuesFor followed by Interpolate per point gives the same values.
double TCrossSectionEvaluator::CalculateCrossSectionPointValue(TContourType contourType,
                                                               const model::TShapeArray& shapeValues,
                                                               std::int32_t paramIndex) {
  const std::optional<TNodeValueArray> values = NodeValuesFor(contourType, paramIndex);
  return values ? Interpolate(contourType, *values, shapeValues) : 0.0;
}

// Decides between projection and stored values in NodeValuesFor, so a type accepted here also
// needs a case in CalculateNodeValues; otherwise its values stay zero.
bool TCrossSectionEvaluator::IsEvaluatedContourType(TContourType contourType) const {
  switch (contourType) {
    case model::ctVerticalShearStress:
    case model::ctHorizontalShearStress:
    case model::ctEffNormalStress:
    case model::ctTotNormalStress:
    case model::ctTotShearStress: return true;
    default: return StrainOfDerived(contourType) != model::ctUndefined;
  }
}

void TCrossSectionEvaluator::CalculateNodeValues(TNodeValueArray& values, TContourType contourType) {
  values.fill(0);
  const int count = std::min<int>(NodeCount(), static_cast<int>(values.size()));
  const TContourType strain = StrainOfDerived(contourType);
  for (int i = 0; i < count; ++i) {
    double& v = values[static_cast<std::size_t>(i)];
    switch (contourType) {
      case model::ctVerticalShearStress: v = CalculateVerticalShearStress(i); break;
      case model::ctHorizontalShearStress: v = CalculateHorizontalShearStress(i); break;
      case model::ctEffNormalStress: v = CalculateEffNormalStress(i); break;
      // Pore pressure acts equally in all directions, so it adds in full to the normal stress of a
      // unit normal and leaves the shear stresses unchanged.
      case model::ctTotNormalStress: v = CalculateEffNormalStress(i) + ActivePorePressureAtNode(i); break;
      case model::ctTotShearStress: v = CalculateTotalShearStress(i); break;
      case model::ctPhaseNormalStrain:
      case model::ctIncrementalNormalStrain:
      case model::ctTotalNormalStrain: v = CalculateNormalStrain(strain, i); break;
      case model::ctPhaseHorizontalShearStrain:
      case model::ctIncrementalHorizontalShearStrain:
      case model::ctTotalHorizontalShearStrain: v = CalculateHorizontalShearStrain(strain, i); break;
      case model::ctPhaseVerticalShearStrain:
      case model::ctIncrementalVerticalShearStrain:
      case model::ctTotalVerticalShearStrain: v = CalculateVerticalShearStrain(strain, i); break;
      case model::ctPhaseShearStrain:
      case model::ctIncrementalShearStrain:
      case model::ctTotalShearStrain: v = CalculateShearStrain(strain, i); break;
      default: break;
    }
  }
}

// The z component of the stress vector on the cut. FNormal.Z does not enter, so the formula is
// meant for vertical planes, whose normal is horizontal.
double TCrossSectionEvaluator::CalculateVerticalShearStress(int node) {
  const TStressRec& s = StressAtNode(node);
  return FNormal.X * s.Szx + FNormal.Y * s.Syz;
}

// The shear stress along the horizontal direction (ny, -nx, 0). A normal along x gives -Sxy.
double TCrossSectionEvaluator::CalculateHorizontalShearStress(int node) {
  const TStressRec& s = StressAtNode(node);
  const double nx = FNormal.X, ny = FNormal.Y;
  return nx * ny * (s.Sxx - s.Syy) - (nx * nx - ny * ny) * s.Sxy;
}

double TCrossSectionEvaluator::CalculateEffNormalStress(int node) {
  const TStressRec& s = StressAtNode(node);
  const double nx = FNormal.X, ny = FNormal.Y;
  return nx * nx * s.Sxx + ny * ny * s.Syy + 2 * nx * ny * s.Sxy;
}

// Zero unless a derived evaluator defines the in-plane shear, as the 2D one does.
double TCrossSectionEvaluator::CalculateTotalShearStress(int) { return 0; }

double TCrossSectionEvaluator::CalculateShearStrain(TContourType, int) { return 0; }

// Gxy is the engineering shear strain, twice the tensor component, hence no factor 2 as in the
// stress formula.
double TCrossSectionEvaluator::CalculateNormalStrain(TContourType strainType, int node) {
  const TStrainRec e = StrainAtNode(strainType, node);
  const double nx = FNormal.X, ny = FNormal.Y;
  return nx * nx * e.Exx + ny * ny * e.Eyy + nx * ny * e.Gxy;
}

double TCrossSectionEvaluator::CalculateHorizontalShearStrain(TContourType strainType, int node) {
  const TStrainRec e = StrainAtNode(strainType, node);
  const double nx = FNormal.X, ny = FNormal.Y;
  return 2 * nx * ny * (e.Eyy - e.Exx) - (ny * ny - nx * nx) * e.Gxy;
}

double TCrossSectionEvaluator::CalculateVerticalShearStrain(TContourType strainType, int node) {
  const TStrainRec e = StrainAtNode(strainType, node);
  return -(FNormal.X * e.Gzx + FNormal.Y * e.Gyz);
}

// The first request loads all nodes, and the vector is not changed afterwards, so returned
// references stay valid as long as the evaluator. The filling is not synchronised: threads must
// not share an evaluator.
const TStressRec& TCrossSectionEvaluator::StressAtNode(int node) {
  if (FStress.empty()) {
    FStress.reserve(FSoilElem.Nodes().size());
    for (model::TNode* n : FSoilElem.Nodes()) FStress.push_back(FResults.NodeStress(FSoilElem, *n, FUseSmoothing));
  }
  return FStress.at(static_cast<std::size_t>(node));
}

double TCrossSectionEvaluator::ActivePorePressureAtNode(int node) {
  if (FPActive.empty()) {
    FPActive.reserve(FSoilElem.Nodes().size());
    for (model::TNode* n : FSoilElem.Nodes())
      FPActive.push_back(FResults.NodeValue(model::ctPActive, FSoilElem, *n, 0, FUseSmoothing));
  }
  return FPActive.at(static_cast<std::size_t>(node));
}

// Read afresh each time, because the strain type can differ between calls and a cache would need
// one set per type.
TStrainRec TCrossSectionEvaluator::StrainAtNode(TContourType strainType, int node) {
  return FResults.NodeStrain(strainType, FSoilElem, *FSoilElem.Nodes().at(static_cast<std::size_t>(node)),
                             FUseSmoothing);
}

// ---- 2D lines ----

double TCrossSectionEvaluator2D::CalculateTotalShearStress(int node) {
  // The shear stress along (-ny, nx): a normal along x gives +Sxy.
  const TStressRec& s = StressAtNode(node);
  const double nx = FNormal.X, ny = FNormal.Y;
  return -nx * ny * s.Sxx + nx * ny * s.Syy + (nx * nx - ny * ny) * s.Sxy;
}

double TCrossSectionEvaluator2D::CalculateShearStrain(TContourType strainType, int node) {
  const TStrainRec e = StrainAtNode(strainType, node);
  const double nx = FNormal.X, ny = FNormal.Y;
  return 2 * nx * ny * (e.Exx - e.Eyy) - (nx * nx - ny * ny) * e.Gxy;
}

// ---- free planes ----

double TCrossSectionEvaluatorGeneric::CalculateVerticalShearStress(int node) {
  // Uses the full normal, Z included, so the plane may be tilted; the shear directions come from
  // the local axes instead of the global ones.
  return StressBilinearForm(FNormal, StressAtNode(node), FLocalAxes.Axis1);
}

double TCrossSectionEvaluatorGeneric::CalculateHorizontalShearStress(int node) {
  return StressBilinearForm(FNormal, StressAtNode(node), FLocalAxes.Axis2);
}

double TCrossSectionEvaluatorGeneric::CalculateEffNormalStress(int node) {
  return StressAtNode(node).CalculateEffectiveNormalStress(FNormal);
}

// ---- centre-line segments ----

bool TCrossSectionEvaluator3DPlaneStructure::IsEvaluatedContourType(TContourType contourType) const {
  // These types are read here as components in the segment's axes 1, 2 and 3 instead of global x,
  // y and z. The list replaces that of the base evaluator.
  switch (contourType) {
    case model::ctSigxxT:
    case model::ctSigyyT:
    case model::ctSigxy:
    case model::ctSigyz:
    case model::ctSigzx: return true;
    default: return false;
  }
}

void TCrossSectionEvaluator3DPlaneStructure::CalculateNodeValues(TNodeValueArray& values, TContourType contourType) {
  values.fill(0);
  // The last switch branch below takes whatever is left as ctSigzx, so other types must be stopped
  // here.
  if (!IsEvaluatedContourType(contourType))
    throw ECrossSection("Fatal error: wrong contour type for TCrossSectionEvaluator3DPlaneStructure: " +
                        std::to_string(static_cast<int>(contourType)));
  const TLocalAxes& a = FLocalAxes;
  const int count = std::min<int>(NodeCount(), static_cast<int>(values.size()));
  for (int i = 0; i < count; ++i) {
    const TStressRec& s = StressAtNode(i);
    double& v = values[static_cast<std::size_t>(i)];
    switch (contourType) {
      case model::ctSigxxT: v = StressBilinearForm(a.Axis1, s, a.Axis1) + ActivePorePressureAtNode(i); break;
      case model::ctSigyyT: v = StressBilinearForm(a.Axis2, s, a.Axis2) + ActivePorePressureAtNode(i); break;
      case model::ctSigxy: v = StressBilinearForm(a.Axis1, s, a.Axis2); break;
      case model::ctSigyz: v = StressBilinearForm(a.Axis2, s, a.Axis3); break;
      default: v = StressBilinearForm(a.Axis3, s, a.Axis1); break;
    }
  }
}

}  // namespace vrk::results
