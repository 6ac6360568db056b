/*
 * Translates between live objects and storage nodes, with one persister per supported base class.
 * Identity and name become named values of the object's node, list items become child nodes, and
 * observable objects hand over their properties and user features as additional objects with
 * storage names of their own. The derived persisters here call the inherited load or save step
 * first and then add their part. RegisterObjectPersisters must have run before these persisters
 * can be looked up, and it also sets the flag that suppresses identities on writing.
 */
#include "objectmodel/storage/object_persisters.h"

#include <climits>

#include "objectmodel/class_registry.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/storage/storage_text.h"
#include "objectmodel/user_feature.h"
#include "objectmodel/vrk_object.h"
#include "runtime/translation.h"

namespace vrk::objectmodel {

namespace st = storage_text;

namespace {

// Affects writing only; LoadBaseProperties accepts "{}" whatever the flag says.
bool gEmptyGuid = false;

template <class T>
T& AsObject(TRootObject* object, const char* persister) {
  // The cast of a null object gives null as well, so that case also takes the error path and no
  // null reference is formed.
  T* typed = dynamic_cast<T*>(object);
  if (typed == nullptr)
    throw EStorageError(std::string(persister) + " cannot persist an object of class " +
                        (PersistableClassOf(object) ? PersistableClassOf(object)->ClassName() : std::string("<nil>")));
  return *typed;
}

// The translated text with its one "%s" replaced.
std::string TranslatedWithName(const char* text, const std::string& argument) {
  std::string translated = runtime::TranslateUiText(text);
  const std::size_t at = translated.find("%s");
  // Only the first "%s" is filled in. A translation without one is used as it stands, and the
  // argument is then not shown.
  if (at != std::string::npos) translated.replace(at, 2, argument);
  return translated;
}

}  // namespace

// ---- Fallback -----------------------------------------------------------------

int THPVrkFallbackPersister::GetSupportLevel(const TClassDescriptor*) const { return INT_MAX; }

std::string THPVrkFallbackPersister::GetDefaultStorageName(TRootObject* object) const {
  const TClassDescriptor* aClass = PersistableClassOf(object);
  return aClass != nullptr ? aClass->ClassName() : std::string("NONE");
}

void THPVrkFallbackPersister::DoLoadObject(TRootObject*, THierarchicStorage&, THPReadErrorList*) const {}

// Leaves a visible text in the node in place of the object's data; DoLoadObject above reads
// nothing back.
void THPVrkFallbackPersister::DoPersistObject(TRootObject*, THierarchicStorage& storage) const {
  storage.SetValueAsString("*** FALLBACK PERSISTER ***");
}

// ---- TVrkObject ---------------------------------------------------------------

const TClassDescriptor* THPVrkObject::SupportedClass() const { return &TVrkObject::StaticClass(); }

// Uses the type name, where the fallback uses the class name: THPVrkObjectList::GetItemClass finds
// an item's class by taking its node's name as a type name.
std::string THPVrkObject::GetDefaultStorageName(TRootObject* object) const {
  const TClassDescriptor* aClass = PersistableClassOf(object);
  return aClass != nullptr ? aClass->TypeName() : std::string("NONE");
}

void THPVrkObject::PersistBaseProperties(TVrkObject& object, THierarchicStorage& storage) {
  storage.SetNamedValue("ID", gEmptyGuid ? std::string("{}") : object.UniqueID().AsText());
  storage.SetNamedValue("Name", object.Name());
}

// Leaves the object's own identity and name in place where the storage has none to offer. Errors
// may be null; an identity conflict is then resolved the same way but not reported.
void THPVrkObject::LoadBaseProperties(TVrkObject& object, THierarchicStorage& storage, THPReadErrorList* errors) {
  const std::string idText = storage.GetNamedValue("ID", "");
  // "{}" is what files written with the toggle "EmptyGuid" hold: no identity.
  if (!idText.empty() && idText != "{}") {
    const TUniqueID id = TUniqueID::FromText(idText);
    // An identity that is empty or already the object's own needs no change and no lookup.
    if (!id.IsEmpty() && id != object.UniqueID()) {
      void* holder = object.DefaultUIDRegister().Get(id);
      // The register returns an untyped pointer, so both sides are compared as void*. Finding the
      // object itself under the identity is no conflict.
      if (holder != nullptr && holder != static_cast<void*>(&object)) {
        // Applying it would leave two live objects under one identity.
        if (errors != nullptr)
          errors->AddError(
              hresError,
              TranslatedWithName("Identity %s is already held by another object; a new identity was kept", idText),
              object.GetDescriptiveCaption(), &object);
      } else {
        object.SetUniqueID(id);
      }
    }
  }
  const std::string name = storage.GetNamedValue("Name", "");
  // An empty stored name reads the same as a missing one, so loading never clears a name.
  if (!name.empty()) object.SetName(name);
}

void THPVrkObject::DoPersistObject(TRootObject* object, THierarchicStorage& storage) const {
  PersistBaseProperties(AsObject<TVrkObject>(object, "THPVrkObject"), storage);
}

void THPVrkObject::DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const {
  LoadBaseProperties(AsObject<TVrkObject>(object, "THPVrkObject"), storage, errors);
}

// ---- Object lists -------------------------------------------------------------

const TClassDescriptor* THPVrkObjectList::SupportedClass() const { return &TVrkObjectList::StaticClass(); }

void THPVrkObjectList::DoPersistObject(TRootObject* object, THierarchicStorage& storage) const {
  // Writes the list's own identity and name into the same node that then receives the items.
  THPVrkObject::DoPersistObject(object, storage);
  auto& list = AsObject<TVrkObjectList>(object, "THPVrkObjectList");
  for (TVrkObject* item : list.Items()) {
    // An owning list stores its items in full, any other list only their identities under
    // "ItemID". A null item has no identity to write, so it takes the first branch in both kinds
    // of list.
    if (list.OwnsObjects() || item == nullptr)
      RequirePersisterFor(item).PersistObjectInSubStorage(item, storage);
    else
      storage.AddChild("ItemID")->SetValueAsString(item->UniqueID().AsText());
  }
}

const TClassDescriptor* THPVrkObjectList::GetItemClass(THierarchicStorage& child) const {
  // A null result means an unknown type, which DoLoadObject turns into an exception or a warning.
  // The name may arrive in lower case, as THSJSON writes it that way.
  return TVrkObjectClassRegistry().GetClassByTypeName(child.Name());
}

TVrkOwned<TVrkObject> THPVrkObjectList::CreateItem(TVrkObjectList& list, const TClassDescriptor& itemClass) const {
  return itemClass.Create(list.ObjectManager());
}

void THPVrkObjectList::DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const {
  THPVrkObject::DoLoadObject(object, storage, errors);
  auto& list = AsObject<TVrkObjectList>(object, "THPVrkObjectList");
  // Items already in the list are dropped, so loading twice does not double them.
  list.Clear();
  const int count = storage.ChildCount();
  for (int i = 0; i < count; ++i) {
    THierarchicStorage& child = *storage.GetChildByIndex(i);
    if (list.OwnsObjects()) {
      const TClassDescriptor* itemClass = GetItemClass(child);
      // Without an error list an unknown type ends the load. With one it becomes a warning and the
      // item is left out, so later items move up: children A, X, B with X unknown give the list A,
      // B.
      if (itemClass == nullptr) {
        if (errors == nullptr)
          throw EStorageError("Unknown object type in " + storage.Name() + ": " + child.Name() +
                              ". Perhaps the class was not registered or the appropriate unit was not included in "
                              "the executable?");
        errors->AddError(hresWarning, TranslatedWithName("Encountered unknown object type: %s.", child.Name()),
                         list.Name(), nullptr);
        continue;
      }
      // Held by the owning pointer until the list takes it over: if the persister lookup or the
      // load raises, the unfinished item is not leaked.
      TVrkOwned<TVrkObject> item = CreateItem(list, *itemClass);
      const THPObject* persister = THierarchicPersisters::GetPersisterFor(itemClass);
      // Unlike an unknown type, a known class without a persister raises even when there is an
      // error list.
      if (persister == nullptr)
        throw EStorageError("Unknown persister for object at " +
                            std::to_string(reinterpret_cast<std::uintptr_t>(item.get())));
      persister->LoadObjectDirectlyFromStorage(item.get(), child, errors);
      // The list owns its objects in this branch, so ownership passes to it here, after the item
      // has been loaded completely.
      list.Add(item.release());
    } else {
      // Identities are resolved at once, not later, so the objects referred to must already be in
      // the register when the list is loaded.
      const TUniqueID id = TUniqueID::FromText(child.GetValueAsString(""));
      // The cast from void* is valid only if the register was given TVrkObject pointers, which the
      // comparison in LoadBaseProperties relies on too.
      list.Add(static_cast<TVrkObject*>(list.DefaultUIDRegister().Get(id)));
    }
  }
}

// ---- Observable objects -------------------------------------------------------

const TClassDescriptor* THPVrkObservableObject::SupportedClass() const { return &TVrkObservableObject::StaticClass(); }

// Derived properties are left out of the collected objects altogether, so they get no storage name
// and no "not found" message.
bool THPVrkObservableObject::ShouldPersistProperty(const TVrkIntrinsicProperty& property) const {
  return !property.IsDerived();
}

bool THPVrkObservableObject::GetLegacyNameMappings(const TVrkObservableObject& object,
                                                   const std::vector<TLegacyIPNameMapping>*& mappings) const {
  mappings = TVrkObservableObject::FindLegacyNameMappings(object.ClassType());
  // Callers may follow the mappings pointer only after a true result, since it can be null
  // otherwise.
  return mappings != nullptr && !mappings->empty();
}

void THPVrkObservableObject::GetAdditionalPersistObjects(TRootObject* object, TAdditionalPersistObjects& list) const {
  auto& observable = AsObject<TVrkObservableObject>(object, "THPVrkObservableObject");
  const std::vector<TLegacyIPNameMapping>* mappings = nullptr;
  const bool hasMappings = GetLegacyNameMappings(observable, mappings);
  const int count = observable.IntrinsicPropertiesCount();
  for (int i = 0; i < count; ++i) {
    TVrkIntrinsicProperty* property = observable.GetIntrinsicProperty(i);
    if (property == nullptr || !ShouldPersistProperty(*property)) continue;
    // The clean name is both the storage name and the key for the legacy mappings below.
    const std::string cleanName = property->CleanName();
    TAdditionalPersister& item = list.Add(cleanName, property, property->IsEmpty());
    if (hasMappings)
      for (const TLegacyIPNameMapping& mapping : *mappings)
        if (st::SameTextAscii(mapping.NewName, cleanName)) item.AddAlternativeStorageName(mapping.OldName);
  }
  TVrkUserFeatureList* features = observable.GetUserFeatureList();
  // The null test comes first, so Count() is not called on a missing list; such a list is entered
  // as empty.
  list.Add("UserFeatures", features, features == nullptr || features->Count() == 0);
}

void THPVrkObservableObject::DoLoadObject(TRootObject* object, THierarchicStorage& storage,
                                          THPReadErrorList* errors) const {
  THPVrkObject::DoLoadObject(object, storage, errors);
  auto& observable = AsObject<TVrkObservableObject>(object, "THPVrkObservableObject");
  const int count = observable.UserFeaturesCount();
  for (int i = 0; i < count; ++i) {
    // Ties features that point to another parent, or to none, to this object. Those already
    // attached are left alone, which saves a needless SetParent.
    TVrkUserFeature* feature = observable.GetUserFeature(i);
    if (feature != nullptr && feature->GetParent() != &observable) feature->SetParent(&observable);
  }
}

void THPVrkObservableObject::HandleNotFoundAdditionalObjectsSubStorageFor(TRootObject* object,
                                                                          TAdditionalPersister& item,
                                                                          THierarchicStorage&,
                                                                          THPReadErrorList* errors) const {
  // An empty item that is not meant to be written is expected to be missing, so its absence is not
  // worth a message.
  if (errors == nullptr || item.IsEmptyAndShouldNotBeWritten()) return;
  // Only intrinsic properties are reported. A missing "UserFeatures" node, for example, fails this
  // cast and passes without a message.
  auto* property = dynamic_cast<TVrkIntrinsicProperty*>(item.TargetObject());
  if (property == nullptr) return;
  auto& observable = AsObject<TVrkObservableObject>(object, "THPVrkObservableObject");
  errors->AddError(hresInfo,
                   TranslatedWithName("Data for property \"%s\" not found, keeping default value", property->GetName()),
                   observable.GetDescriptiveCaption(), property);
}

// ---- Parentable objects and user features --------------------------------------

const TClassDescriptor* THPVrkParentableObject::SupportedClass() const { return &TVrkParentableObject::StaticClass(); }

void THPVrkParentableObject::GetAdditionalPersistObjects(TRootObject* object, TAdditionalPersistObjects& list) const {
  auto& parentable = AsObject<TVrkParentableObject>(object, "THPVrkParentableObject");
  // The parent link is the object's own identity field: reading stores into
  // it directly, without an undo step, as the link is part of the object's
  // loaded state.
  list.Add("ParentId", const_cast<TUniqueID&>(parentable.ParentID()), false);
  // The inherited properties and user features follow after the parent link. The false above
  // enters the link as not empty, even when the identity in it is.
  THPVrkObservableObject::GetAdditionalPersistObjects(object, list);
}

const TClassDescriptor* THPVrkUserFeatureList::SupportedClass() const { return &TVrkUserFeatureList::StaticClass(); }

TVrkOwned<TVrkObject> THPVrkUserFeatureList::CreateItem(TVrkObjectList& list, const TClassDescriptor& itemClass) const {
  auto& features = AsObject<TVrkUserFeatureList>(&list, "THPVrkUserFeatureList");
  // The class was chosen by a node name from the storage, which can name any registered class. It
  // is checked before an object is created, so nothing else gets into a feature list.
  if (!itemClass.InheritsFrom(&TVrkUserFeature::StaticClass()))
    throw EStorageError("The class " + itemClass.ClassName() + " is no user feature and cannot be read into " +
                        features.Name());
  // The feature is created for the object that holds the list, not for the list itself.
  TVrkOwned<TVrkUserFeature> feature = TVrkUserFeature::CreateFeature(itemClass, features.Parent());
  // Changes only the pointer type: ownership is released from one holder straight into the other.
  return TVrkOwned<TVrkObject>(feature.release());
}

void RegisterObjectPersisters() {
  // Read once at registration; changing the setting later has no effect until this function runs
  // again.
  gEmptyGuid = HiddenSettingEnabled("EmptyGuid");
  THierarchicPersisters::RegisterPersister(std::make_unique<THPVrkFallbackPersister>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPVrkObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPVrkObjectList>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPVrkObservableObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPVrkParentableObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPVrkUserFeatureList>());
}

}  // namespace vrk::objectmodel
