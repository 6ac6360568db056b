// The merged menu outline of a view window: levels, hidden items,
// separators and the place of the view's menus.
#include "views/menu_outline.h"

#include <gtest/gtest.h>

namespace vrk::views {
namespace {

TMenuOutlineItem Item(std::string caption, std::vector<TMenuOutlineItem> items = {}, bool visible = true) {
  return {std::move(caption), visible, false, std::move(items)};
}
TMenuOutlineItem Separator() { return {"", true, true, {}}; }

TEST(MenuOutline, LevelsHiddenItemsAndSeparators) {
  const TMenuOutlineItem menu = Item("", {Item("File", {Separator(), Item("Open"), Separator(), Separator(),
                                                        Item("Hidden", {Item("Deep")}, false), Item("Close")}),
                                          Item("Tools", {Item("Options", {Item("Colours")})})});
  std::vector<std::string> lines;
  AppendMenuOutline(menu, "", lines);
  // A separator first in its menu is not listed (the line above is of the
  // level above), nor its second copy in a row, nor the hidden item and what
  // it holds.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"+File", "++Open", "++-", "++Close", "+Tools", "++Options", "+++Colours"}));
}

TEST(MenuOutline, TheViewsMenusGoInFrontOfTheWindowMenu) {
  const TMenuOutlineItem main = Item("", {Item("File", {Item("Open")}), Item("Window", {Item("Cascade")})});
  const TMenuOutlineItem view = Item("", {Item("Geometry", {Item("Materials")})});
  EXPECT_EQ(MergedMenuOutline(main, view, "Window"), "+File\n++Open\n+Geometry\n++Materials\n+Window\n++Cascade\n");
  // Without a Window menu the view's lines come last.
  EXPECT_EQ(MergedMenuOutline(main, view, "Windows"), "+File\n++Open\n+Window\n++Cascade\n+Geometry\n++Materials\n");
}

}  // namespace
}  // namespace vrk::views
