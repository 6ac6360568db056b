#pragma once
// The display switches that hold for every view of every project and persist
// in the per-user store under "\Software\Gorvan\Output\SettingsGlobal\":
// cluster borders, stresses of non-porous materials, nodes, stress points,
// disabled structures and reaction forces. Each switch has a changed flag
// that is set when a setter changes its value and cleared when the switch is
// read from or written to the store.
//
// One program-wide instance (Instance()) is created on first use, reading the
// store of runtime::TUserRegistry::Default(); instances of their own can be
// made on any store. User-interface thread only.

#include "runtime/user_registry.h"

namespace vrk::visualization {

class TGlobalSettings {
 public:
  static constexpr const char* kRegistryKey = "\\Software\\Gorvan\\Output\\SettingsGlobal\\";

  // The defaults (cluster borders and stresses for non-porous materials on,
  // the rest off), then ReadFromRegistry of "registry", which is borrowed
  // and must outlive this object.
  explicit TGlobalSettings(runtime::TUserRegistry& registry);

  // The program-wide settings on the default store; ResetInstance drops it
  // so that the next use reads the store again (tests, finalisation).
  static TGlobalSettings& Instance();
  static void ResetInstance();

  // False when the key is missing (nothing changes) or a value cannot be read
  // as a Boolean: reading stops there, the switches read before it keep
  // their new values. A missing value keeps its switch. Every switch reached
  // has its changed flag cleared.
  bool ReadFromRegistry();
  // Writes all six switches and clears their changed flags; a store that
  // cannot be written raises runtime::ERegistryError.
  void WriteToRegistry();

  bool StressForNonporus() const { return FStressForNonporus; }
  bool DisplayClusterBorder() const { return FDisplayClusterBorder; }
  bool DisplayNodes() const { return FDisplayNodes; }
  bool DisplayStressPoints() const { return FDisplayStressPoints; }
  bool DisplayDisabledStructures() const { return FDisplayDisabledStructures; }
  bool DisplayReactionForces() const { return FDisplayReactionForces; }
  void SetStressForNonporus(bool value) { Store(FStressForNonporus, FStressForNonporusChanged, value); }
  void SetDisplayClusterBorder(bool value) { Store(FDisplayClusterBorder, FDisplayClusterBorderChanged, value); }
  void SetDisplayNodes(bool value) { Store(FDisplayNodes, FDisplayNodesChanged, value); }
  void SetDisplayStressPoints(bool value) { Store(FDisplayStressPoints, FDisplayStressPointsChanged, value); }
  void SetDisplayDisabledStructures(bool value) {
    Store(FDisplayDisabledStructures, FDisplayDisabledStructuresChanged, value);
  }
  void SetDisplayReactionForces(bool value) { Store(FDisplayReactionForces, FDisplayReactionForcesChanged, value); }

  bool StressForNonporusChanged() const { return FStressForNonporusChanged; }
  bool DisplayClusterBorderChanged() const { return FDisplayClusterBorderChanged; }
  bool DisplayNodesChanged() const { return FDisplayNodesChanged; }
  bool DisplayStressPointsChanged() const { return FDisplayStressPointsChanged; }
  bool DisplayDisabledStructuresChanged() const { return FDisplayDisabledStructuresChanged; }
  bool DisplayReactionForcesChanged() const { return FDisplayReactionForcesChanged; }

 private:
  struct TSwitch {
    const char* Name;
    bool TGlobalSettings::*Value;
    bool TGlobalSettings::*Changed;
  };
  static const TSwitch kSwitches[6];

  static void Store(bool& setting, bool& changed, bool value) {
    if (setting == value) return;
    setting = value;
    changed = true;
  }

  runtime::TUserRegistry& FRegistry;
  bool FStressForNonporus = true;
  bool FStressForNonporusChanged = false;
  bool FDisplayClusterBorder = true;
  bool FDisplayClusterBorderChanged = false;
  bool FDisplayNodes = false;
  bool FDisplayNodesChanged = false;
  bool FDisplayStressPoints = false;
  bool FDisplayStressPointsChanged = false;
  bool FDisplayDisabledStructures = false;
  bool FDisplayDisabledStructuresChanged = false;
  bool FDisplayReactionForces = false;
  bool FDisplayReactionForcesChanged = false;
};

}  // namespace vrk::visualization
