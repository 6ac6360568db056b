// A new user opens the material sets of the 2D reference project as the
// program offers them, under a private X server: the project manager's
// "Material information" opens the "Material sets" window, which lists the
// footing's two soil groups, shows the Mohr-Coulomb sand with its stiffness
// on the "Parameters" page, draws the caption bands and texts, and closes
// with the project.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/project_manager_dialog.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "views/gui/materials/material_sets_forms.h"
#include "views/gui/materials/material_tree.h"
#include "views/gui/materials/material_view.h"
#include "views/gui/materials/materials_tree.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;
namespace pages = views::gui::materials;

// Pictures go to the folder named by VRK_TEST_PICTURES, or to gtest's temporary folder when the
// variable is not set. The folder is not created here, and the callers ignore the result of save,
// so a picture that cannot be written fails no test.
fs::path MaterialSetsPicture(const std::string& name) {
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  return fs::path(folder != nullptr ? folder : ::testing::TempDir()) / name;
}

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// the walk at that step, and the locals are then destroyed in reverse order: the window first,
// then the settings folder and the project copy it works on.
void CheckMaterialInformation() {
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  // Set before the program is prepared and the window made, so that settings are read from and
  // written to the temporary folder rather than the user's own registry file.
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1200, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  gui_testing::Settle(500);

  gui::TFrmOutputProjectManagerDialog* manager = window->ProjectManagerDialog();
  ASSERT_NE(manager, nullptr);
  manager->OnUpdate();
  manager->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
  // The popup is prepared for the current tree item, so the project's node is selected first.
  // OnMenuPopup is called directly and the entry triggered below, which avoids a menu that would
  // wait for a mouse.
  manager->trvProjectTree()->setCurrentItem(manager->trvProjectTree()->topLevelItem(0));
  manager->OnMenuPopup();
  QAction* entry = manager->mnuPopupMaterialInformation();
  ASSERT_TRUE(entry->isVisible()) << "the entry is offered";
  // Triggering a disabled action does nothing in Qt, so this is checked first; otherwise the
  // failure would only show as a missing window further down.
  ASSERT_TRUE(entry->isEnabled());
  entry->trigger();
  // The pointer turns null by itself when the window is deleted. The checks after the phase change
  // and after closing the project depend on that.
  QPointer<pages::TfrmOutputMultiMaterials> form = manager->findChild<pages::TfrmOutputMultiMaterials*>();
  ASSERT_FALSE(form.isNull()) << "\"Material information\" opens the material sets";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
  EXPECT_EQ(form->windowTitle(), "Material sets");

  // The footing's soil groups, sorted; the first shown at once.
  std::vector<std::string> groups;
  for (int i = 0; i < form->lbxMaterialTypes()->count(); ++i)
    groups.push_back(form->lbxMaterialTypes()->item(i)->text().toStdString());
  // Comparing whole vectors checks the number, the texts and the order of the groups in one step.
  EXPECT_EQ(groups, (std::vector<std::string>{"Soil - Linear elastic", "Soil - Mohr-Coulomb"}));
  ASSERT_NE(form->MaterialView(), nullptr);

  // The Mohr-Coulomb sand: Eref 30000 on the "Parameters" page.
  const auto items = form->lbxMaterialTypes()->findItems("Soil - Mohr-Coulomb", Qt::MatchExactly);
  // Exactly one match is required because front() on an empty list is undefined.
  ASSERT_EQ(items.size(), 1);
  form->lbxMaterialTypes()->setCurrentItem(items.front());
  pages::TMaterialView* view = form->MaterialView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsPageControlView());
  EXPECT_EQ(view->PageCaption(0), "General");
  EXPECT_EQ(view->PageCaption(1), "Parameters");
  EXPECT_TRUE(form->btnNext()->isVisible());
  // A real mouse event on the button, not a call to its slot, moves the view from page 0 to page
  // 1. It needs the button to be visible, as checked just before.
  QTest::mouseClick(form->btnNext(), Qt::LeftButton);
  ASSERT_EQ(view->PageControl()->currentIndex(), 1);
  pages::TMaterialTree& tree = view->TreeView(1).Tree();
  pages::TVrkTreeNode* eref = tree.GetNode(materials::ppERef, -1);
  ASSERT_NE(eref, nullptr);
  EXPECT_TRUE(eref->Visible);
  // Column 2 holds the value. Expecting the formatter's own text keeps this independent of the
  // number format; the next line then pins the format loosely: the text must begin with "30", so
  // "30000" or "30.00E3" would pass and "3.000E4" would not.
  EXPECT_EQ(tree.Renderer()->GetText(*eref, 2), materials::FormatMaterialValue(30000.0));
  EXPECT_EQ(materials::FormatMaterialValue(30000.0).find("30"), 0u);
  gui_testing::Settle(200);

  // Drawn: not blank, the caption column's bands, the captions' text.
  const QImage shot = form->grab().toImage();
  shot.save(QString::fromStdString(MaterialSetsPicture("material_information_footing2d.png").string()));
  // Window 0 stands for the whole screen, so this second picture also shows the main window and
  // the project manager around the form.
  QGuiApplication::primaryScreen()->grabWindow(0).save(
      QString::fromStdString(MaterialSetsPicture("material_information_screen.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot), 8u) << "a drawn window";
  // The viewport is grabbed, not the whole tree widget, so that the rectangles from CellRect can
  // be used directly as pixel positions. This takes one image pixel for each logical pixel.
  const QImage cells = tree.viewport()->grab().toImage();
  pages::TVrkTreeNode* header = tree.HiddenRoot().Children.front().get();
  const QRect headerCell = tree.CellRect(*header, 0);
  // QRect::bottom() is the last row inside the rectangle: for a cell with top 0 and height 20 it
  // is 19, and row 18 is sampled. The column must be wider than 120 pixels for the point to lie in
  // the caption cell.
  EXPECT_EQ(QColor(cells.pixel(headerCell.left() + 120, headerCell.bottom() - 1)), pages::LevelBandColour(1, true));
  const QRect erefCaption = tree.CellRect(*eref, 0);
  std::set<QRgb> captionColours;
  for (int x = erefCaption.left() + 16; x < erefCaption.right(); ++x)
    for (int y = erefCaption.top(); y <= erefCaption.bottom(); ++y) captionColours.insert(cells.pixel(x, y));
  // A flat background with a single line colour gives two colours at most, so a third one shows
  // that something more, such as smoothed text, was painted.
  EXPECT_GT(captionColours.size(), 2u) << "the caption \"E\" is drawn";

  // Another phase: its materials are read again; the window follows.
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  // The material view is rebuilt by this, so view, tree, eref and header from above must not be
  // used any more. Only form is, and it is checked for null first.
  opened->ChangeStep(0, 0);
  gui_testing::Settle(200);
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(form->lbxMaterialTypes()->count(), 2);
  ASSERT_NE(form->MaterialView(), nullptr) << "rebuilt on the phase's sets";
  // The group chosen before the change is still the current one; the list has not fallen back to
  // its first entry, "Soil - Linear elastic".
  EXPECT_EQ(form->lbxMaterialTypes()->currentItem()->text().toStdString(), "Soil - Mohr-Coulomb");
  // The picture is dropped; grabbing it makes the rebuilt window paint once.
  form->grab();

  // The window closes with the project.
  window->CloseAllProjects();
  QTest::qWait(50);
  EXPECT_TRUE(form.isNull());
  window.reset();
}

// The entry of the main window's menu bar whose menu is "name", visible.
QMenu* MaterialSetsMenu(const QMainWindow& window, const char* name) {
  // The menu is found by object name, so its title may change freely. A hidden menu counts as
  // absent and gives null, like an unknown name.
  for (QAction* action : window.menuBar()->actions())
    if (action->menu() != nullptr && action->menu()->objectName() == name && action->isVisible()) return action->menu();
  return nullptr;
}

// Finds an entry by its text without the shortcut marks: "Material &information" matches "Material
// information". Every ampersand is removed, so the text asked for must contain none. Hidden and
// disabled entries are returned too, and the callers check those states where they matter.
QAction* MaterialSetsEntry(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (QString(action->text()).remove(QChar('&')) == text) return action;
  return nullptr;
}

// The model view's "Project" menu: the sets of one type at a time, and the
// groups side by side.
void CheckModelViewMaterialInformation() {
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1200, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  gui_testing::Settle(500);
  QMenu* project = MaterialSetsMenu(*window, "mnuMainModel");
  ASSERT_NE(project, nullptr);

  QAction* all = MaterialSetsEntry(*project, "Material information (all load cases)");
  ASSERT_TRUE(all != nullptr && all->isVisible() && all->isEnabled());
  all->trigger();
  QPointer<pages::TfrmOutputMaterials> sets = window->findChild<pages::TfrmOutputMaterials*>();
  ASSERT_FALSE(sets.isNull());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sets.data()));
  // The footing has soil sets only: one set type.
  pages::TfrmMaterialSelection& selection = *sets->MaterialSelectionFrame();
  // The group order is a separate combo box; this one counts the set types, so the linear elastic
  // and Mohr-Coulomb sets share the one entry.
  ASSERT_EQ(selection.cbSetType()->count(), 1);
  EXPECT_EQ(selection.cbSetType()->itemText(0).toStdString(), "Soil and interfaces");
  ASSERT_NE(sets->MaterialView(), nullptr) << "its first set is shown";
  // Grouped by model: two groups, sorted.
  selection.cbGroupOrder()->setCurrentIndex(materials::goModelType);
  pages::TMaterialsTree& tree = *selection.MaterialsTree();
  ASSERT_EQ(tree.RootNodeCount(), 2);
  EXPECT_EQ(pages::TMaterialsTree::DataOf(*tree.HiddenRoot().Children[0])->Caption, "Linear elastic");
  EXPECT_EQ(pages::TMaterialsTree::DataOf(*tree.HiddenRoot().Children[1])->Caption, "Mohr-Coulomb");
  // The top level holds the groups and their children are the sets, so the first child of the
  // second group is a Mohr-Coulomb set.
  tree.FocusAndSelect(*tree.HiddenRoot().Children[1]->Children.front());
  ASSERT_NE(sets->MaterialView(), nullptr);
  QTest::qWait(100);
  const QImage shot = sets->grab().toImage();
  shot.save(QString::fromStdString(MaterialSetsPicture("material_sets_all_load_cases.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot), 8u);
  sets->close();

  QAction* current = MaterialSetsEntry(*project, "Material information (current load case)");
  ASSERT_TRUE(current != nullptr && current->isVisible() && current->isEnabled());
  current->trigger();
  QPointer<pages::TfrmOutputMultiMaterials> groups = window->findChild<pages::TfrmOutputMultiMaterials*>();
  ASSERT_FALSE(groups.isNull());
  EXPECT_EQ(groups->lbxMaterialTypes()->count(), 2);
  // The windows belong to the view: closing the project closes them.
  window->CloseAllProjects();
  QTest::qWait(50);
  // Deletions put off with deleteLater can stay pending while no event loop is running. Sending
  // them explicitly makes sure they are done before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(groups.isNull());
  window.reset();
}

// Every group and every page of a reference project: each page shows rows,
// each shown value row has a text in its value column.
void WalkEveryMaterialPage(files::TProductType product, const std::string& folder, const std::string& file) {
  gui_testing::TOpenedMainWindow opened(product, folder, file);
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(300);
  QMenu* project = MaterialSetsMenu(*opened.Window, "mnuMainModel");
  ASSERT_NE(project, nullptr);
  QAction* current = MaterialSetsEntry(*project, "Material information (current load case)");
  ASSERT_NE(current, nullptr);
  current->trigger();
  QPointer<pages::TfrmOutputMultiMaterials> form = opened.Window->findChild<pages::TfrmOutputMultiMaterials*>();
  ASSERT_FALSE(form.isNull());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
  // Without this an empty list would skip the loop and the walk would pass without looking at
  // anything.
  ASSERT_GT(form->lbxMaterialTypes()->count(), 0);
  for (int g = 0; g < form->lbxMaterialTypes()->count(); ++g) {
    form->lbxMaterialTypes()->setCurrentRow(g);
    const std::string group = form->lbxMaterialTypes()->item(g)->text().toStdString();
    // Asked for again in each round, after the row is set, because the view belongs to the group
    // now shown.
    pages::TMaterialView* view = form->MaterialView();
    ASSERT_NE(view, nullptr) << group;
    for (int p = 0; p < view->TreeViewCount(); ++p) {
      // The footings have no thermal parameters: their thermal page is not
      // offered.
      if (view->PageCaption(p) == "Thermal") {
        EXPECT_FALSE(view->PageShown(p)) << group;
        continue;
      }
      EXPECT_TRUE(view->PageShown(p)) << group << " page " << view->PageCaption(p);
      // The page is made current before it is grabbed below. A view without a page control has no
      // tab to switch, so it is left as it is.
      if (view->IsPageControlView()) view->PageControl()->setCurrentIndex(p);
      pages::TMaterialTree& tree = view->TreeView(p).Tree();
      ASSERT_NE(view->TreeView(p).TreeController(), nullptr) << group << " page " << p;
      int shownRows = 0;
      for (pages::TVrkTreeNode* node : tree.VisibleNodes())
        if (tree.NodeToIntrinsicProperty(*node, 2) != nullptr) ++shownRows;
      EXPECT_GT(shownRows, 0) << group << " page " << view->PageCaption(p);
      QTest::qWait(20);
      EXPECT_GT(gui_testing::DistinctColourCount(tree.viewport()->grab().toImage()), 4u) << group << " page " << p;
    }
  }
  // Taken after the loops, so the picture shows the last group on the last page visited. The
  // folder name keeps the 2D and 3D pictures apart.
  form->grab().save(QString::fromStdString(MaterialSetsPicture("material_sets_" + folder + ".png").string()));
}

// The DISABLED_ prefix keeps gtest from running this in a normal pass. The test below starts it by
// its full name, given as a string, so a new name must be changed in both places.
TEST(MaterialSetsWindow, DISABLED_EveryPage2DInChild) {
  WalkEveryMaterialPage(files::pt2DX, "footing2d", "footing2d.v2dx");
}
TEST(MaterialSetsWindow, DISABLED_EveryPage3DInChild) {
  WalkEveryMaterialPage(files::pt3D, "footing3d", "footing3d.v3d");
}
// One run for each product, so the 2D and the 3D program are prepared separately and share no
// static state.
TEST(MaterialSetsWindow, EveryPageOfBothFootings) {
  test_support::RunInPrivateXServer("MaterialSetsWindow.DISABLED_EveryPage2DInChild", "1280x900x24");
  test_support::RunInPrivateXServer("MaterialSetsWindow.DISABLED_EveryPage3DInChild", "1280x900x24");
}

TEST(MaterialSetsWindow, DISABLED_MaterialInformationInChild) { CheckMaterialInformation(); }

TEST(MaterialSetsWindow, DISABLED_ModelViewMaterialInformationInChild) { CheckModelViewMaterialInformation(); }

TEST(MaterialSetsWindow, ModelViewMaterialInformationOfTheFooting) {
  test_support::RunInPrivateXServer("MaterialSetsWindow.DISABLED_ModelViewMaterialInformationInChild", "1280x900x24");
}

TEST(MaterialSetsWindow, MaterialInformationOfTheFooting) {
  // The screen is 1280 by 900 pixels with 24 bits of colour, which leaves room for the main window
  // of 1200 by 800. The colour checks also need that depth.
  test_support::RunInPrivateXServer("MaterialSetsWindow.DISABLED_MaterialInformationInChild", "1280x900x24");
}

}  // namespace
}  // namespace vrk::app
