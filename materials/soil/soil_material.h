#pragma once
// TMatSoil: the soil material, one material data set for soil and
// interfaces (stiffness, strength, weights, permeabilities, initial
// stresses, flow and thermal data).
//
// The material keeps the parameters that every soil model shares and holds
// exactly one strategy (soil_strategy.h) chosen by its soil model, which
// lends the model's own parameters and decides what is derived, shown,
// editable and valid. Every change ends in one update (DoUpdateParameters)
// that re-derives the dependent values through the soil rules; the base's
// guarded cycle keeps it from nesting.
//
// Make soil materials with CreateSoil (the material file reader, the
// material list) or with VrkNew followed by SetStrategyClass. The material
// owns its strategy and its parameter-set snapshots.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "materials/base/material.h"
#include "materials/soil/parameter_set_snapshot.h"
#include "materials/soil/soil_rule_host.h"
#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

// Registers the soil material and the strategy base by role and the soil
// factory of the material list; start-up calls it once the models are
// registered (the materials unit registers the class by type name only).
void RegisterSoilMaterialClass();

class TMatSoil : public TMatSoil_Virtual, public ISoilRuleHost {
  VRK_CLASS(TMatSoil, .typeName = "SoilMat")
 public:
  explicit TMatSoil(objectmodel::TVrkObjectManager* objectManager);
  ~TMatSoil() override;

  // A new soil material with the strategy of the kernel's soil-model number
  // (none when the number has no model or no strategy is registered for it).
  static objectmodel::TVrkOwned<TMatSoil> CreateSoil(objectmodel::TVrkObjectManager* objectManager,
                                                     TSoilModelType soilModelType);

  // Switches the strategy (nil leaves the material without one): nothing
  // when the class is the current one; unsupported drainage types are
  // disabled and the current one moves to the lowest supported; with the
  // hidden toggle MATERIALS_COPY_VALUE_ON_MODEL_CHANGE and related classes
  // the editable values survive the switch. Fires OnChangeOfStrategyClass.
  void SetStrategyClass(const TSoilStrategyClass* strategyClass);
  TMatSoilStrategy* Strategy() const { return FStrategy.get(); }
  std::function<void(TMatSoil*)> OnChangeOfStrategyClass;

  // Sets the drainage type with its tension cut-off consequences.
  void SetDrainage(TDrainageSetting drainage);
  // Undrained (C) and non-porous materials have no pore water: saturated
  // weight equals the unsaturated one and the permeabilities are 0.
  void ApplyDrainageRestrictions();
  TCrossPermeability CrossPermeability() const;
  void SetCrossPermeability(TCrossPermeability value);
  bool IsPermeable() const { return CrossPermeability() != cpImpermeable; }
  TDrainageSetting GetRecommendedDrainageSetting() const;
  bool HasOverconsolidationUI() const;

  // K0 (see k0_rules.h).
  void InitializeK0CalculationType(bool forceAutomatic);
  // Raises EMaterialError while updating is suspended or without strategy.
  void ReinitializeManualOrAutomatic();
  void UpdateAssumptions();
  void RecordParameterSetSnapshot(TMatPropKind trigger, double defaultK0);
  // NaN without snapshot or value.
  double GetLastRecordedSnapshotParameterValue(TMatPropKind kind) const;
  double GetLastRecordedSnapshotDefaultK0Value() const;
  const std::vector<std::unique_ptr<TParameterSetSnapshot>>& ParameterSetSnapshots() const {
    return FParameterSetSnapshots;
  }

  // Thermal data: the unfrozen water curve from the grain sizes; false
  // (after an error box) when it cannot be built.
  bool InitializeSSA(int pointCount, std::span<geometry::TRPoint> curve);
  void UpdateThermalParameters(TMatPropKind trigger);

  // The caption currently set for the property of "kind" (drainage, axis).
  std::string PropertyCaption(TMatPropKind kind) const;

  // --- overrides of the material ---
  double CalcDefaultK0() override;
  const objectmodel::TClassDescriptor* StrategyClass() const override;
  const TUserModel* UserModel() const override { return FStrategy ? FStrategy->UserModel() : nullptr; }
  std::string UserDefinedDLLName() const override { return FStrategy ? FStrategy->UserDefinedDLLName() : ""; }
  std::string UserDefinedModelName() const override { return FStrategy ? FStrategy->UserDefinedModelName() : ""; }
  std::string GetMaterialTypeName() const override { return "Soil"; }
  std::string GetMaterialGroupName() const override { return "Soil and interfaces"; }
  void SetProjectWaterWeight(double value) override;
  bool DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void InitializeMaterialProps() override;
  bool ApplyParameterStateOnBinding() const override { return false; }
  void PreprocessLoadValue(TMatPropKind kind, double& value) override;
  void SaveToArrayOfDoubles(std::span<double> writeArr, const runtime::units::TUnitConverter* converter) override;
  objectmodel::TVrkObject* TreeTargetObject() override;
  bool CheckDesignValues(bool doMonitor) override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;
  void AssignContents(const objectmodel::TVrkObject& source) override;
  void DoDestroy() override;

  // --- ISoilRuleHost ---
  // The material client's settings and the hidden drainage-hint toggle, as
  // they are at the call.
  const TSoilRuleSettings& RuleSettings() const override;
  bool HasParameter(TMatPropKind kind) const override { return GetParameter(kind) != nullptr; }
  double GetValue(TMatPropKind kind) const override { return GetParameterValue(kind); }
  void SetValue(TMatPropKind kind, double value) override;
  double GetValueSI(TMatPropKind kind) const override;
  void SetValueSI(TMatPropKind kind, double value) override;
  void SetUpperLimit(TMatPropKind kind, double value) override;
  void SetLowerLimit(TMatPropKind kind, double value) override;
  double LowerLimit(TMatPropKind kind) const override;
  double UpperLimit(TMatPropKind kind) const override;
  bool HasProperty(TMatPropKind kind) const override { return GetIntrinsicPropertyByEnum(kind) != nullptr; }
  int GetChoice(TMatPropKind kind) const override;
  void SetChoice(TMatPropKind kind, int value) override;
  void SetChoiceEnabled(TMatPropKind kind, int value, bool enabled) override;
  void EnableAllChoices(TMatPropKind kind) override;
  bool IsShown(TMatPropKind kind) const override;
  void SetShown(TMatPropKind kind, bool shown) override;
  bool IsEditable(TMatPropKind kind) const override;
  void SetEditable(TMatPropKind kind, bool editable) override;
  void SetCaption(TMatPropKind kind, std::string_view caption) override;
  void EnsureTableShape(TMatPropKind kind, int columns, int rows) override;
  int SoilModelValue() const override;
  double ModelDefaultK0() const override;
  bool AffectsDefaultK0(TMatPropKind kind) const override;
  bool UsesUnloadingReloadingPoissonRatio() const override;
  const TParameterSetSnapshot* LastSnapshot() const override;
  double ProjectWaterWeight() const override { return TVrkMaterial::ProjectWaterWeight(); }

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);
  static void RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass);

 protected:
  void DoUpdateParameters(TMatPropKind trigger) override;

 private:
  void AddSoilParameters();
  void InChoiceSnapshot(const std::function<void()>& change);

  std::vector<std::unique_ptr<TParameterSetSnapshot>> FParameterSetSnapshots;
  bool FIsCreatingStrategy = false;
  TDrainageSetting FPreviousDrainage = dsDrained;
  objectmodel::TVrkOwned<TMatSoilStrategy> FStrategy;
  const TSoilStrategyClass* FStrategyClass = nullptr;
  std::map<TMatPropKind, std::string> FCaptions;
  mutable TSoilRuleSettings FRuleSettings;
};

}  // namespace vrk::materials
