#pragma once
// The storage of centre lines and criteria objects in hierarchic storage
// (the centre-lines file of a project):
//   THPCenterLine                   a centre line's properties, then its
//                                   point list under the list's name
//   THPCenterLineCriteriaObject     the properties, then "ClustersIDsList"
//                                   and "MaterialsIDsList"
//   THPCenterLineCriteriaObjects    the properties, then the list of
//                                   criteria objects under its name; read
//                                   criteria objects get the collection's
//                                   data model
//   THPClusterIDsList               "ClustersIDsList": one "ClustersID" per
//                                   ID (decimal text); a text that is no
//                                   integer records hresError "Cannot
//                                   convert string to integer" and reading
//                                   goes on
//   THPUniqueIDList                 "UniqueIDList": one "ID" per GUID (text
//                                   in braces)
//   THPCenterLinesInfos             "CenterLinesInfos": one "CenterLineInfo"
//                                   ("CenterLineUID", "PhaseID",
//                                   "CriteriaUID") per entry; read by
//                                   position, whatever the child's name
// The point list and the criteria list get default names when they are
// made, which need not be the names in the file: a list whose node is not
// found by name is read from the node with its identity (the point list's
// identity is the value of "Points").

#include "objectmodel/storage/object_persisters.h"
#include "objectmodel/storage/simple_value_persisters.h"
#include "results/centerlines/center_line.h"

namespace vrk::results {

// The infos of a centre-line list as a storage object.
class TCenterLinesInfosStore : public objectmodel::TBaseSimpleValueObject {
  VRK_CLASS(TCenterLinesInfosStore)
 public:
  explicit TCenterLinesInfosStore(TCenterLinesInfos* infos) : TBaseSimpleValueObject(infos) {}
  TCenterLinesInfos& Infos() const { return *static_cast<TCenterLinesInfos*>(FPValue); }
};

class THPCenterLine : public objectmodel::THPVrkObservableObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override;
  void GetAdditionalPersistObjects(objectmodel::TRootObject* object,
                                   objectmodel::TAdditionalPersistObjects& list) const override;
  void HandleNotFoundAdditionalObjectsSubStorageFor(objectmodel::TRootObject* object,
                                                    objectmodel::TAdditionalPersister& item,
                                                    objectmodel::THierarchicStorage& storage,
                                                    objectmodel::THPReadErrorList* errors) const override;
};

class THPCenterLineCriteriaObject : public objectmodel::THPVrkObservableObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override;
  void GetAdditionalPersistObjects(objectmodel::TRootObject* object,
                                   objectmodel::TAdditionalPersistObjects& list) const override;
};

class THPCenterLineCriteriaObjects : public objectmodel::THPVrkObservableObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override;
  void GetAdditionalPersistObjects(objectmodel::TRootObject* object,
                                   objectmodel::TAdditionalPersistObjects& list) const override;
  void HandleNotFoundAdditionalObjectsSubStorageFor(objectmodel::TRootObject* object,
                                                    objectmodel::TAdditionalPersister& item,
                                                    objectmodel::THierarchicStorage& storage,
                                                    objectmodel::THPReadErrorList* errors) const override;
  void AfterLoadObject(objectmodel::TRootObject* object, objectmodel::THPReadErrorList* errors) const override;
};

class THPClusterIDsList : public objectmodel::THPCustomObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override;
  std::string GetDefaultStorageName(objectmodel::TRootObject*) const override { return "ClustersIDsList"; }
  void DoPersistObject(objectmodel::TRootObject* object, objectmodel::THierarchicStorage& storage) const override;
  void DoLoadObject(objectmodel::TRootObject* object, objectmodel::THierarchicStorage& storage,
                    objectmodel::THPReadErrorList* errors) const override;
};

class THPUniqueIDList : public objectmodel::THPCustomObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override;
  std::string GetDefaultStorageName(objectmodel::TRootObject*) const override { return "UniqueIDList"; }
  void DoPersistObject(objectmodel::TRootObject* object, objectmodel::THierarchicStorage& storage) const override;
  void DoLoadObject(objectmodel::TRootObject* object, objectmodel::THierarchicStorage& storage,
                    objectmodel::THPReadErrorList* errors) const override;
};

class THPCenterLinesInfos : public objectmodel::THPCustomObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override;
  std::string GetDefaultStorageName(objectmodel::TRootObject*) const override { return "CenterLinesInfos"; }
  void DoPersistObject(objectmodel::TRootObject* object, objectmodel::THierarchicStorage& storage) const override;
  void DoLoadObject(objectmodel::TRootObject* object, objectmodel::THierarchicStorage& storage,
                    objectmodel::THPReadErrorList* errors) const override;
};

// Registers the six persisters (the library's start), and removes them.
void RegisterCenterLinePersisters();
void UnregisterCenterLinePersisters();

}  // namespace vrk::results
