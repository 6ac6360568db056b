#pragma once
// The selection criteria of automatic centre-line detection:
// TCenterLineCriteriaObject (materials, soil clusters, symmetry planes of
// the model or, instead of them, the plane of a cross section, and the soil
// elements that satisfy them) and TCenterLineCriteriaObjects (all criteria
// objects of a project and the one each plot uses).
//
// Both are observable objects (type names "CenterLineCriteriaObject" and
// "CenterLineCriteriaObjects"). A criteria object's own intrinsic
// properties are the four Booleans "xmin_symmetry", "xmax_symmetry",
// "ymin_symmetry" and "ymax_symmetry": the model boundary at minimum or
// maximum x or y is a symmetry plane. Symmetry planes and a cross-section
// plane exclude each other: setting a flag turns the plane off, forcing the
// plane clears the flags.
//
// The result elements and connected regions are computed when first read
// and kept until UpdateCriteriaResultElements runs again; changing the
// criteria does not invalidate them by itself. Used on the user-interface
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/definitions/from_property.h"
#include "objectmodel/list_converters.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/storage/simple_value_persisters.h"
#include "objectmodel/unique_id.h"
#include "results/centerlines/elements_filters.h"

namespace vrk::materials {
class TVrkMaterial;
}

namespace vrk::results {

class TBaseCrossSection;
class TCenterLine;
class TDataModel;

using TClustersIDsList = std::vector<std::int32_t>;

// The ID lists of a criteria object as storage objects (their persisters:
// center_line_persisters.h).
class TClustersIDsStore : public objectmodel::TBaseSimpleValueObject {
  VRK_CLASS(TClustersIDsStore)
 public:
  explicit TClustersIDsStore(TClustersIDsList* list) : TBaseSimpleValueObject(list) {}
  TClustersIDsList& List() const { return *static_cast<TClustersIDsList*>(FPValue); }
};

class TUniqueIDListStore : public objectmodel::TBaseSimpleValueObject {
  VRK_CLASS(TUniqueIDListStore)
 public:
  explicit TUniqueIDListStore(objectmodel::TUniqueIDList* list) : TBaseSimpleValueObject(list) {}
  objectmodel::TUniqueIDList& List() const { return *static_cast<objectmodel::TUniqueIDList*>(FPValue); }
};

class TCenterLineCriteriaObject : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TCenterLineCriteriaObject, .typeName = "CenterLineCriteriaObject")
 public:
  explicit TCenterLineCriteriaObject(objectmodel::TVrkObjectManager* objectManager);
  TCenterLineCriteriaObject(objectmodel::TVrkObjectManager* objectManager, TDataModel* dataModel);
  ~TCenterLineCriteriaObject() override;

  TDataModel* DataModel() const { return FDataModel; }
  void SetDataModel(TDataModel* value) { FDataModel = value; }
  objectmodel::TUniqueIDList& MaterialsIDs() { return FMaterialsIDs; }
  const objectmodel::TUniqueIDList& MaterialsIDs() const { return FMaterialsIDs; }
  TClustersIDsList& ClustersIDs() { return FClustersIDs; }
  const TClustersIDsList& ClustersIDs() const { return FClustersIDs; }
  // Rebuilt on every read: the material of each GUID of MaterialsIDs in the
  // data model's list, null for a GUID without material.
  const std::vector<materials::TVrkMaterial*>& Materials();
  // Computed first when empty.
  TSoilElementMap& ResultElements();
  // Computed first when none.
  std::vector<TSoilElementMap>& ConnectedRegions();

  bool XMinSymmetry() const { return FXMinSymmetry; }
  bool XMaxSymmetry() const { return FXMaxSymmetry; }
  bool YMinSymmetry() const { return FYMinSymmetry; }
  bool YMaxSymmetry() const { return FYMaxSymmetry; }
  // Setting a flag true also turns the cross-section plane off.
  void SetXMinSymmetry(bool value) { SetSymmetry(FXMinSymmetry, value); }
  void SetXMaxSymmetry(bool value) { SetSymmetry(FXMaxSymmetry, value); }
  void SetYMinSymmetry(bool value) { SetSymmetry(FYMinSymmetry, value); }
  void SetYMaxSymmetry(bool value) { SetSymmetry(FYMaxSymmetry, value); }
  bool IsSymmetryConditionSet() const { return FXMinSymmetry || FXMaxSymmetry || FYMinSymmetry || FYMaxSymmetry; }
  bool IsCrossSectionPlaneUsed() const { return FIsCrossSectionPlaneUsed; }
  // True clears the four symmetry flags.
  void SetIsCrossSectionPlaneUsed(bool value);
  TBaseCrossSection* CrossSection() const { return FCrossSection; }
  void SetCrossSection(TBaseCrossSection* value) { FCrossSection = value; }
  // The cross section (not owned) whose plane restricts detection.
  void ForceUseOfCrossSectionPlane(TBaseCrossSection* crossSection);

  // Into "filteredElements" with removal on: the materials stage, then the
  // clusters stage when clusters are given. The caller owns it.
  std::unique_ptr<TCompositeElementsFilter> CreateElementsFilter(TSoilElementMap& filteredElements);
  // See the implementation.
  void UpdateCriteriaResultElements();
  void UpdateConnectedRegions();
  // With the cross-section plane: the elements of the model that meet the
  // material and cluster criteria; otherwise the connected region of the
  // result elements that the centre line runs through (none: an empty
  // dictionary). The filter refers to a dictionary of this object.
  std::unique_ptr<TSoilElemFilter> CreateCenterLineFilter(const TCenterLine& centerLine);

  void AssignContents(const objectmodel::TVrkObject& source) override;
  // What the storage writes and reads of the two ID lists.
  TClustersIDsStore& ClustersIDsStore() { return FClustersIDsStore; }
  TUniqueIDListStore& MaterialsIDsStore() { return FMaterialsIDsStore; }

  static const objectmodel::TAccessorProperty<TCenterLineCriteriaObject, model::TIPBooleanFromProperty, bool>
      XMinSymmetryProperty;
  static const objectmodel::TAccessorProperty<TCenterLineCriteriaObject, model::TIPBooleanFromProperty, bool>
      XMaxSymmetryProperty;
  static const objectmodel::TAccessorProperty<TCenterLineCriteriaObject, model::TIPBooleanFromProperty, bool>
      YMinSymmetryProperty;
  static const objectmodel::TAccessorProperty<TCenterLineCriteriaObject, model::TIPBooleanFromProperty, bool>
      YMaxSymmetryProperty;
  VRK_PROPERTIES(XMinSymmetryProperty, XMaxSymmetryProperty, YMinSymmetryProperty, YMaxSymmetryProperty)

 private:
  void SetSymmetry(bool& flag, bool value);

  TDataModel* FDataModel = nullptr;
  objectmodel::TUniqueIDList FMaterialsIDs;
  TClustersIDsList FClustersIDs;
  TClustersIDsStore FClustersIDsStore{&FClustersIDs};
  TUniqueIDListStore FMaterialsIDsStore{&FMaterialsIDs};
  std::vector<materials::TVrkMaterial*> FMaterials;
  TSoilElementMap FResultElements;
  TSoilElementMap FCrossSectionCenterLineFilterElements;
  std::unique_ptr<std::vector<TSoilElementMap>> FConnectedRegions;
  // The region a centre-line filter refers to when it is no region of
  // FConnectedRegions (none found).
  TSoilElementMap FNoRegion;
  bool FXMinSymmetry = false;
  bool FXMaxSymmetry = false;
  bool FYMinSymmetry = false;
  bool FYMaxSymmetry = false;
  bool FIsCrossSectionPlaneUsed = false;
  TBaseCrossSection* FCrossSection = nullptr;
};

#define VRK_CRITERIA_SYMMETRY(Key, Name, Getter, Setter)                                                      \
  inline const objectmodel::TAccessorProperty<TCenterLineCriteriaObject, model::TIPBooleanFromProperty, bool> \
      TCenterLineCriteriaObject::Key{Name,                                                                    \
                                     {},                                                                      \
                                     [](const TCenterLineCriteriaObject& c) { return c.Getter(); },           \
                                     [](TCenterLineCriteriaObject& c, const bool& value) { c.Setter(value); }};
VRK_CRITERIA_SYMMETRY(XMinSymmetryProperty, "xmin_symmetry", XMinSymmetry, SetXMinSymmetry)
VRK_CRITERIA_SYMMETRY(XMaxSymmetryProperty, "xmax_symmetry", XMaxSymmetry, SetXMaxSymmetry)
VRK_CRITERIA_SYMMETRY(YMinSymmetryProperty, "ymin_symmetry", YMinSymmetry, SetYMinSymmetry)
VRK_CRITERIA_SYMMETRY(YMaxSymmetryProperty, "ymax_symmetry", YMaxSymmetry, SetYMaxSymmetry)
#undef VRK_CRITERIA_SYMMETRY

class TCenterLineCriteriaObjects : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TCenterLineCriteriaObjects, .typeName = "CenterLineCriteriaObjects")
 public:
  explicit TCenterLineCriteriaObjects(objectmodel::TVrkObjectManager* objectManager)
      : TCenterLineCriteriaObjects(objectManager, nullptr) {}
  TCenterLineCriteriaObjects(objectmodel::TVrkObjectManager* objectManager, TDataModel* dataModel);
  ~TCenterLineCriteriaObjects() override;

  TDataModel* DataModel() const { return FDataModel; }
  // Also hands the model to every criteria object.
  void SetDataModel(TDataModel* value);
  // Owns its criteria objects.
  objectmodel::TVrkObservableObjectList& CriteriaObjects() const { return *FAllCriteriaObjects; }
  int Count() const { return FAllCriteriaObjects->Count(); }
  TCenterLineCriteriaObject* Item(int index) const {
    return objectmodel::CheckedCast<TCenterLineCriteriaObject>(FAllCriteriaObjects->GetItem(index));
  }

  // Appends the object unless listed (the list takes it), then maps the
  // plot to its index (adding or replacing).
  void AddCriteriaObject(TCenterLineCriteriaObject* criteriaObject, const objectmodel::TUniqueID& plotID);
  // The plot's criteria object; a new one is made and added for a plot
  // without one.
  TCenterLineCriteriaObject* GetCriteriaObjectByPlotID(const objectmodel::TUniqueID& plotID);
  // The criteria object with that identity; absent raises
  // runtime::EIndexOutOfBounds (test with IndexOfID first).
  TCenterLineCriteriaObject* GetCriteriaObject(const objectmodel::TUniqueID& criteriaID) const;
  // Null when absent.
  TCenterLineCriteriaObject* FindCriteriaObject(const objectmodel::TUniqueID& criteriaID) const;

 private:
  TDataModel* FDataModel = nullptr;
  std::map<objectmodel::TUniqueID, int> FPlotsCriteriaObjects;
  objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> FAllCriteriaObjects;
};

// Turns a criteria collection into the list of its criteria objects for
// commands that take lists.
class TOLCCriteriaObjects : public objectmodel::TObjectToListConverter {
 public:
  TOLCCriteriaObjects() : TObjectToListConverter(TCenterLineCriteriaObjects::StaticClass()) {}
  // The criteria objects in list order.
  std::vector<objectmodel::TVrkObject*> ToList(const objectmodel::TVrkObject& object) const override;
};

}  // namespace vrk::results
