/*
 * Loads and stores two mouse preferences in the user registry and provides the shared settings
 * object, which is read from there once, on first use.
 */
#include "views/mousemodes/manipulator_settings.h"

#include <exception>

#include "runtime/user_registry.h"

namespace vrk::views {

namespace {

// A Boolean stored as a registry integer reads as one too.
bool ReadFlag(const runtime::TUserRegistry& registry, const char* name, bool& target) {
  // A missing value counts as success and keeps the target as it was; false means that the value
  // exists but reads neither as a Boolean nor as an integer.
  if (!registry.ValueExists(TManipulatorSettings::kRegistryKey, name)) return true;
  if (const auto flag = registry.ReadBool(TManipulatorSettings::kRegistryKey, name)) {
    target = *flag;
    return true;
  }
  if (const auto number = registry.ReadInteger(TManipulatorSettings::kRegistryKey, name)) {
    target = *number != 0;
    return true;
  }
  return false;
}

}  // namespace

bool TManipulatorSettings::ReadFromRegistry(const runtime::TUserRegistry& registry) {
  if (!registry.KeyExists(kRegistryKey)) return false;
  // Reading stops at the first failure: if PanDefault cannot be read, MiddleMouseInvertMan keeps
  // its present value too.
  return ReadFlag(registry, "PanDefault", FPanDefault) &&
         ReadFlag(registry, "MiddleMouseInvertMan", FMiddleMouseInvertMan);
}

void TManipulatorSettings::WriteToRegistry(runtime::TUserRegistry& registry) const {
  registry.WriteBool(kRegistryKey, "PanDefault", FPanDefault);
  registry.WriteBool(kRegistryKey, "MiddleMouseInvertMan", FMiddleMouseInvertMan);
}

TManipulatorSettings& TManipulatorSettings::Instance() {
  // The initializer runs once, so later changes in the registry do not reach this object by
  // themselves.
  static TManipulatorSettings instance = [] {
    TManipulatorSettings settings;
    // An unreadable store leaves the defaults; the program still starts.
    try {
      settings.ReadFromRegistry(runtime::TUserRegistry::Default());
    } catch (const std::exception&) {
    }
    return settings;
  }();
  return instance;
}

}  // namespace vrk::views
