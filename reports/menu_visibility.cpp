// Which entries of a result menu a view offers in its situation.

#include <algorithm>
#include <vector>

#include "objectmodel/hidden_toggles.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::reports {

bool SubgradeReactionResultsEnabled = false;

namespace {

// Whether "menu" holds just what the replacement below would leave in it:
// the template and table entries where they are, and one entry per
// parameter as a fresh one is made (same captions and tags, in the same
// places). A step change mostly keeps the parameters, and keeping their
// entries keeps the actions the menus made for them.
template <typename TName>
bool HoldsParameterEntries(const TVrkMenuItem& menu, const TReportMenuItem* templateItem,
                           const TReportMenuItem* tableItem, int count, TName& nameAndTag) {
  // The entries kept by the replacement, in their order, and where the
  // parameter entries go: each in front of the last kept one.
  std::vector<const TVrkMenuItem*> kept;
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Items(i) == templateItem || menu.Items(i) == tableItem) kept.push_back(menu.Items(i));
  if (menu.Count() != static_cast<int>(kept.size()) + count) return false;
  const int firstParameter = static_cast<int>(kept.size()) - 1;
  for (int i = 0; i < firstParameter; ++i)
    if (menu.Items(i) != kept[static_cast<std::size_t>(i)]) return false;
  if (menu.Items(menu.Count() - 1) != kept.back()) return false;
  for (int i = 0; i < count; ++i) {
    const auto* item = dynamic_cast<const TReportMenuItem*>(menu.Items(firstParameter + i));
    if (item == nullptr || item == templateItem || item == tableItem || item->Count() > 0 ||
        item->ReportInformation() != templateItem->ReportInformation() || item->ReportCategory() != nullptr ||
        item->Group() != 0 || item->ImageIndex() != templateItem->ImageIndex() || item->HelpContext() != 0 ||
        !item->Enabled() || !item->DrawFormattedText())
      return false;
    const auto [caption, tag] = nameAndTag(i);
    if (item->Caption() != caption || item->Tag() != tag) return false;
  }
  return true;
}

// Replaces the parameter entries below the menu of "templateReport" (the
// entries of an earlier pass among them) by one entry per parameter.
template <typename TName>
void AddParameterEntries(TMainMenu& mainMenu, TReportInformation* templateReport, TReportInformation* tableReport,
                         int count, TName nameAndTag) {
  TReportMenuItem* templateItem = nullptr;
  TReportMenuItem* tableItem = nullptr;
  FindMenuItemsOfReports(mainMenu, templateReport, tableReport, templateItem, tableItem);
  TVrkMenuItem* menu = nullptr;
  if (templateItem) {
    templateItem->SetTag(-1);
    menu = templateItem->Parent();
  } else if (tableItem) {
    menu = tableItem->Parent();
  }
  if (!menu) return;
  if (templateItem && HoldsParameterEntries(*menu, templateItem, tableItem, count, nameAndTag)) return;
  for (int i = menu->Count() - 1; i >= 0; --i)
    if (menu->Items(i) != templateItem && menu->Items(i) != tableItem) menu->Delete(i);
  if (!templateItem) return;
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<TReportMenuItem>();
    item->OnClick = templateItem->OnClick;
    item->OnExecute = templateItem->OnExecute;
    item->SetImageIndex(templateItem->ImageIndex());
    item->SetReportInformation(templateReport);
    const auto [caption, tag] = nameAndTag(i);
    item->SetCaption(caption);
    item->SetTag(tag);
    menu->Insert(menu->Count() - 1, std::move(item));
  }
}

bool Present(const TMenuVisibiltyData& data, model::TContourType type) {
  return !data.IsContourTypePresent || data.IsContourTypePresent(type);
}

// A table of coordinates only, or of no columns, has nothing to show.
bool IsTableReportWithoutData(TReportInformation& report, const TMenuVisibiltyData& data) {
  for (model::TContourType type : report.GetContourTypes())
    if (type != model::ctX && type != model::ctY && type != model::ctZ && Present(data, type)) return false;
  return true;
}

// Every rule hides the entry on its own (none shows an entry another hid,
// but that a report independent of the step is offered whatever its
// structure types and subgrade reactions say), so the first that hides it
// answers; the cheap ones are asked first.
bool ReportOffered(TReportMenuItem& item, TReportInformation& report, const TMenuVisibiltyData& data) {
  if (!InSet(data.OutputTypes, report.OutputType())) return false;
  if (!InSet(report.CallTypeSet(), data.CallType)) return false;
  if (!InSet(report.ProjectTypeSet(), data.ProjectType)) return false;
  if (data.IsMPM && !report.IsAvailableForMPM()) return false;
  if (&report == ReportStateParameter && item.Tag() < 0) return false;
  if (&report == ReportStateParameterTable && data.StateParameterCount <= 0) return false;
  if (&report == ReportCalculatedResults && item.Tag() < 0) return false;
  if (&report == ReportCalculatedResultsTable && data.CalcParameterCount <= 0) return false;
  if (report.IsAxissymetricDependent() && !data.IsAxissymetricDependent) return false;
  if (!InSet(report.CrossSectionModeSet(), data.CSType)) return false;
  if (!InSet(report.TestableCalculationTypeSet(), data.TestableCalculationType)) return false;
  if (report.StructureTypeSet().Contains(model::fsSoil) && (report.SoilModelSet() & data.SoilModelTypes).IsEmpty())
    return false;
  const TReportCategory* category = report.ReportCategory();
  if (category && category->Name() == "InitialConditions" && data.CurrentPhase > 0) return false;
  if (category && category->Parent() && category->Parent()->Name() == "Loads") return false;
  if (report.IsStepDependent()) {
    if ((report.StructureTypeSet() & data.StructureTypeSet).IsEmpty()) return false;
    if (!SubgradeReactionResultsEnabled) {
      const model::TContourType main = report.GetMainContourType();
      if (main == model::ctKSEff || main == model::ctKSTot) return false;
    }
  }
  if (report.OutputType() == otTable) return !IsTableReportWithoutData(report, data);
  if (report.OutputType() == otImage) {
    if (report.HasVector() && !Present(data, report.VectorContour()[0])) return false;
    if (report.HasScalar() && !Present(data, report.GetScalarContour(0))) return false;
  }
  return true;
}

bool UpdateMenuItemVisibility(TVrkMenuItem& item, const TMenuVisibiltyData& data) {
  bool anyChild = false;
  for (int i = item.Count() - 1; i >= 0; --i)
    if (UpdateMenuItemVisibility(*item.Items(i), data)) anyChild = true;
  auto* reportItem = dynamic_cast<TReportMenuItem*>(&item);
  if (!reportItem) return true;
  TReportInformation* report = reportItem->ReportInformation();
  if (!report) {
    // Category entries and separators: shown while something below them is.
    item.SetVisible(anyChild);
    return anyChild;
  }
  const bool visible = ReportOffered(*reportItem, *report, data);
  item.SetShortcut(visible ? report->Shortcut() : 0);
  item.SetVisible(visible);
  return visible;
}

// Whether every quantity of "part" is one of "whole".
bool AmongQuantities(const model::TContourTypeArray& part, const model::TContourTypeArray& whole) {
  return std::all_of(part.begin(), part.end(), [&whole](model::TContourType type) {
    return std::find(whole.begin(), whole.end(), type) != whole.end();
  });
}

// Two offered entries of one menu that read alike, of one output type, the
// quantities of one among those of the other (or one report for the same
// parameter), are one report for the user: the entry that shows more stays
// (the first of two that show the same), the other is hidden with its
// shortcut.
void HideRepeatedEntries(TVrkMenuItem& menu) {
  std::vector<TReportMenuItem*> offered;
  for (int i = 0; i < menu.Count(); ++i) {
    HideRepeatedEntries(*menu.Items(i));
    auto* item = dynamic_cast<TReportMenuItem*>(menu.Items(i));
    if (item != nullptr && item->ReportInformation() != nullptr && item->Visible()) offered.push_back(item);
  }
  const auto hide = [](TReportMenuItem& item) {
    item.SetVisible(false);
    item.SetShortcut(0);
  };
  for (std::size_t a = 0; a < offered.size(); ++a)
    for (std::size_t b = a + 1; b < offered.size() && offered[a]->Visible(); ++b) {
      TReportMenuItem& first = *offered[a];
      TReportMenuItem& second = *offered[b];
      if (!second.Visible() || first.Caption() != second.Caption()) continue;
      TReportInformation& one = *first.ReportInformation();
      TReportInformation& other = *second.ReportInformation();
      if (one.OutputType() != other.OutputType()) continue;
      if (&one == &other) {
        if (first.Tag() == second.Tag()) hide(second);
        continue;
      }
      const model::TContourTypeArray oneTypes = one.GetContourTypes(), otherTypes = other.GetContourTypes();
      if (AmongQuantities(otherTypes, oneTypes))
        hide(second);
      else if (AmongQuantities(oneTypes, otherTypes))
        hide(first);
    }
}

}  // namespace

void TOutputReportInfoManager::SetMainMenuVisibilities(TMainMenu& mainMenu, const TMenuVisibiltyData& data) {
  if (objectmodel::HiddenSettingEnabled("3DMPM_VIEW_ALL_MENU_ITEMS")) return;
  AddParameterEntries(mainMenu, ReportStateParameter, ReportStateParameterTable, data.StateParameterCount, [&](int i) {
    model::TStateParameterRec parameter;
    model::TUnitType unitType{};
    data.GetStateParameterInfo(i, parameter, unitType);
    return std::pair<std::string, int>(parameter.Name, parameter.Index);
  });
  AddParameterEntries(mainMenu, ReportCalculatedResults, ReportCalculatedResultsTable, data.CalcParameterCount,
                      [&](int i) {
                        std::string name;
                        std::string units;
                        model::TUnitType unitType{};
                        data.GetcalcParameterInfo(i, name, units, unitType);
                        return std::pair<std::string, int>(name, i);
                      });
  for (int i = mainMenu.Count() - 1; i >= 0; --i) UpdateMenuItemVisibility(*mainMenu.Items(i), data);
  HideRepeatedEntries(mainMenu);
}

void TOutputReportInfoManager::HideMenu(TMainMenu& mainMenu, const TReportInformation* reportInformation) {
  if (TReportMenuItem* item = FindMenuItemOfReport(mainMenu, reportInformation)) {
    item->SetVisible(false);
    item->SetEnabled(false);
  }
}

void TOutputReportInfoManager::HideMenus(TMainMenu& mainMenu, model::TContourType contourType) const {
  for (TReportOutputType type : {otImage, otTable})
    if (const TReportInformation* report = FindInformationOfContourType(type, contourType)) HideMenu(mainMenu, report);
}

}  // namespace vrk::reports
