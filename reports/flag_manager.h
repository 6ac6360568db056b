#pragma once
// The flag manager of one result view: its view flags and geometry flags,
// the defaults for the kind of call the viewer was started with, the user's
// last choice in the per-user registry, and the flags inside a view's XML.
//
// Each kind of view has its own kind of manager, which decides which flags
// belong to it (only those are stored and taken over by Assign). Managers
// are made with Create, which runs the steps of a new manager in order:
// all view flags on, the stored view flags, the defaults of the call type,
// the stored geometry flags, then flags 18 and 75 on. Every change
// operation raises OnChange (when set) and marks the manager Changed.
//
// Registry: "\Software\Gorvan\Output\ViewSettings\" and
// "...\GeometrySettings\" of runtime::TUserRegistry::Default(), values 0 or
// 1. XML: one element "Flags" holding "true"/"false" elements named by the
// storage names, the view-flag names and "HideAllPanels".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "reports/flag_types.h"

namespace vrk::reports {

// Which number is written on elements.
enum TDisplayedElementNumber : std::uint8_t { denNone, denElement, denMaterialSet, denCluster };
inline constexpr std::string_view DisplayedElementNumberNames[] = {"None", "ElementNumbers", "MaterialNumbers",
                                                                   "ClusterNumbers"};

// The text element labels show.
enum TMaterialInfoText : std::uint8_t {
  mitNone,
  mitElement,
  mitCluster,
  mitClusterSubCluster,
  mitMaterial,
  mitChain,
  mitSide,
};

// The registry keys of the flags.
inline constexpr std::string_view kViewSettingsKey = "\\Software\\Gorvan\\Output\\ViewSettings\\";
inline constexpr std::string_view kGeometrySettingsKey = "\\Software\\Gorvan\\Output\\GeometrySettings\\";

class TFlagManager {
 protected:
  // Only Create makes managers, so that every one is fully set up.
  class TCreateKey {
    friend class TFlagManager;
    TCreateKey() = default;
  };

 public:
  explicit TFlagManager(TCreateKey) {}
  virtual ~TFlagManager() = default;
  TFlagManager(const TFlagManager&) = delete;
  TFlagManager& operator=(const TFlagManager&) = delete;

  // A new manager of kind T (TFlagManager or a kind below) for a call type
  // (1..6, 9, 10, 11) and a 2D or 3D project. Raises EFlagError
  // "Unexpected CallType: <n>" for another call type, and what the
  // registry raises when the store cannot be read.
  template <typename T>
  static std::unique_ptr<T> Create(std::uint8_t callType, bool is3D) {
    auto manager = std::make_unique<T>(TCreateKey());
    manager->Initialise(callType, is3D);
    return manager;
  }

  // Replaces the geometry flags by the defaults of the call type.
  virtual void SetDefaultGeometryFlags(std::uint8_t callType, bool is3D);
  // Whether the flag belongs to this kind of view.
  virtual bool IsGeometryFlagApplicable(int flag) const;
  virtual bool IsViewFlagApplicable(TViewFlag flag) const;

  bool IsGeometryFlagSet(int flag) const { return FGeometryFlags.Contains(flag); }
  // False for a panel flag while HideAllPanels is on; the bit is kept.
  bool IsViewFlagSet(TViewFlag flag) const;
  bool IsViewFlagEnabled(TViewFlag flag) const;

  // Add and Remove change nothing (and raise nothing) when the flag is
  // already as asked; Switch always toggles. Setting a panel flag clears
  // HideAllPanels. Flag numbers outside 1..92 and names that are no flag
  // raise EFlagError and change nothing.
  void AddGeometryFlag(int flag);
  void RemoveGeometryFlag(int flag);
  void SwitchGeometryFlag(int flag);
  void AddGeometryFlag(std::string_view storageName) { AddGeometryFlag(StrToGeometryFlag(storageName)); }
  void RemoveGeometryFlag(std::string_view storageName) { RemoveGeometryFlag(StrToGeometryFlag(storageName)); }
  void AddViewFlag(TViewFlag flag);
  void RemoveViewFlag(TViewFlag flag);
  void SwitchViewFlag(TViewFlag flag);
  void AddViewFlag(std::string_view identifier) { AddViewFlag(StrToViewFlag(identifier)); }
  void RemoveViewFlag(std::string_view identifier) { RemoveViewFlag(StrToViewFlag(identifier)); }

  // mitNone unless "Materials" (3) is on; then chain, element,
  // cluster/subcluster, cluster or material numbers, the first that is on.
  TMaterialInfoText GetMaterialInfoText() const;
  // Takes the force-diagram flags 45..60 from "flags"; no event.
  void SetForceFlags(const TGeometryFlagSet& flags);
  // Takes OnChange, HideAllPanels and the flags that the source's kind
  // applies (panel flags as the source reads them); marks Changed; no event.
  void Assign(const TFlagManager& source);

  // Writes the applicable flags and "HideAllPanels" to the registry; the
  // store's ERegistryError reaches the caller.
  void WriteToRegistry() const;
  // Adds an element "Flags" to "root".
  void SaveToXML(pugi::xml_node root) const;
  // Reads the element "Flags" found anywhere below "root" (names compared
  // without regard to case); nothing changes when there is none. No event.
  void LoadFromXML(pugi::xml_node root);

  std::function<void(TFlagManager& sender)> OnChange;
  TViewFlagSet ViewFlags() const { return FViewFlags; }
  void SetViewFlags(TViewFlagSet value) { FViewFlags = value; }
  bool HideAllPanels() const { return FHideAllPanels; }
  void SetHideAllPanels(bool value) { FHideAllPanels = value; }
  bool Changed() const { return FChanged; }
  void SetChanged(bool value) { FChanged = value; }
  const TGeometryFlagSet& GeometryFlags() const { return FGeometryFlags; }
  void SetGeometryFlags(const TGeometryFlagSet& value) { FGeometryFlags = value; }

 private:
  void Initialise(std::uint8_t callType, bool is3D);
  void ReadViewFlagsFromRegistry();
  void ReadGeometryFlagsFromRegistry();
  void Notify();

  TViewFlagSet FViewFlags;
  bool FHideAllPanels = false;
  bool FChanged = false;
  TGeometryFlagSet FGeometryFlags;
};

// Model (soil) views: all flags but those of cross sections, structures and
// forces.
class TFlagManagerModel : public TFlagManager {
 public:
  using TFlagManager::TFlagManager;
  bool IsGeometryFlagApplicable(int flag) const override;
  bool IsViewFlagApplicable(TViewFlag flag) const override { return true; }
};

// Cross-section views: 16, 61, 68, 69, 87.
class TFlagManagerCrossSection : public TFlagManager {
 public:
  using TFlagManager::TFlagManager;
  bool IsGeometryFlagApplicable(int flag) const override;
  bool IsViewFlagApplicable(TViewFlag flag) const override { return true; }
};

// Structure views: the structure axes (62) only, no view flags; in 3D
// mesh-point selection "Materials" stays on.
class TFlagManagerStructures : public TFlagManager {
 public:
  using TFlagManager::TFlagManager;
  void SetDefaultGeometryFlags(std::uint8_t callType, bool is3D) override;
  bool IsGeometryFlagApplicable(int flag) const override { return flag == 62; }
  bool IsViewFlagApplicable(TViewFlag flag) const override { return false; }
};

// Force views: the force-diagram flags 45..60.
class TFlagManagerForces : public TFlagManager {
 public:
  using TFlagManager::TFlagManager;
  bool IsGeometryFlagApplicable(int flag) const override { return ForceGeometryFlags.Contains(flag); }
  bool IsViewFlagApplicable(TViewFlag flag) const override { return true; }
};

}  // namespace vrk::reports
