// Print settings of a project: sets made on demand with the master as
// their master, the shared choices and the project's description.

#include <gtest/gtest.h>

#include "app/project_print_settings.h"
#include "app/tests/opened_project_support.h"

namespace vrk::app {
namespace {

TEST(ProjectPrintSettings, GroupsShareLogoAndWindowsWithTheMaster) {
  opened_project_testing::TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(model::TCallType::CalculationResults);
  TProjectPrintSettingsList& list = project->PrintSettingsList();
  ASSERT_EQ(list.Count(), 1);
  TProjectPrintSettings& master = list.GetItems(psgMaster);
  EXPECT_TRUE(master.IsMaster());

  // Asking for the chart set grows the list from one entry to five. The slots passed over stay
  // null: Entry only looks, while GetItems fills an empty slot.
  TProjectPrintSettings& chart = list.GetItems(psgChart);
  EXPECT_EQ(list.Count(), 5);
  for (int group = psgTable; group <= psgCurves; ++group) EXPECT_EQ(list.Entry(group), nullptr);
  EXPECT_EQ(&list.GetItems(psgChart), &chart);
  // The table set is made before the choices change, so the values it shows below come through the
  // master and are not copied when it is made.
  TProjectPrintSettings& table = list.GetItems(psgTable);

  chart.SetDrawCompanyLogo(true);
  chart.SetPrintAllWindows(true);
  EXPECT_TRUE(master.GetDrawCompanyLogo());
  EXPECT_TRUE(table.GetDrawCompanyLogo());
  EXPECT_TRUE(table.GetPrintAllWindows());
  // The test flips whatever value the master has, so it holds for either default. Unlike the logo,
  // the frame choice stays with the set it was made on.
  const bool frame = master.GetDrawFrame();
  chart.SetDrawFrame(!frame);
  EXPECT_EQ(master.GetDrawFrame(), frame);
  EXPECT_EQ(table.GetDrawFrame(), frame);
  EXPECT_EQ(chart.GetDrawFrame(), !frame);

  for (TProjectPrintSettings* set : {&master, &chart, &table}) {
    set->SetDescription("ignored");
    EXPECT_EQ(set->GetDescription(), project->CurrentProjectDescription());
  }
  EXPECT_EQ(master.GetDescription(), "footing2d");

  // An existing set takes over the values; an empty entry takes the set.
  auto given = std::make_unique<TProjectPrintSettings>(nullptr);
  given->SetDrawLegend(false);
  // SetItems takes the pointer by reference. With an occupied slot the caller keeps its object and
  // earlier references such as chart stay valid; with an empty slot ownership passes to the list
  // and the caller's pointer becomes null.
  list.SetItems(psgChart, given);
  ASSERT_NE(given, nullptr);
  EXPECT_FALSE(chart.GetDrawLegend());
  auto taken = std::make_unique<TProjectPrintSettings>(&master);
  TProjectPrintSettings* raw = taken.get();
  list.SetItems(psgCalculationInformation, taken);
  EXPECT_EQ(taken, nullptr);
  EXPECT_EQ(&list.GetItems(psgCalculationInformation), raw);
}

}  // namespace
}  // namespace vrk::app
