/*
 * Turns materials, clusters and an optional cross section into the set of soil elements that
 * centre-line detection works on, and splits that set into connected regions. An update runs a
 * composite filter over the whole model or around the cut, then rebuilds the regions from the
 * result. Both are kept in members, and the references and centre-line filters handed out point
 * into them. The collection class holds the criteria objects in one owning list and maps plots to
 * positions in it, so several plots can share an object.
 */
#include "results/centerlines/center_line_criteria.h"

#include <set>

#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_helper.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"

namespace vrk::results {

TCenterLineCriteriaObject::TCenterLineCriteriaObject(objectmodel::TVrkObjectManager* objectManager)
    : TVrkObservableObject(objectManager) {}

TCenterLineCriteriaObject::TCenterLineCriteriaObject(objectmodel::TVrkObjectManager* objectManager,
                                                     TDataModel* dataModel)
    : TVrkObservableObject(objectManager), FDataModel(dataModel) {}

TCenterLineCriteriaObject::~TCenterLineCriteriaObject() = default;

// The flag is one of the four symmetry members, passed by reference. Clearing it leaves the plane
// setting as it was, and FCrossSection keeps its pointer either way.
void TCenterLineCriteriaObject::SetSymmetry(bool& flag, bool value) {
  flag = value;
  if (value) FIsCrossSectionPlaneUsed = false;
}

void TCenterLineCriteriaObject::SetIsCrossSectionPlaneUsed(bool value) {
  FIsCrossSectionPlaneUsed = value;
  if (value) FXMinSymmetry = FXMaxSymmetry = FYMinSymmetry = FYMaxSymmetry = false;
}

void TCenterLineCriteriaObject::ForceUseOfCrossSectionPlane(TBaseCrossSection* crossSection) {
  FCrossSection = crossSection;
  SetIsCrossSectionPlaneUsed(true);
}

// Null entries keep the result in step with FMaterialsIDs: for three IDs of which the second is
// unknown, the list is material, null, material. The vector is a member, so a reference from an
// earlier call sees the refilled content.
const std::vector<materials::TVrkMaterial*>& TCenterLineCriteriaObject::Materials() {
  FMaterials.clear();
  for (const objectmodel::TUniqueID& id : FMaterialsIDs.Items()) {
    materials::TVrkMaterial* material = nullptr;
    if (FDataModel != nullptr) {
      const materials::TVrkMaterialList& list = FDataModel->MaterialList();
      const int index = list.IndexOfID(id);
      if (index >= 0) material = dynamic_cast<materials::TVrkMaterial*>(list.GetItem(index));
    }
    FMaterials.push_back(material);
  }
  return FMaterials;
}

TSoilElementMap& TCenterLineCriteriaObject::ResultElements() {
  // Empty counts as not yet computed, so criteria that match nothing are evaluated again on each
  // read.
  if (FResultElements.empty()) UpdateCriteriaResultElements();
  return FResultElements;
}

std::vector<TSoilElementMap>& TCenterLineCriteriaObject::ConnectedRegions() {
  // This only splits FResultElements as it stands, so the result elements have to be computed
  // first.
  if (FConnectedRegions == nullptr || FConnectedRegions->empty()) UpdateConnectedRegions();
  return *FConnectedRegions;
}

std::unique_ptr<TCompositeElementsFilter> TCenterLineCriteriaObject::CreateElementsFilter(
    TSoilElementMap& filteredElements) {
  auto filter = std::make_unique<TCompositeElementsFilter>(filteredElements, true);
  filter->Add(std::make_unique<TMaterialsElementsFilter>(filteredElements, true, Materials()));
  if (!FClustersIDs.empty())
    filter->Add(std::make_unique<TClustersIDsElementsFilter>(filteredElements, true, FClustersIDs));
  return filter;
}

void TCenterLineCriteriaObject::UpdateCriteriaResultElements() {
  FResultElements.clear();
  std::unique_ptr<TCompositeElementsFilter> filterA = CreateElementsFilter(FResultElements);
  const std::vector<model::TSoilElem*> all =
      FDataModel != nullptr ? SoilElementsOf(FDataModel->SoilElementList()) : std::vector<model::TSoilElem*>{};
  if (!FIsCrossSectionPlaneUsed || FCrossSection == nullptr) {
    filterA->FilterElements(all);
  } else {
    FCrossSectionCenterLineFilterElements.clear();
    std::unique_ptr<TCompositeElementsFilter> filterB = CreateElementsFilter(FCrossSectionCenterLineFilterElements);
    std::vector<model::TSoilElem*> list = FCrossSection->CrossSectionSoilElemList().CreateSoilElemList();
    // One ring of neighbours of the cut elements that meet the criteria.
    TSoilElementMap scratch;
    // The cut elements are tested into a separate map, so FResultElements stays empty until the
    // list is complete.
    CreateElementsFilter(scratch)->FilterElements(list);
    // Starting from the cut elements prevents repeats: if A and B are cut, touch each other and
    // both touch C, then C is appended once and A and B are not appended again.
    std::set<model::TSoilElem*> seen(list.begin(), list.end());
    const std::size_t before = list.size();
    // The bound is taken before the loop so that appended neighbours are not expanded in turn;
    // indexing stays valid when push_back reallocates.
    for (std::size_t i = 0; i < before; ++i) {
      model::TSoilElem* element = list[i];
      if (element == nullptr || scratch.count(element->GlobalID()) == 0) continue;
      for (int side = 4; side <= 12; ++side) {
        if (!element->SupportsSideType(side)) continue;
        model::TSoilElem* neighbour = element->GetAdjacentElement(static_cast<model::TModelComponentType>(side));
        if (neighbour != nullptr && seen.insert(neighbour).second) list.push_back(neighbour);
      }
    }
    // The neighbours are still untested and cut elements that fail the criteria are still listed,
    // so the whole list is filtered here.
    filterA->FilterElements(list);
    filterB->FilterElements(all);
  }
  UpdateConnectedRegions();
}

void TCenterLineCriteriaObject::UpdateConnectedRegions() {
  // The assignment frees the old regions, so references to them and centre-line filters over them
  // must not be used afterwards.
  FConnectedRegions = std::make_unique<std::vector<TSoilElementMap>>(
      TSoilElemUtils::CreateSoilElementsToConnectedRegions(FResultElements));
}

std::unique_ptr<TSoilElemFilter> TCenterLineCriteriaObject::CreateCenterLineFilter(const TCenterLine& centerLine) {
  if (FIsCrossSectionPlaneUsed) return std::make_unique<TCriteriaSoilElemFilter>(FCrossSectionCenterLineFilterElements);
  const TSoilElementMap* region = TCenterLineHelper::GetRegionIntersectsWithCenterLine(centerLine, *this);
  // The filter refers to the map it is given, so the empty one is a member; a local map would be
  // gone on return.
  return std::make_unique<TCriteriaSoilElemFilter>(region != nullptr ? *region : FNoRegion);
}

void TCenterLineCriteriaObject::AssignContents(const objectmodel::TVrkObject& source) {
  TVrkObservableObject::AssignContents(source);
  const auto* other = dynamic_cast<const TCenterLineCriteriaObject*>(&source);
  if (other == nullptr) return;
  // Only the criteria are copied: computed elements and regions stay as they were until the next
  // update, and the two ID stores keep pointing at this object's own lists.
  FDataModel = other->FDataModel;
  FMaterialsIDs = other->FMaterialsIDs;
  FClustersIDs = other->FClustersIDs;
  FXMinSymmetry = other->FXMinSymmetry;
  FXMaxSymmetry = other->FXMaxSymmetry;
  FYMinSymmetry = other->FYMinSymmetry;
  FYMaxSymmetry = other->FYMaxSymmetry;
  FIsCrossSectionPlaneUsed = other->FIsCrossSectionPlaneUsed;
  FCrossSection = other->FCrossSection;
}

TCenterLineCriteriaObjects::TCenterLineCriteriaObjects(objectmodel::TVrkObjectManager* objectManager,
                                                       TDataModel* dataModel)
    : TVrkObservableObject(objectManager),
      FDataModel(dataModel),
      FAllCriteriaObjects(objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(objectManager, true)) {}

TCenterLineCriteriaObjects::~TCenterLineCriteriaObjects() = default;

void TCenterLineCriteriaObjects::SetDataModel(TDataModel* value) {
  FDataModel = value;
  for (int i = 0; i < Count(); ++i) Item(i)->SetDataModel(value);
}

void TCenterLineCriteriaObjects::AddCriteriaObject(TCenterLineCriteriaObject* criteriaObject,
                                                   const objectmodel::TUniqueID& plotID) {
  // The map stores positions, so it relies on listed objects keeping their place. With two objects
  // listed, adding the second again for another plot appends nothing and maps that plot to 1.
  int index = FAllCriteriaObjects->IndexOf(criteriaObject);
  if (index < 0) index = FAllCriteriaObjects->Add(criteriaObject);
  FPlotsCriteriaObjects[plotID] = index;
}

TCenterLineCriteriaObject* TCenterLineCriteriaObjects::GetCriteriaObjectByPlotID(const objectmodel::TUniqueID& plotID) {
  const auto found = FPlotsCriteriaObjects.find(plotID);
  if (found == FPlotsCriteriaObjects.end()) {
    objectmodel::TVrkOwned<TCenterLineCriteriaObject> object =
        objectmodel::VrkNew<TCenterLineCriteriaObject>(GetObjectManager(), FDataModel);
    AddCriteriaObject(object.release(), plotID);
  }
  return Item(FPlotsCriteriaObjects.at(plotID));
}

TCenterLineCriteriaObject* TCenterLineCriteriaObjects::GetCriteriaObject(
    const objectmodel::TUniqueID& criteriaID) const {
  return Item(FAllCriteriaObjects->IndexOfID(criteriaID));
}

TCenterLineCriteriaObject* TCenterLineCriteriaObjects::FindCriteriaObject(
    const objectmodel::TUniqueID& criteriaID) const {
  const int index = criteriaID.IsEmpty() ? -1 : FAllCriteriaObjects->IndexOfID(criteriaID);
  return index < 0 ? nullptr : Item(index);
}

std::vector<objectmodel::TVrkObject*> TOLCCriteriaObjects::ToList(const objectmodel::TVrkObject& object) const {
  std::vector<objectmodel::TVrkObject*> items;
  // The reference cast throws std::bad_cast for an object of another class.
  const auto& collection = dynamic_cast<const TCenterLineCriteriaObjects&>(object);
  for (int i = 0; i < collection.Count(); ++i) items.push_back(collection.Item(i));
  return items;
}

}  // namespace vrk::results
