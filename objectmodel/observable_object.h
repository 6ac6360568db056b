#pragma once
// TVrkObservableObject: the base of every object that can be observed,
// shown in property editors, stored and addressed by commands; and
// TVrkObservableObjectList, the observable form of TVrkObjectList.
//
// An observable object adds to TVrkObject: an observable that tells its
// observers of every change (one plain notification naming the object), its
// intrinsic properties (one per declaration of its class, made on first
// use), a list of user features (except for objects made without one), a
// permanent read-only mark, addressing of sub-objects by index and by
// identifier, and the copy and comparison operations of its properties.
//
// Declaring properties: a class lists its property keys with VRK_PROPERTIES
// (property_keys.h, which also shows the whole class shape). The framework
// runs the classes' own steps from TVrkObservableObject down to the class, so
// the standard properties (Name, TypeName, Comments, UserFeatures) come
// first, then those of each ancestor, then the class's own. Get, Set and
// Property take a key and reach the property without a name look-up; plain
// fixed-size values are read from the object's value block as long as no
// property object exists.
//
// Observable objects are never freed through interface references: owners
// (lists, undo records, the code that made them) free them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/intrinsic_property.h"
#include "objectmodel/observer.h"
#include "objectmodel/vrk_object.h"

namespace vrk::objectmodel {

class TVrkUserFeature;
class TVrkUserFeatureList;

// Options of the property copy operations (bit values 1, 2, 4, 8).
enum class TCopyIPOption : std::uint8_t {
  cipoIncludeReadonly = 1,
  cipoIgnoreInheritance = 2,
  cipoForceIdenticalConfigurations = 4,
  cipoIgnoreNewUserFeatures = 8,
};
class TCopyIPOptions {
 public:
  constexpr TCopyIPOptions() = default;
  constexpr TCopyIPOptions(std::initializer_list<TCopyIPOption> options) {
    for (TCopyIPOption option : options) FBits |= static_cast<std::uint8_t>(option);
  }
  constexpr bool Has(TCopyIPOption option) const { return (FBits & static_cast<std::uint8_t>(option)) != 0; }

 private:
  std::uint8_t FBits = 0;
};

// True: leave this property out of a comparison.
using TSkipIPFunction = std::function<bool(const TVrkIntrinsicProperty&)>;

struct TLegacyIPNameMapping {
  std::string NewName;
  std::string OldName;
};

class TVrkObservableObject : public TVrkObject {
  VRK_CLASS(TVrkObservableObject)
 public:
  // The usual constructor: the object gets a user feature list.
  explicit TVrkObservableObject(TVrkObjectManager* objectManager);
  // Tag for objects made without a user feature list.
  struct TWithoutUserFeatures {};
  TVrkObservableObject(TVrkObjectManager* objectManager, TWithoutUserFeatures);
  ~TVrkObservableObject() override;

  // Base stage, the user feature list, then InitializeNewObjectLocked
  // (unless the object is a revert copy).
  void AfterConstruction() override;

  // --- overrides of TVrkObject ---
  void BeforeFreeWithoutUndo() override;
  void MarkFreed() override;
  void MarkUnfreed() override;
  void BeginRevert() override;
  void EndRevert() override;
  void SetName(const std::string& value) override;
  void DoDestroy() override;
  void MigrateToOtherManager(TVrkObjectManager* newManager, bool autoRename) override;

  // --- new virtual operations ---
  virtual TVrkUserFeatureList* GetUserFeatureList() const { return FUserFeatures.get(); }
  // The target's Assign(source).
  virtual void AssignIntrinsicPropertyValue(TVrkIntrinsicProperty& target, const TVrkIntrinsicProperty& source);
  virtual void SubObjectChanged(TRootObject* subObject) { Changed(); }
  // Nothing while freed or being destroyed; else SubObjectChanged.
  virtual void IntrinsicPropertyChanged(TVrkIntrinsicProperty* property);
  virtual void UserFeatureChanged(TVrkUserFeature* feature) { Changed(); }
  virtual int IntrinsicPropertiesCount() const;
  // Bounds-checked.
  virtual TVrkIntrinsicProperty* GetIntrinsicProperty(int index) const;
  // Nil when absent.
  virtual TVrkIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& name) const;
  virtual int SubObjectCount() const { return IntrinsicPropertiesCount() + UserFeaturesCount(); }
  // Properties first, then user features.
  virtual TVrkObject* GetSubObject(int index) const;
  // Property name, legacy property name, user-feature type name, dotted path.
  virtual TVrkObject* GetSubObjectByIdentifier(const std::string& identifier) const;
  virtual int UserFeaturesCount() const;
  virtual TVrkUserFeature* GetUserFeature(int index) const;
  // Subclasses set the initial values of a new object here (not recorded).
  virtual void InitializeNewObject() {}
  void InitializeNewObjectLocked();
  virtual bool AddFeatureOfType(const TClassDescriptor& featureClass, TVrkUserFeature*& feature);
  virtual TVrkUserFeature* GetFirstFeatureOfType(const TClassDescriptor& aClass, bool orSubclass,
                                                 int startAtPos = 0) const;
  virtual int IndexOfUserFeature(const TVrkUserFeature* feature) const;
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual TVrkObject* GetForwardedTargetObject() { return this; }
  virtual void CopyIntrinsicPropertiesAndUserFeaturesFrom(const TVrkObservableObject& source, TCopyIPOptions options);
  virtual void AssignUserFeaturesFrom(const TVrkObservableObject& source);
  virtual void CopyIntrinsicPropertiesFrom(const TVrkObservableObject& source, TCopyIPOptions options);
  // Names from the first list, values from the second.
  virtual void CopyIntrinsicPropertiesFrom(const TVrkIntrinsicPropertyList& propertyNamesList,
                                           const TVrkIntrinsicPropertyList& propertyValuesList, TCopyIPOptions options);
  // Appends every property of the object, in order (not owned by the target).
  virtual void GetIntrinsicProperties(std::vector<TVrkIntrinsicProperty*>& targetList) const;
  virtual void MakeAllPropertiesWritable(bool skipIfDeclaredAsReadonly);
  // The class's declaration list (cached).
  virtual TVrkIntrinsicPropertyDeclarationList& IntrinsicPropertyDeclarations() const;

  // --- typed access through property keys (defined in property_keys.h) ---
  // The property object of the key (the object's properties are made on
  // first need); raises EVrkException when the class does not declare it.
  template <class TKey>
  typename TKey::TKindType& Property(const TKey& key) const;
  // The value of the key's property (its kind's Value()).
  template <class TKey>
  auto Get(const TKey& key) const;
  // Sets the value through the property's setter (limits, undo, notification).
  template <class TKey, class TValue>
  void Set(const TKey& key, const TValue& value);

  // The own declaration steps of TVrkObservableObject (the standard
  // properties, standard_properties.cpp) and of the legacy names (none);
  // subclasses declare theirs with VRK_PROPERTIES and by hiding
  // RegisterLegacyPropertyNameMappings.
  static void DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list);
  static void RegisterLegacyPropertyNameMappings(const TClassDescriptor& builtClass) {}

  // --- non-virtual ---
  void AttachObserver(TObserver* observer);
  void DetachObserver(TObserver* observer);
  // One plain notification naming this object.
  void Changed() { NotifyChangedBy(this); }
  void NotifyChangedBy(TRootObject* sender);
  // The property list, created on first use.
  TVrkIntrinsicPropertyList& GetIntrinsicPropertyList() const;
  int CountFeaturesOfType(const TClassDescriptor& aClass, bool orSubclass) const;
  TVrkUserFeature* SwapFeature(const TClassDescriptor& currentUFClass, const TClassDescriptor* newUFClass,
                               bool withPropsValuesCopy);
  bool HasSameIntrinsicPropertyValues(const TVrkObservableObject* other, bool compareName,
                                      const TSkipIPFunction& skip = nullptr) const;
  bool IsPermanentlyReadOnly() const { return FIsPermanentlyReadOnly; }
  // Raises "Object %s is marked as permanently read-only, cannot modify
  // back to non-readonly" when clearing the mark.
  void SetIsPermanentlyReadOnly(bool value);
  // The standard property "Comments".
  std::string Comments() const;
  void SetComments(const std::string& value);
  TObservable* Observable() const { return FObservable.get(); }
  bool HasUserFeatureList() const { return FUserFeatures != nullptr; }

  // Legacy property names of a class (its own and its ancestors', registered
  // by the legacy-names steps while the class's declarations are built).
  // Raises "Cannot add two mappings for the same OldName: %s".
  static void AddLegacyPropertyNameMapping(const TClassDescriptor& aClass, const std::string& newName,
                                           const std::string& oldName);
  // The mappings of exactly that class; nil when none.
  static const std::vector<TLegacyIPNameMapping>* FindLegacyNameMappings(const TClassDescriptor& aClass);
  static void ForgetLegacyNameMappings(const TClassDescriptor& aClass);
  static void ClearLegacyNameMappings();
  // Writes the dump of the registered observable classes and their
  // declarations (UTF-8 with byte-order mark, CR LF).
  static void SaveRegisteredObjectsAndProperties(const std::string& fileName);
  static std::vector<std::string> RegisteredObjectsAndPropertiesLines();

 protected:
  void EnsureIntrinsicProperties() const;
  // The property list when it was made already, else null (makes none).
  TVrkIntrinsicPropertyList* MadeIntrinsicPropertyList() const { return FIntrinsicProperties.get(); }

 public:
  // The property made from the key's declaration.
  TVrkIntrinsicProperty& PropertyOfKey(const TPropertyKeyBase& key) const;
  // The value slot of the key's property while no property object exists
  // (nil when the value does not live in the object, or once the properties
  // exist: then the property decides, e.g. a disabled Boolean).
  const void* StoredValueSlotOfKey(const TPropertyKeyBase& key) const;
  // The slot of a declaration of this object's class list in the object's
  // value block (made on first need); nil when the declaration has none here.
  void* ValueSlot(const TVrkIntrinsicPropertyDeclaration& declaration) const;

 private:
  bool FWithUserFeatures;
  mutable TVrkIntrinsicPropertyDeclarationList* FIPDeclarations = nullptr;
  bool FIsPermanentlyReadOnly = false;
  mutable std::unique_ptr<TVrkIntrinsicPropertyList> FIntrinsicProperties;
  // Values of the plain fixed-size properties (TVrkIntrinsicPropertyDeclarationList::LayOutValues).
  mutable std::unique_ptr<unsigned char[]> FValues;
  TVrkOwned<TVrkUserFeatureList> FUserFeatures;
  std::unique_ptr<TObservable> FObservable;
};

class TVrkObservableObjectList : public TVrkObjectList {
  VRK_CLASS(TVrkObservableObjectList)
 public:
  TVrkObservableObjectList(TVrkObjectManager* objectManager, bool ownsObjects);
  explicit TVrkObservableObjectList(TVrkObjectManager* objectManager)
      : TVrkObservableObjectList(objectManager, false) {}
  ~TVrkObservableObjectList() override;

  void BeforeAssign() override;
  void AfterAssign() override;
  void BeginRevert() override;
  void EndRevert() override;
  void DoDestroy() override;
  void ListNotify(TVrkObject* item, TListNotification action) override;
  void Clear() override;
  void Pack() override;

  virtual void NotifyChange();
  virtual void ItemAdded(TVrkObject* item) {}
  virtual void ItemRemoved(TVrkObject* item) {}
  virtual void ItemExtracted(TVrkObject* item) { ItemRemoved(item); }

  void AttachObserver(TObserver* observer);
  void DetachObserver(TObserver* observer);
  void AttachObserverToAllContents(TObserver* observer);
  void DetachObserverFromAllContents(TObserver* observer);
  void BeginUpdate();
  void EndUpdate();
  void AttachItemObserverTo(TVrkObject* item);
  void DetachItemObserverFrom(TVrkObject* item);
  bool NotifyOnItemChange() const { return FNotifyOnItemChange; }
  void SetNotifyOnItemChange(bool value) { FNotifyOnItemChange = value; }
  TObservable* Observable() const { return FObservable.get(); }

  // Typed forms (the item class is checked).
  int Add(TVrkObservableObject* object) { return TVrkObjectList::Add(object); }
  TVrkObservableObject* GetItem(int index) const {
    return CheckedCast<TVrkObservableObject>(TVrkObjectList::GetItem(index));
  }

 private:
  void ItemNotify(TRootObject* sender);

  std::unique_ptr<TObservable> FObservable;
  std::unique_ptr<TObserver> FItemObserver;
  bool FNotifyOnItemChange = true;
};

}  // namespace vrk::objectmodel
