#include "objectmodel/storage/persister.h"

#include <climits>
#include <memory>
#include <sstream>

#include "objectmodel/storage/simple_value_persisters.h"
#include "objectmodel/storage/storage_text.h"
#include "objectmodel/vrk_object.h"

namespace vrk::objectmodel {

namespace st = storage_text;

namespace {

std::unique_ptr<TClassObjectAssociations>& RegistryPointer() {
  static std::unique_ptr<TClassObjectAssociations> registry;
  return registry;
}

// Created on first use (registration during start-up), freed by Clear.
TClassObjectAssociations& AssociationRegistry() {
  auto& registry = RegistryPointer();
  if (!registry) registry = std::make_unique<TClassObjectAssociations>();
  return *registry;
}

std::string AddressText(const void* object) {
  return std::to_string(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(object)));
}

}  // namespace

const TClassDescriptor* PersistableClassOf(const TRootObject* object) {
  if (object == nullptr) return nullptr;
  if (const auto* model = dynamic_cast<const TVrkObject*>(object)) return &model->ClassType();
  if (const auto* simple = dynamic_cast<const TBaseSimpleValueObject*>(object)) return &simple->ClassType();
  return nullptr;
}

const THPObject& RequirePersisterFor(const TRootObject* object) {
  const THPObject* persister = THierarchicPersisters::GetPersisterFor(object);
  if (persister == nullptr) throw EStorageError("Unknown persister for object at " + AddressText(object));
  return *persister;
}

// ---- TAdditionalPersister -----------------------------------------------------

TAdditionalPersister::TAdditionalPersister(std::string storageName, TRootObject* object, bool ownsObject,
                                           bool isEmptyAndShouldNotBeWritten)
    : TAdditionalPersister(std::move(storageName), {}, object, ownsObject, isEmptyAndShouldNotBeWritten) {}

TAdditionalPersister::TAdditionalPersister(std::string storageName, std::vector<std::string> alternativeStorageNames,
                                           TRootObject* object, bool ownsObject, bool isEmptyAndShouldNotBeWritten)
    : FStorageName(std::move(storageName)),
      FAlternativeStorageNames(std::move(alternativeStorageNames)),
      FOwnsObject(ownsObject),
      FObject(object),
      FPersister(nullptr),
      FIsEmptyAndShouldNotBeWritten(isEmptyAndShouldNotBeWritten) {
  FPersister = THierarchicPersisters::GetPersisterFor(object);
  if (FPersister == nullptr) {
    if (FOwnsObject) delete FObject;
    throw EStorageError("Unknown persister for object at " + AddressText(object));
  }
}

TAdditionalPersister::~TAdditionalPersister() {
  if (FOwnsObject) delete FObject;
}

void TAdditionalPersister::AddAlternativeStorageName(const std::string& storageName) {
  FAlternativeStorageNames.push_back(storageName);
}

// ---- TAdditionalPersistObjects ------------------------------------------------

TAdditionalPersister& TAdditionalPersistObjects::Append(std::unique_ptr<TAdditionalPersister> item) {
  FItems.push_back(std::move(item));
  return *FItems.back();
}

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, TRootObject* object,
                                                     bool isEmpty) {
  return Append(std::make_unique<TAdditionalPersister>(storageName, object, false, isEmpty));
}

namespace {
template <class TSimple, class TValue>
std::unique_ptr<TAdditionalPersister> OwnedSimple(const std::string& storageName, TValue& value, bool isEmpty) {
  return std::make_unique<TAdditionalPersister>(storageName, new TSimple(&value), true, isEmpty);
}
}  // namespace

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, bool& value, bool isEmpty) {
  return Append(OwnedSimple<TSVOBoolean>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, std::uint8_t& value,
                                                     bool isEmpty) {
  return Append(OwnedSimple<TSVOByte>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, std::int32_t& value,
                                                     bool isEmpty) {
  return Append(OwnedSimple<TSVOInteger>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, std::int64_t& value,
                                                     bool isEmpty) {
  return Append(OwnedSimple<TSVOInt64>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, double& value, bool isEmpty) {
  return Append(OwnedSimple<TSVODouble>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, TUniqueID& value, bool isEmpty) {
  return Append(OwnedSimple<TSVOUniqueID>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, std::string& value, bool isEmpty) {
  return Append(OwnedSimple<TSVOString>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::AddDateTime(const std::string& storageName, double& value,
                                                             bool isEmpty) {
  return Append(OwnedSimple<TSVODateTime>(storageName, value, isEmpty));
}
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& storageName, const TClassDescriptor*& value,
                                                     TClassToTextFunc classToText, TTextToClassFunc textToClass,
                                                     bool isEmpty) {
  return Append(std::make_unique<TAdditionalPersister>(
      storageName, new TSVOClass(&value, std::move(classToText), std::move(textToClass)), true, isEmpty));
}

TAdditionalPersister& TAdditionalPersistObjects::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EStorageError("Additional object index " + std::to_string(index) + " out of bounds (0.." +
                        std::to_string(Count() - 1) + ")");
  return *FItems[static_cast<std::size_t>(index)];
}

TAdditionalPersister* TAdditionalPersistObjects::GetByStorageName(const std::string& storageName) const {
  for (const auto& item : FItems)
    if (st::SameTextAscii(item->StorageName(), storageName)) return item.get();
  return nullptr;
}

int TAdditionalPersistObjects::RemoveObject(const TRootObject* object) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->TargetObject() == object) {
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
      return static_cast<int>(i);
    }
  return -1;
}

int TAdditionalPersistObjects::RemoveByStorageName(const std::string& storageName) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->StorageName() == storageName) {
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
      return static_cast<int>(i);
    }
  return -1;
}

// ---- THPCustomObject ----------------------------------------------------------

int THPCustomObject::GetSupportLevel(const TClassDescriptor* aClass) const {
  const TClassDescriptor* supported = SupportedClass();
  if (aClass == nullptr || supported == nullptr) return -1;
  return InheritanceDistance(aClass, supported);
}

std::unique_ptr<THierarchicStorage> THPCustomObject::BuildStorageFor(TRootObject* object,
                                                                     THierarchicStorageClass storageClass) const {
  std::unique_ptr<THierarchicStorage> root = storageClass->CreateRoot(GetDefaultStorageName(object));
  PersistObjectDirectlyInStorage(object, *root);
  return root;
}

void THPCustomObject::PersistObjectInSubStorage(TRootObject* object, THierarchicStorage& parent) const {
  PersistObjectDirectlyInStorage(object, *parent.AddChild(GetDefaultStorageName(object)));
}

void THPCustomObject::PersistObjectDirectlyInStorage(TRootObject* object, THierarchicStorage& target) const {
  DoPersistObject(object, target);
  PersistAdditionalObjects(object, target);
}

void THPCustomObject::PersistAdditionalObjects(TRootObject* object, THierarchicStorage& storage) const {
  TAdditionalPersistObjects list;
  GetAdditionalPersistObjects(object, list);
  for (int i = 0; i < list.Count(); ++i) {
    TAdditionalPersister& item = list.Items(i);
    if (item.IsEmptyAndShouldNotBeWritten()) continue;
    item.Persister()->PersistObjectDirectlyInStorage(item.TargetObject(), *storage.AddChild(item.StorageName()));
  }
}

void THPCustomObject::LoadObjectFromSubStorage(TRootObject* object, THierarchicStorage& parent,
                                               THPReadErrorList* errors) const {
  const std::string name = GetDefaultStorageName(object);
  THierarchicStorage* child = parent.GetChildByName(name);
  if (child == nullptr)
    throw EStorageError("Expected to find substorage \"" + name + "\" in \"" + parent.Name() + "\", but it's missing!");
  LoadObjectDirectlyFromStorage(object, *child, errors);
}

void THPCustomObject::LoadObjectDirectlyFromStorage(TRootObject* object, THierarchicStorage& source,
                                                    THPReadErrorList* errors) const {
  BeforeLoadObject(object, errors);
  try {
    DoLoadObject(object, source, errors);
    LoadAdditionalObjects(object, source, errors);
  } catch (...) {
    AfterLoadObject(object, errors);
    throw;
  }
  AfterLoadObject(object, errors);
}

void THPCustomObject::LoadAdditionalObjects(TRootObject* object, THierarchicStorage& storage,
                                            THPReadErrorList* errors) const {
  TAdditionalPersistObjects list;
  GetAdditionalPersistObjects(object, list);
  for (int i = 0; i < list.Count(); ++i) {
    TAdditionalPersister& item = list.Items(i);
    THierarchicStorage* node = storage.GetChildByName(item.StorageName());
    for (std::size_t a = 0; node == nullptr && a < item.AlternativeStorageNames().size(); ++a)
      node = storage.GetChildByName(item.AlternativeStorageNames()[a]);
    if (node == nullptr) {
      HandleNotFoundAdditionalObjectsSubStorageFor(object, item, storage, errors);
      continue;
    }
    BeforeLoadAdditionalObject(object, item);
    try {
      item.Persister()->LoadObjectDirectlyFromStorage(item.TargetObject(), *node, errors);
    } catch (...) {
      AfterLoadAdditionalObject(object, item);
      throw;
    }
    AfterLoadAdditionalObject(object, item);
  }
}

// ---- THierarchicPersisters ----------------------------------------------------

void THierarchicPersisters::RegisterPersister(std::unique_ptr<THPObject> persister) {
  AssociationRegistry().RegisterAssociation(std::move(persister));
}

void THierarchicPersisters::UnregisterPersister(const THPObject* persister) {
  AssociationRegistry().UnregisterAssociation(persister);
}

void THierarchicPersisters::UnregisterPersister(const std::type_index& persisterClass) {
  AssociationRegistry().UnregisterAssociationClass(persisterClass);
}

const THPObject* THierarchicPersisters::GetPersisterFor(const TClassDescriptor* aClass) {
  TAssociation* association = AssociationRegistry().GetAssociationForClass(aClass);
  if (association == nullptr) return nullptr;
  const auto* persister = dynamic_cast<const THPObject*>(association);
  if (persister == nullptr)
    throw EStorageError(std::string("Invalid class typecast for object of type ") +
                        (aClass != nullptr ? aClass->ClassName() : std::string("<nil>")) + " found accessor of type " +
                        typeid(*association).name());
  return persister;
}

const THPObject* THierarchicPersisters::GetPersisterFor(const TRootObject* object) {
  const TClassDescriptor* aClass = PersistableClassOf(object);
  // An object of another family is no absent object.
  if (object != nullptr && aClass == nullptr) return nullptr;
  return GetPersisterFor(aClass);
}

namespace {

const THPObject& PersisterForLoad(TRootObject* object) { return RequirePersisterFor(object); }

std::unique_ptr<THierarchicStorage> RootForLoad(const THPObject& persister, TRootObject* object,
                                                THierarchicStorageClass storageClass, const std::string& storageName) {
  std::string name(st::TrimBlanks(storageName));
  if (name.empty()) name = persister.GetDefaultStorageName(object);
  return storageClass->CreateRoot(name);
}

}  // namespace

void THierarchicPersisters::LoadObject(TRootObject* object, const std::string& fileName,
                                       THierarchicStorageClass storageClass, THPReadErrorList* errors,
                                       const std::string& storageName) {
  const THPObject& persister = PersisterForLoad(object);
  std::unique_ptr<THierarchicStorage> root = RootForLoad(persister, object, storageClass, storageName);
  root->LoadFromFile(fileName, true);
  persister.LoadObjectDirectlyFromStorage(object, *root, errors);
}

void THierarchicPersisters::LoadObject(TRootObject* object, std::istream& stream, THierarchicStorageClass storageClass,
                                       THPReadErrorList* errors, const std::string& storageName) {
  const THPObject& persister = PersisterForLoad(object);
  std::unique_ptr<THierarchicStorage> root = RootForLoad(persister, object, storageClass, storageName);
  root->LoadFromStream(stream, true);
  persister.LoadObjectDirectlyFromStorage(object, *root, errors);
}

void THierarchicPersisters::PersistObject(TRootObject* object, const std::string& fileName,
                                          THierarchicStorageClass storageClass, const std::string&) {
  const THPObject& persister = RequirePersisterFor(object);
  persister.BuildStorageFor(object, storageClass)->SaveToFile(fileName, true);
}

void THierarchicPersisters::PersistObject(TRootObject* object, std::ostream& stream,
                                          THierarchicStorageClass storageClass, const std::string&) {
  const THPObject& persister = RequirePersisterFor(object);
  persister.BuildStorageFor(object, storageClass)->SaveToStream(stream);
}

void THierarchicPersisters::Clear() { RegistryPointer().reset(); }

}  // namespace vrk::objectmodel
