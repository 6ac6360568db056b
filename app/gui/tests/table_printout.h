#pragma once
// A table printed as a user prints it in the main window, and the PDF read
// back: a right click on the table, "Print...", "Print to file (PDF)" with
// the save dialog answered by a file, "Print"; then the pages' text and the
// boxes of their words as poppler's pdftotext reads them.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/gui/tests/command_output.h"
#include "app/gui/tests/modal_answer.h"
#include "reports/gui/print_copy_dialog.h"
#include "runtime/message_box.h"
#include "tables/gui/table_grid.h"

namespace vrk::app::gui_testing {

struct TTablePrintout {
  // The print dialog's proposal for "Print to file (PDF)", and the name its
  // save dialog started with.
  std::string Proposal;
  std::string ProposedInSaveDialog;
  // The pop-up menu offered "Print..." enabled.
  bool Offered = false;
  // The text of each page (pdftotext -layout).
  std::vector<std::string> Pages;
  // Every word's box in points, with its page's size (pdftotext -bbox).
  struct TWord {
    double XMin, YMin, XMax, YMax, PageWidth, PageHeight;
    std::string Text;
  };
  std::vector<TWord> Words;
};

// Prints the table of "grid" to "pdf" through its pop-up menu; "inDialog"
// (may be empty) looks at the print dialog before the file is chosen. No
// message may come up on the way.
inline TTablePrintout PrintTableThroughItsMenu(
    tables::gui::TTableGrid& grid, const std::filesystem::path& pdf,
    const std::function<void(reports::gui::TPrintCopyDialog&)>& inDialog = {}) {
  TTablePrintout printout;
  runtime::TMessageBoxRecorder boxes;
  const auto rightClickPrint = [&] {
    QTimer::singleShot(300, [&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (popup == nullptr) return;
      QAction* print = nullptr;
      for (QAction* entry : popup->actions())
        if (QString(entry->text()).remove('&') == "Print...") print = entry;
      printout.Offered = print != nullptr && print->isEnabled();
      popup->close();
      if (printout.Offered) print->trigger();
    });
    const QRect cell = grid.visualRect(grid.model()->index(0, grid.FixedColumnCount()));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell.center());
    QTest::qWait(400);
  };
  EXPECT_TRUE(AnswerModal<reports::gui::TPrintCopyDialog>(rightClickPrint, [&](reports::gui::TPrintCopyDialog& dialog) {
    printout.Proposal = dialog.PrintFileProposal();
    if (inDialog) inDialog(dialog);
    dialog.chkPrintToFile->setChecked(true);
    EXPECT_TRUE(AnswerModal<QFileDialog>([&] { QTest::mouseClick(dialog.btnPrintFile, Qt::LeftButton); },
                                         [&](QFileDialog& files) {
                                           auto* name = files.findChild<QLineEdit*>("fileNameEdit");
                                           ASSERT_NE(name, nullptr);
                                           printout.ProposedInSaveDialog = name->text().toStdString();
                                           name->setText(QString::fromStdString(pdf.string()));
                                           static_cast<QDialog&>(files).accept();
                                         }));
    QTest::mouseClick(dialog.btnPrint, Qt::LeftButton);
  }));
  EXPECT_TRUE(printout.Offered) << "the popup menu offers Print...";
  EXPECT_TRUE(boxes.Entries().empty()) << boxes.Entries().front().Text;
  if (!std::filesystem::exists(pdf)) {
    ADD_FAILURE() << "no printout";
    return printout;
  }
  const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' -");
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t to = std::min(text.find('\f', from), text.size());
    if (to > from) printout.Pages.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  // <page width="595" height="842"> (every page of a printout has one
  // size) and <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>.
  const std::string boxesText = CommandOutput("pdftotext -bbox '" + pdf.string() + "' -");
  const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  double width = 0, height = 0;
  std::smatch size;
  if (std::regex_search(boxesText, size, page)) {
    width = std::stod(size[1]);
    height = std::stod(size[2]);
  }
  for (std::sregex_iterator it(boxesText.begin(), boxesText.end(), word), end; it != end; ++it)
    printout.Words.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), width, height, (*it)[5]});
  return printout;
}

}  // namespace vrk::app::gui_testing
