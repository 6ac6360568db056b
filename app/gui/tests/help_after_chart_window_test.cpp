// The command window after the curve road, as a new user takes it in the
// main window on samples/footing2d: Tools > "Select points for curves", a
// node found by its number and ticked, the curves manager's "&New" chart of
// its vertical displacement over the steps; then Expert > "Run commands...",
// "help" run with Ctrl+Return and the completion with Ctrl+Space. Every
// object the interpreter lists is alive: the object register holds no
// object that was freed on the way (the sanitizers of the test build tell a
// freed one at its first use).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/run_commands_form.h"
#include "commands/interpreter.h"
#include "curves/gui/curve_chart.h"
#include "curves/gui/curve_generation_wizard.h"
#include "curves/gui/curve_points_frame.h"
#include "curves/gui/curves_manager_window.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/vrk_object.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"

namespace vrk::app {
namespace {
namespace help_after_chart {

// The node the user chose in footing2d; footing3d's first node.
int ChosenNode = 431;

// The words of the completion list shown now (empty when none is shown).
std::vector<std::string> CompletionWords() {
  std::vector<std::string> words;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* list = qobject_cast<QListWidget*>(widget);
    if (list == nullptr || !list->isVisible()) continue;
    for (int i = 0; i < list->count(); ++i) words.push_back(list->item(i)->text().toStdString());
  }
  return words;
}

// Every object of the interpreter's list answers its name, and each
// registered object is registered under the name it answers; the names of
// the objects listed.
std::vector<std::string> CheckedObjectNames(TOutputProjectManager& project) {
  std::vector<std::string> names;
  commands::TInterpreterEnvironment& environment = project.Interpreter().Environment();
  for (const objectmodel::TVrkObject* object : environment.AllNamedObjects()) {
    EXPECT_FALSE(object->IsFreedOrBeingDestroyed());
    names.push_back(object->Name());
  }
  if (objectmodel::TVrkObjectManager* manager = environment.ObjectManager())
    for (const auto& [key, object] : manager->ObjectRegistry()->Items()) {
      EXPECT_NE(object, nullptr) << key;
      if (object != nullptr) {
        EXPECT_EQ(objectmodel::NormalizeNameText(object->Name(), true), key);
      }
    }
  return names;
}

// The model view's "Select points for curves", node ChosenNode found by its
// number and ticked.
void ChooseNode(TQovOutMainForm& window) {
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  QAction* select = gui_testing::MenuBarEntry(window, "Tools", "mnuSelectPointsForCurves");
  ASSERT_TRUE(select != nullptr && select->isEnabled());
  select->trigger();
  gui_testing::Settle(300);
  auto* choice = qobject_cast<curves::gui::TFormSelectPoints*>(model->PointPanelContent());
  ASSERT_NE(choice, nullptr);
  // The docked panel says what it is.
  ASSERT_NE(choice->Caption(), nullptr);
  EXPECT_TRUE(choice->Caption()->isVisible());
  EXPECT_EQ(choice->Caption()->text().toStdString(), "Select points for curves");
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("points_panel_caption.png").string()));
  curves::gui::TFrameCurveSelectPoints& search = *choice->SelectPointsFrame();
  search.SearchIdEdit()->setText(QString::number(ChosenNode));
  QTest::mouseClick(search.SearchIdButton(), Qt::LeftButton);
  QTreeWidget& found = *search.Found();
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < found.topLevelItemCount(); ++i)
    if (found.topLevelItem(i)->text(0) == QString("Node %1").arg(ChosenNode)) node = found.topLevelItem(i);
  ASSERT_NE(node, nullptr) << "Node " << ChosenNode << " found";
  node->setCheckState(0, Qt::Checked);
  gui_testing::Settle(200);
}

// Tools > "Curves manager..." > "&New": the Y axis on the node's u_y, the X
// axis on the project's step, OK. The title of the chart made.
QString NewChartOfTheNode(TQovOutMainForm& window) {
  QAction* managerEntry = gui_testing::MenuBarEntry(window, "Tools", "mnuCurvesManager");
  EXPECT_TRUE(managerEntry != nullptr && managerEntry->isEnabled());
  if (managerEntry == nullptr) return {};
  managerEntry->trigger();
  gui_testing::Settle(200);
  curves::gui::TChartMainForm* manager = window.CurvesManagerWindow();
  EXPECT_NE(manager, nullptr);
  if (manager == nullptr) return {};
  bool accepted = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
    ASSERT_NE(wizard, nullptr) << "Curve generation";
    curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
    const auto cancel = [&] { QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton); };
    const int point = page.YData()->findText(QString("Node %1 ").arg(ChosenNode), Qt::MatchStartsWith);
    if (point < 0) {
      ADD_FAILURE() << "the node on the Y axis";
      return cancel();
    }
    page.YData()->setCurrentIndex(point);
    const auto leaf = [](QTreeWidget* tree, const QString& caption) -> QTreeWidgetItem* {
      for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if ((*it)->childCount() == 0 && (*it)->text(0) == caption) return *it;
      return nullptr;
    };
    QTreeWidgetItem* uy = leaf(page.YTree(), "u_y");
    QTreeWidgetItem* step = leaf(page.XTree(), "Step");
    if (uy == nullptr || step == nullptr || page.XData()->currentIndex() != 0) {
      ADD_FAILURE() << "u_y on the Y axis, the project's Step on the X axis";
      return cancel();
    }
    page.YTree()->setCurrentItem(uy);
    page.XTree()->setCurrentItem(step);
    EXPECT_TRUE(wizard->OkButton()->isEnabled());
    accepted = true;
    QTest::mouseClick(wizard->OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(manager->NewButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  EXPECT_TRUE(accepted);
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(window.MdiArea()->currentSubWindow());
  EXPECT_NE(chart, nullptr) << "the chart opens";
  EXPECT_TRUE(manager->isVisible()) << "the curves manager comes back after the wizard";
  if (chart != nullptr) {
    EXPECT_EQ(chart->Graph().SettingsStrings.XLabel, "Step") << "no empty unit brackets";
  }
  return chart != nullptr ? chart->windowTitle() : QString();
}

// "&New" before any curve point is chosen: OK stays disabled and the hint
// below the axes says why; cancelled, the curves manager is back.
void NewChartWithoutPoints(TQovOutMainForm& window) {
  QAction* managerEntry = gui_testing::MenuBarEntry(window, "Tools", "mnuCurvesManager");
  ASSERT_TRUE(managerEntry != nullptr && managerEntry->isEnabled());
  managerEntry->trigger();
  gui_testing::Settle(200);
  curves::gui::TChartMainForm* manager = window.CurvesManagerWindow();
  ASSERT_NE(manager, nullptr);
  QString hint;
  bool okEnabled = true;
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
    ASSERT_NE(wizard, nullptr) << "Curve generation";
    gui_testing::Settle(200);
    okEnabled = wizard->OkButton()->isEnabled();
    QLabel* label = wizard->NormalFrame()->Hint();
    hint = label != nullptr && label->isVisible() ? label->text() : QString();
    wizard->grab().save(QString::fromStdString(gui_testing::TestPictureFile("curve_generation_hint.png").string()));
    QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton);
  });
  QTest::mouseClick(manager->NewButton(), Qt::LeftButton);
  gui_testing::Settle(300);
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(hint.contains("Select points for curves")) << hint.toStdString();
  EXPECT_TRUE(manager->isVisible()) << "back after the wizard";
  EXPECT_EQ(dynamic_cast<curves::gui::TFrmChart*>(window.MdiArea()->currentSubWindow()), nullptr)
      << "the cancelled chart is gone";
  manager->close();
}

void HelpAfterAChart(files::TProductType product, const std::string& name, const std::string& file, int node) {
  ChosenNode = node;
  gui_testing::TOpenedSampleWindow sample(product, name);
  ASSERT_TRUE(sample.Open(file));
  TQovOutMainForm& window = *sample.Window;
  TOutputProjectManager* project = window.GetActiveProject();
  ASSERT_NE(project, nullptr);
  CheckedObjectNames(*project);

  ASSERT_NO_FATAL_FAILURE(NewChartWithoutPoints(window));
  ASSERT_NO_FATAL_FAILURE(ChooseNode(window));
  CheckedObjectNames(*project);
  const QString title = NewChartOfTheNode(window);
  EXPECT_EQ(title.toStdString(), name + " - Chart 1");
  const std::vector<std::string> names = CheckedObjectNames(*project);

  QAction* run = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->isVisible() && menu->menu() != nullptr && menu->text().remove('&') == "Expert")
      for (QAction* entry : menu->menu()->actions())
        if (entry->text() == "Run commands...") run = entry;
  ASSERT_TRUE(run != nullptr && run->isEnabled());
  run->trigger();
  gui_testing::Settle(300);
  commands::gui::TfrmRunCommands* form = window.RunCommandsForm();
  ASSERT_NE(form, nullptr);
  auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(form->Editor());
  ASSERT_NE(editor, nullptr);
  QApplication::setActiveWindow(form);
  editor->Edit()->setFocus();

  // "help" typed and run with Ctrl+Return lists the objects.
  QTest::keyClicks(editor->Edit(), "help");
  QTest::keyClick(editor->Edit(), Qt::Key_Return, Qt::ControlModifier);
  gui_testing::Settle(200);
  const std::string answers = form->Answers()->toPlainText().toStdString();
  EXPECT_NE(answers.find("help \"name\""), std::string::npos) << answers;
  EXPECT_NE(answers.find("Plot_1"), std::string::npos) << answers;
  form->grab().save(QString::fromStdString(gui_testing::TestPictureFile("help_after_chart.png").string()));

  // Ctrl+Space after a command that takes an object: the objects.
  editor->SetText("");
  QTest::keyClicks(editor->Edit(), "zoom ");
  QTest::keyClick(editor->Edit(), Qt::Key_Space, Qt::ControlModifier);
  const std::vector<std::string> words = CompletionWords();
  EXPECT_FALSE(words.empty()) << "the completion list";
  QTest::keyClick(editor->Edit(), Qt::Key_Escape);
  CheckedObjectNames(*project);
}

TEST(HelpAfterChartWindow, DISABLED_InChild) { HelpAfterAChart(files::pt2DX, "footing2d", "footing2d.v2dx", 431); }
TEST(HelpAfterChartWindow, DISABLED_In3DChild) { HelpAfterAChart(files::pt3D, "footing3d", "footing3d.v3d", 1); }

TEST(HelpAfterChartWindow, HelpAndCompletionAfterANewChartOfAChosenNode) {
  test_support::RunInPrivateXServer("HelpAfterChartWindow.DISABLED_InChild", "1280x1024x24");
}

TEST(HelpAfterChartWindow, HelpAndCompletionAfterANewChartOfAChosenNodeIn3D) {
  test_support::RunInPrivateXServer("HelpAfterChartWindow.DISABLED_In3DChild", "1280x1024x24");
}

}  // namespace help_after_chart
}  // namespace
}  // namespace vrk::app
