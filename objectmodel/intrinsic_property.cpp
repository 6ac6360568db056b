#include "objectmodel/intrinsic_property.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "objectmodel/class_registry.h"
#include "objectmodel/names.h"
#include "objectmodel/observable_object.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

std::string CleanPropertyName(const std::string& name) { return NormalizeNameText(name, true); }

// --- TVrkIntrinsicProperty ---

TVrkIntrinsicProperty::TVrkIntrinsicProperty(TVrkObservableObject* owner,
                                             const TVrkIntrinsicPropertyDeclaration* declaration)
    : TVrkObject(nullptr), owner_(owner), declaration_(declaration) {
  if (owner != nullptr) UseUIDRegister(&owner->DefaultUIDRegister());
  readOnly_ = declaration != nullptr && declaration->ReadOnly();
  published_ = declaration == nullptr || !declaration->NotPublished();
  if (declaration != nullptr) caption_ = declaration->Caption().empty() ? declaration->OriginalName() : declaration->Caption();
}

void TVrkIntrinsicProperty::AfterConstruction() {
  TVrkObject::AfterConstruction();
  TLockGuard lock(*this);
  BeginUpdate();
  try {
    InitializeValue();
  } catch (...) {
    EndUpdateNoNotification();
    throw;
  }
  EndUpdateNoNotification();
}

void* TVrkIntrinsicProperty::OwnerValueSlot(const TClassDescriptor& kind) const {
  if (owner_ == nullptr || declaration_ == nullptr || &declaration_->PropClass() != &kind) return nullptr;
  return owner_->ValueSlot(*declaration_);
}

bool TVrkIntrinsicProperty::GetReadOnly() const { return readOnly_ || !AllowModification(); }

void TVrkIntrinsicProperty::AssignConfiguration(const TVrkIntrinsicProperty& source) {
  CheckOwnerNotReadOnly();
  accessStrategyClass_ = source.accessStrategyClass_;
  readOnly_ = source.readOnly_;
  published_ = source.published_;
  caption_ = source.caption_;
  initialized_ = source.initialized_;
}

void TVrkIntrinsicProperty::AssignEssentialStateOnly_NoRevert(const TVrkIntrinsicProperty& source) {
  TVarRec value;
  source.SaveValue(value);
  LoadValue(value);
}

bool TVrkIntrinsicProperty::SaveValue(TVarRec& value) const {
  value = IntegerVarRec(-1);
  return false;
}

bool TVrkIntrinsicProperty::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  return false;
}

int TVrkIntrinsicProperty::CompareValue(const TVarRec& value) const {
  TVarRec own;
  SaveValue(own);
  return CompareValues(own, value);
}

bool TVrkIntrinsicProperty::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  throw EVrkException(VrkFormat("Intrinsic property %s must implement HasSameValueAs", GetName().c_str()));
}

bool TVrkIntrinsicProperty::CanModify(std::string& errorText) const {
  if (!TVrkObject::CanModify(errorText)) return false;
  if (owner_ != nullptr) return owner_->AllowModification(errorText);
  return true;
}

bool TVrkIntrinsicProperty::IsRelatedTo(const TVrkObject* other) const {
  if (TVrkObject::IsRelatedTo(other)) return true;
  const auto* property = dynamic_cast<const TVrkIntrinsicProperty*>(other);
  return property != nullptr && property->declaration_ != nullptr &&
         property->declaration_->DeclarationForMultiSelect() == declaration_;
}

std::string TVrkIntrinsicProperty::GetName() const {
  return declaration_ != nullptr ? declaration_->OriginalName() : std::string();
}

bool TVrkIntrinsicProperty::GetRevertEnabled() const {
  if (!TVrkObject::GetRevertEnabled()) return false;
  return owner_ == nullptr || owner_->GetRevertEnabled();
}

TVrkObjectManager* TVrkIntrinsicProperty::GetObjectManager() const {
  return owner_ != nullptr ? owner_->GetObjectManager() : nullptr;
}

void TVrkIntrinsicProperty::AssignContents(const TVrkObject& source) {
  TVrkObject::AssignContents(source);
  const auto* property = dynamic_cast<const TVrkIntrinsicProperty*>(&source);
  if (property == nullptr) {
    throw EIntrinsicPropertyAssignError(VrkFormat("Cannot assign a %s to the property %s",
                                                  source.ClassType().ClassName().c_str(), GetName().c_str()));
  }
  AssignConfiguration(*property);
}

void TVrkIntrinsicProperty::DoDestroy() {
  SetNameField(std::string());
  TVrkObject::DoDestroy();
}

void TVrkIntrinsicProperty::Assign(const TVrkObject& source) {
  CheckOwnerNotReadOnly();
  TVrkObject::Assign(source);
}

void TVrkIntrinsicProperty::EndUpdate() {
  const int previous = lockLevel_;
  --lockLevel_;
  if (previous == 1 && notificationsQueued_) Changed();
}

void TVrkIntrinsicProperty::EndUpdateNoNotification() {
  --lockLevel_;
  notificationsQueued_ = false;
}

void TVrkIntrinsicProperty::Changed() {
  if (owner_ == nullptr) return;
  if (lockLevel_ <= 0) {
    notificationsQueued_ = false;
    owner_->IntrinsicPropertyChanged(this);
  } else {
    notificationsQueued_ = true;
  }
}

void TVrkIntrinsicProperty::CheckOwnerNotReadOnly() const {
  if (owner_ != nullptr && owner_->IsPermanentlyReadOnly()) {
    throw EVrkException(VrkFormat("Cannot modify %s while owner %s is marked as read-only", GetName().c_str(),
                                  owner_->GetName().c_str()));
  }
}

void TVrkIntrinsicProperty::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  CheckOwnerNotReadOnly();
  readOnly_ = value;
}

void TVrkIntrinsicProperty::SetIsPublished(bool value) {
  if (value == published_) return;
  CheckOwnerNotReadOnly();
  published_ = value;
}

void TVrkIntrinsicProperty::SetPublishedAndEditable(bool newState) {
  SetIsPublished(newState);
  SetReadOnly(!newState);
}

TVrkIntrinsicPropertyConfig TVrkIntrinsicProperty::GetConfiguration() const {
  TVrkIntrinsicPropertyConfig config;
  if (readOnly_) config.Include(TVrkIntrinsicPropertyKind::ipkReadOnly);
  if (!published_) config.Include(TVrkIntrinsicPropertyKind::ipkNotPublished);
  if (DebugOnly()) config.Include(TVrkIntrinsicPropertyKind::ipkDebugOnly);
  if (SupportsStages()) config.Include(TVrkIntrinsicPropertyKind::ipkStaged);
  if (IsAdvanced()) config.Include(TVrkIntrinsicPropertyKind::ipkAdvanced);
  return config;
}

std::string TVrkIntrinsicProperty::CleanName() const {
  return declaration_ != nullptr ? declaration_->CleanName() : std::string();
}

std::string TVrkIntrinsicProperty::OwnerName() const { return owner_ != nullptr ? owner_->GetName() : "?"; }
bool TVrkIntrinsicProperty::DebugOnly() const { return declaration_ != nullptr && declaration_->DebugOnly(); }
bool TVrkIntrinsicProperty::SupportsStages() const { return declaration_ != nullptr && declaration_->SupportsStages(); }
bool TVrkIntrinsicProperty::IsAdvanced() const { return declaration_ != nullptr && declaration_->IsAdvanced(); }

// --- TVrkIntrinsicPropertyList ---

TVrkIntrinsicPropertyList::~TVrkIntrinsicPropertyList() {
  if (!ownsObjects_) return;
  std::vector<TVrkIntrinsicProperty*> items = std::move(items_);
  items_.clear();
  for (TVrkIntrinsicProperty* property : items) {
    if (property != nullptr) property->DestroyPermanently();
  }
}

int TVrkIntrinsicPropertyList::Add(TVrkIntrinsicProperty* property) {
  items_.push_back(property);
  return Count() - 1;
}

void TVrkIntrinsicPropertyList::Insert(int index, TVrkIntrinsicProperty* property) {
  if (index < 0 || index > Count()) throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  items_.insert(items_.begin() + index, property);
}

TVrkIntrinsicProperty* TVrkIntrinsicPropertyList::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  return items_[index];
}

int TVrkIntrinsicPropertyList::IndexOf(const TVrkIntrinsicProperty* property) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i] == property) return i;
  }
  return -1;
}

TVrkIntrinsicProperty* TVrkIntrinsicPropertyList::Extract(TVrkIntrinsicProperty* property) {
  const int index = IndexOf(property);
  if (index < 0) return nullptr;
  items_.erase(items_.begin() + index);
  return property;
}

int TVrkIntrinsicPropertyList::Remove(TVrkIntrinsicProperty* property) {
  const int index = IndexOf(property);
  if (index < 0) return -1;
  items_.erase(items_.begin() + index);
  if (ownsObjects_ && property != nullptr) property->DestroyPermanently();
  return index;
}

int TVrkIntrinsicPropertyList::IndexOfName(const std::string& propName) const {
  if (onGetIndex_) {
    const TVrkIntrinsicPropertyDeclaration* declaration = nullptr;
    const int index = onGetIndex_(propName, declaration);
    if (index >= 0 && index < Count() && items_[index] != nullptr && items_[index]->Declaration() == declaration) {
      return index;
    }
  }
  const std::string clean = CleanPropertyName(propName);
  for (int i = 0; i < Count(); ++i) {
    if (items_[i] != nullptr && items_[i]->CleanName() == clean) return i;
  }
  return -1;
}

TVrkIntrinsicProperty* TVrkIntrinsicPropertyList::GetByName(const std::string& propName) const {
  const int index = IndexOfName(propName);
  return index < 0 ? nullptr : items_[index];
}

int TVrkIntrinsicPropertyList::RemoveByName(const std::string& propName) {
  const int index = IndexOfName(propName);
  if (index >= 0) Remove(items_[index]);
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

TVrkIntrinsicPropertyDeclaration::TVrkIntrinsicPropertyDeclaration(const std::string& propName,
                                                                   const TClassDescriptor& propClass,
                                                                   const TClassDescriptor* associatedClass,
                                                                   TVrkIntrinsicPropertyConfig config,
                                                                   const std::string& caption)
    : cleanName_(CleanPropertyName(propName)),
      originalName_(propName),
      class_(&propClass),
      associatedClass_(associatedClass),
      configuration_(config),
      caption_(caption) {}

void TVrkIntrinsicPropertyDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  if (&source.ClassType() != &ClassType()) {
    throw EVrkException(VrkFormat("Cannot assign from a %s to a %s", source.ClassType().ClassName().c_str(),
                                  ClassType().ClassName().c_str()));
  }
  cleanName_ = source.cleanName_;
  originalName_ = source.originalName_;
  class_ = source.class_;
  associatedClass_ = source.associatedClass_;
  configuration_ = source.configuration_;
  caption_ = source.caption_;
  allowSubclass_ = source.allowSubclass_;
  // The slot belongs to the list the source was laid out in, not to a copy.
  FKey = source.FKey;
}

TVrkOwned<TVrkIntrinsicProperty> TVrkIntrinsicPropertyDeclaration::CreateInstanceOfProperty(
    TVrkObservableObject* owner) const {
  const TClassDescriptor::TPropertyFactory factory = class_->PropertyFactory();
  if (factory == nullptr) {
    throw EVrkException(VrkFormat("The property class %s of the declaration %s cannot make properties",
                                  class_->ClassName().c_str(), originalName_.c_str()));
  }
  // Property factories only exist for property kinds.
  return TVrkOwned<TVrkIntrinsicProperty>(static_cast<TVrkIntrinsicProperty*>(factory(owner, this).release()));
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TVrkIntrinsicPropertyDeclaration::CreateDuplicate() const {
  auto duplicate = std::make_unique<TVrkIntrinsicPropertyDeclaration>(originalName_, *class_, associatedClass_,
                                                                      configuration_, caption_);
  duplicate->Assign(*this);
  return duplicate;
}

TIntrinsicFromPropertyDeclaration::TIntrinsicFromPropertyDeclaration(TCopyTag,
                                                                     const TIntrinsicFromPropertyDeclaration& source)
    : TVrkIntrinsicPropertyDeclaration(source.OriginalName(), source.PropClass(), source.AssociatedClass(),
                                       source.Configuration(), source.Caption()),
      propertyName_(source.propertyName_),
      isDerived_(source.isDerived_),
      hasSetter_(source.hasSetter_),
      accessors_(source.accessors_) {}

void TIntrinsicFromPropertyDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  const auto& other = static_cast<const TIntrinsicFromPropertyDeclaration&>(source);
  propertyName_ = other.propertyName_;
  isDerived_ = other.isDerived_;
  hasSetter_ = other.hasSetter_;
  accessors_ = other.accessors_;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIntrinsicFromPropertyDeclaration::CreateDuplicate() const {
  std::unique_ptr<TIntrinsicFromPropertyDeclaration> duplicate(new TIntrinsicFromPropertyDeclaration(TCopyTag{}, *this));
  duplicate->Assign(*this);
  return duplicate;
}

void TIntrinsicFromPropertyDeclaration::RaiseWrongValueType() const {
  throw EVrkException(VrkFormat("The property %s is not declared with accessors of the requested value type",
                                OriginalName().c_str()));
}

void TIntrinsicFromPropertyDeclaration::RaiseNoSetter() const {
  throw EVrkException(VrkFormat("The property %s (%s) has no setter", OriginalName().c_str(), propertyName_.c_str()));
}

// --- declaration list ---

int TVrkIntrinsicPropertyDeclarationList::Add(std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration) {
  items_.push_back(std::move(declaration));
  ListChanged();
  CheckNoDuplicates();
  return Count() - 1;
}

void TVrkIntrinsicPropertyDeclarationList::Insert(int index,
                                                  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration) {
  if (index < 0 || index > Count()) throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  items_.insert(items_.begin() + index, std::move(declaration));
  ListChanged();
  CheckNoDuplicates();
}

void TVrkIntrinsicPropertyDeclarationList::SetItem(int index,
                                                   std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration) {
  GetItem(index);
  items_[index] = std::move(declaration);
  ListChanged();
  CheckNoDuplicates();
}

int TVrkIntrinsicPropertyDeclarationList::Remove(const std::string& propName) {
  const int index = GetIndexOfDeclarationFor(propName);
  if (index >= 0) {
    items_.erase(items_.begin() + index);
    ListChanged();
  }
  return index;
}

int TVrkIntrinsicPropertyDeclarationList::Remove(const TVrkIntrinsicPropertyDeclaration* declaration) {
  const int index = IndexOf(declaration);
  if (index >= 0) {
    items_.erase(items_.begin() + index);
    ListChanged();
  }
  return index;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TVrkIntrinsicPropertyDeclarationList::Extract(
    const TVrkIntrinsicPropertyDeclaration* declaration) {
  const int index = IndexOf(declaration);
  if (index < 0) return nullptr;
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> result = std::move(items_[index]);
  items_.erase(items_.begin() + index);
  ListChanged();
  return result;
}

void TVrkIntrinsicPropertyDeclarationList::CheckNoDuplicates() const {
  for (int i = 0; i < Count(); ++i) {
    for (int j = i + 1; j < Count(); ++j) {
      if (items_[i]->CleanName() == items_[j]->CleanName()) {
        throw EIntrinsicPropertyDeclarationError(
            VrkFormat("Cannot declare the same property twice: %s", items_[i]->OriginalName().c_str()));
      }
    }
  }
}

TVrkIntrinsicPropertyDeclaration* TVrkIntrinsicPropertyDeclarationList::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  return items_[index].get();
}

int TVrkIntrinsicPropertyDeclarationList::IndexOf(const TVrkIntrinsicPropertyDeclaration* declaration) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].get() == declaration) return i;
  }
  return -1;
}

int TVrkIntrinsicPropertyDeclarationList::GetIndexOfDeclarationFor(const std::string& propName) const {
  if (!nameToIndexMappings_) {
    nameToIndexMappings_ = std::make_unique<TRadixTree<int>>(true);
    for (int i = 0; i < Count(); ++i) nameToIndexMappings_->AddOrSet(items_[i]->OriginalName(), i);
  }
  int index = -1;
  if (!nameToIndexMappings_->TryGetValue(propName, index)) return -1;
  return index;
}

int TVrkIntrinsicPropertyDeclarationList::GetIndexAndDeclarationFor(
    const std::string& propName, const TVrkIntrinsicPropertyDeclaration*& declaration) const {
  const int index = GetIndexOfDeclarationFor(propName);
  declaration = (index >= 0 && index < Count()) ? items_[index].get() : nullptr;
  return index;
}

TVrkIntrinsicPropertyDeclaration* TVrkIntrinsicPropertyDeclarationList::GetDeclarationFor(
    const std::string& propName) const {
  const int index = GetIndexOfDeclarationFor(propName);
  return index < 0 ? nullptr : items_[index].get();
}

void TVrkIntrinsicPropertyDeclarationList::SetDeclarationVisibleAndEditableFor(const std::string& propName,
                                                                              bool isVisibleAndEditable) {
  if (TVrkIntrinsicPropertyDeclaration* declaration = GetDeclarationFor(propName)) {
    declaration->SetReadOnly(!isVisibleAndEditable);
    declaration->SetIsPublished(isVisibleAndEditable);
  }
}

void TVrkIntrinsicPropertyDeclarationList::LayOutValues() {
  // Slots are 8-byte aligned so that any fixed-size value fits its slot.
  constexpr std::size_t kSlot = 8;
  std::size_t size = 0;
  for (const auto& declaration : items_) {
    declaration->FValueOffset = -1;
    declaration->FLayoutList = nullptr;
    const int valueSize = declaration->PropClass().ValueSize();
    if (valueSize <= 0 || valueSize > static_cast<int>(kSlot)) continue;
    declaration->FValueOffset = static_cast<int>(size);
    declaration->FLayoutList = this;
    size += kSlot;
  }
  FInitialValues.assign(size, 0);
  for (const auto& declaration : items_) {
    if (declaration->FValueOffset >= 0) declaration->InitialiseValueSlot(FInitialValues.data() + declaration->FValueOffset);
  }
}

// --- property keys ---

int TPropertyKeyBase::AddTo(TVrkIntrinsicPropertyDeclarationList& list) const {
  std::unique_ptr<TVrkIntrinsicPropertyDeclaration> declaration = MakeDeclaration();
  declaration->SetKey(this);
  return list.Add(std::move(declaration));
}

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
  std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclarationList>> lists;
  // Lists forgotten after a modifier change; objects may still point at
  // them, so they stay alive until the unit ends.
  std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclarationList>> retired;
};

TRegisteredLists& RegisteredLists() {
  static TRegisteredLists lists;
  return lists;
}

void ForgetListsSupportedBy(const TOOARClass<const TClassDescriptor*>::TAssociationClass* modifier) {
  if (modifier == nullptr) return;
  TRegisteredLists& registered = RegisteredLists();
  for (int i = static_cast<int>(registered.lists.size()) - 1; i >= 0; --i) {
    if (modifier->GetSupportLevel(registered.lists[i]->OwnerClass()) != -1) {
      registered.retired.push_back(std::move(registered.lists[i]));
      registered.lists.erase(registered.lists.begin() + i);
    }
  }
}

}  // namespace

TVrkIntrinsicPropertyDeclarationList* FindRegisteredDeclarationList(const TClassDescriptor& aClass) {
  for (const auto& list : RegisteredLists().lists) {
    if (list->OwnerClass() == &aClass) return list.get();
  }
  return nullptr;
}

void RegisterDeclarationList(std::unique_ptr<TVrkIntrinsicPropertyDeclarationList> list) {
  if (list->OwnerClass() != nullptr && FindRegisteredDeclarationList(*list->OwnerClass()) != nullptr) {
    throw EIntrinsicPropertyDeclarationError(
        VrkFormat("Intrinsic property declaration list for class %s already registered!",
                  list->OwnerClass()->ClassName().c_str()));
  }
  RegisteredLists().lists.push_back(std::move(list));
}

void ClearRegisteredDeclarationLists() {
  RegisteredLists().lists.clear();
  RegisteredLists().retired.clear();
}

TVrkIntrinsicPropertyDeclarationList& ClassIntrinsicPropertyDeclarations(const TClassDescriptor& aClass) {
  if (TVrkIntrinsicPropertyDeclarationList* list = FindRegisteredDeclarationList(aClass)) return *list;
  if (!aClass.InheritsFrom(&TVrkObservableObject::StaticClass())) {
    throw EVrkException(VrkFormat("The class %s has no intrinsic property declarations: it is not an observable class",
                                  aClass.ClassName().c_str()));
  }
  auto owned = std::make_unique<TVrkIntrinsicPropertyDeclarationList>(&aClass);
  TVrkIntrinsicPropertyDeclarationList& list = *owned;
  RegisterDeclarationList(std::move(owned));
  try {
    const std::vector<const TClassDescriptor*> chain = aClass.Chain();
    for (const TClassDescriptor* c : chain) {
      if (c->InheritsFrom(&TVrkObservableObject::StaticClass()) && c->DeclareStep()) c->DeclareStep()(list);
    }
    // A rebuilt list registers the legacy names again.
    TVrkObservableObject::ForgetLegacyNameMappings(aClass);
    for (const TClassDescriptor* c : chain) {
      if (c->InheritsFrom(&TVrkObservableObject::StaticClass()) && c->LegacyNamesStep()) c->LegacyNamesStep()(aClass);
    }
    if (const TIntrPropDeclarationsModifier* modifier = GetModifierFor(aClass)) modifier->Modify(list);
    list.LayOutValues();
  } catch (...) {
    auto& lists = RegisteredLists().lists;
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

int TIntrPropDeclarationsModifier::GetSupportLevel(const TClassDescriptor* primary) const {
  return InheritanceDistance(primary, &ModifiedClass());
}

TOOARClass<const TClassDescriptor*>& TIntrPropDeclarationModifiers() {
  static TOOARClass<const TClassDescriptor*> registry;
  static const bool connected = (registry.SetOnAssociationClassesChanged(ForgetListsSupportedBy), true);
  (void)connected;
  return registry;
}

const TIntrPropDeclarationsModifier* GetModifierFor(const TClassDescriptor& aClass) {
  return dynamic_cast<const TIntrPropDeclarationsModifier*>(
      TIntrPropDeclarationModifiers().GetAssociationClassFor(&aClass));
}

// --- declaration class registry ---

namespace {
std::map<std::string, std::pair<std::string, const TClassDescriptor*>>& DeclarationClasses() {
  static std::map<std::string, std::pair<std::string, const TClassDescriptor*>> classes;
  return classes;
}
}  // namespace

void TVrkIntrinsicPropertyDeclarationClassRegistry::RegisterClass(const TClassDescriptor& aClass) {
  const std::string name = aClass.TypeName();
  if (!IsValidObjectName(name)) {
    throw EVrkException(
        VrkFormat("Invalid registration name \"%s\" for class %s", name.c_str(), aClass.ClassName().c_str()));
  }
  auto& classes = DeclarationClasses();
  auto it = classes.find(AsciiLowerCase(name));
  if (it != classes.end()) {
    throw EVrkException(VrkFormat(
        "Cannot register two classes by the name %s. Already registered: %s, new request to register: %s",
        name.c_str(), it->second.second->ClassName().c_str(), aClass.ClassName().c_str()));
  }
  classes.emplace(AsciiLowerCase(name), std::make_pair(name, &aClass));
}

void TVrkIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(const TClassDescriptor& aClass) {
  DeclarationClasses().erase(AsciiLowerCase(aClass.TypeName()));
}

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
