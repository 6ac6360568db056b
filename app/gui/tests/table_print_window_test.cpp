// A table's printout as a new user makes it in the main window on
// samples/footing2d: Tools > "Table", a right click on the table, "Print...":
// the print dialog proposes for "Print to file (PDF)" a file name without
// folder (the view's title holds the step as "(4/4)"), the save dialog
// starts with that name, and every page of the PDF says what it is: the
// project, the step and the table.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/table_printout.h"
#include "app/gui/tests/window_pictures.h"
#include "reports/gui/print_copy_dialog.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/table_grid.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {
namespace table_print {

namespace fs = std::filesystem;

QAction* MenuBarEntry(TQovOutMainForm& window, const char* menu, const QString& text) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->menu()->objectName() == menu)
      for (QAction* entry : top->menu()->actions())
        if (QString(entry->text()).remove('&') == text) return entry;
  return nullptr;
}

void TablePrintout() {
  if (!VRK_AVAILABLE(std::system("pdftotext -v >/dev/null 2>&1") == 0, "pdftotext (poppler-utils)")) return;
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  QAction* table = MenuBarEntry(window, "mnuMainTools", "Table");
  ASSERT_TRUE(table != nullptr && table->isEnabled());
  table->trigger();
  gui_testing::Settle(500);
  auto* view = dynamic_cast<tables::gui::TFrmResultTable*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(view, nullptr);
  tables::gui::TTableGrid* grid = view->TableGrid();
  ASSERT_NE(grid, nullptr);
  const std::string title = view->windowTitle().toStdString();
  const std::string caption = view->TableManager()->Caption();
  ASSERT_NE(title.find('/'), std::string::npos) << "the step as \"(k/n)\": " << title;
  ASSERT_NE(title.find("footing2d"), std::string::npos) << title;
  EXPECT_EQ(grid->PrintTitle(), title);

  const fs::path pdf = sample.Settings.Path() / "table.pdf";
  const gui_testing::TTablePrintout printout =
      gui_testing::PrintTableThroughItsMenu(*grid, pdf, [](reports::gui::TPrintCopyDialog& dialog) {
        EXPECT_TRUE(dialog.gbFrameOptions->isHidden()) << "a table's printout draws no frame";
        dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("table_print_dialog.png").string()));
      });
  const std::string& proposal = printout.Proposal;
  // A file name: no folder, the view's title in it.
  EXPECT_EQ(proposal.find('/'), std::string::npos) << proposal;
  EXPECT_EQ(printout.ProposedInSaveDialog, proposal);
  EXPECT_NE(proposal.find("footing2d"), std::string::npos) << proposal;
  EXPECT_TRUE(proposal.ends_with(".pdf")) << proposal;

  // Every page: the project, the step and the table.
  ASSERT_TRUE(fs::exists(pdf));
  const std::vector<std::string>& pages = printout.Pages;
  ASSERT_GT(pages.size(), 1u);
  // The second page, to look at.
  const std::string page2 = gui_testing::TestPictureFile("table_printout_page2").string();
  (void)std::system(
      ("pdftoppm -png -r 50 -f 2 -l 2 -singlefile '" + pdf.string() + "' '" + page2 + "' 2>/dev/null").c_str());
  for (std::size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    EXPECT_NE(pages[page].find(title), std::string::npos) << pages[page].substr(0, 400);
    EXPECT_NE(pages[page].find(caption), std::string::npos);
    EXPECT_NE(pages[page].find("Page " + std::to_string(page + 1)), std::string::npos);
  }
}

TEST(TablePrintWindow, DISABLED_InChild) { TablePrintout(); }

TEST(TablePrintWindow, ATablePrintoutProposesAFileNameAndEveryPageSaysWhatItIs) {
  test_support::RunInPrivateXServer("TablePrintWindow.DISABLED_InChild", "1280x1024x24");
}

}  // namespace table_print
}  // namespace
}  // namespace vrk::app
