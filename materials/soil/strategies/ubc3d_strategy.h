#pragma once
// The strategy of the UBC3D-QLM model for liquefiable sands (soil-model
// value 14). Its elasticity is given by the bulk and shear modulus numbers
// at the reference pressure, not by E and nu, so it derives the undrained
// values (Skempton's B, Kw/n, nu_u) from K = K_B^e pref and G = K_G^e pref
// with its own three rules. Drained and undrained (A); default K0 from the
// peak friction angle, which alone recomputes it.

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

class TMatSoilUBC3DQLMStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilUBC3DQLMStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 14; }
  double ModelDefaultK0() const override;
  bool HasModelOverconsolidation() const override { return true; }
  bool AffectsDefaultK0(TMatPropKind kind) const override { return kind == ppPhip; }
  bool ParametersAreDefaults(TMatPropKind kind) const override;
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;

  void UpdateUndrainedStandard(ISoilRuleHost& host, TMatPropKind trigger) override;
  void UpdateUndrainedStiffnessDependentKw(ISoilRuleHost& host, TMatPropKind trigger) override;
  void UpdateUndrainedConstantKw(ISoilRuleHost& host, TMatPropKind trigger) override;

 private:
  void SetAdvancedDefaults();
};

}  // namespace vrk::materials
