/*
 * Maps centre lines, their criteria, their ID lists and their infos to nodes of a hierarchic
 * storage and back. The persisters of observable objects let the base class list what to store and
 * then add the lists the object holds; when such a list has no node under its name on reading, a
 * fallback finds the node by identity. The persisters of simple lists write one child per entry
 * and read the children by position. They have no fields of their own, and each names the class it
 * serves through SupportedClass.
 */
#include "results/centerlines/center_line_persisters.h"

#include <charconv>
#include <typeindex>

#include "objectmodel/storage/persister.h"
#include "results/centerlines/center_line_criteria.h"

namespace vrk::results {

using objectmodel::THierarchicStorage;
using objectmodel::TRootObject;

namespace {

// The child of "storage" whose named value "ID" is "idText"; null when none
// (or for an empty identity).
THierarchicStorage* ChildWithIdentity(THierarchicStorage& storage, const std::string& idText) {
  // Without this test an empty text would match the first child that has no "ID", because the
  // lookup below falls back to an empty text too.
  if (idText.empty() || idText == "{}") return nullptr;
  for (int i = 0; i < storage.ChildCount(); ++i) {
    THierarchicStorage* child = storage.GetChildByIndex(i);
    if (child->GetNamedValue("ID", "") == idText) return child;
  }
  return nullptr;
}

// A null node leaves the target as it is and records no error, so a lookup result can be passed in
// unchecked.
void LoadFrom(objectmodel::TAdditionalPersister& item, THierarchicStorage* node,
              objectmodel::THPReadErrorList* errors) {
  if (node != nullptr) item.Persister()->LoadObjectDirectlyFromStorage(item.TargetObject(), *node, errors);
}

// A missing child and a child with an empty value both give an empty text; callers cannot tell
// them apart.
std::string GuidChildText(THierarchicStorage& storage, const char* name) {
  THierarchicStorage* child = storage.GetChildByName(name);
  return child != nullptr ? child->GetValueAsString("") : std::string();
}

// Text that cannot be read becomes the empty identity instead of an exception, so one damaged GUID
// does not stop the loading of the infos. The caller decides what an empty identity means.
objectmodel::TUniqueID GuidFromText(const std::string& text) {
  try {
    return text.empty() ? objectmodel::TUniqueID{} : objectmodel::TUniqueID::FromText(text);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// ---- centre lines ----

const objectmodel::TClassDescriptor* THPCenterLine::SupportedClass() const { return &TCenterLine::StaticClass(); }

void THPCenterLine::GetAdditionalPersistObjects(TRootObject* object,
                                                objectmodel::TAdditionalPersistObjects& list) const {
  THPVrkObservableObject::GetAdditionalPersistObjects(object, list);
  auto& line = dynamic_cast<TCenterLine&>(*object);
  // The reference to the point list lives in the line, not in the
  // property, which therefore counts as empty: written all the same, it
  // names the list's identity for reading.
  if (objectmodel::TVrkIntrinsicProperty* points = line.GetIntrinsicPropertyByName("Points")) {
    // Takes out what the base class may have listed under this name, so that the entry added next
    // is the only one.
    list.RemoveByStorageName(points->CleanName());
    list.Add(points->CleanName(), points, false);
  }
  // The list itself is a second entry under its own name, beside the "Points" reference that
  // carries its identity.
  list.Add(line.ObservablePoints().Name(), &line.ObservablePoints());
}

// Finds the point list through the stored reference: if the child "Points" holds {A}, the child
// whose "ID" is {A} is loaded, whatever its name. When there is no such child the list stays as it
// was and no error is recorded.
void THPCenterLine::HandleNotFoundAdditionalObjectsSubStorageFor(TRootObject* object,
                                                                 objectmodel::TAdditionalPersister& item,
                                                                 THierarchicStorage& storage,
                                                                 objectmodel::THPReadErrorList* errors) const {
  auto& line = dynamic_cast<TCenterLine&>(*object);
  // Compared by address: only the line's own point list is handled here, other items go to the
  // base class.
  if (item.TargetObject() == &line.ObservablePoints()) {
    LoadFrom(item, ChildWithIdentity(storage, GuidChildText(storage, "Points")), errors);
    return;
  }
  THPVrkObservableObject::HandleNotFoundAdditionalObjectsSubStorageFor(object, item, storage, errors);
}

// ---- criteria ----

const objectmodel::TClassDescriptor* THPCenterLineCriteriaObject::SupportedClass() const {
  return &TCenterLineCriteriaObject::StaticClass();
}

void THPCenterLineCriteriaObject::GetAdditionalPersistObjects(TRootObject* object,
                                                              objectmodel::TAdditionalPersistObjects& list) const {
  THPVrkObservableObject::GetAdditionalPersistObjects(object, list);
  auto& criteria = dynamic_cast<TCenterLineCriteriaObject&>(*object);
  // Both names are fixed, so these lists need no lookup by identity. The second replaces the
  // general default name "UniqueIDList" of its persister.
  list.Add("ClustersIDsList", &criteria.ClustersIDsStore());
  list.Add("MaterialsIDsList", &criteria.MaterialsIDsStore());
}

const objectmodel::TClassDescriptor* THPCenterLineCriteriaObjects::SupportedClass() const {
  return &TCenterLineCriteriaObjects::StaticClass();
}

void THPCenterLineCriteriaObjects::GetAdditionalPersistObjects(TRootObject* object,
                                                               objectmodel::TAdditionalPersistObjects& list) const {
  THPVrkObservableObject::GetAdditionalPersistObjects(object, list);
  auto& collection = dynamic_cast<TCenterLineCriteriaObjects&>(*object);
  // The name is taken from the list at the time of the call, so it may differ from the one in the
  // file; the fallback below covers that case.
  list.Add(collection.CriteriaObjects().Name(), &collection.CriteriaObjects());
}

// Unlike a centre line, the collection has no stored reference to its list, so the node is picked
// by exclusion.
void THPCenterLineCriteriaObjects::HandleNotFoundAdditionalObjectsSubStorageFor(
    TRootObject* object, objectmodel::TAdditionalPersister& item, THierarchicStorage& storage,
    objectmodel::THPReadErrorList* errors) const {
  auto& collection = dynamic_cast<TCenterLineCriteriaObjects&>(*object);
  if (item.TargetObject() != &collection.CriteriaObjects()) {
    THPVrkObservableObject::HandleNotFoundAdditionalObjectsSubStorageFor(object, item, storage, errors);
    return;
  }
  // The list is the one child with an identity besides the user features.
  for (int i = 0; i < storage.ChildCount(); ++i) {
    THierarchicStorage* child = storage.GetChildByIndex(i);
    // Rests on the node order and on no other child having an "ID". Anything new stored here with
    // an identity must be excluded as "UserFeatures" is, or it could be loaded as the criteria
    // list.
    if (child->GetNamedValue("ID", "").empty() || child->Name() == "UserFeatures") continue;
    LoadFrom(item, child, errors);
    return;
  }
}

void THPCenterLineCriteriaObjects::AfterLoadObject(TRootObject* object, objectmodel::THPReadErrorList* errors) const {
  THPVrkObservableObject::AfterLoadObject(object, errors);
  auto& collection = dynamic_cast<TCenterLineCriteriaObjects&>(*object);
  // Setting the model to its present value is not idle: it hands the model on to the criteria
  // objects just read. It therefore has to come after the list is loaded.
  collection.SetDataModel(collection.DataModel());
}

// ---- ID lists ----

const objectmodel::TClassDescriptor* THPClusterIDsList::SupportedClass() const {
  return &TClustersIDsStore::StaticClass();
}

// The children all share one name; order and repeated IDs are kept, as reading goes by position.
void THPClusterIDsList::DoPersistObject(TRootObject* object, THierarchicStorage& storage) const {
  for (const std::int32_t id : dynamic_cast<TClustersIDsStore&>(*object).List())
    storage.AddChild("ClustersID")->SetValueAsString(std::to_string(id));
}

void THPClusterIDsList::DoLoadObject(TRootObject* object, THierarchicStorage& storage,
                                     objectmodel::THPReadErrorList* errors) const {
  TClustersIDsList& list = dynamic_cast<TClustersIDsStore&>(*object).List();
  // Loading replaces the former contents instead of adding to them.
  list.clear();
  list.reserve(static_cast<std::size_t>(storage.ChildCount()));
  for (int i = 0; i < storage.ChildCount(); ++i) {
    THierarchicStorage* child = storage.GetChildByIndex(i);
    const std::string text = child->GetValueAsString("");
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and is refused, as are " 12", "+12"
    // and "3000000000", which exceeds 32 bits.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
      if (errors != nullptr)
        errors->AddError(objectmodel::hresError, "Cannot convert string to integer", child->Name(), object);
      // A refused entry leaves no gap, so the IDs after it move up by one position. Without an
      // error list it is skipped silently.
      continue;
    }
    list.push_back(value);
  }
}

const objectmodel::TClassDescriptor* THPUniqueIDList::SupportedClass() const {
  return &TUniqueIDListStore::StaticClass();
}

// These "ID" entries are child nodes, not the named value "ID" by which ChildWithIdentity
// recognises a node.
void THPUniqueIDList::DoPersistObject(TRootObject* object, THierarchicStorage& storage) const {
  for (const objectmodel::TUniqueID& id : dynamic_cast<TUniqueIDListStore&>(*object).List().Items())
    storage.AddChild("ID")->SetValueAsString(id.AsText());
}

void THPUniqueIDList::DoLoadObject(TRootObject* object, THierarchicStorage& storage,
                                   objectmodel::THPReadErrorList* errors) const {
  objectmodel::TUniqueIDList& list = dynamic_cast<TUniqueIDListStore&>(*object).List();
  list.Clear();
  for (int i = 0; i < storage.ChildCount(); ++i) {
    THierarchicStorage* child = storage.GetChildByIndex(i);
    // The try block stands inside the loop so that an unreadable GUID costs only its own entry;
    // the remaining children are still read.
    try {
      list.Add(objectmodel::TUniqueID::FromText(child->GetValueAsString("")));
    } catch (const std::exception& error) {
      if (errors != nullptr) errors->AddError(objectmodel::hresError, error.what(), child->Name(), object);
    }
  }
}

// ---- infos ----

const objectmodel::TClassDescriptor* THPCenterLinesInfos::SupportedClass() const {
  return &TCenterLinesInfosStore::StaticClass();
}

void THPCenterLinesInfos::DoPersistObject(TRootObject* object, THierarchicStorage& storage) const {
  // The key of an entry is written as a child like the other values, since reading needs it to
  // file the entry again.
  for (const auto& [id, info] : dynamic_cast<TCenterLinesInfosStore&>(*object).Infos()) {
    THierarchicStorage* node = storage.AddChild("CenterLineInfo");
    node->AddChild("CenterLineUID")->SetValueAsString(id.AsText());
    node->AddChild("PhaseID")->SetValueAsInt32(info.PhaseID);
    node->AddChild("CriteriaUID")->SetValueAsString(info.CriteriaID.AsText());
  }
}

// The error list is left unnamed because nothing is reported here: unreadable entries are skipped
// or filled with defaults.
void THPCenterLinesInfos::DoLoadObject(TRootObject* object, THierarchicStorage& storage,
                                       objectmodel::THPReadErrorList*) const {
  TCenterLinesInfos& infos = dynamic_cast<TCenterLinesInfosStore&>(*object).Infos();
  for (int i = 0; i < storage.ChildCount(); ++i) {
    THierarchicStorage* node = storage.GetChildByIndex(i);
    const objectmodel::TUniqueID id = GuidFromText(GuidChildText(*node, "CenterLineUID"));
    // Without a centre line's identity there is no key to file the entry under. This covers a
    // missing child, an empty text and a malformed one.
    if (id.IsEmpty()) continue;
    TCenterLineInfo info;
    // A missing "PhaseID" leaves the default of TCenterLineInfo, whereas a present node is read
    // with 0 as its fallback.
    if (THierarchicStorage* phase = node->GetChildByName("PhaseID")) info.PhaseID = phase->GetValueAsInt32(0);
    // An unreadable criteria identity becomes empty, but the entry is kept, unlike one without a
    // centre line.
    info.CriteriaID = GuidFromText(GuidChildText(*node, "CriteriaUID"));
    infos.SetCenterLineInfo(id, info);
  }
}

namespace {
template <class T>
void RegisterOne() {
  // The registry takes over ownership of the new persister through the unique_ptr, so T needs a
  // default constructor.
  objectmodel::THierarchicPersisters::RegisterPersister(std::make_unique<T>());
}
template <class T>
void UnregisterOne() {
  // Removal goes by the persister's own type, not by the class it serves, so T must be the very
  // type that was registered.
  objectmodel::THierarchicPersisters::UnregisterPersister(std::type_index(typeid(T)));
}
}  // namespace

// A new persister has to be added both here and in UnregisterCenterLinePersisters.
void RegisterCenterLinePersisters() {
  RegisterOne<THPCenterLine>();
  RegisterOne<THPCenterLinesInfos>();
  RegisterOne<THPCenterLineCriteriaObject>();
  RegisterOne<THPCenterLineCriteriaObjects>();
  RegisterOne<THPClusterIDsList>();
  RegisterOne<THPUniqueIDList>();
}

// Removes the same six types in the reverse order of their registration.
void UnregisterCenterLinePersisters() {
  UnregisterOne<THPUniqueIDList>();
  UnregisterOne<THPClusterIDsList>();
  UnregisterOne<THPCenterLineCriteriaObjects>();
  UnregisterOne<THPCenterLineCriteriaObject>();
  UnregisterOne<THPCenterLinesInfos>();
  UnregisterOne<THPCenterLine>();
}

}  // namespace vrk::results
