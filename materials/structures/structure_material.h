#pragma once
// TMatNonSoil: the common base of the structure material sets (plates,
// geogrids, anchors, ground anchors, springs, beams, embedded beams).
//
// A structure material keeps its whole state in its parameters and in the
// typed properties its class declares. It adds the four thermal parameters
// (and, for classes with a thermal area, the area ppA) after those of
// TVrkMaterial; whether a class has a thermal area is handed to this
// constructor by the subclass, because the parameters must exist before the
// second construction stage declares their properties. Derived values,
// visibility and editability are recomputed by DoUpdateParameters; checks
// report through the validation callback and never raise.
//
// Also here: the typed enumeration properties of the structure materials and
// the comparisons the classes share.

#include <string>

#include "materials/base/material.h"
#include "materials/base/material_enums.h"
#include "objectmodel/enum_property.h"

namespace vrk::materials {

// Declaration settings the structure material classes share.
inline const objectmodel::TVrkIntrinsicPropertyConfig kAdvancedProperty{
    objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced};
inline const objectmodel::TVrkIntrinsicPropertyConfig kNotPublishedProperty{
    objectmodel::TVrkIntrinsicPropertyKind::ipkNotPublished};

using TIPElasticitySetting = objectmodel::TIPEnumerationTyped<TElasticitySetting>;
using TIPBeamType = objectmodel::TIPEnumerationTyped<TBeamType>;
using TIPPredefinedBeamType = objectmodel::TIPEnumerationTyped<TPredefinedBeamType>;
using TIPSkinResistance = objectmodel::TIPEnumerationTyped<TSkinResistance>;
using TIPLateralResistance = objectmodel::TIPEnumerationTyped<TLateralResistance>;
using TIPCriticalDirection = objectmodel::TIPEnumerationTyped<TCriticalDirection>;

// Greater than 0 by more than "tolerance".
inline bool IsPositive(double value, double tolerance = 1e-10) { return value > tolerance; }
// |a-b| < 1e-8, or relative to |a|+|b| below 1e-8.
bool NearlyEqual(double a, double b);
// |a-b| at most max(1e-12 * min(|a|, |b|), 1e-12).
bool SameValue(double a, double b);
// Two translated lines joined by CR LF; "trimmed" drops the outer blanks.
std::string ValidationMessage(const std::string& statement, const std::string& advice, bool trimmed = false);

// Declares the derived, unpublished "IsLinear" of "declaringClass": true
// exactly for an elastic set; setting false selects elastoplastic. Owners of
// another class read false and ignore writes.
void AddIsLinearDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list,
                            const objectmodel::TClassDescriptor& declaringClass);

class TMatNonSoil : public TVrkMaterial {
  VRK_CLASS(TMatNonSoil, .abstract = true)
 public:
  // "hasThermalArea": the final class's answer of HasThermalArea.
  TMatNonSoil(objectmodel::TVrkObjectManager* objectManager, bool hasThermalArea);

  // Whether the area ppA is one of the thermal parameters.
  virtual bool HasThermalArea() const { return FHasThermalArea; }
  // Only for ppInitialize: the thermal parameters follow ShowThermalParameters;
  // a thermal area is hidden here (the classes that show it extend this).
  virtual void UpdateThermalParameters(TMatPropKind triggeringParameter);
  // The material client's thermal flag.
  virtual bool ShowThermalParameters() const;

  void DoUpdateParameters(TMatPropKind triggeringParameter) override;
  // One change notification for the whole copy.
  void AssignContents(const objectmodel::TVrkObject& source) override;

  // Declares "Elasticity" with the six value names.
  static void AddElasticityDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 protected:
  // Helpers over the parameters and typed properties by kind. Property
  // helpers do nothing when the class has no property of that kind.
  double Value(TMatPropKind kind) const { return GetParameterValue(kind); }
  void SetValue(TMatPropKind kind, double value) { SetParameterValue(kind, value); }
  // Stored in standard units without undo record or update.
  void SetValueDirectly(TMatPropKind kind, double value);
  void SetParameterState(TMatPropKind kind, bool visible, bool editable);
  // The direction properties ppNormalX, ppNormalY, ppNormalZ.
  void SetNormal(double x, double y, double z);
  void SetPublished(TMatPropKind kind, bool published);
  void SetPropertyReadOnly(TMatPropKind kind, bool readOnly);
  void SetPublishedAndReadOnly(TMatPropKind kind, bool published, bool readOnly);
  void SetPublishedAndEditable(TMatPropKind kind, bool value);
  bool ParameterVisible(TMatPropKind kind) const;
  bool IsPropertyPublished(TMatPropKind kind) const;
  bool IsPropertyReadOnly(TMatPropKind kind) const;
  int EnumValue(TMatPropKind kind) const;
  void SetEnumValue(TMatPropKind kind, int value);
  objectmodel::TIPEnumeration* EnumProperty(TMatPropKind kind) const;
  // Inside an undo snapshot, as the enumeration requires.
  void EnableEnumValuesExclusively(TMatPropKind kind, const std::vector<int>& values);
  bool BoolValue(TMatPropKind kind) const;
  void SetBoolValue(TMatPropKind kind, bool value);
  std::string TextValue(TMatPropKind kind) const;
  void SetTextValue(TMatPropKind kind, const std::string& value);
  // When "triggeringParameter" is the name kind and the name is empty, the
  // name becomes the caption of "captionKind".
  void DefaultTableName(TMatPropKind nameKind, TMatPropKind captionKind, TMatPropKind triggeringParameter);
  // Sets the table to two rows (0, 0) and (1, 1).
  void SetUnitTable(TMatPropKind tableKind);
  // The text name and the table of a diagram follow "shown".
  void PublishTable(TMatPropKind nameKind, TMatPropKind tableKind, bool shown);
  // The table check of a diagram: "statement" with the table's explanation.
  void ValidateTable(TMatPropKind tableKind, TMatPropKind reportKind, const std::string& statement,
                     const TValidateEventFunc& validateEventFunc, bool& continueValidating, bool& result) const;
  void ReportError(bool failed, const std::string& message, TMatPropKind kind,
                   const TValidateEventFunc& validateEventFunc, bool& continueValidating, bool& result) const;
  TElasticitySetting ElasticityValue() const { return static_cast<TElasticitySetting>(EnumValue(ppElasticity)); }

 private:
  bool FHasThermalArea;
};

}  // namespace vrk::materials
