// Damaged input met in the real main window as a user meets it: a step file
// whose header is blank (another step's results under it), chosen in the
// steps box, is refused in one box naming the file and the window stays on
// its step (2D and 3D); a curve-point list the opening cannot read whole is
// told in one box naming the file and why.
#include <gtest/gtest.h>

#include <QComboBox>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/choose_step.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/output_project_manager.h"
#include "plot/title_drawer.h"

namespace vrk::app::damaged_input_window_test {
namespace {

namespace fs = std::filesystem;

struct TBlankHeaderRun {
  files::TProductType Product;
  const char* Folder;
  const char* ProjectFile;
  char Fill;
  const char* Picture;
};

void ChooseStepUnderABlankHeader(const TBlankHeaderRun& run) {
  gui_testing::TOpenedMainWindow opened(run.Product, run.Folder, run.ProjectFile);
  // Step 1's results in step 2's file, the header overwritten.
  std::string bytes = files::testing::ReadFileBytes(opened.Footing.Data("data.001"));
  bytes.replace(0, 80, std::string(80, run.Fill));
  files::testing::WriteFileBytes(opened.Footing.Data("data.002"), bytes);
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(1500);
  TOutputProjectManager* project = opened.Window->GetActiveProject();
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->GetStep(), 4);
  const std::string before = opened.ActiveData().TitleDrawer().TitleText()[1];
  ASSERT_EQ(before.rfind("Maximum value = ", 0), 0u) << before;
  opened.Footing.Boxes.Clear();

  ASSERT_NO_FATAL_FAILURE(gui_testing::ChooseStep(*opened.Window, 2));

  ASSERT_EQ(opened.Footing.Boxes.Entries().size(), 1u);
  EXPECT_EQ(opened.Footing.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_NE(opened.Footing.Boxes.Entries()[0].Text.find("Step 2 of phase 1: data.002 names no step in its header"),
            std::string::npos)
      << opened.Footing.Boxes.Entries()[0].Text;
  EXPECT_EQ(project->GetStep(), 4);
  // The steps box lists the steps now, and shows step 4 again.
  const QString shown = opened.Window->StepsToolBar()->StepsCombo()->currentText();
  EXPECT_TRUE(shown.startsWith("Step 4 (")) << shown.toStdString();
  EXPECT_EQ(opened.ActiveData().TitleDrawer().TitleText()[1], before);
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  opened.Window->grab().toImage().save(
      QString::fromStdString((fs::path(folder != nullptr ? folder : ::testing::TempDir()) / run.Picture).string()));
}

// Drawn on a private X server: the range lines come from the drawn plot.
TEST(DamagedInputWindow, DISABLED_AStepUnderABlankHeaderIsRefusedNamingItsFileInChild) {
  ChooseStepUnderABlankHeader({files::pt2DX, "footing2d", "footing2d.v2dx", '\x1A', "blank_header_2d.png"});
  ChooseStepUnderABlankHeader({files::pt3D, "footing3d", "footing3d.v3d", ' ', "blank_header_3d.png"});
}

TEST(DamagedInputWindow, AStepUnderABlankHeaderIsRefusedNamingItsFile) {
  test_support::RunInPrivateXServer("DamagedInputWindow.DISABLED_AStepUnderABlankHeaderIsRefusedNamingItsFileInChild",
                                    "1280x900x24");
}

// The list of points chosen before the calculation with a line the opening
// cannot read, the project opened to choose points.
TEST(DamagedInputWindow, DISABLED_ACurvePointListNotReadWholeIsToldAtOpeningInChild) {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  const std::string damaged = "\xEF\xBB\xBF[SoilNodes]\r\n431\tA\tN_A\t\r\nthe user's note\r\n[SoilStressPoints]\r\n";
  files::testing::WriteFileBytes(opened.Footing.Data("data.cps"), damaged);
  // As the input program's request "OPENPROJECT <file> MeshPointSelection 0" opens it.
  ASSERT_TRUE(opened.Window->OpenSelectedProject(opened.Footing.ProjectFile(), 0,
                                                 static_cast<int>(model::TCallType::MeshPointSelection)));
  gui_testing::Settle(1500);
  ASSERT_NE(opened.Window->GetActiveProject(), nullptr);
  ASSERT_EQ(opened.Footing.Boxes.Entries().size(), 1u);
  EXPECT_EQ(opened.Footing.Boxes.Entries()[0].Caption, "Curve points");
  EXPECT_EQ(opened.Footing.Boxes.Entries()[0].Text,
            "Unable to load every curve point.\n" + opened.Footing.Data("data.cps").string() +
                ": the file could not be read completely: line 3: \"the user's note\" is no curve point: a number "
                "and a text joined by TAB are expected");
  EXPECT_EQ(files::testing::ReadFileBytes(opened.Footing.Data("data.cps")), damaged);
}

TEST(DamagedInputWindow, ACurvePointListNotReadWholeIsToldAtOpening) {
  test_support::RunInPrivateXServer("DamagedInputWindow.DISABLED_ACurvePointListNotReadWholeIsToldAtOpeningInChild",
                                    "1280x900x24");
}

}  // namespace
}  // namespace vrk::app::damaged_input_window_test
