/*
 * Keeps a tree of menu items in which a parent owns its children and each child points back to it.
 * The structural changes here go through Insert and Remove, which set that pointer and report the
 * new layout.
 */
#include "reports/menu_tree.h"

#include <cctype>

namespace vrk::reports {

// Relaxed order makes only the number itself consistent between threads, not the tree it
// describes.
std::uint64_t MenuLayoutVersion() { return detail::gMenuLayoutVersion.load(std::memory_order_relaxed); }

void TVrkMenuItem::Click() {
  if (OnClick) OnClick(*this);
}

TVrkMenuItem* TVrkMenuItem::Items(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Menu item index " + std::to_string(index) + " is out of bounds in \"" + FCaption +
                                     "\" (count " + std::to_string(Count()) + ")");
  return FItems[static_cast<std::size_t>(index)].get();
}

int TVrkMenuItem::IndexOf(const TVrkMenuItem* item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

// An index equal to Count() appends.
TVrkMenuItem* TVrkMenuItem::Insert(int index, std::unique_ptr<TVrkMenuItem> item) {
  if (index < 0 || index > Count())
    throw runtime::EIndexOutOfBounds("Menu insert position " + std::to_string(index) + " is out of bounds in \"" +
                                     FCaption + "\" (count " + std::to_string(Count()) + ")");
  item->FParent = this;
  detail::MenuLayoutChanged();
  return FItems.insert(FItems.begin() + index, std::move(item))->get();
}

// Looks at direct children only; for another item it returns null and changes nothing. Otherwise
// the caller becomes the owner.
std::unique_ptr<TVrkMenuItem> TVrkMenuItem::Remove(TVrkMenuItem* item) {
  const int index = IndexOf(item);
  if (index < 0) return nullptr;
  std::unique_ptr<TVrkMenuItem> removed = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  removed->FParent = nullptr;
  detail::MenuLayoutChanged();
  return removed;
}

// The returned owner is dropped at once, which frees the item with its subtree. A bad index throws
// in Items first.
void TVrkMenuItem::Delete(int index) { Remove(Items(index)); }

int TVrkMenuItem::LastLeadingIndex() const {
  for (int i = Count() - 1; i >= 0; --i)
    if (!FItems[static_cast<std::size_t>(i)]->IsTrailing()) return i;
  return -1;
}

// With one leading and two trailing items the new one goes to index 1; with trailing items only,
// -1 + 1 puts it first.
TVrkMenuItem* TVrkMenuItem::InsertBeforeTrailingItems(std::unique_ptr<TVrkMenuItem> item) {
  return Insert(LastLeadingIndex() + 1, std::move(item));
}

// "&Forces" equals "forces". The cast matters because tolower is undefined for negative char
// values.
bool SameMenuCaption(const std::string& left, const std::string& right) {
  const auto plain = [](const std::string& text) {
    std::string result;
    for (char c : text)
      if (c != '&') result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
  };
  return plain(left) == plain(right);
}

}  // namespace vrk::reports
