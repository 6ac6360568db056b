#pragma once
// The strategies of the hardening-soil model (soil-model value 3) and of
// hardening soil with small-strain stiffness ("HS small", value 4).
//
// The hardening-soil strategy keeps three families of stiffness input
// consistent (E50, Eoed and Eur; the indices Cc and Cs when the alternative
// input is on; G) and derives the cap parameters alpha and Ks/Kc with
// CheckHardeningSoilStiffness (hardening_soil_check.h) while the user edits,
// when the set is validated or checked with design values, and when the
// kernel's array of doubles is written. Exceptions of that check never
// leave the strategy, and a value it cannot check (not finite, Code 3) is
// reported and never stored. The kernel array holds from index 30: alpha,
// Ks/Kc, the interface dilatancy ppDInter, m, pref, the derived modulus,
// Rf, Eoed, K0nc, E50; HS small adds G0ref at 48 and gamma0.7 at 49.

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

class TMatSoilHardeningSoilStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilHardeningSoilStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  ~TMatSoilHardeningSoilStrategy() override;

  int SoilModelValue() const override { return 3; }
  double ModelDefaultK0() const override { return K0FromK0ncAndOCR(); }
  bool HasModelOverconsolidation() const override;
  bool UsesUnloadingReloadingPoissonRatio() const override { return true; }
  bool AffectsDefaultK0(TMatPropKind kind) const override;
  // Drained or undrained (A) with phi <= 0 suggests undrained (B).
  TDrainageSetting RecommendedDrainageSetting() const override;
  bool ParametersAreDefaults(TMatPropKind kind) const override;
  void UpdateModelParameters(TMatPropKind trigger) override;
  // Writes alpha, Ks/Kc and the derived modulus; when the parameters cannot
  // be reconciled the array and the set both take the check's K0nc and
  // Eoed. Raises std::out_of_range for an index outside "writeArr".
  void SaveToArrayOfDoubles(std::span<double> writeArr, const runtime::units::TUnitConverter* converter) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  bool CheckDesignValues(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

class TMatSoilHardeningSoilSmallStrainStrategy : public TMatSoilHardeningSoilStrategy {
  VRK_CLASS(TMatSoilHardeningSoilSmallStrainStrategy)
 public:
  using TMatSoilHardeningSoilStrategy::TMatSoilHardeningSoilStrategy;
  int SoilModelValue() const override { return 4; }
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

}  // namespace vrk::materials
