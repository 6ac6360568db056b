// A table's printout as a new user makes it in the main window on
// samples/footing2d: Tools > "Table", a right click on the table, "Print...":
// the print dialog proposes for "Print to file (PDF)" a file name without
// folder (the view's title holds the step as "(4/4)"), the save dialog
// starts with that name, and every page of the PDF says what it is: the
// project, the step and the table.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/tests/modal_answer.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "reports/gui/print_copy_dialog.h"
#include "runtime/message_box.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/table_grid.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {
namespace table_print {

namespace fs = std::filesystem;

using gui_testing::AnswerModal;

std::string OutputOf(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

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
  std::string proposal;
  std::string proposedInSaveDialog;
  runtime::TMessageBoxRecorder boxes;
  bool offered = false;
  const auto rightClickPrint = [&] {
    QTimer::singleShot(300, [&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (popup == nullptr) return;
      QAction* print = nullptr;
      for (QAction* entry : popup->actions())
        if (QString(entry->text()).remove('&') == "Print...") print = entry;
      offered = print != nullptr && print->isEnabled();
      popup->close();
      if (offered) print->trigger();
    });
    const QRect cell = grid->visualRect(grid->model()->index(0, grid->FixedColumnCount()));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    QTest::qWait(400);
  };
  EXPECT_TRUE(AnswerModal<reports::gui::TPrintCopyDialog>(rightClickPrint, [&](reports::gui::TPrintCopyDialog& dialog) {
    proposal = dialog.PrintFileProposal();
    EXPECT_TRUE(dialog.gbFrameOptions->isHidden()) << "a table's printout draws no frame";
    dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("table_print_dialog.png").string()));
    dialog.chkPrintToFile->setChecked(true);
    EXPECT_TRUE(AnswerModal<QFileDialog>([&] { QTest::mouseClick(dialog.btnPrintFile, Qt::LeftButton); },
                                         [&](QFileDialog& files) {
                                           auto* name = files.findChild<QLineEdit*>("fileNameEdit");
                                           ASSERT_NE(name, nullptr);
                                           proposedInSaveDialog = name->text().toStdString();
                                           name->setText(QString::fromStdString(pdf.string()));
                                           static_cast<QDialog&>(files).accept();
                                         }));
    QTest::mouseClick(dialog.btnPrint, Qt::LeftButton);
  }));
  EXPECT_TRUE(offered) << "the popup menu offers Print...";
  EXPECT_TRUE(boxes.Entries().empty()) << boxes.Entries().front().Text;
  // A file name: no folder, the view's title in it.
  EXPECT_EQ(proposal.find('/'), std::string::npos) << proposal;
  EXPECT_EQ(proposedInSaveDialog, proposal);
  EXPECT_NE(proposal.find("footing2d"), std::string::npos) << proposal;
  EXPECT_TRUE(proposal.ends_with(".pdf")) << proposal;

  // Every page: the project, the step and the table.
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = OutputOf("pdftotext -layout '" + pdf.string() + "' -");
  std::vector<std::string> pages;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t to = std::min(text.find('\f', from), text.size());
    if (to > from) pages.push_back(text.substr(from, to - from));
    from = to + 1;
  }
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
