#pragma once
// Classification of the result quantities: which quantities apply to which
// dimension, entity, table or plot. Each predicate answers for one
// TContourType; none fails. The four unit-type predicates read the constant
// table ContourTypeUnitTypes(), so they answer the same from the start of
// the program, before any unit has initialised.

#include "model/definitions/contour_type.h"

namespace vrk::model {

// displacement, velocity and acceleration quantities that a display manager
// treats as displacements (components and magnitudes of u, du, Pu, v, a, the
// connectivity-plot displacements, accelerations in g, local displacements,
// summed phase displacements, rotation phi_1)
bool IsKinematicContourType(TContourType contourType);

// IsKinematicContourType or an interface relative displacement (91-102); used
// by the display manager of structures in cross sections
bool IsKinematicOrRelativeDisplacementContourType(TContourType contourType);

// unit type utStress
bool IsStressUnitContourType(TContourType contourType);

// unit type utForce
bool IsForceUnitContourType(TContourType contourType);

// unit type utLinearForce
bool IsLinearForceUnitContourType(TContourType contourType);

// unit type utPlaneMoment
bool IsPlaneMomentUnitContourType(TContourType contourType);

// quantities to which the result filter applies: unit type force, linear
// force or plane moment; unit type stress unless IsGroundwaterContourType;
// and 78 (ctRelativeShearStress)
bool IsFilterableContourType(TContourType contourType);

// quantities that exist only in 3D (z components, yz and zx shears, out-of-
// plane quantities); the tables of a plane-strain project leave these columns
// out
bool IsContourTypeOnlyFor3D(TContourType contourType);

// quantities that the result-type tree of a 2D project leaves out (the tree
// of a 3D project leaves out those of IsContourTypeOnlyFor2D instead)
bool IsContourTypeIgnoredIn2D(TContourType contourType);

// quantities that exist only in 2D (2D structure forces, envelopes and
// anchors, 2D principal directions, flows, extremes); the tables of a 3D
// project leave these columns out
bool IsContourTypeOnlyFor2D(TContourType contourType);

// the out-of-plane quantities that axisymmetric 2D tables still show although
// IsContourTypeOnlyFor3D holds
bool IsContourTypeForAxisymmetry(TContourType contourType);

// element geometry measures (qualities, volume, area, curvature)
bool IsElementGeometryContourType(TContourType contourType);

// element quality measures
bool IsMeshQualityContourType(TContourType contourType);

// quantities with values at structure nodes (cross-section data)
bool IsStructureNodeContourType(TContourType contourType);

// quantities defined at soil nodes
bool IsNodeContourType(TContourType contourType);

// pore pressures, heads, groundwater flows and hydraulic gradients
bool IsGroundwaterContourType(TContourType contourType);

// IsFlowContourType or IsThermalOrVapourFluxContourType
bool IsFlowOrFluxContourType(TContourType contourType);

// groundwater flow vectors (Darcy flow, excess-pore-pressure flow, interface
// flows, hydraulic gradient)
bool IsFlowContourType(TContourType contourType);

// IsThermalFluxContourType or IsVapourFluxContourType
bool IsThermalOrVapourFluxContourType(TContourType contourType);

// thermal flux components and magnitude
bool IsThermalFluxContourType(TContourType contourType);

// vapour flux components and magnitude
bool IsVapourFluxContourType(TContourType contourType);

// the plastic-point status and the six plastic-point histories (text-valued
// table columns)
bool IsPlasticPointContourType(TContourType contourType);

// the six plastic-point histories
bool IsPlasticPointHistoryContourType(TContourType contourType);

// IsPlasticPointHistoryContourType or 195
bool IsPlasticPointOrHistoryContourType(TContourType contourType);

// the principal stress and strain groups drawn as principal directions
bool IsPrincipalDirectionsContourType(TContourType contourType);

// minima of magnitudes
bool IsTotalMinimumContourType(TContourType contourType);

// envelopes of structural forces and extremes of displacements, velocities
// and accelerations
bool IsEnvelopeOrExtremeContourType(TContourType contourType);

// displacement quantities
bool IsDisplacementContourType(TContourType contourType);

// what moves a node: displacement, velocity and acceleration components and
// totals (incremental, phase and sum-phase forms too), interface relative
// and local displacements, and the rotation ctPhi1
bool IsNodeMotionContourType(TContourType contourType);

// velocity quantities
bool IsVelocityContourType(TContourType contourType);

// acceleration quantities
bool IsAccelerationContourType(TContourType contourType);

// IsVelocityContourType or IsAccelerationContourType
bool IsVelocityOrAccelerationContourType(TContourType contourType);

// strain quantities (with the void ratio)
bool IsStrainContourType(TContourType contourType);

// stress quantities (with the hardening parameter and the shear strength)
bool IsStressContourType(TContourType contourType);

// soil parameters (OCR, E, c, phi, E_ur)
bool IsSoilParameterContourType(TContourType contourType);

// pore pressures and heads
bool IsPorePressureContourType(TContourType contourType);

// groundwater flow vectors
bool IsFlowVectorContourType(TContourType contourType);

// structural forces, moments, plate rotations and envelopes
bool IsStructureForceContourType(TContourType contourType);

// interface quantities
bool IsInterfaceContourType(TContourType contourType);

// rigid-body results
bool IsRigidBodyContourType(TContourType contourType);

// every quantity except the connectivity-plot displacements
bool IsNotConnectivityPlotContourType(TContourType contourType);

// quantities that can be negative; false for the magnitudes of vectors and
// the connectivity-plot displacements
bool IsSignedContourType(TContourType contourType);

}  // namespace vrk::model
