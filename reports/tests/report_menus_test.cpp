#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "menu_test_support.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::reports {
namespace {

using namespace vrk::model;
using namespace vrk::reports::testing;

class ReportMenus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDataModelTexts(); }
  const TOutputReportInfoManager& Manager() { return *OutputReportInfoManager(); }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ReportMenus, ModelViewMenuEqualsTheReviewedGoldenFile) {
  TMainMenu menu;
  BuildFormMenu(menu);
  Manager().UpdateMainMenu(menu, {});
  Manager().UpdateMainMenu(menu, {});  // a second build replaces the first
  TOutputReportInfoManager::SetMainMenuVisibilities(menu, ModelViewSituation());
  const std::string dump = DumpMenu(menu);
  const std::string golden = std::string(VRK_TEST_DATA_DIR) + "/model_view_menu_2d.txt";
  if (std::getenv("VRK_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << dump;
  EXPECT_EQ(dump, ReadFile(golden));
}

TEST_F(ReportMenus, EntriesJoinTheFormMenuBeforeItsTrailingItems) {
  TMainMenu menu;
  BuildFormMenu(menu);
  Manager().UpdateMainMenu(menu, {});
  // The top level: form menus first, the new menus before "&Help".
  ASSERT_GE(menu.Count(), 4);
  EXPECT_EQ(menu.Items(0)->Caption(), "&File");
  EXPECT_EQ(menu.Items(1)->Caption(), "&Deformations");
  EXPECT_EQ(menu.Items(menu.Count() - 1)->Caption(), "&Help");
  TVrkMenuItem& deformations = *menu.Items(1);
  EXPECT_EQ(deformations.Items(0)->Caption(), "Scale factor...");
  EXPECT_EQ(deformations.Items(deformations.Count() - 1)->Caption(), "Deformation options...");
  // A separator parts the form's item from the first entry.
  EXPECT_EQ(deformations.Items(1)->Caption(), "-");
  // Categories 73 and 81 share one "&Forces" menu.
  int forces = 0;
  for (int i = 0; i < menu.Count(); ++i) forces += SameMenuCaption(menu.Items(i)->Caption(), "&Forces");
  EXPECT_EQ(forces, 1);
  // Nothing of the project-input and calculation-phase branches.
  EXPECT_EQ(FindMenuItemOfReport(menu, ReportDrainsTable), nullptr);
  EXPECT_NE(FindMenuItemOfReport(menu, ReportDeformedMesh), nullptr);
}

TEST_F(ReportMenus, RebuildingLeavesOneSetOfEntriesAndTheFormItems) {
  TMainMenu menu;
  BuildFormMenu(menu);
  Manager().UpdateMainMenu(menu, {});
  const std::string once = DumpMenu(menu);
  Manager().UpdateMainMenu(menu, {});
  EXPECT_EQ(DumpMenu(menu), once);
  TOutputReportInfoManager::RemoveFromMainMenu(menu);
  TMainMenu form;
  BuildFormMenu(form);
  EXPECT_EQ(DumpMenu(menu), DumpMenu(form));
}

TEST_F(ReportMenus, AMenuOfTrailingItemsOnlyGetsTheFirstEntryAtTheFront) {
  TMainMenu menu;
  TVrkMenuItem* deformations = AddFormItem(menu, "&Deformations");
  AddFormItem(*deformations, "Options...", kTrailingHelpContext);
  Manager().UpdateMainMenu(menu, {});
  ASSERT_GT(deformations->Count(), 1);
  EXPECT_NE(deformations->Items(0)->Caption(), "-");
  EXPECT_NE(dynamic_cast<TReportMenuItem*>(deformations->Items(0)), nullptr);
  EXPECT_EQ(deformations->Items(deformations->Count() - 1)->Caption(), "Options...");
}

TEST_F(ReportMenus, InlineGroupsStandBetweenSeparatorsInSortOrder) {
  TMainMenu menu;
  Manager().UpdateMainMenu(menu, {});
  // "Displacements" opens no submenu: its sub-menus stand in "&Deformations"
  // ordered by 3 + their own order / 100, after the entries of order < 3.
  TVrkMenuItem* deformations = nullptr;
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Items(i)->Caption() == "&Deformations") deformations = menu.Items(i);
  ASSERT_NE(deformations, nullptr);
  std::vector<std::string> captions;
  for (int i = 0; i < deformations->Count(); ++i) captions.push_back(deformations->Items(i)->Caption());
  const auto at = [&](const std::string& caption) {
    return std::find(captions.begin(), captions.end(), caption) - captions.begin();
  };
  EXPECT_LT(at("Total displacements"), at("Sum phase displacements"));
  EXPECT_LT(at("Sum phase displacements"), at("Phase displacements"));
  EXPECT_LT(at("Phase displacements"), at("Incremental displacements"));
  EXPECT_EQ(captions[static_cast<std::size_t>(at("Total displacements") - 1)], "-");
}

TEST_F(ReportMenus, ClickingAnEntryRaisesItsEventWithReportAndTag) {
  TMainMenu menu;
  TReportInformation* picked = nullptr;
  int index = -2;
  Manager().UpdateMainMenu(menu, [&](TReportInformation* report, int stateParameterIndex) {
    picked = report;
    index = stateParameterIndex;
  });
  TReportMenuItem* item = FindMenuItemOfReport(menu, ReportTotalDisplacement);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ImageIndex(), 1);
  EXPECT_EQ(item->Shortcut(), CtrlKey('2'));
  EXPECT_EQ(item->Name().rfind("DynamicMenu", 0), 0u);
  EXPECT_TRUE(item->DrawFormattedText());
  item->Click();
  EXPECT_EQ(picked, ReportTotalDisplacement);
  EXPECT_EQ(index, 0);
}

TEST(ReportLookups, FallBackToTheDefaultReports) {
  const TOutputReportInfoManager& manager = *OutputReportInfoManager();
  EXPECT_EQ(manager.FindInformationOfContourType(otImage, ctUtot), ReportTotalDisplacement);
  EXPECT_EQ(manager.FindInformationOfContourType(otImage, ctX), ReportConnectivityPlot);
  EXPECT_EQ(manager.FindInformationOfContourType(otTable, ctPlasticPoint), ReportTotalDisplacementTable);
  EXPECT_EQ(manager.FindInformationOfContourType(otNameValuePair, ctUtot), nullptr);
  EXPECT_EQ(manager.FindInformationOfContourTypeOrID(otTable, ctPlasticPoint, 999999), ReportTotalDisplacementTable);
  EXPECT_EQ(manager.FindInformationOfContourTypeOrID(otCustomForm, ctX, 999999), nullptr);
}

TEST(ReportLookups, ContourTypeOrIdPrefersTheIdThenTheLastMatch) {
  const TOutputReportInfoManager& manager = *OutputReportInfoManager();
  // An ID of a report of another output type wins.
  EXPECT_EQ(manager.FindInformationOfContourTypeOrID(otImage, ctUtot, 225), ReportTotalDisplacementTable);
  const TReportInformationList& reports = manager.ReportInformationList();
  TReportInformation* first = nullptr;
  TReportInformation* last = nullptr;
  for (int i = 0; i < reports.Count(); ++i)
    if (reports.Items(i)->OutputType() == otImage && reports.Items(i)->GetMainContourType() == ctPExcess) {
      if (!first) first = reports.Items(i);
      last = reports.Items(i);
    }
  ASSERT_NE(first, last);
  EXPECT_EQ(manager.FindInformationOfContourType(otImage, ctPExcess), first);
  EXPECT_EQ(manager.FindInformationOfContourTypeOrID(otImage, ctPExcess, -1), last);
}

TEST(ReportLookups, RelatedReportsTakeTheAlternativeThenClimbCategories) {
  const TOutputReportInfoManager& manager = *OutputReportInfoManager();
  const TReportInformationList& reports = manager.ReportInformationList();
  const auto report = [&](int id) { return reports.Items(reports.IndexOfID(id)); };
  // 235 "Deformed mesh" has the image 278 as alternative.
  EXPECT_EQ(manager.FindRelatedInformation(otImage, *report(235), pt2DKindA, TCallType::CalculationResults, {}),
            ReportConnectivityPlot);
  // The table of total displacements stands in the category of 41.
  EXPECT_EQ(manager.FindRelatedInformation(otTable, *report(41), pt2DKindA, TCallType::CalculationResults, {}),
            ReportTotalDisplacementTable);
  // 235 hangs in "Deformations", which has no table: the search climbs to
  // the top and falls back to the default table.
  EXPECT_EQ(manager.FindRelatedInformation(otTable, *report(235), pt2DKindA, TCallType::CalculationResults, {}),
            ReportTotalDisplacementTable);
  // 240 stands in "PrincipalTotalStressDirections", which holds no table;
  // its alternative 156 is an image. The search climbs to the parent
  // category and finds its table 243.
  EXPECT_EQ(manager.FindRelatedInformation(otTable, *report(240), pt2DKindA, TCallType::CalculationResults, {}),
            report(243));
  // The alternative (the interface image 156) counts only where it shares
  // a structure type; else the first fitting image of the category.
  EXPECT_EQ(
      manager.FindRelatedInformation(otImage, *report(240), pt2DKindA, TCallType::CalculationResults, {fsInterface}),
      report(156));
  EXPECT_EQ(manager.FindRelatedInformation(otImage, *report(240), pt2DKindA, TCallType::CalculationResults, {fsSoil}),
            report(239));
}

TEST(ReportLookups, MatchingLooksAtEveryContourTypeOfTheSituation) {
  const TOutputReportInfoManager& manager = *OutputReportInfoManager();
  TReportInformation* match =
      manager.FindMatchingInformation(otTable, ctUtot, {fsSoil}, pt2DKindA, TCallType::CalculationResults);
  ASSERT_NE(match, nullptr);
  EXPECT_NE(std::find(match->GetContourTypes().begin(), match->GetContourTypes().end(), ctUtot),
            match->GetContourTypes().end());
  EXPECT_EQ(manager.FindMatchingInformation(otTable, ctUtot, {fsSoil}, ptUndefined, TCallType::CalculationResults),
            nullptr);
  // A call type beyond the width of the sets is in none of them.
  EXPECT_EQ(manager.FindMatchingInformation(otTable, ctUtot, {}, pt2DKindA, static_cast<TCallType>(40)), nullptr);
}

}  // namespace
}  // namespace vrk::reports
