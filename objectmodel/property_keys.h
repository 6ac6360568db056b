#pragma once
// Property keys: the one way to declare the intrinsic properties of an
// observable class, and the typed handles through which code reads and
// writes them.
//
// A key is a static member of the class; its name and named options are the
// declaration (designated initialisers of TPropertyOptions, in the order the
// fields are listed below). VRK_PROPERTIES lists the class's own keys in
// declaration order; the framework appends them after the inherited
// properties (see class_descriptor.h for the whole class shape):
//
//   class TPlate : public TVrkObservableObject {
//     VRK_CLASS(TPlate, .typeName = "Plate")
//    public:
//     explicit TPlate(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
//
//     static inline const TIntegerProperty<> Layers{"Layers", {.min = 1, .max = 10, .caption = "Layers"}};
//     static inline const TNumberProperty<> Thickness{"Thickness", {.digits = 3, .caption = "Thickness"}};
//     static inline const TProperty<TIPText> Label{"Label", {.notPublished = true}};
//     VRK_PROPERTIES(Layers, Thickness, Label)
//   };
//
//   plate->Set(TPlate::Layers, 4);           // through the property: limits, undo step, notification
//   int layers = plate->Get(TPlate::Layers);  // no name look-up, no cast
//   TIPText& label = plate->Property(TPlate::Label);
//
// A misspelt key does not compile. A key used on an object whose class does
// not declare it raises EVrkException naming the class and the property.
// Each key remembers where its declaration sits in the class's list, so a
// typed access is an index check, not a name look-up.
//
// Key types and the declarations they make:
//   TProperty<TKind>               plain declaration of any kind (objects,
//                                  tables, texts, Booleans, ...)
//   TIntegerProperty<TKind>        integer declaration with .min/.max
//   TNumberProperty<TKind>         number declaration with .min/.max/.digits
//   TNumberWithUnitProperty        number with .unit
//   TEnumerationProperty<TKind>    enumeration with .texts
//   TClassEnumProperty             class enumeration with .texts/.classes
//   TDerivedTextProperty, TDerivedBooleanProperty,
//   TDerivedEnumerationProperty<TKind>   value computed by a getter/setter
//                                  pair given after the options
//   TAccessorProperty<TOwner, TKind, TValue>   value in the owner, through
//                                  its getter and setter
// Keys whose callbacks use the class itself (derived and accessor keys) are
// declared in the class and defined after it, where the class is complete:
//   static const TDerivedTextProperty Summary;        // in the class
//   inline const TDerivedTextProperty TPlate::Summary{"Summary", {}, [](const TVrkIntrinsicProperty& p) {...}};
// A class with keys made in a loop writes its own static DeclareOwnProperties
// instead of VRK_PROPERTIES. A key can also append its declaration to a list
// by hand (AddTo), for declaration modifiers and tests.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "objectmodel/derived_property.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"
#include "runtime/units.h"

namespace vrk::objectmodel {

// Named options of a property declaration. Fields a key type does not use
// are ignored.
struct TPropertyOptions {
  // Limits of integer and number declarations (none when both are 0).
  double min = 0.0;
  double max = 0.0;
  // Accurate digits of number declarations (-1: the default).
  std::int32_t digits = -1;
  // The unit of numbers with a unit.
  runtime::units::TUnit unit = runtime::units::TUnit{};
  // Texts of enumerations, the order editors offer them in (empty: as
  // declared), texts of older files mapped to current ones ({old, new}), and
  // the class of each text of class enumerations.
  std::vector<std::string> texts{};
  std::vector<std::string> visualOrder{};
  std::vector<std::pair<std::string, std::string>> legacyTexts{};
  std::vector<TClassDescriptor& (*)()> classes{};
  // The caption editors show (empty: the name).
  std::string caption{};
  // The configuration flags.
  bool readOnly = false;
  bool notPublished = false;
  bool staged = false;
  bool debugOnly = false;
  bool advanced = false;
  // Object-valued kinds: the class of the referenced objects, and whether
  // subclasses of it are allowed.
  TClassDescriptor& (*objectClass)() = nullptr;
  bool allowSubclass = false;
  // Accessor properties: the value is derived (computed by the owner), and
  // the name of the owner's member for messages (empty: the property name).
  bool isDerived = false;
  std::string member{};

  TVrkIntrinsicPropertyConfig Config() const;
  const std::string& MemberName(const std::string& propertyName) const {
    return member.empty() ? propertyName : member;
  }
  const TClassDescriptor* ObjectClass() const { return objectClass != nullptr ? &objectClass() : nullptr; }
};

namespace detail {
// The declaration a key type makes, by declaration class.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TVrkIntrinsicPropertyDeclaration* /*tag*/);
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPIntegerDeclaration* /*tag*/);
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPDoubleDeclaration* /*tag*/);
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPDoubleWithUnitDeclaration* /*tag*/);
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPEnumerationDeclaration* /*tag*/);
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPClassEnumDeclaration* /*tag*/);
}  // namespace detail

// A key whose declaration is of class TDeclaration and whose properties are
// of kind TKind.
template <class TKind, class TDeclaration = TVrkIntrinsicPropertyDeclaration>
class TPropertyKey : public TPropertyKeyBase {
 public:
  using TKindType = TKind;

  TPropertyKey(std::string name, TPropertyOptions options = {})
      : TPropertyKeyBase(std::move(name)), FOptions(std::move(options)) {}

  const TPropertyOptions& Options() const { return FOptions; }

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const override {
    return detail::MakeKeyDeclaration(Name(), TKind::StaticClass(), FOptions,
                                      static_cast<const TDeclaration*>(nullptr));
  }

 private:
  TPropertyOptions FOptions;
};

template <class TKind>
using TProperty = TPropertyKey<TKind>;
template <class TKind = TIPInteger>
using TIntegerProperty = TPropertyKey<TKind, TIPIntegerDeclaration>;
template <class TKind = TIPDouble>
using TNumberProperty = TPropertyKey<TKind, TIPDoubleDeclaration>;
using TNumberWithUnitProperty = TPropertyKey<TIPDoubleWithUnit, TIPDoubleWithUnitDeclaration>;
template <class TKind = TIPEnumeration>
using TEnumerationProperty = TPropertyKey<TKind, TIPEnumerationDeclaration>;
using TClassEnumProperty = TPropertyKey<TIPClassEnum, TIPClassEnumDeclaration>;

// Keys whose value a getter/setter pair computes from the property (its
// owner, usually). The setter may be empty.
class TDerivedTextProperty : public TPropertyKeyBase {
 public:
  using TKindType = TIPText_DerivedExternal;
  TDerivedTextProperty(std::string name, TPropertyOptions options, TIPText_DerivedExternalDeclaration::TGetter getter,
                       TIPText_DerivedExternalDeclaration::TSetter setter = nullptr);

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const override;

 private:
  TPropertyOptions FOptions;
  TIPText_DerivedExternalDeclaration::TGetter FGetter;
  TIPText_DerivedExternalDeclaration::TSetter FSetter;
};

class TDerivedBooleanProperty : public TPropertyKeyBase {
 public:
  using TKindType = TIPBoolean_DerivedExternal;
  TDerivedBooleanProperty(std::string name, TPropertyOptions options,
                          TIPBoolean_DerivedExternalDeclaration::TGetter getter,
                          TIPBoolean_DerivedExternalDeclaration::TSetter setter = nullptr);

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const override;

 private:
  TPropertyOptions FOptions;
  TIPBoolean_DerivedExternalDeclaration::TGetter FGetter;
  TIPBoolean_DerivedExternalDeclaration::TSetter FSetter;
};

class TDerivedEnumerationPropertyBase : public TPropertyKeyBase {
 protected:
  TDerivedEnumerationPropertyBase(std::string name, TPropertyOptions options,
                                  TIPEnumeration_DerivedExternalDeclaration::TGetter getter,
                                  TIPEnumeration_DerivedExternalDeclaration::TSetter setter);
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeDeclarationOfKind(const TClassDescriptor& kind) const;

 private:
  TPropertyOptions FOptions;
  TIPEnumeration_DerivedExternalDeclaration::TGetter FGetter;
  TIPEnumeration_DerivedExternalDeclaration::TSetter FSetter;
};

template <class TKind = TIPEnumeration_DerivedExternal>
class TDerivedEnumerationProperty : public TDerivedEnumerationPropertyBase {
 public:
  using TKindType = TKind;
  TDerivedEnumerationProperty(std::string name, TPropertyOptions options,
                              TIPEnumeration_DerivedExternalDeclaration::TGetter getter,
                              TIPEnumeration_DerivedExternalDeclaration::TSetter setter = nullptr)
      : TDerivedEnumerationPropertyBase(std::move(name), std::move(options), std::move(getter), std::move(setter)) {}

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const override {
    return MakeDeclarationOfKind(TKind::StaticClass());
  }
};

// A key whose value lives in a member of the owner, reached through the
// owner's getter and setter (no setter: read-only for the property).
template <class TOwner, class TKind, class TValue>
class TAccessorProperty : public TPropertyKeyBase {
 public:
  using TKindType = TKind;
  using TGetter = std::function<TValue(const TOwner&)>;
  using TSetter = std::function<void(TOwner&, const TValue&)>;
  TAccessorProperty(std::string name, TPropertyOptions options, TGetter getter, TSetter setter = nullptr)
      : TPropertyKeyBase(std::move(name)),
        FOptions(std::move(options)),
        FGetter(std::move(getter)),
        FSetter(std::move(setter)) {}

 protected:
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const override {
    TIntrinsicFromPropertyDeclaration::TAccessors<TValue> accessors;
    accessors.get = [getter = FGetter](const TVrkObservableObject& owner) {
      return getter(*CheckedCast<const TOwner>(&owner));
    };
    if (FSetter) {
      accessors.set = [setter = FSetter](TVrkObservableObject& owner, const TValue& value) {
        setter(*CheckedCast<TOwner>(&owner), value);
      };
    }
    return std::make_unique<TIntrinsicFromPropertyDeclaration>(
        Name(), FOptions.MemberName(Name()), TKind::StaticClass(), FOptions.ObjectClass(), std::move(accessors),
        FOptions.Config(), FOptions.isDerived, FOptions.caption);
  }

 private:
  TPropertyOptions FOptions;
  TGetter FGetter;
  TSetter FSetter;
};

// --- typed access (declared in TVrkObservableObject) ---

template <class TKey>
typename TKey::TKindType& TVrkObservableObject::Property(const TKey& key) const {
  // The property was made from the key's declaration, whose kind is TKindType.
  return static_cast<typename TKey::TKindType&>(PropertyOfKey(key));
}

template <class TKey>
auto TVrkObservableObject::Get(const TKey& key) const {
  using TValue = std::decay_t<decltype(std::declval<typename TKey::TKindType&>().Value())>;
  if constexpr (std::is_trivially_copyable_v<TValue> && sizeof(TValue) <= 8) {
    // Before the property objects exist the value is the one in the slot.
    if (const void* slot = StoredValueSlotOfKey(key)) {
      TValue value;
      std::memcpy(&value, slot, sizeof value);
      return value;
    }
  }
  return Property(key).Value();
}

template <class TKey, class TValue>
void TVrkObservableObject::Set(const TKey& key, const TValue& value) {
  Property(key).SetValue(value);
}

}  // namespace vrk::objectmodel

// Lists the class's own property keys in declaration order (see the top of
// this file). Place it in the class body after the keys; what follows it is
// public.
#define VRK_PROPERTIES(...)                                                                          \
 public:                                                                                             \
  static void DeclareOwnProperties(::vrk::objectmodel::TVrkIntrinsicPropertyDeclarationList& list) { \
    ::vrk::objectmodel::detail::AddKeys(list, __VA_ARGS__);                                          \
  }

namespace vrk::objectmodel::detail {
template <class... TKeys>
void AddKeys(TVrkIntrinsicPropertyDeclarationList& list, const TKeys&... keys) {
  (keys.AddTo(list), ...);
}
}  // namespace vrk::objectmodel::detail
