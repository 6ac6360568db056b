#pragma once
// The settings of an animation that are remembered between runs (all but
// the file name and the steps), kept in the per-user registry under
// kAnimationSettingsKey. Read: values that exist are taken in a fixed
// order; a value of the wrong type stops the reading there (the values
// read before it stay) and the result is false, as is a missing key.

#include <cstdint>
#include <string>

namespace vrk::runtime {
class TUserRegistry;
}

namespace vrk::exports {

inline constexpr const char* kAnimationSettingsKey = "\\Software\\Gorvan\\Output\\AnimationSettings\\";

struct TAnimationSettings {
  std::int32_t ImageWidth = 0;
  std::int32_t ImageHeight = 0;
  bool LockAspectRatio = false;
  bool ShowAnimation = false;
  bool ShowTitle = false;
  bool ShowRulers = false;
  bool RotateCamera = false;
  bool UseCurrentLegendAndDeformation = false;
  bool ShowLegend = false;
  std::string Compressor;  // the description the dialog lists
  std::int32_t RotationSteps = 0;
  std::int32_t AnimationSpeed = 0;  // frames per second

  // The dialog's defaults for a view of width x height pixels.
  static TAnimationSettings Defaults(int width, int height);
  bool ReadFromRegistry(const runtime::TUserRegistry& registry);
  void WriteToRegistry(runtime::TUserRegistry& registry) const;
};

}  // namespace vrk::exports
