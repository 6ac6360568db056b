#pragma once
// What the rules of the soil material need of the material they run on.
//
// The rules (undrained behaviour, K0, validation, the update steps, flow and
// thermal data) are written once against this interface; the soil material
// implements it over its parameters and intrinsic properties, and tests
// implement it over a plain map. The rules run inside the material's guarded
// update cycle, so writing a value through the host never starts another
// update.
//
// Parameter values are in presentation units unless a name says "SI".
// Reading a kind that the material lacks gives 0 and writing it does
// nothing, as with the material's own parameter operations. "Shown" and
// "Editable" mean Visible and Editable for a parameter, and IsPublished and
// not ReadOnly for any other property.

#include <string_view>

#include "materials/kinds/material_types.h"
#include "materials/soil/soil_enumerations.h"
#include "materials/soil/soil_relations.h"

namespace vrk::materials {

class TParameterSetSnapshot;

// The material layer's settings that the rules read.
struct TSoilRuleSettings {
  bool AllowFlow = true;
  bool AllowMultipleMaterials = false;
  bool Thermal = false;
  bool Is3D = false;
  bool Dynamics = false;
  bool IsMPM = false;
  TCoordinateAxis VerticalAxis = caYAxis;
  double GravityInSI = 9.80665;
  // Hidden toggles.
  bool NoDrainageTypeHint = false;
};

class ISoilRuleHost {
 public:
  virtual ~ISoilRuleHost() = default;

  virtual const TSoilRuleSettings& RuleSettings() const = 0;

  // Numeric parameters.
  virtual bool HasParameter(TMatPropKind kind) const = 0;
  virtual double GetValue(TMatPropKind kind) const = 0;
  virtual void SetValue(TMatPropKind kind, double value) = 0;
  virtual double GetValueSI(TMatPropKind kind) const = 0;
  virtual void SetValueSI(TMatPropKind kind, double value) = 0;
  // The limits of a parameter, in presentation units.
  virtual void SetUpperLimit(TMatPropKind kind, double value) = 0;
  virtual void SetLowerLimit(TMatPropKind kind, double value) = 0;
  virtual double LowerLimit(TMatPropKind kind) const = 0;
  virtual double UpperLimit(TMatPropKind kind) const = 0;

  // Choice and flag properties, by their ordinal (0/1 for flags).
  virtual bool HasProperty(TMatPropKind kind) const = 0;
  virtual int GetChoice(TMatPropKind kind) const = 0;
  virtual void SetChoice(TMatPropKind kind, int value) = 0;
  virtual void SetChoiceEnabled(TMatPropKind kind, int value, bool enabled) = 0;
  virtual void EnableAllChoices(TMatPropKind kind) = 0;

  // Presentation of a parameter or property.
  virtual bool IsShown(TMatPropKind kind) const = 0;
  virtual void SetShown(TMatPropKind kind, bool shown) = 0;
  virtual bool IsEditable(TMatPropKind kind) const = 0;
  virtual void SetEditable(TMatPropKind kind, bool editable) = 0;
  virtual void SetCaption(TMatPropKind kind, std::string_view caption) = 0;
  // Gives the table property of "kind" "columns" columns of "rows" rows of
  // zeros unless it has that many columns already.
  virtual void EnsureTableShape(TMatPropKind kind, int columns, int rows) = 0;

  // What the soil model decides.
  virtual int SoilModelValue() const = 0;
  virtual double ModelDefaultK0() const = 0;
  virtual bool AffectsDefaultK0(TMatPropKind kind) const = 0;
  virtual bool UsesUnloadingReloadingPoissonRatio() const = 0;

  // The material's last snapshot; null before the first.
  virtual const TParameterSetSnapshot* LastSnapshot() const = 0;
  virtual double ProjectWaterWeight() const = 0;

  // Conveniences over the above.
  TDrainageSetting Drainage() const { return static_cast<TDrainageSetting>(GetChoice(ppDrainage)); }
  bool GetFlag(TMatPropKind kind) const { return GetChoice(kind) != 0; }
  void SetFlag(TMatPropKind kind, bool value) { SetChoice(kind, value ? 1 : 0); }
  void SetShownAndEditable(TMatPropKind kind, bool shown, bool editable) {
    SetShown(kind, shown);
    SetEditable(kind, editable);
  }
  // The strategy's default K0: the model's default, or 1 with a POP.
  double CalcDefaultK0() const { return DefaultK0(GetValue(ppPOP), ModelDefaultK0()); }
};

}  // namespace vrk::materials
