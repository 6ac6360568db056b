// A step whose file lacks what its kind of step writes, chosen in the real
// main window's steps box as a user chooses it (2D and 3D): one box names
// the step, its file and the block (a block there without values is told
// as a missing one); the window stays on the step it showed, whose view
// keeps its values (never a uniform zero). A step refused for a node its
// anchor names, reached with Ctrl+Up, gives the step before back, also by
// the answer "Yes" when that step could not be read at once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/choose_step.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/output_project_manager.h"
#include "files/binary_file.h"
#include "files/tests/test_support.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "plot/title_drawer.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "tables/gui/project_tables.h"
#include "tables/gui/result_table_form.h"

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

  // The user lists the steps (the step/phase button) and picks step 3.
  gui::TStepsToolBar& bar = *opened.Window->StepsToolBar();
  if (!bar.Box().StepMode()) QTest::mouseClick(bar.StepPhasesButton(), Qt::LeftButton);
  gui_testing::Settle(300);
  QComboBox* steps = bar.StepsCombo();
  const QString shownBefore = steps->currentText();
  ASSERT_NO_FATAL_FAILURE(gui_testing::ChooseStep(*opened.Window, 3));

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

// The wall's fixed-end anchor: the force along it at step 3 (load factor 1),
// tension positive, at wall node 689.
constexpr double kAnchorForceAtStep3 = 67.10142563327953;

void ExpectStep3OfTheWall(TOutputProjectManager& project) {
  EXPECT_FALSE(project.HoldsNoStep());
  EXPECT_EQ(project.GetStep(), 3);
  EXPECT_EQ(project.GetPhase(), 2);
  const model::TStructureList& anchors = project.Data().GetStructureTypeList(model::fsFixedAnchor);
  ASSERT_EQ(anchors.Count(), 1);
  const model::TStructure& anchor = *anchors.Items(0);
  ASSERT_EQ(anchor.NodeCount(), 1);
  ASSERT_NE(anchor.FirstNode(), nullptr);
  EXPECT_EQ(anchor.FirstNode()->ID(), 689);
  ASSERT_EQ(anchor.Forces().Count(), 1);
  EXPECT_NEAR(anchor.Forces()[0].GetResult(model::TStructureForces::rtN), kAnchorForceAtStep3, 1e-9);
}

// The wall opened at step 3 after the anchor's node of a step file ("file")
// was set to "node".
TOutputProjectManager* OpenWallWithAnchorNode(gui_testing::TOpenedMainWindow& opened, const char* file,
                                              std::int32_t node) {
  {
    const std::string step = opened.Footing.Data(file).string();
    files::TBinaryFile blocks(step, true);
    EXPECT_NE(blocks.GetByName("FIXANCH", files::btInteger), nullptr);
    blocks.SetIntValue("FIXANCH", 0, node);
    blocks.SaveAsBinary(step);
  }
  EXPECT_TRUE(opened.Open());
  gui_testing::Settle(1500);
  TOutputProjectManager* project = opened.Window->GetActiveProject();
  if (project == nullptr) {
    ADD_FAILURE() << "the wall did not open";
    return nullptr;
  }
  ExpectStep3OfTheWall(*project);
  return project;
}

// Answers the message boxes through "answer" (given the caption) while it
// lives.
class TAnsweredBoxes final : public runtime::IMessageBoxPresenter {
 public:
  explicit TAnsweredBoxes(std::function<int(const std::string&)> answer)
      : FAnswer(std::move(answer)), FPrevious(runtime::SetMessageBoxPresenter(this)) {}
  ~TAnsweredBoxes() override { runtime::SetMessageBoxPresenter(FPrevious); }
  int ShowMessageBox(const std::string& text, const std::string& caption, int) override {
    Boxes.push_back(caption + ": " + text);
    return FAnswer(caption);
  }
  std::vector<std::string> Boxes;

 private:
  std::function<int(const std::string&)> FAnswer;
  runtime::IMessageBoxPresenter* FPrevious;
};

void SavePicture(const gui_testing::TOpenedMainWindow& opened, const char* name) {
  const QImage picture = opened.Window->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  picture.save(QString::fromStdString((fs::path(folder != nullptr ? folder : ::testing::TempDir()) / name).string()));
}

// Step 1 of the wall names its anchor's node -689 (data.001, FIXANCHI). The
// project opens at step 3; Ctrl+Up asks for phase 1, whose step 1 is
// refused naming the block, and the window shows step 3 again with its
// values. Then the same while step 3's file is being written when the
// refusal is told: the question comes, the file is whole again when the
// user answers "Yes", and step 3 is shown with its values, the project
// open.
TEST(DamagedStepsWindow, DISABLED_ARefusedStepGivesStep3BackWithItsValuesInChild) {
  for (const bool stepBeingWritten : {false, true}) {
    SCOPED_TRACE(stepBeingWritten ? "step 3 being written" : "step 3 sound");
    gui_testing::TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
    TOutputProjectManager* project = nullptr;
    ASSERT_NO_FATAL_FAILURE(project = OpenWallWithAnchorNode(opened, "data.001", -689));
    ASSERT_NE(project, nullptr);
    const std::string before = opened.ActiveData().TitleDrawer().TitleText()[1];
    ASSERT_NE(before.find("Maximum value = "), std::string::npos) << before;
    gui::TStepsToolBar& bar = *opened.Window->StepsToolBar();
    const QString shownBefore = bar.StepsCombo()->currentText();

    const fs::path step3 = opened.Footing.Data("data.003");
    const std::string step3Bytes = files::testing::ReadFileBytes(step3);
    TAnsweredBoxes answers([&](const std::string& caption) {
      if (caption == "Reload step") {
        files::testing::WriteFileBytes(step3, step3Bytes);
        return runtime::IDYES;
      }
      if (stepBeingWritten) files::testing::WriteFileBytes(step3, "being written");
      return runtime::IDOK;
    });
    opened.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened.Window.get()));
    QTest::keyClick(opened.Window.get(), Qt::Key_Up, Qt::ControlModifier);
    gui_testing::Settle(1500);

    ASSERT_GE(answers.Boxes.size(), 1u);
    EXPECT_EQ(answers.Boxes[0].rfind("Data model status: ", 0), 0u) << answers.Boxes[0];
    EXPECT_NE(answers.Boxes[0].find("Invalid node number -689 in XXX.FIXANCHI"), std::string::npos) << answers.Boxes[0];
    if (stepBeingWritten) {
      ASSERT_EQ(answers.Boxes.size(), 2u);
      EXPECT_EQ(answers.Boxes[1].rfind("Reload step: The selected step could not be opened.", 0), 0u)
          << answers.Boxes[1];
    } else {
      // Step 3 was read again at once: nothing to ask.
      EXPECT_EQ(answers.Boxes.size(), 1u);
    }
    ASSERT_EQ(opened.Window->GetActiveProject(), project);
    ExpectStep3OfTheWall(*project);
    EXPECT_EQ(bar.StepsCombo()->currentText(), shownBefore);
    EXPECT_EQ(opened.ActiveData().TitleDrawer().TitleText()[1], before);
    SavePicture(opened, stepBeingWritten ? "refused_step_yes_2d.png" : "refused_step_2d.png");
  }
}

// Step 2 of the wall (the anchor active) names node 0 for its anchor: the
// step opens with the anchor kept without a node; its view draws and the
// table of fixed-end anchors (as the result menus open it) opens without
// meeting a node. Step 3 gives the anchor its node and force again.
TEST(DamagedStepsWindow, DISABLED_AnAnchorWithoutANodeIsShownWithoutItInChild) {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
  TOutputProjectManager* project = nullptr;
  ASSERT_NO_FATAL_FAILURE(project = OpenWallWithAnchorNode(opened, "data.002", 0));
  ASSERT_NE(project, nullptr);
  opened.Footing.Boxes.Clear();

  ASSERT_NO_FATAL_FAILURE(gui_testing::ChooseStep(*opened.Window, 2));

  EXPECT_TRUE(opened.Footing.Boxes.Entries().empty());
  ASSERT_EQ(project->GetStep(), 2);
  const model::TStructure& anchor = *project->Data().GetStructureTypeList(model::fsFixedAnchor).Items(0);
  EXPECT_EQ(anchor.NodeCount(), 0);
  EXPECT_EQ(anchor.Forces().Count(), 0);
  const std::string range = opened.ActiveData().TitleDrawer().TitleText()[1];
  EXPECT_EQ(range.rfind("Maximum value = ", 0), 0u) << range;

  auto* tables = opened.ActiveForm()->findChild<tables::gui::TProjectTables*>("ModelViewTables");
  ASSERT_NE(tables, nullptr);
  ASSERT_TRUE(tables->ShowStructureTableReport(tables::gui::kReportFixedAnchors, false));
  gui_testing::Settle(1000);
  const QList<tables::gui::TFrmResultTable*> shown = opened.Window->findChildren<tables::gui::TFrmResultTable*>();
  ASSERT_EQ(shown.size(), 1);
  for (const auto& box : opened.Footing.Boxes.Entries()) ADD_FAILURE() << box.Caption << ": " << box.Text;
  // No node, no row of it.
  EXPECT_EQ(shown[0]->RowCountPanel()->text().toStdString(), "0 rows");
  SavePicture(opened, "anchor_without_node_2d.png");
  shown[0]->close();
  gui_testing::Settle(300);

  ASSERT_NO_FATAL_FAILURE(gui_testing::ChooseStep(*opened.Window, 3));
  ExpectStep3OfTheWall(*project);
  EXPECT_TRUE(opened.Footing.Boxes.Entries().empty());
}

TEST(DamagedStepsWindow, AnAnchorWithoutANodeIsShownWithoutIt) {
  test_support::RunInPrivateXServer("DamagedStepsWindow.DISABLED_AnAnchorWithoutANodeIsShownWithoutItInChild",
                                    "1280x900x24");
}

TEST(DamagedStepsWindow, ARefusedStepGivesStep3BackWithItsValues) {
  test_support::RunInPrivateXServer("DamagedStepsWindow.DISABLED_ARefusedStepGivesStep3BackWithItsValuesInChild",
                                    "1280x900x24");
}

}  // namespace
}  // namespace vrk::app::damaged_steps_window_test
