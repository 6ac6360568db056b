#pragma once
// The object-reference property kind: a reference to a model object kept by
// its GUID, so that it survives undo, redo and reloading. The referenced
// object is looked up in the identity register of the property's owner (the
// process-wide register without owner) on every read.
//
// The declaration's associated class is the expected class; AllowSubclass of
// the declaration lets derived classes through as well. Follows the value
// contract of property_kinds.h.

#include "objectmodel/property_kinds.h"

namespace vrk::objectmodel {

class TIPVrkObject : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPVrkObject, .typeName = "Object")
 public:
  TIPVrkObject(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration) {}

  // The registered object of the stored GUID; nil when none is registered
  // under it or when it is freed or being destroyed.
  virtual TVrkObject* GetValue() const;
  // Raises EIntrinsicPropertyAssignError "TIPVrkObject requires an
  // associated class in its declaration." without a declared class, and
  // "Expected property of type %s, but got type %s" for an incompatible
  // object; otherwise the value contract (equal: the getter already returns
  // that very object).
  virtual void SetValue(TVrkObject* value);
  TVrkObject* Value() const { return GetValue(); }
  // Dotted identifiers ("Anchor.Name") continue at the referenced object.
  TVrkObject* GetReferencedObject() const override { return GetValue(); }

  // The declaration's associated class (nil without declaration).
  const TClassDescriptor* ExpectedClass() const;
  virtual bool AllowSubclass() const;
  bool IsCompatibleValue(const TVrkObject* value) const;

  const TUniqueID& ObjectID() const { return FObjectID; }
  // Stores the GUID as read from a file; Changed when it differs. No
  // compatibility test, no undo entry (the owner is being loaded).
  void SetObjectIDFromStorage(const TUniqueID& id);

  // Takes the other's GUID unchanged, without test or undo entry.
  void AssignContents(const TVrkObject& source) override;
  // The stored GUID is empty (a reference to a freed object is not empty).
  bool IsEmpty() const override { return FObjectID.IsEmpty(); }
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;
  int CompareValues(const TVarRec& left, const TVarRec& right) const override;
  bool SaveValue(TVarRec& value) const override;
  bool LoadValue(const TVarRec& value) override;

 private:
  TUniqueID FObjectID;
};

}  // namespace vrk::objectmodel
