#pragma once
// Embedded beam materials: TMatEmbeddedPile (3D), a beam inside soil
// elements with skin and base resistance, and TMatEmbeddedPile2D, a row of
// piles of a 2D project at an out-of-plane spacing, with interface stiffness
// factors, lateral resistance and plastic capacities per pile. Embedded
// beams never show thermal parameters.

#include "materials/structures/beam_materials.h"

namespace vrk::materials {

class TMatEmbeddedPile : public TMatBeamWithPredefinedTypes {
  VRK_CLASS(TMatEmbeddedPile, .typeName = "EmbeddedBeamMat")
 public:
  explicit TMatEmbeddedPile(objectmodel::TVrkObjectManager* objectManager)
      : TMatEmbeddedPile(objectManager, TBeamPlasticity::bpBeam) {}
  std::string GetMaterialTypeName() const override { return "Embedded beam"; }
  std::string GetMaterialGroupName() const override { return "Embedded beams"; }
  bool ShowThermalParameters() const override { return false; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;

  bool IsNonLinear() const { return SkinResistanceType() == ipsrMultiLinear; }
  TBeamType PileType() const { return BeamType(); }
  void SetPileType(TBeamType value) { SetBeamType(value); }
  TPredefinedBeamType PredefinedPileType() const { return PredefinedBeamType(); }
  void SetPredefinedPileType(TPredefinedBeamType value) { SetPredefinedBeamType(value); }
  TSkinResistance SkinResistanceType() const { return static_cast<TSkinResistance>(EnumValue(ppSkinResistance)); }
  void SetSkinResistanceType(TSkinResistance value) { SetEnumValue(ppSkinResistance, value); }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 protected:
  TMatEmbeddedPile(objectmodel::TVrkObjectManager* objectManager, TBeamPlasticity plasticity);
  // The skin resistance switches of an update.
  void UpdateSkinResistance(TMatPropKind triggeringParameter);
};

class TMatEmbeddedPile2D : public TMatEmbeddedPile {
  VRK_CLASS(TMatEmbeddedPile2D, .typeName = "EmbeddedBeam2DMat")
 public:
  explicit TMatEmbeddedPile2D(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Embedded beam row"; }
  std::string GetMaterialGroupName() const override { return "Embedded beam row"; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void UpdateElastoplasticParameters() override;

  // f = 2.5 (L / Deq)^-0.75 for the axial and lateral factors, 10 f for the
  // base factor; all 0 without spacing; unchanged without a diameter.
  void CalculateDefaultStiffnessFactors();

  bool DefaultStiffnessFactors() const { return BoolValue(ppDefaultStiffnessFactors); }
  void SetDefaultStiffnessFactors(bool value) { SetBoolValue(ppDefaultStiffnessFactors, value); }
  TLateralResistance LateralResistanceType() const {
    return static_cast<TLateralResistance>(EnumValue(ppLateralResistance));
  }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
