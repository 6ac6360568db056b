#pragma once
// Material groups: a project's material sets split into named groups, one
// per soil model (one per library and model for user-defined soil models)
// and one per structure material kind, for the form that shows several
// sets side by side. Also the enumerator over the sets of a material list.
//
// A group list is built once from a material list and does not follow its
// later changes; it does not own the sets, which must outlive it.

#include <memory>
#include <string>
#include <vector>

#include "materials/base/material_list.h"

namespace vrk::materials {

// Walks the sets of a list: MoveNext steps (false at the end, where the
// position stays), GetCurrent gives the set (an item of another class
// raises objectmodel::EInvalidCast). Usable in range-for.
using TMaterialEnumerator = objectmodel::TVrkObjectListEnumerator<TVrkMaterial>;
// The list must outlive the enumerator.
inline TMaterialEnumerator EnumerateMaterials(const TVrkMaterialList& list) { return TMaterialEnumerator(list); }

class TMaterialsGroup {
 public:
  explicit TMaterialsGroup(std::string fullyQualifiedName);
  ~TMaterialsGroup();
  TMaterialsGroup(const TMaterialsGroup&) = delete;
  TMaterialsGroup& operator=(const TMaterialsGroup&) = delete;

  const std::string& FullyQualifiedName() const { return FFullyQualifiedName; }
  // The group's sets in the order added; the list does not own them.
  const TVrkMaterialList& ModelsList() const { return *FModels; }
  int ModelsCount() const { return FModels->Count(); }
  void AddModel(TVrkMaterial* model);
  // Set "i" as a soil set; a set of another class raises
  // objectmodel::EInvalidCast, a bad index runtime::EIndexOutOfBounds.
  TMatSoil_Virtual* GetModel(int i) const;

 private:
  std::string FFullyQualifiedName;
  objectmodel::TVrkOwned<TVrkMaterialList> FModels;
};

class TMaterialsGroupList {
 public:
  // For each set in list order: soil sets go to the group
  // SoilGroupName(<soil-model name>) (user-defined models:
  // SoilGroupName("<library> - <model>")), other sets to the group named by
  // their material type; groups in the order of their first set.
  explicit TMaterialsGroupList(const TVrkMaterialList& materials);

  int Count() const { return static_cast<int>(FGroups.size()); }
  TMaterialsGroup& Group(int index) const { return *FGroups.at(static_cast<std::size_t>(index)); }
  // The first group whose name equals the argument ignoring case; nil.
  TMaterialsGroup* GetByFullyQualifiedName(const std::string& fullyQualifiedName) const;
  // The group of that name (appended when missing) takes the set.
  void AddToMaterialsGroup(const std::string& fullyQualifiedName, TVrkMaterial* material);

 private:
  std::vector<std::unique_ptr<TMaterialsGroup>> FGroups;
};

// The translated soil material type name, " - ", then "suffix".
std::string SoilGroupName(const std::string& suffix);

}  // namespace vrk::materials
