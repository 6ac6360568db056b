// A Table of results as a new user meets it after a step change, and its
// printout, in the main window under a private X server:
// - samples/footing2d, the "Table" button, then the step box and Ctrl+Down:
//   the view's title, the main window's caption and the Window menu name
//   the step the table lists, as a table opened afresh at that step does
//   (same title, same values), and Print... proposes and heads every page
//   with that step;
// - samples/footing3d, the "Table" button's table of total displacements,
//   right click > Print... to a PDF: every column shown on screen (|u|
//   after uz) is on the pages, and nothing printed comes nearer than 10 mm
//   to the paper's edge.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/choose_step.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/table_printout.h"
#include "app/gui/tests/window_pictures.h"
#include "reports/rich_text_conversions.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/table_grid.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {
namespace table_step_printout {

namespace fs = std::filesystem;

using gui_testing::PrintTableThroughItsMenu;
using gui_testing::TTablePrintout;

std::string WithoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
  return text;
}

tables::gui::TFrmResultTable* ActiveTable(TQovOutMainForm& window) {
  return dynamic_cast<tables::gui::TFrmResultTable*>(window.MdiArea()->currentSubWindow());
}

// The "Table" button of the main window's tool bar, on the active view.
tables::gui::TFrmResultTable* OpenTable(TQovOutMainForm& window) {
  QAction* table = window.Menus().btnTable;
  EXPECT_TRUE(table->isVisible() && table->isEnabled());
  table->trigger();
  gui_testing::Settle(800);
  return ActiveTable(window);
}

// The texts of a column of the table as the grid shows them, first rows.
std::vector<std::string> ColumnTexts(tables::gui::TTableGrid& grid, int column, int rows) {
  std::vector<std::string> texts;
  for (int row = 0; row < rows && row < grid.model()->rowCount(); ++row)
    texts.push_back(grid.model()->data(grid.model()->index(row, column)).toString().toStdString());
  return texts;
}

// The Window menu's entries as it lists the views when it opens.
std::vector<std::string> WindowMenuTexts(TQovOutMainForm& window) {
  QMenu* menu = window.WindowMenu();
  emit menu->aboutToShow();
  std::vector<std::string> texts;
  for (QAction* entry : menu->actions())
    if (!entry->isSeparator()) texts.push_back(entry->text().toStdString());
  return texts;
}

void TitleFollowsTheStep() {
  if (!VRK_AVAILABLE(std::system("pdftotext -v >/dev/null 2>&1") == 0, "pdftotext (poppler-utils)")) return;
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  QMdiSubWindow* model = window.MdiArea()->currentSubWindow();
  ASSERT_NE(model, nullptr);
  tables::gui::TFrmResultTable* table = OpenTable(window);
  ASSERT_NE(table, nullptr);
  const std::string opened = table->windowTitle().toStdString();
  ASSERT_NE(opened.find("(2/4)"), std::string::npos) << opened;
  const auto lastColumn = [](tables::gui::TFrmResultTable& view) {
    return ColumnTexts(*view.TableGrid(), view.TableGrid()->model()->columnCount() - 1, 40);
  };
  const std::vector<std::string> openedValues = lastColumn(*table);

  // The step box's list of steps, then Ctrl+Down: two other steps, neither
  // the one opened.
  gui::TStepsToolBar& bar = *window.StepsToolBar();
  // "Step 1 (Settlement [Phase_1])" in the box: "Settlement [Phase_1] (1/1)"
  // in the title.
  const std::regex stepItem(R"(Step ([0-9]+) \((.*)\))");
  std::string phaseName;
  const auto expectStepShown = [&](const std::string& how) {
    SCOPED_TRACE(how);
    gui_testing::Settle(800);
    ASSERT_EQ(ActiveTable(window), table);
    ASSERT_TRUE(bar.Box().StepMode());
    const TStepsBoxItem& selected = bar.Box().Items().at(static_cast<std::size_t>(bar.Box().SelectedIndex()));
    ASSERT_TRUE(selected.Step.has_value());
    std::smatch item;
    ASSERT_TRUE(std::regex_match(selected.Text, item, stepItem)) << selected.Text;
    phaseName = item[2].str();
    const std::string expected =
        phaseName + " (" + std::to_string(selected.Step->Phase()) + "/" + std::to_string(selected.Step->Step()) + ")";
    const std::string title = table->windowTitle().toStdString();
    EXPECT_NE(title.find(expected), std::string::npos) << title << " for " << selected.Text;
    EXPECT_NE(title, opened);
    EXPECT_NE(window.windowTitle().toStdString().find(title), std::string::npos) << window.windowTitle().toStdString();
    bool listed = false;
    for (const std::string& entry : WindowMenuTexts(window)) listed = listed || entry.ends_with(title);
    EXPECT_TRUE(listed) << "the Window menu lists " << title;
  };
  gui_testing::ChooseStep(window, 0);
  expectStepShown("the step box");
  QTest::keyClick(table->TableGrid(), Qt::Key_Down, Qt::ControlModifier);
  expectStepShown("Ctrl+Down");
  EXPECT_NE(phaseName.find("Phase_1"), std::string::npos) << phaseName;
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("table_after_step_change.png").string()));

  // A table opened afresh at that step from the model view: the same title
  // (told apart by its number) over the same values.
  const std::string title = table->windowTitle().toStdString();
  const std::vector<std::string> shown = lastColumn(*table);
  EXPECT_NE(shown, openedValues) << "step 1 lists other values than step 4";
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  tables::gui::TFrmResultTable* fresh = OpenTable(window);
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh, table);
  EXPECT_EQ(fresh->windowTitle().toStdString(), title + " (2)");
  EXPECT_EQ(lastColumn(*fresh), shown);
  window.MdiArea()->setActiveSubWindow(table);
  gui_testing::Settle(300);

  // Print...: the proposal and every page's head name that step.
  const TTablePrintout printout = PrintTableThroughItsMenu(*table->TableGrid(), sample.Settings.Path() / "stepped.pdf");
  EXPECT_NE(printout.Proposal.find("Settlement"), std::string::npos) << printout.Proposal;
  EXPECT_EQ(printout.Proposal.find("Footing load"), std::string::npos) << printout.Proposal;
  ASSERT_GT(printout.Pages.size(), 1u);
  for (std::size_t page = 0; page < printout.Pages.size(); ++page)
    EXPECT_NE(printout.Pages[page].find(title), std::string::npos) << "page " << page + 1;
}

void EveryColumnPrinted() {
  if (!VRK_AVAILABLE(std::system("pdftotext -v >/dev/null 2>&1") == 0, "pdftotext (poppler-utils)")) return;
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm& window = *sample.Window;
  tables::gui::TFrmResultTable* table = OpenTable(window);
  ASSERT_NE(table, nullptr);
  tables::TTableManager& manager = *table->TableManager();
  std::vector<std::string> headers;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) {
    const tables::TColumn* column = manager.GetMappedColumn(c);
    if (column->Width() > 0)
      headers.push_back(
          WithoutBlanks(reports::ReplaceRichTextMarkup(reports::ReplaceSymbolMarkup(column->Header()), 0)));
  }
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers.back(), "|u|") << "the table of total displacements ends with |u|";

  const TTablePrintout printout =
      PrintTableThroughItsMenu(*table->TableGrid(), sample.Settings.Path() / "footing3d.pdf");
  ASSERT_GT(printout.Pages.size(), 1u);
  // The first page's picture, to look at.
  (void)std::system(("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" +
                     (sample.Settings.Path() / "footing3d.pdf").string() + "' '" +
                     gui_testing::TestPictureFile("table_printout_footing3d").string() + "' 2>/dev/null")
                        .c_str());
  // Every column's header on the first page (the table fits one page's
  // width, printed smaller).
  const std::string first = WithoutBlanks(printout.Pages.front());
  for (const std::string& header : headers) EXPECT_NE(first.find(header), std::string::npos) << header;
  // Nothing within 10 mm (28.3 pt) of the paper's edge.
  ASSERT_FALSE(printout.Words.empty());
  const double margin = 28;
  for (const TTablePrintout::TWord& box : printout.Words) {
    if (box.XMin < margin || box.YMin < margin || box.XMax > box.PageWidth - margin ||
        box.YMax > box.PageHeight - margin) {
      ADD_FAILURE() << "\"" << box.Text << "\" at " << box.XMin << ", " << box.YMin << " - " << box.XMax << ", "
                    << box.YMax << " on a page of " << box.PageWidth << " x " << box.PageHeight;
      break;
    }
  }
}

TEST(TableStepPrintoutWindow, DISABLED_TitleInChild) { TitleFollowsTheStep(); }
TEST(TableStepPrintoutWindow, DISABLED_ColumnsInChild) { EveryColumnPrinted(); }

TEST(TableStepPrintoutWindow, ATableAndItsPrintoutNameTheStepTheTableLists) {
  test_support::RunInPrivateXServer("TableStepPrintoutWindow.DISABLED_TitleInChild", "1280x1024x24");
}

TEST(TableStepPrintoutWindow, APrintoutHoldsEveryColumnShownAwayFromThePapersEdge) {
  test_support::RunInPrivateXServer("TableStepPrintoutWindow.DISABLED_ColumnsInChild", "1280x1024x24");
}

}  // namespace table_step_printout
}  // namespace
}  // namespace vrk::app
