#pragma once
// A headless menu tree: the model of a window's main menu that the result
// catalogue fills and adjusts, without any toolkit. The Qt side
// (reports/gui/menu_adapter.h) maps it onto a QMenuBar.
//
// An item owns its sub-items; removing an item from its parent hands it
// back, deleting frees it with everything below. Items whose HelpContext is
// kTrailingHelpContext are fixed items of the form that stay at the end of
// their menu ("trailing"); the others are "leading". Main thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/report_information.h"

namespace vrk::reports {

inline constexpr int kTrailingHelpContext = 1000;

// Counts the changes of every menu tree in what its Qt menus are made of:
// which items stand where, their captions, names, pictures and reports
// (not what a view's situation sets: visibility, enabled state, shortcut,
// tag). The same count twice means no such change in between.
std::uint64_t MenuLayoutVersion();

namespace detail {
inline std::atomic<std::uint64_t> gMenuLayoutVersion{1};
inline void MenuLayoutChanged() { gMenuLayoutVersion.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

class TVrkMenuItem {
 public:
  TVrkMenuItem() = default;
  explicit TVrkMenuItem(std::string caption) : FCaption(std::move(caption)) {}
  virtual ~TVrkMenuItem() { detail::MenuLayoutChanged(); }
  TVrkMenuItem(const TVrkMenuItem&) = delete;
  TVrkMenuItem& operator=(const TVrkMenuItem&) = delete;

  // "-" makes the item a separator; "&" marks the accelerator letter.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string value) {
    FCaption = std::move(value);
    detail::MenuLayoutChanged();
  }
  const std::string& Name() const { return FName; }
  void SetName(std::string value) {
    FName = std::move(value);
    detail::MenuLayoutChanged();
  }
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t value) { FTag = value; }
  std::int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(std::int32_t value) { FHelpContext = value; }
  std::int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(std::int32_t value) {
    FImageIndex = value;
    detail::MenuLayoutChanged();
  }
  TShortCut Shortcut() const { return FShortcut; }
  void SetShortcut(TShortCut value) { FShortcut = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  // Draw the caption with the caption mark-up (subscripts, superscripts,
  // symbols) instead of as plain text.
  bool DrawFormattedText() const { return FDrawFormattedText; }
  void SetDrawFormattedText(bool value) { FDrawFormattedText = value; }
  bool IsSeparator() const { return FCaption == "-"; }
  bool IsTrailing() const { return FHelpContext == kTrailingHelpContext; }

  // Raised by Click with the clicked item.
  std::function<void(TVrkMenuItem&)> OnClick;
  void Click();

  TVrkMenuItem* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // EIndexOutOfBounds outside 0..Count-1.
  TVrkMenuItem* Items(int index) const;
  int IndexOf(const TVrkMenuItem* item) const;
  // Inserts at "index" (0..Count) and returns the item, now owned here.
  TVrkMenuItem* Insert(int index, std::unique_ptr<TVrkMenuItem> item);
  TVrkMenuItem* Add(std::unique_ptr<TVrkMenuItem> item) { return Insert(Count(), std::move(item)); }
  // Detaches "item" (a direct sub-item) and hands it back; null when it is
  // not one.
  std::unique_ptr<TVrkMenuItem> Remove(TVrkMenuItem* item);
  // Frees the sub-item at "index" with everything below it.
  void Delete(int index);

  // Index of the last leading sub-item; -1 when there is none.
  int LastLeadingIndex() const;
  // Inserts right after the last leading sub-item (at 0 when all are
  // trailing; appended to an empty menu).
  TVrkMenuItem* InsertBeforeTrailingItems(std::unique_ptr<TVrkMenuItem> item);

 private:
  std::string FCaption;
  std::string FName;
  std::int32_t FTag = 0;
  std::int32_t FHelpContext = 0;
  std::int32_t FImageIndex = -1;
  TShortCut FShortcut = 0;
  bool FVisible = true;
  bool FEnabled = true;
  bool FDrawFormattedText = false;
  TVrkMenuItem* FParent = nullptr;
  std::vector<std::unique_ptr<TVrkMenuItem>> FItems;
};

// A window's main menu: its sub-items are the top-level menus.
class TMainMenu : public TVrkMenuItem {};

// Whether two captions are equal once every "&" is removed from both and
// ASCII case is ignored.
bool SameMenuCaption(const std::string& left, const std::string& right);

}  // namespace vrk::reports
