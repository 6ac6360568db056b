// The typed query entry points of the result store.
#include <cmath>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "results/fixed_bound_clamp.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_data.h"

namespace vrk::results {

using namespace vrk::model;

namespace {

// A shape weight that small adds nothing worth a query.
constexpr double kShapeWeightTolerance = 1e-10;
// The value at local coordinates of no element.
constexpr double kNoElementValue = 1e-100;

// A null pointer leaves the reporting mode as InitializeRecord set it. Otherwise the mode and the
// pointer are set together, since the mode selects reporting through a status flag and the pointer
// says which flag. Nothing here writes to the flag itself, so its starting value is the caller's
// business.
void UseErrorFlag(TDataQueryContext& context, bool* errorStatus) {
  if (errorStatus == nullptr) return;
  context.FErrorReportingMode = ermSetErrorStatus;
  context.SetErrorStatusPointer(errorStatus);
}

// Overwrites two fields of a context that InitializeRecord has already filled, so it must run
// after that call and before the provider is asked. The queries without a state parameter index
// skip it and keep the initial index.
void SetStateParameter(TDataQueryContext& context, std::int32_t stateParameterIndex, double noStateParameterDefault) {
  context.FStateParameterIndex = stateParameterIndex;
  context.FNoStateParameterDefaultResult = noStateParameterDefault;
}

// The value starts as the context's default and the provider overwrites it. A chain that leaves
// the value alone therefore yields FDefaultScalar and not an undefined number.
double AskScalar(TRootDataProvider& chain, const TDataQueryContext& context) {
  double value = context.FDefaultScalar;
  chain.GetScalarData(context, value);
  return value;
}

// The vector counterpart of AskScalar, with FDefaultVector as the answer when the chain writes
// nothing.
geometry::TVrkPointRec AskVector(TRootDataProvider& chain, const TDataQueryContext& context) {
  geometry::TVrkPointRec value = context.FDefaultVector;
  chain.GetVectorData(context, value);
  return value;
}

// The shape-weighted sum over the nodes of an element or structure whose
// weight counts.
template <class Nodes, class Ask, class V>
void SumOverNodes(const TShapeArray& shape, const Nodes& nodes, V& sum, Ask ask) {
  // The smaller size bounds the loop, so neither array is read past its end when the counts
  // differ. With 10 weights and 6 nodes the first 6 pairs are used and the other weights are
  // dropped silently.
  const std::size_t count = std::min(nodes.size(), shape.size());
  // Nodes with a negligible weight are not asked at all. At a corner with weights 1, 0, 0 this
  // means one query instead of three. It also keeps a NaN from a node that does not contribute out
  // of the sum, because 0 * NaN would be NaN. A weight that is itself NaN fails the comparison and
  // is skipped too.
  for (std::size_t i = 0; i < count; ++i)
    if (std::fabs(shape[i]) >= kShapeWeightTolerance) sum = sum + shape[i] * ask(nodes[i]);
}

}  // namespace

// Asks for one value for the element as a whole. No node, stress point, smoothing or state
// parameter is set, so those fields stay as InitializeRecord left them.
double TResultData::GetScalarData(TContourType contourType, TSoilElem* soilElem, bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, soilElem);
  UseErrorFlag(context, errorStatus);
  return AskScalar(TDataProviderRegistry::GetDataProviderFor(this, soilElem), context);
}

// Interpolates inside the element: the shape weights at (xi, eta, zeta) multiply the values that
// the node overload below returns. The state parameter, smoothing and error arguments are handed
// unchanged to each of those node queries.
double TResultData::GetScalarData(TContourType contourType, TSoilElem* soilElem, double xi, double eta, double zeta,
                                  std::int32_t stateParameterIndex, double noStateParameterDefault, bool smoothed,
                                  bool* errorStatus) {
  // Without an element there is nothing to interpolate. The tiny non-zero marker is returned and
  // errorStatus is not touched, so a caller has to recognise this case by the value.
  if (soilElem == nullptr) return kNoElementValue;
  double sum = 0;
  // Weights 0.25 and 0.75 with node values 100 and 200 give 25 + 150 = 175. The bounds are applied
  // once to the finished sum, because shape weights may be negative and can then carry the sum
  // outside the range of the node values. All node queries share the same error flag.
  SumOverNodes(soilElem->GetShapeArray(xi, eta, zeta), soilElem->Nodes(), sum, [&](TNode* node) {
    return GetScalarData(contourType, soilElem, node, stateParameterIndex, noStateParameterDefault, smoothed,
                         errorStatus);
  });
  // A NaN sum stays NaN (a missing node value is no bound value).
  return ClampToFixedBounds(contourType, sum);
}

// The basic node query, also used by the interpolating overload above. The context and the
// provider lookup get the same element and node, and must stay in step so that the chosen chain
// answers the question the context describes.
double TResultData::GetScalarData(TContourType contourType, TSoilElem* soilElem, TNode* node,
                                  std::int32_t stateParameterIndex, double noStateParameterDefault, bool smoothed,
                                  bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, soilElem, node);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  // The flag chooses between two smoothing modes. The scalar structure queries take a
  // TSmoothingType instead and can pass on any mode.
  context.FSmoothingType = smoothed ? stNormalSmoothing : stNoSmoothing;
  UseErrorFlag(context, errorStatus);
  return AskScalar(TDataProviderRegistry::GetDataProviderFor(this, soilElem, node), context);
}

// Fetches the whole stress tensor at a node in one provider call, with the same context set-up as
// the scalar node query. The result is passed back as the chain gives it, without a clamp to fixed
// bounds.
TStressRec TResultData::GetSoilNodeContourTypeStressTensor(TContourType contourType, TSoilElem* soilElem, TNode* node,
                                                           std::int32_t stateParameterIndex,
                                                           double noStateParameterDefault, bool smoothed,
                                                           bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, soilElem, node);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  context.FSmoothingType = smoothed ? stNormalSmoothing : stNoSmoothing;
  UseErrorFlag(context, errorStatus);
  // Preloaded for the same reason as in AskScalar: a chain that writes nothing leaves the default
  // tensor as the answer.
  TStressRec value = context.FDefaultStressTensor;
  TDataProviderRegistry::GetDataProviderFor(this, soilElem, node).GetStressTensorData(context, value);
  return value;
}

// The strain twin of the stress tensor query. It differs only in the default it starts from and
// the provider method it calls, so a change to the context set-up belongs in both.
TStrainRec TResultData::GetSoilNodeContourTypeStrainTensor(TContourType contourType, TSoilElem* soilElem, TNode* node,
                                                           std::int32_t stateParameterIndex,
                                                           double noStateParameterDefault, bool smoothed,
                                                           bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, soilElem, node);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  context.FSmoothingType = smoothed ? stNormalSmoothing : stNoSmoothing;
  UseErrorFlag(context, errorStatus);
  TStrainRec value = context.FDefaultStrainTensor;
  TDataProviderRegistry::GetDataProviderFor(this, soilElem, node).GetStrainTensorData(context, value);
  return value;
}

// The vector form of the soil node query. The unanswered case is covered by AskVector, which falls
// back to FDefaultVector.
geometry::TVrkPointRec TResultData::GetSoilNodeContourTypeVector(TContourType contourType, TSoilElem* soilElem,
                                                                 TNode* node, std::int32_t stateParameterIndex,
                                                                 double noStateParameterDefault, bool smoothed,
                                                                 bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, soilElem, node);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  context.FSmoothingType = smoothed ? stNormalSmoothing : stNoSmoothing;
  UseErrorFlag(context, errorStatus);
  return AskVector(TDataProviderRegistry::GetDataProviderFor(this, soilElem, node), context);
}

// The query at a stress point takes no smoothing argument, so FSmoothingType keeps its initial
// value.
double TResultData::GetScalarData(TContourType contourType, TSoilElem* soilElem, TStressPoint* stressPoint,
                                  std::int32_t stateParameterIndex, double noStateParameterDefault, bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, soilElem, stressPoint);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  UseErrorFlag(context, errorStatus);
  return AskScalar(TDataProviderRegistry::GetDataProviderFor(this, soilElem, stressPoint), context);
}

// Returns the full tensor that a principal quantity is derived from. The switch replaces the
// requested quantity by its parent: ctEps2 becomes ctEps, ctdEps2 becomes ctdEps, and the
// principal stresses listed become ctSig.
TTensor TResultData::GetSoilStressPointContourTypeTensor(TContourType contourType, TSoilElem* soilElem,
                                                         TStressPoint* stressPoint, std::int32_t stateParameterIndex,
                                                         double noStateParameterDefault, bool* errorStatus) {
  // The answer for quantities outside the switch. It is returned before any provider is asked, so
  // the error flag and the state parameter arguments have no effect in that case.
  TTensor identity{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Stays ctUndefined only when a stress case sets the flag below. The context is then built with
  // ctSig, so the undefined type never reaches a provider.
  TContourType strain = ctUndefined;
  bool stress = false;
  switch (contourType) {
    case ctEps1:
    case ctEps2:
    case ctEps3:
    case ctTotPrincipalStrain: strain = ctEps; break;
    case ctdEps1:
    case ctdEps2:
    case ctdEps3:
    case ctIncPrincipalStrain: strain = ctdEps; break;
    case ctPEps1:
    case ctPEps2:
    case ctPEps3:
    case ctPhasePrincipalStrain: strain = ctPEps; break;
    // Total and effective quantities share one branch and so get the same ctSig tensor. A pore
    // pressure adds equally to the three normal components, which leaves the principal directions
    // unchanged.
    case ctSigmaTotal1:
    case ctSigmaTotal2:
    case ctSigmaTotal3:
    case ctPrincipalTotalStress:
    case ctPrincipalEffectiveStress:
    case ctSigmaEffective1:
    case ctSigmaEffective2:
    case ctSigmaEffective3: stress = true; break;
    default: return identity;
  }
  // The context carries the substituted type, not the caller's contourType, because the providers
  // are asked for a tensor and not for one principal value.
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, stress ? ctSig : strain, soilElem, stressPoint);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  UseErrorFlag(context, errorStatus);
  TRootDataProvider& chain = TDataProviderRegistry::GetDataProviderFor(this, soilElem, stressPoint);
  if (stress) {
    TStressRec value = context.FDefaultStressTensor;
    chain.GetStressTensorData(context, value);
    return value.Tensor();
  }
  TStrainRec value = context.FDefaultStrainTensor;
  chain.GetStrainTensorData(context, value);
  return value.Tensor();
}

// Has two paths. The nine single principal strains are read straight from the strain buffers, and
// everything else goes through the provider chain. On the direct path soilElem, the state
// parameter arguments and errorStatus are not used.
geometry::TVrkPointRec TResultData::GetSoilStressPointContourTypeVector(TContourType contourType, TSoilElem* soilElem,
                                                                        TStressPoint* stressPoint,
                                                                        std::int32_t stateParameterIndex,
                                                                        double noStateParameterDefault,
                                                                        bool* errorStatus) {
  struct TPrincipalStrain {
    TContourType ContourType;
    TResultGroup Group;
    int Component;
  };
  // Each row ties a quantity to the strain group that holds it and to the principal component it
  // names. A further principal strain needs a row here, or it falls through to the provider chain.
  static constexpr TPrincipalStrain kPrincipalStrains[] = {
      {ctEps1, rgTotalStrains, 1},        {ctEps2, rgTotalStrains, 2},        {ctEps3, rgTotalStrains, 3},
      {ctdEps1, rgIncrementalStrains, 1}, {ctdEps2, rgIncrementalStrains, 2}, {ctdEps3, rgIncrementalStrains, 3},
      {ctPEps1, rgPhaseStrains, 1},       {ctPEps2, rgPhaseStrains, 2},       {ctPEps3, rgPhaseStrains, 3}};
  for (const TPrincipalStrain& p : kPrincipalStrains) {
    if (p.ContourType != contourType) continue;
    // The buffer is indexed by the stress point's ID, so stressPoint must not be null on this
    // path.
    const TStrainRec& strain = StrainBuffer(p.Group).StressPointStrain(stressPoint->ID());
    // The principal value is placed on the axis of its own number and the others stay zero. For
    // ctdEps2 with a value of 0.003 the result is {0, 0.003, 0}, taken from the incremental
    // strains.
    geometry::TVrkPointRec result{0, 0, 0};
    if (p.Component == 1)
      result.X = strain.Eps1();
    else if (p.Component == 2)
      result.Y = strain.Eps2();
    else
      result.Z = strain.Eps3();
    return result;
  }
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, soilElem, stressPoint);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  UseErrorFlag(context, errorStatus);
  return AskVector(TDataProviderRegistry::GetDataProviderFor(this, soilElem, stressPoint), context);
}

// A material point stands alone: neither the context nor the lookup involves an element.
double TResultData::GetScalarData(TContourType contourType, TMaterialPoint materialPoint,
                                  std::int32_t stateParameterIndex, double noStateParameterDefault, bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, materialPoint);
  SetStateParameter(context, stateParameterIndex, noStateParameterDefault);
  UseErrorFlag(context, errorStatus);
  return AskScalar(TDataProviderRegistry::GetDataProviderFor(this, materialPoint), context);
}

// Takes no state parameter index, so only the default result for a missing state parameter is set
// and the index keeps its initial value.
geometry::TVrkPointRec TResultData::GetSoilMaterialPointContourTypeVector(TContourType contourType,
                                                                          TMaterialPoint materialPoint,
                                                                          double noStateParameterDefault,
                                                                          bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, materialPoint);
  context.FNoStateParameterDefaultResult = noStateParameterDefault;
  UseErrorFlag(context, errorStatus);
  // Starts from a zero vector and not from FDefaultVector, so this query does not use AskVector. A
  // chain that writes nothing gives {0, 0, 0} here.
  geometry::TVrkPointRec value{0, 0, 0};
  TDataProviderRegistry::GetDataProviderFor(this, materialPoint).GetVectorData(context, value);
  return value;
}

// The structure counterpart of the whole-element soil query, again with just the error flag set on
// the context.
double TResultData::GetScalarData(TContourType contourType, TStructure* structure, bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, structure);
  UseErrorFlag(context, errorStatus);
  return AskScalar(TDataProviderRegistry::GetDataProviderFor(this, structure), context);
}

// Interpolates over the structure's nodes as the soil overload does, but returns the plain sum
// without clamping it to fixed bounds. A null structure gives the same marker value as a null soil
// element.
double TResultData::GetScalarData(TContourType contourType, TStructure* structure, double xi, double eta, double zeta,
                                  TSmoothingType smoothingType, bool* errorStatus) {
  if (structure == nullptr) return kNoElementValue;
  double sum = 0;
  SumOverNodes(structure->GetShapeArray(xi, eta, zeta), structure->Nodes(), sum,
               [&](TNode* node) { return GetScalarData(contourType, structure, node, smoothingType, errorStatus); });
  return sum;
}

// Answers one node of a structure and supplies the terms of the interpolating overload above. The
// smoothing mode is passed through as given.
double TResultData::GetScalarData(TContourType contourType, TStructure* structure, TNode* node,
                                  TSmoothingType smoothingType, bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, structure, node);
  context.FSmoothingType = smoothingType;
  UseErrorFlag(context, errorStatus);
  return AskScalar(TDataProviderRegistry::GetDataProviderFor(this, structure, node), context);
}

// Supplies the node vectors that GetStructureContourTypeVector weights and adds.
geometry::TVrkPointRec TResultData::GetStructureNodeContourTypeVector(TContourType contourType, TStructure* structure,
                                                                      TNode* node, bool smoothed, bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, structure, node);
  context.FSmoothingType = smoothed ? stNormalSmoothing : stNoSmoothing;
  UseErrorFlag(context, errorStatus);
  return AskVector(TDataProviderRegistry::GetDataProviderFor(this, structure, node), context);
}

geometry::TVrkPointRec TResultData::GetStructureContourTypeVector(TContourType contourType, TStructure* structure,
                                                                  double xi, double eta, double zeta, bool smoothed,
                                                                  bool* errorStatus) {
  geometry::TVrkPointRec sum{0, 0, 0};
  // A null structure gives a zero vector here, whereas the scalar overload returns its tiny marker
  // value.
  if (structure == nullptr) return sum;
  // The sum runs per component: weights 0.5 and 0.5 with {2, 0, 0} and {4, 0, 2} give {3, 0, 1}.
  SumOverNodes(structure->GetShapeArray(xi, eta, zeta), structure->Nodes(), sum, [&](TNode* node) {
    return GetStructureNodeContourTypeVector(contourType, structure, node, smoothed, errorStatus);
  });
  return sum;
}

// Neither smoothing nor a state parameter can be chosen for a structure's stress point, so both
// keep their initial settings.
double TResultData::GetScalarData(TContourType contourType, TStructure* structure, TStressPoint* stressPoint,
                                  bool* errorStatus) {
  TDataQueryContext context = TDataQueryContext::InitializeRecord(this, contourType, structure, stressPoint);
  UseErrorFlag(context, errorStatus);
  return AskScalar(TDataProviderRegistry::GetDataProviderFor(this, structure, stressPoint), context);
}

}  // namespace vrk::results
