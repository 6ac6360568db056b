#pragma once
// Numbers with a unit and derived external properties.
//
// A number with a unit is a number property whose declaration names the
// physical quantity it measures (runtime/units.h); the value is stored in
// default units and converted by editors and commands, never by the
// property.
//
// A derived external property has no value of its own: its declaration
// carries a getter and a setter callback that compute the value from, or
// write it into, whatever the owning class keeps elsewhere. Its setter runs
// none of the steps of the stored kinds (no read-only test, cleaning, range
// check, undo snapshot or notification): whatever the callback changes
// records and notifies itself. Storage and commands treat a derived property
// as its static kind (GetStaticEquivalent). Several selected objects edit a
// derived property through a plain declaration of its static kind, made on
// first request (GetDeclarationForMultiSelect); derived enumerations are not
// edited that way.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/enum_property.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "runtime/units.h"

namespace vrk::objectmodel {

class TIPDoubleWithUnitDeclaration : public TIPDoubleDeclaration {
  VRK_CLASS(TIPDoubleWithUnitDeclaration, .typeName = "DeclarationDoubleWithUnit")
 public:
  // With the property class TIPDoubleWithUnit.
  TIPDoubleWithUnitDeclaration(const std::string& propName, TVrkIntrinsicPropertyConfig config, double min, double max,
                               runtime::units::TUnit unit, const std::string& caption,
                               std::int32_t nrAccurateDigits = -1);
  TIPDoubleWithUnitDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                               TVrkIntrinsicPropertyConfig config, double min, double max, runtime::units::TUnit unit,
                               const std::string& caption, std::int32_t nrAccurateDigits = -1);

  runtime::units::TUnit UnitType() const { return FUnit; }

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  runtime::units::TUnit FUnit;
};

class TIPDoubleWithUnit : public TIPDouble {
  VRK_CLASS(TIPDoubleWithUnit, .typeName = "NumberWithUnit")
 public:
  using TIPDouble::TIPDouble;
  // The declaration's unit; unDummy for a plain number declaration.
  runtime::units::TUnit UnitType() const;
};

// Base of the derived declarations: owns the multi-select declaration.
class TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract : public TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract)
 public:
  using TVrkIntrinsicPropertyDeclaration::TVrkIntrinsicPropertyDeclaration;

  // The same object on every request; made on the first.
  const TVrkIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const override;
  // Copies the base declaration; drops the own multi-select declaration and
  // takes a duplicate of the source's when the source has made one.
  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;

 protected:
  // A plain declaration of the static kind with the same name,
  // configuration and caption.
  virtual std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDeclarationForMultiSelect() const = 0;

 private:
  mutable std::unique_ptr<TVrkIntrinsicPropertyDeclaration> FMultiselectDeclaration;
};

class TIPVrkObject_DerivedExternalDeclaration : public TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract {
  VRK_CLASS(TIPVrkObject_DerivedExternalDeclaration)
 public:
  using TGetter = std::function<TVrkObject*(const TVrkIntrinsicProperty&)>;
  using TSetter = std::function<void(TVrkIntrinsicProperty&, TVrkObject*)>;
  // Property class TIPVrkObject_DerivedExternal; either callback may be empty.
  TIPVrkObject_DerivedExternalDeclaration(const std::string& propName, const TClassDescriptor* associatedClass,
                                          TVrkIntrinsicPropertyConfig config, TGetter getter, TSetter setter,
                                          const std::string& caption);
  // Nil without getter; nothing without setter.
  TVrkObject* GetValue(const TVrkIntrinsicProperty& property) const;
  void SetValue(TVrkIntrinsicProperty& property, TVrkObject* value) const;

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDeclarationForMultiSelect() const override;

 private:
  TGetter FGetValue;
  TSetter FSetValue;
};

class TIPText_DerivedExternalDeclaration : public TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract {
  VRK_CLASS(TIPText_DerivedExternalDeclaration)
 public:
  using TGetter = std::function<std::string(const TVrkIntrinsicProperty&)>;
  using TSetter = std::function<void(TVrkIntrinsicProperty&, const std::string&)>;
  TIPText_DerivedExternalDeclaration(const std::string& propName, TVrkIntrinsicPropertyConfig config, TGetter getter,
                                     TSetter setter, const std::string& caption);
  // Empty without getter; nothing without setter.
  std::string GetValue(const TVrkIntrinsicProperty& property) const;
  void SetValue(TVrkIntrinsicProperty& property, const std::string& value) const;

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDeclarationForMultiSelect() const override;

 private:
  TGetter FGetValue;
  TSetter FSetValue;
};

class TIPBoolean_DerivedExternalDeclaration : public TVrkIntrinsicProperty_DerivedExternalDeclaration_Abstract {
  VRK_CLASS(TIPBoolean_DerivedExternalDeclaration)
 public:
  using TGetter = std::function<bool(const TVrkIntrinsicProperty&)>;
  using TSetter = std::function<void(TVrkIntrinsicProperty&, bool)>;
  TIPBoolean_DerivedExternalDeclaration(const std::string& propName, TVrkIntrinsicPropertyConfig config, TGetter getter,
                                        TSetter setter, const std::string& caption);
  // False without getter; nothing without setter.
  bool GetValue(const TVrkIntrinsicProperty& property) const;
  void SetValue(TVrkIntrinsicProperty& property, bool value) const;

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDeclarationForMultiSelect() const override;

 private:
  TGetter FGetValue;
  TSetter FSetValue;
};

// An enumeration declaration (all its checks) whose value lives elsewhere.
class TIPEnumeration_DerivedExternalDeclaration : public TIPEnumerationDeclaration {
  VRK_CLASS(TIPEnumeration_DerivedExternalDeclaration)
 public:
  using TGetter = std::function<std::int32_t(const TVrkIntrinsicProperty&)>;
  using TSetter = std::function<void(TVrkIntrinsicProperty&, std::int32_t)>;
  // "propClass" must be TIPEnumeration_DerivedExternal or derive from it.
  TIPEnumeration_DerivedExternalDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                            TVrkIntrinsicPropertyConfig config, const std::vector<std::string>& texts,
                                            TGetter getter, TSetter setter, const std::string& caption);
  // -1 without getter; nothing without setter.
  std::int32_t GetIntValue(const TVrkIntrinsicProperty& property) const;
  void SetIntValue(TVrkIntrinsicProperty& property, std::int32_t value) const;
  // None: derived enumerations are not edited for several objects at once.
  const TVrkIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const override { return nullptr; }

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  TIPEnumeration_DerivedExternalDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                            TVrkIntrinsicPropertyConfig config, const std::string& caption);
  TGetter FGetIntValue;
  TSetter FSetIntValue;
};

class TIPVrkObject_DerivedExternal : public TIPVrkObject {
  VRK_CLASS(TIPVrkObject_DerivedExternal)
 public:
  using TIPVrkObject::TIPVrkObject;
  TVrkObject* GetValue() const override;
  void SetValue(TVrkObject* value) override;
  bool GetIsDerived() const override { return true; }
  const TClassDescriptor& GetStaticEquivalent() const override { return TIPVrkObject::StaticClass(); }
  bool IsEmpty() const override { return GetValue() == nullptr; }
};

class TIPText_DerivedExternal : public TIPText {
  VRK_CLASS(TIPText_DerivedExternal)
 public:
  using TIPText::TIPText;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  bool GetIsDerived() const override { return true; }
  const TClassDescriptor& GetStaticEquivalent() const override { return TIPText::StaticClass(); }
};

class TIPBoolean_DerivedExternal : public TIPBoolean {
  VRK_CLASS(TIPBoolean_DerivedExternal)
 public:
  using TIPBoolean::TIPBoolean;
  bool GetValue() const override;
  void SetValue(bool value) override;
  bool GetIsDerived() const override { return true; }
  const TClassDescriptor& GetStaticEquivalent() const override { return TIPBoolean::StaticClass(); }
};

class TIPEnumeration_DerivedExternal : public TIPEnumeration {
  VRK_CLASS(TIPEnumeration_DerivedExternal)
 public:
  using TIPEnumeration::TIPEnumeration;
  std::int32_t GetIntValue() const override;
  void SetIntValue(std::int32_t value) override;
  bool GetIsDerived() const override { return true; }
  const TClassDescriptor& GetStaticEquivalent() const override { return TIPEnumeration::StaticClass(); }
};

}  // namespace vrk::objectmodel
