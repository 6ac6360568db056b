#pragma once
// Persisters of intrinsic properties and of absent objects.
//
// Inside an observable object a property node is an additional object named
// by the property's clean name and holds only the value; written on its own
// (a settings object's property, PersistObjectInSubStorage) the node is
// named by the kind's type name and carries "ID" and "Name" as well.
//
// Every reader uses the property's current value as default, so a node that
// cannot be read as the property's type leaves the value as it was. A value
// that the node holds but the property refuses (out of range, not allowed)
// raises without an error list; with one, it is recorded as an hresWarning
// and the property keeps its value.
//
// Kinds derived from a served kind are served by the nearest persister (a
// colour by the integer one, a large text by the text one); a kind derived
// from none of them (the table kind) by THPIntrinsicProperty, which stores
// no value.

#include <string>

#include "objectmodel/intrinsic_property.h"
#include "objectmodel/storage/object_persisters.h"

namespace vrk::objectmodel {

class THPIntrinsicProperty : public THPVrkObject {
 public:
  const TClassDescriptor* SupportedClass() const override;
  // A child named by the kind's type name with "ID", "Name" and the value.
  void PersistObjectInSubStorage(TRootObject* object, THierarchicStorage& parent) const override;
  // Raises "Expected to find substorage ..." when the child is missing.
  void LoadObjectFromSubStorage(TRootObject* object, THierarchicStorage& parent,
                                THPReadErrorList* errors) const override;
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const override;
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override;
  virtual void ReadPropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node,
                                 THPReadErrorList* errors) const {}
  virtual void WritePropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node) const {}
};

// The enumeration persister's hook for texts of older versions.
class THPIPEnumeration : public THPIntrinsicProperty {
 public:
  const TClassDescriptor* SupportedClass() const override;
  // Children "IntegerValue" (the position) and "TextValue" (the declared
  // text).
  void WritePropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node) const override;
  // By the text when the property accepts it, otherwise by the number. A
  // node with neither child keeps the value and records an hresWarning (or
  // raises without an error list).
  void ReadPropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node,
                         THPReadErrorList* errors) const override;
  virtual std::string ConvertLegacyTextValue(const std::string& text) const { return text; }
};

// Absent objects: fitness 0 for no class, -1 for every class; a node "NONE"
// with an empty string value.
class THPNilObject : public THPCustomObject {
 public:
  int GetSupportLevel(const TClassDescriptor* aClass) const override { return aClass == nullptr ? 0 : -1; }
  std::string GetDefaultStorageName(TRootObject*) const override { return "NONE"; }
  void DoPersistObject(TRootObject*, THierarchicStorage& storage) const override { storage.SetValueAsString(""); }
};

// Registers THPIntrinsicProperty and the persisters of the Boolean,
// integer, double, text, object-reference, enumeration, blob and image
// kinds, then the absent-object persister.
void RegisterPropertyPersisters();

// The library's steps for all persisters: object, property, absent-object
// and simple-value persisters are registered; finalising frees them.
void InitialisePersisters();
void FinalisePersisters();

}  // namespace vrk::objectmodel
