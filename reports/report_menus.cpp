// Building the result menus from the catalogue.
//
// Every category and report gets a temporary locator; categories that open
// no submenu hand their entries to their parent as a numbered group; empty
// branches are pruned; the locators are sorted so that parents precede
// their descendants and siblings follow their sort order; then the items
// are made in that order.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "reports/report_manager.h"

namespace vrk::reports {

namespace {

// Counts on across menu rebuilds, so a rebuilt entry gets a new name rather than an old one.
std::atomic<int> ReportMenuItemCounter{1};

// Working node for one category or one report during BuildMainMenu. Its pointers own nothing; the
// nodes live in that method's "owned" vector until it returns.
struct TReportLocator {
  TReportLocator* FParent = nullptr;
  int FLevel = 0;
  TReportCategory* ReportCategory = nullptr;
  TReportInformation* ReportInformation = nullptr;
  // 0 for entries standing directly in their menu; inlined entries get multiples of 100.
  int Group = 0;
  // A double, because inlined entries are placed at fractions between the whole sort orders of
  // their new siblings.
  double SortOrder = 0;
  std::vector<TReportLocator*> Children;
  TVrkMenuItem* MenuItem = nullptr;
  int Identity = 0;  // creation order, the last tie-break of the sort
  bool Removed = false;

  // Keeps both directions of the link in step but leaves FLevel alone, so a move must be followed
  // by SetLevel.
  void SetParent(TReportLocator* parent) {
    if (parent == FParent) return;
    if (FParent) std::erase(FParent->Children, this);
    FParent = parent;
    if (parent) parent->Children.push_back(this);
  }
  void SetLevel(int level) {
    FLevel = level;
    for (TReportLocator* child : Children) child->SetLevel(level + 1);
  }
  // Only marks and unlinks the node. It stays in "owned", and its own FParent keeps its value.
  void Remove() {
    Removed = true;
    if (FParent) std::erase(FParent->Children, this);
  }
};

// Compares levels first, so every parent sorts before its descendants. On one level, nodes of
// different parents follow the order of those parents, which keeps siblings together. Sort orders
// count only among siblings, with a tolerance that treats rounding differences from the inlining
// as ties; creation order then decides.
int CompareLocators(const TReportLocator* a, const TReportLocator* b) {
  if (a == b) return 0;
  if (a->FLevel != b->FLevel) return a->FLevel < b->FLevel ? -1 : 1;
  if (a->FParent != b->FParent && a->FParent && b->FParent) {
    const int parents = CompareLocators(a->FParent, b->FParent);
    if (parents != 0) return parents;
  }
  if (a->FParent == b->FParent && std::fabs(a->SortOrder - b->SortOrder) > 1e-10)
    return a->SortOrder < b->SortOrder ? -1 : 1;
  return a->Identity < b->Identity ? -1 : (a->Identity > b->Identity ? 1 : 0);
}

std::unique_ptr<TReportMenuItem> NewItem(int group, std::string caption, TReportCategory* category) {
  auto item = std::make_unique<TReportMenuItem>();
  item->SetGroup(group);
  item->SetCaption(std::move(caption));
  item->SetReportCategory(category);
  return item;
}

// Puts a group separator into "menu" before the entry of "locator" when the
// last leading item belongs to another group.
void SeparatorCheck(const TReportLocator& locator, TVrkMenuItem& menu, TReportCategory* category) {
  const int last = menu.LastLeadingIndex();
  // A menu without leading items gets no separator at its top.
  if (last < 0) return;
  const auto* previous = dynamic_cast<const TReportMenuItem*>(menu.Items(last));
  // An item of the form counts as another group. The separator carries the new entry's group, and
  // since that entry follows it, groups 0, 0, 100, 100 give a single separator, before the third
  // entry.
  if (!previous || previous->Group() != locator.Group)
    menu.InsertBeforeTrailingItems(NewItem(locator.Group, "-", category));
}

void RemoveReportItems(TVrkMenuItem& menu) {
  // Runs backwards so that a deletion does not shift the items still to be visited. Items of the
  // form are kept but searched, because catalogue entries may hang below them.
  for (int i = menu.Count() - 1; i >= 0; --i) {
    TVrkMenuItem* item = menu.Items(i);
    if (dynamic_cast<TReportMenuItem*>(item))
      menu.Delete(i);
    else
      RemoveReportItems(*item);
  }
}

}  // namespace

TReportMenuItem::TReportMenuItem() {
  SetName("DynamicMenu" + std::to_string(++ReportMenuItemCounter));
  SetDrawFormattedText(true);
}

void ReportMenuItemClick(TVrkMenuItem& sender) {
  auto* item = dynamic_cast<TReportMenuItem*>(&sender);
  if (item && item->OnExecute) item->OnExecute(item->ReportInformation(), item->Tag());
}

namespace {

// Hands the report entries below "parent" to "visit" in pre-order until it
// answers true; whether it did.
template <class TVisit>
bool VisitReportMenuItems(const TVrkMenuItem& parent, const TVisit& visit) {
  for (int i = 0; i < parent.Count(); ++i) {
    TVrkMenuItem* item = parent.Items(i);
    if (auto* reportItem = dynamic_cast<TReportMenuItem*>(item); reportItem && visit(*reportItem)) return true;
    // Descends into items of the form as well, since report entries can stand below them.
    if (VisitReportMenuItems(*item, visit)) return true;
  }
  return false;
}

}  // namespace

TReportMenuItem* FindMenuItemOfReport(const TVrkMenuItem& mainMenu, const TReportInformation* reportInformation) {
  TReportMenuItem* found = nullptr;
  VisitReportMenuItems(mainMenu, [&](TReportMenuItem& item) {
    // Categories and separators hold a null report, so a null argument finds the first of those.
    if (item.ReportInformation() != reportInformation) return false;
    found = &item;
    return true;
  });
  return found;
}

void FindMenuItemsOfReports(const TVrkMenuItem& mainMenu, const TReportInformation* first,
                            const TReportInformation* second, TReportMenuItem*& firstItem,
                            TReportMenuItem*& secondItem) {
  firstItem = nullptr;
  secondItem = nullptr;
  if (first == nullptr && second == nullptr) return;
  VisitReportMenuItems(mainMenu, [&](TReportMenuItem& item) {
    const TReportInformation* report = item.ReportInformation();
    if (first != nullptr && firstItem == nullptr && report == first) firstItem = &item;
    if (second != nullptr && secondItem == nullptr && report == second) secondItem = &item;
    // Ends the walk once each report asked for has its entry; a null one counts as settled. If
    // both arguments are the same report, both results are the same item.
    return (first == nullptr || firstItem != nullptr) && (second == nullptr || secondItem != nullptr);
  });
}

void TOutputReportInfoManager::UpdateMainMenu(TMainMenu& mainMenu, const TReportInformationEvent& onClick) const {
  // BuildMainMenu only adds, so without this step a second call would double the entries.
  RemoveFromMainMenu(mainMenu);
  BuildMainMenu(mainMenu, onClick);
}

void TOutputReportInfoManager::RemoveFromMainMenu(TMainMenu& mainMenu) { RemoveReportItems(mainMenu); }

void TOutputReportInfoManager::BuildMainMenu(TMainMenu& mainMenu, const TReportInformationEvent& onExecute) const {
  std::vector<std::unique_ptr<TReportLocator>> owned;
  const auto make = [&] {
    owned.push_back(std::make_unique<TReportLocator>());
    // Identities start at 1 and follow creation: categories in list order, then reports.
    owned.back()->Identity = static_cast<int>(owned.size());
    return owned.back().get();
  };
  // Sees only locators made so far, so a parent category must stand before its children in the
  // category list to be found.
  const auto firstLocatorOf = [&](const TReportCategory* category) -> TReportLocator* {
    for (const auto& locator : owned)
      if (locator->ReportCategory && locator->ReportCategory == category) return locator.get();
    return nullptr;
  };

  // 1. Category locators.
  const TReportCategoryList& categories = ReportCategoryList();
  for (int i = 0; i < categories.Count(); ++i) {
    TReportCategory* category = categories.GetItems(i);
    TReportLocator* parent = category->IsMainMenuItem() ? nullptr : firstLocatorOf(category->Parent());
    TReportLocator* locator = make();
    locator->ReportCategory = category;
    locator->SortOrder = category->SortOrder();
    if (parent) {
      locator->SetParent(parent);
      locator->SetLevel(parent->FLevel + 1);
    }
  }
  // 2. Report locators.
  const TReportInformationList& reports = ReportInformationList();
  for (int i = 0; i < reports.Count(); ++i) {
    TReportInformation* report = reports.Items(i);
    TReportLocator* parent = report->ReportCategory() ? firstLocatorOf(report->ReportCategory()) : nullptr;
    TReportLocator* locator = make();
    locator->ReportInformation = report;
    locator->SortOrder = report->SortOrder();
    if (parent) {
      locator->SetParent(parent);
      locator->SetLevel(parent->FLevel + 1);
    }
  }
  // 3. Inline groups: the entries of a category without a submenu of its
  // own move up to its parent, numbered per group and ordered by the
  // category's place among its siblings.
  int k = 0;
  // Goes backwards because parents were made before their children: a nested inline category hands
  // its entries to the outer one first, which then passes them on.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    TReportLocator* inlined = it->get();
    if (!inlined->ReportCategory || inlined->ReportCategory->IsChildMenuSpawner()) continue;
    ++k;
    // A copy, because SetParent erases each child from the original list during the loop.
    const std::vector<TReportLocator*> children = inlined->Children;
    for (TReportLocator* child : children) {
      child->SetParent(inlined->FParent);
      child->Group += 100 * k;
      child->SetLevel(inlined->FLevel);
      // Puts the entries at the category's place: report 5 of a category at 30 gets 30.05. Nested
      // inlining divides again, so 5 in 2 in 30 becomes 2.05 and then 30.0205. Child orders must
      // stay below 100, or they reach the place of the next sibling.
      child->SortOrder = inlined->SortOrder + child->SortOrder / 100;
    }
  }
  // 4. The inline categories themselves have no entry.
  for (const auto& locator : owned)
    if (locator->ReportCategory && !locator->ReportCategory->IsChildMenuSpawner()) locator->Remove();
  // 5. Prune branches without reports.
  for (bool removed = true; removed;) {
    // Removing a leaf can leave its parent empty, so passes repeat until one removes nothing. For
    // an empty chain A, B, C made in that order, the passes remove C, then B, then A. Without the
    // Removed test, the same nodes would be removed again endlessly.
    removed = false;
    for (const auto& locator : owned)
      if (!locator->Removed && locator->Children.empty() && !locator->ReportInformation) {
        locator->Remove();
        removed = true;
      }
  }
  // 6. Parents before descendants, siblings by sort order.
  std::vector<TReportLocator*> sorted;
  for (const auto& locator : owned)
    if (!locator->Removed) sorted.push_back(locator.get());
  // Step 7 relies on this order: an entry can only be made once its parent's MenuItem is set.
  std::sort(sorted.begin(), sorted.end(),
            [](const TReportLocator* a, const TReportLocator* b) { return CompareLocators(a, b) < 0; });
  // 7. The items.
  for (TReportLocator* locator : sorted) {
    if (TReportCategory* category = locator->ReportCategory) {
      if (category->IsMainMenuItem()) {
        // The first item with the same caption is reused, so catalogue entries join the form's own
        // menu.
        for (int i = 0; i < mainMenu.Count() && !locator->MenuItem; ++i)
          if (SameMenuCaption(mainMenu.Items(i)->Caption(), category->MenuText()))
            locator->MenuItem = mainMenu.Items(i);
        if (!locator->MenuItem)
          locator->MenuItem =
              mainMenu.InsertBeforeTrailingItems(NewItem(locator->Group, category->MenuText(), category));
      } else if (locator->FParent && locator->FParent->MenuItem) {
        // A category whose parent has no item is skipped and keeps a null MenuItem, so everything
        // below it is skipped too.
        TVrkMenuItem& menu = *locator->FParent->MenuItem;
        SeparatorCheck(*locator, menu, category->Parent());
        locator->MenuItem = menu.InsertBeforeTrailingItems(NewItem(locator->Group, category->MenuText(), category));
      }
    } else if (locator->FParent && locator->FParent->MenuItem) {
      TReportInformation* report = locator->ReportInformation;
      TVrkMenuItem& menu = *locator->FParent->MenuItem;
      SeparatorCheck(*locator, menu, report->ReportCategory());
      auto item = NewItem(locator->Group, report->MenuTextWithUnits(), nullptr);
      item->OnClick = ReportMenuItemClick;
      // The image index is the output type's value, 1 for a plot and 2 for a table, so the menu's
      // images must keep that order.
      item->SetImageIndex(static_cast<int>(report->OutputType()));
      item->SetShortcut(report->Shortcut());
      item->SetReportInformation(report);
      // Each entry stores its own copy of the handler, so whatever the handler captures by
      // reference must outlive the menu entries.
      item->OnExecute = onExecute;
      locator->MenuItem = menu.InsertBeforeTrailingItems(std::move(item));
    }
  }
}

}  // namespace vrk::reports
