#pragma once
// Parentable objects and user features.
//
// TVrkParentableObject keeps its parent as the parent's GUID (not as a
// reference), so the link survives undo and redo, which replace object
// states while keeping GUIDs. A TVrkUserFeature is a parentable observable
// object attached to another observable object (its parent) to give it
// more properties and behaviour; the parent owns its features in its
// TVrkUserFeatureList. Changes of a feature notify the feature's observers
// and the parent's; changes of the feature list notify the parent's.
//
// A feature class is created through its descriptor's factory with the
// parent's manager and then attached (AddFeatureOfType); an object carries
// at most one feature of each feature class family unless the class
// overrides CanBeAppliedTo (a per-class hook, see SetCanBeAppliedTo).

#include <functional>
#include <string>

#include "objectmodel/observable_object.h"

namespace vrk::objectmodel {

class TVrkParentableObject : public TVrkObservableObject {
  VRK_CLASS(TVrkParentableObject)
 public:
  // The parent may be nil.
  explicit TVrkParentableObject(TVrkObjectManager* objectManager, TVrkObservableObject* parent = nullptr);
  // Appends the standard property "Parent" (standard_properties.cpp).
  static void DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list);

  void AssignContents(const TVrkObject& source) override;
  // Base stage, then the name prefix of a parent name generator above the
  // object (without undo).
  void AfterConstruction() override;
  // Renames the object after the prefix of a parent name generator above
  // it, unless its name begins with that prefix; nothing is recorded.
  void ApplyParentNamePrefix();

  // The object registered under the parent GUID in the default register;
  // nil without parent or when the GUID is no longer registered.
  TVrkObservableObject* GetParent() const;
  // Inside an undo snapshot.
  void SetParent(TVrkObservableObject* value);
  void CopyParentFrom(const TVrkParentableObject& source);
  const TUniqueID& ParentID() const { return FParentID; }

 protected:
  // Sets the link without undo (construction).
  void SetParentIDField(const TUniqueID& id) { FParentID = id; }

 private:
  TUniqueID FParentID;
};

class TVrkUserFeature : public TVrkParentableObject {
  VRK_CLASS(TVrkUserFeature, .typeName = "Feature")
 public:
  explicit TVrkUserFeature(TVrkObjectManager* objectManager, TVrkObservableObject* parent = nullptr);

  bool CanModify(std::string& errorText) const override;
  // Assigning never moves the feature to another parent.
  void AssignContents(const TVrkObject& source) override;
  void SubObjectChanged(TRootObject* subObject) override;

  virtual bool CanBeSanelyRemoved() const { return true; }
  virtual std::string GetVisibleObjectTypeName() const { return GetObjectTypeName(); }
  virtual bool SupportsController() const { return true; }

  const TClassDescriptor* AccessStrategyClass() const { return FAccessStrategy; }
  void SetAccessStrategyClass(const TClassDescriptor* value) { FAccessStrategy = value; }

  // Class operations of feature classes (descriptor-level hooks). The
  // default CanBeAppliedTo is true when the object has no feature of the
  // class or a subclass; otherwise false with the first such feature.
  using TCanBeAppliedTo = std::function<bool(const TVrkObservableObject& object, TVrkUserFeature*& conflicting)>;
  static bool CanBeAppliedTo(const TClassDescriptor& featureClass, const TVrkObservableObject& object,
                             TVrkUserFeature*& conflictingFeature);
  static void SetCanBeAppliedTo(const TClassDescriptor& featureClass, TCanBeAppliedTo hook);
  // False unless set for the class (or an ancestor).
  static bool AllowCopyFailure(const TClassDescriptor& featureClass);
  static void SetAllowCopyFailure(const TClassDescriptor& featureClass, bool value);
  // Makes a feature of the class under "parent" (the parent's manager),
  // parent link set without undo.
  static TVrkOwned<TVrkUserFeature> CreateFeature(const TClassDescriptor& featureClass, TVrkObservableObject* parent);

  static void ClearClassHooks();

 private:
  const TClassDescriptor* FAccessStrategy = nullptr;
};

class TVrkUserFeatureList : public TVrkObservableObjectList {
  VRK_CLASS(TVrkUserFeatureList)
 public:
  // The form the class factory uses (revert copies): not owning.
  explicit TVrkUserFeatureList(TVrkObjectManager* objectManager) : TVrkUserFeatureList(objectManager, nullptr, false) {}
  TVrkUserFeatureList(TVrkObjectManager* objectManager, TVrkObservableObject* parent, bool ownsObjects);

  bool RegisterName() override { return true; }
  void UnregisterName() override {}
  void NotifyChange() override;

  // The feature is of the class, or of a subclass when "orSubClass".
  static bool IsSameFeatureType(const TClassDescriptor& aClass, bool orSubClass, const TVrkUserFeature* feature);
  int CountFeaturesOfType(const TClassDescriptor& aClass, bool orSubclass) const;
  TVrkUserFeature* GetFirstFeatureOfType(const TClassDescriptor& aClass, bool orSubclass, int startAtPos) const;
  TVrkObservableObject* Parent() const { return FParent; }
  TVrkUserFeature* GetItem(int index) const { return CheckedCast<TVrkUserFeature>(TVrkObjectList::GetItem(index)); }

 private:
  TVrkObservableObject* FParent;
};

// Offered by objects that give the objects created under them a name
// prefix (a parentable object created with such an ancestor is named
// prefix + "_" + its type name + "_1", made unique). No class of the
// program offers it yet.
class IParentNameGenerator {
 public:
  virtual ~IParentNameGenerator() = default;
  virtual std::string ParentNamePrefix() const = 0;
};

// Climbing from an object to its parentable ancestors.
class TParentableObjectHelper {
 public:
  // A feature stands for the parentable object of its parent; any other
  // parentable object for itself; others give nil.
  static TVrkParentableObject* GetParentableObjectFromObject(TVrkObject* object);
  // The first object above "object" (starting at its parentable object, or
  // that one's parent when it is the object itself) that is a TInterface;
  // nil when none.
  template <class TInterface>
  static TVrkObservableObject* GetParentSupportingInterface(TVrkObject* object);
  // The prefix of the nearest IParentNameGenerator above the object; empty
  // when none.
  static std::string GetParentGeneratorName(TVrkObject* object);
};

template <class TInterface>
TVrkObservableObject* TParentableObjectHelper::GetParentSupportingInterface(TVrkObject* object) {
  if (object == nullptr) return nullptr;
  TVrkParentableObject* start = GetParentableObjectFromObject(object);
  if (start == nullptr) return nullptr;
  TVrkObservableObject* current = start == object ? start->GetParent() : start;
  while (current != nullptr) {
    if (dynamic_cast<TInterface*>(current) != nullptr) return current;
    auto* parentable = dynamic_cast<TVrkParentableObject*>(current);
    if (parentable == nullptr) return nullptr;
    current = parentable->GetParent();
  }
  return nullptr;
}

}  // namespace vrk::objectmodel
