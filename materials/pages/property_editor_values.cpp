#include "materials/pages/property_editor_values.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "materials/pages/default_colors.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/property_kinds.h"
#include "runtime/translation.h"

namespace vrk::materials {

namespace {

std::string TrimmedEditorText(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A non-negative decimal integer (digits only, as the program's integer
// reading takes them); false otherwise.
bool ReadNonNegativeInteger(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool ParseColorText(const std::string& text, std::int32_t& colour) {
  const std::string trimmed = TrimmedEditorText(text);
  long long whole = 0;
  if (ReadNonNegativeInteger(trimmed, whole) && whole <= std::numeric_limits<std::int32_t>::max()) {
    colour = static_cast<std::int32_t>(whole);
    return true;
  }
  // Up to three parts; the last part read stands in for missing ones.
  std::string rest = trimmed;
  int parts[3] = {0, 0, 0};
  bool readAll = true;
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = rest.find(',');
    const std::string part = TrimmedEditorText(comma == std::string::npos ? rest : rest.substr(0, comma));
    long long value = 0;
    if (!ReadNonNegativeInteger(part, value)) {
      readAll = false;
      break;
    }
    parts[i] = static_cast<int>(std::min<long long>(value, 255));
    if (comma != std::string::npos) rest = rest.substr(comma + 1);
  }
  if (readAll) {
    colour = objectmodel::TIPColor::RGBToColor(static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                                               static_cast<std::uint8_t>(parts[2]));
    return true;
  }
  std::int32_t named = 0;
  if (!trimmed.empty() && FindDefaultColor(trimmed, named)) {
    colour = named;
    return true;
  }
  return false;
}

std::string ColorEditorText(std::int32_t colour) {
  std::uint8_t r = 0, g = 0, b = 0;
  objectmodel::TIPColor::ColorToRGB(colour, r, g, b);
  char text[32];
  std::snprintf(text, sizeof text, "%d, %d, %d", r, g, b);
  return text;
}

std::int32_t IntegerEditorValue(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);
  constexpr double kLimit = 2147483647.0;
  if (rounded > kLimit) return 2147483647;
  if (rounded < -kLimit) return -2147483647;
  return static_cast<std::int32_t>(rounded);
}

std::vector<TEnumerationEditorItem> EnumerationEditorItems(const objectmodel::TIPEnumeration& property) {
  std::vector<TEnumerationEditorItem> items;
  for (int visual = 0; visual < property.EnumerationCount(); ++visual) {
    const int index = property.GetEnumIndexByVisualIndex(visual);
    if (index < 0 || index >= property.EnumerationCount()) continue;
    if (property.IsDisabledIntValue(index) || property.IsHiddenFromVisualization(index)) continue;
    const std::string original = property.EnumerationStringOriginal(index);
    if (TrimmedEditorText(original).empty()) continue;
    items.push_back({index, runtime::TranslateUiText(original)});
  }
  return items;
}

int EnumerationIndexOfEditorText(const objectmodel::TIPEnumeration& property, const std::string& shownText) {
  for (int index = 0; index < property.EnumerationCount(); ++index) {
    const std::string original = property.EnumerationStringOriginal(index);
    if (original == shownText || runtime::TranslateUiText(original) == shownText) return index;
  }
  return -1;
}

}  // namespace vrk::materials
