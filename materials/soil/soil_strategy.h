#pragma once
// TMatSoilStrategy: the base of the per-soil-model strategies of a soil
// material.
//
// A soil material (TMatSoil, soil_material.h) owns exactly one strategy,
// chosen by its soil model. The strategy decides what depends on the model:
// which parameters the model adds to the material (lent to the material for
// as long as the strategy is attached), the model's default K0, the
// drainage types it supports and recommends, its own update rules and its
// validation. The base carries what every model shares: the undrained,
// K0, validation and interface-stiffness rules, the set-to-defaults flag,
// and the Poisson's ratio parameter.
//
// Strategies are made only by TMatSoil::SetStrategyClass through a
// TSoilStrategyClass record; the concrete models are registered through
// the seam SetStrategyClassForSoilModel.

#include <functional>
#include <string_view>
#include <vector>

#include "materials/base/material.h"
#include "materials/soil/flow_triangle.h"
#include "materials/soil/undrained_rules.h"

namespace vrk::materials {

class TMatSoil;
class TMatSoilStrategy;

// A parameter that a model lends to its material.
struct TLentParameter {
  enum class TValueKind : std::uint8_t { vkPlain, vkAngle, vkVoidRatio };
  TMatPropKind Kind;
  int IndexInArray;  // -1: derived, not stored in the array of doubles
  TValueKind ValueKind = TValueKind::vkPlain;
  int Indexer = -1;
  // A parameter of a user-defined model (caption and unit from the model).
  bool UserDefined = false;
  // Replaces the kind's caption when not empty.
  std::string_view Caption{};
};

// What the soil material needs of a strategy class before an instance
// exists: the class, the drainage types it supports, and how to make one.
struct TSoilStrategyClass {
  const objectmodel::TClassDescriptor* Class = nullptr;
  TDrainageSettingSet SupportedDrainageTypes;
  std::function<objectmodel::TVrkOwned<TMatSoilStrategy>(TMatSoil& matSoil)> Create;
};

// The strategy class of a soil-model value (1 to 15, 100); nil for a value
// without a model. The concrete models install the lookup; until then (and
// in tests that install their own) no value has a model.
using TStrategyClassLookup = std::function<const TSoilStrategyClass*(int soilModelValue)>;
void SetStrategyClassForSoilModel(TStrategyClassLookup lookup);
const TSoilStrategyClass* StrategyClassForSoilModel(int soilModelValue);

class TMatSoilStrategy : public TMatSoilStrategy_Virtual, public TUndrainedRules {
  VRK_CLASS(TMatSoilStrategy, .abstract = true)
 public:
  // Attach with AttachToMaterial right after construction (SetStrategyClass
  // does); "matSoil" must outlive the strategy.
  TMatSoilStrategy(objectmodel::TVrkObjectManager* objectManager, TMatSoil* matSoil);
  ~TMatSoilStrategy() override;

  TMatSoil_Virtual* GetMatSoil() const override;
  TMatSoil& MatSoil() const { return *FMatSoil; }
  const TFlowTriangle& FlowTriangle() const { return FFlowTriangle; }

  // --- what the models decide ---
  virtual int SoilModelValue() const = 0;
  // 1e10: the model has no default K0.
  virtual double ModelDefaultK0() const = 0;
  virtual bool HasModelOverconsolidation() const = 0;
  virtual bool UsesUnloadingReloadingPoissonRatio() const { return false; }
  // True for ppNu, ppPhi, ppK0Nc and ppOCR.
  virtual bool AffectsDefaultK0(TMatPropKind kind) const;
  // The base recommends the material's current drainage type.
  virtual TDrainageSetting RecommendedDrainageSetting() const;
  // Base: for ppK0CalculationType whether both K0 values equal the default;
  // true for every other kind.
  virtual bool ParametersAreDefaults(TMatPropKind kind) const;
  // The model's own update (runs inside the material's update cycle).
  virtual void UpdateModelParameters(TMatPropKind trigger) = 0;
  virtual void UpdateK0Settings(TMatPropKind trigger);
  virtual void PreprocessLoadValue(TMatPropKind kind, double& value) {}
  virtual void SaveToArrayOfDoubles(std::span<double> writeArr, const runtime::units::TUnitConverter* converter) {}
  virtual bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating);
  virtual bool CheckDesignValues(const TValidateEventFunc& validateEventFunc, bool& continueValidating) { return true; }
  // ppInterfaceKn and ppInterfaceKs shown exactly for manual stiffness.
  virtual void UpdateInterfaceStiffness();
  // The parameters the model lends to its material; the base lends nu.
  virtual void DeclareModelParameters(std::vector<TLentParameter>& lent) const;
  // Once after construction, with updating suspended: in material-point
  // mode only Undrained (C) stays; the set-to-defaults flag on; the soil
  // model property offers the models 1 to 15 and 100 and shows this one.
  virtual void InitializeIntrinsicPropsWithoutRevert();
  // The selected model of a user-defined strategy; nil for every other.
  virtual const TUserModel* UserModel() const { return nullptr; }
  virtual std::string UserDefinedDLLName() const { return {}; }
  virtual std::string UserDefinedModelName() const { return {}; }
  // Copies what the model keeps besides parameters (nothing in the base).
  virtual void AssignStrategyContents(const TMatSoilStrategy& source) {}

  // --- shared operations ---
  // The model's default unless POP is set (then 1).
  double CalcDefaultK0() const;
  double K0FromFrictionAngle(double phiDegrees) const;
  double K0FromPhi() const;
  double K0FromK0ncAndOCR() const;
  bool HasOverconsolidationUI() const;
  // ppSetToDefaultsAdvanced follows ParametersAreDefaults (unless it was the
  // trigger) and is read-only while true.
  void UpdateSetToDefaults(TMatPropKind trigger);
  // The elastic relations shared by the linear elastic and Mohr-Coulomb
  // models (G, E, Eoed, wave velocities, increments, undrained rules).
  void UpdateParametersMatSoilLinearElasticAndMohrCoulomb(TMatPropKind trigger);
  bool AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb() const;

  // Lends the model's parameters to the material (kinds the material has
  // already are skipped) and takes them back.
  void AttachToMaterial();
  void DetachFromMaterial();

 private:
  void UpdateWaveVelocities(double density);

  TMatSoil* FMatSoil;
  TFlowTriangle FFlowTriangle;
  std::vector<TMatParameter*> FLentParameters;
};

}  // namespace vrk::materials
