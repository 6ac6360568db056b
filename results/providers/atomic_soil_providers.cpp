/*
 * Answers queries for soil results by looking at the contour type in a TDataQueryContext and
 * reading the matching buffer of the loaded step or the matching mesh entity. An override either
 * answers and returns true or hands the query to its base class, so a query moves from the
 * soil-specific provider to the general node or stress-point provider and then to
 * TAtomicDataProvider. Soil nodes and soil stress points share one reader, ReadSoilScalar, which
 * works through a small access object that knows how to fetch a value at its kind of place.
 * Entities are fetched from the context as late as possible, because a quantity that is passed on
 * must not fail over an entity it does not use. NaN stands for a quantity that the material or
 * cluster does not have, and is still an answer.
 */
#include "results/providers/atomic_soil_providers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/definitions/contour_type_tables.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/no_value.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"
#include "runtime/errors.h"

namespace vrk::results {

using namespace model;

namespace {

// Selects the determinant formula for ctVolume and ctArea. An element of any other type is handled
// there as a triangle, so a new solid element type must be added here as well.
bool IsTetrahedron(const TSoilElem& soilElem) {
  const TSoilElemType type = soilElem.SoilElemType();
  return type == set3DTetra10Nodes || type == set3DTetra4Nodes;
}

// The stored values at the context's node of its element, fetched when
// read so that quantities passed on need no entity.
class TNodeAccess {
 public:
  // Keeps only a reference, so the object must not outlive the context. Constructing it fetches no
  // node or element, which lets callers create it before they know whether the quantity is theirs.
  explicit TNodeAccess(const TDataQueryContext& context) : FContext(context) {}
  template <class Buffer>
  double Value(const Buffer& buffer) const {
    // The element goes along with the node ID because a node can belong to several elements, and
    // the value asked for is the one seen from this element, smoothed or not as the context says.
    return buffer.NodeValue(FContext.GetNode().ID(), FContext.GetSoilElem(), FContext.IsSmoothed());
  }
  // The index is not checked here. Both callers first compare it with the state parameter count of
  // the cluster.
  double StateParameter(int index) const {
    return FContext.GetResultData().StateParamData().NodeValue(FContext.GetNode().ID(), index, FContext.GetSoilElem(),
                                                               FContext.IsSmoothed());
  }

 private:
  const TDataQueryContext& FContext;
};

// The stored values at the context's stress point.
class TStressPointAccess {
 public:
  explicit TStressPointAccess(const TDataQueryContext& context) : FContext(context) {}
  template <class Buffer>
  double Value(const Buffer& buffer) const {
    // The stress point ID alone finds the value, so unlike at a node no element is fetched and the
    // smoothing flag plays no part.
    return buffer.StressPointValue(FContext.GetStressPoint().ID());
  }
  double StateParameter(int index) const {
    return FContext.GetResultData().StateParamData().StressPointValue(FContext.GetStressPoint().ID(), index);
  }

 private:
  const TDataQueryContext& FContext;
};

// The state parameter "index" of the element's cluster; NaN when the
// cluster has no such parameter.
template <class Access>
double StateParameter(const Access& access, const TCluster& cluster, int index) {
  // Valid indices run from 0 to the count minus 1. With a count of 8, index 7 is read and index 9
  // gives NaN without touching the buffer.
  if (index < 0 || index >= cluster.StateParameterCount()) return kNaN;
  return access.StateParameter(index);
}

// Gives the place of an HSsmall quantity among the state parameters. For ctCurrentStiff this is 6
// in a 3D model and 6 + 2 = 8 in a 2D one. The default branch takes whatever is not listed as
// ctMinRelStiff, so callers must pass only the eight types grouped in ReadSoilScalar.
int HsSmallIndex(TContourType contourType, bool is3D) {
  int index3D = 0;
  switch (contourType) {
    case ctStrainHistory_xx: index3D = 0; break;
    case ctStrainHistory_yy: index3D = 1; break;
    case ctStrainHistory_zz: index3D = 2; break;
    case ctStrainHistory_xy: index3D = 3; break;
    case ctStrainHistory_yz: index3D = 4; break;
    case ctStrainHistory_zx: index3D = 5; break;
    case ctCurrentStiff: index3D = 6; break;
    default: index3D = 7; break;  // ctMinRelStiff
  }
  // A 2D model keeps two more strain-history entries in front.
  return is3D ? index3D : index3D + 2;
}

// The order follows the stored layout, not the order of the cases. Index 2 is missing here because
// ctE reads it directly for concrete. An unlisted type would silently get index 13, so a type
// added to the concrete group in ReadSoilScalar needs its own case here.
int ConcreteIndex(TContourType contourType) {
  switch (contourType) {
    case ctDeltaT: return 1;
    case ctFc: return 3;
    case ctFcy: return 7;
    case ctUtilFC: return 14;
    case ctUtilFT: return 15;
    case ctHc: return 4;
    case ctHt: return 5;
    case ctEpsxxcrE: return 8;
    case ctEpsyycrE: return 9;
    case ctEpszzcrE: return 10;
    case ctEpsxycrE: return 11;
    case ctEpsyzcrE: return 12;
    default: return 13;  // ctEpsxzcrE
  }
}

// These places are the same in 2D and 3D, so there is no shift as in HsSmallIndex. An unlisted
// type would be read as ctNRev at index 3.
int UBC3DIndex(TContourType contourType) {
  switch (contourType) {
    case ctSinPhiMob: return 0;
    case ctSinPhiMobMax: return 1;
    case ctPhiPReached: return 6;
    case ctRUPEff: return 7;
    case ctRUPEffMax: return 12;
    case ctRUSigEffVert: return 9;
    case ctRUSigEffVertMax: return 11;
    case ctEpsDilTot: return 13;
    default: return 3;  // ctNRev
  }
}

// The soil quantities that nodes and stress points answer alike, read
// through "access". False for any other quantity. The quantities that the
// two read differently (saturation, relative permeability, OCR, local
// number) are the callers'.
template <class Access>
bool ReadSoilScalar(const TDataQueryContext& context, const Access& access, double& value) {
  const TResultData& store = context.GetResultData();
  const TContourType contourType = context.FContourType;
  // Set before the switch so that the material-dependent cases can leave it alone and still return
  // true: a quantity of another material is thereby answered with NaN. It also means that "value"
  // is already overwritten when the function returns false.
  value = kNaN;
  // A lambda, so that only the buffer of the requested quantity is looked up.
  const auto group = [&](TResultGroup g) { return access.Value(store.SPValueBuffer(g)); };
  // Evaluated only in the cases that depend on the material, since it needs the cluster from the
  // context and the plain buffer quantities do not.
  const auto gates = [&] { return ProviderProjectOf(store).MaterialGates(context.GetCluster()); };
  switch (contourType) {
    case ctPExcess: value = access.Value(store.PExcess()); return true;
    case ctPSteadyWithSuction: value = access.Value(store.PSteadyWithSuction()); return true;
    case ctPExcessTotalMin: value = access.Value(store.PExcessTotalMin()); return true;
    case ctPExcessTotalMax: value = access.Value(store.PExcessTotalMax()); return true;
    case ctPExcessPhaseMin: value = access.Value(store.PExcessPhaseMin()); return true;
    case ctPExcessPhaseMax: value = access.Value(store.PExcessPhaseMax()); return true;
    case ctTemperature: value = group(rgTemperature); return true;
    case ctEffSaturationAsRatio: value = group(rgEffectiveSaturation); return true;
    case ctIsotropicPreconsolidationStress: value = group(rgPreconsolidationStress); return true;
    case ctC: value = group(rgCohesion); return true;
    case ctE:
      // For concrete the stiffness is state parameter 2. If the cluster has too few parameters the
      // answer is NaN; there is no fallback to the stiffness buffer.
      if (gates().IsMaterialConcrete)
        value = StateParameter(access, context.GetCluster(), 2);
      else
        value = group(rgStiffness);
      return true;
    // Reads the same buffer as ctE does for other materials, but without looking at the material.
    case ctEur: value = group(rgStiffness); return true;
    case ctHardParam: value = group(rgHardeningParameter); return true;
    case ctASSGammaP:
      if (gates().IsMaterialASS) value = group(rgASSGammaP);
      return true;
    case ctASSRKappa:
      if (gates().IsMaterialASS) value = group(rgASSRKappa);
      return true;
    case ctPActivePhase: value = group(rgPhaseActivePorePressure); return true;
    case ctIceSaturationAsRatio: value = group(rgIceSaturation); return true;
    case ctSig1_0: value = group(rgInitialPrincipalStress); return true;
    case ctPOP: value = group(rgPreOverburdenPressure); return true;
    case ctSigmaEffective1Max: value = group(rgMaxPrincipalStress); return true;
    case ctStateParameter: {
      const TCluster& cluster = context.GetCluster();
      std::int32_t index = 0;
      // Turns the requested index into one relative to the first parameter of the cluster: index
      // 12 with offset 10 gives 2. The checked subtraction comes before the range test because a
      // wrapped result could land in range. Index 2147483647 with offset -1 does not fit in 32
      // bits and raises EMathError.
      if (__builtin_sub_overflow(context.FStateParameterIndex, cluster.UDSMOffset(), &index))
        throw runtime::EMathError("state parameter index " + std::to_string(context.FStateParameterIndex) +
                                  " minus offset " + std::to_string(cluster.UDSMOffset()) + " overflows");
      // Offset -1 marks a cluster without such parameters and needs its own test: index 3 would
      // otherwise become 3 + 1 = 4 and might pass the range check. The answer here is the default
      // supplied by the context, not NaN as for the other state parameters.
      if (cluster.UDSMOffset() == -1 || index < 0 || index >= cluster.StateParameterCount())
        value = context.FNoStateParameterDefaultResult;
      else
        value = access.StateParameter(index);
      return true;
    }
    case ctStrainHistory_xx:
    case ctStrainHistory_yy:
    case ctStrainHistory_zz:
    case ctStrainHistory_xy:
    case ctStrainHistory_zx:
    case ctStrainHistory_yz:
    case ctCurrentStiff:
    case ctMinRelStiff:
      // For other materials "value" keeps the NaN from the start of the function.
      if (gates().IsMaterialHssmall)
        value =
            StateParameter(access, context.GetCluster(), HsSmallIndex(contourType, ProviderProjectOf(store).Is3D()));
      return true;
    case ctDeltaT:
    case ctFc:
    case ctFcy:
    case ctUtilFC:
    case ctUtilFT:
    case ctHc:
    case ctHt:
    case ctEpsxxcrE:
    case ctEpsyycrE:
    case ctEpszzcrE:
    case ctEpsxycrE:
    case ctEpsyzcrE:
    case ctEpsxzcrE:
      if (gates().IsMaterialConcrete) value = StateParameter(access, context.GetCluster(), ConcreteIndex(contourType));
      // Must follow the read, as it turns the stored number into a difference: with SumMTime 30
      // and a stored 12 the answer is 18. For another material, or a missing parameter, "value" is
      // NaN and the subtraction leaves it NaN, so no extra test is needed.
      if (contourType == ctDeltaT) value = ProviderProjectOf(store).StepInfo().SumMTime - value;
      return true;
    case ctSinPhiMob:
    case ctSinPhiMobMax:
    case ctPhiPReached:
    case ctRUPEff:
    case ctRUPEffMax:
    case ctRUSigEffVert:
    case ctRUSigEffVertMax:
    case ctEpsDilTot:
    case ctNRev:
      if (gates().IsMaterialUBC3DQLM) value = StateParameter(access, context.GetCluster(), UBC3DIndex(contourType));
      return true;
    case ctMaterialID: value = context.GetSoilElem().MaterialID(); return true;
    case ctElementID: value = context.GetSoilElem().GlobalID().AsOneBasedIndex(); return true;
    case ctClusterID: value = context.GetCluster().ID(); return true;
    // Tells the caller to try its base class; all types it handles itself must therefore stay out
    // of this switch.
    default: return false;
  }
}

// The value-initialised TResultGroup means "not a strain quantity". Both strain overrides compare
// with it before they ask for a buffer, so it must remain different from the three groups returned
// above it.
TResultGroup StrainGroupOf(TContourType contourType) {
  switch (contourType) {
    case ctEps: return rgTotalStrains;
    case ctdEps: return rgIncrementalStrains;
    case ctPEps: return rgPhaseStrains;
    default: return TResultGroup{};
  }
}

// The stress-point vector buffer of a soil vector quantity; null for others.
TBufSPVectorData* SoilVectorBuffer(const TResultData& store, TContourType contourType) {
  // The returned address points into the store, which keeps ownership, so it is valid no longer
  // than the store's buffer. Null is the sign for callers to pass the quantity on.
  switch (contourType) {
    case ctFlowField: return &store.FlowVectorData();
    case ctHydraulicGradientTot: return &store.HydraulicGradientData();
    case ctVapourFluxTot: return &store.VapourFluxData();
    case ctQEPP: return &store.FlowEPPVectorData();
    case ctQtTot: return &store.HeatFlowVectorData();
    case ctActualPermeability: return &store.ActualPermeabilityData();
    default: return nullptr;
  }
}

}  // namespace

// ---- soil elements ----

bool TAtomicSoilDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType contourType = context.FContourType;
  // This first switch only sorts out which quantities belong here, so that others reach the base
  // without an element being fetched. The second switch must cover the same list: a type added
  // only here would end in its default branch and be answered as a local number.
  switch (contourType) {
    case ctQualityLength:
    case ctQualityArea:
    case ctQualityAngle:
    case ctQualityCircles:
    case ctQualityMesh:
    case ctQualitySpheres:
    case ctQualitySICN:
    case ctVolume:
    case ctArea:
    case ctIsCurved:
    case ctCurvatureFactor:
    case ctDeconfinement:
    case ctElementID:
    case ctClusterID:
    case ctLocalNumber: break;
    default: return TAtomicDataProvider::DoGetScalarData(context, value);
  }
  const TSoilElem& soilElem = context.GetSoilElem();
  // Chooses between the original and the updated geometry for the quality, volume and area figures
  // below.
  const bool updated = context.GetResultData().Project().IsUpdatedMesh();
  switch (contourType) {
    case ctQualityLength: value = soilElem.GetLengthQuality(updated); break;
    case ctQualityArea: value = soilElem.GetAreaQuality(updated); break;
    case ctQualityAngle: value = soilElem.GetAngleQuality(updated); break;
    case ctQualityCircles:
    case ctQualityMesh: value = soilElem.GetQQuality(updated); break;
    case ctQualitySpheres: value = soilElem.GetVolumeQQuality(updated); break;
    case ctQualitySICN:
      // In a 2D model this quantity is left to the base class, although the first switch let it
      // through.
      if (!ProviderProjectOf(context.GetResultData()).Is3D())
        return TAtomicDataProvider::DoGetScalarData(context, value);
      value = soilElem.GetQualitySICN(updated);
      break;
    // A triangle's determinant is twice its area; a tetrahedron's is its
    // volume, and a tetrahedron has no area.
    case ctVolume: value = IsTetrahedron(soilElem) ? soilElem.GetDet(updated) : 0.5 * soilElem.GetDet(updated); break;
    // With a determinant of 6, a triangle gives 0.5 * 6 = 3 for area and volume alike, while a
    // tetrahedron gives volume 6 and area NaN.
    case ctArea: value = IsTetrahedron(soilElem) ? kNaN : 0.5 * soilElem.GetDet(updated); break;
    case ctIsCurved: value = soilElem.IsCurved() ? 1.0 : 0.0; break;
    case ctCurvatureFactor: value = soilElem.MaxCurve(); break;
    case ctDeconfinement: value = context.GetCluster().Deconfinement(); break;
    case ctElementID: value = soilElem.GlobalID().AsOneBasedIndex(); break;
    case ctClusterID: value = context.GetCluster().ID(); break;
    default: {  // ctLocalNumber
      const TSoilElemList& list = context.GetCluster().SoilElemList();
      // Compares addresses, so the context's element must be the very object in the cluster's
      // list. The third entry gives 2 + 1 = 3; an element not in the list gives 0, which cannot be
      // mistaken for a one-based position. The search is linear in the size of the cluster.
      const auto found = std::find(list.begin(), list.end(), &soilElem);
      value = found == list.end() ? 0.0 : static_cast<double>(found - list.begin() + 1);
      break;
    }
  }
  return true;
}

TResultGroupSet TAtomicSoilDataProvider::SourceResultGroups(const TDataQueryContext&) const {
  return {};  // every answer comes from the mesh entities
}

// ---- nodes ----

bool TAtomicNodeDataProvider::ReadVectorData(geometry::TVrkPointRec& value, const TBufNodeVectorData* buffer,
                                             std::int32_t nodeID, const geometry::TVrkPointRec& defaultVector) {
  // Checked before anything is read from the buffer, so that the error can name the node.
  if (buffer == nullptr) {
    EDataProviderReadVectorData error;
    error.SetContextInfo("While reading node #" + std::to_string(nodeID));
    throw error;
  }
  // Has to come before the range check: a buffer without data is a normal case that yields the
  // default, not an index error.
  if (!buffer->Available()) {
    value = defaultVector;
    return false;
  }
  const std::vector<double>& array = buffer->NodeBuffer();
  // Vectors lie one after another as x, y, z, starting at node 0, so node 4 uses entries 12 to 14.
  // An array of 15 numbers accepts node 4 and rejects node 5. The product is formed in 64 bits
  // because node 800000000 would give 2400000000, too large for 32 bits; a negative ID shows up as
  // a negative start.
  const std::int64_t first = 3 * static_cast<std::int64_t>(nodeID);
  if (first < 0 || first + 2 >= static_cast<std::int64_t>(array.size()))
    throw runtime::EIndexOutOfBounds("node #" + std::to_string(nodeID) + " is outside the node vector buffer");
  const auto i = static_cast<std::size_t>(first);
  value = geometry::TVrkPointRec{array[i], array[i + 1], array[i + 2]};
  return true;
}

bool TAtomicNodeDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  if (context.FContourType == ctNodeID) {
    value = context.GetNode().ID();
    return true;
  }
  const TContourExtremeGroup group = ContourTypeToExtremeGroup(context.FContourType);
  const std::uint8_t index = GetExtremeComponentIndex(context.FContourType);
  // Index 254 means that the type has no extreme component. It has to be caught here, as the
  // signed conversion below would turn it into slot -2.
  if (group == cegNone || index == 254) return TAtomicDataProvider::DoGetScalarData(context, value);
  // 255 (the minimum of a total) is the buffer's slot -1.
  value = context.GetResultData().GetExtremeContourBuffer(group).Get(context.GetNode().ID(),
                                                                     static_cast<std::int8_t>(index));
  return true;
}

bool TAtomicNodeDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  const TResultData& store = context.GetResultData();
  if (context.FContourType == ctXYZ) {
    const TNode& node = context.GetNode();
    value = store.Project().IsUpdatedMesh() ? node.UpdatedCoord() : node.Coord();
    return true;
  }
  // Asked first so that a buffer is requested only for types the store knows as vectors.
  if (!store.HasVectorContourType(context.FContourType)) return TAtomicDataProvider::DoGetVectorData(context, value);
  // A buffer that holds nothing still answers, with the default vector.
  ReadVectorData(value, &store.GetVectorContourBuffer(context.FContourType), context.GetNode().ID(),
                 context.FDefaultVector);
  return true;
}

// Positions come from the mesh, so they depend on no result group; the base class decides for the
// rest.
TResultGroupSet TAtomicNodeDataProvider::SourceResultGroups(const TDataQueryContext& context) const {
  if (context.FContourType == ctXYZ) return {};
  return TAtomicDataProvider::SourceResultGroups(context);
}

bool TAtomicSoilNodeDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  // The four types listed are read differently at nodes and at stress points. Anything else goes
  // to the shared reader first and, if that declines, to the general node provider for the node ID
  // and the extremes.
  switch (context.FContourType) {
    case ctSaturation:
    case ctRelPermeability:
    case ctOCR1:
    case ctLocalNumber: break;
    default: {
      const TNodeAccess access(context);
      if (ReadSoilScalar(context, access, value)) return true;
      return TAtomicNodeDataProvider::DoGetScalarData(context, value);
    }
  }
  const TNodeAccess access(context);
  const TResultData& store = context.GetResultData();
  switch (context.FContourType) {
    // Passed on as stored, without the factor 100 that the stress-point provider applies.
    case ctSaturation: value = access.Value(store.SPValueBuffer(rgSaturation)); break;
    case ctRelPermeability: value = access.Value(store.SPValueBuffer(rgRelativePermeability)); break;
    case ctOCR1: {
      // NaN becomes 1, 0.8 becomes 1 and 2.5 stays 2.5. The separate NaN test is needed because
      // std::max(NaN, 1.0) returns its first argument, NaN.
      const double ocr = access.Value(store.SPValueBuffer(rgOCR1));
      // A missing value counts as normally consolidated.
      value = std::isnan(ocr) ? 1.0 : std::max(ocr, 1.0);
      break;
    }
    default: {  // ctLocalNumber
      const std::int32_t nodeID = context.GetNode().ID();
      const TSoilElemNodes nodes = context.GetSoilElem().Nodes();
      // Matches by ID rather than by address and counts from 1 in the element's own node order. A
      // node that is not part of the element gives NaN, whereas an element missing from its
      // cluster gives 0.
      const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const TNode* n) { return n->ID() == nodeID; });
      value = found == nodes.end() ? kNaN : static_cast<double>(found - nodes.begin() + 1);
      break;
    }
  }
  return true;
}

bool TAtomicSoilNodeDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  const TResultData& store = context.GetResultData();
  // Looked up by the node object itself, so neither an element nor the smoothing flag is involved.
  if (context.FContourType == ctCUtot) {
    value = store.ConnectivityDisplacementData().GetConnectivityDisplacement(&context.GetNode());
    return true;
  }
  const TBufSPVectorData* buffer = SoilVectorBuffer(store, context.FContourType);
  if (buffer == nullptr) return TAtomicNodeDataProvider::DoGetVectorData(context, value);
  // The buffer holds stress-point vectors; the value at the node is derived from them for this
  // element, smoothed if the context asks for it.
  value = buffer->NodeVector(context.GetNode().ID(), context.GetSoilElem(), context.IsSmoothed());
  return true;
}

bool TAtomicSoilNodeDataProvider::DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value) {
  if (context.FContourType != ctSig) return TAtomicNodeDataProvider::DoGetStressTensorData(context, value);
  value = context.GetResultData().StressData().NodeStress(context.GetNode().ID(), context.GetSoilElem(),
                                                          context.IsSmoothed());
  return true;
}

bool TAtomicSoilNodeDataProvider::DoGetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) {
  const TResultGroup group = StrainGroupOf(context.FContourType);
  // Tested before StrainBuffer is called, so the store is never asked for the "no strain" group.
  if (group == TResultGroup{}) return TAtomicNodeDataProvider::DoGetStrainTensorData(context, value);
  value = context.GetResultData().StrainBuffer(group).NodeStrain(context.GetNode().ID(), context.GetSoilElem(),
                                                                 context.IsSmoothed());
  return true;
}

void TAtomicSoilNodeDataProvider::PostProcessStressTensorData(const TDataQueryContext& context, TStressRec& value) {
  // The base class sees a copy of the context with ctSigxxE as its type, and so treats the tensor
  // like one of its components. The caller's context is unchanged.
  TAtomicNodeDataProvider::PostProcessStressTensorData(context.CreateModifiedCopy(ctSigxxE), value);
}

// ---- stress points ----

bool TAtomicStressPointDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType contourType = context.FContourType;
  // Answers the given number only when all bits of the mask are set, otherwise 0. It returns true
  // so that a case can return the call directly.
  const auto history = [&](std::uint32_t bits, double answer) {
    const std::uint32_t set = context.GetStressPoint().IPLHistory().Bits();
    value = (set & bits) == bits ? answer : 0.0;
    return true;
  };
  switch (contourType) {
    case ctStressPointID: value = context.GetStressPoint().ID(); return true;
    // The state is narrowed to a signed 8-bit number before it becomes a double, so it is read as
    // a value from -128 to 127.
    case ctPlasticPoint: value = static_cast<std::int8_t>(context.GetStressPoint().GetIPL()); return true;
    case ctPlasticPointHistoryMohrCoulomb: return history(2, 1.0);
    case ctPlasticPointHistoryTensionCutOff: return history(4, 2.0);
    case ctPlasticPointHistoryCap: return history(8, 3.0);
    case ctPlasticPointHistoryHardening: return history(32, 5.0);
    // The mask 40 is 8 + 32, so both the cap and the hardening bit must be set. A history of 40
    // answers 4 here, 3 for the cap and 5 for hardening; a history of 8 answers 0 here and 3 for
    // the cap.
    case ctPlasticPointHistoryCapHardening: return history(40, 4.0);
    case ctPlasticPointHistoryLiquefaction: return history(64, 6.0);
    default: return TAtomicDataProvider::DoGetScalarData(context, value);
  }
}

bool TAtomicStressPointDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  if (context.FContourType != ctXYZ) return TAtomicDataProvider::DoGetVectorData(context, value);
  const TStressPoint& stressPoint = context.GetStressPoint();
  value = context.GetResultData().Project().IsUpdatedMesh() ? stressPoint.UpdatedCoord() : stressPoint.Coord();
  return true;
}

TResultGroupSet TAtomicStressPointDataProvider::SourceResultGroups(const TDataQueryContext& context) const {
  if (context.FContourType == ctXYZ) return {};
  return TAtomicDataProvider::SourceResultGroups(context);
}

bool TAtomicSoilStressPointDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType contourType = context.FContourType;
  // Same division as in the soil-node provider: only these four types are handled below, and a
  // type the shared reader declines goes on to the general stress-point provider.
  switch (contourType) {
    case ctSaturation:
    case ctRelPermeability:
    case ctOCR1:
    case ctLocalNumber: break;
    default: {
      const TStressPointAccess access(context);
      if (ReadSoilScalar(context, access, value)) return true;
      return TAtomicStressPointDataProvider::DoGetScalarData(context, value);
    }
  }
  const TStressPointAccess access(context);
  const TResultData& store = context.GetResultData();
  switch (contourType) {
    // Stored as a ratio, shown in percent at stress points.
    case ctSaturation: value = 100.0 * access.Value(store.SPValueBuffer(rgSaturation)); break;
    case ctRelPermeability: {
      const double relative = access.Value(store.SPValueBuffer(rgRelativePermeability));
      // Negative values are cut to 0, so -0.02 becomes 0, while a missing value stays NaN. The
      // node provider does not apply this limit.
      value = std::isnan(relative) ? relative : std::max(relative, 0.0);
      break;
    }
    // Given as stored: unlike at nodes, NaN stays NaN and values below 1 are not raised.
    case ctOCR1: value = access.Value(store.SPValueBuffer(rgOCR1)); break;
    default: {  // ctLocalNumber: the stress point's place within its element
      const TSoilElem& soilElem = context.GetSoilElem();
      const std::int32_t id = context.GetStressPoint().ID();
      value = kNaN;
      for (int k = 0; k < soilElem.NrStressPoints(); ++k) {
        const TStressPoint* own = soilElem.GetStressPoint(k);
        // Empty places are skipped but still count, so the number is the place in the element: a
        // match at k = 2 gives 3. Without a match the NaN set before the loop remains.
        if (own != nullptr && own->ID() == id) value = k + 1;
      }
      break;
    }
  }
  return true;
}

bool TAtomicSoilStressPointDataProvider::DoGetVectorData(const TDataQueryContext& context,
                                                         geometry::TVrkPointRec& value) {
  const TResultData& store = context.GetResultData();
  // The stress point is fetched only for quantities answered here, so one that is passed on does
  // not fail when the context has none. The 0 is a filler that is never used as an index, because
  // those quantities leave through the base class call below.
  const std::int32_t id = context.FContourType == ctUtot || SoilVectorBuffer(store, context.FContourType) != nullptr
                              ? context.GetStressPoint().ID()
                              : 0;
  // ctUtot needs its own branch because SoilVectorBuffer does not know it; its stress-point values
  // come from the vector contour buffer.
  if (context.FContourType == ctUtot) {
    value = store.GetVectorContourBuffer(ctUtot).GetStressPointVector(id);
    return true;
  }
  const TBufSPVectorData* buffer = SoilVectorBuffer(store, context.FContourType);
  if (buffer == nullptr) return TAtomicStressPointDataProvider::DoGetVectorData(context, value);
  value = buffer->StressPointVector(id);
  return true;
}

bool TAtomicSoilStressPointDataProvider::DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value) {
  if (context.FContourType != ctSig) return TAtomicStressPointDataProvider::DoGetStressTensorData(context, value);
  value = context.GetResultData().StressData().StressPointStress(context.GetStressPoint().ID());
  return true;
}

bool TAtomicSoilStressPointDataProvider::DoGetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) {
  const TResultGroup group = StrainGroupOf(context.FContourType);
  if (group == TResultGroup{}) return TAtomicStressPointDataProvider::DoGetStrainTensorData(context, value);
  value = context.GetResultData().StrainBuffer(group).StressPointStrain(context.GetStressPoint().ID());
  return true;
}

void TAtomicSoilStressPointDataProvider::PostProcessStressTensorData(const TDataQueryContext& context,
                                                                     TStressRec& value) {
  // As for soil nodes, the type is replaced in a copy so that the base class handles the tensor as
  // it would its components.
  TAtomicStressPointDataProvider::PostProcessStressTensorData(context.CreateModifiedCopy(ctSigxxE), value);
}

}  // namespace vrk::results
