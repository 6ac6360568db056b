#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menu_test_support.h"
#include "objectmodel/hidden_toggles.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::reports {
namespace {

using namespace vrk::model;
using namespace vrk::reports::testing;

const TReportInformation* Report(int id) {
  const TReportInformationList& reports = OutputReportInfoManager()->ReportInformationList();
  return reports.Items(reports.IndexOfID(id));
}

class MenuVisibility : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDataModelTexts(); }
  void SetUp() override { OutputReportInfoManager()->UpdateMainMenu(FMenu, {}); }
  void TearDown() override { SubgradeReactionResultsEnabled = false; }

  bool Offered(int id, const TMenuVisibiltyData& data) {
    TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
    const TReportMenuItem* item = FindMenuItemOfReport(FMenu, Report(id));
    EXPECT_NE(item, nullptr) << id;
    return item && item->Visible();
  }

  TMainMenu FMenu;
};

struct TRuleCase {
  const char* Rule;
  int ID;
  std::function<void(TMenuVisibiltyData&)> Change;  // the situation in which the rule hides the report
};

// Each report is offered in the model view of a 2D calculation; the change
// makes exactly the named rule hide it.
TEST_F(MenuVisibility, EachRuleHidesItsReport) {
  const TRuleCase cases[] = {
      {"b structure types", 41, [](TMenuVisibiltyData& d) { d.StructureTypeSet = {fsRigidBody}; }},
      {"d call type", 41, [](TMenuVisibiltyData& d) { d.CallType = TCallType::CurveResults; }},
      {"e project kind", 41, [](TMenuVisibiltyData& d) { d.ProjectType = pt3DKindA; }},
      {"f material points", 127, [](TMenuVisibiltyData& d) { d.IsMPM = true; }},
      {"g output types", 41, [](TMenuVisibiltyData& d) { d.OutputTypes = {otTable}; }},
      {"l axisymmetry", 80, [](TMenuVisibiltyData& d) { d.IsAxissymetricDependent = false; }},
      {"m cross section", 235, [](TMenuVisibiltyData& d) { d.CSType = cstHorizontal; }},
      {"n calculation class", 41, [](TMenuVisibiltyData& d) { d.TestableCalculationType = tct2DFlow; }},
      {"o soil models", 41, [](TMenuVisibiltyData& d) { d.SoilModelTypes = {}; }},
      {"p initial conditions", 772, [](TMenuVisibiltyData& d) { d.CurrentPhase = 1; }},
      {"r table without data", 225,
       [](TMenuVisibiltyData& d) { d.IsContourTypePresent = [](TContourType t) { return t <= ctZ; }; }},
      {"r scalar absent", 41,
       [](TMenuVisibiltyData& d) { d.IsContourTypePresent = [](TContourType t) { return t != ctUtot; }; }},
      {"r vector absent", 235,
       [](TMenuVisibiltyData& d) { d.IsContourTypePresent = [](TContourType t) { return t != ctUx; }; }},
  };
  for (const TRuleCase& c : cases) {
    TMenuVisibiltyData data = ModelViewSituation();
    data.IsAxissymetricDependent = true;
    data.CurrentPhase = 0;
    EXPECT_TRUE(Offered(c.ID, data)) << c.Rule;
    c.Change(data);
    EXPECT_FALSE(Offered(c.ID, data)) << c.Rule;
  }
}

// Entries of one menu that read alike and are one report for the user show
// once: the one that shows more (the first of two that show the same
// quantity), with its shortcut; the other comes back where the fuller one
// is not offered.
TEST_F(MenuVisibility, OfTwoEntriesThatAreOneReportOneShows) {
  const struct {
    const char* Name;
    std::function<void(TMenuVisibiltyData&)> Situation;
    std::vector<std::pair<int, bool>> Offered;
  } cases[] = {
      // "Quality" twice, both of the mesh quality: the first.
      {"two plots of one quantity", [](TMenuVisibiltyData&) {}, {{385, true}, {551, false}}},
      // "Table of quality": length, angle and quality before quality alone.
      {"a table among a fuller one", [](TMenuVisibiltyData&) {}, {{439, true}, {440, false}}},
      // "Table of soil parameters": E and c before E alone, E alone where
      // the soil models give no c table.
      {"the fuller table offered",
       [](TMenuVisibiltyData& d) {
         d.SoilModelTypes = {smMohrCoulomb, smLinearElastic};
       },
       {{132, true}, {487, false}}},
      {"the fuller table not offered",
       [](TMenuVisibiltyData& d) { d.SoilModelTypes = {smLinearElastic}; },
       {{132, false}, {487, true}}},
      // Alike in name, of other quantities (E and c, E_ur and c): both.
      {"other quantities", [](TMenuVisibiltyData&) {}, {{132, true}, {488, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuVisibiltyData data = ModelViewSituation();
    c.Situation(data);
    for (const auto& [id, offered] : c.Offered) EXPECT_EQ(Offered(id, data), offered) << id;
  }
  // The hidden one keeps no shortcut.
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, ModelViewSituation());
  EXPECT_EQ(FindMenuItemOfReport(FMenu, Report(551))->Shortcut(), 0);
}

TEST_F(MenuVisibility, SubgradeReactionNeedsItsToggle) {
  TMenuVisibiltyData data = ModelViewSituation();
  data.ProjectType = pt3DKindD;
  data.StructureTypeSet = {fsInterface};
  EXPECT_FALSE(Offered(1895, data));
  SubgradeReactionResultsEnabled = true;
  EXPECT_TRUE(Offered(1895, data));
}

TEST_F(MenuVisibility, ReportsThatAreNotStepDependentIgnoreStructureTypes) {
  TMenuVisibiltyData data = ModelViewSituation();
  data.StructureTypeSet = {fsRigidBody};
  EXPECT_TRUE(Offered(559, data));
}

TEST_F(MenuVisibility, LoadsAreNeverOffered) {
  TMenuVisibiltyData data = ModelViewSituation();
  data.ProjectType = pt2DKindE;
  data.StructureTypeSet = {fsNone, fsSoil, fsPointLoad};
  EXPECT_FALSE(Offered(777, data));
}

TEST_F(MenuVisibility, OnlyOfferedEntriesKeepTheirShortcut) {
  TMenuVisibiltyData data = ModelViewSituation();
  EXPECT_TRUE(Offered(41, data));
  EXPECT_EQ(FindMenuItemOfReport(FMenu, ReportTotalDisplacement)->Shortcut(), CtrlKey('2'));
  data.CallType = TCallType::CurveResults;
  EXPECT_FALSE(Offered(41, data));
  EXPECT_EQ(FindMenuItemOfReport(FMenu, ReportTotalDisplacement)->Shortcut(), 0);
}

TEST_F(MenuVisibility, CategoryEntriesFollowTheirEntries) {
  TMenuVisibiltyData data = ModelViewSituation();
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  const TVrkMenuItem* totals = FindMenuItemOfReport(FMenu, ReportTotalDisplacement)->Parent();
  EXPECT_TRUE(totals->Visible());
  data.CallType = TCallType::CurveResults;
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  EXPECT_FALSE(totals->Visible());
  data.CallType = TCallType::CalculationResults;
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  EXPECT_TRUE(totals->Visible());
}

TEST_F(MenuVisibility, StateParametersGetOneEntryEach) {
  TMenuVisibiltyData data = ModelViewSituation();
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  TVrkMenuItem* menu = FindMenuItemOfReport(FMenu, ReportStateParameter)->Parent();
  EXPECT_FALSE(FindMenuItemOfReport(FMenu, ReportStateParameter)->Visible());
  EXPECT_FALSE(FindMenuItemOfReport(FMenu, ReportStateParameterTable)->Visible());
  EXPECT_FALSE(menu->Visible());

  std::vector<std::pair<TReportInformation*, int>> clicks;
  OutputReportInfoManager()->UpdateMainMenu(
      FMenu, [&](TReportInformation* report, int index) { clicks.emplace_back(report, index); });
  data.StateParameterCount = 3;
  data.GetStateParameterInfo = [](std::int32_t i, TStateParameterRec& parameter, TUnitType&) {
    parameter.Name = "Param" + std::to_string(i);
    parameter.Index = 10 + i;
  };
  for (int pass = 0; pass < 2; ++pass) {  // a second pass replaces the entries of the first
    TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
    menu = FindMenuItemOfReport(FMenu, ReportStateParameter)->Parent();
    ASSERT_EQ(menu->Count(), 5);
    EXPECT_EQ(menu->Items(0), FindMenuItemOfReport(FMenu, ReportStateParameter));
    EXPECT_FALSE(menu->Items(0)->Visible());
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(menu->Items(i)->Caption(), "Param" + std::to_string(i - 1));
      EXPECT_TRUE(menu->Items(i)->Visible());
    }
    EXPECT_EQ(menu->Items(4), FindMenuItemOfReport(FMenu, ReportStateParameterTable));
    EXPECT_TRUE(menu->Items(4)->Visible());
    EXPECT_TRUE(menu->Visible());
  }
  menu->Items(2)->Click();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(ReportStateParameter, 11));
}

// The parameter entries of one pass, as a fresh menu gets them from the
// situation of the next, whatever the menu held before: a pass that keeps
// the entries of the last one where nothing changed must show what a
// replacement shows.
TEST_F(MenuVisibility, StateParameterEntriesFollowEveryChangeOfTheParametersOrOfTheEntries) {
  const auto situation = [](std::vector<std::pair<std::string, int>> parameters) {
    TMenuVisibiltyData data = ModelViewSituation();
    data.StateParameterCount = static_cast<std::int32_t>(parameters.size());
    data.GetStateParameterInfo = [parameters](std::int32_t i, TStateParameterRec& parameter, TUnitType&) {
      parameter.Name = parameters[static_cast<std::size_t>(i)].first;
      parameter.Index = parameters[static_cast<std::size_t>(i)].second;
    };
    return data;
  };
  // Each entry of the parameters' menu as it is drawn and what its click
  // passes on.
  const auto entries = [](TMainMenu& menu, std::vector<std::pair<TReportInformation*, int>>& clicks) {
    std::string text;
    TVrkMenuItem* parent = FindMenuItemOfReport(menu, ReportStateParameter)->Parent();
    for (int i = 0; i < parent->Count(); ++i) {
      auto* item = dynamic_cast<TReportMenuItem*>(parent->Items(i));
      if (item == nullptr) {
        text += "(not an entry)\n";
        continue;
      }
      clicks.clear();
      item->Click();
      text += item->Caption() + " tag " + std::to_string(item->Tag()) + " image " + std::to_string(item->ImageIndex()) +
              " report " + std::to_string(item->ReportInformation() ? item->ReportInformation()->ID() : -1) +
              (item->Visible() ? "" : " hidden") + (item->Enabled() ? "" : " disabled") +
              (item->DrawFormattedText() ? "" : " plain") + " children " + std::to_string(item->Count());
      for (const auto& [report, tag] : clicks)
        text += " click " + std::to_string(report->ID()) + "/" + std::to_string(tag);
      text += "\n";
    }
    return text;
  };
  const std::vector<std::pair<std::string, int>> three = {{"Param0", 10}, {"Param1", 11}, {"Param2", 12}};
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, int>> Next;
    std::function<void(TVrkMenuItem& parameters)> Change;  // done to the menu before the next pass
  };
  const std::vector<TCase> cases = {
      {"unchanged", three, {}},
      {"a parameter renamed", {{"Param0", 10}, {"Other", 11}, {"Param2", 12}}, {}},
      {"another index", {{"Param0", 10}, {"Param1", 14}, {"Param2", 12}}, {}},
      {"two swapped", {{"Param1", 11}, {"Param0", 10}, {"Param2", 12}}, {}},
      {"one more", {{"Param0", 10}, {"Param1", 11}, {"Param2", 12}, {"Param3", 13}}, {}},
      {"one fewer", {{"Param0", 10}, {"Param1", 11}}, {}},
      {"none", {}, {}},
      {"an entry disabled", three, [](TVrkMenuItem& menu) { menu.Items(2)->SetEnabled(false); }},
      {"an entry's picture changed", three, [](TVrkMenuItem& menu) { menu.Items(1)->SetImageIndex(7); }},
      {"an entry drawn plain", three, [](TVrkMenuItem& menu) { menu.Items(3)->SetDrawFormattedText(false); }},
      {"another item put in", three,
       [](TVrkMenuItem& menu) { menu.Insert(2, std::make_unique<TVrkMenuItem>("Another")); }},
      {"another entry put in", three,
       [](TVrkMenuItem& menu) {
         auto entry = std::make_unique<TReportMenuItem>();
         entry->SetCaption("Param1");
         entry->SetTag(11);
         entry->SetReportInformation(ReportStateParameter);
         menu.Insert(2, std::move(entry));
       }},
      {"an entry taken out", three, [](TVrkMenuItem& menu) { menu.Delete(2); }},
      {"an entry given a sub-entry", three,
       [](TVrkMenuItem& menu) { menu.Items(1)->Add(std::make_unique<TReportMenuItem>()); }},
  };
  for (const TCase& next : cases) {
    SCOPED_TRACE(next.Name);
    std::vector<std::pair<TReportInformation*, int>> clicks;
    const auto record = [&](TReportInformation* report, int index) { clicks.emplace_back(report, index); };
    TMainMenu menu;
    OutputReportInfoManager()->UpdateMainMenu(menu, record);
    for (int pass = 0; pass < 2; ++pass) TOutputReportInfoManager::SetMainMenuVisibilities(menu, situation(three));
    TVrkMenuItem& parameters = *FindMenuItemOfReport(menu, ReportStateParameter)->Parent();
    std::vector<const TVrkMenuItem*> before;
    for (int i = 0; i < parameters.Count(); ++i) before.push_back(parameters.Items(i));
    if (next.Change) next.Change(parameters);
    TOutputReportInfoManager::SetMainMenuVisibilities(menu, situation(next.Next));

    TMainMenu fresh;
    OutputReportInfoManager()->UpdateMainMenu(fresh, record);
    TOutputReportInfoManager::SetMainMenuVisibilities(fresh, situation(next.Next));
    EXPECT_EQ(entries(menu, clicks), entries(fresh, clicks));
    EXPECT_EQ(DumpMenu(menu), DumpMenu(fresh));
    if (!next.Change && next.Next == three) {
      // Nothing to replace: the entries stay.
      ASSERT_EQ(parameters.Count(), static_cast<int>(before.size()));
      for (int i = 0; i < parameters.Count(); ++i) EXPECT_EQ(parameters.Items(i), before[static_cast<std::size_t>(i)]);
    }
  }
}

TEST_F(MenuVisibility, CalculatedResultsGetOneEntryEachTaggedByPosition) {
  TMenuVisibiltyData data = ModelViewSituation();
  data.CalcParameterCount = 2;
  data.GetcalcParameterInfo = [](std::int32_t i, std::string& name, std::string& units, TUnitType&) {
    name = i == 0 ? "Alpha" : "Beta";
    units = "kN";
  };
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  TVrkMenuItem* menu = FindMenuItemOfReport(FMenu, ReportCalculatedResults)->Parent();
  ASSERT_EQ(menu->Count(), 4);
  EXPECT_EQ(menu->Items(1)->Caption(), "Alpha");
  EXPECT_EQ(menu->Items(2)->Caption(), "Beta");
  EXPECT_EQ(menu->Items(2)->Tag(), 1);
  EXPECT_TRUE(FindMenuItemOfReport(FMenu, ReportCalculatedResultsTable)->Visible());
  EXPECT_FALSE(FindMenuItemOfReport(FMenu, ReportCalculatedResults)->Visible());
}

TEST_F(MenuVisibility, SeparatorsAreHiddenAfterAPass) {
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, ModelViewSituation());
  std::function<void(const TVrkMenuItem&)> check = [&](const TVrkMenuItem& menu) {
    for (int i = 0; i < menu.Count(); ++i) {
      if (menu.Items(i)->IsSeparator()) {
        EXPECT_FALSE(menu.Items(i)->Visible());
      }
      check(*menu.Items(i));
    }
  };
  check(FMenu);
}

TEST_F(MenuVisibility, ViewAllToggleLeavesEveryEntryAsBuilt) {
  const std::string built = DumpMenu(FMenu);
  objectmodel::SetHiddenSetting("3DMPM_VIEW_ALL_MENU_ITEMS", true);
  TMenuVisibiltyData data = ModelViewSituation();
  data.StateParameterCount = 2;  // no entries are added either
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  objectmodel::ClearHiddenSetting("3DMPM_VIEW_ALL_MENU_ITEMS");
  EXPECT_EQ(DumpMenu(FMenu), built);
}

TEST_F(MenuVisibility, HiddenOnRequestComesBackDisabled) {
  TMenuVisibiltyData data = ModelViewSituation();
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  OutputReportInfoManager()->HideMenus(FMenu, ctUtot);
  TReportMenuItem* image = FindMenuItemOfReport(FMenu, ReportTotalDisplacement);
  EXPECT_FALSE(image->Visible());
  EXPECT_FALSE(image->Enabled());
  // The quantity is the main one of no table: the default table is hidden.
  EXPECT_FALSE(FindMenuItemOfReport(FMenu, ReportTotalDisplacementTable)->Visible());
  TOutputReportInfoManager::SetMainMenuVisibilities(FMenu, data);
  EXPECT_TRUE(image->Visible());
  EXPECT_FALSE(image->Enabled());
  TOutputReportInfoManager::HideMenu(FMenu, ReportDrainsTable);  // no entry: nothing happens
}

}  // namespace
}  // namespace vrk::reports
