#pragma once
// The strategies for rock: Hoek-Brown (soil-model value 10), whose rock-mass
// strength follows from the intact-rock parameters by the generalised
// Hoek-Brown relations, and jointed rock (value 7), an anisotropic elastic
// body with up to three planes of weakness. Both support drained and
// non-porous sets and take Jaky's K0 of 30 degrees.

#include <string_view>

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

// The rock-mass parameters of the generalised Hoek-Brown criterion from the
// geological strength index, the disturbance factor, mi and the intact
// uniaxial compressive strength (its magnitude is used). Sigt is NaN when
// mb is 0 within 1e-10.
struct THoekBrownRockMass {
  double Mb, S, A, Sigc, Sigt;
};
THoekBrownRockMass HoekBrownRockMass(double gsi, double disturbance, double mi, double sigci);

// The caption of the rock-mass modulus: "E'_rm#" drained, "E_rm#"
// non-porous; raises EMaterialError "Unexpected drainage setting: %d"
// otherwise.
std::string_view HoekBrownStiffnessCaption(TDrainageSetting drainage);

class TMatSoilHoekBrownStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilHoekBrownStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 10; }
  double ModelDefaultK0() const override { return K0FromFrictionAngle(0); }
  bool HasModelOverconsolidation() const override { return true; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  // The shared captions, then the rock-mass modulus; raises for a drainage
  // type other than drained and non-porous.
  void UpdateCaptionsForDrainageSetting(ISoilRuleHost& host) override;
};

class TMatSoilJointedRockStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilJointedRockStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 7; }
  double ModelDefaultK0() const override { return K0FromFrictionAngle(0); }
  bool HasModelOverconsolidation() const override { return true; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
