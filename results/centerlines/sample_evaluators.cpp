/*
 * Turns a secondary cross section into one force or moment in two steps: the cut is filled with a
 * fixed list of stress values, then one of them is integrated. The contour type picks the value
 * index and the kind of integral. The base classes hold this sequence, while the three concrete
 * classes supply the value list, the supported types and the integral. The value lists and the
 * indices in the Integrate methods depend on each other and have to be changed together.
 */
#include "results/centerlines/sample_evaluators.h"

#include <algorithm>
#include <array>
#include <string>

#include "results/centerlines/structural_forces.h"
#include "results/crosssections/cross_section_errors.h"

namespace vrk::results {

using model::TContourType;

namespace {

// The index is a position in the evaluator's value list, not a contour type. It is captured by
// copy because the sampler outlives this call.
TFunctionSampler ValueSampler(int index) {
  return [index](const TCrossSectionSoilElemPoint& point) { return point.GetValue(index); };
}

// The array size is a template parameter so that the tables of different length share one search.
template <std::size_t N>
bool Contains(const std::array<TContourType, N>& types, TContourType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The order of the value tables is binding: ValueSampler(1) in the 2D evaluator reads
// ctTotShearStress because it stands second here. The tables have static storage, so the spans
// handed out over them stay valid.
constexpr std::array<TContourType, 2> kValues2D = {model::ctTotNormalStress, model::ctTotShearStress};
// The type tables, unlike the value tables, serve only as sets for the support check, so their
// order is free.
constexpr std::array<TContourType, 3> kTypes2D = {model::ct2DNx, model::ct2DQ, model::ct2DM};
constexpr std::array<TContourType, 3> kValues3D = {model::ctTotNormalStress, model::ctVerticalShearStress,
                                                   model::ctHorizontalShearStress};
constexpr std::array<TContourType, 5> kTypes3D = {model::ctLinearStructureN, model::ctLinearStructureM2,
                                                  model::ctLinearStructureM3, model::ctPlaneStructureQ23,
                                                  model::ctPlaneStructureQ13};
// Five values feed the eight types below, since the three moments reuse the values 0 to 2 of the
// forces.
constexpr std::array<TContourType, 5> kValues3DPlane = {model::ctSigxxT, model::ctSigyyT, model::ctSigxy,
                                                        model::ctSigzx, model::ctSigyz};
constexpr std::array<TContourType, 8> kTypes3DPlane = {
    model::ctPlaneStructureN11, model::ctPlaneStructureN22, model::ctPlaneStructureQ12, model::ctPlaneStructureQ23,
    model::ctPlaneStructureQ13, model::ctPlaneStructureM11, model::ctPlaneStructureM22, model::ctPlaneStructureM12};

// The numeric value of the enumerator, for the error texts.
std::string Ordinal(TContourType type) { return std::to_string(static_cast<int>(type)); }

}  // namespace

void TSampleEvaluator::SetContourType(TContourType contourType) {
  // The check runs before the assignment, so a refused type leaves the evaluator usable with its
  // former one. It is virtual and asks the concrete class's table.
  if (!IsSupportedContourType(contourType))
    throw ECrossSection("Contour type provided is not supported " + Ordinal(contourType));
  FContourType = contourType;
}

double TSampleEvaluator::Evaluate(const TCrossSectionSoilElemPoint& point, const TLocalAxes& localAxes,
                                  TBaseCrossSection& secondaryCrossSection) const {
  // The values must be in the cut before EvaluatePoint integrates them. A caller that uses the two
  // steps separately has to keep this order.
  PrepareCrossSection(point, secondaryCrossSection);
  return EvaluatePoint(point, localAxes, secondaryCrossSection);
}

void TSampleEvaluatorCenterLine::PrepareCrossSection(const TCrossSectionSoilElemPoint&,
                                                     TBaseCrossSection& secondaryCrossSection) const {
  // The point is not needed here, as the values are computed for the whole cut. The list does not
  // depend on FContourType, so switching between supported types asks for the same values.
  secondaryCrossSection.CalculateValuesForCrossSectionSoilElemList(GetEvaluatedContourTypes(), UseSmoothing(), 0);
}

double TSampleEvaluatorCenterLine::EvaluatePoint(const TCrossSectionSoilElemPoint& point, const TLocalAxes& localAxes,
                                                 TBaseCrossSection& secondaryCrossSection) const {
  // The point's coordinate becomes the reference point of the moments; the force integrals ignore
  // both arguments.
  return Integrate(secondaryCrossSection, TSampleArguments{point.Coord(), localAxes});
}

void TSampleEvaluatorCenterLine::PrepareResultData() const {
  // Without a project nothing is loaded, and the results have to be present already.
  if (FProject != nullptr) FProject->PrepareResultData(GetEvaluatedContourTypes());
}

bool TSampleEvaluatorCenterLine2D::IsSupportedContourType(TContourType contourType) const {
  return Contains(kTypes2D, contourType);
}

std::span<const TContourType> TSampleEvaluatorCenterLine2D::GetEvaluatedContourTypes() const { return kValues2D; }

double TSampleEvaluatorCenterLine2D::Integrate(TBaseCrossSection& section, const TSampleArguments& arguments) const {
  // The axial force and the moment both integrate value 0, the normal stress; the moment also
  // weights it with its distance from the centre-line point. The default branch is reached when no
  // type has been set yet.
  switch (FContourType) {
    case model::ct2DNx: return section.IntegrateLineValuesForce(ValueSampler(0));
    case model::ct2DQ: return section.IntegrateLineValuesForce(ValueSampler(1));
    case model::ct2DM: return section.IntegrateLineValuesMoment(arguments.Point, ValueSampler(0));
    default: throw ECrossSection("ContourType not supported: " + Ordinal(FContourType));
  }
}

TSampleEvaluatorCenterLine3D::TSampleEvaluatorCenterLine3D(IStructuralForcesProject* project, bool useSmoothing)
    : TSampleEvaluatorCenterLine(project, useSmoothing) {
  // Gives the evaluator a valid type from the start, so Integrate works without a prior
  // SetContourType. The type has to be in kTypes3D.
  FContourType = model::ctLinearStructureN;
}

bool TSampleEvaluatorCenterLine3D::IsSupportedContourType(TContourType contourType) const {
  return Contains(kTypes3D, contourType);
}

std::span<const TContourType> TSampleEvaluatorCenterLine3D::GetEvaluatedContourTypes() const { return kValues3D; }

double TSampleEvaluatorCenterLine3D::Integrate(TBaseCrossSection& section, const TSampleArguments& arguments) const {
  // The index follows kValues3D, not kTypes3D: ctPlaneStructureQ23 reads value 2,
  // ctHorizontalShearStress, although it comes before Q13 in the type table.
  switch (FContourType) {
    case model::ctLinearStructureN: return section.IntegratePlaneValuesForce(ValueSampler(0));
    case model::ctPlaneStructureQ13: return section.IntegratePlaneValuesForce(ValueSampler(1));
    case model::ctPlaneStructureQ23: return section.IntegratePlaneValuesForce(ValueSampler(2));
    case model::ctLinearStructureM2:
      // Both moments use the same normal stress and the same reference point; the axis passed in
      // is all that tells M2 from M3.
      return section.IntegratePlaneValuesMoment(arguments.Point, arguments.Axes.Axis2, ValueSampler(0));
    case model::ctLinearStructureM3:
      return section.IntegratePlaneValuesMoment(arguments.Point, arguments.Axes.Axis3, ValueSampler(0));
    default: throw ECrossSection("ContourType not supported: " + Ordinal(FContourType));
  }
}

TSampleEvaluatorCenterLine3DCrossSection::TSampleEvaluatorCenterLine3DCrossSection(IStructuralForcesProject* project,
                                                                                   bool useSmoothing)
    : TSampleEvaluatorCenterLine(project, useSmoothing) {
  // The start type has to be one of kTypes3DPlane, because this assignment bypasses the check in
  // SetContourType.
  FContourType = model::ctPlaneStructureN11;
}

bool TSampleEvaluatorCenterLine3DCrossSection::IsSupportedContourType(TContourType contourType) const {
  return Contains(kTypes3DPlane, contourType);
}

std::span<const TContourType> TSampleEvaluatorCenterLine3DCrossSection::GetEvaluatedContourTypes() const {
  return kValues3DPlane;
}

double TSampleEvaluatorCenterLine3DCrossSection::Integrate(TBaseCrossSection& section,
                                                           const TSampleArguments& arguments) const {
  // Each moment takes the same value as its force counterpart: M11 and N11 read value 0, M22 and
  // N22 value 1, M12 and Q12 value 2. Q13 and Q23 have no moment.
  switch (FContourType) {
    case model::ctPlaneStructureN11: return section.IntegrateLineValuesForce(ValueSampler(0));
    case model::ctPlaneStructureN22: return section.IntegrateLineValuesForce(ValueSampler(1));
    case model::ctPlaneStructureQ12: return section.IntegrateLineValuesForce(ValueSampler(2));
    case model::ctPlaneStructureQ13: return section.IntegrateLineValuesForce(ValueSampler(3));
    case model::ctPlaneStructureQ23: return section.IntegrateLineValuesForce(ValueSampler(4));
    case model::ctPlaneStructureM11: return section.IntegrateLineValuesMoment(arguments.Point, ValueSampler(0));
    case model::ctPlaneStructureM22: return section.IntegrateLineValuesMoment(arguments.Point, ValueSampler(1));
    case model::ctPlaneStructureM12: return section.IntegrateLineValuesMoment(arguments.Point, ValueSampler(2));
    // Every entry of kTypes3DPlane has a case above, so a type accepted by SetContourType does not
    // get here. A type added to the table without a case would be accepted first and fail only
    // during evaluation.
    default: throw ECrossSection("Fatal error: contour type not supported: " + Ordinal(FContourType));
  }
}

}  // namespace vrk::results
