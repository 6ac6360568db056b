/*
 * Builds the property pages of anchors, geogrids, plates, beams, springs and piles as trees of
 * groups and rows, and hands them to the controller registry. A controller fills its tree in its
 * constructor, so the tree is complete before registration, and its TargetClass names the material
 * class the page serves. Mechanical pages go through one template that puts "Material set" in
 * front of a list of groups; the ground anchor builds its own tree because it nests a group.
 * Thermal pages share one row list, which some extend with an area row. The concrete mechanical
 * and area classes are local to this file, so other code reaches them through the registry or the
 * two page functions near the end.
 */
#include "materials/pages/non_soil_tree_controllers.h"

#include <initializer_list>
#include <memory>

#include "materials/structures/anchor_materials.h"
#include "materials/structures/beam_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"
#include "materials/structures/structure_material.h"

namespace vrk::materials {

namespace {

using TRows = std::initializer_list<TMatPropKind>;

// Rows are appended in list order, which is also their display order, and a kind listed twice
// would give two rows. The identification -1 adds no suffix, so a row looks up exactly the name
// that PropertyName returns.
void AddRows(TTreeDefinitionGroup& group, TRows rows) {
  for (TMatPropKind kind : rows) group.AddIntrinsicProperty(TMaterialTreeController::PropertyName(kind), -1);
}

// "Material set": identification, comments, colour and, for most, the
// material type.
void AddMaterialSet(TTreeDefinitionGroup& root, bool withElasticity) {
  // The reference stays valid while more groups are added, because the root holds its children
  // through unique_ptr and a growing vector moves the pointers, not the groups.
  TTreeDefinitionGroup& set = *root.AddGroup("Material set");
  set.AddIntrinsicProperty(TMaterialTreeController::PropertyName(ppMaterialName), -1);
  set.AddIntrinsicProperty("Comments", -1);
  set.AddIntrinsicProperty(TMaterialTreeController::PropertyName(ppColor), -1);
  // Without this row the group ends after the colour. The ground anchor passes false and lists
  // ppElasticity under "Anchor properties" instead, so the row does not appear twice.
  if (withElasticity) set.AddIntrinsicProperty(TMaterialTreeController::PropertyName(ppElasticity), -1);
}

// An initializer_list does not own its elements, but the array behind this one lives as long as
// the constant itself. Passing the list by value to AddRows therefore copies no rows and is valid
// at any later time.
const TRows kThermalRows = {ppNonSoilSpecificHeatCapacity, ppNonSoilThermalConductivity, ppNonSoilDensity,
                            ppThermalExpansion};

// A mechanical page of one material class: "Material set", then its groups.
template <class TMaterial, bool WithElasticity>
class TMechanicalTreeController : public TNonSoilTreeController {
 public:
  // Both members merely refer to data held elsewhere. The row arrays written in a constructor's
  // initializer last until that base constructor call ends, so a TGroup has to be used up there
  // and not stored.
  struct TGroup {
    const char* Caption;
    TRows Rows;
  };
  // The base constructor has already made the root and named the page, so the tree can be filled
  // here. Groups follow "Material set" in list order. In the calls below, the outer braces are the
  // list of groups, the next pair one group and the innermost pair its rows.
  explicit TMechanicalTreeController(std::initializer_list<TGroup> groups) {
    AddMaterialSet(TreeDefinition(), WithElasticity);
    for (const TGroup& group : groups) AddRows(*TreeDefinition().AddGroup(group.Caption), group.Rows);
  }
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TMaterial::StaticClass(); }
};

// The controllers are classes of their own, so that the registry tells
// them apart and refuses a second of one.
#define VRK_MECHANICAL_CONTROLLER(Name, Material, WithElasticity)                         \
  class Name : public TMechanicalTreeController<Material, WithElasticity> {               \
    VRK_CLASS(Name)                                                                       \
   public:                                                                                \
    using TMechanicalTreeController<Material, WithElasticity>::TMechanicalTreeController; \
    Name();                                                                               \
  };

// The last argument decides whether "Material set" ends with the ppElasticity row. Each class
// declared here also needs its constructor below and a line in RegisterNonSoilTreeControllers, or
// its page is never registered.
VRK_MECHANICAL_CONTROLLER(TAnchor2DTreeController, TMatAnchor2D, true)
VRK_MECHANICAL_CONTROLLER(TAnchor3DTreeController, TMatAnchor3D, true)
VRK_MECHANICAL_CONTROLLER(TGeoGridTreeController, TMatGeoGrid, true)
VRK_MECHANICAL_CONTROLLER(TPlateTreeController, TMatPlate2D, true)
VRK_MECHANICAL_CONTROLLER(TEmbeddedPileTreeController, TMatEmbeddedPile, true)
VRK_MECHANICAL_CONTROLLER(TSpringTreeController, TMatSpring, false)
VRK_MECHANICAL_CONTROLLER(TMatPlate3DTreeController, TMatPlate3D, true)
VRK_MECHANICAL_CONTROLLER(TBeamTreeController, TMatBeam, true)
VRK_MECHANICAL_CONTROLLER(TEmbeddedPile2DTreeController, TMatEmbeddedPile2D, true)
#undef VRK_MECHANICAL_CONTROLLER

TAnchor2DTreeController::TAnchor2DTreeController()
    : TMechanicalTreeController(
          {{"Properties", {ppEA, ppLSpacing, ppMaxTens, ppMaxComp, ppAnchrResidualTens, ppAnchrResidualComp}}}) {}

// The rows of the 2D anchor without ppLSpacing.
TAnchor3DTreeController::TAnchor3DTreeController()
    : TMechanicalTreeController(
          {{"Properties", {ppEA, ppMaxTens, ppMaxComp, ppAnchrResidualTens, ppAnchrResidualComp}}}) {}

TGeoGridTreeController::TGeoGridTreeController()
    : TMechanicalTreeController({{"Properties",
                                  {ppIsIsotropic, ppEA1, ppEA2, ppGAShearStiffness, ppEA1Short, ppEA2Short, ppGAShort,
                                   ppEA1Long, ppEA2Long, ppNp1, ppNp2, ppN1Eps1, ppN2Eps2, ppRetardationTime}}}) {}

TPlateTreeController::TPlateTreeController()
    : TMechanicalTreeController({{"Properties",
                                  {ppIsIsotropic, ppEAy, ppEA2, ppEI, ppD, ppW2d, ppNu, ppMp, ppNp, ppNp2,
                                   ppElastoplasticMK, ppRayleighAlpha, ppRayleighBeta, ppPreventPunching}}}) {}

// The "Axial skin resistance" and "Base resistance" groups are repeated with the same rows in the
// 2D embedded pile, so a change to one usually concerns the other.
TEmbeddedPileTreeController::TEmbeddedPileTreeController()
    : TMechanicalTreeController(
          {{"Properties",
            {ppE, ppW3d, ppBeamType, ppPredefinedBeamType, ppDiameter, ppWidth, ppThickness, ppA, ppIzz, ppIyy, ppSigy,
             ppCriticalDirection, ppW2, ppW3, ppRayleighAlpha, ppRayleighBeta}},
           {"Axial skin resistance", {ppSkinResistance, ppTtop, ppTbottom, ppSkinResistanceMultiLinear, ppTmax}},
           {"Base resistance", {ppFmax}}}) {}

// With no elasticity row, the finished tree is "Material set" with three rows, followed by
// "Properties" with three.
TSpringTreeController::TSpringTreeController()
    : TMechanicalTreeController({{"Properties", {ppIsLinear, ppEAL, ppXYListNu}}}) {}

TMatPlate3DTreeController::TMatPlate3DTreeController()
    : TMechanicalTreeController({{"Properties",
                                  {ppD, ppW3d, ppIsIsotropic, ppExx, ppEyy, ppNuxx, ppGxx, ppGyy, ppGxy, ppSigy11,
                                   ppSigy22, ppW11, ppW22, ppRayleighAlpha, ppRayleighBeta, ppPreventPunching}}}) {}

// The "Properties" rows of the embedded pile plus ppHeight and ppIyz, without the resistance
// groups.
TBeamTreeController::TBeamTreeController()
    : TMechanicalTreeController(
          {{"Properties",
            {ppE, ppW3d, ppBeamType, ppPredefinedBeamType, ppDiameter, ppHeight, ppWidth, ppThickness, ppA, ppIzz,
             ppIyy, ppIyz, ppSigy, ppCriticalDirection, ppW2, ppW3, ppRayleighAlpha, ppRayleighBeta}}}) {}

TEmbeddedPile2DTreeController::TEmbeddedPile2DTreeController()
    : TMechanicalTreeController(
          {{"Properties",
            {ppE, ppW3d, ppBeamType, ppPredefinedBeamType, ppDiameter, ppWidth, ppThickness, ppA, ppI, ppLSpacing,
             ppMpPerPile, ppNpPerPile, ppElastoplasticMK, ppRayleighAlpha, ppRayleighBeta}},
           {"Axial skin resistance", {ppSkinResistance, ppTtop, ppTbottom, ppSkinResistanceMultiLinear, ppTmax}},
           {"Lateral resistance",
            {ppLateralResistance, ppLateralTStart, ppLateralTEnd, ppLateralResistanceMultiLinear}},
           {"Base resistance", {ppFmax}},
           {"Interface stiffness factor",
            {ppDefaultStiffnessFactors, ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor,
             ppPileBaseStiffnessfactor}}}) {}

// The ground anchor: no material type in "Material set", and a sub-group
// for the grout body's skin resistance.
class TGroundAnchorTreeController : public TNonSoilTreeController {
  VRK_CLASS(TGroundAnchorTreeController)
 public:
  // The default base constructor makes this a "Mechanical" page. The template is not used because
  // its flat group list cannot express a group inside a group.
  TGroundAnchorTreeController() {
    TTreeDefinitionGroup& root = TreeDefinition();
    AddMaterialSet(root, false);
    AddRows(*root.AddGroup("Anchor properties"), {ppElasticity, ppEAAnchor, ppFmaxAnchor});
    // Groups and rows share one child list, so adding ppE and ppD before the sub-group keeps them
    // above it. With the root at level 0, this group is at 1, its two rows and the sub-group at 2,
    // and ppTtop and ppTbottom at 3.
    TTreeDefinitionGroup& grout = *root.AddGroup("Grout body properties");
    AddRows(grout, {ppE, ppD});
    AddRows(*grout.AddGroup("Axial skin resistance"), {ppTtop, ppTbottom});
  }
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TMatGroundAnchor::StaticClass(); }
};

// The thermal page with the cross-section area, one class per material so
// that the registry tells the three apart.
template <class TMaterial>
class TNonSoilThermalParametersWithAreaTreeController : public TNonSoilTreeController {
 public:
  TNonSoilThermalParametersWithAreaTreeController() : TNonSoilTreeController("Thermal") {
    TTreeDefinitionGroup& parameters = *TreeDefinition().AddGroup("Parameters");
    // Two calls on the same group append to it: the four shared thermal rows come first and ppA
    // becomes the fifth.
    AddRows(parameters, kThermalRows);
    AddRows(parameters, {ppA});
  }
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TMaterial::StaticClass(); }
};
class TGeoGridThermalWithAreaTreeController : public TNonSoilThermalParametersWithAreaTreeController<TMatGeoGrid> {
  VRK_CLASS(TGeoGridThermalWithAreaTreeController)
};
class TAnchorThermalWithAreaTreeController : public TNonSoilThermalParametersWithAreaTreeController<TMatAnchor> {
  VRK_CLASS(TAnchorThermalWithAreaTreeController)
};
class TAnchor2DThermalWithAreaTreeController : public TNonSoilThermalParametersWithAreaTreeController<TMatAnchor2D> {
  VRK_CLASS(TAnchor2DThermalWithAreaTreeController)
};

}  // namespace

// Controllers that name no page themselves, such as the mechanical ones and the ground anchor, get
// "Mechanical" from here; the thermal ones pass their own name to the other constructor.
TNonSoilTreeController::TNonSoilTreeController() : TMaterialTreeController("Mechanical") {}

// The general target, which the controllers for one material class override with their own.
const objectmodel::TClassDescriptor* TNonSoilTreeController::TargetClass() const { return &TMatNonSoil::StaticClass(); }

TNonSoilThermalParametersTreeController::TNonSoilThermalParametersTreeController() : TNonSoilTreeController("Thermal") {
  AddRows(*TreeDefinition().AddGroup("Parameters"), kThermalRows);
}

// Gives callers the descriptor of a page whose class they cannot name, since it sits in the
// unnamed namespace.
const objectmodel::TClassDescriptor& GeoGridThermalWithAreaPage() {
  return TGeoGridThermalWithAreaTreeController::StaticClass();
}

const objectmodel::TClassDescriptor& Anchor2DThermalWithAreaPage() {
  return TAnchor2DThermalWithAreaTreeController::StaticClass();
}

// To be called once, since the registry refuses a second controller of the same class.
void RegisterNonSoilTreeControllers() {
  // Taking the base pointer type lets each derived unique_ptr convert on the call; the move then
  // passes ownership to the registry.
  auto add = [](std::unique_ptr<TMaterialTreeController> controller) {
    TMaterialTreeControllers::RegisterMaterialTreeController(std::move(controller));
  };
  add(std::make_unique<TAnchor2DTreeController>());
  add(std::make_unique<TAnchor3DTreeController>());
  add(std::make_unique<TGeoGridTreeController>());
  add(std::make_unique<TPlateTreeController>());
  add(std::make_unique<TGroundAnchorTreeController>());
  add(std::make_unique<TEmbeddedPileTreeController>());
  add(std::make_unique<TSpringTreeController>());
  add(std::make_unique<TMatPlate3DTreeController>());
  add(std::make_unique<TBeamTreeController>());
  add(std::make_unique<TEmbeddedPile2DTreeController>());
  add(std::make_unique<TNonSoilThermalParametersTreeController>());
  add(std::make_unique<TGeoGridThermalWithAreaTreeController>());
  add(std::make_unique<TAnchorThermalWithAreaTreeController>());
  add(std::make_unique<TAnchor2DThermalWithAreaTreeController>());
}

}  // namespace vrk::materials
