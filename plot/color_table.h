#pragma once
// The colour table: every plot colour a user can change lives in one of 148
// numbered slots. Each slot has a default colour, and most a registry value
// name under which the user's choice is stored, a translated caption for the
// colour settings and a set of colour groups sorting the slots there. The
// slot definitions are process-wide, fixed once by InitColorTable; the
// current values live in TColorManager objects (one per opened project, plus
// the settings dialog's working copy).
//
// Colour values are R + 256 G + 65536 B (plot/system_colors.h); defaults and
// values read back from the registry are plain RGB.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plot/plot_errors.h"
#include "plot/system_colors.h"

namespace vrk::runtime {
class TUserRegistry;
}

namespace vrk::plot {

inline constexpr int kColorSlotCount = 148;
// Where the colour values are kept, one integer value per named slot.
inline constexpr const char* kColorSettingsKey = "\\Software\\Gorvan\\Output\\ColorSettings\\";
inline constexpr const char* kColorManagerError = "ERROR_COLORMANAGER";

enum TColorGroups : std::uint8_t { cgGeneral, cgResults, cgBoundary, cg2D, cg3DX };
inline constexpr int kColorGroupCount = 5;
// Bit n is group n.
using TColorGroupsSet = std::uint8_t;
constexpr TColorGroupsSet Bit(TColorGroups group) { return static_cast<TColorGroupsSet>(1u << group); }

// Defines the 112 named slots and the group captions, translating captions
// through runtime::TranslateUiText; call once at start-up after the
// interface language is set and before any manager is created.
void InitColorTable();
// Fills one entry of the slot table (slot below 148): the default becomes
// ColorToRGB(color).
void DefineColorSlot(std::uint8_t slot, TColorValue color, const std::string& registryName, const std::string& caption,
                     TColorGroupsSet groups);
// The default colour of a slot as InitColorTable defined it (plain RGB);
// 0 for a slot outside the table, as TColorManager::GetColor answers.
TColorValue DefaultSlotColor(int slot);
// "General", "Results", "Boundary", "2D items", "3D items", translated.
const std::array<std::string, kColorGroupCount>& ColorGroupCaptions();

// Lighter or darker in five steps: level (clamped to 0..4) 0 is 20 points of
// lightness lighter, 2 unchanged, 4 20 points darker; lightness kept in 5..95.
void ShadeColor(TColorValue& color, int level);
// Lightness halfway towards 50, saturation halved.
TColorValue PaleColor(TColorValue color);

class TColorManager {
 public:
  // Reads the user's colours from "registry", or takes the defaults (and
  // reports IsChanged) when it holds no colour settings. The registry must
  // outlive the manager.
  explicit TColorManager(runtime::TUserRegistry& registry);
  // The per-user store of the process.
  TColorManager();

  void Assign(const TColorManager& colorManager) { FColors = colorManager.FColors; }
  // Ignores indexes outside 0..147; sets IsChanged when the value differs.
  void SetColor(int index, TColorValue value);
  // Every slot to its default; IsChanged becomes true.
  void SetDefaultColors();
  // Stores every named slot. A store that cannot be written raises
  // EPlotRegistryError naming the key and the reason (nothing is skipped
  // silently); IsChanged is not reset.
  void WriteToRegistry() const;

  // Outside 0..147: 0, the empty set, an empty caption, "ERROR_COLORMANAGER".
  TColorValue GetColor(int index) const;
  TColorGroupsSet GetColorGroup(int index) const;
  std::string GetColorName(int index) const;
  std::string GetRegistryName(int index) const;
  int GetCount() const { return kColorSlotCount; }
  int Count() const { return kColorSlotCount; }
  bool IsChanged() const { return FIsChanged; }
  void SetIsChanged(bool value) { FIsChanged = value; }

 private:
  bool ReadFromRegistry();

  runtime::TUserRegistry* FRegistry;
  bool FIsChanged = false;
  std::vector<TColorValue> FColors;
};

}  // namespace vrk::plot
