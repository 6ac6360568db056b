#include "reports/consistency_check.h"

#include <string>
#include <unordered_set>

#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::reports {

namespace {

// Adds "item"; calls "fail" when it was already present.
template <typename T, typename TFail>
void AddOrFail(std::unordered_set<T>& set, const T& item, TFail fail) {
  if (!set.insert(item).second) fail();
}

}  // namespace

void CheckConsistencyOfReportInfoManager() {
  const TOutputReportInfoManager* manager = OutputReportInfoManager();
  if (!manager) throw EConsistency("CheckConsistencyOfReportInfoManager: the result catalogue is not registered.");
  CheckConsistencyOfReportInfoManager(*manager);
}

void CheckConsistencyOfReportInfoManager(const TReportInfoManager& manager) {
  std::unordered_set<std::int32_t> ids;
  std::unordered_set<TShortCut> shortcuts;
  std::unordered_set<const TReportCategory*> categoriesInUse;
  const TReportInformationList& reports = manager.ReportInformationList();
  for (int i = 0; i < reports.Count(); ++i) {
    const TReportInformation& report = *reports.Items(i);
    const std::string id = std::to_string(report.ID());
    AddOrFail(ids, report.ID(), [&] { throw EConsistency("Duplicate key found: " + id); });
    if (report.Shortcut() != 0)
      AddOrFail(shortcuts, report.Shortcut(), [&] {
        throw EConsistency("Duplicate shortcut found: " + ShortCutToText(report.Shortcut()) + " in " + id);
      });
    if (!(report.EnabledGeometryFlags() & report.DisabledGeometryFlags()).IsEmpty())
      throw EConsistency("CheckConsistencyOfReportInfoManager: " + id + " has conflicting geometry flags.");
    if (!(report.EnabledViewFlags() & report.DisabledViewFlags()).IsEmpty())
      throw EConsistency("CheckConsistencyOfReportInfoManager: " + id + " has conflicting view flags.");
    for (const TReportCategory* category = report.ReportCategory(); category; category = category->Parent())
      if (!categoriesInUse.insert(category).second) break;
  }
  const TReportCategoryList& categories = manager.ReportCategoryList();
  for (int i = 0; i < categories.Count(); ++i)
    if (!categoriesInUse.contains(categories.GetItems(i)))
      throw EConsistency("CheckConsistencyOfReportInfoManager: Category \"" + categories.GetItems(i)->Name() +
                         "\" is not used.");
}

}  // namespace vrk::reports
