#pragma once
// Persisters of the base objects of the object model.
//
// Layout of a written object (each storage form applies its own case rules):
//  * any TVrkObject: a node named with the class's type name, with the named
//    values "ID" (the identity's text) and "Name", in that order;
//  * an object list: the same, then one child node per item in list order
//    (owning lists: the item itself; other lists: a node "ItemID" holding
//    the item's identity);
//  * an observable object: the same as a TVrkObject, then one child node per
//    stored intrinsic property (named with its clean name, holding only the
//    value), then "UserFeatures" holding the user-feature list;
//  * a parentable object: "ParentId" (the parent's identity) first, then as
//    an observable object.
// The fallback persister makes sure every object can be written.
//
// Identities read from a file are applied to the object unless another live
// object of the same register already holds them: then the object keeps its
// fresh identity and an hresError entry is recorded, so that no identity is
// ever held twice.

#include <string>
#include <vector>

#include "objectmodel/observable_object.h"
#include "objectmodel/storage/persister.h"

namespace vrk::objectmodel {

class TVrkObject;
class TVrkObjectList;

// Serves every class (fitness 2147483647), so it is chosen only when no
// other persister fits: writes "*** FALLBACK PERSISTER ***", reads nothing.
class THPVrkFallbackPersister : public THPCustomObject {
 public:
  int GetSupportLevel(const TClassDescriptor* aClass) const override;
  std::string GetDefaultStorageName(TRootObject* object) const override;
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const override;
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override;
};

class THPVrkObject : public THPCustomObject {
 public:
  const TClassDescriptor* SupportedClass() const override;
  // The type name of the object's class.
  std::string GetDefaultStorageName(TRootObject* object) const override;
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const override;
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override;

  // The named values "ID" ("{}" when the toggle "EmptyGuid" was on when the
  // persisters were registered) and "Name".
  static void PersistBaseProperties(TVrkObject& object, THierarchicStorage& storage);
  static void LoadBaseProperties(TVrkObject& object, THierarchicStorage& storage, THPReadErrorList* errors);
};

class THPVrkObjectList : public THPVrkObject {
 public:
  const TClassDescriptor* SupportedClass() const override;
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const override;
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override;
  // The class registered under the child's name, or nullptr.
  virtual const TClassDescriptor* GetItemClass(THierarchicStorage& child) const;
  // A new item of "itemClass" for "list".
  virtual TVrkOwned<TVrkObject> CreateItem(TVrkObjectList& list, const TClassDescriptor& itemClass) const;
};

class THPVrkObservableObject : public THPVrkObject {
 public:
  const TClassDescriptor* SupportedClass() const override;
  void GetAdditionalPersistObjects(TRootObject* object, TAdditionalPersistObjects& list) const override;
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const override;
  // With an error list, records hresInfo "Data for property \"%s\" not
  // found, keeping default value" for a missing property node that was not
  // left out as empty.
  void HandleNotFoundAdditionalObjectsSubStorageFor(TRootObject* object, TAdditionalPersister& item,
                                                    THierarchicStorage& storage,
                                                    THPReadErrorList* errors) const override;
  // Stored unless derived.
  virtual bool ShouldPersistProperty(const TVrkIntrinsicProperty& property) const;
  virtual bool GetLegacyNameMappings(const TVrkObservableObject& object,
                                     const std::vector<TLegacyIPNameMapping>*& mappings) const;
};

class THPVrkParentableObject : public THPVrkObservableObject {
 public:
  const TClassDescriptor* SupportedClass() const override;
  void GetAdditionalPersistObjects(TRootObject* object, TAdditionalPersistObjects& list) const override;
};

class THPVrkUserFeatureList : public THPVrkObjectList {
 public:
  const TClassDescriptor* SupportedClass() const override;
  TVrkOwned<TVrkObject> CreateItem(TVrkObjectList& list, const TClassDescriptor& itemClass) const override;
};

// Registers the fallback, object, list, observable, parentable and
// user-feature-list persisters, in that order, and reads the toggle
// "EmptyGuid" once.
void RegisterObjectPersisters();

}  // namespace vrk::objectmodel
