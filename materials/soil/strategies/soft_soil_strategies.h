#pragma once
// The strategies of the models whose stiffness is given by the modified
// compression and swelling indices lambda* and kappa*: soft soil (soil-model
// value 5), soft soil creep (6), modified Cam-Clay (8) and Sekiguchi-Ohta
// inviscid (11) and viscid (12). All use the unloading-reloading Poisson's
// ratio, support drained and undrained (A) and take the default K0 from
// K0nc and OCR. The slope M of the critical state line and K0nc are linked
// by critical_state.h; a K0nc the cubic cannot give is never stored.

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

class TMatSoilSoftSoilStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilSoftSoilStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 5; }
  double ModelDefaultK0() const override { return K0FromK0ncAndOCR(); }
  bool HasModelOverconsolidation() const override { return true; }
  bool UsesUnloadingReloadingPoissonRatio() const override { return true; }
  bool ParametersAreDefaults(TMatPropKind kind) const override;
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

  // M from K0nc with its Mohr-Coulomb floor (ppM, and ppK0Nc when the floor
  // is taken and the cubic gives one).
  void UpdateSoftSoilM();

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

class TMatSoilSoftSoilCreepStrategy : public TMatSoilSoftSoilStrategy {
  VRK_CLASS(TMatSoilSoftSoilCreepStrategy)
 public:
  using TMatSoilSoftSoilStrategy::TMatSoilSoftSoilStrategy;
  int SoilModelValue() const override { return 6; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
};

class TMatSoilModifiedCamClayStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilModifiedCamClayStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 8; }
  double ModelDefaultK0() const override { return K0FromK0ncAndOCR(); }
  bool HasModelOverconsolidation() const override { return true; }
  bool UsesUnloadingReloadingPoissonRatio() const override { return true; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
};

class TMatSoilSekiguchiOhtaStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilSekiguchiOhtaStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 11; }
  double ModelDefaultK0() const override { return K0FromK0ncAndOCR(); }
  bool HasModelOverconsolidation() const override { return true; }
  bool UsesUnloadingReloadingPoissonRatio() const override { return true; }
  bool ParametersAreDefaults(TMatPropKind kind) const override;
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
};

class TMatSoilSekiguchiOhtaEVPStrategy : public TMatSoilSekiguchiOhtaStrategy {
  VRK_CLASS(TMatSoilSekiguchiOhtaEVPStrategy)
 public:
  using TMatSoilSekiguchiOhtaStrategy::TMatSoilSekiguchiOhtaStrategy;
  int SoilModelValue() const override { return 12; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
};

}  // namespace vrk::materials
