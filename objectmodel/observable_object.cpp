#include "objectmodel/observable_object.h"

#include <algorithm>
#include <map>

#include "objectmodel/class_registry.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/user_feature.h"
#include "runtime/errors.h"
#include "runtime/logging.h"

namespace vrk::objectmodel {

namespace {

std::map<const TClassDescriptor*, std::vector<TLegacyIPNameMapping>>& LegacyMappings() {
  static std::map<const TClassDescriptor*, std::vector<TLegacyIPNameMapping>> mappings;
  return mappings;
}

}  // namespace

TVrkObservableObject::TVrkObservableObject(TVrkObjectManager* objectManager)
    : TVrkObject(objectManager), FWithUserFeatures(true), FObservable(CreateObservable(this)) {}

TVrkObservableObject::TVrkObservableObject(TVrkObjectManager* objectManager, TWithoutUserFeatures)
    : TVrkObject(objectManager), FWithUserFeatures(false), FObservable(CreateObservable(this)) {}

TVrkObservableObject::~TVrkObservableObject() = default;

void TVrkObservableObject::AfterConstruction() {
  TVrkObject::AfterConstruction();
  if (FWithUserFeatures) FUserFeatures = VrkNew<TVrkUserFeatureList>(GetObjectManager(), this, true);
  if (!CreatedForRevert()) InitializeNewObjectLocked();
}

void TVrkObservableObject::InitializeNewObjectLocked() {
  TLockGuard lock(*this);
  InitializeNewObject();
}

void TVrkObservableObject::BeforeFreeWithoutUndo() {
  TVrkObject::BeforeFreeWithoutUndo();
  Changed();
}

void TVrkObservableObject::MarkFreed() {
  if (FUserFeatures) {
    const std::vector<TVrkObject*> features = FUserFeatures->Items();
    for (TVrkObject* feature : features) {
      if (feature != nullptr && !feature->IsFreedOrBeingDestroyed()) feature->MarkFreed();
    }
  }
  TVrkObject::MarkFreed();
  Changed();
}

void TVrkObservableObject::MarkUnfreed() {
  TVrkObject::MarkUnfreed();
  if (FUserFeatures) {
    const std::vector<TVrkObject*> features = FUserFeatures->Items();
    for (TVrkObject* feature : features) {
      if (feature != nullptr) feature->MarkUnfreed();
    }
  }
}

void TVrkObservableObject::BeginRevert() {
  if (FObservable) FObservable->BeginUpdate();
  TVrkObject::BeginRevert();
}

void TVrkObservableObject::EndRevert() {
  TVrkObject::EndRevert();
  if (FObservable) FObservable->EndUpdate();
}

void TVrkObservableObject::SetName(const std::string& value) {
  const std::string oldName = GetName();
  TVrkObject::SetName(value);
  if (GetName() != oldName) Changed();
}

void TVrkObservableObject::DoDestroy() {
  FreeObservable(FObservable);
  FIntrinsicProperties.reset();
  FUserFeatures.reset();
  TVrkObject::DoDestroy();
}

void TVrkObservableObject::MigrateToOtherManager(TVrkObjectManager* newManager, bool autoRename) {
  TVrkObject::MigrateToOtherManager(newManager, autoRename);
  if (FIntrinsicProperties) {
    for (TVrkIntrinsicProperty* property : FIntrinsicProperties->Items()) property->OwnerMigrated();
  }
  if (FUserFeatures) {
    FUserFeatures->MigrateToOtherManager(newManager, autoRename);
    const std::vector<TVrkObject*> features = FUserFeatures->Items();
    for (TVrkObject* feature : features) {
      if (feature != nullptr) feature->MigrateToOtherManager(newManager, autoRename);
    }
  }
}

void TVrkObservableObject::AssignIntrinsicPropertyValue(TVrkIntrinsicProperty& target,
                                                        const TVrkIntrinsicProperty& source) {
  target.Assign(source);
}

void TVrkObservableObject::IntrinsicPropertyChanged(TVrkIntrinsicProperty* property) {
  if (IsFreedOrBeingDestroyed()) return;
  SubObjectChanged(property);
}

void TVrkObservableObject::EnsureIntrinsicProperties() const {
  if (FIntrinsicProperties) return;
  auto* self = const_cast<TVrkObservableObject*>(this);
  TVrkIntrinsicPropertyDeclarationList& declarations = IntrinsicPropertyDeclarations();
  auto list = std::make_unique<TVrkIntrinsicPropertyList>(true);
  for (const auto& declaration : declarations.Items()) {
    // The list takes the property only once it holds it: a list that
    // cannot grow leaves it to its owner here.
    TVrkOwned<TVrkIntrinsicProperty> property = declaration->CreateInstanceOfProperty(self);
    list->Add(property.get());
    property.release();
  }
  list->SetOnGetIndexAndDeclarationByName(
      [&declarations](const std::string& name, const TVrkIntrinsicPropertyDeclaration*& declaration) {
        return declarations.GetIndexAndDeclarationFor(name, declaration);
      });
  FIntrinsicProperties = std::move(list);
}

TVrkIntrinsicProperty& TVrkObservableObject::PropertyOfKey(const TPropertyKeyBase& key) const {
  const TVrkIntrinsicPropertyDeclarationList& declarations = IntrinsicPropertyDeclarations();
  const int index = key.IndexIn(declarations);
  const TVrkIntrinsicPropertyDeclaration* declaration = declarations.Items()[index].get();
  const TVrkIntrinsicPropertyList& properties = GetIntrinsicPropertyList();
  // Objects that add or remove property objects (settings) shift positions.
  if (index < properties.Count() && properties.Items()[index]->Declaration() == declaration) {
    return *properties.Items()[index];
  }
  for (TVrkIntrinsicProperty* property : properties.Items()) {
    if (property->Declaration() == declaration) return *property;
  }
  throw EVrkException(VrkFormat("The object %s has no property %s", GetName().c_str(), key.Name().c_str()));
}

const void* TVrkObservableObject::StoredValueSlotOfKey(const TPropertyKeyBase& key) const {
  if (FIntrinsicProperties) return nullptr;
  const TVrkIntrinsicPropertyDeclarationList& declarations = IntrinsicPropertyDeclarations();
  return ValueSlot(*declarations.Items()[key.IndexIn(declarations)]);
}

void* TVrkObservableObject::ValueSlot(const TVrkIntrinsicPropertyDeclaration& declaration) const {
  if (declaration.ValueOffset() < 0) return nullptr;
  const TVrkIntrinsicPropertyDeclarationList& declarations = IntrinsicPropertyDeclarations();
  if (declaration.LayoutList() != &declarations) return nullptr;
  if (!FValues) {
    const std::vector<unsigned char>& initial = declarations.InitialValues();
    FValues = std::make_unique_for_overwrite<unsigned char[]>(initial.size());
    std::copy(initial.begin(), initial.end(), FValues.get());
  }
  return FValues.get() + declaration.ValueOffset();
}

TVrkIntrinsicPropertyList& TVrkObservableObject::GetIntrinsicPropertyList() const {
  EnsureIntrinsicProperties();
  return *FIntrinsicProperties;
}

int TVrkObservableObject::IntrinsicPropertiesCount() const { return GetIntrinsicPropertyList().Count(); }

TVrkIntrinsicProperty* TVrkObservableObject::GetIntrinsicProperty(int index) const {
  return GetIntrinsicPropertyList().GetItem(index);
}

TVrkIntrinsicProperty* TVrkObservableObject::GetIntrinsicPropertyByName(const std::string& name) const {
  return GetIntrinsicPropertyList().GetByName(name);
}

TVrkObject* TVrkObservableObject::GetSubObject(int index) const {
  const int propertyCount = IntrinsicPropertiesCount();
  if (index >= 0 && index < propertyCount) return GetIntrinsicProperty(index);
  return GetUserFeature(index - propertyCount);
}

TVrkObject* TVrkObservableObject::GetSubObjectByIdentifier(const std::string& identifier) const {
  if (TVrkIntrinsicProperty* property = GetIntrinsicPropertyByName(identifier)) return property;
  if (const auto* mappings = FindLegacyNameMappings(ClassType())) {
    for (const TLegacyIPNameMapping& mapping : *mappings) {
      if (SameTextAscii(mapping.OldName, identifier)) {
        if (TVrkObject* result = GetSubObjectByIdentifier(mapping.NewName)) return result;
      }
    }
  }
  if (const TClassDescriptor* aClass = TVrkObjectClassRegistry().GetClassByTypeName(identifier)) {
    if (aClass->InheritsFrom(&TVrkUserFeature::StaticClass())) {
      if (TVrkUserFeature* feature = GetFirstFeatureOfType(*aClass, false, 0)) return feature;
    }
  }
  const std::size_t dot = identifier.find('.');
  if (dot != std::string::npos) {
    TVrkObject* head = GetSubObjectByIdentifier(identifier.substr(0, dot));
    if (auto* property = dynamic_cast<TVrkIntrinsicProperty*>(head)) {
      if (TVrkObject* referenced = property->GetReferencedObject()) head = referenced;
    }
    if (auto* observable = dynamic_cast<TVrkObservableObject*>(head)) {
      return observable->GetSubObjectByIdentifier(identifier.substr(dot + 1));
    }
  }
  return nullptr;
}

int TVrkObservableObject::UserFeaturesCount() const { return FUserFeatures ? FUserFeatures->Count() : 0; }

TVrkUserFeature* TVrkObservableObject::GetUserFeature(int index) const {
  if (!FUserFeatures) {
    throw runtime::EIndexOutOfBounds(
        VrkFormat("User feature index out of bounds (%d): %s has no user features", index, GetName().c_str()));
  }
  return FUserFeatures->GetItem(index);
}

bool TVrkObservableObject::AddFeatureOfType(const TClassDescriptor& featureClass, TVrkUserFeature*& feature) {
  if (!TVrkUserFeature::CanBeAppliedTo(featureClass, *this, feature)) return false;
  if (!FUserFeatures) {
    throw EVrkException(VrkFormat("Cannot add a feature of %s to %s: the object has no user feature list",
                                  featureClass.ClassName().c_str(), GetName().c_str()));
  }
  runtime::LogDebug("Adding feature:");
  InUndoSnapshot(*this, std::string(), [&] {
    TVrkOwned<TVrkUserFeature> created = TVrkUserFeature::CreateFeature(featureClass, this);
    feature = created.get();
    FUserFeatures->Add(created.release());
  });
  runtime::LogDebug("Done adding features");
  return true;
}

TVrkUserFeature* TVrkObservableObject::GetFirstFeatureOfType(const TClassDescriptor& aClass, bool orSubclass,
                                                             int startAtPos) const {
  return FUserFeatures ? FUserFeatures->GetFirstFeatureOfType(aClass, orSubclass, startAtPos) : nullptr;
}

int TVrkObservableObject::CountFeaturesOfType(const TClassDescriptor& aClass, bool orSubclass) const {
  return FUserFeatures ? FUserFeatures->CountFeaturesOfType(aClass, orSubclass) : 0;
}

int TVrkObservableObject::IndexOfUserFeature(const TVrkUserFeature* feature) const {
  return FUserFeatures ? FUserFeatures->IndexOf(feature) : -1;
}

void TVrkObservableObject::BeginUpdate() {
  if (FObservable) FObservable->BeginUpdate();
}

void TVrkObservableObject::EndUpdate() {
  if (FObservable) FObservable->EndUpdate();
}

void TVrkObservableObject::GetIntrinsicProperties(std::vector<TVrkIntrinsicProperty*>& targetList) const {
  for (TVrkIntrinsicProperty* property : GetIntrinsicPropertyList().Items()) targetList.push_back(property);
}

TVrkIntrinsicPropertyDeclarationList& TVrkObservableObject::IntrinsicPropertyDeclarations() const {
  if (FIPDeclarations == nullptr) FIPDeclarations = &ClassIntrinsicPropertyDeclarations(ClassType());
  return *FIPDeclarations;
}

void TVrkObservableObject::AttachObserver(TObserver* observer) {
  if (FObservable) FObservable->AttachObserver(observer);
}

void TVrkObservableObject::DetachObserver(TObserver* observer) {
  if (FObservable) FObservable->DetachObserver(observer);
}

void TVrkObservableObject::NotifyChangedBy(TRootObject* sender) {
  if (FObservable) FObservable->NotifyObservers(sender);
}

void TVrkObservableObject::SetIsPermanentlyReadOnly(bool value) {
  if (FIsPermanentlyReadOnly && !value) {
    throw EVrkException(VrkFormat("Object %s is marked as permanently read-only, cannot modify back to non-readonly",
                                  GetName().c_str()));
  }
  FIsPermanentlyReadOnly = value;
}

std::string TVrkObservableObject::Comments() const {
  TVrkIntrinsicProperty* property = GetIntrinsicPropertyByName("Comments");
  if (property == nullptr) throw EVrkException(VrkFormat("The object %s has no property Comments", GetName().c_str()));
  TVarRec value;
  property->SaveValue(value);
  return VarRecAsString(value);
}

void TVrkObservableObject::SetComments(const std::string& value) {
  TVrkIntrinsicProperty* property = GetIntrinsicPropertyByName("Comments");
  if (property == nullptr) throw EVrkException(VrkFormat("The object %s has no property Comments", GetName().c_str()));
  property->LoadValue(StringVarRec(value));
}

void TVrkObservableObject::AddLegacyPropertyNameMapping(const TClassDescriptor& aClass, const std::string& newName,
                                                        const std::string& oldName) {
  std::vector<TLegacyIPNameMapping>& mappings = LegacyMappings()[&aClass];
  for (const TLegacyIPNameMapping& mapping : mappings) {
    if (SameTextAscii(mapping.OldName, oldName)) {
      throw EVrkException(VrkFormat("Cannot add two mappings for the same OldName: %s", oldName.c_str()));
    }
  }
  mappings.push_back(TLegacyIPNameMapping{newName, oldName});
}

const std::vector<TLegacyIPNameMapping>* TVrkObservableObject::FindLegacyNameMappings(const TClassDescriptor& aClass) {
  auto& mappings = LegacyMappings();
  auto it = mappings.find(&aClass);
  return it == mappings.end() ? nullptr : &it->second;
}

void TVrkObservableObject::ForgetLegacyNameMappings(const TClassDescriptor& aClass) { LegacyMappings().erase(&aClass); }

void TVrkObservableObject::ClearLegacyNameMappings() { LegacyMappings().clear(); }

// ---------------------------------------------------------------------------
// TVrkObservableObjectList

TVrkObservableObjectList::TVrkObservableObjectList(TVrkObjectManager* objectManager, bool ownsObjects)
    : TVrkObjectList(objectManager, ownsObjects),
      FObservable(CreateObservable(this)),
      FItemObserver(
          std::make_unique<TObserver>(TObserver::TNotifyEvent([this](TRootObject* sender) { ItemNotify(sender); }))) {}

TVrkObservableObjectList::~TVrkObservableObjectList() = default;

void TVrkObservableObjectList::BeforeAssign() {
  if (FObservable) FObservable->BeginUpdate();
  TVrkObjectList::BeforeAssign();
}

void TVrkObservableObjectList::AfterAssign() {
  TVrkObjectList::AfterAssign();
  if (FObservable) FObservable->EndUpdate();
}

void TVrkObservableObjectList::BeginRevert() {
  if (FObservable) FObservable->BeginUpdate();
  TVrkObjectList::BeginRevert();
}

void TVrkObservableObjectList::EndRevert() {
  for (TVrkObject* item : Items()) AttachItemObserverTo(item);
  TVrkObjectList::EndRevert();
  if (FObservable) FObservable->EndUpdate();
}

void TVrkObservableObjectList::DoDestroy() {
  FreeObservable(FObservable);
  FItemObserver.reset();
  TVrkObjectList::DoDestroy();
}

void TVrkObservableObjectList::ListNotify(TVrkObject* item, TListNotification action) {
  switch (action) {
    case TListNotification::lnAdded:
      AttachItemObserverTo(item);
      ItemAdded(item);
      break;
    case TListNotification::lnExtracted:
    case TListNotification::lnDeleted:
      if (!(item->IsBeingDestroyed() || item->IsBeingFreedWithUndo())) DetachItemObserverFrom(item);
      if (action == TListNotification::lnDeleted) {
        ItemRemoved(item);
      } else {
        ItemExtracted(item);
      }
      break;
    default: throw EVrkException(VrkFormat("Unexpected list action: %d", static_cast<int>(action)));
  }
  TVrkObjectList::ListNotify(item, action);
  NotifyChange();
}

void TVrkObservableObjectList::ItemNotify(TRootObject* sender) {
  auto* item = dynamic_cast<TVrkObservableObject*>(sender);
  if (item == nullptr) return;
  if (!CreatedForRevert() && (item->IsBeingDestroyed() || item->IsBeingFreedWithUndo())) {
    try {
      InUndoSnapshot(*this, std::string(), [&] {
        TOwnsObjectsOff ownsOff(*this);
        TVrkObjectList::Remove(item);
        runtime::LogDebug("  Item is being deleted");
      });
    } catch (...) {
      // The undo stack could not record the removal (memory ran short): an
      // item that is destroyed leaves the list all the same, which must not
      // keep a freed object. Its entry is erased before the list tells of
      // it, so a failing notification leaves it out too.
      if (item->IsBeingDestroyed()) {
        TOwnsObjectsOff ownsOff(*this);
        const int index = IndexOf(item);
        if (index >= 0) {
          try {
            InnerDelete(index);
          } catch (...) {
          }
        }
      }
      throw;
    }
    return;
  }
  if (CreatedForRevert() && item->IsBeingDestroyed()) {
    TOwnsObjectsOff ownsOff(*this);
    const int index = IndexOf(item);
    if (index >= 0) InnerDelete(index);
    return;
  }
  if (FNotifyOnItemChange) NotifyChange();
}

void TVrkObservableObjectList::Clear() {
  InUndoSnapshot(*this, "Clear", [&] {
    if (FItemObserver) {
      for (TVrkObject* item : Items()) DetachItemObserverFrom(item);
    }
    TVrkObjectList::Clear();
    NotifyChange();
  });
}

void TVrkObservableObjectList::Pack() {
  const int before = Count();
  TVrkObjectList::Pack();
  if (Count() != before) NotifyChange();
}

void TVrkObservableObjectList::NotifyChange() {
  if (FObservable) FObservable->NotifyObservers();
}

void TVrkObservableObjectList::AttachObserver(TObserver* observer) {
  if (FObservable) FObservable->AttachObserver(observer);
}

void TVrkObservableObjectList::DetachObserver(TObserver* observer) {
  if (FObservable) FObservable->DetachObserver(observer);
}

void TVrkObservableObjectList::AttachObserverToAllContents(TObserver* observer) {
  for (TVrkObject* item : Items()) {
    if (auto* observable = dynamic_cast<TVrkObservableObject*>(item)) observable->AttachObserver(observer);
  }
}

void TVrkObservableObjectList::DetachObserverFromAllContents(TObserver* observer) {
  for (TVrkObject* item : Items()) {
    if (auto* observable = dynamic_cast<TVrkObservableObject*>(item)) observable->DetachObserver(observer);
  }
}

void TVrkObservableObjectList::BeginUpdate() {
  if (FObservable) FObservable->BeginUpdate();
}

void TVrkObservableObjectList::EndUpdate() {
  if (FObservable) FObservable->EndUpdate();
}

void TVrkObservableObjectList::AttachItemObserverTo(TVrkObject* item) {
  if (item == nullptr || !FItemObserver) return;
  if (auto* observable = dynamic_cast<TVrkObservableObject*>(item)) observable->AttachObserver(FItemObserver.get());
}

void TVrkObservableObjectList::DetachItemObserverFrom(TVrkObject* item) {
  if (item == nullptr || !FItemObserver) return;
  if (auto* observable = dynamic_cast<TVrkObservableObject*>(item)) observable->DetachObserver(FItemObserver.get());
}

}  // namespace vrk::objectmodel
