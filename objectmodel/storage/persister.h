#pragma once
// The persister framework: how objects reach storage trees and come back.
//
// A persister knows how to write objects of one class (and its descendants)
// into a storage node and how to read them back. Persisters are registered
// once per process in THierarchicPersisters, which picks for any object the
// persister whose class is nearest to the object's class (the match score
// of the class-object association registries: inheritance distance, lowest
// wins, the earlier registered on ties).
//
// A persister writes the object's own values into its node and stores the
// further objects that belong to it (its additional objects: sub-objects,
// properties, plain variables) in child nodes named by storage names.
// Reading looks those child nodes up by name, so the order of nodes in a
// file does not matter and nodes a reader does not know are ignored.
// Problems met while reading are collected in a THPReadErrorList (which may
// be absent; persisters then raise where their contract says so).
//
// Objects are handled as TRootObject*: model objects (TVrkObject and its
// descendants) and the simple-value objects of simple_value_persisters.h;
// nullptr stands for an absent object. Persisters are stateless: one
// instance per persister class serves every read and write.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "objectmodel/class_associations.h"
#include "objectmodel/class_descriptor.h"
#include "objectmodel/root_object.h"
#include "objectmodel/storage/hierarchic_storage.h"
#include "objectmodel/storage/read_errors.h"
#include "objectmodel/unique_id.h"

namespace vrk::objectmodel {

class THPObject;

// The class of a persistable object: its ClassType for model objects and
// simple-value objects, nullptr for an absent object (and for objects of
// other families, which no persister serves).
const TClassDescriptor* PersistableClassOf(const TRootObject* object);

// Stores a class value as text and back (for TSVOClass).
using TClassToTextFunc = std::function<std::string(const TClassDescriptor*)>;
using TTextToClassFunc = std::function<const TClassDescriptor*(const std::string&)>;

// One additional object of a persister: the child node's storage name, the
// object and the persister found for it when the item is made.
class TAdditionalPersister {
 public:
  // Raises "Unknown persister for object at %d" when no persister serves
  // the object. With "ownsObject" the object (never a TVrkObject) is freed
  // with this item.
  TAdditionalPersister(std::string storageName, TRootObject* object, bool ownsObject,
                       bool isEmptyAndShouldNotBeWritten);
  TAdditionalPersister(std::string storageName, std::vector<std::string> alternativeStorageNames, TRootObject* object,
                       bool ownsObject, bool isEmptyAndShouldNotBeWritten);
  ~TAdditionalPersister();
  TAdditionalPersister(const TAdditionalPersister&) = delete;
  TAdditionalPersister& operator=(const TAdditionalPersister&) = delete;

  // Appends one more name under which older files keep the node.
  void AddAlternativeStorageName(const std::string& storageName);

  const std::string& StorageName() const { return FStorageName; }
  const std::vector<std::string>& AlternativeStorageNames() const { return FAlternativeStorageNames; }
  bool OwnsObject() const { return FOwnsObject; }
  TRootObject* TargetObject() const { return FObject; }
  const THPObject* Persister() const { return FPersister; }
  // Not written, still read.
  bool IsEmptyAndShouldNotBeWritten() const { return FIsEmptyAndShouldNotBeWritten; }

 private:
  std::string FStorageName;
  std::vector<std::string> FAlternativeStorageNames;
  bool FOwnsObject;
  TRootObject* FObject;
  const THPObject* FPersister;
  bool FIsEmptyAndShouldNotBeWritten;
};

// The additional objects of one read or write of one object, in the order
// of the child nodes written. The variable forms wrap the caller's variable
// in a simple-value object (owned by the item); the variable must outlive
// the list.
class TAdditionalPersistObjects {
 public:
  TAdditionalPersister& Add(const std::string& storageName, TRootObject* object,
                            bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, bool& value, bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, std::uint8_t& value,
                            bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, std::int32_t& value,
                            bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, std::int64_t& value,
                            bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, double& value, bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, TUniqueID& value,
                            bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, std::string& value,
                            bool isEmptyAndShouldNotBeWritten = false);
  // A date and time as days since 1899-12-30 (runtime::TDateTime).
  TAdditionalPersister& AddDateTime(const std::string& storageName, double& value,
                                    bool isEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& storageName, const TClassDescriptor*& value,
                            TClassToTextFunc classToText, TTextToClassFunc textToClass,
                            bool isEmptyAndShouldNotBeWritten = false);

  int Count() const { return static_cast<int>(FItems.size()); }
  TAdditionalPersister& Items(int index) const;
  // Names compared ignoring ASCII case; nullptr when none.
  TAdditionalPersister* GetByStorageName(const std::string& storageName) const;
  // Index of the removed item or -1.
  int RemoveObject(const TRootObject* object);
  // Names compared exactly; index of the removed item or -1.
  int RemoveByStorageName(const std::string& storageName);

 private:
  TAdditionalPersister& Append(std::unique_ptr<TAdditionalPersister> item);
  std::vector<std::unique_ptr<TAdditionalPersister>> FItems;
};

// The base of every persister.
class THPObject : public TAssociation {
 public:
  // Fitness for a class: 0 best, larger worse, -1 not suitable.
  int GetSupportLevel(const TClassDescriptor* aClass) const override { return -1; }
  // The node name an object is stored under.
  virtual std::string GetDefaultStorageName(TRootObject* object) const = 0;
  // Reads the object from "source" itself.
  virtual void LoadObjectDirectlyFromStorage(TRootObject* object, THierarchicStorage& source,
                                             THPReadErrorList* errors) const = 0;
  // Reads the object from the child of "parent" named by its default name.
  virtual void LoadObjectFromSubStorage(TRootObject* object, THierarchicStorage& parent,
                                        THPReadErrorList* errors) const = 0;
  // A new root of "storageClass" holding the object.
  virtual std::unique_ptr<THierarchicStorage> BuildStorageFor(TRootObject* object,
                                                              THierarchicStorageClass storageClass) const = 0;
  virtual void PersistObjectDirectlyInStorage(TRootObject* object, THierarchicStorage& target) const = 0;
  // Writes the object into a new child of "parent".
  virtual void PersistObjectInSubStorage(TRootObject* object, THierarchicStorage& parent) const = 0;
};

// The persister base with the standard road: own values (DoPersistObject /
// DoLoadObject), then the additional objects.
class THPCustomObject : public THPObject {
 public:
  // Parent steps from "aClass" up to SupportedClass, -1 when it does not
  // descend from it or either is absent.
  int GetSupportLevel(const TClassDescriptor* aClass) const override;

  void LoadObjectDirectlyFromStorage(TRootObject* object, THierarchicStorage& source,
                                     THPReadErrorList* errors) const override;
  // Raises "Expected to find substorage \"%s\" in \"%s\", but it's missing!".
  void LoadObjectFromSubStorage(TRootObject* object, THierarchicStorage& parent,
                                THPReadErrorList* errors) const override;
  std::unique_ptr<THierarchicStorage> BuildStorageFor(TRootObject* object,
                                                      THierarchicStorageClass storageClass) const override;
  void PersistObjectDirectlyInStorage(TRootObject* object, THierarchicStorage& target) const override;
  void PersistObjectInSubStorage(TRootObject* object, THierarchicStorage& parent) const override;

  virtual void GetAdditionalPersistObjects(TRootObject* object, TAdditionalPersistObjects& list) const {}
  virtual void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const {}
  virtual void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const {}
  virtual void BeforeLoadObject(TRootObject* object, THPReadErrorList* errors) const {}
  // Also runs when a step of the read fails, before the failure passes on.
  virtual void AfterLoadObject(TRootObject* object, THPReadErrorList* errors) const {}
  virtual void BeforeLoadAdditionalObject(TRootObject* object, TAdditionalPersister& item) const {}
  virtual void AfterLoadAdditionalObject(TRootObject* object, TAdditionalPersister& item) const {}
  virtual void LoadAdditionalObjects(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const;
  virtual void PersistAdditionalObjects(TRootObject* object, THierarchicStorage& storage) const;
  virtual const TClassDescriptor* SupportedClass() const { return nullptr; }
  // A child node of an additional object is missing: the object keeps its
  // value (nothing in this class).
  virtual void HandleNotFoundAdditionalObjectsSubStorageFor(TRootObject* object, TAdditionalPersister& item,
                                                            THierarchicStorage& storage,
                                                            THPReadErrorList* errors) const {}
};

// The process-wide registry of persisters (filled when the library
// initialises; only read afterwards).
class THierarchicPersisters {
 public:
  // Takes ownership. Raises "An association object of type \"%s\" has
  // already been registered" for a second persister of one class.
  static void RegisterPersister(std::unique_ptr<THPObject> persister);
  static void UnregisterPersister(const THPObject* persister);
  static void UnregisterPersister(const std::type_index& persisterClass);
  // The best persister, or nullptr.
  static const THPObject* GetPersisterFor(const TClassDescriptor* aClass);
  static const THPObject* GetPersisterFor(const TRootObject* object);

  // Reads "object" from a file or stream of "storageClass". The root is
  // named "storageName" trimmed, or the persister's default storage name
  // when that is empty. "errors" may be nullptr.
  static void LoadObject(TRootObject* object, const std::string& fileName, THierarchicStorageClass storageClass,
                         THPReadErrorList* errors, const std::string& storageName = "");
  static void LoadObject(TRootObject* object, std::istream& stream, THierarchicStorageClass storageClass,
                         THPReadErrorList* errors, const std::string& storageName = "");
  // Writes "object" into a new file (folders created) or a stream; the root
  // is always named with the persister's default storage name.
  static void PersistObject(TRootObject* object, const std::string& fileName, THierarchicStorageClass storageClass,
                            const std::string& storageName = "");
  static void PersistObject(TRootObject* object, std::ostream& stream, THierarchicStorageClass storageClass,
                            const std::string& storageName = "");

  // Frees every registered persister (the library's finalise step).
  static void Clear();
};

// The persister for an object, or "Unknown persister for object at %d".
const THPObject& RequirePersisterFor(const TRootObject* object);

}  // namespace vrk::objectmodel
