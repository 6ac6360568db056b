/*
 * Answers point, displacement, flow and water quantities by asking the provider chain for more
 * basic ones and combining them. The vector families share one pattern: a static table tells which
 * component a quantity is, and two templates turn it into a scalar or a one-axis vector. The water
 * providers build on each other through the chain, from steady pressure with suction to steady,
 * total and active pressure, and on to head and suction. A separate reader takes node
 * displacements directly from the store's buffer, provided the chain would give the same answer.
 * Quantities that are not recognized go to the base class.
 */
#include "results/providers/derived_water_providers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "model/definitions/contour_type_tables.h"
#include "model/structures/structure_loads.h"
#include "results/fixed_bound_clamp.h"
#include "results/providers/atomic_soil_providers.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"

namespace vrk::results {

using namespace model;

namespace {

// The place of a quantity in a vector family: its X, Y or Z component, or
// the family's magnitude.
enum TComponent { cpX, cpY, cpZ, cpMagnitude, cpNone };

// Asked for every value a query reads: the lists become a table of every
// quantity's component (a quantity in several lists counts as the first's).
class TComponentFamilies {
 public:
  // The tables are namespace-scope constants, so an ordinal out of range throws during start-up
  // and ends the program before any query.
  TComponentFamilies(std::initializer_list<int> x, std::initializer_list<int> y, std::initializer_list<int> z,
                     std::initializer_list<int> magnitude) {
    FComponents.fill(cpNone);
    // Written in reverse order of precedence: X comes last and overwrites, which is how the first
    // list wins for a quantity named twice.
    const std::pair<TComponent, std::initializer_list<int>> lists[] = {
        {cpMagnitude, magnitude}, {cpZ, z}, {cpY, y}, {cpX, x}};
    for (const auto& [component, list] : lists)
      for (const int t : list) {
        if (t < 0 || static_cast<std::size_t>(t) >= kContourTypeCount)
          throw std::logic_error("component family: quantity " + std::to_string(t) + " out of range");
        FComponents[static_cast<std::size_t>(t)] = component;
      }
  }
  // An ordinal outside the table belongs to no family, so callers need no range check of their
  // own.
  TComponent Of(TContourType contourType) const {
    const int t = contourType;
    return t >= 0 && static_cast<std::size_t>(t) < kContourTypeCount ? FComponents[static_cast<std::size_t>(t)]
                                                                     : cpNone;
  }

 private:
  std::array<TComponent, kContourTypeCount> FComponents;
};

// Only the list a number stands in matters, not its position there. The vector a component belongs
// to comes from GetVectorContourTypeOfComponent, so a number added to the first three lists needs
// an entry there as well.
const TComponentFamilies kDisplacements{{4, 8, 14, 16, 20, 248, 433},
                                        {5, 9, 12, 17, 21, 249, 434},
                                        {6, 10, 13, 18, 22, 250, 435},
                                        {7, 11, 15, 19, 23, 251, 436}};
// Relative interface displacements have component vectors only.
const TComponentFamilies kRelativeDisplacements{{91, 95, 99}, {92, 96, 100}, {93, 97, 101}, {}};
// Without a magnitude list these quantities can only be cpX, cpY, cpZ or cpNone, which the point
// provider relies on when it tests for cpNone alone.
const TComponentFamilies kPoints{{1}, {2}, {3}, {}};
const TComponentFamilies kConnectivity{{191}, {192}, {193}, {194}};
const TComponentFamilies kFlows{{186, 317, 324, 327, 330, 651},
                                {187, 318, 325, 328, 331, 652},
                                {188, 319, 326, 329, 332, 653},
                                {185, 320, 323, 333, 446, 650}};
// The extremes as component vectors.
const TComponentFamilies kExtremes{{359, 362, 366, 369, 373, 376, 380, 383, 401, 404, 408, 411, 415, 418},
                                   {360, 363, 367, 370, 374, 377, 381, 384, 402, 405, 409, 412, 416, 419},
                                   {361, 364, 368, 371, 375, 378, 382, 385, 403, 406, 410, 413, 417, 420},
                                   {}};

// Whatever is not X or Y reads Z, so callers must have ruled out cpNone and cpMagnitude.
double ComponentOf(const geometry::TVrkPointRec& v, TComponent component) {
  return component == cpX ? v.X : component == cpY ? v.Y : v.Z;
}

geometry::TVrkPointRec ComponentVector(double c, TComponent component) {
  geometry::TVrkPointRec v{0, 0, 0};
  if (component == cpX)
    v.X = c;
  else if (component == cpY)
    v.Y = c;
  else
    v.Z = c;
  return v;
}

// The shared pattern of the component families: a component is the matching
// coordinate of the family's vector, the magnitude the length of the
// quantity's own vector. "rootVector" asks the provider's chain.
template <class RootVector>
bool FamilyScalar(const TComponentFamilies& family, const TDataQueryContext& context, RootVector rootVector,
                  double& value) {
  // Ordinal 5 is a Y displacement: the chain is asked for its family's vector and Y is returned.
  // Ordinal 7 is a magnitude, so the chain is asked for the vector of 7 itself and its length is
  // returned. On false the value is untouched, and the caller can try another family.
  const TComponent component = family.Of(context.FContourType);
  if (component == cpNone) return false;
  if (component == cpMagnitude)
    value = rootVector(context).GetVectorLength();
  else
    value = ComponentOf(rootVector(context.CreateModifiedCopy(GetVectorContourTypeOfComponent(context.FContourType))),
                        component);
  return true;
}

template <class RootVector>
bool FamilyVector(const TComponentFamilies& family, const TDataQueryContext& context, RootVector rootVector,
                  geometry::TVrkPointRec& value) {
  const TComponent component = family.Of(context.FContourType);
  // A magnitude is declined because its vector is the quantity itself, not something to derive
  // from another vector.
  if (component == cpNone || component == cpMagnitude) return false;
  const geometry::TVrkPointRec v =
      rootVector(context.CreateModifiedCopy(GetVectorContourTypeOfComponent(context.FContourType)));
  value = ComponentVector(ComponentOf(v, component), component);
  return true;
}

}  // namespace

// The templates are free functions and cannot call the provider's member, so each call hands them
// this closure over "this".
#define VRK_ROOT_VECTOR [this](const TDataQueryContext& c) { return GetRootVectorData(c); }

// ---- points ----

bool TDerivedPointDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  if (context.FContourType == ctHeight) {
    const bool is3D = ProviderProjectOf(context.GetResultData()).Is3D();
    // Height is measured along the vertical axis, which is Z in 3D and Y in 2D.
    value = GetRootScalarData(context.CreateModifiedCopy(is3D ? ctZ : ctY));
    return true;
  }
  if (FamilyScalar(kPoints, context, VRK_ROOT_VECTOR, value)) return true;
  return TDerivedDataProvider::DoGetScalarData(context, value);
}

bool TDerivedPointDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  const TComponent component = kPoints.Of(context.FContourType);
  if (component == cpNone) return TDerivedDataProvider::DoGetVectorData(context, value);
  // The result keeps one coordinate and zeroes the others: for the point (3, -5, 2) the Y quantity
  // gives (0, -5, 0).
  value = ComponentVector(ComponentOf(GetRootVectorData(context.CreateModifiedCopy(ctXYZ)), component), component);
  return true;
}

// ---- connectivity displacements ----

bool TDerivedNodeDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  if (FamilyScalar(kConnectivity, context, VRK_ROOT_VECTOR, value)) return true;
  return TDerivedDataProvider::DoGetScalarData(context, value);
}

bool TDerivedNodeDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  if (FamilyVector(kConnectivity, context, VRK_ROOT_VECTOR, value)) return true;
  return TDerivedDataProvider::DoGetVectorData(context, value);
}

// ---- displacements ----

bool TDerivedDisplacementDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const int t = context.FContourType;
  // Accelerations of the extreme groups in units of g.
  int fromType = 0;
  // In these groups the acceleration in length units lies seven ordinals before its counterpart in
  // g, so 422 is derived from 415. The two branches with a fixed source do not follow that
  // distance. A fromType of 0 means that the quantity is not one of these.
  if (t >= ctAgxMin && t <= ctAgtotMax)
    fromType = t - 7;
  else if (t == ctAgtotMin)
    fromType = ctAtotMin;
  else if (t >= 422 && t <= 428)
    fromType = t - 7;
  else if (t == 432)
    fromType = 431;
  if (fromType != 0) {
    // The division is by the step's own gravity, so both must be in the same units: 4.905 with a
    // gravity of 9.81 gives 0.5.
    value = GetRootScalarData(context.CreateModifiedCopy(static_cast<TContourType>(fromType))) /
            ProviderProjectOf(context.GetResultData()).StepInfo().Gravity;
    return true;
  }
  if (FamilyScalar(kDisplacements, context, VRK_ROOT_VECTOR, value)) return true;
  return TDerivedDataProvider::DoGetScalarData(context, value);
}

bool TDerivedDisplacementDataProvider::DoGetVectorData(const TDataQueryContext& context,
                                                       geometry::TVrkPointRec& value) {
  value = geometry::TVrkPointRec{0, 0, 0};
  if (context.FContourType == ctAgtot) {
    value = (1.0 / ProviderProjectOf(context.GetResultData()).StepInfo().Gravity) *
            GetRootVectorData(context.CreateModifiedCopy(ctAtot));
    return true;
  }
  if (FamilyVector(kDisplacements, context, VRK_ROOT_VECTOR, value)) return true;
  if (FamilyVector(kRelativeDisplacements, context, VRK_ROOT_VECTOR, value)) return true;
  const TComponent extreme = kExtremes.Of(context.FContourType);
  if (extreme != cpNone) {
    // An extreme is found per component, so there is no common vector to take it from; its own
    // scalar is placed on its axis. For 360, a Y extreme, -0.02 gives (0, -0.02, 0).
    value = ComponentVector(GetRootScalarData(context), extreme);
    return true;
  }
  return TDerivedDataProvider::DoGetVectorData(context, value);
}

// The fields are assigned only after all checks have passed, so an early return leaves the reader
// in its initial state and the chain has to answer.
TNodeDisplacementReader::TNodeDisplacementReader(const TResultData& store, const TRootDataProvider& chain,
                                                 TContourType contourType) {
  const int t = contourType;
  if (t < ctUx || t > ctAtot) return;
  // A quantity the step lacks has no value, which the chain answers.
  if (!store.IsContourTypePresent(contourType)) return;
  // The registry's soil-node chain, its first five providers of exactly
  // these classes: the first four decline these quantities whatever the
  // node, the fifth answers them from the vector the first one reads.
  const std::type_info* const expected[] = {&typeid(TAtomicSoilNodeDataProvider), &typeid(TAtomicSoilDataProvider),
                                            &typeid(TDerivedPointDataProvider), &typeid(TDerivedNodeDataProvider),
                                            &typeid(TDerivedDisplacementDataProvider)};
  // The match must be on exact classes: a derived class or another order could answer the quantity
  // differently, and the shortcut would then disagree with the chain.
  if (!chain.StartsWithExactly(expected)) return;
  const TComponent component = kDisplacements.Of(contourType);
  if (component == cpNone) return;
  // The magnitude is the length of the quantity's own vector, a component
  // the matching coordinate of its family's vector.
  const TContourType vectorType = component == cpMagnitude ? contourType : GetVectorContourTypeOfComponent(contourType);
  if (!store.HasVectorContourType(vectorType)) return;
  const std::vector<double>& values = store.GetVectorContourBuffer(vectorType).NodeBuffer();
  if (values.empty()) return;
  FComponent = component == cpX ? 0 : component == cpY ? 1 : component == cpZ ? 2 : 3;
  // The conversion belongs to the vector, since that is what the buffer holds, while the bounds
  // belong to the quantity asked for. For a component these are two different types.
  FConversion = store.UnitConversionOf(vectorType, ResultGroupsOf(vectorType));
  FBounds = &GetContourTypeFixedBounds(contourType);
  // A bare pointer into the store's buffer: the reader is valid only as long as the store lives
  // and that buffer is neither resized nor replaced.
  FValues = values.data();
  FSize = static_cast<std::int64_t>(values.size());
}

// ---- flows ----

bool TDerivedFlowDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  if (FamilyScalar(kFlows, context, VRK_ROOT_VECTOR, value)) return true;
  return TDerivedDataProvider::DoGetScalarData(context, value);
}

bool TDerivedFlowDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  if (FamilyVector(kFlows, context, VRK_ROOT_VECTOR, value)) return true;
  return TDerivedDataProvider::DoGetVectorData(context, value);
}

#undef VRK_ROOT_VECTOR

// ---- water ----

geometry::TVrkPointRec TDerivedWaterDataProvider::GetGravityDirection(const TProviderStepInfo& step, bool is3D) {
  // A NaN in X marks a step without pseudo-static acceleration, and the whole vector then counts
  // as zero. The acceleration is in units of g and acts against the direction returned: in 2D,
  // (0.75, 0, 0) gives (-0.75, -1, 0).
  geometry::TVrkPointRec a = step.PseudoStaticAcceleration;
  if (std::isnan(a.X)) a = geometry::TVrkPointRec{0, 0, 0};
  if (is3D) return {-a.X, -a.Y, -1 - a.Z};
  return {-a.X, -1 - a.Y, 0};
}

double TDerivedWaterDataProvider::GetWeightFactor(const TProviderStepInfo& step,
                                                  const geometry::TVrkPointRec& direction) {
  const double length = direction.GetVectorLength();
  // Inclined gravity is also stronger: the direction (-0.75, -1, 0) has length 1.25, which
  // multiplies SumMWeight. A zero direction counts as length 1, so the weight does not vanish.
  return step.SumMWeight * (length == 0 ? 1.0 : length);
}

double TDerivedWaterDataProvider::GetElevation(const geometry::TVrkPointRec& position,
                                               const geometry::TVrkPointRec& direction) {
  double length = direction.GetVectorLength();
  if (length == 0) length = 1.0;
  // The elevation is the position projected on the reverse of gravity. For the direction (0, -1,
  // 0) the point (4, 7, 0) lies at 7; a zero direction gives 0 for every point.
  return geometry::TVrkPointRec::Dot(position, -1.0 * direction) / length;
}

bool TDerivedWaterDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  // Called only by the cases that need it, so the other quantities do not touch the step data.
  const auto step = [&] { return ProviderProjectOf(context.GetResultData()).StepInfo(); };
  const auto weight = [&](const TProviderStepInfo& info) {
    return GetWeightFactor(info, GetGravityDirection(info, ProviderProjectOf(context.GetResultData()).Is3D()));
  };
  switch (context.FContourType) {
    case ctPWater: value = root(ctPSteady) + root(ctPExcess); return true;
    case ctPActive: value = root(ctEffSaturationAsRatio) * root(ctPWater); return true;
    case ctPSteady: {
      const TProviderStepInfo info = step();
      double pressure = root(ctPSteadyWithSuction);
      // The cutoff limits tension, which is positive, and comes before the weight: pressure 30
      // with cutoff 10 and weight 1.25 gives 12.5, while -50 passes the cutoff and gives -62.5.
      // NaN is tested first because std::min(pressure, NaN) would return the pressure as if there
      // were no cutoff.
      if (info.UseTensionCutoff)
        pressure = std::isnan(pressure) || std::isnan(info.TensionCutoffValue)
                       ? std::nan("")
                       : std::min(pressure, info.TensionCutoffValue);
      value = weight(info) * pressure;
      return true;
    }
    case ctGWHead: {
      const TProviderStepInfo info = step();
      const geometry::TVrkPointRec direction =
          GetGravityDirection(info, ProviderProjectOf(context.GetResultData()).Is3D());
      const double elevation = GetElevation(GetRootVectorData(context.CreateModifiedCopy(ctXYZ)), direction);
      // Pressure is negative in compression, so subtracting it raises the head: elevation 5,
      // pressure -20, WWater 10 and factor 1 give 7. The factor matches the weight already applied
      // to the steady pressure, so that part cancels.
      value = elevation - root(ctPWater) / (info.WWater * GetWeightFactor(info, direction));
      return true;
    }
    case ctSuction: {
      const double pressure = root(ctPWater);
      // std::max(0.0, NaN) returns 0.0, so the test keeps a missing pressure from being reported
      // as zero suction.
      value = std::isnan(pressure) ? pressure : std::max(0.0, pressure);
      return true;
    }
    case ctEffSaturationAsPercentage: value = 100.0 * root(ctEffSaturationAsRatio); return true;
    case ctEffSuction: value = root(ctEffSaturationAsRatio) * root(ctSuction); return true;
    case ctIceSaturationAsPercentage: value = 100.0 * root(ctIceSaturationAsRatio); return true;
    case ctPorePressureRatio: {
      const double sigma10 = root(ctSig1_0);
      // A vanishing initial stress answers 0 instead of an unbounded ratio.
      value = std::fabs(sigma10) < 1e-12 ? 0.0 : root(ctPExcess) / sigma10;
      return true;
    }
    default: return TDerivedDataProvider::DoGetScalarData(context, value);
  }
}

bool TDerivedStructureWaterDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const int t = context.FContourType;
  const auto rootVector = [&](TContourType type) { return GetRootVectorData(context.CreateModifiedCopy(type)); };
  switch (t) {
    case ctWaterLoad:
    case ctWaterLoadRaw: value = GetRootVectorData(context).GetVectorLength(); return true;
    case 277:
    case 278:
    case 279:
    case 450:
    case 451:
    case 452: {
      // The two groups differ only in their source vector: 278 is Y of ctWaterLoad, 451 is Y of
      // ctWaterLoadRaw.
      const geometry::TVrkPointRec v = rootVector(t <= 279 ? ctWaterLoad : ctWaterLoadRaw);
      const int component = t <= 279 ? t - 277 : t - 450;
      value = component == 0 ? v.X : component == 1 ? v.Y : v.Z;
      return true;
    }
    case ctPWater: {
      const TStructure& structure = context.GetStructure();
      const geometry::TVrkPointRec raw = rootVector(ctWaterLoadRaw);
      // On a water load the pressure comes from the load vector, not from the sum of steady and
      // excess pressure in the base class. A 2D line load always counts as compression.
      double sign = -1.0;
      if (dynamic_cast<const TStructureWDistLoad2d*>(&structure) == nullptr) {
        const auto* load = dynamic_cast<const TStructureWDistLoad*>(&structure);
        const double dot = load != nullptr ? geometry::TVrkPointRec::Dot(load->GetNormal(), raw) : 0.0;
        // For a surface load the normal decides the sign: raw load (0, 0, -12) against normal (0,
        // 0, 1) gives -12. A load perpendicular to the normal, or a structure that is neither kind
        // of load, gives 0.
        sign = dot > 0 ? 1.0 : dot < 0 ? -1.0 : 0.0;
      }
      value = sign * raw.GetVectorLength();
      return true;
    }
    default: return TDerivedWaterDataProvider::DoGetScalarData(context, value);
  }
}

bool TDerivedVectorFromScalarDataProvider::DoGetVectorData(const TDataQueryContext& context,
                                                           geometry::TVrkPointRec& value) {
  const double s = GetRootScalarData(context);
  // The scalar is repeated on all three axes, so -5 gives (-5, -5, -5). The length of this vector
  // is not the size of the scalar, and no vector query is declined here.
  value = geometry::TVrkPointRec{s, s, s};
  return true;
}

}  // namespace vrk::results
