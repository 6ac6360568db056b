/*
 * Builds the clipboard report purely in memory: the system information arrives by value, is cut
 * down in place and is appended after the fixed headings.
 */
#include "app/graphics_report.h"

#include <array>

namespace vrk::app {

std::string AAModeName(plot::TAAModes mode) {
  static const std::array<const char*, 9> kNames = {"Off", "2x", "2q", "4x", "4q", "8x", "8q", "16x", "16q"};
  // The name is found by position, so the table has to follow the enum's values: 3 gives "4x". A
  // value of 9 or more, or a negative one turned huge by the cast, gives an empty string.
  const auto index = static_cast<std::size_t>(mode);
  return index < kNames.size() ? kNames[index] : std::string();
}

void KeepSummaryAndDisplaySections(std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  bool keep = true;
  bool found = false;
  for (const std::string& line : lines) {
    // A header needs at least one character between its brackets; "[]" counts as an ordinary line.
    if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
      keep = line == "[System Summary]" || line == "[Display]";
      found = found || keep;
    }
    if (keep) kept.push_back(line);
  }
  // Swapped in at the end, because a report with neither section must keep the lines dropped on
  // the way.
  if (found) lines = std::move(kept);
}

std::vector<std::string> GraphicsReportLines(plot::TAAModes aaMode, int hardwareMode, const std::string& supportList,
                                             std::vector<std::string> systemInformation) {
  const std::string rule(65, '=');
  KeepSummaryAndDisplaySections(systemInformation);
  std::vector<std::string> lines = {rule,
                                    "Used settings:",
                                    "AA mode = " + AAModeName(aaMode),
                                    "Render mode = " + std::to_string(hardwareMode),
                                    rule,
                                    "Card support:",
                                    supportList,
                                    rule,
                                    "MSInfo:"};
  lines.insert(lines.end(), systemInformation.begin(), systemInformation.end());
  return lines;
}

}  // namespace vrk::app
