#pragma once
// Beam-like structure materials: TMatBeamWithPredefinedTypes, a beam that is
// user-defined (area and moments entered) or predefined (circular section,
// tube, square, rectangle, whose dimensions give area, moments and section
// moduli), elastic or elastoplastic with an equivalent rectangular section;
// TMatBeam, the beam material of 3D projects. The embedded beams
// (embedded_beam_materials.h) build on the same base.

#include "materials/structures/structure_material.h"

namespace vrk::materials {

// Which plastic parameters a beam class has: those of a single beam (yield
// stress, section moduli, equivalent section) or those of a 2D row of piles
// (plastic capacities per pile). Handed to the base constructor by the final
// class, because the parameters are created during construction.
enum class TBeamPlasticity : std::uint8_t { bpBeam, bpBeamRow };

class TMatBeamWithPredefinedTypes : public TMatNonSoil {
  VRK_CLASS(TMatBeamWithPredefinedTypes, .abstract = true)
 public:
  TMatBeamWithPredefinedTypes(objectmodel::TVrkObjectManager* objectManager, TBeamPlasticity plasticity);

  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;

  // The checks of the plastic parameters; nothing for a row.
  virtual void ValidateElastoplasticParameters(const TValidateEventFunc& validateEventFunc, bool& continueValidating,
                                               bool& result);
  // Visibility of the plastic parameters and the equivalent section.
  virtual void UpdateElastoplasticParameters();

  // Predefined: A, Iyy, Izz, W2, W3 from the dimensions; then
  // UpdateElastoplasticParameters. Raises EMaterialError "Unknown predefined
  // beam type: %d" for a corrupted shape.
  void UpdateCrossSection();
  void ValidateCrossSection(const TValidateEventFunc& validateEventFunc, bool& continueValidating, bool& result);

  TElasticitySetting ElasticityType() const { return ElasticityValue(); }
  void SetElasticityType(TElasticitySetting value) { SetEnumValue(ppElasticity, value); }
  double YieldStress() const { return Value(ppSigy); }
  void SetYieldStress(double value) { SetValue(ppSigy, value); }
  TCriticalDirection CriticalDirection() const {
    return static_cast<TCriticalDirection>(EnumValue(ppCriticalDirection));
  }
  void SetCriticalDirection(TCriticalDirection value) { SetEnumValue(ppCriticalDirection, value); }
  TBeamType BeamType() const { return static_cast<TBeamType>(EnumValue(ppBeamType)); }
  void SetBeamType(TBeamType value) { SetEnumValue(ppBeamType, value); }
  TPredefinedBeamType PredefinedBeamType() const {
    return static_cast<TPredefinedBeamType>(EnumValue(ppPredefinedBeamType));
  }
  void SetPredefinedBeamType(TPredefinedBeamType value) { SetEnumValue(ppPredefinedBeamType, value); }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 protected:
  TBeamPlasticity Plasticity() const { return FPlasticity; }

 private:
  TBeamPlasticity FPlasticity;
};

class TMatBeam : public TMatBeamWithPredefinedTypes {
  VRK_CLASS(TMatBeam, .typeName = "BeamMat")
 public:
  explicit TMatBeam(objectmodel::TVrkObjectManager* objectManager);
  std::string GetMaterialTypeName() const override { return "Beam"; }
  std::string GetMaterialGroupName() const override { return "Beams"; }
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
