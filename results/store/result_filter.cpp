/*
 * Decides by a chain of early returns whether a quantity is hidden for one soil element or
 * structure. For soil the order is the deconfinement rule, the caller's filters, geometry, the
 * cluster's material and last the rigid bodies, and the first rule that applies settles the
 * answer. The material rules sort the quantity's ordinal into classes and compare each class with
 * the cluster's material summary. Structures pass through the caller's filters and the rigid body
 * rule only. The data model's own skip checks run through a temporary filter without extras.
 */
#include "results/store/result_filter.h"

#include "materials/base/material_queries.h"
#include "model/definitions/contour_type_classes.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"

namespace vrk::results {

namespace {

// One value for the whole process, read at each query, so a change also affects filters that
// already exist. Access is not synchronised, so it should be set before several threads start
// filtering.
bool gDoNotFilterAnisotropicNonUDSMStateParams = false;

// Both ends are included. The ranges below are raw ordinals of TContourType, so renumbering that
// enumeration means updating them.
bool InRange(int t, int first, int last) { return t >= first && t <= last; }

// Geometry and mesh quality mean something for every element.
bool IsGeometryContourType(int t) {
  switch (t) {
    case model::ctX:
    case model::ctY:
    case model::ctZ:
    case model::ctQualityLength:
    case model::ctQualityArea:
    case model::ctQualityAngle:
    case model::ctQualityCircles:
    case model::ctQualitySpheres:
    case model::ctVolume:
    case model::ctArea:
    case model::ctIsCurved:
    case model::ctCurvatureFactor:
    case model::ctQualityLinLength:
    case model::ctLength:
    case model::ctQualityMesh:
    case model::ctQualitySICN: return true;
    default: return false;
  }
}

// Stress components and measures (not the relative shear stress).
bool IsStressMeasure(int t) {
  // The relative shear stress is taken out here so that it reaches IsStrengthMeasure. Otherwise it
  // would be judged as a plain stress and would stay visible for elastic materials.
  return (InRange(t, 67, 84) && t != model::ctRelativeShearStress) || InRange(t, 196, 199) || InRange(t, 204, 207) ||
         InRange(t, 220, 224);
}

// Strength measures, meaningless for an elastic material.
bool IsStrengthMeasure(int t) {
  return t == model::ctRelativeShearStress || t == model::ctMobilizedShearStrength || t == model::ctPhi ||
         t == model::ctTotalShearStrength;
}

// Pore pressures, head, flow, saturation, permeability, suction and the
// hydraulic gradient.
bool IsWaterQuantity(int t) {
  return InRange(t, 180, 183) || InRange(t, 185, 189) || t == 252 || t == 262 || t == 263 || t == 299 ||
         InRange(t, 323, 326) || t == 387 || t == 388 || t == 399 || t == 400 || t == 437 || t == 440 || t == 447 ||
         t == 448 || t == 465 || t == 466 || InRange(t, 650, 653);
}

// Whether the cluster's material lacks the quantity; "showStress" is the
// effective non-porous setting.
bool IsHiddenByMaterial(int t, const model::TCluster& cluster, const materials::TMaterialProperties& p,
                        bool showStress) {
  // The first matching class decides, so the order matters. The setting for non-porous stresses
  // lifts only the non-porous rule: a strength measure of an elastic material stays hidden even
  // when showStress is true.
  if (IsStressMeasure(t)) return !showStress && p.IsMaterialNonporous;
  if (IsStrengthMeasure(t)) return p.IsMaterialElastic || (!showStress && p.IsMaterialNonporous);
  // The showStress setting plays no part for water quantities. Any one of the three conditions is
  // enough to hide them.
  if (IsWaterQuantity(t)) return p.IsMaterialNonporous || p.IsMaterialUnDrainedC || cluster.IsDry();
  switch (t) {
    case model::ctIsotropicOCR:
    case model::ctEquivalentIsotropicStress:
    case model::ctIsotropicPreconsolidationStress:
    case model::ctHardParam: return !p.IsMaterialIsotropic;
    case model::ctStateParameter:
      // Hidden only when all three conditions hold. The global switch, a user-defined material or
      // an isotropic one is each enough to show the state parameter.
      return !gDoNotFilterAnisotropicNonUDSMStateParams && !p.IsMaterialUserDefined && !p.IsMaterialIsotropic;
    case model::ctASSGammaP:
    case model::ctASSRKappa: return !p.IsMaterialASS;
    default: break;
  }
  // These ranges belong to one soil model each and are hidden for the others. A quantity that no
  // rule claims is shown.
  if (InRange(t, 240, 247)) return !p.IsMaterialHssmall;
  if (InRange(t, 472, 484)) return !p.IsMaterialConcrete;
  if (InRange(t, 485, 493)) return !p.IsMaterialUBC3DQLM;
  return false;
}

}  // namespace

// Keeps a reference to the data model, not a copy. Going through the Add methods means that empty
// default arguments are never stored.
TResultFilter::TResultFilter(const TDataModel& dataModel, TFilterFunction<model::TSoilElem> additionalSoilElemFilter,
                             TFilterFunction<model::TStructure> additionalStructureFilter)
    : FDataModel(dataModel), FShowStressForNonPorous(ssfnpFromProjectSetting) {
  AddSoilElemFilter(std::move(additionalSoilElemFilter));
  AddStructureFilter(std::move(additionalStructureFilter));
}

void TResultFilter::AddSoilElemFilter(TFilterFunction<model::TSoilElem> filter) {
  // An empty std::function throws when it is called, so it is dropped here and the query loops can
  // call each entry without a check.
  if (filter) FAdditionalSoilElemFilters.push_back(std::move(filter));
}

void TResultFilter::AddStructureFilter(TFilterFunction<model::TStructure> filter) {
  if (filter) FAdditionalStructureFilters.push_back(std::move(filter));
}

void TResultFilter::SetDoNotFilterAnisotropicNonUDSMStateParams(bool value) {
  gDoNotFilterAnisotropicNonUDSMStateParams = value;
}

bool TResultFilter::IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) const {
  // The deconfinement is shown for inactive elements only.
  if (contourType == model::ctDeconfinement) return soilElem.IsActive();
  // Always and Never override the model. In the remaining case the project setting is read anew at
  // each query, so a changed setting takes effect at once.
  const bool showStress = FShowStressForNonPorous == ssfnpAlways  ? true
                          : FShowStressForNonPorous == ssfnpNever ? false
                                                                  : FDataModel.ShowStessForNonPorous();
  // The caller's filters run before the geometry test, so they can hide even coordinates and mesh
  // quality.
  for (const auto& filter : FAdditionalSoilElemFilters)
    if (filter(soilElem)) return true;
  // Must come before the cluster checks, so that elements without a cluster or soil still show
  // their geometry.
  if (IsGeometryContourType(contourType)) return false;
  const model::TCluster* cluster = soilElem.Cluster();
  if (cluster == nullptr || cluster->Material() == nullptr || !cluster->HasSoil()) return true;
  // A cluster without material services has no summary: nothing to hide.
  const materials::TMaterialProperties* properties = cluster->MaterialProperties();
  if (properties != nullptr && IsHiddenByMaterial(contourType, *cluster, *properties, showStress)) return true;
  // Reached only when the material has the quantity. Rigid elements then lose just the filterable
  // quantities.
  return model::IsFilterableContourType(contourType) && FDataModel.RigidBodyInfo().IsRigid(&soilElem);
}

bool TResultFilter::AnswersPerCluster(model::TContourType contourType) const {
  // After these conditions only tests on the cluster, its material and the quantity remain, and
  // they are equal for all elements of one cluster. A single rigid soil element in the model makes
  // the answer false for filterable quantities, even for clusters without one.
  return contourType != model::ctDeconfinement && FAdditionalSoilElemFilters.empty() &&
         !(model::IsFilterableContourType(contourType) && FDataModel.RigidBodyInfo().HasRigidSoilElems());
}

bool TResultFilter::IsResultFiltered(model::TContourType contourType, const model::TStructure& structure) const {
  for (const auto& filter : FAdditionalStructureFilters)
    if (filter(structure)) return true;
  // Interfaces are exempt, so they keep their values even when they are part of a rigid body.
  return FDataModel.RigidBodyInfo().IsRigid(&structure) && structure.StructureType() != model::fsInterface &&
         model::IsFilterableContourType(contourType);
}

// ---- the data model's use ----

bool TDataModel::DoSkipResultDisplay(model::TContourType contourType, const model::TSoilElem& soilElem) const {
  // Builds a new filter at each call, with no extra filters and with the project setting. A walk
  // over many elements can hold one TResultFilter instead.
  return TResultFilter(*this).IsResultFiltered(contourType, soilElem);
}

bool TDataModel::DoSkipResultDisplay(model::TContourType contourType, const model::TStructure& structure) const {
  return TResultFilter(*this).IsResultFiltered(contourType, structure);
}

}  // namespace vrk::results
