/*
 * Walks two menu trees depth first into flat lists of lines, splices the second list into the
 * first and joins the result into one text.
 */
#include "views/menu_outline.h"

#include <algorithm>

namespace vrk::views {

namespace {

constexpr const char* kSeparatorCaption = "-";

}  // namespace

void AppendMenuOutline(const TMenuOutlineItem& item, const std::string& prefix, std::vector<std::string>& lines) {
  if (!item.Visible) return;
  if (item.Separator) {
    const std::string line = prefix + kSeparatorCaption;
    // A deeper last line also contains the prefix: after "++Open" a separator with prefix "+" adds
    // "+-", while after "+File" one with prefix "++" is dropped.
    if (!lines.empty() && lines.back().find(prefix) != std::string::npos && lines.back() != line) lines.push_back(line);
    return;
  }
  if (!item.Caption.empty()) lines.push_back(prefix + item.Caption);
  for (const TMenuOutlineItem& child : item.Items) AppendMenuOutline(child, prefix + "+", lines);
}

std::string MergedMenuOutline(const TMenuOutlineItem& mainMenu, const TMenuOutlineItem& viewMenu,
                              const std::string& windowCaption) {
  std::vector<std::string> mainLines, viewLines;
  AppendMenuOutline(mainMenu, "", mainLines);
  AppendMenuOutline(viewMenu, "", viewLines);
  const auto window = std::find(mainLines.begin(), mainLines.end(), "+" + windowCaption);
  // Without a match the iterator is the end, so the insert appends.
  mainLines.insert(window, viewLines.begin(), viewLines.end());
  std::string text;
  for (const std::string& line : mainLines) text += line + "\n";
  return text;
}

}  // namespace vrk::views
