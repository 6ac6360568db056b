#include "materials/base/material_list.h"

#include <algorithm>

#include "runtime/errors.h"
#include "runtime/format.h"

namespace vrk::materials {

using objectmodel::TClassDescriptor;

TVrkMaterialList::TVrkMaterialList(objectmodel::TVrkObjectManager* objectManager, bool ownsObjects)
    : TVrkObservableObjectList(objectManager, ownsObjects),
      FPresentationUnitConverter(std::make_unique<runtime::units::TUnitConverter>()) {
  runtime::units::TUnitConverter& converter = *FPresentationUnitConverter;
  converter.Force().SetProjectUnit("kN");
  converter.Length().SetProjectUnit("m");
  converter.Time().SetProjectUnit("day");
  converter.Temperature().SetProjectUnit("K");
  converter.Energy().SetProjectUnit("kJ");
  converter.Power().SetProjectUnit("kW");
  converter.Mass().SetProjectUnit("t");
}

TVrkMaterialList::~TVrkMaterialList() = default;

int TVrkMaterialList::Add(TVrkMaterial* material) {
  const int index = TVrkObservableObjectList::Add(material);
  AdoptMaterial(material);
  return index;
}

void TVrkMaterialList::Insert(int index, TVrkMaterial* material) {
  TVrkObjectList::Insert(index, material);
  AdoptMaterial(material);
}

void TVrkMaterialList::SetMaterial(int index, TVrkMaterial* material) {
  if (index < Count()) {
    SetItem(index, material);
  } else {
    Add(material);
  }
  AdoptMaterial(material);
}

void TVrkMaterialList::AdoptMaterial(TVrkMaterial* material) {
  if (!OwnsObjects() || material == nullptr) return;
  material->SetProjectWaterWeight(FProjectWaterWeight);
  material->SetPresentationUnitConverter(FPresentationUnitConverter.get());
}

void TVrkMaterialList::ItemAdded(objectmodel::TVrkObject* item) {
  TVrkObservableObjectList::ItemAdded(item);
  // Revert copies and undo swaps hand the same materials around: they keep
  // their indexes.
  if (CreatedForRevert() || RevertOperationInProgress()) return;
  ++FMaxMatIndex;
  if (auto* material = dynamic_cast<TVrkMaterial*>(item)) material->SetMatIndex(FMaxMatIndex);
}

void TVrkMaterialList::AssignContents(const objectmodel::TVrkObject& source) {
  TVrkObservableObjectList::AssignContents(source);
  if (const auto* other = dynamic_cast<const TVrkMaterialList*>(&source)) {
    FMaxMatIndex = other->FMaxMatIndex;
    FProjectWaterWeight = other->FProjectWaterWeight;
  }
}

void TVrkMaterialList::Clear() {
  FMaxMatIndex = -1;
  TVrkObservableObjectList::Clear();
}

TVrkMaterial* TVrkMaterialList::CreateMaterial(TVrkMaterialClass materialClass, bool addToList,
                                               TSoilModelType soilModelType) {
  objectmodel::TVrkOwned<TVrkMaterial> material;
  if (materialClass->InheritsFrom(&TMatSoil_Virtual::StaticClass()) && SoilMaterialFactory()) {
    material = SoilMaterialFactory()(ObjectManager(), soilModelType);
  } else {
    material.reset(objectmodel::CheckedCast<TVrkMaterial>(materialClass->Create(ObjectManager()).release()));
  }
  TVrkMaterial* result = material.release();
  if (addToList) Add(result);
  return result;
}

TVrkMaterial* TVrkMaterialList::GetMaterial(int index) const {
  return objectmodel::CheckedCast<TVrkMaterial>(TVrkObjectList::GetItem(index));
}

TVrkMaterial* TVrkMaterialList::GetMaterialByMatIndex(int matIndex) const {
  for (objectmodel::TVrkObject* item : Items()) {
    auto* material = dynamic_cast<TVrkMaterial*>(item);
    if (material != nullptr && material->MatIndex() == matIndex) return material;
  }
  return nullptr;
}

TVrkMaterial* TVrkMaterialList::GetMaterialByUniqueID(const objectmodel::TUniqueID& uniqueID) const {
  for (objectmodel::TVrkObject* item : Items()) {
    auto* material = dynamic_cast<TVrkMaterial*>(item);
    if (material != nullptr && material->UniqueID() == uniqueID) return material;
  }
  return nullptr;
}

int TVrkMaterialList::Count(TVrkMaterialClass materialClass) const {
  return Count(std::vector<TVrkMaterialClass>{materialClass});
}

int TVrkMaterialList::Count(const std::vector<TVrkMaterialClass>& materialClasses) const {
  int count = 0;
  for (objectmodel::TVrkObject* item : Items()) {
    if (item != nullptr &&
        std::find(materialClasses.begin(), materialClasses.end(), &item->ClassType()) != materialClasses.end())
      ++count;
  }
  return count;
}

int TVrkMaterialList::IndexOfTypedMaterial(const TVrkMaterial* material) const {
  if (material == nullptr) return -1;
  int position = 0;
  for (objectmodel::TVrkObject* item : Items()) {
    if (item == nullptr || !item->ClassType().InheritsFrom(&material->ClassType())) continue;
    if (item == material) return position;
    ++position;
  }
  return -1;
}

void TVrkMaterialList::CopyPresentationUnitsFrom(const runtime::units::TUnitConverter& unitConverter) {
  FPresentationUnitConverter->CopyUnitsFrom(unitConverter);
  if (!OwnsObjects()) return;
  for (objectmodel::TVrkObject* item : Items()) {
    if (auto* material = dynamic_cast<TVrkMaterial*>(item))
      material->SetPresentationUnitConverter(FPresentationUnitConverter.get());
  }
}

void TVrkMaterialList::SetProjectWaterWeight(double value) {
  FProjectWaterWeight = value;
  for (objectmodel::TVrkObject* item : Items()) {
    if (auto* material = dynamic_cast<TVrkMaterial*>(item)) material->SetProjectWaterWeight(value);
  }
}

std::unique_ptr<TVrkMaterialListFilter> TVrkMaterialList::CreateFilter(
    const std::vector<TVrkMaterialClass>& wantedClasses) const {
  return std::make_unique<TVrkMaterialListFilter>(*this, false, wantedClasses);
}

void TVrkMaterialList::NotifyRemoveEmptyGroups() {
  if (OnNotifyRemoveEmptyGroups) OnNotifyRemoveEmptyGroups(this);
}

// ---------------------------------------------------------------------------

TVrkMaterialListFilter::TVrkMaterialListFilter(const TVrkMaterialList& list, bool allowSubclass,
                                               TVrkMaterialClass wantedClass)
    : TVrkMaterialListFilter(list, allowSubclass, std::vector<TVrkMaterialClass>{wantedClass}) {}

TVrkMaterialListFilter::TVrkMaterialListFilter(const TVrkMaterialList& list, bool allowSubclasses,
                                               const std::vector<TVrkMaterialClass>& wantedClasses) {
  for (objectmodel::TVrkObject* item : list.Items()) {
    auto* material = dynamic_cast<TVrkMaterial*>(item);
    if (material == nullptr) continue;
    const TClassDescriptor& materialClass = material->ClassType();
    const bool wanted = std::any_of(wantedClasses.begin(), wantedClasses.end(), [&](TVrkMaterialClass wantedClass) {
      return wantedClass != nullptr &&
             (&materialClass == wantedClass || (allowSubclasses && materialClass.InheritsFrom(wantedClass)));
    });
    if (wanted) FList.push_back(material);
  }
}

TVrkMaterialListFilter::TVrkMaterialListFilter(const TVrkMaterialList& list, bool allowSubClasses,
                                               const TClassDescriptor* wantedSoilMaterialStrategyClass,
                                               const TShouldAcceptMaterialFuncRef& acceptMaterial) {
  if (wantedSoilMaterialStrategyClass == nullptr ||
      !wantedSoilMaterialStrategyClass->InheritsFrom(&TMatSoilStrategy_Virtual::StaticClass()))
    throw EMaterialError(runtime::Format(
        "AWantedMaterialStrategyClass %s isn't a %s",
        {wantedSoilMaterialStrategyClass != nullptr ? wantedSoilMaterialStrategyClass->ClassName() : std::string("nil"),
         std::string("TMatSoilStrategy")}));
  for (objectmodel::TVrkObject* item : list.Items()) {
    auto* soil = dynamic_cast<TMatSoil_Virtual*>(item);
    if (soil == nullptr) continue;
    const TClassDescriptor* strategyClass = soil->StrategyClass();
    if (strategyClass == nullptr) continue;
    const bool wanted = strategyClass == wantedSoilMaterialStrategyClass ||
                        (allowSubClasses && strategyClass->InheritsFrom(wantedSoilMaterialStrategyClass));
    if (wanted && (!acceptMaterial || acceptMaterial(soil))) FList.push_back(soil);
  }
}

TVrkMaterialListFilter::TVrkMaterialListFilter(TVrkMaterial* material) { FList.push_back(material); }

std::unique_ptr<TVrkMaterialListFilter> TVrkMaterialListFilter::CreateCopy(const TVrkMaterialListFilter& list) {
  return CreateSubset(list, 0, list.Count());
}

std::unique_ptr<TVrkMaterialListFilter> TVrkMaterialListFilter::CreateSubset(const TVrkMaterialListFilter& list,
                                                                             int offset, int count) {
  std::unique_ptr<TVrkMaterialListFilter> subset(new TVrkMaterialListFilter());
  const int end = std::min(offset + count, list.Count());
  for (int i = std::max(offset, 0); i < end; ++i) subset->FList.push_back(list.FList[static_cast<std::size_t>(i)]);
  return subset;
}

std::unique_ptr<TVrkMaterialListFilter> TVrkMaterialListFilter::CreateSorted(const TVrkMaterialList& list) {
  static constexpr TMaterialClassRole kOrder[] = {
      TMaterialClassRole::mcrSoil,         TMaterialClassRole::mcrPlate2D,        TMaterialClassRole::mcrGeoGrid,
      TMaterialClassRole::mcrAnchor2D,     TMaterialClassRole::mcrAnchor3D,       TMaterialClassRole::mcrGroundAnchor,
      TMaterialClassRole::mcrSpring,       TMaterialClassRole::mcrPlate3D,        TMaterialClassRole::mcrBeam,
      TMaterialClassRole::mcrEmbeddedPile, TMaterialClassRole::mcrEmbeddedPile2D,
  };
  std::unique_ptr<TVrkMaterialListFilter> sorted(new TVrkMaterialListFilter());
  for (TMaterialClassRole role : kOrder) {
    const TClassDescriptor* roleClass = MaterialClassOf(role);
    if (roleClass == nullptr) continue;
    for (objectmodel::TVrkObject* item : list.Items()) {
      auto* material = dynamic_cast<TVrkMaterial*>(item);
      if (material != nullptr && &material->ClassType() == roleClass) sorted->FList.push_back(material);
    }
  }
  return sorted;
}

TVrkMaterial* TVrkMaterialListFilter::GetMaterial(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds(runtime::Format("Material filter index out of bounds (%d)", {index}));
  return FList[static_cast<std::size_t>(index)];
}

int TVrkMaterialListFilter::IndexOf(const TVrkMaterial* material) const {
  auto found = std::find(FList.begin(), FList.end(), material);
  return found != FList.end() ? static_cast<int>(found - FList.begin()) : -1;
}

}  // namespace vrk::materials
