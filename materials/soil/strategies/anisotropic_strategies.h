#pragma once
// The strategies for clays with anisotropic undrained shear strength:
// NGI-ADP (soil-model value 9) and UDCAM-S (value 15). Strengths are given
// relative to one reference strength, which mirrors the set's cohesion; the
// shear failure strains in compression and extension are 1.5 times the
// axial ones. NGI-ADP's validation also tests whether strengths and failure
// strains describe a consistent failure surface and, when they do not,
// searches a shear failure strain in direct simple shear that would make
// them consistent (FindConsistentGammafDSS), leaving the set as it was.
// Neither model derives a default K0 (1e10).

#include <string>

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

// The trial values of the search for a consistent gammafDSS: from Lo (or
// Hi) in steps of Step, at most Trials + 1 trials per direction (none when
// Trials is negative). The step (a + e)/200 would make the count unbounded
// for a + e near 0; the count stays at 10 000 and the step widens instead.
struct TGammafDSSSearchPlan {
  double Lo = 0, Hi = 0, Step = 0;
  int Trials = -1;
};
inline constexpr int kMaxGammafDSSTrials = 10000;
TGammafDSSSearchPlan PlanGammafDSSSearch(double a, double b0, double e);

class TMatSoilAnisotropicShearStrengthStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilAnisotropicShearStrengthStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 9; }
  double ModelDefaultK0() const override { return 1e10; }
  bool HasModelOverconsolidation() const override { return false; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  // A division by zero in the consistency tests is reported once as an
  // error on ppGurSu (and raised as EMaterialError without a callback).
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;

  // Searches a gammafDSS that makes the set consistent and gives the advice
  // text and the kind it is about; ppGammafDSS is restored afterwards, also
  // on failure. Inside a running search it only marks the trial as failed.
  void FindConsistentGammafDSS(std::string& text, TMatPropKind& kind);
  // Trials the last search ran, both directions together.
  int LastSearchTrials() const { return FLastSearchTrials; }

 private:
  bool FCalculatingGammapDSS = false;
  bool FGammapDSSFound = false;
  int FLastSearchTrials = 0;
};

class TMatSoilUDCAMSimplifiedStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilUDCAMSimplifiedStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 15; }
  double ModelDefaultK0() const override { return 1e10; }
  bool HasModelOverconsolidation() const override { return false; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
};

}  // namespace vrk::materials
