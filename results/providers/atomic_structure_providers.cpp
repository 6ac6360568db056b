/*
 * Answers quantities that belong to a structure as a whole, and the water-load vectors of a force
 * record. The structure query passes two switches over the contour type: the first sends foreign
 * types to the base provider before the structure is touched, and the second works out the value,
 * with NaN where the structure type does not fit. Rigid-body quantities go through one helper that
 * picks an axis. The two switches have to list the same types, because the default of the second
 * is itself an answer.
 */
#include "results/providers/atomic_structure_providers.h"

#include <initializer_list>
#include <limits>

#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"

namespace vrk::results {

using namespace model;

namespace {

// The X, Y or Z of a rigid body's reference position or motion; NaN unless
// the structure is a rigid body of a 3D project.
double GetRigidBodyVectorComponent(const TDataQueryContext& context, int component) {
  const TStructure& structure = context.GetStructure();
  const TResultData& store = context.GetResultData();
  const auto* rigidBody = dynamic_cast<const TStructureRigidBody*>(&structure);
  // All three conditions are needed: the cast result is dereferenced below, and a rigid body in a
  // 2D project has to give NaN as well.
  if (!ProviderProjectOf(store).Is3D() || structure.StructureType() != fsRigidBody || rigidBody == nullptr)
    return std::numeric_limits<double>::quiet_NaN();
  const TContourType t = context.FContourType;
  // The reference position follows the updated mesh if the project uses one. The other quantities
  // pass their own contour type to the body, which returns the vector, and the axis is picked
  // afterwards: ctRBYRef with component 1 gives the Y of the position.
  const geometry::TVrkPointRec v = t == ctRBXRef || t == ctRBYRef || t == ctRBZRef
                                       ? rigidBody->GetPosition(store.Project().IsUpdatedMesh())
                                       : rigidBody->GetVectorData(t);
  return component == 0 ? v.X : component == 1 ? v.Y : v.Z;
}

}  // namespace

bool TAtomicStructureDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType t = context.FContourType;
  // Filters before GetStructure is called, since a missing structure raises an error. A type this
  // provider does not handle can therefore pass on without one.
  switch (t) {
    case ctQualityLength:
    case ctQualityAngle:
    case ctQualityCircles:
    case ctQualityMesh:
    case ctQualitySICN:
    case ctArea:
    case ctLength:
    case ctQualityLinLength:
    case ctIsCurved:
    case ctVirtualInterfaceThickness:
    case ctTotalDischarge:
    case ctWellDischarge:
    case ctWellDrainHead:
    case ctElementID:
    case ctLocalNumber:
    case ctRBXRef:
    case ctRBphix:
    case ctRBdphix:
    case ctRBPphix:
    case ctRBVrotx:
    case ctRBArotx:
    case ctRBYRef:
    case ctRBphiy:
    case ctRBdphiy:
    case ctRBPphiy:
    case ctRBVroty:
    case ctRBAroty:
    case ctRBZRef:
    case ctRBphiz:
    case ctRBdphiz:
    case ctRBPphiz:
    case ctRBVrotz:
    case ctRBArotz: break;
    default: return TAtomicDataProvider::DoGetScalarData(context, value);
  }
  const TStructure& structure = context.GetStructure();
  const TResultData& store = context.GetResultData();
  const TStructureType type = structure.StructureType();
  const bool updated = store.Project().IsUpdatedMesh();
  const auto is3D = [&] { return ProviderProjectOf(store).Is3D(); };
  // Interfaces and fsWDistLoad count as surfaces in 3D alone, so their length, angle and mesh
  // quality is NaN in 2D. The project is asked about 3D only when the first set does not match.
  const bool surfaceQuality =
      IsOneOf(type, {fsPlate, fsGeoGrid, fsSurfaceDrain}) || (is3D() && IsOneOf(type, {fsInterface, fsWDistLoad}));
  const bool hasAreaLength = IsOneOf(type, {fsBeam, fsPlate, fsInterface, fsGeoGrid, fsEmbeddedPile, fsSurfaceDrain});
  // Each cast gives null for another class, and the discharge and head cases use the first one
  // that is not null.
  const auto* well = dynamic_cast<const TStructureWell*>(&structure);
  const auto* drain = dynamic_cast<const TStructureDrain*>(&structure);
  const auto* surfaceDrain = dynamic_cast<const TStructureSurfaceDrain*>(&structure);
  value = std::numeric_limits<double>::quiet_NaN();
  switch (t) {
    case ctQualityLength:
      if (surfaceQuality) value = structure.GetLengthQuality(updated);
      break;
    case ctQualityAngle:
      if (surfaceQuality) value = structure.GetAngleQuality(updated);
      break;
    // Both contour types report the same measure.
    case ctQualityCircles:
    case ctQualityMesh:
      if (surfaceQuality) value = structure.GetQQuality(updated);
      break;
    case ctQualitySICN:
      // In a 2D project this passes on even an fsPlate. NaN is already in the value by then,
      // unlike for types that the first switch turns away.
      if (!is3D() || !IsOneOf(type, {fsPlate, fsInterface, fsGeoGrid, fsWDistLoad, fsSurfaceDrain}))
        return TAtomicDataProvider::DoGetScalarData(context, value);
      value = structure.GetQualitySICN(updated);
      break;
    case ctArea:
    // GetAreaLength serves both labels, so a structure gives the same number for ctArea and
    // ctLength.
    case ctLength:
      if (hasAreaLength) value = structure.GetAreaLength();
      break;
    case ctQualityLinLength:
      // Relative to the longest line in the store: 2.5 against a maximum of 10 gives 0.25. A
      // maximum of 1e-10 or less gives 0 instead of a division by almost zero.
      if (hasAreaLength)
        value = store.MaxLineLength() > 1e-10 ? structure.GetAreaLength() / store.MaxLineLength() : 0.0;
      break;
    case ctIsCurved:
      // Three outcomes: 1 for curved, 0 for straight, and NaN for a type to which the question
      // does not apply.
      if (IsOneOf(type, {fsPlate, fsPlate2D, fsInterface, fsGeoGrid, fsWDistLoad, fsSurfaceDrain}))
        value = structure.IsCurved() ? 1.0 : 0.0;
      break;
    case ctVirtualInterfaceThickness:
      if (const auto* interface = dynamic_cast<const TStructureInterface*>(&structure))
        value = interface->InterfVThickness();
      break;
    case ctTotalDischarge:
      if (well != nullptr)
        value = well->TotalDischarge();
      else if (drain != nullptr)
        value = drain->TotalDischarge();
      else if (surfaceDrain != nullptr)
        value = surfaceDrain->TotalDischarge();
      break;
    case ctWellDischarge:
      if (well != nullptr) value = well->QWell();
      break;
    case ctWellDrainHead:
      if (well != nullptr)
        value = well->Head();
      else if (drain != nullptr)
        value = drain->Head();
      else if (surfaceDrain != nullptr)
        value = surfaceDrain->Head();
      break;
    case ctElementID: value = structure.ID(); break;
    case ctLocalNumber: value = structure.LocalNumber(); break;
    case ctRBXRef:
    case ctRBphix:
    case ctRBdphix:
    case ctRBPphix:
    case ctRBVrotx:
    case ctRBArotx: value = GetRigidBodyVectorComponent(context, 0); break;
    case ctRBYRef:
    case ctRBphiy:
    case ctRBdphiy:
    case ctRBPphiy:
    case ctRBVroty:
    case ctRBAroty: value = GetRigidBodyVectorComponent(context, 1); break;
    // Takes the six Z quantities that the first switch lets through. A type added there without
    // its own case here would be answered as a Z component, or as NaN, without any error.
    default: value = GetRigidBodyVectorComponent(context, 2); break;
  }
  return true;
}

TResultGroupSet TAtomicStructureDataProvider::SourceResultGroups(const TDataQueryContext&) const { return {}; }

bool TAtomicWaterLoadDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  // The contour type alone is checked. The force record is fetched inside the cases, so other
  // types reach the base provider without needing one.
  switch (context.FContourType) {
    case ctWaterLoad: value = context.GetForce().GetResultVector(TStructureForces::rtvWaterLoad); return true;
    case ctWaterLoadRaw: value = context.GetForce().GetResultVector(TStructureForces::rtvWaterLoadRaw); return true;
    default: return TAtomicDataProvider::DoGetVectorData(context, value);
  }
}

TResultGroupSet TAtomicWaterLoadDataProvider::SourceResultGroups(const TDataQueryContext&) const { return {}; }

}  // namespace vrk::results
