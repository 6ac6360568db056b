// The project's information and table windows as a user opens them, in the
// main window under a private X server, on the 2D reference project: the
// project manager's "General project information", "Calculation
// information" and "Load information" (the footing has no loads); the
// model view's "Project" menu (a tree and a model table) and its "Tools" >
// "Table", which opens a "Table of results" view whose menus join the main
// window's; the main window's "Table" button.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/project_manager_dialog.h"
#include "app/gui/tests/command_output.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/project_entity_states.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/filter_form.h"
#include "tables/gui/model_table_form.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/table_grid.h"
#include "tables/gui/tree_data_form.h"
#include "tables/results/soil_tables.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// The number of colours in every second pixel of the image.
// Every text of the model's items, depth first.
void CollectTexts(const QAbstractItemModel& model, const QModelIndex& parent, std::vector<std::string>& texts) {
  for (int r = 0; r < model.rowCount(parent); ++r)
    for (int c = 0; c < model.columnCount(parent); ++c) {
      const QModelIndex index = model.index(r, c, parent);
      texts.push_back(model.data(index, Qt::DisplayRole).toString().toStdString());
      if (c == 0) CollectTexts(model, index, texts);
    }
}

bool HasText(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// The window of the kind that appeared since "before".
template <class TWindow>
TWindow* NewWindow(const QWidget& owner, const std::set<TWindow*>& before) {
  for (TWindow* window : owner.findChildren<TWindow*>())
    if (!before.contains(window)) return window;
  return nullptr;
}

template <class TWindow>
std::set<TWindow*> WindowsOf(const QWidget& owner) {
  const QList<TWindow*> list = owner.findChildren<TWindow*>();
  return std::set<TWindow*>(list.begin(), list.end());
}

void CheckProjectManagerInformation() {
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  gui_testing::Settle(500);

  // "Project manager", the project's entry, then its pop-up entries.
  gui::TFrmOutputProjectManagerDialog* manager = window->ProjectManagerDialog();
  ASSERT_NE(manager, nullptr);
  manager->OnUpdate();
  manager->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
  ASSERT_GT(manager->trvProjectTree()->topLevelItemCount(), 0);
  manager->trvProjectTree()->setCurrentItem(manager->trvProjectTree()->topLevelItem(0));

  const auto openTree = [&](QAction* entry, const std::string& picture) -> tables::gui::TTreeDataForm* {
    const auto before = WindowsOf<tables::gui::TTreeDataForm>(*manager);
    entry->trigger();
    tables::gui::TTreeDataForm* form = NewWindow(*manager, before);
    if (form == nullptr) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::qWait(100);
    const QImage shot = form->grab().toImage();
    shot.save(QString::fromStdString(gui_testing::TestPictureFile(picture).string()));
    EXPECT_GT(gui_testing::DistinctColourCount(shot), 4u) << picture << ": a drawn window";
    return form;
  };

  tables::gui::TTreeDataForm* general = openTree(manager->mnuPopupGeneralInformation(), "general_information.png");
  ASSERT_NE(general, nullptr);
  std::vector<std::string> texts;
  CollectTexts(*general->TreeMain->model(), {}, texts);
  EXPECT_TRUE(HasText(texts, "6-Noded"));
  EXPECT_TRUE(HasText(texts, "Plane strain"));
  EXPECT_TRUE(HasText(texts, "footing2d"));

  tables::gui::TTreeDataForm* calculation =
      openTree(manager->mnuPopupCalculationInformation(), "calculation_information.png");
  ASSERT_NE(calculation, nullptr);
  texts.clear();
  CollectTexts(*calculation->TreeMain->model(), {}, texts);
  EXPECT_FALSE(texts.empty());

  // The footing carries no loads: the manager says so, and no window opens.
  runtime::TMessageBoxRecorder boxes;
  const auto beforeTables = WindowsOf<tables::gui::TFrmModelTable>(*manager);
  manager->mnuLoadInformation()->trigger();
  EXPECT_EQ(NewWindow(*manager, beforeTables), nullptr);
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "There is no load information to show");
  window.reset();
}

TEST(TableWindows, DISABLED_ProjectManagerInformationInChild) { CheckProjectManagerInformation(); }

TEST(TableWindows, ProjectManagerInformation) {
  test_support::RunInPrivateXServer("TableWindows.DISABLED_ProjectManagerInformationInChild", "1024x768x24");
}

using gui_testing::CommandOutput;

// The entry of the main window's menu bar whose menu is "name", visible.
QMenu* MergedMenu(const QMainWindow& window, const char* name) {
  for (QAction* action : window.menuBar()->actions())
    if (action->menu() != nullptr && action->menu()->objectName() == name && action->isVisible()) return action->menu();
  return nullptr;
}

QAction* EntryOf(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (QString(action->text()).remove(QChar('&')) == text) return action;
  return nullptr;
}

void CheckModelViewTables() {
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
  auto* modelView = dynamic_cast<views::gui::TFrmVisualizationModel*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(modelView, nullptr) << "the model view is active";
  EXPECT_TRUE(window->Menus().btnTable->isEnabled()) << "the model view has a table";

  // "Project" > "General information": the tree of the project.
  QMenu* project = MergedMenu(*window, "mnuMainModel");
  ASSERT_NE(project, nullptr) << "the model view's Project menu is in the menu bar";
  QAction* general = EntryOf(*project, "General information");
  ASSERT_NE(general, nullptr);
  const auto treesBefore = WindowsOf<tables::gui::TTreeDataForm>(*window);
  general->trigger();
  tables::gui::TTreeDataForm* tree = NewWindow(*window, treesBefore);
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tree));
  QTest::qWait(100);
  QImage shot = tree->grab().toImage();
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("model_view_general_information.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot), 4u);
  std::vector<std::string> texts;
  CollectTexts(*tree->TreeMain->model(), {}, texts);
  EXPECT_TRUE(HasText(texts, "6-Noded"));
  tree->close();

  // "Project" > "Calculation info per step": a row per saved step (0-4).
  QAction* perStep = EntryOf(*project, "Calculation info per step");
  ASSERT_NE(perStep, nullptr);
  const auto tablesBefore = WindowsOf<tables::gui::TFrmModelTable>(*window);
  perStep->trigger();
  tables::gui::TFrmModelTable* steps = NewWindow(*window, tablesBefore);
  ASSERT_NE(steps, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(steps));
  QTest::qWait(100);
  shot = steps->grab().toImage();
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("model_view_steps_table.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot), 4u);
  ASSERT_FALSE(steps->Grids().empty());
  EXPECT_EQ(steps->Grids().front()->TableManager()->GetRowCount(), 5);
  steps->close();

  // "Tools" > "Table": the table of the shown quantity as a view.
  QMenu* tools = MergedMenu(*window, "mnuMainTools");
  ASSERT_NE(tools, nullptr);
  QAction* table = EntryOf(*tools, "Table");
  ASSERT_TRUE(table != nullptr && table->isVisible() && table->isEnabled());
  table->trigger();
  gui_testing::Settle(300);
  auto* tableView = dynamic_cast<tables::gui::TFrmResultTable*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(tableView, nullptr) << "a Table of results is the active view";
  // The model view shows total displacements at first: their table.
  EXPECT_NE(tableView->windowTitle().indexOf("Table of total displacements"), -1)
      << tableView->windowTitle().toStdString();
  ASSERT_NE(tableView->TableManager(), nullptr);
  const int rows = tableView->TableManager()->GetRowCount();
  EXPECT_GT(rows, 0);
  EXPECT_EQ(tableView->RowCountPanel()->text(), QString("%1 rows").arg(rows));
  ASSERT_GT(tableView->TableManager()->ColumnList().Count(), 1);
  shot = tableView->grab().toImage();
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("model_view_result_table.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot), 4u);
  // The header's texts are drawn: a result column shows its caption over
  // its unit (dark pixels above and below the middle of its header).
  {
    tables::gui::TTableGrid* grid = tableView->TableGrid();
    ASSERT_NE(grid, nullptr);
    tables::TTableManager& manager = *tableView->TableManager();
    const QImage drawn = grid->grab().toImage();
    const QPoint header = grid->Header()->mapTo(grid, QPoint(0, 0));
    int checked = 0;
    for (int c = 0; c < grid->Header()->count(); ++c) {
      const tables::TColumn* column = manager.GetMappedColumn(c);
      const int left = header.x() + grid->Header()->sectionViewportPosition(c);
      const int width = grid->Header()->sectionSize(c);
      if (column == nullptr || column->DataUnit().empty() || width < 30 || left < 0 ||
          left + width > grid->Header()->width())
        continue;
      SCOPED_TRACE(column->Header());
      const auto dark = [&](int top, int bottom) {
        int count = 0;
        for (int y = top + 2; y < bottom - 2; ++y)
          for (int x = left + 2; x < left + width - 2; ++x) count += qGray(drawn.pixel(x, y)) < 100;
        return count;
      };
      const int middle = header.y() + grid->Header()->height() / 2;
      EXPECT_GT(dark(header.y(), middle), 5) << "caption line";
      EXPECT_GT(dark(middle, header.y() + grid->Header()->height()), 5) << "unit line";
      ++checked;
    }
    EXPECT_GT(checked, 0) << "a result column is in sight";
  }
  // A right click on the table offers "Print..." in its popup menu; the
  // print dialog's choice (here a PDF file) receives the table.
  if (VRK_AVAILABLE(std::system("pdftotext -v >/dev/null 2>&1") == 0, "pdftotext (poppler-utils)")) {
    tables::gui::TTableGrid* grid = tableView->TableGrid();
    ASSERT_NE(grid, nullptr);
    const fs::path pdf = fs::path(::testing::TempDir()) / "result_table.pdf";
    grid->SetPrinterChooser([&pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      return true;
    });
    bool offered = false;
    QTimer::singleShot(300, [&offered] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (popup == nullptr) return;
      popup->grab().save(QString::fromStdString(gui_testing::TestPictureFile("result_table_popup.png").string()));
      QAction* print = EntryOf(*popup, "Print...");
      offered = print != nullptr && print->isVisible() && print->isEnabled();
      popup->close();
      if (offered) print->trigger();
    });
    const QRect firstCell = grid->visualRect(grid->model()->index(0, grid->FixedColumnCount()));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, firstCell.center());
    QTest::qWait(100);
    EXPECT_TRUE(offered) << "the popup menu offers Print...";
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    // The first row as the grid shows it.
    const std::string first =
        grid->model()->data(grid->model()->index(0, grid->FixedColumnCount())).toString().toStdString();
    EXPECT_NE(text.find(first), std::string::npos) << first;
  }

  // The table view's menus replace the model view's in the menu bar; it has
  // no table command of its own.
  EXPECT_NE(MergedMenu(*window, "mnuMainDeformations"), nullptr);
  EXPECT_NE(MergedMenu(*window, "mnuTool"), nullptr);
  EXPECT_EQ(MergedMenu(*window, "mnuMainTools"), nullptr);
  EXPECT_FALSE(window->Menus().btnTable->isEnabled());

  // Back in the model view, the tool bar's "Table" opens another.
  window->MdiArea()->setActiveSubWindow(modelView);
  QTest::qWait(50);
  ASSERT_TRUE(window->Menus().btnTable->isEnabled());
  const int views = static_cast<int>(window->MdiArea()->subWindowList().size());
  window->Menus().btnTable->trigger();
  gui_testing::Settle(300);
  EXPECT_EQ(window->MdiArea()->subWindowList().size(), views + 1);
  EXPECT_NE(dynamic_cast<tables::gui::TFrmResultTable*>(window->MdiArea()->currentSubWindow()), nullptr);
  window.reset();
}

TEST(TableWindows, DISABLED_ModelViewTablesInChild) { CheckModelViewTables(); }

TEST(TableWindows, ModelViewTables) {
  test_support::RunInPrivateXServer("TableWindows.DISABLED_ModelViewTablesInChild", "1280x1024x24");
}

// The 3D reference project with half of its soil hidden in the model view:
// the main window's "Table" lists the soil the view shows (the hidden
// elements' rows go), as Tools > Table does.
TEST(TableWindows, TheTableOfA3DModelViewListsTheSoilItShows) {
  gui_testing::TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  QTest::qWait(100);
  auto* modelView = dynamic_cast<views::gui::TFrmVisualizationModel*>(opened.ActiveForm());
  ASSERT_NE(modelView, nullptr);
  auto& data = dynamic_cast<visualization::TVisualizationData&>(*modelView->VisualizationData());
  auto* states = dynamic_cast<TProjectVisibilityStates*>(&data.VisibilityManager().States());
  ASSERT_NE(states, nullptr);
  const model::TSoilElemList& soil = opened.Window->Project(0)->Data().SoilElementList();
  ASSERT_GT(soil.Count(), 10);
  // Every other element hidden; the rest, as the model holds them, stay.
  std::vector<model::TSoilElem::TGlobalID> shown;
  for (int i = 0; i < soil.Count(); ++i) {
    const model::TSoilElem* element = soil.Items(i);
    if (i % 2 == 1)
      states->SetVisible(*element, false);
    else if (!element->IsFiltered())
      shown.push_back(element->GlobalID());
  }
  modelView->ReInitializeDisplay();
  QTest::qWait(50);
  ASSERT_TRUE(opened.Window->Menus().btnTable->isEnabled());
  opened.Window->Menus().btnTable->trigger();
  gui_testing::Settle(200);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(opened.Window->MdiArea()->currentSubWindow());
  ASSERT_NE(table, nullptr) << "a Table of results is the active view";
  auto* soilTable = dynamic_cast<tables::TTableDataModel*>(&table->TableData());
  ASSERT_NE(soilTable, nullptr);
  EXPECT_EQ(soilTable->SoilIds(), shown);
  ASSERT_NE(table->TableManager(), nullptr);
  EXPECT_GT(table->TableManager()->GetRowCount(), 0);
}

// The table of total displacements as a user works it: sorted by |u|
// (two clicks on the header's arrow: descending), then Tool > Filter with
// the rows below Y = 9 disabled, then Tool > Select all and Tool > Copy.
// The rows shown stay sorted, the status bar counts them, and every copied
// line is a whole record: its element as the model numbers it, and the
// values as the grid shows them.
TEST(TableWindows, AFilteredSortedTableKeepsItsOrderCountAndCopiesWholeRows) {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  QTest::qWait(100);
  opened.Window->Menus().btnTable->trigger();
  gui_testing::Settle(200);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(opened.Window->MdiArea()->currentSubWindow());
  ASSERT_NE(table, nullptr) << "a Table of results is the active view";
  tables::TTableManager& manager = *table->TableManager();
  tables::gui::TTableGrid& grid = *table->TableGrid();
  const auto columnNamed = [&](const std::string& header) -> tables::TColumn* {
    for (int i = 0; i < manager.ColumnList().Count(); ++i)
      if (manager.ColumnList().Items(i)->Header() == header) return manager.ColumnList().Items(i);
    return nullptr;
  };
  tables::TColumn* magnitude = columnNamed("|u|");
  tables::TColumn* y = columnNamed("Y");
  tables::TColumn* element = columnNamed("Soil element");
  tables::TColumn* cluster = columnNamed("Cluster");
  ASSERT_TRUE(magnitude && y && element && cluster);
  // The rows the filter is to keep, counted from the data.
  int kept = 0;
  for (int row = 0; row < manager.AllRowCount(); ++row) kept += y->GetAsDouble(row) >= 9;
  ASSERT_GT(kept, 10);
  ASSERT_LT(kept, manager.GetRowCount());

  // Sorting: the arrow square at the right end of the header cell.
  const int section = manager.DisplayColumnOf(magnitude);
  tables::gui::TTableHeaderView& header = *grid.Header();
  const QPoint arrow(header.sectionViewportPosition(section) + header.sectionSize(section) - 11, 9);
  for (int click = 0; click < 2; ++click) {
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, arrow);
    QTest::qWait(20);
  }
  ASSERT_NE(manager.ColumnSortRecList(), nullptr);
  ASSERT_EQ(manager.ColumnSortRecList()->Count(), 1);
  ASSERT_FALSE(manager.ColumnSortRecList()->Items(0).Ascending());

  QMenu* tool = MergedMenu(*opened.Window, "mnuTool");
  ASSERT_NE(tool, nullptr);
  bool applied = false;
  QTimer::singleShot(0, [&applied] {
    auto* form = qobject_cast<tables::gui::TFilterForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < form->tcMain->count(); ++i)
      if (form->tcMain->tabText(i) == "Y") form->tcMain->setCurrentIndex(i);
    auto* frame = dynamic_cast<tables::gui::TFilterColumnFrame*>(form->FilterAt(form->ActiveIndex()).FilterFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Caption(), "Y");
    frame->cbCompare->setCurrentIndex(0);  // "<"
    frame->edtCompareValue->SetValue(9);
    frame->rbDisable->setChecked(true);
    form->btnApply->click();
    applied = true;
  });
  EntryOf(*tool, "Filter")->trigger();
  ASSERT_TRUE(applied);
  QTest::qWait(50);

  ASSERT_EQ(manager.GetRowCount(), kept);
  EXPECT_EQ(table->RowCountPanel()->text().toStdString(), std::to_string(kept) + " rows");
  for (int r = 1; r < manager.GetRowCount(); ++r)
    ASSERT_GE(magnitude->GetAsDouble(manager.GetMappedRowIndex(r - 1)),
              magnitude->GetAsDouble(manager.GetMappedRowIndex(r)))
        << "display row " << r << ": the |u| sort holds";

  QGuiApplication::clipboard()->clear();
  EntryOf(*tool, "Select all")->trigger();
  EntryOf(*tool, "Copy")->trigger();
  const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), kept + 1) << "the header line and one line per row shown";
  const QStringList headers = lines[0].split('\t');
  const int elementField = static_cast<int>(headers.indexOf(QRegularExpression("\\s*Soil element")));
  ASSERT_EQ(elementField, 0);
  int checked = 0;
  for (int r = 0; r < kept; ++r) {
    const QStringList fields = lines[r + 1].split('\t');
    ASSERT_EQ(fields.size(), headers.size());
    const int dataRow = manager.GetMappedRowIndex(r);
    const QString expected = QString("Clus. %1 - El. %2")
                                 .arg(std::lround(cluster->GetAsDouble(dataRow)))
                                 .arg(std::lround(element->GetAsDouble(dataRow)));
    EXPECT_EQ(fields[elementField].trimmed().toStdString(), expected.toStdString()) << "row " << r;
    // The other fields as the grid shows its cells, column for column (the
    // copy leaves out the columns of width 0).
    int field = 0;
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
      const tables::TColumn* column = manager.GetMappedColumn(c);
      if (column == nullptr || column->Width() == 0) continue;
      if (column != element) {
        EXPECT_EQ(fields[field].trimmed().toStdString(),
                  grid.model()->data(grid.model()->index(r, c)).toString().trimmed().toStdString())
            << "row " << r << ", " << column->Header();
        ++checked;
      }
      ++field;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vrk::app
