// A table of results stays readable while other views move the project
// through its phases, in the main window under a private X server:
// samples/footing2d with the "Table" button's table, a line cross section
// made from Tools > "Cross section" > "Line cross section..." and its
// Geometry > "Cross section curves" over every step, then the table shown
// again from the Window menu (a user's sequence that once freed the
// materials the table's rows showed).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "results/datamodel/data_model.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/table_grid.h"
#include "tables/results/result_table_data.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization_cross_section.h"

namespace vrk::app {
namespace {
namespace table_phases {

// The entry of the menu bar's visible menu "menu" named "name" (an object
// name), looking one level into its sub-menus.
QAction* MenuBarEntry(TQovOutMainForm& window, const char* menu, const char* name) {
  for (QAction* top : window.menuBar()->actions()) {
    if (top->menu() == nullptr || !top->isVisible() || top->text().remove('&') != menu) continue;
    for (QAction* entry : top->menu()->actions()) {
      if (entry->objectName() == name) return entry;
      if (entry->menu() != nullptr)
        for (QAction* item : entry->menu()->actions())
          if (item->objectName() == name) return item;
    }
  }
  return nullptr;
}

// Window > the numbered entry whose text holds "part", as the menu lists
// the views when it opens.
bool ChooseWindow(TQovOutMainForm& window, const QString& part) {
  QMenu* menu = window.WindowMenu();
  emit menu->aboutToShow();
  for (QAction* entry : menu->actions())
    if (!entry->isSeparator() && entry->text().contains(part) && entry->text().front() == '&') {
      entry->trigger();
      gui_testing::Settle(300);
      return true;
    }
  return false;
}

// Answers the step dialog with "Select all" and OK once it is up.
void SelectAllSteps() {
  QTimer::singleShot(100, [] {
    auto* dialog = qobject_cast<curves::gui::TFormSelectSteps*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      SelectAllSteps();
      return;
    }
    dialog->Frame()->SelectAll();
    dialog->accept();
  });
}

// Every cell of the table as the grid shows it: a column that holds
// something freed is found here (by the sanitizers) rather than in a paint.
std::vector<std::string> EveryText(tables::TTableManager& manager) {
  std::vector<std::string> texts;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) {
    tables::TColumn* column = manager.GetMappedColumn(c);
    if (column == nullptr) continue;
    for (int row = 0; row < manager.GetRowCount(); ++row) {
      manager.SetColumnFormatterValue(c, row);
      texts.push_back(column->GetAsString(manager.GetMappedRowIndex(row)));
    }
  }
  return texts;
}

// Tools > Cross section > Line cross section... > OK in the active model
// view, then in the section view Geometry > Cross section curves > Select
// all > OK.
void SectionCurvesOverEveryStep(TQovOutMainForm& window) {
  auto* model = dynamic_cast<views::gui::TFrmVisualizationModel*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(model, nullptr);
  QAction* line = MenuBarEntry(window, "Tools", "mnuLineCrossSection");
  ASSERT_TRUE(line != nullptr && line->isVisible() && line->isEnabled());
  line->trigger();
  views::gui::TFrmCrossSectionDefinition* points = model->NewSectionForm();
  ASSERT_NE(points, nullptr);
  QTest::mouseClick(points->OkButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  ASSERT_NE(dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow()), nullptr);
  QAction* curves = MenuBarEntry(window, "Geometry", "mnuCSCurve");
  ASSERT_TRUE(curves != nullptr && curves->isVisible() && curves->isEnabled());
  SelectAllSteps();
  curves->trigger();
  gui_testing::Settle(1500);
  ASSERT_NE(dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow()), nullptr);
}

void TableThroughCrossSectionCurves() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  TOutputProjectManager* project = window.GetActiveProject();
  ASSERT_NE(project, nullptr);
  const int step = project->GetStep();
  ASSERT_GT(project->GetPhase(), 0) << "the sample opens past its first phase";

  // The "Table" button.
  ASSERT_TRUE(window.Menus().btnTable->isEnabled());
  window.Menus().btnTable->trigger();
  gui_testing::Settle(300);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->TableManager(), nullptr);
  const std::vector<std::string> before = EveryText(*table->TableManager());
  ASSERT_FALSE(before.empty());

  // Window > "1 footing2d - Model"; Tools > Cross section > Line cross
  // section... > OK; in the section view Geometry > Cross section curves >
  // Select all > OK: every step of every phase is loaded and the project
  // comes back to its own.
  ASSERT_TRUE(ChooseWindow(window, "footing2d - Model"));
  ASSERT_NO_FATAL_FAILURE(SectionCurvesOverEveryStep(window));
  EXPECT_EQ(project->GetStep(), step);

  // Window > the table: it paints and every value reads as before.
  ASSERT_TRUE(ChooseWindow(window, "Table of total displacements"));
  ASSERT_EQ(window.MdiArea()->currentSubWindow(), table);
  table->TableGrid()->viewport()->repaint();
  (void)table->grab();
  ASSERT_NE(table->TableManager(), nullptr);
  EXPECT_EQ(EveryText(*table->TableManager()), before);
}

TEST(TableAfterCrossSectionCurves, DISABLED_InChild) { TableThroughCrossSectionCurves(); }

TEST(TableAfterCrossSectionCurves, TheTableShownAfterCrossSectionCurvesReadsAsBefore) {
  test_support::RunInPrivateXServer("TableAfterCrossSectionCurves.DISABLED_InChild", "1280x1024x24");
}

// The tables a user opens on a sample, each with every text of its columns
// at the project's own step.
struct TOpenTables {
  std::vector<tables::gui::TFrmResultTable*> Forms;
  std::vector<std::vector<std::string>> Texts;

  void Add(tables::gui::TFrmResultTable* form) {
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->TableManager(), nullptr);
    Forms.push_back(form);
    Texts.push_back(EveryText(*form->TableManager()));
    ASSERT_FALSE(Texts.back().empty());
  }
  // Each table painted and read through, as it stands now, with the
  // results it shows loaded for the project's step.
  void ReadAll(TOutputProjectManager& project) {
    for (tables::gui::TFrmResultTable* form : Forms) {
      ASSERT_NE(form->TableManager(), nullptr);
      project.PrepareResultData(form->TableData().TableType().GetContourTypes());
      (void)form->grab();
      (void)EveryText(*form->TableManager());
    }
  }
  void ExpectAsBefore(const char* after) {
    for (std::size_t i = 0; i < Forms.size(); ++i) {
      ASSERT_NE(Forms[i]->TableManager(), nullptr);
      (void)Forms[i]->grab();
      EXPECT_EQ(EveryText(*Forms[i]->TableManager()), Texts[i])
          << Forms[i]->windowTitle().toStdString() << " after " << after;
    }
  }
};

// The first report entry of "menu" whose menu path holds "part".
QAction* ReportEntry(QMenu& menu, const QString& part, const QString& path = {}) {
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    const QString caption = path + " > " + action->text();
    if (action->menu() != nullptr) {
      if (QAction* found = ReportEntry(*action->menu(), part, caption)) return found;
    } else if (action->objectName().startsWith("DynamicMenu") && caption.contains(part)) {
      return action;
    }
  }
  return nullptr;
}

// The main window's "Table" button on the active view.
tables::gui::TFrmResultTable* PressTable(TQovOutMainForm& window) {
  if (!window.Menus().btnTable->isEnabled()) return nullptr;
  window.Menus().btnTable->trigger();
  gui_testing::Settle(300);
  return dynamic_cast<tables::gui::TFrmResultTable*>(window.MdiArea()->currentSubWindow());
}

// Opens the tables of the active model view: its nodes (total
// displacements), its stress points (a stress) and, where the project has
// structures, those of all its structures.
void OpenTables(TQovOutMainForm& window, TOpenTables& tables) {
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  tables.Add(PressTable(window));
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  QAction* stress = nullptr;
  for (QAction* top : window.menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr && top->menu()->objectName() == "mnuMainStresses")
      stress = ReportEntry(*top->menu(), "Cartesian effective stresses");
  ASSERT_NE(stress, nullptr);
  stress->trigger();
  gui_testing::Settle(300);
  tables.Add(PressTable(window));
  TOutputProjectManager* project = window.GetActiveProject();
  std::vector<model::TStructure*> structures;
  for (int i = 0; i < project->Data().StructureList().Count(); ++i)
    structures.push_back(project->Data().StructureList().Items(i));
  if (structures.empty()) return;
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  ProjectViewsOf(*project)->SelectOnly(structures);
  ASSERT_EQ(window.HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  gui_testing::Settle(500);
  tables.Add(PressTable(window));
}

struct TSample {
  files::TProductType Product;
  const char* Folder;
  const char* ProjectFile;
};

// Every table's column still reads, and reads as before, after the phases
// were passed through three ways: by the project held at another phase
// without the views being told (what a table meets while the curves are
// made), by a cross section's curves over every step (Geometry > "Cross
// section curves") and by the curves manager charting a node over every
// step (the model view's "Create chart").
void EveryColumnAfterPhaseChanges(const TSample& run) {
  gui_testing::TOpenedMainWindow opened(run.Product, run.Folder, run.ProjectFile);
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  TQovOutMainForm& window = *opened.Window;
  TOutputProjectManager* project = window.GetActiveProject();
  ASSERT_NE(project, nullptr);
  const int step = project->GetStep();
  const int phase = project->GetPhase();
  ASSERT_GT(phase, 0);
  TOpenTables tables;
  ASSERT_NO_FATAL_FAILURE(OpenTables(window, tables));

  // Held at the first phase, unknown to the views, then back.
  project->LockUpdateOnChangeStep(true);
  ASSERT_EQ(project->ChangeStep(0, 0), model::ceNone);
  tables.ReadAll(*project);
  ASSERT_EQ(project->ChangeStep(step, phase), model::ceNone);
  project->LockUpdateOnChangeStep(false);
  tables.ReadAll(*project);

  // A line cross section's curves over every step.
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  ASSERT_NO_FATAL_FAILURE(SectionCurvesOverEveryStep(window));
  EXPECT_EQ(project->GetStep(), step);
  tables.ExpectAsBefore("cross section curves");

  // The curves manager's chart of a node over every step.
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  ASSERT_TRUE(model->CurveHooks.CreateChart);
  const int views = static_cast<int>(window.MdiArea()->subWindowList().size());
  model->CurveHooks.CreateChart(&project->Data().Nodes()[0], nullptr);
  gui_testing::Settle(1000);
  EXPECT_EQ(window.MdiArea()->subWindowList().size(), views + 1) << "the chart opened";
  EXPECT_EQ(project->GetStep(), step);
  tables.ExpectAsBefore("the curves manager's chart");
}

class TableAfterPhaseChanges : public ::testing::TestWithParam<TSample> {};

TEST_P(TableAfterPhaseChanges, DISABLED_EveryColumnInChild) { EveryColumnAfterPhaseChanges(GetParam()); }

TEST_P(TableAfterPhaseChanges, EveryColumnStillReadsAfterThePhasesWerePassedThrough) {
  test_support::RunInPrivateXServer(
      std::string("Samples/TableAfterPhaseChanges.DISABLED_EveryColumnInChild/") + GetParam().Folder, "1280x1024x24");
}

INSTANTIATE_TEST_SUITE_P(Samples, TableAfterPhaseChanges,
                         ::testing::Values(TSample{files::pt2DX, "footing2d", "footing2d.v2dx"},
                                           TSample{files::pt3D, "footing3d", "footing3d.v3d"},
                                           TSample{files::pt2DX, "wall2d", "wall2d.v2dx"}),
                         [](const ::testing::TestParamInfo<TSample>& info) { return std::string(info.param.Folder); });

}  // namespace table_phases
}  // namespace
}  // namespace vrk::app
