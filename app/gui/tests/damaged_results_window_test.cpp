// Damaged results in the real main window, reached as a user reaches them:
// the wall's mesh with a structure node reference that names no node is
// refused when opened as a generated mesh ("Open mesh"), with the message
// the results opening gives (no view of it is built), while the sound mesh
// opens there; a 3D step that lacks a stress component tells so once, and
// the principal effective stresses chosen in the model view's menu, and a
// stored view of them reopened with "Open view", answer "No results"
// instead of a range of +-10^99.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/choose_step.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "files/binary_file.h"
#include "plot/title_drawer.h"
#include "reports/report_registration.h"
#include "tables/gui/result_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/stored_views_form.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app::damaged_results_window_test {
namespace {

namespace fs = std::filesystem;

constexpr int kReportEffectivePrincipalStresses = 244;

void SaveWindowPicture(TQovOutMainForm& window, const std::string& name) {
  window.grab().toImage().save(QString::fromStdString(gui_testing::TestPictureFile(name).string()));
}

// The range line of the view's title as the drawn plot has it.
std::string RangeLine(views::gui::TFrmVisualization& form) {
  return dynamic_cast<visualization::TVisualizationData&>(*form.VisualizationData()).TitleDrawer().TitleText()[1];
}

// Answers the "Stored views" dialog once it is up: the first stored view,
// "Open view", then "Close".
void OpenFirstStoredViewWhenAsked(bool& seen) {
  QTimer::singleShot(100, [&seen] {
    auto* dialog = qobject_cast<views::gui::TStoredViewsForm*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      OpenFirstStoredViewWhenAsked(seen);
      return;
    }
    seen = dialog->lbViews()->count() > 0;
    if (seen) {
      dialog->lbViews()->item(0)->setSelected(true);
      QTest::mouseClick(dialog->btnRestore(), Qt::LeftButton);
    }
    QTest::mouseClick(dialog->btnCancel(), Qt::LeftButton);
  });
}

QAction* ShownEntry(const QMainWindow& window, const char* name) {
  std::vector<QMenu*> menus;
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible()) menus.push_back(top->menu());
  for (std::size_t i = 0; i < menus.size(); ++i)
    for (QAction* action : menus[i]->actions()) {
      if (action->objectName() == name) return action;
      if (action->menu() != nullptr) menus.push_back(action->menu());
    }
  return nullptr;
}

TEST(DamagedResultsWindow, DISABLED_AGeneratedMeshWithAStructureNodeNamingNoNodeIsRefusedInChild) {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
  const fs::path mesh = opened.Footing.Data("data.msh");
  const fs::path soundMesh = fs::temp_directory_path() / ("wall2d-sound-" + std::to_string(::getpid()) + ".msh");
  fs::copy_file(mesh, soundMesh, fs::copy_options::overwrite_existing);
  {
    // Node 1 of plate 3 (after the 10 chain numbers, 3 nodes per plate).
    files::TBinaryFile blocks(mesh.string(), true);
    blocks.SetIntValue("MINBEAM", 10 + 2 * 3 + 1, 1073741823);
    blocks.SaveAsBinary(mesh.string());
  }
  opened.Footing.Boxes.Clear();
  // "Open mesh" of the call-type dialog opens call type 1 at step 0.
  EXPECT_FALSE(opened.Window->OpenSelectedProject(opened.Footing.ProjectFile(), 0, 1));
  gui_testing::Settle(500);
  ASSERT_EQ(opened.Footing.Boxes.Entries().size(), 1u);
  EXPECT_EQ(opened.Footing.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_NE(opened.Footing.Boxes.Entries()[0].Text.find("Node 1 of structure 3 of type 4 is not set"),
            std::string::npos)
      << opened.Footing.Boxes.Entries()[0].Text;
  EXPECT_TRUE(opened.Window->MdiArea()->subWindowList().isEmpty());
  SaveWindowPicture(*opened.Window, "generated_mesh_damaged_structure.png");

  // The sound mesh opens as a generated mesh, with its model view.
  fs::copy_file(soundMesh, mesh, fs::copy_options::overwrite_existing);
  fs::remove(soundMesh);
  opened.Footing.Boxes.Clear();
  ASSERT_TRUE(opened.Window->OpenSelectedProject(opened.Footing.ProjectFile(), 0, 1));
  gui_testing::Settle(1000);
  EXPECT_NE(gui_testing::ModelViewOf(*opened.Window), nullptr);
  EXPECT_TRUE(opened.Footing.Boxes.Entries().empty());
  SaveWindowPicture(*opened.Window, "generated_mesh_sound.png");
}

TEST(DamagedResultsWindow, AGeneratedMeshWithAStructureNodeNamingNoNodeIsRefused) {
  test_support::RunInPrivateXServer(
      "DamagedResultsWindow.DISABLED_AGeneratedMeshWithAStructureNodeNamingNoNodeIsRefusedInChild", "1280x900x24");
}

TEST(DamagedResultsWindow, DISABLED_PrincipalStressesOfAStepWithoutStressesSayNoResultsInChild) {
  gui_testing::TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  {
    const std::string step = opened.Footing.Data("data.003").string();
    files::TBinaryFile blocks(step, true);
    ASSERT_NE(blocks.GetByName("SIG_XX0", files::btDouble), nullptr);
    blocks.Delete("SIG_XX0", files::btDouble);
    blocks.SaveAsBinary(step);
  }
  // A stored view of the principal effective stresses of step 3.
  {
    std::ofstream out(opened.Footing.Data("data.SVS"), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StoredViews><StoredView Step=\"3\" Phase=\"2\">"
        << "<Description>Principal stresses</Description><VisualizationData ID=\"" << visualization::kModelViewKind
        << "\"><DisplayManager><DisplayType>" << kReportEffectivePrincipalStresses
        << "</DisplayType></DisplayManager></VisualizationData></StoredView></StoredViews>\n";
  }
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(1500);
  TOutputProjectManager* project = opened.Window->GetActiveProject();
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->GetStep(), 4);
  opened.Footing.Boxes.Clear();
  gui_testing::ChooseStep(*opened.Window, 3);
  ASSERT_EQ(project->GetStep(), 3);
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(*opened.Window);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(RangeLine(*model).rfind("Maximum value = ", 0), 0u) << RangeLine(*model);

  // The model view's Stresses menu: "Effective principal stresses".
  const reports::TReportInformationList& catalogue = reports::OutputReportInfoManager()->ReportInformationList();
  ASSERT_GE(catalogue.IndexOfID(kReportEffectivePrincipalStresses), 0);
  model->ReportMenuClick(catalogue.Items(catalogue.IndexOfID(kReportEffectivePrincipalStresses)), 0);
  gui_testing::Settle(1500);
  ASSERT_EQ(opened.Footing.Boxes.Entries().size(), 1u);
  EXPECT_NE(opened.Footing.Boxes.Entries()[0].Text.find("Step 3 of phase 2: data.003 holds no stresses (SIG_XX0)"),
            std::string::npos)
      << opened.Footing.Boxes.Entries()[0].Text;
  EXPECT_EQ(RangeLine(*model), "No results");
  SaveWindowPicture(*opened.Window, "principal_stresses_without_stresses.png");

  // The stored view reopened from a table's View > "Show saved views".
  opened.Window->Menus().btnTable->trigger();
  gui_testing::Settle(500);
  QAction* saved = ShownEntry(*opened.Window, "mnuShowSaveViews");
  ASSERT_NE(saved, nullptr);
  bool seen = false;
  OpenFirstStoredViewWhenAsked(seen);
  saved->trigger();
  gui_testing::Settle(1500);
  EXPECT_TRUE(seen);
  views::gui::TFrmVisualization* reopened = opened.Window->ActivePlotForm();
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened, model);
  EXPECT_EQ(RangeLine(*reopened), "No results");
  for (const auto& box : opened.Footing.Boxes.Entries())
    EXPECT_EQ(box.Text.find("Data-query failed"), std::string::npos) << box.Text;
  SaveWindowPicture(*opened.Window, "principal_stresses_stored_view_without_stresses.png");
}

TEST(DamagedResultsWindow, PrincipalStressesOfAStepWithoutStressesSayNoResults) {
  test_support::RunInPrivateXServer(
      "DamagedResultsWindow.DISABLED_PrincipalStressesOfAStepWithoutStressesSayNoResultsInChild", "1280x900x24");
}

// A stored view of the principal effective stresses of the sound 2D
// reference project's shown step reopens with its range, without a failed
// data query.
TEST(DamagedResultsWindow, DISABLED_AStoredPrincipalStressViewReopensWithItsValuesInChild) {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  {
    std::ofstream out(opened.Footing.Data("data.SVS"), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StoredViews><StoredView Step=\"4\" Phase=\"2\">"
        << "<Description>Principal stresses</Description><VisualizationData ID=\"" << visualization::kModelViewKind
        << "\"><DisplayManager><DisplayType>" << kReportEffectivePrincipalStresses
        << "</DisplayType></DisplayManager></VisualizationData></StoredView></StoredViews>\n";
  }
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(1500);
  opened.Footing.Boxes.Clear();
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(*opened.Window);
  ASSERT_NE(model, nullptr);
  opened.Window->Menus().btnTable->trigger();
  gui_testing::Settle(500);
  QAction* saved = ShownEntry(*opened.Window, "mnuShowSaveViews");
  ASSERT_NE(saved, nullptr);
  bool seen = false;
  OpenFirstStoredViewWhenAsked(seen);
  saved->trigger();
  gui_testing::Settle(1500);
  EXPECT_TRUE(seen);
  views::gui::TFrmVisualization* reopened = opened.Window->ActivePlotForm();
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened, model);
  EXPECT_EQ(RangeLine(*reopened).rfind("Maximum value = ", 0), 0u) << RangeLine(*reopened);
  EXPECT_TRUE(opened.Footing.Boxes.Entries().empty());
  SaveWindowPicture(*opened.Window, "stored_principal_view_sound.png");
}

TEST(DamagedResultsWindow, AStoredPrincipalStressViewReopensWithItsValues) {
  test_support::RunInPrivateXServer(
      "DamagedResultsWindow.DISABLED_AStoredPrincipalStressViewReopensWithItsValuesInChild", "1280x900x24");
}

}  // namespace
}  // namespace vrk::app::damaged_results_window_test
