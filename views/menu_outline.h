#pragma once
// The outline of merged menus as text, a developer aid of the view windows:
// every visible menu item with a caption is one line, its caption after one
// "+" per level ("+File", "++Open..."); invisible items are left out with
// their sub-items; a separator ("-") is listed only right below a line of
// its level and never twice in a row. The view's menus are listed in front
// of the main window's Window menu, or after the main menus when that menu
// is missing.

#include <string>
#include <vector>

namespace vrk::views {

struct TMenuOutlineItem {
  std::string Caption;
  bool Visible = true;
  bool Separator = false;
  std::vector<TMenuOutlineItem> Items;
};

// Adds the lines of "item" and its sub-items with "prefix" before its
// caption; a root item without caption adds only its sub-items, one level
// down.
void AppendMenuOutline(const TMenuOutlineItem& item, const std::string& prefix, std::vector<std::string>& lines);

// The main window's menu outline with the view's lines inserted in front of
// the line "+" + "windowCaption"; one line per text line, each ended by a
// line break.
std::string MergedMenuOutline(const TMenuOutlineItem& mainMenu, const TMenuOutlineItem& viewMenu,
                              const std::string& windowCaption);

}  // namespace vrk::views
