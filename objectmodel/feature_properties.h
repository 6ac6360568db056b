#pragma once
// Two read-only derived views of the object-reference kind: the parent of a
// parentable object ("Parent") and the user-feature list of an observable
// object ("UserFeatures"). Both compute their value from the owner, are
// derived and read-only, record nothing for undo, and ignore writes.

#include "objectmodel/object_property.h"

namespace vrk::objectmodel {

// The owner's parent when the owner is a TVrkParentableObject, else nil.
class TIPParent : public TIPVrkObject {
  VRK_CLASS(TIPParent, .typeName = "Object")
 public:
  using TIPVrkObject::TIPVrkObject;
  TVrkObject* GetValue() const override;
  void SetValue(TVrkObject* value) override {}
  bool GetIsDerived() const override { return true; }
  bool GetReadOnly() const override { return true; }
  bool GetRevertEnabled() const override { return false; }
  TVrkObject* GetReferencedObject() const override { return GetValue(); }
};

// The owner's user-feature list; nil without owner or list.
class TIPVrkObservableUserFeaturesList : public TIPVrkObject {
  VRK_CLASS(TIPVrkObservableUserFeaturesList, .typeName = "Object")
 public:
  using TIPVrkObject::TIPVrkObject;
  TVrkObject* GetValue() const override;
  void SetValue(TVrkObject* value) override {}
  bool GetIsDerived() const override { return true; }
  bool GetReadOnly() const override { return true; }
  bool GetRevertEnabled() const override { return false; }
  TVrkObject* GetReferencedObject() const override { return GetValue(); }
};

}  // namespace vrk::objectmodel
