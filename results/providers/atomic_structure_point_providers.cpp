/*
 * Answers one contour quantity, as a number or a vector, at a structure node or a structure stress
 * point. A scalar query first goes through lookup functions that pair the contour type with a
 * component of the force record and a condition on the structure type, and a match ends the query
 * there, with NaN when the condition fails. Types that the lookups do not know reach a switch that
 * reads the structure, its node or point, or the store, and whose default hands the query to the
 * soil provider underneath. Vector queries use a switch alone, in which the store's call type
 * picks between load components.
 */
#include "results/providers/atomic_structure_point_providers.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "results/no_value.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"

namespace vrk::results {

using namespace model;
using F = TStructureForces;

namespace {

// Factor from radians to degrees: a rotation of 0.01 is reported as about 0.573.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// An embedded pile shares the bending and shear components of a beam. An embedded pile row does
// not; it is grouped with the plates in the plane conditions below.
bool IsBeam(TStructureType t) { return IsOneOf(t, {fsBeam, fsEmbeddedPile}); }
// Wider than IsBeam by the two anchors, which carry an axial force but no shear or moment: on an
// anchor 104 has a value while 105 to 108 give NaN.
bool IsLineForce(TStructureType t) { return IsOneOf(t, {fsBeam, fsEmbeddedPile, fsFixedAnchor, fsNodeToNodeAnchor}); }
bool IsPile(TStructureType t) { return IsOneOf(t, {fsEmbeddedPile, fsEmbeddedPileRow}); }
bool IsPlaneNormal(TStructureType t) {
  return IsOneOf(t, {fsPlate, fsPlate2D, fsGeoGrid, fsGeoGrid2D, fsEmbeddedPileRow});
}
// Leaves out fsGeoGrid2D, which IsPlaneNormal accepts: on a 2D geogrid 112 reads its normal force
// and 114 gives NaN.
bool IsPlaneShear(TStructureType t) { return IsOneOf(t, {fsPlate, fsPlate2D, fsGeoGrid, fsEmbeddedPileRow}); }
// Accepts fsGeoGrid2D but not fsGeoGrid, the reverse of IsPlaneShear, so the sets cannot be merged
// without changing which structures answer NaN.
bool IsNormalEnvelope(TStructureType t) { return IsOneOf(t, {fsPlate, fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow}); }
bool IsShearEnvelope(TStructureType t) { return IsOneOf(t, {fsPlate, fsPlate2D, fsEmbeddedPileRow}); }
bool IsPlate(TStructureType t) { return IsOneOf(t, {fsPlate, fsPlate2D}); }
bool IsTunnelLining(TStructureType t) { return IsOneOf(t, {fsPlate, fsPlate2D, fsGeoGrid, fsGeoGrid2D}); }
bool IsAnchor(TStructureType t) { return IsOneOf(t, {fsFixedAnchor, fsNodeToNodeAnchor}); }
bool IsThermal(TStructureType t) { return IsOneOf(t, {fsPlate2D, fsInterface, fsNodeToNodeAnchor, fsGeoGrid2D}); }
// The set of IsThermal without fsInterface: an interface answers the temperature (184) but gives
// NaN for the flow (320).
bool IsHeatFlow(TStructureType t) { return IsOneOf(t, {fsPlate2D, fsNodeToNodeAnchor, fsGeoGrid2D}); }
bool HasMaterial(TStructureType t) {
  return IsOneOf(t, {fsBeam, fsPlate, fsPlate2D, fsInterface, fsGeoGrid, fsPointSupport, fsEmbeddedPile, fsFixedAnchor,
                     fsNodeToNodeAnchor, fsGeoGrid2D, fsEmbeddedPileRow});
}

// A force-record answer: the condition on the structure type and the
// result read when it holds.
struct TForceCase {
  // False still means that the quantity is known. The caller then answers NaN and stops, whereas
  // an empty optional tells it to keep looking.
  bool Applies;
  F::TResultType Result;
};

// The force components that nodes and stress points share (104-123, 643);
// nothing for other quantities. "moment2D" is the 2D condition of the plate
// moment, which differs between the two.
std::optional<TForceCase> SharedForceCase(int t, TStructureType type, bool is3D, bool moment2D) {
  // Two labels on one line of results are two contour types for the same component, so 112 and 120
  // both read rtNxx under the same condition.
  switch (t) {
    case 104: return TForceCase{IsLineForce(type), F::rtN};
    // The z component comes before the y component, for shear (105, 106) as well as for moment
    // (107, 108). Sorting these by name would swap the answers.
    case 105: return TForceCase{IsBeam(type), F::rtQz};
    case 106: return TForceCase{IsBeam(type), F::rtQy};
    case 643: return TForceCase{IsBeam(type), F::rtTorsionMoment};
    case 107: return TForceCase{IsBeam(type), F::rtMzz};
    case 108: return TForceCase{IsBeam(type), F::rtMyy};
    case 109: return TForceCase{IsPile(type), F::rtTractionN};
    case 110: return TForceCase{IsPile(type), F::rtTractionS};
    // The T traction exists for the single pile only; a pile row has just the N and S tractions
    // above.
    case 111: return TForceCase{type == fsEmbeddedPile, F::rtTractionT};
    case 112:
    case 120: return TForceCase{IsPlaneNormal(type), F::rtNxx};
    case 113:
    case 121: return TForceCase{IsPlaneNormal(type), F::rtNyy};
    case 114:
    case 122: return TForceCase{IsPlaneShear(type), F::rtQxy};
    case 115: return TForceCase{type == fsPlate, F::rtQyz};
    case 116: return TForceCase{type == fsPlate, F::rtQxz};
    case 117:
    // In 3D the caller's moment2D is ignored and fsPlate decides. In 2D the flag decides: a 2D
    // point load passes it at a stress point but not at a node, because the two callers build it
    // from different sets.
    case 123: return TForceCase{is3D ? type == fsPlate : moment2D, F::rtMxx};
    case 118: return TForceCase{type == fsPlate, F::rtMyy};
    case 119: return TForceCase{type == fsPlate, F::rtMxy};
    default: return std::nullopt;
  }
}

// The envelopes of plates (153-168), shared by nodes and stress points.
std::optional<F::TResultType> PlateEnvelope(int t) {
  // The order follows the contour numbers, with the minimum before the maximum of each component.
  // For 160 the index is 160 - 153 = 7, which is rtQyz_EMax.
  static constexpr F::TResultType kResults[] = {F::rtNxx_EMin, F::rtNxx_EMax, F::rtNyy_EMin, F::rtNyy_EMax,
                                                F::rtQxy_EMin, F::rtQxy_EMax, F::rtQyz_EMin, F::rtQyz_EMax,
                                                F::rtQxz_EMin, F::rtQxz_EMax, F::rtMxx_EMin, F::rtMxx_EMax,
                                                F::rtMyy_EMin, F::rtMyy_EMax, F::rtMxy_EMin, F::rtMxy_EMax};
  // The range holds 16 numbers for the 16 table entries, so the index stays within 0 to 15.
  // Extending the range needs new entries in the same order.
  if (t < 153 || t > 168) return std::nullopt;
  return kResults[t - 153];
}

// The node-only force components: beam and 2D envelopes, pile results,
// interfaces, temperatures and point-load moments.
std::optional<TForceCase> NodeForceCase(int t, TStructureType type, bool is3D) {
  // The node provider asks this after SharedForceCase found nothing. The two share no contour
  // number, so the order of the calls does not alter an answer.
  switch (t) {
    case 137: return TForceCase{IsBeam(type), F::rtN_EMin};
    case 138: return TForceCase{IsBeam(type), F::rtN_EMax};
    case 139: return TForceCase{IsBeam(type), F::rtQ12_EMin};
    case 140: return TForceCase{IsBeam(type), F::rtQ12_EMax};
    case 141: return TForceCase{IsBeam(type), F::rtQ13_EMin};
    case 142: return TForceCase{IsBeam(type), F::rtQ13_EMax};
    case 143: return TForceCase{IsBeam(type), F::rtM2_EMin};
    case 144: return TForceCase{IsBeam(type), F::rtM2_EMax};
    case 145: return TForceCase{IsBeam(type), F::rtM3_EMin};
    case 146: return TForceCase{IsBeam(type), F::rtM3_EMax};
    case 644:
    case 147: return TForceCase{IsBeam(type), F::rtT1_EMin};
    case 645:
    case 148: return TForceCase{IsBeam(type), F::rtT1_EMax};
    case 88: return TForceCase{type == fsEmbeddedPile, F::rtRelDeformationN};
    case 89: return TForceCase{type == fsEmbeddedPile, F::rtRelDeformationS};
    case 90: return TForceCase{type == fsEmbeddedPile, F::rtRelDeformationT};
    case 438: return TForceCase{type == fsEmbeddedPileRow, F::rtTMax};
    case 124:
    // 153 to 158 and 163 to 164 are listed here although PlateEnvelope knows them too, because
    // nodes accept more structure types. For example, 157 on fsPlate2D reads rtQxy_EMin at a node
    // but gives NaN at a stress point, where PlateEnvelope is tied to fsPlate.
    case 153: return TForceCase{IsNormalEnvelope(type), F::rtNxx_EMin};
    case 125:
    case 154: return TForceCase{IsNormalEnvelope(type), F::rtNxx_EMax};
    case 126:
    case 155: return TForceCase{IsNormalEnvelope(type), F::rtNyy_EMin};
    case 127:
    case 156: return TForceCase{IsNormalEnvelope(type), F::rtNyy_EMax};
    case 128:
    case 157: return TForceCase{IsShearEnvelope(type), F::rtQxy_EMin};
    case 129:
    case 158: return TForceCase{IsShearEnvelope(type), F::rtQxy_EMax};
    case 130:
    case 163: return TForceCase{IsShearEnvelope(type), F::rtMxx_EMin};
    case 131:
    case 164: return TForceCase{IsShearEnvelope(type), F::rtMxx_EMax};
    case 531: return TForceCase{IsTunnelLining(type), F::rtTunnelContraction};
    case 169: return TForceCase{type == fsInterface, F::rtTrn};
    case 171: return TForceCase{type == fsInterface, F::rtTrs};
    case 172: return TForceCase{type == fsInterface, F::rtTrsz};
    case 180: return TForceCase{type == fsInterface, F::rtPExcess};
    case 299: return TForceCase{type == fsInterface, F::rtPSteadyWithSuction};
    case 184: return TForceCase{IsThermal(type), F::rtTemperature};
    case 320: return TForceCase{IsHeatFlow(type), F::rtTemperatureFlow};
    // These point-load moments are scalars in 2D projects only. In 3D they give NaN, and the
    // applied moment is the vector quantity 453.
    case 529: return TForceCase{!is3D && type == fsPointLoad, F::rtAppliedMoment};
    case 530: return TForceCase{!is3D && type == fsPointLoad, F::rtPrevMoment};
    case 533: return TForceCase{!is3D && type == fsPointLoad, F::rtMoment};
    // Reads the same component as 104 but for anchors alone, so a beam that answers 104 gives NaN
    // here.
    case 304: return TForceCase{IsAnchor(type), F::rtN};
    default: {
      // Reached by 159 to 162 and 165 to 168, since the other plate envelopes have their own cases
      // above. These components need fsPlate.
      if (const auto envelope = PlateEnvelope(t)) return TForceCase{type == fsPlate, *envelope};
      return std::nullopt;
    }
  }
}

bool IsPreviewCall(TCallType callType) {
  // Includes GeneratedMesh, which the moment cases of the vector query leave out. They compare the
  // call type themselves and must not be switched to this helper.
  return callType == TCallType::GeneratedMesh || callType == TCallType::WaterPreview || callType == TCallType::Preview;
}

}  // namespace

// ---- nodes ----

bool TAtomicStructureNodeDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  // True means that the query is settled, even when the value is NaN. Only the default of the
  // switch lets another provider answer.
  const int t = context.FContourType;
  const TStructure& structure = context.GetStructure();
  const TStructureType type = structure.StructureType();
  const TResultData& store = context.GetResultData();
  const bool is3D = ProviderProjectOf(store).Is3D();
  const bool moment2D = IsOneOf(type, {fsPlate2D, fsEmbeddedPileRow});
  // Set before any branch, so that a case whose condition fails can simply return true and leave
  // NaN behind.
  value = kNaN;
  std::optional<TForceCase> force = SharedForceCase(t, type, is3D, moment2D);
  if (!force) force = NodeForceCase(t, type, is3D);
  if (force) {
    // The force record is fetched after the condition holds, because a missing record raises an
    // error. A beam quantity asked of a plate thus gives NaN whether or not a record exists.
    if (force->Applies) value = context.GetForce().GetResult(force->Result);
    return true;
  }
  const auto rotation = [&](F::TResultTypeVector vector, int component) {
    // Rotations are answered for plates alone. Each result is one component of the rotation
    // vector, scaled to degrees.
    if (!IsPlate(type)) return;
    const geometry::TVrkPointRec r = context.GetForce().GetResultVector(vector);
    value = (component == 0 ? r.X : component == 1 ? r.Y : r.Z) * kDegrees;
  };
  switch (t) {
    case 149:
    case 150:
    case 151:
    case 152: return true;  // no T2 and T3 envelopes
    case 179: {             // the foot force, at the foot node of the pile's chain only
      if (!IsPile(type)) return true;
      for (const TStructureFootData& foot : const_cast<TResultData&>(store).EmbeddedPilesFootForces()) {
        // The first entry with this structure's chain number settles the answer and the loop
        // stops. At the foot node it gives the foot force; at other nodes of the pile NaN remains,
        // as it does when the chain has no entry.
        if (foot.ChainNo != structure.ChainNo()) continue;
        if (foot.NodeNo == context.GetNode().ID()) value = foot.FNValue;
        break;
      }
      return true;
    }
    case 334:
    case 336: rotation(F::rtvRot, 0); return true;
    case 337: rotation(F::rtvRot, 1); return true;
    case 338: rotation(F::rtvRot, 2); return true;
    case 335:
    // The numbers do not run in step with the axes: 335 and 340 are X, 339 is Y and 341 is Z.
    case 340: rotation(F::rtvdRot, 0); return true;
    case 339: rotation(F::rtvdRot, 1); return true;
    case 341: rotation(F::rtvdRot, 2); return true;
    case 532:
      // Half of what 531 reports for the same record: a contraction of 0.4 gives 0.2.
      if (IsTunnelLining(type)) value = 0.5 * context.GetForce().GetResult(F::rtTunnelContraction);
      return true;
    case 448:
      // The class of the structure is tested here rather than its type; a structure of another
      // class gives NaN without its force record being fetched.
      if (dynamic_cast<const TStructureInterface*>(&structure) != nullptr)
        value = context.GetForce().GetResult(F::rtEffSat);
      return true;
    case 469:
    case 470:
    case 471:
      if (type == fsInterface) {
        const geometry::TVrkPointRec q = context.GetForce().GetResultVector(F::rtvWaterFlow);
        value = t == 469 ? q.X : t == 470 ? q.Y : q.Z;
      }
      return true;
    case 103:
      if (type == fsPointSupport) value = structure.PSForce();
      return true;
    case 135:
      // The cast gives access to the anchor's own data, and the type must agree as well. If either
      // test fails the answer stays NaN.
      if (const auto* anchor = dynamic_cast<const TStructureFixedAnchor*>(&structure); anchor && type == fsFixedAnchor)
        value = anchor->Angle() * kDegrees;
      return true;
    case 136:
      if (const auto* anchor = dynamic_cast<const TStructureFixedAnchor*>(&structure); anchor && type == fsFixedAnchor)
        value = anchor->Length();
      return true;
    case 358:
      if (HasMaterial(type)) value = structure.MaterialID();
      return true;
    case 566: value = structure.ID(); return true;
    // The model's local index starts at zero and the reported one at 1, so index 0 is shown as 1.
    case 568: value = structure.GetLocalNodeIndex(&context.GetNode()) + 1; return true;
    default: return TAtomicNodeDataProvider::DoGetScalarData(context, value);
  }
}

bool TAtomicStructureNodeDataProvider::DoGetVectorData(const TDataQueryContext& context,
                                                       geometry::TVrkPointRec& value) {
  const int t = context.FContourType;
  const TStructure& structure = context.GetStructure();
  const TStructureType type = structure.StructureType();
  TResultData& store = context.GetResultData();
  const bool preview = IsPreviewCall(store.CallType());
  // Zero is a real answer, unlike NaN. In a preview call the previous, current and dynamic loads
  // of a matching load structure are reported as zero, while a structure of the wrong class still
  // gets NaN.
  const geometry::TVrkPointRec zero{0, 0, 0};
  value = geometry::TVrkPointRec{kNaN, kNaN, kNaN};
  const auto force = [&](F::TResultTypeVector vector) { return context.GetForce().GetResultVector(vector); };
  const auto nodeCoordinate = [&] {
    const TNode& node = context.GetNode();
    // On an updated mesh the node's updated position is reported, so that load positions follow
    // the mesh that the project uses.
    return store.Project().IsUpdatedMesh() ? node.UpdatedCoord() : node.Coord();
  };
  // The applied load is taken from rtvLoad in a preview and from rtvAppliedLoad otherwise. Cases
  // 501, 509 and 517 read rtvLoad too, but outside previews.
  const auto loadVector = [&] { return force(preview ? F::rtvLoad : F::rtvAppliedLoad); };
  // The load quantities come in triples: point load, line load, distributed load.
  const auto loadClassMatches = [&](int pointLoad, int lineLoad, int distLoad) {
    // The number and the class must match as a pair: 264 on a line load gives NaN, although the
    // same structure answers 268.
    return (t == pointLoad && dynamic_cast<const TStructurePointLoad*>(&structure) != nullptr) ||
           (t == lineLoad && dynamic_cast<const TStructureLineLoad*>(&structure) != nullptr) ||
           (t == distLoad && dynamic_cast<const TStructureDistLoad*>(&structure) != nullptr);
  };
  switch (t) {
    case 194:
      value = store.ConnectivityDisplacementData().GetConnectivityDisplacementStructure(&context.GetNode());
      return true;
    case 441:
      // Unlike the other cases, this one passes a structure of another type on to the base
      // provider instead of ending with NaN.
      if (!IsOneOf(type, {fsLineLoad, fsPointLoad})) return TAtomicNodeDataProvider::DoGetVectorData(context, value);
      value = force(F::rtvMovedCoordinate);
      return true;
    case 546:
    case 550:
      if (type == fsLineLoad) value = force(F::rtvMovedCoordinate);
      return true;
    case 534:
      if (type == fsPointLoad) value = nodeCoordinate();
      return true;
    case 538:
    case 542:
      if (type == fsLineLoad) value = nodeCoordinate();
      return true;
    case 264:
    case 268:
    case 272:
      if (loadClassMatches(264, 268, 272)) value = loadVector();
      return true;
    case 554:
    case 558:
      if (type == fsLineLoad) value = loadVector();
      return true;
    case 497:
    case 505:
    case 513:
      // In a preview the force record is not read at all, so a load without one does not raise an
      // error here.
      if (loadClassMatches(497, 505, 513)) value = preview ? zero : force(F::rtvPrevLoad);
      return true;
    case 501:
    case 509:
    case 517:
      if (loadClassMatches(501, 509, 517)) value = preview ? zero : force(F::rtvLoad);
      return true;
    case 342:
    case 346:
    case 350:
      if (loadClassMatches(342, 346, 350)) value = preview ? zero : force(F::rtvDynamicLoad);
      return true;
    case 280:
      if (type == fsPrediscDispl) value = force(F::rtvPrescribedDisplacement);
      return true;
    case 354:
      // The dynamic part of a prescribed displacement is held in the dynamic load component of its
      // record, the one that 342, 346 and 350 read for loads.
      if (type == fsPrediscDispl) value = force(F::rtvDynamicLoad);
      return true;
    case 461:
      if (type == fsPrediscDispl) value = force(F::rtvReactionForce);
      return true;
    case 453:
      if (ProviderProjectOf(store).Is3D() && type == fsPointLoad) {
        // Narrower than IsPreviewCall: a GeneratedMesh call reads rtvAppliedMoment.
        const bool waterOrPreview =
            store.CallType() == TCallType::WaterPreview || store.CallType() == TCallType::Preview;
        value = force(waterOrPreview ? F::rtvMoment : F::rtvAppliedMoment);
      }
      return true;
    case 521:
    case 525:
      // Both previews leave NaN here, where the matching load quantities answer zero.
      if (type == fsPointLoad && store.CallType() != TCallType::WaterPreview && store.CallType() != TCallType::Preview)
        value = force(t == 521 ? F::rtvPrevMoment : F::rtvMoment);
      return true;
    case 457:
      if (type == fsPointLoad) value = force(F::rtvDynamicMoment);
      return true;
    case 94:
    case 98:
    case 102: {
      if (!IsOneOf(type, {fsInterface, fsEmbeddedPileRow})) return true;
      // The relative displacement has the same kind as the buffer it is read from: total for 94,
      // incremental for 98 and phase for 102.
      const TContourType source = t == 94 ? ctUtot : t == 98 ? ctdUtot : ctPUtot;
      const TBufNodeVectorData& buffer = store.GetVectorContourBuffer(source);
      TNode& node = context.GetNode();
      geometry::TVrkPointRec here{}, there{};
      if (!ReadVectorData(here, &buffer, node.ID(), context.FDefaultVector)) return true;
      // A node without another side has no relative displacement.
      const TNode* other = structure.GetNodeOtherSide(&node);
      if (other == nullptr || !ReadVectorData(there, &buffer, other->ID(), context.FDefaultVector)) return true;
      // The sign depends on the side that is asked: 0.012 here and 0.010 on the other side give
      // 0.002. Both values must have been read, or the vector stays NaN.
      value = here - there;
      return true;
    }
    case 572:
    case 576:
    case 580:
    case 584:
    case 588:
    case 592:
    case 596:
    case 600:
    case 604:
    case 608:
    case 612:
    case 625:
    case 632:
    case 639:
      // The answer depends on the body and the contour type, not on the node, so the nodes of one
      // rigid body share it.
      if (const auto* rigidBody = dynamic_cast<const TStructureRigidBody*>(&structure);
          rigidBody != nullptr && type == fsRigidBody && ProviderProjectOf(store).Is3D())
        value = rigidBody->GetVectorData(context.FContourType);
      return true;
    case 646:
      // Gives the whole rotation vector of a beam as the record holds it, without the factor to
      // degrees that the scalar plate rotations apply.
      if (IsBeam(type)) value = force(F::rtvRot);
      return true;
    default: return TAtomicNodeDataProvider::DoGetVectorData(context, value);
  }
}

TResultGroupSet TAtomicStructureNodeDataProvider::SourceResultGroups(const TDataQueryContext& context) const {
  // Relative displacements come from the node vector buffers; everything
  // else from the data model's records.
  const int t = context.FContourType;
  // Must list the same numbers as the cases that call ReadVectorData. A new quantity read from a
  // node buffer has to be added in both places.
  if (t == 94 || t == 98 || t == 102) return TAtomicNodeDataProvider::SourceResultGroups(context);
  return {};
}

// ---- stress points ----

bool TAtomicStructureStressPointDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const int t = context.FContourType;
  const TStructure& structure = context.GetStructure();
  const TStructureType type = structure.StructureType();
  const bool is3D = ProviderProjectOf(context.GetResultData()).Is3D();
  value = kNaN;
  // Compared with nodes, fsPointLoad is added to the 2D moment condition. NodeForceCase is not
  // consulted, so a beam envelope such as 137 falls through to the base provider.
  std::optional<TForceCase> force =
      SharedForceCase(t, type, is3D, IsOneOf(type, {fsPlate2D, fsPointLoad, fsEmbeddedPileRow}));
  if (!force)
    if (const auto envelope = PlateEnvelope(t)) force = TForceCase{type == fsPlate, *envelope};
  if (force) {
    if (force->Applies) value = context.GetForce().GetResult(force->Result);
    return true;
  }
  switch (t) {
    case 169:
    case 171:
    case 172: {
      const TStressPoint& point = context.GetStressPoint();
      // The cast is unchecked and holds only for a point that does not originate from soil. A null
      // pointer marks a soil point, which then gives NaN.
      const auto* sp = point.OriginatesFromSoil() ? nullptr : static_cast<const TStructureStressPoint*>(&point);
      if (type == fsInterface && sp != nullptr)
        value = t == 169 ? sp->Stress().Sxx : t == 171 ? sp->Stress().Syy : sp->Stress().Szz;
      return true;
    }
    // Needs no HasMaterial test here, so the structure's material number is reported whatever its
    // type.
    case 358: value = structure.MaterialID(); return true;
    case 566: value = structure.ID(); return true;
    case 568: value = structure.GetLocalStressPointIndex(&context.GetStressPoint()) + 1; return true;
    default: return TAtomicStressPointDataProvider::DoGetScalarData(context, value);
  }
}

TResultGroupSet TAtomicStructureStressPointDataProvider::SourceResultGroups(const TDataQueryContext&) const {
  return {};
}

}  // namespace vrk::results
