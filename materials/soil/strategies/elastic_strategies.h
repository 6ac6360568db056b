#pragma once
// The strategies of the two simplest soil models: linear elastic (soil-model
// value 1) and Mohr-Coulomb (value 2). Both keep E, G, Eoed, the wave
// velocities and the increments consistent through the base's shared
// elastic relations; Mohr-Coulomb adds cohesion, friction and dilatancy
// angles and the tension cut-off switch. Made only through their
// TSoilStrategyClass records (soil_strategies.h); they live as long as their
// soil material keeps the model.

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

class TMatSoilLinearElasticStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilLinearElasticStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 1; }
  // Jaky's K0 of 30 degrees with the set's OCR.
  double ModelDefaultK0() const override;
  bool HasModelOverconsolidation() const override;
  // Non-porous with nu >= 0.49 suggests undrained (C).
  TDrainageSetting RecommendedDrainageSetting() const override;
  bool ParametersAreDefaults(TMatPropKind kind) const override;
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
};

class TMatSoilMohrCoulombStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilMohrCoulombStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 2; }
  // Jaky's K0 of the set's friction angle with its OCR.
  double ModelDefaultK0() const override;
  bool HasModelOverconsolidation() const override;
  // Drained or undrained (A) with nu <= 0.4 and phi <= 0 suggest undrained
  // (B); drained or non-porous with nu >= 0.49 and phi <= 0 undrained (C).
  TDrainageSetting RecommendedDrainageSetting() const override;
  bool ParametersAreDefaults(TMatPropKind kind) const override;
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
