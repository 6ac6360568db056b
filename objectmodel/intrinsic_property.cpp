/*
 * Gives an observable object its properties as objects of their own, described by one list of
 * declarations per class. The first request for a class builds that list: the declare steps along
 * the class chain fill it, a modifier may change it, and last each small value gets an offset in
 * the owner's storage. A declaration then makes property instances through the factory of its
 * property class, and an instance keeps a pointer back to its declaration for name and class.
 * Changes run the other way: a property reports to its owner, at once or when its outermost update
 * block ends. The registered lists, the modifiers and the registry of declaration classes are
 * shared by the whole process.
 */
#include "objectmodel/intrinsic_property.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "objectmodel/class_registry.h"
#include "objectmodel/names.h"
#include "objectmodel/observable_object.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

// Two spellings mean the same property when their cleaned forms are equal. The duplicate checks
// and the property list compare this form only, so a name has to pass through here before it is
// compared with a CleanName().
std::string CleanPropertyName(const std::string& name) { return NormalizeNameText(name, true); }

// --- TVrkIntrinsicProperty ---

TVrkIntrinsicProperty::TVrkIntrinsicProperty(TVrkObservableObject* owner,
                                             const TVrkIntrinsicPropertyDeclaration* declaration)
    : TVrkObject(nullptr), FOwner(owner), FDeclaration(declaration) {
  // The base class was constructed with nullptr, so the owner's register is put in place here; a
  // property without an owner skips this.
  if (owner != nullptr) UseUIDRegister(&owner->DefaultUIDRegister());
  FReadOnly = declaration != nullptr && declaration->ReadOnly();
  // A property without a declaration starts out published and editable. The flags are copies: a
  // later change to the declaration does not reach properties that already exist.
  FPublished = declaration == nullptr || !declaration->NotPublished();
  // Without a caption the declared spelling is shown: a declaration "LineWidth" with an empty
  // caption gives the caption "LineWidth".
  if (declaration != nullptr)
    FCaption = declaration->Caption().empty() ? declaration->OriginalName() : declaration->Caption();
}

// Sets the starting value inside an update block that ends without notification, so a Changed()
// from InitializeValue is queued and then dropped. The owner hears nothing of a property that is
// just being made.
void TVrkIntrinsicProperty::AfterConstruction() {
  TVrkObject::AfterConstruction();
  TLockGuard lock(*this);
  BeginUpdate();
  try {
    InitializeValue();
  } catch (...) {
    // The lock level has to come back down on failure too, or later changes would be queued for
    // ever.
    EndUpdateNoNotification();
    throw;
  }
  EndUpdateNoNotification();
}

// Gives the place of the value in the owner's storage, or nullptr when there is no owner or
// declaration, or when the declared class is not exactly "kind". Descriptors are compared by
// address, so a derived kind does not match either; callers must be ready for nullptr.
void* TVrkIntrinsicProperty::OwnerValueSlot(const TClassDescriptor& kind) const {
  if (FOwner == nullptr || FDeclaration == nullptr || &FDeclaration->PropClass() != &kind) return nullptr;
  return FOwner->ValueSlot(*FDeclaration);
}

// The effective state: the property's own flag or a refusal by AllowModification(). SetReadOnly
// and GetConfiguration work with the flag alone, so they can differ from this answer.
bool TVrkIntrinsicProperty::GetReadOnly() const { return FReadOnly || !AllowModification(); }

// Copies the settings around the value but not the value. FOwner and FDeclaration stay as they
// are, so the property keeps its place and its name.
void TVrkIntrinsicProperty::AssignConfiguration(const TVrkIntrinsicProperty& source) {
  CheckOwnerNotReadOnly();
  FAccessStrategyClass = source.FAccessStrategyClass;
  FReadOnly = source.FReadOnly;
  FPublished = source.FPublished;
  FCaption = source.FCaption;
  FInitialized = source.FInitialized;
}

// Carries the value across as a tagged value, so a kind that overrides SaveValue and LoadValue
// needs nothing more here. With the base versions of both, only the owner check takes effect.
void TVrkIntrinsicProperty::AssignEssentialStateOnly_NoRevert(const TVrkIntrinsicProperty& source) {
  TVarRec value;
  source.SaveValue(value);
  LoadValue(value);
}

// The base class knows no value: it hands out the integer -1 and answers false. The argument is
// overwritten even then.
bool TVrkIntrinsicProperty::SaveValue(TVarRec& value) const {
  value = IntegerVarRec(-1);
  return false;
}

// Stores nothing at this level, but still throws when the owner is permanently read-only.
bool TVrkIntrinsicProperty::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  return false;
}

// Compares through SaveValue, whose result is not looked at: a kind that does not override it is
// compared as the integer -1.
int TVrkIntrinsicProperty::CompareValue(const TVarRec& value) const {
  TVarRec own;
  SaveValue(own);
  return CompareValues(own, value);
}

// There is no general way to compare two kinds of value, so a kind that is asked for this must
// override it; the base version throws.
bool TVrkIntrinsicProperty::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  throw EVrkException(VrkFormat("Intrinsic property %s must implement HasSameValueAs", GetName().c_str()));
}

// The property's own check comes first and the owner is asked only when it passes; the first
// refusal ends the check.
bool TVrkIntrinsicProperty::CanModify(std::string& errorText) const {
  if (!TVrkObject::CanModify(errorText)) return false;
  if (FOwner != nullptr) return FOwner->AllowModification(errorText);
  return true;
}

// Beyond the base rule, "other" is related when its declaration names this property's declaration
// as the one for multiple selection. The test runs from "other" to this property only, so swapping
// the two can change the answer.
bool TVrkIntrinsicProperty::IsRelatedTo(const TVrkObject* other) const {
  if (TVrkObject::IsRelatedTo(other)) return true;
  const auto* property = dynamic_cast<const TVrkIntrinsicProperty*>(other);
  return property != nullptr && property->FDeclaration != nullptr &&
         property->FDeclaration->DeclarationForMultiSelect() == FDeclaration;
}

std::string TVrkIntrinsicProperty::GetName() const {
  return FDeclaration != nullptr ? FDeclaration->OriginalName() : std::string();
}

// Both sides must agree: an owner with revert switched off switches it off for its properties too.
bool TVrkIntrinsicProperty::GetRevertEnabled() const {
  if (!TVrkObject::GetRevertEnabled()) return false;
  return FOwner == nullptr || FOwner->GetRevertEnabled();
}

TVrkObjectManager* TVrkIntrinsicProperty::GetObjectManager() const {
  return FOwner != nullptr ? FOwner->GetObjectManager() : nullptr;
}

// Adds the configuration to what the base class copies. A source that is no intrinsic property has
// none to give and is refused.
void TVrkIntrinsicProperty::AssignContents(const TVrkObject& source) {
  TVrkObject::AssignContents(source);
  const auto* property = dynamic_cast<const TVrkIntrinsicProperty*>(&source);
  if (property == nullptr) {
    throw EIntrinsicPropertyAssignError(
        VrkFormat("Cannot assign a %s to the property %s", source.ClassType().ClassName().c_str(), GetName().c_str()));
  }
  AssignConfiguration(*property);
}

void TVrkIntrinsicProperty::DoDestroy() {
  SetNameField(std::string());
  TVrkObject::DoDestroy();
}

// The owner is asked before the base class begins, so a refused assignment stops before anything
// has been copied.
void TVrkIntrinsicProperty::Assign(const TVrkObject& source) {
  CheckOwnerNotReadOnly();
  TVrkObject::Assign(source);
}

// Only the step from level 1 to 0 notifies. With two nested blocks and three calls of Changed(),
// the inner end (2 to 1) does nothing and the outer end (1 to 0) calls Changed() once, so the
// owner gets one notification instead of three.
void TVrkIntrinsicProperty::EndUpdate() {
  const int previous = FLockLevel;
  --FLockLevel;
  if (previous == 1 && FNotificationsQueued) Changed();
}

// Clears the queue at whatever level remains, so a change queued earlier by an enclosing block is
// forgotten as well. Meant for steps the owner need not hear about, such as setting the starting
// value.
void TVrkIntrinsicProperty::EndUpdateNoNotification() {
  --FLockLevel;
  FNotificationsQueued = false;
}

// Without an owner nobody is told and nothing is queued. Inside an update block only the flag is
// set, however often this is called.
void TVrkIntrinsicProperty::Changed() {
  if (FOwner == nullptr) return;
  if (FLockLevel <= 0) {
    // Cleared before the call, so that a change queued while the owner handles this one is not
    // wiped out afterwards.
    FNotificationsQueued = false;
    FOwner->IntrinsicPropertyChanged(this);
  } else {
    FNotificationsQueued = true;
  }
}

// Looks at the owner's permanent state only; the property's own FReadOnly does not stop the
// callers of this check.
void TVrkIntrinsicProperty::CheckOwnerNotReadOnly() const {
  if (FOwner != nullptr && FOwner->IsPermanentlyReadOnly()) {
    throw EVrkException(VrkFormat("Cannot modify %s while owner %s is marked as read-only", GetName().c_str(),
                                  FOwner->GetName().c_str()));
  }
}

// Setting the value it already has returns before the owner check, so it does not throw even under
// a read-only owner. SetIsPublished follows the same order.
void TVrkIntrinsicProperty::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  CheckOwnerNotReadOnly();
  FReadOnly = value;
}

void TVrkIntrinsicProperty::SetIsPublished(bool value) {
  if (value == FPublished) return;
  CheckOwnerNotReadOnly();
  FPublished = value;
}

void TVrkIntrinsicProperty::SetPublishedAndEditable(bool newState) {
  SetIsPublished(newState);
  SetReadOnly(!newState);
}

// Read-only and published come from the property's current flags, the other three from the
// declaration. After SetReadOnly the result can therefore differ from the declaration's own
// configuration.
TVrkIntrinsicPropertyConfig TVrkIntrinsicProperty::GetConfiguration() const {
  TVrkIntrinsicPropertyConfig config;
  if (FReadOnly) config.Include(TVrkIntrinsicPropertyKind::ipkReadOnly);
  if (!FPublished) config.Include(TVrkIntrinsicPropertyKind::ipkNotPublished);
  if (DebugOnly()) config.Include(TVrkIntrinsicPropertyKind::ipkDebugOnly);
  if (SupportsStages()) config.Include(TVrkIntrinsicPropertyKind::ipkStaged);
  if (IsAdvanced()) config.Include(TVrkIntrinsicPropertyKind::ipkAdvanced);
  return config;
}

const std::string& TVrkIntrinsicProperty::CleanName() const {
  // The result is a reference, so the empty name needs an object that outlives the call.
  static const std::string kNone;
  return FDeclaration != nullptr ? FDeclaration->CleanName() : kNone;
}

std::string TVrkIntrinsicProperty::OwnerName() const { return FOwner != nullptr ? FOwner->GetName() : "?"; }
bool TVrkIntrinsicProperty::DebugOnly() const { return FDeclaration != nullptr && FDeclaration->DebugOnly(); }
bool TVrkIntrinsicProperty::SupportsStages() const { return FDeclaration != nullptr && FDeclaration->SupportsStages(); }
bool TVrkIntrinsicProperty::IsAdvanced() const { return FDeclaration != nullptr && FDeclaration->IsAdvanced(); }

// --- TVrkIntrinsicPropertyList ---

TVrkIntrinsicPropertyList::~TVrkIntrinsicPropertyList() {
  DropNameIndex();
  if (!FOwnsObjects) return;
  // The items are taken out before the first one is destroyed, so that a property whose
  // destruction reaches back to this list finds it empty rather than half destroyed.
  std::vector<TVrkIntrinsicProperty*> items = std::move(FItems);
  FItems.clear();
  for (TVrkIntrinsicProperty* property : items) {
    if (property != nullptr) property->DestroyPermanently();
  }
}

// Swaps in null and deletes the old index in one go; deleting null is harmless. A lookup uses the
// index through a plain pointer, so the list must not be changed while another thread searches it.
void TVrkIntrinsicPropertyList::DropNameIndex() { delete FNameIndex.exchange(nullptr); }

// Appending moves no other item, so an index already built is extended instead of dropped. A null
// item takes up a position but is never indexed.
int TVrkIntrinsicPropertyList::Add(TVrkIntrinsicProperty* property) {
  FItems.push_back(property);
  // The last item: a name it shares with an earlier one keeps the earlier.
  if (TNameIndex* index = FNameIndex.load(std::memory_order_relaxed); index != nullptr && property != nullptr)
    index->emplace(property->CleanName(), Count() - 1);
  return Count() - 1;
}

// An index equal to Count() appends. Later items move up by one, which makes the stored positions
// wrong, so the name index is dropped and built again when needed.
void TVrkIntrinsicPropertyList::Insert(int index, TVrkIntrinsicProperty* property) {
  if (index < 0 || index > Count()) throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  FItems.insert(FItems.begin() + index, property);
  DropNameIndex();
}

TVrkIntrinsicProperty* TVrkIntrinsicPropertyList::GetItem(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  return FItems[index];
}

int TVrkIntrinsicPropertyList::IndexOf(const TVrkIntrinsicProperty* property) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i] == property) return i;
  }
  return -1;
}

// Hands the property to the caller without destroying it, even when the list owns its objects;
// nullptr when it is not in the list.
TVrkIntrinsicProperty* TVrkIntrinsicPropertyList::Extract(TVrkIntrinsicProperty* property) {
  const int index = IndexOf(property);
  if (index < 0) return nullptr;
  FItems.erase(FItems.begin() + index);
  DropNameIndex();
  return property;
}

// The item leaves the list and the index before it is destroyed, so neither holds a dangling
// pointer during the destruction. Returns the former position, or -1.
int TVrkIntrinsicPropertyList::Remove(TVrkIntrinsicProperty* property) {
  const int index = IndexOf(property);
  if (index < 0) return -1;
  FItems.erase(FItems.begin() + index);
  DropNameIndex();
  if (FOwnsObjects && property != nullptr) property->DestroyPermanently();
  return index;
}

// Tries three ways in turn: the position suggested by FOnGetIndex, a plain scan for short lists,
// and a hash index made on the first search of a longer one. Without the callback, the first of
// equal names is found either way.
int TVrkIntrinsicPropertyList::IndexOfName(const std::string& propName) const {
  if (FOnGetIndex) {
    const TVrkIntrinsicPropertyDeclaration* declaration = nullptr;
    const int index = FOnGetIndex(propName, declaration);
    // The suggested position belongs to the declarations and this list may be ordered differently.
    // If the callback says 3 but item 3 was made from another declaration, the search by name
    // decides.
    if (index >= 0 && index < Count() && FItems[index] != nullptr && FItems[index]->Declaration() == declaration) {
      return index;
    }
  }
  const std::string clean = CleanPropertyName(propName);
  if (Count() < kNameIndexFrom) {
    for (int i = 0; i < Count(); ++i) {
      if (FItems[i] != nullptr && FItems[i]->CleanName() == clean) return i;
    }
    return -1;
  }
  // Acquire pairs with the exchange below: a thread that sees the pointer also sees the filled map
  // behind it.
  TNameIndex* index = FNameIndex.load(std::memory_order_acquire);
  if (index == nullptr) {
    auto made = std::make_unique<TNameIndex>();
    made->reserve(FItems.size());
    // emplace keeps the entry already there, so the first of equal names wins, just as in the scan
    // above.
    for (int i = 0; i < Count(); ++i)
      if (FItems[i] != nullptr) made->emplace(FItems[i]->CleanName(), i);
    // Two threads may build the index at once. One exchange succeeds and gives its map to the
    // list; the other finds the winner's pointer in "expected", uses that, and its own map is
    // freed by "made".
    TNameIndex* expected = nullptr;
    if (FNameIndex.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
      index = made.release();
    else
      index = expected;
  }
  const auto found = index->find(clean);
  return found != index->end() ? found->second : -1;
}

TVrkIntrinsicProperty* TVrkIntrinsicPropertyList::GetByName(const std::string& propName) const {
  const int index = IndexOfName(propName);
  return index < 0 ? nullptr : FItems[index];
}

int TVrkIntrinsicPropertyList::RemoveByName(const std::string& propName) {
  const int index = IndexOfName(propName);
  if (index >= 0) Remove(FItems[index]);
  return index;
}

void TVrkIntrinsicPropertyList::SetPublishedIfExists(const std::string& propName, bool state) {
  if (TVrkIntrinsicProperty* property = GetByName(propName)) property->SetIsPublished(state);
}

// --- declarations ---

TVrkIntrinsicPropertyDeclaration::TVrkIntrinsicPropertyDeclaration(const std::string& propName,
                                                                   const TClassDescriptor& propClass,
                                                                   TVrkIntrinsicPropertyConfig config,
                                                                   const std::string& caption)
    : TVrkIntrinsicPropertyDeclaration(propName, propClass, nullptr, config, caption) {}

// The cleaned name is worked out once here, since the searches and duplicate checks compare it
// again and again.
TVrkIntrinsicPropertyDeclaration::TVrkIntrinsicPropertyDeclaration(const std::string& propName,
                                                                   const TClassDescriptor& propClass,
                                                                   const TClassDescriptor* associatedClass,
                                                                   TVrkIntrinsicPropertyConfig config,
                                                                   const std::string& caption)
    : FCleanName(CleanPropertyName(propName)),
      FOriginalName(propName),
      FClass(&propClass),
      FAssociatedClass(associatedClass),
      FConfiguration(config),
      FCaption(caption) {}

void TVrkIntrinsicPropertyDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  // The classes must be the same, not merely related. Derived versions of Assign rely on this when
  // they cast the source without a check of their own.
  if (&source.ClassType() != &ClassType()) {
    throw EVrkException(VrkFormat("Cannot assign from a %s to a %s", source.ClassType().ClassName().c_str(),
                                  ClassType().ClassName().c_str()));
  }
  FCleanName = source.FCleanName;
  FOriginalName = source.FOriginalName;
  FClass = source.FClass;
  FAssociatedClass = source.FAssociatedClass;
  FConfiguration = source.FConfiguration;
  FCaption = source.FCaption;
  FAllowSubclass = source.FAllowSubclass;
  // The slot belongs to the list the source was laid out in, not to a copy.
  FKey = source.FKey;
}

// The new property keeps a pointer to this declaration, so the declaration has to live at least as
// long as the property.
TVrkOwned<TVrkIntrinsicProperty> TVrkIntrinsicPropertyDeclaration::CreateInstanceOfProperty(
    TVrkObservableObject* owner) const {
  const TClassDescriptor::TPropertyFactory factory = FClass->PropertyFactory();
  if (factory == nullptr) {
    throw EVrkException(VrkFormat("The property class %s of the declaration %s cannot make properties",
                                  FClass->ClassName().c_str(), FOriginalName.c_str()));
  }
  // Property factories only exist for property kinds.
  return TVrkOwned<TVrkIntrinsicProperty>(static_cast<TVrkIntrinsicProperty*>(factory(owner, this).release()));
}

// The constructor does not take FAllowSubclass and FKey; Assign brings them over. A derived
// declaration class with its own descriptor must override this, because Assign refuses a source of
// another class.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TVrkIntrinsicPropertyDeclaration::CreateDuplicate() const {
  auto duplicate = std::make_unique<TVrkIntrinsicPropertyDeclaration>(FOriginalName, *FClass, FAssociatedClass,
                                                                      FConfiguration, FCaption);
  duplicate->Assign(*this);
  return duplicate;
}

TIntrinsicFromPropertyDeclaration::TIntrinsicFromPropertyDeclaration(TCopyTag,
                                                                     const TIntrinsicFromPropertyDeclaration& source)
    : TVrkIntrinsicPropertyDeclaration(source.OriginalName(), source.PropClass(), source.AssociatedClass(),
                                       source.Configuration(), source.Caption()),
      FPropertyName(source.FPropertyName),
      FIsDerived(source.FIsDerived),
      FHasSetter(source.FHasSetter),
      FAccessors(source.FAccessors) {}

// The base version throws for any other class, so the cast after it is valid; the order of these
// two lines matters.
void TIntrinsicFromPropertyDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  const auto& other = static_cast<const TIntrinsicFromPropertyDeclaration&>(source);
  FPropertyName = other.FPropertyName;
  FIsDerived = other.FIsDerived;
  FHasSetter = other.FHasSetter;
  FAccessors = other.FAccessors;
}

// The copying constructor brings the accessors, and Assign adds what the base constructor does not
// take.
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIntrinsicFromPropertyDeclaration::CreateDuplicate() const {
  std::unique_ptr<TIntrinsicFromPropertyDeclaration> duplicate(
      new TIntrinsicFromPropertyDeclaration(TCopyTag{}, *this));
  duplicate->Assign(*this);
  return duplicate;
}

void TIntrinsicFromPropertyDeclaration::RaiseWrongValueType() const {
  throw EVrkException(
      VrkFormat("The property %s is not declared with accessors of the requested value type", OriginalName().c_str()));
}

void TIntrinsicFromPropertyDeclaration::RaiseNoSetter() const {
  throw EVrkException(VrkFormat("The property %s (%s) has no setter", OriginalName().c_str(), FPropertyName.c_str()));
}

// --- declaration list ---

int TVrkIntrinsicPropertyDeclarationList::Add(std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration) {
  // The item goes in before it is checked. When the check throws, it stays in the list and
  // FMayHoldDuplicates remembers that.
  FItems.push_back(std::move(declaration));
  const int index = Count() - 1;
  // The name index takes the new name as a new build would (the last of
  // equal names wins there too); the earlier items had no duplicates.
  if (FNameToIndexMappings) FNameToIndexMappings->AddOrSet(FItems[index]->OriginalName(), index);
  // Only the new item can repeat a name, unless a failed check left a
  // duplicate in the list: then every pair is checked, as at any change.
  if (FMayHoldDuplicates)
    CheckNoDuplicates();
  else
    CheckNotDeclaredElsewhere(*FItems[index]);
  return index;
}

void TVrkIntrinsicPropertyDeclarationList::Insert(int index,
                                                  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration) {
  // Count() is allowed and appends. As in Add, the item is already in place when the duplicate
  // check throws.
  if (index < 0 || index > Count()) throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  FItems.insert(FItems.begin() + index, std::move(declaration));
  ListChanged();
  CheckNoDuplicates();
}

void TVrkIntrinsicPropertyDeclarationList::SetItem(int index,
                                                   std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration) {
  // Called for its range check only. The assignment below destroys the former declaration, so
  // pointers to it end there.
  GetItem(index);
  FItems[index] = std::move(declaration);
  ListChanged();
  CheckNoDuplicates();
}

int TVrkIntrinsicPropertyDeclarationList::Remove(const std::string& propName) {
  const int index = GetIndexOfDeclarationFor(propName);
  if (index >= 0) {
    FItems.erase(FItems.begin() + index);
    ListChanged();
  }
  return index;
}

int TVrkIntrinsicPropertyDeclarationList::Remove(const TVrkIntrinsicPropertyDeclaration* declaration) {
  const int index = IndexOf(declaration);
  if (index >= 0) {
    FItems.erase(FItems.begin() + index);
    ListChanged();
  }
  return index;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TVrkIntrinsicPropertyDeclarationList::Extract(
    const TVrkIntrinsicPropertyDeclaration* declaration) {
  const int index = IndexOf(declaration);
  if (index < 0) return nullptr;
  // Moved out before the erase, which would otherwise destroy the declaration along with its place
  // in the list.
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> result = std::move(FItems[index]);
  FItems.erase(FItems.begin() + index);
  ListChanged();
  return result;
}

// Compares one declaration with the others and skips itself by address. For the hundredth
// declaration that is 99 comparisons, where checking every pair would take 4950.
void TVrkIntrinsicPropertyDeclarationList::CheckNotDeclaredElsewhere(
    const TVrkIntrinsicPropertyDeclaration& declaration) const {
  for (const auto& item : FItems) {
    if (item.get() != &declaration && item->CleanName() == declaration.CleanName()) {
      FMayHoldDuplicates = true;
      throw EIntrinsicPropertyDeclarationError(
          VrkFormat("Cannot declare the same property twice: %s", item->OriginalName().c_str()));
    }
  }
}

// Checks every pair and clears the flag only after a full pass without a match, so after a failure
// Add keeps using this check until the list is free of duplicates.
void TVrkIntrinsicPropertyDeclarationList::CheckNoDuplicates() const {
  for (int i = 0; i < Count(); ++i) {
    for (int j = i + 1; j < Count(); ++j) {
      if (FItems[i]->CleanName() == FItems[j]->CleanName()) {
        FMayHoldDuplicates = true;
        throw EIntrinsicPropertyDeclarationError(
            VrkFormat("Cannot declare the same property twice: %s", FItems[i]->OriginalName().c_str()));
      }
    }
  }
  FMayHoldDuplicates = false;
}

TVrkIntrinsicPropertyDeclaration* TVrkIntrinsicPropertyDeclarationList::GetItem(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  return FItems[index].get();
}

int TVrkIntrinsicPropertyDeclarationList::IndexOf(const TVrkIntrinsicPropertyDeclaration* declaration) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].get() == declaration) return i;
  }
  return -1;
}

// The map from names to positions is made on the first search, even though the method is const. It
// is keyed by the original spelling, and of equal names the last one wins; an unknown name gives
// -1.
int TVrkIntrinsicPropertyDeclarationList::GetIndexOfDeclarationFor(const std::string& propName) const {
  if (!FNameToIndexMappings) {
    FNameToIndexMappings = std::make_unique<TRadixTree<int>>(true);
    for (int i = 0; i < Count(); ++i) FNameToIndexMappings->AddOrSet(FItems[i]->OriginalName(), i);
  }
  int index = -1;
  if (!FNameToIndexMappings->TryGetValue(propName, index)) return -1;
  return index;
}

// Takes the same arguments as the FOnGetIndex callback of the property list. Position and
// declaration go out together so that the receiver can check that its own item at that position
// matches; an unknown name sets the declaration to nullptr.
int TVrkIntrinsicPropertyDeclarationList::GetIndexAndDeclarationFor(
    const std::string& propName, const TVrkIntrinsicPropertyDeclaration*& declaration) const {
  const int index = GetIndexOfDeclarationFor(propName);
  declaration = (index >= 0 && index < Count()) ? FItems[index].get() : nullptr;
  return index;
}

TVrkIntrinsicPropertyDeclaration* TVrkIntrinsicPropertyDeclarationList::GetDeclarationFor(
    const std::string& propName) const {
  const int index = GetIndexOfDeclarationFor(propName);
  return index < 0 ? nullptr : FItems[index].get();
}

// Affects properties made from now on; existing ones copied the two flags when they were
// constructed. An unknown name is ignored.
void TVrkIntrinsicPropertyDeclarationList::SetDeclarationVisibleAndEditableFor(const std::string& propName,
                                                                               bool isVisibleAndEditable) {
  if (TVrkIntrinsicPropertyDeclaration* declaration = GetDeclarationFor(propName)) {
    declaration->SetReadOnly(!isVisibleAndEditable);
    declaration->SetIsPublished(isVisibleAndEditable);
  }
}

// Gives each value of 1 to 8 bytes a slot of its own and fills FInitialValues with the starting
// values. Sizes 4, 0 and 8 give the offsets 0, -1 and 8 and 16 bytes in total; -1 means that the
// value has no slot. Offsets depend on the order of the list, so this must run after the last
// change to it.
void TVrkIntrinsicPropertyDeclarationList::LayOutValues() {
  // Slots are 8-byte aligned so that any fixed-size value fits its slot.
  constexpr std::size_t kSlot = 8;
  std::size_t size = 0;
  for (const auto& declaration : FItems) {
    declaration->FValueOffset = -1;
    declaration->FLayoutList = nullptr;
    const int valueSize = declaration->PropClass().ValueSize();
    if (valueSize <= 0 || valueSize > static_cast<int>(kSlot)) continue;
    declaration->FValueOffset = static_cast<int>(size);
    declaration->FLayoutList = this;
    size += kSlot;
  }
  FInitialValues.assign(size, 0);
  // A second pass, because the buffer gets its final size and address only once all offsets are
  // known.
  for (const auto& declaration : FItems) {
    if (declaration->FValueOffset >= 0)
      declaration->InitialiseValueSlot(FInitialValues.data() + declaration->FValueOffset);
  }
}

// --- property keys ---

int TPropertyKeyBase::AddTo(TVrkIntrinsicPropertyDeclarationList& list) const {
  // The declaration keeps the address of this key and IndexIn finds it by that address, so the key
  // must outlive the list.
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration = MakeDeclaration();
  declaration->SetKey(this);
  return list.Add(std::move(declaration));
}

// FIndex is only a hint, since one key may sit at different positions in the lists of different
// classes. With 2 remembered and the key at 5 in this list, item 2 holds another key, the scan
// finds 5 and remembers it. The hint is checked on every use, so relaxed access is enough: an
// outdated one costs a scan, never a wrong result.
int TPropertyKeyBase::IndexIn(const TVrkIntrinsicPropertyDeclarationList& list) const {
  const auto& items = list.Items();
  int index = FIndex.load(std::memory_order_relaxed);
  if (index >= 0 && index < list.Count() && items[index]->Key() == this) return index;
  for (index = 0; index < list.Count(); ++index) {
    if (items[index]->Key() == this) {
      FIndex.store(index, std::memory_order_relaxed);
      return index;
    }
  }
  throw EVrkException(VrkFormat("The class %s declares no property %s",
                                list.OwnerClass() != nullptr ? list.OwnerClass()->ClassName().c_str() : "?",
                                FName.c_str()));
}

// --- registered lists and modifiers ---

namespace {

struct TRegisteredLists {
  std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclarationList>> Lists;
  // Lists forgotten after a modifier change; objects may still point at
  // them, so they stay alive until the unit ends.
  std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclarationList>> Retired;
};

// Created on the first call, so it can also be used while other static objects are still being
// initialised.
TRegisteredLists& RegisteredLists() {
  static TRegisteredLists Lists;
  return Lists;
}

// Retires the lists of the classes the modifier applies to, so that the next request builds them
// with the changed set of modifiers. The loop runs backwards because each erase moves the later
// lists down, and a forward loop would skip one.
void ForgetListsSupportedBy(const TOOARClass<const TClassDescriptor*>::TAssociationClass* modifier) {
  if (modifier == nullptr) return;
  TRegisteredLists& registered = RegisteredLists();
  for (int i = static_cast<int>(registered.Lists.size()) - 1; i >= 0; --i) {
    if (modifier->GetSupportLevel(registered.Lists[i]->OwnerClass()) != -1) {
      registered.Retired.push_back(std::move(registered.Lists[i]));
      registered.Lists.erase(registered.Lists.begin() + i);
    }
  }
}

}  // namespace

TVrkIntrinsicPropertyDeclarationList* FindRegisteredDeclarationList(const TClassDescriptor& aClass) {
  for (const auto& list : RegisteredLists().Lists) {
    if (list->OwnerClass() == &aClass) return list.get();
  }
  return nullptr;
}

// Takes ownership; when it throws, the list passed in is destroyed. A list without an owner class
// is not checked for repetition.
void RegisterDeclarationList(std::unique_ptr<TVrkIntrinsicPropertyDeclarationList> list) {
  if (list->OwnerClass() != nullptr && FindRegisteredDeclarationList(*list->OwnerClass()) != nullptr) {
    throw EIntrinsicPropertyDeclarationError(
        VrkFormat("Intrinsic property declaration list for class %s already registered!",
                  list->OwnerClass()->ClassName().c_str()));
  }
  RegisteredLists().Lists.push_back(std::move(list));
}

// Destroys the retired lists as well, so no object or property that still points at a declaration
// may be used after this.
void ClearRegisteredDeclarationLists() {
  RegisteredLists().Lists.clear();
  RegisteredLists().Retired.clear();
}

// Returns the registered list, or builds it on the first request. The order is fixed:
// declarations, legacy names, modifier, layout. The reference stays valid while other lists are
// added, because the registry holds pointers.
TVrkIntrinsicPropertyDeclarationList& ClassIntrinsicPropertyDeclarations(const TClassDescriptor& aClass) {
  if (TVrkIntrinsicPropertyDeclarationList* list = FindRegisteredDeclarationList(aClass)) return *list;
  if (!aClass.InheritsFrom(&TVrkObservableObject::StaticClass())) {
    throw EVrkException(VrkFormat("The class %s has no intrinsic property declarations: it is not an observable class",
                                  aClass.ClassName().c_str()));
  }
  auto owned = std::make_unique<TVrkIntrinsicPropertyDeclarationList>(&aClass);
  TVrkIntrinsicPropertyDeclarationList& list = *owned;
  // Registered before it is filled, so a step that asks for the same class gets this unfinished
  // list instead of starting the build again without end.
  RegisterDeclarationList(std::move(owned));
  try {
    const std::vector<const TClassDescriptor*> chain = aClass.Chain();
    for (const TClassDescriptor* c : chain) {
      // The chain also reaches classes above TVrkObservableObject, which take no part; a class
      // without a step is passed over.
      if (c->InheritsFrom(&TVrkObservableObject::StaticClass()) && c->DeclareStep()) c->DeclareStep()(list);
    }
    // A rebuilt list registers the legacy names again.
    TVrkObservableObject::ForgetLegacyNameMappings(aClass);
    // A loop of its own, so every declare step has run before the first legacy name is registered.
    for (const TClassDescriptor* c : chain) {
      if (c->InheritsFrom(&TVrkObservableObject::StaticClass()) && c->LegacyNamesStep()) c->LegacyNamesStep()(aClass);
    }
    if (const TIntrPropDeclarationsModifier* modifier = GetModifierFor(aClass)) modifier->Modify(list);
    // Has to come last: a declaration added by the modifier after the layout would have no slot.
    list.LayOutValues();
  } catch (...) {
    // An unfinished list must not stay registered, or the next request would return it as
    // complete. It is looked up by address because a step may have registered further lists behind
    // it.
    auto& lists = RegisteredLists().Lists;
    for (auto it = lists.begin(); it != lists.end(); ++it) {
      if (it->get() == &list) {
        lists.erase(it);
        break;
      }
    }
    throw;
  }
  return list;
}

// The level is the inheritance distance from the modified class; ForgetListsSupportedBy takes -1
// as "does not apply".
int TIntrPropDeclarationsModifier::GetSupportLevel(const TClassDescriptor* primary) const {
  return InheritanceDistance(primary, &ModifiedClass());
}

TOOARClass<const TClassDescriptor*>& TIntrPropDeclarationModifiers() {
  static TOOARClass<const TClassDescriptor*> registry;
  // The comma expression connects the callback and yields true, so the static makes this happen
  // once, on the first call.
  static const bool connected = (registry.SetOnAssociationClassesChanged(ForgetListsSupportedBy), true);
  (void)connected;
  return registry;
}

// Gives nullptr when no modifier fits the class, which callers take as "leave the list as
// declared".
const TIntrPropDeclarationsModifier* GetModifierFor(const TClassDescriptor& aClass) {
  return dynamic_cast<const TIntrPropDeclarationsModifier*>(
      TIntrPropDeclarationModifiers().GetAssociationClassFor(&aClass));
}

// --- declaration class registry ---

namespace {
// Keyed by the lower-case type name, so names differing only in ASCII case collide; the value
// keeps the registered spelling beside the class.
std::map<std::string, std::pair<std::string, const TClassDescriptor*>>& DeclarationClasses() {
  static std::map<std::string, std::pair<std::string, const TClassDescriptor*>> classes;
  return classes;
}
}  // namespace

// The type name must be a valid object name and still free. Registering the same class a second
// time throws too.
void TVrkIntrinsicPropertyDeclarationClassRegistry::RegisterClass(const TClassDescriptor& aClass) {
  const std::string name = aClass.TypeName();
  if (!IsValidObjectName(name)) {
    throw EVrkException(
        VrkFormat("Invalid registration name \"%s\" for class %s", name.c_str(), aClass.ClassName().c_str()));
  }
  auto& classes = DeclarationClasses();
  auto it = classes.find(AsciiLowerCase(name));
  if (it != classes.end()) {
    throw EVrkException(
        VrkFormat("Cannot register two classes by the name %s. Already registered: %s, new request to register: %s",
                  name.c_str(), it->second.second->ClassName().c_str(), aClass.ClassName().c_str()));
  }
  classes.emplace(AsciiLowerCase(name), std::make_pair(name, &aClass));
}

void TVrkIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(const TClassDescriptor& aClass) {
  DeclarationClasses().erase(AsciiLowerCase(aClass.TypeName()));
}

// Current names are tried first, so a registered class wins over an old name spelled the same.
// Otherwise the compatibility registry translates the name once, and the result must itself be
// registered; if not, nullptr.
const TClassDescriptor* TVrkIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName(const std::string& typeName) {
  auto& classes = DeclarationClasses();
  auto it = classes.find(AsciiLowerCase(typeName));
  if (it != classes.end()) return it->second.second;
  std::string current;
  if (TVrkClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(typeName, current)) {
    it = classes.find(AsciiLowerCase(current));
    if (it != classes.end()) return it->second.second;
  }
  return nullptr;
}

// Positions follow the sorted lower-case names, not the order of registration: after "Zeta" and
// then "alpha", index 0 gives "alpha". Registering or removing a class can therefore shift the
// positions of others.
std::string TVrkIntrinsicPropertyDeclarationClassRegistry::GetClassTypeNameByIndex(int index) {
  auto& classes = DeclarationClasses();
  if (index < 0 || index >= static_cast<int>(classes.size())) {
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  }
  auto it = classes.begin();
  std::advance(it, index);
  return it->second.first;
}

int TVrkIntrinsicPropertyDeclarationClassRegistry::Count() { return static_cast<int>(DeclarationClasses().size()); }

void TVrkIntrinsicPropertyDeclarationClassRegistry::Clear() { DeclarationClasses().clear(); }

}  // namespace vrk::objectmodel
