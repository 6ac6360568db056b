#pragma once
// Enumeration properties whose value lives in a property of their owner.
//
// A scripting object exposes an enumerated member of its own (for example
// the calculation type of a step) as an intrinsic enumeration property: the
// declaration (TIntrinsicEnumerationFromPropertyDeclaration) carries the
// display texts of the enumeration type and the owner's getter and setter;
// the property (TIPEnumerationFromProperty<T>) reads and writes the owner's
// member through them instead of holding a value of its own. Texts are
// matched like every enumeration property (compact keys, ordinal texts) and
// refused with the standard message "Invalid value: ..." of the enumeration
// kind.
//
// The display texts and the property class of each enumeration type are
// kept in TypeInfoRegisters under the type's name
// (TEnumerationTypeName<T>), registered once at start-up by RegisterNames.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/definitions/enumeration_errors.h"
#include "model/definitions/project_type.h"
#include "model/definitions/type_info_registers.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/errors.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"

namespace vrk::model {

// The registry name of an enumeration type; specialised for each type that
// scripts can name.
template <class T>
struct TEnumerationTypeName;
template <>
struct TEnumerationTypeName<TCalculationType> {
  static constexpr const char* kValue = "TCalculationType";
};
template <>
struct TEnumerationTypeName<TCalculationMode> {
  static constexpr const char* kValue = "TCalculationMode";
};
template <>
struct TEnumerationTypeName<TAnalysisType> {
  static constexpr const char* kValue = "TAnalysisType";
};
template <>
struct TEnumerationTypeName<TSoilElemType> {
  static constexpr const char* kValue = "TSoilElemType";
};
template <>
struct TEnumerationTypeName<TProjectType> {
  static constexpr const char* kValue = "TProjectType";
};

// The declaration of an enumerated intrinsic property backed by a member of
// the owner. The owner's value is passed as its ordinal.
class TIntrinsicEnumerationFromPropertyDeclaration : public objectmodel::TIPEnumerationDeclaration {
  VRK_CLASS(TIntrinsicEnumerationFromPropertyDeclaration)
 public:
  struct TOrdinalAccessors {
    std::function<std::int32_t(const objectmodel::TVrkObservableObject&)> get;
    std::function<void(objectmodel::TVrkObservableObject&, std::int32_t)> set;
  };

  // "texts" are the display texts of the enumeration type; those up to
  // "highestIndex" become the declared texts. "ownerClass" is the class of
  // the owners, "propertyName" the name of their member, "enumName" the
  // registry name of the enumeration type. The texts are checked like every
  // enumeration declaration (EVrkException on an empty list, an integer-like
  // text or a repeated compact key); an index outside the texts raises
  // EVrkException naming it.
  TIntrinsicEnumerationFromPropertyDeclaration(const std::string& intrinsicPropName,
                                               const objectmodel::TClassDescriptor& ownerClass,
                                               const std::string& propertyName, const std::string& enumName,
                                               const objectmodel::TClassDescriptor& propClass,
                                               objectmodel::TVrkIntrinsicPropertyConfig config,
                                               const std::vector<std::string>& texts, int highestIndex, bool isDerived,
                                               const std::string& caption, TOrdinalAccessors accessors);

  const objectmodel::TClassDescriptor* TypeInfo() const { return FTypeInfo; }
  const std::string& EnumName() const { return FEnumName; }
  const std::string& PropertyName() const { return FPropertyName; }
  bool IsDerived() const { return FIsDerived; }
  const TOrdinalAccessors& Accessors() const { return FAccessors; }

  void Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  TIntrinsicEnumerationFromPropertyDeclaration(const std::string& propName,
                                               const objectmodel::TClassDescriptor& propClass,
                                               objectmodel::TVrkIntrinsicPropertyConfig config,
                                               const std::string& caption);

  const objectmodel::TClassDescriptor* FTypeInfo = nullptr;
  std::string FEnumName;
  std::string FPropertyName;
  bool FIsDerived = false;
  TOrdinalAccessors FAccessors;
};

// The typed enumeration property over the owner's member of type T.
//
// Reading IntValue reads the owner's member. Writing it checks that the
// owner is not read-only ("Cannot modify ..."), refuses a position outside
// the declared texts with the enumeration kind's range message, does nothing
// for the current value, and otherwise writes the owner's member and tells
// the owner. Every way of setting the value is that plain write: disabled
// values are not consulted, no undo step is recorded, and the property
// offers no revert copy of itself.
template <class T>
class TIPEnumerationFromProperty : public objectmodel::TIPEnumerationTyped<T> {
  using TBase = objectmodel::TIPEnumerationTyped<T>;

 public:
  TIPEnumerationFromProperty(objectmodel::TVrkObservableObject* owner,
                             const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration)
      : TBase(owner, declaration) {}

  VRK_TEMPLATE_CLASS(TIPEnumerationFromProperty, TBase,
                     std::string("TIPEnumerationFromProperty<") + TEnumerationTypeName<T>::kValue + ">")
 public:
  // The registry name of the enumeration type T ("TCalculationType").
  static const char* EnumerationTypeName() { return TEnumerationTypeName<T>::kValue; }

  // Registers names[0] to names[highestIndex] as the display texts of T and
  // this class as T's property class in TypeInfoRegisters. A second
  // registration raises EDuplicateKey.
  static void RegisterNames(const std::vector<std::string>& names, int highestIndex);

  std::int32_t GetIntValue() const override {
    const TIntrinsicEnumerationFromPropertyDeclaration* declaration = FromDeclaration();
    if (declaration == nullptr || this->Owner() == nullptr) return TBase::GetIntValue();
    return declaration->Accessors().get(*this->Owner());
  }
  void SetIntValue(std::int32_t value) override { PlainWrite(value); }
  void SetIntValueUnchecked(std::int32_t value) override { PlainWrite(value); }
  bool GetIsDerived() const override {
    const TIntrinsicEnumerationFromPropertyDeclaration* declaration = FromDeclaration();
    return declaration != nullptr && declaration->IsDerived();
  }
  objectmodel::TVrkOwned<objectmodel::TVrkObject> CreateRevertCopy() override { return nullptr; }

 private:
  const TIntrinsicEnumerationFromPropertyDeclaration* FromDeclaration() const {
    return dynamic_cast<const TIntrinsicEnumerationFromPropertyDeclaration*>(this->Declaration());
  }

  void PlainWrite(std::int32_t value) {
    const TIntrinsicEnumerationFromPropertyDeclaration* declaration = FromDeclaration();
    if (declaration == nullptr || this->Owner() == nullptr || !declaration->Accessors().set) {
      TBase::SetIntValue(value);
      return;
    }
    this->CheckOwnerNotReadOnly();
    this->SetInitialized(true);
    // The owner's member holds a value of T: an ordinal without declared text
    // would leave it without a name, so it is refused before anything changes.
    const int count = this->EnumerationCount();
    if (value < 0 || value >= count)
      throw objectmodel::EIntrinsicPropertyAssignError(objectmodel::VrkFormat(
          "Invalid value %d for %s, value from 0 to %d expected", value, this->Name().c_str(), count - 1));
    if (value == GetIntValue()) return;
    declaration->Accessors().set(*this->Owner(), value);
    this->Changed();
  }
};

template <class T>
void TIPEnumerationFromProperty<T>::RegisterNames(const std::vector<std::string>& names, int highestIndex) {
  const char* typeName = TEnumerationTypeName<T>::kValue;
  if (highestIndex < -1 || highestIndex >= static_cast<int>(names.size()))
    throw EEnumerationRegistryError(
        objectmodel::VrkFormat("Enumeration type %s: highest index %d outside the %d names given.", typeName,
                               highestIndex, static_cast<int>(names.size())));
  TypeInfoRegisters::AddEnumerationNames(typeName,
                                         std::vector<std::string>(names.begin(), names.begin() + (highestIndex + 1)));
  TypeInfoRegisters::AddEnumerationPropertyClass(typeName, StaticClass());
}

// The key of an enumerated property of T backed by the owner's getter and
// setter, with the display texts and property class registered for T (looked
// up when the declaration is made: EKeyNotFound when T is not registered).
// Options used: caption, the flags, isDerived and member.
template <class TOwner, class T>
class TEnumerationFromProperty : public objectmodel::TPropertyKeyBase {
 public:
  using TKindType = objectmodel::TIPEnumeration;
  using TGetter = std::function<T(const TOwner&)>;
  using TSetter = std::function<void(TOwner&, T)>;
  TEnumerationFromProperty(std::string name, objectmodel::TPropertyOptions options, TGetter getter,
                           TSetter setter = nullptr)
      : objectmodel::TPropertyKeyBase(std::move(name)),
        FOptions(std::move(options)),
        FGetter(std::move(getter)),
        FSetter(std::move(setter)) {}

 protected:
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const override {
    const char* typeName = TEnumerationTypeName<T>::kValue;
    const std::vector<std::string>& names = TypeInfoRegisters::GetEnumerationNames(typeName);
    const objectmodel::TClassDescriptor& propClass = TypeInfoRegisters::GetEnumerationPropertyClass(typeName);
    TIntrinsicEnumerationFromPropertyDeclaration::TOrdinalAccessors accessors;
    accessors.get = [getter = FGetter](const objectmodel::TVrkObservableObject& owner) {
      return static_cast<std::int32_t>(getter(*objectmodel::CheckedCast<const TOwner>(&owner)));
    };
    if (FSetter) {
      accessors.set = [setter = FSetter](objectmodel::TVrkObservableObject& owner, std::int32_t value) {
        setter(*objectmodel::CheckedCast<TOwner>(&owner), static_cast<T>(value));
      };
    }
    return std::make_unique<TIntrinsicEnumerationFromPropertyDeclaration>(
        Name(), TOwner::StaticClass(), FOptions.MemberName(Name()), typeName, propClass, FOptions.Config(), names,
        static_cast<int>(names.size()) - 1, FOptions.isDerived, FOptions.caption, std::move(accessors));
  }

 private:
  objectmodel::TPropertyOptions FOptions;
  TGetter FGetter;
  TSetter FSetter;
};

}  // namespace vrk::model
