#pragma once
// Classes for the persister tests: an observable class with one property of
// every stored kind (and a table and a derived property, which carry no
// stored value), a parentable class and a feature class.

#include <gtest/gtest.h>

#include "objectmodel/blob_property.h"
#include "objectmodel/class_registry.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/storage/property_persisters.h"
#include "objectmodel/table_property.h"
#include "objectmodel/user_feature.h"
#include "storage_test_support.h"

namespace vrk::objectmodel::persister_testing {

// Properties: Flag (Boolean), Count (integer), Limited (integer 5 to 10),
// Ratio (number), Label (text, once stored as "Caption"), Tint (colour),
// Choice (enumeration Alpha, Beta, Gamma), Target (reference to a
// TStoredThing), Data (blob), Picture (image), Grid (table).
class TStoredThing : public TVrkObservableObject {
  VRK_DECLARE_CLASS(TStoredThing)
 public:
  explicit TStoredThing(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  template <class TKind>
  TKind& Property(const std::string& name) const {
    auto* property = dynamic_cast<TKind*>(GetIntrinsicPropertyByName(name));
    EXPECT_NE(property, nullptr) << name;
    return *property;
  }
  // Gives every stored property a value other than its initial one.
  void FillEveryProperty(TVrkObject* target) {
    Property<TIPBoolean>("Flag").SetValue(true);
    Property<TIPInteger>("Count").SetValue(-42);
    Property<TIPInteger>("Limited").SetValue(7);
    Property<TIPDouble>("Ratio").SetValue(0.1);
    Property<TIPText>("Label").SetValue("Gr\xC3\xBC\xC3\x9F" "e <&> \"x\"");
    Property<TIPColor>("Tint").SetValue(0x123456);
    Property<TIPEnumeration>("Choice").SetIntValue(2);
    Property<TIPVrkObject>("Target").SetValue(target);
    Property<TIPBlob>("Data").SetBytes(storage_test::PatternBytes(300));
    Property<TIPImage>("Picture").SetBytes(storage_test::PatternBytes(40, 5));
  }
};

class TStoredPart : public TVrkParentableObject {
  VRK_DECLARE_CLASS(TStoredPart)
 public:
  explicit TStoredPart(TVrkObjectManager* manager) : TVrkParentableObject(manager) {}
};

class TStoredFeature : public TVrkUserFeature {
  VRK_DECLARE_CLASS(TStoredFeature)
 public:
  explicit TStoredFeature(TVrkObjectManager* manager, TVrkObservableObject* parent = nullptr)
      : TVrkUserFeature(manager, parent) {}
};

inline TClassDescriptor& TStoredThing::StaticClass() {
  static TClassDescriptor descriptor("TStoredThing", &TVrkObservableObject::StaticClass(),
                                     [](TVrkObjectManager* manager) -> TVrkOwned<TVrkObject> {
                                       return VrkNew<TStoredThing>(manager);
                                     });
  return descriptor;
}
inline const TClassDescriptor& TStoredThing::ClassType() const { return StaticClass(); }

inline TClassDescriptor& TStoredPart::StaticClass() {
  static TClassDescriptor descriptor("TStoredPart", &TVrkParentableObject::StaticClass(),
                                     [](TVrkObjectManager* manager) -> TVrkOwned<TVrkObject> {
                                       return VrkNew<TStoredPart>(manager);
                                     });
  return descriptor;
}
inline const TClassDescriptor& TStoredPart::ClassType() const { return StaticClass(); }

inline TClassDescriptor& TStoredFeature::StaticClass() {
  static TClassDescriptor descriptor("TStoredFeature", &TVrkUserFeature::StaticClass(),
                                     [](TVrkObjectManager* manager) -> TVrkOwned<TVrkObject> {
                                       return VrkNew<TStoredFeature>(manager);
                                     });
  return descriptor;
}
inline const TClassDescriptor& TStoredFeature::ClassType() const { return StaticClass(); }

// Declares the properties and registers the classes by type name (once).
inline void PrepareStoredClasses() {
  static const bool prepared = [] {
    TStoredThing::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
      list.Add("Flag", TIPBoolean::StaticClass(), {}, "");
      list.Add(std::make_unique<TIPIntegerDeclaration>("Count", TVrkIntrinsicPropertyConfig{}, 0, 0, ""));
      list.Add(std::make_unique<TIPIntegerDeclaration>("Limited", TVrkIntrinsicPropertyConfig{}, 5, 10, ""));
      list.Add(std::make_unique<TIPDoubleDeclaration>("Ratio", TVrkIntrinsicPropertyConfig{}, 0.0, 0.0, ""));
      list.Add("Label", TIPText::StaticClass(), {}, "");
      list.Add("Tint", TIPColor::StaticClass(), {}, "");
      list.Add(std::make_unique<TIPEnumerationDeclaration>(
          "Choice", TIPEnumeration::StaticClass(), TVrkIntrinsicPropertyConfig{},
          std::vector<std::string>{"Alpha", "Beta", "Gamma"}, ""));
      list.Add("Target", TIPVrkObject::StaticClass(), &TStoredThing::StaticClass(), {}, "");
      list.Add("Data", TIPBlob::StaticClass(), {}, "");
      list.Add("Picture", TIPImage::StaticClass(), {}, "");
      list.Add("Grid", TIPTable::StaticClass(), {}, "");
    });
    // Feature classes name themselves; they would otherwise share "Feature".
    TStoredFeature::StaticClass().SetTypeName("StoredFeature");
    TStoredThing::StaticClass().SetLegacyNamesStep([](const TClassDescriptor& built) {
      TVrkObservableObject::AddLegacyPropertyNameMapping(built, "Label", "Caption");
    });
    return true;
  }();
  (void)prepared;
  for (const TClassDescriptor* aClass :
       {&TStoredThing::StaticClass(), &TStoredPart::StaticClass(), &TStoredFeature::StaticClass()})
    if (TVrkObjectClassRegistry().GetClassByTypeName(aClass->TypeName()) == nullptr)
      TVrkObjectClassRegistry().RegisterClass(*aClass);
  storage_test::EnsureStorageForms();
  if (THierarchicPersisters::GetPersisterFor(&TVrkObject::StaticClass()) == nullptr) InitialisePersisters();
}

}  // namespace vrk::objectmodel::persister_testing
