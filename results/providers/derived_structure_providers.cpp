/*
 * Answers structure quantities by deriving each one from other quantities asked of the provider
 * chain, with the query switched to another contour type. The first provider serves components,
 * magnitudes, local-axis projections and interface strength ratios; the second needs a node or a
 * structure force and serves anchor forces, subgrade moduli and flow vectors. Types are matched by
 * ordinal, so the switches here must follow the numbering of TContourType. What neither provider
 * recognizes goes to the base class. Apart from one process-wide switch nothing is kept between
 * queries.
 */
#include "results/providers/derived_structure_providers.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "results/no_value.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"

namespace vrk::results {

using namespace model;

namespace {

// Shared by all providers of the process; atomic, so that a query may read it while another thread
// sets it. While it is false, types 648 and 649 answer NaN.
std::atomic<bool> gSubgradeReactionResults{false};

// The structure vector types whose scalar is their magnitude; their X, Y
// and Z members are the three following ordinals.
bool IsStructureVectorType(int t) {
  // A case added here also turns its three following ordinals into components through
  // StructureVectorMember, so those ordinals must not belong to anything else.
  switch (t) {
    case 94:
    case 98:
    case 102:
    case 264:
    case 268:
    case 272:
    case 280:
    case 342:
    case 346:
    case 350:
    case 354:
    case 453:
    case 457:
    case 461:
    case 497:
    case 501:
    case 505:
    case 509:
    case 513:
    case 517:
    case 521:
    case 525:
    case 534:
    case 538:
    case 542:
    case 546:
    case 550:
    case 554:
    case 558:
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
    case 639: return true;
    default: return false;
  }
}

// 0, 1, 2 for the X, Y, Z member of a structure vector type; -1 otherwise.
// The relative interface displacements 94, 98 and 102 have their members in
// front (91-93, 95-97, 99-101), every other type in the three ordinals after
// it.
int StructureVectorMember(int t) {
  // The remainder gives the axis because each group takes four ordinals with the vector last: 97
  // gives (97 - 91) % 4 = 2, the Z member of 98.
  if (t >= 91 && t <= 101) return t == 94 || t == 98 ? -1 : (t - 91) % 4;
  // The lower limit of 102 keeps 103 to 105 from passing as members of 102, whose members lie in
  // front. For 266, offset 1 finds nothing at 265 and offset 2 finds 264, so the result is 1, the
  // Y member.
  for (int offset = 1; offset <= 3; ++offset)
    if (t - offset > 102 && IsStructureVectorType(t - offset)) return offset - 1;
  return -1;
}

// The interface's shear strength at elevation "y" under normal stress
// "sigmaN"; false when the interface has no soil material.
bool InterfaceTauMax(const TDataQueryContext& context, double y, double sigmaN, double& tauMax) {
  const IProviderProject& project = ProviderProjectOf(context.GetResultData());
  TInterfaceStrength m;
  if (!project.InterfaceStrength(context.GetStructure().MaterialID(), m)) return false;
  double f = project.StepInfo().SumMSF;
  // A reduction factor below 1e-10, zero included, counts as 1: the strength stays unreduced and
  // the division below stays defined.
  if (f < 1e-10) f = 1.0;
  const double phi = std::asin(m.SinPhi);
  // Cohesion grows linearly with depth below YRef and is constant above it. With RInter 0.5, CRef
  // 10, CIncr 2, YRef 0 and y -3, cy is 0.5 * (10 + 6) = 8.
  const double cy = m.YRef - y > 0 ? m.RInter * (m.CRef + m.CIncr * (m.YRef - y)) : m.RInter * m.CRef;
  // Compression is negative, so subtracting sigmaN raises the strength. With cy 8, sigmaN -100,
  // RInter 0.5 and tan(phi) 0.5 the sum is 33, and a factor of 1.5 reduces it to 22.
  tauMax = (cy - sigmaN * m.RInter * std::tan(phi)) / f;
  return true;
}

}  // namespace

bool TDerivedStructureDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const int t = context.FContourType;
  const auto root = [&](TContourType type) { return GetRootScalarData(context.CreateModifiedCopy(type)); };
  const auto rootVector = [&](TContourType type) { return GetRootVectorData(context.CreateModifiedCopy(type)); };
  // A magnitude asks the chain for the vector of its own type, so the context is passed on
  // unchanged.
  if (IsStructureVectorType(t)) {
    value = GetRootVectorData(context).GetVectorLength();
    return true;
  }
  if (const int member = StructureVectorMember(t); member >= 0) {
    const geometry::TVrkPointRec v = rootVector(GetVectorContourTypeOfComponent(context.FContourType));
    value = member == 0 ? v.X : member == 1 ? v.Y : v.Z;
    return true;
  }
  const auto axis = [&](int i) {
    const TStructureCoordSystem& axes = context.GetStructure().LocalCoords();
    return i == 0 ? axes.Axis1 : i == 1 ? axes.Axis2 : axes.Axis3;
  };
  switch (t) {
    case 287:
    case 288:
    // The offset from the first ordinal of each group selects the local axis: 288 projects the
    // displacement on Axis2.
    case 289: value = geometry::TVrkPointRec::Dot(rootVector(ctUtot), axis(t - 287)); return true;
    case 290:
    case 291:
    case 292: value = geometry::TVrkPointRec::Dot(rootVector(ctdUtot), axis(t - 290)); return true;
    case 293:
    case 294:
    case 295: value = geometry::TVrkPointRec::Dot(rootVector(ctPUtot), axis(t - 293)); return true;
    case 647: value = geometry::TVrkPointRec::Dot(rootVector(static_cast<TContourType>(646)), axis(0)); return true;
    case 170: value = root(ctInterfaceEffectiveNormalStress) + root(ctPActive); return true;
    case 311: {
      double tauMax = 0;
      value = InterfaceTauMax(context, root(ctHeight), root(ctInterfaceEffectiveNormalStress), tauMax) ? tauMax : 0.0;
      return true;
    }
    case 173: {
      double tauMax = 0;
      if (!InterfaceTauMax(context, root(ctHeight), root(ctInterfaceEffectiveNormalStress), tauMax)) {
        value = 0.0;
        return true;
      }
      const double tau1 = root(ctInterfaceShearStress), tau2 = root(ctInterfaceShearStress2);
      const double tau = std::sqrt(tau1 * tau1 + tau2 * tau2);
      // Shear stresses 3 and 4 combine to 5, which against a strength of 20 gives 0.25. A strength
      // of practically zero counts as fully mobilized.
      if (std::fabs(tauMax) > 1e-10) {
        const double ratio = std::fabs(tau / tauMax);
        // std::min(1.0, NaN) returns 1.0, so without the test a missing shear stress would read as
        // full mobilization.
        value = std::isnan(ratio) ? kNaN : std::min(1.0, ratio);
      } else {
        value = 1.0;
      }
      return true;
    }
    // A structure type these do not apply to has no value: NaN.
    case 439: {
      value = kNaN;
      if (context.GetStructure().StructureType() != fsEmbeddedPileRow) return true;
      const double tMax = root(ctTskinMax);
      // The sign of the traction is dropped, and a zero limit answers 0 instead of dividing by
      // zero.
      value = tMax == 0 ? 0.0 : std::fabs(root(ctLinearStructureTskin) / tMax);
      return true;
    }
    case 313: {
      value = kNaN;
      const TStructureType type = context.GetStructure().StructureType();
      if (type != fsBeam && type != fsPlate && type != fsInterface && type != fsGeoGrid && type != fsEmbeddedPile &&
          type != fsSurfaceDrain)
        return true;
      const double maxLength = context.GetResultData().MaxLineLength();
      value = maxLength > 1e-10 ? root(ctLength) / maxLength : 0.0;
      return true;
    }
    default: return TDerivedDataProvider::DoGetScalarData(context, value);
  }
}

bool TDerivedStructureDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  int axisIndex = -1;
  switch (static_cast<int>(context.FContourType)) {
    case 88:
    case 287:
    case 290:
    case 293:
    case 647: axisIndex = 0; break;
    case 89:
    case 288:
    case 291:
    case 294: axisIndex = 1; break;
    case 90:
    case 289:
    case 292:
    case 295: axisIndex = 2; break;
    default: return TDerivedDataProvider::DoGetVectorData(context, value);
  }
  const TStructureCoordSystem& axes = context.GetStructure().LocalCoords();
  const geometry::TVrkPointRec& axis = axisIndex == 0 ? axes.Axis1 : axisIndex == 1 ? axes.Axis2 : axes.Axis3;
  // The scalar of the same type is laid along its axis: 2 on an axis (0, 1, 0) gives (0, 2, 0).
  value = GetRootScalarData(context) * axis;
  return true;
}

void TDerivedStructureNodeDataProvider::SetSubgradeReactionResults(bool value) { gSubgradeReactionResults = value; }

bool TDerivedStructureNodeDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const int t = context.FContourType;
  if (t != 132 && t != 133 && t != 134 && t != 648 && t != 649)
    return TDerivedNodeDataProvider::DoGetScalarData(context, value);
  // The early returns below report success with this NaN, so the query ends here as "no value" and
  // is not passed on to the base class.
  value = kNaN;
  const TStructure& structure = context.GetStructure();
  const TStructureType type = structure.StructureType();
  TResultData& store = context.GetResultData();
  const IProviderProject& project = ProviderProjectOf(store);
  if (t <= 134) {
    if ((type != fsFixedAnchor && type != fsNodeToNodeAnchor) || store.CallType() == TCallType::GeneratedMesh)
      return true;
    double spacing = 0;
    if (!project.StructureSpacing(type, structure.MaterialID(), spacing))
      throw EDataProviderMaterialMissing("No material set " + std::to_string(structure.MaterialID()) +
                                         " for the anchor");
    // Per unit of length around the axis of an axisymmetric model.
    if (project.IsAxisymmetric()) spacing /= GetRootScalarData(context.CreateModifiedCopy(ctX));
    const TStructureForces::TResultType result = t == 132   ? TStructureForces::rtN
                                                 : t == 133 ? TStructureForces::rtN_EMin
                                                            : TStructureForces::rtN_EMax;
    // A force result of 50 with spacing 3 gives 150; in an axisymmetric model at X = 2 the spacing
    // is first cut to 1.5, which gives 75.
    value = context.GetForce().GetResult(result) * spacing;
    return true;
  }
  if (!gSubgradeReactionResults || type != fsInterface) return true;
  const double sigma = GetRootScalarData(
      context.CreateModifiedCopy(t == 648 ? ctInterfaceEffectiveNormalStress : ctInterfaceTotalNormalStress));
  // The normal displacement at the other side of a node.
  const auto displacement = [&](TNode* node) {
    TNode* other = structure.GetNodeOtherSide(node);
    TDataQueryContext at = context.CreateModifiedCopy(static_cast<TContourType>(289));
    // A node without a counterpart stands in for itself.
    at.FNode = other != nullptr ? other : node;
    return GetRootScalarData(at);
  };
  double u = displacement(&context.GetNode());
  // The interface mean is computed per query: a cache kept across queries
  // would outlive the step it was computed for.
  double mean = 0;
  // Each query visits all nodes of the interface, so a pass over every node costs the square of
  // their number.
  for (TNode* node : structure.Nodes()) mean += displacement(node);
  if (!structure.Nodes().empty()) mean /= static_cast<double>(structure.Nodes().size());
  const double threshold = 1e-4 * mean;
  // Keeps the quotient bounded where the displacement nearly vanishes. With a mean of 0.02 the
  // threshold is 2e-6, and u = -1e-7 becomes -2e-6.
  if (threshold > std::fabs(u)) u = u > 0 ? threshold : -threshold;
  value = u == 0 ? 0.0 : std::fabs(sigma / u);
  return true;
}

bool TDerivedStructureNodeDataProvider::DoGetVectorData(const TDataQueryContext& context,
                                                        geometry::TVrkPointRec& value) {
  const int t = context.FContourType;
  if (t != 469 && t != 470 && t != 471) return TDerivedNodeDataProvider::DoGetVectorData(context, value);
  const TStructure& structure = context.GetStructure();
  const bool is3D = ProviderProjectOf(context.GetResultData()).Is3D();
  const bool interface = structure.StructureType() == fsInterface;
  if (t != 471 && !interface) {
    // Interface flows of other structure types have no value.
    value = geometry::TVrkPointRec{kNaN, kNaN, kNaN};
    return true;
  }
  // The flow is stored in the interface's own directions: X across it, Y and Z along it. Each type
  // turns one of these parts into a global vector; the Z part exists in 3D only and is a zero
  // vector in 2D.
  const geometry::TVrkPointRec w = context.GetForce().GetResultVector(TStructureForces::rtvWaterFlow);
  switch (t) {
    case 469: value = w.X * structure.GetNormalAtNode(&context.GetNode()); break;
    case 470:
      value = w.Y * (is3D ? structure.LocalCoords().Axis1 : structure.GetNormalAtNode(&context.GetNode()).Perp2D());
      break;
    default: value = is3D ? w.Z * structure.LocalCoords().Axis2 : geometry::TVrkPointRec{0, 0, 0}; break;
  }
  return true;
}

}  // namespace vrk::results
