/*
 * Computes stress, strain and soil strength measures from tensors and simpler quantities. The
 * three providers copy the query context with another contour type and put it to the root of the
 * provider chain, so each answer is built from others until a stored tensor is reached.
 * TElementNodeStressReader is a shortcut for effective stress measures at element nodes: it reads
 * the stress buffer directly, but only after checking that the chain would come to the same
 * result. Its callers must use the chain whenever it returns false.
 */
#include "results/providers/derived_soil_providers.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "results/buffers/stress_buffer.h"
#include "results/fixed_bound_clamp.h"
#include "results/providers/atomic_soil_providers.h"
#include "results/providers/derived_water_providers.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"

namespace vrk::results {

using namespace model;

// ---- stresses ----

bool TDerivedStressDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType contourType = context.FContourType;
  // Starts again at the front of the chain with another contour type. A case must never ask for
  // its own type in the same form, scalar or vector, or the query would not end.
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  const auto stress = [&] { return GetRootStressTensorData(context.CreateModifiedCopy(ctSig)); };
  const auto pActive = [&] { return root(ctPActive); };
  switch (contourType) {
    case ctSigxxE: value = stress().Sxx; return true;
    case ctSigyyE: value = stress().Syy; return true;
    case ctSigzzE: value = stress().Szz; return true;
    case ctSigxy: value = stress().Sxy; return true;
    case ctSigyz: value = stress().Syz; return true;
    case ctSigzx: value = stress().Szx; return true;
    // Total stress is the effective stress plus the active pore pressure: -100 and -20 give -120.
    // The shear components above have no pore pressure part and so no total counterpart.
    case ctSigxxT: value = root(ctSigxxE) + pActive(); return true;
    case ctSigyyT: value = root(ctSigyyE) + pActive(); return true;
    case ctSigzzT: value = root(ctSigzzE) + pActive(); return true;
    case ctMeanEffStress: value = stress().GetMeanEffectiveStress(); return true;
    case ctMeanTotStress: value = root(ctMeanEffStress) + pActive(); return true;
    case ctDeviatoricStress: value = stress().GetDeviatoricStress(); return true;
    case ctMobilizedShearStrength: value = stress().MobilizedShearStrength(); return true;
    case ctSigmaEffective1: value = stress().Sigma1(); return true;
    case ctSigmaEffective2: value = stress().Sigma2(); return true;
    case ctSigmaEffective3: value = stress().Sigma3(); return true;
    case ctSigmaTotal1: value = root(ctSigmaEffective1) + pActive(); return true;
    case ctSigmaTotal2: value = root(ctSigmaEffective2) + pActive(); return true;
    case ctSigmaTotal3: value = root(ctSigmaEffective3) + pActive(); return true;
    // Asks for the vector form of the same type. That form asks for three other scalar types, so
    // the two methods do not call each other in a circle.
    case ctPrincipalTotalStress:
    case ctPrincipalEffectiveStress: value = GetRootVectorData(context).GetVectorLength(); return true;
    // The active pore pressure enters the sum only; the three cases below it come from the
    // effective tensor alone.
    case ctSigmaTSum2: value = stress().GetSigmaTSum2(pActive()); return true;
    case ctSigmaTMin2: value = stress().GetSigmaTMin2(); return true;
    case ctSigmaTAngle: value = stress().GetSigmaAngle2D(); return true;
    case ctSigmaTRotation: value = stress().GetSigmaRotation(); return true;
    case ctSigmaESum2: value = stress().GetSigmaESum2(); return true;
    default: return TDerivedDataProvider::DoGetScalarData(context, value);
  }
}

bool TDerivedStressDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  // The zeros fill the unused axes. A second principal stress of -50 becomes (0, -50, 0): the axis
  // stands for the number of the principal stress, not for a direction in space.
  value = geometry::TVrkPointRec{0, 0, 0};
  switch (context.FContourType) {
    case ctSigmaTotal1:
    case ctSigmaEffective1: value.X = GetRootScalarData(context); return true;
    case ctSigmaTotal2:
    case ctSigmaEffective2: value.Y = GetRootScalarData(context); return true;
    case ctSigmaTotal3:
    case ctSigmaEffective3: value.Z = GetRootScalarData(context); return true;
    case ctPrincipalTotalStress: value = {root(ctSigmaTotal1), root(ctSigmaTotal2), root(ctSigmaTotal3)}; return true;
    case ctPrincipalEffectiveStress:
      value = {root(ctSigmaEffective1), root(ctSigmaEffective2), root(ctSigmaEffective3)};
      return true;
    default: return TDerivedDataProvider::DoGetVectorData(context, value);
  }
}

namespace {

// The quantities TElementNodeStressReader takes: those
// TDerivedStressDataProvider computes from the effective stress tensor
// alone.
bool IsEffectiveStressMeasure(TContourType contourType) {
  // Must agree with Measure. A type added here without a case there would fall into its last
  // default and come out as the third principal stress.
  switch (contourType) {
    case ctSigxxE:
    case ctSigyyE:
    case ctSigzzE:
    case ctSigxy:
    case ctSigyz:
    case ctSigzx:
    case ctMeanEffStress:
    case ctDeviatoricStress:
    case ctMobilizedShearStrength:
    case ctSigmaEffective1:
    case ctSigmaEffective2:
    case ctSigmaEffective3: return true;
    default: return false;
  }
}

}  // namespace

// Each early return leaves FStress unset, and Read and ReadElement then decline. The reader keeps
// pointers into the store and the bounds table, so both must outlive it.
TElementNodeStressReader::TElementNodeStressReader(const TResultData& store, const TRootDataProvider& chain,
                                                   TContourType contourType, bool smoothed)
    : FContourType(contourType), FSmoothed(smoothed) {
  if (!IsEffectiveStressMeasure(contourType)) return;
  // A quantity the step lacks has no value, which the chain answers.
  if (!store.IsContourTypePresent(contourType)) return;
  // The registry's soil-node chain up to the stress provider, of exactly
  // these classes: the first seven decline these quantities whatever the
  // element and node (the first answers only the tensor ctSig, from the
  // stress buffer), the eighth computes them from that tensor.
  const std::type_info* const expected[] = {
      &typeid(TAtomicSoilNodeDataProvider),      &typeid(TAtomicSoilDataProvider),
      &typeid(TDerivedPointDataProvider),        &typeid(TDerivedNodeDataProvider),
      &typeid(TDerivedDisplacementDataProvider), &typeid(TDerivedWaterDataProvider),
      &typeid(TDerivedFlowDataProvider),         &typeid(TDerivedStressDataProvider)};
  // The classes must match exactly, because a derived or inserted provider could answer one of
  // these quantities differently and the reader would bypass it.
  if (!chain.StartsWithExactly(expected)) return;
  // The first provider converts the tensor as the components of ctSigxxE.
  FConversion = store.UnitConversionOf(ctSigxxE, ResultGroupsOf(ctSigxxE));
  FBounds = &GetContourTypeFixedBounds(contourType);
  // Set last, since this pointer is what marks the reader as usable.
  FStress = &store.StressData();
}

bool TElementNodeStressReader::Read(const TSoilElem& soilElem, std::int32_t nodeID, double& value) const {
  if (FStress == nullptr) return false;
  // A failing lookup becomes false instead of an exception, and the value keeps what it held, so
  // the caller can still put the query to the chain.
  try {
    value = Measure(FStress->NodeStress(nodeID, soilElem, FSmoothed));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TElementNodeStressReader::ReadElement(const TSoilElem& soilElem, std::span<double> values) const {
  if (FStress == nullptr) return false;
  const TSoilElemNodes nodes = soilElem.Nodes();
  // There must be one slot per node, filled in the order of the element's nodes. Slots beyond that
  // are not touched.
  if (values.size() < nodes.size()) return false;
  constexpr std::size_t kMaxNodes = 32;
  // Smoothed values can be read one node at a time, so an element with more than 32 nodes is still
  // served. If a later node fails, the earlier slots have already been written.
  if (FSmoothed && nodes.size() > kMaxNodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i] == nullptr || !Read(soilElem, nodes[i]->ID(), values[i])) return false;
    return true;
  }
  // Unsmoothed values are fetched for the whole element into the fixed array below, so a larger
  // element is declined here.
  if (nodes.size() > kMaxNodes) return false;
  TStressRec tensors[kMaxNodes];
  const std::span element(tensors, nodes.size());
  try {
    if (FSmoothed) {
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i] == nullptr) return false;
        tensors[i] = FStress->NodeStress(nodes[i]->ID(), soilElem, true);
      }
    } else {
      // The element's values at once: its stress points are looked up once.
      FStress->GetElementNodeValues(soilElem, element);
    }
  } catch (const std::exception&) {
    return false;
  }
  // Reached once every tensor has been read. A failure on this path therefore leaves the caller's
  // values untouched.
  MeasureAll(element, values);
  return true;
}

void TElementNodeStressReader::MeasureAll(std::span<TStressRec> tensors, std::span<double> values) const {
  // Position of the wanted stress within each group of three results, counted from 0.
  std::size_t principal = 0;
  switch (FContourType) {
    case ctSigmaEffective1: principal = 0; break;
    case ctSigmaEffective2: principal = 1; break;
    case ctSigmaEffective3: principal = 2; break;
    default:
      for (std::size_t i = 0; i < tensors.size(); ++i) values[i] = Measure(tensors[i]);
      return;
  }
  // The principal stresses of all the element's tensors in one batch, with
  // the bits of one tensor at a time (TStressRec::Sigma1 and so on).
  static_assert(sizeof(TStressRec) == 6 * sizeof(double) && std::is_standard_layout_v<TStressRec>);
  constexpr std::size_t kMaxTensors = 32;
  // ReadElement passes at most 32 tensors. This guard keeps the fixed result array from
  // overflowing for a longer span, which is then handled one tensor at a time.
  if (tensors.size() > kMaxTensors) {
    for (std::size_t i = 0; i < tensors.size(); ++i) values[i] = Measure(tensors[i]);
    return;
  }
  // Converts the tensors in place, so the caller's array holds converted stresses afterwards and
  // must not be passed in a second time.
  for (TStressRec& s : tensors)
    for (double* component : {&s.Sxx, &s.Syy, &s.Szz, &s.Sxy, &s.Syz, &s.Szx})
      *component = FConversion.Apply(*component);
  double sigmas[3 * kMaxTensors];
  // The tensors are read as one run of doubles with a stride of 6, starting at the first Sxx; the
  // second tensor begins at offset 6. This needs the record layout that the assertion above
  // checks.
  PrincipalValuesOfTensors(&tensors.data()->Sxx, sizeof(TStressRec) / sizeof(double), tensors.size(), sigmas);
  // Three results per tensor: for the tensor at index 4 and the second principal stress the index
  // is 3 * 4 + 1 = 13.
  for (std::size_t i = 0; i < tensors.size(); ++i) values[i] = ClampToBounds(*FBounds, sigmas[3 * i + principal]);
}

// Takes the tensor by value, so the conversions below do not reach the caller's copy.
double TElementNodeStressReader::Measure(TStressRec s) const {
  double result = 0;
  switch (FContourType) {
    case ctSigxxE: result = FConversion.Apply(s.Sxx); break;
    case ctSigyyE: result = FConversion.Apply(s.Syy); break;
    case ctSigzzE: result = FConversion.Apply(s.Szz); break;
    case ctSigxy: result = FConversion.Apply(s.Sxy); break;
    case ctSigyz: result = FConversion.Apply(s.Syz); break;
    case ctSigzx: result = FConversion.Apply(s.Szx); break;
    default:
      // The components are converted before the measure is derived, in the order the chain
      // follows, where the first provider already hands out a converted tensor.
      for (double* component : {&s.Sxx, &s.Syy, &s.Szz, &s.Sxy, &s.Syz, &s.Szx})
        *component = FConversion.Apply(*component);
      switch (FContourType) {
        case ctMeanEffStress: result = s.GetMeanEffectiveStress(); break;
        case ctDeviatoricStress: result = s.GetDeviatoricStress(); break;
        case ctMobilizedShearStrength: result = s.MobilizedShearStrength(); break;
        case ctSigmaEffective1: result = s.Sigma1(); break;
        case ctSigmaEffective2: result = s.Sigma2(); break;
        default: result = s.Sigma3(); break;  // ctSigmaEffective3
      }
  }
  // The bounds apply to the finished measure, not to the tensor components it was derived from.
  return ClampToBounds(*FBounds, result);
}

// ---- strains ----

namespace {

// The measure of a strain quantity within its family (total, incremental,
// phase); kNoStrainMeasure for other quantities.
enum TStrainMeasure {
  smXX,
  smYY,
  smZZ,
  smXY,
  smYZ,
  smZX,
  smEps1,
  smEps2,
  smEps3,
  smVolumetric,
  smDeviatoric,
  smPrincipalVector,
  smSum2,
  smMin2,
  smAngle,
  smRotation,
  kNoStrainMeasure
};

TStrainMeasure StrainMeasureOf(TContourType contourType) {
  // The three labels of each case are the same measure in the three families: 25, 31 and 37 are
  // all smYY. The family is dropped here, and the scalar query recovers it from the contour type
  // when it picks the tensor.
  switch (static_cast<int>(contourType)) {
    case 24:
    case 30:
    case 36: return smXX;
    case 25:
    case 31:
    case 37: return smYY;
    case 26:
    case 32:
    case 38: return smZZ;
    case 27:
    case 33:
    case 39: return smXY;
    case 28:
    case 34:
    case 40: return smYZ;
    case 29:
    case 35:
    case 41: return smZX;
    case 42:
    case 45:
    case 48: return smEps1;
    case 43:
    case 46:
    case 49: return smEps2;
    case 44:
    case 47:
    case 50: return smEps3;
    case 66:
    case 61:
    case 51: return smVolumetric;
    case 62:
    case 57:
    case 52: return smDeviatoric;
    case 202:
    case 203:
    case 53: return smPrincipalVector;
    case 227:
    case 231:
    case 235: return smSum2;
    case 228:
    case 232:
    case 236: return smMin2;
    case 229:
    case 233:
    case 237: return smAngle;
    case 230:
    case 234:
    case 238: return smRotation;
    default: return kNoStrainMeasure;
  }
}

}  // namespace

bool TDerivedStrainDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TStrainMeasure measure = StrainMeasureOf(context.FContourType);
  if (measure == kNoStrainMeasure) return TDerivedDataProvider::DoGetScalarData(context, value);
  // Handled before the tensor is fetched, because this measure is the length of a vector that the
  // vector query assembles from three principal strains.
  if (measure == smPrincipalVector) {
    value = GetRootVectorData(context).GetVectorLength();
    return true;
  }
  // Maps the component back to the tensor of its own family, so an incremental component reads the
  // incremental tensor and a phase component the phase tensor.
  const TStrainRec e =
      GetRootStrainTensorData(context.CreateModifiedCopy(GetVectorContourTypeOfComponent(context.FContourType)));
  switch (measure) {
    case smXX: value = e.Exx; break;
    case smYY: value = e.Eyy; break;
    case smZZ: value = e.Ezz; break;
    case smXY: value = e.Gxy; break;
    case smYZ: value = e.Gyz; break;
    case smZX: value = e.Gzx; break;
    case smEps1: value = e.Eps1(); break;
    case smEps2: value = e.Eps2(); break;
    case smEps3: value = e.Eps3(); break;
    // The only measure here that depends on whether the project uses an updated mesh; the flag
    // must be passed on for the volume change to fit that mesh.
    case smVolumetric: value = e.VolumetricStrain(context.GetResultData().Project().IsUpdatedMesh()); break;
    case smDeviatoric: value = e.DeviatoricStrain(); break;
    case smSum2: value = e.GetEpsSum2(); break;
    case smMin2: value = e.GetEpsMin2(); break;
    case smAngle: value = e.GetAngle(); break;
    default: value = e.GetRotation(); break;  // smRotation
  }
  return true;
}

bool TDerivedStrainDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  const auto tensor = [&] {
    return GetRootStrainTensorData(context.CreateModifiedCopy(GetVectorContourTypeOfComponent(context.FContourType)));
  };
  value = geometry::TVrkPointRec{0, 0, 0};
  switch (context.FContourType) {
    // A single principal strain gives the vector from the tensor's Dir1, unlike the stresses
    // above, which put the value on one axis.
    case ctEps1:
    case ctdEps1:
    case ctPEps1: value = tensor().Dir1(); return true;
    case ctEps2:
    case ctdEps2:
    case ctPEps2: value = tensor().Dir2(); return true;
    case ctEps3:
    case ctdEps3:
    case ctPEps3: value = tensor().Dir3(); return true;
    // Here the axes hold the three principal strains in order. Each is a scalar query of its own,
    // which reads the tensor and does not return to this method.
    case ctTotPrincipalStrain: value = {root(ctEps1), root(ctEps2), root(ctEps3)}; return true;
    case ctIncPrincipalStrain: value = {root(ctdEps1), root(ctdEps2), root(ctdEps3)}; return true;
    case ctPhasePrincipalStrain: value = {root(ctPEps1), root(ctPEps2), root(ctPEps3)}; return true;
    default: return TDerivedDataProvider::DoGetVectorData(context, value);
  }
}

// ---- material measures ----

bool TDerivedSoilDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType contourType = context.FContourType;
  // Other types leave before the cluster and its material are looked up, so they do not depend on
  // either.
  switch (contourType) {
    case ctTotalShearStrength:
    case ctRelativeShearStress:
    case ctEquivalentIsotropicStress:
    case ctIsotropicOCR:
    case ctPhi:
    case ctVoidRatio: break;
    default: return TDerivedDataProvider::DoGetScalarData(context, value);
  }
  TResultData& store = context.GetResultData();
  const IProviderProject& project = ProviderProjectOf(store);
  const TMaterialProperties material = project.SoilMaterialProperties(context.GetCluster());
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  // Needs the total strain tensor and the initial void ratio of the material. Returning here
  // avoids asking for a stress tensor that it does not use.
  if (contourType == ctVoidRatio) {
    value = GetRootStrainTensorData(context.CreateModifiedCopy(ctEps))
                .GetVoidRatio(material.SoilPropInitialVoidRatio, store.Project().IsUpdatedMesh());
    return true;
  }
  const TStressRec stress = GetRootStressTensorData(context.CreateModifiedCopy(ctSig));
  const runtime::units::TUnitConverter& units = store.Project().PresentationUnitConverter();
  switch (contourType) {
    case ctTotalShearStrength:
    case ctRelativeShearStress: {
      const double sumMSF = project.StepInfo().SumMSF;
      // Height and position are asked for in these two cases alone, because the strength they
      // compute takes them as input; the other measures need no further queries for them.
      const double height = root(ctHeight);
      const geometry::TVrkPointRec position = GetRootVectorData(context.CreateModifiedCopy(ctXYZ));
      value = contourType == ctTotalShearStrength
                  ? stress.GetTauMax(material, sumMSF, height, position, store.ElasticZones())
                  : stress.GetRelativeShearStress(material, sumMSF, height, position, store.ElasticZones());
      break;
    }
    case ctEquivalentIsotropicStress:
      value = stress.GetEquivalentIsotropicStress(material, root(ctC), project.Is3D(), units);
      break;
    case ctIsotropicOCR:
      // Takes the same inputs as the equivalent isotropic stress above plus the preconsolidation
      // stress, which comes from its own query through the chain.
      value =
          stress.GetIsotropicOCR(material, root(ctC), root(ctIsotropicPreconsolidationStress), project.Is3D(), units);
      break;
    default: value = stress.GetMobilizedPhi(material); break;  // ctPhi
  }
  return true;
}

}  // namespace vrk::results
