/*
 * Implements the rule host interface over two maps keyed by property kind, one for numeric
 * parameters and one for choices, so that soil rules can read and write state without a real
 * material. A kind is present when its map has an entry, and the constructor fixes the starting
 * set. For an absent kind the getters answer 0, false or an empty text, and the setters of values,
 * limits, choices and display state do nothing. The maps and settings are public, so a test can
 * prepare and inspect them directly. Record copies the current parameter values into the snapshot
 * that LastSnapshot hands out.
 */
#pragma once
// A soil material for the rule tests: parameters and choice properties in
// maps, presentation units equal to standard units, and a small soil model
// whose default K0 is Jaky's 1 - sin phi (or none). Test files of the
// materials library include it; its names are unique in the folder.

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "materials/soil/parameter_set_snapshot.h"
#include "materials/soil/soil_rule_host.h"

namespace vrk::materials::soil_test {

class TTestSoilHost : public ISoilRuleHost {
 public:
  // Starts hidden and locked, unlike TProp, so IsShown and IsEditable are false until something
  // switches them on. The limits are merely stored: SetValue does not clamp to them.
  struct TParam {
    double Value = 0;
    bool Shown = false;
    bool Editable = false;
    double Lower = 0;
    double Upper = 1e38;
    std::string Caption;
  };
  struct TProp {
    int Value = 0;
    bool Shown = true;
    bool Editable = true;
    // Choice values switched off; empty means all are enabled. SetChoice does not consult it, so
    // the current value may be a disabled one.
    std::set<int> Disabled;
    std::string Caption;
  };

  // A kind added here becomes present for all tests that use this host. The two lists share no
  // kind; the display methods look in Params first, so an entry in both maps would hide its
  // property side.
  TTestSoilHost() {
    for (TMatPropKind k : {ppGRef,
                           ppERef,
                           ppEOed,
                           ppNu,
                           ppNuU,
                           ppPhi,
                           ppPsi,
                           ppCRef,
                           ppCIncr,
                           ppEIncr,
                           ppGIncr,
                           ppGammaUnsat,
                           ppGammaSat,
                           ppGammaPore,
                           ppPermPrimaryHorizontal,
                           ppPermVertical,
                           ppPermSecondaryHorizontal,
                           ppK0Primary,
                           ppK0Secondary,
                           ppOCR,
                           ppPOP,
                           ppK0CalculationTypeAssumption,
                           ppSkemptonB,
                           ppKw,
                           ppKwRefN,
                           ppBiotAlpha,
                           ppEinit,
                           ppNinit,
                           ppNMin,
                           ppNMax,
                           ppEMin,
                           ppEMax,
                           ppRInter,
                           ppRInterRsdStrength,
                           ppDInter,
                           ppTension,
                           ppVerticalRef,
                           ppVerticalIncr,
                           ppSres,
                           ppSsat,
                           ppHydraulicResistance,
                           ppInterfaceKn,
                           ppInterfaceKs,
                           ppRayleighAlpha,
                           ppRayleighBeta,
                           ppContactPhi,
                           ppContactC,
                           ppDrainageConductivity,
                           ppDrainageConductivity1,
                           ppDrainageConductivity2,
                           ppVolumetricSpecificStorage,
                           ppSolidThermalExpansionTotal,
                           ppSolidThermalExpansionX,
                           ppSolidThermalExpansionY,
                           ppSolidThermalExpansionZ,
                           ppDg,
                           ppSSA,
                           ppThermalParameters,
                           ppSpecificHeatCapacity,
                           ppDensity}) {
      Params[k] = {};
    }
    // These lines must follow the loop, which resets entries to 0. Parameters not named here stay
    // at 0, so ppPhi = 0 gives a default K0 of 1 - sin 0 = 1 until a test sets an angle.
    Params[ppOCR].Value = 1;
    Params[ppBiotAlpha].Value = 1;
    Params[ppBiotAlpha].Lower = 0;
    Params[ppBiotAlpha].Upper = 1;
    Params[ppNuU].Value = 0.495;
    for (TMatPropKind k :
         {ppDrainage, ppUndrainedBehaviour, ppK0CalculationType, ppK0PrimaryIsK0Secondary, ppInterfaceStrength,
          ppInterfaceStiffness, ppCrossPermeability, ppDilatancyCutOff, ppDataSetFlow, ppSolidThermalExpansion,
          ppUnfrozenWaterContent, ppUseDefaultsFlow, ppSoilModel, ppUserDefinedIndex}) {
      Props[k] = {};
    }
  }

  // The model: Jaky's formula when HasDefault, else no default.
  bool HasDefault = true;
  // Independent of the ppSoilModel choice, which starts at 0; changing one does not change the
  // other.
  int ModelValue = 2;
  bool UrPoisson = false;
  TSoilRuleSettings Settings;
  double WaterWeight = 10;
  std::map<TMatPropKind, TParam> Params;
  std::map<TMatPropKind, TProp> Props;
  std::unique_ptr<TParameterSetSnapshot> Snapshot;

  // Records the values of the end of an update, as the material does.
  void Record(TMatPropKind trigger) {
    // Destroys the previous snapshot, so a pointer taken earlier from LastSnapshot must not be
    // used after this.
    Snapshot = std::make_unique<TParameterSetSnapshot>(trigger);
    // Choice properties are not recorded, just the parameter values.
    for (const auto& [kind, p] : Params) Snapshot->SetParameterValue(kind, p.Value);
    Snapshot->SetDefaultK0(CalcDefaultK0());
  }

  const TSoilRuleSettings& RuleSettings() const override { return Settings; }
  bool HasParameter(TMatPropKind kind) const override { return Params.contains(kind); }
  double GetValue(TMatPropKind kind) const override {
    const auto it = Params.find(kind);
    // An absent kind reads like a real zero; HasParameter tells them apart.
    return it == Params.end() ? 0.0 : it->second.Value;
  }
  void SetValue(TMatPropKind kind, double value) override {
    const auto it = Params.find(kind);
    if (it != Params.end()) it->second.Value = value;
  }
  // The unit factor is 1, so a test with this host cannot tell which of the two forms a rule
  // called.
  double GetValueSI(TMatPropKind kind) const override { return GetValue(kind); }
  void SetValueSI(TMatPropKind kind, double value) override { SetValue(kind, value); }
  void SetUpperLimit(TMatPropKind kind, double value) override {
    // The check matters because operator[] would create a missing entry and make HasParameter true
    // from then on.
    if (Params.contains(kind)) Params[kind].Upper = value;
  }
  void SetLowerLimit(TMatPropKind kind, double value) override {
    if (Params.contains(kind)) Params[kind].Lower = value;
  }
  double LowerLimit(TMatPropKind kind) const override { return Params.contains(kind) ? Params.at(kind).Lower : 0.0; }
  double UpperLimit(TMatPropKind kind) const override { return Params.contains(kind) ? Params.at(kind).Upper : 0.0; }
  bool HasProperty(TMatPropKind kind) const override { return Props.contains(kind); }
  int GetChoice(TMatPropKind kind) const override {
    const auto it = Props.find(kind);
    return it == Props.end() ? 0 : it->second.Value;
  }
  void SetChoice(TMatPropKind kind, int value) override {
    const auto it = Props.find(kind);
    if (it != Props.end()) it->second.Value = value;
  }
  void SetChoiceEnabled(TMatPropKind kind, int value, bool enabled) override {
    const auto it = Props.find(kind);
    if (it == Props.end()) return;
    if (enabled) {
      it->second.Disabled.erase(value);
    } else {
      it->second.Disabled.insert(value);
    }
  }
  void EnableAllChoices(TMatPropKind kind) override {
    const auto it = Props.find(kind);
    if (it != Props.end()) it->second.Disabled.clear();
  }
  bool IsShown(TMatPropKind kind) const override {
    if (Params.contains(kind)) return Params.at(kind).Shown;
    return Props.contains(kind) && Props.at(kind).Shown;
  }
  void SetShown(TMatPropKind kind, bool shown) override {
    if (Params.contains(kind)) {
      Params[kind].Shown = shown;
    } else if (Props.contains(kind)) {
      Props[kind].Shown = shown;
    }
  }
  bool IsEditable(TMatPropKind kind) const override {
    if (Params.contains(kind)) return Params.at(kind).Editable;
    return Props.contains(kind) && Props.at(kind).Editable;
  }
  void SetEditable(TMatPropKind kind, bool editable) override {
    if (Params.contains(kind)) {
      Params[kind].Editable = editable;
    } else if (Props.contains(kind)) {
      Props[kind].Editable = editable;
    }
  }
  void SetCaption(TMatPropKind kind, std::string_view caption) override {
    if (Params.contains(kind)) {
      Params[kind].Caption = caption;
    } else if (Props.contains(kind)) {
      Props[kind].Caption = caption;
    }
  }
  // Keeps the last requested shape for a kind, as columns then rows, whether or not the kind is in
  // either map.
  void EnsureTableShape(TMatPropKind kind, int columns, int rows) override { TableShapes[kind] = {columns, rows}; }
  std::map<TMatPropKind, std::pair<int, int>> TableShapes;
  int SoilModelValue() const override { return ModelValue; }
  double ModelDefaultK0() const override {
    // A marker rather than a usable K0, for a model that has no default.
    if (!HasDefault) return kK0NotDerived;
    // The angle is stored in degrees. For ppPhi = 30 the result is 1 - sin 30 = 0.5.
    return 1.0 - std::sin(GetValue(ppPhi) * std::numbers::pi / 180.0);
  }
  // Answers by kind alone, whatever HasDefault says. ppNu, ppK0Nc and ppOCR count as well,
  // although ModelDefaultK0 reads just ppPhi.
  bool AffectsDefaultK0(TMatPropKind kind) const override {
    return kind == ppNu || kind == ppPhi || kind == ppK0Nc || kind == ppOCR;
  }
  bool UsesUnloadingReloadingPoissonRatio() const override { return UrPoisson; }
  // Null until the first Record; the host keeps ownership.
  const TParameterSetSnapshot* LastSnapshot() const override { return Snapshot.get(); }
  double ProjectWaterWeight() const override { return WaterWeight; }

  std::string Caption(TMatPropKind kind) const {
    return Params.contains(kind) ? Params.at(kind).Caption : Props.contains(kind) ? Props.at(kind).Caption : "";
  }
};

}  // namespace vrk::materials::soil_test
