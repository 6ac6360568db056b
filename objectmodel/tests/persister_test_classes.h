#pragma once
// Classes for the persister tests: an observable class with one property of
// every stored kind (and a table and a derived property, which carry no
// stored value), a parentable class and a feature class.

#include <gtest/gtest.h>

#include "objectmodel/blob_property.h"
#include "objectmodel/class_registry.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_keys.h"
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
  VRK_CLASS(TStoredThing)
 public:
  explicit TStoredThing(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const TProperty<TIPBoolean> Flag{"Flag"};
  static inline const TIntegerProperty<> Count{"Count"};
  static inline const TIntegerProperty<> Limited{"Limited", {.min = 5, .max = 10}};
  static inline const TNumberProperty<> Ratio{"Ratio"};
  static inline const TProperty<TIPText> Label{"Label"};
  static inline const TProperty<TIPColor> Tint{"Tint"};
  static inline const TEnumerationProperty<> Choice{"Choice", {.texts = {"Alpha", "Beta", "Gamma"}}};
  static inline const TProperty<TIPVrkObject> Target{"Target", {.objectClass = &StaticClass}};
  static inline const TProperty<TIPBlob> Data{"Data"};
  static inline const TProperty<TIPImage> Picture{"Picture"};
  static inline const TProperty<TIPTable> Grid{"Grid"};
  VRK_PROPERTIES(Flag, Count, Limited, Ratio, Label, Tint, Choice, Target, Data, Picture, Grid)

  static void RegisterLegacyPropertyNameMappings(const TClassDescriptor& builtClass) {
    AddLegacyPropertyNameMapping(builtClass, "Label", "Caption");
  }
  // Gives every stored property a value other than its initial one.
  void FillEveryProperty(TVrkObject* target) {
    Property(Flag).SetValue(true);
    Property(Count).SetValue(-42);
    Property(Limited).SetValue(7);
    Property(Ratio).SetValue(0.1);
    Property(Label).SetValue(
        "Gr\xC3\xBC\xC3\x9F"
        "e <&> \"x\"");
    Property(Tint).SetValue(0x123456);
    Property(Choice).SetIntValue(2);
    Property(Target).SetValue(target);
    Property(Data).SetBytes(storage_test::PatternBytes(300));
    Property(Picture).SetBytes(storage_test::PatternBytes(40, 5));
  }
};

class TStoredPart : public TVrkParentableObject {
  VRK_CLASS(TStoredPart)
 public:
  explicit TStoredPart(TVrkObjectManager* manager) : TVrkParentableObject(manager) {}
};

class TStoredFeature : public TVrkUserFeature {
  VRK_CLASS(TStoredFeature, .typeName = "StoredFeature")
 public:
  explicit TStoredFeature(TVrkObjectManager* manager, TVrkObservableObject* parent = nullptr)
      : TVrkUserFeature(manager, parent) {}
};

// Registers the classes by type name (once) and the storage forms.
inline void PrepareStoredClasses() {
  for (const TClassDescriptor* aClass :
       {&TStoredThing::StaticClass(), &TStoredPart::StaticClass(), &TStoredFeature::StaticClass()})
    if (TVrkObjectClassRegistry().GetClassByTypeName(aClass->TypeName()) == nullptr)
      TVrkObjectClassRegistry().RegisterClass(*aClass);
  storage_test::EnsureStorageForms();
  if (THierarchicPersisters::GetPersisterFor(&TVrkObject::StaticClass()) == nullptr) InitialisePersisters();
}

}  // namespace vrk::objectmodel::persister_testing
