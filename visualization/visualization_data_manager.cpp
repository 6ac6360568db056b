/*
 * Holds the registered view kinds in one list, in order of registration, and searches it from the
 * front by identifier or by class. Descriptions and icons come from fixed tables and do not depend
 * on registration when asked for by identifier. Asked for by class, they go through the list
 * first, so an unregistered class becomes -1 and ends at the default entries.
 */
#include "visualization/visualization_data_manager.h"

#include <vector>

namespace vrk::visualization {

namespace {

struct TViewKindEntry {
  int Identifier;
  TVisualizationDataClass Class;
};

// The list is made on first use, so units can register while static objects are still being
// initialised, in whatever order that happens.
std::vector<TViewKindEntry>& ViewKinds() {
  static std::vector<TViewKindEntry> kinds;
  return kinds;
}

}  // namespace

void TVisualizationDataManager::Register(int identifier, std::type_index type,
                                         TVisualizationDataClass::TCreateEmpty createEmpty) {
  ViewKinds().push_back({identifier, {type, std::move(createEmpty)}});
}

// The pointer leads into the list: a later Register may move the entries and Clear removes them,
// so it should be used at once and not kept.
const TVisualizationDataClass* TVisualizationDataManager::GetVisualizationDataBaseClass(int identifier) {
  for (const TViewKindEntry& entry : ViewKinds())
    if (entry.Identifier == identifier) return &entry.Class;
  return nullptr;
}

int TVisualizationDataManager::GetIdentifier(std::type_index type) {
  for (const TViewKindEntry& entry : ViewKinds())
    if (entry.Class.Type == type) return entry.Identifier;
  return -1;
}

std::string TVisualizationDataManager::DescriptionOfIdentifier(int identifier) {
  switch (identifier) {
    case 1: return "Model view";
    case 2: return "Structure view";
    case 8: return "Forces view";
    case 11: return "Model table";
    case 12: return "Structure table";
    case 30: return "Cross section view";
    case 31: return "Cross section table";
    case 32: return "Structure cross section view";
    case 33: return "Structure cross section table";
    case 43:
    case 45: return "Structural forces in volumes view";
    case 44:
    case 46: return "Structural forces in volumes table";
    default: return "Unknown";
  }
}

// The dimension matters only for kinds 1, 2 and 30; kind 30, for example, gives 8 in 3D and 9 in
// 2D.
int TVisualizationDataManager::IconOfIdentifier(int identifier, bool is3D) {
  switch (identifier) {
    case 1: return is3D ? 0 : 2;
    case 2: return is3D ? 6 : 5;
    case 8: return 10;
    case 11:
    case 12:
    case 31:
    case 33:
    case 44:
    case 46: return 1;
    case 30: return is3D ? 8 : 9;
    case 32: return 5;
    case 43:
    case 45: return 11;
    default: return 0;
  }
}

std::string TVisualizationDataManager::GetDescription(std::type_index type) {
  return DescriptionOfIdentifier(GetIdentifier(type));
}

int TVisualizationDataManager::GetIconID(std::type_index type, bool is3D) {
  return IconOfIdentifier(GetIdentifier(type), is3D);
}

void TVisualizationDataManager::Clear() { ViewKinds().clear(); }

}  // namespace vrk::visualization
