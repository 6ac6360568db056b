/*
 * Loads and stores boolean display switches through one table that pairs each stored name with
 * pointers to its value and changed flag, so reading and writing run the same loop. The
 * constructor reads at once, and the shared instance is built on first request and lives until it
 * is reset.
 */
#include "visualization/global_settings.h"

#include <memory>

namespace vrk::visualization {

// The order the switches are read and written in.
const TGlobalSettings::TSwitch TGlobalSettings::kSwitches[6] = {
    {"DisplayClusterBorder", &TGlobalSettings::FDisplayClusterBorder, &TGlobalSettings::FDisplayClusterBorderChanged},
    {"StressForNonporus", &TGlobalSettings::FStressForNonporus, &TGlobalSettings::FStressForNonporusChanged},
    {"DisplayNodes", &TGlobalSettings::FDisplayNodes, &TGlobalSettings::FDisplayNodesChanged},
    {"DisplayStressPoints", &TGlobalSettings::FDisplayStressPoints, &TGlobalSettings::FDisplayStressPointsChanged},
    {"DisplayDisabledStructures", &TGlobalSettings::FDisplayDisabledStructures,
     &TGlobalSettings::FDisplayDisabledStructuresChanged},
    {"DisplayReactionForces", &TGlobalSettings::FDisplayReactionForces,
     &TGlobalSettings::FDisplayReactionForcesChanged},
};

namespace {
std::unique_ptr<TGlobalSettings>& GlobalSettingsInstance() {
  // Being local, the pointer is initialised on the first call, whatever the start-up order of
  // other files.
  static std::unique_ptr<TGlobalSettings> instance;
  return instance;
}
}  // namespace

TGlobalSettings::TGlobalSettings(runtime::TUserRegistry& registry) : FRegistry(registry) { ReadFromRegistry(); }

TGlobalSettings& TGlobalSettings::Instance() {
  std::unique_ptr<TGlobalSettings>& instance = GlobalSettingsInstance();
  if (!instance) instance = std::make_unique<TGlobalSettings>(runtime::TUserRegistry::Default());
  return *instance;
}

// References obtained from Instance() before this call dangle afterwards.
void TGlobalSettings::ResetInstance() { GlobalSettingsInstance().reset(); }

bool TGlobalSettings::ReadFromRegistry() {
  if (!FRegistry.KeyExists(kRegistryKey)) return false;
  for (const TSwitch& entry : kSwitches) {
    if (FRegistry.ValueExists(kRegistryKey, entry.Name)) {
      const std::optional<bool> value = FRegistry.ReadBool(kRegistryKey, entry.Name);
      // A value of another type ends the reading; the user's other switches
      // keep what was read so far.
      if (!value) return false;
      this->*entry.Value = *value;
    }
    // Placed outside the existence test, so a switch without a stored value also counts as
    // unchanged.
    this->*entry.Changed = false;
  }
  return true;
}

void TGlobalSettings::WriteToRegistry() {
  for (const TSwitch& entry : kSwitches) {
    FRegistry.WriteBool(kRegistryKey, entry.Name, this->*entry.Value);
    // Cleared one by one after each write: if the third write throws, the first two flags are
    // clear and the other four keep their state.
    this->*entry.Changed = false;
  }
}

}  // namespace vrk::visualization
