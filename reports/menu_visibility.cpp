// Which entries of a result menu a view offers in its situation.

#include "objectmodel/hidden_toggles.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::reports {

bool SubgradeReactionResultsEnabled = false;

namespace {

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

bool ReportOffered(TReportMenuItem& item, TReportInformation& report, const TMenuVisibiltyData& data) {
  bool visible = true;
  if (!SubgradeReactionResultsEnabled &&
      (report.GetMainContourType() == model::ctKSEff || report.GetMainContourType() == model::ctKSTot))
    visible = false;
  if ((report.StructureTypeSet() & data.StructureTypeSet).IsEmpty()) visible = false;
  if (!report.IsStepDependent()) visible = true;
  if (!InSet(report.CallTypeSet(), data.CallType)) visible = false;
  if (!InSet(report.ProjectTypeSet(), data.ProjectType)) visible = false;
  if (data.IsMPM && !report.IsAvailableForMPM()) visible = false;
  if (!InSet(data.OutputTypes, report.OutputType())) visible = false;
  if (&report == ReportStateParameter && item.Tag() < 0) visible = false;
  if (&report == ReportStateParameterTable && data.StateParameterCount <= 0) visible = false;
  if (&report == ReportCalculatedResults && item.Tag() < 0) visible = false;
  if (&report == ReportCalculatedResultsTable && data.CalcParameterCount <= 0) visible = false;
  if (report.IsAxissymetricDependent() && !data.IsAxissymetricDependent) visible = false;
  if (!InSet(report.CrossSectionModeSet(), data.CSType)) visible = false;
  if (!InSet(report.TestableCalculationTypeSet(), data.TestableCalculationType)) visible = false;
  if (report.StructureTypeSet().Contains(model::fsSoil) && (report.SoilModelSet() & data.SoilModelTypes).IsEmpty())
    visible = false;
  const TReportCategory* category = report.ReportCategory();
  if (category && category->Name() == "InitialConditions" && data.CurrentPhase > 0) visible = false;
  if (category && category->Parent() && category->Parent()->Name() == "Loads") visible = false;
  if (report.OutputType() == otTable) {
    if (IsTableReportWithoutData(report, data)) visible = false;
  } else if (report.OutputType() == otImage) {
    if (report.HasVector() && !Present(data, report.VectorContour()[0])) visible = false;
    if (report.HasScalar() && !Present(data, report.GetScalarContour(0))) visible = false;
  }
  return visible;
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
