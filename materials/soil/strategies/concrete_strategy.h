#pragma once
// The strategy of the concrete model (soil-model value 13): stiffness and
// strength at 28 days, their development after hydration by a chosen
// strength function, plastic peak strains, shrinkage and creep. The three
// switches (time-dependent behaviour, shrinkage, creep) and the strength
// function are the strategy's own properties; the switches are derived
// from the values when a set is read, and the strength function travels to
// and from the kernel inside the entry of ppFc1Fc28 as a negative code
// (-1, -2, -3 for classes J1 to J3; CEB-FIP stores the ratio itself).

#include "materials/base/material_enums.h"
#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

class TMatSoilConcreteStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilConcreteStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 13; }
  // Jaky's K0 of the maximum friction angle.
  double ModelDefaultK0() const override;
  bool HasModelOverconsolidation() const override { return true; }
  // nu, K0nc, OCR and phi_max (not phi).
  bool AffectsDefaultK0(TMatPropKind kind) const override;
  void UpdateModelParameters(TMatPropKind trigger) override;
  // A ppFc1Fc28 of -1, -2 or -3 chooses the strength function J1 to J3;
  // any other value CEB-FIP.
  void PreprocessLoadValue(TMatPropKind kind, double& value) override;
  void SaveToArrayOfDoubles(std::span<double> writeArr, const runtime::units::TUnitConverter* converter) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

  TStrengthFunction StrengthFunction() const;
  void SetStrengthFunction(TStrengthFunction value);

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
