#pragma once
// Intrinsic properties: the base of every property kind, the property list
// of an object, declarations and the per-class declaration lists.
//
// Each observable class declares its properties once, with property keys
// (property_keys.h) listed by VRK_PROPERTIES: the framework builds a
// TVrkIntrinsicPropertyDeclarationList for the class by running the own
// declare steps of every class from TVrkObservableObject down to the class
// (TVrkObservableObject's step appends the four standard properties Name,
// TypeName, Comments, UserFeatures). The list is registered per class, built
// on first need (ClassIntrinsicPropertyDeclarations) and shared by all
// objects of the class. Each object makes one property instance per
// declaration the first time its property objects are needed.
//
// Values in the owner: a class's list lays out one slot in a value block for
// every declaration of a plain fixed-size kind (Boolean, integer, colour,
// number). Each object gets the block (a copy of the list's initial values)
// on first need, and the property objects of these kinds keep their value in
// it. So reading such a value through its key needs no property object, and
// many objects of one class share everything else through the declaration.
//
// Property kinds (Boolean, integer, number, text, ...) derive from
// TVrkIntrinsicProperty and implement the value contract: a value getter and
// a setter that runs CheckOwnerNotReadOnly, marks the property initialised,
// normalises the value, does nothing on an equal value, and otherwise stores
// it inside BeginUndoSnapshot("Set %s.%s to \"%s\"") / EndUndoSnapshot with
// Changed() in between; SaveValue / LoadValue / CompareValues /
// HasSameValueAs / IsEmpty / InitializeValue as documented below. A kind is
// declared with VRK_CLASS like any class; its constructor takes the owner and
// the declaration, which gives it its property factory.
//
// Properties backed by the owner's own accessors: a declaration can name a
// getter/setter pair of the owner (TAccessorProperty in property_keys.h,
// TIntrinsicFromPropertyDeclaration). The kinds that read and write such
// values (the "from property" kinds) fetch the accessors from their
// declaration with TIntrinsicFromPropertyDeclaration::GetValue<T> /
// SetValue<T>.
//
// Threads: none of this is locked; declaration lists are built and
// properties changed by one thread at a time.

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objectmodel/class_associations.h"
#include "objectmodel/radix_tree.h"
#include "objectmodel/tagged_value.h"
#include "objectmodel/vrk_object.h"

namespace vrk::objectmodel {

class TVrkObservableObject;
class TVrkIntrinsicPropertyDeclaration;

enum class TVrkIntrinsicPropertyKind : std::uint8_t {
  ipkReadOnly = 0,
  ipkStaged = 1,
  ipkDebugOnly = 2,
  ipkNotPublished = 3,
  ipkAdvanced = 4,
};

// A set of kinds stored as one byte (bit values 1, 2, 4, 8, 16).
class TVrkIntrinsicPropertyConfig {
 public:
  constexpr TVrkIntrinsicPropertyConfig() = default;
  constexpr TVrkIntrinsicPropertyConfig(std::initializer_list<TVrkIntrinsicPropertyKind> kinds) {
    for (TVrkIntrinsicPropertyKind kind : kinds) FBits |= Bit(kind);
  }
  static constexpr TVrkIntrinsicPropertyConfig FromBits(std::uint8_t bits) {
    TVrkIntrinsicPropertyConfig config;
    config.FBits = bits;
    return config;
  }
  constexpr bool Has(TVrkIntrinsicPropertyKind kind) const { return (FBits & Bit(kind)) != 0; }
  constexpr void Include(TVrkIntrinsicPropertyKind kind) { FBits |= Bit(kind); }
  constexpr void Exclude(TVrkIntrinsicPropertyKind kind) { FBits &= static_cast<std::uint8_t>(~Bit(kind)); }
  constexpr void Set(TVrkIntrinsicPropertyKind kind, bool on) { on ? Include(kind) : Exclude(kind); }
  constexpr std::uint8_t Bits() const { return FBits; }
  friend constexpr bool operator==(TVrkIntrinsicPropertyConfig a, TVrkIntrinsicPropertyConfig b) {
    return a.FBits == b.FBits;
  }

 private:
  static constexpr std::uint8_t Bit(TVrkIntrinsicPropertyKind kind) {
    return static_cast<std::uint8_t>(1u << static_cast<int>(kind));
  }
  std::uint8_t FBits = 0;
};

// The clean form of a property name: trimmed when it starts or ends with a
// character of code 32 or below, then lower-cased (A-Z only).
std::string CleanPropertyName(const std::string& name);

class TVrkIntrinsicProperty : public TVrkObject {
  VRK_CLASS(TVrkIntrinsicProperty, .typeName = "Property")
 public:
  // Owner and declaration may be nil. With an owner the property's GUID is
  // registered in the owner's register and the property has no manager of
  // its own (GetObjectManager answers the owner's). Use VrkNew or the
  // declaration's CreateInstanceOfProperty.
  TVrkIntrinsicProperty(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration);

  // Runs InitializeValue locked and without notification, after the base
  // construction stage.
  void AfterConstruction() override;

  // --- the contract of the kinds ---
  virtual bool GetIsPublished() const { return FPublished; }
  // Runs once after construction, locked; kinds set their default value.
  virtual void InitializeValue() {}
  // FReadOnly, or AllowModification false.
  virtual bool GetReadOnly() const;
  virtual bool GetAlternativesArePossible() const { return true; }
  // Values computed from elsewhere.
  virtual bool GetIsDerived() const { return false; }
  // Copies access strategy, read-only, published, caption and initialised.
  virtual void AssignConfiguration(const TVrkIntrinsicProperty& source);
  virtual void SetAccessStrategyClass(const TClassDescriptor* value) { FAccessStrategyClass = value; }
  virtual void OwnerMigrated() {}
  // The plain kind a derived kind stands for (class operation).
  virtual const TClassDescriptor& GetStaticEquivalent() const { return ClassType(); }
  virtual int CompareValues(const TVarRec& left, const TVarRec& right) const { return 0; }
  // SaveValue of the source into a temporary, LoadValue of it.
  virtual void AssignEssentialStateOnly_NoRevert(const TVrkIntrinsicProperty& source);
  // Base: sets the integer -1 and returns false.
  virtual bool SaveValue(TVarRec& value) const;
  // Base: CheckOwnerNotReadOnly, false.
  virtual bool LoadValue(const TVarRec& value);
  // SaveValue into a temporary, then CompareValues (temporary, value).
  virtual int CompareValue(const TVarRec& value) const;
  // Base raises "Intrinsic property %s must implement HasSameValueAs".
  virtual bool HasSameValueAs(const TVrkIntrinsicProperty& other) const;
  virtual bool IsEmpty() const { return false; }
  // The object an object-valued kind refers to (nil for every other kind);
  // dotted identifiers follow it (TVrkObservableObject::GetSubObjectByIdentifier).
  virtual TVrkObject* GetReferencedObject() const { return nullptr; }

  // --- overrides of TVrkObject ---
  bool CanModify(std::string& errorText) const override;
  bool IsRelatedTo(const TVrkObject* other) const override;
  std::string GetName() const override;
  bool GetRevertEnabled() const override;
  TVrkObjectManager* GetObjectManager() const override;
  void AssignContents(const TVrkObject& source) override;
  void MarkUnfreed() override { SetIsFreedField(false); }
  bool RegisterName() override { return true; }
  void UnregisterName() override {}
  void SetName(const std::string& value) override {}
  void DoDestroy() override;
  void Assign(const TVrkObject& source) override;

  // --- non-virtual ---
  void BeginUpdate() { ++FLockLevel; }
  void EndUpdate();
  void EndUpdateNoNotification();
  // Tells the owner (or queues the notice while locked).
  void Changed();
  // Raises "Cannot modify %s while owner %s is marked as read-only".
  void CheckOwnerNotReadOnly() const;
  void SetReadOnly(bool value);
  void SetIsPublished(bool value);
  void SetNotPublished(bool value) { SetIsPublished(!value); }
  void SetPublishedAndEditable(bool newState);
  TVrkIntrinsicPropertyConfig GetConfiguration() const;

  // The declaration's clean name; empty without a declaration.
  const std::string& CleanName() const;
  TVrkObservableObject* Owner() const { return FOwner; }
  std::string OwnerName() const;
  const TVrkIntrinsicPropertyDeclaration* Declaration() const { return FDeclaration; }
  bool ReadOnly() const { return GetReadOnly(); }
  bool ReadOnly_Internal() const { return FReadOnly; }
  bool IsPublished() const { return GetIsPublished(); }
  bool NotPublished() const { return !GetIsPublished(); }
  bool DebugOnly() const;
  bool SupportsStages() const;
  bool IsAdvanced() const;
  const std::string& Caption() const { return FCaption; }
  bool Initialized() const { return FInitialized; }
  // Kinds mark the property initialised in their setters.
  void SetInitialized(bool value) { FInitialized = value; }
  const TClassDescriptor* AccessStrategyClass() const { return FAccessStrategyClass; }
  bool IsDerived() const { return GetIsDerived(); }
  int LockLevel() const { return FLockLevel; }

 protected:
  // Where a kind that keeps its value in the owner's value block finds it:
  // the owner's slot when the declaration is of exactly "kind" and laid out
  // in the owner's class list; nil otherwise (no owner, a run-time
  // declaration, a derived kind): then the property holds the value itself.
  void* OwnerValueSlot(const TClassDescriptor& kind) const;
  template <class TValue>
  TValue* StoreFor(const TClassDescriptor& kind, TValue* own) const {
    void* slot = OwnerValueSlot(kind);
    return slot != nullptr ? static_cast<TValue*>(slot) : own;
  }

 private:
  const TClassDescriptor* FAccessStrategyClass = nullptr;
  bool FReadOnly = false;
  bool FPublished = true;
  std::string FCaption;
  int FLockLevel = 0;
  TVrkObservableObject* FOwner;
  const TVrkIntrinsicPropertyDeclaration* FDeclaration;
  bool FInitialized = false;
  bool FNotificationsQueued = false;
};

// The properties of one object, in declaration order; owning when made by
// an observable object.
class TVrkIntrinsicPropertyList {
 public:
  using TOnGetIndexAndDeclarationByName =
      std::function<int(const std::string& name, const TVrkIntrinsicPropertyDeclaration*& declaration)>;

  explicit TVrkIntrinsicPropertyList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TVrkIntrinsicPropertyList();
  TVrkIntrinsicPropertyList(const TVrkIntrinsicPropertyList&) = delete;
  TVrkIntrinsicPropertyList& operator=(const TVrkIntrinsicPropertyList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Takes ownership when the list owns its items.
  int Add(TVrkIntrinsicProperty* property);
  void Insert(int index, TVrkIntrinsicProperty* property);
  // Bounds-checked; the error names the index.
  TVrkIntrinsicProperty* GetItem(int index) const;
  TVrkIntrinsicProperty* First() const { return GetItem(0); }
  TVrkIntrinsicProperty* Last() const { return GetItem(Count() - 1); }
  int IndexOf(const TVrkIntrinsicProperty* property) const;
  TVrkIntrinsicProperty* Extract(TVrkIntrinsicProperty* property);
  // Removes and (when owning) destroys; former index or -1.
  int Remove(TVrkIntrinsicProperty* property);
  // By declared name, ignoring ASCII case (through the declaration list's
  // index) or by clean name (trimmed, lower-cased); nil when absent.
  TVrkIntrinsicProperty* GetByName(const std::string& propName) const;
  int IndexOfName(const std::string& propName) const;
  int RemoveByName(const std::string& propName);
  void SetPublishedIfExists(const std::string& propName, bool state);
  void SetOnGetIndexAndDeclarationByName(TOnGetIndexAndDeclarationByName handler) { FOnGetIndex = std::move(handler); }
  const std::vector<TVrkIntrinsicProperty*>& Items() const { return FItems; }
  // From this many items on, a look-up by clean name goes through an index
  // instead of comparing the names one by one.
  static constexpr int kNameIndexFrom = 16;

 private:
  // The index of the first item of each clean name.
  using TNameIndex = std::unordered_map<std::string, int>;
  void DropNameIndex();

  bool FOwnsObjects;
  std::vector<TVrkIntrinsicProperty*> FItems;
  TOnGetIndexAndDeclarationByName FOnGetIndex;
  // Made by the first look-up by clean name of a list of kNameIndexFrom
  // items or more, kept up to date by Add, dropped by every other change.
  // Look-ups may run on several threads at once (changes may not): the
  // index is published with a compare-and-swap, the first one made kept.
  mutable std::atomic<TNameIndex*> FNameIndex{nullptr};
};

// A declaration: name, property kind, configuration, caption and, for
// object-valued kinds, the class of the referenced objects.
class TVrkIntrinsicPropertyDeclaration {
  VRK_ROOT_CLASS(TVrkIntrinsicPropertyDeclaration)
 public:
  TVrkIntrinsicPropertyDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                   TVrkIntrinsicPropertyConfig config, const std::string& caption);
  TVrkIntrinsicPropertyDeclaration(const std::string& propName, const TClassDescriptor& propClass,
                                   const TClassDescriptor* associatedClass, TVrkIntrinsicPropertyConfig config,
                                   const std::string& caption);
  virtual ~TVrkIntrinsicPropertyDeclaration() = default;
  TVrkIntrinsicPropertyDeclaration(const TVrkIntrinsicPropertyDeclaration&) = delete;
  TVrkIntrinsicPropertyDeclaration& operator=(const TVrkIntrinsicPropertyDeclaration&) = delete;

  virtual const TVrkIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const { return this; }
  // Copies the fields from a declaration of the same class; raises "Cannot
  // assign from a %s to a %s" otherwise. Subclasses copy their own fields
  // after the inherited step.
  virtual void Assign(const TVrkIntrinsicPropertyDeclaration& source);
  // Makes the property instance for an owner through the property class's
  // property factory.
  virtual TVrkOwned<TVrkIntrinsicProperty> CreateInstanceOfProperty(TVrkObservableObject* owner) const;
  // A new declaration of the same class, Assigned from this one. Subclasses
  // override it to make their own class.
  virtual std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const;
  std::string GetObjectTypeName() const { return ClassType().TypeName(); }

  const std::string& CleanName() const { return FCleanName; }
  const std::string& OriginalName() const { return FOriginalName; }
  const TClassDescriptor& PropClass() const { return *FClass; }
  const TClassDescriptor* AssociatedClass() const { return FAssociatedClass; }
  bool AllowSubclass() const { return FAllowSubclass; }
  void SetAllowSubclass(bool value) { FAllowSubclass = value; }
  TVrkIntrinsicPropertyConfig Configuration() const { return FConfiguration; }
  void SetConfiguration(TVrkIntrinsicPropertyConfig value) { FConfiguration = value; }
  const std::string& Caption() const { return FCaption; }
  bool ReadOnly() const { return FConfiguration.Has(TVrkIntrinsicPropertyKind::ipkReadOnly); }
  void SetReadOnly(bool value) { FConfiguration.Set(TVrkIntrinsicPropertyKind::ipkReadOnly, value); }
  bool IsPublished() const { return !NotPublished(); }
  void SetIsPublished(bool value) { FConfiguration.Set(TVrkIntrinsicPropertyKind::ipkNotPublished, !value); }
  bool IsAdvanced() const { return FConfiguration.Has(TVrkIntrinsicPropertyKind::ipkAdvanced); }
  void SetIsAdvanced(bool value) { FConfiguration.Set(TVrkIntrinsicPropertyKind::ipkAdvanced, value); }
  bool NotPublished() const { return FConfiguration.Has(TVrkIntrinsicPropertyKind::ipkNotPublished); }
  bool DebugOnly() const { return FConfiguration.Has(TVrkIntrinsicPropertyKind::ipkDebugOnly); }
  bool SupportsStages() const { return FConfiguration.Has(TVrkIntrinsicPropertyKind::ipkStaged); }
  const TVrkIntrinsicPropertyDeclaration* DeclarationForMultiSelect() const { return GetDeclarationForMultiSelect(); }

  // The property key that made the declaration (nil for run-time
  // declarations); typed access finds its declaration by it.
  const void* Key() const { return FKey; }
  void SetKey(const void* key) { FKey = key; }
  // The byte offset of the value slot in the owner's value block, -1 when the
  // value lives in the property object; valid only for owners whose class
  // list is LayoutList().
  int ValueOffset() const { return FValueOffset; }
  const TVrkIntrinsicPropertyDeclarationList* LayoutList() const { return FLayoutList; }
  // Writes the value a new property of this declaration starts with into its
  // slot (the block starts zero-filled); kinds with limits override it.
  virtual void InitialiseValueSlot(void* slot) const {}

 private:
  friend class TVrkIntrinsicPropertyDeclarationList;
  const void* FKey = nullptr;
  int FValueOffset = -1;
  const TVrkIntrinsicPropertyDeclarationList* FLayoutList = nullptr;
  std::string FCleanName;
  std::string FOriginalName;
  const TClassDescriptor* FClass;
  const TClassDescriptor* FAssociatedClass = nullptr;
  TVrkIntrinsicPropertyConfig FConfiguration;
  std::string FCaption;
  bool FAllowSubclass = false;
};

// A declaration whose value lives in the owner, reached through a getter
// and a setter of the owner (the setter may be missing: read-only). The
// accessors are stored type-erased for the value type TValue; the property
// kind that reads them must ask with the same TValue. "propertyName" names
// the owner's accessor pair for messages and dumps.
class TIntrinsicFromPropertyDeclaration : public TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TIntrinsicFromPropertyDeclaration)
 public:
  template <class TValue>
  struct TAccessors {
    std::function<TValue(const TVrkObservableObject&)> get;
    std::function<void(TVrkObservableObject&, const TValue&)> set;  // empty: read-only
  };

  template <class TValue>
  TIntrinsicFromPropertyDeclaration(const std::string& intrinsicPropName, const std::string& propertyName,
                                    const TClassDescriptor& propClass, const TClassDescriptor* associatedClass,
                                    TAccessors<TValue> accessors, TVrkIntrinsicPropertyConfig config, bool isDerived,
                                    const std::string& caption)
      : TVrkIntrinsicPropertyDeclaration(intrinsicPropName, propClass, associatedClass, config, caption),
        FPropertyName(propertyName),
        FIsDerived(isDerived),
        FHasSetter(static_cast<bool>(accessors.set)),
        FAccessors(std::move(accessors)) {}

  const std::string& PropertyName() const { return FPropertyName; }
  bool IsDerived() const { return FIsDerived; }
  void SetIsDerived(bool value) { FIsDerived = value; }
  bool HasSetter() const { return FHasSetter; }
  // The accessors for value type TValue; raises EVrkException naming the
  // property when they were declared for another value type.
  template <class TValue>
  const TAccessors<TValue>& Accessors() const {
    if (const auto* accessors = std::any_cast<TAccessors<TValue>>(&FAccessors)) return *accessors;
    RaiseWrongValueType();
  }
  template <class TValue>
  TValue GetValue(const TVrkObservableObject& owner) const {
    return Accessors<TValue>().get(owner);
  }
  // Raises EVrkException naming the property when it has no setter.
  template <class TValue>
  void SetValue(TVrkObservableObject& owner, const TValue& value) const {
    const TAccessors<TValue>& accessors = Accessors<TValue>();
    if (!accessors.set) RaiseNoSetter();
    accessors.set(owner, value);
  }

  void Assign(const TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  struct TCopyTag {};
  TIntrinsicFromPropertyDeclaration(TCopyTag, const TIntrinsicFromPropertyDeclaration& source);
  [[noreturn]] void RaiseWrongValueType() const;
  [[noreturn]] void RaiseNoSetter() const;
  std::string FPropertyName;
  bool FIsDerived;
  bool FHasSetter;
  std::any FAccessors;
};

// The base of property keys (property_keys.h): a name, the declaration the
// key makes, and where that declaration was last found in a class's list.
// Keys are static members of their class and live to the end of the
// process.
class TPropertyKeyBase {
 public:
  TPropertyKeyBase(const TPropertyKeyBase&) = delete;
  TPropertyKeyBase& operator=(const TPropertyKeyBase&) = delete;

  const std::string& Name() const { return FName; }
  // Appends the key's declaration, tied to this key, to "list"; the index.
  int AddTo(TVrkIntrinsicPropertyDeclarationList& list) const;
  // The index of the key's declaration in "list" (a class's list); raises
  // EVrkException naming the property when the list does not hold it.
  int IndexIn(const TVrkIntrinsicPropertyDeclarationList& list) const;

 protected:
  explicit TPropertyKeyBase(std::string name) : FName(std::move(name)) {}
  virtual ~TPropertyKeyBase() = default;
  virtual std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeDeclaration() const = 0;

 private:
  std::string FName;
  // The index found last; a subclass list (or one a modifier changed) may
  // hold the declaration elsewhere, which costs one search. Objects of one
  // class may be used from several threads, hence atomic.
  mutable std::atomic<int> FIndex{-1};
};

// The declarations of one observable class, in property order. Name lookup
// goes through a case-insensitive radix tree of the declared names, rebuilt
// after every change of the list.
class TVrkIntrinsicPropertyDeclarationList {
 public:
  // A list without owner class (not registered).
  TVrkIntrinsicPropertyDeclarationList() = default;
  // A list for "ownerClass"; the caller registers it with
  // RegisterDeclarationList (ClassIntrinsicPropertyDeclarations does).
  explicit TVrkIntrinsicPropertyDeclarationList(const TClassDescriptor* ownerClass) : FOwnerClass(ownerClass) {}
  TVrkIntrinsicPropertyDeclarationList(const TVrkIntrinsicPropertyDeclarationList&) = delete;
  TVrkIntrinsicPropertyDeclarationList& operator=(const TVrkIntrinsicPropertyDeclarationList&) = delete;

  static std::string GetObjectTypeName() { return "IPDeclarationList"; }
  const TClassDescriptor* OwnerClass() const { return FOwnerClass; }

  // Appends and returns the index, then checks for duplicates
  // (raising EIntrinsicPropertyDeclarationError "Cannot declare the same
  // property twice: %s"; the list keeps both entries).
  int Add(std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration);
  void Insert(int index, std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration);
  void SetItem(int index, std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration);
  // Removes and frees; former index or -1.
  int Remove(const std::string& propName);
  int Remove(const TVrkIntrinsicPropertyDeclaration* declaration);
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> Extract(const TVrkIntrinsicPropertyDeclaration* declaration);
  void CheckNoDuplicates() const;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Bounds-checked; the error names the index.
  TVrkIntrinsicPropertyDeclaration* GetItem(int index) const;
  TVrkIntrinsicPropertyDeclaration* First() const { return GetItem(0); }
  TVrkIntrinsicPropertyDeclaration* Last() const { return GetItem(Count() - 1); }
  int IndexOf(const TVrkIntrinsicPropertyDeclaration* declaration) const;

  // By declared name ignoring the case of a-z (no trimming); -1 / nil when
  // absent.
  int GetIndexOfDeclarationFor(const std::string& propName) const;
  int GetIndexAndDeclarationFor(const std::string& propName,
                                const TVrkIntrinsicPropertyDeclaration*& declaration) const;
  TVrkIntrinsicPropertyDeclaration* GetDeclarationFor(const std::string& propName) const;
  bool HasDeclarationFor(const std::string& propName) const { return GetIndexOfDeclarationFor(propName) >= 0; }
  void SetDeclarationVisibleAndEditableFor(const std::string& propName, bool isVisibleAndEditable);
  const std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclaration>>& Items() const { return FItems; }

  // Gives every declaration of a plain fixed-size kind its slot in the value
  // block of the class's objects and computes the initial block. Run once
  // the class's list is complete (ClassIntrinsicPropertyDeclarations).
  void LayOutValues();
  std::size_t ValueBlockSize() const { return FInitialValues.size(); }
  const std::vector<unsigned char>& InitialValues() const { return FInitialValues; }

 private:
  std::vector<unsigned char> FInitialValues;
  void ListChanged() { FNameToIndexMappings.reset(); }
  // Raises when "declaration" has the clean name of another item.
  void CheckNotDeclaredElsewhere(const TVrkIntrinsicPropertyDeclaration& declaration) const;
  const TClassDescriptor* FOwnerClass = nullptr;
  std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclaration>> FItems;
  mutable std::unique_ptr<TRadixTree<int>> FNameToIndexMappings;
  // Set when a check found two items of one clean name (the failed change
  // stays in the list), cleared when a check of every pair passes.
  mutable bool FMayHoldDuplicates = false;
};

// The registered declaration list of exactly that class, building (and
// registering) it on first need and applying the best-fitting declaration
// modifier. The class must be TVrkObservableObject or derive from it.
TVrkIntrinsicPropertyDeclarationList& ClassIntrinsicPropertyDeclarations(const TClassDescriptor& aClass);
// Registers a list for its owner class; raises "Intrinsic property
// declaration list for class %s already registered!".
void RegisterDeclarationList(std::unique_ptr<TVrkIntrinsicPropertyDeclarationList> list);
// The registered list of exactly that class, nil when not built yet.
TVrkIntrinsicPropertyDeclarationList* FindRegisteredDeclarationList(const TClassDescriptor& aClass);
// Frees every registered list (unit finalise, tests).
void ClearRegisteredDeclarationLists();

// Declaration modifiers: association classes that change another class's
// declarations after they are built. Score: InheritanceDistance from the
// class being built up to ModifiedClass.
class TIntrPropDeclarationsModifier : public TOOARClass<const TClassDescriptor*>::TAssociationClass {
 public:
  int GetSupportLevel(const TClassDescriptor* primary) const override;
  virtual const TClassDescriptor& ModifiedClass() const = 0;
  virtual void Modify(TVrkIntrinsicPropertyDeclarationList& declarations) const = 0;
};
// The registry of modifiers; registering or unregistering one forgets the
// registered lists it fits, so they are rebuilt on next use.
TOOARClass<const TClassDescriptor*>& TIntrPropDeclarationModifiers();
const TIntrPropDeclarationsModifier* GetModifierFor(const TClassDescriptor& aClass);

// Declaration classes by type name (case-insensitive).
class TVrkIntrinsicPropertyDeclarationClassRegistry {
 public:
  // Raises "Invalid registration name \"%s\" for class %s" or "Cannot
  // register two classes by the name %s. Already registered: %s, new
  // request to register: %s".
  static void RegisterClass(const TClassDescriptor& aClass);
  static void UnregisterClass(const TClassDescriptor& aClass);
  static const TClassDescriptor* GetClassByTypeName(const std::string& typeName);
  static std::string GetClassTypeNameByIndex(int index);
  static int Count();
  static void Clear();
};

}  // namespace vrk::objectmodel
