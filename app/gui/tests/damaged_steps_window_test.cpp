// A step whose file lacks what its kind of step writes, chosen in the real
// main window's steps box as a user chooses it (2D and 3D): one box names
// the step, its file and the block (a block there without values is told
// as a missing one); the window stays on the step it showed, whose view
// keeps its values (never a uniform zero).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/output_project_manager.h"
#include "files/binary_file.h"
#include "plot/title_drawer.h"

namespace vrk::app::damaged_steps_window_test {
namespace {

namespace fs = std::filesystem;

struct TDamagedStepRun {
  files::TProductType Product;
  const char* Folder;
  const char* ProjectFile;
  const char* Block;  // removed from data.003
  std::string Message;
  const char* Picture;
  // The block kept without its values instead: a missing block all the same.
  bool Emptied = false;
};

void ChooseDamagedStep(const TDamagedStepRun& run) {
  gui_testing::TOpenedMainWindow opened(run.Product, run.Folder, run.ProjectFile);
  {
    const std::string step = opened.Footing.Data("data.003").string();
    files::TBinaryFile blocks(step, true);
    ASSERT_NE(blocks.GetByName(run.Block, files::btDouble), nullptr);
    if (run.Emptied)
      blocks.GetOrCreateDataBlock(run.Block, files::btDouble, true);
    else
      blocks.Delete(run.Block, files::btDouble);
    blocks.SaveAsBinary(step);
  }
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(1500);
  TOutputProjectManager* project = opened.Window->GetActiveProject();
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->GetStep(), 4);
  const std::string before = opened.ActiveData().TitleDrawer().TitleText()[1];
  ASSERT_EQ(before.rfind("Maximum value = ", 0), 0u) << before;
  opened.Footing.Boxes.Clear();

  // The steps box lists the steps (its step/phase button), and the user
  // picks step 3.
  gui::TStepsToolBar& bar = *opened.Window->StepsToolBar();
  if (!bar.Box().StepMode()) QTest::mouseClick(bar.StepPhasesButton(), Qt::LeftButton);
  gui_testing::Settle(300);
  ASSERT_TRUE(bar.Box().StepMode());
  int third = -1;
  const std::vector<TStepsBoxItem>& items = bar.Box().Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[i].Step && items[i].Step->Step() == 3) third = i;
  ASSERT_GE(third, 0);
  QComboBox* steps = bar.StepsCombo();
  const QString shownBefore = steps->currentText();
  steps->setCurrentIndex(third);
  emit steps->activated(third);
  gui_testing::Settle(1500);

  ASSERT_EQ(opened.Footing.Boxes.Entries().size(), 1u);
  EXPECT_EQ(opened.Footing.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_NE(opened.Footing.Boxes.Entries()[0].Text.find(run.Message), std::string::npos)
      << opened.Footing.Boxes.Entries()[0].Text;
  EXPECT_EQ(project->GetStep(), 4);
  EXPECT_EQ(steps->currentText(), shownBefore);
  // The view shows its step's values again, not the damaged step's zeros.
  EXPECT_EQ(opened.ActiveData().TitleDrawer().TitleText()[1], before);
  const QImage picture = opened.Window->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  picture.save(
      QString::fromStdString((fs::path(folder != nullptr ? folder : ::testing::TempDir()) / run.Picture).string()));
}

// Drawn on a private X server: the range lines come from the drawn plot.
TEST(DamagedStepsWindow, DISABLED_A2DAnd3DStepWithoutDisplacementsIsRefusedNamingItInChild) {
  ChooseDamagedStep({files::pt2DX, "footing2d", "footing2d.v2dx", "DISPE0T",
                     "Step 3 of phase 2: data.003 holds no total displacements (DISPE0T or UTOT___)",
                     "damaged_step_2d.png"});
  ChooseDamagedStep({files::pt3D, "footing3d", "footing3d.v3d", "UTOT___",
                     "Step 3 of phase 2: data.003 holds no total displacements (UTOT___)", "damaged_step_3d.png"});
  ChooseDamagedStep({files::pt2DX, "footing2d", "footing2d.v2dx", "DISPE0T",
                     "Step 3 of phase 2: data.003 holds no total displacements (DISPE0T or UTOT___)",
                     "damaged_step_2d_empty_block.png", true});
}

TEST(DamagedStepsWindow, A2DAnd3DStepWithoutDisplacementsIsRefusedNamingIt) {
  test_support::RunInPrivateXServer(
      "DamagedStepsWindow.DISABLED_A2DAnd3DStepWithoutDisplacementsIsRefusedNamingItInChild", "1280x900x24");
}

}  // namespace
}  // namespace vrk::app::damaged_steps_window_test
