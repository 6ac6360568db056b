#pragma once
// Material parameters: one numeric input of a material (a stiffness, an
// angle, a weight ...) identified by its kind (TMatPropKind) and, for kinds
// that occur several times, an indexer.
//
// A parameter keeps its value in standard units in its own "MaterialParValue"
// property, clamped to the bounds of its kind (ParameterInfoArray), shows it
// in the presentation units of its material (the material list's converter)
// and converts it for files with any converter the caller gives. Its value
// object decides how the shown value relates to the stored one: plain unit
// conversion, an angle stored as its sine, or a void ratio stored as
// porosity. Without a converter every conversion is the identity.
//
// Ownership: the material that receives a parameter through AddParameter owns
// it; parameters belong to no object manager and are registered in the
// global identity register, where TIPMatParameter finds them. Every change
// of a parameter's value runs its material's update cycle with the
// parameter's kind.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "materials/kinds/material_types.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "runtime/units.h"

namespace vrk::materials {

class TVrkMaterial;
class TMatParameter;

// One parameter or state variable of a user-defined soil model: its name and
// its unit text ("F/L2", "DEG" ...).
struct TUserParam {
  std::string Name;
  std::string Units;
};

// A user-defined soil model of a model library.
struct TUserModel {
  std::string ID;
  std::string Name;
  std::vector<TUserParam> Parameters;
  std::vector<TUserParam> StateVariables;
};

// The value of a parameter. Bound to a number property, the value lives in
// that property (undo and notification of the object model); unbound, in the
// object itself. The parameter owns its value objects.
class TMatValue {
 public:
  // Sets the standard value to 0 held within the kind's bounds.
  TMatValue(TMatParameter* parameter, objectmodel::TIPDouble* property);
  virtual ~TMatValue() = default;
  TMatValue(const TMatValue&) = delete;
  TMatValue& operator=(const TMatValue&) = delete;

  virtual double GetPresentationValue() const;
  // Always through SetValueInStandardUnits.
  virtual void SetPresentationValue(double value);

  double PresentationValue() const { return GetPresentationValue(); }
  double GetValueInStandardUnits() const;
  // Clamps to the kind's bounds (the stored value: a sine, a porosity), then
  // stores it.
  void SetValueInStandardUnits(double value);
  double ValueInStandardUnits() const { return GetValueInStandardUnits(); }
  // The owner's presentation unit; nil without a converter.
  runtime::units::TUnitPrototype* PresentationUnit() const;
  // "<value> <unit>", the value in dot format.
  std::string PresentationAsText() const;
  TMatParameter* Parameter() const { return FParameter; }

 protected:
  TMatParameter* FParameter;
  objectmodel::TIPDouble* FIntrinsicPropertyDouble;
  double FValue = 0.0;
};

// Shown in degrees, stored as the sine of the angle.
class TMatValueAngle : public TMatValue {
 public:
  using TMatValue::TMatValue;
  double GetPresentationValue() const override;
  void SetPresentationValue(double value) override;
};

// Shown as the void ratio e, stored as the porosity n = e / (1 + e).
class TMatValueVoidRatio : public TMatValue {
 public:
  using TMatValue::TMatValue;
  double GetPresentationValue() const override;
  void SetPresentationValue(double value) override;
  double e() const { return GetPresentationValue(); }
};

class TMatParameter : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TMatParameter)
 public:
  // Use VrkNew: the value objects are made in the second construction stage,
  // where the final class is known. "index" is the position in the
  // material's array of doubles (-1: derived, not stored); "indexer" -1 for
  // a kind that occurs once.
  TMatParameter(TVrkMaterial* parentMaterial, TMatPropKind parType, int index, bool editable, bool visible,
                int indexer = -1);
  ~TMatParameter() override;

  void AfterConstruction() override;

  // --- virtual operations ---
  // The converter's unit object of the kind's quantity; nil without converter.
  virtual runtime::units::TUnitPrototype* GetUnitPrototype(const runtime::units::TUnitConverter* converter) const;
  virtual void CreateValues();
  // A new unbound value object of this parameter's kind of value.
  virtual std::unique_ptr<TMatValue> CreateValueObject();
  // The presentation unit's symbolic unit; empty without one.
  virtual std::string GetPresentationUnitSymbol() const;
  virtual runtime::units::TUnitPrototype* GetPresentationUnit() const;

  // --- conversions ---
  // From "sourceConverter" units to standard units (identity without unit).
  double ValueInSI(double value, const runtime::units::TUnitConverter* sourceConverter) const;
  double SIValueInTargetUnits(double siValue, const runtime::units::TUnitConverter* targetConverter) const;
  void SetStorageValue(double storageValue, const runtime::units::TUnitConverter* storageConverter);
  // A presentation value of this parameter's kind of value, in target units.
  double MaterialCaseValueInTargetUnits(double materialCaseValue,
                                        const runtime::units::TUnitConverter* targetConverter);

  // --- visibility and editability (kept also in the material's property) ---
  void SetEditable(bool value);
  void SetVisible(bool value);
  // Refreshed from the material's property when it exists.
  bool GetVisible() const;
  bool GetEditable() const { return FEditable && GetVisible(); }
  bool Visible() const { return GetVisible(); }
  bool Editable() const { return GetEditable(); }
  bool Editable_IgnoreVisibility() const { return FEditable; }
  // Gives the material's property of this parameter the visible and editable
  // state the parameter was made with (a new property starts published and
  // writable); the material calls it when it binds its parameters.
  void ApplyStateToProperty();

  // The kind's identifier, followed by the indexer when it is not -1: the
  // name of the parameter's property on its material.
  std::string Description() const;
  // The kind's caption, followed by a blank and the indexer.
  std::string ExtendedDescription() const;
  bool IsDerived() const { return FIndexInArray == -1; }

  int IndexInArray() const { return FIndexInArray; }
  void SetIndexInArray(int value) { FIndexInArray = value; }
  TVrkMaterial* ParentMaterial() const { return FParentMaterial; }
  void SetParentMaterial(TVrkMaterial* value) { FParentMaterial = value; }
  TMatPropKind ParameterType() const { return FParameterType; }
  int Indexer() const { return FIndexer; }
  // The caption its declaration gives in place of the kind's own (for
  // parameters a model has several of, such as the stiffness of each
  // direction); empty for the kind's caption.
  const std::string& DeclaredCaption() const { return FDeclaredCaption; }
  void SetDeclaredCaption(std::string caption) { FDeclaredCaption = std::move(caption); }
  TMatValue& Value() const { return *FValue; }
  TMatValue& MinValue() const { return *FMinValue; }
  TMatValue& MaxValue() const { return *FMaxValue; }
  std::string PresentationUnitSymbol() const { return GetPresentationUnitSymbol(); }
  runtime::units::TUnitPrototype* PresentationUnit() const { return GetPresentationUnit(); }

  // --- overrides ---
  // The caption of the material's property named Description; without one
  // (a model's parameter lent after the material made its properties) the
  // declared caption, else the kind's.
  std::string GetCaption() const override;
  // "<material name>.<kind identifier>" with a parent material.
  std::string GetName() const override;
  // Value in standard units, editable and visible flags.
  void AssignContents(const objectmodel::TVrkObject& source) override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;
  void InitializeNewObject() override;

  static inline const objectmodel::TNumberProperty<> MaterialParValue{"MaterialParValue",
                                                                      {.caption = "Material value", .advanced = true}};
  VRK_PROPERTIES(MaterialParValue)

 protected:
  objectmodel::TIPDouble* ValueProperty() const;
  // The material's property named Description (nil without one).
  objectmodel::TVrkIntrinsicProperty* MaterialProperty() const;

  std::unique_ptr<TMatValue> FValue;
  std::unique_ptr<TMatValue> FMinValue;
  std::unique_ptr<TMatValue> FMaxValue;

 private:
  bool FEditable;
  mutable bool FVisible;
  int FIndexer;
  std::string FDeclaredCaption;
  int FIndexInArray;
  TVrkMaterial* FParentMaterial;
  TMatPropKind FParameterType;
};

class TMatParameterAngle : public TMatParameter {
  VRK_CLASS(TMatParameterAngle)
 public:
  using TMatParameter::TMatParameter;
  void CreateValues() override;
  std::unique_ptr<TMatValue> CreateValueObject() override;
};

class TMatParameterVoidRatio : public TMatParameter {
  VRK_CLASS(TMatParameterVoidRatio)
 public:
  using TMatParameter::TMatParameter;
  void CreateValues() override;
};

// A parameter of a user-defined soil model: the parameter with indexer i
// describes entry i - 1 of the model's parameter list, which gives its
// caption and unit. An indexer outside 1 to the list's count reads nothing
// from the list.
class TMatParameterUserDefined : public TMatParameter {
  VRK_CLASS(TMatParameterUserDefined)
 public:
  using TMatParameter::TMatParameter;
  // The model of the parent soil material's user-defined strategy; nil
  // without parent or model.
  const TUserModel* UserModel() const;

  runtime::units::TUnitPrototype* GetUnitPrototype(const runtime::units::TUnitConverter* converter) const override;
  std::string GetPresentationUnitSymbol() const override;
  std::string GetCaption() const override;

 private:
  // The model's entry for this parameter; nil when the indexer is outside it.
  const TUserParam* ModelEntry() const;
};

// The property through which a material shows one parameter; its object
// value is the parameter, looked up in the global identity register.
class TIPMatParameter : public objectmodel::TIPVrkObject {
  VRK_CLASS(TIPMatParameter)
 public:
  using TIPVrkObject::TIPVrkObject;

  objectmodel::TVrkObject* GetValue() const override;
  TMatParameter* Parameter() const;
  // The referenced parameter copies the source parameter's value; the
  // reference itself stays.
  void AssignContents(const objectmodel::TVrkObject& source) override;
  // The presentation value as a number.
  bool SaveValue(objectmodel::TVarRec& value) const override;
  // 1 when left < right, -1 when left > right, 0 otherwise or unless both
  // are numbers.
  int CompareValues(const objectmodel::TVarRec& left, const objectmodel::TVarRec& right) const override;
  // Exactly equal presentation values (NaN never equal).
  bool HasSameValueAs(const objectmodel::TVrkIntrinsicProperty& other) const override;
};

// Unit texts of user-defined soil models (case-sensitive) to unit quantities.
const std::map<std::string, runtime::units::TUnit>& UserUnitSymbols();

}  // namespace vrk::materials
