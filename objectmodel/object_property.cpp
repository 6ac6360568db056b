#include "objectmodel/object_property.h"

#include "objectmodel/class_registry.h"
#include "objectmodel/observable_object.h"

namespace vrk::objectmodel {

TVrkObject* TIPVrkObject::GetValue() const {
  if (FObjectID.IsEmpty()) return nullptr;
  TUniqueIDRegister& uidRegister = Owner() != nullptr ? Owner()->DefaultUIDRegister() : GlobalUniqueIDRegister();
  auto* object = static_cast<TVrkObject*>(uidRegister.Get(FObjectID));
  if (object == nullptr || object->IsFreedOrBeingDestroyed()) return nullptr;
  return object;
}

const TClassDescriptor* TIPVrkObject::ExpectedClass() const {
  return Declaration() != nullptr ? Declaration()->AssociatedClass() : nullptr;
}

bool TIPVrkObject::AllowSubclass() const { return Declaration() != nullptr && Declaration()->AllowSubclass(); }

bool TIPVrkObject::IsCompatibleValue(const TVrkObject* value) const {
  if (Declaration() == nullptr || value == nullptr) return true;
  const TClassDescriptor* expected = ExpectedClass();
  if (&value->ClassType() == expected) return true;
  return AllowSubclass() && value->ClassType().InheritsFrom(expected);
}

void TIPVrkObject::SetValue(TVrkObject* value) {
  CheckOwnerNotReadOnly();
  SetInitialized(true);
  if (GetValue() == value) return;
  if (Declaration() == nullptr || Declaration()->AssociatedClass() == nullptr)
    throw EIntrinsicPropertyAssignError("TIPVrkObject requires an associated class in its declaration.");
  if (!IsCompatibleValue(value))
    throw EIntrinsicPropertyAssignError(VrkFormat("Expected property of type %s, but got type %s",
                                                  ExpectedClass()->ClassName().c_str(),
                                                  value->ClassType().ClassName().c_str()));
  SetPropertyValueWithUndo(*this, value != nullptr ? value->Name() : "nil",
                           [&] { FObjectID = TVrkObject::GetGUIDOrEmptyGUID(value); });
}

void TIPVrkObject::SetObjectIDFromStorage(const TUniqueID& id) {
  if (id == FObjectID) return;
  FObjectID = id;
  Changed();
}

void TIPVrkObject::AssignContents(const TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  const auto* other = dynamic_cast<const TIPVrkObject*>(&source);
  if (other == nullptr || other->FObjectID == FObjectID) return;
  FObjectID = other->FObjectID;
  Changed();
}

bool TIPVrkObject::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPVrkObject*>(&other);
  return o != nullptr && o->GetValue() == GetValue();
}

int TIPVrkObject::CompareValues(const TVarRec& left, const TVarRec& right) const {
  return CompareVarRecsAs(left, right, vtObject);
}

bool TIPVrkObject::SaveValue(TVarRec& value) const {
  value = ObjectVarRec(GetValue());
  return true;
}

bool TIPVrkObject::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  if (value.VType != vtObject) return false;
  TRootObject* object = VarRecAsObject(value);
  if (object == nullptr) {
    SetValue(nullptr);
    return true;
  }
  auto* vrkObject = dynamic_cast<TVrkObject*>(object);
  if (vrkObject == nullptr) return false;
  SetValue(vrkObject);
  return true;
}

}  // namespace vrk::objectmodel
