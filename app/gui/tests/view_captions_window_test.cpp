// The captions of the views a new user opens can be told apart, in the main
// window under a private X server: a duplicated model view (Window >
// "Duplicate model view") and two structures views of wall2d's interface
// get a number after the first; the cross-section curves of two sections
// name their section; a chart of the curves manager names its project;
// and the Window menu lists them so.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "results/datamodel/data_model.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_structures.h"

namespace vrk::app {
namespace {
namespace view_captions {

std::string Caption(const QWidget* window) { return window->windowTitle().toStdString(); }

// The entries of the Window menu that list the views, without their
// numbers.
std::vector<std::string> WindowList(TQovOutMainForm& window) {
  emit window.WindowMenu()->aboutToShow();
  std::vector<std::string> listed;
  for (QAction* entry : window.WindowMenu()->actions())
    if (entry->isCheckable() && entry->text().startsWith('&'))
      listed.push_back(entry->text().section(' ', 1).toStdString());
  return listed;
}

void ExpectDistinct(const std::vector<std::string>& captions, const char* what) {
  EXPECT_EQ(std::set<std::string>(captions.begin(), captions.end()).size(), captions.size()) << what;
}

// A line section through x made from Tools > "Cross section", then its
// curves over every step.
curves::gui::TFormCSCurves* SectionCurves(TQovOutMainForm& window, double x) {
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  model->MenuItem("mnuLineCrossSection")->trigger();
  auto* points = dynamic_cast<views::gui::TFrmCrossSectionPoints*>(model->NewSectionForm());
  if (points == nullptr) return nullptr;
  for (int i : {0, 2}) {
    points->Edits()[static_cast<std::size_t>(i)]->SetValue(x);
    points->Edits()[static_cast<std::size_t>(i)]->InterpretText();
  }
  QTest::mouseClick(points->OkButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow());
  if (section == nullptr) return nullptr;
  QTimer::singleShot(100, [] {
    if (auto* dialog = qobject_cast<curves::gui::TFormSelectSteps*>(QApplication::activeModalWidget())) {
      dialog->Frame()->SelectAll();
      dialog->accept();
    }
  });
  section->MenuItem("mnuCSCurve")->trigger();
  gui_testing::Settle(1000);
  return dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
}

void FootingCaptions() {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  TQovOutMainForm& window = *opened.Window;
  views::gui::TFrmVisualizationModel* first = gui_testing::ModelViewOf(window);
  ASSERT_NE(first, nullptr);
  const std::string original = Caption(first);

  // Window > "Duplicate model view".
  ASSERT_TRUE(window.Menus().DuplicateModelView->isEnabled());
  window.Menus().DuplicateModelView->trigger();
  gui_testing::Settle(800);
  QMdiSubWindow* duplicate = window.MdiArea()->currentSubWindow();
  ASSERT_NE(duplicate, first);
  EXPECT_EQ(Caption(first), original) << "the first keeps its caption";
  EXPECT_EQ(Caption(duplicate), original + " (2)");

  // The curves of two sections name them.
  curves::gui::TFormCSCurves* a = SectionCurves(window, 6);
  ASSERT_NE(a, nullptr);
  curves::gui::TFormCSCurves* b = SectionCurves(window, 14);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(Caption(a), Caption(b));
  EXPECT_NE(Caption(a).find("A-A*"), std::string::npos) << Caption(a);
  EXPECT_NE(Caption(b).find("B-B*"), std::string::npos) << Caption(b);
  EXPECT_NE(Caption(a).find("cross section curves"), std::string::npos) << Caption(a);

  // A chart of the curves manager: the project's name first.
  TOutputProjectManager* project = window.GetActiveProject();
  window.MdiArea()->setActiveSubWindow(first);
  gui_testing::Settle(300);
  first->CurveHooks.CreateChart(&project->Data().Nodes()[200], nullptr);
  gui_testing::Settle(800);
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(Caption(chart).rfind("footing2d - ", 0), 0u) << Caption(chart);

  const std::vector<std::string> listed = WindowList(window);
  EXPECT_EQ(listed.size(), window.MdiArea()->subWindowList().size());
  ExpectDistinct(listed, "the Window menu");
}

void WallCaptions() {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  TQovOutMainForm& window = *opened.Window;
  TOutputProjectManager* project = window.GetActiveProject();
  std::vector<model::TStructure*> interfaces;
  for (model::TStructure* structure : project->Data().GetStructureTypeList(model::fsInterface))
    interfaces.push_back(structure);
  ASSERT_FALSE(interfaces.empty());
  std::vector<std::string> captions;
  for (int view = 0; view < 2; ++view) {
    window.MdiArea()->setActiveSubWindow(gui_testing::ModelViewOf(window));
    gui_testing::Settle(300);
    ProjectViewsOf(*project)->SelectOnly(interfaces);
    ASSERT_EQ(window.HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
    gui_testing::Settle(500);
    auto* structures = dynamic_cast<views::gui::TFrmVisualizationStructures*>(window.MdiArea()->currentSubWindow());
    ASSERT_NE(structures, nullptr);
    captions.push_back(Caption(structures));
  }
  EXPECT_EQ(captions[1], captions[0] + " (2)");
  ExpectDistinct(WindowList(window), "the Window menu");
}

TEST(ViewCaptionsWindow, DISABLED_FootingInChild) { FootingCaptions(); }
TEST(ViewCaptionsWindow, DISABLED_WallInChild) { WallCaptions(); }

TEST(ViewCaptionsWindow, DuplicatedViewsSectionCurvesAndChartsCanBeToldApart) {
  test_support::RunInPrivateXServer("ViewCaptionsWindow.DISABLED_FootingInChild", "1280x1024x24");
}

TEST(ViewCaptionsWindow, TwoStructuresViewsOfOneStructureCanBeToldApart) {
  test_support::RunInPrivateXServer("ViewCaptionsWindow.DISABLED_WallInChild", "1280x1024x24");
}

}  // namespace view_captions
}  // namespace
}  // namespace vrk::app
