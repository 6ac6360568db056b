#pragma once
// The two program-wide mouse settings: whether a plain left drag pans or
// rotates, and whether the middle button does the same as the left one or
// the opposite. Every camera mode reads them at each event, so a change
// takes effect at the next mouse or key event. Stored in the per-user
// store under "\Software\Gorvan\Output\SettingsMan\".

namespace vrk::runtime {
class TUserRegistry;
}

namespace vrk::views {

class TManipulatorSettings {
 public:
  static constexpr const char* kRegistryKey = "\\Software\\Gorvan\\Output\\SettingsMan\\";

  bool PanDefault() const { return FPanDefault; }
  void SetPanDefault(bool value) { FPanDefault = value; }
  bool MiddleMouseInvertMan() const { return FMiddleMouseInvertMan; }
  void SetMiddleMouseInvertMan(bool value) { FMiddleMouseInvertMan = value; }

  // False when the key is missing or a value is not a Boolean (integers
  // count, non-zero as true); what was read before that stays.
  bool ReadFromRegistry(const runtime::TUserRegistry& registry);
  // Creates the key when missing; raises ERegistryError when the store
  // cannot be written.
  void WriteToRegistry(runtime::TUserRegistry& registry) const;

  // The shared instance: defaults, then the per-user store, on first use.
  static TManipulatorSettings& Instance();

 private:
  bool FPanDefault = true;
  bool FMiddleMouseInvertMan = false;
};

}  // namespace vrk::views
