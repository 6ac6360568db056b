#include "objectmodel/user_feature.h"

#include <map>

#include "objectmodel/object_manager.h"

namespace vrk::objectmodel {

namespace {

struct TFeatureClassHooks {
  std::map<const TClassDescriptor*, TVrkUserFeature::TCanBeAppliedTo> CanBeAppliedTo;
  std::map<const TClassDescriptor*, bool> AllowCopyFailure;
};

TFeatureClassHooks& FeatureClassHooks() {
  static TFeatureClassHooks hooks;
  return hooks;
}

}  // namespace

// --- TVrkParentableObject ---

TVrkParentableObject::TVrkParentableObject(TVrkObjectManager* objectManager, TVrkObservableObject* parent)
    : TVrkObservableObject(objectManager), FParentID(TVrkObject::GetGUIDOrEmptyGUID(parent)) {}

void TVrkParentableObject::AssignContents(const TVrkObject& source) {
  TVrkObservableObject::AssignContents(source);
  if (const auto* parentable = dynamic_cast<const TVrkParentableObject*>(&source)) CopyParentFrom(*parentable);
}

void TVrkParentableObject::AfterConstruction() {
  TVrkObservableObject::AfterConstruction();
  ApplyParentNamePrefix();
}

void TVrkParentableObject::ApplyParentNamePrefix() {
  const std::string prefix = TParentableObjectHelper::GetParentGeneratorName(this);
  if (prefix.empty() || GetName().rfind(prefix, 0) == 0) return;
  TLockGuard lock(*this);
  SetNameBasedOnString(prefix + "_" + GetObjectTypeName() + "_1");
}

TVrkObservableObject* TVrkParentableObject::GetParent() const {
  if (FParentID.IsEmpty()) return nullptr;
  auto* object = static_cast<TVrkObject*>(DefaultUIDRegister().Get(FParentID));
  return CheckedCast<TVrkObservableObject>(object);
}

void TVrkParentableObject::SetParent(TVrkObservableObject* value) {
  InUndoSnapshot(*this, std::string(), [&] { FParentID = TVrkObject::GetGUIDOrEmptyGUID(value); });
}

void TVrkParentableObject::CopyParentFrom(const TVrkParentableObject& source) {
  // The link is copied as the GUID: a revert copy may live under another
  // register than the live object, so resolving the parent there could fail.
  InUndoSnapshot(*this, std::string(), [&] { FParentID = source.FParentID; });
}

// --- TVrkUserFeature ---

TVrkUserFeature::TVrkUserFeature(TVrkObjectManager* objectManager, TVrkObservableObject* parent)
    : TVrkParentableObject(objectManager, parent) {}

bool TVrkUserFeature::CanModify(std::string& errorText) const {
  if (!TVrkParentableObject::CanModify(errorText)) return false;
  if (TVrkObservableObject* parent = GetParent()) return parent->AllowModification(errorText);
  return true;
}

void TVrkUserFeature::AssignContents(const TVrkObject& source) {
  const TUniqueID parent = ParentID();
  try {
    TVrkParentableObject::AssignContents(source);
  } catch (...) {
    SetParentIDField(parent);
    throw;
  }
  SetParentIDField(parent);
}

void TVrkUserFeature::SubObjectChanged(TRootObject* subObject) {
  if (TVrkObservableObject* parent = GetParent()) parent->UserFeatureChanged(this);
  TVrkParentableObject::SubObjectChanged(subObject);
}

bool TVrkUserFeature::CanBeAppliedTo(const TClassDescriptor& featureClass, const TVrkObservableObject& object,
                                     TVrkUserFeature*& conflictingFeature) {
  conflictingFeature = nullptr;
  auto& hooks = FeatureClassHooks().CanBeAppliedTo;
  for (const TClassDescriptor* c = &featureClass; c != nullptr; c = c->Parent()) {
    auto it = hooks.find(c);
    if (it != hooks.end()) return it->second(object, conflictingFeature);
  }
  if (object.CountFeaturesOfType(featureClass, true) == 0) return true;
  conflictingFeature = object.GetFirstFeatureOfType(featureClass, true, 0);
  return false;
}

void TVrkUserFeature::SetCanBeAppliedTo(const TClassDescriptor& featureClass, TCanBeAppliedTo hook) {
  FeatureClassHooks().CanBeAppliedTo[&featureClass] = std::move(hook);
}

bool TVrkUserFeature::AllowCopyFailure(const TClassDescriptor& featureClass) {
  auto& hooks = FeatureClassHooks().AllowCopyFailure;
  for (const TClassDescriptor* c = &featureClass; c != nullptr; c = c->Parent()) {
    auto it = hooks.find(c);
    if (it != hooks.end()) return it->second;
  }
  return false;
}

void TVrkUserFeature::SetAllowCopyFailure(const TClassDescriptor& featureClass, bool value) {
  FeatureClassHooks().AllowCopyFailure[&featureClass] = value;
}

TVrkOwned<TVrkUserFeature> TVrkUserFeature::CreateFeature(const TClassDescriptor& featureClass,
                                                          TVrkObservableObject* parent) {
  TVrkOwned<TVrkObject> object = featureClass.Create(parent != nullptr ? parent->GetObjectManager() : nullptr);
  auto* feature = dynamic_cast<TVrkUserFeature*>(object.get());
  if (feature == nullptr) {
    throw EInvalidCast(VrkFormat("The class %s is not a user feature class", featureClass.ClassName().c_str()));
  }
  object.release();
  TVrkOwned<TVrkUserFeature> result(feature);
  result->SetParentIDField(TVrkObject::GetGUIDOrEmptyGUID(parent));
  result->ApplyParentNamePrefix();
  return result;
}

void TVrkUserFeature::ClearClassHooks() {
  FeatureClassHooks().CanBeAppliedTo.clear();
  FeatureClassHooks().AllowCopyFailure.clear();
}

// --- TVrkUserFeatureList ---

TVrkUserFeatureList::TVrkUserFeatureList(TVrkObjectManager* objectManager, TVrkObservableObject* parent,
                                         bool ownsObjects)
    : TVrkObservableObjectList(objectManager, ownsObjects), FParent(parent) {}

void TVrkUserFeatureList::NotifyChange() {
  if (FParent != nullptr) FParent->IntrinsicPropertyChanged(nullptr);
  TVrkObservableObjectList::NotifyChange();
}

bool TVrkUserFeatureList::IsSameFeatureType(const TClassDescriptor& aClass, bool orSubClass,
                                            const TVrkUserFeature* feature) {
  if (feature == nullptr) return false;
  if (&feature->ClassType() == &aClass) return true;
  return orSubClass && feature->ClassType().InheritsFrom(&aClass);
}

int TVrkUserFeatureList::CountFeaturesOfType(const TClassDescriptor& aClass, bool orSubclass) const {
  int count = 0;
  for (TVrkObject* item : Items()) {
    if (IsSameFeatureType(aClass, orSubclass, dynamic_cast<TVrkUserFeature*>(item))) ++count;
  }
  return count;
}

TVrkUserFeature* TVrkUserFeatureList::GetFirstFeatureOfType(const TClassDescriptor& aClass, bool orSubclass,
                                                            int startAtPos) const {
  for (int i = startAtPos < 0 ? 0 : startAtPos; i < Count(); ++i) {
    auto* feature = dynamic_cast<TVrkUserFeature*>(Items()[i]);
    if (IsSameFeatureType(aClass, orSubclass, feature)) return feature;
  }
  return nullptr;
}

// --- helpers ---

std::string TParentableObjectHelper::GetParentGeneratorName(TVrkObject* object) {
  if (object == nullptr) return std::string();
  TVrkObservableObject* generator = GetParentSupportingInterface<IParentNameGenerator>(object);
  return generator != nullptr ? dynamic_cast<IParentNameGenerator*>(generator)->ParentNamePrefix() : std::string();
}

TVrkParentableObject* TParentableObjectHelper::GetParentableObjectFromObject(TVrkObject* object) {
  if (auto* feature = dynamic_cast<TVrkUserFeature*>(object))
    return GetParentableObjectFromObject(feature->GetParent());
  return dynamic_cast<TVrkParentableObject*>(object);
}

}  // namespace vrk::objectmodel
