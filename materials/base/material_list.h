#pragma once
// TVrkMaterialList: the observable list of a project's materials, and
// TVrkMaterialListFilter, a non-owning view of chosen materials of a list.
//
// The list owns its presentation unit converter (kN, m, day, K, kJ, kW, t
// until changed), in which an owning list's materials show their parameters,
// and numbers materials by a material index that is never reused until Clear.
// Whether the list owns (and frees) its materials is chosen at construction.
// A filter holds plain pointers: the list and its materials must outlive it.

#include <memory>
#include <vector>

#include "materials/base/material.h"
#include "materials/base/material_classes.h"
#include "objectmodel/observable_object.h"
#include "runtime/units.h"

namespace vrk::materials {

class TVrkMaterialListFilter;

class TVrkMaterialList : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TVrkMaterialList)
 public:
  TVrkMaterialList(objectmodel::TVrkObjectManager* objectManager, bool ownsObjects);
  // The form the object model uses for revert copies.
  explicit TVrkMaterialList(objectmodel::TVrkObjectManager* objectManager) : TVrkMaterialList(objectManager, false) {}
  ~TVrkMaterialList() override;

  // Add, Insert and SetMaterial adopt the material (see AdoptMaterial).
  int Add(TVrkMaterial* material);
  void Insert(int index, TVrkMaterial* material);
  // Replaces the item at "index" when below Count, else adds.
  void SetMaterial(int index, TVrkMaterial* material);
  // Only for an owning list: the material gets the list's water weight and
  // converter.
  void AdoptMaterial(TVrkMaterial* material);
  void ItemAdded(objectmodel::TVrkObject* item) override;
  // Takes the highest index and the water weight (undo copies).
  void AssignContents(const objectmodel::TVrkObject& source) override;
  void Clear() override;
  void MarkMatIndexAsUsed(int matIndex) { FMaxMatIndex = std::max(FMaxMatIndex, matIndex); }
  // A soil class (TMatSoil_Virtual or below) goes through the registered soil
  // factory with the kernel's soil-model number; any other class through its
  // constructor under the list's manager. Returns the new material, owned by
  // the list when added, else by the caller (release it into a TVrkOwned).
  TVrkMaterial* CreateMaterial(TVrkMaterialClass materialClass, bool addToList, TSoilModelType soilModelType);

  TVrkMaterial* GetMaterial(int index) const;
  TVrkMaterial* First() const { return GetMaterial(0); }
  TVrkMaterial* Last() const { return GetMaterial(Count() - 1); }
  TVrkMaterial* GetMaterialByMatIndex(int matIndex) const;
  TVrkMaterial* GetMaterialByUniqueID(const objectmodel::TUniqueID& uniqueID) const;
  using TVrkObjectList::Count;
  // Materials of exactly the class (or one of the classes).
  int Count(TVrkMaterialClass materialClass) const;
  int Count(const std::vector<TVrkMaterialClass>& materialClasses) const;
  // Position counted over the items of the material's class and subclasses;
  // -1 when absent.
  int IndexOfTypedMaterial(const TVrkMaterial* material) const;
  void CopyPresentationUnitsFrom(const runtime::units::TUnitConverter& unitConverter);
  void SetProjectWaterWeight(double value);
  double ProjectWaterWeight() const { return FProjectWaterWeight; }
  // A filter of exact classes; the caller owns it.
  std::unique_ptr<TVrkMaterialListFilter> CreateFilter(const std::vector<TVrkMaterialClass>& wantedClasses) const;
  void NotifyRemoveEmptyGroups();

  int MaxMatIndex() const { return FMaxMatIndex; }
  runtime::units::TUnitConverter& PresentationUnitConverter() const { return *FPresentationUnitConverter; }
  std::function<void(TVrkMaterialList*)> OnNotifyRemoveEmptyGroups;

 private:
  int FMaxMatIndex = -1;
  double FProjectWaterWeight = 0.0;
  std::unique_ptr<runtime::units::TUnitConverter> FPresentationUnitConverter;
};

class TVrkMaterialListFilter {
 public:
  TVrkMaterialListFilter(const TVrkMaterialList& list, bool allowSubclass, TVrkMaterialClass wantedClass);
  // Each item once when its class is one of the wanted ones or, with
  // "allowSubclasses", derives from one; nil items skipped.
  TVrkMaterialListFilter(const TVrkMaterialList& list, bool allowSubclasses,
                         const std::vector<TVrkMaterialClass>& wantedClasses);
  // Soil materials whose strategy class is the wanted one (or derives from it)
  // and that "acceptMaterial" (when given) accepts. Raises EMaterialError
  // "AWantedMaterialStrategyClass %s isn't a %s" for a class that is no
  // soil-model strategy.
  TVrkMaterialListFilter(const TVrkMaterialList& list, bool allowSubClasses,
                         const objectmodel::TClassDescriptor* wantedSoilMaterialStrategyClass,
                         const TShouldAcceptMaterialFuncRef& acceptMaterial);
  explicit TVrkMaterialListFilter(TVrkMaterial* material);

  static std::unique_ptr<TVrkMaterialListFilter> CreateCopy(const TVrkMaterialListFilter& list);
  // Positions offset to min(offset + count, list.Count()) - 1.
  static std::unique_ptr<TVrkMaterialListFilter> CreateSubset(const TVrkMaterialListFilter& list, int offset,
                                                              int count);
  // Soil, 2D plate, geogrid, 2D anchor, 3D anchor, ground anchor, spring, 3D
  // plate, beam, embedded pile, 2D embedded pile: per exact class, in list
  // order; materials of any other class are left out.
  static std::unique_ptr<TVrkMaterialListFilter> CreateSorted(const TVrkMaterialList& list);

  int Count() const { return static_cast<int>(FList.size()); }
  // Raises runtime::EIndexOutOfBounds naming the index.
  TVrkMaterial* GetMaterial(int index) const;
  int IndexOf(const TVrkMaterial* material) const;
  const std::vector<TVrkMaterial*>& Items() const { return FList; }

 private:
  TVrkMaterialListFilter() = default;
  std::vector<TVrkMaterial*> FList;
};

}  // namespace vrk::materials
