#include "export/animation_settings.h"

#include <limits>

#include "runtime/user_registry.h"

namespace vrk::exports {

TAnimationSettings TAnimationSettings::Defaults(int width, int height) {
  TAnimationSettings settings;
  settings.ImageWidth = width;
  settings.ImageHeight = height;
  settings.LockAspectRatio = true;
  settings.ShowLegend = true;
  settings.RotationSteps = 90;
  settings.AnimationSpeed = 30;
  return settings;
}

bool TAnimationSettings::ReadFromRegistry(const runtime::TUserRegistry& registry) {
  const std::string key = kAnimationSettingsKey;
  if (!registry.KeyExists(key)) return false;
  // Each reader: true when the value is missing or read; false when it
  // holds another type.
  const auto integer = [&](const char* name, std::int32_t& field) {
    if (!registry.ValueExists(key, name)) return true;
    const std::optional<std::int64_t> value = registry.ReadInteger(key, name);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
      return false;
    field = static_cast<std::int32_t>(*value);
    return true;
  };
  const auto boolean = [&](const char* name, bool& field) {
    if (!registry.ValueExists(key, name)) return true;
    const std::optional<bool> value = registry.ReadBool(key, name);
    if (!value) return false;
    field = *value;
    return true;
  };
  const auto text = [&](const char* name, std::string& field) {
    if (!registry.ValueExists(key, name)) return true;
    const std::optional<std::string> value = registry.ReadString(key, name);
    if (!value) return false;
    field = *value;
    return true;
  };
  return integer("ImageWidth", ImageWidth) && integer("ImageHeight", ImageHeight) &&
         boolean("LockAspectRatio", LockAspectRatio) && boolean("ShowAnimation", ShowAnimation) &&
         integer("AnimationSpeed", AnimationSpeed) && text("Compressor", Compressor) &&
         boolean("UseCurrentLegendAndDeformation", UseCurrentLegendAndDeformation) &&
         boolean("ShowLegend", ShowLegend) && boolean("ShowTitle", ShowTitle) && boolean("ShowRulers", ShowRulers) &&
         boolean("RotateCamera", RotateCamera) && integer("RotationSteps", RotationSteps);
}

void TAnimationSettings::WriteToRegistry(runtime::TUserRegistry& registry) const {
  const std::string key = kAnimationSettingsKey;
  registry.WriteInteger(key, "ImageWidth", ImageWidth);
  registry.WriteInteger(key, "ImageHeight", ImageHeight);
  registry.WriteBool(key, "LockAspectRatio", LockAspectRatio);
  registry.WriteBool(key, "ShowAnimation", ShowAnimation);
  registry.WriteInteger(key, "AnimationSpeed", AnimationSpeed);
  registry.WriteString(key, "Compressor", Compressor);
  registry.WriteBool(key, "UseCurrentLegendAndDeformation", UseCurrentLegendAndDeformation);
  registry.WriteBool(key, "ShowLegend", ShowLegend);
  registry.WriteBool(key, "ShowTitle", ShowTitle);
  registry.WriteBool(key, "ShowRulers", ShowRulers);
  registry.WriteBool(key, "RotateCamera", RotateCamera);
  registry.WriteInteger(key, "RotationSteps", RotationSteps);
}

}  // namespace vrk::exports
