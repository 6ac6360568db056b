#pragma once
// Boolean, integer, number, text and object properties whose value lives in
// a member of their owner. They live with the data model, beside the
// enumeration kind, so that the view libraries' scripting objects can use
// them; the command language names them through commands/from_property.h.
//
// A scripting object exposes a member of its own (for example a switch of a
// plot) as an intrinsic property: the declaration
// (objectmodel::TIntrinsicFromPropertyDeclaration, made by the key
// objectmodel::TAccessorProperty) carries the owner's getter and setter; the
// kinds below read and write the owner's member through them instead of
// holding a value of their own. Integers with limits are declared with the
// key TIntegerFromProperty, whose declaration carries them.
//
// A write is plain: it checks that the owner is not read-only ("Cannot
// modify ..."), refuses an integer outside the declaration's limits with
// "Invalid value %d for %s, value from %d to %d expected" and an object of
// another class with the object kind's message, does nothing for the
// current value, and otherwise writes the owner's member and tells the
// owner. No undo step is recorded and no revert copy is offered. A
// declaration without a setter leaves the property read-only: a write of
// another value raises EVrkException naming the property.

#include <cstdint>
#include <memory>
#include <string>

#include "objectmodel/errors.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"

namespace vrk::model {

class TIPBooleanFromProperty : public objectmodel::TIPBoolean {
  VRK_CLASS(TIPBooleanFromProperty)
 public:
  using objectmodel::TIPBoolean::TIPBoolean;
  bool GetValue() const override;
  void SetValue(bool value) override;
  bool GetIsDerived() const override;
  objectmodel::TVrkOwned<objectmodel::TVrkObject> CreateRevertCopy() override { return nullptr; }
};

class TIPIntegerFromProperty : public objectmodel::TIPInteger {
  VRK_CLASS(TIPIntegerFromProperty)
 public:
  using objectmodel::TIPInteger::TIPInteger;
  std::int32_t GetValue() const override;
  void SetValue(std::int32_t value) override;
  bool GetIsDerived() const override;
  objectmodel::TVrkOwned<objectmodel::TVrkObject> CreateRevertCopy() override { return nullptr; }
};

class TIPDoubleFromProperty : public objectmodel::TIPDouble {
  VRK_CLASS(TIPDoubleFromProperty)
 public:
  using objectmodel::TIPDouble::TIPDouble;
  double GetValue() const override;
  void SetValue(double value) override;
  bool GetIsDerived() const override;
  objectmodel::TVrkOwned<objectmodel::TVrkObject> CreateRevertCopy() override { return nullptr; }
};

class TIPTextFromProperty : public objectmodel::TIPText {
  VRK_CLASS(TIPTextFromProperty)
 public:
  using objectmodel::TIPText::TIPText;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  bool GetIsDerived() const override;
  objectmodel::TVrkOwned<objectmodel::TVrkObject> CreateRevertCopy() override { return nullptr; }
};

class TIPVrkObjectFromProperty : public objectmodel::TIPVrkObject {
  VRK_CLASS(TIPVrkObjectFromProperty)
 public:
  using objectmodel::TIPVrkObject::TIPVrkObject;
  objectmodel::TVrkObject* GetValue() const override;
  void SetValue(objectmodel::TVrkObject* value) override;
  bool GetIsDerived() const override;
  objectmodel::TVrkOwned<objectmodel::TVrkObject> CreateRevertCopy() override { return nullptr; }
};

// An integer from-property declaration with limits, which hold when at
// least one of Min and Max is not 0 and Max is not below Min.
class TIntrinsicIntegerFromPropertyDeclaration : public objectmodel::TIntrinsicFromPropertyDeclaration {
  VRK_CLASS(TIntrinsicIntegerFromPropertyDeclaration)
 public:
  TIntrinsicIntegerFromPropertyDeclaration(const std::string& intrinsicPropName, const std::string& propertyName,
                                           TAccessors<std::int32_t> accessors,
                                           objectmodel::TVrkIntrinsicPropertyConfig config, bool isDerived,
                                           const std::string& caption, std::int32_t min, std::int32_t max);
  std::int32_t Min() const { return FMin; }
  std::int32_t Max() const { return FMax; }
  bool HasLimits() const { return (FMin != 0 || FMax != 0) && FMax >= FMin; }

  void Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  std::int32_t FMin;
  std::int32_t FMax;
};

// The key of an integer from-property with the limits options.min and
// options.max (no limits when both are 0). Other options used: caption, the
// flags, isDerived and member.
template <class TOwner>
class TIntegerFromProperty : public objectmodel::TPropertyKeyBase {
 public:
  using TKindType = TIPIntegerFromProperty;
  using TGetter = std::function<std::int32_t(const TOwner&)>;
  using TSetter = std::function<void(TOwner&, const std::int32_t&)>;
  TIntegerFromProperty(std::string name, objectmodel::TPropertyOptions options, TGetter getter,
                       TSetter setter = nullptr)
      : objectmodel::TPropertyKeyBase(std::move(name)),
        FOptions(std::move(options)),
        FGetter(std::move(getter)),
        FSetter(std::move(setter)) {}

 protected:
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const override {
    objectmodel::TIntrinsicFromPropertyDeclaration::TAccessors<std::int32_t> accessors;
    accessors.get = [getter = FGetter](const objectmodel::TVrkObservableObject& owner) {
      return getter(*objectmodel::CheckedCast<const TOwner>(&owner));
    };
    if (FSetter) {
      accessors.set = [setter = FSetter](objectmodel::TVrkObservableObject& owner, const std::int32_t& value) {
        setter(*objectmodel::CheckedCast<TOwner>(&owner), value);
      };
    }
    return std::make_unique<TIntrinsicIntegerFromPropertyDeclaration>(
        Name(), FOptions.MemberName(Name()), std::move(accessors), FOptions.Config(), FOptions.isDerived,
        FOptions.caption, static_cast<std::int32_t>(FOptions.min), static_cast<std::int32_t>(FOptions.max));
  }

 private:
  objectmodel::TPropertyOptions FOptions;
  TGetter FGetter;
  TSetter FSetter;
};

}  // namespace vrk::model
