#include "reports/flag_manager.h"
#include "runtime/text_utils.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "runtime/user_registry.h"

namespace vrk::reports {

namespace {

// A stored Boolean: an integer (true when not 0) or a Boolean value;
// nothing when missing or of another kind.
std::optional<bool> ReadStoredBool(const runtime::TUserRegistry& registry, std::string_view key,
                                   std::string_view name) {
  if (const auto number = registry.ReadInteger(key, name)) return *number != 0;
  return registry.ReadBool(key, name);
}

// Depth first, names compared without regard to case; pugixml's search is a
// loop, so a stored view nesting deeper than the stack is searched too.
pugi::xml_node FindElement(pugi::xml_node parent, std::string_view name) {
  return parent.find_node([name](const pugi::xml_node& node) {
    return node.type() == pugi::node_element && runtime::SameText(node.name(), name);
  });
}

std::optional<bool> ReadXmlBool(pugi::xml_node parent, std::string_view name) {
  pugi::xml_node element = FindElement(parent, name);
  if (!element) return std::nullopt;
  return runtime::SameText(element.text().get(), "true");
}

void AddXmlBool(pugi::xml_node parent, std::string_view name, bool value) {
  parent.append_child(std::string(name).c_str()).text().set(value ? "true" : "false");
}

void CheckFlag(int flag) {
  if (flag < kFirstGeometryFlag || flag > kLastGeometryFlag)
    throw EFlagError("Geometry flag " + std::to_string(flag) + " is outside 1..92");
}

}  // namespace

void TFlagManager::Initialise(std::uint8_t callType, bool is3D) {
  FGeometryFlags = {};
  FViewFlags = kAllViewFlags;
  ReadViewFlagsFromRegistry();
  SetDefaultGeometryFlags(callType, is3D);
  ReadGeometryFlagsFromRegistry();
  AddGeometryFlag(18);
  AddGeometryFlag(75);
  FChanged = true;
}

void TFlagManager::ReadViewFlagsFromRegistry() {
  const runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  if (!registry.KeyExists(kViewSettingsKey)) return;
  for (int i = 0; i < kViewFlagCount; ++i) {
    const auto flag = static_cast<TViewFlag>(i);
    if (const auto value = ReadStoredBool(registry, kViewSettingsKey, ViewFlagStorageName(flag)))
      *value ? FViewFlags.Include(flag) : FViewFlags.Exclude(flag);
  }
  if (const auto value = ReadStoredBool(registry, kViewSettingsKey, "HideAllPanels")) FHideAllPanels = *value;
}

void TFlagManager::ReadGeometryFlagsFromRegistry() {
  const runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  if (!registry.KeyExists(kGeometrySettingsKey)) return;
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag) {
    if (!StorableGeometryFlags().Contains(flag)) continue;
    if (const auto value = ReadStoredBool(registry, kGeometrySettingsKey, GeometryFlagTable(flag).StorageName))
      *value ? FGeometryFlags.Include(flag) : FGeometryFlags.Exclude(flag);
  }
}

void TFlagManager::SetDefaultGeometryFlags(std::uint8_t callType, bool is3D) {
  switch (callType) {
    case 1:
    case 9: FGeometryFlags = {1, 3, 15, 74}; break;
    case 2: FGeometryFlags = is3D ? TGeometryFlagSet{1, 15, 74} : TGeometryFlagSet{1, 3, 15, 74}; break;
    case 3:
    case 4: FGeometryFlags = {1, 3, 4, 10, 15, 74}; break;
    case 5:
    case 10:
    case 11: FGeometryFlags = {1, 3, 15, 74, 87}; break;
    case 6: break;
    default: throw EFlagError("Unexpected CallType: " + std::to_string(callType));
  }
}

bool TFlagManager::IsGeometryFlagApplicable(int flag) const { return true; }
bool TFlagManager::IsViewFlagApplicable(TViewFlag flag) const { return true; }

bool TFlagManager::IsViewFlagSet(TViewFlag flag) const {
  if (FHideAllPanels && PanelViewFlags.Contains(flag)) return false;
  return FViewFlags.Contains(flag);
}

bool TFlagManager::IsViewFlagEnabled(TViewFlag flag) const {
  return !(FHideAllPanels && PanelViewFlags.Contains(flag));
}

void TFlagManager::Notify() {
  if (OnChange) OnChange(*this);
  FChanged = true;
}

void TFlagManager::AddGeometryFlag(int flag) {
  CheckFlag(flag);
  if (FGeometryFlags.Contains(flag)) return;
  FGeometryFlags.Include(flag);
  Notify();
}

void TFlagManager::RemoveGeometryFlag(int flag) {
  CheckFlag(flag);
  if (!FGeometryFlags.Contains(flag)) return;
  FGeometryFlags.Exclude(flag);
  Notify();
}

void TFlagManager::SwitchGeometryFlag(int flag) {
  CheckFlag(flag);
  FGeometryFlags.Contains(flag) ? FGeometryFlags.Exclude(flag) : FGeometryFlags.Include(flag);
  Notify();
}

void TFlagManager::AddViewFlag(TViewFlag flag) {
  if (FViewFlags.Contains(flag)) return;
  FViewFlags.Include(flag);
  if (PanelViewFlags.Contains(flag)) FHideAllPanels = false;
  Notify();
}

void TFlagManager::RemoveViewFlag(TViewFlag flag) {
  if (!FViewFlags.Contains(flag)) return;
  FViewFlags.Exclude(flag);
  Notify();
}

void TFlagManager::SwitchViewFlag(TViewFlag flag) {
  if (FViewFlags.Contains(flag)) {
    FViewFlags.Exclude(flag);
  } else {
    FViewFlags.Include(flag);
    if (PanelViewFlags.Contains(flag)) FHideAllPanels = false;
  }
  Notify();
}

TMaterialInfoText TFlagManager::GetMaterialInfoText() const {
  if (!IsGeometryFlagSet(3)) return mitNone;
  if (IsGeometryFlagSet(21)) return mitChain;
  if (IsGeometryFlagSet(20)) return mitElement;
  if (IsGeometryFlagSet(24)) return mitClusterSubCluster;
  if (IsGeometryFlagSet(23)) return mitCluster;
  if (IsGeometryFlagSet(26)) return mitMaterial;
  return mitNone;
}

void TFlagManager::SetForceFlags(const TGeometryFlagSet& flags) {
  FGeometryFlags = (FGeometryFlags - ForceGeometryFlags) | (flags & ForceGeometryFlags);
}

void TFlagManager::Assign(const TFlagManager& source) {
  if (&source == this) return;
  OnChange = source.OnChange;
  FHideAllPanels = source.FHideAllPanels;
  FChanged = true;
  for (int i = 0; i < kViewFlagCount; ++i) {
    const auto flag = static_cast<TViewFlag>(i);
    if (source.IsViewFlagApplicable(flag))
      source.IsViewFlagSet(flag) ? FViewFlags.Include(flag) : FViewFlags.Exclude(flag);
  }
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (source.IsGeometryFlagApplicable(flag))
      source.IsGeometryFlagSet(flag) ? FGeometryFlags.Include(flag) : FGeometryFlags.Exclude(flag);
}

void TFlagManager::WriteToRegistry() const {
  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  for (int i = 0; i < kViewFlagCount; ++i) {
    const auto flag = static_cast<TViewFlag>(i);
    if (IsViewFlagApplicable(flag))
      registry.WriteInteger(kViewSettingsKey, ViewFlagStorageName(flag), FViewFlags.Contains(flag) ? 1 : 0);
  }
  registry.WriteInteger(kViewSettingsKey, "HideAllPanels", FHideAllPanels ? 1 : 0);
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (StorableGeometryFlags().Contains(flag) && IsGeometryFlagApplicable(flag))
      registry.WriteInteger(kGeometrySettingsKey, GeometryFlagTable(flag).StorageName, IsGeometryFlagSet(flag) ? 1 : 0);
}

void TFlagManager::SaveToXML(pugi::xml_node root) const {
  pugi::xml_node flags = root.append_child("Flags");
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (StorableGeometryFlags().Contains(flag) && IsGeometryFlagApplicable(flag))
      AddXmlBool(flags, GeometryFlagTable(flag).StorageName, IsGeometryFlagSet(flag));
  for (int i = 0; i < kViewFlagCount; ++i) {
    const auto flag = static_cast<TViewFlag>(i);
    AddXmlBool(flags, ViewFlagStorageName(flag), FViewFlags.Contains(flag));
  }
  AddXmlBool(flags, "HideAllPanels", FHideAllPanels);
}

void TFlagManager::LoadFromXML(pugi::xml_node root) {
  pugi::xml_node flags = FindElement(root, "Flags");
  if (!flags) return;
  FGeometryFlags = {};
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (StorableGeometryFlags().Contains(flag) &&
        ReadXmlBool(flags, GeometryFlagTable(flag).StorageName).value_or(false))
      FGeometryFlags.Include(flag);
  FViewFlags = {};
  for (int i = 0; i < kViewFlagCount; ++i) {
    const auto flag = static_cast<TViewFlag>(i);
    if (ReadXmlBool(flags, ViewFlagStorageName(flag)).value_or(false)) FViewFlags.Include(flag);
  }
  if (const auto hide = ReadXmlBool(flags, "HideAllPanels")) FHideAllPanels = *hide;
}

// --- Kinds -------------------------------------------------------------------

bool TFlagManagerModel::IsGeometryFlagApplicable(int flag) const {
  return !(flag == 16 || (flag >= 45 && flag <= 62) || flag == 68 || flag == 69 || flag == 74 || flag == 75 ||
           flag == 87);
}

bool TFlagManagerCrossSection::IsGeometryFlagApplicable(int flag) const {
  return flag == 16 || flag == 61 || flag == 68 || flag == 69 || flag == 87;
}

void TFlagManagerStructures::SetDefaultGeometryFlags(std::uint8_t callType, bool is3D) {
  TFlagManager::SetDefaultGeometryFlags(callType, is3D);
  if (callType == 2 && is3D) {
    TGeometryFlagSet flags = GeometryFlags();
    flags.Include(3);
    SetGeometryFlags(flags);
  }
}

}  // namespace vrk::reports
